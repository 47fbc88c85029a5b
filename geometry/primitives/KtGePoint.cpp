#include "geometry/primitives/KtGePoint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePointInLoop.h"
#include "geometry/primitives/KtGePoly.h"

namespace {
constexpr double kFixed = 1e-6;

// The x and y of the point at distance r from centre in direction a; the 3D
// points keep their z.
template <class Point, class Centre>
void setPolarXY(Point& p, const Centre& centre, double r, const KtGeAngle& a)
{
    p.x = centre.x + r * a.Cosine();
    p.y = centre.y + r * a.Sine();
}

// Polar coordinates of p's x and y about the origin.
template <class Point>
void polarOf(const Point& p, double& r, KtGeAngle& a)
{
    r = std::sqrt(p.x * p.x + p.y * p.y);
    a = KtGeAngle::Angle(p.y, p.x);
}
} // namespace

const KtGePoint2d KtGePoint2d::kOrigin{0.0, 0.0};
const KtGePoint3d KtGePoint3d::kOrigin{0.0, 0.0, 0.0};

// ---- 2D

KtGePoint2d::KtGePoint2d(double r, const KtGeAngle& a) : AcGePoint2d(r * a.Cosine(), r * a.Sine()) {}

KtGePoint2d::KtGePoint2d(const AcGePoint2d& centre, double r, const KtGeAngle& a)
    : AcGePoint2d(centre.x + r * a.Cosine(), centre.y + r * a.Sine())
{
}

KtGePoint2d& KtGePoint2d::SetToSum(const AcGePoint2d& p, const AcGeVector2d& v)
{
    x = p.x + v.x;
    y = p.y + v.y;
    return *this;
}

KtGePoint2d& KtGePoint2d::SetPolar(const AcGePoint2d& centre, double r, const KtGeAngle& a)
{
    setPolarXY(*this, centre, r, a);
    return *this;
}

bool KtGePoint2d::operator==(const AcGePoint2d& q) const
{
    return std::fabs(x - q.x) < kFixed && std::fabs(y - q.y) < kFixed;
}

bool KtGePoint2d::IsEqualTo(const AcGePoint2d& q, const AcGeTol& tol) const
{
    double t = tol.equalPoint();
    return std::fabs(x - q.x) < t && std::fabs(y - q.y) < t;
}

KtGePoint2d& KtGePoint2d::transformBy(const KtGeMatrix2d& m)
{
    const auto& e = m.entry;
    double nx = e[0][0] * x + e[0][1] * y + e[0][2];
    y = e[1][0] * x + e[1][1] * y + e[1][2];
    x = nx;
    return *this;
}

KtGePoint2d& KtGePoint2d::transformBy(const KtGeMatrix3d& m)
{
    const auto& e = m.entry;
    double nx = e[0][0] * x + e[0][1] * y + e[0][3];
    y = e[1][0] * x + e[1][1] * y + e[1][3];
    x = nx;
    return *this;
}

void KtGePoint2d::GetPolar(double& r, KtGeAngle& a) const { polarOf(*this, r, a); }

// ---- 3D

KtGePoint3d::KtGePoint3d(const AcGePoint3d& centre, double r, const KtGeAngle& a)
    : AcGePoint3d(centre.x + r * a.Cosine(), centre.y + r * a.Sine(), 0.0)
{
}

KtGePoint3d::KtGePoint3d(const AcGePoint2d& centre, double r, const KtGeAngle& a)
    : AcGePoint3d(centre.x + r * a.Cosine(), centre.y + r * a.Sine(), 0.0)
{
}

KtGePoint3d& KtGePoint3d::operator=(const KtGePoint4d& p)
{
    if (p.w == 0.0)
        return *this;
    x = p.x / p.w;
    y = p.y / p.w;
    z = p.z / p.w;
    return *this;
}

KtGePoint3d& KtGePoint3d::SetToSum(const AcGePoint3d& p, const AcGeVector3d& v)
{
    x = p.x + v.x;
    y = p.y + v.y;
    z = p.z + v.z;
    return *this;
}

KtGePoint3d& KtGePoint3d::SetPolar(const AcGePoint2d& centre, double r, const KtGeAngle& a)
{
    setPolarXY(*this, centre, r, a);
    return *this;
}

KtGePoint3d& KtGePoint3d::SetPolar(const AcGePoint3d& centre, double r, const KtGeAngle& a)
{
    setPolarXY(*this, centre, r, a);
    return *this;
}

bool KtGePoint3d::operator==(const AcGePoint3d& q) const
{
    return std::fabs(x - q.x) < kFixed && std::fabs(y - q.y) < kFixed && std::fabs(z - q.z) < kFixed;
}

bool KtGePoint3d::IsEqualTo(const AcGePoint3d& q, const AcGeTol& tol) const
{
    double t = tol.equalPoint();
    return std::fabs(x - q.x) < t && std::fabs(y - q.y) < t && std::fabs(z - q.z) < t;
}

void KtGePoint3d::GetPolar(double& r, KtGeAngle& a, int plane) const
{
    if (plane != 2)
        return;
    polarOf(*this, r, a);
}

bool KtGePoint3d::IsInRegion(bool useBox, const KtGeBox2d& box, const KtGePoly& poly, uint32_t accept) const
{
    constexpr uint32_t kInside = 0x1, kOutside = 0x2, kOnEdge = 0x20;
    uint32_t where = kOutside;
    // A point that is not finite lies in no region (the box and outline
    // tests would take NaN for a point on their boundary).
    bool finite = std::isfinite(x) && std::isfinite(y);
    if (!finite) {
        where = kOutside;
    } else if (useBox) {
        if (box.IsInside(AcGePoint2d(x, y)))
            where = kInside;
    } else if (z >= -1.0 && z <= 0.0) {
        int count = poly.m_points ? static_cast<int>(std::min<uint32_t>(poly.m_count, INT32_MAX)) : 0;
        int r = KtGePointInLoop(poly.m_points, count, AcGePoint2d(x, y));
        where = r == 1 ? kInside : (r == 2 ? kOnEdge : kOutside);
    }
    return (accept & where) != 0;
}

KtGePoint3d operator*(const KtGeMatrix3d& m, const KtGePoint3d& p)
{
    const auto& e = m.entry;
    double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
    return {(e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3]) / w,
        (e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3]) / w,
        (e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]) / w};
}

// ---- 4D

KtGePoint4d& KtGePoint4d::set(double xx, double yy, double zz, double ww)
{
    x = xx;
    y = yy;
    z = zz;
    w = ww;
    return *this;
}

KtGePoint4d& KtGePoint4d::set(const AcGePoint3d& p, double ww) { return set(p.x, p.y, p.z, ww); }

KtGePoint4d& KtGePoint4d::transformBy(const KtGeMatrix3d& m)
{
    const auto& e = m.entry;
    double r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = e[i][0] * x + e[i][1] * y + e[i][2] * z + e[i][3] * w;
    return set(r[0], r[1], r[2], r[3]);
}
