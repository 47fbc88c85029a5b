#pragma once
// The flat plane geometry of the C layer: bulges and arcs, distances, sides,
// feet, tangent points, intersections and nearer-end snaps. Everything works
// in the xy plane (z is ignored on input and written as 0 unless a function
// says otherwise), keeps no state, allocates nothing and shows nothing
// (CAD_GeoNot3D excepted). Outputs are taken by pointer and written only on
// the success paths each function names; on every other path the caller's
// values stay. Non-finite input fails like degenerate input.
#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class AcGeLineSeg3d;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class KtView;
struct KtSave;

// A value is zero below this magnitude.
inline constexpr double kGeoZero = 1e-6;
// A segment is degenerate in the distance functions at or below this squared length.
inline constexpr double kGeoDegenerateSquared = 1e-12;

// The arc of the segment p1-p2 with bulge b (the tangent of a quarter of the
// included angle; positive turns counter-clockwise). The stored arc always
// runs counter-clockwise: for a negative bulge from p2 to p1. A straight or
// degenerate segment (chord below 0.001) gives the status of "Value cannot
// be zero!" and leaves the arc.
KtStatus CAD_GeoBulgeToArc(const KtGePoint3d& p1, const KtGePoint3d& p2, double bulge, KtGeCircArc2d* arc);
// 1 with the arc's end points and bulge; 0 when the chord is zero (the end
// points are still written).
int CAD_GeoArcToBulge(const KtGeCircArc2d& arc, KtGePoint3d* start, KtGePoint3d* end, double* bulge);
// 1 when p lies right of a->b, -1 left, 0 when twice the triangle's area is
// below 1e-6 (absolute, not scaled by the line's length).
int CAD_GeoSideOfLine(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& p);
// 3D distances; a degenerate segment measures to its mid point, a
// degenerate line gives 0.
double CAD_GeoDistToSegment(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b);
double CAD_GeoDistToLine(const KtGePoint3d& p, const KtGePoint3d& a, const KtGePoint3d& b);
double CAD_GeoDistToSegLine(const KtGePoint3d& p, const AcGeLineSeg3d& seg);
int CAD_GeoIsValidLine(const AcGeLineSeg3d& seg);
int CAD_GeoIsValidArc(const KtGeCircArc2d& arc);
int CAD_GeoIsValidCircle(const KtGeCircArc2d& circle);
int CAD_GeoIsValidEllipse(const KtGeEllipArc3d& ellipse);
// a x + b y + c = 0 on the segment's line.
KtStatus CAD_GeoLineCoefficients(const AcGeLineSeg3d& seg, double* a, double* b, double* c);
// The foot of p on the segment's line; only x and y are written.
int CAD_GeoPerpendicularFoot(const AcGeLineSeg3d& seg, const KtGePoint3d& p, KtGePoint3d* foot);
int CAD_GeoIsPointOnSeg(const KtGePoint3d& p, const AcGeLineSeg3d& seg);
// The crossing of the two lines with its position code: bits 8-9 on the
// first segment, bits 0-1 on the second (3 within, 2 beyond the end, 1
// before the start); 0 for parallel lines, out untouched.
unsigned CAD_GeoIntersectSegs(const AcGeLineSeg3d& seg1, const AcGeLineSeg3d& seg2, KtGePoint3d* out);
// The infinite line of the segment with the circle: 0, 1 (touching, the
// foot) or 2. A degenerate segment gives 0, outputs untouched.
int CAD_GeoIntersectLineCircle(const AcGeLineSeg3d& seg, const KtGeCircArc2d& circle, KtGePoint3d* p1,
    KtGePoint3d* p2);
int CAD_GeoIntersectCircles(const KtGeCircArc2d& c1, const KtGeCircArc2d& c2, KtGePoint3d* p1, KtGePoint3d* p2);
// Bit 0: point 1 lies strictly inside the arc's sweep, bit 1: point 2 (with
// one touching point, 1 when it does).
int CAD_GeoIntersectArcCircle(const KtGeCircArc2d& arc, const KtGeCircArc2d& circle, KtGePoint3d* p1,
    KtGePoint3d* p2);
// Bit 0 for point 1, bit 1 for point 2; the segment limit excludes its end
// points, the arc limit the arc's ends. Both found points come ordered along
// the arc. A degenerate segment gives 0, outputs untouched.
int CAD_GeoIntersectSegArc(const AcGeLineSeg3d& seg, const KtGeCircArc2d& arc, KtGePoint3d* p1, KtGePoint3d* p2,
    bool limitToSeg, bool limitToArc);
int CAD_GeoPerpendicularFootCircle(const KtGeCircArc2d& circle, const KtGePoint3d& from, const KtGePoint3d& pick,
    KtGePoint3d* out);
int CAD_GeoTangentPointCircle(const KtGeCircArc2d& circle, const KtGePoint3d& from, const KtGePoint3d& pick,
    KtGePoint3d* out);
int CAD_GeoTangentPointEllipse(const KtGeEllipArc3d& ellipse, const KtGePoint3d& from, const KtGePoint3d& pick,
    KtGePoint3d* out);
// The arc point in the direction of p and the tangent there, pointing from
// the nearer end into the arc.
KtStatus CAD_GeoArcAngleAtPoint(const KtGeCircArc2d& arc, const KtGePoint3d& p, KtGePoint3d* out, KtGeAngle* angle);
// The foot of p on the segment's line and the segment's direction, turned
// to point away from the nearer end; angle may be null. A degenerate
// segment gives 0 (no success), outputs untouched.
KtStatus CAD_GeoSegAngleAtPoint(const AcGeLineSeg3d& seg, const KtGePoint3d& p, KtGePoint3d* out, KtGeAngle* angle);
// True when p lies within tolerance of the arc (its ring within the sweep,
// or an end); end then gets the arc's end nearer p (the end point when both
// are as near), for a full circle its point at angle 0. A point on an end
// within 1e-6 gives that end. A negative or non-finite tolerance fails.
bool CAD_GeoPickArcEnd(const KtGeCircArc2d& arc, const KtGePoint3d& p, KtGePoint3d* end, double tolerance);
// The kinds of geometry CAD_GeoPerpendicularLine takes (the entities' type
// codes): an AcGeLineSeg3d, a KtGeCircArc2d (an arc is taken as its whole
// circle) or a KtGeEllipArc3d.
inline constexpr int kGeoPerpLine = 1;
inline constexpr int kGeoPerpArc = 2;
inline constexpr int kGeoPerpCircle = 3;
inline constexpr int kGeoPerpEllipse = 18;
// The line from the foot of second on geometry to second: the foot of the
// perpendicular on a line's infinite line, on a circle the point of the
// radius through second nearer first (the pick), on an ellipse its point
// closest to second. The foot takes second's z. The OK status with line
// set, or the status of "Selected entity type is invalid for this command"
// (line untouched) for another type, a null geometry, a foot that cannot be
// found or a foot on second. view and saves are the caller's context; the
// foot is found from the geometry alone.
KtStatus CAD_GeoPerpendicularLine(KtView* view, const void* geometry, int type, const KtGePoint3d& first,
    const KtGePoint3d& second, AcGeLineSeg3d* line, const KtSave* saves);
// 1 with the nearer end of the segment (arc) when p lies within d of it.
int CAD_GeoSnapSegEnd(const AcGeLineSeg3d& seg, const KtGePoint3d& p, KtGePoint3d* out, double d);
int CAD_GeoSnapArcEnd(const KtGeCircArc2d& arc, const KtGePoint3d& p, KtGePoint3d* out, double d);
// Writes and returns the radial distance |(p - centre)| - r, absolute.
double CAD_GeoDistToCircle(double* dist, const KtGePoint3d& p, const KtGeCircArc2d& circle);
// 0: radial distance written; off the sweep the nearer end's distance, 1
// when the start is strictly nearer, else -1.
int CAD_GeoDistToArc(double* dist, const KtGePoint3d& p, const KtGeCircArc2d& arc);
int CAD_GeoIsAngleOffArc(const KtGeCircArc2d& arc, double angle);
// Writes "3D operations not yet implemented" to the macro output.
int CAD_GeoNot3D();
