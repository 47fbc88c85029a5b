#pragma once
// The points every entity, command and view passes around, in inches: the
// platform's points with the library's operators, equality within the fixed
// 1e-6 per coordinate, and polar helpers; and homogeneous 4D points.
#include <cstdint>

#include "geometry/ge/AcGePoint.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeTol.h"

class KtGeBox2d;
class KtGeMatrix2d;
class KtGeMatrix3d;
class KtGePoint4d;
class KtGePoly;

class KtGePoint2d : public AcGePoint2d {
public:
    static const KtGePoint2d kOrigin;

    constexpr KtGePoint2d() = default;
    constexpr KtGePoint2d(double x, double y) : AcGePoint2d(x, y) {}
    constexpr KtGePoint2d(const AcGePoint2d& p) : AcGePoint2d(p) {}
    // z is dropped.
    constexpr explicit KtGePoint2d(const AcGePoint3d& p) : AcGePoint2d(p.x, p.y) {}
    // Polar: (r cos a, r sin a), and the same about a centre.
    KtGePoint2d(double r, const KtGeAngle& a);
    KtGePoint2d(const AcGePoint2d& centre, double r, const KtGeAngle& a);

    KtGePoint2d& Set(double xx, double yy) { x = xx; y = yy; return *this; }
    KtGePoint2d& SetToSum(const AcGePoint2d& p, const AcGeVector2d& v);
    KtGePoint2d& SetPolar(const AcGePoint2d& centre, double r, const KtGeAngle& a);

    KtGePoint2d operator+(const AcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    KtGePoint2d operator-(const AcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    AcGeVector2d operator-(const AcGePoint2d& p) const { return {x - p.x, y - p.y}; }
    KtGePoint2d& operator+=(const AcGeVector2d& v) { x += v.x; y += v.y; return *this; }
    KtGePoint2d& operator-=(const AcGeVector2d& v) { x -= v.x; y -= v.y; return *this; }
    KtGePoint2d& operator*=(double f) { x *= f; y *= f; return *this; }
    KtGePoint2d& operator/=(double f) { x /= f; y /= f; return *this; }
    KtGePoint2d operator*(double f) const { return {x * f, y * f}; }
    KtGePoint2d operator/(double f) const { return {x / f, y / f}; }

    double DistanceTo(const AcGePoint2d& q) const { return (*this - q).length(); }
    double DistanceSquared(const AcGePoint2d& q) const { return (*this - q).lengthSqrd(); }
    AcGeVector2d AsVector() const { return {x, y}; }

    // Every coordinate within the fixed 1e-6.
    bool operator==(const AcGePoint2d& q) const;
    bool operator!=(const AcGePoint2d& q) const { return !(*this == q); }
    // The same between two of these; without it C++20's reversed form of the
    // one above would compete with it.
    bool operator==(const KtGePoint2d& q) const { return *this == static_cast<const AcGePoint2d&>(q); }
    bool operator!=(const KtGePoint2d& q) const { return !(*this == q); }
    // Every coordinate within the point tolerance of tol.
    bool IsEqualTo(const AcGePoint2d& q, const AcGeTol& tol) const;
    using AcGePoint2d::isEqualTo;

    // The affine rows of the 3x3 matrix.
    KtGePoint2d& transformBy(const KtGeMatrix2d& m);
    // The point at z = 0 through rows 0 and 1 (columns 0, 1 and 3).
    KtGePoint2d& transformBy(const KtGeMatrix3d& m);

    void GetPolar(double& r, KtGeAngle& a) const;
};

inline KtGePoint2d operator*(double f, const KtGePoint2d& p) { return p * f; }

class KtGePoint3d : public AcGePoint3d {
public:
    static const KtGePoint3d kOrigin;

    constexpr KtGePoint3d() = default;
    constexpr KtGePoint3d(double x, double y, double z) : AcGePoint3d(x, y, z) {}
    constexpr KtGePoint3d(const AcGePoint3d& p) : AcGePoint3d(p) {}
    // z = 0.
    constexpr KtGePoint3d(const KtGePoint2d& p) : AcGePoint3d(p.x, p.y, 0.0) {}
    // The point of plane at plane coordinates p.
    KtGePoint3d(const AcGePlane& plane, const AcGePoint2d& p) : AcGePoint3d(plane, p) {}
    // Polar about a centre in the XY plane; z is 0, not the centre's z.
    KtGePoint3d(const AcGePoint3d& centre, double r, const KtGeAngle& a);
    KtGePoint3d(const AcGePoint2d& centre, double r, const KtGeAngle& a);

    KtGePoint3d& operator=(const AcGePoint3d& p) { AcGePoint3d::operator=(p); return *this; }
    KtGePoint3d& operator=(const KtGePoint2d& p) { x = p.x; y = p.y; z = 0.0; return *this; }
    // Divides by w; a w of 0 leaves the point as it was.
    KtGePoint3d& operator=(const KtGePoint4d& p);

    KtGePoint3d& Set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
    KtGePoint3d& Set(const KtGePoint2d& p, double zz) { x = p.x; y = p.y; z = zz; return *this; }
    KtGePoint3d& SetToSum(const AcGePoint3d& p, const AcGeVector3d& v);
    // Writes x and y only; z keeps its value.
    KtGePoint3d& SetPolar(const AcGePoint2d& centre, double r, const KtGeAngle& a);
    KtGePoint3d& SetPolar(const AcGePoint3d& centre, double r, const KtGeAngle& a);

    KtGePoint3d operator+(const AcGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    KtGePoint3d operator-(const AcGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    AcGeVector3d operator-(const AcGePoint3d& p) const { return {x - p.x, y - p.y, z - p.z}; }
    KtGePoint3d& operator+=(const AcGeVector3d& v) { x += v.x; y += v.y; z += v.z; return *this; }
    KtGePoint3d& operator-=(const AcGeVector3d& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    // Subtracts f from all three coordinates.
    KtGePoint3d& operator-=(double f) { x -= f; y -= f; z -= f; return *this; }
    KtGePoint3d& operator*=(double f) { x *= f; y *= f; z *= f; return *this; }
    KtGePoint3d& operator/=(double f) { x /= f; y /= f; z /= f; return *this; }
    KtGePoint3d operator*(double f) const { return {x * f, y * f, z * f}; }
    KtGePoint3d operator/(double f) const { return {x / f, y / f, z / f}; }

    double DistanceTo(const AcGePoint3d& q) const { return (*this - q).length(); }
    double DistanceSquared(const AcGePoint3d& q) const { return (*this - q).lengthSqrd(); }
    AcGeVector3d AsVector() const { return {x, y, z}; }

    bool operator==(const AcGePoint3d& q) const;
    bool operator!=(const AcGePoint3d& q) const { return !(*this == q); }
    bool operator==(const KtGePoint3d& q) const { return *this == static_cast<const AcGePoint3d&>(q); }
    bool operator!=(const KtGePoint3d& q) const { return !(*this == q); }
    bool IsEqualTo(const AcGePoint3d& q, const AcGeTol& tol) const;
    using AcGePoint3d::isEqualTo;

    // r and a from x and y when plane is 2 (the XY plane); otherwise untouched.
    void GetPolar(double& r, KtGeAngle& a, int plane) const;

    // Whether the position is one that accept asks for: bit 0 inside, bit 1
    // outside, bit 5 on the outline. With useBox the box decides (its
    // boundary counts as inside); otherwise the straight outline of poly in
    // x and y, for points with -1 <= z <= 0 only (any other z is outside).
    bool IsInRegion(bool useBox, const KtGeBox2d& box, const KtGePoly& poly, uint32_t accept) const;
};

inline KtGePoint3d operator*(double f, const KtGePoint3d& p) { return p * f; }

// The projective image: each coordinate divided by the fourth row's value,
// which is not tested for zero.
KtGePoint3d operator*(const KtGeMatrix3d& m, const KtGePoint3d& p);
// The same for the platform's point, which would otherwise fit the
// platform's product of the platform's matrix equally well.
inline KtGePoint3d operator*(const KtGeMatrix3d& m, const AcGePoint3d& p) { return m * KtGePoint3d(p); }

class KtGePoint4d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;

    constexpr KtGePoint4d() = default;
    constexpr KtGePoint4d(double xx, double yy, double zz, double ww) : x(xx), y(yy), z(zz), w(ww) {}
    constexpr KtGePoint4d(const AcGePoint3d& p, double ww) : x(p.x), y(p.y), z(p.z), w(ww) {}

    KtGePoint4d& set(double xx, double yy, double zz, double ww);
    KtGePoint4d& set(const AcGePoint3d& p, double ww);
    // w = 1.
    KtGePoint4d& operator=(const AcGePoint3d& p) { return set(p, 1.0); }
    // The full 4x4 product.
    KtGePoint4d& transformBy(const KtGeMatrix3d& m);
};
