#include "core/entities/CAD_Ent.h"

#include <climits>
#include <cstdint>
#include <string>

#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtProperty.h"
#include "core/util/KtGet.h"
#include "core/entities/KtEntityTypes.h"
#include "core/entities/KtWalkDrawing.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr std::int32_t kTypeDimensionFirst = 10;
constexpr std::int32_t kTypeDimensionLast = 13;
constexpr std::int32_t kTypeInsert = 14;
// A dimension's part list, built when it is asked for.
constexpr int kDimensionParts = 1;
constexpr std::int32_t kGroupMembers = 0;

constexpr KtStatus kNoMoreEntities = KtStatusMake(kIdsNoMoreEntities, kMsgErrorBox);
constexpr KtStatus kSymbolsEnded = KtStatusMake(kIdsNoMoreEntities, kMsgWarning);
constexpr KtStatus kNoSymbol = KtStatusMake(kIdsSymbolDoesNotExist, kMsgErrorBox);
constexpr KtStatus kNoMemory = KtStatusMake(kIdsMemoryAllocationFailed, kMsgErrorBox);

KtGet* contextOf(KtWalkDrawing* drawing, int n)
{
    return drawing ? drawing->GetContext(n) : nullptr;
}

bool hasEntities(const KtDbList* list)
{
    return list && !list->IsEmpty();
}

// A symbol definition's list 0, or 1 when the walker prefers it; the other
// one when the choice is missing or empty.
KtDbList* symbolList(KtDbEntity* symbol, std::uint32_t flags)
{
    int first = (flags & KtGet::kSymbolList1) ? 1 : 0;
    KtDbList* chosen = symbol->GetEntList(first);
    if (hasEntities(chosen))
        return chosen;
    KtDbList* other = symbol->GetEntList(1 - first);
    return other ? other : chosen;
}

const KtEntityTypeTable* typeTable(const KtWalkDrawing* drawing)
{
    const KtEntityTypeTable* own = drawing ? drawing->EntityTypes() : nullptr;
    return own ? own : KtGetEntityTypeTable();
}

bool typeRow(const KtWalkDrawing* drawing, std::int32_t type, KtEntityTypeRow& row)
{
    const KtEntityTypeTable* table = typeTable(drawing);
    return type != kEntNoType && table && table->GetRowData(type, row);
}

// Searches what walker 0 returns from here on; groups are searched inside.
KtDbEntity* findIn(KtWalkDrawing* drawing, std::uint32_t id)
{
    while (KtDbEntity* entity = drawing->GetNext(0)) {
        if (entity->GetUID() == id)
            return entity;
        if (entity->Type() == KtDbEntity::kTypeGroup && CAD_EntGetSubList(drawing, 0, entity) == KT_STATUS_OK) {
            KtDbEntity* found = findIn(drawing, id);
            CAD_EntEndSubList(drawing, 0);
            if (found)
                return found;
        }
    }
    return nullptr;
}

void deleteOnLayer(KtDbList* list, std::int32_t layer)
{
    KtDbEntity* next = nullptr;
    for (KtDbEntity* entity = list->Head(); entity; entity = next) {
        // Taken first: the entity may be gone after this round.
        next = list->Next(entity);
        if (entity->Layer() == layer) {
            entity->Delete(0); // recorded in the open undo step
        } else if (entity->Type() == KtDbEntity::kTypeGroup) {
            // A group kind without a member list is left alone: nothing
            // says it was emptied.
            if (KtDbList* members = entity->GetEntList(kGroupMembers)) {
                deleteOnLayer(members, layer);
                if (members->IsEmpty())
                    entity->Delete(0);
            }
        }
    }
}

} // namespace

// ---- Walkers --------------------------------------------------------------------

int KtWalkDrawing::GetReset(unsigned flags, int n)
{
    KtGet* context = GetContext(n);
    KtDbEntities* entities = GetEntitiesObject();
    return context && entities ? entities->GetReset(flags, *context) : 0;
}

KtDbEntity* KtWalkDrawing::GetNext(int n)
{
    KtGet* context = GetContext(n);
    KtDbEntities* entities = GetEntitiesObject();
    return context && entities ? entities->GetNext(*context) : nullptr;
}

void CAD_EntResetContext(KtWalkDrawing* drawing, KtGet& context)
{
    KtMemHeap* heap = drawing ? drawing->SmallBlockHeap() : nullptr;
    while (KtGetNest* nest = context.m_nest) {
        context.m_nest = nest->next;
        if (heap)
            CAD_MemBlockFree(heap, nest);
    }
    context.m_depth = 0;
    context.m_symbolCursor = drawing ? drawing->SymbolFirstRow() : KtGet::kSymbolsEnded;
    context.m_list = drawing ? drawing->GetListMain() : nullptr;
    if (!context.m_list)
        context.m_position = nullptr;
    else
        context.m_position = (context.m_flags & KtGet::kBackwards) ? context.m_list->Tail() : context.m_list->Head();
    context.m_index = -1;
    // A reset walks the whole list again; only the boxed reset confines it.
    context.m_boxed = false;
    context.m_inBox.clear();
    context.m_inBoxNext = 0;
}

KtStatus CAD_EntGetSubList(KtWalkDrawing* drawing, int n, KtDbEntity* entity)
{
    KtGet* context = contextOf(drawing, n);
    if (!context || !entity)
        return kNoMoreEntities;
    KtDbList* list = nullptr;
    std::int32_t type = entity->Type();
    if (type >= kTypeDimensionFirst && type <= kTypeDimensionLast) {
        list = entity->GetEntList(kDimensionParts);
    } else if (type == kTypeInsert || type == KtDbEntity::kTypeSymbol) {
        KtDbEntity* symbol = entity;
        if (type == kTypeInsert) {
            if (!entity->GetInsertSymbol(symbol))
                return kNoMoreEntities; // no kind of entity places symbols yet
            if (!symbol)
                return kNoSymbol;
        }
        list = symbolList(symbol, context->m_flags);
    } else if (type == KtDbEntity::kTypeGroup) {
        list = entity->GetEntList(kGroupMembers);
    }
    // A kind without the list (or no class for the type yet) has nothing to
    // descend into, like any other type.
    if (!list)
        return kNoMoreEntities;

    KtMemHeap* heap = drawing->SmallBlockHeap();
    auto* nest = heap ? static_cast<KtGetNest*>(CAD_MemBlockAlloc(heap, sizeof(KtGetNest))) : nullptr;
    if (!nest)
        return kNoMemory;
    nest->next = context->m_nest;
    nest->position = context->m_position;
    nest->list = context->m_list;
    context->m_nest = nest;
    ++context->m_depth;
    context->m_list = list;
    context->m_position = (context->m_flags & KtGet::kBackwards) ? list->Tail() : list->Head();
    return KT_STATUS_OK;
}

KtStatus CAD_EntEndSubList(KtWalkDrawing* drawing, int n)
{
    KtGet* context = contextOf(drawing, n);
    if (!context || context->m_depth <= 0 || !context->m_nest)
        return kNoSymbol;
    KtGetNest* nest = context->m_nest;
    --context->m_depth;
    context->m_nest = nest->next;
    context->m_position = nest->position;
    context->m_list = nest->list;
    if (KtMemHeap* heap = drawing->SmallBlockHeap())
        CAD_MemBlockFree(heap, nest);
    return KT_STATUS_OK;
}

// ---- Types ----------------------------------------------------------------------

std::int32_t CAD_EntGetType(const KtDbEntity* entity)
{
    return entity ? entity->Type() : kEntNoType;
}

std::int32_t CAD_EntGetTypeClass(const KtWalkDrawing* unused, std::int32_t type)
{
    (void)unused; // the application's table answers
    KtEntityTypeRow row;
    return typeRow(nullptr, type, row) ? row.typeClass : kEntNoType;
}

std::int32_t CAD_EntTypeFlag(const KtWalkDrawing* drawing, std::int32_t type)
{
    KtEntityTypeRow row;
    return typeRow(drawing, type, row) ? static_cast<std::int32_t>(row.word3 & 0x1u) : 0;
}

// ---- Records --------------------------------------------------------------------

KtStatus CAD_EntGetProperty(const KtDbEntity* entity, KtProperty* property)
{
    if (entity && property)
        *property = entity->Property();
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetFields(const KtDbEntity* entity, KtDbFieldsExchange* fields)
{
    if (entity && fields)
        entity->GetFields(*fields);
    return KT_STATUS_OK;
}

KtStatus CAD_EntSetFields(KtWalkDrawing* drawing, KtDbEntity* entity, const KtDbFieldsExchange* fields)
{
    if (entity && fields)
        entity->SetFields(*fields);
    if (drawing)
        drawing->SetDrawingModifiedFlag(true);
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetInsertSymbol(const KtDbEntity* entity, KtDbEntity** symbol)
{
    KtDbEntity* placed = nullptr;
    if (!entity || entity->Type() != kTypeInsert || !entity->GetInsertSymbol(placed))
        return kNoSymbol;
    if (symbol)
        *symbol = placed;
    return KT_STATUS_OK;
}

KtStatus CAD_EntPrepareNew(KtWalkDrawing* drawing, std::int32_t type, std::int32_t unused1, std::int32_t unused2,
                           KtProperty* property, KtEntTypeData* data)
{
    (void)unused1, (void)unused2;
    if (property && drawing) {
        std::int32_t colour = 0, width = 0, style = 0;
        drawing->CurrentPenValues(colour, width, style);
        property->SetPen(drawing->Merge(colour, width, style));
        property->SetMode(static_cast<std::uint32_t>(drawing->KeyboardInput()));
        property->SetStyleScale(drawing->CurrentStyleScale());
        property->SetPattern(0, 0);
        property->SetFlags(0);
    }
    if (data && CAD_EntTypeFlag(drawing, type)) {
        std::int32_t* w = data->words;
        w[0] = w[1] = w[2] = w[4] = 0;
        w[5] = w[6] = -1;
        w[7] = 0;
    }
    return KT_STATUS_OK;
}

// ---- Whole-drawing operations -----------------------------------------------------

KtDbEntity* CAD_EntFindByID(KtWalkDrawing* drawing, std::uint32_t id)
{
    if (!drawing || !drawing->GetReset(KtGet::kBackwards, 0))
        return nullptr;
    return findIn(drawing, id);
}

KtStatus CAD_EntDeleteOnLayer(KtWalkDrawing* drawing, std::int32_t layer)
{
    if (!drawing)
        return KT_STATUS_OK;
    std::int32_t first = drawing->ListFirstRow();
    std::int32_t count = drawing->ListRowCount();
    for (std::int32_t i = 0; i < count; ++i) {
        KtDbList* list = nullptr;
        if (drawing->ListRow(first + i, list) && list)
            deleteOnLayer(list, layer);
    }
    return KT_STATUS_OK;
}

KtStatus CAD_EntClearAllLists(KtWalkDrawing* drawing)
{
    if (!drawing)
        return KT_STATUS_OK;
    drawing->UndoClear();
    std::int32_t first = drawing->ListFirstRow();
    std::int32_t count = drawing->ListRowCount();
    for (std::int32_t i = 0; i < count; ++i) {
        KtDbList* list = nullptr;
        if (drawing->ListRow(first + i, list) && list)
            list->Clear();
    }
    return KT_STATUS_OK;
}

// ---- Symbols ----------------------------------------------------------------------

KtStatus CAD_EntGetNextSymbol(KtWalkDrawing* drawing, int n, KtGeSymbol* record, KtGeExtent* extent,
                              KtDbFieldsExchange* fields, KtDbEntity** symbol)
{
    KtGet* context = contextOf(drawing, n);
    if (!context || context->m_symbolCursor == KtGet::kSymbolsEnded)
        return kSymbolsEnded;
    std::int32_t row = context->m_symbolCursor;
    // Compared in 64 bits: a table near the top of the row numbers must not
    // wrap round.
    std::int64_t end = std::int64_t(drawing->SymbolFirstRow()) + drawing->SymbolRowCount();
    KtDbEntity* found = nullptr;
    if (row < end && drawing->SymbolRow(row, found)) {
        // The row after the largest number is the end marker itself.
        context->m_symbolCursor = row == INT32_MAX ? KtGet::kSymbolsEnded : row + 1;
        if (found) {
            if (record || extent)
                found->GetSYM(record, extent, -1);
            if (fields)
                found->GetFields(*fields);
            if (symbol)
                *symbol = found;
            return KT_STATUS_OK;
        }
    }
    context->m_symbolCursor = KtGet::kSymbolsEnded;
    return kSymbolsEnded;
}

KtStatus CAD_EntFindSymbol(KtWalkDrawing* drawing, const char* name, KtDbEntity** symbol)
{
    KtDbEntity* found = (drawing && name) ? drawing->FindSymbol(name) : nullptr;
    if (found && !hasEntities(found->GetEntList(-1)))
        found = nullptr;
    if (symbol)
        *symbol = found;
    return found ? KT_STATUS_OK : kNoSymbol;
}

// ---- Polylines ----------------------------------------------------------------------

KtStatus CAD_EntGetPoly(const KtWalkDrawing* unused, const KtDbEntity* entity, KtGePoly* poly)
{
    (void)unused;
    if (!poly)
        return KT_STATUS_OK;
    // An entity without polyline geometry is a failure, not a success with
    // the record left as it was.
    KtGePoly copy;
    if (!entity || !entity->GetPOLY(copy))
        return kNoMoreEntities;
    *poly = copy;
    return KT_STATUS_OK;
}

KtStatus CAD_EntGetPolyPtr(KtDbEntity* entity, KtGePoly* poly)
{
    KtGePoint3d* points = nullptr;
    KtGeVertex* vertices = nullptr;
    if (!entity || !entity->GetPolyArrays(points, vertices))
        return kNoMoreEntities;
    if (poly) {
        poly->m_points = points;
        poly->m_vertices = vertices;
    }
    return KT_STATUS_OK;
}
