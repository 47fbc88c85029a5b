// The built image editor's first start on an empty home under a window
// manager, as on a user's desktop: the climate-zone picker stands over the
// main window as its box (top-most, transient for it, active, centred on
// it), a click on a zone reaches it, and OK closes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "photo/tests/PictavoFreshHomeFixture.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXZonePicker.h"

namespace {

const char* const kMainTitle = "Verdigo Image Editor";
// The editor lays out and paints its frame for seconds behind the picker in
// a sanitized build on a busy machine.
constexpr int kStartAnswerMs = 60000;
// How far the picker's centre may lie from the main window's: the frames the
// window manager draws around the two differ by a few pixels.
constexpr int kCentreTolerance = 40;

class PictavoFirstStartMilestone : public PictavoFreshHomeTest {
protected:
    PictavoFirstStartMilestone() : PictavoFreshHomeTest("pictavo-first-start-wm") {}
};

TEST_F(PictavoFirstStartMilestone, ThePickerStandsOverTheMainWindowAndTakesClicks)
{
    const PfStartedProgram started = PfStartProgram({ VERDIGO_PICTAVO_PROGRAM });
    ASSERT_GT(started.pid, 0) << started.error;
    pid = started.pid;
    const PfXWindow main = input.WaitForWindow(kMainTitle, 60000);
    ASSERT_NE(main, 0u) << input.Error();
    const PfXWindow picker = input.WaitForWindow(kPfXZonePickerTitle, 60000);
    ASSERT_NE(picker, 0u) << input.Error();
    ASSERT_TRUE(input.Sync(picker, kStartAnswerMs)) << input.Error();

    std::string why;
    EXPECT_TRUE(input.WaitFor([&] { return PfXStandsOver(input, picker, main, kCentreTolerance, why); }, 30000))
        << "the zone picker does not stand over the main window: " << why;
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "pictavo-first-start-wm.png")) << input.Error();
    std::string error;
    ASSERT_TRUE(PfXChooseZonesAndPass(input, picker, kStartAnswerMs, error)) << error;
    // The main window answers and has the keyboard again.
    ASSERT_TRUE(input.Sync(main, kStartAnswerMs)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return input.ActiveWindow() == main; }, 10000))
        << "the active window is \"" << input.Title(input.ActiveWindow()) << "\"";
}

} // namespace
