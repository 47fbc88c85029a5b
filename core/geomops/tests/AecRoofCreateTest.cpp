// The roof generator's calling protocol, its answers to bad input, and the
// agreement of kept events with plain passes.
#include "core/geomops/AecRoofCreate.h"
#include "core/geomops/tests/AecRoofCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double k45 = kPi / 4.0;

struct Slope {
    double angle;
    double height;
};

struct Footprint {
    std::vector<_RoofPoint> points;
    std::vector<std::vector<Slope>> slopes; // per edge (from point i to i + 1)
};

Footprint Uniform(const std::vector<std::pair<double, double>>& xy, double angle)
{
    Footprint f;
    for (const auto& p : xy) {
        f.points.push_back({p.first, p.second, 0.0});
        f.slopes.push_back({{angle, 0.0}});
    }
    return f;
}

struct Result {
    int calc = -1;
    int error = 0;
    std::vector<_Line3DRoof> lines;   // from GetRoofLine with include vertical 1
    std::vector<std::vector<_RoofPoint>> faces; // from GetRoofPlate with include vertical 1
    std::vector<_PlateRoof> plates;
};

void Feed(AecRoofCreate& roof, const Footprint& f)
{
    ASSERT_EQ(roof.RoofCreate(static_cast<int>(f.points.size())), 1);
    for (size_t i = 0; i < f.points.size(); ++i) {
        ASSERT_EQ(roof.AddPoint(f.points[i], static_cast<int>(i), static_cast<int>(f.slopes[i].size())), 1);
        for (const Slope& s : f.slopes[i])
            ASSERT_EQ(roof.AddSlope(s.angle, s.height), 1);
    }
}

Result Compute(const Footprint& f, bool plain = false)
{
    AecRoofCreate roof;
    roof.SetPlainPasses(plain);
    Result r;
    Feed(roof, f);
    r.calc = roof.CalcRoof();
    r.error = roof.getError();
    _Line3DRoof line;
    while (roof.GetRoofLine(line, 1))
        r.lines.push_back(line);
    _PlateRoof plate;
    while (roof.GetRoofPlate(plate, 1)) {
        r.faces.emplace_back(plate.points, plate.points + plate.n + 1);
        r.plates.push_back(plate);
    }
    return r;
}

double PlanArea(const std::vector<_RoofPoint>& pts)
{
    double a = 0.0;
    for (size_t k = 0; k < pts.size(); ++k) {
        const _RoofPoint& p = pts[k];
        const _RoofPoint& q = pts[(k + 1) % pts.size()];
        a += p.x * q.y - p.y * q.x;
    }
    return a / 2.0;
}

bool AllFinite(const Result& r)
{
    for (const _Line3DRoof& l : r.lines)
        for (double d : {l.start.x, l.start.y, l.start.z, l.end.x, l.end.y, l.end.z})
            if (!std::isfinite(d))
                return false;
    for (const auto& f : r.faces)
        for (const _RoofPoint& p : f)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return false;
    return true;
}

bool HasLine(const Result& r, _RoofPoint a, _RoofPoint b)
{
    auto same = [](const _RoofPoint& p, const _RoofPoint& q) {
        return std::fabs(p.x - q.x) < 1e-9 && std::fabs(p.y - q.y) < 1e-9 && std::fabs(p.z - q.z) < 1e-9;
    };
    for (const _Line3DRoof& l : r.lines)
        if ((same(l.start, a) && same(l.end, b)) || (same(l.start, b) && same(l.end, a)))
            return true;
    return false;
}

const std::vector<std::pair<double, double>> kRect{{0, 0}, {10, 0}, {10, 6}, {0, 6}};

// ---------------------------------------------------------------- protocol

TEST(AecRoofProtocol, OnePointAnnouncedPreparesNothing)
{
    AecRoofCreate roof;
    EXPECT_EQ(roof.RoofCreate(1), 1);
    EXPECT_EQ(roof.initRoofOk(), 0);
    EXPECT_EQ(roof.AddPoint({0, 0, 0}, 0, 1), 0);
    EXPECT_EQ(roof.AddSlope(k45, 0.0), 0);
    EXPECT_EQ(roof.CalcRoof(), 0);
    _PlateRoof plate;
    EXPECT_EQ(roof.GetRoofPlate(plate, 1), 0);
}

TEST(AecRoofProtocol, PointBeyondTwiceTheAnnouncedCountClearsReady)
{
    AecRoofCreate roof;
    ASSERT_EQ(roof.RoofCreate(3), 1);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(roof.AddPoint({static_cast<double>(i), 0, 0}, i, 0), 1) << i;
    EXPECT_EQ(roof.initRoofOk(), 1);
    EXPECT_EQ(roof.AddPoint({8, 0, 0}, 7, 0), 0);
    EXPECT_EQ(roof.initRoofOk(), 0);
    EXPECT_EQ(roof.AddPoint({9, 0, 0}, 8, 0), 0);
}

TEST(AecRoofProtocol, ThirdSlopeOfOneAnnouncedFailsWithError3)
{
    AecRoofCreate roof;
    ASSERT_EQ(roof.RoofCreate(4), 1);
    ASSERT_EQ(roof.AddPoint({0, 0, 0}, 0, 1), 1);
    EXPECT_EQ(roof.AddSlope(k45, 0.0), 1);
    EXPECT_EQ(roof.AddSlope(0.3, 2.0), 1);
    EXPECT_EQ(roof.AddSlope(0.2, 3.0), 0);
    EXPECT_EQ(roof.getError(), kAecRoofErrSlopeCount);
    EXPECT_EQ(roof.initRoofOk(), 0);
}

TEST(AecRoofProtocol, DownwardFirstSlopeThenUpwardFailsWithError2)
{
    AecRoofCreate roof;
    ASSERT_EQ(roof.RoofCreate(4), 1);
    ASSERT_EQ(roof.AddPoint({0, 0, 0}, 0, 1), 1);
    EXPECT_EQ(roof.AddSlope(-0.5, 0.0), 1);
    ASSERT_EQ(roof.AddPoint({10, 0, 0}, 1, 1), 1);
    EXPECT_EQ(roof.AddSlope(0.5, 0.0), 0);
    EXPECT_EQ(roof.getError(), kAecRoofErrSlopeKind);
    EXPECT_EQ(roof.initRoofOk(), 0);
}

TEST(AecRoofProtocol, FewerThanThreePointsComputeNothingAndAnswer1)
{
    AecRoofCreate roof;
    ASSERT_EQ(roof.RoofCreate(4), 1);
    ASSERT_EQ(roof.AddPoint({0, 0, 0}, 0, 1), 1);
    ASSERT_EQ(roof.AddSlope(k45, 0.0), 1);
    ASSERT_EQ(roof.AddPoint({10, 0, 0}, 1, 1), 1);
    ASSERT_EQ(roof.AddSlope(k45, 0.0), 1);
    EXPECT_EQ(roof.CalcRoof(), 1);
    EXPECT_EQ(roof.initRoofOk(), 0);
    _Line3DRoof line;
    EXPECT_EQ(roof.GetRoofLine(line, 1), 0);
}

TEST(AecRoofProtocol, IteratorsAnswer0OnceAtTheEndThenStartAgain)
{
    AecRoofCreate roof;
    Feed(roof, Uniform(kRect, k45));
    ASSERT_EQ(roof.CalcRoof(), 1);
    _PlateRoof plate;
    ASSERT_EQ(roof.GetRoofPlate(plate, 0), 1);
    const std::vector<_RoofPoint> first(plate.points, plate.points + plate.n + 1);
    int faces = 1;
    while (roof.GetRoofPlate(plate, 0))
        ++faces;
    EXPECT_EQ(faces, 4); // the hip roof's two trapezoids and two triangles
    ASSERT_EQ(roof.GetRoofPlate(plate, 0), 1);
    ASSERT_EQ(static_cast<size_t>(plate.n + 1), first.size());
    for (size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(plate.points[k].x, first[k].x);
        EXPECT_EQ(plate.points[k].y, first[k].y);
        EXPECT_EQ(plate.points[k].z, first[k].z);
    }
    _Line3DRoof line;
    int lines = 0;
    while (roof.GetRoofLine(line, 0)) {
        ++lines;
        for (uint8_t b : line.reserved)
            EXPECT_EQ(b, 0);
        EXPECT_EQ(line.work, 0);
    }
    EXPECT_EQ(lines, 9); // four eaves, four hips, one ridge
    EXPECT_EQ(roof.GetRoofLine(line, 0), 1);
}

TEST(AecRoofProtocol, IncludeVerticalNeverGivesWallsAndZeroGivesNoGables)
{
    // Short edges vertical (gables), and a second roof with raised short eaves (walls).
    Footprint gable = Uniform(kRect, k45);
    gable.slopes[1] = {{kPi / 2.0, 0.0}};
    gable.slopes[3] = {{kPi / 2.0, 0.0}};
    Footprint walls = Uniform(kRect, k45);
    walls.slopes[1] = {{k45, 1.0}};
    walls.slopes[3] = {{k45, 1.0}};
    for (const Footprint* f : {&gable, &walls}) {
        AecRoofCreate roof;
        Feed(roof, *f);
        ASSERT_EQ(roof.CalcRoof(), 1);
        _PlateRoof plate;
        int vertical0 = 0, vertical1 = 0, walls1 = 0;
        while (roof.GetRoofPlate(plate, 0))
            vertical0 += plate.vertical;
        while (roof.GetRoofPlate(plate, 1)) {
            vertical1 += plate.vertical;
            // A wall keeps the slope index before the edge's first own slope.
            walls1 += plate.slope < 0 ? 1 : 0;
        }
        EXPECT_EQ(vertical0, 0);
        EXPECT_EQ(walls1, 0);
        EXPECT_EQ(vertical1, f == &gable ? 2 : 0);
        int storedWalls = 0;
        for (int k = 0; roof.GetStoredPlate(k, plate) >= 0; ++k)
            storedWalls += roof.GetStoredPlate(k, plate) == kAecRoofTypeWall ? 1 : 0;
        EXPECT_EQ(storedWalls, f == &gable ? 0 : 2);
    }
}

TEST(AecRoofProtocol, SecondRoofCreateIsRefusedAndChangesNothing)
{
    AecRoofCreate roof;
    Feed(roof, Uniform(kRect, k45));
    ASSERT_EQ(roof.CalcRoof(), 1);
    EXPECT_EQ(roof.RoofCreate(4), 0);
    EXPECT_EQ(roof.getError(), kAecRoofErrCreated);
    EXPECT_EQ(roof.initRoofOk(), 1);
    _PlateRoof plate;
    int faces = 0;
    while (roof.GetRoofPlate(plate, 0))
        ++faces;
    EXPECT_EQ(faces, 4);
}

TEST(AecRoofProtocol, RectangleHipRoofLinesFromTheClosedForm)
{
    // L 10, W 6 at 45 degrees: ridge from (3, 3) to (7, 3) at W/2 * tan 45 = 3.
    const Result r = Compute(Uniform(kRect, k45));
    ASSERT_EQ(r.calc, 1);
    EXPECT_TRUE(HasLine(r, {3, 3, 3}, {7, 3, 3}));
    EXPECT_TRUE(HasLine(r, {0, 0, 0}, {3, 3, 3}));
    EXPECT_TRUE(HasLine(r, {10, 0, 0}, {7, 3, 3}));
    EXPECT_TRUE(HasLine(r, {10, 6, 0}, {7, 3, 3}));
    EXPECT_TRUE(HasLine(r, {0, 6, 0}, {3, 3, 3}));
    double area = 0.0;
    for (const auto& f : r.faces)
        area += PlanArea(f);
    EXPECT_NEAR(area, 60.0, 60.0 * 1e-9);
}

TEST(AecRoofProtocol, MirroredHipHangsBelowTheEave)
{
    Footprint f = Uniform(kRect, -k45);
    const Result r = Compute(f);
    ASSERT_EQ(r.calc, 1);
    EXPECT_TRUE(HasLine(r, {3, 3, -3}, {7, 3, -3}));
    EXPECT_TRUE(HasLine(r, {0, 0, 0}, {3, 3, -3}));
}

// ---------------------------------------------------------------- bad input

struct BadCase {
    std::string name;
    int n;                       // announced count
    std::vector<_RoofPoint> pts; // each with one slope
    double angle;
    double height;
    int createResult;
    bool expectFaces;            // a sound roof comes out
    int error = -1;              // the error code expected, -1 for any
};

class AecRoofBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(AecRoofBadInput, RefusedOrSoundNeverNaN)
{
    const BadCase& c = GetParam();
    AecRoofCreate roof;
    EXPECT_EQ(roof.RoofCreate(c.n), c.createResult);
    for (size_t i = 0; i < c.pts.size(); ++i) {
        if (!roof.AddPoint(c.pts[i], static_cast<int>(i), 1))
            break;
        if (!roof.AddSlope(c.angle, c.height))
            break;
    }
    const int calc = roof.CalcRoof();
    Result r;
    _Line3DRoof line;
    while (roof.GetRoofLine(line, 1))
        r.lines.push_back(line);
    _PlateRoof plate;
    while (roof.GetRoofPlate(plate, 1)) {
        EXPECT_LE(plate.n + 1, kAecRoofMaxFacePoints);
        r.faces.emplace_back(plate.points, plate.points + plate.n + 1);
    }
    EXPECT_TRUE(AllFinite(r));
    if (c.error >= 0) {
        EXPECT_EQ(roof.getError(), c.error);
    }
    if (c.expectFaces) {
        EXPECT_EQ(calc, 1);
        EXPECT_FALSE(r.faces.empty());
    } else {
        EXPECT_TRUE(r.faces.empty());
    }
}

std::vector<_RoofPoint> Rect(double x0, double y0, double x1, double y1)
{
    return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}

std::vector<_RoofPoint> RectWithRun(int run)
{
    std::vector<_RoofPoint> p;
    for (int k = 0; k < run; ++k)
        p.push_back({10.0 * k / run, 0, 0});
    p.push_back({10, 0, 0});
    p.push_back({10, 6, 0});
    p.push_back({0, 6, 0});
    return p;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Table, AecRoofBadInput, ::testing::Values(
    BadCase{"n0", 0, Rect(0, 0, 10, 6), k45, 0, 1, false},
    BadCase{"nMinus5", -5, Rect(0, 0, 10, 6), k45, 0, 1, false},
    BadCase{"n2pow30", 1 << 30, Rect(0, 0, 10, 6), k45, 0, 0, false, kAecRoofErrMemory},
    BadCase{"nIntMax", 2147483647, Rect(0, 0, 10, 6), k45, 0, 0, false, kAecRoofErrMemory},
    BadCase{"pointNaN", 4, {{0, 0, 0}, {kNaN, 0, 0}, {10, 6, 0}, {0, 6, 0}}, k45, 0, 1, false},
    BadCase{"pointInf", 4, {{0, 0, 0}, {kInf, 0, 0}, {10, 6, 0}, {0, 6, 0}}, k45, 0, 1, false},
    BadCase{"pointMinusInf", 4, {{0, 0, 0}, {10, -kInf, 0}, {10, 6, 0}, {0, 6, 0}}, k45, 0, 1, false},
    BadCase{"point1e300", 4, {{0, 0, 0}, {1e300, 0, 0}, {10, 6, 0}, {0, 6, 0}}, k45, 0, 1, false},
    BadCase{"slopeNaN", 4, Rect(0, 0, 10, 6), kNaN, 0, 1, false},
    BadCase{"slopeInf", 4, Rect(0, 0, 10, 6), kInf, 0, 1, false},
    BadCase{"heightNaN", 4, Rect(0, 0, 10, 6), k45, kNaN, 1, false},
    BadCase{"height1e300", 4, Rect(0, 0, 10, 6), k45, 1e300, 1, false},
    BadCase{"slope0Flat", 4, Rect(0, 0, 10, 6), 0.0, 0, 1, true},
    BadCase{"slope4Pi", 4, Rect(0, 0, 10, 6), 4.0 * kPi, 0, 1, true},
    BadCase{"slopeInGableBand", 4, Rect(0, 0, 10, 6), 89.99 * kPi / 180.0, 0, 1, false},
    BadCase{"slope88_99", 4, Rect(0, 0, 10, 6), 88.99 * kPi / 180.0, 0, 1, true},
    BadCase{"slopeMinusHalfRad", 4, Rect(0, 0, 10, 6), -0.5, 0, 1, true},
    BadCase{"allPointsEqual", 4, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, k45, 0, 1, false},
    BadCase{"zeroLengthEdges", 6, {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {10, 6, 0}, {0, 6, 0}}, k45, 0, 1, true},
    BadCase{"collinearRun3", 6, RectWithRun(3), k45, 0, 1, true},
    // The first edge's face runs through every split point of its eave: more
    // than 999 points, so it is dropped and assembly stops.
    BadCase{"collinearRun1000", 1003, RectWithRun(1000), k45, 0, 1, false, kAecRoofErrFacePoints},
    BadCase{"collinearRun10000", 10003, RectWithRun(10000), k45, 0, 1, false, kAecRoofErrFacePoints},
    BadCase{"collinearRun990", 993, RectWithRun(990), k45, 0, 1, true, kAecRoofErrNone},
    BadCase{"allCollinear", 3, {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, k45, 0, 1, false},
    // A self-crossing outline bounds no area its faces could cover: no roof.
    BadCase{"bowTie", 4, {{0, 0, 0}, {10, 6, 0}, {10, 0, 0}, {0, 6, 0}}, k45, 0, 1, false, kAecRoofErrIncomplete},
    BadCase{"closingPointRepeated", 5, {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}, {0, 0, 0}}, k45, 0, 1, true}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return info.param.name; });

TEST(AecRoofBadInputShapes, CollinearRunAndRepeatedClosingPointGiveTheRectanglesRoof)
{
    // A vertex on a straight edge is dropped, the eave still split there; a
    // repeated closing point is dropped: the hip roof of the plain rectangle.
    Footprint run;
    for (const _RoofPoint& p : RectWithRun(7)) {
        run.points.push_back(p);
        run.slopes.push_back({{k45, 0.0}});
    }
    Footprint closed = Uniform({{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}}, k45);
    for (const Footprint* f : {&run, &closed}) {
        const Result r = Compute(*f);
        ASSERT_EQ(r.calc, 1);
        EXPECT_TRUE(HasLine(r, {3, 3, 3}, {7, 3, 3}));
        EXPECT_TRUE(HasLine(r, {0, 0, 0}, {3, 3, 3}));
        double area = 0.0;
        for (const auto& face : r.faces)
            area += PlanArea(face);
        EXPECT_NEAR(area, 60.0, 60.0 * 1e-9);
    }
    const Result r = Compute(run);
    EXPECT_TRUE(HasLine(r, {10.0 * 3 / 7, 0, 0}, {10.0 * 4 / 7, 0, 0}));
}

// ---------------------------------------------------------------- kept events

std::vector<std::pair<double, double>> Wavy(int n, unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> radius(90.0, 110.0);
    std::vector<std::pair<double, double>> p;
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * kPi * i / n;
        const double r = radius(gen);
        p.push_back({r * std::cos(t), r * std::sin(t)});
    }
    return p;
}

// Random orthogonal staircase outlines: valleys, splits and equal events.
std::vector<std::pair<double, double>> Staircase(unsigned seed)
{
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> step(1, 6);
    std::vector<std::pair<double, double>> p{{0, 0}};
    double x = 0, y = 0;
    const int stairs = 2 + static_cast<int>(seed % 4);
    for (int k = 0; k < stairs; ++k) {
        x += step(gen);
        p.push_back({x, y});
        y += step(gen);
        p.push_back({x, y});
    }
    p.push_back({0, y});
    return p;
}

void ExpectSameRoof(const Footprint& f, const std::string& what)
{
    const Result kept = Compute(f, false);
    const Result plain = Compute(f, true);
    ASSERT_EQ(kept.calc, plain.calc) << what;
    ASSERT_EQ(kept.lines.size(), plain.lines.size()) << what;
    for (size_t k = 0; k < kept.lines.size(); ++k) {
        const _Line3DRoof& a = kept.lines[k];
        const _Line3DRoof& b = plain.lines[k];
        EXPECT_TRUE(a.start.x == b.start.x && a.start.y == b.start.y && a.start.z == b.start.z && a.end.x == b.end.x &&
                    a.end.y == b.end.y && a.end.z == b.end.z)
            << what << " line " << k;
    }
    ASSERT_EQ(kept.faces.size(), plain.faces.size()) << what;
    for (size_t k = 0; k < kept.faces.size(); ++k) {
        ASSERT_EQ(kept.faces[k].size(), plain.faces[k].size()) << what << " face " << k;
        EXPECT_EQ(kept.plates[k].number, plain.plates[k].number) << what;
        EXPECT_EQ(kept.plates[k].slope, plain.plates[k].slope) << what;
        for (size_t q = 0; q < kept.faces[k].size(); ++q) {
            const _RoofPoint& a = kept.faces[k][q];
            const _RoofPoint& b = plain.faces[k][q];
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << what << " face " << k << " point " << q;
        }
    }
}

TEST(AecRoofKeptEvents, AgreeWithPlainPassesOnWavyOutlines)
{
    for (unsigned seed = 1; seed <= 12; ++seed)
        ExpectSameRoof(Uniform(Wavy(60 + 20 * static_cast<int>(seed % 4), seed), 40.0 * kPi / 180.0),
                       "wavy seed " + std::to_string(seed));
    ExpectSameRoof(Uniform(Wavy(200, 7), 40.0 * kPi / 180.0), "wavy 200");
}

TEST(AecRoofKeptEvents, AgreeWithPlainPassesOnStaircasesAndShapes)
{
    for (unsigned seed = 1; seed <= 16; ++seed)
        ExpectSameRoof(Uniform(Staircase(seed), k45), "staircase " + std::to_string(seed));
    const std::vector<std::vector<std::pair<double, double>>> shapes{
        kRect,
        {{0, 0}, {6, 0}, {6, 6}, {0, 6}},
        {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}},
        {{0, 0}, {20, 0}, {20, 10}, {14, 10}, {14, 2}, {6, 2}, {6, 10}, {0, 10}},
        {{0, 0}, {12, 0}, {12, 4}, {8, 4}, {8, 12}, {4, 12}, {4, 4}, {0, 4}},
    };
    for (size_t k = 0; k < shapes.size(); ++k) {
        ExpectSameRoof(Uniform(shapes[k], k45), "shape " + std::to_string(k));
        ExpectSameRoof(Uniform(shapes[k], 0.6), "shape at 0.6 " + std::to_string(k));
    }
    Footprint mansard = Uniform(kRect, kPi / 3.0);
    for (auto& s : mansard.slopes)
        s.push_back({kPi / 6.0, 1.0});
    ExpectSameRoof(mansard, "mansard");
    Footprint deck = Uniform(kRect, k45);
    for (auto& s : deck.slopes)
        s.push_back({0.0, 1.0});
    ExpectSameRoof(deck, "deck");
}

TEST(AecRoofKeptEvents, NearlyStraightVerticesKeepEveryEdgesFace)
{
    // An outline with runs of nearly straight vertices at equal pitch: a
    // vertex near its neighbours' edge keeps its own plane's face, so the
    // faces cover the footprint (its shoelace area) and every edge has one.
    const int n = 450;
    std::mt19937 gen(4);
    std::uniform_real_distribution<double> unit(0.9, 1.1);
    std::vector<std::pair<double, double>> xy;
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * kPi * i / n;
        const double r = 100.0 * unit(gen);
        xy.push_back({r * std::cos(t), r * std::sin(t)});
    }
    double foot = 0.0;
    for (size_t k = 0; k < xy.size(); ++k)
        foot += xy[k].first * xy[(k + 1) % xy.size()].second - xy[k].second * xy[(k + 1) % xy.size()].first;
    foot /= 2.0;
    const Result r = Compute(Uniform(xy, 40.0 * kPi / 180.0));
    double area = 0.0;
    std::vector<int> perEdge(n, 0);
    for (size_t k = 0; k < r.faces.size(); ++k) {
        area += PlanArea(r.faces[k]);
        perEdge[static_cast<size_t>(r.plates[k].number)] += 1;
    }
    EXPECT_NEAR(area, foot, std::fabs(foot) * 1e-9);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(perEdge[static_cast<size_t>(i)], 1) << "edge " << i;
}

TEST(AecRoofKeptEvents, WavyOutlinesCoverTheirFootprint)
{
    // The faces' plan areas sum to the footprint's (shoelace of the input).
    for (int n : {100, 300}) {
        const auto xy = Wavy(n, 11);
        double foot = 0.0;
        for (size_t k = 0; k < xy.size(); ++k) {
            const auto& p = xy[k];
            const auto& q = xy[(k + 1) % xy.size()];
            foot += p.first * q.second - p.second * q.first;
        }
        foot /= 2.0;
        const Result r = Compute(Uniform(xy, 40.0 * kPi / 180.0));
        double area = 0.0;
        for (const auto& f : r.faces)
            area += PlanArea(f);
        EXPECT_NEAR(area, foot, std::fabs(foot) * 1e-9) << n;
    }
}

} // namespace

// Spiky wavy outlines (radius 100 +/- 10 % from the raw output of a fixed
// Mersenne twister, every edge at 40 degrees) on which a short edge nearly in
// line with its long neighbour once came within the point tolerance of that
// neighbour's line just below its own collapse: the vertex between them was
// dropped, the merged edge took the short edge's plane and the long edge's
// face was lost; on others the two ends of a vanishing edge missed each
// other. Each face must lie on its edge's closed-form plane, their plan areas
// must sum to the footprint's shoelace area within 1e-9 relative, and plain
// passes must give the same faces and lines. Each outline is a case of its
// own, so that the long ones run side by side.
namespace {
struct SpikyWavyCase {
    int n;
    unsigned seed;
};

class AecRoofSpikyWavy : public ::testing::TestWithParam<SpikyWavyCase> {};
} // namespace

TEST_P(AecRoofSpikyWavy, OutlinesKeepEveryFace)
{
    const SpikyWavyCase c = GetParam();
    SCOPED_TRACE(std::to_string(c.n) + " vertices, seed " + std::to_string(c.seed));
    std::mt19937 gen(c.seed);
    roofcheck::Footprint fp;
    for (int k = 0; k < c.n; ++k) {
        const double u = static_cast<double>(gen()) / 4294967295.0 * 2.0 - 1.0;
        const double r = 100.0 * (1.0 + 0.1 * u);
        const double a = 2.0 * kPi * k / c.n;
        fp.push_back({r * std::cos(a), r * std::sin(a), {{40.0 * kPi / 180.0, 0.0}}});
    }
    const roofcheck::Roof kept = roofcheck::compute(fp, {0, false, 1, false});
    ASSERT_EQ(kept.calculated, 1);
    EXPECT_EQ(kept.error, kAecRoofErrNone);
    const std::vector<std::string> bad = roofcheck::invariants(fp, kept);
    EXPECT_TRUE(bad.empty()) << roofcheck::joined(bad);
    std::vector<int> perEdge(static_cast<size_t>(c.n), 0);
    for (const roofcheck::Face& f : kept.faces)
        if (f.number >= 0 && f.number < c.n)
            perEdge[static_cast<size_t>(f.number)] += 1;
    for (int k = 0; k < c.n; ++k)
        EXPECT_EQ(perEdge[static_cast<size_t>(k)], 1) << "edge " << k;
    const roofcheck::Roof plain = roofcheck::compute(fp, {0, false, 1, true});
    EXPECT_EQ(roofcheck::canonical(plain.faces), roofcheck::canonical(kept.faces));
    EXPECT_EQ(roofcheck::canonical(plain.lines), roofcheck::canonical(kept.lines));
}

// A spiky wavy outline of 1,000 vertices (seed 23, as above) where a fast
// reflex vertex's event on the far edge is averaged into a level with
// others a fraction of the tolerance below it: the vertex then stands more
// than the tolerance off that edge, its split was missed and its face and
// two neighbours' were lost. Kept events only: every edge keeps one face,
// each on its edge's closed-form plane, tiling the footprint.
TEST(AecRoofKeptEvents, AFastReflexVertexSplitsTheEdgeItsEventReaches)
{
    const int n = 1000;
    std::mt19937 gen(23u);
    roofcheck::Footprint fp;
    for (int k = 0; k < n; ++k) {
        const double u = static_cast<double>(gen()) / 4294967295.0 * 2.0 - 1.0;
        const double r = 100.0 * (1.0 + 0.1 * u);
        const double a = 2.0 * kPi * k / n;
        fp.push_back({r * std::cos(a), r * std::sin(a), {{40.0 * kPi / 180.0, 0.0}}});
    }
    const roofcheck::Roof kept = roofcheck::compute(fp, {0, false, 1, false});
    ASSERT_EQ(kept.calculated, 1);
    EXPECT_EQ(kept.error, kAecRoofErrNone);
    const std::vector<std::string> bad = roofcheck::invariants(fp, kept);
    EXPECT_TRUE(bad.empty()) << roofcheck::joined(bad);
    std::vector<int> perEdge(static_cast<size_t>(n), 0);
    for (const roofcheck::Face& f : kept.faces)
        if (f.number >= 0 && f.number < n)
            perEdge[static_cast<size_t>(f.number)] += 1;
    for (int k = 0; k < n; ++k)
        EXPECT_EQ(perEdge[static_cast<size_t>(k)], 1) << "edge " << k;
}

// 400/27 and 550/6 hold a short edge between two fast reflex vertices whose
// events, averaged into one level, left them more than the tolerance apart:
// the collapse was missed and the contour folded.
INSTANTIATE_TEST_SUITE_P(Outlines, AecRoofSpikyWavy,
    ::testing::Values(SpikyWavyCase{150, 57}, SpikyWavyCase{300, 30}, SpikyWavyCase{400, 23}, SpikyWavyCase{450, 20},
        SpikyWavyCase{500, 26}, SpikyWavyCase{400, 27}, SpikyWavyCase{550, 6}),
    [](const ::testing::TestParamInfo<SpikyWavyCase>& info) {
        return std::to_string(info.param.n) + "Vertices" + "Seed" + std::to_string(info.param.seed);
    });
