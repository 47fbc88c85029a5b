#pragma once
// The circle tool: by centre and a point on it (233; Ctrl: the point first,
// then the centre), by the two ends of a diameter (234), through three
// points (235) and about a clicked centre with the drawing's CircleRadius
// (236). The base fills the edit bar and adds the circle of the rubber
// band, each circle one undo step of its own, stored facing along the UCS
// normal. The tangent circles build on it (KtCmd_CircleTangent.h).
#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"

class KtDwg;
class KtGeCircArc2d;

class KtCmd_Circle : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    // Adds the rubber band's 3D circle to the event's drawing with the
    // drawing's current properties; null when it is refused (its message
    // shown) or its radius is not a usable number.
    KtDbEntity* AddEntity(KtEvent* event, unsigned flags) override;

    const AcGeCircArc3d& GetCircle() const { return m_rubber.circle3d; }

protected:
    // The circle of centre and radius in the plane through the two points a
    // and b (normal and reference vector as the two-point commands set
    // them); false when the points coincide.
    bool SetTwoPointCircle(const KtGePoint3d& a, const KtGePoint3d& b, const KtGePoint3d& centre, double radius);
    // A click of a two-point command snapped and saved (promptAfterFirst
    // shown once the first point is in): true at the second point, the
    // rubber band then erased.
    bool TakeTwoPointClick(KtEvent* event, unsigned promptAfterFirst);
    // The circle of centre and radius in the plane of the two saved points
    // added and the command started again; a radius that is no usable
    // number gives the second point back instead.
    void AddTwoPointCircle(KtEvent* event, const KtGePoint3d& centre, double radius);
};

class KtCmd_CircleCenterSide : public KtCmd_Circle {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_CircleSideSide : public KtCmd_Circle {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_Circle3Points : public KtCmd_Circle {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};

class KtCmd_CircleCenterRadius : public KtCmd_Circle {
public:
    void Start() override;
    void Move(KtEvent* event) override;
    void LBDown(KtEvent* event) override;

private:
    // The circle of CircleRadius about centre in the UCS plane; false while
    // CircleRadius is not a usable radius.
    bool SetCircleAbout(const KtGePoint3d& centre);
};

// The 2D arc through the nesting matrix that the drawing's last pick
// recorded (a circle picked inside an insert or a group).
void CAD_DimArcToDrawing(KtDwg* drawing, KtGeCircArc2d* arc);
