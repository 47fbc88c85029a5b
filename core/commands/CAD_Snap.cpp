/*
 * Turns a device point into a world point in up to two stages. The snap engine or the plain view
 * mapping gives the point, then CAD_ApplyLock may move it relative to the active command's last
 * point. CAD_SnapDCtoWC runs both stages, and the smaller functions answer its questions about
 * drawing, mode and lock start.
 */
#include "core/commands/CAD_Snap.h"

#include <cmath>

#include "core/commands/CAD_Lock.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtSnapEngine.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtSnap.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "geometry/primitives/KtGePoint.h"

namespace {

// The snap mode word's grid mode and its nearest mode, which locks by
// itself along the lock line.
constexpr int kSnapModeGrid = 0x1;
constexpr int kSnapModeNearest = 0x4;

// No window reaches this far: a device point beyond it is no point, and
// the view's integer mapping would overflow on it.
constexpr int kDeviceLimit = 1 << 30;

bool Finite(const KtGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

int SnapModeWord(KtView* view)
{
    const KtDwg* dwg = KtSnapDrawing(view);
    return dwg ? dwg->Variables().SnapMode : 0;
}

} // namespace

KtDwg* KtSnapDrawing(KtView* view) { return view ? KtGetCmdHost().DrawingOf(view) : nullptr; }

int CAD_SnapFind(KtView* view, KtSnap* snap, KtDbEntity* entity, unsigned long flags)
{
    KtSnapEngine* engine = KtGetSnapEngine();
    if (!snap || !engine)
        return 0;
    return engine->SnapFind(view, snap, entity, flags);
}

bool KtSnapRunsObjectSnap(KtView* view, unsigned long flags)
{
    if (!KtGetSnapEngine())
        return false;
    // This bit is tested first and decides alone: flags 0x5 follow the grid mode, whatever bit 0x1
    // says.
    if (flags & kSnapFlagGridOnly)
        return (SnapModeWord(view) & kSnapModeGrid) != 0;
    return (flags & kSnapFlagObject) != 0;
}

bool KtSnapPlainMapping(KtView* view, const CPoint& device, KtGePoint3d& world)
{
    if (!view || view->MapState() == 0)
        return false;
    if (device.x < -kDeviceLimit || device.x > kDeviceLimit || device.y < -kDeviceLimit || device.y > kDeviceLimit)
        return false;
    // Mapping into a local keeps the caller's world untouched when the result is refused.
    KtGePoint3d mapped;
    view->MapXYZ_DCtoWC(device, mapped, 0);
    if (!Finite(mapped))
        return false;
    world = mapped;
    return true;
}

bool KtSnapLockStart(KtView* view, KtGePoint3d& last)
{
    KtCmdHost& host = KtGetCmdHost();
    const KtDwg* dwg = KtSnapDrawing(view);
    if (!KtGetSnapEngine() || !dwg || dwg->Variables().SnapLockMode == kLockNone)
        return false;
    KtCmd* active = host.ActiveCommand();
    // last may already be written when the finite test refuses it, so it counts only after a true
    // answer.
    return active && active->GetLastCount() > 0 && active->GetLastXYZ(1, &last) && Finite(last);
}

int CAD_SnapDCtoWC(KtView* view, CPoint& device, KtGePoint3d& world, int flags, int* locked, KtGePoint3d* unlocked)
{
    if (locked)
        *locked = 0;
    // Going through unsigned int keeps a negative flags value from spreading its sign into the
    // upper half of a 64-bit unsigned long.
    const unsigned long snapFlags = static_cast<unsigned int>(flags);
    KtSnap snap(device.x, device.y);
    const bool objectSnap = KtSnapRunsObjectSnap(view, snapFlags);
    if (objectSnap) {
        if (!CAD_SnapFind(view, &snap, nullptr, snapFlags) || !Finite(snap.snapped))
            return 0;
        device = CPoint(snap.device.x, snap.device.y);
    } else if (!KtSnapPlainMapping(view, device, snap.snapped)) {
        return 0;
    }
    world = snap.snapped;
    // Copied before the lock below changes world.
    if (unlocked)
        *unlocked = world;
    KtGePoint3d last;
    // A plainly mapped point may be locked in any snap mode; after an object snap the nearest bit
    // rules the lock out.
    const bool lockAllowed = !objectSnap || !(SnapModeWord(view) & kSnapModeNearest);
    if ((snapFlags & kSnapFlagLock) && lockAllowed && KtSnapLockStart(view, last)) {
        CAD_ApplyLock(view, nullptr, world, 0, last);
        if (locked)
            *locked = 1;
    }
    return 1;
}
