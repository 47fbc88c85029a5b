/*
 * Gives entities their view of one drawing: most calls forward to m_drawing, turning integer
 * results into bools and a missing table into a neutral answer such as null, false or kNoRow.
 * Layer, field, pen and symbol tables pass through Cast, which remembers the last cast made for
 * each of them. SaveTables goes further and pins the layer and pen tables for the length of a
 * scope. Name searches write their output row only on a hit, except the parsing of user styles and
 * hatches, which writes a default on failure.
 */
#include "core/document/KtDwgEntityHost.h"

#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbGroup.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/stream/KtLoad.h"
#include "core/tables/KtMaterial.h"
#include "core/tables/KtTblSymbol.h"
#include "core/tables/KtTblEntList.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/CAD_Str.h"
#include "core/tables/KtTblPalette.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtStatus.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

// The flag of walker 30's reset: the walk of a new drawing's entity set.
constexpr unsigned kWalkerResetNew = 1;

} // namespace

// Resets the host's own walk first, then that of the entity set; a drawing without an entities
// object gets only the first.
void KtDwgEntityHost::ResetWalkers()
{
    GetReset(0, 0);
    if (KtDbEntities* entities = GetEntitiesObject())
        entities->GetReset(kWalkerResetNew, m_contexts[1]);
}

std::uint32_t KtDwgEntityHost::DBLastUID() const
{
    return m_drawing.DBLastUID();
}

void KtDwgEntityHost::SetDBLastUID(std::uint32_t uid)
{
    m_drawing.SetDBLastUID(uid);
}

// Scans the lists of the entity list table row by row and returns the first match, so the cost
// grows with the number of entities. Rows without a list are skipped. The scan does not descend
// into groups: a member of a group is found only if the group's list is itself a row of the table.
KtDbEntity* KtDwgEntityHost::FindEntityByUID(std::uint32_t uid)
{
    KtTbl_ENTLIST* lists = m_drawing.GetEntListPtr();
    for (int row = 0; lists && row < lists->GetCount(); ++row)
        if (KtDbList* list = lists->GetList(row))
            for (KtDbEntity* entity : list->Entities())
                if (entity->GetUID() == uid)
                    return entity;
    return nullptr;
}

bool KtDwgEntityHost::UndoRecordAdd(KtDbEntity* entity)
{
    return m_drawing.UndoRecordAdd(entity) != 0;
}

bool KtDwgEntityHost::UndoRecordChange(KtDbEntity* entity)
{
    return m_drawing.UndoRecordChange(entity) != 0;
}

bool KtDwgEntityHost::UndoRecordDelete(KtDbEntity* entity)
{
    return m_drawing.UndoRecordDelete(entity) != 0;
}

bool KtDwgEntityHost::UndoGetState(KtUndoState& state)
{
    return m_drawing.UndoGetState(state);
}

bool KtDwgEntityHost::UndoBackup(KtUndoState& state)
{
    return m_drawing.UndoBackup(state);
}

void KtDwgEntityHost::UndoClear()
{
    m_drawing.UndoClear();
}

void KtDwgEntityHost::UpdateState()
{
    KtDwgGetHost().UpdateBarsState();
}

void KtDwgEntityHost::SetDrawingModifiedFlag(bool modified)
{
    // The change goes through the application's host, with the drawing as an argument, instead of
    // being set on the drawing directly.
    KtDwgGetHost().SetModified(m_drawing, modified);
}

KtDbList* KtDwgEntityHost::GetListMain()
{
    return m_drawing.GetListMain();
}

KtPickRecord* KtDwgEntityHost::PickRecord() { return &m_drawing.PickRecord(); }

// New entities go to the add list while the drawing has one, otherwise to the main list.
KtDbList* KtDwgEntityHost::GetAddList()
{
    KtDbList* list = m_drawing.GetAddList();
    return list ? list : m_drawing.GetListMain();
}

std::int32_t KtDwgEntityHost::CurrentLayer() const
{
    // The qualified name calls the KtTblDrawing version directly, bypassing any override further
    // down.
    return m_drawing.KtTblDrawing::CurrentLayer();
}

// Repeats the dynamic_cast only when the table's address or its dynamic type has changed. The
// address alone would not do, since a new table of another class can be allocated where a freed
// one stood. A failed cast is remembered as null in the same way. Each TableCast must serve one
// Table type only, because the stored pointer is cast back without a check.
template <class Table>
Table* KtDwgEntityHost::Cast(KtTbl* table, TableCast& cast) const
{
    const std::type_info* type = table ? &typeid(*table) : nullptr;
    if (table != cast.table || type != cast.type) {
        cast.table = table;
        cast.type = type;
        cast.typed = dynamic_cast<Table*>(table);
    }
    return static_cast<Table*>(cast.typed);
}

// The tables of the layer and field slots, cast straight to their classes
// (GetLayerPtr and GetFieldPtr cast to the sorted table first, which gives
// the same answer).
KtTbl_LAYER* KtDwgEntityHost::Layers() const
{
    // Inside a SaveTables scope the pinned pointer is returned at once, null included, without
    // asking the drawing for the table.
    if (m_tablesHeld)
        return m_heldLayers;
    return Cast<KtTbl_LAYER>(m_drawing.GetTablePtr(kTblIdLayer), m_layers);
}

KtTbl_FIELD* KtDwgEntityHost::Fields() const
{
    // Fields are not pinned by SaveTables, so the table is looked up and checked against the cache
    // on each call, even inside such a scope.
    return Cast<KtTbl_FIELD>(m_drawing.GetTablePtr(kTblIdField), m_fields);
}

KtTbl_PEN* KtDwgEntityHost::Pens() const
{
    if (m_tablesHeld)
        return m_heldPens;
    return Cast<KtTbl_PEN>(m_drawing.GetPenPtr(), m_pens);
}

// Remembers the host's present pin state and then pins the current tables, so scopes can nest: an
// outer scope saves false, an inner one saves true, and unwinding restores true and then false.
// The tables must not be replaced while a scope is open, since the pinned pointers are not checked
// again. A null host makes the whole object do nothing.
KtDwgEntityHost::SaveTables::SaveTables(KtDwgEntityHost* host)
    : m_host(host), m_wasHeld(false), m_layers(nullptr), m_pens(nullptr)
{
    if (!m_host)
        return;
    m_wasHeld = m_host->m_tablesHeld;
    m_layers = m_host->m_heldLayers;
    m_pens = m_host->m_heldPens;
    // Both tables are fetched before m_tablesHeld is set. Set earlier, the flag would make Layers
    // and Pens return the old held pointers instead of looking the tables up. In a nested scope
    // they do return the outer scope's pointers, which keeps both scopes on the same tables.
    KtTbl_LAYER* layers = m_host->Layers();
    KtTbl_PEN* pens = m_host->Pens();
    m_host->m_heldLayers = layers;
    m_host->m_heldPens = pens;
    m_host->m_tablesHeld = true;
}

// Puts back what the constructor saved. Scopes must therefore close in the reverse order of their
// opening, as local objects do.
KtDwgEntityHost::SaveTables::~SaveTables()
{
    if (!m_host)
        return;
    m_host->m_tablesHeld = m_wasHeld;
    m_host->m_heldLayers = m_layers;
    m_host->m_heldPens = m_pens;
}

bool KtDwgEntityHost::GetActuals(std::int32_t pen, std::int32_t* colour, std::int32_t* width,
    std::int32_t* style) const
{
    KtTbl_PEN* pens = Pens();
    return pens && pens->GetActuals(pen, colour, width, style) == 1;
}

std::int32_t KtDwgEntityHost::Merge(std::int32_t colour, std::int32_t width, std::int32_t style)
{
    KtTbl_PEN* pens = Pens();
    // Without a pen table there is nothing to merge into, and kNoRow tells the caller that no pen
    // row was obtained.
    return pens ? pens->Merge(colour, width, style) : kNoRow;
}

// Offers the name without a copy. Null does not mean that the layer is missing: the name may just
// be too long or hold a null character, so callers need LayerName as the fallback. The string is
// not owned by the caller.
const std::string* KtDwgEntityHost::StoredLayerName(std::int32_t layer) const
{
    KtTbl_LAYER* layers = Layers();
    if (!layers)
        return nullptr;
    // A stored name that fits the table's text buffer whole is the name the
    // buffer would hold; others are cut as the buffer cuts them.
    const std::string* stored = layers->HandleName(layer);
    // The strict comparison leaves room for the terminator: a name of kTblTextBuffer - 1
    // characters passes, one of kTblTextBuffer does not.
    if (stored && stored->size() < kTblTextBuffer && stored->find('\0') == std::string::npos)
        return stored;
    return nullptr;
}

std::string KtDwgEntityHost::LayerName(std::int32_t layer) const
{
    // The quick way copies the stored string; only names it turns down go through the fixed buffer
    // below. A layer that cannot be read gives an empty string.
    if (const std::string* stored = StoredLayerName(layer))
        return *stored;
    KtTbl_LAYER* layers = Layers();
    if (!layers)
        return std::string();
    char name[kTblTextBuffer] = "";
    return layers->GetLayerName(layer, name, sizeof name) ? std::string(name) : std::string();
}

bool KtDwgEntityHost::FindLayer(const std::string& name, std::int32_t& layer) const
{
    KtTbl_LAYER* layers = Layers();
    int handle = kNoRow;
    if (!layers || !layers->Search(kStrCmpCase, name.c_str(), &handle))
        return false;
    layer = handle;
    return true;
}

bool KtDwgEntityHost::LayerState(std::int32_t layer, std::uint32_t& state) const
{
    KtTbl_LAYER* layers = Layers();
    KtLayer record;
    // The whole record is read into a local and one field is taken from it, so state keeps its old
    // value when the layer is unknown.
    if (!layers || !layers->GetLayer(layer, record))
        return false;
    state = record.state;
    return true;
}

bool KtDwgEntityHost::LayerStyle(std::int32_t layer, std::int32_t& style) const
{
    KtTbl_LAYER* layers = Layers();
    KtLayer record;
    if (!layers || !layers->GetLayer(layer, record))
        return false;
    style = record.style;
    return true;
}

// ---- Line styles and hatches (the application's tables) --------------------------

namespace {

// Checks the row against the table's own range before asking for its name, because rows need not
// start at zero. An empty string stands for both a missing table and a row out of range.
std::string RowNameOrNone(KtTbl* table, std::int32_t row)
{
    if (!table)
        return {};
    int first = 0;
    unsigned count = 0;
    table->GetRange(&first, &count);
    // The end is worked out in 64 bits because adding an int to an unsigned gives an unsigned.
    // With first = -2 and count = 5 the rows run from -2 to 2. In unsigned arithmetic row -1 would
    // compare as 4294967295 against 3 and be refused although it exists.
    if (row < first || std::int64_t(row) >= std::int64_t(first) + count)
        return {};
    return table->GetRowName(row);
}

// The row is parsed into a local first, so the caller's value survives a name that is not found.
bool AnyRowNamed(KtTbl* table, const std::string& name, std::int32_t& row)
{
    int found = 0;
    if (!table || !table->ParseName(name.c_str(), &found))
        return false;
    row = found;
    return true;
}

} // namespace

std::string KtDwgEntityHost::StyleName(std::int32_t style) const
{
    return RowNameOrNone(m_drawing.GetTablePtr(kTblIdStyle), style);
}

bool KtDwgEntityHost::FindStyle(const std::string& name, std::int32_t& style) const
{
    return AnyRowNamed(m_drawing.GetTablePtr(kTblIdStyle), name, style);
}

// Unlike FindStyle, this always writes style: the parsed row on success and 0 on failure, even if
// the parser changed its local before giving up.
bool KtDwgEntityHost::ParseUserStyle(const std::string& name, std::int32_t& style) const
{
    auto* styles = dynamic_cast<KtTbl_STYLE*>(m_drawing.GetTablePtr(kTblIdStyle));
    int row = 0;
    const bool found = styles && styles->ParseUserStyle(name, row);
    style = found ? row : 0;
    return found;
}

std::string KtDwgEntityHost::HatchName(std::int32_t hatch) const
{
    return RowNameOrNone(m_drawing.GetTablePtr(kTblIdHatchStyle), hatch);
}

bool KtDwgEntityHost::FindHatch(const std::string& name, std::int32_t& hatch) const
{
    return AnyRowNamed(m_drawing.GetTablePtr(kTblIdHatchStyle), name, hatch);
}

// Works as ParseUserStyle does, but the value written on failure is 1, not 0.
bool KtDwgEntityHost::ParseUserHatch(const std::string& name, std::int32_t& hatch) const
{
    auto* hatches = dynamic_cast<KtTbl_HATCH*>(m_drawing.GetTablePtr(kTblIdHatchStyle));
    int row = 1;
    const bool found = hatches && hatches->ParseUserHatch(name, row);
    hatch = found ? row : 1;
    return found;
}

std::string KtDwgEntityHost::FieldName(std::int32_t field) const
{
    KtTbl_FIELD* fields = Fields();
    char name[kTblTextBuffer] = "";
    return fields && fields->GetHandleName(field, name, sizeof name) ? std::string(name) : std::string();
}

KtField KtDwgEntityHost::FieldDefinition(std::int32_t field) const
{
    KtTbl_FIELD* fields = Fields();
    KtField definition;
    // Without a field table the caller gets a default-constructed KtField.
    if (fields)
        fields->GetHandleData(field, &definition, sizeof definition);
    return definition;
}

bool KtDwgEntityHost::FindField(const std::string& name, std::int32_t& field) const
{
    KtTbl_FIELD* fields = Fields();
    int handle = kNoRow;
    if (!fields || !fields->Search(kStrCmpCase, name.c_str(), &handle))
        return false;
    field = handle;
    return true;
}

std::int32_t KtDwgEntityHost::MergeFLD(const std::string& name, const KtField& definition)
{
    KtTbl_FIELD* fields = Fields();
    // The table's MergeFLD takes a pointer to non-const data, so it works on a copy and the
    // caller's definition cannot change.
    KtField incoming = definition;
    return fields ? fields->MergeFLD(name.c_str(), &incoming) : kNoRow;
}

bool KtDwgEntityHost::IsTearingDown() const
{
    return (m_drawing.CreationFlags() & kDwgDestroying) != 0;
}

void KtDwgEntityHost::OnExtentChange(KtDbList* list)
{
    m_drawing.OnExtentChange(list);
}

bool KtDwgEntityHost::UserFind(const KtDbEntity* entity)
{
    KtDwgSelection* selection = m_drawing.Selection();
    // The const is cast away only to fit the selection's parameter. A drawing without a selection
    // answers false.
    return selection && selection->UserFind(const_cast<KtDbEntity*>(entity));
}

void KtDwgEntityHost::UserAdd(KtDbEntity* entity, bool redraw)
{
    if (KtDwgSelection* selection = m_drawing.Selection())
        selection->UserAdd(entity, redraw);
}

// Must be called while the entity pointer is still valid, so that the selection and the automatic
// selection can both let go of it. The two steps are independent: a drawing without a selection
// still has its automatic selection told.
void KtDwgEntityHost::EntityDeleting(KtDbEntity* entity)
{
    if (KtDwgSelection* selection = m_drawing.Selection())
        selection->EntityGone(entity);
    // Every road that deletes an entity of the main list passes here (a
    // command, an explode or conversion that replaces it, undo and redo,
    // quiet or not), so the shape a command just added is never highlighted
    // after it is gone.
    if (KtDbEntities* entities = m_drawing.Entities())
        if (KtAutoSelect* autoSelect = entities->GetAutoSelectObject())
            autoSelect->Forget(entity);
}

std::string KtDwgEntityHost::PaletteRowName(std::int32_t row) const
{
    KtTbl* palette = m_drawing.GetPalettePtr();
    return palette ? palette->GetRowName(row) : std::string();
}

std::uint32_t KtDwgEntityHost::GetRGB(std::int32_t row) const
{
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(m_drawing.GetPalettePtr());
    // Without a palette of the expected class the answer is 0, which a caller cannot tell from a
    // row whose colour is 0.
    return palette ? palette->GetRGB(row) : 0;
}

int KtDwgEntityHost::SplineSegments() const
{
    // A variable read from a file may be out of any int's range; the walk
    // bounds the points it makes by MaxVertices.
    const auto segments = m_drawing.SplineSegments();
    // A stored 3000000000 becomes 2147483647 instead of overflowing the conversion to int. No
    // lower limit is applied here, so 0 stays 0, whereas EllipseSegments raises it to 1.
    return segments > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(segments);
}

int KtDwgEntityHost::EllipseSegments() const
{
    // The arcs of face lists and hits are cut into this many pieces a full
    // turn: at least one, and no more than an int holds.
    const auto segments = m_drawing.EllipseSegments();
    if (segments < 1)
        return 1;
    return segments > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(segments);
}

bool KtDwgEntityHost::FindPaletteRow(const std::string& name, std::int32_t& row) const
{
    KtTbl* palette = m_drawing.GetPalettePtr();
    int found = 0;
    if (!palette || !palette->ParseName(name.c_str(), &found))
        return false;
    row = found;
    return true;
}

std::int32_t KtDwgEntityHost::FindClosestRow(std::uint32_t rgb) const
{
    auto* palette = dynamic_cast<KtTbl_PALETTE*>(m_drawing.GetPalettePtr());
    return palette ? palette->FindClosestRow(rgb) : 0;
}

void KtDwgEntityHost::ReportException(const std::exception& e, unsigned captionId)
{
    (void)captionId;
    CAD_MsgDispatchText(kMsgErrorBox, e.what());
}

void KtDwgEntityHost::ReportSkippedRecords(std::uint32_t count)
{
    // Nothing is shown while the drawing is being read from a file.
    if (m_drawing.ReadingFile())
        return;
    // The buffer starts out empty so that the dispatch below gets a terminated string even if
    // formatting writes nothing.
    char text[512] = "";
    CAD_MsgFormat(text, sizeof text, Kt2_Module(), kKt2IdsDrawingUnknownObjects, unsigned(count));
    CAD_MsgDispatchText(kMsgWarning, text);
}

KtMemHeap* KtDwgEntityHost::SmallBlockHeap()
{
    return m_drawing.DataPool();
}

std::int32_t KtDwgEntityHost::ListRowCount() const
{
    KtTbl_ENTLIST* lists = m_drawing.GetEntListPtr();
    return lists ? lists->GetCount() : 0;
}

// False means that the row lies outside the table, and list is then left alone. True with a null
// list means that the row exists but holds no list, so a walk up to ListRowCount must test the
// pointer as well.
bool KtDwgEntityHost::ListRow(std::int32_t row, KtDbList*& list)
{
    KtTbl_ENTLIST* lists = m_drawing.GetEntListPtr();
    if (!lists || row < 0 || row >= lists->GetCount())
        return false;
    list = lists->GetList(row);
    return true;
}

void KtDwgEntityHost::CurrentPenValues(std::int32_t& colour, std::int32_t& width, std::int32_t& style) const
{
    colour = m_drawing.PenColor();
    width = m_drawing.PenWidth();
    style = m_drawing.PenStyle();
}

double KtDwgEntityHost::CurrentStyleScale() const
{
    return m_drawing.LineScaleFactor();
}

KtDbEntities* KtDwgEntityHost::GetEntitiesObject()
{
    return m_drawing.Entities();
}

// ---- The symbol table ----------------------------------------------------------------------

KtTbl_SYMBOL* KtDwgEntityHost::Symbols() const
{
    return Cast<KtTbl_SYMBOL>(m_drawing.GetSymbolPtr(), m_symbols);
}

KtDbEntity* KtDwgEntityHost::FindSymbolDefinition(const std::string& name)
{
    KtTbl_SYMBOL* symbols = Symbols();
    return symbols ? symbols->FindSymbol(name.c_str()) : nullptr;
}

// Gives -1 when there is no symbol table, and also when the entity is null or is not a KtDbSymbol,
// since the cast then yields null.
int KtDwgEntityHost::AddSymbolRow(KtDbEntity* symbol)
{
    KtTbl_SYMBOL* symbols = Symbols();
    auto* definition = dynamic_cast<KtDbSymbol*>(symbol);
    return symbols && definition ? symbols->AddSymbol(definition) : -1;
}

bool KtDwgEntityHost::RenameSymbolRow(const std::string& oldName, const std::string& newName)
{
    KtTbl_SYMBOL* symbols = Symbols();
    return symbols && symbols->RenameSymbolRow(oldName, newName);
}

bool KtDwgEntityHost::DeleteSymbolRow(KtDbEntity* symbol)
{
    KtTbl_SYMBOL* symbols = Symbols();
    // A missing table and a symbol that is not found both end up as a negative row, so the single
    // test below covers both.
    const int row = symbols ? symbols->FindSymbolPtr(dynamic_cast<KtDbSymbol*>(symbol)) : -1;
    if (row < 0)
        return false;
    symbols->DeleteRow(row);
    return true;
}

// Returns a snapshot of pointers that later changes to the table do not update. Empty rows are
// left out, so a position in the result is not a row number: with rows A, empty and C, C is at
// index 1 here but in row 2 of the table.
std::vector<KtDbEntity*> KtDwgEntityHost::SymbolDefinitions()
{
    std::vector<KtDbEntity*> all;
    if (KtTbl_SYMBOL* symbols = Symbols())
        for (int row = 0; row < symbols->GetCount(); ++row)
            if (KtDbSymbol* s = symbols->SymbolAt(row))
                all.push_back(s);
    return all;
}

std::int32_t KtDwgEntityHost::SymbolRowCount() const
{
    KtTbl_SYMBOL* symbols = Symbols();
    return symbols ? symbols->GetCount() : 0;
}

// The result speaks of the row and the pointer of its content: true with a null symbol is an
// existing but empty row. Unlike ListRow, this writes symbol in every case.
bool KtDwgEntityHost::SymbolRow(std::int32_t row, KtDbEntity*& symbol)
{
    KtTbl_SYMBOL* symbols = Symbols();
    symbol = symbols ? symbols->SymbolAt(row) : nullptr;
    return symbols && row >= 0 && row < symbols->GetCount();
}

// Deletes the inserts of a symbol from a list and, by recursion, from the groups in it. For a list
// holding an insert of S and a group with another insert of S, the group's insert goes during the
// walk and the outer one after it. Only groups are entered: an insert of a different symbol is
// left alone, and its definition is not searched. A null list ends the recursion.
void KtDwgEntityHost::DeleteSymbolReferences(KtDbList* list, KtDbEntity* symbol)
{
    if (!list)
        return;
    // Matches are collected first and deleted after the loop, because deleting an entity may
    // change the list being walked and invalidate the iteration.
    std::vector<KtDbEntity*> doomed;
    for (KtDbEntity* e : list->Entities()) {
        // The static casts here and below rely on the type tag just compared, so the tag must be
        // tested first.
        if (e->GetTYPE() == KtDbInsert::kType && static_cast<KtDbInsert*>(e)->GetDefinition() == symbol)
            doomed.push_back(e);
        else if (e->GetTYPE() == KtDbGroup::kType)
            DeleteSymbolReferences(static_cast<KtDbGroup*>(e)->GetEntList(), symbol);
    }
    for (KtDbEntity* e : doomed)
        e->Delete(0);
}

bool KtDwgEntityHost::UpdatePendingLinks()
{
    if (!m_pendingLinks)
        return false;
    // The flag is cleared before the update, not after it. A request made while UpdateLinks runs
    // then stays pending for the next call instead of being wiped, and a nested call returns false
    // at once unless the flag was set again.
    m_pendingLinks = false;
    KtDbContainer::UpdateLinks();
    return true;
}

KtGeMaterial* KtDwgEntityHost::LoadCreateMaterial(KtLoad& load)
{
    return KtMaterial::LoadCreateMaterial(load);
}

// Returns a new object to which the host keeps no pointer, so the caller has to take it over. Only
// the low byte of flags is used: 0x1234 gives a shininess of 0x34, which is 52, and the higher
// bits are dropped.
KtGeMaterial* KtDwgEntityHost::CreateColorMaterial(std::int32_t index, std::uint32_t flags, std::uint32_t colour1,
                                                   std::uint32_t colour2)
{
    // The flags word carries the shininess in its low byte.
    return new KtMaterial_COLOR(index, static_cast<unsigned char>(flags & 0xFF), KtColor(colour1), KtColor(colour2));
}

void KtDwgEntityHost::SkipTexture(KtLoad& load)
{
    KtTexture::SkipRecord(load);
}
