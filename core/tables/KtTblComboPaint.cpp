// How a table fills a drop-down list and paints its rows: the base answers
// every table has unless it says otherwise, and the edges and frames icons
// are drawn in.
#include <cstdint>
#include <string>

#include "core/tables/KtTbl.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblComboRow.h"
#include "core/tables/KtTblCommandIcons.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"

namespace {

// The dialog font's base unit height the dialog rows are measured by.
constexpr int kDialogBaseUnitHeight = 16;
// A list item's name holds 31 characters.
constexpr unsigned kItemNameSize = 32;

// Turns edges into position and size. The subtractions can overflow for extreme edges, so
// KtTblFillRect checks the rectangle before it calls this.
PfRect ToPf(const tagRECT& r)
{
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// An empty span is a normal case: the dark inner line of a sunken edge three pixels wide has no
// length.
void HLine(PfDrawTarget& dc, int left, int right, int y, PfColorRef colour)
{
    if (right > left)
        dc.FillRect({left, y, right - left, 1}, colour);
}

void VLine(PfDrawTarget& dc, int x, int top, int bottom, PfColorRef colour)
{
    if (bottom > top)
        dc.FillRect({x, top, 1, bottom - top}, colour);
}

} // namespace

bool KtTblComboRectOk(const tagRECT& r)
{
    // Rectangles past the coordinate range a target can address are not
    // painted at all: their widths would overflow.
    constexpr int64_t kLimit = int64_t{1} << 24;
    // The edges are widened before subtracting, so even the extreme int values give a true width
    // to test.
    const int64_t w = int64_t{r.right} - r.left;
    const int64_t h = int64_t{r.bottom} - r.top;
    return w > 0 && h > 0 && w < kLimit && h < kLimit && r.left > -kLimit && r.top > -kLimit && r.right < kLimit
        && r.bottom < kLimit;
}

// The lines lie inside the exclusive bounds: a rectangle from 0 to 18 gets rows 0 and 17 and
// columns 0 and 17.
void KtTblTargetSwatch::Frame(const tagRECT& r, PfColorRef colour)
{
    PfDrawTarget& dc = m_target;
    if (!KtTblComboRectOk(r))
        return;
    HLine(dc, r.left, r.right, r.top, colour);
    HLine(dc, r.left, r.right, r.bottom - 1, colour);
    VLine(dc, r.left, r.top, r.bottom, colour);
    VLine(dc, r.right - 1, r.top, r.bottom, colour);
}

void KtTblTargetSwatch::SunkenEdge(const tagRECT& r)
{
    PfDrawTarget& dc = m_target;
    if (!KtTblComboRectOk(r))
        return;
    // The outer ring: shadow above and left, highlight below and right; the
    // inner ring: dark shadow above and left, light below and right.
    const PfColorRef shadow = KtGetSysColor(kSysColorBtnShadow);
    const PfColorRef highlight = KtGetSysColor(kSysColorBtnHighlight);
    const PfColorRef dark = KtGetSysColor(kSysColor3DDkShadow);
    const PfColorRef light = KtGetSysColor(kSysColor3DLight);
    // The shadow lines stop one pixel short, which leaves the top right and bottom left corners to
    // the highlight.
    HLine(dc, r.left, r.right - 1, r.top, shadow);
    VLine(dc, r.left, r.top, r.bottom - 1, shadow);
    HLine(dc, r.left, r.right, r.bottom - 1, highlight);
    VLine(dc, r.right - 1, r.top, r.bottom, highlight);
    // With fewer than three pixels either way, only the outer ring is drawn.
    if (r.right - r.left < 3 || r.bottom - r.top < 3)
        return;
    // The inner ring shares its corners the same way, one pixel further in: in a rectangle from 0
    // to 18 the dark line covers 1 to 15 and the light column stands at 16.
    HLine(dc, r.left + 1, r.right - 2, r.top + 1, dark);
    VLine(dc, r.left + 1, r.top + 1, r.bottom - 2, dark);
    HLine(dc, r.left + 1, r.right - 1, r.bottom - 2, light);
    VLine(dc, r.right - 2, r.top + 1, r.bottom - 1, light);
}

// The bounds check covers the callers here, and the mask keeps just the 24 colour bits.
void KtTblFillRect(PfDrawTarget& dc, const tagRECT& r, PfColorRef colour)
{
    if (KtTblComboRectOk(r))
        dc.FillRect(ToPf(r), colour & 0xFFFFFF);
}

void KtTblTargetSwatch::FillSolid(const tagRECT& rect, PfColorRef rgb)
{
    KtTblFillRect(m_target, rect, rgb);
}

PfColorRef KtTblTargetSwatch::ButtonShadow()
{
    return KtGetSysColor(kSysColorBtnShadow);
}

// The base unit of 16 makes dialog icons 16 x 15; the other kinds get 18 x 18.
KtTblSize KtTbl::GetComboIconSize(unsigned kind)
{
    return KtTblComboIconSize(kind, kDialogBaseUnitHeight);
}

// Tables without their own version fill the list this way: visible, named rows in range order,
// each with its row number as item data. Returns false for a missing list or, except for the field
// table, an empty range.
bool KtTbl::FillCombo(KtTblListSink* list, int current)
{
    if (!list)
        return false;
    // By-Layer selects row 0 here, while KtTbl_COLOR::FillCombo keeps it as a row of its own.
    if (current == kComboRowByLayer)
        current = 0;
    list->ResetContent();
    int first = 0;
    unsigned count = 0;
    GetRange(&first, &count);
    // The field table may be empty and still succeed; its list is then simply left without items.
    // This return has to stay before SetRedraw(false), or the list would remain frozen.
    if (count == 0 && GetTable() != kTblIdField)
        return false;
    list->SetRedraw(false);
    int top = -1;
    for (unsigned k = 0; k < count; ++k) {
        const int row = static_cast<int>(static_cast<int64_t>(first) + k);
        if (!IsComboRowVisible(row))
            continue;
        char name[kItemNameSize] = "";
        // A row without a name gets no item, so an item's index can be lower than its place in the
        // range.
        if (!GetRowName(row, name, sizeof name) || !name[0])
            continue;
        const int index = list->AddItem(name);
        list->SetItemData(index, row);
        if (row == current) {
            list->SetCurSel(index);
            top = index;
        }
    }
    if (top >= 0)
        list->SetTopIndex(top);
    list->SetRedraw(true);
    return true;
}

// Paints in layers: background, icon, then separator or text, and the focus frame last so that it
// lies on top. The layout comes from KtTblPlanComboRow; this method fetches the text and turns
// colour indexes into colours.
void KtTbl::DrawComboRow(KtTblDrawItem& item, unsigned kind, unsigned flags, int current)
{
    if (!item.target || !KtTblComboRectOk(item.rect))
        return;
    PfDrawTarget& dc = *item.target;
    KtTblComboRowInput in;
    in.item = item.rect;
    in.state = item.state;
    in.itemId = item.item;
    in.row = static_cast<int>(item.data);
    in.kind = kind;
    in.flags = flags;
    in.current = current;
    GetRange(&in.first, &in.count);
    in.look.icons = ComboHasIcons() != 0;
    in.look.text = ComboHasText(kind) != 0;
    in.look.icon = GetComboIconSize(kind);
    // The row is planned twice. The first plan, made with an empty text, tells whether a text is
    // wanted at all; only the second, made with the real text, can recognise a separator and drop
    // its icon.
    KtTblComboRowPlan plan = KtTblPlanComboRow(in, std::string());
    std::string text;
    if (plan.wantsText) {
        text = GetComboRowText(in.row);
        plan = KtTblPlanComboRow(in, text);
    }
    KtTblFillRect(dc, item.rect, KtGetSysColor(plan.background));
    if (plan.icon) {
        // DrawComboIcon takes the cell by non-const reference, so it gets a copy and the plan
        // stays as it was.
        tagRECT cell = plan.iconCell;
        DrawComboIcon(dc, in.row, cell, &item, plan.iconMode);
    }
    if (plan.separator) {
        HLine(dc, plan.lineLeft, plan.lineRight, plan.lineY, KtGetSysColor(kSysColorBtnShadow));
        HLine(dc, plan.lineLeft, plan.lineRight, plan.lineY + 1, KtGetSysColor(kSysColorBtnHighlight));
    } else if (plan.wantsText && item.text && !text.empty()) {
        tagRECT textRect = plan.text;
        item.text->DrawRowText(dc, textRect, text, plan.bold, KtGetSysColor(plan.textColor), plan.opaque,
            KtGetSysColor(kSysColorHighlight));
    }
    if (plan.focusFrame) {
        // The focus frame is dotted: every other pixel of the item's edge.
        const tagRECT& r = item.rect;
        const PfColorRef ink = KtGetSysColor(kSysColorWindowText);
        // For an item from 0 to 5 the dots fall on 0, 2 and 4; both horizontal edges start their
        // pattern at the left.
        for (int x = r.left; x < r.right; x += 2) {
            dc.SetPixel(x, r.top, ink);
            dc.SetPixel(x, r.bottom - 1, ink);
        }
        for (int y = r.top; y < r.bottom; y += 2) {
            dc.SetPixel(r.left, y, ink);
            dc.SetPixel(r.right - 1, y, ink);
        }
    }
}

int KtTbl::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned mode)
{
    // The row's command's button image; 0 for a row without a command.
    return KtTblDrawCommandIcon(target, MapRowToID(row), cell, item, mode);
}
