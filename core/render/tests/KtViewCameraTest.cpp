// The camera: defaults, lens limits, the view matrix's worked cases, the
// three projections, zoom and flip, the fits and the standard views.
#include <gtest/gtest.h>

#include <cmath>

#include "core/render/tests/KtViewTestSupport.h"
#include "core/settings/KtIniTable.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void ExpectPoint(const KtGePoint3d& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

TEST_F(ViewTest, NewThreeDimensionalViewLooksDownAtTheOriginInPerspective)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    EXPECT_TRUE(view.Is3D());
    EXPECT_TRUE(view.IsPerspective());
    EXPECT_FALSE(view.IsParallel());
    ExpectPoint(view.EyePoint(), 0, 0, 100, 0);
    ExpectPoint(view.TargetPoint(), 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(view.ViewAngle(), kPi / 6);
    EXPECT_EQ(view.ViewFront(), 1.0);
    EXPECT_EQ(view.ViewBack(), 20000.0);
    EXPECT_EQ(view.MapState(), 0u);
    EXPECT_EQ(view.Flags() & KtView::kMade, KtView::kMade);
    EXPECT_EQ(view.RenderType(), 2);        // the setting's default
    EXPECT_EQ(view.RenderFlags(), 0x19u);   // render type 2 draws shaded: 0x01, and 0x10 and 0x08
    EXPECT_DOUBLE_EQ(view.StepTurnZ(), std::atan(0.5));
    EXPECT_DOUBLE_EQ(view.StepTurnY(), std::atan(0.5) / 2);

    KtView plan(nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_FALSE(plan.Is3D());
    EXPECT_EQ(plan.Projection(), KtView::kParallel);
    EXPECT_EQ(plan.RenderType(), 8);
}

// Made without arguments: no drawing, no flags, no window, surface or view
// window, the same view as one given all of those.
TEST_F(ViewTest, AViewMadeWithoutArgumentsIsThePlanViewOfNothing)
{
    KtView defaults;
    KtView given(nullptr, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(defaults.Flags(), given.Flags());
    EXPECT_FALSE(defaults.Is3D());
    EXPECT_EQ(defaults.Projection(), KtView::kParallel);
    EXPECT_EQ(defaults.RenderType(), given.RenderType());
    EXPECT_EQ(defaults.Aspect(), given.Aspect());
    EXPECT_EQ(defaults.GetBox2WC().Min().x, given.GetBox2WC().Min().x);
    EXPECT_EQ(defaults.GetBox2WC().Max().y, given.GetBox2WC().Max().y);
    EXPECT_EQ(defaults.onePixel(), given.onePixel());
}

TEST_F(ViewTest, PerspectiveFrustumOfAThirtyDegreeLensAtAspectTwo)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetAspect(2.0);
    view.UpdateFrustum();
    // The half width at the front plane is tan(15 degrees).
    EXPECT_NEAR(view.ViewRight(), std::tan(kPi / 12), 1e-15);
    EXPECT_NEAR(view.ViewLeft(), -std::tan(kPi / 12), 1e-15);
    EXPECT_NEAR(view.ViewTop(), std::tan(kPi / 12) / 2, 1e-15);
    EXPECT_NEAR(view.ViewRight(), 0.2679, 5e-5);
    EXPECT_NEAR(view.ViewTop(), 0.1340, 5e-5);
    EXPECT_EQ(view.ViewBack(), 10000.0); // no drawing
    EXPECT_EQ(view.ProjectionPlane(), 1.0);
}

TEST_F(ViewTest, LensAngleIsKeptBetweenOneAndOneHundredSeventyDegrees)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    const struct {
        double in, out;
    } rows[] = {{200 * kPi / 180, 170 * kPi / 180}, {0, kPi / 180}, {-1, kPi / 180}, {1.0, 1.0}, {NAN, kPi / 180}};
    for (const auto& r : rows) {
        view.SetViewAngle(r.in);
        EXPECT_DOUBLE_EQ(view.ViewAngle(), r.out) << r.in;
    }
    view.SetViewFront(-3);
    view.SetViewBack(-50);
    EXPECT_EQ(view.ViewFront(), 3);
    EXPECT_EQ(view.ViewBack(), 50);
}

TEST_F(ViewTest, ViewMatrixWorkedCases)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    // Straight down with roll 0: a translation by minus the eye.
    view.SetView(KtGePoint3d(3, 4, 50), KtGePoint3d(3, 4, 0));
    KtGePoint3d e;
    view.MapXYZ_WCtoEC(KtGePoint3d(10, -2, 7), e);
    ExpectPoint(e, 10 - 3, -2 - 4, 7 - 50);
    // Horizontal along +y: world up is eye +y, the target lies 10 ahead.
    view.SetView(KtGePoint3d(0, -10, 0), KtGePoint3d(0, 0, 0));
    view.MapXYZ_WCtoEC(KtGePoint3d(0, 0, 0), e);
    ExpectPoint(e, 0, 0, -10);
    const AcGeVector3d up = view.ViewMatrixSet() * AcGeVector3d(0, 0, 1);
    EXPECT_NEAR(up.x, 0, 1e-12);
    EXPECT_NEAR(up.y, 1, 1e-12);
    EXPECT_NEAR(up.z, 0, 1e-12);
    // World +x stays to the right.
    const AcGeVector3d right = view.ViewMatrixSet() * AcGeVector3d(1, 0, 0);
    EXPECT_NEAR(right.x, 1, 1e-12);
    // The inverse maps back.
    KtGePoint3d w;
    view.MapXYZ_ECtoWC(KtGePoint3d(1, 2, -3), w);
    ExpectPoint(w, 1, -10 + 3, 2); // 3 ahead of the eye, 2 up
    // Eye and target closer than 1e-6 change nothing.
    view.SetView(KtGePoint3d(5, 5, 5), KtGePoint3d(5, 5, 5 + 1e-7));
    ExpectPoint(view.EyePoint(), 0, -10, 0, 0);
    view.SetView(KtGePoint3d(NAN, 0, 0), KtGePoint3d(0, 0, 0));
    ExpectPoint(view.EyePoint(), 0, -10, 0, 0);
}

TEST_F(ViewTest, RollTurnsTheImageAboutTheLineOfSight)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetRollAngle(kPi / 2);
    view.SetView(KtGePoint3d(0, 0, 10), KtGePoint3d(0, 0, 0));
    KtGePoint3d e;
    view.MapXYZ_WCtoEC(KtGePoint3d(1, 0, 0), e);
    ExpectPoint(e, 0, 1, -10);
}

// A parallel 3D view fitted to an extent: its frustum's width is what the
// fit chose, and the projection puts the frustum's edge at normalised 1.
TEST_F(ViewTest, ParallelProjectionPutsTheFrustumEdgeAtOneAndZoomScales)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    view.SetParallel();
    KtGeExtent box;
    box.set(AcGePoint3d(-5, -2.5, 0), AcGePoint3d(5, 2.5, 0));
    view.SetView(box, KtView::kCmdNone + 1); // any command but the sheet's
    const double halfWidth = view.ViewRight();
    ASSERT_GT(halfWidth, 5.0);
    // Aspect 2 (the 400 x 200 window) and 6 % more: 10 x 5 becomes 10.6 x 5.3.
    EXPECT_NEAR(view.ViewRight() - view.ViewLeft(), 10.6, 1e-9);
    EXPECT_NEAR(view.ViewTop() - view.ViewBottom(), 5.3, 1e-9);
    KtGePoint3d n;
    view.MapXYZ_ECtoNC(KtGePoint3d(halfWidth, 0, -10), n);
    EXPECT_NEAR(n.x, 1.0, 1e-12);
    view.Zoom(2.0, nullptr, 0);
    EXPECT_EQ(view.ZoomFactor(), 2.0);
    view.MapXYZ_ECtoNC(KtGePoint3d(halfWidth / 2, 0, -10), n);
    EXPECT_NEAR(n.x, 1.0, 1e-12);
    // Depth: 0 at the front plane, -1 at the back plane.
    view.MapXYZ_ECtoNC(KtGePoint3d(0, 0, -view.ViewFront()), n);
    EXPECT_NEAR(n.z, 0.0, 1e-12);
    view.MapXYZ_ECtoNC(KtGePoint3d(0, 0, -view.ViewBack()), n);
    EXPECT_NEAR(n.z, -1.0, 1e-12);
    // A zoom of zero does nothing.
    view.Zoom(0.0, nullptr, 0);
    EXPECT_EQ(view.ZoomFactor(), 2.0);
}

TEST_F(ViewTest, PerspectiveProjectionMapsTheFrustumEdgesAndPlanes)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    const double f = view.ViewFront(), b = view.ViewBack();
    KtGePoint3d n;
    // At the projection plane (the front plane after a frustum update) the
    // frustum's edges map to +-1.
    view.MapXYZ_ECtoNC(KtGePoint3d(view.ViewRight(), view.ViewTop(), -f), n);
    EXPECT_NEAR(n.x, 1.0, 1e-9);
    EXPECT_NEAR(n.y, 1.0, 1e-9);
    EXPECT_NEAR(n.z, 0.0, 1e-9);
    // Twice as far, twice as wide.
    view.MapXYZ_ECtoNC(KtGePoint3d(2 * view.ViewRight(), 0, -2 * f), n);
    EXPECT_NEAR(n.x, 1.0, 1e-9);
    view.MapXYZ_ECtoNC(KtGePoint3d(0, 0, -b), n);
    EXPECT_NEAR(n.z, -1.0, 1e-9);
}

TEST_F(ViewTest, ObliqueShiftsPointsOffTheTargetDepthAlongTheReceding)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    view.SetParallel();
    KtGeExtent box;
    box.set(AcGePoint3d(-5, -2.5, 0), AcGePoint3d(5, 2.5, 0));
    view.SetView(box, 1);
    view.SetOblique();
    EXPECT_TRUE(view.IsOblique());
    EXPECT_DOUBLE_EQ(view.ObliqueAngle(), 0.5235987755982988);
    EXPECT_EQ(view.ObliqueScale(), 1.0);
    const double s = view.EyePoint().distanceTo(view.TargetPoint());
    const double cx = std::cos(kPi / 6), cy = std::sin(kPi / 6);
    const double m = 1 + std::max(cx, cy);
    const double w = view.ViewRight() - view.ViewLeft();
    KtGePoint3d n;
    // At the target's depth: as a parallel view of the widened frustum.
    view.MapXYZ_ECtoNC(KtGePoint3d(2, 1, -s), n);
    EXPECT_NEAR(n.x, 2 * 2 / (m * w), 1e-12);
    // Nearer by d: as the point moved by -(cx, cy) d at the target's depth.
    const double d = 3;
    KtGePoint3d shifted;
    view.MapXYZ_ECtoNC(KtGePoint3d(2, 1, -s + d), n);
    view.MapXYZ_ECtoNC(KtGePoint3d(2 - cx * d, 1 - cy * d, -s), shifted);
    EXPECT_NEAR(n.x, shifted.x, 1e-12);
    EXPECT_NEAR(n.y, shifted.y, 1e-12);
}

TEST_F(ViewTest, FlipKeepsPlanViewsAndMirrorsTheEyeAtItsHeight)
{
    KtView plan(nullptr, 0, nullptr, nullptr, nullptr);
    const KtGePoint3d before = plan.EyePoint();
    EXPECT_EQ(plan.Flip(), 1);
    ExpectPoint(plan.EyePoint(), before.x, before.y, before.z, 0);

    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(10, 0, 5), KtGePoint3d(0, 0, 0));
    ASSERT_TRUE(view.RenderFlags() & 0x10);
    EXPECT_EQ(view.Flip(), 1);
    ExpectPoint(view.EyePoint(), -10, 0, 5);
    view.SetRenderFlags(view.RenderFlags() & ~0x10u);
    view.Flip();
    ExpectPoint(view.EyePoint(), 10, 0, -5);
}

TEST_F(ViewTest, ZoomOnAPlanViewAsksForTheMiddleHalf)
{
    window.client = CRect(0, 0, 200, 100);
    KtView plan(nullptr, 0, nullptr, nullptr, &window);
    KtGeBox2d box(0, 0, 100, 50);
    plan.Set2d(&box, 0, false);
    plan.Zoom(2.0, nullptr, 0);
    EXPECT_EQ(plan.Box2d(), KtGeBox2d(25, 12.5, 75, 37.5));
    const KtGePoint3d centre(10, 10, 0);
    plan.Zoom(2.0, &centre, 0);
    EXPECT_EQ(plan.Box2d(), KtGeBox2d(-2.5, 3.75, 22.5, 16.25));
}

TEST_F(ViewTest, StandardTopViewStandsAboveTheDrawing)
{
    drawing.extent.set(AcGePoint3d(1, 2, 0), AcGePoint3d(5, 4, 3)); // smaller than 10 across
    KtView view(&drawing, KtView::k3D, nullptr, nullptr, &window);
    view.MakeOrthoView(KtView::kOrthoTop);
    EXPECT_EQ(view.IsOrthoView(), KtView::kOrthoTop);
    // 4 x 10 + the extent's height above its centre (3, 3, 1.5).
    ExpectPoint(view.EyePoint(), 3, 3, 1.5 + 40 + 3, 1e-9);
    ExpectPoint(view.TargetPoint(), 3, 3, 1.5, 1e-9);
    EXPECT_TRUE(view.IsParallel());
    EXPECT_EQ(view.RenderType(), 1);
    EXPECT_EQ(view.RenderFlags() & 0x01u, 0u);
    EXPECT_EQ(drawing.resets, 1);
    ASSERT_FALSE(window.calls.empty());
    EXPECT_NE(std::find(window.calls.begin(), window.calls.end(), "standard 1700"), window.calls.end());
    EXPECT_NEAR(view.PlaneUC().normal().z, 1.0, 1e-12);

    view.MakeOrthoView(KtView::kOrthoFront);
    // Looking along +y from the front, 4 x max(3, 10) + max(2, 10) away.
    ExpectPoint(view.EyePoint(), 3, 3 - 50, 1.5, 1e-9);
    EXPECT_NEAR(std::fabs(view.PlaneUC().normal().y), 1.0, 1e-12);
    // Any other kind does nothing.
    view.MakeOrthoView(0x1234);
    EXPECT_EQ(view.IsOrthoView(), KtView::kOrthoFront);
}

TEST_F(ViewTest, FitToTheExtentCentresAndSizesTheFrustum)
{
    KtView view(&drawing, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    view.SetParallel();
    KtGeExtent e1, e2;
    e1.set(AcGePoint3d(10, 10, 0), AcGePoint3d(20, 12, 2));
    e2.set(AcGePoint3d(30, 14, 0), AcGePoint3d(40, 20, 4));
    drawing.entities = {e1, e2};
    KtGeExtent given;
    given.set(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 1));
    view.SetView(given, KtView::kCmdFitExtent - 1);
    // x 10..40 and y 10..20 are 30 x 10; at aspect 2 that is 30 x 15, 6 % more.
    EXPECT_NEAR(view.ViewRight() - view.ViewLeft(), 31.8, 1e-9);
    EXPECT_NEAR(view.ViewTop() - view.ViewBottom(), 15.9, 1e-9);
    EXPECT_NEAR(view.TargetPoint().x, 25, 1e-9);
    EXPECT_NEAR(view.TargetPoint().y, 15, 1e-9);
    // The eye stands beyond the highest corner by the front distance and
    // the depth margin, twice the last extent's height.
    EXPECT_NEAR(view.EyePoint().z, 4 + 1 + 2 * 4, 1e-9);
    // Every corner is in front of the front plane and inside the view.
    for (const KtGeExtent& e : drawing.entities)
        for (double x : {e.Min().x, e.Max().x})
            for (double y : {e.Min().y, e.Max().y})
                for (double z : {e.Min().z, e.Max().z}) {
                    KtGePoint3d n;
                    view.MapXYZ_WCtoNC(KtGePoint3d(x, y, z), n);
                    EXPECT_LE(std::fabs(n.x), 1.0);
                    EXPECT_LE(std::fabs(n.y), 1.0);
                    EXPECT_LT(n.z, 0.0);
                }
    // The selection, when there is one, is what 318 fits.
    KtGeExtent s;
    s.set(AcGePoint3d(0, 0, 0), AcGePoint3d(2, 1, 0));
    drawing.selection = {s};
    view.SetView(given, KtView::kCmdFitSelection);
    EXPECT_NEAR(view.TargetPoint().x, 1, 1e-9);
    EXPECT_NEAR(view.ViewRight() - view.ViewLeft(), 2.12, 1e-9);
}

TEST_F(ViewTest, PerspectiveFitSeesEveryCorner)
{
    KtView view(&drawing, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(50, -80, 60), KtGePoint3d(0, 0, 0));
    KtGeExtent e;
    e.set(AcGePoint3d(-10, -5, 0), AcGePoint3d(10, 5, 8));
    drawing.entities = {e};
    view.SetView(e, 1);
    for (double x : {-10.0, 10.0})
        for (double y : {-5.0, 5.0})
            for (double z : {0.0, 8.0}) {
                CPoint d;
                EXPECT_TRUE(view.MapXYZ_WCtoDC(AcGePoint3d(x, y, z), d, 0)) << x << " " << y << " " << z;
            }
    // The view still looks the same way.
    const AcGeVector3d dir = view.ViewDirection();
    const AcGeVector3d was = KtGePoint3d(0, 0, 0) - KtGePoint3d(50, -80, 60);
    EXPECT_NEAR(dir.normal().dotProduct(was.normal()), 1.0, 1e-9);
}

TEST_F(ViewTest, UpdateRecordsRedrawsAndPassesCommandsOn)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.Update(KtView::kCmdRedraw, 0);
    EXPECT_EQ(view.SceneCount(), 1);
    EXPECT_EQ(window.calls.back(), "invalidate");
    view.Update(KtView::kCmdFitExtent, 0x8000);
    EXPECT_EQ(view.SceneCount(), 1);
    ASSERT_EQ(app.calls.size(), 1u);
    EXPECT_EQ(app.calls[0], "send 324 5");
    view.Update(0x10000 + 316, 0x8000);
    EXPECT_EQ(app.calls.back(), "post 316");
    view.Update(KtView::kCmdNone, 0x8000);
    EXPECT_EQ(app.calls.size(), 2u);
}

TEST_F(ViewTest, MotionAndRotationChangeOnlyTheMatrices)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetView(KtGePoint3d(0, 0, 10), KtGePoint3d(0, 0, 0));
    view.Motion(1, 2, 3, 0);
    KtGePoint3d e;
    view.MapXYZ_WCtoEC(KtGePoint3d(0, 0, 0), e);
    ExpectPoint(e, 1, 2, -7);
    KtGePoint3d w;
    view.MapXYZ_ECtoWC(e, w);
    ExpectPoint(w, 0, 0, 0);
    ExpectPoint(view.EyePoint(), 0, 0, 10, 0);
    view.Rotation(kPi / 2, AcGeVector3d(0, 0, 1), 1);
    view.Motion(AcGeVector3d(5, 5, 5), 7); // no such mode
    view.MapXYZ_ECtoWC(KtGePoint3d(1, 2, -7), w);
    KtGePoint3d back;
    view.MapXYZ_WCtoEC(w, back);
    ExpectPoint(back, 1, 2, -7);
    view.UpdateMatrices();
    view.MapXYZ_WCtoEC(KtGePoint3d(0, 0, 0), e);
    ExpectPoint(e, 0, 0, -10);
}

TEST_F(ViewTest, PyramidHasTheEyeAndTheFarCorners)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    KtGePoint3d p[5];
    view.MakePyramid(p);
    ExpectPoint(p[0], 0, 0, 100);
    const double q = view.ViewBack() / view.ViewFront();
    ExpectPoint(p[1], view.ViewLeft() * q, view.ViewBottom() * q, 100 - view.ViewBack(), 1e-6);
    ExpectPoint(p[3], view.ViewRight() * q, view.ViewTop() * q, 100 - view.ViewBack(), 1e-6);
}

} // namespace
