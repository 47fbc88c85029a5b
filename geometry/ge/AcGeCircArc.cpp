/*
 * Evaluates circular arcs and measures them in closed form. Both classes keep a centre, a radius,
 * a unit reference vector and an angle range; the 2D arc adds a clockwise flag and the 3D arc a
 * normal, from which the second axis, perp, is derived again whenever it is needed. Constructors
 * start from the default unit circle and hand over to a set overload. Points and parameters
 * convert through the same two axes, so evaluate and paramOf have to agree on perp.
 */
#include "geometry/ge/AcGeCircArc.h"

#include <algorithm>
#include <cmath>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/ge/GeNumerics.h"
#include "geometry/ge/GeShapes.h"

using ge_detail::kPi;
using ge_detail::kTwoPi;

namespace {


// Bring t into [start, start + 2pi).
double intoTurn(double t, double start)
{
    // fmod keeps the sign of t - start, so a negative remainder gets one turn added. With start 0,
    // t = -pi/2 becomes 3pi/2.
    double r = std::fmod(t - start, kTwoPi);
    if (r < 0.0)
        r += kTwoPi;
    return start + r;
}

// The parameter on [start, end] for the direction angle a: the angle itself
// inside the sweep, else the nearer end (by the gap on the circle).
double clampToSweep(double a, double start, double end, bool closed)
{
    // Once t is not before start, only the end needs testing; a closed arc takes any angle.
    double t = intoTurn(a, start);
    if (closed || t <= end)
        return t;
    // For a sweep from 0 to pi/2, a = -pi/4 has become t = 7pi/4, which is 5pi/4 past the end but
    // only pi/4 before the start, so start is returned. A tie goes to end.
    double pastEnd = t - end, beforeStart = start + kTwoPi - t;
    return pastEnd <= beforeStart ? end : start;
}

// The members below read the same in the plane and in space; each 2D and 3D
// pair calls one of these.

// The point and derivatives at t of centre + radius * (cos t * ref + sin t * perp).
template <class Point, class Vector>
void evaluateCircle(const Point& center, const Vector& ref, const Vector& perp, double radius, double t, Point& p,
    Vector* d1, Vector* d2)
{
    double c = std::cos(t), s = std::sin(t);
    p = center + (ref * c + perp * s) * radius;
    // A null pointer skips that derivative. The second derivative is the offset from the centre,
    // negated.
    if (d1)
        *d1 = (perp * c - ref * s) * radius;
    if (d2)
        *d2 = (ref * c + perp * s) * -radius;
}

template <class Arc>
double circleParamAtLength(const Arc& arc, double datumParam, double len, bool posParamDir)
{
    if (!(arc.radius() > 0.0))
        return datumParam;
    double t = datumParam + (posParamDir ? len : -len) / arc.radius();
    return ge_detail::clampToArc(arc, t);
}

// Plane arcs are solved through 3D points as well, so one conic solver serves both versions. The
// count from firstTwo goes into numInt, and the result is true just when it is positive.
template <class Arc, class Point>
bool arcsMeet(const Arc& a, const Arc& b, int& numInt, Point& p1, Point& p2, const AcGeTol& tol)
{
    std::vector<AcGePoint3d> pts;
    ge_detail::intersectConics(ge_detail::conicOf(a), ge_detail::conicOf(b), tol.equalPoint(), pts);
    numInt = ge_detail::firstTwo(pts, p1, p2);
    return numInt > 0;
}

} // namespace

// ---- 2D

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius) { set(center, radius); }

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAng, double endAng,
    const AcGeVector2d& refVec, bool isClockWise)
{
    set(center, radius, startAng, endAng, refVec, isClockWise);
}

// Points on one line make set return early, and the new arc then stays the unit circle of the
// member defaults.
AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3)
{
    set(p1, p2, p3);
}

AcGeCircArc2d::AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& end, double value, bool isBulge)
{
    set(start, end, value, isBulge);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius)
{
    return set(center, radius, 0.0, kTwoPi);
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& center, double radius, double startAng, double endAng,
    const AcGeVector2d& refVec, bool isClockWise)
{
    m_center = center;
    m_radius = radius;
    setRefVec(refVec);
    m_clockwise = isClockWise;
    return setAngles(startAng, endAng);
}

// Finds the centre as an offset from p1 that is equally far from all three points. For (1,0),
// (0,1), (-1,0) cross is 2, aa 2 and bb 4, so off is (-1,0), the centre the origin and the radius
// 1. The reference vector points at p1, so the arc runs from 0 to the angle of p3, here pi.
AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3)
{
    AcGeVector2d a = p2 - p1, b = p3 - p1;
    double cross = a.crossProduct(b);
    // Comparing with the product of the side lengths makes the test independent of the size of the
    // figure. The negated form also rejects NaN.
    if (!(std::fabs(cross) > 1e-12 * a.length() * b.length()) || !std::isfinite(cross))
        return *this;
    double aa = a.lengthSqrd(), bb = b.lengthSqrd();
    AcGeVector2d off((b.y * aa - a.y * bb) / (2.0 * cross), (a.x * bb - b.x * aa) / (2.0 * cross));
    m_center = p1 + off;
    m_radius = off.length();
    m_clockwise = cross < 0.0;
    m_refVec = (p1 - m_center).normal();
    m_startAng = 0.0;
    m_endAng = 0.0;
    AcGeVector2d w = p3 - m_center;
    // The second axis is turned the arc's own way, so the angle grows from p1 towards p3 for
    // clockwise arcs too.
    AcGeVector2d perp = m_clockwise ? -m_refVec.perpVector() : m_refVec.perpVector();
    double e = std::atan2(w.dotProduct(perp), w.dotProduct(m_refVec));
    // atan2 can give zero or a negative angle; one added turn puts the end after the start.
    m_endAng = e <= 0.0 ? e + kTwoPi : e;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::set(const AcGePoint2d& start, const AcGePoint2d& end, double value, bool isBulge)
{
    AcGeVector2d d = end - start;
    double chord = d.length();
    if (!(chord > 0.0) || !std::isfinite(chord) || !std::isfinite(value) || value == 0.0)
        return *this;
    // A sagitta becomes a bulge first: over a chord of 2, a height of 0.5 gives 2 * 0.5 / 2 = 0.5.
    // Then sin(half) is 0.8 and the radius 2 / 1.6 = 1.25.
    double bulge = isBulge ? value : 2.0 * value / chord;
    double theta = 4.0 * std::atan(std::fabs(bulge)); // the included angle, (0, 2pi)
    double half = theta / 2.0;
    double radius = chord / (2.0 * std::sin(half));
    if (!std::isfinite(radius) || !(radius > 0.0))
        return *this;
    AcGeVector2d left = d.perpVector() / chord;
    double sign = bulge > 0.0 ? 1.0 : -1.0;
    // The centre lies on the perpendicular through the chord's middle, to the left for a positive
    // bulge below a half turn. Beyond a half turn tan(half) is negative and moves it to the other
    // side without a separate case. For chord 2 and bulge 0.5 the offset is 2 / (2 * 4/3) = 0.75.
    m_center = start + d * 0.5 + left * (sign * chord / (2.0 * std::tan(half)));
    m_radius = radius;
    m_clockwise = bulge < 0.0;
    m_refVec = (start - m_center).normal();
    m_startAng = 0.0;
    m_endAng = theta;
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setRefVec(const AcGeVector2d& refVec)
{
    // evaluate multiplies this vector by the radius, so it must have unit length; a zero vector
    // has no direction and becomes the X axis.
    m_refVec = refVec.isZeroLength() ? AcGeVector2d::kXAxis : refVec.normal();
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    m_endAng = ge_detail::sweepEnd(startAng, endAng);
    return *this;
}

AcGeCircArc2d& AcGeCircArc2d::setToComplement()
{
    // The new arc begins at the old end and sweeps the rest of the turn: 0 to pi/2 becomes pi/2 to
    // 2pi.
    double sweep = m_endAng - m_startAng;
    return setAngles(m_endAng, m_endAng + kTwoPi - sweep);
}

void AcGeCircArc2d::evaluate(double t, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    // Negating perp for a clockwise arc reverses the direction of travel while the parameter still
    // increases.
    AcGeVector2d perp = m_clockwise ? -m_refVec.perpVector() : m_refVec.perpVector();
    evaluateCircle(m_center, m_refVec, perp, m_radius, t, p, d1, d2);
}

bool AcGeCircArc2d::isClosed(const AcGeTol&) const { return ge_detail::isFullSweep(m_startAng, m_endAng); }

double AcGeCircArc2d::length(double fromParam, double toParam, double) const
{
    return std::fabs(m_radius) * std::fabs(toParam - fromParam);
}

double AcGeCircArc2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    return circleParamAtLength(*this, datumParam, len, posParamDir);
}

double AcGeCircArc2d::paramOf(const AcGePoint2d& p, const AcGeTol&) const
{
    AcGeVector2d w = p - m_center;
    // The centre is equally far from every point of the arc and gives atan2 no direction, so the
    // start angle stands in.
    if (w.x == 0.0 && w.y == 0.0)
        return m_startAng;
    AcGeVector2d perp = m_clockwise ? -m_refVec.perpVector() : m_refVec.perpVector();
    double a = std::atan2(w.dotProduct(perp), w.dotProduct(m_refVec));
    if (!std::isfinite(a))
        return m_startAng;
    return clampToSweep(a, m_startAng, m_endAng, isClosed());
}

bool AcGeCircArc2d::area(double startParam, double endParam, double& value, const AcGeTol&) const
{
    AcGeInterval range(m_startAng, m_endAng);
    if (!range.contains(startParam) || !range.contains(endParam))
        return false;
    // The area lies between the arc and its chord: a half turn of the unit circle gives pi/2, a
    // full turn the whole disc.
    double theta = std::fmin(std::fabs(endParam - startParam), kTwoPi);
    value = 0.5 * m_radius * m_radius * (theta - std::sin(theta));
    return true;
}

AcGeBoundBlock2d AcGeCircArc2d::orthoBoundBlock() const
{
    return ge_detail::arcBoundBlock<AcGeBoundBlock2d>(*this, 2, &ge_detail::to2d);
}

bool AcGeCircArc2d::intersectWith(const AcGeLinearEnt2d& line, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
    const AcGeTol& tol) const
{
    return ge_detail::arcMeetsLine(*this, line, numInt, p1, p2, tol);
}

bool AcGeCircArc2d::intersectWith(const AcGeCircArc2d& arc, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
    const AcGeTol& tol) const
{
    return arcsMeet(*this, arc, numInt, p1, p2, tol);
}

AcGeCircArc2d& AcGeCircArc2d::transformBy(const AcGeMatrix2d& m)
{
    AcGeVector2d perp = m_clockwise ? -m_refVec.perpVector() : m_refVec.perpVector();
    AcGeVector2d r = m * m_refVec, q = m * perp;
    // det is the factor by which the map scales areas, so its root is the mean scale: factors 2
    // along x and 8 along y give 16, and the radius grows by 4. A map that flattens the plane
    // leaves the arc unchanged.
    double det = r.crossProduct(q);
    if (!(std::fabs(det) > 0.0) || !std::isfinite(det))
        return *this;
    m_center.transformBy(m);
    m_radius *= std::sqrt(std::fabs(det));
    // The image of the parametrisation runs clockwise exactly when the images
    // of (ref, perp) form a left-handed pair.
    m_clockwise = det < 0.0;
    // The reference direction moves with the arc, so the angle range stays as it is.
    m_refVec = r.normal();
    return *this;
}

// ---- 3D

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
{
    set(center, normal, radius);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
    double radius, double startAng, double endAng)
{
    set(center, normal, refVec, radius, startAng, endAng);
}

AcGeCircArc3d::AcGeCircArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    set(p1, p2, p3);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius)
{
    // With no reference vector given, perpVector chooses where parameter 0 lies. A zero normal
    // counts as the Z axis.
    AcGeVector3d n = normal.isZeroLength() ? AcGeVector3d::kZAxis : normal.normal();
    return set(center, n, n.perpVector(), radius, 0.0, kTwoPi);
}

AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& center, const AcGeVector3d& normal,
    const AcGeVector3d& refVec, double radius, double startAng, double endAng)
{
    m_center = center;
    m_radius = radius;
    setAxes(normal, refVec);
    return setAngles(startAng, endAng);
}

// Works like the 2D version, in the plane of the points. The normal is a cross b, so the points
// run counter-clockwise about it and no direction flag is needed.
AcGeCircArc3d& AcGeCircArc3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    AcGeVector3d a = p2 - p1, b = p3 - p1, n = a.crossProduct(b);
    double nl = n.length();
    if (!(nl > 1e-12 * a.length() * b.length()) || !std::isfinite(nl))
        return *this;
    AcGeVector3d off = (b * a.lengthSqrd() - a * b.lengthSqrd()).crossProduct(n) / (2.0 * nl * nl);
    m_center = p1 + off;
    m_radius = off.length();
    m_normal = n / nl;
    m_refVec = (p1 - m_center).normal();
    m_startAng = 0.0;
    AcGeVector3d w = p3 - m_center, perp = m_normal.crossProduct(m_refVec);
    double e = std::atan2(w.dotProduct(perp), w.dotProduct(m_refVec));
    m_endAng = e <= 0.0 ? e + kTwoPi : e;
    return *this;
}

AcGePlane AcGeCircArc3d::getPlane() const { return AcGePlane(m_center, m_normal); }

AcGeCircArc3d& AcGeCircArc3d::setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec)
{
    ge_detail::orthonormalAxes(normal, AcGeVector3d::kZAxis, refVec, m_normal, m_refVec);
    return *this;
}

AcGeCircArc3d& AcGeCircArc3d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    m_endAng = ge_detail::sweepEnd(startAng, endAng);
    return *this;
}

void AcGeCircArc3d::evaluate(double t, AcGePoint3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    evaluateCircle(m_center, m_refVec, m_normal.crossProduct(m_refVec), m_radius, t, p, d1, d2);
}

bool AcGeCircArc3d::isClosed(const AcGeTol&) const { return ge_detail::isFullSweep(m_startAng, m_endAng); }

double AcGeCircArc3d::length(double fromParam, double toParam, double) const
{
    return std::fabs(m_radius) * std::fabs(toParam - fromParam);
}

double AcGeCircArc3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    return circleParamAtLength(*this, datumParam, len, posParamDir);
}

double AcGeCircArc3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const
{
    // The dot products ignore the part of w along the normal, so a point off the plane gets the
    // parameter of its projection, and a point on the axis gets the start angle.
    AcGeVector3d w = p - m_center, perp = m_normal.crossProduct(m_refVec);
    double x = w.dotProduct(m_refVec), y = w.dotProduct(perp);
    if (x == 0.0 && y == 0.0)
        return m_startAng;
    double a = std::atan2(y, x);
    if (!std::isfinite(a))
        return m_startAng;
    return clampToSweep(a, m_startAng, m_endAng, isClosed());
}

AcGeBoundBlock3d AcGeCircArc3d::orthoBoundBlock() const
{
    return ge_detail::arcBoundBlock<AcGeBoundBlock3d>(*this, 3, &ge_detail::as3d);
}

bool AcGeCircArc3d::intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
    const AcGeTol& tol) const
{
    return ge_detail::arcMeetsLine(*this, line, numInt, p1, p2, tol);
}

bool AcGeCircArc3d::intersectWith(const AcGeCircArc3d& arc, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
    const AcGeTol& tol) const
{
    return arcsMeet(*this, arc, numInt, p1, p2, tol);
}

AcGeCircArc3d& AcGeCircArc3d::transformBy(const AcGeMatrix3d& m)
{
    // The normal is rebuilt from the images of both axes, so a mirroring within the arc's plane
    // reverses it and the angle range can stay. The length of n is the area factor in that plane,
    // and its root scales the radius.
    AcGeVector3d perp = m_normal.crossProduct(m_refVec);
    AcGeVector3d r = m * m_refVec, q = m * perp;
    AcGeVector3d n = r.crossProduct(q);
    if (n.isZeroLength() || r.isZeroLength())
        return *this;
    m_center.transformBy(m);
    m_radius *= std::sqrt(n.length());
    m_normal = n.normal();
    m_refVec = r.normal();
    return *this;
}
