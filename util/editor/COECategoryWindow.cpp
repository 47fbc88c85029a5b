/*
 * Builds the controls for one COECategory pane and keeps the two in step. Typing, selecting and
 * double-clicking go to the pane's handlers, while Reload copies the pane's name, entries and
 * selection back into the controls. The pane must outlive the window, which registers itself in
 * its constructor and withdraws in its destructor.
 */
#include "util/editor/COECategoryWindow.h"

#include <wx/listbox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "util/editor/COECategory.h"

namespace {
wxString U(const std::string& text) { return wxString::FromUTF8(text); }
}

COECategoryWindow::COECategoryWindow(wxWindow* parent, COECategory& pane, const wxPoint& place, const wxSize& size)
    : wxPanel(parent, oe::kTemplateCategory, place, size), m_pane(pane)
{
    // The static_cast comes first so that the pointer handed over is the wxWindow base's address;
    // reinterpreting the derived pointer directly would skip any base adjustment.
    pane.SetWindow(reinterpret_cast<PfWindow*>(static_cast<wxWindow*>(this)));
    new wxStaticBox(this, 7252, "Category Properties", wxPoint(4, 4), wxSize(size.x - 8, size.y - 8));
    new wxStaticText(this, 7253, "Category Name:", wxPoint(16, 34));
    m_nameBox = new wxTextCtrl(this, COECategory::kIdcName, wxString(), wxPoint(130, 28), wxSize(size.x - 150, -1));
    m_nameText = new wxStaticText(this, COECategory::kIdcNameText, wxString(), wxPoint(130, 34));
    new wxStaticText(this, 7254, "SubCategories", wxPoint(16, 70));
    m_list = new wxListBox(this, COECategory::kIdcList, wxPoint(16, 90), wxSize(size.x - 36, size.y - 110));
    m_nameBox->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (!m_updating)
            m_pane.OnEnUpdateCategoryname(std::string(m_nameBox->GetValue().utf8_str()));
    });
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) { m_pane.OnSelect(e.GetSelection()); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent& e) {
        // The double-click handler works on the pane's selected entry, so the clicked index has to
        // be set first.
        m_pane.OnSelect(e.GetSelection());
        m_pane.OnLbnDblclkSubcategorylist();
    });
    Reload();
}

COECategoryWindow::~COECategoryWindow() { m_pane.SetWindow(nullptr); }

void COECategoryWindow::Reload()
{
    m_updating = true;
    const bool editable = m_pane.IsNameEditable();
    m_nameBox->Show(editable);
    m_nameBox->Enable(editable);
    m_nameText->Show(!editable);
    m_nameText->Enable(!editable);
    const wxString name = U(m_pane.GetName());
    // ChangeValue raises no wxEVT_TEXT, unlike SetValue, and skipping an equal text leaves the
    // caret where the user is typing.
    if (m_nameBox->GetValue() != name)
        m_nameBox->ChangeValue(name);
    m_nameText->SetLabel(name);
    wxArrayString items;
    for (const COECategory::Entry& e : m_pane.Entries())
        items.Add(U(e.text));
    if (items != m_list->GetStrings())
        m_list->Set(items);
    if (m_pane.GetSelection() >= 0)
        m_list->SetSelection(m_pane.GetSelection());
    else if (m_list->GetSelection() != wxNOT_FOUND)
        m_list->DeselectAll();
    m_updating = false;
}
