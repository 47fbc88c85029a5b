#pragma once
// The edge engine: a target entity cut where its carrier (the infinite line
// of a segment, the full circle of an arc, the full ellipse of an elliptical
// arc) meets a boundary's carrier, or lengthened until it meets it. The cut
// rules (CAD_TrimCut.h) decide which crossing becomes the new end and which
// part stays; this engine reads the geometry, intersects, calls the rule and
// writes the result back.
//
// Every entry answers 1 when the target was processed and 0 when nothing was
// changed: a refused write, a result that would exceed the vertex limit or a
// point that is not finite rolls the whole call back (KtTrimPass), so a 0
// always leaves the drawing as it was. The target pointer is read at the
// start and may name another entity afterwards: a circle is replaced by its
// new arc, a split polyline's second piece is the new polyline. On 0 it
// names the target again (found by its id).
//
// The intersection list: null (a local list), empty (the crossings are
// appended, the used one first), or holding points (nothing is intersected;
// the target is cut at the first point).
class AcGeLineSeg3d;
class KtDbEntity;
class KtDwg;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class AcGePoint3d;
class KtGePoint3dArray;

// The boundary is an entity (or one segment of a polyline); the target is
// the second pick with its segment and the pick point on the part that stays.
int CAD_TrimEdgeMath(KtDwg* dwg, KtDbEntity* boundary, int boundarySegment, KtDbEntity** target,
    int targetSegment, const AcGePoint3d& pick, KtGePoint3dArray* points);
// The target against a ready boundary shape.
int CAD_TrimToLine(KtDwg* dwg, const AcGeLineSeg3d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points);
int CAD_TrimToArc(KtDwg* dwg, const KtGeCircArc2d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points);
int CAD_TrimToCircle(KtDwg* dwg, const KtGeCircArc2d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points);
int CAD_TrimToEllipArc(KtDwg* dwg, const KtGeEllipArc3d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points);
int CAD_TrimToEllipse(KtDwg* dwg, const KtGeEllipArc3d& boundary, KtDbEntity** target, int targetSegment,
    const AcGePoint3d& pick, KtGePoint3dArray* points);
