// A planner command given a Ctrl+Shift key by its name in the settings:
// the planner's own Paver Rectangle runs from that key at a real start, takes
// two clicks on the sheet and leaves its rectangle on the screen, through
// real input only.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/platform/PfTestCommandOutput.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

class VozuruzPaverShortcut : public VozuruzPlanner {
protected:
    VozuruzPaverShortcut() : VozuruzPlanner("vozuruz-paver-shortcut") {}

    // Ctrl+Shift+key runs the command the settings name for key (R unless told).
    void WriteSettings(const char* key = "R")
    {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\n" << key
            << "=string:PaverRectangle\n";
    }
    bool Click(Pixel p) { return input.Click(main, p.x, p.y, 1) && input.Sync(main); }
    bool Away() { return input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main); }
    // Whether every point of shown shows ink, waited for.
    bool Shows(const std::vector<Pixel>& shown, int timeoutMs = 20000)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : shown)
                if (ShapeInkNear(shot, p.x, p.y) == 0)
                    return false;
            return true;
        }, timeoutMs);
    }
};

TEST_F(VozuruzPaverShortcut, ThePaverRectangleRunsFromTheKeyItsNameIsGiven)
{
    WriteSettings();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Pixel a = At(0.30, 0.30), b = At(0.55, 0.60);
    // The sides' middles: nothing is drawn there before.
    const std::vector<Pixel> sides{ { (a.x + b.x) / 2, a.y }, { (a.x + b.x) / 2, b.y }, { a.x, (a.y + b.y) / 2 },
        { b.x, (a.y + b.y) / 2 } };
    {
        const PfImage before = input.Capture(main);
        for (const Pixel& p : sides)
            ASSERT_EQ(ShapeInkNear(before, p.x, p.y), 0) << "ink on the empty sheet at " << p.x << "," << p.y;
    }
    // A click on the sheet gives the drawing pane the keys; the base
    // command takes it as a pick on nothing.
    ASSERT_TRUE(Click(At(0.8, 0.85)) && Away()) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, At(0.8, 0.85).x, At(0.8, 0.85).y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Shift+r") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the key: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-paver-shortcut-started.png")) << input.Error();
    // Click answers once the planner has taken it; the corners lie far apart,
    // so no double click comes of them.
    ASSERT_TRUE(Click(a)) << input.Error();
    ASSERT_TRUE(Click(b) && Away()) << input.Error();
    EXPECT_TRUE(Shows(sides)) << "no rectangle was drawn from the key";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-paver-shortcut-rectangle.png")) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
}

// Shift+Ctrl+C copies in a drawing window; bound by the user to a command
// of their own, the key runs that command instead and copies nothing.
TEST_F(VozuruzPaverShortcut, TheUsersBindingOfCopysShiftKeyRunsTheUsersCommand)
{
    ASSERT_EQ(std::system("command -v xclip >/dev/null"), 0) << "xclip, the clipboard reader, is not installed";
    WriteSettings("C");
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Pixel a = At(0.30, 0.30), b = At(0.55, 0.60);
    const std::vector<Pixel> sides{ { (a.x + b.x) / 2, a.y }, { (a.x + b.x) / 2, b.y }, { a.x, (a.y + b.y) / 2 },
        { b.x, (a.y + b.y) / 2 } };
    const std::string own = "Tessary.Landscape.1";
    const auto copied = [&] {
        const std::string list = PfTestCommandOutput("xclip -selection clipboard -t TARGETS -o 2>/dev/null");
        return ("\n" + list + "\n").find("\n" + own + "\n") != std::string::npos;
    };
    ASSERT_EQ(std::system("printf before | xclip -selection clipboard -i >/dev/null 2>&1"), 0);
    ASSERT_TRUE(input.WaitFor([&] { return !copied(); }, 20000)) << "the clipboard cannot be set to something else";
    ASSERT_TRUE(Click(At(0.8, 0.85)) && Away()) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, At(0.8, 0.85).x, At(0.8, 0.85).y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Ctrl+Shift+c") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the key: " << input.Error();
    ASSERT_TRUE(Click(a)) << input.Error();
    ASSERT_TRUE(Click(b) && Away()) << input.Error();
    EXPECT_TRUE(Shows(sides)) << "the user's command did not run from the key";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-copy-key-bound.png")) << input.Error();
    EXPECT_EQ(PfTestCommandOutput("xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null"), "before")
        << "the bound key copied as well";
    EXPECT_FALSE(copied());
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
}

} // namespace
