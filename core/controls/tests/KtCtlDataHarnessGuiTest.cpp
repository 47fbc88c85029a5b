// The typed value control on the display, driven as a person drives it: a typed number and Return apply it and report it to the application, an unreadable text and Return bring back the stored value and keep the focus, Escape restores the stored value; the flat spin halves step while held and stop at the range's end, the classic look's up-down control steps too; Ctrl+Return asks a bar field to pick its value once the Ctrl key is up and does nothing in a dialog; in a dialog Tab applies and moves on, Return applies, and each applied value is reported to the dialog as 0x402.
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
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class KtCtlDataHarnessGuiTest : public ::testing::Test, protected PfTestHarnessLog {
protected:
    virtual std::vector<std::string> Arguments() const { return {KT_CTLDATA_HARNESS}; }
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>("kt2-ctldata-harness");
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ASSERT_TRUE(x.Ok()) << x.Error();
        m_log = PfTestHarnessHome(m_files->Path());
        m_pid = PfStartProgram(Arguments()).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return !Line("ready ").empty(); }, 30000)) << LogText();
        std::istringstream in(Line("ready "));
        std::string word;
        in >> word >> m_field.x >> m_field.y >> m_field.w >> m_field.h;
        std::istringstream spin(Line("spin "));
        spin >> word >> m_spinControl.x >> m_spinControl.y >> m_spinControl.w >> m_spinControl.h >> m_spinEdit.x
            >> m_spinEdit.y >> m_spinEdit.w >> m_spinEdit.h >> m_upDown.x >> m_upDown.y >> m_upDown.w >> m_upDown.h;
        std::istringstream dialog(Line("dialog "));
        dialog >> word >> m_first.x >> m_first.y >> m_first.w >> m_first.h >> m_second.x >> m_second.y >> m_second.w
            >> m_second.h;
        m_window = x.WaitForWindow("Typed value harness", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        // The frame and its dialog drawn, for the clicks at their fields.
        ASSERT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the harness's windows were not drawn: " << x.Error();
    }
    void TearDown() override
    {
        if (m_pid > 0 && m_window) {
            const PfXRect g = x.Geometry(m_window);
            EXPECT_TRUE(x.MoveTo(x.Root(), g.x + g.width - 20, g.y + g.height - 20)) << x.Error();
            EXPECT_TRUE(x.Key("Ctrl+q")) << x.Error();
            EXPECT_TRUE(PfTestWaitForProgramEnd(m_pid, 10000)) << "the harness did not end on Ctrl+Q";
        }
        PfTestKillProgram(m_pid);
    }
    bool WaitForLine(const std::string& line, size_t count = 1, int ms = 10000)
    {
        return x.WaitFor([&] { return Count(line) >= count; }, ms);
    }

    PfXInput x;
    std::unique_ptr<PfTestFolder> m_files;
    pid_t m_pid = 0;
    PfXWindow m_window = 0;
    Rect m_field, m_spinControl, m_spinEdit, m_upDown, m_first, m_second;
};

class KtCtlDataClassicGuiTest : public KtCtlDataHarnessGuiTest {
protected:
    std::vector<std::string> Arguments() const override { return {KT_CTLDATA_HARNESS, "--classic"}; }
};

TEST_F(KtCtlDataHarnessGuiTest, ReturnAppliesAndGivesTheFocusBackAnUnreadableTextIsRestored)
{
    const int fx = m_field.x + m_field.w / 2, fy = m_field.y + m_field.h / 2;
    ASSERT_TRUE(WaitForLine("text 2.5")) << LogText();
    ASSERT_TRUE(x.Click(x.Root(), fx, fy)) << x.Error();
    ASSERT_TRUE(WaitForLine("focus 2001")) << LogText();
    ASSERT_TRUE(x.Key("End")) << x.Error();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(x.Key("BackSpace")) << x.Error();
    ASSERT_TRUE(x.Type("4")) << x.Error();
    ASSERT_TRUE(WaitForLine("text 4")) << LogText();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("applied 4")) << LogText();
    ASSERT_TRUE(WaitForLine("command 41 3 2001")) << "the bar reports the applied value\n" << LogText();

    // The harness has no view to take the focus back, so the field keeps it.
    ASSERT_TRUE(x.Click(x.Root(), fx, fy)) << x.Error();
    ASSERT_TRUE(x.Key("End")) << x.Error();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(x.Key("BackSpace")) << x.Error();
    ASSERT_TRUE(x.Type("abc")) << x.Error();
    ASSERT_TRUE(WaitForLine("text abc")) << LogText();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("text 4", 2)) << "the stored value comes back\n" << LogText();
    EXPECT_EQ(Count("applied 4"), 1u) << LogText();
    EXPECT_EQ(Line("focus "), "focus 2001") << "the field keeps the focus\n" << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctldata-harness-return.png")) << x.Error();

    const size_t texts = CountPrefix("text ");
    ASSERT_TRUE(x.Type("7")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return CountPrefix("text ") > texts; })) << LogText();
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    ASSERT_TRUE(WaitForLine("text 4", 3)) << "Escape restores the stored value\n" << LogText();
    EXPECT_EQ(CountPrefix("applied "), 1u) << LogText();
}

TEST_F(KtCtlDataHarnessGuiTest, HoldingTheUpHalfStepsToTheMaximumAndTheDownHalfStepsOnce)
{
    // The integer field holds 5 in 1..8, step 1. The halves lie right of the
    // edit field: the upper one above its middle row, the lower one below.
    ASSERT_GT(m_spinEdit.w, 0) << LogText();
    EXPECT_EQ(m_upDown.w, 0) << "the flat look draws its own halves\n" << LogText();
    const int hx = m_spinEdit.x + m_spinEdit.w + 6;
    const int upY = m_spinEdit.y + 1, downY = m_spinEdit.y + m_spinEdit.h - 2;
    ASSERT_LE(hx, m_spinControl.x + m_spinControl.w) << LogText();

    ASSERT_TRUE(x.MoveTo(x.Root(), hx, upY)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ASSERT_TRUE(WaitForLine("applied 2002 8")) << "held, the field steps up to its maximum\n" << LogText();
    // Held on at the maximum for four of the 150 ms steps of a held half.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctldata-spin-up-held.png")) << x.Error();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    for (const char* line : {"applied 2002 6", "applied 2002 7", "applied 2002 8"})
        EXPECT_EQ(Count(line), 1u) << line << "\n" << LogText();
    EXPECT_EQ(Count("applied 2002 9"), 0u) << "never past the maximum\n" << LogText();
    EXPECT_EQ(CountPrefix("applied 2002 "), 3u) << "at the maximum nothing more is applied\n" << LogText();

    ASSERT_TRUE(x.Click(x.Root(), hx, downY)) << x.Error();
    ASSERT_TRUE(WaitForLine("applied 2002 7", 2)) << "a click on the lower half steps down once\n" << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    // A held half steps every 150 ms: more than two of its steps, for a
    // stepping the release did not stop to show.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_EQ(CountPrefix("applied 2002 "), 4u) << "the release stops the stepping\n" << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctldata-spin-after-down.png")) << x.Error();
}

TEST_F(KtCtlDataClassicGuiTest, TheUpDownControlStepsTheIntegerField)
{
    ASSERT_GT(m_upDown.w, 0) << "the classic look makes an up-down control\n" << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctldata-classic.png")) << x.Error();
    // Its increasing button: the upper half when stacked, else the right one.
    const bool stacked = m_upDown.h >= m_upDown.w;
    const int ux = stacked ? m_upDown.x + m_upDown.w / 2 : m_upDown.x + 3 * m_upDown.w / 4;
    const int uy = stacked ? m_upDown.y + m_upDown.h / 4 : m_upDown.y + m_upDown.h / 2;
    ASSERT_TRUE(x.Click(x.Root(), ux, uy)) << x.Error();
    ASSERT_TRUE(WaitForLine("applied 2002 6")) << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_EQ(CountPrefix("applied 2002 "), 1u) << LogText();
}

TEST_F(KtCtlDataHarnessGuiTest, CtrlReturnPicksInABarOnceCtrlIsUpAndNotInADialog)
{
    const int fx = m_field.x + m_field.w / 2, fy = m_field.y + m_field.h / 2;
    ASSERT_TRUE(x.Click(x.Root(), fx, fy)) << x.Error();
    ASSERT_TRUE(WaitForLine("focus 2001")) << LogText();
    ASSERT_TRUE(x.KeyDown("Ctrl")) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error(); // the Return has been handled
    EXPECT_EQ(CountPrefix("pick "), 0u) << "the pick waits for the Ctrl key\n" << LogText();
    ASSERT_TRUE(x.KeyUp("Ctrl")) << x.Error();
    ASSERT_TRUE(WaitForLine("pick 2001 90")) << LogText();
    EXPECT_EQ(CountPrefix("applied "), 0u) << "picking applies nothing by itself\n" << LogText();

    ASSERT_TRUE(x.Click(x.Root(), m_first.x + m_first.w / 2, m_first.y + m_first.h / 2)) << x.Error();
    ASSERT_TRUE(WaitForLine("focus 1200")) << LogText();
    ASSERT_TRUE(x.Key("Ctrl+Return")) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error(); // the keys have been handled
    EXPECT_EQ(CountPrefix("pick 1200"), 0u) << "a dialog field picks nothing\n" << LogText();
    EXPECT_EQ(CountPrefix("pick "), 1u) << LogText();
}

TEST_F(KtCtlDataHarnessGuiTest, InADialogTabAppliesAndMovesOnAndReturnApplies)
{
    const PfXWindow dialog = x.WaitForWindow("Typed value dialog", 5000);
    ASSERT_NE(dialog, 0u) << x.Error();
    ASSERT_TRUE(x.Click(x.Root(), m_first.x + m_first.w / 2, m_first.y + m_first.h / 2)) << x.Error();
    ASSERT_TRUE(WaitForLine("focus 1200")) << LogText();
    ASSERT_TRUE(x.Key("End")) << x.Error();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(x.Key("BackSpace")) << x.Error();
    ASSERT_TRUE(x.Type("7")) << x.Error();
    ASSERT_TRUE(x.Key("Tab")) << x.Error();
    ASSERT_TRUE(WaitForLine("applied 1200 7")) << LogText();
    ASSERT_TRUE(WaitForLine("notify 1200 1026")) << "the dialog is told of the applied value\n" << LogText();
    ASSERT_TRUE(WaitForLine("focus 1201")) << "Tab moves on to the next field\n" << LogText();

    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    ASSERT_TRUE(x.Key("End")) << x.Error();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(x.Key("BackSpace")) << x.Error();
    ASSERT_TRUE(x.Type("9")) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("applied 1201 9")) << LogText();
    ASSERT_TRUE(WaitForLine("notify 1201 1026")) << LogText();
    EXPECT_EQ(Count("notify 1200 1026"), 1u) << LogText();
    EXPECT_EQ(CountPrefix("command "), 0u) << "a dialog field reports to its dialog, not to the application\n"
                                           << LogText();
    EXPECT_TRUE(x.KeepScreenshot(dialog, "ctldata-dialog-return.png")) << x.Error();
}

} // namespace
