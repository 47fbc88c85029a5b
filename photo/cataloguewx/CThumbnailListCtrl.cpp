/*
 * Draws the entries held by CContentCore as a scrolled grid or, in list style, as single rows, and
 * turns mouse and keyboard input into selections there. Cell size and column count are computed
 * afresh from the core's settings and the client width, so painting, hit testing and scrolling
 * agree. After scrolling and while painting, the visible range is reported back to the core.
 * Bitmaps converted from the core's thumbnails are cached by image index until the core's
 * generation changes.
 */
#include "photo/cataloguewx/CThumbnailListCtrl.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/settings.h>

#include "photo/cataloguewx/CContentCore.h"

namespace pictavo {

namespace {

// Room around a thumbnail in icon view and the lines of its name.
constexpr int kMargin = 6;
constexpr int kMinimumCellWidth = 76;
constexpr int kTextLines = 2;
// List style: rows of small pictures with the name beside them.
constexpr int kListStyleEdge = 33;
constexpr int kListRowGap = 3;
constexpr int kScrollStep = 16;

wxBitmap ToBitmap(const PfImage& image)
{
    const int w = image.Width();
    const int h = image.Height();
    wxImage out(w, h, false);
    unsigned char* rgb = out.GetData();
    // Alpha is dropped. The buffer has three bytes for each of w * h pixels, so Pixels() must not
    // hold more than that.
    const std::vector<PfRgba>& pixels = image.Pixels();
    for (size_t i = 0; i < pixels.size(); ++i) {
        rgb[3 * i] = pixels[i].r;
        rgb[3 * i + 1] = pixels[i].g;
        rgb[3 * i + 2] = pixels[i].b;
    }
    return wxBitmap(out);
}

} // namespace

CThumbnailListCtrl::CThumbnailListCtrl(CContentCore& core) : m_core(core) {}

CThumbnailListCtrl::~CThumbnailListCtrl() = default;

bool CThumbnailListCtrl::CreateList(wxWindow* parent, wxWindowID id, long style)
{
    if (!wxScrolledCanvas::Create(parent, id, wxDefaultPosition, wxDefaultSize, style | wxVSCROLL | wxWANTS_CHARS))
        return false;
    SetBackgroundColour(*wxWHITE);
    // Turns off the system's background erase, so OnDraw has to clear the whole area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ShowScrollbars(wxSHOW_SB_NEVER, wxSHOW_SB_DEFAULT);
    Bind(wxEVT_LEFT_DOWN, &CThumbnailListCtrl::OnLeftDown, this);
    Bind(wxEVT_SIZE, &CThumbnailListCtrl::OnListSize, this);
    Bind(wxEVT_KEY_DOWN, &CThumbnailListCtrl::OnKey, this);
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                      wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                      wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &CThumbnailListCtrl::OnScroll, this);
    UpdateVirtualSize();
    return true;
}

void CThumbnailListCtrl::SetListBackground(const wxColour& colour)
{
    SetBackgroundColour(colour);
    Refresh();
}

void CThumbnailListCtrl::SetTopBand(int height)
{
    m_topBand = std::max(0, height);
    UpdateVirtualSize();
    Refresh();
}

int CThumbnailListCtrl::CellWidth() const
{
    if (m_core.m_bListStyle)
        return std::max(1, GetClientSize().x);
    // An edge of 50 gives 62, raised to the minimum of 76; an edge of 80 gives 92.
    return std::max(kMinimumCellWidth, m_core.ThumbnailEdge() + 2 * kMargin);
}

int CThumbnailListCtrl::CellHeight() const
{
    const int line = GetCharHeight();
    if (m_core.m_bListStyle)
        return std::max(kListStyleEdge, line) + kListRowGap;
    // With an edge of 50 and a line of 16 this is 50 + 12 + 32 = 94.
    return m_core.ThumbnailEdge() + 2 * kMargin + kTextLines * line;
}

int CThumbnailListCtrl::VisibleEntries(int edge, int lineHeight, int width, int height)
{
    const int cellWidth = std::max(kMinimumCellWidth, edge + 2 * kMargin);
    const int cellHeight = edge + 2 * kMargin + kTextLines * lineHeight;
    return std::max(1, width / cellWidth) * ((height + cellHeight - 1) / cellHeight);
}

int CThumbnailListCtrl::ColumnCount() const
{
    if (m_core.m_bListStyle)
        return 1;
    return std::max(1, GetClientSize().x / CellWidth());
}

// The result is in unscrolled coordinates, below the top band; it is not a client rectangle once
// the list is scrolled.
wxRect CThumbnailListCtrl::ItemRect(int index) const
{
    const int columns = ColumnCount();
    return wxRect((index % columns) * CellWidth(), m_topBand + (index / columns) * CellHeight(), CellWidth(),
                  CellHeight());
}

int CThumbnailListCtrl::HitTest(const wxPoint& point) const
{
    const wxPoint p = CalcUnscrolledPosition(point) - wxPoint(0, m_topBand);
    // Must come before the divisions: they round toward zero, so a point just above the first row
    // would otherwise count as in it.
    if (p.x < 0 || p.y < 0)
        return -1;
    const int column = p.x / CellWidth();
    // The strip right of the last column belongs to no entry. With three columns of 76 in a width
    // of 300, x = 250 gives column 3, which would otherwise hit the first entry of the next row.
    if (column >= ColumnCount())
        return -1;
    const int index = (p.y / CellHeight()) * ColumnCount() + column;
    return index < m_core.GetItemCount() ? index : -1;
}

// Both ends are inclusive and partly visible rows are counted. For three columns, cells 94 high
// and a height of 200 at the top, last is (2 + 1) * 3 - 1 = 8, cut to the final entry. An empty
// list gives 0 and -1, so loops over the range do nothing.
void CThumbnailListCtrl::VisibleRange(int& first, int& last) const
{
    const int top = std::max(0, CalcUnscrolledPosition(wxPoint(0, 0)).y - m_topBand);
    const int height = GetClientSize().y;
    const int columns = ColumnCount();
    first = std::max(0, top / CellHeight()) * columns;
    last = std::min(m_core.GetItemCount() - 1, ((top + height) / CellHeight() + 1) * columns - 1);
}

void CThumbnailListCtrl::UpdateVirtualSize()
{
    // Rounds up, so 10 entries in 3 columns take 4 rows.
    const int rows = (m_core.GetItemCount() + ColumnCount() - 1) / ColumnCount();
    SetScrollRate(0, kScrollStep);
    SetVirtualSize(GetClientSize().x, m_topBand + rows * CellHeight());
}

void CThumbnailListCtrl::TellVisibleRange()
{
    int first = 0;
    int last = -1;
    VisibleRange(first, last);
    m_core.SetVisibleRange(first, last);
}

void CThumbnailListCtrl::RefreshEntries()
{
    // Added images keep the bitmaps made so far; a shorter image list or a new generation means an
    // index may now stand for another picture.
    if (m_core.m_imgThumbnails.GetImageCount() < static_cast<int>(m_bitmaps.size())
        || m_generation != m_core.Generation()) {
        m_bitmaps.clear();
        m_generation = m_core.Generation();
    }
    UpdateVirtualSize();
    Refresh();
}

void CThumbnailListCtrl::EnsureVisible(int index)
{
    if (index < 0 || index >= m_core.GetItemCount())
        return;
    const wxRect r = ItemRect(index);
    const int top = CalcUnscrolledPosition(wxPoint(0, 0)).y;
    const int height = GetClientSize().y;
    int y = top;
    if (r.y < top)
        y = r.y;
    else if (r.GetBottom() > top + height)
        y = r.GetBottom() - height + 1;
    // Scroll counts in steps of kScrollStep, not pixels; -1 leaves the horizontal position alone.
    if (y != top)
        Scroll(-1, y / kScrollStep);
    // Scroll raises no scroll event, so OnScroll would not report the new range.
    TellVisibleRange();
}

// Converts a picture on its first use. The pointer leads into the cache, which a later call may
// clear or grow, so use it at once and do not keep it. Null means there is no picture to draw yet.
const wxBitmap* CThumbnailListCtrl::BitmapOf(int image)
{
    if (m_generation != m_core.Generation()) {
        m_bitmaps.clear();
        m_generation = m_core.Generation();
    }
    const PfImage* picture = m_core.Thumbnail(image);
    if (!picture || picture->IsEmpty())
        return nullptr;
    if (image >= static_cast<int>(m_bitmaps.size()))
        m_bitmaps.resize(static_cast<size_t>(image) + 1);
    wxBitmap& bitmap = m_bitmaps[static_cast<size_t>(image)];
    if (!bitmap.IsOk())
        bitmap = ToBitmap(*picture);
    return &bitmap;
}

void CThumbnailListCtrl::OnDraw(wxDC& dc)
{
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    int first = 0;
    int last = -1;
    VisibleRange(first, last);
    // The core learns the range before any entry is drawn.
    m_core.SetVisibleRange(first, last);
    dc.SetFont(GetFont());
    int selectedImage = -1;
    const int selected = m_core.GetSelected(&selectedImage, nullptr);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    const int edge = m_core.m_bListStyle ? kListStyleEdge : m_core.ThumbnailEdge();
    for (int i = first; i <= last; ++i) {
        const CContentEntry* entry = m_core.Entry(i);
        if (!entry)
            continue;
        const wxRect cell = ItemRect(i);
        const bool isSelected = i == selected;
        wxRect picture;
        wxRect text;
        if (m_core.m_bListStyle) {
            picture = wxRect(cell.x + 2, cell.y + 1, edge, edge);
            text = wxRect(picture.GetRight() + 6, cell.y, cell.width - edge - 8, cell.height);
        } else {
            picture = wxRect(cell.x + (cell.width - edge) / 2, cell.y + kMargin, edge, edge);
            text = wxRect(cell.x + 2, picture.GetBottom() + 3, cell.width - 4, cell.GetBottom() - picture.GetBottom() - 3);
        }
        // An entry without a picture still gets its name drawn.
        if (const wxBitmap* bitmap = BitmapOf(entry->m_nImage))
            dc.DrawBitmap(*bitmap, picture.x, picture.y, false);
        if (isSelected) {
            dc.SetBrush(wxBrush(highlight));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(text);
            dc.SetTextForeground(highlightText);
        } else {
            dc.SetTextForeground(GetForegroundColour());
        }
        // Keeps a long name inside its own cell. The region is removed after each entry because a
        // further one would be intersected with it.
        dc.SetClippingRegion(text);
        const wxString label = wxString::FromUTF8(entry->m_strText);
        const wxSize extent = dc.GetTextExtent(label);
        // Centres the name in icon view: a 40 pixel name in a 72 pixel field is moved 16 to the
        // right. A name wider than the field starts at its left edge, so its beginning stays
        // readable.
        const int x = m_core.m_bListStyle ? text.x : text.x + std::max(0, (text.width - extent.x) / 2);
        const int y = m_core.m_bListStyle ? text.y + (text.height - extent.y) / 2 : text.y;
        dc.DrawText(label, x, y);
        dc.DestroyClippingRegion();
    }
}

void CThumbnailListCtrl::OnLeftDown(wxMouseEvent& event)
{
    SetFocus();
    const int index = HitTest(event.GetPosition());
    // A press on empty space leaves the selection as it was.
    if (index >= 0) {
        m_core.SelectItem(index);
        Refresh();
    }
    // Lets other handlers of the press run too.
    event.Skip();
}

void CThumbnailListCtrl::OnKey(wxKeyEvent& event)
{
    int first = 0;
    int last = -1;
    VisibleRange(first, last);
    // A page is the number of entries in the visible range, at least 1 so that paging moves even
    // when the range is empty.
    const int page = std::max(1, last - first + 1);
    int target = -1;
    int selected = m_core.GetSelected(nullptr, nullptr);
    switch (event.GetKeyCode()) {
    case WXK_HOME:
        target = 0;
        break;
    case WXK_END:
        target = m_core.GetItemCount() - 1;
        break;
    case WXK_PAGEDOWN:
        // Starts from the first visible entry when the selection has been scrolled off above.
        target = std::min(m_core.GetItemCount() - 1, std::max(selected, first) + page);
        break;
    case WXK_PAGEUP:
        target = std::max(0, std::max(selected, first) - page);
        break;
    case WXK_RIGHT:
        target = std::min(m_core.GetItemCount() - 1, selected + 1);
        break;
    case WXK_LEFT:
        target = std::max(0, selected - 1);
        break;
    case WXK_DOWN:
        // Stops at the last entry: from 8 of 10 entries in 3 columns it goes to 9, not 11.
        target = std::min(m_core.GetItemCount() - 1, selected + ColumnCount());
        break;
    case WXK_UP:
        target = std::max(0, selected - ColumnCount());
        break;
    default:
        event.Skip();
        return;
    }
    // End, for example, yields -1 on an empty list.
    if (target < 0)
        return;
    m_core.SelectItem(target);
    EnsureVisible(target);
    Refresh();
}

void CThumbnailListCtrl::OnListSize(wxSizeEvent& event)
{
    // A new width can change the column count and with it the number of rows.
    UpdateVirtualSize();
    Refresh();
    event.Skip();
}

void CThumbnailListCtrl::OnScroll(wxScrollWinEvent& event)
{
    event.Skip();
    // The scroll position changes only after this handler has passed the event on, so the range is
    // read later from the event loop.
    CallAfter([this] { TellVisibleRange(); });
}

} // namespace pictavo
