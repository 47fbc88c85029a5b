#include "core/controls/KtCtlEdit.h"

#include <wx/clipbrd.h>
#include <algorithm>
#include <vector>
#include <wx/settings.h>

#include "core/app/KtAppResources.h"
#include "core/bars/CAD_DrawButton.h"
#include "core/commands/KtCmd.h"
#include "core/controls/KtCtlBody.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/util/KtSysColors.h"
#include "core/views/KtMenu.h"
#include "core/views/KtViewsState.h"
#include "platform/PfDrawTarget.h"

namespace {

wxRect ToWx(const CRect& r) { return wxRect(r.left, r.top, r.Width(), r.Height()); }

std::unique_ptr<KtCtlDataWindow> MakeEdit(KtCtlData& control, const CRect& rect, bool flat)
{
    auto* parent = static_cast<wxWindow*>(control.Body() ? control.Body()->Window() : nullptr);
    if (!parent)
        return nullptr;
    // The field is a child of the control's window: when wx destroys it with
    // its parent first, its destructor makes the control let go of it.
    return std::unique_ptr<KtCtlDataWindow>(new KtCtlEdit(parent, control, rect, flat));
}

// ---- The control's own painting ------------------------------------------------------

void HLine(PfDrawTarget& dc, int x0, int x1, int y, PfColorRef c)
{
    if (x1 > x0)
        dc.FillRect({x0, y, x1 - x0, 1}, c);
}

void VLine(PfDrawTarget& dc, int x, int y0, int y1, PfColorRef c)
{
    if (y1 > y0)
        dc.FillRect({x, y0, 1, y1 - y0}, c);
}

// A one-pixel frame inside r: top and left in one colour, bottom and right
// in the other.
void Frame(PfDrawTarget& dc, const CRect& r, PfColorRef topLeft, PfColorRef bottomRight)
{
    HLine(dc, r.left, r.right, r.top, topLeft);
    VLine(dc, r.left, r.top, r.bottom, topLeft);
    HLine(dc, r.left, r.right, r.bottom - 1, bottomRight);
    VLine(dc, r.right - 1, r.top, r.bottom, bottomRight);
}

// An arrow of three rows, 1, 3 and 5 pixels wide (pointing up) or 5, 3 and 1
// (down), centred on x, its first row at y.
void Arrow(PfDrawTarget& dc, int x, int y, bool up, PfColorRef c)
{
    for (int row = 0; row < 3; ++row) {
        const int half = up ? row : 2 - row;
        HLine(dc, x - half, x + half + 1, y + row, c);
    }
}

// The rectangles of the spin halves (right and bottom edges excluded).
void SpinHalves(const CRect& e, CRect& up, CRect& down)
{
    const int middle = (e.top + e.bottom - 1) / 2;
    up = CRect(e.right + 1, e.top - 1, e.right + 13, middle);
    down = CRect(e.right + 1, middle + 1, e.right + 13, e.bottom + 1);
}

PfColorRef Metric(std::uint32_t colour) { return static_cast<PfColorRef>(colour); }

void PaintFrame(KtCtlData& c, PfDrawTarget& dc)
{
    const CRect client = c.BaseRect();
    const PfColorRef face = KtGetSysColor(kSysColorBtnFace);
    if (!c.IsFlat()) {
        // No frame of its own: the edit field's edge shows the field.
        dc.FillRect({client.left, client.top, client.Width(), client.Height()}, face);
        return;
    }
    const KtBarMetrics& metrics = KtAppBarMetrics();
    const bool flatMenu = metrics.flatMenu;
    const bool pressed = c.IsState(kCtlStatePressed);
    const bool hovering = c.IsHovering() != 0;
    PfColorRef fill = face;
    if (flatMenu && pressed)
        fill = Metric(metrics.pressedColor);
    else if (flatMenu && hovering)
        fill = Metric(metrics.hotColor);
    dc.FillRect({client.left, client.top, client.Width(), client.Height()}, fill);

    const PfColorRef window = KtGetSysColor(kSysColorWindow), shadow = KtGetSysColor(kSysColorBtnShadow),
                     highlight = KtGetSysColor(kSysColorBtnHighlight);
    const CRect e = c.GetEditRect();
    const CRect around(e.left - 1, e.top - 1, e.right + 1, e.bottom + 1);
    const bool spin = c.SpinShown();
    CRect up, down;
    SpinHalves(e, up, down);
    if (hovering) {
        unsigned flags = kButtonHot;
        if (flatMenu && pressed)
            flags |= kButtonPushed;
        CAD_DrawButtonFace(dc, {client.left, client.top, client.Width(), client.Height()}, flags);
        if (flatMenu) {
            Frame(dc, around, shadow, shadow);
            Frame(dc, e, window, window);
        } else {
            Frame(dc, around, shadow, highlight);
        }
        if (spin) {
            if (flatMenu) {
                const CRect column(up.left, up.top, up.right, down.bottom);
                Frame(dc, column, shadow, shadow);
                HLine(dc, column.left, column.right, up.bottom, shadow);
            } else {
                Frame(dc, up, highlight, shadow);
                Frame(dc, down, highlight, shadow);
            }
        }
    } else {
        Frame(dc, around, window, window);
    }
    if (!spin)
        return;
    // The half held down, sunken.
    if (c.GetSpinHeld() == kCtlHitSpinUp)
        Frame(dc, up, shadow, highlight);
    else if (c.GetSpinHeld() == kCtlHitSpinDown)
        Frame(dc, down, shadow, highlight);
    const PfColorRef text = KtGetSysColor(kSysColorMenuText);
    const int x = e.right + 7;
    Arrow(dc, x, up.top + (up.Height() - 3) / 2, true, text);
    Arrow(dc, x, down.top + (down.Height() - 3) / 2, false, text);
}

void PaintBox(KtCtlData& c, PfDrawTarget& dc)
{
    const CRect client = c.BaseRect();
    const int insetX = c.Body() ? c.Body()->ImageInsetX() : 3;
    const CRect column(insetX, client.top, insetX + 13, client.bottom);
    unsigned flags = 0;
    if (c.GetControlStyle() & kCtlStyleCheckBox) {
        if (c.Checked())
            flags |= kCheckBoxChecked;
    } else if (c.GetOptions() & kCtlDataRadio) {
        if (c.GetRadio())
            flags |= kCheckBoxChecked;
    } else if (c.GetOptions() & kCtlDataConstrainBox) {
        if (c.GetConstrain())
            flags |= kCheckBoxChecked;
        if (c.IsState(kCtlStateDisabled))
            flags |= kCheckBoxDisabled;
    }
    CAD_DrawCheckBox(dc, column, flags, c.IsHovering() != 0);
}

bool StartMenu()
{
    KtCmd* command = KtViewsActiveCommand();
    if (!command)
        return false;
    command->CreateContextMenu();
    return true;
}

void AppendMenu(int id, bool greyed, bool separator)
{
    if (KtCmd* command = KtViewsActiveCommand())
        command->AppendContextMenu(id, separator ? MF_SEPARATOR : greyed ? MF_GRAYED : 0u);
}

void KeepWindowEnabled(KtCtlData& c)
{
    // Straight to the window system: the control's window would report the
    // change to the control again.
    if (auto* window = static_cast<wxWindow*>(c.Body() ? c.Body()->Window() : nullptr))
        window->wxWindow::Enable(true);
}

const KtCtlDataLook kLook{PaintFrame, PaintBox, StartMenu, AppendMenu, KeepWindowEnabled};

} // namespace

// ---- The up-down control ------------------------------------------------------------

KtSpinButtonCtrl::KtSpinButtonCtrl(wxWindow* parent, KtCtlEdit& edit, int id, const wxRect& rect)
    : wxSpinButton(parent, id, rect.GetPosition(), rect.GetSize(), wxSP_VERTICAL | wxSP_ARROW_KEYS), m_edit(&edit)
{
    Bind(wxEVT_SPIN_UP, &KtSpinButtonCtrl::OnSpin, this);
    Bind(wxEVT_SPIN_DOWN, &KtSpinButtonCtrl::OnSpin, this);
}

void KtSpinButtonCtrl::OnSpin(wxSpinEvent& event)
{
    // The position has moved already; the control gets the new value when
    // it lies inside the range, and the buddy shows it.
    const int delta = event.GetEventType() == wxEVT_SPIN_UP ? 1 : -1;
    const int position = event.GetPosition() - delta;
    m_edit->Control().OnSpinDelta(position, delta);
    if (event.GetPosition() >= GetMin() && event.GetPosition() <= GetMax())
        m_edit->ChangeValue(wxString::Format("%d", event.GetPosition()));
    event.Skip();
}

// ---- The edit field -----------------------------------------------------------------

KtCtlEdit::KtCtlEdit(wxWindow* parent, KtCtlData& control, const CRect& rect, bool flat)
    : wxTextCtrl(parent, control.GetControlID() == kCtlNoId ? wxID_ANY : control.GetControlID(), wxEmptyString,
                 ToWx(rect).GetPosition(), ToWx(rect).GetSize(),
                 wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxWANTS_CHARS | (flat ? wxBORDER_NONE : wxBORDER_SUNKEN)),
      m_control(control)
{
    SetFont(parent->GetFont());
    Bind(wxEVT_CHAR, &KtCtlEdit::OnChar, this);
    Bind(wxEVT_KEY_DOWN, &KtCtlEdit::OnKeyDown, this);
    Bind(wxEVT_KEY_UP, &KtCtlEdit::OnKeyUp, this);
    Bind(wxEVT_SET_FOCUS, &KtCtlEdit::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &KtCtlEdit::OnKillFocus, this);
    Bind(wxEVT_RIGHT_UP, &KtCtlEdit::OnRightUp, this);
    Bind(wxEVT_HELP, &KtCtlEdit::OnHelp, this);
    Bind(wxEVT_MOTION, &KtCtlEdit::OnMotion, this);
    Bind(wxEVT_LEAVE_WINDOW, &KtCtlEdit::OnLeave, this);
    Bind(wxEVT_LEFT_DOWN, &KtCtlEdit::OnActivatingPress, this);
    Bind(wxEVT_RIGHT_DOWN, &KtCtlEdit::OnActivatingPress, this);
    Bind(wxEVT_MIDDLE_DOWN, &KtCtlEdit::OnActivatingPress, this);
}

KtCtlEdit::~KtCtlEdit()
{
    if (m_control.GetEdit() == this)
        m_control.EditGone();
}

std::string KtCtlEdit::GetText() const { return GetValue().utf8_string(); }

void KtCtlEdit::SetText(const std::string& text) { ChangeValue(wxString::FromUTF8(text)); }

void KtCtlEdit::SelectAll()
{
    wxTextCtrl::SelectAll();
    ShowPosition(GetLastPosition());
    // The toolkit puts the caret back when the focus arrives: once more after
    // it (a field going takes the call with it).
    CallAfter([this] {
        wxTextCtrl::SelectAll();
        ShowPosition(GetLastPosition());
    });
}

bool KtCtlEdit::HasSelection() const
{
    long from = 0, to = 0;
    GetSelection(&from, &to);
    return from != to;
}

bool KtCtlEdit::ClipboardHasText() const
{
    wxClipboardLocker lock;
    if (!lock)
        return false;
    return wxTheClipboard->IsSupported(wxDF_UNICODETEXT);
}

bool KtCtlEdit::CreateSpin1(int position, int lower, int upper)
{
    const wxRect client = GetRect();
    m_spin = new KtSpinButtonCtrl(GetParent(), *this, GetId(), wxRect(client.GetRight(), client.GetTop(), -1, -1));
    if (!m_spin)
        return false;
    // As wide as the toolkit draws both its buttons (the scroll bar's width
    // at least), as high as the field.
    const int width = std::max(m_spin->GetBestSize().GetWidth(), wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
    m_spin->SetSize(client.GetRight() - width + 1, client.GetTop(), width, client.GetHeight());
    m_spin->SetRange(lower, upper);
    m_spin->SetValue(position);
    if (position < lower || position > upper)
        ChangeValue(wxEmptyString);
    else
        ChangeValue(wxString::Format("%d", position));
    return true;
}

void KtCtlEdit::MoveWindows(const CRect& rect)
{
    // A window too small for the field (before its host has placed it)
    // gives it no room rather than a negative size.
    if (!m_spin) {
        SetSize(rect.left, rect.top, std::max(rect.Width(), 0), std::max(rect.Height(), 0));
        return;
    }
    const wxSize spin = m_spin->GetSize();
    m_spin->Move(rect.right - spin.GetWidth(), rect.top);
    SetSize(rect.left, rect.top, std::max(rect.Width() - spin.GetWidth() + 2, 0), std::max(rect.Height(), 0));
}

bool KtCtlEdit::NextDialogControl(bool backwards)
{
    // The dialog's tab order holds the control's window, not the field
    // inside it: the focus moves on from the control's window to the next
    // window of the dialog that takes it.
    wxWindow* control = GetParent();
    wxWindow* dialog = control ? control->GetParent() : nullptr;
    if (!dialog)
        return false;
    const wxWindowList& children = dialog->GetChildren();
    std::vector<wxWindow*> order(children.begin(), children.end());
    const auto at = std::find(order.begin(), order.end(), control);
    if (at == order.end())
        return false;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(order.size());
    const std::ptrdiff_t from = at - order.begin();
    for (std::ptrdiff_t step = 1; step < n; ++step) {
        wxWindow* next = order[static_cast<std::size_t>(((from + (backwards ? -step : step)) % n + n) % n)];
        if (next->IsShown() && next->IsEnabled() && next->AcceptsFocusFromKeyboard()) {
            next->SetFocusFromKbd();
            return true;
        }
    }
    return true;
}

void KtCtlEdit::Repaint()
{
    Refresh();
    Update();
}

PfWindow* KtCtlEdit::Window() { return KtPf(this); }

void KtCtlEdit::OnKeyDown(wxKeyEvent& event)
{
    KtCtlInput input;
    input.shift = event.ShiftDown();
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        if (event.ControlDown()) {
            m_pickPending = true; // the pick waits for the Ctrl key to come up
            return;
        }
        m_control.OnEditChar(13, input);
        return;
    case WXK_TAB: m_control.OnEditChar(9, input); return;
    case WXK_ESCAPE: m_control.OnEditChar(27, input); return;
    case WXK_UP: m_control.OnEditArrow(true); return;
    case WXK_DOWN: m_control.OnEditArrow(false); return;
    default: event.Skip(); return;
    }
}

void KtCtlEdit::OnChar(wxKeyEvent& event)
{
    // Line breaks never enter the single-line text.
    const int code = event.GetKeyCode();
    if (code == WXK_RETURN || code == WXK_NUMPAD_ENTER || code == 10 || code == WXK_TAB || code == WXK_ESCAPE)
        return;
    event.Skip();
}

void KtCtlEdit::OnKeyUp(wxKeyEvent& event)
{
    if (m_pickPending && (event.GetKeyCode() == WXK_CONTROL || event.GetKeyCode() == WXK_RAW_CONTROL)) {
        m_pickPending = false;
        m_control.OnEditChar(10, KtCtlInput{});
        return;
    }
    event.Skip();
}

void KtCtlEdit::OnSetFocus(wxFocusEvent& event)
{
    m_control.OnEditSetFocus();
    event.Skip();
}

void KtCtlEdit::OnKillFocus(wxFocusEvent& event)
{
    m_pickPending = false;
    // A field going with its window applies nothing.
    if (IsBeingDeleted() || (GetParent() && GetParent()->IsBeingDeleted())) {
        event.Skip();
        return;
    }
    m_control.OnEditKillFocus();
    event.Skip();
}

void KtCtlEdit::OnRightUp(wxMouseEvent&)
{
    // The field's menu is the control's: the control becomes current and
    // shows it.
    m_control.SetCurrent();
    m_control.OnContextMenu();
}

void KtCtlEdit::OnMotion(wxMouseEvent& event)
{
    KtCtlInput input;
    input.shift = event.ShiftDown();
    input.leftDown = event.LeftIsDown(), input.rightDown = event.RightIsDown(), input.middleDown = event.MiddleIsDown();
    const wxPoint at = event.GetPosition() + GetPosition(); // in the control's client coordinates
    m_control.OnEditMouseMove(CPoint(at.x, at.y), input);
    event.Skip();
}

void KtCtlEdit::OnLeave(wxMouseEvent& event)
{
    bool over = false;
    if (wxWindow* parent = GetParent()) {
        const wxPoint mouse = wxGetMousePosition();
        over = parent->GetScreenRect().Contains(mouse) && !GetScreenRect().Contains(mouse);
    }
    m_control.OnEditMouseLeave(over);
    event.Skip();
}

void KtCtlEdit::OnActivatingPress(wxMouseEvent& event)
{
    // In the context-help mode a press shows the control's help and is
    // eaten.
    if (m_control.OnEditMouseActivate())
        return;
    // The right button's press is kept from the text's own menu.
    if (event.GetEventType() == wxEVT_RIGHT_DOWN)
        return;
    event.Skip();
}

void KtCtlEdit::OnHelp(wxHelpEvent&) {} // swallowed: the control's own help stands

void KtCtlDataInstallWx()
{
    KtCtlDataSetWindowFactory(MakeEdit);
    KtCtlDataSetLook(&kLook);
}
