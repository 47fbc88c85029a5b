// The arc commands as clicks enter their points: three points (Ctrl swaps
// the second and third), two ends and a centre (Ctrl: the centre first,
// quiet while the pointer moves) and two ends with ArcAngle (Ctrl flips
// the side); degenerate input takes the last point back, every arc is one
// undo step and faces along the UCS normal.
#include "core/draw/KtCmd_Arc.h"

#include <cmath>
#include <memory>
#include <string>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbArc.h"
#include "geometry/primitives/KtGeAngle.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr double kPi = KtGeAngle::kPi;
constexpr double kTwoPi = KtGeAngle::kTwoPi;
const double kRoot2 = std::sqrt(2.0);

// The helpers judge a finished arc by the points it covers, so a test need not depend on which end
// is stored as the start. Along and Sweep measure counter-clockwise in x and y, so they hold for
// arcs facing +Z.
class KtCmdArcTest : public KtDrawTest {
protected:
    // A wrong count is reported without stopping the test, and null comes back, so callers assert
    // on the result before using it.
    KtDbArc* Only()
    {
        const std::vector<KtDbEntity*> all = Entities();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? dynamic_cast<KtDbArc*>(all[0]) : nullptr;
    }
    void MoveTo(KtCmd& cmd, double x, double y, bool ctrl)
    {
        // Click supplies the point; SetMouse gets the same pixel for every move and is called for
        // the Ctrl flag.
        KtEvent event = Click(x, y);
        event.SetMouse(10, 10, ctrl ? kEvtKeyCtrl : 0);
        cmd.Move(&event);
    }
    // The counter-clockwise angle of p on the arc, from its start.
    static double Along(const KtDbArc& arc, double x, double y)
    {
        const double a = std::atan2(y - arc.center().y, x - arc.center().x);
        double t = a - double(arc.startAngle());
        // The range starts a hair below zero so that rounding at the start point does no harm: an
        // angle of -1e-13 is kept and not turned into almost a full turn, which would fall outside
        // the sweep.
        while (t < -1e-12)
            t += kTwoPi;
        while (t >= kTwoPi - 1e-12)
            t -= kTwoPi;
        return t;
    }
    static double Sweep(const KtDbArc& arc)
    {
        double s = double(arc.endAngle()) - double(arc.startAngle());
        // Equal angles count as a full turn; from 3 pi / 2 to pi / 2 the difference of -pi becomes
        // pi.
        while (s <= 0)
            s += kTwoPi;
        return s;
    }
    // Whether (x, y) lies on the arc: on its circle and within its sweep.
    static bool OnArc(const KtDbArc& arc, double x, double y)
    {
        const double r = std::hypot(x - arc.center().x, y - arc.center().y);
        return std::fabs(r - arc.radius()) < 1e-9 && Along(arc, x, y) <= Sweep(arc) + 1e-9;
    }
    // Looks for part of a text in both channels, status lines and message boxes, so a test need
    // not know which one was used.
    bool Said(const std::string& text) const
    {
        for (const std::string& s : m_out.status)
            if (s.find(text) != std::string::npos)
                return true;
        for (const PfMessageRequest& box : m_out.boxes)
            if (box.text.find(text) != std::string::npos)
                return true;
        return false;
    }
};

// count is the number of clicks, 2 for the angle command, whose third point is unused. on and off
// share the circle, so the pair tells the right arc from its complement.
struct ArcCase {
    const char* name;
    int command;
    bool ctrl;
    KtGePoint3d points[3];
    int count;
    KtGePoint3d centre;
    double radius;
    KtGePoint3d on, off; // a point on the arc, and one on its circle but not on it
};

TEST_F(KtCmdArcTest, TheThreeWaysToAnArc)
{
    // The numbers follow from the points. Centre (1,1) with ends (0,0) and (2,0) gives radius
    // sqrt(2), and the short arc has its lowest point at (1, 1 - sqrt(2)). With Ctrl on three
    // points the arc runs from (0,0) through (2,0) to (1,1), so it takes in (1,-1) and leaves out
    // the upper left.
    const ArcCase cases[] = {
        {"three points: upper half circle", kCmdArc3Points, false, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3, {1, 0, 0},
            1, {1, 1, 0}, {1, -1, 0}},
        {"three points, Ctrl: the second is the end", kCmdArc3Points, true, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 3,
            {1, 0, 0}, 1, {1, -1, 0}, {1 - 1 / kRoot2, 1 / kRoot2, 0}},
        {"ends and centre: the short arc", kCmdArc2PointsCenter, false, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 3,
            {1, 1, 0}, kRoot2, {1, 1 - kRoot2, 0}, {1, 1 + kRoot2, 0}},
        {"centre first with Ctrl", kCmdArc2PointsCenter, true, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}, 3, {0, 0, 0}, 2,
            {kRoot2, kRoot2, 0}, {-kRoot2, -kRoot2, 0}},
        {"two points and 90 degrees", kCmdArc2PointsAngle, false, {{0, 0, 0}, {2, 0, 0}}, 2, {1, 1, 0}, kRoot2,
            {1, 1 - kRoot2, 0}, {1, 1 + kRoot2, 0}},
        {"two points and 90 degrees, Ctrl flips", kCmdArc2PointsAngle, true, {{0, 0, 0}, {2, 0, 0}}, 2, {1, -1, 0},
            kRoot2, {1, kRoot2 - 1, 0}, {1, -1 - kRoot2, 0}},
    };
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drawing per case keeps Only and the undo count down to one arc; the angle is set
        // after it, as it belongs to the drawing.
        ASSERT_TRUE(FreshDrawing());
        dwg->SetArcAngle(kPi / 2);
        // The angle command is given Ctrl through the host as well as the move event; assigning it
        // on each pass keeps a case from inheriting it.
        host.ctrl = c.ctrl && c.command == kCmdArc2PointsAngle;
        std::unique_ptr<KtCmd> cmd;
        if (c.command == kCmdArc3Points)
            cmd = Begin<KtCmd_Arc3Points>(c.command);
        else if (c.command == kCmdArc2PointsCenter)
            cmd = Begin<KtCmd_Arc2PointsCenter>(c.command);
        else
            cmd = Begin<KtCmd_Arc2PointsAngle>(c.command);
        EXPECT_EQ(cmd->GetPrompt(), kIdsEnterFirstPoint);
        for (int i = 0; i < c.count; ++i) {
            MoveTo(*cmd, c.points[i].x, c.points[i].y, c.ctrl);
            LeftClick(*cmd, c.points[i].x, c.points[i].y);
        }
        KtDbArc* arc = Only();
        ASSERT_NE(arc, nullptr);
        EXPECT_NEAR(arc->center().x, c.centre.x, 1e-9);
        EXPECT_NEAR(arc->center().y, c.centre.y, 1e-9);
        EXPECT_NEAR(arc->radius(), c.radius, 1e-9);
        EXPECT_NEAR(arc->normal().z, 1, 1e-12) << "faces along the UCS normal";
        EXPECT_TRUE(OnArc(*arc, c.on.x, c.on.y));
        EXPECT_FALSE(OnArc(*arc, c.off.x, c.off.y));
        // The first two points lie on it, but for a centre entered first.
        if (!(c.ctrl && c.command == kCmdArc2PointsCenter)) {
            EXPECT_TRUE(OnArc(*arc, c.points[0].x, c.points[0].y));
            EXPECT_TRUE(OnArc(*arc, c.points[1].x, c.points[1].y));
        }
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "ready for the next arc";
        dwg->Undo(true);
        EXPECT_TRUE(Entities().empty()) << "one undo step";
    }
}

TEST_F(KtCmdArcTest, CollinearThreePointsTakeBackTheThird)
{
    auto cmd = Begin<KtCmd_Arc3Points>(kCmdArc3Points);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 1, 0);
    const size_t before = Beeps();
    // No circle passes through three points on a line, so the third click is taken back and the
    // first two stay.
    MoveAndClick(*cmd, 2, 0);
    EXPECT_TRUE(Entities().empty());
    EXPECT_EQ(cmd->NumPointsEntered(), 2u);
    EXPECT_GT(Beeps(), before);
    // A good third point then makes the arc.
    MoveAndClick(*cmd, 1, 1);
    EXPECT_EQ(Entities().size(), 1u);
}

TEST_F(KtCmdArcTest, ACoincidingClickIsRefused)
{
    auto cmd = Begin<KtCmd_Arc3Points>(kCmdArc3Points);
    LeftClick(*cmd, 0, 0);
    const size_t before = Beeps();
    LeftClick(*cmd, 0, 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(Beeps(), before + 1);
}

TEST_F(KtCmdArcTest, TheCentreArcSaysNothingWhileThePointerMoves)
{
    auto cmd = Begin<KtCmd_Arc2PointsCenter>(kCmdArc2PointsCenter);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 2, 0);
    m_out.status.clear();
    const size_t before = Beeps();
    // With Ctrl the first point is the centre: the pointer on it gives no
    // end direction, and the same pointer on and off it many times.
    for (int i = 0; i < 5; ++i) {
        // At (0,0) the pointer is on the centre and the band is hidden; at (0,2) it gives a
        // direction and the band comes back, so hiding it must not end the command.
        MoveTo(*cmd, 0, 0, true);
        EXPECT_EQ(cmd->IsRubberbandShown(), 0);
        MoveTo(*cmd, 0, 2, true);
        EXPECT_EQ(cmd->IsRubberbandShown(), 1);
    }
    EXPECT_FALSE(Said("Points can't be the same."));
    EXPECT_FALSE(Said("Value cannot be zero!"));
    EXPECT_FALSE(Said("Error calculating arc geometry"));
    EXPECT_EQ(Beeps(), before);
}

TEST_F(KtCmdArcTest, TheCentreConstructionSaysItsRefusalUnlessQuiet)
{
    AcGeCircArc3d arc;
    const KtGePoint3d a(0, 0, 0), b(2, 0, 0);
    m_out.status.clear();
    // The last point repeats a, so no arc exists either way; the flag decides about the message,
    // not the result.
    EXPECT_EQ(CAD_Arc2PointsCenter(view.get(), a, b, a, 1, true, &arc), 0);
    EXPECT_FALSE(Said("Points can't be the same."));
    EXPECT_EQ(CAD_Arc2PointsCenter(view.get(), a, b, a, 1, false, &arc), 0);
    EXPECT_TRUE(Said("Points can't be the same."));
}

TEST_F(KtCmdArcTest, AnArcAngleThatMakesNoArcIsSaidAtTheClickOnly)
{
    // A full turn and NaN are refused with the same text as zero: none of the three fixes a centre
    // for a chord.
    for (double bad : {0.0, kTwoPi, std::nan("")}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetArcAngle(bad);
        auto cmd = Begin<KtCmd_Arc2PointsAngle>(kCmdArc2PointsAngle);
        LeftClick(*cmd, 0, 0);
        m_out.status.clear();
        const size_t before = Beeps();
        MoveTo(*cmd, 2, 0, false);
        MoveTo(*cmd, 3, 0, false);
        EXPECT_FALSE(Said("Value cannot be zero!"));
        EXPECT_EQ(Beeps(), before);
        LeftClick(*cmd, 2, 0);
        EXPECT_TRUE(Said("Value cannot be zero!"));
        EXPECT_GT(Beeps(), before);
        EXPECT_TRUE(Entities().empty());
        EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    }
}

TEST_F(KtCmdArcTest, AnArcAngleOutsideATurnFromAFileMakesNoArc)
{
    // None of these lies between 0 and a full turn. At 1e300 subtracting 2 pi changes nothing in a
    // double, so bringing it into range by repeated subtraction would never end.
    for (double bad : {-1.0, 3 * kPi, 1e300, -1e300}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetArcAngle(bad);
        auto cmd = Begin<KtCmd_Arc2PointsAngle>(kCmdArc2PointsAngle);
        LeftClick(*cmd, 0, 0);
        MoveTo(*cmd, 2, 0, false);
        EXPECT_EQ(cmd->IsRubberbandShown(), 0);
        const size_t before = Beeps();
        LeftClick(*cmd, 2, 0);
        EXPECT_TRUE(Entities().empty());
        EXPECT_EQ(Beeps(), before + 1);
        EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    }
}

TEST_F(KtCmdArcTest, TheAngleArcInThePlaneOfTwoPoints)
{
    // 90 degrees from (0,0) to (2,0): the same centre as the drawn arc.
    const KtGePoint3d a(0, 0, 0), b(2, 0, 0);
    KtGeCircArc2d arc;
    // The centre lies half the chord over tan(angle / 2) from the chord: 1 / tan(45 degrees) = 1,
    // and the radius is 1 / sin(45 degrees) = sqrt(2). For the half turn below that distance
    // shrinks to 0.
    ASSERT_EQ(CAD_Arc2PointsAngle2d(&a, &b, kPi / 2, &arc), 1);
    EXPECT_NEAR(arc.Center().x, 1, 1e-12);
    EXPECT_NEAR(arc.Center().y, 1, 1e-12);
    EXPECT_NEAR(arc.Radius(), kRoot2, 1e-12);
    EXPECT_NEAR(double(arc.EndAng()) - double(arc.StartAng()), kPi / 2, 1e-12);
    // A half turn: the centre is the chord's middle.
    ASSERT_EQ(CAD_Arc2PointsAngle2d(&a, &b, kPi, &arc), 1);
    EXPECT_NEAR(arc.Center().x, 1, 1e-12);
    EXPECT_NEAR(arc.Center().y, 0, 1e-12);
    EXPECT_NEAR(arc.Radius(), 1, 1e-12);
    m_out.status.clear();
    EXPECT_EQ(CAD_Arc2PointsAngle2d(&a, &b, 0.0, &arc), 0);
    EXPECT_TRUE(Said("Value cannot be zero!"));
}

TEST_F(KtCmdArcTest, AnArcFacingAwayFromTheUcsNormalIsTurnedCoveringTheSamePoints)
{
    auto cmd = Begin<KtCmd_Arc3Points>(kCmdArc3Points);
    // Clockwise through (0,0), (1,-1)... seen from +Z the arc runs
    // clockwise, so its own normal is -Z.
    AcGeCircArc3d& arc = cmd->RubberbandGeometry().arc3d;
    // About -Z the angles 0 to pi / 2 run from (2,0) to (1,-1).
    arc.set(AcGePoint3d(1, 0, 0), -AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 1, 0, kPi / 2);
    // arc refers to the command's own record, so the points are taken before AddEntity can change
    // it.
    const AcGePoint3d start = arc.startPoint(), end = arc.endPoint(), mid = arc.evalPoint(kPi / 4);
    KtEvent event = Click(0, 0);
    ASSERT_NE(cmd->AddEntity(&event, 0), nullptr);
    KtDbArc* stored = Only();
    ASSERT_NE(stored, nullptr);
    EXPECT_NEAR(stored->normal().z, 1, 1e-12);
    // About +Z the same quarter runs counter-clockwise from (1,-1) to (2,0), so the ends swap; the
    // points are therefore checked by lying on the arc, not by their order.
    for (const AcGePoint3d& p : {start, end, mid})
        EXPECT_TRUE(OnArc(*stored, p.x, p.y)) << p.x << "," << p.y;
    EXPECT_NEAR(Sweep(*stored), kPi / 2, 1e-9);
}

TEST_F(KtCmdArcTest, TheBarShowsTheArcFields)
{
    auto cmd = Begin<KtCmd_Arc2PointsAngle>(kCmdArc2PointsAngle);
    ASSERT_FALSE(bar.sets.empty());
    EXPECT_EQ(bar.sets.back(), kCmdArc2PointsAngle);
    // The comparison covers the order of the controls too, and the set must be ended exactly once.
    EXPECT_EQ(bar.controls, (std::vector<int>{2334, 2337, 2333, 2332}));
    EXPECT_EQ(bar.ends, 1);
}

TEST_F(KtCmdArcTest, ANewArcTakesTheDrawingsThickness)
{
    dwg->SetdisExtrude(3.5);
    auto cmd = Begin<KtCmd_Arc3Points>(kCmdArc3Points);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 1, 1);
    MoveAndClick(*cmd, 2, 0);
    KtDbArc* arc = Only();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->thickness(), 3.5);
}

TEST_F(KtCmdArcTest, TheAngleArcLiesInATiltedUcsAndFacesItsNormal)
{
    // The front UCS (normal -Y): 90 degrees from (0,0,0) to (2,0,0) turn
    // counter-clockwise about -Y, the centre off the chord towards +Z.
    ASSERT_TRUE(
        dwg->SetUCS(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0)));
    dwg->SetArcAngle(kPi / 2);
    auto cmd = Begin<KtCmd_Arc2PointsAngle>(kCmdArc2PointsAngle);
    LeftClick(*cmd, 0, 0);
    MoveAndClick(*cmd, 2, 0);
    KtDbArc* arc = Only();
    ASSERT_NE(arc, nullptr);
    // In the UCS this is the centre (1,1): its x axis is world X and its y axis is world Z, hence
    // y 0 and z 1 here.
    EXPECT_NEAR(arc->center().x, 1, 1e-12);
    EXPECT_NEAR(arc->center().y, 0, 1e-12);
    EXPECT_NEAR(arc->center().z, 1, 1e-12);
    EXPECT_NEAR(arc->radius(), kRoot2, 1e-12);
    EXPECT_NEAR(arc->normal().y, -1, 1e-12);
    AcGeCircArc3d stored;
    arc->GetARC(stored);
    // Its ends are the two clicks.
    const AcGePoint3d s = stored.startPoint(), e = stored.endPoint();
    // Distances cannot be negative, so a sum of 0 needs both to be 0; it also fixes which click is
    // the start.
    EXPECT_NEAR(s.distanceTo(AcGePoint3d(0, 0, 0)) + e.distanceTo(AcGePoint3d(2, 0, 0)), 0, 1e-9);
}

} // namespace
