// The grid's option tables: their rows as a new drawing gets them, the
// command id of each row, which rows the drop-downs of 2D and 3D programs
// show, and that a drawing file keeps none of them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblOptions.h"
#include "core/tables/tests/KtTblDrawingFixture.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

using KtTblGridTest = KtTblDrawingTest<>;

// The tests compare in2d and in3d as exact integers with the answer of IsComboRowVisible, first
// without and then with CAF_3D in the application flags.
struct GridRow {
    int table, row;
    const char* name;
    const char* keyword;
    int id;
    int in2d, in3d;
};

// An id can't be worked out from the row alone: table 90 goes from 3381 in row 1 to 3383 in row 2,
// so each row states its own.
const GridRow kGridRows[] = {
    {90, 0, "Rectangular", "rect*angular", 3380, 1, 1},
    {90, 1, "Circular", "cir*cular", 3381, 1, 1},
    {90, 2, "Isometric Top", "isotop", 3383, 1, 0},
    {90, 3, "Isometric Left", "isoleft", 3384, 1, 0},
    {90, 4, "Isometric Right", "isoright", 3385, 1, 0},
    {91, 0, "Lines", "lines", 3386, 1, 1},
    {91, 1, "Crosses", "crosses", 3387, 1, 0},
    {91, 2, "Dots", "dots", 3388, 1, 0},
    {92, 0, "None", "none", 3389, 1, 1},
    {92, 1, "Subdivisions", "subdiv*isions", 3390, 1, 1},
    {92, 2, "Offset", "offset", 3391, 1, 1},
    {92, 3, "Double Offset", "doubleoffset", 3392, 1, 1},
};

TEST_F(KtTblGridTest, RowsAnswerTheirNamesKeywordsAndCommandIds)
{
    for (const GridRow& r : kGridRows) {
        KtTbl& table = Table(r.table);
        EXPECT_EQ(table.GetRowName(r.row), r.name) << r.table << " row " << r.row;
        char keyword[64] = "";
        ASSERT_TRUE(table.GetRowParse(r.row, keyword, sizeof keyword)) << r.table << " row " << r.row;
        EXPECT_STREQ(keyword, r.keyword);
        EXPECT_EQ(table.MapRowToID(r.row), r.id) << r.table << " row " << r.row;
    }
    // The loop proves only that the listed rows exist; the counts also rule out an extra row
    // behind them, such as a sixth grid type.
    EXPECT_EQ(Table(kTblIdGridType).GetCount(), 5);
    EXPECT_EQ(Table(kTblIdGridStyle).GetCount(), 3);
    EXPECT_EQ(Table(kTblIdGridMinorStyle).GetCount(), 4);
}

TEST_F(KtTblGridTest, RowsOutsideTheTablesMapToNoIdAndAreNeverShown)
{
    // With 5, 3 and 4 rows in the tables, rows 5, 3 and 4 are the first ones past the end. The two
    // integer limits catch a range check that overflows or tests one end only.
    const struct {
        int table, row;
    } rows[] = {{90, -1}, {90, 5}, {91, -1}, {91, 3}, {92, -1}, {92, 4}, {90, INT32_MIN}, {92, INT32_MAX}};
    for (const auto& r : rows) {
        KtTbl& table = Table(r.table);
        EXPECT_EQ(table.MapRowToID(r.row), 0) << r.table << " row " << r.row;
        // Without CAF_3D every listed grid row is visible, so a 0 here must come from the range
        // check and not from the 3D filter.
        m_app.flags = 0;
        EXPECT_EQ(table.IsComboRowVisible(r.row), 0) << r.table << " row " << r.row;
    }
}

TEST_F(KtTblGridTest, ThreeDProgramsOfferRectangularCircularAndLinesOnly)
{
    for (const GridRow& r : kGridRows) {
        KtTbl& table = Table(r.table);
        m_app.flags = 0;
        EXPECT_EQ(table.IsComboRowVisible(r.row), r.in2d) << r.table << " row " << r.row;
        // The flag changes between two calls on the same table, so visibility has to be worked out
        // at each call and can't be stored when the table is made.
        m_app.flags = CAF_3D;
        EXPECT_EQ(table.IsComboRowVisible(r.row), r.in3d) << r.table << " row " << r.row;
    }
}

TEST_F(KtTblGridTest, DrawingFilesKeepNoGridRows)
{
    for (int id : {kTblIdGridType, kTblIdGridStyle, kTblIdGridMinorStyle}) {
        KtMemFile file;
        KtSaveContext save(nullptr, &file);
        Table(id).Save_CAD3D(save);
        // Flushing first makes an empty file mean that nothing was written, not that bytes still
        // wait in the save context.
        save.Flush();
        EXPECT_TRUE(file.GetData().empty()) << id;
    }
}

} // namespace
