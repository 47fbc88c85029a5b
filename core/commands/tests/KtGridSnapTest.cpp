// Snapping to the grid: rectangular, polar and isometric grids in plan and
// 3D views, in the user coordinate system, crossings of guides and points
// near one guide, and grid variables that are not usable numbers.
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

#include "core/commands/CAD_SnapToGrid.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/commands/tests/KtGridViewTest.h"
#include "core/document/KtDwg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/records/KtGeGuides.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180;
const double kCos30 = std::cos(30 * kDeg);
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The grid's kind, spacing and angular step (degrees).
void SetGrid(KtVar& vars, int type, const KtGePoint2d& spacing, double degrees)
{
    vars.GridType = type;
    vars.GridSnap = spacing;
    vars.GridSnapAngle = KtGeAngle(degrees * kDeg);
}

class KtGridSnapTest : public KtGridViewTest {
protected:
    void SetUp() override
    {
        KtGridViewTest::SetUp();
        if (HasFatalFailure())
            return;
        SetGrid(Var(), 0, KtGePoint2d(1, 1), 15);
    }
    KtVar& Var() { return dwg.Variables(); }
    static CPoint Device(double x, double y)
    {
        return CPoint(static_cast<int>(std::lround(x * 10)), static_cast<int>(std::lround(1000 - y * 10)));
    }
    // Snaps the device point of world (x, y); the device point found goes
    // back to device.
    int Snap(double x, double y, KtGePoint3d& out, CPoint* device = nullptr)
    {
        CPoint d = Device(x, y);
        const int result = CAD_SnapToGrid(view.get(), d, out);
        if (device)
            *device = d;
        return result;
    }
};

void ExpectNear(const KtGePoint3d& got, double x, double y, double z = 0)
{
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
    EXPECT_NEAR(got.z, z, 1e-9);
}

TEST_F(KtGridSnapTest, PlainGridsRoundInTheirOwnAxes)
{
    const struct {
        const char* name;
        int type;
        KtGePoint2d spacing;
        double angle;
        KtGePoint2d at, want;
    } rows[] = {
        {"rectangular 10 x 5", 0, {10, 5}, 0, {13, 12.4}, {10, 10}},
        {"rectangular 1 x 1", 0, {1, 1}, 0, {3.4, 7.6}, {3, 8}},
        // Radius 24 at 40 degrees goes to radius 20 at 30 degrees.
        {"polar 10, 30 degrees", 1, {10, 10}, 30,
         {24 * std::cos(40 * kDeg), 24 * std::sin(40 * kDeg)},
         {20 * std::cos(30 * kDeg), 20 * std::sin(30 * kDeg)}},
        // Isometric top: x = c (u - v), y = (u + v) / 2; (u, v) = (12, 4)
        // goes to (10, 5) on a 10 x 5 grid.
        {"isometric top", 2, {10, 5}, 0, {kCos30 * 8, 8}, {kCos30 * 5, 7.5}},
        // Isometric left: x = -c u, y = u / 2 + v; (21, 6) to (20, 5).
        {"isometric left", 3, {10, 5}, 0, {-kCos30 * 21, 16.5}, {-kCos30 * 20, 15}},
        // Isometric right: x = c u, y = u / 2 + v; (21, 6) to (20, 5).
        {"isometric right", 4, {10, 5}, 0, {kCos30 * 21, 16.5}, {kCos30 * 20, 15}},
    };
    // The view shows 0..100: move the grid's plane so that every point is on screen.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetGrid(Var(), r.type, r.spacing, r.angle);
        ASSERT_TRUE(dwg.SetUCS(KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(50, 40, 0)))));
        KtGePoint3d out;
        CPoint device;
        // The device point nearest to the point is a twentieth of a unit off at most.
        ASSERT_EQ(Snap(50 + r.at.x, 40 + r.at.y, out, &device), kGridSnapPoint);
        ExpectNear(out, 50 + r.want.x, 40 + r.want.y);
        // The device point follows the grid point.
        const CPoint want = Device(50 + r.want.x, 40 + r.want.y);
        EXPECT_LE(std::abs(device.x - want.x), 1);
        EXPECT_LE(std::abs(device.y - want.y), 1);
    }
}

TEST_F(KtGridSnapTest, GridFollowsTheUserCoordinateSystem)
{
    // The grid turned by 90 degrees about (20, 30): plane x runs along world y.
    ASSERT_TRUE(dwg.SetUCS(AcGePoint3d(20, 30, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0),
                           AcGeVector3d(0, 0, 1)));
    Var().GridSnap = KtGePoint2d(10, 4);
    KtGePoint3d out;
    // World (18.5, 43) is plane (13, 1.5): (10, 0) in the plane, world (20, 40).
    ASSERT_EQ(Snap(18.5, 43, out), kGridSnapPoint);
    ExpectNear(out, 20, 40);
}

TEST_F(KtGridSnapTest, ThreeDViewRoundsZByTheXSpacing)
{
    FakeViewWindow window;
    window.client = CRect(0, 0, 640, 480);
    KtView view3d(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view3d.SetView(KtGePoint3d(10, 10, 100), KtGePoint3d(10, 10, 0));
    // Device points land on the working plane at height 7.
    view3d.SetPlaneUC(AcGePlane(AcGePoint3d(0, 0, 7), AcGeVector3d(0, 0, 1)));
    Var().GridSnap = KtGePoint2d(10, 5);
    CPoint device;
    ASSERT_TRUE(view3d.MapXYZ_WCtoDC(AcGePoint3d(13, 12.4, 7), device, 0));
    KtGePoint3d mapped;
    view3d.MapXYZ_DCtoWC(device, mapped, 0);
    ASSERT_NEAR(mapped.z, 7, 1e-9);
    KtGePoint3d out;
    ASSERT_EQ(CAD_SnapToGrid(&view3d, device, out), kGridSnapPoint);
    ExpectNear(out, 10, 10, 10);
}

TEST_F(KtGridSnapTest, CrossingOfGuidesWinsWhateverTheGrid)
{
    dwg.Guides()->AddLine(AcGePoint3d(3, 4, 0), AcGeVector3d(1, 0, 0));
    dwg.Guides()->AddLine(AcGePoint3d(3, 4, 0), AcGeVector3d(1, 1, 0));
    for (int type : {0, 1, 4, 99}) {
        Var().GridType = type;
        KtGePoint3d out;
        CPoint device;
        // 0.36 from the crossing, inside the aperture of 7 pixels (0.7).
        ASSERT_EQ(Snap(3.3, 4.2, out, &device), kGridSnapCrossing) << type;
        ExpectNear(out, 3, 4);
        EXPECT_EQ(device, Device(3, 4));
    }
}

// The guides' aperture is the pick radius in pixels: none at 0 or below, so
// the point goes to the grid; the largest radius takes the crossing.
TEST_F(KtGridSnapTest, PickRadiusSettingOutOfRangeStaysSafe)
{
    dwg.Guides()->AddLine(AcGePoint3d(3, 4, 0), AcGeVector3d(1, 0, 0));
    dwg.Guides()->AddLine(AcGePoint3d(3, 4, 0), AcGeVector3d(1, 1, 0));
    Var().GridSnap = KtGePoint2d(10, 5);
    const struct {
        std::int32_t radius;
        int result;
        double x, y;
    } rows[] = {{0, kGridSnapPoint, 0, 5}, {-7, kGridSnapPoint, 0, 5}, {INT32_MAX, kGridSnapCrossing, 3, 4}};
    for (const auto& r : rows) {
        KtIni::SetIndex(kPickRadius, r.radius);
        if (KtIni::GetIndex(kPickRadius) != r.radius)
            continue; // the setting refused the value and kept a sound one
        KtGePoint3d out;
        EXPECT_EQ(Snap(3.3, 4.2, out), r.result) << r.radius;
        ExpectNear(out, r.x, r.y);
    }
    KtIni::ResetToDefaults();
}

TEST_F(KtGridSnapTest, NearOneGuideThePointStaysOnItAtTheGridLines)
{
    const struct {
        const char* name;
        int type;
        KtGePoint2d spacing;
        double angle;
        bool line;
        AcGePoint3d point;
        AcGeVector3d direction;
        double radius;
        KtGePoint2d at, want;
    } rows[] = {
        {"vertical line", 0, {1, 1}, 0, true, {3.3, 0, 0}, {0, 1, 0}, 0, {3.5, 5.6}, {3.3, 6}},
        {"horizontal line", 0, {1, 1}, 0, true, {0, 2.7, 0}, {1, 0, 0}, 0, {5.4, 2.9}, {5, 2.7}},
        // The guide y = x + 0.5: its foot (3.15, 3.65) crosses y = 4 at
        // (3.5, 4) and x = 3 at (3, 3.5), which is nearer.
        {"slanted line", 0, {1, 1}, 0, true, {0, 0.5, 0}, {1, 1, 0}, 0, {3.2, 3.6}, {3, 3.5}},
        // A circle of 1.5 round (5, 5): the foot near (6.49, 5.2) goes to
        // its crossing with y = 5.
        {"circle across grid lines", 0, {1, 1}, 0, false, {5, 5, 0}, {}, 1.5, {6.45, 5.2}, {6.5, 5}},
        // A circle of 0.2 inside one grid cell: no grid line crosses it.
        {"circle inside a cell", 0, {1, 1}, 0, false, {5.5, 5.5, 0}, {}, 0.2, {5.5, 5.75}, {5.5, 5.7}},
        // Polar 10 by 90 degrees: the line x = 5 meets the radial line at 0
        // degrees at (5, 0), and the ring of 10 at (5, 8.66).
        {"line on a polar grid", 1, {10, 10}, 90, true, {5, 0, 0}, {0, 1, 0}, 0, {5.2, 3}, {5, 0}},
        // The same grid and a circle of 3 round (8, 0): it meets the 0
        // degree line at (5, 0) and (11, 0), and the ring of 10 where
        // 16 x - 64 = 91, at x = 9.6875, nearer the foot near (10.6, 1.5).
        {"circle on a polar grid", 1, {10, 10}, 90, false, {8, 0, 0}, {}, 3, {10.6, 1.5},
         {9.6875, std::sqrt(9 - 1.6875 * 1.6875)}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KtDwg fresh;
        host.drawing = &fresh;
        SetGrid(fresh.Variables(), r.type, r.spacing, r.angle);
        if (r.line)
            fresh.Guides()->AddLine(r.point, r.direction);
        else
            fresh.Guides()->AddCircle(r.point, r.radius);
        KtGePoint3d out;
        ASSERT_EQ(Snap(r.at.x, r.at.y, out), kGridSnapPoint);
        EXPECT_NEAR(out.x, r.want.x, 1e-6);
        EXPECT_NEAR(out.y, r.want.y, 1e-6);
    }
    host.drawing = &dwg;
}

TEST_F(KtGridSnapTest, UnusableGridVariablesLeaveThePointAsMapped)
{
    const struct {
        const char* name;
        int type;
        KtGePoint2d spacing;
        double angle;
        int result;
        KtGePoint2d want;
    } rows[] = {
        {"type -1", -1, {10, 5}, 30, kGridSnapNone, {13, 12.4}},
        {"type 5", 5, {10, 5}, 30, kGridSnapNone, {13, 12.4}},
        {"type 2^31 - 1", INT32_MAX, {10, 5}, 30, kGridSnapNone, {13, 12.4}},
        {"spacing NaN", 0, {kNaN, 5}, 30, kGridSnapNone, {13, 12.4}},
        {"spacing y infinite", 0, {10, kInf}, 30, kGridSnapNone, {13, 12.4}},
        {"spacing -infinite, isometric", 2, {-kInf, 5}, 30, kGridSnapNone, {13, 12.4}},
        {"polar angle NaN", 1, {10, 10}, kNaN, kGridSnapNone, {13, 12.4}},
        {"polar angle infinite", 1, {10, 10}, kInf, kGridSnapNone, {13, 12.4}},
        // A spacing of zero keeps its coordinate; a negative one rounds to
        // its multiples all the same.
        {"spacing 0 x 0", 0, {0, 0}, 30, kGridSnapPoint, {13, 12.4}},
        {"spacing -1 x 5", 0, {-1, 5}, 30, kGridSnapPoint, {13, 10}},
        // The angle of a rectangular grid is not used.
        {"rectangular, angle NaN", 0, {10, 5}, kNaN, kGridSnapPoint, {10, 10}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        SetGrid(Var(), r.type, r.spacing, r.angle);
        KtGePoint3d out(-1, -1, -1);
        ASSERT_EQ(Snap(13, 12.4, out), r.result);
        ExpectNear(out, r.want.x, r.want.y);
    }
    // A polar grid without an angular step rounds the radius only.
    SetGrid(Var(), 1, KtGePoint2d(10, 10), 0);
    KtGePoint3d out;
    const double a = std::atan2(12.4, 13);
    ASSERT_EQ(Snap(13, 12.4, out), kGridSnapPoint);
    ExpectNear(out, 20 * std::cos(a), 20 * std::sin(a));
}

// Near a single guide the grid lines it would be crossed with are no numbers
// either: the point stays as mapped, not on the guide.
TEST_F(KtGridSnapTest, UnusableGridVariablesNearAGuideLeaveThePointAsMapped)
{
    const struct {
        const char* name;
        int type;
        KtGePoint2d spacing;
        double angle;
        bool line;
    } rows[] = {
        {"slanted line, spacing NaN", 0, {kNaN, kNaN}, 30, true},
        {"slanted line, spacing y infinite", 0, {1, kInf}, 30, true},
        {"circle, spacing NaN", 0, {kNaN, 1}, 30, false},
        {"slanted line, isometric, spacing NaN", 2, {kNaN, 5}, 30, true},
        {"slanted line, polar, angle NaN", 1, {10, 10}, kNaN, true},
        {"circle, polar, angle infinite", 1, {10, 10}, kInf, false},
        {"slanted line, polar, spacing NaN", 1, {kNaN, 10}, 30, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        KtDwg fresh;
        host.drawing = &fresh;
        SetGrid(fresh.Variables(), r.type, r.spacing, r.angle);
        // The guide y = x + 0.5, or a circle round (10, 10) through (13,
        // 13.5); both pass within a pixel of (13, 13.6).
        if (r.line)
            fresh.Guides()->AddLine(AcGePoint3d(0, 0.5, 0), AcGeVector3d(1, 1, 0));
        else
            fresh.Guides()->AddCircle(AcGePoint3d(10, 10, 0), std::hypot(3, 3.5));
        KtGePoint3d out(-1, -1, -1);
        EXPECT_EQ(Snap(13, 13.6, out), kGridSnapNone);
        ExpectNear(out, 13, 13.6);
    }
    host.drawing = &dwg;
}

TEST_F(KtGridSnapTest, NoViewNoDrawingOrADevicePointBeyondReachFindsNothing)
{
    Var().GridSnap = KtGePoint2d(10, 5);
    KtGePoint3d out(1, 2, 3);
    CPoint device = Device(13, 12.4);
    EXPECT_EQ(CAD_SnapToGrid(nullptr, device, out), kGridSnapNone);
    EXPECT_EQ(out, KtGePoint3d(1, 2, 3));
    for (const CPoint far : {CPoint(INT32_MAX, 5), CPoint(5, INT32_MIN), CPoint(INT32_MIN, INT32_MAX)}) {
        CPoint d = far;
        EXPECT_EQ(CAD_SnapToGrid(view.get(), d, out), kGridSnapNone);
        EXPECT_EQ(d, far);
    }
    host.drawing = nullptr;
    EXPECT_EQ(CAD_SnapToGrid(view.get(), device, out), kGridSnapNone);
    ExpectNear(out, 13, 12.4);
}

} // namespace
