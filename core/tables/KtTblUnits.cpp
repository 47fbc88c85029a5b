/*
 * Fills the application's number tables from constant data. CAD_TblInitUnits selects the entries
 * of kRows by table id and passes each to Add, which creates the row and hands it to the table;
 * the decimal precisions come from sample texts instead, and CAD_TblInitScales packs each standard
 * scale into a 16-byte record. The entries of kRows point into the factor, paper and lens arrays
 * by index, so reordering one of those arrays changes what a row means. A fill stops at the first
 * refused row and leaves the rows added before it in the table.
 */
#include "core/tables/KtTblUnits.h"

#include <cstring>
#include <new>
#include <string>

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtNumberSettings.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Radians in one degree, about 0.0174533. The lens and angle arrays below are written in degrees
// and multiplied by it.
constexpr double kDegree = kPi / 180;
constexpr size_t kNameChars = 31;

// Inches per linear unit, rows 0-8.
constexpr double kInches[] = {1, 12, 12, 39.37007874015748, 0.39370078740157477, 0.03937007874015748, 1, 12, 12};
// Square inches per area unit, rows 0-7.
constexpr double kSquareInches[] = {1, 144, 1296, 6272640, 0.0015500031000062, 0.15500031000061998,
    1550.0031000062002, 15500031.000062002};
// Cubic inches per volume unit, rows 0-5.
constexpr double kCubicInches[] = {1, 1728, 46656, 6.1023744094732284e-05, 0.06102374409473227, 61023.74409473229};
// Denominators of the fractional precisions, rows -1 to 7.
constexpr int32_t kDenominators[] = {1, 1, 2, 4, 8, 16, 32, 64, 128};

// The order within a table is the order in which its rows are added, so a new entry belongs at the
// place its row number says. The size has to match what the pointer leads to: 8 for a double, 4
// for an int32_t, 16 for the two doubles of a paper size, and 0 with a null pointer for a row
// without data. The fractional rows are shifted by one, because kDenominators[0] belongs to row
// -1: row 3, "1/8", points at entry 4, which holds 8.
constexpr KtTblUnitRow kRows[] = {
    {kTblIdLinearUnitType, -1, 5019, 5029, "Use Drawing Units", "none", 0, nullptr},
    {kTblIdLinearUnitType, 0, 5020, 5030, "Inches", "in*ches", 8, &kInches[0]},
    {kTblIdLinearUnitType, 1, 5021, 5031, "Feet", "fe*et|ft", 8, &kInches[1]},
    {kTblIdLinearUnitType, 2, 5022, 5032, "Feet-Inches", "ftin", 8, &kInches[2]},
    {kTblIdLinearUnitType, 3, 5023, 5033, "Meters", "m", 8, &kInches[3]},
    {kTblIdLinearUnitType, 4, 5024, 5034, "Centimeters", "cm", 8, &kInches[4]},
    {kTblIdLinearUnitType, 5, 5025, 5035, "Millimeters", "mm", 8, &kInches[5]},
    {kTblIdLinearUnitType, 6, 5026, 5036, "Inches/Fraction", "in*ch fr*action", 8, &kInches[6]},
    {kTblIdLinearUnitType, 7, 5027, 5037, "Feet/Fraction", "ft fr*action", 8, &kInches[7]},
    {kTblIdLinearUnitType, 8, 5028, 5038, "Feet-Inch/Fraction", "ftin fr*action", 8, &kInches[8]},

    {kTblIdAngularUnitType, -1, 5039, 5079, "Use Drawing Units", "none", 0, nullptr},
    {kTblIdAngularUnitType, 0, 5040, 5080, "Degrees", "deg*rees", 8, &KtAngularUnitRadians[0]},
    {kTblIdAngularUnitType, 1, 5041, 5081, "Deg-Min-Sec", "dgm|degminsec", 8, &KtAngularUnitRadians[1]},
    {kTblIdAngularUnitType, 2, 5042, 5082, "Minutes", "min*utes", 8, &KtAngularUnitRadians[2]},
    {kTblIdAngularUnitType, 3, 5043, 5083, "Radians", "rad*ians", 8, &KtAngularUnitRadians[3]},
    {kTblIdAngularUnitType, 4, 5044, 5084, "Bearing", "bear*ing", 8, &KtAngularUnitRadians[4]},
    {kTblIdAngularUnitType, 5, 5045, 5085, "Grads", "g*rads", 8, &KtAngularUnitRadians[5]},

    {kTblIdAreaUnitType, 0, 5120, 5140, "Square Inches", "sqin", 8, &kSquareInches[0]},
    {kTblIdAreaUnitType, 1, 5121, 5141, "Square Feet", "sqft", 8, &kSquareInches[1]},
    {kTblIdAreaUnitType, 2, 5122, 5142, "Square Yards", "sqyd", 8, &kSquareInches[2]},
    {kTblIdAreaUnitType, 3, 5123, 5143, "Acres", "acres", 8, &kSquareInches[3]},
    {kTblIdAreaUnitType, 4, 5124, 5144, "Square Millimeters", "sqmm", 8, &kSquareInches[4]},
    {kTblIdAreaUnitType, 5, 5125, 5145, "Square Centimeters", "sqcm", 8, &kSquareInches[5]},
    {kTblIdAreaUnitType, 6, 5126, 5146, "Square Meters", "sqm", 8, &kSquareInches[6]},
    {kTblIdAreaUnitType, 7, 5127, 5147, "Hectares", "hect*ares", 8, &kSquareInches[7]},

    {kTblIdFractionalPrecision, 0, 0, 0, "1", "", 4, &kDenominators[1]},
    {kTblIdFractionalPrecision, 1, 0, 0, "1/2", "", 4, &kDenominators[2]},
    {kTblIdFractionalPrecision, 2, 0, 0, "1/4", "", 4, &kDenominators[3]},
    {kTblIdFractionalPrecision, 3, 0, 0, "1/8", "", 4, &kDenominators[4]},
    {kTblIdFractionalPrecision, 4, 0, 0, "1/16", "", 4, &kDenominators[5]},
    {kTblIdFractionalPrecision, 5, 0, 0, "1/32", "", 4, &kDenominators[6]},
    {kTblIdFractionalPrecision, 6, 0, 0, "1/64", "", 4, &kDenominators[7]},
    {kTblIdFractionalPrecision, 7, 0, 0, "1/128", "", 4, &kDenominators[8]},

    {kTblIdPaperSize, 0, 5720, 5760, "Letter 8 \u00bd x 11 in", "LETTER", 16, &PaperSizes[0]},
    {kTblIdPaperSize, 1, 5721, 5761, "Legal 8 \u00bd by 14 in", "LEGAL", 16, &PaperSizes[1]},
    {kTblIdPaperSize, 2, 5722, 5762, "ANSI A: 8.5x11 in. (216x279 mm)", "ansia", 16, &PaperSizes[2]},
    {kTblIdPaperSize, 3, 5723, 5763, "ANSI B: 11x17 in. (279x432 mm)", "ansib", 16, &PaperSizes[3]},
    {kTblIdPaperSize, 4, 5724, 5764, "ANSI C: 17x22 in. (432x559 mm)", "ansic", 16, &PaperSizes[4]},
    {kTblIdPaperSize, 5, 5725, 5765, "ANSI D: 22x34 in. (559x864 mm)", "ansid", 16, &PaperSizes[5]},
    {kTblIdPaperSize, 6, 5726, 5766, "ANSI E: 34x44 in. (864x1118 mm)", "ansie", 16, &PaperSizes[6]},
    {kTblIdPaperSize, 7, 5727, 5767, "Arch A: 9x12 in.(229x305 mm)", "archa", 16, &PaperSizes[7]},
    {kTblIdPaperSize, 8, 5728, 5768, "Arch B: 12x18 in. (305x457 mm)", "archb", 16, &PaperSizes[8]},
    {kTblIdPaperSize, 9, 5729, 5769, "Arch C: 18x24 in. (457x610 mm)", "archc", 16, &PaperSizes[9]},
    {kTblIdPaperSize, 10, 5730, 5770, "Arch D: 24x36 in. (610x914 mm)", "archd", 16, &PaperSizes[10]},
    {kTblIdPaperSize, 11, 5731, 5771, "Arch E: 36x48 in. (914x1219 mm)", "arche", 16, &PaperSizes[11]},
    {kTblIdPaperSize, 12, 5732, 5772, "Arch E1: 30x42 in. (762x1067 mm)", "arche1", 16, &PaperSizes[12]},
    {kTblIdPaperSize, 13, 5733, 5773, "ISO A4: 210x297 mm (8.3x11.7 in.)", "isoa4", 16, &PaperSizes[13]},
    {kTblIdPaperSize, 14, 5734, 5774, "ISO A3: 297x420 mm (11.7x16.5 in.)", "isoa3", 16, &PaperSizes[14]},
    {kTblIdPaperSize, 15, 5735, 5775, "ISO A2: 420x594 mm (16.5x23.4 in.)", "isoa2", 16, &PaperSizes[15]},
    {kTblIdPaperSize, 16, 5736, 5776, "ISO A1: 594x841 mm (23.4x33.1 in.)", "isoa1", 16, &PaperSizes[16]},
    {kTblIdPaperSize, 17, 5737, 5777, "ISO A0: 841x1189 mm (33.1x46.8 in.)", "isoa0", 16, &PaperSizes[17]},

    {kTblIdLens, 0, 10000, 10010, "Super Wide Angle", "Super Wide* Angle", 8, &KtLensAngles[0]},
    {kTblIdLens, 1, 10001, 10011, "Wide Angle", "Wide* Angle", 8, &KtLensAngles[1]},
    {kTblIdLens, 2, 10002, 10012, "Medium Wide Angle", "Medium Wide* Angle", 8, &KtLensAngles[2]},
    {kTblIdLens, 3, 10003, 10013, "Normal", "Normal", 8, &KtLensAngles[3]},
    {kTblIdLens, 4, 10004, 10014, "Medium Telephoto", "Medium Tele*photo", 8, &KtLensAngles[4]},
    {kTblIdLens, 5, 10005, 10015, "Telephoto", "Tele*photo", 8, &KtLensAngles[5]},
    {kTblIdLens, 6, 10006, 10016, "Super Telephoto", "Super Tele*photo", 8, &KtLensAngles[6]},

    {kTblIdScaleType, 0, 19000, 19020, "Any Scale", "all|any", 0, nullptr},
    {kTblIdScaleType, 1, 19001, 19021, "Custom", "custom", 0, nullptr},
    {kTblIdScaleType, 2, 19002, 19022, "Architectural", "arch*itectural", 0, nullptr},
    {kTblIdScaleType, 3, 19003, 19023, "Engineering", "eng*ineering", 0, nullptr},
    {kTblIdScaleType, 4, 19004, 19024, "Mapping", "map*ping", 0, nullptr},
    {kTblIdScaleType, 5, 19005, 19025, "Metric", "metric", 0, nullptr},

    {kTblIdVolume, 0, 4120, 4100, "Cubic Inches", "cuin", 8, &kCubicInches[0]},
    {kTblIdVolume, 1, 4121, 4101, "Cubic Feet", "cuft", 8, &kCubicInches[1]},
    {kTblIdVolume, 2, 4122, 4102, "Cubic Yards", "cuyd", 8, &kCubicInches[2]},
    {kTblIdVolume, 3, 4123, 4103, "Cubic Milimeters", "cumm", 8, &kCubicInches[3]},
    {kTblIdVolume, 4, 4124, 4104, "Cubic Centimeters", "cucm", 8, &kCubicInches[4]},
    {kTblIdVolume, 5, 4125, 4105, "Cubic Meters", "cum", 8, &kCubicInches[5]},
};

// The sample texts of the decimal precisions 0 to 7 with a period.
const char* const kDecimalSamples[] = {"1.", "0.1", "0.01", "0.001", "0.0001", "0.00001", "0.000001", "0.0000001"};

// Creates one row and gives it to the table. True means the table has taken the row; false means
// that nothing was added, either because memory ran out, which the user is told, or because the
// table refused the row, which passes without a message.
bool Add(KtTbl* table, const std::string& name, const char* parse, const void* data, unsigned size)
{
    // The nothrow form returns null when the row cannot be allocated, so the failure can be
    // reported and handed back as false.
    auto* row = new (std::nothrow) KtRow(name.c_str(), parse, data, size);
    if (!row) {
        CAD_MsgOutOfMemory();
        return false;
    }
    if (table->AddRow(row) == Hv::kidNotInTable) {
        // A refused row has no other owner, so it is freed here.
        delete row;
        return false;
    }
    return true;
}

// "Use Drawing Precision", the first row of both precision tables.
std::string DrawingPrecisionName()
{
    // Holds 31 bytes and the terminator. It starts out empty, so a load that writes nothing yields
    // an empty name.
    char name[kNameChars + 1] = "";
    CAD_MsgLoadString(nullptr, kIdsUseDrawingPrecision, name, sizeof name);
    return name;
}

// Adds nine rows: the drawing's own precision, then one sample for each of 0 to 7 decimals. The
// rows carry neither keyword nor data, so only a row's place tells its precision: the sample at
// index 3, "0.001", stands for three decimals.
int InitDecimalPrecision(KtTbl* table)
{
    // Any decimal character other than a period leads to the comma samples, not just a comma
    // itself.
    const bool period = KtNumberSetting(kDecimalChar) == '.';
    if (!Add(table, DrawingPrecisionName(), nullptr, nullptr, 0))
        return 0;
    for (const char* sample : kDecimalSamples) {
        std::string text = sample;
        // Each sample contains exactly one period, so find cannot fail here; "0.01" becomes "0,01"
        // and "1." becomes "1,".
        if (!period)
            text[text.find('.')] = ',';
        if (!Add(table, text, nullptr, nullptr, 0))
            return 0;
    }
    return 1;
}

} // namespace

// The index is the row number in the paper-size table, so entry 13 has to stay ISO A4. The metric
// sizes are millimetres divided by 25.4: A4 is 297 / 25.4 = 11.6929 by 210 / 25.4 = 8.2677.
// Entries 0 and 2 hold the same measures under different names, so a size alone does not identify
// its row.
const KtGePoint2d PaperSizes[kPaperSizeCount] = {
    {11, 8.5}, {14, 8.5}, {11, 8.5}, {17, 11}, {22, 17}, {34, 22}, {44, 34}, {12, 9}, {18, 12}, {24, 18},
    {36, 24}, {48, 36}, {42, 30},
    {11.692913385826772, 8.26771653543307},
    {16.53543307086614, 11.692913385826772},
    {23.385826771653544, 16.53543307086614},
    {33.11023622047244, 23.385826771653544},
    {46.811023622047244, 33.11023622047244},
};

// Each factor is one division of two whole numbers, so it is the double
// nearest to the quotient its name says.
KtStandardScale StandardScales[kStandardScaleCount + 1] = {
    {"", 0, 0, 0},
    {"1/128\" = 1'", 1.0 / 1536, 2, 0},
    {"1/64\" = 1'", 1.0 / 768, 2, 0},
    {"1/32\" = 1'", 1.0 / 384, 2, 0},
    {"1/16\" = 1'", 1.0 / 192, 2, 0},
    {"3/32\" = 1'", 3.0 / 384, 2, 0},
    {"1/8\" = 1'", 1.0 / 96, 2, 0},
    {"3/16\" = 1'", 3.0 / 192, 2, 0},
    {"1/4\" = 1'", 1.0 / 48, 2, 0},
    {"3/8\" = 1'", 3.0 / 96, 2, 0},
    {"1/2\" = 1'", 1.0 / 24, 2, 0},
    {"3/4\" = 1'", 3.0 / 48, 2, 0},
    {"1\" = 1'", 1.0 / 12, 2, 0},
    {"1-1/2\" = 1'", 3.0 / 24, 2, 0},
    {"3\" = 1'", 3.0 / 12, 2, 0},
    {"1\" = 1\"", 1.0, 2, 0},
    {"1\" = 100000'", 1.0 / 1200000, 3, 0},
    {"1\" = 10000'", 1.0 / 120000, 3, 0},
    {"1\" = 1000'", 1.0 / 12000, 3, 0},
    {"1\" = 660'", 1.0 / 7920, 3, 0},
    {"1\" = 500'", 1.0 / 6000, 3, 0},
    {"1\" = 400'", 1.0 / 4800, 3, 0},
    {"1\" = 100'", 1.0 / 1200, 3, 0},
    {"1\" = 60'", 1.0 / 720, 3, 0},
    {"1\" = 50'", 1.0 / 600, 3, 0},
    {"1\" = 40'", 1.0 / 480, 3, 0},
    {"1\" = 30'", 1.0 / 360, 3, 0},
    {"1\" = 20'", 1.0 / 240, 3, 0},
    {"1\" = 10'", 1.0 / 120, 3, 0},
    {"1\" = 6'", 1.0 / 72, 3, 0},
    {"1\" = 5'", 1.0 / 60, 3, 0},
    {"1\" = 4'", 1.0 / 48, 3, 0},
    {"1\" = 3'", 1.0 / 36, 3, 0},
    {"1\" = 2'", 1.0 / 24, 3, 0},
    {"1\" = 1'", 1.0 / 12, 3, 0},
    {"1\" = 500 Mile", 1.0 / 31680000, 4, 0},
    {"1\" = 400 Mile", 1.0 / 25344000, 4, 0},
    {"1\" = 200 Mile", 1.0 / 12672000, 4, 0},
    {"1\" = 100 Mile", 1.0 / 6336000, 4, 0},
    {"1\" = 50 Mile", 1.0 / 3168000, 4, 0},
    {"1\" = 10 Mile", 1.0 / 633600, 4, 0},
    {"1\" = 1 Mile", 1.0 / 63360, 4, 0},
    {"1\" = 1/2 Mile", 1.0 / 31680, 4, 0},
    {"1\" = 25000\"", 1.0 / 25000, 4, 0},
    {"1\" = 2000'", 1.0 / 24000, 4, 0},
    {"1\" = 1/4 Mile", 1.0 / 15840, 4, 0},
    {"1\" = 1000'", 1.0 / 12000, 4, 0},
    {"1:25000", 1.0 / 25000, 5, 0},
    {"1:12500", 1.0 / 12500, 5, 0},
    {"1:10000", 1.0 / 10000, 5, 0},
    {"1:5000", 1.0 / 5000, 5, 0},
    {"1:2500", 1.0 / 2500, 5, 0},
    {"1:1250", 1.0 / 1250, 5, 0},
    {"1:1000", 1.0 / 1000, 5, 0},
    {"1:500", 1.0 / 500, 5, 0},
    {"1:250", 1.0 / 250, 5, 0},
    {"1:200", 1.0 / 200, 5, 0},
    {"1:100", 1.0 / 100, 5, 0},
    {"1:50", 1.0 / 50, 5, 0},
    {"1:40", 1.0 / 40, 5, 0},
    {"1:30", 1.0 / 30, 5, 0},
    {"1:25", 1.0 / 25, 5, 0},
    {"1:20", 1.0 / 20, 5, 0},
    {"1:10", 1.0 / 10, 5, 0},
    {"1:5", 1.0 / 5, 5, 0},
    {"1:4", 1.0 / 4, 5, 0},
    {"1:3", 1.0 / 3, 5, 0},
    {"1:2", 1.0 / 2, 5, 0},
    {"1:1", 1.0, 5, 0},
    {"10:1", 10.0, 5, 0},
    {"100:1", 100.0, 5, 0},
    {"1000:1", 1000.0, 5, 0},
    {"10000:1", 10000.0, 5, 0},
    {"", 0, kScaleListEnd, 0},
};

// Ordered from the widest lens to the narrowest, matching rows 0 to 6 of the lens table. Entry 3,
// the normal lens, is 46 degrees, or about 0.803 radians. The products are constant expressions,
// so the array is ready before any code runs at start-up.
const double KtLensAngles[kLensCount] = {
    kDegree * 84, kDegree * 75, kDegree * 63, kDegree * 46, kDegree * 24, kDegree * 12, kDegree * 6.2,
};

// Indexed by rows 0 to 5 of the angular-unit table; row -1 there has no factor. Degrees,
// degrees-minutes-seconds and bearings share one factor because they differ only in how an angle
// is written. A minute is a sixtieth of a degree, and 200 grads make a half circle, hence kPi /
// 200.
const double KtAngularUnitRadians[kAngularUnitCount] = {kDegree, kDegree, kDegree / 60, 1, kDegree, kPi / 200};

// Returns the rows of all the tables in one run, so a caller has to filter by the table field. The
// count is in entries, not bytes, and may be left out by passing null. The "Use Drawing Precision"
// row of the fractional table is not among them, because CAD_TblInitUnits adds it separately.
const KtTblUnitRow* KtTblUnitRows(size_t* count)
{
    if (count)
        *count = sizeof kRows / sizeof kRows[0];
    return kRows;
}

// Returns 0 for a null table. An id that matches no entry adds nothing and still returns 1, since
// no row was refused.
int CAD_TblInitUnits(KtTbl* table, int id)
{
    if (!table)
        return 0;
    // The decimal precisions have no entries in kRows because their text depends on the decimal
    // character, so they branch off before the scan.
    if (id == kTblIdDecimalPrecision)
        return InitDecimalPrecision(table);
    // This has to come before the loop, so that the row stands ahead of "1" as the first of the
    // table. Its data is the 4-byte denominator of row -1, which is 1.
    if (id == kTblIdFractionalPrecision && !Add(table, DrawingPrecisionName(), nullptr, &kDenominators[0], 4))
        return 0;
    // The paper names may be long (a buffer of 256); the others are cut to
    // the 31 characters of a row name.
    const size_t nameChars = id == kTblIdPaperSize ? kTblTextBuffer - 1 : kNameChars;
    // One pass over all the entries; those of the wanted table are added in the order they are
    // listed.
    for (const KtTblUnitRow& r : kRows) {
        if (r.table != id)
            continue;
        // The cut counts characters, not bytes, so a name with a character of several bytes, such
        // as the one-half sign in the Letter size, stays valid UTF-8.
        if (!Add(table, KtTblCutChars(r.name, nameChars), r.parse, r.data, r.size))
            return 0;
    }
    return 1;
}

// Adds one row for each standard scale, 73 in all. A factor is sheet inches over real inches: for
// 3/32" = 1' it is 3/32 divided by 12, which is 3/384. A name need not be unique, since 1" = 1000'
// stands under scale types 3 and 4 with the same factor, so code that looks up a scale by name has
// to consider the type as well.
int CAD_TblInitScales(KtTbl* table)
{
    if (!table)
        return 0;
    KtStandardScale& custom = StandardScales[0];
    // Entry 0 is shared by the whole program and written anew on each call, which is why the array
    // is not const. Clearing it first leaves no remains of a longer name from an earlier call.
    std::memset(custom.name, 0, sizeof custom.name);
    CAD_MsgLoadString(nullptr, kIdsCustomScale, custom.name, sizeof custom.name);
    // Only the scale type ends the loop. An empty name could not, because entry 0 has one too when
    // no text could be loaded for it. The closing entry gets no row.
    for (const KtStandardScale* entry = StandardScales; entry->scaleType != kScaleListEnd; ++entry) {
        // The row's data: factor, scale type and zero, as the scale list reads them back.
        unsigned char data[16];
        // The layout is the factor in bytes 0 to 7, the scale type in 8 to 11 and zero in 12 to
        // 15. For 1/4" = 1' that is 1.0 / 48, then 2, then 0.
        std::memcpy(data, &entry->factor, 8);
        std::memcpy(data + 8, &entry->scaleType, 4);
        std::memcpy(data + 12, &entry->zero, 4);
        if (!Add(table, entry->name, nullptr, data, sizeof data))
            return 0;
    }
    return 1;
}
