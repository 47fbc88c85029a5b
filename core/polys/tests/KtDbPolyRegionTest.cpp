// Polygon and fence selection of polylines and pictures, and the region
// answers the curve services give the other entity kinds: hand-worked
// answers against the square region 0..10.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtHit.h"
#include "core/entities/tests/KtHitViewTest.h"
#include "core/polys/KtDbPicture.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "geometry/primitives/KtTransform.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

// Tries polygon regions, view boxes, fences and clicks against small entities whose answers can be
// worked out by hand. A region test answers 0 for outside, 1 for inside and 2 for crossing; a
// fence or click answers 0 or 1. Make turns a Shape into a free poly, and rows of cases run under
// a SCOPED_TRACE that names the failing one. The square region comes from the fixture, and the
// tests through a view first map its corners to normalised coordinates. Settings are global, so
// the fixture puts them back after each test.
constexpr double kPi = 3.14159265358979323846;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::int32_t kFillSolid = 1;
constexpr std::int32_t kFillHatch = 2;

KtGePoint3d P(double x, double y) { return KtGePoint3d(x, y, 0.0); }

// One case's poly. The record at index i describes the segment from point i to the next, so if
// there are records there must be one for each point; with none the poly is built without vertex
// data.
struct Shape {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    bool closed = false;
};

// A free poly of the shape.
std::unique_ptr<KtDbPoly> Make(Shape shape)
{
    auto poly = std::make_unique<KtDbPoly>();
    KtGePoly header;
    // The header only borrows the vectors of the by-value shape, which end with this function, so
    // SetPOLY has to be called while they live. The vertex flag and the vertex pointer are set
    // together or not at all.
    header.m_flags = (shape.closed ? KtGePoly::kClosed : 0u) | (shape.vertices.empty() ? 0u : KtGePoly::kHasVertexData);
    header.m_count = static_cast<std::uint32_t>(shape.points.size());
    header.m_points = shape.points.data();
    header.m_vertices = shape.vertices.empty() ? nullptr : shape.vertices.data();
    EXPECT_EQ(poly->SetPOLY(header), KT_STATUS_OK);
    return poly;
}

// The region 0..10 and its record.
struct Region {
    std::vector<KtGePoint3d> points{P(0, 0), P(10, 0), P(10, 10), P(0, 10)};
    // The record points into points, so the Region must outlive it and points must not grow while
    // it is in use. The count is read at the call, which lets a test replace points first.
    KtGePoly record()
    {
        KtGePoly p;
        p.m_flags = KtGePoly::kClosed;
        p.m_count = static_cast<std::uint32_t>(points.size());
        p.m_points = points.data();
        return p;
    }
};

// A square 2..8 with the vertex records given.
Shape Square(std::vector<KtGeVertex> vertices = {})
{
    // Counter-clockwise from the lower left: segment 0 is the bottom, 1 the right side, 2 the top
    // and 3 the closing left side.
    return {{P(2, 2), P(8, 2), P(8, 8), P(2, 8)}, std::move(vertices), true};
}
std::vector<KtGeVertex> Records(int n) { return std::vector<KtGeVertex>(static_cast<size_t>(n)); }

class KtDbPolyRegionTest : public KtHitViewTest {
protected:
    void TearDown() override
    {
        // The fast pattern setting made by a test would otherwise reach the tests that follow, and
        // with it on a fill no longer answers a fence.
        KtIni::ResetToDefaults();
        KtHitViewTest::TearDown();
    }
    Region region;
};

TEST_F(KtDbPolyRegionTest, APolygonRegionMeetsThePolysChordsOrHoldsItsFirstPoint)
{
    // The bulge of (-2, 12)-(12, 12) swings down through the region.
    std::vector<KtGeVertex> bulged = Records(2);
    // A bulge of 1 is a half circle: over the chord of 14 its radius is 7 and it dips to (5, 5),
    // well inside the region. The expected 0 shows that only the chord at y = 12 counts.
    bulged[0].bulge = 1.0;
    const struct {
        const char* name;
        Shape shape;
        int expected;
    } rows[] = {
        {"an open poly inside", {{P(1, 1), P(5, 5), P(9, 1)}, {}, false}, 1},
        {"an open poly across the right edge", {{P(5, 5), P(15, 5), P(15, 8)}, {}, false}, 2},
        {"an open poly outside", {{P(12, 1), P(15, 5), P(12, 9)}, {}, false}, 0},
        {"a closed poly around the whole region", {{P(-5, -5), P(15, -5), P(15, 15), P(-5, 15)}, {}, true}, 0},
        {"the closing chord crosses", {{P(5, 12), P(12, 12), P(12, 5)}, {}, true}, 2},
        {"the same points open", {{P(5, 12), P(12, 12), P(12, 5)}, {}, false}, 0},
        {"its bulge is not considered", {{P(-2, 12), P(12, 12)}, bulged, false}, 0},
    };
    // In the closing chord row the points lie outside, yet the chord from (12, 5) back to (5, 12)
    // passes through the region between (10, 7) and (7, 10). The poly around the region gives 0
    // because no chord meets it and its first point is outside.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto poly = Make(row.shape);
        EXPECT_EQ(poly->RegionTest2D(0, KtGeBox2d(), region.record(), nullptr), row.expected);
    }
}

TEST_F(KtDbPolyRegionTest, InAViewTheOutlineWithItsArcsMeetsTheBoxOrTheRegion)
{
    auto top = ParallelTopView();
    // The region and the box 0..10 of the plan in the view's normalised
    // coordinates.
    Region nc;
    // The argument is a copy of p because p itself receives the result.
    for (KtGePoint3d& p : nc.points)
        top->MapXYZ_WCtoNC(KtGePoint3d(p), p);
    const KtGeBox3d box(nc.points[0].x, nc.points[0].y, -2, nc.points[2].x, nc.points[2].y, 2);
    // The right side of the square bows out to x = 11 (a half circle about
    // (8, 5)); its chords stay inside.
    std::vector<KtGeVertex> bowed = Records(4);
    bowed[1].bulge = 1.0;
    // The same side bowing in, to x = 5.
    std::vector<KtGeVertex> bowedIn = Records(4);
    bowedIn[1].bulge = -1.0;
    const struct {
        const char* name;
        Shape shape;
        int expected;
    } rows[] = {
        {"a square inside", Square(), 1},
        {"an open poly across the right edge", {{P(5, 5), P(15, 5)}, {}, false}, 2},
        {"an open poly outside", {{P(12, 1), P(15, 5), P(12, 9)}, {}, false}, 0},
        {"a side bowing out across the edge", Square(bowed), 2},
        {"a side bowing in", Square(bowedIn), 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto poly = Make(row.shape);
        // The first argument picks what is tested against: 1 the box, 0 the region. Both describe
        // the same square here, so one expected value serves for both.
        EXPECT_EQ(poly->RegionTest3D(1, box, nc.record(), top.get()), row.expected) << "box";
        EXPECT_EQ(poly->RegionTest3D(0, box, nc.record(), top.get()), row.expected) << "region";
    }
    KtDbPoly empty;
    // A poly without points answers -1, which keeps it apart from the 0 of one that lies outside.
    EXPECT_EQ(empty.RegionTest3D(1, box, nc.record(), top.get()), -1);
}

TEST_F(KtDbPolyRegionTest, AFenceTouchesTheOutlineOrStartsInAFill)
{
    std::vector<KtGeVertex> bowed = Records(4);
    bowed[1].bulge = 1.0;
    std::vector<KtGeVertex> hidden = Records(4);
    hidden[1].flags = KtGeVertex::kHidden;
    Shape open = Square();
    open.closed = false;
    // A second loop 4..6 inside the square.
    Shape holed = Square(Records(8));
    holed.points.insert(holed.points.end(), {P(4, 4), P(6, 4), P(6, 6), P(4, 6)});
    holed.vertices[4].flags = KtGeVertex::kLoopHeader;
    const std::vector<KtGePoint3d> acrossRight{P(7, 5), P(9, 5)};
    // At x = 9 the arc spans y from about 2.2 to 7.8, so this fence lies beyond the chord at x = 8
    // and short of the arc, touching neither.
    const std::vector<KtGePoint3d> insideBow{P(9, 4), P(9, 6)};
    const std::vector<KtGePoint3d> acrossBow{P(9, 5), P(12, 5)};
    const std::vector<KtGePoint3d> inside{P(4, 3), P(6, 3), P(6, 3.5)};
    const std::vector<KtGePoint3d> far{P(20, 20), P(30, 30)};
    const std::vector<KtGePoint3d> acrossLeft{P(1, 5), P(3, 5)};
    const std::vector<KtGePoint3d> acrossHole{P(5, 5), P(5, 7)};
    const struct {
        const char* name;
        Shape shape;
        std::int32_t fill;
        std::vector<KtGePoint3d> fence;
        int expected;
    } rows[] = {
        {"across an edge", Square(), 0, acrossRight, 1},
        {"inside, unfilled", Square(), 0, inside, 0},
        {"inside, solid filled", Square(), kFillSolid, inside, 1},
        {"inside, hatched (its outline only)", Square(), kFillHatch, inside, 0},
        {"far away, filled", Square(), kFillSolid, far, 0},
        {"across the bulge of a side, not its chord", Square(bowed), 0, acrossBow, 1},
        {"between the chord and the bulge of a side", Square(bowed), 0, insideBow, 0},
        {"across a hidden side", Square(hidden), 0, acrossRight, 0},
        {"across the missing side of an open poly", open, 0, acrossLeft, 0},
        {"across the closing side of a closed poly", Square(), 0, acrossLeft, 1},
        {"across the side of a hole", holed, 0, acrossHole, 1},
        {"inside the hole of a filled poly", holed, kFillSolid, std::vector<KtGePoint3d>{P(4.5, 5), P(5.5, 5)}, 0},
    };
    // With no edge touched, a solid fill still answers 1 if the fence starts in it; a start in the
    // hole does not count.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        auto poly = Make(row.shape);
        poly->SetPattern(row.fill, 0);
        KtTransform transform;
        EXPECT_EQ(poly->IsOnFence(transform, row.fence.data(), static_cast<int>(row.fence.size()), nullptr),
            row.expected);
    }
}

TEST_F(KtDbPolyRegionTest, AFenceInAFillWithFastPatternsOnAndBadFencesTouchNothing)
{
    auto poly = Make(Square());
    poly->SetPattern(kFillSolid, 0);
    KtTransform transform;
    const KtGePoint3d inside[] = {P(4, 3), P(6, 3)};
    // The fence has to touch the fill first; only then do the zeros below show the effect of the
    // setting or of the fence.
    ASSERT_EQ(poly->IsOnFence(transform, inside, 2, nullptr), 1);
    KtIni::SetBool(kFastPattern, true);
    EXPECT_EQ(poly->IsOnFence(transform, inside, 2, nullptr), 0);
    // Back off, so that the next zeros come from the fences themselves: a point that is no number,
    // a null array and a count of 0.
    KtIni::SetBool(kFastPattern, false);
    const KtGePoint3d notANumber[] = {P(kNaN, 5), P(9, 5)};
    EXPECT_EQ(poly->IsOnFence(transform, notANumber, 2, nullptr), 0);
    EXPECT_EQ(poly->IsOnFence(transform, nullptr, 2, nullptr), 0);
    EXPECT_EQ(poly->IsOnFence(transform, inside, 0, nullptr), 0);
}

TEST_F(KtDbPolyRegionTest, APicturesBoxMeetsTheRegionAndAClickInsideItHitsIt)
{
    // The picture covers 2..4.
    KtDbPicture picture(nullptr, KtGeInstance(2, 2, 2, 2, KtGeAngle(0.0)));
    const struct {
        const char* name;
        std::vector<KtGePoint3d> region;
        int expected;
    } rows[] = {
        {"inside", {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}, 1},
        {"across", {P(3, 3), P(10, 3), P(10, 10), P(3, 10)}, 2},
        {"outside", {P(5, 5), P(10, 5), P(10, 10), P(5, 10)}, 0},
        {"a triangle beside its corner", {P(5, 0), P(10, 0), P(5, 5)}, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Region r;
        r.points = row.region;
        EXPECT_EQ(picture.RegionTest2D(0, KtGeBox2d(), r.record(), nullptr), row.expected);
    }
    const struct {
        const char* name;
        double x, y;
        int expected;
    } clicks[] = {
        {"its middle", 3, 3, 1},
        {"near a corner inside", 2.3, 3.7, 1},
        {"outside", 6, 6, 0},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        KtHit hit(&plan, At(click.x, click.y), KtHit::kGripCommand, 0);
        EXPECT_EQ(picture.isHit(hit), click.expected);
    }
}

TEST_F(KtDbPolyRegionTest, TheCurveServicesAnswerTheOtherKindsRegionTests)
{
    KtDbLine inside(P(2, 2), P(8, 8));
    KtDbLine across(P(5, 5), P(15, 5));
    KtDbCircle small(P(5, 5), 2);
    KtDbCircle around(P(5, 5), 20);
    KtDbCircle crossing(P(9, 5), 2);
    // The whole circle would reach y = 11; this half goes down to y = 3 and gives 1, while the
    // upper half gives 2. So the sweep counts, not the full circle.
    KtDbArc lowerHalf(P(5, 7), 4, KtGeAngle(kPi), KtGeAngle(2 * kPi));
    KtDbArc upperHalf(P(5, 7), 4, KtGeAngle(0.0), KtGeAngle(kPi));
    // The half axis along x decides: 4 spans 1..9 and stays inside, 6 spans -1..11 and crosses.
    KtDbEllipse narrow(AcGeEllipArc3d(P(5, 5), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 4, 2, 0, 2 * kPi));
    KtDbEllipse wide(AcGeEllipArc3d(P(5, 5), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 6, 2, 0, 2 * kPi));
    const struct {
        const char* name;
        KtDbEntity* entity;
        int expected;
    } rows[] = {
        {"line inside", &inside, 1},
        {"line across", &across, 2},
        {"circle inside", &small, 1},
        // Around the whole region: the circle's centre inside, its radius
        // beyond every edge.
        {"circle around", &around, 2},
        {"circle across", &crossing, 2},
        {"arc inside", &lowerHalf, 1},
        {"arc across", &upperHalf, 2},
        {"ellipse inside", &narrow, 1},
        {"ellipse across", &wide, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.entity->RegionTest2D(0, KtGeBox2d(), region.record(), nullptr), row.expected);
    }
    // Through a view: the line's two ends.
    auto top = ParallelTopView();
    Region nc;
    for (KtGePoint3d& p : nc.points)
        top->MapXYZ_WCtoNC(KtGePoint3d(p), p);
    EXPECT_EQ(inside.RegionTest3D(0, KtGeBox3d(), nc.record(), top.get()), 1);
    EXPECT_EQ(across.RegionTest3D(0, KtGeBox3d(), nc.record(), top.get()), 2);
}

} // namespace

namespace {

TEST_F(KtDbPolyRegionTest, AFencePicksAFittedCurveByTheOutlineItIsDrawnWith)
{
    // A closed fitted curve on the square 2..8: without its samples the
    // curve is drawn through its points, and picked there.
    Shape shape = Square();
    auto curve = std::make_unique<KtDbPoly>();
    KtGePoly header;
    header.m_flags = KtGePoly::kClosed | KtGePoly::kFittedCurve;
    header.m_count = 4;
    header.m_points = shape.points.data();
    ASSERT_EQ(curve->SetPOLY(header), KT_STATUS_OK);
    // A plain closed square would give the same four fence answers, so this check is what shows
    // that a curve is being tested.
    ASSERT_EQ(curve->GetTYPE(), KtDbPoly::kTypeCurve);
    KtTransform transform;
    // Starts at the centre and ends above the shape, so it must cross whatever closed outline runs
    // around the centre below y = 12.
    const KtGePoint3d across[] = {P(5, 5), P(5, 12)};
    const KtGePoint3d far[] = {P(20, 5), P(20, 12)};
    const KtGePoint3d inside[] = {P(4.5, 5), P(5.5, 5)};
    EXPECT_EQ(curve->IsOnFence(transform, across, 2, nullptr), 1);
    EXPECT_EQ(curve->IsOnFence(transform, far, 2, nullptr), 0);
    EXPECT_EQ(curve->IsOnFence(transform, inside, 2, nullptr), 0);
    curve->SetPattern(kFillSolid, 0);
    EXPECT_EQ(curve->IsOnFence(transform, inside, 2, nullptr), 1);
}

} // namespace
