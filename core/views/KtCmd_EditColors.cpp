/*
 * Fills the edit bar with the scene's ground, sky, background and grid controls when the command
 * starts, then sets the cursor and passes both parameters to the base's start. With no bar, or a
 * bar that refuses the set, the start goes on without controls.
 */
#include "core/views/KtCmd_EditColors.h"

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmd_EditGrid.h"
#include "core/commands/KtCmd_EditLights.h"
#include "core/commands/KtCtl_Grid.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

const KtCmdClassRegistrar kRegistration("KtCmd_EditColors", [] { return static_cast<KtCmd*>(new KtCmd_EditColors); });

// A control that opens a group of the bar.
constexpr unsigned kGroupStart = 0x80;

void FillBar(KtControlBarFace& bar)
{
    // A refused set returns before the first AddControl, so EndControlSet is reached only for a
    // set that was begun.
    if (!bar.BeginControlSet(kCmdEditColors))
        return;
    bar.AddControl(kCtlColorGround, 0, false);
    bar.AddControl(kCtlGroundZ, 0, false);
    bar.AddControl(kCtlBarDivider, 0, false);
    bar.AddControl(kCtlColorSky, kGroupStart, false);
    bar.AddControl(kCtlBarDivider, 0, false);
    bar.AddControl(kCtlBackgroundFile, 0, false);
    bar.AddControl(kCtlBarDivider, 0, false);
    bar.AddControl(KtCtl_ShowGrid::kId, kGroupStart, false);
    bar.AddControl(kCtlEditBarClose, kGroupStart, false);
    bar.EndControlSet();
}

} // namespace

int KtCmd_EditColors::Init(unsigned wParam, long lParam)
{
    if (KtControlBarFace* bar = KtEditBarFace())
        FillBar(*bar);
    SetCursor(kCursorEditColors, 0);
    return KtCmd::Init(wParam, lParam);
}
