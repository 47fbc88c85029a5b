#pragma once
// The drawing as its entities and entity walks see it: numbering, the add
// context, the walkers, the lists of the entity-list table and the layers,
// fields and pens of the drawing's tables. What needs the line-style and
// hatch tables answers "none" until those tables keep rows.
#include <string>
#include <typeinfo>
#include <vector>

#include "core/entities/KtDbContainer.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtWalkDrawing.h"

class KtDwg;
class KtTbl;
class KtTbl_FIELD;
class KtTbl_LAYER;
class KtTbl_PEN;
class KtTbl_SYMBOL;

class KtDwgEntityHost : public KtDbDrawing, public KtWalkDrawing {
public:
    explicit KtDwgEntityHost(KtDwg& drawing) : m_drawing(drawing) {}

    KtDwg& Drawing() const { return m_drawing; }
    // Walker 0 and walker 30's stand-in, as a new drawing's entity walk.
    void ResetWalkers();

    // ---- KtDbDrawing ----------------------------------------------------------------
    std::uint32_t DBLastUID() const override;
    void SetDBLastUID(std::uint32_t uid) override;
    KtDbEntity* FindEntityByUID(std::uint32_t uid) override;
    // The drawing's undo journal.
    bool UndoRecordAdd(KtDbEntity* entity) override;
    bool UndoRecordChange(KtDbEntity* entity) override;
    bool UndoRecordDelete(KtDbEntity* entity) override;
    bool UndoGetState(KtUndoState& state) override;
    bool UndoBackup(KtUndoState& state) override;
    void SetDrawingModifiedFlag(bool modified) override;
    KtDbList* GetListMain() override;
    KtDbList* GetAddList() override;
    void AddOne(KtDbEntity*) override {}
    void SetLastAdded(KtDbEntity*) override {}
    void UpdateState() override;
    bool GetActuals(std::int32_t pen, std::int32_t* colour, std::int32_t* width, std::int32_t* style) const override;
    std::int32_t Merge(std::int32_t colour, std::int32_t width, std::int32_t style) override;
    std::string LayerName(std::int32_t layer) const override;
    const std::string* StoredLayerName(std::int32_t layer) const override;
    std::int32_t CurrentLayer() const override;
    bool FindLayer(const std::string& name, std::int32_t& layer) const override;
    bool LayerState(std::int32_t layer, std::uint32_t& state) const override;
    bool LayerStyle(std::int32_t layer, std::int32_t& style) const override;
    KtWalkDrawing* Walks() override { return this; }
    KtPickRecord* PickRecord() override;
    bool IsTearingDown() const override;
    // A warning with the count, unless the drawing's file reader tells it.
    void ReportSkippedRecords(std::uint32_t count) override;
    void OnExtentChange(KtDbList* list) override;
    bool UserFind(const KtDbEntity* entity) override;
    void UserAdd(KtDbEntity* entity, bool redraw) override;
    void EntityDeleting(KtDbEntity* entity) override;
    std::string FieldName(std::int32_t field) const override;
    KtField FieldDefinition(std::int32_t field) const override;
    bool FindField(const std::string& name, std::int32_t& field) const override;
    std::int32_t MergeFLD(const std::string& name, const KtField& definition) override;
    std::string PaletteRowName(std::int32_t row) const override;
    std::uint32_t GetRGB(std::int32_t row) const override;
    int SplineSegments() const override;
    int EllipseSegments() const override;
    bool FindPaletteRow(const std::string& name, std::int32_t& row) const override;
    std::int32_t FindClosestRow(std::uint32_t rgb) const override;
    std::string StyleName(std::int32_t style) const override;
    bool FindStyle(const std::string& name, std::int32_t& style) const override;
    bool ParseUserStyle(const std::string& name, std::int32_t& style) const override;
    std::string HatchName(std::int32_t hatch) const override;
    bool FindHatch(const std::string& name, std::int32_t& hatch) const override;
    bool ParseUserHatch(const std::string& name, std::int32_t& hatch) const override;
    KtGeMaterial* LoadCreateMaterial(KtLoad& load) override;
    KtGeMaterial* CreateColorMaterial(std::int32_t index, std::uint32_t flags, std::uint32_t colour1,
                                      std::uint32_t colour2) override;
    void SkipTexture(KtLoad& load) override;
    bool ProgressCancelled(double) override { return false; }
    void ReportException(const std::exception& e, unsigned captionId) override;
    // The drawing's symbol table: definitions by name (any letter case),
    // new rows, renamed rows, every definition in row order.
    KtDbEntity* FindSymbolDefinition(const std::string& name) override;
    int AddSymbolRow(KtDbEntity* symbol) override;
    bool RenameSymbolRow(const std::string& oldName, const std::string& newName) override;
    bool DeleteSymbolRow(KtDbEntity* symbol) override;
    std::vector<KtDbEntity*> SymbolDefinitions() override;
    // The document's embedded objects, and the links to update at the next
    // activation.
    KtCntrItems* ContainerItems() override { return &m_items; }
    void SetPendingLinkUpdate(bool pending) override { m_pendingLinks = pending; }
    bool PendingLinkUpdate() const { return m_pendingLinks; }
    // At the drawing's activation: with links pending, their update (which
    // refuses with its message here) and the flag cleared; false when none
    // were pending.
    bool UpdatePendingLinks();

    // Deletes the inserts of symbol in list (and in its groups).
    void DeleteSymbolReferences(KtDbList* list, KtDbEntity* symbol);

    // For as long as one lives, the layer and pen tables found when it
    // began answer every call: a save, which replaces no table of the
    // drawing, finds them once instead of once an entity.
    class SaveTables {
    public:
        explicit SaveTables(KtDwgEntityHost* host);
        ~SaveTables();
        SaveTables(const SaveTables&) = delete;
        SaveTables& operator=(const SaveTables&) = delete;

    private:
        KtDwgEntityHost* m_host;
        bool m_wasHeld;
        KtTbl_LAYER* m_layers;
        KtTbl_PEN* m_pens;
    };

    // ---- KtWalkDrawing ---------------------------------------------------------------
    KtMemHeap* SmallBlockHeap() override;
    std::int32_t SymbolFirstRow() const override { return 0; }
    std::int32_t SymbolRowCount() const override;
    bool SymbolRow(std::int32_t row, KtDbEntity*& symbol) override;
    KtDbEntity* FindSymbol(const std::string& name) override { return FindSymbolDefinition(name); }
    std::int32_t ListFirstRow() const override { return 0; }
    std::int32_t ListRowCount() const override;
    bool ListRow(std::int32_t row, KtDbList*& list) override;
    void UndoClear() override;
    void CurrentPenValues(std::int32_t& colour, std::int32_t& width, std::int32_t& style) const override;
    std::int32_t KeyboardInput() const override { return 0; }
    double CurrentStyleScale() const override;
    KtDbEntities* GetEntitiesObject() override;

private:
    // A table of the drawing cast to its class, remembered with the
    // table's address and class: the cast depends on nothing else, and an
    // entity stream asks for the same table once an entity.
    struct TableCast {
        const void* table = nullptr;
        const std::type_info* type = nullptr;
        void* typed = nullptr;
    };
    template <class Table>
    Table* Cast(KtTbl* table, TableCast& cast) const;
    KtTbl_LAYER* Layers() const;
    KtTbl_FIELD* Fields() const;
    KtTbl_PEN* Pens() const;
    KtTbl_SYMBOL* Symbols() const;

    KtDwg& m_drawing;
    mutable TableCast m_layers, m_fields, m_pens, m_symbols;
    // The tables a SaveTables holds, and whether one does.
    bool m_tablesHeld = false;
    KtTbl_LAYER* m_heldLayers = nullptr;
    KtTbl_PEN* m_heldPens = nullptr;
    KtMemHeap m_heap = nullptr;
    // The drawing's lists and tables, whose entities hold these items, go
    // before the host.
    KtCntrItems m_items;
    bool m_pendingLinks = false;
};
