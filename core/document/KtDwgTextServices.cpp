/*
 * Serves text runs with fonts, colours, drawing variables and character widths, looking up the
 * active tables on each call and keeping no state of its own. FindFont and DefaultFont produce the
 * font row that the other font methods take, and the measuring methods read that row's record
 * through FontRecord. Colour and height questions go through DrawingOf, which settles the drawing
 * they are answered for. Where a method returns bool, its outputs are meaningful only after true.
 */
#include "core/document/KtDwgTextServices.h"

#include <cmath>
#include <cstring>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgTextHost.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblFontSource.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblPalette.h"
#include "core/text/KtTextPango.h"
#include "geometry/records/KtGeFontRecord.h"

namespace {

using F = KtTextFragment;

// The em, in pixels, at which a face's cell is measured.
constexpr int kMeasuringEm = 2048;
// Without a usable width ratio the average character is this part of an em.
constexpr double kPlainAverage = 0.5;

KtTbl_FONT* Fonts()
{
    KtTables* tables = KtTables::Active();
    return tables ? dynamic_cast<KtTbl_FONT*>(tables->GetTablePtr(kTblIdFont, nullptr)) : nullptr;
}

bool FontRecord(std::uint32_t row, KtGeFontRecord& record)
{
    KtTbl_FONT* fonts = Fonts();
    // The no-font marker is refused before the unsigned row is converted to the signed number the
    // range test takes.
    if (!fonts || row == F::kNoFont || !KtDwgTextHost::HasRow(*fonts, static_cast<std::int32_t>(row)))
        return false;
    return fonts->GetFontRecord(static_cast<int>(row), record);
}

// The drawing of a run's file or rich text; the current drawing without one.
KtDwg* DrawingOf(const KtDbDrawing* drawing)
{
    // The const_cast is needed because the host's DrawingOf takes a pointer to non-const. A given
    // drawing of another kind yields null; it does not fall back to the current drawing.
    if (drawing)
        return KtDwgTextHost::DrawingOf(const_cast<KtDbDrawing*>(drawing));
    return dynamic_cast<KtDwg*>(KtTblDrawing::Active());
}

KtTbl_COLOR* Colors(KtDwg* dwg)
{
    KtTables* tables = KtTables::Active();
    return tables ? dynamic_cast<KtTbl_COLOR*>(tables->GetTablePtr(kTblIdColor, dwg)) : nullptr;
}

} // namespace

// Answers -1 for an unknown face, whereas FontCharset answers 0 for an unknown row, so only here
// can a missing row be told from one whose character set is 0.
std::int32_t KtDwgTextServices::FaceCharset(const std::string& face)
{
    std::uint32_t row = 0;
    KtGeFontRecord record;
    // FindFont is a member, so a temporary object is made for the call; this costs little because
    // the class has no fields.
    if (!KtDwgTextServices().FindFont(face, row) || !FontRecord(row, record))
        return -1;
    return record.charSet;
}

bool KtDwgTextServices::FindFont(const std::string& name, std::uint32_t& row) const
{
    KtTbl_FONT* fonts = Fonts();
    int found = Hv::kidNotInTable;
    // A negative row is refused even if the name parsed, since the cast below would turn it into a
    // huge unsigned row.
    if (!fonts || name.empty() || !fonts->ParseName(name.c_str(), &found) || found < 0)
        return false;
    row = static_cast<std::uint32_t>(found);
    return true;
}

std::uint32_t KtDwgTextServices::DefaultFont() const
{
    KtTbl_FONT* fonts = Fonts();
    const int row = fonts ? fonts->GetDefaultFont() : -1;
    return row >= 0 ? static_cast<std::uint32_t>(row) : F::kNoFont;
}

std::string KtDwgTextServices::FontName(std::uint32_t row) const
{
    KtTbl_FONT* fonts = Fonts();
    if (!fonts || row == F::kNoFont || !KtDwgTextHost::HasRow(*fonts, static_cast<std::int32_t>(row)))
        return std::string();
    return fonts->GetRowName(static_cast<int>(row));
}

int KtDwgTextServices::FontCharset(std::uint32_t row) const
{
    KtGeFontRecord record;
    return FontRecord(row, record) ? record.charSet : 0;
}

bool KtDwgTextServices::Advances(std::uint32_t row, double widthFactor, std::uint32_t flags, const std::string& text,
                                 std::vector<double>& advances) const
{
    // Cleared before the first check, so the early failures leave an empty list and not the widths
    // of an earlier call.
    advances.clear();
    KtGeFontRecord record;
    if (!FontRecord(row, record))
        return false;
    // The face name sits in a fixed array that may be filled to its last byte without a
    // terminator; strnlen stops at the array's end.
    const std::string face(record.faceName, strnlen(record.faceName, sizeof record.faceName));
    const double stretch = record.Stretch(widthFactor);
    // Written as a negated comparison so that a NaN stretch is refused as well; stretch <= 0.0
    // would let it through.
    if (face.empty() || !(stretch > 0.0))
        return false;
    // The effects belong to outline faces; a stroke font is drawn plain.
    const bool outline = (static_cast<std::uint32_t>(record.fontType) & kFontTypeTrueType) != 0;
    const bool bold = outline && (flags & F::kBold);
    const bool italic = outline && (flags & F::kItalic);
    // The run's height is the face's outline ascent, so its advances are
    // counted in the em the face is drawn at for that height.
    int cell = 0, leading = 0;
    // The cell comes back in whole pixels, so measuring at a large em keeps the rounding small in
    // proportion.
    if (!KtTextPangoFontMetrics(face, bold, italic, kMeasuringEm, cell, leading))
        return false;
    // Dividing by the measuring em gives the cell height for an em of 1: a cell of 2560 pixels
    // gives 1.25. Without the cast the integer division would give 1.
    const double em = record.EmOfHeight(double(cell) / kMeasuringEm);
    return em > 0.0 && KtTextPangoAdvances(face, bold, italic, stretch * em, text, advances);
}

double KtDwgTextServices::AverageAdvance(std::uint32_t row, double widthFactor) const
{
    KtGeFontRecord record;
    // An unknown row gets stretch 0 and so takes the plain average, which widthFactor does not
    // scale. For a known row, a record ratio of 0.6 and a stretch of 1.5 give 0.9.
    const double stretch = FontRecord(row, record) ? record.Stretch(widthFactor) : 0.0;
    return stretch > 0.0 ? record.widthFactor * stretch : kPlainAverage;
}

bool KtDwgTextServices::DrawingTextVariables(double& aspect, double& tabWidth) const
{
    KtDwg* dwg = DrawingOf(nullptr);
    if (!dwg)
        return false;
    aspect = dwg->TextAspect();
    tabWidth = dwg->TabWidth();
    return true;
}

bool KtDwgTextServices::PaletteEntry(const KtDbDrawing* drawing, std::int32_t color, std::string& name,
                                     std::uint32_t& rgb) const
{
    KtTbl_PALETTE* palette = KtTblPaletteOf(DrawingOf(drawing));
    if (!palette)
        return false;
    // Colour numbers and palette rows are counted differently, so the colour is converted first; a
    // result outside the palette is then refused by the range test.
    const int row = KtTbl_COLOR::COLORtoPAL(color);
    if (!KtDwgTextHost::HasRow(*palette, row))
        return false;
    const PfColorRef value = palette->GetRGB(row);
    // Tested before either output is written, so name and rgb change together or not at all.
    if (value == kColorNone)
        return false;
    name = palette->GetRowName(row);
    rgb = value;
    return true;
}

bool KtDwgTextServices::PaletteColor(const KtDbDrawing* drawing, const std::string& name, std::uint32_t rgb,
                                     std::int32_t& color) const
{
    KtTbl_PALETTE* palette = KtTblPaletteOf(DrawingOf(drawing));
    if (!palette)
        return false;
    int row = Hv::kidNotInTable;
    // The name wins: if the palette knows it, its row is taken even when that row's colour differs
    // from rgb. Only an empty or unknown name leads to the search for the closest colour.
    if (name.empty() || !palette->ParseName(name.c_str(), &row) || row < 0)
        row = palette->FindClosestRow(rgb);
    if (row < 0)
        return false;
    // Converts back from a palette row to a colour number, the opposite way to PaletteEntry.
    color = KtTbl_PALETTE::PALtoCOLOR(row);
    return true;
}

bool KtDwgTextServices::ColorRgb(const KtDbDrawing* drawing, int layer, std::int32_t color, std::uint32_t& rgb) const
{
    KtDwg* dwg = DrawingOf(drawing);
    KtTbl_COLOR* colors = Colors(dwg);
    if (!dwg || !colors)
        return false;
    const PfColorRef value = colors->GetRGB(color, dwg, layer);
    // A colour without an RGB value is reported as a failure, and rgb keeps what the caller had in
    // it.
    if (value == kColorNone)
        return false;
    rgb = value;
    return true;
}

std::int32_t KtDwgTextServices::ClosestColor(const KtDbDrawing* drawing, std::uint32_t rgb) const
{
    return KtTbl_COLOR::FindClosestRow(DrawingOf(drawing), rgb);
}

bool KtDwgTextServices::DrawingTextHeight(const KtDbDrawing* drawing, double& height) const
{
    KtDwg* dwg = DrawingOf(drawing);
    if (!dwg)
        return false;
    height = dwg->TextHeight();
    return true;
}
