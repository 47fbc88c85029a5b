// A drawing made or opened by the drawing core becomes a landscape drawing:
// planner layers and fields, older files brought up to date, symbols
// checked against the catalogue, and a file converted from another type
// moved out of the way of the planner's own layers and symbols.
#include <string>
#include <vector>

#include "core/app/CAD_DocFile.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtDwgSelection.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/entities/KtProperty.h"
#include "core/landscape/LvDlg_SymbolMismatch.h"
#include "core/landscape/LvDwg.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/landscape/LvPoly.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtColor.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblSymbol.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfTextCodec.h"

namespace {

constexpr int kCmdNewDrawing = 111;
constexpr int kCmdOpenDrawing = 112;
// Compared with an entity's Class(); the walk inside a symbol definition tests Type() instead, so
// the two numbers must not be mixed.
constexpr int kSymbolInsertClass = 7;
// A converted drawing's own layers take this prefix and colour.
constexpr const char* kImportedLayerPrefix = "zzDwg";
constexpr int32_t kImportedLayerColour = 15;
// A converted symbol's old name is kept up to this many characters.
constexpr size_t kImportedSymbolNameChars = 64;
// Pen colours: by layer, black (never darkened) and white.
constexpr int32_t kColourByLayer = -1;
constexpr int32_t kColourBlack = 0;
constexpr int32_t kColourWhite = 7;
// White pens go straight to the palette row closest to this grey, without being averaged with
// black.
constexpr PfColorRef kSilver = 0xC0C0C0;
// The least lightness, on the scale of GetHLS, at which a colour counts as too light: 191 is left
// alone, 192 is darkened.
constexpr int kLightness = 192;
constexpr double kDarken = 0.92;
// A group with this bit set is treated as one entity and its members are not visited when colours
// are darkened.
constexpr int kGroupWhole = 1;
// The row of the file-type table of the drawing core's own drawings.
constexpr int32_t kCoreDrawingFilter = 1;
// Rows of the drawing's linear and area unit tables.
constexpr int32_t kLinearMillimeters = 5;
constexpr int32_t kLinearFeetInchFraction = 8;
constexpr int32_t kAreaSquareFeet = 1;
constexpr int32_t kAreaSquareMeters = 6;

// Removes every field of an entity; true when it had any.
bool RemoveFields(KtDbEntity* entity)
{
    if (!entity || entity->GetFieldCount() == 0)
        return false;
    std::vector<KtDbFieldExchangeItem> items(entity->GetFieldCount() + 1);
    KtDbFieldsExchange exchange;
    exchange.values = items.data();
    exchange.count = entity->GetFieldCount();
    // The exchange is filled from the entity first and goes back with only its count changed; a
    // count of zero writes an empty field list.
    entity->GetFields(exchange);
    exchange.count = 0;
    entity->SetFields(exchange);
    return true;
}

// The first characters of a UTF-8 text, cut at a character boundary.
std::string FirstCharacters(const std::string& text, size_t characters)
{
    size_t at = 0;
    size_t count = 0;
    while (at < text.size() && count < characters) {
        ++at;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they are taken along with its
        // first byte. With a limit of 1, the bytes C3 A9 61 are cut after A9, giving two bytes and
        // one whole character.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
        ++count;
    }
    return text.substr(0, at);
}

// Collects the definitions before the callers start renaming rows, so a rename cannot disturb the
// walk. Empty rows are skipped, and a null table gives an empty list. The pointers are borrowed
// from the table.
std::vector<KtDbSymbol*> Definitions(KtTbl_SYMBOL* symbols)
{
    std::vector<KtDbSymbol*> out;
    if (!symbols)
        return out;
    int first = 0;
    unsigned count = 0;
    symbols->GetRange(&first, &count);
    for (unsigned i = 0; i < count; ++i)
        if (KtDbSymbol* symbol = symbols->SymbolAt(first + int(i)))
            out.push_back(symbol);
    return out;
}

} // namespace

// The landscape work for a new or opened drawing runs first and the base class finishes every
// command. Other commands go straight to the base class.
int LvDwg::PostProcess(int command)
{
    if (command == kCmdNewDrawing) {
        if (KtDwgSelection* selection = Selection())
            selection->UserClear(true, true);
    } else if (command == kCmdOpenDrawing) {
        if (PostProcessOpen(kCmdOpenDrawing)) {
            // This has to follow PostProcessOpen, which creates the planner layers. The modified
            // flag is cleared after it, so that opening alone does not mark the drawing as
            // changed.
            SetLayerCurrent(LvLayers::kAnnotation, true);
            if (KtDbDrawing* host = EntityHost())
                host->SetDrawingModifiedFlag(false);
        }
        // Cleared only now because PostProcessOpen reads the flag to choose between its two paths.
        FileInfo().flags &= ~kDocConverted;
    }
    return KtDwg::PostProcess(command);
}

bool LvDwg::PostProcessOpen(int /*command*/)
{
    const int kind = AppKind();
    const KtDwgFileInfo& info = FileInfo();
    auto* symbols = dynamic_cast<KtTbl_SYMBOL*>(GetSymbolPtr());
    // A file not converted, or read through the drawing core's own type
    // (its layers and symbols are the planner's kind), is the program's own
    // drawing.
    if (!(info.flags & kDocConverted) || info.sourceFilter == kCoreDrawingFilter ||
        info.sourceFilter == KtDwgGetHost().NativeFilter()) {
        // The field rows must exist before any entity is brought up to date, because LvFields
        // finds a field by its name in this table.
        InitFields(kind);
        InitLayers(kind, LvLayers::kMiscellaneous);
        const int version = info.version;
        // From this version on nothing has to be converted, so only the catalogue check remains.
        if (version >= kFirstCurrentVersion) {
            SymbolMismatch();
            return true;
        }
        for (KtDbSymbol* symbol : Definitions(symbols)) {
            // A definition keeps no fields. One that has no object ID yet is looked up in the
            // catalogue by its name, and stays at -1 when the name is unknown there.
            RemoveFields(symbol);
            if (symbol->ObjectID() == -1 && App()) {
                const int id = App()->LookupObjectID(symbol->Name().c_str(), -1);
                if (id != -1)
                    symbol->SetObjectID(id);
            }
        }
        if (KtDbList* list = GetListMain())
            for (KtDbEntity* entity : *list) {
                // A valid insert is converted as an insert and skips the poly test. An entity of
                // this class that LvInsert does not accept still gets its chance as a poly.
                if (entity->Class() == kSymbolInsertClass) {
                    LvInsert insert(entity);
                    if (insert.IsValid()) {
                        Fields()->UpdateVersion(&insert, version);
                        continue;
                    }
                }
                LvPoly poly(entity);
                if (poly.IsValid())
                    Fields()->UpdateVersion(&poly, version);
            }
        // Runs after the conversion, so that the dialog works on a drawing whose object IDs have
        // already been moved out of the old fields.
        SymbolMismatch();
        return true;
    }

    // A file of another type, converted.
    InitLayers(kind, LvLayers::kMiscellaneous);
    // The handle is asked for after InitLayers, which puts the planner layers in place.
    const int importHandle = Layers()->Handle(LvLayers::kImport);
    auto* pens = dynamic_cast<KtTbl_PEN*>(GetPenPtr());
    // Merged once before the loop, since every entity of every converted symbol shares this one
    // pen. It stays -1 when there is no pen table.
    const int byLayerPen = pens ? pens->Merge(-1, -1, -1) : -1;
    for (KtDbSymbol* symbol : Definitions(symbols)) {
        // Copied before SetName, because the table row is still found under the old name. "Oak"
        // becomes "_Oak", and a name of 100 characters becomes the underscore and its first 64.
        const std::string old = symbol->Name();
        const std::string renamed = "_" + FirstCharacters(old, kImportedSymbolNameChars);
        symbol->SetName(renamed.c_str());
        symbols->RenameSymbolRow(old, renamed);
        symbol->SetLayer(importHandle);
        RemoveFields(symbol);
        if (KtDbList* list = symbol->GetEntList(-1))
            for (KtDbEntity* entity : *list)
                entity->SetPen(byLayerPen, true);
    }
    if (auto* layers = dynamic_cast<KtTbl_LAYER*>(GetLayerPtr())) {
        int first = 0;
        unsigned count = 0;
        layers->GetRange(&first, &count);
        // Walks from the last row to the first. With no rows the start is first - 1 and the loop
        // does not run.
        for (int row = first + int(count) - 1; row >= first; --row) {
            const std::string name = layers->GetRowName(row);
            if (LvLayers::IsPlannerLayer(name.c_str()))
                continue;
            // A layer that already has the prefix, in any letter case, is not given it twice. A
            // name shorter than five characters cannot match.
            if (PfTextCodec::CompareNoCase(name.substr(0, 5), kImportedLayerPrefix) == 0)
                continue;
            KtLayer layer;
            // The row is read whole so that only its colour changes. The rename below happens even
            // when the data cannot be read: "Walls" becomes "zzDwg:Walls".
            if (layers->GetRowData(row, &layer, sizeof layer)) {
                layer.colour = kImportedLayerColour;
                layers->SetRowData(row, &layer, sizeof layer);
            }
            layers->SetRowName(row, (std::string(kImportedLayerPrefix) + ":" + name).c_str());
        }
    }
    // The converted file's own field rows must go before InitFields adds the planner's; in the
    // other order the planner's would be wiped too.
    if (KtTblSort* fields = GetFieldPtr())
        fields->ZeroContents();
    InitFields(kind);
    // Setting 67 non-zero is U.S. customary units: feet and inches with a
    // fraction and square feet; otherwise millimetres and square metres.
    const bool us = KtIni::GetBoolean(kMeasurementSystem) != 0;
    SetUnitLinearType(us ? kLinearFeetInchFraction : kLinearMillimeters);
    // The fraction precision follows the unit system, 3 for feet and inches and 2 for millimetres,
    // while areas take two decimals in both.
    SetUnitLinearFracPrec(us ? 3 : 2);
    SetUnitAreaType(us ? kAreaSquareFeet : kAreaSquareMeters);
    SetUnitAreaDecPrec(2);
    if (KtDbDrawing* host = EntityHost())
        host->SetDrawingModifiedFlag(false);
    return true;
}

// The class is checked before the cast, so null or any entity that is no symbol definition gives
// false untouched.
bool LvDwg::UpdateVersion(KtDbEntity* symbol, uint16_t version)
{
    return symbol && symbol->Class() == KtDbSymbol::kClass ? UpdateVersion(static_cast<KtDbSymbol*>(symbol), int(version))
                                                           : false;
}

// Renames an older definition to the catalogue's common name, strips its fields and darkens its
// light colours. True means that something was changed.
bool LvDwg::UpdateVersion(KtDbSymbol* symbol, int version)
{
    if (!symbol || version >= kFirstCurrentVersion)
        return false;
    bool changed = false;
    if (symbol->ObjectID() != -1 && App()) {
        const std::string common = App()->CommonName(symbol->ObjectID());
        // Names that differ only in letter case are left alone, and an empty common name means
        // there is nothing to rename to.
        if (!common.empty() && PfTextCodec::CompareNoCase(symbol->Name(), common) != 0) {
            const std::string old = symbol->Name();
            symbol->SetName(common.c_str());
            auto* table = dynamic_cast<KtTbl_SYMBOL*>(GetSymbolPtr());
            // Searched by pointer, because the symbol already has its new name while the row still
            // carries the old one.
            if (table && table->FindSymbolPtr(symbol) != -1) {
                table->RenameSymbolRow(old, common);
                changed = true;
            }
        }
    }
    if (RemoveFields(symbol))
        changed = true;
    if (KtDbList* list = symbol->GetEntList(-1))
        for (KtDbEntity* entity : *list) {
            if (entity->Type() == KtDbInsert::kType) {
                // The insert itself is not recoloured; the parts of the definition it shows are,
                // and only one level down.
                KtDbSymbol* inserted = static_cast<KtDbInsert*>(entity)->GetDefinition();
                if (KtDbList* parts = inserted ? inserted->GetEntList(-1) : nullptr)
                    for (KtDbEntity* part : *parts)
                        changed = DarkenColor(part) || changed;
            } else if (entity->Type() == KtDbGroup::kType &&
                       (static_cast<KtDbGroup*>(entity)->Flags() & kGroupWhole) != kGroupWhole) {
                if (KtDbList* members = static_cast<KtDbGroup*>(entity)->GetEntList())
                    for (KtDbEntity* member : *members)
                        changed = DarkenColor(member) || changed;
            } else {
                // The call stands to the left of the || so that it runs for every entity, even
                // once changed is true.
                changed = DarkenColor(entity) || changed;
            }
        }
    return changed;
}

// Replaces a light pen colour by a darker one from the palette and tells whether it did. By-layer
// and black pens are kept, as is everything when the drawing has no palette.
bool LvDwg::DarkenColor(KtDbEntity* entity)
{
    if (!entity)
        return false;
    const int32_t colour = entity->PenColor();
    if (colour == kColourByLayer || colour == kColourBlack)
        return false;
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(GetPalettePtr());
    if (!palette)
        return false;
    if (colour == kColourWhite) {
        entity->SetPenColor(KtTbl_PALETTE::PALtoCOLOR(palette->FindClosestRow(kSilver)));
        return true;
    }
    const PfColorRef rgb = entity->Property().PenRGB(this);
    int hue = 0, lightness = 0, saturation = 0;
    KtColor(rgb).GetHLS(hue, lightness, saturation);
    if (lightness < kLightness)
        return false;
    const PfColorRef darker = KtColor::Average(rgb, 0x000000, kDarken);
    // A pen colour is a palette entry, not an RGB value, so the result is the row nearest to the
    // darker shade rather than the exact shade.
    entity->SetPenColor(KtTbl_PALETTE::PALtoCOLOR(palette->FindClosestRow(darker)));
    return true;
}

bool LvDwg::SymbolMismatch()
{
    LvDlg_SymbolMismatch dialog(*this, nullptr);
    dialog.DoModal();
    return false;
}
