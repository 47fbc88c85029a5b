#pragma once
// The wx window of a toolkit dialog or property page: it turns wx events into
// the messages of its dialog procedure (buttons into Command, F1 into Help,
// the close box into Command with Cancel, timers into Timer) and ends with
// the value CAD_DlgEnd gives it.
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <map>
#include <memory>

#include "core/dialogs/CAD_Dlg.h"

// The typed event a property sheet posts to its current page to have it laid
// out again (the private relayout message of the sheets).
wxDECLARE_EVENT(KT_EVT_DLG_RELAYOUT, wxCommandEvent);

inline PfWindow* KtPf(wxWindow* window)
{
    return reinterpret_cast<PfWindow*>(window);
}
inline wxWindow* KtWx(PfWindow* window)
{
    return reinterpret_cast<wxWindow*>(window);
}

// What a dialog window and a page have in common: the procedure and the
// events that reach it.
class KtDlgEvents {
public:
    KtDlgEvents(wxWindow& window, KtDlgProc proc, intptr_t initParam);
    virtual ~KtDlgEvents() = default;

    intptr_t Send(KtDlgMsg message, intptr_t wParam = 0, intptr_t lParam = 0);
    // Timers of the procedure by id: started again with a new period.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool TimerRunning(int id) const;

protected:
    void BindEvents();
    void OnButton(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnListSelection(wxCommandEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnContext(wxContextMenuEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnRelayout(wxCommandEvent& event);

    wxWindow& m_window;
    KtDlgProc m_proc;
    intptr_t m_initParam;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
};

class KtDlgWindow : public wxDialog, public KtDlgEvents {
public:
    KtDlgWindow(wxWindow* owner, KtDlgProc proc, intptr_t initParam);
    ~KtDlgWindow() override;
    // Builds the layout and sends InitDialog; false when there is no layout.
    bool Create(KtDlgLayout layout);
    // The window of a procedure's dialog, or null.
    static KtDlgWindow* Of(PfWindow* window);
    // The procedure's Destroy message, once, while the controls still exist.
    void SendDestroy();
    // Sends InitDialog now, once: a modeless window is initialised when it
    // is made, not each time it is shown.
    void SendInitialisation();

private:
    void OnClose(wxCloseEvent& event);
    void OnInit(wxInitDialogEvent& event);
    bool m_destroySent = false;
    bool m_initSent = false;
};

class KtDlgPage : public wxPanel, public KtDlgEvents {
public:
    KtDlgPage(wxWindow* parent, KtPropSheetPage& record);
    ~KtDlgPage() override;
    bool Build();
    KtPropSheetPage& Record() { return m_record; }

private:
    KtPropSheetPage& m_record;
};

// Sends a message to the procedure of a toolkit window (dialog or page); 0
// for any other window.
intptr_t KtDlgSend(PfWindow* window, KtDlgMsg message, intptr_t wParam = 0, intptr_t lParam = 0);
// The timers of a toolkit window's procedure.
void KtDlgSetTimer(PfWindow* window, int id, int milliseconds);
void KtDlgKillTimer(PfWindow* window, int id);
