// The option tables whose drop-down rows show command icons: the command
// each row answers, that they have icons, and which coordinate systems 2D
// and 3D programs offer.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblIconOptions.h"
#include "core/tables/tests/KtTblDrawingFixture.h"
#include "core/util/KtCmdFlags.h"

namespace {

using KtTblIconOptionsTest = KtTblDrawingTest<>;

// An id of 0 means that the row has no command. It occurs past the end of a table, as in row 3 of
// table 50, but also inside table 81, where rows 0, 7 and 14 have none and the ids run on across
// the gap: row 6 is 1699 and row 8 is 1700.
struct IconCase {
    int table, row, id;
};

// Row to command id, as the drop-down icon table gives them.
const IconCase kIcons[] = {
    {81, 0, 0}, {81, 1, 1694}, {81, 6, 1699}, {81, 7, 0}, {81, 8, 1700}, {81, 13, 1705}, {81, 14, 0},
    {81, 15, 1706}, {81, 18, 1709}, {81, 19, 0},
    {68, 0, 620}, {68, 10, 630}, {68, 16, 636}, {68, 17, 0},
    {112, 0, 254}, {112, 1, 255}, {112, 2, 346}, {112, 3, 3}, {112, 40, 40},
    {50, 0, 3307}, {50, 1, 3308}, {50, 2, 3309}, {50, 3, 0},
    {83, 0, 3310}, {83, 1, 3311}, {83, 2, 0},
    {29, 0, 216}, {29, 1, 3312}, {29, 2, 3313}, {29, 3, 3747}, {29, 4, 234}, {29, 5, 3314}, {29, 6, 3315},
    {29, 7, 3316}, {29, 8, 3317}, {29, 9, 0},
    {122, 0, 216}, {122, 1, 3312}, {122, 2, 3747}, {122, 3, 3314}, {122, 4, 3316}, {122, 5, 0},
    {106, 0, 3297}, {106, 1, 3296}, {106, 2, 0},
    {48, 0, 3320}, {48, 3, 3323}, {48, 4, 0},
    {32, 0, 3324}, {32, 4, 3328}, {32, 8, 3332}, {32, 9, 0},
    {84, 0, 3333}, {84, 4, 3337}, {84, 5, 0},
    {85, 0, 3359}, {85, 1, 3360}, {85, 2, 3358}, {85, 3, 3357}, {85, 4, 0},
    {86, 0, 3361}, {86, 5, 3366}, {86, 6, 0},
    {72, 0, 3350}, {72, 6, 3356}, {72, 7, 0},
};

TEST_F(KtTblIconOptionsTest, RowsAnswerTheCommandOfTheirIcon)
{
    for (const IconCase& c : kIcons) {
        KtTbl& table = Table(c.table);
        EXPECT_EQ(table.MapRowToID(c.row), c.id) << c.table << " row " << c.row;
        EXPECT_EQ(table.ComboHasIcons(), 1) << c.table;
    }
}

TEST_F(KtTblIconOptionsTest, RowsBeforeTheFirstHaveNoIcon)
{
    // Table 112 is not in this list because kIcons expects its rows 3 and 40 to answer their own
    // number, not 0.
    for (int id : {81, 68, 50, 83, 29, 122, 106, 48, 32, 84, 85, 86, 72}) {
        EXPECT_EQ(Table(id).MapRowToID(-1), 0) << id;
        EXPECT_EQ(Table(id).MapRowToID(INT32_MIN), 0) << id;
        EXPECT_EQ(Table(id).MapRowToID(INT32_MAX), 0) << id;
    }
}

TEST_F(KtTblIconOptionsTest, CoordinateSystemsOfTwoAndThreeDPrograms)
{
    KtTbl& table = Table(kTblIdCoordinateSystem);
    // The loop starts one row before the first and ends two rows after the last spatial one, 16.
    // No row is in both ranges, so a program offers either the planar or the spatial systems, and
    // rows -1, 17 and 18 show in neither.
    for (int row = -1; row <= 18; ++row) {
        const bool planar = row >= 0 && row <= 10;
        const bool spatial = row >= 11 && row <= 16;
        m_app.flags = 0;
        EXPECT_EQ(table.IsComboRowVisible(row), planar ? 1 : 0) << row;
        m_app.flags = CAF_3D;
        EXPECT_EQ(table.IsComboRowVisible(row), spatial ? 1 : 0) << row;
    }
    // "Page XY" is the last planar row, "XYZ" the first spatial one.
    EXPECT_EQ(table.GetRowName(10), "Page XY");
    EXPECT_EQ(table.GetRowName(11), "XYZ");
    EXPECT_EQ(table.GetRowName(16), "User Spherical");
}

} // namespace

namespace {

// A selection of some entities, the first of them isometric or not.
class FakeSets : public KtTblSelectionSets {
public:
    // Only set 0 has entities. A table that asked for another set would see an empty selection and
    // fail the case of one entity that is not isometric.
    unsigned EntityCount(KtTblDrawing&, int set) override { return set == 0 ? count : 0; }
    bool FirstCanIsoTransform(KtTblDrawing&, int) override { return iso; }
    unsigned count = 0;
    bool iso = true;
};

TEST_F(KtTblIconOptionsTest, SetXyzOffersWhatTheSelectionAllows)
{
    auto& table = Table<KtTbl_SETXYZ>(112);
    FakeSets sets;
    // The source put in place is a local object, so the former one, which this call returns, must
    // go back before the test ends.
    KtTblSelectionSets* before = KtTblSetSelectionSets(&sets);
    KtTblDrawing::SetActive(m_drawing.get());
    // Row 0 is offered in each case. Row 1 goes only when something is selected and its first
    // entity can't be transformed. Row 2 needs exactly one entity that can. With no active drawing
    // the count of 1 is ignored and the answers equal those for an empty selection.
    const struct {
        bool drawing;
        unsigned count;
        bool iso;
        int row0, row1, row2;
    } cases[] = {
        {true, 0, false, 1, 1, 0},
        {true, 1, true, 1, 1, 1},
        {true, 1, false, 1, 0, 1},
        {true, 2, true, 1, 1, 0},
        {true, 2, false, 1, 0, 0},
        {false, 1, false, 1, 1, 0},
    };
    for (const auto& c : cases) {
        KtTblDrawing::SetActive(c.drawing ? m_drawing.get() : nullptr);
        sets.count = c.count;
        sets.iso = c.iso;
        EXPECT_EQ(table.IsComboRowVisible(0), c.row0) << c.count << c.iso << c.drawing;
        EXPECT_EQ(table.IsComboRowVisible(1), c.row1) << c.count << c.iso << c.drawing;
        EXPECT_EQ(table.IsComboRowVisible(2), c.row2) << c.count << c.iso << c.drawing;
        EXPECT_EQ(table.IsComboRowVisible(3), 0);
        EXPECT_EQ(table.IsComboRowVisible(-1), 0);
    }
    // The active drawing is a plain pointer to the fixture's drawing, so it is cleared before that
    // drawing goes away.
    KtTblDrawing::SetActive(nullptr);
    KtTblSetSelectionSets(before);
}

} // namespace
