#pragma once
// What a table needs of its drawing: the array of per-drawing tables, the
// data pool of sorted rows, the current layer, the variables record and the
// few calls the tables make of the drawing object. The drawing object
// derives from this class, so the tables need not see the drawing's folder.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/hv/Hv.h"
#include "core/util/CAD_Mem.h"

class KtDbDrawing;
class KtDbEntity;
class KtDbList;
class KtGeGuides;
class KtTbl;
class KtViewDrawing;
class KtVar;

class KtTblDrawing {
public:
    static constexpr int kTableSlots = 128;

    // A drawing with a cleared variables record and no tables.
    KtTblDrawing();
    // Deletes the per-drawing tables, then frees the data pool and the
    // variables record.
    virtual ~KtTblDrawing();
    KtTblDrawing(const KtTblDrawing&) = delete;
    KtTblDrawing& operator=(const KtTblDrawing&) = delete;

    // The table in a slot, none outside 0 to kTableSlots - 1.
    KtTbl* TableInSlot(int slot) const;
    // Stores table in slot (deleting the one there); false outside the array.
    bool SetTableInSlot(int slot, KtTbl* table);

    KtMemHeap* DataPool() { return &m_dataPool; }

    // The drawing the user works in, which tables use when a caller names
    // none; none when no drawing is open. A drawing stops being active when
    // it is deleted.
    static KtTblDrawing* Active();
    static void SetActive(KtTblDrawing* drawing);

    int32_t CurrentLayer() const { return m_currentLayer; }
    void SetCurrentLayer(int32_t handle) { m_currentLayer = handle; }
    // The drawing variable LayerNumber, as the tables set it.
    int32_t LayerNumber() const;
    void SetLayerNumber(int32_t number);

    // The drawing variables record, created with the drawing.
    KtVar& Variables() { return *m_variables; }
    const KtVar& Variables() const { return *m_variables; }

    // ---- What the tables ask of the drawing object ----------------------------
    // The user's object-snap mode bits, which a drawing takes at its defaults
    // and after every read: the command stack's; here the value a new stack
    // starts with.
    virtual int32_t UserSnap() const;
    // Aligns the user coordinate system with the grid after the variables
    // were read.
    virtual void SetUCStoGrid() {}
    // The user hatch row of that name (rows 18 and up), case ignored; row 1
    // and false when the hatch table knows none.
    virtual bool ParseUserHatch(const std::string& name, int32_t& row) const;
    // Brings a symbol definition read from a file of that version up to the
    // drawing's own; true when it changed it. The core's drawings change
    // nothing.
    virtual bool UpdateVersion(KtDbEntity* symbol, uint16_t version)
    {
        (void)symbol;
        (void)version;
        return false;
    }
    // The drawing as its entities see it; none for a drawing of tables only.
    virtual KtDbDrawing* EntityHost() { return nullptr; }
    // Where new entities go.
    virtual void SetAddList(KtDbList* list) { (void)list; }
    // The construction guides; none for a drawing without them.
    virtual KtGeGuides* Guides() { return nullptr; }
    // The drawing as a view of it sees it, for the saved views of scenes;
    // none: views read without one.
    virtual KtViewDrawing* ViewHost() { return nullptr; }
    // Opens the undo step a table change records its entities in; false
    // without a journal.
    virtual bool UndoOpenStep(const char* name) { (void)name; return false; }
    // Records the layer table as it is in the open undo step, once per
    // step, so that undo gives back its rows with their handles; false
    // without a journal.
    virtual bool UndoRecordLayers() { return false; }
    // Calls each with every entity of the user's selection (selection set 0);
    // nothing for a drawing without selection sets.
    virtual void ForEachSelected(const std::function<void(KtDbEntity&)>& each) { (void)each; }
    // Removes the values of a field being deleted from every entity.
    virtual void RemoveFieldValues(int32_t field) { (void)field; }
    // The paint order of a layer of that name read from a file older than
    // the order (the landscape layers have their own).
    virtual int32_t DefaultLayerOrder(const std::string& name) const { (void)name; return 0; }

private:
    std::array<KtTbl*, kTableSlots> m_tables;
    KtMemHeap m_dataPool = nullptr;
    int32_t m_currentLayer = Hv::kidNotInTable;
    std::unique_ptr<KtVar> m_variables;
};
