/*
 * Connects a CDocView to a scrolled wxWidgets canvas: input events go to the view, and its
 * requests for capture, cursor, scrolling and repainting come back through the methods here.
 * Painting has two layers. The view draws the dirty area into a kept picture of the client area,
 * and the overlays are inverted onto a copy of that picture, so moving an overlay needs no drawing
 * by the view. Changed page content must therefore be reported through InvalidateClient or
 * InvalidateAll; a plain refresh only shows the kept picture again.
 */
#include "photo/viewwx/CDocViewWindow.h"

#include <algorithm>

#include <cairo.h>
#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/utils.h>

#include "photo/view/CDocView.h"
#include "photo/viewwx/CCatalogueDropTarget.h"
#include "platform/PfBitmap.h"
#include "platform/PfGraphics.h"

namespace pictavo {

namespace {

// The key flags of a mouse message.
constexpr unsigned kMkLButton = 0x0001;
constexpr unsigned kMkRButton = 0x0002;
constexpr unsigned kMkShift = 0x0004;
constexpr unsigned kMkControl = 0x0008;
constexpr unsigned kMkMButton = 0x0010;

// The flags combine: a drag with the left button and Shift held gives 0x0001 | 0x0004 = 0x0005.
unsigned KeyFlags(const wxMouseEvent& e)
{
    unsigned flags = 0;
    if (e.LeftIsDown())
        flags |= kMkLButton;
    if (e.RightIsDown())
        flags |= kMkRButton;
    if (e.MiddleIsDown())
        flags |= kMkMButton;
    if (e.ShiftDown())
        flags |= kMkShift;
    if (e.ControlDown())
        flags |= kMkControl;
    return flags;
}

// The platform's virtual-key code of a key, 0 for keys the view has no code for.
int VirtualKey(int wxKey)
{
    struct Row {
        int wx;
        int vk;
    };
    // The listed keypad keys share the codes of their main-keyboard twins, so the view cannot tell
    // them apart.
    static constexpr Row kKeys[] = {
        {WXK_BACK, 8},     {WXK_TAB, 9},       {WXK_RETURN, 13},    {WXK_ESCAPE, 27},  {WXK_SPACE, 32},
        {WXK_PAGEUP, 33},  {WXK_PAGEDOWN, 34}, {WXK_END, 35},       {WXK_HOME, 36},    {WXK_LEFT, 37},
        {WXK_UP, 38},      {WXK_RIGHT, 39},    {WXK_DOWN, 40},      {WXK_INSERT, 45},  {WXK_DELETE, 46},
        {WXK_SHIFT, 16},   {WXK_CONTROL, 17},  {WXK_ALT, 18},       {WXK_NUMPAD_LEFT, 37}, {WXK_NUMPAD_UP, 38},
        {WXK_NUMPAD_RIGHT, 39}, {WXK_NUMPAD_DOWN, 40}, {WXK_NUMPAD_DELETE, 46},
    };
    for (const Row& r : kKeys)
        if (r.wx == wxKey)
            return r.vk;
    // Digits and capital letters have the same number in both sets and pass through unchanged.
    if ((wxKey >= '0' && wxKey <= '9') || (wxKey >= 'A' && wxKey <= 'Z'))
        return wxKey;
    // The function keys run consecutively in both sets, so F5 becomes 112 + 4 = 116.
    if (wxKey >= WXK_F1 && wxKey <= WXK_F24)
        return 112 + (wxKey - WXK_F1);
    return 0;
}

// The standard cursors by the view's cursor ids.
wxStockCursor StockCursor(int id)
{
    switch (id) {
    case kCursorWait:
        return wxCURSOR_WAIT;
    case kCursorPan:
        return wxCURSOR_HAND;
    case kCursorMove:
        return wxCURSOR_SIZING;
    case kCursorPlacement:
    case kCursorHorizon:
    case kCursorCloneOrigin:
        return wxCURSOR_CROSS;
    default:
        return wxCURSOR_ARROW;
    }
}

// The corners may come in either order: left 30 and right 10 give x = 10 and a width of 20. The
// differences are taken in 64 bits because two 32-bit edges can lie further apart than an int can
// hold.
wxRect ToWx(const tagRECT& r)
{
    const int left = std::min(r.left, r.right), top = std::min(r.top, r.bottom);
    const std::int64_t w = std::abs(std::int64_t{r.right} - r.left), h = std::abs(std::int64_t{r.bottom} - r.top);
    return wxRect(left, top, static_cast<int>(std::min<std::int64_t>(w, INT32_MAX)),
                  static_cast<int>(std::min<std::int64_t>(h, INT32_MAX)));
}

// A reversed rectangle is not empty, since ToWx straightens it; only a zero width or height
// counts.
bool Empty(const tagRECT& r) { return r.left == r.right || r.top == r.bottom; }

// Copies area of source (whose corner sits at origin in client pixels) into target.
void CopyInto(PfBitmap& target, const PfBitmap& source, wxPoint origin)
{
    source.Flush();
    cairo_t* cr = cairo_create(target.Surface());
    // The source operator replaces the old pixels, alpha included, so nothing of the earlier
    // content shows through.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, source.Surface(), origin.x, origin.y);
    cairo_rectangle(cr, origin.x, origin.y, source.Width(), source.Height());
    cairo_fill(cr);
    cairo_destroy(cr);
    target.MarkDirty();
}

} // namespace

CDocViewWindow::CDocViewWindow(wxWindow* parent, CDocView* view, wxWindowID id, const wxPoint& pos,
                               const wxSize& size)
    : wxScrolledCanvas(parent, id, pos, size, wxHSCROLL | wxVSCROLL | wxWANTS_CHARS), m_view(view)
{
    // Tells the toolkit not to erase the background before a paint, which would flicker, as
    // OnPaint supplies the pixels itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The page is painted again after every scroll; nothing is moved on screen.
    EnableScrolling(false, false);
    // One scroll unit is one pixel, so the values of GetViewStart and Scroll serve as pixel
    // offsets without scaling.
    SetScrollRate(1, 1);
    Bind(wxEVT_PAINT, &CDocViewWindow::OnPaint, this);
    Bind(wxEVT_SIZE, &CDocViewWindow::OnSize, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_UP, wxEVT_MOTION})
        Bind(type, &CDocViewWindow::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &CDocViewWindow::OnKey, this);
    Bind(wxEVT_KEY_UP, &CDocViewWindow::OnKey, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDocViewWindow::OnCaptureLost, this);
    // Catalogue objects dragged from the content explorer land here while
    // this is the active editing view.
    CCatalogueDropTarget::Register(this, [this] { return m_view && m_view->IsActiveView(); });
    if (m_view) {
        // The window is set first, so that OnCreate runs with a window in place.
        m_view->SetWindow(this);
        m_view->OnCreate();
    }
}

CDocViewWindow::~CDocViewWindow()
{
    // wxWidgets does not allow a window to be destroyed while it holds the mouse capture.
    if (wxWindow::HasCapture())
        ReleaseMouse();
    // The view is not owned here and may live on, so its pointer to this window is cleared.
    if (m_view)
        m_view->SetWindow(nullptr);
}

// The old view is detached before the new one is attached. The kept picture still shows the old
// view's page, hence the full invalidation.
void CDocViewWindow::SetView(CDocView* view)
{
    if (m_view)
        m_view->SetWindow(nullptr);
    m_view = view;
    if (m_view)
        m_view->SetWindow(this);
    InvalidateAll(true);
}

// ---- What the view asks ------------------------------------------------------------------

void CDocViewWindow::SetCapture()
{
    // wxWidgets stacks captures and expects one release for each, so a second request while
    // holding the mouse must do nothing.
    if (!wxWindow::HasCapture())
        CaptureMouse();
}

void CDocViewWindow::ReleaseCapture()
{
    // ReleaseMouse is an error without the capture, so a repeated release is ignored.
    if (wxWindow::HasCapture())
        ReleaseMouse();
}

void CDocViewWindow::SetCursor(int cursorId)
{
    m_cursorId = cursorId;
    wxWindow::SetCursor(wxCursor(StockCursor(cursorId)));
}

void CDocViewWindow::InvalidateClient(const tagRECT& rect, bool)
{
    wxRect r = ToWx(rect).Intersect(wxRect(wxPoint(0, 0), wxWindow::GetClientSize()));
    if (r.IsEmpty())
        return;
    // The dirty region gathers changes until the next paint. RefreshRect alone would only show the
    // kept picture again, without the view's changes.
    m_dirty.Union(r);
    RefreshRect(r, false);
}

void CDocViewWindow::InvalidateAll(bool)
{
    m_dirty = wxRegion(wxRect(wxPoint(0, 0), wxWindow::GetClientSize()));
    Refresh(false);
}

tagRECT CDocViewWindow::GetClientRect() const
{
    const wxSize size = wxWindow::GetClientSize();
    return tagRECT{0, 0, size.x, size.y};
}

tagPOINT CDocViewWindow::GetCursorPos() const
{
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    return tagPOINT{p.x, p.y};
}

bool CDocViewWindow::HasScrollBar(bool horizontal) const
{
    // A bar counts only while the content is larger than the client area in that direction,
    // whatever the toolkit says of the bar itself.
    return wxWindow::HasScrollbar(horizontal ? wxHORIZONTAL : wxVERTICAL) &&
           (horizontal ? GetVirtualSize().x > wxWindow::GetClientSize().x
                       : GetVirtualSize().y > wxWindow::GetClientSize().y);
}

void CDocViewWindow::ScrollLine(bool horizontal, int direction)
{
    const wxPoint at = GetViewStart();
    // A line is a hundredth of the client size: 850 pixels give a step of 8. Below 100 pixels the
    // division gives 0, and the minimum of 1 keeps the page moving.
    const int step = std::max(1, (horizontal ? wxWindow::GetClientSize().x : wxWindow::GetClientSize().y) / 100);
    if (horizontal)
        Scroll(at.x + direction * step, at.y);
    else
        Scroll(at.x, at.y + direction * step);
}

tagPOINT CDocViewWindow::GetScrollPosition() const
{
    const wxPoint at = GetViewStart();
    return tagPOINT{at.x, at.y};
}

void CDocViewWindow::SetScrollPosition(tagPOINT position)
{
    // wxWidgets reads -1 as "leave this direction alone", so negative positions are raised to 0 to
    // mean the start of the page.
    Scroll(std::max(0, position.x), std::max(0, position.y));
    InvalidateAll(true);
}

void CDocViewWindow::SetScrollSizes(tagSIZE total, tagSIZE, tagSIZE)
{
    SetVirtualSize(std::max(0, total.cx), std::max(0, total.cy));
    InvalidateAll(true);
}

tagSIZE CDocViewWindow::GetTrueClientSize() const
{
    const wxSize size = GetSize();
    return tagSIZE{size.x, size.y};
}

// Repaints the old and the new place of an overlay. It leaves m_dirty alone on purpose: the page
// below has not changed, so the view need not draw.
void CDocViewWindow::RefreshOverlay(const tagRECT& before, const tagRECT& after)
{
    // Overlays are one pixel beyond their rectangle at most.
    for (const tagRECT& r : {before, after})
        if (!Empty(r))
            RefreshRect(ToWx(r).Inflate(2), false);
}

void CDocViewWindow::SetFocusRect(const tagRECT& rect)
{
    const tagRECT before = m_focus;
    m_focus = rect;
    RefreshOverlay(before, rect);
}

void CDocViewWindow::SetPlacementOutline(const PfRegion& outline)
{
    // Both bounds are read before the assignment; otherwise the old outline's place would be lost
    // and its pixels would stay on screen.
    const PfRect a = m_placement.Bounds(), b = outline.Bounds();
    m_placement = outline;
    RefreshOverlay(tagRECT{a.x, a.y, a.x + a.width, a.y + a.height}, tagRECT{b.x, b.y, b.x + b.width, b.y + b.height});
}

void CDocViewWindow::SetHorizonLine(const tagRECT& line)
{
    const tagRECT before = m_horizon;
    m_horizon = line;
    RefreshOverlay(before, line);
}

// ---- Painting ---------------------------------------------------------------------------------

void CDocViewWindow::UpdatePage()
{
    // Brings the kept picture up to date before it is shown. With an empty client area the picture
    // and the dirty region wait for a later paint.
    const wxSize size = wxWindow::GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    // A new bitmap holds nothing of the page yet, so the whole client area becomes dirty with it.
    if (!m_shown || m_shown->Width() != size.x || m_shown->Height() != size.y) {
        m_shown = PfBitmap::Create(size.x, size.y, PfPixelFormat::Argb32);
        m_dirty = wxRegion(wxRect(wxPoint(0, 0), size));
    }
    // The kept picture is in client coordinates, so any scroll makes all of it stale.
    if (GetViewStart() != m_shownScroll) {
        m_shownScroll = GetViewStart();
        m_dirty = wxRegion(wxRect(wxPoint(0, 0), size));
    }
    if (!m_shown || m_dirty.IsEmpty() || !m_view)
        return;
    // Only the bounding box is used, so two small changes in opposite corners redraw everything
    // between them. The region is cleared before the view draws, so an invalidation raised during
    // OnDraw is kept for the next paint.
    const wxRect box = m_dirty.GetBox().Intersect(wxRect(wxPoint(0, 0), size));
    m_dirty.Clear();
    if (box.IsEmpty())
        return;
    // GetRight and GetBottom name the last pixel inside, while tagRECT ends one past it: x = 10
    // with width 5 gives 14, so right is 15. The rectangle the view answers with, not the box,
    // sets the buffer's size and where it is copied.
    const tagRECT buffer = m_view->BackBufferRect(tagRECT{box.x, box.y, box.GetRight() + 1, box.GetBottom() + 1});
    PfBitmap* back = m_view->PaintBuffer(buffer.right - buffer.left, buffer.bottom - buffer.top);
    if (!back)
        return;
    m_view->OnDraw(*back, buffer);
    CopyInto(*m_shown, *back, wxPoint(buffer.left, buffer.top));
}

// Draws into a picture whose top left corner stands for area's corner: with area at (100, 50),
// client point (120, 60) lands at (20, 10).
void CDocViewWindow::DrawOverlays(PfBitmap& target, const wxRect& area) const
{
    PfGraphics g(target);
    if (!g.IsOk())
        return;
    // Client coordinates into the picture of area.
    g.SetTransform(PfMatrix(1, 0, 0, 1, float(-area.x), float(-area.y)));
    // Difference with white inverts, turning a channel of 200 into 55. A pixel painted twice gets
    // its old value back, so the sides of the frames below leave out the corners already covered
    // by their rows.
    g.SetDifference(true);
    const PfBrush white = PfBrush::Solid(kPfWhite);
    if (!Empty(m_focus)) {
        // A dotted frame, as the platform's focus rectangle.
        const wxRect r = ToWx(m_focus);
        for (int x = r.x; x < r.GetRight() + 1; x += 2) {
            g.FillRectangle(white, PfRectF{float(x), float(r.y), 1, 1});
            g.FillRectangle(white, PfRectF{float(x), float(r.GetBottom()), 1, 1});
        }
        // Starting two below the top row keeps the every-other-pixel rhythm and leaves the corner
        // to that row; the bottom row is left out as well.
        for (int y = r.y + 2; y < r.GetBottom(); y += 2) {
            g.FillRectangle(white, PfRectF{float(r.x), float(y), 1, 1});
            g.FillRectangle(white, PfRectF{float(r.GetRight()), float(y), 1, 1});
        }
    }
    if (!m_placement.IsEmpty()) {
        // The pixels of the outline that have a neighbour outside it.
        PfRegion inner = m_placement;
        // Each shift strips the pixels that lack a neighbour on one side. A row covering 10 to 14,
        // moved right by one, covers 11 to 15; the intersection is 11 to 14, and 10 goes because
        // it has no left neighbour.
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            PfRegion moved = m_placement;
            moved.Translate(dx, dy);
            inner.Intersect(moved);
        }
        // What remains of a solid 3 by 3 outline is its eight border pixels, since only the centre
        // has all four neighbours.
        PfRegion edge = m_placement;
        edge.Subtract(inner);
        for (const PfRect& r : edge.Rects())
            g.FillRectangle(white, PfRectF{float(r.x), float(r.y), float(r.width), float(r.height)});
    }
    if (!Empty(m_horizon)) {
        // The rectangle's outline, its right and bottom edges inside it: the
        // view's band two pixels high inverts both rows across the window.
        const wxRect r = ToWx(m_horizon);
        const float left = float(r.x), top = float(r.y), w = float(r.width), h = float(r.height);
        g.FillRectangle(white, PfRectF{left, top, w, 1});
        // A single row is its own bottom edge; painting it again would invert it back and make it
        // vanish. In the same way the sides need a third row, and the right side a second column.
        if (h > 1)
            g.FillRectangle(white, PfRectF{left, top + h - 1, w, 1});
        if (h > 2) {
            g.FillRectangle(white, PfRectF{left, top + 1, 1, h - 2});
            if (w > 1)
                g.FillRectangle(white, PfRectF{left + w - 1, top + 1, 1, h - 2});
        }
    }
}

void CDocViewWindow::OnPaint(wxPaintEvent&)
{
    // wxWidgets needs a wxPaintDC in every paint handler, even one that draws nothing, so it is
    // made before the early returns.
    wxPaintDC dc(this);
    // Must run before m_shown is read, because it may replace the bitmap.
    UpdatePage();
    if (!m_shown)
        return;
    const wxRect area = GetUpdateRegion().GetBox().Intersect(wxRect(0, 0, m_shown->Width(), m_shown->Height()));
    if (area.IsEmpty())
        return;
    // The kept picture with the figures over it, shown in one copy.
    std::unique_ptr<PfBitmap> frame = m_shown->Clone(PfRect{area.x, area.y, area.width, area.height},
                                                     PfPixelFormat::Argb32);
    if (!frame)
        return;
    // The overlays go onto the copy. Drawn into m_shown, they would stay in the page and be
    // inverted again by the next paint.
    DrawOverlays(*frame, area);
    frame->Flush();
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    // The cast relies on the graphics context being drawn by cairo, as its native context is then
    // a cairo_t.
    auto* cr = gc ? static_cast<cairo_t*>(gc->GetNativeContext()) : nullptr;
    if (cr) {
        // The context belongs to the toolkit, so its operator and source are put back afterwards.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, frame->Surface(), area.x, area.y);
        cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Without a cairo context: through a bitmap of the toolkit.
    wxImage image(area.width, area.height, false);
    unsigned char* out = image.GetData();
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x, out += 3) {
            const PfColor c = frame->GetPixel(x, y);
            out[0] = c.R();
            out[1] = c.G();
            out[2] = c.B();
        }
    dc.DrawBitmap(wxBitmap(image), area.x, area.y);
}

void CDocViewWindow::OnSize(wxSizeEvent& event)
{
    InvalidateAll(true);
    // Skipping lets the scrolled base class handle the new size too and adjust its scroll bars.
    event.Skip();
}

// ---- Input ------------------------------------------------------------------------------------

void CDocViewWindow::OnMouse(wxMouseEvent& event)
{
    if (!m_view) {
        event.Skip();
        return;
    }
    const tagPOINT p{event.GetX(), event.GetY()};
    const unsigned flags = KeyFlags(event);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN) {
        // Key events go to the focused window, so a press takes the focus before the view acts on
        // it.
        SetFocus();
        m_view->OnLButtonDown(flags, p);
    } else if (type == wxEVT_LEFT_UP) {
        m_view->OnLButtonUp(flags, p);
    } else if (type == wxEVT_LEFT_DCLICK) {
        m_view->OnLButtonDblClk(flags, p);
    } else if (type == wxEVT_MOTION) {
        m_view->OnMouseMove(flags, p);
    } else if (type == wxEVT_RIGHT_UP) {
        // A true answer from the view passes the release on to the toolkit; otherwise it ends
        // here. Either way the immediate repaint below is left out.
        if (m_view->OnRButtonUp(flags, p))
            event.Skip();
        return;
    }
    // Painting what the handler changed before the next event shows a drag
    // as it goes.
    Update();
}

void CDocViewWindow::OnKey(wxKeyEvent& event)
{
    const int key = VirtualKey(event.GetKeyCode());
    if (!m_view || key == 0) {
        event.Skip();
        return;
    }
    if (event.GetEventType() == wxEVT_KEY_DOWN)
        m_view->OnKeyDown(key);
    else
        m_view->OnKeyUp(key);
    // The arrows and the space bar are the view's (nudging, panning), not
    // the scrolled window's; other keys go on to the menus.
    const bool own = key == WXK_SPACE || (key >= 37 && key <= 40);
    // Codes 37 to 40 are the four arrows, including those of the keypad, which VirtualKey gives
    // the same codes.
    if (!own)
        event.Skip();
}

void CDocViewWindow::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // wxWidgets requires a window that captures the mouse to handle this event. The capture is
    // already gone, so nothing is released here and only the view is told.
    if (m_view)
        m_view->OnCaptureLost();
}

} // namespace pictavo
