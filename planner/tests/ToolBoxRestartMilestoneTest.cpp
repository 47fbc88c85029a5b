// Tool boxes across a restart of the built planner under a window manager,
// as on a user's desktop: the settings a session left (written here by hand
// from their layout) put a floating tool box over the maximised main
// window, as wide as its "MRUWidth", and two docked tool boxes at their
// places along the top dock; the planner shows them so, writes them back so
// on File > Exit, and shows them so again when it starts once more. The
// pointer resting on a tool box's button brings up the tip of its command
// below it, which goes once the pointer leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzBarPictures.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

const char* const kBarsKey = "Software\\Halvern\\Vozuruz\\18.0\\Bars\\";
// The floating box's commands, one set each, and the docked boxes' one.
const std::vector<int> kFloatingCommands{ 245, 111, 121, 112, 114, 117 };
constexpr int kNearCommand = 247, kFarCommand = 246;
constexpr int kPrint = 117;
// Where the settings put the docked boxes along the top dock, past the
// planner's own boxes there (the standard bar with its zoom field and the
// paper and scale bar reach past 1000 pixels), and the floating one.
constexpr int kNearAlong = 1060, kFarAlong = 1170;
constexpr int kFloatingX = 1050, kFloatingY = 600;
// The floating width: six 22-pixel buttons and the margins fit in one row.
constexpr int kFloatingWidth = 160;

// A toolbox file: the 32-byte name, version 100, then one shown tool per set.
void WriteToolbox(const fs::path& path, const std::vector<int>& commands)
{
    std::string bytes = "Halvern Toolbar";
    bytes.resize(32, '\0');
    auto word = [&](int value) {
        bytes += char(value & 0xFF);
        bytes += char((value >> 8) & 0xFF);
    };
    word(100);
    word(int(commands.size()));
    word(int(commands.size()));
    for (size_t set = 0; set < commands.size(); ++set) {
        word(commands[set]);
        bytes += char(set);
        bytes += char(0);
        word(2);
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

class VozuruzToolBoxRestart : public VozuruzPlanner {
protected:
    VozuruzToolBoxRestart() : VozuruzPlanner("vozuruz-tool-box-restart") {}

    // The settings the planner writes, read as the planner reads them.
    std::string BarValue(const char* section, const char* name)
    {
        PfSettings settings(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder());
        return settings.GetString(PfSettingsRoot::CurrentUser, std::string(kBarsKey) + section, name).value_or("");
    }

    // What one start shows of the three boxes.
    struct Shown {
        PfXRect floating{};
        bool floatingOverMain = false;
        std::vector<Place> floatingButtons;
        Place nearButton, farButton;
    };

    // Waits until the floating box stands over the main window with its six
    // buttons in view and the docked boxes' buttons show above the sheet;
    // what shows last is kept in shown, with screenshots named after tag.
    bool ShowsTheBoxes(const std::string& tag, Shown& shown)
    {
        const PfXWindow floating = input.WaitForWindow("Floater", 30000);
        if (floating == 0 || !FindStillSheet())
            return false;
        std::vector<PfImage> images;
        // Print needs something drawn: on the empty drawing it is greyed.
        for (int command : kFloatingCommands)
            images.push_back(command == kPrint ? Greyed(ButtonImage(command)) : ButtonImage(command));
        const PfImage nearImage = ButtonImage(kNearCommand), farImage = ButtonImage(kFarCommand);
        const bool all = input.WaitFor([&] {
            const std::vector<PfXWindow> tops = input.TopLevels();
            const auto at = [&](PfXWindow w) { return std::find(tops.begin(), tops.end(), w) - tops.begin(); };
            shown.floating = input.Geometry(floating);
            shown.floatingOverMain = at(floating) > at(main) && at(floating) < long(tops.size());
            // The capture of a window shows black where another covers it.
            const PfImage box = input.Capture(floating);
            shown.floatingButtons.clear();
            bool buttons = true;
            for (const PfImage& image : images) {
                shown.floatingButtons.push_back(FindImage(box, image));
                buttons = buttons && shown.floatingButtons.back().found;
            }
            const PfImage window = input.Capture(main);
            shown.nearButton = FindImage(window, nearImage);
            shown.farButton = FindImage(window, farImage);
            return shown.floatingOverMain && buttons && shown.nearButton.found && shown.farButton.found;
        }, 30000);
        input.KeepScreenshot(input.Root(), "vozuruz-tool-boxes-" + tag + ".png");
        return all;
    }

    // The boxes stand as the settings put them.
    void ExpectAsTheSettingsSay(const Shown& shown, const char* start)
    {
        SCOPED_TRACE(start);
        EXPECT_TRUE(shown.floatingOverMain) << "the floating tool box lies behind the main window";
        ASSERT_EQ(shown.floatingButtons.size(), kFloatingCommands.size());
        for (size_t i = 0; i < shown.floatingButtons.size(); ++i) {
            const Place& button = shown.floatingButtons[i];
            EXPECT_TRUE(button.found) << "button " << kFloatingCommands[i] << " does not show";
            // One row, as wide as the stored width allows.
            EXPECT_EQ(button.y, shown.floatingButtons[0].y) << "button " << kFloatingCommands[i];
            if (i > 0) {
                EXPECT_GT(button.x, shown.floatingButtons[i - 1].x) << "button " << kFloatingCommands[i];
            }
        }
        EXPECT_LE(shown.floating.width, kFloatingWidth + 16) << "the floating box is wider than its width";
        // Each docked box's button lies at its box's place along the dock,
        // past the box's gripper; the two boxes keep their distance.
        EXPECT_GE(shown.nearButton.x, kNearAlong);
        EXPECT_LT(shown.nearButton.x, kNearAlong + 16);
        EXPECT_EQ(shown.farButton.x - shown.nearButton.x, kFarAlong - kNearAlong);
        EXPECT_EQ(shown.farButton.y, shown.nearButton.y);
    }
};

TEST_F(VozuruzToolBoxRestart, FloatingAndDockedToolBoxesComeBackAsTheyWereLeft)
{
    const fs::path floatingFile = folder.Path() / "floating.tbx", nearFile = folder.Path() / "near.tbx",
                   farFile = folder.Path() / "far.tbx";
    WriteToolbox(floatingFile, kFloatingCommands);
    WriteToolbox(nearFile, { kNearCommand });
    WriteToolbox(farFile, { kFarCommand });
    fs::create_directories(fs::path(config) / "Halvern");
    std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
        << "# Verdigo settings\n"
        << "[" << kBarsKey << "Custom_1]\nFile=string:" << floatingFile.string() << "\nName=string:Floater\n"
        << "Edge=string:-2\nPosition=string:" << kFloatingX << " " << kFloatingY << "\nMRUWidth=string:"
        << kFloatingWidth << "\n"
        << "[" << kBarsKey << "Custom_2]\nFile=string:" << farFile.string() << "\nName=string:Far\n"
        << "Edge=string:4\nDockPosition=string:" << kFarAlong << " 1\n"
        << "[" << kBarsKey << "Custom_3]\nFile=string:" << nearFile.string() << "\nName=string:Near\n"
        << "Edge=string:4\nDockPosition=string:" << kNearAlong << " 1\n";
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    Shown first;
    EXPECT_TRUE(ShowsTheBoxes("first", first)) << "the tool boxes do not show as the settings put them";
    ExpectAsTheSettingsSay(first, "first start");

    Exit();
    if (HasFatalFailure())
        return;
    // What the planner wrote back: the same places, and the floating box's
    // width as it showed.
    const auto along = [](int at) { return std::to_string(at) + " "; };
    EXPECT_EQ(BarValue("Custom_3", "DockPosition").substr(0, along(kNearAlong).size()), along(kNearAlong));
    EXPECT_EQ(BarValue("Custom_2", "DockPosition").substr(0, along(kFarAlong).size()), along(kFarAlong));
    EXPECT_EQ(BarValue("Custom_1", "Edge"), "-2");
    const std::string width = BarValue("Custom_1", "MRUWidth");
    EXPECT_GE(std::atoi(width.c_str()), int(kFloatingCommands.size()) * 22) << "MRUWidth " << width;
    EXPECT_LE(std::atoi(width.c_str()), kFloatingWidth) << "MRUWidth " << width;

    StartAgain();
    if (HasFatalFailure())
        return;
    Shown second;
    EXPECT_TRUE(ShowsTheBoxes("second", second)) << "the tool boxes do not show again as they were left";
    ExpectAsTheSettingsSay(second, "second start");
    EXPECT_EQ(second.floating.width, first.floating.width);
    EXPECT_EQ(second.floating.x, first.floating.x);
    EXPECT_EQ(second.floating.y, first.floating.y);
}

TEST_F(VozuruzToolBoxRestart, APointerRestingOnAToolBoxButtonShowsItsCommandsTipBelowIt)
{
    // The tip of the docked box's one command, as the core's command table
    // gives it.
    const char* const kTip = "Ellipse Axes";
    const fs::path nearFile = folder.Path() / "near.tbx";
    WriteToolbox(nearFile, { kNearCommand });
    fs::create_directories(fs::path(config) / "Halvern");
    std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
        << "# Verdigo settings\n"
        << "[" << kBarsKey << "Custom_3]\nFile=string:" << nearFile.string() << "\nName=string:Near\n"
        << "Edge=string:4\nDockPosition=string:" << kNearAlong << " 1\n";
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the sheet does not show";
    const PfImage image = ButtonImage(kNearCommand);
    Place button;
    ASSERT_TRUE(input.WaitFor([&] {
        button = FindImage(input.Capture(main), image);
        return button.found;
    }, 30000)) << "the tool box's button does not show";
    const PfXRect window = input.Geometry(main);
    const std::vector<PfXWindow> before = input.TopLevels();
    // The pointer comes onto the button as a hand brings it, and rests there.
    ASSERT_TRUE(input.MoveTo(main, button.x - 30, button.y + 8) && input.Sync(main)) << input.Error();
    for (int step = 1; step <= 4; ++step)
        ASSERT_TRUE(input.MoveTo(main, button.x - 30 + step * 9, button.y + 8)) << input.Error();
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    // A popup below the button, starting inside its width.
    const int left = window.x + button.x, bottom = window.y + button.y + 16;
    PfXWindow tip = 0;
    PfXRect at{};
    const bool shown = input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels()) {
            if (std::find(before.begin(), before.end(), w) != before.end() || !input.IsPopup(w))
                continue;
            at = input.Geometry(w);
            if (at.width > 0 && at.y >= bottom && at.y < bottom + 40 && at.x >= left - 4 && at.x < left + 16) {
                tip = w;
                return true;
            }
        }
        return false;
    }, 20000);
    input.KeepScreenshot(input.Root(), "vozuruz-tool-box-tip.png");
    ASSERT_TRUE(shown) << "no tip comes below the button at " << left << "," << bottom;
    ASSERT_TRUE(StillGeometry(tip).width > 0) << input.Error();
    {
        // Its text, as tesseract reads the tip at four times its size.
        const fs::path shot = folder.Path() / "tip.png";
        ASSERT_TRUE(input.Screenshot(tip, shot.string())) << input.Error();
        const std::string read = PfTestCommandOutput("convert '" + shot.string() + "' -resize 400% '" + shot.string()
            + ".big.png' && tesseract '" + shot.string() + ".big.png' stdout --psm 7 2>/dev/null");
        EXPECT_NE(Letters(read).find(Letters(kTip)), std::string::npos) << "the tip reads: " << read;
    }
    // Away from the button the tip goes.
    ASSERT_TRUE(Away()) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] {
        const std::vector<PfXWindow> tops = input.TopLevels();
        return std::find(tops.begin(), tops.end(), tip) == tops.end() || input.Geometry(tip).width == 0;
    }, 20000)) << "the tip stays after the pointer left the button";
    Exit();
}

} // namespace
