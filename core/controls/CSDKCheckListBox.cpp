/*
 * Keeps a vector of entries and draws each as a row with a check box and text, or as an etched
 * line when separators are on and the text matches the separator text. The line's geometry is
 * worked out as plain pixel rectangles by free functions, so it needs no window; DrawSeparator
 * then paints them, whether the list draws its own row or the owner forwards a draw message. Mouse
 * and keyboard handlers meet in Toggle, the one place that sends an event. The list window's item
 * count has to match the vector, because drawing indexes the vector by row number.
 */
#include "core/controls/CSDKCheckListBox.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// Room around the check box and between it and the text.
constexpr int kCheckMargin = 2;
constexpr int kCheckSize = 13;

wxColour EtchColour(CSDKEtchColour colour)
{
    return wxSystemSettings::GetColour(colour == CSDKEtchColour::Shadow ? wxSYS_COLOUR_BTNSHADOW
                                                                         : wxSYS_COLOUR_BTNFACE);
}

// The pixels of one pen segment from a to b, b left out; the segments of the
// etched line are horizontal or vertical.
tagRECT SegmentRun(tagPOINT a, tagPOINT b)
{
    // The start pixel is included and the end left out in both directions, so a backward segment
    // shifts by one: from x 10 to x 4 covers 5 to 10, stored as left 5, right 11.
    if (a.y == b.y)
        return a.x <= b.x ? tagRECT{a.x, a.y, b.x, a.y + 1} : tagRECT{b.x + 1, a.y, a.x + 1, a.y + 1};
    return a.y <= b.y ? tagRECT{a.x, a.y, a.x + 1, b.y} : tagRECT{a.x, b.y + 1, a.x + 1, a.y + 1};
}

// Joins consecutive points into segments. A corner is painted by the segment that starts there,
// and the last point of the stroke stays unpainted. Segments of zero length give an empty run and
// are dropped.
void AddStroke(CSDKEtchedLine& line, std::initializer_list<tagPOINT> points, CSDKEtchColour colour)
{
    const tagPOINT* previous = nullptr;
    for (const tagPOINT& p : points) {
        if (previous) {
            const tagRECT run = SegmentRun(*previous, p);
            if (run.right > run.left && run.bottom > run.top)
                line.runs.push_back({run, colour});
        }
        previous = &p;
    }
}

} // namespace

bool CSDKCheckListIsSeparator(int separators, std::string_view text)
{
    return separators != 0 && text == kCheckListSeparatorText;
}

int CSDKCheckListToggled(int state)
{
    return state == kCheckListChecked ? kCheckListUnchecked : kCheckListChecked;
}

CSDKEtchedLine CSDKCheckListEtchedLine(const tagRECT& item)
{
    CSDKEtchedLine line;
    line.fill = {item.left - 1, item.top - 1, item.right + 1, item.bottom + 1};
    const int32_t left = item.left, right = item.right;
    // For an item 0, 0, 100, 20 mid is 10. The shadow stroke gives pixel (3, 11) and then row 10
    // from x 3 to 96; the face stroke gives row 11 from x 4 to 96 and then pixels (97, 11) and
    // (97, 10), closing the right end.
    const int32_t mid = item.top + (item.bottom - item.top) / 2;
    AddStroke(line, {{left + 3, mid + 1}, {left + 3, mid}, {right - 3, mid}}, CSDKEtchColour::Shadow);
    AddStroke(line, {{left + 4, mid + 1}, {right - 3, mid + 1}, {right - 3, mid - 1}}, CSDKEtchColour::Face);
    return line;
}

// ---- The window ---------------------------------------------------------------------

CSDKCheckListBox::CSDKCheckListBox(int separators) : m_separators(separators) {}

bool CSDKCheckListBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxVListBox::Create(parent, id, pos, size, style))
        return false;
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    Bind(wxEVT_LEFT_DOWN, &CSDKCheckListBox::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CSDKCheckListBox::OnLeftDoubleClick, this);
    Bind(wxEVT_KEY_DOWN, &CSDKCheckListBox::OnKey, this);
    return true;
}

int CSDKCheckListBox::Append(const std::string& text, intptr_t data)
{
    m_entries.push_back({text, data, kCheckListUnchecked});
    // The count follows the vector at once, so the new row can be drawn and hit by the mouse.
    SetItemCount(m_entries.size());
    RefreshAll();
    return GetCount() - 1;
}

void CSDKCheckListBox::ResetContent()
{
    m_entries.clear();
    SetItemCount(0);
    RefreshAll();
}

std::string CSDKCheckListBox::GetString(int item) const
{
    return item >= 0 && item < GetCount() ? m_entries[static_cast<size_t>(item)].text : std::string();
}

// Out-of-range states are clamped, so 5 becomes indeterminate and -1 unchecked. No event is sent
// from here; a change made by code stays silent, unlike one made through Toggle.
void CSDKCheckListBox::Check(int item, int state)
{
    if (item < 0 || item >= GetCount())
        return;
    m_entries[static_cast<size_t>(item)].check = std::clamp(state, kCheckListUnchecked, kCheckListIndeterminate);
    RefreshRow(static_cast<size_t>(item));
}

int CSDKCheckListBox::GetCheck(int item) const
{
    return item >= 0 && item < GetCount() ? m_entries[static_cast<size_t>(item)].check : kCheckListUnchecked;
}

void CSDKCheckListBox::SetItemData(int item, intptr_t data)
{
    if (item >= 0 && item < GetCount())
        m_entries[static_cast<size_t>(item)].data = data;
}

intptr_t CSDKCheckListBox::GetItemData(int item) const
{
    return item >= 0 && item < GetCount() ? m_entries[static_cast<size_t>(item)].data : 0;
}

int CSDKCheckListBox::HandleMessage(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    OnChildNotify(message, wParam, lParam, nullptr);
    return 1;
}

// Only a draw message for a separator entry is handled. In every other case *result is left as it
// was, and result itself may be null.
bool CSDKCheckListBox::OnChildNotify(unsigned message, uintptr_t /*wParam*/, intptr_t lParam, intptr_t* result)
{
    if (message != kDrawItem || !m_separators || !lParam)
        return false;
    const auto* draw = reinterpret_cast<const CSDKCheckListDrawItem*>(lParam);
    if (!draw->dc || !IsSeparatorItem(draw->item))
        return false;
    DrawSeparator(*draw->dc, draw->rect);
    if (result)
        *result = 1;
    return true;
}

void CSDKCheckListBox::Cleanup(wxWindow* list)
{
    // The cast gives null for a null pointer as well as for another kind of window, so one test
    // covers both.
    auto* box = dynamic_cast<CSDKCheckListBox*>(list);
    if (!box)
        return;
    // The entries and their texts stay in the list; only data and check state go back to their
    // defaults.
    for (Entry& entry : box->m_entries) {
        entry.data = 0;
        entry.check = kCheckListUnchecked;
    }
    box->RefreshAll();
}

bool CSDKCheckListBox::IsSeparatorItem(int item) const
{
    return item >= 0 && item < GetCount()
        && CSDKCheckListIsSeparator(m_separators, m_entries[static_cast<size_t>(item)].text);
}

void CSDKCheckListBox::DrawSeparator(wxDC& dc, const tagRECT& rect) const
{
    const CSDKEtchedLine line = CSDKCheckListEtchedLine(rect);
    // Without a pen, DrawRectangle fills exactly the given width and height. An outline would
    // cover the one-pixel runs in the pen's colour.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.DrawRectangle(line.fill.left, line.fill.top, line.fill.right - line.fill.left, line.fill.bottom - line.fill.top);
    for (const CSDKEtchRun& run : line.runs) {
        dc.SetBrush(wxBrush(EtchColour(run.colour)));
        dc.DrawRectangle(run.rect.left, run.rect.top, run.rect.right - run.rect.left, run.rect.bottom - run.rect.top);
    }
}

void CSDKCheckListBox::OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const
{
    // A separator paints its whole place itself, selected or not.
    if (IsSeparatorItem(static_cast<int>(n)))
        return;
    wxVListBox::OnDrawBackground(dc, rect, n);
}

void CSDKCheckListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const
{
    const int item = static_cast<int>(n);
    if (IsSeparatorItem(item)) {
        DrawSeparator(dc, tagRECT{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height});
        return;
    }
    const Entry& entry = m_entries[n];
    int flags = 0;
    if (entry.check == kCheckListChecked)
        flags |= wxCONTROL_CHECKED;
    else if (entry.check == kCheckListIndeterminate)
        flags |= wxCONTROL_UNDETERMINED;
    // The renderer takes a non-const window, while this override is const; hence the cast.
    wxRendererNative::Get().DrawCheckBox(const_cast<CSDKCheckListBox*>(this), dc, CheckRect(rect), flags);
    const bool selected = IsSelected(n);
    dc.SetTextForeground(wxSystemSettings::GetColour(selected ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_WINDOWTEXT));
    dc.SetFont(GetFont());
    // The text starts 13 + 3 * 2 = 19 pixels into the row: a margin of 2, the box of 13, then a
    // gap of 4.
    const int textX = rect.x + kCheckSize + 3 * kCheckMargin;
    const int textY = rect.y + (rect.height - dc.GetCharHeight()) / 2;
    dc.DrawText(wxString::FromUTF8(entry.text), textX, textY);
}

wxCoord CSDKCheckListBox::OnMeasureItem(size_t /*n*/) const
{
    // The taller of text and check box sets the row height: a character height of 15 gives 19, one
    // of 10 gives 17.
    return std::max(GetCharHeight() + 2 * kCheckMargin, kCheckSize + 2 * kCheckMargin);
}

wxRect CSDKCheckListBox::CheckRect(const wxRect& item) const
{
    return {item.x + kCheckMargin, item.y + (item.height - kCheckSize) / 2, kCheckSize, kCheckSize};
}

void CSDKCheckListBox::Toggle(int item)
{
    if (item < 0 || item >= GetCount())
        return;
    // The state changes before the event goes out, so a handler that calls GetCheck sees the new
    // value.
    Check(item, CSDKCheckListToggled(GetCheck(item)));
    wxCommandEvent event(wxEVT_CHECKLISTBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(item);
    ProcessWindowEvent(event);
}

void CSDKCheckListBox::OnLeftDown(wxMouseEvent& event)
{
    // A click on an entry's check box toggles it, as in a check list box.
    const int item = VirtualHitTest(event.GetPosition().y);
    if (item != wxNOT_FOUND && !IsSeparatorItem(item)) {
        const wxRect rect = GetItemRect(static_cast<size_t>(item));
        if (CheckRect(rect).Contains(event.GetPosition()))
            Toggle(item);
    }
    // Skipping lets the list window go on to handle the click itself, such as moving the
    // selection.
    event.Skip();
}

void CSDKCheckListBox::OnLeftDoubleClick(wxMouseEvent& event)
{
    // Anywhere on an entry, the separator too.
    const int item = VirtualHitTest(event.GetPosition().y);
    // The first press of a double click has already gone through OnLeftDown, so on the check box
    // itself the two toggles cancel out for a two-state entry; elsewhere on the row the state
    // changes once.
    if (item != wxNOT_FOUND)
        Toggle(item);
    event.Skip();
}

void CSDKCheckListBox::OnKey(wxKeyEvent& event)
{
    // A plain space is consumed here. With a modifier held, or with nothing selected, the key
    // passes on to the list window.
    if (event.GetKeyCode() == WXK_SPACE && event.GetModifiers() == wxMOD_NONE && GetSelection() != wxNOT_FOUND) {
        Toggle(GetSelection());
        return;
    }
    event.Skip();
}
