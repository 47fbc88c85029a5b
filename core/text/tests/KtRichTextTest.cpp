// Run lists to and from RTF: a full round trip of what runs carry, the RTF
// written for a run, and damaged or hostile RTF read within bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/text/KtRichText.h"
#include "core/text/KtTextFragmentArray.h"
#include "core/text/tests/KtFakeTextServices.h"
#include "tests/support/entities/KtFakeDrawing.h"

namespace {

using F = KtTextFragment;

// Builds one run from a default fragment, so what the arguments do not cover keeps its default.
// Height and offset are in drawing units, not points.
F MakeRun(const char* text, std::uint32_t flags, double height, std::uint32_t font, std::int32_t color,
          double offset = 0.0)
{
    F run;
    run.SetText(text);
    run.SetFlags(flags);
    run.SetHeight(height);
    run.SetFont(font);
    run.SetColor(color);
    run.SetOffset(offset);
    return run;
}

// The size check is an ASSERT, which leaves only this function: a shorter list ends the comparison
// before an index runs past its end, and the calling test goes on. Parents are not compared, since
// the two lists are different owners.
void ExpectSameRuns(const KtTextFragmentArray& a, const KtTextFragmentArray& b)
{
    ASSERT_EQ(a.GetSize(), b.GetSize());
    for (int i = 0; i < a.GetSize(); ++i) {
        EXPECT_STREQ(a[i].Text(), b[i].Text()) << i;
        EXPECT_EQ(a[i].Flags(), b[i].Flags()) << i;
        EXPECT_DOUBLE_EQ(a[i].Height(), b[i].Height()) << i;
        EXPECT_DOUBLE_EQ(a[i].Offset(), b[i].Offset()) << i;
        EXPECT_EQ(a[i].Font(), b[i].Font()) << i;
        EXPECT_EQ(a[i].Color(), b[i].Color()) << i;
    }
}

class KtRichTextTest : public testing::Test {
protected:
    // Its constructor installs it as the text services and its destructor takes it out again, so
    // it has to live as long as the test. It stands before the drawing and is therefore destroyed
    // after it.
    KtFakeTextServices services;
    KtFakeDrawing drawing;

    KtTextFragmentArray Read(const std::string& rtf)
    {
        KtTextFragmentArray runs;
        // The seed text tells a refusal from a result: an RTF that is refused or yields no runs
        // leaves "unchanged" in the list.
        runs.SetToText("unchanged", F());
        runs.SetRTFString(&drawing, rtf.c_str(), F());
        return runs;
    }
};

TEST_F(KtRichTextTest, RunsRoundTrip)
{
    const std::uint32_t arial = KtFakeTextServices::kArial, gothic = KtFakeTextServices::kGothic;
    // The first height, 0.25, equals the drawing's text height in the fake services. It goes out
    // as 12 points and comes back as 0.25, so the other sizes keep their values too: 0.5 travels
    // as 24 points and 0.125 as 6. With another first height all runs would come back scaled.
    KtTextFragmentArray runs;
    runs.Add(MakeRun("ab", F::kBold | F::kLineEnd, 0.25, gothic, 5));
    // An empty line is a run without text that carries only its line end; it must not be merged
    // away.
    runs.Add(MakeRun("", F::kLineEnd, 0.25, arial, 0));
    // A tab, UTF-8 characters of two, three and four bytes, and the three characters that are RTF
    // syntax. Colour -1 has no RGB value in the fake services and comes back as -1.
    runs.Add(MakeRun("c\td\xC3\xA9\xE2\x82\xAC\xF0\x9D\x84\x9E{}\\", F::kItalic | F::kUnderline, 0.5, arial, -1,
                     0.125));
    // Colours survive because the fake draws colour c as the grey c, c, c and finds the closest
    // colour from the low byte: 200 gives 200 again.
    runs.Add(MakeRun("x", F::kStrikeOut, 0.125, gothic, 200, -0.0625));
    const std::optional<std::string> rtf = runs.RTFString(&drawing, 0);
    ASSERT_TRUE(rtf);
    KtTextFragmentArray back = Read(*rtf);
    ExpectSameRuns(back, runs);
    // Read returns its list by value. The runs must name the list they ended up in, not the local
    // one they were read into, whether or not the return made a copy.
    for (int i = 0; i < back.GetSize(); ++i)
        EXPECT_EQ(back[i].Parent(), &back);
}

TEST_F(KtRichTextTest, FirstRunIsTwelvePoints)
{
    KtTextFragmentArray runs;
    // Height 2.0 becomes 12 points, written as 24 half points. The second run is half as high,
    // hence fs12, and its offset of 0.5 is a quarter of 2.0, hence up6. Colour -1 takes entry 0,
    // the empty one before the first semicolon of the colour table.
    runs.Add(MakeRun("a{", F::kBold, 2.0, KtFakeTextServices::kArial, -1));
    runs.Add(MakeRun("b", F::kLineEnd, 1.0, KtFakeTextServices::kGothic, 3, 0.5));
    EXPECT_EQ(*runs.RTFString(&drawing, 0),
              "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset128 Gothic;}}"
              "{\\colortbl;\\red3\\green3\\blue3;}\\pard\\plain\n"
              "{\\f0\\fs24\\cf0\\b a\\{}{\\f1\\fs12\\cf1\\up6 b\\par}\n}");
    // The layer decides what a colour draws with.
    EXPECT_NE(runs.RTFString(&drawing, 7)->find("\\red255\\green0\\blue0;"), std::string::npos);
}

TEST_F(KtRichTextTest, NoRtfWithoutADrawingRunsOrHeight)
{
    KtTextFragmentArray runs;
    EXPECT_FALSE(runs.RTFString(&drawing, 0));
    runs.Add(MakeRun("a", 0, 1.0, 0, 0));
    EXPECT_FALSE(runs.RTFString(nullptr, 0));
    // NaN compares false with everything, so a check for "zero or less" alone would let it
    // through.
    for (double h : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        runs[0].SetHeight(h);
        EXPECT_FALSE(runs.RTFString(&drawing, 0)) << h;
    }
}

TEST_F(KtRichTextTest, DamagedAndHostileRtf)
{
    struct Row { const char* name; std::string rtf; std::string text; };
    const Row rows[] = {
        {"missing closing brace", "{\\rtf1 ab", "ab"},
        {"closing brace first", "}ab", "unchanged"},
        {"no runs", "{\\rtf1 }", "unchanged"},
        {"hex byte", "{\\rtf1 caf\\'e9}", "caf\xC3\xA9"},
        {"unicode with fallback", "{\\rtf1 \\u8364?x}", "\xE2\x82\xAC" "x"},
        {"surrogate pair", "{\\rtf1 \\u-10188?\\u-8930?}", "\xF0\x9D\x84\x9E"},
        {"lone high surrogate", "{\\rtf1 \\u-10188?x}", "\xEF\xBF\xBD" "x"},
        {"value out of range", "{\\rtf1 \\u99999?\\u-40000?}", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"minus one", "{\\rtf1 \\u-1?}", "\xEF\xBF\xBF"},
        {"binary skipped", "{\\rtf1 a\\bin3 }}}b}", "ab"},
        {"huge binary count", "{\\rtf1 a\\bin99999999999999 b}", "a"},
        {"skipped destinations", "{\\rtf1{\\*\\generator x;}{\\stylesheet{\\s0 Normal;}}{\\info{\\title t}}q}", "q"},
        {"paragraphs", "{\\rtf1 a\\par\\par b\\par}", "a\r\n\r\nb"},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999 a\\f-99999999999 b}", "ab"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Read(row.rtf).GetText(), row.text) << row.name;

    // Nesting deeper than the reader follows is refused whole.
    const std::string deep = "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "}";
    // The braces balance, so the depth alone is the reason for the refusal.
    EXPECT_EQ(Read(deep).GetText(), "unchanged");
}

// Bytes of text (\'hh, or 8-bit characters as they stand) are in the code
// page of the font's character set, else of \ansicpg; a double-byte
// character comes as two bytes. Expected texts from the code pages' tables.
TEST_F(KtRichTextTest, BytesAreReadInTheCodePageOfTheirFont)
{
    struct Row { const char* name; std::string rtf; std::string text; };
    // The same byte E9 reads as U+0439 under character set 204 and as U+00E9 under 0. In the
    // Japanese row 7B is the second byte of a character, not an opening brace. A lead byte
    // followed by a blank becomes U+FFFD and the blank stays. Some expected literals are split
    // because a following "d" would be taken as another hex digit.
    const Row rows[] = {
        {"cyrillic font", "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}}\\f0 \\'cf\\'f0\\'e8}",
         "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"document code page", "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 \\'a3\\'f3d\\'9f}",
         "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        {"default character set defers", "{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset1 X;}}\\f0 \\'cf}",
         "\xD0\x9F"},
        {"japanese double bytes", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 Gothic;}}\\f0 \\'93\\'fa\\'96\\'7b}",
         "\xE6\x97\xA5\xE6\x9C\xAC"},
        {"raw bytes", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}}\\f0 \xCF\xF0}", "\xD0\x9F\xD1\x80"},
        {"fonts apart", "{\\rtf1{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f0\\'e9\\f1\\'e9}",
         "\xD0\xB9\xC3\xA9"},
        {"unicode fallback bytes", "{\\rtf1\\uc2 \\u1055\\'3f\\'3fx}", "\xD0\x9F" "x"},
        {"lone lead byte", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 G;}}\\f0 \\'93 a}", "\xEF\xBF\xBD a"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Read(row.rtf).GetText(), row.text) << row.name;
}

TEST_F(KtRichTextTest, FontNamesAndColoursFromTheTables)
{
    const std::string longName(300, 'N');
    // Three ways to miss a table: f2 has a 300-character name that no font bears, f7 and cf9 have
    // no entry at all. Each falls back to the default font or to colour -1, and the text is kept.
    KtTextFragmentArray runs = Read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 Gothic;}{\\f2 " + longName +
                                    ";}}{\\colortbl;\\red9\\green9\\blue9;}\\f1\\cf1 a\\f2\\cf0 b\\f7\\cf9 c}");
    ASSERT_EQ(runs.GetSize(), 3);
    EXPECT_EQ(runs[0].Font(), KtFakeTextServices::kGothic);
    EXPECT_EQ(runs[0].Color(), 9);
    EXPECT_EQ(runs[1].Font(), KtFakeTextServices::kArial);
    EXPECT_EQ(runs[1].Color(), -1);
    EXPECT_EQ(runs[2].Font(), KtFakeTextServices::kArial);
    EXPECT_EQ(runs[2].Color(), -1);
    // 24 half points are the drawing's text height.
    EXPECT_DOUBLE_EQ(runs[0].Height(), 0.25);
}

TEST(KtRichTextScale, ScaleMustBePositive)
{
    // No fixture here: the reader runs with a null drawing and without the fake text services.
    KtTextFragmentArray runs;
    EXPECT_FALSE(KtRtfToFragments(nullptr, "{\\rtf1 a}", runs, 0.0));
    EXPECT_FALSE(KtRtfToFragments(nullptr, "{\\rtf1 a}", runs, std::nan("")));
    EXPECT_EQ(runs.GetSize(), 0);
    EXPECT_TRUE(KtRtfToFragments(nullptr, "{\\rtf1 a}", runs, 240.0));
    EXPECT_EQ(runs.GetSize(), 1);
    // A zero, as a byte or as a number, is no character of a run.
    KtTextFragmentArray zeros;
    // The length 16 is passed because the literal holds a zero byte; without it the string would
    // end after "a".
    EXPECT_TRUE(KtRtfToFragments(nullptr, std::string("{\\rtf1 a\0b\\u0?c}", 16), zeros, 240.0));
    EXPECT_EQ(zeros.GetText(), "abc");
}

} // namespace
