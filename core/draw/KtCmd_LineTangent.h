#pragma once
// The tangent line command (221): a line touching two picked curves on the
// sides where they were picked. Circles, arcs and the arc segments of
// polylines are solved in closed form; once an ellipse takes part, both
// curves are taken as ellipses and the touching points are found by
// Newton's method on their parameters. The first pick is kept by its UID
// and found again at every event, so an undo or a delete in between starts
// the command over.
#include "core/draw/KtCmd_Line.h"

class KtDwg;

// The circle of entity at pick: an arc's or a circle's own, the arc of a
// polyline's segment nearest pick. 1 with circle set (centre and radius),
// 0 for anything else (a straight segment among them).
int CircleOfPick(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& pick, KtGeCircArc2d& circle);
// The same as an ellipse: an ellipse's own, else the ellipse of equal radii
// of the circle, in the XY plane.
int EllipseOfPick(KtDwg* dwg, KtDbEntity* entity, const KtGePoint3d& pick, KtGeEllipArc3d& ellipse);
// The line touching circle 1 and circle 2 on the sides of the directed line
// between their centres where pick1 and pick2 lie (both on one side: the
// outer tangent on that side; on opposite sides: the crossing tangent).
// 1 with line set, 0 for concentric circles, one inside the other, or a
// crossing tangent of overlapping circles.
int CircleTangentLine(const KtGeCircArc2d& circle1, const KtGeCircArc2d& circle2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, AcGeLineSeg3d& line);
// 1 when the two ellipses can have no common tangent (one lies inside the
// other), else 0.
int EllipsesBlockTangent(const KtGeEllipArc3d& ellipse1, const KtGeEllipArc3d& ellipse2);
// The line touching both ellipses, found from the parameters of the pick
// points: 1 with line set (from the point on ellipse 1 to the point on
// ellipse 2), 0 when there is none or the iteration does not converge.
int EllipseTangentLine(const KtGeEllipArc3d& ellipse1, const KtGeEllipArc3d& ellipse2, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, AcGeLineSeg3d& line);
// The tangent line of two picked entities: 0 for the same entity twice or
// curves without one.
int TangentLine(KtDwg* dwg, KtDbEntity* first, KtDbEntity* second, const KtGePoint3d& pick1,
    const KtGePoint3d& pick2, AcGeLineSeg3d& line);

class KtCmd_LineTangent : public KtCmd_Line {
public:
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

private:
    // Whether entity (of type) offers a circle or an ellipse at pick; the
    // segment of a polyline that does in segment.
    bool Usable(KtDbEntity* entity, int type, const KtGePoint3d& pick, int& segment);
    // The remembered first pick's highlight taken away.
    void UnhighlightFirst();
    // Back to the first pick: the rubber band, the highlight and the spot
    // mark gone.
    void StartOver(KtView* view);
};
