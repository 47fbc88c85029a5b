#pragma once
// Dynamic pan and zoom: while the command runs, a left drag pans the view
// with the grabbed point under the cursor or zooms the plan view by the
// vertical drag, the middle button held drifts a plan view towards the
// cursor on a timer, Shift swaps pan and zoom, and the context menu switches
// the mode and offers the standard zooms. A second start of either id only
// switches the running command's mode.
//
// Two toolkit facts shape the moves: the toolkit hands the newest pointer
// position with each motion event (motion is compressed), so a drag takes
// the event's own point; and a timer tick is never queued twice, so a tick
// is never skipped for a newer one. Where the session cannot move the
// pointer, a zoom drag stops at the screen's edge instead of wrapping.
#include "core/commands/KtCmd.h"
#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGeBox.h"

// The modes, their cursors and the timer of the middle-button drift.
inline constexpr int kPanZoomModeZoom = 1;
inline constexpr int kPanZoomModePan = 2;
inline constexpr int kCursorDynamicPan = 38;
inline constexpr int kCursorDynamicZoom = 39;
inline constexpr unsigned kPanZoomTimer = 9807;
inline constexpr int kPanZoomTimerPeriod = 50;

// ---- The rules, free of any window ----

// The pixels a drag must exceed in x or y before it acts: DragRadius / 3,
// at least 3.
int KtPanZoomThreshold(int dragRadius);
// Whether a move by (dx, dy) from the last processed point acts.
bool KtPanZoomMoves(int dx, int dy, int threshold);
// The magnification of a zoom drag by dy pixels upwards (press y less cursor
// y) in a client area h pixels high on a screen screenHeight pixels high;
// 0 where no half height is known.
double KtPanZoomFactor(int dy, int clientHeight, int screenHeight);
// The box about centre of half sizes at the press divided by z; false when
// z is zero or a half size is not positive.
bool KtPanZoomBox(const KtGePoint2d& centre, double halfWidth, double halfHeight, double z, KtGeBox2d& box);
// The world shift of one drift tick with the cursor at (x, y) seen from the
// press at (x0, y0), client pixels with y downwards, p the world size of a
// pixel: one tenth of the offset.
KtGePoint2d KtPanZoomTickShift(int x0, int y0, int x, int y, double p);
// A zoom drag's cursor within 2 pixels of the desktop's edge moves to 4
// pixels inside the opposite edge, and the press point by the desktop's
// width or height the same way; false when the cursor is clear of the edges.
bool KtPanZoomWrap(const CRect& desktop, CPoint& cursor, CPoint& press);

class KtCmd_ViewDynamicPanZoom : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void GetCursor(KtView* view, unsigned, unsigned) override;
    void ContextMenu(KtEvent* event, unsigned flags) override;
    int TimerEvent(KtEvent* event) override;
    int KeyUp(KtEvent* event) override;
    int KeyDown(KtEvent* event) override;
    void LBDown(KtEvent* event) override;
    void LBDrag(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
    void MBDown(KtEvent* event) override;
    void MBDrag(KtEvent* event) override;
    void MBUp(KtEvent* event) override;
    void RBUp(KtEvent* event) override;
    int Pop(unsigned wParam, long lParam) override;
    int Push() override;
    void CaptureChanged(PfWindow* window) override;
    // The mode becomes mode (the command's id with it), the bars show it and
    // the command starts again.
    virtual void SetMode(int mode);

    int GetMode() const { return m_mode; }
    // The mode of a drag begun now: the mode, swapped while Shift is down.
    int EffectiveMode() const;
    int GetDragMode() const { return m_dragMode; }

private:
    // The mode's cursor, prompt and id.
    void ApplyMode();
    bool IsPlan(const KtView* view) const;
    // Marks view as dragged and keeps the fast-drawing settings, at the
    // first press.
    void BeginDragMark(KtView* view);
    // Ends the drag mark and writes the fast-drawing settings back.
    void EndDragMark();
    void ReleaseCapture();
    void PanTo(KtView* view, const CPoint& device);
    void ZoomTo(KtView* view, const CPoint& device);

    int m_mode = kPanZoomModePan;
    int m_dragMode = kPanZoomModePan;
    bool m_ended = false;
    bool m_captured = false;
    bool m_timer = false;
    KtView* m_dragView = nullptr;
    CPoint m_press;
    CPoint m_last{kCmdNone, kCmdNone};
    // The plan window at the press: its centre and half sizes.
    KtGePoint2d m_centre;
    double m_halfWidth = 0;
    double m_halfHeight = 0;
    // A 3D view's zoom at the press.
    double m_zoom3d = 1;
    KtGePoint3d m_grabbed;
    KtGePoint3d m_eye;
};
