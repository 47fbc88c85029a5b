#pragma once
// Extents of boxes: a width and a height, or three extents along x, y and z.
// Sizes may be negative until Normalize makes them non-negative.

class KtGeBox2d;
class KtGeBox3d;
class KtGeExtent;

class KtGeSize2d {
public:
    double width = 0.0;
    double height = 0.0;

    constexpr KtGeSize2d() = default;
    constexpr KtGeSize2d(double w, double h) : width(w), height(h) {}
    // The box's maximum corner minus its minimum corner.
    explicit KtGeSize2d(const KtGeBox2d& box) { Set(box); }
    KtGeSize2d& Set(double w, double h) { width = w; height = h; return *this; }
    KtGeSize2d& Set(const KtGeBox2d& box);
    KtGeSize2d& Normalize();
};

class KtGeSize3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr KtGeSize3d() = default;
    constexpr KtGeSize3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}
    // Maximum corner minus minimum corner; an extent's flags are not consulted.
    explicit KtGeSize3d(const KtGeBox3d& box) { Set(box); }
    explicit KtGeSize3d(const KtGeExtent& extent) { Set(extent); }
    KtGeSize3d& Set(double xx, double yy, double zz) { x = xx; y = yy; z = zz; return *this; }
    KtGeSize3d& Set(const KtGeBox3d& box);
    KtGeSize3d& Set(const KtGeExtent& extent);
    KtGeSize3d& Normalize();
};
