#pragma once
// The two curve kinds of a polyline as point sequences. A fitted curve
// (flag 0x10) passes through every vertex with a cubic piece between two
// vertices; a spline curve (flag 8) is the uniform cubic B-spline whose
// control points are the vertices. The walks hand their points to
// callbacks; every walk keeps its state to itself, so a callback may start
// another walk.
#include <functional>
#include <vector>

class KtDCDrawing;
class KtGePoint3d;
class KtGePoly;

// Begin and end take nothing, the point callback one point; each answers
// true to go on, false to stop the walk at once. An empty one is absent.
using KtGeWalkBegin = std::function<bool()>;
using KtGeWalkPoint = std::function<bool(const KtGePoint3d&)>;
using KtGeWalkEnd = std::function<bool()>;

// The fitted curve of the poly's points, open or closed as told. Pieces
// whose chord is shorter than minLength hand over no point; a piece is
// halved until its bend is below 4 x minLength or depth (0 to 15; anything
// else is 15) halvings are spent, so it hands over at most 2^depth points.
// An open curve hands over its first point before the first piece. True
// when every callback answered true (the end callback's answer when there
// is one).
bool CAD_GeoWalkFittedCurve(const KtGePoly& poly, const KtGeWalkBegin& begin, const KtGeWalkPoint& point,
    const KtGeWalkEnd& end, bool closed, int depth, double minLength);

// The spline curve of the poly's points: factor x count points at most
// (never more than the setting MaxVertices - 1), shared out over the spans.
// An open curve hands over its first point first and ends at its last.
bool CAD_GeoWalkSplineCurve(const KtGePoly& poly, const KtGeWalkBegin& begin, const KtGeWalkPoint& point,
    const KtGeWalkEnd& end, bool closed, int factor);

// The fitted curve's points into out (emptied first), open or closed by the
// poly's flag: at most MaxVertices - 1 points. 1, or 0 when the curve had
// more points than that (out holds the points stored until then).
int CAD_GeoFittedToArray(const KtGePoly& poly, std::vector<KtGePoint3d>& out, int depth, double minLength);

// The spline curve's points in x and y (z = 0) into out (emptied first).
// 1, or 0 when out reached MaxVertices points.
int CAD_GeoSplineToArray(const KtGePoly& poly, std::vector<KtGePoint3d>& out, int factor);

// A curve poly's points as the drawing shows it (its FittedRenderDepth and
// SplineSegments, at least 1; 3 and 10 without a drawing). A fitted curve
// that yields fewer points than it has vertices, or too many, gives its own
// vertices (at most MaxVertices) and still 1. 0, out empty, for a poly that
// is no curve.
int CAD_GeoExpandCurvePoly(KtDCDrawing* drawing, const KtGePoly& poly, std::vector<KtGePoint3d>& out);
