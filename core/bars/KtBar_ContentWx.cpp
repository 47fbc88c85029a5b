// The content bar's side that needs the toolkit: the pane window paints the
// caption over a client window whose size the bar lays its pages out in;
// the tab strip paints the classic tabs with their pictures and scrolls
// them with its spin button.
#include "core/bars/KtBar_ContentWx.h"

#include <wx/aui/framemanager.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/spinbutt.h>

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/bars/CAD_Theme.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/KtDockBarsWx.h"
#include "core/views/KtTipWx.h"

namespace {
// The picture numbers DrawTabPicture can draw; a tab with another number stays without a picture.
constexpr int kTabPictureSymbols = 59;
constexpr int kTabPictureSolid = 61;
constexpr int kTabPictureHatch = 64;
constexpr int kTabPicture3D = 86;
// The wait between the first docked size that is too low and the one extra layout.
constexpr int kSettleTimerMs = 100;

wxColour Face()
{
    return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
}

wxFont BarFont()
{
    const KtFontDescription& font = CAD_AppGetBarFont();
    // A height that is not positive becomes 9 points and an empty face "Sans". Bold starts at
    // weight 700, so 600 is drawn regular.
    wxFontInfo info(font.height > 0 ? font.height : 9);
    info.FaceName(font.face.empty() ? wxString("Sans") : wxString::FromUTF8(font.face));
    info.Bold(font.weight >= 700).Italic(font.italic);
    return wxFont(info);
}

// Our own tab pictures, 20 by 18 pixels at (x, y).
void DrawTabPicture(wxDC& dc, int picture, int x, int y)
{
    dc.SetPen(*wxBLACK_PEN);
    switch (picture) {
    case kTabPictureSymbols:
        dc.SetBrush(wxBrush(wxColour(40, 140, 40)));
        dc.DrawCircle(x + 10, y + 7, 6);
        dc.SetBrush(wxBrush(wxColour(120, 80, 30)));
        dc.DrawRectangle(x + 9, y + 12, 3, 6);
        break;
    case kTabPictureSolid:
        dc.SetBrush(wxBrush(wxColour(200, 40, 40)));
        dc.DrawRectangle(x + 3, y + 2, 14, 14);
        break;
    case kTabPicture3D:
        dc.SetBrush(wxBrush(wxColour(90, 140, 220)));
        dc.DrawRectangle(x + 3, y + 2, 14, 14);
        dc.DrawLine(x + 3, y + 2, x + 7, y);
        break;
    case kTabPictureHatch:
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(x + 3, y + 2, 14, 14);
        // Diagonals clipped to the 14 pixel square. Up to d = 14 they run from the left edge to
        // the top: d = 4 goes from (x+3, y+6) to (x+7, y+2). Beyond that they run from the bottom
        // to the right edge: d = 20 goes from (x+9, y+16) to (x+17, y+8).
        for (int d = 4; d < 28; d += 4)
            dc.DrawLine(x + 3 + std::max(0, d - 14), y + 2 + std::min(d, 14), x + 3 + std::min(d, 14), y + 2 + std::max(0, d - 14));
        break;
    default: break;
    }
}

// Shows a KtTab_Content and feeds mouse and spin input back to it. Which tabs are visible, current
// or hit is decided there, so the KtTab_Content has to outlive this window.
class KtTabStripWnd : public wxWindow {
public:
    KtTabStripWnd(KtTab_Content& tabs, wxWindow* parent)
        : wxWindow(parent, wxID_ANY, wxPoint(0, 0), wxSize(22, 22), wxFULL_REPAINT_ON_RESIZE), m_tabs(tabs)
    {
        // wxAutoBufferedPaintDC in OnPaint requires this style; the paint handler then covers the
        // whole background itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_spin = new wxSpinButton(this, kTabSpinId, wxDefaultPosition, wxSize(24, 16), wxSP_HORIZONTAL);
        // The values are indexes of the first visible tab, which is why the range ends one below
        // the greatest number of tabs.
        m_spin->SetRange(0, kTabMaxTabs - 1);
        m_spin->Hide();
        m_spin->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) { Step(1); });
        m_spin->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) { Step(-1); });
        Bind(wxEVT_PAINT, &KtTabStripWnd::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &KtTabStripWnd::OnLeftDown, this);
        Bind(wxEVT_MOTION, &KtTabStripWnd::OnMotion, this);
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            PlaceSpin();
            event.Skip();
        });
    }

    // Copies the spin button's state and place from the strip's own layout, so it has to run after
    // ResizeTabs has worked that layout out.
    void PlaceSpin()
    {
        if (!m_tabs.SpinShown()) {
            m_spin->Hide();
            return;
        }
        const CRect& r = m_tabs.SpinRect();
        m_spin->SetSize(r.left, r.top, r.Width(), r.Height());
        m_spin->Show();
    }

private:
    void Step(int delta)
    {
        m_tabs.OnSpinDelta(delta);
        // Written back from the strip, so the button's value and the first visible tab agree
        // whatever OnSpinDelta made of the step.
        m_spin->SetValue(m_tabs.FirstVisible());
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        dc.SetBackground(wxBrush(Face()));
        dc.Clear();
        const int t = 0;
        const int b = size.y;
        const wxPen highlight(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
        const wxPen shadow(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
        const wxPen dark(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW));
        dc.SetPen(highlight);
        // The line under the tabs comes first, because the current tab wipes out its own part of
        // it below.
        dc.DrawLine(0, b - 1, size.x, b - 1);
        // Without visual styles the tabs take the classic look.
        KtTheme theme = CAD_IsAppThemed() ? CAD_OpenThemeData(this, "Tab") : nullptr;
        if (theme)
            CAD_CloseThemeData(theme);
        const int shown = m_tabs.VisibleTabs();
        // Positions count from the left edge, tabs from the start of the list: with tab 2 as the
        // first visible one, position 1 shows tab 3.
        for (int position = 0; position < shown; ++position) {
            const int tab = m_tabs.FirstVisible() + position;
            const int x = m_tabs.TabLeft(position);
            if (tab == m_tabs.CurrentTab()) {
                // The current tab opens the bottom line over its width, starts 2 pixels further
                // left and reaches 2 pixels higher than its neighbours; its picture moves up with
                // it.
                dc.SetPen(wxPen(Face()));
                dc.DrawLine(x - 2, b - 1, x + 26, b - 1);
                dc.SetPen(highlight);
                dc.DrawLine(x - 2, b - 1, x - 2, t + 2);
                dc.DrawLine(x - 2, t + 2, x, t);
                dc.DrawLine(x, t, x + 24, t);
                dc.SetPen(shadow);
                dc.DrawLine(x + 25, t, x + 25, b - 1);
                dc.SetPen(dark);
                dc.DrawLine(x + 26, t + 1, x + 26, b - 1);
                DrawTabPicture(dc, m_tabs.TabPicture(tab), x + 1, t + 1);
            } else {
                // The other tabs begin at t + 2 and leave the bottom line closed, so they look as
                // if they lay behind the current one.
                dc.SetPen(highlight);
                dc.DrawLine(x, b - 1, x, t + 4);
                dc.DrawLine(x, t + 4, x + 2, t + 2);
                dc.DrawLine(x + 2, t + 2, x + 22, t + 2);
                dc.SetPen(shadow);
                dc.DrawLine(x + 23, t + 3, x + 23, b - 1);
                dc.SetPen(dark);
                dc.DrawLine(x + 24, t + 4, x + 24, b - 1);
                DrawTabPicture(dc, m_tabs.TabPicture(tab), x + 1, t + 3);
            }
        }
    }

    void OnLeftDown(wxMouseEvent& event)
    {
        KtHideTip();
        m_tabs.OnPress(CPoint(event.GetX(), event.GetY()));
        // Skipping the event keeps wxWidgets' default handling of a mouse press, such as taking
        // the focus.
        event.Skip();
    }

    void OnMotion(wxMouseEvent& event)
    {
        const int tab = m_tabs.TabHitTest(CPoint(event.GetX(), event.GetY()));
        // The tooltip is touched only when the pointer reaches another tab, not on each move; off
        // the tabs it is cleared.
        if (tab != m_tipTab) {
            m_tipTab = tab;
            SetToolTip(tab >= 0 ? wxString::FromUTF8(m_tabs.TabTooltip(tab)) : wxString());
        }
        event.Skip();
    }

    KtTab_Content& m_tabs;
    wxSpinButton* m_spin = nullptr;
    int m_tipTab = -1;
};

// The client below the caption: its size is the bar's client size.
class KtContentClientWnd : public wxWindow {
public:
    KtContentClientWnd(KtBar_Content& bar, wxWindow* parent) : wxWindow(parent, wxID_ANY), m_bar(bar)
    {
        SetBackgroundColour(Face());
        SetFont(BarFont());
        Bind(wxEVT_SIZE, &KtContentClientWnd::OnSize, this);
        // Choice events travel up from the child windows, so one binding here serves the
        // drop-downs of all pages.
        Bind(wxEVT_CHOICE, &KtContentClientWnd::OnChoice, this);
        m_settle.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            // The frame has settled: the pane takes the docks' height.
            if (auto* window = dynamic_cast<KtBarWnd*>(GetParent()))
                window->Relayout();
            // Reported directly as well, because a relayout that leaves the client's size alone
            // sends no size event.
            const wxSize size = GetClientSize();
            m_bar.OnSize(size.x, size.y);
        });
    }

private:
    void OnSize(wxSizeEvent& event)
    {
        event.Skip();
        const wxSize size = GetClientSize();
        // The order matters: the bar lays out the strip and pages first, then the extra layout is
        // considered, and last the spin button follows the strip's new layout. TakeSettleRelayout
        // answers true once, so the timer is started only once.
        m_bar.OnSize(size.x, size.y);
        if (m_bar.TakeSettleRelayout(size.y))
            m_settle.StartOnce(kSettleTimerMs);
        for (wxWindow* child : GetChildren())
            if (auto* strip = dynamic_cast<KtTabStripWnd*>(child))
                strip->PlaceSpin();
    }

    void OnChoice(wxCommandEvent& event)
    {
        // Builds the word OnCommand takes apart, with the selection code 1 above the control id:
        // id 3774 becomes 0x10EBE.
        m_bar.OnCommand(static_cast<uint32_t>(1u << 16 | (static_cast<uint32_t>(event.GetId()) & 0xFFFF)), 0);
    }

    KtBar_Content& m_bar;
    // A member, so it stops with the window and a pending shot cannot reach a destroyed client.
    wxTimer m_settle;
};

// The pane window of the content bar. It paints the caption, keeps the client window below it and,
// while docked, follows the height of the frame.
class KtBar_ContentWnd : public KtBarWnd {
public:
    KtBar_ContentWnd(KtBar_Content& bar, wxWindow* parent, int id, bool visible)
        : KtBarWnd(bar, parent, id, visible), m_content(bar)
    {
        SetFont(BarFont());
        wxClientDC dc(this);
        dc.SetFont(BarFont());
        wxCoord width = 0, height = 0, descent = 0;
        dc.GetTextExtent("Ag", &width, &height, &descent);
        // The caption height is the part of the font above the baseline plus 4: a text height of
        // 17 with a descent of 4 gives 17.
        m_content.SetCaptionHeight(height - descent + 4);
        m_client = new KtContentClientWnd(bar, this);
        Bind(wxEVT_SIZE, &KtBar_ContentWnd::OnBarSize, this);
        // Docked at a side the bar is as high as the docks: it follows the
        // frame's size. The binding goes with this window.
        KtApp* app = KtGetApp();
        // Without an application there is no frame to follow, and m_frame stays null for the
        // destructor too.
        m_frame = app ? reinterpret_cast<wxWindow*>(app->GetFrame()) : nullptr;
        if (m_frame)
            m_frame->Bind(wxEVT_SIZE, &KtBar_ContentWnd::OnFrameSize, this);
    }
    ~KtBar_ContentWnd() override
    {
        // Unbind finds the binding only by the same event, method and object as in the
        // constructor. The frame must still exist at this point.
        if (m_frame)
            m_frame->Unbind(wxEVT_SIZE, &KtBar_ContentWnd::OnFrameSize, this);
    }

    wxWindow* Client() const { return m_client; }

protected:
    void PaintClient(wxDC& dc, const wxRect& inside) override
    {
        dc.SetBrush(wxBrush(Face()));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(inside);
        // No caption is painted while floating, in step with CaptionRows, which then reserves
        // nothing.
        if (IsFloating())
            return;
        const KtBarFrameLook look = KtBarFrameLookNow();
        const CRect r = m_content.CaptionRect(inside.width, inside.height, look.flatMenus, m_content.IsDockedRight(), 0);
        // Position and width come from CaptionRect, but the height comes from CaptionRows, the
        // same number OnBarSize uses to place the client.
        const wxRect caption(inside.x + r.left, inside.y + r.top, r.Width(), CaptionRows());
        dc.SetBrush(wxBrush(look.flatMenus ? Face() : wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION)));
        dc.SetPen(wxPen(wxSystemSettings::GetColour(look.flatMenus ? wxSYS_COLOUR_BTNSHADOW : wxSYS_COLOUR_BTNFACE)));
        dc.DrawRectangle(caption);
        dc.SetFont(BarFont());
        dc.SetTextForeground(wxSystemSettings::GetColour(
            look.flatMenus ? wxSYS_COLOUR_BTNTEXT : wxSYS_COLOUR_CAPTIONTEXT));
        wxRect text = caption;
        text.x += 5;
        // The indent is taken off the width as well, so a long name is shortened to fit before the
        // caption's right edge.
        text.width -= 5;
        text.y += 1;
        const wxString name = wxControl::Ellipsize(wxString::FromUTF8(m_content.GetName()), dc, wxELLIPSIZE_END, text.width);
        dc.DrawLabel(name, text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }

private:
    // Two rows more than the caption height: 13 gives 15.
    int CaptionRows() const { return IsFloating() ? 0 : m_content.CalcTitlebarHeight() + 2; }

    void OnBarSize(wxSizeEvent& event)
    {
        event.Skip();
        const wxRect inside = InsideRect();
        const int caption = CaptionRows();
        // A bar lower than its caption gets a client of height 0 rather than a negative one, and
        // KtBar_Content::OnSize ignores that size. Any other new size reaches the bar through the
        // client's own size event.
        m_client->SetSize(inside.x, inside.y + caption, inside.width, std::max(0, inside.height - caption));
        Refresh(false);
    }

    void OnFrameSize(wxSizeEvent& event)
    {
        event.Skip();
        // Deferred until the frame has handled its resize, because the centre pane's height is
        // read afterwards and would still be the old one here.
        CallAfter([this] {
            if (IsFloating() || !wxWindow::IsShown() || !HasDockBar())
                return;
            // With this mode and length the call also sizes the pages, not just the answer.
            const KtBarSize wanted = m_content.CalcDynamicLayout(-1, kLmVertDock);
            // Relayout runs only for a real difference in height, so a frame resized in width
            // alone causes none.
            if (wanted.cy > 0 && wanted.cy != GetSize().GetHeight())
                Relayout();
        });
    }

    KtBar_Content& m_content;
    KtContentClientWnd* m_client = nullptr;
    wxWindow* m_frame = nullptr;
};
} // namespace

int KtBar_ContentDockHeight()
{
    // The side docks run beside the centre pane, as high as it is.
    KtDockAreas* areas = KtTheDockAreas();
    if (!areas)
        return 0;
    const wxAuiPaneInfoArray& panes = areas->Manager().GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        const wxAuiPaneInfo& pane = panes.Item(i);
        // The first visible centre pane decides. With none the answer is 0, and PageHeight falls
        // back to the client's own height.
        if (pane.dock_direction == wxAUI_DOCK_CENTER && pane.window && pane.IsShown())
            return pane.window->GetSize().GetHeight();
    }
    return 0;
}

wxWindow* KtBar_ContentClientWindow(KtBar_Content& bar)
{
    // The cast fails for a window from another maker; the pages' controls then go straight into
    // the bar's window.
    if (auto* window = dynamic_cast<KtBar_ContentWnd*>(bar.Window()))
        return window->Client();
    return bar.GetWindowHandle();
}

wxWindow* KtMakeTabStripWindow(KtTab_Content& tabs, wxWindow* parent)
{
    // Without a parent no window is made. Otherwise the parent destroys the strip along with its
    // other children.
    return parent ? new KtTabStripWnd(tabs, parent) : nullptr;
}

KtBarWindow* KtMakeContentBarWnd(KtBar_Content& bar, wxWindow* parent, uint32_t style, int id)
{
    if (!parent)
        return nullptr;
    return new KtBar_ContentWnd(bar, parent, id, (style & kBarWindowVisible) != 0);
}

KtBarWindow* KtBar_Content::MakeWindow(wxWindow* parent, uint32_t style, int id)
{
    // The content window is used only while the standard window maker is installed; with any other
    // maker the base bar decides, so a replaced maker stays in charge of this bar too.
    if (KtGetBarWindowMaker() == &KtMakeBarWnd)
        return KtMakeContentBarWnd(*this, parent, style, id);
    return KtBar::MakeWindow(parent, style, id);
}
