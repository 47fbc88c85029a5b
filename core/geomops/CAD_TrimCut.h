#pragma once
// The cut rules of the trims: given the crossings of a target's carrier with
// a boundary and the point where the user picked the target, decide which
// crossing becomes the new end and which part stays, and change the
// target's geometry in place. The general rules look at every crossing and
// move the one they used to the front of the list (so that a second entity
// can be cut at the same point); the ...At rules cut at the list's first
// point. An empty list changes nothing. Nothing is written to a drawing.
class AcGeLineSeg3d;
class KtGeCircArc2d;
class KtGeEllipArc3d;
class KtGePoint3d;
class KtGePoint3dArray;

void CAD_TrimCutLine(AcGeLineSeg3d& line, const KtGePoint3d& pick, KtGePoint3dArray& points);
void CAD_TrimCutLineAt(AcGeLineSeg3d& line, const KtGePoint3d& pick, const KtGePoint3dArray& points);
void CAD_TrimCutArc(KtGeCircArc2d& arc, const KtGePoint3d& pick, KtGePoint3dArray& points);
void CAD_TrimCutArcAt(KtGeCircArc2d& arc, const KtGePoint3d& pick, const KtGePoint3dArray& points);
void CAD_TrimCutCircle(KtGeCircArc2d& circle, const KtGePoint3d& pick, KtGePoint3dArray& points);
// The list's first point is the cut; the others are its neighbours. The
// list keeps its order.
void CAD_TrimCutCircleAt(KtGeCircArc2d& circle, const KtGePoint3d& pick, const KtGePoint3dArray& points);
void CAD_TrimCutEllipArc(KtGeEllipArc3d& arc, const KtGePoint3d& pick, KtGePoint3dArray& points);
void CAD_TrimCutEllipArcAt(KtGeEllipArc3d& arc, const KtGePoint3d& pick, const KtGePoint3dArray& points);
void CAD_TrimCutEllipse(KtGeEllipArc3d& ellipse, const KtGePoint3d& pick, KtGePoint3dArray& points);
void CAD_TrimCutEllipseAt(KtGeEllipArc3d& ellipse, const KtGePoint3d& pick, const KtGePoint3dArray& points);
