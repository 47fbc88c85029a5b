// The table drop-down control over the drawing tables of an active drawing:
// the label, icon and tip its options ask for, stepping through the rows a
// table shows with the arrow keys, text mode, and table ids with no table.
// The tables are the test's own, named here, in the registry of a drawing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/controls/KtCtlTableRows.h"
#include "core/entities/KtCtlTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblText.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The test's table of table ids: rows named after the tables.
class TableNames : public KtTbl {
public:
    std::string GetRowName(int row) override { return row == kTblIdColor ? "Colours" : "Table " + std::to_string(row); }
    int GetRowName(int row, char* buf, unsigned size) override
    {
        KtTblCopyText(GetRowName(row), buf, size);
        return 1;
    }
};

// Rows 0 to count - 1, named "row N" (or as the test sets), some hidden.
class Rows : public KtTbl {
public:
    void GetRange(int* first, unsigned* n) override
    {
        *first = 0;
        *n = count;
    }
    int GetCount() override { return static_cast<int>(count); }
    std::string GetRowName(int row) override
    {
        if (row >= 0 && static_cast<size_t>(row) < names.size() && !names[static_cast<size_t>(row)].empty())
            return names[static_cast<size_t>(row)];
        return "row " + std::to_string(row);
    }
    int GetRowName(int row, char* buf, unsigned size) override
    {
        KtTblCopyText(GetRowName(row), buf, size);
        return 1;
    }
    int MapRowToID(int row) override { return 5000 + row; }
    int IsComboRowVisible(int row) override { return allHidden || hidden(row) ? 0 : 1; }
    unsigned count = 6;
    std::vector<std::string> names;
    std::function<bool(int)> hidden = [](int) { return false; };
    bool allHidden = false;
};

class Control : public KtCtlTable {
public:
    Control() : KtCtlTable(2401) {}
    bool Init() override { return true; }
    void ApplyRow(int row) override { applied.push_back("row " + std::to_string(row)); }
    void ApplyString(const char* text) override { applied.push_back(std::string("text ") + text); }
    std::vector<std::string> applied;
};

class KtCtlTableTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_rows = new Rows;
        Rows* rows = m_rows;
        m_tables = KtTablesInitTables([rows](int id) -> KtTbl* {
            if (id == kTblIdColor)
                return rows;
            if (id == 0)
                return new TableNames;
            return KtTablesGetTableObject(id);
        });
        m_drawing = std::make_unique<KtTblDrawing>();
        m_tables->CreateDrawingTables(*m_drawing);
        KtTblDrawing::SetActive(m_drawing.get());
        m_previous = KtCtlSetTableRows(&KtCtlTableRowsOfTables());
    }
    void TearDown() override
    {
        KtCtlSetTableRows(m_previous);
        KtTblDrawing::SetActive(nullptr);
        m_drawing.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }

    Rows* m_rows = nullptr;
    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtTblDrawing> m_drawing;
    KtCtlTableRows* m_previous = nullptr;
};

} // namespace

TEST_F(KtCtlTableTest, TheTablesAreTheTestsOwn)
{
    ASSERT_EQ(KtCtlTableRowsOfTables().ActiveTable(kTblIdColor), m_rows);
    KtTbl* names = KtCtlTableRowsOfTables().ActiveTable(0);
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->GetRowName(kTblIdColor), "Colours");
}

TEST_F(KtCtlTableTest, ANewControlIsADropDownWithoutTableOrRow)
{
    Control c;
    EXPECT_EQ(c.GetControlType(), 8);
    EXPECT_EQ(c.GetControlStyle(), 0x400u);
    EXPECT_EQ(c.GetTable(), static_cast<int>(0x80000000u));
    EXPECT_EQ(c.GetRow(), static_cast<int>(0x80000000u));
    EXPECT_EQ(c.GetTablePtr(), nullptr);
    EXPECT_EQ(c.OnGetDlgCode(), 4u);
}

TEST_F(KtCtlTableTest, OptionsFiftyEightKeepNoTableAndReadTheNamesAtEverySetRow)
{
    Control c;
    ASSERT_TRUE(c.CreateTable(kCtlStyleLabel, 0x58, kTblIdColor, 2, 0));
    EXPECT_EQ(c.GetControlStyle(), 0x400u | kCtlStyleLabel);
    EXPECT_TRUE(c.GetControlState() & kCtlStateCreated);
    EXPECT_EQ(c.GetTablePtr(), nullptr); // 0x40: none kept
    EXPECT_EQ(c.CurrentTable(), m_rows);
    EXPECT_EQ(c.GetControlLabel(), "row 2");
    EXPECT_EQ(c.GetControlTip(), "Colours (row 2)");
    // The row's name changes in the drawing: the next SetRow shows it.
    m_rows->names = {"", "", "Hedge green", "", "", ""};
    EXPECT_EQ(c.GetControlLabel(), "row 2");
    c.SetRow(2);
    EXPECT_EQ(c.GetControlLabel(), "Hedge green");
    EXPECT_EQ(c.GetControlTip(), "Colours (Hedge green)");
    // Without an active drawing there is no table, no label and no row name.
    KtTblDrawing::SetActive(nullptr);
    c.SetRow(3);
    EXPECT_EQ(c.GetControlLabel(), "");
    EXPECT_EQ(c.CurrentTable(), nullptr);
}

TEST_F(KtCtlTableTest, ARowOutsideTheTableNamesNothing)
{
    // A control made before any row is chosen (-1), or shown a row past the
    // table's end, has an empty label: the table is not asked for the name
    // of a row it does not hold.
    Control c;
    ASSERT_TRUE(c.CreateTable(kCtlStyleLabel, 0x18, kTblIdColor, -1, 0));
    EXPECT_EQ(c.GetControlLabel(), "");
    c.SetRow(5);
    EXPECT_EQ(c.GetControlLabel(), "row 5");
    c.SetRow(6);
    EXPECT_EQ(c.GetControlLabel(), "");
}

TEST_F(KtCtlTableTest, TheTipTheOptionsChoose)
{
    struct Case {
        std::uint32_t options;
        int row;
        const char* tip;
    } cases[] = {
        {0x002, 1, "Colours"},
        {0x004, 1, "row 1"},
        {0x008, 1, "Colours (row 1)"},
        {0x400, 1, "Own label (row 1)"},
        {0x002 | 0x008, 1, "Colours"},       // 0x002 first
        {0x004 | 0x008, 1, "Colours (row 1)"}, // 0x008 before 0x004
        {0x004 | 0x400, 1, "row 1"},         // 0x004 before 0x400
        {0x008, static_cast<int>(0x80000000u), "Colours ()"}, // no row current
        {0x000, 1, "Own label"},             // the base tip: the label
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.options);
        Control c;
        c.SetControlLabel("Own label");
        ASSERT_TRUE(c.CreateTable(0, k.options, kTblIdColor, k.row, 0));
        EXPECT_EQ(c.GetControlTip(), k.tip);
    }
    // Names are texts: "%s%n" in a name of 10,000 characters is shown as it
    // stands, the row name cut to 32 characters.
    m_rows->names = {"%s%n" + std::string(9996, 'x')};
    Control c;
    ASSERT_TRUE(c.CreateTable(kCtlStyleLabel, 0x18, kTblIdColor, 0, 0));
    const std::string cut = "%s%n" + std::string(28, 'x');
    EXPECT_EQ(c.GetControlLabel(), cut);
    EXPECT_EQ(c.GetControlTip(), "Colours (" + cut + ")");
}

TEST_F(KtCtlTableTest, TheIconShowsTheRowsImage)
{
    Control c;
    ASSERT_TRUE(c.CreateTable(kCtlStyleIcon, 0x20, kTblIdColor, 3, 0));
    EXPECT_EQ(c.GetControlIcon(), 5003);
    c.SetRow(4);
    EXPECT_EQ(c.GetControlIcon(), 5004);
    Control plain; // without option 0x20 the icon given stands
    ASSERT_TRUE(plain.CreateTable(kCtlStyleIcon, 0, kTblIdColor, 3, 77));
    EXPECT_EQ(plain.GetControlIcon(), 77);
}

TEST_F(KtCtlTableTest, ArrowKeysStepOverHiddenRowsAndStopAtTheEnds)
{
    // Rows 0 to 5; 2 and 3 hidden.
    m_rows->hidden = [](int row) { return row == 2 || row == 3; };
    struct Case {
        int start;
        unsigned key;
        int row;     // after the key
        bool applied;
    } cases[] = {
        {1, kCtlKeyDown, 4, true},
        {4, kCtlKeyUp, 1, true},
        {4, kCtlKeyDown, 5, true},
        {5, kCtlKeyDown, 5, false}, // the last visible row
        {0, kCtlKeyUp, 0, false},   // the first row
        {2, kCtlKeyDown, 4, true},  // from a hidden row
        {static_cast<int>(0x80000000u), kCtlKeyDown, 0, true}, // no row: the first
        {static_cast<int>(0x80000000u), kCtlKeyUp, static_cast<int>(0x80000000u), false},
        {9, kCtlKeyUp, 5, true},    // beyond the rows: the last before it
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "from " << k.start << " key " << k.key);
        for (std::uint32_t options : {0x00u, 0x40u}) { // kept or looked up
            Control c;
            ASSERT_TRUE(c.CreateTable(0, options, kTblIdColor, k.start, 0));
            c.OnKeyDown(k.key);
            EXPECT_EQ(c.GetRow(), k.row);
            EXPECT_EQ(c.applied, k.applied ? std::vector<std::string>{"row " + std::to_string(k.row)}
                                           : std::vector<std::string>{});
        }
    }
}

TEST_F(KtCtlTableTest, TablesOfNoRowsAndOfAHundredThousandHiddenOnes)
{
    struct Case {
        unsigned count;
        bool allHidden;
        int start;
    } cases[] = {{0, false, 0}, {0, false, static_cast<int>(0x80000000u)}, {100000, true, 0}, {100000, true, 99999}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.count << " rows from " << k.start);
        m_rows->count = k.count;
        m_rows->allHidden = k.allHidden;
        Control c;
        ASSERT_TRUE(c.CreateTable(0, 0, kTblIdColor, k.start, 0));
        c.OnKeyDown(kCtlKeyDown);
        c.OnKeyDown(kCtlKeyUp);
        EXPECT_EQ(c.GetRow(), k.start);
        EXPECT_TRUE(c.applied.empty());
    }
}

TEST_F(KtCtlTableTest, TextModeAppliesTheTextNeverARow)
{
    Control c;
    ASSERT_TRUE(c.CreateTable(kCtlStyleLabel, 0x11, kTblIdColor, 3, 0));
    EXPECT_EQ(c.GetControlLabel(), ""); // no row selected at creation
    c.OnKeyDown(kCtlKeyDown);
    c.OnKeyDown(kCtlKeyUp);
    EXPECT_TRUE(c.applied.empty()); // the arrows do nothing
    c.DropString("Oak");
    EXPECT_EQ(c.GetControlLabel(), "Oak");
    c.SetString("Elm");
    EXPECT_EQ(c.GetControlLabel(), "Elm");
    c.Apply();
    c.DropRow(2); // a row from a list still applies the text
    EXPECT_EQ(c.applied, (std::vector<std::string>{"text Oak", "text Elm", "text Elm"}));

    Control rows; // a row control applies rows
    ASSERT_TRUE(rows.CreateTable(0, 0, kTblIdColor, 3, 0));
    rows.DropRow(1);
    rows.Apply();
    EXPECT_EQ(rows.applied, (std::vector<std::string>{"row 1", "row 1"}));
}

TEST_F(KtCtlTableTest, TableIdsWithNoTable)
{
    for (int id : {-1, static_cast<int>(0x80000000u), 100000}) {
        SCOPED_TRACE(id);
        Control c;
        c.SetControlLabel("Own");
        ASSERT_TRUE(c.CreateTable(kCtlStyleLabel | kCtlStyleIcon, 0x3E, id, 1, 9));
        EXPECT_EQ(c.GetTablePtr(), nullptr);
        EXPECT_EQ(c.CurrentTable(), nullptr);
        EXPECT_EQ(c.GetControlLabel(), ""); // no row name
        EXPECT_EQ(c.GetControlIcon(), 9);   // no image from a table
        c.OnKeyDown(kCtlKeyDown);
        EXPECT_EQ(c.GetRow(), 1);
        EXPECT_TRUE(c.applied.empty());
        EXPECT_FALSE(c.OpenList());
        tagSIZE size;
        EXPECT_EQ(c.CalculateLabelSize(size), 1);
        EXPECT_EQ(size.cx, 4 * KtCtlTableRowsOfTables().ScrollBarWidth());
    }
}
