#include "core/tables/KtTblDrawing.h"

#include "core/tables/KtTbl.h"

KtTblDrawing::~KtTblDrawing()
{
    // The tables return their data blocks to the pool before it goes.
    for (KtTbl*& table : m_tables) {
        delete table;
        table = nullptr;
    }
    CAD_MemBlockFreeAll(&m_dataPool);
}

KtTbl* KtTblDrawing::TableInSlot(int slot) const
{
    if (slot < 0 || slot >= kTableSlots)
        return nullptr;
    return m_tables[size_t(slot)];
}

bool KtTblDrawing::SetTableInSlot(int slot, KtTbl* table)
{
    if (slot < 0 || slot >= kTableSlots)
        return false;
    if (m_tables[size_t(slot)] != table)
        delete m_tables[size_t(slot)];
    m_tables[size_t(slot)] = table;
    return true;
}
