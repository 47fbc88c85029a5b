// The grid kit's calls over the registered lists (the window-free part; the
// list window, the clipboard and the dialogs are in KtGridWindow.cpp and
// KtGridDialogs.cpp).
#include "core/dialogs/CAD_Grid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "core/dialogs/KtGridList.h"
#include "core/util/CAD_Par.h"

namespace {

// The map is built on first use, so a list can register at any time during start-up. It holds
// plain pointers and owns neither windows nor lists.
std::map<PfWindow*, KtGridList*>& Lists()
{
    static std::map<PfWindow*, KtGridList*> lists;
    return lists;
}

// Stricter than KtGridFind: a registered list that is not a grid gives null too. Calls that make
// sense only on a grid go through here, while those for plain lists use KtGridFind.
KtGridList* Grid(PfWindow* list)
{
    KtGridList* g = KtGridFind(list);
    return g && g->IsGrid() ? g : nullptr;
}

template <typename F>
bool SetCallback(PfWindow* list, F KtGridList::*member, F fn)
{
    KtGridList* g = Grid(list);
    if (!g)
        return false;
    g->*member = fn;
    return true;
}

// Cuts the text to fit and ends it with a zero: "Width" into a buffer of 4 becomes "Wid". A null
// buffer or a size below 1 is left alone.
void CopyOut(std::string_view text, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    const size_t n = std::min(text.size(), size_t(size - 1));
    // An empty view may have a null data pointer, which memcpy must not be given.
    if (n > 0)
        std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
}

} // namespace

// Registering a window again replaces its list.
void KtGridRegister(PfWindow* window, KtGridList* list)
{
    Lists()[window] = list;
}

// Only the entry goes; the list itself is not deleted. An unknown window is ignored.
void KtGridUnregister(PfWindow* window)
{
    Lists().erase(window);
}

KtGridList* KtGridFind(PfWindow* window)
{
    auto it = Lists().find(window);
    return it == Lists().end() ? nullptr : it->second;
}

// Looks the list up with KtGridFind, because Grid would refuse one that is not a grid yet.
bool CAD_GridAttach(PfWindow* list, uint32_t flags)
{
    KtGridList* g = KtGridFind(list);
    if (!g)
        return false;
    g->Attach(flags);
    return true;
}

int CAD_GridInsertColumn(PfWindow* list, int index, const KtGridColumnDesc* column, uint32_t flags, uint32_t kind)
{
    KtGridList* g = KtGridFind(list);
    if (!g || !column)
        return -1;
    const int at = g->InsertColumn(index, *column);
    // The settings go to the position InsertColumn answered, which is also what the caller gets
    // back.
    KtGridColumn& c = g->Column(at);
    c.readOnly = (flags & kGridColReadOnly) != 0;
    // Read-only implies no tab stop: flags 0 give an editable tab stop, 0x02 an editable column
    // that is no tab stop, and 0x01 a column that is neither.
    c.tabStop = (flags & (kGridColReadOnly | kGridColNoTabStop)) == 0;
    c.kind = kind;
    return at;
}

bool CAD_GridInsertItem(PfWindow* list, int row, const char* text)
{
    KtGridList* g = KtGridFind(list);
    if (!g)
        return false;
    g->InsertRow(row, text ? text : "");
    return true;
}

bool CAD_GridSetCellText(PfWindow* list, int row, int column, const char* text)
{
    KtGridList* g = KtGridFind(list);
    return g && g->SetCell(row, column, text ? text : "");
}

// Takes both pictures or none. Only the handles are stored, so the images must outlive their use
// by the column.
bool CAD_GridSetCheckImages(PfWindow* list, int column, const void* ticked, const void* empty)
{
    KtGridList* g = Grid(list);
    if (!g || !ticked || !empty || column < 0 || column >= g->Columns())
        return false;
    g->Column(column).ticked = ticked;
    g->Column(column).empty = empty;
    return true;
}

void CAD_GridEditCell(PfWindow* list, int row, int column)
{
    if (KtGridList* g = Grid(list))
        g->EditCell(row, column);
}

bool CAD_GridSetCurrentCell(PfWindow* list, int row, int column, bool commitFirst)
{
    KtGridList* g = Grid(list);
    return g && g->SetCurrentCell(row, column, commitFirst);
}

int CAD_GridGetCurrentRow(PfWindow* list)
{
    KtGridList* g = Grid(list);
    return g ? g->CurrentRow() : -1;
}

int CAD_GridGetCurrentColumn(PfWindow* list)
{
    KtGridList* g = Grid(list);
    return g ? g->CurrentColumn() : -1;
}

bool CAD_GridSort(PfWindow* list, const KtGridSort* sort)
{
    KtGridList* g = KtGridFind(list);
    if (!g || !sort)
        return false;
    // An open edit is committed before the order is worked out, so the sort reads the cell's final
    // text and no row moves under the editor.
    g->Commit(true);
    g->Reorder(KtGridSortOrder(*g, *sort));
    return true;
}

bool CAD_GridSortRecord(const KtGridSort* sort)
{
    if (!sort)
        return false;
    return CAD_GridSort(sort->listView, sort);
}

// Gives the unused width to the last column and never shrinks it. With a client width of 300 and a
// static edge, 298 is usable; columns totalling 250 widen the last by 48, while a total of 298 or
// more changes nothing and answers false.
bool CAD_GridFitLastColumn(PfWindow* list)
{
    KtGridList* g = KtGridFind(list);
    if (!g || g->Columns() == 0)
        return false;
    const int client = g->View().ClientWidth() - (g->Styles() & kListStaticEdge ? 2 : 0);
    const int total = g->TotalWidth();
    if (total >= client)
        return false;
    g->Column(g->Columns() - 1).width += client - total;
    g->View().Repaint(-1);
    return true;
}

void CAD_GridDrawItem(PfWindow* /*dialog*/, int /*controlId*/, const KtGridDrawItem* item)
{
    if (!item)
        return;
    if (KtGridList* g = KtGridFind(item->listView))
        g->DrawRow(*item, g->View().FocusInGrid());
}

// The widest of the title and all cells, plus 10 pixels: a title of 40 and a widest cell of 62
// give 72. Every row is measured, so the cost grows with the list.
int CAD_ListViewColumnTextWidth(PfWindow* list, int column)
{
    KtGridList* g = KtGridFind(list);
    if (!g || column < 0 || column >= g->Columns())
        return -1;
    int w = g->View().TextWidth(std::string(g->Title(column)));
    for (int r = 0; r < g->Rows(); ++r)
        w = std::max(w, g->View().TextWidth(std::string(g->Cell(r, column))));
    return w + 10;
}

void CAD_ListViewAutoSizeColumn(PfWindow* list, int column)
{
    KtGridList* g = KtGridFind(list);
    const int w = CAD_ListViewColumnTextWidth(list, column);
    // The column's range was checked by the width call, whose -1 stops here before Column is
    // indexed.
    if (!g || w < 0)
        return;
    g->Column(column).width = w;
    g->View().Repaint(-1);
}

void CAD_ListViewRedrawRow(PfWindow* list, int row, bool /*erase*/)
{
    KtGridList* g = KtGridFind(list);
    if (!g || row == -1)
        return;
    // Row -1 has already returned as "no row"; any other negative, such as the -2 of
    // CAD_ListViewSelectOnly, repaints the whole list.
    g->View().Repaint(row < 0 ? -1 : row);
}

// This setter and those below each fill one slot, so a later call replaces the earlier function.
// They answer false when the window is not a grid.
bool CAD_GridSetEditCallback(PfWindow* list, KtGridReadOnlyFn fn)
{
    return SetCallback(list, &KtGridList::readOnlyTest, fn);
}
bool CAD_GridSetChangeCallback(PfWindow* list, KtGridChangeFn fn)
{
    return SetCallback(list, &KtGridList::change, fn);
}
bool CAD_GridSetActivateCallback(PfWindow* list, KtGridActivateFn fn)
{
    return SetCallback(list, &KtGridList::activate, fn);
}
bool CAD_GridSetCurrentCellCallback(PfWindow* list, KtGridCellMoveFn fn)
{
    return SetCallback(list, &KtGridList::currentCell, fn);
}
bool CAD_GridSetSelectionCallback(PfWindow* list, KtGridCellMoveFn fn)
{
    return SetCallback(list, &KtGridList::selection, fn);
}
bool CAD_GridSetValidateCallback(PfWindow* list, KtGridValidateFn fn)
{
    return SetCallback(list, &KtGridList::validate, fn);
}
bool CAD_GridSetPaintCallback(PfWindow* list, KtGridPaintFn fn)
{
    return SetCallback(list, &KtGridList::paint, fn);
}
bool CAD_GridSetDoubleClickCallback(PfWindow* list, KtGridCellFn fn)
{
    return SetCallback(list, &KtGridList::doubleClick, fn);
}
bool CAD_GridSetEditorCallback(PfWindow* list, KtGridEditorFn fn)
{
    return SetCallback(list, &KtGridList::editor, fn);
}
bool CAD_GridSetDeleteCallback(PfWindow* list, KtGridDeleteFn fn)
{
    return SetCallback(list, &KtGridList::deleteKey, fn);
}
bool CAD_GridSetRightClickCallback(PfWindow* list, KtGridRightClickFn fn)
{
    return SetCallback(list, &KtGridList::rightClick, fn);
}

int CAD_ListViewColumnCount(PfWindow* list)
{
    KtGridList* g = KtGridFind(list);
    return g ? g->Columns() : -1;
}

bool CAD_ListViewGetColumnTitle(PfWindow* list, int column, char* buffer, int size)
{
    KtGridList* g = KtGridFind(list);
    if (!g || column < 0 || column >= g->Columns()) {
        // The buffer is emptied on failure, so a caller that ignores the answer reads no stale
        // text.
        CopyOut({}, buffer, size);
        return false;
    }
    CopyOut(g->Title(column), buffer, size);
    return true;
}

// The longest title or cell in characters as KtGridCharCount counts them, not in bytes or pixels,
// and without padding.
int CAD_ListViewColumnTextLength(PfWindow* list, int column)
{
    KtGridList* g = KtGridFind(list);
    if (!g || column < 0 || column >= g->Columns())
        return -1;
    size_t n = KtGridCharCount(g->Title(column));
    for (int r = 0; r < g->Rows(); ++r)
        n = std::max(n, KtGridCharCount(g->Cell(r, column)));
    return int(n);
}

void CAD_ListViewSelectAll(PfWindow* list)
{
    if (KtGridList* g = KtGridFind(list))
        g->SelectAll(true);
}

void CAD_ListViewClearSelection(PfWindow* list)
{
    if (KtGridList* g = KtGridFind(list))
        g->SelectAll(false);
}

void CAD_ListViewSelectOnly(PfWindow* list, int row)
{
    if (KtGridList* g = KtGridFind(list)) {
        g->SelectOnly(row);
        // Rows that lost the selection need painting as well as the new one, hence the whole list.
        CAD_ListViewRedrawRow(list, -2, false);
    }
}

int CAD_ListViewRowCount(PfWindow* list)
{
    KtGridList* g = KtGridFind(list);
    return g ? g->Rows() : -1;
}

// The answer tells an empty cell (true) from one out of range (false), as both leave an empty
// buffer.
bool CAD_ListViewGetCellText(PfWindow* list, int row, int column, char* buffer, int size)
{
    KtGridList* g = KtGridFind(list);
    if (!g || row < 0 || row >= g->Rows() || column < 0 || column >= g->Columns()) {
        CopyOut({}, buffer, size);
        return false;
    }
    CopyOut(g->Cell(row, column), buffer, size);
    return true;
}

bool CAD_ListViewIsSelected(PfWindow* list, int row)
{
    KtGridList* g = KtGridFind(list);
    return g && row >= 0 && row < g->Rows() && g->Row(row).selected;
}

// valueType also fixes what result must point to: an int for 1, a double for 3. An unknown list, a
// bad column or another valueType leaves result unwritten, so the caller should set it beforehand.
// Empty cells and those that do not parse are skipped.
void CAD_GridColumnSum(PfWindow* list, int column, uint32_t numberType, int valueType, void* result)
{
    KtGridList* g = KtGridFind(list);
    if (!g || !result || column < 0 || column >= g->Columns())
        return;
    // Whole numbers are added in 64 bits so that passing the int range midway does no harm, as
    // later negative cells may bring the sum back.
    int64_t whole = 0;
    double total = 0;
    for (int r = 0; r < g->Rows(); ++r) {
        const std::string cell(g->Cell(r, column));
        if (cell.empty())
            continue;
        if (valueType == 1) {
            int32_t v = 0;
            if (CAD_ParValue(0x10101, 0, cell.c_str(), &v))
                whole += v;
        } else if (valueType == 3) {
            double v = 0;
            // One infinite or NaN cell would spoil the whole total, so such values are left out.
            if (CAD_ParNumber(numberType, 0, 0, cell.c_str(), &v) && std::isfinite(v))
                total += v;
        }
    }
    if (valueType == 1)
        *static_cast<int*>(result) = int(std::clamp<int64_t>(whole, INT32_MIN, INT32_MAX));
    else if (valueType == 3)
        *static_cast<double*>(result) = total;
}
