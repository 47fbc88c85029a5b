/*
 * Names, orders and draws the rows of the pen width drop-down and resolves a row to the width in
 * effect. GetPenWidth returns the stored number with its sign, and DrawComboIcon turns a negative
 * one into pixels of its target before drawing. By-Layer is resolved through the drawing's current
 * layer, so its sample changes with that layer.
 */
#include "core/tables/KtTblWidth.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/app/KtAppResources.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblLayer.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

// One millimetre is 1/25.4 inch.
constexpr double kInchesPerMillimetre = 0.03937007874015748;

} // namespace

int KtTbl_WIDTH::GetRowName(int row, char* buf, unsigned size)
{
    if (row < 5 || !KtIni::GetBool(kPenWidthDisplayUnit))
        return KtTbl::GetRowName(row, buf, size);
    int32_t value = 0;
    if (GetRowData(row, &value, sizeof value) != sizeof value) {
        if (buf && size)
            buf[0] = '\0';
        return 0;
    }
    // A stored -25 is 0.25 mm, or 0.0098 inches, and reads 0.010".
    const double inches = -static_cast<double>(value) * kInchesPerMillimetre / 100;
    char text[64];
    // to_chars writes no terminator, so two bytes are kept back for the inch mark and the zero.
    const auto written = std::to_chars(text, text + sizeof text - 2, inches, std::chars_format::fixed, 3);
    if (written.ec != std::errc()) {
        if (buf && size)
            buf[0] = '\0';
        return 0;
    }
    *written.ptr = '"';
    written.ptr[1] = '\0';
    if (!buf || size == 0)
        return 0;
    const size_t length = std::strlen(text);
    // A text that does not fit is not cut: 0.010" needs seven bytes, and a smaller buffer gets an
    // empty text and 0.
    if (length >= size) {
        buf[0] = '\0';
        return 0;
    }
    std::memcpy(buf, text, length + 1);
    return 1;
}

int KtTbl_WIDTH::IsComboRowVisible(int row)
{
    if (row != kComboRowByLayer)
        return 1;
    KtApp* app = KtGetApp();
    // Without an application object the row stays visible.
    return app ? app->AllowByLayer() : 1;
}

int KtTbl_WIDTH::CompareItem(int first, int second)
{
    return KtTblCompareWidthRows(first, second);
}

int KtTbl_WIDTH::GetPenWidth(int row, KtTblDrawing* drawing) const
{
    auto& self = const_cast<KtTbl_WIDTH&>(*this);
    if (row == kComboRowByLayer) {
        if (!drawing)
            drawing = KtTblDrawing::Active();
        KtTables* tables = KtTables::Active();
        auto* layers = drawing && tables ? dynamic_cast<KtTbl_LAYER*>(tables->GetTablePtr(kTblIdLayer, drawing)) : nullptr;
        KtLayer layer;
        // layers is null whenever drawing is, so the drawing can be used here. A missing layer
        // also gives 0.
        return layers && layers->GetLayer(drawing->CurrentLayer(), layer) ? layer.width : 0;
    }
    int32_t value = 0;
    if (self.GetRowData(row, &value, sizeof value) != sizeof value)
        return 0;
    return value;
}

int KtTbl_WIDTH::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode)
{
    if (!KtTblComboRectOk(cell))
        return 1;
    KtTblTargetSwatch dc(target);
    const bool selected = item && (item->state & kDrawItemSelected);
    int64_t width = GetPenWidth(row);
    // At 96 pixels per inch, -100 (1 mm) gives 3.78 and so 3 pixels; -25 gives 0, which still
    // draws one pixel row below.
    if (width < 0) {
        // Hundredths of a millimetre in the target's pixels, truncated.
        width = static_cast<int64_t>(target.LogPixelsX() * (-static_cast<double>(width) * 0.03937007874015748 / 100));
    }
    const tagRECT inner{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    if ((mode & 1) && !selected)
        dc.FillSolid(inner, KtGetSysColor(kSysColorWindow));
    if (mode & 4)
        dc.Frame(cell, PfRgb(0, 0, 0));
    // False only for a selected row whose mode lacks bit 2; that one swaps to the window colours.
    const bool face = (mode & 2) || !selected;
    const PfColorRef brush = KtGetSysColor(face ? kSysColorHighlight : kSysColorWindow);
    const PfColorRef pen = KtGetSysColor(face ? kSysColorBtnText : kSysColorBtnHighlight);
    // Added in 64 bits, so large coordinates cannot overflow.
    const int middle = static_cast<int>((int64_t{cell.top} + cell.bottom) / 2);
    if (width == 1) {
        dc.FillSolid({cell.left + 1, middle, cell.right - 1, middle + 1}, pen);
    } else {
        // No taller than the cell: a sample past it shows nothing more.
        const int64_t half = std::min<int64_t>(width / 2, cell.bottom - cell.top);
        const tagRECT bar{cell.left + 1, static_cast<int>(middle - half), cell.right - 1, static_cast<int>(middle + half + 1)};
        dc.Frame(bar, pen);
        dc.FillSolid({bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1}, brush);
    }
    // The edge comes last, so it lies over the background and the sample.
    if (mode & 1) {
        if (KtAppBarMetrics().flatMenu)
            dc.Frame(cell, KtAppBarMetrics().shadowColor);
        else
            dc.SunkenEdge(cell);
    }
    return 1;
}
