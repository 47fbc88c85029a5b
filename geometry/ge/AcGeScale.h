/*
 * Holds one factor per axis for 2D and 3D, starting at 1 so that a default object changes no size.
 */
#pragma once
// Scale factors along the axes.

class AcGeScale2d {
public:
    double sx = 1.0;
    double sy = 1.0;
    constexpr AcGeScale2d() = default;
    // Explicit, so a bare number does not silently become a uniform scale.
    constexpr explicit AcGeScale2d(double s) : sx(s), sy(s) {}
    constexpr AcGeScale2d(double x, double y) : sx(x), sy(y) {}
    double operator[](int i) const { return i == 0 ? sx : sy; }
};

class AcGeScale3d {
public:
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
    constexpr AcGeScale3d() = default;
    constexpr explicit AcGeScale3d(double s) : sx(s), sy(s), sz(s) {}
    constexpr AcGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
    // Any index other than 0 or 1 reads sz.
    double operator[](int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
};
