#pragma once
// What text runs ask of the application, answered from the tables: font rows
// of the font table (names, character sets, the record's face and width
// ratio), the palette of the drawing being written or read, the colours and
// text variables of the current drawing, and character advances measured by
// Pango in the row's face. Every program that shows drawings installs it at
// start-up through KtDwgInstallServices.
#include "core/text/KtTextFragment.h"

class KtDwgTextServices : public KtTextServices {
public:
    bool FindFont(const std::string& name, std::uint32_t& row) const override;
    std::uint32_t DefaultFont() const override;
    std::string FontName(std::uint32_t row) const override;
    int FontCharset(std::uint32_t row) const override;
    // The row's face, bold and italic from the flags for an outline face, in
    // the em a text of height 1 is drawn at, widened as the row stretches the
    // face at widthFactor (KtGeFontRecord), so that the renderer draws each
    // glyph as wide as it measures here.
    bool Advances(std::uint32_t row, double widthFactor, std::uint32_t flags, const std::string& text,
                  std::vector<double>& advances) const override;
    // The row's average width at its own width factor, stretched as Advances
    // stretches the face; half an em for a row without one.
    double AverageAdvance(std::uint32_t row, double widthFactor) const override;
    bool DrawingTextVariables(double& aspect, double& tabWidth) const override;
    bool PaletteEntry(const KtDbDrawing* drawing, std::int32_t color, std::string& name,
                      std::uint32_t& rgb) const override;
    bool PaletteColor(const KtDbDrawing* drawing, const std::string& name, std::uint32_t rgb,
                      std::int32_t& color) const override;
    bool ColorRgb(const KtDbDrawing* drawing, int layer, std::int32_t color, std::uint32_t& rgb) const override;
    std::int32_t ClosestColor(const KtDbDrawing* drawing, std::uint32_t rgb) const override;
    bool DrawingTextHeight(const KtDbDrawing* drawing, double& height) const override;

    // The character set of the font table's row of a face name, -1 when the
    // table has none: what the font texts of the application ask.
    static std::int32_t FaceCharset(const std::string& face);
};
