#pragma once
// The application's number tables: the factors that turn a length, angle,
// area or volume unit into internal units (inches, radians, square and cubic
// inches), the decimal and fractional precisions, the paper sizes, the
// standard drawing scales with their scale types, and the camera lenses with
// their view angles. The factors are fixed doubles; a drawing stores the row
// number of its unit and multiplies by the row's factor.
#include <cstddef>
#include <cstdint>

#include "geometry/primitives/KtGePoint.h"

class KtTbl;

inline constexpr int kPaperSizeCount = 18;
inline constexpr int kLensCount = 7;
inline constexpr int kAngularUnitCount = 6;
inline constexpr int kStandardScaleCount = 73; // without the terminating entry
inline constexpr int32_t kScaleListEnd = int32_t(0x80000000); // scale type of the terminating entry

// One entry of the standard scales. A drawing-scale row carries the 16 bytes
// from factor on.
struct KtStandardScale {
    char name[32];
    double factor;     // sheet length per real length, both in inches
    int32_t scaleType; // a row of the scale-type table
    int32_t zero;
};
static_assert(sizeof(KtStandardScale) == 48);

// The paper sizes in inches, x the long side, y the short side; row k of the
// paper-size table carries entry k.
extern const KtGePoint2d PaperSizes[kPaperSizeCount];
// The standard scales, in the order the scale list shows them, ended by an
// entry of scale type kScaleListEnd. Entry 0 ("Custom Scale") gets its name
// when the drawing-scale table is filled.
extern KtStandardScale StandardScales[kStandardScaleCount + 1];
// The full view angle of each lens, in radians.
extern const double KtLensAngles[kLensCount];
// Radians per angular unit: degrees, degrees-minutes-seconds, minutes,
// radians, bearings, grads.
extern const double KtAngularUnitRadians[kAngularUnitCount];

// One row of a number table: its row number, its name and keyword texts (by
// id among the drawing core's texts, and as they read) and its data.
struct KtTblUnitRow {
    int table;
    int row;
    unsigned nameId;
    unsigned parseId;
    const char* name;
    const char* parse;
    unsigned size;    // bytes of data, 0 for none
    const void* data;
};
// The rows of tables 22, 23, 24, 26, 33, 72, 74 and 101, table by table in
// row order.
const KtTblUnitRow* KtTblUnitRows(size_t* count);

// The builder of one of the tables above, or of the decimal-precision table
// (25); 1 when every row was added, 0 at the first refused row.
int CAD_TblInitUnits(KtTbl* table, int id);
// The drawing-scale table (37): one row per standard scale.
int CAD_TblInitScales(KtTbl* table);
