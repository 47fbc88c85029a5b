// The divide engine: crossings of lines, arcs, circles, ellipses and
// polyline segments, the T, the first-only flag, the polyline splits with
// their widths and bulges, the vertex limit, and one Undo back.
#include <cmath>

#include "core/geomops/CAD_TrimDivide.h"
#include "core/trim/tests/KtTrimTestDrawing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The checks read the drawing in list order, so the expected values also fix where the pieces go:
// for a cut line, the piece with the old start stays in its place and the rest is appended at the
// end of the list.
class TrimDivideTest : public KtTrimTestDrawing {
protected:
    // The lines of the drawing as (x0 y0 x1 y1), in list order.
    std::vector<std::vector<double>> Lines()
    {
        std::vector<std::vector<double>> out;
        KtDwgAddDrawing adder(*dwg);
        for (KtDbEntity* e : Entities()) {
            AcGeLineSeg3d l;
            // Entities of other types are passed over, and so is a line that cannot be read; the
            // latter shows up as a wrong count in ExpectLines.
            if (CAD_EntGetType(e) == 1 && CAD_EntGetLine(&adder, e, &l) == KT_STATUS_OK)
                out.push_back({l.startPoint().x, l.startPoint().y, l.endPoint().x, l.endPoint().y});
        }
        return out;
    }
    static void ExpectLines(const std::vector<std::vector<double>>& got, const std::vector<std::vector<double>>& want)
    {
        // The sizes must agree first because the loop indexes got by the size of want. A failure
        // here returns from this helper only; the calling test runs on.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            for (std::size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(got[i][k], want[i][k], 1e-9) << "line " << i << " value " << k;
    }
    static KtGePoint3d P(double x, double y) { return KtGePoint3d(x, y, 0); }
};

TEST_F(TrimDivideTest, TwoLinesInAnXGiveFourMeetingAtTheCrossing)
{
    KtDbLine* a = Line(0, 0, 10, 10);
    KtDbLine* b = Line(0, 10, 10, 0);
    OpenStep();
    // Both lines are cut at (5,5). Each keeps its start piece in place, and the two end pieces
    // follow in the order of the arguments, that of a before that of b.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), a, 0, b, 0, P(2, 2), P(8, 2), 0), 1);
    ExpectLines(Lines(), {{0, 0, 5, 5}, {0, 10, 5, 5}, {5, 5, 10, 10}, {5, 5, 10, 0}});
}

TEST_F(TrimDivideTest, TheFirstOnlyFlagCutsEntityOneAlone)
{
    KtDbLine* a = Line(0, 0, 10, 10);
    KtDbLine* b = Line(0, 10, 10, 0);
    OpenStep();
    // The last argument is 1, so b stays whole although the crossing (5,5) lies in its middle too.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), a, 0, b, 0, P(2, 2), P(8, 2), 1), 1);
    ExpectLines(Lines(), {{0, 0, 5, 5}, {0, 10, 10, 0}, {5, 5, 10, 10}});
}

TEST_F(TrimDivideTest, ATCutsTheCrossedLineOnly)
{
    KtDbLine* stem = Line(5, 0, 5, 5);
    KtDbLine* bar = Line(0, 0, 10, 0);
    OpenStep();
    // The flag allows both cuts, but the crossing (5,0) is the stem's own start: a cut there would
    // leave a piece of no length. Cutting the bar alone still counts as success.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), stem, 0, bar, 0, P(5, 3), P(2, 0), 0), 1);
    ExpectLines(Lines(), {{5, 0, 5, 5}, {0, 0, 5, 0}, {5, 0, 10, 0}});
}

TEST_F(TrimDivideTest, AShortCutterCutsWhereItsExtensionCrosses)
{
    KtDbLine* target = Line(0, 0, 10, 0);
    KtDbLine* cutter = Line(5, 1, 5, 2);
    OpenStep();
    // The cutter spans y = 1 to 2 and never reaches the target; its carrier x = 5 meets it at
    // (5,0). The crossing is not on the cutter, so the cutter stays whole even with the flag at 0.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), target, 0, cutter, 0, P(3, 0), P(5, 1.5), 0), 1);
    ExpectLines(Lines(), {{0, 0, 5, 0}, {5, 1, 5, 2}, {5, 0, 10, 0}});
}

TEST_F(TrimDivideTest, ALineThroughACircle)
{
    KtDbEntity* circle = Add(new KtDbCircle(KtGePoint3d(0, 0, 0), 1.0));
    KtDbLine* line = Line(-2, 0, 2, 0);
    OpenStep();
    // The line meets the circle at (-1,0) and (1,0), and each entity is cut once, at the crossing
    // beside its own pick: the circle at (1,0) for the pick (0.9,0.1), the line at (-1,0) for
    // (-1.5,0). That is why the line gives two pieces and not three.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), circle, 0, line, 0, P(0.9, 0.1), P(-1.5, 0), 0), 1);
    ExpectLines(Lines(), {{-2, 0, -1, 0}, {-1, 0, 2, 0}});
    // The circle is now one arc of a full turn from and to (1,0).
    KtDwgAddDrawing adder(*dwg);
    int arcs = 0;
    for (KtDbEntity* e : Entities()) {
        KtGeCircArc2d arc;
        if (CAD_EntGetType(e) == 2 && CAD_EntGetArc(&adder, e, &arc) == KT_STATUS_OK) {
            ++arcs;
            // A start stored as 0 or as a whole turn passes alike, since both reduce to 0.
            EXPECT_NEAR(std::fmod(double(arc.StartAng()) + 2 * kPi, 2 * kPi), 0, 1e-9);
            EXPECT_NEAR(double(arc.IncludedAng()), 2 * kPi, 1e-9);
            EXPECT_NEAR(arc.Radius(), 1, 1e-12);
        }
        EXPECT_NE(CAD_EntGetType(e), 3);
    }
    EXPECT_EQ(arcs, 1);
}

TEST_F(TrimDivideTest, AnArcCutByALine)
{
    KtDbArc* arc = Arc(0, 0, 2, 0, kPi);
    KtDbLine* line = Line(0, -5, 0, 5);
    OpenStep();
    // The carrier circle meets x = 0 at (0,2) and (0,-2), but only (0,2) lies on the upper half.
    // The cut at 90 degrees gives the spans 0 to 90 and 90 to 180, checked below as start and
    // included angle.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), arc, 0, line, 0, P(1, 1.5), P(0, 4), 1), 1);
    KtDwgAddDrawing adder(*dwg);
    std::vector<std::pair<double, double>> spans;
    for (KtDbEntity* e : Entities()) {
        KtGeCircArc2d a;
        if (CAD_EntGetType(e) == 2 && CAD_EntGetArc(&adder, e, &a) == KT_STATUS_OK)
            spans.emplace_back(double(a.StartAng()), double(a.IncludedAng()));
    }
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_NEAR(spans[0].first, 0, 1e-9);
    EXPECT_NEAR(spans[0].second, kPi / 2, 1e-9);
    EXPECT_NEAR(spans[1].first, kPi / 2, 1e-9);
    EXPECT_NEAR(spans[1].second, kPi / 2, 1e-9);
}

TEST_F(TrimDivideTest, AFullEllipseCutByALineStaysOneEntityOfAFullTurn)
{
    auto* ellipse = Add(new KtDbEllipse(KtGePoint3d(0, 0, 0), 0.5, AcGeVector3d(2, 0, 0), AcGeVector3d::kZAxis,
        KtGeAngle(0.0), KtGeAngle(2 * kPi), 0.0));
    // Taken before the cut to show that the ellipse is rewritten in place and keeps its identity;
    // the pointer is read again below.
    const std::uint32_t uid = ellipse->GetUID();
    KtDbLine* line = Line(0, -3, 0, 3);
    OpenStep();
    // With half axes 2 and 1 the ellipse meets x = 0 at (0,1) and (0,-1). Its pick lies by the
    // upper crossing, which becomes the new start and end; the line's pick lies by the lower one,
    // where the line is cut.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), ellipse, 0, line, 0, P(0.1, 1.0), P(0, -2.5), 0), 1);
    ExpectLines(Lines(), {{0, -3, 0, -1}, {0, -1, 0, 3}});
    KtDwgAddDrawing adder(*dwg);
    KtGeEllipArc3d e;
    ASSERT_EQ(CAD_EntGetEllipse(&adder, ellipse, &e), KT_STATUS_OK);
    EXPECT_EQ(ellipse->GetUID(), uid);
    EXPECT_NEAR(e.startPoint().x, 0, 1e-7);
    EXPECT_NEAR(e.startPoint().y, 1, 1e-7);
    EXPECT_NEAR(e.includedAngle(), 2 * kPi, 1e-9);
}

TEST_F(TrimDivideTest, AClosedSquareCutInItsFirstSegmentOpensAtTheCut)
{
    KtDbPoly* square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    KtDbLine* cutter = Line(4, -1, 4, 1);
    OpenStep();
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), square, 0, cutter, 0, P(4, 0.1), P(4, 0.5), 1), 1);
    std::uint32_t flags = 0;
    // The cut point becomes both the first and the last vertex and the old start (0,0) an inner
    // one, so opening inside a segment turns n vertices into n + 2, here 4 into 6.
    ExpectVertices(Read(square, &flags), {{4, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 0}});
    EXPECT_FALSE(flags & KtGePoly::kClosed);
}

TEST_F(TrimDivideTest, AnOpenPolylineCutAtAnInnerVertexFallsInTwo)
{
    KtDbPoly* p = Poly({{0, 0}, {5, 0}, {10, 0}, {15, 0}});
    KtDbLine* cutter = Line(10, -1, 10, 1);
    OpenStep();
    // Segment 1 ends exactly at the crossing (10,0). No vertex is inserted: the existing one ends
    // the first piece and is repeated as the start of the second.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), p, 1, cutter, 0, P(9, 0), P(10, 0.5), 1), 1);
    ExpectVertices(Read(p), {{0, 0}, {5, 0}, {10, 0}});
    ASSERT_EQ(Count(), 3u);
    ExpectVertices(Read(Entities()[2]), {{10, 0}, {15, 0}});
}

TEST_F(TrimDivideTest, ATaperedSegmentKeepsItsWidthsAcrossTheCut)
{
    // The last two values are the start and end width, 1 and 3. Halfway along, at x = 5, the width
    // is 2, so the pieces must run from 1 to 2 and from 2 to 3.
    KtDbPoly* p = Poly({{0, 0, 0, 1, 3}, {10, 0}});
    KtDbLine* cutter = Line(5, -1, 5, 1);
    OpenStep();
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), p, 0, cutter, 0, P(5, 0), P(5, 0.5), 1), 1);
    ExpectVertices(Read(p), {{0, 0, 0, 1, 2}, {5, 0}});
    ExpectVertices(Read(Entities()[2]), {{5, 0, 0, 2, 3}, {10, 0}});
}

TEST_F(TrimDivideTest, ABulgedSegmentCutHalvesItsArc)
{
    // The lower half circle from (0,0) to (10,0) (bulge 1), cut by x = 5 at (5,-5).
    KtDbPoly* p = Poly({{0, 0, 1.0}, {10, 0}});
    KtDbLine* cutter = Line(5, -10, 5, 10);
    OpenStep();
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), p, 0, cutter, 0, P(5, -4), P(5, 8), 1), 1);
    // A bulge is the tangent of a quarter of the arc's angle: the half circle has tan(45 degrees)
    // = 1, and each quarter circle left by the cut has tan(22.5 degrees).
    const double q = std::tan(kPi / 8);
    ExpectVertices(Read(p), {{0, 0, q}, {5, -5}});
    ExpectVertices(Read(Entities()[2]), {{5, -5, q}, {10, 0}});
}

TEST_F(TrimDivideTest, ABulgedSegmentTheCircleMissesSplitsAtItsNearerVertex)
{
    KtDbPoly* p = Poly({{0, 0, 1.0}, {10, 0}, {10, 5}, {0, 5}}, true);
    KtDbEntity* circle = Add(new KtDbCircle(KtGePoint3d(100, 100, 0), 1.0));
    OpenStep();
    // There is no crossing at all, yet the call succeeds: the pick (9,-2) is nearer to (10,0) than
    // to (0,0), so the outline opens at that vertex. Only one vertex is added, 4 into 5, and the
    // arc keeps its full bulge as the last segment.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), p, 0, circle, 0, P(9, -2), P(100, 101), 1), 1);
    std::uint32_t flags = 0;
    ExpectVertices(Read(p, &flags), {{10, 0}, {10, 5}, {0, 5}, {0, 0, 1.0}, {10, 0}});
    EXPECT_FALSE(flags & KtGePoly::kClosed);
}

TEST_F(TrimDivideTest, TheSamePolylinePickedTwiceIsCutOnce)
{
    KtDbPoly* p = Poly({{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    OpenStep();
    // Segments 0 and 2 cross at (5,5), and only segment 0 is cut although the flag is 0. After the
    // split p holds a single segment, so index 2 no longer names anything in it.
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), p, 0, p, 2, P(4, 4), P(6, 4), 0), 1);
    ASSERT_EQ(Count(), 2u);
    ExpectVertices(Read(p), {{0, 0}, {5, 5}});
    ExpectVertices(Read(Entities()[1]), {{5, 5}, {10, 10}, {10, 0}, {0, 10}});
}

TEST_F(TrimDivideTest, SplittingAClosedPolylineBeyondTheVertexLimitIsRefused)
{
    const int limit = 400;
    KtIni::SetIndex(kMaxVertices, limit);
    // Opening adds two vertices: 399 would become 401 and is refused, while 398 becomes exactly
    // 400 and must pass.
    for (int n : {limit - 1, limit - 2}) {
        for (KtDbEntity* e : Entities())
            e->Delete(0);
        std::vector<KtTrimTestVertex> vs;
        for (int k = 0; k < n; ++k) {
            const double a = 2 * kPi * k / n;
            vs.push_back({100 * std::cos(a), 100 * std::sin(a)});
        }
        KtDbPoly* p = Poly(vs, true);
        const double mx = (vs[0].x + vs[1].x) / 2, my = (vs[0].y + vs[1].y) / 2;
        // Runs from the centre through the middle of the first side to twice that distance, so the
        // crossing falls inside the segment and not on a vertex, where fewer vertices would be
        // added.
        KtDbLine* cutter = Line(0, 0, 2 * mx, 2 * my);
        OpenStep();
        const std::string before = Picture();
        const int got = CAD_TrimDivide(dwg.get(), p, 0, cutter, 0, P(mx, my), P(mx / 2, my / 2), 1);
        if (n + 2 > limit) {
            EXPECT_EQ(got, 0);
            EXPECT_EQ(Picture(), before);
        } else {
            ASSERT_EQ(got, 1);
            EXPECT_EQ(Read(p).size(), std::size_t(limit));
        }
    }
}

TEST_F(TrimDivideTest, UnsupportedAndMissingCrossingsChangeNothing)
{
    KtDbLine* a = Line(0, 0, 10, 0);
    KtDbLine* parallel = Line(0, 1, 10, 1);
    KtDbLine* nan = Line(0, 5, std::nan(""), 6);
    OpenStep();
    // The picture is text, so the line with the nan end compares equal to itself, which the
    // numbers would not. One comparison after the three calls covers them all.
    const std::string before = Picture();
    EXPECT_EQ(CAD_TrimDivide(dwg.get(), a, 0, parallel, 0, P(5, 0), P(5, 1), 0), 0);
    EXPECT_EQ(CAD_TrimDivide(dwg.get(), a, 0, nan, 0, P(5, 0), P(0, 5), 0), 0);
    EXPECT_EQ(CAD_TrimDivide(dwg.get(), a, 0, a, 0, P(5, 0), P(5, 0), 0), 0);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimDivideTest, OneUndoGivesTheCrossingLinesBack)
{
    KtDbLine* a = Line(0, 0, 10, 10);
    KtDbLine* b = Line(0, 10, 10, 0);
    OpenStep();
    const std::string before = Picture();
    ASSERT_EQ(CAD_TrimDivide(dwg.get(), a, 0, b, 0, P(2, 2), P(8, 2), 0), 1);
    const std::string after = Picture();
    dwg->UndoOpen("next");
    // A single Undo has to take back the whole cut, both the two shortened lines and the two added
    // ones, and Redo has to restore all four pieces.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Picture(), before);
    ASSERT_EQ(dwg->Redo(true), 1);
    EXPECT_EQ(Picture(), after);
}

} // namespace
