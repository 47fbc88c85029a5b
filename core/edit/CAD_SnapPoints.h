#pragma once
// The points each entity offers to object snap, one routine per snap mode:
// ends, nearest point, middles, base point, perpendicular foot, centre,
// tangent point, quadrant point, jump point and face point, and the nearest
// point of a flattened curve.
//
// Every mode routine takes the view, the device point of the cursor (on
// success it receives the device point of the point found), the world point
// out, the entity (null: the entity under the cursor is picked) and the
// snap engine's caller flags; it answers nonzero when it found a point.
// Nothing is kept between calls. A symbol insert or a group stands for its
// member under the cursor, whose results are mapped through the insert's
// placement.
#include <cstdint>

#include "core/render/KtViewTypes.h"

class AcGeLineSeg3d;
class KtDbEntity;
class KtDwg;
class KtGeMatrix3d;
class KtGePoint3d;
class KtSnap;
class KtView;

// Caller flag of the snap engine: no message and no warning sound.
inline constexpr unsigned long kSnapCallerQuiet = 0x1000000;
// Caller flag: the nearest snap follows the lock from the last point.
inline constexpr unsigned long kSnapCallerLock = 0x2;

// The mode ids, also the command id the pick and the hit test are told.
inline constexpr int kSnapIdEndpoint = 418;
inline constexpr int kSnapIdNearest = 419;
inline constexpr int kSnapIdMidpoint = 420;
inline constexpr int kSnapIdBasepoint = 421;
inline constexpr int kSnapIdIntersection = 422;
inline constexpr int kSnapIdPerpendicular = 423;
inline constexpr int kSnapIdCenter = 424;
inline constexpr int kSnapIdTangent = 425;
inline constexpr int kSnapIdQuadrant = 426;
inline constexpr int kSnapIdFace = 430;
inline constexpr int kSnapIdJump = 468;

int CAD_SnapEndpoint(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags);
int CAD_SnapMidpoint(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags);
int CAD_SnapBasepoint(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags);
int CAD_SnapPerpendicular(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity,
                          unsigned long flags);
int CAD_SnapCenter(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags);
int CAD_SnapTangent(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags);
int CAD_SnapQuadrant(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags);
int CAD_SnapJump(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, unsigned long flags);
// The face snap of a 3D view on the face of the polyhedron under the
// cursor (modes: 0x80 its centre, 0x4000 the point of its plane under the
// cursor; with both the centre within the pick radius wins): 7 for the
// centre, 14 for the plane point, 0 for none.
int CAD_SnapFace(KtView* view, CPoint& device, KtGePoint3d& world, KtDbEntity* entity, std::uint32_t modes,
                 unsigned long flags);

// The nearest point on the entity into snap (device point in, device and
// world point out, flags 0x6, kind 2); with caller flag 0x2 and a lock mode
// it follows the lock line from the active command's last point.
int CAD_SnapToEntity(KtSnap* snap, KtView* view, KtDbEntity* entity, unsigned long flags);
// The same for a program in 3D mode: the point nearest the view ray.
int CAD_SnapNearestInView(KtSnap* snap, KtView* view, KtDbEntity* entity, unsigned long flags);

// The point of a curve entity's flattened poly nearest point: the foot on
// the line of the nearest flattened segment, written to point (and the
// segment to segment, when given). 0, point unchanged, for an entity that is
// no poly or has no segment.
int CAD_SnapOnCurve(KtDwg* drawing, KtDbEntity* entity, KtGePoint3d& point, AcGeLineSeg3d* segment, int transform);

// The four corners of a cornered entity (embedded object, picture, viewport
// and kind 35), in order; 0 for any other entity.
int CAD_EntGetCorners(KtDbEntity* entity, int kind, KtGePoint3d corners[4]);

// The entity a snap works on at the cursor (world point): an insert or a
// group stands for its member nearest the cursor within the aperture, with
// the placement that maps the member's coordinates to world; any other
// entity stands for itself, placed by the identity. False when no member of
// an insert or group is near.
bool KtSnapMember(KtView* view, const KtGePoint3d& cursorWorld, KtDbEntity* entity, KtDbEntity*& member,
                  KtGeMatrix3d& placement);
