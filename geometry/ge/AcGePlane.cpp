/*
 * Keeps a plane as an origin, a normal and two in-plane axes, and answers projection, distance,
 * parallelism and intersection from them. Construction from input and later changes end in
 * setOriginNormal or setOriginAxes, which set all four members together so that the normal agrees
 * with the axes. Distances, projections and intersections use only the origin and normal and count
 * on the normal being a unit vector. evalPoint and paramOf use the axes, which need be neither
 * unit nor perpendicular.
 */
#include "geometry/ge/AcGePlane.h"

#include <cmath>
#include <limits>

#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGeMatrix.h"

// Each pair of axes is ordered so that u x v gives the remaining positive world axis: X x Y = Z, Y
// x Z = X, Z x X = Y.
const AcGePlane AcGePlane::kXYPlane{AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis};
const AcGePlane AcGePlane::kYZPlane{AcGePoint3d::kOrigin, AcGeVector3d::kYAxis, AcGeVector3d::kZAxis};
const AcGePlane AcGePlane::kZXPlane{AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis};

void AcGePlanarEnt::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& uAxis, AcGeVector3d& vAxis) const
{
    origin = m_origin;
    uAxis = m_uAxis;
    vAxis = m_vAxis;
}

AcGePoint3d AcGePlanarEnt::evalPoint(const AcGePoint2d& uv) const
{
    return m_origin + m_uAxis * uv.x + m_vAxis * uv.y;
}

AcGePoint2d AcGePlanarEnt::paramOf(const AcGePoint3d& p) const
{
    // Solve p - origin = u * U + v * V + w * N in the least-squares sense.
    AcGeVector3d d = p - m_origin;
    // The cross term uv allows for skewed axes and uu, vv for axes that are not unit. With U =
    // (1,0,0), V = (1,1,0) and d = (3,2,5), det is 1 and the result is (1,2), since U + 2V =
    // (3,2,0); the height 5 drops out.
    double uu = m_uAxis.dotProduct(m_uAxis), uv = m_uAxis.dotProduct(m_vAxis), vv = m_vAxis.dotProduct(m_vAxis);
    double du = d.dotProduct(m_uAxis), dv = d.dotProduct(m_vAxis);
    double det = uu * vv - uv * uv;
    if (det == 0.0)
        return {};
    return {(du * vv - dv * uv) / det, (dv * uu - du * uv) / det};
}

AcGePoint3d AcGePlanarEnt::closestPointTo(const AcGePoint3d& p, const AcGeTol&) const
{
    // Correct only for a unit normal; a longer one would overshoot the plane. The tolerance plays
    // no part.
    return p - m_normal * signedDistanceTo(p);
}

double AcGePlanarEnt::signedDistanceTo(const AcGePoint3d& p) const
{
    return (p - m_origin).dotProduct(m_normal);
}

bool AcGePlanarEnt::isParallelTo(const AcGePlanarEnt& other, const AcGeTol& tol) const
{
    return m_normal.isParallelTo(other.m_normal, tol);
}

bool AcGePlanarEnt::isCoplanarTo(const AcGePlanarEnt& other, const AcGeTol& tol) const
{
    // Once the normals are parallel, one point of the other plane is enough to settle the
    // distance.
    return isParallelTo(other, tol) && std::fabs(signedDistanceTo(other.m_origin)) <= tol.equalPoint();
}

void AcGePlanarEnt::setOriginNormal(const AcGePoint3d& origin, const AcGeVector3d& normal)
{
    m_origin = origin;
    // A normal already of unit length (within the rounding of a division by
    // its length) is kept as given: dividing it again would move its last
    // bits, so a plane written and read back would not be the same plane.
    const double length = normal.length();
    if (normal.isZeroLength())
        m_normal = AcGeVector3d::kZAxis;
    else if (std::fabs(length - 1.0) <= 4.0 * std::numeric_limits<double>::epsilon())
        m_normal = normal;
    else
        m_normal = normal.normal();
    // The normal must be final here, since both axes derive from it. For +Z, perpVector gives X
    // and Z x X gives Y, so u x v is again the normal.
    m_uAxis = m_normal.perpVector();
    m_vAxis = m_normal.crossProduct(m_uAxis).normal();
}

void AcGePlanarEnt::setOriginAxes(const AcGePoint3d& origin, const AcGeVector3d& u, const AcGeVector3d& v)
{
    AcGeVector3d n = u.crossProduct(v);
    // Parallel or zero axes span no plane: the origin is kept, but the given axes give way to
    // those of a +Z normal.
    if (n.isZeroLength()) {
        setOriginNormal(origin, AcGeVector3d::kZAxis);
        return;
    }
    m_origin = origin;
    // The axes keep their given lengths, so plane coordinates count in multiples of them; only the
    // normal is made unit.
    m_uAxis = u;
    m_vAxis = v;
    m_normal = n.normal();
}

AcGePlane::AcGePlane(const AcGePoint3d& p1, const AcGePoint3d& p2, const AcGePoint3d& p3)
{
    // Points that run counter-clockwise to the viewer give a normal towards the viewer. Points on
    // one line give a zero cross product and so a +Z plane through p1.
    setOriginNormal(p1, (p2 - p1).crossProduct(p3 - p1));
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& normal)
{
    setOriginNormal(origin, normal);
    return *this;
}

AcGePlane& AcGePlane::set(const AcGePoint3d& origin, const AcGeVector3d& uAxis, const AcGeVector3d& vAxis)
{
    setOriginAxes(origin, uAxis, vAxis);
    return *this;
}

AcGePlane& AcGePlane::set(double a, double b, double c, double d)
{
    AcGeVector3d n(a, b, c);
    double l2 = n.lengthSqrd();
    // Written as a negated test so that a NaN coefficient also lands in the XY plane.
    if (!(l2 > 0.0) || !std::isfinite(l2)) {
        setOriginNormal(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis);
        return *this;
    }
    // The origin becomes the plane's point nearest the world origin. For 0, 0, 2, -6, l2 is 4 and
    // the point is (0,0,2) * 6/4 = (0,0,3).
    setOriginNormal(AcGePoint3d::kOrigin + n * (-d / l2), n);
    return *this;
}

void AcGePlane::getCoefficients(double& a, double& b, double& c, double& d) const
{
    a = m_normal.x;
    b = m_normal.y;
    c = m_normal.z;
    // With a unit normal, a x + b y + c z + d is the signed distance of a point, so coefficients
    // passed to set come back scaled: 0, 0, 2, -6 returns as 0, 0, 1, -3.
    d = -m_normal.dotProduct(m_origin.asVector());
}

bool AcGePlane::intersectWith(const AcGeLinearEnt3d& line, AcGePoint3d& point, const AcGeTol& tol) const
{
    AcGeVector3d v = line.vector();
    // Turning away lines that run along the plane keeps denom off zero; point is left untouched on
    // every false return.
    if (v.isZeroLength(tol) || v.isPerpendicularTo(m_normal, tol))
        return false;
    double denom = v.dotProduct(m_normal);
    // t counts in lengths of v. From (0,0,4) with v = (0,0,-2) to the XY plane, t = -4 / -2 = 2.
    double t = -signedDistanceTo(line.pointOnLine()) / denom;
    if (!line.isWithinParams(t, tol))
        return false;
    point = line.pointOnLine() + v * t;
    return true;
}

bool AcGePlane::intersectWith(const AcGePlane& other, AcGeLine3d& line, const AcGeTol& tol) const
{
    AcGeVector3d dir = m_normal.crossProduct(other.m_normal);
    // For unit normals this length is the sine of the angle between the planes, so the vector
    // tolerance acts as an angle.
    if (dir.isZeroLength(tol))
        return false;
    // The point of the line nearest the origin: solve n1.p = d1, n2.p = d2 in
    // the span of the two normals.
    double d1 = m_normal.dotProduct(m_origin.asVector());
    double d2 = other.m_normal.dotProduct(other.m_origin.asVector());
    // The ones stand for the squared lengths of the unit normals. For the planes z = 3 and x = 2,
    // n12 is 0, c1 = 3 and c2 = 2, which gives the point (2,0,3).
    double n11 = 1.0, n22 = 1.0, n12 = m_normal.dotProduct(other.m_normal);
    double det = n11 * n22 - n12 * n12;
    double c1 = (d1 * n22 - d2 * n12) / det;
    double c2 = (d2 * n11 - d1 * n12) / det;
    AcGePoint3d p = AcGePoint3d::kOrigin + m_normal * c1 + other.m_normal * c2;
    line.set(p, dir.normal());
    return true;
}

AcGePlane& AcGePlane::transformBy(const AcGeMatrix3d& m)
{
    AcGePoint3d o = m_origin;
    o.transformBy(m);
    // The normal is rebuilt from the moved axes instead of being moved itself, so it stays
    // perpendicular under uneven scaling. Mirroring x turns the XY plane's normal to -Z.
    AcGeVector3d u = m * m_uAxis, v = m * m_vAxis;
    setOriginAxes(o, u, v);
    return *this;
}
