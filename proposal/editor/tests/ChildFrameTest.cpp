// The proposal window on the display: a stored proposal opened with its
// tabs, rows and totals; the report view; the tool bars, tool tips and font
// limits; the company's tax layout; bad templates, formulas and proposals.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <set>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

#include "platform/PfIconTheme.h"
#include "platform/PfProcess.h"
#include "proposal/editor/CChildFrame.h"
#include "proposal/editor/EditorIds.h"
#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/ProposalCalc.h"
#include "proposal/shell/ProposalReports.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfTestButtonPictures.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/dialogs/CHvDataGrid.h"
#include "util/dialogs/CPropertyEditor.h"
#include "util/shared/CFormat.h"
#include "util/sql/CRegistry.h"

// After the program's headers: X11's macros (Bool, None) would clash with them.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

using HvDbSchema::eDatabase;
// The sizes travel beside the arrays because an extern array declared without a bound has no
// sizeof here.
extern const unsigned char g_proposalButtons16[];
extern const unsigned long g_proposalButtons16_size;
extern const unsigned char g_proposalButtonList[];
extern const unsigned long g_proposalButtonList_size;

using namespace proposal;

// LeakSanitizer finds this function by its exact name and C linkage, so neither may change. A
// pattern matches when it fits any frame of the leaking allocation's stack, which means that a
// leak in the program's own code reached through one of these libraries, as from a toolkit
// callback, is silenced too.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libpango\n"
           "leak:libcairo.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libX11.so\n"
           "leak:libdbus\n"
           "leak:libatk\n"
           "leak:libwx_gtk3u_core\n"
           "leak:libwx_baseu\n";
}

namespace {

// Brings the toolkit up once for the whole test program and takes it down after the last case; the
// windows made by the cases all rely on it.
class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Static, so that the argument strings outlive SetUp: the application object keeps
        // pointers to them.
        static int argc = 1;
        static char name[] = "proposal_editor_tests";
        static char* argv[] = {name, nullptr};
        // The instance has to be set before wxEntryStart, which then uses it instead of making an
        // application of its own. wxEntryCleanup deletes it.
        wxApp::SetInstance(new wxApp);
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run under xvfb-run -a";
        wxTheApp->CallOnInit();
        // The PNG handler among these is what lets wxImage read the screenshot in the first case.
        wxInitAllImageHandlers();
    }
    void TearDown() override { wxEntryCleanup(); }
};
// googletest owns the environment and deletes it. The constant exists so that the registration
// runs during static initialisation, before the tests start.
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new WxEnvironment);

// No main loop runs in these tests, so paints, sizes and pending deletions happen when a case
// calls this.
void yield()
{
    // One round of events can queue the next, as showing a window leads to sizing and then
    // painting, hence several rounds. The argument true makes a nested call return quietly instead
    // of asserting.
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

std::string label(wxWindow* w)
{
    return w ? w->GetLabel().ToStdString(wxConvUTF8) : std::string("<none>");
}

// Gives each case a database connection, the stock templates and a shown MDI parent for the
// proposal windows. Windows made through Window() are children of main, so those a case leaves
// open go with it in TearDown.
class ProposalWindow : public DbTest {
protected:
    void SetUp() override
    {
        // On this early return main is still null, which TearDown tests for.
        if (!SetUpWithDatabases())
            return;
        c = Open(eDatabase::Quote);
        ASSERT_TRUE(InstallStockTemplates(DatabaseFolder()));
        main = new wxMDIParentFrame(nullptr, wxID_ANY, "Verdigo Proposal", wxDefaultPosition, wxSize(1280, 760));
        main->Show();
        yield();
    }
    void TearDown() override
    {
        // Destroying a top-level window only queues its deletion. The yield carries it out,
        // together with the child windows, before the database part of the fixture is taken down.
        if (main) {
            main->Destroy();
            yield();
        }
        DbTest::TearDown();
    }
    // Adds a customer and a proposal for it, and returns the proposal's id. QuoteTotal 0 means
    // that no total override is stored.
    int AddProposal(double taxRate = 8)
    {
        CSqlCommand cmd("insert into Customers (CustomerNumber, Company, FirstName, LastName) "
                        "values ('C-9', 'Acme Gardens', 'Ann', 'Lee')",
                        c);
        cmd.ExecuteNonQuery();
        // Read before the command is reused, because the header's insert produces an identity of
        // its own.
        const int customer = cmd.GetIdentity();
        cmd.SetStatement("insert into QuoteHeader (QuoteName, CustomerID, TaxRate, Deposit, QuoteTotal) "
                         "values ('Deck', @CustomerID, @TaxRate, 0, 0)");
        cmd.AddParameter("@CustomerID", customer);
        cmd.AddParameter("@TaxRate", taxRate);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // Adds a row whose material and labor are taxable (status 1) while installation and delivery
    // are exempt (status 0). The charges are per unit: quantity 2 with list 100, install 10, labor
    // 20 and delivery 5 gives 2 * 120 = 240 taxable and 2 * 15 = 30 exempt.
    void AddRow(int quote, int number, double quantity, double list, double install, double labor, double delivery)
    {
        CSqlCommand cmd("insert into QuoteDetail (QuoteID, RowNumber, SKU, Description, Quantity, ListPrice, "
                        "ItemDiscount, InstallCharge, LaborCharge, GuaranteeCharge, DeliveryCharge, "
                        "TaxStatusMaterial, LaborTaxStatus, InstallTaxStatus, DeliveryTaxStatus, GuaranteeTaxStatus, "
                        "LaborType) values (@QuoteID, @RowNumber, @SKU, 'Maple', @Quantity, @List, 0, @Install, "
                        "@Labor, 0, @Delivery, 1, 1, 0, 0, 0, 0)",
                        c);
        cmd.AddParameter("@QuoteID", quote);
        cmd.AddParameter("@RowNumber", number);
        // The row number goes into the SKU, so a cell's text tells which stored row it came from.
        cmd.AddParameter("@SKU", "SKU-" + std::to_string(number));
        cmd.AddParameter("@Quantity", quantity);
        cmd.AddParameter("@List", list);
        cmd.AddParameter("@Install", install);
        cmd.AddParameter("@Labor", labor);
        cmd.AddParameter("@Delivery", delivery);
        cmd.ExecuteNonQuery();
    }
    std::string Template() const { return AppendPathEx(DatabaseFolder(), "Quote_Standard.vdr"); }
    // Makes the window and runs OnCreate, which a case must do before it loads a proposal. A
    // failure is recorded with EXPECT because googletest's ASSERT macros cannot be used in a
    // function that returns a value.
    CChildFrame* Window(bool editing)
    {
        auto* w = new CChildFrame(main, editing);
        EXPECT_TRUE(w->OnCreate());
        return w;
    }
    std::string Property(CChildFrame* w, long category, long index)
    {
        // Filled in beforehand so that a property which was never written cannot be mistaken for
        // an empty one.
        std::string v = "<unset>";
        w->m_wndProperties->GetPropertyValue(category, index, v);
        return v;
    }
    CSqlConnection c;
    wxMDIParentFrame* main = nullptr;
};

TEST_P(ProposalWindow, StoredProposalOpensWithTabsRowsAndTotals)
{
    const int quote = AddProposal(8);
    AddRow(quote, 4, 2, 100, 10, 20, 5);
    CChildFrame* w = Window(true);
    ASSERT_TRUE(w->LoadProposal(Template(), "Proposal - Deck", CProposalCore::SelectionFormula(quote)));
    w->Show();
    yield();
    EXPECT_EQ(w->GetTitle().ToStdString(wxConvUTF8), "Proposal - Deck");
    ASSERT_NE(w->m_wndTab, nullptr);
    ASSERT_EQ(w->m_wndTab->GetPageCount(), 3u);
    EXPECT_EQ(w->m_wndTab->GetPageText(0), "Preview");
    EXPECT_EQ(w->m_wndTab->GetPageText(1), "Pricing");
    EXPECT_EQ(w->m_wndTab->GetPageText(2), "Properties");
    EXPECT_EQ(w->m_wndTab->GetSelection(), 0);
    // The id is passed to LoadProposal only inside the selection formula, so this shows that it
    // was read back out of it.
    EXPECT_EQ(w->m_iQuoteID, quote);

    w->SelectPage(1);
    yield();
    EXPECT_EQ(w->m_wndTab->GetSelection(), 1);
    EXPECT_TRUE(w->m_wndGrid->IsShownOnScreen());
    ASSERT_EQ(w->m_aRows.size(), 1u);
    EXPECT_EQ(w->m_wndGrid->GetNumberRows(), 1);
    EXPECT_EQ(w->m_wndGrid->CellText(0, 1), "SKU-4");
    EXPECT_EQ(w->m_wndGrid->CellText(0, 11), "$100.00");
    // Column 21 is the row's total before tax: 2 * (100 + 10 + 20 + 5).
    EXPECT_EQ(w->m_wndGrid->CellText(0, 21), "$270.00");
    // The row was stored with number 4; loading numbers the rows again by position, from 0.
    EXPECT_EQ(w->m_aRows[0]->GetRowNumber(), 0);
    // Taxable 240, exempt 30, tax 8 % of 240, total 289.2.
    EXPECT_EQ(label(w->m_wndTaxable), CFormat::FormatCurrency(240));
    EXPECT_EQ(label(w->m_wndExempt), CFormat::FormatCurrency(30));
    EXPECT_EQ(label(w->m_wndTaxes), CFormat::FormatCurrency(19.2));
    EXPECT_EQ(label(w->m_wndTotal), CFormat::FormatCurrency(289.2));
    EXPECT_EQ(label(w->m_btnOverride), "Override Total");
    EXPECT_EQ(w->OnGetRowData(1), nullptr); // outside the rows: no values
    EXPECT_EQ(w->OnGetRowData(-1), nullptr);
    EXPECT_EQ(Property(w, kCatCustomer, kPropCompanyName), "Acme Gardens");
    // The rate has four decimals and two trailing blanks, and the blanks are part of the text
    // compared.
    EXPECT_EQ(Property(w, kCatQuote, kPropTaxRate), "8.0000  ");
    // Blue is in the high byte and red in the low one, so this is the same pale yellow as
    // wxColour(0xFF, 0xFF, 0xC8).
    EXPECT_EQ(w->OnGridHighlightColor(), 0xC8FFFFu);
    EXPECT_TRUE(m_messages.empty());

    // The screen as the user sees it, kept for the record; it must show
    // more than a blank window.
    w->Maximize();
    for (int i = 0; i < 20; ++i) { // the toolkit paints on its frame clock
        wxMilliSleep(25);
        yield();
    }
    const std::string dump = AppendPathEx(Folder(), "proposal.xwd");
    const std::string shot = AppendPathEx(Folder(), "proposal.png");
    const std::optional<int> grabbed = PfRunProgram({"xwd", "-root", "-silent", "-out", dump});
    // A missing or failing xwd or convert leaves status empty or non-zero, and the picture check
    // is then skipped without failing the case.
    const std::optional<int> status =
        grabbed && *grabbed == 0 ? PfRunProgram({"convert", "xwd:" + dump, "png:" + shot}) : grabbed;
    if (status && *status == 0) {
        wxImage image(wxString::FromUTF8(shot));
        ASSERT_TRUE(image.IsOk());
        std::set<uint32_t> colours;
        const unsigned char* p = image.GetData();
        // The image data is three bytes to a pixel, red first. The scan stops at the third
        // distinct colour, which already settles the check below.
        for (int i = 0; i < image.GetWidth() * image.GetHeight() && colours.size() < 3; ++i, p += 3)
            colours.insert(static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2]);
        EXPECT_GT(colours.size(), 2u);
        // The environment variable may name a path to copy the picture to.
        if (const char* keep = std::getenv("VERDIGO_PROPOSAL_SHOT"))
            wxCopyFile(wxString::FromUTF8(shot), wxString::FromUTF8(keep));
    }
}

// A cell's colours as the grid draws it, from its own value.
struct DrawnCell {
    std::string text;
    wxColour textColour, background;
    bool bold = false, italic = false;
};
DrawnCell Drawn(CHvDataGrid* grid, int row, int column)
{
    DrawnCell out;
    out.text = grid->CellText(row, column);
    // With the kind Any the table merges the attributes of cell, row and column, which is what the
    // grid draws with.
    wxGridCellAttr* attr = grid->GetTable()->GetAttr(row, column, wxGridCellAttr::Any);
    out.textColour = attr->GetTextColour();
    out.background = attr->GetBackgroundColour();
    // A cell without a font of its own takes the grid's default, reported here as neither bold nor
    // italic.
    if (attr->HasFont()) {
        out.bold = attr->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
        out.italic = attr->GetFont().GetStyle() == wxFONTSTYLE_ITALIC;
    }
    // GetAttr returned a counted reference, which is given back once the values have been copied
    // out.
    attr->DecRef();
    return out;
}

// A window closed while a cell of its Pricing grid is being edited goes
// whole: the open editor is dropped with nothing typed kept, and no part of
// the grid is asked for after it is gone.
TEST_P(ProposalWindow, ClosesWhileACellIsBeingEdited)
{
    // Sends its clicks and keys through the X server, so the grid opens its editor by the same
    // path as for a user.
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    const int quote = AddProposal(8);
    AddRow(quote, 4, 2, 100, 10, 20, 5);
    CChildFrame* w = Window(true);
    ASSERT_TRUE(w->LoadProposal(Template(), "Proposal - Deck", CProposalCore::SelectionFormula(quote)));
    w->Show();
    w->SelectPage(1);
    yield();
    CHvDataGrid* grid = w->m_wndGrid;
    ASSERT_NE(grid, nullptr);
    // The condition yields each time it is tried, since the grid cannot appear until its events
    // have been handled.
    ASSERT_TRUE(input.WaitFor([&] {
        yield();
        return grid->IsShownOnScreen();
    }));
    // A double click on the quantity, then a digit typed into its editor.
    constexpr int kQuantity = 7;
    // The cell's rectangle is in unscrolled grid coordinates. It is first corrected for scrolling,
    // then turned into screen coordinates from the grid window, not the grid itself, whose origin
    // also takes in the row and column labels.
    const wxRect cell = grid->CellToRect(0, kQuantity);
    int x = 0, y = 0;
    grid->CalcScrolledPosition(cell.x + cell.width / 2, cell.y + cell.height / 2, &x, &y);
    const wxPoint at = grid->GetGridWindow()->ClientToScreen(wxPoint(x, y));
    ASSERT_TRUE(input.DoubleClick(input.Root(), at.x, at.y)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        yield();
        return grid->IsCellEditControlShown();
    })) << "no editor opened on the quantity";
    ASSERT_TRUE(input.Type("7")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        yield();
        // GetCellEditor adds a reference at every call, so each try has to release it again. The
        // window is tested because an editor has none until it is created.
        wxGridCellEditor* editor = grid->GetCellEditor(0, kQuantity);
        auto* text = editor ? dynamic_cast<wxTextCtrl*>(editor->GetWindow()) : nullptr;
        // The quantity was 2, so "7" and not "27" shows that typing replaced the old value.
        const bool typed = text && text->GetValue() == "7";
        if (editor)
            editor->DecRef();
        return typed;
    })) << "the digit did not reach the editor";

    // The weak reference turns null when the window is really deleted. Close(true) cannot be
    // vetoed but only starts the removal, so w itself must not be used while waiting.
    wxWeakRef<wxWindow> window(w);
    EXPECT_TRUE(w->Close(true));
    EXPECT_TRUE(input.WaitFor([&] {
        yield();
        return !window;
    })) << "the window did not go";
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_messages.empty()) << "a box on closing: " << m_messages.front().text;
    // Read from the database after the window has gone, so that a late write by the closing editor
    // would be noticed too.
    CSqlCommand read("select Quantity from QuoteDetail where QuoteID = @QuoteID", c);
    read.AddParameter("@QuoteID", quote);
    CSqlDataReader rows = read.ExecuteQuery();
    ASSERT_TRUE(rows.Read());
    EXPECT_DOUBLE_EQ(rows.GetDouble(0), 2) << "the typed quantity was kept";
}

TEST_P(ProposalWindow, NegativeAmountsAreDrawnRed)
{
    const int quote = AddProposal(8);
    AddRow(quote, 0, 2, 100, 10, 20, 5);
    // A discount row: its amounts are negative.
    AddRow(quote, 1, 1, -4, -1234.5, 0, 0);
    CChildFrame* w = Window(true);
    ASSERT_TRUE(w->LoadProposal(Template(), "Proposal - Deck", CProposalCore::SelectionFormula(quote)));
    w->Show();
    w->SelectPage(1);
    yield();
    CHvDataGrid* grid = w->m_wndGrid;
    ASSERT_EQ(grid->GetNumberRows(), 2);
    const wxColour red(0xFF, 0, 0), darkBlue(0, 0, 0x80), text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    // Colour and font are decided separately. Columns 11 and 21 are bold italic whatever the sign,
    // and dark blue unless negative; an amount below zero is red in the plain columns as well. In
    // row 1 the subtotal is 1 * (-4 - 1234.5) = -1238.5.
    struct Case {
        int row, column;
        const char* shown;
        wxColour colour;
        bool boldItalic;
    } cases[] = {
        {1, 11, "-$4.00", red, true},          // Net, as the grid shows it
        {1, 21, "-$1,238.50", red, true},      // SubTotal, with grouping
        {1, 9, "-$4.00", red, false},          // List
        {1, 14, "-$1,234.50", red, false},     // Install
        {0, 11, "$100.00", darkBlue, true},
        {0, 21, "$270.00", darkBlue, true},
        {0, 9, "$100.00", text, false},
        {1, 4, "Maple", text, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "row " << k.row << " column " << k.column);
        const DrawnCell cell = Drawn(grid, k.row, k.column);
        EXPECT_EQ(cell.text, k.shown);
        EXPECT_EQ(cell.textColour, k.colour);
        EXPECT_EQ(cell.bold, k.boldItalic);
        EXPECT_EQ(cell.italic, k.boldItalic);
    }
    // The second row pale green; the first, where the grid's cursor is, pale yellow.
    EXPECT_EQ(Drawn(grid, 1, 11).background, wxColour(0xD2, 0xF1, 0xC9));
    EXPECT_EQ(Drawn(grid, 0, 1).background, wxColour(0xFF, 0xFF, 0xC8));

    // With the decimal comma the grid writes "-4,00" and still draws it red.
    CRegistry().SetDecimalSymbol(",");
    CRegistry().SetThousandsSymbol(".");
    // The symbols are set on the grid too, which is already open when the registry values change.
    grid->SetNumberSymbols(",", ".");
    // The same -1238.5 as above with point and comma exchanged. The colour has to follow the
    // amount, however its text is written.
    EXPECT_EQ(Drawn(grid, 1, 21).text, "-$1.238,50");
    EXPECT_EQ(Drawn(grid, 1, 21).textColour, red);
    EXPECT_EQ(Drawn(grid, 0, 21).textColour, darkBlue);
}

// The application's answer to the shell, as the program gives it.
class WindowHost : public IProposalHost {
public:
    explicit WindowHost(wxMDIParentFrame* main) : m_main(main) {}
    PfWindow* MainWindow() override { return nullptr; }
    void PostCommand(int) override {}
    // Takes the mode from the shell, so core must be set before anything is opened. opened is
    // replaced at every call and is null after a failed one.
    bool CreateProposalWindow(const std::string& path, const std::string& title, const std::string& formula) override
    {
        opened = OpenProposalWindow(m_main, core->m_OpenForEditing, path, title, formula);
        return opened != nullptr;
    }
    // The type is qualified because the test fixture of the same name hides it in this namespace.
    std::vector<proposal::ProposalWindow> ProposalWindows() override { return {}; }
    void CloseProposalWindow(proposal::ProposalWindow) override {}
    void DestroyProposalWindow(proposal::ProposalWindow) override {}
    void DestroyMainWindow() override {}
    bool OpenDocument(const std::string&) override { return false; }
    // Not owned. It is set after construction, and CreateProposalWindow uses it without a test.
    CProposalCore* core = nullptr;
    CChildFrame* opened = nullptr;

private:
    wxMDIParentFrame* m_main;
};

TEST_P(ProposalWindow, OpenedByTheShellInEitherMode)
{
    const int quote = AddProposal();
    AddRow(quote, 0, 3, 10, 0, 0, 0);
    CProposalCore core;
    WindowHost host(main);
    host.core = &core;
    core.SetHost(&host);
    // The last argument asks for editing, which reaches the window through m_OpenForEditing.
    ASSERT_TRUE(core.OpenProposalWithMode(core.QuoteTemplatePath("Standard"), "Proposal - Deck",
                                          CProposalCore::SelectionFormula(quote), true));
    ASSERT_NE(host.opened, nullptr);
    EXPECT_TRUE(host.opened->IsShown());
    EXPECT_EQ(host.opened->GetTitle(), "Proposal - Deck");
    EXPECT_EQ(host.opened->m_wndTab->GetPageCount(), 3u);
    EXPECT_EQ(host.opened->m_aRows.size(), 1u);

    // Opened without naming a mode, the proposal comes up as the report view; the editing mode of
    // the previous call must not carry over.
    ASSERT_TRUE(core.OpenProposal(core.QuoteTemplatePath("Standard"), "Plants - Deck",
                                  CProposalCore::SelectionFormula(quote)));
    EXPECT_EQ(host.opened->m_wndTab, nullptr);
    EXPECT_EQ(host.opened->m_wndGrid, nullptr);

    // A proposal that does not exist leaves no window.
    EXPECT_FALSE(core.OpenProposalWithMode(core.QuoteTemplatePath("Standard"), "Proposal - None",
                                           CProposalCore::SelectionFormula(quote + 9), true));
    // Until the last call this pointed to the report view, so null shows that the host was asked
    // and the opening failed.
    EXPECT_EQ(host.opened, nullptr);
    // host is declared after core and is therefore destroyed first. Detaching it keeps core from
    // holding a pointer to a dead object during its own destruction.
    core.SetHost(nullptr);
}

TEST_P(ProposalWindow, StoredTotalOverridesAndTheButtonSaysReset)
{
    const int quote = AddProposal(10);
    AddRow(quote, 0, 1, 0, 0, 0, 300); // 300 exempt
    // Written before the proposal is loaded, because the override is taken from the stored header
    // at that point.
    Exec(eDatabase::Quote, "update QuoteHeader set QuoteTotal = 1000");
    CChildFrame* w = Window(true);
    ASSERT_TRUE(w->LoadProposal(Template(), "Proposal - Deck", CProposalCore::SelectionFormula(quote)));
    EXPECT_EQ(label(w->m_btnOverride), "Reset Total");
    EXPECT_DOUBLE_EQ(w->m_dOverrideTotal, 1000);
    // An override replaces the sum before tax and counts as wholly taxable: 1000 taxable, 0
    // exempt, 10 % tax of 100, total 1100. The row's own 300 plays no part.
    EXPECT_EQ(label(w->m_wndTaxable), CFormat::FormatCurrency(1000));
    EXPECT_EQ(label(w->m_wndExempt), CFormat::FormatCurrency(0));
    EXPECT_EQ(label(w->m_wndTaxes), CFormat::FormatCurrency(100));
    EXPECT_EQ(label(w->m_wndTotal), CFormat::FormatCurrency(1100));
    // Zero means no override, so UpdateTotals goes back to the rows and the 300 returns under
    // exempt.
    w->m_dOverrideTotal = 0;
    w->UpdateTotals();
    EXPECT_EQ(label(w->m_wndExempt), CFormat::FormatCurrency(300));
    w->Destroy();
}

TEST_P(ProposalWindow, ReportViewHasNoTabsOrGrid)
{
    const int quote = AddProposal();
    AddRow(quote, 0, 1, 10, 0, 0, 0);
    CChildFrame* w = Window(false);
    ASSERT_TRUE(w->LoadProposal(Template(), "Plants - Deck", CProposalCore::SelectionFormula(quote)));
    // These members stay null in this mode, so code that serves both modes has to test them before
    // use.
    EXPECT_EQ(w->m_wndTab, nullptr);
    EXPECT_EQ(w->m_wndGrid, nullptr);
    EXPECT_EQ(w->m_wndToolBar, nullptr);
    EXPECT_NE(w->m_wndViewer, nullptr);
    EXPECT_TRUE(w->m_aRows.empty()); // no row is read
    EXPECT_EQ(w->m_iQuoteID, quote);
    w->Destroy();
}

TEST_P(ProposalWindow, MissingTemplateBadFormulaAndUnknownProposalFail)
{
    const int quote = AddProposal();
    CChildFrame* w = Window(true);
    // One window is used for four failing loads in turn. Each must add exactly one message and
    // leave the window fit for another try.
    EXPECT_FALSE(w->LoadProposal(AppendPathEx(DatabaseFolder(), "Quote_Missing.vdr"), "Proposal - Deck",
                                 CProposalCore::SelectionFormula(quote)));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Unable to open the Quote_Missing.vdr report");
    // A path that leads out of the database folder fails as well.
    EXPECT_FALSE(w->LoadProposal(AppendPathEx(DatabaseFolder(), "../Quote_Standard.vdr"), "Proposal - Deck",
                                 CProposalCore::SelectionFormula(quote)));
    EXPECT_EQ(m_messages.size(), 2u);
    // The formula names the field but compares it with nothing, so no proposal id can be taken
    // from it.
    EXPECT_FALSE(w->LoadProposal(Template(), "Proposal - Deck", "{QuoteHeader.QuoteID}"));
    EXPECT_EQ(m_messages.size(), 3u);
    EXPECT_FALSE(w->LoadProposal(Template(), "Proposal - Deck", CProposalCore::SelectionFormula(quote + 50)));
    ASSERT_EQ(m_messages.size(), 4u);
    // The message has to name the id that was not found.
    EXPECT_NE(m_messages[3].text.find(std::to_string(quote + 50)), std::string::npos);
    w->Destroy();
}

// Whether shot holds image's shape at (x, y): its clear pixels the ground
// beside the spot, most of its opaque ones not (a greyed tool shows its
// picture dimmed).
bool ShapeAt(const PfImage& shot, const PfImage& image, int x, int y)
{
    int opaque = 0, inked = 0;
    for (int j = 0; j < image.Height(); ++j) {
        // The ground is read again for every line, just left of the picture, so a bar shaded from
        // top to bottom does not count as ink. This needs x to be at least 1.
        const PfRgba ground = shot.Pixel(x - 1, y + j);
        for (int i = 0; i < image.Width(); ++i) {
            const PfRgba s = shot.Pixel(x + i, y + j);
            const bool isGround = s == ground;
            // A single clear pixel that differs from the ground rules the place out, which ends
            // most wrong positions early.
            if (image.Pixel(i, j).a == 0) {
                if (!isGround)
                    return false;
                continue;
            }
            // Pixels that are partly transparent count as opaque here.
            ++opaque;
            inked += !isGround;
        }
    }
    // More than nine tenths must show: of 100 opaque pixels 91 are enough and 90 are not. A
    // picture with no opaque pixel never matches.
    return opaque > 0 && 10 * inked > 9 * opaque;
}

// The Pricing page's item bar as the screen shows it: every button shows
// its command's picture (the theme's where the desktop has one at 16
// pixels, the drawn one otherwise), an enabled one as it is, a greyed one
// in its shape; none a stock question mark.
TEST_P(ProposalWindow, TheItemBarShowsEachCommandsPicture)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    const int quote = AddProposal(8);
    AddRow(quote, 1, 2, 100, 10, 20, 5);
    CChildFrame* w = Window(true);
    ASSERT_TRUE(w->LoadProposal(Template(), "Proposal - Deck", CProposalCore::SelectionFormula(quote)));
    w->Show();
    w->SelectPage(1);
    yield();
    GdkWindow* gdk = gtk_widget_get_window(main->GetHandle());
    // The capture needs an X window id, which GDK has only when it runs on X11, so on another
    // backend the case stops here.
    ASSERT_TRUE(gdk && GDK_IS_X11_WINDOW(gdk));
    const PfXWindow top = gdk_x11_window_get_xid(gdk);
    const PfButtonSheet sheet{g_proposalButtons16, g_proposalButtons16_size, g_proposalButtonList,
                              g_proposalButtonList_size};
    std::vector<std::pair<int, PfImage>> wanted;
    // The plain bar's list is the right one as long as the accounting link is off. Separators have
    // no picture and are skipped.
    for (int id : ToolBarButtons(kResToolBarPlain)) {
        if (id == 0)
            continue;
        PfImage picture;
        ASSERT_TRUE(PfButtonPicture("proposal", sheet, id, 16, picture)) << id;
        wanted.emplace_back(id, picture);
    }
    std::vector<int> missing;
    PfImage shot;
    // Captures again until every picture is found, as the bar may not be painted yet. missing is
    // cleared for each capture and so describes the last one.
    const bool shown = input.WaitFor([&] {
        yield();
        shot = input.Capture(top);
        missing.clear();
        for (const auto& [id, picture] : wanted) {
            // An exact match is tried first. A greyed button fails it and is then looked for by
            // shape.
            if (PfFindPicture(shot, picture).found)
                continue;
            bool found = false;
            // Only the top left part of the window is searched, which bounds the pixel by pixel
            // scan. x starts at 1 because ShapeAt reads the pixel to its left.
            for (int y = 0; y < shot.Height() - 16 && y < 200 && !found; ++y)
                for (int x = 1; x < shot.Width() - 16 && x < 600 && !found; ++x)
                    found = ShapeAt(shot, picture, x, y);
            if (!found)
                missing.push_back(id);
        }
        return missing.empty();
    }, 20000);
    // Kept whether or not the wait succeeded, so that a failure can be looked at.
    EXPECT_TRUE(input.KeepScreenshot(top, "proposal-item-bar.png")) << input.Error();
    EXPECT_TRUE(shown);
    for (int id : missing)
        ADD_FAILURE() << "the item bar's button " << id << " does not show its picture";
    // Back on the preview page before the window goes, as the other cases
    // leave it: the grid is not painted while its window is taken apart.
    w->SelectPage(0);
    yield();
    w->Destroy();
}

TEST_P(ProposalWindow, ToolBarsToolTipsAndFontLimits)
{
    CChildFrame* plain = Window(true);
    ASSERT_NE(plain->m_wndToolBar, nullptr);
    EXPECT_NE(plain->m_wndToolBar->FindById(kCmdRefreshFromGreenhouse), nullptr);
    EXPECT_EQ(plain->m_wndToolBar->FindById(kCmdCreateEstimate), nullptr);
    EXPECT_EQ(plain->OnToolTipText(kCmdRefreshFromGreenhouse), std::optional<std::string>("Update Proposal from Greenhouse"));
    EXPECT_EQ(plain->OnToolTipText(kCmdAddItems), std::optional<std::string>("Add new Items"));
    // This command is on the "Add" menu and not on a bar, and it gives no value rather than an
    // empty text.
    EXPECT_EQ(plain->OnToolTipText(kCmdAddDiscount), std::nullopt);
    EXPECT_EQ(plain->m_wndToolBar->GetToolShortHelp(kCmdFontLarger), "Increase the font size");
    plain->Destroy();

    CRegistry settings;
    // Connected means integration on and the disconnected kind off. Both are set before the window
    // is made, since its bar is chosen during creation.
    settings.SetQuickBooksIntegration(true);
    settings.SetQuickBooksDisconnectedIntegration(false);
    CChildFrame* linked = Window(true);
    EXPECT_TRUE(linked->IsAccountingConnected());
    EXPECT_NE(linked->m_wndToolBar->FindById(kCmdCreateEstimate), nullptr);
    EXPECT_EQ(linked->m_wndToolBar->FindById(kCmdRefreshFromGreenhouse), nullptr);
    linked->Destroy();
    // Switched off again so that the windows below are made without the link.
    settings.SetQuickBooksIntegration(false);

    // Sends the update event the toolkit would send and reads back the handler's answer. Without a
    // handler the event stays disabled, so a true result proves that one replied.
    auto enabled = [](CChildFrame* w, int id) {
        wxUpdateUIEvent e(id);
        e.SetEventObject(w);
        w->ProcessWindowEvent(e);
        return e.GetEnabled();
    };
    // Stored sizes outside 8 to 20 are brought to the nearer limit when applied: 500 becomes 20
    // and -3 becomes 8. The command leading further past the limit is disabled.
    struct Case {
        int stored;
        bool larger, smaller;
        int applied;
    } cases[] = {{20, false, true, 20}, {8, true, false, 8}, {25, false, true, 20},
                 {500, false, true, 20}, {0, true, false, 8}, {-3, true, false, 8}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stored);
        settings.SetGridFontSize(k.stored);
        CChildFrame* w = Window(true);
        EXPECT_EQ(enabled(w, kCmdFontLarger), k.larger);
        EXPECT_EQ(enabled(w, kCmdFontSmaller), k.smaller);
        EXPECT_EQ(w->m_wndGrid->GetDefaultCellFont().GetPointSize(), k.applied);
        EXPECT_FALSE(enabled(w, kCmdDeleteItem)); // no rows
        EXPECT_TRUE(enabled(w, kCmdAddItems));
        w->Destroy();
    }
    settings.SetGridFontSize(19);
    CChildFrame* w = Window(true);
    w->OnFontLarger();
    // The new size is stored at once, without waiting for the window to close.
    EXPECT_EQ(CRegistry().GetGridFontSize(), 20);
    EXPECT_EQ(w->m_wndGrid->GetDefaultCellFont().GetPointSize(), 20);
    EXPECT_FALSE(enabled(w, kCmdFontLarger));
    // Column widths depend on the font, so the needed width must have been added up again after
    // the step.
    EXPECT_EQ(w->m_iNeededWidth, std::accumulate(w->m_aiColumnWidth.begin(), w->m_aiColumnWidth.end(), 0));
    EXPECT_EQ(w->m_iNeededWidth % 182, 0); // 182 widths of "m"
    w->Destroy();
}

TEST_P(ProposalWindow, CompanyChoosesTaxPropertiesRoundingAndZeroTexts)
{
    // The company's row is read in OnCreate, so each change to it is followed by a new window.
    Exec(eDatabase::Quote, "update Company set Country = 'Canada', GSTRateActive = 1, PSTRateActive = 1, "
                           "HSTRateActive = 0, Rounding = 1");
    // With this setting the sign follows the amount after a blank, as in "0.0 $".
    CRegistry().SetCurrencyIndicator(3);
    CChildFrame* w = Window(true);
    EXPECT_FALSE(w->m_wndProperties->IsVisible(kCatQuote, kPropTaxRate));
    EXPECT_FALSE(w->m_wndProperties->IsVisible(kCatQuote, kPropHST));
    EXPECT_TRUE(w->m_wndProperties->IsVisible(kCatQuote, kPropPST));
    EXPECT_TRUE(w->m_wndProperties->IsVisible(kCatQuote, kPropGST));
    // Rounding 1 keeps one decimal, which shows in the zero texts and in 12.34 becoming 12.3.
    EXPECT_EQ(w->m_iRounding, 1);
    EXPECT_EQ(label(w->m_wndTaxable), "0.0 $");
    EXPECT_EQ(label(w->m_wndTotal), "0.0 $");
    EXPECT_DOUBLE_EQ(w->RoundAmount(12.34), 12.3);
    // Column 3 "Account" hidden without the accounting link.
    EXPECT_FALSE(w->m_wndGrid->IsColShown(3));
    // Column 9 follows the company's rounding, 17 keeps two decimals regardless, and 7, the
    // quantity, has no currency sign.
    EXPECT_EQ(w->m_wndGrid->GetColumns()[9].DisplayFormat, "###,###,##0.0 $");
    EXPECT_EQ(w->m_wndGrid->GetColumns()[17].DisplayFormat, "###,###,##0.00 $");
    EXPECT_EQ(w->m_wndGrid->GetColumns()[7].DisplayFormat, "###,###,##0.00");
    EXPECT_TRUE(w->m_wndGrid->GetColumns()[24].kind == CHvGridColumn::Kind::CheckBox);
    // These columns are calculated from the others, so typing into them is not allowed.
    for (int computed : {11, 12, 16, 21})
        EXPECT_FALSE(w->m_wndGrid->GetColumns()[static_cast<size_t>(computed)].editable) << computed;
    w->Destroy();

    // The country is compared with regard to case: the GST and PST switches are still on, yet
    // "canada" gives the layout with the single rate.
    Exec(eDatabase::Quote, "update Company set Country = 'canada'");
    w = Window(true);
    EXPECT_TRUE(w->m_wndProperties->IsVisible(kCatQuote, kPropTaxRate));
    EXPECT_FALSE(w->m_wndProperties->IsVisible(kCatQuote, kPropGST));
    w->Destroy();

    // Without a Company row: only "Tax Rate" and rounding to cents.
    Exec(eDatabase::Quote, "delete from Company");
    // A query that finds no row is no error, and the window falls back on defaults.
    w = Window(true);
    EXPECT_TRUE(w->m_wndProperties->IsVisible(kCatQuote, kPropTaxRate));
    EXPECT_EQ(w->m_iRounding, 0);
    w->Destroy();
}

TEST_P(ProposalWindow, CompanyQueryFailureIsShownAndMakesNoWindow)
{
    Exec(eDatabase::Quote, "drop table Company");
    // Made directly because Window() would record the expected failure of OnCreate as a test
    // failure.
    auto* w = new CChildFrame(main, true);
    EXPECT_FALSE(w->OnCreate());
    EXPECT_EQ(m_messages.size(), 1u);
    // The object still exists after OnCreate has returned false and has to be destroyed by whoever
    // made it.
    w->Destroy();
}

TEST_P(ProposalWindow, ManyRowsLoadWithoutReadingThemWhileDrawing)
{
    const int quote = AddProposal();
    {
        // One transaction around the 3000 inserts saves a commit for each. The inner block ends it
        // before the window reads the rows.
        CSqlTransaction t(c);
        for (int i = 0; i < 3000; ++i)
            AddRow(quote, i, 1, i, 0, 0, 0);
        t.Commit();
    }
    CChildFrame* w = Window(true);
    ASSERT_TRUE(w->LoadProposal(Template(), "Proposal - Deck", CProposalCore::SelectionFormula(quote)));
    w->Show();
    w->SelectPage(1);
    yield();
    EXPECT_EQ(w->m_wndGrid->GetNumberRows(), 3000);
    // Each row's list price is its own number, so the last row shows both that it was loaded and
    // that it is in its place.
    EXPECT_EQ(w->m_wndGrid->CellText(2999, 9), "$2,999.00");
    // Dropping the database does not touch what is drawn.
    c.Close();
    w->m_wndGrid->ForceRefresh();
    yield();
    EXPECT_EQ(w->m_wndGrid->CellText(1500, 1), "SKU-1500");
}

// Cases written with TEST_P do not run until they are instantiated with parameters, which this
// line is for.
DB_TEST_ENGINES(ProposalWindow);

} // namespace
