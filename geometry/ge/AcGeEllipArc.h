/*
 * Describes an ellipse, or a piece of one, by a centre, two axis directions, two radii and two
 * angles, once for the plane and once for space. These values are the whole state: end points,
 * normal and sense of travel are worked out from them on each call, so they follow a change at
 * once. The curve parameter is the eccentric angle itself, which is why the interval handed to
 * general curve code is simply the two stored angles. The order of the axes matters, because a
 * rising parameter travels from the major axis towards the minor one.
 */
#pragma once
// Elliptical arcs. The point at parameter t (the eccentric angle) is
// centre + majorRadius * cos t * majorAxis + minorRadius * sin t * minorAxis,
// with unit, perpendicular axes; the arc runs from startAng to endAng about
// the normal majorAxis x minorAxis (2D: clockwise when that product is negative).
#include "geometry/ge/AcGeCurve.h"

// These types appear below only as references or, for AcGePlane, as a return type, so a
// declaration is enough. Code that calls getPlane needs the full AcGePlane definition.
class AcGeCircArc2d;
class AcGeCircArc3d;
class AcGeLinearEnt2d;
class AcGeLinearEnt3d;
class AcGePlane;

// Both axes are kept although they are perpendicular, because the major axis alone would leave two
// choices for the minor one, and that choice decides the sense of travel.
class AcGeEllipArc2d : public AcGeCurve2d {
public:
    // The unit circle about the origin.
    AcGeEllipArc2d() = default;
    // Explicit, so a circular arc is not turned into an elliptical one unnoticed in a function
    // call.
    explicit AcGeEllipArc2d(const AcGeCircArc2d& arc);
    AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
        double majorRadius, double minorRadius);
    AcGeEllipArc2d(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
        double majorRadius, double minorRadius, double startAng, double endAng);

    // The axes are made unit long and the minor axis perpendicular to the major.
    AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
        double majorRadius, double minorRadius);
    AcGeEllipArc2d& set(const AcGePoint2d& center, const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis,
        double majorRadius, double minorRadius, double startAng, double endAng);
    AcGeEllipArc2d& set(const AcGeCircArc2d& arc);

    AcGePoint2d center() const { return m_center; }
    AcGeVector2d majorAxis() const { return m_majorAxis; }
    AcGeVector2d minorAxis() const { return m_minorAxis; }
    double majorRadius() const { return m_majorRadius; }
    double minorRadius() const { return m_minorRadius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    // The sign of the cross product tells on which side of the major axis the minor one lies. Axes
    // (1, 0) and (0, 1) give 1, which is counterclockwise; (1, 0) and (0, -1) give -1, which is
    // clockwise.
    bool isClockWise() const { return m_majorAxis.crossProduct(m_minorAxis) < 0.0; }
    bool isCircular(const AcGeTol& tol = AcGeContext::gTol) const;
    // Evaluated from the current fields rather than stored, so it moves with the centre, axes,
    // radii and start angle.
    AcGePoint2d startPoint() const { return evalPoint(m_startAng); }
    AcGePoint2d endPoint() const { return evalPoint(m_endAng); }

    AcGeEllipArc2d& setCenter(const AcGePoint2d& center) { m_center = center; return *this; }
    AcGeEllipArc2d& setAxes(const AcGeVector2d& majorAxis, const AcGeVector2d& minorAxis);
    // Changes one radius only: it is not compared with the other, and the axes are not swapped to
    // keep the larger radius on the major axis.
    AcGeEllipArc2d& setMajorRadius(double r) { m_majorRadius = r; return *this; }
    AcGeEllipArc2d& setMinorRadius(double r) { m_minorRadius = r; return *this; }
    AcGeEllipArc2d& setAngles(double startAng, double endAng);

    AcGeCurveKind kind() const override { return AcGeCurveKind::kEllipArc; }
    void evaluate(double param, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override;
    // The AcGeInterval constructor puts the smaller angle first, so the result is bounded on both
    // sides and carries that class's default tolerance.
    void getInterval(AcGeInterval& range) const override { range = AcGeInterval(m_startAng, m_endAng); }
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    // The default tolerance is read from the global at each call, so a changed gTol takes effect
    // without recompiling callers.
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    using AcGeCurve2d::length;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
        double tol = AcGeContext::gTol.equalPoint()) const override;
    AcGeBoundBlock2d orthoBoundBlock() const override;

    // A line cuts an ellipse in two points at most, so two output points are enough and numInt
    // tells how many there are.
    bool intersectWith(const AcGeLinearEnt2d& line, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
        const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeEllipArc2d& transformBy(const AcGeMatrix2d& m);

private:
    AcGePoint2d m_center;
    // With these axes and unit radii the point at t is (cos t, sin t), so the default curve runs
    // counterclockwise.
    AcGeVector2d m_majorAxis{1.0, 0.0};
    AcGeVector2d m_minorAxis{0.0, 1.0};
    double m_majorRadius = 1.0;
    double m_minorRadius = 1.0;
    double m_startAng = 0.0;
    // A full turn in radians, which brings the end back to the start at (1, 0) up to rounding.
    double m_endAng = 6.283185307179586;
};

// Has no clockwise test, since the sense of travel in space depends on the side it is seen from.
// Seen from the tip of normal(), a rising parameter runs counterclockwise.
class AcGeEllipArc3d : public AcGeCurve3d {
public:
    // The unit circle about the origin in the XY plane.
    AcGeEllipArc3d() = default;
    explicit AcGeEllipArc3d(const AcGeCircArc3d& arc);
    AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
        double majorRadius, double minorRadius);
    AcGeEllipArc3d(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
        double majorRadius, double minorRadius, double startAng, double endAng);

    AcGeEllipArc3d& set(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
        double majorRadius, double minorRadius);
    AcGeEllipArc3d& set(const AcGePoint3d& center, const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis,
        double majorRadius, double minorRadius, double startAng, double endAng);
    AcGeEllipArc3d& set(const AcGeCircArc3d& arc);

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d majorAxis() const { return m_majorAxis; }
    AcGeVector3d minorAxis() const { return m_minorAxis; }
    // The cross product of unit perpendicular axes is already about unit long; normal() takes off
    // the rounding. X and Y axes give +Z, and swapping them gives -Z.
    AcGeVector3d normal() const { return m_majorAxis.crossProduct(m_minorAxis).normal(); }
    double majorRadius() const { return m_majorRadius; }
    double minorRadius() const { return m_minorRadius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    bool isCircular(const AcGeTol& tol = AcGeContext::gTol) const;
    // Depends on the current fields, as in the plane, so take the value again after a setter or
    // transform.
    AcGePoint3d startPoint() const { return evalPoint(m_startAng); }
    AcGePoint3d endPoint() const { return evalPoint(m_endAng); }
    AcGePlane getPlane() const;

    AcGeEllipArc3d& setCenter(const AcGePoint3d& center) { m_center = center; return *this; }
    AcGeEllipArc3d& setAxes(const AcGeVector3d& majorAxis, const AcGeVector3d& minorAxis);
    AcGeEllipArc3d& setMajorRadius(double r) { m_majorRadius = r; return *this; }
    AcGeEllipArc3d& setMinorRadius(double r) { m_minorRadius = r; return *this; }
    AcGeEllipArc3d& setAngles(double startAng, double endAng);

    AcGeCurveKind kind() const override { return AcGeCurveKind::kEllipArc; }
    void evaluate(double param, AcGePoint3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const override;
    void getInterval(AcGeInterval& range) const override { range = AcGeInterval(m_startAng, m_endAng); }
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    using AcGeCurve3d::length;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
        double tol = AcGeContext::gTol.equalPoint()) const override;
    AcGeBoundBlock3d orthoBoundBlock() const override;

    // A line that crosses the arc's plane can give one point at most; two are possible only when
    // it lies in that plane.
    bool intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
        const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeEllipArc3d& transformBy(const AcGeMatrix3d& m);

private:
    AcGePoint3d m_center;
    // The default axes lie along X and Y, so the default normal is +Z.
    AcGeVector3d m_majorAxis{1.0, 0.0, 0.0};
    AcGeVector3d m_minorAxis{0.0, 1.0, 0.0};
    double m_majorRadius = 1.0;
    double m_minorRadius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 6.283185307179586;
};
