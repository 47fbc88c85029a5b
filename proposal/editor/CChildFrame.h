#pragma once
// A proposal window: an MDI child of the main window, in editor mode with
// the tabs Preview, Pricing and Properties (report, item grid with totals,
// header properties), or in report-view mode with the report alone.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/mdi.h>

#include "platform/PfIconTheme.h"
#include "proposal/shell/ProposalLoad.h"
#include "util/sql/CRegistry.h"

class wxNotebook;
class wxBookCtrlEvent;
class wxPanel;
class wxStaticText;
class wxButton;
class wxChoice;
class wxToolBar;
class wxUpdateUIEvent;
class wxCommandEvent;
class wxSizeEvent;
class wxFocusEvent;
class CHvDataGrid;
class CPropertyEditor;
class CPropertyNotifyEvent;
struct CHvGridCellLook;

namespace proposal {

class CReport;
class CReportApp;

class CChildFrame : public wxMDIChildFrame {
public:
    CChildFrame(wxMDIParentFrame* parent, bool editing);
    ~CChildFrame() override;

    // Builds the controls; false (the reason shown) when the window cannot be made.
    bool OnCreate();
    // Opens the template, shows the report, the header and the rows; false
    // when it cannot (the reason was shown).
    bool LoadProposal(const std::string& reportPath, const std::string& windowTitle,
                      const std::string& selectionFormula);
    bool LoadHeader(const std::string& selectionFormula);
    bool LoadRows();
    void FreeRows();
    // The grid's row-data request: the value array of row n, none outside.
    const HvVariantArray* OnGetRowData(int n) const;
    void UpdateTotals();
    double RoundAmount(double amount) const;
    void LayoutGridColumns();
    CHvGridCellLook OnCustomDrawCell(int row, int column, bool selected, const std::string& text) const;
    void OnGridEditState(int state);
    uint32_t OnGridHighlightColor() const;
    // The tool tip of a tool bar button; none for an id without one.
    std::optional<std::string> OnToolTipText(int id) const;
    void OnFontLarger();
    void OnFontSmaller();
    void SelectPage(int page);

    bool IsEditing() const { return m_bEditorMode; }
    bool IsAccountingConnected() const { return m_accounting; }

    // ---- State several parts share ------------------------------------------
    int m_iQuoteID = 0;
    int m_iCustomerID = 0;
    PriceRows m_aRows;
    CHvDataGrid* m_wndGrid = nullptr;
    CPropertyEditor* m_wndProperties = nullptr;
    bool m_bItemsChanged = false;
    bool m_bEditPending = false;
    int m_iRounding = 0;
    double m_dOverrideTotal = 0;
    int m_iGridFontSize = 8;
    int m_iNeededWidth = 0;
    std::array<int, 24> m_aiColumnWidth{};
    bool m_bShowTaxRate = true, m_bShowHST = false, m_bShowPST = false, m_bShowGST = false;
    std::string m_strReportPath, m_strWindowTitle, m_strSelectionFormula, m_strCustomerQBID;
    std::string m_strZeroAmount;
    // The report layer's application object, and the report shown.
    std::unique_ptr<CReportApp> m_pReportApp;
    std::unique_ptr<CReport> m_pReport;
    CRegistry m_registry;

    wxNotebook* m_wndTab = nullptr;
    wxPanel* m_wndViewer = nullptr;
    wxStaticText* m_wndReportText = nullptr;
    wxToolBar* m_wndToolBar = nullptr;
    // The totals row, statics 201 to 208: each label and its amount.
    wxStaticText* m_wndTaxableLabel = nullptr;
    wxStaticText* m_wndTaxable = nullptr;
    wxStaticText* m_wndExemptLabel = nullptr;
    wxStaticText* m_wndExempt = nullptr;
    wxStaticText* m_wndTaxesLabel = nullptr;
    wxStaticText* m_wndTaxes = nullptr;
    wxStaticText* m_wndTotalLabel = nullptr;
    wxStaticText* m_wndTotal = nullptr;
    wxButton* m_btnOverride = nullptr;
    wxStaticText* m_wndTermsLabel = nullptr;
    wxChoice* m_wndTerms = nullptr;

private:
    wxPanel* m_pages[3] = {nullptr, nullptr, nullptr};
    bool m_bEditorMode;
    bool m_accounting = false;
    bool m_amountsSaid = false;
    std::string m_moneyMask, m_twoDecimalMask;

    void BuildToolBar(wxWindow* parent);
    void CreateGrid(wxWindow* parent);
    void CreateProperties(wxWindow* parent);
    void ApplyGridFont();
    void LayoutPricing();
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    std::array<wxStaticText*, 8> Totals() const;
    void OnTabSelChange(wxBookCtrlEvent& event);
    void OnAddDropDown(wxCommandEvent& event);
    void OnCommand(wxCommandEvent& event);
    void OnUpdateAddItems(wxUpdateUIEvent& event);
    void OnUpdateItemCommand(wxUpdateUIEvent& event);
    void OnUpdateFontLarger(wxUpdateUIEvent& event);
    void OnUpdateFontSmaller(wxUpdateUIEvent& event);
    void OnPropertyNotify(CPropertyNotifyEvent& event);

public:
    // ---- Handlers of later parts: each says it is not built yet ---------------
    void SaveHeaderProperty(long category, long property, const std::string& value);
    void OnHeaderPropertyButton(long category, long property);
    void OnAddFromCategory();
    void OnDeleteItem();
    void OnEditItem();
    void OnMoveItemDown();
    void OnMoveItemUp();
    void OnRefreshPrices();
    void OnProposalSummary();
    void OnCreateEstimate();
    void OnRefreshFromGreenhouse();
    void OnOverrideTotal();
    void OnTermsSelected();
    void OnAddItem();
    void OnAddBySKU();
    void OnAddFromProject();
    void OnAddFromFavorites();
    void OnSearch();
    void OnAddFavorite();
    void OnAddAssembly();
    void OnAddDiscount();
    void RecalcEditedRow(int row);
    void OnCellChanged(int column, int row);
    void FillPickList(int column);
    void SaveDetailCell(int record);
    void DeleteDetailRow(int record);
    void InsertProposalRow();
};

// Makes a proposal window in parent, builds it and loads the proposal; the
// window shown, or none (and no window left) when it could not be made or
// loaded, the reason shown.
// The tool bar's drawn button pictures and the list of their commands, as
// the program embeds them.
const PfButtonSheet& ToolBarSheet();

CChildFrame* OpenProposalWindow(wxMDIParentFrame* parent, bool editing, const std::string& reportPath,
                                const std::string& windowTitle, const std::string& selectionFormula);

} // namespace proposal
