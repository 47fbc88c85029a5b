// Clipping: the line clip's result codes, the front plane switch, polygons
// against the view in eye space and in clip space, plan-view rings, point
// and box tests, and the view's own line drawing on a surface.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>

#include "core/render/tests/KtViewTestSupport.h"
#include "geometry/poly/KtGePolygon.h"

namespace {

// A parallel view of 20 x 10 inches around the origin, looking down from 100.
class ClipTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        view = std::make_unique<KtView>(nullptr, KtView::k3D | KtView::kClipActive, nullptr, nullptr, &window);
        view->SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
        view->SetParallel();
        KtGeExtent box;
        box.set(AcGePoint3d(-9.4339622641509431, -4.7169811320754715, 0), AcGePoint3d(9.4339622641509431, 4.7169811320754715, 0));
        view->SetView(box, 1);
        // With 6 % more the frustum is 20 x 10.
        ASSERT_NEAR(view->ViewRight(), 10, 1e-9);
        ASSERT_NEAR(view->ViewTop(), 5, 1e-9);
    }
    // Eye coordinates of a world point on the ground.
    KtGePoint3d Eye(double x, double y, double z = 0) const
    {
        KtGePoint3d e;
        view->MapXYZ_WCtoEC(KtGePoint3d(x, y, z), e);
        return e;
    }
    std::unique_ptr<KtView> view;
};

TEST_F(ClipTest, LineClipResultCodes)
{
    const struct {
        double x0, y0, x1, y1;
        int code;
        double cx0, cx1; // normalised x of the clipped ends
    } rows[] = {
        {-5, 0, 5, 0, 1, -0.5, 0.5},     // inside
        {5, 0, 15, 0, 5, 0.5, 1.0},      // leaves to the right
        {15, 0, 5, 0, 3, 1.0, 0.5},      // enters from the right
        {-15, 0, 15, 0, 7, -1.0, 1.0},   // through both sides
        {11, -20, 12, 20, 0, 0, 0},      // wholly right
        {0, 6, 3, 7, 0, 0, 0},           // wholly above
    };
    for (const auto& r : rows) {
        KtGePoint3d a = Eye(r.x0, r.y0), b = Eye(r.x1, r.y1);
        const KtGePoint3d a0 = a, b0 = b;
        const int code = view->ClipLineECtoNC(a, b);
        EXPECT_EQ(code, r.code) << r.x0 << " " << r.x1;
        if (code) {
            EXPECT_NEAR(a.x, r.cx0, 1e-12);
            EXPECT_NEAR(b.x, r.cx1, 1e-12);
        } else {
            EXPECT_EQ(a.x, a0.x);
            EXPECT_EQ(b.x, b0.x);
        }
        // The eye-space form gives the same ends mapped back.
        KtGePoint3d e0 = Eye(r.x0, r.y0), e1 = Eye(r.x1, r.y1);
        EXPECT_EQ(view->ClipLineEC(e0, e1), r.code);
        if (code) {
            KtGePoint3d n;
            view->MapXYZ_ECtoNC(e1, n);
            EXPECT_NEAR(n.x, r.cx1, 1e-12);
        }
    }
}

TEST_F(ClipTest, FrontPlaneCutsOnlyWhenSwitchedOn)
{
    // A line from below the ground up through the eye plane.
    const KtGePoint3d below = Eye(0, 0, -10), above = Eye(0, 0, 150);
    KtGePoint3d a = below, b = above;
    EXPECT_EQ(view->ClipLineECtoNC(a, b), 5);
    EXPECT_NEAR(b.z, 0.0, 1e-12); // ends at the front plane
    view->SetClipFront(0);
    a = below;
    b = above;
    EXPECT_EQ(view->ClipLineECtoNC(a, b), 1);
    EXPECT_GT(b.z, 0.0);
}

// The homogeneous line clip written out plainly from its rule, as a second
// method: both ends into clip space by the projection matrix, the planes in
// their order narrowing [t0, t1], the moved ends, the division by w.
int ReferenceClip(const KtView& view, bool front, bool back, KtGePoint3d& p0, KtGePoint3d& p1)
{
    const auto& m = view.ProjectionMatrixSet().entry;
    auto clip = [&](const KtGePoint3d& p, double* c) {
        for (int r = 0; r < 4; ++r)
            c[r] = m[r][0] * p.x + m[r][1] * p.y + m[r][2] * p.z + m[r][3];
    };
    double a[4], b[4], d[4];
    clip(p0, a);
    clip(p1, b);
    for (int k = 0; k < 4; ++k)
        d[k] = b[k] - a[k];
    double t0 = 0, t1 = 1;
    auto clipt = [&](double den, double num) {
        if (den > 0) {
            const double t = num / den;
            if (t > t1)
                return false;
            t0 = std::max(t0, t);
        } else if (den < 0) {
            const double t = num / den;
            if (t < t0)
                return false;
            t1 = std::min(t1, t);
        } else if (num > 0) {
            return false;
        }
        return true;
    };
    enum { X, Y, Z, W };
    if (front && !clipt(-d[Z], a[Z]))
        return 0;
    if (back && !clipt(d[W] + d[Z], -(a[W] + a[Z])))
        return 0;
    if (!clipt(d[W] - d[X], -(a[W] - a[X])) || !clipt(d[W] + d[X], -(a[W] + a[X])) ||
        !clipt(d[W] + d[Y], -(a[W] + a[Y])) || !clipt(d[W] - d[Y], -(a[W] - a[Y])))
        return 0;
    int code = 1;
    double s[4], e[4];
    for (int k = 0; k < 4; ++k) {
        s[k] = a[k] + t0 * d[k];
        e[k] = a[k] + t1 * d[k];
    }
    if (t1 < 1)
        code |= 4;
    if (t0 > 0)
        code |= 2;
    if (s[W] != 0)
        p0.Set(s[X] / s[W], s[Y] / s[W], s[Z] / s[W]);
    if (e[W] != 0)
        p1.Set(e[X] / e[W], e[Y] / e[W], e[Z] / e[W]);
    return code;
}

// Segments of every kind (inside, leaving, crossing, wholly outside on each
// side, through the eye plane, beyond the back) in a perspective and a
// parallel view, each clipping plane switch: the clip answers as its rule.
TEST_F(ViewTest, LineClipFollowsItsRuleInEveryView)
{
    window.client = CRect(0, 0, 640, 480);
    for (bool perspective : {true, false})
        for (int planes = 0; planes < 4; ++planes) {
            KtView v(nullptr, KtView::k3D | KtView::kClipActive, nullptr, nullptr, &window);
            v.SetView(KtGePoint3d(30, -40, 25), KtGePoint3d(1, 2, 0));
            if (!perspective) {
                v.SetParallel();
                KtGeExtent box;
                box.set(AcGePoint3d(-40, -40, -10), AcGePoint3d(40, 40, 10));
                v.SetView(box, 1);
            }
            const bool front = (planes & 1) != 0, back = (planes & 2) != 0;
            v.SetClipFront(front ? 1 : 0);
            v.SetClipBack(back ? 1 : 0);
            int codes[8] = {};
            for (int i = 0; i < 4000; ++i) {
                // World ends spread well past the view, some behind the eye.
                const double s = 1 + (i % 5) * 0.6;
                const KtGePoint3d w0(std::sin(i * 0.37) * 40 * s, std::cos(i * 0.53) * 40 * s, std::sin(i * 0.11) * 60);
                const KtGePoint3d w1(std::cos(i * 0.29) * 30 * s, std::sin(i * 0.71) * 30 * s, std::cos(i * 0.17) * 60);
                KtGePoint3d a, b;
                v.MapXYZ_WCtoEC(w0, a);
                v.MapXYZ_WCtoEC(w1, b);
                KtGePoint3d ra = a, rb = b;
                const int expected = ReferenceClip(v, front, back, ra, rb);
                const KtGePoint3d a0 = a, b0 = b;
                const int code = v.ClipLineECtoNC(a, b);
                ASSERT_EQ(code, expected) << i << (perspective ? " perspective" : " parallel") << " planes " << planes;
                ++codes[code];
                const KtGePoint3d& ea = code ? ra : a0;
                const KtGePoint3d& eb = code ? rb : b0;
                // Nothing visible leaves the ends as they were.
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(a[k], ea[k], 1e-9 * (1 + std::fabs(ea[k]))) << i << " start " << k;
                    EXPECT_NEAR(b[k], eb[k], 1e-9 * (1 + std::fabs(eb[k]))) << i << " end " << k;
                }
            }
            // The table has every kind of answer in it.
            EXPECT_GT(codes[0], 0);
            EXPECT_GT(codes[1], 0);
            EXPECT_GT(codes[3] + codes[5] + codes[7], 0);
        }
}

TEST_F(ClipTest, PolygonLargerThanTheViewClipsToItsCorners)
{
    const KtGePoint3d big[] = {Eye(-50, -50), Eye(50, -50), Eye(50, 50), Eye(-50, 50)};
    KtGePoint2dArray out;
    ASSERT_EQ(view->ClipPolygonECtoNC(big, 4, out), 4);
    std::vector<std::pair<double, double>> corners;
    for (int i = 0; i < out.GetCount(); ++i)
        corners.emplace_back(std::round(out[i].x * 1e9) / 1e9, std::round(out[i].y * 1e9) / 1e9);
    std::sort(corners.begin(), corners.end());
    const std::vector<std::pair<double, double>> expected = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    EXPECT_EQ(corners, expected);
    // Stage by stage in eye space: the same four corners, in eye units.
    std::vector<KtGePoint3d> eye;
    ASSERT_EQ(view->ClipPolygon(big, 4, eye), 4);
    for (const KtGePoint3d& p : eye) {
        EXPECT_NEAR(std::fabs(p.x), 10, 1e-9);
        EXPECT_NEAR(std::fabs(p.y), 5, 1e-9);
    }
}

TEST_F(ClipTest, CornerPokingOutClipsToAPentagonThroughTheViewCorner)
{
    // A square turned by 20 degrees around (9, 4) whose corners lie 2 away:
    // one corner pokes out past the view's corner (10, 5), one past its
    // right edge alone.
    KtGePoint3d square[4];
    for (int k = 0; k < 4; ++k) {
        const double a = (20.0 + 45.0 + 90.0 * k) * M_PI / 180.0;
        square[k] = Eye(9 + 2 * std::cos(a), 4 + 2 * std::sin(a));
    }
    KtGePoint2dArray out;
    ASSERT_EQ(view->ClipPolygonECtoNC(square, 4, out), 5);
    bool corner = false;
    for (int i = 0; i < out.GetCount(); ++i) {
        EXPECT_LE(out[i].x, 1 + 1e-12);
        EXPECT_LE(out[i].y, 1 + 1e-12);
        corner = corner || (std::fabs(out[i].x - 1) < 1e-9 && std::fabs(out[i].y - 1) < 1e-9);
    }
    EXPECT_TRUE(corner);
    // Wholly inside comes back as it was; wholly outside gives nothing.
    const KtGePoint3d inside[] = {Eye(1, 1), Eye(2, 1), Eye(2, 2)};
    KtGePoint3dArray same;
    ASSERT_EQ(view->ClipPolygonEC(inside, 3, same), 3);
    EXPECT_EQ(same[1].x, inside[1].x);
    const KtGePoint3d outside[] = {Eye(30, 1), Eye(32, 1), Eye(32, 2)};
    EXPECT_EQ(view->ClipPolygonEC(outside, 3, same), 0);
    EXPECT_EQ(view->ClipPolygonECtoNC(outside, 3, out), 0);
    // The eye-space result of a clip is the normalised one mapped back.
    KtGePoint3dArray eye;
    ASSERT_EQ(view->ClipPolygonECtoNC(square, 4, out), 5);
    ASSERT_EQ(view->ClipPolygonEC(square, 4, eye), 5);
    for (int i = 0; i < eye.GetCount(); ++i) {
        KtGePoint2d n;
        view->MapXYZ_ECtoNC(eye[i], n);
        EXPECT_NEAR(n.x, out[i].x, 1e-12);
        EXPECT_NEAR(n.y, out[i].y, 1e-12);
    }
}

TEST_F(ClipTest, ClippersTakeAnyNumberOfPoints)
{
    // More points than the fixed buffers of old held: a circle of 1000
    // points, half of it outside the view.
    std::vector<KtGePoint3d> circle;
    for (int i = 0; i < 1000; ++i)
        circle.push_back(Eye(8 + 4 * std::cos(i * 2 * M_PI / 1000), 4 * std::sin(i * 2 * M_PI / 1000)));
    std::vector<KtGePoint3d> out;
    const int n = view->ClipPolygon(circle.data(), 1000, out);
    EXPECT_GT(n, 500);
    for (const KtGePoint3d& p : out)
        EXPECT_LE(p.x, 10 + 1e-9);
    KtGePoint2dArray nc;
    EXPECT_EQ(view->ClipPolygonECtoNC(circle.data(), 1000, nc), n);
}

TEST_F(ClipTest, FaceEdgesKeepTheirVisibility)
{
    // A triangle with its edge from vertex 1 hidden, crossing the right side.
    const KtGePoint3d face[] = {Eye(0, 0), Eye(14, 0), Eye(0, 4)};
    std::vector<KtGePoint3d> out;
    std::vector<bool> edges;
    ASSERT_EQ(view->ClipFace(face, 0b101, 3, out, &edges), 4);
    ASSERT_EQ(edges.size(), 4u);
    // Each output point starts an edge lying on an input edge (visible as
    // that edge was) or on the clipping plane (hidden).
    int visible = 0;
    for (bool e : edges)
        visible += e ? 1 : 0;
    EXPECT_EQ(visible, 2);
}

TEST_F(ViewTest, PlanViewRingsAndFaces)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    const KtGePoint3d points[] = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}, // inside
                                  {20, 20, 0}, {30, 20, 0}, {30, 30, 0},      // outside
                                  {9, 5, 0}, {14, 3, 0}, {14, 7, 0}};         // crosses the right edge
    HvIntArray rings, outRings;
    rings.Add(4);
    rings.Add(3);
    rings.Add(3);
    KtGePoint2dArray out;
    const int n = view.ClipPolygon2d(rings, points, 10, outRings, out);
    ASSERT_EQ(outRings.GetCount(), 2);
    EXPECT_EQ(outRings[0], 5); // closed: one point more
    EXPECT_EQ(out[4], out[0]);
    EXPECT_EQ(outRings[1], 4); // the triangle cut to (9, 5), (10, 4.6), (10, 5.4), closed
    EXPECT_EQ(n, 9);
    EXPECT_NEAR(out[6].x, 10, 1e-12);
    // A ring that clips to a single point is dropped.
    const KtGePoint3d touch[] = {{10, 5, 0}, {12, 4, 0}, {12, 6, 0}};
    HvIntArray one;
    one.Add(3);
    EXPECT_EQ(view.ClipPolygon2d(one, touch, 3, outRings, out), 0);
    EXPECT_EQ(outRings.GetCount(), 0);
    // Faces against the box, with their edge mask.
    const KtGePoint2d face[] = {{5, 5}, {15, 5}, {5, 8}};
    std::vector<KtGePoint2d> clipped;
    std::vector<bool> edges;
    ASSERT_EQ(view.ClipFace2d(face, 0b111, 3, clipped, &edges), 4);
    for (const KtGePoint2d& p : clipped)
        EXPECT_LE(p.x, 10 + 1e-12);
}

TEST_F(ViewTest, PointAndBoxTests)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    // Without 0x02 nothing is clipped, however far.
    EXPECT_EQ(view.IsClippedWC(KtGePoint3d(1e9, 0, 0)), 0);
    view.SetFlags(view.Flags() | KtView::kClipActive);
    EXPECT_EQ(view.IsClippedWC(KtGePoint3d(1e9, 0, 0)), 1);
    EXPECT_EQ(view.IsClippedWC(KtGePoint3d(5, 5, 0)), 0);
    const struct {
        KtGeBox3d box;
        int result;
    } boxes[] = {{{1, 1, 0, 9, 9, 0}, 0}, {{-1, 1, 0, 9, 9, 0}, 1}, {{11, 1, 0, 19, 9, 0}, 2}, {{1, -9, 0, 9, -1, 0}, 2},
                 {{0, 1, 0, 9, 9, 0}, 1}};
    for (const auto& b : boxes)
        EXPECT_EQ(view.IsClippedWC(b.box), b.result);
    // A device point against the window; no window means outside.
    EXPECT_EQ(view.IsClippedDC(CPoint(5, 5), false), 1);
    KtView windowed(nullptr, 0, nullptr, nullptr, &window);
    EXPECT_EQ(windowed.IsClippedDC(CPoint(5, 5), false), 0);
    EXPECT_EQ(windowed.IsClippedDC(CPoint(5, 5), true), 1);
    EXPECT_EQ(windowed.IsClippedDC(CPoint(450, 60), true), 0);
    // A 3D view's point test in eye space.
    KtView view3d(nullptr, KtView::k3D | KtView::kClipActive, nullptr, nullptr, &window);
    view3d.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    EXPECT_EQ(view3d.IsClippedWC(KtGePoint3d(0, 0, 0)), 0);
    EXPECT_EQ(view3d.IsClippedWC(KtGePoint3d(0, 0, 150)), 1); // behind the eye
    EXPECT_EQ(view3d.IsClippedWC(KtGeBox3d(1e9, 1e9, 0, 2e9, 2e9, 0)), 0);
}

TEST_F(ViewTest, PolygonWithAHoleClipsLoopByLoop)
{
    window.client = CRect(0, 0, 400, 200);
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    view.SetParallel();
    KtGeExtent fit;
    fit.set(AcGePoint3d(-9.4339622641509431, -4.7169811320754715, 0), AcGePoint3d(9.4339622641509431, 4.7169811320754715, 0));
    view.SetView(fit, 1);
    auto eye = [&](double x, double y) {
        KtGePoint3d e;
        view.MapXYZ_WCtoEC(KtGePoint3d(x, y, 0), e);
        return e;
    };
    KtGePolygon polygon;
    const KtGePoint3d outer[] = {eye(-50, -50), eye(50, -50), eye(50, 50), eye(-50, 50)};
    polygon.SetPoints(4, outer);
    KtGePolygon hole;
    const KtGePoint3d inner[] = {eye(-1, -1), eye(1, -1), eye(1, 1), eye(-1, 1)};
    hole.SetPoints(4, inner);
    polygon.AddHole(hole);
    KtGePolygon out;
    EXPECT_EQ(view.ClipPolygonECtoNC(polygon, out), 8);
    EXPECT_EQ(out.NumberHoles(), 1);
    EXPECT_EQ(out.BulgeNormal().z, 1.0);
    // An outer loop that vanishes gives nothing.
    KtGePolygon gone;
    const KtGePoint3d far[] = {eye(60, 60), eye(70, 60), eye(70, 70)};
    gone.SetPoints(3, far);
    EXPECT_EQ(view.ClipPolygonECtoNC(gone, out), 0);
}

// Dark pixels of an image surface.
int Dark(cairo_surface_t* s, int x, int y)
{
    cairo_surface_flush(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    return (p & 0xFFFFFF) == 0 ? 1 : 0;
}

TEST_F(ViewTest, OwnLinesAreOnePixelWideOnTheSurface)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 100, 100);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    KtView view(nullptr, 0, nullptr, cr, nullptr);
    KtGeBox2d box(0, 0, 100, 100);
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    const AcGePoint3d triangle[] = {{10, 10, 0}, {90, 10, 0}, {10, 90, 0}};
    view.DrawPolyline(triangle, 3, true, nullptr, 0);
    // Three segments: along y = 10 (device row 90), x = 10 and the diagonal.
    EXPECT_EQ(Dark(surface, 50, 90), 1);
    EXPECT_EQ(Dark(surface, 50, 89), 0);
    EXPECT_EQ(Dark(surface, 10, 50), 1);
    EXPECT_EQ(Dark(surface, 11, 50), 0);
    EXPECT_EQ(Dark(surface, 50, 50), 1); // on the closing diagonal
    int row = 0;
    for (int x = 0; x < 100; ++x)
        row += Dark(surface, x, 30);
    EXPECT_EQ(row, 2); // the two sides that cross row 30, one pixel each
    // With 0x8000 nothing is drawn.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    view.SetFlags(view.Flags() | KtView::kNoDirectDrawing);
    view.DrawLine(AcGePoint2d(0, 50), AcGePoint2d(100, 50), nullptr, 0);
    EXPECT_EQ(Dark(surface, 50, 50), 0);
    view.SetFlags(view.Flags() & ~KtView::kNoDirectDrawing);
    // A flat box draws its four edges once.
    view.DrawBox(KtGeBox3d(20, 20, 0, 60, 40, 0), nullptr, 0);
    EXPECT_EQ(Dark(surface, 40, 80), 1);
    EXPECT_EQ(Dark(surface, 40, 60), 1);
    EXPECT_EQ(Dark(surface, 20, 70), 1);
    EXPECT_EQ(Dark(surface, 60, 70), 1);
    EXPECT_EQ(Dark(surface, 40, 70), 0);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
