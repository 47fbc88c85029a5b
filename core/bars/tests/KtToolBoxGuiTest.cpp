// A user tool box on the X server, moved by the real pointer: dragged along
// its row past the frame's end by its gripper, it is in overflow.
#include "core/bars/tests/KtToolBoxFixture.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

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
        std::this_thread::sleep_for(30ms); // the pace of a hand's drag
    }
    ASSERT_TRUE(x.Release(1)) << x.Error();
    ASSERT_TRUE(PfXWaitDrawn(x, m_window)) << "the window was not drawn still: " << x.Error();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "tool-box-custom-1-dragged-past-the-frame-end.png")) << x.Error();
    // Still in its row, ending at the frame's edge, and in overflow: its
    // sets no longer fit.
    ASSERT_TRUE(WaitForCustom1(3, bar)) << Log();
    EXPECT_GT(bar.x, frame.x + frame.width / 2) << Log();
    EXPECT_LE(bar.x + bar.width, frame.x + frame.width);
    EXPECT_TRUE(x.WaitFor([&] { return Log().ends_with(" overflow 1\n"); }, 5000)) << Log();
}

} // namespace
