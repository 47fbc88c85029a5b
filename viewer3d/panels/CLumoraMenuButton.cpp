/*
 * Opens the button's popup menu at the cursor and passes a chosen item to the handler; an empty
 * menu opens nothing.
 */
#include "viewer3d/panels/CLumoraMenuButton.h"

#include <wx/utils.h>

namespace solidor {

CLumoraMenuButton::CLumoraMenuButton(wxWindow* parent, int id, const wxString& caption)
    : wxButton(parent, id, caption, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT)
{
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Open(); });
}

void CLumoraMenuButton::Open()
{
    if (m_menu.Items().empty())
        return;
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    const CUIMenuItem* chosen = m_menu.Track(at.x, at.y, this);
    if (chosen && m_handler) {
        // Copied because the handler may refill the menu through Menu() while it still uses the
        // item.
        const CUIMenuItem item = *chosen;
        m_handler(item);
    }
}

} // namespace solidor
