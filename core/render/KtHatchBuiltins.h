#pragma once
// The built-in hatches 1 to 15 as families of parallel lines, and the two
// arrow outlines of the text rectangle's rubber band.
#include <array>
#include <cstdint>

#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

// One family of a built-in hatch. The offset and the spacing are in units of
// the drawing's hatch spacing: the offset moves the family across its lines,
// the spacing factor parts them.
struct KtBuiltinHatchFamily {
    KtGeAngle angle;
    double offset = 0;
    double spacing = 1;
    // A built-in row of the line style table; 0 is solid.
    int32_t lineStyle = 0;
};

inline constexpr int kBuiltinHatchCount = 15;
inline constexpr int kBuiltinHatchFamilyCount = 31;

extern const std::array<KtBuiltinHatchFamily, kBuiltinHatchFamilyCount> kBuiltinHatchFamilies;
// Hatch k (1 to 15) owns the families from entry k - 1 up to entry k less one.
extern const std::array<int, kBuiltinHatchCount + 1> kBuiltinHatchFirst;

// The families of built-in hatch k, as first and end indexes into
// kBuiltinHatchFamilies; false for an index that is no built-in hatch.
bool BuiltinHatchFamilies(int hatch, int& first, int& end);

// The arrow outlines the text rectangle command draws at the rectangle's
// edges, placed by an instance: one arrow, and the arrow with a cross.
extern const std::array<KtGePoint3d, 10> kTextRectArrowOutline;
extern const std::array<KtGePoint3d, 15> kTextRectCrossOutline;
