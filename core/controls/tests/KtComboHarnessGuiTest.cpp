// The drop-down list on the display, driven as a person drives it: the
// harness's colour control is pressed, the pointer dragged onto a row and
// released; letters typed while the list is open move its selection;
// Escape closes it. The edit bar's lens field opens the list of the lens
// rows the same way. The harness only reports what its list shows and what
// its control was handed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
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

class KtComboHarnessGuiTest : public ::testing::Test, protected PfTestHarnessLog {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PfXReadyHarness(x, m_files, m_log, "kt2-combo-harness"));
        m_pid = PfStartProgram({KT_COMBO_HARNESS}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return Line("ready ").size() > 0; }, 30000)) << LogText();
        std::istringstream in(Line("ready "));
        std::string word;
        in >> word >> m_control.x >> m_control.y >> m_control.w >> m_control.h;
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
    bool WaitForLine(const std::string& line, size_t count = 1, int ms = 10000)
    {
        return x.WaitFor([&] { return CountPrefix(line) >= count; }, ms);
    }
    // The open list as the harness reported it: its frame, the screen y of
    // its first row, the row height, and its items' rows and texts.
    void ReadList(size_t opened)
    {
        ASSERT_TRUE(WaitForLine("open ", opened)) << LogText();
        std::istringstream in(Line("open "));
        std::string word;
        int items = 0;
        in >> word >> m_frame.x >> m_frame.y >> m_frame.w >> m_frame.h >> word >> m_firstRow >> m_rowHeight >> items;
        ASSERT_GT(items, 0) << LogText();
        ASSERT_TRUE(x.WaitFor([&] { return CountPrefix("item ") >= opened * size_t(items); })) << LogText();
        m_rows.clear();
        m_texts.clear();
        const std::vector<std::string> lines = Lines();
        for (const std::string& line : lines) {
            if (line.rfind("item ", 0) != 0)
                continue;
            std::istringstream item(line);
            int index = 0, row = 0;
            item >> word >> index >> word >> row >> word;
            std::string text;
            std::getline(item, text);
            if (!text.empty() && text[0] == ' ')
                text.erase(0, 1);
            m_rows[index] = row;
            m_texts[index] = text;
        }
    }
    int ItemY(int index) const { return m_firstRow + index * m_rowHeight + m_rowHeight / 2; }
    int Selection() const
    {
        std::istringstream in(Line("select "));
        std::string word;
        int index = -2;
        in >> word >> index;
        return index;
    }

    PfXInput x;
    PfXWindow m_window = 0;
    std::unique_ptr<PfTestFolder> m_files;
    pid_t m_pid = 0;
    Rect m_control, m_frame;
    int m_firstRow = 0, m_rowHeight = 0;
    std::map<int, int> m_rows;
    std::map<int, std::string> m_texts;
};

TEST_F(KtComboHarnessGuiTest, PressDragAndReleaseChoosesTheRowUnderThePointer)
{
    const int cx = m_control.x + m_control.w / 2, cy = m_control.y + m_control.h / 2;
    ASSERT_TRUE(x.MoveTo(x.Root(), cx, cy)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ReadList(1);
    // The list hangs under the control, at its left.
    EXPECT_EQ(m_frame.y, m_control.y + m_control.h);
    EXPECT_EQ(m_frame.x, m_control.x);
    // The colours without PenMode: By-Layer, the sixteen fixed colours and
    // "Other..." last, all in view.
    ASSERT_EQ(m_texts.size(), 18u) << LogText();
    EXPECT_EQ(m_texts[17], "Other...");
    EXPECT_EQ(m_rows[17], -3);
    EXPECT_GE(m_frame.y + m_frame.h, m_firstRow + 18 * m_rowHeight) << LogText();
    // Dragged with the button held onto item 5, in steps as a hand moves.
    const int tx = m_frame.x + 30, ty = ItemY(5);
    for (int k = 1; k <= 10; ++k) {
        ASSERT_TRUE(x.MoveTo(x.Root(), cx + (tx - cx) * k / 10, cy + (ty - cy) * k / 10)) << x.Error();
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the pace of a hand's drag
    }
    ASSERT_TRUE(x.WaitFor([&] { return Selection() == 5; })) << LogText();
    EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the list was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "combo-dragged-onto-row.png")) << x.Error();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(WaitForLine("drop row ")) << LogText();
    EXPECT_EQ(Line("drop row "), "drop row " + std::to_string(m_rows[5])) << LogText();
    ASSERT_TRUE(WaitForLine("closed")) << LogText();
    EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the screen was not drawn: " << x.Error();
    // The list is gone and the control shows the colour chosen.
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "combo-row-chosen.png")) << x.Error();
}

TEST_F(KtComboHarnessGuiTest, TypedLettersMoveTheSelectionAndEscapeClosesWithoutAChoice)
{
    const int cx = m_control.x + m_control.w / 2, cy = m_control.y + m_control.h / 2;
    // A plain click: the release over the control leaves the list open.
    ASSERT_TRUE(x.Click(x.Root(), cx, cy)) << x.Error();
    ReadList(1);
    ASSERT_TRUE(x.WaitFor([&] { return Selection() >= 0; })) << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error(); // the release has been handled
    ASSERT_EQ(CountPrefix("closed"), 0u) << LogText();
    int selection = Selection();
    // The next item beginning with B after s, round again from the top.
    auto next = [&](int s) {
        for (const auto& [index, text] : m_texts)
            if (index > s && !text.empty() && (text[0] == 'B' || text[0] == 'b'))
                return index;
        for (const auto& [index, text] : m_texts)
            if (!text.empty() && (text[0] == 'B' || text[0] == 'b'))
                return index;
        return s;
    };
    for (int press = 0; press < 3; ++press) {
        const int expected = next(selection);
        ASSERT_TRUE(x.Key("b")) << x.Error();
        ASSERT_TRUE(x.WaitFor([&] { return Selection() == expected; })) << press << "\n" << LogText();
        selection = expected;
    }
    EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the list was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "combo-typed-letters.png")) << x.Error();
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    ASSERT_TRUE(WaitForLine("closed")) << LogText();
    EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the screen was not drawn: " << x.Error();
    EXPECT_EQ(CountPrefix("drop row "), 0u) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "combo-escaped.png")) << x.Error();
}

// A press on a row of the open list chooses it at once and takes the list
// off the screen; the list ends when the button held over its place comes
// up, and the control opens its list again for the next click.
TEST_F(KtComboHarnessGuiTest, APressOnARowChoosesItAndTheReleaseEndsTheList)
{
    const int cx = m_control.x + m_control.w / 2, cy = m_control.y + m_control.h / 2;
    ASSERT_TRUE(x.Click(x.Root(), cx, cy)) << x.Error();
    ReadList(1);
    ASSERT_TRUE(x.WaitFor([&] { return Selection() >= 0; })) << LogText();
    ASSERT_TRUE(x.MoveTo(x.Root(), m_frame.x + 30, ItemY(4)) && x.Press(1)) << x.Error();
    ASSERT_TRUE(WaitForLine("drop row ")) << LogText();
    EXPECT_EQ(Line("drop row "), "drop row " + std::to_string(m_rows[4])) << LogText();
    // Held: the list is off the screen, but not over yet.
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_EQ(CountPrefix("closed"), 0u) << LogText();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    EXPECT_TRUE(WaitForLine("closed")) << "the list outlives the release\n" << LogText();
    // The next click opens the list again.
    ASSERT_TRUE(x.Click(x.Root(), cx, cy)) << x.Error();
    ReadList(2);
    EXPECT_EQ(CountPrefix("drop row "), 1u) << LogText();
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    ASSERT_TRUE(WaitForLine("closed", 2)) << LogText();
}

// The harness's control on the polygon types, whose rows show their
// commands' button images.
class KtComboIconsGuiTest : public KtComboHarnessGuiTest {
protected:
    void SetUp() override
    {
        ::setenv("KT_COMBO_HARNESS_TABLE", "29", 1);
        KtComboHarnessGuiTest::SetUp();
    }
    void TearDown() override
    {
        KtComboHarnessGuiTest::TearDown();
        ::unsetenv("KT_COMBO_HARNESS_TABLE");
    }
};

TEST_F(KtComboIconsGuiTest, EachRowShowsItsCommandsImageBeforeItsName)
{
    const int cx = m_control.x + m_control.w / 2, cy = m_control.y + m_control.h / 2;
    ASSERT_TRUE(x.Click(x.Root(), cx, cy)) << x.Error();
    ReadList(1);
    // The nine polygon types, rows 0 to 8, each with a command's image.
    ASSERT_EQ(m_rows.size(), 9u) << LogText();
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(m_rows[i], i);
    ASSERT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the list was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "combo-command-icons.png")) << x.Error();
    const PfImage screen = x.Capture(x.Root());
    ASSERT_FALSE(screen.IsEmpty());
    for (int i = 0; i < 9; ++i) {
        // The icon cell starts a pixel inside the list, past the frame's
        // border of at most 3 pixels: the image's own pixels are not the
        // row's background, which the row's far right shows.
        const int top = m_firstRow + i * m_rowHeight;
        const PfRgba back = screen.Pixel(m_frame.x + m_frame.w - 6, top + m_rowHeight / 2);
        int painted = 0;
        for (int y = top + 1; y < top + m_rowHeight - 1; ++y)
            for (int px = m_frame.x + 4; px < m_frame.x + 20; ++px)
                painted += !(screen.Pixel(px, y) == back);
        EXPECT_GE(painted, 10) << "item " << i;
    }
    // A click on a row's icon chooses that row.
    ASSERT_TRUE(x.Click(x.Root(), m_frame.x + 10, ItemY(3))) << x.Error();
    ASSERT_TRUE(WaitForLine("drop row ")) << LogText();
    EXPECT_EQ(Line("drop row "), "drop row 3") << LogText();
    ASSERT_TRUE(WaitForLine("closed")) << LogText();
}

// The harness's press on the edit bar's lens field.
class KtComboLensGuiTest : public KtComboHarnessGuiTest {
protected:
    void SetUp() override
    {
        ::setenv("KT_COMBO_HARNESS_LENS", "1", 1);
        KtComboHarnessGuiTest::SetUp();
    }
    void TearDown() override
    {
        KtComboHarnessGuiTest::TearDown();
        ::unsetenv("KT_COMBO_HARNESS_LENS");
    }
};

TEST_F(KtComboLensGuiTest, TheLensFieldsDropDownListsTheLensesAndHandsBackTheRowClicked)
{
    // The lens table's rows, widest angle first.
    const std::vector<std::string> lenses{ "Super Wide Angle", "Wide Angle", "Medium Wide Angle", "Normal",
        "Medium Telephoto", "Telephoto", "Super Telephoto" };
    const int cx = m_control.x + m_control.w / 2, cy = m_control.y + m_control.h / 2;
    ASSERT_TRUE(x.Click(x.Root(), cx, cy)) << x.Error();
    ReadList(1);
    ASSERT_EQ(m_rows.size(), lenses.size()) << LogText();
    for (int i = 0; i < int(lenses.size()); ++i) {
        EXPECT_EQ(m_rows[i], i);
        EXPECT_EQ(m_texts[i], lenses[size_t(i)]);
    }
    ASSERT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the list was not drawn: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "combo-lens-list.png")) << x.Error();
    // A click on "Telephoto" hands its row to the field, and the list goes.
    ASSERT_TRUE(x.Click(x.Root(), m_frame.x + m_frame.w / 2, ItemY(5))) << x.Error();
    ASSERT_TRUE(WaitForLine("lens row ")) << LogText();
    EXPECT_EQ(Line("lens row "), "lens row 5") << LogText();
    EXPECT_TRUE(WaitForLine("closed")) << LogText();
}

} // namespace
