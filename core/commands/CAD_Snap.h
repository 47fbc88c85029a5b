#pragma once
// Snapping a device point of a view to a world point without a command
// object, for the views, drop targets and commands that need a point outside
// a command's own snapping.
class KtView;
class KtGePoint3d;
struct CPoint;

// Fills world from device in view (object snap by flags 0x1, a lock from
// the active command's last point by flags 0x2); locked (when given) tells
// whether a lock moved the point and unlocked (when given) the point before
// it. 0 only when no point was found.
int CAD_SnapDCtoWC(KtView* view, CPoint& device, KtGePoint3d& world, int flags, int* locked, KtGePoint3d* unlocked);
