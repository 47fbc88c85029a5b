// The fill outline: the polyline itself when it needs no copy, its arcs cut
// into pieces and cached, the union of a wide polyline's faces against its
// area worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/polys/KtDbPoly.h"
#include "core/polys/tests/KtPolyTestRecord.h"
#include "core/polys/KtGeFacelist2d.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

void SetPoly(KtDbPoly& poly, std::vector<KtGePoint3d> points, std::uint32_t flags, double width,
             std::vector<KtGeVertex> vertices = {})
{
    ASSERT_EQ(SetFrom(poly, std::move(points), flags, std::move(vertices), width), KT_STATUS_OK);
}

// The shoelace area of the fill's loops (straight pieces only).
double Area(const KtGePoly& fill)
{
    double sum = 0.0;
    std::uint32_t start = 0;
    for (std::uint32_t i = 0; i < fill.m_count; ++i) {
        const bool lastOfLoop = i + 1 == fill.m_count ||
                                (fill.m_vertices && fill.m_vertices[i + 1].isLoopHeader());
        const KtGePoint3d& p = fill.m_points[i];
        const KtGePoint3d& q = lastOfLoop ? fill.m_points[start] : fill.m_points[i + 1];
        sum += p.x * q.y - q.x * p.y;
        if (lastOfLoop)
            start = i + 1;
    }
    return sum / 2;
}

TEST(KtGeFacelist2dFill, PlainClosedPolylineIsItsOwnFill)
{
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, KtDbPoly::kClosed, 0.0);
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    ASSERT_TRUE(list.GetFillPOLY(fill, false, 2, true));
    EXPECT_EQ(fill.m_points, poly.Points()) << "no copy";
    EXPECT_EQ(fill.m_count, 3u);
    EXPECT_TRUE(fill.isClosed());
    EXPECT_DOUBLE_EQ(Area(fill), 6.0);

    KtDbPoly open;
    SetPoly(open, {{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, 0, 0.0);
    KtGeFacelist2d openList(&open);
    EXPECT_FALSE(openList.GetFillPOLY(fill, false, 2, true)) << "an open poly has no fill without allowOpen";
    KtGeFacelist2d orphan;
    EXPECT_FALSE(orphan.GetFillPOLY(fill, true, 2, true));
}

TEST(KtGeFacelist2dFill, ArcsAreCutAndTheResultCached)
{
    // A unit square whose top edge, from (1, 1) to (0, 1), is a half circle
    // turning left (bulging up): area 1 + pi/8 less what the chords cut.
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, KtDbPoly::kClosed, 0.0,
            {KtGeVertex(), KtGeVertex(), KtGeVertex(1.0, 0), KtGeVertex()});
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    ASSERT_TRUE(list.GetFillPOLY(fill, false, 2, true));
    const double pi = std::acos(-1.0);
    const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(pi), 36) + 1;
    EXPECT_EQ(fill.m_count, 4 + (n - 1));
    EXPECT_EQ(fill.m_vertices, nullptr) << "one loop: no vertex data";
    // n chords of a half circle of radius 0.5 enclose n/2 r^2 sin(pi/n).
    EXPECT_NEAR(Area(fill), 1.0 + n / 2.0 * 0.25 * std::sin(pi / n), 1e-9);
    for (std::uint32_t i = 3; i < 3 + n - 1; ++i)
        EXPECT_NEAR(std::hypot(fill.m_points[i].x - 0.5, fill.m_points[i].y - 1.0), 0.5, 1e-12) << i;
    const KtGePoint3d* cached = fill.m_points;
    KtGePoly again;
    ASSERT_TRUE(list.GetFillPOLY(again, false, 2, true));
    EXPECT_EQ(again.m_points, cached);
    EXPECT_EQ(again.m_count, fill.m_count);
}

TEST(KtGeFacelist2dFill, WidePolylineFillsTheUnionOfItsFaces)
{
    // (0, 0) to (4, 0) to (4, 4), width 2: two mitred trapezoids of area 8
    // sharing the mitre edge, 16 together.
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}}, 0, 2.0);
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    EXPECT_FALSE(list.GetFillPOLY(fill, false, 2, true));
    ASSERT_TRUE(list.GetFillPOLY(fill, true, 2, true));
    EXPECT_TRUE(fill.isClosed());
    EXPECT_TRUE(list.Flags() & KtGeFacelist2d::kFillIsUnion);
    EXPECT_NEAR(std::fabs(Area(fill)), 16.0, 1e-6);
    ASSERT_TRUE(fill.m_vertices);
    for (std::uint32_t i = 1; i < fill.m_count; ++i)
        EXPECT_FALSE(fill.m_vertices[i].isLoopHeader()) << "one outline, not two loops side by side";
    // The L's outer corner (5, -1) and inner corner (3, 1) are on it.
    int corners = 0;
    for (std::uint32_t i = 0; i < fill.m_count; ++i)
        corners += fill.m_points[i].isEqualTo(KtGePoint3d(5, -1, 0)) || fill.m_points[i].isEqualTo(KtGePoint3d(3, 1, 0));
    EXPECT_EQ(corners, 2);
}

} // namespace

namespace {

TEST(KtGeFacelist2dFill, ThePolyCachesItsListPerLevelUntilItChanges)
{
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {4, 0, 0}}, 0, 2.0);
    KtGeFacelist2d* list = poly.GetFaceList(2);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Count(), 1u);
    EXPECT_EQ(poly.GetFaceList(2), list);
    EXPECT_EQ(list->Points()[list->Faces()[0].startLeft], KtGePoint3d(0, 1, 0));
    poly.SetWidth(4.0);
    KtGeFacelist2d* rebuilt = poly.GetFaceList(2);
    EXPECT_EQ(rebuilt->Points()[rebuilt->Faces()[0].startLeft], KtGePoint3d(0, 2, 0)) << "the change dropped the old list";
    EXPECT_EQ(poly.GetFaceList(0)->Level(), 0u);
}

} // namespace

// The outline of a strip of glued faces against two other methods: the
// booleans uniting one face at a time (the area), and the faces themselves
// (a point is in the union when it is in some face) on a grid of points.
#include <random>
#include <string>

#include "geometry/poly/KtGePolygon.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Wide {
    std::vector<KtGePoint3d> points;
    std::vector<KtGeVertex> vertices;
    bool closed = false;
};

enum class Kind { kMitres, kBevels, kHairpins, kArcs, kWidthSteps, kSelfCrossing, kClosed };

// A walk of random steps and turns; the kind picks the turns, widths and arcs.
Wide RandomWide(std::mt19937& rng, Kind kind)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto in = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
    Wide w;
    const int n = 2 + static_cast<int>(in(0, 7));
    double heading = in(0, 2 * kPi), x = in(-50, 50), y = in(-50, 50);
    const double width = in(0.3, 2.0);
    for (int k = 0; k < n; ++k) {
        w.points.emplace_back(x, y, 0);
        KtGeVertex v(width, width, 0.0, 0u);
        double turn = in(-1.4, 1.4);
        double step = in(1.5, 6.0);
        switch (kind) {
        case Kind::kMitres:
            break;
        case Kind::kBevels:
            turn = (unit(rng) < 0.5 ? 1 : -1) * in(2.2, 2.6);
            v = KtGeVertex(width * 1.5, width * 1.5, 0.0, 0u);
            break;
        case Kind::kHairpins:
            turn = unit(rng) < 0.5 ? kPi : (unit(rng) < 0.5 ? 1 : -1) * in(2.7, 3.1);
            break;
        case Kind::kArcs:
            // Tapers carry on from the width the last segment ended with.
            v.bulge = unit(rng) < 0.7 ? in(-0.8, 0.8) : 0.0;
            if (!w.vertices.empty())
                v.startWidth = w.vertices.back().endWidth;
            v.endWidth = unit(rng) < 0.3 ? in(0.2, 2.0) : v.startWidth;
            turn = in(-0.6, 0.6);
            break;
        case Kind::kWidthSteps:
            if (unit(rng) < 0.5)
                turn = 0;
            v.startWidth = v.endWidth = 0.4 * (1 + static_cast<int>(in(0, 3)));
            if (unit(rng) < 0.3)
                v.endWidth = unit(rng) < 0.5 ? 0.0 : in(0.2, 1.5);
            break;
        case Kind::kSelfCrossing:
            x = in(-5, 5);
            y = in(-5, 5);
            if (unit(rng) < 0.3)
                v.bulge = in(-1, 1);
            w.vertices.push_back(v);
            continue;
        case Kind::kClosed:
            turn = 2 * kPi / n * in(0.7, 1.3);
            if (unit(rng) < 0.4)
                v.bulge = in(-0.5, 0.5);
            break;
        }
        w.vertices.push_back(v);
        heading += turn;
        x += step * std::cos(heading);
        y += step * std::sin(heading);
    }
    w.closed = kind == Kind::kClosed;
    return w;
}

struct Loops {
    std::vector<std::vector<KtGePoint3d>> loops;
    // True when (px, py) is farther than d outside the loops' bounding box.
    bool FarFrom(double px, double py, double d) const
    {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        for (const auto& loop : loops)
            for (const KtGePoint3d& p : loop) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
        return px < x0 - d || px > x1 + d || py < y0 - d || py > y1 + d;
    }
};

Loops LoopsOf(const KtGePoint3d* points, const KtGeVertex* vertices, std::uint32_t count)
{
    Loops l;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i == 0 || (vertices && vertices[i].isLoopHeader()))
            l.loops.emplace_back();
        l.loops.back().push_back(points[i]);
    }
    return l;
}

// Even-odd over every loop.
bool Inside(const Loops& l, double px, double py)
{
    bool in = false;
    for (const auto& loop : l.loops)
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const KtGePoint3d& a = loop[i];
            const KtGePoint3d& b = loop[j];
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                in = !in;
        }
    return in;
}

double DistanceToEdges(const Loops& l, double px, double py)
{
    double best = 1e300;
    for (const auto& loop : l.loops)
        for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
            const double ax = loop[j].x, ay = loop[j].y, dx = loop[i].x - ax, dy = loop[i].y - ay;
            const double len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0;
            t = std::max(0.0, std::min(1.0, t));
            best = std::min(best, std::hypot(px - ax - t * dx, py - ay - t * dy));
        }
    return best;
}

double RegionArea(const KtGePoly& poly)
{
    KtGePolygonList list;
    KtGePolygon::MakePolygonsFromPoly(poly, list);
    double a = 0;
    for (const KtGePolygon* p : list)
        a += std::fabs(p->Area2D());
    list.Purge();
    return a;
}

KtGePoly PolyOf(const KtGePolygon& polygon)
{
    KtGePoly p;
    p.m_flags = KtGePoly::kClosed | (polygon.Vertices() ? KtGePoly::kHasVertexData : 0u);
    p.m_count = polygon.NumberPoints();
    p.m_points = const_cast<KtGePoint3d*>(polygon.Points());
    p.m_vertices = const_cast<KtGeVertex*>(polygon.Vertices());
    return p;
}

// The faces as loops, each tested on its own: in the union when in one.
std::vector<Loops> FaceLoops(const KtGeFacelist2d& list)
{
    std::vector<Loops> faces;
    const auto& pts = list.Points();
    for (const KtGeFace2d& f : list.Faces()) {
        if (f.Shape() == KtGeFace2d::kLine)
            continue;
        Loops l;
        l.loops.push_back({pts[f.startRight], pts[f.endRight], pts[f.endLeft]});
        if (f.Shape() == KtGeFace2d::kQuad)
            l.loops.back().push_back(pts[f.startLeft]);
        faces.push_back(l);
    }
    return faces;
}

struct Tally {
    int strips = 0, others = 0;
};

void CompareWithSecondMethods(const Wide& w, const std::string& what, Tally& tally)
{
    KtDbPoly poly;
    SetPoly(poly, w.points, w.closed ? KtDbPoly::kClosed : 0u, 0.0, w.vertices);
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    const bool ok = list.GetFillPOLY(fill, true, 2, true);
    if (list.Faces().empty() || list.IsSimple()) {
        EXPECT_FALSE(list.Flags() & KtGeFacelist2d::kFillIsUnion) << what;
        return;
    }
    KtGePolygon reference;
    ASSERT_TRUE(list.UniteFacesOneByOne(reference, 36)) << what;
    ASSERT_EQ(ok, reference.NumberPoints() > 1) << what;
    if (!ok)
        return;
    EXPECT_TRUE(fill.isClosed()) << what;
    EXPECT_TRUE(fill.hasVertexData()) << what;
    EXPECT_TRUE(list.Flags() & KtGeFacelist2d::kFillIsUnion) << what;
    const KtGePoly ref = PolyOf(reference);
    const double area = RegionArea(fill), refArea = RegionArea(ref);
    EXPECT_NEAR(area, refArea, 1e-9 * refArea) << what;

    std::vector<KtGePoint3d> strip;
    if (!list.StripOutline(strip)) {
        ++tally.others;
        return;
    }
    ++tally.strips;
    // A strip's fill is the one loop StripOutline gives.
    ASSERT_EQ(fill.m_count, strip.size()) << what;
    const Loops fast = LoopsOf(fill.m_points, fill.m_vertices, fill.m_count);
    const Loops slow = LoopsOf(ref.m_points, ref.m_vertices, ref.m_count);
    const std::vector<Loops> faces = FaceLoops(list);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const KtGePoint3d& p : list.Points()) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    constexpr int kSteps = 40;
    int inside = 0;
    for (int i = 0; i <= kSteps; ++i)
        for (int j = 0; j <= kSteps; ++j) {
            const double px = x0 + (x1 - x0) * (i + 0.37) / (kSteps + 1);
            const double py = y0 + (y1 - y0) * (j + 0.61) / (kSteps + 1);
            bool nearEdge = DistanceToEdges(fast, px, py) < 1e-6 || DistanceToEdges(slow, px, py) < 1e-6;
            bool inFace = false;
            for (const Loops& f : faces) {
                if (f.FarFrom(px, py, 1e-3))
                    continue;
                nearEdge = nearEdge || DistanceToEdges(f, px, py) < 1e-6;
                inFace = inFace || Inside(f, px, py);
            }
            if (nearEdge)
                continue;
            const bool in = Inside(fast, px, py);
            inside += in;
            EXPECT_EQ(in, inFace) << what << " at " << px << ", " << py;
            EXPECT_EQ(in, Inside(slow, px, py)) << what << " at " << px << ", " << py;
        }
    EXPECT_GT(inside, 0) << what << ": the grid missed the strip";
}

struct RandomCase {
    Kind kind;
    const char* name;
    bool stripsExpected; // some of these must take the strip path
};

class KtGeFacelist2dFillRandom : public ::testing::TestWithParam<RandomCase> {};

TEST_P(KtGeFacelist2dFillRandom, FillsTheSameRegionAsTheOneByOneUnion)
{
    const RandomCase& k = GetParam();
    std::mt19937 rng(1234u + static_cast<unsigned>(k.kind));
    Tally tally;
    for (int c = 0; c < 24; ++c)
        CompareWithSecondMethods(RandomWide(rng, k.kind), std::string(k.name) + " #" + std::to_string(c), tally);
    if (k.stripsExpected) {
        EXPECT_GT(tally.strips, 0) << k.name << ": the strip path was never taken";
    }
    if (k.kind == Kind::kClosed) {
        EXPECT_EQ(tally.strips, 0) << "a closed ring passes a point twice and is left to the booleans";
    }
    RecordProperty("strips", tally.strips);
    RecordProperty("booleans", tally.others);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KtGeFacelist2dFillRandom,
                         ::testing::Values(RandomCase{Kind::kMitres, "Mitres", true},
                                           RandomCase{Kind::kBevels, "Bevels", false},
                                           RandomCase{Kind::kHairpins, "Hairpins", false},
                                           RandomCase{Kind::kArcs, "Arcs", true},
                                           RandomCase{Kind::kWidthSteps, "WidthSteps", false},
                                           RandomCase{Kind::kSelfCrossing, "SelfCrossing", false},
                                           RandomCase{Kind::kClosed, "Closed", false}),
                         [](const ::testing::TestParamInfo<RandomCase>& info) { return std::string(info.param.name); });

TEST(KtGeFacelist2dFill, AStripOfGluedFacesIsItsOwnOutline)
{
    // (0, 0) to (4, 0) to (8, 3), width 2, mitred at (4, 0). Worked by hand:
    // the second segment's offsets run along (0.8, 0.6) through (4.6, -0.8)
    // and (3.4, 0.8), meeting y = -1 at x = 13/3 and y = 1 at x = 11/3; its
    // end corners are (8.6, 2.2) and (7.4, 3.8). A mitred strip of constant
    // width has the area width times length: 2 * (4 + 5).
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {4, 0, 0}, {8, 3, 0}}, 0, 2.0);
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    ASSERT_TRUE(list.GetFillPOLY(fill, true, 2, true));
    EXPECT_TRUE(fill.isClosed());
    ASSERT_TRUE(fill.hasVertexData());
    EXPECT_TRUE(list.Flags() & KtGeFacelist2d::kFillIsUnion);
    EXPECT_NEAR(Area(fill), 18.0, 1e-12) << "counter-clockwise";
    const KtGePoint3d expected[] = {{0, -1, 0}, {13.0 / 3, -1, 0}, {8.6, 2.2, 0},
                                    {7.4, 3.8, 0}, {11.0 / 3, 1, 0}, {0, 1, 0}};
    ASSERT_EQ(fill.m_count, 6u);
    std::uint32_t first = 0;
    while (first < 6 && std::hypot(fill.m_points[first].x - expected[0].x, fill.m_points[first].y - expected[0].y) > 1e-12)
        ++first;
    ASSERT_LT(first, 6u) << "the start corner is on the outline";
    for (std::uint32_t k = 0; k < 6; ++k) {
        const KtGePoint3d& p = fill.m_points[(first + k) % 6];
        EXPECT_NEAR(p.x, expected[k].x, 1e-12) << k;
        EXPECT_NEAR(p.y, expected[k].y, 1e-12) << k;
        EXPECT_FALSE(fill.m_vertices[k].isLoopHeader() && k > 0) << k;
    }
    KtGePoly again;
    ASSERT_TRUE(list.GetFillPOLY(again, true, 2, true));
    EXPECT_EQ(again.m_points, fill.m_points) << "cached";
    EXPECT_EQ(again.m_count, 6u);
    std::vector<KtGePoint3d> strip;
    EXPECT_TRUE(list.StripOutline(strip));

}

TEST(KtGeFacelist2dFill, AClosedRingIsLeftToTheBooleans)
{
    // A closed triangle of width 0.2, mitred at every corner (none is sharp
    // enough to bevel): a ring whose area is the width times the perimeter,
    // 0.2 * (6 + 2 sqrt 34), as the mitres' gains outside and losses inside
    // cancel. Its strip would pass its first corner twice.
    KtDbPoly ring;
    SetPoly(ring, {{0, 0, 0}, {6, 0, 0}, {3, 5, 0}}, KtDbPoly::kClosed, 0.2);
    KtGeFacelist2d list(&ring);
    ASSERT_TRUE(list.Build(2));
    std::vector<KtGePoint3d> strip{KtGePoint3d(1, 2, 3)};
    EXPECT_FALSE(list.StripOutline(strip));
    EXPECT_TRUE(strip.empty());
    KtGePoly fill;
    ASSERT_TRUE(list.GetFillPOLY(fill, true, 2, true));
    EXPECT_TRUE(list.Flags() & KtGeFacelist2d::kFillIsUnion);
    const double expected = 0.2 * (6 + 2 * std::sqrt(34.0));
    EXPECT_NEAR(RegionArea(fill), expected, 1e-9 * expected);
}

TEST(KtGeFacelist2dFill, ABedEdgeWithArcsIsOneStrip)
{
    // Straight 10 east, a quarter turn left of radius 4, 8 north, a quarter
    // turn right of radius 4, 6 east; width 1. Each arc is cut into n chords
    // of 8 sin(pi / 4n). Every face of a mitred strip of constant width has
    // the width times its piece's length as its area, so the fill has the
    // width times the length of the cut centreline.
    const double q = std::tan(kPi / 8);
    KtDbPoly poly;
    SetPoly(poly, {{0, 0, 0}, {10, 0, 0}, {14, 4, 0}, {14, 12, 0}, {18, 16, 0}, {24, 16, 0}}, 0, 0.0,
            {KtGeVertex(1, 1, 0, 0), KtGeVertex(1, 1, q, 0), KtGeVertex(1, 1, 0, 0), KtGeVertex(1, 1, -q, 0),
             KtGeVertex(1, 1, 0, 0), KtGeVertex(1, 1, 0, 0)});
    KtGeFacelist2d list(&poly);
    KtGePoly fill;
    ASSERT_TRUE(list.GetFillPOLY(fill, true, 2, true));
    std::vector<KtGePoint3d> strip;
    EXPECT_TRUE(list.StripOutline(strip));
    const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(kPi / 2), 36) + 1;
    const double length = 24 + 2 * n * 8 * std::sin(kPi / (4 * n));
    EXPECT_NEAR(Area(fill), length, 1e-9 * length);
    KtGePolygon reference;
    ASSERT_TRUE(list.UniteFacesOneByOne(reference, 36));
    EXPECT_NEAR(RegionArea(PolyOf(reference)), length, 1e-9 * length);
}

} // namespace
