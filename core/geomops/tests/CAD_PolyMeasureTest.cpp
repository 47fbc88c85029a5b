// Polyline measures (segment terms, area, perimeter, vertex average, holes,
// curves) and the circle, sector and segment figures, against closed forms.
#include "core/geomops/CAD_PolyMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/geomops/CAD_GeoCurveWalk.h"
#include "core/settings/KtIni.h"
#include "geometry/primitives/KtGeArea.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

const double kPi = std::acos(-1.0);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

class CAD_PolyMeasureTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
};

// Lengths and doubled areas of single segments against circle geometry.
TEST_F(CAD_PolyMeasureTest, SegmentMeasures)
{
    const double quarterBulge = std::tan(kPi / 8.0); // a quarter circle
    struct {
        const char* what;
        KtGePoint3d p, q;
        double bulge;
        double length;
        double doubledArea;
    } cases[] = {
        // Straight: the chord term (p.y + q.y)(p.x - q.x) alone.
        {"straight", {0, 1, 0}, {3, 1, 0}, 0.0, 3.0, -6.0},
        {"straight back", {3, 1, 0}, {0, 1, 0}, 0.0, 3.0, 6.0},
        {"too short", {1, 1, 0}, {1, 1 + 5e-7, 0}, 0.7, 0.0, 0.0},
        // A half circle of radius 1 on the x axis: half of pi r^2 under it.
        {"half circle left", {0, 0, 0}, {2, 0, 0}, 1.0, kPi, kPi},
        {"half circle right", {0, 0, 0}, {2, 0, 0}, -1.0, kPi, -kPi},
        // A quarter circle of radius 1 over the chord from (1, 0) to (0, 1):
        // the circular segment pi/4 - 1/2, doubled, plus the chord term 1.
        {"quarter circle", {1, 0, 0}, {0, 1, 0}, quarterBulge, kPi / 2.0, 2.0 * (kPi / 4.0 - 0.5) + 1.0},
        // A short arc that the arc conversion would refuse still measures:
        // a half circle of radius 0.0002.
        {"tiny half circle", {0, 0, 0}, {4e-4, 0, 0}, 1.0, kPi * 2e-4, kPi * 4e-8},
        // Segments that doubles cannot measure count for nothing.
        {"NaN end", {0, 0, 0}, {kNaN, 1, 0}, 0.0, 0.0, 0.0},
        // A bulge that is no number is no arc.
        {"NaN bulge", {0, 0, 0}, {1, 1, 0}, kNaN, std::sqrt(2.0), -1.0},
        {"chord overflows", {-1e308, 0, 0}, {1e308, 0, 0}, 0.0, 0.0, 0.0},
        {"term overflows", {1e308, 1e308, 0}, {0, 1e308, 0}, 0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        double length = -1.0, area = -1.0;
        CAD_PolySegMeasure(c.p, c.q, c.bulge, &length, &area);
        EXPECT_NEAR(area, c.doubledArea, 1e-12) << c.what;
        EXPECT_NEAR(length, c.length, 1e-12) << c.what;
    }
}

struct PolyCase {
    std::string name;
    std::vector<KtGePoint3d> points;
    bool closed;
    std::vector<double> bulges; // empty: no vertex data
    std::vector<unsigned> loopHeaders;
    double area, perimeter;
    KtGePoint3d average;
};

// A record over the case's own arrays.
struct Record {
    explicit Record(const PolyCase& c) : points(c.points)
    {
        poly.m_count = static_cast<uint32_t>(points.size());
        poly.m_points = points.empty() ? nullptr : points.data();
        poly.m_flags = c.closed ? KtGePoly::kClosed : 0u;
        if (!c.bulges.empty() || !c.loopHeaders.empty()) {
            vertices.resize(points.size());
            for (size_t i = 0; i < c.bulges.size() && i < vertices.size(); ++i)
                vertices[i].bulge = c.bulges[i];
            for (unsigned i : c.loopHeaders)
                vertices[i].flags |= KtGeVertex::kLoopHeader;
            poly.m_vertices = vertices.data();
            poly.m_flags |= KtGePoly::kHasVertexData;
        }
    }
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    KtGePoly poly;
};

std::vector<KtGePoint3d> Square(double x, double y, double side, bool clockwise)
{
    std::vector<KtGePoint3d> p{{x, y, 0}, {x + side, y, 0}, {x + side, y + side, 0}, {x, y + side, 0}};
    if (clockwise)
        std::swap(p[1], p[3]);
    return p;
}

std::vector<KtGePoint3d> Join(std::vector<KtGePoint3d> a, const std::vector<KtGePoint3d>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The regular n-gon of radius 1 about the origin.
std::vector<KtGePoint3d> RegularPolygon(int n)
{
    std::vector<KtGePoint3d> p;
    for (int i = 0; i < n; ++i)
        p.emplace_back(std::cos(2 * kPi * i / n), std::sin(2 * kPi * i / n), 0.0);
    return p;
}

std::vector<PolyCase> PlainCases()
{
    const int many = 100000;
    return {
        {"ClosedSquare", Square(0, 0, 1, false), true, {}, {}, 1, 4, {0.5, 0.5, 0}},
        {"ClockwiseSquare", Square(0, 0, 1, true), true, {}, {}, 1, 4, {0.5, 0.5, 0}},
        {"OpenSquare", Square(0, 0, 1, false), false, {}, {}, 0, 3, {0.5, 0.5, 0}},
        {"TwoBulgeCircle", {{-1, 0, 0}, {1, 0, 0}}, true, {1, 1}, {}, kPi, 2 * kPi, {0, 0, 0}},
        {"TwoBulgeCircleClockwise", {{-1, 0, 0}, {1, 0, 0}}, true, {-1, -1}, {}, kPi, 2 * kPi, {0, 0, 0}},
        {"OpenHalfCircle", {{-1, 0, 0}, {1, 0, 0}}, false, {1, 0}, {}, 0, kPi, {0, 0, 0}},
        // A half disc of radius 1 outside the right edge of a 2 x 2 square.
        {"BulgedEdge", Square(0, 0, 2, false), true, {0, 1, 0, 0}, {}, 4 + kPi / 2, 6 + kPi, {1, 1, 0}},
        // 4 x 4 with a 2 x 2 hole drawn the other way round.
        {"SquareWithHole", Join(Square(0, 0, 4, false), Square(1, 1, 2, true)), true, {}, {4}, 12, 24, {2, 2, 0}},
        // The same hole drawn the outline's way adds its area.
        {"HoleSameDirection", Join(Square(0, 0, 4, false), Square(1, 1, 2, false)), true, {}, {4}, 20, 24, {2, 2, 0}},
        {"NoPoints", {}, true, {}, {}, 0, 0, {0, 0, 0}},
        {"OnePoint", {{3, 4, 5}}, true, {}, {}, 0, 0, {3, 4, 5}},
        {"TwoPointsClosed", {{0, 0, 0}, {3, 4, 0}}, true, {}, {}, 0, 10, {1.5, 2, 0}},
        {"TwoPointsOpen", {{0, 0, 0}, {3, 4, 0}}, false, {}, {}, 0, 5, {1.5, 2, 0}},
        {"RepeatedPoints", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true, {}, {}, 1, 4, {0.4, 0.4, 0}},
        // A corner that is no number: its two segments count for nothing
        // and the average is of the other three corners.
        {"NaNCorner", {{0, 0, 0}, {1, 0, 0}, {kNaN, kNaN, 0}, {0, 1, 0}}, true, {}, {}, 0, 2, {1.0 / 3, 1.0 / 3, 0}},
        {"ManyPoints", RegularPolygon(many), true, {}, {}, many / 2.0 * std::sin(2 * kPi / many),
            2.0 * many * std::sin(kPi / many), {0, 0, 0}},
    };
}

class CAD_CalcPolyPlain : public CAD_PolyMeasureTest, public ::testing::WithParamInterface<PolyCase> {};

TEST_P(CAD_CalcPolyPlain, AreaPerimeterAndAverage)
{
    const PolyCase& c = GetParam();
    Record record(c);
    KtGeArea area = -1.0;
    double perimeter = -1.0;
    KtGePoint3d average(-7, -7, -7);
    EXPECT_EQ(CAD_CalcPoly(record.poly, &area, &perimeter, &average), 1);
    EXPECT_NEAR(double(area), c.area, 1e-9);
    EXPECT_NEAR(perimeter, c.perimeter, 1e-9);
    EXPECT_NEAR(average.x, c.average.x, 1e-9);
    EXPECT_NEAR(average.y, c.average.y, 1e-9);
    EXPECT_NEAR(average.z, c.average.z, 1e-9);
    // Every output may be absent.
    EXPECT_EQ(CAD_CalcPoly(record.poly, nullptr, nullptr, nullptr), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, CAD_CalcPolyPlain, ::testing::ValuesIn(PlainCases()),
    [](const ::testing::TestParamInfo<PolyCase>& info) { return info.param.name; });

TEST_F(CAD_PolyMeasureTest, CornersNearTheLargestDoubleGiveNoNaN)
{
    PolyCase c{"Huge", Square(0, 0, 1e308, false), true, {}, {}, 0, 0, {}};
    Record record(c);
    KtGeArea area;
    double perimeter = 0;
    KtGePoint3d average;
    CAD_CalcPoly(record.poly, &area, &perimeter, &average);
    EXPECT_FALSE(std::isnan(double(area)));
    EXPECT_FALSE(std::isnan(perimeter));
    // The average is that of the corners, whose sums overflow a double.
    EXPECT_DOUBLE_EQ(average.x, 5e307);
    EXPECT_DOUBLE_EQ(average.y, 5e307);
}

TEST_F(CAD_PolyMeasureTest, ARecordWithoutPointsMeasuresAsEmpty)
{
    KtGePoly poly;
    poly.m_count = 12; // a count with no point array behind it
    poly.m_flags = KtGePoly::kClosed | KtGePoly::kHasVertexData;
    KtGeArea area = -1.0;
    double perimeter = -1.0;
    KtGePoint3d average(1, 1, 1);
    EXPECT_EQ(CAD_CalcPoly(poly, &area, &perimeter, &average), 1);
    EXPECT_EQ(double(area), 0.0);
    EXPECT_EQ(perimeter, 0.0);
    EXPECT_EQ(average, KtGePoint3d(0, 0, 0));
}

// The curve measures against the shoelace, length and mean of the points
// that the walk lists: the same figures, though they are summed as the
// points come.
struct Listed {
    double area = 0, length = 0;
    KtGePoint3d mean;
    size_t count = 0;
};

Listed Measure(const std::vector<KtGePoint3d>& p, bool closed)
{
    Listed out;
    out.count = p.size();
    double sum = 0, x = 0, y = 0, z = 0;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        sum += p[i].x * p[i + 1].y - p[i].y * p[i + 1].x;
        out.length += p[i].distanceTo(p[i + 1]);
    }
    if (closed && !p.empty()) {
        sum += p.back().x * p[0].y - p.back().y * p[0].x;
        out.length += p.back().distanceTo(p[0]);
    }
    for (const KtGePoint3d& q : p)
        x += q.x, y += q.y, z += q.z;
    out.area = closed ? std::fabs(sum) / 2 : 0.0;
    if (!p.empty())
        out.mean = KtGePoint3d(x / p.size(), y / p.size(), z / p.size());
    return out;
}

TEST_F(CAD_PolyMeasureTest, CurvesMeasureAlongTheirSampledPoints)
{
    struct {
        const char* what;
        uint32_t flags;
    } kinds[] = {
        {"closed spline", KtGePoly::kSpline | KtGePoly::kClosed},
        {"open spline", KtGePoly::kSpline},
        {"closed fitted", KtGePoly::kFittedCurve | KtGePoly::kClosed},
        {"open fitted", KtGePoly::kFittedCurve},
    };
    std::vector<KtGePoint3d> p{{0, 0, 0}, {4, 0, 0}, {5, 3, 0}, {1, 4, 0}, {-1, 2, 0}};
    for (const auto& k : kinds) {
        KtGePoly poly;
        poly.m_flags = k.flags;
        poly.m_count = static_cast<uint32_t>(p.size());
        poly.m_points = p.data();
        const bool closed = poly.isClosed();
        std::vector<KtGePoint3d> listed;
        const KtGeWalkPoint list = [&listed](const KtGePoint3d& q) {
            listed.push_back(q);
            return true;
        };
        if (poly.isSpline())
            CAD_GeoWalkSplineCurve(poly, nullptr, list, nullptr, closed, 4096);
        else
            CAD_GeoWalkFittedCurve(poly, nullptr, list, nullptr, closed, 10, 0.01);
        const Listed expected = Measure(listed, closed);
        ASSERT_GT(expected.count, p.size()) << k.what;
        KtGeArea area;
        double perimeter = 0;
        KtGePoint3d average;
        EXPECT_EQ(CAD_CalcPoly(poly, &area, &perimeter, &average), 1);
        EXPECT_NEAR(double(area), expected.area, 1e-9) << k.what;
        EXPECT_NEAR(perimeter, expected.length, 1e-9) << k.what;
        EXPECT_NEAR(average.x, expected.mean.x, 1e-9) << k.what;
        EXPECT_NEAR(average.y, expected.mean.y, 1e-9) << k.what;
        // A curve is measured along itself, not along its control polygon.
        EXPECT_GT(std::fabs(perimeter - Measure(p, closed).length), 0.05) << k.what;
    }
}

TEST_F(CAD_PolyMeasureTest, CurvesOfClosedForm)
{
    // An open fitted curve through points on a line is the line: no area,
    // its length as perimeter.
    std::vector<KtGePoint3d> line{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    KtGePoly straight;
    straight.m_flags = KtGePoly::kFittedCurve;
    straight.m_count = 4;
    straight.m_points = line.data();
    KtGeArea lineArea = -1.0;
    double perimeter = 0;
    CAD_CalcPoly(straight, &lineArea, &perimeter, nullptr);
    EXPECT_EQ(double(lineArea), 0.0);
    EXPECT_NEAR(perimeter, 3.0, 1e-12);
    // A closed spline over a square: the budget (MaxVertices - 1 = 4095)
    // shares out evenly (819 a span), so the sampled points are symmetric
    // and their average is the square's centre.
    std::vector<KtGePoint3d> square = Square(-1, -1, 2, false);
    KtGePoly poly;
    poly.m_flags = KtGePoly::kSpline | KtGePoly::kClosed;
    poly.m_count = 4;
    poly.m_points = square.data();
    KtGePoint3d average(9, 9, 9);
    KtGeArea area;
    CAD_CalcPoly(poly, &area, nullptr, &average);
    EXPECT_NEAR(average.x, 0.0, 1e-9);
    EXPECT_NEAR(average.y, 0.0, 1e-9);
    // The curve itself encloses 122/45 (Green's theorem over the four
    // cubic spans, worked out exactly); 819 chords a span fall short of it
    // by about 2e-6.
    EXPECT_NEAR(double(area), 122.0 / 45.0, 1e-5);
    EXPECT_LT(double(area), 122.0 / 45.0);
}

struct ArcCase {
    std::string name;
    double radius, included;
    double sectorArea, sectorPerimeter, chordArea, chordPerimeter;
};

TEST_F(CAD_PolyMeasureTest, CircleSectorAndSegment)
{
    const double s2 = std::sqrt(2.0);
    const ArcCase cases[] = {
        {"QuarterOfRadius2", 2, kPi / 2, kPi, 4 + kPi, kPi - 2, kPi + 2 * s2},
        {"HalfOfRadius1", 1, kPi, kPi / 2, 2 + kPi, kPi / 2, kPi + 2},
        {"ThreeQuartersOfRadius1", 1, 1.5 * kPi, 0.75 * kPi, 2 + 1.5 * kPi, 0.75 * kPi + 0.5, 1.5 * kPi + s2},
    };
    for (const ArcCase& c : cases) {
        KtGeCircArc2d arc;
        arc.Set(AcGePoint2d(1, -3), c.radius, 0.3, 0.3 + c.included, AcGeVector2d(1, 0), false);
        KtGeArea area;
        double perimeter = 0;
        KtGePoint3d centre(0, 0, 7);
        EXPECT_EQ(CAD_GeoSectorArea(arc, &area, &perimeter, &centre), 1);
        EXPECT_NEAR(double(area), c.sectorArea, 1e-12) << c.name;
        EXPECT_NEAR(perimeter, c.sectorPerimeter, 1e-12) << c.name;
        EXPECT_EQ(centre, KtGePoint3d(1, -3, 7)) << c.name << ": x and y written only";
        EXPECT_EQ(CAD_GeoChordArea(arc, &area, &perimeter, &centre), 1);
        EXPECT_NEAR(double(area), c.chordArea, 1e-12) << c.name;
        EXPECT_NEAR(perimeter, c.chordPerimeter, 1e-12) << c.name;
    }
    KtGeCircArc2d circle;
    circle.Set(AcGePoint2d(2, 5), 3.0);
    KtGeArea area;
    double perimeter = 0;
    KtGePoint3d centre(0, 0, -1);
    EXPECT_EQ(CAD_GeoCircleArea(circle, &area, &perimeter, &centre), 1);
    EXPECT_NEAR(double(area), 9 * kPi, 1e-12);
    EXPECT_NEAR(perimeter, 6 * kPi, 1e-12);
    EXPECT_EQ(centre, KtGePoint3d(2, 5, -1));
}

} // namespace
