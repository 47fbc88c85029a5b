// A box comes up while the window manager moves its main window elsewhere:
// the box stands centred over the main window where it settled, whether the
// program centred it on the place it knew or the toolkit centred it.
#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include <sys/wait.h>

#include "platform/PfProcess.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXZonePicker.h"

namespace {

const char* const kMainTitle = "Box owner harness";
// The frames the window manager draws around a box and its owner differ by
// a few pixels; the harness moves the owner by hundreds.
constexpr int kCentreTolerance = 40;
// Where the harness moves its main window to, frame included.
constexpr int kMovedLeft = 500, kMovedTop = 400;

struct BoxCase {
    const char* kind;
    const char* title;
};

// The harness started by a case, ended with it.
class PfWxBoxHarnessTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(input.Ok()) << input.Error() << ": run under xvfb-run -a"; }
    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    void StartHarness(const char* kind)
    {
        const PfStartedProgram started = PfStartProgram({ PF_BOX_HARNESS, kind });
        ASSERT_GT(started.pid, 0) << started.error;
        pid = started.pid;
    }

    PfXInput input;
    pid_t pid = 0;
};

class PfWxBoxOwner : public PfWxBoxHarnessTest, public testing::WithParamInterface<BoxCase> {};
class PfWxBoxOverMaximized : public PfWxBoxHarnessTest {};

TEST_P(PfWxBoxOwner, ABoxShownAsItsOwnerMovesStandsCentredOverItWhereItSettled)
{
    ASSERT_NO_FATAL_FAILURE(StartHarness(GetParam().kind));
    const PfXWindow main = input.WaitForWindow(kMainTitle, 30000);
    ASSERT_NE(main, 0u) << input.Error();
    const PfXWindow box = input.WaitForWindow(GetParam().title, 30000);
    ASSERT_NE(box, 0u) << input.Error();
    // The main window settles where the harness moved it.
    ASSERT_TRUE(input.WaitFor([&] {
        const PfXRect at = input.Geometry(main);
        return at.x >= kMovedLeft && at.y >= kMovedTop;
    }, 30000)) << "the main window stays at " << input.Geometry(main).x << ", " << input.Geometry(main).y;
    std::string why;
    EXPECT_TRUE(input.WaitFor([&] { return PfXStandsOver(input, box, main, kCentreTolerance, why); }, 30000))
        << "the box does not stand over its main window: " << why;
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), std::string("box-owner-") + GetParam().kind + ".png"))
        << input.Error();
}

// A first start's first question, asked for before the window manager has
// put the maximized main window on the screen, stands over the middle of the
// main window as it filled the screen.
TEST_F(PfWxBoxOverMaximized, ABoxAskedForBeforeItsMaximizedOwnerIsShownStandsOverItsMiddle)
{
    ASSERT_NO_FATAL_FAILURE(StartHarness("maximized"));
    const PfXWindow main = input.WaitForWindow(kMainTitle, 30000);
    ASSERT_NE(main, 0u) << input.Error();
    const PfXWindow box = input.WaitForWindow("Harness message", 30000);
    ASSERT_NE(box, 0u) << input.Error();
    // Maximized, the main window takes most of the screen.
    const PfXRect screen = input.Geometry(input.Root());
    ASSERT_TRUE(input.WaitFor([&] {
        const PfXRect at = input.Geometry(main);
        return at.width > screen.width * 9 / 10 && at.height > screen.height * 8 / 10;
    }, 30000)) << "the main window is not maximized: " << input.Geometry(main).width << " by "
               << input.Geometry(main).height;
    std::string why;
    EXPECT_TRUE(input.WaitFor([&] { return PfXStandsOver(input, box, main, kCentreTolerance, why); }, 30000))
        << "the box does not stand over its maximized main window: " << why;
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "box-owner-maximized.png")) << input.Error();
}

INSTANTIATE_TEST_SUITE_P(Boxes, PfWxBoxOwner,
    testing::Values(BoxCase{ "dialog", "Harness dialog" }, BoxCase{ "message", "Harness message" }),
    [](const testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.kind); });

} // namespace
