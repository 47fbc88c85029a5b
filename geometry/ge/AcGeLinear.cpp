#include "ge/AcGeLinear.h"

#include <cmath>
#include <limits>

#include "ge/AcGeMatrix.h"
#include "ge/AcGePlane.h"

const AcGeLine2d AcGeLine2d::kXAxis{AcGePoint2d::kOrigin, AcGeVector2d::kXAxis};
const AcGeLine2d AcGeLine2d::kYAxis{AcGePoint2d::kOrigin, AcGeVector2d::kYAxis};
const AcGeLine3d AcGeLine3d::kXAxis{AcGePoint3d::kOrigin, AcGeVector3d::kXAxis};
const AcGeLine3d AcGeLine3d::kYAxis{AcGePoint3d::kOrigin, AcGeVector3d::kYAxis};
const AcGeLine3d AcGeLine3d::kZAxis{AcGePoint3d::kOrigin, AcGeVector3d::kZAxis};

namespace {

// Parameter slack of a bounded segment: the point tolerance along its length.
double paramSlack(double len, const AcGeTol& tol)
{
    return len > 0.0 ? tol.equalPoint() / len : 0.0;
}

} // namespace

// ---- 2D

void AcGeLinearEnt2d::evaluate(double param, AcGePoint2d& p, AcGeVector2d* d1, AcGeVector2d* d2) const
{
    p = m_point + m_vector * param;
    if (d1)
        *d1 = m_vector;
    if (d2)
        *d2 = AcGeVector2d::kIdentity;
}

double AcGeLinearEnt2d::length(double fromParam, double toParam, double) const
{
    return std::fabs(toParam - fromParam) * m_vector.length();
}

double AcGeLinearEnt2d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    double l = m_vector.length();
    if (!(l > 0.0))
        return datumParam;
    double t = datumParam + (posParamDir ? len : -len) / l;
    AcGeInterval range;
    getInterval(range);
    if (range.isBounded())
        t = std::fmin(std::fmax(t, range.lowerBound()), range.upperBound());
    return t;
}

double AcGeLinearEnt2d::paramOf(const AcGePoint2d& p, const AcGeTol&) const
{
    double l2 = m_vector.lengthSqrd();
    if (!(l2 > 0.0))
        return 0.0;
    double t = (p - m_point).dotProduct(m_vector) / l2;
    AcGeInterval range;
    getInterval(range);
    if (range.isBounded())
        t = std::fmin(std::fmax(t, range.lowerBound()), range.upperBound());
    return t;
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
    if (!isParallelTo(other, tol))
        return false;
    AcGeLine2d self(m_point, m_vector);
    return self.isOn(other.m_point, tol) && self.isOn(other.m_point + other.m_vector, tol);
}

bool AcGeLinearEnt2d::intersectWith(const AcGeLinearEnt2d& other, AcGePoint2d& point, const AcGeTol& tol) const
{
    if (isParallelTo(other, tol) || m_vector.isZeroLength(tol) || other.m_vector.isZeroLength(tol))
        return false;
    double h = m_vector.crossProduct(other.m_vector);
    if (h == 0.0)
        return false;
    AcGeVector2d w = other.m_point - m_point;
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

AcGeLine2d& AcGeLine2d::set(const AcGePoint2d& p1, const AcGePoint2d& p2) { return set(p1, p2 - p1); }

AcGeBoundBlock2d AcGeLine2d::orthoBoundBlock() const
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    return {AcGePoint2d(-inf, -inf), AcGePoint2d(inf, inf)};
}

AcGeLine2d& AcGeLine2d::transformBy(const AcGeMatrix2d& m)
{
    AcGePoint2d q = m_point + m_vector;
    m_point.transformBy(m);
    q.transformBy(m);
    m_vector = q - m_point;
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
    double e = paramSlack(m_vector.length(), tol);
    return t >= -e && t <= 1.0 + e;
}

AcGeLineSeg2d& AcGeLineSeg2d::transformBy(const AcGeMatrix2d& m)
{
    AcGePoint2d s = startPoint(), e = endPoint();
    s.transformBy(m);
    e.transformBy(m);
    return set(s, e);
}

// ---- 3D

void AcGeLinearEnt3d::evaluate(double param, AcGePoint3d& p, AcGeVector3d* d1, AcGeVector3d* d2) const
{
    p = m_point + m_vector * param;
    if (d1)
        *d1 = m_vector;
    if (d2)
        *d2 = AcGeVector3d::kIdentity;
}

double AcGeLinearEnt3d::length(double fromParam, double toParam, double) const
{
    return std::fabs(toParam - fromParam) * m_vector.length();
}

double AcGeLinearEnt3d::paramAtLength(double datumParam, double len, bool posParamDir, double) const
{
    double l = m_vector.length();
    if (!(l > 0.0))
        return datumParam;
    double t = datumParam + (posParamDir ? len : -len) / l;
    AcGeInterval range;
    getInterval(range);
    if (range.isBounded())
        t = std::fmin(std::fmax(t, range.lowerBound()), range.upperBound());
    return t;
}

double AcGeLinearEnt3d::paramOf(const AcGePoint3d& p, const AcGeTol&) const
{
    double l2 = m_vector.lengthSqrd();
    if (!(l2 > 0.0))
        return 0.0;
    double t = (p - m_point).dotProduct(m_vector) / l2;
    AcGeInterval range;
    getInterval(range);
    if (range.isBounded())
        t = std::fmin(std::fmax(t, range.lowerBound()), range.upperBound());
    return t;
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
    if (!isParallelTo(other, tol))
        return false;
    AcGeLine3d self(m_point, m_vector);
    return self.isOn(other.m_point, tol) && self.isOn(other.m_point + other.m_vector, tol);
}

bool AcGeLinearEnt3d::isOn(const AcGePlane& plane, const AcGeTol& tol) const
{
    if (!plane.isOn(m_point, tol))
        return false;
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
    double den = a * c - b * b;
    if (!(den > 0.0))
        return false;
    double t = (b * e - c * d) / den;
    double u = (a * e - b * d) / den;
    AcGePoint3d p1 = m_point + v * t, p2 = other.m_point + w * u;
    if (!(p1.distanceTo(p2) <= tol.equalPoint()))
        return false;
    if (!isWithinParams(t, tol) || !other.isWithinParams(u, tol))
        return false;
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
    AcGePoint3d q = m_point + m_vector;
    m_point.transformBy(m);
    q.transformBy(m);
    m_vector = q - m_point;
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
    double e = paramSlack(m_vector.length(), tol);
    return t >= -e && t <= 1.0 + e;
}

AcGeLineSeg3d& AcGeLineSeg3d::transformBy(const AcGeMatrix3d& m)
{
    AcGePoint3d s = startPoint(), e = endPoint();
    s.transformBy(m);
    e.transformBy(m);
    return set(s, e);
}
