/*
 * Deletes what the user has picked while another command runs, and flips the AutoSelect setting. A
 * delete takes the selection first and falls back to the entity in the edit bar; CAD_DrawDelete
 * does the deleting and opens its undo step. Switching the setting off also detaches the edit
 * bar's entity.
 */
#include "core/edit/CAD_CmdSelect.h"

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_Draw.h"
#include "core/entities/KtDbEntities.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// How the selection's sends start a command (as a menu pick would).
constexpr int kSendCode = 5;

} // namespace

int CAD_CmdDeleteSelection(KtView* view)
{
    KtCmdHost& host = KtGetCmdHost();
    KtDwg* drawing = view ? host.DrawingOf(view) : nullptr;
    KtSets* sets = KtDwgGetSets(drawing);
    if (!drawing)
        return 1;
    KtDbEntities* entities = drawing->Entities();
    if (sets && sets->GetEntityCount(KtSets::kUserSlot) > 0) {
        if (entities)
            entities->EditBarClear();
        // A null entity makes CAD_DrawDelete take the whole selection; the edit bar is emptied
        // before, so it isn't left showing an entity that is being deleted.
        CAD_DrawDelete(drawing, nullptr);
        if (KtGrips* grips = KtDwgGrips(drawing))
            grips->Clear();
        host.CommandSend(kCmdSelect, kSendCode, 0, 0);
        return 1;
    }
    KtDbEntity* shown = entities ? entities->GetEditBarEntity() : nullptr;
    if (shown) {
        CAD_DrawDelete(drawing, shown);
        entities->EditBarClear();
        // The command goes on: what it adds next is a step of its own, not
        // part of this delete.
        KtCmd* active = host.ActiveCommand();
        // Without an active command the step is opened under the smallest int in place of a
        // command id.
        drawing->UndoOpen(active ? active->GetCommandID() : static_cast<int>(0x80000000u));
    } else if (entities) {
        entities->EditBarClear();
    }
    return 1;
}

void CAD_CmdToggleAutoSelect()
{
    const bool was = KtIni::GetBool(kAutoSelect);
    KtIni::SetBool(kAutoSelect, !was);
    // The old value was off, so the setting has just come on and the edit bar keeps its entity.
    if (!was)
        return;
    KtCmdHost& host = KtGetCmdHost();
    KtDwg* drawing = host.DrawingOf(host.ActiveView());
    KtDbEntities* entities = drawing ? drawing->Entities() : nullptr;
    if (!entities)
        return;
    KtDbEntity* shown = entities->GetEditBarEntity();
    KtCmd* active = host.ActiveCommand();
    KtCmd* below = active ? active->GetPreviousCommand() : nullptr;
    // With direct selection just beneath the active command the highlight stays; otherwise it goes
    // with the entity.
    if (shown && !(below && below->GetCommandID() == kCmdSelect))
        entities->Unhighlight(shown, 0);
    if (KtControlBarFace* bar = KtEditBarFace()) {
        bar->SetEntity(nullptr);
        bar->NotifyOfChange();
    }
}
