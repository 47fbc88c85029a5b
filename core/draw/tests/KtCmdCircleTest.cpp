// The circle commands as clicks enter their points: centre and side (Ctrl
// of the last move: the side first), the two ends of a diameter, three
// points, and the centre with CircleRadius; degenerate input takes the last
// point back, every circle is one undo step and faces along the UCS normal.
#include "core/draw/KtCmd_Circle.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/draw/KtCmd_CircleTangent.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbCircle.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

class KtCmdCircleTest : public KtDrawTest {
protected:
    // Gives null when the drawing holds no entity, more than one, or one that is no circle.
    // Callers assert on the result before they use it.
    KtDbCircle* Only()
    {
        const std::vector<KtDbEntity*> all = Entities();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? dynamic_cast<KtDbCircle*>(all[0]) : nullptr;
    }
    void MoveTo(KtCmd& cmd, double x, double y, bool ctrl)
    {
        KtEvent event = Click(x, y);
        // The pixel is the same for all moves. What varies is the world point from Click and the
        // Ctrl bit, which the command reads from the move.
        event.SetMouse(10, 10, ctrl ? kEvtKeyCtrl : 0);
        cmd.Move(&event);
    }
    // Turns the typed command into a KtCmd pointer, so that the branches of Command can share one
    // return type.
    template <class C> std::unique_ptr<KtCmd> Make(int id) { return Begin<C>(id); }
    std::unique_ptr<KtCmd> Command(int id)
    {
        switch (id) {
        case kCmdCircleCenterSide: return Make<KtCmd_CircleCenterSide>(id);
        case kCmdCircleSideSide: return Make<KtCmd_CircleSideSide>(id);
        case kCmdCircle3Points: return Make<KtCmd_Circle3Points>(id);
        // Any id not listed above ends up here, so a command added to the tables below needs a
        // case of its own.
        default: return Make<KtCmd_CircleCenterRadius>(id);
        }
    }
};

struct CircleCase {
    const char* name;
    int command;
    bool ctrl; // held on the move before the last click
    std::vector<KtGePoint3d> clicks;
    KtGePoint3d centre;
    double radius; // 0: refused
};

TEST_F(KtCmdCircleTest, TheWaysToACircle)
{
    // The centres can be checked by hand: (4, 1), (1, 4) and (-2, 1) all lie 3 from (1, 1), and
    // (3, 4) lies 5 from the origin. The row on one line has no circle through its points, so its
    // radius is 0.
    const CircleCase cases[] = {
        {"centre and side", kCmdCircleCenterSide, false, {{0, 0, 0}, {3, 4, 0}}, {0, 0, 0}, 5},
        {"Ctrl: side first, then the centre", kCmdCircleCenterSide, true, {{0, 0, 0}, {3, 4, 0}}, {3, 4, 0}, 5},
        {"two ends of a diameter", kCmdCircleSideSide, false, {{0, 0, 0}, {4, 0, 0}}, {2, 0, 0}, 2},
        {"three points", kCmdCircle3Points, false, {{0, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {1, 0, 0}, 1},
        {"three points off the axes", kCmdCircle3Points, false, {{4, 1, 0}, {1, 4, 0}, {-2, 1, 0}}, {1, 1, 0}, 3},
        {"three points on one line", kCmdCircle3Points, false, {{0, 0, 0}, {1, 1, 0}, {3, 3, 0}}, {}, 0},
        {"centre with CircleRadius", kCmdCircleCenterRadius, false, {{7, -2, 0}}, {7, -2, 0}, 2.5},
    };
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        // CircleRadius belongs to the drawing, so it is set again after FreshDrawing and before
        // the command begins.
        dwg->SetCircleRadius(2.5);
        auto cmd = Command(c.command);
        const size_t before = Beeps();
        for (const KtGePoint3d& p : c.clicks) {
            // The move has to come before its click, since it is the move that tells the command
            // whether Ctrl is held.
            MoveTo(*cmd, p.x, p.y, c.ctrl);
            KtEvent event = Click(p.x, p.y);
            // The centre with CircleRadius is entered when the button goes down, the points of the
            // other commands when it comes up.
            if (c.command == kCmdCircleCenterRadius)
                cmd->LBDown(&event);
            else
                cmd->LBUp(&event);
        }
        if (c.radius == 0) {
            EXPECT_TRUE(Entities().empty());
            // Only the last point is taken back: of the three clicks on one line two remain, and
            // the user can go on with another third point.
            EXPECT_EQ(cmd->NumPointsEntered(), c.clicks.size() - 1);
            EXPECT_GT(Beeps(), before);
            continue;
        }
        KtDbCircle* circle = Only();
        ASSERT_NE(circle, nullptr);
        EXPECT_NEAR(circle->center().x, c.centre.x, 1e-9);
        EXPECT_NEAR(circle->center().y, c.centre.y, 1e-9);
        EXPECT_NEAR(circle->radius(), c.radius, 1e-9);
        EXPECT_NEAR(circle->normal().z, 1, 1e-12) << "faces along the UCS normal";
        EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "ready for the next circle";
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        dwg->Undo(true);
        EXPECT_TRUE(Entities().empty()) << "one undo step";
    }
}

TEST_F(KtCmdCircleTest, ThePreviewFollowsThePointer)
{
    auto cmd = Begin<KtCmd_CircleCenterSide>(kCmdCircleCenterSide);
    LeftClick(*cmd, 1, 1);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterSidePointCTRLEnterCenterpoint);
    MoveTo(*cmd, 4, 5, false);
    // From (1, 1) to (4, 5) is 3 across and 4 up, so the radius is 5.
    EXPECT_NEAR(cmd->GetCircle().radius(), 5, 1e-12);
    EXPECT_NEAR(cmd->GetCircle().center().x, 1, 1e-12);
    EXPECT_EQ(cmd->IsRubberbandShown(), 1);
    // With Ctrl the clicked point (1, 1) becomes the side and the pointer the centre. The prompt
    // changes with the move, before any click.
    MoveTo(*cmd, 4, 6, true);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterCenterpoint);
    EXPECT_NEAR(cmd->GetCircle().center().x, 4, 1e-12);
    EXPECT_NEAR(cmd->GetCircle().center().y, 6, 1e-12);
    EXPECT_NEAR(cmd->GetCircle().radius(), std::hypot(3.0, 5.0), 1e-12);
}

TEST_F(KtCmdCircleTest, ACircleRadiusThatIsNoRadiusDrawsNothing)
{
    // NaN fails every ordered comparison, so a check written as radius <= 0 would let it through.
    // It needs a row of its own.
    for (double bad : {0.0, -1.0, kNaN}) {
        SCOPED_TRACE(bad);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetCircleRadius(bad);
        auto cmd = Begin<KtCmd_CircleCenterRadius>(kCmdCircleCenterRadius);
        MoveTo(*cmd, 1, 1, false);
        EXPECT_EQ(cmd->IsRubberbandShown(), 0);
        const size_t before = Beeps();
        KtEvent event = Click(1, 1);
        cmd->LBDown(&event);
        EXPECT_TRUE(Entities().empty());
        EXPECT_GT(Beeps(), before);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    }
}

TEST_F(KtCmdCircleTest, TheTwoEntityTangentCircleMakesAZeroRadiusOne)
{
    for (double bad : {0.0, -1.0, kNaN}) {
        SCOPED_TRACE(bad);
        dwg->SetCircleRadius(bad);
        auto cmd = Begin<KtCmd_CircleTangent2>(kCmdCircleTangent2);
        // The replacement is written back to the drawing and not just used by the command, so it
        // can be read here and compared exactly.
        EXPECT_EQ(dwg->CircleRadius(), 1.0);
    }
    // A usable radius must come through Begin unchanged.
    dwg->SetCircleRadius(4);
    auto cmd = Begin<KtCmd_CircleTangent2>(kCmdCircleTangent2);
    EXPECT_EQ(dwg->CircleRadius(), 4.0);
}

TEST_F(KtCmdCircleTest, EachCommandShowsItsFields)
{
    const struct {
        int command;
        std::vector<int> controls;
    } rows[] = {
        {kCmdCircleCenterSide, {2343, 2346}},
        {kCmdCircleCenterRadius, {2343, 2346}},
        {kCmdCircleTangent2, {2346}},
        {kCmdCircleTangent3, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.command);
        std::unique_ptr<KtCmd> cmd;
        // The two tangent commands are made here because Command has no case for them and would
        // return the centre and radius command.
        if (r.command == kCmdCircleTangent2)
            cmd = Begin<KtCmd_CircleTangent2>(r.command);
        else if (r.command == kCmdCircleTangent3)
            cmd = Begin<KtCmd_CircleTangent3>(r.command);
        else
            cmd = Command(r.command);
        // back() on an empty vector is undefined, so the test stops here if no set was shown.
        ASSERT_FALSE(bar.sets.empty());
        EXPECT_EQ(bar.sets.back(), r.command);
        EXPECT_EQ(bar.controls, r.controls);
    }
}

TEST_F(KtCmdCircleTest, ANewCircleTakesTheCurrentPropertiesAndThickness)
{
    dwg->SetdisExtrude(2);
    auto cmd = Begin<KtCmd_CircleSideSide>(kCmdCircleSideSide);
    LeftClick(*cmd, 0, 0);
    // The two clicks are the ends of a diameter of 6, which gives the radius 3.
    MoveAndClick(*cmd, 0, 6);
    KtDbCircle* circle = Only();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->thickness(), 2);
    EXPECT_NEAR(circle->radius(), 3, 1e-12);
    EXPECT_EQ(circle->Layer(), dwg->LayerNumber());
}

TEST_F(KtCmdCircleTest, ANestedCirclesArcIsTakenThroughThePicksMatrix)
{
    // A pick inside an insert moved by (10, 20) and scaled by 2.
    dwg->PickRecord().matrix = KtGeMatrix3d::scaling(2.0, AcGePoint3d(-10, -20, 0));
    KtGeCircArc2d arc(KtGePoint2d(1, 1), 3);
    CAD_DimArcToDrawing(dwg.get(), &arc);
    EXPECT_NEAR(arc.Center().x, 12, 1e-12);
    EXPECT_NEAR(arc.Center().y, 22, 1e-12);
    EXPECT_NEAR(arc.Radius(), 6, 1e-12);
    // No nesting recorded: the arc stays.
    dwg->PickRecord().matrix = KtGeMatrix3d();
    CAD_DimArcToDrawing(dwg.get(), &arc);
    EXPECT_NEAR(arc.Center().x, 12, 1e-12);
    EXPECT_NEAR(arc.Radius(), 6, 1e-12);
}

TEST_F(KtCmdCircleTest, ACircleInATiltedUcsFacesItsNormal)
{
    // The front UCS: its plane is y = 0, its normal -Y.
    ASSERT_TRUE(
        dwg->SetUCS(AcGePoint3d(0, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0)));
    auto cmd = Begin<KtCmd_CircleCenterSide>(kCmdCircleCenterSide);
    KtEvent first = Click(0, 0, 0);
    cmd->LBUp(&first);
    // In this plane the distance runs over x and z: 3 and 4 give the radius 5. A command that
    // measured in world x and y would get 3.
    KtEvent second = Click(3, 0, 4);
    cmd->Move(&second);
    cmd->LBUp(&second);
    KtDbCircle* circle = Only();
    ASSERT_NE(circle, nullptr);
    EXPECT_NEAR(circle->radius(), 5, 1e-12);
    EXPECT_NEAR(circle->normal().x, 0, 1e-12);
    EXPECT_NEAR(circle->normal().y, -1, 1e-12);
    EXPECT_NEAR(circle->normal().z, 0, 1e-12);
}

} // namespace
