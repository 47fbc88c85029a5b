// The chamfer engine: the chamfer line at the two distances from the
// corner, two lines cut or lengthened to it with the chamfer added, the
// chamfer as a vertex pair of one polyline (neighbouring segments, and the
// first and last segment, which close it), the refusals, and the pass that
// cannot finish rolled back whole.
#include "core/geomops/CAD_TrimChamfer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/trim/tests/KtTrimCornersFixture.h"
#include "geometry/ge/AcGeLinear.h"

namespace {

constexpr double kTol = 1e-9;

// Both ends lie in the plane z = 0, as do the picks, so the cases can be given by x and y alone.
AcGeLineSeg3d Seg(double x0, double y0, double x1, double y1)
{
    return AcGeLineSeg3d(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

// The corner is where the lines cross; each end lies its distance from it
// towards the foot of its pick.
struct ChamferLineCase {
    // The distance d1 and the result p1 belong to s1 and pick1, d2 and p2 to s2 and pick2. The
    // chamfer runs from p1 to p2, and the test checks that direction too.
    const char* name;
    AcGeLineSeg3d s1, s2;
    KtTrimXY pick1, pick2;
    double d1, d2;
    KtTrimXY p1, p2;
};

TEST(CAD_GeoChamferLineTest, EachEndLiesItsDistanceFromTheCornerTowardsItsPick)
{
    const double h = std::sqrt(0.5);
    // The segments count as endless lines here. In "lines that stop short" they end at (4, 0) and
    // (10, 3), yet the corner is (10, 0) and the ends come to (9, 0) and (10, 1). With the picks
    // beyond the corner the same distances are laid off the other way: pick (11, 0) gives (11, 0),
    // and pick (10, -1) with distance 2 gives (10, -2).
    const ChamferLineCase cases[] = {
        {"right angle, 0.25 each", Seg(0, 0, 12, 0), Seg(10, -2, 10, 10), {5, 0}, {10, 5}, 0.25, 0.25, {9.75, 0},
            {10, 0.25}},
        {"right angle, 1 and 2", Seg(0, 0, 12, 0), Seg(10, -2, 10, 10), {5, 0}, {10, 5}, 1, 2, {9, 0}, {10, 2}},
        {"picks beyond the corner", Seg(0, 0, 12, 0), Seg(10, -2, 10, 10), {11, 0}, {10, -1}, 1, 2, {11, 0},
            {10, -2}},
        {"lines that stop short", Seg(0, 0, 4, 0), Seg(10, 3, 10, 10), {2, 0}, {10, 5}, 1, 1, {9, 0}, {10, 1}},
        {"forty-five degrees", Seg(0, 0, 10, 0), Seg(0, 0, 10, 10), {5, 0}, {5, 5}, 1, 1, {1, 0}, {h, h}},
        {"distance 0 on the corner", Seg(0, 0, 10, 0), Seg(0, 0, 0, 10), {5, 0}, {0, 5}, 0, 3, {0, 0}, {0, 3}},
    };
    for (const ChamferLineCase& c : cases) {
        SCOPED_TRACE(c.name);
        AcGeLineSeg3d chamfer;
        ASSERT_EQ(CAD_GeoChamferLine(c.s1, c.s2, KtGePoint3d(c.pick1.x, c.pick1.y, 0),
                      KtGePoint3d(c.pick2.x, c.pick2.y, 0), c.d1, c.d2, &chamfer),
            1);
        EXPECT_NEAR(chamfer.startPoint().x, c.p1.x, kTol);
        EXPECT_NEAR(chamfer.startPoint().y, c.p1.y, kTol);
        EXPECT_NEAR(chamfer.endPoint().x, c.p2.x, kTol);
        EXPECT_NEAR(chamfer.endPoint().y, c.p2.y, kTol);
    }
}

TEST(CAD_GeoChamferLineTest, ParallelLinesAndDistancesThatAreNotNumbersMakeNoChamfer)
{
    // The output starts with values that no case could produce, so that a refused call which still
    // wrote to it would show in the last two checks.
    const AcGeLineSeg3d keep = Seg(7, 7, 8, 8);
    AcGeLineSeg3d chamfer = keep;
    EXPECT_EQ(CAD_GeoChamferLine(Seg(0, 0, 10, 0), Seg(0, 1, 10, 1), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 1, 0), 1,
                  1, &chamfer),
        0);
    // Neither value can be laid off along a line. NaN also fails every ordered comparison, so a
    // plain range test on the distance could let it through unless it is written with that in
    // mind.
    for (double d : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(CAD_GeoChamferLine(Seg(0, 0, 10, 0), Seg(0, 0, 0, 10), KtGePoint3d(5, 0, 0),
                      KtGePoint3d(0, 5, 0), d, 1, &chamfer),
            0);
    EXPECT_EQ(chamfer.startPoint().x, 7);
    EXPECT_EQ(chamfer.endPoint().y, 8);
}

// Both distances start at 0.25, and tests that need others set them before the call. The engine
// reads them from the drawing.
class CAD_TrimChamferTest : public KtTrimCornersTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since the lines after it already use dwg.
        KtTrimCornersTest::SetUp();
        dwg->SetChamferDistance1(0.25);
        dwg->SetChamferDistance2(0.25);
    }
    // The first distance goes with the first pick and the second with the second. Unlike the
    // helper of the break tests, this one opens no undo step, so each test calls OpenStep() itself
    // before it.
    int Chamfer(KtDbEntity* a, int sa, KtDbEntity* b, int sb, KtTrimXY p1, KtTrimXY p2)
    {
        return CAD_TrimChamferMath(dwg.get(), a, sa, b, sb, KtGePoint3d(p1.x, p1.y, 0), KtGePoint3d(p2.x, p2.y, 0));
    }
};

TEST_F(CAD_TrimChamferTest, TwoCrossingLinesAreCutAtTheDistancesAndJoinedByAChamferLine)
{
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    const auto before = Picture();
    OpenStep();
    ASSERT_EQ(Chamfer(a, 0, b, 0, {5, 0}, {10, 5}), 1);
    const auto after = Picture();
    // The corner is (10, 0). The picks lie left of it and above it, so those sides stay and the
    // stubs up to (12, 0) and down to (10, -2) go. The cut lines keep their places in the list and
    // the chamfer is added behind them.
    EXPECT_EQ(after, (std::vector<std::string>{
                         "Line " + Pt(0, 0) + "-" + Pt(9.75, 0),
                         "Line " + Pt(10, 0.25) + "-" + Pt(10, 10),
                         "Line " + Pt(9.75, 0) + "-" + Pt(10, 0.25),
                     }));
    // Two cuts and one new entity have to go back together, or an Undo would leave the lines cut
    // with no chamfer between them.
    ExpectOneUndoStep(before, after);
}

TEST_F(CAD_TrimChamferTest, LinesThatStopShortAreLengthenedToTheChamfer)
{
    // Different distances, so that an engine that mixed them up would give other ends. From the
    // corner (10, 0), the first line grows from x = 4 to 9 and the second moves its start from y =
    // 5 down to 2.
    dwg->SetChamferDistance1(1);
    dwg->SetChamferDistance2(2);
    KtDbEntity* a = Line(0, 0, 4, 0);
    KtDbEntity* b = Line(10, 5, 10, 10);
    OpenStep();
    ASSERT_EQ(Chamfer(a, 0, b, 0, {2, 0}, {10, 8}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "Line " + Pt(0, 0) + "-" + Pt(9, 0),
                             "Line " + Pt(10, 2) + "-" + Pt(10, 10),
                             "Line " + Pt(9, 0) + "-" + Pt(10, 2),
                         }));
}

TEST_F(CAD_TrimChamferTest, DistancesOfZeroMeetAtTheCornerWithoutAChamfer)
{
    dwg->SetChamferDistance1(0);
    dwg->SetChamferDistance2(0);
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    OpenStep();
    // The chamfer has no length: no line is added, and the two lines meet
    // at their corner, each on its picked side.
    EXPECT_EQ(Chamfer(a, 0, b, 0, {5, 0}, {10, 5}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Line " + Pt(0, 0) + "-" + Pt(10, 0),
                             "Line " + Pt(10, 0) + "-" + Pt(10, 10)}));
}

TEST_F(CAD_TrimChamferTest, DistancesOfZeroInsideAPolylineCloseItAtTheCornerOrChangeNothing)
{
    dwg->SetChamferDistance1(0);
    dwg->SetChamferDistance2(0);
    // The end segments lie on y = 0 and x = 0 and would meet at (0, 0), where the polyline has no
    // vertex. The second polyline has its corner in place already, so there is nothing to change.
    KtDbEntity* open = Poly({{2, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 2}});
    KtDbEntity* bent = Poly({{20, 0}, {30, 0}, {30, 10}});
    OpenStep();
    const auto before = Picture();
    // Neighbouring segments already meet in a sharp corner.
    EXPECT_EQ(Chamfer(bent, 0, bent, 1, {25, 0}, {30, 5}), 0);
    EXPECT_EQ(Picture(), before);
    // The open ends (2, 0) and (0, 2) both move to (0, 0) and become one vertex, so five vertices
    // turn into four and the polyline into a closed one.
    ASSERT_EQ(Chamfer(open, 0, open, 3, {5, 0}, {0, 5}), 1);
    // The first entry is the polyline that was added first; the bent one behind it is not looked
    // at again.
    EXPECT_EQ(Picture()[0], "Poly6 closed " + Pt(0, 0) + " " + Pt(10, 0) + " " + Pt(10, 10) + " " + Pt(0, 10));
}

TEST_F(CAD_TrimChamferTest, TwoOpenPolylinesGetATwoPointPolylineChamfer)
{
    KtDbEntity* a = Poly({{0, 0}, {12, 0}});
    KtDbEntity* b = Poly({{10, -2}, {10, 10}});
    OpenStep();
    // The chamfer takes the kind of its partners: two polylines give a polyline of two points. The
    // three stay separate entities and are not joined into one.
    ASSERT_EQ(Chamfer(a, 0, b, 0, {5, 0}, {10, 5}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "Poly4 " + Pt(0, 0) + " " + Pt(9.75, 0),
                             "Poly4 " + Pt(10, 0.25) + " " + Pt(10, 10),
                             "Poly4 " + Pt(9.75, 0) + " " + Pt(10, 0.25),
                         }));
}

TEST_F(CAD_TrimChamferTest, APolylineAndALineGetALineChamfer)
{
    KtDbEntity* a = Poly({{0, 0}, {12, 0}});
    KtDbEntity* b = Line(10, -2, 10, 10);
    OpenStep();
    // As soon as one partner is a plain line the chamfer is a plain line too, while each partner
    // keeps its own kind.
    ASSERT_EQ(Chamfer(a, 0, b, 0, {5, 0}, {10, 5}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "Poly4 " + Pt(0, 0) + " " + Pt(9.75, 0),
                             "Line " + Pt(10, 0.25) + "-" + Pt(10, 10),
                             "Line " + Pt(9.75, 0) + "-" + Pt(10, 0.25),
                         }));
}

TEST_F(CAD_TrimChamferTest, NeighbouringSegmentsOfAPolylineReplaceTheirCornerByTwoVertices)
{
    dwg->SetChamferDistance1(1);
    dwg->SetChamferDistance2(2);
    KtDbEntity* poly = Poly({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    const auto before = Picture();
    OpenStep();
    // Segments 1 and 2 meet at (10, 10). The first distance 1 gives (10, 9) on segment 1 and the
    // second distance 2 gives (12, 10) on segment 2. The two points take the place of the corner,
    // so four vertices become five.
    ASSERT_EQ(Chamfer(poly, 1, poly, 2, {10, 5}, {15, 10}), 1);
    const auto after = Picture();
    EXPECT_EQ(after, (std::vector<std::string>{"Poly4 " + Pt(0, 0) + " " + Pt(10, 0) + " " + Pt(10, 9) + " " +
                         Pt(12, 10) + " " + Pt(20, 10)}));
    ExpectOneUndoStep(before, after);
    // Picked the other way round, the distances follow the picks.
    ASSERT_EQ(dwg->Undo(true), 1);
    OpenStep();
    // Now segment 2 is picked first and gets the distance 1, which gives (11, 10), and segment 1
    // gets 2, which gives (10, 8). The vertices still follow the polyline's own direction,
    // whatever the order of the picks.
    ASSERT_EQ(Chamfer(poly, 2, poly, 1, {15, 10}, {10, 5}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly4 " + Pt(0, 0) + " " + Pt(10, 0) + " " + Pt(10, 8) + " " +
                             Pt(11, 10) + " " + Pt(20, 10)}));
}

TEST_F(CAD_TrimChamferTest, TheFirstAndLastSegmentsOfAnOpenPolylineCloseIt)
{
    dwg->SetChamferDistance1(1);
    dwg->SetChamferDistance2(1);
    KtDbEntity* poly = Poly({{2, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 2}});
    OpenStep();
    // The lines of the two end segments cross at (0, 0), which is no vertex. The open ends (2, 0)
    // and (0, 2) move to (1, 0) and (0, 1), and the closing side between them is the chamfer. The
    // moved last vertex is now listed first, so the number of vertices stays at five.
    ASSERT_EQ(Chamfer(poly, 0, poly, 3, {5, 0}, {0, 5}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly6 closed " + Pt(0, 1) + " " + Pt(1, 0) + " " + Pt(10, 0) +
                             " " + Pt(10, 10) + " " + Pt(0, 10)}));
}

TEST_F(CAD_TrimChamferTest, AClosedPolygonsCornerAtItsFirstVertexAndARegularOneBecomingIrregular)
{
    KtDbEntity* square = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, KtGePoly::kClosed | KtGePoly::kCircumscribed);
    // The kCircumscribed flag gives the closed square type 5. A cut corner makes its sides
    // unequal, so the type must have become 6 afterwards.
    ASSERT_EQ(CAD_EntGetType(square), 5);
    OpenStep();
    // The closing side (3) and the first (0) meet at vertex 0.
    ASSERT_EQ(Chamfer(square, 3, square, 0, {0, 5}, {5, 0}), 1);
    EXPECT_EQ(CAD_EntGetType(square), 6);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly6 closed " + Pt(0, 0.25) + " " + Pt(0.25, 0) + " " +
                             Pt(10, 0) + " " + Pt(10, 10) + " " + Pt(0, 10)}));
}

TEST_F(CAD_TrimChamferTest, InARegionWithAHoleOnlyNeighbouringSidesOfOneLoopAreChamfered)
{
    // The square (0,0)..(10,10) with the hole (3,3), (7,3), (7,7), (3,7) from
    // vertex 4. The hole's first and last sides meet at (3,3): the chamfer
    // becomes the hole's first side and only its first vertex starts the loop.
    const std::vector<KtTrimVertex> region{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
    const std::string outer = "Poly6 closed " + Pt(0, 0) + " " + Pt(10, 0) + " " + Pt(10, 10) + " " + Pt(0, 10);
    KtDbEntity* poly = Poly(region, KtGePoly::kClosed, 4);
    OpenStep();
    // Segment 4 is the hole's first side and segment 7 its last. The side after vertex 7 leads
    // back to vertex 4 and not to vertex 0, so the neighbours have to be found within the loop.
    ASSERT_EQ(Chamfer(poly, 4, poly, 7, {5, 3}, {3, 5}), 1);
    // The h behind a point marks the start of a loop. It has to move to (3, 3.25) and must not
    // remain on (3.25, 3) as well, or the hole would be split in two.
    EXPECT_EQ(Picture(), (std::vector<std::string>{outer + " " + Pt(3, 3.25) + "h " + Pt(3.25, 3) + " " + Pt(7, 3) +
                             " " + Pt(7, 7) + " " + Pt(3, 7)}));
    EXPECT_EQ(dynamic_cast<KtDbPoly*>(poly)->NumberHoles(), 1);
    // Takes the chamfered region away, so that the picture of the next part shows the fresh one
    // alone.
    poly->Delete(KtDbEntity::kAddNoUndo);
    // The outline's first side (segment 0) and the hole's last side (the
    // region's last segment) are no neighbours, though their lines cross at
    // (3, 0): nothing is joined across the two loops.
    poly = Poly(region, KtGePoly::kClosed, 4);
    const auto before = Picture();
    OpenStep();
    // Read after the step was opened, so that any difference later comes from the engine and not
    // from the opening.
    const int steps = dwg->UndoIsValid();
    EXPECT_EQ(Chamfer(poly, 0, poly, 7, {5, 0}, {3, 5}), 0);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(dwg->UndoIsValid(), steps);
}

TEST_F(CAD_TrimChamferTest, RefusedPicksLeaveTheDrawingAsItWas)
{
    KtDbEntity* line = Line(0, 0, 10, 0);
    KtDbEntity* line2 = Line(0, 5, 10, 5);
    KtDbEntity* square = Poly({{20, 0}, {30, 0}, {30, 10}, {20, 10}}, KtGePoly::kClosed);
    KtDbEntity* open = Poly({{40, 0}, {50, 0}, {50, 10}, {60, 10}, {60, 20}});
    KtDbEntity* bulged = Poly({{70, 0, 0.5}, {80, 0}, {80, 10}});
    KtDbEntity* arc = Arc(0, 20, 3, 0, 2);
    const auto before = Picture();
    OpenStep();
    const int steps = dwg->UndoIsValid();
    // The two segment numbers sa and sb are counted within their own entity; a line or an arc has
    // just the number 0.
    struct Case {
        const char* name;
        KtDbEntity *a;
        int sa;
        KtDbEntity* b;
        int sb;
        KtTrimXY p1, p2;
    };
    const Case cases[] = {
        {"a line and a closed polygon", line, 0, square, 0, {5, 0}, {25, 0}},
        {"parallel lines", line, 0, line2, 0, {5, 0}, {5, 5}},
        {"an arc", line, 0, arc, 0, {5, 0}, {3, 20}},
        {"a bulged segment", bulged, 0, bulged, 1, {75, -1}, {80, 5}},
        {"the same segment twice", open, 1, open, 1, {50, 2}, {50, 8}},
        {"segments that are not neighbours", open, 0, open, 2, {45, 0}, {55, 10}},
    };
    // All rows share the same entities, so each one relies on the refusal before it having changed
    // nothing. The picture is compared inside the loop to name the row that broke this.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Chamfer(c.a, c.sa, c.b, c.sb, c.p1, c.p2), 0);
        EXPECT_EQ(Picture(), before);
    }
    // One check after the loop is enough, because a step recorded by any of the rows would still
    // be counted here.
    EXPECT_EQ(dwg->UndoIsValid(), steps);
}

TEST_F(CAD_TrimChamferTest, ASecondCutThatFailsTakesTheFirstBackAndAddsNoChamfer)
{
    // With the first distance 0 the chamfer starts on the corner and runs
    // along the second line: the first line is cut at the corner, the
    // second cannot be cut by a line along itself. Nothing stays changed.
    dwg->SetChamferDistance1(0);
    dwg->SetChamferDistance2(3);
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    const auto before = Picture();
    OpenStep();
    const int steps = dwg->UndoIsValid();
    // The chamfer would run from (10, 0) to (10, 3), and the first line would already have been
    // cut back from x = 12 to 10 by the time the second cut fails. The result 0 therefore has to
    // mean a full return, not just a stop.
    EXPECT_EQ(Chamfer(a, 0, b, 0, {5, 0}, {10, 5}), 0);
    EXPECT_EQ(Picture(), before);
    // The cut that was taken back must not leave a record behind either, or the user's next Undo
    // would appear to do nothing.
    EXPECT_EQ(dwg->UndoIsValid(), steps);
}

TEST_F(CAD_TrimChamferTest, DistancesThatAreNotNumbersChangeNothing)
{
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    const auto before = Picture();
    OpenStep();
    for (double d : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        // Only the first distance is spoilt while the second stays at 0.25, so one bad value must
        // be enough to refuse the whole chamfer.
        dwg->SetChamferDistance1(d);
        EXPECT_EQ(Chamfer(a, 0, b, 0, {5, 0}, {10, 5}), 0);
        EXPECT_EQ(Picture(), before);
    }
}

TEST_F(CAD_TrimChamferTest, APolylineAtTheVertexLimitIsRefused)
{
    // The three vertices just fit the limit, but replacing the corner by two points would need a
    // fourth. The refusal must come before the polyline is touched.
    KtIni::SetIndex(kMaxVertices, 3);
    KtDbEntity* poly = Poly({{0, 0}, {10, 0}, {10, 10}});
    const auto before = Picture();
    OpenStep();
    EXPECT_EQ(Chamfer(poly, 0, poly, 1, {5, 0}, {10, 5}), 0);
    EXPECT_EQ(Picture(), before);
}

} // namespace
