#include "core/edit/CAD_Draw.h"

#include <vector>

#include "platform/PfUi.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtSet.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// The undo step every delete opens, named by the Delete command.
constexpr int kUndoDelete = kCmdCommand150;
// The selection set's render flag that erases the members from the views.
constexpr unsigned kRenderErase = 0x40;

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

} // namespace

void CAD_DrawDelete(KtDwg* drawing, KtDbEntity* entity)
{
    if (!drawing)
        return;
    if (entity) {
        entity->Erase();
        drawing->UndoOpen(kUndoDelete);
        entity->Delete(0);
        return;
    }
    KtSets* sets = KtDwgGetSets(drawing);
    KtSet* user = sets ? sets->GetSet(KtSets::kUserSlot) : nullptr;
    const unsigned count = sets ? sets->GetEntityCount(KtSets::kUserSlot) : 0;
    if (!user || count == 0) {
        WarningSound();
        return;
    }
    const bool autoRedraw = KtIni::GetBool(kAutoRedraw);
    // The members are taken first: each delete takes its entity out of the
    // selection.
    std::vector<KtDbEntity*> members;
    members.reserve(count);
    if (user->GetReset())
        while (KtDbEntity* member = user->GetNext())
            members.push_back(member);
    if (members.empty())
        return;
    // The members are erased from the views at once, also with automatic
    // redraw, which draws the views anew only at their next paint.
    if (count == 1) {
        members.front()->Erase();
        drawing->UndoOpen(kUndoDelete);
        members.front()->Delete(0);
        sets->UserClear(false, false);
        if (autoRedraw)
            drawing->AutoRedraw();
        return;
    }
    PfWaitCursor wait;
    KtGrips* grips = KtDwgGrips(drawing);
    if (grips) {
        grips->Unrubberband();
        grips->SetEnabled(0);
    }
    drawing->UndoOpen(kUndoDelete);
    user->Render(kRenderErase, nullptr, nullptr);
    for (KtDbEntity* member : members)
        member->Delete(0);
    sets->UserClear(false, false);
    if (grips) {
        grips->SetEnabled(1);
        grips->Clear();
    }
    if (autoRedraw)
        drawing->AutoRedraw();
}
