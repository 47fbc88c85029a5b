/*
 * Stores and reads a drawing's current pen, pattern, fill and hatch properties, and checks whether
 * a row number may be used for one of them. Values live in the drawing's variables; the tables
 * serve only to resolve a pen and to test or find rows. Most methods fall back to the active
 * drawing when given none, and they have a quiet answer when there is no active one either.
 * Storing does not check the row, so a caller that needs a valid one asks HoldsRow first.
 */
#include "core/tables/KtTblCurrentTarget.h"

#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtVar.h"

namespace {

constexpr int kRowByLayer = -1;
constexpr int kRowBySymbol = -2;

// The table whose rows the variable names; 0 for a value of no table.
int TableOf(KtAppCurrent which)
{
    // Fill colour and gradient share the palette table. Gradient type and hatch scale are plain
    // values without rows, so 0 tells HoldsRow that there is nothing to check.
    switch (which) {
    case KtAppCurrent::PenColor: return kTblIdColor;
    case KtAppCurrent::PenWidth: return kTblIdWidth;
    case KtAppCurrent::PenStyle: return kTblIdStyle;
    case KtAppCurrent::PatternMethod: return kTblIdPattern;
    case KtAppCurrent::FillColor:
    case KtAppCurrent::FillGradient: return kTblIdColorPalette;
    case KtAppCurrent::HatchStyle: return kTblIdHatchStyle;
    case KtAppCurrent::FillBitmap: return kTblIdBitmap;
    case KtAppCurrent::GradientType:
    case KtAppCurrent::HatchScale: return 0;
    }
    return 0;
}

KtTbl* Table(KtTblDrawing* drawing, int id)
{
    // Null when the drawing, the active table set or the table number is missing, so callers test
    // just the result.
    KtTables* tables = KtTables::Active();
    return drawing && tables && id ? tables->GetTablePtr(id, drawing) : nullptr;
}

} // namespace

bool KtTblCurrentTarget::PenRows(KtTblDrawing* drawing, int pen, int& colour, int& width, int& style)
{
    // A null drawing does not stand for the active one here: the answer is false and the three
    // outputs keep what they held, so look at the answer before using them.
    auto* pens = dynamic_cast<KtTbl_PEN*>(Table(drawing, kTblIdPen));
    return pens && pens->GetActuals(pen, &colour, &width, &style) != 0;
}

KtTblDrawing* KtTblCurrentTarget::ActiveDrawing()
{
    return KtTblDrawing::Active();
}

void KtTblCurrentTarget::Store(KtAppCurrent which, double value)
{
    StoreInto(nullptr, which, value);
}

void KtTblCurrentTarget::StoreInto(KtTblDrawing* drawing, KtAppCurrent which, double value)
{
    KtTblDrawing* dwg = drawing ? drawing : KtTblDrawing::Active();
    if (!dwg)
        return;
    KtVar& v = dwg->Variables();
    // Properties arrive as doubles, and rows lose any fraction toward zero: 3.9 becomes 3 and -1.0
    // stays -1. The hatch scale below takes the value itself, because its fraction matters.
    const auto row = static_cast<int32_t>(value);
    switch (which) {
    case KtAppCurrent::PenColor: v.PenColor = row; break;
    case KtAppCurrent::PenWidth: v.PenWidth = row; break;
    case KtAppCurrent::PenStyle: v.PenStyle = row; break;
    case KtAppCurrent::PatternMethod: v.PatternMethod = row; break;
    case KtAppCurrent::FillColor: v.FillColor = row; break;
    case KtAppCurrent::HatchStyle: v.HatchStyle = row; break;
    case KtAppCurrent::HatchScale: v.HatchEntityScale = value; break;
    case KtAppCurrent::FillGradient: v.FillGradient = row; break;
    case KtAppCurrent::GradientType: v.GradientType = row; break;
    case KtAppCurrent::FillBitmap: v.FillBitmap = row; break;
    }
}

double KtTblCurrentTarget::Read(KtTblDrawing* drawing, KtAppCurrent which)
{
    KtTblDrawing* dwg = drawing ? drawing : KtTblDrawing::Active();
    // No drawing reads as 0, which a caller cannot tell from a stored 0.
    if (!dwg)
        return 0;
    const KtVar& v = dwg->Variables();
    switch (which) {
    case KtAppCurrent::PenColor: return v.PenColor;
    case KtAppCurrent::PenWidth: return v.PenWidth;
    case KtAppCurrent::PenStyle: return v.PenStyle;
    case KtAppCurrent::PatternMethod: return v.PatternMethod;
    case KtAppCurrent::FillColor: return v.FillColor;
    case KtAppCurrent::HatchStyle: return v.HatchStyle;
    case KtAppCurrent::HatchScale: return v.HatchEntityScale;
    case KtAppCurrent::FillGradient: return v.FillGradient;
    case KtAppCurrent::GradientType: return v.GradientType;
    case KtAppCurrent::FillBitmap: return v.FillBitmap;
    }
    return 0;
}

bool KtTblCurrentTarget::HoldsRow(KtTblDrawing* drawing, KtAppCurrent which, int row)
{
    // The checks run from special to general: values without a table, the pen's special rows,
    // negative fill rows, and last the range of the table. The special rows must pass before the
    // range test, which could refuse them.
    const int id = TableOf(which);
    if (!id)
        return true;
    // By-Layer and By-Symbol stand before the rows of the pen tables.
    const bool pen = which == KtAppCurrent::PenColor || which == KtAppCurrent::PenWidth
        || which == KtAppCurrent::PenStyle;
    if (pen && (row == kRowByLayer || row == kRowBySymbol))
        return true;
    // No fill table has rows below 0, even one that holds no rows yet.
    if (!pen && which != KtAppCurrent::PatternMethod && row < 0)
        return false;
    KtTbl* table = Table(drawing ? drawing : KtTblDrawing::Active(), id);
    if (!table)
        return false;
    int first = 0;
    unsigned count = 0;
    table->GetRange(&first, &count);
    // A table that holds no rows yet (a drawing whose default rows are still
    // to come) cannot tell; the row stands as given.
    if (count == 0)
        return true;
    // The sum is made in 64 bits, so it cannot overflow, and a negative first row is not turned
    // into a huge unsigned number. With first row 0 and 68 rows, 67 passes and 68 does not.
    return row >= first && static_cast<long long>(row) < static_cast<long long>(first) + count;
}

int KtTblCurrentTarget::FirstColourRow(KtTblDrawing* drawing)
{
    KtTbl* table = Table(drawing ? drawing : KtTblDrawing::Active(), kTblIdColor);
    // Stays 0 when there is no colour table.
    int first = 0;
    if (table)
        table->GetRange(&first, nullptr);
    return first;
}
