#include "geometry/ge/AcGeCurveCurveInt.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeOffsetCurve.h"
#include "geometry/ge/GeShapes.h"

namespace {

// ---- Offset curves -----------------------------------------------------------------
// The offset of a line or segment is a line or segment moved sideways, and
// that of a circular arc an arc of the same centre; those are intersected
// exactly. Any other offset curve (of an ellipse, of an offset curve) is
// followed numerically: its chords are intersected with the other curve and
// each crossing is refined by Newton steps on both parameters.

enum class Reduced { Exact, Numeric, None };

AcGeVector2d leftOf(const AcGeVector2d& v) { return {-v.y, v.x}; }

// The exact curve of an offset curve, when there is one; None for an
// offset that leaves no curve (an arc offset through its centre).
Reduced reduce(const AcGeCurve2d& c, std::unique_ptr<AcGeCurve2d>& out)
{
    if (c.kind() != AcGeCurveKind::kOffsetCurve)
        return Reduced::Exact;
    const auto& offset = static_cast<const AcGeOffsetCurve2d&>(c);
    const AcGeCurve2d* base = offset.curve();
    const double d = offset.offsetDistance();
    if (base == nullptr || !std::isfinite(d))
        return Reduced::None;
    switch (base->kind()) {
    case AcGeCurveKind::kLine: {
        const auto& line = static_cast<const AcGeLine2d&>(*base);
        const double len = line.vector().length();
        if (!(len > 0.0))
            return Reduced::None;
        const AcGeVector2d shift = leftOf(line.vector()) * (d / len);
        out = std::make_unique<AcGeLine2d>(line.pointOnLine() + shift, line.vector());
        return Reduced::Exact;
    }
    case AcGeCurveKind::kLineSeg: {
        const auto& seg = static_cast<const AcGeLineSeg2d&>(*base);
        const double len = seg.vector().length();
        if (!(len > 0.0))
            return Reduced::None;
        const AcGeVector2d shift = leftOf(seg.vector()) * (d / len);
        out = std::make_unique<AcGeLineSeg2d>(seg.startPoint() + shift, seg.endPoint() + shift);
        return Reduced::Exact;
    }
    case AcGeCurveKind::kCircArc: {
        const auto& arc = static_cast<const AcGeCircArc2d&>(*base);
        // Left of the way round: inwards counter-clockwise, outwards clockwise.
        const double r = arc.isClockWise() ? arc.radius() + d : arc.radius() - d;
        if (!(r > 0.0) || !std::isfinite(r))
            return Reduced::None;
        out = std::make_unique<AcGeCircArc2d>(
            arc.center(), r, arc.startAng(), arc.endAng(), arc.refVec(), arc.isClockWise());
        return Reduced::Exact;
    }
    case AcGeCurveKind::kEllipArc:
    case AcGeCurveKind::kOffsetCurve: return Reduced::Numeric;
    }
    return Reduced::None;
}

bool boundedInterval(const AcGeCurve2d& c, double& lo, double& hi)
{
    AcGeInterval range;
    c.getInterval(range);
    lo = range.lowerBound();
    hi = range.upperBound();
    return range.isBounded() && std::isfinite(lo) && std::isfinite(hi) && lo <= hi;
}

bool within(const AcGeCurve2d& c, double t)
{
    double lo, hi;
    if (!boundedInterval(c, lo, hi))
        return true;
    const double slack = 1e-9 * std::max(1.0, hi - lo);
    return t >= lo - slack && t <= hi + slack;
}

// Newton steps on A(s) - B(t) = 0 from (s, t); true when they settle.
bool refine(const AcGeCurve2d& a, const AcGeCurve2d& b, double& s, double& t, double tol)
{
    for (int i = 0; i < 50; ++i) {
        AcGePoint2d pa, pb;
        AcGeVector2d da, db;
        a.evaluate(s, pa, &da, nullptr);
        b.evaluate(t, pb, &db, nullptr);
        const AcGeVector2d f = pa - pb;
        if (!std::isfinite(f.x) || !std::isfinite(f.y))
            return false;
        if (f.length() <= tol * 1e-3)
            return true;
        // [da  -db] (ds, dt) = -f
        const double det = da.x * -db.y - -db.x * da.y;
        if (det == 0.0 || !std::isfinite(det))
            return f.length() <= tol;
        const double ds = (-f.x * -db.y - -db.x * -f.y) / det;
        const double dt = (da.x * -f.y - -f.x * da.y) / det;
        s += ds;
        t += dt;
    }
    AcGePoint2d pa = a.evalPoint(s), pb = b.evalPoint(t);
    return pa.distanceTo(pb) <= tol;
}

void addDistinct(std::vector<AcGePoint3d>& out, const AcGePoint2d& p, double tol)
{
    for (const AcGePoint3d& q : out)
        if (std::fabs(q.x - p.x) <= tol && std::fabs(q.y - p.y) <= tol)
            return;
    out.emplace_back(p.x, p.y, 0.0);
}

// The crossings of a numeric curve n with the curve o (exact or numeric).
void numericIntersections(const AcGeCurve2d& n, const AcGeCurve2d& o, bool oNumeric, double tol,
    std::vector<AcGePoint3d>& out)
{
    double lo, hi;
    if (!boundedInterval(n, lo, hi))
        return;
    constexpr int kChords = 512;
    std::vector<AcGePoint2d> ns(kChords + 1), os;
    for (int i = 0; i <= kChords; ++i)
        ns[static_cast<std::size_t>(i)] = n.evalPoint(lo + (hi - lo) * i / kChords);
    double olo = 0.0, ohi = 0.0;
    if (oNumeric) {
        if (!boundedInterval(o, olo, ohi))
            return;
        os.resize(kChords + 1);
        for (int i = 0; i <= kChords; ++i)
            os[static_cast<std::size_t>(i)] = o.evalPoint(olo + (ohi - olo) * i / kChords);
    }
    for (int i = 0; i < kChords; ++i) {
        const AcGePoint2d& p0 = ns[static_cast<std::size_t>(i)];
        const AcGePoint2d& p1 = ns[static_cast<std::size_t>(i) + 1];
        if (!std::isfinite(p0.x) || !std::isfinite(p0.y) || !std::isfinite(p1.x) || !std::isfinite(p1.y)
            || p0.isEqualTo(p1))
            continue;
        const AcGeLineSeg2d chord(p0, p1);
        std::vector<AcGePoint3d> hits;
        std::vector<double> oParams;
        if (oNumeric) {
            for (int j = 0; j < kChords; ++j) {
                const AcGePoint2d& q0 = os[static_cast<std::size_t>(j)];
                const AcGePoint2d& q1 = os[static_cast<std::size_t>(j) + 1];
                // Chords whose boxes do not overlap cannot cross.
                if (q0.isEqualTo(q1) || std::max(q0.x, q1.x) < std::min(p0.x, p1.x) - tol
                    || std::min(q0.x, q1.x) > std::max(p0.x, p1.x) + tol
                    || std::max(q0.y, q1.y) < std::min(p0.y, p1.y) - tol
                    || std::min(q0.y, q1.y) > std::max(p0.y, p1.y) + tol)
                    continue;
                std::vector<AcGePoint3d> h;
                ge_detail::intersectCurves(chord, AcGeLineSeg2d(q0, q1), tol, h);
                for (const AcGePoint3d& x : h) {
                    hits.push_back(x);
                    const double f = q0.distanceTo(AcGePoint2d(x.x, x.y)) / q0.distanceTo(q1);
                    oParams.push_back(olo + (ohi - olo) * (j + f) / kChords);
                }
            }
        } else {
            ge_detail::intersectCurves(chord, o, tol, hits);
            for (const AcGePoint3d& x : hits)
                oParams.push_back(o.paramOf(AcGePoint2d(x.x, x.y)));
        }
        for (std::size_t k = 0; k < hits.size(); ++k) {
            const double f = p0.distanceTo(AcGePoint2d(hits[k].x, hits[k].y)) / p0.distanceTo(p1);
            double s = lo + (hi - lo) * (i + f) / kChords;
            double t = oParams[k];
            if (!refine(n, o, s, t, tol) || !within(n, s) || !within(o, t))
                continue;
            addDistinct(out, n.evalPoint(s), tol);
        }
    }
}

// The common points when either curve is an offset curve; false when
// neither is (the shape code answers those).
bool intersectOffsets(const AcGeCurve2d& a, const AcGeCurve2d& b, double tol, std::vector<AcGePoint3d>& out)
{
    if (a.kind() != AcGeCurveKind::kOffsetCurve && b.kind() != AcGeCurveKind::kOffsetCurve)
        return false;
    std::unique_ptr<AcGeCurve2d> ea, eb;
    const Reduced ra = reduce(a, ea), rb = reduce(b, eb);
    if (ra == Reduced::None || rb == Reduced::None)
        return true;
    const AcGeCurve2d& ca = ea ? *ea : a;
    const AcGeCurve2d& cb = eb ? *eb : b;
    if (ra == Reduced::Exact && rb == Reduced::Exact) {
        ge_detail::intersectCurves(ca, cb, tol, out);
        return true;
    }
    std::vector<AcGePoint3d> found;
    if (ra == Reduced::Numeric)
        numericIntersections(ca, cb, rb == Reduced::Numeric, tol, found);
    else
        numericIntersections(cb, ca, false, tol, found);
    for (const AcGePoint3d& p : found)
        addDistinct(out, AcGePoint2d(p.x, p.y), tol);
    return true;
}

// The common points of two curves, each with its parameter on both; make
// takes the intersection code's point to the curves' own.
template <class Curve, class Point>
void collectIntersections(const Curve& curve1, const Curve& curve2, const AcGeTol& tol,
    Point (*make)(const AcGePoint3d&), std::vector<Point>& points, std::vector<double>& params1,
    std::vector<double>& params2)
{
    std::vector<AcGePoint3d> pts;
    ge_detail::intersectCurves(curve1, curve2, tol.equalPoint(), pts);
    for (const auto& p : pts) {
        Point q = make(p);
        points.push_back(q);
        params1.push_back(curve1.paramOf(q, tol));
        params2.push_back(curve2.paramOf(q, tol));
    }
}

bool paramsAt(int i, int count, const std::vector<double>& params1, const std::vector<double>& params2,
    double& param1, double& param2)
{
    if (i < 0 || i >= count)
        return false;
    param1 = params1[static_cast<std::size_t>(i)];
    param2 = params2[static_cast<std::size_t>(i)];
    return true;
}

} // namespace

AcGeCurveCurveInt2d::AcGeCurveCurveInt2d(const AcGeCurve2d& curve1, const AcGeCurve2d& curve2, const AcGeTol& tol)
{
    std::vector<AcGePoint3d> pts;
    if (!intersectOffsets(curve1, curve2, tol.equalPoint(), pts)) {
        collectIntersections(curve1, curve2, tol, &ge_detail::to2d, m_points, m_params1, m_params2);
        return;
    }
    // An offset line or arc runs with its base's parameters: those of the
    // exact curve it reduces to.
    std::unique_ptr<AcGeCurve2d> e1, e2;
    reduce(curve1, e1);
    reduce(curve2, e2);
    const AcGeCurve2d& c1 = e1 ? *e1 : curve1;
    const AcGeCurve2d& c2 = e2 ? *e2 : curve2;
    for (const AcGePoint3d& p : pts) {
        const AcGePoint2d q(p.x, p.y);
        m_points.push_back(q);
        m_params1.push_back(c1.paramOf(q, tol));
        m_params2.push_back(c2.paramOf(q, tol));
    }
}

AcGePoint2d AcGeCurveCurveInt2d::intPoint(int i) const
{
    return i >= 0 && i < numIntPoints() ? m_points[static_cast<std::size_t>(i)] : AcGePoint2d::kOrigin;
}

bool AcGeCurveCurveInt2d::getIntParams(int i, double& param1, double& param2) const
{
    return paramsAt(i, numIntPoints(), m_params1, m_params2, param1, param2);
}

AcGeCurveCurveInt3d::AcGeCurveCurveInt3d(const AcGeCurve3d& curve1, const AcGeCurve3d& curve2, const AcGeTol& tol)
{
    collectIntersections(curve1, curve2, tol, &ge_detail::as3d, m_points, m_params1, m_params2);
}

AcGePoint3d AcGeCurveCurveInt3d::intPoint(int i) const
{
    return i >= 0 && i < numIntPoints() ? m_points[static_cast<std::size_t>(i)] : AcGePoint3d::kOrigin;
}

bool AcGeCurveCurveInt3d::getIntParams(int i, double& param1, double& param2) const
{
    return paramsAt(i, numIntPoints(), m_params1, m_params2, param1, param2);
}
