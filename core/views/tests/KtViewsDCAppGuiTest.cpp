// A person holds the space bar to stop a long redraw: the drawing windows
// tell the drawing context that it is held while the program is busy
// drawing and handles no events, and that it is not once it is let go.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/appwx/KtAppWx.h"
#include "core/views/KtViewsDCApp.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

class KtViewsDCAppGuiTest : public KtUtilTest {};

TEST_F(KtViewsDCAppGuiTest, TheSpaceBarHeldDuringABusyRedrawIsSeen)
{
    PfXInput input;
    ASSERT_TRUE(input.Ok()) << input.Error();
    // The drawing programs' window bridge, which reads the X server's keys.
    KtWxUi ui;
    PfUi* before = PfSetUi(&ui);
    KtViewsDCApp app;
    EXPECT_FALSE(KtGetDCApp().SpaceHeld());

    // The key goes down and up on the X server while this thread loops as
    // a redraw does, without giving the toolkit a turn.
    std::atomic<bool> ok{false};
    std::thread person([&] { ok = input.HoldKey("space", 600); });
    bool seen = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (!seen && std::chrono::steady_clock::now() < until) {
        seen = KtGetDCApp().SpaceHeld();
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the pause of a poll, as a redraw's steps
    }
    person.join();
    ASSERT_TRUE(ok) << input.Error();
    EXPECT_TRUE(seen) << "the held space bar was not seen";
    // Let go: a redraw goes on again.
    const auto released = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
    bool held = true;
    while (held && std::chrono::steady_clock::now() < released) {
        held = KtGetDCApp().SpaceHeld();
        std::this_thread::sleep_for(std::chrono::milliseconds(5)); // the pause of a poll
    }
    EXPECT_FALSE(held);
    PfSetUi(before);
}

} // namespace
