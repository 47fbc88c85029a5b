#pragma once
// Where plan geometry lies against a selection region: 1 inside, 0 outside,
// 2 crossing (it meets the region's boundary, or its parts disagree). A
// region polygon is a KtGePoly whose points are a closed outline: its edges
// run from the last point to the first and then along the points; its
// bulges count only where a point is located inside it. Nothing here keeps
// state or shows anything; only the point test allocates (one polygon).
//
// Geometry that is not finite (a NaN or infinite point, radius or angle) is
// outside every region, and a region with such a point holds nothing.
#include "geometry/primitives/KtGePoint.h"

class AcGeEllipArc2d;
class AcGeLineSeg2d;
class AcGeLineSeg3d;
class KtGeBox2d;
class KtGeBox3d;
class KtGeCircArc2d;
class KtGePoly;
class KtView;

// 1 when the point (its x and y) lies inside the region or on its boundary,
// else 0. The region's bulges are cut into chords (36 to a full turn) and
// loops after the first are holes.
int CAD_GeoIsPointInPoly(const KtGePoint3d& point, const KtGePoly& region);
// 2 when the segment crosses a region edge (the two lines meet within both,
// parameters in (-1e-6, 1.000001)); otherwise the point test of its start.
// A segment that only touches an edge's extension, or runs along an edge,
// is therefore judged by its start point.
int CAD_GeoSegInPoly(const KtGePoint3d& start, const KtGePoint3d& end, const KtGePoly& region);
int CAD_GeoSegInPoly(const AcGeLineSeg3d& segment, const KtGePoly& region);
int CAD_GeoSegInPoly(const AcGeLineSeg2d& segment, const KtGePoly& region);
// 2 when one of the polyline's chords crosses the region (a closed one's
// closing chord first); otherwise the point test of its first point. The
// polyline's bulges are not considered, and a closed polyline around the
// whole region lies outside it. A polyline without points lies outside.
int CAD_GeoPolyRegionTest(const KtGePoly& polyline, const KtGePoly& region);
// The box's four corners as a closed polyline against the region.
int CAD_GeoBoxRegionTest(const KtGeBox2d& box, const KtGePoly& region);
// 2 when the radius exceeds the distance from the centre to a region edge;
// otherwise the point test of the centre. A circle around a whole small
// region therefore counts as crossing.
int CAD_GeoCircleRegionTest(const KtGeCircArc2d& circle, const KtGePoly& region);
// 2 when the arc meets a region edge (within the edge's ends and the arc's
// sweep); otherwise the point test of the arc's start point.
int CAD_GeoArcRegionTest(const KtGeCircArc2d& arc, const KtGePoly& region);
// 2 when the elliptical arc meets a region edge; otherwise the point test of
// its start point.
int CAD_GeoEllipseRegionTest(const AcGeEllipArc2d& arc, const KtGePoly& region);
// The point list's consecutive segments mapped through the view (local to
// eye to normalised coordinates), each against the box (mode non-zero,
// KtGeBox3d::IsInOut) or the region polygon given in normalised coordinates
// (CAD_GeoSegInPoly): 2 as soon as one segment gives 2 or differs from the
// segment before, else their common answer. -1 for fewer than two points or
// without a view. A segment with an end the view cannot map lies outside.
int CAD_GeoRegionTestPoly(const KtGePoint3d* points, int count, int mode, const KtGeBox3d& box,
    const KtGePoly& region, KtView* view);
