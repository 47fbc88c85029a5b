// Keyword indexes: abbreviations, alternatives, phrases of up to four words,
// the limits of the syntax, and odd texts that must neither crash nor match.
#include "core/util/CAD_KeyIndex.h"

#include <gtest/gtest.h>

#include <string>

#include "core/util/KtGrammar.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The index starts as a null pointer, and the first CAD_KeyIndexAdd creates it through the address
// it is given. TearDown frees whatever the test has built.
class CAD_KeyIndexTest : public KtUtilTest {
protected:
    void TearDown() override
    {
        CAD_KeyIndexFree(&m_index);
        KtUtilTest::TearDown();
    }
    // Each lookup gets a grammar of its own and so starts at the first token, whatever an earlier
    // match consumed. No match gives kKeyIndexNoRow.
    int32_t Find(const char* text)
    {
        KtGrammar g(text);
        int32_t row = kKeyIndexNoRow;
        return CAD_KeyIndexMatch(m_index, g, &row) ? row : kKeyIndexNoRow;
    }
    KtKeyIndex* m_index = nullptr;
};

TEST(CAD_KeyWord, AbbreviationRule)
{
    // The star marks the shortest abbreviation: lay*er takes lay, laye and layer, but neither la
    // nor layers. Without a star the whole word is needed. A leading star accepts one letter but
    // not an empty token, and case does not matter, beyond ASCII too.
    const struct {
        const char* word;
        const char* token;
        bool match;
    } cases[] = {
        {"lay*er", "lay", true}, {"lay*er", "laye", true}, {"lay*er", "layer", true},
        {"lay*er", "LAYER", true}, {"lay*er", "la", false}, {"lay*er", "layers", false},
        {"lay*er", "layx", false}, {"mm", "mm", true}, {"mm", "m", false}, {"mm", "mmm", false},
        {"*all", "a", true}, {"*all", "", false}, {"**", "x", false},
        {"\xC3\xBC*ber", "\xC3\x9C" "B", true}, // über, ÜB
        {"abcdefghijklmn*opqrstu", "abcdefghijklmn", true}, // 15 characters kept, the "*" included
        {"abcdefghijklmn*opqrstu", "abcdefghijklmno", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAD_KeyWordMatches(c.word, c.token), c.match) << c.word << " " << c.token;
    EXPECT_FALSE(CAD_KeyWordMatches(nullptr, "a"));
}

TEST_F(CAD_KeyIndexTest, AlternativesAndPhrases)
{
    ASSERT_EQ(CAD_KeyIndexAdd(&m_index, "var*iable|dra*wing", 1), KT_STATUS_OK);
    CAD_KeyIndexAdd(&m_index, "op*en mo*de", 2);
    // Shares its first word with the phrase of row 2. "open mode" must find the longer phrase,
    // while "open other" falls back to this row.
    CAD_KeyIndexAdd(&m_index, "op*en", 3);
    CAD_KeyIndexAdd(&m_index, "a b c d e|later", 4); // a fifth word ends the text
    CAD_KeyIndexAdd(&m_index, "sho*rt dash", 5);
    const struct {
        const char* text;
        int32_t row;
    } cases[] = {
        {"var", 1}, {"variable", 1}, {"dra", 1}, {"drawing", 1}, {"va", kKeyIndexNoRow},
        {"variables", kKeyIndexNoRow}, {"open mode", 2}, {"op mo", 2}, {"open", 3},
        {"open other", 3}, {"a b c d", 4}, {"a b c", kKeyIndexNoRow}, {"later", kKeyIndexNoRow},
        {"short", kKeyIndexNoRow}, {"short dash", 5}, {"", kKeyIndexNoRow},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Find(c.text), c.row) << c.text;
}

TEST_F(CAD_KeyIndexTest, MatchedTokensAreConsumed)
{
    CAD_KeyIndexAdd(&m_index, "op*en mo*de", 2);
    KtGrammar g("open mode 12");
    int32_t row = 0;
    ASSERT_TRUE(CAD_KeyIndexMatch(m_index, g, &row));
    EXPECT_EQ(row, 2);
    // Both words of the phrase are taken from the grammar, so the caller goes on reading at the
    // argument behind it.
    EXPECT_EQ(g.Token(), "12");
}

TEST_F(CAD_KeyIndexTest, OddTextsAddNothingHarmful)
{
    // Longer than a stored word can be. Its first 15 letters are kept, so a token of 15 matches
    // below and the full 40 do not.
    const std::string forty(40, 'w');
    for (const char* text : {"|", "**", "a|", "   ", "||x||", "a b c d e f", forty.c_str()})
        EXPECT_EQ(CAD_KeyIndexAdd(&m_index, text, 9), KT_STATUS_OK) << text;
    EXPECT_EQ(Find("|"), kKeyIndexNoRow);
    EXPECT_EQ(Find("a"), 9);
    EXPECT_EQ(Find("x"), 9);
    EXPECT_EQ(Find(forty.substr(0, 15).c_str()), 9);
    EXPECT_EQ(Find(forty.c_str()), kKeyIndexNoRow);
    EXPECT_EQ(CAD_KeyIndexAdd(nullptr, "a", 1), (9220u << 16) | 0x9820u);
    EXPECT_FALSE(CAD_KeyIndexMatch(nullptr, *std::make_unique<KtGrammar>("a"), nullptr));
}

TEST(CAD_StrIsParseKeyword, LettersBarsAndStars)
{
    for (const char* good : {"lay*er", "mm", "", "a|b", "darkyel*low|dyel", "grey|soliddarkgray|sdgray",
             "gr\xc3\xbcn", "\xc3\xbc*ber"})
        EXPECT_TRUE(CAD_StrIsParseKeyword(good)) << good;
    // Empty alternatives, a second star within one alternative, spaces and digits are refused. The
    // wholly empty text above is accepted, and "**", which CAD_KeyIndexAdd lets pass, is not.
    for (const char* bad : {"a b", "a**", "*", "**", "|", "a|", "|a", "a|*b", "a*b*c", "a*b|c*d*e", "lnwt005",
             "r255g0b0", "sixteen-letters!", "a,b"})
        EXPECT_FALSE(CAD_StrIsParseKeyword(bad)) << bad;
    // A star per alternative.
    EXPECT_TRUE(CAD_StrIsParseKeyword("a*b|c*d"));
    EXPECT_FALSE(CAD_StrIsParseKeyword(nullptr));
}

} // namespace
