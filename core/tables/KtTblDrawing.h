#pragma once
// What a table needs of its drawing: the array of per-drawing tables, the
// data pool of sorted rows and the current layer. The drawing object derives
// from this class, so the tables need not see the drawing's folder.
#include <array>
#include <cstdint>

#include "base/hv/Hv.h"
#include "core/util/CAD_Mem.h"

class KtTbl;

class KtTblDrawing {
public:
    static constexpr int kTableSlots = 128;

    KtTblDrawing() { m_tables.fill(nullptr); }
    // Deletes the per-drawing tables, then frees the data pool.
    virtual ~KtTblDrawing();
    KtTblDrawing(const KtTblDrawing&) = delete;
    KtTblDrawing& operator=(const KtTblDrawing&) = delete;

    // The table in a slot, none outside 0 to kTableSlots - 1.
    KtTbl* TableInSlot(int slot) const;
    // Stores table in slot (deleting the one there); false outside the array.
    bool SetTableInSlot(int slot, KtTbl* table);

    KtMemHeap* DataPool() { return &m_dataPool; }

    int32_t CurrentLayer() const { return m_currentLayer; }
    void SetCurrentLayer(int32_t handle) { m_currentLayer = handle; }
    // The drawing variable LayerNumber, as the tables set it.
    int32_t LayerNumber() const { return m_layerNumber; }
    void SetLayerNumber(int32_t number) { m_layerNumber = number; }

private:
    std::array<KtTbl*, kTableSlots> m_tables;
    KtMemHeap m_dataPool = nullptr;
    int32_t m_currentLayer = Hv::kidNotInTable;
    int32_t m_layerNumber = Hv::kidNotInTable;
};
