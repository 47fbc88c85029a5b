// The elliptical arc commands: the ellipse part, then the start and end
// angles taken where the pointer's line of sight meets the ellipse's plane.
#include "core/draw/KtCmd_EllipArc.h"

#include <cmath>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbEllipse.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

class KtCmdEllipArcTest : public KtDrawTest {
protected:
    KtDbEllipse* Only()
    {
        const std::vector<KtDbEntity*> all = Entities();
        EXPECT_EQ(all.size(), 1u);
        return all.size() == 1 ? dynamic_cast<KtDbEllipse*>(all[0]) : nullptr;
    }
};

TEST_F(KtCmdEllipArcTest, ArcByAxesTakesItsAnglesFromTwoMorePoints)
{
    dwg->SetAlignToGrid(0);
    auto cmd = Begin<KtCmd_EllipArcAxes>(kCmdEllipArcAxes);
    EXPECT_EQ(cmd->GetMaxSave(), 5u);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 4, 0);
    LeftClick(*cmd, 1, 1); // the ellipse: centre (2,0), radii 2 and 1
    EXPECT_EQ(cmd->NumPointsEntered(), 3u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterStartAngle);
    EXPECT_EQ(cmd->AngleMessage().rfind("Start Angle: ", 0), 0u) << cmd->AngleMessage();
    LeftClick(*cmd, 4, 0); // start: the end of the major axis
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterEndAngle);
    MoveTo(*cmd, 2, 5); // straight up from the centre: a quarter turn
    EXPECT_EQ(cmd->AngleMessage().rfind("Included Angle: ", 0), 0u) << cmd->AngleMessage();
    LeftClick(*cmd, 2, 5);
    KtDbEllipse* e = Only();
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->majorRadius(), 2, 1e-9);
    EXPECT_NEAR(e->minorRadius(), 1, 1e-9);
    EXPECT_NEAR(double(e->includedAngle()), M_PI / 2, 1e-9);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtCmdEllipArcTest, ArcByBoxRefusesAFlatBoxAndKeepsTheFirstCorner)
{
    dwg->SetAlignToGrid(0);
    auto cmd = Begin<KtCmd_EllipArcRectangle>(kCmdEllipArcRectangle);
    EXPECT_EQ(cmd->GetMaxSave(), 4u);
    LeftClick(*cmd, 0, 0);
    LeftClick(*cmd, 4, 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(Beeps(), 1u);
    LeftClick(*cmd, 4, 2); // the box: centre (2,1), radii 2 and 1
    LeftClick(*cmd, 2, 3); // start: a quarter turn
    MoveAndClick(*cmd, 0, 1); // end: half a turn
    KtDbEllipse* e = Only();
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->center().x, 2, 1e-9);
    EXPECT_NEAR(e->center().y, 1, 1e-9);
    EXPECT_NEAR(double(e->includedAngle()), M_PI / 2, 1e-9);
}

TEST_F(KtCmdEllipArcTest, InATiltedViewTheAnglesAreTakenInTheEllipsesPlane)
{
    // Looking down at 45 degrees from the front: a point of the plane z = 0
    // is seen through every point (x, y - t, z + t).
    view->SetView(KtGePoint3d(0, -10, 10), KtGePoint3d(0, 0, 0));
    view->SetParallel();
    dwg->SetAlignToGrid(0);
    auto cmd = Begin<KtCmd_EllipArcRectangle>(kCmdEllipArcRectangle);
    LeftClick(*cmd, 0, -1);
    LeftClick(*cmd, 4, 1); // the box: centre (2,0), radii 2 and 1
    // Start seen at the end of the major axis, (4,0,0).
    KtEvent start = Click(4, -3, 3);
    cmd->LBUp(&start);
    // The end seen at the top of the minor axis, (2,1,0): a quarter turn.
    KtEvent end = Click(2, -1, 2);
    cmd->Move(&end);
    cmd->LBUp(&end);
    KtDbEllipse* e = Only();
    ASSERT_NE(e, nullptr);
    EXPECT_NEAR(e->center().x, 2, 1e-9);
    EXPECT_NEAR(double(e->includedAngle()), M_PI / 2, 1e-9);
}

TEST_F(KtCmdEllipArcTest, TheLineOfSightMeetsTheEllipsePlane)
{
    KtGeEllipArc3d arc(KtGePoint3d(0, 0, 2), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0), 2, 1, 0, 2 * M_PI);
    const KtGePoint3d p = KtProjectOnEllipse(nullptr, arc, KtGePoint3d(1, 1, 7));
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_NEAR(p.y, 1, 1e-12);
    EXPECT_NEAR(p.z, 2, 1e-12);
}

} // namespace
