#pragma once
// A small button that shows its caption and, when pressed, opens its
// nested popup menu at the cursor; the chosen item goes to the handler.
#include <functional>

#include <wx/button.h>

#include "viewer3d/shell/CUIMenu.h"

namespace solidor {

class CLumoraMenuButton : public wxButton {
public:
    CLumoraMenuButton(wxWindow* parent, int id, const wxString& caption);

    CUIMenu& Menu() { return m_menu; }
    // Called with the chosen item; nothing is called when the menu closes
    // without a choice.
    void OnChoose(std::function<void(const CUIMenuItem&)> handler) { m_handler = std::move(handler); }
    // Opens the menu at the cursor as a press does.
    void Open();

private:
    CUIMenu m_menu;
    std::function<void(const CUIMenuItem&)> m_handler;
};

} // namespace solidor
