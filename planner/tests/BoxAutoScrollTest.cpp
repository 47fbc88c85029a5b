// The planner's box selection scrolls the view while the pointer is held at
// the view's right edge, used as a person uses it: a vertical and a level
// line drawn from the Draw menu, a press in an empty place of the sheet and
// a drag of the box to the edge, held there; the vertical line moves left on
// the screen, the release ends the box.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;


class VozuruzBoxAutoScroll : public VozuruzPlanner {
protected:
    VozuruzBoxAutoScroll() : VozuruzPlanner("vozuruz-box-auto-scroll") {}

    bool Click(Pixel p) { return input.Click(main, p.x, p.y) && input.Sync(main); }
    bool Away() { return input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main); }

    // The columns of row y between x0 and x1 that hold ink: the drawn
    // shapes crossing the row, which the paper and its light grid are not.
    static std::vector<int> InkColumns(const PfImage& shot, int y, int x0, int x1)
    {
        std::vector<int> columns;
        for (int x = x0; x < x1; ++x)
            if (ShapeInkNear(shot, x, y, 0) > 0)
                columns.push_back(x);
        return columns;
    }
};

TEST_F(VozuruzBoxAutoScroll, HoldingTheBoxAtTheViewsRightEdgeScrollsTheDrawingLeft)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    // A vertical line from the Draw menu, and a level one above it that
    // gives the drawing its width: the view scrolls over the drawing's
    // extents and as far again to each side, and a lone vertical line has
    // no width to scroll over. With these the view can go a fifth of its
    // width to the right, which leaves the vertical line in sight.
    const Pixel top = At(0.60, 0.25), bottom = At(0.60, 0.55);
    for (const auto& [from, to] : { std::pair{ top, bottom }, std::pair{ At(0.30, 0.20), At(0.75, 0.20) } }) {
        ASSERT_TRUE(Away() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle },
            "vozuruz-scroll-menu-line.png") && MenusClosed()) << input.Error();
        ASSERT_TRUE(Click(from) && Click(to) && Away()) << input.Error();
        // The line is there before the command ends.
        const Pixel middle{ (from.x + to.x) / 2, (from.y + to.y) / 2 };
        ASSERT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), middle.x, middle.y, 2) > 0; }, 20000))
            << "the line from (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y << ") does not show";
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    }
    // A click in an empty place lets the new line's selection go: it is
    // drawn plain again.
    ASSERT_TRUE(Click(At(0.30, 0.90)) && Away()) << input.Error();

    // The row across the line's middle, inside the sheet's edges: the line
    // is the one ink there. Scrolled left, the line is still the leftmost
    // ink of the row, whatever of the sheet's right edge comes into it.
    const int row = (top.y + bottom.y) / 2;
    const int from = sheet.inside.x + 3, to = sheet.inside.x + sheet.inside.width - 3;
    std::vector<int> before;
    const bool alone = input.WaitFor([&] {
        before = InkColumns(input.Capture(main), row, from, to);
        return !before.empty() && before.back() - before.front() <= 2;
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-scroll-before.png")) << input.Error();
    std::string columns;
    for (int x : before)
        columns += " " + std::to_string(x);
    ASSERT_TRUE(alone) << "the line does not show alone on row " << row << ":" << columns;
    EXPECT_NEAR(before.front(), top.x, 2);

    // Press in an empty place below the line, drag along the same row to
    // the view's right edge (the pane's, left of its scroll bar) and hold.
    const Pixel press = At(0.30, 0.80);
    const Box pane = DrawingPane();
    ASSERT_GT(pane.width, 0) << "no drawing pane";
    const int edge = pane.x + pane.width - 3;
    ASSERT_TRUE(input.MoveTo(main, press.x, press.y) && input.Press(1) && input.Sync(main)) << input.Error();
    for (int x = press.x + 10; x < edge; x += 40) {
        ASSERT_TRUE(input.MoveTo(main, x, press.y)) << input.Error();
        // The hand's pace along the drag: its motion steps come apart in time.
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(input.MoveTo(main, edge, press.y) && input.Sync(main)) << input.Error();
    // Held there until the view has scrolled. The toolkit may keep the last
    // motion of a fast drag back until another follows, so that the box's
    // command saw the pointer only short of the edge: a hand held at the
    // edge is never quite still, and moves a pixel along it and back.
    std::vector<int> held;
    int shift = 0;
    bool still = true;
    const bool moved = input.WaitFor([&] {
        held = InkColumns(input.Capture(main), row, from, to);
        if (!held.empty() && held.front() < before.front() - 10)
            return true;
        shift = 1 - shift;
        still = still && input.MoveTo(main, edge - shift, press.y) && input.Sync(main);
        return !still;
    }, 30000);
    ASSERT_TRUE(still) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-scroll-held.png")) << input.Error();
    ASSERT_TRUE(input.Release(1) && input.Sync(main)) << input.Error();
    EXPECT_TRUE(moved) << "the line stays at x " << before.front() << " while the box is held at the edge ("
                       << (held.empty() ? -1 : held.front()) << " now)";
    // Released, the scrolling stops though the pointer stays at the edge,
    // and the view stays where the scroll took it: once the release has
    // been painted, two seconds with the pointer at the edge move nothing.
    ASSERT_TRUE(StandsStill(main)) << "the view does not stand still after the release";
    const std::vector<int> after = InkColumns(input.Capture(main), row, from, to);
    ASSERT_FALSE(after.empty());
    EXPECT_LT(after.front(), before.front() - 10);
    // A span of time in which the view must not scroll on.
    std::this_thread::sleep_for(2000ms);
    ASSERT_TRUE(input.Sync(main)) << input.Error();
    EXPECT_EQ(InkColumns(input.Capture(main), row, from, to), after)
        << "the view goes on scrolling after the release";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-scroll-released.png")) << input.Error();
}

} // namespace
