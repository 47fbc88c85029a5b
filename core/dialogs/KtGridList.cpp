/*
 * Keeps a grid's cells as text and turns clicks, keys and focus changes into selection, editing
 * and drawing, with the window work left to m_view. A user's edit goes through validate, then
 * change, and reaches SetCell only if both accept it; Commit does this for an open editor and
 * Apply for edits without one. m_editor describes the single open editor, and its suspended and
 * finished flags stop EditorFocusLost from committing at the wrong moment. Moving to another cell
 * commits first, so a rejected value keeps the user where they are. Callbacks are optional and are
 * tested before each call.
 */
#include "core/dialogs/KtGridList.h"

#include <algorithm>
#include <cstring>

namespace {

// Size, with the terminator, of the buffer validate may rewrite in place; longer text is cut to
// 255 bytes before that call.
constexpr size_t kCallbackBuffer = 256;

// The lower bound wins when hi is below lo, so clamping to 0..Rows() - 1 in an empty grid gives 0,
// not -1.
int Clamp(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}

} // namespace

// ---- the list ---------------------------------------------------------

std::string_view KtGridList::Cell(int row, int column) const
{
    // A row may hold fewer cells than there are columns, and a missing cell reads as empty. The
    // view points into the row's own string, so copy it before changing that cell.
    if (row < 0 || row >= Rows() || column < 0)
        return {};
    const auto& cells = m_rows[size_t(row)].cells;
    return size_t(column) < cells.size() ? std::string_view(cells[size_t(column)]) : std::string_view();
}

std::string_view KtGridList::Title(int column) const
{
    return column >= 0 && column < Columns() ? std::string_view(m_columns[size_t(column)].title) : std::string_view();
}

// An index out of range is moved to the nearest end; the return value is the place really used.
int KtGridList::InsertColumn(int index, const KtGridColumnDesc& desc)
{
    index = Clamp(index, 0, Columns());
    KtGridColumn column;
    column.title = KtGridCellText(desc.title ? desc.title : "");
    column.width = std::max(0, desc.width);
    column.format = desc.format;
    m_columns.insert(m_columns.begin() + index, column);
    // Only rows that reach the new column get a cell. A row with one cell is left alone when a
    // column goes in at 3, since Cell reads what is missing as empty.
    for (auto& row : m_rows)
        if (size_t(index) <= row.cells.size())
            row.cells.insert(row.cells.begin() + index, std::string());
    return index;
}

int KtGridList::InsertRow(int index, const std::string& text)
{
    index = Clamp(index, 0, Rows());
    KtGridRow row;
    // At least one cell is made, so the text has a place even before the first column exists.
    row.cells.assign(size_t(std::max(1, Columns())), std::string());
    row.cells[0] = KtGridCellText(text);
    // Only the new row gets its index here; the rows pushed down keep their data until Reorder
    // renumbers them.
    row.data = index;
    m_rows.insert(m_rows.begin() + index, std::move(row));
    // An open editor follows its row down; otherwise its text would be committed to the row now in
    // its old place.
    if (m_editor.open && m_editor.row >= index)
        ++m_editor.row;
    return index;
}

bool KtGridList::SetCell(int row, int column, const std::string& text)
{
    // Column 0 is accepted without any columns, matching the one cell InsertRow makes.
    if (row < 0 || row >= Rows() || column < 0 || column >= std::max(1, Columns()))
        return false;
    auto& cells = m_rows[size_t(row)].cells;
    if (cells.size() <= size_t(column))
        cells.resize(size_t(column) + 1);
    cells[size_t(column)] = KtGridCellText(text);
    // An editor open on this very cell must show the stored value. A check is reopened with the
    // new tick, while a text editor just has its text replaced.
    if (m_editor.open && m_editor.row == row && m_editor.column == column) {
        if (m_editor.check)
            m_view.OpenEditor(CellRect(row, column), true, {}, cells[size_t(column)] == "1");
        else
            m_view.ResetEditorText(cells[size_t(column)]);
    }
    m_view.Repaint(row);
    return true;
}

void KtGridList::DeleteAllRows()
{
    // The open edit is dropped, not committed, and this comes first, while the editor's row still
    // exists.
    if (m_editor.open)
        CloseEditorWindow();
    m_rows.clear();
    m_row = m_column = -1;
    m_view.Repaint(-1);
}

int KtGridList::SelectedCount() const
{
    return int(std::count_if(m_rows.begin(), m_rows.end(), [](const KtGridRow& r) { return r.selected; }));
}

// A row out of range, such as -1, clears the selection but leaves m_mark, the anchor for shift
// selection, where it was.
void KtGridList::SelectOnly(int row)
{
    for (int i = 0; i < Rows(); ++i)
        m_rows[size_t(i)].selected = i == row;
    if (row >= 0 && row < Rows())
        m_mark = row;
}

void KtGridList::SelectAll(bool on)
{
    for (auto& r : m_rows)
        r.selected = on;
    m_view.Repaint(-1);
}

// order[i] is the old index of the row that goes to place i: {2, 0, 1} puts old row 2 first. Rows
// are moved out, so order must name each row exactly once; a row left out is lost.
void KtGridList::Reorder(const std::vector<int>& order)
{
    std::vector<KtGridRow> rows;
    rows.reserve(order.size());
    for (const int i : order)
        rows.push_back(std::move(m_rows[size_t(i)]));
    m_rows = std::move(rows);
    for (int i = 0; i < Rows(); ++i)
        m_rows[size_t(i)].data = i;
    m_view.Repaint(-1);
}

int KtGridList::TotalWidth() const
{
    int w = 0;
    for (const auto& c : m_columns)
        w += c.width;
    return w;
}

// With rows 20 high and row 5 first in view, y = 45 gives row 5 + 45 / 20 = 7. The row may be
// written even when the result is false.
bool KtGridList::HitTest(int x, int y, int& row, int& column) const
{
    const int h = std::max(1, m_view.RowHeight());
    // Division rounds towards zero, so without this test a y of -5 would hit the first visible
    // row.
    if (y < 0)
        return false;
    row = m_view.FirstVisibleRow() + y / h;
    if (row >= Rows())
        return false;
    int left = 0;
    const int at = x + m_view.ScrollX();
    for (int c = 0; c < Columns(); ++c) {
        if (at >= left && at < left + m_columns[size_t(c)].width) {
            column = c;
            return true;
        }
        left += m_columns[size_t(c)].width;
    }
    // Right of the last column: the row, but no column.
    column = Columns();
    return true;
}

// The result is in view coordinates, the reverse of HitTest. With rows 20 high, row 5 first in
// view, columns 80 and 50 wide and a scroll of 30, row 7, column 1 spans 50 to 100 across and 40
// to 60 down. A column out of range has no width.
tagRECT KtGridList::CellRect(int row, int column) const
{
    const int h = m_view.RowHeight();
    tagRECT r{};
    r.top = (row - m_view.FirstVisibleRow()) * h;
    r.bottom = r.top + h;
    int left = 0;
    for (int c = 0; c < column && c < Columns(); ++c)
        left += m_columns[size_t(c)].width;
    r.left = left - m_view.ScrollX();
    r.right = r.left + (column >= 0 && column < Columns() ? m_columns[size_t(column)].width : 0);
    return r;
}

// ---- the grid -----------------------------------------------------------

void KtGridList::Attach(uint32_t flags)
{
    // Until this is set, input and cell moves such as Click, ListKey and SetCurrentCell do
    // nothing.
    m_grid = true;
    m_flags = flags;
    m_row = m_column = -1;
}

bool KtGridList::IsReadOnly(int row, int column) const
{
    if (column < 0 || column >= Columns())
        return true;
    // An installed test replaces the column's flag altogether, so it can open a read-only column
    // as well as lock a single cell.
    if (readOnlyTest)
        return readOnlyTest(m_view.Window(), row, column) != 0;
    return m_columns[size_t(column)].readOnly;
}

// True for a check column with both its images. Such a column never opens an editor: Click flips
// the stored value at once. The column must be in range.
bool KtGridList::CheckImages(int column) const
{
    const auto& c = m_columns[size_t(column)];
    return c.kind == kGridKindCheck && c.ticked && c.empty;
}

// Whatever is not "1" counts as unticked, so an empty cell flips to "1".
std::string KtGridList::CheckFlipped(int row, int column) const
{
    return Cell(row, column) == "1" ? "0" : "1";
}

bool KtGridList::Apply(int row, int column, const std::string& text)
{
    char buffer[kCallbackBuffer] = {};
    const std::string clean = KtGridCellText(text);
    // At most 255 bytes are copied into the zeroed buffer, so the text stays terminated.
    std::memcpy(buffer, clean.data(), std::min(clean.size(), kCallbackBuffer - 1));
    if (validate && !validate(m_view.Window(), row, column, buffer, int(kCallbackBuffer)))
        return false;
    // validate may have filled the buffer to its last byte; the terminator is put back before the
    // buffer is read as a string.
    buffer[kCallbackBuffer - 1] = 0;
    if (change && !change(m_view.Window(), row, column, buffer))
        return false;
    SetCell(row, column, buffer);
    return true;
}

void KtGridList::OpenEditorAt(int row, int column, bool flipCheck)
{
    const auto& col = m_columns[size_t(column)];
    // The previous editor's state is overwritten here, so callers commit and close it first.
    m_editor = {};
    m_editor.open = true;
    m_editor.row = row;
    m_editor.column = column;
    m_editor.kind = col.kind;
    m_editor.check = col.kind == kGridKindCheck;
    // Scrolling has to come before CellRect, which computes from the scroll position.
    m_view.ScrollIntoView(row, column);
    const tagRECT cell = CellRect(row, column);
    if (m_editor.check) {
        bool ticked = Cell(row, column) == "1";
        // The flipped tick lives only in the editor; the cell keeps its old value until Commit
        // sees the difference.
        if (flipCheck)
            ticked = !ticked;
        m_view.OpenEditor(cell, true, {}, ticked);
    } else {
        tagRECT r = cell;
        r.right -= 1;
        r.bottom -= 1;
        m_view.OpenEditor(r, false, std::string(Cell(row, column)), false);
    }
    m_view.FocusEditor();
}

void KtGridList::CloseEditorWindow()
{
    if (!m_editor.open)
        return;
    // Both flags change before the window closes, so a focus loss caused by closing returns early
    // from EditorFocusLost instead of committing again.
    m_editor.finished = true;
    m_editor.open = false;
    const int row = m_editor.row;
    m_view.CloseEditor();
    if (m_flags & kGridMultiSelectHighlight)
        m_view.Repaint(row);
    m_editor.row = m_editor.column = -1;
}

// Returns false only when validate or the type check rejects the value, and the editor then stays
// open. A refusal by change still returns true: the cell keeps its old value and the edit ends.
// With close false the value is stored but the window stays.
bool KtGridList::Commit(bool close)
{
    if (!m_editor.open)
        return true;
    const int row = m_editor.row;
    const int column = m_editor.column;
    // The editor's cell is no longer in the grid, so there is nowhere to store the edit and it is
    // dropped.
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns()) {
        if (close)
            CloseEditorWindow();
        return true;
    }
    if (m_editor.check) {
        const bool ticked = m_view.EditorTicked();
        if (ticked != (Cell(row, column) == "1")) {
            char buffer[kCallbackBuffer] = {};
            std::strcpy(buffer, ticked ? "1" : "0");
            if (validate) {
                // validate may show a message that takes the focus; while suspended,
                // EditorFocusLost ignores that and does not start a second commit.
                m_editor.suspended = true;
                const int ok = validate(m_view.Window(), row, column, buffer, int(kCallbackBuffer));
                m_editor.suspended = false;
                if (!ok) {
                    m_view.FocusEditor();
                    return false;
                }
            }
            if (!change || change(m_view.Window(), row, column, buffer))
                SetCell(row, column, ticked ? "1" : "0");
        }
    } else if (m_view.EditorModified()) {
        std::string text = KtGridCellText(m_view.EditorText());
        bool ok = true;
        if (validate) {
            char buffer[kCallbackBuffer] = {};
            std::memcpy(buffer, text.data(), std::min(text.size(), kCallbackBuffer - 1));
            m_editor.suspended = true;
            ok = validate(m_view.Window(), row, column, buffer, int(kCallbackBuffer)) != 0;
            m_editor.suspended = false;
            buffer[kCallbackBuffer - 1] = 0;
            // validate may have rewritten the text, so its version is the one that goes on to
            // change and the cell.
            text = KtGridCellText(buffer);
        } else {
            const std::string typed = text;
            // The column kind's own check applies only when no validate is installed.
            const KtGridCheck check = KtGridCheckCellText(m_editor.kind, text);
            if (!check.ok) {
                ok = false;
                m_editor.suspended = true;
                m_view.Warn(check.messageId, typed);
                m_editor.suspended = false;
            }
        }
        if (!ok) {
            m_view.SelectEditorText();
            m_view.ScrollIntoView(row, column);
            m_view.FocusEditor();
            return false;
        }
        if (!change || change(m_view.Window(), row, column, text.c_str()))
            SetCell(row, column, text);
    }
    m_editor.finished = true;
    if (close)
        CloseEditorWindow();
    return true;
}

void KtGridList::EditCell(int row, int column)
{
    if (!m_grid || row < 0 || row >= Rows() || column < 0 || column >= Columns() || IsReadOnly(row, column))
        return;
    if (!Commit(true))
        return;
    // A check with images has no editor, so the cell only becomes the current one.
    if (CheckImages(column))
        m_view.ScrollIntoView(row, column);
    else
        OpenEditorAt(row, column, false);
    // The commit was done above; asking for another here would close the editor just opened.
    SetCurrentCell(row, column, false);
    if (activate)
        activate(m_view.Window(), row, column);
}

bool KtGridList::SetCurrentCell(int row, int column, bool commitFirst)
{
    if (!m_grid)
        return false;
    if (commitFirst && !Commit(true))
        return false;
    // If either index is out of range both become -1, which stands for no current cell.
    if (row < 0 || row >= Rows() || column < 0 || column >= Columns())
        row = column = -1;
    const int oldRow = m_row;
    const int oldColumn = m_column;
    // Called before m_row and m_column change, so a handler that asks the grid still finds the old
    // cell.
    if (currentCell)
        currentCell(m_view.Window(), oldRow, oldColumn, row, column);
    m_row = row;
    m_column = column;
    if (m_flags & kGridMultiSelectHighlight) {
        // The count is taken before SelectOnly changes it. With fewer than two rows selected only
        // the old and new rows look different; otherwise the whole view has to be redrawn.
        if (SelectedCount() < 2) {
            m_view.Repaint(row);
            if (oldRow != row && row != -1)
                m_view.Repaint(oldRow);
        } else {
            m_view.Repaint(-1);
        }
    }
    SelectOnly(row);
    if (!(m_flags & kGridMultiSelectHighlight))
        m_view.Repaint(-1);
    return true;
}

void KtGridList::SelectStep(int row, int column, bool ctrl, bool shift)
{
    if (m_row >= 0 && !Commit(true))
        return;
    const int oldRow = m_row;
    const int oldColumn = m_column;
    if (!ctrl)
        for (auto& r : m_rows)
            r.selected = false;
    // The range runs from m_mark to the row in either direction, and the mark stays put. With the
    // mark at 3, shift to row 1 selects 1 to 3, and a further shift to row 5 selects 3 to 5, as
    // the earlier rows were cleared.
    if (shift) {
        const int a = std::min(m_mark, row);
        const int b = std::max(m_mark, row);
        for (int i = std::max(0, a); i <= b && i < Rows(); ++i)
            m_rows[size_t(i)].selected = true;
    } else if (ctrl && row >= 0 && row < Rows()) {
        m_rows[size_t(row)].selected = !m_rows[size_t(row)].selected;
        m_mark = row;
    }
    if (selection)
        selection(m_view.Window(), oldRow, oldColumn, row, column);
    if (currentCell)
        currentCell(m_view.Window(), oldRow, oldColumn, row, column);
    m_row = row;
    m_column = column;
    m_view.Repaint(-1);
}

void KtGridList::Click(int x, int y, bool ctrl, bool shift, bool isDouble)
{
    if (!m_grid)
        return;
    // Without multiple selection the modifier keys are ignored and the click counts as a plain
    // one.
    if (!MultiSelect())
        ctrl = shift = false;
    int row = -1, column = -1;
    if (!HitTest(x, y, row, column))
        return;
    if (isDouble && !ctrl && !shift && SelectedCount() < 2 && doubleClick)
        doubleClick(m_view.Window(), row, column);
    // A click beyond the columns or on a read-only cell leaves no current cell, and activate hears
    // of it as -1, -1.
    if (column >= Columns() || IsReadOnly(row, column)) {
        SetCurrentCell(-1, -1, true);
        if (activate)
            activate(m_view.Window(), -1, -1);
        return;
    }
    if (!Commit(true))
        return;
    const bool several = Row(row).selected && SelectedCount() > 1;
    const auto& col = m_columns[size_t(column)];
    if (!ctrl && !shift) {
        // With kGridSecondClickEdit, the first click on a text cell only selects its row. The
        // editor opens on a click that finds the row current and the only one selected; check
        // columns respond to the first click.
        const bool heldBack = (m_flags & kGridSecondClickEdit) && col.kind == kGridKindText &&
                              !(m_row == row && Row(row).selected && SelectedCount() == 1);
        if (!heldBack) {
            if (CheckImages(column)) {
                // The new value is taken once, from the clicked cell, so mixed rows end up alike:
                // clicking a "1" sets all selected rows to "0". Returning early keeps those rows
                // selected.
                const std::string flipped = CheckFlipped(row, column);
                if (several) {
                    for (int r = 0; r < Rows(); ++r)
                        if (m_rows[size_t(r)].selected)
                            Apply(r, column, flipped);
                    return;
                }
                Apply(row, column, flipped);
            } else if (col.kind == kGridKindCheck) {
                OpenEditorAt(row, column, true);
            } else {
                const tagRECT cell = CellRect(row, column);
                // A true result means the callback did the editing itself. With several rows
                // selected, the clicked cell's text is then copied to the others.
                if (editor && editor(m_view.Window(), row, column, &cell)) {
                    if (several) {
                        const std::string text(Cell(row, column));
                        for (int r = 0; r < Rows(); ++r)
                            if (m_rows[size_t(r)].selected && r != row)
                                Apply(r, column, text);
                        return;
                    }
                } else {
                    OpenEditorAt(row, column, false);
                }
            }
        }
    }
    if (ctrl || shift) {
        SelectStep(row, column, ctrl, shift);
    } else {
        // Read before SetCurrentCell reduces the selection to one row.
        const bool wasSeveral = SelectedCount() > 1;
        SetCurrentCell(row, column, false);
        if (wasSeveral)
            m_view.Repaint(-1);
    }
    if (activate)
        activate(m_view.Window(), row, column);
}

void KtGridList::RightClick(int x, int y, bool isDouble, unsigned keys)
{
    if (!m_grid || !rightClick)
        return;
    if (!Commit(true))
        return;
    rightClick(m_view.Window(), isDouble ? 1 : 0, x, y, keys);
}

void KtGridList::TabWalk(bool forward)
{
    if (!m_grid)
        return;
    int row = m_row;
    int column = m_column;
    if (m_editor.open) {
        row = m_editor.row;
        // With an editor open the walk starts at the neighbouring cell; without one it starts at
        // the current cell itself, which is how ListFocusGained reopens that cell.
        column = m_editor.column + (forward ? 1 : -1);
    }
    if (row < 0 || row >= Rows()) {
        m_view.FocusNextControl(forward);
        return;
    }
    if (column < 0 && !m_editor.open)
        column = forward ? 0 : Columns() - 1;
    const int cols = Columns();
    for (;;) {
        // Walking off one end of a row goes on in the next or previous one: with 3 columns,
        // forward from row 1, column 2 reaches row 2, column 0.
        if (column >= cols) {
            column = 0;
            ++row;
        } else if (column < 0) {
            column = cols - 1;
            --row;
        }
        if (row < 0 || row >= Rows() || cols == 0)
            break;
        if (m_columns[size_t(column)].tabStop && !IsReadOnly(row, column)) {
            EditCell(row, column);
            return;
        }
        column += forward ? 1 : -1;
    }
    // No editable cell is left in this direction. A rejected value holds the focus here; with
    // kGridKeepEditor the editor is left open as the focus moves on.
    if (!(m_flags & kGridKeepEditor)) {
        if (!Commit(true))
            return;
    }
    m_view.FocusNextControl(forward);
}

void KtGridList::MoveTo(int row, int column, bool shift)
{
    if (shift && MultiSelect())
        SelectStep(row, column, false, true);
    else
        SetCurrentCell(row, column, true);
    // Uses the members, not the arguments: if the commit was refused, the old cell is still
    // current and is the one to show.
    m_view.ScrollIntoView(m_row, m_column);
}

// Returns true when the key has been dealt with, even if nothing moved.
bool KtGridList::ListKey(KtGridKey key, bool ctrl, bool shift)
{
    if (!m_grid)
        return false;
    const int lastRow = Rows() - 1;
    const int lastColumn = Columns() - 1;
    const int row = std::max(0, m_row);
    const int column = std::max(0, m_column);
    const int page = std::max(1, m_view.PageRows());
    // An empty grid swallows the navigation keys, but Tab must still leave the control and Delete
    // still reach its callback.
    if (Rows() == 0 && key != KtGridKey::Delete && key != KtGridKey::Tab)
        return key != KtGridKey::Other;
    switch (key) {
    case KtGridKey::Tab: TabWalk(!shift); return true;
    case KtGridKey::Space: {
        if (m_row < 0 || m_column < 0)
            return true;
        const tagRECT cell = CellRect(m_row, m_column);
        // Space acts as a plain click one pixel inside the current cell, so it follows the same
        // edit and toggle rules.
        Click(cell.left + 1, cell.top + 1, false, false, false);
        return true;
    }
    case KtGridKey::PageUp: MoveTo(ctrl ? 0 : std::max(0, row - page), column, shift); return true;
    case KtGridKey::PageDown: MoveTo(ctrl ? lastRow : std::min(lastRow, row + page), column, shift); return true;
    case KtGridKey::Home: MoveTo(ctrl ? 0 : row, 0, shift); return true;
    case KtGridKey::End: MoveTo(ctrl ? lastRow : row, lastColumn, shift); return true;
    case KtGridKey::Left:
        if (m_column < 0)
            MoveTo(0, 0, shift);
        else if (m_column > 0)
            MoveTo(row, m_column - 1, shift);
        return true;
    case KtGridKey::Right:
        if (column < lastColumn)
            MoveTo(row, m_column < 0 ? 0 : column + 1, shift);
        return true;
    case KtGridKey::Up:
        if (m_row < 0)
            MoveTo(0, 0, shift);
        else if (m_row > 0)
            MoveTo(m_row - 1, column, shift);
        return true;
    case KtGridKey::Down:
        if (row < lastRow)
            MoveTo(m_row < 0 ? 0 : row + 1, column, shift);
        return true;
    case KtGridKey::Delete:
        if (!deleteKey)
            return false;
        deleteKey(m_view.Window());
        return true;
    default: return false;
    }
}

bool KtGridList::EditorKey(KtGridKey key, bool ctrl, bool shift)
{
    if (!m_editor.open)
        return false;
    const int row = m_editor.row;
    const int column = m_editor.column;
    const int page = std::max(1, m_view.PageRows());
    // A move clamped back to the same row does nothing, so Up on row 0 leaves the editor and its
    // text untouched.
    auto editRow = [&](int r) {
        r = Clamp(r, 0, Rows() - 1);
        if (r == row)
            return;
        EditCell(r, column);
    };
    switch (key) {
    case KtGridKey::Enter:
        // By default Enter stores the value and walks on to the next editable cell; with
        // kGridEnterCloses it closes the editor and returns to the list.
        if (!(m_flags & kGridEnterCloses)) {
            if (Commit(false))
                TabWalk(true);
        } else if (Commit(true)) {
            m_view.FocusList();
        }
        return true;
    case KtGridKey::Escape: {
        m_editor.finished = true;
        const bool changed = m_editor.check ? m_view.EditorTicked() != (Cell(row, column) == "1")
                                            : m_view.EditorModified();
        // Escape takes two presses on changed text: the first restores the cell's text and keeps
        // the editor open, the second closes it and sends the cancel. A changed tick is dropped at
        // once, without a cancel.
        if (changed && !m_editor.check) {
            m_view.ResetEditorText(std::string(Cell(row, column)));
            m_editor.finished = false;
            return true;
        }
        CloseEditorWindow();
        m_view.FocusList();
        if (!changed)
            m_view.SendCancel();
        return true;
    }
    case KtGridKey::Tab: TabWalk(!shift); return true;
    case KtGridKey::PageUp: editRow(row - page); return true;
    case KtGridKey::PageDown: editRow(row + page); return true;
    case KtGridKey::Home:
        if (!ctrl)
            return false;
        editRow(0);
        return true;
    case KtGridKey::End:
        if (!ctrl)
            return false;
        editRow(Rows() - 1);
        return true;
    case KtGridKey::Up: editRow(row - 1); return true;
    case KtGridKey::Down: editRow(row + 1); return true;
    default: return false;
    }
}

void KtGridList::EditorFocusLost()
{
    // Focus losses during a callback, a warning, a header drag or closing are not the user leaving
    // the cell.
    if (!m_editor.open || m_editor.suspended || m_editor.finished || m_tracking)
        return;
    if (m_editor.row >= 0 && m_editor.row < Rows() && !m_closing) {
        if (!Commit(false)) {
            m_view.FocusEditor();
            return;
        }
    }
    if (m_flags & kGridKeepEditor) {
        // Commit has set finished; it is cleared because the editor stays open and the next focus
        // loss must commit again.
        m_editor.finished = false;
        m_view.SelectEditorText();
        return;
    }
    CloseEditorWindow();
}

void KtGridList::ListFocusGained()
{
    if (!m_grid || m_tracking)
        return;
    if ((m_flags & kGridMultiSelectHighlight) && SelectedCount() > 1)
        m_view.Repaint(-1);
    if (m_editor.open) {
        m_view.FocusEditor();
        return;
    }
    // Coming back to the list reopens the editor at the current cell or the next editable one,
    // unless editing waits for a second click.
    if (!(m_flags & kGridSecondClickEdit) && m_row >= 0)
        TabWalk(true);
}

void KtGridList::HeaderDrag(bool begin)
{
    m_tracking = begin;
    // Keeps the open editor from committing or closing if the drag takes its focus; the focus is
    // given back when the drag ends.
    m_editor.suspended = begin;
    if (!begin) {
        if (m_editor.open)
            m_view.FocusEditor();
        m_view.Repaint(-1);
    }
}

void KtGridList::DrawRow(const KtGridDrawItem& item, bool hasFocus)
{
    KtGridPainter* p = item.painter;
    const int row = item.item;
    if (!p || row < 0 || row >= Rows())
        return;
    const bool multi = (m_flags & kGridMultiSelectHighlight) != 0;
    // Without the focus the selection shows only if the list has kListShowSelAlways.
    const bool selected =
        multi && m_rows[size_t(row)].selected && (hasFocus || (m_styles & kListShowSelAlways));
    const bool horz = !(m_flags & kGridNoHorzLines);
    const bool vert = !(m_flags & kGridNoVertLines);
    const tagRECT& rc = item.rect;
    if (horz)
        p->Line(rc.left, rc.bottom - 1, rc.right, rc.bottom - 1, lineColour);
    // The columns start 2 pixels left of the row, and the offsets below allow for it. For an 80
    // wide first column with rc.left and scroll at 0, x is -2 and the text runs from 4 to 77.
    int x = rc.left - 2 - m_view.ScrollX();
    for (int c = 0; c < Columns(); ++c) {
        const KtGridColumn& col = m_columns[size_t(c)];
        const bool readOnly = col.readOnly || IsReadOnly(row, c);
        // Besides selected rows, only cells locked by readOnlyTest in an otherwise editable column
        // are filled here.
        if (selected || readOnly != col.readOnly) {
            PfColorRef back = selectionColour;
            if (!selected)
                back = readOnlyColour;
            else if (!readOnly && hasFocus)
                back = (m_editor.open && m_editor.column == c) ? windowColour : highlightColour;
            const tagRECT fill{x + 1, rc.top, x + col.width + (vert ? 1 : 2), rc.bottom - (horz ? 1 : 0)};
            p->FillRect(fill, back);
        }
        const tagRECT text{x + 6, rc.top, x + col.width - 1, rc.bottom - (horz ? 1 : 0)};
        const std::string cell(Cell(row, c));
        // A paint callback that returns true has drawn the content itself; the background before
        // it and the focus frame after it are still drawn here.
        if (!paint || !paint(m_view.Window(), p, &text, cell.c_str(), nullptr, row, c, &item)) {
            if (col.kind == kGridKindCheck) {
                // The box is a square one pixel less than the row height, centred in the column: a
                // row of 20 gives a side of 19.
                const int side = std::max(1, int(rc.bottom - rc.top) - 1);
                const int cx = x + col.width / 2;
                const tagRECT box{cx - side / 2, rc.top, cx - side / 2 + side, rc.top + side};
                if (col.ticked && col.empty) {
                    const PfColorRef back = selected ? (hasFocus ? highlightColour : selectionColour) : windowColour;
                    p->Image(box, cell == "1" ? col.ticked : col.empty, back);
                } else {
                    p->CheckBox(box, cell == "1", readOnly);
                }
            } else {
                p->Text(text, cell.c_str(), selected ? highlightTextColour : textColour, col.format);
            }
        }
        if (hasFocus && row == m_row && c == m_column)
            p->FocusRect({x + 1, rc.top, x + col.width + 1, rc.bottom - (horz ? 1 : 0)});
        x += col.width;
    }
}
