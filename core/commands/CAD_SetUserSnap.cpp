/*
 * Stores the new snap word on the active command's stack before resending the move, so the hover
 * snap already reads the new word.
 */
#include "core/commands/CAD_SetUserSnap.h"

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"

namespace {
constexpr uint32_t kSnapKeyboard = 0x1800;
constexpr int kCmdIdNoMoveResend = 106;
} // namespace

void CAD_SetUserSnap(KtDwg* drawing, uint32_t word)
{
    if (!drawing)
        return;
    KtCmd* active = KtGetCmdHost().ActiveCommand();
    if (!active)
        return;
    if (KtCmdStack* stack = active->GetStack())
        stack->SetUserSnap(word);
    // Either bit of 0x1800 is enough to leave keyboard entry as it is.
    if (!(word & kSnapKeyboard))
        active->EnableKeyboardXYZ(0);
    // The snap bar's button of bit 0x2000 comes with the snap-state bar.
    if (active->GetCommandID() != kCmdIdNoMoveResend && active->GetView())
        active->ForceMove(active->GetView());
}
