#pragma once
// The subdivide engine: one entity cut into k equal pieces, k being the
// drawing variable Subdivisions (brought into 2..64, a stored value outside
// that range being clamped). A line becomes an open polyline with k + 1
// equally spaced vertices; an arc, a circle or an ellipse is replaced by k
// arcs or elliptical arcs (an ellipse's pieces of equal length); a polyline
// segment, straight or bulged, gains k - 1 vertices that split it into equal
// parts, its widths running linearly along the old segment.
//
// 1 when the entity was subdivided, 0 when nothing was done; every failure
// (a refused piece, a write the polyline layer refuses, a polyline that
// would exceed the vertex limit) leaves the drawing as it was.
class KtDbEntity;
class KtDwg;
class KtGeCircArc2d;
class KtGePoint3d;

int CAD_TrimSubdivide(KtDwg* dwg, KtDbEntity* entity, int segment);

// The counter-clockwise arc as a polyline segment run the way bulge asks on
// entry: a negative bulge gives the arc clockwise from its end point to its
// start point (start and end swapped, the bulge negative); otherwise as
// CAD_GeoArcToBulge. 1, or 0 when the arc's chord is zero.
int CAD_GeoArcToBulgeOriented(const KtGeCircArc2d& arc, KtGePoint3d* start, KtGePoint3d* end, double* bulge);
