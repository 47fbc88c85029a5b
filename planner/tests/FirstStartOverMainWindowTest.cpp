// The built planner's first start on an empty home under a window manager,
// as on a user's desktop: the climate-zone picker, and the Beginner-mode
// notice after it, stand over the main window as its boxes (top-most,
// transient for it, active, centred on it), and clicks reach them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXZonePicker.h"

// The font cache the fonts of the tests' drawings fill is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

// How far a box's centre may lie from its owner's: the frames the window
// manager draws around the two differ by a few pixels.
constexpr int kCentreTolerance = 40;

class VozuruzFirstStartMilestone : public VozuruzPlanner {
protected:
    VozuruzFirstStartMilestone() : VozuruzPlanner("vozuruz-first-start-wm") {}
};

TEST_F(VozuruzFirstStartMilestone, TheFirstBoxesStandOverTheMainWindowAndTakeClicks)
{
    const PfStartedProgram started = PfStartProgram({ VERDIGO_VOZURUZ_PROGRAM });
    ASSERT_GT(started.pid, 0) << started.error;
    pid = started.pid;
    main = WaitForMainWindow(60000);
    ASSERT_NE(main, 0u) << "no main window appeared";
    const PfXWindow picker = input.WaitForWindow(kPickerTitle, 60000);
    ASSERT_NE(picker, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(picker, kStartAnswerMs)) << input.Error();

    std::string why;
    EXPECT_TRUE(input.WaitFor([&] { return PfXStandsOver(input, picker, main, kCentreTolerance, why); }, 30000))
        << "the zone picker does not stand over the main window: " << why;
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-first-start-wm.png")) << input.Error();
    std::string error;
    ASSERT_TRUE(PfXChooseZonesAndPass(input, picker, kStartAnswerMs, error)) << error;

    // The Beginner-mode notice follows, over the main window in its turn.
    ASSERT_TRUE(input.WaitFor([&] { return !Boxes().empty(); }, 20000)) << "no Beginner-mode notice";
    const PfXWindow notice = Boxes().front();
    ASSERT_TRUE(input.Sync(notice, kStartAnswerMs)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return PfXStandsOver(input, notice, main, kCentreTolerance, why); }, 30000))
        << "the Beginner-mode notice does not stand over the main window: " << why;
    // Its OK button spans the box's foot.
    const PfXRect box = input.Geometry(notice);
    ASSERT_TRUE(input.Click(notice, box.width / 2, box.height - 16)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return Boxes().empty(); }, 10000)) << "the notice stays";
    ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
}

} // namespace
