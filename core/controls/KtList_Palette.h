#pragma once
// The solid page's list of colour swatches: an owner-drawn list of the
// drawing's palette rows in columns of equal cells, sorted in the palette's
// order. A press makes the colour the current solid fill, a double click
// applies it, and a swatch dragged onto a drawing view starts the page's
// fill command. The list is its own window (no toolkit list box): the items,
// cells, selection and drag are kept here, the window paints and reports.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bars/KtPageWindow.h"
#include "core/tables/KtTblSinks.h"

class KtContentPage;
class KtTbl_PALETTE;
class PfDrawTarget;

class KtList_Palette : public KtPageWindow, public KtTblListSink {
public:
    KtList_Palette();
    ~KtList_Palette() override;

    // Makes the list in parent (null: without a toolkit window).
    bool Create(wxWindow* parent, const CRect& rect, int id, bool flatMenu);

    // ---- items ----
    int GetCount() const { return static_cast<int>(m_items.size()); }
    // The palette index of an item; -1 outside the list.
    int GetItemData(int item) const;
    int GetCurSel() const { return m_selected; }
    int GetTopIndex() const { return m_top; }
    // Selects the first item whose palette index is index; none: nothing.
    void SelectColor(int paletteIndex);
    // The palette index of the selected item; 0 when none is selected.
    int SelectedColor() const;

    // ---- cells: the column width and the item height ----
    void SetColumnWidth(int width);
    void SetItemHeight(int height);
    int ColumnWidth() const { return m_columnWidth; }
    int ItemHeight() const { return m_itemHeight; }
    // The client area inside the list's edge.
    int ClientWidth() const;
    int ClientHeight() const;
    // Items run down each column, then on in the next column.
    int RowsPerColumn() const;
    // The item under a client point; -1 none.
    int ItemFromPoint(int x, int y) const;
    // The cell of an item in client coordinates (the columns left of the
    // top item's are scrolled away).
    CRect ItemRect(int item) const;

    // ---- KtTblListSink: the palette table fills the list ----
    void ResetContent() override;
    int AddItem(const std::string& text) override;
    void SetItemData(int index, intptr_t value) override;
    void SetCurSel(int index) override;
    // While redrawing is off the added rows wait; turned on, they are sorted
    // in the palette's order and the window shows them.
    void SetRedraw(bool on) override;
    void Invalidate() override;
    void ClearSelections() override { SetCurSel(-1); }
    void SetSel(int index) override { SetCurSel(index); }
    void SetTopIndex(int index) override;

    // ---- owner drawing ----
    // The size the palette table asks for the row of a palette index in a
    // list; 0 × 0 without an active drawing.
    static KtTblSize MeasureItem(int paletteIndex);
    // The list's background: the system's menu colour.
    static uint32_t CtlColor();

    // ---- painting ----
    // Paints every visible cell of the active drawing's palette (nothing
    // without one) into dc, whose origin is the client's.
    void Paint(PfDrawTarget& dc) const;
    // One swatch: a sunken edge around a cell filled in its colour; the
    // selected one inside a black frame, outlined in white.
    static void DrawItem(PfDrawTarget& dc, CRect rect, uint32_t colour, bool selected);
    // The swatch the drag shows, of the palette's row size.
    static void DrawDragImage(PfDrawTarget& dc, int width, int height, uint32_t colour);

    // ---- what the window reports ----
    void OnLButtonDown(int x, int y);
    void OnLButtonDblClk(int x, int y);
    // A move; overView: the pointer is over a drawing view now.
    void OnMouseMove(int x, int y, bool leftDown, bool overView);
    void OnLButtonUp();
    bool IsDragging() const { return m_dragging; }
    int DragItem() const { return m_dragItem; }
    // The tip of the item under a client point: the palette's tip text (at
    // most 255 bytes); empty when none.
    std::string TipAt(int x, int y) const;

private:
    KtContentPage* Page() const;
    static KtTbl_PALETTE* Palette();
    void SortItems();
    void Mirror();

    std::vector<int> m_items; // palette index of each item
    int m_selected = -1;
    int m_top = 0;
    int m_columnWidth = 16;
    int m_itemHeight = 16;
    bool m_redraw = true;
    int m_dragItem = 0;
    bool m_dragging = false;
    int m_lastX = 0, m_lastY = 0;
    bool m_flatMenu = false;
};

// The list's toolkit window (KtList_PaletteWx.cpp): made for the list, told
// of new contents.
wxWindow* KtList_PaletteMakeWindow(KtList_Palette& list, wxWindow* parent, const CRect& rect, int id, bool flatMenu);
void KtList_PaletteRefresh(KtList_Palette& list);
// The list goes before its window: the window forgets it and goes too.
void KtList_PaletteDetach(KtList_Palette& list);
