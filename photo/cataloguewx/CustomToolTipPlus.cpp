#include "photo/cataloguewx/CustomToolTipPlus.h"

#include <algorithm>

#include <gtk/gtk.h>

#include <wx/dcclient.h>
#include <wx/popupwin.h>
#include <wx/settings.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

// The tip's window: its text on the tooltip colours, painted by itself, in a
// popup that takes neither the focus nor the mouse, so that the next click
// or double click reaches the list under it.
class TipWindow : public wxPopupWindow {
public:
    TipWindow(wxWindow* parent, const wxString& text, int width) : wxPopupWindow(parent, wxBORDER_SIMPLE)
    {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        m_lines = wxSplit(text, '\n', '\0');
        int w = 0, h = 0;
        for (const wxString& line : m_lines) {
            const wxSize extent = dc.GetTextExtent(line.empty() ? wxString(" ") : line);
            w = std::max(w, std::min(extent.x, width));
            h += extent.y;
            m_lineHeight = std::max(m_lineHeight, extent.y);
        }
        SetClientSize(w + 2 * kPadding, h + 2 * kPadding);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC paint(this);
            paint.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK)));
            paint.Clear();
            paint.SetFont(GetFont());
            paint.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
            int y = kPadding;
            for (const wxString& line : m_lines) {
                paint.DrawText(line, kPadding, y);
                y += m_lineHeight;
            }
        });
    }

private:
    static constexpr int kPadding = 4;
    wxArrayString m_lines;
    int m_lineHeight = 0;
};

} // namespace

CustomToolTipPlus::CustomToolTipPlus(wxWindow* owner, int) : m_pOwner(owner) {}

CustomToolTipPlus::~CustomToolTipPlus()
{
    if (m_pWindow)
        m_pWindow->Destroy();
    m_pWindow = nullptr;
}

void CustomToolTipPlus::AddTip(wxWindow* control, const TipDataPlus& data)
{
    m_pControl = control;
    m_data = data;
}

void CustomToolTipPlus::ShowAtCursor()
{
    if (m_pWindow)
        m_pWindow->Destroy();
    m_pWindow = nullptr;
    wxWindow* parent = m_pControl ? m_pControl : m_pOwner;
    if (!parent)
        return;
    // The lines end in carriage return and line feed; the label breaks at
    // line feeds.
    wxString text = wxString::FromUTF8(m_data.text);
    text.Replace("\r\n", "\n");
    text.Trim();
    m_pWindow = new TipWindow(parent, text, m_nWidth);
    const wxPoint at = wxGetMousePosition();
    const wxSize size = m_pWindow->GetSize();
    m_pWindow->Position(m_bCentred ? at - wxSize(size.x / 2, size.y / 2) : at + wxSize(12, 16), wxSize(0, 0));
    m_pWindow->Show();
    // A tip is only looked at: the pointer's clicks go through it to the
    // window beneath, so that it never stands in the way of the next click.
    if (GtkWidget* widget = m_pWindow->GetHandle()) {
        cairo_region_t* none = cairo_region_create();
        gtk_widget_input_shape_combine_region(widget, none);
        cairo_region_destroy(none);
    }
    m_pWindow->Refresh();
    m_pWindow->Update();
}
