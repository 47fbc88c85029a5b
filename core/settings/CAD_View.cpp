/*
 * Paints views in slices at idle time and chooses which view gets the next slice. CAD_IdlePaint
 * tries the active view and then the others through CAD_ViewBackgroundPaint, which resumes at the
 * layer position the view keeps between calls. Views, clock and input state come from the
 * installed KtPaintViews, or from a default one without views.
 */
#include "core/settings/CAD_View.h"

#include <chrono>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {
KtPaintViews g_noViews;
KtPaintViews* g_views = nullptr;
} // namespace

uint32_t KtPaintViews::TickCount()
{
    using namespace std::chrono;
    // Cut to 32 bits, the count wraps after about 49.7 days, so compare ticks only by their
    // unsigned difference.
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Only the pointer is kept: views must outlive its installation, and the returned pointer lets a
// caller put the former one back.
KtPaintViews* KtSetPaintViews(KtPaintViews* views)
{
    KtPaintViews* previous = g_views;
    g_views = views;
    return previous;
}

KtPaintViews& KtGetPaintViews()
{
    return g_views ? *g_views : g_noViews;
}

int CAD_ViewBackgroundPaint(KtPaintView* view, uint32_t deadline, uint32_t flushInterval)
{
    if (!view || (view->IsComplete() && !view->RestartPending()) || !view->BackgroundPaintOn())
        return 0;
    const std::vector<int> order = view->PaintOrder();
    if (order.empty() || !view->ResetWalkForPainting())
        return 1;
    KtPaintViews& clock = KtGetPaintViews();
    const uint32_t start = clock.TickCount();
    uint32_t lastFlush = start;
    bool opened = false;
    int result = 0;
    int& position = view->LayerPosition();
    // The paint order may have become shorter since the position was kept.
    if (position < 0 || size_t(position) >= order.size())
        position = 0;
    for (;;) {
        // Tick differences stay right when the counter wraps.
        if (opened && clock.TickCount() - lastFlush >= flushInterval) {
            view->FlushToScreen();
            lastFlush = clock.TickCount();
        }
        // Tested before IsComplete, since a restart must also reopen a view already marked
        // complete.
        if (view->RestartPending()) {
            view->ClearRestart();
            view->SetComplete(false);
            position = 0;
            if (!view->ResetWalkForPainting())
                break;
        }
        if (view->IsComplete())
            break;
        const KtPaintView::Step step = view->NextEntity(order[size_t(position)]);
        if (step == KtPaintView::Step::Refused)
            break;
        if (step == KtPaintView::Step::LayerDone) {
            if (size_t(++position) >= order.size()) {
                position = 0;
                view->SetComplete(true);
                break;
            }
            continue;
        }
        if (!opened) {
            view->OpenContext();
            opened = true;
        }
        view->RenderEntity();
        // Both conditions must hold: without waiting input the loop runs on past the deadline. The
        // test follows the rendering, so even a deadline of 0 draws one entity.
        if (clock.InputWaiting() && clock.TickCount() - start >= deadline) {
            result = 2;
            break;
        }
    }
    if (opened) {
        view->FlushToScreen();
        view->ReleaseContext();
    }
    return result;
}

void CAD_ViewRepaintNow(KtPaintView* view)
{
    if (!view)
        return;
    // Without a pending restart this mark makes idle painting skip the view; with one, the painter
    // clears it again.
    view->SetComplete(true);
    if (view->RestartPending()) {
        const uint32_t paintTime = uint32_t(KtIni::GetIndex(kPaintTime));
        CAD_ViewBackgroundPaint(view, paintTime, paintTime);
    }
}

bool CAD_IdlePaint()
{
    KtPaintViews& views = KtGetPaintViews();
    KtPaintView* active = views.ActiveView();
    if (!active)
        return false;
    if (!views.IsBackgroundPaintEnabled())
        return true;
    // The other views get a slice only once the active one answers 0.
    if (CAD_ViewBackgroundPaint(active, kIdleDeadline, kIdleFlushInterval) != 0)
        return true;
    for (KtPaintView* view : views.OtherViews())
        if (view && view != active && CAD_ViewBackgroundPaint(view, kIdleDeadline, kIdleFlushInterval) != 0)
            return true;
    return false;
}

bool CAD_IsPaletteDisplay()
{
    return false;
}

void CAD_ViewCreatePalette(KtPaintView* /*view*/)
{
}

void CAD_ViewSelectPen(KtPaintView* view, int pen, int style, uint32_t colour)
{
    if (view)
        view->SelectViewPen(pen, style, colour);
}
