// The crossings of entities under the cursor: two lines, a line beyond its
// end, a line through an arc where the nearer crossing lies off the drawn
// arc, three lines with the nearest crossing winning, a polyline crossing
// itself, a lone line; the two-point snap's crossing of the extended
// curves through its nested pick, parallel lines, hovering and the held
// curve let go; the product engine's crossings and base points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "core/commands/KtCmdStack.h"
#include "core/commands/KtSnapEngine.h"
#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/CAD_SnapIntersect.h"
#include "core/edit/CAD_SnapPoints.h"
#include "core/edit/KtEditSnapFinders.h"
#include "core/edit/KtEditHost.h"
#include "core/edit/KtSnapFindEngine.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtSnap.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/CAD_PickPolySeg.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtNumberSettings.h"
#include "core/render/KtDC.h"
#include "tests/support/render/KtRenderFakes.h"
#include "geometry/ge/AcGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestRecords.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
double Deg(double d) { return d * kPi / 180; }

// Device (x, y) is world (x, 100 - y).
CPoint D(int x, int y) { return CPoint(x, 100 - y); }

// Entities that every command may pick: which commands an entity lets
// pick it is its own filter's matter (a poly's is its base answer, which
// takes no snap), not the snap's.
template <class E>
class AnyCommand : public E {
public:
    using E::E;
    int IsSelectable(std::int32_t, int) override { return 1; }
};

class KtSnapIntersectTest : public KtEditDrawingTest {
protected:
    std::optional<KtGePoint3d> Intersection(CPoint cursor)
    {
        CPoint device = cursor;
        KtGePoint3d world;
        if (!CAD_SnapIntersection(view.get(), device, world, kSnapCallerQuiet))
            return std::nullopt;
        return world;
    }

};

struct Case {
    const char* what;
    CPoint cursor;
    bool found;
    KtGePoint3d want;
};

void Check(const std::optional<KtGePoint3d>& got, const Case& c)
{
    ASSERT_EQ(got.has_value(), c.found);
    if (!got)
        return;
    EXPECT_NEAR(got->x, c.want.x, 1e-9);
    EXPECT_NEAR(got->y, c.want.y, 1e-9);
}

TEST_F(KtSnapIntersectTest, TwoLinesCrossOnlyWithinBoth)
{
    Line(10, 10, 50, 50);
    Line(10, 50, 50, 10);
    Line(60, 10, 90, 40); // y = x - 50, would meet y = 30 at (80,30)
    Line(60, 30, 78, 30); // ends two short of it
    const Case cases[] = {
        {"the crossing", D(32, 31), true, {30, 30, 0}},
        {"beyond the end of one", D(80, 30), false, {}},
        {"a lone line", D(20, 90), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Check(Intersection(c.cursor), c);
    }
}

TEST_F(KtSnapIntersectTest, ALineThroughAnArcMeetsItOnlyWhereTheArcIsDrawn)
{
    // The circle about (50,50) of radius 20 drawn from 100 to 350 degrees;
    // the line y = 50 meets the circle at 0 degrees (70,50), off the arc, and
    // at 180 degrees (30,50), on it.
    Add(new KtDbArc(KtGePoint3d(50, 50, 0), 20, Deg(100), Deg(350)));
    Line(0, 50, 100, 50);
    const Case cases[] = {
        {"nearer crossing off the drawn arc", D(68, 51), false, {}},
        {"nearer crossing on the arc", D(32, 51), true, {30, 50, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Check(Intersection(c.cursor), c);
    }
}

TEST_F(KtSnapIntersectTest, AnArcOfAnglesNoTurnCountReachesEndsTheSearch)
{
    // Angles a file may carry: so large that a turn added changes nothing,
    // or no number at all. The search ends; an arc of angles that are no
    // numbers has no piece to cross, so the line under the cursor is alone.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Angles {
        const char* what;
        double start, end;
        bool numbers;
    };
    const Angles rows[] = {
        {"start past any turn count", 1e20, 0, true},
        {"end far below the start", 0, -1e20, true},
        {"infinite start", inf, 1, false},
        {"start not a number", nan, 1, false},
    };
    Line(0, 50, 100, 50);
    for (const Angles& r : rows) {
        SCOPED_TRACE(r.what);
        KtDbArc* arc = Add(new KtDbArc(KtGePoint3d(50, 50, 0), 20, r.start, r.end));
        const std::optional<KtGePoint3d> got = Intersection(D(30, 51));
        if (!r.numbers) {
            EXPECT_FALSE(got.has_value());
        } else if (got) {
            EXPECT_NEAR(std::hypot(got->x - 50, got->y - 50), 20, 1e-9);
        }
        arc->Delete(KtDbEntity::kAddNoUndo);
    }
}

TEST_F(KtSnapIntersectTest, OfThreeLinesTheCrossingNearestTheCursorWins)
{
    Line(10, 10, 50, 50); // y = x
    Line(10, 50, 50, 10); // x + y = 60
    Line(10, 33, 50, 33); // y = 33: meets them at (33,33) and (27,33)
    const Case cases[] = {
        {"exactly on the first pair's crossing", D(30, 30), true, {30, 30, 0}},
        {"exactly on y = x with y = 33", D(33, 33), true, {33, 33, 0}},
        {"nearest x + y = 60 with y = 33", D(27, 34), true, {27, 33, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Check(Intersection(c.cursor), c);
    }
}

TEST_F(KtSnapIntersectTest, APolylineCrossesItselfAtAnotherSegment)
{
    // (10,10)-(50,50)-(50,10)-(10,50): the first and last segments cross at (30,30).
    KtGePoint3d points[4] = {{10, 10, 0}, {50, 50, 0}, {50, 10, 0}, {10, 50, 0}};
    KtGePoly p;
    p.m_count = 4;
    p.m_points = points;
    auto* poly = new AnyCommand<KtDbPoly>();
    ASSERT_EQ(poly->SetPOLY(p), KT_STATUS_OK);
    Add(poly);
    const Case c{"self crossing", D(31, 30), true, {30, 30, 0}};
    Check(Intersection(c.cursor), c);
}

TEST_F(KtSnapIntersectTest, TheTwoPointCrossingTakesTheExtendedCurves)
{
    KtDbLine* line = Line(10, 20, 30, 20); // y = 20, drawn to x = 30
    KtDbLine* parallel = Line(10, 25, 30, 25);
    // The quarter arc about (50,50) of radius 20, from 180 to 270 degrees:
    // its circle meets y = 40 at x = 50 -+ sqrt(300), beyond the short line
    // and (at x = 50 + sqrt(300)) beyond the arc, and never reaches y = 20.
    KtDbLine* high = Line(10, 40, 20, 40);
    KtGeEllipArc3d quarter(AcGePoint3d(50, 50, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 20, 20, Deg(180),
                           Deg(270));
    struct Row {
        const char* what;
        KtDbEntity* second;
        KtGePoint3d near;
        int result; // 0 none, 1 only the extended curves, kCrossOnBoth on both pieces
        KtGePoint3d want;
    };
    const Row rows[] = {
        {"the arc's circle with y = 40, nearer (30,40)", high, {30, 40, 0}, 1, {50 - std::sqrt(300.0), 40, 0}},
        {"and nearer (70,40)", high, {70, 40, 0}, 1, {50 + std::sqrt(300.0), 40, 0}},
        {"y = 20 misses the circle", line, {30, 20, 0}, 0, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        KtGePoint3d point = r.near;
        const int got = CAD_SnapIntersectArc(dwg.get(), quarter, r.second, point, nullptr, kPolySegNone);
        if (r.result == 0) {
            EXPECT_EQ(got, 0);
            continue;
        }
        EXPECT_EQ(got, r.result);
        EXPECT_NEAR(point.x, r.want.x, 1e-9);
        EXPECT_NEAR(point.y, r.want.y, 1e-9);
    }
    // Two segments: the line crossing's position code, here beyond the end
    // of the first (0x200) and within the second (3).
    KtGePoint3d point(40, 30, 0);
    KtDbLine* vertical = Line(40, 10, 40, 30);
    EXPECT_EQ(CAD_SnapIntersectLine(dwg.get(), AcGeLineSeg3d(KtGePoint3d(10, 20, 0), KtGePoint3d(30, 20, 0)),
                                    vertical, point, nullptr, kPolySegNone),
              0x203);
    EXPECT_NEAR(point.x, 40, 1e-9);
    EXPECT_NEAR(point.y, 20, 1e-9);
    point = KtGePoint3d(20, 22, 0);
    EXPECT_EQ(CAD_SnapIntersectLine(dwg.get(), AcGeLineSeg3d(KtGePoint3d(10, 20, 0), KtGePoint3d(30, 20, 0)),
                                    parallel, point, nullptr, kPolySegNone),
              0)
        << "parallel lines";
}

TEST_F(KtSnapIntersectTest, TheTwoPointSnapStartsOnlyOnAClickAndLetsItsCurveGo)
{
    Line(10, 20, 30, 20);
    CPoint device = D(20, 20);
    KtGePoint3d world;
    EXPECT_EQ(CAD_SnapTwoPointIntersection(view.get(), device, world, kSnapCallerHover | kSnapCallerQuiet), 0);
    EXPECT_FALSE(KtSnapHoldsFirstCurve(nullptr));
    // A click holds the line and asks for the second entity; without a
    // command stack to ask on, the request is refused: no point, and the
    // curve is let go.
    EXPECT_EQ(CAD_SnapTwoPointIntersection(view.get(), device, world, kSnapCallerQuiet), 0);
    EXPECT_FALSE(KtSnapHoldsFirstCurve(nullptr));
    // Nothing under the cursor: nothing held either.
    device = D(80, 80);
    EXPECT_EQ(CAD_SnapTwoPointIntersection(view.get(), device, world, kSnapCallerQuiet), 0);
    EXPECT_FALSE(KtSnapHoldsFirstCurve(nullptr));
}

TEST_F(KtSnapIntersectTest, TheProductEngineSnapsToCrossingsAndBasePoints)
{
    Line(10, 10, 50, 50);
    Line(10, 50, 50, 10);
    Add(new AnyCommand<KtDbCircle>(KtGePoint3d(80, 80, 0), 5));
    KtSnapFindEngine engine;
    struct Row {
        const char* what;
        int modes;
        CPoint cursor;
        int kind;
        KtGePoint3d want;
    };
    const Row rows[] = {
        {"Intersection", 0x20, D(32, 31), 5, {30, 30, 0}},
        {"Basepoint of a circle: its centre", 0x10, D(80, 86), 4, {80, 80, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        dwg->Variables().SnapMode = r.modes;
        KtSnap snap(PfPoint{r.cursor.x, r.cursor.y});
        ASSERT_NE(engine.SnapFind(view.get(), &snap, nullptr, kSnapCallerQuiet), 0);
        EXPECT_EQ(snap.kind, r.kind);
        EXPECT_NEAR(snap.snapped.x, r.want.x, 1e-9);
        EXPECT_NEAR(snap.snapped.y, r.want.y, 1e-9);
    }
}

// The edit host of a program with a command stack; the pick stays the
// product's.
class StackEditHost : public KtEditHost {
public:
    KtCmdStack* CommandStack() override { return stack; }
    KtCmdStack* stack = nullptr;
};

// The product's snap engine and a command stack the edit host answers, in
// place for one test and put back after it, however the test ends.
class EngineAndStack {
public:
    EngineAndStack()
    {
        m_engineBefore = KtSetSnapEngine(&m_engine);
        m_edit.stack = stack.get();
        m_editBefore = KtSetEditHost(&m_edit);
    }
    ~EngineAndStack()
    {
        stack.reset();
        KtSetEditHost(m_editBefore);
        KtSetSnapEngine(m_engineBefore);
    }
    EngineAndStack(const EngineAndStack&) = delete;
    EngineAndStack& operator=(const EngineAndStack&) = delete;

    std::unique_ptr<KtCmdStack> stack = std::make_unique<KtCmdStack>();

private:
    StackEditHost m_edit;
    KtSnapFindEngine m_engine;
    KtSnapEngine* m_engineBefore = nullptr;
    KtEditHost* m_editBefore = nullptr;
};

TEST_F(KtSnapIntersectTest, TheSecondPickCrossesTheHeldCurveBeyondItsPieces)
{
    // The quarter arc about (50,50) of radius 20 from 180 to 270 degrees,
    // and the short line y = 40 from x = 10 to 20: the arc's circle meets the
    // line's at x = 50 -+ sqrt(300), the nearer to the second click at
    // 50 - sqrt(300) = 32.68, beyond the line's end.
    Add(new KtDbArc(KtGePoint3d(50, 50, 0), 20, Deg(180), Deg(270)));
    Line(10, 40, 20, 40);
    dwg->Variables().SnapMode = 0x8000;
    EngineAndStack installed;
    KtCmdStack* const stack = installed.stack.get();
    ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));

    bool heldWhileAsking = false;
    Ui().loopSteps.push_back([&] {
        heldWhileAsking = KtSnapHoldsFirstCurve(nullptr);
        KtEvent e(view.get(), 0);
        const CPoint click = D(15, 40);
        e.SetMouse(click.x, click.y, 0);
        stack->GetActiveCommand()->SendLBDown(&e);
        stack->GetActiveCommand()->SendLBUp(&e);
        return PfLoopStep::Handled;
    });
    // The first pick on the arc, 30 + 20 cos 225 = 35.86 across.
    CPoint device = D(36, 36);
    KtGePoint3d world;
    const int found = CAD_SnapTwoPointIntersection(view.get(), device, world, kSnapCallerQuiet);
    EXPECT_TRUE(heldWhileAsking);
    EXPECT_FALSE(KtSnapHoldsFirstCurve(nullptr));
    ASSERT_EQ(found, 1);
    EXPECT_NEAR(world.x, 50 - std::sqrt(300.0), 1e-9);
    EXPECT_NEAR(world.y, 40, 1e-9);
}

TEST_F(KtSnapIntersectTest, TheSecondPickShowsTheHeldCurveWholeAndGivesTheSnapBack)
{
    // The quarter arc about (50,50) of radius 20 from 180 to 270 degrees
    // with the short line y = 40 (x 10 to 20); the short line y = 60 (x 10
    // to 20) with the short upright x = 40 (y 70 to 80), whose crossing
    // (40,60) lies beyond both.
    Add(new KtDbArc(KtGePoint3d(50, 50, 0), 20, Deg(180), Deg(270)));
    Line(10, 40, 20, 40);
    Line(10, 60, 20, 60);
    Line(40, 70, 40, 80);
    dwg->Variables().SnapMode = 0x8000;
    EngineAndStack installed;
    KtCmdStack* const stack = installed.stack.get();
    ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
    // The asking command's own snap: 2 Point Intersection.
    constexpr uint32_t kAskingSnap = 0x8000;
    constexpr int kModeCenter = 7;
    constexpr int kModeTwoPoint = 15;
    stack->GetActiveCommand()->SetSnapFlags(kAskingSnap);

    struct Row {
        const char* what;
        CPoint first, second;
        bool circle; // the held curve shows as a whole circle, else as a construction line
        KtGePoint3d want;
    };
    const Row rows[] = {
        {"arc, then line", D(36, 36), D(15, 40), true, {50 - std::sqrt(300.0), 40, 0}},
        {"line, then upright", D(15, 60), D(40, 75), false, {40, 60, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        uint32_t lentSnap = 0, savedWhilePicking = 0;
        std::vector<KtGePoint3d> path;
        std::vector<KtRecordingRenderer::Call> xlines;
        Ui().loopSteps.push_back([&] {
            KtCmd* asking = stack->GetActiveCommand();
            lentSnap = asking->GetSnapFlags();
            KtPlanFixture plan(100, 100, KtGeBox2d(0, 0, 100, 100));
            if (plan.Attach()) {
                KtRecordingRenderer* rec = plan.Record();
                rec->calls.clear();
                EXPECT_EQ(asking->DrawRubberbandUser(plan.dc.get(), 0, nullptr), 1);
                path = rec->PathPoints();
                xlines = rec->Named("XLine");
            }
            // The user turns Centerpoint on while picking the second entity,
            // which puts the 2 Point Intersection off and is kept as the
            // snap to come back to; then the 2 Point Intersection again.
            asking->SetSnap(kModeCenter, 0);
            savedWhilePicking = stack->GetSavedUserSnap();
            asking->SetSnap(kModeTwoPoint, 0);
            KtEvent e(view.get(), 0);
            e.SetMouse(r.second.x, r.second.y, 0);
            asking->SendLBDown(&e);
            asking->SendLBUp(&e);
            return PfLoopStep::Handled;
        });
        CPoint device = r.first;
        KtGePoint3d world;
        ASSERT_EQ(CAD_SnapTwoPointIntersection(view.get(), device, world, kSnapCallerQuiet), 1);
        EXPECT_NEAR(world.x, r.want.x, 1e-9);
        EXPECT_NEAR(world.y, r.want.y, 1e-9);
        EXPECT_EQ(lentSnap, kAskingSnap) << "the nested pick snaps as the command that asked";
        EXPECT_EQ(savedWhilePicking, 0x80u);
        EXPECT_EQ(stack->GetUserSnap(), kAskingSnap) << "the asking command's snap is the user's again";
        EXPECT_EQ(stack->GetSavedUserSnap(), kAskingSnap);
        if (r.circle) {
            // Every point drawn lies on the circle, and they go all the way
            // round: some in each quarter, also the three the arc leaves out.
            ASSERT_FALSE(path.empty());
            bool quarter[4] = {false, false, false, false};
            for (const KtGePoint3d& p : path) {
                EXPECT_NEAR(std::hypot(p.x - 50, p.y - 50), 20, 1e-6);
                quarter[(p.x >= 50 ? 0 : 1) + (p.y >= 50 ? 0 : 2)] = true;
            }
            EXPECT_TRUE(quarter[0] && quarter[1] && quarter[2] && quarter[3]);
            EXPECT_TRUE(xlines.empty());
        } else {
            // A construction line through the held line's start along it.
            ASSERT_EQ(xlines.size(), 1u);
            ASSERT_EQ(xlines[0].points.size(), 2u);
            EXPECT_NEAR(xlines[0].points[0].y, 60, 1e-9);
            EXPECT_NEAR(xlines[0].points[0].x, 10, 1e-9);
            EXPECT_NEAR(xlines[0].points[1].y, 0, 1e-9);
            EXPECT_GT(std::fabs(xlines[0].points[1].x), 0.5);
            EXPECT_TRUE(path.empty());
        }
    }
}

TEST_F(KtSnapIntersectTest, CirclesAndEllipsesCrossNearThePoint)
{
    // The circle about (80,50) of radius 20 meets the one about (50,50) at
    // x = 65, y = 50 -+ sqrt(175). The ellipse about (60,30), 20 across and
    // 10 up, meets y = 35 and y = 25 at x = 60 -+ 20 sqrt(0.75).
    KtDbCircle* circle = Add(new KtDbCircle(KtGePoint3d(80, 50, 0), 20));
    KtDbEllipse* ellipse =
        Add(new KtDbEllipse(KtGePoint3d(60, 30, 0), 0.5, AcGeVector3d(20, 0, 0), AcGeVector3d::kZAxis, 0, Deg(360), 0));
    KtDbEllipse* upperHalf =
        Add(new KtDbEllipse(KtGePoint3d(60, 30, 0), 0.5, AcGeVector3d(20, 0, 0), AcGeVector3d::kZAxis, 0, Deg(180), 0));
    const KtGeEllipArc3d left(AcGePoint3d(50, 50, 0), AcGeVector3d::kXAxis, AcGeVector3d::kYAxis, 20, 20, 0, Deg(360));
    const double across = 20 * std::sqrt(0.75);
    struct Row {
        const char* what;
        bool arc; // the first curve is the circle about (50,50), else the line
        AcGeLineSeg3d line;
        KtDbEntity* second;
        KtGePoint3d near;
        int result;
        KtGePoint3d want;
    };
    const AcGeLineSeg3d y35(KtGePoint3d(0, 35, 0), KtGePoint3d(100, 35, 0));
    const AcGeLineSeg3d y35short(KtGePoint3d(0, 35, 0), KtGePoint3d(70, 35, 0));
    const AcGeLineSeg3d y25(KtGePoint3d(0, 25, 0), KtGePoint3d(100, 25, 0));
    const Row rows[] = {
        {"two circles, the upper crossing", true, {}, circle, {66, 68, 0}, kCrossOnBoth, {65, 50 + std::sqrt(175.0), 0}},
        {"two circles, the lower crossing", true, {}, circle, {64, 33, 0}, kCrossOnBoth, {65, 50 - std::sqrt(175.0), 0}},
        {"line and ellipse, right", false, y35, ellipse, {79, 35, 0}, kCrossOnBoth, {60 + across, 35, 0}},
        {"line and ellipse, left", false, y35, ellipse, {41, 35, 0}, kCrossOnBoth, {60 - across, 35, 0}},
        {"short line, crossing beyond its end", false, y35short, ellipse, {79, 35, 0}, 1, {60 + across, 35, 0}},
        {"upper half, crossing on the lower half", false, y25, upperHalf, {79, 25, 0}, 1, {60 + across, 25, 0}},
        {"upper half, on it", false, y35, upperHalf, {79, 35, 0}, kCrossOnBoth, {60 + across, 35, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        KtGePoint3d point = r.near;
        const int got = r.arc ? CAD_SnapIntersectArc(dwg.get(), left, r.second, point, nullptr, kPolySegNone)
                              : CAD_SnapIntersectLine(dwg.get(), r.line, r.second, point, nullptr, kPolySegNone);
        EXPECT_EQ(got, r.result);
        EXPECT_NEAR(point.x, r.want.x, 1e-7);
        EXPECT_NEAR(point.y, r.want.y, 1e-7);
    }
}

TEST_F(KtSnapIntersectTest, AnUprightCircleOrArcIsCrossedInItsOwnPlane)
{
    // A circle and a half circle standing in the plane y = 20 about (0,20,10)
    // of radius 10, met by the upright line x = 5 of that plane at
    // z = 10 -+ sqrt(75).
    const AcGeVector3d upright(0, 1, 0);
    KtDbCircle ring(KtGePoint3d(0, 20, 10), 10, upright);
    KtDbArc half(KtGePoint3d(0, 20, 10), 10, 0, kPi, upright);
    AcGeCircArc3d halfArc;
    half.GetARC(halfArc);
    // The half circle's own middle tells which half it is.
    const double halfSide = halfArc.evalPoint((halfArc.startAng() + halfArc.endAng()) / 2).z > 10 ? 1 : -1;
    const AcGeLineSeg3d post(KtGePoint3d(5, 20, -20), KtGePoint3d(5, 20, 40));
    const double rise = std::sqrt(75.0);
    struct Row {
        const char* what;
        KtDbEntity* second;
        double side; // the crossing above (1) or below (-1) the centre
        int result;
    };
    const Row rows[] = {
        {"circle, the upper crossing", &ring, 1, kCrossOnBoth},
        {"circle, the lower crossing", &ring, -1, kCrossOnBoth},
        {"half circle, on its half", &half, halfSide, kCrossOnBoth},
        {"half circle, on the other half", &half, -halfSide, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        KtGePoint3d point(5, 20, 10 + r.side * 8);
        EXPECT_EQ(CAD_SnapIntersectLine(dwg.get(), post, r.second, point, nullptr, kPolySegNone), r.result);
        EXPECT_NEAR(point.x, 5, 1e-7);
        EXPECT_NEAR(point.y, 20, 1e-7);
        EXPECT_NEAR(point.z, 10 + r.side * rise, 1e-7);
    }
}

} // namespace
