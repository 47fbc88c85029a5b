/*
 * Shows the light controls on the edit bar, with a redraw at the start and another at the end.
 * Init runs the base start, the cursor and the redraw before it asks for the bar, so these have
 * happened even when it then answers 0. RedrawCurrentDrawing serves both ends and does nothing
 * when the active view has no drawing.
 */
#include "core/commands/KtCmd_EditLights.h"

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

const KtCmdClassRegistrar kRegistration("KtCmd_EditLights", [] { return static_cast<KtCmd*>(new KtCmd_EditLights); });

// A control that opens a group of the bar.
constexpr unsigned kGroupStart = 0x80;

void RedrawCurrentDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    if (KtDwg* dwg = host.DrawingOf(host.ActiveView()))
        dwg->AutoRedraw();
}

} // namespace

int KtCmd_EditLights::Init(unsigned wParam, long lParam)
{
    KtCmd::Init(wParam, lParam);
    SetCursor(kCursorEditLights, 0);
    RedrawCurrentDrawing();
    KtControlBarFace* bar = KtEditBarFace();
    if (!bar || !bar->BeginControlSet(kCmdEditLights))
        return 0;
    bar->AddControl(kCtlLightFirst, 0, false);
    bar->AddControl(kCtlBarDivider, 0, false);
    bar->AddControl(kCtlLightGroup, kGroupStart, false);
    bar->AddControl(kCtlLightThird, 0, false);
    bar->AddControl(kCtlLightSecond, 0, false);
    bar->AddControl(kCtlLightLast, 0, false);
    // The bar can still refuse here, after the controls were added; that too answers 0.
    return bar->EndControlSet() ? 1 : 0;
}

void KtCmd_EditLights::End(unsigned wParam, long lParam)
{
    RedrawCurrentDrawing();
    KtCmd::End(wParam, lParam);
}
