/*
 * Scrolls plan views by key and by holding the pointer near a window edge, and passes wheel turns
 * to the running command. Edge scrolling is a timer loop: a drag into the edge band starts the
 * timer, and each tick tests the pointer again, sends arrow keys or zooms out, and starts the next
 * timer. The loop ends when the pointer is off the band. One shared state holds the waiting pane,
 * its timer and whether a new step may start, so one timer is tracked at a time across the views.
 */
#include "core/views/CAD_ViewScroll.h"

#include <algorithm>
#include <cmath>

#include "core/commands/KtCmd.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/views/CAD_ViewCommands.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewEvents.h"
#include "core/views/KtViewStandIns.h"
#include "core/views/KtViewsState.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

constexpr unsigned kVkPageUp = 0x21;
constexpr unsigned kVkEnd = 0x23;
constexpr unsigned kVkHome = 0x24;
constexpr unsigned kVkLeft = 0x25;
constexpr unsigned kVkUp = 0x26;
constexpr unsigned kVkRight = 0x27;
constexpr unsigned kVkDown = 0x28;

// A missing pane counts as one that may not scroll, so callers that get false here can use the
// pane without a null test.
bool NoAutoScroll(KtViewPane* pane) { return !pane || (pane->PaneViewFlags() & kViewFlagNoScroll); }

} // namespace

KtViewPane* KtViewPaneOf(KtView* view)
{
    return view ? dynamic_cast<KtViewPane*>(view->ViewWindow()) : nullptr;
}

// Answers 1 with the moved box in out, 0 when nothing moves, and -1 when the view is already out
// of range; out is written only for 1. With a view 0 to 10 wide and extents 0 to 100, Left gives
// -2.5 to 7.5.
int KtViewScrollBoxByKey(const KtGeBox2d& view, const KtGeBox2d& extents, unsigned vk, KtGeBox2d& out)
{
    if (vk < kVkPageUp || vk > kVkDown)
        return 0;
    // Horizontal: Home a page left, End a page right, the arrows a quarter.
    // Vertical, where a step down lowers the view: Page Up and Page Down a
    // page, the arrows a quarter.
    const bool horizontal = vk == kVkHome || vk == kVkEnd || vk == kVkLeft || vk == kVkRight;
    double step = 0;
    switch (vk) {
    case kVkLeft: step = -0.25; break;
    case kVkRight: step = 0.25; break;
    case kVkHome: step = -1; break;
    case kVkEnd: step = 1; break;
    case kVkUp: step = 0.25; break;
    case kVkDown: step = -0.25; break;
    case kVkPageUp: step = 1; break;
    default: step = -1; break; // Page Down
    }
    const double viewMin = horizontal ? view.Min().x : view.Min().y;
    const double viewMax = horizontal ? view.Max().x : view.Max().y;
    const double ext = viewMax - viewMin;
    const double eMin = horizontal ? extents.Min().x : extents.Min().y;
    const double eMax = horizontal ? extents.Max().x : extents.Max().y;
    const double span = eMax - eMin;
    // The view may roam one extents' width beyond either side: extents 0 to 100 allow -100 to 200.
    const double lo = eMin - span;
    const double hi = eMax + span;
    // Written as a negated test so that a NaN size is rejected along with zero and negative ones.
    if (!(ext > 0) || !std::isfinite(viewMin) || !std::isfinite(viewMax) || !std::isfinite(lo) || !std::isfinite(hi))
        return 0;
    // Past the range's end the way it goes, or wider than the range: the
    // extents do not reach that far.
    if ((step > 0 ? viewMax > hi : viewMin < lo) || hi - ext < lo)
        return -1;
    // The last step is shortened to end at the limit; the test above ensures the clamp's bounds
    // are in order.
    const double start = std::clamp(viewMin + step * ext, lo, hi - ext);
    // The tolerance grows with views larger than one unit, so rounding noise does not count as a
    // move.
    if (std::fabs(start - viewMin) <= 1e-9 * std::max(1.0, ext))
        return 0;
    if (horizontal)
        out = KtGeBox2d(start, view.Min().y, start + ext, view.Max().y);
    else
        out = KtGeBox2d(view.Min().x, start, view.Max().x, start + ext);
    return 1;
}

// Does nothing for 3D views, other keys or a drawing that yields no extent; beeps when the view is
// out of range.
void KtViewScrollByKey(KtView* view, unsigned vk)
{
    if (!view || view->Is3D() || vk < kVkPageUp || vk > kVkDown)
        return;
    KtGeExtent extent;
    if (!view->GetExtent(extent, false))
        return;
    KtGeBox2d box;
    const int moved = KtViewScrollBoxByKey(view->Box2d(), KtGeBox2d(extent), vk, box);
    if (moved < 0)
        CAD_MsgDispatchText(CADMSG_BEEP, "");
    if (moved > 0)
        view->Set2d(&box, KtView::kCmdRedraw, true);
}

KtAutoScrollState& KtViewAutoScroll()
{
    static KtAutoScrollState state;
    return state;
}

// Drops the state without touching the timer, and only if it belongs to this pane; another pane's
// wait goes on.
void KtViewAutoScrollForget(KtViewPane* pane)
{
    KtAutoScrollState& state = KtViewAutoScroll();
    if (state.pane == pane) {
        state.pane = nullptr;
        state.timerId = 0;
        state.armed = true;
    }
}

// Stops the timer through its pane before the state that names both is reset.
void KtViewAutoScrollKill()
{
    KtAutoScrollState& state = KtViewAutoScroll();
    if (state.pane && state.timerId)
        state.pane->PaneKillTimer(state.timerId);
    state = KtAutoScrollState{};
}

int KtViewAutoScrollDrag(KtView* view, int x, int y)
{
    KtViewWindow* window = view ? view->ViewWindow() : nullptr;
    CRect rect;
    if (!window || !window->GetWindowRect(rect))
        return 0;
    // The window rectangle is in screen coordinates, so the client point has to be converted
    // before the two are compared.
    const CPoint screen = window->ClientToScreen(CPoint(x, y));
    if (!CAD_AutoScrollTest(view, &rect, screen.x, screen.y))
        return 0;
    // Step 0 sends no keys, it only starts the delay. The answer is 1 even when a timer is already
    // running.
    CAD_AutoScroll(view, &screen, &rect, 0);
    return 1;
}

// Replaces the view's edge bits with those for this point. The band is one scroll bar thick: with
// left at 100 and a bar of 17, x up to 117 scrolls left. A corner sets two bits and scrolls
// diagonally; a point outside the rectangle sets none.
int CAD_AutoScrollTest(KtView* view, const CRect* rect, int x, int y)
{
    KtViewPane* pane = KtViewPaneOf(view);
    if (NoAutoScroll(pane) || !rect)
        return 0;
    view->SetAutoScroll(view->AutoScroll() & ~kAutoScrollAny);
    int cx = 0, cy = 0;
    pane->PaneScrollBarSize(cx, cy);
    uint32_t bits = 0;
    if (rect->PtInRect(CPoint(x, y))) {
        if (x <= rect->left + cx)
            bits |= kAutoScrollLeft;
        else if (x >= rect->right - cx)
            bits |= kAutoScrollRight;
        if (y <= rect->top + cy)
            bits |= kAutoScrollUp;
        else if (y >= rect->bottom - cy)
            bits |= kAutoScrollDown;
    }
    view->SetAutoScroll(view->AutoScroll() | bits);
    return bits ? 1 : 0;
}

int CAD_AutoScroll(KtView* view, const CPoint* /*cursor*/, const CRect* /*rect*/, int step)
{
    KtViewPane* pane = KtViewPaneOf(view);
    if (NoAutoScroll(pane))
        return 0;
    const int delay = KtIni::GetIndex(kAutoScrollDelay);
    // Clearing the bits that the test has just set is what makes the first call a pure wait.
    if (step == 0)
        view->SetAutoScroll(view->AutoScroll() & ~kAutoScrollAny);
    KtAutoScrollState& state = KtViewAutoScroll();
    // While a timer is pending, further drag moves stop here and cannot speed up the scrolling. A
    // delay of 0 turns edge scrolling off.
    if (!state.armed || delay == 0)
        return 0;
    const uint32_t bits = view->AutoScroll() & kAutoScrollAny;
    KtCmd* command = KtViewsActiveCommand();
    // The rubber band is taken off before the view moves and drawn again once the keys are
    // handled.
    if (bits && command)
        command->Unrubberband(view, 0);
    int sent = 0;
    const struct {
        uint32_t bit;
        unsigned vk;
    } order[] = {{kAutoScrollRight, kVkRight}, {kAutoScrollLeft, kVkLeft}, {kAutoScrollUp, kVkUp},
        {kAutoScrollDown, kVkDown}};
    for (const auto& key : order) {
        if (bits & key.bit) {
            pane->PaneSendKey(key.vk, kAutoScrollKeyParam);
            ++sent;
        }
    }
    pane->PaneStartTimer(kAutoScrollTimer, delay);
    state.pane = pane;
    state.timerId = kAutoScrollTimer;
    state.armed = false;
    // The key handlers may have ended the command.
    command = KtViewsActiveCommand();
    if (sent && command)
        command->Rubberband(view, 0);
    return sent;
}

// Step 0 only starts the timer. Otherwise the view zooms out by half the usual excess: a
// ZoomFactor of 2 gives 1.5.
int CAD_AutoScrollZoomOut(KtView* view, int step)
{
    KtViewPane* pane = KtViewPaneOf(view);
    if (!pane)
        return 0;
    const int delay = KtIni::GetIndex(kAutoScrollDelay);
    KtAutoScrollState& state = KtViewAutoScroll();
    if (!state.armed || delay == 0)
        return 0;
    if (step) {
        if (KtCmd* command = KtViewsActiveCommand())
            command->Unrubberband(view, 0);
        CAD_ViewZoomStep(view, kCmdZoomOutStep, false, 0.5);
    }
    pane->PaneStartTimer(kAutoZoomTimer, delay);
    state.pane = pane;
    state.timerId = kAutoZoomTimer;
    state.armed = false;
    return 1;
}

void KtViewAutoScrollTick(KtView* view, unsigned timerId, const CPoint& cursor, const CRect& rect)
{
    KtViewPane* pane = KtViewPaneOf(view);
    if (!pane)
        return;
    // The timer is used as a one-shot; the state must be armed again before the calls below, which
    // would otherwise return at once.
    pane->PaneKillTimer(timerId);
    KtAutoScrollState& state = KtViewAutoScroll();
    state.pane = nullptr;
    state.timerId = 0;
    state.armed = true;
    if (!CAD_AutoScrollTest(view, &rect, cursor.x, cursor.y))
        return;
    if (timerId == kAutoZoomTimer) {
        CAD_AutoScrollZoomOut(view, 1);
        return;
    }
    CAD_AutoScroll(view, &cursor, &rect, 1);
}

int CAD_ViewWheelRotate(KtView* view, short delta, unsigned keys)
{
    KtViewPane* pane = KtViewPaneOf(view);
    if (!pane)
        return 0;
    KtViewPane* under = pane->PaneUnderCursor();
    // The pane under the cursor gets the turn first; this one handles it only if that pane does
    // not answer 1.
    if (under && under != pane && CAD_ViewWheelRotate(under->PaneView(), delta, keys) == 1)
        return 1;
    KtCmd* command = KtViewsActiveCommand();
    // Without a command the turn still counts as handled, so a calling pane does not try it again.
    if (!command)
        return 1;
    const CPoint p = pane->PaneCursorClient();
    KtViewInput in;
    in.message = kWmMouseWheel;
    in.x = p.x;
    in.y = p.y;
    in.keys = keys;
    in.wheelDelta = delta;
    const KtViewAction action = KtViewTranslate(in, KtViewInputState{});
    KtEvent event;
    KtViewFillEvent(action, in, view, event);
    command->SendMBWheelRotate(&event);
    return 1;
}
