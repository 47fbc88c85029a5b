/*
 * Changes the user selection by a click or by a dragged box. A click finds the entity under the
 * pointer and selects it alone, or with Shift adds or removes it. A box takes its mode from the
 * drag direction through CAD_SelectBoxMode and goes to UserRegion2D in world coordinates or to
 * UserRegion3D in the view's normalised ones.
 */
#include "core/edit/CAD_Select.h"

#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntitiesHost.h"
#include "core/entities/KtEvent.h"
#include "core/polys/CAD_Find.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfGdiTypes.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The pick of direct selection: its wide hit flags, and the search passes of
// the region walks (current and state-4 layers skipped).
constexpr unsigned kPickHitFlags = 0x20000;
constexpr unsigned kPickSearchFlags = 24;
// A box's corners closer than this are moved apart, so that it keeps an area.
constexpr double kBoxTolerance = 1e-6;
// The selection coordinate system of one selected entity, and of a set.
constexpr std::int32_t kSelectionCsEntity = 2;
constexpr std::int32_t kSelectionCsSet = 1;

void SetSelectionCs(KtDwg* drawing, std::int32_t value)
{
    if (drawing && drawing->Entities())
        drawing->Entities()->Host().SetSelectionCoordinateSystem(value);
}

KtDwg* DrawingOf(KtView* view) { return view ? KtGetCmdHost().DrawingOf(view) : nullptr; }

} // namespace

int CAD_SelectBoxMode(const CPoint& press, const CPoint& release, bool toggle)
{
    int mode = KtSets::kRegionInside;
    if (toggle)
        mode |= KtSets::kRegionToggle;
    // From x 100 to 40 gives kRegionPartially, from 40 to 100 kRegionTotally; equal x counts as a
    // drag to the right.
    mode |= release.x < press.x ? KtSets::kRegionPartially : KtSets::kRegionTotally;
    return mode;
}

bool CAD_PickSelect(KtView* view, KtEvent* event, bool* alreadySelected, bool keep)
{
    KtDwg* drawing = DrawingOf(view);
    KtSets* sets = KtDwgGetSets(drawing);
    if (!event || !sets)
        return false;
    const bool shift = (event->GetMouseFlags() & kEvtKeyShift) != 0;
    const CPoint point = event->GetMousePoint();
    KtDbEntity* entity = nullptr;
    CAD_FindEntity(view, &point, &entity, kCmdSelect, kPickHitFlags, kPickSearchFlags, nullptr, 0);
    if (!entity) {
        // A miss with Shift or keep leaves the selection as it is and reports whether it holds
        // anything; a plain miss empties it.
        if (keep || shift)
            return sets->IsAny(KtSets::kUserSlot);
        sets->UserClear(true, true);
        return false;
    }
    const bool selected = sets->UserFind(entity);
    if (!shift) {
        // An entity already selected is left alone, so a plain click on one of several keeps them
        // all; the caller learns it through alreadySelected.
        if (selected) {
            if (alreadySelected)
                *alreadySelected = true;
            return true;
        }
        sets->UserClear(true, true);
        SetSelectionCs(drawing, kSelectionCsEntity);
        return sets->UserAdd(entity, true);
    }
    bool ok = false;
    if (!selected) {
        ok = sets->UserAdd(entity, true);
        SetSelectionCs(drawing, kSelectionCsSet);
    } else {
        ok = sets->UserDelete(entity, true);
    }
    // Counted after the change: 1 can mean a first Shift-click or a removal from two, and both
    // need the single-entity coordinate system, which overrides the set value from above.
    const unsigned remaining = sets->GetEntityCount(KtSets::kUserSlot);
    if (remaining == 1) {
        SetSelectionCs(drawing, kSelectionCsEntity);
        if (KtGrips* grips = KtDwgGrips(drawing))
            grips->Update(1, 0);
    }
    // Removing the last entity succeeds but leaves 0, so the result is false.
    return ok && remaining > 0;
}

bool CAD_SelectWorldBox(KtDwg* drawing, KtView* view, const KtGePoint3d& press, const KtGePoint3d& release,
    bool toggle)
{
    KtSets* sets = KtDwgGetSets(drawing);
    if (!sets)
        return false;
    // The drag direction is judged on the screen, since in a turned view world x may run the other
    // way.
    CPoint pressDevice(0, 0), releaseDevice(0, 0);
    if (view) {
        view->MapXYZ_WCtoDC(press, pressDevice, 0);
        view->MapXYZ_WCtoDC(release, releaseDevice, 0);
    } else {
        // Without a view the world's x direction stands for the screen's.
        releaseDevice.x = release.x < press.x ? -1 : 1;
    }
    const int mode = CAD_SelectBoxMode(pressDevice, releaseDevice, toggle);
    KtGeBox2d box(press.x, press.y, release.x, release.y);
    box.Normalize(kBoxTolerance);
    sets->UserRegion2D(&box, mode, view);
    return sets->IsAny(KtSets::kUserSlot);
}

bool CAD_SelectDeviceBox(KtDwg* drawing, KtView* view, const CPoint& press, const CPoint& release, bool toggle)
{
    KtSets* sets = KtDwgGetSets(drawing);
    if (!sets || !view)
        return false;
    // Taken from the raw corners; after Normalize the drag direction would be gone.
    const int mode = CAD_SelectBoxMode(press, release, toggle);
    KtGePoint2d a, b;
    view->MapXYZ_DCtoNC(press, a);
    view->MapXYZ_DCtoNC(release, b);
    KtGeBox3d box(a.x, a.y, 0.0, b.x, b.y, -1.0);
    box.Normalize(kBoxTolerance);
    sets->UserRegion3D(&box, mode, view);
    return sets->IsAny(KtSets::kUserSlot);
}
