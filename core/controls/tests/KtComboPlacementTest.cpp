// Where a drop-down list opens against its control on a 1920 x 1080 monitor,
// how fast a drag past its edges scrolls and which item a typed letter
// selects. Expected rectangles are worked out by hand from the placement
// rules for each case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controls/KtComboPlacement.h"

namespace {

const tagRECT kMonitor{0, 0, 1920, 1080};

void ExpectRect(const tagRECT& got, const tagRECT& want)
{
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
}

struct FitCase {
    const char* name;
    tagRECT owner;
    tagRECT list;
    uint32_t style;
    tagRECT want;
    bool scroll;
    bool dropUp;
};

TEST(KtComboPlacement, FitsTheListToTheMonitor)
{
    const FitCase cases[] = {
        // Room below 980, list 200 high: down, no scroll bar (one given is removed).
        {"roomy below", {100, 80, 300, 100}, {100, 100, 300, 300}, kComboStyleVScroll, {100, 100, 300, 300}, false,
            false},
        // Near the bottom: 80 below, 1000 above; the list fits above: up, unscrolled.
        {"up when more room above", {100, 980, 300, 1000}, {100, 1000, 300, 1200}, 0, {100, 1000, 300, 1200}, false,
            true},
        // Room below 80 holds a 60 high list although more is above: down.
        {"down when it fits below", {100, 980, 300, 1000}, {100, 1000, 300, 1060}, 0, {100, 1000, 300, 1060}, false,
            false},
        // 2000 high below a control at the top: scroll bar, 17 wider, half the monitor (540).
        {"taller than its room", {100, 0, 300, 20}, {100, 20, 300, 2020}, 0, {100, 20, 317, 560}, true, false},
        // Room below 535, above 525: down, the room (less than half the monitor).
        {"room below half the monitor", {100, 525, 300, 545}, {100, 545, 300, 2545}, 0, {100, 545, 317, 1080}, true,
            false},
        // Passing the right edge by 80: moved left by the excess.
        {"right edge", {1800, 100, 1900, 120}, {1800, 120, 2000, 200}, 0, {1720, 120, 1920, 200}, false, false},
        // Wider than the monitor: moved left, then back onto the left edge.
        {"wider than the monitor", {10, 100, 50, 120}, {10, 120, 2010, 200}, 0, {0, 120, 2000, 200}, false, false},
        // Owner taller than the monitor: no room either way; the height is 0, never negative.
        {"owner off the monitor", {100, -10, 300, 1090}, {100, 1090, 300, 1190}, 0, {100, 1090, 317, 1090}, true,
            false},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        tagRECT list = c.list;
        uint32_t style = c.style;
        const bool up = KtComboResizeToFitScreen(list, style, c.owner, kMonitor, 17);
        EXPECT_EQ(up, c.dropUp);
        EXPECT_EQ((style & kComboStyleVScroll) != 0, c.scroll);
        ExpectRect(list, c.want);
    }
}

TEST(KtComboPlacement, OpensUnderTheControlNoNarrowerThanIt)
{
    // Raised frame (border 3): list 100 x 50 widened to 200 - 1 - 6 = 193,
    // plus the border: 199 x 55; it starts at the owner's bottom and ends
    // one pixel short of its height.
    KtComboPlaceInput in;
    in.owner = {100, 80, 300, 100};
    in.monitor = kMonitor;
    in.width = 100;
    in.height = 50;
    in.rowHeight = 18;
    in.style = kComboStyleOwnerDrawFixed;
    in.scrollWidth = 17;
    KtComboPlaceResult got = KtComboPlace(in);
    EXPECT_FALSE(got.dropUp);
    EXPECT_EQ(got.border, 3);
    ExpectRect(got.frame, {100, 100, 299, 154});
    ExpectRect(got.list, {3, 3, 196, 51});

    // Flat menus: border 2, width 200 - 1 - 4 = 195 + 4, height 50 + 3.
    in.flatMenus = true;
    got = KtComboPlace(in);
    EXPECT_EQ(got.border, 2);
    ExpectRect(got.frame, {100, 100, 299, 152});

    // A table list wider than the control keeps its width.
    in.width = 400;
    got = KtComboPlace(in);
    ExpectRect(got.frame, {100, 100, 504, 152});

    // Without an owner the table's width stands.
    in.hasOwner = false;
    in.width = 100;
    got = KtComboPlace(in);
    ExpectRect(got.frame, {100, 100, 204, 152});
}

TEST(KtComboPlacement, DropsUpEndingOnePixelAboveTheControl)
{
    // Control at 1000-1020: 60 below, 1000 above; a 200 high list goes up:
    // frame height 200 + 5 = 205, from 1000 - 205 to 999.
    KtComboPlaceInput in;
    in.owner = {100, 1000, 300, 1020};
    in.monitor = kMonitor;
    in.width = 250;
    in.height = 200;
    in.rowHeight = 20;
    in.style = kComboStyleOwnerDrawFixed;
    in.scrollWidth = 17;
    const KtComboPlaceResult got = KtComboPlace(in);
    EXPECT_TRUE(got.dropUp);
    EXPECT_EQ(got.style & kComboStyleVScroll, 0u);
    ExpectRect(got.frame, {100, 795, 356, 999});
}

TEST(KtComboPlacement, AScrolledListIsCutToWholeRows)
{
    // 2000 high at the top: 540 high with the scroll bar, cut to 540 / 18 = 30
    // rows of 18 plus 2 = 542, plus the border 5: 547; width 300 + 17 + 6.
    KtComboPlaceInput in;
    in.owner = {100, 0, 300, 20};
    in.monitor = kMonitor;
    in.width = 300;
    in.height = 2000;
    in.rowHeight = 18;
    in.style = kComboStyleOwnerDrawFixed;
    in.scrollWidth = 17;
    KtComboPlaceResult got = KtComboPlace(in);
    EXPECT_NE(got.style & kComboStyleVScroll, 0u);
    ExpectRect(got.frame, {100, 20, 423, 566});

    // Rows of 7: 540 / 7 = 77 rows, 539 + 2 = 541.
    in.rowHeight = 7;
    got = KtComboPlace(in);
    ExpectRect(got.frame, {100, 20, 423, 565});

    // Not cut without fixed rows or with no integral height.
    for (uint32_t style : {0u, kComboStyleOwnerDrawFixed | kComboStyleNoIntegralHeight}) {
        in.style = style;
        got = KtComboPlace(in);
        ExpectRect(got.frame, {100, 20, 423, 564});
    }
}

TEST(KtComboPlacement, OutsideSizesStayOnTheScreenRange)
{
    // A 2^31 - 1 wide list from a control at the monitor's corner.
    KtComboPlaceInput in;
    in.owner = {1900, 1060, 1920, 1080};
    in.monitor = kMonitor;
    in.width = 2147483647;
    in.height = 2147483647;
    in.rowHeight = 18;
    in.style = kComboStyleOwnerDrawFixed;
    in.scrollWidth = 17;
    KtComboPlaceResult got = KtComboPlace(in);
    EXPECT_TRUE(got.dropUp);
    EXPECT_LE(got.frame.top, got.frame.bottom);
    EXPECT_EQ(got.frame.bottom, 1059);
    // Half the monitor: 540 = 30 rows of 18, + 2 + 5.
    EXPECT_EQ(got.frame.bottom - got.frame.top, 546);
    // Negative sizes open an empty list.
    in.owner = {100, 80, 300, 100};
    in.width = -5;
    in.height = -2147483647 - 1;
    got = KtComboPlace(in);
    EXPECT_FALSE(got.dropUp);
    ExpectRect(got.frame, {100, 100, 299, 104});
}

TEST(KtComboPlacement, ScrollTimerIntervals)
{
    const struct {
        int distance, ms;
    } cases[] = {{0, 250}, {1, 240}, {7, 180}, {24, 10}, {25, 0}, {26, 0}, {1000000, 0}, {2147483647, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(KtComboScrollInterval(c.distance), c.ms) << c.distance;
}

TEST(KtComboPlacement, TypedLettersCycleThroughMatchingItems)
{
    const std::vector<std::string> items = {"By Layer", "black", "Red", "blue", "green", "Brown", "7 white"};
    const struct {
        int selection;
        char32_t key;
        int want;
    } cases[] = {
        {-1, U'b', 0},  // nothing selected: from the first item
        {0, U'b', 1},   // after the selection, ignoring case
        {1, U'B', 3},
        {3, U'b', 5},
        {5, U'b', 0},   // wraps to the first item
        {2, U'r', -1},  // the selected item is the only one: stays
        {4, U'R', 2},
        {0, U'7', 6},
        {0, U'z', -1},
        {0, U'-', -1},  // no letter or digit
        {0, U' ', -1},
        {99, U'g', 4},  // a selection past the end counts as none
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtComboFindByLetter(items, c.selection, c.key), c.want)
            << c.selection << " " << static_cast<unsigned>(c.key);
}

TEST(KtComboPlacement, LettersOfOtherTextsAndBrokenTexts)
{
    const std::vector<std::string> items = {"", "\xC3\xA9tang", "\xFF\xFE", "\xC3", "\xC3\x89" "cru",
        std::string(10000, 'x')};
    EXPECT_EQ(KtComboFindByLetter(items, -1, U'\u00C9'), 1);
    EXPECT_EQ(KtComboFindByLetter(items, 1, U'\u00E9'), 4);
    EXPECT_EQ(KtComboFindByLetter(items, 4, U'X'), 5);
    EXPECT_EQ(KtComboFindByLetter({}, -1, U'a'), -1);
}

} // namespace
