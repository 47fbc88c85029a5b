// The poly segment picks: the nearest segment within the tolerance (not the
// first, as the hit test takes), the earlier of two equally near ones, the
// closing segments of a closed poly and of its loops, a bulged segment
// measured to its arc (a curve's bulges are no arcs), hidden segments kept,
// the skipped segment never answered (skip 0 hides segment 0), and the
// entity form, which measures the pick radius in the active view and
// answers nothing without one.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A poly over its own arrays.
struct Poly {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    KtGePoly poly;
    Poly(std::vector<KtGePoint3d> p, std::vector<KtGeVertex> v, std::uint32_t flags)
        : points(std::move(p)), vertices(std::move(v))
    {
        poly.m_flags = flags | (vertices.empty() ? 0u : KtGePoly::kHasVertexData);
        poly.m_count = static_cast<std::uint32_t>(points.size());
        poly.m_points = points.data();
        poly.m_vertices = vertices.empty() ? nullptr : vertices.data();
    }
};

// The square (0,0)-(10,0)-(10,10)-(0,10); bulge0 on its first side (1: a
// half circle below the chord, centre (5,0), radius 5), hidden0 hides it.
Poly Square(bool closed, double bulge0 = 0, bool hidden0 = false, std::uint32_t extra = 0)
{
    return Poly({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}},
                {KtGeVertex(bulge0, hidden0 ? KtGeVertex::kHidden : 0u), KtGeVertex(0.0, 0u), KtGeVertex(0.0, 0u),
                 KtGeVertex(0.0, 0u)},
                (closed ? KtGePoly::kClosed : 0u) | extra);
}

struct Picked {
    int found = 0;
    int index = -7;
    KtGePoint3d start, end;
    double bulge = -7;
};
Picked Pick(const KtGePoly& poly, double x, double y, double tolerance, int skip = kPolySegNone)
{
    Picked p;
    const KtGePoint3d at(x, y, 0);
    p.found = CAD_PickPolySeg(tolerance, &at, &poly, nullptr, &p.index, &p.start, &p.end, &p.bulge, skip);
    return p;
}

TEST(CAD_PickPolySeg, TheNearestSegmentWithinTheTolerance)
{
    const Poly closed = Square(true);
    const Poly open = Square(false);
    struct Row {
        const char* name;
        const KtGePoly* poly;
        double x, y, tolerance;
        int skip;
        int index; // -1: none
        KtGePoint3d start, end;
    };
    const Row rows[] = {
        {"on the first side", &closed.poly, 5, 0.1, 1, kPolySegNone, 0, {0, 0, 0}, {10, 0, 0}},
        {"near the corner, nearer the first side", &closed.poly, 9.5, 0.2, 1, kPolySegNone, 0, {0, 0, 0}, {10, 0, 0}},
        {"near the corner, nearer the second side, which comes later", &closed.poly, 9.8, 0.5, 1, kPolySegNone, 1,
         {10, 0, 0}, {10, 10, 0}},
        {"equally near both: the earlier", &closed.poly, 9.7, 0.3, 1, kPolySegNone, 0, {0, 0, 0}, {10, 0, 0}},
        {"skip 0 hides segment 0 though it is the nearest", &closed.poly, 9.5, 0.2, 1, 0, 1, {10, 0, 0}, {10, 10, 0}},
        {"skip 0 with only segment 0 near: none", &closed.poly, 5, 0.1, 1, 0, -1, {}, {}},
        {"the closing side runs from the last point to the first", &closed.poly, 0.2, 5, 1, kPolySegNone, 3,
         {0, 10, 0}, {0, 0, 0}},
        {"an open poly has no closing side", &open.poly, 0.2, 5, 1, kPolySegNone, -1, {}, {}},
        {"a distance equal to the tolerance is not within it", &closed.poly, 5, 0.5, 0.5, kPolySegNone, -1, {}, {}},
        {"tolerance 0 finds nothing", &closed.poly, 5, 0, 0, kPolySegNone, -1, {}, {}},
        {"a negative tolerance finds nothing", &closed.poly, 5, 0, -1, kPolySegNone, -1, {}, {}},
        {"a NaN tolerance finds nothing", &closed.poly, 5, 0, kNaN, kPolySegNone, -1, {}, {}},
        {"a NaN point finds nothing", &closed.poly, kNaN, 0, 1, kPolySegNone, -1, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Picked p = Pick(*row.poly, row.x, row.y, row.tolerance, row.skip);
        EXPECT_EQ(p.found, row.index >= 0 ? 1 : 0);
        if (row.index < 0) {
            EXPECT_EQ(p.index, -7) << "nothing stored";
            continue;
        }
        EXPECT_EQ(p.index, row.index);
        EXPECT_EQ(p.start, row.start);
        EXPECT_EQ(p.end, row.end);
        EXPECT_EQ(p.bulge, 0.0);
    }
}

TEST(CAD_PickPolySeg, ABulgedSegmentIsMeasuredToItsArc)
{
    const Poly bulged = Square(true, 1.0);
    // The arc's lowest point is (5,-5).
    Picked p = Pick(bulged.poly, 5, -5.2, 0.5);
    ASSERT_EQ(p.found, 1);
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.bulge, 1.0);
    EXPECT_EQ(p.start, KtGePoint3d(0, 0, 0));
    EXPECT_EQ(p.end, KtGePoint3d(10, 0, 0));
    // The chord is 5 away from the arc.
    EXPECT_EQ(Pick(bulged.poly, 5, 0.1, 0.5).found, 0);
    // A curve's points are control points: the same bulge is no arc there.
    const Poly curve = Square(true, 1.0, false, KtGePoly::kSpline);
    p = Pick(curve.poly, 5, 0.1, 0.5);
    ASSERT_EQ(p.found, 1);
    EXPECT_EQ(p.index, 0);
    EXPECT_EQ(p.bulge, 0.0);
    EXPECT_EQ(Pick(curve.poly, 5, -5.2, 0.5).found, 0);
}

TEST(CAD_PickPolySeg, HiddenSegmentsArePicked)
{
    const Poly hidden = Square(true, 0, true);
    const Picked p = Pick(hidden.poly, 5, 0.1, 1);
    ASSERT_EQ(p.found, 1);
    EXPECT_EQ(p.index, 0);
}

TEST(CAD_PickPolySeg, EachLoopClosesBackToItsOwnFirstPoint)
{
    // An outer square and an inner one from (2,2), its first vertex a loop
    // header.
    const Poly loops({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}},
                     {KtGeVertex(0u), KtGeVertex(0u), KtGeVertex(0u), KtGeVertex(0u),
                      KtGeVertex(KtGeVertex::kLoopHeader), KtGeVertex(0u), KtGeVertex(0u), KtGeVertex(0u)},
                     KtGePoly::kClosed);
    struct Row {
        const char* name;
        double x, y;
        int index;
        KtGePoint3d start, end;
    };
    const Row rows[] = {
        {"the outer loop's closing side", 0.2, 5, 3, {0, 10, 0}, {0, 0, 0}},
        {"the inner loop's first side", 5, 2.2, 4, {2, 2, 0}, {8, 2, 0}},
        {"the inner loop's closing side", 2.2, 5, 7, {2, 8, 0}, {2, 2, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Picked p = Pick(loops.poly, row.x, row.y, 0.5);
        ASSERT_EQ(p.found, 1);
        EXPECT_EQ(p.index, row.index);
        EXPECT_EQ(p.start, row.start);
        EXPECT_EQ(p.end, row.end);
    }
    // Without vertex data no point starts a loop: the points run on from
    // the outer square into the inner one.
    Poly plain = loops;
    plain.poly.m_points = plain.points.data();
    plain.poly.m_vertices = nullptr;
    plain.poly.m_flags &= ~KtGePoly::kHasVertexData;
    const Picked p = Pick(plain.poly, 1, 6, 0.5); // on (0,10)-(2,2)
    ASSERT_EQ(p.found, 1);
    EXPECT_EQ(p.index, 3);
    EXPECT_EQ(p.end, KtGePoint3d(2, 2, 0));
}

TEST(CAD_PickPolySeg, SegmentsWithoutLengthAndOddPolysAreNoAnswer)
{
    const Poly doubled({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}}, {}, 0);
    const Picked p = Pick(doubled.poly, 0, 0, 1);
    ASSERT_EQ(p.found, 1);
    EXPECT_EQ(p.index, 1) << "the zero-length segment 0 is passed over";
    const Poly one({{0, 0, 0}}, {}, KtGePoly::kClosed);
    EXPECT_EQ(Pick(one.poly, 0, 0, 1).found, 0);
    const Poly none({}, {}, KtGePoly::kClosed);
    EXPECT_EQ(Pick(none.poly, 0, 0, 1).found, 0);
    const KtGePoint3d at(0, 0, 0);
    EXPECT_EQ(CAD_PickPolySeg(1, &at, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kPolySegNone), 0);
    const Poly huge = Square(true, 1e300);
    Pick(huge.poly, 5, 0.1, 1); // whatever arc it makes, no crash
    const Poly nanBulge = Square(true, kNaN);
    EXPECT_EQ(Pick(nanBulge.poly, 5, 0.1, 1).found, 1) << "a bulge no arc can be made of counts as straight";
}

// ---- On an entity ------------------------------------------------------------

class CAD_EntPickPolySegTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 4);
        const Poly square = Square(true);
        ASSERT_EQ(poly.SetPOLY(square.poly), KT_STATUS_OK);
    }
    int Pick(double x, double y, AcGeLineSeg3d* line = nullptr, int* index = nullptr)
    {
        const KtGePoint3d at(x, y, 0);
        if (line)
            return CAD_EntPickPolySegLine(nullptr, &at, &poly, index, line, nullptr, kPolySegNone);
        return CAD_EntPickPolySeg(nullptr, &at, &poly, index, nullptr, nullptr, nullptr, kPolySegNone);
    }
    KtDbPoly poly;
};

TEST_F(CAD_EntPickPolySegTest, ThePickRadiusOfTheActiveViewIsTheTolerance)
{
    int index = -1;
    // 4 pixels of one world unit each.
    EXPECT_EQ(Pick(5, 3.9, nullptr, &index), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Pick(5, 4.1), 0);
    AcGeLineSeg3d line;
    ASSERT_EQ(Pick(10.5, 5, &line, &index), 1);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(line.startPoint(), AcGePoint3d(10, 0, 0));
    EXPECT_EQ(line.endPoint(), AcGePoint3d(10, 10, 0));
}

TEST_F(CAD_EntPickPolySegTest, WithoutAnActiveViewNothingIsPicked)
{
    host.activeView = nullptr;
    EXPECT_EQ(Pick(5, 0), 0);
    AcGeLineSeg3d line;
    EXPECT_EQ(Pick(5, 0, &line), 0);
}

TEST_F(CAD_EntPickPolySegTest, OddPickRadiusSettings)
{
    KtIni::SetIndex(kPickRadius, 0);
    EXPECT_EQ(Pick(5, 0.01), 0);
    KtIni::SetIndex(kPickRadius, -1);
    EXPECT_EQ(Pick(5, 0.01), 0);
    KtIni::SetIndex(kPickRadius, 1000000);
    EXPECT_EQ(Pick(50, 50), 1);
}

} // namespace
