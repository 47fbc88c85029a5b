// The default rows after start-up: the general option lists with their row
// numbers, keywords and data, the start-up order, and the coordinate-system
// rows of a new drawing.
#include "core/tables/KtTblDefaults.h"

#include <gtest/gtest.h>

#include <string>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/tests/KtTblStartupFixture.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Each test reads the tables that the start-up fixture has already built, so a failure points at
// the builders or at the row lists behind them. The table-driven cases fetch a table by id through
// Table() and compare one aspect of it: name, key, count, parsed keyword or data bytes. The later
// tests go around the fixture's tables, reading the raw option rows or calling a builder on a
// table they pick. Row numbers are stated as the table gives them, so a list may begin at -1
// instead of 0.
class KtTblDefaultsTest : public KtTblStartupTest {};

TEST_F(KtTblDefaultsTest, RowsAsTypedFromTheLists)
{
    const struct {
        int table;
        int row;
        const char* name;
        const char* key; // GetRowKey: the first alternative without "*"
    } cases[] = {
        {kTblIdPrintOrientation, 0, "Use Driver Setting", "usedriver"},
        {kTblIdPrintView, 2, "Page View", "sheet"},
        {kTblIdDimensionTextLocation, -1, "None", "none"},
        {kTblIdDimensionTextLocation, 2, "Text Below", "below"},
        {kTblIdTolerancingMethod, 0, "None", "none"},
        {kTblIdDimensionTextAlignment, 0, "Text Above", "above"},
        {kTblIdDimensionTextAlignment, 1, "Text In", "in"},
        {kTblIdFieldType, 0, "Undefined", "unddefined"},
        {kTblIdProjectionTypes, 1, "Top  (Perspective)", "top"},
        {kTblIdProjectionTypes, 21, "Cavalier", "cavalier"},
        {kTblIdAlignment86, 5, "Maximum Z", "zmax"},
        {kTblIdSnap, 15, "2 Point Intersection", "twoptintersection"},
        {kTblIdZoomLevel, 10, "Extent", "extent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + ":" + std::to_string(c.row));
        EXPECT_EQ(Table(c.table)->GetRowName(c.row), c.name);
        // The buffer is emptied on each pass; otherwise a GetRowKey that wrote nothing would leave
        // the previous row's key to be compared.
        char key[64] = "";
        EXPECT_EQ(Table(c.table)->GetRowKey(c.row, key, sizeof key), 1);
        EXPECT_STREQ(key, c.key);
    }
    // Reading existing rows must not raise a message box.
    EXPECT_EQ(m_out.boxes.size(), 0u);
}

TEST_F(KtTblDefaultsTest, CountsAndKeywordsSelectRows)
{
    // The count is the number of rows, not the last row number: the dimension text locations run
    // from -1 to 2 and so count 4. The zeros are tables whose lists are empty after start-up.
    const struct {
        int table;
        int count;
    } counts[] = {
        {kTblIdPrintOrientation, 3}, {kTblIdSnap, 16}, {kTblIdLock, 6}, {kTblIdDimensionTextLocation, 4},
        {kTblIdProjectionTypes, 22}, {kTblIdCoordinateSystem, 17}, {kTblIdAlignment86, 6},
        {kTblIdDistanceInputMethod, 0}, {kTblIdAngleInputMethod, 0}, {kTblIdBarTextSize, 0},
        {kTblIdBitmap, 0}, {kTblIdGradient, 0}, {kTblIdZoomLevel, 11}, {kTblIdSetXYZ, 3},
    };
    for (const auto& c : counts)
        EXPECT_EQ(Table(c.table)->GetCount(), c.count) << c.table;
    // Two different words, "sheet" and "page", lead to the same row. An abbreviation needs a
    // minimum length: "por" finds row 1 while "po" finds nothing.
    EXPECT_EQ(Parse(kTblIdPrintView, "sheet"), 2);
    EXPECT_EQ(Parse(kTblIdPrintView, "page"), 2);
    EXPECT_EQ(Parse(kTblIdPrintOrientation, "por"), 1);
    EXPECT_EQ(Parse(kTblIdPrintOrientation, "po"), Hv::kidNotInTable);
    EXPECT_EQ(Parse(kTblIdDimensionTextLocation, "none"), -1);
    EXPECT_EQ(Parse(kTblIdSnap, "near"), 2);
    EXPECT_EQ(Parse(kTblIdSnap, "onentity"), 2);
    EXPECT_EQ(Parse(kTblIdAlignment86, "zmax"), 5);
}

TEST_F(KtTblDefaultsTest, RowsCarryTheirValues)
{
    const struct {
        int table;
        int row;
        int32_t value;
    } cases[] = {
        {kTblIdSnap, 0, 1}, {kTblIdSnap, 2, 2}, {kTblIdSnap, 10, 1}, {kTblIdSnap, 11, 3}, {kTblIdSnap, 15, 6},
        {kTblIdSortType, 0, 0}, {kTblIdSortType, 4, 4}, {kTblIdSortOrder, 1, 1},
    };
    for (const auto& c : cases) {
        // No case expects -99, so a row that copies nothing cannot pass by chance. GetRowData
        // answers the bytes copied, 4 for an int32_t.
        int32_t value = -99;
        EXPECT_EQ(Table(c.table)->GetRowData(c.row, &value, sizeof value), 4u);
        EXPECT_EQ(value, c.value) << c.table << ":" << c.row;
    }
    // A row without data answers 0 bytes, which tells it apart from a row whose stored value is 0.
    int32_t none = 0;
    EXPECT_EQ(Table(kTblIdLock)->GetRowData(0, &none, sizeof none), 0u);
}

TEST_F(KtTblDefaultsTest, TextIdsCountFromTheBuildersStart)
{
    size_t count = 0;
    const KtTblOptionRow* rows = KtTblOptionRows(&count);
    // The checks sit inside conditions, so if a row vanished from the list they would not run at
    // all. The two flags turn that into a failure.
    bool sawLocation = false;
    bool sawTolerance = false;
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].table == kTblIdDimensionTextLocation && rows[i].row == -1) {
            EXPECT_EQ(rows[i].nameId, 7999u);
            EXPECT_EQ(rows[i].parseId, 8019u);
            sawLocation = true;
        }
        if (rows[i].table == kTblIdTolerancingMethod && rows[i].row == 0) {
            EXPECT_EQ(rows[i].nameId, 8079u);
            sawTolerance = true;
        }
    }
    EXPECT_TRUE(sawLocation);
    EXPECT_TRUE(sawTolerance);
}

TEST_F(KtTblDefaultsTest, CoordinateSystemRowsOfADrawing)
{
    KtTblDrawing drawing;
    m_tables->CreateDrawingTables(drawing);
    KtTbl* ucs = m_tables->GetTablePtr(kTblIdUserCoordinateSystem, &drawing);
    // Must stop the test here, because a null table would be dereferenced by GetCount below.
    ASSERT_NE(ucs, nullptr);
    EXPECT_EQ(CAD_TblInitUCS(ucs), 1);
    ASSERT_EQ(ucs->GetCount(), 8);
    const char* names[8] = {"World", "Left", "Right", "Front", "Back", "Top", "Bottom", "View"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(ucs->GetRowName(i), names[i]);
    // The eight standard rows take 0 to 7, so a user's own row is numbered from 8.
    EXPECT_EQ(ucs->AddRow(new KtRow("Mine")), 8);
    EXPECT_EQ(CAD_TblInitUCS(nullptr), 0);
}

TEST_F(KtTblDefaultsTest, NamedRowsAndTexts)
{
    char buf[32];
    EXPECT_EQ(CAD_LoadText(13010, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "Hatch");
    // The buffer still holds "Hatch" here. An unknown text number must therefore empty it as well
    // as answer 0.
    EXPECT_EQ(CAD_LoadText(61999, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    KtTbl* kit = Table(kTblIdSymbolList); // a table the start-up leaves empty
    // Rows take their names from successive texts starting at the given number: row 0 gets the
    // same "Hatch" that CAD_LoadText gave for 13010, and row 1 gets "Pen".
    EXPECT_EQ(CAD_TblInitNamedRows(kit, 2, 13010), 1);
    EXPECT_EQ(kit->GetRowName(0), "Hatch");
    EXPECT_EQ(kit->GetRowName(1), "Pen");
    EXPECT_EQ(CAD_TblInitNamedRows(nullptr, 2, 13010), 0);
}

} // namespace
