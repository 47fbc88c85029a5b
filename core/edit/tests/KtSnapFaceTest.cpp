// The snaps of a 3D view on a polyhedron: the vertex or edge end under the
// cursor, the middle of the edge under it, and the face snap's centre or
// point on the face's plane; the nearest point seen along the view ray, on
// an upright circle in the circle's own plane; a plan view has no face snap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/edit/CAD_SnapPoints.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSnap.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeExtent.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// A solid: the square (10,10)-(20,20) on the ground, facing up.
class KtTestSolid : public KtDbEntity {
public:
    KtTestSolid()
    {
        KtGeVertex3dPtrList loop{m_hedron.InsertVertex(AcGePoint3d(10, 10, 0)),
                                 m_hedron.InsertVertex(AcGePoint3d(20, 10, 0)),
                                 m_hedron.InsertVertex(AcGePoint3d(20, 20, 0)),
                                 m_hedron.InsertVertex(AcGePoint3d(10, 20, 0))};
        m_hedron.InsertFace(loop, nullptr, nullptr);
    }
    std::int32_t GetTYPE() const override { return 22; }
    const KtGeHedron* GetHedron() const override { return &m_hedron; }

private:
    KtGeHedron m_hedron;
};

class KtSnapFaceTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        KtIni::SetIndex(kPickRadius, 7);
        window.client = CRect(0, 0, 640, 480);
        top = Parallel(KtGePoint3d(0, 0, 100), 30);
    }
    // A parallel 3D view from eye towards the origin, fitted to the box
    // -40..40 x -40..40 x -10..topZ.
    std::unique_ptr<KtView> Parallel(const KtGePoint3d& eye, double topZ)
    {
        auto view = std::make_unique<KtView>(nullptr, KtView::k3D, nullptr, nullptr, &window);
        view->SetView(eye, KtGePoint3d(0, 0, 0));
        view->SetParallel();
        KtGeExtent box;
        box.set(AcGePoint3d(-40, -40, -10), AcGePoint3d(40, 40, topZ));
        view->SetView(box, 1);
        return view;
    }
    CPoint Device(const KtGePoint3d& p)
    {
        CPoint d;
        EXPECT_TRUE(top->MapXYZ_WCtoDC(p, d, 0));
        return d;
    }
    // The ground point under device.
    KtGePoint3d Ground(const CPoint& d)
    {
        KtGePoint3d a, b;
        KtGePoint2d nc;
        top->MapXYZ_DCtoNC(d, nc);
        top->MapXYZ_NCtoWC(KtGePoint3d(nc.x, nc.y, -0.25), a);
        top->MapXYZ_NCtoWC(KtGePoint3d(nc.x, nc.y, -0.75), b);
        const double t = (0 - a.z) / (b.z - a.z);
        return KtGePoint3d(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), 0);
    }

    FakeViewWindow window;
    std::unique_ptr<KtView> top;
    KtTestSolid solid;
};

TEST_F(KtSnapFaceTest, VerticesEdgesAndFacesOfAPolyhedron)
{
    struct Case {
        const char* what;
        int mode; // 1 end, 3 middle, 14 face (with 0x4000), 7 face centre (with 0x80)
        std::uint32_t faceModes;
        KtGePoint3d aim;
        CPoint off;
        int kind;
        bool exact; // the point is the one given, else the ground under the cursor
        KtGePoint3d want;
    };
    const Case cases[] = {
        {"a vertex", 1, 0, {20, 20, 0}, {2, 1}, 1, true, {20, 20, 0}},
        {"the nearer end of an edge", 1, 0, {17, 10, 0}, {0, 1}, 1, true, {20, 10, 0}},
        {"the middle of an edge", 3, 0, {12, 20, 0}, {0, 1}, 3, true, {15, 20, 0}},
        {"face and centre, 3 pixels off the centre: the centre", 0, 0x4080, {15, 15, 0}, {3, 0}, 7, true,
         {15, 15, 0}},
        {"face and centre, far from the centre: the plane point", 0, 0x4080, {11, 11, 0}, {0, 0}, 14, false, {}},
        {"face alone", 0, 0x4000, {15, 15, 0}, {3, 0}, 14, false, {}},
        {"centre alone, far from it", 0, 0x80, {11, 11, 0}, {0, 0}, 7, true, {15, 15, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoint cursor = Device(c.aim);
        cursor = CPoint(cursor.x + c.off.x, cursor.y + c.off.y);
        CPoint device = cursor;
        KtGePoint3d world;
        int kind = 0;
        if (c.mode == 1)
            kind = CAD_SnapEndpoint(top.get(), device, world, &solid, kSnapCallerQuiet) ? 1 : 0;
        else if (c.mode == 3)
            kind = CAD_SnapMidpoint(top.get(), device, world, &solid, kSnapCallerQuiet) ? 3 : 0;
        else
            kind = CAD_SnapFace(top.get(), device, world, &solid, c.faceModes, kSnapCallerQuiet);
        ASSERT_EQ(kind, c.kind);
        const KtGePoint3d want = c.exact ? c.want : Ground(cursor);
        EXPECT_NEAR(world.x, want.x, 1e-6);
        EXPECT_NEAR(world.y, want.y, 1e-6);
        EXPECT_NEAR(world.z, want.z, 1e-6);
    }
}

TEST_F(KtSnapFaceTest, TheNearestPointSeenAlongTheViewRay)
{
    KtDbLine raised(KtGePoint3d(10, 30, 5), KtGePoint3d(30, 30, 5));
    KtDbCircle ring(KtGePoint3d(-20, -20, 0), 10);
    struct Case {
        const char* what;
        KtDbEntity* entity;
        KtGePoint3d aim; // on the entity's height
        KtGePoint3d want;
    };
    const Case cases[] = {
        // Seen from above, a line 5 above the ground is met straight below the cursor.
        {"a raised line", &raised, {20, 32, 5}, {20, 30, 5}},
        {"a circle", &ring, {-20, -8, 0}, {-20, -10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPoint cursor = Device(c.aim);
        KtSnap snap(PfPoint{cursor.x, cursor.y});
        ASSERT_EQ(CAD_SnapNearestInView(&snap, top.get(), c.entity, kSnapCallerQuiet), 1);
        EXPECT_EQ(snap.kind, KtSnap::kNearest);
        // The cursor's pixel is a sixth of a unit wide.
        EXPECT_NEAR(snap.snapped.x, c.want.x, 0.2);
        EXPECT_NEAR(snap.snapped.y, c.want.y, 0.2);
        EXPECT_NEAR(snap.snapped.z, c.want.z, 1e-6);
    }
}

TEST_F(KtSnapFaceTest, ATiltedCircleOrArcIsMetInItsOwnPlane)
{
    // Seen from the front and above, a circle and a half circle standing
    // upright in the plane y = 20: the view ray through the cursor meets
    // that plane, not the plan's, at the point aimed at.
    const std::unique_ptr<KtView> oblique = Parallel(KtGePoint3d(0, -100, 100), 40);
    const AcGeVector3d upright(0, 1, 0);
    KtDbCircle ring(KtGePoint3d(0, 20, 10), 10, upright);
    KtDbArc half(KtGePoint3d(0, 20, 10), 10, 0, 3.14159265358979323846, upright);
    AcGeCircArc3d halfArc;
    half.GetARC(halfArc);
    const AcGePoint3d halfMiddle = halfArc.evalPoint((halfArc.startAng() + halfArc.endAng()) / 2);
    struct Case {
        const char* what;
        KtDbEntity* entity;
        KtGePoint3d aim; // a point of the curve
    };
    const Case cases[] = {
        {"the circle's top", &ring, {0, 20, 20}},
        {"the circle's side", &ring, {10, 20, 10}},
        {"the middle of the half circle", &half, {halfMiddle.x, halfMiddle.y, halfMiddle.z}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoint cursor;
        ASSERT_TRUE(oblique->MapXYZ_WCtoDC(c.aim, cursor, 0));
        KtSnap snap(PfPoint{cursor.x, cursor.y});
        ASSERT_EQ(CAD_SnapNearestInView(&snap, oblique.get(), c.entity, kSnapCallerQuiet), 1);
        // On the curve, within a pixel (a seventh of a unit) of the aim.
        EXPECT_NEAR(snap.snapped.y, 20, 1e-9);
        EXPECT_NEAR(std::hypot(snap.snapped.x, snap.snapped.z - 10), 10, 1e-9);
        EXPECT_LT(snap.snapped.distanceTo(c.aim), 0.3);
    }
}

TEST_F(KtSnapFaceTest, AnUprightArcGivesItsPointsInItsOwnPlane)
{
    // The quarter arc standing in the plane y = 20 about (0,20,10), radius
    // 10, from 0 to 90 degrees of its plane, seen from the front and above.
    const std::unique_ptr<KtView> oblique = Parallel(KtGePoint3d(0, -100, 100), 40);
    KtIni::SetIndex(kQuadrantSnap, 4);
    const double pi = 3.14159265358979323846;
    KtDbArc quarter(KtGePoint3d(0, 20, 10), 10, 0, pi / 2, AcGeVector3d(0, 1, 0));
    // The arc's own points, as the arc defines them.
    AcGeCircArc3d arc;
    quarter.GetARC(arc);
    const AcGePoint3d start = arc.evalPoint(arc.startAng()), end = arc.evalPoint(arc.endAng());
    const AcGePoint3d middle = arc.evalPoint((arc.startAng() + arc.endAng()) / 2);
    enum class Mode { End, Mid, Quad, Cen };
    struct Case {
        const char* what;
        Mode mode;
        AcGePoint3d aim, want;
    };
    const Case cases[] = {
        {"the end near the start", Mode::End, arc.evalPoint(0.2), start},
        {"the end near the end", Mode::End, arc.evalPoint(pi / 2 - 0.2), end},
        {"the middle", Mode::Mid, arc.evalPoint(0.3), middle},
        {"the quadrant point near the end", Mode::Quad, arc.evalPoint(pi / 2 - 0.3), end},
        {"the centre", Mode::Cen, middle, arc.center()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoint device;
        ASSERT_TRUE(oblique->MapXYZ_WCtoDC(KtGePoint3d(c.aim.x, c.aim.y, c.aim.z), device, 0));
        KtGePoint3d world;
        int found = 0;
        switch (c.mode) {
        case Mode::End: found = CAD_SnapEndpoint(oblique.get(), device, world, &quarter, kSnapCallerQuiet); break;
        case Mode::Mid: found = CAD_SnapMidpoint(oblique.get(), device, world, &quarter, kSnapCallerQuiet); break;
        case Mode::Quad: found = CAD_SnapQuadrant(oblique.get(), device, world, &quarter, kSnapCallerQuiet); break;
        case Mode::Cen: found = CAD_SnapCenter(oblique.get(), device, world, &quarter, kSnapCallerQuiet); break;
        }
        ASSERT_EQ(found, 1);
        EXPECT_NEAR(world.x, c.want.x, 1e-9);
        EXPECT_NEAR(world.y, c.want.y, 1e-9);
        EXPECT_NEAR(world.z, c.want.z, 1e-9);
    }
}

TEST_F(KtSnapFaceTest, InA3DViewTheNearerEndIsTheOneSeenNearer)
{
    // Seen from the front and above, a post from the ground up to z = 30
    // stands as a line on the screen; on the plan both ends are one point,
    // which would give the end point.
    const std::unique_ptr<KtView> oblique = Parallel(KtGePoint3d(0, -100, 100), 40);
    KtDbLine post(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 30));
    struct Case {
        const char* what;
        double aimZ;
        KtGePoint3d want;
    };
    const Case cases[] = {
        {"aimed low on the post", 3, {0, 0, 0}},
        {"aimed high on the post", 27, {0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoint device;
        ASSERT_TRUE(oblique->MapXYZ_WCtoDC(KtGePoint3d(0, 0, c.aimZ), device, 0));
        KtGePoint3d world;
        ASSERT_EQ(CAD_SnapEndpoint(oblique.get(), device, world, &post, kSnapCallerQuiet), 1);
        EXPECT_NEAR(world.z, c.want.z, 1e-9);
    }
}

TEST_F(KtSnapFaceTest, APlanViewHasNoFaceSnap)
{
    KtGeBox2d box(0, 0, 100, 100);
    ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    CPoint device(15, 85);
    KtGePoint3d world;
    EXPECT_EQ(CAD_SnapFace(view.get(), device, world, &solid, 0x4080, kSnapCallerQuiet), 0);
    // There the solid's corner is its polyhedron's vertex all the same, and
    // the middle of its edge the edge's middle.
    struct Case {
        const char* what;
        bool middle;
        CPoint device;
        KtGePoint3d want;
    };
    const Case cases[] = {
        {"a corner", false, CPoint(20, 80), {20, 20, 0}},
        {"the top edge's middle", true, CPoint(13, 80), {15, 20, 0}},
        {"the left edge's middle", true, CPoint(10, 86), {10, 15, 0}},
    };
    // An aperture of 2 pixels, so that only the edge under the cursor is hit.
    KtIni::SetIndex(kPickRadius, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device = c.device;
        world = KtGePoint3d(-1, -1, -1);
        ASSERT_EQ(c.middle ? CAD_SnapMidpoint(view.get(), device, world, &solid, kSnapCallerQuiet)
                           : CAD_SnapEndpoint(view.get(), device, world, &solid, kSnapCallerQuiet),
                  1);
        EXPECT_NEAR(world.x, c.want.x, 1e-9);
        EXPECT_NEAR(world.y, c.want.y, 1e-9);
    }
}

} // namespace
