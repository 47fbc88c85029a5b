#pragma once
// The item list of an image page: the page's items as pictures, in an icon
// view (35-pixel pictures) or a list view (23-pixel pictures). A click makes
// an item current, a double click applies it, and an item dragged onto a
// drawing view starts the page's draw command.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/bars/KtPageWindow.h"

class KtContentPage;
class PfImageList;

inline constexpr int kListViewIcon = 0; // LVS_ICON
inline constexpr int kListViewList = 3; // LVS_LIST

class KtList_Image : public KtPageWindow {
public:
    KtList_Image();
    ~KtList_Image() override;

    // Makes the list in parent (null: without a toolkit window).
    bool Create(wxWindow* parent, const CRect& rect, int id, bool sorted, bool wideSpacing);
    void SetPageID(int id) { m_pageId = id; }
    int PageID() const { return m_pageId; }

    // ---- items ----
    void DeleteAllItems();
    // Inserts an item; with sorting by name its place follows the text. The
    // item's index.
    int InsertItem(const std::string& text, int image, int data);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    std::string GetItemText(int item) const;
    void SetItemText(int item, const std::string& text);
    int GetItemData(int item) const;
    int ItemImage(int item) const;
    // The first selected item; -1 none.
    int GetSelected() const { return m_selected; }
    void Select(int item);
    void Deselect() { Select(-1); }
    void Arrange();

    // The normal (35) and small (23) image lists; borrowed from the page.
    void SetImageLists(const PfImageList* large, const PfImageList* small);
    const PfImageList* LargeImages() const { return m_large; }
    const PfImageList* SmallImages() const { return m_small; }
    // Work the window does when the program is idle (the pictures a first
    // screen left out); it answers true when it changed the pictures.
    void SetPendingWork(std::function<bool()> work) { m_pendingWork = std::move(work); }
    bool RunPendingWork();
    bool HasPendingWork() const { return static_cast<bool>(m_pendingWork); }
    // Counts the image lists handed over, so a window knows to take them again.
    int ImagesVersion() const { return m_imagesVersion; }

    // Stores the view and setting 322 (1 icon view, 0 list view) at once.
    void SetViewMode(int view);
    int ViewMode() const { return m_view; }

    // ---- what the window reports ----
    // A press selected item (or none): tells the bar, then the page.
    void OnPicked(int item);
    // A key moved the selection from before to the list's selection now.
    void OnKeyMoved(int before);
    void OnDoubleClick(int item);
    // The drag of item begins (the toolkit's begin-drag).
    bool OnBeginDrag(int item);
    // The pointer moved while dragging over a drawing view (or not): the
    // drop starts the page's command at once.
    void OnDragMove(bool overView);
    // The button went up while dragging: nothing is placed.
    void OnDragEnd();
    bool IsDragging() const { return m_dragging; }
    int DragItem() const { return m_dragItem; }
    // The context menu's entries for the current state: 609, 610 and, on
    // the symbol page with a selection, 784.
    std::vector<int> ContextCommands() const;
    // A context menu command was chosen.
    void OnContextCommand(int command);

protected:
    KtContentPage* Page() const;
    void MirrorItems();

private:
    struct Item {
        std::string text;
        int image = -1;
        int data = -1;
    };
    int m_dragItem = 0;
    bool m_dragging = false;
    const PfImageList* m_dragImages = nullptr;
    int m_view = kListViewList;
    int m_pageId = 0;
    bool m_sorted = true;
    std::vector<Item> m_items;
    int m_selected = -1;
    const PfImageList* m_large = nullptr;
    const PfImageList* m_small = nullptr;
    int m_imagesVersion = 0;
    std::function<bool()> m_pendingWork;
};

// The toolkit's list window of list (in list or icon view over its image
// lists), and the mirroring of the list's items and selection into it.
wxWindow* KtList_ImageMakeWindow(KtList_Image& list, wxWindow* parent, const CRect& rect, int id, bool wideSpacing);
void KtList_ImageMirror(KtList_Image& list);
void KtList_ImageMirrorSelection(KtList_Image& list);

// Edits the data fields of symbol (an index of the current page's library).
void KtContentEditFields(int symbol);
