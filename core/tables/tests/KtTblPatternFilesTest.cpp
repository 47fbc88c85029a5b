// The line-pattern and hatch-pattern files of the property folder: which
// lines become style and hatch rows, the texts and numbers they are read
// with, the standard hatch files, and the hatch table's start-up rows.
#include "core/tables/KtTblPatternFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTblDefaults.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/KtNumberSettings.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The pattern files give angles in degrees and the patterns hold radians, so expected angles are
// written as parts of this: 30 in a file is compared with kPi / 6.
const double kPi = std::acos(-1.0);

// Each test starts with tables made while no property folder is named, so the user rows it finds
// are the ones it read itself. The two table pointers are borrowed from m_tables and go stale
// whenever FreshTables runs; rows and patterns fetched through them go stale too.
class KtTblPatternFilesTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // The folder must be cleared before the tables are made, because making them reads
        // whatever folder is set at that moment.
        KtIni::SetString(kPathProperty, "");
        FreshTables();
    }
    // The start-up tables again, from the property folder as set now.
    void FreshTables()
    {
        // The old set is destroyed before the new one is made, so the two do not exist side by
        // side.
        m_tables.reset();
        m_tables = KtTablesInitTables();
        // The cast gives null if the table has another type. An ASSERT in this helper leaves only
        // the helper, not the calling test, which is why some tests check the pointers again after
        // calling it.
        m_styles = dynamic_cast<KtTbl_STYLE*>(m_tables->GetTablePtr(kTblIdStyle, nullptr));
        m_hatches = dynamic_cast<KtTbl_HATCH*>(m_tables->GetTablePtr(kTblIdHatchStyle, nullptr));
        ASSERT_NE(m_styles, nullptr);
        ASSERT_NE(m_hatches, nullptr);
    }
    void TearDown() override
    {
        // The tables go while the base fixture's set-up is still in place.
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    // The user styles as "name:segments" texts.
    std::vector<std::string> Styles()
    {
        std::vector<std::string> out;
        // Row numbers start at GetBase(), not 0, so the end is base plus count. The ten start-up
        // styles take rows -1 to 8, which makes 9 the first user row.
        for (int row = kFirstUserStyleRow; row < m_styles->GetBase() + m_styles->GetCount(); ++row) {
            std::string text = m_styles->GetRowName(row) + ":";
            const KtLineStyle* style = m_styles->UserStyle(row);
            // A row without a style adds no numbers and shows as its name and a colon.
            for (int i = 0; style && i < style->segmentCount(); ++i)
                text += (i ? " " : "") + Number(style->segment(i));
            out.push_back(text);
        }
        return out;
    }
    static std::string Number(double v)
    {
        char buffer[32];
        // %g drops trailing zeros, so .5 from a file shows as 0.5 and -1 as -1. The expected texts
        // in the tests depend on this form.
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
    std::vector<std::string> Hatches()
    {
        std::vector<std::string> out;
        // Only names are collected; the number of line families has to be checked through
        // Pattern().
        for (int row = kFirstUserHatchRow; row < m_hatches->GetBase() + m_hatches->GetCount(); ++row)
            out.push_back(m_hatches->GetRowName(row));
        return out;
    }
    // Rows are added to the table as it stands, so two calls in a row accumulate unless
    // FreshTables comes between them.
    void ReadStyles(const std::string& text) { KtTblReadLineTypesText(text, "test.lin", m_styles); }
    void ReadHatches(const std::string& text) { KtTblReadHatchPatternsText(text, "test.pat", 0, m_hatches); }

    // Sole owner of the tables that the two pointers below point into.
    std::unique_ptr<KtTables> m_tables;
    KtTbl_STYLE* m_styles = nullptr;
    KtTbl_HATCH* m_hatches = nullptr;
};

TEST_F(KtTblPatternFilesTest, TheGardenFilesGiveTheirRows)
{
    const std::string folder = std::string(KT_TABLES_TEST_DATA) + "/patterns";
    ASSERT_EQ(KtIni::SetString(kPathProperty, folder.c_str()), KT_STATUS_OK);
    // Naming the folder does not change tables already made, so they are made again here.
    FreshTables();
    ASSERT_TRUE(m_styles && m_hatches);
    // Garden.lin: HEDGE and PATH; the complex FENCE and the one-value
    // BORDER are not rows.
    EXPECT_EQ(Styles(), (std::vector<std::string>{"HEDGE:0.5 -0.25 0 -0.25", "PATH:1 -0.5"}));
    const KtLineStyle* hedge = m_styles->UserStyle(9);
    ASSERT_NE(hedge, nullptr);
    EXPECT_EQ(hedge->description(), "Hedge __ . __ . __");
    EXPECT_EQ(hedge->fileName(), "Garden.lin");
    // Gaps count with their length, not their sign: 0.5 + 0.25 + 0 + 0.25 = 1.
    EXPECT_DOUBLE_EQ(hedge->loopLength(), 1.0);
    EXPECT_EQ(m_styles->UserStyle(10)->description(), "Path edge ____  ____");
    // Garden.pat: BRICK with two families and GRAVEL with one; FLAT, whose
    // lines lie on each other, is not a row.
    EXPECT_EQ(Hatches(), (std::vector<std::string>{"BRICK", "GRAVEL"}));
    // Hatch rows start at 1 and 17 of them are built in, so the first pattern from a file is row
    // 18.
    const KtHatchPattern* brick = m_hatches->Pattern(18);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->description(), "Brick running bond");
    EXPECT_EQ(brick->fileName(), "Garden.pat");
    EXPECT_EQ(brick->isACADHatch(), 0);
    ASSERT_EQ(brick->hatchLineCount(), 2);
    const KtHatchLine* course = brick->hatchLinePtr(0);
    EXPECT_DOUBLE_EQ(double(course->angle()), 0.0);
    EXPECT_DOUBLE_EQ(course->delta().y, 0.25);
    // No segments means an unbroken line.
    EXPECT_EQ(course->segmentCount(), 0);
    const KtHatchLine* joint = brick->hatchLinePtr(1);
    EXPECT_NEAR(double(joint->angle()), kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(joint->delta().x, 0.25);
    EXPECT_DOUBLE_EQ(joint->delta().y, 0.25);
    ASSERT_EQ(joint->segmentCount(), 2);
    EXPECT_DOUBLE_EQ(joint->segment(0), 0.25);
    EXPECT_DOUBLE_EQ(joint->segment(1), -0.25);
    const KtHatchPattern* gravel = m_hatches->Pattern(19);
    ASSERT_EQ(gravel->hatchLineCount(), 1);
    EXPECT_NEAR(double(gravel->hatchLinePtr(0)->angle()), kPi / 4, 1e-12);
    EXPECT_DOUBLE_EQ(gravel->hatchLinePtr(0)->delta().y, 0.125);
    // The property is kept outside the fixture, so it is put back by hand. SetUp clears it as
    // well, which covers a test that an ASSERT ended early.
    KtIni::SetString(kPathProperty, "");
}

TEST_F(KtTblPatternFilesTest, StyleLines)
{
    // Longer than a line may be: of the 254 bytes read, one is the star, which leaves 253 letters
    // for the name. The comma is lost with the rest, and the header still counts.
    const std::string wide(300, 'N');
    // A row needs an open header and then an A line with at least two values, the first not a gap.
    // Fields that are not finite numbers count as 0 and keep their place: 1,-1,abc,1e309,nan,+2
    // gives 1 -1 0 0 0 2. Names read earlier from a file are matched without regard to case, and
    // the first one stays.
    const struct {
        const char* what;
        // A std::string rather than a char pointer, so that a case can give its length and carry a
        // NUL in the middle of the text.
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"dashed", "*DASHED,d\nA,.5,-.25\n", {"DASHED:0.5 -0.25"}},
        {"one value", "*X,x\nA,.5\n", {}},
        {"a gap first", "*X,x\nA,-.5,.25\n", {}},
        {"an embedded shape", "*X,x\nA,.5,-.2,[\"X\",S=.1],-.2\n", {}},
        {"not an A line", "*X,x\nB,.5,-.25\n", {}},
        {"an a line", "*X,x\n a ,.5,-.25\n", {"X:0.5 -0.25"}},
        {"an empty first field", "*X,x\n,.5,-.25\n", {}},
        {"no header", "A,.5,-.25\n", {}},
        {"a header that replaces one open", "*X,x\n*Y,y\nA,.5,-.25\n", {"Y:0.5 -0.25"}},
        {"a name read before", "*X,x\nA,.5,-.25\n*x,again\nA,1,-1\n", {"X:0.5 -0.25"}},
        {"a built-in name", "*Solid,s\nA,.5,-.25\n", {"Solid:0.5 -0.25"}},
        {"six values at most", "*X,x\nA,1,-1,2,-2,3,-3,4,-4\n", {"X:1 -1 2 -2 3 -3"}},
        {"not numbers", "*X,x\nA,1,-1,abc,1e309,nan,+2\n", {"X:1 -1 0 0 0 2"}},
        {"commas only", "*X,x\nA,,,\n", {}},
        {"a comma at the end", "*X,x\nA,.5,-.25,\n", {"X:0.5 -0.25"}},
        {"an empty name", "*,x\nA,.5,-.25\n", {}},
        {"CR LF lines", "*X,x\r\nA,.5,-.25\r\n", {"X:0.5 -0.25"}},
        {"a NUL ends the line", std::string("*X,x\nA,.5,-.25\0,7,8\n", 21), {"X:0.5 -0.25"}},
        {"an open definition at the end", "*X,x\n", {}},
        {"a comment", ";*X,x\nA,.5,-.25\n", {}},
        // The rest of a line past 254 bytes is dropped, not read as the
        // header it holds.
        {"a long comment", ";" + std::string(253, 'c') + "*Y,y\n*X,x\nA,.5,-.25\n", {"X:0.5 -0.25"}},
        {"a long header", "*X," + std::string(251, ' ') + "*Y,y\nA,.5,-.25\n", {"X:0.5 -0.25"}},
        {"a long name", "*" + wide + ",x\nA,.5,-.25\n", {std::string(253, 'N') + ":0.5 -0.25"}},
    };
    for (const auto& c : cases) {
        // Most cases use the name X. Without new tables the second X would be passed over as a
        // name read before.
        FreshTables();
        ReadStyles(c.text);
        EXPECT_EQ(Styles(), c.rows) << c.what;
    }
}

TEST_F(KtTblPatternFilesTest, AHundredThousandDefinitionsAndLinesOfAHundredThousandCharacters)
{
    // Every name new, each with its line: a row each, in file order.
    std::string lin;
    std::string pat;
    // Each name has to be checked against those before it. Going through the earlier names one by
    // one would take about five billion comparisons for each of the two texts.
    for (int k = 0; k < 100000; ++k) {
        lin += "*S" + std::to_string(k) + ",x\nA,.5,-.25\n";
        pat += "*H" + std::to_string(k) + ",x\n0,0,0,0,1\n";
    }
    ReadStyles(lin);
    ReadHatches(pat);
    ASSERT_EQ(m_styles->GetCount(), 10 + 100000);
    EXPECT_EQ(m_styles->GetRowName(kFirstUserStyleRow + 99999), "S99999");
    ASSERT_EQ(m_hatches->GetCount(), 17 + 100000);
    EXPECT_EQ(m_hatches->GetRowName(kFirstUserHatchRow + 99999), "H99999");
    // A line of a hundred thousand characters is read for its first 254;
    // what follows in it is never a line of its own.
    FreshTables();
    // The line break after the spaces is still found, so Y is read as a definition of its own.
    ReadStyles("*X,x\nA,.5,-.25" + std::string(100000, ' ') + "\n*Y,y\nA,1,-1\n");
    EXPECT_EQ(Styles(), (std::vector<std::string>{"X:0.5 -0.25", "Y:1 -1"}));
    FreshTables();
    ReadHatches("*P,d\n0,0,0,0,1" + std::string(100000, ' ') + "*Q,q\n0,0,0,0,2\n");
    EXPECT_EQ(Hatches(), (std::vector<std::string>{"P"}));
    ASSERT_NE(m_hatches->Pattern(kFirstUserHatchRow), nullptr);
    // The header of Q sits in the dropped tail of P's line, so P is still open when 0,0,0,0,2
    // arrives and takes it as its second family.
    EXPECT_EQ(m_hatches->Pattern(kFirstUserHatchRow)->hatchLineCount(), 2);
}

TEST_F(KtTblPatternFilesTest, NamesAreUtf8OrWindows1252)
{
    // Both encodings stand in one text, so the choice is not made once for the whole file. The
    // lone byte e9 before a comma is not valid UTF-8; it is taken as Windows-1252 and stored as
    // the two bytes c3 a9.
    ReadStyles("*Ros\xc3\xa9,UTF-8\nA,.5,-.25\n*Caf\xe9,1252\nA,.5,-.25\n");
    // The star and 251 letters fill 252 bytes, the first accented letter takes bytes 253 and 254,
    // and the second falls wholly past the limit.
    ReadStyles("*" + std::string(251, 'a') + "\xc3\xa9\xc3\xa9,cut\nA,.5,-.25\n");
    ASSERT_EQ(m_styles->GetCount(), 13);
    EXPECT_EQ(m_styles->GetRowName(9), "Ros\xc3\xa9");
    EXPECT_EQ(m_styles->GetRowName(10), "Caf\xc3\xa9");
    EXPECT_EQ(m_styles->UserStyle(10)->description(), "1252");
    // Cut at the byte limit without splitting the second character.
    EXPECT_EQ(m_styles->GetRowName(11), std::string(251, 'a') + "\xc3\xa9");
}

TEST_F(KtTblPatternFilesTest, ARefusedRowEndsTheFile)
{
    // Takes one row and answers kidNotInTable for later ones. It is made directly, without
    // start-up rows, so its count begins at 0.
    struct Refusing : KtTbl_STYLE {
        int AddRow(KtRow* row) override { return GetCount() < 1 ? KtTbl_STYLE::AddRow(row) : Hv::kidNotInTable; }
    };
    Refusing styles;
    KtTblReadLineTypesText("*A,a\nA,1,-1\n*B,b\nA,1,-1\n*C,c\nA,1,-1\n", "x.lin", &styles);
    EXPECT_EQ(styles.GetCount(), 1);
    struct RefusingHatches : KtTbl_HATCH {
        int AddRow(KtRow* row) override { return GetCount() < 1 ? KtTbl_HATCH::AddRow(row) : Hv::kidNotInTable; }
    };
    RefusingHatches hatches;
    KtTblReadHatchPatternsText("*A,a\n0,0,0,0,1\n*B,b\n0,0,0,0,1\n*C,c\n0,0,0,0,1\n", "x.pat", 0, &hatches);
    EXPECT_EQ(hatches.GetCount(), 1);
    // A table that is not a pattern table reads nothing.
    KtTbl plain;
    // The readers accept a plain KtTbl pointer, so whether the table can hold patterns is settled
    // while running, not by the compiler.
    KtTblReadLineTypesText("*A,a\nA,1,-1\n", "x.lin", &plain);
    KtTblReadHatchPatternsText("*A,a\n0,0,0,0,1\n", "x.pat", 0, &plain);
    EXPECT_EQ(plain.GetCount(), 0);
}

TEST_F(KtTblPatternFilesTest, HatchLines)
{
    // A family is angle, origin x and y, offset x and y, then dashes. One whose lines would fall
    // on each other (offset y of 0) or whose dashes add up to no length is dropped, and a pattern
    // left without families gives no row. In 0,x,y,0,1e309 the last field counts as 0, so that
    // family goes too. Families under a repeated name are not added to the earlier pattern.
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> rows;
        // Number of families of each expected row, in the order of rows; empty when no row is
        // expected, so the loop below then asks for no pattern.
        std::vector<int> families;
    } cases[] = {
        {"one family", "*P,d\n45, 0,0, 0,.125\n", {"P"}, {1}},
        {"lines on each other", "*P,d\n45, 0,0, 1,0\n", {}, {}},
        {"no families", "*P,d\n*Q,q\n0,0,0,0,1\n", {"Q"}, {1}},
        {"an empty first field", "*P,d\n,0,0,0,1\n0,0,0,0,1\n", {"P"}, {1}},
        {"a name read before", "*P,d\n0,0,0,0,1\n*p,again\n0,0,0,0,1\n0,0,0,0,2\n", {"P"}, {1}},
        {"a family out of numbers", "*P,d\n0,x,y,0,1e309\n", {}, {}},
        {"a family before any header", "0,0,0,0,1\n*P,d\n0,0,0,0,1\n", {"P"}, {1}},
        {"two families", "*P,d\n0,0,0,0,1\n90,0,0,0,1,.5,-.5\n", {"P"}, {2}},
        {"a zero-length dash run", "*P,d\n0,0,0,0,1,0,0\n", {}, {}},
    };
    for (const auto& c : cases) {
        FreshTables();
        ReadHatches(c.text);
        EXPECT_EQ(Hatches(), c.rows) << c.what;
        for (size_t k = 0; k < c.families.size(); ++k)
            EXPECT_EQ(m_hatches->Pattern(int(kFirstUserHatchRow + k))->hatchLineCount(), c.families[k]) << c.what;
    }
    FreshTables();
    // Seven dash values follow the offset and six are kept: the last one held is -2, and the 9 is
    // dropped.
    ReadHatches("*P,d\n30, 1,2, .5,.75, 1,-.5,0,-.5,2,-2,9\n");
    const KtHatchLine* line = m_hatches->Pattern(18)->hatchLinePtr(0);
    EXPECT_NEAR(double(line->angle()), kPi / 6, 1e-12);
    EXPECT_DOUBLE_EQ(line->origin().x, 1);
    EXPECT_DOUBLE_EQ(line->origin().y, 2);
    EXPECT_DOUBLE_EQ(line->delta().x, 0.5);
    EXPECT_DOUBLE_EQ(line->delta().y, 0.75);
    ASSERT_EQ(line->segmentCount(), 6);
    EXPECT_DOUBLE_EQ(line->segment(5), -2);
}

TEST_F(KtTblPatternFilesTest, TheStandardFileOfTheOtherMeasurementSystemIsNotRead)
{
    namespace fs = std::filesystem;
    const std::string folder = m_folder + "/standard";
    fs::create_directories(folder);
    std::ofstream(folder + "/Acad.pat") << "*INCH,i\n0,0,0,0,1\n";
    // The mixed case of the two standard names matters: they are recognized without regard to
    // case.
    std::ofstream(folder + "/acadiso.PAT") << "*METRIC,m\n0,0,0,0,1\n";
    std::ofstream(folder + "/Mine.pat") << "*MINE,m\n0,0,0,0,1\n";
    const struct {
        int measurement;
        std::vector<std::string> rows;
        int isoFlag;
    } cases[] = {
        {1, {"INCH", "MINE"}, 0},
        {0, {"METRIC", "MINE"}, 1},
    };
    KtTestNumberSettings numbers;
    // The source is replaced for the whole program and points to a local object, so the previous
    // one must be put back before this test returns.
    KtNumberSettingSource* previous = KtSetNumberSettingSource(&numbers);
    for (const auto& c : cases) {
        FreshTables();
        numbers.values[kMeasurementSystem] = c.measurement;
        // All three files are offered each time; the reader itself passes over the standard file
        // that does not fit the measurement setting. With 1 it takes Acad.pat, with 0 acadiso.PAT,
        // and Mine.pat either way.
        for (const char* name : {"Acad.pat", "acadiso.PAT", "Mine.pat"})
            CAD_TblReadHatchPatterns((folder + "/" + name).c_str(), name, m_hatches);
        EXPECT_EQ(Hatches(), c.rows) << c.measurement;
        EXPECT_EQ(CAD_HatchIsoFlag(), c.isoFlag);
        // Row 18 comes from the standard file and carries the mark; row 19 comes from Mine.pat and
        // does not.
        EXPECT_EQ(m_hatches->Pattern(18)->isACADHatch(), 1);
        EXPECT_EQ(m_hatches->Pattern(19)->isACADHatch(), 0);
    }
    KtSetNumberSettingSource(previous);
    FreshTables();
    // A file that is not there adds nothing.
    CAD_TblReadHatchPatterns((folder + "/Gone.pat").c_str(), "Gone.pat", m_hatches);
    CAD_TblReadLineTypes((folder + "/Gone.lin").c_str(), "Gone.lin", m_styles);
    // A folder given in place of a file adds nothing either.
    CAD_TblReadLineTypes(folder.c_str(), "standard", m_styles);
    EXPECT_TRUE(Hatches().empty());
    EXPECT_TRUE(Styles().empty());
}

TEST_F(KtTblPatternFilesTest, HatchStartUpRows)
{
    const char* names[] = {"Iron", "Steel", "Brass", "Plastic", "Firebrick", "Glass", "Insulation", "Aluminum",
        "Clay", "Diamond", "Grate", "Square Grid", "Triangle", "Dashed", "Dotted", "CrossHatch", "DblCrossHatch"};
    ASSERT_EQ(m_hatches->GetBase(), 1);
    ASSERT_EQ(m_hatches->GetCount(), 17);
    for (int row = 1; row <= 17; ++row) {
        EXPECT_EQ(m_hatches->GetRowName(row), names[row - 1]);
        // Only CrossHatch and DblCrossHatch, rows 16 and 17, have line patterns; for the 15 names
        // before them Pattern() gives null.
        EXPECT_EQ(m_hatches->Pattern(row) != nullptr, row >= 16) << row;
    }
    int row = 0;
    // The name is matched whole, with its space and without regard to case; the row number comes
    // back through the last argument.
    ASSERT_TRUE(m_hatches->ParseRow(0, nullptr, "square grid", &row));
    EXPECT_EQ(row, 12);
    const KtHatchPattern* cross = m_hatches->Pattern(16);
    EXPECT_EQ(cross->description(), "Standard crosshatch");
    ASSERT_EQ(cross->hatchLineCount(), 1);
    EXPECT_DOUBLE_EQ(cross->hatchLinePtr(0)->delta().y, 1);
    const KtHatchPattern* doubled = m_hatches->Pattern(17);
    EXPECT_EQ(doubled->description(), "Standard crosshatch (doubled)");
    ASSERT_EQ(doubled->hatchLineCount(), 2);
    // This value lies about 1.1e-15 above kPi / 2, five steps of a double, while EXPECT_DOUBLE_EQ
    // allows four. The two are therefore not interchangeable here.
    EXPECT_DOUBLE_EQ(double(doubled->hatchLinePtr(1)->angle()), 1.5707963267948977);
    EXPECT_EQ(doubled->hatchLinePtr(1)->segmentCount(), 0);
}

TEST_F(KtTblPatternFilesTest, PicturesOfThePropertyFolderBecomeHatchRowsAfterTheSortedOnes)
{
    namespace fs = std::filesystem;
    const std::string folder = m_folder + "/pictures";
    // A folder whose name ends like a picture's, which must not become a row.
    fs::create_directories(folder + "/Folder.bmp");
    // Two bytes are no complete picture, yet the file gets its row: the rows come from the file
    // names.
    std::ofstream(folder + "/Brick.bmp") << "BM";
    std::ofstream(folder + "/Known.bmp") << "BM";
    std::ofstream(folder + "/Aster.BMP") << "BM";
    // The pattern file claims the name Known.bmp first, so the picture of that name adds no second
    // row.
    std::ofstream(folder + "/Own.pat") << "*Known.bmp,from a file\n0,0,0,0,1\n*Arbor,a\n0,0,0,0,1\n";
    ASSERT_EQ(KtIni::SetString(kPathProperty, folder.c_str()), KT_STATUS_OK);
    FreshTables();
    ASSERT_NE(m_hatches, nullptr);
    EXPECT_EQ(Hatches(), (std::vector<std::string>{"Known.bmp", "Arbor", "Aster.BMP", "Brick.bmp"}));
    const KtHatchPattern* brick = m_hatches->Pattern(21);
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(brick->name(), "Brick.bmp");
    // For a picture the description holds the full path, while the name and file name hold only
    // the last part.
    EXPECT_EQ(brick->description(), folder + "/Brick.bmp");
    EXPECT_EQ(brick->fileName(), "Brick.bmp");
    EXPECT_EQ(brick->hatchLineCount(), 0);
    // The 19 rows up to the pictures are shown sorted by name, the
    // pictures after them as found.
    std::vector<std::string> shown;
    // SortOrder gives offsets from the table's base, and that base is 1 for hatches.
    for (int offset : m_hatches->SortOrder())
        shown.push_back(m_hatches->GetRowName(1 + offset));
    // 17 start-up rows, 2 from Own.pat and 2 pictures.
    ASSERT_EQ(shown.size(), 21u);
    EXPECT_EQ(shown[0], "Aluminum");
    EXPECT_EQ(shown[1], "Arbor");
    EXPECT_EQ(shown[18], "Triangle");
    EXPECT_EQ(shown[19], "Aster.BMP");
    EXPECT_EQ(shown[20], "Brick.bmp");
    KtIni::SetString(kPathProperty, "");
}

TEST_F(KtTblPatternFilesTest, AFolderNamedAfterTheTablesWereMadeIsReadIntoThemOnce)
{
    // The tables were made while no folder was named (the settings not yet
    // read); the folder named then gives the same rows as tables made with it.
    namespace fs = std::filesystem;
    const std::string folder = m_folder + "/named-later";
    fs::create_directories(folder);
    std::ofstream(folder + "/Edges.lin") << "*HEDGE,Hedge\nA,.5,-.25\n";
    std::ofstream(folder + "/Own.pat") << "*Arbor,a\n0,0,0,0,1\n*Zinnia,z\n45,0,0,0,.125\n";
    std::ofstream(folder + "/Brick.bmp") << "BM";
    // Confirms that the files just written have not reached the tables yet, so the rows seen later
    // come from the explicit read.
    ASSERT_TRUE(Styles().empty());
    ASSERT_TRUE(Hatches().empty());
    ASSERT_EQ(KtIni::SetString(kPathProperty, folder.c_str()), KT_STATUS_OK);
    // Looks up m_hatches at each call, so it also works on the new tables after FreshTables.
    auto shown = [&] {
        std::vector<std::string> names;
        for (int offset : m_hatches->SortOrder())
            names.push_back(m_hatches->GetRowName(1 + offset));
        return names;
    };
    // The second pass must find the same rows: reading the same folder again neither doubles them
    // nor moves them.
    for (int read = 1; read <= 2; ++read) {
        SCOPED_TRACE("read " + std::to_string(read));
        KtTblReadPropertyFolder(*m_tables);
        EXPECT_EQ(Styles(), (std::vector<std::string>{"HEDGE:0.5 -0.25"}));
        EXPECT_EQ(Hatches(), (std::vector<std::string>{"Arbor", "Zinnia", "Brick.bmp"}));
        const std::vector<std::string> order = shown();
        ASSERT_EQ(order.size(), 20u);
        EXPECT_EQ(order[0], "Aluminum");
        EXPECT_EQ(order[1], "Arbor");
        // Of the 19 rows sorted by name Zinnia comes last, after Triangle, though it was added
        // long after the start-up rows. The picture stays behind the sorted part.
        EXPECT_EQ(order[18], "Zinnia");
        EXPECT_EQ(order[19], "Brick.bmp");
    }
    // Tables made with the folder named show the same.
    const std::vector<std::string> styles = Styles(), hatches = Hatches(), order = shown();
    FreshTables();
    EXPECT_EQ(Styles(), styles);
    EXPECT_EQ(Hatches(), hatches);
    EXPECT_EQ(shown(), order);
    KtIni::SetString(kPathProperty, "");
}

} // namespace
