// The list window of an image page: a toolkit list in list or icon view
// over image lists of 23 and 35 pixels, which reports picks, double clicks
// and the drag of an item. The drag follows the pointer under the mouse
// capture; as soon as it enters a drawing view the page's command starts.
#include <wx/dcmemory.h>
#include <wx/dragimag.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "core/controls/KtList_Image.h"
#include "core/app/KtApp.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtContentPage.h"
#include "core/views/CMfcView.h"
#include "core/views/KtTipWx.h"
#include "platform/PfImage.h"

namespace {
// Copies the picture pixel by pixel, because wxImage keeps colour and alpha in separate planes.
// InitAlpha has to come before the loop, since SetAlpha needs the alpha plane to exist.
wxBitmap BitmapOf(const PfImage& image)
{
    wxImage picture(image.Width(), image.Height());
    picture.InitAlpha();
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const PfRgba p = image.Pixel(x, y);
            picture.SetRGB(x, y, p.r, p.g, p.b);
            picture.SetAlpha(x, y, p.a);
        }
    return wxBitmap(picture);
}

// Builds a new toolkit image list of square pictures. A null list gives an empty one, so the
// result is never null. The caller owns it; Mirror hands it on through AssignImageList.
wxImageList* ImageListOf(const PfImageList* list, int size)
{
    auto* images = new wxImageList(size, size, true, list ? list->GetImageCount() : 0);
    if (list)
        for (int i = 0; i < list->GetImageCount(); ++i)
            if (const PfImage* image = list->Get(i))
                images->Add(BitmapOf(*image));
    return images;
}

// Takes a screen point. The window found there may be a child inside a drawing view, so the search
// climbs through the parents until a view or the top is reached.
bool OverDrawingView(const wxPoint& screen)
{
    for (wxWindow* window = wxFindWindowAtPoint(screen); window; window = window->GetParent())
        if (dynamic_cast<CMfcView*>(window))
            return true;
    return false;
}

// Shows what m_list holds and keeps no items of its own beyond the toolkit's copy. Changes flow
// from the list through Mirror and MirrorSelection, and user actions flow back through the On...
// calls.
class KtListImageWnd : public wxListCtrl {
public:
    KtListImageWnd(KtList_Image& list, wxWindow* parent, const CRect& rect, int id)
        : wxListCtrl(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
              (list.ViewMode() == kListViewIcon ? wxLC_ICON : wxLC_LIST) | wxLC_SINGLE_SEL | wxBORDER_SIMPLE)
        , m_list(list)
    {
        Bind(wxEVT_LIST_ITEM_SELECTED, &KtListImageWnd::OnSelected, this);
        Bind(wxEVT_LIST_ITEM_ACTIVATED, &KtListImageWnd::OnActivated, this);
        Bind(wxEVT_LIST_BEGIN_DRAG, &KtListImageWnd::OnBeginDrag, this);
        Bind(wxEVT_MOTION, &KtListImageWnd::OnMotion, this);
        Bind(wxEVT_LEFT_UP, &KtListImageWnd::OnLeftUp, this);
        Bind(wxEVT_MOUSE_CAPTURE_LOST, &KtListImageWnd::OnCaptureLost, this);
        Bind(wxEVT_CONTEXT_MENU, &KtListImageWnd::OnContextMenu, this);
        // The pictures a first screen left out come in once the list shows.
        Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
            // Skipping lets the toolkit's own idle handling go on as well.
            event.Skip();
            if (m_list.HasPendingWork() && IsShownOnScreen())
                m_list.RunPendingWork();
        });
    }

    // Rebuilds the whole control from the list. The image lists are in place before the items go
    // in, and the selection comes last because it needs the inserted items. m_mirroring keeps the
    // selection events raised on the way from being reported as picks.
    void Mirror()
    {
        m_mirroring = true;
        const long style = m_list.ViewMode() == kListViewIcon ? wxLC_ICON : wxLC_LIST;
        // Only the two view bits are compared, so the style is switched just when the view really
        // changed.
        if ((GetWindowStyleFlag() & (wxLC_ICON | wxLC_LIST)) != style)
            SetSingleStyle(style);
        DeleteAllItems();
        // The window starts at version -1 and the list at 0, so the first Mirror builds both image
        // lists. Later ones rebuild them only after the list's version moved. AssignImageList
        // gives the control ownership, so nothing is deleted here.
        if (m_imagesVersion != m_list.ImagesVersion()) {
            AssignImageList(ImageListOf(m_list.LargeImages(), 35), wxIMAGE_LIST_NORMAL);
            AssignImageList(ImageListOf(m_list.SmallImages(), 23), wxIMAGE_LIST_SMALL);
            m_imagesVersion = m_list.ImagesVersion();
        }
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            InsertItem(i, wxString::FromUTF8(m_list.GetItemText(i)), m_list.ItemImage(i));
        MirrorSelection();
        m_mirroring = false;
    }

    // Sets the state of each row, so an old selection is cleared along with setting the new one.
    // With a selection of -1 no row matches and all are cleared.
    void MirrorSelection()
    {
        m_mirroring = true;
        const int selected = m_list.GetSelected();
        for (long i = 0; i < GetItemCount(); ++i)
            SetItemState(i, i == selected ? wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED : 0,
                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // The list's selection may be -1, which EnsureVisible must not get.
        if (selected >= 0 && selected < GetItemCount())
            EnsureVisible(selected);
        m_mirroring = false;
    }

private:
    void OnSelected(wxListEvent& event)
    {
        if (!m_mirroring)
            m_list.OnPicked(static_cast<int>(event.GetIndex()));
    }
    void OnActivated(wxListEvent& event) { m_list.OnDoubleClick(static_cast<int>(event.GetIndex())); }
    // Starts a drag in two halves: the list decides whether item may be dragged, then the window
    // puts up the picture and takes the mouse. The item is picked first if it was not the selected
    // one, so that selection and dragged item agree.
    void OnBeginDrag(wxListEvent& event)
    {
        const int item = static_cast<int>(event.GetIndex());
        if (item != m_list.GetSelected())
            m_list.OnPicked(item);
        if (!m_list.OnBeginDrag(item))
            return;
        const PfImageList* images = m_list.ViewMode() == kListViewList ? m_list.SmallImages() : m_list.LargeImages();
        const PfImage* image = images ? images->Get(m_list.ItemImage(item)) : nullptr;
        // Without a picture for the item a plain 16 by 16 bitmap is dragged instead.
        m_drag = std::make_unique<wxDragImage>(image ? BitmapOf(*image) : wxBitmap(16, 16));
        m_drag->BeginDrag(wxPoint(16, 16), this, true);
        m_drag->Show();
        m_drag->Move(ScreenToClient(wxGetMousePosition()));
        // The capture keeps motion and button events coming once the pointer has left the list. It
        // is taken only if not already held, because captures nest and EndDrag releases just one.
        if (!HasCapture())
            CaptureMouse();
    }
    void EndDrag()
    {
        if (m_drag) {
            m_drag->Hide();
            m_drag->EndDrag();
            m_drag.reset();
        }
        if (HasCapture())
            ReleaseMouse();
    }
    void OnMotion(wxMouseEvent& event)
    {
        if (!m_list.IsDragging()) {
            event.Skip();
            return;
        }
        const wxPoint screen = ClientToScreen(event.GetPosition());
        // The drag picture and the capture go before the list is told, so the command that starts
        // there finds the mouse free. The return skips moving a picture that no longer exists.
        if (event.LeftIsDown() && OverDrawingView(screen)) {
            EndDrag();
            m_list.OnDragMove(true);
            return;
        }
        if (m_drag)
            m_drag->Move(event.GetPosition());
    }
    void OnLeftUp(wxMouseEvent& event)
    {
        if (m_list.IsDragging()) {
            EndDrag();
            m_list.OnDragEnd();
        }
        event.Skip();
    }
    // The toolkit requires this event to be handled by a window that captures the mouse. The
    // capture is already gone here, so the picture is taken down directly instead of through
    // EndDrag.
    void OnCaptureLost(wxMouseCaptureLostEvent&)
    {
        if (m_drag) {
            m_drag->Hide();
            m_drag->EndDrag();
            m_drag.reset();
        }
        m_list.OnDragEnd();
    }
    void OnContextMenu(wxContextMenuEvent& event)
    {
        KtHideTip();
        wxMenu menu;
        KtApp* app = KtGetApp();
        for (int command : m_list.ContextCommands()) {
            // A command of 0 in the list's answer stands for a separator.
            if (command == 0) {
                menu.AppendSeparator();
                continue;
            }
            std::string text;
            char buffer[256] = {};
            if (app && app->GetCommandString(command, 1, buffer, sizeof buffer, nullptr, 5) > 0)
                text = buffer;
            const bool check = command == 609 || command == 610;
            wxMenuItem* item = menu.Append(command, wxString::FromUTF8(text), wxString(), check ? wxITEM_CHECK : wxITEM_NORMAL);
            // 610 is ticked in icon view and 609 in list view. In icon view 610 gives true ==
            // true, ticked, and 609 gives false == true, not ticked; in list view both results
            // turn round.
            if (check)
                item->Check((command == 610) == (m_list.ViewMode() == kListViewIcon));
        }
        wxPoint at = event.GetPosition();
        // A menu opened from the keyboard carries wxDefaultPosition, which is no real point and
        // must not be converted.
        at = at == wxDefaultPosition ? wxDefaultPosition : ScreenToClient(at);
        const int chosen = GetPopupMenuSelectionFromUser(menu, at);
        // A menu closed without a choice is still reported, as command 0.
        m_list.OnContextCommand(chosen == wxID_NONE ? 0 : chosen);
    }

    KtList_Image& m_list;
    bool m_mirroring = false;
    int m_imagesVersion = -1;
    std::unique_ptr<wxDragImage> m_drag;
};
} // namespace

wxWindow* KtList_ImageMakeWindow(KtList_Image& list, wxWindow* parent, const CRect& rect, int id, bool /*wideSpacing*/)
{
    return new KtListImageWnd(list, parent, rect, id);
}

// The cast gives null when the list has no toolkit window, and the call then does nothing.
void KtList_ImageMirror(KtList_Image& list)
{
    if (auto* window = dynamic_cast<KtListImageWnd*>(list.GetWxWindow()))
        window->Mirror();
}

void KtList_ImageMirrorSelection(KtList_Image& list)
{
    if (auto* window = dynamic_cast<KtListImageWnd*>(list.GetWxWindow()))
        window->MirrorSelection();
}
