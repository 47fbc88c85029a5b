// The control window: toolkit events in, the control's handlers out.
#include "core/controls/KtCtlWindow.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/renderer.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include <cairo.h>

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/controls/KtComboWx.h"
#include "core/controls/KtCtlBody.h"
#include "core/dialogs/KtDlgWindow.h"
#include "platform/PfDrawTarget.h"

namespace {

CPoint At(const wxMouseEvent& event) { return CPoint(event.GetX(), event.GetY()); }

KtCtlInput Input(const wxMouseState& state)
{
    KtCtlInput input;
    input.shift = state.ShiftDown();
    input.leftDown = state.LeftIsDown();
    input.rightDown = state.RightIsDown();
    input.middleDown = state.MiddleIsDown();
    return input;
}

// Null when the control has no body or one of another kind; callers then do without the window
// link.
KtCtlAppBody* BodyOf(KtCtl& control) { return dynamic_cast<KtCtlAppBody*>(control.Body()); }

// The nearest toolkit dialog or page holding window.
wxWindow* DialogOf(wxWindow* window)
{
    // The search starts at the parent, so window itself never counts. The nearest holder wins: a
    // control on a page reports to the page, not to the dialog around it.
    for (wxWindow* w = window ? window->GetParent() : nullptr; w; w = w->GetParent())
        if (dynamic_cast<KtDlgWindow*>(w) || dynamic_cast<KtDlgPage*>(w))
            return w;
    return nullptr;
}

} // namespace

KtCtlWindow::KtCtlWindow(KtCtl& control, wxWindow* parent, int id, const CRect& rect, const wxString& text)
    : wxWindow(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
               wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxTAB_TRAVERSAL, "KtCtl"),
      m_control(&control)
{
    SetLabel(text);
    // The background is not erased before a paint event, since OnPaint covers the whole client
    // area itself. That is also why the window asks for a full repaint on resize.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The body learns of its window before any event is bound, so a handler that asks the body for
    // the window finds it.
    if (KtCtlAppBody* body = BodyOf(control))
        body->SetWindowObject(this);
    Bind(wxEVT_PAINT, &KtCtlWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &KtCtlWindow::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &KtCtlWindow::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &KtCtlWindow::OnKillFocus, this);
    Bind(wxEVT_LEFT_DOWN, &KtCtlWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &KtCtlWindow::OnLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &KtCtlWindow::OnLeftDClick, this);
    Bind(wxEVT_RIGHT_DOWN, &KtCtlWindow::OnRightDown, this);
    Bind(wxEVT_RIGHT_DCLICK, &KtCtlWindow::OnRightDClick, this);
    Bind(wxEVT_MOTION, &KtCtlWindow::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, &KtCtlWindow::OnEnter, this);
    Bind(wxEVT_LEAVE_WINDOW, &KtCtlWindow::OnLeave, this);
    Bind(wxEVT_CHAR, &KtCtlWindow::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &KtCtlWindow::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &KtCtlWindow::OnKeyUp, this);
    Bind(wxEVT_CONTEXT_MENU, &KtCtlWindow::OnContextMenu, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &KtCtlWindow::OnCaptureLost, this);
    Bind(wxEVT_MOUSE_CAPTURE_CHANGED, &KtCtlWindow::OnCaptureChanged, this);
    Bind(wxEVT_SET_CURSOR, &KtCtlWindow::OnSetCursor, this);
    Bind(wxEVT_HELP, &KtCtlWindow::OnHelp, this);
}

KtCtlWindow::~KtCtlWindow()
{
    // Timers stop and the mouse is released while the window still exists; the toolkit does not
    // allow a window to go while it holds the capture. The body then drops its pointer, which
    // would otherwise outlive the window.
    for (auto& [id, timer] : m_timers)
        timer->Stop();
    if (HasCapture())
        ReleaseMouse();
    if (m_control)
        if (KtCtlAppBody* body = BodyOf(*m_control))
            body->SetWindowObject(nullptr);
}

// Keeps one repeating timer for each id. The handler is bound only when the timer is made, so
// starting the same id again just restarts it with the new interval and OnTimer still comes once a
// tick. An interval of zero or less becomes 1 ms.
void KtCtlWindow::StartTimer(unsigned id, int milliseconds)
{
    std::unique_ptr<wxTimer>& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<wxTimer>(this, static_cast<int>(id));
        Bind(wxEVT_TIMER, [this, id](wxTimerEvent&) {
            if (m_control)
                m_control->OnTimer(id);
        }, static_cast<int>(id));
    }
    timer->Start(std::max(milliseconds, 1));
}

void KtCtlWindow::StopTimer(unsigned id)
{
    // The stopped timer stays in the map, so the next StartTimer reuses it with its binding. An
    // unknown id is ignored.
    if (auto it = m_timers.find(id); it != m_timers.end())
        it->second->Stop();
}

bool KtCtlWindow::TimerRunning(unsigned id) const
{
    const auto it = m_timers.find(id);
    return it != m_timers.end() && it->second->IsRunning();
}

void KtCtlWindow::NotifyParent(unsigned code)
{
    wxWindow* dialog = DialogOf(this);
    if (!dialog)
        return;
    // The header lives in this stack frame, so its address holds only until KtDlgSend returns; a
    // receiver must not keep it.
    KtNmHdr header;
    header.hwndFrom = KtPf(this);
    header.idFrom = static_cast<uintptr_t>(GetId());
    header.code = static_cast<int>(code);
    KtDlgSend(KtPf(dialog), KtDlgMsg::ControlNotify, GetId(), reinterpret_cast<intptr_t>(&header));
}

void KtCtlWindow::UpdateToolTip()
{
    if (!m_control)
        return;
    KtCtl::ToolInfo info;
    // The control is asked at its corner, and the answer serves for its whole area. OnEnter runs
    // this again each time the mouse comes in, so a changed tip text is picked up then.
    if (m_control->OnToolHitTest(CPoint(0, 0), &info) == 1)
        SetToolTip(wxString::FromUTF8(m_control->GetControlTip()));
    else
        UnsetToolTip();
}

// Passes the state to the control on every call, even when the toolkit reports no change. OnEnable
// must bear repeats of the same value: the simple look's EnableWindow calls it once more after
// enabling the window.
bool KtCtlWindow::Enable(bool enable)
{
    const bool changed = wxWindow::Enable(enable);
    if (m_control)
        m_control->OnEnable(enable);
    return changed;
}

// The theme counts as active when the toolkit's current renderer is a different object from its
// generic one.
bool KtCtlWindow::ThemeActive() { return &wxRendererNative::Get() != &wxRendererNative::GetGeneric(); }

// Draws the platform's push button straight onto the cairo context of dc. A false result means
// that nothing was drawn: no cairo context, no renderer or an empty rectangle.
bool KtCtlWindow::DrawThemedButton(PfDrawTarget& dc, const CRect& rect, int state)
{
    cairo_t* cr = dc.Cairo();
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!cr || !renderer || rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    // The toolkit's context changes the transform and clip of the shared cairo context, so they
    // are saved here and restored on each way out.
    cairo_save(cr);
    wxGraphicsContext* context = renderer->CreateContextFromNativeContext(cr);
    if (!context) {
        cairo_restore(cr);
        return false;
    }
    {
        wxGCDC gcdc(context);
        int flags = 0;
        // State 3 draws pressed and 2 hovered; any other value gives the plain button.
        if (state == 3)
            flags = wxCONTROL_PRESSED;
        else if (state == 2)
            flags = wxCONTROL_CURRENT;
        wxRendererNative::Get().DrawPushButton(this, gcdc, wxRect(rect.left, rect.top, rect.Width(), rect.Height()),
                                               flags);
    }
    // The inner block has ended by now, so gcdc, which owns the graphics context, is destroyed
    // before the cairo state goes back.
    cairo_restore(cr);
    dc.Touched();
    return true;
}

void KtCtlWindow::OnPaint(wxPaintEvent&)
{
    // Made before any early return, because the toolkit requires a paint handler to create its
    // paint DC even when it draws nothing.
    wxPaintDC paintDc(this);
    const wxSize size = GetClientSize();
    if (!m_control || size.x <= 0 || size.y <= 0)
        return;
    std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(size.x, size.y);
    if (!target)
        return;
    // The control paints the whole client area into an image, which then goes to the screen in one
    // step, so no half-drawn state is seen.
    m_control->OnPaint(*target);
    wxImage image(size.x, size.y);
    unsigned char* out = image.GetData();
    const uint8_t* data = target->Data();
    const int stride = target->Stride();
    for (int y = 0; y < size.y && data; ++y) {
        // Rows are found by the stride, as a row may be longer than its pixels. Each pixel has
        // blue, green and red in its first three bytes while wxImage wants red first: bytes 10,
        // 20, 30 are written as 30, 20, 10. The fourth byte is dropped.
        const uint8_t* row = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < size.x; ++x) {
            *out++ = row[4 * x + 2];
            *out++ = row[4 * x + 1];
            *out++ = row[4 * x];
        }
    }
    paintDc.DrawBitmap(wxBitmap(image), 0, 0);
}

void KtCtlWindow::OnSize(wxSizeEvent& event)
{
    if (m_control)
        m_control->OnSize();
    event.Skip();
}

void KtCtlWindow::OnSetFocus(wxFocusEvent& event)
{
    if (m_control)
        m_control->OnSetFocus();
    event.Skip();
}

void KtCtlWindow::OnKillFocus(wxFocusEvent& event)
{
    if (m_control)
        m_control->OnKillFocus();
    event.Skip();
}

// Asked before each press or double click goes to the control. On true the handlers return without
// Skip, so the toolkit's own handling of the press, such as taking the focus, does not run either.
bool KtCtlWindow::HelpTookPress()
{
    return m_control && m_control->OnMouseActivate() == 4;
}

void KtCtlWindow::OnLeftDown(wxMouseEvent& event)
{
    if (!m_control || HelpTookPress())
        return;
    m_control->OnLButtonDown(At(event));
    event.Skip();
}

void KtCtlWindow::OnLeftUp(wxMouseEvent& event)
{
    // A release is not checked with HelpTookPress, so the control can get OnLButtonUp without the
    // press before it.
    if (m_control)
        m_control->OnLButtonUp(At(event));
    event.Skip();
}

void KtCtlWindow::OnLeftDClick(wxMouseEvent& event)
{
    if (!m_control || HelpTookPress())
        return;
    m_control->OnLButtonDblClk(At(event));
    event.Skip();
}

void KtCtlWindow::OnRightDown(wxMouseEvent& event)
{
    if (!m_control || HelpTookPress())
        return;
    m_control->OnRButtonDown(At(event));
    event.Skip();
}

void KtCtlWindow::OnRightDClick(wxMouseEvent& event)
{
    if (!m_control || HelpTookPress())
        return;
    m_control->OnRButtonDblClk(At(event));
    event.Skip();
}

void KtCtlWindow::OnMotion(wxMouseEvent& event)
{
    if (m_control)
        m_control->OnMouseMove(At(event), Input(event));
    event.Skip();
}

void KtCtlWindow::OnEnter(wxMouseEvent& event)
{
    UpdateToolTip();
    event.Skip();
}

void KtCtlWindow::OnLeave(wxMouseEvent& event)
{
    if (m_control)
        m_control->OnMouseLeave();
    event.Skip();
}

void KtCtlWindow::OnChar(wxKeyEvent& event)
{
    KtCtlInput input;
    input.shift = event.ShiftDown();
    // The open drop-down list took the key as it went down.
    if (m_control && m_control->GetDropList())
        return;
    // Only Tab and the two Enter keys are offered to the control as characters; other keys give 0
    // and go on to the toolkit. If the control takes the character, the event ends here.
    const int code = event.GetKeyCode();
    const unsigned character = code == WXK_TAB ? '\t' : (code == WXK_RETURN || code == WXK_NUMPAD_ENTER) ? '\r'
                                                                                                           : 0u;
    if (m_control && character && m_control->OnChar(character, input))
        return;
    event.Skip();
}

void KtCtlWindow::OnKeyDown(wxKeyEvent& event)
{
    // While the control's drop-down list is open its keys are the list's.
    if (m_control && KtComboForwardKey(*m_control, event, true))
        return;
    const int code = event.GetKeyCode();
    // Enter is reported but still skipped below, so its character event follows and OnChar can
    // offer it as well. An arrow key that is taken returns at once and goes no further.
    if (m_control && (code == WXK_RETURN || code == WXK_NUMPAD_ENTER)) {
        m_control->OnKeyDown(0x0D);
    } else if (m_control && (m_control->OnGetDlgCode() & 4)) {
        // A control that asks for all keys steps with the arrow keys.
        const unsigned key = (code == WXK_UP || code == WXK_NUMPAD_UP)       ? 0x26u
                             : (code == WXK_DOWN || code == WXK_NUMPAD_DOWN) ? 0x28u
                                                                             : 0u;
        if (key) {
            m_control->OnKeyDown(key);
            return;
        }
    }
    event.Skip();
}

void KtCtlWindow::OnKeyUp(wxKeyEvent& event)
{
    if (m_control && KtComboForwardKey(*m_control, event, false))
        return;
    event.Skip();
}

void KtCtlWindow::OnContextMenu(wxContextMenuEvent&)
{
    if (m_control)
        m_control->OnContextMenu();
}

void KtCtlWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    if (m_control)
        m_control->OnCaptureChanged();
}

void KtCtlWindow::OnCaptureChanged(wxMouseCaptureChangedEvent& event)
{
    // Capture passing to this very window is no loss, so the control hears only of a change to
    // another window or to none.
    if (m_control && event.GetCapturedWindow() != this)
        m_control->OnCaptureChanged();
}

void KtCtlWindow::OnSetCursor(wxSetCursorEvent& event)
{
    // The context-help mode shows the help cursor over the control.
    if (m_control && m_control->OnSetCursor()) {
        event.SetCursor(wxCursor(wxCURSOR_QUESTION_ARROW));
        return;
    }
    event.Skip();
}

void KtCtlWindow::OnHelp(wxHelpEvent& event)
{
    // F1 on a control of a dialog goes to the dialog's help.
    event.Skip();
}

// ---- Making and attaching ------------------------------------------------------------

bool KtCtlCreateInBar(KtCtl& control, wxWindow* barWindow, KtControlBarFace* bar, std::uint32_t style)
{
    // Checked before anything is made, so a false result leaves control and bar unchanged.
    if (!barWindow || !BodyOf(control))
        return false;
    const std::string tip = BodyOf(control)->CommandString(control.GetControlID(), 3, kCtlWholeText);
    // The bar window owns the new window as its child and destroys it. The 16 by 16 rectangle is
    // only a starting size.
    auto* window = new KtCtlWindow(control, barWindow, control.GetControlID(), CRect(0, 0, 16, 16),
                                   wxString::FromUTF8(tip));
    window->SetInBar(true);
    window->SetFont(barWindow->GetFont());
    window->Hide();
    control.AddFriend(bar, nullptr, control.GetControlID(), style);
    // Matches the Hide above, so the control's state and its window agree.
    control.SetState(kCtlStateHidden);
    return true;
}

// Puts a control window in the place of a dialog item. The item's parent, rectangle, label, font
// and minimum size must be read before the item is destroyed.
bool KtCtlAttachToItem(KtCtl& control, wxWindow* dialog, int itemId, std::uint32_t style, unsigned arg, long value)
{
    wxWindow* item = dialog ? dialog->FindWindow(itemId) : nullptr;
    // FindWindow also matches the window it is called on, so the dialog's own id would return the
    // dialog, which must not be replaced.
    if (!item || !BodyOf(control) || item == dialog)
        return false;
    wxWindow* parent = item->GetParent();
    // CRect takes edges, not sizes: an item at 10, 20 of size 100 by 30 gives 10, 20, 110, 50, and
    // the window's constructor turns that back into 100 by 30.
    const wxRect r = item->GetRect();
    auto* window = new KtCtlWindow(control, parent, itemId, CRect(r.x, r.y, r.x + r.width, r.y + r.height),
                                   item->GetLabel());
    window->SetFont(item->GetFont());
    // Without a minimum set in both directions the item's present size serves, so a sizer does not
    // shrink the control below it.
    window->SetMinSize(item->GetMinSize().IsFullySpecified() ? item->GetMinSize() : r.GetSize());
    // The window takes the item's tab place and sizer slot.
    window->MoveAfterInTabOrder(item);
    if (wxSizer* sizer = item->GetContainingSizer())
        sizer->Replace(item, window, true);
    // The sizer has let go of the item by now, and from here the id belongs to the new window
    // alone. The item pointer must not be used after this.
    item->Destroy();
    control.AddFriend(nullptr, KtPf(dialog), itemId, style);
    control.SetControlRect(CRect(r.x, r.y, r.x + r.width, r.y + r.height), 0);
    window->UpdateToolTip();
    // Comes after the window, the dialog link and the rectangle are set, so Init can rely on them.
    control.Init(arg, value);
    if (parent && parent->GetSizer())
        parent->Layout();
    return true;
}

// Takes the application's control object for the id and attaches it to the dialog's item. Returns
// null if there is no application, no such control or no item to replace.
KtCtl* KtCtlAttachControl(wxWindow* dialog, int itemId, std::uint32_t style, unsigned arg, long value)
{
    KtApp* app = KtGetApp();
    KtCtl* control = app ? app->GetControlObject(itemId) : nullptr;
    if (!control)
        return nullptr;
    if (!KtCtlAttachToItem(*control, dialog, itemId, style, arg, value)) {
        // KtCtlAttachToItem fails only before it makes a window, so nothing made there still
        // points to the control. GetControlObject must therefore give an object that may be
        // deleted here.
        delete control;
        return nullptr;
    }
    return control;
}
