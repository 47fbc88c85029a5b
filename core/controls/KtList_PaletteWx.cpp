// The swatch list's window: paints the list's cells through an image target
// inside its own edge, and turns the mouse into the list's calls. A drag
// shows the swatch beside the pointer while the list holds the mouse, and
// ends over a drawing view, where the page's fill command starts.
#include <wx/dcclient.h>
#include <wx/dragimag.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>

#include "core/controls/KtList_Palette.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTblComboPaint.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/KtSysColors.h"
#include "core/views/CMfcView.h"
#include "core/views/KtTipWx.h"
#include "platform/PfDrawTarget.h"

namespace {

// The edge widths must equal those the list uses for its client size; otherwise mouse points and
// painted cells would drift apart.
constexpr int kFlatEdge = 1;
constexpr int kClassicEdge = 3;
constexpr int kNoLayer = static_cast<int>(0x80000000u);

// Turns the target's four bytes per pixel, blue first, into the three bytes red, green, blue that
// wxImage wants: 10, 20, 30, 255 becomes 30, 20, 10. Each row is found through the stride, which
// need not be four times the width.
wxBitmap ToBitmap(const PfDrawTarget& target)
{
    const int w = target.Width(), h = target.Height();
    wxImage image(w, h);
    unsigned char* out = image.GetData();
    const uint8_t* data = target.Data();
    const int stride = target.Stride();
    for (int y = 0; y < h && data; ++y) {
        const uint8_t* row = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
        for (int x = 0; x < w; ++x) {
            *out++ = row[4 * x + 2];
            *out++ = row[4 * x + 1];
            *out++ = row[4 * x];
        }
    }
    return wxBitmap(image);
}

// The window and its list can go in either order. If the window goes first, its destructor tells
// the list; if the list goes first, Forget clears m_list, which is why the handlers test it.
class PaletteWindow : public wxWindow {
public:
    PaletteWindow(KtList_Palette& list, wxWindow* parent, const CRect& rect, int id, bool flat)
        : wxWindow(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
              wxBORDER_NONE | wxWANTS_CHARS),
          m_list(&list), m_edge(flat ? kFlatEdge : kClassicEdge)
    {
        // Tells the toolkit that OnPaint covers the whole surface, so it does not erase the
        // background first and the list does not flicker.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &PaletteWindow::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &PaletteWindow::OnLeftDown, this);
        Bind(wxEVT_LEFT_DCLICK, &PaletteWindow::OnLeftDClick, this);
        Bind(wxEVT_LEFT_UP, &PaletteWindow::OnLeftUp, this);
        Bind(wxEVT_MOTION, &PaletteWindow::OnMotion, this);
        Bind(wxEVT_MOUSEWHEEL, &PaletteWindow::OnWheel, this);
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(); });
    }
    ~PaletteWindow() override
    {
        EndDrag();
        if (m_list)
            m_list->DestroyPageWindow();
    }
    void Forget() { m_list = nullptr; }

private:
    // The list counts from inside the edge. A point on the edge becomes negative (2 - 3 = -1 in
    // the classic look), and ItemFromPoint answers -1 for it.
    int X(const wxMouseEvent& e) const { return e.GetX() - m_edge; }
    int Y(const wxMouseEvent& e) const { return e.GetY() - m_edge; }

    void OnPaint(wxPaintEvent&)
    {
        // The paint DC is made before any return, because the toolkit needs one in each paint
        // handler to mark the area as painted.
        wxPaintDC paint(this);
        if (!m_list)
            return;
        const wxSize size = GetClientSize();
        std::unique_ptr<PfDrawTarget> target = PfDrawTarget::Image(size.x, size.y);
        if (!target)
            return;
        KtTblTargetSwatch edge(*target);
        edge.SunkenEdge(tagRECT{0, 0, size.x, size.y});
        // The cells get an image of their own, so the list can paint from (0, 0) and a column cut
        // off at the right cannot run over the edge. The size is kept to at least 1 by 1 for a
        // window smaller than its edges.
        std::unique_ptr<PfDrawTarget> client =
            PfDrawTarget::Image(std::max(size.x - 2 * m_edge, 1), std::max(size.y - 2 * m_edge, 1));
        if (!client)
            return;
        m_list->Paint(*client);
        target->CopyArea(*client, {0, 0, client->Width(), client->Height()}, m_edge, m_edge);
        paint.DrawBitmap(ToBitmap(*target), 0, 0);
    }
    void OnLeftDown(wxMouseEvent& e)
    {
        if (!m_list)
            return;
        SetFocus();
        m_list->OnLButtonDown(X(e), Y(e));
        Refresh(false);
    }
    void OnLeftDClick(wxMouseEvent& e)
    {
        if (m_list)
            m_list->OnLButtonDblClk(X(e), Y(e));
    }
    void OnLeftUp(wxMouseEvent&)
    {
        if (!m_list)
            return;
        m_list->OnLButtonUp();
        EndDrag();
    }
    void OnMotion(wxMouseEvent& e)
    {
        if (!m_list)
            return;
        // The window under the pointer is looked up only during a drag, so overView stays false
        // for ordinary moves.
        const bool overView =
            m_list->IsDragging() && dynamic_cast<CMfcView*>(wxFindWindowAtPoint(wxGetMousePosition())) != nullptr;
        const bool wasDragging = m_list->IsDragging();
        // The picture is taken down before OnMouseMove, since that call may start the page's
        // command.
        if (overView)
            EndDrag();
        m_list->OnMouseMove(X(e), Y(e), e.LeftIsDown(), overView);
        // The list decides when a drag starts; comparing its state before and after the call shows
        // the window the moment to put up the picture.
        if (!wasDragging && m_list->IsDragging())
            BeginDrag(e.GetPosition());
        else if (m_drag)
            m_drag->Move(e.GetPosition());
        if (!e.LeftIsDown())
            ShowTip(e);
    }
    void OnWheel(wxMouseEvent& e)
    {
        if (!m_list)
            return;
        const int rows = m_list->RowsPerColumn();
        const int step = e.GetWheelRotation() > 0 ? -rows : rows;
        // Rounds the top item down to the start of its column, then moves one column. With 6 rows
        // and top item 13, a turn down gives 12 + 6 = 18 and a turn up 12 - 6 = 6. SetTopIndex
        // clamps steps past either end.
        m_list->SetTopIndex(m_list->GetTopIndex() / rows * rows + step);
    }
    void ShowTip(const wxMouseEvent& e)
    {
        const std::string tip = m_list->TipAt(X(e), Y(e));
        if (tip.empty())
            return;
        // A tip that is not empty means there is an item under the point, so the cell is a real
        // one.
        const int item = m_list->ItemFromPoint(X(e), Y(e));
        const CRect cell = m_list->ItemRect(item);
        const wxPoint corner = ClientToScreen(wxPoint(cell.left + m_edge, cell.top + m_edge));
        // Built from a corner and a size, not from two corners.
        const PfRect screen{corner.x, corner.y, cell.Width(), cell.Height()};
        CAD_ShowTextTip(this, tip.c_str(), nullptr, &screen);
    }
    void BeginDrag(const wxPoint& at)
    {
        auto* dwg = dynamic_cast<KtDwg*>(KtTblDrawing::Active());
        auto* palette = dwg ? dynamic_cast<KtTbl_PALETTE*>(dwg->GetPalettePtr()) : nullptr;
        // The swatch the drag shows has the palette's row size.
        const KtTblSize size = KtList_Palette::MeasureItem(0);
        // Falls back to the list's cell size when the palette gives no row size.
        const int w = size.cx > 0 ? size.cx : m_list->ColumnWidth(), h = size.cy > 0 ? size.cy : m_list->ItemHeight();
        std::unique_ptr<PfDrawTarget> swatch = PfDrawTarget::Image(w, h);
        if (!palette || !swatch)
            return;
        KtList_Palette::DrawDragImage(*swatch, w, h, palette->GetRGB(m_list->SelectedColor(), kNoLayer));
        m_drag = std::make_unique<wxDragImage>(ToBitmap(*swatch));
        // The pointer holds the swatch at its centre, and the last argument lets the picture leave
        // the list's window. If it cannot start, it is dropped so that no later Move or EndDrag
        // reaches it; the list's own drag goes on without a picture.
        if (!m_drag->BeginDrag(wxPoint(w / 2, h / 2), this, true)) {
            m_drag.reset();
            return;
        }
        m_drag->Move(at);
        m_drag->Show();
    }
    void EndDrag()
    {
        // Several paths end a drag, among them button up, lost capture and the destructor, so a
        // repeated call has to do nothing.
        if (!m_drag)
            return;
        m_drag->Hide();
        m_drag->EndDrag();
        m_drag.reset();
    }

    KtList_Palette* m_list; // null once the list went first
    int m_edge;
    std::unique_ptr<wxDragImage> m_drag;
};

} // namespace

wxWindow* KtList_PaletteMakeWindow(KtList_Palette& list, wxWindow* parent, const CRect& rect, int id, bool flatMenu)
{
    return new PaletteWindow(list, parent, rect, id, flatMenu);
}

void KtList_PaletteDetach(KtList_Palette& list)
{
    // The window is fetched before DestroyPageWindow, while the list can still name it.
    auto* window = dynamic_cast<PaletteWindow*>(list.GetWxWindow());
    list.DestroyPageWindow();
    if (!window)
        return;
    // Must come before Destroy: the destructor then finds no list and does not call back into one
    // that is being destroyed.
    window->Forget();
    window->Destroy();
}

void KtList_PaletteRefresh(KtList_Palette& list)
{
    // Without a window there is nothing to repaint. False leaves out erasing the background, which
    // OnPaint covers anyway.
    if (wxWindow* window = list.GetWxWindow())
        window->Refresh(false);
}
