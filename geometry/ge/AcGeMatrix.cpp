/*
 * Builds, combines, inverts and compares 2D and 3D transformation matrices. The numeric work sits
 * in templates on the matrix size that both classes share; those that write a matrix fill local
 * arrays first, so one matrix can be operand and result at once. The translation, rotation,
 * scaling and coordinate-system setters start from identity and replace what was there, and the
 * static factories run the setters on a temporary. Alignment chains these pieces: two
 * coordinate-system matrices are filled, one is inverted, and their product becomes the result.
 */
#include "geometry/ge/AcGeMatrix.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "geometry/ge/GeTransformLoop.h"

// The constexpr constructor makes both constants constant-initialized, so static initializers in
// other source files can read them whatever the start-up order.
const AcGeMatrix2d AcGeMatrix2d::kIdentity{};
const AcGeMatrix3d AcGeMatrix3d::kIdentity{};

namespace {

// Determinant by elimination with partial pivoting.
template <int N>
double determinant(const double (&in)[N][N])
{
    double a[N][N];
    // Elimination overwrites its rows, so it works on a copy and the caller's matrix stays as it
    // was.
    std::memcpy(a, in, sizeof a);
    double d = 1.0;
    for (int c = 0; c < N; ++c) {
        int piv = c;
        for (int r = c + 1; r < N; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c]))
                piv = r;
        // The pivot is the largest entry left in the column, so for finite input a zero here means
        // the rest of the column is zero too, and with it the determinant.
        if (a[piv][c] == 0.0)
            return 0.0;
        if (piv != c) {
            for (int k = 0; k < N; ++k)
                std::swap(a[c][k], a[piv][k]);
            // Each row swap flips the sign: {{0, 1}, {1, 0}} swaps once, then multiplies the
            // pivots 1 and 1, giving -1.
            d = -d;
        }
        d *= a[c][c];
        for (int r = c + 1; r < N; ++r) {
            // Pivoting keeps this factor at most 1 in size, which limits the growth of rounding
            // errors.
            double f = a[r][c] / a[c][c];
            for (int k = c; k < N; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    return d;
}

// Gauss-Jordan with partial pivoting; false (out untouched) when a pivot vanishes.
template <int N>
bool invertMatrix(const double (&in)[N][N], double (&out)[N][N])
{
    double a[N][N], b[N][N];
    std::memcpy(a, in, sizeof a);
    // b starts as identity and receives every row operation done on a; once a has been reduced to
    // identity, b holds the inverse.
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            b[r][c] = r == c ? 1.0 : 0.0;
    for (int c = 0; c < N; ++c) {
        int piv = c;
        for (int r = c + 1; r < N; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[piv][c]))
                piv = r;
        // Only an exactly zero or non-finite pivot stops the inversion. A tiny one is divided by
        // like any other; the tolerance test belongs to singularBlock.
        if (a[piv][c] == 0.0 || !std::isfinite(a[piv][c]))
            return false;
        if (piv != c)
            for (int k = 0; k < N; ++k) {
                std::swap(a[c][k], a[piv][k]);
                std::swap(b[c][k], b[piv][k]);
            }
        // Saved first because the loop divides a[c][c] itself when k reaches c; reading it from
        // the array would leave later entries undivided.
        double p = a[c][c];
        for (int k = 0; k < N; ++k) {
            a[c][k] /= p;
            b[c][k] /= p;
        }
        for (int r = 0; r < N; ++r) {
            if (r == c || a[r][c] == 0.0)
                continue;
            // Saved for the same reason as p: the subtraction sets a[r][c] to zero when k reaches
            // c.
            double f = a[r][c];
            for (int k = 0; k < N; ++k) {
                a[r][k] -= f * a[c][k];
                b[r][k] -= f * b[c][k];
            }
        }
    }
    // Writing out only here lets invert pass one array as both in and out, and keeps that array
    // intact when a pivot fails.
    std::memcpy(out, b, sizeof b);
    return true;
}

// Row-by-column product a * b. The sums go to a local array because operator*= and preMultBy pass
// the same array as operand and as out; writing directly would feed finished entries into later
// sums.
template <int N>
void multiply(const double (&a)[N][N], const double (&b)[N][N], double (&out)[N][N])
{
    double r[N][N];
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j) {
            double s = 0.0;
            for (int k = 0; k < N; ++k)
                s += a[i][k] * b[k][j];
            r[i][j] = s;
        }
    std::memcpy(out, r, sizeof r);
}

// |det| against the product of the row lengths (Hadamard's bound) of the
// leading M x M block: 1 for orthogonal rows, 0 for dependent ones, whatever
// the scale.
template <int N>
bool singularBlock(const double (&e)[N][N], int m, double tol)
{
    // Sized for the largest case; only the leading m x m part is filled, and m must be 2, 3 or 4
    // and no larger than N.
    double blk[4][4] = {};
    double bound = 1.0;
    for (int r = 0; r < m; ++r) {
        double len = 0.0;
        for (int c = 0; c < m; ++c) {
            blk[r][c] = e[r][c];
            len += e[r][c] * e[r][c];
        }
        len = std::sqrt(len);
        // Written as a negated comparison so that a NaN length counts as singular along with a
        // zero row.
        if (!(len > 0.0) || !std::isfinite(len))
            return true;
        bound *= len;
    }
    double d = 0.0;
    if (m == 2) {
        d = blk[0][0] * blk[1][1] - blk[0][1] * blk[1][0];
    } else if (m == 3) {
        double b3[3][3];
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                b3[r][c] = blk[r][c];
        d = determinant<3>(b3);
    } else {
        d = determinant<4>(blk);
    }
    // Finite rows can still overflow the determinant or the bound, or underflow the bound to zero;
    // no usable ratio is left then, so the block counts as singular.
    if (!std::isfinite(d) || !std::isfinite(bound) || bound == 0.0)
        return true;
    // Rows (1000, 0) and (0, 0.001) give 1 / 1 = 1 and pass despite their uneven size, while (1,
    // 1) and (1, 1.0001) give about 0.0001 / 2 = 0.00005, which is singular for any tolerance
    // above that.
    return std::fabs(d) / bound <= tol;
}

// Compares entry by entry with an absolute tolerance, translation included. The negated test makes
// a NaN on either side count as different, so a matrix holding one is not even equal to itself.
template <int N>
bool equalEntries(const double (&a)[N][N], const double (&b)[N][N], double tol)
{
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            if (!(std::fabs(a[r][c] - b[r][c]) <= tol))
                return false;
    return true;
}

} // namespace

// ---- 2D

AcGeMatrix2d& AcGeMatrix2d::setToIdentity()
{
    *this = AcGeMatrix2d();
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::operator*(const AcGeMatrix2d& m) const
{
    AcGeMatrix2d r;
    multiply<3>(entry, m.entry, r.entry);
    return r;
}

AcGeMatrix2d& AcGeMatrix2d::operator*=(const AcGeMatrix2d& m)
{
    multiply<3>(entry, m.entry, entry);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::preMultBy(const AcGeMatrix2d& m)
{
    multiply<3>(m.entry, entry, entry);
    return *this;
}

// Either operand may be this matrix, since multiply finishes its sums before it writes.
AcGeMatrix2d& AcGeMatrix2d::setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b)
{
    multiply<3>(a.entry, b.entry, entry);
    return *this;
}

double AcGeMatrix2d::det() const { return determinant<3>(entry); }

bool AcGeMatrix2d::isSingular(const AcGeTol& tol) const
{
    // An affine matrix is judged by its linear part alone. With the full 3x3 block, an identity
    // moved by (1e6, 1e6) would have row lengths of about 1e6, 1e6 and 1 against a determinant of
    // 1, and the ratio 1e-12 could pass for singular.
    bool affine = entry[2][0] == 0.0 && entry[2][1] == 0.0 && entry[2][2] == 1.0;
    return singularBlock<3>(entry, affine ? 2 : 3, tol.equalVector());
}

// The success flag is dropped, so a caller that must know whether the inversion took place has to
// test the matrix beforehand.
AcGeMatrix2d& AcGeMatrix2d::invert()
{
    invertMatrix<3>(entry, entry);
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::inverse() const
{
    AcGeMatrix2d r = *this;
    return r.invert();
}

AcGeMatrix2d& AcGeMatrix2d::transposeIt()
{
    // Visits only the entries above the diagonal; running c over the full row would swap each pair
    // twice and undo the transpose.
    for (int r = 0; r < 3; ++r)
        for (int c = r + 1; c < 3; ++c)
            std::swap(entry[r][c], entry[c][r]);
    return *this;
}

AcGeMatrix2d AcGeMatrix2d::transpose() const
{
    AcGeMatrix2d r = *this;
    return r.transposeIt();
}

bool AcGeMatrix2d::isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol) const
{
    return equalEntries<3>(entry, m.entry, tol.equalVector());
}

// Both tests are relative to the column lengths, so the size of the scaling does not affect the
// answer. Reflections pass too, as the sign of the determinant is not looked at.
bool AcGeMatrix2d::isUniScaledOrtho(const AcGeTol& tol) const
{
    if (isSingular(tol) || entry[2][0] != 0.0 || entry[2][1] != 0.0)
        return false;
    AcGeVector2d c0(entry[0][0], entry[1][0]), c1(entry[0][1], entry[1][1]);
    double l0 = c0.length(), l1 = c1.length();
    return std::fabs(l0 - l1) <= tol.equalVector() * std::fmax(l0, l1)
        && std::fabs(c0.dotProduct(c1)) <= tol.equalVector() * l0 * l1;
}

// Being a length, the result is not negative: scaling by -2 gives 2, and factors 1 and 3 give 3.
double AcGeMatrix2d::scale() const
{
    AcGeVector2d c0(entry[0][0], entry[1][0]), c1(entry[0][1], entry[1][1]);
    return std::fmax(c0.length(), c1.length());
}

AcGeMatrix2d& AcGeMatrix2d::setToTranslation(const AcGeVector2d& v)
{
    setToIdentity();
    entry[0][2] = v.x;
    entry[1][2] = v.y;
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToRotation(double angle, const AcGePoint2d& center)
{
    double c = std::cos(angle), s = std::sin(angle);
    setToIdentity();
    entry[0][0] = c;
    entry[0][1] = -s;
    entry[1][0] = s;
    entry[1][1] = c;
    // The translation is center minus the rotated center, which keeps the center fixed. A quarter
    // turn about (1, 0) gets the translation (1, -1), so (1, 0) turns to (0, 1) and is moved back
    // to (1, 0).
    entry[0][2] = center.x - (c * center.x - s * center.y);
    entry[1][2] = center.y - (s * center.x + c * center.y);
    return *this;
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(double s, const AcGePoint2d& center)
{
    return setToScaling(AcGeScale2d(s, s), center);
}

AcGeMatrix2d& AcGeMatrix2d::setToScaling(const AcGeScale2d& s, const AcGePoint2d& center)
{
    setToIdentity();
    entry[0][0] = s.sx;
    entry[1][1] = s.sy;
    // Keeps the center in place: factor 2 about x = 3 gives the translation -3, and 2 * 3 - 3 is 3
    // again.
    entry[0][2] = (1.0 - s.sx) * center.x;
    entry[1][2] = (1.0 - s.sy) * center.y;
    return *this;
}

// The axes become the columns as given; they are neither normalized nor checked for being
// perpendicular.
AcGeMatrix2d& AcGeMatrix2d::setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0,
    const AcGeVector2d& e1)
{
    setToIdentity();
    entry[0][0] = e0.x;
    entry[1][0] = e0.y;
    entry[0][1] = e1.x;
    entry[1][1] = e1.y;
    entry[0][2] = origin.x;
    entry[1][2] = origin.y;
    return *this;
}

// Reads back the columns that setCoordSystem writes; the last row is ignored.
void AcGeMatrix2d::getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const
{
    origin.set(entry[0][2], entry[1][2]);
    e0.set(entry[0][0], entry[1][0]);
    e1.set(entry[0][1], entry[1][1]);
}

// The inverse of from turns a point into coordinates in the first system, and to places those in
// the second. With unit axes and origins (1, 0) and (5, 0), the point (1, 0) becomes (0, 0) and
// then (5, 0). The from axes must be linearly independent, because inverse returns its input
// unchanged on a zero pivot.
AcGeMatrix2d& AcGeMatrix2d::setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
    const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin, const AcGeVector2d& toE0,
    const AcGeVector2d& toE1)
{
    AcGeMatrix2d from, to;
    from.setCoordSystem(fromOrigin, fromE0, fromE1);
    to.setCoordSystem(toOrigin, toE0, toE1);
    return setToProduct(to, from.inverse());
}

AcGeMatrix2d AcGeMatrix2d::translation(const AcGeVector2d& v) { return AcGeMatrix2d().setToTranslation(v); }
AcGeMatrix2d AcGeMatrix2d::rotation(double angle, const AcGePoint2d& center)
{
    return AcGeMatrix2d().setToRotation(angle, center);
}
AcGeMatrix2d AcGeMatrix2d::scaling(double s, const AcGePoint2d& center)
{
    return AcGeMatrix2d().setToScaling(s, center);
}
AcGeMatrix2d AcGeMatrix2d::scaling(const AcGeScale2d& s, const AcGePoint2d& center)
{
    return AcGeMatrix2d().setToScaling(s, center);
}
AcGeMatrix2d AcGeMatrix2d::alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
    const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin, const AcGeVector2d& toE0,
    const AcGeVector2d& toE1)
{
    return AcGeMatrix2d().setToAlignCoordSys(fromOrigin, fromE0, fromE1, toOrigin, toE0, toE1);
}

// ---- 3D

AcGeMatrix3d& AcGeMatrix3d::setToIdentity()
{
    *this = AcGeMatrix3d();
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::operator*(const AcGeMatrix3d& m) const
{
    AcGeMatrix3d r;
    multiply<4>(entry, m.entry, r.entry);
    return r;
}

AcGeMatrix3d& AcGeMatrix3d::operator*=(const AcGeMatrix3d& m)
{
    multiply<4>(entry, m.entry, entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::preMultBy(const AcGeMatrix3d& m)
{
    multiply<4>(m.entry, entry, entry);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b)
{
    multiply<4>(a.entry, b.entry, entry);
    return *this;
}

double AcGeMatrix3d::det() const { return determinant<4>(entry); }

// The comparison is exact on purpose of the callers' branch: products and inverses of finite
// affine matrices keep this row exactly, so no tolerance is needed for them.
bool AcGeMatrix3d::isAffine() const
{
    return entry[3][0] == 0.0 && entry[3][1] == 0.0 && entry[3][2] == 0.0 && entry[3][3] == 1.0;
}

// As in 2D, the translation column is left out for an affine matrix so that a distant origin
// cannot shrink the ratio.
bool AcGeMatrix3d::isSingular(const AcGeTol& tol) const
{
    return singularBlock<4>(entry, isAffine() ? 3 : 4, tol.equalVector());
}

AcGeMatrix3d& AcGeMatrix3d::invert()
{
    invertMatrix<4>(entry, entry);
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::inverse() const
{
    AcGeMatrix3d r = *this;
    return r.invert();
}

AcGeMatrix3d& AcGeMatrix3d::transposeIt()
{
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(entry[r][c], entry[c][r]);
    return *this;
}

AcGeMatrix3d AcGeMatrix3d::transpose() const
{
    AcGeMatrix3d r = *this;
    return r.transposeIt();
}

bool AcGeMatrix3d::isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol) const
{
    return equalEntries<4>(entry, m.entry, tol.equalVector());
}

bool AcGeMatrix3d::isUniScaledOrtho(const AcGeTol& tol) const
{
    if (!isAffine() || isSingular(tol))
        return false;
    AcGeVector3d c[3];
    for (int k = 0; k < 3; ++k)
        c[k].set(entry[0][k], entry[1][k], entry[2][k]);
    double l[3] = {c[0].length(), c[1].length(), c[2].length()};
    // Each column is measured against the longest one, so a single short column fails the test
    // whichever axis it belongs to.
    double lmax = std::fmax(l[0], std::fmax(l[1], l[2]));
    double e = tol.equalVector();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(l[i] - lmax) > e * lmax)
            return false;
        for (int j = i + 1; j < 3; ++j)
            if (std::fabs(c[i].dotProduct(c[j])) > e * l[i] * l[j])
                return false;
    }
    return true;
}

double AcGeMatrix3d::scale() const
{
    double best = 0.0;
    for (int k = 0; k < 3; ++k)
        best = std::fmax(best, AcGeVector3d(entry[0][k], entry[1][k], entry[2][k]).length());
    return best;
}

AcGeMatrix3d& AcGeMatrix3d::setToTranslation(const AcGeVector3d& v)
{
    setToIdentity();
    entry[0][3] = v.x;
    entry[1][3] = v.y;
    entry[2][3] = v.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToRotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    setToIdentity();
    // An axis without length has no direction to normalize, so the result stays the identity and
    // center plays no part.
    if (axis.isZeroLength())
        return *this;
    AcGeVector3d k = axis.normal();
    double c = std::cos(angle), s = std::sin(angle), t = 1.0 - c;
    double x = k.x, y = k.y, z = k.z;
    // Rodrigues' formula for a unit axis. A quarter turn about (0, 0, 1) has c = 0, s = 1, t = 1,
    // so entry[0][1] is -1 and entry[1][0] is 1, taking (1, 0, 0) to (0, 1, 0).
    entry[0][0] = t * x * x + c;
    entry[0][1] = t * x * y - s * z;
    entry[0][2] = t * x * z + s * y;
    entry[1][0] = t * x * y + s * z;
    entry[1][1] = t * y * y + c;
    entry[1][2] = t * y * z - s * x;
    entry[2][0] = t * x * z - s * y;
    entry[2][1] = t * y * z + s * x;
    entry[2][2] = t * z * z + c;
    // Fix the center: translation = center - R * center.
    for (int r = 0; r < 3; ++r)
        entry[r][3] = center[r] - (entry[r][0] * center.x + entry[r][1] * center.y + entry[r][2] * center.z);
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(double s, const AcGePoint3d& center)
{
    return setToScaling(AcGeScale3d(s, s, s), center);
}

AcGeMatrix3d& AcGeMatrix3d::setToScaling(const AcGeScale3d& s, const AcGePoint3d& center)
{
    setToIdentity();
    entry[0][0] = s.sx;
    entry[1][1] = s.sy;
    entry[2][2] = s.sz;
    entry[0][3] = (1.0 - s.sx) * center.x;
    entry[1][3] = (1.0 - s.sy) * center.y;
    entry[2][3] = (1.0 - s.sz) * center.z;
    return *this;
}

AcGeMatrix3d& AcGeMatrix3d::setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
    const AcGeVector3d& yAxis, const AcGeVector3d& zAxis)
{
    setToIdentity();
    for (int r = 0; r < 3; ++r) {
        entry[r][0] = xAxis[r];
        entry[r][1] = yAxis[r];
        entry[r][2] = zAxis[r];
        entry[r][3] = origin[r];
    }
    return *this;
}

void AcGeMatrix3d::getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
    AcGeVector3d& zAxis) const
{
    origin.set(entry[0][3], entry[1][3], entry[2][3]);
    xAxis.set(entry[0][0], entry[1][0], entry[2][0]);
    yAxis.set(entry[0][1], entry[1][1], entry[2][1]);
    zAxis.set(entry[0][2], entry[1][2], entry[2][2]);
}

// Works like the 2D version; both systems are copied into local matrices before this one is
// overwritten.
AcGeMatrix3d& AcGeMatrix3d::setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
    const AcGeVector3d& fromY, const AcGeVector3d& fromZ, const AcGePoint3d& toOrigin,
    const AcGeVector3d& toX, const AcGeVector3d& toY, const AcGeVector3d& toZ)
{
    AcGeMatrix3d from, to;
    from.setCoordSystem(fromOrigin, fromX, fromY, fromZ);
    to.setCoordSystem(toOrigin, toX, toY, toZ);
    return setToProduct(to, from.inverse());
}

AcGeMatrix3d AcGeMatrix3d::translation(const AcGeVector3d& v) { return AcGeMatrix3d().setToTranslation(v); }
AcGeMatrix3d AcGeMatrix3d::rotation(double angle, const AcGeVector3d& axis, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToRotation(angle, axis, center);
}
AcGeMatrix3d AcGeMatrix3d::scaling(double s, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToScaling(s, center);
}
AcGeMatrix3d AcGeMatrix3d::scaling(const AcGeScale3d& s, const AcGePoint3d& center)
{
    return AcGeMatrix3d().setToScaling(s, center);
}
AcGeMatrix3d AcGeMatrix3d::alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
    const AcGeVector3d& fromY, const AcGeVector3d& fromZ, const AcGePoint3d& toOrigin,
    const AcGeVector3d& toX, const AcGeVector3d& toY, const AcGeVector3d& toZ)
{
    return AcGeMatrix3d().setToAlignCoordSys(fromOrigin, fromX, fromY, fromZ, toOrigin, toX, toY, toZ);
}

// The raw entry array is handed over, so the helper depends on its row-by-row layout.
void AcGeMatrix2d::transformPoints(AcGePoint2d* points, std::size_t count) const
{
    ge_detail::transformPoints2d(entry, points, count);
}

void AcGeMatrix3d::transformPoints(AcGePoint3d* points, std::size_t count) const
{
    ge_detail::transformPoints3d(entry, points, count);
}
