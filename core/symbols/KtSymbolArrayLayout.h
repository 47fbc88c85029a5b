#pragma once
// Where the symbols of an array go: along a line, over a rectangle as a
// grid (staggered or not), along an arc or round a full circle, with the
// left-over room spread by the gap method. Plain arithmetic on the guide,
// shared by the array commands, their previews and the benchmark.
#include <cstddef>
#include <vector>

#include "geometry/primitives/KtGePoint.h"

// Gap methods (drawing variable iGAP): no gaps, the left-over room between
// the symbols, the left-over room before, between and after them.
inline constexpr int kGapNone = 0;
inline constexpr int kGapMiddle = 1;
inline constexpr int kGapAll = 2;

// The most instances one array places; a layout of more is refused.
inline constexpr std::size_t kArrayMaxInstances = 100000;
// Spacings at or below this (or not finite) lay nothing out.
inline constexpr double kArrayMinSpacing = 1e-6;

// One symbol of the layout: its position and the rotation of its x axis.
struct KtArraySpot {
    KtGePoint3d position;
    double rotation = 0.0;
};

enum class KtArrayResult {
    Laid,    // at least one spot
    None,    // the guide holds no symbol (or a spacing is unusable)
    TooMany, // more than kArrayMaxInstances: nothing laid out
};

// The spacing and symbol size a layout reads: qx along a row (the chord
// between neighbours on arcs), qy between rows, w and h the symbol's
// scaled width and height.
struct KtArraySizes {
    double qx = 0.0;
    double qy = 0.0;
    double w = 0.0;
    double h = 0.0;
    int gap = kGapNone;
    bool stagger = false;
};

// A row from p0 to p1; spots in out (emptied first); count the symbols the
// layout holds (also when refused as too many).
KtArrayResult KtArrayLayLine(const KtGePoint3d& p0, const KtGePoint3d& p1, const KtArraySizes& sizes,
    std::vector<KtArraySpot>& out, std::size_t* count = nullptr);
// A grid over the rectangle: corner 0, its neighbour along side A (1), the
// far corner (2), its neighbour along side B (3). Rows run along A.
KtArrayResult KtArrayLayGrid(const KtGePoint3d corners[4], const KtArraySizes& sizes, std::vector<KtArraySpot>& out,
    std::size_t* count = nullptr);
// Along the arc of centre, radius, start angle and included angle (radians,
// counter-clockwise).
KtArrayResult KtArrayLayArc(const KtGePoint3d& centre, double radius, double start, double included,
    const KtArraySizes& sizes, std::vector<KtArraySpot>& out, std::size_t* count = nullptr);

// The arc from first to second with the included angle (counter-clockwise
// when positive): false for an angle that is zero within 1e-6, not finite,
// or a full turn or more, and for coincident points.
bool KtArrayArcFromChord(const KtGePoint3d& first, const KtGePoint3d& second, double angle, KtGePoint3d& centre,
    double& radius, double& start, double& included);
