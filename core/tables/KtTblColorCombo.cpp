// The colour table's drop-down: which rows it offers, their texts and the
// list it fills.
#include <cstdint>
#include <string>

#include "core/app/KtApp.h"
#include "core/app/KtAppResources.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtPaletteColorPicker.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtVar.h"
#include "core/util/CAD_Msg.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Rows By-Layer to colour 16: what a list shows without PenMode.
constexpr unsigned kPlainRows = 18;
// A list item's text holds 31 characters.
constexpr unsigned kItemNameSize = 32;

// The setting is read afresh on each call. FillCombo therefore keeps one copy, so that its row
// limit and its Other row follow the same answer.
bool PenMode()
{
    return KtIni::GetBool(kPenMode);
}

// The buffer starts empty, so a load that writes nothing into it yields an empty string.
std::string OtherText()
{
    char text[64] = "";
    CAD_MsgLoadString(nullptr, kIdsOther8635, text, sizeof text);
    return text;
}

} // namespace

std::string KtTbl_COLOR::GetComboRowText(int row)
{
    // Row -3 would also pass the row <= 15 test below, so it has to be caught first.
    if (row == kComboRowOther)
        return OtherText();
    if (row <= 15)
        return GetRowName(row);
    // Rows from 16 up take their text from the active drawing's palette, eight rows lower: row 16
    // asks for palette row 8, row 20 for palette row 12. Without a palette the text is empty.
    KtTbl_PALETTE* palette = KtTblPaletteOf(KtTblDrawing::Active());
    return palette ? palette->GetComboRowText(row - 8) : std::string();
}

int KtTbl_COLOR::IsComboRowVisible(int row)
{
    if (row == kComboRowByLayer) {
        KtApp* app = KtGetApp();
        return app ? app->AllowByLayer() : 1;
    }
    if (row < 16)
        return 1;
    // Rows 16 and up are hidden without PenMode; with it, a row shows only while the active
    // drawing gives it a colour.
    if (!PenMode())
        return 0;
    return GetRGB(row, KtTblDrawing::Active()) != kColorNone ? 1 : 0;
}

bool KtTbl_COLOR::FillCombo(KtTblListSink* list, int current)
{
    if (!list)
        return false;
    // Only "no row" falls back to row 0 here. By-Layer (-1) stays as it is and can be selected,
    // whereas KtTbl::FillCombo turns it into row 0.
    if (current == kComboNoRow)
        current = 0;
    // The list is emptied before the range is known, so a table without rows returns false and
    // leaves an empty list behind.
    list->ResetContent();
    int first = 0;
    unsigned count = 0;
    GetRange(&first, &count);
    if (count == 0)
        return false;
    const bool penMode = PenMode();
    // A range of 256 rows starting at -1 is cut to 18, that is rows -1 to 16; IsComboRowVisible
    // still decides on each of them.
    if (!penMode && count > kPlainRows)
        count = kPlainRows;
    // Both early returns for a missing list or an empty range lie above this line, so redrawing is
    // switched on again on each path that switches it off.
    list->SetRedraw(false);
    int top = -1;
    auto add = [&](const std::string& name, int row) {
        const int index = list->AddItem(name);
        // Hidden and nameless rows make list index and row number drift apart, so the row travels
        // as item data.
        list->SetItemData(index, row);
        if (row == current) {
            list->SetCurSel(index);
            top = index;
        }
    };
    KtTblDrawing* drawing = KtTblDrawing::Active();
    for (unsigned k = 0; k < count; ++k) {
        // The sum is made in signed 64 bits because k is unsigned: a first of -1 gives row -1 for
        // k = 0 and row 16 for k = 17.
        const int row = static_cast<int>(static_cast<int64_t>(first) + k);
        if (!IsComboRowVisible(row))
            continue;
        char name[kItemNameSize] = "";
        if (GetRowName(row, name, sizeof name, drawing) && name[0])
            add(name, row);
    }
    // The Other row lies outside the table's range, so the loop can't reach it; it is added last,
    // and ComboRowCount allows for it.
    if (!penMode)
        add(OtherText(), kComboRowOther);
    // top is still -1 when the current row was not added; the list then gets neither a selection
    // nor a scroll position from here.
    if (top >= 0)
        list->SetTopIndex(top);
    list->SetRedraw(true);
    return true;
}

// The extra one is the Other row that FillCombo appends without PenMode: 17 counted rows make 18.
unsigned KtTbl_COLOR::ComboRowCount(unsigned counted)
{
    return PenMode() ? counted : counted + 1;
}

int KtTbl_COLOR::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* /*item*/, unsigned mode)
{
    // The Other row has no colour of its own; 1 is returned with nothing painted.
    if (row == kComboRowOther)
        return 1;
    KtTblTargetSwatch dc(target);
    tagRECT swatch = cell;
    // Bit 4 is the mode KtTblComboIconMode gives for dialog rows. All three branches leave a
    // one-pixel border, so a cell from 0 to 18 gets a swatch from 1 to 17.
    if (mode & 4) {
        dc.Frame(cell, PfRgb(0, 0, 0));
        swatch = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    } else if (KtAppBarMetrics().flatMenu) {
        dc.Frame(cell, KtAppBarMetrics().shadowColor);
        swatch = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    } else {
        // The swatch covers the edge's inner ring: the list shows one ring
        // of shadow and highlight around each colour.
        dc.SunkenEdge(cell);
        swatch = {cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    }
    KtTblDrawing* drawing = KtTblDrawing::Active();
    const int layer = drawing ? drawing->CurrentLayer() : Hv::kidNotInTable;
    dc.FillSolid(swatch, GetRGB(row, drawing, layer));
    return 1;
}

// Returns 1 when row holds a usable choice. For the Other row that means asking the colour picker
// first and replacing row, which is both input and output, by the chosen colour.
int KtTbl_COLOR::OnComboRowSelect(int& row, KtCtl* owner)
{
    if (row != kComboRowOther)
        return 1;
    KtPaletteColorPicker* picker = KtGetPaletteColorPicker();
    if (!picker)
        return 0;
    // The dialog starts at the colour new entities are drawn in (black
    // without a drawing).
    KtTblDrawing* drawing = KtTblDrawing::Active();
    const int start = drawing ? drawing->Variables().PenColor : 0;
    int chosen = 0;
    if (!picker->Pick(owner ? owner->GetWindow() : nullptr, start, true, false, false, 0, &chosen))
        return 0;
    // Written only after a successful pick, so a return of 0 leaves row at kComboRowOther.
    row = chosen;
    return 1;
}

int KtTbl_SOLIDCOLOR::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& rect, KtTblDrawItem* item)
{
    KtTblTargetSwatch dc(target);
    if (!item) {
        // Without an item there is no edge, and the fill reaches one pixel further right and down:
        // a rect from 0 to 10 fills pixels 0 to 10 inclusive, as FillSolid leaves out the right
        // and bottom bounds.
        dc.FillSolid({rect.left, rect.top, rect.right + 1, rect.bottom + 1}, GetRGB(row));
        return 1;
    }
    const tagRECT edge{rect.left, rect.top, rect.right - 1, rect.bottom};
    dc.SunkenEdge(edge);
    // A disabled item shows the button shadow colour in place of its own.
    const PfColorRef fill = (item->state & kDrawItemDisabled) ? dc.ButtonShadow() : GetRGB(row);
    // The inside inset by one pixel: the fill covers the edge's inner ring.
    dc.FillSolid({edge.left + 1, edge.top + 1, edge.right - 1, edge.bottom - 1}, fill);
    return 1;
}

int KtTbl_SOLIDCOLOR::DrawComboIcon(PfDrawTarget& target, int row, tagRECT& cell, KtTblDrawItem* item, unsigned)
{
    // A null item would select the edgeless fill of the other overload, so an empty item stands in
    // and the sunken edge is drawn.
    KtTblDrawItem none;
    return DrawComboIcon(target, row, cell, item ? item : &none);
}
