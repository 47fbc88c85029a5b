// The sizeable bar's thickness, the click button's press and release, the
// flat combo box's face and the thumbnail's drag place.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "util/shared/CHvControlRules.h"

namespace {

TEST(HvBarThickness, DraggedEdgeCases)
{
    // The new thickness is old plus movement, held between a lower and an upper bound: 200 - 400
    // rises to the minimum 130, and 200 + 5000 comes down to 1000. The minimum also applies when
    // the bar was thinner before: 100 + 10 gives 130. In the last row the sum does not fit an int
    // and has to end at INT_MAX instead of wrapping.
    const struct {
        const char* name;
        int old, movement, minimum, client, thickness;
    } rows[] = {
        {"fifty to the right", 200, 50, 130, 800, 250},
        {"to the far left", 200, -400, 130, 800, 130},
        {"beyond the frame", 200, 5000, 130, 800, 1000},
        {"no movement", 200, 0, 130, 800, 200},
        {"minimum above old", 100, 10, 130, 800, 130},
        {"huge values", INT_MAX - 5, INT_MAX, 130, INT_MAX, INT_MAX},
    };
    for (const auto& row : rows)
        EXPECT_EQ(HvBarThickness(row.old, row.movement, row.minimum, row.client), row.thickness) << row.name;
}

TEST(HvBarMovement, CountedOutwardFromTheFrameEdge)
{
    // The pointer moves by +50 in x and -20 in y. Left and top bars take the difference as it is,
    // right and bottom bars take it negated, so a positive result means a thicker bar on any of
    // the four sides. A floating bar has no frame edge to count from and gets 0.
    const PfPoint start{100, 100}, centre{150, 80};
    EXPECT_EQ(HvBarMovement(HvDockSide::kLeft, start, centre), 50);
    EXPECT_EQ(HvBarMovement(HvDockSide::kRight, start, centre), -50);
    EXPECT_EQ(HvBarMovement(HvDockSide::kTop, start, centre), -20);
    EXPECT_EQ(HvBarMovement(HvDockSide::kBottom, start, centre), 20);
    EXPECT_EQ(HvBarMovement(HvDockSide::kFloating, start, centre), 0);
}

TEST(HvBarMinimumSize, StoresMagnitudes)
{
    EXPECT_EQ(HvBarMinimumSize({-50, 80}), (PfPoint{50, 80}));
    EXPECT_EQ(HvBarMinimumSize({130, -130}), (PfPoint{130, 130}));
    // INT_MIN has no positive counterpart in an int, so plain negation would overflow; the largest
    // int is stored instead.
    EXPECT_EQ(HvBarMinimumSize({INT_MIN, 0}), (PfPoint{INT_MAX, 0}));
}

TEST(HvBarEdge, SixPixelsOnTheInnerSide)
{
    // Rectangles are x, y, width, height. A bar docked left has its inner side on the right, hence
    // 200 - 6 = 194; a bar docked at the top has it below, hence 400 - 6 = 394. For right and
    // bottom bars the strip starts at 0.
    const PfPoint size{200, 400};
    EXPECT_EQ(HvBarEdge(HvDockSide::kLeft, size), (PfRect{194, 0, 6, 400}));
    EXPECT_EQ(HvBarEdge(HvDockSide::kRight, size), (PfRect{0, 0, 6, 400}));
    EXPECT_EQ(HvBarEdge(HvDockSide::kTop, size), (PfRect{0, 394, 200, 6}));
    EXPECT_EQ(HvBarEdge(HvDockSide::kBottom, size), (PfRect{0, 0, 200, 6}));
    EXPECT_EQ(HvBarEdge(HvDockSide::kFloating, size), (PfRect{}));
}

// The result of release says whether the press counts as a click. The result of move says whether
// the pressed look changed, so the caller repaints only when it is true.
TEST(CHvClickTracker, ClicksOnlyWhenReleasedInside)
{
    CHvClickTracker plain;
    plain.press();
    EXPECT_TRUE(plain.release());
    EXPECT_FALSE(plain.Tracking());

    CHvClickTracker outside;
    outside.press();
    EXPECT_TRUE(outside.move(false));
    // The button is still being tracked here but no longer looks pressed; that state at release
    // decides against a click.
    EXPECT_FALSE(outside.Pressed());
    EXPECT_FALSE(outside.release());

    CHvClickTracker backIn;
    backIn.press();
    EXPECT_FALSE(backIn.move(true)); // no change: no repaint
    EXPECT_TRUE(backIn.move(false));
    EXPECT_TRUE(backIn.move(true));
    EXPECT_TRUE(backIn.release());

    CHvClickTracker idle;
    EXPECT_FALSE(idle.move(true)); // not tracking
    EXPECT_FALSE(idle.release());
}

using K = HvFaceStep::Kind;

TEST(HvFlatComboFace, SevenStepsWithoutFocus)
{
    const PfRect r{0, 0, 120, 22};
    const auto steps = HvFlatComboFace(r, false);
    // Guards the fixed indexes below. The order of the steps matters because they are painted one
    // over the other.
    ASSERT_GE(steps.size(), 6u);
    EXPECT_EQ(steps[0].kind, K::kFill);
    EXPECT_EQ(steps[0].rect, r);
    EXPECT_EQ(steps[0].colour, HvSysColour::kWindow);
    EXPECT_EQ(steps[1].kind, K::kLine);
    EXPECT_FALSE(steps[1].sysColour);
    EXPECT_EQ(steps[1].rgb, PfRgb(208, 204, 196));
    // For a line, width and height are the distance from start to end, so a width of 0 means a
    // vertical line.
    EXPECT_EQ(steps[1].rect, (PfRect{0, 0, 0, 22}));   // down the left edge
    EXPECT_EQ(steps[2].rect, (PfRect{0, 1, 120, 0}));  // along y = top + 1
    EXPECT_EQ(steps[3].kind, K::kText);
    EXPECT_EQ(steps[3].colour, HvSysColour::kWindowText);
    EXPECT_EQ(steps[3].rect, (PfRect{4, 1, 92, 21})); // (4, 1) to (right - 24, bottom)
    EXPECT_EQ(steps[4].kind, K::kFill);
    // The button is 18 by 19 and starts 20 left of the right edge and 2 below the top: 120 - 20 =
    // 100.
    EXPECT_EQ(steps[4].rect, (PfRect{100, 2, 18, 19}));
    EXPECT_EQ(steps[4].colour, HvSysColour::kButtonFace);
    EXPECT_EQ(steps[5].kind, K::kArrowBitmap);
    int light = 0, shadow = 0;
    // Each comparison adds 0 or 1. The sysColour test keeps out the lines drawn with an explicit
    // RGB value, whose system colour means nothing.
    for (const auto& s : steps) {
        light += s.kind == K::kLine && s.sysColour && s.colour == HvSysColour::kButtonHighlight;
        shadow += s.kind == K::kLine && s.sysColour && s.colour == HvSysColour::kButtonShadow;
    }
    EXPECT_EQ(light, 4); // two rows on top, two columns on the left
    EXPECT_EQ(shadow, 4);
}

TEST(HvFlatComboFace, FocusedBoxHighlightsItsField)
{
    const auto steps = HvFlatComboFace(PfRect{0, 0, 120, 22}, true);
    ASSERT_GE(steps.size(), 6u);
    // With focus, the highlight fill and the focus rectangle come before the text, which moves
    // from index 3 to 5; painted earlier, the text would be covered by the fill.
    EXPECT_EQ(steps[3].kind, K::kFill);
    EXPECT_EQ(steps[3].colour, HvSysColour::kHighlight);
    EXPECT_EQ(steps[3].rect, (PfRect{3, 3, 97, 16})); // (3, 3) to (right - 20, bottom - 3)
    EXPECT_EQ(steps[4].kind, K::kFocus);
    EXPECT_EQ(steps[5].kind, K::kText);
    EXPECT_EQ(steps[5].colour, HvSysColour::kHighlightText);
}

TEST(HvFlatComboFace, TallBoxKeepsItsButtonAtTheTop)
{
    // The box ends at 10 + 150 = 160, so the button starts at 140, and at 5 + 2 = 7 from the top.
    // The height of 60 has no influence on it.
    EXPECT_EQ(HvFlatComboButton(PfRect{10, 5, 150, 60}), (PfRect{140, 7, 18, 19}));
}

TEST(HvThumbnailDragPlace, HalfWidthLeftWholeHeightUpPlusHotspot)
{
    // x is 300 - 64 / 2 + 10 = 278 and y is 200 - 48 + 5 = 157.
    EXPECT_EQ(HvThumbnailDragPlace({300, 200}, {64, 48}, {10, 5}), (PfPoint{278, 157}));
}

TEST(HvItemText, PastTheEndIsEmpty)
{
    const std::vector<std::string> texts{"Oak", "Maple"};
    EXPECT_EQ(HvItemText(texts, 1), "Maple");
    // Index 2 equals the number of texts and is the first one outside; a negative index is handled
    // in the same way.
    EXPECT_EQ(HvItemText(texts, 2), "");
    EXPECT_EQ(HvItemText(texts, -1), "");
    EXPECT_EQ(HvItemText(texts, INT_MAX), "");
}

} // namespace
