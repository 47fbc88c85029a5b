// The bar of property controls on the X server, in its harness, through the
// real pointer and keyboard: the select command's three command buttons lie
// in one row (the second after a gap of 6) and show their labels as the OCR
// reads them, a click gives the first the focus, Tab and Shift+Tab walk the
// row around, Ctrl+Q ends the program. The select command is started by F2.
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/bars/tests/KtBarHarnessProgram.h"
#include "platform/PfImageCodec.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// What command prints, without the line ends, spaces and form feed OCR ends with.
std::string Output(const std::string& command)
{
    std::string text = PfTestCommandOutput(command);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\f'))
        text.pop_back();
    return text;
}

// The harness in a private home (settings, runtime folder, its log), ended
// at the end if it still runs.
class KtBarControlGuiTest : public KtBarHarnessProgramTest {
protected:
    KtBarControlGuiTest()
        : KtBarHarnessProgramTest("KtBarControlGuiTest", KT_BAR_CONTROL_HARNESS, "Control bar harness")
    {
    }
    // Starts the harness, gives its frame the keyboard by a click on its
    // empty client, starts the select command by F2 and reads each control's
    // place from the log once the bar shows them.
    void Start(const char* fill = "F2")
    {
        StartProgram();
        if (HasFatalFailure())
            return;
        const PfXRect g = x.Geometry(m_window);
        ASSERT_TRUE(x.Click(m_window, g.width / 2, g.height / 2, 1)) << x.Error();
        ASSERT_TRUE(x.WaitFor(
            [&] {
                x.Key(fill);
                return x.WaitFor([&] { return LogText().find("listed\n") != std::string::npos; }, 1000);
            },
            15000))
            << LogText();
        std::istringstream in(LogText());
        std::string word;
        while (in >> word)
            if (word == "control") {
                int id = 0;
                Rect r;
                in >> id >> r.x >> r.y >> r.w >> r.h;
                controls[id] = r;
            }
    }
    // The text tesseract reads in r (screen coordinates) of shot, a capture
    // of the root window, scaled up 4 times.
    std::string Read(const PfImage& shot, const Rect& r, const std::string& name)
    {
        PfImage part(r.w, r.h);
        for (int y = 0; y < r.h; ++y)
            for (int x = 0; x < r.w; ++x)
                part.SetPixel(x, y, shot.Pixel(r.x + x, r.y + y));
        const std::string file = m_files->String() + "/" + name + ".png";
        std::vector<uint8_t> png;
        if (!PfEncodePng(part, png))
            return {};
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        return Output("convert '" + file + "' -bordercolor white -border 10 -resize 400% '" + file
                      + ".big.png' && tesseract '" + file + ".big.png' stdout --psm 7 2>/dev/null");
    }
    bool WaitForFocus(int id)
    {
        const std::string line = "focus " + std::to_string(id) + "\n";
        const size_t from = m_seen;
        const bool found = x.WaitFor([&] { return LogText().find(line, from) != std::string::npos; }, 10000);
        if (found)
            m_seen = LogText().find(line, from) + line.size();
        return found;
    }
    std::map<int, Rect> controls;
    size_t m_seen = 0;
};

TEST_F(KtBarControlGuiTest, TheRowOfCommandsTakesTheFocusByClickAndWalksItByTab)
{
    Start();
    if (HasFatalFailure())
        return;
    EXPECT_NE(LogText().find("filled 1 1 3\n"), std::string::npos) << LogText();
    ASSERT_EQ(controls.size(), 3u) << LogText();
    const Rect a = controls[30001], b = controls[30002], c = controls[30003];
    EXPECT_GT(a.w, 0);
    // One row: the same top; the second after the first and a gap of 6,
    // the third right after the second.
    EXPECT_EQ(b.y, a.y);
    EXPECT_EQ(c.y, a.y);
    EXPECT_EQ(b.x, a.x + a.w + 6);
    EXPECT_EQ(c.x, b.x + b.w);
    EXPECT_TRUE(x.KeepScreenshot(m_window, "control-bar-three-commands.png")) << x.Error();
    // Each button shows its label, the harness's menu text of its id.
    const PfImage shot = x.Capture(x.Root());
    ASSERT_GT(shot.Width(), 0) << x.Error();
    const std::pair<int, const char*> labels[] = {{30001, "Plant"}, {30002, "Prune"}, {30003, "Water"}};
    for (const auto& [id, label] : labels)
        EXPECT_EQ(Read(shot, controls[id], "button-" + std::to_string(id)), label) << id;

    // A press on the first button gives it the focus; released outside it,
    // the button does nothing.
    ASSERT_TRUE(x.MoveTo(x.Root(), a.x + a.w / 2, a.y + a.h / 2)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ASSERT_TRUE(WaitForFocus(30001)) << LogText();
    ASSERT_TRUE(x.MoveTo(x.Root(), a.x + a.w / 2, a.y + 200)) << x.Error();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    // Tab: the next control; Shift+Tab back, and from the first around to
    // the last.
    ASSERT_TRUE(x.Key("Tab")) << x.Error();
    EXPECT_TRUE(WaitForFocus(30002)) << LogText();
    ASSERT_TRUE(x.Key("Tab")) << x.Error();
    EXPECT_TRUE(WaitForFocus(30003)) << LogText();
    ASSERT_TRUE(x.Key("Tab")) << x.Error();
    EXPECT_TRUE(WaitForFocus(30001)) << LogText();
    ASSERT_TRUE(x.Key("Shift+Tab")) << x.Error();
    EXPECT_TRUE(WaitForFocus(30003)) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "control-bar-focus-on-the-last.png")) << x.Error();

    ASSERT_TRUE(x.Key("Ctrl+q")) << x.Error();
    EXPECT_TRUE(PfTestWaitForProgramEnd(m_pid, 15000)) << LogText();
    EXPECT_NE(LogText().find("closing"), std::string::npos);
}

// A bar customised with the snap-state and lock-state drop-downs, in a
// program with no drawing open: both are shown side by side as drop-downs,
// greyed, showing no state; a click on the snap state opens no list and
// runs no Snap Off.
TEST_F(KtBarControlGuiTest, WithoutADrawingTheSnapAndLockStatesAreGreyed)
{
    Start("F3");
    if (HasFatalFailure())
        return;
    EXPECT_NE(LogText().find("filled 1 1 2\n"), std::string::npos) << LogText();
    ASSERT_EQ(controls.count(2864), 1u) << LogText();
    ASSERT_EQ(controls.count(2865), 1u) << LogText();
    const Rect snap = controls[2864], lock = controls[2865];
    EXPECT_GT(snap.w, 2 * snap.h) << "the snap state is no drop-down";
    EXPECT_EQ(lock.y, snap.y);
    EXPECT_GE(lock.x, snap.x + snap.w);
    EXPECT_NE(LogText().find("row 2864 0 0\n"), std::string::npos) << LogText();
    EXPECT_NE(LogText().find("row 2865 0 0\n"), std::string::npos) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "control-bar-snap-lock-states.png")) << x.Error();

    // Greyed: the drop-down's arrow is light, and a click opens nothing.
    const PfImage shot = x.Capture(x.Root());
    ASSERT_GT(shot.Width(), 0) << x.Error();
    int dark = 0;
    for (int y = snap.y; y < snap.y + snap.h; ++y)
        for (int xx = snap.x; xx < snap.x + snap.w; ++xx) {
            const PfRgba c = shot.Pixel(xx, y);
            dark += c.r < 80 && c.g < 80 && c.b < 80;
        }
    EXPECT_EQ(dark, 0) << "the snap state shows dark ink while greyed";
    const std::vector<PfXWindow> before = x.TopLevels();
    ASSERT_TRUE(x.Click(x.Root(), snap.x + snap.w - 6, snap.y + snap.h / 2, 1)) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    bool opened = false;
    x.WaitFor(
        [&] {
            for (PfXWindow w : x.TopLevels())
                opened = opened
                    || (w != m_window && std::find(before.begin(), before.end(), w) == before.end() && x.IsMapped(w));
            return opened;
        },
        2000);
    EXPECT_FALSE(opened) << "the greyed snap state opened a list";
    EXPECT_EQ(LogText().find("command 427"), std::string::npos) << LogText();

    ASSERT_TRUE(x.Key("Ctrl+q")) << x.Error();
    EXPECT_TRUE(PfTestWaitForProgramEnd(m_pid, 15000)) << LogText();
}

// The harness makes its bar in a frame of the first size and sizes the frame
// to 800 x 600 afterwards: the docked bar follows and spans the frame as the
// X server measures it, less the sizing-frame width.
TEST_F(KtBarControlGuiTest, TheDockedBarSpansTheFrameItWasNotMadeIn)
{
    Start();
    if (HasFatalFailure())
        return;
    const int frameWidth = x.Capture(m_window).Width();
    ASSERT_EQ(frameWidth, 800) << x.Error();
    // The last "bar <x> <width> sizing <s>" line, once the bar has settled.
    auto lastBar = [&](int& left, int& width, int& sizing) {
        std::istringstream in(LogText());
        std::string word;
        bool any = false;
        while (in >> word)
            if (word == "bar") {
                std::string sizingWord;
                in >> left >> width >> sizingWord >> sizing;
                any = true;
            }
        return any;
    };
    int left = 0, width = 0, sizing = 0;
    EXPECT_TRUE(x.WaitFor([&] { return lastBar(left, width, sizing) && width == frameWidth - sizing; }, 10000))
        << LogText();
    EXPECT_EQ(width, 800 - sizing) << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "control-bar-spans-the-frame.png")) << x.Error();
    // The keys reach the program once a press gave it the focus (released
    // beside the button, which then does nothing).
    const Rect a = controls[30001];
    ASSERT_TRUE(x.MoveTo(x.Root(), a.x + a.w / 2, a.y + a.h / 2)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    ASSERT_TRUE(WaitForFocus(30001)) << LogText();
    ASSERT_TRUE(x.MoveTo(x.Root(), a.x + a.w / 2, a.y + 200)) << x.Error();
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(x.Key("Ctrl+q")) << x.Error();
    EXPECT_TRUE(PfTestWaitForProgramEnd(m_pid, 15000)) << LogText();
}

} // namespace
