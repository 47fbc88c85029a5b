/*
 * Paints a marker row as a drop-down icon. The cell background is filled first, then a window in
 * drawing units is taken from the row's geometry, and a sample context shows that window in the
 * cell while the marker is drawn by its row number. The bits of mode and the selected state choose
 * the background, the shape's colour and the device rectangle. The drawing method answers 1 on
 * each path, even when it painted nothing.
 */
#include "core/tables/KtTblMarker.h"

#include "core/render/KtDC.h"
#include "core/render/KtRenderer.h"
#include "core/tables/KtMkrGeometry.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblComboSample.h"
#include "core/util/KtSysColors.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "platform/PfDrawTarget.h"

KtTblSize KtTbl_MKR::GetComboIconSize(unsigned kind)
{
    if (kind == kComboKindLayerDialog || kind == kComboKindDialog)
        return {32, KtTbl::GetComboIconSize(kind).cy};
    return {32, 18};
}

int KtTbl_MKR::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode)
{
    if (!KtTblComboRectOk(cell))
        return 1;
    const bool selected = item && (item->state & kDrawItemSelected);
    PfColorRef colour = KtGetSysColor(kSysColorHighlightText);
    // With bit 1 set and the item selected nothing is filled here, and the shape keeps the
    // highlight text colour.
    if (!((mode & 1) && selected)) {
        const PfColorRef fill = (mode & 4) ? KtGetSysColor(selected ? kSysColorHighlight : kSysColorWindow)
                                           : KtGetSysColor(kSysColorMenu);
        KtTblTargetSwatch(target).FillSolid({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, fill);
        if (!((mode & 4) && selected))
            colour = KtGetSysColor(kSysColorMenuText);
    }
    // The shape's extent grown to half as much again about its middle.
    KtGeBox2d window(-1, -1, 1, 1);
    KtGeExtent extent;
    int first = 0;
    unsigned count = 0;
    GetRange(&first, &count);
    // The sum is formed in 64 bits so that first plus count cannot wrap; a row outside the range
    // never reaches GetRowObjectPtr.
    const bool inTable = row >= first && int64_t{row} < int64_t{first} + count;
    const auto* geometry = inTable ? dynamic_cast<const KtMkrGeometry*>(GetRowObjectPtr(row)) : nullptr;
    if (geometry && geometry->GetExtent(extent) && !extent.IsEmpty()) {
        const double cx = (extent.Min().x + extent.Max().x) / 2, cy = (extent.Min().y + extent.Max().y) / 2;
        // An extent from 0 to 4 has its centre at 2 and gives 3 here, so the window runs from -1
        // to 5.
        const double hx = (extent.Max().x - extent.Min().x) * 0.75, hy = (extent.Max().y - extent.Min().y) * 0.75;
        if (hx > 0 || hy > 0)
            window = KtGeBox2d(cx - hx, cy - hy, cx + hx, cy + hy);
    }
    const tagRECT device = (mode & 1) ? cell : tagRECT{cell.left, cell.top, cell.right - 2, cell.bottom - 2};
    KtTblComboSample sample(target, device, window);
    if (KtDC* context = sample.DC()) {
        // The colour overrides the pen's: the shape shows in the text colour.
        context->SetGlobalColor(colour);
        context->SetPen(KtDC::kPenBlack, 0, 0);
        KtGeInstance identity;
        context->DrawMarker(row, identity, 0, kRqExactColour);
    }
    return 1;
}
