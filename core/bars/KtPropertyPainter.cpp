/*
 * Reads the properties of one entity into a record and applies them to other entities, and
 * separately fills the edit bar for the dropper and passes its buttons on to the property bar's
 * controls. In the painter, LBUp does the hit test and uses the number of points entered to decide
 * between ChooseSource and PaintTarget, while a drag ends in PaintBox. ChooseSource also copies
 * the command's source to the application-wide record, which KtPropertyPainterPaintSelection works
 * from. Each way of painting first turns the stored UID back into a live entity, opens an undo
 * step and then goes through CAD_PaintEntity.
 */
#include "core/bars/KtPropertyPainter.h"

#include <cmath>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtCmdRegistry.h"
#include "core/bars/KtCtl_Prop.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtSet.h"
#include "core/tables/KtTblEntList.h"
#include "core/polys/CAD_Find.h"
#include "core/polys/KtDbPoly.h"
#include "core/tables/KtTbl.h"
#include "core/util/KtGet.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// The application flag that leaves the pen buttons off the dropper's bar.
constexpr std::uint32_t kAppFlagNoPenButtons = 0x200;
// The close control of an edit bar and its style.
constexpr int kCtlEditClose = 2944;
constexpr unsigned kEditCloseStyle = 128;
// The snap of the box corners, and of a click (a plain mapping, saved).
constexpr unsigned long kSnapCorner = 6;
constexpr unsigned long kSnapClickSaved = 0x1A0000;
constexpr int kSnapModePainter = 10;
// The rubber band of the box.
constexpr int kRubberBox = 8;
// The entity search of a click.
constexpr int kFindCommand = 101;
constexpr unsigned kFindHitFlags = 0x22000;
constexpr unsigned kFindSearchFlags = 24;
// The walk over all entities.
constexpr unsigned kWalkAll = 24;
// The deepest group nesting the source search goes into.
constexpr int kMaxGroupDepth = 64;

// Searches depth first: an entity is compared before its members, so a group's own UID can match.
// The top list has depth 0 and a group is entered while depth is below 64, so lists at depth 64
// are still compared but the groups in them are not opened.
KtDbEntity* FindInList(KtDbList* list, std::uint32_t uid, int depth)
{
    if (!list)
        return nullptr;
    for (KtDbEntity* entity : list->Entities()) {
        if (entity->GetUID() == uid)
            return entity;
        if (depth < kMaxGroupDepth)
            if (auto* group = dynamic_cast<KtDbGroup*>(entity))
                if (KtDbEntity* found = FindInList(group->GetEntList(), uid, depth + 1))
                    return found;
    }
    return nullptr;
}

KtDbEntity* FindByUID(KtDwg& drawing, std::uint32_t uid)
{
    KtTbl_ENTLIST* lists = drawing.GetEntListPtr();
    // The first match ends the search. A row without a list is harmless here, because FindInList
    // answers null for it.
    for (int row = 0; lists && row < lists->GetCount(); ++row)
        if (KtDbEntity* found = FindInList(lists->GetList(row), uid, 0))
            return found;
    return nullptr;
}

// z is left out because the painter's box test works in x and y alone.
bool Finite(const KtGePoint3d& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

} // namespace

// ---- The source ------------------------------------------------------------------------

KtDbEntity* KtPainterSource::Resolve(KtDwg* dwg) const
{
    // The drawing is compared before the UID is looked up, so an entity of another drawing that
    // has the same number is not mistaken for the source. A UID of 0 counts as no source.
    if (!held || !dwg || dwg->EntityHost() != drawing || uid == 0)
        return nullptr;
    return FindByUID(*dwg, uid);
}

void KtPainterSource::Take(KtDbEntity& entity, KtDbDrawing* host)
{
    drawing = host;
    uid = entity.GetUID();
    // A fresh record drops whatever an earlier source left in it. The mask and the source address
    // are set before GetMatchProperty, which receives the record with both in place.
    record = KtMatchProperty();
    record.which = entity.MPF();
    record.source = &entity;
    entity.GetMatchProperty(record);
    // The record never keeps the address past this call.
    record.source = nullptr;
    held = true;
}

KtPainterSource& KtPainterSourceRecord()
{
    // Built on the first call and kept until the program ends, so a source outlives the command
    // that picked it.
    static KtPainterSource source;
    return source;
}

int KtPainterRegionMode(const KtGePoint3d& first, const KtGePoint3d& second)
{
    // Only x decides. From x = 10 to x = 4 the mode is 0x1 | 0x20 = 0x21; from 4 to 10 it is 0x1 |
    // 0x10 = 0x11. Equal x values count as left to right.
    return second.x < first.x ? kPainterRegionInside | kPainterRegionCrossing
                              : kPainterRegionInside | kPainterRegionWhollyInside;
}

bool CAD_PaintEntity(KtDbEntity* entity, KtMatchProperty& record)
{
    // The source is recognised by address, so the caller must put the live source entity into
    // record.source first. With null there, no entity is skipped as the source.
    if (!entity || entity == record.source)
        return false;
    KtDbDrawing* host = entity->GetDwg();
    auto* owner = dynamic_cast<KtDwgEntityHost*>(host);
    KtDbEntities* entities = owner ? owner->Drawing().Entities() : nullptr;
    // Erasing comes before the properties change, while the entity still matches what the views
    // show; drawing it again has to wait until after. An entity whose host is not a
    // KtDwgEntityHost still gets the properties, but without the erase and redraw.
    if (entities)
        entities->Erase(entity);
    entity->MatchProperty(record);
    if (entities)
        entities->Render(entity);
    if (host)
        host->SetDrawingModifiedFlag(true);
    // True says that the record was applied, not that a property really differed.
    return true;
}

int KtPainterPaintBox(KtDwg* drawing, const KtGePoint3d& first, const KtGePoint3d& second, KtMatchProperty& record,
                      KtDbEntity* source)
{
    if (!drawing || !drawing->Entities() || !Finite(first) || !Finite(second))
        return 0;
    // The direction of the drag is read from the raw corners and not from the box, which is
    // normalized below.
    const int mode = KtPainterRegionMode(first, second);
    KtGeBox2d box(first.x, first.y, second.x, second.y);
    box.Normalize(0.0);
    const KtGePoly none;
    // The entities are gathered first: a painted one may change its list.
    std::vector<KtDbEntity*> accepted;
    KtDbEntities& entities = *drawing->Entities();
    KtGet walk;
    entities.GetReset(kWalkAll, walk);
    while (KtDbEntity* entity = entities.GetNext(walk)) {
        if (entity == source)
            continue;
        // An entity whose extent lies inside the box lies inside it, which
        // both directions accept; the others are asked.
        KtGeExtent extent;
        // With the box from 0 to 10 on both axes, an extent from 2 to 5 is accepted here at once,
        // while one from 8 to 12 goes on to CAD_EntityInRegion2D with the mode. An entity with no
        // extent or an empty one is asked there too.
        const bool inside = entity->GetExtent(extent) && !extent.IsEmpty() && box.IsInside(AcGePoint2d(extent.Min().x, extent.Min().y)) &&
                            box.IsInside(AcGePoint2d(extent.Max().x, extent.Max().y));
        if (inside || CAD_EntityInRegion2D(entity, 1, box, none, mode, nullptr))
            accepted.push_back(entity);
    }
    // Opened once ahead of the loop, so that the whole box is undone together.
    drawing->UndoOpen(kCmdPropertyPainter);
    // The record belongs to the caller. The live source is lent to it for the comparison in
    // CAD_PaintEntity, and the earlier pointer is put back afterwards.
    KtDbEntity* const kept = record.source;
    record.source = source;
    int painted = 0;
    for (KtDbEntity* entity : accepted)
        painted += CAD_PaintEntity(entity, record) ? 1 : 0;
    record.source = kept;
    return painted;
}

int KtPropertyPainterPaintSelection(KtDwg* drawing)
{
    KtPainterSource& source = KtPainterSourceRecord();
    if (!drawing || !source.held)
        return 0;
    // Resolve also answers null for a drawing other than the source's, so calling this with
    // another drawing clears the application's source as well.
    KtDbEntity* entity = source.Resolve(drawing);
    if (!entity) {
        source.Clear();
        return 0;
    }
    KtSets* sets = KtDwgGetSets(drawing);
    KtSet* selected = sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
    if (!selected || !selected->GetReset())
        return 0;
    // The targets are copied out first, so that painting does not take place in the middle of the
    // set's own walk.
    std::vector<KtDbEntity*> targets;
    while (KtDbEntity* target = selected->GetNext())
        targets.push_back(target);
    drawing->UndoOpen(kCmdPropertyPainter);
    // Works on a copy: the live address goes into the copy, and the application's record keeps its
    // null source.
    KtMatchProperty record = source.record;
    record.source = entity;
    int painted = 0;
    for (KtDbEntity* target : targets)
        painted += CAD_PaintEntity(target, record) ? 1 : 0;
    return painted;
}

// ---- The dropper -----------------------------------------------------------------------

KtCmd_Dropper::KtCmd_Dropper()
{
    SetCommandID(kCmdDropper);
}

bool KtCmd_Dropper::OffersFill(KtDwg* drawing)
{
    KtSets* sets = drawing ? KtDwgGetSets(drawing) : nullptr;
    // The cast gives null for a null pointer, so no drawing, no sets, nothing selected and an
    // entity that is not a polyline all end in the same test below.
    auto* poly = dynamic_cast<KtDbPoly*>(sets ? sets->GetOneEntity(KtSets::kUserSlot) : nullptr);
    return poly && poly->IsClosed();
}

int KtCmd_Dropper::Init(unsigned wParam, long lParam)
{
    // Without an edit bar, or when it refuses the control set, the buttons are skipped but the
    // cursor and the base Init still follow.
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(kCmdDropper)) {
        bar->AddCommand(kCmdTakeLayer, 0, false);
        KtApp* app = KtGetApp();
        // With no application object the flag counts as unset and the pen buttons are added.
        if (!app || !(app->AppFlags() & kAppFlagNoPenButtons)) {
            bar->AddCommand(kCmdTakePenColor, 0, false);
            bar->AddCommand(kCmdTakeLineStyle, 0, false);
            bar->AddCommand(kCmdTakePenWidth, 0, false);
        }
        KtDwg* drawing = GetDwg() ? GetDwg() : ActiveDrawing();
        if (OffersFill(drawing))
            bar->AddCommand(kCmdTakeFill, 0, false);
        bar->AddControl(kCtlEditClose, kEditCloseStyle, false);
        bar->EndControlSet();
    }
    SetCursor(kCursorDropper, 0);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_Dropper::Command(int id, unsigned /*wParam*/, long /*lParam*/)
{
    // Translates a button to the property bar control that does the work; 312, the pen colour,
    // goes to control 2674. Other commands are ignored, and so is a button whose control is not
    // found.
    int control = 0;
    switch (id) {
    case kCmdTakeLayer: control = 2676; break;
    case kCmdTakePenColor: control = 2674; break;
    case kCmdTakeLineStyle: control = 2679; break;
    case kCmdTakePenWidth: control = 2680; break;
    case kCmdTakeFill: control = 2677; break;
    default: return;
    }
    if (KtCtl* found = KtPropBarFindControl(control))
        found->Dropper();
}

// ---- The painter -----------------------------------------------------------------------

KtCmd_PropertyPainter::KtCmd_PropertyPainter()
{
    SetCommandID(kCmdPropertyPainter);
}

// Runs at the start of the command and again whenever the painter goes back to choosing a source,
// from End and from LiveSource. It therefore has to reset everything a half-finished painting
// could leave.
void KtCmd_PropertyPainter::Start()
{
    if (KtControlBarFace* bar = KtEditBarFace(); bar && bar->BeginControlSet(kCmdPropertyPainter))
        bar->EndControlSet();
    // Clears the command's own source; the application's record stays as it is.
    m_source.Clear();
    m_dragged = false;
    EnableLBDown(1);
    EnableLBUp(1);
    // Dragging stays off until LBDown finds a source held, since a box has nothing to paint before
    // that.
    EnableLBDrag(0);
    SetSnap(kSnapModePainter, 0);
    SetMaxSave(2);
    SetNumPointsEntered(0);
    InitKeyFlags();
    SetCursor(kCursorPainterSource, 0);
    SetMsgPrompt(kIdsSelectSourceEntity);
    KtCmd::Start();
}

void KtCmd_PropertyPainter::End(unsigned wParam, long lParam)
{
    // Ending takes two steps: the first call drops the held source and restarts, and the next one,
    // with no source held, reaches KtCmd::End.
    if (m_source.held) {
        Unrubberband(GetView(), 0);
        Start();
        return;
    }
    KtCmd::End(wParam, lParam);
}

KtDbEntity* KtCmd_PropertyPainter::LiveSource()
{
    KtDbEntity* source = m_source.Resolve(GetDwg() ? GetDwg() : ActiveDrawing());
    // Start clears m_source, so a caller that gets null must not use the record afterwards. The
    // test of held avoids a restart when there was no source to lose.
    if (!source && m_source.held)
        Start();
    return source;
}

void KtCmd_PropertyPainter::ChooseSource(KtDbEntity* entity)
{
    if (!entity)
        return;
    m_source.Take(*entity, entity->GetDwg());
    entity->CreateMatchPropEbar();
    KtPainterSourceRecord() = m_source;
    // LBUp chooses a source while the count is at most 1, so the count must rise above 1 before a
    // later click paints.
    SetNumPointsEntered(1);
    SetCursor(kCursorPainterTarget, 0);
    SetMsgPrompt(kIdsSelectTargetEntityDragToSelectRegion);
}

bool KtCmd_PropertyPainter::PaintTarget(KtDbEntity* entity)
{
    // Looked up before the record is copied, because a lost source empties m_source. Each clicked
    // target opens its own undo step.
    KtDbEntity* source = LiveSource();
    if (!source || !entity)
        return false;
    KtMatchProperty record = m_source.record;
    record.source = source;
    if (KtDwg* drawing = GetDwg() ? GetDwg() : ActiveDrawing())
        drawing->UndoOpen(kCmdPropertyPainter);
    return CAD_PaintEntity(entity, record);
}

int KtCmd_PropertyPainter::PaintBox(const KtGePoint3d& first, const KtGePoint3d& second)
{
    KtDbEntity* source = LiveSource();
    if (!source)
        return -1;
    KtMatchProperty record = m_source.record;
    return KtPainterPaintBox(GetDwg() ? GetDwg() : ActiveDrawing(), first, second, record, source);
}

void KtCmd_PropertyPainter::LBDown(KtEvent* event)
{
    if (event && m_source.held) {
        EnableLBDrag(1);
        SetRubberband(kRubberBox, 0);
        m_dragged = false;
        // Both corners start at the press point, and LBDrag then moves the second one.
        if (SnapXYZ(event, kSnapCorner, 0))
            m_first = m_second = event->WorldPoint();
    }
    KtCmd::LBDown(event);
}

void KtCmd_PropertyPainter::LBDrag(KtEvent* event)
{
    KtCmd::LBDrag(event);
    // A movement that IsDrag does not accept leaves m_dragged false, so LBUp treats the press as a
    // click.
    if (!event || !m_source.held || !IsDrag(event, 1))
        return;
    SetCursor(kCursorPainterDrag, 0);
    KtView* view = event->GetView() ? event->GetView() : GetView();
    // The old band is taken down while the rubber band geometry still holds its corners; the new
    // corners are stored after that.
    Unrubberband(view, 0);
    if (SnapXYZ(event, kSnapCorner, 0))
        m_second = event->WorldPoint();
    KtRubberbandGeometry& band = RubberbandGeometry();
    band.box = KtGeBox3d(m_first, m_second);
    // The corners run around the box: from (1, 2) to (5, 7) they are (1, 2), (5, 2), (5, 7) and
    // (1, 7). The middle two take z from the first and the second point respectively.
    band.corners[0] = m_first;
    band.corners[1] = KtGePoint3d(m_second.x, m_first.y, m_first.z);
    band.corners[2] = m_second;
    band.corners[3] = KtGePoint3d(m_first.x, m_second.y, m_second.z);
    m_dragged = true;
    Rubberband(view, 0);
}

void KtCmd_PropertyPainter::LBUp(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = event->GetView() ? event->GetView() : GetView();
    if (m_dragged) {
        m_dragged = false;
        Unrubberband(view, 0);
        EnableLBDrag(0);
        PaintBox(m_first, m_second);
        // PaintBox may have found the source gone and restarted the painter; the cursor that Start
        // set for choosing a source must then stay.
        if (m_source.held)
            SetCursor(kCursorPainterTarget, 0);
        return;
    }
    EnableLBDrag(0);
    if (!SnapXYZ(event, kSnapClickSaved, 0))
        return;
    KtDbEntity* entity = nullptr;
    const CPoint point = event->GetMousePoint();
    KtHit hit;
    CAD_FindEntity(view, &point, &entity, kFindCommand, kFindHitFlags, kFindSearchFlags, &hit, 0);
    if (!entity) {
        UnsaveXYZ(0);
        return;
    }
    // For a group the member that was hit is used, so properties are taken from or painted onto
    // that member. If the hit names no member, the group itself is used.
    if (entity->GetTYPE() == KtDbGroup::kTypeGroup) {
        hit.GetReset();
        hit.GetNext(0);
        KtHitResult* result = hit.GetCurrentHitResult();
        if (result && result->subEntity)
            entity = result->subEntity;
    }
    if (NumPointsEntered() <= 1) {
        ChooseSource(entity);
        return;
    }
    PaintTarget(entity);
    UnsaveXYZ(2);
}

// ---- Registration ----------------------------------------------------------------------

namespace {

// These objects register the two classes during static initialization, each by its name and with a
// function that creates a new command on the heap.
const KtCmdClassRegistrar kDropper("KtCmd_Dropper", [] { return static_cast<KtCmd*>(new KtCmd_Dropper); });
const KtCmdClassRegistrar kPainter("KtCmd_PropertyPainter",
                                   [] { return static_cast<KtCmd*>(new KtCmd_PropertyPainter); });

} // namespace
