#pragma once
// The object snap engine: tries the drawing's active snap modes for one
// device point in their fixed order and keeps the nearest candidate, the
// earlier of equally near ones; falls back to the mouse point (moved onto a
// guide within the aperture) when nothing snaps and several modes may be on.
// The searches of the single modes are the engine's mode calls, each in the
// form its own module gives it; a call left empty finds nothing.
#include <functional>

#include "core/commands/KtSnapEngine.h"
#include "core/render/KtViewTypes.h"

class KtDbEntity;
class KtGePoint3d;
class KtSnap;
class KtView;

struct KtSnapModeCalls {
    // A point mode: device point in and out, world point out; nonzero when
    // it found a point.
    using PointMode = std::function<int(KtView* view, CPoint& device, KtGePoint3d& world, unsigned long flags)>;
    // The basepoint mode, of entity when given.
    using EntityPointMode = std::function<int(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity,
                                              unsigned long flags)>;
    // The entity under device: its type code, 0x80000000 for none.
    using Pick = std::function<int(KtView* view, const CPoint& device, KtDbEntity** entity, int callerId,
                                   unsigned hitFlags, unsigned findFlags)>;
    // The entity modes of one entity into a fresh record at the cursor.
    using EntitySnap =
        std::function<int(KtDbEntity* entity, KtView* view, KtSnap& snap, unsigned modes, unsigned long flags)>;
    // The grid: 0 nothing, 1 a grid point (placed on a guide or not), 2 a
    // crossing of guides.
    using Grid = std::function<int(KtView* view, CPoint& device, KtGePoint3d& world)>;
    // The guides within distance (world units) of world: 0 none, 1 a
    // crossing of guides, 2 a guide line, 3 a guide circle; out the point.
    using Guides =
        std::function<int(KtView* view, const KtGePoint3d& world, double distance, KtGePoint3d& out)>;

    PointMode twoPointIntersection;
    EntityPointMode basepoint;
    PointMode intersection;
    Pick pick;
    EntitySnap entitySnap;
    Grid grid;
    Guides guides;
};

// The mode calls of the product: the entity pick, the entities' own snaps,
// the guides, and each of the other modes' searches.
KtSnapModeCalls KtProductSnapModeCalls();

class KtSnapFindEngine : public KtSnapEngine {
public:
    explicit KtSnapFindEngine(KtSnapModeCalls calls = KtProductSnapModeCalls()) : m_calls(std::move(calls)) {}
    int SnapFind(KtView* view, KtSnap* snap, KtDbEntity* entity, unsigned long flags) override;

private:
    KtSnapModeCalls m_calls;
};
