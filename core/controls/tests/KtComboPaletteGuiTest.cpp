// The colour list's "Other..." row as a person uses it: the harness's colour
// control is clicked, then "Other..." in its list; the palette colour dialog
// opens beside the control; over a swatch the dialog shows that colour as
// the one under the mouse beside the chosen one; a click on the swatch hands
// the control that colour. Real pointer input only; the harness reports what
// its control was handed.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXHarness.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

class KtComboPaletteGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PfXReadyHarness(x, m_files, m_log, "kt2-combo-palette"));
        m_pid = PfStartProgram({KT_COMBO_HARNESS}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return !Line("ready ").empty(); }, 30000)) << LogText();
        std::istringstream in(Line("ready "));
        std::string word;
        in >> word >> m_cx >> m_cy >> m_cw >> m_ch;
        m_window = x.WaitForWindow("Combo harness", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(PfXWaitDrawn(x, m_window)) << "the harness's window was not drawn: " << x.Error();
    }
    // The harness is closed as a person closes it, by Ctrl+Q over its window;
    // one that does not end is killed and fails the test.
    void TearDown() override
    {
        PfXEndHarness(x, m_pid, m_window);
    }
    std::string LogText() const { return PfTestReadFile(m_log); }
    std::string Line(const std::string& prefix) const
    {
        std::string last;
        std::istringstream in(LogText());
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0)
                last = line;
        return last;
    }
    // The top-level window at the left of the control, one pixel below it:
    // where the dialog opens.
    PfXWindow DialogBesideTheControl()
    {
        PfXWindow found = 0;
        x.WaitFor(
            [&] {
                for (PfXWindow w : x.TopLevels()) {
                    const PfXRect g = x.Geometry(w);
                    if (g.x == m_cx && g.y == m_cy + m_ch + 1 && g.width > 100)
                        found = w;
                }
                return found != 0;
            },
            5000);
        return found;
    }

    PfXInput x;
    std::unique_ptr<PfTestFolder> m_files;
    std::string m_log;
    pid_t m_pid = 0;
    PfXWindow m_window = 0;
    int m_cx = 0, m_cy = 0, m_cw = 0, m_ch = 0;
};

TEST_F(KtComboPaletteGuiTest, OtherOpensThePaletteDialogBesideTheControlAndASwatchClickedIsTheControlsColour)
{
    // The control's list, then its "Other..." row.
    ASSERT_TRUE(x.Click(x.Root(), m_cx + m_cw / 2, m_cy + m_ch / 2));
    ASSERT_TRUE(x.WaitFor([&] { return !Line("open ").empty(); })) << LogText();
    std::istringstream in(Line("open "));
    std::string word;
    int fx = 0, fy = 0, fw = 0, fh = 0, firstRow = 0, rowHeight = 0, items = 0;
    in >> word >> fx >> fy >> fw >> fh >> word >> firstRow >> rowHeight >> items;
    ASSERT_TRUE(x.WaitFor([&] { return !Line("item 17 ").empty(); })) << LogText();
    ASSERT_EQ(Line("item 17 "), "item 17 row -3 text Other...") << LogText();
    ASSERT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the list was not drawn: " << x.Error();
    ASSERT_TRUE(x.Click(x.Root(), fx + 30, firstRow + 17 * rowHeight + rowHeight / 2));

    const PfXWindow dialog = DialogBesideTheControl();
    ASSERT_NE(dialog, 0u) << "no dialog at (" << m_cx << ", " << m_cy + m_ch + 1 << ")\n" << LogText();
    const PfXRect g = x.Geometry(dialog);
    // Dialog units to the dialog's pixels: 248 x 132 units in all.
    auto px = [&](double du) { return int(std::lround(du * g.width / 248.0)); };
    auto py = [&](double du) { return int(std::lround(du * g.height / 132.0)); };
    // Swatch 5003, colour-table index 2 "Blue": at (32, 100), 14 x 13.
    const int sx = g.x + px(39), sy = g.y + py(106.5);
    // With the By-Layer button the small colour pair shows at the bottom
    // right, right of the By-Layer button (which ends at 189 units): the
    // colour under the mouse and the chosen one, the control's Red.
    auto count = [&](const PfImage& shot, PfRgba colour) {
        int n = 0;
        for (int y = py(110); y < shot.Height(); ++y)
            for (int xx = px(200); xx < shot.Width(); ++xx)
                n += shot.Pixel(xx, y) == colour;
        return n;
    };
    const PfRgba blue = PfRgba::Opaque(0, 0, 255), red = PfRgba::Opaque(255, 0, 0);
    EXPECT_EQ(count(x.Capture(dialog), blue), 0) << "no colour under the mouse yet";
    // The pointer moves onto the swatch as a hand does, in small steps,
    // until the dialog, which takes the mouse once it is shown, follows it.
    PfImage shot;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int step = 0; std::chrono::steady_clock::now() < giveUp; ++step) {
        x.MoveTo(x.Root(), sx - 3 + step % 4, sy);
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // the pace of a hand, and of the poll
        shot = x.Capture(dialog);
        if (count(shot, blue) > 20)
            break;
    }
    x.MoveTo(x.Root(), sx, sy);
    EXPECT_TRUE(PfXWaitDrawn(x, dialog, m_window)) << "the dialog was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(dialog, "combo-other-palette-over-blue.png"));
    EXPECT_GT(count(shot, blue), 20);
    EXPECT_GT(count(shot, red), 20);

    ASSERT_TRUE(x.Click(x.Root(), sx, sy));
    EXPECT_TRUE(x.WaitFor([&] { return !Line("drop row ").empty(); }, 5000)) << LogText();
    EXPECT_EQ(Line("drop row "), "drop row 2") << LogText();
    EXPECT_TRUE(x.WaitFor([&] { return !Line("closed").empty(); }, 5000)) << LogText();
}

} // namespace
