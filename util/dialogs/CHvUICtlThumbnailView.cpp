/*
 * Shows captioned pictures in a dialog's list control and lets the selected one be dragged.
 * Pictures are kept twice in step: m_images holds them as PfBitmap data and m_shown holds the
 * toolkit copies the list draws, so one index serves both. Pointer events of the item window go
 * through OnAreaMouse, which starts a drag, moves it and ends it by way of onMouseMove and
 * onLButtonUp. m_draggedImage marks a running drag and is -1 otherwise. init must succeed before
 * items can be added.
 */
#include "util/dialogs/CHvUICtlThumbnailView.h"

#include <cstdlib>

#include <wx/dragimag.h>
#include <wx/generic/dragimgg.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include "util/shared/CHvControlRules.h"

namespace {

wxBitmap ToWx(const PfImage& picture)
{
    wxImage image(picture.Width(), picture.Height());
    image.InitAlpha();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const PfRgba p = picture.Pixel(x, y);
            image.SetRGB(x, y, p.r, p.g, p.b);
            image.SetAlpha(x, y, p.a);
        }
    return wxBitmap(image);
}

} // namespace

// Where the list control has no such child, as with a native list, the list itself takes the
// pointer events and is returned.
wxWindow* CHvUICtlThumbnailView::ItemArea(wxListCtrl* list)
{
    // The toolkit's list draws its items in a child window of its own class
    // (the header, when shown, is another child).
    for (wxWindow* child : list->GetChildren())
        if (child->GetClassInfo() && wxString(child->GetClassInfo()->GetClassName()) == "wxListMainWindow")
            return child;
    return list;
}

CHvUICtlThumbnailView::CHvUICtlThumbnailView() = default;

CHvUICtlThumbnailView::~CHvUICtlThumbnailView()
{
    stopDrag();
    // SetImageList does not pass ownership, and m_shown dies with this object, so a list that
    // lives on must not keep pointing at it. After Released m_list is null and nothing is touched.
    if (m_list)
        m_list->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
}

bool CHvUICtlThumbnailView::init(wxWindow* parent, int id, bool sorted, bool dragEnabled)
{
    if (!Init(parent, id))
        return false;
    // The id must belong to a wxListCtrl. Any other control makes init return false.
    m_list = dynamic_cast<wxListCtrl*>(m_window);
    if (!m_list)
        return false;
    m_sorted = sorted;
    m_dragEnabled = dragEnabled;
    // The view type and sort bits exclude one another, so the old ones are cleared before icon
    // mode and the optional sorting are set. Other style bits of the list survive.
    long style = (m_list->GetWindowStyle() & ~(wxLC_MASK_TYPE | wxLC_MASK_SORT)) | wxLC_ICON | wxLC_SINGLE_SEL |
                 wxLC_NO_HEADER | wxBORDER_SUNKEN;
    if (sorted)
        style |= wxLC_SORT_ASCENDING;
    m_list->SetWindowStyle(style);
    m_list->Bind(wxEVT_LIST_BEGIN_DRAG, &CHvUICtlThumbnailView::OnBeginDrag, this);
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, &CHvUICtlThumbnailView::OnSelected, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &CHvUICtlThumbnailView::OnActivated, this);
    // The list's pointer events reach the window inside it that shows the items.
    m_area = ItemArea(m_list);
    m_area->Bind(wxEVT_MOTION, &CHvUICtlThumbnailView::OnAreaMouse, this);
    m_area->Bind(wxEVT_LEFT_UP, &CHvUICtlThumbnailView::OnAreaMouse, this);
    m_area->Bind(wxEVT_LEFT_DOWN, &CHvUICtlThumbnailView::OnAreaMouse, this);
    return true;
}

bool CHvUICtlThumbnailView::addItem(const char* text, std::unique_ptr<PfBitmap> bitmap, long data)
{
    if (!m_list || !bitmap)
        return false;
    // Converted before addBitmap takes the bitmap over, as the pointer is empty after the move.
    const wxBitmap picture = ToWx(bitmap->ToImage());
    const int image = m_images.addBitmap(std::move(bitmap), nullptr);
    if (image < 0)
        return false;
    // Created only now because the picture size is known to m_images once it has accepted a first
    // bitmap.
    if (!m_shown)
        m_shown = std::make_unique<wxImageList>(m_images.Width(), m_images.Height(), false);
    m_shown->Add(picture);
    // The picture list is attached along with the first item. This also covers the time after
    // ResetContent, which detaches it.
    if (m_list->GetItemCount() == 0)
        m_list->SetImageList(m_shown.get(), wxIMAGE_LIST_NORMAL);
    const long at = m_list->InsertItem(m_list->GetItemCount(), wxString::FromUTF8(text ? text : ""), image);
    // A sorted list may insert the item elsewhere than at the end, so the data goes to the
    // position InsertItem returned.
    m_list->SetItemData(at, data);
    return true;
}

void CHvUICtlThumbnailView::fillFromImageList(const CHvUIImageList* list)
{
    if (!list)
        return;
    for (int i = 0; i < list->Count(); ++i)
        if (const PfImage* picture = list->Get(i))
            addItem("", PfBitmap::FromImage(*picture), 0);
}

void CHvUICtlThumbnailView::ResetContent()
{
    if (!m_list)
        return;
    m_list->DeleteAllItems();
    // Detached before m_shown is freed, so the list never holds a pointer to a destroyed image
    // list.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_NORMAL);
    m_shown.reset();
    m_images.deleteImageList();
}

int CHvUICtlThumbnailView::Items() const
{
    return m_list ? m_list->GetItemCount() : 0;
}

std::string CHvUICtlThumbnailView::ItemText(int item) const
{
    if (!m_list || item < 0 || item >= Items())
        return {};
    return m_list->GetItemText(item).ToStdString(wxConvUTF8);
}

void CHvUICtlThumbnailView::setItemText(int item, const char* text)
{
    if (m_list && item >= 0 && item < Items())
        m_list->SetItemText(item, wxString::FromUTF8(text ? text : ""));
}

void CHvUICtlThumbnailView::deleteItem(int item)
{
    // The item's picture stays in both image lists, so the picture indexes of the remaining items
    // do not shift.
    if (m_list && item >= 0 && item < Items())
        m_list->DeleteItem(item);
}

void CHvUICtlThumbnailView::setIconSpacing(int width, int height)
{
    (void)height;
    if (m_list)
        m_list->SetItemSpacing(width, true);
}

int CHvUICtlThumbnailView::GetCurSel(int* image, long* data) const
{
    if (!m_list)
        return -1;
    const long item = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    // Both output values are left untouched when nothing is selected.
    if (item < 0)
        return -1;
    wxListItem info;
    info.SetId(item);
    info.SetMask(wxLIST_MASK_IMAGE | wxLIST_MASK_DATA);
    m_list->GetItem(info);
    if (image)
        *image = info.GetImage();
    if (data)
        *data = static_cast<long>(m_list->GetItemData(item));
    return static_cast<int>(item);
}

void CHvUICtlThumbnailView::SetCurSel(int item)
{
    // An index outside the items changes nothing, so -1 does not clear the selection.
    if (m_list && item >= 0 && item < Items())
        m_list->SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

bool CHvUICtlThumbnailView::BeginDrag(wxPoint point)
{
    int image = -1;
    if (!m_dragEnabled || Dragging() || GetCurSel(&image, nullptr) < 0 || !m_shown || image < 0)
        return false;
    m_drag = std::make_unique<wxGenericDragImage>(m_shown->GetBitmap(image));
    m_hotspot = point;
    // The last argument lets the picture be drawn over the whole screen rather than only inside
    // the item window.
    if (!m_drag->BeginDrag(point, m_area, true)) {
        m_drag.reset();
        return false;
    }
    m_drag->Show();
    // Set only after the drag really began, because Dragging() reads this value.
    m_draggedImage = image;
    // Mouse captures stack up in wxWidgets, so one is taken only when the area does not hold it
    // already. The capture brings moves and the release here even outside the list.
    if (!m_area->HasCapture())
        m_area->CaptureMouse();
    return true;
}

// Can be called with no drag running: each part checks for itself what there is to undo.
void CHvUICtlThumbnailView::stopDrag()
{
    if (m_drag) {
        m_drag->Hide();
        m_drag->EndDrag();
        m_drag.reset();
    }
    if (m_area && m_area->HasCapture())
        m_area->ReleaseMouse();
    m_draggedImage = -1;
}

void CHvUICtlThumbnailView::onMouseMove(int /*keys*/, wxPoint& p)
{
    if (!Dragging() || !m_drag) {
        passOn();
        return;
    }
    const PfPoint size{m_images.Width(), m_images.Height()};
    // With hotspot (10, 5) and a computed corner of (40, 30), Move gets (50, 35), and the
    // picture's corner lands at (40, 30) again.
    const PfPoint at = HvThumbnailDragPlace({p.x, p.y}, size, {m_hotspot.x, m_hotspot.y});
    // The drag image places its top-left corner at the point less the hotspot.
    m_drag->Move(wxPoint(at.x + m_hotspot.x, at.y + m_hotspot.y));
}

void CHvUICtlThumbnailView::onLButtonUp(int /*keys*/, wxPoint& p)
{
    if (!m_dragEnabled || !Dragging()) {
        passOn();
        m_draggedImage = -1;
        return;
    }
    // Copied first because stopDrag sets m_draggedImage back to -1. The drag is over and the mouse
    // released before onEndDrag runs, so a handler may open a dialog.
    const int dragged = m_draggedImage;
    if (Dragging()) {
        stopDrag();
        onEndDrag(dragged, p);
    }
    m_draggedImage = -1;
}

void CHvUICtlThumbnailView::OnAreaMouse(wxMouseEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        event.Skip();
        m_pressAt = event.GetPosition();
        m_pressed = true;
        return;
    }
    // A drag starts once the pointer moves a few pixels with the button
    // held over a selected picture; the toolkit's list does not always say so.
    if (!Dragging() && type == wxEVT_MOTION && m_pressed && event.LeftIsDown()) {
        // The distance is the sum of both directions: 3 across and 1 down makes 4 and starts the
        // drag, 2 and 1 does not. The drag begins from the press point, so the picture hangs where
        // it was grabbed.
        const wxPoint d = event.GetPosition() - m_pressAt;
        if (std::abs(d.x) + std::abs(d.y) >= kDragDistance)
            BeginDrag(m_pressAt);
    }
    if (type == wxEVT_LEFT_UP)
        m_pressed = false;
    // While a drag runs the list sees neither moves nor the release.
    if (!Dragging()) {
        event.Skip();
        return;
    }
    wxPoint p = event.GetPosition();
    if (event.GetEventType() == wxEVT_MOTION)
        onMouseMove(0, p);
    else
        onLButtonUp(0, p);
}

void CHvUICtlThumbnailView::OnBeginDrag(wxListEvent& event)
{
    // The toolkit's own drag notice may come while OnAreaMouse has already begun one. BeginDrag
    // refuses the second.
    BeginDrag(event.GetPoint());
}

void CHvUICtlThumbnailView::OnSelected(wxListEvent& event)
{
    event.Skip();
    onSelChange(static_cast<int>(event.GetIndex()));
}

void CHvUICtlThumbnailView::OnActivated(wxListEvent& event)
{
    event.Skip();
    if (event.GetIndex() >= 0)
        onDblClick(static_cast<int>(event.GetIndex()));
}

void CHvUICtlThumbnailView::onSelChange(int item)
{
    wxLogDebug("%s", wxString::FromUTF8(ItemText(item)));
    // An override that does not call this version also silences the callback. The same goes for
    // onDblClick and onEndDrag.
    if (whenSelChange)
        whenSelChange(item);
}

void CHvUICtlThumbnailView::onDblClick(int item)
{
    wxLogDebug("DblClick %s", wxString::FromUTF8(ItemText(item)));
    if (whenDblClick)
        whenDblClick(item);
}

void CHvUICtlThumbnailView::onEndDrag(int item, wxPoint point)
{
    if (!m_dragEnabled)
        return;
    wxLogDebug("End Draging %s  (%d, %d)", wxString::FromUTF8(ItemText(item)), point.x, point.y);
    if (whenEndDrag)
        whenEndDrag(item, point);
}

void CHvUICtlThumbnailView::Released()
{
    // Needs m_area to release the mouse, so it runs before the pointers are cleared.
    stopDrag();
    m_list = nullptr;
    m_area = nullptr;
}
