/*
 * Fills, converts and takes apart the 2D and 3D transformation matrices. Most constructions start
 * from the identity and multiply further factors on the right, so the factor written last acts on
 * a point first. The by-value builders go through the same code as the setTo methods, in one
 * direction or the other, so both forms give equal entries. Conversions between 3x3 and 4x4 move
 * the translation between column 2 and column 3.
 */
#include "geometry/primitives/KtGeMatrix.h"

#include <cmath>

#include "geometry/ge/GeTransformLoop.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/primitives/KtGeInstance.h"

// ---- 2D

namespace {
constexpr double kCos30 = 0.8660254037844;
constexpr double kIsoHalf = 0.5773502691896; // 0.5 / cos 30
constexpr double kIsoOne = 1.1547005383793;  // 1 / cos 30
} // namespace

// Each skew and its inverse are typed in separately, so a change to one needs the matching change
// to the other. kIsoTop sends (1, 0) to (0.866, 0.5) and (0, 1) to (-0.866, 0.5); kIsoTopInverse
// brings both back to within the rounding of the constants.
const KtGeMatrix2d KtGeMatrix2d::kIsoTop(kCos30, -kCos30, 0, 0.5, 0.5, 0, 0, 0, 1);
const KtGeMatrix2d KtGeMatrix2d::kIsoLeft(-kCos30, 0, 0, 0.5, 1, 0, 0, 0, 1);
const KtGeMatrix2d KtGeMatrix2d::kIsoRight(kCos30, 0, 0, 0.5, 1, 0, 0, 0, 1);
const KtGeMatrix2d KtGeMatrix2d::kIsoTopInverse(kIsoHalf, 1, 0, -kIsoHalf, 1, 0, 0, 0, 1);
const KtGeMatrix2d KtGeMatrix2d::kIsoLeftInverse(-kIsoOne, 0, 0, kIsoHalf, 1, 0, 0, 0, 1);
const KtGeMatrix2d KtGeMatrix2d::kIsoRightInverse(kIsoOne, 0, 0, -kIsoHalf, 1, 0, 0, 0, 1);

// The assignment writes all nine entries, so nothing of the default-constructed state remains.
KtGeMatrix2d::KtGeMatrix2d(const AcGeMatrix3d& m) { *this = m; }

KtGeMatrix2d::KtGeMatrix2d(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
    double m21, double m22)
{
    double v[3][3] = {{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            entry[r][c] = v[r][c];
}

KtGeMatrix2d& KtGeMatrix2d::operator=(const AcGeMatrix2d& m)
{
    AcGeMatrix2d::operator=(m);
    return *this;
}

KtGeMatrix2d& KtGeMatrix2d::operator=(const AcGeMatrix3d& m)
{
    // Index 2 is Z and is skipped. entry[0][2] therefore comes from m.entry[0][3], the x
    // translation, and the bottom row comes from row 3.
    static constexpr int kKeep[3] = {0, 1, 3};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            entry[r][c] = m.entry[kKeep[r]][kKeep[c]];
    return *this;
}

KtGeMatrix2d KtGeMatrix2d::scaling(double s, const AcGePoint2d& base) { return scaling(s, s, base); }

KtGeMatrix2d KtGeMatrix2d::scaling(double fx, double fy, const AcGePoint2d& base)
{
    KtGeMatrix2d m;
    return m.setToScaling(fx, fy, base);
}

KtGeMatrix2d& KtGeMatrix2d::setToScaling(double fx, double fy, const AcGePoint2d& base)
{
    AcGeMatrix2d::setToScaling(AcGeScale2d(fx, fy), base);
    return *this;
}

KtGeMatrix2d KtGeMatrix2d::instance(const KtGeInstance& inst)
{
    KtGeMatrix2d m;
    return m.setToInstance(inst);
}

// The product is T * R * S. With position (10, 0), a quarter turn and scale factors of 2, the
// point (1, 0) becomes (2, 0), then (0, 2), then (10, 2). Another order of the factors would scale
// or turn the position too. The z position, the z scale factor and the normal are not read.
KtGeMatrix2d& KtGeMatrix2d::setToInstance(const KtGeInstance& inst)
{
    setToIdentity();
    *this *= AcGeMatrix2d::translation(AcGeVector2d(inst.Position().x, inst.Position().y));
    // Without a rotation the factor is left out, so no sine or cosine rounding enters the entries.
    if (inst.Rotation() != 0.0)
        *this *= AcGeMatrix2d::rotation(inst.Rotation());
    *this *= scaling(inst.ScaleFactors().sx, inst.ScaleFactors().sy, AcGePoint2d::kOrigin);
    return *this;
}

// ---- 3D

KtGeMatrix3d::KtGeMatrix3d(const AcGeMatrix2d& m) { *this = m; }

KtGeMatrix3d::KtGeMatrix3d(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
    double m13, double m20, double m21, double m22, double m23, double m30, double m31, double m32, double m33)
{
    double v[4][4] = {{m00, m01, m02, m03}, {m10, m11, m12, m13}, {m20, m21, m22, m23}, {m30, m31, m32, m33}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            entry[r][c] = v[r][c];
}

KtGeMatrix3d& KtGeMatrix3d::operator=(const AcGeMatrix3d& m)
{
    AcGeMatrix3d::operator=(m);
    return *this;
}

// The 2D translation e[0][2], e[1][2] lands in column 3, and the 2D bottom row in row 3. Row and
// column 2 are those of the identity, which leaves z as it is.
KtGeMatrix3d& KtGeMatrix3d::operator=(const AcGeMatrix2d& a)
{
    const auto& e = a.entry;
    double v[4][4] = {{e[0][0], e[0][1], 0.0, e[0][2]}, {e[1][0], e[1][1], 0.0, e[1][2]}, {0.0, 0.0, 1.0, 0.0},
        {e[2][0], e[2][1], 0.0, e[2][2]}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            entry[r][c] = v[r][c];
    return *this;
}

bool KtGeMatrix3d::IsMirrored() const { return det() < 0.0; }

bool KtGeMatrix3d::IsUniScaledOrtho() const
{
    // A singular matrix is ruled out before the second test runs; both use the global tolerance.
    return !isSingular(AcGeContext::gTol) && isUniScaledOrtho(AcGeContext::gTol);
}

KtGeAngle KtGeMatrix3d::getRotation() const { return KtGeAngle(-entry[0][1], entry[1][1]); }

AcGeScale3d KtGeMatrix3d::getScales() const
{
    double f[3];
    for (int r = 0; r < 3; ++r) {
        // Only the upper 3x3 part counts, so the translation in column 3 has no influence. A
        // diagonal entry of exactly zero leaves the length positive.
        f[r] = std::sqrt(entry[r][0] * entry[r][0] + entry[r][1] * entry[r][1] + entry[r][2] * entry[r][2]);
        if (entry[r][r] < 0.0)
            f[r] = -f[r];
    }
    return {f[0], f[1], f[2]};
}

// This is the plan scale of a matrix that leaves z unscaled: scale factors (3, 3, 1) have the
// determinant 9 and give 3. A mirror does not change the result.
double KtGeMatrix3d::getScale() const { return std::sqrt(std::fabs(det())); }

KtGeMatrix3d& KtGeMatrix3d::setToScaling(double fx, double fy, double fz, const AcGePoint3d& base)
{
    return *this = scaling(fx, fy, fz, base);
}

KtGeMatrix3d& KtGeMatrix3d::setToScaling(double s, const AcGePoint3d& base) { return *this = scaling(s, base); }

// Base moves to the origin, the scaling acts there, and base moves back, so base itself stays
// fixed. With base x = 10 and factor 2, x = 12 becomes 2, then 4, then 14.
KtGeMatrix3d KtGeMatrix3d::scaling(const AcGeScale3d& s, const AcGePoint3d& base)
{
    KtGeMatrix3d m = AcGeMatrix3d::translation(base.asVector());
    // Starts as the identity, so writing the diagonal is enough.
    AcGeMatrix3d sc;
    sc.entry[0][0] = s.sx;
    sc.entry[1][1] = s.sy;
    sc.entry[2][2] = s.sz;
    m *= sc;
    m *= AcGeMatrix3d::translation(-base.asVector());
    return m;
}

KtGeMatrix3d KtGeMatrix3d::scaling(double s, const AcGePoint3d& base) { return scaling(AcGeScale3d(s, s, s), base); }

KtGeMatrix3d KtGeMatrix3d::scaling(double fx, double fy, double fz, const AcGePoint3d& base)
{
    return scaling(AcGeScale3d(fx, fy, fz), base);
}

KtGeMatrix3d KtGeMatrix3d::shearing(double a, double b)
{
    KtGeMatrix3d m;
    m.entry[0][2] = a;
    m.entry[1][2] = b;
    return m;
}

KtGeMatrix3d KtGeMatrix3d::instance(const KtGeInstance& inst)
{
    KtGeMatrix3d m;
    return m.setToInstance(inst);
}

// The plane's X and Y axes are derived from the normal alone, so the reference vector of the
// instance has no effect. The alignment also brings in the position, which is why no separate
// translation follows. Unlike the 2D form, this one uses all three scale factors.
KtGeMatrix3d& KtGeMatrix3d::setToInstance(const KtGeInstance& inst)
{
    setToIdentity();
    AcGeVector3d xAxis, yAxis;
    KtGe::ArbitraryAxes(inst.Normal(), xAxis, yAxis);
    *this *= AcGeMatrix3d::alignCoordSys(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis, AcGeVector3d::kYAxis,
        AcGeVector3d::kZAxis, inst.Position(), xAxis, yAxis, inst.Normal());
    if (inst.Rotation() != 0.0)
        *this *= AcGeMatrix3d::rotation(inst.Rotation(), AcGeVector3d::kZAxis);
    *this *= scaling(inst.ScaleFactors(), AcGePoint3d::kOrigin);
    return *this;
}

// The correcting rotation is multiplied on the right and so acts before m. The pivot is therefore
// given in the coordinates that m takes in, and since the rotation leaves it fixed, m still sends
// it to the same place.
KtGeMatrix3d KtGeMatrix3d::withoutRotation(const KtGeMatrix3d& m, const KtGePoint3d& pivot, const KtGeAngle& step)
{
    constexpr double kPi = KtGeAngle::kPi;
    double r = KtGeAngle::Normal(m.getRotation());
    // Compared with a tolerance, so a rotation that is off by rounding alone counts as already in
    // place and m comes back unchanged.
    auto isAt = [r](double v) { return KtGe::IsEqualTo(r, v); };
    auto turned = [&](double angle) {
        KtGeMatrix3d out = m;
        out *= AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis, pivot);
        return out;
    };
    // Any rotation is to go here: a matrix turned by 30 degrees is multiplied by a turn of -30
    // degrees.
    if (step == 0.0 || step == KtGeAngle::kTwoPi)
        return isAt(0.0) ? m : turned(-r);
    // A half turn is accepted as it stands; other angles are taken back to 0, not to the nearer
    // multiple of pi.
    if (step == kPi)
        return isAt(0.0) || isAt(kPi) ? m : turned(-double(m.getRotation()));
    // A step of a quarter turn (no caller uses it) keeps every matrix, turned
    // to a multiple of it or not.
    return m;
}

void KtGeMatrix2d::transformPoints(KtGePoint2d* points, std::size_t count) const
{
    ge_detail::transformPoints2d(entry, points, count);
}

void KtGeMatrix3d::transformPoints(KtGePoint3d* points, std::size_t count) const
{
    ge_detail::transformPoints3d<KtGePoint3d, true>(entry, points, count);
}
