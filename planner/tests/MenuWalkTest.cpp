// Every enabled row of every menu of the planner, chosen by real input on a
// first start: each shows a window, a message or a change of the main
// window; none does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXMenuWalk.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

class VozuruzMenuWalk : public VozuruzPlanner {
protected:
    VozuruzMenuWalk() : VozuruzPlanner("menu-walk") {}
};

// The bar's walk in three parts side by side, each on a planner of its own:
// the titles whose place along the bar leaves this remainder by three.
constexpr size_t kWalkParts = 3;
class VozuruzMenuWalkPart : public VozuruzMenuWalk, public ::testing::WithParamInterface<size_t> {};

} // namespace

TEST_P(VozuruzMenuWalkPart, EveryEnabledRowOfEveryMenuShowsWhatItDid)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    std::filesystem::create_directories(folder.Path() / "ocr");
    PfXMenuWalkOptions options;
    options.scratch = (folder.Path() / "ocr").string();
    const size_t part = GetParam();
    options.title = [part](size_t place, const std::string&) { return place % kWalkParts == part; };
    // File > Exit ends the planner.
    options.skip = [](const std::string& words) { return words.rfind("exit", 0) == 0; };
    // Rows whose job leaves a new, empty drawing as it shows: a redraw, the
    // views of a history and a selection there are none of, the page and
    // the extents the view shows already, and a repeat of the drawing
    // command the Escape after it ended.
    options.quiet = [](const std::string& words) {
        for (const char* quiet : { "viewupdate", "previousview", "viewnext", "viewselection", "zoompage",
                 "zoomextents", "repeat" })
            if (words.rfind(quiet, 0) == 0)
                return true;
        return false;
    };
    // A row that closed the last drawing is followed by a new one, so that
    // the next rows are those of a drawing window.
    options.tidy = [&] {
        if (input.Title(main) != kMainTitle)
            return;
        EXPECT_TRUE(input.Key("Ctrl+N") && input.Sync(main)) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] { return input.Title(main) != kMainTitle; }, 20000))
            << "Ctrl+N made no drawing";
    };
    PfXMenuWalk walk(input, main, options);
    ASSERT_TRUE(walk.Run()) << walk.Error();
    EXPECT_EQ(walk.Silent(), "") << "rows that did nothing:\n" << walk.Silent();
    EXPECT_GT(walk.Rows().size(), 10u) << walk.Report();
}

INSTANTIATE_TEST_SUITE_P(Parts, VozuruzMenuWalkPart, ::testing::Range(size_t{ 0 }, kWalkParts));

// A drawing the command line names is the one the planner opens at its
// start, instead of a new one.
TEST_F(VozuruzMenuWalk, ADrawingNamedOnTheCommandLineOpensAtTheStart)
{
    const std::filesystem::path path = folder.Path() / "home" / "Documents" / "Named Garden.vdn";
    std::filesystem::create_directories(path.parent_path());
    {
        std::unique_ptr<KtDwg> dwg = NewPlannerDrawing();
        const Bytes bytes = Save(*dwg);
        ASSERT_FALSE(bytes.empty());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes({ path.string() }));
    EXPECT_TRUE(input.WaitFor([&] { return input.Title(main).find("Named Garden") != std::string::npos; }, 60000))
        << "the planner shows " << input.Title(main);
    EXPECT_EQ(input.Title(main).find("Untitled"), std::string::npos) << input.Title(main);
}

// File > Close on the last drawing leaves the main window without a drawing
// window: the main window's own keys still reach it there, Ctrl+N makes a new
// drawing and Ctrl+O shows the open box.
TEST_F(VozuruzMenuWalk, CtrlNAndCtrlOWorkOnceTheLastDrawingIsClosed)
{
    // File > Close, as resources/vozuruz/menus.txt lists it.
    constexpr MenuRow kFileClose{ 3, 0 };
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main) != kMainTitle; }, kStartAnswerMs))
        << "the planner starts without a drawing";
    const auto closeTheDrawing = [&](const char* shot) {
        ASSERT_TRUE(PickFromMenu("Alt+F", { kFileClose }, shot) && MenusClosed()) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return input.Title(main) == kMainTitle; }, 20000))
            << "File > Close leaves the drawing: " << input.Title(main);
        ASSERT_TRUE(Away()) << input.Error();
    };

    ASSERT_NO_FATAL_FAILURE(closeTheDrawing("vozuruz-keys-close-first.png"));
    ASSERT_TRUE(input.Key("Ctrl+N") && input.Sync(main)) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] { return input.Title(main) != kMainTitle; }, 20000)) << "Ctrl+N made no drawing";
    EXPECT_TRUE(FindStillSheet()) << "Ctrl+N shows no drawing";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-keys-ctrl-n.png")) << input.Error();

    ASSERT_NO_FATAL_FAILURE(closeTheDrawing("vozuruz-keys-close-second.png"));
    ASSERT_TRUE(input.Key("Ctrl+O") && input.Sync(main)) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "Ctrl+O shows no open box";
    ASSERT_TRUE(input.Sync(open)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(open, "vozuruz-keys-ctrl-o.png")) << input.Error();
    EXPECT_EQ(input.TransientFor(open), main) << "the open box does not belong to the main window";
}
