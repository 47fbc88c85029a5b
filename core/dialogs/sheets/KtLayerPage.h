#pragma once
// The Layer Properties page of the layers, pens and colours sheet, free of
// its window: one row per layer with a copy of its record, the page's new,
// make-current and delete steps, the checks of a typed cell and of leaving
// the page, the fields of the selected rows, and the write-back into the
// drawing's layer table at OK. The page's grid shows the rows' cells and
// hands this the user's clicks and texts.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/tables/KtTblLayer.h"

class KtTblDrawing;

class KtLayerPage {
public:
    // The grid's columns.
    enum Column : int { kColumnOn = 0, kColumnLock = 1, kColumnColor = 2, kColumnPrint = 3, kColumnName = 4 };
    static constexpr int kColumns = 5;
    // A row added on the page has no handle yet.
    static constexpr int32_t kNoHandle = int32_t(0x80000000u);
    // Layer state bits of the page's copies.
    static constexpr uint32_t kInUse = 0x01;
    static constexpr uint32_t kLocked = KtLayer::kBackground;
    static constexpr uint32_t kOff = KtLayer::kMasked;
    static constexpr uint32_t kNotPrinted = KtLayer::kFurther;
    static constexpr uint32_t kCurrent = KtLayer::kCurrent;

    struct Row {
        KtLayer layer;
        int32_t handle = kNoHandle;
        std::string name;
        std::string cells[kColumns]; // as the grid shows them
        bool selected = false;
    };

    // The fields below the grid: a value for each, empty when the rows
    // shown differ.
    struct Fields {
        std::optional<std::string> description;
        std::optional<int32_t> style, width, order;
    };

    // Every layer of drawing's table in table order, the current layer's
    // row current; when no row is current the first one is made current.
    explicit KtLayerPage(KtTblDrawing& drawing);

    const std::vector<Row>& Rows() const { return m_rows; }
    int CurrentRow() const { return m_currentRow; }
    // "Current: <name>" of the label above the grid.
    std::string CurrentLabel() const { return m_label; }

    // The grid's current cell moved to row (-1: none); the row alone is
    // selected.
    void SetCurrentRow(int row);
    // Ctrl or Shift clicks: the row's selected state.
    void SetSelected(int row, bool selected);
    int SelectedCount() const;
    // Tool bar states.
    bool CanDelete() const;
    bool CanMakeCurrent() const;

    // The check of a new cell text before it is stored; false refuses it
    // (the user told: a beep for an empty name or the current layer's On
    // and Lock, 9330 for a name another row has). text is cut to the
    // length a layer name keeps.
    bool ValidateCell(int row, int column, std::string& text);
    // Stores an accepted cell text.
    void SetCell(int row, int column, const std::string& text);

    // New layer: "Layer<n>" with the first n whose name no row has; answers
    // the new row, whose name cell the grid edits next.
    int NewLayer();
    // Make current: the current row's copy gets exactly the current flag
    // (on, unlocked), every other copy loses it. updateLabel is false for a
    // double click.
    void MakeCurrent(bool updateLabel = true);
    // Delete: the selected rows, from the last to the first; a layer that
    // holds entities is asked about (9328) and kept on No. The current cell
    // becomes none.
    void DeleteSelected();

    // The grid's context menu by the selection: the commands in order, 0 for
    // a separator (make current, new, delete; select all, invert, current
    // row only).
    std::vector<int> ContextMenu() const;

    Fields GetFields() const;
    // A field edited: written into the copy of every selected row.
    void SetDescription(const std::string& text);
    void SetStyle(int32_t style);
    void SetWidth(int32_t width);
    void SetOrder(int32_t order);

    // The check of leaving the page: false, after 9332, when no row is
    // current.
    bool Leave() const;
    // OK: layers no row holds are deleted with their entities, the rows
    // written back (new ones added, changed ones set, renamed ones through
    // their table's row name), the current layer set; all of it one undo
    // step named undoName, after the steps there were (with stepOpen the
    // step the sheet's other page opened at the same OK). True when the
    // drawing changed.
    bool Apply(KtTblDrawing& drawing, const char* undoName = nullptr, bool stepOpen = false);

    // Marks the drawing's layers that hold entities (KtLayer::kUsed), all
    // of its entities gathered in a temporary selection set.
    static void MarkLayersInUse(KtTblDrawing& drawing);

private:
    void FillCells(Row& row);
    void UpdateLabel();
    int RowOfName(const std::string& name, int except) const;
    std::vector<int> SelectedRows() const;

    KtTblDrawing& m_drawing;
    std::vector<Row> m_rows;
    int m_currentRow = -1;
    std::string m_label;
};
