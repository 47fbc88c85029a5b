// The corner rectangle as picks on two lines give it: the corner points,
// parallel lines, bad corner lengths, a pick taken away between the clicks
// and one undo step per polyline. The view shows world 0..100 on 100 x 100
// pixels, y up, pick radius 4 pixels.
#include "core/draw/KtCmd_PolylineCornerRectangle.h"

#include <cmath>
#include <limits>

#include "core/app/KtCmdRegistry.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "geometry/primitives/KtGeBox.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

class KtCmdCornerRectangleTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UsePixelView();
        // The two lengths differ, so a command that swapped them would give other corner points.
        // They are set before the tests begin the command.
        dwg->SetCornerLength1(2);
        dwg->SetCornerLength2(3);
    }
    void Pick(KtCmd& cmd, double x, double y)
    {
        // The move comes first, as with a real pointer, so the command has seen the position
        // before the click. Tests that need a click without a move send LBUp themselves.
        KtEvent move = At(x, y);
        cmd.Move(&move);
        KtEvent up = At(x, y);
        cmd.LBUp(&up);
    }
    KtDbEntity* AddLine(const KtGePoint3d& a, const KtGePoint3d& b)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Line");
        AcGeLineSeg3d seg(a, b);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    // Filters out the lines that serve as picks, so the result holds only what the command added.
    std::vector<KtDbPoly*> Polys() const
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : Entities())
            if (auto* p = dynamic_cast<KtDbPoly*>(e))
                out.push_back(p);
        return out;
    }
    // Two lines meeting at (10, 10): along x and along y.
    void AddCorner()
    {
        AddLine(KtGePoint3d(10, 10, 0), KtGePoint3d(60, 10, 0));
        AddLine(KtGePoint3d(10, 10, 0), KtGePoint3d(10, 60, 0));
        // Clears the steps of the two lines, so that UndoIsValid afterwards tells whether the
        // command itself left a step.
        dwg->UndoClear();
    }
};

TEST_F(KtCmdCornerRectangleTest, CornerPointsOfTheTwoAxes)
{
    const AcGeLineSeg3d x(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    const AcGeLineSeg3d y(KtGePoint3d(0, 0, 0), KtGePoint3d(0, 10, 0));
    // This line runs through the corner to both sides, so its direction alone does not settle
    // where the rectangle goes. The pick at (0, -4) does, and the length 3 leads to (0, -3).
    const AcGeLineSeg3d yDown(KtGePoint3d(0, 5, 0), KtGePoint3d(0, -5, 0));
    // a lies on the first line, d on the second, and b is the corner opposite the point where the
    // lines meet. That meeting point is not among the three.
    struct Case {
        const char* name;
        AcGeLineSeg3d first, second;
        KtGePoint3d firstPick, secondPick;
        bool made;
        KtGePoint3d a, b, d;
    } cases[] = {
        {"picks on the positive axes", x, y, {5, 0, 0}, {0, 5, 0}, true, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}},
        {"the second pick below the corner", x, yDown, {5, 0, 0}, {0, -4, 0}, true, {2, 0, 0}, {2, -3, 0},
            {0, -3, 0}},
        {"a pick on the corner takes the far end", x, y, {0, 0, 0}, {0, 5, 0}, true, {2, 0, 0}, {2, 3, 0},
            {0, 3, 0}},
        {"parallel lines", x, AcGeLineSeg3d(KtGePoint3d(0, 4, 0), KtGePoint3d(10, 4, 0)), {5, 0, 0}, {5, 4, 0},
            false, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtGePoint3d out[3];
        ASSERT_EQ(KtCmd_PolylineCornerRectangle::CornerPoints(c.first, c.firstPick, c.second, c.secondPick, 2, 3, out),
            c.made);
        // For parallel lines only the return value is checked, since there are no points to
        // compare.
        if (!c.made)
            continue;
        const KtGePoint3d want[3] = {c.a, c.b, c.d};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(out[i].x, want[i].x, 1e-12) << i;
            EXPECT_NEAR(out[i].y, want[i].y, 1e-12) << i;
        }
    }
}

TEST_F(KtCmdCornerRectangleTest, TwoPicksAddTheCornerPolylineAsOneUndoStep)
{
    // The command must also be found by its class name in the registry, which is separate from
    // creating it directly with Begin.
    ASSERT_NE(KtFindCommandClass("KtCmd_PolylineCornerRectangle"), nullptr);
    AddCorner();
    auto cmd = Begin<KtCmd_PolylineCornerRectangle>(kCmdPolylineCornerRectangle);
    EXPECT_EQ(bar.controls, (std::vector<int>{3690, 2345, 2386, 3519, 3520, 2374}));
    Pick(*cmd, 40, 10);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    // The pick is a whole line and not a segment of a polyline, which the index -1 expresses.
    EXPECT_EQ(cmd->FirstIndex(), -1);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectTheSecondLineOrPolygonSegment);
    Pick(*cmd, 10, 40);
    const std::vector<KtDbPoly*> polys = Polys();
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0]->VertexCount(), 3u);
    // The lines meet at (10, 10). The length 2 along x gives 12 and the length 3 along y gives 13.
    const KtGePoint3d want[3] = {{12, 10, 0}, {12, 13, 0}, {10, 13, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(polys[0]->Points()[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(polys[0]->Points()[i].y, want[i].y, 1e-9) << i;
    }
    // The polyline stays open with three vertices: the two picked lines already form the other two
    // sides.
    EXPECT_FALSE(polys[0]->PolyFlags() & KtGePoly::kClosed);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_TRUE(Polys().empty());
}

TEST_F(KtCmdCornerRectangleTest, APickOfNothingIsDroppedWithABeep)
{
    AddCorner();
    auto cmd = Begin<KtCmd_PolylineCornerRectangle>(kCmdPolylineCornerRectangle);
    Pick(*cmd, 50, 50);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(Beeps(), 1u);
    Pick(*cmd, 40, 10);
    // A miss on the second click beeps as well but costs only that click, so the user need not
    // pick the first line again.
    Pick(*cmd, 80, 80);
    EXPECT_EQ(Beeps(), 2u);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u); // the first pick stays
    EXPECT_TRUE(Polys().empty());
}

TEST_F(KtCmdCornerRectangleTest, AFirstPickTakenAwayBeforeTheSecondClickStartsOver)
{
    // The lines are added here and not through AddCorner, which clears the undo steps that this
    // test needs.
    AddLine(KtGePoint3d(10, 10, 0), KtGePoint3d(60, 10, 0));
    AddLine(KtGePoint3d(10, 10, 0), KtGePoint3d(10, 60, 0));
    auto cmd = Begin<KtCmd_PolylineCornerRectangle>(kCmdPolylineCornerRectangle);
    Pick(*cmd, 10, 40); // the second line added
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    ASSERT_EQ(dwg->Undo(true), 1); // the picked line goes
    // Only the button event is sent. Pick would move first, and the move could notice the missing
    // line before the click does.
    KtEvent up = At(40, 10);
    cmd->LBUp(&up);
    EXPECT_TRUE(Polys().empty());
    // The click lands on the remaining line but is used up by starting over, so it does not count
    // as a new first pick.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectTheFirstLineOrPolygonSegment);
}

TEST_F(KtCmdCornerRectangleTest, BadCornerLengths)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double l1, l2;
        // A negative length counts by its size, while zero, NaN and infinity are refused. NaN is
        // tried in both places, so both lengths must be checked.
        bool made;
    } cases[] = {{-5, 3, true}, {nan, 3, false}, {2, nan, false}, {0, 3, false},
        {std::numeric_limits<double>::infinity(), 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.l1);
        ASSERT_TRUE(FreshDrawing());
        AddCorner();
        dwg->SetCornerLength1(c.l1);
        dwg->SetCornerLength2(c.l2);
        // Emptied for each row, so that the count below belongs to this row alone.
        m_out.sounds.clear();
        auto cmd = Begin<KtCmd_PolylineCornerRectangle>(kCmdPolylineCornerRectangle);
        Pick(*cmd, 40, 10);
        Pick(*cmd, 10, 40);
        const std::vector<KtDbPoly*> polys = Polys();
        if (!c.made) {
            EXPECT_TRUE(polys.empty());
            // One beep for the two clicks together, so the first pick is accepted quietly even
            // with a bad length.
            EXPECT_EQ(Beeps(), 1u);
            // A refused rectangle must not leave an empty undo step behind.
            EXPECT_EQ(dwg->UndoIsValid(), 0);
            continue;
        }
        ASSERT_EQ(polys.size(), 1u);
        EXPECT_NEAR(polys[0]->Points()[0].x, 15.0, 1e-9); // -5 counts as its size
    }
}

} // namespace
