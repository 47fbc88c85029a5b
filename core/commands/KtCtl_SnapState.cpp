/*
 * Shows in two on/off drop-downs whether snapping and the snap lock are in force. Neither control
 * keeps a state: UpdateState derives the row from the active command's snap flags or from the
 * drawing's SnapLockMode, and disables the control without a drawing.
 */
#include "core/commands/KtCtl_SnapState.h"

#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtVar.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// How the two drop-downs are made.
constexpr std::uint32_t kStateStyle = 0x3001400;
constexpr std::uint32_t kStateOptions = 0x14;
// The snap mode bit of Snap Off.
constexpr uint32_t kSnapModeOff = 0x400;
constexpr int kRowOff = 0;
constexpr int kRowOn = 1;
// The source of the commands the controls send.
constexpr int kSourceControl = 5;

KtDwg* ActiveDrawing()
{
    KtCmdHost& host = KtGetCmdHost();
    return host.DrawingOf(host.ActiveView());
}

bool Create(KtCtlTable& control, int table)
{
    // Both start on row 0, Off, until UpdateState sets the real one.
    if (!control.CreateTable(kStateStyle, kStateOptions, table, 0, 0))
        return false;
    control.CalculateSize();
    return true;
}

const char* const kClasses[] = {"KtCtl_SnapState", "KtCtl_LockState"};
const KtCtlClassRegistrar kRegistration(kClasses, KtSnapStateControlObject);

} // namespace

KtCtl* KtSnapStateControlObject(int id)
{
    switch (id) {
    case KtCtl_SnapState::kId: return new KtCtl_SnapState;
    case KtCtl_LockState::kId: return new KtCtl_LockState;
    default: return nullptr;
    }
}

// ---- KtCtl_SnapState ----

bool KtCtl_SnapState::Init() { return Create(*this, kTblIdSnapState); }

void KtCtl_SnapState::UpdateState()
{
    if (!ActiveDrawing()) {
        Enable(false);
        return;
    }
    Enable(true);
    const KtCmd* command = KtGetCmdHost().ActiveCommand();
    const uint32_t flags = command ? command->GetSnapFlags() : 0;
    // The Off bit outweighs the others: flags 0x401 show Off, 0x1 shows On, and 0, also used
    // without a command, shows Off.
    SetRow(flags != 0 && !(flags & kSnapModeOff) ? kRowOn : kRowOff);
}

void KtCtl_SnapState::ApplyRow(int row)
{
    if (row == kRowOff && ActiveDrawing())
        KtGetCmdHost().CommandSend(kCmdSnapOff, kSourceControl, 0, 0);
    // Choosing On sends no command, so this puts the row back to what the active command's flags
    // say.
    UpdateState();
}

// ---- KtCtl_LockState ----

bool KtCtl_LockState::Init() { return Create(*this, kTblIdLockState); }

void KtCtl_LockState::UpdateState()
{
    const KtDwg* dwg = ActiveDrawing();
    if (!dwg) {
        Enable(false);
        return;
    }
    Enable(true);
    // Every nonzero lock mode shows as On.
    SetRow(dwg->Variables().SnapLockMode != 0 ? kRowOn : kRowOff);
}
