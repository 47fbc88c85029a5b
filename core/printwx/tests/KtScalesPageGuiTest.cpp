// The Scales page on a sheet of its own, opened by a click on the harness's
// button and driven through real input: a custom
// scale typed and added is kept in the settings and becomes the drawing's
// scale on OK; a custom scale picked by the keyboard is deleted after the
// question, leaving Delete disabled and both lengths empty.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/print/KtDlg_Scales.h"
#include "core/printwx/KtScalesPageLayout.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtRegistry.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtVar.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/dialogs/KtDlgGuiScript.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

constexpr const char* kTitle = "Drawing Options";
constexpr const char* kHarnessTitle = "Scales harness";

constexpr const char* kProgram = "kt2_printwx_tests";

// The toolkit runs once for the program and is cleaned up at its end.
const testing::Environment* const kWx =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment(kProgram));

using dlg_gui::Step;

class KtScalesPageGuiTest : public dlg_gui::SheetTest {
protected:
    KtScalesPageGuiTest() : SheetTest(kProgram) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        m_dwg->Variables().UnitLinearType = 0; // inches
        m_dwg->Variables().DrawingScale = 1.0 / 48;
        KtScalesPageInstallLayout();
    }
    static void AddCustom(const std::string& subkey, const std::string& name, const char* factor)
    {
        const std::string key = KtRegKeyPath(kRegCurrentUser, {"Scales", "Custom", subkey});
        ASSERT_TRUE(KtRegSettings().SetString(key, "Name", name));
        ASSERT_TRUE(KtRegSettings().SetString(key, "Factor", factor));
    }
    // The harness's button runs the one-page sheet, with the harness as the
    // program's main window, as the drawing options command runs it; the
    // test clicks the button and the steps drive the sheet a tick at a time
    // until the last one closes it; the harness ends by Ctrl+Q. The sheet's
    // answer.
    int RunSheet(const std::vector<Step>& steps)
    {
        int result = -1;
        dlg_gui::Harness harness(kHarnessTitle, "Options...", [&] {
            KtPropSheetPage page;
            page.idTemplate = kDlgScalesPage;
            page.dlgProc = &KtDlg_ScalesProc;
            KtPropSheetHeader header;
            header.caption = kTitle;
            header.pages = &page;
            header.pageCount = 1;
            KtDialog request;
            request.dwg = m_dwg.get();
            wxWindow* main = dlg_gui::Shown(kHarnessTitle);
            m_host.mainWindow = main ? KtPf(main) : nullptr;
            result = CAD_DlgRunPropSheet(&request, &header, 0);
            m_host.mainWindow = nullptr;
        });
        dlg_gui::RunScript(input, harness, kHarnessTitle, kTitle, steps);
        return result;
    }
    static std::string Text(int id)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id));
        return field ? field->GetValue().ToStdString() : std::string("<none>");
    }
    static bool Enabled(int id)
    {
        wxWindow* w = wxWindow::FindWindowById(id);
        return w && w->IsEnabled();
    }
    static int Selection()
    {
        auto* list = dynamic_cast<wxListBox*>(wxWindow::FindWindowById(kScalesList));
        return list ? list->GetSelection() : -2;
    }
    static int Count()
    {
        auto* list = dynamic_cast<wxListBox*>(wxWindow::FindWindowById(kScalesList));
        return list ? int(list->GetCount()) : -1;
    }
    static std::string Item(int position)
    {
        auto* list = dynamic_cast<wxListBox*>(wxWindow::FindWindowById(kScalesList));
        return list && position >= 0 && unsigned(position) < list->GetCount() ? list->GetString(unsigned(position)).ToStdString()
                                                                           : std::string();
    }

};

TEST_F(KtScalesPageGuiTest, ACustomScaleTypedAndAddedBecomesTheDrawingScaleOnOk)
{
    std::string paperAtStart, worldAtStart, selectedAtStart;
    bool addAtStart = true;
    std::string added;
    int addedAt = -1;
    int rowsAtStart = -1;
    const int result = RunSheet({
        {nullptr,
         [&](PfXWindow sheet) {
             paperAtStart = Text(kScalesPaper);
             worldAtStart = Text(kScalesWorld);
             selectedAtStart = Item(Selection());
             addAtStart = Enabled(kScalesAdd);
             rowsAtStart = Count();
             input.KeepScreenshot(sheet, "scales-page-open.png");
             TypeInto(kScalesName, "Bed");
             TypeInto(kScalesWorld, "60");
             ClickCentreOf(kScalesAdd);
         }},
        {[&] { return Count() > rowsAtStart; },
         [&](PfXWindow sheet) {
             addedAt = Selection();
             added = Item(addedAt);
             input.KeepScreenshot(sheet, "scales-page-added.png");
             ClickCentreOf(wxID_OK);
         }},
    });
    (void)result; // a sheet answers what its pages set, not the button
    // 1/48 with inches: one inch of paper for 48, the standard row selected.
    EXPECT_EQ(paperAtStart, "1\"");
    EXPECT_EQ(worldAtStart, "48\"");
    EXPECT_EQ(selectedAtStart, "1/4\" = 1'");
    EXPECT_FALSE(addAtStart);
    EXPECT_EQ(added, "Bed");
    EXPECT_EQ(addedAt, 1); // right after "Custom Scale", the first custom scale
    // Kept as the settings hold it, and the scale on OK: 1 / 60.
    const std::vector<KtCustomScales::Entry> custom = KtCustomScales::List();
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0].name, "Bed");
    ASSERT_TRUE(custom[0].factor);
    EXPECT_DOUBLE_EQ(*custom[0].factor, 1.0 / 60);
    EXPECT_DOUBLE_EQ(m_dwg->Variables().DrawingScale, 1.0 / 60);
    EXPECT_TRUE(m_bridge.boxes.empty());
}

TEST_F(KtScalesPageGuiTest, TheLastCustomScaleDeletedLeavesDeleteDisabledAndNoLengths)
{
    AddCustom("0", "Site", "0.005");
    m_tables->SetCustomScales(1);
    std::string picked;
    bool deleteEnabled = false;
    bool deleteAfter = true;
    std::string paperAfter = "x", worldAfter = "x", firstAfter;
    const int result = RunSheet({
        // Into the list, to its first entry and one down: "Site".
        {nullptr,
         [&](PfXWindow) {
             ClickCentreOf(kScalesList);
             input.Key("Home");
             input.Key("Down");
         }},
        {[&] { return Selection() == 1; },
         [&](PfXWindow) {
             picked = Item(Selection());
             deleteEnabled = Enabled(kScalesDelete);
             ClickCentreOf(kScalesDelete);
         }},
        {[&] { return !m_bridge.boxes.empty(); },
         [&](PfXWindow sheet) {
             PfWxPump(5, 20);
             deleteAfter = Enabled(kScalesDelete);
             paperAfter = Text(kScalesPaper);
             worldAfter = Text(kScalesWorld);
             firstAfter = Item(1);
             input.KeepScreenshot(sheet, "scales-page-deleted.png");
             ClickCentreOf(wxID_CANCEL);
         }},
    });
    (void)result;
    EXPECT_EQ(picked, "Site");
    EXPECT_TRUE(deleteEnabled);
    ASSERT_EQ(m_bridge.boxes.size(), 1u);
    EXPECT_EQ(m_bridge.boxes[0], "Do you really want to delete 'Site'?");
    EXPECT_FALSE(deleteAfter);
    EXPECT_EQ(paperAfter, "");
    EXPECT_EQ(worldAfter, "");
    EXPECT_NE(firstAfter, "Site");
    EXPECT_TRUE(KtCustomScales::List().empty());
    EXPECT_EQ(m_tables->CustomScales(), 0);
    EXPECT_DOUBLE_EQ(m_dwg->Variables().DrawingScale, 1.0 / 48); // Cancel keeps the scale
}

// Auto Fit on a line from (0, 0) to (100, 50) on a Letter sheet lying
// across (11 x 8.5) with half-inch margins: the extent 1 % larger, 101 x 50.5
// from (-0.5, -0.25), fits 10 x 7.5 usable inches at 10 / 101, one inch for
// 10.1; centred, the origin is ((10 / f - 101) / 2 + 0.5 + 0.5 / f,
// (7.5 / f - 50.5) / 2 + 0.25 + 0.5 / f) = (5.55, 17.925). OK keeps the
// scale and the origin the page shows.
TEST_F(KtScalesPageGuiTest, AutoFitThenOkCentresTheDrawingAtTheFittedScale)
{
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(100, 50, 0));
    line->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    m_dwg->Variables().SheetSize = KtGePoint2d(11, 8.5);
    m_dwg->Variables().SheetMargin = KtGeBox3d(0.5, 0.5, 0, 0.5, 0.5, 0);
    m_dwg->Variables().SheetOrigin = KtGePoint2d(0, 0);
    std::string paper, world, x, y;
    bool applyChecked = false;
    std::string worldBefore;
    RunSheet({
        {nullptr,
         [&](PfXWindow) {
             worldBefore = Text(kScalesWorld);
             ClickCentreOf(kScalesAutoFit);
         }},
        {[&] { return Text(kScalesWorld) != worldBefore; },
         [&](PfXWindow sheet) {
             paper = Text(kScalesPaper);
             world = Text(kScalesWorld);
             x = Text(kScalesOriginX);
             y = Text(kScalesOriginY);
             auto* apply = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(kScalesApplyChange));
             applyChecked = apply && apply->GetValue();
             input.KeepScreenshot(sheet, "scales-page-autofit.png");
             ClickCentreOf(wxID_OK);
         }},
    });
    EXPECT_EQ(paper, "1\"");
    EXPECT_EQ(world, "10.1\"");
    EXPECT_EQ(x, "5.55\"");
    EXPECT_EQ(y, "17.925\"");
    EXPECT_TRUE(applyChecked);
    const KtVar& v = m_dwg->Variables();
    EXPECT_NEAR(v.DrawingScale, 10.0 / 101, 1e-12);
    EXPECT_NEAR(v.SheetOrigin.x, 5.55, 1e-9);
    EXPECT_NEAR(v.SheetOrigin.y, 17.925, 1e-9);
}

// The origin choice on opening: "Lower Left Corner" for (0, 0), "Center"
// only when the origin is half the sheet divided by the scale in both
// coordinates exactly (11 x 8.5 at 1/48: 264 and 204), "Custom" for a hair
// beside it.
TEST_F(KtScalesPageGuiTest, TheOriginChoiceOnOpeningFollowsTheOrigin)
{
    m_dwg->Variables().SheetSize = KtGePoint2d(11, 8.5);
    const struct {
        KtGePoint2d origin;
        const char* shown;
    } cases[] = {
        {KtGePoint2d(0, 0), "Lower Left Corner"},
        {KtGePoint2d(264, 204), "Center"},
        {KtGePoint2d(264, 204 + 1e-9), "Custom"},
        {KtGePoint2d(12, 0), "Custom"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        m_dwg->Variables().SheetOrigin = c.origin;
        std::string shown;
        RunSheet({
            {nullptr,
             [&](PfXWindow) {
                 auto* combo = dynamic_cast<wxControlWithItems*>(wxWindow::FindWindowById(kScalesOrigin));
                 shown = combo ? combo->GetStringSelection().ToStdString() : std::string("<none>");
                 ClickCentreOf(wxID_CANCEL);
             }},
        });
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(m_dwg->Variables().SheetOrigin.y, c.origin.y); // Cancel keeps it
    }
}

} // namespace

