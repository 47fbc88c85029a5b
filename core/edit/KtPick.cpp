#include "core/edit/KtPick.h"

#include <algorithm>
#include <cmath>

#include "core/commands/CAD_Snap.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtSnap.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtGet.h"
#include "geometry/primitives/KtGeExtent.h"

namespace {

// No screen is wider than this many pixels: a larger radius picks the same.
constexpr int kRadiusLimit = 1 << 16;
// No window reaches this far; beyond it a device point is no point.
constexpr std::int64_t kDeviceLimit = std::int64_t(1) << 30;
// The nearest point is asked quietly and without a lock.
constexpr unsigned long kQuiet = 0x1000000;

} // namespace

int KtPickRadius()
{
    const std::int32_t radius = KtIni::GetIndex(kPickRadius);
    return std::clamp(radius, 0, kRadiusLimit);
}

bool KtPickApertureBox(KtView* view, const CPoint& point, int radius, KtGeExtent& box)
{
    if (!view || view->MapState() == 0 || view->Is3D())
        return false;
    const std::int64_t r = std::clamp(radius, 0, kRadiusLimit) + 1;
    if (std::abs(std::int64_t(point.x)) > kDeviceLimit || std::abs(std::int64_t(point.y)) > kDeviceLimit)
        return false;
    bool first = true;
    for (const std::int64_t dx : {-r, r})
        for (const std::int64_t dy : {-r, r}) {
            KtGePoint3d corner;
            view->MapXYZ_DCtoWC(CPoint(static_cast<int>(point.x + dx), static_cast<int>(point.y + dy)), corner, 0);
            if (!std::isfinite(corner.x) || !std::isfinite(corner.y))
                return false;
            if (first)
                box.set(corner, corner);
            else
                box += static_cast<const AcGePoint3d&>(corner);
            first = false;
        }
    return true;
}

bool KtPickEntities(KtView* view, const CPoint& point, unsigned hitFlags, KtPickResult& result)
{
    result = KtPickResult();
    KtDwg* dwg = KtSnapDrawing(view);
    KtDbEntities* entities = dwg ? dwg->Entities() : nullptr;
    if (!entities)
        return false;
    if (std::abs(std::int64_t(point.x)) > kDeviceLimit || std::abs(std::int64_t(point.y)) > kDeviceLimit)
        return false;
    const int radius = KtPickRadius();
    const std::int64_t within = std::int64_t(radius) * radius;
    KtGeExtent box;
    const bool boxed = KtPickApertureBox(view, point, radius, box);
    KtGet walker;
    entities->GetReset(KtGet::kBackwards | KtDbEntities::kSkipMaskedLayers, walker, boxed ? &box : nullptr);
    KtSnapFinders& finders = KtGetSnapFinders();
    std::int64_t best = 0;
    while (KtDbEntity* entity = entities->GetNext(walker)) {
        KtSnap nearest(PfPoint{point.x, point.y});
        if (!finders.SnapToEntity(view, nearest, entity, kQuiet))
            continue;
        const std::int64_t distance = nearest.DistanceSquared(nearest.device);
        if (distance > within)
            continue;
        if (hitFlags & kPickCollect)
            result.all.push_back(entity);
        // Newest first: an older entity only when strictly nearer.
        if (!result.nearest || distance < best) {
            result.nearest = entity;
            best = distance;
        }
        if (best == 0 && !(hitFlags & kPickCollect))
            break;
    }
    return result.nearest != nullptr;
}
