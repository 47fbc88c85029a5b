// The corner engine: two lines cut or lengthened to their crossing, a line
// and a circle meeting at the crossing the line's pick chose, the closing
// corner of one open polyline (straight, and with a bulged first segment),
// the choice between two crossings on an arc, and every refusal or failed
// second cut leaving the drawing as it was; bad input for the corner,
// chamfer and fillet engines alike.
#include "core/geomops/CAD_TrimCorner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/geomops/CAD_TrimChamfer.h"
#include "core/geomops/CAD_TrimFillet.h"
#include "core/trim/tests/KtTrimCornersFixture.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;

class CAD_TrimCornerTest : public KtTrimCornersTest {
protected:
    int Corner(KtDbEntity*& a, int sa, KtDbEntity*& b, int sb, KtTrimXY p1, KtTrimXY p2)
    {
        return CAD_TrimCornerMath(dwg.get(), &a, sa, &b, sb, KtGePoint3d(p1.x, p1.y, 0), KtGePoint3d(p2.x, p2.y, 0));
    }
};

TEST_F(CAD_TrimCornerTest, TwoCrossingLinesAreCutAtTheCrossingEachKeepingItsPickedSide)
{
    struct Case {
        const char* name;
        KtTrimXY p1, p2;
        std::string first, second;
    };
    const Case cases[] = {
        {"left and up", {2, 0}, {5, 3}, "Line (0.000000000,0.000000000)-(5.000000000,0.000000000)",
            "Line (5.000000000,0.000000000)-(5.000000000,5.000000000)"},
        {"right and down", {8, 0}, {5, -3}, "Line (5.000000000,0.000000000)-(10.000000000,0.000000000)",
            "Line (5.000000000,-5.000000000)-(5.000000000,0.000000000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dwg->UndoClear();
        for (KtDbEntity* e : std::vector<KtDbEntity*>(dwg->GetListMain()->begin(), dwg->GetListMain()->end()))
            e->Delete(KtDbEntity::kAddNoUndo);
        KtDbEntity* a = Line(0, 0, 10, 0);
        KtDbEntity* b = Line(5, -5, 5, 5);
        const auto before = Picture();
        OpenStep();
        ASSERT_EQ(Corner(a, 0, b, 0, c.p1, c.p2), 1);
        const auto after = Picture();
        EXPECT_EQ(after, (std::vector<std::string>{c.first, c.second}));
        ExpectOneUndoStep(before, after);
    }
}

TEST_F(CAD_TrimCornerTest, TwoLinesThatStopShortAreBothLengthened)
{
    KtDbEntity* a = Line(0, 0, 4, 0);
    KtDbEntity* b = Line(5, 1, 5, 5);
    OpenStep();
    ASSERT_EQ(Corner(a, 0, b, 0, {2, 0}, {5, 3}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Line " + Pt(0, 0) + "-" + Pt(5, 0),
                             "Line " + Pt(5, 0) + "-" + Pt(5, 5)}));
}

TEST_F(CAD_TrimCornerTest, ALineAndACircleMeetWhereTheLineChoseAndTheCircleBecomesAnArc)
{
    // The line from (-10, 0) to (0, 0) crosses the circle of radius 5 about
    // the origin at (-5, 0) inside and (5, 0) beyond its end: picked near
    // its start it keeps (-10, 0)-(-5, 0). The circle, picked at its top,
    // keeps the upper half from (5, 0) round to (-5, 0).
    KtDbEntity* line = Line(-10, 0, 0, 0);
    KtDbEntity* circle = Circle(0, 0, 5);
    const auto before = Picture();
    OpenStep();
    ASSERT_EQ(Corner(line, 0, circle, 0, {-9, 0}, {0, 5}), 1);
    const auto after = Picture();
    EXPECT_EQ(after, (std::vector<std::string>{"Line " + Pt(-10, 0) + "-" + Pt(-5, 0),
                         "Arc c=" + Pt(0, 0) + " r=" + Num(5) + " a=" + Num(0) + ".." + Num(kPi)}));
    EXPECT_EQ(CAD_EntGetType(circle), 2);
    ExpectOneUndoStep(before, after);
}

TEST_F(CAD_TrimCornerTest, APolylineSegmentAndALineMeetAtTheirCrossingInEitherPickOrder)
{
    // The first segment of (0,0), (10,0), (10,10) is cut at x = 5 on its
    // picked start side: the polyline keeps (0,0)-(5,0) and the rest beyond
    // its old vertex (10,0) becomes a polyline of its own. The line, which
    // stops short, is lengthened to the segment's line.
    const std::vector<std::string> expected = {
        "Poly4 " + Pt(0, 0) + " " + Pt(5, 0),
        "Line " + Pt(5, -5) + "-" + Pt(5, 0),
        "Poly4 " + Pt(10, 0) + " " + Pt(10, 10),
    };
    for (bool polyFirst : {true, false}) {
        SCOPED_TRACE(polyFirst ? "polyline first" : "line first");
        dwg->UndoClear();
        for (KtDbEntity* e : std::vector<KtDbEntity*>(dwg->GetListMain()->begin(), dwg->GetListMain()->end()))
            e->Delete(KtDbEntity::kAddNoUndo);
        KtDbEntity* poly = Poly({{0, 0}, {10, 0}, {10, 10}});
        KtDbEntity* line = Line(5, -5, 5, -1);
        const auto before = Picture();
        OpenStep();
        if (polyFirst)
            ASSERT_EQ(Corner(poly, 0, line, 0, {2, 0}, {5, -3}), 1);
        else
            ASSERT_EQ(Corner(line, 0, poly, 0, {5, -3}, {2, 0}), 1);
        const auto after = Picture();
        EXPECT_EQ(after, expected);
        ExpectOneUndoStep(before, after);
    }
}

TEST_F(CAD_TrimCornerTest, TheFirstAndLastSegmentsOfAnOpenPolylineCloseItAtTheirCrossing)
{
    KtDbEntity* poly = Poly({{2, 0}, {10, 0}, {0, 10}, {0, 2}});
    KtDbEntity* same = poly;
    const auto before = Picture();
    OpenStep();
    ASSERT_EQ(Corner(poly, 0, same, 2, {5, 0}, {0, 5}), 1);
    const auto after = Picture();
    EXPECT_EQ(after, (std::vector<std::string>{"Poly6 closed " + Pt(0, 0) + " " + Pt(10, 0) + " " + Pt(0, 10)}));
    ExpectOneUndoStep(before, after);
}

TEST_F(CAD_TrimCornerTest, AClosingCornerWithABulgedFirstSegmentMovesTheArcsOuterEndAndKeepsItsTurn)
{
    // The first segment is the lower half circle from (0, 0) to (4, 0)
    // about (2, 0) (bulge 1, counter-clockwise); the last segment lies on
    // the line x = 0 from (0, 8) to (0, 1)... whose carrier meets the
    // circle of radius 2 about (2, 0) only at the touching point (0, 0). A
    // line x = 1 meets it at (1, +-sqrt 3): picked near the arc's bottom,
    // the lower crossing (1, -sqrt 3) becomes the corner; the arc now runs
    // counter-clockwise from there to its inner vertex (4, 0).
    const double s3 = std::sqrt(3.0);
    KtDbEntity* poly = Poly({{0, 0, 1}, {4, 0}, {4, 8}, {1, 8}, {1, 1}});
    KtDbEntity* same = poly;
    OpenStep();
    ASSERT_EQ(Corner(poly, 0, same, 3, {2, -2}, {1, 4}), 1);
    // The bulge of the arc from (1, -sqrt3) to (4, 0) counter-clockwise about
    // (2, 0): from 240 to 360 degrees, 120 degrees, tan(30) = 1/sqrt3.
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly6 closed " + Pt(1, -s3) + "b" + Num(1 / s3) + " " +
                             Pt(4, 0) + " " + Pt(4, 8) + " " + Pt(1, 8)}));
}

TEST_F(CAD_TrimCornerTest, AClosingCornerWithABulgedLastSegmentLengthensTheArcToTheLinesCrossing)
{
    // The same outline run the other way: the first segment is the line
    // x = 1 from (1, 1) up to (1, 8), the last the clockwise half circle
    // from (4, 0) to (0, 0) about (2, 0). The line's pick at (1, 4) keeps
    // it from its crossing (1, sqrt 3) upwards; the arc keeps (4, 0) and
    // now runs on past (0, 0) to that crossing: 240 degrees clockwise, the
    // bulge -tan(60) = -sqrt 3.
    const double s3 = std::sqrt(3.0);
    KtDbEntity* poly = Poly({{1, 1}, {1, 8}, {4, 8}, {4, 0, -1}, {0, 0}});
    KtDbEntity* same = poly;
    OpenStep();
    ASSERT_EQ(Corner(poly, 0, same, 3, {1, 4}, {2, -2}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly6 closed " + Pt(1, s3) + " " + Pt(1, 8) + " " + Pt(4, 8) +
                             " " + Pt(4, 0) + "b" + Num(-s3)}));
}

TEST_F(CAD_TrimCornerTest, AClosingCornerOfTwoArcsMeetsAtTheCrossingOfTheirCircles)
{
    // The first segment runs counter-clockwise on the circle of radius 5
    // about the origin from (4, 3) to (0, 5); the last on the circle of
    // radius 5 about (6, 0) from (6, 5) to (1, 0). The circles cross at
    // (3, 4) and (3, -4); picked between the inner vertices and (3, 4), both
    // arcs now end there: 53.13 to 90 degrees on the first circle, 90 to
    // 126.87 on the second, each a sweep of asin(0.6).
    const double rad = kPi / 180;
    KtDbEntity* poly = Poly({{4, 3, std::tan(std::atan2(4.0, 3.0) / 4)}, {0, 5}, {0, 10}, {6, 10},
        {6, 5, std::tan(kPi / 8)}, {1, 0}});
    KtDbEntity* same = poly;
    OpenStep();
    ASSERT_EQ(Corner(poly, 0, same, 4, {5 * std::cos(63 * rad), 5 * std::sin(63 * rad)},
                  {6 + 5 * std::cos(108 * rad), 5 * std::sin(108 * rad)}),
        1);
    const double t = std::tan(std::asin(0.6) / 4);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly6 closed " + Pt(3, 4) + "b" + Num(t) + " " + Pt(0, 5) + " " +
                             Pt(0, 10) + " " + Pt(6, 10) + " " + Pt(6, 5) + "b" + Num(t)}));
}

TEST_F(CAD_TrimCornerTest, RefusedPicksLeaveTheDrawingAsItWas)
{
    KtDbEntity* l1 = Line(0, 0, 10, 0);
    KtDbEntity* l2 = Line(0, 2, 10, 2);
    KtDbEntity* open = Poly({{20, 0}, {30, 0}, {30, 10}, {40, 10}});
    KtDbEntity* closed = Poly({{50, 0}, {60, 0}, {60, 10}, {50, 10}}, KtGePoly::kClosed);
    KtDbEntity* three = Poly({{70, 0}, {80, 0}, {80, 10}});
    const auto before = Picture();
    OpenStep();
    ExpectRefused(
        {
            {"parallel lines", l1, 0, l2, 0, {5, 0}, {5, 2}},
            {"the first and second segment of one polyline", open, 0, open, 1, {25, 0}, {30, 5}},
            {"the same segment twice", open, 1, open, 1, {30, 2}, {30, 8}},
            {"a closing corner on a closed polyline", closed, 0, closed, 3, {55, 0}, {50, 5}},
            {"a polyline of three vertices", three, 0, three, 1, {75, 0}, {80, 5}},
        },
        before, [&](KtDbEntity*& a, int sa, KtDbEntity*& b, int sb, KtTrimXY p1, KtTrimXY p2) {
            return Corner(a, sa, b, sb, p1, p2);
        });
}

TEST_F(CAD_TrimCornerTest, ASecondCutThatFailsTakesTheFirstCutBack)
{
    // The line is cut to the region's side first; the region, which has a
    // hole, cannot be cut: the line is given back as it was.
    KtDbEntity* line = Line(5, -5, 5, 20);
    KtDbEntity* region = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {6, 3}, {6, 6}}, KtGePoly::kClosed, 4);
    const auto before = Picture();
    OpenStep();
    const int steps = dwg->UndoIsValid();
    KtDbEntity* a = line;
    KtDbEntity* b = region;
    EXPECT_EQ(Corner(a, 0, b, 0, {5, 15}, {8, 0}), 0);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(a, line);
    EXPECT_EQ(b, region);
    EXPECT_EQ(dwg->UndoIsValid(), steps);
}

TEST(CAD_CornerChoosePointTest, TheCrossingThePickReachesFirstWins)
{
    // The upper half circle of radius 1 about the origin, from 0 to pi.
    const KtGeCircArc2d arc(AcGePoint2d(0, 0), 1, 0, kPi, AcGeVector2d(1, 0), false);
    auto dir = [](double deg) {
        return KtGePoint3d(std::cos(deg * kPi / 180), std::sin(deg * kPi / 180), 0);
    };
    struct Case {
        const char* name;
        double pick, a, b;
        bool takesA;
    };
    const Case cases[] = {
        // Both on the arc: the nearer to the pick.
        {"both on, a nearer", 50, 40, 120, true},
        {"both on, b nearer", 100, 40, 120, false},
        // Both off: the pick's nearer end (the start at 0) decides, and the
        // point reached first going back beyond it wins.
        {"both off, near the start", 30, 300, 200, true},
        {"both off, near the end", 150, 300, 200, false},
        // One on: the pick compares that point with the arc's end on the
        // same side.
        {"a off, b on, the start nearer", 30, 270, 90, true},
        {"a off, b on, b nearer", 80, 270, 90, false},
        {"a on before the pick, b off, a nearer", 100, 60, 270, true},
        {"a on before the pick, b off, the end nearer", 160, 60, 270, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3d out;
        CAD_CornerChoosePoint(arc, dir(c.pick), dir(c.a), dir(c.b), &out);
        const KtGePoint3d want = c.takesA ? dir(c.a) : dir(c.b);
        EXPECT_NEAR(out.x, want.x, 1e-12);
        EXPECT_NEAR(out.y, want.y, 1e-12);
    }
}

} // namespace

// ---- Bad input, for the corner, chamfer and fillet engines alike ---------------------------

namespace {

class CAD_TrimCornersBadInputTest : public KtTrimCornersTest {
protected:
    // Each engine on the two entities with the two picks; its results.
    std::vector<int> RunAll(KtDbEntity* a, KtDbEntity* b, KtGePoint3d p1, KtGePoint3d p2)
    {
        std::vector<int> results;
        KtDbEntity* x = a;
        KtDbEntity* y = b;
        results.push_back(CAD_TrimCornerMath(dwg.get(), &x, 0, &y, 0, p1, p2));
        x = a;
        y = b;
        results.push_back(CAD_TrimChamferMath(dwg.get(), x, 0, y, 0, p1, p2));
        KtGePoint3d q1 = p1, q2 = p2;
        results.push_back(CAD_TrimFilletMath(dwg.get(), &x, 0, &y, 0, &q1, &q2));
        return results;
    }
    static bool AllFinite(const std::vector<std::string>& picture)
    {
        for (const std::string& s : picture)
            if (s.find("nan") != std::string::npos || s.find("inf") != std::string::npos)
                return false;
        return true;
    }
};

TEST_F(CAD_TrimCornersBadInputTest, PicksThatAreNotNumbersAreRefusedWithTheDrawingUnchanged)
{
    dwg->SetFilletRadius(1);
    dwg->SetChamferDistance1(1);
    dwg->SetChamferDistance2(1);
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    const auto before = Picture();
    OpenStep();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf, -inf}) {
        SCOPED_TRACE(bad);
        const std::vector<int> results = RunAll(a, b, KtGePoint3d(bad, 0, 0), KtGePoint3d(10, bad, 0));
        EXPECT_EQ(results, (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(Picture(), before);
    }
}

TEST_F(CAD_TrimCornersBadInputTest, HugeCoordinatesStoreNothingThatIsNotAFiniteNumber)
{
    dwg->SetFilletRadius(1e300);
    dwg->SetChamferDistance1(1e300);
    dwg->SetChamferDistance2(1e300);
    KtDbEntity* a = Line(-1e300, 0, 1e300, 1e-300);
    KtDbEntity* b = Line(1e300, -1e300, 1e300, 1e300);
    const auto before = Picture();
    ASSERT_TRUE(AllFinite(before));
    OpenStep();
    const std::vector<int> results = RunAll(a, b, KtGePoint3d(1e299, 0, 0), KtGePoint3d(1e300, 1e299, 0));
    EXPECT_TRUE(AllFinite(Picture()));
    for (int r : results)
        EXPECT_TRUE(r == 0 || r == 1);
}

TEST_F(CAD_TrimCornersBadInputTest, NegativeRadiiAndDistancesAreTakenAsTheyAreAndStoreOnlyNumbers)
{
    // Unchecked, as the input bar leaves them: whatever comes of them, no
    // point or bulge that is not a number is stored.
    dwg->SetFilletRadius(-1);
    dwg->SetChamferDistance1(-1);
    dwg->SetChamferDistance2(-1);
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    OpenStep();
    const std::vector<int> results = RunAll(a, b, KtGePoint3d(5, 0, 0), KtGePoint3d(10, 5, 0));
    EXPECT_TRUE(AllFinite(Picture()));
    for (int r : results)
        EXPECT_TRUE(r == 0 || r == 1);
}

TEST_F(CAD_TrimCornersBadInputTest, TheSameLineTwiceIsRefused)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* a = Line(0, 0, 12, 0);
    const auto before = Picture();
    OpenStep();
    EXPECT_EQ(RunAll(a, a, KtGePoint3d(2, 0, 0), KtGePoint3d(8, 0, 0)), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Picture(), before);
}

} // namespace
