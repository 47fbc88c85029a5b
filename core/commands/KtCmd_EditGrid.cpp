/*
 * Builds the grid's edit bar from two facts read once at the start: whether the program is 3D and
 * whether the grid is circular. Init takes the grid type from the active view's drawing and hands
 * it to FillBar, then sets the cursor and runs the base start. A missing bar, or one that refuses
 * the control set, does not stop the command.
 */
#include "core/commands/KtCmd_EditGrid.h"

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCtl_Grid.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtVar.h"
#include "core/util/KtAppCommands.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

const KtCmdClassRegistrar kRegistration("KtCmd_EditGrid", [] { return static_cast<KtCmd*>(new KtCmd_EditGrid); });

// A control that opens a group of the bar.
constexpr unsigned kGroupStart = 0x80;
constexpr int kGridCircular = 1;

bool ThreeD()
{
    // Without an application object the program counts as 2D.
    const KtAppCommands* app = KtGetAppCommands();
    return app && app->Is3D();
}

void FillBar(KtControlBarFace& bar, int gridType)
{
    if (!bar.BeginControlSet(kCmdEditGrid))
        return;
    bar.AddCommand(kCmdGridBarFirst, 0, false);
    bar.AddCommand(kCmdGridBarSecond, 0, false);
    const bool threeD = ThreeD();
    if (threeD)
        bar.AddControl(KtCtl_ShowGrid::kId, kGroupStart, false);
    bar.AddControl(KtCtl_GridType::kId, kGroupStart, false);
    bar.AddControl(KtCtl_GridSnap::kId, kGroupStart, false);
    // Type 1 puts GridMajorAngle and GridOffsetAngle in the places of GridMajor and GridOffset.
    // The 0 that Init passes when the view has no drawing selects the second pair.
    const bool circular = gridType == kGridCircular;
    bar.AddControl(circular ? KtCtl_GridMajorAngle::kId : KtCtl_GridMajor::kId, 0, false);
    bar.AddControl(KtCtl_GridMinorX::kId, kGroupStart, false);
    bar.AddControl(KtCtl_GridSubdivision::kId, 0, false);
    bar.AddControl(circular ? KtCtl_GridOffsetAngle::kId : KtCtl_GridOffset::kId, 0, false);
    if (threeD) {
        bar.AddControl(KtCtl_GridMinimum::kId, kGroupStart, false);
        bar.AddControl(KtCtl_GridMaximum::kId, 0, false);
    } else {
        bar.AddControl(KtCtl_GridOrigin::kId, kGroupStart, false);
        bar.AddControl(KtCtl_GridAngle::kId, 0, false);
    }
    bar.AddControl(kCtlEditBarClose, kGroupStart, false);
    bar.EndControlSet();
}

} // namespace

int KtCmd_EditGrid::Init(unsigned wParam, long lParam)
{
    KtCmdHost& host = KtGetCmdHost();
    if (KtControlBarFace* bar = KtEditBarFace()) {
        const KtDwg* dwg = host.DrawingOf(host.ActiveView());
        FillBar(*bar, dwg ? dwg->Variables().GridType : 0);
    }
    SetCursor(kCursorEditGrid, 0);
    return KtCmd::Init(wParam, lParam);
}
