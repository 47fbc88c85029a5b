#pragma once
// The corner engine: two picked curves, or segments of polylines, are cut
// or lengthened to the crossing of their carriers so that they meet in a
// sharp corner. The first pick decides which crossing becomes the corner and
// which part of the first curve stays; the second is cut at that same point
// on the side of its own pick. The first and the last segment of one open
// polyline close it at the point where their carriers meet.
//
// All or nothing: when the second cut (or the polyline's write) fails, the
// first is rolled back too and the answer is 0 with the drawing as it was.
class AcGeLineSeg3d;
class KtDbEntity;
class KtDbPoly;
class KtDwg;
class KtGeCircArc2d;
class KtGePoint3d;

int CAD_TrimCornerMath(KtDwg* dwg, KtDbEntity** first, int firstSegment, KtDbEntity** second, int secondSegment,
    const KtGePoint3d& pick1, const KtGePoint3d& pick2);
// polyFirst: the polyline was the first pick (1) or the second (0). other
// may be the polyline itself (the closing corner).
int CAD_TrimCornerPoly(KtDwg* dwg, KtDbPoly* poly, int segment, KtDbEntity** other, int otherSegment,
    const KtGePoint3d& polyPick, const KtGePoint3d& otherPick, int polyFirst);

// The corner point X of an arc segment against a line (or another circle):
// the given point, or the carriers' one crossing, or of two the one
// CAD_CornerChoosePoint takes; the arc is refitted to run between its inner
// vertex and X. 0 (arc untouched) when there is no crossing.
int CAD_CornerFitArcToLine(const AcGeLineSeg3d& line, KtGeCircArc2d& arc, const KtGePoint3d& pick,
    const KtGePoint3d& inner, const KtGePoint3d* given, KtGePoint3d* corner);
int CAD_CornerFitArcToArc(const KtGeCircArc2d& other, KtGeCircArc2d& arc, const KtGePoint3d& pick,
    const KtGePoint3d& inner, const KtGePoint3d* given, KtGePoint3d* corner);
// Of two crossings a and b of the arc's circle, the one the pick on the arc
// reaches first (ties go to b).
void CAD_CornerChoosePoint(const KtGeCircArc2d& arc, const KtGePoint3d& pick, const KtGePoint3d& a,
    const KtGePoint3d& b, KtGePoint3d* out);
// The arc keeps the inner vertex as one end and takes the corner as the
// other; the pick decides on which side of the circle it runs.
void CAD_CornerRefitArc(KtGeCircArc2d& arc, const KtGePoint3d& pick, const KtGePoint3d& inner,
    const KtGePoint3d& corner);
