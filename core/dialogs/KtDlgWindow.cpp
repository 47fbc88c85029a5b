/*
 * Translates wxWidgets events into messages for a dialog procedure. KtDlgEvents holds the window,
 * its procedure and its timers, and KtDlgWindow and KtDlgPage both build on it, one as a dialog of
 * its own and one as a property sheet page. A layout function fills the window in Create or Build;
 * from then on events pass through Send, and the procedure's answer decides whether help and
 * context menu events go further. The free functions at the end find the right class behind a
 * PfWindow.
 */
#include "core/dialogs/KtDlgWindow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/cshelp.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

// Sent to a dialog or page window, this event reaches the procedure as KtDlgMsg::Relayout.
wxDEFINE_EVENT(KT_EVT_DLG_RELAYOUT, wxCommandEvent);

namespace {

constexpr intptr_t kCommandClicked = 0;

} // namespace

KtDlgEvents::KtDlgEvents(wxWindow& window, KtDlgProc proc, intptr_t initParam)
    : m_window(window), m_proc(proc), m_initParam(initParam)
{
}

// Without a procedure the answer is 0, the same as a message not handled.
intptr_t KtDlgEvents::Send(KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    return m_proc ? m_proc(KtPf(&m_window), message, wParam, lParam) : 0;
}

// Command events travel from a control up through its parents, so binding at the window catches
// those of all its controls.
void KtDlgEvents::BindEvents()
{
    m_window.Bind(wxEVT_BUTTON, &KtDlgEvents::OnButton, this);
    m_window.Bind(wxEVT_CHECKBOX, &KtDlgEvents::OnCheck, this);
    m_window.Bind(wxEVT_RADIOBUTTON, &KtDlgEvents::OnCheck, this);
    m_window.Bind(wxEVT_LISTBOX, &KtDlgEvents::OnListSelection, this);
    m_window.Bind(wxEVT_HELP, &KtDlgEvents::OnHelp, this);
    m_window.Bind(wxEVT_CONTEXT_MENU, &KtDlgEvents::OnContext, this);
    m_window.Bind(KT_EVT_DLG_RELAYOUT, &KtDlgEvents::OnRelayout, this);
}

void KtDlgEvents::OnButton(wxCommandEvent& event)
{
    // The procedure decides: a button it does not handle does nothing, as
    // the dialogs close only through CAD_DlgEnd.
    const int id = event.GetId() == wxID_OK ? kDlgIdOk : event.GetId() == wxID_CANCEL ? kDlgIdCancel : event.GetId();
    // The low 16 bits of wParam carry the id and the bits above them the notification code. A
    // click has code 0, so Cancel arrives as plain kDlgIdCancel, while a list selection adds
    // kDlgCodeListSelChange shifted by 16.
    Send(KtDlgMsg::Command, (id & 0xFFFF) | (kCommandClicked << 16), reinterpret_cast<intptr_t>(event.GetEventObject()));
}

void KtDlgEvents::OnCheck(wxCommandEvent& event)
{
    Send(KtDlgMsg::Command, event.GetId() & 0xFFFF, reinterpret_cast<intptr_t>(event.GetEventObject()));
    event.Skip();
}

void KtDlgEvents::OnListSelection(wxCommandEvent& event)
{
    Send(KtDlgMsg::Command, (event.GetId() & 0xFFFF) | (kDlgCodeListSelChange << 16),
        reinterpret_cast<intptr_t>(event.GetEventObject()));
    event.Skip();
}

void KtDlgEvents::OnHelp(wxHelpEvent& event)
{
    wxWindow* target = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!target)
        target = &m_window;
    // Help passes the control's id and then its pointer; the context menu message passes the
    // pointer first. An answer of 0 skips the event on to the toolkit.
    if (!Send(KtDlgMsg::Help, target->GetId(), reinterpret_cast<intptr_t>(target)))
        event.Skip();
}

void KtDlgEvents::OnContext(wxContextMenuEvent& event)
{
    wxWindow* target = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!Send(KtDlgMsg::ContextMenu, reinterpret_cast<intptr_t>(target ? target : &m_window), 0))
        event.Skip();
}

void KtDlgEvents::OnTimer(wxTimerEvent& event)
{
    Send(KtDlgMsg::Timer, event.GetId(), 0);
}

void KtDlgEvents::OnRelayout(wxCommandEvent& /*event*/)
{
    Send(KtDlgMsg::Relayout, 0, 0);
}

// The first call for an id creates the timer and binds its handler; later calls only restart it
// with the new interval. It repeats until KillTimer, which keeps the stopped timer in the map for
// reuse.
void KtDlgEvents::SetTimer(int id, int milliseconds)
{
    auto& timer = m_timers[id];
    if (!timer) {
        timer = std::make_unique<wxTimer>(&m_window, id);
        m_window.Bind(wxEVT_TIMER, &KtDlgEvents::OnTimer, this, id);
    }
    timer->Start(milliseconds, wxTIMER_CONTINUOUS);
}

void KtDlgEvents::KillTimer(int id)
{
    auto it = m_timers.find(id);
    if (it != m_timers.end() && it->second)
        it->second->Stop();
}

bool KtDlgEvents::TimerRunning(int id) const
{
    auto it = m_timers.find(id);
    return it != m_timers.end() && it->second && it->second->IsRunning();
}

KtDlgWindow::KtDlgWindow(wxWindow* owner, KtDlgProc proc, intptr_t initParam)
    : wxDialog(), KtDlgEvents(*this, proc, initParam)
{
    // Set before Create, since the context help button has to be known when the window is made.
    // wxWS_EX_BLOCK_EVENTS keeps the dialog's command events from travelling on to its owner.
    SetExtraStyle(wxDIALOG_EX_CONTEXTHELP | wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    BindEvents();
    Bind(wxEVT_CLOSE_WINDOW, &KtDlgWindow::OnClose, this);
    Bind(wxEVT_INIT_DIALOG, &KtDlgWindow::OnInit, this);
}

KtDlgWindow::~KtDlgWindow()
{
    // Timers stop before the Destroy message, so no tick follows it. The message goes out from
    // this body while the window is still a whole KtDlgWindow the procedure can use.
    for (auto& [id, timer] : m_timers)
        if (timer)
            timer->Stop();
    SendDestroy();
}

void KtDlgWindow::SendDestroy()
{
    if (m_destroySent)
        return;
    // Set before sending, so a procedure that leads back here does not get the message twice.
    m_destroySent = true;
    Send(KtDlgMsg::Destroy);
}

// False when there is no layout or the layout fails; the window then stays without its final size.
bool KtDlgWindow::Create(KtDlgLayout layout)
{
    if (!layout || !layout(KtPf(this)))
        return false;
    if (!GetSizer()) {
        // A layout that placed its controls itself still gets a fitting size.
        Fit();
    } else {
        // Fits the window to its contents and makes that size the smallest the user can drag it
        // to.
        GetSizer()->SetSizeHints(this);
    }
    // Escape presses the Cancel button, as in every dialog: the toolkit
    // looks for its own cancel id, which a layout's Cancel of the dialogs'
    // ids does not carry.
    if (dynamic_cast<wxButton*>(FindWindow(kDlgIdCancel)))
        SetEscapeId(kDlgIdCancel);
    return true;
}

KtDlgWindow* KtDlgWindow::Of(PfWindow* window)
{
    return window ? dynamic_cast<KtDlgWindow*>(KtWx(window)) : nullptr;
}

void KtDlgWindow::OnClose(wxCloseEvent& /*event*/)
{
    // The close box is the Cancel button, as the procedure sees it.
    Send(KtDlgMsg::Command, kDlgIdCancel, 0);
}

void KtDlgWindow::OnInit(wxInitDialogEvent& /*event*/)
{
    if (m_initSent)
        return;
    Send(KtDlgMsg::InitDialog, 0, m_initParam);
}

void KtDlgWindow::SendInitialisation()
{
    if (m_initSent)
        return;
    m_initSent = true;
    Send(KtDlgMsg::InitDialog, 0, m_initParam);
}

// The record's address is the page's init parameter and a reference to it is kept, so the record
// has to outlive the page.
KtDlgPage::KtDlgPage(wxWindow* parent, KtPropSheetPage& record)
    : wxPanel(parent, record.idTemplate & 0xFFFF), KtDlgEvents(*this, record.dlgProc, reinterpret_cast<intptr_t>(&record)),
      m_record(record)
{
    BindEvents();
}

KtDlgPage::~KtDlgPage()
{
    for (auto& [id, timer] : m_timers)
        if (timer)
            timer->Stop();
    Send(KtDlgMsg::Destroy);
}

bool KtDlgPage::Build()
{
    // A layout given in the record wins; otherwise one is looked up by instance and template id.
    const KtDlgLayout layout = m_record.hTemplate ? m_record.hTemplate
                                                  : KtDlgFindLayout(m_record.hInstance, m_record.idTemplate);
    if (!layout || !layout(KtPf(this)))
        return false;
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    return true;
}

// Gives the procedure's answer, or 0 for a null window and for one that is neither a dialog nor a
// page of these classes.
intptr_t KtDlgSend(PfWindow* window, KtDlgMsg message, intptr_t wParam, intptr_t lParam)
{
    if (!window)
        return 0;
    wxWindow* w = KtWx(window);
    if (auto* dialog = dynamic_cast<KtDlgWindow*>(w))
        return dialog->Send(message, wParam, lParam);
    if (auto* page = dynamic_cast<KtDlgPage*>(w))
        return page->Send(message, wParam, lParam);
    return 0;
}

void KtDlgSetTimer(PfWindow* window, int id, int milliseconds)
{
    // A null pointer fails both casts, so a null window is simply ignored.
    wxWindow* w = window ? KtWx(window) : nullptr;
    if (auto* dialog = dynamic_cast<KtDlgWindow*>(w))
        dialog->SetTimer(id, milliseconds);
    else if (auto* page = dynamic_cast<KtDlgPage*>(w))
        page->SetTimer(id, milliseconds);
}

void KtDlgKillTimer(PfWindow* window, int id)
{
    wxWindow* w = window ? KtWx(window) : nullptr;
    if (auto* dialog = dynamic_cast<KtDlgWindow*>(w))
        dialog->KillTimer(id);
    else if (auto* page = dynamic_cast<KtDlgPage*>(w))
        page->KillTimer(id);
}
