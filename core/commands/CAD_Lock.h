#pragma once
// The lock that constrains an entered point relative to the active
// command's last point, by the drawing's lock mode (SnapLockMode).
class KtGePoint3d;
class KtView;
struct CPoint;

// Lock modes of the drawing variable SnapLockMode.
inline constexpr int kLockNone = 0;
inline constexpr int kLockXAxis = 1;
inline constexpr int kLockYAxis = 2;
inline constexpr int kLockZAxis = 3;
inline constexpr int kLockOrthogonal = 4;
inline constexpr int kLockNormal = 5;

// Lock flag: switch the lock off after this use.
inline constexpr unsigned long kLockFlagOnce = 0x20000;

// Moves point by the lock mode of view's drawing from last; device (when
// given) receives the moved point. The lock is installed with the locks;
// until then the point stays.
void CAD_ApplyLock(KtView* view, CPoint* device, KtGePoint3d& point, unsigned long flags, const KtGePoint3d& last);
// Ends an X-axis or Y-axis lock of view's drawing: the active command's
// lock becomes Unlock. Other locks stay.
void CAD_ReleaseAxisLock(KtView* view);
