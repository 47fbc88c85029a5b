#pragma once
// A dialog control shown as a liquid-crystal display of 5 × 7 dot cells.
// The cells, glyphs and dot colours are CHvLCDMatrix's; this wrapper binds
// the control and paints them.
#include "util/dialogs/CHvUICtl.h"
#include "util/shared/CHvLCDMatrix.h"

class wxDC;

class CHvUICtlLCD : public CHvUICtl {
public:
    // Binds control id of parent, then starts the display over with
    // columns × rows empty cells; the control, or null when there is none.
    wxWindow* init(wxWindow* parent, int id, int columns, int rows, PfColorRef lit, PfColorRef unlit,
                   PfColorRef background, int dotSize, int dotGap);
    bool setCharacterDotDefinition(int code, const char* pattern);
    // The text into the cells (cut to them), the whole text as the
    // control's text, repainted at once.
    virtual void setWindowText(const char* text);
    // False for a cell outside the grid.
    bool highlightCharacter(int cell, bool on);
    void setColors(const PfColorRef* lit, const PfColorRef* unlit, const PfColorRef* background);
    // Every code from 0 to 255 in every cell in turn, each shown for ms
    // milliseconds, under the wait cursor.
    void PowerOnSelfTest(int ms);

    const CHvLCDMatrix& Matrix() const { return m_matrix; }
    // Paints the display into dc as its paint event does.
    void Paint(wxDC& dc) const;

protected:
    void onPaint() override;
    void onEraseBackground() override {}

private:
    void repaintNow();

    CHvLCDMatrix m_matrix;
};
