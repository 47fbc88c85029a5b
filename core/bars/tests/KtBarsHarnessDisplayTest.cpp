// A bar as the bars harness starts with it (the settings a session left,
// nothing for a person to do): stored floating, its frame stands at the
// stored place with the buttons inside it.
#include "core/bars/tests/KtBarsHarnessPlaces.h"

namespace {

TEST_F(KtBarsHarnessGuiTest, ABarStartingFloatingShowsItsButtonsInItsFrame)
{
    // Stored as floating at (300, 200), to return to the top.
    std::filesystem::create_directories(Home() + "/config/Halvern");
    std::ofstream(SettingsFile()) << "[Software\\Halvern\\KtBarsHarness\\1.0\\Bars\\TestShapes]\n"
                                     "Edge=string:-4\nPosition=string:300 200\n";
    StartHarness();
    if (HasFatalFailure())
        return;
    BarPlace shapes;
    ASSERT_TRUE(WaitForPlace("TestShapes", 1, 0, shapes)) << ReadAll(m_log);
    const PfXWindow floating = x.WaitForWindow("Test shapes", 10000);
    ASSERT_NE(floating, 0u) << x.Error();
    Settle();
    EXPECT_TRUE(x.KeepScreenshot(x.Root(), "bars-tool-box-floating-at-start.png")) << x.Error();
    // The frame stands at the stored place, its caption above the bar, and
    // the bar shows its three buttons in a row, each at least its 16-pixel
    // image.
    const PfXRect frame = x.Geometry(x.TopLevel(floating));
    EXPECT_EQ(frame.x, 300);
    EXPECT_EQ(frame.y, 200);
    EXPECT_GT(shapes.y, frame.y) << "under the caption";
    EXPECT_GE(shapes.width, 3 * 16);
    EXPECT_GE(shapes.height, 16);
    EXPECT_LE(shapes.y + shapes.height, frame.y + frame.height) << "inside its frame";
}

} // namespace
