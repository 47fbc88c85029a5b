/*
 * Decides how a drop-down row will look without painting anything. KtTblPlanComboRow first settles
 * whether there is a row at all, then whether it is a separator, and derives background, icon
 * cell, text place and colours from that. It depends only on its input and the text, so a painter
 * can call it once without the text and again with it.
 */
#include "core/tables/KtTblComboRow.h"

#include "core/util/KtSysColors.h"

// The kind is compared whole, so a kind with several bits set gets mode 4.
unsigned KtTblComboIconMode(unsigned kind)
{
    if (kind == kComboKindFace)
        return 2;
    if (kind == kComboKindList)
        return 1;
    return 4;
}

KtTblComboRowPlan KtTblPlanComboRow(const KtTblComboRowInput& in, const std::string& text)
{
    KtTblComboRowPlan plan;
    const bool editField = (in.state & kComboItemEditField) != 0;
    const bool selected = (in.state & kComboItemSelected) != 0;
    const bool dialog = (in.kind & kComboKindDialogMask) != 0;
    // An edit field with item id -1 has no row to show and gets the background alone.
    bool noRow = (in.flags & kComboRowNone) != 0 || (in.itemId == -1 && editField);
    // Only dialog kinds insist on the table's range. Elsewhere rows outside it are valid, such as
    // the colour list's Other row at -3. The end is computed in 64 bits so that first + count
    // can't wrap.
    if (!noRow && dialog) {
        const int64_t end = int64_t{in.first} + in.count;
        noRow = in.row < in.first || in.row >= end;
    }
    plan.drawn = !noRow;
    plan.wantsText = plan.drawn && in.look.text && !(editField && (in.flags & kComboRowIconOnly));
    plan.separator = plan.wantsText && text == kComboSeparatorText;

    plan.background = selected && !plan.separator ? kSysColorHighlight : dialog ? kSysColorWindow : kSysColorMenu;

    plan.text = in.item;
    if (plan.drawn && !plan.separator && in.look.icons) {
        plan.icon = true;
        plan.iconMode = KtTblComboIconMode(in.kind);
        if (editField && (in.flags & kComboRowIconOnly)) {
            plan.iconCell = {in.item.left + 1, in.item.top + 1, in.item.right - 1, in.item.bottom - 1};
        } else {
            const int cx = in.look.icon.cx;
            const int cy = in.look.icon.cy;
            const int height = in.item.bottom - in.item.top;
            // Centres the icon below the item's first pixel line: an item from 0 to 23 with an 18
            // high icon gives 1 + (22 - 18) / 2 = 3, so the cell runs from 3 to 21.
            const int top = in.item.top + 1 + (height - 1 - cy) / 2;
            plan.iconCell = {in.item.left + 1, top, in.item.left + 1 + cx, top + cy};
        }
        plan.text.left += plan.iconCell.right - plan.iconCell.left;
    }
    // With an 18 wide icon in an item starting at 0, the text starts at 18 + 5 = 23.
    plan.text.left += 5;

    if (plan.separator) {
        plan.lineLeft = in.item.left + 3;
        plan.lineRight = in.item.right - 2;
        plan.lineY = (in.item.top + in.item.bottom) / 2;
    } else if (plan.wantsText) {
        plan.bold = (in.flags & kComboRowBoldCurrent) && in.row == in.current;
        plan.opaque = selected;
        plan.textColor = selected                          ? kSysColorHighlightText
                         : (in.state & kComboItemDisabled) ? kSysColorGrayText
                                                           : kSysColorWindowText;
    }
    plan.focusFrame = dialog && selected;
    return plan;
}
