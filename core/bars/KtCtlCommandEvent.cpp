/*
 * Builds the event that carries a control's command and queues it on the target window;
 * wxQueueEvent takes ownership of the event, so nothing here deletes it.
 */
#include "core/bars/KtCtlCommandEvent.h"

#include <wx/window.h>

KtCtlCommandEvent::KtCtlCommandEvent(wxEventType type, int command, long value, wxWindow* sender)
    : wxCommandEvent(type, command), m_sender(sender)
{
    // Value() reads the long stored here, while GetInt() gives the same value cast to int.
    SetExtraLong(value);
    SetInt(static_cast<int>(value));
    if (sender)
        SetEventObject(sender);
}

void KtCtlPostCommand(wxWindow* bar, int command, long value, wxWindow* sender)
{
    if (bar)
        wxQueueEvent(bar, new KtCtlCommandEvent(wxEVT_BUTTON, command, value, sender));
}

void KtCtlPostMainCommand(wxWindow* main, int command, long value, wxWindow* sender)
{
    if (main)
        wxQueueEvent(main, new KtCtlCommandEvent(wxEVT_MENU, command, value, sender));
}
