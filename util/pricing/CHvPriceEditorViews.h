#pragma once
// The windows of the price grids ("Object Prices", "Object Prices by
// Project") and of the Price Details dialog on wxWidgets. They show the
// dialogs' members, hand every click, key and cell edit to the dialogs'
// handlers and redraw from what the handlers leave; the grid is the shared
// data grid over the dialog's rows. One CHvPriceEditorViews object is
// installed by each program at start-up.
#include <wx/dialog.h>

#include "util/pricing/PriceEditorViews.h"

class CEditPickerCtrl;
class CHvDataGrid;
class CPriceGridEditor;
class wxButton;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxStaticText;
class wxTextCtrl;
class wxToolBar;

class CHvPriceEditorViews : public IPriceEditorViews {
public:
    int RunPriceEditor(CPriceGridEditor& dialog) override;
    int RunPriceDetails(CDlgPriceItemDetails& dialog) override;
};

// A price grid's window over its dialog.
class CHvPriceEditorWindow : public wxDialog {
public:
    CHvPriceEditorWindow(wxWindow* parent, CPriceGridEditor& data);
    ~CHvPriceEditorWindow() override;
    // The list, combo, labels and picker redrawn from the dialog's members.
    void ShowState();
    wxListCtrl* List() const { return m_list; }
    CHvDataGrid* Grid() const { return m_grid; }
    wxToolBar* ToolBar() const { return m_toolbar; }
    wxChoice* Combo() const { return m_combo; }
    CPriceGridEditor& Data() const { return m_data; }

private:
    void CreateControls();
    void LayoutControls();
    void CalculatePosition();
    int ToolbarWidth() const;
    int ToolbarHeight() const;
    void ApplyFont();
    void FitColumns();
    void OnTool(wxCommandEvent& event);
    CPriceGridEditor& m_data;
    wxListCtrl* m_list = nullptr;
    CHvDataGrid* m_grid = nullptr;
    wxToolBar* m_toolbar = nullptr;
    wxChoice* m_combo = nullptr;
    wxStaticText *m_sizeLabel = nullptr, *m_methodLabel = nullptr, *m_method = nullptr, *m_rateLabel = nullptr,
                 *m_rate = nullptr, *m_projectLabel = nullptr;
    CEditPickerCtrl* m_project = nullptr;
    wxButton* m_close = nullptr;
    bool m_ready = false;
};

// The Price Details window over its dialog.
class CHvPriceDetailsWindow : public wxDialog {
public:
    CHvPriceDetailsWindow(wxWindow* parent, CDlgPriceItemDetails& data);
    ~CHvPriceDetailsWindow() override;
    // OK: the controls into the dialog and its checks; true when it closes.
    bool Confirm();

private:
    // The edit of that id again as the dialog has its text.
    void ShowTyped(int id);
    void ShowComputed();
    CDlgPriceItemDetails& m_data;
    bool m_ready = false;
};
