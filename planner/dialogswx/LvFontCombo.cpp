/*
 * Draws a drop-down's rows with each font name in its own face. The pop-up list and the box's own
 * paint overrides both end in DrawRow and MeasureRow, so the closed control and the open list
 * cannot drift apart. DrawRow gathers the system colours and the text height, lets
 * LvComboFont::DrawItem decide the look, and then paints it. The pop-up holds a plain pointer back
 * to the box, which the box's destructor must clear because the pop-up goes later.
 */
#include "planner/dialogswx/LvFontCombo.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <algorithm>
#include <atomic>

#include "planner/app/Dlg_Defaults.h"

wxIMPLEMENT_DYNAMIC_CLASS(LvFontComboBox, wxOwnerDrawnComboBox);

namespace {

std::atomic<long> g_rowsDrawn{ 0 };

uint32_t Rgb(const wxColour& c)
{
    // Red lands in the high byte: red 255, green 128, blue 0 gives 0xFF8000. Colour() undoes
    // exactly this order.
    return (uint32_t(c.Red()) << 16) | (uint32_t(c.Green()) << 8) | uint32_t(c.Blue());
}

wxColour Colour(uint32_t rgb)
{
    return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The name's face at the list's size; a face the machine lacks comes out
// as the toolkit's default face.
wxFont FaceFont(const std::string& face, int points, bool bold)
{
    return wxFont(wxFontInfo(points)
                      .Family(wxFONTFAMILY_ROMAN)
                      .FaceName(wxString::FromUTF8(face))
                      .Weight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL));
}

} // namespace

// The open list: its rows drawn and measured by the box while there is one.
class FontPopup : public wxVListBoxComboPopup {
public:
    explicit FontPopup(const LvFontComboBox& box) : m_box(&box) {}
    void Detach() { m_box = nullptr; }
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override
    {
        if (m_box)
            m_box->DrawRow(dc, rect, item, flags);
    }
    wxCoord OnMeasureItem(size_t item) const override { return m_box ? m_box->MeasureRow(item) : 1; }
    // -1 leaves the row's width to the toolkit, which then measures the text itself.
    wxCoord OnMeasureItemWidth(size_t) const override { return -1; }
    // DrawRow fills each row's background.
    void OnDrawBg(wxDC&, const wxRect&, int, int) const override {}

private:
    const LvFontComboBox* m_box;
};

LvFontComboBox::~LvFontComboBox()
{
    // The base class destroys the pop-up after this destructor has run, so a call arriving in
    // between must find no box. The pointer is null when no list was made here.
    if (m_popup)
        m_popup->Detach();
}

void LvFontComboBox::DoSetPopupControl(wxComboPopup* popup)
{
    if (!popup) {
        m_popup = new FontPopup(*this);
        popup = m_popup;
    }
    wxOwnerDrawnComboBox::DoSetPopupControl(popup);
}

long LvFontComboBox::RowsDrawn()
{
    return g_rowsDrawn.load();
}

void LvFontComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    DrawRow(dc, rect, item, flags);
}

wxCoord LvFontComboBox::OnMeasureItem(size_t item) const
{
    return MeasureRow(item);
}

void LvFontComboBox::DrawRow(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    // A negative item comes when nothing is selected; it must be refused before the cast to
    // unsigned.
    if (item < 0 || unsigned(item) >= GetCount())
        return;
    const std::string name = GetString(unsigned(item)).utf8_string();
    LvFontItemColours colours;
    colours.highlight = Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    colours.highlightText = Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    colours.buttonText = Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    colours.background = Rgb(GetBackgroundColour());
    const wxFont font = FaceFont(name, LvComboFont::kItemPoints, false);
    // The font has to be on the dc before the text is measured, as GetTextExtent uses the current
    // one.
    dc.SetFont(font);
    const wxCoord textHeight = dc.GetTextExtent(wxString::FromUTF8(name)).GetHeight();
    const LvFontItemLook look = LvComboFont::DrawItem(item, (flags & wxODCB_PAINTING_SELECTED) != 0, name, colours,
        rect.x, rect.y, rect.height, textHeight);
    if (!look.draw)
        return;
    // Without a transparent pen the rectangle would get an outline.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Colour(look.background)));
    dc.DrawRectangle(rect);
    dc.SetFont(FaceFont(look.face, look.points, look.bold));
    dc.SetTextForeground(Colour(look.text));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(wxString::FromUTF8(look.face), look.x, look.y);
    // Painting the closed control is not counted, only rows of the list.
    if (!(flags & wxODCB_PAINTING_CONTROL))
        ++g_rowsDrawn;
}

wxCoord LvFontComboBox::MeasureRow(size_t item) const
{
    // Tall enough for the row's own face.
    wxCoord height = GetCharHeight() + 2;
    if (item < GetCount()) {
        const wxFont font = FaceFont(GetString(unsigned(item)).utf8_string(), LvComboFont::kItemPoints, false);
        int w = 0, h = 0;
        // The font is passed in, so the control's own font stays as it is. With a character height
        // of 16 and a face 21 high, the row gets max(18, 25) = 25.
        GetTextExtent(GetString(unsigned(item)), &w, &h, nullptr, nullptr, &font);
        height = std::max<wxCoord>(height, h + 4);
    }
    return height;
}

void LvRegisterFontCombo()
{
    // Naming the class info keeps this file, and with it the class, in the
    // program.
    (void)wxCLASSINFO(LvFontComboBox);
}
