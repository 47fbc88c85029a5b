#pragma once
// A dialog's list control shown as a single-selection view of captioned
// pictures, optionally sorted, from which a picture may be dragged. The view
// raises its hooks for a selection change, a double click and the end of a
// drag; the owner derives from it or sets the callbacks.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "platform/PfBitmap.h"
#include "util/dialogs/CHvUICtl.h"
#include "util/dialogs/CHvUICtlButtons.h"

class wxGenericDragImage;
class wxImageList;
class wxListCtrl;
class wxListEvent;

class CHvUICtlThumbnailView : public CHvUICtl {
public:
    CHvUICtlThumbnailView();
    ~CHvUICtlThumbnailView() override;

    bool init(wxWindow* parent, int id, bool sorted, bool dragEnabled);
    // Appends an item showing the bitmap (taken over); false when the bitmap
    // is refused (none, or a size other than the first picture's).
    bool addItem(const char* text, std::unique_ptr<PfBitmap> bitmap, long data);
    // One item without text per picture of list, item i showing picture i.
    // The view's pictures become copies of the list's; meant for an empty view.
    void fillFromImageList(const CHvUIImageList* list);
    void ResetContent();
    int Items() const;
    // The item's text, "" at or past the number of items.
    std::string ItemText(int item) const;
    void setItemText(int item, const char* text);
    void deleteItem(int item);
    void setIconSpacing(int width, int height);
    // The first selected item or -1; its image and data through the pointers given.
    int GetCurSel(int* image, long* data) const;
    void SetCurSel(int item);
    // Starts dragging the selected item's picture from point (the view's
    // client coordinates); false when dragging is off, a drag runs or no
    // item is selected.
    bool BeginDrag(wxPoint point);
    bool Dragging() const { return m_draggedImage >= 0; }
    const CHvUIImageList& Images() const { return m_images; }
    wxListCtrl* List() const { return m_list; }
    // The window of list that shows the items and takes the pointer.
    static wxWindow* ItemArea(wxListCtrl* list);

    std::function<void(int)> whenSelChange, whenDblClick;
    std::function<void(int, wxPoint)> whenEndDrag;

protected:
    virtual void onDblClick(int item);
    virtual void onSelChange(int item);
    virtual void onEndDrag(int item, wxPoint point);
    void onMouseMove(int keys, wxPoint& p) override;
    void onLButtonUp(int keys, wxPoint& p) override;
    void Released() override;
    void stopDrag();

private:
    void OnAreaMouse(wxMouseEvent& event);
    void OnBeginDrag(wxListEvent& event);
    void OnSelected(wxListEvent& event);
    void OnActivated(wxListEvent& event);

    wxListCtrl* m_list = nullptr;
    wxWindow* m_area = nullptr;
    CHvUIImageList m_images;
    std::unique_ptr<wxImageList> m_shown;
    std::unique_ptr<wxGenericDragImage> m_drag;
    int m_draggedImage = -1;
    wxPoint m_hotspot;
    static constexpr int kDragDistance = 4;
    wxPoint m_pressAt;
    bool m_pressed = false;
    bool m_sorted = false, m_dragEnabled = false;
};
