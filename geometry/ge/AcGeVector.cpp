/*
 * Works out lengths, unit vectors, rotations, angles and tolerance tests for 2D and 3D vectors.
 * The parallel and perpendicular tests first refuse zero vectors, then normalise both sides, so
 * the vector tolerance is compared with a sine or cosine whatever the lengths. Angles come from
 * atan2 of cross and dot products, which needs no normalising. Transforms use only the linear part
 * of a matrix, so translation leaves vectors unchanged.
 */
#include "geometry/ge/AcGeVector.h"

#include <algorithm>

#include "geometry/ge/AcGeMatrix.h"

namespace {
constexpr double kTwoPi = 6.283185307179586;
} // namespace

const AcGeVector2d AcGeVector2d::kIdentity{0.0, 0.0};
const AcGeVector2d AcGeVector2d::kXAxis{1.0, 0.0};
const AcGeVector2d AcGeVector2d::kYAxis{0.0, 1.0};

const AcGeVector3d AcGeVector3d::kIdentity{0.0, 0.0, 0.0};
const AcGeVector3d AcGeVector3d::kXAxis{1.0, 0.0, 0.0};
const AcGeVector3d AcGeVector3d::kYAxis{0.0, 1.0, 0.0};
const AcGeVector3d AcGeVector3d::kZAxis{0.0, 0.0, 1.0};

// ---- 2D

AcGeVector2d AcGeVector2d::normal(const AcGeTol& tol) const
{
    AcGeVector2d v = *this;
    return v.normalize(tol);
}

AcGeVector2d& AcGeVector2d::normalize(const AcGeTol& tol)
{
    double len = length();
    // Zero, NaN and infinite lengths leave the vector as it was, so callers cannot take a unit
    // result for granted.
    if (!(len > tol.equalVector()) || !std::isfinite(len))
        return *this;
    x /= len;
    y /= len;
    return *this;
}

AcGeVector2d& AcGeVector2d::rotateBy(double angle)
{
    double c = std::cos(angle), s = std::sin(angle);
    // The new x waits in a local because the next line still needs the old one.
    double nx = c * x - s * y;
    y = s * x + c * y;
    x = nx;
    return *this;
}

AcGeVector2d& AcGeVector2d::transformBy(const AcGeMatrix2d& m)
{
    double nx = m.entry[0][0] * x + m.entry[0][1] * y;
    y = m.entry[1][0] * x + m.entry[1][1] * y;
    x = nx;
    return *this;
}

double AcGeVector2d::angle() const
{
    // atan2 can answer pi for zeros with a negative sign; this keeps the zero vector at 0.
    if (x == 0.0 && y == 0.0)
        return 0.0;
    double a = std::atan2(y, x);
    // atan2 answers in [-pi, pi], so the lower half is lifted by a full turn: (0,-1) gives -pi/2
    // and becomes 3pi/2.
    return a < 0.0 ? a + kTwoPi : a;
}

double AcGeVector2d::angleTo(const AcGeVector2d& v) const
{
    // Both arguments carry the same factor, the product of the lengths, which cancels. Near 0 and
    // pi this stays accurate where an arc cosine would lose digits.
    return std::fabs(std::atan2(crossProduct(v), dotProduct(v)));
}

bool AcGeVector2d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }
bool AcGeVector2d::isUnitLength(const AcGeTol& tol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }

bool AcGeVector2d::isParallelTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).crossProduct(v.normal(tol))) <= tol.equalVector();
}

bool AcGeVector2d::isCodirectionalTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    // Parallel vectors may point opposite ways; the sign of the dot product keeps only those that
    // agree.
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector2d::isPerpendicularTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}

bool AcGeVector2d::isEqualTo(const AcGeVector2d& v, const AcGeTol& tol) const
{
    // An absolute difference, not scaled by length, so long vectors must agree as closely as unit
    // ones.
    return (*this - v).length() <= tol.equalVector();
}

// ---- 3D

double AcGeVector3d::length() const
{
    // Scaled so that huge or tiny components neither overflow nor underflow.
    double m = std::max({std::fabs(x), std::fabs(y), std::fabs(z)});
    if (!(m > 0.0) || !std::isfinite(m))
        return m == 0.0 ? 0.0 : (std::isnan(m) ? m : HUGE_VAL);
    // For (3e200, 4e200, 0), m is 4e200, the ratios are 0.75 and 1, the root is 1.25 and the
    // length 5e200; squaring the components directly would overflow.
    double a = x / m, b = y / m, c = z / m;
    return m * std::sqrt(a * a + b * b + c * c);
}

AcGeVector3d AcGeVector3d::normal(const AcGeTol& tol) const
{
    AcGeVector3d v = *this;
    return v.normalize(tol);
}

AcGeVector3d& AcGeVector3d::normalize(const AcGeTol& tol)
{
    double len = length();
    if (!(len > tol.equalVector()) || !std::isfinite(len))
        return *this;
    x /= len;
    y /= len;
    z /= len;
    return *this;
}

AcGeVector3d AcGeVector3d::perpVector() const
{
    if (isZeroLength())
        return kIdentity;
    AcGeVector3d n = normal();
    // Z x n shrinks to nothing as n nears the Z axis, so Y takes over there. The threshold also
    // fixes the u axis of planes set from a normal; changing it would turn their plane
    // coordinates.
    AcGeVector3d axis = (std::fabs(n.x) < 1.0 / 64.0 && std::fabs(n.y) < 1.0 / 64.0) ? kYAxis : kZAxis;
    return axis.crossProduct(n).normal();
}

AcGeVector3d& AcGeVector3d::rotateBy(double angle, const AcGeVector3d& axis)
{
    if (axis.isZeroLength())
        return *this;
    // The rotation formula holds only for a unit axis; a zero axis has already left the vector
    // unturned.
    AcGeVector3d k = axis.normal();
    double c = std::cos(angle), s = std::sin(angle);
    // Rodrigues' rotation formula.
    *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
    return *this;
}

AcGeMatrix3d AcGeVector3d::rotateTo(const AcGeVector3d& target, const AcGeVector3d& axis) const
{
    AcGeMatrix3d m;
    if (isZeroLength() || target.isZeroLength())
        return m;
    AcGeVector3d a = normal(), b = target.normal();
    AcGeVector3d k = axis.isZeroLength() ? a.crossProduct(b) : axis;
    // Without a given axis, a zero cross product means the directions agree or are opposite, and
    // the dot product tells which.
    if (k.isZeroLength()) {
        if (a.dotProduct(b) > 0.0)
            return m; // already there
        k = a.perpVector(); // opposite: any perpendicular axis turns it half round
    }
    // a x b already points so that the unsigned angle turns a onto b. A given axis may point the
    // other way, so its angle is measured about it: X to Y about -Z is 3pi/2.
    double ang = axis.isZeroLength() ? a.angleTo(b) : a.angleTo(b, k);
    m.setToRotation(ang, k);
    return m;
}

AcGeVector3d& AcGeVector3d::transformBy(const AcGeMatrix3d& m)
{
    const auto& e = m.entry;
    double nx = e[0][0] * x + e[0][1] * y + e[0][2] * z;
    double ny = e[1][0] * x + e[1][1] * y + e[1][2] * z;
    double nz = e[2][0] * x + e[2][1] * y + e[2][2] * z;
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

double AcGeVector3d::angleTo(const AcGeVector3d& v) const
{
    return std::atan2(crossProduct(v).length(), dotProduct(v));
}

double AcGeVector3d::angleTo(const AcGeVector3d& v, const AcGeVector3d& ref) const
{
    AcGeVector3d c = crossProduct(v);
    double a = std::atan2(c.length(), dotProduct(v));
    // The cross product points against ref when the shorter turn is clockwise about it, so the
    // long way round is taken. Opposite vectors have a zero cross product and stay at pi.
    if (c.dotProduct(ref) < 0.0)
        a = kTwoPi - a;
    // For a tiny angle, 2pi - a can round to 2pi itself, which is brought back to 0.
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

bool AcGeVector3d::isZeroLength(const AcGeTol& tol) const { return length() <= tol.equalVector(); }
bool AcGeVector3d::isUnitLength(const AcGeTol& tol) const { return std::fabs(length() - 1.0) <= tol.equalVector(); }

bool AcGeVector3d::isParallelTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // The length of the cross product of two unit vectors is the sine of their angle, near zero
    // for both equal and opposite directions.
    return normal(tol).crossProduct(v.normal(tol)).length() <= tol.equalVector();
}

bool AcGeVector3d::isCodirectionalTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    return isParallelTo(v, tol) && dotProduct(v) > 0.0;
}

bool AcGeVector3d::isPerpendicularTo(const AcGeVector3d& v, const AcGeTol& tol) const
{
    if (isZeroLength(tol) || v.isZeroLength(tol))
        return false;
    // The dot product of unit vectors is the cosine, which near a right angle is about the
    // deviation in radians.
    return std::fabs(normal(tol).dotProduct(v.normal(tol))) <= tol.equalVector();
}
