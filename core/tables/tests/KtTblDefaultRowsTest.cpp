// The start-up rows of the colour, solid colour, width and style tables, as
// typed from their lists, the lists other code reads directly, and the
// pattern files of the property folder.
#include "core/tables/KtTblDefaultRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/tests/KtTblStartupFixture.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Reads rows in two ways: Value and StoredName name the base class in the call, which bypasses a
// table's override, while Key goes through the table's own method.
class KtTblDefaultRowsTest : public KtTblStartupTest {
protected:
    // The row as stored: the colour tables' own answers read the palette
    // of a drawing, which these start-up tables have none of.
    int32_t Value(int id, int row)
    {
        // A filler that none of the expected values equals, so a call that leaves the buffer
        // untouched shows up as a wrong value.
        int32_t v = 0x7EEEEEEE;
        EXPECT_EQ(Table(id)->KtTbl::GetRowData(row, &v, sizeof v), 4u) << id << ":" << row;
        return v;
    }
    std::string StoredName(int id, int row)
    {
        char name[64] = "";
        Table(id)->KtTbl::GetRowName(row, name, sizeof name);
        return name;
    }
    std::string Key(int id, int row)
    {
        char key[64] = "";
        Table(id)->GetRowKey(row, key, sizeof key);
        return key;
    }
};

// One expected row, shared by the colour, solid colour and width cases. The meaning of value
// depends on the table: a colour with red in the lowest byte, so 0x0000FF is red and 0xFF0000
// blue, or a line width.
struct Typed {
    int row;
    const char* name;
    const char* key; // the first alternative without "*"
    int32_t value;
};

TEST_F(KtTblDefaultRowsTest, ColorRows)
{
    KtTbl* colors = Table(kTblIdColor);
    // Base -1 and 257 rows give rows -1 to 255: By-Layer, then the 16 standard colours, then
    // palette entries from 16 on.
    ASSERT_EQ(colors->GetCount(), 257);
    EXPECT_EQ(colors->GetBase(), -1);
    const Typed standard[] = {
        {0, "Black", "black", 0x000000}, {1, "Red", "red", 0x0000FF}, {2, "Blue", "blue", 0xFF0000},
        {3, "Yellow", "yellow", 0x00FFFF}, {4, "Green", "green", 0x00FF00}, {5, "Cyan", "cyan", 0xFFFF00},
        {6, "Magenta", "magenta", 0xFF00FF}, {7, "White", "white", 0xFFFFFF}, {8, "Gray", "gray", 0xC0C0C0},
        {9, "Dark Red", "darkred", 0x000080}, {10, "Dark Blue", "darkblue", 0x800000},
        {11, "Dark Yellow", "darkyellow", 0x008080}, {12, "Dark Green", "darkgreen", 0x008000},
        {13, "Dark Cyan", "darkcyan", 0x808000}, {14, "Dark Magenta", "darkmagenta", 0x800080},
        {15, "Dark Gray", "darkgray", 0x808080},
    };
    for (const Typed& t : standard) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(colors->GetRowName(t.row), t.name);
        EXPECT_EQ(Key(kTblIdColor, t.row), t.key);
        EXPECT_EQ(Value(kTblIdColor, t.row), t.value);
        // The application's standard colours are the same list.
        EXPECT_EQ(KtApp::GetColor(t.row), uint32_t(t.value));
    }
    EXPECT_EQ(colors->GetRowName(-1), "By-Layer");
    EXPECT_EQ(Key(kTblIdColor, -1), "bylayer");
    // The first, a middle and the last palette row. They share one stored name and value, so the
    // row number is what tells them apart.
    for (int row : {16, 100, 255}) {
        EXPECT_EQ(StoredName(kTblIdColor, row), "PaletteEntry");
        EXPECT_EQ(Value(kTblIdColor, row), 0x01000000);
    }
    // The By-Layer value is no colour a palette or standard row holds.
    const int32_t byLayer = Value(kTblIdColor, -1);
    for (int row = 0; row < 256; ++row)
        ASSERT_NE(Value(kTblIdColor, row), byLayer) << row;

    // Three letters settle on Black, but "bl" begins both Black and Blue and is refused instead of
    // going to the first of them. In the last line -1 is a real row, By-Layer, and not a failure.
    EXPECT_EQ(Parse(kTblIdColor, "bla"), 0);
    EXPECT_EQ(Parse(kTblIdColor, "bl"), Hv::kidNotInTable);
    EXPECT_EQ(Parse(kTblIdColor, "dred"), 9);
    EXPECT_EQ(Parse(kTblIdColor, "dmag"), 14);
    EXPECT_EQ(Parse(kTblIdColor, "darkyel"), 11);
    EXPECT_EQ(Parse(kTblIdColor, "bylay"), -1);
}

TEST_F(KtTblDefaultRowsTest, SolidColorRows)
{
    KtTbl* solid = Table(kTblIdSolidColor);
    ASSERT_EQ(solid->GetCount(), kSolidColorCount);
    // Names and keys need not agree: row 26 is called Solid Dark Gray and has the key "grey".
    // Values may repeat, as Purple and Violet do, so a colour value does not identify a row.
    const Typed typed[] = {
        {0, "Black", "black", 0x000000}, {2, "Blue", "blue", 0xFF0000}, {8, "Apricot", "apricot", 0x4C5CFF},
        {11, "BlueGreen", "blueGreen", 0x407D00}, {25, "Solid Gray", "solidgray", 0xC0C0C0},
        {26, "Solid Dark Gray", "grey", 0x808080}, {36, "MidniteBlue", "midniteBlue", 0x5C0000},
        {49, "Purple", "purple", 0x1F0017}, {63, "Violet", "violet", 0x1F0017},
        {67, "YellowOrange", "yelloworange", 0x003BFF},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(solid->GetRowName(t.row), t.name);
        EXPECT_EQ(Key(kTblIdSolidColor, t.row), t.key);
        EXPECT_EQ(Value(kTblIdSolidColor, t.row), t.value);
        EXPECT_EQ(CAD_SolidColor(t.row), uint32_t(t.value));
    }
    // Every entry the list answers is the row's value.
    for (int row = 0; row < kSolidColorCount; ++row)
        ASSERT_EQ(CAD_SolidColor(row), uint32_t(Value(kTblIdSolidColor, row))) << row;
    // An index outside the list answers black, the same value as row 0, so callers cannot tell the
    // two apart by the result. 67 is the last row typed above and 68 the first index outside.
    for (int outside : {-1, 68, -1000, 1 << 30})
        EXPECT_EQ(CAD_SolidColor(outside), 0x000000u) << outside;
    EXPECT_EQ(Parse(kTblIdSolidColor, "sdgray"), 26);
    EXPECT_EQ(Parse(kTblIdSolidColor, "grey"), 26);
    EXPECT_EQ(Parse(kTblIdSolidColor, "apr"), 8);
}

TEST_F(KtTblDefaultRowsTest, WidthRows)
{
    KtTbl* widths = Table(kTblIdWidth);
    ASSERT_EQ(widths->GetCount(), 29);
    EXPECT_EQ(widths->GetBase(), -1);
    // Positive values are pixels and negative ones hundredths of a millimetre: "3 pixel" is 3,
    // "0.20 mm" is -20 and "2.11 mm" is -211. By-Layer holds 0. With base -1 the 29 rows end at
    // 27.
    const Typed typed[] = {
        {-1, "By-Layer", "bylayer", 0}, {0, "Hairline", "1", 1}, {1, "3 pixel", "3", 3},
        {4, "9 pixel", "9", 9}, {5, "0.05 mm", "lnwt005", -5}, {10, "0.20 mm", "lnwt020", -20},
        {16, "0.53 mm", "lnwt053", -53}, {22, "1.06 mm", "lnwt106", -106}, {25, "1.58 mm", "lnwt158", -158},
        {27, "2.11 mm", "lnwt211", -211},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(widths->GetRowName(t.row), t.name);
        EXPECT_EQ(Key(kTblIdWidth, t.row), t.key);
        EXPECT_EQ(Value(kTblIdWidth, t.row), t.value);
    }
    // One more letter moves the answer from row 1 to row 0, so a change to either row's
    // alternatives has to keep these two apart.
    EXPECT_EQ(Parse(kTblIdWidth, "thin"), 1);
    EXPECT_EQ(Parse(kTblIdWidth, "thinn"), 0);
    EXPECT_EQ(Parse(kTblIdWidth, "thickest"), 4);
    EXPECT_EQ(Parse(kTblIdWidth, "lnwt211"), 27);
}

TEST_F(KtTblDefaultRowsTest, StyleRows)
{
    KtTbl* styles = Table(kTblIdStyle);
    ASSERT_EQ(styles->GetCount(), 10);
    EXPECT_EQ(styles->GetBase(), -1);
    const struct {
        int row;
        const char* name;
        int32_t pen;
        std::vector<int32_t> lengths;
    } typed[] = {
        {-1, "By-Layer", 0, {32767}}, {0, "Solid", 0, {32767}}, {1, "Short Dash", 0, {4, 2}},
        {2, "Long Dash", 0, {8, 4}}, {3, "Center Line", 0, {20, 4, 4, 4}}, {4, "Phantom", 0, {20, 4, 4, 4, 4, 4}},
        {5, "Dotted", 2, {1, 4}}, {6, "Dash Dot", 3, {8, 4, 1, 4}}, {7, "Divided", 4, {8, 4, 1, 4, 1, 4}},
        {8, "Border", 0, {8, 4, 8, 4, 1, 4}},
    };
    for (const auto& t : typed) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(styles->GetRowName(t.row), t.name);
        KtStyle s;
        // Every field starts as 0x5555, so one that the row data does not fill is noticed. The 56
        // bytes are two 4 byte numbers and twelve 4 byte lengths.
        s.penStyle = s.count = 0x5555;
        std::fill(std::begin(s.lengths), std::end(s.lengths), 0x5555);
        ASSERT_EQ(styles->GetRowData(t.row, &s, sizeof s), 56u);
        EXPECT_EQ(s.penStyle, t.pen);
        EXPECT_EQ(s.count, int32_t(t.lengths.size()));
        // Lengths past the count must be zero, not left over: Short Dash has count 2 and gives 4,
        // 2 and then ten zeros.
        for (size_t k = 0; k < 12; ++k)
            EXPECT_EQ(s.lengths[k], k < t.lengths.size() ? t.lengths[k] : 0) << k;
    }
    // Several words lead to one row, and close ones must not mix: "short dash" is row 1, "dashed"
    // row 2 and "dash dot" row 6.
    EXPECT_EQ(Parse(kTblIdStyle, "hidden"), 1);
    EXPECT_EQ(Parse(kTblIdStyle, "short dash"), 1);
    EXPECT_EQ(Parse(kTblIdStyle, "dashed"), 2);
    EXPECT_EQ(Parse(kTblIdStyle, "continuous"), 0);
    EXPECT_EQ(Parse(kTblIdStyle, "dash dot"), 6);
    EXPECT_EQ(Parse(kTblIdStyle, "cen"), 3);
}

TEST_F(KtTblDefaultRowsTest, PatternFilesOfThePropertyFolder)
{
    namespace fs = std::filesystem;
    const std::string folder = m_folder + "/Properties";
    // A directory whose name ends in the extension, to show that directories are not listed as
    // pattern files.
    fs::create_directories(folder + "/Folder.LIN");
    // Two of these five count. The extension matches in any case but has to stand last and with
    // its dot, which rules out "LIN" and "d.Lin.bak". b.lin is created before a.LIN, so the
    // expected order does not follow creation.
    for (const char* name : {"b.lin", "a.LIN", "c.txt", "LIN", "d.Lin.bak"})
        std::ofstream(folder + "/" + name) << "*X,x\n";
    // The folder may be set bare or with a closing slash or backslash; the paths come out the
    // same, with a single slash before the file name.
    const struct {
        std::string setting;
    } settings[] = {{folder}, {folder + "/"}, {folder + "\\"}};
    for (const auto& s : settings) {
        SCOPED_TRACE(s.setting);
        ASSERT_EQ(KtIni::SetString(kPathProperty, s.setting.c_str()), KT_STATUS_OK);
        const std::vector<KtTblPatternFile> files = KtTblPropertyFiles(".LIN");
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].name, "a.LIN");
        EXPECT_EQ(files[0].path, folder + "/a.LIN");
        EXPECT_EQ(files[1].name, "b.lin");
        EXPECT_EQ(files[1].path, folder + "/b.lin");
    }
    // The style builder still succeeds with its built-in rows.
    KtTbl styles;
    EXPECT_EQ(CAD_TblInitStyles(&styles), 1);
    // Still the ten built-in rows, although the folder set at this point holds two .LIN files.
    EXPECT_EQ(styles.GetCount(), 10);
    // A folder that is missing or not set holds no files.
    KtIni::SetString(kPathProperty, (folder + "/missing").c_str());
    EXPECT_TRUE(KtTblPropertyFiles(".LIN").empty());
    KtIni::SetString(kPathProperty, "");
    EXPECT_TRUE(KtTblPropertyFiles(".LIN").empty());
}

TEST_F(KtTblDefaultRowsTest, BuildersStopAtARefusedRow)
{
    struct Refusing : KtTbl {
        // The count is read before adding, so rows one to three go in and the fourth is refused.
        int AddRow(KtRow* row) override { return GetCount() < 3 ? KtTbl::AddRow(row) : Hv::kidNotInTable; }
    };
    // The four builders share one contract: 0 as soon as a row is refused, with no rollback, and 0
    // for a null table.
    for (int (*build)(KtTbl*) : {CAD_TblInitColors, CAD_TblInitSolidColors, CAD_TblInitWidths, CAD_TblInitStyles}) {
        Refusing t;
        EXPECT_EQ(build(&t), 0);
        EXPECT_EQ(t.GetCount(), 3); // the rows already added stay
        EXPECT_EQ(build(nullptr), 0);
    }
}

TEST_F(KtTblDefaultRowsTest, ARefusedRowStopsTheStartUpOrder)
{
    // Colours, solid colours, styles and fonts come first; widths after the
    // snap and lock tables and before the pattern and sheet tables.
    struct Refusing : KtTbl {
        int AddRow(KtRow* /*row*/) override { return Hv::kidNotInTable; }
    };
    // Each case replaces one table by one that refuses its rows, then looks at which tables were
    // filled before the stop and which stayed empty. When the colours refuse, not even the solid
    // colours are reached.
    const struct {
        int refusing;
        std::vector<int> filled; // tables with rows
        std::vector<int> empty;  // tables the order did not reach
    } cases[] = {
        {kTblIdColor, {}, {kTblIdSolidColor, kTblIdStyle, kTblIdFont, kTblIdPrintOrientation, kTblIdWidth}},
        {kTblIdStyle, {kTblIdColor, kTblIdSolidColor}, {kTblIdFont, kTblIdPrintOrientation, kTblIdWidth}},
        // A font scan that stops early still lets the order go on.
        {kTblIdFont, {kTblIdColor, kTblIdStyle, kTblIdPrintOrientation, kTblIdWidth, kTblIdPattern}, {kTblIdFont}},
        {kTblIdWidth, {kTblIdColor, kTblIdFont, kTblIdPrintOrientation, kTblIdSnap, kTblIdLock},
            {kTblIdPattern, kTblIdSheet}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusing);
        // The old set is destroyed before the new one is built. With the assignment alone, both
        // would exist while the tables are being filled.
        m_tables.reset();
        // The callback supplies the table object for each id, which lets one be swapped while the
        // others stay the real ones.
        m_tables = KtTablesInitTables([&](int id) -> KtTbl* {
            if (id == c.refusing)
                return new Refusing;
            return KtTablesGetTableObject(id);
        });
        for (int id : c.filled)
            EXPECT_GT(Table(id)->GetCount(), 0) << id;
        // Tables the order did not reach still exist and can be asked for their count; they just
        // have no rows.
        for (int id : c.empty)
            EXPECT_EQ(Table(id)->GetCount(), 0) << id;
    }
}

} // namespace
