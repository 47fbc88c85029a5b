// The user coordinate systems: the presets' frames and descriptions, the
// named rows' matrices, and the table's file record against bytes written by
// hand from its layout, with damaged and hostile records.
#include "core/tables/KtTblUCS.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/render/KtView.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDefaults.h"
#include "core/tables/KtTblDrawing.h"
#include "platform/PfArchive.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The record's pieces, little-endian, as the layout gives them.
struct Record {
    // Every writer appends here and returns the record itself, so a whole record can be chained in
    // the order of its bytes.
    Bytes data;
    Record& u8(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    // The low byte goes first, and u32 sends its low half first in the same way: 0x80000000
    // becomes 00 00 00 80.
    Record& u16(uint16_t v) { return u8(uint8_t(v)).u8(uint8_t(v >> 8)); }
    Record& u32(uint32_t v) { return u16(uint16_t(v)).u16(uint16_t(v >> 16)); }
    Record& f64(double v)
    {
        // The bit pattern is copied, not converted, so NaN and the infinities reach the file
        // unchanged.
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        return u32(uint32_t(bits)).u32(uint32_t(bits >> 32));
    }
    Record& raw(const std::string& s)
    {
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    // A short text: one length byte; a longer one: 0xFF and two bytes; a
    // very long one: 0xFF, 0xFFFF and four bytes.
    Record& str(const std::string& s)
    {
        // 0xFF marks the longer form, so a name of 255 characters can no longer use the single
        // byte. 10,000 is written as FF 10 27, and 70,000 as FF FF FF 70 11 01 00.
        if (s.size() < 0xFF)
            u8(uint8_t(s.size()));
        else if (s.size() < 0xFFFE)
            u8(0xFF).u16(uint16_t(s.size()));
        else
            u8(0xFF).u16(0xFFFF).u32(uint32_t(s.size()));
        // The characters follow without a terminator. An empty name is therefore a single zero
        // byte, the same byte that ends the list.
        return raw(s);
    }
    // The reserved word and the sixteen entries row by row.
    Record& body(const double (&m)[16])
    {
        // A body is always 4 + 16 * 8 = 132 bytes, with nothing in it to tell its length. A reader
        // that drops a row must still read all of it to find the next name.
        u32(0);
        for (double v : m)
            f64(v);
        return *this;
    }
};

// A turn of 90 degrees about z and a move to (3, 4, 5), row by row.
constexpr double kTurned[16] = {0, -1, 0, 3, 1, 0, 0, 4, 0, 0, 1, 5, 0, 0, 0, 1};
// The fourth entry of each row is the move, here (12.5, -2, 0); the rest is the identity.
constexpr double kMoved[16] = {1, 0, 0, 12.5, 0, 1, 0, -2, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gives each test a drawing whose table holds the eight presets and nothing else, so the first row
// a test adds is row 8. Save and Load pass the record through memory files.
class KtTblUCSTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        Fresh();
    }
    // A new drawing with the presets alone.
    void Fresh()
    {
        // The drawing goes before the tables that made its tables. TearDown keeps the same order,
        // and so does the order of the members.
        m_drawing.reset();
        m_tables = KtTablesInitTables();
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        ASSERT_NE(Table(), nullptr);
        // The presets are added only if creating the drawing's tables has not done so already; a
        // second filling would break the count of eight.
        if (Table()->GetCount() == 0) {
            ASSERT_EQ(CAD_TblInitUCS(Table()), 1);
        }
        ASSERT_EQ(Table()->GetCount(), 8);
        // Drops whatever the setup has put out, so a test can demand that there be no boxes at
        // all.
        m_out.Clear();
    }
    void TearDown() override
    {
        // The view source is static and would outlast the test, leaving the next one with a view
        // that no longer exists.
        KtUCS::SetActiveViewSource(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }
    KtTbl_UCS* Table()
    {
        // The cast gives null for a table of another class as well, so the check in Fresh covers
        // both a missing table and a wrong one.
        return dynamic_cast<KtTbl_UCS*>(m_tables->GetTablePtr(kTblIdUserCoordinateSystem, m_drawing.get()));
    }
    Bytes Save()
    {
        KtMemFile file;
        KtSaveContext context(nullptr, &file);
        Table()->Save_CAD3D(context);
        // The bytes are taken while the context is still alive, so it must first hand over what it
        // holds.
        context.Flush();
        return file.GetData();
    }
    int Load(const Bytes& bytes)
    {
        KtMemFile file(bytes);
        // Only the last part of this path appears in the warning about rows left out.
        file.SetFilePath("/gardens/north garden.vdg");
        KtLoad load(nullptr, &file);
        return Table()->Load_CAD3D(load);
    }
    int AddNamed(const char* name, const double (&m)[16], uint32_t flags = 0)
    {
        // The index runs row by row: entry 7 is row 1, column 3, the y part of the move.
        KtGeMatrix3d matrix;
        for (int i = 0; i < 16; ++i)
            matrix(i / 4, i % 4) = m[i];
        // The row has to be in the table before its matrix can be set, because SetRowMatrix finds
        // it by number.
        const int row = Table()->AddRow(new KtRow(name, nullptr, nullptr, 0, flags));
        Table()->SetRowMatrix(row, matrix);
        return row;
    }
    void ExpectMatrix(int row, const double (&m)[16])
    {
        // Compared exactly, without a tolerance: storing and reading a matrix must not change any
        // entry.
        const KtGeMatrix3d got = Table()->GetRowMatrix(row);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(got(i / 4, i % 4), m[i]) << "row " << row << " entry " << i;
    }
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int row = 0; row < Table()->GetCount(); ++row)
            names.push_back(Table()->GetRowName(row));
        return names;
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
};

// In row order. The position is also the distance of the preset's id from 3370, so World is 3370
// and View 3377.
const std::vector<std::string> kPresets = {"World", "Left", "Right", "Front", "Back", "Top", "Bottom", "View"};

TEST_F(KtTblUCSTest, PresetsAreTheAxesOfTheirTableAndTheirDescriptions)
{
    // The three vectors are the columns of the expected matrix, and the description is the id of
    // the preset's text.
    struct Case {
        int id;
        AcGeVector3d x, y, z;
        int description;
    };
    const AcGeVector3d X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    // In each frame x cross y gives z, so none is mirrored: for Left, -Y cross Z is -X. Ids just
    // outside 3370 to 3377, and 0 and -1, are treated as World in both frame and description.
    const Case cases[] = {
        {3370, X, Y, Z, 9940},
        {3371, -Y, Z, -X, 9941},
        {3372, Y, Z, X, 9942},
        {3373, X, Z, -Y, 9943},
        {3374, -X, Z, Y, 9944},
        {3375, X, Y, Z, 9945},
        {3376, -X, Y, -Z, 9946},
        {3377, X, Y, Z, 9947}, // no active view: World's frame
        {3369, X, Y, Z, 9940},
        {3378, X, Y, Z, 9940},
        {0, X, Y, Z, 9940},
        {-1, X, Y, Z, 9940},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KtUCS ucs;
        ucs = KtGeMatrix3d::scaling(7.0, AcGePoint3d(1, 1, 1)); // something to replace
        ucs.SetPreset(c.id);
        const KtGeMatrix3d& m = ucs.GetMatrix();
        const AcGeVector3d axes[3] = {c.x, c.y, c.z};
        // An axis is a column, so its x, y and z parts lie in rows 0, 1 and 2.
        for (int col = 0; col < 3; ++col)
            for (int r = 0; r < 3; ++r)
                EXPECT_DOUBLE_EQ(m(r, col), (r == 0 ? axes[col].x : r == 1 ? axes[col].y : axes[col].z)) << r << col;
        // The scaling by 7 about (1, 1, 1) had left a move of 1 - 7 = -6 in each of these entries,
        // so this shows that the preset replaces the origin as well as the axes.
        for (int r = 0; r < 3; ++r)
            EXPECT_DOUBLE_EQ(m(r, 3), 0.0);
        EXPECT_EQ(KtUCS::DescriptionID(c.id), c.description);
    }
    EXPECT_EQ(KtUCS().GetMatrix(), KtGeMatrix3d());
}

TEST_F(KtTblUCSTest, ThePresetRowsAreNamedAndKeyedAsTheProgramsStringsGiveThem)
{
    const char* const keywords[] = {"world", "left", "right", "front", "back", "top", "bottom", "view"};
    EXPECT_EQ(Names(), kPresets);
    for (int row = 0; row < kUCSPresets; ++row) {
        SCOPED_TRACE(kPresets[size_t(row)]);
        char keyword[64] = "";
        Table()->GetRowParse(row, keyword, sizeof keyword);
        EXPECT_STREQ(keyword, keywords[row]);
        int parsed = -1;
        // ParseName compares names without regard to case, which is why the lower-case keyword
        // finds the capitalised row.
        EXPECT_TRUE(Table()->ParseName(keywords[row], &parsed));
        EXPECT_EQ(parsed, row);
        // This holds for Left and the other turned presets too. Their frame comes from SetPreset
        // with the row's id, so the row's matrix alone does not tell where a preset points.
        EXPECT_EQ(Table()->GetRowMatrix(row), KtGeMatrix3d()) << "a preset row owns no system";
    }
}

// The source passed to SetActiveViewSource captures nothing and reaches the test's view through
// this pointer.
KtView* g_view = nullptr;

TEST_F(KtTblUCSTest, ViewPresetLooksBackAlongTheActiveViewFromItsTarget)
{
    // Looking from the front (eye below the target in y): Z points back at
    // the eye; the arbitrary-axis rule for a Z that is not near world Z
    // crosses world Z with it: X = Wz x Z = (1, 0, 0), Y = Z x X = (0, 0, 1).
    std::unique_ptr<KtView> view = KtView::CreateObject();
    // The eye is at y = -40 and the target at y = 10, with the same x and z, so the direction from
    // target to eye is (0, -1, 0) once its length of 50 is divided out.
    view->SetView(KtGePoint3d(2, -40, 3), KtGePoint3d(2, 10, 3));
    g_view = view.get();
    KtUCS::SetActiveViewSource([] { return g_view; });
    KtUCS ucs;
    ucs.SetPreset(kUCSIdView);
    // Read by columns: X, Y and Z, then the origin (2, 10, 3). The origin is the target of the
    // view, not the eye.
    const double expect[16] = {1, 0, 0, 2, 0, 0, -1, 10, 0, 1, 0, 3, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(ucs.GetMatrix()(i / 4, i % 4), expect[i], 1e-12) << i;
    // The view is destroyed at the end of this body, but the source is removed only in TearDown.
    // In between it must answer null.
    g_view = nullptr;
}

TEST_F(KtTblUCSTest, RowMatricesAndIds)
{
    const int terrace = AddNamed("Terrace", kTurned);
    EXPECT_EQ(terrace, 8);
    ExpectMatrix(terrace, kTurned);
    Table()->SetRowMatrix(terrace, KtGeMatrix3d()); // assigned into the row's system
    EXPECT_EQ(Table()->GetRowMatrix(terrace), KtGeMatrix3d());
    struct Case {
        int row, id;
    };
    // Rows 0 to 7 give 3370 plus the row. Named rows, negative numbers and rows past the end give
    // 0, so 0 means that the row is not a preset.
    const Case ids[] = {{0, 3370}, {1, 3371}, {5, 3375}, {7, 3377}, {8, 0}, {9, 0}, {-1, 0}, {100, 0}};
    for (const Case& c : ids)
        EXPECT_EQ(Table()->MapRowToID(c.row), c.id) << c.row;
    // Presets and rows outside the table: the identity, without a word.
    for (int row : {0, 5, 7, -1, 9, 1 << 30})
        EXPECT_EQ(Table()->GetRowMatrix(row), KtGeMatrix3d()) << row;
    // Setting the matrix of a row that does not exist is ignored without a message, so a caller
    // gets no sign that nothing was stored.
    Table()->SetRowMatrix(42, KtGeMatrix3d());
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(KtTblUCSTest, RecordListsTheNamedRowsNotHiddenAndEndsWithAnEmptyName)
{
    EXPECT_TRUE(Save().empty()) << "the presets alone write nothing";
    AddNamed("Terrace", kTurned);
    AddNamed("Scratch", kMoved, kRowHidden);
    AddNamed("Bed", kMoved);
    // Scratch is hidden and leaves no trace in the record, not even its name. The single zero byte
    // is the empty name that ends the list.
    const Bytes expect = Record().str("Terrace").body(kTurned).str("Bed").body(kMoved).u8(0).data;
    EXPECT_EQ(Save(), expect);
    // Only a hidden row: nothing either.
    Table()->DeleteRow(10);
    // The higher row has to go first. Deleting row 8 first would move Bed from 10 to 9, and row 10
    // would no longer exist.
    Table()->DeleteRow(8);
    // With no row to write, even the terminator is left out: the record is empty, not a list of
    // length zero.
    EXPECT_TRUE(Save().empty());
}

TEST_F(KtTblUCSTest, ReadingAppendsNewNamesAndKeepsThoseTheTableHolds)
{
    // "Top" and "TERRACE" are names the table holds by then (names compare
    // without case): their rows stay as they were.
    const std::string longName = "Kitchen garden \xE9tage north side of the house"; // é in the file's code page
    const Bytes record = Record()
                             .str("Top")
                             .body(kMoved)
                             .str("Terrace")
                             .body(kTurned)
                             .str("TERRACE")
                             .body(kMoved)
                             .str(longName)
                             .body(kMoved)
                             .u8(0)
                             .data;
    // A complete record is answered with -1; damage is reported by an exception instead.
    EXPECT_EQ(Load(record), -1);
    std::vector<std::string> names = kPresets;
    names.push_back("Terrace");
    // The cut counts characters, not bytes: é is one byte in the file but two in the table, so
    // this name is 31 characters and 32 bytes long.
    names.push_back("Kitchen garden \xC3\xA9tage north side"); // 31 characters, é one of them
    EXPECT_EQ(Names(), names);
    // Row 5 is Top. The matrix stored under its name was read and dropped, so a file cannot move a
    // preset.
    EXPECT_EQ(Table()->GetRowMatrix(5), KtGeMatrix3d());
    // The first Terrace wins. The later TERRACE brings another matrix, which must not replace this
    // one.
    ExpectMatrix(8, kTurned);
    ExpectMatrix(9, kMoved);
    EXPECT_TRUE(m_out.boxes.empty());
    // What was read writes back as the layout gives it, and reads again
    // into the same rows.
    const Bytes saved = Save();
    const Bytes terrace = Record().str("Terrace").body(kTurned).data;
    // Stops the test if the output is too short, because the next line takes that many bytes from
    // its start.
    ASSERT_GT(saved.size(), terrace.size() + 1);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + long(terrace.size())), terrace);
    EXPECT_EQ(saved.back(), 0);
    // Without a new drawing all the names would be held already, every row would be skipped, and
    // the second reading would show nothing.
    Fresh();
    EXPECT_EQ(Load(saved), -1);
    EXPECT_EQ(Names(), names);
    ExpectMatrix(9, kMoved);
}

TEST_F(KtTblUCSTest, RowsWhoseMatrixIsNoFrameAreLeftOutWithOneWarningNamingTheFile)
{
    double nan[16], inf[16], minusInf[16];
    std::memcpy(nan, kMoved, sizeof nan);
    std::memcpy(inf, kMoved, sizeof inf);
    std::memcpy(minusInf, kMoved, sizeof minusInf);
    // The three bad entries lie in different parts of the matrix: the move, the y axis and the
    // bottom corner. Testing the axes alone would miss two of them.
    nan[3] = kNaN;
    inf[5] = kInf;
    minusInf[15] = -kInf;
    const double zero[16] = {};
    const double flat[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}; // z squashed
    const double projecting[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1}; // w = x + 1
    // The warning is looked for in the status output below, so the test application needs a pane
    // to show it.
    m_out.hasStatusPane = true;
    // Six unusable rows come before a usable one. Good arrives intact only if each rejected row is
    // read to its end.
    Record r;
    r.str("A").body(nan).str("B").body(inf).str("C").body(minusInf).str("D").body(zero).str("E").body(flat);
    r.str("F").body(projecting);
    r.str("Good").body(kTurned).u8(0);
    EXPECT_EQ(Load(r.data), -1);
    std::vector<std::string> names = kPresets;
    names.push_back("Good");
    EXPECT_EQ(Names(), names);
    ExpectMatrix(8, kTurned);
    // There is one warning for the whole record, with the number of rows left out, rather than one
    // for each row.
    ASSERT_EQ(m_out.status.size(), 1u);
    EXPECT_EQ(m_out.status[0],
        "north garden.vdg: user coordinate systems whose matrix is not a usable frame are left out: 6.");
    EXPECT_EQ(m_out.sounds.size(), 1u);
}

TEST_F(KtTblUCSTest, DamagedRecordsFailWithTheRowsReadBeforeTheDamage)
{
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> added; // rows there after the failure
    };
    // A complete row without the terminator. The damage put after it shows that a row read earlier
    // stays in the table when the reading fails.
    const Bytes good = Record().str("Terrace").body(kTurned).data;
    auto after = [&](const Bytes& tail) {
        Bytes b = good;
        b.insert(b.end(), tail.begin(), tail.end());
        return b;
    };
    // Save writes nothing for the presets alone, yet reading nothing throws, so the reader must be
    // called only where a record was written. The oversized lengths are followed by just three
    // bytes, and the cut matrix has 20 of its 132.
    const Case cases[] = {
        {"no terminator", good, {"Terrace"}},
        {"nothing at all", {}, {}},
        {"a name of 2^31 characters", after(Record().u8(0xFF).u16(0xFFFF).u32(0x80000000u).raw("Bed").data), {"Terrace"}},
        {"a name of 2^32 - 1 characters", after(Record().u8(0xFF).u16(0xFFFF).u32(0xFFFFFFFFu).raw("Bed").data),
            {"Terrace"}},
        {"a name past the body", after(Record().u8(200).raw("Bed").data), {"Terrace"}},
        {"a matrix cut short", after(Record().str("Bed").u32(0).f64(1).f64(0).data), {"Terrace"}},
        {"a reserved word cut short", after(Record().str("Bed").u8(0).data), {"Terrace"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows read before a failure are not taken back, so every case needs a new drawing.
        Fresh();
        EXPECT_THROW(Load(c.bytes), PfArchiveError);
        std::vector<std::string> names = kPresets;
        names.insert(names.end(), c.added.begin(), c.added.end());
        // Bed is missing in each case, even where its name was read in full: a row is added only
        // once its matrix is complete.
        EXPECT_EQ(Names(), names);
    }
}

TEST_F(KtTblUCSTest, LongNamesAreCutAndManyRowsReadInTime)
{
    // Names in the three length forms: 10,000 and 70,000 characters cut to 31.
    const std::string tenThousand(10000, 'q');
    // Long enough to need the four-byte length, while 10,000 still fits the two-byte form.
    const std::string seventyThousand(70000, 'r');
    // Only 31 characters are kept, but each name must be read to its end. Otherwise the matrix
    // after it would be taken from the rest of the name.
    EXPECT_EQ(Load(Record().str(tenThousand).body(kMoved).str(seventyThousand).body(kTurned).u8(0).data), -1);
    EXPECT_EQ(Table()->GetRowName(8), std::string(31, 'q'));
    EXPECT_EQ(Table()->GetRowName(9), std::string(31, 'r'));
    ExpectMatrix(9, kTurned);

    // 100,000 rows of distinct names, and then each name once more.
    Record many;
    // The file holds 200,000 rows, and the second half repeats names already in the table.
    // Comparing each new name with every row before it would take about five thousand million
    // comparisons for the first half alone.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 100000; ++i)
            many.str("ucs " + std::to_string(i)).body(kMoved);
    many.u8(0);
    // The two long names are still in the table, and the count below allows for the presets only.
    Fresh();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Load(many.data), -1);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(Table()->GetCount(), 8 + 100000);
    EXPECT_EQ(Table()->GetRowName(8 + 99999), "ucs 99999");
    // A wide limit on elapsed time, meant to catch work that grows with the square of the rows,
    // not to measure speed.
    EXPECT_LT(seconds, 20.0);
}

} // namespace
