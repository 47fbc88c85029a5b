#pragma once
// What a text entity asks of its drawing, answered from the drawing's own
// tables: the justification table's rows and names, the font table's names,
// kinds and former vector fonts, the colour table's names, the palette's
// kind, and the drawing's tab width and match-properties font variable.
// Installed for the whole process when the drawing library starts, unless a
// host is installed already. Without a table registry (or for a drawing that
// is no drawing of this library) the text's own default answers stand, and
// the formula expansion and the exchange colour numbers keep their stand-in
// answers until their subsystems provide them.
#include <cstdint>
#include <string>

#include "core/entities/KtDbText.h"

class KtDwg;
class KtDbDrawing;
class KtTbl;

class KtDwgTextHost : public KtTextEntityHost {
public:
    // The drawing behind an entity-side drawing; none for another kind.
    static KtDwg* DrawingOf(KtDbDrawing* drawing);
    // Whether the table has that row; asked first so that a row a text names
    // but the table lacks gives the text's quiet answer, not the missing-row
    // report.
    static bool HasRow(KtTbl& table, std::int32_t row);

    bool AlignmentData(std::int32_t row, std::uint32_t& data) override;
    bool FindAlignmentRow(std::uint32_t data, std::int32_t& row) override;
    std::string AlignmentName(std::int32_t row) override;
    std::string FontName(std::int32_t row) override;
    bool IsTrueTypeFont(std::int32_t row) override;
    std::int32_t MapVectorFonts(KtDbDrawing* drawing, const char* name, std::int32_t number, const char* text,
                                int& flags, double& widthFactor) override;
    double DrawingTabWidth(KtDbDrawing* drawing) override;
    bool ChangeFont(KtDbDrawing* drawing) override;
    std::string ColorName(KtDbDrawing* drawing, std::int32_t color) override;
    bool IsACADPalette(KtDbDrawing* drawing) override;
    // The fixed AutoCAD colour index of a colour index.
    int AcadColorIndex(std::int32_t color) override;
};
