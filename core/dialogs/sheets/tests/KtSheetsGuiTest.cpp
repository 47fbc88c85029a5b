// The layers, pens and colours sheet on the screen, opened by a click on
// the harness's button and driven through real input: a new layer named by
// typing is added with the lock clicked on, as one undo step; a hatch
// spacing of 0 keeps the user on Pen Settings; a palette entry given its
// colour and name reaches the drawing's palette at OK; Cancel after edits
// changes nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/controls/KtPaletteDlgLayout.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/sheets/CAD_DlgLayersPensColors.h"
#include "core/dialogs/sheets/KtLayerPage.h"
#include "core/dialogs/sheets/KtPalettePage.h"
#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtPaletteColorPicker.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Str.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/dialogs/KtDlgGuiScript.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using dlg_gui::Step;

// The caption the sheet takes from its command.
class SheetCommands : public KtTestAppFlags {
public:
    // Gives texts for kind 3 only, and returns 0 without touching the buffer for other kinds or
    // ids. The sheet's text must stay equal to kTitle, since the script finds the sheet's window
    // by that title.
    int GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance, int) override
    {
        const char* text = nullptr;
        if (kind == 3 && id == kCmdLayersPensColors)
            text = "Layers, Pens and Colors";
        else if (kind == 3 && id == kCmdLayerNew)
            text = "New Layer";
        else if (kind == 3 && id == kCmdLayerMakeCurrent)
            text = "Make Current";
        else if (kind == 3 && id == kCmdLayerDelete)
            text = "Delete Layer";
        if (!text || !buffer || size == 0)
            return 0;
        std::snprintf(buffer, size, "%s", text);
        return 1;
    }
};

constexpr const char* kTitle = "Layers, Pens and Colors";
// The palette colour dialog's swatch of colour index 2.
constexpr int kPaletteSwatchThird = 5003;
// Title of the window whose button opens the sheet; RunSheet uses it both to find the main window
// and to start the script.
constexpr const char* kHarnessTitle = "Sheet harness";

// Registered while the program's globals are initialised, so that it is in place before any test
// runs. GoogleTest owns the environment from then on and deletes it.
const testing::Environment* const kWx =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_sheets_gui_tests"));

class KtSheetsGuiTest : public dlg_gui::SheetTest {
protected:
    KtSheetsGuiTest() : SheetTest("kt2_sheets_gui_tests") {}
    void SetUp() override
    {
        SheetTest::SetUp();
        // Installed after the base set-up and taken out before the base tear-down, so the base
        // class finds the commands object it left.
        m_previousCommands = KtSetAppCommands(&m_commands);
    }
    void TearDown() override
    {
        KtSetAppCommands(m_previousCommands);
        SheetTest::TearDown();
    }
    // Opens the sheet from the harness button's handler and plays the steps against it. Each step
    // pairs a condition to wait for with an action to take once it holds; a null condition waits
    // for nothing. Returns what the dialog returned, or -1 if the handler never ran. The steps
    // capture the test's locals by reference, and the tests check these after this call has
    // returned.
    int RunSheet(int secondPage, int layerPage, const std::vector<Step>& steps)
    {
        int result = -1;
        dlg_gui::Harness harness(kHarnessTitle, "Layers...", [&] {
            KtDialog request;
            // Looked up inside the handler, when the harness window is sure to be on the screen.
            // The host's pointer is cleared again afterwards, so that it does not outlast the
            // window.
            wxWindow* main = dlg_gui::Shown(kHarnessTitle);
            m_host.mainWindow = main ? KtPf(main) : nullptr;
            result = CAD_DlgLayersPensColors(&request, secondPage, layerPage);
            m_host.mainWindow = nullptr;
        });
        dlg_gui::RunScript(input, harness, kHarnessTitle, kTitle, steps);
        return result;
    }
    KtTbl_LAYER& Layers() { return *dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr()); }
    // Looks in the drawing's layer table, which gets a new layer only at OK, unlike RowNamed,
    // which sees the page's own rows. Hv::kidNotInTable is the answer for a name that is not
    // there.
    int Handle(const char* name)
    {
        int handle = Hv::kidNotInTable;
        Layers().Search(kStrCmpCase, name, &handle);
        return handle;
    }
    // Searches the rows the open page is editing, so a new layer is found here before OK. Gives -1
    // when no page is open or no row has the name; the steps poll it, and must see a row of 0 or
    // more before they index Rows() with it.
    static int RowNamed(const char* name)
    {
        KtLayerPage* page = KtSheetLayerPage();
        if (!page)
            return -1;
        for (size_t k = 0; k < page->Rows().size(); ++k)
            if (page->Rows()[k].name == name)
                return int(k);
        return -1;
    }
    // The screen centre of a cell of the layer grid.
    static wxPoint LayerCell(int row, int column)
    {
        // The point (-1, -1) stands for a missing grid or a cell without a rectangle. Otherwise
        // the cell's edges are averaged: left 100 and right 180 give x 140.
        wxWindow* list = wxWindow::FindWindowById(kIdcLayerGrid);
        tagRECT cell{};
        if (!list || !CAD_GridCellScreenRect(KtPf(list), row, column, &cell))
            return wxPoint(-1, -1);
        return wxPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    }
    // The screen centre of the grid cell of a palette entry in index order.
    static wxPoint PaletteCell(int entry)
    {
        wxWindow* grid = wxWindow::FindWindowById(kIdcPaletteGrid);
        if (!grid)
            return wxPoint(-1, -1);
        const wxSize size = grid->GetClientSize();
        // The grid is taken as 16 by 16 cells, and the division drops leftover pixels. In a client
        // area of 320 by 320 a cell is 20 by 20, so entry 100 lies in column 4 of row 6 and its
        // centre is at (90, 130) before the conversion to screen coordinates.
        const int w = size.x / 16, h = size.y / 16;
        const wxPoint at = grid->ClientToScreen(wxPoint((entry % 16) * w + w / 2, (entry / 16) * h + h / 2));
        return at;
    }
    // Clicks relative to the root window, so the point must be in screen coordinates, as
    // LayerCell, PaletteCell and ScreenCentre give it.
    void Click(const wxPoint& at) { input.Click(input.Root(), at.x, at.y); }
    static std::string Text(int id)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id));
        return field ? field->GetValue().utf8_string() : std::string("<none>");
    }

    SheetCommands m_commands;
    KtAppCommands* m_previousCommands = nullptr;
};

// Waits at each stage for the page's own state: the name editor (control 2446) appears, the name
// arrives in the rows, the lock cell reads "1". Only then is OK clicked, so a slow screen cannot
// make a later click land too early.
TEST_F(KtSheetsGuiTest, ANewLayerNamedAndLockedIsAddedAsOneUndoStep)
{
    int before = -1;
    bool editorShown = false;
    RunSheet(1, 1, {
        {nullptr,
         [&](PfXWindow sheet) {
             input.KeepScreenshot(sheet, "sheets-layers-open.png");
             ClickCentreOf(kCmdLayerNew);
         }},
        {[&] { return wxWindow::FindWindowById(2446) != nullptr; },
         [&](PfXWindow) {
             editorShown = wxWindow::FindWindowById(2446) != nullptr;
             // Selects whatever name the editor offers, so that the typing replaces it instead of
             // adding to it.
             input.Key("ctrl+a");
             input.Type("Hedges");
             input.Key("Return");
         }},
        {[&] { return RowNamed("Hedges") >= 0 && !wxWindow::FindWindowById(2446); },
         [&](PfXWindow) { Click(LayerCell(RowNamed("Hedges"), KtLayerPage::kColumnLock)); }},
        {[&] {
             const int row = RowNamed("Hedges");
             return row >= 0 && KtSheetLayerPage()->Rows()[size_t(row)].cells[KtLayerPage::kColumnLock] == "1";
         },
         [&](PfXWindow sheet) {
             input.KeepScreenshot(sheet, "sheets-layers-hedges.png");
             // A new step is opened just before OK and again after the sheet has closed. The
             // difference of the two counts is then what OK itself recorded, and it must be
             // exactly 1.
             m_dwg->UndoOpen("");
             before = m_dwg->UndoIsValid();
             ClickCentreOf(wxID_OK);
         }},
    });
    EXPECT_TRUE(editorShown);
    ASSERT_NE(Handle("Hedges"), Hv::kidNotInTable);
    KtLayer hedges;
    Layers().GetLayer(Handle("Hedges"), hedges);
    // Compares the whole state, so the lock must be set and no other state bit with it.
    EXPECT_EQ(hedges.state, 0x02u);
    m_dwg->UndoOpen("");
    EXPECT_EQ(m_dwg->UndoIsValid(), before + 1);
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(Handle("Hedges"), Hv::kidNotInTable);
}

// The refusal is provoked by trying to turn the page, not by OK. The first ctrl+Page_Down must
// bring a message box and leave the page, the second, after a valid 0.5, must lead on to the
// palette.
TEST_F(KtSheetsGuiTest, HatchSpacingZeroKeepsThePageAndTheEntryTakesItsColourAndName)
{
    size_t boxesAtZero = 0;
    std::string pageAtZero;
    RunSheet(0, 0, {
        {nullptr,
         [&](PfXWindow sheet) {
             input.KeepScreenshot(sheet, "sheets-pen-open.png");
             TypeInto(kIdcHatchSpacing, "0");
             input.Key("ctrl+Page_Down");
         }},
        {[&] { return !m_bridge.boxes.empty(); },
         [&](PfXWindow) {
             boxesAtZero = m_bridge.boxes.size();
             wxWindow* spacing = wxWindow::FindWindowById(kIdcHatchSpacing);
             // The field may exist on a hidden page as well, so being shown on the screen is what
             // tells which page is in front.
             pageAtZero = spacing && spacing->IsShownOnScreen() ? "pen" : "other";
             TypeInto(kIdcHatchSpacing, "0.5");
             input.Key("ctrl+Page_Down");
         }},
        {[&] {
             wxWindow* grid = wxWindow::FindWindowById(kIdcPaletteGrid);
             return grid && grid->IsShownOnScreen();
         },
         [&](PfXWindow) { Click(PaletteCell(100)); }},
        {[&] { return KtSheetPalettePage() && KtSheetPalettePage()->Selected() == 100; },
         [&](PfXWindow) {
             TypeInto(kIdcPaletteRed, "255");
             TypeInto(kIdcPaletteGreen, "0");
             TypeInto(kIdcPaletteBlue, "0");
             TypeInto(kIdcPaletteName, "Brick");
         }},
        {[&] { return Text(kIdcPaletteName) == "Brick"; },
         [&](PfXWindow sheet) {
             input.KeepScreenshot(sheet, "sheets-palette-brick.png");
             ClickCentreOf(wxID_OK);
         }},
    });
    EXPECT_GE(boxesAtZero, 1u);
    EXPECT_EQ(pageAtZero, "pen");
    EXPECT_DOUBLE_EQ(m_dwg->Variables().HatchSpacing, 0.5);
    KtTbl_PALETTE* palette = KtTblPaletteOf(m_dwg.get());
    ASSERT_NE(palette, nullptr);
    // The red byte is the lowest one in a PfColorRef, so 255, 0, 0 reads back as 0x0000FF.
    EXPECT_EQ(palette->GetRGB(100), PfColorRef(0x0000FF));
    EXPECT_EQ(palette->GetRowName(100), "Brick");
    char keyword[64] = "";
    palette->GetRowParse(100, keyword, sizeof keyword);
    // The row's keyword follows from the name in lower case: "Brick" gives "brick".
    EXPECT_STREQ(keyword, "brick");
}

TEST_F(KtSheetsGuiTest, CancelAfterEditsChangesNothing)
{
    // A spacing the page would refuse: opening on the second page does not
    // leave Pen Settings, and asks nothing.
    m_dwg->Variables().HatchSpacing = 0.0;
    // The layer count, the spacing and entry 100 are noted before the sheet opens and compared
    // after Cancel. By then the script has added a layer to the page's rows and typed a valid
    // spacing of 2.
    const int layers = Layers().GetCount();
    const double spacing = m_dwg->Variables().HatchSpacing;
    const PfColorRef entry = KtTblPaletteOf(m_dwg.get())->GetRGB(100);
    // Starts at a value the final check rejects, so the test fails if the first step never runs.
    size_t boxesAtOpen = 99;
    RunSheet(1, 1, {
        {nullptr,
         [&](PfXWindow) {
             boxesAtOpen = m_bridge.boxes.size();
             ClickCentreOf(kCmdLayerNew);
         }},
        {[&] { return wxWindow::FindWindowById(2446) != nullptr; },
         [&](PfXWindow) {
             input.Type("Pond");
             input.Key("Return");
         }},
        {[&] { return RowNamed("Pond") >= 0; }, [&](PfXWindow) { input.Key("ctrl+Page_Up"); }},
        {[&] {
             wxWindow* w = wxWindow::FindWindowById(kIdcHatchSpacing);
             return w && w->IsShownOnScreen();
         },
         [&](PfXWindow) {
             TypeInto(kIdcHatchSpacing, "2");
             ClickCentreOf(wxID_CANCEL);
         }},
    });
    EXPECT_EQ(boxesAtOpen, 0u);
    EXPECT_EQ(Layers().GetCount(), layers);
    EXPECT_EQ(Handle("Pond"), Hv::kidNotInTable);
    EXPECT_DOUBLE_EQ(m_dwg->Variables().HatchSpacing, spacing);
    EXPECT_EQ(KtTblPaletteOf(m_dwg.get())->GetRGB(100), entry);
}

// The second call is made from within a step, while the first sheet is still open, and has to
// return 0. The starting value -1 tells a refusal from a call that never happened.
TEST_F(KtSheetsGuiTest, ASecondSheetIsRefusedWhileOneIsOpen)
{
    int second = -1;
    RunSheet(0, 1, {
        {nullptr,
         [&](PfXWindow) {
             KtDialog request;
             second = CAD_DlgLayersPensColors(&request, 0, 1);
             ClickCentreOf(wxID_CANCEL);
         }},
    });
    EXPECT_EQ(second, 0);
}


// The palette colour dialog while the layer grid's colour cell has it open.
wxWindow* PaletteDialog()
{
    // Several top-level windows are open at once, so the palette dialog is picked out by what it
    // holds: a shown KtDlgWindow other than the sheet that contains the swatch. Null means that it
    // is not open yet or has closed again, and the steps wait for both.
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<KtDlgWindow*>(top);
            dialog && dialog->IsShown() && dialog->GetTitle() != kTitle && dialog->FindWindow(kPaletteSwatchThird))
            return dialog;
    return nullptr;
}

wxPoint ScreenCentre(wxWindow* w)
{
    // The window is used without a check, so callers must have found it first.
    const wxRect r = w->GetScreenRect();
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

// Follows the colour from the swatch to the layer. The label read while the pointer is over the
// swatch supplies the name, and after OK the layer's colour must be the colour table's row of that
// name. No colour number is written into the test.
TEST_F(KtSheetsGuiTest, ANewLayersColourCellTakesAPaletteSwatchAndItsLockCellLocksIt)
{
    bool pickerShown = false;
    std::string indexLabel;
    RunSheet(1, 1, {
        {nullptr, [&](PfXWindow) { ClickCentreOf(kCmdLayerNew); }},
        {[&] { return wxWindow::FindWindowById(2446) != nullptr; },
         [&](PfXWindow) {
             input.Type("Hedges");
             input.Key("Return");
         }},
        {[&] { return RowNamed("Hedges") >= 0 && !wxWindow::FindWindowById(2446); },
         [&](PfXWindow) { Click(LayerCell(RowNamed("Hedges"), KtLayerPage::kColumnColor)); }},
        // Over the swatch first: its label tells that the pointer is on it
        // (the dialog settles where the screen lets it).
        {[&] { return PaletteDialog() != nullptr; },
         [&](PfXWindow) {
             wxWindow* picker = PaletteDialog();
             pickerShown = picker != nullptr;
             if (picker) {
                 const wxPoint at = ScreenCentre(picker->FindWindow(kPaletteSwatchThird));
                 // Moves without clicking; the next step waits for the label to react before the
                 // swatch is clicked.
                 input.MoveTo(input.Root(), at.x, at.y);
             }
         }},
        {[&] {
             wxWindow* picker = PaletteDialog();
             wxWindow* label = picker ? picker->FindWindow(kPaletteTextIndex) : nullptr;
             indexLabel = label ? label->GetLabel().utf8_string() : "<none>";
             // "Index:" numbers the colours from 1: colour index 2 is "3 (name)".
             return indexLabel.rfind("3 (", 0) == 0;
         },
         [&](PfXWindow) {
             if (wxWindow* picker = PaletteDialog())
                 Click(ScreenCentre(picker->FindWindow(kPaletteSwatchThird)));
         }},
        {[&] {
             const int row = RowNamed("Hedges");
             // The dialog must be gone as well as the cell changed from "0", or the click on the
             // lock cell could meet the dialog instead of the grid.
             return !PaletteDialog() && row >= 0 &&
                 KtSheetLayerPage()->Rows()[size_t(row)].cells[KtLayerPage::kColumnColor] != "0";
         },
         [&](PfXWindow) { Click(LayerCell(RowNamed("Hedges"), KtLayerPage::kColumnLock)); }},
        {[&] {
             const int row = RowNamed("Hedges");
             return row >= 0 && KtSheetLayerPage()->Rows()[size_t(row)].cells[KtLayerPage::kColumnLock] == "1";
         },
         [&](PfXWindow sheet) {
             input.KeepScreenshot(sheet, "sheets-layers-coloured.png");
             ClickCentreOf(wxID_OK);
         }},
    });
    EXPECT_TRUE(pickerShown);
    EXPECT_EQ(indexLabel.substr(0, 3), "3 (");
    ASSERT_NE(Handle("Hedges"), Hv::kidNotInTable);
    KtLayer hedges;
    Layers().GetLayer(Handle("Hedges"), hedges);
    // The layer takes the colour the swatch's label named: the colour
    // table's row of that name.
    const size_t open = indexLabel.find('('), close = indexLabel.rfind(')');
    // Must stand before the substr below, whose arithmetic needs both brackets. In "3 (Green)"
    // they are at 2 and 8, which gives the 5 characters from position 3. Searching for the closing
    // one from the end keeps a name that has brackets of its own whole.
    ASSERT_TRUE(open != std::string::npos && close != std::string::npos && close > open) << indexLabel;
    const std::string name = indexLabel.substr(open + 1, close - open - 1);
    KtTables* tables = KtTables::Active();
    auto* colours = tables ? dynamic_cast<KtTbl_COLOR*>(tables->GetTablePtr(kTblIdColors, m_dwg.get())) : nullptr;
    ASSERT_NE(colours, nullptr);
    int named = -1;
    // Stops at the first row with the name; named stays -1 if none has it.
    for (int index = 0; index < 256 && named < 0; ++index) {
        char text[128] = "";
        colours->GetRowName(index, text, sizeof text, m_dwg.get());
        if (name == text)
            named = index;
    }
    // Refuses -1, the name not found, and also 0, the value the colour cell held before the swatch
    // was chosen.
    EXPECT_GT(named, 0) << name;
    EXPECT_EQ(hedges.colour, named) << name;
    EXPECT_EQ(hedges.state, 0x02u);
}

// Drives the editor's menu twice, first for Select All and then for Delete, and checks each by its
// effect on the field. What the menu holds is taken from the menu event as it opens.
TEST_F(KtSheetsGuiTest, TheNameEditorsRightClickShowsTheEditMenuAndCarriesOutTheChoice)
{
    std::vector<std::string> seen;
    long selectedFrom = -1, selectedTo = -1;
    std::string afterDelete = "<none>";
    // Looks the editor up anew each time and keeps no pointer, because the editor goes away when
    // its edit ends.
    auto field = [] { return dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(2446)); };
    bool watched = false;
    auto watchAndRightClick = [&] {
        wxTextCtrl* editor = field();
        if (!editor)
            return;
        // Cleared before each right click, since the following step takes a filled list as the
        // sign that the menu is open.
        seen.clear();
        // Bound only once: a second handler would also run, because the event is skipped on, and
        // each entry would be noted twice.
        if (!watched)
            editor->Bind(wxEVT_MENU_OPEN, [&seen](wxMenuEvent& e) {
            if (wxMenu* menu = e.GetMenu())
                for (wxMenuItem* entry : menu->GetMenuItems())
                    if (!entry->IsSeparator())
                        seen.push_back(entry->GetItemLabel().utf8_string());
            // Lets the event go on to the other handlers; this one only listens.
            e.Skip();
        });
        watched = true;
        const wxPoint at = ScreenCentre(editor);
        input.Click(input.Root(), at.x, at.y, 3);
    };
    RunSheet(1, 1, {
        {nullptr, [&](PfXWindow) { ClickCentreOf(kCmdLayerNew); }},
        {[&] { return field() != nullptr; },
         [&](PfXWindow) {
             input.Type("Pond");
             watchAndRightClick();
         }},
        // The menu runs its own loop: its entry is chosen by its mnemonic.
        {[&] { return !seen.empty(); }, [&](PfXWindow) { input.Key("a"); }},
        {[&] {
             wxTextCtrl* editor = field();
             if (!editor)
                 return false;
             editor->GetSelection(&selectedFrom, &selectedTo);
             // "Pond" has four characters, so a selection from 0 to 4 is the whole text.
             return selectedFrom == 0 && selectedTo == 4;
         },
         [&](PfXWindow) { watchAndRightClick(); }},
        {[&] { return !seen.empty(); }, [&](PfXWindow) { input.Key("d"); }},
        {[&] { return field() && field()->IsEmpty(); },
         [&](PfXWindow) {
             afterDelete = field()->GetValue().utf8_string();
             input.Type("Hedges");
             input.Key("Return");
         }},
        {[&] { return RowNamed("Hedges") >= 0 && !field(); }, [&](PfXWindow) { ClickCentreOf(wxID_OK); }},
    });
    // Separators are left out when the entries are noted. The mnemonics are part of the labels,
    // and the keys typed above rely on them: a for "Select &All" and d for "&Delete".
    const std::vector<std::string> entries = {"&Undo", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All"};
    EXPECT_EQ(seen, entries);
    EXPECT_EQ(selectedFrom, 0);
    EXPECT_EQ(selectedTo, 4);
    EXPECT_EQ(afterDelete, "");
    EXPECT_NE(Handle("Hedges"), Hv::kidNotInTable);
}


// OK has to finish the open editor first, and a name already taken stops it there: a message is
// shown, and both the sheet and the editor stay. Once another name is entered, the same OK goes
// through.
TEST_F(KtSheetsGuiTest, OkWhileTheNameEditorHoldsATakenNameKeepsTheSheet)
{
    size_t boxesAtOk = 0;
    bool stayed = false;
    RunSheet(1, 1, {
        {nullptr, [&](PfXWindow) { ClickCentreOf(kCmdLayerNew); }},
        {[&] { return wxWindow::FindWindowById(2446) != nullptr; },
         [&](PfXWindow) {
             // The drawing's first layer is "1".
             input.Type("1");
             ClickCentreOf(wxID_OK);
         }},
        {[&] { return !m_bridge.boxes.empty(); },
         [&](PfXWindow) {
             boxesAtOk = m_bridge.boxes.size();
             wxWindow* sheet = dlg_gui::Shown(kTitle);
             // Read while the sheet should still be up, because after RunSheet has returned both
             // windows are gone in any case.
             stayed = sheet != nullptr && wxWindow::FindWindowById(2446) != nullptr;
             // A click into the editor gives it the keys back.
             if (wxWindow* editor = wxWindow::FindWindowById(2446))
                 Click(ScreenCentre(editor));
         }},
        {[&] { return wxWindow::FindFocus() == wxWindow::FindWindowById(2446); },
         [&](PfXWindow) {
             // The refused "1" is still in the editor, so it is selected first for "Pond" to
             // replace it.
             input.Key("ctrl+a");
             input.Type("Pond");
             input.Key("Return");
         }},
        {[&] { return RowNamed("Pond") >= 0 && !wxWindow::FindWindowById(2446); },
         [&](PfXWindow) { ClickCentreOf(wxID_OK); }},
    });
    EXPECT_TRUE(stayed);
    ASSERT_GE(boxesAtOk, 1u);
    EXPECT_EQ(m_bridge.boxes[0], "Layer 1 already exists");
    EXPECT_NE(Handle("Pond"), Hv::kidNotInTable);
}

// The palette colour picker as the colour boxes open it: it notes where it
// started and answers the colours it is given, in turn.
class ScriptedPicker : public KtPaletteColorPicker {
public:
    // Hands out the answers from the front and removes each, so two clicks get two different
    // colours. With none left it returns false and leaves chosen untouched. The start colour is
    // noted even then, so the number of starts is the number of times the picker was opened.
    bool Pick(void*, int start, bool byLayer, bool, bool, uint32_t, int* chosen) override
    {
        starts.push_back(start);
        penModes.push_back(byLayer);
        if (answers.empty())
            return false;
        *chosen = answers.front();
        answers.erase(answers.begin());
        return true;
    }
    // The conversions go to the tables' own functions; only the user's choice is scripted.
    int PaletteToColor(int paletteRow) override { return KtTbl_PALETTE::PALtoCOLOR(paletteRow); }
    int ColorToPalette(int color) override { return KtTbl_COLOR::COLORtoPAL(color); }
    std::vector<int> starts;
    std::vector<bool> penModes;
    std::vector<int> answers;
};

wxOwnerDrawnComboBox* Combo(int id)
{
    return dynamic_cast<wxOwnerDrawnComboBox*>(wxWindow::FindWindowById(id));
}

// The row a box shows selected, INT32_MIN for none.
int SelectedRow(int id)
{
    // Gives the value attached to the selected entry, not its position in the list; that value is
    // what the tests compare with the drawing's variables. The test for a negative selection comes
    // before the cast, as -1 would turn into a huge unsigned number.
    wxOwnerDrawnComboBox* box = Combo(id);
    if (!box || box->GetSelection() < 0 || unsigned(box->GetSelection()) >= box->GetCount() ||
        !box->HasClientUntypedData())
        return INT32_MIN;
    return int(intptr_t(box->GetClientData(unsigned(box->GetSelection()))));
}

// What the toolkit keeps for the Pen Settings page's sheet.
intptr_t PenPageInfo(unsigned selector)
{
    // The sheet's information is asked for through the window that holds the spacing field; -1
    // means that the page is not there.
    wxWindow* field = wxWindow::FindWindowById(kIdcHatchSpacing);
    return field ? CAD_DlgGetInfo(KtPf(field->GetParent()), selector) : -1;
}

bool Ticked(int id)
{
    auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(id));
    return box && box->GetValue();
}

TEST_F(KtSheetsGuiTest, TypedLettersSelectAStyleAndAWidthAndOkMakesThemCurrent)
{
    // A letter two styles start with, typed twice: each time the next style
    // after the one shown that starts with it.
    std::string letter;
    std::vector<int> expected;
    int styleRow = INT32_MIN;
    int firstTyped = -1, secondTyped = -1;
    // Starts from a clear box, so that the click ticks it and the true read from the settings at
    // the end can only come from this run.
    KtIni::SetBool(kPenMode, false);
    RunSheet(0, 1, {
        {[] { return Combo(kIdcPenStyle) != nullptr && Combo(kIdcPenStyle)->IsShownOnScreen(); },
         [&](PfXWindow) { ClickCentreOf(kIdcPenFullPalette); }},
        {[] { return Ticked(kIdcPenFullPalette); }, [&](PfXWindow) { input.Key("Tab"); }},
        {[] { return wxWindow::FindFocus() == Combo(kIdcPenStyle); },
         [&](PfXWindow) {
             wxOwnerDrawnComboBox* box = Combo(kIdcPenStyle);
             const int count = int(box->GetCount());
             const int current = box->GetSelection();
             // An empty text gives 0, which the search below skips, so two empty entries never
             // count as sharing a letter.
             const auto initial = [box](int index) {
                 const std::string text = box->GetString(unsigned(index)).utf8_string();
                 return text.empty() ? 0 : std::toupper(static_cast<unsigned char>(text[0]));
             };
             for (int k = 0; k < count && letter.empty(); ++k)
                 for (int m = k + 1; m < count && letter.empty(); ++m)
                     if (initial(k) && initial(k) == initial(m) && std::isalpha(initial(k)))
                         letter = std::string(1, char(std::tolower(initial(k))));
             ASSERT_FALSE(letter.empty()) << "no two styles share an initial";
             // Works out by itself where the two key presses should lead: on from the shown entry,
             // wrapping at the end. With initials S, D, D, C and entry 0 shown, typing d gives 1,
             // and typing it again gives 2.
             int at = current;
             for (int pass = 0; pass < 2; ++pass)
                 for (int k = 1; k <= count; ++k) {
                     const int index = (at + k) % count;
                     if (initial(index) == std::toupper(letter[0])) {
                         expected.push_back(index);
                         at = index;
                         break;
                     }
                 }
             // The drawing stores the value attached to the entry, so this and not the list
             // position is compared with PenStyle after OK.
             styleRow = int(intptr_t(box->GetClientData(unsigned(expected[1]))));
             input.Type(letter);
         }},
        {[&] { return Combo(kIdcPenStyle)->GetSelection() == expected[0]; },
         [&](PfXWindow) {
             firstTyped = Combo(kIdcPenStyle)->GetSelection();
             input.Type(letter);
         }},
        {[&] { return Combo(kIdcPenStyle)->GetSelection() == expected[1]; },
         [&](PfXWindow) {
             secondTyped = Combo(kIdcPenStyle)->GetSelection();
             input.Key("Tab");
         }},
        {[] { return wxWindow::FindFocus() == Combo(kIdcPenWidth); },
         [&](PfXWindow) {
             // "3 pixel" is the only width that starts with 3.
             input.Type("3");
         }},
        {[] { return SelectedRow(kIdcPenWidth) == 1; },
         [&](PfXWindow sheet) {
             input.KeepScreenshot(sheet, "sheets-pen-typed.png");
             ClickCentreOf(wxID_OK);
         }},
    });
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(firstTyped, expected[0]);
    EXPECT_EQ(secondTyped, expected[1]);
    EXPECT_EQ(m_dwg->Variables().PenStyle, styleRow);
    EXPECT_EQ(m_dwg->Variables().PenWidth, 1);
    EXPECT_TRUE(KtIni::GetBool(kPenMode));
}

TEST_F(KtSheetsGuiTest, ThePenColourBoxDropsItsListUntilFullPaletteIsTickedThenThePickerChooses)
{
    ScriptedPicker picker;
    picker.answers = {40, 41};
    // The picker is a local object, so the global pointer to it must be put back before the test
    // ends. That is done right after RunSheet, ahead of the ASSERT that could leave the test
    // early.
    KtPaletteColorPicker* before = KtSetPaletteColorPicker(&picker);
    KtIni::SetBool(kPenMode, false);
    const int start = m_dwg->Variables().PenColor;
    bool listDropped = false;
    // Both flags start at the value that fails the test, so a step that is never reached cannot
    // pass unnoticed.
    bool listAfterPick = true;
    bool focusAfterPick = false;
    intptr_t modifiedBeforeEdit = -1, modifiedAfterEdit = -1;
    RunSheet(0, 1, {
        {[] { return Combo(kIdcPenColor) != nullptr && Combo(kIdcPenColor)->IsShownOnScreen(); },
         [&](PfXWindow) { ClickCentreOf(kIdcPenColor); }},
        {[] { return Combo(kIdcPenColor)->IsPopupShown(); },
         [&](PfXWindow) {
             listDropped = Combo(kIdcPenColor)->IsPopupShown();
             // A second click takes the list away.
             ClickCentreOf(kIdcPenColor);
         }},
        {[] { return !Combo(kIdcPenColor)->IsPopupShown(); },
         [&](PfXWindow) { ClickCentreOf(kIdcPenFullPalette); }},
        {[] { return Ticked(kIdcPenFullPalette); }, [&](PfXWindow) { ClickCentreOf(kIdcPenColor); }},
        {[] { return SelectedRow(kIdcPenColor) == 40; },
         [&](PfXWindow) {
             listAfterPick = Combo(kIdcPenColor)->IsPopupShown();
             focusAfterPick = wxWindow::FindFocus() == Combo(kIdcPenColor);
             ClickCentreOf(kIdcPenColor);
         }},
        {[] { return SelectedRow(kIdcPenColor) == 41; },
         [&](PfXWindow) {
             // Read after two colours were picked but before any typing; it must still be 0, and 1
             // once the style scale has been typed.
             modifiedBeforeEdit = PenPageInfo(kDlgInfoFollowUpFlags);
             TypeInto(kIdcGlobalStyleScale, "2");
         }},
        {[] { return Text(kIdcGlobalStyleScale) == "2"; },
         [&](PfXWindow sheet) {
             modifiedAfterEdit = PenPageInfo(kDlgInfoFollowUpFlags);
             input.KeepScreenshot(sheet, "sheets-pen-picked.png");
             ClickCentreOf(wxID_OK);
         }},
    });
    KtSetPaletteColorPicker(before);
    EXPECT_TRUE(listDropped) << "a click with the full palette clear drops the list";
    EXPECT_FALSE(listAfterPick) << "the picker's click never reaches the list";
    EXPECT_TRUE(focusAfterPick) << "the box takes the focus";
    ASSERT_EQ(picker.starts.size(), 2u);
    EXPECT_EQ(picker.starts[0], start);
    // The second opening must start at 40, the colour the first one answered, and not at the
    // drawing's colour, which changes only at OK.
    EXPECT_EQ(picker.starts[1], 40);
    EXPECT_TRUE(picker.penModes[0]);
    EXPECT_EQ(m_dwg->Variables().PenColor, 41);
    // Filling the page is no edit; typing a global style scale is.
    EXPECT_EQ(modifiedBeforeEdit, 0);
    EXPECT_EQ(modifiedAfterEdit, 1);
    EXPECT_DOUBLE_EQ(m_dwg->Variables().GlobalLineScaleFactor, 2.0);
}

} // namespace

// The Layer Properties page's width box below the grid shows the current
// row's width; a new layer's width typed into it by its first letter ("3
// pixel" is the only width starting with 3) is the layer's width after OK.
TEST_F(KtSheetsGuiTest, ANewLayersWidthTypedIntoTheWidthBoxIsItsWidthAfterOk)
{
    // INT32_MIN is also what SelectedRow gives for an empty box, so the check at the end fails
    // both for a box without a selection and for a step that did not run.
    int shownBefore = INT32_MIN;
    RunSheet(1, 1, {
        {[] { return Combo(kIdcLayerWidth) != nullptr && Combo(kIdcLayerWidth)->IsShownOnScreen(); },
         [&](PfXWindow) {
             shownBefore = SelectedRow(kIdcLayerWidth);
             ClickCentreOf(kCmdLayerNew);
         }},
        {[&] { return wxWindow::FindWindowById(2446) != nullptr; },
         [&](PfXWindow) {
             input.Type("Hedges");
             input.Key("Return");
         }},
        // The width box from the description field below the grid, by Tab
        // through the order and style boxes.
        {[&] { return RowNamed("Hedges") >= 0 && !wxWindow::FindWindowById(2446); },
         [&](PfXWindow) { ClickCentreOf(kIdcLayerDescription); }},
        {[] { return wxWindow::FindFocus() == wxWindow::FindWindowById(kIdcLayerDescription); },
         [&](PfXWindow) { input.Key("Tab"); }},
        {[] { return wxWindow::FindFocus() == Combo(kIdcLayerOrder); }, [&](PfXWindow) { input.Key("Tab"); }},
        {[] { return wxWindow::FindFocus() == Combo(kIdcLayerStyle); }, [&](PfXWindow) { input.Key("Tab"); }},
        {[] { return wxWindow::FindFocus() == Combo(kIdcLayerWidth); }, [&](PfXWindow) { input.Type("3"); }},
        {[] { return SelectedRow(kIdcLayerWidth) == 1 && !Combo(kIdcLayerWidth)->IsPopupShown(); },
         [&](PfXWindow sheet) {
             input.KeepScreenshot(sheet, "sheets-layers-width.png");
             ClickCentreOf(wxID_OK);
         }},
    });
    // The current layer's width showed before anything was chosen.
    EXPECT_NE(shownBefore, INT32_MIN);
    ASSERT_NE(Handle("Hedges"), Hv::kidNotInTable);
    KtLayer hedges;
    ASSERT_TRUE(Layers().GetLayer(Handle("Hedges"), hedges));
    // The value 1 is the one attached to the entry the typed 3 selected, the same one the step
    // above waited for.
    EXPECT_EQ(hedges.width, 1);
}
