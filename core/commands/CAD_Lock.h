#pragma once
// The lock that constrains an entered point relative to the active
// command's last point, by the drawing's lock mode (SnapLockMode): along an
// axis, to the nearer of two right-angled directions, or at right angles to
// the last segment. On a turned, polar or isometric grid with LockToGrid on,
// the axes follow the grid. All lock geometry is in x and y.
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

// Lock flag: switch the lock off after this use (not Orthogonal).
inline constexpr unsigned long kLockFlagOnce = 0x20000;

// Grid types of the drawing variable GridType.
inline constexpr int kGridRectangular = 0;
inline constexpr int kGridPolar = 1;
inline constexpr int kGridIsoTop = 2;
inline constexpr int kGridIsoLeft = 3;
inline constexpr int kGridIsoRight = 4;

// Moves point by the lock mode of view's drawing from last; device (when
// given) receives the moved point mapped into view. Without a last point of
// the active command the message line says so and the point stays.
void CAD_ApplyLock(KtView* view, CPoint* device, KtGePoint3d& point, unsigned long flags, const KtGePoint3d& last);
// Ends an X-axis or Y-axis lock of view's drawing: the active command's
// lock becomes Unlock. Other locks stay.
void CAD_ReleaseAxisLock(KtView* view);

// Angles in radians, counter-clockwise from the world x axis.
// point = the crossing of the line through last at axis with the line
// through point at along, z 0; 0 (point unchanged) when they do not cross.
int CAD_LockAlong(double axis, double along, KtGePoint3d& point, const KtGePoint3d& last);
// Onto the nearer of the lines through last at angle and angle + 90 degrees.
void CAD_LockOrtho(double angle, KtGePoint3d& point, const KtGePoint3d& last);
// Onto the nearer axis of isometric grid type (2 top, 3 left, 4 right);
// other types leave point.
void CAD_LockIsoOrtho(int gridType, KtGePoint3d& point, const KtGePoint3d& last);
// About origin: mode 1 onto the ray through last, 2 onto the circle through
// last, 4 the nearer of the two (the ray on a tie); other modes leave point.
void CAD_LockPolar(int mode, const KtGePoint3d& origin, KtGePoint3d& point, const KtGePoint3d& last);
