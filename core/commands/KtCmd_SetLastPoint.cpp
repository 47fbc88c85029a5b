#include "core/commands/KtCmd_SetLastPoint.h"

#include "core/app/KtCmdRegistry.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const KtCmdClassRegistrar kRegistration("KtCmd_SetLastPoint",
    [] { return static_cast<KtCmd*>(new KtCmd_SetLastPoint); });

// Object snap with the lock, the point saved.
constexpr unsigned long kSnapClickSave = 0x80002;
// SaveLastXYZ on the command beneath: the point comes from a nested command.
constexpr unsigned kLastFromNested = 4;

} // namespace

int KtCmd_SetLastPoint::Init(unsigned wParam, long lParam)
{
    EnableLBUp(1);
    SetMaxSave(1);
    InitSave(0);
    InitKeyFlags();
    SetMsgPrompt(kIdsEnterPoint);
    SetCommandStyle(GetCommandStyle() | kCmdStyleDrawing);
    return KtCmd::Init(wParam, lParam);
}

void KtCmd_SetLastPoint::LBUp(KtEvent* event)
{
    if (!event || !SnapXYZ(event, kSnapClickSave, 0))
        return;
    const KtGePoint3d point = event->WorldPoint();
    SaveLastXYZ(point, 0);
    if (KtCmd* previous = GetPreviousCommand())
        previous->SaveLastXYZ(point, kLastFromNested);
    End(0, 0);
}
