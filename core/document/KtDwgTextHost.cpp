/*
 * Answers a text entity's questions from the tables of the active registry and from the drawing
 * behind the entity's host. Apart from IsTrueTypeFont and AcadColorIndex, the overrides fall back
 * to the base class when their table or drawing is absent; a table that is there but lacks the row
 * gives false or an empty string instead. One host object serves the process, and a static
 * installer puts it in at load and takes it out at exit.
 */
#include "core/document/KtDwgTextHost.h"

#include <cstdint>

#include "core/document/KtDwg.h"
#include "core/document/KtDwgEntityHost.h"
#include "core/tables/KtAcadColor.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblFontSource.h"
#include "core/tables/KtTblFonts.h"
#include "core/tables/KtTblPalette.h"
#include "geometry/records/KtGeFontRecord.h"

namespace {

// An application-wide table of the registry, or a drawing's own one.
KtTbl* TableOf(int id, KtDwg* drawing = nullptr)
{
    // Looked up on each call and not kept, so a registry that becomes active or goes away later is
    // noticed.
    KtTables* tables = KtTables::Active();
    return tables ? tables->GetTablePtr(id, drawing) : nullptr;
}

// The cast passes a null table on as null, so callers need one test for a missing registry, a
// missing table and a table of another type.
KtTbl_FONT* Fonts() { return dynamic_cast<KtTbl_FONT*>(TableOf(kTblIdFont)); }

} // namespace

bool KtDwgTextHost::HasRow(KtTbl& table, std::int32_t row)
{
    int first = 0;
    unsigned count = 0;
    table.GetRange(&first, &count);
    // The end is computed in 64 bits so that first + count cannot wrap. With first 0 and count 5,
    // rows 0 to 4 pass and 5 fails; with count 0 no row passes. The not-in-table value is refused
    // on its own, whatever the range says.
    return row != Hv::kidNotInTable && row >= first && std::int64_t(row) < std::int64_t(first) + count;
}

KtDwg* KtDwgTextHost::DrawingOf(KtDbDrawing* drawing)
{
    auto* host = dynamic_cast<KtDwgEntityHost*>(drawing);
    return host ? &host->Drawing() : nullptr;
}

bool KtDwgTextHost::AlignmentData(std::int32_t row, std::uint32_t& data)
{
    KtTbl* table = TableOf(kTblIdJustification);
    if (!table)
        return KtTextEntityHost::AlignmentData(row, data);
    if (!HasRow(*table, row))
        return false;
    const KtRow* r = table->GetRowPtr(row);
    std::uint32_t value = 0;
    // The row must hold exactly the four bytes of the value. A row of another size is refused
    // before the copy, and data keeps the caller's value on every failure here.
    if (!r || r->GetDataCount() != sizeof value || r->GetData(&value, sizeof value) != sizeof value)
        return false;
    data = value;
    return true;
}

bool KtDwgTextHost::FindAlignmentRow(std::uint32_t data, std::int32_t& row)
{
    KtTbl* table = TableOf(kTblIdJustification);
    if (!table)
        return KtTextEntityHost::FindAlignmentRow(data, row);
    // The search writes to a local, so row changes only when a match was found.
    int found = Hv::kidNotInTable;
    if (!table->FindRowData(&data, sizeof data, &found))
        return false;
    row = found;
    return true;
}

std::string KtDwgTextHost::AlignmentName(std::int32_t row)
{
    KtTbl* table = TableOf(kTblIdJustification);
    if (!table)
        return KtTextEntityHost::AlignmentName(row);
    return HasRow(*table, row) ? table->GetRowName(row) : std::string();
}

std::string KtDwgTextHost::FontName(std::int32_t row)
{
    KtTbl_FONT* fonts = Fonts();
    if (!fonts)
        return KtTextEntityHost::FontName(row);
    return HasRow(*fonts, row) ? fonts->GetRowName(row) : std::string();
}

bool KtDwgTextHost::IsTrueTypeFont(std::int32_t row)
{
    KtTbl_FONT* fonts = Fonts();
    // There is no fallback to the base class here: without a font table the answer is simply no.
    if (!fonts || !HasRow(*fonts, row))
        return false;
    KtGeFontRecord record;
    // The type is a set of bits of which only the TrueType one counts, so a record with further
    // bits set still answers yes.
    return fonts->GetFontRecord(row, record) && (std::uint32_t(record.fontType) & kFontTypeTrueType) != 0;
}

// A null or empty name counts as no name and selects the lookup by number. Any negative row from
// the font table is folded into -1.
std::int32_t KtDwgTextHost::MapVectorFonts(KtDbDrawing* drawing, const char* name, std::int32_t number,
                                           const char* text, int& flags, double& widthFactor)
{
    KtTbl_FONT* fonts = Fonts();
    if (!fonts)
        return KtTextEntityHost::MapVectorFonts(drawing, name, number, text, flags, widthFactor);
    // By the name an old drawing gives, else by its face number.
    const int row = name && *name ? fonts->MapVectorFonts(name, text, flags, widthFactor)
                                  : fonts->MapVectorFonts(number, text, flags, widthFactor);
    // No row (an empty table has no default font either): the text keeps its own.
    return row >= 0 ? row : -1;
}

double KtDwgTextHost::DrawingTabWidth(KtDbDrawing* drawing)
{
    KtDwg* dwg = DrawingOf(drawing);
    return dwg ? dwg->TabWidth() : KtTextEntityHost::DrawingTabWidth(drawing);
}

bool KtDwgTextHost::ChangeFont(KtDbDrawing* drawing)
{
    KtDwg* dwg = DrawingOf(drawing);
    return dwg ? dwg->ChangeFont() != 0 : KtTextEntityHost::ChangeFont(drawing);
}

std::string KtDwgTextHost::ColorName(KtDbDrawing* drawing, std::int32_t color)
{
    KtDwg* dwg = DrawingOf(drawing);
    auto* colors = dynamic_cast<KtTbl_COLOR*>(TableOf(kTblIdColor, dwg));
    // The colour table is requested even when dwg is null; testing both pointers here keeps such a
    // table from being used without a drawing.
    if (!dwg || !colors)
        return KtTextEntityHost::ColorName(drawing, color);
    // The colour table names its own rows (By-Layer and the sixteen fixed
    // colours) and, from index 16, the drawing's palette rows; an index it
    // lacks (the by-pen value among them) has no name.
    if (!HasRow(*colors, color))
        return std::string();
    // The buffer starts as an empty string and is read only when the table reports success.
    char name[kTblTextBuffer] = "";
    return colors->GetRowName(color, name, sizeof name, dwg) ? std::string(name) : std::string();
}

bool KtDwgTextHost::IsACADPalette(KtDbDrawing* drawing)
{
    KtDwg* dwg = DrawingOf(drawing);
    if (!dwg)
        return KtTextEntityHost::IsACADPalette(drawing);
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(dwg->GetPalettePtr());
    return palette && palette->IsACADPalette() != 0;
}

int KtDwgTextHost::AcadColorIndex(std::int32_t color)
{
    return CAD_ColorToAcadIndex(color);
}

namespace {

// Must stay above the installer: static objects of one source file are built in order of
// definition and destroyed in reverse, so the host exists for the installer's whole life.
KtDwgTextHost g_textHost;

// Installs the host when the library is loaded, leaving one that was
// installed before it in place; at exit it takes its own one out again.
struct KtDwgTextHostInstall {
    KtDwgTextHostInstall()
    {
        // The setter returns the host it replaces, which serves as the query too: ours goes in
        // first, and if another one comes back, that one is swapped in again.
        if (KtTextEntityHost* before = KtSetTextEntityHost(&g_textHost))
            KtSetTextEntityHost(before);
    }
    ~KtDwgTextHostInstall()
    {
        // The same swap in reverse: the slot is emptied to learn what it held, and a host other
        // than ours is put back.
        KtTextEntityHost* current = KtSetTextEntityHost(nullptr);
        if (current != &g_textHost)
            KtSetTextEntityHost(current);
    }
    // A copy would run the destructor's removal a second time, so copying is ruled out.
    KtDwgTextHostInstall(const KtDwgTextHostInstall&) = delete;
    KtDwgTextHostInstall& operator=(const KtDwgTextHostInstall&) = delete;
} g_textHostInstall;

} // namespace
