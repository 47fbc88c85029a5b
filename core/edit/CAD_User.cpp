/*
 * Puts commands on the command stack that ask the user for points, an entity, an angle, a distance
 * or a scalar. Each request checks its arguments, passes Admit for the prompt and the stack, and
 * lets Push create the command's entry. A call that does not wait then returns and leaves the
 * command to deliver; a waiting one directs the command to a CADGET in its own stack frame, runs
 * it in a nested loop and copies the answer out. Refusals before the push delete the command
 * handed in, so a caller must not touch it after a failure.
 */
#include "core/edit/CAD_User.h"

#include <cmath>

#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/edit/KtCmd_GetEntity.h"
#include "core/edit/KtCmd_GetMeasure.h"
#include "core/edit/KtCmd_GetXYZ.h"
#include "geometry/primitives/KtGeAngle.h"
#include "core/edit/KtEditHost.h"
#include "core/render/KtView.h"
#include "core/util/CAD_Msg.h"

namespace {

constexpr int kCursorEntity = 4;

// Takes ownership of command, which may be null: a waiting request has none yet, and deleting null
// does nothing.
KtStatus Refuse(KtCmd* command)
{
    delete command;
    CAD_MsgDispatchText(CADMSG_BEEP, "");
    return kCmdWaitCancel;
}

// The prompt's text can be loaded (an unknown id shows the missing-text
// message and answers its status).
KtStatus CheckPrompt(unsigned prompt)
{
    // Zero asks for no prompt of its own, so there is no text to load and nothing that can fail.
    if (prompt == 0)
        return KT_STATUS_OK;
    char text[256];
    return CAD_MsgLoadString(nullptr, prompt, text, sizeof text);
}

// The prompt and the stack of a request; KT_STATUS_OK, or the status of
// the refusal with command deleted.
KtStatus Admit(KtCmd* command, unsigned prompt, KtCmdStack*& stack)
{
    // The load has already shown its message, so its status goes back as it is and no beep is
    // added, unlike the refusal for a missing stack.
    if (const KtStatus loaded = CheckPrompt(prompt); loaded != KT_STATUS_OK) {
        delete command;
        return loaded;
    }
    stack = KtGetEditHost().CommandStack();
    return stack ? KT_STATUS_OK : Refuse(command);
}

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Pushes the command of a request under id, a waiting one (Wait) on the
// local record; the command, or null when the stack refused it.
template <class Wait, class Command>
Command* Push(KtCmdStack& stack, int id, int parentId, KtView* view, Command* command, CADGET& local, bool waits,
              uint32_t flags, unsigned prompt)
{
    // A waiting command writes its answer to local, a variable of the calling function, so that
    // function must not return while the command still runs.
    if (waits) {
        if (command)
            command->UseRequest(&local);
        else
            command = new Wait(&local);
    }
    // The flags are set before Init, which reads them.
    command->Request()->flags = flags | (waits ? kGetWait : 0);
    if (view) {
        command->SetView(view);
        command->SetDwg(KtGetCmdHost().DrawingOf(view));
    }
    if (!stack.Create(id, parentId, command, 0, 0, 0))
        return nullptr;
    if (prompt)
        command->SetPrompt(prompt, !waits); // a wait shows it as it starts
    return command;
}

} // namespace

KtStatus CAD_UserGetXYZ(int parentId, KtView* view, KtCmd_GetXYZ* command, unsigned prompt, KtGePoint3d* points,
                        int count, uint32_t flags)
{
    const bool waits = !command || (flags & kGetWait);
    const bool fromStart = (flags & kGetFromStart) != 0;
    // More than eight points are never all saved: such a request would
    // never complete.
    if (count < 1 || count > kGetMostPoints || (fromStart && count != 2))
        return Refuse(command);
    // The array is needed in two cases: a waiting call writes its answer there, and a start point
    // is read from points[0] even when the call does not wait.
    if ((waits || fromStart) && !points)
        return Refuse(command);
    if (fromStart && !Finite(points[0]))
        return Refuse(command);
    KtCmdStack* stack = nullptr;
    if (const KtStatus admitted = Admit(command, prompt, stack); admitted != KT_STATUS_OK)
        return admitted;

    CADGET local;
    command = Push<KtCmd_GetXYZWait>(*stack, kGetKindPoints, parentId, view, command, local, waits, flags, prompt);
    if (!command)
        return kCmdWaitCancel;
    command->SetMaxSave(static_cast<unsigned>(count));
    if (fromStart)
        command->SeedStartPoint(points[0]);
    if (!waits)
        return KT_STATUS_OK;

    // From here on command may be gone; the answer is read from local, which outlives it.
    const KtStatus result = command->WaitForInput(!(flags & kGetQuiet)); // ends the command
    if (result == kCmdWaitCancel)
        return kCmdWaitCancel;
    // With a start point, points[0] is the caller's own input and stays untouched; the point asked
    // is in slot 1. Otherwise a count of 3 fills points[0] to points[2].
    if (fromStart)
        points[1] = local.points[1];
    else
        for (int i = 0; i < count; ++i)
            points[i] = local.points[i];
    return local.status;
}

KtStatus CAD_UserGetEntity(int parentId, KtView* view, KtCmd_GetEntity* command, unsigned prompt, int callerId,
                           uint32_t flags, KtDbEntity** entity, KtStatus* status)
{
    const bool waits = !command || (flags & kGetWait);
    if (waits && (!entity || !status))
        return Refuse(command);
    KtCmdStack* stack = nullptr;
    if (const KtStatus admitted = Admit(command, prompt, stack); admitted != KT_STATUS_OK)
        return admitted;
    KtEditHost& host = KtGetEditHost();

    CADGET local;
    command = Push<KtCmd_GetEntityWait>(*stack, kGetKindEntity, parentId, view, command, local, waits, flags, prompt);
    if (!command)
        return kCmdWaitCancel;
    CADGET& request = *command->Request();
    request.callerId = callerId;
    request.entity = nullptr;
    host.FocusView(command->GetView());
    command->EnableLBUp(1);
    command->SetMaxSave(1);
    // The command that started the pick, if there is one, gets the user's object snap.
    if (KtCmd* asking = command->GetPreviousCommand())
        asking->SetSnapFlags(stack->GetUserSnap());
    command->SetCursor(kCursorEntity, 0);
    command->SetWaitedOn(waits);

    // A single entity already selected can answer the request without a click. With none or
    // several selected, the user is asked.
    if ((flags & kGetSelection) && host.SelectedCount(command->GetDwg()) == 1) {
        KtEvent event(command->GetView(), 0);
        if (!waits) {
            command->TakeSelection(&event); // may end the command
            return KT_STATUS_OK;
        }
        command->TakeSelection(&event);
        // The selection answered, so the command is ended without entering the nested loop. If it
        // gave no entity, the call goes on to wait for a pick.
        if (local.entity) {
            command->EndWaited();
            *entity = local.entity;
            *status = KT_STATUS_OK;
            return KT_STATUS_OK;
        }
    }
    if (!waits)
        return KT_STATUS_OK;

    const KtStatus result = command->WaitForInput(!(flags & kGetQuiet)); // ends the command
    if (result == kCmdWaitCancel)
        return kCmdWaitCancel;
    *entity = local.entity;
    *status = local.status;
    return local.status;
}

namespace {

// Erases the grips' rubber band and deactivates the grips of the view's
// drawing before an angle or distance is asked.
void QuietGrips(KtView* view)
{
    if (KtDwg* dwg = view ? KtGetCmdHost().DrawingOf(view) : nullptr)
        KtGetEditHost().DeactivateGrips(dwg);
}

} // namespace

KtStatus CAD_UserGetAngle(int parentId, KtView* view, uint32_t numberType, KtCmd_GetAngle* command,
                          KtGeAngle* angle, uint32_t flags)
{
    const bool waits = !command || (flags & kGetWait);
    if (waits && !angle)
        return Refuse(command);
    KtCmdStack* stack = nullptr;
    if (const KtStatus admitted = Admit(command, 0, stack); admitted != KT_STATUS_OK)
        return admitted;
    // Done after Admit, so a refused request leaves the grips as they were.
    QuietGrips(view);
    CADGET local;
    local.numberType = numberType;
    // Both records need the number type: a waiting command is switched to local in Push, any other
    // keeps its own request.
    if (command)
        command->Request()->numberType = numberType;
    command = Push<KtCmd_GetAngleWait>(*stack, kGetKindAngle, parentId, view, command, local, waits, flags, 0);
    if (!command)
        return kCmdWaitCancel;
    if (!waits)
        return KT_STATUS_OK;
    const KtStatus result = command->WaitForInput(!(flags & kGetQuiet));
    // A status other than OK also becomes kCmdWaitCancel here, where the point and entity requests
    // hand the status back. The angle is then left unwritten.
    if (result == kCmdWaitCancel || local.status != KT_STATUS_OK)
        return kCmdWaitCancel;
    *angle = KtGeAngle(local.value);
    return KT_STATUS_OK;
}

KtStatus CAD_UserGetDistance(int parentId, KtView* view, KtCmd_GetDistance* command, double* distance,
                             uint32_t flags)
{
    const bool waits = !command || (flags & kGetWait);
    if (waits && !distance)
        return Refuse(command);
    KtCmdStack* stack = nullptr;
    if (const KtStatus admitted = Admit(command, 0, stack); admitted != KT_STATUS_OK)
        return admitted;
    QuietGrips(view);
    CADGET local;
    command = Push<KtCmd_GetDistanceWait>(*stack, kGetKindDistance, parentId, view, command, local, waits, flags, 0);
    if (!command)
        return kCmdWaitCancel;
    if (!waits)
        return KT_STATUS_OK;
    const KtStatus result = command->WaitForInput(!(flags & kGetQuiet));
    if (result == kCmdWaitCancel || local.status != KT_STATUS_OK)
        return kCmdWaitCancel;
    *distance = local.value;
    return KT_STATUS_OK;
}

KtStatus CAD_UserGetScalar(int parentId, KtView* view, KtCmd_GetScalar* command, double* scalar, uint32_t flags)
{
    const bool waits = !command || (flags & kGetWait);
    if (waits && !scalar)
        return Refuse(command);
    KtCmdStack* stack = nullptr;
    if (const KtStatus admitted = Admit(command, 0, stack); admitted != KT_STATUS_OK)
        return admitted;
    CADGET local;
    // The scalar command is pushed also when the call waits: the distances
    // read their From and To prompts from it.
    command = Push<KtCmd_GetScalarWait>(*stack, kGetKindScalar, parentId, view, command, local, waits, flags, 0);
    if (!command)
        return kCmdWaitCancel;
    if (!waits) {
        // The scalar command does not ask by itself: a distance command started under its id does,
        // and reports to it.
        const KtStatus asked =
            CAD_UserGetDistance(kGetKindScalar, view, new KtCmd_GetScalarDist(command), nullptr, flags & ~kGetWait);
        // Without that distance nothing would ever answer the scalar command, so it is ended,
        // unless the failure has already released it.
        if (asked != KT_STATUS_OK && !command->IsReleased())
            command->End(0, 0);
        return asked;
    }
    if (command->AskWaiting(view, flags) != KT_STATUS_OK)
        return kCmdWaitCancel;
    *scalar = local.value;
    return KT_STATUS_OK;
}
