/*
 * Shows one proposal in an MDI child window, either as a plain report view or, in editor mode, as
 * a notebook with a preview, a pricing grid and a property list. OpenProposalWindow sets the
 * order: constructor, OnCreate for the controls, then LoadProposal, which opens the report, reads
 * the header and then the price rows. The rows live in m_aRows; the grid fetches them by index
 * through a callback, and the totals are computed from the same rows and the tax properties. Code
 * shared by both modes tests the control pointers, since viewer mode creates no notebook, grid or
 * properties. Commands that would change the proposal's content end in refuse(), which reports
 * them and stores nothing.
 */
#include "proposal/editor/CChildFrame.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "platform/PfIconTheme.h"
#include "platform/PfMessage.h"
#include "platformwx/PfWxButtonImage.h"
#include "proposal/editor/EditorIds.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/LaterCallees.h"
#include "proposal/shell/ProposalCalc.h"
#include "proposal/shell/ProposalIds.h"
#include "proposal/shell/ProposalMenu.h"
#include "proposal/shell/ProposalReports.h"
#include "resources/proposal/ProposalStringIds.h"
#include "util/dialogs/CHvDataGrid.h"
#include "util/dialogs/CPropertyEditor.h"
#include "util/shared/CFormat.h"
#include "util/sql/CRegistry.h"

// These tables are defined elsewhere. The extern matters because a const object at namespace scope
// would otherwise be private to this source file.
extern const unsigned char g_proposalButtons16[];
extern const unsigned long g_proposalButtons16_size;
extern const unsigned char g_proposalButtonList[];
extern const unsigned long g_proposalButtonList_size;

namespace proposal {

namespace {

// Texts are held as UTF-8 in std::string and converted here on their way to the toolkit. Bytes
// that are not valid UTF-8 give an empty wxString, so a label that stays blank may point to a
// wrongly encoded text.
wxString wx(const std::string& text)
{
    return wxString::FromUTF8(text);
}

std::string text(unsigned id)
{
    return LoadProposalString(id);
}

void showMessage(const std::string& message, wxWindow* owner)
{
    PfMessageRequest r;
    r.text = message;
    r.kind = PfMessageKind::Error;
    r.parent = reinterpret_cast<PfWindow*>(owner);
    PfMessageBox(r);
}

// Hands back an open connection to the quote database, built from the settings at the time of the
// call. The callers here run it inside a try block for CSqlException and close the connection
// themselves once they have read what they need.
CSqlConnection openQuote()
{
    CRegistry settings;
    CSqlConnection c;
    c.SetDatabaseConnection(settings.GetQuoteServer(), settings.GetConnectionType());
    c.Open();
    return c;
}

// The grid's columns: caption, width, kind, mask and editing, by field.
struct ColumnRow {
    unsigned caption; // 0: the fixed "Row"
    int width;
    // Money takes its decimals from the company's rounding, MoneyTwo keeps two whatever the
    // rounding is, and Check makes a check box column without a mask.
    enum { Text, Money, MoneyTwo, Number, Check } format;
    bool editable;
};
// The position in this table is the column index used throughout: CreateGrid tests 0 and 3 by
// number, and LayoutGridColumns pairs column n with width entry n - 1. Inserting or moving a row
// here means changing those places and kColumnEms as well.
const ColumnRow kColumns[25] = {
    {0, 20, ColumnRow::Number, false},
    {kIdsColSku, 76, ColumnRow::Text, true},
    {kIdsColClassification, 170, ColumnRow::Text, true},
    {kIdsColAccount, 140, ColumnRow::Text, true},
    {kIdsColDescription, 140, ColumnRow::Text, true},
    {kIdsColSizeType, 56, ColumnRow::Text, true},
    {kIdsColLayer, 170, ColumnRow::Text, true},
    {kIdsColQty, 30, ColumnRow::Number, true},
    {kIdsColCost, 52, ColumnRow::Money, true},
    {kIdsColList, 52, ColumnRow::Money, true},
    {kIdsColDiscount, 66, ColumnRow::Number, true},
    {kIdsColNet, 60, ColumnRow::Money, false},
    {kIdsColMaterialSubTotal, 60, ColumnRow::Money, false},
    {kIdsColDelivery, 64, ColumnRow::Money, true},
    {kIdsColInstall, 64, ColumnRow::Money, true},
    {kIdsColGuarantee, 64, ColumnRow::Money, true},
    {kIdsColLabor, 64, ColumnRow::Money, false},
    {kIdsColFlatRate, 64, ColumnRow::MoneyTwo, true},
    {kIdsColHourlyRate, 64, ColumnRow::MoneyTwo, true},
    {kIdsColHours, 64, ColumnRow::Number, true},
    {kIdsColMethod, 56, ColumnRow::Text, true},
    {kIdsColSubTotal, 60, ColumnRow::Money, false},
    {kIdsColInclPlantList, 70, ColumnRow::Check, true},
    {kIdsColInclMaterialList, 70, ColumnRow::Check, true},
    {kIdsColMaterialTaxable, 70, ColumnRow::Check, true},
};

// Widths of columns 1 to 24 in widths of "m".
constexpr int kColumnEms[24] = {7, 15, 15, 15, 6, 15, 4, 6, 6, 7, 6, 8, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};

// Totals row: x and width of statics 201 to 208.
constexpr int kTotalsX[8] = {10, 94, 218, 302, 426, 510, 634, 718};
// Paired by index with kTotalsX, a caption and then its amount. The first amount starts at 94 and
// ends at 214, just before the next caption at 218; the last ends at 838, just before the override
// button that LayoutPricing puts at 840.
constexpr int kTotalsWidth[8] = {80, 120, 80, 120, 80, 120, 80, 120};

// The values are both indexes into m_pages and notebook positions, so they must match the order of
// the AddPage calls in OnCreate.
enum ePage : int { kPagePreview = 0, kPagePricing = 1, kPageProperties = 2 };

// A tool button's 16 x 16 picture, its alpha kept.
wxBitmap toolBitmap(int id)
{
    return wxBitmap(PfWxButtonImage("proposal", ToolBarSheet(), id, 16));
}

} // namespace

// The sheet is built on the first call and then shared. Building it inside the function means the
// size variables are read when a tool bar is first needed, not during the start-up of static
// objects, whose order across source files is not fixed.
const PfButtonSheet& ToolBarSheet()
{
    static const PfButtonSheet sheet{g_proposalButtons16, g_proposalButtons16_size, g_proposalButtonList,
        g_proposalButtonList_size};
    return sheet;
}

// Returns the shown window, or null without a parent or when a step fails. OnCreate must succeed
// before LoadProposal runs, because loading writes into the controls and uses the report
// application made there. Both steps tell the user about their own failure, so a caller needs no
// further message. A failed child goes through Destroy(), the toolkit's way to delete a window,
// and not through delete.
CChildFrame* OpenProposalWindow(wxMDIParentFrame* parent, bool editing, const std::string& reportPath,
                                const std::string& windowTitle, const std::string& selectionFormula)
{
    if (!parent)
        return nullptr;
    auto* child = new CChildFrame(parent, editing);
    if (!child->OnCreate() || !child->LoadProposal(reportPath, windowTitle, selectionFormula)) {
        child->Destroy();
        return nullptr;
    }
    child->Show(true);
    return child;
}

// Creates just the bare frame. Work that can fail is left to OnCreate, which can report it through
// its result. The font size is kept as the settings hold it; ApplyGridFont limits what is shown.
CChildFrame::CChildFrame(wxMDIParentFrame* parent, bool editing)
    : wxMDIChildFrame(parent, wxID_ANY, wxEmptyString), m_bEditorMode(editing)
{
    m_iGridFontSize = CRegistry().GetGridFontSize();
}

CChildFrame::~CChildFrame()
{
    // The report goes first, while the report application that opened it still exists.
    m_pReport.reset();
    // The grid is a child window, destroyed by the base class after this class's members are gone.
    // Its row callback captures this and reads m_aRows, so it is removed before the rows are
    // freed.
    if (m_wndGrid)
        m_wndGrid->get_Dataset().OnGetRowData = nullptr;
    FreeRows();
}

// Builds the controls for the chosen mode and returns false if the company's settings cannot be
// read, before any control exists. The tax flags, the rounding and m_accounting must be known
// first: the masks, the tool bar, the terms list and the visible properties all depend on them.
bool CChildFrame::OnCreate()
{
    // Tax layout and rounding from the company; a database that cannot be
    // read leaves no window.
    try {
        CSqlConnection c = openQuote();
        const CompanyLayout layout = ReadCompanyLayout(c, text(kIdsCanada));
        m_bShowTaxRate = layout.showTaxRate;
        m_bShowHST = layout.showHst;
        m_bShowPST = layout.showPst;
        m_bShowGST = layout.showGst;
        m_iRounding = layout.rounding;
        c.Close();
    } catch (const CSqlException& e) {
        DisplaySQLError(reinterpret_cast<PfWindow*>(GetParent()), e);
        return false;
    }
    CRegistry& settings = m_registry;
    // True when the accounting link is switched on and not set to its disconnected form. It
    // decides the tool bar layout, the Account column, the terms controls and whether LoadRows
    // looks up account names.
    m_accounting = settings.GetQuickBooksIntegration() && !settings.GetQuickBooksDisconnectedIntegration();
    SetTitle(wxEmptyString);
    Bind(wxEVT_SIZE, &CChildFrame::OnSize, this);
    Bind(wxEVT_SET_FOCUS, &CChildFrame::OnSetFocus, this);
    // Made before the modes part, because LoadProposal opens a report in both of them.
    m_pReportApp = std::make_unique<CReportApp>();

    // Viewer mode ends here with a panel and its text. m_wndTab, m_wndGrid and m_wndProperties are
    // not created, and later methods recognise this mode by testing them.
    if (!m_bEditorMode) {
        m_wndViewer = new wxPanel(this, kCtlViewer);
        m_wndReportText = new wxStaticText(m_wndViewer, wxID_ANY, wx(text(kIdsPreviewNotBuilt)), wxPoint(12, 12));
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(m_wndViewer, 1, wxEXPAND);
        SetSizer(sizer);
        return true;
    }

    m_wndTab = new wxNotebook(this, kCtlTab);
    for (int i = 0; i < 3; ++i)
        m_pages[i] = new wxPanel(m_wndTab, wxID_ANY);
    m_wndTab->AddPage(m_pages[kPagePreview], wx(text(kIdsTabPreview)), true);
    m_wndTab->AddPage(m_pages[kPagePricing], wx(text(kIdsTabPricing)));
    m_wndTab->AddPage(m_pages[kPageProperties], wx(text(kIdsTabProperties)));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndTab, 1, wxEXPAND);
    SetSizer(sizer);

    m_wndViewer = new wxPanel(m_pages[kPagePreview], kCtlViewer);
    m_wndReportText = new wxStaticText(m_wndViewer, wxID_ANY, wx(text(kIdsPreviewNotBuilt)), wxPoint(12, 12));
    auto* previewSizer = new wxBoxSizer(wxVERTICAL);
    previewSizer->Add(m_wndViewer, 1, wxEXPAND | wxALL, 6);
    m_pages[kPagePreview]->SetSizer(previewSizer);

    m_strZeroAmount = ZeroAmountText(settings.GetCurrencySymbol(), settings.GetCurrencyIndicator(), m_iRounding);
    wxWindow* pricing = m_pages[kPagePricing];
    BuildToolBar(pricing);
    const unsigned labels[4] = {kIdsTaxable, kIdsExempt, kIdsTaxes, kIdsTotal};
    // Addresses of the members, so that the loop can store each new control in its own field. The
    // order is that of kTotalsX and Totals(), and the control ids must run on without a gap from
    // kCtlTaxableLabel.
    wxStaticText** totals[8] = {&m_wndTaxableLabel, &m_wndTaxable, &m_wndExemptLabel, &m_wndExempt,
                                &m_wndTaxesLabel,   &m_wndTaxes,   &m_wndTotalLabel,  &m_wndTotal};
    // Even positions are captions and odd ones amounts: i = 4 takes labels[2], the Taxes caption,
    // and i = 5 is its amount, which starts as the zero text.
    for (int i = 0; i < 8; ++i)
        *totals[i] =
            new wxStaticText(pricing, kCtlTaxableLabel + i, i % 2 == 0 ? wx(text(labels[i / 2])) : wx(m_strZeroAmount));
    m_btnOverride = new wxButton(pricing, kCtlOverrideTotal, "Override Total");
    m_wndTermsLabel = new wxStaticText(pricing, kCtlTermsLabel, "Terms");
    m_wndTerms = new wxChoice(pricing, kCtlTermsList);
    m_wndTerms->Append("None Selected");
    m_wndTerms->SetSelection(0);
    m_wndTermsLabel->Show(m_accounting);
    m_wndTerms->Show(m_accounting);
    CreateGrid(pricing);
    // The notebook sizes its pages itself, so the pricing page is laid out again on its own size
    // event, not just on the frame's. Skip() lets the toolkit's own handling of the event go on.
    pricing->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
        LayoutPricing();
        e.Skip();
    });
    CreateProperties(m_pages[kPageProperties]);

    m_wndTab->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CChildFrame::OnTabSelChange, this);
    Bind(wxEVT_TOOL, &CChildFrame::OnCommand, this);
    Bind(wxEVT_MENU, &CChildFrame::OnCommand, this);
    Bind(wxEVT_BUTTON, &CChildFrame::OnCommand, this, kCtlOverrideTotal);
    Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnTermsSelected(); }, kCtlTermsList);
    Bind(wxEVT_TOOL_DROPDOWN, &CChildFrame::OnAddDropDown, this, kCmdAddItems);
    Bind(wxEVT_UPDATE_UI, &CChildFrame::OnUpdateAddItems, this, kCmdAddItems);
    // Binds a range of ids: every command numbered from kCmdDeleteItem to kCmdEditItem gets this
    // handler, so the numeric order of those constants matters.
    Bind(wxEVT_UPDATE_UI, &CChildFrame::OnUpdateItemCommand, this, kCmdDeleteItem, kCmdEditItem);
    Bind(wxEVT_UPDATE_UI, &CChildFrame::OnUpdateFontLarger, this, kCmdFontLarger);
    Bind(wxEVT_UPDATE_UI, &CChildFrame::OnUpdateFontSmaller, this, kCmdFontSmaller);
    Bind(EVT_PROPERTY_NOTIFY, &CChildFrame::OnPropertyNotify, this);
    // AddPage has already selected the preview, so SelectPage finds nothing to change and raises
    // no page event while the window is still empty.
    SelectPage(kPagePreview);
    return true;
}

// Fills the bar from the id list for the accounting or the plain layout, where 0 stands for a
// separator. The drop-down menu can be attached only after its tool has been added, and Realize()
// comes last because it lays out the tools added so far. The tool bar takes ownership of the menu.
void CChildFrame::BuildToolBar(wxWindow* parent)
{
    m_wndToolBar = new wxToolBar(parent, kCtlToolBar, wxDefaultPosition, wxDefaultSize, wxTB_FLAT | wxTB_HORIZONTAL);
    m_wndToolBar->SetToolBitmapSize(wxSize(16, 16));
    for (int id : ToolBarButtons(m_accounting ? kResToolBarAccounting : kResToolBarPlain)) {
        if (id == 0) {
            m_wndToolBar->AddSeparator();
            continue;
        }
        const wxString tip = wx(OnToolTipText(id).value_or(""));
        m_wndToolBar->AddTool(id, wxEmptyString, toolBitmap(id), tip,
                              id == kCmdAddItems ? wxITEM_DROPDOWN : wxITEM_NORMAL);
    }
    // The arrow of the first button opens the "Add" menu.
    auto* add = new wxMenu;
    for (const AddMenuItem& item : AddMenuItems()) {
        if (item.id == 0)
            add->AppendSeparator();
        else
            add->Append(item.id, wx(item.text));
    }
    m_wndToolBar->SetDropdownMenu(kCmdAddItems, add);
    m_wndToolBar->Realize();
}

// Sets up masks, columns, callbacks and colours, but no rows. The masks are fixed at this point
// from the rounding that OnCreate read, so a later change of the company's rounding does not reach
// a window that is already open.
void CChildFrame::CreateGrid(wxWindow* parent)
{
    CRegistry settings;
    const std::string symbol = settings.GetCurrencySymbol();
    const int indicator = settings.GetCurrencyIndicator();
    m_moneyMask = MoneyMask(symbol, indicator, RoundingDecimals(m_iRounding));
    m_twoDecimalMask = MoneyMask(symbol, indicator, 2);
    m_wndGrid = new CHvDataGrid(parent, kCtlGrid);
    m_wndGrid->SetNumberSymbols(settings.GetDecimalSymbol(), settings.GetThousandsSymbol());
    std::vector<CHvGridColumn> columns;
    for (size_t i = 0; i < 25; ++i) {
        const ColumnRow& row = kColumns[i];
        CHvGridColumn c;
        c.Caption = row.caption == 0 ? std::string("Row") : text(row.caption);
        c.Width = row.width;
        c.editable = row.editable;
        switch (row.format) {
        case ColumnRow::Text: break;
        case ColumnRow::Money: c.kind = CHvGridColumn::Kind::Number; c.DisplayFormat = m_moneyMask; break;
        case ColumnRow::MoneyTwo: c.kind = CHvGridColumn::Kind::Number; c.DisplayFormat = m_twoDecimalMask; break;
        case ColumnRow::Number: c.kind = CHvGridColumn::Kind::Number; c.DisplayFormat = NumberMask(); break;
        case ColumnRow::Check: c.kind = CHvGridColumn::Kind::CheckBox; break;
        }
        // Column 0 is hidden in both cases and column 3, the account, without the accounting link.
        // Hidden columns stay in the list, so the indexes of the others are the same with and
        // without the link.
        c.Visible = !(i == 0 || (i == 3 && !m_accounting));
        columns.push_back(std::move(c));
    }
    m_wndGrid->SetColumns(std::move(columns));
    CHvDataset& set = m_wndGrid->get_Dataset();
    // The data set holds no rows of its own; it asks for them by number. The callbacks capture
    // this, which ties them to the life of the window.
    set.OnGetRowData = [this](int n) { return OnGetRowData(n); };
    set.OnSaveRow = [this](int record, const HvVariantArray&) { SaveDetailCell(record); };
    set.OnDeleteRow = [this](int record) { DeleteDetailRow(record); };
    m_wndGrid->OnCustomDrawCell = [this](int row, int column, bool selected, const std::string& value) {
        return OnCustomDrawCell(row, column, selected, value);
    };
    // The codes 3 and 5 are what OnGridEditState understands as editor opened and editor closed.
    // Together the two handlers keep m_bEditPending in step with the cell editor.
    m_wndGrid->Bind(wxEVT_GRID_EDITOR_SHOWN, [this](wxGridEvent& e) {
        OnGridEditState(3);
        e.Skip();
    });
    m_wndGrid->Bind(wxEVT_GRID_EDITOR_HIDDEN, [this](wxGridEvent& e) {
        OnGridEditState(5);
        e.Skip();
    });
    // Cell editing belongs to a later part: the change is refused, not lost silently.
    m_wndGrid->Bind(wxEVT_GRID_CELL_CHANGING, [this](wxGridEvent& e) {
        e.Veto();
        OnCellChanged(e.GetCol(), e.GetRow());
    });
    // The colour has red in its lowest byte, so it is taken apart from the low end: 0xC8FFFF would
    // give red 0xFF, green 0xFF and blue 0xC8.
    const uint32_t highlight = OnGridHighlightColor();
    m_wndGrid->SetSelectionBackground(wxColour(highlight & 0xFF, (highlight >> 8) & 0xFF, (highlight >> 16) & 0xFF));
    m_wndGrid->SetSelectionForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    ApplyGridFont();
    // The data set stays closed until LoadRows has records for it.
    m_wndGrid->get_Dataset().Close();
    LayoutGridColumns();
}

// Builds the property list with empty values; LoadHeader fills them in. Properties are later
// addressed by category and index, so the order of insertion must agree with the kCat and kProp
// constants. Each loop walks a run of string ids up to and including the last one, which means
// that a new string id inside a run adds a property and shifts those after it.
void CChildFrame::CreateProperties(wxWindow* parent)
{
    m_wndProperties = new CPropertyEditor;
    m_wndProperties->CreateEx(0, wxBORDER_SUNKEN | wxCLIP_CHILDREN, wxRect(0, 0, 100, 100), parent, kCtlProperties);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_wndProperties, 1, wxEXPAND | wxALL, 6);
    parent->SetSizer(sizer);
    CPropertyEditor& p = *m_wndProperties;
    const long customer = p.InsertCategory(-1, text(kIdsCatCustomer), CCategory::kExpanded, CCategory::kExpanded);
    const long project = p.InsertCategory(-1, text(kIdsCatProject), CCategory::kExpanded, CCategory::kExpanded);
    const long quote = p.InsertCategory(-1, text(kIdsCatQuote), CCategory::kExpanded, CCategory::kExpanded);
    for (unsigned id = kIdsPropCustomerNumber; id <= kIdsPropCompanyName; ++id)
        p.InsertProperty(customer, -1, text(id), "");
    for (unsigned id = kIdsPropProjectName; id <= kIdsPropProjectImage; ++id)
        p.InsertProperty(project, -1, text(id), "");
    for (unsigned id = kIdsPropProposalNumber; id <= kIdsPropCoverPageTitle; ++id)
        p.InsertProperty(quote, -1, text(id), "");
    p.InsertProperty(quote, -1, text(kIdsPropHST), "");
    p.InsertProperty(quote, -1, text(kIdsPropPST), "");
    p.InsertProperty(quote, -1, text(kIdsPropGST), "");
    // Taxes the company does not use are hidden, not left out, so the indexes are the same for
    // every tax layout. UpdateTotals asks for this visibility again when it works out the taxes.
    p.ShowProperty(quote, kPropTaxRate, m_bShowTaxRate);
    p.ShowProperty(quote, kPropHST, m_bShowHST);
    p.ShowProperty(quote, kPropPST, m_bShowPST);
    p.ShowProperty(quote, kPropGST, m_bShowGST);
    p.SetPropertyType(customer, kPropCustomerNumber, kPropButton);
    p.SetPropertyType(project, kPropJobDescription, kPropButton);
    p.SetPropertyType(project, kPropProjectImage, kPropButton);
    p.SetPropertyType(quote, kPropQuoteDate, kPropDate);
    p.SetPropertyType(quote, kPropExpirationDate, kPropDate);
    p.SetPropertyType(quote, kPropTerms, m_accounting ? kPropChoice : kPropButton);
    p.SetPropertyType(quote, kPropQuoteAcceptance, kPropYesNo);
    p.SetPropertyType(quote, kPropComments, kPropButton);
    p.SetPropertyType(quote, kPropNotes, kPropButton);
    p.SetPropertyType(quote, kPropReportTemplate, kPropChoice);
    p.AddPropertyString(quote, kPropTerms, "None Selected");
    std::vector<std::string> templates;
    ListReportTemplates(CRegistry().GetDatabasePath(), "Quote", templates);
    // The first six characters are cut off, the length of "Quote" and one character more: "Quote
    // Standard" would be offered as "Standard".
    for (const std::string& name : templates)
        p.AddPropertyString(quote, kPropReportTemplate, name.substr(6));
}

void CChildFrame::ApplyGridFont()
{
    if (!m_wndGrid)
        return;
    // Whatever the settings hold, the font shown stays readable.
    m_wndGrid->SetGridFont("Arial", std::clamp(m_iGridFontSize, kSmallestGridFont, kLargestGridFont));
}

// Measures "m" in the cell font, so it must run after ApplyGridFont whenever the font changes. The
// entries of kColumnEms add up to 182, so with an "m" of 8 pixels the grid needs 1456. A narrower
// grid keeps these widths and switches auto fit off; a wider one stretches them.
void CChildFrame::LayoutGridColumns()
{
    if (!m_wndGrid)
        return;
    wxClientDC dc(this);
    dc.SetFont(m_wndGrid->GetDefaultCellFont());
    // At least 1, so that the widths cannot all become zero if the font gives no extent.
    const int m = std::max(1, dc.GetTextExtent("m").GetWidth());
    m_iNeededWidth = 0;
    for (size_t i = 0; i < 24; ++i) {
        m_aiColumnWidth[i] = kColumnEms[i] * m;
        m_iNeededWidth += m_aiColumnWidth[i];
    }
    const int client = m_wndGrid->GetClientSize().GetWidth();
    if (client < m_iNeededWidth) {
        m_wndGrid->SetAutoFit(false);
        for (int column = 1; column <= 23; ++column)
            m_wndGrid->SetColumnWidth(column, m_aiColumnWidth[static_cast<size_t>(column - 1)]);
        m_wndGrid->SetColumnWidth(24, 70);
    } else {
        // Room for every column: the widths grow in proportion to fill it.
        m_wndGrid->SetAutoFit(true);
        int shown = 0;
        // Only visible columns share the room. Without the account column 167 of the 182 units
        // count: at 8 pixels each that is 1336, so in a grid 1670 wide the SKU column grows from
        // 56 to 56 * 1670 / 1336 = 70. Multiplying before dividing keeps the integer result close.
        for (int column = 1; column <= 24; ++column)
            if (m_wndGrid->GetColumns()[static_cast<size_t>(column)].Visible)
                shown += m_aiColumnWidth[static_cast<size_t>(column - 1)];
        for (int column = 1; column <= 24; ++column)
            m_wndGrid->SetColumnWidth(column, m_aiColumnWidth[static_cast<size_t>(column - 1)] * client /
                                                  std::max(1, shown));
    }
    m_wndGrid->ForceRefresh();
}

// Places the pricing page's controls by hand, as this page has no sizer. The grid ends 40 pixels
// above the page's bottom: with a height of 600 and a bar of 25 it starts at 28, is 532 high and
// ends at 560, above the button at 564 and the totals at 571. On a very low page it keeps a height
// of 20. It returns at once before the grid exists and in viewer mode.
void CChildFrame::LayoutPricing()
{
    if (!m_pages[kPagePricing] || !m_wndGrid)
        return;
    const wxSize size = m_pages[kPagePricing]->GetClientSize();
    const int w = size.GetWidth(), b = size.GetHeight();
    // The bar as high as its 16-pixel pictures need, at least 25 pixels; the
    // grid right below it.
    const int bar = std::max(25, m_wndToolBar->GetBestSize().GetHeight());
    m_wndToolBar->SetSize(8, 2, w - 10, bar);
    m_wndGrid->SetSize(6, bar + 3, w - 10, std::max(20, b - 43 - bar));
    const std::array<wxStaticText*, 8> totals = Totals();
    for (size_t i = 0; i < 8; ++i)
        totals[i]->SetSize(kTotalsX[i], b - 29, kTotalsWidth[i], 24);
    m_btnOverride->SetSize(840, b - 36, 110, 28);
    m_wndTermsLabel->SetSize(974, b - 29, 60, 24);
    m_wndTerms->SetSize(1036, b - 36, 140, -1);
    LayoutGridColumns();
}

std::array<wxStaticText*, 8> CChildFrame::Totals() const
{
    return {m_wndTaxableLabel, m_wndTaxable, m_wndExemptLabel, m_wndExempt,
            m_wndTaxesLabel,   m_wndTaxes,   m_wndTotalLabel,  m_wndTotal};
}

// Passes the focus on to the main control of the page in front, or to the viewer when there is no
// notebook. The last test names both other pages again so that a missing viewer or grid does not
// send the focus to the properties.
void CChildFrame::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    if (!m_wndTab) {
        if (m_wndViewer)
            m_wndViewer->SetFocus();
        return;
    }
    const int page = m_wndTab->GetSelection();
    if (page == kPagePreview && m_wndViewer)
        m_wndViewer->SetFocus();
    else if (page == kPagePricing && m_wndGrid)
        m_wndGrid->SetFocus();
    else if (page != kPagePreview && page != kPagePricing && m_wndProperties)
        m_wndProperties->SetFocus();
}

// The layout waits until the current event is done, so that the notebook and its page already have
// their new sizes when LayoutPricing reads them.
void CChildFrame::OnSize(wxSizeEvent& event)
{
    event.Skip();
    CallAfter([this] { LayoutPricing(); });
}

void CChildFrame::SelectPage(int page)
{
    if (!m_wndTab)
        return;
    if (m_wndTab->GetSelection() != page)
        m_wndTab->SetSelection(page); // raises the page change
}

void CChildFrame::OnTabSelChange(wxBookCtrlEvent& event)
{
    // Page events travel up from child windows, so one from a book control nested in a page would
    // arrive here too; it is passed on untouched.
    if (event.GetEventObject() != m_wndTab) {
        event.Skip();
        return;
    }
    if (m_wndProperties)
        m_wndProperties->Update();
    UpdateTotals();
    // An open cell editor is closed and its row posted before the page is left. The flag is tested
    // before the editor is closed, because closing it raises the hidden event, which clears
    // m_bEditPending.
    if (m_bEditPending && m_wndGrid) {
        m_wndGrid->DisableCellEditControl();
        m_wndGrid->get_Dataset().Post();
    }
    const int page = event.GetSelection();
    // The preview is loaded again only when items have changed since the last load. This also
    // reads the header and the rows afresh.
    if (page == kPagePreview && m_bItemsChanged) {
        LoadProposal(m_strReportPath, m_strWindowTitle, m_strSelectionFormula);
        m_bItemsChanged = false;
    }
    if (page == kPagePreview && m_wndViewer)
        m_wndViewer->SetFocus();
    else if (page == kPagePricing && m_wndGrid)
        m_wndGrid->SetFocus();
    else if (m_wndProperties)
        m_wndProperties->SetFocus();
}

// Opens the report, then reads the header and, when there is a grid, the rows; the first failure
// ends it with false after a message. The header comes before the rows because LoadRows needs
// m_iQuoteID and its totals use the tax properties and the override total. OnTabSelChange passes
// this object's own strings back in, so the parameters may refer to the very members assigned
// here.
bool CChildFrame::LoadProposal(const std::string& reportPath, const std::string& windowTitle,
                               const std::string& selectionFormula)
{
    m_strReportPath = reportPath;
    m_strWindowTitle = windowTitle;
    m_strSelectionFormula = selectionFormula;
    const size_t slash = reportPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? reportPath : reportPath.substr(slash + 1);
    // Opened into a local first: if this fails, m_pReport still holds the report loaded before.
    std::unique_ptr<CReport> report = m_pReportApp ? m_pReportApp->OpenReport(reportPath) : nullptr;
    if (!report) {
        showMessage(FormatProposalString(kIdsUnableToOpenReport, {name}), this);
        return false;
    }
    if (!selectionFormula.empty())
        report->SetRecordSelectionFormula(selectionFormula);
    m_pReport = std::move(report);
    if (m_wndReportText)
        m_wndReportText->SetLabel(wx(m_pReport->GetName() + "\n" + m_pReport->GetRecordSelectionFormula() + "\n\n" +
                                     text(kIdsPreviewNotBuilt)));
    SetTitle(wx(windowTitle));
    if (!LoadHeader(selectionFormula))
        return false;
    if (m_wndGrid && !LoadRows())
        return false;
    return true;
}

// Takes the quote's number from the selection formula, which is therefore required in both modes.
// Viewer mode stops there; the editor reads the header and spreads it over the properties. A
// formula without a number, an unknown quote and a database error each show a message and return
// false.
bool CChildFrame::LoadHeader(const std::string& selectionFormula)
{
    const std::optional<int> quoteID = QuoteIDFromFormula(selectionFormula);
    if (!quoteID) {
        showMessage(FormatProposalString(kIdsBadSelectionFormula, {selectionFormula}), this);
        return false;
    }
    m_iQuoteID = *quoteID;
    if (!m_wndTab)
        return true;
    try {
        CSqlConnection c = openQuote();
        // The layout read in OnCreate is handed over again instead of being read anew, so the
        // values fit the tax properties that are already shown or hidden.
        CompanyLayout layout;
        layout.showTaxRate = m_bShowTaxRate;
        layout.showHst = m_bShowHST;
        layout.showPst = m_bShowPST;
        layout.showGst = m_bShowGST;
        const LoadedHeader h = ReadProposalHeader(c, m_iQuoteID, layout, CRegistry().GetDecimalSymbol(), text(kIdsImage));
        c.Close();
        if (!h.found) {
            showMessage(FormatProposalString(kIdsNoSuchProposal, {std::to_string(m_iQuoteID)}), this);
            return false;
        }
        m_iCustomerID = h.customerID;
        m_dOverrideTotal = h.quoteTotal;
        // A stored total other than 0 counts as an override, and the button then offers to take it
        // back.
        m_btnOverride->SetLabel(h.quoteTotal != 0 ? "Reset Total" : "Override Total");
        if (h.customerFound)
            m_strCustomerQBID = h.customerQBID;
        for (const HeaderValue& v : h.values) {
            switch (v.kind) {
            case HeaderValue::Kind::Text: m_wndProperties->SetPropertyValue(v.category, v.index, v.text); break;
            case HeaderValue::Kind::YesNo: m_wndProperties->SetPropertyValue(v.category, v.index, v.yes); break;
            // wxDateTime counts months from 0, so March, stored as 3, is passed as 2. A date that
            // is not valid becomes an empty wxDateTime, which clears the property.
            case HeaderValue::Kind::Date:
                m_wndProperties->SetPropertyValue(
                    v.category, v.index,
                    v.date.valid ? wxDateTime(static_cast<wxDateTime::wxDateTime_t>(v.date.day),
                                              static_cast<wxDateTime::Month>(v.date.month - 1), v.date.year)
                                 : wxDateTime());
                break;
            }
        }
        if (m_accounting && h.terms.empty()) {
            m_wndTerms->SetSelection(0);
            m_wndProperties->SetPropertyValue(kCatQuote, kPropTerms, std::string("None Selected"));
        }
    } catch (const CSqlException& e) {
        DisplaySQLError(reinterpret_cast<PfWindow*>(this), e);
        return false;
    }
    return true;
}

// Replaces m_aRows with the quote's rows and opens the grid's data set on them. The connection is
// opened before the old rows are freed, so a database that cannot be reached leaves them in place.
// If reading fails later the list is empty, and OnGetRowData answers null for indexes the grid may
// still ask for.
bool CChildFrame::LoadRows()
{
    try {
        CSqlConnection c = openQuote();
        FreeRows();
        // The link exists only when the application object is a CProposalCore. Otherwise the
        // company file comes from the settings and the account lookup is skipped.
        auto* core = dynamic_cast<CProposalCore*>(wxTheApp);
        CQuickBooksObj* link = core ? &core->m_QuickBooks : nullptr;
        const std::string companyFile = link ? link->GetCompanyFile() : m_registry.GetCompanyFileName();
        m_aRows = LoadPriceRows(c, m_iQuoteID, m_accounting, m_registry.GetIncomeAccountListID(companyFile));
        c.Close();
        // Each row's account by name from the accounting program; unknown
        // ones stay empty.
        for (const std::unique_ptr<CPriceRecord>& row : m_aRows) {
            if (!m_accounting || !link)
                break;
            CQBAccount* account = nullptr;
            const bool found = link->GetAccountInfo(row->GetAccount(), &account) && account;
            // The account read with the row is replaced by its name for display. The lookup hands
            // over an object that is deleted here on every pass; deleting null is harmless when
            // none was found.
            row->SetAccount(found ? account->GetName() : std::string());
            delete account;
        }
    } catch (const CSqlException& e) {
        DisplaySQLError(reinterpret_cast<PfWindow*>(this), e);
        return false;
    }
    // The record count is set while the data set is closed and its controls are off, so the grid
    // does not draw half-changed data. m_aRows must be complete by now, as opening lets the grid
    // ask for rows by index.
    CHvDataset& set = m_wndGrid->get_Dataset();
    set.Close();
    set.DisableControls();
    set.UserRecordCount(static_cast<int>(m_aRows.size()));
    set.EnableControls();
    set.Open();
    UpdateTotals();
    return true;
}

void CChildFrame::FreeRows()
{
    m_aRows.clear();
}

// An index out of range gives null. The records belong to m_aRows, so the pointer must not be kept
// across FreeRows or a new load.
const HvVariantArray* CChildFrame::OnGetRowData(int n) const
{
    if (n < 0 || n >= static_cast<int>(m_aRows.size()))
        return nullptr;
    return m_aRows[static_cast<size_t>(n)]->get_Data();
}

// Recomputes the four amounts from the rows, the tax properties as they stand in the editor and
// the override total. It runs after a load and on each page change, so tax values edited on the
// properties page show up in the pricing totals. Without a property list it does nothing.
void CChildFrame::UpdateTotals()
{
    if (!m_wndProperties)
        return;
    TaxProperties taxes;
    m_wndProperties->GetPropertyValue(kCatQuote, kPropTaxRate, taxes.taxRate);
    m_wndProperties->GetPropertyValue(kCatQuote, kPropHST, taxes.hst);
    m_wndProperties->GetPropertyValue(kCatQuote, kPropGST, taxes.gst);
    m_wndProperties->GetPropertyValue(kCatQuote, kPropPST, taxes.pst);
    taxes.showTaxRate = m_wndProperties->IsVisible(kCatQuote, kPropTaxRate);
    taxes.showHst = m_wndProperties->IsVisible(kCatQuote, kPropHST);
    taxes.showPst = m_wndProperties->IsVisible(kCatQuote, kPropPST);
    taxes.showGst = m_wndProperties->IsVisible(kCatQuote, kPropGST);
    const ProposalTotals t = ComputeTotals(m_aRows, taxes, m_dOverrideTotal, CRegistry().GetDecimalSymbol());
    const double shown[4] = {t.taxable, t.exempt, t.taxes, t.total};
    wxStaticText* amounts[4] = {m_wndTaxable, m_wndExempt, m_wndTaxes, m_wndTotal};
    for (size_t i = 0; i < 4; ++i)
        amounts[i]->SetLabel(wx(CFormat::FormatCurrency(shown[i])));
    // The warning about ignored amounts comes once per window, although the totals are computed
    // again on each page change. The flag is set before the box opens, so a call arriving
    // meanwhile cannot open a second one.
    if (t.ignoredAmounts && !m_amountsSaid) {
        m_amountsSaid = true;
        showMessage(text(kIdsAmountsIgnored), this);
    }
}

double CChildFrame::RoundAmount(double amount) const
{
    // The namespace is needed: inside this method the plain name finds the member itself and not
    // the free function.
    return proposal::RoundAmount(m_iRounding, amount);
}

CHvGridCellLook CChildFrame::OnCustomDrawCell(int row, int column, bool selected, const std::string& value) const
{
    // ItemCellLook takes the column before the row, the reverse of this method's own order. Both
    // are integers, so the compiler would not notice a swap.
    const CellLook look = ItemCellLook(column, row, selected, value, CRegistry().GetDecimalSymbol());
    CHvGridCellLook out;
    out.background = look.background;
    out.text = look.text;
    out.boldItalic = look.boldItalic;
    return out;
}

// State 3 marks an edit as pending, 5 and 6 end it, and other codes leave the flag alone.
void CChildFrame::OnGridEditState(int state)
{
    if (state == 3)
        m_bEditPending = true;
    else if (state == 5 || state == 6)
        m_bEditPending = false;
}

uint32_t CChildFrame::OnGridHighlightColor() const
{
    return kSelectedRowColour;
}

// For most buttons the command id is also the id of its string; the greenhouse refresh has a
// string of its own. Tips are cut at 80, and an unknown id gives no value, which BuildToolBar
// turns into an empty tip. A new button needs a case here to get a tip.
std::optional<std::string> CChildFrame::OnToolTipText(int id) const
{
    switch (id) {
    case kCmdAddItems:
    case kCmdDeleteItem:
    case kCmdEditItem:
    case kCmdFontLarger:
    case kCmdFontSmaller:
    case kCmdMoveItemDown:
    case kCmdMoveItemUp:
    case kCmdRefreshPrices:
    case kCmdProposalSummary:
    case kCmdCreateEstimate: return text(static_cast<unsigned>(id)).substr(0, 80);
    case kCmdRefreshFromGreenhouse: return text(kIdsTipRefreshFromGreenhouse).substr(0, 80);
    default: return std::nullopt;
    }
}

// The new size is saved at once, so windows opened later start with it. The font is applied before
// the columns are laid out, because their widths are measured in it. The upper limit is kept by
// OnUpdateFontLarger, which disables the command.
void CChildFrame::OnFontLarger()
{
    ++m_iGridFontSize;
    CRegistry().SetGridFontSize(m_iGridFontSize);
    ApplyGridFont();
    LayoutGridColumns();
}

void CChildFrame::OnFontSmaller()
{
    --m_iGridFontSize;
    CRegistry().SetGridFontSize(m_iGridFontSize);
    ApplyGridFont();
    LayoutGridColumns();
}

void CChildFrame::OnAddDropDown(wxCommandEvent& event)
{
    // The tool bar opens the menu it was given below the button; the chosen
    // item comes back as a command of this window.
    event.Skip();
}

// Single entry point for tool buttons, the drop-down menu and the override button. The face of the
// add button does the same as the menu's category entry. Ids not handled here are skipped, so the
// parent frame still gets its own commands.
void CChildFrame::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case kCmdAddItems:
    case kCmdAddFromCategory: OnAddFromCategory(); break;
    case kCmdDeleteItem: OnDeleteItem(); break;
    case kCmdEditItem: OnEditItem(); break;
    case kCmdFontLarger: OnFontLarger(); break;
    case kCmdFontSmaller: OnFontSmaller(); break;
    case kCmdMoveItemDown: OnMoveItemDown(); break;
    case kCmdMoveItemUp: OnMoveItemUp(); break;
    case kCmdRefreshPrices: OnRefreshPrices(); break;
    case kCmdProposalSummary: OnProposalSummary(); break;
    case kCmdCreateEstimate: OnCreateEstimate(); break;
    case kCmdRefreshFromGreenhouse: OnRefreshFromGreenhouse(); break;
    case kCtlOverrideTotal: OnOverrideTotal(); break;
    case kCmdAddItem: OnAddItem(); break;
    case kCmdAddBySku: OnAddBySKU(); break;
    case kCmdAddFromProject: OnAddFromProject(); break;
    case kCmdAddFromFavorites: OnAddFromFavorites(); break;
    case kCmdSearch: OnSearch(); break;
    case kCmdAddFavorite: OnAddFavorite(); break;
    case kCmdAddAssembly: OnAddAssembly(); break;
    case kCmdAddDiscount: OnAddDiscount(); break;
    default: event.Skip(); break;
    }
}

void CChildFrame::OnUpdateAddItems(wxUpdateUIEvent& event)
{
    event.Enable(true);
}

// Serves the whole id range bound in OnCreate: those commands need at least one row, though not a
// selected one.
void CChildFrame::OnUpdateItemCommand(wxUpdateUIEvent& event)
{
    event.Enable(!m_aRows.empty());
}

void CChildFrame::OnUpdateFontLarger(wxUpdateUIEvent& event)
{
    event.Enable(m_iGridFontSize < kLargestGridFont);
}

void CChildFrame::OnUpdateFontSmaller(wxUpdateUIEvent& event)
{
    event.Enable(m_iGridFontSize > kSmallestGridFont);
}

void CChildFrame::OnPropertyNotify(CPropertyNotifyEvent& event)
{
    if (event.m_code == kPropertyChanged)
        SaveHeaderProperty(event.m_category, event.m_property, event.m_value);
    else if (event.m_code == kPropertyButton)
        OnHeaderPropertyButton(event.m_category, event.m_property);
}

// ---- Handlers of later parts ----------------------------------------------------
namespace {
// Shared end of the handlers below: it passes the command's name to RefuseNotBuilt with this
// window as owner. The handlers touch neither the rows nor the database.
void refuse(wxWindow* window, const char* name)
{
    RefuseNotBuilt(name, reinterpret_cast<PfWindow*>(window));
}
} // namespace

void CChildFrame::SaveHeaderProperty(long, long, const std::string&) { refuse(this, "Save Header Property"); }
void CChildFrame::OnHeaderPropertyButton(long, long) { refuse(this, "Header Property"); }
void CChildFrame::OnAddFromCategory() { refuse(this, "Add Items from Category List"); }
void CChildFrame::OnDeleteItem() { refuse(this, "Delete Item"); }
void CChildFrame::OnEditItem() { refuse(this, "Edit Item"); }
void CChildFrame::OnMoveItemDown() { refuse(this, "Move Item Down"); }
void CChildFrame::OnMoveItemUp() { refuse(this, "Move Item Up"); }
void CChildFrame::OnRefreshPrices() { refuse(this, "Refresh Prices"); }
void CChildFrame::OnProposalSummary() { refuse(this, "Proposal Summary"); }
void CChildFrame::OnCreateEstimate() { refuse(this, "Create Estimate"); }
void CChildFrame::OnRefreshFromGreenhouse() { refuse(this, "Refresh from Greenhouse"); }
void CChildFrame::OnOverrideTotal() { refuse(this, "Override Total"); }
void CChildFrame::OnTermsSelected() { refuse(this, "Terms"); }
void CChildFrame::OnAddItem() { refuse(this, "Add Item"); }
void CChildFrame::OnAddBySKU() { refuse(this, "Add Items by SKU"); }
void CChildFrame::OnAddFromProject() { refuse(this, "Add Items from a Project"); }
void CChildFrame::OnAddFromFavorites() { refuse(this, "Add Items from Favorites"); }
void CChildFrame::OnSearch() { refuse(this, "Search"); }
void CChildFrame::OnAddFavorite() { refuse(this, "Add Favorite"); }
void CChildFrame::OnAddAssembly() { refuse(this, "Add Assembly"); }
void CChildFrame::OnAddDiscount() { refuse(this, "Add a Discount"); }
void CChildFrame::RecalcEditedRow(int) { refuse(this, "Recalculate Row"); }
// Runs after CreateGrid's handler has vetoed the change, so the cell already keeps its old value
// when this is reported.
void CChildFrame::OnCellChanged(int, int) { refuse(this, "Edit Cell"); }
void CChildFrame::FillPickList(int) { refuse(this, "Pick List"); }
// This and DeleteDetailRow are the data set's save and delete callbacks from CreateGrid, so they
// are reached through the grid and not through OnCommand.
void CChildFrame::SaveDetailCell(int) { refuse(this, "Save Row"); }
void CChildFrame::DeleteDetailRow(int) { refuse(this, "Delete Row"); }
void CChildFrame::InsertProposalRow() { refuse(this, "Insert Row"); }

} // namespace proposal
