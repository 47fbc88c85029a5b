#include "core/bars/KtBar_ToolWx.h"

#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/KtBar_UserButton.h"
#include "core/views/KtDockBarsWx.h"
#include "platform/PfDrawTarget.h"

// The pop-across row: paints the owner bar's pressed set and leaves the
// mouse to the bar, which keeps the capture.
class KtToolPopWnd : public wxPopupWindow {
public:
    KtToolPopWnd(wxWindow* parent, KtBar_Tool& bar) : wxPopupWindow(parent, wxBORDER_NONE), m_bar(bar)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &KtToolPopWnd::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        const wxSize size = GetClientSize();
        std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(std::max(1, size.x), std::max(1, size.y));
        if (!target)
            return;
        m_bar.PaintPopAcross(*target);
        KtBarDrawPicture(dc, *target, 0, 0);
    }

    KtBar_Tool& m_bar;
};

namespace {

// The timer that watches the pointer over the bar, and how often it looks.
constexpr int kPointerWatchTimer = 990;
constexpr int kPointerWatchMs = 100;

// The client point of a mouse event in the bar's own coordinates (inside
// the frame).
PfPoint ClientPoint(const KtBarWnd& wnd, const wxMouseEvent& event)
{
    const wxRect inside = wnd.InsideRect();
    return PfPoint{ event.GetX() - inside.x, event.GetY() - inside.y };
}

} // namespace

KtBar_ToolWnd::KtBar_ToolWnd(KtBar_Tool& bar, wxWindow* parent, int id, bool visible)
    : KtBarWnd(bar, parent, id, visible), m_tools(bar), m_press(this, kToolTimerPress), m_back(this, kToolTimerBack),
      m_forward(this, kToolTimerForward), m_watch(this, kPointerWatchTimer)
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
    Bind(wxEVT_TIMER, &KtBar_ToolWnd::OnTimer, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &KtBar_ToolWnd::OnToolCaptureLost, this);
    Bind(wxEVT_MOUSEWHEEL, &KtBar_ToolWnd::OnWheel, this);
    // The press-and-hold delay is half the desktop's double-click time.
    m_tools.SetDoubleClickTime(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC));
    m_tools.SetPressHost(this);
}

KtBar_ToolWnd::~KtBar_ToolWnd()
{
    m_tools.SetPressHost(nullptr);
    m_press.Stop();
    m_back.Stop();
    m_forward.Stop();
    m_watch.Stop();
    if (m_pop)
        m_pop->Destroy();
    if (m_mainFrame)
        m_mainFrame->Unbind(wxEVT_SHOW, &KtBar_ToolWnd::OnFrameShow, this);
}

wxTimer* KtBar_ToolWnd::Timer(int id)
{
    switch (id) {
    case kToolTimerPress: return &m_press;
    case kToolTimerBack: return &m_back;
    case kToolTimerForward: return &m_forward;
    default: return nullptr;
    }
}

void KtBar_ToolWnd::StartTimer(int id, int ms)
{
    if (wxTimer* timer = Timer(id))
        timer->Start(std::max(1, ms), wxTIMER_CONTINUOUS);
}

void KtBar_ToolWnd::StopTimer(int id)
{
    if (wxTimer* timer = Timer(id))
        timer->Stop();
}

void KtBar_ToolWnd::OnTimer(wxTimerEvent& event)
{
    if (event.GetId() == kPointerWatchTimer) {
        OnPointerWatch();
        return;
    }
    m_tools.OnTimer(event.GetId());
}

void KtBar_ToolWnd::WatchPointer(PfPoint point)
{
    m_pointer = point;
    if (!m_watch.IsRunning())
        m_watch.Start(kPointerWatchMs, wxTIMER_CONTINUOUS);
}

void KtBar_ToolWnd::OnPointerWatch()
{
    const wxPoint screen = wxGetMousePosition();
    if (!IsShownOnScreen() || !GetScreenRect().Contains(screen)) {
        // The pointer left without the toolkit saying so.
        m_watch.Stop();
        if (IsShownOnScreen() && !m_tools.IsPressing() && !m_tools.IsTracking())
            m_tools.OnMouseLeave();
        return;
    }
    // A held button, a drag or another window's capture has the mouse's
    // moves delivered as they come.
    const wxWindow* capture = wxWindow::GetCapture();
    if (m_tools.IsPressing() || m_tools.IsTracking() || (capture && capture != this))
        return;
    const wxPoint client = ScreenToClient(screen);
    const wxRect inside = InsideRect();
    const PfPoint point{ client.x - inside.x, client.y - inside.y };
    if (point.x == m_pointer.x && point.y == m_pointer.y)
        return;
    m_pointer = point;
    m_tools.SetClientSize(inside.width, inside.height);
    m_tools.OnMouseMove(point);
}

PfPoint KtBar_ToolWnd::ClientToScreen(PfPoint client)
{
    const wxRect inside = InsideRect();
    const wxPoint p = wxWindow::ClientToScreen(wxPoint(client.x + inside.x, client.y + inside.y));
    return PfPoint{ p.x, p.y };
}

PfRect KtBar_ToolWnd::ScreenArea(PfPoint point)
{
    int at = wxDisplay::GetFromPoint(wxPoint(point.x, point.y));
    if (at == wxNOT_FOUND)
        at = wxDisplay::GetFromWindow(this);
    const wxRect r = wxDisplay(at == wxNOT_FOUND ? 0u : static_cast<unsigned>(at)).GetGeometry();
    return PfRect{ r.x, r.y, r.width, r.height };
}

void KtBar_ToolWnd::PlacePopAcross(const PfRect& rect)
{
    if (!m_pop) {
        wxWindow* owner = wxGetTopLevelParent(this);
        if (m_mainFrame)
            owner = m_mainFrame.get();
        m_pop = new KtToolPopWnd(owner, m_tools);
        m_pop->Hide();
    }
    m_pop->SetSize(rect.x, rect.y, std::max(1, rect.width), std::max(1, rect.height));
}

void KtBar_ToolWnd::ShowPopAcross(bool show)
{
    if (!m_pop)
        return;
    if (show) {
        // A pop-up window takes no activation: the frame keeps it.
        m_pop->Show();
        m_pop->Refresh(false);
    } else {
        m_pop->Hide();
    }
}

void KtBar_ToolWnd::RepaintPopAcross()
{
    if (m_pop && m_pop->IsShown())
        m_pop->Refresh(false);
}

void KtBar_ToolWnd::OnToolCaptureLost(wxMouseCaptureLostEvent& event)
{
    // The base bar's own captures (its drags) are its.
    if (!m_tools.OnPressCaptureLost())
        event.Skip();
}

void KtBar_ToolWnd::OnWheel(wxMouseEvent& event)
{
    const int delta = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
    const int notches = event.GetWheelRotation() / delta;
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || !m_tools.OnMouseWheel(notches, event.GetLinesPerAction()))
        event.Skip();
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
    m_tools.PaintBar(*target);
    KtBarDrawPicture(dc, *target, inside.x, inside.y);
    // User buttons are text buttons: their labels go over the faces.
    if (auto* buttons = dynamic_cast<KtBar_UserButton*>(&m_tools))
        PaintUserButtonLabels(dc, inside, *buttons);
}

void KtBar_ToolWnd::PaintUserButtonLabels(wxDC& dc, const wxRect& inside, KtBar_UserButton& buttons)
{
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const std::vector<KtUserButton>& all = buttons.Buttons();
    for (size_t i = 0; i < all.size(); ++i) {
        PfRect r;
        if (!buttons.GetButtonRect(static_cast<int>(i), r))
            continue;
        const wxString text = wxString::FromUTF8(all[i].label);
        const wxSize size = dc.GetTextExtent(text);
        const int shift = buttons.IsHeld(static_cast<int>(i)) ? 1 : 0;
        const wxRect face(inside.x + r.x, inside.y + r.y, r.width, r.height);
        dc.SetClippingRegion(face);
        dc.DrawText(text, face.x + (face.width - size.GetWidth()) / 2 + shift,
            face.y + (face.height - size.GetHeight()) / 2 + shift);
        dc.DestroyClippingRegion();
    }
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
    const wxRect inside = InsideRect();
    m_tools.SetClientSize(inside.width, inside.height);
    const PfPoint point = ClientPoint(*this, event);
    const bool held = m_tools.IsPressing() || m_tools.IsTracking();
    if (type == wxEVT_LEAVE_WINDOW) {
        m_watch.Stop();
        if (!held)
            m_tools.OnMouseLeave();
        return false;
    }
    if (type == wxEVT_MOTION) {
        WatchPointer(point);
        m_tools.OnMouseMove(point);
        return held;
    }
    if (type == wxEVT_LEFT_DOWN) {
        // Over nothing the base bar takes the press (its drag).
        if (m_tools.ToolHitTest(point.x, point.y, nullptr) == kToolHitNothing)
            return false;
        m_tools.OnLButtonDown(point);
        return true;
    }
    if (type == wxEVT_LEFT_UP) {
        if (!held)
            return false;
        // The keys held as the button comes up go with the chosen command.
        m_tools.SetReleaseKeys((event.ControlDown() ? KtApp::kCommandKeyCtrl : 0u)
            | (event.ShiftDown() ? KtApp::kCommandKeyShift : 0u));
        m_tools.OnLButtonUp(point);
        m_tools.SetReleaseKeys(0);
        return true;
    }
    return false;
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
