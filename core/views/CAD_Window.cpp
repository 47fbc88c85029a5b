#include "core/views/CAD_Window.h"

#include <wx/window.h>

#include <algorithm>
#include <cstdint>
#include <limits>

wxDEFINE_EVENT(KT_EVT_QUERY_END_SESSION, KtQueryEndSessionEvent);

KtQueryEndSessionEvent::KtQueryEndSessionEvent() : wxEvent(wxID_ANY, KT_EVT_QUERY_END_SESSION) {}

int CAD_QueryEndSessionChildren(wxWindow* parent, wxWindow* skip)
{
    if (!parent)
        return 1;
    // A copy: a handler may close or make windows while it is asked.
    const wxWindowList children = parent->GetChildren();
    for (wxWindow* child : children) {
        if (child == skip || child->IsTopLevel())
            continue;
        KtQueryEndSessionEvent query;
        query.SetEventObject(child);
        child->GetEventHandler()->ProcessEvent(query);
        if (query.Refused())
            return 0;
    }
    return 1;
}

wxCursor CAD_GetClassCursor(wxWindow* window)
{
    return window ? window->GetCursor() : wxCursor();
}

namespace {

// Rectangles near the ends of the int range keep to it instead of wrapping.
int Clamped(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The corners are converted one by one; width and height follow from them.
void ConvertCorners(PfRect& rect, wxPoint (*convert)(wxWindow*, const wxPoint&), wxWindow* window)
{
    const wxPoint first = convert(window, wxPoint(rect.x, rect.y));
    const wxPoint second = convert(window,
        wxPoint(Clamped(int64_t(rect.x) + rect.width), Clamped(int64_t(rect.y) + rect.height)));
    rect.x = first.x;
    rect.y = first.y;
    rect.width = Clamped(int64_t(second.x) - first.x);
    rect.height = Clamped(int64_t(second.y) - first.y);
}

} // namespace

void CAD_ClientToScreenRect(wxWindow* window, PfRect& rect)
{
    if (window)
        ConvertCorners(rect, [](wxWindow* w, const wxPoint& p) { return w->ClientToScreen(p); }, window);
}

void CAD_ScreenToClientRect(wxWindow* window, PfRect& rect)
{
    if (window)
        ConvertCorners(rect, [](wxWindow* w, const wxPoint& p) { return w->ScreenToClient(p); }, window);
}
