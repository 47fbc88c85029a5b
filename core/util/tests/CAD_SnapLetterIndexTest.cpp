// The snap letters' positions: A to Z then 0 to 9, the low byte of the
// letter only, and a letter that is none leaves the index as it was.
#include "core/util/CAD_SnapLetterIndex.h"

#include <gtest/gtest.h>

#include "tests/support/kt2/KtTestApp.h"

namespace {

class CAD_SnapLetterIndexTest : public KtUtilTest {};

TEST_F(CAD_SnapLetterIndexTest, PositionsOfTheThirtySixLetters)
{
    const struct {
        int letter;
        int index;
    } rows[] = {{'A', 0}, {'E', 4}, {'Z', 25}, {'0', 26}, {'9', 35}, {0x100 + 'B', 1}, {-256 + 'C', 2}};
    for (const auto& r : rows) {
        int index = -7;
        CAD_SnapLetterIndex(r.letter, &index);
        EXPECT_EQ(index, r.index) << r.letter;
    }
    for (int letter : {int('a'), int('!'), int(' '), 0, 0x100, -1}) {
        int index = -7;
        CAD_SnapLetterIndex(letter, &index);
        EXPECT_EQ(index, -7) << letter;
    }
    CAD_SnapLetterIndex('A', nullptr);
}

} // namespace
