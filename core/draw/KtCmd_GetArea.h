#pragma once
// The area and perimeter input commands: the user clicks the vertices of a
// polygon (at most 64) with a polyline rubber band, closed for an area and
// open for a perimeter, and the right button hands the vertices to
// OnInputDone in the request record.
#include "core/draw/KtCmd_Poly.h"
#include "core/edit/CADGET.h"

class KtView;

class KtCmd_GetArea : public KtCmd_RubberbandPoly {
public:
    KtCmd_GetArea() = default;

    int Init(unsigned wParam, long lParam) override;
    void Restart() override;
    void Start() override;
    void End(unsigned flags, long argument) override;
    void LBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;
    // Receives the finished polygon; nonzero asks for another one.
    virtual int OnInputDone(CADGET* request) = 0;

    CADGET* Request() { return &m_request; }
    // The modifier keys (event key bits: Shift, Ctrl) of the event that
    // finished the last polygon.
    unsigned FinishKeys() const { return m_finishKeys; }

protected:
    // Whether the polygon is closed (an area) rather than open.
    virtual bool IsClosedFigure() const { return true; }

    CADGET m_request;
    bool m_delivered = false;
    unsigned m_finishKeys = 0;
};

class KtCmd_GetPerimeter : public KtCmd_GetArea {
public:
    void Start() override;

protected:
    bool IsClosedFigure() const override { return false; }
};

// Starts an area or perimeter command (never waits); prompt 0 keeps the
// command's own. Without a command: message 9220 and 0x24049860.
KtStatus CAD_UserGetArea(int parentId, KtView* view, KtCmd_GetArea* command, unsigned prompt, void* unused,
                         uint32_t flags);
