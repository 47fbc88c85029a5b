// The polyline clean-up takes doubled points, points on straight runs and
// empty loops out, closes an open polyline whose ends meet, and deletes one
// of which fewer than two points remain, as one undoable change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/geomops/CAD_CleanPoly.h"
#include "core/trim/tests/KtTrimTestDrawing.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

constexpr std::uint32_t kHidden = KtGeVertex::kHidden;
constexpr std::uint32_t kHole = KtGeVertex::kLoopHeader;

struct V {
    double x, y, z = 0.0;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
    std::uint32_t flags = 0;
};

struct CleanCase {
    std::string name;
    std::vector<V> in;
    bool closed = false;
    bool data = false;
    unsigned cleanFlags = 0;
    // What the pass leaves: the points (x, y; widths, bulges and loop marks
    // with vertex data), the closed flag, changed and remains.
    std::vector<V> out;
    bool outClosed = false;
    bool changed = true;
    bool remains = true;
};

// A polyline record over arrays the caller keeps alive.
struct Record {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    KtGePoly poly;

    Record(const std::vector<V>& in, bool closed, bool data)
    {
        for (const V& v : in) {
            points.emplace_back(v.x, v.y, v.z);
            vertices.emplace_back(v.startWidth, v.endWidth, v.bulge, v.flags);
        }
        poly.m_flags = (closed ? KtGePoly::kClosed : 0u) | (data ? KtGePoly::kHasVertexData : 0u);
        poly.m_count = static_cast<std::uint32_t>(points.size());
        poly.m_points = points.empty() ? nullptr : points.data();
        poly.m_vertices = data && !vertices.empty() ? vertices.data() : nullptr;
    }
};

void ExpectCleaned(const KtCleanedPoly& got, const CleanCase& c)
{
    EXPECT_EQ(got.changed, c.changed);
    EXPECT_EQ(got.remains, c.remains);
    if (!c.remains)
        return;
    EXPECT_EQ((got.flags & KtGePoly::kClosed) != 0, c.outClosed);
    ASSERT_EQ(got.points.size(), c.out.size());
    EXPECT_EQ(got.vertices.size(), c.data ? c.out.size() : 0u);
    for (std::size_t i = 0; i < c.out.size(); ++i) {
        EXPECT_DOUBLE_EQ(got.points[i].x, c.out[i].x) << "point " << i;
        EXPECT_DOUBLE_EQ(got.points[i].y, c.out[i].y) << "point " << i;
        if (!c.data)
            continue;
        EXPECT_DOUBLE_EQ(got.vertices[i].bulge, c.out[i].bulge) << "bulge " << i;
        EXPECT_DOUBLE_EQ(got.vertices[i].startWidth, c.out[i].startWidth) << "start width " << i;
        EXPECT_DOUBLE_EQ(got.vertices[i].endWidth, c.out[i].endWidth) << "end width " << i;
        EXPECT_EQ(got.vertices[i].flags, c.out[i].flags) << "flags " << i;
    }
}

class CleanPolyGeometryTest : public ::testing::TestWithParam<CleanCase> {};

TEST_P(CleanPolyGeometryTest, LeavesTheExpectedVertices)
{
    const CleanCase& c = GetParam();
    Record record(c.in, c.closed, c.data);
    ExpectCleaned(CAD_CleanPolyGeometry(record.poly, c.cleanFlags), c);
}

std::vector<CleanCase> Cases()
{
    std::vector<CleanCase> cases;
    auto add = [&](CleanCase c) { cases.push_back(std::move(c)); };
    // Closed square whose last point repeats the first.
    add({"ClosedSquareLosesTheRepeatedFirstPoint", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true, false, 0,
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true});
    // Open square whose last point equals the first: closed.
    add({"OpenSquareWithMeetingEndsCloses", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, false, false, 0,
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true});
    add({"OpenSquareStaysOpenWithTheKeepOpenFlag", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, false, false,
        kCleanPolyKeepOpen, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, false, false});
    // Ends meet but the widths there differ: the polyline stays open.
    add({"MeetingEndsOfOtherWidthsStayOpen",
        {{0, 0, 0, 0, 1, 1}, {4, 0, 0, 0, 1, 1}, {4, 4, 0, 0, 1, 1}, {0, 0, 0, 0, 2, 2}}, false, true, 0,
        {{0, 0, 0, 0, 1, 1}, {4, 0, 0, 0, 1, 1}, {4, 4, 0, 0, 1, 1}, {0, 0, 0, 0, 2, 2}}, false, false});
    add({"MeetingEndsOfOneWidthClose",
        {{0, 0, 0, 0, 1, 1}, {4, 0, 0, 0, 1, 1}, {4, 4, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1}}, false, true, 0,
        {{0, 0, 0, 0, 1, 1}, {4, 0, 0, 0, 1, 1}, {4, 4, 0, 0, 1, 1}}, true});
    // Three collinear points of one constant width become two.
    add({"CollinearPointOfEqualWidthsGoes", {{0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 1}, {2, 0, 0, 0, 1, 1}}, false,
        true, 0, {{0, 0, 0, 0, 1, 1}, {2, 0, 0, 0, 1, 1}}});
    add({"CollinearPointWithoutVertexDataGoes", {{0, 0}, {1, 0}, {2, 0}}, false, false, 0, {{0, 0}, {2, 0}}});
    add({"CollinearPointStaysWithTheKeepCollinearFlag", {{0, 0}, {1, 0}, {2, 0}}, false, false,
        kCleanPolyKeepCollinear, {{0, 0}, {1, 0}, {2, 0}}, false, false});
    add({"CollinearPointWithABulgeStays", {{0, 0}, {1, 0, 0, 0.5}, {2, 0}}, false, true, 0,
        {{0, 0}, {1, 0, 0, 0.5}, {2, 0}}, false, false});
    add({"CollinearPointAfterABulgeStays", {{0, 0, 0, 0.5}, {1, 0}, {2, 0}}, false, true, 0,
        {{0, 0, 0, 0.5}, {1, 0}, {2, 0}}, false, false});
    add({"CollinearPointOfAnotherWidthStays", {{0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 2, 2}, {2, 0, 0, 0, 2, 2}}, false,
        true, 0, {{0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 2, 2}, {2, 0, 0, 0, 2, 2}}, false, false});
    add({"CollinearPointOfATaperStays", {{0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 2}, {2, 0, 0, 0, 2, 2}}, false, true, 0,
        {{0, 0, 0, 0, 1, 1}, {1, 0, 0, 0, 1, 2}, {2, 0, 0, 0, 2, 2}}, false, false});
    add({"CollinearPointStartingAHiddenSegmentStays", {{0, 0}, {1, 0, 0, 0, 0, 0, kHidden}, {2, 0}}, false, true, 0,
        {{0, 0}, {1, 0, 0, 0, 0, 0, kHidden}, {2, 0}}, false, false});
    // On the line of its neighbours but outside the segment between them.
    add({"SpikeStays", {{0, 0}, {2, 0}, {1, 0}}, false, false, 0, {{0, 0}, {2, 0}, {1, 0}}, false, false});
    add({"PointsOnTheLineOfAClosedSquareGo", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 2}}, true, false, 0,
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true});
    // The first vertex of a closed polyline compares with the last.
    add({"FirstPointOnTheClosingRunGoes", {{2, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true, false, 0,
        {{4, 0}, {4, 4}, {0, 4}, {0, 0}}, true});
    // A difference in z alone below the tolerance is a doubled point.
    add({"PointsDifferingInZByLessThanTheToleranceAreDoubled", {{0, 0, 0}, {0, 0, 5e-7}, {3, 1, 0}}, false, false,
        0, {{0, 0}, {3, 1}}});
    add({"CollinearityLooksAtXAndYOnly", {{0, 0, 0}, {1, 0, 5}, {2, 0, 0}}, false, false, 0, {{0, 0}, {2, 0}}});
    add({"NearlyCollinearPointBeyondTheToleranceStays", {{0, 0}, {1, 2e-6}, {2, 0}}, false, false, 0,
        {{0, 0}, {1, 2e-6}, {2, 0}}, false, false});
    add({"TwoEqualPointsLeaveNothing", {{1, 1}, {1, 1}}, false, false, 0, {}, false, true, false});
    add({"OnePointLeavesNothing", {{1, 1}}, false, false, 0, {}, false, true, false});
    add({"NoPointsLeaveNothing", {}, false, false, 0, {}, false, true, false});
    // A closed polyline of two straight points is a line; with an arc it is a circle.
    add({"ClosedTwoStraightPointsOpen", {{0, 0}, {2, 0}}, true, true, 0, {{0, 0}, {2, 0}}, false});
    add({"ClosedTwoPointsWithAnArcStayClosed", {{0, 0, 0, 1}, {2, 0, 0, 1}}, true, true, 0,
        {{0, 0, 0, 1}, {2, 0, 0, 1}}, true, false});
    // Small widths and bulges of a changed polyline settle to exactly 0.
    add({"TinyWidthsAndBulgesSettleToZero", {{0, 0, 0, 1e-9, 1e-8, -1e-8}, {3, 1}, {3, 1}, {5, 7}}, false, true, 0,
        {{0, 0}, {3, 1}, {5, 7}}});
    // A hole whose first point is doubled: its mark moves to the next point.
    add({"DoubledFirstPointOfAHolePassesItsMarkOn",
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2, 0, 0, 0, 0, kHole}, {2, 2}, {4, 2}, {4, 4}, {2, 4}}, true, true, 0,
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2, 0, 0, 0, 0, kHole}, {4, 2}, {4, 4}, {2, 4}}, true});
    add({"FirstPointOfAHoleOnItsClosingRunGoes",
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 2, 0, 0, 0, 0, kHole}, {4, 2}, {4, 4}, {2, 4}, {2, 2}}, true, true, 0,
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {4, 2, 0, 0, 0, 0, kHole}, {4, 4}, {2, 4}, {2, 2}}, true});
    // A loop of one vertex (a single loop header) and a loop of two straight ones go.
    add({"TrailingSingleLoopHeaderGoes", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5, 0, 0, 0, 0, kHole}}, true, true,
        0, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true});
    add({"LoopOfOneVertexBetweenLoopsGoes",
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5, 0, 0, 0, 0, kHole}, {2, 2, 0, 0, 0, 0, kHole}, {4, 2}, {4, 4}},
        true, true, 0,
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2, 0, 0, 0, 0, kHole}, {4, 2}, {4, 4}}, true});
    add({"TrailingLoopOfTwoStraightVerticesGoes",
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2, 0, 0, 0, 0, kHole}, {3, 3}}, true, true, 0,
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true});
    add({"TrailingLoopOfTwoVerticesWithAnArcStays",
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2, 0, 1, 0, 0, kHole}, {3, 3, 0, 1}}, true, true, 0,
        {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2, 0, 1, 0, 0, kHole}, {3, 3, 0, 1}}, true, false});
    // An open polyline has no loops: a mark on one of its vertices goes.
    add({"OpenPolylineLosesALoopMark", {{0, 0}, {3, 1}, {5, 5, 0, 0, 0, 0, kHole}, {7, 2}}, false, true, 0,
        {{0, 0}, {3, 1}, {5, 5}, {7, 2}}});
    // The first vertex carries no loop mark.
    add({"LoopMarkOnTheFirstVertexGoes", {{0, 0, 0, 0, 0, 0, kHole}, {4, 0}, {4, 4}, {0, 4}}, true, true, 0,
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true});
    add({"CleanPolylineIsUnchanged", {{0, 0}, {3, 1}, {5, 5}, {7, 2}}, true, false, 0,
        {{0, 0}, {3, 1}, {5, 5}, {7, 2}}, true, false});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanPolyGeometryTest, ::testing::ValuesIn(Cases()),
    [](const ::testing::TestParamInfo<CleanCase>& info) { return info.param.name; });

// Points that are not numbers are neither equal nor collinear: they stay in
// their places and nothing else that is not a number appears (NaN is unequal
// to itself, so this is checked by hand).
TEST(CleanPolyGeometry, PointsThatAreNotNumbersKeepTheirPlaces)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Record record({{0, 0}, {nan, 1}, {1, 0}, {1, 0}, {2, 0}}, false, false);
    const KtCleanedPoly got = CAD_CleanPolyGeometry(record.poly, 0);
    EXPECT_TRUE(got.changed);
    ASSERT_EQ(got.points.size(), 4u);
    EXPECT_DOUBLE_EQ(got.points[0].x, 0.0);
    EXPECT_TRUE(std::isnan(got.points[1].x));
    EXPECT_DOUBLE_EQ(got.points[1].y, 1.0);
    EXPECT_DOUBLE_EQ(got.points[2].x, 1.0);
    EXPECT_DOUBLE_EQ(got.points[3].x, 2.0);
}

// A square of 100,000 points, 25,000 on each side: only the corners are
// not on a straight run, and every second point is doubled.
TEST(CleanPolyGeometry, HundredThousandVerticesOnASquareLeaveItsCorners)
{
    std::vector<V> in;
    const int perSide = 25000;
    const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int side = 0; side < 4; ++side) {
        const double* a = corners[side];
        const double* b = corners[(side + 1) % 4];
        for (int k = 0; k < perSide; k += 2) {
            const double t = double(k) / perSide;
            const V v{a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
            in.push_back(v);
            in.push_back(v);
        }
    }
    ASSERT_EQ(in.size(), 100000u);
    for (bool data : {false, true}) {
        Record record(in, true, data);
        const KtCleanedPoly got = CAD_CleanPolyGeometry(record.poly, 0);
        EXPECT_TRUE(got.changed);
        EXPECT_TRUE(got.flags & KtGePoly::kClosed);
        ASSERT_EQ(got.points.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_DOUBLE_EQ(got.points[i].x, corners[i][0]);
            EXPECT_DOUBLE_EQ(got.points[i].y, corners[i][1]);
        }
    }
}

TEST(CleanPolyGeometry, HundredThousandEqualPointsLeaveNothing)
{
    std::vector<V> in(100000, V{3, 3});
    Record record(in, true, true);
    const KtCleanedPoly got = CAD_CleanPolyGeometry(record.poly, 0);
    EXPECT_TRUE(got.changed);
    EXPECT_FALSE(got.remains);
}

// ---- The entity ----------------------------------------------------------------------

class CleanPolyEntityTest : public KtTrimTestDrawing {};

TEST_F(CleanPolyEntityTest, OtherEntitiesAreLeftAlone)
{
    KtDbLine* line = Line(0, 0, 1, 1);
    OpenStep();
    EXPECT_EQ(CAD_CleanPoly(dwg.get(), line, 1, 0), 1);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(CleanPolyEntityTest, CleanPolylineIsNotTouched)
{
    KtDbPoly* poly = Poly({{0, 0}, {3, 1}, {5, 5}});
    OpenStep();
    EXPECT_EQ(CAD_CleanPoly(dwg.get(), poly, 1, 0), 1);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

TEST_F(CleanPolyEntityTest, CleaningIsOneUndoStep)
{
    KtDbPoly* poly = Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}, true, false);
    const std::string before = Picture();
    OpenStep();
    EXPECT_EQ(CAD_CleanPoly(dwg.get(), poly, 1, 0), 1);
    ExpectVertices(Read(poly), {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Picture(), before);
}

TEST_F(CleanPolyEntityTest, PolylineOfTwoEqualPointsIsDeletedAndComesBackWithUndo)
{
    KtDbPoly* poly = Poly({{2, 2}, {2, 2}, {2, 2}});
    Line(0, 0, 1, 1);
    OpenStep();
    EXPECT_EQ(CAD_CleanPoly(dwg.get(), poly, 1, 0), 0);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(CAD_EntGetType(Entities()[0]), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(Count(), 2u);
    int polys = 0;
    for (KtDbEntity* e : Entities())
        if (CAD_EntGetType(e) == KtDbPoly::kTypeOpen) {
            ++polys;
            ExpectVertices(Read(e), {{2, 2}, {2, 2}, {2, 2}});
        }
    EXPECT_EQ(polys, 1);
}

// A polyline outside any drawing (the roof's working copy) is cleaned in
// place as well.
TEST_F(CleanPolyEntityTest, PolylineOutsideADrawingIsCleaned)
{
    auto poly = std::make_unique<KtDbPoly>();
    Record record({{0, 0}, {1, 0}, {2, 0}, {2, 2}}, false, false);
    ASSERT_EQ(poly->SetPOLY(record.poly), KT_STATUS_OK);
    EXPECT_EQ(CAD_CleanPoly(nullptr, poly.get(), 0, 0), 1);
    ExpectVertices(Read(poly.get()), {{0, 0}, {2, 0}, {2, 2}});
}

} // namespace
