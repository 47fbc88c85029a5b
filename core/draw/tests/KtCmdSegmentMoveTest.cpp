// The segment move: the offset of a point from the segment's line, the
// move with straight neighbours and next to an arc, the release one drag
// radius off that moves nothing, and the command's one undo step.
#include "core/draw/KtCmd_SegmentMove.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbList.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtView.h"

namespace {

// Moves one segment of an open four-vertex poly, first through the static calls that only do the
// geometry and then through the running command with its pointer events. Segment i runs from
// vertex i to vertex i + 1, so this poly has segments 0 to 2. The poly to edit reaches the command
// through a static target, set before the command begins, with the poly's current segment saying
// which one moves. Results are read back as vertex lists.
class KtCmdSegmentMoveTest : public KtDrawTest {
protected:
    void TearDown() override
    {
        // The target is static and would otherwise still point at this test's poly when the next
        // test starts.
        KtCmd_SegmentMove::SetTarget(nullptr);
        KtDrawTest::TearDown();
    }
    // The open poly (0,0)-(10,0)-(10,10)-(0,10); the first segment bulges
    // by firstBulge.
    KtDbPoly* AddPoly(double firstBulge = 0)
    {
        std::vector<KtGePoint3d> points{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
        std::vector<KtGeVertex> vertices(4, KtGeVertex(0.5));
        vertices[0].bulge = firstBulge;
        KtGePoly poly;
        // The poly only borrows the two vectors, so both must live until the add call has
        // returned.
        poly.m_points = points.data();
        poly.m_vertices = vertices.data();
        poly.m_count = 4;
        poly.m_flags = KtGePoly::kHasVertexData;
        KtDwgAddDrawing add(*dwg);
        KtDbEntity* entity = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &entity), KT_STATUS_OK);
        // Adding the poly must not count as a step, since the undo test expects exactly one after
        // the move.
        dwg->UndoClear();
        return dynamic_cast<KtDbPoly*>(entity);
    }
    static void ExpectPoints(const KtDbPoly& poly, const std::vector<KtGePoint3d>& expected)
    {
        // A fatal check leaves only this helper, which is enough to keep the loop from reading
        // past the poly's points.
        ASSERT_EQ(poly.VertexCount(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(poly.Points()[i].x, expected[i].x, 1e-9) << i;
            EXPECT_NEAR(poly.Points()[i].y, expected[i].y, 1e-9) << i;
        }
    }
};

TEST_F(KtCmdSegmentMoveTest, OffsetFromTheSegmentsLine)
{
    const AcGeVector3d a =
        KtCmd_SegmentMove::SegmentOffset(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)), KtGePoint3d(3, 4, 2));
    EXPECT_NEAR(a.x, 0, 1e-12);
    EXPECT_NEAR(a.y, 4, 1e-12);
    EXPECT_EQ(a.z, 2) << "the point's z";
    // Beyond the segment's end the line still gives the foot.
    const AcGeVector3d b = KtCmd_SegmentMove::SegmentOffset(
        AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 10, 0)), KtGePoint3d(20, 30, 0));
    // On the line y = x the foot of (20, 30) is (25, 25), so the offset is (20 - 25, 30 - 25) =
    // (-5, 5).
    EXPECT_NEAR(b.x, -5, 1e-12);
    EXPECT_NEAR(b.y, 5, 1e-12);
}

TEST_F(KtCmdSegmentMoveTest, StraightNeighboursFollow)
{
    KtDbPoly* poly = AddPoly();
    ASSERT_NE(poly, nullptr);
    ASSERT_TRUE(KtCmd_SegmentMove::ApplyMove(nullptr, poly, 1, KtGePoint3d(10, 5, 0), KtGePoint3d(15, 5, 0)));
    ExpectPoints(*poly, {{0, 0, 0}, {15, 0, 0}, {15, 10, 0}, {0, 10, 0}});
}

TEST_F(KtCmdSegmentMoveTest, AnArcNeighbourGetsAConnector)
{
    KtDbPoly* poly = AddPoly(0.5);
    ASSERT_NE(poly, nullptr);
    ASSERT_TRUE(KtCmd_SegmentMove::ApplyMove(nullptr, poly, 1, KtGePoint3d(10, 5, 0), KtGePoint3d(15, 5, 0)));
    // The arc must keep its end at (10, 0), so a new vertex at (15, 0) is put in behind it. The
    // moved segment's index thereby rises from 1 to 2.
    ExpectPoints(*poly, {{0, 0, 0}, {10, 0, 0}, {15, 0, 0}, {15, 10, 0}, {0, 10, 0}});
    ASSERT_TRUE(poly->HasVertexData());
    EXPECT_EQ(poly->Vertices()[0].bulge, 0.5) << "the arc stays";
    EXPECT_EQ(poly->Vertices()[2].bulge, 0);
    EXPECT_EQ(poly->Vertices()[2].startWidth, 0.5) << "the start width of the moved segment";
    EXPECT_EQ(poly->Vertices()[2].endWidth, 0.5);
}

TEST_F(KtCmdSegmentMoveTest, OneDragRadiusOffMovesNothing)
{
    UsePixelView();
    KtDbPoly* poly = AddPoly();
    ASSERT_NE(poly, nullptr);
    double xs = 0, ys = 0;
    view->GetScaleWD(xs, ys);
    ASSERT_NE(xs, 0);
    ASSERT_NE(ys, 0);
    const double radius = KtIni::GetNumber(kDragRadius);
    KtEvent event = At(10, 5);
    const KtGePoint3d from(10, 5, 0);
    // Both axes are off by a full radius, about 1.41 radii along the diagonal, and it is still no
    // move: the limit is inclusive and holds for each axis by itself.
    EXPECT_FALSE(KtCmd_SegmentMove::ApplyMove(
        &event, poly, 1, from, KtGePoint3d(10 + radius / xs, 5 + radius / -ys, 0)));
    ExpectPoints(*poly, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // A little more is a move.
    EXPECT_TRUE(KtCmd_SegmentMove::ApplyMove(
        &event, poly, 1, from, KtGePoint3d(10 + radius / xs + 0.5, 5 + radius / -ys, 0)));
    // The whole drag counts, not just the part beyond the radius.
    EXPECT_NEAR(poly->Points()[1].x, 10 + radius / xs + 0.5, 1e-9);
}

TEST_F(KtCmdSegmentMoveTest, TheCommandMovesOnceAsOneUndoStep)
{
    KtDbPoly* poly = AddPoly();
    ASSERT_NE(poly, nullptr);
    poly->setCurrentSeg(2);
    KtCmd_SegmentMove::SetTarget(poly);
    auto cmd = Begin<KtCmd_SegmentMove>(600);
    ASSERT_EQ(bar.sets.back(), 105);
    EXPECT_EQ(bar.controls, std::vector<int>{2374});
    MoveTo(*cmd, 5, 14);
    ASSERT_FALSE(bar.messages.empty());
    EXPECT_EQ(bar.messages.back().rfind("Distance Moved: ", 0), 0u) << bar.messages.back();
    LeftClick(*cmd, 5, 14);
    // The pointer at y = 14 is 4 above the segment's line y = 10, so vertices 2 and 3 both rise by
    // 4.
    ExpectPoints(*poly, {{0, 0, 0}, {10, 0, 0}, {10, 14, 0}, {0, 14, 0}});
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    // The poly is fetched anew from the list, as the pointer from before the undo may no longer be
    // the entity in the drawing.
    auto* back = dynamic_cast<KtDbPoly*>(dwg->GetListMain()->Head());
    ASSERT_NE(back, nullptr);
    ExpectPoints(*back, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
}

TEST_F(KtCmdSegmentMoveTest, NoSegmentNoCommand)
{
    KtDbPoly* poly = AddPoly();
    ASSERT_NE(poly, nullptr);
    poly->setCurrentSeg(3); // the last vertex of an open poly starts no segment
    KtCmd_SegmentMove::SetTarget(poly);
    KtCmd_SegmentMove cmd;
    cmd.SetCommandID(600);
    cmd.SetView(view.get());
    cmd.SetDwg(dwg.get());
    EXPECT_EQ(cmd.Init(0, 0), 0);
    KtCmd_SegmentMove::SetTarget(nullptr);
    EXPECT_EQ(cmd.Init(0, 0), 0);
}

TEST_F(KtCmdSegmentMoveTest, TheToolPicksTheSegmentUnderTheClick)
{
    UsePixelView();
    KtDbPoly* poly = AddPoly();
    ASSERT_NE(poly, nullptr);
    auto tool = Begin<KtCmd_PolylineSegmentMove>(67);
    int segment = -1;
    KtEvent onSecond = At(10, 5);
    EXPECT_EQ(tool->PickSegment(&onSecond, segment), poly);
    EXPECT_EQ(segment, 1);
    KtEvent onThird = At(4, 10);
    EXPECT_EQ(tool->PickSegment(&onThird, segment), poly);
    EXPECT_EQ(segment, 2);
    KtEvent away = At(50, 50);
    EXPECT_EQ(tool->PickSegment(&away, segment), nullptr);
    // A pick with no command stack to run the move on beeps.
    const std::size_t beeps = Beeps();
    tool->LBUp(&onSecond);
    // The picked segment is stored in the poly before the attempt to run the move, so it stays set
    // when that attempt fails.
    EXPECT_EQ(poly->currentSeg(), 1);
    EXPECT_EQ(Beeps(), beeps + 1);
}

} // namespace
