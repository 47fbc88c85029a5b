/*
 * Exercises line clipping, the self-intersection check and the cutting of bulges into chords on
 * shapes small enough to work out by hand. Each test builds its own polygons or polylines, so the
 * tests can run in any order and share only the kPi constant and the Square helper. Expected
 * lengths and radii come from closed formulas, while the number of chords per arc is asked of
 * CalcSegsInBulge, so a change to that count carries into the expectations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGe.h"
#include "geometry/poly/KtGePolygon.h"
#include "geometry/poly/tests/KtGePolyTestShapes.h"

namespace {

using KtGePolyboolArcs = KtGePolygon::PolyboolArcInfoArray;
constexpr double kPi = 3.141592653589793;

// The corners run counter-clockwise from (x0, y0), which is the lower left one for a positive side
// s.
KtGePolygon Square(double x0, double y0, double s)
{
    return Poly({{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}});
}

TEST(ClipLine, CrossingASquareGivesOutsideInsideOutsideInLineOrder)
{
    KtGePolygon sq = Square(0, 0, 2);
    KtGeLineSeg2dArray in, out;
    // The line y = 1 enters at x = 0 and leaves at x = 2, so its length of 4 splits into 1
    // outside, 2 inside and 1 outside.
    ASSERT_EQ(sq.ClipLine(AcGeLineSeg2d(AcGePoint2d(-1, 1), AcGePoint2d(3, 1)), &in, &out), 1);
    ASSERT_EQ(in.GetSize(), 1);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_TRUE(in[0].startPoint().isEqualTo(AcGePoint2d(0, 1)));
    EXPECT_TRUE(in[0].endPoint().isEqualTo(AcGePoint2d(2, 1)));
    EXPECT_TRUE(out[0].startPoint().isEqualTo(AcGePoint2d(-1, 1)));
    EXPECT_TRUE(out[0].endPoint().isEqualTo(AcGePoint2d(0, 1)));
    EXPECT_TRUE(out[1].startPoint().isEqualTo(AcGePoint2d(2, 1)));
    EXPECT_TRUE(out[1].endPoint().isEqualTo(AcGePoint2d(3, 1)));
    // A null output is skipped, the other still filled.
    KtGeLineSeg2dArray only;
    EXPECT_EQ(sq.ClipLine(AcGeLineSeg2d(AcGePoint2d(-1, 1), AcGePoint2d(3, 1)), nullptr, &only), 1);
    EXPECT_EQ(only.GetSize(), 2);
}

TEST(ClipLine, ThroughAVertexNoZeroLengthPiece)
{
    KtGePolygon sq = Square(0, 0, 2);
    KtGeLineSeg2dArray in, out;
    // The diagonal meets each corner on two edges: four parameters, two
    // distinct cut points.
    ASSERT_EQ(sq.ClipLine(AcGeLineSeg2d(AcGePoint2d(-1, -1), AcGePoint2d(3, 3)), &in, &out), 1);
    ASSERT_EQ(in.GetSize(), 1);
    ASSERT_EQ(out.GetSize(), 2);
    // The outer pieces are sqrt(2), about 1.41, and the inner one about 2.83, so a bound of 1.0
    // passes all three and still catches a sliver left between two equal cut parameters.
    for (const KtGeLineSeg2dArray* a : {&in, &out})
        for (int i = 0; i < a->GetSize(); ++i)
            EXPECT_GT((*a)[i].length(), 1.0);
    EXPECT_NEAR(in[0].length(), 2 * std::sqrt(2.0), 1e-12);
}

TEST(ClipLine, WhollyInsideOrShortGivesNothing)
{
    KtGePolygon sq = Square(0, 0, 2);
    KtGeLineSeg2dArray in, out;
    // A leftover segment goes in beforehand, so that an empty array afterwards proves the call
    // clears its outputs even when it returns 0.
    in.Add(AcGeLineSeg2d(AcGePoint2d(9, 9), AcGePoint2d(8, 8)));
    // The segment touches no edge, so there is no cut to report. A caller that gets 0 can't tell
    // inside from outside by the arrays and has to test a point itself.
    EXPECT_EQ(sq.ClipLine(AcGeLineSeg2d(AcGePoint2d(0.5, 0.5), AcGePoint2d(1.5, 1.5)), &in, &out), 0);
    EXPECT_TRUE(in.IsEmpty()); // emptied first
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(sq.ClipLine(AcGeLineSeg2d(AcGePoint2d(-1, 1), AcGePoint2d(-1 + 1e-11, 1)), &in, &out), 0);
}

TEST(ClipLine, HolesCutThePiecesAndTheThreeDFormMatches)
{
    KtGePolygon p = Square(0, 0, 6);
    // The hole is listed clockwise, opposite to the outer square.
    KtGePolygon hole = Poly({{2, 2}, {2, 4}, {4, 4}, {4, 2}});
    p.AddHole(hole);
    KtGeLineSeg2dArray in, out;
    // Along y = 3 the cuts fall at x = 0, 2, 4 and 6. That gives inside pieces 0 to 2 and 4 to 6,
    // and outside pieces -1 to 0, 2 to 4 and 6 to 7, the middle one being the hole.
    ASSERT_EQ(p.ClipLine(AcGeLineSeg2d(AcGePoint2d(-1, 3), AcGePoint2d(7, 3)), &in, &out), 1);
    ASSERT_EQ(in.GetSize(), 2);
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_NEAR(in[0].length() + in[1].length(), 4.0, 1e-12);
    EXPECT_NEAR(out[1].length(), 2.0, 1e-12); // across the hole
    KtGeLineSeg3dArray in3, out3;
    // The same line at z = 5 is cut in plan view: the lengths match the flat form, and the inside
    // pieces come back at z = 0, not at the height of the input.
    ASSERT_EQ(p.ClipLine(AcGeLineSeg3d(AcGePoint3d(-1, 3, 5), AcGePoint3d(7, 3, 5)), &in3, &out3), 1);
    ASSERT_EQ(in3.GetSize(), 2);
    ASSERT_EQ(out3.GetSize(), 3);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(in3[i].length(), in[i].length(), 1e-12);
        EXPECT_EQ(in3[i].startPoint().z, 0.0);
    }
}

// An empty hole list means that no hole is added to the outer loop.
struct SelfRow {
    const char* name;
    std::vector<std::pair<double, double>> outer;
    std::vector<std::pair<double, double>> hole;
    int expected;
};

TEST(IsSelfIntersecting, Cases)
{
    // The bow-tie's diagonals cross at (1, 1), and in the axis-aligned row the edge x = 1 cuts the
    // bottom edge at (1, 0). Three collinear points also count as 1 although that outline never
    // crosses itself, so a result of 1 doesn't prove a real crossing.
    const SelfRow rows[] = {
        {"convex", {{0, 0}, {2, 0}, {3, 2}, {1, 3}, {-1, 2}}, {}, 0},
        {"bow-tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {}, 1},
        {"axis-aligned crossing", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -1}, {0, -1}}, {}, 1},
        {"three collinear points", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, {}, 1},
        {"hole inside", {{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{2, 2}, {2, 4}, {4, 4}, {4, 2}}, 0},
        {"hole across the outer loop", {{0, 0}, {6, 0}, {6, 6}, {0, 6}}, {{4, 2}, {4, 4}, {8, 4}, {8, 2}}, 1},
    };
    for (const SelfRow& r : rows) {
        std::vector<KtGePoint3d> pts;
        for (auto [x, y] : r.outer)
            pts.emplace_back(x, y, 0);
        KtGePolygon p = FromPoints(pts);
        if (!r.hole.empty()) {
            std::vector<KtGePoint3d> h;
            for (auto [x, y] : r.hole)
                h.emplace_back(x, y, 0);
            KtGePolygon hp;
            hp.SetPoints(static_cast<unsigned>(h.size()), h.data());
            p.AddHole(hp);
        }
        EXPECT_EQ(p.IsSelfIntersecting(), r.expected) << r.name;
    }
}

TEST(IsSelfIntersecting, ManyEdgedLoops)
{
    // A 400-gon is simple; a 400-point star that winds twice crosses itself;
    // one point pushed across the far side makes the polygon cross.
    std::vector<KtGePoint3d> ring, star;
    for (int i = 0; i < 400; ++i) {
        const double t = 2 * kPi * i / 400;
        ring.emplace_back(10 * std::cos(t), 10 * std::sin(t), 0);
        // The angle runs twice as fast as t, so points i and i + 200 share a direction and only
        // the 0.5 * cos(t) shift separates the two laps. The 0.001 keeps the points off the axes.
        const double s = 2 * t + 0.001;
        star.emplace_back(10 * std::cos(s) + 0.5 * std::cos(t), 10 * std::sin(s), 0);
    }
    KtGePolygon r, s;
    r.SetPoints(400, ring.data());
    s.SetPoints(400, star.data());
    EXPECT_EQ(r.IsSelfIntersecting(), 0);
    EXPECT_EQ(s.IsSelfIntersecting(), 1);
    // Point 100 sits at a quarter turn, (0, 10). Moved to (0, -12) it lies beyond the bottom at y
    // = -10, so both edges that meet in it cut through the far side.
    ring[100] = KtGePoint3d(0, -12, 0);
    KtGePolygon pushed;
    pushed.SetPoints(400, ring.data());
    EXPECT_EQ(pushed.IsSelfIntersecting(), 1);
}

TEST(MakeArcInfo, StepAndSagittaOfOneCutSegment)
{
    KtGePolygon::PolyboolArcInfoArray recs;
    AcGeCircArc2d arc(AcGePoint2d(1, 2), 5.0, 0.0, kPi);
    const double tol = KtGe::m_tol.equalPoint();
    // The return value is 0 whether a record is added or the array is null, so the array size is
    // what tells the outcome.
    EXPECT_EQ(KtGePolygon::MakeArcInfo(KtGeAngle(kPi / 8), arc, &recs), 0);
    ASSERT_EQ(recs.GetSize(), 1);
    // For radius 5 and a step of pi/8 the chord is about 1.951 and the sagitta about 0.096; each
    // is widened by the point tolerance.
    EXPECT_NEAR(recs[0].stepLength, 2 * 5 * std::sin(kPi / 16) + tol, 1e-15);
    EXPECT_NEAR(recs[0].onArcTol, 5 * (1 - std::cos(kPi / 16)) + tol, 1e-15);
    EXPECT_EQ(recs[0].arc.radius(), 5.0);
    // A negative angle counts by its size; no number adds nothing.
    KtGePolygon::MakeArcInfo(KtGeAngle(-kPi / 8), arc, &recs);
    ASSERT_EQ(recs.GetSize(), 2);
    EXPECT_EQ(recs[1].stepLength, recs[0].stepLength);
    KtGePolygon::MakeArcInfo(KtGeAngle(std::nan("")), arc, &recs);
    EXPECT_EQ(recs.GetSize(), 2);
    EXPECT_EQ(KtGePolygon::MakeArcInfo(KtGeAngle(1.0), arc, nullptr), 0);
}

TEST(ConvertBulgesToSegments, RecordsEveryArcAndThePlaneMatrix)
{
    // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is a half circle, and the two
    // together close the unit circle around the origin.
    const KtGePoint3d pts[] = {KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0)};
    const KtGeVertex v[] = {KtGeVertex(1.0, 0u), KtGeVertex(1.0, 0u)};
    KtGePolygon c;
    c.SetPointsVertices(2, pts, v);
    KtGePolygon::PolyboolArcInfoArray recs;
    // A scaling is stored first so that the identity found below can only come from the
    // conversion, which overwrites the matrix.
    recs.m_matrix.setToScaling(3.0);
    c.ConvertBulgesToSegments(8, &recs);
    ASSERT_EQ(recs.GetSize(), 2);
    EXPECT_TRUE(recs.m_matrix.isEqualTo(AcGeMatrix3d()));
    const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(kPi), 8);
    EXPECT_EQ(c.NumberPoints(), 2 * n);
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(recs[k].arc.radius(), 1.0, 1e-12);
        EXPECT_NEAR(recs[k].arc.center().x, 0.0, 1e-12);
        EXPECT_NEAR(recs[k].stepLength, 2 * std::sin(kPi / n / 2) + KtGe::m_tol.equalPoint(), 1e-12);
    }
    // In a tilted plane the matrix takes the normal onto +Z.
    const AcGeMatrix3d tilt = AcGeMatrix3d::rotation(0.5, AcGeVector3d(1, 0, 0));
    KtGePolyboolArcs trecs;
    KtGePolygon sq(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 0, 0), KtGePoint3d(2, 2, 0), KtGePoint3d(0, 2, 0));
    sq.SetBulgeAt(1, 0.5);
    sq *= tilt;
    // The normal is taken before the conversion, because that replaces the arc the polygon was
    // built with by chords.
    const AcGeVector3d normal = sq.Normal();
    sq.ConvertBulgesToSegments(8, &trecs);
    ASSERT_EQ(trecs.GetSize(), 1);
    AcGeVector3d n2 = normal;
    n2.transformBy(trecs.m_matrix);
    EXPECT_NEAR(n2.z, 1.0, 1e-12);
}

TEST(ConvertBulgesToSegments, StaticFormOnPolylines)
{
    const unsigned n = KtGePoly::CalcSegsInBulge(KtGeAngle(kPi), 8);
    KtGePoint3d pts[] = {KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0)};
    KtGeVertex v[] = {KtGeVertex(1.0, 0u), KtGeVertex(1.0, 0u)};
    KtGePoly pl;
    pl.m_count = 2;
    // The polyline is given pointers to the local arrays, so the later change to v[0].bulge
    // reaches it without being set again.
    pl.m_points = pts;
    pl.m_vertices = v;
    pl.m_flags = KtGePoly::kHasVertexData | KtGePoly::kClosed;
    KtGePoint3dArray out;
    KtGePolygon::PolyboolArcInfoArray recs;
    // Closed: the last point's bulge closes the circle through the first.
    KtGePolygon::ConvertBulgesToSegments(8, pl, out, &recs);
    // Each half circle adds n points and the start isn't repeated at the end, hence 2n and not 2n
    // + 1.
    EXPECT_EQ(out.GetSize(), static_cast<int>(2 * n));
    EXPECT_EQ(recs.GetSize(), 2);
    for (int i = 0; i < out.GetSize(); ++i)
        EXPECT_NEAR(std::hypot(out[i].x, out[i].y), 1.0, 1e-12) << i;
    // A positive bulge from left to right turns counter-clockwise through
    // the bottom; the closing arc comes back over the top.
    EXPECT_LT(out[1].y, 0.0);
    // Point n is (1, 0), where the second arc starts, so n + 1 is the first point on the way back.
    EXPECT_GT(out[static_cast<int>(n) + 1].y, 0.0);
    // Open: the last bulge has nowhere to go and is ignored.
    pl.m_flags = KtGePoly::kHasVertexData;
    KtGePolygon::ConvertBulgesToSegments(8, pl, out, nullptr);
    // n chords need n + 1 points, the far end included. The count also shows that the array is
    // refilled, not appended to.
    EXPECT_EQ(out.GetSize(), static_cast<int>(n + 1));
    EXPECT_LT(out[1].y, 0.0);
    // Without vertex data the points are copied.
    pl.m_flags = 0;
    KtGePolygon::ConvertBulgesToSegments(8, pl, out, nullptr);
    ASSERT_EQ(out.GetSize(), 2);
    EXPECT_EQ(out[1].x, 1.0);
    // A negative bulge runs the other way round.
    v[0].bulge = -1.0;
    pl.m_flags = KtGePoly::kHasVertexData;
    KtGePolygon::ConvertBulgesToSegments(8, pl, out, nullptr);
    EXPECT_GT(out[1].y, 0.0);
    // One chord turns pi/n away from the start at (-1, 0), which puts x at -cos(pi/n).
    EXPECT_NEAR(out[1].x, -std::cos(kPi / n), 1e-12);
}

} // namespace
