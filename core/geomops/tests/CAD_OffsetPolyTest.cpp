// The polyline offset: straight edges move along their normals with mitred
// corners, arcs move to their concentric arcs, holes take the factor, and
// what cannot be offset fails with the caller's record untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/geomops/CAD_OffsetPoly.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kPi = std::acos(-1.0);

// Bulge and flags default to zero, so straight outlines list only coordinates. Where a row has an
// inner loop, its first point carries flags 4.
struct V {
    double x, y;
    double bulge = 0.0;
    uint32_t flags = 0;
};

// An input record over owned arrays.
struct Input {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    KtGePoly poly;

    // The record borrows the arrays, so its pointers are taken only after the loop, when the
    // vectors can no longer grow and move their contents. Changing a vector's size later would
    // leave them dangling. The widths 0.25, 0.5 and 0.75 differ so that each can be recognised in
    // the output.
    Input(const std::vector<V>& vs, uint32_t flags)
    {
        for (const V& v : vs) {
            points.emplace_back(v.x, v.y, 0.0);
            vertices.emplace_back(0.25, 0.5, v.bulge, v.flags);
        }
        poly.m_flags = flags;
        poly.m_count = static_cast<uint32_t>(vs.size());
        poly.m_points = points.data();
        poly.m_vertices = vertices.data();
        poly.m_width = 0.75;
    }
};

// An output record whose arrays are marked, so that untouched entries show.
struct Output {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    KtGePoly poly;

    explicit Output(uint32_t capacity) : points(capacity, KtGePoint3d(-99, -99, -99)), vertices(capacity)
    {
        poly.m_points = points.data();
        poly.m_vertices = vertices.data();
        // No test has this many points, so the count shows whether a call wrote the record. The
        // record does not hold its capacity, which is passed to the call separately.
        poly.m_count = 1234;
    }
};

constexpr uint32_t kClosed = KtGePoly::kClosed;
constexpr uint32_t kClosedArcs = KtGePoly::kClosed | KtGePoly::kHasVertexData;
constexpr uint32_t kOpen = 0;

// The expected outline can have fewer points than the input, and a false result can still come
// with output, as the collapsing square shows.
struct Case {
    const char* name;
    std::vector<V> input;
    uint32_t flags;
    double d;
    double factor;
    bool result;
    std::vector<V> expected; // points and, for arcs, bulges
};

class OffsetPoly : public testing::TestWithParam<Case> {};

TEST_P(OffsetPoly, GivesTheHandComputedOutline)
{
    const Case& c = GetParam();
    Input in(c.input, c.flags);
    Output out(static_cast<uint32_t>(c.input.size()));
    EXPECT_EQ(CAD_OffsetPoly(in.poly, c.d, c.factor, &out.poly, static_cast<uint32_t>(c.input.size())), c.result);
    // This must stop the test on a mismatch, because the loop below indexes both the output arrays
    // and the expected points by this count.
    ASSERT_EQ(out.poly.m_count, c.expected.size());
    EXPECT_EQ(out.poly.m_flags, c.flags);
    EXPECT_EQ(out.poly.m_width, 0.75);
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
        EXPECT_NEAR(out.points[k].x, c.expected[k].x, 1e-9) << k;
        EXPECT_NEAR(out.points[k].y, c.expected[k].y, 1e-9) << k;
        // Bulges, flags and widths are compared only when the input says that it has vertex data.
        if ((c.flags & KtGePoly::kHasVertexData) != 0) {
            EXPECT_NEAR(out.vertices[k].bulge, c.expected[k].bulge, 1e-9) << k;
            EXPECT_EQ(out.vertices[k].flags, c.expected[k].flags) << k;
            EXPECT_EQ(out.vertices[k].startWidth, 0.25) << k;
        }
    }
}

const double kQuarter = std::tan(kPi / 8.0); // a quarter turn's bulge

std::vector<Case> cases()
{
    const double t = kQuarter;
    // Between the offset bottom line y = -0.5 and the semicircle of radius
    // 1.5 about (3, 0): x = 3 - sqrt(2), swept pi - asin(1/3) to (4.5, 0).
    const double meetX = 3.0 - std::sqrt(2.0);
    // The sweep is 3.1416 - 0.3398 = 2.8018, and the tangent of a quarter of it is about 0.843.
    // That is less than the semicircle's 1 because the offset line cuts the arc short.
    const double meetBulge = std::tan((kPi - std::asin(1.0 / 3.0)) / 4.0);
    // A positive distance moves an edge to the right of its direction, which is outwards for a
    // counter-clockwise loop. The hole is also counter-clockwise, so distance 1 times factor -1
    // shrinks it from 3..7 to 4..6 while the outer loop grows. A clockwise arc grows with a
    // negative distance, from radius 1 to 1.5. In the rounded rectangle the corner about (9, 1)
    // goes from radius 1 to 1.5 and keeps its bulge.
    return {
        {"SquareOutwards", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kClosed, 0.5, 1, true,
            {{-0.5, -0.5}, {1.5, -0.5}, {1.5, 1.5}, {-0.5, 1.5}}},
        {"SquareInwardsCollapses", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kClosed, -0.5, 1, false, {{0.5, 0.5}}},
        {"OpenL", {{0, 0}, {10, 0}, {10, 10}}, kOpen, 1, 1, true, {{0, -1}, {11, -1}, {11, 10}}},
        {"HoleWithFactorMinusOne",
            {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3, 0, 4}, {7, 3}, {7, 7}, {3, 7}}, kClosedArcs, 1, -1, true,
            {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}, {4, 4, 0, 4}, {6, 4}, {6, 6}, {4, 6}}},
        {"SemicirclesKeepTheirCircle", {{-1, 0, 1}, {1, 0, 1}}, kClosedArcs, 0.5, 1, true,
            {{-1.5, 0, 1}, {1.5, 0, 1}}},
        {"SemicirclesInwards", {{-1, 0, 1}, {1, 0, 1}}, kClosedArcs, -0.5, 1, true, {{-0.5, 0, 1}, {0.5, 0, 1}}},
        {"ClockwiseArcGrowsInwardsOffset", {{1, 0, -1}, {-1, 0, -1}}, kClosedArcs, -0.5, 1, true,
            {{1.5, 0, -1}, {-1.5, 0, -1}}},
        {"RoundedRectangle",
            {{1, 0}, {9, 0, t}, {10, 1}, {10, 5, t}, {9, 6}, {1, 6, t}, {0, 5}, {0, 1, t}}, kClosedArcs, 0.5, 1, true,
            {{1, -0.5}, {9, -0.5, t}, {10.5, 1}, {10.5, 5, t}, {9, 6.5}, {1, 6.5, t}, {-0.5, 5}, {-0.5, 1, t}}},
        {"LineMeetsArc", {{0, 0}, {2, 0, 1}, {4, 0}}, KtGePoly::kHasVertexData, 0.5, 1, true,
            {{0, -0.5}, {meetX, -0.5, meetBulge}, {4.5, 0}}},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, OffsetPoly, testing::ValuesIn(cases()),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(OffsetPoly, SharpCornerLiesFarOut)
{
    // Two edges 0.001 rad apart: the mitre lies d / sin(0.0005) from the vertex.
    Input in({{0, 0}, {10, 0}, {0, 10 * std::tan(0.001)}}, kOpen);
    Output out(3);
    // No limit is put on the mitre: a corner about 2000 times the distance away is still a
    // success.
    ASSERT_TRUE(CAD_OffsetPoly(in.poly, 1.0, 1.0, &out.poly, 3));
    const double reach = std::hypot(out.points[1].x - 10.0, out.points[1].y);
    EXPECT_NEAR(reach, 1.0 / std::sin(0.0005), 1e-6);
    EXPECT_GT(out.points[1].x, 2000.0);
}

struct BadCase {
    const char* name;
    std::vector<V> input;
    uint32_t flags;
    double d;
    double factor;
};

class OffsetPolyRefuses : public testing::TestWithParam<BadCase> {};

TEST_P(OffsetPolyRefuses, LeavesTheOutputAlone)
{
    const BadCase& c = GetParam();
    Input in(c.input, c.flags);
    // Room for eight points is more than any row needs, so a refusal cannot come from the
    // capacity.
    Output out(8);
    EXPECT_FALSE(CAD_OffsetPoly(in.poly, c.d, c.factor, &out.poly, 8));
    EXPECT_EQ(out.poly.m_count, 1234u);
    EXPECT_EQ(out.points[0].x, -99.0);
}

const std::vector<V> kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// RepeatedClosingPoint fails because closing the loop adds an edge of length zero. In HugePoint
// each coordinate is finite, but their difference overflows. An arc of radius 1 moved by -1 or -3
// would get radius 0 or -2. The factor is checked even though the square has no hole to apply it
// to, and 1e300 * 1e300 is infinite.
INSTANTIATE_TEST_SUITE_P(Cases, OffsetPolyRefuses,
    testing::Values(BadCase{"OnePointClosed", {{1, 1}}, kClosed, 1, 1},
        BadCase{"OnePointOpen", {{1, 1}}, kOpen, 1, 1},
        BadCase{"OnePointHole", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2, 0, 4}}, kClosedArcs, 1, 1},
        BadCase{"ZeroLengthEdge", {{0, 0}, {1, 0}, {1, 0}, {0, 1}}, kClosed, 1, 1},
        BadCase{"RepeatedClosingPoint", {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, kClosed, 1, 1},
        BadCase{"NaNPoint", {{0, 0}, {kNaN, 0}, {1, 1}}, kClosed, 1, 1},
        BadCase{"HugePoint", {{0, 0}, {1e308, 0}, {-1e308, 1}}, kClosed, 1, 1},
        BadCase{"NaNBulge", {{0, 0, kNaN}, {1, 0}, {1, 1}}, kClosedArcs, 1, 1},
        BadCase{"HugeBulge", {{0, 0, 1e300}, {1, 0}, {1, 1}}, kClosedArcs, 1, 1},
        BadCase{"ArcRadiusReachesZero", {{-1, 0, 1}, {1, 0, 1}}, kClosedArcs, -1, 1},
        BadCase{"ArcRadiusWouldTurnNegative", {{-1, 0, 1}, {1, 0, 1}}, kClosedArcs, -3, 1},
        BadCase{"NaNDistance", kSquare, kClosed, kNaN, 1}, BadCase{"PlusInfinity", kSquare, kClosed, kInf, 1},
        BadCase{"MinusInfinity", kSquare, kClosed, -kInf, 1}, BadCase{"NaNFactor", kSquare, kClosed, 1, kNaN},
        BadCase{"FactorOverflows", kSquare, kClosed, 1e300, 1e300}),
    [](const testing::TestParamInfo<BadCase>& i) { return std::string(i.param.name); });

TEST(OffsetPoly, KeepsEachHeightAndRefusesOneThatIsNoNumber)
{
    Input in(kSquare, kClosed);
    // Only one point is raised, so the checks can tell a height kept point by point from one
    // shared by the outline.
    in.points[2].z = 3.0;
    Output out(4);
    ASSERT_TRUE(CAD_OffsetPoly(in.poly, 0.5, 1.0, &out.poly, 4));
    EXPECT_EQ(out.points[2].z, 3.0);
    EXPECT_EQ(out.points[1].z, 0.0);
    in.points[2].z = kNaN;
    // A fresh output is needed, since the first one already holds the successful result.
    Output refused(4);
    EXPECT_FALSE(CAD_OffsetPoly(in.poly, 0.5, 1.0, &refused.poly, 4));
    EXPECT_EQ(refused.poly.m_count, 1234u);
    EXPECT_EQ(refused.points[2].z, -99.0);
}

TEST(OffsetPoly, RefusesAnOutputTooSmall)
{
    Input in(kSquare, kClosed);
    // One place fewer than the square's four points. The call must refuse before writing any
    // count.
    Output out(3);
    EXPECT_FALSE(CAD_OffsetPoly(in.poly, 1.0, 1.0, &out.poly, 3));
    EXPECT_EQ(out.poly.m_count, 1234u);
}

TEST(OffsetPoly, RefusesVertexDataWithoutItsArray)
{
    Input in(kSquare, kClosedArcs);
    // All bulges of the square are zero, but the flag alone makes the array necessary.
    in.poly.m_vertices = nullptr;
    Output out(4);
    EXPECT_FALSE(CAD_OffsetPoly(in.poly, 1.0, 1.0, &out.poly, 4));
    Input good(kSquare, kClosedArcs);
    // The first refusal left this record untouched, so it can serve again, now lacking the array
    // on the output side. The final count check covers both calls.
    out.poly.m_vertices = nullptr;
    EXPECT_FALSE(CAD_OffsetPoly(good.poly, 1.0, 1.0, &out.poly, 4));
    EXPECT_EQ(out.poly.m_count, 1234u);
}

} // namespace
