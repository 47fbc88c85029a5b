#pragma once
// The C-callable entity walks: descending a walker into the nested list of
// an entity and back, stepping through the symbol table, entity-type
// questions, copies of an entity's property and field records, finding an
// entity by its id, deleting a layer's entities, emptying the lists, and a
// polyline's geometry. Every call returns a KtStatus unless said otherwise.
#include <cstdint>

#include "core/util/KtStatus.h"

class KtDbEntity;
class KtGeExtent;
class KtGePoly;
class KtGeSymbol;
class KtGet;
class KtProperty;
class KtWalkDrawing;
struct KtDbFieldsExchange;

// The type code of a null entity and the class of a type without a row.
inline constexpr std::int32_t kEntNoType = static_cast<std::int32_t>(0x80000000u);

// The type data record CAD_EntPrepareNew clears: eight words.
struct KtEntTypeData {
    std::int32_t words[8];
};

// Puts walker n back on the drawing's main list: its tail when it walks
// backwards, else its head; every nesting record freed, depth 0, the symbol
// cursor on the symbol table's first row, the index word -1.
void CAD_EntResetContext(KtWalkDrawing* drawing, KtGet& context);

// Descends walker n into the entity's nested list: a dimension's parts
// (types 10-13), the symbol an insert places (14), a symbol definition's
// list 0 or 1 (-1; flag 0x100 prefers list 1, an empty or missing choice
// takes the other), a group's members (19). Other types, and a kind that
// holds no such list, answer the status of 8670 "No more entities."; an
// insert without its symbol 8673; no nesting record 8662. A failure leaves
// the walker as it was.
KtStatus CAD_EntGetSubList(KtWalkDrawing* drawing, int n, KtDbEntity* entity);
// Comes back up to where the walker descended from; 8673 at depth 0.
KtStatus CAD_EntEndSubList(KtWalkDrawing* drawing, int n);

// The entity's type code; kEntNoType for null.
std::int32_t CAD_EntGetType(const KtDbEntity* entity);
// The class word of type's row of the application's entity-type table;
// kEntNoType for kEntNoType and for a type without a row.
std::int32_t CAD_EntGetTypeClass(const KtWalkDrawing* unused, std::int32_t type);
// Bit 0 of the third word of type's row (the drawing's own table when it
// has one, else the application's); 0 without a row.
std::int32_t CAD_EntTypeFlag(const KtWalkDrawing* drawing, std::int32_t type);

KtStatus CAD_EntGetProperty(const KtDbEntity* entity, KtProperty* property);
KtStatus CAD_EntGetFields(const KtDbEntity* entity, KtDbFieldsExchange* fields);
// Stores the fields (a recorded change) and marks the document modified.
KtStatus CAD_EntSetFields(KtWalkDrawing* drawing, KtDbEntity* entity, const KtDbFieldsExchange* fields);
// For an insert, the symbol definition it places; 8673 for any other entity.
KtStatus CAD_EntGetInsertSymbol(const KtDbEntity* entity, KtDbEntity** symbol);
// Sets the property record (when given) from the drawing's current pen,
// keyboard input and style scale, with no extended style, pattern or flags;
// clears the type data record (when given) when the type's flag is set.
KtStatus CAD_EntPrepareNew(KtWalkDrawing* drawing, std::int32_t type, std::int32_t unused1, std::int32_t unused2,
                           KtProperty* property, KtEntTypeData* data);

// The entity whose field record carries id, groups searched inside; null
// when none. Resets walker 0.
KtDbEntity* CAD_EntFindByID(KtWalkDrawing* drawing, std::uint32_t id);
// Deletes every entity on layer from every list of the list table, each
// deletion recorded in the open undo step; a group left without members
// goes too.
KtStatus CAD_EntDeleteOnLayer(KtWalkDrawing* drawing, std::int32_t layer);
// Clears the undo journal, then empties every list of the list table.
KtStatus CAD_EntClearAllLists(KtWalkDrawing* drawing);

// The next symbol definition of walker n's walk over the symbol table; each
// output is optional. 8670 (flags 0x1610) once the walk has ended, which a
// row without a symbol also does.
KtStatus CAD_EntGetNextSymbol(KtWalkDrawing* drawing, int n, KtGeSymbol* record, KtGeExtent* extent,
                              KtDbFieldsExchange* fields, KtDbEntity** symbol);
// The symbol definition of that name whose displayed list has entities;
// else null and 8673.
KtStatus CAD_EntFindSymbol(KtWalkDrawing* drawing, const char* name, KtDbEntity** symbol);

// Copies a polyline's geometry into poly (its arrays borrowed). An entity
// without polyline geometry answers the status of 8670 and leaves poly.
KtStatus CAD_EntGetPoly(const KtWalkDrawing* unused, const KtDbEntity* entity, KtGePoly* poly);
// Points poly's point and vertex arrays at the polyline's own, without
// copying: poly must neither free nor outlive them. 8670 as above.
KtStatus CAD_EntGetPolyPtr(KtDbEntity* entity, KtGePoly* poly);
