#include "core/bars/KtCtlCommandEvent.h"

#include <wx/window.h>

wxDEFINE_EVENT(KT_EVT_CTL_COMMAND, KtCtlCommandEvent);

KtCtlCommandEvent::KtCtlCommandEvent(wxEventType type, int command, long value, wxWindow* sender)
    : wxCommandEvent(type, command), m_sender(sender)
{
    SetExtraLong(value);
    SetInt(static_cast<int>(value));
    if (sender)
        SetEventObject(sender);
}

void KtCtlPostCommand(wxWindow* target, int command, long value, wxWindow* sender)
{
    if (target)
        wxQueueEvent(target, new KtCtlCommandEvent(KT_EVT_CTL_COMMAND, command, value, sender));
}
