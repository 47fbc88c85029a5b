// The fillet engine: the pair solvers against closed forms (two lines at
// 90 and 60 degrees, a line and a circle, two circles), Ctrl's major arc and
// Shift's sides, the fillet written into the drawing (two lines, a circle
// that becomes an arc, two segments of one polyline, the closing fillet of
// an open polyline), the refusals leaving the drawing as it was, and one
// Undo giving back the entities from before.
#include "core/geomops/CAD_TrimFillet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/trim/tests/KtTrimCornersFixture.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTol = 1e-9;
const double kSqrt3 = std::sqrt(3.0);
const double kTan225 = std::tan(kPi / 8.0); // the bulge of a quarter circle

AcGeLineSeg3d Seg(double x0, double y0, double x1, double y1)
{
    return AcGeLineSeg3d(AcGePoint3d(x0, y0, 0), AcGePoint3d(x1, y1, 0));
}

KtGePoint3d At(const KtGeCircArc2d& arc, double angle)
{
    return KtGePoint3d(arc.Center().x + arc.Radius() * std::cos(angle),
        arc.Center().y + arc.Radius() * std::sin(angle), 0);
}

// The arc's two ends, in either order, are the points a and b.
void ExpectEnds(const KtGeCircArc2d& arc, KtTrimXY a, KtTrimXY b)
{
    const KtGePoint3d s = At(arc, arc.StartAng());
    const KtGePoint3d e = At(arc, arc.EndAng());
    const bool forward = std::hypot(s.x - a.x, s.y - a.y) < 1e-6;
    const KtGePoint3d& first = forward ? s : e;
    const KtGePoint3d& second = forward ? e : s;
    EXPECT_NEAR(first.x, a.x, kTol);
    EXPECT_NEAR(first.y, a.y, kTol);
    EXPECT_NEAR(second.x, b.x, kTol);
    EXPECT_NEAR(second.y, b.y, kTol);
}

// ---- Pair solvers ------------------------------------------------------------------------

// Two lines from a corner at angle theta: the centre lies r / sin(theta/2)
// from the corner on the bisector and the tangent points r / tan(theta/2)
// from it on each line.
struct LineLineCase {
    const char* name;
    double theta; // the angle between the two lines at the corner (0, 0)
    double r;
};
const LineLineCase kLineLineCases[] = {
    {"right angle", kPi / 2, 1.0},
    {"sixty degrees", kPi / 3, 1.0},
    {"sixty degrees, radius 2.5", kPi / 3, 2.5},
    {"120 degrees", 2 * kPi / 3, 0.5},
};

TEST(CAD_FilletSolverTest, TwoLinesAtAnyAngleHaveTheBisectorCentreAndTangentPointsOfTheClosedForm)
{
    for (const LineLineCase& c : kLineLineCases) {
        SCOPED_TRACE(c.name);
        const AcGeLineSeg3d s1 = Seg(0, 0, 10, 0);
        const AcGeLineSeg3d s2 = Seg(0, 0, 10 * std::cos(c.theta), 10 * std::sin(c.theta));
        const KtGePoint3d pick1(5, 0, 0);
        const KtGePoint3d pick2(5 * std::cos(c.theta), 5 * std::sin(c.theta), 0);
        KtGeCircArc2d arc;
        KtGePoint3d corner(99, 99, 0);
        ASSERT_EQ(CAD_FilletLineLine(s1, s2, pick1, pick2, c.r, &arc, false, &corner), 1);
        const double d = c.r / std::sin(c.theta / 2);
        EXPECT_NEAR(arc.Center().x, d * std::cos(c.theta / 2), kTol);
        EXPECT_NEAR(arc.Center().y, d * std::sin(c.theta / 2), kTol);
        EXPECT_NEAR(arc.Radius(), c.r, kTol);
        const double t = c.r / std::tan(c.theta / 2);
        ExpectEnds(arc, {t, 0}, {t * std::cos(c.theta), t * std::sin(c.theta)});
        // The two tangent directions are pi - theta apart, one way round or
        // the other (the engine takes the minor or major arc afterwards).
        const double sweep = double(arc.IncludedAng());
        EXPECT_NEAR(std::min(sweep, 2 * kPi - sweep), kPi - c.theta, kTol);
        EXPECT_NEAR(corner.x, 0, kTol);
        EXPECT_NEAR(corner.y, 0, kTol);
    }
}

TEST(CAD_FilletSolverTest, ShiftTakesEachLinesOwnPickAsItsSide)
{
    // Crossing axes: without Shift each line is offset towards the other's
    // pick (the quadrant of both picks); with Shift towards its own pick.
    const AcGeLineSeg3d s1 = Seg(-10, 0, 10, 0);
    const AcGeLineSeg3d s2 = Seg(0, -10, 0, 10);
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_FilletLineLine(s1, s2, KtGePoint3d(5, 0, 0), KtGePoint3d(0, 5, 0), 1, &arc, false, nullptr), 1);
    EXPECT_NEAR(arc.Center().x, 1, kTol);
    EXPECT_NEAR(arc.Center().y, 1, kTol);
    // With Shift, picks just below the x axis and left of the y axis put the
    // fillet into the third quadrant.
    ASSERT_EQ(CAD_FilletLineLine(s1, s2, KtGePoint3d(5, -0.1, 0), KtGePoint3d(-0.1, 5, 0), 1, &arc, true, nullptr),
        1);
    EXPECT_NEAR(arc.Center().x, -1, kTol);
    EXPECT_NEAR(arc.Center().y, -1, kTol);
}

TEST(CAD_FilletSolverTest, ParallelLinesAndNonFiniteRadiiHaveNoFillet)
{
    KtGeCircArc2d arc(AcGePoint2d(7, 7), 3);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(CAD_FilletLineLine(Seg(0, 0, 10, 0), Seg(0, 2, 10, 2), KtGePoint3d(5, 0, 0), KtGePoint3d(5, 2, 0), 1,
                  &arc, false, nullptr),
        0);
    for (double r : {nan, inf, -inf})
        EXPECT_EQ(CAD_FilletLineLine(Seg(0, 0, 10, 0), Seg(0, 0, 0, 10), KtGePoint3d(5, 0, 0),
                      KtGePoint3d(0, 5, 0), r, &arc, false, nullptr),
            0);
    EXPECT_EQ(arc.Center().x, 7);
    EXPECT_EQ(arc.Radius(), 3);
}

TEST(CAD_FilletSolverTest, ALineAndACircleFromOutside)
{
    // The line y = 0 and the circle about (5, 2.5) of radius 1, r = 1: the
    // centre lies on y = 1 at distance 2 from (5, 2.5), x = 5 - sqrt(1.75)
    // on the side of the circle's pick; it touches the circle halfway to
    // its centre and the line straight below.
    const KtGeCircArc2d circle(AcGePoint2d(5, 2.5), 1);
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_FilletLineArc(Seg(0, 0, 10, 0), circle, KtGePoint3d(2, 0, 0), KtGePoint3d(4, 2.5, 0), 1, &arc,
                  false),
        1);
    const double x = 5 - std::sqrt(1.75);
    EXPECT_NEAR(arc.Center().x, x, kTol);
    EXPECT_NEAR(arc.Center().y, 1, kTol);
    EXPECT_NEAR(arc.Radius(), 1, kTol);
    ExpectEnds(arc, {(x + 5) / 2, 1.75}, {x, 0});
    // The circle's pick on the other side takes the other crossing.
    ASSERT_EQ(CAD_FilletLineArc(Seg(0, 0, 10, 0), circle, KtGePoint3d(2, 0, 0), KtGePoint3d(6, 2.5, 0), 1, &arc,
                  false),
        1);
    EXPECT_NEAR(arc.Center().x, 5 + std::sqrt(1.75), kTol);
}

TEST(CAD_FilletSolverTest, ALineTooFarFromTheCircleIsRefusedAtExactlyRPlusTwoR)
{
    // Centre distance R + 2r is still tried (the fillet touches both in one
    // point); one unit more gives 0.
    const KtGeCircArc2d atLimit(AcGePoint2d(0, 3), 1);
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_FilletLineArc(Seg(-10, 0, 10, 0), atLimit, KtGePoint3d(-5, 0, 0), KtGePoint3d(0, 2, 0), 1, &arc,
                  false),
        1);
    EXPECT_NEAR(arc.Center().x, 0, 1e-6);
    EXPECT_NEAR(arc.Center().y, 1, kTol);
    const KtGeCircArc2d beyond(AcGePoint2d(0, 4), 1);
    EXPECT_EQ(CAD_FilletLineArc(Seg(-10, 0, 10, 0), beyond, KtGePoint3d(-5, 0, 0), KtGePoint3d(0, 3, 0), 1, &arc,
                  false),
        0);
}

TEST(CAD_FilletSolverTest, TwoCirclesFromOutside)
{
    // Circles of radius 1 about (0, 0) and (4, 0), r = 1: the centre is 2
    // from both, (2, +-sqrt(0)) ... at distance 2 from each: (2, 0) lies 2
    // from both, a single touching point; with r = 1.5 the centre is 2.5
    // from both: (2, 1.5) nearer the second pick above.
    const KtGeCircArc2d c1(AcGePoint2d(0, 0), 1);
    const KtGeCircArc2d c2(AcGePoint2d(4, 0), 1);
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_FilletArcArc(c1, c2, KtGePoint3d(0, 1, 0), KtGePoint3d(4, 1, 0), 1.5, &arc, false), 1);
    EXPECT_NEAR(arc.Center().x, 2, kTol);
    EXPECT_NEAR(arc.Center().y, 1.5, kTol);
    // Tangent points: 1 from each centre towards (2, 1.5): (0.8, 0.6) and
    // (3.2, 0.6).
    ExpectEnds(arc, {0.8, 0.6}, {3.2, 0.6});
    EXPECT_EQ(CAD_FilletArcArc(c1, KtGeCircArc2d(AcGePoint2d(10, 0), 1), KtGePoint3d(0, 1, 0),
                  KtGePoint3d(10, 1, 0), 1, &arc, false),
        0);
}

// A point of the ellipse x^2/16 + y^2/4 = 1 where the fillet circle about p
// touches it: on the ellipse, r from p, and p - t along the ellipse's
// normal (x/16, y/4) there.
void ExpectTouchesEllipse(const KtGePoint3d& t, const AcGePoint2d& p, double r)
{
    EXPECT_NEAR(t.x * t.x / 16 + t.y * t.y / 4, 1.0, 1e-9);
    EXPECT_NEAR(std::hypot(t.x - p.x, t.y - p.y), r, 1e-9);
    const double nx = t.x / 16, ny = t.y / 4;
    EXPECT_NEAR((p.x - t.x) * ny - (p.y - t.y) * nx, 0.0, 1e-9);
}

TEST(CAD_FilletSolverTest, AnEllipseAndALineGetACircleTouchingBoth)
{
    // The line x = 4.2 cuts the ellipse x^2/16 + y^2/4 = 1; picked above the
    // x axis, left of the line and outside the ellipse, the fillet of 0.5
    // has its centre on x = 3.7 and touches the line at (4.2, y).
    const KtGeEllipArc3d ellipse(KtGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 4, 2, 0,
        2 * kPi);
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_FilletEllipseLine(ellipse, Seg(4.2, -5, 4.2, 5), KtGePoint3d(3.3, 1.3, 0),
                  KtGePoint3d(4.1, 1.6, 0), 0.5, false, &arc),
        1);
    const AcGePoint2d p = arc.Center();
    EXPECT_NEAR(p.x, 3.7, 1e-9);
    EXPECT_GT(p.y, 0);
    EXPECT_NEAR(arc.Radius(), 0.5, kTol);
    const KtGePoint3d s = At(arc, arc.StartAng());
    const KtGePoint3d e = At(arc, arc.EndAng());
    const KtGePoint3d& onLine = std::fabs(s.x - 4.2) < 1e-9 ? s : e;
    const KtGePoint3d& onEllipse = &onLine == &s ? e : s;
    EXPECT_NEAR(onLine.x, 4.2, 1e-9);
    EXPECT_NEAR(onLine.y, p.y, 1e-9);
    ExpectTouchesEllipse(onEllipse, p, 0.5);
    // The shorter of the two arcs.
    EXPECT_LE(double(arc.IncludedAng()), kPi);
}

TEST(CAD_FilletSolverTest, AnEllipseAndACircleAndTwoEllipses)
{
    const KtGeEllipArc3d ellipse(KtGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 4, 2, 0,
        2 * kPi);
    // A circle of radius 1 about (8, 0), both picked from outside: a fillet
    // of 2 has its centre 3 from the circle's centre and touches the
    // ellipse.
    const KtGeCircArc2d circle(AcGePoint2d(8, 0), 1);
    KtGeCircArc2d arc;
    ASSERT_EQ(CAD_FilletEllipseArc(ellipse, circle, KtGePoint3d(3.5, 1.2, 0), KtGePoint3d(7.2, 0.8, 0), 2, false,
                  &arc),
        1);
    AcGePoint2d p = arc.Center();
    EXPECT_NEAR(std::hypot(p.x - 8, p.y), 3, 1e-9);
    EXPECT_GT(p.y, 0);
    const KtGePoint3d s = At(arc, arc.StartAng());
    const KtGePoint3d e = At(arc, arc.EndAng());
    const bool sOnCircle = std::fabs(std::hypot(s.x - 8, s.y) - 1) < 1e-9;
    EXPECT_NEAR(std::hypot((sOnCircle ? s : e).x - 8, (sOnCircle ? s : e).y), 1, 1e-9);
    ExpectTouchesEllipse(sOnCircle ? e : s, p, 2);

    // The same ellipse and its mirror about x = 5: the fillet above both
    // sits on the mirror line and touches each.
    const KtGeEllipArc3d mirror(KtGePoint3d(10, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 4, 2, 0,
        2 * kPi);
    ASSERT_EQ(CAD_FilletEllipseEllipse(ellipse, mirror, KtGePoint3d(3.5, 1.2, 0), KtGePoint3d(6.5, 1.2, 0), 1.5,
                  false, &arc),
        1);
    p = arc.Center();
    EXPECT_NEAR(p.x, 5, 1e-9);
    EXPECT_GT(p.y, 0);
    const KtGePoint3d a = At(arc, arc.StartAng());
    const KtGePoint3d b = At(arc, arc.EndAng());
    const KtGePoint3d& left = a.x < b.x ? a : b;
    const KtGePoint3d& right = a.x < b.x ? b : a;
    ExpectTouchesEllipse(left, p, 1.5);
    ExpectTouchesEllipse(KtGePoint3d(right.x - 10, right.y, 0), AcGePoint2d(p.x - 10, p.y), 1.5);
    EXPECT_NEAR(left.x + right.x, 10, 1e-9);
    EXPECT_NEAR(left.y, right.y, 1e-9);
    // Too far apart for a fillet of 0.5: 2 * 4 + 2 * 0.5 < 20.
    const KtGeEllipArc3d far(KtGePoint3d(20, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 4, 2, 0, 2 * kPi);
    EXPECT_EQ(CAD_FilletEllipseEllipse(ellipse, far, KtGePoint3d(3.5, 1.2, 0), KtGePoint3d(16.5, 1.2, 0), 0.5, false,
                  &arc),
        0);
}

// ---- The engine in a drawing --------------------------------------------------------------

class CAD_TrimFilletTest : public KtTrimCornersTest {
protected:
    int Fillet(KtDbEntity*& a, int sa, KtDbEntity*& b, int sb, KtTrimXY p1, KtTrimXY p2)
    {
        KtGePoint3d q1(p1.x, p1.y, 0), q2(p2.x, p2.y, 0);
        return CAD_TrimFilletMath(dwg.get(), &a, sa, &b, sb, &q1, &q2);
    }
};

TEST_F(CAD_TrimFilletTest, TwoPerpendicularLinesEndAtTheTangentPointsAndAQuarterArcJoinsThem)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    const auto before = Picture();
    OpenStep();
    ASSERT_EQ(Fillet(a, 0, b, 0, {5, 0}, {10, 5}), 1);
    const auto after = Picture();
    const std::vector<std::string> expected = {
        "Line " + Pt(0, 0) + "-" + Pt(9, 0),
        "Line " + Pt(10, 1) + "-" + Pt(10, 10),
        "Arc c=" + Pt(9, 1) + " r=" + Num(1) + " a=" + Num(1.5 * kPi) + ".." + Num(2 * kPi),
    };
    EXPECT_EQ(after, expected);
    ExpectOneUndoStep(before, after);
}

TEST_F(CAD_TrimFilletTest, TheFilletTakesTheFirstPicksProperty)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    KtProperty own = a->Property();
    own.SetPen(a->Property().Pen() + 3);
    own.SetLayer(b->Property().Layer() + 1);
    a->SetProperty(own);
    ASSERT_NE(a->Property(), b->Property());
    OpenStep();
    KtDbEntity* first = a;
    ASSERT_EQ(Fillet(first, 0, b, 0, {5, 0}, {10, 5}), 1);
    KtDbEntity* made = nullptr;
    for (KtDbEntity* e : *dwg->GetListMain())
        made = e;
    ASSERT_EQ(CAD_EntGetType(made), 2);
    EXPECT_EQ(made->Property(), own);
}

TEST_F(CAD_TrimFilletTest, LinesThatStopShortAreLengthenedAndCtrlGivesTheMajorArc)
{
    dwg->SetFilletRadius(1);
    host.ctrl = true;
    KtDbEntity* a = Line(0, 0, 5, 0);
    KtDbEntity* b = Line(10, 4, 10, 10);
    OpenStep();
    ASSERT_EQ(Fillet(a, 0, b, 0, {2, 0}, {10, 8}), 1);
    // Same tangent points; the arc runs the other three quarters round.
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "Line " + Pt(0, 0) + "-" + Pt(9, 0),
                             "Line " + Pt(10, 1) + "-" + Pt(10, 10),
                             "Arc c=" + Pt(9, 1) + " r=" + Num(1) + " a=" + Num(0) + ".." + Num(1.5 * kPi),
                         }));
}

TEST_F(CAD_TrimFilletTest, SixtyDegreeLines)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* a = Line(0, 0, 10, 0);
    KtDbEntity* b = Line(0, 0, 5, 5 * kSqrt3);
    OpenStep();
    ASSERT_EQ(Fillet(a, 0, b, 0, {6, 0}, {3, 3 * kSqrt3}), 1);
    // Centre (sqrt3, 1), tangent points (sqrt3, 0) and (sqrt3/2, 3/2), seen
    // from the centre at 270 and 150 degrees: the minor arc turns 120
    // degrees from 150 to 270.
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "Line " + Pt(kSqrt3, 0) + "-" + Pt(10, 0),
                             "Line " + Pt(kSqrt3 / 2, 1.5) + "-" + Pt(5, 5 * kSqrt3),
                             "Arc c=" + Pt(kSqrt3, 1) + " r=" + Num(1) + " a=" + Num(5 * kPi / 6) + ".." +
                                 Num(1.5 * kPi),
                         }));
}

TEST_F(CAD_TrimFilletTest, RadiusZeroMeetsAtTheCornerWithoutAnArc)
{
    dwg->SetFilletRadius(0);
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    OpenStep();
    ASSERT_EQ(Fillet(a, 0, b, 0, {5, 0}, {10, 5}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Line " + Pt(0, 0) + "-" + Pt(10, 0),
                             "Line " + Pt(10, 0) + "-" + Pt(10, 10)}));
}

TEST_F(CAD_TrimFilletTest, ACircleFilletedWithALineBecomesAnArcStartingAtItsTangentPoint)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* line = Line(0, 0, 10, 0);
    KtDbEntity* circle = Circle(5, 2.5, 1);
    const auto before = Picture();
    OpenStep();
    ASSERT_EQ(Fillet(line, 0, circle, 0, {2, 0}, {4, 2.5}), 1);
    const double x = 5 - std::sqrt(1.75);
    const auto after = Picture();
    ASSERT_EQ(after.size(), 3u);
    // The line keeps its start side up to the tangent point below the
    // fillet's centre.
    EXPECT_EQ(after[0], "Line " + Pt(0, 0) + "-" + Pt(x, 0));
    // The circle is gone; an arc of the same circle runs a full turn from
    // the tangent point (x + 5) / 2, 1.75.
    const double t = std::atan2(1.75 - 2.5, (x + 5) / 2 - 5) + 2 * kPi;
    EXPECT_EQ(after[1], "Arc c=" + Pt(5, 2.5) + " r=" + Num(1) + " a=" + Num(t) + ".." + Num(t + 2 * kPi));
    EXPECT_EQ(after[2].substr(0, 4), "Arc ");
    EXPECT_EQ(CAD_EntGetType(circle), 2);
    ExpectOneUndoStep(before, after);
}

TEST_F(CAD_TrimFilletTest, TwoCirclesBecomeFullTurnArcsFromTheirTouchingPoints)
{
    // The two-circle case of the solver: the fillet of 1.5 about (2, 1.5)
    // touches the circles at (0.8, 0.6) and (3.2, 0.6); each circle becomes
    // an arc of a full turn starting there.
    dwg->SetFilletRadius(1.5);
    KtDbEntity* c1 = Circle(0, 0, 1);
    KtDbEntity* c2 = Circle(4, 0, 1);
    const auto before = Picture();
    OpenStep();
    ASSERT_EQ(Fillet(c1, 0, c2, 0, {0, 1}, {4, 1}), 1);
    const double a1 = std::atan2(0.6, 0.8);
    const double a2 = std::atan2(0.6, -0.8);
    const auto after = Picture();
    EXPECT_EQ(after, (std::vector<std::string>{
                         "Arc c=" + Pt(0, 0) + " r=" + Num(1) + " a=" + Num(a1) + ".." + Num(a1 + 2 * kPi),
                         "Arc c=" + Pt(4, 0) + " r=" + Num(1) + " a=" + Num(a2) + ".." + Num(a2 + 2 * kPi),
                         "Arc c=" + Pt(2, 1.5) + " r=" + Num(1.5) + " a=" + Num(kPi + a1) + ".." +
                             Num(2 * kPi - a1),
                     }));
    ExpectOneUndoStep(before, after);
}

TEST_F(CAD_TrimFilletTest, AnArcKeepsItsPickedSideUpToTheTangentPoint)
{
    // The left half of the circle of radius 1 about (5, 2.5), from 90 to 270
    // degrees, picked at its leftmost point: it is cut where the fillet of
    // the line-and-circle case touches it and keeps its start side.
    dwg->SetFilletRadius(1);
    KtDbEntity* line = Line(0, 0, 10, 0);
    KtDbEntity* arc = Arc(5, 2.5, 1, kPi / 2, 1.5 * kPi);
    OpenStep();
    ASSERT_EQ(Fillet(line, 0, arc, 0, {2, 0}, {4, 2.5}), 1);
    const double x = 5 - std::sqrt(1.75);
    const double t = std::atan2(1.75 - 2.5, (x + 5) / 2 - 5) + 2 * kPi;
    const auto after = Picture();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], "Line " + Pt(0, 0) + "-" + Pt(x, 0));
    EXPECT_EQ(after[1], "Arc c=" + Pt(5, 2.5) + " r=" + Num(1) + " a=" + Num(kPi / 2) + ".." + Num(t));
    // The fillet: centre (x, 1), from the circle's tangent direction round
    // to straight down.
    const double a = std::atan2(0.75, (5 - x) / 2);
    EXPECT_EQ(after[2], "Arc c=" + Pt(x, 1) + " r=" + Num(1) + " a=" + Num(1.5 * kPi) + ".." + Num(a + 2 * kPi));
}

TEST_F(CAD_TrimFilletTest, WithShiftTheFilletGoesToTheSidesOfThePicksAndEachLineKeepsItsPickedPart)
{
    dwg->SetFilletRadius(1);
    host.shift = true;
    KtDbEntity* a = Line(-10, 0, 10, 0);
    KtDbEntity* b = Line(0, -10, 0, 10);
    OpenStep();
    ASSERT_EQ(Fillet(a, 0, b, 0, {5, -0.1}, {-0.1, 5}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{
                             "Line " + Pt(-1, 0) + "-" + Pt(10, 0),
                             "Line " + Pt(0, -1) + "-" + Pt(0, 10),
                             "Arc c=" + Pt(-1, -1) + " r=" + Num(1) + " a=" + Num(0) + ".." + Num(kPi / 2),
                         }));
}

TEST_F(CAD_TrimFilletTest, ALineAndAnEllipseEndAtTheTouchingPoints)
{
    // The line x = 4.2 and the ellipse x^2/16 + y^2/4 = 1, as in the solver
    // case: the line keeps its upper part from the fillet's tangent point,
    // the ellipse runs a full turn from its touching point, and the fillet
    // of radius 0.5 about (3.7, y) joins them.
    dwg->SetFilletRadius(0.5);
    KtDbEntity* line = Line(4.2, -5, 4.2, 5);
    KtDwgAddDrawing add(*dwg);
    const AcGeEllipArc3d whole(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 4, 2, 0, 2 * kPi);
    KtDbEntity* ellipse = nullptr;
    ASSERT_EQ(CAD_EntAddEllipse(&add, &whole, nullptr, nullptr, &ellipse), KT_STATUS_OK);
    const auto before = Picture();
    OpenStep();
    ASSERT_EQ(Fillet(ellipse, 0, line, 0, {3.3, 1.3}, {4.2, 3}), 1);
    KtDbEntity* made = nullptr;
    for (KtDbEntity* e : *dwg->GetListMain())
        made = e;
    KtGeCircArc2d fillet;
    ASSERT_EQ(CAD_EntGetArc(&add, made, &fillet), KT_STATUS_OK);
    const AcGePoint2d p = fillet.Center();
    EXPECT_NEAR(p.x, 3.7, 1e-9);
    AcGeLineSeg3d seg;
    ASSERT_EQ(CAD_EntGetLine(&add, line, &seg), KT_STATUS_OK);
    EXPECT_NEAR(seg.startPoint().x, 4.2, 1e-9);
    EXPECT_NEAR(seg.startPoint().y, p.y, 1e-9);
    EXPECT_NEAR(seg.endPoint().y, 5, 1e-9);
    KtGeEllipArc3d cut;
    ASSERT_EQ(CAD_EntGetEllipse(&add, ellipse, &cut), KT_STATUS_OK);
    ExpectTouchesEllipse(KtGePoint3d(cut.startPoint()), p, 0.5);
    EXPECT_NEAR(cut.includedAngle(), 2 * kPi, 1e-9);
    ExpectOneUndoStep(before, Picture());
}

TEST_F(CAD_TrimFilletTest, TwoAdjacentSegmentsOfAPolylineGetOneVertexMoreCarryingTheBulge)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* poly = Poly({{0, 0}, {10, 0}, {10, 10}});
    KtDbEntity* same = poly;
    const auto before = Picture();
    OpenStep();
    ASSERT_EQ(Fillet(poly, 0, same, 1, {5, 0}, {10, 5}), 1);
    const auto after = Picture();
    EXPECT_EQ(after, (std::vector<std::string>{"Poly4 " + Pt(0, 0) + " " + Pt(9, 0) + "b" + Num(kTan225) + " " +
                         Pt(10, 1) + " " + Pt(10, 10)}));
    ExpectOneUndoStep(before, after);
}

TEST_F(CAD_TrimFilletTest, AnArcSegmentOfAPolylineEndsAtItsTangentPointAndKeepsItsTurn)
{
    // The clockwise quarter of the circle of radius 5 about the origin from
    // (0, 5) to (5, 0), then straight on to (10, 0); r = 1 outside the
    // circle and above the line: the centre is (sqrt 35, 1), 6 from the
    // origin; the fillet touches the line below it and the circle at 5/6 of
    // the way to it.
    dwg->SetFilletRadius(1);
    KtDbEntity* poly = Poly({{0, 5, -std::tan(kPi / 8)}, {5, 0}, {10, 0}});
    KtDbEntity* same = poly;
    OpenStep();
    ASSERT_EQ(Fillet(poly, 0, same, 1, {5 * std::sqrt(0.5), 5 * std::sqrt(0.5)}, {8, 0}), 1);
    const double x = std::sqrt(35.0);
    const double theta = std::atan2(1, x);
    const double sweep = kPi / 2 - theta; // what is left of the quarter, and the fillet's turn
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly4 " + Pt(0, 5) + "b" + Num(-std::tan(sweep / 4)) + " " +
                             Pt(5 * x / 6, 5.0 / 6) + "b" + Num(std::tan(sweep / 4)) + " " + Pt(x, 0) + " " +
                             Pt(10, 0)}));
}

TEST_F(CAD_TrimFilletTest, PickedInTheOtherOrderTheSameVertexAppears)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* poly = Poly({{0, 0}, {10, 0}, {10, 10}});
    KtDbEntity* same = poly;
    OpenStep();
    ASSERT_EQ(Fillet(poly, 1, same, 0, {10, 5}, {5, 0}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly4 " + Pt(0, 0) + " " + Pt(9, 0) + "b" + Num(kTan225) +
                             " " + Pt(10, 1) + " " + Pt(10, 10)}));
}

TEST_F(CAD_TrimFilletTest, TheFirstAndLastSegmentsOfAnOpenPolylineCloseItThroughTheFillet)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* poly = Poly({{1, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 1}});
    KtDbEntity* same = poly;
    OpenStep();
    ASSERT_EQ(Fillet(poly, 0, same, 3, {5, 0}, {0, 5}), 1);
    // The fillet about (1, 1) from (0, 1) to (1, 0) leads the closed
    // outline; the former last vertex is gone.
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly6 closed " + Pt(0, 1) + "b" + Num(kTan225) + " " +
                             Pt(1, 0) + " " + Pt(10, 0) + " " + Pt(10, 10) + " " + Pt(0, 10)}));
}

TEST_F(CAD_TrimFilletTest, AClosedTrianglesFirstAndLastSidesMeetAtItsFirstVertex)
{
    // The right triangle (0,0), (10,0), (0,10): its first and last sides
    // meet at (0, 0), where the fillet about (1, 1) goes.
    dwg->SetFilletRadius(1);
    KtDbEntity* poly = Poly({{0, 0}, {10, 0}, {0, 10}}, KtGePoly::kClosed);
    KtDbEntity* same = poly;
    OpenStep();
    ASSERT_EQ(Fillet(poly, 0, same, 2, {5, 0}, {0, 5}), 1);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly6 closed " + Pt(0, 1) + "b" + Num(kTan225) + " " +
                             Pt(1, 0) + " " + Pt(10, 0) + " " + Pt(0, 10)}));
}

TEST_F(CAD_TrimFilletTest, ACornerOfAHoleIsRoundedInsideTheHoleWhichKeepsItsOneLoopStart)
{
    // The square (0,0)..(10,10) with the hole (3,3), (7,3), (7,7), (3,7),
    // which runs counter-clockwise from vertex 4. Radius 1 at a hole corner
    // touches its two sides 1 from the corner, about the point (1, 1) inside.
    dwg->SetFilletRadius(1);
    const std::vector<KtTrimVertex> region{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {3, 3}, {7, 3}, {7, 7}, {3, 7}};
    const std::string outer = "Poly6 closed " + Pt(0, 0) + " " + Pt(10, 0) + " " + Pt(10, 10) + " " + Pt(0, 10);
    {
        // The corner (7,3) between the hole's first two sides.
        KtDbEntity* poly = Poly(region, KtGePoly::kClosed, 4);
        KtDbEntity* same = poly;
        OpenStep();
        ASSERT_EQ(Fillet(poly, 4, same, 5, {5, 3}, {7, 5}), 1);
        EXPECT_EQ(Picture(), (std::vector<std::string>{outer + " " + Pt(3, 3) + "h " + Pt(6, 3) + "b" + Num(kTan225) +
                                 " " + Pt(7, 4) + " " + Pt(7, 7) + " " + Pt(3, 7)}));
        EXPECT_EQ(dynamic_cast<KtDbPoly*>(poly)->NumberHoles(), 1);
        poly->Delete(KtDbEntity::kAddNoUndo);
    }
    {
        // The corner (3,3) where the hole closes, between its first and its
        // last side: the fillet becomes the hole's first segment, from the
        // tangent point on the last side, and only it starts the loop.
        KtDbEntity* poly = Poly(region, KtGePoly::kClosed, 4);
        KtDbEntity* same = poly;
        OpenStep();
        ASSERT_EQ(Fillet(poly, 4, same, 7, {5, 3}, {3, 5}), 1);
        EXPECT_EQ(Picture(), (std::vector<std::string>{outer + " " + Pt(3, 4) + "b" + Num(kTan225) + "h " + Pt(4, 3) +
                                 " " + Pt(7, 3) + " " + Pt(7, 7) + " " + Pt(3, 7)}));
        EXPECT_EQ(dynamic_cast<KtDbPoly*>(poly)->NumberHoles(), 1);
        poly->Delete(KtDbEntity::kAddNoUndo);
    }
    {
        // The outline's first side and the hole's last side are no
        // neighbours, though their lines cross at (3, 0): refused.
        KtDbEntity* poly = Poly(region, KtGePoly::kClosed, 4);
        KtDbEntity* same = poly;
        const auto before = Picture();
        OpenStep();
        const int steps = dwg->UndoIsValid();
        EXPECT_EQ(Fillet(poly, 0, same, 7, {5, 0}, {3, 5}), 0);
        EXPECT_EQ(Picture(), before);
        EXPECT_EQ(dwg->UndoIsValid(), steps);
    }
}

TEST_F(CAD_TrimFilletTest, ACornerOfARegularPolygonLeavesAnIrregularOne)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* poly = Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, KtGePoly::kClosed | KtGePoly::kCircumscribed);
    ASSERT_EQ(CAD_EntGetType(poly), 5);
    KtDbEntity* same = poly;
    OpenStep();
    ASSERT_EQ(Fillet(poly, 0, same, 1, {5, 0}, {10, 5}), 1);
    EXPECT_EQ(CAD_EntGetType(poly), 6);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"Poly6 closed " + Pt(0, 0) + " " + Pt(9, 0) + "b" +
                             Num(kTan225) + " " + Pt(10, 1) + " " + Pt(10, 10) + " " + Pt(0, 10)}));
}

TEST_F(CAD_TrimFilletTest, TwoOpenPolylinesGetASeparateTwoPointBulgedPolyline)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* a = Poly({{0, 0}, {12, 0}});
    KtDbEntity* b = Poly({{10, -2}, {10, 10}});
    OpenStep();
    ASSERT_EQ(Fillet(a, 0, b, 0, {5, 0}, {10, 5}), 1);
    const auto after = Picture();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], "Poly4 " + Pt(0, 0) + " " + Pt(9, 0));
    EXPECT_EQ(after[1], "Poly4 " + Pt(10, 1) + " " + Pt(10, 10));
    EXPECT_EQ(after[2], "Poly4 " + Pt(9, 0) + "b" + Num(kTan225) + " " + Pt(10, 1));
}

TEST_F(CAD_TrimFilletTest, RefusedPairsLeaveTheDrawingAsItWas)
{
    dwg->SetFilletRadius(1);
    KtDbEntity* l1 = Line(0, 0, 10, 0);
    KtDbEntity* l2 = Line(0, 2, 10, 2);
    KtDbEntity* square = Poly({{20, 0}, {30, 0}, {30, 10}, {20, 10}}, KtGePoly::kClosed);
    KtDbEntity* open = Poly({{40, 0}, {50, 0}, {50, 10}, {60, 10}});
    const auto before = Picture();
    OpenStep();
    ExpectRefused(
        {
            {"parallel lines", l1, 0, l2, 0, {5, 0}, {5, 2}},
            {"a closed polygon and a line", square, 0, l1, 0, {25, 0}, {5, 0}},
            {"a line and a closed polygon", l1, 0, square, 0, {5, 0}, {25, 0}},
            {"segments that are not neighbours", open, 0, open, 2, {45, 0}, {55, 10}},
            {"the same segment twice", open, 1, open, 1, {50, 2}, {50, 8}},
        },
        before, [&](KtDbEntity*& a, int sa, KtDbEntity*& b, int sb, KtTrimXY p1, KtTrimXY p2) {
            return Fillet(a, sa, b, sb, p1, p2);
        });
}

TEST_F(CAD_TrimFilletTest, ASecondTrimThatFailsTakesTheFirstBack)
{
    // The line is cut to the fillet first; the polyline carries a loop mark
    // (as a file may give it), which the edge engine refuses to cut: the
    // line is given back as it was and no fillet stays.
    dwg->SetFilletRadius(1);
    KtDbEntity* line = Line(0, 0, 12, 0);
    KtDbEntity* marked = Poly({{10, -2}, {10, 10}, {20, 10}}, 0, 2);
    const auto before = Picture();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_NE(before[1].find("h"), std::string::npos);
    OpenStep();
    const int steps = dwg->UndoIsValid();
    KtDbEntity* a = line;
    KtDbEntity* b = marked;
    EXPECT_EQ(Fillet(a, 0, b, 0, {5, 0}, {10, 5}), 0);
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(a, line);
    EXPECT_EQ(b, marked);
    EXPECT_EQ(dwg->UndoIsValid(), steps);
}

TEST_F(CAD_TrimFilletTest, RadiiThatAreNotNumbersChangeNothing)
{
    KtDbEntity* a = Line(0, 0, 12, 0);
    KtDbEntity* b = Line(10, -2, 10, 10);
    const auto before = Picture();
    OpenStep();
    for (double r : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity()}) {
        dwg->SetFilletRadius(r);
        EXPECT_EQ(Fillet(a, 0, b, 0, {5, 0}, {10, 5}), 0);
        EXPECT_EQ(Picture(), before);
    }
}

TEST_F(CAD_TrimFilletTest, APolylineAtTheVertexLimitIsRefusedWhole)
{
    dwg->SetFilletRadius(1);
    KtIni::SetIndex(kMaxVertices, 3);
    KtDbEntity* poly = Poly({{0, 0}, {10, 0}, {10, 10}});
    KtDbEntity* same = poly;
    const auto before = Picture();
    OpenStep();
    EXPECT_EQ(Fillet(poly, 0, same, 1, {5, 0}, {10, 5}), 0);
    EXPECT_EQ(poly, same);
    EXPECT_EQ(Picture(), before);
    KtIni::SetIndex(kMaxVertices, 4);
    EXPECT_EQ(Fillet(poly, 0, same, 1, {5, 0}, {10, 5}), 1);
}

} // namespace
