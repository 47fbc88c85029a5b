/*
 * Carries out the editor's operations on single entities: drawing, selection, menus, walks,
 * stretching, transforming and measuring. Work goes either to the entity's own virtual methods or
 * to Host(), which supplies the user's selection, the sets and the picked parts. A walk starts
 * with GetReset, which fills a KtGet with its flags and perhaps a box result, and GetNext then
 * steps it until it answers null. Transforms run as BeforeTransform, the change itself, then
 * ShowTransformed, which can collect results in the list opened by ListOpen. Measuring first
 * settles which entity was picked inside an insert or group, measures it in its own frame, and
 * only then applies the placement.
 */
#include "core/entities/KtDbEntities.h"

#include <cstdio>

#include "base/hv/HvArray.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbMarker.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtStretch.h"
#include "core/entities/KtWalkDrawing.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtGet.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Both ends belong to the range. 18 is KtDbEllipse::kType, so an ellipse is still decided in
// IsMenuEnabled, while a type of 0 or 19 leaves the command enabled.
constexpr std::int32_t kTypeFirstDecided = 1;
constexpr std::int32_t kTypeLastDecided = 18;
constexpr std::int32_t kTypePolyline = 4;
constexpr std::int32_t kTypePolyRegular = 5;
constexpr std::int32_t kTypePolyIrregular = 6;
constexpr std::int32_t kTypeMarker = 8;
constexpr std::int32_t kTypeText = 9;
constexpr std::int32_t kTypeInsert = 14;
constexpr std::int32_t kTypeContainer = 15;
constexpr std::int32_t kTypePicture = 16;
constexpr std::int32_t kTypeDetail = 17;
// The one command a text entity allows, and the one of the other kinds.
constexpr std::int32_t kCommandTextOnly = 155;
constexpr std::int32_t kCommandOthersOnly = 157;
// A boxed walk fetches the entity this many places ahead, so many cache
// lines of it.
constexpr std::size_t kInBoxPrefetchAhead = 8;
// With the 64-byte stride in NextInBox this covers 320 bytes from the start of the entity.
constexpr int kInBoxPrefetchLines = 5;

} // namespace

KtDbEntities::KtDbEntities(KtDbDrawing* drawing) : m_drawing(drawing)
{
    // Without a drawing no KtAutoSelect is made here, so the edit bar functions test m_autoSelect
    // before using it.
    if (drawing) {
        m_ownAutoSelect = std::make_unique<KtAutoSelect>(this);
        m_autoSelect = m_ownAutoSelect.get();
    }
}

KtDbEntities::~KtDbEntities() = default;

// Answers a usable host even when none was set, which is why callers use the result without a
// test.
KtDbEntitiesHost& KtDbEntities::Host() const
{
    return m_host ? *m_host : KtDefaultEntitiesHost();
}

// ---- Forwarding operations ------------------------------------------------------

void KtDbEntities::AppendContextMenu_Edit(KtDbEntity* entity, int how, KtCmd* cmd)
{
    if (entity)
        entity->AppendContextMenu_Edit(how, cmd);
}

void KtDbEntities::AppendContextMenu_Property(KtDbEntity* entity, int how, KtCmd* cmd)
{
    if (entity)
        entity->AppendContextMenu_Property(how, cmd);
}

std::int32_t KtDbEntities::GetDuplicateLayer(KtDbEntity* /*entity*/)
{
    // The answer is the same for every entity, null included.
    return kKeepLayer;
}

void KtDbEntities::EditBarCreate(KtDbEntity* entity, int /*unused*/)
{
    if (entity)
        entity->EditBarCreate(kEditBarControls);
}

int KtDbEntities::GetAbout(KtDbEntity* entity, KtGePoint3d* point)
{
    return entity && point ? entity->GetAbout(*point) : 0;
}

void KtDbEntities::SetHighlight(KtDbEntity* entity, int flag)
{
    if (entity)
        entity->SetHighlight(flag);
}

void KtDbEntities::SetMode(KtDbEntity* entity, unsigned bits, int set)
{
    if (!entity)
        return;
    // The other mode bits are kept, so this is a read, change and write back. With mode 5 and bits
    // 4, set = 0 gives 1, and a nonzero set gives 5 again.
    std::uint32_t mode = entity->Mode();
    entity->SetMode(set ? (mode | bits) : (mode & ~bits));
}

void KtDbEntities::Unhighlight(KtDbEntity* entity, int flag)
{
    if (entity)
        entity->Unhighlight(flag);
}

void KtDbEntities::Erase(KtDbEntity* entity)
{
    if (entity)
        entity->Erase();
}

void KtDbEntities::Render(KtDbEntity* entity)
{
    if (entity)
        entity->RenderAllPanes(0);
}

void KtDbEntities::Highlight(KtDbEntity* entity, int flag, std::int32_t vertex)
{
    if (!entity)
        return;
    // The host gets the first try at a single vertex. If it answers no, the whole entity is
    // highlighted instead.
    if (vertex != kNoVertex && Host().HighlightVertex(entity, vertex))
        return;
    entity->Highlight(flag);
}

void KtDbEntities::Paint(KtDbEntity* entity, KtDbEntity* /*other*/, int kind)
{
    // Other kinds do nothing. A null entity needs no test here because Render, Erase and Highlight
    // each make it.
    switch (kind) {
    case 1:
    case 5:
        Render(entity);
        break;
    case 2:
    case 6:
    case 16:
    case 20:
        Erase(entity);
        break;
    case 8:
    case 12:
        Highlight(entity, 0, kNoVertex);
        break;
    default:
        break;
    }
}

// ---- Automatic selection and the edit bar ----------------------------------------------

int KtDbEntities::AutoSelect(KtDbEntity* entity)
{
    KtDbEntitiesHost& host = Host();
    // With the setting off the entity is only drawn, and the 0 tells the caller that nothing was
    // selected.
    if (!host.AutoSelectSetting()) {
        Render(entity);
        return 0;
    }
    Highlight(entity, 0, kNoVertex);
    // Flag 1 makes EditBarUpdate clear the user's selection and leaves the members of m_autoSelect
    // as they are; only flag 0 makes the entity the sole member.
    EditBarUpdate(entity, 1);
    KtGePoint3d about;
    if (entity && entity->GetAbout(about))
        host.SetAboutPoint(about);
    host.RestoreFocus();
    return 1;
}

void KtDbEntities::EditBarClear()
{
    if (m_autoSelect)
        m_autoSelect->Clear();
    Host().Unrubberband();
    if (KtControlBarFace* bar = KtEditBarFace())
        bar->SetEntity(nullptr);
}

void KtDbEntities::EditBarUpdate(KtDbEntity* entity, int flag)
{
    KtDbEntitiesHost& host = Host();
    if (m_autoSelect) {
        const std::vector<KtDbEntity*>& members = m_autoSelect->Members();
        // Runs before SetOnly, while the former member can still be found. When the sole member is
        // the entity itself it keeps its highlight, and with several members none is touched here.
        if (members.size() == 1 && members.front() != entity)
            Unhighlight(members.front(), 1);
        if (!flag)
            m_autoSelect->SetOnly(entity);
    }
    if (KtControlBarFace* bar = KtEditBarFace()) {
        bar->SetEntity(entity);
        bar->NotifyOfChange();
    }
    if (flag)
        host.UserClear(true, true);
}

KtDbEntity* KtDbEntities::GetEditBarEntity()
{
    // The edit bar serves one entity, so an empty selection and one of several members both answer
    // null.
    if (!m_autoSelect || m_autoSelect->Members().size() != 1)
        return nullptr;
    return m_autoSelect->Members().front();
}

int KtDbEntities::DoubleClick(KtDbEntity* entity)
{
    // A null entity means the user's selection, which must then hold exactly one: none answers 0
    // silently, several answer 0 with a message.
    if (!entity) {
        std::vector<KtDbEntity*> selected = Host().UserEntities();
        if (selected.empty())
            return 0;
        if (selected.size() > 1) {
            char reason[256] = {};
            CAD_MsgLoadString(nullptr, kIdsOnlyOneEntityIsAllowedInThe, reason, sizeof reason);
            CAD_MsgDispatch(kMsgErrorBox, int(kIdsCantPerformDoubleClickEditBecause), reason);
            return 0;
        }
        entity = selected.front();
    }
    return entity->DoubleClick();
}

int KtDbEntities::IsMenuEnabled(KtDbEntity* entity, std::int32_t command)
{
    // Commands without kEntityDecides are enabled at once, before any selection is fetched.
    if (!(Host().GetCommandFlags(command) & kEntityDecides))
        return 1;
    if (!entity) {
        std::vector<KtDbEntity*> selected = Host().UserEntities();
        entity = selected.empty() ? nullptr : selected.front();
    }
    // With nothing given and nothing selected, entity is null here. A type outside the decided
    // range enables the command.
    std::int32_t type = CAD_EntGetType(entity);
    if (type < kTypeFirstDecided || type > kTypeLastDecided)
        return 1;
    // For example, a text (9) is enabled for 155 but not for 157, an ellipse (18) for 157 but not
    // for 155, and a marker (8) or insert (14) for neither.
    switch (type) {
    case kTypeText:
        return command == kCommandTextOnly;
    case kTypeContainer:
    case kTypePicture:
    case kTypeDetail:
        return 1;
    case kTypeMarker:
    case kTypeInsert:
        return 0;
    default:
        return command == kCommandOthersOnly;
    }
}

int KtDbEntities::GetHyperlink(std::string* out)
{
    std::string found;
    bool any = false;
    for (KtDbEntity* entity : Host().UserEntities()) {
        std::string link = entity->GetHyperlink();
        if (link.empty())
            continue;
        // The links that exist must all be equal; entities without one do not count. "a", "", "a"
        // answers 1 with "a", while "a", "b" answers 0 and leaves *out untouched.
        if (any && link != found)
            return 0;
        found = std::move(link);
        any = true;
    }
    if (!any)
        return 0;
    // A null out is allowed and only asks whether there is one common link.
    if (out)
        *out = found;
    return 1;
}

// ---- The entity list -----------------------------------------------------------------

std::vector<KtEntityHandle>* KtDbEntities::GetListPtr()
{
    return m_listFile.get();
}

void KtDbEntities::ListOpen()
{
    // Opening while a list is already open drops the handles gathered so far.
    m_listFile = std::make_unique<std::vector<KtEntityHandle>>();
}

void KtDbEntities::ListAdd(KtDbEntity* entity)
{
    // Without an open list the entity is silently passed over, so ShowTransformed can call this
    // without knowing whether anyone is collecting.
    if (m_listFile && entity)
        m_listFile->push_back(entity);
}

void KtDbEntities::ListClose(int flag)
{
    if (!m_listFile)
        return;
    // A nonzero flag hands the handles over to the host, zero discards them. The list is closed
    // either way, and GetListPtr answers null again.
    if (flag)
        Host().MakeEntityListCurrent(std::move(*m_listFile));
    m_listFile.reset();
}

// ---- Walkers -----------------------------------------------------------------------------

int KtDbEntities::GetReset(unsigned flags, KtGet& walker, const KtGeExtent* box)
{
    // Changes the filters in the middle of a walk: the position and any box result stay, box is
    // ignored, and the walker's kBackwards bit survives even if flags lacks it. A backwards walker
    // given kKeepPosition with kSkipCurrentLayer ends up with kBackwards and kSkipCurrentLayer.
    if (flags & KtGet::kKeepPosition) {
        walker.m_flags = (walker.m_flags & KtGet::kBackwards) | (flags & ~KtGet::kKeepPosition);
        return 1;
    }
    walker.m_flags = flags;
    CAD_EntResetContext(m_drawing ? m_drawing->Walks() : nullptr, walker);
    KtDbList* main = m_drawing ? m_drawing->GetListMain() : nullptr;
    // Tested after the reset, which decides the list the walker stands on. The index covers the
    // main list only, so a walk over another list ignores the box and returns entities outside it
    // too.
    if (box && main && walker.m_list == main) {
        m_mainIndex.Query(*main, *box, walker.m_inBox);
        walker.m_boxed = true;
        // The index's build stamp, taken after the query. While it equals the list's Changes(),
        // NextInBox uses the found entities without looking them up again.
        walker.m_inBoxChanges = m_mainIndex.BuiltAt();
    }
    return 1;
}

KtDbEntity* KtDbEntities::NextInBox(KtGet& walker)
{
    KtDbList* main = m_drawing ? m_drawing->GetListMain() : nullptr;
    const std::size_t count = walker.m_inBox.size();
    while (walker.m_inBoxNext < count) {
        // The counter runs upwards in both directions, and a backwards walk mirrors it when
        // indexing: with 10 entities, at = 0 reads place 9 and at = 9 reads place 0. It moves on
        // before any test, so an entity passed over is not met again.
        const std::size_t at = walker.m_inBoxNext++;
        const bool backwards = (walker.m_flags & KtGet::kBackwards) != 0;
        // The box's entities lie all over the heap, and each is read for its
        // layer and then tested: the ones a few places ahead are fetched
        // meanwhile. Only their addresses are used, so one that left the list
        // since costs nothing.
        if (at + kInBoxPrefetchAhead < count) {
            // The test above keeps the mirrored index in range too: with 10 entities and at = 1,
            // ahead is 9 and a backwards walk fetches place 0.
            const std::size_t ahead = at + kInBoxPrefetchAhead;
            const auto* bytes = reinterpret_cast<const char*>(walker.m_inBox[backwards ? count - 1 - ahead : ahead]);
            for (int line = 0; line < kInBoxPrefetchLines; ++line)
                __builtin_prefetch(bytes + line * 64);
        }
        KtDbEntity* entity = walker.m_inBox[backwards ? count - 1 - at : at];
        // The list changed during the walk: an entity that left it (and may
        // be gone) is passed over without being touched.
        if (!main)
            return nullptr;
        // The walker's stamp is not renewed, so after one change every later entity of this walk
        // is looked up. Holds gets only the address, and it must come before PassesLayerFilters,
        // which reads the entity. Entities added since the query are not returned.
        if (main->Changes() != walker.m_inBoxChanges) {
            m_mainIndex.Refresh(*main);
            if (!m_mainIndex.Holds(entity))
                continue;
        }
        if (PassesLayerFilters(entity, walker.m_flags))
            return entity;
    }
    return nullptr;
}

// Inline: it runs for every entity a walker returns.
inline bool KtDbEntities::PassesLayerFilters(const KtDbEntity* entity, unsigned flags) const
{
    constexpr unsigned kLayerFilters =
        kSkipCurrentLayer | kSkipOtherLayers | kSkipBackgroundLayers | kSkipMaskedLayers | kSkipLayerState8;
    // An entity whose layer state cannot be had is refused even when no filter is set, and so is
    // every entity when there is no drawing.
    std::uint32_t state = 0;
    if (!m_drawing || !m_drawing->LayerState(entity->Layer(), state))
        return false;
    if (!(flags & kLayerFilters))
        return true;
    if ((flags & kSkipCurrentLayer) && (state & kLayerCurrent))
        return false;
    // An "other" layer is one that is neither current, background nor masked. A layer with only
    // kLayerState8 set therefore counts as other.
    if ((flags & kSkipOtherLayers) && !(state & (kLayerBackground | kLayerMasked | kLayerCurrent)))
        return false;
    if ((flags & kSkipBackgroundLayers) && (state & kLayerBackground))
        return false;
    if ((flags & kSkipMaskedLayers) && (state & kLayerMasked))
        return false;
    if ((flags & kSkipLayerState8) && (state & kLayerState8))
        return false;
    return true;
}

namespace {

// Takes the walker's entity and moves it on in its direction.
KtDbEntity* Step(KtGet& walker)
{
    KtDbEntity* entity = walker.m_position;
    if (!entity || !walker.m_list)
        return nullptr;
    // The walker moves on before the entity is handed out, so the next step does not need the
    // returned entity to be in the list any more.
    walker.m_position = (walker.m_flags & KtGet::kBackwards) ? entity->PrevIn(walker.m_list)
                                                             : entity->NextIn(walker.m_list);
    return entity;
}

} // namespace

KtDbEntity* KtDbEntities::GetNext(KtGet& walker)
{
    // The box result belongs to the top level. At a greater depth the walker steps through its
    // list as usual, and the layer filters are not applied either.
    if (walker.m_boxed && walker.m_depth == 0)
        return NextInBox(walker);
    while (KtDbEntity* entity = Step(walker)) {
        if (walker.m_depth > 0 || PassesLayerFilters(entity, walker.m_flags))
            return entity;
    }
    return nullptr;
}

// Returns the entities whose layer has the given place in the order, for a caller that makes one
// pass per place. With layerOrder {2, 0, 1}, order 0 returns the entities of layer 1. The walker's
// layer filters and box are not consulted.
KtDbEntity* KtDbEntities::GetNextInOrder(int order, const HvIntArray& layerOrder, KtGet& walker)
{
    while (KtDbEntity* entity = Step(walker)) {
        if (walker.m_depth > 0)
            return entity;
        std::int32_t layer = entity->Layer();
        // A layer the array does not cover matches every order, so such an entity comes back in
        // each pass.
        if (layer < 0 || layer >= layerOrder.GetSize() || layerOrder[layer] == order)
            return entity;
    }
    return nullptr;
}

// ---- Stretch and transforms --------------------------------------------------------------

int KtDbEntities::Stretch(KtDbEntity* entity, const KtStretch* stretch)
{
    KtDbEntitiesHost& host = Host();
    if (!entity || !stretch || !host.EntityInRegion2D(entity, *stretch, kStretchRegionCommand))
        return 0;
    const bool inPlace = stretch->mode == KtStretch::kModeInPlace;
    // Erased while it still has its old shape, because Stretch2D may change the entity itself.
    if (inPlace)
        Erase(entity);
    KtSet* set = host.NewSet();
    if (!set || !entity->Stretch2D(*stretch, *set)) {
        // Nothing changed: what was erased is shown again.
        if (set)
            host.FreeSet(set);
        if (inPlace)
            Render(entity);
        return 0;
    }
    // An empty result is no failure here: Stretch2D succeeded by changing the entity itself. The
    // pointers are copied into the vector, so they are still at hand after the set is freed.
    std::vector<KtDbEntity*> results = host.SetEntities(set);
    if (!results.empty()) {
        host.SetAddToDwg(set);
        host.RenderEntities(results);
    }
    host.FreeSet(set);
    // In place with results, the original gives way to them; without results, the changed original
    // is drawn; in the other mode with results, the original stays beside them.
    if (inPlace && !results.empty())
        entity->Delete(0); // the results replace it, a recorded deletion
    else if (results.empty())
        Render(entity); // changed where it stands
    if (m_drawing)
        m_drawing->SetDrawingModifiedFlag(true);
    return 1;
}

void KtDbEntities::BeforeTransform(KtDbEntity* entity, unsigned flags)
{
    const bool copy = (flags & kTransformCopy) != 0;
    const bool render = (flags & kTransformRender) != 0;
    // What is done to the source before the change. kTransformErase counts only without
    // kTransformHighlight, and not for a copy made without kTransformRender, which merely loses
    // its highlight. With kTransformHighlight nothing is erased; only the highlight mark of a
    // source being copied without rendering is cleared.
    if (!(flags & kTransformHighlight)) {
        if (copy && !render)
            Unhighlight(entity, 0);
        else if (flags & kTransformErase)
            Erase(entity);
    } else if (copy && !render) {
        SetHighlight(entity, 0);
    }
}

void KtDbEntities::ShowTransformed(KtDbEntity* result, unsigned flags)
{
    // With kTransformHighlight the result is only marked, not drawn, and with kTransformRender as
    // well not even marked. Without either flag it is shown highlighted, its old mark being
    // cleared first.
    if (flags & kTransformHighlight) {
        if (!(flags & kTransformRender))
            SetHighlight(result, 1);
    } else if (flags & kTransformRender) {
        Render(result);
    } else {
        SetHighlight(result, 0);
        Highlight(result, 0, kNoVertex);
    }
    // Takes effect only between ListOpen and ListClose.
    if (flags & kTransformCollect)
        ListAdd(result);
}

// Answers the transformed entity: the same pointer, or the new one for a copy. Null means that
// nothing was transformed, and the drawing is then not marked as modified.
KtDbEntity* KtDbEntities::Transform(KtDbEntity* entity, const KtGeMatrix3d& matrix, unsigned flags)
{
    if (!entity)
        return nullptr;
    BeforeTransform(entity, flags);
    KtDbEntity* result = nullptr;
    if (flags & kTransformCopy) {
        // The copy joins the drawing once it is transformed: a copy that
        // cannot be transformed leaves no addition in the undo journal and
        // no modified mark behind.
        std::unique_ptr<KtDbEntity> copy = entity->Copy();
        if (copy) {
            // The copy may carry the highlight mark of its source, which must not pass to the new
            // entity.
            copy->SetHighlight(0);
            if (copy->TransformBy(matrix)) {
                // Ownership leaves the unique_ptr only after a successful transform; a copy that
                // fails is destroyed at the end of the block.
                result = copy.release();
                result->AddToDwg(m_drawing, nullptr, 0);
            }
        }
    } else if (entity->TransformBy(matrix)) {
        result = entity;
    }
    if (!result) {
        // BeforeTransform may have erased the entity, so it is drawn again where it was.
        if (!(flags & kTransformHighlight) && !(flags & kTransformCopy))
            Render(entity);
        return nullptr;
    }
    if (m_drawing)
        m_drawing->SetDrawingModifiedFlag(true);
    ShowTransformed(result, flags);
    return result;
}

// Turns the entity into others that carry the transform, adds them to the drawing and returns them
// in a new set, which is not freed here. A conversion that yields no entities gives an empty set,
// not null, and leaves the drawing's modified mark alone.
KtSet* KtDbEntities::ConvertAndTransform(KtDbEntity* entity, const KtGeMatrix3d& matrix, unsigned flags)
{
    if (!entity)
        return nullptr;
    KtDbEntitiesHost& host = Host();
    BeforeTransform(entity, flags);
    KtSet* converted = nullptr;
    if (flags & kTransformCopy) {
        // The copy only feeds the conversion and is gone after it, so it
        // never enters the drawing or its undo journal.
        std::unique_ptr<KtDbEntity> copy = entity->Copy();
        if (!copy)
            return nullptr;
        copy->SetHighlight(0);
        converted = copy->ConvertAndTransform(matrix);
    } else {
        converted = entity->ConvertAndTransform(matrix);
    }
    if (!converted)
        return nullptr;
    KtSet* set = host.NewSet();
    // The entities must be read out before the converted set is freed; they then move to the new
    // set.
    std::vector<KtDbEntity*> results = host.SetEntities(converted);
    host.FreeSet(converted);
    if (!set)
        return nullptr;
    if (!results.empty() && m_drawing)
        m_drawing->SetDrawingModifiedFlag(true);
    for (KtDbEntity* result : results) {
        host.SetAdd(set, result);
        result->AddToDwg(m_drawing, nullptr, 0);
        ShowTransformed(result, flags);
    }
    return set;
}

// ---- Angles and distances ---------------------------------------------------------------

KtDbEntity* KtDbEntities::MeasuredEntity(KtDbEntity* entity, KtGeMatrix3d& placement, bool& nested) const
{
    // For an insert or a group the part the user last picked inside it is measured. placement is
    // to be used only when nested comes back true; without such a pick the insert or group itself
    // is measured.
    nested = false;
    std::int32_t type = entity->Type();
    if (type != kTypeInsert && type != KtDbEntity::kTypeGroup)
        return entity;
    if (KtDbEntity* picked = Host().LastPickedNested(placement)) {
        nested = true;
        return picked;
    }
    return entity;
}

int KtDbEntities::GetAngle(KtDbEntity* entity, KtGeAngle* angle, KtGePoint3d& point)
{
    if (!entity || !angle)
        return 0;
    KtGeMatrix3d placement;
    bool nested = false;
    KtDbEntity* measured = MeasuredEntity(entity, placement, nested);
    KtGeAngle value;
    if (!AngleOf(measured, nested ? &placement : nullptr, point, value))
        return 0;
    // The angle was measured in the nested entity's own frame, so the rotation of its placement is
    // added. One full turn is taken off a sum beyond it: 5.5 + 1.5 = 7.0 becomes about 0.717,
    // while a sum of exactly kTwoPi stays.
    if (nested) {
        double turned = double(value) + double(placement.getRotation());
        if (turned > KtGeAngle::kTwoPi)
            turned -= KtGeAngle::kTwoPi;
        value = KtGeAngle(turned);
    }
    *angle = value;
    return 1;
}

// On failure *distance keeps its value. A nested length is scaled to the drawing: 10 under a
// placement of scale 2.5 gives 25.
int KtDbEntities::GetDistance(KtDbEntity* entity, double* distance, KtGePoint3d& point)
{
    if (!entity || !distance)
        return 0;
    KtGeMatrix3d placement;
    bool nested = false;
    KtDbEntity* measured = MeasuredEntity(entity, placement, nested);
    double value = 0;
    if (!DistanceOf(measured, nested ? &placement : nullptr, point, value))
        return 0;
    *distance = nested ? value * placement.getScale() : value;
    return 1;
}

namespace {

// Where a point of a nested entity lies in the drawing.
AcGePoint3d Placed(AcGePoint3d p, const KtGeMatrix3d* placement)
{
    if (placement)
        p.transformBy(*placement);
    return p;
}

// Where a point of the drawing lies in the frame of a nested entity, for the
// answers the entity gives itself from its own geometry.
KtGePoint3d InEntity(KtGePoint3d p, const KtGeMatrix3d* placement)
{
    // A singular placement has no inverse, so the point then stays in drawing coordinates.
    if (placement && !placement->isSingular())
        p.transformBy(placement->inverse());
    return p;
}

// The direction from start to end in the XY plane, turned to point away from
// the end nearer to point; the ends are compared with point where they lie
// in the drawing.
KtGeAngle LineAngle(const AcGePoint3d& start, const AcGePoint3d& end, const AcGePoint3d& point,
                    const KtGeMatrix3d* placement)
{
    // For a line from (0,0) to (10,0), a point at (1,0) has squared distances 1 and 81 and gives
    // 0; a point at (9,0) gives 81 and 1, so the angle turns to pi. At equal distances the
    // direction from start to end stays. The angle itself is left unplaced, since GetAngle adds
    // the rotation later.
    double angle = KtGeAngle::Angle(end.y - start.y, end.x - start.x);
    const AcGeVector3d toStart = point - Placed(start, placement);
    const AcGeVector3d toEnd = point - Placed(end, placement);
    if (toStart.dotProduct(toStart) > toEnd.dotProduct(toEnd))
        angle = double(KtGeAngle::Normal(angle + KtGeAngle::kPi));
    return KtGeAngle(angle);
}

bool IsPolyline(std::int32_t type)
{
    return type == kTypePolyline || type == kTypePolyRegular || type == kTypePolyIrregular;
}

} // namespace

// Answers in the entity's own frame; placement serves only to compare its ends with point. The
// type is tested besides the cast, so a derived class with a type of its own falls through to its
// own GetAngle.
bool KtDbEntities::AngleOf(KtDbEntity* entity, const KtGeMatrix3d* placement, KtGePoint3d& point, KtGeAngle& angle)
{
    const std::int32_t type = entity->Type();
    if (auto* line = dynamic_cast<KtDbLine*>(entity); line && type == KtDbLine::kType) {
        angle = LineAngle(line->startPoint(), line->endPoint(), point, placement);
        return true;
    }
    if (auto* arc = dynamic_cast<KtDbArc*>(entity); arc && type == KtDbArc::kType) {
        AcGeCircArc3d curve;
        arc->GetARC(curve);
        const AcGePoint3d centre = curve.center();
        const AcGeVector3d toStart = point - Placed(curve.startPoint(), placement);
        const AcGeVector3d toEnd = point - Placed(curve.endPoint(), placement);
        // The angle runs from the centre to the end nearer to point, the start winning a tie. With
        // centre (0,0), ends (5,0) and (0,5) and point (1,4), the squared distances are 32 and 2,
        // so (0,5) is taken and the angle is pi/2.
        const AcGePoint3d end = toEnd.dotProduct(toEnd) < toStart.dotProduct(toStart) ? curve.endPoint()
                                                                                      : curve.startPoint();
        angle = KtGeAngle(end.y - centre.y, end.x - centre.x);
        return true;
    }
    if (IsPolyline(type)) {
        KtGePoint3d start, end;
        // Without a picked segment the polyline is not given up: it reaches the entity's own
        // GetAngle below.
        if (Host().LastPickedSegment(start, end)) {
            angle = LineAngle(start, end, point, placement);
            return true;
        }
    }
    if (auto* marker = dynamic_cast<KtDbMarker*>(entity); marker && type == KtDbMarker::kType) {
        angle = marker->rotation();
        return true;
    }
    if (auto* text = dynamic_cast<KtDbText*>(entity); text && type == KtDbText::kType) {
        angle = text->rotation();
        return true;
    }
    // A circle, and every other kind, answers for itself.
    KtGePoint3d local = InEntity(point, placement);
    // The entity receives the point by reference, but local is a copy, so whatever it writes there
    // does not reach the caller.
    return entity->GetAngle(angle, local) != 0;
}

// Gives the length in the entity's own units; the scale of a placement is applied once, in
// GetDistance, and must not be applied here as well. Lines and picked polyline segments give their
// length, arcs and circles their radius, markers their height.
bool KtDbEntities::DistanceOf(KtDbEntity* entity, const KtGeMatrix3d* placement, KtGePoint3d& point,
                              double& distance)
{
    const std::int32_t type = entity->Type();
    if (auto* line = dynamic_cast<KtDbLine*>(entity); line && type == KtDbLine::kType) {
        distance = line->startPoint().distanceTo(line->endPoint());
        return true;
    }
    if (auto* arc = dynamic_cast<KtDbArc*>(entity); arc && type == KtDbArc::kType) {
        distance = arc->radius();
        return true;
    }
    if (auto* circle = dynamic_cast<KtDbCircle*>(entity); circle && type == KtDbCircle::kType) {
        distance = circle->radius();
        return true;
    }
    if (IsPolyline(type)) {
        KtGePoint3d start, end;
        if (Host().LastPickedSegment(start, end)) {
            distance = start.distanceTo(end);
            return true;
        }
    }
    if (auto* marker = dynamic_cast<KtDbMarker*>(entity); marker && type == KtDbMarker::kType) {
        distance = marker->size().height;
        return true;
    }
    // A text, and every other kind, answers for itself.
    KtGePoint3d local = InEntity(point, placement);
    // Reached also by a polyline without a picked segment. A 0 from the entity makes GetDistance
    // fail without writing a result.
    return entity->GetDistance(distance, local) != 0;
}
