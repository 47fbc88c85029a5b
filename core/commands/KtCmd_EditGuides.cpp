/*
 * Puts the guide commands on the edit bar and makes the guides visible while the command runs.
 * Init remembers the display setting and then forces it on; End puts the remembered value back.
 * m_remembered ties the two together: End restores only after an Init has stored a value, and only
 * once for that Init.
 */
#include "core/commands/KtCmd_EditGuides.h"

#include "core/app/KtCmdRegistry.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmd_EditGrid.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

const KtCmdClassRegistrar kRegistration("KtCmd_EditGuides", [] { return static_cast<KtCmd*>(new KtCmd_EditGuides); });

// A control that opens a group of the bar.
constexpr unsigned kGroupStart = 0x80;
// The line-angle and circle-radius fields (drawing-command controls).
constexpr int kCtlLineLineAngle = 2372;
constexpr int kCtlCirRadius = 2346;
constexpr int kSendFromCommand = 0;

void FillBar(KtControlBarFace& bar)
{
    if (!bar.BeginControlSet(kCmdEditGuides))
        return;
    bar.AddCommand(kCmdViewSettings, 0, false);
    bar.AddCommand(kCmdGuideLineHorizontal, 0, false);
    bar.AddCommand(kCmdGuideLineVertical, 0, false);
    bar.AddCommand(kCmdGuideLine2Points, 0, false);
    bar.AddCommand(kCmdGuideLineRotated, 0, false);
    bar.AddControl(kCtlLineLineAngle, 0, false);
    bar.AddCommand(kCmdGuideCircleCenterSide, kGroupStart, false);
    bar.AddCommand(kCmdGuideCircleSideSide, 0, false);
    bar.AddCommand(kCmdGuideCircle3Points, 0, false);
    bar.AddCommand(kCmdGuideCircleCenterRadius, 0, false);
    bar.AddControl(kCtlCirRadius, 0, false);
    bar.AddCommand(kCmdGuideDelete, kGroupStart, false);
    bar.AddCommand(kCmdCommand477, 0, false);
    bar.AddControl(kCtlEditBarClose, kGroupStart, false);
    bar.EndControlSet();
}

void RedrawViews() { KtGetCmdHost().CommandSend(kCmdRedrawAll, kSendFromCommand, 0, 0); }

} // namespace

int KtCmd_EditGuides::Init(unsigned wParam, long lParam)
{
    if (KtControlBarFace* bar = KtEditBarFace())
        FillBar(*bar);
    SetCursor(kCursorEditGrid, 0);
    // Read before it is overwritten: with the guides hidden, m_shown stays false while the setting
    // becomes true, so End finds true against false and hides them again.
    m_shown = KtIni::GetBool(kDisplayGuideLines);
    m_remembered = true;
    if (!m_shown) {
        KtIni::SetBool(kDisplayGuideLines, true);
        RedrawViews();
    }
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_EditGuides::End(unsigned wParam, long lParam)
{
    // The setting is compared as it stands now, so a change made while the command ran is undone
    // as well, and a setting that already matches costs no write or redraw.
    if (m_remembered && !IsReleased() && KtIni::GetBool(kDisplayGuideLines) != m_shown) {
        KtIni::SetBool(kDisplayGuideLines, m_shown);
        RedrawViews();
    }
    m_remembered = false;
    KtCmd::End(wParam, lParam);
}
