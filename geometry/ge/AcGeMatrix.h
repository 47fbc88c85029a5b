#pragma once
// Transformation matrices of the platform geometry layer. Entries are stored
// row by row (entry[row][column]) and a point is a column vector multiplied
// from the left; A * B applies B first. The 2D matrix is 3x3 with the
// translation in the third column, the 3D matrix 4x4 with it in the fourth.
#include <cstddef>

#include "geometry/ge/AcGePoint.h"
#include "geometry/ge/AcGeScale.h"

class AcGeMatrix2d {
public:
    double entry[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static const AcGeMatrix2d kIdentity;

    constexpr AcGeMatrix2d() = default;

    double operator()(int r, int c) const { return entry[r][c]; }
    double& operator()(int r, int c) { return entry[r][c]; }

    AcGeMatrix2d& setToIdentity();
    AcGeMatrix2d operator*(const AcGeMatrix2d& m) const;
    // this := this * m.
    AcGeMatrix2d& operator*=(const AcGeMatrix2d& m);
    AcGeMatrix2d& postMultBy(const AcGeMatrix2d& m) { return *this *= m; }
    // this := m * this.
    AcGeMatrix2d& preMultBy(const AcGeMatrix2d& m);
    AcGeMatrix2d& setToProduct(const AcGeMatrix2d& a, const AcGeMatrix2d& b);

    double det() const;
    // Singular when the determinant is tiny against the rows' lengths
    // (scale-free, judged with the vector tolerance), or not finite.
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    // A singular matrix is left unchanged by invert; inverse then returns a copy.
    AcGeMatrix2d& invert();
    AcGeMatrix2d inverse() const;
    AcGeMatrix2d& transposeIt();
    AcGeMatrix2d transpose() const;

    bool isEqualTo(const AcGeMatrix2d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeMatrix2d& m) const { return isEqualTo(m); }
    bool operator!=(const AcGeMatrix2d& m) const { return !isEqualTo(m); }
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    double scale() const; // the largest column length of the linear part

    AcGeMatrix2d& setToTranslation(const AcGeVector2d& v);
    AcGeMatrix2d& setToRotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    AcGeMatrix2d& setToScaling(double s, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    AcGeMatrix2d& setToScaling(const AcGeScale2d& s, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    // Maps origin and the unit axes onto the given origin and axis vectors.
    AcGeMatrix2d& setCoordSystem(const AcGePoint2d& origin, const AcGeVector2d& e0, const AcGeVector2d& e1);
    void getCoordSystem(AcGePoint2d& origin, AcGeVector2d& e0, AcGeVector2d& e1) const;
    AcGeMatrix2d& setToAlignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
        const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin, const AcGeVector2d& toE0,
        const AcGeVector2d& toE1);
    AcGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }

    static AcGeMatrix2d translation(const AcGeVector2d& v);
    static AcGeMatrix2d rotation(double angle, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d scaling(double s, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d scaling(const AcGeScale2d& s, const AcGePoint2d& center = AcGePoint2d::kOrigin);
    static AcGeMatrix2d alignCoordSys(const AcGePoint2d& fromOrigin, const AcGeVector2d& fromE0,
        const AcGeVector2d& fromE1, const AcGePoint2d& toOrigin, const AcGeVector2d& toE0,
        const AcGeVector2d& toE1);

    // Maps count points in place in one pass; each gets exactly what its
    // own transformBy gives.
    void transformPoints(AcGePoint2d* points, std::size_t count) const;
};

class AcGeMatrix3d {
public:
    double entry[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const AcGeMatrix3d kIdentity;

    constexpr AcGeMatrix3d() = default;

    double operator()(int r, int c) const { return entry[r][c]; }
    double& operator()(int r, int c) { return entry[r][c]; }

    AcGeMatrix3d& setToIdentity();
    AcGeMatrix3d operator*(const AcGeMatrix3d& m) const;
    AcGeMatrix3d& operator*=(const AcGeMatrix3d& m);
    AcGeMatrix3d& postMultBy(const AcGeMatrix3d& m) { return *this *= m; }
    AcGeMatrix3d& preMultBy(const AcGeMatrix3d& m);
    AcGeMatrix3d& setToProduct(const AcGeMatrix3d& a, const AcGeMatrix3d& b);

    double det() const;
    // The last row is (0, 0, 0, 1).
    bool isAffine() const;
    bool isSingular(const AcGeTol& tol = AcGeContext::gTol) const;
    AcGeMatrix3d& invert();
    AcGeMatrix3d inverse() const;
    AcGeMatrix3d& transposeIt();
    AcGeMatrix3d transpose() const;

    bool isEqualTo(const AcGeMatrix3d& m, const AcGeTol& tol = AcGeContext::gTol) const;
    bool operator==(const AcGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const AcGeMatrix3d& m) const { return !isEqualTo(m); }
    // Not singular, affine, and the linear part's columns are perpendicular
    // and of one length.
    bool isUniScaledOrtho(const AcGeTol& tol = AcGeContext::gTol) const;
    double scale() const; // the largest column length of the linear part

    AcGeMatrix3d& setToTranslation(const AcGeVector3d& v);
    // Counter-clockwise about axis through center (right-hand rule).
    AcGeMatrix3d& setToRotation(double angle, const AcGeVector3d& axis,
        const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(double s, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setToScaling(const AcGeScale3d& s, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    AcGeMatrix3d& setCoordSystem(const AcGePoint3d& origin, const AcGeVector3d& xAxis,
        const AcGeVector3d& yAxis, const AcGeVector3d& zAxis);
    void getCoordSystem(AcGePoint3d& origin, AcGeVector3d& xAxis, AcGeVector3d& yAxis,
        AcGeVector3d& zAxis) const;
    // Maps the first coordinate system onto the second: a point with
    // coordinates (u, v, w) in the first gets the same coordinates in the second.
    AcGeMatrix3d& setToAlignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
        const AcGeVector3d& fromY, const AcGeVector3d& fromZ, const AcGePoint3d& toOrigin,
        const AcGeVector3d& toX, const AcGeVector3d& toY, const AcGeVector3d& toZ);
    AcGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }

    static AcGeMatrix3d translation(const AcGeVector3d& v);
    static AcGeMatrix3d rotation(double angle, const AcGeVector3d& axis,
        const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(double s, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d scaling(const AcGeScale3d& s, const AcGePoint3d& center = AcGePoint3d::kOrigin);
    static AcGeMatrix3d alignCoordSys(const AcGePoint3d& fromOrigin, const AcGeVector3d& fromX,
        const AcGeVector3d& fromY, const AcGeVector3d& fromZ, const AcGePoint3d& toOrigin,
        const AcGeVector3d& toX, const AcGeVector3d& toY, const AcGeVector3d& toZ);

    // Maps count points in place in one pass; each gets exactly what its
    // own transformBy gives.
    void transformPoints(AcGePoint3d* points, std::size_t count) const;
};

inline AcGePoint2d operator*(const AcGeMatrix2d& m, const AcGePoint2d& p)
{
    AcGePoint2d r = p;
    return r.transformBy(m);
}
inline AcGePoint3d operator*(const AcGeMatrix3d& m, const AcGePoint3d& p)
{
    AcGePoint3d r = p;
    return r.transformBy(m);
}
inline AcGeVector2d operator*(const AcGeMatrix2d& m, const AcGeVector2d& v)
{
    AcGeVector2d r = v;
    return r.transformBy(m);
}
inline AcGeVector3d operator*(const AcGeMatrix3d& m, const AcGeVector3d& v)
{
    AcGeVector3d r = v;
    return r.transformBy(m);
}
