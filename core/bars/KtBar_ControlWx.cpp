// The control bar's side that needs the toolkit: its window, the client
// rectangle, the bar font's measure, the frame's width and the tips.
#include "core/bars/KtBar_ControlWx.h"

#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/bars/KtBar_Control.h"
#include "core/entities/KtCtl.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/KtTipWx.h"

namespace {
// The width of a sizing frame, as the system settings give it.
constexpr wxSystemMetric SM_CXFRAME = wxSYS_FRAMESIZE_X;

// The bar font as the toolkit takes it (the controls paint in the same face
// and size).
wxFont BarFont()
{
    const KtFontDescription& font = CAD_AppGetBarFont();
    wxFontInfo info(font.height > 0 ? font.height : 9);
    info.FaceName(font.face.empty() ? wxString("Sans") : wxString::FromUTF8(font.face));
    info.Bold(font.weight >= 700).Italic(font.italic);
    return wxFont(info);
}
} // namespace

KtBar_ControlWnd::KtBar_ControlWnd(KtBar_Control& bar, wxWindow* parent, int id, bool visible)
    : KtBarWnd(bar, parent, id, visible), m_controlBar(bar)
{
    // The controls' windows take the bar's font.
    SetFont(BarFont());
    Bind(wxEVT_SIZE, &KtBar_ControlWnd::OnControlBarSize, this);
    // A control bar is as wide as the main frame: it is usually made while
    // the frame still has its first size, and the frame is sized (or the
    // user sizes it) afterwards. The binding goes with this window.
    KtApp* app = KtGetApp();
    m_frame = app ? reinterpret_cast<wxWindow*>(app->GetFrame()) : nullptr;
    if (m_frame)
        m_frame->Bind(wxEVT_SIZE, &KtBar_ControlWnd::OnFrameSize, this);
}

void KtBar_ControlWnd::OnFrameSize(wxSizeEvent& event)
{
    event.Skip();
    // After the frame's own handling, so that the docking lays out the new
    // width once.
    CallAfter(&KtBar_ControlWnd::FollowFrame);
}

void KtBar_ControlWnd::FollowFrame()
{
    if (IsFloating() || !wxWindow::IsShown() || !HasDockBar())
        return;
    const KtBarSize wanted = m_controlBar.CalcDynamicLayout(-1, kLmHorzDock | kLmHorz);
    if (wanted.cx > 0 && wanted.cx != GetSize().GetWidth())
        Relayout();
}

void KtBar_ControlWnd::PaintClient(wxDC& dc, const wxRect& inside) { m_controlBar.PaintClient(dc, inside); }

bool KtBar_ControlWnd::ClientMouse(wxMouseEvent& event)
{
    if (event.GetEventType() == wxEVT_MOTION) {
        std::uint32_t buttons = 0;
        buttons |= event.LeftIsDown() ? kBarMouseLeft : 0;
        buttons |= event.RightIsDown() ? kBarMouseRight : 0;
        buttons |= event.MiddleIsDown() ? kBarMouseMiddle : 0;
        m_controlBar.TipAt({event.GetX(), event.GetY()}, buttons);
    }
    return false;
}

void KtBar_ControlWnd::OnControlBarSize(wxSizeEvent& event)
{
    m_controlBar.OnBarSize();
    event.Skip();
}

KtBarWindow* KtMakeControlBarWnd(KtBar_Control& bar, wxWindow* parent, uint32_t style, int id)
{
    if (!parent)
        return nullptr;
    return new KtBar_ControlWnd(bar, parent, id, (style & kBarWindowVisible) != 0);
}

KtBarWindow* KtBar_Control::MakeWindow(wxWindow* parent, uint32_t style, int id)
{
    // The toolkit's windows make a control bar window; any other maker (a
    // test's) makes its own for every bar.
    if (KtGetBarWindowMaker() == &KtMakeBarWnd)
        return KtMakeControlBarWnd(*this, parent, style, id);
    return KtBar::MakeWindow(parent, style, id);
}

PfRect KtBar_Control::ClientRect() const
{
    if (auto* window = dynamic_cast<KtBarWnd*>(Window())) {
        const wxRect r = window->InsideRect();
        return PfRect{r.x, r.y, r.width, r.height};
    }
    // A window of another maker: its whole client.
    if (wxWindow* window = GetWindowHandle()) {
        const wxSize size = window->GetClientSize();
        return PfRect{0, 0, size.x, size.y};
    }
    return PfRect{0, 0, 0, 0};
}

int KtBar_Control::MeasureBarText(const std::string& text) const
{
    wxWindow* window = GetWindowHandle();
    wxWindow* parent = window && window->GetParent() ? window->GetParent() : window;
    if (!parent || text.empty())
        return 0;
    wxClientDC dc(parent);
    dc.SetFont(BarFont());
    return dc.GetTextExtent(wxString::FromUTF8(text)).GetWidth();
}

int KtBar_Control::FrameWidth() const
{
    KtApp* app = KtGetApp();
    wxWindow* frame = app ? reinterpret_cast<wxWindow*>(app->GetFrame()) : nullptr;
    return frame ? frame->GetSize().GetWidth() : 0;
}

int KtBar_Control::SizingFrameWidth() const { return std::max(0, wxSystemSettings::GetMetric(SM_CXFRAME)); }

void KtBar_Control::RepaintBar()
{
    if (wxWindow* window = GetWindowHandle())
        window->Refresh(true);
}

bool KtBar_Control::TipsOn() const { return KtIni::GetBool(kDisplayToolTips); }

void KtBar_Control::HideTip() { KtHideTip(0); }

void KtBar_Control::ShowControlTip(KtCtl& control)
{
    if (KtCtlBody* body = control.Body())
        body->ShowWindowTip();
}
