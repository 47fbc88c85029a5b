/*
 * Holds the fixed tables of the built-in hatches and the text rectangle's outlines, plus the
 * lookup that turns a hatch number into a range of families. The range comes from
 * kBuiltinHatchFirst and indexes kBuiltinHatchFamilies, so the two tables must change together.
 */
#include "core/render/KtHatchBuiltins.h"

namespace {

constexpr KtBuiltinHatchFamily F(double degrees, double offset, double spacing, int32_t style)
{
    return KtBuiltinHatchFamily{KtGeAngle(degrees * KtGeAngle::kPi / 180.0), offset, spacing, style};
}

} // namespace

// Grouped by hatch: Iron, Steel, Brass, Plastic, Firebrick, Glass,
// Insulation, Aluminum, Clay, Diamond, Grate, Square Grid, Triangle,
// Dashed, Dotted.
const std::array<KtBuiltinHatchFamily, kBuiltinHatchFamilyCount> kBuiltinHatchFamilies = {
    F(45, 0, 1, 0),
    F(45, 1, 3, 0), F(45, 0, 3, 0),
    F(45, 1, 2, 2), F(45, 0, 2, 0),
    F(45, 0, 5, 0), F(45, 1, 5, 0), F(45, 2, 5, 0), F(45, 3, 5, 0),
    F(45, 1, 2, 6), F(45, 0, 2, 0),
    F(45, 0, 1, 6),
    F(45, 0, 1, 0), F(135, 0, 1, 0),
    F(135, 0, 2, 2), F(45, 0, 2, 0),
    F(0, 0, 3, 0), F(0, 0.5, 3, 0), F(0, 1, 3, 0), F(0, 2, 3, 2),
    F(60, 0, 1, 0), F(120, 0, 1, 0),
    F(0, 0, 0.5, 0), F(90, 0, 2, 0),
    F(0, 0, 1, 0), F(90, 0, 1, 0),
    F(0, 0, 1, 0), F(60, 0, 1, 0), F(120, 0.5, 1, 0),
    F(45, 0, 1, 2),
    F(0, 0, 1, 5),
};

// The last entry, 31, closes the range of hatch 15 and must equal kBuiltinHatchFamilyCount.
const std::array<int, kBuiltinHatchCount + 1> kBuiltinHatchFirst = {
    0, 1, 3, 5, 9, 11, 12, 14, 16, 20, 22, 24, 26, 29, 30, 31};

bool BuiltinHatchFamilies(int hatch, int& first, int& end)
{
    if (hatch < 1 || hatch > kBuiltinHatchCount)
        return false;
    // Hatch 9 gives first 16 and end 20, so four families; a refused number leaves both outputs as
    // they were.
    first = kBuiltinHatchFirst[size_t(hatch - 1)];
    end = kBuiltinHatchFirst[size_t(hatch)];
    return true;
}

// After the first point the entries are steps from the point before. They sum to zero, which
// closes the arrow at its tip (0, 0), with the shaft reaching y = 2.
const std::array<KtGePoint3d, 10> kTextRectArrowOutline = {
    KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(-0.25, 0.25, 0), KtGePoint3d(-0.5, -0.5, 0),
    KtGePoint3d(0, 1.25, 0), KtGePoint3d(-0.5, 0, 0), KtGePoint3d(0, -1.25, 0), KtGePoint3d(-0.5, 0.5, 0),
    KtGePoint3d(-0.25, -0.25, 0), KtGePoint3d(1, -1, 0)};

// Steps again, from (0, -1.5) round by the second tip at (0, 1.5) and back to the start.
const std::array<KtGePoint3d, 15> kTextRectCrossOutline = {
    KtGePoint3d(0, -1.5, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(-0.25, 0.25, 0), KtGePoint3d(-0.5, -0.5, 0),
    KtGePoint3d(0, 1.5, 0), KtGePoint3d(0.5, -0.5, 0), KtGePoint3d(0.25, 0.25, 0), KtGePoint3d(-1, 1, 0),
    KtGePoint3d(-1, -1, 0), KtGePoint3d(0.25, -0.25, 0), KtGePoint3d(0.5, 0.5, 0), KtGePoint3d(0, -1.5, 0),
    KtGePoint3d(-0.5, 0.5, 0), KtGePoint3d(-0.25, -0.25, 0), KtGePoint3d(1, -1, 0)};
