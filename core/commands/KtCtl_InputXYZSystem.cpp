/*
 * Connects two drop-downs to the coordinate-system rows kept in the active drawing's variables.
 * Init and UpdateOnChange show the stored row, and ApplyRow checks a chosen row and stores it. The
 * selection's system also affects the grips on the screen, so its handler erases and updates them
 * around the change. The drawing is looked up at each call, so the controls follow the active
 * view.
 */
#include "core/commands/KtCtl_InputXYZSystem.h"

#include "core/app/KtCtlRegistry.h"
#include "core/commands/CAD_InputXYZ.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtGrips.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtVar.h"

namespace {

constexpr std::uint32_t kInputStyle = 0x3000;
constexpr std::uint32_t kSelectionStyle = 0x2000;
constexpr std::uint32_t kTableOptions = 56;
// The rows of the selection's systems: World, Grid, Entity.
constexpr int kSelectionSystems = 3;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

// Row 0 stands in without a drawing, which lets Init create the control before one is open.
int InputRow()
{
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? dwg->Variables().CoordinateSystem : 0;
}

int SelectionRow()
{
    const KtDwg* dwg = ActiveDrawing();
    return dwg ? dwg->Variables().SelectionCoordinateSystem : 0;
}

const char* const kClasses[] = {"KtCtl_InputXYZSystem", "KtCtl_SetXYZSystem"};
const KtCtlClassRegistrar kRegistration(kClasses, KtInputXYZControlObject);

} // namespace

bool KtCtl_InputXYZSystem::Init()
{
    return CreateTable(kInputStyle, kTableOptions, kTblIdCoordinateSystem, InputRow(), 0);
}

void KtCtl_InputXYZSystem::UpdateOnChange()
{
    if (ActiveDrawing())
        SetRow(InputRow());
}

void KtCtl_InputXYZSystem::ApplyRow(int row)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // A row outside the table's is no system: the field shows the
    // drawing's again.
    if (row < 0 || row >= kInputSystemCount) {
        UpdateOnChange();
        return;
    }
    dwg->Variables().CoordinateSystem = row;
}

bool KtCtl_SetXYZSystem::Init()
{
    return CreateTable(kSelectionStyle, kTableOptions, kTblIdSetXYZ, SelectionRow(), 0);
}

void KtCtl_SetXYZSystem::UpdateOnChange()
{
    if (ActiveDrawing())
        SetRow(SelectionRow());
}

void KtCtl_SetXYZSystem::ApplyRow(int row)
{
    KtDwg* dwg = ActiveDrawing();
    if (!dwg)
        return;
    // Only rows 0 to 2 pass; a refused row leaves the grips untouched.
    if (row < 0 || row >= kSelectionSystems) {
        UpdateOnChange();
        return;
    }
    // The grips may be null; the row is stored all the same. Erasing comes before the variable
    // changes and the update after it, so the grips are updated with the new system.
    KtGrips* grips = KtDwgGrips(dwg);
    if (grips)
        grips->Unrubberband();
    dwg->Variables().SelectionCoordinateSystem = row;
    if (grips)
        grips->Update(1, 0);
}

KtCtl* KtInputXYZControlObject(int id)
{
    switch (id) {
    case KtCtl_InputXYZSystem::kId: return new KtCtl_InputXYZSystem;
    case KtCtl_SetXYZSystem::kId: return new KtCtl_SetXYZSystem;
    default: return nullptr;
    }
}
