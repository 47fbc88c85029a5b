#pragma once
// The list window's contents and the grid's behaviour over them, without a
// window: columns, rows, selection, the current cell, the in-place editor's
// life and the rules of clicks, keys, Tab and commit. The window side (the
// wx list window, or a test's fake) answers through KtGridView.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtGridRules.h"

class PfWindow;

// What the grid asks of its window.
class KtGridView {
public:
    virtual ~KtGridView() = default;
    // The in-place editor: an edit field (check false) or a check box over
    // cell, with text (edit field, all selected) or ticked.
    virtual void OpenEditor(const tagRECT& cell, bool check, const std::string& text, bool ticked) = 0;
    virtual void CloseEditor() = 0;
    virtual std::string EditorText() = 0;
    virtual bool EditorModified() = 0;
    virtual bool EditorTicked() = 0;
    // Puts text in the editor, all of it selected, as unmodified.
    virtual void ResetEditorText(const std::string& text) = 0;
    virtual void SelectEditorText() = 0;
    virtual void FocusEditor() = 0;
    virtual void FocusList() = 0;
    virtual void FocusNextControl(bool forward) = 0;
    // The dialog's cancel command.
    virtual void SendCancel() = 0;
    // Repaints a row; -1 the whole list.
    virtual void Repaint(int row) = 0;
    virtual void ScrollIntoView(int row, int column) = 0;
    // Rows a page of the list shows.
    virtual int PageRows() = 0;
    // Row height and the horizontal scroll position, for hit tests.
    virtual int RowHeight() = 0;
    virtual int ScrollX() = 0;
    virtual int FirstVisibleRow() = 0;
    // A warning of the grid: message id with the typed text.
    virtual void Warn(int messageId, const std::string& text) = 0;
    // The list's window as the callbacks see it.
    virtual PfWindow* Window() = 0;
    // The focus is on the list or its editor.
    virtual bool FocusInGrid() = 0;
    // A text's width in the list's font, and the client area's width.
    virtual int TextWidth(const std::string& text) = 0;
    virtual int ClientWidth() = 0;
};

struct KtGridColumn {
    std::string title;
    int width = 0;
    int format = 0;
    // Grid part (set by CAD_GridInsertColumn).
    bool readOnly = false;
    uint32_t kind = 0;
    bool tabStop = true;
    const void* ticked = nullptr;
    const void* empty = nullptr;
};

struct KtGridRow {
    std::vector<std::string> cells;
    intptr_t data = 0;
    bool selected = false;
};

// The record of the open in-place editor: made when the editor opens, gone
// when it closes.
struct KtGridEditor {
    bool open = false;
    int row = -1;
    int column = -1;
    uint32_t kind = 0;      // the cell's column kind
    bool check = false;     // a check box, else an edit field
    bool suspended = false; // a validate callback or a header drag runs: losing the focus does nothing
    bool finished = false;  // committed or cancelled
};

// Key codes the grid knows.
enum class KtGridKey { Tab, Enter, Escape, Space, PageUp, PageDown, Home, End, Left, Right, Up, Down, Delete, Other };

class KtGridList : public KtGridTable {
public:
    explicit KtGridList(KtGridView& view, uint32_t listStyles = 0) : m_view(view), m_styles(listStyles) {}

    // ---- the list -----------------------------------------------------
    int Rows() const override { return int(m_rows.size()); }
    int Columns() const override { return int(m_columns.size()); }
    std::string_view Cell(int row, int column) const override;
    std::string_view Title(int column) const override;
    int InsertColumn(int index, const KtGridColumnDesc& desc);
    int InsertRow(int index, const std::string& text);
    bool SetCell(int row, int column, const std::string& text);
    void DeleteAllRows();
    KtGridColumn& Column(int i) { return m_columns[size_t(i)]; }
    const KtGridColumn& Column(int i) const { return m_columns[size_t(i)]; }
    KtGridRow& Row(int i) { return m_rows[size_t(i)]; }
    uint32_t Styles() const { return m_styles; }
    KtGridView& View() { return m_view; }
    bool MultiSelect() const { return (m_styles & kListSingleSelect) == 0; }
    int SelectedCount() const;
    void SelectOnly(int row);
    void SelectAll(bool on);
    // Reorders the rows: order[i] is the old index of new row i.
    void Reorder(const std::vector<int>& order);
    int TotalWidth() const;
    // The cell at a point of the client area (rows below the header at y 0):
    // false when none.
    bool HitTest(int x, int y, int& row, int& column) const;
    tagRECT CellRect(int row, int column) const;

    // ---- the grid -----------------------------------------------------
    bool IsGrid() const { return m_grid; }
    void Attach(uint32_t flags);
    uint32_t Flags() const { return m_flags; }
    bool IsReadOnly(int row, int column) const;
    int CurrentRow() const { return m_row; }
    int CurrentColumn() const { return m_column; }
    bool EditorOpen() const { return m_editor.open; }
    int EditorRow() const { return m_editor.row; }
    int EditorColumn() const { return m_editor.column; }
    // The open editor's record; null when none is open.
    const KtGridEditor* Editor() const { return m_editor.open ? &m_editor : nullptr; }

    // Callbacks.
    KtGridReadOnlyFn readOnlyTest = nullptr;
    KtGridChangeFn change = nullptr;
    KtGridActivateFn activate = nullptr;
    KtGridCellMoveFn currentCell = nullptr;
    KtGridCellMoveFn selection = nullptr;
    KtGridValidateFn validate = nullptr;
    KtGridPaintFn paint = nullptr;
    KtGridCellFn doubleClick = nullptr;
    KtGridEditorFn editor = nullptr;
    KtGridDeleteFn deleteKey = nullptr;
    KtGridRightClickFn rightClick = nullptr;

    // Events from the window.
    void Click(int x, int y, bool ctrl, bool shift, bool isDouble);
    void RightClick(int x, int y, bool isDouble, unsigned keys);
    // A key in the list (no editor open); true when the grid handled it.
    bool ListKey(KtGridKey key, bool ctrl, bool shift);
    // A key in the editor; true when the grid handled it.
    bool EditorKey(KtGridKey key, bool ctrl, bool shift);
    // The editor lost the focus to another window of the program.
    void EditorFocusLost();
    void ListFocusGained();
    void HeaderDrag(bool begin);
    void SetClosing(bool closing) { m_closing = closing; }

    // Operations.
    void EditCell(int row, int column);
    bool SetCurrentCell(int row, int column, bool commitFirst);
    // Commits an open editor (true when none is open or it committed);
    // closes it when close is set and the commit passed.
    bool Commit(bool close);
    void TabWalk(bool forward);
    // Puts text into a cell through the validate and change callbacks.
    bool Apply(int row, int column, const std::string& text);

    // Drawing of one row.
    void DrawRow(const KtGridDrawItem& item, bool hasFocus);
    PfColorRef windowColour = 0xFFFFFF;
    PfColorRef readOnlyColour = 0xE0E0E0;
    PfColorRef selectionColour = 0xE0C0A0;
    PfColorRef lineColour = 0x808080;
    PfColorRef highlightColour = 0xC08040;
    PfColorRef highlightTextColour = 0xFFFFFF;
    PfColorRef textColour = 0;

private:
    void OpenEditorAt(int row, int column, bool flipCheck);
    void CloseEditorWindow();
    void SelectStep(int row, int column, bool ctrl, bool shift);
    void MoveTo(int row, int column, bool shift);
    bool CheckImages(int column) const;
    std::string CheckFlipped(int row, int column) const;

    KtGridView& m_view;
    uint32_t m_styles = 0;
    std::vector<KtGridColumn> m_columns;
    std::vector<KtGridRow> m_rows;
    bool m_grid = false;
    uint32_t m_flags = 0;
    int m_row = -1;
    int m_column = -1;
    int m_mark = 0;
    KtGridEditor m_editor;
    bool m_tracking = false;
    bool m_closing = false;
};

// The lists of the program by window: the list window registers itself, a
// test its fake; the C-callable kit finds them here.
void KtGridRegister(PfWindow* window, KtGridList* list);
void KtGridUnregister(PfWindow* window);
KtGridList* KtGridFind(PfWindow* window);
