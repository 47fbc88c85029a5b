#pragma once
// The area a pen covers along a line: the widened form of a path, as the
// drawing platform makes it for hit tests. The area is given as convex
// figures whose union it is: a quadrilateral per segment, a bevel triangle
// at each join (a miter limit of 1 never mitres), and the end caps.
#include <span>
#include <vector>

#include "platform/PfGdiTypes.h"
#include "platform/PfGraphics.h"

struct PfWidenPen {
    float width = 1;
    PfLineCap startCap = PfLineCap::Flat;
    PfLineCap endCap = PfLineCap::Flat;
    // Joins are mitred up to this multiple of half the width, bevelled
    // beyond it.
    float miterLimit = 1;
    // The largest distance between a flattened round cap and its circle.
    float flatness = 0.25f;
};

// The widened polyline through the points; closed joins the last point to
// the first and takes no caps. A single point (or points all equal) gives
// only its caps; no point gives nothing.
std::vector<std::vector<PfPointF>> PfWidenPolyline(std::span<const PfPointF> points, bool closed,
                                                   const PfWidenPen& pen);

// Whether the rectangle (normalised) shares an area with a convex figure.
bool PfConvexMeetsRect(std::span<const PfPointF> figure, const PfRectF& rect);
// Whether the rectangle meets any of the figures.
bool PfFiguresMeetRect(const std::vector<std::vector<PfPointF>>& figures, const PfRectF& rect);
// Whether the rectangle meets the inside of the polygon under the even-odd
// (alternate) rule.
bool PfPolygonMeetsRect(std::span<const PfPointF> polygon, const PfRectF& rect);
// Whether the point lies inside the polygon under the even-odd rule.
bool PfPolygonContains(std::span<const PfPointF> polygon, PfPointF point);
