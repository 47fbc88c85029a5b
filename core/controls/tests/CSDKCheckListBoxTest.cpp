// The check list box's rules without a window: which entries are separators,
// what a toggle gives, and the etched line a separator draws, pixel run by
// pixel run, for item rectangles written out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/controls/CSDKCheckListBox.h"

namespace {

TEST(CSDKCheckListBoxRules, OnlyTheExactSeparatorTextInABoxWithSeparatorsIsASeparator)
{
    struct Case {
        int separators;
        std::string text;
        bool separator;
    };
    const std::vector<Case> cases = {
        {1, "@-@-@-@-@-@", true},
        {-1, "@-@-@-@-@-@", true},
        {0, "@-@-@-@-@-@", false},
        {1, "@-@-@-@-@-@ ", false},
        {1, " @-@-@-@-@-@", false},
        {1, "@-@-@-@-@", false},
        {1, "@-@-@-@-@-@-@", false},
        {1, "", false},
        {1, "Current View", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSDKCheckListIsSeparator(c.separators, c.text), c.separator) << c.separators << " '" << c.text << "'";
}

TEST(CSDKCheckListBoxRules, ATogglePutsACheckOnUncheckedAndIndeterminateAndTakesItOff)
{
    EXPECT_EQ(CSDKCheckListToggled(kCheckListUnchecked), kCheckListChecked);
    EXPECT_EQ(CSDKCheckListToggled(kCheckListIndeterminate), kCheckListChecked);
    EXPECT_EQ(CSDKCheckListToggled(kCheckListChecked), kCheckListUnchecked);
    EXPECT_EQ(CSDKCheckListToggled(CSDKCheckListToggled(kCheckListChecked)), kCheckListChecked);
}

bool SameRect(const tagRECT& a, const tagRECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Text(const tagRECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + "}";
}

// The line across the middle: the shadow's short stroke up at the left end
// and its long one to three pixels short of the right edge; the face's
// stroke a row lower and up at the right end, each stroke leaving out its
// end pixel.
TEST(CSDKCheckListBoxRules, ASeparatorFillsItsPlaceAndDrawsTheEtchedLineAcrossItsMiddle)
{
    using C = CSDKEtchColour;
    struct Case {
        const char* name;
        tagRECT item;
        tagRECT fill;
        std::vector<CSDKEtchRun> runs;
    };
    const std::vector<Case> cases = {
        // mid = 0 + 16 / 2 = 8.
        {"at the origin", {0, 0, 100, 16}, {-1, -1, 101, 17},
            {{{3, 9, 4, 10}, C::Shadow}, {{3, 8, 97, 9}, C::Shadow}, {{4, 9, 97, 10}, C::Face},
                {{97, 8, 98, 10}, C::Face}}},
        // mid = 34 + 17 / 2 = 42 (the half rounded down).
        {"lower and odd", {5, 34, 55, 51}, {4, 33, 56, 52},
            {{{8, 43, 9, 44}, C::Shadow}, {{8, 42, 52, 43}, C::Shadow}, {{9, 43, 52, 44}, C::Face},
                {{52, 42, 53, 44}, C::Face}}},
        // Ten pixels wide: the strokes still meet their ends.
        {"narrow", {0, 0, 10, 4}, {-1, -1, 11, 5},
            {{{3, 3, 4, 4}, C::Shadow}, {{3, 2, 7, 3}, C::Shadow}, {{4, 3, 7, 4}, C::Face},
                {{7, 2, 8, 4}, C::Face}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CSDKEtchedLine line = CSDKCheckListEtchedLine(c.item);
        EXPECT_TRUE(SameRect(line.fill, c.fill)) << Text(line.fill);
        ASSERT_EQ(line.runs.size(), c.runs.size());
        for (size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_TRUE(SameRect(line.runs[i].rect, c.runs[i].rect)) << i << " " << Text(line.runs[i].rect);
            EXPECT_EQ(line.runs[i].colour, c.runs[i].colour) << i;
        }
    }
}

} // namespace
