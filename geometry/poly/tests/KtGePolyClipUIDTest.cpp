#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "geometry/poly/KtGePolyClipUID.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/poly/tests/KtGePolyTestShapes.h"

namespace {

KtGePolygon Rect(double x0, double y0, double x1, double y1)
{
    return KtGePolygon(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y0, 0), KtGePoint3d(x1, y1, 0), KtGePoint3d(x0, y1, 0));
}

double TotalArea(const KtGePolygonList& list)
{
    double a = 0;
    for (const KtGePolygon* p : list)
        a += p->Area2D();
    return a;
}

int TotalHoles(const KtGePolygonList& list)
{
    int h = 0;
    for (const KtGePolygon* p : list)
        h += p->NumberHoles();
    return h;
}

struct ClipRow {
    const char* name;
    double a[4]; // first operand, x0 y0 x1 y1
    double b[4]; // second operand
    int type;
    int result;
    int polygons;
    double area;
    int holes;
};

// Expected areas are those of the plain rectangles' set operations.
const ClipRow kClipRows[] = {
    {"corner only: union", {0, 0, 1, 1}, {1, 1, 2, 2}, 0, 0, 0, 0, 0},
    {"corner only: intersection", {0, 0, 1, 1}, {1, 1, 2, 2}, 1, 0, 0, 0, 0},
    {"side by side: union", {0, 0, 1, 1}, {1, 0, 2, 1}, 0, 1, 1, 2, 0},
    {"side by side: intersection", {0, 0, 1, 1}, {1, 0, 2, 1}, 1, 0, 0, 0, 0},
    {"inside: union", {1, 1, 2, 2}, {0, 0, 3, 3}, 0, 1, 1, 9, 0},
    {"inside: intersection", {1, 1, 2, 2}, {0, 0, 3, 3}, 1, 1, 1, 1, 0},
    {"inside: difference makes a hole", {1, 1, 2, 2}, {0, 0, 3, 3}, 2, 1, 1, 8, 1},
    {"inside: covered second operand", {0, 0, 3, 3}, {1, 1, 2, 2}, 2, 1, 0, 0, 0},
    {"identical: union", {0, 0, 1, 1}, {0, 0, 1, 1}, 0, 1, 1, 1, 0},
    {"identical: intersection", {0, 0, 1, 1}, {0, 0, 1, 1}, 1, 1, 1, 1, 0},
    {"identical: difference", {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 1, 0, 0, 0},
    {"corner overlap: union", {0, 0, 2, 2}, {1, 1, 3, 3}, 0, 1, 1, 7, 0},
    {"corner overlap: intersection", {0, 0, 2, 2}, {1, 1, 3, 3}, 1, 1, 1, 1, 0},
    {"corner overlap: difference", {0, 0, 2, 2}, {1, 1, 3, 3}, 2, 1, 1, 3, 0},
    {"cross: union", {0, 1, 3, 2}, {1, 0, 2, 3}, 0, 1, 1, 5, 0},
    {"cross: intersection", {0, 1, 3, 2}, {1, 0, 2, 3}, 1, 1, 1, 1, 0},
    {"cross: difference splits the second", {0, 1, 3, 2}, {1, 0, 2, 3}, 2, 1, 2, 2, 0},
    {"apart", {0, 0, 1, 1}, {5, 5, 6, 6}, 0, 0, 0, 0, 0},
    {"sharing part of an edge: union", {0, 0, 2, 1}, {1, 1, 3, 2}, 0, 1, 1, 4, 0},
    {"edge inside an edge: union", {0, 0, 3, 1}, {1, 1, 2, 2}, 0, 1, 1, 4, 0},
    {"overlap along an edge: difference", {0, 0, 1, 2}, {0, 0, 3, 1}, 2, 1, 1, 2, 0},
};

TEST(KtGePolyClipUID, RectangleCases)
{
    for (const ClipRow& r : kClipRows) {
        KtGePolygon a = Rect(r.a[0], r.a[1], r.a[2], r.a[3]);
        KtGePolygon b = Rect(r.b[0], r.b[1], r.b[2], r.b[3]);
        KtGePolyClipUID engine;
        KtGePolygonList out;
        EXPECT_EQ(engine.Clip(r.type, a, b, out), r.result) << r.name;
        EXPECT_EQ(out.GetCount(), r.polygons) << r.name;
        EXPECT_NEAR(TotalArea(out), r.area, 1e-9) << r.name;
        EXPECT_EQ(TotalHoles(out), r.holes) << r.name;
        out.Purge();
    }
}

TEST(KtGePolyClipUID, SideBySideUnionKeepsTheSharedEdgesEnds)
{
    KtGePolygon a = Rect(0, 0, 1, 1), b = Rect(1, 0, 2, 1);
    KtGePolyClipUID engine;
    KtGePolygonList out;
    ASSERT_EQ(engine.Clip(0, a, b, out), 1);
    ASSERT_EQ(out.GetCount(), 1);
    const KtGePolygon* u = out.GetHead();
    int atShared = 0;
    for (unsigned i = 0; i < u->NumberPoints(); ++i) {
        const KtGePoint3d& p = *u->Point(i);
        if (p.x == 1 && (p.y == 0 || p.y == 1))
            ++atShared;
    }
    EXPECT_EQ(atShared, 2);
    EXPECT_NEAR(u->Perimeter(), 6.0, 1e-9);
    out.Purge();
}

TEST(KtGePolyClipUID, ClockwiseOuterLoopGivesTheSameResult)
{
    KtGePolygon a = Rect(0, 0, 2, 2), b = Rect(1, 1, 3, 3);
    KtGePolygon rb = b;
    rb.Reverse();
    for (int type = 0; type < 3; ++type) {
        KtGePolygon a1 = a, a2 = a, b1 = b, b2 = rb;
        KtGePolyClipUID engine;
        KtGePolygonList o1, o2;
        EXPECT_EQ(engine.Clip(type, a1, b1, o1), engine.Clip(type, a2, b2, o2)) << type;
        EXPECT_NEAR(TotalArea(o1), TotalArea(o2), 1e-12) << type;
        EXPECT_GT(TotalArea(o1), 0.5) << type;
        o1.Purge();
        o2.Purge();
    }
}

TEST(KtGePolyClipUID, PointsMergeWithinOnePointFiveNanoInches)
{
    // The first square is the second shifted by off in x and y. Merged
    // (1e-9), every corner takes the second's place and the union is the
    // square itself; kept apart (2e-9), the shifted corners show in the
    // result.
    for (double off : {1e-9, 2e-9}) {
        KtGePolygon a = Rect(off, off, 1 + off, 1 + off), b = Rect(0, 0, 1, 1);
        KtGePolyClipUID engine;
        KtGePolygonList out;
        ASSERT_EQ(engine.Clip(0, a, b, out), 1) << off;
        bool onlyCorners = true;
        for (const KtGePolygon* p : out)
            for (unsigned i = 0; i < p->NumberPoints(); ++i) {
                const KtGePoint3d& q = *p->Point(i);
                onlyCorners = onlyCorners && (q.x == 0 || q.x == 1) && (q.y == 0 || q.y == 1);
            }
        EXPECT_EQ(onlyCorners, off < 1.5e-9) << off;
        if (off < 1.5e-9) {
            ASSERT_EQ(out.GetCount(), 1);
            EXPECT_EQ(out.GetHead()->NumberPoints(), 4u);
            EXPECT_NEAR(out.GetHead()->Area2D(), 1.0, 1e-15);
        }
        out.Purge();
    }
}

TEST(KtGePolyClipUID, DegenerateAndBadOperandsGiveZero)
{
    const double nan = std::nan("");
    KtGePolygon line(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0));
    KtGePolygon withNan(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0), KtGePoint3d(nan, 1, 0));
    KtGePolygon two;
    const KtGePoint3d p2[] = {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)};
    two.SetPoints(2, p2);
    for (KtGePolygon* bad : {&line, &withNan, &two}) {
        for (int type = 0; type < 3; ++type) {
            KtGePolygon sq = Rect(0, 0, 1, 1), b = *bad;
            KtGePolyClipUID engine;
            KtGePolygonList out;
            EXPECT_EQ(engine.Clip(type, b, sq, out), 0);
            EXPECT_EQ(engine.Clip(type, sq, b, out), 0);
            EXPECT_TRUE(out.IsEmpty());
        }
    }
}

TEST(KtGePolyClipUID, IntersectAndDifferFromOneTable)
{
    KtGePolygon a = Rect(0, 0, 2, 2), b = Rect(1, 1, 3, 3);
    KtGePolyClipUID engine;
    KtGePolygonList in, out;
    EXPECT_EQ(engine.ClipIntersectAndDiffer(a, b, in, out), 1);
    EXPECT_NEAR(TotalArea(in), 1.0, 1e-12);
    EXPECT_NEAR(TotalArea(out), 3.0, 1e-12);
    in.Purge();
    out.Purge();
    // No intersection: the difference is not computed.
    KtGePolygon c = Rect(0, 0, 1, 1), d = Rect(1, 0, 2, 1);
    EXPECT_EQ(engine.ClipIntersectAndDiffer(c, d, in, out), 0);
    EXPECT_TRUE(in.IsEmpty());
    EXPECT_TRUE(out.IsEmpty());
}

TEST(KtGePolyClipUID, ResultsTakeTheSecondOperandsBulgeNormal)
{
    KtGePolygon a = Rect(0, 0, 2, 2), b = Rect(1, 1, 3, 3);
    b.SetBulgeNormal(AcGeVector3d(0, 0, -1));
    KtGePolyClipUID engine;
    KtGePolygonList out;
    ASSERT_EQ(engine.Clip(0, a, b, out), 1);
    for (const KtGePolygon* p : out)
        EXPECT_EQ(p->BulgeNormal().z, -1.0);
    out.Purge();
}

// Many-edged rings whose boundaries cross often: the areas of union,
// intersection and difference add up as sets do (|A u B| = |A| + |B| - |A n B|,
// |B - A| = |B| - |A n B|).
KtGePolygon Ring(int n, double r, double amp, int waves, double phase)
{
    std::vector<KtGePoint3d> pts;
    for (int i = 0; i < n; ++i) {
        const double t = 2 * 3.141592653589793 * i / n;
        const double rr = r + amp * std::sin(waves * t + phase);
        pts.emplace_back(rr * std::cos(t), rr * std::sin(t), 0);
    }
    KtGePolygon p = FromPoints(pts);
    return p;
}

TEST(KtGePolyClipUID, CrossingRingsAddUpAsSets)
{
    for (int n : {200, 2000}) {
        const KtGePolygon a0 = Ring(n, 10, 1, 37, 0), b0 = Ring(n + 7, 10, 1, 41, 0.3);
        double area[3];
        for (int type = 0; type < 3; ++type) {
            KtGePolygon a = a0, b = b0;
            KtGePolyClipUID engine;
            KtGePolygonList out;
            ASSERT_EQ(engine.Clip(type, a, b, out), 1) << n << " " << type;
            area[type] = TotalArea(out);
            out.Purge();
        }
        const double A = a0.Area2D(), B = b0.Area2D();
        EXPECT_NEAR(area[0], A + B - area[1], 1e-9 * A) << n;
        EXPECT_NEAR(area[2], B - area[1], 1e-9 * A) << n;
        EXPECT_GT(area[1], 0.5 * A);
    }
}

} // namespace

namespace {

// Long edges of the two operands crossing at a sine of 0.0002, below the
// segment test's parallel limit: the crossing must still be found, or the
// loops fall apart. A is the strip 0 <= y <= 1, B lies below the line from
// (0, -0.01) to (100, 0.01), which enters A at x = 50.
TEST(KtGePolyClipUID, NearlyParallelLongEdgesStillCross)
{
    const KtGePolygon a0 = Rect(0, 0, 100, 1);
    const KtGePolygon b0(KtGePoint3d(0, -5, 0), KtGePoint3d(100, -5, 0), KtGePoint3d(100, 0.01, 0),
        KtGePoint3d(0, -0.01, 0));
    const double want[3] = {100 + 500 - 0.25, 0.25, 500 - 0.25};
    for (int type = 0; type < 3; ++type) {
        KtGePolygon a = a0, b = b0;
        KtGePolyClipUID engine;
        KtGePolygonList out;
        ASSERT_EQ(engine.Clip(type, a, b, out), 1) << type;
        EXPECT_EQ(out.GetCount(), 1) << type;
        EXPECT_NEAR(TotalArea(out), want[type], 1e-9) << type;
        out.Purge();
    }
}

} // namespace

namespace {

// An operand as points (x, y, bulge), its bulges cut into segments. Below:
// points some 1e33 and 1e229 units out, with bulges of all but a full
// circle, whose segments reach far beyond what the merge distance tells
// apart. The crossings computed there
// fall back onto points the same edges already pass through, and the
// pieces split each other in circles.
KtGePolygon FromBulgePoints(const std::vector<std::array<double, 3>>& points)
{
    std::vector<KtGePoint3d> pts;
    std::vector<KtGeVertex> verts;
    for (const auto& p : points) {
        pts.emplace_back(p[0], p[1], 0.0);
        verts.emplace_back(0.0, 0.0, p[2], 0u);
    }
    KtGePolygon polygon;
    polygon.SetPointsVertices(static_cast<unsigned>(pts.size()), pts.data(), verts.data());
    polygon.SetBulgeNormal(AcGeVector3d(0, 0, 1));
    polygon.ConvertBulgesToSegments(8, nullptr);
    return polygon;
}

TEST(KtGePolyClipUID, EdgesSplittingInCirclesGiveUpSoon)
{
    const KtGePolygon first = FromBulgePoints({
        {0x0.0p+0, 0x0.00000000000cep-1022, 0x0.0003b00000000p-1022},
        {0x1.0000000000000p+0, 0x0.0p+0, -0x1.6c6c6c6c60000p+109},
        {-0x1.6c6c6c6c6c6c6p+109, -0x1.6c6c6c6c6c6c6p+109, -0x1.6c6c6c6c6c6c6p+109},
        {-0x1.6c6c6c6c6c6c6p+109, -0x1.6c6c6c6c6c6c6p+109, -0x1.6c6c6c6c6c6c6p+109},
    });
    const KtGePolygon second = FromBulgePoints({
        {0x0.00000000ec6c6p-1022, 0x1.f6fc6c6c60000p+759, 0x1.f6f6f6f6f6f6fp+759},
        {0x0.03b0000000000p-1022, 0x0.0p+0, -0x1.0000000000000p+769},
        {-0x1.6c6c6c6000000p+109, -0x1.6c6c6c6c6c6c6p+109, -0x1.6c6c6c6c6c6c6p+109},
        {-0x1.6c6c6c6c6c6c6p+109, -0x1.6c6c6c6c6c6c6p+109, -0x1.6c6c6c6c6c6c6p+109},
        {0x0.0000000c6c6c6p-1022, 0x0.000003ff00000p-1022, 0x1.4141414f00000p-702},
        {-0x1.a53b7b7140814p-141, -0x1.7b7b7b7b7b7b7p-132, 0x1.0240002b7b7b7p-767},
    });
    ASSERT_GT(first.NumberPoints(), 40u);
    ASSERT_GT(second.NumberPoints(), 80u);
    // Each call used to test its million pairs before it gave up (seconds
    // in a checked build); ten of them now end well within one.
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 10; ++round)
        for (int type : {KtGePolyClipUID::kUnion, KtGePolyClipUID::kIntersection, KtGePolyClipUID::kDifference}) {
            KtGePolyClipUID engine;
            KtGePolygon a = first, b = second;
            KtGePolygonList out;
            EXPECT_EQ(engine.Clip(type, a, b, out), 0) << type;
            EXPECT_EQ(engine.GaveUp(), 1) << type;
            EXPECT_TRUE(out.IsEmpty()) << type;
            out.Purge();
        }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0);
}

} // namespace
