#include "core/commands/CAD_Lock.h"

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"

namespace {

constexpr int kCmdIdUnlock = 432;

} // namespace

void CAD_ApplyLock(KtView* view, CPoint* device, KtGePoint3d& point, unsigned long flags, const KtGePoint3d& last)
{
    KtGetCmdHost().ApplyLock(view, device, point, flags, last);
}

void CAD_ReleaseAxisLock(KtView* view)
{
    const KtDwg* dwg = KtSnapDrawing(view);
    if (!dwg)
        return;
    const int mode = dwg->Variables().SnapLockMode;
    if (mode != kLockXAxis && mode != kLockYAxis)
        return;
    if (KtCmd* active = KtGetCmdHost().ActiveCommand())
        active->SetLock(kLockNone, kCmdIdUnlock);
}
