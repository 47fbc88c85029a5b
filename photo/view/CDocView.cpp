/*
 * Keeps what a project's view holds beside the document: the background photo, the page size, the
 * selection, the project timer, the shared picture cache and the settings stored with them. One
 * Serialize writes these in a fixed order; the other reads them back by version into locals and
 * hands them to the members only when all has been read. OnCreate supplies a blank page where
 * there is no background, and OnInitialUpdate then runs the start-up action, places the components
 * afresh and sets up the timer. Automatic save writes a changed document to a .vdb path beside the
 * project, or to a name reserved among the live views.
 */
#include "photo/view/CDocView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <iterator>
#include <set>

#include "photo/effects/ImageSaving.h"
#include "photo/view/CViewWindow.h"
#include "platform/PfGraphics.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

// The versions from which view fields are read; 12.2 and 15.1 as the
// stored 32-bit floats.
constexpr double kVersionTimer = 9.0;      // above
constexpr double kVersionLink = 11.5;      // from
constexpr double kVersionDepth = 12.0;     // from
// The float 12.2f widens to about 12.1999998, a little below the double 12.2; compared with the
// plain double, a file stored as 12.2 would count as older and its cache would not be read.
constexpr double kVersionCache = double(12.2f);
constexpr double kVersionQuantities = double(15.1f);

// The commands the first update posts for the start-up actions.
constexpr int kCmdBackgroundImage = 33073;
constexpr int kCmdImportCompanion = 32962;
constexpr int kCmdObjectBuilder = 3101;

// Start-up actions of the command line.
constexpr int kStartBackground = 1;
constexpr int kStartBackgroundSamples = 3;
constexpr int kStartImport = 8;
constexpr int kStartObjectBuilder = 0;
constexpr int kStartSamplesPending = -2;
constexpr int kStartGrassPending = 7;
constexpr int kStartNeutral = -1;

// The face of new text and the longest face name the format holds.
constexpr const char* kDefaultFace = "HalvernScript";
constexpr std::size_t kFaceNameMax = 31;
// In twentieths of a point, so 200 is 10 points.
constexpr int kDefaultHeightTwips = 200;

// The numbered backup names tried for projects never saved.
constexpr int kUnsavedBackupNames = 1000;

// A component flag byte of 6 with no rotation needs no first placement.
constexpr std::uint8_t kFlagsUnplaced = 6;

std::vector<std::string> ReadStrings(PfArchiveReader& ar)
{
    const std::int32_t count = ar.ReadLong();
    // The count comes from the file, so it is held against the bytes left before anything is
    // reserved; a damaged one could otherwise ask for room for two billion strings.
    if (count < 0 || std::uint64_t(count) > ar.GetRemaining())
        throw PfArchiveError(PfArchiveCause::BadValue, "view: list count beyond the data");
    std::vector<std::string> strings;
    strings.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        strings.push_back(ar.ReadString());
    return strings;
}

void WriteStrings(PfArchiveWriter& ar, const std::vector<std::string>& strings)
{
    ar.WriteLong(static_cast<std::int32_t>(strings.size()));
    for (const std::string& s : strings)
        ar.WriteString(s);
}

// The size a PNG's header states (its first chunk, IHDR, holds the width
// and the height, big-endian); (0, 0) when the bytes start otherwise.
tagSIZE PngStatedSize(const std::vector<std::uint8_t>& png)
{
    static constexpr std::uint8_t kHead[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                             0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    // Sixteen bytes of fixed head and eight for the two sizes: with fewer than 24 the reads at
    // offsets 16 to 23 would run past the end.
    if (png.size() < sizeof kHead + 8 || !std::equal(std::begin(kHead), std::end(kHead), png.begin()))
        return tagSIZE{0, 0};
    // Most significant byte first: the bytes 0, 0, 4, 0 give 1024.
    const auto big = [&png](std::size_t at) {
        return std::uint32_t(png[at]) << 24 | std::uint32_t(png[at + 1]) << 16 | std::uint32_t(png[at + 2]) << 8 |
               std::uint32_t(png[at + 3]);
    };
    const std::uint32_t width = big(16), height = big(20);
    // A value above INT32_MAX would not fit the int fields of tagSIZE, so it counts as no size.
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return tagSIZE{0, 0};
    return tagSIZE{static_cast<int>(width), static_cast<int>(height)};
}

std::string Lower(std::string s)
{
    // Folds ASCII letters alone, without the locale, so the bytes of other characters in a path
    // pass unchanged.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string FileNameWithoutExtension(const std::string& path)
{
    // The folder goes first, so that a dot in its name is not taken for the extension's:
    // "/a/v1.2/garden" gives "garden", and "garden.old.vdp" gives "garden.old".
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

// The backup names of projects never saved that live views hold.
std::set<std::string>& UnsavedBackupsInUse()
{
    // One set for the whole process. A name enters in AutoSavePath and leaves when the view that
    // holds it is destroyed.
    static std::set<std::string> names;
    return names;
}

CLumoraCharFormat DefaultCharFormat()
{
    CLumoraCharFormat f;
    // Bold, italic, underline, strike-out, protected, size, colour, offset,
    // face and character set.
    f.dwMask = 0x00000001 | 0x00000002 | 0x00000004 | 0x00000008 | 0x00000010 | 0x80000000 | 0x40000000 |
               0x10000000 | 0x20000000 | 0x08000000;
    f.dwEffects = 0x40000000; // automatic colour
    f.yHeight = kDefaultHeightTwips;
    f.szFaceName = std::string(kDefaultFace).substr(0, kFaceNameMax);
    return f;
}

} // namespace

// Starts from the user's preferences and the program's options. The project dimension, auto
// scaling, brush size, depth shadow and picture sharing taken here are defaults for a new project;
// reading a project replaces them. The view is made known to the document and to the action
// observers only after these fields are filled, so neither is handed a half-built view.
CDocView::CDocView(CLumoraEngineDoc* document) : m_pDocument(document)
{
    CLumoraViewApp& app = CLumoraViewApp::Get();
    const CLumoraViewPreferences prefs = app.ReadPreferences();
    m_brushColor = prefs.brushColor;
    m_fillColor = prefs.fillColor;
    m_fontColor = prefs.fontColor;
    app.SetColorButton(CLumoraBarControl::BrushColor, m_brushColor);
    app.SetColorButton(CLumoraBarControl::FillColor, m_fillColor);
    app.SetColorButton(CLumoraBarControl::FontColor, m_fontColor);
    m_charFormat = DefaultCharFormat();
    m_projectDimension = prefs.defaultProjectDimension;
    m_autoScale = prefs.autoScale;
    m_brushSize = prefs.brushSize;
    m_depthShadow = app.m_options.render.depthShadow;
    m_singleImage = app.m_options.singleImage;
    app.m_pattern.rect = tagRECT{0, 0, 0, 0};
    app.EnableBarControl(CLumoraBarControl::BrushSize, false);
    m_undoDocument = m_pDocument;
    InstallDrawing();
    if (m_pDocument)
        m_pDocument->AddView(this);
    CAction::AddObserver(this);
    app.RefreshPanes(1);
}

// The document is borrowed and must still be alive here, as RemoveView is called on it last, after
// the view has let go of its pictures, selection and last action.
CDocView::~CDocView()
{
    CLumoraViewApp& app = CLumoraViewApp::Get();
    app.RefreshPanes(1);
    if (m_projectTimer)
        m_projectTimer->Destroy();
    CAction::RemoveObserver(this);
    // An action the undo manager never took is the view's alone.
    SetLastAction(nullptr);
    m_background.reset();
    m_draftCache.reset();
    m_dayCache.reset();
    m_selection.clear();
    m_duplicateList.clear();
    // The pattern tools' shared picture goes with any view.
    app.m_pattern.picture.reset();
    // Gives the name back for the next unsaved project; names never returned would in time use up
    // the numbered ones.
    if (!m_strUnsavedBackup.empty())
        UnsavedBackupsInUse().erase(m_strUnsavedBackup);
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

// ---- Window life ---------------------------------------------------------------------

void CDocView::NewBlankBackground(int width, int height)
{
    std::unique_ptr<PfBitmap> white = PfBitmap::Create(width, height, PfPixelFormat::Argb32);
    // On failure the old background and page size stay as they were.
    if (!white)
        return;
    {
        // The inner block ends the drawing object before the bitmap under it is cloned or moved
        // away.
        PfGraphics g(*white);
        g.Clear(kPfWhite);
    }
    std::unique_ptr<PfBitmap> converted = white->Clone(PfRect{0, 0, width, height}, PfPixelFormat::Rgb24);
    // The 24-bit copy is preferred; when it cannot be made, the 32-bit bitmap serves as the
    // background.
    m_background = converted ? std::move(converted) : std::move(white);
    m_pageWidth = width;
    m_pageHeight = height;
    m_zoomScale = 1.0f;
}

int CDocView::OnCreate()
{
    m_charFormat = DefaultCharFormat();
    if (!m_undoDocument)
        m_undoDocument = m_pDocument;
    // A background already in place is kept; the blank page is only for a view that has none.
    if (!m_background)
        NewBlankBackground(kBlankWidth, kBlankHeight);
    SetZoomSizes(tagSIZE{kBlankWidth, kBlankHeight});
    ResetZoom();
    if (m_pDocument)
        m_pDocument->UpdatePageSize();
    m_dropTarget.registered = true;
    return 0;
}

void CDocView::OnInitialUpdate()
{
    CLumoraViewApp& app = CLumoraViewApp::Get();
    m_fontName = app.GetBarText(CLumoraBarControl::FontFace);
    if (m_fontName.empty()) {
        m_fontName = kDefaultFace;
        app.SetBarText(CLumoraBarControl::FontFace, m_fontName);
        m_charFormat.szFaceName = m_fontName.substr(0, kFaceNameMax);
    }
    const std::string sizeText = app.GetBarText(CLumoraBarControl::FontSize);
    int twips = 0;
    // The bar gives the size in twips, so "240" becomes 12 points. Text that is empty or no number
    // leaves twips at 0, and anything under 20 divides to 0; both end at the default of 12 below.
    std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), twips);
    m_fontSize = twips / 20;
    if (m_fontSize <= 0) {
        m_fontSize = 12;
        app.SetBarText(CLumoraBarControl::FontSize, "240");
    }
    // A size outside 1 to 100 leaves the bar's text alone.
    if (m_brushSize >= 1 && m_brushSize <= 100)
        app.SetBarText(CLumoraBarControl::BrushSize, std::to_string(m_brushSize));

    // A reference into the program's shared options: what is written back here is what the next
    // view finds, so that a start-up action is not run again for each new view.
    int& start = app.m_options.startupMode;
    if (start == kStartBackground) {
        app.PostCommand(this, kCmdBackgroundImage);
    } else if (start == kStartBackgroundSamples) {
        start = kStartSamplesPending;
        app.PostCommand(this, kCmdBackgroundImage);
    } else if (start == kStartImport) {
        app.PostCommand(this, kCmdImportCompanion);
    } else if (start == kStartObjectBuilder) {
        const tagSIZE frame = app.MainFrameClientSize();
        // The page takes 95 percent of the frame: a client area of 1000 by 800 gives 950 by 760. A
        // frame with no real area, where either side comes to 1 or less, keeps the page it has.
        const int w = static_cast<int>(frame.cx * 0.95), h = static_cast<int>(frame.cy * 0.95);
        if (w > 1 && h > 1) {
            NewBlankBackground(w, h);
            SetZoomSizes(tagSIZE{m_pageWidth, m_pageHeight});
            ResetZoom();
            if (m_pDocument)
                m_pDocument->UpdatePageSize();
        }
        // The page made at start-up is no edit of the user's, so the flag is cleared after the
        // page size has been passed on.
        if (m_pDocument)
            m_pDocument->SetModifiedFlag(false);
        app.ShowFrameMaximized(this);
        app.PostCommand(this, kCmdObjectBuilder);
    }
    // The two pending values stay for later use; any other start value, handled above or not,
    // becomes neutral.
    if (start != kStartSamplesPending && start != kStartGrassPending)
        start = kStartNeutral;

    if (m_pDocument) {
        // A first placement brings each component's derived state up to date.
        const CLumoraEngineDoc::ComponentList components = m_pDocument->GetComponents();
        // The list is a copy, so that a change to the document's own list during the moves cannot
        // upset the loop.
        for (CLumoraComponent* c : components) {
            if (!c || (c->GetFlags() == kFlagsUnplaced && c->GetRotation() == 0))
                continue;
            Select(c, false);
            // Copied before the first move so that the second has the old place to return to: (10,
            // 10, 50, 50) goes to (11, 11, 51, 51) and back. A grouped component is moved too,
            // though Select does not take it.
            const tagRECT r = c->m_rect;
            c->MoveTo(tagRECT{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1});
            c->MoveTo(r);
            m_selection.clear();
        }
        // A project opened from its backup saves over the project.
        const std::string& path = m_pDocument->GetPathName();
        // The extension is compared without regard to case and its three letters replaced, so
        // "garden.VDB" becomes "garden.vdp".
        const std::size_t dot = path.find_last_of('.');
        if (dot != std::string::npos && Lower(path.substr(dot + 1)).find("vdb") != std::string::npos &&
            path.size() >= 3) {
            std::string project = path;
            project.replace(project.size() - 3, 3, "vdp");
            m_pDocument->SetPathName(project);
        }
    }
    const std::string title = m_pDocument ? FileNameWithoutExtension(m_pDocument->GetPathName()) : std::string();
    // The project timer starts hidden; activation shows it when the project asks.
    try {
        // The timer is an extra: when making it throws, the pointer is dropped and the view goes
        // on without one. That is why each use of it tests for null.
        if (!m_projectTimer) {
            m_projectTimer = app.CreateProjectTimer();
            if (m_projectTimer) {
                m_projectTimer->Execute(&m_projectSeconds);
                m_projectTimer->SetTitle("New Project");
                m_projectTimer->Show(false);
            }
        }
    } catch (const std::exception&) {
        m_projectTimer.reset();
    }
    m_strTimerTitle = title;
    m_projectSeconds = app.GetGreenhouseTime(title);
    if (m_projectTimer) {
        m_projectTimer->SetTitle(title);
        m_projectTimer->Reset(m_projectSeconds);
    }
}

void CDocView::OnActivateView(bool activate)
{
    CLumoraViewApp& app = CLumoraViewApp::Get();
    // The flag is raised before the selection's update on activation and lowered after it on
    // deactivation, so OnUpdateComponents finds the view active both ways. A call that repeats the
    // present state skips this step.
    if (activate != m_active) {
        if (activate)
            m_active = true;
        if (!m_selection.empty())
            OnUpdateComponents(2, {});
        m_active = activate;
    }
    app.RefreshPanes(0);
    if (m_brushSize >= 1 && m_brushSize <= 100)
        app.SetBarText(CLumoraBarControl::BrushSize, std::to_string(m_brushSize));
    // Taken from the path again, since the project may have been given another name since the last
    // activation.
    if (activate && m_pDocument)
        m_strTimerTitle = FileNameWithoutExtension(m_pDocument->GetPathName());
    if (m_projectTimer) {
        // Shown only while the view is active and the project asks for it, so the timer of a view
        // in the background is hidden.
        m_projectTimer->Show(activate && m_showTimer != 0);
        if (activate && m_pDocument)
            m_projectTimer->SetTitle(m_strTimerTitle);
    }
}

void CDocView::SetTimerTitle(const char* text)
{
    // The text is kept even when there is no timer window; null changes nothing.
    if (text)
        m_strTimerTitle = text;
    if (text && m_projectTimer)
        m_projectTimer->SetTitle(text);
}

// ---- The project file ------------------------------------------------------------------

void CDocView::Serialize(CLumoraArchiveWriter& ar) const
{
    // The background is written as a length and that many bytes, from the first source that
    // applies: the held bytes, the current picture as PNG, or a filler.
    std::vector<std::uint8_t> png;
    PfClsid clsid;
    if (!m_heldBackground.empty()) {
        // The photo the program could not decode goes back as it came.
        ar.WriteLong(static_cast<std::int32_t>(m_heldBackground.size()));
        ar.WriteBytes(m_heldBackground.data(), m_heldBackground.size());
    } else if (m_background && GetImageEncoderClsid("image/png", &clsid) >= 0 &&
        PfEncodePng(m_background->ToImage(), png) && !png.empty() && png.size() <= std::size_t(INT32_MAX)) {
        ar.WriteLong(static_cast<std::int32_t>(png.size()));
        ar.WriteBytes(png.data(), png.size());
    } else {
        // Length 1 with one filler byte stands for no picture: the reader decodes only lengths
        // above 1 and skips the byte.
        ar.WriteLong(1);
        ar.WriteByte(1);
    }
    // This order is the file format and must match the reader's: eight fields, the timer, three
    // link values, the depth. All are written whatever the version, so the reader takes in the
    // whole record only from kVersionQuantities on. A new field belongs at the end, behind a
    // version check of its own in the reader.
    for (int v : {m_pageWidth, m_pageHeight, m_shadows, m_projectDimension, m_dimensionSetting, m_growthSetting,
                  m_autoScale, m_brushSize, m_showTimer, m_linkableDimension.measured, m_linkableDimension.length,
                  m_linkableDimension.unit, m_depthShadow})
        ar.WriteLong(v);
    m_imageCache.Serialize(ar);
    WriteStrings(ar, m_itemNames);
    ar.WriteLong(static_cast<std::int32_t>(m_itemQuantities.size()));
    for (double q : m_itemQuantities)
        ar.WriteDouble(q);
    WriteStrings(ar, m_itemSizes);
}

// Everything is read into locals first, so an exception on damaged data leaves the view's members
// as they were.
void CDocView::Serialize(CLumoraArchiveReader& ar)
{
    const double version = double(ar.GetVersion());
    const std::int32_t length = ar.ReadLong();
    if (length < 0)
        throw PfArchiveError(PfArchiveCause::BadValue, "view: negative background length");
    // Looking at the block does not move the reading position. The length is checked against it
    // before the decoder or the copy below uses it.
    const std::span<const std::uint8_t> block = ar.PeekRemaining();
    if (static_cast<std::size_t>(length) > block.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "view: background beyond the data");
    std::unique_ptr<PfBitmap> background;
    std::vector<std::uint8_t> held;
    bool tooLarge = false;
    if (length > 1) {
        PfImage image;
        const PfCodecStatus status = PfDecodePng(block.data(), static_cast<std::size_t>(length), image);
        if (status == PfCodecStatus::Ok && !image.IsEmpty())
            background = PfBitmap::FromImage(image, PfPixelFormat::Rgb24);
        // A photo that does not decode is still the user's: it is kept as
        // read, to be written back unchanged.
        if (!background) {
            held.assign(block.begin(), block.begin() + length);
            tooLarge = status == PfCodecStatus::TooLarge;
        }
    }
    // Skips by the stated length, not by what the decoder used, so that the fields after it are
    // found even when the picture did not decode.
    ar.Skip(static_cast<std::size_t>(length));

    int fields[8];
    for (int& f : fields)
        f = ar.ReadLong(); // width, height, shadows, dimension, unit, growth, auto scaling, brush size
    int timer = 0, depth = 0;
    CLinkableDimension link;
    // Fields newer than the file keep their defaults: version 11.0 brings the timer, but no link
    // values, depth, cache or lists.
    if (version > kVersionTimer)
        timer = ar.ReadLong();
    if (version >= kVersionLink) {
        link.measured = ar.ReadLong();
        link.length = ar.ReadLong();
        link.unit = ar.ReadLong();
    }
    if (version >= kVersionDepth)
        depth = ar.ReadLong();
    CImageArray cache;
    std::vector<std::string> names, units;
    std::vector<double> quantities;
    if (version >= kVersionCache)
        cache.Serialize(ar);
    if (version >= kVersionQuantities) {
        names = ReadStrings(ar);
        const std::int32_t count = ar.ReadLong();
        // Eight bytes for each double. The product is taken in 64 bits because in 32 it could
        // wrap: 536870912 * 8 would come to 0 and pass the check.
        if (count < 0 || std::uint64_t(count) * 8 > ar.GetRemaining())
            throw PfArchiveError(PfArchiveCause::BadValue, "view: quantity count beyond the data");
        for (std::int32_t i = 0; i < count; ++i)
            quantities.push_back(ar.ReadFiniteDouble());
        units = ReadStrings(ar);
    }

    // Taken over whole. The stored page size stands, whether or not the
    // picture decoded; a photo held undecoded gives the page the size its
    // header states where none was stored, so that the components keep
    // their places on it.
    if (background) {
        m_background = std::move(background);
        m_heldBackground.clear();
    } else if (!held.empty()) {
        // With 0 by 0 stored and a header of 4000 by 3000, the page becomes 4000 by 3000; a stored
        // 800 by 600 stays. A header that gives no size leaves the fields alone.
        if (fields[0] <= 0 || fields[1] <= 0)
            if (const tagSIZE stated = PngStatedSize(held); stated.cx > 0) {
                fields[0] = stated.cx;
                fields[1] = stated.cy;
            }
        // The writer looks at these bytes before m_background, so whatever picture is shown
        // meanwhile does not replace the user's photo on saving.
        m_heldBackground = std::move(held);
    }
    m_bBackgroundTooLarge = tooLarge;
    m_pageWidth = fields[0];
    m_pageHeight = fields[1];
    m_shadows = fields[2];
    m_projectDimension = fields[3];
    m_dimensionSetting = fields[4];
    m_growthSetting = fields[5];
    m_autoScale = fields[6];
    m_brushSize = fields[7];
    m_showTimer = timer;
    m_linkableDimension = link;
    m_depthShadow = depth;
    // A project saved with shared pictures keeps sharing them, whatever the
    // option says now; entries whose picture did not decode stay, so that
    // the project writes its cache back as it read it.
    m_singleImage = cache.GetSize() > 0 ? 1 : 0;
    m_imageCache = std::move(cache);
    // Entries without a decoded picture are kept for writing back, but do not by themselves make
    // CachedPicture consult the cache.
    m_bCacheInUse = m_imageCache.HasPictures();
    // Added behind what the lists already hold, unlike the fields above, which are replaced.
    m_itemNames.insert(m_itemNames.end(), names.begin(), names.end());
    m_itemQuantities.insert(m_itemQuantities.end(), quantities.begin(), quantities.end());
    m_itemSizes.insert(m_itemSizes.end(), units.begin(), units.end());
    if (m_pDocument)
        m_pDocument->UpdatePageSize();
    OnUpdate(0, nullptr);
}

// ---- Selection -----------------------------------------------------------------------

int CDocView::IsSelected(const CLumoraComponent* component) const
{
    // 0 when not selected, 2 for the last of several, 1 otherwise: with A, B and C selected, C
    // gives 2 and A and B give 1, while A alone gives 1.
    auto it = std::find(m_selection.begin(), m_selection.end(), component);
    if (it == m_selection.end())
        return 0;
    return m_selection.size() > 1 && it + 1 == m_selection.end() ? 2 : 1;
}

void CDocView::Select(CLumoraComponent* component, bool add)
{
    if (!add) {
        // Called while the selection still holds the old components; after the clear they could no
        // longer be reached through it.
        OnUpdateComponents(2, {});
        m_selection.clear();
    }
    // Null with add off therefore just clears the selection. Refusing a component already in it
    // keeps the list free of duplicates, and a member of a group is not selected by itself.
    if (!component || IsSelected(component) || component->m_pGroup)
        return;
    // The one that was last loses that rank: with A and B selected, adding C takes B from 2 to 1
    // in IsSelected, so B is updated as well as C.
    if (!m_selection.empty())
        OnUpdate(1, m_selection.back());
    m_selection.push_back(component);
    OnUpdate(1, component);
}

// Compares pointers without reading through them and updates nothing; a component that is not
// selected makes no difference.
void CDocView::RemoveFromSelection(CLumoraComponent* component) { std::erase(m_selection, component); }

// ---- Background and page ----------------------------------------------------------------

CLumoraPlacementSettings CDocView::GetPlacementSettings() const
{
    CLumoraViewApp& app = CLumoraViewApp::Get();
    CLumoraPlacementSettings s;
    s.autoScale = m_autoScale != 0;
    s.projectDimension = m_projectDimension;
    s.pageHeight = m_pageHeight;
    s.sizeImport = app.m_options.sizeImport != 0;
    s.screen = app.ScreenClientSize();
    // Without a window the frame size keeps its default.
    if (const CViewWindow* window = GetWindow()) {
        const tagRECT r = window->GetClientRect();
        s.frameClient = tagSIZE{r.right - r.left, r.bottom - r.top};
    }
    return s;
}

bool CDocView::OfferCachedPicture(int objectId, int pictureIndex, const PfBitmap& picture)
{
    if (!m_singleImage)
        return false;
    m_imageCache.AddImage(objectId, &picture, pictureIndex);
    // Success is judged by looking the picture up again. False tells the caller that the cache
    // does not serve this picture.
    if (!m_imageCache.FindImage(objectId, pictureIndex))
        return false;
    // The component draws from the cache from now on.
    m_bCacheInUse = true;
    return true;
}

void CDocView::SetBackgroundPicture(const PfBitmap* picture)
{
    if (!picture)
        return;
    // Copied before anything is changed, so that a failed copy leaves the old background whole.
    std::unique_ptr<PfBitmap> copy = picture->Clone();
    if (!copy)
        return;
    m_background = std::move(copy);
    // Bytes still held from an undecoded photo would be written in place of the new picture on the
    // next save.
    m_heldBackground.clear();
    m_bBackgroundTooLarge = false;
    m_pageWidth = m_background->Width();
    m_pageHeight = m_background->Height();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
}

void CDocView::ResizePage(int width, int height)
{
    // Each side falls back by itself, first on the page's, then on the blank page's: (0, 600) on a
    // page of 800 by 500 gives 800 by 600.
    if (width <= 0)
        width = m_pageWidth > 0 ? m_pageWidth : kBlankWidth;
    if (height <= 0)
        height = m_pageHeight > 0 ? m_pageHeight : kBlankHeight;
    SetZoomSizes(tagSIZE{width, height});
    // The document passes the change to its views; a view without one has only itself to update.
    if (m_pDocument)
        m_pDocument->UpdateAllViews(0);
    else
        OnUpdate(0, nullptr);
}

void CDocView::RepairTotalSize()
{
    // Takes the first usable size of three: the document's, the view's, the blank page's. One bad
    // side rejects the pair, so a width and a height from different sources are never mixed.
    tagSIZE size = m_pDocument ? m_pDocument->m_sizePage : tagSIZE{0, 0};
    if (size.cx <= 0 || size.cy <= 0)
        size = tagSIZE{m_pageWidth, m_pageHeight};
    if (size.cx <= 0 || size.cy <= 0)
        size = tagSIZE{kBlankWidth, kBlankHeight};
    SetZoomSizes(size);
    if (m_pDocument)
        m_pDocument->UpdatePageSize();
    ResizePage(size.cx, size.cy);
}

const PfBitmap* CDocView::CachedPicture(int objectId, int pictureIndex)
{
    // Null as well until a read project or OfferCachedPicture has turned the cache on.
    return m_bCacheInUse ? m_imageCache.FindImage(objectId, pictureIndex) : nullptr;
}

std::string CDocView::PictureFile(int objectId, int pictureIndex)
{
    return m_pCatalogue ? m_pCatalogue->PictureFile(objectId, pictureIndex) : std::string();
}

// ---- Coordinates ------------------------------------------------------------------------

void CDocView::DocToClient(tagPOINT& point) const { LogicalToClient(&point, 1); }

void CDocView::ClientToDoc(tagPOINT& point) const { ClientToLogical(&point, 1); }

void CDocView::ClientToDoc(tagRECT& rect) const
{
    // Both corners go through one call and come back in the same order; the sides are not sorted.
    tagPOINT p[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ClientToLogical(p, 2);
    rect = tagRECT{p[0].x, p[0].y, p[1].x, p[1].y};
}

bool CDocView::OnScrollBy(tagSIZE size, bool doScroll)
{
    // Without doScroll this is only a question, answered yes even where there is no window.
    if (!doScroll)
        return true;
    CViewWindow* window = GetWindow();
    if (!window)
        return false;
    const tagPOINT before = window->GetScrollPosition();
    window->SetScrollPosition(tagPOINT{before.x + size.cx, before.y + size.cy});
    // Read back because the window may hold the position within its range; at the end of the range
    // nothing moves and the answer is false.
    const tagPOINT after = window->GetScrollPosition();
    if (after.x == before.x && after.y == before.y)
        return false;
    window->InvalidateAll(true);
    return true;
}

// ---- Automatic save ---------------------------------------------------------------------

std::string CDocView::AutoSavePath() const
{
    if (!m_pDocument)
        return std::string();
    const std::string& path = m_pDocument->GetPathName();
    if (!path.empty()) {
        // Beside the project, by its full path: two projects of one name in
        // different folders keep their own backups.
        const std::size_t slash = path.find_last_of('/');
        const std::size_t dot = path.find_last_of('.');
        // The dot counts only after the last slash: "/a/garden.vdp" gives "/a/garden.vdb", and
        // "/a/v1.2/garden" gives "/a/v1.2/garden.vdb", not "/a/v1.vdb".
        const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
            ? path.substr(0, dot) : path;
        return stem + ".vdb";
    }
    // The name once chosen stays with the view, so that later saves replace the same backup and do
    // not start a new one each time.
    if (!m_strUnsavedBackup.empty())
        return m_strUnsavedBackup;
    const std::string folder = CLumoraViewApp::Get().UnsavedBackupFolder();
    if (folder.empty())
        return std::string();
    const std::string stem = folder + (folder.back() == '/' ? "" : "/") + m_pDocument->GetTitle();
    std::set<std::string>& inUse = UnsavedBackupsInUse();
    for (int n = 1; n <= kUnsavedBackupNames; ++n) {
        std::string name = stem + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".vdb";
        // The insert both tests and reserves the name. With the title "Garden", the first view
        // gets "Garden.vdb" and a second one "Garden (2).vdb".
        if (inUse.insert(name).second) {
            m_strUnsavedBackup = std::move(name);
            return m_strUnsavedBackup;
        }
    }
    // With all the numbered names taken the path is empty, and OnAutoSave then saves nothing.
    return std::string();
}

int CDocView::OnAutoSave(std::uintptr_t, std::intptr_t)
{
    // An unchanged project needs no backup; 0 is returned here just as for a save that failed.
    if (!m_pDocument || !m_pDocument->IsModified())
        return 0;
    const std::string path = AutoSavePath();
    if (path.empty())
        return 0;
    CLumoraViewApp& app = CLumoraViewApp::Get();
    app.BeginAutoSaveProgress();
    // The save runs no message loop of its own, so no other handler runs
    // inside this one.
    const bool saved = m_pDocument->PumpWaitingMessages(path);
    // A backup is not the user's own save: the project file still lacks the changes, so the
    // document must go on counting as modified, whether or not the backup was written.
    m_pDocument->SetModifiedFlag(true);
    app.EndAutoSaveProgress();
    return saved ? 1 : 0;
}
