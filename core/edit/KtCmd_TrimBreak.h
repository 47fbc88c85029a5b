#pragma once
// The break command (id 182): the user picks a line, arc, circle, ellipse or
// polyline segment, moves along it while a preview of the current break
// length lies along the curve, centred on the cursor, and clicks to cut the
// gap there (CAD_TrimBreak). Each break is its own undo step; the command
// then waits for the next curve.
#include "core/edit/KtCmd_Trim.h"

class KtCmd_TrimBreak : public KtCmd_Trim {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;
    void Move(KtEvent* event) override;
    // The preview goes and a picked curve loses its highlight.
    void End(unsigned wParam, long lParam) override;

    // The direction of the curve at the cursor the preview lies along.
    double BreakAngle() const { return double(m_breakAngle); }

private:
    void TakeCurve(KtEvent* event);
    // The direction of the picked curve at c; false when it cannot be had.
    bool AngleAt(KtDbEntity* curve, const KtGePoint3d& c, double& angle) const;
};
