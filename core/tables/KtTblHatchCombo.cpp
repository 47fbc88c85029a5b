// How the line style and hatch tables show their rows in drop-down lists.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/render/KtDC.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtRenderer.h"
#include "core/render/KtView.h"
#include "core/tables/KtHatchSample.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblComboSample.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

// Only the ByLayer row can be hidden, and only when the application disallows it. Without an
// application object it shows like any other row.
int KtTbl_STYLE::IsComboRowVisible(int row)
{
    if (row != kComboRowByLayer)
        return 1;
    KtApp* app = KtGetApp();
    return app ? app->AllowByLayer() : 1;
}

// A row without a pattern record falls back to its row name, so the list never shows a lone dash.
// With one, name and description are joined: "Brick" described as "Running bond" reads "Brick -
// Running bond".
std::string KtTbl_HATCH::GetComboRowText(int row)
{
    const KtHatchPattern* pattern = Pattern(row);
    if (!pattern)
        return GetRowName(row);
    return pattern->name() + " - " + pattern->description();
}

// Hands over the texts the list displays, not the bare row names, so sorting can follow what the
// user reads.
int KtTbl_HATCH::CompareItem(int first, int second)
{
    return KtTblCompareHatchRows(first, second, GetComboRowText(first), GetComboRowText(second));
}

KtTblSize KtTbl_HATCH::GetComboIconSize(unsigned kind)
{
    if (kind & kComboKindDialogMask)
        return {48, 16};
    return {32, 18};
}

int KtTbl_HATCH::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode)
{
    if (!KtTblComboRectOk(cell))
        return 1;
    KtTblTargetSwatch dc(target);
    const bool selected = item && (item->state & kDrawItemSelected);
    // Mode bit 0 with a selected item leaves the background as it is. In the other cases the
    // window colour goes inside a one-pixel margin, which the frame below covers.
    if (!((mode & 1) && selected))
        dc.FillSolid({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, KtGetSysColor(kSysColorWindow));
    // A picture pattern fills the cell but its last column and row, its
    // longer direction trimmed by equal parts on both sides. Line patterns
    // and the built-in hatches show their sample.
    const KtHatchPattern* pattern = Pattern(row);
    if (!(pattern && pattern->isBitmap()) && row > 0)
        KtTblDrawHatchLines(target, row, cell, selected);
    if (pattern && pattern->isBitmap()) {
        const KtBitmap& bitmap = pattern->bitmap();
        // The sizes are 64-bit because they are multiplied with bitmap sizes below. A cell of 32
        // by 18 gives w = 31 and h = 17.
        const int64_t w = int64_t{cell.right} - 1 - cell.left, h = int64_t{cell.bottom} - 1 - cell.top;
        const int64_t bw = bitmap.Width(), bh = bitmap.Height();
        if (w > 0 && h > 0 && bw > 0 && bh > 0) {
            int64_t sx = 0, sy = 0, sw = bw, sh = bh;
            // Cross-multiplying compares the two aspect ratios without a division. A 64 by 32
            // picture in a 31 by 17 area gives 1088 > 992, so its width is trimmed: sw = 992 / 17
            // = 58 and sx = 3. The lower limit of 1 keeps a very long, thin picture from getting
            // an empty source.
            if (bw * h > bh * w) {
                sw = std::max<int64_t>(1, bh * w / h);
                sx = (bw - sw) / 2;
            } else {
                sh = std::max<int64_t>(1, bw * h / w);
                sy = (bh - sh) / 2;
            }
            const KtDib dib = bitmap.GetDib();
            if (dib)
                KtBitmap::DibStretchBlt(target, cell.left, cell.top, int(w), int(h), dib.get(), int(sx), int(sy),
                    int(sw), int(sh));
        }
    }
    const bool flat = KtAppBarMetrics().flatMenu;
    // Mode bit 2 takes precedence over the menu style. The border comes last so that it lies over
    // the pattern.
    if (mode & 4)
        dc.Frame(cell, KtGetSysColor(kSysColorBtnText));
    else if (flat)
        dc.Frame(cell, KtAppBarMetrics().shadowColor);
    else
        dc.SunkenEdge(cell);
    return 1;
}

KtTblSize KtTbl_STYLE::GetComboIconSize(unsigned kind)
{
    if (kind & kComboKindDialogMask)
        return {48, 16};
    return {48, 18};
}

int KtTbl_STYLE::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode)
{
    if (!KtTblComboRectOk(cell))
        return 1;
    KtTblDrawing* drawing = KtTblDrawing::Active();
    // ByLayer is drawn with the style of the drawing's current layer. Without a drawing, tables or
    // a readable layer, style 0 stands in.
    if (row == kComboRowByLayer) {
        KtTables* tables = KtTables::Active();
        auto* layers = drawing && tables ? dynamic_cast<KtTbl_LAYER*>(tables->GetTablePtr(kTblIdLayer, drawing)) : nullptr;
        KtLayer layer;
        row = layers && layers->GetLayer(drawing->CurrentLayer(), layer) ? layer.style : 0;
    }
    // A built-in style's dashes are pixels: a unit shows them at their
    // size. A user style's are lengths: two repeats fill the cell.
    double length = 1;
    if (row > kLastBuiltInStyleRow) {
        const KtLineStyle* style = UserStyle(row);
        if (!style)
            return 0;
        // The loop length may be negative, so its size counts: -0.5 gives a sample 1.0 long. Zero
        // or a non-finite value becomes 1, since the sample box needs a real width.
        length = 2 * std::fabs(style->loopLength());
        if (!std::isfinite(length) || !(length > 0))
            length = 1;
    }
    const bool selected = item && (item->state & kDrawItemSelected);
    KtTblTargetSwatch dc(target);
    if ((mode & 1) && !selected)
        dc.FillSolid({cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1}, KtGetSysColor(kSysColorWindow));
    if (mode & 4)
        dc.Frame(cell, PfRgb(0, 0, 0));
    const tagRECT device{cell.left, cell.top, cell.right - 1, cell.bottom - 1};
    const double w = double(device.right) - device.left, h = double(device.bottom) - device.top;
    if (w > 0 && h > 0) {
        // Scales the height like the width, so the sample is not distorted. A 48 by 18 cell has w
        // = 47 and h = 17; with length 1, f is about 0.36 and y runs from -0.18 to 0.18, which
        // puts the line at y = 0 in the middle.
        const double f = h * length / w;
        KtTblComboSample sample(target, device, KtGeBox2d(0, -f / 2, length, f / 2));
        if (KtDC* context = sample.DC()) {
            const int32_t pen = sample.Tables()->MergePen(7, 0, row);
            context->SetGlobalColor(KtGetSysColor(selected ? kSysColorHighlightText : kSysColorMenuText));
            // A negative pen number means no pen could be merged for this style; the black pen
            // then draws the line.
            context->SetPen(pen >= 0 ? pen : KtDC::kPenBlack, 0, 0);
            context->DrawLine(KtGePoint3d(0, 0, 0), KtGePoint3d(length, 0, 0), kRqExactColour);
        }
    }
    if (mode & 1) {
        if (KtAppBarMetrics().flatMenu)
            dc.Frame(cell, KtAppBarMetrics().shadowColor);
        else
            dc.SunkenEdge(cell);
    }
    return 1;
}
