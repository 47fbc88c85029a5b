// KtGe's computations with points, lines and planes.
#include <algorithm>
#include <cmath>

#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

// 3 on the segment, 2 beyond its end, 1 before its start.
unsigned positionCode(double t)
{
    if (t > -1e-6 && t < 1.000001)
        return 3;
    return t > 1.0 ? 2 : 1;
}

} // namespace

unsigned KtGe::Intersect(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3, const AcGePoint2d& p4,
    AcGePoint2d* out)
{
    AcGeVector2d d1 = p2 - p1, d2 = p4 - p3;
    double h = d1.x * d2.y - d1.y * d2.x;
    // The bound is an area, not an angle: nearly parallel long lines still meet.
    if (!(std::fabs(h) >= 1e-6))
        return 0;
    double t = ((p1.y - p3.y) * d2.x - (p1.x - p3.x) * d2.y) / h;
    double u = (d1.x * (p1.y - p3.y) - d1.y * (p1.x - p3.x)) / h;
    // Infinite or NaN coordinates give no meeting point to place.
    if (!std::isfinite(t) || !std::isfinite(u))
        return 0;
    if (out)
        *out = p1 + d1 * t;
    return positionCode(t) * 256 + positionCode(u);
}

unsigned KtGe::Intersect(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3, const AcGePoint3d& p4,
    AcGePoint3d* out)
{
    AcGePoint2d q;
    unsigned code = Intersect(AcGePoint2d(p1.x, p1.y), AcGePoint2d(p2.x, p2.y), AcGePoint2d(p3.x, p3.y),
        AcGePoint2d(p4.x, p4.y), out ? &q : nullptr);
    if (code && out)
        out->set(q.x, q.y, 0.0);
    return code;
}

unsigned KtGe::Intersect(const AcGeLineSeg2d& a, const AcGeLineSeg2d& b, AcGePoint2d* out)
{
    return Intersect(a.startPoint(), a.endPoint(), b.startPoint(), b.endPoint(), out);
}

unsigned KtGe::Intersect(const AcGePoint2d&, const AcGeVector2d&, const AcGePoint2d&, const AcGeVector2d&, AcGePoint2d*)
{
    return 0;
}

unsigned KtGe::Intersect(const AcGePoint3d&, const AcGeVector3d&, const AcGePoint3d&, const AcGeVector3d&, AcGePoint3d*)
{
    return 0;
}

AcGePoint2d KtGe::Interpolate(const AcGePoint2d& a, const AcGePoint2d& b, double t) { return a + (b - a) * t; }
AcGePoint3d KtGe::Interpolate(const AcGePoint3d& a, const AcGePoint3d& b, double t) { return a + (b - a) * t; }
AcGePoint2d KtGe::Interpolate(const AcGePoint2d& p, const AcGeVector2d& v, double t) { return p + v * t; }
AcGePoint3d KtGe::Interpolate(const AcGePoint3d& p, const AcGeVector3d& v, double t) { return p + v * t; }
AcGePoint2d KtGe::Interpolate(const AcGeLineSeg2d& s, double t) { return Interpolate(s.startPoint(), s.endPoint(), t); }
AcGePoint3d KtGe::Interpolate(const AcGeLineSeg3d& s, double t) { return Interpolate(s.startPoint(), s.endPoint(), t); }

double KtGe::DotProduct(const AcGePoint2d& p, const AcGePoint2d& a, const AcGePoint2d& b)
{
    return (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
}

double KtGe::DotProduct(const AcGePoint3d& p, const AcGePoint3d& a, const AcGePoint3d& b)
{
    return (p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x);
}

bool KtGe::isCoincident(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const KtGeTol& tol)
{
    return a.isEqualTo(b, tol) || b.isEqualTo(c, tol) || a.isEqualTo(c, tol);
}

bool KtGe::isCoincident(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const KtGeTol& tol)
{
    return a.isEqualTo(b, tol) || b.isEqualTo(c, tol) || a.isEqualTo(c, tol);
}

bool KtGe::isColinear(const AcGePoint2d& a, const AcGePoint2d& b, const AcGePoint2d& c, const KtGeTol& tol)
{
    // A line through two equal points has no direction: such points lie on
    // one line with any third.
    if (a.isEqualTo(b, tol) || a.isEqualTo(c, tol))
        return true;
    return AcGeLine2d(a, b).isColinearTo(AcGeLine2d(a, c), tol);
}

bool KtGe::isColinear(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c, const KtGeTol& tol)
{
    if (a.isEqualTo(b, tol) || a.isEqualTo(c, tol))
        return true;
    return AcGeLine3d(a, b).isColinearTo(AcGeLine3d(a, c), tol);
}

AcGePoint3d KtGe::Center(const AcGePoint3d& p, const AcGePoint3d& q, const AcGePoint3d& r)
{
    return {(p.x + q.x + r.x) / 3.0, (p.y + q.y + r.y) / 3.0, (p.z + q.z + r.z) / 3.0};
}

double KtGe::Determinant(double a, double b, double c, double d) { return a * d - b * c; }

double KtGe::Determinant(double a, double b, double c, double d, double e, double f, double g, double h, double i)
{
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

void KtGe::ArbitraryAxes(const AcGeVector3d& n, AcGeVector3d& xAxis, AcGeVector3d& yAxis)
{
    constexpr double kLimit = 1.0 / 64.0;
    if (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit)
        xAxis = AcGeVector3d::kYAxis.crossProduct(n);
    else
        xAxis = AcGeVector3d::kZAxis.crossProduct(n);
    xAxis.normalize();
    yAxis = n.crossProduct(xAxis);
    yAxis.normalize();
}

double KtGe::Round(double v, double w)
{
    if (std::fabs(w) < 1e-6)
        return v;
    return v > 0.0 ? std::floor(v + w / 2.0) : std::ceil(v - w / 2.0);
}

double KtGe::RoundOff(double v, double s)
{
    if (std::fabs(s) < 1e-6)
        return v;
    return s * std::floor(v / s + 0.5);
}

void KtGe::RoundOut(double& low, double& high, double s)
{
    if (std::fabs(s) < 1e-6)
        return;
    low = s * std::floor(low / s);
    high = s * std::ceil(high / s);
}

void KtGe::RoundOut(KtGeAngle& low, KtGeAngle& high, const KtGeAngle& s)
{
    double lo = low, hi = high;
    RoundOut(lo, hi, double(s));
    low = lo;
    high = hi;
}

bool KtGe::Solve(double& x, double& y, double a, double b, double c, double d, double e, double f, double tol)
{
    double det = a * e - b * d;
    if (!(std::fabs(det) >= tol))
        return false;
    // Coefficients that are not finite give no solution to report.
    double sx = (c * e - b * f) / det, sy = (a * f - c * d) / det;
    if (!std::isfinite(sx) || !std::isfinite(sy))
        return false;
    x = sx;
    y = sy;
    return true;
}

bool KtGe::Solve(double& x, double& y, double& z, double a, double b, double c, double d, double e, double f,
    double g, double h, double l, double m, double o, double r, double tol)
{
    double det = Determinant(a, b, c, e, f, g, l, m, o);
    if (!(std::fabs(det) >= tol))
        return false;
    double sx = Determinant(d, b, c, h, f, g, r, m, o) / det;
    double sy = Determinant(a, d, c, e, h, g, l, r, o) / det;
    double sz = Determinant(a, b, d, e, f, h, l, m, r) / det;
    if (!std::isfinite(sx) || !std::isfinite(sy) || !std::isfinite(sz))
        return false;
    x = sx;
    y = sy;
    z = sz;
    return true;
}

bool KtGe::Clipt(double denom, double num, double& tEnter, double& tLeave, bool useTol, double tol)
{
    if (denom > 0.0) {
        double t = num / denom;
        if (t > tLeave)
            return false;
        tEnter = std::max(tEnter, t);
        return true;
    }
    if (denom < 0.0) {
        double t = num / denom;
        if (t < tEnter)
            return false;
        tLeave = std::min(tLeave, t);
        return true;
    }
    if (num > 0.0 && (!useTol || !IsZero(num, tol)))
        return false;
    return true;
}

void KtGe::Straighten(const AcGePoint2d& ref, AcGePoint2d& p, double distance)
{
    if (std::fabs(p.x - ref.x) < distance)
        p.x = ref.x;
    if (std::fabs(p.y - ref.y) < distance)
        p.y = ref.y;
}

void KtGe::Straighten(const AcGePoint3d& ref, AcGePoint3d& p, double distance)
{
    if (std::fabs(p.x - ref.x) < distance)
        p.x = ref.x;
    if (std::fabs(p.y - ref.y) < distance)
        p.y = ref.y;
    if (std::fabs(p.z - ref.z) < distance)
        p.z = ref.z;
}

KtGeArea KtGe::Area(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    // Heron's formula in the arrangement that stays exact for needle-thin
    // triangles; rounding can leave a tiny negative product for collinear
    // points, which is an area of 0.
    double s[3] = {p1.distanceTo(p2), p2.distanceTo(p3), p3.distanceTo(p1)};
    std::sort(s, s + 3, [](double x, double y) { return x > y; });
    double a = s[0], b = s[1], c = s[2];
    double prod = (a + (b + c)) * (c - (a - b)) * (c + (a - b)) * (a + (b - c));
    if (!(prod > 0.0))
        return 0.0;
    return 0.25 * std::sqrt(prod);
}

AcGePlane KtGe::FitPlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    AcGePoint3d c = Center(p1, p2, p3);
    AcGeVector3d u1 = (p1 - c).normal(), u2 = (p2 - c).normal(), u3 = (p3 - c).normal();
    double B = std::fabs(u1.dotProduct(u2)), C = std::fabs(u2.dotProduct(u3)), D = std::fabs(u3.dotProduct(u1));
    AcGeVector3d n;
    if (B < C && B < D)
        n = u1.crossProduct(u2);
    else if (B < C)
        n = u3.crossProduct(u1);
    else if (C < D)
        n = u2.crossProduct(u3);
    else
        n = u3.crossProduct(u1);
    return AcGePlane(c, n);
}

namespace {

bool degenerate(const AcGePoint3d& a, const AcGePoint3d& b, const AcGePoint3d& c)
{
    return KtGe::isCoincident(a, b, c, KtGe::m_tol) || KtGe::isColinear(a, b, c, KtGe::m_tol);
}

// Three points that span a list of five or more: the consecutive triple of
// the largest triangle, or when every such triple is degenerate, the first
// point, the point farthest from it and the point farthest from their line.
bool spanningTriple(const KtGePoint3dPtrList& pts, const AcGePoint3d*& a, const AcGePoint3d*& b,
    const AcGePoint3d*& c)
{
    int n = pts.GetCount();
    double best = -1.0;
    for (int i = 0; i < n; ++i) {
        const AcGePoint3d *p = pts[i], *q = pts[(i + 1) % n], *r = pts[(i + 2) % n];
        double area = KtGe::Area(*p, *q, *r);
        if (area > best) {
            best = area;
            a = p;
            b = q;
            c = r;
        }
    }
    if (!degenerate(*a, *b, *c))
        return true;
    a = pts[0];
    double far = -1.0;
    for (const KtGePoint3d* p : pts)
        if (a->distanceTo(*p) > far) {
            far = a->distanceTo(*p);
            b = p;
        }
    AcGeLine3d line(*a, *b);
    far = -1.0;
    for (const KtGePoint3d* p : pts)
        if (line.distanceTo(*p) > far) {
            far = line.distanceTo(*p);
            c = p;
        }
    return !degenerate(*a, *b, *c);
}

} // namespace

bool KtGe::FitPlane(const KtGePoint3dPtrList& points, AcGePlane& plane)
{
    int n = points.GetCount();
    // A point that is missing or not finite has no place on any plane; the
    // equality and collinearity tests would not catch it (NaN compares
    // unequal to everything) and the plane would come out as NaN.
    auto unusable = [](const KtGePoint3d* p) {
        return p == nullptr || !std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z);
    };
    if (n < 3 || std::any_of(points.begin(), points.end(), unusable))
        return false;
    if (n == 3) {
        if (degenerate(*points[0], *points[1], *points[2]))
            return false;
        plane = FitPlane(*points[0], *points[1], *points[2]);
        return true;
    }
    if (n == 4) {
        const KtGePoint3d* p[4] = {points[0], points[1], points[2], points[3]};
        int best = 0;
        double bestArea = -1.0;
        for (int k = 0; k < 4; ++k) {
            double area = Area(*p[k], *p[(k + 1) % 4], *p[(k + 2) % 4]);
            if (area > bestArea) {
                bestArea = area;
                best = k;
            }
        }
        const KtGePoint3d &a = *p[best], &b = *p[(best + 1) % 4], &c = *p[(best + 2) % 4];
        if (degenerate(a, b, c))
            return false;
        plane = FitPlane(a, b, c);
        return true;
    }
    // Five or more points (a face or loop of any size): a spanning triple
    // gives the plane, and the normal is turned to follow the order of the
    // points by the right-hand rule (Newell's normal of the loop).
    const AcGePoint3d *a = nullptr, *b = nullptr, *c = nullptr;
    if (!spanningTriple(points, a, b, c))
        return false;
    AcGePlane fitted = FitPlane(*a, *b, *c);
    AcGeVector3d newell;
    for (int i = 0; i < n; ++i) {
        const KtGePoint3d &p = *points[i], &q = *points[(i + 1) % n];
        newell += AcGeVector3d((p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y));
    }
    if (!newell.isZeroLength() && newell.dotProduct(fitted.normal()) < 0.0)
        fitted.set(fitted.pointOnPlane(), -fitted.normal());
    plane = fitted;
    return true;
}

double KtGe::safeDivide(double a, double b)
{
    if (std::fabs(b) < 1e-6)
        return a;
    return a / b;
}

double KtGe::safeModulus(double a, double b)
{
    if (std::fabs(b) < 1e-6)
        return 0.0;
    return std::fmod(a, b);
}

bool KtGe::bulgeToArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, double bulge, const AcGeVector3d& normal,
    AcGeCircArc3d& arc)
{
    const AcGePoint3d& s = bulge < 0.0 ? p2 : p1;
    const AcGePoint3d& e = bulge < 0.0 ? p1 : p2;
    double b = std::fabs(bulge);
    AcGeVector3d chordVec = e - s;
    double chord = chordVec.length();
    double theta = 4.0 * std::atan(b);
    if (chordVec.isZeroLength() || normal.isZeroLength())
        return false;
    AcGeVector3d w = chordVec.crossProduct(normal);
    if (w.isZeroLength())
        return false;
    // 2 sin(theta/2) and the radius chord / (2 sin(theta/2)) in the bulge's
    // own terms (sin(theta/2) = 2b / (1 + b^2)): the sine of an angle near a
    // half turn loses most of its digits, and the radius with them. A bulge
    // of 0 (or one that is not a number) has no finite radius; a chord that
    // spans almost nothing of its circle (2 sin(theta/2) below the fixed
    // 1e-6, as for a bulge near 0 or one beyond about 4e6) is refused as the
    // plane arc's bulge construction refuses it.
    double twoSin = 4.0 * b / (1.0 + b * b);
    if (!(b > 0.0) || !(twoSin >= 1e-6))
        return false;
    double r = chord * (1.0 + b * b) / (4.0 * b);
    // The sagitta b chord / 2 less the radius, without the cancellation.
    double rise = chord * (b * b - 1.0) / (4.0 * b);
    if (!std::isfinite(r) || !std::isfinite(rise))
        return false;
    w.normalize();
    AcGePoint3d centre = KtGe::Center(s, e) + w * rise;
    arc.set(centre, normal, s - centre, r, 0.0, theta);
    return true;
}

bool KtGe::isCoplanar(const KtGePoint3dPtrList& points, const KtGeTol& tol)
{
    if (points.GetCount() < 4)
        return true;
    AcGePlane plane;
    if (!FitPlane(points, plane))
        return false;
    for (const KtGePoint3d* p : points)
        if (!(std::fabs(plane.signedDistanceTo(*p)) <= tol.equalPoint()))
            return false;
    return true;
}

AcGePoint3d KtGe::EvalBezier(int degree, const AcGePoint3d* controls, double t)
{
    if (!controls)
        return AcGePoint3d::kOrigin;
    degree = std::clamp(degree, 0, 3);
    AcGePoint3d p[4];
    for (int i = 0; i <= degree; ++i)
        p[i] = controls[i];
    for (int i = degree - 1; i >= 0; --i)
        for (int j = 0; j <= i; ++j)
            p[j] = AcGePoint3d((1.0 - t) * p[j].x + t * p[j + 1].x, (1.0 - t) * p[j].y + t * p[j + 1].y,
                (1.0 - t) * p[j].z + t * p[j + 1].z);
    return p[0];
}
