// The number tables after start-up: unit factors against their closed forms,
// precisions with either decimal separator, paper sizes long side first,
// lens angles, and the standard scales whose factors follow from their names.
#include "core/tables/KtTblUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtNumberSettings.h"
#include "core/tables/tests/KtTblInitFixture.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// Fixture for the number tables. The start-up state comes from the base class, and the three
// helpers reduce a check to a table id plus a row number or a keyword. Their results are used
// without a null test, so pass only ids of tables that start-up has registered.
class KtTblUnitsTest : public KtTblInitTest {
protected:
    KtTbl* Table(int id) { return m_tables->GetTablePtr(id, nullptr); }
    double Double(int id, int row)
    {
        // Starting from NaN means a read that writes nothing also fails the caller's comparison,
        // since NaN equals no value. The size check is an EXPECT because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        double v = std::nan("");
        EXPECT_EQ(Table(id)->GetRowData(row, &v, sizeof v), sizeof v) << id << ":" << row;
        return v;
    }
    int Parse(int id, const char* text)
    {
        // Both a refused parse and a parse that leaves the row unset come back as kidNotInTable,
        // so callers compare one number.
        int row = Hv::kidNotInTable;
        return Table(id)->ParseRow(0, nullptr, text, &row) ? row : Hv::kidNotInTable;
    }
};

// Each factor is checked twice: bit for bit against the written literal, then against the
// definition of the unit. The first catches a changed digit, the second a literal that was wrong
// from the start.
TEST_F(KtTblUnitsTest, FactorsAsTheirClosedForms)
{
    constexpr double inch = 0.0254; // metres
    // Lengths are in inches, areas in square inches, volumes in cubic inches and angles in
    // radians. An acre is 43560 square feet of 144 square inches, so 6272640; an angular minute is
    // a sixtieth of pi / 180, so pi / 10800.
    const struct {
        int table;
        int row;
        double typed;  // the value as written for the row
        double closed; // the same from the definition of the unit
    } cases[] = {
        {kTblIdLinearUnitType, 0, 1, 1},
        {kTblIdLinearUnitType, 1, 12, 12},
        {kTblIdLinearUnitType, 2, 12, 12},
        {kTblIdLinearUnitType, 3, 39.37007874015748, 1 / inch},
        {kTblIdLinearUnitType, 4, 0.39370078740157477, 0.01 / inch},
        {kTblIdLinearUnitType, 5, 0.03937007874015748, 0.001 / inch},
        {kTblIdLinearUnitType, 8, 12, 12},
        {kTblIdAreaUnitType, 1, 144, 12.0 * 12},
        {kTblIdAreaUnitType, 2, 1296, 36.0 * 36},
        {kTblIdAreaUnitType, 3, 6272640, 43560.0 * 144},
        {kTblIdAreaUnitType, 4, 0.0015500031000062, (0.001 / inch) * (0.001 / inch)},
        {kTblIdAreaUnitType, 5, 0.15500031000061998, (0.01 / inch) * (0.01 / inch)},
        {kTblIdAreaUnitType, 6, 1550.0031000062002, (1 / inch) * (1 / inch)},
        {kTblIdAreaUnitType, 7, 15500031.000062002, 10000 * (1 / inch) * (1 / inch)},
        {kTblIdVolume, 1, 1728, 12.0 * 12 * 12},
        {kTblIdVolume, 2, 46656, 36.0 * 36 * 36},
        {kTblIdVolume, 3, 6.1023744094732284e-05, std::pow(0.001 / inch, 3)},
        {kTblIdVolume, 4, 0.06102374409473227, std::pow(0.01 / inch, 3)},
        {kTblIdVolume, 5, 61023.74409473229, std::pow(1 / inch, 3)},
        {kTblIdAngularUnitType, 0, 0.017453292519943295, M_PI / 180},
        {kTblIdAngularUnitType, 1, 0.017453292519943295, M_PI / 180},
        {kTblIdAngularUnitType, 2, 0.0002908882086657216, M_PI / 10800},
        {kTblIdAngularUnitType, 3, 1, 1},
        {kTblIdAngularUnitType, 4, 0.017453292519943295, M_PI / 180},
        {kTblIdAngularUnitType, 5, 0.015707963267948967, M_PI / 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.table) + ":" + std::to_string(c.row));
        const double v = Double(c.table, c.row);
        EXPECT_EQ(v, c.typed);
        // The closed forms round at each operation, so this comparison allows gtest's four units
        // in the last place where the one above allows none.
        EXPECT_DOUBLE_EQ(v, c.closed);
    }
    // Both "Use Drawing Units" rows carry no data.
    double none = -7;
    EXPECT_EQ(Table(kTblIdLinearUnitType)->GetRowData(-1, &none, sizeof none), 0u);
    EXPECT_EQ(Table(kTblIdAngularUnitType)->GetRowData(-1, &none, sizeof none), 0u);
    // The sentinel must survive both calls: a row without data returns size 0 and leaves the
    // caller's buffer alone.
    EXPECT_EQ(none, -7);
}

TEST_F(KtTblUnitsTest, RowsNumbersNamesAndKeywords)
{
    // The count includes a row numbered -1, so the last row is first + count - 1. For linear units
    // that is -1 + 10 - 1 = 8, the highest row the factor test reads.
    const struct {
        int table;
        int first;
        int count;
        int row;
        const char* name;
    } cases[] = {
        {kTblIdLinearUnitType, -1, 10, 6, "Inches/Fraction"},
        {kTblIdAngularUnitType, -1, 7, 1, "Deg-Min-Sec"},
        {kTblIdAreaUnitType, 0, 8, 7, "Hectares"},
        {kTblIdVolume, 0, 6, 3, "Cubic Milimeters"},
        {kTblIdDecimalPrecision, -1, 9, -1, "Use Drawing Precision"},
        {kTblIdFractionalPrecision, -1, 9, 7, "1/128"},
        {kTblIdPaperSize, 0, 18, 0, "Letter 8 \u00bd x 11 in"},
        {kTblIdPaperSize, 0, 18, 17, "ISO A0: 841x1189 mm (33.1x46.8 in.)"},
        {kTblIdScaleType, 0, 6, 2, "Architectural"},
        {kTblIdLens, 0, 7, 6, "Super Telephoto"},
        {kTblIdDrawingScale, 0, 73, 0, "Custom Scale"},
        {kTblIdDrawingScale, 0, 73, 72, "10000:1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No case expects 99 or a count of 0, so an output that GetRange leaves unwritten shows up
        // as a mismatch.
        int first = 99;
        unsigned count = 0;
        Table(c.table)->GetRange(&first, &count);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(int(count), c.count);
        EXPECT_EQ(Table(c.table)->GetRowName(c.row), c.name);
    }
    // Several spellings may lead to one row, as "ft" and "feet" do. Close ones must stay apart:
    // "m" is row 3 but "mm" row 5, and "tele" is row 5 but "medium tele" row 4.
    const struct {
        int table;
        const char* text;
        int row;
    } keys[] = {
        {kTblIdLinearUnitType, "ft", 1},         {kTblIdLinearUnitType, "feet", 1},
        {kTblIdLinearUnitType, "mm", 5},         {kTblIdLinearUnitType, "m", 3},
        {kTblIdLinearUnitType, "ftin fr", 8},    {kTblIdLinearUnitType, "inch fraction", 6},
        {kTblIdAngularUnitType, "dgm", 1},       {kTblIdAngularUnitType, "g", 5},
        {kTblIdAreaUnitType, "hect", 7},         {kTblIdVolume, "cuyd", 2},
        {kTblIdPaperSize, "isoa4", 13},          {kTblIdPaperSize, "legal", 1},
        {kTblIdScaleType, "any", 0},             {kTblIdScaleType, "eng", 3},
        {kTblIdLens, "tele", 5},                 {kTblIdLens, "medium tele", 4},
    };
    for (const auto& k : keys)
        EXPECT_EQ(Parse(k.table, k.text), k.row) << k.text;
    // Fraction rows store a 4-byte integer denominator, not a double. Row n holds 2 to the power
    // n, so row 5 gives 32; here row -1 does carry data, the denominator 1.
    int32_t denominator = 0;
    EXPECT_EQ(Table(kTblIdFractionalPrecision)->GetRowData(-1, &denominator, sizeof denominator), 4u);
    EXPECT_EQ(denominator, 1);
    EXPECT_EQ(Table(kTblIdFractionalPrecision)->GetRowData(5, &denominator, sizeof denominator), 4u);
    EXPECT_EQ(denominator, 32);
    EXPECT_EQ(m_out.boxes.size(), 0u);
}

// The separator goes into the row names while the table is filled, so each case sets it first and
// then fills a new table. Changing it afterwards would not test this path.
TEST_F(KtTblUnitsTest, DecimalSamplesFollowTheSeparator)
{
    const struct {
        int32_t separator;
        const char* row3;
        const char* row7;
    } cases[] = {
        {'.', "0.001", "0.0000001"},
        {',', "0,001", "0,0000001"},
        {' ', "0,001", "0,0000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row3);
        m_numbers.values[kDecimalChar] = c.separator;
        KtTables tables;
        // The new table has an id of its own; kTblIdDecimalPrecision below only selects which rows
        // are filled in.
        const int id = tables.Register("Decimal", nullptr, nullptr, kTblAppWide, -1, 0, 0);
        KtTbl* table = tables.GetTablePtr(id, nullptr);
        ASSERT_EQ(CAD_TblInitUnits(table, kTblIdDecimalPrecision), 1);
        EXPECT_EQ(table->GetCount(), 9);
        EXPECT_EQ(table->GetRowName(3), c.row3);
        EXPECT_EQ(table->GetRowName(7), c.row7);
        // Row n shows n decimals, so row 0 ends in the bare separator. Of the three settings
        // tried, only '.' gives a point; the blank gives a comma as well.
        EXPECT_EQ(table->GetRowName(0), c.separator == '.' ? "1." : "1,");
    }
}

TEST_F(KtTblUnitsTest, PaperSizesLongSideFirst)
{
    // A row is two doubles, 16 bytes, with the long side first even where the name puts the short
    // one first: "Letter 8 ½ x 11 in" reads as (11, 8.5).
    auto size = [&](int row) {
        double xy[2] = {0, 0};
        EXPECT_EQ(Table(kTblIdPaperSize)->GetRowData(row, xy, sizeof xy), 16u);
        return std::make_pair(xy[0], xy[1]);
    };
    EXPECT_EQ(size(0), std::make_pair(11.0, 8.5));
    EXPECT_EQ(size(6), std::make_pair(44.0, 34.0));
    EXPECT_EQ(size(12), std::make_pair(42.0, 30.0));
    // ISO sizes: millimetres times the inches of one millimetre.
    const double mm = 1 / 25.4;
    const int iso[][3] = {{13, 297, 210}, {14, 420, 297}, {15, 594, 420}, {16, 841, 594}, {17, 1189, 841}};
    // The comparison is exact, so the expected value multiplies by the rounded 1 / 25.4. Dividing
    // by 25.4 directly could differ in the last bit.
    for (const auto& s : iso)
        EXPECT_EQ(size(s[0]), std::make_pair(s[1] * mm, s[2] * mm)) << s[0];
    EXPECT_EQ(size(13).second, 8.26771653543307);
    for (int row = 0; row < kPaperSizeCount; ++row) {
        EXPECT_GT(size(row).first, size(row).second) << row;
        // The table row number is also the index into PaperSizes, so the two must keep the same
        // order.
        EXPECT_EQ(size(row).first, PaperSizes[row].x);
    }
}

TEST_F(KtTblUnitsTest, LensAnglesInRadians)
{
    const double degrees[] = {84, 75, 63, 46, 24, 12, 6.2};
    // The list of degrees is indexed by row, so it needs an entry for each of the kLensCount rows.
    for (int row = 0; row < kLensCount; ++row)
        EXPECT_DOUBLE_EQ(Double(kTblIdLens, row), degrees[row] * M_PI / 180) << row;
    EXPECT_EQ(Double(kTblIdLens, 3), 0.8028514559173916);
}

TEST_F(KtTblUnitsTest, LensRowsAnswerTheirIcons)
{
    // Icons run in step with the rows, 3350 + row. Rows just outside either end, and the smallest
    // integer, must give 0.
    const struct {
        int row, icon;
    } cases[] = {{0, 3350}, {3, 3353}, {6, 3356}, {7, 0}, {-1, 0}, {INT32_MIN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Table(kTblIdLens)->MapRowToID(c.row), c.icon) << c.row;
}

// The factor a scale's name says, by the rules of its type: architectural
// "A\" = 1'" is A / 12, engineering "1\" = N'" is 1 / (12 N), mapping
// miles 1 / (63360 N), "1:N" 1 / N and "N:1" N.
double FactorOfName(const std::string& name)
{
    // The dash is tested before the slash because a mixed number has both: "1-1/2" splits into 1,
    // 1 and 2 and gives 1.5. Testing the slash first would misread it.
    auto number = [](const std::string& t) {
        // "3", "1/2", "1-1/2"
        const size_t dash = t.find('-');
        if (dash != std::string::npos)
            return std::stod(t.substr(0, dash)) + std::stod(t.substr(dash + 1, t.find('/') - dash - 1)) /
                std::stod(t.substr(t.find('/') + 1));
        const size_t slash = t.find('/');
        if (slash != std::string::npos)
            return std::stod(t.substr(0, slash)) / std::stod(t.substr(slash + 1));
        return std::stod(t);
    };
    const size_t colon = name.find(':');
    if (colon != std::string::npos)
        return std::stod(name.substr(0, colon)) / std::stod(name.substr(colon + 1));
    // Names without a colon must contain this four-character separator. "Custom Scale" has
    // neither, which is why the caller starts at row 1.
    const size_t eq = name.find("\" = ");
    const double sheet = number(name.substr(0, eq));
    std::string real = name.substr(eq + 4);
    // The length test keeps size() - 5 from wrapping below zero. "1/2 Mile" leaves "1/2", so one
    // inch gives 1 / 31680.
    if (real.size() > 5 && real.compare(real.size() - 5, 5, " Mile") == 0)
        return sheet / (63360 * number(real.substr(0, real.size() - 5)));
    if (real.back() == '"')
        return sheet / number(real.substr(0, real.size() - 1));
    // Feet: an architectural name gives the sheet length for one foot.
    return sheet / (12 * number(real.substr(0, real.size() - 1)));
}

TEST_F(KtTblUnitsTest, ScalesFollowTheirNames)
{
    KtTbl* scales = Table(kTblIdDrawingScale);
    ASSERT_EQ(scales->GetCount(), 73);
    // The 16 bytes are a double, then two 32-bit integers at offsets 8 and 12; memcpy avoids
    // alignment trouble. A failed ASSERT leaves only the lambda, so the outputs then keep their
    // earlier values.
    auto data = [&](int row, double& factor, int32_t& type, int32_t& zero) {
        unsigned char bytes[16];
        ASSERT_EQ(scales->GetRowData(row, bytes, sizeof bytes), 16u);
        std::memcpy(&factor, bytes, 8);
        std::memcpy(&type, bytes + 8, 4);
        std::memcpy(&zero, bytes + 12, 4);
    };
    double factor = -1;
    int32_t type = -1, zero = -1;
    data(0, factor, type, zero);
    EXPECT_EQ(factor, 0);
    EXPECT_EQ(type, 0);
    EXPECT_STREQ(StandardScales[0].name, "Custom Scale");

    // Type 0 lies below the types 2 to 5 of the loop, so the first row has no predecessor to be
    // compared with.
    double previous = 0;
    int32_t previousType = 0;
    int engineering1000 = 0;
    for (int row = 1; row < 73; ++row) {
        const std::string name = scales->GetRowName(row);
        SCOPED_TRACE(name);
        data(row, factor, type, zero);
        EXPECT_NEAR(factor, FactorOfName(name), FactorOfName(name) * 1e-15);
        EXPECT_EQ(zero, 0);
        // Rows are grouped by type, and the type may not fall from one row to the next.
        EXPECT_GE(type, previousType);
        EXPECT_TRUE(type >= 2 && type <= 5);
        // Ascending within architectural, engineering and metric.
        if (type == previousType && type != 4) {
            EXPECT_GT(factor, previous);
        }
        if (name == "1\" = 1000'")
            ++engineering1000;
        previous = factor;
        previousType = type;
    }
    // The same name stands once among the engineering scales (row 18) and once among the mapping
    // scales (row 46), with equal factors but different types.
    EXPECT_EQ(engineering1000, 2);
    data(18, factor, type, zero);
    EXPECT_EQ(factor, 1.0 / 12000);
    EXPECT_EQ(type, 3);
    data(46, factor, type, zero);
    EXPECT_EQ(factor, 1.0 / 12000);
    EXPECT_EQ(type, 4);
    data(13, factor, type, zero);
    EXPECT_EQ(factor, 0.125); // 1-1/2" for one foot
    data(42, factor, type, zero);
    EXPECT_EQ(factor, 1.0 / 31680); // half a mile
    // The array has one entry more than kStandardScaleCount, and that entry marks the end of the
    // list.
    EXPECT_EQ(StandardScales[kStandardScaleCount].scaleType, kScaleListEnd);
}

} // namespace
