// The table order: byte order with case, simple folding without; cuts by
// characters.
#include "core/tables/KtTblText.h"

#include <gtest/gtest.h>

namespace {

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

TEST(KtTblText, CompareByBothRules)
{
    const struct {
        const char* a;
        const char* b;
        int sensitive;
        int insensitive;
    } cases[] = {
        {"Layer", "LAYER", 1, 0},
        {"a", "b", -1, -1},
        {"B", "a", -1, 1},
        {"", "a", -1, -1},
        {nullptr, "", 0, 0},
        {"abc", "ab", 1, 1},
        {"\xC3\x84rger", "\xC3\xA4RGER", -1, 0},        // Ä, ä
        {"\xCE\xA3", "\xCF\x83", -1, 0},                // Σ, σ
        {"\xD0\x96", "\xD0\xB6", -1, 0},                // Ж, ж
        {"\xC5\x81", "\xC5\x82", -1, 0},                // Ł, ł
        {"\xC3\x97", "\xC3\xB7", -1, -1},               // × and ÷ are no letters
        {"z", "\xC3\xA4", -1, -1},                      // code-point order
        {"\xFF", "a", 1, 1},                            // invalid byte: reproducible, after text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sign(KtTblCompare(c.a, c.b, true)), c.sensitive) << (c.a ? c.a : "null") << " " << c.b;
        EXPECT_EQ(Sign(KtTblCompare(c.a, c.b, false)), c.insensitive) << (c.a ? c.a : "null") << " " << c.b;
        EXPECT_EQ(Sign(KtTblCompare(c.b, c.a, false)), -c.insensitive);
    }
}

TEST(KtTblText, CutsNeverSplitACharacter)
{
    EXPECT_EQ(KtTblCutChars("\xC3\xA4\xC3\xB6\xC3\xBC", 2), "\xC3\xA4\xC3\xB6");
    EXPECT_EQ(KtTblCutChars("abc", 31), "abc");
    EXPECT_EQ(KtTblCutChars(nullptr, 3), "");
    char buf[4];
    EXPECT_TRUE(KtTblCopyText("\xC3\xA4\xC3\xB6", buf, sizeof buf));
    EXPECT_STREQ(buf, "\xC3\xA4"); // the second would need 5 bytes
    EXPECT_FALSE(KtTblCopyText("x", buf, 0));
    EXPECT_FALSE(KtTblCopyText("x", nullptr, 4));
}

} // namespace
