#pragma once
// Small window helpers of the drawing core: a window's cursor, rectangles
// between client and screen coordinates, and the end-session query of a
// window's children.
#include <wx/cursor.h>
#include <wx/event.h>

#include "platform/PfGdiTypes.h"

class wxWindow;

// Asked of a window before the session or the program ends: a window that
// must not close yet (a changed text whose saving was cancelled or failed)
// calls Refuse.
class KtQueryEndSessionEvent : public wxEvent {
public:
    KtQueryEndSessionEvent();
    wxEvent* Clone() const override { return new KtQueryEndSessionEvent(*this); }
    void Refuse() { m_refused = true; }
    bool Refused() const { return m_refused; }

private:
    bool m_refused = false;
};
wxDECLARE_EVENT(KT_EVT_QUERY_END_SESSION, KtQueryEndSessionEvent);

// Asks each child window of parent in turn, skipping skip and every
// top-level window the parent owns; 0 at the first that refuses (the
// later ones are not asked), 1 when closing may go on. No parent: 1.
int CAD_QueryEndSessionChildren(wxWindow* parent, wxWindow* skip);

// The cursor the window shows when no command sets one; a null cursor
// without a window.
wxCursor CAD_GetClassCursor(wxWindow* window);

// Both corners of rect converted; no window: unchanged.
void CAD_ClientToScreenRect(wxWindow* window, PfRect& rect);
void CAD_ScreenToClientRect(wxWindow* window, PfRect& rect);
