// The draw-method list on a line command's edit bar in the built planner,
// used as a person uses it: Draw > Line Single starts its command, whose
// edit bar shows the line family's list on "Line Single"; choosing "Line
// Multiple" in that list starts the multiple-line command, and the list of
// that command's edit bar shows the method now remembered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache's leak suppression is in ZoomLevelFieldTest.cpp, beside
// this file in the same program.

namespace {

using namespace vozuruz_tests;

class VozuruzDrawMethodList : public VozuruzPlanner {
protected:
    VozuruzDrawMethodList() : VozuruzPlanner("vozuruz-draw-method-list") {}

    // The words read in window's picture, kept as name.
    std::vector<Word> WordsOf(PfXWindow window, const std::string& name)
    {
        const std::filesystem::path png = folder.Path() / name;
        if (!input.Screenshot(window, png.string()))
            return {};
        input.KeepScreenshot(window, name);
        return ReadSparseWords(png.string());
    }
};

TEST_F(VozuruzDrawMethodList, ChoosingLineMultipleInTheListStartsThatMethod)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle },
        "vozuruz-draw-method-menu.png") && MenusClosed()) << input.Error();
    ASSERT_TRUE(PromptsFor([](const std::string& name) { return name == "line single"; }, 20000))
        << "Line Single does not start";
    // The list shows the method running by its picture.
    const Place single = WaitForImage(ButtonImage(kCmdLineSingle));
    ASSERT_TRUE(single.found) << "the edit bar shows no draw-method list on Line Single";

    // Opened, its rows are the line family's: "Line Multiple" among them.
    const PfXRect before = NewPopup({}, 1);
    ASSERT_TRUE(Click({ single.x + 8, single.y + 8 })) << input.Error();
    const PfXRect list = NewPopup(before);
    ASSERT_GT(list.width, 0) << "the list does not open";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "vozuruz-draw-method-open.png")) << input.Error();
    const std::filesystem::path png = folder.Path() / "list.png";
    ASSERT_TRUE(input.Screenshot(input.Root(), png.string())) << input.Error();
    const Word* multiple = nullptr;
    const std::vector<Word> words = ReadSparseWords(png.string());
    for (const Word& w : words)
        if (w.text == "Multiple" && w.x >= list.x && w.x < list.x + list.width && w.y >= list.y
            && w.y < list.y + list.height)
            multiple = &w;
    ASSERT_NE(multiple, nullptr) << "no \"Line Multiple\" row in the list: " << TextOf(words);
    // Chosen by the keys as the list offers them: two rows down from Line
    // Single, and Return.
    ASSERT_TRUE(Keys({ "Down", "Down", "Return" }) && MenusClosed() && Away()) << input.Error();

    // The chosen method runs, and its own list shows it.
    const bool started = PromptsFor([](const std::string& name) { return name == "line multiple"; }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-draw-method-multiple.png")) << input.Error();
    ASSERT_TRUE(started) << "choosing Line Multiple does not start it: the prompt names " << PromptedCommand();
    EXPECT_TRUE(WaitForImage(ButtonImage(kCmdLineMultiple)).found) << "the list does not show the method now remembered";
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
}

} // namespace
