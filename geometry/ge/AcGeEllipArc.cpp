#include "ge/AcGeEllipArc.h"

#include <algorithm>
#include <cmath>

#include "ge/AcGeCircArc.h"
#include "ge/AcGeLinear.h"
#include "ge/AcGeMatrix.h"
#include "ge/AcGePlane.h"
#include "ge/GeNumerics.h"
#include "ge/GeShapes.h"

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
    double phi = 0.5 * std::atan2(2.0 * U.dotProduct(V), U.dotProduct(U) - V.dotProduct(V));
    double c = std::cos(phi), s = std::sin(phi);
    A = U * c + V * s;
    B = V * c - U * s;
    return phi;
}


AcGePoint2d flat(const AcGePoint3d& p) { return {p.x, p.y}; }
AcGePoint3d same(const AcGePoint3d& p) { return p; }

bool fullSweep(double start, double end) { return end - start >= kTwoPi * (1.0 - 1e-12); }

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
    m_center = center;
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    setAxes(majorAxis, minorAxis);
    return setAngles(startAng, endAng);
}

AcGeEllipArc2d& AcGeEllipArc2d::set(const AcGeCircArc2d& arc)
{
    AcGeVector2d ref = arc.refVec();
    AcGeVector2d perp = arc.isClockWise() ? -ref.perpVector() : ref.perpVector();
    return set(arc.center(), ref, perp, arc.radius(), arc.radius(), arc.startAng(), arc.endAng());
}

bool AcGeEllipArc2d::isCircular(const AcGeTol& tol) const
{
    return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

AcGeEllipArc2d& AcGeEllipArc2d::setAxes(const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis)
{
    m_majorAxis = majorAxis.isZeroLength() ? AcGeVector2d::kXAxis : majorAxis.normal();
    // The minor axis keeps its side of the major axis (the turning sense).
    double side = m_majorAxis.crossProduct(minorAxis) < 0.0 ? -1.0 : 1.0;
    m_minorAxis = m_majorAxis.perpVector() * side;
    return *this;
}

AcGeEllipArc2d& AcGeEllipArc2d::setAngles(double startAng, double endAng)
{
    m_startAng = startAng;
    m_endAng = ge_detail::sweepEnd(startAng, endAng);
    return *this;
}

void AcGeEllipArc2d::evaluate(double t, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    double c = std::cos(t), s = std::sin(t);
    AcGeVector2d u = m_majorAxis * m_majorRadius, v = m_minorAxis * m_minorRadius;
    p = m_center + u * c + v * s;
    if (d1)
        *d1 = v * c - u * s;
    if (d2)
        *d2 = -(u * c + v * s);
}

bool AcGeEllipArc2d::isClosed(const AcGeTol&) const { return fullSweep(m_startAng, m_endAng); }

double AcGeEllipArc2d::length(double fromParam, double toParam, double) const
{
    return std::fabs(ge_detail::ellipseArcLength(m_majorRadius, m_minorRadius, fromParam, toParam));
}

double AcGeEllipArc2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    double t = ge_detail::ellipseParamAtLength(m_majorRadius, m_minorRadius, datumParam, posParamDir ? len : -len);
    return isClosed() ? t : std::clamp(t, m_startAng, m_endAng);
}

AcGeBoundBlock2d AcGeEllipArc2d::orthoBoundBlock() const
{
    ge_detail::Conic c = ge_detail::conicOf(*this);
    AcGeBoundBlock2d box(startPoint(), endPoint());
    ge_detail::extendByExtremes(box, c, 2, &flat);
    return box;
}

bool AcGeEllipArc2d::intersectWith(const AcGeLinearEnt2d& line, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
    const AcGeTol& tol) const
{
    std::vector<AcGePoint3d> pts;
    ge_detail::intersectLineConic(ge_detail::lineOf(line), ge_detail::conicOf(*this), tol.equalPoint(), pts);
    numInt = ge_detail::firstTwo(pts, p1, p2);
    return numInt > 0;
}

AcGeEllipArc2d& AcGeEllipArc2d::transformBy(const AcGeMatrix2d& m)
{
    AcGeVector2d U = m * (m_majorAxis * m_majorRadius), V = m * (m_minorAxis * m_minorRadius);
    AcGeVector2d A, B;
    double phi = principalAxes(U, V, A, B);
    if (A.isZeroLength())
        return *this;
    m_center.transformBy(m);
    m_majorRadius = A.length();
    m_minorRadius = B.length();
    m_majorAxis = A.normal();
    double side = U.crossProduct(V) < 0.0 ? -1.0 : 1.0;
    m_minorAxis = B.isZeroLength() ? m_majorAxis.perpVector() * side : B.normal();
    m_startAng -= phi;
    m_endAng -= phi;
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
    m_center = center;
    m_majorRadius = majorRadius;
    m_minorRadius = minorRadius;
    setAxes(majorAxis, minorAxis);
    return setAngles(startAng, endAng);
}

AcGeEllipArc3d& AcGeEllipArc3d::set(const AcGeCircArc3d& arc)
{
    AcGeVector3d ref = arc.refVec(), perp = arc.normal().crossProduct(ref);
    return set(arc.center(), ref, perp, arc.radius(), arc.radius(), arc.startAng(), arc.endAng());
}

bool AcGeEllipArc3d::isCircular(const AcGeTol& tol) const
{
    return std::fabs(m_majorRadius - m_minorRadius) <= tol.equalPoint();
}

AcGePlane AcGeEllipArc3d::getPlane() const { return AcGePlane(m_center, m_majorAxis, m_minorAxis); }

AcGeEllipArc3d& AcGeEllipArc3d::setAxes(const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis)
{
    m_majorAxis = majorAxis.isZeroLength() ? AcGeVector3d::kXAxis : majorAxis.normal();
    AcGeVector3d m = minorAxis - m_majorAxis * minorAxis.dotProduct(m_majorAxis);
    m_minorAxis = m.isZeroLength() ? m_majorAxis.perpVector() : m.normal();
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
    double c = std::cos(t), s = std::sin(t);
    AcGeVector3d u = m_majorAxis * m_majorRadius, v = m_minorAxis * m_minorRadius;
    p = m_center + u * c + v * s;
    if (d1)
        *d1 = v * c - u * s;
    if (d2)
        *d2 = -(u * c + v * s);
}

bool AcGeEllipArc3d::isClosed(const AcGeTol&) const { return fullSweep(m_startAng, m_endAng); }

double AcGeEllipArc3d::length(double fromParam, double toParam, double) const
{
    return std::fabs(ge_detail::ellipseArcLength(m_majorRadius, m_minorRadius, fromParam, toParam));
}

double AcGeEllipArc3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    double t = ge_detail::ellipseParamAtLength(m_majorRadius, m_minorRadius, datumParam, posParamDir ? len : -len);
    return isClosed() ? t : std::clamp(t, m_startAng, m_endAng);
}

AcGeBoundBlock3d AcGeEllipArc3d::orthoBoundBlock() const
{
    ge_detail::Conic c = ge_detail::conicOf(*this);
    AcGeBoundBlock3d box(startPoint(), endPoint());
    ge_detail::extendByExtremes(box, c, 3, &same);
    return box;
}

bool AcGeEllipArc3d::intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
    const AcGeTol& tol) const
{
    std::vector<AcGePoint3d> pts;
    ge_detail::intersectLineConic(ge_detail::lineOf(line), ge_detail::conicOf(*this), tol.equalPoint(), pts);
    numInt = ge_detail::firstTwo(pts, p1, p2);
    return numInt > 0;
}

AcGeEllipArc3d& AcGeEllipArc3d::transformBy(const AcGeMatrix3d& m)
{
    AcGeVector3d U = m * (m_majorAxis * m_majorRadius), V = m * (m_minorAxis * m_minorRadius);
    AcGeVector3d A, B;
    double phi = principalAxes(U, V, A, B);
    if (A.isZeroLength())
        return *this;
    m_center.transformBy(m);
    m_majorRadius = A.length();
    m_minorRadius = B.length();
    m_majorAxis = A.normal();
    if (B.isZeroLength()) {
        AcGeVector3d n = U.crossProduct(V);
        m_minorAxis = n.isZeroLength() ? m_majorAxis.perpVector() : n.crossProduct(m_majorAxis).normal();
    } else {
        m_minorAxis = B.normal();
    }
    m_startAng -= phi;
    m_endAng -= phi;
    return *this;
}
