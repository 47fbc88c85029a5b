#pragma once
// The region tests: whether an entity or a point lies inside, outside or
// across a box or a polygon, judged by a region mode word (0x1 accept
// inside, 0x2 accept outside, 0x20 accept crossing too). The selection's
// box and fence selections and the entities' region, fence and stretch
// operations call them. A box flag of 0 means the polygon is the region.

class KtDbEntity;
class KtGeBox2d;
class KtGeBox3d;
class KtGePoint3d;
class KtGePoly;
class KtView;

// Results of the region tests.
inline constexpr int kRegionResultOutside = 0;
inline constexpr int kRegionResultInside = 1;
inline constexpr int kRegionResultCrossing = 2;

// Non-zero when mode accepts result (0 outside, 1 inside, 2 crossing); any
// other result is refused.
int CAD_RegionModeAccepts(int result, int mode);
// The entity's RegionTest2D (RegionTest3D) judged by the mode; a box that
// is not finite is refused. An entity whose geometry is not finite lies
// outside every box (the box tests answer so).
bool CAD_EntityInRegion2D(KtDbEntity* entity, int kind, const KtGeBox2d& box, const KtGePoly& polygon, int mode,
                          KtView* view);
bool CAD_EntityInRegion3D(KtDbEntity* entity, int kind, const KtGeBox3d& box, const KtGePoly& polygon, int mode,
                          KtView* view);
// A point (its x and y) in the box (1) or not (0), or the polygon's
// classification of it, judged by the mode. A point or box that is not
// finite is refused.
bool CAD_PointInRegion2D(const KtGePoint3d& point, const KtGeBox2d& box, const KtGePoly& polygon, int kind, int mode);
// The same in normalised view coordinates: with the polygon, a point whose
// depth lies outside -1 .. 0 is outside.
bool CAD_PointInRegion3D(const KtGePoint3d& point, int kind, const KtGeBox3d& box, const KtGePoly& polygon, int mode);
