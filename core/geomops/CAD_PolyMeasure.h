#pragma once
// Measures of polylines and circles: area, perimeter and the vertex average
// (of the vertices for a plain polyline, of the sampled points for a curve).
// Lengths in drawing units, areas in square drawing units.
class KtGeArea;
class KtGeCircArc2d;
class KtGePoint3d;
class KtGePoly;

// The segment from p1 to p2 with bulge b: its length (the chord, or the arc
// length) and twice its signed area term (positive counter-clockwise): the
// chord's trapezoid (p1.y + p2.y)(p1.x - p2.x) plus, for an arc, twice the
// circular segment between arc and chord, negative for a negative bulge.
// Summed over a closed loop the terms give twice the loop's area. A chord
// below 1e-6, and a segment too far out to be measured in doubles (a NaN or
// infinite corner), give 0 and 0. Either output may be null.
void CAD_PolySegMeasure(const KtGePoint3d& p1, const KtGePoint3d& p2, double bulge, double* length, double* area);

// A poly's area (0 for an open one), perimeter (an open poly's length) and
// vertex average; each output may be null. Loops after the first (holes)
// add their signed terms, so a hole drawn against the outline's direction
// is subtracted. A curve (flag 8 or 0x10) is measured along its sampled
// points. Degenerate segments and points that are not finite count for
// nothing; an empty poly gives zeros and the origin. Always 1.
int CAD_CalcPoly(const KtGePoly& poly, KtGeArea* area, double* perimeter, KtGePoint3d* average);

// A circle's area, circumference and centre (x and y written).
int CAD_GeoCircleArea(const KtGeCircArc2d& circle, KtGeArea* area, double* perimeter, KtGePoint3d* centre);
// The sector of an arc: area, perimeter (arc and both radii) and centre.
int CAD_GeoSectorArea(const KtGeCircArc2d& arc, KtGeArea* area, double* perimeter, KtGePoint3d* centre);
// The circular segment between an arc and its chord: area, perimeter (arc
// and chord) and centre.
int CAD_GeoChordArea(const KtGeCircArc2d& arc, KtGeArea* area, double* perimeter, KtGePoint3d* centre);
