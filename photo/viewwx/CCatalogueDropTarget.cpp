/*
 * Keeps a map from each registered window to its acceptance test and, for a drop point, climbs
 * from the window found there to the nearest registered one.
 */
#include "photo/viewwx/CCatalogueDropTarget.h"

#include <map>

#include <wx/utils.h>
#include <wx/window.h>

namespace {

std::map<wxWindow*, CCatalogueDropTarget::Accepts>& Targets()
{
    // Created on first use, so registering does not depend on the order of static initialisation.
    static std::map<wxWindow*, CCatalogueDropTarget::Accepts> targets;
    return targets;
}

} // namespace

void CCatalogueDropTarget::Register(wxWindow* window, Accepts accepts)
{
    if (!window || !accepts)
        return;
    // Registering a window again replaces its test.
    Targets()[window] = std::move(accepts);
    // A child's destruction reaches its parents too: only the window's own counts.
    window->Bind(wxEVT_DESTROY, [window](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == window)
            Targets().erase(window);
        event.Skip();
    });
}

wxWindow* CCatalogueDropTarget::At(const wxPoint& screen)
{
    for (wxWindow* w = wxFindWindowAtPoint(screen); w; w = w->GetParent()) {
        const auto found = Targets().find(w);
        // The nearest registered window decides alone; when it refuses, its parents are not asked.
        if (found != Targets().end())
            return found->second() ? w : nullptr;
        // Stopping here keeps a drop on a dialog from reaching the window that owns the dialog.
        if (w->IsTopLevel())
            break;
    }
    return nullptr;
}
