// The grid kit's list window on wx: a report-style list of our own, a header
// with column dividers over rows that CAD_GridDrawItem paints, the in-place
// editors as child windows with id kGridEditorId, and the clipboard copy.
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcbuffer.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/dialogs/CAD_EditMenu.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/KtGridDialogs.h"
#include "core/dialogs/KtGridList.h"
#include "core/dialogs/KtGridRules.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtDialog.h"
#include "core/util/KtData.h"
#include "core/util/KtStatus.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

wxColour ToWx(PfColorRef c)
{
    return wxColour(PfRefRed(c), PfRefGreen(c), PfRefBlue(c));
}

PfColorRef FromWx(const wxColour& c)
{
    return PfRgb(c.Red(), c.Green(), c.Blue());
}

PfColorRef Average(const wxColour& a, double wa, const wxColour& b, double wb)
{
    auto mix = [&](int x, int y) { return uint8_t(std::clamp(int(x * wa + y * wb), 0, 255)); };
    return PfRgb(mix(a.Red(), b.Red()), mix(a.Green(), b.Green()), mix(a.Blue(), b.Blue()));
}

wxFont ListFont()
{
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}

int MeasuredRowHeight()
{
    wxScreenDC dc;
    dc.SetFont(ListFont());
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", &w, &h);
    return std::max(16, int(h));
}

KtGridKey KeyOf(int code)
{
    switch (code) {
    case WXK_TAB: return KtGridKey::Tab;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return KtGridKey::Enter;
    case WXK_ESCAPE: return KtGridKey::Escape;
    case WXK_SPACE: return KtGridKey::Space;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return KtGridKey::PageUp;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return KtGridKey::PageDown;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return KtGridKey::Home;
    case WXK_END:
    case WXK_NUMPAD_END: return KtGridKey::End;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return KtGridKey::Left;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return KtGridKey::Right;
    case WXK_UP:
    case WXK_NUMPAD_UP: return KtGridKey::Up;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return KtGridKey::Down;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return KtGridKey::Delete;
    default: return KtGridKey::Other;
    }
}

// Draws a row's parts on a device context, offset below the header.
class DcPainter : public KtGridPainter {
public:
    DcPainter(wxDC& dc, wxWindow* window, int top) : m_dc(dc), m_window(window), m_top(top) {}
    wxRect R(const tagRECT& r) const { return wxRect(r.left, r.top + m_top, r.right - r.left, r.bottom - r.top); }
    void FillRect(const tagRECT& r, PfColorRef colour) override
    {
        m_dc.SetPen(*wxTRANSPARENT_PEN);
        m_dc.SetBrush(wxBrush(ToWx(colour)));
        m_dc.DrawRectangle(R(r));
    }
    void Line(int x1, int y1, int x2, int y2, PfColorRef colour) override
    {
        m_dc.SetPen(wxPen(ToWx(colour)));
        m_dc.DrawLine(x1, y1 + m_top, x2, y2 + m_top);
    }
    void Text(const tagRECT& r, const char* text, PfColorRef colour, int align) override
    {
        const wxRect rect = R(r);
        if (rect.width <= 0)
            return;
        m_dc.SetTextForeground(ToWx(colour));
        const wxString shown = wxControl::Ellipsize(wxString::FromUTF8(text), m_dc, wxELLIPSIZE_END, rect.width);
        int flags = wxALIGN_CENTER_VERTICAL | wxALIGN_LEFT;
        if (align == 1)
            flags = wxALIGN_CENTER_VERTICAL | wxALIGN_RIGHT;
        else if (align == 2)
            flags = wxALIGN_CENTER_VERTICAL | wxALIGN_CENTER_HORIZONTAL;
        m_dc.DrawLabel(shown, rect, flags);
    }
    void CheckBox(const tagRECT& r, bool ticked, bool inactive) override
    {
        int flags = ticked ? int(wxCONTROL_CHECKED) : 0;
        if (inactive)
            flags |= wxCONTROL_DISABLED;
        wxRendererNative::Get().DrawCheckBox(m_window, m_dc, R(r), flags);
    }
    void Image(const tagRECT& r, const void* image, PfColorRef back) override
    {
        // The owner's pictures are wxBitmaps.
        FillRect(r, back);
        if (const auto* bitmap = static_cast<const wxBitmap*>(image); bitmap && bitmap->IsOk()) {
            const wxRect rect = R(r);
            m_dc.DrawBitmap(*bitmap, rect.x + (rect.width - bitmap->GetWidth()) / 2,
                rect.y + (rect.height - bitmap->GetHeight()) / 2, true);
        }
    }
    void FocusRect(const tagRECT& r) override { wxRendererNative::Get().DrawFocusRect(m_window, m_dc, R(r), 0); }
    void BoldText(bool bold) override
    {
        wxFont font = m_window->GetFont();
        if (bold)
            font.MakeBold();
        m_dc.SetFont(font);
    }

private:
    wxDC& m_dc;
    wxWindow* m_window;
    int m_top;
};

class GridWindow;

// The in-place editors hand their keys and focus to the list.
class EditField : public wxTextCtrl {
public:
    EditField(wxWindow* parent, const wxRect& r, const wxString& text)
        : wxTextCtrl(parent, kGridEditorId, text, r.GetPosition(), r.GetSize(),
              wxTE_PROCESS_ENTER | wxTE_PROCESS_TAB | wxBORDER_NONE | wxWANTS_CHARS)
    {
    }
};

class GridWindow : public wxWindow, public KtGridView {
public:
    GridWindow(wxWindow* parent, int id, const wxRect& rect, uint32_t styles)
        : wxWindow(parent, id, rect.GetPosition(), rect.GetSize(),
              wxWANTS_CHARS | wxCLIP_CHILDREN | ((styles & kListStaticEdge) ? wxBORDER_STATIC : wxBORDER_SUNKEN)),
          m_list(*this, styles)
    {
        SetName("KtGridList");
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetFont(ListFont());
        m_rowHeight = MeasuredRowHeight() + 2;
        m_headerHeight = m_rowHeight + 4;
        Colours();
        KtGridRegister(KtPf(this), &m_list);
        Bind(wxEVT_PAINT, &GridWindow::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, &GridWindow::OnLeft, this);
        Bind(wxEVT_LEFT_DCLICK, &GridWindow::OnLeft, this);
        Bind(wxEVT_LEFT_UP, &GridWindow::OnLeftUp, this);
        Bind(wxEVT_MOTION, &GridWindow::OnMotion, this);
        Bind(wxEVT_RIGHT_DOWN, &GridWindow::OnRight, this);
        Bind(wxEVT_RIGHT_DCLICK, &GridWindow::OnRight, this);
        Bind(wxEVT_MOUSEWHEEL, &GridWindow::OnWheel, this);
        Bind(wxEVT_KEY_DOWN, &GridWindow::OnKey, this);
        Bind(wxEVT_SET_FOCUS, &GridWindow::OnFocus, this);
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            Refresh();
            e.Skip();
        });
        Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& e) {
            Colours();
            Refresh();
            e.Skip();
        });
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { EndDrag(); });
        // A close of the dialog is watched so that an editor does not check
        // its text while the dialog goes.
        if (wxWindow* top = wxGetTopLevelParent(this)) {
            top->Bind(wxEVT_CLOSE_WINDOW, &GridWindow::OnParentClose, this);
        }
    }
    ~GridWindow() override
    {
        if (wxWindow* top = wxGetTopLevelParent(this))
            top->Unbind(wxEVT_CLOSE_WINDOW, &GridWindow::OnParentClose, this);
        KtGridUnregister(KtPf(this));
    }
    bool AcceptsFocusFromKeyboard() const override { return true; }
    KtGridList& List() { return m_list; }

    // ---- KtGridView ---------------------------------------------------
    void OpenEditor(const tagRECT& cell, bool check, const std::string& text, bool ticked) override
    {
        DropEditor();
        const wxRect r(cell.left, cell.top + m_headerHeight, cell.right - cell.left, cell.bottom - cell.top);
        if (check) {
            auto* box = new wxCheckBox(this, kGridEditorId, wxString(), wxDefaultPosition, wxDefaultSize,
                wxWANTS_CHARS);
            const wxSize best = box->GetBestSize();
            box->SetSize(r.x + (r.width - best.x) / 2, r.y + (r.height - best.y) / 2, best.x, best.y);
            box->SetValue(ticked);
            m_check = box;
            m_editor = box;
        } else {
            auto* field = new EditField(this, r, wxString::FromUTF8(text));
            field->SetFont(GetFont());
            field->SelectAll();
            field->DiscardEdits();
            m_field = field;
            m_editor = field;
        }
        m_editor->Bind(wxEVT_KEY_DOWN, &GridWindow::OnEditorKey, this);
        m_editor->Bind(wxEVT_KILL_FOCUS, &GridWindow::OnEditorFocusLost, this);
        if (m_field) {
            m_field->Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) {});
            // The shared edit-field menu in place of the toolkit's own.
            m_field->Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
                if (m_field)
                    OpenEditorMenu(m_field->ClientToScreen(e.GetPosition()));
            });
            m_field->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) {
                if (m_field)
                    OpenEditorMenu(e.GetPosition());
            });
        }
    }
    void CloseEditor() override { DropEditor(); }
    std::string EditorText() override { return m_field ? m_field->GetValue().utf8_string() : std::string(); }
    bool EditorModified() override { return m_field && m_field->IsModified(); }
    bool EditorTicked() override { return m_check && m_check->GetValue(); }
    void ResetEditorText(const std::string& text) override
    {
        if (!m_field)
            return;
        m_field->ChangeValue(wxString::FromUTF8(text));
        m_field->SelectAll();
        m_field->DiscardEdits();
    }
    void SelectEditorText() override
    {
        if (m_field)
            m_field->SelectAll();
    }
    void FocusEditor() override
    {
        if (m_editor)
            m_editor->SetFocus();
    }
    void FocusList() override { SetFocus(); }
    void FocusNextControl(bool forward) override
    {
        Navigate(forward ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
    }
    void SendCancel() override
    {
        if (auto* dialog = dynamic_cast<wxDialog*>(wxGetTopLevelParent(this))) {
            wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
            cancel.SetEventObject(dialog);
            wxPostEvent(dialog, cancel);
        }
    }
    void Repaint(int) override { Refresh(); }
    void ScrollIntoView(int row, int) override
    {
        if (row < 0)
            return;
        const int page = PageRows();
        int first = m_first;
        if (row < first)
            first = row;
        else if (row >= first + page)
            first = row - page + 1;
        SetFirst(first);
    }
    int PageRows() override
    {
        return std::max(1, (GetClientSize().y - m_headerHeight) / m_rowHeight);
    }
    int RowHeight() override { return m_rowHeight; }
    int ScrollX() override { return 0; }
    int FirstVisibleRow() override { return m_first; }
    void Warn(int id, const std::string& text) override { CAD_MsgDispatch(kMsgWarning, id, text.c_str()); }
    PfWindow* Window() override { return KtPf(this); }
    bool FocusInGrid() override
    {
        const wxWindow* focus = wxWindow::FindFocus();
        return focus == this || (focus && m_editor && focus == m_editor);
    }
    int TextWidth(const std::string& text) override
    {
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        return dc.GetTextExtent(wxString::FromUTF8(text)).x;
    }
    int ClientWidth() override { return GetClientSize().x; }

    // A cell's rectangle in screen pixels.
    wxRect CellOnScreen(int row, int column)
    {
        const tagRECT c = m_list.CellRect(row, column);
        const wxPoint at = ClientToScreen(wxPoint(c.left, c.top + m_headerHeight));
        return wxRect(at.x, at.y, c.right - c.left, c.bottom - c.top);
    }

private:
    void OpenEditorMenu(wxPoint at)
    {
        if (at == wxDefaultPosition)
            at = wxPoint(-1, -1);
        // The menu runs its own loop: the editor stays (a focus leaving for
        // the menu is no focus lost to another window).
        m_menuOpen = true;
        wxWeakRef<wxTextCtrl> field(m_field);
        CAD_EditContextMenu(KtPf(m_field), at.x, at.y);
        m_menuOpen = false;
        if (field)
            field->SetFocus();
    }
    // Tells the dialog what the list did, as a control tells its dialog.
    void Notify(int code)
    {
        wxWindow* dialog = GetParent();
        if (!dialog)
            return;
        KtNmHdr header;
        header.hwndFrom = KtPf(this);
        header.idFrom = static_cast<uintptr_t>(GetId());
        header.code = code;
        KtDlgSend(KtPf(dialog), KtDlgMsg::ControlNotify, GetId(), reinterpret_cast<intptr_t>(&header));
    }
    void Colours()
    {
        const wxColour window = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        m_list.windowColour = FromWx(window);
        const int depth = wxDisplayDepth();
        if (depth > 8)
            m_list.readOnlyColour = Average(face, 0.33, window, 0.67);
        else if (depth == 8)
            m_list.readOnlyColour = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
        else
            m_list.readOnlyColour = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        m_list.selectionColour = Average(highlight, 0.5, window, 0.5);
        m_list.lineColour = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW));
        m_list.highlightColour = FromWx(highlight);
        m_list.highlightTextColour = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
        m_list.textColour = FromWx(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    }
    void SetFirst(int first)
    {
        first = std::clamp(first, 0, std::max(0, m_list.Rows() - PageRows()));
        if (first == m_first)
            return;
        m_first = first;
        PlaceEditor();
        Refresh();
    }
    void PlaceEditor()
    {
        if (!m_editor || !m_list.EditorOpen())
            return;
        const tagRECT c = m_list.CellRect(m_list.EditorRow(), m_list.EditorColumn());
        const wxRect r(c.left, c.top + m_headerHeight, c.right - c.left - 1, c.bottom - c.top - 1);
        if (m_check) {
            const wxSize best = m_check->GetBestSize();
            m_check->Move(r.x + (r.width - best.x) / 2, r.y + (r.height - best.y) / 2);
        } else {
            m_editor->SetSize(r);
        }
        m_editor->Show(r.y >= m_headerHeight);
    }
    void DropEditor()
    {
        if (!m_editor)
            return;
        wxWindow* editor = m_editor;
        m_editor = nullptr;
        m_field = nullptr;
        m_check = nullptr;
        editor->Unbind(wxEVT_KILL_FOCUS, &GridWindow::OnEditorFocusLost, this);
        editor->Hide();
        // The editor may be in the middle of its own event; it goes after
        // it, unless the list took it along first.
        wxWeakRef<wxWindow> gone(editor);
        wxTheApp->CallAfter([gone] {
            if (gone)
                gone->Destroy();
        });
        Refresh();
    }
    int DividerAt(int x) const
    {
        int right = 0;
        for (int c = 0; c < m_list.Columns(); ++c) {
            right += m_list.Column(c).width;
            if (std::abs(x - right) <= 3)
                return c;
        }
        return -1;
    }

    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        const wxSize size = GetClientSize();
        const wxColour window = ToWx(m_list.windowColour);
        dc.SetBackground(wxBrush(window));
        dc.Clear();
        dc.SetFont(GetFont());
        // The body's background, column by column.
        const bool vert = !(m_list.Flags() & kGridNoVertLines) && m_list.IsGrid();
        int x = (m_list.Styles() & kListSortHeader) ? 0 : -1;
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (int c = 0; c < m_list.Columns(); ++c) {
            const int w = m_list.Column(c).width;
            if (m_list.IsGrid()) {
                dc.SetBrush(wxBrush(ToWx(m_list.Column(c).readOnly ? m_list.readOnlyColour : m_list.windowColour)));
                dc.DrawRectangle(x, m_headerHeight, w + 1, size.y - m_headerHeight);
            }
            x += w;
            if (vert) {
                dc.SetPen(wxPen(ToWx(m_list.lineColour)));
                dc.DrawLine(x, m_headerHeight, x, size.y);
                dc.SetPen(*wxTRANSPARENT_PEN);
            }
        }
        if (m_list.IsGrid() && m_list.Columns() > 0 && x < size.x) {
            dc.SetBrush(wxBrush(ToWx(m_list.readOnlyColour)));
            dc.DrawRectangle(x + 1, m_headerHeight, size.x - x, size.y - m_headerHeight);
        }
        // The rows.
        DcPainter painter(dc, this, m_headerHeight);
        const int last = std::min(m_list.Rows(), m_first + PageRows() + 1);
        for (int r = m_first; r < last; ++r) {
            KtGridDrawItem item;
            item.listView = KtPf(this);
            item.painter = &painter;
            item.item = r;
            item.rect = {0, (r - m_first) * m_rowHeight, std::max(size.x, m_list.TotalWidth()),
                (r - m_first + 1) * m_rowHeight};
            item.state = m_list.Row(r).selected ? kGridItemSelected : 0;
            if (m_list.IsGrid())
                CAD_GridDrawItem(KtPf(GetParent()), GetId(), &item);
            else
                PlainRow(painter, item);
        }
        // The header with its dividers.
        wxRendererNative& renderer = wxRendererNative::Get();
        int left = 0;
        for (int c = 0; c < m_list.Columns(); ++c) {
            const int w = m_list.Column(c).width;
            wxHeaderButtonParams params;
            params.m_labelText = wxString::FromUTF8(std::string(m_list.Title(c)));
            params.m_labelFont = GetFont();
            renderer.DrawHeaderButton(this, dc, wxRect(left, 0, w, m_headerHeight), 0, wxHDR_SORT_ICON_NONE,
                &params);
            left += w;
        }
        if (left < size.x)
            renderer.DrawHeaderButton(this, dc, wxRect(left, 0, size.x - left, m_headerHeight), 0);
    }
    void PlainRow(DcPainter& painter, const KtGridDrawItem& item)
    {
        const bool selected = m_list.Row(item.item).selected;
        if (selected)
            painter.FillRect(item.rect, m_list.highlightColour);
        int x = 0;
        for (int c = 0; c < m_list.Columns(); ++c) {
            const int w = m_list.Column(c).width;
            const std::string text(m_list.Cell(item.item, c));
            painter.Text({x + 6, item.rect.top, x + w - 1, item.rect.bottom}, text.c_str(),
                selected ? m_list.highlightTextColour : m_list.textColour, m_list.Column(c).format);
            x += w;
        }
    }
    void OnLeft(wxMouseEvent& e)
    {
        if (e.GetY() < m_headerHeight) {
            const int divider = DividerAt(e.GetX());
            if (divider >= 0) {
                m_drag = divider;
                m_dragFrom = e.GetX();
                m_dragWidth = m_list.Column(divider).width;
                m_list.HeaderDrag(true);
                CaptureMouse();
            }
            return;
        }
        SetFocus();
        if (!m_list.IsGrid()) {
            PlainClick(e);
            return;
        }
        wxWeakRef<wxWindow> alive(this);
        m_list.Click(e.GetX(), e.GetY() - m_headerHeight, e.ControlDown(), e.ShiftDown(), e.ButtonDClick());
        if (!alive)
            return;
        Refresh();
        Notify(e.ButtonDClick() ? kGridNotifyDoubleClick : kGridNotifyClick);
    }
    void PlainClick(wxMouseEvent& e)
    {
        int row = -1, column = -1;
        if (m_list.HitTest(e.GetX(), e.GetY() - m_headerHeight, row, column)) {
            if (e.ControlDown() && m_list.MultiSelect())
                m_list.Row(row).selected = !m_list.Row(row).selected;
            else
                m_list.SelectOnly(row);
        }
        Refresh();
    }
    void OnLeftUp(wxMouseEvent&) { EndDrag(); }
    void EndDrag()
    {
        if (m_drag < 0)
            return;
        m_drag = -1;
        if (HasCapture())
            ReleaseMouse();
        m_list.HeaderDrag(false);
        PlaceEditor();
    }
    void OnMotion(wxMouseEvent& e)
    {
        if (m_drag >= 0) {
            m_list.Column(m_drag).width = std::max(4, m_dragWidth + e.GetX() - m_dragFrom);
            PlaceEditor();
            Refresh();
            return;
        }
        SetCursor(e.GetY() < m_headerHeight && DividerAt(e.GetX()) >= 0 ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
    }
    void OnRight(wxMouseEvent& e)
    {
        unsigned keys = (e.ControlDown() ? 0x8 : 0) | (e.ShiftDown() ? 0x4 : 0);
        wxWeakRef<wxWindow> alive(this);
        m_list.RightClick(e.GetX(), e.GetY() - m_headerHeight, e.ButtonDClick(), keys);
        if (alive)
            Notify(kGridNotifyRightClick);
    }
    void OnWheel(wxMouseEvent& e)
    {
        const int lines = e.GetWheelRotation() / std::max(1, e.GetWheelDelta()) * std::max(1, e.GetLinesPerAction());
        SetFirst(m_first - lines);
    }
    void OnKey(wxKeyEvent& e)
    {
        const KtGridKey key = KeyOf(e.GetKeyCode());
        if (m_list.IsGrid() && key != KtGridKey::Other && m_list.ListKey(key, e.ControlDown(), e.ShiftDown())) {
            ScrollIntoView(m_list.CurrentRow(), m_list.CurrentColumn());
            Refresh();
            Notify(kGridNotifyKeyDown);
            return;
        }
        if (key == KtGridKey::Tab) {
            Navigate(e.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
            return;
        }
        e.Skip();
    }
    void OnEditorKey(wxKeyEvent& e)
    {
        const KtGridKey key = KeyOf(e.GetKeyCode());
        if (key == KtGridKey::Space && m_check) {
            e.Skip();
            return;
        }
        if (key != KtGridKey::Other && m_list.EditorKey(key, e.ControlDown(), e.ShiftDown())) {
            Refresh();
            Notify(kGridNotifyKeyDown);
            return;
        }
        e.Skip();
    }
    void OnEditorFocusLost(wxFocusEvent& e)
    {
        e.Skip();
        // Only a focus going to another window of the program counts; the
        // check waits until the focus has moved.
        CallAfter([this] {
            if (!m_editor)
                return;
            wxWindow* focus = wxWindow::FindFocus();
            if (!focus || focus == m_editor || m_menuOpen)
                return;
            m_list.EditorFocusLost();
            Refresh();
            Notify(kGridNotifyKeyDown);
        });
    }
    void OnFocus(wxFocusEvent& e)
    {
        e.Skip();
        if (m_drag >= 0)
            return;
        CallAfter([this] {
            if (wxWindow::FindFocus() == this)
                m_list.ListFocusGained();
        });
    }
    void OnParentClose(wxCloseEvent& e)
    {
        m_list.SetClosing(true);
        e.Skip();
    }

    KtGridList m_list;
    int m_rowHeight = 18;
    int m_headerHeight = 22;
    int m_first = 0;
    wxWindow* m_editor = nullptr;
    wxTextCtrl* m_field = nullptr;
    wxCheckBox* m_check = nullptr;
    bool m_menuOpen = false;
    int m_drag = -1;
    int m_dragFrom = 0;
    int m_dragWidth = 0;
};

// What the clipboard holds of the last copy, by format, so that a second
// copy without emptying adds its form beside the first.
struct ClipboardForms {
    std::string text;
    std::string csv;
};
ClipboardForms g_forms;

bool PutOnClipboard(const ClipboardForms& forms)
{
    if (!wxTheClipboard->Open())
        return false;
    auto* both = new wxDataObjectComposite;
    if (!forms.text.empty()) {
        both->Add(new wxTextDataObject(wxString::FromUTF8(forms.text)), true);
    }
    if (!forms.csv.empty()) {
        auto* csv = new wxCustomDataObject(wxDataFormat("text/csv"));
        csv->SetData(forms.csv.size(), forms.csv.data());
        both->Add(csv, forms.text.empty());
    }
    const bool ok = wxTheClipboard->SetData(both);
    wxTheClipboard->Flush();
    wxTheClipboard->Close();
    return ok;
}

} // namespace

PfWindow* CAD_GridCreateList(PfWindow* parent, int id, const tagRECT& rect, uint32_t styles)
{
    wxWindow* p = KtWx(parent);
    if (!p)
        return nullptr;
    auto* w = new GridWindow(p, id, wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top),
        styles);
    return KtPf(w);
}

void CAD_GridMeasureItem(PfWindow*, int controlId, KtGridMeasureItem* item)
{
    if (!item)
        return;
    item->controlId = controlId;
    item->itemHeight = MeasuredRowHeight();
}

bool CAD_GridCellScreenRect(PfWindow* list, int row, int column, tagRECT* rect)
{
    auto* w = dynamic_cast<GridWindow*>(KtWx(list));
    if (!w || !rect || row < 0 || row >= w->List().Rows() || column < 0 || column >= w->List().Columns())
        return false;
    const wxRect r = w->CellOnScreen(row, column);
    *rect = {r.x, r.y, r.x + r.width, r.y + r.height};
    return true;
}

bool CAD_GetChildRect(PfWindow* window, tagRECT* rect)
{
    wxWindow* w = KtWx(window);
    if (!w || !rect)
        return false;
    const wxRect r = w->GetRect();
    *rect = {r.x, r.y, r.x + r.width, r.y + r.height};
    return true;
}

void CAD_GridExport(PfWindow* list, const unsigned char* kinds, int format, bool emptyFirst, bool progress)
{
    KtGridList* g = KtGridFind(list);
    if (!g || g->Rows() == 0 || g->Columns() == 0) {
        CAD_MsgDispatch(kMsgErrorBox, int(kIdsCouldNotLockMemoryCopyFailed));
        return;
    }
    g->Commit(true);
    KtGridExportOptions options;
    options.kinds = kinds;
    options.kindCount = kinds ? g->Columns() : 0;
    options.format = format;
    options.factor = [](uint32_t type) { return KtData::DTCFactor(nullptr, type); };
    std::unique_ptr<wxBusyCursor> busy;
    std::unique_ptr<KtGridKeepSetting> gauge;
    PfUi& ui = PfGetUi();
    std::string message;
    if (progress) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(KtWx(list)));
        char title[512] = {};
        const std::string parentTitle = top ? top->GetTitle().utf8_string() : std::string();
        CAD_MsgFormat(title, sizeof title, nullptr, kIdsCopyingToClipboard, parentTitle.c_str());
        char text[128] = {};
        CAD_MsgLoadString(nullptr, format == kGridExportCsv ? kIdsCSVFormat : kIdsTextFormat, text, sizeof text);
        message = text;
        gauge = std::make_unique<KtGridKeepSetting>(kDisplayFilterGauge, true);
        ui.OpenProgressWindow(list, title);
        options.abort = [&ui, &message](int done, int rows) {
            return !ui.UpdateProgressWindow(message, {}, int(int64_t(done) * 100 / std::max(1, rows)));
        };
    } else {
        busy = std::make_unique<wxBusyCursor>();
    }
    std::string text = KtGridExportText(*g, options);
    if (format == kGridExportCsv) {
        if (emptyFirst)
            g_forms.text.clear();
        g_forms.csv = std::move(text);
    } else {
        if (emptyFirst)
            g_forms.csv.clear();
        g_forms.text = std::move(text);
    }
    if (progress)
        ui.CloseProgressWindow();
    PutOnClipboard(g_forms);
}
