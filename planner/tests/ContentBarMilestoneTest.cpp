// The content bar on the planner's first start over its starter catalogue,
// by real input only: Draw > Plants > Trees brings the bar forward at the
// right on its symbols tab with the "Tree - Deciduous" library, whose list
// names the starter trees by name; a double click on one and a click in the
// drawing place it, and another dragged from the list into the drawing and
// a click there place that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Plants > Trees, as resources/vozuruz/menus.txt lists them: Plants
// is the ninth row under two separators; Trees the first of its popup.
constexpr MenuRow kPlantsRow{ 8, 2 };
constexpr MenuRow kTreesRow{ 0, 0 };

class VozuruzContentBarMilestone : public VozuruzPlanner {
protected:
    VozuruzContentBarMilestone() : VozuruzPlanner("vozuruz-content") {}

    // The words read in the main window's right quarter, where the bar
    // docks; their boxes in the main window's pixels.
    std::vector<Word> BarWords()
    {
        const fs::path png = folder.Path() / "content-bar.png";
        if (!input.Screenshot(main, png.string()))
            return {};
        std::vector<Word> words = ReadWords(png.string());
        const int right = input.Geometry(main).width * 3 / 4;
        words.erase(std::remove_if(words.begin(), words.end(), [&](const Word& w) { return w.x < right; }), words.end());
        return words;
    }
    static const Word* Find(const std::vector<Word>& words, const std::string& text)
    {
        for (const Word& w : words)
            if (Letters(w.text) == Letters(text))
                return &w;
        return nullptr;
    }
};

TEST_F(VozuruzContentBarMilestone, DrawPlantsTreesShowsTheStarterTreesWhichClicksAndADragPlace)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(Away());
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPlantsRow, kTreesRow }, "vozuruz-content-menu.png"));

    // The bar at the right names its library and the starter trees (the
    // first, selected, in the highlight colour, is not read).
    std::vector<Word> words;
    const bool shown = input.WaitFor([&] {
        words = BarWords();
        // The drop-down's library name reads as one word or two.
        return Find(words, "Librarian") && Letters(TextOf(words)).find("treedeciduous") != std::string::npos
            && Find(words, "Eastern") && Find(words, "Sugar");
    }, 60000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-bar-trees.png")) << input.Error();
    ASSERT_TRUE(shown) << "the bar reads: " << TextOf(words);
    for (const char* name : { "Eastern", "Redbud", "Flowering", "Dogwood", "Saucer", "Magnolia" })
        EXPECT_NE(Find(words, name), nullptr) << name << " is not listed; the bar reads: " << TextOf(words);
    const Word* caption = Find(words, "Librarian");
    EXPECT_GT(caption->x, input.Geometry(main).width * 3 / 4) << "the bar is not docked at the right";

    // A double click on "Eastern Redbud", then a click in the drawing.
    const Sheet sheet = FindSheet(input.Capture(main));
    ASSERT_TRUE(sheet.found);
    const Word* redbud = Find(words, "Redbud");
    ASSERT_NE(redbud, nullptr);
    const Pixel first{ sheet.inside.x + sheet.inside.width / 3, sheet.inside.y + sheet.inside.height / 3 };
    const int inkBefore = ShapeInkNear(input.Capture(main), first.x, first.y, 40);
    ASSERT_TRUE(input.DoubleClick(main, redbud->x + redbud->width / 2, redbud->y + redbud->height / 2));
    ASSERT_TRUE(input.Sync(main, 30000));
    ASSERT_TRUE(input.MoveTo(main, first.x + 30, first.y) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(main, first.x, first.y) && input.Sync(main, 30000));
    EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), first.x, first.y, 40) > inkBefore + 20; }, 30000))
        << "no tree appeared where the drawing was clicked";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-placed-by-double-click.png")) << input.Error();

    // "Sugar Maple" dragged from the list into the drawing, then a click.
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main, 30000));
    const Word* sugar = Find(words, "Sugar");
    ASSERT_NE(sugar, nullptr);
    const Pixel second{ sheet.inside.x + sheet.inside.width * 2 / 3, sheet.inside.y + sheet.inside.height * 2 / 3 };
    const int secondBefore = ShapeInkNear(input.Capture(main), second.x, second.y, 40);
    // Pressed on its name, the pointer goes left in steps the list takes
    // one by one, so that it sees the drag begin; the drop is as soon as
    // the pointer enters the drawing.
    const int x0 = sugar->x + sugar->width / 2, y0 = sugar->y + sugar->height / 2;
    ASSERT_TRUE(input.MoveTo(main, x0, y0) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Press(1) && input.Sync(main, 30000));
    // A few short moves inside the list first: it takes a drag from the
    // third move with the button held.
    for (int step = 1; step <= 5; ++step)
        ASSERT_TRUE(input.MoveTo(main, x0 - 4 * step, y0) && input.Sync(main, 30000));
    const int x1 = x0 - 20;
    for (int step = 1; step <= 20; ++step)
        ASSERT_TRUE(input.MoveTo(main, x1 + (second.x - x1) * step / 20, y0 + (second.y - y0) * step / 20)
            && input.Sync(main, 30000));
    ASSERT_TRUE(input.Release(1) && input.Sync(main, 30000));
    ASSERT_TRUE(input.Click(main, second.x, second.y) && input.Sync(main, 30000));
    EXPECT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), second.x, second.y, 40) > secondBefore + 20; }, 30000))
        << "no tree appeared where the dragged one was dropped and clicked";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-content-placed-by-drag.png")) << input.Error();
}

} // namespace
