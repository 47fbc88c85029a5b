#pragma once
// Circular arcs. The point at parameter t (an angle in radians) is
// centre + radius * (cos t * ref + sin t * perp), with perp the reference
// vector turned a quarter turn about the normal (3D) or counter-clockwise,
// clockwise for a clockwise arc (2D). Parameters run from startAng to endAng,
// startAng <= endAng <= startAng + 2pi.
#include "geometry/ge/AcGeCurve.h"

class AcGeLinearEnt2d;
class AcGeLinearEnt3d;
class AcGePlane;

class AcGeCircArc2d : public AcGeCurve2d {
public:
    // The unit circle about the origin.
    AcGeCircArc2d() = default;
    AcGeCircArc2d(const AcGePoint2d& center, double radius);
    AcGeCircArc2d(const AcGePoint2d& center, double radius, double startAng, double endAng,
        const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    // The arc from p1 through p2 to p3 (clockwise when they run clockwise).
    AcGeCircArc2d(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3);
    // The arc from start to end with a bulge (isBulge true: the tangent of a
    // quarter of the included angle) or a sagitta (the height of the arc over
    // its chord); positive values run counter-clockwise.
    AcGeCircArc2d(const AcGePoint2d& start, const AcGePoint2d& end, double value, bool isBulge = true);

    AcGeCircArc2d& set(const AcGePoint2d& center, double radius);
    AcGeCircArc2d& set(const AcGePoint2d& center, double radius, double startAng, double endAng,
        const AcGeVector2d& refVec = AcGeVector2d::kXAxis, bool isClockWise = false);
    // Three points on one line leave the arc unchanged.
    AcGeCircArc2d& set(const AcGePoint2d& p1, const AcGePoint2d& p2, const AcGePoint2d& p3);
    // A value that makes no arc (zero, or coincident ends) leaves it unchanged.
    AcGeCircArc2d& set(const AcGePoint2d& start, const AcGePoint2d& end, double value, bool isBulge = true);

    AcGePoint2d center() const { return m_center; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    AcGeVector2d refVec() const { return m_refVec; }
    bool isClockWise() const { return m_clockwise; }
    AcGePoint2d startPoint() const { return evalPoint(m_startAng); }
    AcGePoint2d endPoint() const { return evalPoint(m_endAng); }

    AcGeCircArc2d& setCenter(const AcGePoint2d& center) { m_center = center; return *this; }
    AcGeCircArc2d& setRadius(double radius) { m_radius = radius; return *this; }
    AcGeCircArc2d& setRefVec(const AcGeVector2d& refVec);
    // An end below the start is moved up by whole turns.
    AcGeCircArc2d& setAngles(double startAng, double endAng);
    AcGeCircArc2d& setToComplement();

    AcGeCurveKind kind() const override { return AcGeCurveKind::kCircArc; }
    void evaluate(double param, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const override;
    void getInterval(AcGeInterval& range) const override { range = AcGeInterval(m_startAng, m_endAng); }
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    using AcGeCurve2d::length;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
        double tol = AcGeContext::gTol.equalPoint()) const override;
    double paramOf(const AcGePoint2d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
    bool area(double startParam, double endParam, double& value,
        const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGeBoundBlock2d orthoBoundBlock() const override;

    // Points on both the arc and the line (segment), at most two.
    bool intersectWith(const AcGeLinearEnt2d& line, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
        const AcGeTol& tol = AcGeContext::gTol) const;
    bool intersectWith(const AcGeCircArc2d& arc, int& numInt, AcGePoint2d& p1, AcGePoint2d& p2,
        const AcGeTol& tol = AcGeContext::gTol) const;
    // A non-uniform scaling keeps a circle of the mean scale.
    AcGeCircArc2d& transformBy(const AcGeMatrix2d& m);

private:
    AcGePoint2d m_center;
    double m_radius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 6.283185307179586;
    AcGeVector2d m_refVec{1.0, 0.0};
    bool m_clockwise = false;
};

class AcGeCircArc3d : public AcGeCurve3d {
public:
    // The unit circle about the origin in the XY plane.
    AcGeCircArc3d() = default;
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    AcGeCircArc3d(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
        double radius, double startAng, double endAng);
    AcGeCircArc3d(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

    AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
    // The reference vector is made perpendicular to the normal and unit long.
    AcGeCircArc3d& set(const AcGePoint3d& center, const AcGeVector3d& normal, const AcGeVector3d& refVec,
        double radius, double startAng, double endAng);
    // Three points on one line leave the arc unchanged.
    AcGeCircArc3d& set(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);

    AcGePoint3d center() const { return m_center; }
    AcGeVector3d normal() const { return m_normal; }
    AcGeVector3d refVec() const { return m_refVec; }
    double radius() const { return m_radius; }
    double startAng() const { return m_startAng; }
    double endAng() const { return m_endAng; }
    AcGePoint3d startPoint() const { return evalPoint(m_startAng); }
    AcGePoint3d endPoint() const { return evalPoint(m_endAng); }
    AcGePlane getPlane() const;

    AcGeCircArc3d& setCenter(const AcGePoint3d& center) { m_center = center; return *this; }
    AcGeCircArc3d& setRadius(double radius) { m_radius = radius; return *this; }
    AcGeCircArc3d& setAxes(const AcGeVector3d& normal, const AcGeVector3d& refVec);
    AcGeCircArc3d& setAngles(double startAng, double endAng);

    AcGeCurveKind kind() const override { return AcGeCurveKind::kCircArc; }
    void evaluate(double param, AcGePoint3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const override;
    void getInterval(AcGeInterval& range) const override { range = AcGeInterval(m_startAng, m_endAng); }
    bool isClosed(const AcGeTol& tol = AcGeContext::gTol) const override;
    double length(double fromParam, double toParam, double tol = AcGeContext::gTol.equalPoint()) const override;
    using AcGeCurve3d::length;
    double paramAtLength(double datumParam, double length, bool posParamDir = true,
        double tol = AcGeContext::gTol.equalPoint()) const override;
    double paramOf(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
    AcGeBoundBlock3d orthoBoundBlock() const override;

    bool intersectWith(const AcGeLinearEnt3d& line, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
        const AcGeTol& tol = AcGeContext::gTol) const;
    bool intersectWith(const AcGeCircArc3d& arc, int& numInt, AcGePoint3d& p1, AcGePoint3d& p2,
        const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeCircArc3d& transformBy(const AcGeMatrix3d& m);

private:
    AcGePoint3d m_center;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    AcGeVector3d m_refVec{1.0, 0.0, 0.0};
    double m_radius = 1.0;
    double m_startAng = 0.0;
    double m_endAng = 6.283185307179586;
};
