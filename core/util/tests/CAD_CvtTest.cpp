// Numbers and texts turn into fixed-shape texts without overrunning their buffers.
#include <cstring>
#include <string>

#include "core/util/CAD_Cvt.h"
#include "core/util/CAD_Str.h"
#include "core/util/tests/KtUnitsFixture.h"

namespace {

// Adds nothing to the shared fixture. The buffer tests convert into a local array, pass a size in
// bytes that counts the terminator, and compare the text. Where a limit is tested, the size passed
// is often smaller than the array, so a wrong limit shows up as a longer text and not as a write
// past the array.
class CAD_CvtTest : public KtUnitsTest {};

// Expected both when digits are cut and when nothing is written, so the status alone does not tell
// a caller whether the buffer changed.
const KtStatus kTruncating = KtStatusMake(9118, 0x1610);

TEST_F(CAD_CvtTest, DecimalTexts)
{
    char buffer[16];
    // The smallest 32-bit value is built by subtraction, because 2147483648 does not fit a 32-bit
    // int before the minus sign applies.
    EXPECT_EQ(CAD_StrFromLong(-2147483647 - 1, buffer, sizeof buffer), KT_STATUS_OK);
    EXPECT_STREQ(buffer, "-2147483648");
    CAD_StrFromInt(42, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "42");
    // Size 4 leaves room for three digits and the terminator, and the leading digits are the ones
    // kept.
    CAD_StrFromInt(123456, buffer, 4);
    EXPECT_STREQ(buffer, "123");
}

TEST_F(CAD_CvtTest, RightAlignedNumbers)
{
    char buffer[16];
    EXPECT_EQ(CAD_StrFromIntRight(42, 5, buffer, sizeof buffer), KT_STATUS_OK);
    EXPECT_STREQ(buffer, "   42");
    // The field width cuts the number here, not the buffer: 16 bytes would hold all six digits,
    // but width 3 keeps 123.
    EXPECT_EQ(CAD_StrFromIntRight(123456, 3, buffer, sizeof buffer), kTruncating);
    EXPECT_STREQ(buffer, "123");
    std::strcpy(buffer, "keep");
    EXPECT_EQ(CAD_StrFromIntRight(7, 10, buffer, 4), kTruncating);
    EXPECT_STREQ(buffer, "keep"); // a buffer smaller than the field gets nothing
    // The field fills the buffer and leaves no room for the terminator.
    EXPECT_EQ(CAD_StrFromIntRight(123, 3, buffer, 3), kTruncating);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(CAD_StrFromIntRight(123, 3, buffer, 4), KT_STATUS_OK);
    EXPECT_STREQ(buffer, "123");
}

TEST_F(CAD_CvtTest, ConvertByFlags)
{
    char buffer[32];
    const char* text = " a b\tc \n";
    // 0x18 joins two flags that are also used alone below: 0x10 drops blanks everywhere, 8 trims
    // only the end.
    CAD_StrConvert(0x18, 0, text, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc");
    CAD_StrConvert(8, 0, text, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, " a b\tc");
    CAD_StrConvert(8, 0, "a\v ", buffer, sizeof buffer); // a trailing vertical tab stays
    EXPECT_STREQ(buffer, "a\v");
    CAD_StrConvert(1, 6, "ab", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ab    ");
    CAD_StrConvert(4, 6, "ab", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "    ab");
    CAD_StrConvert(0x200, 0, "Oak tree #2", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "OAKTREE2");
    // Dropped blanks use no room: x, y and the terminator fill the 3 bytes.
    CAD_StrConvert(0x10, 0, "x y z", buffer, 3);
    EXPECT_STREQ(buffer, "xy");
}

TEST_F(CAD_CvtTest, RemoveSpaceInPlace)
{
    // An array, because the text is rewritten where it stands and a string literal must not be
    // written to.
    char text[] = " a\tb\r\nc ";
    EXPECT_EQ(CAD_StrRemoveSpace(text, text), 1);
    EXPECT_STREQ(text, "abc");
}

struct IdentCase {
    const char* name;
    uint32_t flags;
    const char* source;
    // Passed as the buffer size, so it must not exceed the 32 bytes of the array in the test.
    size_t size;
    const char* result;
};

TEST_F(CAD_CvtTest, Identifiers)
{
    // An escape such as \U+00E9 takes seven characters, so with size 6 it is left out whole after
    // AB. The literal with \x01 is split because a b right behind it would be read as another hex
    // digit.
    const IdentCase cases[] = {
        {"dropsBlanksAndMarks", 0, "Oak tree #2", 32, "OAKTREE2"},
        {"keepsDollarDashUnderscore", 0, "x-y_z$", 32, "X-Y_Z$"},
        {"empty", 0, "", 32, ""},
        {"escapesBeyondAscii", 0, "caf\u00E9", 32, "CAF\\U+00E9"},
        {"keepsBeyondAsciiWithFlag", 0x400, "caf\u00E9", 32, "CAF\u00C9"},
        {"dropsControlsAndGeneralPunctuation", 0, "a\x01" "b\u2013c", 32, "ABC"},
        {"stopsWhenFull", 0, "abcdef", 4, "ABC"},
        {"escapeThatDoesNotFitStops", 0, "ab\u00E9", 6, "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        char buffer[32];
        // Cut results return true as well, so the return value does not reveal a cut.
        EXPECT_TRUE(CAD_StrToIdentifier(c.flags, c.source, buffer, c.size));
        EXPECT_STREQ(buffer, c.result);
    }
}

TEST_F(CAD_CvtTest, DoubledQuotesStopBeforeOverflow)
{
    char buffer[32];
    CAD_StrDoubleQuotes("say \"hi\"", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "say \"\"hi\"\"");
    CAD_StrDoubleQuotes("ab\"", buffer, 4); // the doubled quote no longer fits
    EXPECT_STREQ(buffer, "ab");
    // Each of these letters takes two bytes in UTF-8. After the first, only one byte is left
    // beside the terminator, and it stays unused.
    CAD_StrDoubleQuotes("\u00E9\u00E9", buffer, 4); // never half a character
    EXPECT_STREQ(buffer, "\u00E9");
}

TEST_F(CAD_CvtTest, FlattenedPreview)
{
    char buffer[32];
    // The dots are added even though nothing was cut.
    CAD_StrFlattenLines("a\tb", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "a b...");
    CAD_StrFlattenLines("line one\nline two", buffer, 10);
    EXPECT_STREQ(buffer, "line ...");
    CAD_StrFlattenLines("x\vy", buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "x\vy...");
    // Three bytes cannot hold the dots and a terminator, so only the length is checked.
    CAD_StrFlattenLines("long", buffer, 3);
    EXPECT_EQ(std::strlen(buffer), 2u);
}

TEST_F(CAD_CvtTest, CharacterMeasures)
{
    EXPECT_EQ(CAD_StrCharsToBytes("\u00E4\u00F6\u00FC", 2, 0), 4u);
    EXPECT_EQ(CAD_StrCharsToBytes("abc", 10, 0), 3u);
    EXPECT_EQ(CAD_StrCharsToBytes(nullptr, 2, 0), 0u);
    EXPECT_EQ(CAD_StrCharToWide("\u00E9x", 0), u'\u00E9');
    EXPECT_EQ(CAD_StrCharToWide("\U0001F600", 0), 0); // two UTF-16 units
    EXPECT_EQ(CAD_StrCharToWide("", 0), 0);
    // Control codes become the picture characters shown for them.
    const struct {
        const char* text;
        char16_t glyph;
    } controls[] = {
        {"\x01", u'\u263A'}, {"\x02", u'\u263B'}, {"\x07", u'\u2022'}, {"\t", u'\u25CB'},
        {"\n", u'\u25D9'}, {"\r", u'\u266A'}, {"\x14", u'\u00B6'}, {"\x15", u'\u00A7'},
        {"\x1B", u'\u2190'}, {"\x1F", u'\u25BC'}, {"\x7F", u'\u2302'}, {" ", u' '},
    };
    for (const auto& c : controls) {
        // The code is traced as a number because most of these characters do not print.
        SCOPED_TRACE(int(c.text[0]));
        EXPECT_EQ(CAD_StrCharToWide(c.text, 1252), c.glyph);
    }
}

TEST_F(CAD_CvtTest, ClockTexts)
{
    const int32_t s = CAD_TimeOfDaySeconds();
    EXPECT_GE(s, 0);
    EXPECT_LT(s, 86400);
    char withSeconds[64], without[64], date[64];
    EXPECT_TRUE(CAD_TimeText(withSeconds, 1, sizeof withSeconds));
    EXPECT_TRUE(CAD_TimeText(without, 0, sizeof without));
    // The clock may move on between the two calls, so only lengths are compared: 10:00 is still
    // shorter than 9:59:59.
    EXPECT_LT(std::strlen(without), std::strlen(withSeconds));
    EXPECT_TRUE(CAD_DateText(date, sizeof date));
    EXPECT_GT(std::strlen(date), 5u);
}

} // namespace
