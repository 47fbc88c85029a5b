// The tokenizer splits lines into the right tokens and matches keyword patterns.
#include <string>
#include <vector>

#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "core/util/tests/KtUnitsFixture.h"

namespace {

// Feeds short lines to the tokenizer and checks the kind, text and value of the token it stands
// on, and which calls move it on. A KtGrammar holds its first token as soon as it is built,
// GetNextToken() steps forward, and IsEOL() turns true once nothing is left. tokens() gathers a
// whole line for the splitting tests, while the others step by hand. Errors are checked through
// the boxes and status texts that the fixture records. The two tables at the end call the pattern
// functions directly.
struct Tok {
    int kind;
    std::string text;
    double value;
};

std::vector<Tok> tokens(const char* text, uint32_t flags)
{
    std::vector<Tok> out;
    KtGrammar g(text, flags);
    // The guard ends the loop after 100 tokens, so a tokenizer that stops advancing fails the test
    // instead of hanging it.
    for (int guard = 0; guard < 100 && !g.IsEOL(); ++guard) {
        out.push_back({g.Kind(), g.Token(), g.Value()});
        g.GetNextToken();
    }
    return out;
}

class KtGrammarTest : public KtUnitsTest {};

TEST_F(KtGrammarTest, SplitsFeetAndInchesIntoThreeTokens)
{
    // 0x25 contains the bits of 0x21, under which quotes are plain characters. Without them the
    // apostrophe would open a string and swallow the inches.
    const auto t = tokens("5'6", 0x25);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].kind, kGramNumber);
    EXPECT_EQ(t[0].value, 5.0);
    EXPECT_EQ(t[1].kind, kGramWord);
    EXPECT_EQ(t[1].text, "'");
    EXPECT_EQ(t[2].value, 6.0);
}

TEST_F(KtGrammarTest, ReadsSignedNumberWithExponent)
{
    KtGrammar g("-3.5e2", 0);
    EXPECT_EQ(g.Kind(), kGramNumber);
    EXPECT_DOUBLE_EQ(g.Value(), -350.0);
    EXPECT_FALSE(g.IsInteger());
    g.GetNextToken();
    EXPECT_TRUE(g.IsEOL());

    KtGrammar whole("42", 0);
    EXPECT_TRUE(whole.IsInteger());
}

TEST_F(KtGrammarTest, SignsAreSeparateTokensWithFlag4)
{
    // Without this flag the sign belongs to the number, as in "-3.5e2" above. With it the caller
    // has to join the two, which IsNumber mode 1 does.
    const auto t = tokens("-3", 0x04);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].text, "-");
    EXPECT_EQ(t[1].value, 3.0);
}

TEST_F(KtGrammarTest, NumberBeyondDoubleBecomesNotANumberWord)
{
    // A double ends near 1.8e308. The text becomes a word, so it cannot pass for a number, yet it
    // is consumed whole and the 7 follows. Too small a value is still a number, 0.
    KtGrammar big("1e400 7", 0);
    EXPECT_EQ(big.Kind(), kGramWord);
    EXPECT_EQ(big.Token(), "#NOTANUM");
    big.GetNextToken();
    EXPECT_EQ(big.Value(), 7.0);

    const std::string digits(400, '9');
    KtGrammar many(digits.c_str(), 0);
    EXPECT_EQ(many.Token(), "#NOTANUM");

    KtGrammar tiny("1e-400", 0);
    EXPECT_EQ(tiny.Kind(), kGramNumber);
    EXPECT_EQ(tiny.Value(), 0.0);
}

TEST_F(KtGrammarTest, LongWordIsCutOnceAndConsumedWhole)
{
    const std::string word(300, 'a');
    const std::string line = word + " 7";
    KtGrammar g(line.c_str(), 0);
    // The other 45 letters are skipped with the word; otherwise they would come back as a second
    // token before the 7.
    EXPECT_EQ(g.Token(), std::string(255, 'a'));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "String too long:" + std::string(255, 'a'));
    g.GetNextToken();
    EXPECT_EQ(g.Kind(), kGramNumber);
    EXPECT_EQ(g.Value(), 7.0);
}

TEST_F(KtGrammarTest, QuotedStringsTakeEscapesAndDoubledQuotes)
{
    KtGrammar doubled("\"a\"\"b\"", 0);
    EXPECT_EQ(doubled.Kind(), kGramString);
    EXPECT_EQ(doubled.Token(), "a\"b");

    // Single quotes delimit strings as well, and \n in a string gives a carriage return, not a
    // line feed.
    KtGrammar escaped("'x\\ny\\tz'", 0);
    EXPECT_EQ(escaped.Token(), "x\ry\tz");

    KtGrammar open("\"never closed", 0);
    EXPECT_EQ(open.Token(), "never closed");
    EXPECT_TRUE(StatusShown("Missing quote"));
}

TEST_F(KtGrammarTest, QuotesAreCharactersWithoutStrings)
{
    const auto t = tokens("\"a\"", 0x21);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].text, "\"");
    EXPECT_EQ(t[1].text, "a");
}

TEST_F(KtGrammarTest, KeywordTestsAdvanceOnlyOnMatch)
{
    for (const char* word : {"in", "inch", "inches"}) {
        SCOPED_TRACE(word);
        // The part before the star is required and the rest may be missing, so "in" is enough. A
        // failed test, as with "i" below, leaves the token in place for the next keyword to be
        // tried.
        KtGrammar g(word, 0);
        EXPECT_TRUE(g.IsKeyword("in*ch"));
        EXPECT_TRUE(g.IsEOL());
    }
    KtGrammar i("i", 0);
    EXPECT_FALSE(i.IsKeyword("in*ch"));
    EXPECT_EQ(i.Token(), "i");

    KtGrammar abc("abc", 0);
    // Only the first letter is compared, but the whole word is consumed.
    EXPECT_TRUE(abc.IsCharacter('a'));
    EXPECT_TRUE(abc.IsEOL());

    KtGrammar quoted("\"inch\"", 0);
    // Strings and numbers match a keyword only when the flags allow it, so quoted text is not
    // mistaken for a command word.
    EXPECT_FALSE(quoted.IsKeyword("in*ch"));
    EXPECT_TRUE(quoted.IsKeyword("in*ch", kGramKeyString));
    KtGrammar number("12", 0);
    EXPECT_FALSE(number.IsKeyword("12"));
    EXPECT_TRUE(number.IsKeyword("12", kGramKeyNumber));

    KtGrammar exact("Open", 0);
    EXPECT_FALSE(exact.IsExact("ope"));
    EXPECT_TRUE(exact.IsExact("OPEN"));
}

// Keywords ignore case while DataCaseSensitive is off, as it is by default;
// the settings store's tests turn it on.
TEST_F(KtGrammarTest, KeywordCaseFollowsDataCaseSetting)
{
    KtGrammar upper("INCH", 0);
    EXPECT_TRUE(upper.IsKeyword("in*ch"));
}

TEST_F(KtGrammarTest, KeywordById)
{
    KtGrammar g("ceil", 0);
    EXPECT_TRUE(g.IsKeyword(9275u, 0, nullptr));
    KtGrammar missing("x", 0);
    EXPECT_FALSE(missing.IsKeyword(59999u, 0, nullptr));
    EXPECT_TRUE(BoxShown("Can't load string resource (59999)."));
}

TEST_F(KtGrammarTest, IsNumberModes)
{
    double v = 0;
    int sign = 0;
    KtGrammar signedNumber("- 5", 0x04);
    // Mode 1 takes the sign token and the number together and also returns the sign by itself.
    EXPECT_TRUE(signedNumber.IsNumber(1, &v, &sign));
    EXPECT_EQ(v, -5.0);
    EXPECT_EQ(sign, -1);

    KtGrammar signOnly("- x", 0x04);
    EXPECT_FALSE(signOnly.IsNumber(1, &v));
    EXPECT_EQ(signOnly.Token(), "x"); // the sign stays consumed

    KtGrammar decimal("5.0", 0);
    // Mode 2 wants an integer as written: "5.0" fails although its value is whole.
    EXPECT_FALSE(decimal.IsNumber(2, &v));
    KtGrammar whole("5", 0);
    EXPECT_TRUE(whole.IsNumber(2, &v));
}

TEST_F(KtGrammarTest, RestOfLineDropsSurroundingBlanks)
{
    KtGrammar g("  open  file.txt  ", 0x40);
    char rest[64];
    ASSERT_TRUE(g.GetToken(true, rest, sizeof rest));
    EXPECT_STREQ(rest, "open  file.txt");
    EXPECT_TRUE(g.IsEOL());
    EXPECT_FALSE(g.GetToken(false, rest, sizeof rest));
}

TEST_F(KtGrammarTest, BadCommandReportsTokenOrEolAndEndsLine)
{
    KtGrammar g("zap 5", 0);
    // The rest of the line is dropped with the bad word, so the 5 is not read as a command, and a
    // second call finds only the end of the line.
    g.BadCommandNamed("Number List");
    EXPECT_TRUE(StatusShown("Invalid Number List option: zap."));
    EXPECT_TRUE(g.IsEOL());
    g.BadCommandNamed("Number List");
    EXPECT_TRUE(StatusShown("Invalid Number List option: EOL."));
}

TEST_F(KtGrammarTest, NullTextAndMissingApplicationGiveEndOfLine)
{
    KtGrammar none(nullptr, 0);
    EXPECT_TRUE(none.IsEOL());
    double v;
    EXPECT_FALSE(none.IsNumber(0, &v));

    // The application is taken away only for this check and must be put back, since the fixture's
    // teardown still follows.
    KtAppContext* app = KtSetAppContext(nullptr);
    KtGrammar noApp("5", 0);
    EXPECT_TRUE(noApp.IsEOL());
    KtSetAppContext(app);
}

TEST_F(KtGrammarTest, UnreadableCharacterGivesEmptyWordWithFlag1)
{
    KtGrammar g(",5", 0x01);
    // An empty token is therefore not the end of the line; use IsEOL() to test for that.
    EXPECT_EQ(g.Kind(), kGramWord);
    EXPECT_EQ(g.Token(), "");
}

struct MatchCase {
    const char* name;
    uint32_t flags;
    const char* text;
    const char* pattern;
    bool match;
};

TEST(CAD_StrMatchKeyword, PatternTable)
{
    // Text after the required part is not compared, so "fez" matches "fe*et" and "ftx" matches
    // "ft". With kGramKeyExact the star is an ordinary character, and "feet" no longer matches.
    const MatchCase cases[] = {
        {"fe", 0, "fe", "fe*et|ft", true},
        {"fee", 0, "fee", "fe*et|ft", true},
        {"feet", 0, "feet", "fe*et|ft", true},
        {"fez", 0, "fez", "fe*et|ft", true},
        {"ft", 0, "ft", "fe*et|ft", true},
        {"ftx", 0, "ftx", "fe*et|ft", true},
        {"f", 0, "f", "fe*et|ft", false},
        {"upperIgnored", 0, "FEET", "fe*et", true},
        {"upperCaseSensitive", kStrCmpCase, "FEET", "fe*et", false},
        {"exactStarIsOrdinary", kGramKeyExact, "feet", "fe*et|ft", false},
        {"exactWhole", kGramKeyExact, "ft", "fe*et|ft", true},
        {"exactLonger", kGramKeyExact, "ftx", "ft|ftx", false},
        {"unicode", 0, "\u00B0", "\u00B0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CAD_StrMatchKeyword(c.flags, c.text, c.pattern), c.match);
    }
}

TEST(CAD_StrIsKeywordPattern, PatternShapes)
{
    // An alternative needs letters only, with at most one star and not at its start. Empty
    // alternatives are refused, though an entirely empty pattern passes.
    const std::pair<const char*, bool> cases[] = {
        {"fe*et|ft", true}, {"", true},    {"abc", true},  {"*abc", false}, {"a**b", false},
        {"a*b*c", false},   {"a||b", false}, {"ab|", false}, {"1ab", false},  {"a1", false},
    };
    for (const auto& [text, ok] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CAD_StrIsKeywordPattern(text), ok);
    }
}

} // namespace
