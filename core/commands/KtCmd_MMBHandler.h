#pragma once
// The short-lived command a middle-button press pushes over the running
// one: while the button is held it pans the view (or, with Ctrl in a plan
// view, drifts it towards the cursor; with Shift pans along a line; in a 3D
// view with Shift orbits and with Ctrl looks around), holding the mouse
// capture; a click zooms by ZoomFactor. On release it pops itself and the
// interrupted command resumes as it was.
#include "core/commands/KtCmd.h"
#include "geometry/ge/AcGePlane.h"

class KtView;

// The command id, and the timer that drives the drift.
inline constexpr int kCmdMMBHandler = 326;
inline constexpr unsigned kMMBPanTimer = 9807;
inline constexpr int kMMBPanPeriod = 50;

class KtCmd_MMBHandler : public KtCmd {
public:
    // view: the view pressed in.
    explicit KtCmd_MMBHandler(KtView* view = nullptr) : m_navView(view) {}
    ~KtCmd_MMBHandler() override;

    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    int TimerEvent(KtEvent* event) override;
    void MBDrag(KtEvent* event) override;
    void MBUp(KtEvent* event) override;
    void CaptureChanged(PfWindow* window) override;

    int IsPan() const { return m_pan; }
    int IsAutoPan() const { return m_autoPan; }
    int IsOrbit() const { return m_orbit; }
    int IsLook() const { return m_look; }
    int IsLinePan() const { return m_linePan; }
    int IsCaptured() const { return m_captured; }
    int CursorId() const { return m_cursor; }
    // 0: grips shown, hidden at the first drag; 1: hidden by this command;
    // -1: the drawing's grips are not active.
    int GripsHidden() const { return m_gripsHidden; }

    // The cursor of the drift for the mouse at (x, y) seen from the press
    // at (x0, y0), client pixels with y downwards: 40 at the press, else one
    // of 41 to 48 by 45° sectors.
    static int AutoPanCursor(int x0, int y0, int x, int y);

private:
    bool Is3D() const;
    void Cursor(int id);
    KtGePoint3d Plain(const CPoint& device) const;
    void ShiftBox(double dx, double dy, bool record);

    KtView* m_navView = nullptr;
    int m_pan = 0;
    int m_autoPan = 0;
    int m_orbit = 0;
    int m_look = 0;
    int m_linePan = 0;
    int m_gripsHidden = -1;
    KtView* m_viewCopy = nullptr;
    int m_captured = 0;
    AcGePlane m_savedPlane;
    bool m_planeSaved = false;
    CPoint m_press;
    CPoint m_lastMouse{-100000, -100000};
    KtGePoint3d m_grabbed;
    int m_cursor = 0;
    bool m_ended = false;
};
