/*
 * Gathers two points through KtCmd_GetXYZ and stores them as the drawing's marquee, adding mouse
 * capture and edge scrolling around the base handlers. Each mouse handler does its capture or
 * scroll work first and then passes the event on; OnInputDone gets the finished request. The
 * capture is tracked in m_captured, which Capture sets and Release clears, with End as the last
 * place that lets it go.
 */
#include "core/edit/KtCmd_SelectMarqueeGetXYZ.h"

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/edit/CAD_Marquee.h"
#include "core/render/KtView.h"
#include "core/util/KtAppCommands.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

const KtCmdClassRegistrar kRegistration(
    "KtCmd_SelectMarqueeGetXYZ", [] { return static_cast<KtCmd*>(new KtCmd_SelectMarqueeGetXYZ); });

// The marquee command whose name heads the prompt.
constexpr int kCmdMarqueeByPoints = 102;
// A view flag: the view does not scroll by itself.
constexpr uint32_t kViewFlagNoAutoScroll = 0x4;

// A 3D application draws its marquee in the normalised coordinates of a
// view.
bool DeviceMode()
{
    KtAppCommands* commands = KtGetAppCommands();
    return commands && commands->Is3D();
}

KtView* ViewOf(KtEvent* event, KtView* fallback) { return event && event->GetView() ? event->GetView() : fallback; }

} // namespace

int KtCmd_SelectMarqueeGetXYZ::Init(unsigned wParam, long lParam)
{
    SetMsgCommandId(kCmdMarqueeByPoints);
    return KtCmd_GetXYZ::Init(wParam, lParam);
}

void KtCmd_SelectMarqueeGetXYZ::Capture(KtView* view)
{
    // A second call while a view is held does nothing, so the first drag after a 3D press does not
    // capture twice, and the view captured first stays the one to release.
    if (!view || m_captured)
        return;
    // The cursor stays free (the window layer cannot confine it); the
    // capture keeps the release in the view.
    KtGetCmdHost().CaptureMouse(view);
    m_captured = view;
}

void KtCmd_SelectMarqueeGetXYZ::Release()
{
    if (!m_captured)
        return;
    KtGetCmdHost().ReleaseMouse(m_captured);
    m_captured = nullptr;
}

void KtCmd_SelectMarqueeGetXYZ::LBDown(KtEvent* event)
{
    if (!event)
        return;
    // In a 3D application the capture starts with the press; otherwise it waits for the first drag
    // with no point saved.
    if (DeviceMode())
        Capture(ViewOf(event, m_view));
    KtCmd_GetXYZ::LBDown(event);
}

void KtCmd_SelectMarqueeGetXYZ::LBDrag(KtEvent* event)
{
    if (!event)
        return;
    KtView* view = ViewOf(event, m_view);
    if (m_savedCount == 0) {
        Capture(view);
    } else if (!DeviceMode() && view && !(view->Flags() & kViewFlagNoAutoScroll)) {
        // The rubber band comes off before the view may scroll, because it was drawn for the old
        // position.
        Unrubberband(view, 0);
        KtGetCmdHost().AutoScroll(view, event->GetMouseX(), event->GetMouseY());
    }
    KtCmd_GetXYZ::LBDrag(event);
}

void KtCmd_SelectMarqueeGetXYZ::LBUp(KtEvent* event)
{
    if (!event)
        return;
    // The count is read before the base handles this release, so a point the release itself adds
    // does not count yet. With no point saved the capture stays on.
    if (DeviceMode() && m_savedCount > 0)
        Release();
    KtCmd_GetXYZ::LBUp(event);
}

int KtCmd_SelectMarqueeGetXYZ::OnInputDone(CADGET* request)
{
    if (!request || !m_dwg)
        return 0;
    if (DeviceMode()) {
        // Device points belong to one view, so the request's own view is preferred to m_view.
        KtView* view = request->view ? request->view : m_view;
        const CPoint p(request->devicePoints[0].x, request->devicePoints[0].y);
        const CPoint q(request->devicePoints[1].x, request->devicePoints[1].y);
        CAD_MarqueeSetDC(m_dwg, p, q, view);
    } else {
        CAD_MarqueeSetWC(m_dwg, request->points[0], request->points[1]);
    }
    return 0;
}

void KtCmd_SelectMarqueeGetXYZ::End(unsigned wParam, long lParam)
{
    if (IsReleased())
        return;
    Release();
    KtGetCmdHost().KillAutoScroll();
    KtCmd_GetXYZ::End(wParam, lParam);
}
