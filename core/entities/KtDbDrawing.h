#pragma once
// What an entity asks of the drawing it belongs to: numbering, the undo
// journal, the modified mark, the pen table and the names of layers,
// fields, palette colours, line styles and hatches, materials, progress and
// the add context. The drawing implements it; the entities never see the
// drawing's own class, which lives above them.
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/entities/KtField.h"

class HvLoad;
class KtCntrItems;
class KtDbEntity;
class KtDbList;
class KtGeMaterial;
class KtLoad;
class KtWalkDrawing;
struct KtPickRecord;

// A position in the undo journal that a change can be rolled back to.
struct KtUndoState {
    std::int64_t position = -1; // -1: no journal, nothing to roll back
    void* journal = nullptr;    // the journal the position belongs to
    bool IsValid() const { return position >= 0; }
};

class KtDbDrawing {
public:
    static constexpr std::int32_t kNoRow = static_cast<std::int32_t>(0x80000000u);

    virtual ~KtDbDrawing() = default;

    // ---- Numbering ---------------------------------------------------------
    // The drawing variable of the last UID given to an entity.
    virtual std::uint32_t DBLastUID() const = 0;
    virtual void SetDBLastUID(std::uint32_t uid) = 0;
    // The entity of the drawing that holds uid, or null.
    virtual KtDbEntity* FindEntityByUID(std::uint32_t uid) = 0;

    // ---- Undo journal and modified mark -------------------------------------
    virtual bool UndoRecordAdd(KtDbEntity* entity) = 0;
    virtual bool UndoRecordChange(KtDbEntity* entity) = 0;
    virtual bool UndoRecordDelete(KtDbEntity* entity) = 0;
    // Stores the journal's position in state; false (position -1) without a
    // journal.
    virtual bool UndoGetState(KtUndoState& state) = 0;
    // Undoes every record written since state; false for an invalid state.
    virtual bool UndoBackup(KtUndoState& state) = 0;
    // The document's modified mark.
    virtual void SetDrawingModifiedFlag(bool modified) = 0;

    // ---- Entity lists and the add context -----------------------------------
    // The drawing's own entity list (kind 0).
    virtual KtDbList* GetListMain() = 0;
    // Where AddToDwg puts an entity when no list is given.
    virtual KtDbList* GetAddList() = 0;
    // Adds to the automatic selection of new entities; the last entity added.
    virtual void AddOne(KtDbEntity* entity) = 0;
    virtual void SetLastAdded(KtDbEntity* entity) = 0;
    // Tells the application's control bars to update their state.
    virtual void UpdateState() = 0;

    // ---- Pen table (the calls are the table's) ---------------------------------
    // The actual colour, width and style of a pen row (null outputs skipped);
    // false when there is no such pen.
    virtual bool GetActuals(std::int32_t pen, std::int32_t* colour, std::int32_t* width,
                               std::int32_t* style) const = 0;
    // The pen row of this combination, found or added; kNoRow when none can be
    // made.
    virtual std::int32_t Merge(std::int32_t colour, std::int32_t width, std::int32_t style) = 0;

    // ---- Layers (sorted table, names compared case-sensitively) -------------
    virtual std::string LayerName(std::int32_t layer) const = 0;
    // The layer's name as the drawing keeps it, when that is what LayerName
    // answers, so that a writer need not copy it; null otherwise (the writer
    // then asks LayerName).
    virtual const std::string* StoredLayerName(std::int32_t /*layer*/) const { return nullptr; }
    virtual std::int32_t CurrentLayer() const = 0;
    virtual bool FindLayer(const std::string& name, std::int32_t& layer) const = 0;

    // The state word of a layer's row (0x2 background, 0x4 masked, 0x8,
    // 0x80 current); false when the layer has no row.
    virtual bool LayerState(std::int32_t layer, std::uint32_t& state) const = 0;
    // The line style row of a layer; false when the layer has no row.
    virtual bool LayerStyle(std::int32_t layer, std::int32_t& style) const
    {
        (void)layer, (void)style;
        return false;
    }

    // ---- Walkers, extent and the user's selection -----------------------------
    // The drawing's walkers and walk tables; null for a drawing without them.
    virtual KtWalkDrawing* Walks() { return nullptr; }
    // The record of the last pick (KtPickRecord.h); null for a drawing
    // that keeps none.
    virtual KtPickRecord* PickRecord() { return nullptr; }
    // Set while the drawing is being destroyed: lists being cleared then
    // search no walkers.
    virtual bool IsTearingDown() const { return false; }
    // A list of the drawing has marked its extent for recomputation.
    virtual void OnExtentChange(KtDbList* list) { (void)list; }
    // The user's selection (the drawing's selection sets answer).
    virtual bool UserFind(const KtDbEntity* entity) { (void)entity; return false; }
    virtual void UserAdd(KtDbEntity* entity, bool redraw) { (void)entity, (void)redraw; }
    // An entity of the main list is being deleted (by a command, an undo or
    // a redo): the selection lets it go.
    virtual void EntityDeleting(KtDbEntity* entity) { (void)entity; }
    // The first list of a file that skipped records of kinds this program
    // cannot read, with its count (the reader, KtLoad::SkippedRecords, has
    // the file's total once it is read): the user is warned once.
    virtual void ReportSkippedRecords(std::uint32_t count) { (void)count; }

    // ---- Symbol table (the drawing's definitions; none until it has one) ------
    // The definition of that name (letter case ignored), or null; by default
    // the walks' symbol table answers.
    virtual KtDbEntity* FindSymbolDefinition(const std::string& name);
    // Enters a definition as a new row named for it; the table then owns it.
    // The row index, or -1 when the table did not take it (the caller keeps
    // it).
    virtual int AddSymbolRow(KtDbEntity* symbol) { (void)symbol; return -1; }
    // Renames the row of oldName; false when there is none.
    virtual bool RenameSymbolRow(const std::string& oldName, const std::string& newName)
    {
        (void)oldName, (void)newName;
        return false;
    }
    // Deletes the row that holds symbol, and with it the definition; false
    // (the caller keeps it) when no row holds it.
    virtual bool DeleteSymbolRow(KtDbEntity* symbol) { (void)symbol; return false; }
    // Every definition of the table, in row order (by default the walks'
    // rows).
    virtual std::vector<KtDbEntity*> SymbolDefinitions();
    // Set while the C-level entity calls build a definition entity by entity.
    virtual bool IsBuildingSymbol() const { return false; }

    // ---- Embedded objects (the document's items; none: the free store) ------
    virtual KtCntrItems* ContainerItems() { return nullptr; }
    // A linked object was read: the links are to be updated at the drawing's
    // next activation.
    virtual void SetPendingLinkUpdate(bool pending) { (void)pending; }

    // ---- Fields ---------------------------------------------------------------
    virtual std::string FieldName(std::int32_t field) const = 0;
    virtual KtField FieldDefinition(std::int32_t field) const = 0;
    virtual bool FindField(const std::string& name, std::int32_t& field) const = 0;
    // Finds a field of that name or adds it with the definition; kNoRow when
    // it cannot.
    virtual std::int32_t MergeFLD(const std::string& name, const KtField& definition) = 0;

    // ---- Palette (row names, RGB values, the row closest to a colour) ---------
    virtual std::string PaletteRowName(std::int32_t row) const = 0;
    virtual std::uint32_t GetRGB(std::int32_t row) const = 0;
    virtual bool FindPaletteRow(const std::string& name, std::int32_t& row) const = 0;
    virtual std::int32_t FindClosestRow(std::uint32_t rgb) const = 0;

    // ---- Line styles (rows 0 to 8 by index, 9 and up user styles) -----------
    virtual std::string StyleName(std::int32_t style) const = 0;
    // Any row of that name (old files); false when none.
    virtual bool FindStyle(const std::string& name, std::int32_t& style) const = 0;
    // The first row from 9 up whose name (its first 31 characters) equals
    // name; false and 0 when none.
    virtual bool ParseUserStyle(const std::string& name, std::int32_t& style) const = 0;

    // ---- Hatches (rows 18 and up user hatches) --------------------------------
    virtual std::string HatchName(std::int32_t hatch) const = 0;
    virtual bool FindHatch(const std::string& name, std::int32_t& hatch) const = 0;
    // The first row from 18 up of that name; false and 1 when none.
    virtual bool ParseUserHatch(const std::string& name, std::int32_t& hatch) const = 0;

    // ---- Materials and textures -------------------------------------------------
    // Reads a material record of any kind and creates it (null when the kind
    // is unknown).
    virtual KtGeMaterial* LoadCreateMaterial(KtLoad& load) = 0;
    // A new colour material (index, flags, two colours).
    virtual KtGeMaterial* CreateColorMaterial(std::int32_t index, std::uint32_t flags, std::uint32_t colour1,
                                              std::uint32_t colour2) = 0;
    // Reads and discards a texture record.
    virtual void SkipTexture(KtLoad& load) = 0;

    // ---- Drawing variables of the curves -------------------------------------------
    // The segments a curve is sampled with (EllipseSegments).
    virtual int EllipseSegments() const { return 36; }
    // The points a spline curve is sampled with per control point.
    virtual int SplineSegments() const { return 8; }
    // Added to each entity's hatch angle, multiplied into its hatch scale.
    virtual double HatchAngle() const { return 0.0; }
    virtual double HatchScale() const { return 1.0; }

    // ---- Reading ------------------------------------------------------------------
    // Shows percent in the progress window when there is one; true when the
    // user asked to stop.
    virtual bool ProgressCancelled(double percent) = 0;
    // Shows a failure to the user with the caption text id.
    virtual void ReportException(const std::exception& e, unsigned captionId) = 0;
};
