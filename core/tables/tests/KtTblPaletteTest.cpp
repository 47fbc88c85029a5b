// The palette of a drawing and the colour tables over it: index conversions,
// the classic palette, nearest colours, merging, the palette record and the
// palette text file against hand-written fixtures, damaged sources that
// leave the palette as it was, and the drop-down answers.
#include "core/tables/KtTblPalette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/tests/KtTblColorRowsFixture.h"
#include "platform/PfArchive.h"
#include "platform/PfTextCodec.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The test data folder comes in as a macro from the build. Fixture names are appended with a
// leading slash, so its value needs no slash at the end.
const std::string kData = KT_TABLES_TEST_DATA;

// A file that cannot be opened gives an empty vector instead of an error, so a test must check the
// size, or compare with something known to be non-empty, before it relies on the bytes.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    // Binary mode keeps CR LF pairs and zero bytes as they are on disk. In text mode some
    // platforms would change them and the byte comparisons would no longer mean anything.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before a test hands the path to the palette. An existing file is overwritten.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A palette that answers a kind of AutoCAD palette, as the drawing exchange
// will.
class AcadPalette : public KtTbl_PALETTE {
public:
    // Returns the public field, so a test can change the answer between two loads of the same
    // object.
    int IsACADPalette() override { return kind; }
    int kind = 0;
};

// Gives each test its own table set and one active drawing, with the classic palette loaded. The
// active drawing, the hue function and the settings are shared state outside the fixture, which is
// why TearDown puts them back.
class KtTblPaletteTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        // The drawing must have its tables before it becomes active and before Palette() is
        // called, because Palette() dereferences what the drawing answers.
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        // The colour table is filled before the palette loads, since loading can also rewrite rows
        // of the colour table, as the AutoCAD palette test checks at colour row 9.
        FillColorRows();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // half-built palette.
        ASSERT_EQ(Palette().LoadHalvern4Palette(), 1);
    }
    void TearDown() override
    {
        // Undoes the replacement made by the sort order test, which would otherwise stay in force
        // for later tests in the same process.
        KtTblSetRgbToHls(nullptr);
        // The active pointer is cleared while the drawing still exists, so it never points at a
        // destroyed object. The drawing then goes before the table set that created its tables.
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        // Tests change the property folder and the palette order. Without this reset the next test
        // would start from those values.
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    // The colour table's rows as start-up gives them.
    void FillColorRows() { KtTblFillStartColorRows(*m_tables); }
    // Asks the drawing again on each call instead of keeping a reference. The drawing must
    // therefore still exist, though it need not be the active one.
    KtTbl_PALETTE& Palette() { return *KtTblPaletteOf(m_drawing.get()); }
    // The colour table is looked up without a drawing, unlike the palette, which belongs to one.
    KtTbl_COLOR& Colors() { return *dynamic_cast<KtTbl_COLOR*>(m_tables->GetTablePtr(kTblIdColor, nullptr)); }
    std::string Name(int row) { return Palette().GetRowName(row); }
    std::string Keyword(int row)
    {
        // The buffer starts as an empty string, so a row for which nothing is written reads as
        // having no keyword.
        char text[256] = "";
        Palette().GetRowParse(row, text, sizeof text);
        return text;
    }
    // Turns the success flag and the output row into one value: the row found, or kidNotInTable if
    // the text was refused. Row -1 is a real answer here, given for "bylayer".
    int Parse(KtTbl& table, const char* text)
    {
        int row = Hv::kidNotInTable;
        return table.ParseRow(0, nullptr, text, &row) ? row : Hv::kidNotInTable;
    }
    std::vector<uint8_t> Record()
    {
        KtMemFile file;
        KtSaveContext context(nullptr, &file);
        Palette().Save_CAD3D(context);
        // The context is flushed before the bytes are taken, so that nothing it still holds is
        // missing from the result.
        context.Flush();
        return file.GetData();
    }
    // Loads bytes into the drawing's palette and passes on its answer, -1 for success. Exceptions
    // go through to the caller. With the default version the record starts at the row count; a
    // version 401 record has two more bytes in front.
    int LoadRecord(const std::vector<uint8_t>& bytes, uint32_t flags = 0, uint16_t version = 415)
    {
        KtMemFile file(bytes);
        KtLoad load(nullptr, &file, flags);
        load.SetVersion(version);
        return Palette().Load_CAD3D(load);
    }
    // Rows 8 onward as "name|keyword|rgb" lines, to compare whole palettes.
    std::vector<std::string> Rows()
    {
        // The loop starts at row 0, so an element's index is its row number. The record test
        // relies on this when it picks out read[11] and read[12].
        std::vector<std::string> rows;
        for (int row = 0; row < Palette().GetCount(); ++row)
            rows.push_back(Name(row) + "|" + Keyword(row) + "|" + std::to_string(Palette().GetRGB(row)));
        return rows;
    }
    std::string Temp(const char* name) const { return m_folder + "/" + name; }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
};

TEST_F(KtTblPaletteTest, IndexConversionsAreInverse)
{
    // Both directions are checked over the whole range 0 to 255, which proves that no two rows
    // share an index.
    for (int index = 0; index < 256; ++index) {
        EXPECT_EQ(KtTbl_PALETTE::PALtoCOLOR(KtTbl_COLOR::COLORtoPAL(index)), index);
        EXPECT_EQ(KtTbl_COLOR::COLORtoPAL(KtTbl_PALETTE::PALtoCOLOR(index)), index);
    }
    // These are the edges of the three ranges. Rows 0 to 7 keep their number, rows 8 to 247 move
    // up by 8 (20 becomes 28), and rows 248 to 255 move down by 240 (248 becomes 8). The value -1
    // passes through unchanged.
    const int cases[][2] = {{-1, -1}, {0, 0}, {7, 7}, {8, 16}, {20, 28}, {247, 255}, {248, 8}, {255, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(KtTbl_PALETTE::PALtoCOLOR(c[0]), c[1]) << c[0];
    EXPECT_EQ(KtTbl_COLOR::COLORtoPAL(8), 248);
    EXPECT_EQ(KtTbl_COLOR::COLORtoPAL(16), 8);
    EXPECT_EQ(KtTbl_COLOR::COLORtoPAL(-1), -1);
}

TEST_F(KtTblPaletteTest, ClassicPaletteHasItsThreeBands)
{
    KtTbl_PALETTE& p = Palette();
    ASSERT_EQ(p.GetCount(), kPaletteRows);
    // The samples sit on the borders: 7 and 8, then 67 and 68 where the defined user rows end,
    // then 247 and 248 where the dark band begins. An undefined row has the word Undefined as both
    // name and keyword, and kColorNone as its colour.
    const struct {
        int row;
        const char* name;
        const char* keyword;
        PfColorRef rgb;
    } cases[] = {
        {0, "Black", "bla*ck", PfRgb(0, 0, 0)},
        {2, "Blue", "blu*e", PfRgb(0, 0, 255)},
        {7, "White", "whi*te", PfRgb(255, 255, 255)},
        {8, "Apricot", "apr*icot", PfRgb(255, 92, 76)},
        {26, "Solid Dark Gray", "grey|soliddarkgray|sdgray", PfRgb(128, 128, 128)},
        {67, "YellowOrange", "yellowo*range", PfRgb(255, 59, 0)},
        {68, "Undefined", "Undefined", kColorNone},
        {247, "Undefined", "Undefined", kColorNone},
        {248, "Gray", "gray", PfRgb(192, 192, 192)},
        {251, "Dark Yellow", "darkyel*low|dyel", PfRgb(128, 128, 0)},
        {255, "Dark Gray", "darkgray|dgray", PfRgb(128, 128, 128)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Name(c.row), c.name);
        EXPECT_EQ(Keyword(c.row), c.keyword);
        EXPECT_EQ(p.GetRGB(c.row), c.rgb);
    }
    EXPECT_EQ(Parse(p, "apricot"), 8);
    // A keyword can hold several words separated by bars, and any of those tried here finds the
    // row. "dred" is an alternative and not the row's name, Dark Red.
    EXPECT_EQ(Parse(p, "dred"), 249);
    EXPECT_EQ(Parse(p, "sgray"), 25);
    // Outside the table, and row -1 without a layer: no colour, no message.
    EXPECT_EQ(p.GetRGB(256), kColorNone);
    EXPECT_EQ(p.GetRGB(-5), kColorNone);
    EXPECT_EQ(p.GetRGB(-1), kColorNone);
    EXPECT_EQ(m_out.boxes.size(), 0u);
}

TEST_F(KtTblPaletteTest, NearestRow)
{
    // The first query has two exact holders, rows 25 and 248, and the lower one wins. The colour
    // (250, 90, 80) is in no row; it differs from Apricot, (255, 92, 76), by only 5, 2 and 4.
    KtTbl_PALETTE& p = Palette();
    // Exact colours held by several rows give the first of them.
    EXPECT_EQ(p.FindClosestRow(PfRgb(192, 192, 192)), 25);
    EXPECT_EQ(p.FindClosestRow(PfRgb(23, 0, 31)), 49); // Purple before Violet
    EXPECT_EQ(p.FindClosestRow(PfRgb(250, 90, 80)), 8);
    EXPECT_EQ(p.FindClosestColor(PfRgb(250, 90, 80)), PfRgb(255, 92, 76));

    // Equally near to rows 3 and 10: the lower row.
    p.BeginPalette();
    // Two filler rows take places 8 and 9, so that the third lands on row 10. The query (255, 255,
    // 1) is then one step of blue away from row 3, (255, 255, 0), and one step from row 10, (255,
    // 255, 2).
    const PfColorRef far = PfRgb(0, 0, 100), ten = PfRgb(255, 255, 2);
    p.AddRow(new KtRow("Eight", "eight", &far, 4));
    p.AddRow(new KtRow("Nine", "nine", &far, 4));
    p.AddRow(new KtRow("Ten", "ten", &ten, 4));
    p.EndPalette();
    EXPECT_EQ(p.GetRGB(10), PfRgb(255, 255, 2));
    EXPECT_EQ(p.FindClosestRow(PfRgb(255, 255, 1)), 3);

    // No defined row at all.
    KtTbl_PALETTE empty;
    // This palette stands alone and holds nothing but undefined rows. They must not count as
    // candidates, so the search answers -1 and the colour answer is kColorNone.
    const uint32_t none = kColorNone;
    for (int k = 0; k < 4; ++k)
        empty.AddRow(new KtRow("Undefined", nullptr, &none, 4));
    EXPECT_EQ(empty.FindClosestRow(PfRgb(1, 2, 3)), -1);
    EXPECT_EQ(empty.FindClosestColor(PfRgb(1, 2, 3)), kColorNone);
}

TEST_F(KtTblPaletteTest, MergeFillsTheFirstUndefinedRow)
{
    KtTbl_PALETTE& p = Palette();
    // The flag starts at 7, a value Merge is not expected to write, so the test can tell "left
    // alone" from "set to 0". It is left alone for kColorNone and for a colour the palette already
    // holds, and in the second case the existing name stays too.
    int flag = 7;
    EXPECT_EQ(p.Merge(kColorNone, "x", &flag), 0);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(p.Merge(PfRgb(255, 92, 76), "Other,other", &flag), 8);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(Name(8), "Apricot");

    // The text is a name, a comma and a keyword. With no keyword, or an empty one, the name is
    // used in lower case without blanks: "Deep Sea" gives "deepsea". If the name has no letters
    // the keyword comes from the colour, as "123" gives "r1g2b5". A null text takes both from the
    // colour. The order of the cases matters, because each takes the next undefined row.
    const struct {
        PfColorRef rgb;
        const char* text;
        int row;
        const char* name;
        const char* keyword;
    } cases[] = {
        {PfRgb(1, 2, 3), "Moss,moss*green", 68, "Moss", "moss*green"},
        {PfRgb(1, 2, 4), "Deep Sea", 69, "Deep Sea", "deepsea"},
        {PfRgb(1, 2, 5), "123", 70, "123", "r1g2b5"},
        {PfRgb(1, 2, 6), nullptr, 71, "RGB(1,2,6)", "r1g2b6"},
        {PfRgb(1, 2, 7), "Pond,", 72, "Pond", "pond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Reset to 7 for each case, so the 0 that follows must have been written by this call.
        flag = 7;
        EXPECT_EQ(p.Merge(c.rgb, c.text, &flag), c.row);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(Name(c.row), c.name);
        EXPECT_EQ(Keyword(c.row), c.keyword);
        EXPECT_EQ(p.GetRGB(c.row), c.rgb);
    }
    // The keyword index follows the merged rows.
    EXPECT_EQ(Parse(p, "mossgreen"), 68);

    // A full palette answers the nearest row and says so.
    for (int k = 0; p.GetRGB(247) == kColorNone && k < 300; ++k)
        p.Merge(PfRgb(10, uint8_t(k), 200), nullptr, nullptr);
    // Five merged rows end at 72, which leaves 175 to fill up to row 247. The loop offers 256
    // different green values, so that is enough, and its bound of 300 stops it if the palette
    // never fills. The assertion then catches that case.
    ASSERT_NE(p.GetRGB(247), kColorNone);
    flag = 0;
    // The colour is one step of red away from Apricot and no row is free, so row 8 is the answer,
    // the flag becomes 1 and the new name is dropped.
    EXPECT_EQ(p.Merge(PfRgb(254, 92, 76), "Late,late", &flag), 8);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(p.GetCount(), kPaletteRows);
}

TEST_F(KtTblPaletteTest, RecordEqualsTheHandWrittenFixture)
{
    const std::vector<uint8_t> fixture = ReadBytes(kData + "/classic-palette.rec");
    // A missing fixture would read as zero bytes, so the size is settled before anything is
    // compared with it.
    ASSERT_EQ(fixture.size(), 2305u);
    EXPECT_EQ(Record(), fixture);

    // Read into a changed palette, the fixture gives the classic rows back;
    // its undefined rows come back without keywords.
    const std::vector<std::string> classic = Rows();
    // Changes the palette first, so the load has to clear what was there. If it only added rows,
    // this extra colour would show up in the comparison below.
    Palette().Merge(PfRgb(9, 9, 9), "Nine,nine", nullptr);
    ASSERT_EQ(LoadRecord(fixture), -1);
    const std::vector<std::string> read = Rows();
    ASSERT_EQ(read.size(), classic.size());
    for (int row = 0; row < kPaletteRows; ++row) {
        // The undefined user rows are compared with a written-out text, since in the classic
        // palette their keyword is "Undefined" and after reading it is empty. Rows 11 and 12 are
        // left out here and checked on their own below.
        if (row >= kClassicColorRows && row < kPaletteUserEnd) {
            EXPECT_EQ(read[size_t(row)], "Undefined||" + std::to_string(kColorNone)) << row;
        } else if (row != 11 && row != 12) {
            EXPECT_EQ(read[size_t(row)], classic[size_t(row)]) << row;
        }
    }
    // A keyword stored as the name alone comes back as the name made a keyword.
    EXPECT_EQ(read[11], "BlueGreen|bluegreen|" + std::to_string(PfRgb(0, 125, 64)));
    EXPECT_EQ(read[12], "BlueGrey|bluegrey|" + std::to_string(PfRgb(41, 23, 64)));
    // Saving once more gives the same bytes even though some keywords changed on reading, so a
    // save and load cycle does not drift.
    EXPECT_EQ(Record(), fixture);
}

TEST_F(KtTblPaletteTest, RecordTextsOfRows)
{
    KtTbl_PALETTE& p = Palette();
    p.BeginPalette();
    const PfColorRef c1 = PfRgb(1, 2, 3), c2 = PfRgb(4, 5, 6), c3 = PfRgb(7, 8, 9);
    p.AddRow(new KtRow("rgb(1,2,3)", "r1g2b3", &c1, 4)); // its own colour's name: no text
    p.AddRow(new KtRow("Moss", "MOSS", &c2, 4));          // keyword equals name: the name alone
    p.AddRow(new KtRow("Gr\u00fcn", "gr\u00fcn*e", &c3, 4));
    p.EndPalette();
    const std::vector<uint8_t> bytes = Record();
    // The count 240 comes first, in four bytes with the lowest first. Each row then has four
    // colour bytes, a length byte and its text in Windows-1252. The text of the third row is 11
    // bytes long because each u-umlaut takes one byte there. The last five bytes are the first
    // undefined row: kColorNone and an empty text.
    const std::vector<uint8_t> head = {240, 0, 0, 0, 1, 2, 3, 0, 0, 4, 5, 6, 0, 4, 'M', 'o', 's', 's', 7, 8, 9, 0,
        11, 'G', 'r', 0xfc, 'n', ',', 'g', 'r', 0xfc, 'n', '*', 'e', 0, 0, 0, 1, 0};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(head.size())), head);

    // Reading normalizes what was written. The missing text of row 8 is rebuilt from the colour
    // with RGB in capitals, and "MOSS", which was not stored, returns as "moss" made from the
    // name.
    ASSERT_EQ(LoadRecord(bytes), -1);
    EXPECT_EQ(Name(8), "RGB(1,2,3)");
    EXPECT_EQ(Keyword(8), "r1g2b3");
    EXPECT_EQ(Name(9), "Moss");
    EXPECT_EQ(Keyword(9), "moss");
    EXPECT_EQ(Name(10), "Gr\u00fcn");
    EXPECT_EQ(Keyword(10), "gr\u00fcn*e");
    EXPECT_EQ(Name(11), "Undefined");
}

// A record of entries as given (colour, text), after a count.
std::vector<uint8_t> MakeRecord(uint32_t count, const std::vector<std::pair<uint32_t, std::string>>& entries)
{
    KtMemFile file;
    KtSaveContext context(nullptr, &file);
    // The count is written as given and not taken from the number of entries. That is how the
    // tests build records that claim more rows than they hold.
    context.WriteUInt(count);
    for (const auto& [rgb, text] : entries) {
        context.WriteUInt(rgb);
        context.WriteString(text);
    }
    context.Flush();
    return file.GetData();
}

TEST_F(KtTblPaletteTest, DamagedRecordsLeaveThePaletteAsItWas)
{
    // Taken once before all cases: every case must leave the palette unchanged, so the same rows
    // are expected after each of them.
    const std::vector<std::string> classic = Rows();
    // The half-way case holds two complete entries, so a reader that stored rows as it went would
    // leave One and Two behind. The count 2^31 would be negative as a signed 32-bit number. In the
    // text case the length byte says 200 but only one byte follows.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut after the count", MakeRecord(240, {})},
        {"cut half-way", MakeRecord(240, {{PfRgb(1, 1, 1), "One,one"}, {PfRgb(2, 2, 2), "Two"}})},
        {"count 2^31", MakeRecord(0x80000000u, {{PfRgb(1, 1, 1), "One"}})},
        {"count 2^32 - 1", MakeRecord(0xFFFFFFFFu, {})},
        {"text longer than the record", {1, 0, 0, 0, 1, 2, 3, 0, 200, 'a'}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The exception has to reach the caller and the palette has to be untouched at that
        // moment. The next line checks the second half.
        EXPECT_THROW(LoadRecord(c.bytes), PfArchiveError);
        EXPECT_EQ(Rows(), classic);
    }
}

TEST_F(KtTblPaletteTest, RecordEntriesBeyondTheBandAndLongTexts)
{
    std::vector<std::pair<uint32_t, std::string>> entries;
    std::string longName;
    // This makes 300 characters in 600 bytes, so a limit counted in characters gives a different
    // result from one counted in bytes.
    for (int k = 0; k < 300; ++k)
        longName += "\u00e4"; // two bytes, one character
    entries.push_back({PfRgb(1, 1, 1), longName + ",kw"});
    // An undefined entry still takes its place. Entry 0 goes to row 8, this one to row 9, and the
    // next, a colour with no text, to row 10 with a name made from its colour.
    entries.push_back({kColorNone, ""});
    entries.push_back({PfRgb(3, 3, 3), ""});
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // Brings the list to 250 entries. Entry 239, named C239, falls on row 247, the last user row,
    // and the ten after it have no row to go to.
    for (int k = 3; k < 250; ++k)
        entries.push_back({PfRgb(4, 4, uint8_t(k)), "C" + std::to_string(k)});
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    ASSERT_EQ(LoadRecord(MakeRecord(uint32_t(entries.size()), entries)), -1);
    KtTbl_PALETTE& p = Palette();
    EXPECT_EQ(p.GetCount(), kPaletteRows);
    // Cut to 255 characters before it is split: the keyword is lost.
    const std::string name = p.GetRowName(8);
    // The letter takes two bytes in UTF-8, so a cut between them would leave invalid text.
    EXPECT_TRUE(PfTextCodec::IsValidUtf8(name));
    std::string whole;
    {
        KtRow* row = p.GetRowPtr(8);
        whole = row->Name();
    }
    // The 255 characters kept are all from the name, so the comma and the keyword after it are
    // gone.
    EXPECT_EQ(PfTextCodec::CodePointCount(whole), 255u);
    EXPECT_EQ(Name(9), "Undefined");
    EXPECT_EQ(Keyword(9), "");
    EXPECT_EQ(Name(10), "RGB(3,3,3)");
    EXPECT_EQ(Keyword(10), "r3g3b3");
    // Entries after the 240th are read and ignored; the dark band stays.
    EXPECT_EQ(Name(247), "C239");
    EXPECT_EQ(Name(248), "Gray");
}

TEST_F(KtTblPaletteTest, VersionAndMergingReads)
{
    // A version-401 record begins with the table revision.
    std::vector<uint8_t> bytes = MakeRecord(1, {{PfRgb(5, 6, 7), "Five,five"}});
    // Two bytes in front of the count, lowest first: 0x34 and 0x12 are read as 0x1234.
    bytes.insert(bytes.begin(), {0x34, 0x12});
    KtMemFile file(bytes);
    // The loader is built here and not through LoadRecord, because the test asks it for the table
    // revision afterwards. The version has to be set before the palette reads, since it decides
    // whether those two bytes are expected.
    KtLoad load(nullptr, &file);
    load.SetVersion(401);
    ASSERT_EQ(Palette().Load_CAD3D(load), -1);
    EXPECT_EQ(load.TableRevision(), 0x1234);
    EXPECT_EQ(Name(8), "Five");
    EXPECT_EQ(Name(9), "Undefined");

    // Read into another drawing: merged, the palette is not cleared.
    ASSERT_EQ(Palette().LoadHalvern4Palette(), 1);
    // The three entries show the three outcomes of a merge. A colour already in row 8 keeps its
    // old name, a new colour goes to row 68, the first undefined one, and an undefined entry takes
    // no row.
    const std::vector<uint8_t> merge = MakeRecord(3,
        {{PfRgb(255, 92, 76), "Apricot2,apr"}, {PfRgb(9, 8, 7), "Mud,mud"}, {kColorNone, ""}});
    ASSERT_EQ(LoadRecord(merge, KtLoad::kLoadMerge), -1);
    EXPECT_EQ(Name(8), "Apricot");
    EXPECT_EQ(Name(68), "Mud");
    EXPECT_EQ(Name(69), "Undefined");
    EXPECT_EQ(Palette().GetCount(), kPaletteRows);
}

TEST_F(KtTblPaletteTest, PaletteFileLinesAsTheReaderJudgesThem)
{
    ASSERT_EQ(Palette().LoadPaletteFile((kData + "/edge-cases.PAL").c_str()), 1);
    // A skipped line uses up no row, so the accepted lines follow one another from row 8 without
    // gaps. Rows 19 and 20 are missing from this table because they are checked separately below
    // it.
    const struct {
        int row;
        const char* name;
        const char* keyword;
        PfColorRef rgb;
    } cases[] = {
        {8, "HexRed", "hex*red", PfRgb(16, 32, 48)},      // 0x10
        {9, "Partial", "partial", PfRgb(12, 0, 0)},       // 12abc; 256 skipped the line before
        {10, "Letters", "letters", PfRgb(0, 1, 1)},       // letters read as 0; two numbers skipped
        {11, "RGB(7,7,7)", "r7g7b7", PfRgb(7, 7, 7)},     // an empty fourth field; Red and yellow skipped
        {12, "Zeros", "zeros", PfRgb(0, 0, 1)},           // -0 and 0x; -5 and an overflow skipped
        {13, "Bad Key", "badkey", PfRgb(11, 22, 33)},     // a keyword with a blank is not one
        {14, "2nd Coat", "ndcoat", PfRgb(14, 14, 14)},    // no keyword: the normalized name
        {15, "123", "r15g15b15", PfRgb(15, 15, 15)},      // a name without letters
        {16, "Spaced Out", "spa*ced|out", PfRgb(21, 22, 23)},
        {17, "Gr\u00fcn", "gr\u00fcn", PfRgb(10, 20, 30)}, // Windows-1252
        {18, "Nul", "nul", PfRgb(1, 2, 3)},                // a zero byte ends the line
        {21, "Undefined", "Undefined", kColorNone},
        {247, "Undefined", "Undefined", kColorNone},
        {248, "Gray", "gray", PfRgb(192, 192, 192)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(Name(c.row), c.name);
        EXPECT_EQ(Keyword(c.row), c.keyword);
        EXPECT_EQ(Palette().GetRGB(c.row), c.rgb);
    }
    // An undefined Windows-1252 byte still gives valid text.
    const std::string odd = Name(19);
    EXPECT_TRUE(PfTextCodec::IsValidUtf8(odd));
    // Only the text on both sides of the odd byte is fixed. What stands in its place may be
    // anything that is valid UTF-8.
    EXPECT_EQ(odd.substr(0, 3), "Odd");
    EXPECT_EQ(odd.substr(odd.size() - 4), "Name");
    // A long line is read in pieces of 255 characters: the first piece is a
    // row, the rest a line of one field.
    EXPECT_EQ(Palette().GetRowPtr(20)->Name(), std::string(255 - 12, 'L'));
    EXPECT_EQ(Palette().GetCount(), kPaletteRows);
    // Lines the reader rejects are passed over silently, so a file with faulty lines still loads
    // without a message.
    EXPECT_EQ(m_out.boxes.size(), 0u);
}

TEST_F(KtTblPaletteTest, PaletteFileLimits)
{
    // More than 240 usable lines: reading stops with row 247.
    std::string text;
    for (int k = 0; k < 300; ++k)
        text += std::to_string(k % 256) + "," + std::to_string(k / 256) + ",9,\t\t\tC" + std::to_string(k) + ",\tc\r\n";
    WriteBytes(Temp("many.PAL"), text);
    ASSERT_EQ(Palette().LoadPaletteFile(Temp("many.PAL").c_str()), 1);
    EXPECT_EQ(Name(247), "C239");
    EXPECT_EQ(Name(248), "Gray");
    // All 256 rows are now defined, which gives 16 columns against 8 for the 76 defined rows of
    // the classic palette.
    EXPECT_EQ(Palette().GetNumColumns(), 16);

    // 100,000 lines that add one row, and a line of 100,000 characters.
    text = std::string(100000, '7') + "\r\n";
    // The same colour on every line gives a single row, so row 9 must stay undefined. The long run
    // of sevens before it has no commas and yields no row at all.
    for (int k = 0; k < 100000; ++k)
        text += "1,1,1\r\n";
    WriteBytes(Temp("long.PAL"), text);
    ASSERT_EQ(Palette().LoadPaletteFile(Temp("long.PAL").c_str()), 1);
    EXPECT_EQ(Name(8), "RGB(1,1,1)");
    EXPECT_EQ(Name(9), "Undefined");
    EXPECT_EQ(Palette().GetCount(), kPaletteRows);
}

TEST_F(KtTblPaletteTest, UnreadablePaletteFilesLeaveThePalette)
{
    // Makes the palette differ from the classic one, so a failed load that put the classic rows
    // back would be noticed.
    Palette().Merge(PfRgb(9, 9, 9), "Nine,nine", nullptr);
    const std::vector<std::string> before = Rows();
    // Missing: 0 without a message.
    EXPECT_EQ(Palette().LoadPaletteFile(Temp("none.PAL").c_str()), 0);
    EXPECT_EQ(m_out.boxes.size(), 0u);
    EXPECT_EQ(Rows(), before);
    // Present but failing on its first read: reported, the palette stays whole.
    std::filesystem::create_directory(Temp("folder.PAL"));
    EXPECT_EQ(Palette().LoadPaletteFile(Temp("folder.PAL").c_str()), 0);
    // The message count runs from the start of the test. It was 0 after the missing file, so this
    // one box belongs to the folder.
    EXPECT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(Rows(), before);
}

TEST_F(KtTblPaletteTest, SavedFileEqualsTheHandWrittenFixture)
{
    ASSERT_EQ(Palette().SavePaletteFile(Temp("classic.PAL").c_str()), 1);
    EXPECT_EQ(ReadBytes(Temp("classic.PAL")), ReadBytes(kData + "/classic.PAL"));

    // A row named for its colour is written as numbers only; names go out in
    // Windows-1252 and come back the same.
    Palette().Merge(PfRgb(1, 2, 3), nullptr, nullptr);
    // The name is given in UTF-8, with two bytes for the u-umlaut, while the saved file must hold
    // the single byte 0xfc.
    Palette().Merge(PfRgb(4, 5, 6), "Gr\u00fcn,gr\u00fcn", nullptr);
    ASSERT_EQ(Palette().SavePaletteFile(Temp("more.PAL").c_str()), 1);
    const std::vector<uint8_t> bytes = ReadBytes(Temp("more.PAL"));
    const std::string saved(bytes.begin(), bytes.end());
    // The search text starts with a line end, so the first row must begin its line, and both rows
    // must be neighbours. Each number is padded to three digits. The escape \xfc ends before the
    // n, which is not a hexadecimal digit.
    EXPECT_NE(saved.find("\r\n001,002,003\r\n004,005,006,\t\t\tGr\xfcn,\tgr\xfcn\r\n"), std::string::npos);
    const std::vector<std::string> before = Rows();
    // The classic palette is loaded in between, so the two merged rows can only come back from the
    // file.
    ASSERT_EQ(Palette().LoadHalvern4Palette(), 1);
    ASSERT_EQ(Palette().LoadPaletteFile(Temp("more.PAL").c_str()), 1);
    EXPECT_EQ(Rows(), before);
}

TEST_F(KtTblPaletteTest, FailedSaveKeepsTheOldFile)
{
    // The target is a folder with a file in it: the new file cannot replace
    // it, and nothing of the attempt stays behind.
    std::filesystem::create_directory(Temp("keep.PAL"));
    WriteBytes(Temp("keep.PAL/inside"), "old");
    // Counts everything directly in the test folder. A temporary file left there by the failed
    // save would raise the number.
    const auto entries = [&] {
        return std::distance(std::filesystem::directory_iterator(m_folder), std::filesystem::directory_iterator());
    };
    const auto before = entries();
    EXPECT_EQ(Palette().SavePaletteFile(Temp("keep.PAL").c_str()), 0);
    EXPECT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(entries(), before);
    const std::vector<uint8_t> old = ReadBytes(Temp("keep.PAL/inside"));
    EXPECT_EQ(std::string(old.begin(), old.end()), "old");
    // A folder that does not exist.
    EXPECT_EQ(Palette().SavePaletteFile(Temp("no/such/x.PAL").c_str()), 0);
    // Saving must not create the folders missing from the path.
    EXPECT_FALSE(std::filesystem::exists(Temp("no")));
    EXPECT_EQ(m_out.boxes.size(), 2u);
}

TEST_F(KtTblPaletteTest, DefaultPaletteFromThePropertyFolder)
{
    // LoadDefaultPalette looks for Default.PAL in the folder named by this setting. TearDown
    // resets it.
    KtIni::SetString(kPathProperty, m_folder.c_str());
    WriteBytes(Temp("Default.PAL"), "1,2,3,\t\t\tFirst,\tfirst\r\n");
    ASSERT_EQ(Palette().LoadDefaultPalette(), 1);
    EXPECT_EQ(Name(8), "First");
    EXPECT_EQ(Name(9), "Undefined");

    // Missing, or present but unreadable: the AutoCAD palette, whose row 8
    // is ACI 10.
    std::filesystem::remove(Temp("Default.PAL"));
    ASSERT_EQ(Palette().LoadDefaultPalette(), 1);
    EXPECT_EQ(Name(8), "RGB(255,0,0)");
    // The fallback also changes what the palette says about itself: it answers 2 from here on.
    EXPECT_EQ(Palette().IsACADPalette(), 2);
    // Empties the user rows, so that the red in row 8 below must come from the second load and not
    // be left over from the first.
    Palette().BeginPalette();
    Palette().EndPalette();
    std::filesystem::create_directory(Temp("Default.PAL"));
    ASSERT_EQ(Palette().LoadDefaultPalette(), 1);
    EXPECT_EQ(Name(8), "RGB(255,0,0)");
}

TEST_F(KtTblPaletteTest, AcadPaletteRowsAndTheColourTable)
{
    auto* acad = new AcadPalette;
    // Puts the test's palette in the place of the drawing's own. The plain pointer is used
    // afterwards to switch the kind, and the test does not delete it.
    ASSERT_EQ(m_tables->Create(kTblIdColorPalette, acad, m_drawing.get()), 1);
    const struct {
        int kind;
        PfColorRef row12;
        PfColorRef row249;
    } cases[] = {{2, PfRgb(153, 76, 76), PfRgb(153, 0, 0)}, {1, PfRgb(128, 64, 64), PfRgb(128, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The kind must be set before the load, which builds its rows from it.
        acad->kind = c.kind;
        ASSERT_EQ(acad->LoadHalvern4Palette(), 1);
        EXPECT_EQ(acad->GetRGB(12), c.row12);
        EXPECT_EQ(acad->GetRowName(12), KtTblColorName(c.row12));
        EXPECT_EQ(acad->GetRGB(249), c.row249);
        EXPECT_EQ(acad->GetRowName(249), "Dark Red");
        // The colour table's own dark rows follow.
        PfColorRef own = 0;
        // The qualified call goes past the override in KtTbl_COLOR and reads the bytes stored in
        // the row. Colour row 9 corresponds to palette row 249, so loading the palette must have
        // written the same dark red there.
        Colors().KtTbl::GetRowData(9, &own, sizeof own);
        EXPECT_EQ(own, c.row249);
        EXPECT_EQ(Colors().GetRGB(9), c.row249);
    }
    // With kind 0 the same object goes back to the classic rows, so nothing of the AutoCAD rows
    // may remain in row 12.
    acad->kind = 0;
    ASSERT_EQ(acad->LoadHalvern4Palette(), 1);
    EXPECT_EQ(acad->GetRGB(12), PfRgb(41, 23, 64));
}

TEST_F(KtTblPaletteTest, ColourTableOverThePalette)
{
    // Indexes from 16 up are looked up in the palette eight rows lower: 16 gives row 8, 20 gives
    // row 12, and 200 gives row 192, which is undefined and so answers kColorNone.
    KtTbl_COLOR& colors = Colors();
    EXPECT_EQ(colors.GetRGB(-2), 0u);
    EXPECT_EQ(colors.GetRGB(-1), 0u);
    EXPECT_EQ(colors.GetRGB(3), PfRgb(255, 255, 0));
    EXPECT_EQ(colors.GetRGB(9), PfRgb(128, 0, 0));
    EXPECT_EQ(colors.GetRGB(16), PfRgb(255, 92, 76));
    EXPECT_EQ(colors.GetRGB(20), PfRgb(41, 23, 64));
    EXPECT_EQ(colors.GetRGB(200), kColorNone);
    EXPECT_EQ(colors.GetRowName(20), "BlueGrey");
    char text[64] = "";
    EXPECT_EQ(colors.GetRowParse(28, text, sizeof text), 1);
    EXPECT_STREQ(text, "cop*per");
    EXPECT_EQ(Parse(colors, "copper"), 28);
    EXPECT_EQ(Parse(colors, "dred"), 9);
    EXPECT_EQ(Parse(colors, "bylayer"), -1);
    // The answer is a colour index and not a palette row. Apricot is palette row 8 and comes back
    // as 16; dark red is row 249 and comes back as 9. Without a drawing the answer is 0.
    EXPECT_EQ(KtTbl_COLOR::FindClosestRow(m_drawing.get(), PfRgb(250, 90, 80)), 16);
    EXPECT_EQ(KtTbl_COLOR::FindClosestRow(m_drawing.get(), PfRgb(120, 120, 120)), 65); // Silver, row 57
    EXPECT_EQ(KtTbl_COLOR::FindClosestRow(m_drawing.get(), PfRgb(127, 1, 1)), 9);
    EXPECT_EQ(KtTbl_COLOR::FindClosestRow(nullptr, PfRgb(250, 90, 80)), 0);

    // The colour of a layer: By-Layer resolves through the layer's record.
    KtTblSort* layers = m_tables->GetSortPtr(kTblIdLayer, m_drawing.get());
    ASSERT_NE(layers, nullptr);
    // The second number is the layer's colour index, here 20, and the rest is zero. By-Layer, row
    // -1, must therefore give the colour of palette row 12.
    int32_t record[22] = {0, 20};
    const int layer = layers->AddRow("Beds", record, sizeof record);
    EXPECT_EQ(colors.GetRGB(-1, m_drawing.get(), layer), PfRgb(41, 23, 64));
    EXPECT_EQ(Palette().GetRGB(-1, layer), PfRgb(41, 23, 64));
    // A layer that does not exist gives 0, the same answer as no layer at all.
    EXPECT_EQ(colors.GetRGB(-1, m_drawing.get(), 12345), 0u);

    // Without any drawing, palette colours and names are none.
    KtTblDrawing::SetActive(nullptr);
    EXPECT_EQ(colors.GetRGB(20), 0u);
    // A drawing passed in is used even when none is active. Only the calls that depend on the
    // active drawing lose the palette, and row 3 keeps its colour because it needs no palette.
    EXPECT_EQ(colors.GetRGB(20, m_drawing.get()), PfRgb(41, 23, 64));
    EXPECT_EQ(colors.GetRowName(20), "");
    EXPECT_EQ(colors.GetRowName(20, text, sizeof text, m_drawing.get()), 1);
    EXPECT_STREQ(text, "BlueGrey");
    EXPECT_EQ(colors.GetRGB(3), PfRgb(255, 255, 0));
}

TEST_F(KtTblPaletteTest, SolidColoursShowTheNearestPaletteColour)
{
    auto* solid = dynamic_cast<KtTbl_SOLIDCOLOR*>(m_tables->GetTablePtr(kTblIdSolidColor, nullptr));
    ASSERT_NE(solid, nullptr);
    // This colour is in no palette row, so the stored value and the shown one, Apricot, can be
    // told apart.
    const PfColorRef stored = PfRgb(250, 90, 80);
    const int row = solid->AddRow(new KtRow("Almost", "almost", &stored, 4));
    EXPECT_EQ(solid->GetRGB(row), PfRgb(255, 92, 76));
    EXPECT_EQ(solid->GetRGB(row, m_drawing.get()), PfRgb(255, 92, 76));
    PfColorRef shown = 7;
    // Unlike the plain table read, this hands out the nearest palette colour and not the stored
    // bytes. It still reports the full size of the colour.
    EXPECT_EQ(solid->GetRowData(row, &shown, sizeof shown), sizeof shown);
    EXPECT_EQ(shown, PfRgb(255, 92, 76));
    // The nearest colour is searched for on each call, so without an active drawing the same row
    // answers 0.
    KtTblDrawing::SetActive(nullptr);
    EXPECT_EQ(solid->GetRGB(row), 0u);
    EXPECT_EQ(solid->ComboHasText(4), 1);
    EXPECT_EQ(solid->ComboHasText(2), 0);
}

TEST_F(KtTblPaletteTest, LogicalPaletteOfTheUserRows)
{
    const std::unique_ptr<KtLogPalette> gdi = Palette().GetPALETTE();
    ASSERT_NE(gdi, nullptr);
    EXPECT_EQ(gdi->palVersion, 0x300);
    // Only the defined user rows are included: rows 8 to 67 make 60 entries. Entry 0 is Apricot
    // and entry 59 is YellowOrange from row 67.
    ASSERT_EQ(gdi->palNumEntries(), 60);
    EXPECT_EQ(gdi->palPalEntry[0].peRed, 255);
    EXPECT_EQ(gdi->palPalEntry[0].peGreen, 92);
    EXPECT_EQ(gdi->palPalEntry[0].peBlue, 76);
    EXPECT_EQ(gdi->palPalEntry[59].peGreen, 59);
    EXPECT_EQ(gdi->palPalEntry[59].peFlags, 0);
}

TEST_F(KtTblPaletteTest, DropDownAnswers)
{
    KtTbl_PALETTE& p = Palette();
    EXPECT_EQ(p.GetComboStyle(), 16u + 0x202u);
    // Both calls must answer 1 for the sum to be 2.
    EXPECT_EQ(p.ComboHasText(4) + p.ComboHasText(8), 2);
    EXPECT_EQ(p.ComboHasText(1) + p.ComboHasText(2) + p.ComboHasText(16), 0);
    EXPECT_EQ(p.IsComboRowVisible(67), 1);
    EXPECT_EQ(p.IsComboRowVisible(68), 0);
    // The 76 rows are 8 basic ones, 60 user rows and 8 dark ones.
    EXPECT_EQ(p.GetNumColumns(), 8); // 76 defined rows

    char tip[64];
    // The number in the tip is the colour index plus one. Palette row 20 is colour 28 and shows
    // 29; row 249 is colour 9 and shows 10.
    EXPECT_EQ(p.GetComboTip(20, tip, sizeof tip), 1);
    EXPECT_STREQ(tip, "29: Copper");
    EXPECT_EQ(p.GetComboTip(249, tip, sizeof tip), 1);
    EXPECT_STREQ(tip, "10: Dark Red");
    // A size of 6 leaves room for five characters and the closing zero. The text is cut to fit and
    // still terminated, and the answer 0 tells the caller it is incomplete.
    EXPECT_EQ(p.GetComboTip(20, tip, 6), 0);
    EXPECT_STREQ(tip, "29: C");
}

// Hue from the red component, saturation and lightness fixed: enough to tell
// the hue order from the row order.
KtTblHls FakeHls(PfColorRef rgb)
{
    // More red gives a smaller hue, so white, with full red, has hue 0 and comes before
    // Bittersweet in hue order.
    return {uint8_t(255 - PfRefRed(rgb)), 0, 0};
}

TEST_F(KtTblPaletteTest, SortOrderFollowsTheSetting)
{
    KtTbl_PALETTE& p = Palette();
    // Row 7 white (765), row 8 apricot (423), row 10 bittersweet (217).
    const struct {
        // 0 sorts by row number, 1 by hue, 2 by rising brightness and 3 by falling brightness.
        // Brightness is the sum of the three components: for Apricot 255 + 92 + 76 = 423.
        int order;
        int a;
        int b;
        // Negative means a comes first. Row -1 comes first whichever side it is on and in either
        // order tried here, and compared with itself it gives -1 and not 0. Rows 25 and 248 hold
        // the same gray and tie, without falling back on the row number.
        int result;
    } cases[] = {
        {0, 8, 10, -1}, {0, 10, 8, 1}, {0, 8, 8, 0},
        {2, 7, 8, 1},   {2, 10, 8, -1}, {3, 7, 8, -1}, {3, 10, 8, 1},
        {1, 7, 10, -1}, {1, 10, 7, 1},
        {3, -1, 7, -1}, {3, 7, -1, 1},  {0, -1, -1, -1},
        {2, 25, 248, 0}, // equal brightness and equal hue
    };
    KtTblSetRgbToHls(FakeHls);
    for (const auto& c : cases) {
        // The order changes between comparisons with no reload of the palette, so CompareItem has
        // to use the current setting each time.
        KtIni::SetIndex(kPaletteOrder, c.order);
        EXPECT_EQ(p.CompareItem(c.a, c.b), c.result) << c.order << ": " << c.a << ", " << c.b;
    }
    // The brightest colour sorts first in order 3.
    KtIni::SetIndex(kPaletteOrder, 3);
    // Stops at row 67, the last defined row before the undefined ones. Row 7 is left out because
    // it would be compared with itself.
    for (int row = 0; row < 68; ++row)
        if (row != 7) {
            EXPECT_EQ(p.CompareItem(7, row), -1) << row;
        }
}

// Records what a swatch draws.
class RecordingDC : public KtTblSwatchDC {
public:
    void FillSolid(const tagRECT& r, PfColorRef rgb) override { Add("fill", r, rgb); }
    void Frame(const tagRECT& r, PfColorRef rgb) override { Add("frame", r, rgb); }
    void SunkenEdge(const tagRECT& r) override { Add("sunken", r, 0); }
    PfColorRef ButtonShadow() override { return PfRgb(160, 160, 160); }
    // The calls are kept in the order they were made, since a fill drawn before its frame would
    // look different from one drawn after it.
    std::vector<std::string> calls;

private:
    // Puts each call into one line of text: the action, the four edges and the colour as a decimal
    // number. A sunken edge has no colour of its own and is recorded with 0.
    void Add(const char* what, const tagRECT& r, PfColorRef rgb)
    {
        calls.push_back(std::string(what) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
            std::to_string(r.right) + "," + std::to_string(r.bottom) + " " + std::to_string(rgb));
    }
};

TEST_F(KtTblPaletteTest, SwatchesByMode)
{
    const std::string apricot = std::to_string(PfRgb(255, 92, 76));
    const tagRECT rect{10, 20, 30, 40};
    // The box face is one pixel larger at the right and bottom than the given rectangle, and the
    // plain swatch frames that area and fills one pixel inside. A list cell ends one pixel short
    // at the right, 29 for 30. When selected it gets a black frame one pixel outside the cell, a
    // white one in place of the sunken edge, then the fill.
    const struct {
        const char* name;
        int mode;
        unsigned state;
        std::vector<std::string> calls;
    } cases[] = {
        {"box face", kSwatchBoxFace, {}, {"fill 10,20,31,41 " + apricot}},
        {"other", kSwatchOther, {}, {"frame 10,20,31,41 0", "fill 11,21,30,40 " + apricot}},
        {"cell", kSwatchListCell, {}, {"sunken 10,20,29,40 0", "fill 11,21,28,39 " + apricot}},
        {"disabled cell", kSwatchListCell, kDrawItemDisabled,
            {"sunken 10,20,29,40 0", "fill 11,21,28,39 " + std::to_string(PfRgb(160, 160, 160))}},
        {"selected cell", kSwatchListCell, kDrawItemSelected,
            {"frame 9,19,30,41 0", "frame 10,20,29,40 " + std::to_string(PfRgb(255, 255, 255)),
                "fill 11,21,28,39 " + apricot}},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that the calls of one mode do not run into the next.
        RecordingDC dc;
        KtTblDrawItem item;
        item.state = c.state;
        EXPECT_EQ(Palette().DrawComboIcon(dc, 8, rect, item, c.mode), 1);
        EXPECT_EQ(dc.calls, c.calls) << c.name;
    }
}

} // namespace
