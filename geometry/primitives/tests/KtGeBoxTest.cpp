// Boxes and extents: accumulation, measures, normalising, region codes, clipping and the in/out tests of curves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "geometry/ge/AcGeEllipArc.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGePointInLoop.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

constexpr double kPi = 3.141592653589793;

void expectPoint(const AcGePoint3d& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

void expectPoint(const AcGePoint2d& p, double x, double y)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
}

TEST(KtGeExtent, GrowsFromEmpty)
{
    KtGeExtent e;
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_FALSE(e.IsDirty());
    // The first point replaces both corners instead of being compared with them; otherwise the
    // origin would slip into the extent. Later points widen each axis separately.
    e += AcGePoint3d(1, 2, 3);
    EXPECT_FALSE(e.IsEmpty());
    e += AcGePoint3d(-1, 5, 0);
    expectPoint(e.Min(), -1, 2, 0);
    expectPoint(e.Max(), 1, 5, 3);

    // A 2D point grows x and y only.
    e += AcGePoint2d(7, -4);
    expectPoint(e.Min(), -1, -4, 0);
    expectPoint(e.Max(), 7, 5, 3);

    // On an empty extent a 2D point sets z to 0.
    KtGeExtent flat;
    flat += AcGePoint2d(3, 4);
    expectPoint(flat.Min(), 3, 4, 0);
    expectPoint(flat.Max(), 3, 4, 0);
}

// An emptied extent still takes part in the addition with corners at the origin. That pulls the
// minimum from (1, 1, 1) to (0, 0, 0), while its former corners at 5 and 6 leave no trace. A
// caller that wants empty operands skipped has to ask IsEmpty first.
TEST(KtGeExtent, AddingExtentsIgnoresTheOthersEmptyFlag)
{
    KtGeExtent e(AcGePoint3d(1, 1, 1), AcGePoint3d(2, 2, 2));
    EXPECT_FALSE(e.IsEmpty());
    KtGeExtent emptied(AcGePoint3d(5, 5, 5), AcGePoint3d(6, 6, 6));
    emptied.SetToEmpty();
    e += emptied;
    expectPoint(e.Min(), 0, 0, 0);
    expectPoint(e.Max(), 2, 2, 2);

    // The empty flag of the left side does count: the box's corners are taken as they are, and the
    // minimum does not stay at 0.
    KtGeExtent fresh;
    fresh += KtGeBox3d(3, 2, 1, 4, 5, 6);
    expectPoint(fresh.Min(), 3, 2, 1);
    expectPoint(fresh.Max(), 4, 5, 6);
}

TEST(KtGeExtent, FlagsAndSet)
{
    KtGeExtent e;
    // Empty and dirty are separate bits. Adding a point clears the first and keeps the second,
    // whereas SetToEmpty leaves the empty bit alone in the flags.
    e.SetDirty(true);
    e += AcGePoint3d(1, 1, 1);
    EXPECT_TRUE(e.IsDirty()) << "accumulation keeps the dirty bit";
    e.SetToEmpty();
    EXPECT_TRUE(e.IsEmpty());
    EXPECT_FALSE(e.IsDirty()) << "emptying clears the dirty bit";
    EXPECT_EQ(e.Flags(), KtGeExtent::kEmpty);

    e.SetDirty(true);
    // set clears both bits and sorts the corners axis by axis, so any two opposite corners will
    // do: x from 4 and 1 becomes 1 to 4, z from 2 and -2 becomes -2 to 2.
    e.set(AcGePoint3d(4, -1, 2), AcGePoint3d(1, 3, -2));
    EXPECT_EQ(e.Flags(), 0u);
    expectPoint(e.Min(), 1, -1, -2);
    expectPoint(e.Max(), 4, 3, 2);
    EXPECT_DOUBLE_EQ(e.Size().x, 3);
    EXPECT_DOUBLE_EQ(e.Size().z, 4);
    expectPoint(e.Center(), 2.5, 1, 0);
}

TEST(KtGeBox2d, MeasuresAndChanges)
{
    // Normalize widens a side shorter than its argument to that length about the centre. The box
    // is 2 by 4 around (1, 2), so both sides become 10 and reach from -4 to 6 and from -3 to 7.
    KtGeBox2d b(0, 0, 2, 4);
    b.Normalize(10);
    expectPoint(b.Min(), -4, -3);
    expectPoint(b.Max(), 6, 7);

    // An argument of 0 widens nothing and leaves just the sorting of reversed corners.
    KtGeBox2d reversed(2, 4, 0, 0);
    reversed.Normalize(0);
    expectPoint(reversed.Min(), 0, 0);
    expectPoint(reversed.Max(), 2, 4);

    KtGeBox2d e(0, 0, 2, 2);
    e.Enlarge(1);
    expectPoint(e.Min(), -1, -1);
    expectPoint(e.Max(), 3, 3);

    // The vector moves the unit box to (2, 3) and (3, 4). Inflate then pushes each side outwards
    // by the full amount for its axis, so the width grows by twice 0.5 and the height by twice 1.
    KtGeBox2d m(0, 0, 1, 1);
    m += AcGeVector2d(2, 3);
    m.Inflate(KtGeSize2d(0.5, 1));
    expectPoint(m.Min(), 1.5, 2);
    expectPoint(m.Max(), 3.5, 5);
    EXPECT_DOUBLE_EQ(m.Size().width, 2);
    EXPECT_DOUBLE_EQ(m.Size().height, 3);
    expectPoint(m.Center(), 2.5, 3.5);

    // The reversed z range from 5 to 1 is sorted to 1 to 5. It is already 4 long and stays, while
    // x and y grow from 1 to 4 about 0.5.
    KtGeBox3d z(0, 0, 5, 1, 1, 1);
    z.Normalize(4);
    expectPoint(z.Min(), -1.5, -1.5, 1);
    expectPoint(z.Max(), 2.5, 2.5, 5);
}

TEST(KtGeBox2d, EmptinessAndSize)
{
    // A box is empty when all its sides are negligible, not when one is: zero width with height 5
    // is a usable box, and so is the 3D box with a single side of 1. A width of 5e-7 with no
    // height counts as empty.
    EXPECT_FALSE(KtGeBox2d(0, 0, 0, 5).isEmpty());
    EXPECT_TRUE(KtGeBox2d(1, 1, 1.0000005, 1).isEmpty());
    EXPECT_TRUE(KtGeBox2d(0, 0, 1.6e9, 1).IsTooBig());
    EXPECT_FALSE(KtGeBox2d(0, 0, 1.5e9, 1).IsTooBig());
    EXPECT_TRUE(KtGeBox3d(0, 0, 0, 1e-7, 1e-7, 1e-7).isEmpty());
    EXPECT_FALSE(KtGeBox3d(0, 0, 0, 1e-7, 1e-7, 1).isEmpty());
    // Equality allows for rounding: corners 1e-11 apart compare equal, corners 1e-9 apart do not.
    EXPECT_TRUE(KtGeBox2d(0, 0, 1, 1) == KtGeBox2d(0, 0, 1, 1 + 1e-11));
    EXPECT_TRUE(KtGeBox2d(0, 0, 1, 1) != KtGeBox2d(0, 0, 1, 1 + 1e-9));
}

// The result is 0 for outside, 1 for wholly inside and 2 for clipped. The last two points are
// where the ends must lie after the call, because ClipLine changes its arguments in place.
struct ClipCase {
    std::string name;
    AcGePoint2d p, q;
    int result;
    AcGePoint2d p2, q2;
};

TEST(KtGeBox2d, ClipLine)
{
    // An end can be moved even though the answer is 0. In the last row (1.5, 3) is first cut to y
    // = 2, which gives (2.5, 2); now both ends are right of the box and the segment is rejected
    // with that end already changed. In the row named outside both ends start left of the box, so
    // nothing moves. A segment that meets just the corner (2, 2) counts as clipped, with both ends
    // there.
    const KtGeBox2d box(0, 0, 2, 2);
    const std::vector<ClipCase> cases = {
        {"across", {-1, 1}, {3, 1}, 2, {0, 1}, {2, 1}},
        {"outside", {-2, -1}, {-1, 3}, 0, {-2, -1}, {-1, 3}},
        {"inside", {0.5, 0.5}, {1, 1}, 1, {0.5, 0.5}, {1, 1}},
        {"one end in", {1, 1}, {1, 5}, 2, {1, 1}, {1, 2}},
        {"diagonal through corners", {-1, -1}, {3, 3}, 2, {0, 0}, {2, 2}},
        {"through a corner", {1, 3}, {3, 1}, 2, {2, 2}, {2, 2}},
        {"past a corner, ends moved", {1.5, 3}, {3, 1.5}, 0, {2.5, 2}, {3, 1.5}},
    };
    const double nan = std::nan(""), inf = HUGE_VAL;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AcGePoint2d p = c.p, q = c.q;
        EXPECT_EQ(box.ClipLine(p, q), c.result);
        expectPoint(p, c.p2.x, c.p2.y);
        expectPoint(q, c.q2.x, c.q2.y);
    }
    // Ends that are not finite numbers: outside, nothing moved.
    const std::vector<std::pair<AcGePoint2d, AcGePoint2d>> bad = {
        {{nan, nan}, {3, 1}}, {{1, 1}, {nan, 1}}, {{-inf, 1}, {3, 1}}, {{1, 1}, {1, inf}}, {{nan, nan}, {nan, nan}}};
    for (const auto& [p0, q0] : bad) {
        AcGePoint2d p = p0, q = q0;
        EXPECT_EQ(box.ClipLine(p, q), 0);
        EXPECT_EQ(box.IsInOut(AcGeLineSeg2d(p0, q0)), 0);
        // NaN compares unequal to itself, so an ordinary comparison could not show that the ends
        // were left alone; comparing the bytes can.
        EXPECT_TRUE(std::memcmp(&p, &p0, sizeof p) == 0 && std::memcmp(&q, &q0, sizeof q) == 0);
    }
}

TEST(KtGeBox2d, RegionCodesAndBoxTests)
{
    const KtGeBox2d box(0, 0, 2, 2);
    // Each side of the box has its own bit: 1 left, 2 right, 4 below, 8 above. The point (-1, 3)
    // is left and above, which gives 9. Two ends that share a bit lie beyond the same side, so the
    // segment between them misses the box.
    EXPECT_EQ(box.EncodeXY({-1, 3}), 1u + 8u);
    EXPECT_EQ(box.EncodeXY({3, -1}), 2u + 4u);
    EXPECT_TRUE(box.IsInside({2, 2})) << "the boundary counts as inside";
    // The answer describes the argument as seen from this box: 1 when it lies inside, 0 when it is
    // apart, and 2 when the two overlap, which includes an argument that encloses this box.
    EXPECT_EQ(box.IsInOut(KtGeBox2d(-1, -1, 3, 3)), 2) << "an enclosing box";
    EXPECT_EQ(box.IsInOut(KtGeBox2d(0.5, 0.5, 1, 1)), 1);
    EXPECT_EQ(box.IsInOut(KtGeBox2d(3, 0, 4, 1)), 0);
    // The tolerance is the least overlap that counts. Here the boxes share 1 by 1, more than 0.5;
    // in the next check they share 0.2 in x, which is too little.
    EXPECT_TRUE(box.IsOverlap(KtGeBox2d(1, 1, 3, 3), 0.5));
    EXPECT_FALSE(box.IsOverlap(KtGeBox2d(1.8, 1, 3, 3), 0.5)) << "overlap 0.2 is less than the tolerance";
    EXPECT_TRUE(box.IsOverlap(KtGeBox2d(2, 0, 3, 1), 0.0)) << "touching counts with no tolerance";

    // The z ranges 0 to 1 and 2 to 3 are apart while the x and y ranges overlap, which separates
    // the full test from the 2D one.
    KtGeBox3d a(0, 0, 0, 1, 1, 1), b(0.5, 0.5, 2, 2, 2, 3);
    KtGeTol tol;
    EXPECT_FALSE(a.IsOverlap(b, tol));
    EXPECT_TRUE(a.Is2DOverlap(b, tol));
    EXPECT_TRUE(a.IsInside(AcGePoint3d(1, 1, 1)));
    EXPECT_FALSE(a.IsInside(AcGePoint3d(1, 1, 1.1)));
}

TEST(KtGeBox2d, IntersectBoxAndCornerLists)
{
    // The common box takes the larger minimum and the smaller maximum on each axis, here (1, 0) to
    // (2, 1). Without a common part the call returns false and r keeps its earlier value.
    KtGeBox2d r(9, 9, 9, 9);
    EXPECT_TRUE(r.IntersectBox(KtGeBox2d(0, 0, 2, 2), KtGeBox2d(1, -1, 3, 1)));
    expectPoint(r.Min(), 1, 0);
    expectPoint(r.Max(), 2, 1);
    EXPECT_FALSE(r.IntersectBox(KtGeBox2d(0, 0, 1, 1), KtGeBox2d(2, 2, 3, 3)));
    expectPoint(r.Min(), 1, 0);

    // The two MakeArray versions run in opposite directions: the 2D box lists its corners
    // counter-clockwise, the 3D box clockwise and at z = 0, although that box starts at z = 5.
    // Code that relies on the orientation of the loop must not exchange them.
    KtGePoint3d ccw[4];
    KtGeBox2d(0, 0, 2, 1).MakeArray(ccw);
    expectPoint(ccw[1], 2, 0, 0);
    expectPoint(ccw[3], 0, 1, 0);

    AcGePoint3d cw[4];
    KtGeBox3d(0, 0, 5, 2, 1, 6).MakeArray(cw);
    expectPoint(cw[1], 0, 1, 0);
    expectPoint(cw[3], 2, 0, 0);

    // The corners checked fit a counter-clockwise ring at the lower z in v[0] to v[3] and the same
    // ring at the upper z in v[4] to v[7].
    AcGePoint3d v[8];
    KtGeBox3d(0, 0, 5, 2, 1, 6).EnumVertices(v);
    expectPoint(v[1], 2, 0, 5);
    expectPoint(v[6], 2, 1, 6);
    expectPoint(v[7], 0, 1, 6);

    // The arguments come in pairs per axis, x, then y, then z, unlike the constructor, which takes
    // one whole corner after the other.
    KtGeBox3d f;
    f.SetToFrustum(-1, 1, -2, 2, 0.1, 100);
    expectPoint(f.Min(), -1, -2, 0.1);
    expectPoint(f.Max(), 1, 2, 100);
}

TEST(KtGeBox2d, AdjustAspect)
{
    // The box grows about its centre in the direction that is too short for the window and is not
    // cut in the other. For a square window the height goes from 1 to 2 around 0.5. The scale is
    // 100 / 2 = 50 units per box unit, with y negative because the two y axes run in opposite
    // directions.
    KtGeBox2d b(0, 0, 2, 1);
    KtGePoint2d scale;
    ASSERT_TRUE(b.AdjustAspect(KtGeSize2d(100, 100), 1, &scale));
    expectPoint(b.Min(), 0, -0.5);
    expectPoint(b.Max(), 2, 1.5);
    EXPECT_DOUBLE_EQ(scale.x, 50);
    EXPECT_DOUBLE_EQ(scale.y, -50);

    // The window is twice as wide as high, so the height of 2 asks for a width of 4 around 0.5,
    // from -1.5 to 2.5. The scale output is optional and may be null.
    KtGeBox2d tall(0, 0, 1, 2);
    ASSERT_TRUE(tall.AdjustAspect(KtGeSize2d(200, 100), 1, nullptr));
    expectPoint(tall.Min(), -1.5, 0);
    expectPoint(tall.Max(), 2.5, 2);

    KtGeBox2d keep(0, 0, 2, 1);
    EXPECT_FALSE(keep.AdjustAspect(KtGeSize2d(0, 100), 1, &scale));
    EXPECT_FALSE(keep.AdjustAspect(KtGeSize2d(100, 100), 0, &scale)) << "no window shape to grow to";
}

struct SegmentCase {
    std::string name;
    AcGePoint2d s, e;
    int result;
};

TEST(KtGeBox2d, SegmentInOut)
{
    const KtGeBox2d box(0, 0, 2, 2);
    // The two diagonals with ends left of and above the box cannot be settled from the ends alone.
    // At x = 0 the first is at y = 1.75 and enters the box; the second is at 2.25 and passes over
    // the corner.
    const std::vector<SegmentCase> cases = {
        {"inside", {0.5, 0.5}, {1.5, 1.5}, 1},
        {"one end inside", {1, 1}, {5, 1}, 2},
        {"left to right", {-1, 1}, {3, 1}, 2},
        {"bottom to top", {1, -1}, {1, 3}, 2},
        {"diagonal crossing", {-1, 1}, {1, 2.5}, 2},
        {"diagonal passing above", {-1, 1}, {1, 3.5}, 0},
        {"diagonal missing", {-1, 2}, {1, 4}, 0},
        {"beside", {3, -1}, {3, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box.IsInOut(AcGeLineSeg2d(c.s, c.e)), c.result);
    }
}

TEST(KtGeBox2d, ArcInOut)
{
    const KtGeBox2d box(0, 0, 10, 10);
    struct Case {
        std::string name;
        KtGeCircArc2d arc;
        int result;
    };
    // The curve is tested, not the area it encloses, so a circle around the box gives 0. For ends
    // outside, the sweep decides: about (12, 5) with radius 3 it reaches (9, 5) and enters, while
    // about (11, 5) the part that would reach x = 8 is not swept. A bulge of -0.5 from (8, 11) to
    // (2, 11) sags 1.5 to y = 9.5 and enters; +0.5 rises to 12.5 and misses.
    const std::vector<Case> cases = {
        {"circle inside", KtGeCircArc2d({5, 5}, 2), 1},
        {"circle far away", KtGeCircArc2d({20, 5}, 2), 0},
        {"circle around the box", KtGeCircArc2d({5, 5}, 20), 0},
        {"circle cutting the right edge", KtGeCircArc2d({10, 5}, 2), 2},
        {"one end inside", KtGeCircArc2d({10, 5}, 2, 0.0, kPi, {1, 0}, false), 2},
        {"ends outside, sweep through the box", KtGeCircArc2d({12, 5}, 3, kPi / 2, 3 * kPi / 2, {1, 0}, false), 2},
        {"ends outside, sweep away from the box", KtGeCircArc2d({11, 5}, 3, -kPi / 3, kPi / 3, {1, 0}, false), 0},
        {"ends inside, bulging out", KtGeCircArc2d({5, 9}, 2, 0.0, kPi, {1, 0}, false), 2},
        {"ends inside, bulging in", KtGeCircArc2d({5, 9}, 2, kPi, 2 * kPi, {1, 0}, false), 1},
        // The same arcs drawn either way round give the same answer.
        {"across both sides, bulge -0.2", KtGeCircArc2d({-1, 5}, {11, 5}, -0.2), 2},
        {"across both sides, bulge +0.2 reversed", KtGeCircArc2d({11, 5}, {-1, 5}, 0.2), 2},
        {"dipping through the top, bulge -0.5", KtGeCircArc2d({8, 11}, {2, 11}, -0.5), 2},
        {"dipping through the top, bulge +0.5 reversed", KtGeCircArc2d({2, 11}, {8, 11}, 0.5), 2},
        {"rising away from the top, bulge +0.5", KtGeCircArc2d({8, 11}, {2, 11}, 0.5), 0},
        {"rising away from the top, bulge -0.5 reversed", KtGeCircArc2d({2, 11}, {8, 11}, -0.5), 0},
        {"ends outside, sweep through the box, a turn below zero",
            KtGeCircArc2d({12, 5}, 3, -3 * kPi / 2, -kPi / 2, {1, 0}, false), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box.IsInOut(c.arc), c.result);
    }
}

TEST(KtGeBox2d, EllipseInOut)
{
    const KtGeBox2d box(0, 0, 10, 10);
    AcGeEllipArc2d inside({5, 5}, {1, 0}, {0, 1}, 3, 1);
    AcGeEllipArc2d crossing({5, 5}, {1, 0}, {0, 1}, 6, 1);
    AcGeEllipArc2d outside({5, 20}, {1, 0}, {0, 1}, 6, 1);
    // Both halves have their ends (2, 9) and (8, 9) inside, so the ends do not tell them apart.
    // The upper half peaks at y = 11, outside the box; the lower one bottoms at 7.
    AcGeEllipArc2d upperHalf({5, 9}, {1, 0}, {0, 1}, 3, 2, 0.0, kPi);
    AcGeEllipArc2d lowerHalf({5, 9}, {1, 0}, {0, 1}, 3, 2, kPi, 2 * kPi);
    EXPECT_EQ(box.IsInOut(inside), 1);
    EXPECT_EQ(box.IsInOut(crossing), 2);
    EXPECT_EQ(box.IsInOut(outside), 0);
    EXPECT_EQ(box.IsInOut(upperHalf), 2);
    EXPECT_EQ(box.IsInOut(lowerHalf), 1);
}

TEST(KtGeBox2d, PolylineInOutAndFence)
{
    const KtGeBox2d box(0, 0, 10, 10);
    // The polyline points straight into the vector's storage, so the vector has to outlive it and
    // must not be resized meanwhile.
    auto poly = [](std::vector<KtGePoint3d>& pts, bool closed) {
        KtGePoly p;
        p.m_count = static_cast<uint32_t>(pts.size());
        p.m_points = pts.data();
        p.m_flags = closed ? KtGePoly::kClosed : 0;
        return p;
    };
    std::vector<KtGePoint3d> inner = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}};
    std::vector<KtGePoint3d> crossing = {{5, 5, 0}, {15, 5, 0}};
    std::vector<KtGePoint3d> around = {{-5, -5, 0}, {15, -5, 0}, {15, 15, 0}, {-5, 15, 0}};
    std::vector<KtGePoint3d> away = {{20, 20, 0}, {30, 20, 0}, {30, 30, 0}};
    std::vector<KtGePoint3d> touching = {{10, 5, 0}, {20, 5, 0}};
    std::vector<KtGePoint3d> closing = {{12, 5, 0}, {20, 5, 0}, {5, 5, 0}};
    // As with circles, a closed polyline around the box gives 0, since none of its segments meets
    // the box. Touching the boundary at (10, 5) is enough for 2.
    EXPECT_EQ(box.IsInOut(poly(inner, true)), 1);
    EXPECT_EQ(box.IsInOut(poly(crossing, false)), 2);
    EXPECT_EQ(box.IsInOut(poly(around, true)), 0);
    EXPECT_EQ(box.IsInOut(poly(away, true)), 0);
    EXPECT_EQ(box.IsInOut(poly(touching, false)), 2);
    EXPECT_EQ(box.IsInOut(poly(closing, false)), 2) << "the open polyline's last segment reaches in";
    std::vector<KtGePoint3d> open = {{12, 5, 0}, {20, 5, 0}, {20, 4, 0}};
    EXPECT_EQ(box.IsInOut(poly(open, false)), 0);
    EXPECT_EQ(box.IsInOut(KtGePoly()), 0) << "no points";

    // A fence has to cross the boundary of the box, so points wholly inside give false, and a
    // single point has no segment to test.
    EXPECT_TRUE(box.IsOverlapWithFence(crossing.data(), 2));
    EXPECT_FALSE(box.IsOverlapWithFence(inner.data(), 4)) << "wholly inside";
    EXPECT_FALSE(box.IsOverlapWithFence(away.data(), 3));
    EXPECT_FALSE(box.IsOverlapWithFence(crossing.data(), 1));
}

TEST(KtGePointInLoop, Positions)
{
    // The first corner is not repeated at the end; the function closes the loop itself.
    const KtGePoint3d square[4] = {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}};
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::string name;
        AcGePoint2d p;
        int result;
    };
    // The results are 0 outside, 1 inside and 2 on the boundary. The point (-1, 4) is level with
    // the whole top edge, the spot where counting crossings along a horizontal ray goes wrong if
    // corners are counted carelessly.
    const std::vector<Case> cases = {
        {"inside", {1, 3}, 1},
        {"outside beside", {5, 2}, 0},
        {"outside level with a vertex", {-1, 4}, 0},
        {"on an edge", {4, 2}, 2},
        {"at a vertex", {0, 0}, 2},
        {"not a number", {std::nan(""), 2}, 0},
        {"infinitely far", {inf, inf}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KtGePointInLoop(square, 4, c.p), c.result);
    }
}

TEST(KtGeBox3d, SegmentInOut)
{
    const KtGeBox3d box(0, 0, 0, 2, 2, 2);
    struct Case {
        std::string name;
        AcGePoint3d s, e;
        int result;
    };
    // Several rows look like hits from above and are decided by z. The one slanted past the top
    // reaches x = 0 at z = 4, over the box's height of 2. The vertical ones shrink to a point in
    // plan, so x and y offer no direction to clip along.
    const std::vector<Case> cases = {
        {"inside", {0.5, 0.5, 0.5}, {1, 1, 1}, 1},
        {"start inside", {1, 1, 1}, {5, 1, 1}, 2},
        {"end inside", {5, 1, 1}, {1, 1, 1}, 2},
        {"vertical through the centre", {1, 1, -1}, {1, 1, 3}, 2},
        {"below", {1, 1, -3}, {1, 1, -1}, 0},
        {"passes the box's height outside its rectangle", {3, 3, -1}, {3, 3, 3}, 0},
        {"slanted through", {-1, 1, -1}, {3, 1, 3}, 2},
        {"slanted past the top", {-3, 1, 1}, {1, 1, 5}, 0},
        {"flat, beside", {-1, 3, 1}, {3, 3, 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box.IsInOut(AcGeLineSeg3d(c.s, c.e)), c.result);
    }
}

} // namespace
