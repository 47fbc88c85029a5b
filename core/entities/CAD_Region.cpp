#include "core/entities/CAD_Region.h"

#include <cmath>

#include "core/entities/KtDbEntity.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr int kAcceptInside = 0x001;
constexpr int kAcceptOutside = 0x002;
constexpr int kAcceptCrossing = 0x020;

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const KtGePoint2d& p) { return Finite(p.x) && Finite(p.y); }
bool Finite(const KtGePoint3d& p) { return Finite(p.x) && Finite(p.y) && Finite(p.z); }
bool Finite(const KtGeBox2d& b) { return Finite(b.Min()) && Finite(b.Max()); }
bool Finite(const KtGeBox3d& b) { return Finite(b.Min()) && Finite(b.Max()); }

} // namespace

int CAD_RegionModeAccepts(int result, int mode)
{
    switch (result) {
    case kRegionResultOutside: return (mode & kAcceptOutside) != 0;
    case kRegionResultInside: return (mode & kAcceptInside) != 0;
    case kRegionResultCrossing: return (mode & kAcceptCrossing) != 0;
    default: return 0;
    }
}

bool CAD_EntityInRegion2D(KtDbEntity* entity, int kind, const KtGeBox2d& box, const KtGePoly& polygon, int mode,
                          KtView* view)
{
    if (!entity || (kind != 0 && !Finite(box)))
        return false;
    return CAD_RegionModeAccepts(entity->RegionTest2D(kind, box, polygon, view), mode);
}

bool CAD_EntityInRegion3D(KtDbEntity* entity, int kind, const KtGeBox3d& box, const KtGePoly& polygon, int mode,
                          KtView* view)
{
    if (!entity || (kind != 0 && !Finite(box)))
        return false;
    return CAD_RegionModeAccepts(entity->RegionTest3D(kind, box, polygon, view), mode);
}

bool CAD_PointInRegion2D(const KtGePoint3d& point, const KtGeBox2d& box, const KtGePoly& polygon, int kind, int mode)
{
    if (!Finite(point.x) || !Finite(point.y))
        return false;
    int result = kRegionResultOutside;
    if (kind != 0) {
        if (!Finite(box))
            return false;
        result = box.IsInside(AcGePoint2d(point.x, point.y)) ? kRegionResultInside : kRegionResultOutside;
    } else {
        result = polygon.isPointInOutEdge(KtGePoint2d(point.x, point.y));
    }
    return CAD_RegionModeAccepts(result, mode) != 0;
}

bool CAD_PointInRegion3D(const KtGePoint3d& point, int kind, const KtGeBox3d& box, const KtGePoly& polygon, int mode)
{
    if (!Finite(point))
        return false;
    int result = kRegionResultOutside;
    if (kind != 0) {
        if (!Finite(box))
            return false;
        result = box.IsInside(point) ? kRegionResultInside : kRegionResultOutside;
    } else if (point.z >= -1.0 && point.z <= 0.0) {
        result = polygon.isPointInOutEdge(KtGePoint2d(point.x, point.y));
    }
    return CAD_RegionModeAccepts(result, mode) != 0;
}
