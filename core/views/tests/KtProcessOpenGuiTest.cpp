// Opening drawings in the harness as a person does, by File > Open and the
// names typed into the file dialog, from a drive slow enough that each
// opening takes seconds: the progress row shows in the main frame's status
// bar while the drawing is read, and goes with the reading, leaving the
// status line empty. Escape held while a second drawing is read stops it:
// the user is told the opening was cancelled and no window opens for it.
// A drawing of a million lines, read at the program's own pace: its bar
// moves while the entities are read, and Escape stops the reading within a
// tenth of a second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

using namespace std::chrono_literals;

// Each step of a reading waits this long; a drawing's reading has a step
// for each of its records and header items, about ten for a small drawing.
constexpr const char* kStepMs = "400";
constexpr auto kOverTwoSeconds = 2s;

class KtProcessOpenGuiTest : public KtHarnessProgramFixture {
protected:
    KtProcessOpenGuiTest() : KtHarnessProgramFixture("process-open") {}

    // A drawing of a few lines as the file name in the test's folder.
    std::string Drawing(const std::string& name)
    {
        auto dwg = NewDrawing();
        AddFrame(*dwg, 20, 10);
        return WriteDrawing(*dwg, name);
    }
    // File > Open by the menus' keys, the folder and then the name typed into the
    // dialog's name field, which has the focus, each ended by Return.
    void OpenByKeys(const std::string& name)
    {
        ASSERT_TRUE(x.Focus(m_window)) << x.Error();
        ASSERT_TRUE(x.Sync(m_window)) << x.Error();
        const std::vector<PfXWindow> before = x.TopLevels();
        ASSERT_TRUE(x.Key("Alt+f")) << x.Error();
        ASSERT_NE(PfXWaitForPopup(x, before), 0u) << "the File menu did not open";
        ASSERT_TRUE(x.Sync(m_window)) << x.Error();
        ASSERT_TRUE(x.Key("o")) << x.Error();
        const PfXWindow dialog = x.WaitForWindow("Open Drawing File", 10000);
        ASSERT_NE(dialog, 0u) << "no file dialog: " << x.Error();
        // The name field takes the focus once the dialog has the keyboard,
        // a turn of the program's loop later.
        ASSERT_TRUE(x.WaitFor([&] { return x.HasFocus(dialog); }, 20000))
            << "the file dialog did not take the keyboard";
        ASSERT_TRUE(x.Sync(dialog)) << x.Error();
        ASSERT_TRUE(x.Key("Ctrl+A"));
        ASSERT_TRUE(x.Type(m_files->String()));
        ASSERT_TRUE(x.Key("Return"));
        ASSERT_TRUE(x.Sync(dialog)) << x.Error();
        ASSERT_TRUE(x.Key("Ctrl+A"));
        ASSERT_TRUE(x.Type(name));
        ASSERT_TRUE(x.Key("Return"));
    }
    // The log line that begins with head, once it is there; empty if it
    // never came.
    std::string LineStarting(const std::string& head, std::chrono::milliseconds limit)
    {
        if (!WaitForLine(m_log, head, limit))
            return {};
        const std::string log = ReadAll(m_log);
        const size_t at = log.find(head);
        return log.substr(at, log.find('\n', at) - at);
    }
    // The first "bar <n> at clock <ms>" line of the log with n at least
    // percent; false if none came within the limit.
    bool BarAtLeast(int percent, std::chrono::milliseconds limit, int& shown, long long& clock)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            const std::string log = ReadAll(m_log);
            for (size_t at = log.find("\nbar "); at != std::string::npos; at = log.find("\nbar ", at + 1))
                if (std::sscanf(log.c_str() + at, "\nbar %d at clock %lld", &shown, &clock) == 2 && shown >= percent)
                    return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
    // The bar's place in the main window from its row's log line.
    static bool BarPlace(const std::string& row, int& x, int& y)
    {
        const size_t at = row.rfind(" at ");
        return at != std::string::npos && std::sscanf(row.c_str() + at, " at %d,%d", &x, &y) == 2;
    }
    // How many pixels of the 114 x 12 rectangle at (x, y) differ between
    // the two pictures.
    static int Differing(const PfImage& a, const PfImage& b, int x, int y)
    {
        int n = 0;
        for (int row = y; row < y + 12; ++row)
            for (int col = x; col < x + 114; ++col)
                if (col < a.Width() && row < a.Height() && col < b.Width() && row < b.Height()
                    && a.Pixel(col, row) != b.Pixel(col, row))
                    ++n;
        return n;
    }
};

TEST_F(KtProcessOpenGuiTest, ALongOpeningShowsItsRowAndEscapeHeldStopsTheNextOne)
{
    const std::string garden = Drawing("Garden.vdn");
    const std::string pond = Drawing("Pond.vdn");
    Start("", {"--slow-reading", kStepMs}); // no drawing at the start: the user opens them
    ASSERT_TRUE(WaitForLine(m_log, "ready\n", 30s)) << ReadAll(m_log);
    m_window = x.WaitForWindow("Drawing harness", 20000);
    ASSERT_NE(m_window, 0u) << x.Error();
    // The program's start shows its splash over the main window for a while.
    EXPECT_TRUE(x.WaitForWindowGone("About Drawing harness", 20000));
    const PfImage before = Shot("open-before.png");

    // The first opening: its row shows while the drawing is read.
    ASSERT_NO_FATAL_FAILURE(OpenByKeys("Garden.vdn"));
    const auto opened = std::chrono::steady_clock::now();
    const std::string row = LineStarting("row Opening: ", 20s);
    ASSERT_FALSE(row.empty()) << "no progress row showed\n" << ReadAll(m_log);
    EXPECT_NE(row.find("Garden.vdn bar 114x12 at "), std::string::npos) << row;
    int barX = 0, barY = 0;
    ASSERT_TRUE(BarPlace(row, barX, barY)) << row;
    // The program is busy reading: its window is taken as the X server
    // holds it, without a round trip through the program.
    PfImage during;
    x.WaitFor([&] {
        during = x.Capture(m_window);
        return Differing(before, during, barX, barY) > 114;
    }, 20000);
    EXPECT_TRUE(x.KeepScreenshot(m_window, "open-progress-row.png")) << x.Error();
    EXPECT_GT(Differing(before, during, barX, barY), 114) << "the bar is not on the screen";
    const PfXWindow garden_window = x.WaitForWindow("Drawing harness - Garden.vdn", 60000);
    ASSERT_NE(garden_window, 0u) << ReadAll(m_log);
    EXPECT_GT(std::chrono::steady_clock::now() - opened, kOverTwoSeconds);
    ASSERT_TRUE(WaitForLine(m_log, "progress ended, status \n", 10s)) << "the status line is not empty\n"
                                                                      << ReadAll(m_log);
    m_window = garden_window;
    Shot("open-after.png");
    EXPECT_EQ(ReadAll(m_log).find("progress stopped"), std::string::npos);

    // The second opening: Escape held while its row shows stops it.
    ASSERT_NO_FATAL_FAILURE(OpenByKeys("Pond.vdn"));
    ASSERT_TRUE(WaitForLine(m_log, "Pond.vdn bar 114x12 at ", 20s)) << "no progress row showed\n" << ReadAll(m_log);
    ASSERT_TRUE(x.KeyDown("Escape")) << x.Error();
    const bool stopped = WaitForLine(m_log, "progress stopped\n", 10s);
    ASSERT_TRUE(x.KeyUp("Escape")) << x.Error();
    EXPECT_TRUE(stopped) << ReadAll(m_log);
    ASSERT_TRUE(WaitForLine(m_log, "box User cancelled File Open of ", 10s)) << ReadAll(m_log);
    EXPECT_TRUE(WaitForLine(m_log, "box User cancelled File Open of Pond.vdn.\n", 1s)) << ReadAll(m_log);
    // The message stays until the user answers it: the Escape that stopped
    // the reading does not answer it too.
    const PfXWindow message = x.WaitForWindow("Open", 5000);
    ASSERT_NE(message, 0u) << "the message went unseen\n" << ReadAll(m_log);
    EXPECT_TRUE(PfXWaitDrawn(x, message)) << "the message was not drawn: " << x.Error();
    EXPECT_TRUE(x.FindWindows("Open").size() == 1u) << "the message stays";
    EXPECT_TRUE(x.KeepScreenshot(message, "open-cancelled-message.png")) << x.Error();
    ASSERT_TRUE(x.Focus(message)) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    EXPECT_TRUE(x.WaitForWindowGone("Open", 10000));
    // The reading ends once the user has been told: the row goes and the
    // status line is empty again.
    const auto endedAfterBox = [&] {
        const std::string log = ReadAll(m_log);
        const size_t told = log.find("box User cancelled File Open of ");
        return told != std::string::npos && log.find("progress ended, status \n", told) != std::string::npos;
    };
    EXPECT_TRUE(x.WaitFor(endedAfterBox, 10000)) << ReadAll(m_log);
    // The drawing that was being read opened no window; the first stays.
    EXPECT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_TRUE(x.FindWindows("Drawing harness - Pond.vdn").empty());
    EXPECT_FALSE(x.FindWindows("Drawing harness - Garden.vdn").empty());
    // The user was told once, by the reading's own words.
    const std::string log = ReadAll(m_log);
    EXPECT_EQ(log.find("box ", log.find("box User cancelled") + 4), std::string::npos) << log;
    Shot("open-cancelled-after.png");
}

TEST_F(KtProcessOpenGuiTest, AMillionLinesMoveTheBarWhileTheyAreReadAndEscapeStopsTheReadingAtOnce)
{
    constexpr int kLines = 1000000;
    {
        auto dwg = NewDrawing();
        KtDbList* main = dwg->GetListMain();
        for (int i = 0; i < kLines; ++i) {
            const double y = (i / 1000) * 2.0, x = (i % 1000) * 2.0;
            main->Add(new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + 1.5, y + 1, 0)));
        }
        WriteDrawing(*dwg, "Estate.vdn");
    }
    Start("");
    ASSERT_TRUE(WaitForLine(m_log, "ready\n", 30s)) << ReadAll(m_log);
    m_window = x.WaitForWindow("Drawing harness", 20000);
    ASSERT_NE(m_window, 0u) << x.Error();
    EXPECT_TRUE(x.WaitForWindowGone("About Drawing harness", 20000));

    ASSERT_NO_FATAL_FAILURE(OpenByKeys("Estate.vdn"));
    const std::string row = LineStarting("row Opening: ", 60s);
    ASSERT_FALSE(row.empty()) << "no progress row showed\n" << ReadAll(m_log);
    int barX = 0, barY = 0;
    ASSERT_TRUE(BarPlace(row, barX, barY)) << row;
    // The entities are nearly all of the file: the bar moves while they are
    // read, as the program's gauge says and as the screen shows.
    int first = 0, later = 0;
    long long firstClock = 0, laterClock = 0;
    ASSERT_TRUE(BarAtLeast(5, 120s, first, firstClock)) << "the bar did not move\n" << ReadAll(m_log);
    ASSERT_LT(first, 60) << "the bar stood still while the entities were read, then jumped";
    const PfImage atFirst = x.Capture(m_window);
    ASSERT_TRUE(BarAtLeast(first + 10, 120s, later, laterClock)) << "the bar stopped at " << first << "\n"
                                                                << ReadAll(m_log);
    const PfImage atLater = x.Capture(m_window);
    EXPECT_TRUE(x.KeepScreenshot(m_window, "estate-progress.png")) << x.Error();
    EXPECT_GT(Differing(atFirst, atLater, barX, barY), 0) << "the bar on the screen stands still";
    EXPECT_GT(laterClock, firstClock);
    ASSERT_LT(later, 90) << "the reading is nearly over: no time left for Escape";
    EXPECT_TRUE(x.FindWindows("Drawing harness - Estate.vdn").empty()) << "the reading is over";

    // Escape held: the reading stops within a tenth of a second of the
    // press, by the clock the program logs with.
    const auto pressed = std::chrono::steady_clock::now();
    ASSERT_TRUE(x.KeyDown("Escape")) << x.Error();
    const std::string stop = LineStarting("progress stopped at clock ", 20s);
    ASSERT_TRUE(x.KeyUp("Escape")) << x.Error();
    ASSERT_FALSE(stop.empty()) << "Escape did not stop the reading\n" << ReadAll(m_log);
    long long stoppedClock = 0;
    ASSERT_EQ(std::sscanf(stop.c_str(), "progress stopped at clock %lld", &stoppedClock), 1) << stop;
    const long long pressedClock =
        std::chrono::duration_cast<std::chrono::milliseconds>(pressed.time_since_epoch()).count();
    EXPECT_LE(stoppedClock - pressedClock, 100) << "Escape was heard " << stoppedClock - pressedClock << " ms late";
    ASSERT_TRUE(WaitForLine(m_log, "box User cancelled File Open of Estate.vdn.\n", 30s)) << ReadAll(m_log);
    const PfXWindow message = x.WaitForWindow("Open", 10000);
    ASSERT_NE(message, 0u) << "the message went unseen\n" << ReadAll(m_log);
    ASSERT_TRUE(x.Focus(message)) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    EXPECT_TRUE(x.WaitForWindowGone("Open", 10000));
    EXPECT_TRUE(WaitForLine(m_log, "progress ended, status \n", 30s)) << ReadAll(m_log);
    EXPECT_TRUE(x.FindWindows("Drawing harness - Estate.vdn").empty());
}

} // namespace
