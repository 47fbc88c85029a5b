// Whether the planner's content bar shows, by real input only: a new user's
// first start shows none, and leaving leaves it hidden for the next start;
// Draw > Plants > Trees brings it forward at the right, and the planner
// remembers that: the next start shows it without a menu row.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfSettings.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

const char* const kContentKey = "Software\\Halvern\\Vozuruz\\18.0\\Bars\\Content";
// Draw > Plants > Trees, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPlantsRow{ 8, 2 };
constexpr MenuRow kTreesRow{ 0, 0 };

class VozuruzContentBarShown : public VozuruzPlanner {
protected:
    VozuruzContentBarShown() : VozuruzPlanner("vozuruz-content-shown") {}

    // The stored "Display" of the bar, read as the planner reads it.
    std::string Display()
    {
        PfSettings settings(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder());
        return settings.GetString(PfSettingsRoot::CurrentUser, kContentKey, "Display").value_or("");
    }
    // What the main window's right quarter reads, where the bar docks.
    std::string RightQuarter(const char* name)
    {
        const fs::path png = folder.Path() / name;
        if (!input.Screenshot(main, png.string()))
            return {};
        const int right = input.Geometry(main).width * 3 / 4;
        std::string read;
        for (const Word& w : ReadWords(png.string()))
            if (w.x >= right)
                read += w.text + " ";
        return read;
    }
    // Waits for the bar's caption in the right quarter.
    bool CaptionShows(const char* name, std::string& read)
    {
        return input.WaitFor([&] {
            read = RightQuarter(name);
            return Letters(read).find("contentlibrarian") != std::string::npos;
        }, 60000);
    }
};

TEST_F(VozuruzContentBarShown, TheFirstStartShowsNoBarAndTheBarAMenuRowBroughtShowsAgainNextStart)
{
    // The first start: the drawing fills the window; no caption at the right.
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    std::string read = RightQuarter("first-start.png");
    EXPECT_EQ(Letters(read).find("librarian"), std::string::npos) << "the first start shows the bar: " << read;
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-first-start-without-content-bar.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_NE(Display(), "1") << "the planner stored the bar as shown";

    // The second start shows none either; the menu row brings it forward.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    read = RightQuarter("second-start.png");
    EXPECT_EQ(Letters(read).find("librarian"), std::string::npos) << "the second start shows the bar: " << read;
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPlantsRow, kTreesRow }, "vozuruz-content-shown-menu.png"));
    EXPECT_TRUE(CaptionShows("trees.png", read)) << "Draw > Plants > Trees shows no bar; the right reads: " << read;
    ASSERT_NO_FATAL_FAILURE(Exit());
    EXPECT_EQ(Display(), "1");

    // The third start shows the bar as the user left it.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    EXPECT_TRUE(CaptionShows("third-start.png", read)) << "the bar the user left shown is hidden: " << read;
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-bar-remembered.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
