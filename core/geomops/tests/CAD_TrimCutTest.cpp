// The cut rules of the trims: which crossing becomes the new end, which part
// stays, and which crossing ends up at the front of the list.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/geomops/CAD_TrimCut.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePointArray.h"

namespace {

// Runs the trim cut functions on simple shapes whose answers can be worked out by hand, then reads
// back the shape's two ends and the front of the crossing list. Lines, open arcs and circles are
// driven by tables of rows, while ellipses have written-out tests because their distances are
// lengths along the curve. Two kinds of function are compared: the plain ones choose a crossing
// from the pick and bring it to the front, and those ending in At take the list's first point as
// the crossing. Both change the shape in place, so a fresh shape is built for a new case, while a
// list may serve two At calls.
constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;

KtGePoint3d X(double x) { return {x, 0.0, 0.0}; }
// On the unit circle an angle is also an arc length, so distances in the rows can be read straight
// off the angles.
KtGePoint3d OnCircle(double a) { return {std::cos(a), std::sin(a), 0.0}; }
// The ellipse of the elliptical rows: semi-axes 2 and 1 about the origin.
KtGePoint3d OnEllipse(double t) { return {2.0 * std::cos(t), std::sin(t), 0.0}; }

// Returns by value, so a one-off list can be passed straight to an At function. The choosing
// functions get a named list, because they reorder it.
KtGePoint3dArray List(std::initializer_list<KtGePoint3d> points)
{
    KtGePoint3dArray a;
    for (const KtGePoint3d& p : points)
        a.Add(p);
    return a;
}

// ---- Lines: the segment (0,0)-(10,0); crossings and picks by x.

struct LineRow {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits and underscores.
    const char* name;
    // In list order, which need not be the order along the line. The A and B of the row names
    // follow the line: with {7, 3}, A is 3 and B is 7.
    std::vector<double> crossings;
    double pick;
    double newStart, newEnd;
    double front; // x of the list's first point afterwards
};

class CutLine : public ::testing::TestWithParam<LineRow> {};

// Each row is run forwards and then mirrored, so a rule that depended on the direction of x
// instead of the position along the segment would fail one of the two.
TEST_P(CutLine, KeepsThePickedPartAndFrontsTheUsedCrossing)
{
    const LineRow& row = GetParam();
    AcGeLineSeg3d line(X(0), X(10));
    KtGePoint3dArray list;
    for (double x : row.crossings)
        list.Add(X(x));
    CAD_TrimCutLine(line, X(row.pick), list);
    EXPECT_NEAR(line.startPoint().x, row.newStart, 1e-12);
    EXPECT_NEAR(line.endPoint().x, row.newEnd, 1e-12);
    EXPECT_NEAR(list[0].x, row.front, 1e-12);
    // The used crossing is moved to the front, not taken out, so the count must stay the same.
    EXPECT_EQ(list.GetSize(), static_cast<int>(row.crossings.size()));

    // The mirror image, x -> 10 - x: the segment (10,0)-(0,0) has the same
    // parameters at the mirrored points, so the mirrored result follows.
    AcGeLineSeg3d mirrored(X(10), X(0));
    KtGePoint3dArray mirroredList;
    for (double x : row.crossings)
        mirroredList.Add(X(10 - x));
    CAD_TrimCutLine(mirrored, X(10 - row.pick), mirroredList);
    EXPECT_NEAR(mirrored.startPoint().x, 10 - row.newStart, 1e-12);
    EXPECT_NEAR(mirrored.endPoint().x, 10 - row.newEnd, 1e-12);
    EXPECT_NEAR(mirroredList[0].x, 10 - row.front, 1e-12);
}

// With {7, 3} and the pick at 4, crossing 3 is 1 away and 7 is 3 away, so 3 is used; the pick lies
// after it, so the start moves there and 3..10 stays. At 5 the two are equally far and the later
// one wins. A crossing outside the segment lengthens it: with {4, 12}, a pick at 6 is nearer to 4
// than to the end and gives 4..10, but a pick at 9 is nearer the end, which moves out to 12
// although 4 lies between. With both crossings beyond one end, the one closer to that end is used.
INSTANTIATE_TEST_SUITE_P(Rows, CutLine,
    ::testing::Values(LineRow{"OnceInsidePickedOnStartSide", {4}, 2, 0, 4, 4},
        LineRow{"OnceInsidePickedOnEndSide", {4}, 6, 4, 10, 4},
        LineRow{"BeyondEndLengthensPickedNearStart", {12}, 1, 0, 12, 12},
        LineRow{"BeyondEndLengthensPickedNearEnd", {12}, 9, 0, 12, 12},
        LineRow{"BeforeStartLengthensTheStart", {-2}, 9, -2, 10, -2},
        LineRow{"TwiceInsidePickedNearerA", {7, 3}, 4, 3, 10, 3},
        LineRow{"TwiceInsidePickedNearerB", {7, 3}, 6, 0, 7, 7},
        LineRow{"TwiceInsidePickedMidwayGoesToB", {3, 7}, 5, 0, 7, 7},
        LineRow{"TwiceInsidePickedBeforeBoth", {3, 7}, 2, 0, 3, 3},
        LineRow{"TwiceInsidePickedAfterBoth", {3, 7}, 8, 7, 10, 7},
        LineRow{"InsideCirclePickedNearStart", {12, -2}, 2, -2, 10, -2},
        LineRow{"InsideCirclePickedMidwayLengthensTheEnd", {-2, 12}, 5, 0, 12, 12},
        LineRow{"AInsideBBeyondPickedBeforeA", {4, 12}, 2, 0, 4, 4},
        LineRow{"AInsideBBeyondPickedNearA", {4, 12}, 6, 4, 10, 4},
        LineRow{"AInsideBBeyondPickedNearEnd", {4, 12}, 9, 0, 12, 12},
        LineRow{"ABeforeBInsidePickedAfterB", {-2, 6}, 8, 6, 10, 6},
        LineRow{"ABeforeBInsidePickedNearStart", {-2, 6}, 2, -2, 10, -2},
        LineRow{"ABeforeBInsidePickedNearB", {-2, 6}, 4, 0, 6, 6},
        LineRow{"BothBeyondTheEnd", {15, 12}, 5, 0, 12, 12},
        LineRow{"BothBeforeTheStart", {-5, -2}, 5, -2, 10, -2},
        // The pick is clamped into the segment first.
        LineRow{"PickBeyondTheEndIsClamped", {3, 7}, 20, 7, 10, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// Crossing 3 is only 1 from the pick and 7 is 3 away, yet 7 is used because it comes first. The
// pick lies before 7, so the end moves there; CAD_TrimCutLine would have chosen 3 and moved the
// start.
TEST(CutLineAt, CutsAtTheFirstPointEvenWhenAnotherIsNearer)
{
    AcGeLineSeg3d line(X(0), X(10));
    KtGePoint3dArray list = List({X(7), X(3)});
    CAD_TrimCutLineAt(line, X(4), list);
    EXPECT_NEAR(line.startPoint().x, 0, 1e-12);
    EXPECT_NEAR(line.endPoint().x, 7, 1e-12);
    EXPECT_NEAR(list[0].x, 7, 1e-12);
    // The one-point rows, the other direction.
    AcGeLineSeg3d other(X(0), X(10));
    CAD_TrimCutLineAt(other, X(9), List({X(3)}));
    EXPECT_NEAR(other.startPoint().x, 3, 1e-12);
    EXPECT_NEAR(other.endPoint().x, 10, 1e-12);
}

// Compares exactly, without a tolerance, since an untouched shape must keep its very values. One
// shape passes through several calls, so a change made by any of them shows at the end.
TEST(CutRules, AnEmptyListChangesNothing)
{
    AcGeLineSeg3d line(X(0), X(10));
    KtGePoint3dArray empty;
    CAD_TrimCutLine(line, X(4), empty);
    CAD_TrimCutLineAt(line, X(4), empty);
    EXPECT_EQ(line.startPoint().x, 0.0);
    EXPECT_EQ(line.endPoint().x, 10.0);
    // The circle functions are given this open arc as well: without a crossing they must not turn
    // it into a full turn.
    KtGeCircArc2d arc(KtGePoint2d(0, 0), 1.0, 0.5, 2.0, AcGeVector2d(1, 0), false);
    CAD_TrimCutArc(arc, OnCircle(1), empty);
    CAD_TrimCutArcAt(arc, OnCircle(1), empty);
    CAD_TrimCutCircle(arc, OnCircle(1), empty);
    CAD_TrimCutCircleAt(arc, OnCircle(1), empty);
    EXPECT_EQ(double(arc.StartAng()), 0.5);
    EXPECT_EQ(double(arc.EndAng()), 2.0);
    KtGeEllipArc3d e({0, 0, 0}, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2.0, 1.0, 0.5, 2.0);
    CAD_TrimCutEllipArc(e, OnEllipse(1), empty);
    CAD_TrimCutEllipArcAt(e, OnEllipse(1), empty);
    CAD_TrimCutEllipse(e, OnEllipse(1), empty);
    CAD_TrimCutEllipseAt(e, OnEllipse(1), empty);
    EXPECT_EQ(e.startAng(), 0.5);
    EXPECT_EQ(e.endAng(), 2.0);
}

// ---- Open circular arcs on the unit circle; crossings and picks by angle.

struct ArcRow {
    const char* name;
    // The end lies above the start and may exceed a full turn, as in 1.5 pi to 2.5 pi for an arc
    // through angle 0.
    double start, end;
    std::vector<double> crossings;
    double pick;
    // Compared as plain numbers, not modulo a turn, so a row also fixes how far the arc runs: 0.5
    // to 0.5 + 2 pi is a full turn, where 0.5 to 0.5 would be nothing.
    double newStart, newEnd;
    double front; // angle of the list's first point afterwards
};

// Compares two angles modulo a full turn. The shift by 0.5 keeps a difference near zero away from
// the seam, where a tiny negative error would otherwise fold to almost 2 pi. It is needed because
// atan2 gives -pi/2 for a crossing written as 1.5 pi.
void ExpectAngle(double got, double want) { EXPECT_NEAR(KtGeAngle::Normal(got - want + 0.5) - 0.5, 0.0, 1e-9); }

class CutArc : public ::testing::TestWithParam<ArcRow> {};

TEST_P(CutArc, KeepsThePickedPart)
{
    const ArcRow& row = GetParam();
    KtGeCircArc2d arc(KtGePoint2d(0, 0), 1.0, row.start, row.end, AcGeVector2d(1, 0), false);
    KtGePoint3dArray list;
    for (double a : row.crossings)
        list.Add(OnCircle(a));
    CAD_TrimCutArc(arc, OnCircle(row.pick), list);
    EXPECT_NEAR(double(arc.StartAng()), row.newStart, 1e-9);
    EXPECT_NEAR(double(arc.EndAng()), row.newEnd, 1e-9);
    ExpectAngle(std::atan2(list[0].y, list[0].x), row.front);
}

INSTANTIATE_TEST_SUITE_P(Rows, CutArc,
    ::testing::Values(
        // Crossed once beyond its end: the nearer end moves to the crossing.
        ArcRow{"OnceBeyondPickedNearStart", 0, kPi / 2, {kPi}, 0.2, kPi, 2.5 * kPi, kPi},
        ArcRow{"OnceBeyondPickedNearEnd", 0, kPi / 2, {kPi}, 1.4, 0, kPi, kPi},
        ArcRow{"OnceInsidePickedBefore", 0, kPi / 2, {kPi / 4}, 0.2, 0, kPi / 4, kPi / 4},
        ArcRow{"OnceInsidePickedAfter", 0, kPi / 2, {kPi / 4}, 1.2, kPi / 4, kPi / 2, kPi / 4},
        ArcRow{"OnceBeforePickKeepsEndSide", 0, kPi, {0.5}, 2.8, 0.5, kPi, 0.5},
        // Both before the pick, which is nearer the end than the second
        // crossing: a full turn from the first crossing.
        ArcRow{"TwiceBeforePickFullTurn", 0, kPi, {1.0, 0.5}, 2.8, 0.5, 0.5 + kTwoPi, 0.5},
        ArcRow{"TwiceBeforePickNearerSecond", 0, kPi, {0.5, 1.0}, 1.5, 1.0, kPi, 1.0},
        ArcRow{"BetweenNearerFirst", 0, kPi, {2.0, 1.0}, 1.2, 1.0, kPi, 1.0},
        ArcRow{"BetweenNearerSecond", 0, kPi, {1.0, 2.0}, 1.9, 0, 2.0, 2.0},
        ArcRow{"AllAfterPickNearStartFullTurn", 0, kPi, {2.0, 1.0}, 0.3, 2.0, 2.0 + kTwoPi, 2.0},
        ArcRow{"AllAfterPickNearFirst", 0, kPi, {2.0, 1.0}, 0.7, 0, 1.0, 1.0},
        ArcRow{"AllBeyondEndPickedNearStart", 0, kPi / 2, {1.5 * kPi, kPi}, 0.2, 1.5 * kPi, 2.5 * kPi, 1.5 * kPi},
        ArcRow{"AllBeyondEndPickedNearEnd", 0, kPi / 2, {1.5 * kPi, kPi}, 1.4, 0, kPi, kPi},
        // The arc runs through angle 0: from 3pi/2 to pi/2.
        ArcRow{"ThroughZeroOnce", 1.5 * kPi, 2.5 * kPi, {0.0}, 0.5, 0, kPi / 2, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CutArcAt, CutsAtTheFirstPoint)
{
    KtGeCircArc2d arc(KtGePoint2d(0, 0), 1.0, 0, kPi, AcGeVector2d(1, 0), false);
    CAD_TrimCutArcAt(arc, OnCircle(1.9), List({OnCircle(1.0), OnCircle(2.0)}));
    EXPECT_NEAR(double(arc.StartAng()), 1.0, 1e-9);
    EXPECT_NEAR(double(arc.EndAng()), kPi, 1e-9);
}

// ---- Circles.

struct CircleRow {
    const char* name;
    std::vector<double> crossings;
    double pick;
    double newStart, newEnd;
    double front;
};

class CutCircle : public ::testing::TestWithParam<CircleRow> {};

// The circle starts whole and the same object comes back as an open arc, so its start and end
// angles are the result.
TEST_P(CutCircle, KeepsThePieceAroundThePick)
{
    const CircleRow& row = GetParam();
    KtGeCircArc2d circle(KtGePoint2d(0, 0), 1.0);
    KtGePoint3dArray list;
    for (double a : row.crossings)
        list.Add(OnCircle(a));
    CAD_TrimCutCircle(circle, OnCircle(row.pick), list);
    EXPECT_NEAR(double(circle.StartAng()), row.newStart, 1e-9);
    EXPECT_NEAR(double(circle.EndAng()), row.newEnd, 1e-9);
    ExpectAngle(std::atan2(list[0].y, list[0].x), row.front);
}

// With two crossings the piece holding the pick stays, and the pick decides only which crossing
// goes to the front: 1.2 and 1.8 both keep 1.0..2.0 but front 1.0 and 2.0. A pick at 0.2 lies on
// the other piece, 2.0 to 1.0 + 2 pi, as 0.2 + 2 pi. With four, the nearest crossing is used and
// the piece on its far side from the pick goes, so the kept part runs over the remaining
// crossings.
INSTANTIATE_TEST_SUITE_P(Rows, CutCircle,
    ::testing::Values(CircleRow{"TouchedOnceFullTurnFromTheTouch", {kPi / 2}, 3.0, kPi / 2, 2.5 * kPi, kPi / 2},
        CircleRow{"TwicePickedNearerFirst", {2.0, 1.0}, 1.2, 1.0, 2.0, 1.0},
        CircleRow{"TwicePickedNearerSecond", {1.0, 2.0}, 1.8, 1.0, 2.0, 2.0},
        CircleRow{"TwicePickedOnTheOtherPiece", {1.0, 2.0}, 4.0, 2.0, 1.0 + kTwoPi, 2.0},
        CircleRow{"TwicePickedBeforeBoth", {1.0, 2.0}, 0.2, 2.0, 1.0 + kTwoPi, 1.0},
        // Four crossings, picked just after a(1): only a(0)..a(1) goes.
        CircleRow{"FourPickedJustAfterSecond", {3.5, 0.5, 2.5, 1.5}, 1.6, 1.5, 0.5 + kTwoPi, 1.5},
        // Just before a(2): only a(2)..a(3) goes.
        CircleRow{"FourPickedJustBeforeThird", {3.5, 0.5, 2.5, 1.5}, 2.4, 3.5, 2.5 + kTwoPi, 2.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CutCircleAt, CutsAtTheFirstPointAndKeepsTheListOrder)
{
    KtGeCircArc2d circle(KtGePoint2d(0, 0), 1.0);
    KtGePoint3dArray list = List({OnCircle(2.0), OnCircle(1.0)});
    CAD_TrimCutCircleAt(circle, OnCircle(1.2), list);
    EXPECT_NEAR(double(circle.StartAng()), 1.0, 1e-9);
    EXPECT_NEAR(double(circle.EndAng()), 2.0, 1e-9);
    ExpectAngle(std::atan2(list[0].y, list[0].x), 2.0);

    // The list is used again with 2.0 still first. The pick now lies after it, so the part from
    // 2.0 round to 1.0 stays.
    KtGeCircArc2d other(KtGePoint2d(0, 0), 1.0);
    CAD_TrimCutCircleAt(other, OnCircle(4.0), list);
    EXPECT_NEAR(double(other.StartAng()), 2.0, 1e-9);
    EXPECT_NEAR(double(other.EndAng()), 1.0 + kTwoPi, 1e-9);

    // The general rule would cut at 1.5, nearest the pick; the list says 2.5.
    KtGePoint3dArray four = List({OnCircle(2.5), OnCircle(0.5), OnCircle(1.5), OnCircle(3.5)});
    KtGeCircArc2d third(KtGePoint2d(0, 0), 1.0);
    // The pick lies before 2.5, so the piece after it, 2.5..3.5, goes. The rest starts at 3.5 and
    // holds the pick as 1.6 + 2 pi.
    CAD_TrimCutCircleAt(third, OnCircle(1.6), four);
    EXPECT_NEAR(double(third.StartAng()), 3.5, 1e-9);
    EXPECT_NEAR(double(third.EndAng()), 2.5 + kTwoPi, 1e-9);
    // The second entry is still 0.5, so the search for the neighbouring crossing must not sort the
    // caller's list.
    ExpectAngle(std::atan2(four[1].y, four[1].x), 0.5);

    KtGeCircArc2d touched(KtGePoint2d(0, 0), 1.0);
    CAD_TrimCutCircleAt(touched, OnCircle(1.6), List({OnCircle(kPi)}));
    EXPECT_NEAR(double(touched.StartAng()), kPi, 1e-9);
    EXPECT_NEAR(double(touched.EndAng()), 3 * kPi, 1e-9);
}

// ---- Ellipses: distances are lengths along the curve.

KtGeEllipArc3d Ellipse(double start, double end)
{
    return KtGeEllipArc3d({0, 0, 0}, AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2.0, 1.0, start, end);
}

TEST(CutEllipArc, ComparesLengthsAlongTheCurveNotParameters)
{
    // At t = 0.9 the parameter is nearer the end (pi/2) but the length along
    // the curve is nearer the start (1.153 against 1.269): the start moves
    // back to the crossing at t = pi.
    KtGeEllipArc3d arc = Ellipse(0, kPi / 2);
    KtGePoint3dArray list = List({OnEllipse(kPi)});
    CAD_TrimCutEllipArc(arc, OnEllipse(0.9), list);
    EXPECT_NEAR(arc.startAngle(), kPi, 1e-6);
    EXPECT_NEAR(arc.endAngle(), 2.5 * kPi, 1e-6);
    // The circular rule, by angle, moves the end instead.
    KtGeCircArc2d circ(KtGePoint2d(0, 0), 1.0, 0, kPi / 2, AcGeVector2d(1, 0), false);
    // The pick at 0.9 is 0.9 from the start and about 0.67 from the end, so by angle the end is
    // nearer.
    KtGePoint3dArray circList = List({OnCircle(kPi)});
    CAD_TrimCutArc(circ, OnCircle(0.9), circList);
    EXPECT_NEAR(double(circ.EndAng()), kPi, 1e-9);
    // At t = 1.0 both say the end.
    KtGeEllipArc3d near = Ellipse(0, kPi / 2);
    CAD_TrimCutEllipArcAt(near, OnEllipse(1.0), List({OnEllipse(kPi)}));
    EXPECT_NEAR(near.startAngle(), 0.0, 1e-6);
    EXPECT_NEAR(near.endAngle(), kPi, 1e-6);
}

// The second half repeats the full-turn case of the arc table: both crossings lie before a pick
// that is nearer the end, so the result is one turn from the first of them, 0.5.
TEST(CutEllipArc, TwoCrossingsLikeTheArc)
{
    KtGeEllipArc3d arc = Ellipse(0, kPi);
    KtGePoint3dArray list = List({OnEllipse(2.0), OnEllipse(1.0)});
    CAD_TrimCutEllipArc(arc, OnEllipse(1.2), list);
    EXPECT_NEAR(arc.startAngle(), 1.0, 1e-6);
    EXPECT_NEAR(arc.endAngle(), kPi, 1e-6);
    EXPECT_NEAR(list[0].x, OnEllipse(1.0).x, 1e-9);
    KtGeEllipArc3d full = Ellipse(0, kPi);
    KtGePoint3dArray fullList = List({OnEllipse(1.0), OnEllipse(0.5)});
    CAD_TrimCutEllipArc(full, OnEllipse(2.8), fullList);
    EXPECT_NEAR(full.startAngle(), 0.5, 1e-6);
    EXPECT_NEAR(full.endAngle(), 0.5 + kTwoPi, 1e-6);
}

TEST(CutEllipse, OnceTwiceAndHandedAList)
{
    KtGeEllipArc3d once = Ellipse(0, kTwoPi);
    KtGePoint3dArray onceList = List({OnEllipse(kPi / 2)});
    CAD_TrimCutEllipse(once, OnEllipse(3.0), onceList);
    EXPECT_NEAR(once.startAngle(), kPi / 2, 1e-6);
    EXPECT_NEAR(once.endAngle(), 2.5 * kPi, 1e-6);

    // Both picks keep the same piece, 1.0..2.0. They differ in the front of the list, which is the
    // crossing nearer the pick, whatever order the list came in.
    for (double pick : {1.2, 1.8}) {
        KtGeEllipArc3d twice = Ellipse(0, kTwoPi);
        KtGePoint3dArray list = List({OnEllipse(2.0), OnEllipse(1.0)});
        CAD_TrimCutEllipse(twice, OnEllipse(pick), list);
        EXPECT_NEAR(twice.startAngle(), 1.0, 1e-6) << pick;
        EXPECT_NEAR(twice.endAngle(), 2.0, 1e-6) << pick;
        EXPECT_NEAR(list[0].x, OnEllipse(pick < 1.5 ? 1.0 : 2.0).x, 1e-9) << pick;
    }
    KtGeEllipArc3d other = Ellipse(0, kTwoPi);
    KtGePoint3dArray otherList = List({OnEllipse(1.0), OnEllipse(2.0)});
    CAD_TrimCutEllipse(other, OnEllipse(4.0), otherList);
    EXPECT_NEAR(other.startAngle(), 2.0, 1e-6);
    EXPECT_NEAR(other.endAngle(), 1.0 + kTwoPi, 1e-6);

    // The pick at 1.2 is nearer 1.0, but 2.0 must stay in front: the At form keeps the order, and
    // the second call below relies on it.
    KtGeEllipArc3d at = Ellipse(0, kTwoPi);
    KtGePoint3dArray list = List({OnEllipse(2.0), OnEllipse(1.0)});
    CAD_TrimCutEllipseAt(at, OnEllipse(1.2), list);
    EXPECT_NEAR(at.startAngle(), 1.0, 1e-6);
    EXPECT_NEAR(at.endAngle(), 2.0, 1e-6);
    EXPECT_NEAR(list[0].x, OnEllipse(2.0).x, 1e-12);
    KtGeEllipArc3d at2 = Ellipse(0, kTwoPi);
    CAD_TrimCutEllipseAt(at2, OnEllipse(4.0), list);
    EXPECT_NEAR(at2.startAngle(), 2.0, 1e-6);
    EXPECT_NEAR(at2.endAngle(), 1.0 + kTwoPi, 1e-6);
}

} // namespace
