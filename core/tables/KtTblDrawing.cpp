#include "core/tables/KtTblDrawing.h"

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblStyle.h"
#include "core/tables/KtVar.h"
#include "core/util/KtDwgUnits.h"

namespace {

KtTblDrawing* g_activeDrawing = nullptr;

// The active drawing's unit settings as number formatting and parsing read
// them: straight from its variables, so a change shows at the next format.
class KtVarUnits : public KtDwgUnits {
public:
    const KtVar* var = nullptr;

    int32_t UnitLinearType() const override { return var->UnitLinearType; }
    int32_t UnitAngularType() const override { return var->UnitAngularType; }
    int32_t UnitAreaType() const override { return var->UnitAreaType; }
    int32_t UnitVolumeType() const override { return var->UnitVolumeType; }
    int32_t UnitLinearDecPrec() const override { return var->UnitLinearDecPrec; }
    int32_t UnitLinearFracPrec() const override { return var->UnitLinearFracPrec; }
    int32_t UnitAngularDecPrec() const override { return var->UnitAngularDecPrec; }
    int32_t UnitAreaDecPrec() const override { return var->UnitAreaDecPrec; }
    int32_t UnitScalarDecPrec() const override { return var->UnitScalarDecPrec; }
    int32_t UnitVolumeDecPrec() const override { return var->UnitVolumeDecPrec; }
    bool UnitNoLabels() const override { return var->UnitNoLabels != 0; }
    bool UnitAnglesCompass() const override { return var->UnitAnglesCompass != 0; }
    double DrawingScale() const override { return var->DrawingScale; }
    double SheetOriginX() const override { return var->SheetOrigin.x; }
    double SheetOriginY() const override { return var->SheetOrigin.y; }
    double DrawingTolerance() const override { return var->EqualityTolerance; }
};

KtVarUnits g_activeUnits;

// Units a caller set itself (a test, a tool without drawings) stay unless
// a drawing becomes active.
void SetActiveUnits(const KtTblDrawing* drawing)
{
    if (drawing) {
        g_activeUnits.var = &drawing->Variables();
        KtSetCurrentDrawingUnits(&g_activeUnits);
    } else if (KtCurrentDrawingUnits() == &g_activeUnits) {
        KtSetCurrentDrawingUnits(nullptr);
        g_activeUnits.var = nullptr;
    }
}

} // namespace

KtTblDrawing* KtTblDrawing::Active()
{
    return g_activeDrawing;
}

void KtTblDrawing::SetActive(KtTblDrawing* drawing)
{
    g_activeDrawing = drawing;
    SetActiveUnits(drawing);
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
        SetActive(nullptr);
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
