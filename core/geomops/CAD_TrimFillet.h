#pragma once
// The fillet engine: two picked curves (lines, arcs, circles, ellipses and
// single polyline segments) joined by an arc of the drawing's fillet radius
// tangent to both, each curve cut or lengthened to its tangent point. Two
// segments of one polyline get the fillet as a bulged vertex of that
// polyline; two entities are trimmed and the fillet is added as an arc (a
// two-point bulged polyline between two polylines).
//
// The pair solvers are plane geometry on their own: each answers 1 with the
// fillet arc (centre, radius r, running counter-clockwise from its start to
// its end) or 0 with the arc untouched. Every curve is offset by r towards a
// side point: without Shift the other curve's pick, with Shift its own (the
// ellipse pairs the other way round).
//
// CAD_TrimFilletMath is all or nothing: a pass that cannot be finished (the
// second trim fails, a write is refused, the polyline would exceed the
// vertex limit) is rolled back and answers 0, the drawing as it was.
class AcGeLineSeg3d;
class KtDbEntity;
class KtDwg;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class KtGePoint3d;

// Two lines. corner (may be null) receives the crossing of the two given
// lines when Shift is not held.
int CAD_FilletLineLine(const AcGeLineSeg3d& seg1, const AcGeLineSeg3d& seg2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, double r, KtGeCircArc2d* arc, bool shift, KtGePoint3d* corner);
// A line and a circle (an arc is taken as its whole circle). The arc starts
// at the tangent point on the circle.
int CAD_FilletLineArc(const AcGeLineSeg3d& seg, const KtGeCircArc2d& circle, const KtGePoint3d& pickSeg,
    const KtGePoint3d& pickArc, double r, KtGeCircArc2d* arc, bool shift);
int CAD_FilletArcArc(const KtGeCircArc2d& arc1, const KtGeCircArc2d& arc2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, double r, KtGeCircArc2d* arc, bool shift);
// The ellipse pairs take the full ellipse of the arc (its angles are not
// used); the fillet is the shorter arc between the two tangent directions.
int CAD_FilletEllipseLine(const KtGeEllipArc3d& ellipse, const AcGeLineSeg3d& seg, const KtGePoint3d& pickEllipse,
    const KtGePoint3d& pickSeg, double r, bool shift, KtGeCircArc2d* arc);
int CAD_FilletEllipseArc(const KtGeEllipArc3d& ellipse, const KtGeCircArc2d& circle,
    const KtGePoint3d& pickEllipse, const KtGePoint3d& pickArc, double r, bool shift, KtGeCircArc2d* arc);
int CAD_FilletEllipseEllipse(const KtGeEllipArc3d& ellipse1, const KtGeEllipArc3d& ellipse2,
    const KtGePoint3d& pick1, const KtGePoint3d& pick2, double r, bool shift, KtGeCircArc2d* arc);

// Which end of a straight piece stays when it meets the fillet: 0 for a
// piece that is not a line or a straight polyline segment; 1 otherwise,
// with tangent set to the piece's point on the fillet circle and pick moved
// to the end that stays where the tangent point lies on the piece.
// bothStraight: both picked curves are straight; corner: their crossing
// (the origin for other pairs).
int CAD_FilletKeepEnd(KtDwg* dwg, KtDbEntity* entity, int segment, KtGePoint3d* pick, const KtGeCircArc2d& arc,
    int bothStraight, const KtGePoint3d& corner, KtGePoint3d* tangent);

// The engine entry. The entity pointers are in/out: a circle becomes an
// arc, a split polyline names its new piece. The picks are in/out: the
// straight-piece rule may move a pick to the end that stays. Ctrl (the
// major arc) and Shift (the sides by the own picks) are those of the view's
// last input event.
int CAD_TrimFilletMath(KtDwg* dwg, KtDbEntity** first, int firstSegment, KtDbEntity** second, int secondSegment,
    KtGePoint3d* pick1, KtGePoint3d* pick2);
