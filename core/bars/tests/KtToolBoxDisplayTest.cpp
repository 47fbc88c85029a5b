// A user tool box as the bars harness starts with it (the settings a
// session left, nothing for a person to do): the file's sets shown as
// buttons, the third after a separator gap; a tool box starting floating
// above the frame; one docked past the frame's end at its edge, in overflow.
#include "core/bars/tests/KtToolBoxFixture.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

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
    ASSERT_TRUE(PfXWaitDrawn(x, window)) << "the window was not drawn still: " << x.Error();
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
    const auto runs = ImageRuns(image, bar.x + 8, bar.x + bar.width - 2, top, bottom, face);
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


TEST_F(KtToolBoxGuiTest, AUserToolBoxStartingFloatingShowsAboveTheFrame)
{
    // Floating over the middle of the frame, as a user bar starts.
    Start("Position=string:300 200\n");
    if (HasFatalFailure())
        return;
    PfXRect bar{};
    ASSERT_TRUE(WaitForCustom1(0, bar)) << Log();
    ASSERT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the window was not drawn still: " << x.Error();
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
    const auto runs = ImageRuns(image, bar.x + 2, bar.x + bar.width - 2, bar.y + 2, bar.y + bar.height - 2, face);
    EXPECT_EQ(runs.size(), 3u) << "one image per set";
}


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
    ASSERT_TRUE(PfXWaitDrawn(x, m_window)) << "the window was not drawn still: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "tool-box-custom-1-past-the-frame-end.png")) << x.Error();
}

} // namespace
