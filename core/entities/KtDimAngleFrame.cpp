#include "core/entities/KtDimAngleFrame.h"

#include <cmath>
#include <utility>

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeAngle.h"

namespace {

// The side test's zero: the arc point counts as lying on a line.
constexpr double kOnLine = 1e-6;

bool Finite(const AcGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

double Direction(const AcGePoint3d& from, const AcGePoint3d& to)
{
    return KtGeAngle::Angle(to.y - from.y, to.x - from.x);
}

// Where the line through q parallel to p->r meets the line a->b.
bool ParallelMeets(const AcGePoint3d& q, const AcGePoint3d& p, const AcGePoint3d& r, const AcGePoint3d& a,
    const AcGePoint3d& b, AcGePoint3d& meet)
{
    const AcGePoint3d along(q.x + (r.x - p.x), q.y + (r.y - p.y), 0.0);
    return KtGe::Intersect(q, along, a, b, &meet) != 0 && Finite(meet);
}

} // namespace

int KtDimAngleSolve(const KtGePoint3d* points, KtDimAngleFrame& frame)
{
    if (!points)
        return 0;
    for (int i = 0; i < 5; ++i)
        if (!Finite(points[i]))
            return 0;
    const KtGePoint3d& p0 = points[0];
    const KtGePoint3d& p1 = points[1];
    const KtGePoint3d& p2 = points[2];
    const KtGePoint3d& p3 = points[3];
    const KtGePoint3d& q = points[4];

    AcGePoint3d crossing;
    if (KtGe::Intersect(p0, p1, p2, p3, &crossing) == 0 || !Finite(crossing))
        return 0;
    KtDimAngleFrame f;
    f.vertex.set(crossing.x, crossing.y, 0.0);
    f.radius = std::hypot(q.x - f.vertex.x, q.y - f.vertex.y);
    if (!std::isfinite(f.radius))
        return 0;

    // Each ray runs towards the arc point's side of its own line: where the
    // parallel to the other line through the arc point meets it. On the
    // other line the arc point gives no side, and the line's own direction
    // is taken.
    f.start = Direction(p0, p1);
    if (std::fabs(KtGe::DotProduct(q, p2, p3)) >= kOnLine) {
        AcGePoint3d meet;
        if (!ParallelMeets(q, p2, p3, p0, p1, meet))
            return 0;
        f.start = Direction(f.vertex, meet);
    }
    f.end = Direction(p2, p3);
    if (std::fabs(KtGe::DotProduct(q, p0, p1)) >= kOnLine) {
        AcGePoint3d meet;
        if (!ParallelMeets(q, p0, p1, p2, p3, meet))
            return 0;
        if (!(KtGePoint3d(meet.x, meet.y, 0.0) == f.vertex))
            f.end = Direction(f.vertex, meet);
    }

    f.line1.set(p0, p1);
    f.line2.set(p2, p3);
    double sweep = 0.0;
    KtGeAngle::Compare(f.end, f.start, sweep);
    if (sweep < 0.0) {
        sweep = -sweep;
        std::swap(f.start, f.end);
        std::swap(f.line1, f.line2);
        f.exchanged = true;
    }
    f.sweep = sweep;
    f.arcStart.SetPolar(AcGePoint2d(f.vertex.x, f.vertex.y), f.radius, KtGeAngle(f.start));
    f.arcEnd.SetPolar(AcGePoint2d(f.vertex.x, f.vertex.y), f.radius, KtGeAngle(f.end));
    if (!Finite(f.arcStart) || !Finite(f.arcEnd))
        return 0;
    frame = f;
    return 1;
}
