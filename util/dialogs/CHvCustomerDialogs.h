#pragma once
// The windows of the customer chooser and editor on wxWidgets. They show
// the dialogs' members, hand every button to the dialogs' handlers and
// redraw from what the handlers leave; one CHvCustomerDialogViews object is
// installed by each program at start-up.
#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include "util/customers/CustomerDialogViews.h"

class CDlgChooseCustomer;
class CDlgCustomerData;
class wxBitmapButton;
class wxButton;
class wxListCtrl;
class wxListEvent;

class CHvCustomerDialogViews : public ICustomerDialogViews {
public:
    int RunCustomerEditor(CDlgCustomerData& dialog) override;
    int RunCustomerChooser(CDlgChooseCustomer& dialog) override;
};

// The editor's window over its dialog's members.
class CHvCustomerEditorWindow : public wxDialog {
public:
    CHvCustomerEditorWindow(wxWindow* parent, CDlgCustomerData& data);
    ~CHvCustomerEditorWindow() override;
    // OK: the controls into the members and the checks; true when it closes.
    bool Confirm();

private:
    void CopyToMembers();
    CDlgCustomerData& m_data;
};

// The chooser's window: letter tabs, the list, Add, Delete, Edit, OK, Cancel.
class CHvCustomerChooserWindow : public wxDialog {
public:
    CHvCustomerChooserWindow(wxWindow* parent, CDlgChooseCustomer& data);
    ~CHvCustomerChooserWindow() override;
    // The list and tabs redrawn from the dialog's rows and letter.
    void ShowRows();
    // OK pressed: the dialog's checks; a modal window closes with their answer.
    void PressOk();
    wxListCtrl* List() const { return m_list; }

private:
    void TakeSelection();
    void OnButton(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    CDlgChooseCustomer& m_data;
    wxListCtrl* m_list = nullptr;
    std::vector<wxBitmapButton*> m_tabs;
};

// The letter strip: 35 by 23 pixel cells in two columns and 27 rows, "0"
// then "A" to "Z"; the left column a tab's look, the right one the current
// letter's. Drawn once.
const wxBitmap& HvUILetterStrip();
