#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/poly/KtGePolyBoolean.h"
#include "geometry/poly/KtGePolyClipUID.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/poly/tests/KtGePolyTestShapes.h"

namespace {

constexpr double kPi = 3.141592653589793;

KtGePolygon Rect(double x0, double y0, double x1, double y1)
{
    return KtGePolygon(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y0, 0), KtGePoint3d(x1, y1, 0), KtGePoint3d(x0, y1, 0));
}

KtGePolygon Circle(double cx, double cy, double r)
{
    const KtGePoint3d pts[] = {KtGePoint3d(cx - r, cy, 0), KtGePoint3d(cx + r, cy, 0)};
    const KtGeVertex v[] = {KtGeVertex(1.0, 0u), KtGeVertex(1.0, 0u)};
    KtGePolygon c;
    c.SetPointsVertices(2, pts, v);
    c.SetBulgeNormal(AcGeVector3d(0, 0, 1));
    return c;
}

TEST(KtGePolyBoolean, SettingsStartAtZeroAndReturnWhatTheyStore)
{
    KtGePolyBoolean op;
    EXPECT_EQ(op.MaxPolyPoints(), 0u);
    EXPECT_EQ(op.MaxBulgeSegments(), 0u);
    EXPECT_EQ(op.ReconstructArcs(), 0);
    EXPECT_EQ(op.SetMaxPolyPoints(500), 500u);
    EXPECT_EQ(op.SetMaxPolyLoops(7), 7u);
    EXPECT_EQ(op.SetMaxBulgeSegments(16), 16u);
    EXPECT_EQ(op.SetReconstructArcs(1), 1);
    EXPECT_EQ(op.MaxPolyLoops(), 7u);
    EXPECT_EQ(op.ArcInfoArray()->GetSize(), 0);
}

struct BoolRow {
    const char* name;
    KtGePolygon a, b;
    KtGePolyBoolean::EClipType type;
    int result;
    double area;
    double minX; // the result's extent starts here (which operand it came from)
};

TEST(KtGePolyBoolean, SquareCases)
{
    const BoolRow rows[] = {
        {"disjoint union", Rect(0, 0, 1, 1), Rect(3, 3, 4, 4), KtGePolyBoolean::kUnion, 0, 0, 0},
        {"corner union", Rect(0, 0, 2, 2), Rect(1, 1, 3, 3), KtGePolyBoolean::kUnion, 1, 7, 0},
        {"corner intersection", Rect(0, 0, 2, 2), Rect(1, 1, 3, 3), KtGePolyBoolean::kIntersection, 1, 1, 1},
        {"corner difference: second minus first", Rect(0, 0, 2, 2), Rect(1, 1, 3, 3), KtGePolyBoolean::kDifference, 1,
            3, 1},
        {"exchanged: first minus second", Rect(1, 1, 3, 3), Rect(0, 0, 2, 2), KtGePolyBoolean::kDifference, 1, 3, 0},
        {"covered entirely", Rect(0, 0, 5, 5), Rect(1, 1, 2, 2), KtGePolyBoolean::kDifference, 0, 0, 0},
        {"apart difference", Rect(0, 0, 1, 1), Rect(3, 3, 4, 4), KtGePolyBoolean::kDifference, 0, 0, 0},
        {"unknown type", Rect(0, 0, 2, 2), Rect(1, 1, 3, 3), static_cast<KtGePolyBoolean::EClipType>(7), 0, 0, 0},
    };
    for (const BoolRow& r : rows) {
        KtGePolyBoolean op;
        KtGePolygon out = Rect(-9, -9, -8, -8);
        EXPECT_EQ(op.Process(r.type, r.a, r.b, out), r.result) << r.name;
        if (r.result == 0) {
            EXPECT_EQ(out.Point(0)->x, -9.0) << r.name; // untouched
            continue;
        }
        EXPECT_NEAR(out.Area2D(), r.area, 1e-9) << r.name;
        EXPECT_NEAR(out.Extent().Min().x, r.minX, 1e-12) << r.name;
    }
}

TEST(KtGePolyBoolean, SeveralPiecesArePackedAndSplitBackWithTheirHoles)
{
    // A bar with two holes and an upside-down U: the intersection is two
    // squares, each with its hole.
    KtGePolygon bar = Rect(0, 0, 10, 4);
    bar.AddHole(Poly({{1, 1}, {1, 3}, {3, 3}, {3, 1}}));
    bar.AddHole(Poly({{7, 1}, {7, 3}, {9, 3}, {9, 1}}));
    KtGePolygon u = Poly({{0, 0}, {4, 0}, {4, 5}, {6, 5}, {6, 0}, {10, 0}, {10, 6}, {0, 6}});
    KtGePolyBoolean op;
    KtGePolygon out;
    ASSERT_EQ(op.Process(KtGePolyBoolean::kIntersection, bar, u, out), 1);
    CUIntArray counts;
    ASSERT_EQ(out.GetLoopCounts(counts), 4);
    // Every loop after the first starts with the loop-header flag.
    unsigned at = 0;
    for (int k = 0; k < counts.GetSize(); ++k) {
        EXPECT_TRUE(out.Vertex(at)->isLoopHeader()) << k;
        at += counts[k];
    }
    KtGePolygonList pieces;
    ASSERT_EQ(KtGePolygon::MakePolygonsFromPoly(out, pieces), 2);
    for (const KtGePolygon* p : pieces) {
        EXPECT_EQ(p->NumberHoles(), 1);
        EXPECT_NEAR(p->Area2D(), 16 - 4, 1e-9);
    }
    pieces.Purge();
}

// The arc of a bulge vertex from p to q: centre and radius.
void BulgeArc(const KtGePoint3d& p, const KtGePoint3d& q, double b, AcGePoint2d& c, double& r)
{
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    const double theta = 4 * std::atan(b);
    r = chord / (2 * std::fabs(std::sin(theta / 2)));
    const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
    const double h = r * std::cos(theta / 2); // signed distance from the chord's middle to the centre
    const double nx = -(q.y - p.y) / chord, ny = (q.x - p.x) / chord;
    c = AcGePoint2d(mx + nx * h, my + ny * h);
}

TEST(KtGePolyBoolean, UnionOfACircleAndASquareBringsTheArcsBack)
{
    const KtGePolygon circle = Circle(0, 0, 2);
    const KtGePolygon square = Rect(1, -1, 4, 1);
    KtGePolyBoolean op;
    op.SetMaxBulgeSegments(32);
    op.SetReconstructArcs(1);
    KtGePolygon out;
    ASSERT_EQ(op.Process(KtGePolyBoolean::kUnion, circle, square, out), 1);
    ASSERT_TRUE(out.HasVertexData());
    int arcs = 0;
    double sweep = 0;
    const unsigned n = out.NumberPoints();
    // The arcs end where the square's edges cross the cut circle's chords,
    // which lie inside the circle by at most one cut segment's sagitta.
    const double sagitta = 2 * (1 - std::cos(kPi / KtGePoly::CalcSegsInBulge(KtGeAngle(kPi), 32) / 2));
    EXPECT_LT(n, 12u); // not the short segments of the cut
    for (unsigned i = 0; i < n; ++i) {
        const double b = out.Vertex(i)->bulge;
        if (std::fabs(b) < 1e-6)
            continue;
        ++arcs;
        AcGePoint2d c;
        double r;
        BulgeArc(*out.Point(i), *out.Point((i + 1) % n), b, c, r);
        EXPECT_NEAR(r, 2.0, sagitta) << i;
        EXPECT_NEAR(c.x, 0.0, sagitta) << i;
        EXPECT_NEAR(c.y, 0.0, sagitta) << i;
        // Each arc starts on the circle itself.
        EXPECT_NEAR(std::hypot(out.Point(i)->x, out.Point(i)->y), 2.0, 1e-9) << i;
        sweep += 4 * std::atan(std::fabs(b));
    }
    EXPECT_GE(arcs, 1);
    // Outside the square the circle runs from -30 degrees to +30 degrees
    // the long way: 300 degrees of arc.
    EXPECT_NEAR(sweep, 2 * kPi * 300 / 360, sagitta);
    // The area: the circle plus the part of the square outside it.
    const double circleArea = kPi * 4;
    const double segment = 0.5 * 4 * (kPi / 3 - std::sin(kPi / 3)); // circle segment cut by x = sqrt 3
    const double squareInCircle = 2 * (std::sqrt(3.0) - 1) + segment;
    EXPECT_NEAR(out.Area2D(), circleArea + 6 - squareInCircle, 4 * sagitta);
}

TEST(KtGePolyBoolean, WithoutReconstructionTheEdgesStayStraight)
{
    const KtGePolygon circle = Circle(0, 0, 2);
    KtGePolygon far = Rect(1, 3, 2, 4);
    KtGePolygon square = Rect(1, -1, 4, 1);
    KtGePolyBoolean op;
    op.SetMaxBulgeSegments(32);
    KtGePolygon out;
    ASSERT_EQ(op.Process(KtGePolyBoolean::kIntersection, circle, square, out), 1);
    EXPECT_EQ(out.HasBulges(), 0);
    // Intersecting a circle with a box that covers it keeps every cut point.
    KtGePolygon big = Rect(-5, -5, 5, 5);
    ASSERT_EQ(op.Process(KtGePolyBoolean::kIntersection, circle, big, out), 1);
    const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(kPi), 32);
    EXPECT_EQ(out.NumberPoints(), 2 * n);
    EXPECT_EQ(op.Process(KtGePolyBoolean::kIntersection, circle, far, out), 0);
}

TEST(KtGePolyBoolean, AFullCircleStartingMidArcJoinsIntoItsFirstArc)
{
    // The circle cut into segments, its points turned so that the loop
    // starts in the middle of the lower half: the rebuilt loop is two arcs
    // again, the last chain joined into the first arc.
    KtGePolyBoolean op;
    KtGePolygon c = Circle(0, 0, 1);
    c.ConvertBulgesToSegments(16, op.ArcInfoArray());
    ASSERT_EQ(op.ArcInfoArray()->GetSize(), 2);
    const unsigned n = c.NumberPoints();
    std::vector<KtGePoint3d> turned;
    for (unsigned i = 0; i < n; ++i)
        turned.push_back(*c.Point((i + n / 4) % n));
    KtGePolygon src;
    src.SetPoints(n, turned.data());
    KtGePolygon out;
    ASSERT_EQ(op.MakePolygonWithArcs(&src, &out), 1);
    ASSERT_EQ(out.NumberPoints(), 2u);
    double sweep = 0;
    for (unsigned i = 0; i < 2; ++i)
        sweep += 4 * std::atan(out.Vertex(i)->bulge);
    EXPECT_NEAR(sweep, 2 * kPi, 1e-9);
    EXPECT_NEAR(out.Area2D(), kPi, 1e-9);
    // The source is unchanged.
    EXPECT_EQ(src.NumberPoints(), n);
}

TEST(KtGePolyBoolean, ProcessNIIsOneEngineCall)
{
    KtGePolyBoolean op;
    KtGePolygon a = Rect(0, 0, 2, 2), b = Rect(1, 1, 3, 3);
    KtGePolygonList list;
    EXPECT_EQ(op.ProcessNI(KtGePolyBoolean::kIntersection, a, b, list), 1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_NEAR(list.GetHead()->Area2D(), 1, 1e-12);
    list.Purge();
}

TEST(KtGePolyBoolean, ListOperations)
{
    KtGePolyBoolean op;
    KtGePolygonList first, second, result;
    first.AddTail(new KtGePolygon(Rect(0, 0, 2, 2)));
    first.AddTail(new KtGePolygon(Rect(10, 0, 11, 1))); // touches nothing
    second.AddTail(new KtGePolygon(Rect(1, 1, 3, 3)));
    second.AddTail(new KtGePolygon(Rect(20, 0, 21, 1))); // touches nothing
    ASSERT_EQ(op.ProcessUnion(first, second, result), 1);
    ASSERT_EQ(result.GetCount(), 3); // merged, untouched of first, pending of second
    double a = 0;
    for (const KtGePolygon* p : result)
        a += p->Area2D();
    EXPECT_NEAR(a, 7 + 1 + 1, 1e-9);
    result.Purge();
    ASSERT_EQ(op.ProcessDifference(first, second, result), 1);
    a = 0;
    for (const KtGePolygon* p : result)
        a += p->Area2D();
    EXPECT_NEAR(a, 3 + 1, 1e-9); // the cut square, and the untouched one copied
    result.Purge();
    // Nothing overlaps: union and difference give 0 and nothing.
    KtGePolygonList c, d;
    c.AddTail(new KtGePolygon(Rect(0, 0, 1, 1)));
    d.AddTail(new KtGePolygon(Rect(5, 5, 6, 6)));
    EXPECT_EQ(op.ProcessUnion(c, d, result), 0);
    EXPECT_EQ(op.ProcessDifference(c, d, result), 0);
    EXPECT_TRUE(result.IsEmpty());
    for (KtGePolygonList* l : {&first, &second, &c, &d})
        l->Purge();
}

// A band under a zigzag of m teeth, its height h: each of the zigzag's 2m
// long edges crosses every edge of the same band turned a quarter round.
std::vector<KtGePoint3d> Zigzag(int m, double h, bool turned)
{
    std::vector<KtGePoint3d> pts;
    auto put = [&](double x, double y) { pts.emplace_back(turned ? y : x, turned ? x : y, 0); };
    put(0, -1);
    put(h, -1);
    for (int j = 0; j <= 2 * m; ++j)
        put(h - j * h / (2 * m), j % 2 == 0 ? h : 0);
    return pts;
}

// Operands crossing each other too often for the clip engine's limits make
// it give up; a boolean with such a pair among others then fails whole,
// its output untouched, rather than answering the other pairs as if that one
// did not meet.
TEST(KtGePolyBoolean, AClipThatGivesUpFailsTheWholeOperation)
{
    const int m = 200;
    std::vector<KtGePoint3d> a = Zigzag(m, 100, false), b = Zigzag(m, 100, true);
    KtGePolygon bandA, bandB;
    bandA.SetPoints(static_cast<unsigned>(a.size()), a.data());
    bandB.SetPoints(static_cast<unsigned>(b.size()), b.data());
    {
        KtGePolyClipUID engine;
        KtGePolygonList out;
        KtGePolygon x = bandA, y = bandB;
        EXPECT_EQ(engine.Clip(KtGePolyClipUID::kUnion, x, y, out), 0);
        EXPECT_EQ(engine.GaveUp(), 1);
        KtGePolygon s = Rect(200, 0, 202, 2), t = Rect(201, 1, 203, 3);
        EXPECT_EQ(engine.Clip(KtGePolyClipUID::kUnion, s, t, out), 1);
        EXPECT_EQ(engine.GaveUp(), 0);
        out.Purge();
    }
    // Each operand: its band, and a square far off that meets the other's.
    KtGePolygon first = bandA, second = bandB;
    first.Concat(Rect(200, 0, 202, 2));
    second.Concat(Rect(201, 1, 203, 3));
    for (auto type : {KtGePolyBoolean::kUnion, KtGePolyBoolean::kIntersection, KtGePolyBoolean::kDifference}) {
        SCOPED_TRACE(static_cast<int>(type));
        KtGePolyBoolean op;
        KtGePolygon out = Rect(7, 7, 8, 8);
        EXPECT_EQ(op.Process(type, first, second, out), 0);
        ASSERT_EQ(out.NumberPoints(), 4u);
        EXPECT_EQ(out.Point(0)->x, 7.0);
        // The squares alone still work.
        KtGePolygon squares;
        EXPECT_EQ(op.Process(type, Rect(200, 0, 202, 2), Rect(201, 1, 203, 3), squares), 1);
        EXPECT_NEAR(squares.Area2D(), type == KtGePolyBoolean::kUnion ? 7.0 : type == KtGePolyBoolean::kIntersection ? 1.0 : 3.0,
            1e-9);
    }
}

// A regular n-gon about the origin with a vertex on each axis (n a multiple
// of four): the y axis halves it exactly.
KtGePolygon RegularPolygon(int n, double r)
{
    std::vector<KtGePoint3d> pts;
    for (int k = 0; k < n; ++k) {
        const double t = 2 * kPi * k / n;
        pts.emplace_back(r * std::cos(t), r * std::sin(t), 0);
    }
    pts[static_cast<size_t>(n / 4)] = KtGePoint3d(0, r, 0);
    pts[static_cast<size_t>(3 * n / 4)] = KtGePoint3d(0, -r, 0);
    KtGePolygon p;
    p.SetPoints(static_cast<unsigned>(n), pts.data());
    return p;
}

// Each boolean's answer is its own, whatever ran before it on its thread and
// whatever runs beside it on others: a large one, then small ones, on four
// threads at once, each at its own scale.
TEST(KtGePolyBoolean, CallsAfterLargerOnesAndOnOtherThreadsGiveTheirOwnAnswers)
{
    constexpr int kSides = 4000;
    auto run = [](double s, int& wrong) {
        KtGePolyBoolean op;
        const KtGePolygon big = RegularPolygon(kSides, 100 * s);
        const KtGePolygon right = Rect(0, -200 * s, 200 * s, 200 * s);
        const double half = 0.25 * kSides * (100 * s) * (100 * s) * std::sin(2 * kPi / kSides);
        const KtGePolygon sq = Rect(0, 0, 10 * s, 10 * s), cut = Rect(5 * s, -5 * s, 15 * s, 15 * s);
        for (int round = 0; round < 4; ++round) {
            KtGePolygon out;
            // The left half of the n-gon: the second operand minus the first.
            if (op.Process(KtGePolyBoolean::kDifference, right, big, out) != 1
                || std::fabs(out.Area2D() - half) > 1e-9 * half)
                ++wrong;
            for (int t = 0; t < 3; ++t) {
                const auto type = static_cast<KtGePolyBoolean::EClipType>(t);
                const double expected = (type == KtGePolyBoolean::kUnion ? 250 : 50) * s * s;
                KtGePolygon small;
                if (op.Process(type, cut, sq, small) != 1 || std::fabs(small.Area2D() - expected) > 1e-9 * expected)
                    ++wrong;
            }
        }
    };
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back(run, 1.0 + 0.5 * k, std::ref(wrong[static_cast<size_t>(k)]));
    for (std::thread& t : threads)
        t.join();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(wrong[static_cast<size_t>(k)], 0) << "thread " << k;
}

TEST(KtGePolyBoolean, BadOperandsGiveZero)
{
    const double nan = std::nan("");
    KtGePolyBoolean op;
    op.SetMaxBulgeSegments(1u << 31);
    op.SetReconstructArcs(1);
    KtGePolygon sq = Rect(0, 0, 1, 1);
    KtGePolygon none;
    KtGePolygon same(KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(1, 1, 0));
    KtGePolygon bad(KtGePoint3d(0, 0, 0), KtGePoint3d(nan, 0, 0), KtGePoint3d(1, 1, 0));
    KtGePolygon huge = Rect(-1e300, -1e300, 1e300, 1e300);
    for (const KtGePolygon* p : {&none, &same, &bad}) {
        for (int t = 0; t < 3; ++t) {
            KtGePolygon out = Rect(7, 7, 8, 8);
            EXPECT_EQ(op.Process(static_cast<KtGePolyBoolean::EClipType>(t), *p, sq, out), 0);
            EXPECT_EQ(out.Point(0)->x, 7.0);
        }
    }
    KtGePolygon out;
    op.Process(KtGePolyBoolean::kUnion, huge, sq, out); // no crash, no hang
}

} // namespace

namespace {

double SumOfAreas(const KtGePolygonList& list)
{
    double a = 0;
    for (const KtGePolygon* p : list)
        a += p->Area2D();
    return a;
}

// A triangle whose tip lies inside a square by less than the clip engine's
// point-merge distance: the two crossings of the square's edge merge, the
// outline pinches there, and the union comes back as two polygons touching
// at one point. Both are the union: square 16 plus triangle 8.
TEST(KtGePolyBoolean, AUnionThatPinchesKeepsEveryPolygon)
{
    for (double e : {5e-10, 1e-9, 1.5e-9}) {
        SCOPED_TRACE(e);
        const KtGePolygon square = Rect(0, 0, 4, 4);
        const KtGePolygon triangle = Poly({{4 - e, 2}, {8, 0}, {8, 4}});
        KtGePolyBoolean op;
        KtGePolygonList first, second, result;
        first.AddTail(new KtGePolygon(square));
        second.AddTail(new KtGePolygon(triangle));
        ASSERT_EQ(op.ProcessUnion(first, second, result), 1);
        EXPECT_NEAR(SumOfAreas(result), 24, 1e-6);
        result.Purge();
        // The operands the other way round.
        ASSERT_EQ(op.ProcessUnion(second, first, result), 1);
        EXPECT_NEAR(SumOfAreas(result), 24, 1e-6);
        result.Purge();
        first.Purge();
        second.Purge();
        // Through Process: the pieces are packed into one polygon, which
        // splits back into both.
        KtGePolygon out;
        ASSERT_EQ(op.Process(KtGePolyBoolean::kUnion, square, triangle, out), 1);
        KtGePolygonList pieces;
        KtGePolygon::MakePolygonsFromPoly(out, pieces);
        EXPECT_NEAR(SumOfAreas(pieces), 24, 1e-6);
        pieces.Purge();
    }
}

} // namespace

namespace {

// The square (0, 0)-(2, 2) with bulge 1000 on one edge: that edge becomes a
// circle of radius about 500 through its ends, all but a sliver of it
// outside the square. United with the square (1, 1)-(3, 3), with the arcs
// rebuilt. A cut segment of so large a circle has a sagitta of units, so
// corners of both squares lie within the on-arc tolerance of the circle
// (they must stay corners), and the other square's edges cross the cut's
// chords well inside the circle (the rebuilt arc must still end on it).
struct BigBulgeRow {
    const char* name;
    unsigned edge; // 0 bottom, 1 right, 2 top, 3 left
    unsigned segments;
};

TEST(KtGePolyBoolean, ALargeArcKeepsTheCornersNearItsCircle)
{
    const double theta = 4 * std::atan(1000.0);
    const double r = 1 / std::sin(theta / 2); // chord 2
    const double segment = (theta - std::sin(theta)) * r * r / 2;
    const double first = 4 + segment; // the square and the disc less its cap inside the square
    // Right edge: the disc's centre is (2 + d, 1). Of the strip 2 <= x <= 3,
    // 1 <= y <= 3 the disc covers u = y - 1 in [0, 1] whole and from
    // x = cx - sqrt(r^2 - u^2) on for u in [1, 2].
    const double d = std::sqrt(r * r - 1), cx = 2 + d;
    auto f = [r](double u) { return (u * std::sqrt(r * r - u * u) + r * r * std::asin(u / r)) / 2; };
    const double covered = 1 + (3 - cx) + f(2) - f(1);
    const double sideUnion = first + 1 + (2 - covered);
    const BigBulgeRow rows[] = {
        {"bottom, 16", 0, 16}, {"bottom, 64", 0, 64}, {"left, 16", 3, 16}, {"left, 64", 3, 64},
        {"right, 8", 1, 8}, {"right, 16", 1, 16}, {"right, 64", 1, 64}, {"top, 16", 2, 16}, {"top, 128", 2, 128},
    };
    for (const BigBulgeRow& row : rows) {
        KtGePolygon square = Rect(0, 0, 2, 2);
        square.SetBulgeAt(row.edge, 1000);
        ASSERT_NEAR(square.Area2D(), first, 1e-6) << row.name;
        KtGePolyBoolean op;
        op.SetMaxBulgeSegments(row.segments);
        op.SetReconstructArcs(1);
        KtGePolygon out;
        ASSERT_EQ(op.Process(KtGePolyBoolean::kUnion, square, Rect(1, 1, 3, 3), out), 1) << row.name;
        // Away from the circle the other square adds its three units; beside
        // it (right and top), what the disc does not cover of them.
        const double expected = row.edge == 0 || row.edge == 3 ? first + 3 : sideUnion;
        EXPECT_NEAR(out.Area2D(), expected, 1e-3) << row.name;
        // Each point of the result is a corner of the squares or a crossing
        // of their edges (whole numbers), or lies on the circle.
        const AcGePoint2d centre[] = {{1, -d}, {2 + d, 1}, {1, 2 + d}, {-d, 1}};
        const AcGePoint2d c = centre[row.edge];
        EXPECT_EQ(out.HasBulges(), 1) << row.name;
        for (unsigned i = 0; i < out.NumberPoints(); ++i) {
            const KtGePoint3d& p = *out.Point(i);
            const bool whole = std::fabs(p.x - std::round(p.x)) < 1e-9 && std::fabs(p.y - std::round(p.y)) < 1e-9;
            const bool onCircle = std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r) < 1e-9;
            EXPECT_TRUE(whole || onCircle) << row.name << ": point " << i << " (" << p.x << ", " << p.y << ")";
        }
    }
}

} // namespace

namespace {

// An outline of points some 1e306 units out with bulges of all but a full
// circle: cut into segments, its collinear pieces, far beyond what the
// tolerance tells apart, cut each other back and forth at the same few
// nodes while its outline is built. The outline gives up, as at its budget,
// but at once: where each build used to scan four million places first
// (a tenth of a second in a checked build), forty booleans now end well
// within a second and a half.
TEST(KtGePolyBoolean, AnOutlineCuttingItselfInCirclesGivesUpSoon)
{
    const double points[][3] = {
        {0x1.f00007affffffp-1009, 0x0.00000007f7f00p-1022, 0x1.0003ff0000000p-847},
        {-0x1.000e7e7e7e7e7p+769, 0x0.000000100003fp-1022, 0x0.0000000080000p-1022},
        {0x0.0p+0, 0x0.03f0000000000p-1022, 0x1.00000003b00c4p+1009},
        {0x1.f7f7f7f7f7f7fp+1016, 0x1.f7f7f7f7f7f2bp+1016, 0x1.f7f7f7f7f7f7fp+1016},
        {0x1.f7f7f7f7f7f7fp+1016, 0x1.f7f7f7f7f7f7fp+1016, 0x1.f7f7f7f7f7f7fp+1016},
        {0x1.f7f7f7f7f7f7fp+1016, 0x0.0000000000008p-1022, 0x1.0040040600000p+259},
        {0x0.0000800000001p-1022, 0x1.f7f0000000000p+1016, 0x1.f7f7f7f7f7f7fp+1016},
        {0x1.f7f7f7f7f7f7fp+1016, 0x1.f7f7f7f7f7f7fp+1016, 0x1.f7f7f7f7f7f7fp+1016},
        {0x0.00000087f7f7fp-1022, 0x1.f7f7f7f000000p+1016, 0x1.f7f7f7f7f7f7fp+1016},
        {0x0.0p+0, 0x0.0000040100000p-1022, 0x1.f7f7f7f7f0000p+1016},
    };
    std::vector<KtGePoint3d> pts;
    std::vector<KtGeVertex> verts;
    for (const auto& p : points) {
        pts.emplace_back(p[0], p[1], 0.0);
        verts.emplace_back(0.0, 0.0, p[2], 0u);
    }
    KtGePolygon outline;
    outline.SetPointsVertices(static_cast<unsigned>(pts.size()), pts.data(), verts.data());
    outline.SetBulgeNormal(AcGeVector3d(0, 0, 1));
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 40; ++round) {
        KtGePolyBoolean op;
        op.SetMaxBulgeSegments(8);
        op.SetReconstructArcs(round % 2);
        KtGePolygon out = Rect(7, 7, 8, 8);
        EXPECT_EQ(op.Process(KtGePolyBoolean::kUnion, outline, Rect(0, 0, 1, 1), out), 0);
        ASSERT_EQ(out.NumberPoints(), 4u);
        EXPECT_EQ(out.Point(0)->x, 7.0);
    }
    // A quarter of a second in a checked build; the sweep that went round in
    // circles took more than three. The bound leaves room for a busy machine.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 2.0);
}

} // namespace
