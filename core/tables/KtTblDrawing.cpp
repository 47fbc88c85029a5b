#include "core/tables/KtTblDrawing.h"

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtVar.h"

namespace {

KtTblDrawing* g_activeDrawing = nullptr;

} // namespace

KtTblDrawing* KtTblDrawing::Active()
{
    return g_activeDrawing;
}

void KtTblDrawing::SetActive(KtTblDrawing* drawing)
{
    g_activeDrawing = drawing;
}

KtTblDrawing::KtTblDrawing() : m_variables(std::make_unique<KtVar>())
{
    m_tables.fill(nullptr);
    m_variables->LayerNumber = Hv::kidNotInTable;
}

int32_t KtTblDrawing::LayerNumber() const
{
    return m_variables->LayerNumber;
}

void KtTblDrawing::SetLayerNumber(int32_t number)
{
    m_variables->LayerNumber = number;
}

int32_t KtTblDrawing::UserSnap() const
{
    return KtIni::GetIndex(kDefaultSnaps);
}

bool KtTblDrawing::ParseUserHatch(const std::string& name, int32_t& row) const
{
    KtTables* tables = KtTables::Active();
    auto* hatches = tables ? dynamic_cast<KtTbl_HATCH*>(tables->GetTablePtr(kTblIdHatchStyle, nullptr)) : nullptr;
    int found = 1;
    const bool known = hatches && hatches->ParseUserHatch(name, found);
    row = known ? found : 1;
    return known;
}

KtTblDrawing::~KtTblDrawing()
{
    if (g_activeDrawing == this)
        g_activeDrawing = nullptr;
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
