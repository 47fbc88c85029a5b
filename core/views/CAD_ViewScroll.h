#pragma once
// Auto-scroll while a command drags past a pane's edge, and the wheel of a
// pane. The pane is the view's window (its KtViewWindow); what these ask of
// it beyond that is the small interface below, which the wx window answers
// and the tests fake.
#include <cstdint>

#include "core/render/KtViewTypes.h"

class KtGeBox2d;
class KtView;

// The direction bits of a view's auto-scroll.
inline constexpr uint32_t kAutoScrollLeft = 0x2;
inline constexpr uint32_t kAutoScrollRight = 0x4;
inline constexpr uint32_t kAutoScrollUp = 0x8;
inline constexpr uint32_t kAutoScrollDown = 0x10;
inline constexpr uint32_t kAutoScrollAny = 0x1E;

// The timers of auto-scroll: a scroll step, and one more zoom-out step.
inline constexpr unsigned kAutoScrollTimer = 326;
inline constexpr unsigned kAutoZoomTimer = 336;
// The lParam of the keys auto-scroll sends: its key flags carry 0x200.
inline constexpr unsigned kAutoScrollKeyParam = 0x2000000;

class KtViewPane {
public:
    virtual ~KtViewPane() = default;
    // The pane's view flags (0x800: no scroll bars, no auto-scroll).
    virtual uint32_t PaneViewFlags() const = 0;
    // The width of a vertical scroll bar and the height of a horizontal one.
    virtual void PaneScrollBarSize(int& cx, int& cy) const = 0;
    // WM_KEYDOWN, then WM_KEYUP, of vk with lParam, handled before it returns.
    virtual void PaneSendKey(unsigned vk, unsigned lParam) = 0;
    virtual void PaneStartTimer(unsigned id, int milliseconds) = 0;
    virtual void PaneKillTimer(unsigned id) = 0;
    // The drawing pane under the mouse cursor (this one, another, or null
    // for a window that is no drawing pane) and the cursor in this pane's
    // client coordinates.
    virtual KtViewPane* PaneUnderCursor() = 0;
    virtual CPoint PaneCursorClient() = 0;
    virtual KtView* PaneView() = 0;
};

// The pane of view's window; null when it is no drawing pane.
KtViewPane* KtViewPaneOf(KtView* view);

// The auto-scroll state of the program: the pane and id of the running
// timer (none: null and 0) and the armed mark.
struct KtAutoScrollState {
    KtViewPane* pane = nullptr;
    unsigned timerId = 0;
    bool armed = true;
};
KtAutoScrollState& KtViewAutoScroll();
// A pane that goes away forgets the timer it ran.
void KtViewAutoScrollForget(KtViewPane* pane);
// The running timer (of any pane) is killed and auto-scroll armed again.
void KtViewAutoScrollKill();
// A command's drag at the client point (x, y) of view's window: near the
// window's edge the auto-scroll timer starts (when armed), and its ticks
// scroll. 1 when the point is near the edge.
int KtViewAutoScrollDrag(KtView* view, int x, int y);

// Whether (x, y) lies in an edge zone of rect (screen coordinates); sets the
// view's direction bits.
int CAD_AutoScrollTest(KtView* view, const CRect* windowRect, int x, int y);
// Scrolls the view one step for each direction bit (step 0 only starts the
// timer); the number of keys sent.
int CAD_AutoScroll(KtView* view, const CPoint* cursor, const CRect* windowRect, int step);
// While a drag passes the window's edge: when auto-scroll is armed and
// AutoScrollDelay is not 0, with step the command's rubber band is taken
// away and the view zooms out one step (half of a zoom-out); the zoom-out
// timer starts with the delay and auto-scroll waits for it. 1 when it ran.
int CAD_AutoScrollZoomOut(KtView* view, int step);
// A wheel turn of delta with the mouse key state keys; 1 when a pane took it.
int CAD_ViewWheelRotate(KtView* view, short delta, unsigned keys);

// The box a plan view shows after the navigation key vk (Page Up 0x21 to
// Down 0x28) scrolls it over the drawing's extents, as its scroll bars
// would: an arrow moves it a quarter of its width or height, Home and End,
// Page Up and Page Down a whole one, within one extents-width (height) to
// each side of the extents. 1 with out set; 0 when vk does not scroll or the
// view is at that end already; -1 when the view reaches past the range the
// way it would go, or is wider (taller) than the range.
int KtViewScrollBoxByKey(const KtGeBox2d& view, const KtGeBox2d& extents, unsigned vk, KtGeBox2d& out);
// A pane that no splitter holds scrolls itself by the navigation key vk
// (the splitter scrolls the panes it holds): the new box is shown, without
// a change of the scale; the warning sounds when the extents do not reach
// the way the key goes.
void KtViewScrollByKey(KtView* view, unsigned vk);

// A tick of timerId that the active command did not take: the timer goes,
// and while the cursor (screen coordinates) stays in an edge zone of rect
// the next step runs.
void KtViewAutoScrollTick(KtView* view, unsigned timerId, const CPoint& cursor, const CRect& windowRect);
