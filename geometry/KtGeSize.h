#pragma once
// Extents of boxes: a width and a height, or three extents along x, y and z.
// Sizes may be negative until Normalize makes them non-negative.

class KtGeSize2d {
public:
    double width = 0.0;
    double height = 0.0;

    constexpr KtGeSize2d() = default;
    constexpr KtGeSize2d(double w, double h) : width(w), height(h) {}
    KtGeSize2d& Set(double w, double h) { width = w; height = h; return *this; }
    KtGeSize2d& Normalize();
};

class KtGeSize3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr KtGeSize3d() = default;
    constexpr KtGeSize3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    KtGeSize3d& Set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
    KtGeSize3d& Normalize();
};
