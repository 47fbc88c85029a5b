#pragma once
// The plane geometry of single commands: the arc of the arc and angle-input
// commands, by its centre or by its two end points, previewed on every mouse
// move, and the angle an angular dimension shows. No state; only
// CAD_GeoArcCenterPoints shows anything (on the message line, never a box).
class KtGeCircArc2d;
class KtGePoint3d;
class KtView;

// The arc from the points the user gave. centreMode non-zero: c is the
// centre, the arc runs counter-clockwise from the direction of a (which
// gives the radius) to the direction of b. Otherwise a and b are the end
// points and c places the centre on their perpendicular bisector; the arc
// is the one of the two between a and b that is at most a half circle. 1
// with out set; 0 after a warning on the message line: "Value cannot be
// zero!" for a zero radius, "Points can't be the same." for b on the centre,
// "Error calculating arc geometry" when no centre is found. The view is not
// consulted.
int CAD_GeoArcCenterPoints(KtView* view, const KtGePoint3d& c, const KtGePoint3d& a, const KtGePoint3d& b,
    int centreMode, KtGeCircArc2d* out);
// The centre on the perpendicular bisector of a-b as far from the line ab
// as s and on its side, its radius and the directions of a (start) and b
// (end) from it, each in [0, 2pi). 0 (outputs untouched) for a zero radius
// or a zero a-b.
int CAD_GeoArcCenterOnBisector(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& s, KtGePoint3d* centre,
    double* radius, double* start, double* end);
// The angle, in [0, pi], of an angular dimension from its first five points
// (line 1 start and end, line 2 start and end, the point the dimension arc
// passes through): the angle between the two lines in the quarter where the
// arc point lies. 1, written to angle when it is given; 0 (angle untouched)
// when the lines are parallel.
int CAD_GeoDimAngle(const KtGePoint3d* points, double* angle);
