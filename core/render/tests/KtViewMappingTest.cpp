// The mappings: plan views on their device rectangles, the 3D viewport,
// visibility at the edges of normalised space, clamping, round trips from
// the device, user coordinates on a plane and the pick tolerance.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "core/render/tests/KtViewTestSupport.h"
#include "core/settings/KtIniTable.h"

namespace {

TEST_F(ViewTest, PlanViewWidensTheAskedBoxToTheWindow)
{
    const struct {
        CRect rect;
        KtGeBox2d asked, shown;
        CPoint lowerLeft, upperRight;
        double onePixel;
    } rows[] = {
        {{0, 0, 400, 200}, {0, 0, 10, 10}, {-5, 0, 15, 10}, {100, 200}, {300, 0}, 0.05},
        {{0, 0, 400, 200}, {0, 0, 40, 10}, {0, -5, 40, 15}, {0, 150}, {400, 50}, 0.1},
        {{0, 0, 100, 100}, {10, 0, 0, 10}, {0, 0, 10, 10}, {0, 100}, {100, 0}, 0.1}, // corners ordered first
    };
    for (const auto& r : rows) {
        KtView view(nullptr, 0, nullptr, nullptr, nullptr);
        KtGeBox2d box = r.asked;
        ASSERT_EQ(view.SetView2d(r.rect, box, nullptr), 1);
        EXPECT_EQ(view.GetBox2WC(), r.shown);
        EXPECT_EQ(box, r.shown); // written back
        KtGeBox2d ordered = r.asked;
        ordered.Normalize(1e-6);
        EXPECT_EQ(view.GetClipBox2WC(), ordered);
        EXPECT_EQ(view.Box2d(), ordered);
        CPoint d;
        EXPECT_TRUE(view.MapXYZ_WCtoDC(KtGePoint2d(ordered.Min().x, ordered.Min().y), d, 0));
        EXPECT_EQ(d, r.lowerLeft);
        EXPECT_TRUE(view.MapXYZ_WCtoDC(KtGePoint2d(ordered.Max().x, ordered.Max().y), d, 0));
        EXPECT_EQ(d, r.upperRight);
        EXPECT_DOUBLE_EQ(view.onePixel(), r.onePixel);
        EXPECT_DOUBLE_EQ(view.LongSpan(), 8300 * r.onePixel);
        EXPECT_EQ(view.MapState(), KtView::kMapped2d);
        EXPECT_EQ(view.DeviceRect(), r.rect);
    }
}

TEST_F(ViewTest, PlanViewRefusesWhatCannotBeMapped)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    const KtGeBox2d before = view.GetBox2WC();
    KtGeBox2d box(0, 0, 10, 10);
    EXPECT_EQ(view.SetView2d(CRect(0, 5, 100, 5), box, nullptr), 0); // no height
    EXPECT_EQ(view.SetView2d(CRect(5, 0, 5, 100), box, nullptr), 0); // no width
    EXPECT_EQ(box, KtGeBox2d(0, 0, 10, 10));
    KtGeBox2d nan(NAN, 0, 10, 10);
    EXPECT_EQ(view.SetView2d(CRect(0, 0, 100, 100), nan, nullptr), 0);
    KtGeBox2d huge(-1e308, -1e308, 1e308, 1e308);
    EXPECT_EQ(view.SetView2d(CRect(0, 0, 100, 100), huge, nullptr), 0);
    EXPECT_EQ(view.GetBox2WC(), before);
    EXPECT_EQ(view.MapState(), 0u);
    // Before any mapping nothing maps, unless 0x01 forces the 2D mapping.
    CPoint d(7, 7);
    EXPECT_FALSE(view.MapXYZ_WCtoDC(AcGePoint3d(1, 1, 0), d, 0));
    EXPECT_EQ(d, CPoint(7, 7));
    KtGePoint3d w(9, 9, 9);
    view.MapXYZ_DCtoWC(CPoint(3, 3), w, 0);
    EXPECT_EQ(w.x, 9);
}

TEST_F(ViewTest, FarPointsClampToTheDeviceLimits)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    view.SetView2d(CRect(0, 0, 400, 200), box, nullptr);
    const struct {
        KtGePoint2d p;
        unsigned flags;
        CPoint out;
        bool ok;
    } rows[] = {
        {{1e12, 5}, 0, {16777200, 100}, false},
        {{-1e12, 5}, 0, {-16777200, 100}, false},
        {{5, 1e300}, 0, {200, -16777200}, false},
        {{NAN, 5}, 0, {-16777200, 100}, false},
        {{1e12, 5}, 0x10, {0, 100}, true}, // x is not mapped
        {{5, 1e300}, 0x08, {200, 0}, true}, // y is not mapped
    };
    for (const auto& r : rows) {
        CPoint d;
        EXPECT_EQ(view.MapXYZ_WCtoDC(r.p, d, r.flags), r.ok) << r.p.x << "," << r.p.y;
        EXPECT_EQ(d, r.out) << r.p.x << "," << r.p.y;
    }
    KtGePoint2d exact;
    view.MapXYZ_WCtoDC(KtGePoint2d(0.025, 0.025), exact, 0);
    EXPECT_DOUBLE_EQ(exact.x, 100.5);
    EXPECT_DOUBLE_EQ(exact.y, 199.5);
}

TEST_F(ViewTest, DeviceToWorldAndBackInAPlanView)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    view.SetView2d(CRect(0, 0, 400, 200), box, nullptr);
    for (int x = 0; x < 400; x += 37)
        for (int y = 0; y < 200; y += 23) {
            KtGePoint3d w;
            view.MapXYZ_DCtoWC(CPoint(x, y), w, 0);
            EXPECT_DOUBLE_EQ(w.x, x / 20.0 - 5);
            EXPECT_DOUBLE_EQ(w.y, (y - 200) / -20.0);
            // Back to the device: a hair inside the pixel, off its truncation edge.
            CPoint d;
            ASSERT_TRUE(view.MapXYZ_WCtoDC(KtGePoint2d(w.x + 0.001, w.y - 0.001), d, 0));
            EXPECT_EQ(d, CPoint(x, y));
        }
}

TEST_F(ViewTest, DevicePointsAtTheIntRangesEndsMapWithoutOverflow)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    view.SetView2d(CRect(0, 0, 400, 200), box, nullptr);
    for (int v : {INT_MIN, INT_MIN + 1, INT_MAX}) {
        KtGePoint3d w;
        view.MapXYZ_DCtoWC(CPoint(v, v), w, 0);
        EXPECT_DOUBLE_EQ(w.x, double(v) / 20.0 - 5) << v;
        EXPECT_DOUBLE_EQ(w.y, (double(v) - 200) / -20.0) << v;
    }
}

TEST_F(ViewTest, ThreeDimensionalViewportOfTheClientArea)
{
    window.client = CRect(0, 0, 640, 480);
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    const struct {
        double x, y;
        CPoint d;
    } rows[] = {{0, 0, {320, 240}}, {1, 1, {640, 0}}, {-1, -1, {0, 480}}, {0.5, -0.5, {480, 360}}};
    for (const auto& r : rows) {
        CPoint d;
        EXPECT_EQ(view.MapXYZ_NCtoDC(KtGePoint2d(r.x, r.y), d), 1);
        EXPECT_EQ(d, r.d);
        KtGePoint2d n;
        view.MapXYZ_DCtoNC(r.d, n);
        EXPECT_DOUBLE_EQ(n.x, r.x);
        EXPECT_DOUBLE_EQ(n.y, r.y);
    }
    EXPECT_EQ(view.MapState() & KtView::kMapped3d, KtView::kMapped3d);
    // An empty rectangle leaves the viewport as it was.
    const CRect empty(5, 5, 5, 50);
    EXPECT_EQ(view.MapToViewport(&empty), 0);
    CPoint d;
    view.MapXYZ_NCtoDC(KtGePoint2d(0, 0), d);
    EXPECT_EQ(d, CPoint(320, 240));
}

TEST_F(ViewTest, VisibilityEndsJustBeyondTheNormalisedEdge)
{
    window.client = CRect(0, 0, 640, 480);
    for (uint32_t kind : {0u, 1u}) {
        KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
        view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
        if (kind)
            view.SetParallel();
        const struct {
            double nx;
            bool visible;
        } rows[] = {{0.9999999, true}, {1.00001, false}, {-0.9999999, true}, {-1.00001, false}};
        for (const auto& r : rows) {
            // The world point on the line of sight through normalised (nx, 0) at
            // half the depth range.
            KtGePoint3d w;
            view.MapXYZ_NCtoWC(KtGePoint3d(r.nx, 0, -0.0001), w);
            CPoint d(-1, -1);
            EXPECT_EQ(view.MapXYZ_WCtoDC(w, d, 0), r.visible) << r.nx << " kind " << kind;
            if (!r.visible) {
                EXPECT_EQ(d, CPoint(-1, -1));
            }
        }
    }
    // In perspective, points behind the front plane or beyond the back one are not visible.
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    CPoint d;
    EXPECT_FALSE(view.MapXYZ_WCtoDC(AcGePoint3d(0, 0, 99.5), d, 0));
    EXPECT_FALSE(view.MapXYZ_WCtoDC(AcGePoint3d(0, 0, 100 - view.ViewBack() - 1), d, 0));
    EXPECT_TRUE(view.MapXYZ_WCtoDC(AcGePoint3d(0, 0, 0), d, 0));
    EXPECT_EQ(d, CPoint(320, 240));
}

TEST_F(ViewTest, ManyPointsMapAsEachOneDoes)
{
    window.client = CRect(0, 0, 640, 480);
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    for (bool perspective : {true, false}) {
        KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
        view.SetView(KtGePoint3d(30, -40, 25), KtGePoint3d(1, 2, 0));
        if (!perspective) {
            view.SetParallel();
            KtGeExtent box;
            box.set(AcGePoint3d(-40, -40, -10), AcGePoint3d(40, 40, 10));
            view.SetView(box, 1);
        }
        std::vector<AcGePoint3d> points;
        // Shown and not, side by side in every order: beside the view, behind
        // the eye, beyond the back, not finite; an odd count.
        for (int i = 0; i < 500; ++i)
            points.emplace_back(std::sin(i) * 40 * (1 + i % 3), std::cos(i * 1.3) * 40, (i % 17) - 8.0);
        points.emplace_back(30, -40, 25); // the eye itself
        points.emplace_back(30 + 1e9, -40 - 1e9, 25);
        points.emplace_back(nan, 0, 0);
        points.emplace_back(0, inf, 0);
        points.emplace_back(1, 2, -inf);
        std::vector<CPoint> many(points.size(), CPoint(-9, -9));
        bool flags[600] = {};
        view.MapXYZ_WCtoDC(points.data(), points.size(), many.data(), flags);
        size_t shown = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            CPoint one(-9, -9);
            const bool v = view.MapXYZ_WCtoDC(points[i], one, 0);
            EXPECT_EQ(flags[i], v) << i;
            EXPECT_EQ(many[i], one) << i; // a point not shown keeps its device point
            if (!v)
                continue;
            ++shown;
            // The step by step chain, world to eye to normalised to device,
            // lands on the same pixel or its neighbour (truncation edges).
            KtGePoint3d n;
            view.MapXYZ_WCtoNC(KtGePoint3d(points[i].x, points[i].y, points[i].z), n);
            CPoint chain;
            view.MapXYZ_NCtoDC(KtGePoint2d(n.x, n.y), chain);
            EXPECT_LE(std::abs(chain.x - one.x), 1) << i;
            EXPECT_LE(std::abs(chain.y - one.y), 1) << i;
        }
        EXPECT_GT(shown, 50u);
        EXPECT_LT(shown, points.size() - 50);
        for (size_t i = points.size() - 4; i < points.size(); ++i)
            EXPECT_FALSE(flags[i]) << i;
    }
}

TEST_F(ViewTest, DeviceToUserCoordinatesOnTheWorkingPlane)
{
    window.client = CRect(0, 0, 640, 480);
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(0, 0, 100), KtGePoint3d(0, 0, 0));
    // Perspective: the centre of the window meets the ground plane below the eye.
    KtGePoint3d w;
    view.MapXYZ_DCtoWC(CPoint(320, 240), w, 0);
    EXPECT_NEAR(w.x, 0, 1e-9);
    EXPECT_NEAR(w.y, 0, 1e-9);
    EXPECT_NEAR(w.z, 0, 1e-9);
    // Any device point lands on the plane and maps back to itself.
    view.MapXYZ_DCtoWC(CPoint(500, 100), w, 0);
    EXPECT_NEAR(w.z, 0, 1e-9);
    CPoint d;
    ASSERT_TRUE(view.MapXYZ_WCtoDC(w, d, 0));
    EXPECT_NEAR(d.x, 500, 1);
    EXPECT_NEAR(d.y, 100, 1);
    // A plane behind the eye is not met: the point on the front plane.
    KtGePoint3d front;
    view.MapXYZ_DCtoWC(CPoint(500, 100), front, 0x20);
    view.MapXYZ_DCtoUC(KtGePoint3d(0, 0, 200), AcGeVector3d(0, 0, 1), CPoint(500, 100), w);
    EXPECT_NEAR(w.z, front.z, 1e-9);
    EXPECT_NEAR(front.z, 100 - view.ViewFront(), 1e-9);
    // A plane along the line of sight: the front point too.
    view.SetParallel();
    view.MapXYZ_DCtoUC(KtGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), CPoint(400, 240), w);
    view.MapXYZ_DCtoWC(CPoint(400, 240), front, 0x20);
    EXPECT_NEAR(w.x, front.x, 1e-9);
    EXPECT_NEAR(w.z, front.z, 1e-9);
    // Parallel onto the ground: straight down from the front point.
    view.MapXYZ_DCtoWC(CPoint(400, 240), w, 0);
    EXPECT_NEAR(w.x, front.x, 1e-9);
    EXPECT_NEAR(w.z, 0, 1e-9);
}

TEST_F(ViewTest, DeviceToUserCoordinatesInAPlanView)
{
    // World 0..10 on 400 x 200 pixels, x from -5 to 15, 20 pixels a unit,
    // y up: device (100, 50) is world (0, 7.5).
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    ASSERT_EQ(view.SetView2d(CRect(0, 0, 400, 200), box, nullptr), 1);
    struct Row {
        const char* name;
        KtGePoint3d point;
        AcGeVector3d normal;
        KtGePoint3d want;
    };
    const Row rows[] = {
        {"the ground", {0, 0, 0}, {0, 0, 1}, {0, 7.5, 0}},
        {"a raised plane", {3, 3, 2}, {0, 0, 1}, {0, 7.5, 2}},
        {"a tilted plane: z = x + 1 under the plan point", {0, 0, 1}, {-1, 0, 1}, {0, 7.5, 1}},
        {"a plane along the line of sight: the plan point", {0, 0, 0}, {1, 0, 0}, {0, 7.5, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        KtGePoint3d w(-1, -1, -1);
        view.MapXYZ_DCtoUC(row.point, row.normal, CPoint(100, 50), w);
        EXPECT_NEAR(w.x, row.want.x, 1e-9);
        EXPECT_NEAR(w.y, row.want.y, 1e-9);
        EXPECT_NEAR(w.z, row.want.z, 1e-9);
    }
}

TEST_F(ViewTest, PickToleranceIsThePickRadiusInWorldUnits)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    view.SetView2d(CRect(0, 0, 400, 200), box, nullptr);
    EXPECT_EQ(KtIni::GetIndex(kPickRadius), 7);
    EXPECT_DOUBLE_EQ(view.GetPick(), 0.35);
    double x = 0, y = 0;
    view.GetScaleWD(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, -20);
    EXPECT_EQ(view.GetPixelAspect(nullptr), 1.0);
}

TEST_F(ViewTest, VectorsMapWithoutTheTranslation)
{
    window.client = CRect(0, 0, 640, 480);
    KtView plan(nullptr, 0, nullptr, nullptr, nullptr);
    AcGeVector2d v;
    plan.MapVector_WCtoNC(AcGeVector3d(3, 4, 5), v);
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, 4);
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, &window);
    view.SetView(KtGePoint3d(7, 7, 100), KtGePoint3d(7, 7, 0));
    view.SetParallel();
    view.MapVector_WCtoNC(AcGeVector3d(1, 0, 0), v);
    KtGePoint2d a, b;
    view.MapXYZ_WCtoNC(KtGePoint3d(7, 7, 0), a);
    view.MapXYZ_WCtoNC(KtGePoint3d(8, 7, 0), b);
    EXPECT_NEAR(v.x, b.x - a.x, 1e-12);
    EXPECT_NEAR(v.y, b.y - a.y, 1e-12);
}

} // namespace
