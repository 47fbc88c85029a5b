/*
 * Keeps the page's components as a list ordered from the back of the page to the front, and draws,
 * hit-tests, saves and reopens that list. Drawing walks the list forwards and hit-testing walks it
 * backwards, so a position in the list is also a position in depth. Saving and full reading go
 * through the first attached view and throw when there is none. Opening runs the reading Serialize
 * twice over the same bytes: first on a temporary document in the static preview mode, which stops
 * after the thumbnail, then on this document. Components read are owned by unique pointers until
 * TakeComponents hands them to the list, and DeleteContents ends their life.
 */
#include "photo/document/CLumoraEngineDoc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

#include "photo/document/CUndoManager.h"
#include "photo/effects/BitmapFitting.h"
#include "photo/effects/ImageSaving.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfServiceSlots.h"
#include "platform/PfMessage.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/pictavo/PictavoStringIds.h"

// Shared by all documents: while it is set, the reading Serialize returns after the thumbnail and
// leaves the component list alone.
bool CLumoraEngineDoc::s_bPreviewMode = false;
// Carries the decoded thumbnail out of the reading Serialize to its caller, which must copy or
// test it and then reset it.
std::unique_ptr<PfBitmap> CLumoraEngineDoc::s_pPreviewPicture;
// The constructor sets this back to -1, and so do the temporary documents made for a preview; a
// failed save does the same.
int CLumoraEngineDoc::s_nLastGreenhouseId = -1;
CLumoraDrawHooks CLumoraEngineDoc::s_drawHooks;

namespace {

const PfServiceSlotEntry kDrawingSlot("image component drawing", [] {
    return CLumoraEngineDoc::GetDrawHooks().draw ? std::string("call") : std::string();
});

// Project files are read whole; anything larger is no project.
constexpr std::uint64_t kMaxProjectBytes = std::uint64_t(1) << 31;

// One translation row. Rows are tried in order and the first match wins; a storedName row compares
// letter for letter, so "Pavè" matches its row while "PAVÈ" does not.
struct NameRule {
    bool subcategory;  // else the category
    bool storedName;   // compared with the stored name as it is, else upper-cased
    const char* text;
    const char* becomes;
};

// The catalogue's Italian, German and Spanish category names.
constexpr std::array<NameRule, 15> kNameRules{{
    {false, false, "ERBA E TERRA", "GROUNDCOVER"},
    {false, true, "Pavè", "PAVER"},
    {false, false, "BODENDECKER", "GROUNDCOVER"},
    {false, false, "PFLASTER", "PAVER"},
    {false, false, "MATORRAL", "GROUNDCOVER"},
    {false, false, "ADOQUINES", "PAVER"},
    {true, false, "ERBA", "GRASS"},
    {true, false, "PACCIAMATURA", "MULCH"},
    {true, false, "GRAS", "GRASS"},
    {true, false, "BORDURE", "EDGING"},
    {true, true, "Bordüre", "EDGING"},
    {true, false, "CÉSPED", "GRASS"},
    {true, true, "Césped", "GRASS"},
    {true, false, "MANTILLO", "MULCH"},
    {true, false, "PERFILADO", "EDGING"},
}};

// Maps one stored name to the upper-case English name the rest of the code compares with. "Gras"
// as a subcategory becomes "GRAS" and then "GRASS"; as a category no row fits, and "GRAS" comes
// back. A name without a rule is returned upper-cased, never rejected.
std::string NormalizeOne(const std::string& stored, bool subcategory)
{
    std::string upper = PfTextCodec::MakeUpper(stored);
    for (const NameRule& rule : kNameRules) {
        if (rule.subcategory != subcategory)
            continue;
        if (rule.storedName ? stored == rule.text : upper == rule.text)
            return rule.becomes;
    }
    return upper;
}

bool IsGrassPattern(const CLumoraComponent& c)
{
    const CLumoraCategoryNames names = NormalizeCategoryNames(c.m_objectData.Category, c.m_objectData.Subcategory);
    return names.category == "GROUNDCOVER" && names.subcategory == "GRASS";
}

// Returns an empty vector on every failure: no page, no fitted image, no PNG encoder or a failed
// encode. The writing Serialize turns that into its one-byte placeholder, so a missing thumbnail
// doesn't stop a save. The buffer is cleared after a failure so that half-written bytes can't
// reach the file.
std::vector<std::uint8_t> EncodeThumbnail(const PfBitmap* page)
{
    std::vector<std::uint8_t> png;
    if (!page)
        return png;
    std::unique_ptr<PfBitmap> fitted =
        CreateFittedImage(page, CLumoraEngineDoc::kThumbnailWidth, CLumoraEngineDoc::kThumbnailHeight,
                          PfColor(255, 255, 255, 255), true);
    PfClsid clsid;
    if (!fitted || GetImageEncoderClsid("image/png", &clsid) < 0 || !PfEncodePng(fitted->ToImage(), png))
        png.clear();
    return png;
}

// Splits at '/' alone: "a/b.vdb" gives "b.vdb", a path without a slash comes back whole, and one
// ending in a slash gives an empty name.
std::string FileNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the path is an automatic backup (".vdb").
bool IsBackupPath(const std::string& path)
{
    const std::string name = FileNameOf(path);
    const std::size_t dot = name.find_last_of('.');
    // Looks at the last extension only, in any case, and accepts it when it contains "vdb":
    // "x.VDB" and "x.vdb2" count as backups, "x.vdb.txt" does not.
    return dot != std::string::npos && PfTextCodec::MakeLower(name.substr(dot)).find("vdb") != std::string::npos;
}

} // namespace

CLumoraCategoryNames NormalizeCategoryNames(const std::string& category, const std::string& subcategory)
{
    return CLumoraCategoryNames{NormalizeOne(category, false), NormalizeOne(subcategory, true)};
}

CLumoraEngineDoc::CLumoraEngineDoc()
{
    s_nLastGreenhouseId = -1;
    UpdatePageSize();
}

CLumoraEngineDoc::~CLumoraEngineDoc()
{
    // An exception leaving a destructor would end the program, so failures of the undo manager are
    // swallowed and the contents are deleted regardless. The history goes first, while the
    // components are still alive.
    try {
        if (CUndoManager* manager = LumoraGetUndoManager()) {
            if (manager->CanUndo(this, 1) || manager->CanRedo(this, 1))
                manager->ClearHistory(this);
            manager->Unregister(this);
        }
    } catch (...) {
    }
    DeleteContents();
}

void CLumoraEngineDoc::RegisterUndo()
{
    CUndoManager* manager = LumoraGetUndoManager();
    if (!manager)
        return;
    manager->Register(this, kUndoLimit, UndoNotifyDocument);
    // The page's components are about to be replaced: steps over the old
    // ones must not stay, and the new contents are the clean state.
    manager->ClearHistory(this);
    manager->MarkClean(this);
}

// Empties the page and deletes its components; the order of the steps matters. It also drops
// components kept from a failed read, so it has to run before a new read and not between a failed
// one and its recovery.
void CLumoraEngineDoc::DeleteContents()
{
    // Groups let go of their members first, so that no group looks at a
    // member deleted before it.
    for (CLumoraComponent* c : m_components)
        if (c)
            c->DetachMembers();
    ComponentList list;
    // The member list is emptied before the first DeleteSelf, so code that walks the document's
    // components during the deletion finds none instead of half-deleted ones.
    list.swap(m_components);
    // A view still holding a deleted component in its selection would
    // paint it once it is deactivated or its selection cleared (closing the
    // project deletes the contents before its views): the selections are
    // emptied while their components still live.
    for (CLumoraViewBase* view : m_views)
        if (view)
            view->Select(nullptr, false);
    for (CLumoraComponent* c : list)
        if (c)
            c->DeleteSelf();
    m_recovered.clear();
    m_nMissingPictures = 0;
}

void CLumoraEngineDoc::AddView(CLumoraViewBase* view)
{
    // A view added twice would get each update twice, so a repeat is ignored, as is null.
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void CLumoraEngineDoc::RemoveView(CLumoraViewBase* view) { std::erase(m_views, view); }

// The view added first acts for the document: it renders the thumbnail, reads and writes its own
// part of the project and answers for cached pictures. Null when no view is attached, which
// callers have to check.
CLumoraViewBase* CLumoraEngineDoc::GetView() const { return m_views.empty() ? nullptr : m_views.front(); }

// Ties a component just put in the list to this document and its current page; a group then
// attaches its members too. The ways of adding a single component end here, while a read project
// goes through TakeComponents, which leaves the page number alone.
void CLumoraEngineDoc::Bind(CLumoraComponent* component)
{
    component->m_pDocument = this;
    component->m_nPage = m_nCurrentPage;
    if (dynamic_cast<CLumoraGroup*>(component))
        component->AttachMembers();
}

void CLumoraEngineDoc::AddComponent(CLumoraComponent* component)
{
    if (!component)
        return;
    const CLumoraCategoryNames names =
        NormalizeCategoryNames(component->m_objectData.Category, component->m_objectData.Subcategory);
    // Grass and mulch of brush type 2 go low in the list so that they don't cover what already
    // stands on the page. Names are normalized first, so a component stored as "Bodendecker" and
    // "Gras" falls under the same rule.
    if (m_options.orderGroundcover && names.category == "GROUNDCOVER" &&
        (names.subcategory == "GRASS" || names.subcategory == "MULCH") && component->GetBrushType() == 2) {
        // The search runs from the front of the page backwards, so the new component lands just
        // above the topmost grass. In a list of grass, tree, grass, shrub the match is the second
        // grass, and the insertion falls between it and the shrub.
        auto at = m_components.begin(); // no grass pattern: the back of the page
        for (auto it = m_components.rbegin(); it != m_components.rend(); ++it)
            if (*it && IsGrassPattern(**it)) {
                // The base of a reverse iterator points one element past the one it refers to,
                // which is exactly the place insert needs.
                at = it.base(); // directly after it
                break;
            }
        m_components.insert(at, component);
        if (CLumoraViewBase* view = GetView())
            view->ClearPendingPlacement();
    } else {
        m_components.push_back(component);
    }
    Bind(component);
}

// Without a reference component this is AddComponent, with its groundcover rule. A reference that
// is not in the list sends the new component to the very back of the page.
void CLumoraEngineDoc::InsertComponentBefore(CLumoraComponent* component, CLumoraComponent* before)
{
    if (!component)
        return;
    if (!before) {
        AddComponent(component);
        return;
    }
    auto it = std::find(m_components.begin(), m_components.end(), before);
    m_components.insert(it == m_components.end() ? m_components.begin() : it, component);
    Bind(component);
}

// Puts the component at the front of the page whatever its category, without the groundcover rule
// of AddComponent.
void CLumoraEngineDoc::AppendComponent(CLumoraComponent* component)
{
    if (!component)
        return;
    m_components.push_back(component);
    Bind(component);
}

// Takes the component off the page and out of the views' selections but does not delete it;
// whoever calls this has to keep or delete it. A group first lets go of its members, which stay in
// the list. Null counts as already removed.
bool CLumoraEngineDoc::RemoveComponent(CLumoraComponent* component)
{
    if (!component)
        return true;
    if (dynamic_cast<CLumoraGroup*>(component))
        component->DetachMembers();
    std::erase(m_components, component);
    for (CLumoraViewBase* view : m_views)
        view->RemoveFromSelection(component);
    return true;
}

CLumoraComponent* CLumoraEngineDoc::ComponentAt(tagPOINT point, CLumoraViewBase* view, int flag) const
{
    // The point becomes a rectangle one pixel wide and high, as right and bottom are exclusive:
    // (10, 20) gives 10, 20, 11, 21. At the largest coordinate adding 1 would overflow a signed
    // integer, so the edge stays where it is.
    const tagRECT pixel{point.x, point.y, point.x == INT32_MAX ? point.x : point.x + 1,
                        point.y == INT32_MAX ? point.y : point.y + 1};
    // Going from the back of the list finds the topmost component first. Members of a group are
    // passed over, so a hit comes from the group itself.
    for (auto it = m_components.rbegin(); it != m_components.rend(); ++it)
        if (*it && !(*it)->m_pGroup && (*it)->Intersects(pixel, view, flag))
            return *it;
    return nullptr;
}

// The component directly above the given one, or null when it is the topmost or not in the list.
CLumoraComponent* CLumoraEngineDoc::ComponentAfter(const CLumoraComponent* component) const
{
    auto it = std::find(m_components.begin(), m_components.end(), component);
    if (it == m_components.end() || ++it == m_components.end())
        return nullptr;
    return *it;
}

// Positions count from 1, and 0 means not found: in a list of a, b, c the index of b is 2. Don't
// use the result as a vector index without taking 1 off.
int CLumoraEngineDoc::ComponentIndex(const ComponentList& list, const CLumoraComponent* element)
{
    auto it = std::find(list.begin(), list.end(), element);
    return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

// Takes the background size of the last view in the list, or 640 by 480 without views. One side
// out of the range 1 to 32767 discards both: 800 by 40000 also becomes 640 by 480. The views are
// told only when the size has changed.
void CLumoraEngineDoc::UpdatePageSize()
{
    tagSIZE size{640, 480};
    for (const CLumoraViewBase* view : m_views)
        size = view->GetBackgroundSize();
    if (size.cx <= 0 || size.cy <= 0 || size.cx > 32767 || size.cy > 32767)
        size = tagSIZE{640, 480};
    if (size.cx == m_sizePage.cx && size.cy == m_sizePage.cy)
        return;
    m_sizePage = size;
    for (CLumoraViewBase* view : m_views)
        view->SetPageSize(size);
}

namespace {

// These kinds are left out of the main drawing loops. DrawComponents paints them last, above the
// other components, and not at all with noMarks; DrawLayer skips them.
bool IsLineKind(int kind) { return kind == 10 || kind == 11 || kind == 12 || kind == 18 || kind == 19; }

bool IsEmptyRect(const tagRECT& r) { return r.right <= r.left || r.bottom <= r.top; }

} // namespace

// Paints in passes, each above the one before: the components from back to front, the lighting,
// the line kinds, and last the selection trackers. The painting itself is done by the hooks, and a
// hook that is not set is passed over.
void CLumoraEngineDoc::DrawComponents(PfGraphics& graphics, CLumoraViewBase* view, const tagRECT& area, bool plain,
                                      bool noMarks, bool lights, bool /*ignored*/, bool selectedOnly)
{
    const CLumoraDrawHooks& hooks = s_drawHooks;
    auto draw = [&](CLumoraComponent& c) {
        if (hooks.draw)
            hooks.draw(c, graphics, view);
    };
    auto overlay = [&] {
        if (hooks.drawOverlay)
            hooks.drawOverlay(graphics, view);
    };
    auto selected = [&](const CLumoraComponent& c) { return view && view->IsSelected(&c) != 0; };
    const tagRECT tracking = view ? view->GetTrackingRect() : tagRECT{};
    const bool tracked = !IsEmptyRect(tracking);

    // The loop below draws the tracking overlay next to the last component, so an empty page needs
    // it drawn here.
    if (m_components.empty() && tracked)
        overlay();
    bool overlayPending = false;
    for (CLumoraComponent* c : m_components) {
        if (!c || IsLineKind(c->m_nKind))
            continue;
        if (!noMarks && tracked && c == m_components.back()) {
            const auto* poly = dynamic_cast<const CLumoraPoly*>(c);
            if (poly && std::memcmp(&poly->m_rectPattern, &tracking, sizeof tracking) == 0)
                overlay(); // beneath the polygon being made
            else
                overlayPending = true;
        }
        // Components clear of the area are drawn at once, limited to the selection if asked. Those
        // touching it are drawn too, except while a view is dragging in draft mode: then the
        // unselected ones are left out to keep the drag quick, unless plain is set.
        if (!c->IntersectsWithMargin(area) || noMarks) {
            if (!selectedOnly || selected(*c))
                draw(*c);
        } else if (plain || !view || !view->IsDragging() || !m_options.draftMode || selected(*c)) {
            draw(*c);
        }
        if (overlayPending) {
            overlay();
            overlayPending = false;
        }
    }
    // Lighting is laid over what has been drawn so far, and components with ObjectID -1 are then
    // drawn again on top of it.
    if (lights) {
        if (view)
            view->DrawLighting(graphics);
        for (CLumoraComponent* c : m_components)
            if (c && c->m_objectData.ObjectID == -1)
                draw(*c);
    }
    if (noMarks)
        return;
    for (CLumoraComponent* c : m_components)
        if (c && IsLineKind(c->m_nKind))
            draw(*c);
    if (view && view->IsActiveView() && hooks.drawTracker)
        for (CLumoraComponent* c : m_components)
            if (c)
                if (const int state = view->IsSelected(c); state == 1 || state == 2)
                    hooks.drawTracker(*c, graphics, view, state);
}

void CLumoraEngineDoc::UpdateAllViews(int hint, const CLumoraComponent* component)
{
    for (CLumoraViewBase* view : m_views)
        view->OnUpdate(hint, component);
}

void CLumoraEngineDoc::UpdateAllViews(int hint, const ComponentList& components)
{
    for (CLumoraViewBase* view : m_views)
        view->OnUpdateComponents(hint, components);
}

namespace {

// Whether a component goes into the scene's backdrop (or else the
// background layer), by its catalogue category.
bool InLayer(const CLumoraComponent& c, bool backdrop)
{
    // For catalogue components, categories 1 to 3 and walls of category 5 belong to neither layer.
    // A polygon of category 4 or 5 goes to the backdrop, anything else of those two to the
    // background layer. Polygons of categories 6 to 8 go into both and non-polygons into neither.
    // Other categories appear in both. A component without a positive ObjectID is always in the
    // backdrop.
    const int category = c.m_objectData.CategoryID;
    const bool catalogue = c.m_objectData.ObjectID > 0;
    const bool poly = dynamic_cast<const CLumoraPoly*>(&c) != nullptr;
    const bool wall = category == 5 && (PfTextCodec::MakeLower(c.m_objectData.Subcategory).find("wall") !=
                                            std::string::npos ||
                                        c.m_nKind == 15 || c.m_nKind == 16);
    if (backdrop) {
        if (!catalogue)
            return true;
        if (category >= 1 && category <= 3)
            return false;
        if (category == 5 && wall)
            return false;
        if (category >= 4 && category <= 8)
            return poly;
        return true;
    }
    if (catalogue && category >= 1 && category <= 3)
        return false;
    if (catalogue && wall)
        return false;
    if (category == 4 || category == 5)
        return !poly;
    if (category >= 6 && category <= 8)
        return poly;
    return true;
}

} // namespace

int CLumoraEngineDoc::DrawLayer(PfGraphics& graphics, CLumoraViewBase* view, const tagRECT& area, bool plain,
                                bool noMarks, bool lights, bool backdrop)
{
    int skipped = 0;
    // True only with a view present, which is why the loop may use view without testing it again.
    const bool drafting = !noMarks && !plain && view && view->IsDragging() && m_options.draftMode;
    for (CLumoraComponent* c : m_components) {
        if (!c || IsLineKind(c->m_nKind) || !InLayer(*c, backdrop))
            continue;
        if (drafting && c->IntersectsWithMargin(area) && view->IsSelected(c) == 0) {
            ++skipped;
            continue;
        }
        if (s_drawHooks.draw)
            s_drawHooks.draw(*c, graphics, view);
    }
    if (lights) {
        if (view)
            view->DrawLighting(graphics);
        for (CLumoraComponent* c : m_components)
            if (c && c->m_objectData.ObjectID == -1 && s_drawHooks.draw)
                s_drawHooks.draw(*c, graphics, view);
    }
    // Counts the whole list less the components held back by draft mode, not the ones painted:
    // with 10 components and 3 held back the result is 7, even if some of the 7 belong to the
    // other layer.
    return static_cast<int>(m_components.size()) - skipped;
}

int CLumoraEngineDoc::DrawSceneBackdrop(PfGraphics& graphics, CLumoraViewBase* view, const tagRECT& area, bool plain,
                                        bool noMarks, bool lights, bool)
{
    return DrawLayer(graphics, view, area, plain, noMarks, lights, true);
}

int CLumoraEngineDoc::DrawBackgroundLayer(PfGraphics& graphics, CLumoraViewBase* view, const tagRECT& area,
                                          bool plain, bool noMarks, bool lights, bool)
{
    return DrawLayer(graphics, view, area, plain, noMarks, lights, false);
}

// The warning sound of a page key pressed at either end of the project.
static constexpr const char* kPageEndSound = "SystemExclamation";

bool CLumoraEngineDoc::NextPage()
{
    // Pages count from 1, so the last page equals the page count. At the end the page stays, the
    // sound is played and no view is updated.
    if (m_nCurrentPage >= m_nPageCount) {
        PfGetUi().PlaySound(kPageEndSound);
        return false;
    }
    ++m_nCurrentPage;
    UpdateAllViews(0);
    return true;
}

bool CLumoraEngineDoc::PrevPage()
{
    if (m_nCurrentPage <= 1) {
        PfGetUi().PlaySound(kPageEndSound);
        return false;
    }
    --m_nCurrentPage;
    UpdateAllViews(0);
    return true;
}

void CLumoraEngineDoc::SetCurrentPage(int page)
{
    if (page > m_nPageCount)
        return;
    m_nCurrentPage = page;
    UpdateAllViews(0);
}

// Writing -------------------------------------------------------------------

void CLumoraEngineDoc::Serialize(CLumoraArchiveWriter& ar)
{
    // The order of the writes is the file format and has to match the reading Serialize step by
    // step: version, thumbnail length and bytes, the view's part, the reserved value, the
    // components, the page count and the current page.
    CLumoraViewBase* view = GetView();
    if (!view)
        throw PfArchiveError(PfArchiveCause::Generic, "project: no view to write the project with");
    m_fVersion = kLumoraVersionCurrent;
    ar.WriteFloat(m_fVersion);

    std::unique_ptr<PfBitmap> page = view->RenderPage(view->GetLightingMode(), tagPOINT{kLumoraUnset, kLumoraUnset},
                                                      tagPOINT{kLumoraUnset, kLumoraUnset}, false, false);
    const std::vector<std::uint8_t> png = EncodeThumbnail(page.get());
    // Frees the full-size page bitmap before the pictures of the components are written, which
    // keeps the peak memory lower.
    page.reset();
    // The reader rejects lengths from kThumbnailLimit up, so a PNG that large is replaced by the
    // placeholder: length 1 and one byte. A PNG's signature alone is longer than that, so length 1
    // can't be mistaken for a picture.
    if (!png.empty() && png.size() < kThumbnailLimit) {
        m_nThumbnailBytes = static_cast<std::int32_t>(png.size());
        ar.WriteLong(m_nThumbnailBytes);
        ar.WriteBytes(png.data(), png.size());
    } else {
        m_nThumbnailBytes = 1;
        ar.WriteLong(1);
        ar.WriteByte(1);
    }

    // "SizeObject" scales only the written copies of the pictures (the
    // writer carries the preference to the component records).
    view->Serialize(ar);
    ar.WriteLong(m_nReserved);
    // Null entries are not written, so they must not be counted either: five entries with one null
    // give a count of 4, and the reader then expects four objects.
    std::size_t count = 0;
    for (const CLumoraComponent* c : m_components)
        count += c ? 1 : 0;
    ar.WriteCount(count);
    for (const CLumoraComponent* c : m_components)
        if (c)
            ar.WriteObject(c);
    // The page count is kept as it is; only the open goes back to page 1.
    ar.WriteLong(m_nPageCount);
    ar.WriteLong(m_nCurrentPage);
}

// Reading -------------------------------------------------------------------

void CLumoraEngineDoc::ReadComponentList(CLumoraArchiveReader& ar,
                                         std::vector<std::unique_ptr<CLumoraComponent>>& into)
{
    // The reader has to know the component classes before the first object. Each component goes
    // into the caller's vector as soon as it is read, so if a later one throws, the earlier ones
    // are still there to be recovered.
    LumoraAddComponentClasses(ar);
    const std::size_t count = ar.ReadCount(2); // a reference takes two bytes at least
    for (std::size_t i = 0; i < count; ++i)
        if (std::unique_ptr<CLumoraComponent> c = ar.ReadObject<CLumoraComponent>())
            into.push_back(std::move(c));
}

void CLumoraEngineDoc::Serialize(CLumoraArchiveReader& ar)
{
    CLumoraViewBase* view = GetView();
    const float version = ar.ReadFiniteFloat();
    const std::int32_t thumbnailBytes = ar.ReadLong();
    // The cast lets one comparison catch both ends: a length of -1 becomes 4294967295 and fails
    // like one that is too large.
    if (static_cast<std::uint32_t>(thumbnailBytes) >= kThumbnailLimit)
        throw PfArchiveError(PfArchiveCause::BadValue, "project: thumbnail length out of range");
    // Peeking does not move the reader, so the thumbnail can be decoded in place; the Skip below
    // then moves past it whether or not it was decoded.
    const std::span<const std::uint8_t> block = ar.PeekRemaining();
    if (static_cast<std::size_t>(thumbnailBytes) > block.size())
        throw PfArchiveError(PfArchiveCause::EndOfFile, "project: thumbnail beyond the data");
    s_pPreviewPicture.reset();
    // The thumbnail is shown only by a preview; an open passes over it.
    if (s_bPreviewMode && thumbnailBytes > 1) {
        PfImage image;
        if (PfDecodePng(block.data(), static_cast<std::size_t>(thumbnailBytes), image) == PfCodecStatus::Ok &&
            !image.IsEmpty())
            s_pPreviewPicture = PfBitmap::FromImage(image, PfPixelFormat::Argb32);
    }
    ar.Skip(static_cast<std::size_t>(thumbnailBytes));
    m_fVersion = version;
    m_nThumbnailBytes = thumbnailBytes;
    // The reader was created with the current version; from here on the rest is read by the rules
    // of the version the file states.
    ar.SetVersion(version);
    if (s_bPreviewMode)
        return;

    s_pPreviewPicture.reset();
    // Tested only after the preview has returned, because the temporary preview documents have no
    // view.
    if (!view)
        throw PfArchiveError(PfArchiveCause::Generic, "project: no view to read the project into");
    m_recovered.clear();
    m_bRecoveredReserved = false;
    view->Serialize(ar);
    const std::int32_t reserved = ar.ReadLong();
    // Kept apart from m_nReserved until the components are read. If the reading fails later, the
    // flag tells OnOpenDocument that this value was reached and may be used for the recovery.
    m_nRecoveredReserved = reserved;
    m_bRecoveredReserved = true;
    std::vector<std::unique_ptr<CLumoraComponent>> read;
    std::int32_t pageCount = 1;
    try {
        ReadComponentList(ar, read);
        pageCount = ar.ReadLong();
        ar.ReadLong(); // the page that was current; a project opens on its first page
    } catch (...) {
        m_recovered = std::move(read); // the components read whole
        throw;
    }
    m_nReserved = reserved;
    m_bRecoveredReserved = false;
    TakeComponents(read);
    m_nPageCount = std::max(pageCount, 1);
    m_nCurrentPage = 1;
}

// Moves the components into the document's list, which must be empty beforehand, because groups
// refer to positions counted from its start. The links are resolved after the last one is in, so a
// group can refer to a member that comes later.
void CLumoraEngineDoc::TakeComponents(std::vector<std::unique_ptr<CLumoraComponent>>& read)
{
    for (std::unique_ptr<CLumoraComponent>& c : read) {
        c->m_pDocument = this;
        m_components.push_back(c.release());
    }
    read.clear();
    // Groups hold their members as positions in the list just read.
    CLumoraGroup::ResolveAll(m_components);
}

void CLumoraEngineDoc::CleanAfterOpen()
{
    // Entries may be removed only now that the groups are resolved; earlier it would shift the
    // positions they refer to.
    std::erase(m_components, nullptr);
    CLumoraViewBase* view = GetView();
    if (view && view->IsBackgroundTooLargeToShow()) {
        PfMessageRequest request;
        request.text = LoadResourceString(kIdsBackgroundTooLargeToShow);
        request.caption = LoadResourceString(kIdsVerdigoImageEditor);
        request.kind = PfMessageKind::Warning;
        PfMessageBox(request);
    }
    m_nMissingPictures = 0;
    // An image counts as missing only when it has no picture of its own and the view has none
    // cached for its ObjectID and picture index. It stays in the list; the count serves the
    // message.
    for (const CLumoraComponent* c : m_components) {
        if (!dynamic_cast<const CLumoraImage*>(c) || c->GetPicture())
            continue;
        if (view && view->CachedPicture(c->m_objectData.ObjectID, c->m_nPictureIndex))
            continue;
        ++m_nMissingPictures;
    }
    if (m_nMissingPictures > 0) {
        PfMessageRequest request;
        request.text = std::to_string(m_nMissingPictures) +
                       (m_nMissingPictures == 1 ? " picture of this project is" : " pictures of this project are") +
                       " missing; the components stay on the page without them.";
        request.caption = LoadResourceString(kIdsVerdigoImageEditor);
        request.kind = PfMessageKind::Warning;
        PfMessageBox(request);
    }
}

// The document's life -----------------------------------------------------

bool CLumoraEngineDoc::OnNewDocument()
{
    RegisterUndo();
    DeleteContents();
    m_nPageCount = 1;
    m_nCurrentPage = 1;
    m_fVersion = kLumoraVersionCurrent;
    m_bModified = false;
    return true;
}

std::unique_ptr<PfBitmap> CLumoraEngineDoc::ReadThumbnail(const std::string& path)
{
    SetPreviewMode(true);
    try {
        std::vector<std::uint8_t> bytes = PfArchiveReader::ReadFile(path, kMaxProjectBytes);
        if (bytes.empty())
            return nullptr;
        // A temporary document without views is enough, since a preview read stops before it needs
        // one.
        CLumoraEngineDoc preview;
        CLumoraArchiveReader ar(bytes, kLumoraVersionCurrent, &preview);
        preview.Serialize(ar);
    } catch (const PfArchiveError&) {
        s_pPreviewPicture.reset();
        return nullptr;
    }
    // The caller gets its own copy, and the static picture is freed. Null means the file held no
    // thumbnail that could be decoded.
    std::unique_ptr<PfBitmap> copy = s_pPreviewPicture ? s_pPreviewPicture->Clone() : nullptr;
    s_pPreviewPicture.reset();
    return copy;
}

bool CLumoraEngineDoc::OnOpenDocument(const std::string& path)
{
    // The file is read once; the head check and the full read below each run their own reader over
    // these bytes.
    std::vector<std::uint8_t> bytes;
    bool headRead = false;
    // The head: version and thumbnail. A thumbnail that could not be encoded
    // when the file was written (length 1) still lets the project open.
    try {
        bytes = PfArchiveReader::ReadFile(path, kMaxProjectBytes);
        CLumoraEngineDoc preview;
        CLumoraArchiveReader ar(bytes, kLumoraVersionCurrent, &preview);
        // The mode is static, so the earlier value is put back on both ways out; left set, it
        // would make the full read stop after the thumbnail.
        const bool wasPreview = s_bPreviewMode;
        s_bPreviewMode = true;
        try {
            preview.Serialize(ar);
        } catch (...) {
            s_bPreviewMode = wasPreview;
            throw;
        }
        s_bPreviewMode = wasPreview;
        // The head is accepted with a decoded thumbnail or with the placeholder length 1. A length
        // of 0, or a longer block that doesn't decode, is refused.
        headRead = s_pPreviewPicture || preview.m_nThumbnailBytes == 1;
    } catch (const PfArchiveError&) {
        headRead = false;
    }
    s_pPreviewPicture.reset();
    // Refused before anything is deleted, so the components of the project now open stay on the
    // page.
    if (!headRead) {
        PfMessageRequest request;
        request.text = LoadResourceString(kIdsUnrecognizedFileFormat);
        request.kind = PfMessageKind::Warning;
        PfMessageBox(request);
        return false;
    }
    SetPreviewMode(false);

    RegisterUndo();
    DeleteContents(); // group positions count in the list read
    CLumoraArchiveReader ar(bytes, kLumoraVersionCurrent, this, GetView());
    const std::int32_t pageCount = m_nPageCount;
    try {
        Serialize(ar);
    } catch (const std::exception&) {
        // A damaged file, or one whose pictures need more memory than there
        // is: the open fails either way, with what was read whole offered.
        PfMessageRequest request;
        request.caption = LoadResourceString(kIdsVerdigoImageEditor);
        request.text = LoadResourceString(kIdsProjectNotInCorrectFormat);
        request.kind = PfMessageKind::Question;
        request.buttons = PfMessageButtons::YesNo;
        const bool recover = PfMessageBox(request) == PfMessageAnswer::Yes;
        // Taken over before the answer is looked at: on No, the components are deleted with this
        // local vector as the function returns.
        std::vector<std::unique_ptr<CLumoraComponent>> recovered = std::move(m_recovered);
        m_recovered.clear();
        if (!recover)
            return false;
        if (m_bRecoveredReserved)
            m_nReserved = m_nRecoveredReserved;
        m_bRecoveredReserved = false;
        TakeComponents(recovered);
        m_nPageCount = std::max(pageCount, 1);
        m_nCurrentPage = 1;
    }
    CleanAfterOpen();
    m_bModified = false;
    // A project opened from a backup keeps the document's earlier path, so the backup does not
    // become the project's own file.
    if (!IsBackupPath(path))
        m_strPathName = path;
    return true;
}

std::vector<std::uint8_t> CLumoraEngineDoc::WriteProject()
{
    CLumoraArchiveWriter ar(m_options.sizeObject);
    Serialize(ar);
    return ar.TakeBuffer();
}

bool CLumoraEngineDoc::OnSaveDocument(const std::string& path)
{
    SetPreviewMode(false);
    bool saved = false;
    try {
        // The whole project is built in memory before the file is touched, so an error while
        // encoding can't leave a half-written one.
        const std::vector<std::uint8_t> bytes = WriteProject();
        PfSaveFileAtomically(path, bytes);
        saved = true;
    } catch (const std::exception&) {
        // The archive's own errors and running out of memory while the
        // pictures are encoded alike: nothing was written.
        saved = false;
    }
    if (!saved) {
        // The old file is as it was and the document keeps its changes.
        s_nLastGreenhouseId = -1;
        PfMessageRequest request;
        request.caption = LoadResourceString(kIdsVerdigoImageEditor);
        std::string text = LoadResourceString(kIdsFailedToSave);
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, path);
        request.text = text;
        request.kind = PfMessageKind::Error;
        PfMessageBox(request);
        return false;
    }
    // A backup is no save of the project: the changes are still to be saved.
    if (!IsBackupPath(path)) {
        m_bModified = false;
        m_strPathName = path;
        // The file now holds the edits up to here: undoing past them is a
        // change again.
        if (CUndoManager* manager = LumoraGetUndoManager())
            manager->MarkClean(this);
    }
    // The timer title takes the name of the file just written, also when that was a backup.
    if (CLumoraViewBase* view = GetView(); view && view->IsProjectTimerShown())
        view->SetProjectTimerTitle(FileNameOf(path));
    return true;
}

// The file name without its last extension: "garden.old.vdb" gives "garden.old". A dot in first
// place is no extension, so ".vdb" stays whole.
std::string CLumoraEngineDoc::GetTitle() const
{
    if (m_strPathName.empty())
        return "Untitled";
    std::string name = FileNameOf(m_strPathName);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.erase(dot);
    return name;
}
