/*
 * Translates the entity snap interface into calls of the snap functions of the editing layer. Each
 * call converts the device point to the type those functions take, picks the function by mode, and
 * turns the integer result into the interface's answer. The finders hold no state, so one shared
 * object serves the program.
 */
#include "core/edit/KtEditSnapFinders.h"

#include "core/edit/CAD_SnapPoints.h"
#include "core/entities/KtSnap.h"
#include "core/render/KtViewTypes.h"

bool KtEditSnapFinders::Find(int kind, KtView* view, PfPoint& device, KtGePoint3d& world, KtDbEntity* entity,
                             unsigned long flags)
{
    // The finder works on a copy, so device keeps its value on a miss. The world point is passed
    // by reference and has no such protection.
    CPoint d(device.x, device.y);
    int found = 0;
    switch (kind) {
    case KtSnap::kEndpoint:
        found = CAD_SnapEndpoint(view, d, world, entity, flags);
        break;
    case KtSnap::kJump:
        found = CAD_SnapJump(view, d, world, entity, flags);
        break;
    case KtSnap::kMidpoint:
        found = CAD_SnapMidpoint(view, d, world, entity, flags);
        break;
    case KtSnap::kPerpendicular:
        found = CAD_SnapPerpendicular(view, d, world, entity, flags);
        break;
    case KtSnap::kCenter:
        found = CAD_SnapCenter(view, d, world, entity, flags);
        break;
    case KtSnap::kTangent:
        found = CAD_SnapTangent(view, d, world, entity, flags);
        break;
    case KtSnap::kQuadrant:
        found = CAD_SnapQuadrant(view, d, world, entity, flags);
        break;
    default:
        // A kind without a finder here is a plain miss, with both points untouched.
        return false;
    }
    if (found)
        device = PfPoint{d.x, d.y};
    return found != 0;
}

bool KtEditSnapFinders::SnapToEntity(KtView* view, KtSnap& snap, KtDbEntity* entity, unsigned long flags)
{
    return CAD_SnapToEntity(&snap, view, entity, flags) != 0;
}

bool KtEditSnapFinders::SnapToEntity3D(KtView* view, KtSnap& snap, KtDbEntity* entity, unsigned long flags)
{
    return CAD_SnapNearestInView(&snap, view, entity, flags) != 0;
}

int KtEditSnapFinders::FindFace(KtView* view, PfPoint& device, KtGePoint3d& world, KtDbEntity* entity,
                                unsigned long flags, std::uint32_t modes)
{
    CPoint d(device.x, device.y);
    // CAD_SnapFace takes modes before flags, the reverse of this method's own parameters. Its
    // integer result is returned unchanged, not reduced to yes or no.
    const int found = CAD_SnapFace(view, d, world, entity, modes, flags);
    if (found)
        device = PfPoint{d.x, d.y};
    return found;
}

KtEditSnapFinders& KtTheEditSnapFinders()
{
    // Created on the first call, so callers do not depend on the order in which static objects are
    // built.
    static KtEditSnapFinders finders;
    return finders;
}
