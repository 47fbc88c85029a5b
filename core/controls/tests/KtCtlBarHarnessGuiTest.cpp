// The property controls on a control bar over a drawing, driven as a person
// drives them: the arc's radius typed and undone, an integer stepped by its
// spin halves and refused past its range, the text's font picked from the
// list and stepped by Down, an animation playing a clip written here from
// the RIFF layout, and a typed value control in a dialog that tells the
// dialog on Return and follows its tab order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/controls/tests/KtAviTestClip.h"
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

// The clip: 16 × 12 pixels, three frames of half a second each.
avitest::Layout ClipLayout()
{
    avitest::Layout l;
    l.width = 16;
    l.height = 12;
    l.scale = 1;
    l.rate = 2;
    l.mainMicros = 500000;
    return l;
}

// The pane's scale and the arc's centre on it, as the harness draws.
constexpr int kPixelsPerUnit = 20;
constexpr int kCentreX = 200, kCentreY = 200;

class KtCtlBarHarnessGuiTest : public ::testing::Test, protected PfTestHarnessLog {
protected:
    void SetUp() override
    {
        // The dialog's case starts with the dialog active.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (name.find("Dialog") != std::string::npos)
            ::setenv("KT_CTL_HARNESS_DIALOG", "1", 1);
        else
            ::unsetenv("KT_CTL_HARNESS_DIALOG");
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>("kt2-ctlbar-harness");
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ASSERT_TRUE(x.Ok()) << x.Error();
        const std::string clip = m_files->String() + "/three.avi";
        std::ofstream(clip, std::ios::binary) << avitest::Write(ClipLayout()).bytes;
        ::setenv("KT_CTL_HARNESS_CLIP", clip.c_str(), 1);
        m_log = PfTestHarnessHome(m_files->Path());
        m_pid = PfStartProgram({KT_CTLBAR_HARNESS}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return Count("ready") > 0 || !Line("no ").empty(); }, 30000)) << LogText();
        ASSERT_EQ(Count("ready"), 1u) << LogText();
        for (const std::string& line : Lines()) {
            std::istringstream in(line);
            std::string word;
            in >> word;
            Rect r;
            int id = 0;
            if (word == "field" || word == "edit")
                in >> id;
            in >> r.x >> r.y >> r.w >> r.h;
            if (word == "field")
                m_fields[id] = r;
            else if (word == "edit")
                m_edits[id] = r;
            else if (word == "movie")
                m_movie = r;
            else if (word == "pane")
                m_pane = r;
        }
        m_window = x.WaitForWindow("Controls bar harness", 10000);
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
    // Lines after the first n.
    bool Since(size_t n, const std::string& line) const
    {
        const std::vector<std::string> lines = Lines();
        for (size_t i = n; i < lines.size(); ++i)
            if (lines[i] == line)
                return true;
        return false;
    }
    bool WaitForLine(const std::string& line, size_t count = 1, int ms = 10000)
    {
        return x.WaitFor([&] { return Count(line) >= count; }, ms);
    }
    bool WaitSince(size_t n, const std::string& line, int ms = 10000)
    {
        return x.WaitFor([&] { return Since(n, line); }, ms);
    }
    // A click into a field's edit, its text cleared and text typed.
    void TypeInto(int id, const std::string& text)
    {
        const Rect& e = m_edits.at(id);
        ASSERT_TRUE(x.Click(x.Root(), e.x + e.w / 2, e.y + e.h / 2)) << x.Error();
        ASSERT_TRUE(WaitForFocus(id)) << LogText();
        ASSERT_TRUE(x.Key("End")) << x.Error();
        for (int i = 0; i < 24; ++i)
            ASSERT_TRUE(x.Key("BackSpace")) << x.Error();
        ASSERT_TRUE(x.Type(text)) << x.Error();
        ASSERT_TRUE(WaitForLine("text " + std::to_string(id) + " " + text)) << LogText();
    }
    bool WaitForFocus(int id)
    {
        return x.WaitFor([&] { return Line("focus ") == "focus " + std::to_string(id); }, 10000);
    }
    // The frame's pixels at screen point (sx, sy).
    PfRgba At(const PfImage& frame, int sx, int sy)
    {
        const PfXRect g = x.Geometry(m_window);
        return frame.Pixel(sx - g.x, sy - g.y);
    }
    // Which test frame the animation shows, -1 for none.
    int ShownFrame()
    {
        const PfImage frame = x.Capture(m_window);
        const avitest::Layout l = ClipLayout();
        for (int f = 0; f < l.frames; ++f) {
            bool all = true;
            for (int py = 0; py < l.height && all; ++py)
                for (int px = 0; px < l.width && all; ++px) {
                    const PfRgba want = avitest::Expected(f, px, py);
                    const PfRgba got = At(frame, m_movie.x + px, m_movie.y + py);
                    all = got.r == want.r && got.g == want.g && got.b == want.b;
                }
            if (all)
                return f;
        }
        return -1;
    }

    PfXInput x;
    std::unique_ptr<PfTestFolder> m_files;
    pid_t m_pid = 0;
    PfXWindow m_window = 0;
    std::map<int, Rect> m_fields, m_edits;
    Rect m_movie, m_pane;
};

bool Dark(const PfRgba& c) { return c.r < 80 && c.g < 80 && c.b < 80; }
bool White(const PfRgba& c) { return c.r > 240 && c.g > 240 && c.b > 240; }

TEST_F(KtCtlBarHarnessGuiTest, TheArcsRadiusIsTypedRedrawnKeptOverAnUnreadableTextAndUndone)
{
    const int kRadius = 2337;
    ASSERT_TRUE(x.WaitFor([&] { return !Line("text 2337 ").empty(); })) << LogText();
    const std::string shown = Line("text 2337 ");
    ASSERT_TRUE(WaitForLine("paint 4")) << LogText();

    TypeInto(kRadius, "2.5");
    size_t mark = Lines().size();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitSince(mark, "radius 2.5")) << LogText();
    ASSERT_TRUE(WaitSince(mark, "paint 2.5")) << "the pane redraws the arc\n" << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    {
        // The arc's top lies radius × 20 pixels above its centre.
        const PfImage frame = x.Capture(m_window);
        EXPECT_TRUE(Dark(At(frame, m_pane.x + kCentreX, m_pane.y + kCentreY - 50))) << "the arc of 2.5";
        EXPECT_TRUE(White(At(frame, m_pane.x + kCentreX, m_pane.y + kCentreY - 4 * kPixelsPerUnit)))
            << "the arc of 4 is gone";
        EXPECT_TRUE(x.KeepScreenshot(m_window, "ctlbar-radius-2.5.png")) << x.Error();
    }
    const std::string typed = Line("text 2337 ");

    // An unreadable text is told, the stored value comes back and the field
    // keeps the focus.
    TypeInto(kRadius, "abc");
    mark = Lines().size();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitSince(mark, "message Verdigo|Invalid length expression.")) << LogText();
    const PfXWindow box = x.WaitForWindow("Verdigo", 10000);
    ASSERT_NE(box, 0u) << x.Error();
    ASSERT_TRUE(x.Sync(box)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(box, "ctlbar-invalid-length.png")) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitSince(mark, "message closed")) << LogText();
    ASSERT_TRUE(x.WaitForWindowGone("Verdigo", 10000)) << x.Error();
    ASSERT_TRUE(WaitSince(mark, typed)) << "the field shows 2.5 again\n" << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    ASSERT_TRUE(WaitForFocus(kRadius)) << "the field keeps the focus\n" << LogText();
    EXPECT_EQ(Count("radius 2.5"), 1u) << LogText();
    EXPECT_NE(typed.find("2.5"), std::string::npos) << typed;

    // One undo puts the radius of 4 back, in the drawing and in the field.
    mark = Lines().size();
    ASSERT_TRUE(x.Key("Ctrl+z")) << x.Error();
    ASSERT_TRUE(WaitSince(mark, "radius 4")) << LogText();
    ASSERT_TRUE(WaitSince(mark, "paint 4")) << LogText();
    ASSERT_TRUE(WaitSince(mark, shown)) << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    const PfImage frame = x.Capture(m_window);
    EXPECT_TRUE(Dark(At(frame, m_pane.x + kCentreX, m_pane.y + kCentreY - 4 * kPixelsPerUnit))) << "the arc of 4";
    EXPECT_TRUE(White(At(frame, m_pane.x + kCentreX, m_pane.y + kCentreY - 50))) << "the arc of 2.5 is gone";
    EXPECT_EQ(Count("undo"), 1u) << LogText();
}

TEST_F(KtCtlBarHarnessGuiTest, TheUpHalfStepsTheIntegerHoldingItStopsAtTenAndElevenIsRefused)
{
    const int kInteger = 2501;
    ASSERT_TRUE(WaitForLine("text 2501 5")) << LogText();
    // The upper spin half lies right of the edit field, 12 pixels wide.
    const Rect& e = m_edits.at(kInteger);
    const int ux = e.x + e.w + 6, uy = e.y + e.h / 4;
    ASSERT_TRUE(x.Click(x.Root(), ux, uy)) << x.Error();
    ASSERT_TRUE(WaitForLine("integer 6")) << LogText();
    ASSERT_TRUE(WaitForLine("text 2501 6")) << LogText();
    ASSERT_TRUE(x.Click(x.Root(), ux, uy)) << x.Error();
    ASSERT_TRUE(WaitForLine("integer 7")) << LogText();
    ASSERT_TRUE(WaitForLine("text 2501 7")) << LogText();
    EXPECT_EQ(CountPrefix("integer "), 2u) << "one step a click\n" << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctlbar-integer-7.png")) << x.Error();

    ASSERT_TRUE(x.MoveTo(x.Root(), ux, uy)) << x.Error();
    ASSERT_TRUE(x.Press()) << x.Error();
    const bool reached = WaitForLine("integer 10", 1, 15000);
    // Held on at the maximum for ten of the 150 ms steps of a held half.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_TRUE(x.Release()) << x.Error();
    ASSERT_TRUE(reached) << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_EQ(CountPrefix("integer 11"), 0u) << LogText();
    EXPECT_EQ(Line("text 2501 "), "text 2501 10") << LogText();
    EXPECT_EQ(CountPrefix("message "), 0u) << "holding stops at the maximum silently\n" << LogText();

    TypeInto(kInteger, "11");
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return !Line("message ").empty(); })) << LogText();
    const std::string message = Line("message ");
    const std::string caption = message.substr(8, message.find('|') - 8);
    EXPECT_EQ(message.substr(message.find('|') + 1), "Value for 'Count' of '11' must be between '1' and '10'!")
        << message;
    const PfXWindow box = x.WaitForWindow(caption, 10000);
    ASSERT_NE(box, 0u) << "the box titled " << caption << "\n" << x.Error();
    ASSERT_TRUE(x.Sync(box)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(box, "ctlbar-range-message.png")) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("message closed")) << LogText();
    ASSERT_TRUE(x.WaitForWindowGone(caption, 10000)) << x.Error();
    ASSERT_TRUE(WaitForFocus(kInteger)) << "the field keeps the focus\n" << LogText();
    EXPECT_EQ(CountPrefix("integer 11"), 0u) << LogText();
}

TEST_F(KtCtlBarHarnessGuiTest, AFontPickedFromTheListIsTheTextsAndDownStepsToTheNextVisibleRow)
{
    const Rect& f = m_fields.at(2413);
    ASSERT_TRUE(x.Click(x.Root(), f.x + f.w - 8, f.y + f.h / 2)) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return !Line("open ").empty(); })) << LogText();
    std::istringstream in(Line("open "));
    std::string word;
    Rect list;
    int firstY = 0, rowHeight = 0, items = 0;
    in >> word >> list.x >> list.y >> list.w >> list.h >> word >> firstY >> rowHeight >> items;
    ASSERT_GE(items, 3) << LogText();
    std::vector<int> rows(static_cast<size_t>(items));
    std::vector<std::string> names(static_cast<size_t>(items));
    for (const std::string& line : Lines()) {
        std::istringstream item(line);
        int index = 0, row = 0;
        std::string rowWord, textWord;
        if (item >> word && word == "item" && item >> index >> rowWord >> row >> textWord && index >= 0
            && index < items) {
            rows[static_cast<size_t>(index)] = row;
            std::getline(item, names[static_cast<size_t>(index)]);
            names[static_cast<size_t>(index)].erase(0, 1);
        }
    }
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    for (PfXWindow w : x.TopLevels()) {
        if (x.Geometry(w).x == list.x && x.Geometry(w).y == list.y) {
            EXPECT_TRUE(x.KeepScreenshot(w, "ctlbar-font-list.png")) << x.Error();
        }
    }
    // The second item, in the first screenful.
    const size_t pick = 1;
    ASSERT_TRUE(x.Click(x.Root(), list.x + list.w / 3, firstY + rowHeight * int(pick) + rowHeight / 2)) << x.Error();
    ASSERT_TRUE(WaitForLine("closed")) << LogText();
    // The text takes the row's font, and the control's label names the row.
    const auto font = [&](size_t i) {
        return "font " + std::to_string(rows[i]) + " name " + names[i] + "|label " + names[i];
    };
    ASSERT_TRUE(x.WaitFor([&] { return Line("font ").rfind(font(pick), 0) == 0; })) << LogText();
    ASSERT_TRUE(WaitForLine("row " + std::to_string(rows[pick]))) << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctlbar-font-picked.png")) << x.Error();

    ASSERT_TRUE(x.Key("Down")) << x.Error();
    ASSERT_TRUE(WaitForLine("row " + std::to_string(rows[pick + 1]))) << "the next visible row\n" << LogText();
    ASSERT_TRUE(x.WaitFor([&] { return Line("font ").rfind(font(pick + 1), 0) == 0; })) << LogText();
}

TEST_F(KtCtlBarHarnessGuiTest, TheAnimationShowsTheClipsFramesOneAfterAnother)
{
    ASSERT_EQ(m_movie.w, ClipLayout().width) << LogText();
    ASSERT_EQ(m_movie.h, ClipLayout().height) << LogText();
    // In a bar the clip plays in the control's 16-pixel picture place.
    const Rect& control = m_fields.at(2503);
    EXPECT_TRUE(m_movie.x > control.x && m_movie.x + m_movie.w < control.x + control.w) << LogText();
    EXPECT_TRUE(m_movie.y > control.y && m_movie.y + m_movie.h < control.y + control.h) << LogText();
    int first = -1;
    ASSERT_TRUE(x.WaitFor([&] { return (first = ShownFrame()) >= 0; }, 10000)) << "a frame of the clip is shown";
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctlbar-animation-a.png")) << x.Error();
    int second = -1;
    ASSERT_TRUE(x.WaitFor([&] { second = ShownFrame(); return second >= 0 && second != first; }, 10000))
        << "another frame follows " << first;
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctlbar-animation-b.png")) << x.Error();
    EXPECT_NE(first, second);
}

// Both dialog cases start with the dialog active (their names hold "Dialog").
TEST_F(KtCtlBarHarnessGuiTest, ADialogsTypedValueControlTellsTheDialogOnReturn)
{
    ASSERT_TRUE(WaitForLine("text 1100 7")) << LogText();
    const PfXWindow dialog = x.WaitForWindow("Field dialog", 5000);
    ASSERT_NE(dialog, 0u) << x.Error();
    const Rect& f = m_edits.at(1100);
    ASSERT_TRUE(x.Click(x.Root(), f.x + f.w / 2, f.y + f.h / 2)) << x.Error();
    ASSERT_TRUE(WaitForFocus(1100)) << LogText();
    ASSERT_TRUE(x.Key("End")) << x.Error();
    ASSERT_TRUE(x.Key("BackSpace")) << x.Error();
    ASSERT_TRUE(x.Type("9")) << x.Error();
    ASSERT_TRUE(WaitForLine("text 1100 9")) << LogText();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("notify 1100 1026")) << "the applied value's notice\n" << LogText();
    ASSERT_TRUE(WaitForLine("dialog value 9")) << LogText();
    EXPECT_EQ(CountPrefix("notify 1100 1026"), 1u) << LogText();
    ASSERT_TRUE(x.Sync(dialog)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(dialog, "ctlbar-dialog.png")) << x.Error();
}

// Tab from the control's edit field moves on from the control's place in
// the dialog's tab order, Shift+Tab back to it.
TEST_F(KtCtlBarHarnessGuiTest, ADialogsTypedValueControlFollowsTheDialogsTabOrder)
{
    ASSERT_TRUE(WaitForLine("text 1100 7")) << LogText();
    const Rect& f = m_edits.at(1100);
    ASSERT_TRUE(x.Click(x.Root(), f.x + f.w / 2, f.y + f.h / 2)) << x.Error();
    ASSERT_TRUE(WaitForFocus(1100)) << LogText();
    ASSERT_TRUE(x.Key("Tab")) << x.Error();
    ASSERT_TRUE(WaitForFocus(1101)) << "the text field after the item in the tab order\n" << LogText();
    ASSERT_TRUE(x.Key("Shift+Tab")) << x.Error();
    ASSERT_TRUE(WaitForFocus(1100)) << "back to the control\n" << LogText();
}

// A command button on a dialog item gives its command to the main window as
// a menu command with the code 3, once a click, and nothing to the dialog.
TEST_F(KtCtlBarHarnessGuiTest, ADialogsCommandButtonPostsItsCommandToTheMainWindow)
{
    ASSERT_TRUE(WaitForLine("text 1100 7")) << LogText();
    const PfXWindow dialog = x.WaitForWindow("Field dialog", 5000);
    ASSERT_NE(dialog, 0u) << x.Error();
    ASSERT_TRUE(m_fields.count(1102)) << LogText();
    const Rect& button = m_fields.at(1102);
    const size_t before = Lines().size();
    ASSERT_TRUE(x.Click(x.Root(), button.x + button.w / 2, button.y + button.h / 2)) << x.Error();
    ASSERT_TRUE(WaitSince(before, "main command 356 3")) << LogText();
    // Both windows have handled what the click posted them.
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    ASSERT_TRUE(x.Sync(dialog)) << x.Error();
    EXPECT_EQ(Count("main command 356 3"), 1u) << LogText();
    EXPECT_EQ(CountPrefix("dialog command"), 0u) << LogText();
    ASSERT_TRUE(x.Sync(dialog)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(dialog, "ctl-dialog-command.png")) << x.Error();
}

} // namespace

// The bar's second row: a click on the two-state check box turns it on and
// reports one value-applied notice, a second click turns it off; a click on
// the command button gives the bar window its command with the whole value,
// once, after the release.
TEST_F(KtCtlBarHarnessGuiTest, ACheckBoxAppliesOnceAClickAndAButtonPostsItsCommandToTheBar)
{
    ASSERT_TRUE(m_fields.count(2504) && m_fields.count(2505)) << LogText();
    const Rect& box = m_fields.at(2504);
    const Rect& button = m_fields.at(2505);
    size_t before = Lines().size();
    ASSERT_TRUE(x.Click(x.Root(), box.x + box.w / 2, box.y + box.h / 2)) << x.Error();
    ASSERT_TRUE(WaitSince(before, "check 1")) << LogText();
    ASSERT_TRUE(WaitSince(before, "applied 2504 3")) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctl-checkbox-checked.png")) << x.Error();
    // Beyond the double-click time: a second click, not a double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    before = Lines().size();
    ASSERT_TRUE(x.Click(x.Root(), box.x + box.w / 2, box.y + box.h / 2)) << x.Error();
    ASSERT_TRUE(WaitSince(before, "check 0")) << LogText();
    ASSERT_TRUE(WaitForLine("applied 2504 3", 2)) << LogText();

    // A press on the button and a release beside it post nothing; a click
    // posts 355 with the code 3.
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    ASSERT_TRUE(x.MoveTo(x.Root(), button.x + button.w / 2, button.y + button.h / 2)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ASSERT_TRUE(x.MoveTo(x.Root(), button.x + button.w / 2, button.y + button.h + 40)) << x.Error();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error(); // the release has been handled
    EXPECT_EQ(Count("command 355 3"), 0u) << "a release beside the button";
    // The click comes where the press was: past the double-click time, so
    // that it is a click of its own.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    before = Lines().size();
    ASSERT_TRUE(x.Click(x.Root(), button.x + button.w / 2, button.y + button.h / 2)) << x.Error();
    ASSERT_TRUE(WaitSince(before, "command 355 3")) << LogText();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error(); // what the click posted has been handled
    EXPECT_EQ(Count("command 355 3"), 1u) << LogText();
    EXPECT_EQ(Count("applied 2504 3"), 2u) << LogText();
}
