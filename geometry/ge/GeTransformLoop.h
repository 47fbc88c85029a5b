#pragma once
// The loops behind the array transforms (internal): the matrix is read into
// locals once and every point mapped in one pass, with the affine case (last
// row 0 0 0 1) kept apart from the projective one so that it neither forms
// nor tests the homogeneous weight. Each point gets the very sums, in the
// same order, that a point's own transformBy forms, so the results agree bit
// for bit with mapping the points one by one. Two rules for the weight w
// exist: transformBy leaves a point alone where w is 0 or 1; the library's
// projective image (kAlwaysDivide) divides by w whatever it is.
#include <cstddef>

namespace ge_detail {

template <class Point, bool kAlwaysDivide = false>
void transformPoints3d(const double (&e)[4][4], Point* p, std::size_t count)
{
    const double m00 = e[0][0], m01 = e[0][1], m02 = e[0][2], m03 = e[0][3];
    const double m10 = e[1][0], m11 = e[1][1], m12 = e[1][2], m13 = e[1][3];
    const double m20 = e[2][0], m21 = e[2][1], m22 = e[2][2], m23 = e[2][3];
    const double m30 = e[3][0], m31 = e[3][1], m32 = e[3][2], m33 = e[3][3];
    if (m30 == 0.0 && m31 == 0.0 && m32 == 0.0 && m33 == 1.0) {
        for (std::size_t i = 0; i < count; ++i) {
            const double x = p[i].x, y = p[i].y, z = p[i].z;
            p[i].x = m00 * x + m01 * y + m02 * z + m03;
            p[i].y = m10 * x + m11 * y + m12 * z + m13;
            p[i].z = m20 * x + m21 * y + m22 * z + m23;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double x = p[i].x, y = p[i].y, z = p[i].z;
        double nx = m00 * x + m01 * y + m02 * z + m03;
        double ny = m10 * x + m11 * y + m12 * z + m13;
        double nz = m20 * x + m21 * y + m22 * z + m23;
        const double w = m30 * x + m31 * y + m32 * z + m33;
        if (kAlwaysDivide || (w != 1.0 && w != 0.0)) {
            nx /= w;
            ny /= w;
            nz /= w;
        }
        p[i].x = nx;
        p[i].y = ny;
        p[i].z = nz;
    }
}

template <class Point>
void transformPoints2d(const double (&e)[3][3], Point* p, std::size_t count)
{
    const double m00 = e[0][0], m01 = e[0][1], m02 = e[0][2];
    const double m10 = e[1][0], m11 = e[1][1], m12 = e[1][2];
    const double m20 = e[2][0], m21 = e[2][1], m22 = e[2][2];
    if (m20 == 0.0 && m21 == 0.0 && m22 == 1.0) {
        for (std::size_t i = 0; i < count; ++i) {
            const double x = p[i].x, y = p[i].y;
            p[i].x = m00 * x + m01 * y + m02;
            p[i].y = m10 * x + m11 * y + m12;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const double x = p[i].x, y = p[i].y;
        double nx = m00 * x + m01 * y + m02;
        double ny = m10 * x + m11 * y + m12;
        const double w = m20 * x + m21 * y + m22;
        if (w != 1.0 && w != 0.0) {
            nx /= w;
            ny /= w;
        }
        p[i].x = nx;
        p[i].y = ny;
    }
}

} // namespace ge_detail
