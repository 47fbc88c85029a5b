// The layers, pens and colours sheet on the screen, opened by a click on
// the harness's button and driven through real input: a new layer named by
// typing is added with the lock clicked on, as one undo step; a hatch
// spacing of 0 keeps the user on Pen Settings; a palette entry given its
// colour and name reaches the drawing's palette at OK; Cancel after edits
// changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/sheets/CAD_DlgLayersPensColors.h"
#include "core/dialogs/sheets/KtLayerPage.h"
#include "core/dialogs/sheets/KtPalettePage.h"
#include "core/dialogs/sheets/KtSheetIds.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/settings/KtIni.h"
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

using dlg_gui::FrameHost;
using dlg_gui::RecordingBridge;
using dlg_gui::Step;

// The caption the sheet takes from its command.
class SheetCommands : public KtTestAppFlags {
public:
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
constexpr const char* kHarnessTitle = "Sheet harness";

const testing::Environment* const kWx =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("kt2_sheets_gui_tests"));

class KtSheetsGuiTest : public KtDwgFileFixture, public PfXDialogFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        ASSERT_TRUE(PfWxTestStart("kt2_sheets_gui_tests")) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
        KtIni::ResetToDefaults();
        m_previousUi = PfSetUi(&m_bridge);
        m_previousCommands = KtSetAppCommands(&m_commands);
        m_dwg = NewDrawing();
        KtTblDrawing::SetActive(m_dwg.get());
        m_host.drawing = m_dwg.get();
        KtSetDlgHost(&m_host);
    }
    void TearDown() override
    {
        KtSetDlgHost(nullptr);
        KtTblDrawing::SetActive(nullptr);
        m_dwg.reset();
        KtSetAppCommands(m_previousCommands);
        PfSetUi(m_previousUi);
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }
    int RunSheet(int secondPage, int layerPage, const std::vector<Step>& steps)
    {
        int result = -1;
        dlg_gui::Harness harness(kHarnessTitle, "Layers...", [&] {
            KtDialog request;
            wxWindow* main = dlg_gui::Shown(kHarnessTitle);
            m_host.mainWindow = main ? KtPf(main) : nullptr;
            result = CAD_DlgLayersPensColors(&request, secondPage, layerPage);
            m_host.mainWindow = nullptr;
        });
        dlg_gui::RunScript(input, harness, kHarnessTitle, kTitle, steps);
        return result;
    }
    KtTbl_LAYER& Layers() { return *dynamic_cast<KtTbl_LAYER*>(m_dwg->GetLayerPtr()); }
    int Handle(const char* name)
    {
        int handle = Hv::kidNotInTable;
        Layers().Search(kStrCmpCase, name, &handle);
        return handle;
    }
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
    // The screen centre of a cell of the layer list.
    static wxPoint LayerCell(int row, int column)
    {
        auto* list = dynamic_cast<wxListCtrl*>(wxWindow::FindWindowById(kIdcLayerGrid));
        wxRect cell;
        if (!list || !list->GetSubItemRect(row, column, cell))
            return wxPoint(-1, -1);
        const wxPoint at = list->ClientToScreen(cell.GetPosition());
        return wxPoint(at.x + cell.width / 2, at.y + cell.height / 2);
    }
    // The screen centre of the grid cell of a palette entry in index order.
    static wxPoint PaletteCell(int entry)
    {
        wxWindow* grid = wxWindow::FindWindowById(kIdcPaletteGrid);
        if (!grid)
            return wxPoint(-1, -1);
        const wxSize size = grid->GetClientSize();
        const int w = size.x / 16, h = size.y / 16;
        const wxPoint at = grid->ClientToScreen(wxPoint((entry % 16) * w + w / 2, (entry / 16) * h + h / 2));
        return at;
    }
    void Click(const wxPoint& at) { input.Click(input.Root(), at.x, at.y); }
    static std::string Text(int id)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id));
        return field ? field->GetValue().utf8_string() : std::string("<none>");
    }

    RecordingBridge m_bridge;
    PfUi* m_previousUi = nullptr;
    SheetCommands m_commands;
    KtAppCommands* m_previousCommands = nullptr;
    FrameHost m_host;
    std::unique_ptr<KtDwg> m_dwg;
};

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
             m_dwg->UndoOpen("");
             before = m_dwg->UndoIsValid();
             ClickCentreOf(wxID_OK);
         }},
    });
    EXPECT_TRUE(editorShown);
    ASSERT_NE(Handle("Hedges"), Hv::kidNotInTable);
    KtLayer hedges;
    Layers().GetLayer(Handle("Hedges"), hedges);
    EXPECT_EQ(hedges.state, 0x02u);
    m_dwg->UndoOpen("");
    EXPECT_EQ(m_dwg->UndoIsValid(), before + 1);
    ASSERT_EQ(m_dwg->Undo(true), 1);
    EXPECT_EQ(Handle("Hedges"), Hv::kidNotInTable);
}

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
    EXPECT_EQ(palette->GetRGB(100), PfColorRef(0x0000FF));
    EXPECT_EQ(palette->GetRowName(100), "Brick");
    char keyword[64] = "";
    palette->GetRowParse(100, keyword, sizeof keyword);
    EXPECT_STREQ(keyword, "brick");
}

TEST_F(KtSheetsGuiTest, CancelAfterEditsChangesNothing)
{
    // A spacing the page would refuse: opening on the second page does not
    // leave Pen Settings, and asks nothing.
    m_dwg->Variables().HatchSpacing = 0.0;
    const int layers = Layers().GetCount();
    const double spacing = m_dwg->Variables().HatchSpacing;
    const PfColorRef entry = KtTblPaletteOf(m_dwg.get())->GetRGB(100);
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

} // namespace
