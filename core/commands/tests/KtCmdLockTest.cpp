// The axis, orthogonal, isometric, polar and normal locks from the active
// command's last point, with the expected points worked out by hand or by
// projection onto the lock's line.
#include <cmath>
#include <limits>

#include "core/commands/CAD_Lock.h"
#include "core/commands/tests/KtCmdLockTestSupport.h"

namespace {

constexpr double kPi = 3.141592653589793;
double Rad(double degrees) { return degrees * kPi / 180.0; }

void ExpectNear(const KtGePoint3d& got, const KtGePoint3d& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

// The projection of p onto the line through last at angle (degrees), z 0.
KtGePoint3d Projected(const KtGePoint3d& p, const KtGePoint3d& last, double degrees)
{
    const double ux = std::cos(Rad(degrees)), uy = std::sin(Rad(degrees));
    const double t = (p.x - last.x) * ux + (p.y - last.y) * uy;
    return KtGePoint3d(last.x + t * ux, last.y + t * uy, 0);
}

// A point at distance r and angle (degrees) from last.
KtGePoint3d Polar(const KtGePoint3d& last, double r, double degrees)
{
    return KtGePoint3d(last.x + r * std::cos(Rad(degrees)), last.y + r * std::sin(Rad(degrees)), 0);
}

class KtCmdLockTest : public KtCmdModeTest {
protected:
    void SetUp() override
    {
        KtCmdModeTest::SetUp();
        modeHost.activeCommand = &cmd;
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0); // one unit a pixel, y up
    }
    // Locks point from last (the command's last point) by mode.
    KtGePoint3d Lock(int mode, KtGePoint3d point, const KtGePoint3d& last, unsigned long flags = 0)
    {
        Vars().SnapLockMode = mode;
        cmd.SaveLastXYZ(last, 0);
        CAD_ApplyLock(view.get(), nullptr, point, flags, last);
        return point;
    }
    KtLogCmd cmd;
};

TEST_F(KtCmdLockTest, AxisLocksInAPlanViewWithoutLockToGrid)
{
    Vars().LockToGrid = 0;
    const KtGePoint3d last(0, 0, 0);
    struct Case {
        int mode;
        KtGePoint3d want;
    } cases[] = {
        {kLockXAxis, {5, 0, 0}},
        {kLockYAxis, {0, 3, 0}},
        {kLockZAxis, {0, 0, 2}},
        {kLockNone, {5, 3, 2}},
        {99, {5, 3, 2}}, // no such lock: the point stays
        {-1, {5, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        ExpectNear(Lock(c.mode, KtGePoint3d(5, 3, 2), last), c.want);
    }
}

TEST_F(KtCmdLockTest, OrthogonalWithoutGridAngleTakesTheNearerAxisBySector)
{
    Vars().GridType = kGridRectangular;
    Vars().LockToGrid = 0;
    const KtGePoint3d last(10, 20, 0);
    // Sector boundaries: [315, 45) horizontal, [45, 135) vertical, ...
    // The diagonals are exact offsets: (1, 1) is 45 degrees.
    struct Case {
        double dx, dy;
        bool horizontal;
    } cases[] = {{8, 0, true},  {8, 7.7, true},  {8, 8, false},  {-7.7, 8, false}, {-8, 8, true},
                 {-8, -7.7, true}, {-8, -8, false}, {7.7, -8, false}, {8, -8, true}, {8, -0.1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        const KtGePoint3d p(last.x + c.dx, last.y + c.dy, 0);
        const KtGePoint3d want = c.horizontal ? KtGePoint3d(p.x, last.y, 0) : KtGePoint3d(last.x, p.y, 0);
        ExpectNear(Lock(kLockOrthogonal, p, last), want);
    }
}

TEST_F(KtCmdLockTest, OrthogonalOnATurnedGridProjectsOntoTheNearerGridAxis)
{
    Vars().GridType = kGridRectangular;
    Vars().LockToGrid = 1;
    Vars().GridAngle = Rad(30);
    const KtGePoint3d last(4, -2, 0);
    // Directions relative to the grid: within 45 degrees of 30 -> the 30
    // degree line; of 120 -> the 120 degree line, and so on; z becomes 0.
    struct Case {
        double degrees;
        double axis;
    } cases[] = {{40, 30}, {10, 30}, {80, 120}, {150, 120}, {200, 210}, {260, 300}, {340, 300}, {350, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        KtGePoint3d p = Polar(last, 6, c.degrees);
        p.z = 7;
        ExpectNear(Lock(kLockOrthogonal, p, last), Projected(p, last, c.axis));
    }
}

TEST_F(KtCmdLockTest, AxisLocksFollowAnIsometricGrid)
{
    Vars().LockToGrid = 1;
    const KtGePoint3d last(1, 1, 0);
    // A point 4 along the locked axis and 2 along the other axis of the
    // plane: the lock keeps the 4 along the axis.
    struct Case {
        int grid, mode;
        double axis, other;
    } cases[] = {
        {kGridIsoTop, kLockXAxis, 30, 150},   {kGridIsoTop, kLockYAxis, 150, 30},
        {kGridIsoRight, kLockXAxis, 30, 90},  {kGridIsoLeft, kLockYAxis, 150, 90},
        {kGridIsoLeft, kLockZAxis, 90, 150},  {kGridIsoRight, kLockZAxis, 90, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << " " << c.mode);
        Vars().GridType = c.grid;
        const KtGePoint3d along = Polar(last, 4, c.axis);
        const KtGePoint3d p = Polar(along, 2, c.other);
        ExpectNear(Lock(c.mode, p, last), along);
    }
    // The left plane has no X axis, the right plane no Y axis, the top plane
    // no Z axis: the point stays.
    const KtGePoint3d p(7, 5, 3);
    Vars().GridType = kGridIsoLeft;
    ExpectNear(Lock(kLockXAxis, p, last), p);
    Vars().GridType = kGridIsoRight;
    ExpectNear(Lock(kLockYAxis, p, last), p);
    Vars().GridType = kGridIsoTop;
    ExpectNear(Lock(kLockZAxis, p, last), p);
}

TEST_F(KtCmdLockTest, OrthogonalOnIsometricGridsBySector)
{
    Vars().LockToGrid = 1;
    const KtGePoint3d last(0, 0, 0);
    // The direction from the last point, and the axis the point lands on.
    struct Case {
        int grid;
        double degrees, axis;
    } cases[] = {
        {kGridIsoTop, 10, 30},    {kGridIsoTop, 100, 150},  {kGridIsoTop, 200, 210},  {kGridIsoTop, 300, 330},
        {kGridIsoLeft, 20, 330},  {kGridIsoLeft, 310, 330}, {kGridIsoLeft, 80, 90},   {kGridIsoLeft, 170, 150},
        {kGridIsoLeft, 250, 270}, {kGridIsoRight, 20, 30},  {kGridIsoRight, 340, 30}, {kGridIsoRight, 100, 90},
        {kGridIsoRight, 200, 210}, {kGridIsoRight, 280, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.grid << " " << c.degrees);
        Vars().GridType = c.grid;
        const KtGePoint3d p = Polar(last, 5, c.degrees);
        const KtGePoint3d got = Lock(kLockOrthogonal, p, last);
        // On the axis through the last point...
        const double angle = std::atan2(got.y - last.y, got.x - last.x) * 180 / kPi;
        const double turn = std::fmod(angle - c.axis + 720.0, 360.0);
        EXPECT_TRUE(std::fabs(turn) < 1e-6 || std::fabs(turn - 360) < 1e-6 || std::fabs(turn - 180) < 1e-6) << angle;
        EXPECT_EQ(got.z, 0);
    }
    // Without LockToGrid the plain right angles apply.
    Vars().LockToGrid = 0;
    Vars().GridType = kGridIsoTop;
    ExpectNear(Lock(kLockOrthogonal, KtGePoint3d(5, 2, 0), last), KtGePoint3d(5, 0, 0));
}

TEST_F(KtCmdLockTest, PolarGridLocksAboutTheGridOrigin)
{
    Vars().GridType = kGridPolar;
    Vars().GridOrigin = KtGePoint2d(10, 10);
    const KtGePoint3d origin(10, 10, 0);
    const KtGePoint3d last = Polar(origin, 5, 0); // (15, 10)
    // Orthogonal without LockToGrid: onto the ray through the last point or
    // onto the circle through it, whichever is nearer.
    Vars().LockToGrid = 0;
    const KtGePoint3d nearRay = Polar(origin, 9, 10);   // ray point (19, 10) is nearer than the circle's
    ExpectNear(Lock(kLockOrthogonal, nearRay, last), Polar(origin, 9, 0));
    const KtGePoint3d nearCircle = Polar(origin, 5.5, 60); // the circle of radius 5 is nearer
    ExpectNear(Lock(kLockOrthogonal, nearCircle, last), Polar(origin, 5, 60));
    // X and Y with LockToGrid: the ray and the circle.
    Vars().LockToGrid = 1;
    ExpectNear(Lock(kLockXAxis, nearCircle, last), Polar(origin, 5.5, 0));
    ExpectNear(Lock(kLockYAxis, nearRay, last), Polar(origin, 5, 10));
}

TEST_F(KtCmdLockTest, NormalLockStandsAtRightAnglesToTheLastSegment)
{
    Vars().SnapLockMode = kLockNormal;
    const KtGePoint3d points[2] = {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)};
    cmd.SetLastPoints(2, points);
    KtGePoint3d older;
    ASSERT_TRUE(cmd.GetLastXYZ(2, &older));
    KtGePoint3d last;
    ASSERT_TRUE(cmd.GetLastXYZ(1, &last));
    KtGePoint3d p(13, 4, 0);
    CAD_ApplyLock(view.get(), nullptr, p, kLockFlagOnce, last);
    // The segment runs along x: the point moves onto the vertical through
    // the last point.
    ExpectNear(p, KtGePoint3d(last.x, 4, 0));
    EXPECT_EQ(Vars().SnapLockMode, kLockNone); // once: switched off after the use
}

TEST_F(KtCmdLockTest, NormalLockWithoutTwoPointsOrWithACollapsedSegmentGoesOff)
{
    // One last point only.
    KtGePoint3d p(3, 4, 0);
    EXPECT_EQ(Lock(kLockNormal, p, KtGePoint3d(1, 1, 0)), p);
    EXPECT_TRUE(Told("Two Previous pts required"));
    EXPECT_EQ(Vars().SnapLockMode, kLockNone);
    EXPECT_EQ(cmd.LockMode(), kLockNone);

    // Two last points on one spot: a warning sound, and the lock goes off.
    Ui().Clear();
    Vars().SnapLockMode = kLockNormal;
    const KtGePoint3d same[2] = {KtGePoint3d(2, 2, 0), KtGePoint3d(2, 2, 0)};
    cmd.SetLastPoints(2, same);
    KtGePoint3d q(3, 4, 0);
    CAD_ApplyLock(view.get(), nullptr, q, 0, same[1]);
    EXPECT_EQ(q, KtGePoint3d(3, 4, 0));
    EXPECT_EQ(Ui().sounds.size(), 1u);
    EXPECT_EQ(Vars().SnapLockMode, kLockNone);
}

TEST_F(KtCmdLockTest, WithoutALastPointTheMessageLineSaysSoAndThePointStays)
{
    Vars().SnapLockMode = kLockXAxis;
    KtGePoint3d p(3, 4, 0);
    CAD_ApplyLock(view.get(), nullptr, p, 0, KtGePoint3d(0, 0, 0));
    EXPECT_EQ(p, KtGePoint3d(3, 4, 0));
    EXPECT_TRUE(Told("No Previous Point"));
}

TEST_F(KtCmdLockTest, TheOnceFlagEndsAxisLocksButNotTheOrthogonalOne)
{
    Vars().LockToGrid = 0;
    struct Case {
        int mode;
        int after;
    } cases[] = {{kLockXAxis, kLockNone}, {kLockYAxis, kLockNone}, {kLockZAxis, kLockNone},
                 {kLockOrthogonal, kLockOrthogonal}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Lock(c.mode, KtGePoint3d(5, 3, 0), KtGePoint3d(0, 0, 0), kLockFlagOnce);
        EXPECT_EQ(Vars().SnapLockMode, c.after);
    }
    // Without the flag the lock stays.
    Lock(kLockXAxis, KtGePoint3d(5, 3, 0), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(Vars().SnapLockMode, kLockXAxis);
}

TEST_F(KtCmdLockTest, TheDevicePointFollowsTheLockedPoint)
{
    Vars().LockToGrid = 0;
    Vars().SnapLockMode = kLockXAxis;
    cmd.SaveLastXYZ(KtGePoint3d(0, 20, 0), 0);
    KtGePoint3d p(30, 60, 0);
    CPoint device(30, 40);
    CAD_ApplyLock(view.get(), &device, p, 0, KtGePoint3d(0, 20, 0));
    ExpectNear(p, KtGePoint3d(30, 20, 0));
    // One unit a pixel, y up in a 100-pixel view.
    EXPECT_EQ(device, CPoint(30, 80));
}

TEST_F(KtCmdLockTest, NonFiniteGridValuesLeaveThePointAsItWas)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Vars().LockToGrid = 1;
    const KtGePoint3d last(0, 0, 0);
    const KtGePoint3d p(5, 3, 0);
    for (double bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        Vars().GridType = kGridRectangular;
        Vars().GridAngle = bad;
        ExpectNear(Lock(kLockXAxis, p, last), p);
        ExpectNear(Lock(kLockOrthogonal, p, last), p);
        Vars().GridType = kGridPolar;
        Vars().GridOrigin = KtGePoint2d(bad, 0);
        Vars().LockToGrid = 0;
        ExpectNear(Lock(kLockOrthogonal, p, last), p);
        Vars().LockToGrid = 1;
    }
    // Types outside the list leave the point too.
    Vars().GridAngle = 0;
    for (int type : {-1, 5, 2147483647}) {
        Vars().GridType = type;
        ExpectNear(Lock(kLockOrthogonal, p, last), p);
    }
}

TEST(KtCmdLockAlong, CrossingOfTwoLinesOrNothingForParallelOnes)
{
    KtGePoint3d p(3, 7, 5);
    EXPECT_EQ(CAD_LockAlong(0, Rad(90), p, KtGePoint3d(0, 1, 0)), 1);
    ExpectNear(p, KtGePoint3d(3, 1, 0));
    KtGePoint3d q(3, 7, 5);
    EXPECT_EQ(CAD_LockAlong(Rad(45), Rad(225), q, KtGePoint3d(0, 0, 0)), 0);
    EXPECT_EQ(q, KtGePoint3d(3, 7, 5));
}

} // namespace
