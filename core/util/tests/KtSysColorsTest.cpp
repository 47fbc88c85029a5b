// The system colour table: the classic colours it starts with, colours set
// into it, and indexes outside it.
#include <gtest/gtest.h>

#include "core/util/KtSysColors.h"

namespace {

TEST(KtSysColors, StartsWithTheClassicColours)
{
    // The colour table is shared by the whole program, so each test resets it first and does not
    // depend on what ran before.
    KtResetSysColors();
    const struct {
        int index;
        PfColorRef rgb;
    } cases[] = {
        {kSysColorWindow, 0xFFFFFF}, {kSysColorWindowText, 0x000000}, {kSysColorHighlight, 0x6A240A},
        {kSysColorHighlightText, 0xFFFFFF}, {kSysColorBtnFace, 0xC8D0D4}, {kSysColorBtnShadow, 0x808080},
        {kSysColorGrayText, 0x808080}, {kSysColorBtnHighlight, 0xFFFFFF}, {kSysColor3DDkShadow, 0x404040},
        {kSysColorMenu, 0xC8D0D4}, {kSysColorMenuBar, 0xC8D0D4}, {kSysColorInfoBk, 0xE1FFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtGetSysColor(c.index), c.rgb) << c.index;
}

TEST(KtSysColors, SetColoursAreAnsweredUntilReset)
{
    KtResetSysColors();
    KtSetSysColor(kSysColorHighlight, 0x00E48435);
    EXPECT_EQ(KtGetSysColor(kSysColorHighlight), 0x00E48435u);
    // Only the colour bytes are kept.
    KtSetSysColor(kSysColorMenu, 0xFF123456);
    // The top byte 0xFF is dropped on the way in, so 0xFF123456 reads back as 0x00123456.
    EXPECT_EQ(KtGetSysColor(kSysColorMenu), 0x00123456u);
    KtResetSysColors();
    EXPECT_EQ(KtGetSysColor(kSysColorHighlight), 0x6A240Au);
}

TEST(KtSysColors, IndexesOutsideTheTable)
{
    KtResetSysColors();
    // -1 and kSysColorCount lie just past the two ends. The last value is the smallest int,
    // written as a subtraction because 2147483648 does not fit an int literal.
    for (int index : {-1, int{kSysColorCount}, 1000, -2147483647 - 1}) {
        KtSetSysColor(index, 0x123456);
        EXPECT_EQ(KtGetSysColor(index), 0u) << index;
    }
    // A refused set must not have landed in a neighbouring entry either.
    for (int index = 0; index < kSysColorCount; ++index)
        EXPECT_NE(KtGetSysColor(index), 0x123456u) << index;
}

} // namespace
