// The edge engine: trim and extend ends worked out by hand for every target
// kind and every polyline case (open, closed, split, bulged), the three
// list modes, refusals that leave the drawing as it was (a refused write
// never loses the polyline), the vertex limit, and one Undo back.
#include <cmath>

#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbDrawing.h"
#include "core/geomops/CAD_TrimEdge.h"
#include "core/trim/tests/KtTrimTestDrawing.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class TrimEdgeTest : public KtTrimTestDrawing {
protected:
    KtDbCircle* Circle(double cx, double cy, double r) { return Add(new KtDbCircle(KtGePoint3d(cx, cy, 0), r)); }
    void ExpectLine(KtDbEntity* e, double x0, double y0, double x1, double y1)
    {
        KtDwgAddDrawing add(*dwg);
        AcGeLineSeg3d line;
        ASSERT_EQ(CAD_EntGetLine(&add, e, &line), KT_STATUS_OK);
        EXPECT_NEAR(line.startPoint().x, x0, 1e-9);
        EXPECT_NEAR(line.startPoint().y, y0, 1e-9);
        EXPECT_NEAR(line.endPoint().x, x1, 1e-9);
        EXPECT_NEAR(line.endPoint().y, y1, 1e-9);
    }
    void Clear()
    {
        for (KtDbEntity* e : Entities())
            e->Delete(KtDbEntity::kAddNoUndo);
    }
};

AcGePoint3d P(double x, double y) { return AcGePoint3d(x, y, 0); }

TEST_F(TrimEdgeTest, ALineIsCutOrLengthenedToALineBoundary)
{
    // The boundary is the y axis; the crossing is the origin.
    struct Case {
        double x0, x1, pick;
        double want0, want1;
    } cases[] = {
        {-3, 4, -2, -3, 0}, // cut: the pick's side stays
        {-3, 4, 3, 0, 4},
        {-3, -1, -2, -3, 0}, // the end lengthened
        {1, 4, 2, 0, 4},     // the start lengthened back
    };
    for (const Case& c : cases) {
        Clear();
        KtDbLine* boundary = Line(0, -5, 0, 5);
        KtDbEntity* target = Line(c.x0, 0, c.x1, 0);
        KtDbEntity* const before = target;
        OpenStep();
        ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(c.pick, 0), nullptr), 1);
        EXPECT_EQ(target, before);
        ExpectLine(target, c.want0, 0, c.want1, 0);
        ExpectLine(boundary, 0, -5, 0, 5);
    }
}

TEST_F(TrimEdgeTest, ACircleBoundaryCutsALineAtTheCrossingBesideThePick)
{
    KtDbCircle* boundary = Circle(0, 0, 2);
    KtDbEntity* target = Line(-5, 0, 1, 0);
    OpenStep();
    // The list comes back with both crossings, the used one first.
    KtGePoint3dArray points;
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(-4, 0), &points), 1);
    ExpectLine(target, -5, 0, -2, 0);
    ASSERT_EQ(points.GetSize(), 2);
    EXPECT_NEAR(points[0].x, -2, 1e-9);
    EXPECT_NEAR(points[1].x, 2, 1e-9);
}

TEST_F(TrimEdgeTest, EveryBoundaryKindIsIntersectedAsItsWholeCarrier)
{
    // The target runs along y = 0 from (-5, 0) to (1, 0), picked at (-4, 0):
    // each boundary's carrier crosses y = 0 at x = -2 (and beyond the end),
    // so the target ends at (-2, 0), whether the boundary itself reaches
    // there or not.
    struct Case {
        const char* what;
        int kind;
    } cases[] = {{"open arc, first quadrant", 0}, {"full-turn arc", 1}, {"circle", 2}, {"ellipse", 3},
        {"elliptical arc, first quadrant", 4}, {"straight polyline segment", 5}, {"bulged polyline segment", 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        KtDbEntity* boundary = nullptr;
        int segment = 0;
        switch (c.kind) {
        case 0: boundary = Arc(0, 0, 2, 0, kPi / 2); break;
        case 1: boundary = Arc(0, 0, 2, 0, 2 * kPi); break;
        case 2: boundary = Circle(0, 0, 2); break;
        case 3:
        case 4:
            boundary = Add(new KtDbEllipse(KtGeEllipArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0),
                AcGeVector3d(0, 1, 0), 2, 1, 0, c.kind == 3 ? 2 * kPi : kPi / 2)));
            break;
        case 5:
            boundary = Poly({{3, 5}, {-2, 5}, {-2, -5}});
            segment = 1;
            break;
        case 6: boundary = Poly({{2, 0, 1}, {-2, 0}}); break;
        }
        KtDbEntity* target = Line(-5, 0, 1, 0);
        OpenStep();
        const std::string boundaryBefore = Picture().substr(0, Picture().find('\n'));
        ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, segment, &target, 0, P(-4, 0), nullptr), 1);
        ExpectLine(target, -5, 0, -2, 0);
        // The boundary is not changed.
        EXPECT_EQ(Picture().substr(0, Picture().find('\n')), boundaryBefore);
    }
}

TEST_F(TrimEdgeTest, AnArcTargetIsCutOrLengthenedByTheRuleOfItsPick)
{
    // The upper half of the unit circle against the line x = 0.5, which
    // crosses the circle at 60 and 300 degrees.
    struct Case {
        double pickDegrees;
        double start, end;
    } cases[] = {
        {80, kPi / 3, kPi},         // cut at 60 degrees, the end side stays
        {150, 0, 5 * kPi / 3},      // the end is nearer: lengthened on to 300
    };
    for (const Case& c : cases) {
        Clear();
        KtDbLine* boundary = Line(0.5, -5, 0.5, 5);
        KtDbEntity* target = Arc(0, 0, 1, 0, kPi);
        OpenStep();
        const double a = c.pickDegrees * kPi / 180;
        ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(std::cos(a), std::sin(a)), nullptr), 1);
        KtDwgAddDrawing add(*dwg);
        KtGeCircArc2d arc;
        ASSERT_EQ(CAD_EntGetArc(&add, target, &arc), KT_STATUS_OK);
        EXPECT_NEAR(double(arc.StartAng()), c.start, 1e-9) << c.pickDegrees;
        EXPECT_NEAR(double(arc.EndAng()), c.end, 1e-9) << c.pickDegrees;
    }
}

TEST_F(TrimEdgeTest, AListHoldingAPointCutsThereWhateverTheCarriers)
{
    KtDbCircle* boundary = Circle(0, 0, 2);
    KtDbEntity* target = Line(-5, 0, 1, 0);
    OpenStep();
    KtGePoint3dArray points;
    points.Add(KtGePoint3d(-1, 0, 0));
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(-4, 0), &points), 1);
    ExpectLine(target, -5, 0, -1, 0);
    ASSERT_EQ(points.GetSize(), 1);
    // A second entity cut from the same list ends at the same point.
    KtDbEntity* other = Line(-1, -3, -1, 4);
    ASSERT_EQ(CAD_TrimToLine(dwg.get(), AcGeLineSeg3d(P(-9, 0), P(9, 0)), &other, 0, P(-1, 3), &points), 1);
    ExpectLine(other, -1, 0, -1, 4);
}

TEST_F(TrimEdgeTest, AnEmptyListReceivesEveryCrossingWithTheUsedOneFirst)
{
    // The circle of radius 2 crosses y = 0 at x = -2 and x = 2; the pick at
    // (-4, 0) keeps the left part, so (-2, 0) is used and comes first.
    KtDbCircle* boundary = Circle(0, 0, 2);
    KtDbEntity* target = Line(-5, 0, 1, 0);
    OpenStep();
    KtGePoint3dArray points;
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(-4, 0), &points), 1);
    ExpectLine(target, -5, 0, -2, 0);
    ASSERT_EQ(points.GetSize(), 2);
    EXPECT_NEAR(points[0].x, -2, 1e-12);
    EXPECT_NEAR(points[0].y, 0, 1e-12);
    EXPECT_NEAR(points[1].x, 2, 1e-12);
    EXPECT_NEAR(points[1].y, 0, 1e-12);
    // A line that misses the circle: nothing changes and the list stays empty.
    KtDbEntity* miss = Line(-5, 3, 5, 3);
    const std::string before = Picture();
    KtGePoint3dArray none;
    EXPECT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &miss, 0, P(0, 3), &none), 0);
    EXPECT_EQ(none.GetSize(), 0);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimEdgeTest, TheSecondPieceOfASplitPolylineCarriesItsProperty)
{
    KtDbLine* boundary = Line(0, 5, 30, 5);
    KtDbPoly* poly = Poly({{0, 0}, {10, 0}, {10, 10}, {20, 10}});
    poly->SetLayer(5);
    KtDbEntity* target = poly;
    OpenStep();
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 1, P(10, 8), nullptr), 1);
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target, poly);
    EXPECT_EQ(CAD_EntGetType(target), 4);
    EXPECT_EQ(target->Layer(), 5);
    EXPECT_EQ(poly->Layer(), 5);
}

TEST_F(TrimEdgeTest, AClockwiseSegmentLengthenedToALineStaysClockwise)
{
    // The clockwise quarter from (0,0) to (1,1) about (1,0) reaches the line
    // x = 1.5 at (1.5, sqrt(3)/2), 60 degrees round from its end: the new
    // segment turns 120 degrees clockwise, bulge -tan(30 degrees).
    KtDbLine* boundary = Line(1.5, -5, 1.5, 5);
    KtDbPoly* poly = Poly({{0, 0, -std::tan(kPi / 8)}, {1, 1}});
    KtDbEntity* target = poly;
    OpenStep();
    const double a = 100 * kPi / 180;
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(1 + std::cos(a), std::sin(a)), nullptr), 1);
    EXPECT_EQ(target, poly);
    ExpectVertices(Read(poly), {{0, 0, -std::tan(kPi / 6)}, {1.5, std::sqrt(3.0) / 2}});
}

TEST_F(TrimEdgeTest, AClosedPolylineCutInItsArcSegmentOpensWithTheArcsPart)
{
    // A closed outline whose first side is the half circle from (0,0) below
    // (1,-1) to (2,0) about (1,0); the line x = 1 cuts it at (1,-1). The
    // quarter that stays has the bulge tan(pi/8) on the vertex that starts it.
    const double q = std::tan(kPi / 8);
    struct Case {
        double pickDegrees;
        std::vector<KtTrimTestVertex> want;
    } cases[] = {
        // Picked nearer the crossing than the arc's start: the start side
        // stays, the outline runs from (2,0) round to (0,0) and ends with the
        // quarter to (1,-1).
        {240, {{2, 0}, {2, 4}, {0, 4}, {0, 0, q}, {1, -1}}},
        // Nearer the crossing than the arc's end: the end side stays, the
        // outline starts with the quarter from (1,-1).
        {300, {{1, -1, q}, {2, 0}, {2, 4}, {0, 4}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pickDegrees);
        Clear();
        KtDbLine* boundary = Line(1, -5, 1, 5);
        KtDbPoly* poly = Poly({{0, 0, 1}, {2, 0}, {2, 4}, {0, 4}}, true);
        KtDbEntity* target = poly;
        OpenStep();
        const double a = c.pickDegrees * kPi / 180;
        ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(1 + std::cos(a), std::sin(a)), nullptr), 1);
        EXPECT_EQ(target, poly);
        EXPECT_EQ(CAD_EntGetType(poly), 4);
        std::vector<KtTrimTestVertex> got = Read(poly);
        // The last vertex of an open polyline starts no segment: its bulge
        // says nothing.
        if (!got.empty())
            got.back().bulge = 0;
        ExpectVertices(got, c.want);
    }
}

TEST_F(TrimEdgeTest, ACircleTargetBecomesANewArcWithTheCirclesProperty)
{
    KtDbLine* boundary = Line(0, -5, 0, 5);
    KtDbCircle* circle = Circle(0, 0, 1);
    circle->SetLayer(9);
    const std::uint32_t uid = circle->GetUID();
    KtDbEntity* target = circle;
    OpenStep();
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(-1, 0), nullptr), 1);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(CAD_EntGetType(target), 2);
    EXPECT_EQ(target->Layer(), 9);
    EXPECT_NE(target->GetUID(), uid);
    EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(uid), nullptr);
    EXPECT_EQ(Count(), 2u);
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_EntGetArc(&add, target, &arc), KT_STATUS_OK);
    // The left half: from the top crossing round to the bottom one.
    EXPECT_NEAR(double(arc.StartAng()), kPi / 2, 1e-9);
    EXPECT_NEAR(double(arc.EndAng()), 3 * kPi / 2, 1e-9);
    EXPECT_NEAR(arc.Radius(), 1, 1e-12);
}

TEST_F(TrimEdgeTest, ACircleTouchedOnceBecomesAFullTurnArcFromTheTouchingPoint)
{
    KtDbLine* boundary = Line(-5, 1, 5, 1);
    KtDbEntity* target = Circle(0, 0, 1);
    OpenStep();
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(0, -1), nullptr), 1);
    ASSERT_EQ(CAD_EntGetType(target), 2);
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_EntGetArc(&add, target, &arc), KT_STATUS_OK);
    EXPECT_NEAR(double(arc.StartAng()), kPi / 2, 1e-6);
    EXPECT_NEAR(double(arc.EndAng()), kPi / 2 + 2 * kPi, 1e-6);
}

TEST_F(TrimEdgeTest, AnEllipseTargetKeepsThePickedSide)
{
    KtDbLine* boundary = Line(0, -5, 0, 5);
    const KtGeEllipArc3d whole(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2, 1, 0, 2 * kPi);
    KtDbEntity* target = Add(new KtDbEllipse(whole));
    OpenStep();
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(-2, 0), nullptr), 1);
    KtDwgAddDrawing add(*dwg);
    KtGeEllipArc3d e;
    ASSERT_EQ(CAD_EntGetEllipse(&add, target, &e), KT_STATUS_OK);
    // Parameter pi/2 is (0, 1), 3pi/2 is (0, -1); the kept half holds (-2, 0).
    EXPECT_NEAR(e.startAngle(), kPi / 2, 1e-9);
    EXPECT_NEAR(e.endAngle(), 3 * kPi / 2, 1e-9);
}

TEST_F(TrimEdgeTest, AnEllipseTargetIsCutWhereACircleOrAnotherEllipseCrossesIt)
{
    // The target x^2/4 + y^2 = 1, picked at (2, 0), keeps the piece from the
    // lower crossing on its left round through (2, 0) to the upper one. Both
    // boundaries are centred at (-2, 0) and cross it twice at x = x0 (the
    // other root of the quadratic lies outside), at the parameters +-t1 with
    // 2 cos t1 = x0:
    //   the circle (x+2)^2 + y^2 = 1:        3/4 x^2 + 4x + 4 = 0, x0 = -4/3;
    //   the ellipse (x+2)^2 + y^2/4 = 1:     15/16 x^2 + 4x + 13/4 = 0.
    struct Case {
        const char* what;
        bool ellipse;
        double x0;
    } cases[] = {
        {"a circle", false, -4.0 / 3},
        {"an ellipse", true, (-4 + std::sqrt(16 - 4 * 15.0 / 16 * 13 / 4)) / (2 * 15.0 / 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        KtDbEntity* boundary = c.ellipse ? static_cast<KtDbEntity*>(Add(new KtDbEllipse(KtGeEllipArc3d(
                                               AcGePoint3d(-2, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(-1, 0, 0), 2, 1,
                                               0, 2 * kPi))))
                                         : Circle(-2, 0, 1);
        KtDbEntity* target = Add(new KtDbEllipse(
            KtGeEllipArc3d(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2, 1, 0, 2 * kPi)));
        OpenStep();
        ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(2, 0), nullptr), 1);
        KtDwgAddDrawing add(*dwg);
        KtGeEllipArc3d e;
        ASSERT_EQ(CAD_EntGetEllipse(&add, target, &e), KT_STATUS_OK);
        const double t1 = std::acos(c.x0 / 2);
        EXPECT_NEAR(std::remainder(e.startAngle() - (2 * kPi - t1), 2 * kPi), 0, 1e-8);
        EXPECT_NEAR(e.endAngle() - e.startAngle(), 2 * t1, 1e-8);
    }
}

TEST_F(TrimEdgeTest, OpenPolylineSegmentsAreCutMovedOrSplit)
{
    struct Case {
        const char* what;
        std::vector<KtTrimTestVertex> poly;
        int segment;
        double bx0, by0, bx1, by1; // the boundary line
        double px, py;             // the pick
        std::vector<KtTrimTestVertex> kept;
        std::vector<KtTrimTestVertex> piece; // the new polyline, if any
    } cases[] = {
        {"middle, start side", {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, 1, 0, 5, 30, 5, 10, 2,
            {{0, 0}, {10, 0}, {10, 5}}, {{10, 10}, {20, 10}}},
        {"middle, end side", {{0, 0}, {10, 0}, {10, 10}, {20, 10}}, 1, 0, 5, 30, 5, 10, 8, {{0, 0}, {10, 0}},
            {{10, 5}, {10, 10}, {20, 10}}},
        {"first segment, start moved", {{0, 0}, {10, 0}, {10, 10}}, 0, 3, -5, 3, 5, 6, 0,
            {{3, 0}, {10, 0}, {10, 10}}, {}},
        {"last segment, end moved", {{0, 0}, {10, 0}, {10, 10}}, 1, 0, 4, 20, 4, 10, 1,
            {{0, 0}, {10, 0}, {10, 4}}, {}},
        {"last segment lengthened", {{0, 0}, {10, 0}, {10, 10}}, 1, 0, 14, 20, 14, 10, 5,
            {{0, 0}, {10, 0}, {10, 14}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        KtDbLine* boundary = Line(c.bx0, c.by0, c.bx1, c.by1);
        KtDbPoly* poly = Poly(c.poly);
        KtDbEntity* target = poly;
        OpenStep();
        ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, c.segment, P(c.px, c.py), nullptr), 1);
        ExpectVertices(Read(poly), c.kept);
        if (c.piece.empty()) {
            EXPECT_EQ(target, poly);
            EXPECT_EQ(Count(), 2u);
        } else {
            ASSERT_NE(target, poly);
            ASSERT_NE(target, nullptr);
            EXPECT_EQ(Count(), 3u);
            ExpectVertices(Read(target), c.piece);
        }
    }
}

TEST_F(TrimEdgeTest, ASegmentOfTheSamePolylineIsABoundaryForAnother)
{
    // The last segment runs down the line x = 4 and crosses the first at
    // (4, 0); picked at (2, 0) the first segment keeps its start side, so
    // the polyline is split there and the piece from (10, 0) on is new.
    KtDbPoly* poly = Poly({{0, 0}, {10, 0}, {10, 10}, {4, 10}, {4, -5}});
    KtDbEntity* target = poly;
    OpenStep();
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), poly, 3, &target, 0, P(2, 0), nullptr), 1);
    ExpectVertices(Read(poly), {{0, 0}, {4, 0}});
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target, poly);
    ExpectVertices(Read(target), {{10, 0}, {10, 10}, {4, 10}, {4, -5}});
    EXPECT_EQ(Count(), 2u);
}

TEST_F(TrimEdgeTest, AClosedPolylineOpensAtTheCut)
{
    const std::vector<KtTrimTestVertex> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        double pick;
        std::vector<KtTrimTestVertex> want;
    } cases[] = {
        {2, {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {4, 0}}},
        {8, {{4, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}},
    };
    for (const Case& c : cases) {
        Clear();
        KtDbLine* boundary = Line(4, -5, 4, 5);
        KtDbPoly* poly = Poly(square, true);
        ASSERT_EQ(CAD_EntGetType(poly), 6);
        KtDbEntity* target = poly;
        OpenStep();
        ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(c.pick, 0), nullptr), 1);
        EXPECT_EQ(target, poly);
        EXPECT_EQ(CAD_EntGetType(poly), 4);
        ExpectVertices(Read(poly), c.want);
    }
}

TEST_F(TrimEdgeTest, ABulgedSegmentKeepsItsDirection)
{
    // Clockwise half circle from (0,0) over (1,1) to (2,0), cut at (1,1) by
    // the line x = 1 and picked on the start side: a clockwise quarter.
    KtDbLine* boundary = Line(1, -5, 1, 5);
    KtDbPoly* poly = Poly({{0, 0, -1}, {2, 0}});
    KtDbEntity* target = poly;
    OpenStep();
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(0.3, 0.714), nullptr), 1);
    ExpectVertices(Read(poly), {{0, 0, -std::tan(kPi / 8)}, {1, 1}});
}

TEST_F(TrimEdgeTest, RefusalsLeaveTheDrawingAsItWas)
{
    KtDbLine* boundary = Line(0, -5, 0, 5);
    KtDbLine* parallel = Line(1, -1, 1, 1);
    KtDbPoly* poly = Poly({{-3, 0}, {3, 0}, {3, 3}});
    KtDbPoly* holes = Poly({{-3, -1}, {3, -1}, {3, 1}, {-2, -0.5}, {2, -0.5}, {2, 0.5}}, true);
    ASSERT_NO_FATAL_FAILURE(MarkLoopFrom(holes, 3));
    ASSERT_NE(holes->NumberHoles(), 0);
    OpenStep();
    const std::string before = Picture();
    const int steps = dwg->UndoIsValid();
    const double nan = std::nan("");
    struct Case {
        const char* what;
        KtDbEntity* boundary;
        KtDbEntity* target;
        int segment;
        AcGePoint3d pick;
    } cases[] = {
        {"parallel lines", boundary, parallel, 0, P(1, 0)},
        {"the same line twice", boundary, boundary, 0, P(0, 1)},
        {"the same segment twice", poly, poly, 0, P(1, 0)},
        {"a polyline with holes", boundary, holes, 0, P(1, -1)},
        {"a segment the polyline does not have", boundary, poly, 7, P(1, 0)},
        {"a pick that is not a number", boundary, poly, 0, P(nan, 0)},
        {"a pick at infinity", boundary, poly, 0, P(INFINITY, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtDbEntity* target = c.target;
        EXPECT_EQ(CAD_TrimEdgeMath(dwg.get(), c.boundary, 0, &target, c.segment, c.pick, nullptr), 0);
        EXPECT_EQ(target, c.target);
        EXPECT_EQ(Picture(), before);
        EXPECT_EQ(dwg->UndoIsValid(), steps);
    }
    // Boundaries that are not finite.
    KtDbEntity* target = poly;
    EXPECT_EQ(CAD_TrimToLine(dwg.get(), AcGeLineSeg3d(P(nan, 0), P(0, 1)), &target, 0, P(1, 0), nullptr), 0);
    const KtGeCircArc2d huge(AcGePoint2d(0, 0), INFINITY);
    EXPECT_EQ(CAD_TrimToCircle(dwg.get(), huge, &target, 0, P(1, 0), nullptr), 0);
    EXPECT_EQ(Picture(), before);
}

TEST_F(TrimEdgeTest, ARefusedWriteRollsBackAndKeepsThePolyline)
{
    // The cut would leave two equal points: the polyline layer refuses the
    // record, and the polyline stays as it was.
    KtDbLine* boundary = Line(10, -5, 10, 5);
    KtDbPoly* poly = Poly({{0, 0}, {10, 0}});
    const std::uint32_t uid = poly->GetUID();
    OpenStep();
    const std::string before = Picture();
    KtDbEntity* target = poly;
    EXPECT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(10, 0), nullptr), 0);
    EXPECT_EQ(Picture(), before);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetUID(), uid);
    ExpectVertices(Read(target), {{0, 0}, {10, 0}});
}

TEST_F(TrimEdgeTest, AFailureAfterTheFirstWriteRollsTheWholeCutBack)
{
    // Picked at the far end of the last segment, cut where it ends: the
    // polyline is shortened to 0..1 first, then the second piece would be
    // two equal points and is refused; the shortening must go too.
    KtDbLine* boundary = Line(-5, 10, 20, 10);
    KtDbPoly* poly = Poly({{0, 0}, {10, 0}, {10, 10}});
    const std::uint32_t uid = poly->GetUID();
    OpenStep();
    const std::string before = Picture();
    const int steps = dwg->UndoIsValid();
    KtDbEntity* target = poly;
    EXPECT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 1, P(10, 10), nullptr), 0);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(dwg->UndoIsValid(), steps);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->GetUID(), uid);
    ExpectVertices(Read(target), {{0, 0}, {10, 0}, {10, 10}});
}

TEST_F(TrimEdgeTest, OpeningAClosedPolylineBeyondTheVertexLimitIsRefused)
{
    KtIni::SetIndex(kMaxVertices, 400);
    const std::int32_t limit = KtIni::GetIndex(kMaxVertices);
    std::vector<KtTrimTestVertex> ring;
    for (int j = 0; j < limit; ++j)
        ring.push_back({10 * std::cos(2 * kPi * j / limit), 10 * std::sin(2 * kPi * j / limit)});
    KtDbLine* boundary = Line(-20, 0.01, 20, 0.01);
    KtDbPoly* poly = Poly(ring, true);
    OpenStep();
    const std::string before = Picture();
    KtDbEntity* target = poly;
    EXPECT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(10, 0), nullptr), 0);
    EXPECT_EQ(Picture(), before);
    // One vertex fewer, and the opened polyline fits.
    ring.pop_back();
    Clear();
    boundary = Line(-20, 0.01, 20, 0.01);
    poly = Poly(ring, true);
    target = poly;
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 0, P(10, 0), nullptr), 1);
    EXPECT_EQ(Read(poly).size(), static_cast<std::size_t>(limit));
}

TEST_F(TrimEdgeTest, OneUndoGivesBackTheExactOldEntitiesAndRedoTheNewOnes)
{
    KtDbLine* boundary = Line(0, 5, 30, 5);
    Circle(3, 3, 1);
    KtDbPoly* poly = Poly({{0, 0, 0, 1, 2}, {10, 0}, {10, 10, 0.3}, {20, 10}});
    const std::string before = Picture();
    OpenStep();
    KtDbEntity* target = poly;
    ASSERT_EQ(CAD_TrimEdgeMath(dwg.get(), boundary, 0, &target, 1, P(10, 2), nullptr), 1);
    const std::string after = Picture();
    ASSERT_NE(after, before);
    OpenStep();
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Picture(), before);
    ASSERT_EQ(dwg->Redo(true), 1);
    EXPECT_EQ(Picture(), after);
}

} // namespace
