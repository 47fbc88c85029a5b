/*
 * Builds four corners from two opposite ones, either axis-parallel or by intersecting the grid
 * lines through both points. MakeAlignedHull checks and copies its input, then picks the case:
 * without an aligned grid it mixes the x and y of the two points, a polar grid is handed whole to
 * Polar, and the other grids give two angles for Meet. The corners come out in ring order starting
 * at the first point, and all but the polar ones then pass through KtGe::Straighten and a final
 * finiteness check.
 */
#include "core/draw/MakeAlignedHull.h"

#include <cmath>

#include "core/document/KtDwg.h"
#include "geometry/primitives/KtGe.h"

namespace {

constexpr double kStraighten = 1e-6;
constexpr double kRightAngle = 1.5707963267948977;
constexpr double kDeg30 = 0.5235987755982988;
constexpr double kDeg90 = 1.5707963267948966;
constexpr double kDeg150 = 2.6179938779914944;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Where the line through p along angle a meets the line through q along
// angle b, in x and y; false for parallel lines.
bool Meet(const KtGePoint3d& p, double a, const KtGePoint3d& q, double b, double& x, double& y)
{
    const double ax = std::cos(a), ay = std::sin(a), bx = std::cos(b), by = std::sin(b);
    // Both directions have unit length, so det is the sine of the angle between them and the limit
    // works the same at any drawing scale.
    const double det = ax * by - ay * bx;
    if (std::fabs(det) < 1e-12)
        return false;
    const double s = ((q.x - p.x) * by - (q.y - p.y) * bx) / det;
    x = p.x + s * ax;
    y = p.y + s * ay;
    return std::isfinite(x) && std::isfinite(y);
}

// Takes radius and angle about the UCS origin and pairs them crosswise: with an identity UCS,
// (1,0) and (0,2) give (1,0), (2,0), (0,2), (0,1). The square request is not passed on to here.
int Polar(const KtGePoint3d& first, const KtGePoint3d& second, KtDwg& dwg, KtGePoint3d* corners)
{
    const KtGeMatrix3d ucs = dwg.UCS();
    const KtGeMatrix3d toUcs = ucs.inverse();
    KtGePoint3d p = first, q = second;
    p.transformBy(toUcs);
    q.transformBy(toUcs);
    const double r1 = std::hypot(p.x, p.y), r2 = std::hypot(q.x, q.y);
    const double t1 = std::atan2(p.y, p.x), t2 = std::atan2(q.y, q.x);
    if (KtGe::IsEqualTo(r1, r2) || KtGe::IsEqualTo(t1, t2))
        return 0;
    corners[0] = KtGePoint3d(r1 * std::cos(t1), r1 * std::sin(t1), p.z);
    corners[1] = KtGePoint3d(r2 * std::cos(t1), r2 * std::sin(t1), q.z);
    corners[2] = KtGePoint3d(r2 * std::cos(t2), r2 * std::sin(t2), q.z);
    corners[3] = KtGePoint3d(r1 * std::cos(t2), r1 * std::sin(t2), p.z);
    for (int i = 0; i < 4; ++i) {
        corners[i].transformBy(ucs);
        if (!Finite(corners[i]))
            return 0;
    }
    return 1;
}

} // namespace

extern "C" int MakeAlignedHull(const KtGePoint3d* firstPoint, const KtGePoint3d* secondPoint, KtDwg* dwg, int square,
    KtGePoint3d* corners)
{
    if (!firstPoint || !secondPoint || !corners || !Finite(*firstPoint) || !Finite(*secondPoint))
        return 0;
    // Copied so that a caller may pass points that lie inside corners, which is written below.
    const KtGePoint3d first = *firstPoint, second = *secondPoint;
    if (first.isEqualTo(second))
        return 0;
    if (!dwg || !dwg->AlignToGrid()) {
        if (KtGe::IsEqualTo(first.x, second.x) || KtGe::IsEqualTo(first.y, second.y))
            return 0;
        corners[0] = first;
        corners[1] = KtGePoint3d(second.x, first.y, first.z);
        corners[2] = second;
        corners[3] = KtGePoint3d(first.x, second.y, second.z);
    } else {
        double a = 0, b = 0;
        switch (dwg->GridType()) {
        case kHullGridXY:
            a = double(dwg->GridAngle());
            b = a + kRightAngle;
            break;
        case kHullGridPolar:
            return Polar(first, second, *dwg, corners);
        case kHullGridIsoTop:
            a = kDeg30;
            b = kDeg150;
            break;
        case kHullGridIsoLeft:
            a = kDeg90;
            b = kDeg150;
            break;
        case kHullGridIsoRight:
            a = kDeg30;
            b = kDeg90;
            break;
        default:
            break; // both directions 0: the lines never meet
        }
        // At grid angle 0, (0,0) and (5,3) give h (5,0) and i (0,3).
        double hx = 0, hy = 0, ix = 0, iy = 0;
        if (!Meet(first, a, second, b, hx, hy) || !Meet(first, b, second, a, ix, iy))
            return 0;
        KtGePoint3d h(hx, hy, second.z), i(ix, iy, first.z), far = second;
        if (square) {
            const AcGeVector3d toH(hx - first.x, hy - first.y, 0), toI(ix - first.x, iy - first.y, 0);
            const double d1 = toH.length(), d2 = toI.length();
            if (!(d1 > 0) || !(d2 > 0))
                return 0;
            // The longer side is cut to the shorter and the far corner rebuilt from the side that
            // stays: h (5,0) and i (0,3) become h (3,0) and far (3,3).
            if (d2 > d1) {
                const AcGeVector3d u = toI / d2 * d1;
                i = KtGePoint3d(first.x + u.x, first.y + u.y, first.z);
                far = KtGePoint3d(hx + u.x, hy + u.y, second.z);
            } else {
                const AcGeVector3d u = toH / d1 * d2;
                h = KtGePoint3d(first.x + u.x, first.y + u.y, second.z);
                far = KtGePoint3d(ix + u.x, iy + u.y, second.z);
            }
        }
        corners[0] = first;
        corners[1] = h;
        corners[2] = far;
        corners[3] = i;
        // Happens when the second point lies on a grid direction through the first, which leaves
        // no area.
        if (corners[1].isEqualTo(corners[0]) || corners[3].isEqualTo(corners[0]))
            return 0;
    }
    KtGe::Straighten(corners[0], corners[1], kStraighten);
    KtGe::Straighten(corners[1], corners[2], kStraighten);
    KtGe::Straighten(corners[2], corners[3], kStraighten);
    KtGe::Straighten(corners[0], corners[3], kStraighten);
    for (int k = 0; k < 4; ++k)
        if (!Finite(corners[k]))
            return 0;
    return 1;
}
