#pragma once
// A control's command as its bar, or for a dialog's control the main window,
// receives it: the command id and the whole value the control reports (a
// row, a layer handle, a code; By-Layer -1 and By-Symbol -2 keep their
// sign), with the window of the control (or of its dialog) that sent it.
// The bar takes it as a button event (id: the command, GetInt(): the
// value); the main window as a menu command of that id, which its command
// routing runs. Posted, so it arrives after the control's own click ended.
#include <wx/event.h>

class wxWindow;

class KtCtlCommandEvent : public wxCommandEvent {
public:
    KtCtlCommandEvent(wxEventType type, int command, long value, wxWindow* sender);
    wxEvent* Clone() const override { return new KtCtlCommandEvent(*this); }

    int Command() const { return GetId(); }
    long Value() const { return GetExtraLong(); }
    wxWindow* Sender() const { return m_sender; }

private:
    wxWindow* m_sender;
};

// Queues the command for a bar's window (nothing without one).
void KtCtlPostCommand(wxWindow* bar, int command, long value, wxWindow* sender);
// Queues the command for the main window as a menu command.
void KtCtlPostMainCommand(wxWindow* main, int command, long value, wxWindow* sender);
