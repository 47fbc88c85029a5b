#include "util/dialogs/CFlatControls.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

namespace {

wxColour System(HvSysColour c)
{
    switch (c) {
    case HvSysColour::kWindow:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
    case HvSysColour::kWindowText:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    case HvSysColour::kHighlight:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    case HvSysColour::kHighlightText:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    case HvSysColour::kButtonFace:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    case HvSysColour::kButtonHighlight:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    case HvSysColour::kButtonShadow:
        return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    }
    return *wxBLACK;
}

wxColour Colour(const HvFaceStep& step)
{
    return step.sysColour ? System(step.colour) : wxColour(PfRefRed(step.rgb), PfRefGreen(step.rgb), PfRefBlue(step.rgb));
}

// A small picture drawn from rows of characters: '#' the ink, '.' the
// magenta that is left out.
wxBitmap FromRows(const std::vector<const char*>& rows, const wxColour& ink)
{
    const int h = static_cast<int>(rows.size());
    const int w = h ? static_cast<int>(std::char_traits<char>::length(rows[0])) : 0;
    wxImage image(w, h);
    image.InitAlpha();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool on = rows[static_cast<size_t>(y)][x] == '#';
            image.SetRGB(x, y, on ? ink.Red() : 255, on ? ink.Green() : 0, on ? ink.Blue() : 255);
            image.SetAlpha(x, y, on ? 255 : 0);
        }
    return wxBitmap(image);
}

const std::vector<const char*> kArrow = {
    "..................", "..................", "..................", "..................", "..................",
    "..................", "..................", "......#######.....", ".......#####......", "........###.......",
    ".........#........", "..................", "..................", "..................", "..................",
    "..................", "..................", "..................", "..................",
};

} // namespace

wxBitmap HvControlBitmap(int bitmapId)
{
    const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    switch (bitmapId) {
    case 3000: // expanded marker
        return FromRows({"#########", "#.......#", "#.......#", "#.......#", "#.#####.#", "#.......#", "#.......#",
                         "#.......#", "#########"},
                        ink);
    case 3001: // collapsed marker
        return FromRows({"#########", "#.......#", "#...#...#", "#...#...#", "#.#####.#", "#...#...#", "#...#...#",
                         "#.......#", "#########"},
                        ink);
    case 3003: // categorized: groups with items below them
        return FromRows({"................", ".######.........", ".######.........", "................",
                         "...#.#######....", "................", "...#.#######....", "................",
                         ".######.........", ".######.........", "................", "...#.#######....",
                         "................", "...#.#######....", "................", "................"},
                        ink);
    case 3004: // alphabetic: A over Z with an arrow
        return FromRows({"................", "..##......#.....", ".#..#.....#.....", ".####.....#.....",
                         ".#..#.....#.....", ".#..#.....#.....", "..........#.....", ".####.....#.....",
                         "....#.....#.....", "...#....#####...", "..#......###....", ".####.....#.....",
                         "................", "................", "................", "................"},
                        ink);
    case 3005:
    case 3027: // the 18 × 19 drop-down arrow
        return FromRows(kArrow, ink);
    default:
        return wxBitmap();
    }
}

// --- CFlatComboBox -------------------------------------------------------

CFlatComboBox::CFlatComboBox(wxWindow* parent, int id, const wxPoint& at, const wxSize& size)
    : wxControl(parent, id, at, size, wxBORDER_NONE | wxWANTS_CHARS)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CFlatComboBox::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CFlatComboBox::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CFlatComboBox::OnKey, this);
    Bind(wxEVT_SET_FOCUS, &CFlatComboBox::OnFocus, this);
    Bind(wxEVT_KILL_FOCUS, &CFlatComboBox::OnFocus, this);
}

wxSize CFlatComboBox::DoGetBestSize() const
{
    return wxSize(120, 23);
}

void CFlatComboBox::Clear()
{
    m_entries.clear();
    m_selection = -1;
    SetLabel(wxString());
    Refresh(false);
}

void CFlatComboBox::SetSelection(int index)
{
    m_selection = index >= 0 && index < GetCount() ? index : -1;
    SetLabel(wxString::FromUTF8(GetStringSelection()));
    Refresh(false);
}

std::string CFlatComboBox::GetStringSelection() const
{
    return m_selection >= 0 ? m_entries[static_cast<size_t>(m_selection)] : std::string();
}

int CFlatComboBox::FindString(const std::string& text) const
{
    const auto it = std::find(m_entries.begin(), m_entries.end(), text);
    return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

void CFlatComboBox::Choose(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, GetId());
    event.SetEventObject(this);
    event.SetInt(index);
    event.SetString(wxString::FromUTF8(GetStringSelection()));
    ProcessWindowEvent(event);
}

void CFlatComboBox::Paint(wxDC& dc)
{
    const wxSize size = GetClientSize();
    const PfRect r{0, 0, size.GetWidth(), size.GetHeight()};
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    for (const HvFaceStep& step : HvFlatComboFace(r, HasFocus())) {
        const wxRect rect(step.rect.x, step.rect.y, step.rect.width, step.rect.height);
        switch (step.kind) {
        case HvFaceStep::Kind::kFill:
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(Colour(step)));
            dc.DrawRectangle(rect);
            break;
        case HvFaceStep::Kind::kLine:
            dc.SetPen(wxPen(Colour(step), 1));
            dc.DrawLine(step.rect.x, step.rect.y, step.rect.Right(), step.rect.Bottom());
            break;
        case HvFaceStep::Kind::kFocus:
            wxRendererNative::Get().DrawFocusRect(this, dc, rect);
            break;
        case HvFaceStep::Kind::kText:
            dc.SetTextForeground(Colour(step));
            dc.DrawLabel(wxString::FromUTF8(GetStringSelection()), rect, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
            break;
        case HvFaceStep::Kind::kArrowBitmap:
            dc.DrawBitmap(HvControlBitmap(3027), rect.GetPosition(), true);
            break;
        }
    }
}

void CFlatComboBox::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    Paint(dc);
}

void CFlatComboBox::DropDown()
{
    wxMenu list;
    constexpr int kFirst = 1;
    for (int i = 0; i < GetCount(); ++i)
        list.AppendCheckItem(kFirst + i, wxString::FromUTF8(m_entries[static_cast<size_t>(i)]))->Check(i == m_selection);
    m_dropped = true;
    const int chosen = GetPopupMenuSelectionFromUser(list, wxPoint(0, GetClientSize().GetHeight()));
    m_dropped = false;
    if (chosen != wxID_NONE)
        Choose(chosen - kFirst);
}

void CFlatComboBox::OnLeftDown(wxMouseEvent&)
{
    SetFocus();
    // The list opens once the press is over, so that its release lands in it.
    CallAfter([this] { DropDown(); });
}

void CFlatComboBox::OnKey(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_DOWN:
        Choose(std::min(m_selection + 1, GetCount() - 1));
        break;
    case WXK_UP:
        Choose(std::max(m_selection - 1, 0));
        break;
    case WXK_F4:
    case WXK_SPACE:
        DropDown();
        break;
    default:
        event.Skip();
    }
}

void CFlatComboBox::OnFocus(wxFocusEvent& event)
{
    event.Skip();
    Refresh(false);
}

// --- CFlatDateTimeCtrl ---------------------------------------------------

CFlatDateTimeCtrl::CFlatDateTimeCtrl(wxWindow* parent, int id)
    : wxDatePickerCtrl(parent, id, wxDefaultDateTime, wxDefaultPosition, wxDefaultSize, static_cast<long>(wxDP_DROPDOWN) | static_cast<long>(wxBORDER_NONE))
{
}

// --- CClickButton --------------------------------------------------------

CClickButton::CClickButton(wxWindow* parent, int id, const wxString& label, const wxPoint& at, const wxSize& size)
    : wxControl(parent, id, at, size, wxBORDER_NONE)
{
    SetLabel(label);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The parent's font, as the button takes it at its creation.
    SetFont(parent->GetFont());
    Bind(wxEVT_PAINT, &CClickButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CClickButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_DCLICK, &CClickButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CClickButton::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CClickButton::OnMotion, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CClickButton::OnCaptureLost, this);
}

bool CClickButton::SetFont(const wxFont& font)
{
    const bool changed = wxControl::SetFont(font);
    Refresh(false);
    return changed;
}

void CClickButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
    if (!m_draw)
        return;
    DrawItem item;
    item.id = GetId();
    item.selected = m_click.Pressed();
    item.dc = &dc;
    item.rect = wxRect(GetClientSize());
    m_draw(item);
}

void CClickButton::OnLeftDown(wxMouseEvent&)
{
    m_click.press();
    if (!HasCapture())
        CaptureMouse();
    Refresh(false);
}

void CClickButton::OnMotion(wxMouseEvent& event)
{
    if (m_click.move(wxRect(GetClientSize()).Contains(event.GetPosition())))
        Refresh(false);
}

void CClickButton::OnLeftUp(wxMouseEvent&)
{
    if (HasCapture())
        ReleaseMouse();
    const bool click = m_click.release();
    Refresh(false);
    if (!click)
        return;
    wxCommandEvent command(wxEVT_BUTTON, GetId());
    command.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(command);
}

void CClickButton::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_click.move(false);
    m_click.release();
    Refresh(false);
}

// --- CImageButtonCtrl ----------------------------------------------------

bool CImageButtonCtrl::Create(const char* /*className*/, const char* windowName, long style, const wxRect& rect,
                              wxWindow* parent, int id, void* /*context*/)
{
    if (!parent || !wxControl::Create(parent, id, rect.GetPosition(), rect.GetSize(), style | wxBORDER_SIMPLE))
        return false;
    SetName(windowName ? windowName : "");
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CImageButtonCtrl::OnPaint, this);
    Bind(wxEVT_LEFT_UP, &CImageButtonCtrl::OnLeftUp, this);
    return true;
}

void CImageButtonCtrl::SetImage(const wxBitmap& picture)
{
    m_picture = picture;
    Refresh(false);
}

bool CImageButtonCtrl::SetImageFile(const std::string& path)
{
    // A file that cannot be read is the caller's to report: the toolkit's
    // own error box stays away.
    wxLogNull quiet;
    wxImage image;
    const wxString name = wxString::FromUTF8(path);
    if (path.empty() || !wxFileName::IsFileReadable(name) || !image.LoadFile(name) || !image.IsOk()) {
        ClearImage();
        return false;
    }
    SetImage(wxBitmap(image));
    return true;
}

void CImageButtonCtrl::ClearImage()
{
    m_picture = wxBitmap();
    Refresh(false);
}

void CImageButtonCtrl::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!m_picture.IsOk())
        return;
    // The picture scaled into the button, keeping its proportions.
    const wxSize client = GetClientSize();
    const double scale = std::min(static_cast<double>(client.GetWidth()) / m_picture.GetWidth(),
                                  static_cast<double>(client.GetHeight()) / m_picture.GetHeight());
    const int w = std::max(1, static_cast<int>(m_picture.GetWidth() * scale));
    const int h = std::max(1, static_cast<int>(m_picture.GetHeight() * scale));
    const wxBitmap shown(m_picture.ConvertToImage().Scale(w, h, wxIMAGE_QUALITY_HIGH));
    dc.DrawBitmap(shown, (client.GetWidth() - w) / 2, (client.GetHeight() - h) / 2, true);
}

void CImageButtonCtrl::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (!wxRect(GetClientSize()).Contains(event.GetPosition()))
        return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    click.SetInt(kEventClick);
    ProcessWindowEvent(click);
}

// --- CEditPickerCtrl -----------------------------------------------------

CEditPickerCtrl::CEditPickerCtrl(wxWindow* parent, int id, const wxPoint& at, const wxSize& size)
    : wxControl(parent, id, at, size, wxBORDER_NONE | wxTAB_TRAVERSAL)
{
    m_edit = new wxTextCtrl(this, wxID_ANY);
    m_pick = new wxButton(this, wxID_ANY, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    m_edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        if (m_setting)
            return;
        wxCommandEvent change(wxEVT_TEXT, GetId());
        change.SetEventObject(this);
        change.SetInt(kEventChange);
        change.SetString(m_edit->GetValue());
        ProcessWindowEvent(change);
    });
    m_pick->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        click.SetInt(kEventClick);
        ProcessWindowEvent(click);
    });
    Bind(wxEVT_SIZE, &CEditPickerCtrl::OnSize, this);
    Place();
}

std::string CEditPickerCtrl::GetText() const
{
    return m_edit->GetValue().ToStdString(wxConvUTF8);
}

void CEditPickerCtrl::SetText(const std::string& text)
{
    m_setting = true;
    m_edit->ChangeValue(wxString::FromUTF8(text));
    m_setting = false;
}

void CEditPickerCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    Place();
}

void CEditPickerCtrl::Place()
{
    const wxSize client = GetClientSize();
    const int button = std::min(client.GetWidth(), std::max(24, client.GetHeight()));
    m_edit->SetSize(0, 0, std::max(0, client.GetWidth() - button - 2), client.GetHeight());
    m_pick->SetSize(client.GetWidth() - button, 0, button, client.GetHeight());
}
