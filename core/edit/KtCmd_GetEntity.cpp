/*
 * Turns a left-button release into a picked entity, either by searching at the mouse point or by
 * taking the first selected entity. LBUp fills the shared request and passes it to OnInputDone,
 * whose result decides whether the command goes on to another pick. The waiting variant records
 * success in the request and stops the wait, while End reports a cancel if nothing was delivered.
 */
#include "core/edit/KtCmd_GetEntity.h"

#include <algorithm>
#include <cmath>

#include "core/commands/CAD_Snap.h"
#include "core/edit/KtEditHost.h"
#include "core/polys/CAD_Find.h"
#include "core/util/CAD_Msg.h"

namespace {

constexpr unsigned kSearchFlags = 24;
constexpr unsigned kHitFlagsWide = 0x20000;
// The asking commands whose picks use the wide hit flags.
constexpr int kWideHitCallers[] = {101, 185, 186, 187, 192, 341, 373, 379, 466};

void WarningSound() { CAD_MsgDispatchText(CADMSG_BEEP, ""); }

} // namespace

KtCmd_GetEntity::KtCmd_GetEntity() = default;

KtCmd_GetEntity::KtCmd_GetEntity(CADGET* request) : KtCmd_Input(request) {}

void KtCmd_GetEntity::End(unsigned wParam, long lParam)
{
    // OnInputDone can end the command from inside LBUp, so End has to tolerate a released command.
    if (IsReleased())
        return;
    Unrubberband(m_view, 0);
    if (m_waitedOn) {
        // Only the wait ends; the entry point ends the command.
        if (!m_delivered) {
            m_request->status = kCmdWaitCancel;
            m_request->entity = nullptr;
        }
        SetWaiting(0);
        return;
    }
    KtCmd::End(wParam, lParam);
}

void KtCmd_GetEntity::LBUp(KtEvent* event)
{
    if (!event)
        return;
    CADGET& r = *m_request;
    KtEditHost& host = KtGetEditHost();
    const bool fromSelection = r.useSelection != 0;
    KtDbEntity* entity = nullptr;
    if (fromSelection) {
        // The click position plays no part here, and with several entities selected only the first
        // is taken.
        entity = host.SelectedCount(m_dwg) > 0 ? host.FirstSelected(m_dwg) : nullptr;
    } else {
        KtView* view = event->GetView() ? event->GetView() : m_view;
        CPoint device = event->GetMousePoint();
        KtGePoint3d world;
        if (!CAD_SnapDCtoWC(view, device, world, 0, nullptr, nullptr)) {
            WarningSound();
            return;
        }
        r.firstPoint = world;
        const bool wide = std::find(std::begin(kWideHitCallers), std::end(kWideHitCallers), r.callerId) !=
            std::end(kWideHitCallers);
        const CPoint point = event->GetMousePoint();
        CAD_FindEntity(view, &point, &entity, r.callerId, wide ? kHitFlagsWide : 0, kSearchFlags, nullptr, 0);
    }
    if (!entity) {
        // After an empty selection the request falls back to picking, so the next click searches
        // at its point.
        r.useSelection = 0;
        WarningSound();
        return;
    }
    r.entity = entity;
    const bool highlight = (r.flags & kGetHighlight) && !fromSelection;
    if (highlight)
        host.Highlight(m_dwg, entity, true);
    r.kind = kGetKindEntity;
    m_delivered = true;
    m_keepGoing = OnInputDone(&r);
    // An entity the user had already selected keeps its highlight.
    if (highlight && !host.IsUserSelected(m_dwg, entity))
        host.Highlight(m_dwg, entity, false);
    r.useSelection = 0;
    if (IsReleased())
        return; // OnInputDone ended the command
    // With kGetOnce set, one pick ends the command even if OnInputDone returned 1.
    if (m_keepGoing == 0 || (r.flags & kGetOnce)) {
        SetWaiting(0);
        End(0, 0);
    }
}

// The event must not be null, or LBUp returns before it looks at the selection.
void KtCmd_GetEntity::TakeSelection(KtEvent* event)
{
    Running running(this);
    m_request->useSelection = 1;
    LBUp(event);
}

void KtCmd_GetEntityWait::End(unsigned wParam, long lParam) { KtCmd_GetEntity::End(wParam, lParam); }

int KtCmd_GetEntityWait::OnInputDone(CADGET* request)
{
    request->status = KT_STATUS_OK;
    SetWaiting(0);
    return 1;
}
