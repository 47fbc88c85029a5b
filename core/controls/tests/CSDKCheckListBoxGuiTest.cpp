// The check list box on the display, driven as a person drives it: a double
// click on an entry, the separator too, changes its check; the separator is
// drawn as the etched line across its middle in the button shadow and face
// colours over the window's background, selected or not, with no check box;
// releasing the list's records leaves every entry unchecked without data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/platform/PfTestHarnessLog.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class CSDKCheckListBoxGuiTest : public ::testing::Test, protected PfTestHarnessLog {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>("kt2-checklist-harness");
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ASSERT_TRUE(x.Ok()) << x.Error();
        m_log = PfTestHarnessHome(m_files->Path());
        m_pid = PfStartProgram({KT_CHECKLIST_HARNESS}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return !Line("ready ").empty(); }, 30000)) << LogText();
        std::istringstream in(Line("ready "));
        std::string word;
        int colours[9] = {};
        in >> word >> m_list.x >> m_list.y >> m_list.w >> m_list.h >> m_separator.x >> m_separator.y
            >> m_separator.w >> m_separator.h;
        for (int& c : colours)
            in >> c;
        ASSERT_TRUE(in) << Line("ready ");
        m_shadow = PfRgba::Opaque(uint8_t(colours[0]), uint8_t(colours[1]), uint8_t(colours[2]));
        m_face = PfRgba::Opaque(uint8_t(colours[3]), uint8_t(colours[4]), uint8_t(colours[5]));
        m_back = PfRgba::Opaque(uint8_t(colours[6]), uint8_t(colours[7]), uint8_t(colours[8]));
        m_window = x.WaitForWindow("Check list harness", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        ASSERT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the harness's window was not drawn: " << x.Error();
    }
    void TearDown() override
    {
        if (m_pid > 0 && m_window) {
            EXPECT_TRUE(x.Key("Ctrl+q")) << x.Error();
            EXPECT_TRUE(PfTestWaitForProgramEnd(m_pid, 10000)) << "the harness did not end on Ctrl+Q";
        }
        PfTestKillProgram(m_pid);
    }
    bool WaitForLine(const std::string& line, size_t count = 1, int ms = 10000)
    {
        return x.WaitFor([&] { return Count(line) >= count; }, ms);
    }
    // Where the separator's pixels on the screen differ from its etched
    // line: empty when every pixel of its place is the line's or the
    // background's as they should be.
    std::string SeparatorMismatch()
    {
        const PfImage screen = x.Capture(x.Root());
        const Rect& r = m_separator;
        const int left = r.x, right = r.x + r.w, mid = r.y + r.h / 2;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int px = left; px < right; ++px) {
                PfRgba want = m_back;
                if ((y == mid && px >= left + 3 && px < right - 3) || (y == mid + 1 && px == left + 3))
                    want = m_shadow;
                else if ((y == mid + 1 && px >= left + 4 && px < right - 3) || (px == right - 3 && (y == mid || y == mid + 1)))
                    want = m_face;
                PfRgba got = screen.Pixel(px, y);
                got.a = 255;
                if (!(got == want))
                    return "(" + std::to_string(px - left) + ", " + std::to_string(y - r.y) + ") of the entry is "
                        + std::to_string(got.r) + " " + std::to_string(got.g) + " " + std::to_string(got.b);
            }
        return {};
    }
    bool SeparatorShown(std::string& mismatch)
    {
        return x.WaitFor([&] { return (mismatch = SeparatorMismatch()).empty(); }, 20000);
    }

    PfXInput x;
    std::unique_ptr<PfTestFolder> m_files;
    pid_t m_pid = 0;
    PfXWindow m_window = 0;
    Rect m_list, m_separator;
    PfRgba m_shadow, m_face, m_back;
};

TEST_F(CSDKCheckListBoxGuiTest, ADoubleClickOnTheSeparatorChangesItsCheckAndItStaysAnEtchedLine)
{
    ASSERT_GE(m_separator.w, 20);
    ASSERT_GE(m_separator.h, 6);
    ASSERT_FALSE(m_shadow == m_back) << "the shadow colour would not show";
    std::string mismatch;
    EXPECT_TRUE(SeparatorShown(mismatch)) << mismatch;
    EXPECT_TRUE(x.KeepScreenshot(m_window, "checklist-separator.png")) << x.Error();

    // Away from where a check box would be.
    const int cx = m_separator.x + m_separator.w / 2, cy = m_separator.y + m_separator.h / 2;
    ASSERT_TRUE(x.DoubleClick(x.Root(), cx, cy)) << x.Error();
    ASSERT_TRUE(WaitForLine("check 2 1")) << LogText();
    // Selected now, and still only the line.
    EXPECT_TRUE(SeparatorShown(mismatch)) << "selected: " << mismatch;
    // Well apart from the first, so that the desktop takes it for a double
    // click of its own and not for a third click.
    ASSERT_TRUE(x.DoubleClick(x.Root(), cx + m_separator.w / 4, cy)) << x.Error();
    ASSERT_TRUE(WaitForLine("check 2 0")) << LogText();
    EXPECT_EQ(CountPrefix("check "), 2u) << "one change per double click\n" << LogText();
}

TEST_F(CSDKCheckListBoxGuiTest, ADoubleClickOnAnEntrysTextTogglesItsCheck)
{
    // The entries above the separator, one row each, on their texts.
    const int rowHeight = m_separator.h;
    const int textX = m_separator.x + m_separator.w / 2;
    const int first = m_separator.y - 2 * rowHeight + rowHeight / 2;
    ASSERT_TRUE(x.DoubleClick(x.Root(), textX, first)) << x.Error();
    ASSERT_TRUE(WaitForLine("check 0 0")) << "the checked entry becomes unchecked\n" << LogText();
    ASSERT_TRUE(x.DoubleClick(x.Root(), textX, first + rowHeight)) << x.Error();
    ASSERT_TRUE(WaitForLine("check 1 1")) << "the unchecked entry becomes checked\n" << LogText();
    EXPECT_EQ(CountPrefix("check "), 2u) << LogText();
}

TEST_F(CSDKCheckListBoxGuiTest, ReleasingTheRecordsLeavesEveryEntryUncheckedWithoutData)
{
    // One more check first, on the separator.
    ASSERT_TRUE(x.DoubleClick(x.Root(), m_separator.x + m_separator.w / 2, m_separator.y + m_separator.h / 2))
        << x.Error();
    ASSERT_TRUE(WaitForLine("check 2 1")) << LogText();
    ASSERT_TRUE(x.Key("Ctrl+r")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return !Line("entries ").empty(); })) << LogText();
    EXPECT_EQ(Line("entries "), "entries 0 0 0 0 0 0 0 0 0 0");
}

} // namespace
