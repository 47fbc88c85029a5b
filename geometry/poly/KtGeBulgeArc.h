#pragma once
// The arc a polyline vertex's bulge puts between its point and the next one,
// and the points that cut it into equal steps, as the bulge-to-segments
// conversions share them.
#include <cmath>
#include <utility>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"

namespace ktpoly {

// The arc runs counter-clockwise; for a negative bulge it runs from the
// second point to the first, and negative says so.
struct BulgeArc {
    AcGeCircArc2d arc;
    bool negative = false;
};

// The arc of bulge from `from` to `to`; false when the points coincide or the
// bulge gives no finite radius.
inline bool BulgeArcOf(const KtGePoint3d& from, const KtGePoint3d& to, double bulge, BulgeArc& out)
{
    AcGePoint2d p(from.x, from.y);
    AcGePoint2d q(to.x, to.y);
    out.negative = bulge < 0;
    if (out.negative)
        std::swap(p, q);
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    if (!(chord > 0.0))
        return false;
    out.arc.set(p, q, std::fabs(chord * bulge * 0.5), false);
    return out.arc.radius() > 0.0 && std::isfinite(out.arc.radius());
}

// The angle the arc sweeps, counter-clockwise.
inline double BulgeArcSweep(const BulgeArc& b) { return b.arc.endAng() - b.arc.startAng(); }

// The n - 1 points inside the arc at n equal steps, in the bulge's own
// direction (from its vertex towards the next), each given to put(x, y).
template <class Put>
void BulgeArcSteps(const BulgeArc& b, unsigned n, Put put)
{
    constexpr double kTwoPi = 6.283185307179586;
    const AcGeCircArc2d& arc = b.arc;
    double step = BulgeArcSweep(b) / n;
    const double ref = std::atan2(arc.refVec().y, arc.refVec().x);
    double a = (b.negative ? arc.endAng() : arc.startAng()) + ref;
    if (b.negative)
        step = -step;
    if (a > kTwoPi)
        a -= kTwoPi;
    const AcGePoint2d c = arc.center();
    const double rad = arc.radius();
    for (unsigned s = 1; s < n; ++s) {
        a += step;
        put(c.x + rad * std::cos(a), c.y + rad * std::sin(a));
    }
}

} // namespace ktpoly
