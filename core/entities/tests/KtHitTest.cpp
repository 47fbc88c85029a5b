// Hit testing: the request's pick box in plan and 3-D views, the point,
// segment and face-list tests, the transform stack of nested entities, and
// the results, nearest first, cycled by GetNext.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtHit.h"
#include "core/entities/tests/KtHitViewTest.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtTransform.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// A plan view of 128 x 128 pixels over the world square 0..16: one pixel is
// 0.125 world units, device (64, 64) is world (8, 8), and the default pick
// radius of 7 pixels is 0.875 world units.
constexpr double kPixel = 0.125;
constexpr double kAperture = 7 * kPixel;
const CPoint kCentre(64, 64);

// A 3-D view on a 640 x 480 window: the pick radius of 7 pixels is 7/320 of
// the normalised unit across and 7/240 of it up.
constexpr double kHalfX = 3.5 / 320;
constexpr double kHalfY = 3.5 / 240;

class HitTest : public KtHitViewTest {
protected:
    void SetUp() override
    {
        KtHitViewTest::SetUp();
        ASSERT_DOUBLE_EQ(plan.onePixel(), kPixel);
    }
    // A 3-D view looking down on the ground from z = 100, parallel or in
    // perspective.
    std::unique_ptr<KtView> TopView(bool parallel)
    {
        return parallel ? ParallelTopView() : KtHitViewTest::TopView();
    }
    // The world point shown at normalised (x, y) on the ground plane z.
    static KtGePoint3d AtNC(const KtView& view, double x, double y, double z = 0)
    {
        KtGePoint3d near, far;
        view.MapXYZ_NCtoWC(KtGePoint3d(x, y, -0.25), near);
        view.MapXYZ_NCtoWC(KtGePoint3d(x, y, -0.75), far);
        const double t = (z - near.z) / (far.z - near.z);
        return KtGePoint3d(near.x + t * (far.x - near.x), near.y + t * (far.y - near.y), z);
    }
};

// A square face (counter-clockwise seen from above, normal +z) at height z.
KtGeFace3d* AddSquare(KtGeHedron& h, double x0, double y0, double x1, double y1, double z, bool up = true)
{
    KtGeVertex3dPtrList loop{h.InsertVertex(AcGePoint3d(x0, y0, z)), h.InsertVertex(AcGePoint3d(x1, y0, z)),
                             h.InsertVertex(AcGePoint3d(x1, y1, z)), h.InsertVertex(AcGePoint3d(x0, y1, z))};
    if (!up)
        std::swap(loop[1], loop[3]);
    return h.InsertFace(loop, nullptr, nullptr);
}

// ---- The request ------------------------------------------------------------------

TEST_F(HitTest, PlanRequestHoldsTheWorldPointAndAHalfApertureBox)
{
    KtHit hit(&plan, kCentre, 200, 0x40);
    EXPECT_EQ(hit.GetView(), &plan);
    EXPECT_EQ(hit.CommandId(), 200);
    // Flags given, plus plan view, tests applying the stack and a 2-D stack
    // (not a 3-D application).
    EXPECT_EQ(hit.Flags(), 0x40u | 0x20u | 0x200u | 0x100u);
    EXPECT_EQ(hit.PickRadius(), 7);
    EXPECT_DOUBLE_EQ(hit.WorldPoint().x, 8);
    EXPECT_DOUBLE_EQ(hit.WorldPoint().y, 8);
    EXPECT_DOUBLE_EQ(hit.WorldAperture(), kAperture);
    EXPECT_DOUBLE_EQ(hit.HitPoint().x, 8);
    EXPECT_DOUBLE_EQ(hit.HitPoint().y, 8);
    EXPECT_EQ(hit.PickBox(), KtGeBox2d(8 - kAperture / 2, 8 - kAperture / 2, 8 + kAperture / 2, 8 + kAperture / 2));
    ASSERT_NE(hit.Transform(), nullptr);
    EXPECT_TRUE(hit.Transform()->isIdentity());
    EXPECT_EQ(hit.GetEntityCount(), 0u);
    EXPECT_EQ(hit.Nested(), 0);
}

// A 3-D program's plan view nests members through a 3-D stack.
TEST_F(HitTest, PlanRequestOfA3DProgramHasA3DStack)
{
    KtTestAppFlags app;
    app.flags = CAF_3D;
    KtAppCommands* before = KtSetAppCommands(&app);
    KtHit hit(&plan, kCentre, 200, 0);
    KtSetAppCommands(before);
    EXPECT_EQ(hit.Flags(), 0x20u | 0x200u);
    // The member lifted by 5 is tested by its x and y in the plan.
    hit.push(KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 5))));
    EXPECT_EQ(hit.isOn(KtGePoint3d(-2, 8, 0)), 1);
}

TEST_F(HitTest, ThreeDRequestBoxIsThePickRadiusInNormalisedUnits)
{
    auto view = TopView(false);
    KtHit hit(view.get(), CPoint(320, 240), 200, 0x3);
    EXPECT_EQ(hit.Flags(), 0x3u | 0x10u | 0x400u);
    EXPECT_NEAR(hit.HitPoint().x, 0, 1e-12);
    EXPECT_NEAR(hit.HitPoint().y, 0, 1e-12);
    EXPECT_NEAR(hit.NormalisedAperture(), 7.0 / 320, 1e-12);
    EXPECT_NEAR(hit.PickBox().Min().x, -kHalfX, 1e-12);
    EXPECT_NEAR(hit.PickBox().Max().x, kHalfX, 1e-12);
    EXPECT_NEAR(hit.PickBox().Min().y, -kHalfY, 1e-12);
    EXPECT_NEAR(hit.PickBox().Max().y, kHalfY, 1e-12);
    EXPECT_EQ(hit.GetEye(), KtGePoint3d(0, 0, 100));
    EXPECT_EQ(hit.GetTarget(), KtGePoint3d(0, 0, 0));
}

TEST_F(HitTest, RequestWithoutAViewIsAPlaceholderThatHitsNothing)
{
    KtHit hit;
    EXPECT_EQ(hit.GetView(), nullptr);
    EXPECT_EQ(hit.CommandId(), 101);
    EXPECT_EQ(hit.Flags(), 0u);
    EXPECT_EQ(hit.NormalisedAperture(), 0);
    EXPECT_EQ(hit.Transform(), nullptr);
    EXPECT_EQ(hit.GetEye(), KtGePoint3d());
    EXPECT_EQ(hit.isOn(KtGePoint3d(0, 0, 0)), 0);
    hit.push(KtGeMatrix3d());
    hit.pop();
    KtGeHedron h;
    AddSquare(h, -1, -1, 1, 1, 0);
    EXPECT_EQ(hit.isOn(h), 0);
}

// A pick radius of 0 or below finds nothing; a huge one takes everything in
// the view; neither stores a NaN.
TEST_F(HitTest, PickRadiusSettingOutOfRangeStaysSafe)
{
    const struct {
        std::int32_t radius;
        int near, far;
    } rows[] = {{0, 0, 0}, {-7, 0, 0}, {INT32_MAX, 1, 1}};
    for (const auto& r : rows) {
        KtIni::SetIndex(kPickRadius, r.radius);
        const std::int32_t used = KtIni::GetIndex(kPickRadius);
        KtHit hit(&plan, kCentre, 200, 0);
        EXPECT_FALSE(std::isnan(hit.WorldAperture())) << r.radius;
        if (used != r.radius)
            continue; // the setting refused the value and kept a sound one
        EXPECT_EQ(hit.isOn(KtGePoint3d(8.01, 8, 0)), r.near) << r.radius;
        EXPECT_EQ(hit.isOn(KtGePoint3d(1e6, 8, 0)), r.far) << r.radius;
    }
}

// In a 3-D view too a pick radius of 0 or below takes nothing beside the
// point, be it a point or a segment; the default radius takes both.
TEST_F(HitTest, ThreeDPickRadiusOfZeroOrBelowTakesNothingBesideThePoint)
{
    auto view = TopView(true);
    const struct {
        std::int32_t radius;
        int hit;
    } rows[] = {{7, 1}, {0, 0}, {-7, 0}};
    for (const auto& r : rows) {
        KtIni::SetIndex(kPickRadius, r.radius);
        if (KtIni::GetIndex(kPickRadius) != r.radius)
            continue; // the setting refused the value and kept a sound one
        KtHit hit(view.get(), CPoint(320, 240), 200, 0x3);
        // Half the default box's width beside the point.
        EXPECT_EQ(hit.isOn(AtNC(*view, kHalfX / 2, 0)), r.hit) << r.radius;
        // A slanted segment that passes half the box's width beside the point.
        EXPECT_EQ(hit.isOn(AtNC(*view, -0.5 + kHalfX / 2, -0.5), AtNC(*view, 0.5 + kHalfX / 2, 0.5)), r.hit)
            << r.radius;
        KtGeHedron h;
        AddSquare(h, -40, 0, 40, 1, 0);
        // The square's lower edge runs some 2.4 pixels beside the point.
        KtHit edges(view.get(), Device(*view, KtGePoint3d(0, -0.4, 0)), 200, 0x2);
        EXPECT_EQ(edges.isOn(h), r.hit) << r.radius;
    }
}

// ---- Plan view: points and segments -------------------------------------------------

TEST_F(HitTest, PlanPointHitsStrictlyInsideTheFullAperture)
{
    const struct {
        KtGePoint3d p;
        int hit;
    } rows[] = {
        {{8, 8, 0}, 1},
        {{8 + kAperture, 8, 0}, 0},         // exactly one aperture away
        {{8 + kAperture - 1e-9, 8, 0}, 1},  // just inside
        {{8, 8 - kAperture, 5}, 0},         // below, z ignored
        {{8.5, 8.6, 0}, 1},                 // sqrt(0.61) = 0.781
        {{8.6, 8.7, 0}, 0},                 // sqrt(0.85) = 0.922
        {{8.4, 8, 0}, 1},                   // outside the half box, inside the aperture
    };
    for (const auto& r : rows) {
        KtHit hit(&plan, kCentre, 200, 0);
        EXPECT_EQ(hit.isOn(r.p), r.hit) << r.p.x << "," << r.p.y;
        EXPECT_EQ(hit.CurrentResult().vertex, kHitNone); // the plan test records nothing
    }
}

TEST_F(HitTest, PlanSegmentHitsByItsDistanceAndADegenerateOneOnlyAsAPoint)
{
    const struct {
        KtGePoint3d a, b;
        int pointIfDegenerate;
        int hit;
    } rows[] = {
        {{0, 8, 0}, {16, 8, 0}, 0, 1},                      // through the point
        {{0, 8.8, 0}, {16, 8.8, 0}, 0, 1},                  // 0.8 away
        {{0, 8 + kAperture, 0}, {16, 8 + kAperture, 0}, 0, 0}, // exactly the aperture
        {{9, 0, 0}, {9, 16, 0}, 0, 0},                      // 1 away
        {{0, 0, 0}, {7.5, 7.5, 0}, 0, 1},                   // end 0.707 away
        {{0, 0, 0}, {7, 7, 0}, 0, 0},                       // end 1.414 away
        {{8.1, 8, 0}, {8.1, 8, 0}, 0, 0},                   // degenerate, no flag
        {{8.1, 8, 0}, {8.1, 8, 0}, 1, 1},                   // degenerate as a point
        {{9.1, 8, 0}, {9.1, 8, 0}, 1, 0},                   // degenerate point too far
    };
    for (const auto& r : rows) {
        KtHit hit(&plan, kCentre, 200, 0);
        EXPECT_EQ(hit.isOn(r.a, r.b, r.pointIfDegenerate, 0), r.hit) << r.a.x << "," << r.a.y << " " << r.b.x;
    }
}

TEST_F(HitTest, PlanTestsApplyTheStackUnlessUntransformed)
{
    KtHit hit(&plan, kCentre, 200, 0);
    // A member 10 to the left of where the insert places it.
    hit.push(KtGeInstance(10, 0, 1, 1, KtGeAngle(0)));
    const KtGePoint3d local(-2, 8, 0);
    EXPECT_EQ(hit.isOn(local), 1);
    EXPECT_EQ(hit.isOn(local, 1), 0);
    EXPECT_EQ(hit.isOn(KtGePoint3d(-2, 0, 0), KtGePoint3d(-2, 16, 0)), 1);
    EXPECT_EQ(hit.isOn(KtGePoint3d(-2, 0, 0), KtGePoint3d(-2, 16, 0), 0, 1), 0);
    // A matrix push composes; the plan view's own matrix stays the identity.
    hit.push(KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(0, 5, 0))));
    EXPECT_TRUE(hit.ViewMatrix().isEqualTo(AcGeMatrix3d::kIdentity));
    EXPECT_EQ(hit.isOn(KtGePoint3d(-2, 3, 0)), 1);
    hit.pop();
    hit.pop();
    EXPECT_TRUE(hit.Transform()->isIdentity());
    EXPECT_EQ(hit.isOn(local), 0);
    EXPECT_EQ(hit.isOn(KtGePoint3d(8, 8, 0)), 1);
}

// ---- 3-D view: points and segments --------------------------------------------------

TEST_F(HitTest, ThreeDPointHitsInsideTheBoxAndRecordsItsEyeDepth)
{
    auto view = TopView(true);
    const struct {
        double nx, ny;
        int hit;
    } rows[] = {
        {0, 0, 1}, {kHalfX * 0.99, 0, 1}, {kHalfX * 1.01, 0, 0}, {0, kHalfY * 0.99, 1}, {0, -kHalfY * 1.01, 0},
        {kHalfX * 0.99, kHalfY * 0.99, 1}, // a corner of the box is inside, unlike a plan view's circle
    };
    for (const auto& r : rows) {
        KtHit hit(view.get(), CPoint(320, 240), 200, 0);
        const KtGePoint3d p = AtNC(*view, r.nx, r.ny, 2);
        ASSERT_EQ(hit.isOn(p), r.hit) << r.nx << "," << r.ny;
        if (!r.hit)
            continue;
        EXPECT_EQ(hit.CurrentResult().vertex, 0);
        EXPECT_EQ(hit.CurrentResult().firstPoint, p);
        // The eye-space z of a point at height 2 below the eye.
        EXPECT_NEAR(hit.CurrentResult().depth, 2 - view->EyePoint().z, 1e-9);
    }
}

TEST_F(HitTest, ThreeDNestedPointKeepsTheCurrentResult)
{
    auto view = TopView(true);
    KtHit hit(view.get(), CPoint(320, 240), 200, 0);
    hit.CurrentResult().face = 4;
    hit.SetNested(1);
    ASSERT_EQ(hit.isOn(AtNC(*view, 0, 0)), 1);
    EXPECT_EQ(hit.CurrentResult().face, 4);
    hit.SetNested(0);
    ASSERT_EQ(hit.isOn(AtNC(*view, 0, 0)), 1);
    EXPECT_EQ(hit.CurrentResult().face, kHitNone);
}

TEST_F(HitTest, ThreeDSegmentsClipToTheViewAndMeetTheBox)
{
    auto view = TopView(false);
    const struct {
        const char* name;
        KtGePoint3d a, b;
        int hit;
    } rows[] = {
        {"across the point", AtNC(*view, -0.5, 0), AtNC(*view, 0.5, 0), 1},
        {"beside the point", AtNC(*view, -0.5, 0.1), AtNC(*view, 0.5, 0.1), 0},
        {"behind the eye", {0, -5, 150}, {0, 5, 160}, 0},
        {"from behind the eye to the ground", {0, 0, 150}, {0, 0, 0}, 1},
        {"wholly inside the box", AtNC(*view, -0.001, 0), AtNC(*view, 0.001, 0), 1},
    };
    for (const auto& r : rows) {
        KtHit hit(view.get(), CPoint(320, 240), 200, 0);
        EXPECT_EQ(hit.isOn(r.a, r.b), r.hit) << r.name;
    }
    KtHit hit(view.get(), CPoint(320, 240), 200, 0);
    hit.CurrentResult().face = 3;
    hit.SetNested(1); // a segment resets the result even when nested
    const KtGePoint3d a = AtNC(*view, -0.5, 0, 4), b = AtNC(*view, 0.5, 0, 1);
    ASSERT_EQ(hit.isOn(a, b), 1);
    const KtHitResult& result = hit.CurrentResult();
    EXPECT_EQ(result.face, kHitNone);
    EXPECT_EQ(result.edgeStart, 0);
    EXPECT_EQ(result.edgeEnd, 1);
    EXPECT_EQ(result.firstPoint, a);
    EXPECT_EQ(result.secondPoint, b);
    EXPECT_NEAR(result.depth, 4 - 100, 1e-9); // the nearer end's eye z
}

// In a 3-D view the stack goes into the request's matrices: a member placed
// 10 to the right is tested where the insert shows it.
TEST_F(HitTest, ThreeDStackMovesTheMatrices)
{
    auto view = TopView(true);
    KtHit hit(view.get(), Device(*view, KtGePoint3d(0, 0, 0)), 200, 0);
    const KtGePoint3d local(-10, 0, 0);
    EXPECT_EQ(hit.isOn(local), 0);
    hit.push(KtGeInstance(10, 0, 1, 1, KtGeAngle(0)));
    EXPECT_EQ(hit.isOn(local), 1);
    EXPECT_EQ(hit.isOn(KtGePoint3d(-10, -1, 0), KtGePoint3d(-10, 1, 0)), 1);
    hit.pop();
    EXPECT_EQ(hit.isOn(local), 0);
    EXPECT_TRUE(hit.EyeMatrix().isEqualTo(view->ViewMatrixSet()));
    // A matrix push moves the normalised matrix only.
    hit.push(KtGeMatrix3d(AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0))));
    EXPECT_TRUE(hit.EyeMatrix().isEqualTo(view->ViewMatrixSet()));
    EXPECT_EQ(hit.isOn(local), 1);
}

TEST_F(HitTest, SegmentAgainstTheBox)
{
    auto view = TopView(true);
    KtHit hit(view.get(), CPoint(320, 240), 200, 0);
    const struct {
        const char* name;
        KtGePoint2d a, b;
        int hit;
    } rows[] = {
        {"across", {-1, 0}, {1, 0}, 1},
        {"up through", {0.005, -1}, {0.005, 1}, 1},
        {"right of the box", {0.02, -1}, {0.02, 1}, 0},
        {"above the box", {-1, 0.02}, {1, 0.02}, 0},
        {"past the corner, boxes overlapping", {0, 0.03}, {0.03, 0}, 0},
        {"through the corner region", {0, 0.02}, {0.02, 0}, 1},
        {"touching the right side", {kHalfX, -1}, {kHalfX, 1}, 1},
        {"wholly inside", {-0.001, 0}, {0.001, 0.001}, 1},
        {"one end inside", {0, 0}, {1, 1}, 1},
        {"degenerate inside", {0.001, 0.001}, {0.001, 0.001}, 1},
        {"degenerate outside", {0.5, 0.5}, {0.5, 0.5}, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(hit.SegHitNCBox(r.a, r.b), r.hit) << r.name;
        EXPECT_EQ(hit.SegHitNCBox(r.b, r.a), r.hit) << r.name << " reversed";
    }
}

// ---- The face-list test --------------------------------------------------------------

TEST_F(HitTest, FaceListTakesVerticesEdgesAndFacesByTheFlags)
{
    auto view = TopView(true);
    KtGeHedron h;
    AddSquare(h, -10, -10, 10, 10, 0);
    const CPoint centre = Device(*view, KtGePoint3d(0, 0, 0));
    const CPoint corner = Device(*view, KtGePoint3d(10, 10, 0));
    const CPoint side = Device(*view, KtGePoint3d(10, 0, 0));
    const struct {
        const char* name;
        CPoint at;
        int command;
        unsigned flags;
        int hit, vertex, edgeStart, edgeEnd, face;
    } rows[] = {
        {"face", centre, 200, 0x4, 1, kHitNone, kHitNone, kHitNone, 0},
        {"all three at the centre", centre, 200, 0x7, 1, kHitNone, kHitNone, kHitNone, 0},
        {"vertex", corner, 200, 0x7, 1, 2, kHitNone, kHitNone, kHitNone},
        {"edge", side, 200, 0x6, 1, kHitNone, 1, 2, kHitNone},
        {"vertex flag only, at an edge", side, 200, 0x1, 0, kHitNone, kHitNone, kHitNone, kHitNone},
        {"command 418 never tests faces", centre, 418, 0x4, 0, kHitNone, kHitNone, kHitNone, kHitNone},
        {"command 418 adds vertices", corner, 418, 0x0, 1, 2, kHitNone, kHitNone, kHitNone},
        {"command 418 adds edges", side, 418, 0x4, 1, kHitNone, 1, 2, kHitNone},
        {"nothing asked", centre, 200, 0x0, 0, kHitNone, kHitNone, kHitNone, kHitNone},
    };
    for (const auto& r : rows) {
        KtHit hit(view.get(), r.at, r.command, r.flags);
        ASSERT_EQ(hit.isOn(h), r.hit) << r.name;
        const KtHitResult& res = hit.CurrentResult();
        EXPECT_EQ(res.kind, KtHitResult::kKindHedron) << r.name;
        EXPECT_EQ(res.vertex, r.vertex) << r.name;
        EXPECT_EQ(res.edgeStart, r.edgeStart) << r.name;
        EXPECT_EQ(res.edgeEnd, r.edgeEnd) << r.name;
        EXPECT_EQ(res.face, r.face) << r.name;
    }
}

TEST_F(HitTest, FaceOutlineCountsOnlyItsInside)
{
    KtGeHedron h;
    // The point (8, 8) lies on the left side of this square, inside the next.
    AddSquare(h, 8, 0, 16, 16, 0);
    KtHit on(&plan, kCentre, 200, 0x4);
    EXPECT_EQ(on.isOn(h), 0);
    KtGeHedron g;
    AddSquare(g, 7.99, 0, 16, 16, 0);
    KtHit inside(&plan, kCentre, 200, 0x4);
    EXPECT_EQ(inside.isOn(g), 1);
    // Either winding.
    KtGeHedron down;
    AddSquare(down, 7.99, 0, 16, 16, 0, false);
    KtHit reversed(&plan, kCentre, 200, 0x4);
    EXPECT_EQ(reversed.isOn(down), 1);
}

// A face behind the eye projects round the point all the same; in a view
// that clips, nothing of it remains, so it is no hit. Half behind the eye,
// what remains in front still is.
TEST_F(HitTest, FaceClippedAwayIsNoHit)
{
    auto view = TopView(false);
    view->SetFlags(view->Flags() | KtView::kClipActive);
    const CPoint centre(320, 240);
    KtGeHedron behind;
    AddSquare(behind, -10, -10, 10, 10, 150);
    KtHit hidden(view.get(), centre, 200, 0x4);
    EXPECT_EQ(hidden.isOn(behind), 0);
    KtGeHedron across;
    KtGeVertex3dPtrList loop{across.InsertVertex(AcGePoint3d(-10, -10, 0)), across.InsertVertex(AcGePoint3d(10, -10, 0)),
                             across.InsertVertex(AcGePoint3d(10, 10, 150)), across.InsertVertex(AcGePoint3d(-10, 10, 150))};
    ASSERT_NE(across.InsertFace(loop, nullptr, nullptr), nullptr);
    KtHit seen(view.get(), Device(*view, KtGePoint3d(0, -5, 15)), 200, 0x4);
    EXPECT_EQ(seen.isOn(across), 1);
}

// An edge or face whose vertex the list does not hold is left out, the
// rest of the list tested as it is.
TEST_F(HitTest, ADamagedFaceListIsTestedWithoutItsStrayParts)
{
    auto view = TopView(true);
    KtGeHedron h;
    AddSquare(h, -10, -10, 10, 10, 0);
    KtGeVertex3d stray(AcGePoint3d(0, 0, 0));
    stray.m_index = 99;
    KtGeEdge3d* edge = h.Edge(0);
    KtGeVertex3d* start = edge->StartVertex();
    edge->SetStartVertex(&stray);
    KtHit centre(view.get(), Device(*view, KtGePoint3d(0, 0, 0)), 200, 0x6);
    EXPECT_EQ(centre.isOn(h), 0); // the face has the stray vertex too
    KtHit side(view.get(), Device(*view, KtGePoint3d(10, 0, 0)), 200, 0x2);
    EXPECT_EQ(side.isOn(h), 1); // another edge
    edge->SetStartVertex(start);
}

// A face of many sides is tested whole: the 40-gon round (8, 8) holds the
// point, the one beside it does not.
TEST_F(HitTest, FacesOfAnySizeAreTested)
{
    for (const auto& [cx, expected] : {std::pair{8.0, 1}, std::pair{8.0 + 6.0, 0}}) {
        KtGeHedron h;
        KtGeVertex3dPtrList loop;
        for (int i = 0; i < 40; ++i) {
            const double a = 2 * std::numbers::pi * i / 40;
            loop.push_back(h.InsertVertex(AcGePoint3d(cx + 5 * std::cos(a), 8 + 5 * std::sin(a), 0)));
        }
        ASSERT_NE(h.InsertFace(loop, nullptr, nullptr), nullptr);
        KtHit hit(&plan, kCentre, 200, 0x4);
        EXPECT_EQ(hit.isOn(h), expected) << cx;
    }
}

// In a plan view a member's face list is tested where its insert places
// it: 10 to the right of its own coordinates.
TEST_F(HitTest, PlanFaceListOfANestedMemberIsTestedWhereItIsPlaced)
{
    KtGeHedron h;
    AddSquare(h, -4, 6, -1, 10, 0); // (6, 6)-(9, 10) once placed
    const struct {
        const char* name;
        bool pushed;
        unsigned flags;
        CPoint at;
        int hit, vertex, face;
    } rows[] = {
        {"face, placed", true, 0x4, kCentre, 1, kHitNone, 0},
        {"face, where it lies unplaced", false, 0x4, kCentre, 0, kHitNone, kHitNone},
        // Device (72, 32) is world (9, 12): the corner (-1, 10) placed is
        // (9, 10), 2 units off; (72, 48) is world (9, 10) itself.
        {"corner, beside it", true, 0x1, CPoint(72, 32), 0, kHitNone, kHitNone},
        {"corner, on it", true, 0x1, CPoint(72, 48), 1, 2, kHitNone},
    };
    for (const auto& r : rows) {
        KtHit hit(&plan, r.at, 200, r.flags);
        if (r.pushed)
            hit.push(KtGeInstance(10, 0, 1, 1, KtGeAngle(0)));
        ASSERT_EQ(hit.isOn(h), r.hit) << r.name;
        EXPECT_EQ(hit.CurrentResult().vertex, r.vertex) << r.name;
        EXPECT_EQ(hit.CurrentResult().face, r.face) << r.name;
        if (r.vertex != kHitNone) {
            // The snap point is the vertex in the member's own coordinates.
            KtGePoint3d out;
            ASSERT_EQ(hit.isSnap(h, 1, out), 1);
            EXPECT_EQ(out, KtGePoint3d(-1, 10, 0));
        }
    }
}

TEST_F(HitTest, FacingFlagSkipsFacesTurnedAwayFromTheEye)
{
    auto view = TopView(true);
    const CPoint centre = Device(*view, KtGePoint3d(0, 0, 0));
    for (bool up : {true, false}) {
        KtGeHedron h;
        AddSquare(h, -10, -10, 10, 10, 0, up);
        KtHit any(view.get(), centre, 200, 0x4);
        EXPECT_EQ(any.isOn(h), 1) << up;
        KtHit facing(view.get(), centre, 200, 0x4 | 0x8);
        EXPECT_EQ(facing.isOn(h), up ? 1 : 0) << up;
        KtHit edges(view.get(), Device(*view, KtGePoint3d(10, 0, 0)), 200, 0x2 | 0x8);
        EXPECT_EQ(edges.isOn(h), up ? 1 : 0) << up;
    }
}

// Without collect the first face in list order wins; with it the nearest,
// at minus its distance from the eye along the pick line.
TEST_F(HitTest, CollectTakesTheNearestFace)
{
    for (bool parallel : {true, false}) {
        auto view = TopView(parallel);
        KtGeHedron h;
        AddSquare(h, -10, -10, 10, 10, 0);
        AddSquare(h, -5, -5, 5, 5, 20);
        AddSquare(h, -8, -8, 8, 8, 10);
        const CPoint centre(320, 240);
        KtHit first(view.get(), centre, 200, 0x4);
        ASSERT_EQ(first.isOn(h), 1);
        EXPECT_EQ(first.CurrentResult().face, 0);
        KtHit nearest(view.get(), centre, 200, 0x4 | 0x8000);
        ASSERT_EQ(nearest.isOn(h), 1);
        EXPECT_EQ(nearest.CurrentResult().face, 1) << parallel;
        // The face at height 20, straight below the eye.
        EXPECT_NEAR(nearest.CurrentResult().depth, 20 - view->EyePoint().z, 1e-6) << parallel;
    }
}

// Two squares one above the other, seen from above: without collect the
// first corner or edge in list order wins, with it the upper one, at its
// depth below the eye.
TEST_F(HitTest, CollectTakesTheNearestVertexAndEdge)
{
    auto view = TopView(true);
    KtGeHedron h;
    AddSquare(h, -10, -10, 10, 10, 0);  // vertices 0-3
    AddSquare(h, -10, -10, 10, 10, 20); // vertices 4-7
    const CPoint corner = Device(*view, KtGePoint3d(10, 10, 0));
    const CPoint side = Device(*view, KtGePoint3d(10, 0, 0));
    const double eye = view->EyePoint().z;
    const struct {
        const char* name;
        CPoint at;
        unsigned flags;
        int vertex, edgeStart, edgeEnd;
        double depth;
    } rows[] = {
        {"corner, first", corner, 0x1, 2, kHitNone, kHitNone, 0},
        {"corner, nearest", corner, 0x1 | 0x8000, 6, kHitNone, kHitNone, 20 - eye},
        {"side, first", side, 0x2, kHitNone, 1, 2, 0},
        {"side, nearest", side, 0x2 | 0x8000, kHitNone, 5, 6, 20 - eye},
    };
    for (const auto& r : rows) {
        KtHit hit(view.get(), r.at, 200, r.flags);
        ASSERT_EQ(hit.isOn(h), 1) << r.name;
        const KtHitResult& res = hit.CurrentResult();
        EXPECT_EQ(res.vertex, r.vertex) << r.name;
        EXPECT_EQ(res.edgeStart, r.edgeStart) << r.name;
        EXPECT_EQ(res.edgeEnd, r.edgeEnd) << r.name;
        EXPECT_NEAR(res.depth, r.depth, 1e-6) << r.name;
    }
}

TEST_F(HitTest, SnapPointOfAFaceListHit)
{
    auto view = TopView(true);
    KtGeHedron h;
    AddSquare(h, -10, -10, 10, 10, 0);
    KtGePoint3d out(1, 2, 3);

    KtHit vertex(view.get(), Device(*view, KtGePoint3d(10, 10, 0)), 200, 0x1);
    ASSERT_EQ(vertex.isOn(h), 1);
    EXPECT_EQ(vertex.isSnap(h, 2, out), 0);
    EXPECT_EQ(out, KtGePoint3d(1, 2, 3));
    ASSERT_EQ(vertex.isSnap(h, 1, out), 1);
    EXPECT_EQ(out, KtGePoint3d(10, 10, 0));

    // The edge (10, -10)-(10, 10), picked nearer its end, then its start.
    KtHit end(view.get(), Device(*view, KtGePoint3d(10, 4, 0)), 200, 0x2);
    ASSERT_EQ(end.isOn(h), 1);
    ASSERT_EQ(end.CurrentResult().edgeStart, 1);
    ASSERT_EQ(end.isSnap(h, 1, out), 1);
    EXPECT_EQ(out, KtGePoint3d(10, 10, 0));
    KtHit start(view.get(), Device(*view, KtGePoint3d(10, -4, 0)), 200, 0x2);
    ASSERT_EQ(start.isOn(h), 1);
    ASSERT_EQ(start.isSnap(h, 1, out), 1);
    EXPECT_EQ(out, KtGePoint3d(10, -10, 0));

    KtHit face(view.get(), Device(*view, KtGePoint3d(0, 0, 0)), 200, 0x4);
    ASSERT_EQ(face.isOn(h), 1);
    EXPECT_EQ(face.isSnap(h, 1, out), 0);
}

// ---- Results --------------------------------------------------------------------------

class HitResultsTest : public HitTest {
protected:
    void Add(KtHit& hit, KtDbEntity* e, double depth)
    {
        hit.CurrentResult().depth = depth;
        hit.AddEntity(e);
    }
    KtDbLine a, b, c, d;
};

TEST_F(HitResultsTest, ResultsComeNearestFirstAndEqualDepthsInTheirOrder)
{
    KtHit hit(&plan, kCentre, 200, 0x8000);
    Add(hit, &a, 1);
    Add(hit, &b, 3);
    Add(hit, &c, 1);
    Add(hit, &d, 2);
    ASSERT_EQ(hit.GetEntityCount(), 4u);
    KtDbEntity* expected[] = {&b, &d, &a, &c};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(hit.GetEntity(i), expected[i]) << i;
    EXPECT_EQ(hit.GetEntity(4), nullptr);
    EXPECT_EQ(hit.GetEntity(-1), nullptr);
}

TEST_F(HitResultsTest, GetNextWalksOnceOrCyclesWithWrap)
{
    KtHit hit(&plan, kCentre, 200, 0x8000);
    Add(hit, &a, 2);
    Add(hit, &b, 1);
    // A fresh request has no cursor: nothing without wrap, the first with it;
    // without a cursor the current record is the last one.
    EXPECT_EQ(hit.GetNext(0), nullptr);
    ASSERT_NE(hit.GetCurrentHitResult(), nullptr);
    EXPECT_EQ(hit.GetCurrentHitResult()->entity, &b);
    EXPECT_EQ(hit.GetNext(1), &a);

    hit.GetReset();
    EXPECT_EQ(hit.GetCurrentHitResult(), nullptr); // nothing returned since the reset
    EXPECT_EQ(hit.GetNext(0), &a);
    ASSERT_NE(hit.GetCurrentHitResult(), nullptr);
    EXPECT_EQ(hit.GetCurrentHitResult()->entity, &a);
    EXPECT_EQ(hit.CurrentResult().entity, &a);
    EXPECT_EQ(hit.CurrentResult().depth, 2);
    EXPECT_EQ(hit.GetNext(0), &b);
    EXPECT_EQ(hit.GetCurrentHitResult()->entity, &b);
    EXPECT_EQ(hit.CurrentResult().depth, 1);
    EXPECT_EQ(hit.GetNext(0), nullptr);
    EXPECT_EQ(hit.GetCurrentHitResult()->entity, &b); // the last record
    // With wrap the overlapping entities come round again, nearest first.
    const KtDbEntity* cycle[] = {&a, &b, &a, &b};
    for (const KtDbEntity* e : cycle)
        EXPECT_EQ(hit.GetNext(1), e);
    // A reset after a walk has again no record before the cursor.
    hit.GetReset();
    EXPECT_EQ(hit.GetCurrentHitResult(), nullptr);
}

TEST_F(HitResultsTest, EmptyResultsAnswerNothing)
{
    KtHit hit(&plan, kCentre, 200, 0);
    hit.GetReset();
    EXPECT_EQ(hit.GetNext(1), nullptr);
    EXPECT_EQ(hit.GetNext(0), nullptr);
    EXPECT_EQ(hit.GetCurrentHitResult(), nullptr);
}

TEST_F(HitResultsTest, AssignmentCopiesResultsButNotTheStackOrCursor)
{
    auto view = TopView(true);
    KtHit source(view.get(), CPoint(320, 240), 300, 0x8000);
    source.push(KtGeInstance(10, 0, 1, 1, KtGeAngle(0)));
    Add(source, &a, 2);
    Add(source, &b, 1);
    source.GetReset();
    source.GetNext(0);

    KtHit target(&plan, kCentre, 200, 0);
    target = source;
    EXPECT_EQ(target.GetView(), view.get());
    EXPECT_EQ(target.CommandId(), 300);
    EXPECT_EQ(target.Flags(), source.Flags());
    EXPECT_EQ(target.PickBox(), source.PickBox());
    EXPECT_TRUE(target.ViewMatrix().isEqualTo(source.ViewMatrix()));
    EXPECT_EQ(target.CurrentResult().entity, &a);
    ASSERT_EQ(target.GetEntityCount(), 2u);
    EXPECT_NE(target.Results().GetAt(0), source.Results().GetAt(0)); // records of its own
    EXPECT_EQ(target.Results().GetAt(0)->depth, 2);
    EXPECT_EQ(target.GetNext(0), nullptr); // the cursor is none
    ASSERT_NE(target.GetCurrentHitResult(), nullptr);
    EXPECT_EQ(target.GetCurrentHitResult()->entity, &b);
    EXPECT_TRUE(target.Transform()->isIdentity());
    EXPECT_FALSE(source.Transform()->isIdentity());
    // The copy lives on when the source is gone.
    KtHit copy(source);
    EXPECT_EQ(copy.GetEntity(1), &b);
    ASSERT_NE(copy.Transform(), nullptr);
    EXPECT_TRUE(copy.Transform()->isIdentity());
}

} // namespace
