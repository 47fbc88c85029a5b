// Dragging a content entry onto the editing view. It is no drag and drop
// between programs: the view holds the mouse, moves the entry's picture
// over the screen and, on release, asks which window lies under the
// pointer; only the active editing view takes the drop.
#include "photo/cataloguewx/ContentViewDrag.h"

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/popupwin.h>
#include <wx/region.h>
#include <wx/settings.h>

#include "photo/cataloguewx/CContentBar.h"
#include "photo/cataloguewx/CContentShell.h"
#include "photo/cataloguewx/CContentView.h"
#include "photo/viewwx/CCatalogueDropTarget.h"

namespace pictavo {

CDragHotSpot DragHotSpot(int thumbnailSize, bool listStyle)
{
    if (listStyle)
        return CDragHotSpot{16, 33};
    return CDragHotSpot{thumbnailSize / 2 + 10, thumbnailSize};
}

namespace {

constexpr PfRgba kWhite{255, 255, 255, 255};

// The drag picture: a window without frame shaped to the picture's
// non-white pixels, moved with the pointer.
class CDragImageWindow : public wxPopupWindow {
public:
    CDragImageWindow(wxWindow* parent, const wxBitmap& bitmap)
        : wxPopupWindow(parent, wxBORDER_NONE | wxFRAME_SHAPED), m_bitmap(bitmap)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetClientSize(bitmap.GetWidth(), bitmap.GetHeight());
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            dc.DrawBitmap(m_bitmap, 0, 0, true);
        });
        if (m_bitmap.GetMask())
            SetShape(wxRegion(m_bitmap));
    }

private:
    wxBitmap m_bitmap;
};

// The image as a toolkit bitmap whose transparent pixels are masked out.
wxBitmap MaskedBitmap(const PfImage& image)
{
    wxImage out(image.Width(), image.Height(), false);
    out.SetMaskColour(1, 2, 3);
    unsigned char* rgb = out.GetData();
    bool masked = false;
    const std::vector<PfRgba>& pixels = image.Pixels();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const bool clear = pixels[i].a < 128;
        masked = masked || clear;
        rgb[3 * i] = clear ? 1 : pixels[i].r;
        rgb[3 * i + 1] = clear ? 2 : pixels[i].g;
        rgb[3 * i + 2] = clear ? 3 : pixels[i].b;
    }
    out.SetMask(masked);
    return wxBitmap(out);
}

} // namespace

void CContentView::BindDrag()
{
    Bind(wxEVT_LEFT_DOWN, &CContentView::OnDragPress, this);
    Bind(wxEVT_MOTION, &CContentView::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CContentView::OnLButtonUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CContentView::OnDragCaptureLost, this);
}

void CContentView::OnDragPress(wxMouseEvent& event)
{
    m_ptPress = event.GetPosition();
    m_nPressItem = HitTest(m_ptPress);
    event.Skip();
}

void CContentView::OnBeginDrag(int item, const wxPoint& start)
{
    if (m_pInfoTip) {
        DestroyInfoTip();
        m_pInfoTip = nullptr;
        Refresh(true);
        RedrawItems();
    }
    // Choosers and the quick-design pane offer no dragging.
    const CContentBar* bar = Bar();
    if ((bar && bar->m_bChooser) || IsQuickDesign())
        return;
    if (!CContentShell::Get().HasActiveView())
        return;
    const CContentEntry* entry = Entry(item);
    if (!entry)
        return;
    m_nDragItem = item;
    delete m_pDragImage;
    m_pDragImage = nullptr;
    const PfImage* thumbnail = Thumbnail(entry->m_nImage);
    if (!thumbnail || thumbnail->Width() <= 0 || thumbnail->Height() <= 0)
        return; // the drag needs its picture
    m_pDragImage = new PfImageList;
    m_pDragImage->Create(thumbnail->Width(), thumbnail->Height(), 1, 1);
    // White is what lies around a catalogue picture: it drags transparent.
    if (m_pDragImage->Add(*thumbnail, kWhite) < 0 || !m_pDragImage->Get(0))
        return;
    const CDragHotSpot hot = DragHotSpot(ReadThumbnailSize(), m_bListStyle);
    m_ptHotSpot = wxPoint(hot.x, hot.y);
    EndDragImage();
    m_pDragWindow = new CDragImageWindow(this, MaskedBitmap(*m_pDragImage->Get(0)));
    m_pDragWindow->Move(ClientToScreen(start) - m_ptHotSpot);
    m_pDragWindow->Show();
    m_bDragging = true;
    if (!HasCapture())
        wxWindow::CaptureMouse();
}

void CContentView::OnMouseMove(wxMouseEvent& event)
{
    if (m_bDragging) {
        if (m_pDragWindow)
            m_pDragWindow->Move(ClientToScreen(event.GetPosition()) - m_ptHotSpot);
    } else if (event.LeftIsDown() && m_nPressItem >= 0) {
        // The list's drag begins once the pointer has left the press by the
        // system's drag distance.
        const int dx = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_X, this));
        const int dy = std::max(1, wxSystemSettings::GetMetric(wxSYS_DRAG_Y, this));
        const wxPoint moved = event.GetPosition() - m_ptPress;
        if (std::abs(moved.x) >= dx || std::abs(moved.y) >= dy) {
            const int item = m_nPressItem;
            m_nPressItem = -1;
            OnBeginDrag(item, m_ptPress);
        }
    }
    event.Skip();
}

void CContentView::OnLButtonUp(wxMouseEvent& event)
{
    m_nPressItem = -1;
    if (m_bDragging) {
        if (HasCapture())
            ReleaseMouse();
        m_bDragging = false;
        EndDragImage();
        const wxPoint screen = ClientToScreen(event.GetPosition());
        if (wxWindow* target = CCatalogueDropTarget::At(screen)) {
            PlaceSelectedObject(false, 0);
            target->SetFocus();
        }
    }
    event.Skip();
}

void CContentView::OnDragCaptureLost(wxMouseCaptureLostEvent&)
{
    // Taken away: the drag ends without a drop.
    m_bDragging = false;
    m_nPressItem = -1;
    EndDragImage();
}

void CContentView::EndDragImage()
{
    if (!m_pDragWindow)
        return;
    m_pDragWindow->Hide();
    m_pDragWindow->Destroy();
    m_pDragWindow = nullptr;
}

} // namespace pictavo
