// The grid's window-free rules: cell texts and their checks by column kind,
// the sort comparison and order, the copy's text and the printed page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtGridRules.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/tests/KtUnitsFixture.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

class KtGridRulesTest : public KtUnitsTest {};

// A table of rows of cells, built in the test.
class Table : public KtGridTable {
public:
    // The table owns its strings, so the views that Cell and Title hand out stay valid for as long
    // as the table lives.
    Table(std::vector<std::string> titles, std::vector<std::vector<std::string>> rows)
        : m_titles(std::move(titles)), m_rows(std::move(rows))
    {
    }
    int Rows() const override { return int(m_rows.size()); }
    int Columns() const override { return int(m_titles.size()); }
    std::string_view Cell(int r, int c) const override
    {
        // A row shorter than the titles reads as empty in its last columns; the row index itself
        // has to be in range. The cell is turned into a string_view before the choice, because a
        // std::string against "" would make a temporary string and the returned view would outlive
        // it.
        return size_t(c) < m_rows[size_t(r)].size() ? std::string_view(m_rows[size_t(r)][size_t(c)]) : "";
    }
    std::string_view Title(int c) const override { return m_titles[size_t(c)]; }

private:
    std::vector<std::string> m_titles;
    std::vector<std::vector<std::string>> m_rows;
};

// Builds expected texts with the same formatter the cells use, so the tests hold whatever number
// of decimals it writes. The buffer starts as zeros, so it ends in a terminator even if nothing is
// written.
std::string Formatted(uint32_t type, double v)
{
    char buffer[256] = {};
    CAD_FmtNumber(type, kFmtFixed, v, buffer, sizeof buffer);
    return buffer;
}

// ---- cell texts ---------------------------------------------------------

TEST_F(KtGridRulesTest, CellTextsAreOneLineOfValidUtf8WithinTheCellSize)
{
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const std::string tenThousand(10000, 'x');
    // Two bytes a character puts the 255-byte limit in the middle of the 128th "é". The cut
    // therefore has to fall back to 127 whole characters, which is 254 bytes.
    std::string accents;
    for (int i = 0; i < 200; ++i)
        accents += "\xC3\xA9"; // 400 bytes of "é"
    // A carriage return and line feed together become one space, not two. Each ill-formed byte
    // here turns into one U+FFFD, so the two bytes of the overlong sequence give two of them. The
    // literal after \xFF is split because a following "b" would be read as another hex digit of
    // the escape.
    const Case cases[] = {
        {"empty", "", ""},
        {"plain", "Oak", "Oak"},
        {"pastedLineFeeds", "a\r\nb\nc\rd", "a b c d"},
        {"notUtf8", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"cutShortSequence", "a\xC3", "a\xEF\xBF\xBD"},
        {"overlongSequence", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"tenThousandCharacters", tenThousand, std::string(255, 'x')},
        {"cutAtACharacter", accents, accents.substr(0, 254)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtGridCellText(c.in), c.out);
    }
}

TEST_F(KtGridRulesTest, NewTextsAreCheckedByColumnKind)
{
    struct Case {
        const char* name;
        uint32_t kind;
        std::string text;
        bool ok;
        int message;
        std::string result; // when ok
    };
    // The integer kinds keep the text as typed, so "-0" stays "-0", while the unit kinds rewrite
    // it in their display format. Empty text differs too: an integer column refuses it, a number
    // column takes it as zero. The limits are tried on both sides, for example 4294967295 passes
    // as unsigned and 4294967296 does not. The message follows the kind, with lengths, angles and
    // areas having their own.
    const Case cases[] = {
        {"textTakesAnything", kGridKindText, "=1+1", true, 0, "=1+1"},
        {"textEmpty", kGridKindText, "", true, 0, ""},
        {"kindZeroAnything", 0, "abc", true, 0, "abc"},
        {"notNumericCode", 0x00010203, "abc", true, 0, "abc"},
        {"checkAnything", kGridKindCheck, "x", true, 0, "x"},
        {"integer", 0x00000101, "-12", true, 0, "-12"},
        {"integerPast2To31", 0x00000101, "2147483648", false, int(kIdsNotANumberText), ""},
        {"integerBelowMinus2To31", 0x00000101, "-2147483649", false, int(kIdsNotANumberText), ""},
        {"integerLowest", 0x00000101, "-2147483648", true, 0, "-2147483648"},
        {"integerWord", 0x00000101, "abc", false, int(kIdsNotANumberText), ""},
        {"integerEmpty", 0x00000101, "", false, int(kIdsNotANumberText), ""},
        {"integerHuge", 0x00000101, "99999999999999999999999", false, int(kIdsNotANumberText), ""},
        {"scalarIntegerNegative", 0x00010101, "-1", false, int(kIdsNegativeValue), ""},
        {"scalarIntegerMinusZero", 0x00010101, "-0", true, 0, "-0"},
        {"unsignedTop", 0x00000102, "4294967295", true, 0, "4294967295"},
        {"unsignedPast", 0x00000102, "4294967296", false, int(kIdsNotANumberText), ""},
        {"numberOverflow", kTypeNumber, "1e309", false, int(kIdsNotANumberText), ""},
        {"numberNan", kTypeNumber, "nan", false, int(kIdsNotANumberText), ""},
        // Reads as a number, but shown as a percentage it is past the
        // doubles: refused rather than kept as "#NOTANUM%".
        {"percentShownPastTheDoubles", kTypePercent, "1e308", false, int(kIdsNotANumberText), ""},
        {"lengthWord", kTypeLength, "abc", false, int(kIdsTheLengthIsInvalid), ""},
        {"lengthOverflow", kTypeLength, "1e309", false, int(kIdsTheLengthIsInvalid), ""},
        {"angleWord", kTypeAngle, "abc", false, int(kIdsTheAngleIsInvalid), ""},
        {"areaWord", kTypeArea, "abc", false, int(kIdsTheAreaIsInvalid), ""},
        {"numberNotUtf8", kTypeNumber, "\xFF", false, int(kIdsNotANumberText), ""},
        {"numberMinusZero", kTypeNumber, "-0", true, 0, Formatted(kTypeNumber, 0.0)},
        {"numberEmptyIsZero", kTypeNumber, "", true, 0, Formatted(kTypeNumber, 0.0)},
        {"numberFormatted", kTypeNumber, "1.5", true, 0, Formatted(kTypeNumber, 1.5)},
        {"lengthFormatted", kTypeLength, "12", true, 0, Formatted(kTypeLength, 12.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The check rewrites its argument in place, so it works on a copy of the case's text.
        std::string text = c.text;
        const KtGridCheck check = KtGridCheckCellText(c.kind, text);
        EXPECT_EQ(check.ok, c.ok);
        EXPECT_EQ(check.messageId, c.message);
        // What a refused text is left as is not pinned down here, only that it is refused and with
        // which message.
        if (c.ok) {
            EXPECT_EQ(text, c.result);
        }
    }
    // A formatted zero never shows its sign.
    EXPECT_EQ(Formatted(kTypeNumber, 0.0).find('-'), std::string::npos);
}

TEST_F(KtGridRulesTest, TenThousandTypedCharactersAreCutToTheCellBeforeTheCheck)
{
    // The cut happens even when the text is then refused: the sevens left after it are still far
    // past the top of a 32-bit integer.
    std::string text(10000, '7');
    EXPECT_FALSE(KtGridCheckCellText(0x00000101, text).ok);
    EXPECT_EQ(text.size(), kGridCellMax);
    std::string words(10000, 'w');
    EXPECT_TRUE(KtGridCheckCellText(kGridKindText, words).ok);
    EXPECT_EQ(words, std::string(kGridCellMax, 'w'));
}

// ---- sorting ------------------------------------------------------------

TEST_F(KtGridRulesTest, CellsCompareBySortType)
{
    struct Case {
        const char* name;
        const char* a;
        const char* b;
        int type;
        int sign;
    };
    // The same pair can go either way: "9" is below "10" by value but above it as text, since '9'
    // sorts after '1'. Byte order puts all capitals before small letters, so "B" precedes "a".
    // Texts that give no finite number count as 0, which keeps "nan" comparable; a real NaN would
    // be neither below, above nor equal to anything and would upset a sort.
    const Case cases[] = {
        {"alphaIgnoresCase", "apple", "Banana", kGridSortAlpha, -1},
        {"alphaEqualInCase", "Oak", "oak", kGridSortAlpha, 0},
        {"alphaPrefixFirst", "Oak", "Oaks", kGridSortAlpha, -1},
        {"bytesUpperFirst", "B", "a", kGridSortBytes, -1},
        {"bytesCaseDiffers", "Oak", "oak", kGridSortBytes, -1},
        {"numericByValue", "9", "10", kGridSortNumeric, -1},
        {"alphaByText", "9", "10", kGridSortAlpha, 1},
        {"emptyIsZero", "", "0", kGridSortNumeric, 0},
        {"emptyBelowOne", "", "1", kGridSortNumeric, -1},
        {"unparsableIsZero", "abc", "-1", kGridSortNumeric, 1},
        {"notFiniteIsZero", "1e309", "0", kGridSortNumeric, 0},
        {"nanIsZero", "nan", "0", kGridSortNumeric, 0},
        {"minusZeroIsZero", "-0", "0", kGridSortNumeric, 0},
        {"lengthByValue", "2", "10", kGridSortLength, -1},
        {"areaByValue", "20", "3", kGridSortArea, 1},
        {"angleByValue", "45", "90", kGridSortAngle, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int r = KtGridCompareCells(c.a, c.b, c.type);
        // Only the sign of the result matters, so it is reduced to -1, 0 or 1; a result of 7
        // becomes 1 - 0 = 1.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
        // Swapping the cells must turn the sign round, or a sort could get a different order
        // depending on which row it happens to compare first.
        const int back = KtGridCompareCells(c.b, c.a, c.type);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST_F(KtGridRulesTest, RowsSortByTheRecordsKeys)
{
    const Table table({"Name", "Count"}, {{"b", "9"}, {"a", "10"}, {"c", ""}, {"a", "9"}, {"B", "10"}});
    struct Case {
        const char* name;
        KtGridSort sort;
        std::vector<int> order;
    };
    // Each sort gives the primary column, its direction and type, then the same for the secondary
    // one. Ties stay in table order in both directions, so descending is not ascending reversed:
    // the counts 9, 10, empty, 9, 10 give 1, 4, 0, 3, 2, with row 1 still ahead of row 4. With
    // Count as the secondary key, the two "a" rows swap to 3, 1 because 9 is below 10. A column of
    // -1 or 99 is no key at all, and if it is the primary one the rows stay put.
    const Case cases[] = {
        {"numericDescendingTenBeforeNine", {nullptr, 1, false, kGridSortNumeric, -1, true, 0}, {1, 4, 0, 3, 2}},
        {"numericAscendingEmptyFirst", {nullptr, 1, true, kGridSortNumeric, -1, true, 0}, {2, 0, 3, 1, 4}},
        {"alphaEqualKeysKeepOrder", {nullptr, 0, true, kGridSortAlpha, -1, true, 0}, {1, 3, 0, 4, 2}},
        {"secondaryDecides", {nullptr, 0, true, kGridSortAlpha, 1, true, kGridSortNumeric}, {3, 1, 0, 4, 2}},
        {"secondaryDescending", {nullptr, 0, true, kGridSortAlpha, 1, false, kGridSortNumeric}, {1, 3, 4, 0, 2}},
        {"bytes", {nullptr, 0, true, kGridSortBytes, -1, true, 0}, {4, 1, 3, 0, 2}},
        {"primaryColumnMinusOne", {nullptr, -1, true, kGridSortAlpha, -1, true, 0}, {0, 1, 2, 3, 4}},
        {"primaryColumn99", {nullptr, 99, false, kGridSortNumeric, -1, true, 0}, {0, 1, 2, 3, 4}},
        {"secondaryColumn99", {nullptr, 0, true, kGridSortAlpha, 99, true, 0}, {1, 3, 0, 4, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtGridSortOrder(table, c.sort), c.order);
        // The pairwise comparison agrees with the order.
        const auto order = KtGridSortOrder(table, c.sort);
        // Neighbours with equal keys may compare as 0, so the check is for "not after" rather than
        // "before".
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_LE(KtGridCompareRows(table, order[i - 1], order[i], c.sort), 0);
    }
}

TEST_F(KtGridRulesTest, RowsWithEqualKeysKeepTheirOrderInALargeTable)
{
    // 300 rows keyed 2, 1, 0, 2, 1, 0, ...: each key's rows in their first
    // order, the groups by key.
    std::vector<std::vector<std::string>> rows;
    // A handful of rows could come out right even from a sort that doesn't keep ties in order, so
    // the table is made large enough for that to show.
    for (int i = 0; i < 300; ++i)
        rows.push_back({std::to_string(i), std::to_string(2 - i % 3)});
    const Table table({"Row", "Key"}, rows);
    // One pass over the rows for each key gives the stable order directly: key 0 collects rows 2,
    // 5, 8 up to 299, then key 1 starts at row 1 and key 2 at row 0.
    std::vector<int> expected;
    for (int key = 0; key < 3; ++key)
        for (int i = 0; i < 300; ++i)
            if (2 - i % 3 == key)
                expected.push_back(i);
    EXPECT_EQ(KtGridSortOrder(table, {nullptr, 1, true, kGridSortNumeric, -1, true, 0}), expected);
}

// ---- the copy -----------------------------------------------------------

TEST_F(KtGridRulesTest, CopiedTextHoldsEveryCellUncut)
{
    const std::string wide(255, 'w');
    const Table table({"Name", "Note"}, {{"Oak", "tall"}, {"Elm", ""}, {wide, "say \"hi\""}});
    KtGridExportOptions text;
    text.format = kGridExportText;
    // The titles are not part of the copy in any format. In this one an empty cell is written as a
    // single space and quotes go out unchanged.
    EXPECT_EQ(KtGridExportText(table, text), "Oak\ttall\r\nElm\t \r\n" + wide + "\tsay \"hi\"\r\n");
    KtGridExportOptions csv;
    csv.format = kGridExportCsv;
    // Here every field is quoted, so an empty cell can stay truly empty, and a quote inside a
    // field is doubled.
    EXPECT_EQ(KtGridExportText(table, csv),
        "\"Oak\",\"tall\"\n\"Elm\",\"\"\n\"" + wide + "\",\"say \"\"hi\"\"\"\n");
    // Any other format: commas and line feeds, texts as they are.
    KtGridExportOptions other;
    other.format = 2;
    EXPECT_EQ(KtGridExportText(table, other), "Oak,tall\nElm, \n" + wide + ",say \"hi\"\n");
}

TEST_F(KtGridRulesTest, CsvCellsThatReadAsFormulasGetAnApostrophe)
{
    struct Case {
        const char* text;
        const char* field;
    };
    // Only the first character decides, so "a=b" is left alone. The last text begins with a quote
    // rather than the equals sign, so it gets its quotes doubled but no apostrophe.
    const Case cases[] = {
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"+1", "\"'+1\""},
        {"-1", "\"'-1\""},
        {"@cmd", "\"'@cmd\""},
        {"a=b", "\"a=b\""},
        {"", "\"\""},
        {"\"=x\"", "\"\"\"=x\"\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KtGridCsvField(c.text, false), c.field);
    }
    // A field flagged as a number keeps its leading minus without an apostrophe; otherwise
    // negative values would arrive in a spreadsheet as text.
    EXPECT_EQ(KtGridCsvField("-1", true), "\"-1\"");
}

TEST_F(KtGridRulesTest, CsvNumberColumnsAreWrittenAsPlainNumbersInDisplayUnits)
{
    const Table table({"Name", "Length", "Area"}, {{"=bed", "24", "-6"}, {"-path", "", "x"}});
    const unsigned char kinds[] = {0, 3, 5};
    KtGridExportOptions csv;
    csv.format = kGridExportCsv;
    // The options take the kinds as an array with a separate count, so the array has to stay alive
    // until the export is done.
    csv.kinds = kinds;
    csv.kindCount = 3;
    // The factor is a divisor: the stored length 24 is written as 24 / 12 = 2, while the area,
    // with a factor of 1, keeps its -6.
    csv.factor = [](uint32_t type) { return type == kTypeLength ? 12.0 : 1.0; };
    const std::string two = Formatted(kTypeNumber, 2.0);
    const std::string minusSix = Formatted(kTypeNumber, -6.0);
    const std::string zero = Formatted(kTypeNumber, 0.0);
    // The text column still gets its apostrophes, the number columns none. An empty or unreadable
    // cell in a number column is written as zero.
    EXPECT_EQ(KtGridExportText(table, csv), "\"'=bed\",\"" + two + "\",\"" + minusSix + "\"\n\"'-path\",\"" + zero +
                                                "\",\"" + zero + "\"\n");
    // Makes sure the expected text really starts with a minus, without which the missing
    // apostrophe above would prove nothing.
    EXPECT_EQ(minusSix.front(), '-');
}

TEST_F(KtGridRulesTest, AnAbortKeepsTheRowsDone)
{
    const Table table({"A"}, {{"1"}, {"2"}, {"3"}});
    KtGridExportOptions text;
    text.format = kGridExportText;
    // The callback gets the count of rows done. Answering true at 2 stops the export before the
    // third row, and the text built so far is still returned.
    text.abort = [](int done, int) { return done == 2; };
    EXPECT_EQ(KtGridExportText(table, text), "1\r\n2\r\n");
}

// ---- the printed page ---------------------------------------------------

TEST_F(KtGridRulesTest, PagesKeepTheBodyAboveTheFooter)
{
    const Table table({"A"}, std::vector<std::vector<std::string>>(100, {"x"}));
    const int v = 60;
    struct Case {
        const char* name;
        KtGridPrintOptions options;
        // Lines count from 0, so without a footer the body runs to v - 1. A line that isn't
        // printed is -1.
        int lastBodyLine;
        int footerLine;
        int userLine;
    };
    // The last three flags are the page number, the date and the user text. The date and page
    // number share a line, so either one alone costs as much room as both.
    const Case cases[] = {
        // All four: the body on lines 4 to V - 5, the date and page line at
        // V - 2, the user text at V - 1.
        {"allFour", {true, true, true, true}, v - 5, v - 2, v - 1},
        {"dateOnly", {true, false, true, false}, v - 3, v - 1, -1},
        {"pageOnly", {true, true, false, false}, v - 3, v - 1, -1},
        {"userTextOnly", {true, false, false, true}, v - 3, -1, v - 1},
        {"noFooter", {true, false, false, false}, v - 1, -1, -1},
        {"pageAndUser", {false, true, false, true}, v - 5, v - 2, v - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KtGridPrintLayout layout = KtGridPlanPrint(table, {0}, 80, v, c.options);
        EXPECT_EQ(layout.firstBodyLine + layout.bodyRows - 1, c.lastBodyLine);
        EXPECT_EQ(layout.footerLine, c.footerLine);
        EXPECT_EQ(layout.userTextLine, c.userLine);
        // Rounded up so that a part-filled last page counts: 100 rows at 52 a page give 151 / 52 =
        // 2.
        EXPECT_EQ(layout.pagesDown, (100 + layout.bodyRows - 1) / layout.bodyRows);
        // The topmost footer line is the date and page line when there is one, else the user text.
        const int firstFooter = c.footerLine >= 0 ? c.footerLine : c.userLine;
        if (firstFooter >= 0) {
            // At least one line stays free between body and footer; with all four, 55 has to be
            // below 58 - 1 = 57.
            EXPECT_LT(c.lastBodyLine, firstFooter - 1);
            EXPECT_EQ(layout.footerRuleLine, firstFooter);
        }
    }
}

TEST_F(KtGridRulesTest, ATinyPageStillPrintsARowAPage)
{
    // Three lines leave hardly any room, yet the body never drops to zero rows, as no number of
    // pages could then hold the table.
    const Table table({"A"}, {{"1"}, {"2"}});
    const KtGridPrintLayout layout = KtGridPlanPrint(table, {0}, 10, 3, {});
    EXPECT_EQ(layout.bodyRows, 1);
    EXPECT_EQ(layout.pagesDown, 2);
}

TEST_F(KtGridRulesTest, ColumnsFillPartsAcrossAndAnyNumberPrints)
{
    // Twenty columns of width 3 (title "Cnn"): each takes 3 + 2 and two
    // spaces between, so a line of 39 characters holds 5 (5 × 7 - 2 = 33; 6
    // would be 40).
    std::vector<std::string> titles;
    std::vector<int> all;
    for (int i = 0; i < 20; ++i) {
        // Numbering from 10 keeps every title at three characters, "C10" to "C29", so all columns
        // come out equally wide.
        titles.push_back("C" + std::to_string(10 + i));
        all.push_back(i);
    }
    const Table table(titles, {std::vector<std::string>(20, "ab")});
    const KtGridPrintLayout layout = KtGridPlanPrint(table, all, 39, 60, {});
    ASSERT_EQ(layout.parts.size(), 4u);
    std::vector<int> printed;
    for (const auto& p : layout.parts) {
        EXPECT_EQ(p.columns.size(), 5u);
        printed.insert(printed.end(), p.columns.begin(), p.columns.end());
        std::vector<std::string> heads;
        for (int c : p.columns)
            heads.push_back(titles[size_t(c)]);
        EXPECT_EQ(KtGridCharCount(KtGridPrintLine(heads, p.widths)), 33u);
    }
    // Joined together, the parts give back the full list, so no column is lost, repeated or moved.
    EXPECT_EQ(printed, all);
    // Four parts across times one page down, since the table has a single row.
    EXPECT_EQ(layout.totalPages, 4);
}

TEST_F(KtGridRulesTest, AColumnWiderThanALineIsCutOnAPartOfItsOwn)
{
    const std::string wide(100, 'w');
    const Table table({"A", "Wide", "B"}, {{"a", wide, "b"}});
    const KtGridPrintLayout layout = KtGridPlanPrint(table, {0, 1, 2}, 40, 60, {});
    // "B" would fit beside "A", but columns keep their order, so the wide one between them forces
    // three parts.
    ASSERT_EQ(layout.parts.size(), 3u);
    EXPECT_EQ(layout.parts[1].columns, std::vector<int>{1});
    const std::string line = KtGridPrintLine({wide}, layout.parts[1].widths);
    // The ellipsis takes one of the 38 places left after the two padding spaces. It is three bytes
    // but one character, so the line is 42 bytes long and still counts as 40.
    EXPECT_EQ(line, std::string(37, 'w') + "\xE2\x80\xA6" + "  ");
    EXPECT_EQ(KtGridCharCount(line), 40u);
}

TEST_F(KtGridRulesTest, PrintedLinesPadFieldsAndTheFooterRightAlignsThePage)
{
    // Each field is filled to its width plus two, and two more spaces stand between fields: "ab"
    // takes 3 + 2, then the gap, then "c" takes 2 + 2.
    EXPECT_EQ(KtGridPrintLine({"ab", "c"}, {3, 2}), "ab     c   ");
    // A width with no field to go with it prints as blanks, here 1 + 2 of them.
    EXPECT_EQ(KtGridPrintLine({}, {1}), "   ");
    // The left text has 14 characters and the page text 11, so 5 spaces fill the line to 30.
    EXPECT_EQ(KtGridFooterLine("1/1/27  3:00  ", "Page 1 of 2", 30),
        std::string("1/1/27  3:00  ") + std::string(5, ' ') + "Page 1 of 2");
    // With nothing on the left, the page text is not pushed to the right edge but starts the line.
    EXPECT_EQ(KtGridFooterLine("", "Page 1 of 2", 30), "Page 1 of 2");
    EXPECT_EQ(KtGridFooterLine("d  ", "", 30), "d  ");
}

} // namespace
