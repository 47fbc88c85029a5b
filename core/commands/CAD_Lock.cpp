#include "core/commands/CAD_Lock.h"

#include <cmath>

#include "core/commands/CAD_Snap.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtStatus.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoint.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kCmdIdUnlock = 432;
constexpr uint32_t kAppFlag3D = 0x200;
// Angles of the isometric axes: X, Y and Z.
constexpr double kIsoX = 30.0;
constexpr double kIsoY = 150.0;
constexpr double kIsoZ = 90.0;
// Below this an angle is no turn of the grid.
constexpr double kNoTurn = 1e-6;

double Deg(double degrees) { return KtGeAngle::DegToRad(degrees); }

// The direction from last to point in degrees, in [0, 360).
double DirectionDegrees(const KtGePoint3d& point, const KtGePoint3d& last)
{
    double a = std::atan2(point.y - last.y, point.x - last.x) * 180.0 / KtGeAngle::kPi;
    if (a < 0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

double Normalized360(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    return a >= 360.0 ? 0.0 : a;
}

bool Is3DProgram()
{
    KtAppCommands* app = KtGetAppCommands();
    return app && (app->AppFlags() & kAppFlag3D);
}

void UnlockActive()
{
    if (KtCmd* active = KtGetCmdHost().ActiveCommand())
        active->SetLock(kLockNone, kCmdIdUnlock);
}

void LockX(const KtVar& v, bool view3D, KtGePoint3d& point, const KtGePoint3d& last)
{
    if (view3D || !v.LockToGrid) {
        point.y = last.y;
        point.z = last.z;
        return;
    }
    const double angle = v.GridAngle;
    switch (v.GridType) {
    case kGridRectangular: CAD_LockAlong(angle, angle + Deg(90), point, last); break;
    case kGridPolar: CAD_LockPolar(1, KtGePoint3d(v.GridOrigin.x, v.GridOrigin.y, 0), point, last); break;
    case kGridIsoTop: CAD_LockAlong(Deg(kIsoX), Deg(kIsoY), point, last); break;
    case kGridIsoRight: CAD_LockAlong(Deg(kIsoX), Deg(kIsoZ), point, last); break;
    default: break; // the left plane has no X axis
    }
}

void LockY(const KtVar& v, bool view3D, KtGePoint3d& point, const KtGePoint3d& last)
{
    if (view3D || !v.LockToGrid) {
        point.x = last.x;
        point.z = last.z;
        return;
    }
    const double angle = v.GridAngle;
    switch (v.GridType) {
    case kGridRectangular: CAD_LockAlong(angle + Deg(90), angle + Deg(180), point, last); break;
    case kGridPolar: CAD_LockPolar(2, KtGePoint3d(v.GridOrigin.x, v.GridOrigin.y, 0), point, last); break;
    case kGridIsoTop: CAD_LockAlong(Deg(kIsoY), Deg(kIsoX), point, last); break;
    case kGridIsoLeft: CAD_LockAlong(Deg(kIsoY), Deg(kIsoZ), point, last); break;
    default: break; // the right plane has no Y axis
    }
}

void LockZ(const KtVar& v, KtGePoint3d& point, const KtGePoint3d& last)
{
    if (Is3DProgram() || !v.LockToGrid) {
        point.x = last.x;
        point.y = last.y;
        return;
    }
    if (v.GridType == kGridIsoLeft)
        CAD_LockAlong(Deg(kIsoZ), Deg(kIsoY), point, last);
    else if (v.GridType == kGridIsoRight)
        CAD_LockAlong(Deg(kIsoZ), Deg(kIsoX), point, last);
}

void LockOrthogonal(const KtVar& v, KtGePoint3d& point, const KtGePoint3d& last)
{
    switch (v.GridType) {
    case kGridRectangular: CAD_LockOrtho(v.LockToGrid ? double(v.GridAngle) : 0.0, point, last); break;
    case kGridPolar:
        if (v.LockToGrid)
            CAD_LockOrtho(v.GridAngle, point, last);
        else
            CAD_LockPolar(kLockOrthogonal, KtGePoint3d(v.GridOrigin.x, v.GridOrigin.y, 0), point, last);
        break;
    case kGridIsoTop:
    case kGridIsoLeft:
    case kGridIsoRight:
        if (v.LockToGrid)
            CAD_LockIsoOrtho(v.GridType, point, last);
        else
            CAD_LockOrtho(0, point, last);
        break;
    default: break;
    }
}

// At right angles to the last segment through the last point; false when
// the lock cannot be formed (it is switched off then).
bool LockNormal(KtCmd* active, KtGePoint3d& point, const KtGePoint3d& last)
{
    KtGePoint3d previous;
    if (!active || active->GetLastCount() < 2 || !active->GetLastXYZ(2, &previous)) {
        CAD_MsgDispatch(kMsgWarning, static_cast<int>(kIdsTwoPreviousPtsRequired));
        UnlockActive();
        return false;
    }
    const double dx = last.x - previous.x, dy = last.y - previous.y;
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0) || !std::isfinite(length2)) {
        CAD_MsgDispatch(CADMSG_BEEP, kMsgIdLiteral, "");
        UnlockActive();
        return false;
    }
    // The foot of the perpendicular from the last point on the line through
    // the point along the last segment.
    const AcGeLine2d line(AcGePoint2d(point.x, point.y), AcGeVector2d(dx, dy));
    const AcGePoint2d foot = line.closestPointTo(AcGePoint2d(last.x, last.y));
    point.x = foot.x;
    point.y = foot.y;
    return true;
}

} // namespace

int CAD_LockAlong(double axis, double along, KtGePoint3d& point, const KtGePoint3d& last)
{
    const AcGeLine2d first(AcGePoint2d(last.x, last.y), AcGeVector2d(std::cos(axis), std::sin(axis)));
    const AcGeLine2d second(AcGePoint2d(point.x, point.y), AcGeVector2d(std::cos(along), std::sin(along)));
    AcGePoint2d crossing;
    if (!std::isfinite(axis) || !std::isfinite(along) || !first.intersectWith(second, crossing))
        return 0;
    point = KtGePoint3d(crossing.x, crossing.y, 0);
    return 1;
}

void CAD_LockOrtho(double angle, KtGePoint3d& point, const KtGePoint3d& last)
{
    if (std::fabs(angle) < kNoTurn) {
        // The sectors [315, 45) and [135, 225) are horizontal; decided on the
        // offsets themselves so that a point exactly on a diagonal falls on
        // the side its half-open sector gives (45 and 225 vertical).
        const double dx = point.x - last.x, dy = point.y - last.y;
        const double ax = std::fabs(dx), ay = std::fabs(dy);
        const bool horizontal = ay < ax || (ay == ax && (dx * dy < 0 || ax == 0));
        if (horizontal)
            point.y = last.y;
        else
            point.x = last.x;
        return;
    }
    if (!std::isfinite(angle))
        return;
    const double turn = angle * 180.0 / KtGeAngle::kPi;
    const double a = Normalized360(DirectionDegrees(point, last) - turn);
    double axis = turn;
    if (a >= 45.0 && a < 135.0)
        axis = turn + 90.0;
    else if (a >= 135.0 && a < 225.0)
        axis = turn + 180.0;
    else if (a >= 225.0 && a < 315.0)
        axis = turn + 270.0;
    CAD_LockAlong(Deg(axis), Deg(axis + 90.0), point, last);
}

void CAD_LockIsoOrtho(int gridType, KtGePoint3d& point, const KtGePoint3d& last)
{
    const double a = DirectionDegrees(point, last);
    double axis = 0, along = 0;
    switch (gridType) {
    case kGridIsoTop:
        if (a < 90.0) axis = 30, along = 150;
        else if (a < 180.0) axis = 150, along = 30;
        else if (a < 270.0) axis = 210, along = 150;
        else axis = 330, along = 30;
        break;
    case kGridIsoLeft:
        if (a < 60.0 || a >= 300.0) axis = 330, along = 90;
        else if (a < 120.0) axis = 90, along = 150;
        else if (a < 210.0) axis = 150, along = 90;
        else axis = 270, along = 150;
        break;
    case kGridIsoRight:
        if (a < 60.0 || a >= 330.0) axis = 30, along = 90;
        else if (a < 150.0) axis = 90, along = 30;
        else if (a < 240.0) axis = 210, along = 90;
        else axis = 270, along = 30;
        break;
    default: return;
    }
    CAD_LockAlong(Deg(axis), Deg(along), point, last);
}

void CAD_LockPolar(int mode, const KtGePoint3d& origin, KtGePoint3d& point, const KtGePoint3d& last)
{
    if (mode != 1 && mode != 2 && mode != kLockOrthogonal)
        return;
    const double rp = std::hypot(point.x - origin.x, point.y - origin.y);
    const double tp = std::atan2(point.y - origin.y, point.x - origin.x);
    const double rl = std::hypot(last.x - origin.x, last.y - origin.y);
    const double tl = std::atan2(last.y - origin.y, last.x - origin.x);
    const KtGePoint3d ray(origin.x + rp * std::cos(tl), origin.y + rp * std::sin(tl), point.z);
    const KtGePoint3d circle(origin.x + rl * std::cos(tp), origin.y + rl * std::sin(tp), point.z);
    if (mode == 1) {
        point = ray;
    } else if (mode == 2) {
        point = circle;
    } else {
        const double toRay = std::hypot(ray.x - point.x, ray.y - point.y);
        const double toCircle = std::hypot(circle.x - point.x, circle.y - point.y);
        point = toCircle < toRay ? circle : ray;
    }
}

void CAD_ApplyLock(KtView* view, CPoint* device, KtGePoint3d& point, unsigned long flags, const KtGePoint3d& last)
{
    KtCmdHost& host = KtGetCmdHost();
    KtCmd* active = host.ActiveCommand();
    const KtDwg* dwg = KtSnapDrawing(view);
    if (!active || active->GetLastCount() == 0) {
        CAD_MsgDispatch(kMsgWarning, static_cast<int>(kIdsNoPreviousPoint));
        return;
    }
    if (!dwg)
        return;
    const KtVar& v = dwg->Variables();
    const bool view3D = view && view->Is3D();
    const KtGePoint3d before = point;
    bool once = false;
    switch (v.SnapLockMode) {
    case kLockXAxis: LockX(v, view3D, point, last); once = true; break;
    case kLockYAxis: LockY(v, view3D, point, last); once = true; break;
    case kLockZAxis: LockZ(v, point, last); once = true; break;
    case kLockOrthogonal: LockOrthogonal(v, point, last); break;
    case kLockNormal: once = LockNormal(active, point, last); break;
    default: break;
    }
    // A lock that cannot form a finite point leaves the point as it was.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
        point = before;
    if (once && (flags & kLockFlagOnce))
        UnlockActive();
    if (device && view)
        view->MapXYZ_LCtoDC(point, *device, 0);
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
