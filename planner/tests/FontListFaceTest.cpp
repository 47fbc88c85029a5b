// The font list of Options > Defaults in the built planner on an empty home
// with the starter catalogue, by real input only: a click opens the list,
// whose rows are drawn by the planner's own row drawing: each name's ink
// begins 5 pixels in from the row's left edge (the toolkit's own list puts
// it further in), the selected row on the highlight colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

// Options > Defaults.
constexpr MenuRow kDefaults{ 4, 0 };

bool IsInk(const PfRgba& p)
{
    // Dark text; the highlight's blue and the white on it are no ink.
    return std::max({ p.r, p.g, p.b }) < 120;
}

class VozuruzFontList : public VozuruzPlanner {
protected:
    VozuruzFontList() : VozuruzPlanner("vozuruzfontlist") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }
    PfXWindow OpenDefaults(const char* shot)
    {
        if (!(Away() && PickFromMenu("Alt+O", { kDefaults }, shot)))
            return 0;
        const PfXWindow dialog = input.WaitForWindow("Defaults", 60000);
        if (dialog)
            input.Sync(dialog, kStartAnswerMs);
        return dialog;
    }
};

TEST_F(VozuruzFontList, TheOpenListDrawsEachRowFiveInFromItsLeftEdge)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const PfXWindow dialog = OpenDefaults("fontlist-menu.png");
    ASSERT_NE(dialog, 0u) << "Options > Defaults opens no \"Defaults\"";
    EXPECT_TRUE(input.KeepScreenshot(dialog, "fontlist-defaults.png")) << input.Error();

    // The font list lies at 75, 17 dialog units, 76 x 13, in the template
    // of 475 x 317.
    const std::vector<PfXWindow> before = input.TopLevels();
    const PfXRect r = input.Geometry(dialog);
    ASSERT_TRUE(input.Click(dialog, r.width * 113 / 475, r.height * 23 / 317)) << input.Error();
    PfXWindow popup = 0;
    ASSERT_TRUE(input.WaitFor([&] {
        for (PfXWindow w : input.TopLevels())
            if (std::find(before.begin(), before.end(), w) == before.end() && input.IsMapped(w)
                && input.Geometry(w).height > 40)
                popup = w;
        return popup != 0;
    }, 30000)) << "a click on the font list opens no list";
    ASSERT_TRUE(input.Sync(popup)) << input.Error();

    // The rows: bands of ink with blank lines between them; in each, the
    // first inked column from the list's left edge.
    struct Row {
        int top, bottom, left;
    };
    std::vector<Row> rows;
    // The list as the screen shows it: its own window keeps no pixels of
    // its own under the server.
    const PfXRect at = input.Geometry(popup);
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "fontlist-opened.png")) << input.Error();
    PfImage shot;
    ASSERT_TRUE(input.WaitFor([&] {
        shot = input.Capture(input.Root());
        rows.clear();
        int top = -1, left = at.width;
        // Inside the list's one-pixel frame.
        for (int y = 2; y <= at.height - 2; ++y) {
            int first = -1;
            for (int x = 2; y < at.height - 2 && x < at.width - 20 && first < 0; ++x)
                if (IsInk(shot.Pixel(at.x + x, at.y + y)))
                    first = x;
            if (first >= 0) {
                if (top < 0)
                    top = y, left = first;
                left = std::min(left, first);
            } else if (top >= 0) {
                rows.push_back({ top, y - 1, left });
                top = -1;
            }
        }
        return rows.size() >= 3;
    }, 30000)) << "the open list at " << at.x << ", " << at.y << " (" << at.width << " x " << at.height << ") shows "
                << rows.size() << " rows of ink";
    EXPECT_TRUE(input.KeepScreenshot(input.Root(), "fontlist-open.png")) << input.Error();

    // Each name's ink starts a pixel or two after the 5 pixel gap (the
    // list's frame and the letters' own side bearing), never in the
    // toolkit's wider gutter.
    for (const Row& row : rows) {
        // A dot or a descender cut off from its letters is no row.
        if (row.bottom - row.top < 4)
            continue;
        EXPECT_GE(row.left, 5) << "row " << row.top << "-" << row.bottom;
        EXPECT_LE(row.left, 9) << "row " << row.top << "-" << row.bottom;
    }
    ASSERT_TRUE(input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !input.IsMapped(popup); }, 30000)) << "Escape leaves the list open";
    // The dialog may take the same Escape; else a second closes it.
    if (!input.WaitForWindowGone("Defaults", 5000)) {
        ASSERT_TRUE(input.Key("Escape")) << input.Error();
    }
    ASSERT_TRUE(input.WaitForWindowGone("Defaults", 60000)) << "Escape leaves the Defaults open";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
