#pragma once
// The divide engine: two picked entities are cut where they cross, nothing
// removed. Each is split in two at the crossing nearest to where it was
// picked, the other entity serving as the cutter: a line as its infinite
// line, an arc or circle as its full circle, a polyline as its picked
// segment (a line, or the full circle of a bulged segment), an ellipse as
// the full ellipse.
//
// Each cut and each split is all or nothing: a refused write rolls back
// what that cut changed, and its answer is 0. The entries run inside the
// caller's undo step.
class AcGeLineSeg3d;
class KtDbEntity;
class KtDwg;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class KtGePoint3d;

// Cuts entity 1 with entity 2 and, unless firstOnly is set (or the same
// polyline was picked twice and its first cut was made), entity 2 with
// entity 1 as it was before. 1 when at least one entity was cut.
int CAD_TrimDivide(KtDwg* dwg, KtDbEntity* entity1, int segment1, KtDbEntity* entity2, int segment2,
    const KtGePoint3d& pick1, const KtGePoint3d& pick2, int firstOnly);
// The target (segment: a polyline's picked segment) cut at the crossing
// with the cutter nearest the pick.
int CAD_TrimDivideByLine(KtDwg* dwg, KtDbEntity* target, int segment, const AcGeLineSeg3d& cutter,
    const KtGePoint3d& pick);
int CAD_TrimDivideByArc(KtDwg* dwg, KtDbEntity* target, int segment, const KtGeCircArc2d& cutter,
    const KtGePoint3d& pick);
int CAD_TrimDivideByEllipse(KtDwg* dwg, KtDbEntity* target, int segment, const KtGeEllipArc3d& cutter,
    const KtGePoint3d& pick);
// Splits at x (on the entity). A line or arc at one of its ends, an
// elliptical arc at one of its ends and an open polyline at its first or
// last vertex are refused (0): there is nothing to split.
int CAD_TrimSplitLine(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& x);
int CAD_TrimSplitArc(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& x);
// The circle becomes one arc of a full turn that starts and ends at x.
int CAD_TrimSplitCircle(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& x);
// A full ellipse stays one entity, a full turn starting and ending at x.
int CAD_TrimSplitEllipse(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& x);
// An open polyline falls into two; a closed one is opened at x.
int CAD_TrimSplitPoly(KtDwg* dwg, KtDbEntity* entity, int segment, const KtGePoint3d& x);
