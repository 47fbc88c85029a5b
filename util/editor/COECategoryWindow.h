#pragma once
// The category pane's window: the name (an edit box, or a read-only text
// for a node that cannot be renamed) and the list of subcategories. It shows
// what the pane holds and hands it the user's typing, choice and double click.
#include <wx/panel.h>

class COECategory;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

class COECategoryWindow : public wxPanel {
public:
    COECategoryWindow(wxWindow* parent, COECategory& pane, const wxPoint& place, const wxSize& size);
    ~COECategoryWindow() override;
    wxTextCtrl* NameBox() const { return m_nameBox; }
    wxStaticText* NameText() const { return m_nameText; }
    wxListBox* List() const { return m_list; }
    // Shows what the pane holds now.
    void Reload();

private:
    COECategory& m_pane;
    wxTextCtrl* m_nameBox = nullptr;
    wxStaticText* m_nameText = nullptr;
    wxListBox* m_list = nullptr;
    bool m_updating = false;
};
