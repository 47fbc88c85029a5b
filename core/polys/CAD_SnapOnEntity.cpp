#include "core/polys/CAD_SnapOnEntity.h"

#include "core/commands/CAD_Snap.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtHit.h"
#include "core/entities/KtSnap.h"
#include "core/polys/CAD_Find.h"
#include "core/render/KtView.h"

namespace {

// The search of a snap onto an entity: asked as the grips ask, fills hit
// inside and every hit collected; never cycling with Alt.
constexpr unsigned kSnapHitFlags = KtHit::kCollect | KtHit::kFills;
// Snap modes asked of the entity, in turn.
constexpr std::uint32_t kSnapModeFace = KtSnap::ModeBit(KtSnap::kFace);
constexpr std::uint32_t kSnapModeNearest = KtSnap::ModeBit(KtSnap::kNearest);
// Snap flag of the entity's own snap: the point must lie on the entity.
constexpr unsigned long kSnapOnEntityOnly = 1;

} // namespace

int CAD_SnapOnEntity(KtView* view, int x, int y, KtGePoint3d* world, unsigned flags)
{
    if (!view || !world)
        return 0;
    CPoint device(x, y);
    const unsigned search = kFindNoCycling | ((flags & kSnapOnSelection) ? kFindSelection : 0);
    KtHit local;
    KtDbEntity* entity = nullptr;
    int result = 0;
    if (CAD_FindEntity(view, &device, &entity, KtHit::kGripCommand, kSnapHitFlags, search, &local, 0) !=
            kFindNoEntity &&
        entity) {
        for (const std::uint32_t mode : {kSnapModeFace, kSnapModeNearest}) {
            KtSnap snap(x, y);
            if (entity->SnapPoint(view, snap, mode, kSnapOnEntityOnly)) {
                *world = snap.snapped;
                result = 1;
                break;
            }
        }
        if (!result)
            CAD_SnapDCtoWC(view, device, *world, 0, nullptr, nullptr);
    }
    if (!result && (flags & (kSnapOnPanZoom | kSnapOnViewCmd)))
        view->MapXYZ_DCtoUC(view->TargetPoint(), view->ViewDirection(), device, *world);
    return result;
}
