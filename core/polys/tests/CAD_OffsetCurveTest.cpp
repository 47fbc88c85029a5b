// The offset of a curve entity: its generated points offset as a polyline,
// and an open curve's loops cut away at their crossings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/polys/CAD_OffsetCurve.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// Checks CAD_OffsetCurve against outlines worked out by hand. GivenCurve stands in for a real
// curve and hands fixed points to the function through its GetCurvePts override, so the expected
// outline follows from those points alone. Each Case row supplies the points, flags, distance and
// outline for the parameterized test. A separate test covers an output array that is too small and
// a null curve.
struct Pt {
    double x, y;
};

// A spline poly whose generated points are given, as the curve generator
// would leave them.
class GivenCurve : public KtDbPoly {
public:
    GivenCurve(const std::vector<Pt>& generated, uint32_t flags)
    {
        for (const Pt& p : generated)
            m_generated.emplace_back(p.x, p.y, 0.0);
        // These control points match none of the cases' generated points, so an offset taken from
        // them instead of from GetCurvePts would miss the expected outline.
        std::vector<KtGePoint3d> control{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
        KtGePoly poly;
        poly.m_flags = flags;
        poly.m_count = 3;
        poly.m_points = control.data();
        SetPOLY(poly);
    }
    const KtGePoint3d* GetCurvePts(double, std::uint32_t& count) override
    {
        count = static_cast<std::uint32_t>(m_generated.size());
        return m_generated.empty() ? nullptr : m_generated.data();
    }

private:
    std::vector<KtGePoint3d> m_generated;
};

struct Case {
    const char* name;
    std::vector<Pt> generated;
    uint32_t flags;
    double d;
    bool result;
    std::vector<Pt> expected;
};

class OffsetCurve : public testing::TestWithParam<Case> {};

TEST_P(OffsetCurve, GivesTheHandComputedOutline)
{
    const Case& c = GetParam();
    GivenCurve curve(c.generated, c.flags);
    std::vector<KtGePoint3d> points(16, KtGePoint3d(-99, -99, 0));
    KtGePoly out;
    out.m_points = points.data();
    EXPECT_EQ(CAD_OffsetCurve(&curve, c.d, 1.0, &out, 16), c.result);
    // For a refused curve only the return value counts; what the call left in the output is not
    // looked at.
    if (!c.result)
        return;
    ASSERT_EQ(out.m_count, c.expected.size());
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
        EXPECT_NEAR(points[k].x, c.expected[k].x, 1e-9) << k;
        EXPECT_NEAR(points[k].y, c.expected[k].y, 1e-9) << k;
    }
}

constexpr uint32_t kSpline = KtGePoly::kSpline;
constexpr uint32_t kClosedSpline = KtGePoly::kSpline | KtGePoly::kClosed;

// A positive distance moves an edge to the right of its direction of travel, so a counterclockwise
// square grows. In OpenBend the first edge drops to y = -1 and the second moves to x = 11; they
// meet at (11, -1), while the two open ends shift at right angles to their edges. Distance 0 in
// the loop cases leaves just the cutting to be seen.
INSTANTIATE_TEST_SUITE_P(Cases, OffsetCurve,
    testing::Values(
        Case{"ClosedSquareOutwards", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, kClosedSpline, 1, true,
            {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        // A closed curve's generated points end where they began.
        Case{"ClosedCurveEndingAtItsStart", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, kClosedSpline, 1, true,
            {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        Case{"OpenBend", {{0, 0}, {10, 0}, {10, 10}}, kSpline, 1, true, {{0, -1}, {11, -1}, {11, 10}}},
        Case{"OpenCurveEndingAtItsStartStaysOpen", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, kSpline, 1, true,
            {{0, -1}, {11, -1}, {11, 11 + std::sqrt(2.0)}, {-std::sqrt(0.5), std::sqrt(0.5)}}},
        // Edge 1 crosses edge 4 at (15, 0): the loop between is cut away.
        Case{"LoopIsCut", {{0, 0}, {10, 0}, {20, 0}, {20, 5}, {15, 5}, {15, -5}, {30, -5}}, kSpline, 0, true,
            {{0, 0}, {10, 0}, {15, 0}, {15, -5}, {30, -5}}},
        // A loop across the first edge stays.
        Case{"LoopOverTheFirstEdgeStays", {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {20, -5}}, kSpline, 0, true,
            {{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {20, -5}}},
        Case{"NoCurvePoints", {}, kSpline, 1, false, {}},
        Case{"TwoEqualPoints", {{1, 1}, {1, 1}}, kSpline, 1, false, {}},
        Case{"ZeroLengthEdge", {{0, 0}, {5, 0}, {5, 0}, {9, 3}}, kSpline, 1, false, {}}),
    [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(OffsetCurve, RefusesAnOutputTooSmall)
{
    // The same bend yields three points in the OpenBend case, one more than the two offered here.
    GivenCurve curve({{0, 0}, {10, 0}, {10, 10}}, kSpline);
    std::vector<KtGePoint3d> points(2);
    KtGePoly out;
    out.m_points = points.data();
    EXPECT_FALSE(CAD_OffsetCurve(&curve, 1.0, 1.0, &out, 2));
    EXPECT_FALSE(CAD_OffsetCurve(nullptr, 1.0, 1.0, &out, 2));
}

} // namespace
