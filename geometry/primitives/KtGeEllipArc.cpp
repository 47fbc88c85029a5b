#include "geometry/primitives/KtGeEllipArc.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeCurveCurveInt.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/GeNumerics.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGeTurns.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
// The quarter turn of the conjugate-radii construction, as it has always been used.
constexpr double kQuarter = KtGeAngle::kDirectionHalfPi;

double angleTol() { return KtGe::m_tol.equalAngle(); }

using kt_turns::kNoTurns;
using kt_turns::nearTurns;

// Whole turns off while at least 2pi less the angle tolerance, then on
// while negative: [0, 2pi). After nearTurns at most 64 turns remain, so
// the counts of the walks here never cut a walk short.
double normalised(double a)
{
    if (!std::isfinite(a))
        return a;
    a = nearTurns(a, 0.0);
    for (int i = 0; i < 70 && a >= kTwoPi - angleTol(); ++i)
        a -= kTwoPi;
    for (int i = 0; i < 70 && a < 0.0; ++i)
        a += kTwoPi;
    return a;
}

// Into [t - pi, t + pi] by one turn either way.
double intoWindow(double theta, double t)
{
    if (theta > t + kPi)
        theta -= kTwoPi;
    if (theta < t - kPi)
        theta += kTwoPi;
    return theta;
}

void collect(const AcGeCurveCurveInt3d& cci, KtGePoint3dArray& points)
{
    points.RemoveAll();
    for (int i = 0; i < cci.numIntPoints(); ++i) {
        KtGePoint3d p = cci.intPoint(i);
        bool known = false;
        for (int j = 0; j < points.GetSize() && !known; ++j)
            known = !(points[j] != p);
        if (!known)
            points.Add(p);
    }
}

} // namespace

const int KtGeEllipArc3d::numFullEllipsePoints = 72;

KtGeEllipArc3d::KtGeEllipArc3d(const AcGePoint3d& centre, const AcGeVector3d& majorAxis,
    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius, double start, double end)
    : AcGeEllipArc3d(centre, majorAxis, minorAxis, majorRadius, minorRadius, start, end)
{
}

KtGeEllipArc3d::KtGeEllipArc3d(const KtGeCircArc2d& arc)
    : AcGeEllipArc3d(AcGePoint3d(arc.Center().x, arc.Center().y, 0.0), AcGeVector3d::kXAxis,
          AcGeVector3d::kYAxis, arc.Radius(), arc.Radius(), arc.StartAng(), arc.EndAng())
{
}

double KtGeEllipArc3d::paramToAngle(double t, double r)
{
    return intoWindow(std::atan2(r * std::sin(t), std::cos(t)), t);
}

double KtGeEllipArc3d::angleToParam(double theta, double r)
{
    return intoWindow(std::atan2(std::sin(theta), r * std::cos(theta)), theta);
}

bool KtGeEllipArc3d::AxesFromConjugateRadii(const AcGeVector3d& r1, const AcGeVector3d& r2,
    const AcGeVector3d& normal, AcGeVector3d& major, AcGeVector3d& minor)
{
    constexpr double kShort = 1e-12;
    if (!(r1.length() >= kShort) || !(r2.length() >= kShort) || !(normal.length() >= kShort))
        return false;
    AcGeVector3d n = normal.normal();
    if (r1.isParallelTo(r2) || !r1.isPerpendicularTo(n) || !r2.isPerpendicularTo(n))
        return false;
    AcGeVector3d a, b;
    if (r1.isPerpendicularTo(r2)) {
        // Already the axes; the longer one is the major axis, as the
        // construction below always gives it.
        bool swap = r2.length() > r1.length();
        a = swap ? r2 : r1;
        b = swap ? r1 : r2;
    } else {
        AcGeVector3d w = r2;
        w.rotateBy(kQuarter, r2.crossProduct(r1));
        AcGeVector3d s = (r1 + w) / 2, d = (r1 - w) / 2;
        double ls = s.length(), ld = d.length();
        double la = ls + ld, lb = ls - ld;
        if (d.isZeroLength()) {
            // Equal conjugate radii at a right angle within rounding: a circle.
            a = r1.normal() * la;
            b = n.crossProduct(r1).normal() * lb;
        } else {
            AcGeVector3d e = d.normal();
            a = (r1 + e * lb).normal() * la;
            b = (r1 - e * la).normal() * lb;
        }
    }
    if (a.crossProduct(b).dotProduct(n) < 0.0)
        b = -b;
    major = a;
    minor = b;
    return true;
}

double KtGeEllipArc3d::length() const
{
    const double s = startAng(), e = endAng();
    // A stored sweep of one turn (to the rounding of the angles) is the
    // whole ellipse, whatever its normalised angles would be.
    if (std::fabs(e - s - kTwoPi) <= 8.0 * DBL_EPSILON * std::max({std::fabs(s), std::fabs(e), kTwoPi}))
        return ge_detail::ellipsePerimeter(majorRadius(), minorRadius());
    return length(startAngle(), endAngle());
}

double KtGeEllipArc3d::startAngle() const { return normalised(startAng()); }

double KtGeEllipArc3d::endAngle() const
{
    double s = startAngle(), e = endAng();
    if (!std::isfinite(s) || !std::isfinite(e))
        return e;
    e = nearTurns(e, s);
    for (int i = 0; i < 70 && e > s + kTwoPi; ++i)
        e -= kTwoPi;
    for (int i = 0; i < 70 && KtGeAngle(e) <= KtGeAngle(s); ++i)
        e += kTwoPi;
    return e;
}

double KtGeEllipArc3d::angleAtParam(double t) const { return normalised(paramToAngle(t, radiusRatio())); }

double KtGeEllipArc3d::paramAtAngle(double theta) const { return normalised(angleToParam(theta, radiusRatio())); }

double KtGeEllipArc3d::normalIncludedAngle() const
{
    double d = angleAtParam(endAngle()) - angleAtParam(startAngle());
    if (!std::isfinite(d))
        return d;
    for (int i = 0; i < 4 && d > kTwoPi + angleTol(); ++i)
        d -= kTwoPi;
    for (int i = 0; i < 4 && d <= angleTol(); ++i)
        d += kTwoPi;
    return d;
}

double KtGeEllipArc3d::angleOf(const AcGePoint3d& p, double from) const
{
    // The parameter of the point on the whole ellipse: the arc's own
    // parameter search stops at the ends of the sweep, which would answer an
    // end for every point beyond it (the circular arc answers the point's
    // own direction there too).
    const AcGeEllipArc3d whole(center(), majorAxis(), minorAxis(), majorRadius(), minorRadius(), 0.0, kTwoPi);
    double a = whole.paramOf(p);
    if (!std::isfinite(a) || !std::isfinite(from))
        return a;
    if (std::fabs(from) > kNoTurns)
        return from;
    a = nearTurns(a, from);
    for (int i = 0; i < 70 && KtGeAngle(a) >= KtGeAngle(from + kTwoPi); ++i)
        a -= kTwoPi;
    for (int i = 0; i < 70 && a < from; ++i)
        a += kTwoPi;
    return a;
}

bool KtGeEllipArc3d::evalAngle(const AcGePoint3d& p, double& t) const
{
    if (KtGePoint3d(p).IsEqualTo(center(), KtGe::m_tol))
        return false;
    AcGeVector3d v = p - center(), M = majorAxis();
    double lm = M.length() * v.length();
    if (!(lm > 0.0))
        return false;
    AcGeVector3d mv = M.crossProduct(v);
    double c = M.dotProduct(v) / lm, s = mv.length() / lm;
    if (mv.dotProduct(normal()) < 0.0)
        s = -s;
    double a = std::atan2(s, radiusRatio() * c);
    if (a < 0.0)
        a += kTwoPi;
    if (KtGe::IsEqualTo(a, kTwoPi))
        a = 0.0;
    t = a;
    return true;
}

double KtGeEllipArc3d::evalOffsetAngle(double t, double distance) const
{
    return normalised(paramAtLength(t, std::fabs(distance), distance >= 0.0));
}

double KtGeEllipArc3d::majorAngle() const { return std::atan2(majorAxis().y, majorAxis().x); }

double KtGeEllipArc3d::radiusRatio() const
{
    return majorRadius() != 0.0 ? minorRadius() / majorRadius() : 0.0;
}

AcGePoint3d KtGeEllipArc3d::focus1() const
{
    double f = std::sqrt(std::fmax(0.0, majorRadius() * majorRadius() - minorRadius() * minorRadius()));
    return center() + majorAxis() * f;
}

AcGePoint3d KtGeEllipArc3d::focus2() const
{
    double f = std::sqrt(std::fmax(0.0, majorRadius() * majorRadius() - minorRadius() * minorRadius()));
    return center() - majorAxis() * f;
}

double KtGeEllipArc3d::minArcLength(double t1, double t2) const
{
    if (!std::isfinite(t1) || !std::isfinite(t2) || std::fabs(t2) > kNoTurns)
        return NAN;
    t1 = nearTurns(t1, t2);
    for (int i = 0; i < 70 && t1 > t2; ++i)
        t1 -= kTwoPi;
    for (int i = 0; i < 70 && t1 <= t2 - kTwoPi; ++i)
        t1 += kTwoPi;
    if (t1 + kPi < t2)
        return length(t2, t1 + kTwoPi);
    return length(t1, t2);
}

double KtGeEllipArc3d::piePerimeter() const
{
    AcGePoint3d c = center(), s = startPoint(), e = endPoint();
    if ((s - c).isEqualTo(e - c))
        return length();
    return length() + s.distanceTo(c) + e.distanceTo(c);
}

double KtGeEllipArc3d::segmentPerimeter() const
{
    return length(startAngle(), endAngle()) + startPoint().distanceTo(endPoint());
}

KtGeArea KtGeEllipArc3d::pieArea() const
{
    double a = majorRadius(), b = minorRadius();
    if (a < 1e-6)
        return 0.0;
    double full = kPi * a * b;
    if (isClosed())
        return full;
    double turn = -majorAngle();
    // An ellipse whose normal points down runs clockwise in the xy plane:
    // its sectors grow towards negative y once the major axis lies on x.
    const bool below = normal().z < 0.0;
    auto sector = [&](const AcGePoint3d& p) {
        AcGeVector3d v = p - center();
        v.rotateBy(turn, AcGeVector3d::kZAxis);
        double x = v.x / a;
        double u = x > 1.0 ? 0.0 : (x < -1.0 ? kPi : std::acos(x));
        double area = u * a * b / 2;
        return (below ? v.y > 0.0 : v.y < 0.0) ? full - area : area;
    };
    double S = sector(startPoint()), E = sector(endPoint());
    if (E > S)
        return E - S;
    // Both lie in [0, full]: two additions always carry E past S.
    for (int i = 0; i < 2 && !(E > S); ++i)
        E += full;
    return E - S;
}

KtGeArea KtGeEllipArc3d::segmentArea() const
{
    double pie = pieArea();
    double T = KtGe::Area(center(), startPoint(), endPoint());
    return normalIncludedAngle() < kPi ? pie - T : pie + T;
}

bool KtGeEllipArc3d::contains(const AcGePoint3d& p) const
{
    return p.distanceTo(focus1()) + p.distanceTo(focus2()) < 2.0 * majorRadius();
}

double KtGeEllipArc3d::angTangent(const AcGePoint3d& p) const
{
    AcGePoint3d q;
    AcGeVector3d d;
    evaluate(paramOf(p), q, &d, nullptr);
    return std::atan2(d.y, d.x);
}

KtGeExtent KtGeEllipArc3d::extent() const
{
    AcGeBoundBlock3d box = orthoBoundBlock();
    KtGeExtent e;
    e.set(box.minPoint(), box.maxPoint());
    return e;
}

int KtGeEllipArc3d::GetEllipseOutline(KtGePoint3dArray& points, int count) const
{
    if (count <= 0) {
        points.RemoveAll();
        return 0;
    }
    double step = kTwoPi / count;
    if (isClosed()) {
        points.SetSize(count);
        for (int i = 0; i < count; ++i)
            points[i] = evalPoint(i * step);
        return count;
    }
    double s = startAngle(), e = endAngle();
    if (!std::isfinite(s) || !std::isfinite(e)) {
        points.RemoveAll();
        return 0;
    }
    double b = std::trunc(s / step);
    // e - s is at most a turn, so n is at most count + 2.
    int n = static_cast<int>(std::trunc(e / step) - b) + 2;
    points.SetSize(n);
    points[0] = evalPoint(s);
    for (int i = 1; i <= n - 2; ++i)
        points[i] = evalPoint((b + i) * step);
    points[n - 1] = evalPoint(e);
    return n;
}

bool KtGeEllipArc3d::intersectWith(const AcGeLinearEnt3d& line, int& count, AcGePoint3d& p1, AcGePoint3d& p2) const
{
    return AcGeEllipArc3d::intersectWith(line, count, p1, p2);
}

bool KtGeEllipArc3d::intersectWith(const AcGeCircArc3d& arc, KtGePoint3dArray& points) const
{
    collect(AcGeCurveCurveInt3d(*this, arc), points);
    return points.GetSize() > 0;
}

bool KtGeEllipArc3d::intersectWith(const KtGeEllipArc3d& arc, KtGePoint3dArray& points) const
{
    collect(AcGeCurveCurveInt3d(*this, arc), points);
    return points.GetSize() > 0;
}

bool KtGeEllipArc3d::transformBy(const AcGeMatrix3d& m)
{
    if (m.isSingular())
        return false;
    AcGeEllipArc3d::transformBy(m);
    return true;
}

bool KtGeEllipArc3d::TransformBy(const KtGeMatrix3d& m)
{
    if (m.isSingular())
        return false;
    AcGeVector3d r1 = majorAxis() * majorRadius(), r2 = minorAxis() * minorRadius();
    AcGePoint3d c = center(), s = startPoint(), e = endPoint();
    c.transformBy(m);
    s.transformBy(m);
    e.transformBy(m);
    r1.transformBy(m);
    r2.transformBy(m);
    // The arc runs counter-clockwise about the normal of its image plane,
    // major x minor of the images. A mirror keeps that normal pointing the
    // way the old one would under the matrix (for a mirror within the plane
    // it stays where it was) by turning it round and letting the ends change
    // roles. The old normal would be wrong for every matrix that turns the
    // plane over, a rotation about an axis in the plane among them: the arc
    // would come out as its complement.
    AcGeVector3d imageNormal = r1.crossProduct(r2);
    if (m.IsMirrored()) {
        imageNormal = -imageNormal;
        std::swap(s, e);
    }
    AcGeVector3d major = r1, minor = r2;
    AxesFromConjugateRadii(r1, r2, imageNormal, major, minor);
    set(c, major, minor, major.length(), minor.length());
    double ts = 0.0, te = 0.0;
    evalAngle(s, ts);
    evalAngle(e, te);
    if (KtGeAngle(te) <= KtGeAngle(ts))
        te += kTwoPi;
    setAngles(ts, te);
    return true;
}

void KtGeEllipArc3d::SetToComplement()
{
    double i = includedAngle();
    double e = KtGeAngle::Normal(endAngle());
    setAngles(e, e + kTwoPi - i);
}
