/*
 * Turns a device point into a snapped world point by running the drawing's active snap modes
 * through replaceable mode calls. The modes run in the order two-point, basepoint, intersection,
 * entity, grid, and share one leading candidate that only a strictly nearer one replaces. The grid
 * is asked only when the others gave nothing. With no candidate, the plain mouse point or a guide
 * near it may stand in; otherwise the search fails with a beep unless the caller asked for quiet.
 */
#include "core/edit/KtSnapFindEngine.h"

#include <cmath>
#include <cstdint>

#include "core/commands/CAD_Snap.h"
#include "core/commands/CAD_SnapModeIndex.h"
#include "core/commands/CAD_SnapToGrid.h"
#include "core/document/KtDwg.h"
#include "core/edit/CAD_SnapIntersect.h"
#include "core/edit/CAD_SnapPoints.h"
#include "core/edit/KtPick.h"
#include "core/entities/KtCurveAids.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtSnap.h"
#include "core/polys/CAD_Find.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/records/KtGeGuides.h"

namespace {

// Bits of the snap mode word.
constexpr unsigned kModeGrid = 0x1;
constexpr unsigned kModeBasepoint = 0x10;
constexpr unsigned kModeIntersection = 0x20;
constexpr unsigned kModeCenter = 0x80;
constexpr unsigned kModeOff = 0x400;
constexpr unsigned kModeTwoPoint = 0x8000;
// The modes an entity under the cursor answers itself.
constexpr unsigned kEntityModes = 0x2 | 0x4 | 0x8 | 0x40 | 0x80 | 0x100 | 0x200 | 0x2000 | 0x4000;
// The snap kinds the engine writes for the modes it runs itself.
constexpr int kKindGrid = 0;
constexpr int kKindNearest = 2;
constexpr int kKindBasepoint = 4;
// Shared by the intersection mode, the two-point mode and crossings of guides, so the kind alone
// does not tell which of them answered.
constexpr int kKindIntersection = 5;
// Caller flag: no message, no sound.
constexpr unsigned long kQuiet = 0x1000000;
// Pick flags of the entity modes.
constexpr unsigned kHitSnap = 0x2000;
constexpr unsigned kHitCenter = 0x10000;
constexpr unsigned kFindSnap = 0x10;
constexpr unsigned kFindQuiet = 0x400;
// The pick's command id when no single entity mode names one: Nearest.
constexpr int kNearestCommand = 419;
// Message flag of the warning sound without a text.
constexpr unsigned kMsgBeep = 0x2000;
// The kind of a pick that found nothing.
constexpr int kNoEntity = static_cast<int>(0x80000000u);
// No window reaches this far: a device point beyond it is no point.
constexpr std::int64_t kDeviceLimit = std::int64_t(1) << 30;

// The pick's command id: the single entity mode's, else Nearest's.
int PickCommandOf(unsigned modes)
{
    // Rows pair a mode index with a command id: index 3 gives 420, while index 5 has no row and
    // falls through to 419.
    static constexpr struct {
        int mode;
        int command;
    } kCommands[] = {{1, 418}, {2, 419}, {3, 420}, {6, 423}, {7, 424}, {8, 425}, {9, 426}, {13, 468}, {14, 430}};
    const int single = CAD_SnapModeIndex(modes);
    for (const auto& row : kCommands)
        if (row.mode == single)
            return row.command;
    return kNearestCommand;
}

using kt_curves::IsFinite;

// Widening to 64 bits comes before abs because the smallest 32-bit integer has no positive
// counterpart in 32 bits. As it stands, -2147483648 becomes 2147483648 and is refused against the
// limit of 1073741824.
bool OnScreen(const PfPoint& p) { return std::abs(std::int64_t(p.x)) <= kDeviceLimit && std::abs(std::int64_t(p.y)) <= kDeviceLimit; }

} // namespace

// Answers 1 with the point written into snap, or 0 when the input is unusable, the plain mapping
// fails or no mode and no fallback applies. A given entity replaces the pick under the cursor and
// is also passed to the basepoint mode.
int KtSnapFindEngine::SnapFind(KtView* view, KtSnap* snap, KtDbEntity* entity, unsigned long flags)
{
    KtDwg* dwg = KtSnapDrawing(view);
    if (!snap || !dwg || !OnScreen(snap->device))
        return 0;
    const bool quiet = (flags & kQuiet) != 0;
    const unsigned modes = static_cast<std::uint32_t>(dwg->Variables().SnapMode);
    const CPoint cursor(snap->device.x, snap->device.y);
    // Kept apart because an accepted candidate overwrites snap->device, while the original mouse
    // position is still needed afterwards.
    snap->cursor = snap->device;

    // Typed coordinates: no mode runs, the mouse point stands.
    if (dwg->Variables().SnapInputMethod != 0) {
        KtGePoint3d world;
        if (!KtSnapPlainMapping(view, cursor, world))
            return 0;
        snap->snapped = world;
        snap->flags |= kSnapWorld;
        return 1;
    }

    // The found flag matters beside best: the first valid candidate is taken whatever its
    // distance, even a squared one of 5,000,000,000, which is above this start value.
    std::int64_t best = 0x7FFFFFFF;
    bool found = false;
    // A candidate replaces the held one only when strictly nearer.
    auto offer = [&](const CPoint& device, const KtGePoint3d& world, int kind) {
        const PfPoint at{device.x, device.y};
        // A search may report success with an infinite or far-off point; such a candidate is
        // dropped before it can touch the record.
        if (!IsFinite(world) || !OnScreen(at))
            return;
        const std::int64_t distance = snap->DistanceSquared(at);
        if (found && distance >= best)
            return;
        snap->device = at;
        snap->snapped = world;
        snap->kind = kind;
        snap->flags |= KtSnap::kSnapped;
        snap->reference1 = world;
        best = distance;
        found = true;
    };
    auto pointMode = [&](const KtSnapModeCalls::PointMode& call, int kind) {
        // Each search gets its own copy of the cursor, so a mode that moves the device point does
        // not shift the start of the next one.
        CPoint device = cursor;
        KtGePoint3d world;
        if (call && call(view, device, world, flags))
            offer(device, world, kind);
    };

    if (modes & kModeTwoPoint)
        pointMode(m_calls.twoPointIntersection, kKindIntersection);
    if ((modes & kModeBasepoint) && m_calls.basepoint) {
        CPoint device = cursor;
        KtGePoint3d world;
        if (m_calls.basepoint(view, device, world, entity, flags))
            offer(device, world, kKindBasepoint);
    }
    // A best of 0 cannot be beaten by a strictly nearer candidate, so the remaining searches are
    // skipped. While nothing is found, best still holds its large start value and the search runs.
    if ((modes & kModeIntersection) && best > 0)
        pointMode(m_calls.intersection, kKindIntersection);
    if ((modes & kEntityModes) && best > 0 && m_calls.entitySnap) {
        // The entity writes into a separate record, so a failed or farther snap leaves the held
        // candidate intact.
        KtSnap scratch(cursor.x, cursor.y);
        KtDbEntity* target = entity;
        if (!target && m_calls.pick) {
            const unsigned hitFlags = kHitSnap | ((modes & kModeCenter) ? kHitCenter : 0);
            const unsigned findFlags = kFindSnap | (quiet ? kFindQuiet : 0);
            // The returned type code decides, not the pointer: on the no-entity code the target is
            // cleared whatever the pick left in it.
            if (m_calls.pick(view, cursor, &target, PickCommandOf(modes), hitFlags, findFlags) == kNoEntity)
                target = nullptr;
        }
        if (target && m_calls.entitySnap(target, view, scratch, modes, flags) && IsFinite(scratch.snapped) &&
            OnScreen(scratch.device)) {
            // The entity's record is taken whole: its own kind, flags and
            // reference point.
            const std::int64_t distance = snap->DistanceSquared(scratch.device);
            if (!found || distance < best) {
                // The assignment below replaces the whole record, so the cursor is carried over
                // first.
                scratch.cursor = snap->cursor;
                *snap = scratch;
                best = distance;
                found = true;
            }
        }
    }
    // Requiring that nothing was found keeps a close grid point from displacing a farther entity
    // or intersection point.
    if ((modes & kModeGrid) && !found && m_calls.grid) {
        CPoint device = cursor;
        KtGePoint3d world;
        const int grid = m_calls.grid(view, device, world);
        if (grid == 1 || grid == 2)
            offer(device, world, grid == 2 ? kKindIntersection : kKindGrid);
    }
    if (found)
        return 1;

    const bool multiSnap = KtIni::GetIndex(kMultiSnap) != 0;
    // The fallback needs MultiSnap with a mode word other than exactly two-point, or the off bit,
    // or no modes at all. With MultiSnap on, 0x8000 alone fails but 0x8080 falls back; with it
    // off, 0x80 alone fails.
    if ((multiSnap && modes != kModeTwoPoint) || (modes & kModeOff) || modes == 0) {
        KtGePoint3d world;
        if (!KtSnapPlainMapping(view, cursor, world))
            return 0;
        snap->device = snap->cursor;
        snap->snapped = world;
        snap->flags |= kSnapWorld;
        // The aperture is converted from pixels to world units for the guide search: a radius of
        // 10 with onePixel of 0.5 reaches 5 units.
        const double distance = static_cast<double>(KtPickRadius()) * view->onePixel();
        KtGePoint3d onGuide;
        const int guide = m_calls.guides ? m_calls.guides(view, world, distance, onGuide) : 0;
        CPoint device;
        // A guide point counts only if it is finite and maps back to the device. Otherwise the
        // plain mouse point set above stands, and the answer is still 1.
        if ((guide == 1 || guide == 2 || guide == 3) && IsFinite(onGuide) &&
            view->MapXYZ_WCtoDC(static_cast<const AcGePoint3d&>(onGuide), device, 0)) {
            snap->kind = guide == 1 ? kKindIntersection : kKindNearest;
            snap->snapped = onGuide;
            snap->reference1 = onGuide;
            snap->flags |= kSnapLocked;
            snap->device = PfPoint{device.x, device.y};
        }
        return 1;
    }
    if (!quiet)
        CAD_MsgDispatch(kMsgBeep, kMsgIdLiteral, "");
    return 0;
}

// Binds each mode call to its product function. Lambdas adapt the calls whose signatures differ;
// the point searches are bound directly.
KtSnapModeCalls KtProductSnapModeCalls()
{
    KtSnapModeCalls calls;
    calls.pick = [](KtView* view, const CPoint& device, KtDbEntity** entity, int callerId, unsigned hitFlags,
                    unsigned findFlags) {
        return CAD_FindEntity(view, &device, entity, callerId, hitFlags, findFlags, nullptr, 0);
    };
    calls.entitySnap = [](KtDbEntity* entity, KtView* view, KtSnap& snap, unsigned modes, unsigned long flags) {
        // The entity is dereferenced unchecked; SnapFind tests its target for null before making
        // this call.
        return entity->SnapPoint(view, snap, modes, flags);
    };
    calls.grid = [](KtView* view, CPoint& device, KtGePoint3d& world) { return CAD_SnapToGrid(view, device, world); };
    calls.basepoint = &CAD_SnapBasepoint;
    calls.intersection = &CAD_SnapIntersection;
    calls.twoPointIntersection = &CAD_SnapTwoPointIntersection;
    calls.guides = [](KtView* view, const KtGePoint3d& world, double distance, KtGePoint3d& out) {
        KtDwg* dwg = KtSnapDrawing(view);
        KtGeGuides* guides = dwg ? dwg->Guides() : nullptr;
        if (!guides)
            return 0;
        AcGePoint3d point;
        AcGeLine2d line;
        AcGeCircArc2d circle;
        // The line and circle only receive the guide's geometry and are dropped; the caller gets
        // the point and the kind. The point is copied even for kind 0, so it means something only
        // when the kind says so.
        const int kind = guides->isAutoSnap(10, world, distance, point, line, circle);
        out = KtGePoint3d(point.x, point.y, point.z);
        return kind;
    };
    return calls;
}
