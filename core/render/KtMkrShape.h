#pragma once
// The shape of a marker type in its unit frame (the marker's origin at 0,0,
// a nominal size of 1), as the drawing context draws it: line segments and
// counter-clockwise circular arcs, of which the first outline count are
// drawn without fills, or the closed polygon through a list of corners.
#include <cstdint>
#include <vector>

#include "geometry/primitives/KtGePoint.h"

struct KtMkrCurve {
    bool arc = false;
    // A segment from start to end.
    KtGePoint2d start;
    KtGePoint2d end;
    // An arc: centre, radius and the angles it runs between, counter-clockwise
    // (a full circle from 0 to 2 pi).
    KtGePoint2d centre;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
};

struct KtMkrShape {
    // Flag bits.
    static constexpr uint32_t kPolygon = 0x1; // the closed polygon through points
    static constexpr uint32_t kFilled = 0x2;  // filled with the pen colour
    static constexpr uint32_t kNoPlot = 0x4;  // not printed

    int32_t outlineCount = 0;
    int32_t type = 0;
    uint32_t flags = 0;
    std::vector<KtMkrCurve> curves;
    std::vector<KtGePoint2d> points;
};
