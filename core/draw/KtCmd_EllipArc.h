#pragma once
// The elliptical arc commands: the points of an ellipse by axes (412) or by
// its box (406), then the start angle and the end angle, both measured in
// the ellipse's own plane where the line of sight through the pointer
// meets it.
#include <string>

#include "core/draw/KtCmd_Ellipse.h"

class KtEllipArcMixin {
public:
    // The text the arc commands show on the edit bar's message control.
    const std::string& AngleMessage() const { return m_message; }

protected:
    unsigned m_ellipsePoints = 0; // points of the ellipse part
    int m_showLine = 0;           // the line from the centre to the reference point
    KtGePoint3d m_reference;
    std::string m_message;
};

// The steps an arc adds to its ellipse command: the ellipse part runs as
// the ellipse command does, its last point also marks the start, then the
// start angle and the end angle follow.
template <class Ellipse> class KtEllipArcSteps : public Ellipse, public KtEllipArcMixin {
public:
    void Start() override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void Move(KtEvent* event) override;
    void LBUp(KtEvent* event) override;

protected:
    // The full ellipse from the ellipse part's points and the event's point
    // into the command's arc; false when there is none.
    virtual bool CompleteEllipse(KtEvent* event) = 0;
};

class KtCmd_EllipArcAxes : public KtEllipArcSteps<KtCmd_EllipseAxes> {
protected:
    bool CompleteEllipse(KtEvent* event) override;
};

class KtCmd_EllipArcRectangle : public KtEllipArcSteps<KtCmd_EllipseRectangle> {
protected:
    bool CompleteEllipse(KtEvent* event) override;
};

// Where the line of sight of view through point meets the plane of arc:
// along the view direction, or from the eye point in a perspective view;
// straight onto the plane when the sight runs along it.
KtGePoint3d KtProjectOnEllipse(KtView* view, const KtGeEllipArc3d& arc, const KtGePoint3d& point);
