// The dimension commands: where a linear dimension's line goes (single,
// flipped, chained and baseline series), the records of radius, diameter
// and centre-mark dimensions, the edit-bar sets, and the commands' answers
// to picks and clicks that give no dimension.
#include "core/draw/KtCmd_Dimension.h"

#include <cmath>
#include <limits>
#include <memory>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = 3.14159265358979323846;

struct LineCase {
    const char* name;
    unsigned type;
    KtGePoint3d p1, p2;
    int flip;
    KtGePoint3d line; // the dimension-line point worked by hand
    double rotation;
};

TEST(KtDimPlaceLine, SingleDimensionsTakeTheSideOfTheirPoints)
{
    const LineCase cases[] = {
        // r = 0.46: not reversed, n = pi/2, start at point 2.
        {"rising to the right", 1, {0, 0, 0}, {10, 5, 0}, 0, {10, 6, 0}, 0},
        // r = 5.82: n = pi/2, start at point 1.
        {"falling to the right", 1, {0, 0, 0}, {10, -5, 0}, 0, {0, 1, 0}, 0},
        // r = 2.68: reversed, n = 3 pi/2, start at point 1.
        {"rising to the left", 1, {10, 0, 0}, {0, 5, 0}, 0, {10, -1, 0}, 0},
        // Ctrl takes the other branch: n = 3 pi/2, start at point 1 (r < pi).
        {"rising to the right, flipped", 1, {0, 0, 0}, {10, 5, 0}, 1, {0, -1, 0}, 0},
        // Vertical: rotation pi/2, r = 2pi - 1.107 = 5.18, not reversed:
        // n = pi, start at point 1 (r > pi).
        {"vertical", 2, {0, 0, 0}, {5, 10, 0}, 0, {-1, 0, 0}, kPi / 2},
        // Aligned along the points: r = 0, n = pi/2 from the direction,
        // start at point 2 (r < pi).
        {"aligned", 9, {0, 0, 0}, {3, 4, 0}, 0, {3 - 0.8, 4 + 0.6, 0}, std::atan2(4.0, 3.0)},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        KtDimLinePlacement how;
        how.type = c.type;
        how.flip = c.flip;
        how.defaultOffset = 1;
        KtGeDML dim;
        ASSERT_TRUE(KtDimPlaceLine(c.p1, c.p2, how, dim));
        EXPECT_NEAR(dim.m_points[2].x, c.line.x, 1e-9);
        EXPECT_NEAR(dim.m_points[2].y, c.line.y, 1e-9);
        EXPECT_NEAR(dim.m_points[3].x, c.line.x, 1e-9) << "the text point is the line point";
        EXPECT_NEAR(double(dim.m_rotation), c.rotation, 1e-12);
        EXPECT_EQ(dim.m_points[0].x, c.p1.x);
        EXPECT_EQ(dim.m_points[1].y, c.p2.y);
        EXPECT_EQ(dim.m_format.m_flags & 0x10000u, 0u);
    }
}

TEST(KtDimPlaceLine, TheRotatedDimensionUsesTheVariable)
{
    KtDimLinePlacement how;
    how.type = 3;
    how.rotatedAngle = KtGeAngle(kPi / 4);
    how.defaultOffset = 2;
    KtGeDML dim;
    // Direction of the points pi/2: r = pi/4, n = 3 pi/4, start at point 2.
    ASSERT_TRUE(KtDimPlaceLine({0, 0, 0}, {0, 10, 0}, how, dim));
    EXPECT_NEAR(dim.m_points[2].x, -std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(dim.m_points[2].y, 10 + std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(double(dim.m_rotation), kPi / 4, 1e-12);
}

// A chained series along the x axis, placed as the command places it: each
// dimension starts where the one before ended, on the first one's line.
TEST(KtDimPlaceLine, AChainedSeriesStaysOnOneLine)
{
    KtDimLinePlacement how;
    how.type = 1;
    how.method = 1;
    how.defaultOffset = 2;
    KtGeDML first;
    ASSERT_TRUE(KtDimPlaceLine({0, 0, 0}, {10, 0, 0}, how, first));
    EXPECT_NEAR(first.m_points[2].y, 2, 1e-12);
    how.continuing = true;
    how.previousLine = first.m_points[2];
    how.previousRotation = first.m_rotation;
    KtGePoint3d base(10, 0, 0);
    const double ends[] = {25, 31, 50};
    for (double x : ends) {
        SCOPED_TRACE(x);
        KtGeDML next;
        // The next point may lie off the axis: the line stays at y = 2.
        ASSERT_TRUE(KtDimPlaceLine(base, {x, -3, 0}, how, next));
        EXPECT_NEAR(next.m_points[2].y, 2, 1e-9);
        EXPECT_NEAR(next.m_points[2].x, x, 1e-9);
        EXPECT_NE(next.m_format.m_flags & 0x10000u, 0u) << "a member of the series";
        how.previousLine = next.m_points[2];
        base = KtGePoint3d(x, -3, 0);
    }
}

// A baseline series: every dimension from the first point, each line
// BaselineOffset beyond the one before, on either side.
TEST(KtDimPlaceLine, ABaselineSeriesStepsOutByTheOffset)
{
    struct Series {
        const char* name;
        double offset;
        int flip;
        double firstY; // the first dimension's line
        double step;   // signed step of each next line
    };
    const Series series[] = {
        {"above, offset 0.5", 0.5, 0, 1, 0.5},
        {"flipped below", 0.5, 1, -1, -0.5},
        {"offset 0 stacks the lines", 0, 0, 1, 0},
        {"a negative offset counts as 0", -3, 0, 1, 0},
        {"an offset that is no number counts as 0", kNaN, 0, 1, 0},
    };
    for (const Series& s : series) {
        SCOPED_TRACE(s.name);
        KtDimLinePlacement how;
        how.type = 1;
        how.method = 2;
        how.defaultOffset = 1;
        how.baselineOffset = s.offset;
        how.flip = s.flip;
        KtGeDML first;
        ASSERT_TRUE(KtDimPlaceLine({0, 0, 0}, {10, 0, 0}, how, first));
        EXPECT_NEAR(first.m_points[2].y, s.firstY, 1e-12);
        how.continuing = true;
        how.previousLine = first.m_points[2];
        double y = s.firstY;
        for (double x : {20.0, 30.0, 45.0}) {
            KtGeDML next;
            ASSERT_TRUE(KtDimPlaceLine({0, 0, 0}, {x, 0, 0}, how, next));
            y += s.step;
            EXPECT_NEAR(next.m_points[2].y, y, 1e-9) << x;
            EXPECT_NEAR(next.m_points[2].x, x, 1e-9);
            EXPECT_EQ(next.m_points[0].x, 0) << "every dimension starts at the series' first point";
            how.previousLine = next.m_points[2];
        }
    }
}

TEST(KtDimPlaceLine, PointsOrOffsetsThatAreNoNumbersPlaceNothing)
{
    KtDimLinePlacement how;
    KtGeDML dim;
    dim.m_points[2] = KtGePoint3d(7, 7, 7);
    EXPECT_FALSE(KtDimPlaceLine({kNaN, 0, 0}, {1, 0, 0}, how, dim));
    EXPECT_FALSE(KtDimPlaceLine({0, 0, 0}, {1, std::numeric_limits<double>::infinity(), 0}, how, dim));
    how.type = 3;
    how.rotatedAngle = KtGeAngle(kNaN);
    EXPECT_FALSE(KtDimPlaceLine({0, 0, 0}, {1, 0, 0}, how, dim));
    EXPECT_EQ(dim.m_points[2].x, 7) << "the record is left as it was";
    // A default offset that is no number places the line on the points.
    how = KtDimLinePlacement();
    how.defaultOffset = kNaN;
    ASSERT_TRUE(KtDimPlaceLine({0, 0, 0}, {10, 5, 0}, how, dim));
    EXPECT_NEAR(dim.m_points[2].y, 5, 1e-12);
}

struct DiaCase {
    const char* name;
    unsigned dmt;
    KtGePoint3d pick;
    bool ctrl;
    KtGePoint3d text;
    uint32_t flags;
};

TEST(KtDimDiametralRecord, TextPositionsAndStyles)
{
    // A circle of radius 2 about the origin, DimLeaderLength 1.
    const DiaCase cases[] = {
        {"radius picked inside", 5, {1, 0, 0}, false, {1, 0, 0}, 0x2000},
        {"radius picked outside", 5, {5, 0, 0}, false, {3, 0, 0}, 0x2000},
        {"radius, Ctrl: long style", 5, {5, 0, 0}, true, {3, 0, 0}, 0},
        {"radius picked above", 5, {0, 1, 0}, false, {0, 1, 0}, 0x2000},
        {"diameter picked inside", 6, {1, 1, 0}, false, {0, 0, 0}, 0},
        {"diameter, Ctrl: one leader", 6, {1, 1, 0}, true, {0, 0, 0}, 0x4000},
        {"diameter picked outside", 6, {0, -4, 0}, false, {0, -3, 0}, 0},
        {"centre mark", 7, {5, 5, 0}, true, {0, 0, 0}, 0},
    };
    for (const DiaCase& c : cases) {
        SCOPED_TRACE(c.name);
        KtGeDMD dim;
        ASSERT_TRUE(KtDimDiametralRecord(c.dmt, {0, 0, 0}, 2, c.pick, c.ctrl, 1, dim));
        EXPECT_NEAR(dim.m_points[1].x, c.text.x, 1e-12);
        EXPECT_NEAR(dim.m_points[1].y, c.text.y, 1e-12);
        EXPECT_EQ(dim.m_format.m_flags, c.flags);
        EXPECT_EQ(dim.m_value, 2);
        EXPECT_EQ(dim.m_points[0].x, 0);
    }
    KtGeDMD dim;
    EXPECT_FALSE(KtDimDiametralRecord(5, {0, 0, 0}, kNaN, {1, 0, 0}, false, 1, dim));
    EXPECT_FALSE(KtDimDiametralRecord(5, {0, 0, 0}, -1, {1, 0, 0}, false, 1, dim));
    EXPECT_FALSE(KtDimDiametralRecord(6, {kNaN, 0, 0}, 2, {1, 0, 0}, false, 1, dim));
}

TEST(KtDimCommandType, TheTypesOfTheCommands)
{
    const std::pair<int, unsigned> table[] = {{256, 1}, {257, 2}, {258, 9}, {259, 3}, {260, 4}, {261, 5},
        {262, 6}, {263, 7}, {264, 8}, {265, 10}, {255, 0}, {266, 0}, {0, 0}, {157, 0}};
    for (const auto& [id, dmt] : table)
        EXPECT_EQ(KtDimCommandType(id), dmt) << id;
}

class KtCmdDimensionTest : public KtDrawTest {};

TEST_F(KtCmdDimensionTest, EachFamilyFillsItsEditBarSet)
{
    struct SetCase {
        int id;
        std::vector<int> controls;
    };
    const SetCase cases[] = {
        {kCmdDimensionHorizontal, {2348, 2355, 2356, 2354, 2353}},
        {kCmdDimensionRotated, {2348, 2355, 2356, 2352, 2354, 2353}},
        {kCmdDimensionAngular, {2348, 2349}},
        {kCmdDimensionRadius, {2348, 2350, 2351}},
        {kCmdDimensionCenterline, {2348, 2350}},
        {kCmdDimensionOrdinate, {2348, 2357, 2359, 2358, 2360}},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.id);
        KtDimFillControlSet(c.id, false);
        EXPECT_EQ(bar.sets.back(), c.id);
        EXPECT_EQ(bar.controls, c.controls);
    }
    // Under the program's default command the linear set has no series fields.
    KtDimFillControlSet(kCmdDimensionHorizontal, true);
    EXPECT_EQ(bar.controls, (std::vector<int>{2348, 2356}));
    // A bar that refuses the set is left alone.
    bar.open = false;
    bar.controls.clear();
    const int ends = bar.ends;
    KtDimFillControlSet(kCmdDimensionAngular, false);
    EXPECT_TRUE(bar.controls.empty());
    EXPECT_EQ(bar.ends, ends);
}

TEST_F(KtCmdDimensionTest, TheLinearCommandAsksForItsPoints)
{
    auto cmd = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterFirstPoint);
    EXPECT_EQ(cmd->DimensionType(), 1u);
    LeftClick(*cmd, 0, 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterSecondPointCTRLFlip);
    // The same point again is refused.
    const size_t before = Beeps();
    LeftClick(*cmd, 0, 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_GT(Beeps(), before);
    MoveTo(*cmd, 10, 5);
    EXPECT_NEAR(cmd->RubberbandGeometry().linear.m_points[2].x, 10, 1e-9);
    EXPECT_NEAR(cmd->RubberbandGeometry().linear.m_points[2].y, 5 + dwg->DimDefaultOffset(), 1e-9);
}

TEST_F(KtCmdDimensionTest, SwitchingTheLinkMethodWithoutADimensionEndsNoSeries)
{
    auto cmd = Begin<KtCmd_DimensionHorizontal>(kCmdDimensionHorizontal);
    dwg->SetDimMethod(0);
    EXPECT_EQ(cmd->SetLinkMethod(2), KT_STATUS_OK);
    EXPECT_EQ(dwg->DimMethod(), 2);
    EXPECT_FALSE(cmd->Continuing()) << "nothing to continue from";
    EXPECT_EQ(cmd->SetLinkMethod(0), KT_STATUS_OK);
    EXPECT_EQ(dwg->DimMethod(), 0);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
}

TEST_F(KtCmdDimensionTest, APickOnNothingGivesNoDimensionAndNoBeep)
{
    for (int id : {kCmdDimensionRadius, kCmdDimensionDiameter, kCmdDimensionCenterline}) {
        SCOPED_TRACE(id);
        std::unique_ptr<KtCmd> cmd;
        if (id == kCmdDimensionRadius)
            cmd = Begin<KtCmd_DimensionRadius>(id);
        else if (id == kCmdDimensionDiameter)
            cmd = Begin<KtCmd_DimensionDiameter>(id);
        else
            cmd = Begin<KtCmd_DimensionCenterline>(id);
        const size_t before = Beeps();
        KtEvent event = Click(3, 3);
        cmd->LBDown(&event);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(Beeps(), before);
        EXPECT_TRUE(Entities().empty());
    }
}

TEST_F(KtCmdDimensionTest, TheAngularCommandTakesBackAPickOnNothing)
{
    auto cmd = Begin<KtCmd_DimensionAngular>(kCmdDimensionAngular);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelect1stLine);
    const size_t before = Beeps();
    LeftClick(*cmd, 4, 4);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelect1stLine);
    EXPECT_GT(Beeps(), before);
    EXPECT_FALSE(cmd->Placing());
    EXPECT_EQ(cmd->FirstLine(), nullptr);
}

TEST_F(KtCmdDimensionTest, TheOrdinateOriginIsTheGridOriginWithoutCtrl)
{
    dwg->SetGridOrigin(KtGePoint2d(3, -2));
    auto cmd = Begin<KtCmd_DimensionOrdinate>(kCmdDimensionOrdinate);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterOrdinatePointCTRLDefineOrigin);
    LeftClick(*cmd, 10, 10);
    MoveTo(*cmd, 14, 12);
    const KtGeDMO& dim = cmd->RubberbandGeometry().ordinate;
    EXPECT_EQ(dim.m_points[0].x, 3);
    EXPECT_EQ(dim.m_points[0].y, -2);
    EXPECT_EQ(dim.m_points[1].x, 10);
    EXPECT_EQ(dim.m_points[2].x, 14);
    EXPECT_EQ(dim.m_points[3].y, 12);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterBasepoint);
}

TEST_F(KtCmdDimensionTest, CtrlAtTheFirstOrdinateClickDefinesTheOrigin)
{
    auto cmd = Begin<KtCmd_DimensionOrdinate>(kCmdDimensionOrdinate);
    KtEvent origin = Click(-5, -5);
    origin.SetMouse(10, 10, kEvtKeyCtrl);
    cmd->LBUp(&origin);
    EXPECT_TRUE(cmd->OriginMode());
    EXPECT_EQ(cmd->GetMaxSave(), 3u);
    LeftClick(*cmd, 1, 2);
    MoveTo(*cmd, 4, 6);
    const KtGeDMO& dim = cmd->RubberbandGeometry().ordinate;
    EXPECT_EQ(dim.m_points[0].x, -5);
    EXPECT_EQ(dim.m_points[1].x, 1);
    EXPECT_EQ(dim.m_points[2].y, 6);
}

} // namespace
