#include "core/controls/KtCtlEdit.h"

#include <wx/clipbrd.h>
#include <wx/settings.h>

#include "core/dialogs/KtDlgWindow.h"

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
    const int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    m_spin = new KtSpinButtonCtrl(GetParent(), *this, GetId(),
                                  wxRect(client.GetRight() - width + 1, client.GetTop(), width, client.GetHeight()));
    if (!m_spin)
        return false;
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
    if (!m_spin) {
        SetSize(ToWx(rect));
        return;
    }
    const wxSize spin = m_spin->GetSize();
    m_spin->Move(rect.right - spin.GetWidth(), rect.top);
    SetSize(wxRect(rect.left, rect.top, rect.Width() - spin.GetWidth() + 2, rect.Height()));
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

void KtCtlEdit::OnRightUp(wxMouseEvent& event)
{
    m_control.SetCurrent();
    event.Skip();
}

void KtCtlEdit::OnHelp(wxHelpEvent&) {} // swallowed: the control's own help stands

void KtCtlDataInstallWx() { KtCtlDataSetWindowFactory(MakeEdit); }
