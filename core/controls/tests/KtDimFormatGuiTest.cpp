// The dimension format sheet on the display, opened by the harness's button
// as the dimension format command (266) opens it and driven through real
// input: the linear defaults refuse a terminator size of 0 with the
// toolkit's message, then take 0.2 with Save As Default ticked, which the
// drawing's terminator size then holds; the centre mark's sheet has its two
// pages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "core/app/KtCmdRegistry.h"
#include "core/controls/CAD_DlgDimFormat.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Fmt.h"
#include "tests/support/dialogs/KtDlgGuiHarness.h"
#include "tests/support/dialogs/KtDlgGuiScript.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTabPoint.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

constexpr const char* kHarnessTitle = "Dimension format harness";

constexpr const char* kProgram = "kt2_controls_dimformat_gui_tests";

// Registered while globals are initialised, so wxWidgets' environment is known before any test
// runs. GoogleTest takes ownership of the object, so nothing here deletes it.
const testing::Environment* const kWx =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment(kProgram));

using dlg_gui::Step;

class KtDimFormatGuiTest : public dlg_gui::SheetTest {
protected:
    KtDimFormatGuiTest() : SheetTest(kProgram) {}
    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function. The macro makes this
        // one return as well, so a missing drawing is not dereferenced on the next line.
        ASSERT_NO_FATAL_FAILURE(SheetTest::SetUp());
        m_dwg->Variables().UnitLinearType = 0; // inches
        KtDimFormatInstallLayouts();
    }
    // The harness's button runs open with the harness as the program's main
    // window; the steps drive the sheet titled title a tick at a time until
    // the last one closes it; the harness ends by Ctrl+Q.
    void RunSheet(const char* title, const std::function<void()>& open, const std::vector<Step>& steps)
    {
        // The main window is set only while open runs and is null again afterwards. The window is
        // looked up inside the callback because the harness does not exist until its button can be
        // pressed.
        dlg_gui::Harness harness(kHarnessTitle, "Format...", [&] {
            wxWindow* main = dlg_gui::Shown(kHarnessTitle);
            m_host.mainWindow = main ? KtPf(main) : nullptr;
            open();
            m_host.mainWindow = nullptr;
        });
        dlg_gui::RunScript(input, harness, kHarnessTitle, title, steps);
    }
    static std::string Text(int id)
    {
        auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindWindowById(id));
        return field ? field->GetValue().ToStdString() : std::string("<none>");
    }
    static bool Checked(int id)
    {
        auto* box = dynamic_cast<wxCheckBox*>(wxWindow::FindWindowById(id));
        return box && box->GetValue();
    }
    // A control that cannot be found counts as disabled, just as Checked counts a missing box as
    // clear.
    static bool Enabled(int id)
    {
        wxWindow* w = wxWindow::FindWindowById(id);
        return w && w->IsEnabled();
    }
    // Finds the sheet's book by climbing from the Save As Default box through its parents, so no
    // id for the book is needed. The climb ends at the sheet itself. A null result means that the
    // box does not exist yet or has no book above it.
    static wxBookCtrlBase* Pages(const char* title)
    {
        wxWindow* sheet = dlg_gui::Shown(title);
        wxWindow* any = wxWindow::FindWindowById(kDimSaveDefault);
        for (wxWindow* w = any; w && w != sheet; w = w->GetParent())
            if (auto* book = dynamic_cast<wxBookCtrlBase*>(w))
                return book;
        return nullptr;
    }

};

TEST_F(KtDimFormatGuiTest, TheLinearDefaultsRefuseZeroThenTakeASizeSavedAsDefault)
{
    // The box takes its first state from this setting, so it is put to 0 before the sheet opens.
    KtIni::SetBoolean(kSaveDimensionDefault, 0);
    const char* title = "Linear Dimension Format";
    long answer = -1;
    // Each result starts at the value its expectation rejects, so a step that never runs fails the
    // test. Likewise answer stays at -1 if the button's action never runs and becomes -2 if
    // command 266 has no performer.
    bool tickedAtStart = true, stayedOpen = false, tickedBeforeOk = false;
    std::string sizeAtStart, firstPage;
    std::vector<std::string> refusal;
    // Each step pairs a condition with an action. Typing and clicking are separate steps, so OK is
    // clicked only once the field really reads "0", and later the box only once it reads "0.2".
    RunSheet(title,
        [&] {
            // The command's own road: the router asks for the action of 266.
            const KtCmdPerformer perform = KtFindCommandPerformer(kCmdDimensionFormat);
            answer = perform ? perform(kCmdDimensionFormat, 0, 0) : -2;
        },
        {
            {[] { return wxWindow::FindWindowById(kDimTerminatorSize) != nullptr; },
             [&](PfXWindow sheet) {
                 tickedAtStart = Checked(kDimSaveDefault);
                 sizeAtStart = Text(kDimTerminatorSize);
                 if (wxBookCtrlBase* pages = Pages(title))
                     firstPage = pages->GetPageText(0).ToStdString();
                 input.KeepScreenshot(sheet, "dimension-format-linear.png");
                 TypeInto(kDimTerminatorSize, "0");
             }},
            {[] { return Text(kDimTerminatorSize) == "0"; }, [&](PfXWindow) { ClickCentreOf(wxID_OK); }},
            {[&] { return !m_bridge.boxes.empty(); },
             [&](PfXWindow) {
                 // A copy of the messages so far: the list itself could still grow when OK is
                 // clicked again, which the count at the end checks.
                 refusal = m_bridge.boxes;
                 stayedOpen = dlg_gui::Shown(title) != nullptr;
                 TypeInto(kDimTerminatorSize, "0.2");
             }},
            {[] { return Text(kDimTerminatorSize) == "0.2"; }, [&](PfXWindow) { ClickCentreOf(kDimSaveDefault); }},
            {[] { return Checked(kDimSaveDefault); },
             [&](PfXWindow sheet) {
                 // Read before OK is clicked, since the controls go away with the sheet.
                 tickedBeforeOk = Checked(kDimSaveDefault);
                 input.KeepScreenshot(sheet, "dimension-format-linear-saved.png");
                 ClickCentreOf(wxID_OK);
             }},
        });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(firstPage, "Terminators");
    EXPECT_FALSE(tickedAtStart);
    EXPECT_FALSE(sizeAtStart.empty());
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_EQ(refusal[0], "Value can't be zero!");
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(tickedBeforeOk);
    char shown[64] = {};
    // The stored size is compared as formatted text, so this also covers the way back from the
    // drawing's variable to what a user would read: 0.2 gives 0.2 with the inch mark.
    ASSERT_TRUE(CAD_FmtNumber(0x04020103, 0, m_dwg->Variables().DimTerminatorSize, shown, sizeof shown));
    EXPECT_STREQ(shown, "0.2\"");
    EXPECT_EQ(KtIni::GetBoolean(kSaveDimensionDefault), 1);
    // Still the one refusal, so the second OK passed without a message.
    EXPECT_EQ(m_bridge.boxes.size(), 1u);
}

TEST_F(KtDimFormatGuiTest, TheCentreMarkSheetHasTwoPages)
{
    const char* title = "Centerline Dimension Format";
    std::vector<std::string> pages;
    bool leaderEnabled = true, suppressEnabled = true;
    int shownPage = -1;
    // Type 7 is opened directly, because the command's own road leads to the linear defaults. The
    // null record means that the drawing's defaults are edited, not a dimension.
    RunSheet(title, [&] { CAD_DlgDimFormat(nullptr, 7); },
        {
            {[&] { return Pages(title) != nullptr; },
             [&](PfXWindow sheet) {
                 wxBookCtrlBase* book = Pages(title);
                 for (size_t i = 0; book && i < book->GetPageCount(); ++i)
                     pages.push_back(book->GetPageText(i).ToStdString());
                 // The leader length is on the first page, so it is read before the switch to the
                 // second.
                 leaderEnabled = Enabled(kDimLeaderLength);
                 // To the second page by its tab.
                 wxPoint at;
                 auto* tabs = dynamic_cast<wxNotebook*>(book);
                 // The click needs a point on the tab with index 1. If none is found nothing is
                 // clicked, and the next step's condition, a selection of 1, is not met by this
                 // step.
                 if (tabs && PfWxTabPoint(input, sheet, tabs, 24, 1, at))
                     input.Click(sheet, at.x, at.y);
             }},
            {[&] {
                 wxBookCtrlBase* book = Pages(title);
                 return book && book->GetSelection() == 1;
             },
             [&](PfXWindow sheet) {
                 wxBookCtrlBase* book = Pages(title);
                 shownPage = book ? book->GetSelection() : -1;
                 // Joined with or, so a single enabled suppress box is enough to fail the
                 // expectation.
                 suppressEnabled = Enabled(kDimSuppress1) || Enabled(kDimSuppress2);
                 input.KeepScreenshot(sheet, "dimension-format-centre-mark.png");
                 ClickCentreOf(wxID_CANCEL);
             }},
        });
    EXPECT_EQ(pages, (std::vector<std::string>{"Terminators", "Extension Lines"}));
    EXPECT_FALSE(leaderEnabled);
    EXPECT_EQ(shownPage, 1);
    EXPECT_FALSE(suppressEnabled);
}

} // namespace
