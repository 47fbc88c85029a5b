// A user tool box on the X server: the bars harness started with "Custom_1"
// naming a toolbox file shows the file's sets as buttons, the third after a
// separator gap.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfProcess.h"
#include "core/bars/tests/KtBarsHarnessFixture.h"
#include "tests/support/platform/PfHexFixture.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

// The columns from left to right of rows top to bottom in which some pixel
// differs from the background, as runs [first, last].
std::vector<std::pair<int, int>> InkRuns(const PfImage& image, int left, int right, int top, int bottom,
    PfRgba background)
{
    std::vector<std::pair<int, int>> runs;
    bool in = false;
    for (int x = left; x < right; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) {
            const PfRgba p = image.Pixel(x, y);
            ink = p.r != background.r || p.g != background.g || p.b != background.b;
        }
        if (ink && !in)
            runs.push_back({ x, x });
        if (ink)
            runs.back().second = x;
        in = ink;
    }
    return runs;
}

class KtToolBoxGuiTest : public KtBarsHarnessTest {
protected:
    KtToolBoxGuiTest() : KtBarsHarnessTest("tool-box") {}
    std::string Log() const { return LogText(); }

    // Starts the bars harness with "Custom_1" naming the fixture's toolbox
    // file, plus the bar's other settings lines (place); waits for its frame.
    void Start(const std::string& place)
    {
        const std::string config = Config();
        std::filesystem::create_directories(config + "/Halvern");
        const std::string toolbox = Home() + "/custom-1.tbx";
        {
            const std::vector<uint8_t> bytes = PfReadHexFixture("data/custom-1-three-sets.hex");
            std::ofstream(toolbox, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        std::ofstream(config + "/Halvern/ktbarsharness.settings")
            << "# Verdigo settings\n[Software\\Halvern\\KtBarsHarness\\1.0\\Bars\\Custom_1]\nFile=string:" << toolbox
            << "\n" << place;
        StartProgram();
    }
    // Waits until the harness reports "Custom_1" at dock location dock;
    // bar gets its window's screen rectangle.
    bool WaitForCustom1(int dock, PfXRect& bar)
    {
        return x.WaitFor([&] {
            const std::string text = Log();
            const size_t at = text.rfind("bar Custom_1 shown ");
            int shown = 0, screen = 0, where = -1;
            return at != std::string::npos
                && std::sscanf(text.c_str() + at, "bar Custom_1 shown %d screen %d dock %d at %d %d %d %d", &shown,
                       &screen, &where, &bar.x, &bar.y, &bar.width, &bar.height)
                == 7
                && shown == 1 && screen == 1 && where == dock;
        });
    }
    // The screen as it shows now.
    PfImage Screen()
    {
        PfImage image;
        const std::string shot = m_files->String() + "/shot.png";
        if (!x.Screenshot(x.Root(), shot))
            return image;
        std::ifstream in(shot, std::ios::binary);
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (PfDecodePng(png.data(), png.size(), image) != PfCodecStatus::Ok)
            return PfImage{};
        return image;
    }
};

TEST_F(KtToolBoxGuiTest, ACustomBarReadFromItsFileShowsItsSetsAndTheSeparatorGap)
{
    // Docked at the bottom of the frame.
    Start("Edge=string:8\nDockPosition=string:0 0\n");
    if (HasFatalFailure())
        return;
    const PfXWindow window = m_window;
    // The bar's place, as the harness reports it: docked at the bottom.
    PfXRect bar{};
    ASSERT_TRUE(WaitForCustom1(4, bar)) << Log();
    ASSERT_TRUE(x.Sync(window)) << x.Error();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x.Sync(window)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(window, "tool-box-custom-1-from-file.png")) << x.Error();

    // The buttons: three images side by side along the bar, the third 6
    // pixels further on than the second is from the first.
    const PfImage image = Screen();
    ASSERT_GT(image.Width(), 0);
    // Inside the bar: past its frame and gripper at the left (8 pixels), two
    // pixels in from its top and bottom; the face is the colour of the top
    // margin there.
    const int top = bar.y + 2, bottom = bar.y + bar.height - 2;
    const PfRgba face = image.Pixel(bar.x + 8, bar.y + 2);
    const auto runs = InkRuns(image, bar.x + 8, bar.x + bar.width - 2, top, bottom, face);
    ASSERT_GE(runs.size(), 3u) << "one image per set";
    const int first = runs[1].first - runs[0].first;
    const int second = runs[2].first - runs[1].first;
    EXPECT_GT(first, 10) << "a button apart";
    EXPECT_EQ(second - first, 6) << "the separator gap";
    // Nothing more on the bar after the third button (what lies further on
    // the screen, more than a button away, is not the bar's).
    if (runs.size() > 3) {
        EXPECT_GT(runs[3].first - runs[2].first, 2 * first) << "a fourth button";
    }
}

} // namespace

namespace {

TEST_F(KtToolBoxGuiTest, AUserToolBoxStartingFloatingShowsAboveTheFrame)
{
    // Floating over the middle of the frame, as a user bar starts.
    Start("Position=string:300 200\n");
    if (HasFatalFailure())
        return;
    PfXRect bar{};
    ASSERT_TRUE(WaitForCustom1(0, bar)) << Log();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "tool-box-custom-1-floating-at-start.png")) << x.Error();
    // The frame lies under it: the bar is inside the frame's drawing area.
    const PfXRect frame = x.Geometry(m_window);
    ASSERT_GT(bar.x, frame.x);
    ASSERT_LT(bar.x + bar.width, frame.x + frame.width);
    // Its three buttons show on the screen, not the frame's white pane
    // beneath it.
    const PfImage image = Screen();
    ASSERT_GT(image.Width(), 0);
    const PfRgba face = image.Pixel(bar.x + 1, bar.y + 1);
    EXPECT_FALSE(face.r == 255 && face.g == 255 && face.b == 255) << "the frame's pane shows where the bar is";
    const auto runs = InkRuns(image, bar.x + 2, bar.x + bar.width - 2, bar.y + 2, bar.y + bar.height - 2, face);
    EXPECT_EQ(runs.size(), 3u) << "one image per set";
}

} // namespace

namespace {

TEST_F(KtToolBoxGuiTest, ADockedToolBoxReachingPastTheFrameEndEndsAtItsEdgeInOverflow)
{
    // Kept from a wider frame: docked at the top, starting near the frame's
    // right end, so that its three sets reach past it.
    Start("Edge=string:4\nDockPosition=string:740 0\n");
    if (HasFatalFailure())
        return;
    PfXRect bar{};
    ASSERT_TRUE(WaitForCustom1(3, bar)) << Log();
    const PfXRect frame = x.Geometry(m_window);
    ASSERT_GT(bar.x, frame.x + frame.width / 2) << "near the right end";
    // It ends at the frame's edge, and is in overflow: shorter than its sets.
    EXPECT_LE(bar.x + bar.width, frame.x + frame.width);
    EXPECT_TRUE(x.WaitFor([&] {
        const std::string text = Log();
        const size_t at = text.rfind("bar Custom_1 shown ");
        return at != std::string::npos && text.substr(at, text.find('\n', at) - at).ends_with(" overflow 1");
    }, 5000)) << Log();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "tool-box-custom-1-past-the-frame-end.png")) << x.Error();
}

TEST_F(KtToolBoxGuiTest, ADockedToolBoxDraggedAlongItsRowPastTheFrameEndOverflows)
{
    // Docked at the top with room for its sets.
    Start("Edge=string:4\nDockPosition=string:400 0\n");
    if (HasFatalFailure())
        return;
    PfXRect bar{};
    ASSERT_TRUE(WaitForCustom1(3, bar)) << Log();
    EXPECT_NE(Log().find(" overflow 0\n"), std::string::npos) << "not in overflow while its sets fit";
    const PfXRect frame = x.Geometry(m_window);
    // Dragged by its gripper (its first pixels at the left) along its row
    // to near the frame's right end, in small steps as a hand does.
    const int fromX = bar.x + 3, y = bar.y + bar.height / 2;
    const int toX = frame.x + frame.width - 20;
    ASSERT_TRUE(x.MoveTo(x.Root(), fromX, y)) << x.Error();
    ASSERT_TRUE(x.Press(1)) << x.Error();
    for (int i = 1; i <= 25; ++i) {
        ASSERT_TRUE(x.MoveTo(x.Root(), fromX + (toX - fromX) * i / 25, y)) << x.Error();
        std::this_thread::sleep_for(30ms);
    }
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(x.Sync(m_window)) << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "tool-box-custom-1-dragged-past-the-frame-end.png")) << x.Error();
    // Still in its row, ending at the frame's edge, and in overflow: its
    // sets no longer fit.
    ASSERT_TRUE(WaitForCustom1(3, bar)) << Log();
    EXPECT_GT(bar.x, frame.x + frame.width / 2) << Log();
    EXPECT_LE(bar.x + bar.width, frame.x + frame.width);
    EXPECT_TRUE(x.WaitFor([&] { return Log().ends_with(" overflow 1\n"); }, 5000)) << Log();
}

} // namespace
