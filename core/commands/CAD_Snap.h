#pragma once
// Snapping a device point of a view to a world point: the snap engine's
// search, and the same snapping as a command's without a command object,
// for the views, drop targets and commands that need a point outside a
// command's own snapping. The helpers below are shared with the command's
// SnapDCtoWC.
class KtDbEntity;
class KtDwg;
class KtGePoint3d;
class KtSnap;
class KtView;
struct CPoint;

// Snap flag bits of SnapDCtoWC and CAD_SnapDCtoWC.
inline constexpr unsigned long kSnapFlagObject = 0x1;   // object snap
inline constexpr unsigned long kSnapFlagLock = 0x2;     // the lock from the active command's last point
inline constexpr unsigned long kSnapFlagGridOnly = 0x4; // object snap only while the drawing snaps to the grid

// The snap engine: fills snap (a fresh record of its device point) with the
// point found near it, considering only entity when given; nonzero when
// snap holds a usable world point. The engine is installed with object
// snap; until then it finds nothing.
int CAD_SnapFind(KtView* view, KtSnap* snap, KtDbEntity* entity, unsigned long flags);

// Fills world from device in view (object snap by flags 0x1, the found
// device point written back; a lock from the active command's last point
// by flags 0x2); locked (when given) tells whether a lock moved the point
// and unlocked (when given) the point before it. 0 only when no point was
// found.
int CAD_SnapDCtoWC(KtView* view, CPoint& device, KtGePoint3d& world, int flags, int* locked, KtGePoint3d* unlocked);

// The drawing of view; null without a view or for a closed drawing.
KtDwg* KtSnapDrawing(KtView* view);
// Whether object snap runs for snap flags in view: flags 0x1 without 0x4,
// or 0x4 while the drawing's snap mode has the grid; never before the snap
// engine is installed.
bool KtSnapRunsObjectSnap(KtView* view, unsigned long flags);
// The plain mapping of device in view into world; false for a view that
// maps nothing yet or a point that is no point.
bool KtSnapPlainMapping(KtView* view, const CPoint& device, KtGePoint3d& world);
// The point a lock of view's drawing starts from: the active command's
// newest last point, when the drawing has a lock mode and the lock is
// installed; false when no lock applies.
bool KtSnapLockStart(KtView* view, KtGePoint3d& last);
