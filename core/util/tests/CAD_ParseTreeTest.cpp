// Keyword trees find a table row from up to four words, longer words tried first; odd patterns keep the limits without a crash.
#include "core/util/CAD_ParseTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/CAD_Number.h"
#include "core/util/KtGrammar.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Adds keyword patterns to a tree and checks the stored entries as well as the row that a text
// leads to. A test starts with a null tree, the first add creates it through the pointer's
// address, and TearDown frees it before the base fixture goes down. Entries() flattens depth, word
// and row into strings, so one comparison also covers the order, which decides what a lookup tries
// first. The final test needs no tree and measures number texts.
class CAD_ParseTreeTest : public KtUtilTest {
protected:
    void TearDown() override
    {
        CAD_ParseTreeFree(&m_tree);
        KtUtilTest::TearDown();
    }
    // The row found for a text, or kParseNoRow.
    int32_t Find(const char* text)
    {
        KtGrammar g(text);
        int32_t row = kParseNoRow;
        return CAD_ParseTreeFind(m_tree, g, &row) ? row : kParseNoRow;
    }
    // "depth:word=value" per entry, in order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> out;
        // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        // An entry without a row is written without "=": "0:a" only leads on to deeper words,
        // while "3:d=1" also ends a phrase.
        for (const KtParseEntry& e : m_tree->entries)
            out.push_back(std::to_string(e.depth) + ":" + e.word + (e.value == kParseNoRow ? std::string() : "=" + std::to_string(e.value)));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        return out;
    }

    KtParseTree* m_tree = nullptr;
};

TEST_F(CAD_ParseTreeTest, StoresThePhrasesBeforeTheirStarsAndFindsTheirRow)
{
    // The first alternative alone would leave "sho" without a row, as it only leads to "dash". The
    // second, "sho*rtdash", is cut to the same "sho" and gives that entry row 5, so no second
    // entry appears.
    ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, "sho*rt dash|sho*rtdash|hid*den", 5), KT_STATUS_OK);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"0:sho=5", "1:dash=5", "0:hid=5"}));
    struct Row {
        const char* text;
        int32_t row;
    };
    // A stored word matches by its beginning, so "shortdash" is found through "sho", but "sh" is
    // too short. "dash" is stored at depth 1 and cannot start a phrase.
    for (const Row& r : {Row{"short dash", 5}, Row{"shortdash", 5}, Row{"hidden", 5}, Row{"HID", 5}, Row{"sh dash", kParseNoRow},
             Row{"", kParseNoRow}, Row{"dash", kParseNoRow}}) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(Find(r.text), r.row);
    }
}

TEST_F(CAD_ParseTreeTest, LongerWordsComeFirstAndTheSamePhraseIsKeptOnce)
{
    ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, "m", 1), KT_STATUS_OK);
    ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, "mm", 2), KT_STATUS_OK);
    ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, "ft|fe*et", 3), KT_STATUS_OK);
    ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, "mm wide", 4), KT_STATUS_OK);
    ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, "MM", 6), KT_STATUS_OK); // the same phrase: the new row replaces the old
    // "mm" has to stand before "m", because "m" also matches the start of "mm" and would give row
    // 1. "wide" follows its parent directly; "ft" and "fe" share no start with the others and keep
    // their order.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"0:mm=6", "1:wide=4", "0:m=1", "0:ft=3", "0:fe=3"}));
    EXPECT_EQ(Find("mm"), 6);
    EXPECT_EQ(Find("m"), 1);
    EXPECT_EQ(Find("mm wide"), 4);
    EXPECT_EQ(Find("mm narrow"), 6); // the deepest match ends a phrase
    EXPECT_EQ(Find("feet"), 3);
    // A word that only continues phrases ends none itself.
    ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, "solid fill", 7), KT_STATUS_OK);
    EXPECT_EQ(Find("solid"), kParseNoRow);
    EXPECT_EQ(Find("solid fill"), 7);
}

TEST_F(CAD_ParseTreeTest, OddPatternsKeepTheLimits)
{
    struct Row {
        const char* name;
        std::string pattern;
        std::vector<std::string> entries;
    };
    // With five words the row goes to the fourth, "d", and neither "e" nor the later alternative
    // "x" is stored. The limit of 15 counts characters: \xc3\xa9 is one, so 14 more fit, 16 bytes
    // in all.
    const Row rows[] = {
        {"five words keep four", "a b c d e|x", {"0:a", "1:b", "2:c", "3:d=1"}},
        {"long words keep 15 characters", std::string(100, 'w'), {"0:" + std::string(15, 'w') + "=1"}},
        {"empty alternatives", "||a||", {"0:a=1"}},
        {"a leading star keeps nothing", "*abc def|g", {"0:g=1"}},
        {"blanks around", "  a \t b  |", {"0:a", "1:b=1"}},
        {"characters, not bytes", "\xc3\xa9" + std::string(20, 'e'), {"0:\xc3\xa9" + std::string(14, 'e') + "=1"}},
        {"empty", "", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Entries of the previous pattern would otherwise mix with the new ones. On the first pass
        // the tree is still null.
        CAD_ParseTreeFree(&m_tree);
        ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, r.pattern.c_str(), 1), KT_STATUS_OK);
        ASSERT_NE(m_tree, nullptr);
        EXPECT_EQ(Entries(), r.entries);
    }
    EXPECT_EQ(CAD_ParseTreeAdd(nullptr, "a", 1), kParseBadHandle);
    EXPECT_EQ(CAD_ParseTreeAdd(&m_tree, nullptr, 1), KT_STATUS_OK);
    KtGrammar g("a");
    EXPECT_FALSE(CAD_ParseTreeFind(nullptr, g, nullptr));
}

TEST_F(CAD_ParseTreeTest, TheDumpWritesTheTreeToTheMacroOutput)
{
    CAD_ParseTreeDump(nullptr);
    EXPECT_EQ(m_out.macro, "Parse tree not defined.\n");
    m_out.Clear();
    ASSERT_EQ(CAD_ParseTreeAdd(&m_tree, "sho*rt dash", 5), KT_STATUS_OK);
    CAD_ParseTreeDump(m_tree);
    // "sho" has no row, so kParseNoRow itself is printed and overruns its column. The word is
    // indented by two blanks at depth 1.
    EXPECT_EQ(m_out.macro, "Parse has 2 entries.\n"
                           "    i   hRow l Token\n"
                           "    0-2147483648 0 sho\n"
                           "    1      5 1   dash\n");
}

TEST(CAD_NumberTextDecimals, CountsTheLengthAndTheDecimals)
{
    struct Row {
        const char* text;
        int length, decimals;
    };
    // A comma counts as a decimal point too. Decimals are all characters after the first
    // separator, so "1.2.3" has three: "2.3".
    for (const Row& r : {Row{"12.345", 6, 3}, Row{"12", 2, 0}, Row{"0,5", 3, 1}, Row{"1.", 2, 0}, Row{".25", 3, 2},
             Row{"1.2.3", 5, 3}, Row{"", 0, 0}, Row{nullptr, 0, 0}}) {
        int length = -1, decimals = -1;
        CAD_NumberTextDecimals(r.text, &length, &decimals);
        EXPECT_EQ(length, r.length) << (r.text ? r.text : "null");
        EXPECT_EQ(decimals, r.decimals) << (r.text ? r.text : "null");
    }
}

} // namespace
