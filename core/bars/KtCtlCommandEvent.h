#pragma once
// A control's command as its bar (or, for a dialog's control, the main
// window) receives it: the command id and the whole value the control
// reports (a row, a layer handle, a code; By-Layer -1 and By-Symbol -2 keep
// their sign), with the window of the control that sent it. Posted, so it
// arrives after the control's own click has ended; as a command event it
// climbs to the parent windows when the target does not handle it.
#include <wx/event.h>

class KtCtl;

class KtCtlCommandEvent : public wxCommandEvent {
public:
    KtCtlCommandEvent(wxEventType type = wxEVT_NULL, int command = 0, long value = 0, wxWindow* sender = nullptr);
    wxEvent* Clone() const override { return new KtCtlCommandEvent(*this); }

    int Command() const { return GetId(); }
    long Value() const { return GetExtraLong(); }
    wxWindow* Sender() const { return m_sender; }

private:
    wxWindow* m_sender;
};

wxDECLARE_EVENT(KT_EVT_CTL_COMMAND, KtCtlCommandEvent);

// Queues the command for target (nothing without one).
void KtCtlPostCommand(wxWindow* target, int command, long value, wxWindow* sender);
