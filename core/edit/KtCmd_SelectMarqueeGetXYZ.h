#pragma once
// The marquee by two points: a rectangle dragged or clicked out becomes the
// drawing's marquee, in the normalised coordinates of its view in a 3D
// application (the mouse captured meanwhile), else in world coordinates.
#include "core/edit/KtCmd_GetXYZ.h"

class KtCmd_SelectMarqueeGetXYZ : public KtCmd_GetXYZ {
public:
    int Init(unsigned wParam, long lParam) override;
    void End(unsigned wParam, long lParam) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    // Keeps the request's rectangle as the marquee; never asks again.
    int OnInputDone(CADGET* request) override;

private:
    void Capture(KtView* view);
    void Release();

    KtView* m_captured = nullptr;
};
