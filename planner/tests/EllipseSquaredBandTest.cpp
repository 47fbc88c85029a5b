// The ellipse by two box corners (Draw > Circles and Ellipses > Ellipse
// Rectangle) squared by Shift held on the second corner, as a person draws
// it: the pointer goes near the second corner, Shift goes down, the pointer
// reaches the corner and clicks. The circle shows in the square of the box's
// shorter side and nothing of the rubber band is left on the view: the
// unsquared box's sides beyond the square hold no ink. The ellipse by the
// ends of an axis and a point (Ellipse Axes) leaves neither the line to
// where the pointer was on its way nor the axes its band showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The Draw menu's entity popup, its circle popup and Ellipse Rectangle.
constexpr MenuRow kCirclePopup{ 2, 0 };
constexpr MenuRow kEllipseRectangle{ 6, 2 };
constexpr MenuRow kEllipseAxes{ 7, 2 };

class VozuruzEllipseSquaredBand : public VozuruzPlanner {
protected:
    VozuruzEllipseSquaredBand() : VozuruzPlanner("vozuruz-ellipse-squared-band") {}

    bool Click(Pixel p) { return input.Click(main, p.x, p.y) && input.Sync(main); }
    bool Away() { return input.MoveTo(main, 8, input.Geometry(main).height - 6) && input.Sync(main); }

    // The points of the list that show shape ink within one pixel.
    static std::vector<Pixel> Inked(const PfImage& shot, const std::vector<Pixel>& points)
    {
        std::vector<Pixel> inked;
        for (const Pixel& p : points)
            if (ShapeInkNear(shot, p.x, p.y, 1) > 0)
                inked.push_back(p);
        return inked;
    }

    // The points of the segment from a to b between the fractions from and
    // to of its length, every two pixels or so.
    static std::vector<Pixel> Along(Pixel a, Pixel b, double from, double to)
    {
        std::vector<Pixel> points;
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 2;
        for (int i = 0; i <= steps; ++i) {
            const double t = from + (to - from) * i / std::max(steps, 1);
            points.push_back({ a.x + int(std::lround(t * (b.x - a.x))), a.y + int(std::lround(t * (b.y - a.y))) });
        }
        return points;
    }

    // The points of band that still show ink once the view stands still
    // for a while (paints may come late); kept as shot when some do.
    std::vector<Pixel> LeftOf(const std::vector<Pixel>& band, const std::string& shot)
    {
        std::vector<Pixel> left;
        input.WaitFor([&] {
            left = Inked(input.Capture(main), band);
            return left.empty();
        }, 3000);
        if (!left.empty()) {
            EXPECT_TRUE(input.KeepScreenshot(main, shot)) << input.Error();
        }
        return left;
    }

    static std::string Listed(const std::vector<Pixel>& points)
    {
        std::string text;
        for (const Pixel& p : points)
            text += " (" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
        return text;
    }
};

TEST_F(VozuruzEllipseSquaredBand, ShiftOnTheSecondCornerLeavesNoSideOfTheUnsquaredBox)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    // A box far wider than high: its square is the left part of it.
    const Pixel e0 = At(0.20, 0.30), e1 = At(0.60, 0.60);
    const int side = std::min(std::abs(e1.x - e0.x), std::abs(e1.y - e0.y));
    ASSERT_GT(std::abs(e1.x - e0.x) - side, 60) << "the sheet is too narrow for the case";

    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kCirclePopup, kEllipseRectangle }, "vozuruz-ellipse-band-menu.png")
        && MenusClosed() && CommandPrompts()) << "Draw > Ellipse Rectangle could not be picked";
    ASSERT_TRUE(Click(e0)) << input.Error();
    // The pointer on its way to the second corner, the band following it;
    // the pauses are the hand's pace between the motion's steps.
    ASSERT_TRUE(input.MoveTo(main, (e0.x + e1.x) / 2, (e0.y + e1.y) / 2) && input.Sync(main)) << input.Error();
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(input.MoveTo(main, e1.x - 5, e1.y - 5) && input.Sync(main)) << input.Error();
    std::this_thread::sleep_for(150ms);
    // Shift is down for the planner once it has taken its press.
    ASSERT_TRUE(input.KeyDown("Shift") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, e1.x, e1.y) && input.Sync(main)) << input.Error();
    const bool clicked = Click(e1);
    ASSERT_TRUE(input.KeyUp("Shift") && clicked && Away()) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    // A click in an empty place lets the new circle's selection go.
    ASSERT_TRUE(Click(At(0.90, 0.92)) && Away()) << input.Error();

    // The circle in the square from the first corner: its right and bottom
    // points, and the middle of its left side.
    const int sx = e1.x > e0.x ? 1 : -1, sy = e1.y > e0.y ? 1 : -1;
    const Pixel centre{ e0.x + sx * side / 2, e0.y + sy * side / 2 };
    const std::vector<Pixel> circle{ { e0.x + sx * side, centre.y }, { centre.x, e0.y + sy * side }, { e0.x, centre.y } };
    PfImage shot;
    const bool shows = input.WaitFor([&] {
        shot = input.Capture(main);
        return Inked(shot, circle).size() == circle.size();
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-ellipse-squared-band.png")) << input.Error();
    EXPECT_TRUE(shows) << "the circle does not show whole in the square of the box";

    // Where the bands of the unsquared box were: the right side of the box
    // at the second corner and where the pointer was before it, and the
    // top and bottom sides beyond the square (away from the circle).
    std::vector<Pixel> band;
    for (int y = std::min(e0.y, e1.y) + 8; y <= std::max(e0.y, e1.y) - 8; y += 2)
        for (int x : { e1.x, e1.x - 5 * sx })
            band.push_back({ x, y });
    const int fromX = e0.x + sx * (side + 12), toX = e1.x - sx * 10;
    for (int x = std::min(fromX, toX); x <= std::max(fromX, toX); x += 2)
        for (int y : { e0.y, e1.y, e1.y - 5 * sy })
            band.push_back({ x, y });
    const std::vector<Pixel> left = LeftOf(band, "vozuruz-ellipse-squared-band-left.png");
    EXPECT_TRUE(left.empty()) << left.size() << " points where the unsquared box's sides were show ink:"
                              << Listed(left);
}

TEST_F(VozuruzEllipseSquaredBand, EllipseByAxesLeavesNoLineOrAxesOfItsBand)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    // The major axis along a row, the pointer above it on the way to its
    // second end; the point giving the minor axis below the centre, the
    // pointer further below on the way to it.
    const Pixel a0 = At(0.20, 0.40), a1 = At(0.50, 0.40), p = At(0.35, 0.48);
    const Pixel m1 = At(0.30, 0.10), m2 = At(0.35, 0.70);
    const Pixel centre{ (a0.x + a1.x) / 2, a0.y };
    const int minor = p.y - centre.y;
    ASSERT_GT(minor, 30) << "the sheet is too low for the case";

    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kCirclePopup, kEllipseAxes }, "vozuruz-ellipse-axes-menu.png")
        && MenusClosed() && CommandPrompts()) << "Draw > Ellipse Axes could not be picked";
    ASSERT_TRUE(Click(a0)) << input.Error();
    // The pauses are the hand's pace between the motion's steps.
    ASSERT_TRUE(input.MoveTo(main, m1.x, m1.y) && input.Sync(main)) << input.Error();
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(input.MoveTo(main, a1.x, a1.y) && input.Sync(main)) << input.Error();
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(Click(a1)) << input.Error();
    ASSERT_TRUE(input.MoveTo(main, m2.x, m2.y) && input.Sync(main)) << input.Error();
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(input.MoveTo(main, p.x, p.y) && input.Sync(main)) << input.Error();
    std::this_thread::sleep_for(150ms);
    ASSERT_TRUE(Click(p) && Away()) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Click(At(0.90, 0.92)) && Away()) << input.Error();

    // The ellipse through both axis ends and the ends of its minor axis.
    const std::vector<Pixel> ellipse{ a0, a1, { centre.x, centre.y + minor }, { centre.x, centre.y - minor } };
    PfImage shot;
    const bool shows = input.WaitFor([&] {
        shot = input.Capture(main);
        return Inked(shot, ellipse).size() == ellipse.size();
    }, 20000);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-ellipse-axes-band.png")) << input.Error();
    EXPECT_TRUE(shows) << "the ellipse does not show whole through its axes' ends";

    // The line from the first end to where the pointer was on its way (its
    // part well off the ellipse), the line from the centre to where the
    // pointer was below, and the two axes inside the ellipse.
    std::vector<Pixel> band = Along(a0, m1, 0.45, 0.95);
    for (const Pixel& q : Along(centre, m2, 0.1, 0.95))
        if (std::abs(q.y - (centre.y + minor)) > 6)
            band.push_back(q);
    for (const Pixel& q : Along(a0, a1, 0.1, 0.9))
        band.push_back(q);
    for (const Pixel& q : Along({ centre.x, centre.y - minor }, { centre.x, centre.y + minor }, 0.2, 0.8))
        band.push_back(q);
    const std::vector<Pixel> left = LeftOf(band, "vozuruz-ellipse-axes-band-left.png");
    EXPECT_TRUE(left.empty()) << left.size() << " points where the band's lines were show ink:" << Listed(left);
}

} // namespace
