#pragma once
// The paved path's geometry: the two edges of a path drawn by its centre
// line, the offset of a spline or fitted curve with its loops cut away, and
// the paver band between two edges with its flared ends and the edging
// along the sides the edit bar asks for. Headless: the paver path command
// and the offset-edge command build on these.
#include <cstdint>
#include <vector>

#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

class KtDbPoly;
class KtProperty;
class LvPlannerDwg;

// One edge of a path with point and vertex arrays of its own.
struct LvPathEdge {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    uint32_t flags = 0;

    uint32_t Count() const { return uint32_t(points.size()); }
    // A view of the arrays; valid while the edge is not changed.
    KtGePoly Record() const;
    // A copy of poly's geometry; false for no points or non-finite ones.
    bool Assign(const KtGePoly& poly);
    void Clear();
};

// Results of PathEdges and SemicirclePathEdges.
enum eLvPathEdges : int {
    kLvPathEdgesFailed = 1, // no edges: draw the centre line only
    kLvPathEdgesOnCentre = 2, // one edge lies on the centre line
    kLvPathEdgesApart = 3, // both edges apart from the centre line
};

// Message shown when inside edging leaves no paved width.
inline constexpr int kLvMsgPathEdgingTooWide = 10596;

// The offsets of a path's two edges from the drawn line (positive to the
// right of the direction of travel): first = d + r, second = d - l, where r
// and l are the paved half widths and d the placement the drawing's wall
// offset method gives (0: the drawn line is the left edge, 2: the right
// edge, 3: the wall offset distance, else centred). False when a width is
// no finite number.
bool LvPathOffsets(const LvPlannerDwg& drawing, double& first, double& second);

// The centre line offset to both sides into first (right) and second
// (left); curve offsets a spline or fitted centre line by its curve points.
int PathEdges(LvPlannerDwg* drawing, const KtGePoly& centre, LvPathEdge& first, LvPathEdge& second, bool curve);

// The edges of a semicircle drawn on the diameter from the centre line's
// first point to its second: 33 points each, counter-clockwise from the
// first point's side.
int SemicirclePathEdges(LvPlannerDwg* drawing, const KtGePoly& centre, LvPathEdge& first, LvPathEdge& second);

// The curve of poly (a spline or fitted curve; any other poly by its own
// points) offset by distance (holes by distance x factor) into out; an open
// result that crosses itself loses the points of each loop. False when the
// curve or the offset cannot be made.
bool OffsetCurvePoly(KtDbPoly* poly, double distance, double factor, LvPathEdge& out);

// The paver between the two edges: a closed poly with the property (moved
// to the Paver layer), flared at both ends when the drawing's flare fits
// the path, added to the drawing, linked to the current poly group and type
// and made the only automatic selection, with the edging bands along the
// chosen sides. Null (nothing added) when inside edging leaves no paved
// width (message 10596) or the edges make no band. The caller opens the
// undo step the paver and its bands go into.
KtDbPoly* BuildPaverBand(LvPlannerDwg* drawing, const KtProperty& property, const LvPathEdge& first,
    const LvPathEdge& second);
