// Where new drawing windows and the main frame go: the cascade, the single-
// document box, the smallest sizes and the stored main frame rectangle.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/views/KtFramePlacement.h"

namespace {

// Round numbers, so that every expected value is plain arithmetic.
KtFrameMetrics Metrics()
{
    // The width and height values differ within each pair (edges 2 and 3, scroll bars 16 and 15),
    // so a calculation that mixes up the two directions gives a wrong expected box.
    KtFrameMetrics m;
    m.edgeWidth = 2;
    m.edgeHeight = 3;
    // Half of this, 10, is the step of the cascade in the tests below.
    m.captionHeight = 20;
    m.menuHeight = 18;
    m.vScrollWidth = 16;
    m.hScrollHeight = 15;
    return m;
}

// State with a drawing window already open, which makes the cascade step on instead of starting at
// 5. hasContext keeps its default; the test that needs it sets it itself.
KtChildPlacementState Active(bool maximized = false)
{
    KtChildPlacementState state;
    state.hasActive = true;
    state.activeMaximized = maximized;
    return state;
}

} // namespace

TEST(KtCascade, FirstWindowLiesAtFive)
{
    KtCascade cascade;
    cascade.offset = 45; // whatever came before: without an active child it starts again
    const KtFrameBox box = KtCascadeChildBox(KtRect{ 0, 0, 800, 600 }, cascade, {}, Metrics());
    // The client less 5 at the right and bottom, less the offset.
    EXPECT_EQ(box, (KtFrameBox{ 5, 5, 790, 590 }));
    EXPECT_EQ(cascade.offset, 5);
}

TEST(KtCascade, EachFurtherWindowHalfACaptionFurtherIn)
{
    KtCascade cascade;
    // The corner lies off the origin, so it must move the box without changing its size: the
    // client is 800 by 600, and at offset 15 the box is at (25, 45) and measures 780 by 580.
    const KtRect client{ 10, 30, 810, 630 };
    const int expected[] = { 15, 25, 35, 45 };
    // Each call reads the offset the one before left in cascade, so the expected values hold only
    // in this order.
    for (int offset : expected) {
        const KtFrameBox box = KtCascadeChildBox(client, cascade, Active(), Metrics());
        EXPECT_EQ(box, (KtFrameBox{ 10 + offset, 30 + offset, 795 - offset, 595 - offset })) << offset;
    }
}

TEST(KtCascade, StartsAgainWhenTheWindowWouldBeTooNarrow)
{
    // Width 155 after the 5 pixels at the right: 8 scroll-bar widths are 128,
    // so offsets 15 and 25 fit (140, 130) and 35 would give 120.
    KtCascade cascade;
    const KtRect client{ 0, 0, 160, 1000 };
    EXPECT_EQ(KtCascadeChildBox(client, cascade, Active(), Metrics()).x, 15);
    EXPECT_EQ(KtCascadeChildBox(client, cascade, Active(), Metrics()).x, 25);
    // The offset falls back to 5 in this same call, so the box has the full size again: 155 - 5 =
    // 150 wide and 995 - 5 = 990 high.
    const KtFrameBox again = KtCascadeChildBox(client, cascade, Active(), Metrics());
    EXPECT_EQ(again, (KtFrameBox{ 5, 5, 150, 990 }));
    // The restart was stored in cascade: the next window steps on from 5, not from the refused 35.
    EXPECT_EQ(KtCascadeChildBox(client, cascade, Active(), Metrics()).x, 15);
}

TEST(KtCascade, StartsAgainWhenTheWindowWouldBeTooLow)
{
    // Height 155 after the bottom's 5: the menu and 8 scroll-bar heights are
    // 18 + 120 = 138; offset 15 leaves 140, offset 25 would leave 130.
    KtCascade cascade;
    // The width has ample room (995 after the right's 5), so the height alone forces the restart.
    const KtRect client{ 0, 0, 1000, 160 };
    EXPECT_EQ(KtCascadeChildBox(client, cascade, Active(), Metrics()).y, 15);
    EXPECT_EQ(KtCascadeChildBox(client, cascade, Active(), Metrics()).y, 5);
}

TEST(KtCascade, AWindowWithACreationContextLeavesTheOffset)
{
    KtCascade cascade;
    cascade.offset = 25;
    KtChildPlacementState state = Active();
    state.hasContext = true;
    // Although a child is active, the offset is used as it stands: 800 - 5 - 25 = 770 and 600 - 5
    // - 25 = 570. A step would have given 35 and a width of 760.
    const KtFrameBox box = KtCascadeChildBox(KtRect{ 0, 0, 800, 600 }, cascade, state, Metrics());
    EXPECT_EQ(box, (KtFrameBox{ 25, 25, 770, 570 }));
    EXPECT_EQ(cascade.offset, 25);
}

TEST(KtCascade, AMaximisedActiveChildShrinksTheNewWindowByTwoEdges)
{
    KtCascade cascade;
    const KtFrameBox box = KtCascadeChildBox(KtRect{ 0, 0, 800, 600 }, cascade, Active(true), Metrics());
    // The position stays that of a plain second window, 15; just the size loses two edges, 2 * 2
    // across and 2 * 3 down.
    EXPECT_EQ(box, (KtFrameBox{ 15, 15, 780 - 4, 580 - 6 }));
}

TEST(KtSdiChild, CoversTheClientWithItsFrameOutside)
{
    const KtFrameBox box = KtSdiChildBox(KtRect{ 0, 0, 800, 600 }, Metrics());
    // x = 0 - 2 - 3, y = 0 - 20 - 5, width 800 + 4 + 6, height 600 + 6 + 20 + 6.
    EXPECT_EQ(box, (KtFrameBox{ -5, -25, 810, 632 }));
    // The client area inside that border and caption is the client exactly.
    const KtFrameMetrics m = Metrics();
    // These two check the left and top sides. On the others the box ends at -5 + 810 = 805 and -25
    // + 632 = 607, past the client's 800 and 600.
    EXPECT_EQ(box.x + m.edgeWidth + 3, 0);
    EXPECT_EQ(box.y + m.captionHeight + 5, 0);
}

TEST(KtFrameMinTrack, ChildAndMainFrame)
{
    // The same 128 and 138 below which the cascade starts again, so a cascaded window is not
    // placed smaller than a child may be tracked. Position is zero, as only the size has meaning
    // here.
    EXPECT_EQ(KtChildMinTrackSize(Metrics()), (KtFrameBox{ 0, 0, 128, 18 + 120 }));
    EXPECT_EQ(KtMainMinTrackSize(Metrics()), (KtFrameBox{ 0, 0, 240, 225 }));
}

// ---- The stored main frame rectangle --------------------------------------

struct RectangleCase {
    // Becomes the end of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    std::string text;
    bool parses;
    // Compared only when parses is true; refused texts leave it empty.
    KtRect rect;
};

class KtAppRectangleParse : public testing::TestWithParam<RectangleCase> {};

TEST_P(KtAppRectangleParse, Reads)
{
    const RectangleCase& c = GetParam();
    const std::optional<KtRect> rect = KtParseAppRectangle(c.text);
    ASSERT_EQ(rect.has_value(), c.parses);
    // A refused text is done here; reading the sides of an empty optional would be undefined.
    if (!rect)
        return;
    EXPECT_EQ(rect->left, c.rect.left);
    EXPECT_EQ(rect->top, c.rect.top);
    EXPECT_EQ(rect->right, c.rect.right);
    EXPECT_EQ(rect->bottom, c.rect.bottom);
}

// Parsing judges the text and not the shape: "Extremes" is read although its width does not fit an
// int, and the placement tests below refuse it. "BlanksAndTabs" allows a blank at the end, so
// "MegabyteOfBlanks" fails for its length, not for its blanks.
INSTANTIATE_TEST_SUITE_P(Texts, KtAppRectangleParse,
    testing::Values(RectangleCase{ "Plain", "10 20 400 300", true, { 10, 20, 400, 300 } },
        RectangleCase{ "Negative", "-5 10 800 600", true, { -5, 10, 800, 600 } },
        RectangleCase{ "BlanksAndTabs", "  1\t2  3 4 ", true, { 1, 2, 3, 4 } },
        RectangleCase{ "Extremes", "-2147483648 0 2147483647 10", true, { INT32_MIN, 0, INT32_MAX, 10 } },
        RectangleCase{ "Letters", "a b c d", false, {} },
        RectangleCase{ "ThreeNumbers", "1 2 3", false, {} },
        RectangleCase{ "FiveNumbers", "1 2 3 4 5", false, {} },
        RectangleCase{ "TooLarge", "0 0 2147483648 10", false, {} },
        RectangleCase{ "TooSmall", "-2147483649 0 10 10", false, {} },
        RectangleCase{ "TrailingText", "1 2 3 4x", false, {} },
        RectangleCase{ "JoinedBySign", "1 2 3-4 5", false, {} },
        RectangleCase{ "Empty", "", false, {} },
        RectangleCase{ "Fraction", "1 2 3.5 4", false, {} },
        RectangleCase{ "Megabyte", std::string(1 << 20, '7'), false, {} },
        RectangleCase{ "MegabyteOfBlanks", "1 2 3 4" + std::string(1 << 20, ' '), false, {} }),
    [](const testing::TestParamInfo<RectangleCase>& info) { return info.param.name; });

TEST(KtMainPlacement, MaximisedWins)
{
    // The text is a usable box by itself, so the flag alone decides the result.
    EXPECT_EQ(KtMainFramePlacement(true, "10 10 400 400").kind, KtMainPlacement::Kind::Maximized);
}

TEST(KtMainPlacement, EmptyTextIsTheDefaultBox)
{
    // An empty text does not parse, yet it must not end as SystemDefault like other unreadable
    // texts, so it needs its own case.
    const KtMainPlacement p = KtMainFramePlacement(false, "");
    EXPECT_EQ(p.kind, KtMainPlacement::Kind::Box);
    EXPECT_EQ(p.box, (KtFrameBox{ 10, 10, 390, 390 }));
}

TEST(KtMainPlacement, StoredBox)
{
    const KtMainPlacement p = KtMainFramePlacement(false, "-5 10 800 600");
    EXPECT_EQ(p.kind, KtMainPlacement::Kind::Box);
    // The text holds left, top, right, bottom, the box x, y, width, height: 800 - (-5) = 805 and
    // 600 - 10 = 590.
    EXPECT_EQ(p.box, (KtFrameBox{ -5, 10, 805, 590 }));
}

struct SystemCase {
    const char* name;
    std::string text;
};

class KtMainPlacementSystem : public testing::TestWithParam<SystemCase> {};

TEST_P(KtMainPlacementSystem, GivesTheDesktopsPlacement)
{
    EXPECT_EQ(KtMainFramePlacement(false, GetParam().text).kind, KtMainPlacement::Kind::SystemDefault);
}

// Unreadable texts and unusable rectangles end alike. "HeightOfTen" also has the width beyond int;
// "WidthBeyondInt" raises the height to 100, so that there the width alone is the reason.
INSTANTIATE_TEST_SUITE_P(Refused, KtMainPlacementSystem,
    testing::Values(SystemCase{ "HeightOfTen", "-2147483648 0 2147483647 10" },
        // A width of 2^32 - 1 would wrap in an int: refused, not wrapped.
        SystemCase{ "WidthBeyondInt", "-2147483648 0 2147483647 100" },
        SystemCase{ "WidthOfTen", "0 0 10 100" }, SystemCase{ "Inverted", "400 400 10 10" },
        SystemCase{ "Letters", "a b c d" }, SystemCase{ "Megabyte", std::string(1 << 20, '1') }),
    [](const testing::TestParamInfo<SystemCase>& info) { return info.param.name; });

TEST(KtMainPlacement, ElevenByElevenIsTheSmallestBox)
{
    EXPECT_EQ(KtMainFramePlacement(false, "0 0 11 11").box, (KtFrameBox{ 0, 0, 11, 11 }));
    // Both sides must be more than 10: one pixel less in height and the stored box is dropped.
    EXPECT_EQ(KtMainFramePlacement(false, "0 0 11 10").kind, KtMainPlacement::Kind::SystemDefault);
}

TEST(KtMainPlacement, StoredRectangleOfABox)
{
    // The way back from the box of StoredBox: -5 + 805 = 800 and 10 + 590 = 600, so a frame that
    // is stored and read again keeps its place and size.
    const KtRect r = KtAppRectangleOf(KtFrameBox{ -5, 10, 805, 590 });
    EXPECT_EQ(r.left, -5);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 600);
}
