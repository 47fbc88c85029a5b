#include "core/bars/KtBar_ToolWx.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <algorithm>

#include "core/app/KtAppResources.h"
#include "core/bars/KtBar_Tool.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/KtDockBarsWx.h"
#include "core/views/KtTipWx.h"
#include "platform/PfDrawTarget.h"

namespace {

// The client point of a mouse event in the bar's own coordinates (inside
// the frame).
void ClientPoint(const KtBarWnd& wnd, const wxMouseEvent& event, int& x, int& y)
{
    const wxRect inside = wnd.InsideRect();
    x = event.GetX() - inside.x;
    y = event.GetY() - inside.y;
}

} // namespace

KtBar_ToolWnd::KtBar_ToolWnd(KtBar_Tool& bar, wxWindow* parent, int id, bool visible)
    : KtBarWnd(bar, parent, id, visible), m_tools(bar)
{
    // A tool box floated before the main frame first shows would lie under
    // it where nothing keeps floating frames above their owner (an X server
    // without a window manager): once the frame shows, the floating frame
    // is put on top again.
    if (KtDockAreas* areas = KtTheDockAreas(); areas && areas->Frame()) {
        m_mainFrame = areas->Frame();
        m_mainFrame->Bind(wxEVT_SHOW, &KtBar_ToolWnd::OnFrameShow, this);
    }
    Bind(wxEVT_SIZE, &KtBar_ToolWnd::OnPlaced, this);
    Bind(wxEVT_MOVE, &KtBar_ToolWnd::OnPlaced, this);
}

KtBar_ToolWnd::~KtBar_ToolWnd()
{
    if (m_mainFrame)
        m_mainFrame->Unbind(wxEVT_SHOW, &KtBar_ToolWnd::OnFrameShow, this);
}

void KtBar_ToolWnd::OnFrameShow(wxShowEvent& event)
{
    event.Skip();
    if (!event.IsShown())
        return;
    // After the frame's own showing has gone to the display.
    CallAfter([this] {
        if (IsFloating())
            RaiseFloating();
    });
}

void KtBar_ToolWnd::PaintClient(wxDC& dc, const wxRect& inside)
{
    m_tools.SetClientSize(inside.width, inside.height);
    if (inside.width <= 0 || inside.height <= 0)
        return;
    // The buttons are drawn into an image of the client and shown at once,
    // so a repaint never shows a half-drawn bar.
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(inside.width, inside.height);
    if (!target)
        return;
    target->FillRect(PfRect{ 0, 0, inside.width, inside.height }, KtAppBarMetrics().faceColor);
    m_tools.UpdateDCClipping(*target);
    for (int set = 0; set < m_tools.GetCtlCount(); ++set)
        m_tools.PaintButton(*target, set);
    KtBarDrawPicture(dc, *target, inside.x, inside.y);
}

void KtBar_ToolWnd::OnPlaced(wxEvent& event)
{
    event.Skip();
    const int dockId = DockBarId();
    if (!dockId)
        return;
    // The bar's rectangle in its dock's coordinates, as the bar keeps it.
    PfRect rect = WindowRect();
    PfPoint origin{};
    if (DockBarOrigin(dockId, origin)) {
        rect.x -= origin.x;
        rect.y -= origin.y;
    }
    const wxRect inside = InsideRect();
    m_tools.SetClientSize(inside.width, inside.height);
    const PfRect placed = rect;
    m_tools.PosChanged(rect);
    // Passing the dock's end, the bar was cut to end at its edge.
    if (rect.width != placed.width || rect.height != placed.height)
        SetSize(std::max(1, rect.width), std::max(1, rect.height));
    Refresh(false);
}

bool KtBar_ToolWnd::ClientMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type != wxEVT_LEFT_DOWN && type != wxEVT_LEFT_UP && type != wxEVT_MOTION)
        return false;
    int x = 0, y = 0;
    ClientPoint(*this, event, x, y);
    const wxRect inside = InsideRect();
    m_tools.SetClientSize(inside.width, inside.height);
    int tool = 0;
    const int set = m_tools.ToolHitTest(x, y, &tool);
    if (type == wxEVT_MOTION) {
        // Resting over a set's button shows its command's tip; the tip goes
        // by itself once the pointer leaves the button.
        if (!m_pressing && set != kToolNone && KtIni::GetBool(kDisplayToolTips))
            m_tools.OnButtonTip(set);
        return false;
    }
    if (type == wxEVT_LEFT_DOWN) {
        KtHideTip();
        if (set == kToolNone)
            return false;
        m_pressing = true;
        m_tools.OnButtonPressed(set, tool);
        return true;
    }
    if (!m_pressing)
        return false;
    m_pressing = false;
    m_tools.OnButtonReleased(set, tool);
    return true;
}

KtBarWindow* KtMakeToolBarWnd(KtBar_Tool& bar, wxWindow* parent, uint32_t style, int id)
{
    if (!parent)
        return nullptr;
    return new KtBar_ToolWnd(bar, parent, id, (style & kBarWindowVisible) != 0);
}

KtBarWindow* KtBar_Tool::MakeWindow(wxWindow* parent, uint32_t style, int id)
{
    // The toolkit's windows make a toolbox window; any other maker (a test's)
    // makes its own for every bar.
    if (KtGetBarWindowMaker() == &KtMakeBarWnd)
        return KtMakeToolBarWnd(*this, parent, style, id);
    return KtBar::MakeWindow(parent, style, id);
}
