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

long LvFontComboBox::RowsDrawn()
{
    return g_rowsDrawn.load();
}

void LvFontComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const
{
    if (item < 0 || unsigned(item) >= GetCount())
        return;
    const std::string name = GetString(unsigned(item)).utf8_string();
    LvFontItemColours colours;
    colours.highlight = Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    colours.highlightText = Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT));
    colours.buttonText = Rgb(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT));
    colours.background = Rgb(GetBackgroundColour());
    const wxFont font = FaceFont(name, LvComboFont::kItemPoints, false);
    dc.SetFont(font);
    const wxCoord textHeight = dc.GetTextExtent(wxString::FromUTF8(name)).GetHeight();
    const LvFontItemLook look = LvComboFont::DrawItem(item, (flags & wxODCB_PAINTING_SELECTED) != 0, name, colours,
        rect.x, rect.y, rect.height, textHeight);
    if (!look.draw)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Colour(look.background)));
    dc.DrawRectangle(rect);
    dc.SetFont(FaceFont(look.face, look.points, look.bold));
    dc.SetTextForeground(Colour(look.text));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.DrawText(wxString::FromUTF8(look.face), look.x, look.y);
    if (!(flags & wxODCB_PAINTING_CONTROL))
        ++g_rowsDrawn;
}

wxCoord LvFontComboBox::OnMeasureItem(size_t item) const
{
    // Tall enough for the row's own face.
    wxCoord height = wxOwnerDrawnComboBox::OnMeasureItem(item);
    if (item < GetCount()) {
        const wxFont font = FaceFont(GetString(unsigned(item)).utf8_string(), LvComboFont::kItemPoints, false);
        int w = 0, h = 0;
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
