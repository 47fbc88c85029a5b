/*
 * Keeps the colour list as plain values (palette indexes, selection, top item and drag state) and
 * works out the cells from them whenever they are needed. The palette table fills it through the
 * sink calls: rows are added while redrawing is off, and turning it on sorts and shows them.
 * Changes to what is shown end in Mirror, which asks the window to repaint, and the window then
 * calls Paint. Hit testing and painting rest on the same row and column arithmetic, so
 * ItemFromPoint and ItemRect have to change together. The palette is looked up from the active
 * drawing at each use instead of being stored, so each user has to cope with null.
 */
#include "core/controls/KtList_Palette.h"

#include <algorithm>

#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"
#include "core/controls/KtFillPages.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTblComboMeasure.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/KtSysColors.h"
#include "core/views/KtTipWx.h"
#include "platform/PfDrawTarget.h"

namespace {
// The edge around the client: a static edge in the flat-menu look, else a
// client edge inside a border.
constexpr int kFlatEdge = 1;
constexpr int kClassicEdge = 3;
constexpr int kPatternSolid = 1;
constexpr int kTipBytes = 255;
constexpr PfColorRef kBlack = 0x000000;
constexpr PfColorRef kWhite = 0xFFFFFF;
// No layer: the palette row's own colour.
constexpr int kNoLayer = static_cast<int>(0x80000000u);


// Moves all four sides inwards: (0, 0, 16, 16) by 1 gives (1, 1, 15, 15).
tagRECT Shrunk(const CRect& r, int by)
{
    return tagRECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}
} // namespace

KtList_Palette::KtList_Palette() = default;

KtList_Palette::~KtList_Palette()
{
    if (GetWxWindow())
        KtList_PaletteDetach(*this);
}

// The flag is kept because ClientWidth and ClientHeight choose the edge by it; the window gets the
// same flag. Without a parent a null window is attached and the list still works on rect alone.
bool KtList_Palette::Create(wxWindow* parent, const CRect& rect, int id, bool flatMenu)
{
    m_flatMenu = flatMenu;
    AttachWindow(parent ? KtList_PaletteMakeWindow(*this, parent, rect, id, flatMenu) : nullptr, id, rect);
    return true;
}

KtContentPage* KtList_Palette::Page() const
{
    KtBar_Content* bar = KtGetContentBar();
    return bar ? bar->GetPage(-1) : nullptr;
}

// Null without an active drawing, or when its palette table is of another type.
KtTbl_PALETTE* KtList_Palette::Palette()
{
    KtDwg* dwg = KtFillPageDrawing();
    return dwg ? dynamic_cast<KtTbl_PALETTE*>(dwg->GetPalettePtr()) : nullptr;
}

// ---- Items ----------------------------------------------------------------------------

int KtList_Palette::GetItemData(int item) const
{
    // -1 also stands for a row that was added but has no palette index yet.
    return item >= 0 && item < GetCount() ? m_items[static_cast<size_t>(item)] : -1;
}

void KtList_Palette::SelectColor(int paletteIndex)
{
    const auto it = std::find(m_items.begin(), m_items.end(), paletteIndex);
    if (it != m_items.end())
        SetCurSel(static_cast<int>(it - m_items.begin()));
}

int KtList_Palette::SelectedColor() const
{
    // The 0 for no selection cannot be told from palette index 0, so callers that care test
    // m_selected first, as OnLButtonDown does.
    return m_selected >= 0 ? GetItemData(m_selected) : 0;
}

// ---- Cells ----------------------------------------------------------------------------

void KtList_Palette::SetColumnWidth(int width)
{
    // At least 1, because ItemFromPoint divides by the width.
    m_columnWidth = std::max(width, 1);
    Mirror();
}

void KtList_Palette::SetItemHeight(int height)
{
    // At least 1, because the height is a divisor in RowsPerColumn and ItemFromPoint.
    m_itemHeight = std::max(height, 1);
    Mirror();
}

int KtList_Palette::ClientWidth() const
{
    // Worked out from the stored rectangle, so it needs no toolkit window. A width of 100 leaves
    // 94 inside the classic edge and 98 inside the flat one.
    return std::max(WindowRect().Width() - 2 * (m_flatMenu ? kFlatEdge : kClassicEdge), 0);
}

int KtList_Palette::ClientHeight() const
{
    return std::max(WindowRect().Height() - 2 * (m_flatMenu ? kFlatEdge : kClassicEdge), 0);
}

// Only whole rows count: a height of 100 with items of 16 gives 6. The least answer is 1, since
// callers divide by it.
int KtList_Palette::RowsPerColumn() const
{
    return std::max(ClientHeight() / m_itemHeight, 1);
}

// Turns the point into a row and a column, counted from the top item's column. With 6 rows, top
// item 13 and 16 by 16 cells, the point (20, 35) is in row 2 and column 13/6 + 20/16 = 3, so the
// item is 3 * 6 + 2 = 20. The sum is done in 64 bits so that a far column cannot overflow.
int KtList_Palette::ItemFromPoint(int x, int y) const
{
    if (x < 0 || y < 0 || x >= ClientWidth() || y >= ClientHeight())
        return -1;
    const int rows = RowsPerColumn();
    const int row = y / m_itemHeight;
    // The strip below the last whole row belongs to no item.
    if (row >= rows)
        return -1;
    const int64_t item = (int64_t(m_top / rows) + x / m_columnWidth) * rows + row;
    return item < GetCount() ? static_cast<int>(item) : -1;
}

// The reverse of ItemFromPoint: with 6 rows and top item 13, item 20 is in column 3 - 2 = 1 and
// row 2, so its cell is (16, 32, 32, 48). Items in columns before the top item's get negative x
// values.
CRect KtList_Palette::ItemRect(int item) const
{
    if (item < 0 || item >= GetCount())
        return CRect();
    const int rows = RowsPerColumn();
    const int column = item / rows - m_top / rows;
    const int x = column * m_columnWidth, y = (item % rows) * m_itemHeight;
    return CRect(x, y, x + m_columnWidth, y + m_itemHeight);
}

// ---- Filled by the palette table -----------------------------------------------------------

void KtList_Palette::ResetContent()
{
    m_items.clear();
    m_selected = -1;
    m_top = 0;
    Mirror();
}

// The text is dropped, as swatches show none. The row holds -1 until SetItemData gives it a
// palette index, and the returned position holds only until the next sort.
int KtList_Palette::AddItem(const std::string& /*text*/)
{
    m_items.push_back(-1);
    if (m_redraw)
        Mirror();
    return GetCount() - 1;
}

void KtList_Palette::SetItemData(int index, intptr_t value)
{
    if (index >= 0 && index < GetCount())
        m_items[static_cast<size_t>(index)] = static_cast<int>(value);
}

void KtList_Palette::SetCurSel(int index)
{
    // An index outside the list clears the selection.
    m_selected = index >= 0 && index < GetCount() ? index : -1;
    Mirror();
}

void KtList_Palette::SetRedraw(bool on)
{
    const bool was = m_redraw;
    m_redraw = on;
    // Only the change from off to on sorts; turning it on again does nothing. Sorting has to wait
    // until the rows have their palette indexes, which the comparison works on.
    if (on && !was) {
        SortItems();
        Mirror();
    }
}

void KtList_Palette::Invalidate()
{
    Mirror();
}

void KtList_Palette::SetTopIndex(int index)
{
    // With 20 items, 25 becomes 19 and -6 becomes 0; an empty list gives 0.
    m_top = std::clamp(index, 0, std::max(GetCount() - 1, 0));
    Mirror();
}

// The selection is a position, which sorting makes stale. The selected palette index is therefore
// remembered and looked up again afterwards. Rows that compare equal keep their order.
void KtList_Palette::SortItems()
{
    KtTbl_PALETTE* palette = Palette();
    if (!palette)
        return;
    const int selectedIndex = GetItemData(m_selected);
    std::stable_sort(m_items.begin(), m_items.end(),
        [palette](int a, int b) { return palette->CompareItem(a, b) < 0; });
    m_selected = -1;
    if (selectedIndex >= 0)
        SelectColor(selectedIndex);
}

void KtList_Palette::Mirror()
{
    if (m_redraw)
        KtList_PaletteRefresh(*this);
}

// ---- Owner drawing --------------------------------------------------------------------

namespace {
// Swatches show no text: every text measures nothing.
class NoText : public KtTblTextMeasure {
public:
    void Measure(const std::string&, int* width, int* height) override
    {
        if (width)
            *width = 0;
        if (height)
            *height = 0;
    }
};
} // namespace

KtTblSize KtList_Palette::MeasureItem(int paletteIndex)
{
    KtTbl_PALETTE* palette = Palette();
    if (!palette)
        return {};
    NoText bar, bold;
    return palette->GetComboRowSize(paletteIndex, kComboKindList, bar, bold);
}

uint32_t KtList_Palette::CtlColor()
{
    return KtGetSysColor(kSysColorMenu);
}

// ---- Painting -------------------------------------------------------------------------

void KtList_Palette::DrawItem(PfDrawTarget& dc, CRect r, uint32_t colour, bool selected)
{
    // The rectangle is a copy, so shrinking it leaves the caller's cell alone. A selected cell (0,
    // 0, 16, 16) gets its black frame on (0, 0, 15, 15), and the colour and the white frame on (1,
    // 1, 14, 14). White comes last because the fill covers the same rectangle.
    KtTblTargetSwatch swatch(dc);
    if (!selected) {
        swatch.SunkenEdge(r);
        swatch.FillSolid(Shrunk(r, 1), colour);
        return;
    }
    r.right -= 1;
    r.bottom -= 1;
    swatch.Frame(r, kBlack);
    const tagRECT inner = Shrunk(r, 1);
    swatch.FillSolid(inner, colour);
    swatch.Frame(inner, kWhite);
}

void KtList_Palette::DrawDragImage(PfDrawTarget& dc, int width, int height, uint32_t colour)
{
    KtTblTargetSwatch swatch(dc);
    const CRect r(0, 0, width, height);
    swatch.SunkenEdge(r);
    swatch.FillSolid(Shrunk(r, 1), colour);
}

void KtList_Palette::Paint(PfDrawTarget& dc) const
{
    KtTbl_PALETTE* palette = Palette();
    // The background is filled even without a palette, so old swatches do not stay in view.
    dc.FillRect({0, 0, ClientWidth(), ClientHeight()}, CtlColor());
    if (!palette)
        return;
    for (int item = 0; item < GetCount(); ++item) {
        const CRect r = ItemRect(item);
        // Leaves out columns scrolled off to the left or beyond the right side.
        if (r.right <= 0 || r.left >= ClientWidth())
            continue;
        DrawItem(dc, r, palette->GetRGB(GetItemData(item), kNoLayer), item == m_selected);
    }
}

// ---- Mouse ----------------------------------------------------------------------------

void KtList_Palette::OnLButtonDown(int x, int y)
{
    KtHideTip();
    const int item = ItemFromPoint(x, y);
    // A press on empty space keeps the earlier selection, and its colour is then set again below.
    if (item >= 0)
        SetCurSel(item);
    m_lastX = x, m_lastY = y;
    KtDwg* dwg = KtFillPageDrawing();
    KtApp* app = KtGetApp();
    if (dwg && app && m_selected >= 0)
        app->SetPattern(dwg, kPatternSolid, SelectedColor());
}

void KtList_Palette::OnLButtonDblClk(int x, int y)
{
    m_lastX = x, m_lastY = y;
    if (m_selected >= 0)
        if (KtContentPage* page = Page())
            page->Apply();
}

// Starts a drag at the first move away from the last point with the button down, and ends it over
// a drawing view. What is dragged is the selected item, not the one under the pointer.
void KtList_Palette::OnMouseMove(int x, int y, bool leftDown, bool overView)
{
    if (!KtFillPageDrawing())
        return;
    if (leftDown) {
        if (!m_dragging && (x != m_lastX || y != m_lastY)) {
            KtHideTip();
            m_dragItem = m_selected;
            if (m_selected >= 0 && Page())
                m_dragging = true;
        } else if (m_dragging && overView) {
            // Cleared before the command starts, so the list no longer counts as dragging while it
            // runs.
            m_dragging = false;
            if (KtContentPage* page = Page())
                page->StartDrawCommand();
        }
    }
    m_lastX = x, m_lastY = y;
}

void KtList_Palette::OnLButtonUp()
{
    KtHideTip();
    m_dragging = false;
}

std::string KtList_Palette::TipAt(int x, int y) const
{
    const int item = ItemFromPoint(x, y);
    KtTbl_PALETTE* palette = Palette();
    if (item < 0 || !palette || !KtIni::GetBoolean(kDisplayToolTips))
        return {};
    char tip[kTipBytes + 1] = {};
    if (palette->GetComboTip(GetItemData(item), tip, sizeof tip) <= 0)
        return {};
    return tip;
}
