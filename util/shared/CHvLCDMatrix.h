#pragma once
// The character cells of a dot-matrix display, free of any window: a table of
// 256 glyphs of 5 × 7 dots, a grid of cells placed by the dot size and gap,
// the code and highlight of each cell, and which colour every dot shows. The
// window that paints the display reads the dots from here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfGdiTypes.h"

class CHvLCDMatrix {
public:
    static constexpr int kDotColumns = 5, kDotRows = 7, kGlyphSize = kDotColumns * kDotRows;
    static constexpr int kCodes = 256;
    static constexpr int kEmpty = -1; // a cell that draws nothing

    struct CChar {
        int dotSize = 0, dotGap = 0;
        PfColorRef lit = 0, unlit = 0;
        int x = 0, y = 0; // top-left corner in the control's client coordinates
        int code = kEmpty;
        bool highlighted = false;
    };

    CHvLCDMatrix();

    // Starts over: the glyph table rebuilt, columns × rows empty cells made
    // and placed. A second call replaces the cells of the first. Negative
    // counts give no cells.
    void init(int columns, int rows, PfColorRef lit, PfColorRef unlit, PfColorRef background, int dotSize, int dotGap);

    // Replaces the glyph of code with the first 35 characters of pattern (a
    // shorter pattern is padded with blanks); false for a code outside 0 to
    // 255, changing nothing.
    bool setCharacterDotDefinition(int code, const char* pattern);
    // Blanks every cell, then puts text's bytes into the cells in cell order
    // until either runs out.
    void setText(const std::string& text);
    // Puts code (0 to 255, or -1 for an empty cell) into a cell; false for a
    // cell outside the grid or another code, changing nothing.
    bool setCellCode(int cell, int code);
    // Puts code into every cell; false for a code outside -1 to 255.
    bool setAllCodes(int code);
    // False for a cell outside the grid, changing nothing.
    bool highlightCharacter(int cell, bool on);
    // Each colour given replaces the lit or unlit colour of every cell, or the background.
    void setColors(const PfColorRef* lit, const PfColorRef* unlit, const PfColorRef* background);

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    int CellCount() const { return static_cast<int>(m_cells.size()); }
    PfColorRef Background() const { return m_background; }
    // The cell, or null outside the grid.
    const CChar* Cell(int cell) const;
    // The 35 characters of code's glyph; empty for a code outside 0 to 255.
    std::string Glyph(int code) const;
    // Whether the dot (column 0 to 4, row 0 to 6) of a glyph is lit.
    bool DotLit(int code, int column, int row) const;
    // The colour the dot of a cell shows, and its square in client
    // coordinates; false for an empty cell or a place outside the grid.
    bool Dot(int cell, int column, int row, PfColorRef& colour, PfRect& square) const;
    // The smallest client size that shows every cell with its 2-pixel margin.
    PfPoint Extent() const;

private:
    void initAlphabet();

    int m_columns = 0, m_rows = 0;
    PfColorRef m_background = 0;
    std::array<std::array<char, kGlyphSize>, kCodes> m_table{};
    std::vector<CChar> m_cells;
};
