#pragma once
// Surfaces of the platform geometry layer: an unbounded plane with its own
// coordinate system (origin, u and v axes; normal = u x v).
#include "geometry/ge/AcGePoint.h"

class AcGeLinearEnt3d;
class AcGeLine3d;
class AcGeMatrix3d;

class AcGeSurface {
public:
    virtual ~AcGeSurface() = default;
    virtual AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const = 0;
    double distanceTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const
    {
        return p.distanceTo(closestPointTo(p, tol));
    }
    bool isOn(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const
    {
        return distanceTo(p, tol) <= tol.equalPoint();
    }
};

class AcGePlanarEnt : public AcGeSurface {
public:
    AcGeVector3d normal() const { return m_normal; }
    AcGePoint3d pointOnPlane() const { return m_origin; }
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const;
    // origin + u * uAxis + v * vAxis.
    AcGePoint3d evalPoint(const AcGePoint2d& uv) const;
    // The plane coordinates of the foot of p.
    AcGePoint2d paramOf(const AcGePoint3d& p) const;
    AcGePoint3d closestPointTo(const AcGePoint3d& p, const AcGeTol& tol = AcGeContext::gTol) const override;
    // Positive on the side the normal points to.
    double signedDistanceTo(const AcGePoint3d& p) const;
    bool isParallelTo(const AcGePlanarEnt& other, const AcGeTol& tol = AcGeContext::gTol) const;
    // Parallel (either way) and through the same points.
    bool isCoplanarTo(const AcGePlanarEnt& other, const AcGeTol& tol = AcGeContext::gTol) const;

protected:
    AcGePlanarEnt() = default;
    // Sets origin and normal; the u axis follows the arbitrary-axis rule.
    void setOriginNormal(const AcGePoint3d& origin, const AcGeVector3d& normal);
    void setOriginAxes(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v);

    AcGePoint3d m_origin;
    AcGeVector3d m_normal{0.0, 0.0, 1.0};
    AcGeVector3d m_uAxis{1.0, 0.0, 0.0};
    AcGeVector3d m_vAxis{0.0, 1.0, 0.0};
};

class AcGePlane : public AcGePlanarEnt {
public:
    static const AcGePlane kXYPlane;
    static const AcGePlane kYZPlane;
    static const AcGePlane kZXPlane;

    // The XY plane.
    AcGePlane() = default;
    // A zero normal is kept as +Z.
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& normal) { set(origin, normal); }
    AcGePlane(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
    {
        set(origin, uAxis, vAxis);
    }
    AcGePlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3);
    // The plane a x + b y + c z + d = 0.
    AcGePlane(double a, double b, double c, double d) { set(a, b, c, d); }

    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& normal);
    AcGePlane& set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis);
    AcGePlane& set(double a, double b, double c, double d);
    void getCoefficients(double& a, double& b, double& c, double& d) const;

    // The point where the line meets the plane; false for a parallel line.
    bool intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& point,
        const AcGeTol& tol = AcGeContext::gTol) const;
    // The line common to both planes; false for parallel planes.
    bool intersectWith(const AcGePlane& other, AcGeLine3d& line, const AcGeTol& tol = AcGeContext::gTol) const;

    AcGePlane& transformBy(const AcGeMatrix3d& m);
};
