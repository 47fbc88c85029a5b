#pragma once
// Tangent circles and regular polygons of the C layer, in the plane. The
// circle commands solve on every mouse move: the picks choose among the
// geometric solutions. The solvers here take lines and circles; the forms
// that read them from picked entities are in CAD_GeoEntities.h. Nothing is
// allocated or shown; on every failure the outputs stay as they were, and
// no output is written that is not finite.
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"

class KtGePoly;

// The bisecting direction of a and b: a plus half the counter-clockwise
// angle from a to b when that is below a half turn, else b plus half the
// counter-clockwise angle from b to a.
void CAD_GeoBisectDirections(const KtGeAngle& a, const KtGeAngle& b, KtGeAngle* out);
// The angle opposite side a of the triangle of sides a, b and c; 0 (angle
// untouched) for a degenerate triangle.
int CAD_GeoTriangleAngle(double a, double b, double c, double* angle);
// The two centres of the regular polygon of sides sides with the edge
// p1-p2, right and left of p1->p2 (x and y written). 0 for a zero edge or
// fewer than 2 sides.
int CAD_GeoPolygonRegFromEdge(const KtGePoint3d& p1, const KtGePoint3d& p2, KtGePoint3d* right, KtGePoint3d* left,
    int sides);
// The centre of a regular polygon from its vertices (at least 3): the
// crossing of two lines from side mid points to the opposite vertex or side.
// Parallel lines (or too few vertices) give the status of "Geometric problem
// (probably ignored)." with the centre untouched; nothing is shown.
KtStatus CAD_GeoRegularPolygonCenter(const KtGePoly& poly, KtGePoint3d* centre);

// One curve a tangent circle touches: a line, or a circle (an arc counts as
// its whole circle), with the point where it was picked.
struct KtGeoTangentCurve {
    bool isLine = true;
    AcGeLineSeg3d line;
    KtGeCircArc2d circle;
    KtGePoint3d pick;
};

// The circle tangent to the three curves that the picks choose: three
// lines (the inscribed or an escribed circle, or the circle between two
// parallels), two lines and a circle, a line and two circles, or three
// circles (the first of the eight sign triples, from the picks' sides, that
// gives a circle). 1 with centre and radius set (the angles untouched), 0
// for none.
int CAD_GeoTangentCircle3(const KtGeoTangentCurve curves[3], KtGeCircArc2d* out);
// The centre of the circle of the radius tangent to the two curves: two
// lines, a line and a circle, two circles. 1 with x and y of centre set, 0
// for none (also for a radius that is not above zero).
int CAD_GeoTangentCircle2(const KtGeoTangentCurve curves[2], double radius, KtGePoint3d* centre);
