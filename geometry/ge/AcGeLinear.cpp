/*
 * Does the arithmetic of lines and segments in the form point + t * vector. The 2D and 3D methods
 * hand their point and vector to shared templates, so one change there reaches both dimensions.
 * Vectors keep their length, which is the factor between a parameter and a distance, and the steps
 * that divide by it first rule out zero. What separates a line from a segment is its interval and
 * isWithinParams: the templates clamp to the first, the intersections test against the second.
 */
#include "geometry/ge/AcGeLinear.h"

#include <cmath>
#include <limits>

#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/AcGePlane.h"

const AcGeLine2d AcGeLine2d::kXAxis{AcGePoint2d::kOrigin, AcGeVector2d::kXAxis};
const AcGeLine2d AcGeLine2d::kYAxis{AcGePoint2d::kOrigin, AcGeVector2d::kYAxis};
const AcGeLine3d AcGeLine3d::kXAxis{AcGePoint3d::kOrigin, AcGeVector3d::kXAxis};
const AcGeLine3d AcGeLine3d::kYAxis{AcGePoint3d::kOrigin, AcGeVector3d::kYAxis};
const AcGeLine3d AcGeLine3d::kZAxis{AcGePoint3d::kOrigin, AcGeVector3d::kZAxis};

namespace {

// Parameter slack of a bounded segment: the point tolerance along its length.
double paramSlack(double len, const AcGeTol& tol)
{
    // A zero-length segment gets no slack, which avoids the division.
    return len > 0.0 ? tol.equalPoint() / len : 0.0;
}

// The members below read the same in the plane and in space; each 2D and 3D
// pair calls one of these with the entity's point and vector.

template <class Point, class Vector>
void evaluateLinear(const Point& base, const Vector& v, double param, Point& p, Vector* d1, Vector* d2)
{
    // The parameter is not clamped, so a segment can be evaluated beyond its ends.
    p = base + v * param;
    if (d1)
        *d1 = v;
    // The first derivative is constant, so the second one vanishes.
    if (d2)
        *d2 = Vector::kIdentity;
}

// t brought into the entity's interval when that is bounded.
template <class Curve>
double clampToInterval(const Curve& c, double t)
{
    // Lines report an unbounded interval and get t back unchanged; segments get it limited to 0 to
    // 1. Because fmax and fmin prefer the number over a NaN, a NaN parameter on a segment becomes
    // its lower bound.
    AcGeInterval range;
    c.getInterval(range);
    if (range.isBounded())
        t = std::fmin(std::fmax(t, range.lowerBound()), range.upperBound());
    return t;
}

template <class Curve, class Vector>
double linearParamAtLength(const Curve& c, const Vector& v, double datumParam, double len, bool posParamDir)
{
    double l = v.length();
    // The negated test catches both a zero and a NaN length; without a direction there is nowhere
    // to move, so the datum is returned.
    if (!(l > 0.0))
        return datumParam;
    // Distance divided by vector length gives the parameter step. With length 10, datum 0.2 and
    // distance 5 the result is 0.7; a distance of 20 gives 2.2, which a segment cuts to 1.
    double t = datumParam + (posParamDir ? len : -len) / l;
    return clampToInterval(c, t);
}

template <class Curve, class Point, class Vector>
double linearParamOf(const Curve& c, const Point& base, const Vector& v, const Point& p)
{
    double l2 = v.lengthSqrd();
    if (!(l2 > 0.0))
        return 0.0;
    // Perpendicular projection onto the vector. From base (0, 0) with vector (2, 0), the point (3,
    // 4) gives 6 / 4 = 1.5; a line keeps that, while a segment returns 1, its nearest end.
    double t = (p - base).dotProduct(v) / l2;
    return clampToInterval(c, t);
}

double largestCoordinate(const AcGePoint2d& p) { return std::fmax(std::fabs(p.x), std::fabs(p.y)); }
double largestCoordinate(const AcGePoint3d& p) { return std::fmax(largestCoordinate(AcGePoint2d(p.x, p.y)), std::fabs(p.z)); }

template <class Line, class Ent>
bool colinear(const Ent& self, const Ent& other, const AcGeTol& given)
{
    // Lines through points far from the origin carry the rounding of those
    // points in their directions: the tolerance follows the coordinates.
    auto p = self.pointOnLine(), q = other.pointOnLine();
    // Both points that define each entity count, since the far one may have much larger
    // coordinates than the base.
    double magnitude = std::fmax(std::fmax(largestCoordinate(p), largestCoordinate(p + self.vector())),
        std::fmax(largestCoordinate(q), largestCoordinate(q + other.vector())));
    // The same rounding in the coordinates turns a short vector more than a long one, so the
    // shorter one is passed on.
    double shorter = std::fmin(self.vector().length(), other.vector().length());
    AcGeTol tol = acGeTolAtMagnitude(given, magnitude, shorter);
    // Needed besides the point tests below: both points of a very short entity can lie near the
    // line although it points elsewhere.
    if (!self.isParallelTo(other, tol))
        return false;
    // An unbounded line is built even when self is a segment, so that segments lying apart on one
    // line still count as colinear.
    Line line(self.pointOnLine(), self.vector());
    return line.isOn(other.pointOnLine(), tol) && line.isOn(other.pointOnLine() + other.vector(), tol);
}

// A line maps through its points at parameters 0 and 1.
template <class Point, class Vector, class Matrix>
void transformLinear(Point& base, Vector& v, const Matrix& m)
{
    // The second point must be taken before base is transformed. The difference of the two images
    // drops any translation, which must not affect the vector.
    Point q = base + v;
    base.transformBy(m);
    q.transformBy(m);
    v = q - base;
}

template <class Seg, class Matrix>
Seg& transformSeg(Seg& seg, const Matrix& m)
{
    // These are copies, so the segment stays unchanged until set stores both new ends and derives
    // the vector from them.
    auto s = seg.startPoint(), e = seg.endPoint();
    s.transformBy(m);
    e.transformBy(m);
    return seg.set(s, e);
}

// Whether t lies in a segment's [0, 1], widened by the point tolerance.
bool segWithinParams(double t, double len, const AcGeTol& tol)
{
    // Dividing by the length makes the slack the same distance for each segment: a point tolerance
    // of 0.001 on length 10 widens the range by 0.0001 at either end.
    double e = paramSlack(len, tol);
    return t >= -e && t <= 1.0 + e;
}

} // namespace

// ---- 2D

void AcGeLinearEnt2d::evaluate(double param, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    evaluateLinear(m_point, m_vector, param, p, d1, d2);
}

double AcGeLinearEnt2d::length(double fromParam, double toParam, double) const
{
    // The absolute value makes the order of the parameters irrelevant. Between 0.25 and 0.75 on a
    // vector of length 8 the result is 4. It is exact up to rounding, so the tolerance goes
    // unused.
    return std::fabs(toParam - fromParam) * m_vector.length();
}

double AcGeLinearEnt2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    return linearParamAtLength(*this, m_vector, datumParam, len, posParamDir);
}

double AcGeLinearEnt2d::paramOf(const AcGePoint2d& p, const AcGeTol&) const
{
    // The point need not lie on the entity; the result is the parameter of the nearest point on
    // it.
    return linearParamOf(*this, m_point, m_vector, p);
}

bool AcGeLinearEnt2d::isParallelTo(const AcGeLinearEnt2d& other, const AcGeTol& tol) const
{
    return m_vector.isParallelTo(other.m_vector, tol);
}

bool AcGeLinearEnt2d::isPerpendicularTo(const AcGeLinearEnt2d& other, const AcGeTol& tol) const
{
    return m_vector.isPerpendicularTo(other.m_vector, tol);
}

bool AcGeLinearEnt2d::isColinearTo(const AcGeLinearEnt2d& other, const AcGeTol& tol) const
{
    return colinear<AcGeLine2d>(*this, other, tol);
}

bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& other, AcGePoint2d& point, const AcGeTol& tol) const
{
    // A zero-length vector has no direction to cross with, so such entities never intersect here,
    // even if the point lies on the other one.
    if (isParallelTo(other, tol) || m_vector.isZeroLength(tol) || other.m_vector.isZeroLength(tol))
        return false;
    double h = m_vector.crossProduct(other.m_vector);
    // The tolerance test above does not replace this exact guard on the divisor.
    if (h == 0.0)
        return false;
    AcGeVector2d w = other.m_point - m_point;
    // Crossing the equation point + t * vector = other point + u * other vector with one vector
    // removes the other unknown. From (0, 0) along (2, 0) and from (1, -1) along (0, 4): h = 8, t
    // = 4 / 8 = 0.5, u = 2 / 8 = 0.25, and the point is (1, 0).
    double t = w.crossProduct(other.m_vector) / h;
    double u = w.crossProduct(m_vector) / h;
    if (!isWithinParams(t, tol) || !other.isWithinParams(u, tol))
        return false;
    point = m_point + m_vector * t;
    return true;
}

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& point, const AcGeVector2d& vector)
{
    m_point = point;
    m_vector = vector;
    return *this;
}

// Puts p1 at parameter 0 and p2 at 1; equal points leave a zero vector.
AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& p1, const AcGePoint2d& p2) { return set(p1, p2 - p1); }

AcGeBoundBlock2d AcGeLine2d::orthoBoundBlock() const
{
    // The block covers the whole plane whatever the direction, even for a line parallel to an
    // axis.
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {AcGePoint2d(-inf, -inf), AcGePoint2d(inf, inf)};
}

AcGeLine2d& AcGeLine2d::transformBy(const AcGeMatrix2d& m)
{
    transformLinear(m_point, m_vector, m);
    return *this;
}

AcGeLineSeg2d& AcGeLineSeg2d::set(const AcGePoint2d& start, const AcGePoint2d& end)
{
    m_point = start;
    m_vector = end - start;
    return *this;
}

bool AcGeLineSeg2d::isWithinParams(double t, const AcGeTol& tol) const
{
    return segWithinParams(t, m_vector.length(), tol);
}

AcGeLineSeg2d& AcGeLineSeg2d::transformBy(const AcGeMatrix2d& m) { return transformSeg(*this, m); }

// ---- 3D

void AcGeLinearEnt3d::evaluate(double param, AcGePoint3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    evaluateLinear(m_point, m_vector, param, p, d1, d2);
}

double AcGeLinearEnt3d::length(double fromParam, double toParam, double) const
{
    return std::fabs(toParam - fromParam) * m_vector.length();
}

double AcGeLinearEnt3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    return linearParamAtLength(*this, m_vector, datumParam, len, posParamDir);
}

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const
{
    return linearParamOf(*this, m_point, m_vector, p);
}

bool AcGeLinearEnt3d::isParallelTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const
{
    return m_vector.isParallelTo(other.m_vector, tol);
}

bool AcGeLinearEnt3d::isPerpendicularTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const
{
    return m_vector.isPerpendicularTo(other.m_vector, tol);
}

bool AcGeLinearEnt3d::isColinearTo(const AcGeLinearEnt3d& other, const AcGeTol& tol) const
{
    return colinear<AcGeLine3d>(*this, other, tol);
}

bool AcGeLinearEnt3d::isOn(const AcGePlane& plane, const AcGeTol& tol) const
{
    if (!plane.isOn(m_point, tol))
        return false;
    // The base is already on the plane, so a zero-length entity is done; otherwise the vector must
    // be at right angles to the normal, which means parallel to the plane.
    return m_vector.isZeroLength(tol) || m_vector.isPerpendicularTo(plane.normal(), tol);
}

bool AcGeLinearEnt3d::intersectWith(const AcGeLinearEnt3d& other, AcGePoint3d& point, const AcGeTol& tol) const
{
    if (isParallelTo(other, tol) || m_vector.isZeroLength(tol) || other.m_vector.isZeroLength(tol))
        return false;
    // Closest points of the two lines: minimise |p + t v - (q + u w)|.
    AcGeVector3d v = m_vector, w = other.m_vector, r = m_point - other.m_point;
    double a = v.dotProduct(v), b = v.dotProduct(w), c = w.dotProduct(w);
    double d = v.dotProduct(r), e = w.dotProduct(r);
    // Equals the squared lengths multiplied together times the squared sine of the angle, so it
    // shrinks to zero as the lines become parallel. Rounding can even make it negative, hence the
    // test for positive.
    double den = a * c - b * b;
    if (!(den > 0.0))
        return false;
    // With v = (1, 0, 0) from the origin and w = (0, 2, 0) from (3, -2, 0): a = 1, b = 0, c = 4, d
    // = -3, e = 4, den = 4, so t = 3 and u = 1, and both points are (3, 0, 0).
    double t = (b * e - c * d) / den;
    double u = (a * e - b * d) / den;
    AcGePoint3d p1 = m_point + v * t, p2 = other.m_point + w * u;
    // Unlike in the plane, lines that are not parallel may pass each other; a gap above the
    // tolerance is no intersection.
    if (!(p1.distanceTo(p2) <= tol.equalPoint()))
        return false;
    if (!isWithinParams(t, tol) || !other.isWithinParams(u, tol))
        return false;
    // Swapping the two entities can shift the result by up to the point tolerance.
    point = p1;
    return true;
}

bool AcGeLinearEnt3d::intersectWith(const AcGePlane& plane, AcGePoint3d& point, const AcGeTol& tol) const
{
    return plane.intersectWith(*this, point, tol);
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& point, const AcGeVector3d& vector)
{
    m_point = point;
    m_vector = vector;
    return *this;
}

AcGeLine3d& AcGeLine3d::set(const AcGePoint3d& p1, const AcGePoint3d& p2) { return set(p1, p2 - p1); }

AcGeBoundBlock3d AcGeLine3d::orthoBoundBlock() const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {AcGePoint3d(-inf, -inf, -inf), AcGePoint3d(inf, inf, inf)};
}

AcGeLine3d& AcGeLine3d::transformBy(const AcGeMatrix3d& m)
{
    // Goes through two points, as in 2D, so the length of the vector, and with it the parameter
    // scale, follows the matrix.
    transformLinear(m_point, m_vector, m);
    return *this;
}

AcGeLineSeg3d& AcGeLineSeg3d::set(const AcGePoint3d& start, const AcGePoint3d& end)
{
    m_point = start;
    m_vector = end - start;
    return *this;
}

bool AcGeLineSeg3d::isWithinParams(double t, const AcGeTol& tol) const
{
    return segWithinParams(t, m_vector.length(), tol);
}

AcGeLineSeg3d& AcGeLineSeg3d::transformBy(const AcGeMatrix3d& m) { return transformSeg(*this, m); }
