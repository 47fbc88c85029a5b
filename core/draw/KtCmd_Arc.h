#pragma once
// The arc tool: an arc through three points (228; Ctrl swaps the roles of
// the second and third), by its two end points and its centre (229; Ctrl:
// the centre first) and by its two end points and the drawing's ArcAngle
// (230; Ctrl flips the side). The base fills the edit bar and adds the arc
// of the rubber band, each arc one undo step of its own, stored facing
// along the UCS normal.
#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"

class KtGeCircArc2d;

class KtCmd_Arc : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    // Adds the rubber band's 3D arc to the event's drawing; null when it is
    // refused (its message shown) or its geometry is no number.
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;

    const AcGeCircArc3d& GetArc() const { return m_rubber.arc3d; }

protected:
    // The built arc added and the command ready for the next one; the last
    // point taken back (with the warning sound) when the arc was not built.
    void Finish(KtEvent* event, bool built);
};

class KtCmd_Arc3Points : public KtCmd_Arc {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_Arc2PointsCenter : public KtCmd_Arc {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_Arc2PointsAngle : public KtCmd_Arc {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

// The arc from p1 through the middle point to the end point: p2 and p3, or
// with swap p3 and p2. 0 (arc untouched) when the points coincide or lie on
// one line.
int CAD_Arc3Points(const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3, int swap, AcGeCircArc3d* arc);
// The arc from p1 to p2 about the centre that p3 places (on their
// perpendicular bisector, as far from the chord as p3; the midpoint when p3
// lies on the chord's line), or with centreFirst the arc about p1 from p2 to
// the direction of p3. 0 when it cannot be built: quiet says nothing, else
// "Error calculating arc geometry", "Value cannot be zero!" or "Points can't
// be the same." goes to the message line.
int CAD_Arc2PointsCenter(KtView* view, const KtGePoint3d& p1, const KtGePoint3d& p2, const KtGePoint3d& p3,
    int centreFirst, bool quiet, AcGeCircArc3d* arc);
// The arc of included angle theta running counter-clockwise about the UCS
// normal of view's drawing from a to b. 0 for coinciding points, or, with
// "Value cannot be zero!" on the message line unless quiet, for an angle
// whose chord factor 2 sin(theta / 2) is below 1e-6 or that is no number.
int CAD_Arc2PointsAngle(KtView* view, const KtGePoint3d& a, const KtGePoint3d& b, KtGeAngle theta, bool quiet,
    AcGeCircArc3d* arc);
// The same in the XY plane of a and b: centre, radius and angles of out.
int CAD_Arc2PointsAngle2d(const KtGePoint3d* a, const KtGePoint3d* b, KtGeAngle theta, KtGeCircArc2d* out);
