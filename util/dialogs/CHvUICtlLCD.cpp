/*
 * Paints a dot-matrix display into a bound dialog control. Changes go to m_matrix first, and Paint
 * then redraws the control from that matrix alone. init has to bind the control before anything
 * shows, because repaintNow does nothing without a window.
 */
#include "util/dialogs/CHvUICtlLCD.h"

#include <wx/dcbuffer.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace {

wxColour Colour(PfColorRef c)
{
    return wxColour(PfRefRed(c), PfRefGreen(c), PfRefBlue(c));
}

} // namespace

wxWindow* CHvUICtlLCD::init(wxWindow* parent, int id, int columns, int rows, PfColorRef lit, PfColorRef unlit,
                            PfColorRef background, int dotSize, int dotGap)
{
    if (!Init(parent, id))
        return nullptr;
    // wxAutoBufferedPaintDC in onPaint requires this style. Nothing is erased beforehand, so Paint
    // must cover the whole client area itself.
    m_window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_matrix.init(columns, rows, lit, unlit, background, dotSize, dotGap);
    m_window->Refresh(false);
    return m_window;
}

bool CHvUICtlLCD::setCharacterDotDefinition(int code, const char* pattern)
{
    // Requests no repaint, unlike the text, highlight and colour setters.
    return m_matrix.setCharacterDotDefinition(code, pattern);
}

void CHvUICtlLCD::setWindowText(const char* text)
{
    const std::string whole = text ? text : "";
    m_matrix.setText(whole);
    CHvUICtl::setWindowText(whole.c_str());
    repaintNow();
}

bool CHvUICtlLCD::highlightCharacter(int cell, bool on)
{
    if (!m_matrix.highlightCharacter(cell, on))
        return false;
    repaintNow();
    return true;
}

void CHvUICtlLCD::setColors(const PfColorRef* lit, const PfColorRef* unlit, const PfColorRef* background)
{
    m_matrix.setColors(lit, unlit, background);
    repaintNow();
}

void CHvUICtlLCD::PowerOnSelfTest(int ms)
{
    wxBusyCursor wait;
    for (int code = 0; code < CHvLCDMatrix::kCodes; ++code) {
        m_matrix.setAllCodes(code);
        repaintNow();
        if (ms > 0)
            wxMilliSleep(static_cast<unsigned long>(ms));
    }
}

void CHvUICtlLCD::repaintNow()
{
    if (!m_window)
        return;
    m_window->Refresh(false);
    // Refresh alone would wait for the event loop. PowerOnSelfTest blocks that loop with its
    // sleeps, so without Update its steps would not be seen.
    m_window->Update();
}

void CHvUICtlLCD::Paint(wxDC& dc) const
{
    const wxSize size = m_window ? m_window->GetClientSize() : wxSize(0, 0);
    dc.SetPen(*wxTRANSPARENT_PEN);
    // The background goes down first over the full client area, so gaps between dots and any
    // margin outside the grid keep that colour.
    dc.SetBrush(wxBrush(Colour(m_matrix.Background())));
    dc.DrawRectangle(0, 0, size.GetWidth(), size.GetHeight());
    for (int cell = 0; cell < m_matrix.CellCount(); ++cell)
        for (int row = 0; row < CHvLCDMatrix::kDotRows; ++row)
            for (int column = 0; column < CHvLCDMatrix::kDotColumns; ++column) {
                PfColorRef colour = 0;
                PfRect square;
                // A dot for which the matrix returns false is not drawn, which leaves the
                // background showing there.
                if (!m_matrix.Dot(cell, column, row, colour, square))
                    continue;
                dc.SetBrush(wxBrush(Colour(colour)));
                dc.DrawRectangle(square.x, square.y, square.width, square.height);
            }
}

void CHvUICtlLCD::onPaint()
{
    wxAutoBufferedPaintDC dc(m_window);
    Paint(dc);
}
