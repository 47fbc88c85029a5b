/*
 * Represents whole ellipses and elliptical arcs, in the plane and in space, as a centre, two
 * perpendicular unit axes, two radii and a start and end parameter. Construction runs through the
 * set overloads into one template that calls the member setters, where axes are normalised and the
 * end angle is fitted to the start. Evaluation, length and mapping are templates shared by the 2D
 * and 3D classes, so a change there affects both. Mapping writes the members directly instead of
 * going through the setters, so it has to keep the axes unit length and perpendicular itself.
 */
#include "geometry/ge/AcGeEllipArc.h"

#include <algorithm>
#include <cmath>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/ge/GeNumerics.h"
#include "geometry/ge/GeShapes.h"

using ge_detail::kPi;
using ge_detail::kTwoPi;

namespace {


// The principal half-axes of the ellipse c + cos t * U + sin t * V: the angle
// phi with A = U cos phi + V sin phi the longest half-diameter and
// B = -U sin phi + V cos phi, so that the point at t is c + cos(t - phi) A +
// sin(t - phi) B.
template <class Vector>
double principalAxes(const Vector& U, const Vector& V, Vector& A, Vector& B)
{
    // Setting the derivative of the squared half-diameter to zero gives tan 2phi = 2 U.V / (U.U -
    // V.V); atan2 picks the root for the longest one, not the shortest, and copes with equal
    // lengths. With U = (1, 0) and V = (0, 2) it is atan2(0, -3) = pi, so phi = pi/2, A = (0, 2)
    // and B = (-1, 0). For perpendicular images of equal length both arguments are 0 and phi stays
    // 0, which leaves a circle's axes where they were.
    double phi = 0.5 * std::atan2(2.0 * U.dotProduct(V), U.dotProduct(U) - V.dotProduct(V));
    double c = std::cos(phi), s = std::sin(phi);
    A = U * c + V * s;
    B = V * c - U * s;
    return phi;
}

// The minor axis after a mapping, from the images U, V of the scaled axes and
// the principal half-axis B: in the plane an image collapsed to a segment
// keeps the turning sense of (U, V).
AcGeVector2d mappedMinorAxis(const AcGeVector2d& U, const AcGeVector2d& V, const AcGeVector2d& B,
    const AcGeVector2d& majorAxis)
{
    // A zero-length B has no direction to normalise, yet the arc still needs a unit minor axis, so
    // one is built from the major axis. A cross product of exactly zero counts as the positive
    // side.
    double side = U.crossProduct(V) < 0.0 ? -1.0 : 1.0;
    return B.isZeroLength() ? majorAxis.perpVector() * side : B.normal();
}

// In space an image collapsed to a segment keeps the plane of (U, V) where
// there is one.
AcGeVector3d mappedMinorAxis(const AcGeVector3d& U, const AcGeVector3d& V, const AcGeVector3d& B,
    const AcGeVector3d& majorAxis)
{
    // The cross product n x majorAxis lies in the plane of U and V and turns from the major axis
    // in the same sense as U to V. When U and V are parallel no plane is defined, and any
    // perpendicular of the major axis serves.
    if (B.isZeroLength()) {
        AcGeVector3d n = U.crossProduct(V);
        return n.isZeroLength() ? majorAxis.perpVector() : n.crossProduct(majorAxis).normal();
    }
    return B.normal();
}

// The members below read the same in the plane and in space; each 2D and 3D
// pair calls one of these.

template <class Arc, class Point, class Vector>
Arc& setEllipse(Arc& arc, const Point& center, const Vector& majorAxis, const Vector& minorAxis, double majorRadius,
    double minorRadius, double startAng, double endAng)
{
    // The radii alone carry the size, since setAxes reduces both vectors to unit directions. A
    // major axis of (10, 0) with radius 3 gives the same ellipse as (1, 0) with radius 3.
    arc.setCenter(center);
    arc.setMajorRadius(majorRadius);
    arc.setMinorRadius(minorRadius);
    arc.setAxes(majorAxis, minorAxis);
    return arc.setAngles(startAng, endAng);
}

// The difference is compared as an absolute length, not relative to the radii. With a tolerance of
// 0.001, radii 5 and 5.0005 count as equal while 5 and 5.01 do not.
template <class Arc>
bool radiiEqual(const Arc& arc, const AcGeTol& tol)
{
    return std::fabs(arc.majorRadius() - arc.minorRadius()) <= tol.equalPoint();
}

// The parameter t is not the angle seen from the centre unless the radii are equal: with radii 4
// and 2, t = pi/4 gives the offset (2.83, 1.41), which lies at about 26.6 degrees. t is not
// limited to the arc's own range, so points beyond its ends can be evaluated too. Null d1 or d2
// skips that derivative.
template <class Arc, class Point, class Vector>
void evaluateEllipse(const Arc& arc, double t, Point& p, Vector* d1, Vector* d2)
{
    double c = std::cos(t), s = std::sin(t);
    Vector u = arc.majorAxis() * arc.majorRadius(), v = arc.minorAxis() * arc.minorRadius();
    p = arc.center() + u * c + v * s;
    if (d1)
        *d1 = v * c - u * s;
    if (d2)
        *d2 = -(u * c + v * s);
}

// fabs keeps the length non-negative whichever of the two parameters is larger.
template <class Arc>
double ellipseLength(const Arc& arc, double fromParam, double toParam)
{
    return std::fabs(ge_detail::ellipseArcLength(arc.majorRadius(), arc.minorRadius(), fromParam, toParam));
}

// The direction is passed on as the sign of the length. The walk itself knows only the radii, so
// the result has to be clamped to the arc afterwards for it to stop at the ends.
template <class Arc>
double ellipseParamAtLength(const Arc& arc, double datumParam, double len, bool posParamDir)
{
    double t = ge_detail::ellipseParamAtLength(arc.majorRadius(), arc.minorRadius(), datumParam,
        posParamDir ? len : -len);
    return ge_detail::clampToArc(arc, t);
}

// The image of the ellipse under m: the images of the scaled axes are
// conjugate half-diameters, brought back to principal ones, and the
// parameters shift by the angle between them. A mapping that collapses the
// ellipse to a point leaves it unchanged.
template <class Point, class Vector, class Matrix>
void mapEllipse(const Matrix& m, Point& center, Vector& majorAxis, Vector& minorAxis, double& majorRadius,
    double& minorRadius, double& startAng, double& endAng)
{
    // Both images are taken from the old axes and radii, so they must be computed before any of
    // the reference arguments is overwritten.
    Vector U = m * (majorAxis * majorRadius), V = m * (minorAxis * minorRadius);
    Vector A, B;
    double phi = principalAxes(U, V, A, B);
    // Nothing has been written up to here, which is what leaves the centre and angles untouched
    // too when the image is a point.
    if (A.isZeroLength())
        return;
    center.transformBy(m);
    majorRadius = A.length();
    minorRadius = B.length();
    majorAxis = A.normal();
    // Needs the new major axis, so it follows that assignment. A mirroring mapping shows up here
    // as a minor axis on the other side; the angles are not reversed for it.
    minorAxis = mappedMinorAxis(U, V, B, majorAxis);
    // Shifting both ends alike keeps the sweep and the end points. Stretching a unit circle by 2
    // in y gives phi = pi/2, so a start of 0 becomes -pi/2, which on the new axes is -B = (1, 0),
    // the image of the old start. Parameters obtained before the mapping therefore need not name
    // the same points after it.
    startAng -= phi;
    endAng -= phi;
}

} // namespace

// ---- 2D

AcGeEllipArc2d::AcGeEllipArc2d(const AcGeCircArc2d& arc) { set(arc); }

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

AcGeEllipArc2d::AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius, double startAng, double endAng)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius)
{
    return set(center, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, kTwoPi);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGePoint2d& center, const AcGeVector2d& majorAxis,
    const AcGeVector2d& minorAxis, double majorRadius, double minorRadius, double startAng, double endAng)
{
    return setEllipse(*this, center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

// The arc's angles carry over unchanged because the direction of travel is put into the minor
// axis. For a clockwise arc with reference vector (1, 0) that axis is (0, -1), so t = pi/2 lies
// below the centre.
AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGeCircArc2d& arc)
{
    AcGeVector2d ref = arc.refVec();
    AcGeVector2d perp = arc.isClockWise() ? -ref.perpVector() : ref.perpVector();
    return set(arc.center(), ref, perp, arc.radius(), arc.radius(), arc.startAng(), arc.endAng());
}

bool AcGeEllipArc2d::isCircular(const AcGeTol& tol) const { return radiiEqual(*this, tol); }

// Only the side of minorAxis is used, its length and slant are dropped: major (2, 0) with minor
// (1, -3) stores (1, 0) and (0, -1). A zero major axis falls back to the x axis, and a zero or
// parallel minor axis gives the positive side.
AcGeEllipArc2d& AcGeEllipArc2d::setAxes(const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis)
{
    m_majorAxis = majorAxis.isZeroLength() ? AcGeVector2d::kXAxis : majorAxis.normal();
    // The minor axis keeps its side of the major axis (the turning sense).
    double side = m_majorAxis.crossProduct(minorAxis) < 0.0 ? -1.0 : 1.0;
    m_minorAxis = m_majorAxis.perpVector() * side;
    return *this;
}

// The stored end depends on the start and may differ from the endAng passed in, so the two are set
// together.
AcGeEllipArc2d& AcGeEllipArc2d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    m_endAng = ge_detail::sweepEnd(startAng, endAng);
    return *this;
}

void AcGeEllipArc2d::evaluate(double t, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    evaluateEllipse(*this, t, p, d1, d2);
}

// Decided by the sweep alone; the end points are not compared and the tolerance is ignored.
bool AcGeEllipArc2d::isClosed(const AcGeTol&) const { return ge_detail::isFullSweep(m_startAng, m_endAng); }

double AcGeEllipArc2d::length(double fromParam, double toParam, double) const
{
    return ellipseLength(*this, fromParam, toParam);
}

double AcGeEllipArc2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    return ellipseParamAtLength(*this, datumParam, len, posParamDir);
}

AcGeBoundBlock2d AcGeEllipArc2d::orthoBoundBlock() const
{
    return ge_detail::arcBoundBlock<AcGeBoundBlock2d>(*this, 2, &ge_detail::to2d);
}

bool AcGeEllipArc2d::intersectWith(const AcGeLinearEnt2d& line, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
    const AcGeTol& tol) const
{
    return ge_detail::arcMeetsLine(*this, line, numInt, p1, p2, tol);
}

// Both angles move by the same amount, so the end is not fitted to the start again.
AcGeEllipArc2d& AcGeEllipArc2d::transformBy(const AcGeMatrix2d& m)
{
    mapEllipse(m, m_center, m_majorAxis, m_minorAxis, m_majorRadius, m_minorRadius, m_startAng, m_endAng);
    return *this;
}

// ---- 3D

AcGeEllipArc3d::AcGeEllipArc3d(const AcGeCircArc3d& arc) { set(arc); }

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius);
}

AcGeEllipArc3d::AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius, double startAng, double endAng)
{
    set(center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius)
{
    return set(center, majorAxis, minorAxis, majorRadius, minorRadius, 0.0, kTwoPi);
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGePoint3d& center, const AcGeVector3d& majorAxis,
    const AcGeVector3d& minorAxis, double majorRadius, double minorRadius, double startAng, double endAng)
{
    return setEllipse(*this, center, majorAxis, minorAxis, majorRadius, minorRadius, startAng, endAng);
}

// In space the arc's normal fixes the direction of travel, so there is no clockwise case: normal z
// and reference x give the minor axis y.
AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGeCircArc3d& arc)
{
    AcGeVector3d ref = arc.refVec(), perp = arc.normal().crossProduct(ref);
    return set(arc.center(), ref, perp, arc.radius(), arc.radius(), arc.startAng(), arc.endAng());
}

bool AcGeEllipArc3d::isCircular(const AcGeTol& tol) const { return radiiEqual(*this, tol); }

// Built from the unit axes and not the scaled ones, so an ellipse flattened to a minor radius of
// zero still yields a plane.
AcGePlane AcGeEllipArc3d::getPlane() const { return AcGePlane(m_center, m_majorAxis, m_minorAxis); }

AcGeEllipArc3d& AcGeEllipArc3d::setAxes(const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis)
{
    ge_detail::orthonormalAxes(majorAxis, AcGeVector3d::kXAxis, minorAxis, m_majorAxis, m_minorAxis);
    return *this;
}

AcGeEllipArc3d& AcGeEllipArc3d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    m_endAng = ge_detail::sweepEnd(startAng, endAng);
    return *this;
}

void AcGeEllipArc3d::evaluate(double t, AcGePoint3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    evaluateEllipse(*this, t, p, d1, d2);
}

bool AcGeEllipArc3d::isClosed(const AcGeTol&) const { return ge_detail::isFullSweep(m_startAng, m_endAng); }

double AcGeEllipArc3d::length(double fromParam, double toParam, double) const
{
    return ellipseLength(*this, fromParam, toParam);
}

double AcGeEllipArc3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    return ellipseParamAtLength(*this, datumParam, len, posParamDir);
}

AcGeBoundBlock3d AcGeEllipArc3d::orthoBoundBlock() const
{
    return ge_detail::arcBoundBlock<AcGeBoundBlock3d>(*this, 3, &ge_detail::as3d);
}

bool AcGeEllipArc3d::intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
    const AcGeTol& tol) const
{
    return ge_detail::arcMeetsLine(*this, line, numInt, p1, p2, tol);
}

AcGeEllipArc3d& AcGeEllipArc3d::transformBy(const AcGeMatrix3d& m)
{
    mapEllipse(m, m_center, m_majorAxis, m_minorAxis, m_majorRadius, m_minorRadius, m_startAng, m_endAng);
    return *this;
}
