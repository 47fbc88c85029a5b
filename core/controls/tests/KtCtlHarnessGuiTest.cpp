// The control base on the display, driven as a person drives it: clicks and
// keys on the controls of the harness's bar reach the application only as an
// applied value (command 41 with argument 3 and the control id), Tab moves
// along the bar; the control that replaced a dialog item tells the dialog's
// procedure of clicks, focus and Return and follows the dialog's tab order.
// The pointer resting over a bar control makes it hot and shows its tip (the
// label where its command has no tip text), none for a control whose style
// has no tips; a right click shows the bar's context menu; in context-help
// mode a click asks for the control's help and neither presses nor focuses it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestHarnessLog.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXHarness.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class KtCtlHarnessGuiTest : public ::testing::Test, protected PfTestHarnessLog {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PfXReadyHarness(x, m_files, m_log, "kt2-ctl-harness"));
        m_pid = PfStartProgram({KT_CTL_HARNESS}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return !Line("ready ").empty(); }, 30000)) << LogText();
        std::istringstream in(Line("ready "));
        std::string word;
        in >> word >> m_bar.x >> m_bar.y >> m_bar.w >> m_bar.h >> m_item.x >> m_item.y >> m_item.w >> m_item.h;
        m_window = x.WaitForWindow("Control harness", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        // The frame and its dialog drawn, for the pointer over their controls.
        ASSERT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the harness's windows were not drawn: " << x.Error();
    }
    void TearDown() override
    {
        PfXEndHarness(x, m_pid, m_window);
    }
    bool WaitForLine(const std::string& line, size_t count = 1, int ms = 10000)
    {
        return x.WaitFor([&] { return Count(line) >= count; }, ms);
    }

    PfXInput x;
    std::unique_ptr<PfTestFolder> m_files;
    pid_t m_pid = 0;
    PfXWindow m_window = 0;
    Rect m_bar, m_item;
};

TEST_F(KtCtlHarnessGuiTest, ABarControlSendsOnlyTheAppliedValueAndTabMovesAlongTheBar)
{
    // The first control lies at (4, 4) of the bar, the second 70 pixels on.
    ASSERT_TRUE(x.Click(x.Root(), m_bar.x + 20, m_bar.y + 12)) << x.Error();
    ASSERT_TRUE(WaitForLine("current 2001")) << LogText();
    EXPECT_EQ(CountPrefix("command "), 0u) << "a click is not reported in a bar\n" << LogText();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("command 41 3 2001")) << LogText();
    ASSERT_TRUE(x.Key("Tab")) << x.Error();
    ASSERT_TRUE(WaitForLine("current 2002")) << LogText();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("command 41 3 2002")) << LogText();
    ASSERT_TRUE(x.Key("Shift+Tab")) << x.Error();
    ASSERT_TRUE(WaitForLine("current 2001", 2)) << LogText();
    EXPECT_EQ(CountPrefix("notify "), 0u) << "bar controls tell no dialog\n" << LogText();
    EXPECT_EQ(CountPrefix("command "), 2u) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctl-harness-bar.png")) << x.Error();
}

TEST_F(KtCtlHarnessGuiTest, ADialogItemControlTellsTheDialogAndFollowsItsTabOrder)
{
    ASSERT_TRUE(x.Click(x.Root(), m_item.x + m_item.w / 2, m_item.y + m_item.h / 2)) << x.Error();
    ASSERT_TRUE(WaitForLine("notify 1100 -2")) << "NM_CLICK\n" << LogText();
    ASSERT_TRUE(WaitForLine("notify 1100 -7")) << "NM_SETFOCUS\n" << LogText();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("notify 1100 -4")) << "NM_RETURN\n" << LogText();
    ASSERT_TRUE(x.Key("Tab")) << x.Error();
    ASSERT_TRUE(WaitForLine("notify 1100 -8")) << "NM_KILLFOCUS\n" << LogText();
    ASSERT_TRUE(WaitForLine("focus 1101")) << "the text field after the item in the tab order\n" << LogText();
    EXPECT_EQ(CountPrefix("command "), 0u) << "a dialog control sends no command\n" << LogText();
    const PfXWindow dialog = x.WaitForWindow("Control dialog", 5000);
    ASSERT_NE(dialog, 0u) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(dialog, "ctl-harness-dialog.png")) << x.Error();
}

TEST_F(KtCtlHarnessGuiTest, ThePointerRestingOverABarControlMakesItHotAndShowsItsTip)
{
    // The second control's command has no tip text: its tip is its label.
    // A click gives the first control the keyboard focus, whichever of the
    // harness's windows took it at the start.
    ASSERT_TRUE(x.Click(x.Root(), m_bar.x + 20, m_bar.y + 12)) << x.Error();
    ASSERT_TRUE(WaitForLine("current 2001")) << LogText();
    ASSERT_TRUE(x.WaitFor([&] { return Line("focus ") == "focus 2001"; })) << "the click focuses it\n" << LogText();
    // Into the bar first, beside its controls, so that the harness is the
    // active application when the pointer comes onto a control.
    const int y = m_bar.y + 12;
    ASSERT_TRUE(x.MoveTo(x.Root(), m_bar.x + 200, m_bar.y + m_bar.h - 10)) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    // The hand moves about over the second control until it lights up (a
    // loaded machine may take the first moves before the harness is the
    // active application).
    bool hot = false;
    for (int step = 0; step < 40 && !hot; ++step) {
        ASSERT_TRUE(x.MoveTo(x.Root(), m_bar.x + 90 + step % 5, y)) << x.Error();
        hot = x.WaitFor([&] { return Count("hot 2002 1") > 0; }, 250);
    }
    ASSERT_TRUE(hot) << "the flat look's hot state\n" << LogText();
    ASSERT_TRUE(WaitForLine("tip Height")) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "ctl-harness-tip.png")) << x.Error();
    // Over the first control, whose style has no tips and which has the
    // focus (the click gave it) and shows its focus highlight: the
    // tip goes, the second control is no longer hot, the first does not
    // become hot, and no tip of the first's command comes after a rest.
    ASSERT_TRUE(x.MoveTo(x.Root(), m_bar.x + 20, y)) << x.Error();
    ASSERT_TRUE(x.MoveTo(x.Root(), m_bar.x + 22, y)) << x.Error();
    ASSERT_TRUE(WaitForLine("hot 2002 0")) << "the mouse left the second control\n" << LogText();
    ASSERT_TRUE(WaitForLine("tip hidden")) << LogText();
    // A rest well beyond the tip window's delay, for a tip that should not
    // come to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    EXPECT_EQ(Count("tip Width of the line"), 0u) << LogText();
    EXPECT_EQ(Line("tip"), "tip hidden") << LogText();
    EXPECT_EQ(Count("hot 2001 1"), 0u) << "a focused control with a focus highlight does not turn hot\n" << LogText();
    EXPECT_EQ(CountPrefix("command "), 0u) << LogText();
}

TEST_F(KtCtlHarnessGuiTest, ARightClickOnABarControlShowsTheBarsContextMenu)
{
    const size_t currentBefore = Count("current 2002");
    ASSERT_TRUE(x.Click(x.Root(), m_bar.x + 94, m_bar.y + 12, 3)) << x.Error();
    ASSERT_TRUE(WaitForLine("context 0")) << "no command holds a context menu: flags 0\n" << LogText();
    EXPECT_GT(Count("current 2002"), currentBefore) << "a right press makes the control current\n" << LogText();
    EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the menu was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "ctl-harness-context-menu.png")) << x.Error();
    EXPECT_EQ(Count("context closed"), 0u) << "the menu stays until it is closed\n" << LogText();
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    ASSERT_TRUE(WaitForLine("context closed")) << LogText();
    EXPECT_EQ(Count("context 0"), 1u) << LogText();
    EXPECT_EQ(CountPrefix("notify "), 0u) << "a bar control tells no dialog of the right click\n" << LogText();
    EXPECT_EQ(CountPrefix("command "), 0u) << LogText();
}

TEST_F(KtCtlHarnessGuiTest, InContextHelpModeAClickShowsTheHelpAndDoesNotPress)
{
    // Start from the second control, so that a focus on the first shows.
    ASSERT_TRUE(x.Click(x.Root(), m_bar.x + 94, m_bar.y + 12)) << x.Error();
    ASSERT_TRUE(WaitForLine("press 2002")) << LogText();
    ASSERT_TRUE(WaitForLine("current 2002")) << LogText();
    const size_t focusBefore = Count("focus 2001"), currentBefore = Count("current 2001");
    ASSERT_TRUE(x.Key("Shift+F1")) << x.Error();
    ASSERT_TRUE(WaitForLine("help mode")) << LogText();
    ASSERT_TRUE(x.Click(x.Root(), m_bar.x + 20, m_bar.y + 12)) << x.Error();
    ASSERT_TRUE(WaitForLine("help 2001")) << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error(); // the whole click has been handled
    // The next click lands on the same place: past the double-click time,
    // so that it is a click of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(Count("press 2001"), 0u) << "the help click pressed the control\n" << LogText();
    EXPECT_EQ(Count("focus 2001"), focusBefore) << "the help click focused the control\n" << LogText();
    EXPECT_EQ(Count("current 2001"), currentBefore) << LogText();
    // The help mode ends with that click: the next one presses.
    ASSERT_TRUE(x.Click(x.Root(), m_bar.x + 20, m_bar.y + 12)) << x.Error();
    ASSERT_TRUE(WaitForLine("press 2001")) << LogText();
    ASSERT_TRUE(WaitForLine("current 2001", currentBefore + 1)) << LogText();
    EXPECT_EQ(Count("help 2001"), 1u) << LogText();
}

TEST_F(KtCtlHarnessGuiTest, ThePointerRestingOverADialogControlShowsTheToolkitsTip)
{
    // The dialog's control has the dialog as its companion: its tip is the
    // toolkit's, a pop-up of its own on the screen, not the bar tip window.
    const PfXWindow dialog = x.WaitForWindow("Control dialog", 5000);
    ASSERT_NE(dialog, 0u) << x.Error();
    ASSERT_TRUE(x.MoveTo(x.Root(), m_item.x + m_item.w + 40, m_item.y + m_item.h + 40)) << x.Error();
    ASSERT_TRUE(x.Sync(dialog)) << x.Error();
    const size_t before = x.TopLevels().size();
    for (int step = 0; step <= 4; ++step)
        ASSERT_TRUE(x.MoveTo(x.Root(), m_item.x + m_item.w / 2 + step, m_item.y + m_item.h / 2)) << x.Error();
    EXPECT_TRUE(x.WaitFor([&] { return x.TopLevels().size() > before; }, 5000))
        << "no tip pop-up over the dialog's control";
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "ctl-harness-dialog-tip.png")) << x.Error();
    EXPECT_EQ(CountPrefix("tip "), 0u) << "the bar tip window stays out of dialogs\n" << LogText();
    // Away from it the pop-up goes.
    ASSERT_TRUE(x.MoveTo(x.Root(), m_item.x + m_item.w + 40, m_item.y + m_item.h + 40)) << x.Error();
    EXPECT_TRUE(x.WaitFor([&] { return x.TopLevels().size() <= before; }, 5000)) << "the tip stayed";
}

} // namespace
