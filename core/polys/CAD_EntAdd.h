#pragma once
// The C-callable way to create, change and read drawing entities without
// handling entity classes: commands, importers, the older-format reader and
// the macro language build their results through it. Every call takes the
// drawing first and a plain geometry record, and answers a KtStatus.
//
// Where a new entity goes is the drawing's add context: the main list, or
// between a begin call and its end call the list of the open symbol
// definition or group. The begin calls push the context and the end calls
// pop it, so a group opened inside an open definition returns to the
// definition's list when it closes. CAD_EntEndSymbol and
// CAD_EntEndSymbolEdit always leave the drawing adding to its main list,
// even inside a nested group.
//
// Records are the caller's and only read (CAD_EntSetPoly clears flag bits
// of the caller's poly record). A refused record or a failed allocation
// leaves the drawing unchanged and stores null in out.
#include <cstdint>

#include "core/util/KtStatus.h"
#include "resources/lexifile/LexifileStringIds.h"

class AcGeCircArc3d;
class AcGeEllipArc3d;
class AcGeLineSeg3d;
class KtDbDrawing;
class KtDbEntity;
class KtDbGroup;
class KtDbList;
class KtDbSymbol;
class KtGeCircArc2d;
class KtGeDMA;
class KtGeDMD;
class KtGeDML;
class KtGeDMO;
class KtGeEllipArc3d;
class KtGeInsert;
class KtGeInstance;
class KtGeMarker;
class KtGePoly;
class KtGeSymbol;
class KtProperty;
struct KtDbFieldsExchange;

// ---- Statuses --------------------------------------------------------------------
// Geometry rejections carry the warning flags, allocation and definition
// errors the error-box flags.
inline constexpr KtStatus kEntStatusFlatEllipse = KtStatusMake(kIdsFlatEllipseIgnored, kMsgWarning);
inline constexpr KtStatus kEntStatusZeroRadiusArc = KtStatusMake(kIdsZeroRadiusArcIgnored, kMsgWarning);
inline constexpr KtStatus kEntStatusZeroRadiusCircle = KtStatusMake(kIdsZeroRadiusCircleIgnored, kMsgWarning);
inline constexpr KtStatus kEntStatusZeroLengthLine = KtStatusMake(kIdsZeroLengthLineIgnored, kMsgWarning);
inline constexpr KtStatus kEntStatusMarkerZeroScale = KtStatusMake(kIdsInvalidMarkerZeroScaleIgnored, kMsgWarning);
inline constexpr KtStatus kEntStatusInsertZeroScale = KtStatusMake(kIdsInvalidSymbolZeroScaleIgnored, kMsgWarning);
inline constexpr KtStatus kEntStatusInvalidPoly = KtStatusMake(kIdsZeroPointsInPolygonLineIgnored, kMsgWarning);
inline constexpr KtStatus kEntStatusDuplicateSymbol = KtStatusMake(kIdsDuplicateSymbolDefinition, kMsgErrorBox);
inline constexpr KtStatus kEntStatusNoMemory = KtStatusMake(kIdsMemoryAllocationFailed, kMsgErrorBox);
inline constexpr KtStatus kEntStatusSymbolInUse = KtStatusMake(kIdsSymbolNameStillUsedInAnotherSymbol, kMsgErrorBox);
// Beyond the table of this layer: an entity of the wrong kind, or none,
// handed to a Set or Get call (as the entity walks answer it), and a
// symbol call without its definition or record.
inline constexpr KtStatus kEntStatusWrongEntity = KtStatusMake(kIdsNoMoreEntities, kMsgErrorBox);
inline constexpr KtStatus kEntStatusNoSymbol = KtStatusMake(kIdsSymbolDoesNotExist, kMsgErrorBox);

// One row of the table of what this layer answers.
struct KtEntStatusRow {
    KtStatus status;
    std::uint32_t messageId; // 0: none
};
inline constexpr KtEntStatusRow kEntStatusTable[] = {
    {KT_STATUS_OK, 0},
    {kEntStatusFlatEllipse, kIdsFlatEllipseIgnored},
    {kEntStatusZeroRadiusArc, kIdsZeroRadiusArcIgnored},
    {kEntStatusZeroRadiusCircle, kIdsZeroRadiusCircleIgnored},
    {kEntStatusZeroLengthLine, kIdsZeroLengthLineIgnored},
    {kEntStatusMarkerZeroScale, kIdsInvalidMarkerZeroScaleIgnored},
    {kEntStatusInsertZeroScale, kIdsInvalidSymbolZeroScaleIgnored},
    {kEntStatusInvalidPoly, kIdsZeroPointsInPolygonLineIgnored},
    {kEntStatusDuplicateSymbol, kIdsDuplicateSymbolDefinition},
    {kEntStatusNoMemory, kIdsMemoryAllocationFailed},
    {kEntStatusSymbolInUse, kIdsSymbolNameStillUsedInAnotherSymbol},
};

// ---- The drawing as this layer drives it ----------------------------------------------
// The entity host the entities are added through, the main list, the add
// context with its stack of saved copies, and the drawing's current
// properties. The drawing owns the storage.
class KtAddDrawing {
public:
    struct Context {
        std::int32_t open = 0;         // nonzero while a definition or group is filled
        KtDbList* list = nullptr;      // where AddToDwg puts an entity when no list is named
        KtDbEntity* owner = nullptr;   // the open definition or group, or none
    };

    virtual ~KtAddDrawing() = default;
    virtual KtDbDrawing* EntityHost() = 0;
    virtual KtDbList* GetListMain() = 0;
    virtual Context GetAddContext() const = 0;
    virtual void SetAddContext(const Context& context) = 0;
    // Pushes a copy of the context; pops the newest copy back (nothing
    // happens when the stack is empty).
    virtual void SaveAddContext() = 0;
    virtual void RestoreAddContext() = 0;
    // The drawing's current properties, and the current pen variables
    // (PenColor, PenWidth, PenStyle) whose pen a new entity takes when the
    // caller gives no property.
    virtual KtProperty CurrentProperty() = 0;
    virtual void CurrentPen(std::int32_t& colour, std::int32_t& width, std::int32_t& style) = 0;
};

// ---- Creation of one entity ------------------------------------------------------------
// Each checks its record, builds the property (see CAD_EntNewProperty),
// makes the entity, gives it the geometry, the property and the fields
// (when given) and adds it to the current target list; out (optional)
// receives it, or null on every failure. A null record is refused like an
// invalid one; a null drawing answers kEntStatusNoMemory.
KtStatus CAD_EntAddEllipse(KtAddDrawing* dwg, const AcGeEllipArc3d* arc, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
KtStatus CAD_EntAddArc(KtAddDrawing* dwg, const KtGeCircArc2d* arc, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
// No radius test.
KtStatus CAD_EntAddArc3d(KtAddDrawing* dwg, const AcGeCircArc3d* arc, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
KtStatus CAD_EntAddCircle(KtAddDrawing* dwg, const KtGeCircArc2d* circle, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
// No radius test.
KtStatus CAD_EntAddCircle3d(KtAddDrawing* dwg, const AcGeCircArc3d* circle, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
KtStatus CAD_EntAddLine(KtAddDrawing* dwg, const AcGeLineSeg3d* line, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
// The insert's own status when it refuses the record.
KtStatus CAD_EntAddInsert(KtAddDrawing* dwg, const KtGeInsert* insert, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
// Takes only the pen, layer and mode of a given property.
KtStatus CAD_EntAddMarker(KtAddDrawing* dwg, const KtGeMarker* marker, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
// The poly's normal is the world Z axis; under 3 points the copied
// property's flag bits 0x1C are cleared (the record stays as it is).
KtStatus CAD_EntAddPoly(KtAddDrawing* dwg, const KtGePoly* poly, const KtDbFieldsExchange* fields,
    const KtProperty* property, KtDbEntity** out);
// The dimension entities do not exist yet: after the angular test each
// answers kEntStatusNoMemory (the entity cannot be made) and adds nothing.
KtStatus CAD_EntAddDimAng(KtAddDrawing* dwg, const KtGeDMA* dim, const KtProperty* property, KtDbEntity** out);
// A diameter, radius or centre-mark dimension of the record, taking the pen,
// layer, mode and flags (the dimension type) of a given property; a record
// KtDbDimDia::IsValidRecord refuses answers kEntStatusZeroRadiusCircle.
KtStatus CAD_EntAddDimDia(KtAddDrawing* dwg, const KtGeDMD* dim, const KtProperty* property, KtDbEntity** out);
KtStatus CAD_EntAddDimLin(KtAddDrawing* dwg, const KtGeDML* dim, const KtProperty* property, KtDbEntity** out);
KtStatus CAD_EntAddDimOrd(KtAddDrawing* dwg, const KtGeDMO* dim, const KtProperty* property, KtDbEntity** out);
// A picture of the file (null: none) at the placement (null: the default
// one), taking only the pen and layer of a given property; embed copies the
// linked image into the entity once it is in the drawing. Without a drawing,
// or when the picture cannot be made, kEntStatusNoMemory and nothing added.
KtStatus CAD_EntAddPicture(KtAddDrawing* dwg, const char* file, int embed, int flipV, int flipH,
    const KtGeInstance* placement, const KtDbFieldsExchange* fields, const KtProperty* property, KtDbEntity** out);

// How much of a given property a new entity takes.
enum class KtEntPropertyRule {
    Whole,             // ellipse, arc, circle, line, insert, poly
    PenLayerMode,      // marker
    PenLayerModeFlags, // dimensions
};
// The property a new entity receives: the drawing's current properties;
// without a given property their pen replaced by the pen row of the
// current pen variables (found or added); with one, the part the rule
// names copied from it.
KtProperty CAD_EntNewProperty(KtAddDrawing& dwg, const KtProperty* given, KtEntPropertyRule rule);

// ---- Replacement of one entity's geometry -----------------------------------------------
// The drawing is not used. The entity must be of the matching kind (any
// other, or none, answers kEntStatusWrongEntity and is left alone). The
// record is tested as by the Add twin: a refusal leaves the entity.
KtStatus CAD_EntSetEllipse(KtAddDrawing* dwg, KtDbEntity* entity, const AcGeEllipArc3d* arc);
KtStatus CAD_EntSetArc(KtAddDrawing* dwg, KtDbEntity* entity, const KtGeCircArc2d* arc);
KtStatus CAD_EntSetCircle(KtAddDrawing* dwg, KtDbEntity* entity, const KtGeCircArc2d* circle);
KtStatus CAD_EntSetLine(KtAddDrawing* dwg, KtDbEntity* entity, const AcGeLineSeg3d* line);
KtStatus CAD_EntSetInsert(KtAddDrawing* dwg, KtDbEntity* entity, const KtGeInsert* insert);
KtStatus CAD_EntSetMarker(KtAddDrawing* dwg, KtDbEntity* entity, const KtGeMarker* marker);
// An invalid (or null) record answers kEntStatusInvalidPoly and leaves the
// poly unchanged; under 3 points the record's flag bits 0x1C are cleared
// before it is set.
KtStatus CAD_EntSetPoly(KtAddDrawing* dwg, KtDbEntity* entity, KtGePoly* poly);
// No dimension entity exists yet: kEntStatusWrongEntity.
KtStatus CAD_EntSetDimAng(KtAddDrawing* dwg, KtDbEntity* entity, const KtGeDMA* dim);
// The diameter kind's record as one recorded change (refused as by the Add).
KtStatus CAD_EntSetDimDia(KtAddDrawing* dwg, KtDbEntity* entity, const KtGeDMD* dim);
KtStatus CAD_EntSetDimLin(KtAddDrawing* dwg, KtDbEntity* entity, const KtGeDML* dim);
KtStatus CAD_EntSetDimOrd(KtAddDrawing* dwg, KtDbEntity* entity, const KtGeDMO* dim);

// ---- Reading one entity's geometry ------------------------------------------------------
// The drawing is not used; a wrong entity or a null record answers
// kEntStatusWrongEntity and fills nothing.
KtStatus CAD_EntGetEllipse(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeEllipArc3d* arc);
KtStatus CAD_EntGetArc(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeCircArc2d* arc);
KtStatus CAD_EntGetCircle(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeCircArc2d* circle);
KtStatus CAD_EntGetLine(KtAddDrawing* dwg, const KtDbEntity* entity, AcGeLineSeg3d* line);
KtStatus CAD_EntGetInsert(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeInsert* insert);
KtStatus CAD_EntGetMarker(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeMarker* marker);
KtStatus CAD_EntGetDimAng(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeDMA* dim);
KtStatus CAD_EntGetDimDia(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeDMD* dim);
KtStatus CAD_EntGetDimLin(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeDML* dim);
KtStatus CAD_EntGetDimOrd(KtAddDrawing* dwg, const KtDbEntity* entity, KtGeDMO* dim);

// ---- Symbol definitions and groups --------------------------------------------------------
// Opens a definition named by the record: the drawing's own of that name
// when its displayed list is empty (kEntStatusDuplicateSymbol when it
// holds entities), else (or always with always_new) a new one entered into
// the symbol table. Later Add calls fill its list of list_kind (0 plan, 1
// 3D, -1 the displayed one). kEntStatusDuplicateSymbol while any
// definition or group is open; kEntStatusNoMemory when the definition
// cannot be made or the drawing's symbol table does not take it.
KtStatus CAD_EntBeginSymbol(KtAddDrawing* dwg, const KtGeSymbol* record, const KtDbFieldsExchange* fields,
    KtDbSymbol** out, int always_new, int list_kind);
KtStatus CAD_EntEndSymbol(KtAddDrawing* dwg);
// Reopens a definition's displayed list for refilling, emptied first when
// keep is zero. It does not ask whether another definition is open.
KtStatus CAD_EntBeginSymbolEdit(KtAddDrawing* dwg, KtDbSymbol* symbol, int keep);
// Closes it and recomputes the extents of the definition's inserts.
KtStatus CAD_EntEndSymbolEdit(KtAddDrawing* dwg);
// Creates a group in the current target list and opens its member list.
KtStatus CAD_EntBeginGroup(KtAddDrawing* dwg, KtDbGroup** out);
// Only pops the add context.
KtStatus CAD_EntEndGroup(KtAddDrawing* dwg);
// Points every insert of the old definition at the new one, then deletes
// the old definition (unchecked). The name is not used.
KtStatus CAD_EntReplaceSymbol(KtAddDrawing* dwg, const char* name, KtDbSymbol* newSymbol, KtDbSymbol* oldSymbol);
// Removes the definition's row (and the definition) from the symbol table:
// kEntStatusSymbolInUse, deleting nothing, when check is nonzero and
// inserts still place it. Inserts left placing it are unbound first, so
// none is left pointing at a deleted definition. Success also when no row
// holds it (the caller keeps it then).
KtStatus CAD_EntDeleteSymbol(KtAddDrawing* dwg, KtDbSymbol* symbol, int check);
// Every insert of the drawing (in the symbol definitions other than the
// new one, the drawing's lists, and the groups within) that places the old
// definition places the new one afterwards.
KtStatus CAD_EntRedirectInserts(KtAddDrawing* dwg, KtDbSymbol* newSymbol, KtDbSymbol* oldSymbol);
// Recomputes the extent of every insert of the drawing whose symbol name
// equals name (letter case ignored).
KtStatus CAD_EntRecalcSymbolInserts(KtAddDrawing* dwg, const char* name);
