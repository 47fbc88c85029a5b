#pragma once
// The area selection commands: a polygon whose inside selects (107), a fence
// whose line selects what it crosses (93), and the irregular marquee (108),
// a polygon kept with the drawing for the commands that work on a region.
// Each takes its vertices as the area input does (at most 64, the right
// button finishing), in world coordinates, or in the normalised coordinates
// of the view in a 3D application. Shift at the finishing click toggles the
// entities met and keeps the rest of the selection.
#include "core/draw/KtCmd_GetArea.h"

class KtCmd_SelectInPolygonGetArea : public KtCmd_GetArea {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    // Selects what lies wholly inside the polygon; whether anything is
    // selected afterwards.
    int OnInputDone(CADGET* request) override;
};

class KtCmd_SelectFenceGetArea : public KtCmd_GetArea {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    // Selects what the fence line meets; whether anything is selected
    // afterwards.
    int OnInputDone(CADGET* request) override;

protected:
    // A fence is an open line.
    bool IsClosedFigure() const override { return false; }
};

class KtCmd_SelectIrrMarqueeGetArea : public KtCmd_GetArea {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned flags, long argument) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;
    // Keeps the polygon as the drawing's marquee; 1.
    int OnInputDone(CADGET* request) override;

private:
    void Capture(KtView* view);
    void Release();

    KtView* m_captured = nullptr;
    bool m_planeSet = false;
};
