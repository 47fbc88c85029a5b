#pragma once
// The zoom-in, zoom-out and pan point commands of the views: each asks two
// points of a drag (a rectangle for the zooms, a line for the pan) and
// changes the view once, or acts on a click at once. While one runs the
// drawing's snap mode and lock are its own; they come back when it ends.
#include "core/edit/KtCmd_GetXYZ.h"

// What the three share: the view-navigation flag, and the snap and lock
// kept from Start to End.
class KtCmd_ViewGetXYZ : public KtCmd_GetXYZ {
public:
    int Init(unsigned wParam, long lParam) override;
    void End(unsigned wParam, long lParam) override;

    // Pushes a new zoom-in (in) or zoom-out command under id and parentId
    // with view and drawing for one step; null when the stack refused it
    // or there is none.
    static KtCmd_ViewGetXYZ* PushStep(bool in, int id, int parentId, KtView* view, KtDwg* drawing);

    // Where the button went down (device pixels of the command's view).
    CPoint PressPoint() const { return CPoint(m_pressX, m_pressY); }

protected:
    // Keeps the drawing's snap mode and lock for End.
    void SaveSnapAndLock();

    int m_savedSnap = kCmdNone;
    int m_savedLock = kCmdNone;
};

class KtCmd_ZoomInGetXYZ : public KtCmd_ViewGetXYZ {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;
    int OnInputDone(CADGET* request) override;
};

class KtCmd_ZoomOutGetXYZ : public KtCmd_ViewGetXYZ {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;
    int OnInputDone(CADGET* request) override;
};

class KtCmd_PanGetXYZ : public KtCmd_ViewGetXYZ {
public:
    void Start() override;
    void LBUp(KtEvent* event) override;
    int OnInputDone(CADGET* request) override;
};
