// The entity's " Info" dialog on the display, driven through the real
// pointer and keys: "Circle Info" lists the circle's centre, radius, area and
// length, Close ends the inquiry and Enter asks again; an entity's action
// button shows its text and a click on it reaches the entity.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/toplevel.h>

#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlg.h"
#include "core/dialogs/KtDlgBridge.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/edit/KtInquireList.h"
#include "core/edit/KtInquireProperties.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/editwx/KtDlgInquireProperties.h"
#include "core/editwx/KtEditWxInstall.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbSymbol.h"
#include "core/tables/KtTblDrawing.h"
#include "platform/PfUi.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXDialogFixture.h"

namespace {

constexpr const char* kProgram = "kt2_editwx_tests";

const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new PfWxTestEnvironment(kProgram));

// A circle whose inquiry offers an action that counts its clicks.
class ActionCircle : public KtDbCircle {
public:
    using KtDbCircle::KtDbCircle;
    // The base class fills in the usual circle rows first; the action button is an addition to
    // them.
    void Inquire(KtDlg_InquireProperties* dialog) override
    {
        KtDbCircle::Inquire(dialog);
        // The cast is unchecked and relies on the dialog handing back the entity under inquiry,
        // which is an ActionCircle here.
        dialog->SetActionButton([](KtDbEntity* e) { static_cast<ActionCircle*>(e)->clicks++; }, "Edit Object");
    }
    int clicks = 0;
};

// Joins a test drawing with a frame and real X input. DriveDialog takes two callbacks: the second
// starts the inquiry, and the first acts on the dialog while it is open. Rows and control states
// must therefore be copied out in the first one, since the lookups find nothing once the dialog is
// gone; the tests assert on the copies afterwards.
class KtDlgInquirePropertiesGuiTest : public KtEditDrawingTest, public PfXDialogFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(KtEditDrawingTest::SetUp());
        // The expected texts, such as 12.57 sq in, depend on these units and decimals, so they are
        // fixed here instead of left to the drawing's defaults.
        dwg->Variables().UnitLinearType = 0; // inches, two decimals
        dwg->Variables().UnitLinearDecPrec = 2;
        dwg->Variables().UnitAreaType = 0;
        dwg->Variables().UnitAreaDecPrec = 2;
        KtTblDrawing::SetActive(dwg.get());
        // The dialogs' controls are reached through the drawing programs'
        // window bridge.
        m_uiBefore = PfSetUi(&m_bridge);
        KtEditWxInstall();
        ASSERT_NO_FATAL_FAILURE(OpenFrame("Inquiry test frame"));
    }
    // The frame closes while the window bridge is still in place. The bridge is a member of the
    // fixture, so the previous one must be restored before the fixture goes, and the active
    // drawing is cleared before the base class ends the drawing.
    void TearDown() override
    {
        CloseFrame();
        KtSetInquireWindow(nullptr);
        PfSetUi(m_uiBefore);
        KtTblDrawing::SetActive(nullptr);
        KtEditDrawingTest::TearDown();
    }
    // The open dialog of that caption.
    static wxWindow* Dialog(const char* caption = "Circle Info")
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (w->IsShown() && w->GetLabel() == caption)
                return w;
        return nullptr;
    }
    // The centre of the open dialog's control id on the screen.
    static wxPoint Centre(int id, const char* caption = "Circle Info")
    {
        wxWindow* dialog = Dialog(caption);
        wxWindow* control = dialog ? dialog->FindWindow(id) : nullptr;
        // A missing dialog or control gives an empty rectangle at -1, so the result is the point
        // (-1, -1). A control at x 100 with width 81 gives 100 + 40 = 140.
        const wxRect r = control ? control->GetScreenRect() : wxRect(-1, -1, 0, 0);
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    void Click(int id, const char* caption = "Circle Info")
    {
        const wxPoint at = Centre(id, caption);
        input.Click(input.Root(), at.x, at.y);
    }
    // What the dialog's list shows, row by row: label and value.
    static std::vector<std::pair<std::string, std::string>> Shown(const char* caption = "Circle Info",
                                                                  int listId = kInquireEntityList)
    {
        std::vector<std::pair<std::string, std::string>> rows;
        wxWindow* dialog = Dialog(caption);
        wxWindow* window = dialog ? dialog->FindWindow(listId) : nullptr;
        PfWindow* list = window ? KtPf(window) : nullptr;
        for (int row = 0; list && row < CAD_ListViewRowCount(list); ++row) {
            // Both buffers start zeroed for each row, so no text from the row before can carry
            // over.
            char label[512] = {};
            char value[512] = {};
            CAD_ListViewGetCellText(list, row, 0, label, sizeof label);
            CAD_ListViewGetCellText(list, row, 1, value, sizeof value);
            rows.emplace_back(label, value);
        }
        return rows;
    }

private:
    KtDlgBridge m_bridge;
    PfUi* m_uiBefore = nullptr;
};

TEST_F(KtDlgInquirePropertiesGuiTest, CircleInfoListsCentreRadiusAreaAndLengthAndCloseEndsTheInquiry)
{
    auto* circle = Add(new KtDbCircle(KtGePoint3d(10, 20, 0), 2));
    int code = -1;
    std::vector<std::pair<std::string, std::string>> rows;
    // Starts as the opposite of what is expected, so the check fails if the callback never runs.
    bool actionShown = true;
    const bool shown = DriveDialog("Circle Info",
        [&](PfXWindow window) {
            rows = Shown();
            wxWindow* action = Dialog() ? Dialog()->FindWindow(kInquireActionButton) : nullptr;
            // A button that is absent and one that is hidden both count as not shown.
            actionShown = action && action->IsShown();
            input.KeepScreenshot(window, "circle-info.png");
            // In this dialog Close has the Cancel id; the summary dialogs close with the OK id
            // instead.
            Click(kDlgIdCancel);
        },
        [&] { code = KtRunEntityInquiry(dwg.get(), circle); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(code, kInquireClose);
    EXPECT_FALSE(actionShown);
    ASSERT_GE(rows.size(), 4u);
    // Centre (10, 20), radius 2: area pi r^2 and length 2 pi r are both
    // 4 pi = 12.566...
    EXPECT_EQ(rows[0], std::make_pair(std::string("Center"), std::string("10.00\", 20.00\"")));
    EXPECT_EQ(rows[1], std::make_pair(std::string("Radius"), std::string("2.00\"")));
    EXPECT_EQ(rows[2], std::make_pair(std::string("Area"), std::string("12.57 sq in")));
    EXPECT_EQ(rows[3], std::make_pair(std::string("Length"), std::string("12.57\"")));
    EXPECT_EQ(rows[4].first, "Extent Size");
    EXPECT_EQ(rows[4].second, "4.00\", 4.00\"");
}

// The list tool bar's Copy hands the dialog's own list to the installed
// copy; Save, without an action, stays greyed.
PfWindow* g_copied = nullptr;

TEST_F(KtDlgInquirePropertiesGuiTest, TheToolBarsCopyTakesTheRowsListAndSaveStaysGreyed)
{
    // Copy and Print get an action and Save gets none, which is the difference the three enabled
    // checks look for. Print does nothing, because only its presence matters.
    KtDlgListActions actions;
    actions.copy = [](PfWindow* list) { g_copied = list; };
    actions.print = [](PfWindow*, const std::string&) {};
    const KtDlgListActions before = KtDlgSetListActions(actions);
    // The variable is global and would keep a value from an earlier run, which would end the wait
    // below at once.
    g_copied = nullptr;
    auto* circle = Add(new KtDbCircle(KtGePoint3d(10, 20, 0), 2));
    // Each flag starts opposite to its expected value, so a callback that does not run cannot pass
    // the test.
    bool saveEnabled = true, printEnabled = false, copyEnabled = false;
    PfWindow* list = nullptr;
    const bool shown = DriveDialog("Circle Info",
        [&](PfXWindow) {
            wxWindow* dialog = Dialog();
            wxWindow* save = dialog ? dialog->FindWindow(kDlgListSave) : nullptr;
            wxWindow* print = dialog ? dialog->FindWindow(kDlgListPrint) : nullptr;
            wxWindow* copy = dialog ? dialog->FindWindow(kDlgListCopy) : nullptr;
            wxWindow* rows = dialog ? dialog->FindWindow(kInquireEntityList) : nullptr;
            saveEnabled = save && save->IsEnabled();
            printEnabled = print && print->IsEnabled();
            copyEnabled = copy && copy->IsEnabled();
            list = rows ? KtPf(rows) : nullptr;
            Click(kDlgListCopy);
            // The click is handled later through the event queue. Closing without this wait could
            // end the dialog before the copy action is called.
            input.WaitFor([] { return g_copied != nullptr; }, 20000);
            Click(kDlgIdCancel);
        },
        [&] { KtRunEntityInquiry(dwg.get(), circle); });
    // The earlier actions go back before the first ASSERT, since a failing ASSERT leaves the test
    // and would keep these actions installed for later ones.
    KtDlgSetListActions(before);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(saveEnabled);
    EXPECT_TRUE(printEnabled);
    EXPECT_TRUE(copyEnabled);
    ASSERT_NE(list, nullptr);
    // By now the dialog has closed, so both pointers serve only as identities and must not be
    // followed.
    EXPECT_EQ(g_copied, list);
}

TEST_F(KtDlgInquirePropertiesGuiTest, EnterTakesInquireAgain)
{
    auto* circle = Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 1));
    int code = -1;
    // Return is pressed without clicking or focusing a control first, so the key reaches whatever
    // the dialog itself answers Enter with.
    const bool shown = DriveDialog("Circle Info", [&](PfXWindow) { input.Key("Return"); },
        [&] { code = KtRunEntityInquiry(dwg.get(), circle); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(code, kInquireAgain);
}

TEST_F(KtDlgInquirePropertiesGuiTest, TheActionButtonShowsItsTextAndReachesTheEntityEscapeCloses)
{
    auto* circle = Add(new ActionCircle(KtGePoint3d(0, 0, 0), 1));
    int code = -1;
    std::string text;
    int clicksBeforeEscape = -1;
    const bool shown = DriveDialog("Circle Info",
        [&](PfXWindow) {
            // The cast to a button is needed to read its label. If it fails or the button is
            // hidden, the text stays empty and the comparison with "Edit Object" reports it.
            auto* action = Dialog() ? dynamic_cast<wxButton*>(Dialog()->FindWindow(kInquireActionButton)) : nullptr;
            if (action && action->IsShown())
                text = action->GetLabel().utf8_string();
            Click(kInquireActionButton);
            // Waits up to five seconds for the click to reach this very circle, as the counter
            // belongs to the object.
            input.WaitFor([&] { return circle->clicks > 0; }, 5000);
            // Taken before Escape, so it shows that the click alone reached the entity and did so
            // once.
            clicksBeforeEscape = circle->clicks;
            input.Key("Escape");
        },
        [&] { code = KtRunEntityInquiry(dwg.get(), circle); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(text, "Edit Object");
    EXPECT_EQ(clicksBeforeEscape, 1);
    EXPECT_EQ(code, kInquireClose);
}

// The extents come from both lines together. The smallest x is 0 from the first line and the
// smallest y is -3 from the second; the largest x and y, 10 and 5, are both from the first. No
// single line would give these four numbers.
TEST_F(KtDlgInquirePropertiesGuiTest, DrawingInfoCountsTheDrawingAndItsCloseEndsIt)
{
    Line(0, 0, 10, 5);
    Line(2, -3, 4, 4);
    const char* caption = "Drawing Info";
    std::vector<std::pair<std::string, std::string>> rows;
    int code = -1;
    const bool shown = DriveDialog(caption,
        [&](PfXWindow window) {
            rows = Shown(caption, kInquireSummaryList);
            input.KeepScreenshot(window, "drawing-info.png");
            Click(kDlgIdOk, caption); // the summary's one button, "Close"
        },
        [&] { code = KtRunPropertyInquiry(dwg.get(), kInquireDrawing); });
    ASSERT_TRUE(shown);
    // The button has the OK id, yet the inquiry still reports the close code.
    EXPECT_EQ(code, kInquireClose);
    // The exact count is required first because the checks below index up to row 6.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], std::make_pair(std::string("Minimum XY"), std::string("0.00\", -3.00\"")));
    EXPECT_EQ(rows[1], std::make_pair(std::string("Maximum XY"), std::string("10.00\", 5.00\"")));
    EXPECT_EQ(rows[3].second, "2");
    EXPECT_EQ(rows[5], std::make_pair(std::string("Total Entities"), std::string("2")));
    EXPECT_EQ(rows[6], std::make_pair(std::string("Symbol Definitions"), std::string("0")));
}

// A symbol definition of the drawing, used count times.
void Define(KtDwg& drawing, const char* name, int count)
{
    auto* s = new KtDbSymbol;
    s->SetName(name);
    ASSERT_GE(s->AddToDwg(drawing.EntityHost(), nullptr, 0), 0) << name;
    s->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 2, 0)), true);
    for (int i = 0; i < count; ++i)
        s->IncrementRefCount();
}

// The data tells kinds of sorting apart. "Birch" between "apple" and "rose" needs a comparison
// that ignores case, as capitals would otherwise come first. The counts 9, 10 and 2 must sort as
// numbers to 2, 9, 10; as text they would give 10, 2, 9.
TEST_F(KtDlgInquirePropertiesGuiTest, HeaderClicksSortTheSymbolCountsAscendingThenDescending)
{
    Define(*dwg, "rose", 9);
    Define(*dwg, "Birch", 10);
    Define(*dwg, "apple", 2);
    const char* caption = "Symbol Count";
    // Reads the list afresh on each call, so the waits below can poll it until a sort has taken
    // effect.
    auto names = [&] {
        std::vector<std::string> out;
        for (const auto& r : Shown(caption, kInquireSummaryList))
            out.push_back(r.first);
        return out;
    };
    // A click on the header above a column, by its first row's cell.
    auto clickHeader = [&](int column) {
        wxWindow* dialog = Dialog(caption);
        wxWindow* list = dialog ? dialog->FindWindow(kInquireSummaryList) : nullptr;
        tagRECT cell{};
        if (!list || !CAD_GridCellScreenRect(KtPf(list), 0, column, &cell))
            return;
        // Halfway between the top of the list and the top of its first row, which lies in the
        // header. With the list at 200 and the row at 224, the click goes to 212.
        const int y = (list->GetScreenRect().y + cell.top) / 2;
        input.Click(input.Root(), (cell.left + cell.right) / 2, y);
    };
    std::vector<std::string> before, byName, byNameAgain, byCount;
    const bool shown = DriveDialog(caption,
        [&](PfXWindow window) {
            // The order before any click is the order in which the symbols were defined.
            before = names();
            clickHeader(0);
            // Each wait looks for a first name that differs from the current one: rose, then
            // apple, then rose, then apple again. That way a wait cannot be met by the order left
            // from the previous click.
            input.WaitFor([&] { return names().front() == "apple"; }, 5000);
            byName = names();
            clickHeader(0);
            input.WaitFor([&] { return names().front() == "rose"; }, 5000);
            byNameAgain = names();
            // A different column starts ascending again, although the name column was last sorted
            // descending.
            clickHeader(1);
            input.WaitFor([&] { return names().front() == "apple"; }, 5000);
            byCount = names();
            PfWxPump(10, 20); // the list repainted before the picture
            input.KeepScreenshot(window, "symbol-count-sorted.png");
            Click(kDlgIdOk, caption);
        },
        [&] { KtRunPropertyInquiry(dwg.get(), kInquireSymbolCounts); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(before, (std::vector<std::string>{"rose", "Birch", "apple"}));
    EXPECT_EQ(byName, (std::vector<std::string>{"apple", "Birch", "rose"}));
    EXPECT_EQ(byNameAgain, (std::vector<std::string>{"rose", "Birch", "apple"}));
    EXPECT_EQ(byCount, (std::vector<std::string>{"apple", "rose", "Birch"}));
}

} // namespace
