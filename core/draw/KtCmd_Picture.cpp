/*
 * Places picture files in a drawing by dragging or clicking two corners, refits a selected picture
 * to two pairs of points, and runs the edit-bar controls and menu actions for pictures. The file
 * name and its cached image header are shared state: the name field, the browse action and the
 * insert command meet there, and setting the name drops the header. During insertion the check
 * boxes are read when the picture is added; at other times the controls edit the bar's picture
 * within a bar transaction. Both commands count saved points to know which click they are
 * handling.
 */
#include "core/draw/KtCmd_Picture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/hv/HvFile.h"
#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtControlIds.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtRubberband.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/draw/KtCmd_Poly.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtControlBarFace.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPicture.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtBitmap.h"
#include "core/render/KtDC.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGe.h"
#include "platform/PfDib.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The click snaps and saves the point.
constexpr unsigned long kSnapClick = 0xA0002;
constexpr unsigned long kSnapMove = 0x8200000;
constexpr unsigned kXorPen = 128;
// Counted in characters, not bytes, so a name with multi-byte characters may take more than 260
// bytes.
constexpr std::size_t kNameRoom = 260;
// A status that CAD_MsgIsErr matches against this mask makes AddEntity treat the picture as not
// added.
constexpr std::uint32_t kAddErrors = 0x30;
// Bar styles of the insert command's set and of the controls.
constexpr unsigned kStyleFirstBox = 0x80;
constexpr unsigned kStyleNameField = 0x40000;
constexpr unsigned kStyleBrowse = 0x80000;
constexpr std::uint32_t kNameFieldStyle = 0x1811;
constexpr std::uint32_t kNameFieldLimit = 0x204;
constexpr std::uint32_t kBoxStyle = 0x6000;
constexpr std::uint32_t kEmbedButtonStyle = 0x2000;
constexpr int kCmdEmbedPicture = 994;
constexpr int kCtlAlignMessage = 2374;
constexpr int kIconEmbedOff = 3227, kIconFlipHOff = 3229, kIconFlipVOff = 3231;

// A static inside the function is built on first use, so it is ready even if called while other
// static objects are being constructed.
std::string& FileName()
{
    static std::string name;
    return name;
}

// The cached header of FileName's image; width 0 while it must be read.
PfDibInfoHeader& Header()
{
    static PfDibInfoHeader header{};
    return header;
}

// A zeroed header fails the biSize test in ImageSize, which forces the file to be read again.
void ForgetHeader() { Header() = PfDibInfoHeader{}; }

// The image's size from the named file, read only from a regular file (a
// directory or a FIFO would fail or hang the reader); false without one.
bool ImageSize(double& W, double& H)
{
    // Move asks for the size on every pointer step, so the file is read once and the header
    // reused. A failed read leaves the cache empty, and the next call tries again.
    PfDibInfoHeader& h = Header();
    if (h.biSize != 40 || h.biWidth <= 0) {
        ForgetHeader();
        const std::string& name = FileName();
        if (name.empty())
            return false;
        const std::string path = HvFile::ToSystemPath(name);
        struct stat st{};
        if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
            return false;
        // Reading into a local keeps a half-filled header out of the cache when the reader fails.
        PfDibInfoHeader read{};
        if (!KtBitmap::DibFileInfo(path.c_str(), &read))
            return false;
        // 40 is the mark of a filled cache tested above, so it is set here whatever the reader
        // left in the field.
        read.biSize = 40;
        h = read;
    }
    W = double(h.biWidth);
    // A DIB stored top-down has a negative height: 640 by -480 gives W 640 and H 480. A height of
    // 0 is refused by the next test.
    H = std::fabs(double(h.biHeight));
    return W > 0 && H > 0 && std::isfinite(W) && std::isfinite(H);
}

void Beep() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// The one selected entity of the active drawing when it is a picture.
KtDbPicture* SelectedPicture(KtDwg* dwg)
{
    if (!dwg)
        return nullptr;
    KtEditHost& edit = KtGetEditHost();
    // With several entities selected there is no single picture to act on, so the result is null
    // even if the first one is a picture.
    if (edit.SelectedCount(dwg) != 1)
        return nullptr;
    return dynamic_cast<KtDbPicture*>(edit.FirstSelected(dwg));
}

bool InsertRunning()
{
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    return active && active->GetCommandID() == kCmdPicture;
}

// The picture of the control's bar, while the insert command is not the
// one the bar serves.
KtDbPicture* BarPicture(const KtCtl& control)
{
    KtControlBarFace* bar = control.GetBar();
    if (!bar || InsertRunning())
        return nullptr;
    // The cast gives null both for a bar without an entity and for an entity of another kind, so
    // callers need only one test.
    return dynamic_cast<KtDbPicture*>(bar->GetEntity());
}

// Runs change at once, between the bar's begin and end calls for the picture, so a lambda may
// capture the caller's locals by reference.
template <class F> void ChangePicture(const KtCtl& control, KtDbPicture& picture, F change)
{
    KtControlBarFace* bar = control.GetBar();
    if (bar)
        bar->BeginTransaction(&picture, nullptr);
    change(picture);
    if (bar)
        bar->EndTransaction(&picture, nullptr);
}

// A missing bar, a missing control or one that is not a check box counts as unchecked.
int CheckOf(KtControlBarFace* bar, int id)
{
    auto* box = bar ? dynamic_cast<KtCtlCheckBox*>(bar->FindData(id)) : nullptr;
    return box ? box->GetCheckState() : 0;
}

// The picture file chosen by the user; empty when cancelled.
std::string BrowseForPicture()
{
    PfFileRequest request;
    char title[128] = "";
    // The built-in title stands in when the string resource fails to load or is empty.
    if (CAD_MsgLoadString(nullptr, kIdsOpenPictureFile, title, sizeof title) != KT_STATUS_OK || !title[0])
        std::snprintf(title, sizeof title, "Open Picture File");
    request.title = title;
    request.filter = "Pictures (*.bmp;*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.gif)|*.bmp;*.png;*.jpg;*.jpeg;*.tif;*.tiff;*.gif|"
                     "All files|*";
    return PfGetUi().ChooseFile(request);
}

// 456: a chosen file goes into the name field, which applies it.
long Browse(int, int, long)
{
    KtControlBarFace* bar = KtEditBarFace();
    auto* field = bar ? dynamic_cast<KtCtl_PictureFilename*>(bar->FindData(kCtl_PictureFilename)) : nullptr;
    if (!field)
        return 0;
    const std::string path = BrowseForPicture();
    if (path.empty())
        return 0;
    // SetString alters only the shown text; ApplyString carries the name on to the bar's picture
    // or, during insertion, to the stored file name.
    field->SetString(path);
    field->ApplyString(path.c_str());
    return 1;
}

// 457 and 458: the one selected picture follows its image by height or width.
long Proportions(int id, int, long)
{
    KtDwg* dwg = ActiveDrawing();
    KtDbPicture* picture = SelectedPicture(dwg);
    if (!picture)
        return 0;
    // Erase comes first, while the picture still has its old size, and the undo step is opened
    // before the size changes.
    picture->Erase();
    dwg->UndoOpen(id);
    picture->ScaleToBitmap(id == kCmdCommand457 ? 1 : 0);
    KtDwgGetHost().SetModified(*dwg, true);
    picture->RenderAllPanes(0);
    // The grips were placed for the old size and have to be worked out again.
    KtGripsMarkDirty(dwg);
    return 1;
}

// 994: the one selected picture's linked image is embedded.
long Embed(int id, int, long)
{
    KtDwg* dwg = ActiveDrawing();
    KtDbPicture* picture = SelectedPicture(dwg);
    if (!picture || picture->IsImageEmbedded())
        return 0;
    dwg->UndoOpen(id);
    picture->EmbedImage();
    KtDwgGetHost().SetModified(*dwg, true);
    // The result is read from the picture after the attempt, so 0 also reports an image that did
    // not become embedded.
    return picture->IsImageEmbedded() ? 1 : 0;
}

// Must know each class listed in kControlClasses; an id outside this switch gives null.
KtCtl* MakeControl(int id)
{
    switch (id) {
    case kCtl_PictureFilename: return new KtCtl_PictureFilename;
    case kCtl_PictureEmbedCheck: return new KtCtl_PictureEmbedCheck;
    case kCtl_PictureFlipH: return new KtCtl_PictureFlipH;
    case kCtl_PictureFlipV: return new KtCtl_PictureFlipV;
    case kCtl_PictureEmbedCmd: return new KtCtl_PictureEmbedCmd;
    default: return nullptr;
    }
}

// These registrars work through their constructors when the program's static objects are built, so
// nothing else in the code refers to them.
const KtCmdClassRegistrar kInsertClass("KtCmd_Picture", [] { return static_cast<KtCmd*>(new KtCmd_Picture); });
const KtCmdClassRegistrar kAlignClass("KtCmd_PictureAlign",
                                      [] { return static_cast<KtCmd*>(new KtCmd_PictureAlign); });
const KtCmdActionRegistrar kBrowse(kCmdCommand456, &Browse);
// Both size actions share one function, which tells them apart by the command id it receives.
const KtCmdActionRegistrar kByHeight(kCmdCommand457, &Proportions);
const KtCmdActionRegistrar kByWidth(kCmdCommand458, &Proportions);
const KtCmdActionRegistrar kEmbed(kCmdEmbedPicture, &Embed);
constexpr const char* kControlClasses[] = {"KtCtl_PictureFilename", "KtCtl_PictureEmbedCheck", "KtCtl_PictureFlipH",
                                           "KtCtl_PictureFlipV", "KtCtl_PictureEmbedCmd"};
const KtCtlClassRegistrar kControls(kControlClasses, &MakeControl);

} // namespace

const std::string& KtPictureFileName() { return FileName(); }

void KtSetPictureFileName(const std::string& name)
{
    // At most 260 characters, never cut inside a character.
    std::size_t end = 0, count = 0;
    // Each pass steps over one lead byte and then its UTF-8 continuation bytes (10xxxxxx). A
    // two-byte letter followed by ".png" is 6 bytes but counts as 5 characters.
    while (end < name.size() && count < kNameRoom) {
        ++end;
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        ++count;
    }
    FileName() = name.substr(0, end);
    // The cached size belongs to the previous name; keeping it would give the next picture the
    // wrong proportions.
    ForgetHeader();
}

// Keeps the image's proportions by lengthening the shorter side of the dragged box, so the pointer
// stays on one edge of the result. With W 200, H 100 and s0 at the origin, p (50, 60) needs a
// width of 120 and gives (120, 60); p (150, -60) is wide enough, so the height grows to 75 and
// gives (150, -75).
KtGePoint3d KtPictureProportionalCorner(const KtGePoint3d& s0, const KtGePoint3d& p, double W, double H)
{
    // The negated comparisons also catch NaN, for which W > 0 is false. Without a usable size the
    // corner stays free.
    if (!(W > 0) || !(H > 0) || !std::isfinite(W) || !std::isfinite(H))
        return p;
    const double gx = std::fabs(p.x - s0.x), gy = std::fabs(p.y - s0.y);
    // The sign follows the side of s0 on which p lies; a p exactly level with s0 goes to the
    // negative side.
    if (W * gy / H > gx)
        return KtGePoint3d(p.x - s0.x > 0 ? s0.x + W * gy / H : s0.x - W * gy / H, p.y, 0);
    return KtGePoint3d(p.x, p.y - s0.y > 0 ? s0.y + H * gx / W : s0.y - H * gx / W, 0);
}

// The points come in click order: s[0] and s[2] are the reference points, s[1] and s[3] their
// corresponding points. On false, fitted is left untouched.
bool KtPictureAlignFit(const KtGeInstance& placement, const KtGePoint3d s[4], KtGeInstance& fitted)
{
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(s[i].x) || !std::isfinite(s[i].y))
            return false;
    // The points in the picture's own axes: turned back by its rotation
    // about its position.
    const double a = double(placement.Rotation());
    const double c = std::cos(a), sn = std::sin(a);
    const KtGePoint3d& o = placement.Position();
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) {
        const double dx = s[i].x - o.x, dy = s[i].y - o.y;
        x[i] = dx * c + dy * sn;
        y[i] = -dx * sn + dy * c;
    }
    double dxI = x[2] - x[0], dyI = y[2] - y[0], dxD = x[3] - x[1], dyD = y[3] - y[1];
    // Turning back leaves rounding dust where a difference is zero in the
    // picture's axes (the cosine of a quarter turn is not quite 0).
    const double size = std::max({std::fabs(dxI), std::fabs(dyI), std::fabs(dxD), std::fabs(dyD)});
    // With a largest difference of 5 the limit is 5e-12, so a leftover of 3e-16 becomes an exact 0
    // and the comparisons with 0 below can be trusted to pick the right case.
    for (double* d : {&dxI, &dyI, &dxD, &dyD})
        if (std::fabs(*d) <= 1e-12 * size)
            *d = 0;
    // Steps of opposite sign along an axis would need a negative factor, which would mirror the
    // picture, so they are refused. A zero passes here and is sorted out by the cases below.
    const bool sameX = (dxI >= 0 && dxD >= 0) || (dxI <= 0 && dxD <= 0);
    const bool sameY = (dyI >= 0 && dyD >= 0) || (dyI <= 0 && dyD <= 0);
    if (!sameX || !sameY)
        return false;
    // Zero means no fit was found. Steps along one axis only scale that axis: dxI 2 and dxD 6 with
    // no y step give fx 3, fy 1. A step that is zero on one side only, such as dyI 1 with dyD 0,
    // matches no case and is refused, as are coinciding points.
    double fx = 0, fy = 0;
    if (dxI == 0 && dyI != 0 && dxD == 0 && dyD != 0)
        fx = 1, fy = dyD / dyI;
    else if (dxI != 0 && dyI == 0 && dxD != 0 && dyD == 0)
        fx = dxD / dxI, fy = 1;
    else if (dxI != 0 && dyI != 0 && dxD != 0 && dyD != 0)
        fx = dxD / dxI, fy = dyD / dyI;
    if (fx == 0 || fy == 0 || !std::isfinite(fx) || !std::isfinite(fy))
        return false;
    // Starting from a copy keeps the rotation and whatever else is not set below.
    fitted = placement;
    fitted.SetPosition(KtGePoint3d(o.x + s[1].x - s[0].x, o.y + s[1].y - s[0].y, o.z));
    const AcGeScale3d& f = placement.ScaleFactors();
    // The ratios multiply the present factors, since they were measured on the picture as it is
    // already scaled.
    fitted.SetScaleFactors(f.sx * fx, f.sy * fy, f.sz);
    return true;
}

// ---- KtCmd_Picture ----

int KtCmd_Picture::Init(unsigned wParam, long lParam)
{
    KtControlBarFace* bar = KtEditBarFace();
    // Without a bar that accepts the set the command does not start: 0 is returned before the base
    // class is initialised.
    if (!bar || !bar->BeginControlSet(m_commandId))
        return 0;
    bar->AddControl(kCtl_PictureFlipH, kStyleFirstBox, false);
    bar->AddControl(kCtl_PictureFlipV, 0, false);
    bar->AddControl(kCtl_PictureEmbedCheck, kStyleFirstBox, false);
    bar->AddControl(kCtl_PictureFilename, kStyleNameField, false);
    bar->AddCommand(kCmdCommand456, kStyleBrowse, false);
    bar->EndControlSet();
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_Picture::Start()
{
    // The file may have changed on disk since the last run, so its size is read afresh.
    ForgetHeader();
    SetRubberband(kRbUser, 0);
    SetMaxSave(2);
    InitSave(0);
    // Only the button press is enabled at first. LBDown then enables dragging and release, and
    // LBUp enables moves once the first corner is saved.
    EnableMove(0);
    EnableLBUp(0);
    EnableLBDrag(0);
    EnableLBDown(1);
    SetMsgPrompt(kIdsEnterCornersOfPictureSHIFTUnconstrain);
    KtCmd::Start();
}

void KtCmd_Picture::LBDown(KtEvent* event)
{
    // The press matters only for the first corner; the second is taken from a release, whether the
    // user drags or clicks twice.
    if (!event || m_savedCount != 0)
        return;
    m_pressX = event->GetMouseX();
    m_pressY = event->GetMouseY();
    m_dragState = 0;
    EnableLBDrag(1);
    EnableLBUp(1);
    EnableLBDown(0);
}

void KtCmd_Picture::LBDrag(KtEvent* event)
{
    if (!event)
        return;
    if (m_savedCount == 0) {
        // The first corner is where the button went down, once the drag
        // has gone 5 pixels.
        if (!KtPolyStartDragReached(*event, m_pressX, m_pressY))
            return;
        // A copy is moved back to the press point, so the caller's event keeps the current pointer
        // position.
        KtEvent press = *event;
        press.SetMousePoint(m_pressX, m_pressY);
        m_dragState = 1;
        // Sent through the normal release path, so the first corner is snapped and saved just as a
        // plain click would be. The real release then gives the second corner.
        SendLBUp(&press);
        return;
    }
    Move(event);
}

// Used for both the preview and the final corner, so the added picture matches the box shown.
// Without a readable image size the box is unconstrained, as it is with Shift.
KtGePoint3d KtCmd_Picture::SecondCorner(const KtGePoint3d& p, const KtEvent* event)
{
    // Shift as the event carries it, not as the keyboard is now.
    if (event && (event->GetMouseFlags() & kEvtKeyShift))
        return p;
    double W = 0, H = 0;
    if (!ImageSize(W, H))
        return p;
    return KtPictureProportionalCorner(m_saves[0].world, p, W, H);
}

void KtCmd_Picture::Move(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapMove, 0) || m_savedCount != 1)
        return;
    KtView* view = event->GetView();
    // The old band is taken down while m_box still holds its corners; changing the box first would
    // lose the shape that is on screen.
    Unrubberband(view, 0);
    const KtGePoint3d& s0 = m_saves[0].world;
    const KtGePoint3d c = SecondCorner(event->WorldPoint(), event);
    m_box = KtGeBox2d(s0.x, s0.y, c.x, c.y);
    m_box.Normalize(0.0);
    Rubberband(view, 0);
}

void KtCmd_Picture::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    Unrubberband(event->GetView(), 0);
    // The snap has already saved this click, so a count of 1 means the first corner has just been
    // set.
    if (m_savedCount == 1) {
        EnableMove(1);
        return;
    }
    if (m_savedCount != 2)
        return;
    // A reference, so the constrained corner replaces the saved one and AddEntity reads it from
    // there.
    KtGePoint3d& s1 = m_saves[1].world;
    s1 = SecondCorner(s1, event);
    const KtGePoint3d& s0 = m_saves[0].world;
    // The box sides become the scale factors, so a box without width or height is turned away
    // before AddEntity, and the command waits for another second corner.
    if (KtGe::IsEqualTo(s0.x, s1.x) || KtGe::IsEqualTo(s0.y, s1.y)) {
        UnsaveXYZ(0);
        Beep();
        return;
    }
    AddEntity(event, 0);
    // Runs whatever AddEntity returned, so a cancelled file choice also leads to a new pair of
    // corners.
    KtRestartShape(*this);
}

KtDbEntity* KtCmd_Picture::AddEntity(KtEvent*, unsigned)
{
    if (!m_dwg || m_savedCount < 2)
        return nullptr;
    KtControlBarFace* bar = KtEditBarFace();
    const KtGePoint3d& a = m_saves[0].world;
    const KtGePoint3d& b = m_saves[1].world;
    KtGeInstance placement;
    // Any two opposite corners serve: (10, 8) and (4, 2) give position (4, 2) and factors 6 and 6.
    // The elevation is that of the first corner.
    placement.SetPosition(KtGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), a.z));
    placement.SetScaleFactors(std::fabs(b.x - a.x), std::fabs(b.y - a.y), 1.0);
    placement.SetRotation(KtGeAngle(0.0));
    std::string name = FileName();
    // Text in the bar's field wins over the stored name; the user is asked for a file only when
    // both are empty.
    if (auto* field = bar ? dynamic_cast<KtCtlData*>(bar->FindData(kCtl_PictureFilename)) : nullptr)
        if (!field->GetString().empty())
            name = field->GetString();
    if (name.empty()) {
        name = BrowseForPicture();
        if (name.empty())
            return nullptr;
        // Stored so that the next picture is placed without asking again.
        KtSetPictureFileName(name);
    }
    KtDwgAddDrawing add(*m_dwg);
    m_dwg->UndoOpen(m_commandId);
    KtDbEntity* entity = nullptr;
    const KtStatus status =
        CAD_EntAddPicture(&add, name.c_str(), CheckOf(bar, kCtl_PictureEmbedCheck), CheckOf(bar, kCtl_PictureFlipV),
                          CheckOf(bar, kCtl_PictureFlipH), &placement, nullptr, nullptr, &entity);
    if (CAD_MsgIsErr(kAddErrors, status))
        entity = nullptr;
    // Called for a refused picture too, with a null entity, after the undo step has been opened.
    KtPolyEntityAdded(*m_dwg, add, entity);
    return entity;
}

// Draws m_box as Move last set it, with the same pen at every corner.
int KtCmd_Picture::DrawRubberbandUser(KtDC* dc, uint32_t, void*)
{
    if (!dc)
        return 0;
    const double x0 = m_box.Min().x, y0 = m_box.Min().y, x1 = m_box.Max().x, y1 = m_box.Max().y;
    dc->LineStripBegin(KtGePoint3d(x0, y0, 0), 1, kXorPen);
    dc->LineStripPoint(KtGePoint3d(x0, y1, 0), kXorPen);
    dc->LineStripPoint(KtGePoint3d(x1, y1, 0), kXorPen);
    dc->LineStripPoint(KtGePoint3d(x1, y0, 0), kXorPen);
    dc->LineStripEnd(kXorPen);
    return 1;
}

// ---- KtCmd_PictureAlign ----

int KtCmd_PictureAlign::Init(unsigned wParam, long lParam)
{
    // Kept to recognise the same picture at the fourth click. The command refuses to start unless
    // exactly one picture is selected.
    m_picture = SelectedPicture(m_dwg);
    KtControlBarFace* bar = KtEditBarFace();
    if (!m_picture || !bar || !bar->BeginControlSet(m_commandId))
        return 0;
    bar->AddMessage(kCtlAlignMessage, 0, false);
    bar->EndControlSet();
    SetSnapDefault(1);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_PictureAlign::Prompt(unsigned id)
{
    SetMsgPrompt(id);
    if (KtControlBarFace* bar = KtEditBarFace()) {
        char text[256] = "";
        if (CAD_MsgLoadString(nullptr, id, text, sizeof text) == KT_STATUS_OK)
            bar->SetMessageText(kCtlAlignMessage, text);
        // The message's length changes with each prompt, so the bar is laid out again.
        bar->SizeAllControls();
    }
}

void KtCmd_PictureAlign::Start()
{
    InitSave(0);
    EnableMove(0);
    EnableLBDown(1);
    EnableLBUp(1);
    // Two pairs, clicked as reference, corresponding, reference, corresponding; KtPictureAlignFit
    // relies on this order.
    SetMaxSave(4);
    InitKeyFlags();
    Prompt(kIdsSelectTheFirstReferencePointOnThe);
    KtCmd::Start();
}

void KtCmd_PictureAlign::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClick, 0))
        return;
    // The count already includes this click, so each case asks for the point that comes next.
    switch (m_savedCount) {
    case 1: Prompt(kIdsSelectTheFirstCorrespondingPointOnThe); return;
    case 2: Prompt(kIdsSelectTheSecondReferencePointOnThe); return;
    case 3: Prompt(kIdsSelectTheSecondCorrespondingPointOnThe); return;
    default: break;
    }
    if (m_savedCount != 4)
        return;
    // The picture may have gone since Init (a Delete, an undo): it is
    // looked up again.
    KtDbPicture* picture = SelectedPicture(m_dwg);
    const KtGePoint3d s[4] = {m_saves[0].world, m_saves[1].world, m_saves[2].world, m_saves[3].world};
    KtGeInstance fitted;
    // m_picture is only compared, never followed, because the object may no longer exist. Another
    // picture selected in the meantime is refused as well.
    if (picture && picture == m_picture && KtPictureAlignFit(picture->Instance(), s, fitted)) {
        picture->Erase();
        m_dwg->UndoOpen(m_commandId);
        picture->SetInstance(fitted);
        KtDwgGetHost().SetModified(*m_dwg, true);
    } else {
        Beep();
    }
    // The command ends and the redraw is requested after a failed fit too; the user has to start
    // again for another try.
    End(0, 0);
    KtGetCmdHost().CommandSend(kCmdRedrawAll, kCmdCodeProgram, 0, 0);
}

// ---- Controls ----

KtCtl_PictureFilename::KtCtl_PictureFilename() : KtCtlData(kCtl_PictureFilename) {}

bool KtCtl_PictureFilename::Init()
{
    KtDbPicture* picture = BarPicture(*this);
    // Outside insertion the field shows the bar's picture; otherwise it offers the name kept from
    // earlier use.
    const std::string text = picture ? picture->Filename() : FileName();
    if (!CreateString(kNameFieldStyle, 0, kNameFieldLimit, text.c_str(), 0))
        return false;
    return true;
}

// A null text counts as an empty name. During insertion the name is stored, which also makes the
// next preview use the new image's proportions.
void KtCtl_PictureFilename::ApplyString(const char* text)
{
    const std::string name = text ? text : "";
    if (KtDbPicture* picture = BarPicture(*this)) {
        ChangePicture(*this, *picture, [&name](KtDbPicture& p) { p.SetFilename(name); });
        return;
    }
    KtSetPictureFileName(name);
}

void KtCtl_PictureFilename::UpdateOnChange()
{
    // Does nothing during insertion, so the text the user has entered stays in the field.
    if (KtDbPicture* picture = BarPicture(*this))
        SetString(picture->Filename());
}

KtCtl_PictureEmbedCheck::KtCtl_PictureEmbedCheck() : KtCtlCheckBox(kCtl_PictureEmbedCheck) {}

// Starts unchecked; the insert command reads its state when it adds the picture.
bool KtCtl_PictureEmbedCheck::Init() { return CreateCheckBox(kBoxStyle, 0, kIconEmbedOff); }

KtCtl_PictureFlipH::KtCtl_PictureFlipH() : KtCtl_PictureFlip(kCtl_PictureFlipH, true) {}
KtCtl_PictureFlipV::KtCtl_PictureFlipV() : KtCtl_PictureFlip(kCtl_PictureFlipV, false) {}

bool KtCtl_PictureFlip::Init()
{
    KtDbPicture* picture = BarPicture(*this);
    // During insertion there is no bar picture, so both flips start off.
    const int state = picture ? (m_horizontal ? picture->IsFlippedH() : picture->IsFlippedV()) : 0;
    return CreateCheckBox(kBoxStyle, state, m_horizontal ? kIconFlipHOff : kIconFlipVOff);
}

void KtCtl_PictureFlip::ApplyState(int state)
{
    KtDbPicture* picture = BarPicture(*this);
    // With no bar picture there is nothing to change yet; the box keeps its state, and AddEntity
    // reads it.
    if (!picture)
        return;
    const bool horizontal = m_horizontal;
    ChangePicture(*this, *picture, [horizontal, state](KtDbPicture& p) {
        if (horizontal)
            p.SetFlipH(state);
        else
            p.SetFlipV(state);
    });
}

void KtCtl_PictureFlip::UpdateOnChange()
{
    if (KtDbPicture* picture = BarPicture(*this))
        SetCheckState(m_horizontal ? picture->IsFlippedH() : picture->IsFlippedV());
}

KtCtl_PictureEmbedCmd::KtCtl_PictureEmbedCmd() : KtCtlCommand(kCtl_PictureEmbedCmd) {}

bool KtCtl_PictureEmbedCmd::Init()
{
    if (!CreateCommand(kEmbedButtonStyle, kCmdEmbedPicture, kCmdEmbedPicture))
        return false;
    // The enabled state depends on the picture, so it is set as soon as the button exists.
    UpdateOnChange();
    return true;
}

void KtCtl_PictureEmbedCmd::Apply()
{
    // Works on the bar's picture inside the bar's transaction, while action 994 takes the selected
    // picture and opens its own undo step.
    if (KtDbPicture* picture = BarPicture(*this))
        ChangePicture(*this, *picture, [](KtDbPicture& p) { p.EmbedImage(); });
}

void KtCtl_PictureEmbedCmd::UpdateOnChange()
{
    KtDbPicture* picture = BarPicture(*this);
    // Greyed out during insertion as well, since BarPicture is then null.
    Enable(picture && !picture->IsImageEmbedded());
}
