/*
 * Steps through a borrowed hit list in a modal loop, drawing the current candidate as a
 * rubberband. Run waits while the event handlers do the work: a click advances the list and
 * redraws, and the release of Alt ends the command.
 */
#include "core/polys/KtCmd_PickEntity.h"

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtEvent.h"
#include "core/entities/KtHit.h"
#include "resources/lexifile/LexifileStringIds.h"

KtStatus KtCmd_PickEntity::Run(KtCmd_PickEntity* pick)
{
    // The command may be released inside the loop: it stays until this returns.
    Running running(pick);
    pick->SetWaiting(1);
    const KtStatus result = pick->Wait();
    // The wait may already have ended the command, which must not be ended twice.
    if (!pick->IsReleased())
        pick->End(0, 0);
    return result;
}

void KtCmd_PickEntity::Start()
{
    SetMsgPrompt(kIdsClickToCycleThroughEntitiesReleaseALT);
    if (m_hit) {
        // The list needs a current hit before the first rubberband is drawn below.
        m_hit->GetReset();
        m_hit->GetNext(0);
    }
    SetRubberband(kRbUser, 0);
    EnableLBDown(1);
    EnableLBDoubleClick(1);
    KtCmd::Start();
    Rubberband(GetView(), 0);
}

int KtCmd_PickEntity::DrawRubberbandUser(KtDC* dc, uint32_t /*flags*/, void* /*data*/)
{
    const KtHitResult* current = m_hit ? m_hit->GetCurrentHitResult() : nullptr;
    if (dc && current && current->entity)
        current->entity->Render(dc, kRenderRubberband);
    return 1;
}

void KtCmd_PickEntity::LBDown(KtEvent* event)
{
    KtView* view = event && event->GetView() ? event->GetView() : GetView();
    // The old highlight is taken off while its entity is still the current hit, as the drawing
    // reads the list.
    Unrubberband(view, 0);
    if (m_hit)
        m_hit->GetNext(1);
    Rubberband(view, 0);
}

// The second press of a quick pair arrives as a double click and must step too.
void KtCmd_PickEntity::LBDoubleClick(KtEvent* event) { LBDown(event); }

bool KtCmd_PickEntity::AltReleased(KtEvent* event)
{
    if (!event || event->GetKey() != kVkAlt)
        return false;
    End(0, 0);
    return true;
}

int KtCmd_PickEntity::KeyUp(KtEvent* event)
{
    if (AltReleased(event))
        return 1;
    return KtCmd::KeyUp(event);
}

int KtCmd_PickEntity::SysKeyUp(KtEvent* event) { return AltReleased(event) ? 1 : 0; }
