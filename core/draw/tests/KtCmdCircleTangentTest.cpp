// The tangent circles as picks find their entities: the circle of
// CircleRadius touching two, the circle touching three (the incircle of a
// triangle), the pick history that refuses an entity or segment twice, the
// preview of the candidate under the pointer, the warning sound without a
// solution, a picked entity that is gone by the next event, and the
// candidate's drawing in the highlight colour.
#include "core/draw/KtCmd_CircleTangent.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtDC.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The base fixture supplies the drawing and the sound record. UsePixelView comes after the base
// SetUp and puts the view in place that the picks are tested against.
class KtCmdCircleTangentTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        KtDrawTest::SetUp();
        UsePixelView();
    }
    // A click at world (x, y) whose pointer stands on that point.
    void Pick(KtCmd& cmd, double x, double y)
    {
        // No Move goes before the click, so a test that uses Pick alone checks that the command
        // finds its entity from the click event itself.
        KtEvent event = At(x, y);
        cmd.LBUp(&event);
    }
    void Hover(KtCmd& cmd, double x, double y)
    {
        KtEvent event = At(x, y);
        cmd.Move(&event);
    }
    // A line of the drawing made as a user's step of its own.
    KtDbEntity* AddLine(double x0, double y0, double x1, double y1)
    {
        KtDwgAddDrawing add(*dwg);
        // Opening a step for the line alone lets a single Undo take away just the line added last.
        // APickThatIsGoneStartsTheCircleOver depends on this.
        dwg->UndoOpen("Line");
        AcGeLineSeg3d seg(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    // An open polyline through points.
    KtDbEntity* AddPoly(std::vector<KtGePoint3d> points)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Poly");
        KtGePoly poly;
        // m_points is a raw pointer into the by-value parameter, so it is good only until AddPoly
        // returns. Taking the vector by value also lets callers pass a braced list.
        poly.m_points = points.data();
        poly.m_count = static_cast<uint32_t>(points.size());
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    std::vector<KtDbCircle*> Circles() const
    {
        std::vector<KtDbCircle*> out;
        // The lines and polylines used as picks are in the drawing too. The cast leaves them out,
        // so an empty result means that no circle was added.
        for (KtDbEntity* e : Entities())
            if (auto* c = dynamic_cast<KtDbCircle*>(e))
                out.push_back(c);
        return out;
    }
    // The right triangle (0,0), (40,0), (0,30): its incircle has the radius
    // (a + b - c) / 2 = 10 about (10, 10).
    void Triangle()
    {
        // With the legs 40 and 30 and the hypotenuse 50 the formula gives (40 + 30 - 50) / 2 = 10.
        // The sides go in as bottom, hypotenuse, left.
        AddLine(0, 0, 40, 0);
        AddLine(40, 0, 0, 30);
        AddLine(0, 30, 0, 0);
        // Dropping the steps of the three lines makes the later undo checks speak of the circle
        // alone: UndoIsValid can then be 1 only through the command.
        dwg->UndoClear();
    }
};

TEST_F(KtCmdCircleTangentTest, ThreeSidesOfATriangleGiveItsIncircle)
{
    Triangle();
    auto cmd = Begin<KtCmd_CircleTangent3>(kCmdCircleTangent3);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterFirstPoint);
    Pick(*cmd, 20, 0);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterSecondPoint);
    // The midpoint of the hypotenuse: halfway between (40, 0) and (0, 30).
    Pick(*cmd, 20, 15);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterThirdPoint);
    // An assertion, not an expectation, because the preview checked next needs two picks in place.
    ASSERT_EQ(cmd->NumPointsEntered(), 2u);
    // The preview: the circle and the side under the pointer.
    Hover(*cmd, 0, 14);
    EXPECT_NEAR(cmd->GetPreview().Radius(), 10, 1e-9);
    EXPECT_NEAR(cmd->GetPreview().Center().x, 10, 1e-9);
    EXPECT_NEAR(cmd->GetPreview().Center().y, 10, 1e-9);
    ASSERT_NE(cmd->GetCandidate(), nullptr);
    EXPECT_EQ(cmd->GetCandidate()->GetTYPE(), KtDbLine::kType);
    EXPECT_EQ(cmd->IsRubberbandShown(), 1);
    // A side already picked shows nothing.
    Hover(*cmd, 21, 0);
    EXPECT_EQ(cmd->GetCandidate(), nullptr);
    EXPECT_EQ(cmd->IsRubberbandShown(), 0);
    // The third pick follows a hover that had cleared the candidate, so the click has to find the
    // left side anew.
    Pick(*cmd, 0, 15);
    const std::vector<KtDbCircle*> circles = Circles();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->radius(), 10, 1e-9);
    EXPECT_NEAR(circles[0]->center().x, 10, 1e-9);
    EXPECT_NEAR(circles[0]->center().y, 10, 1e-9);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u) << "ready for the next circle";
    EXPECT_EQ(cmd->History()->Count(), 0u) << "a new circle, a new history";
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // The sides' steps were cleared before, so this undo can only take back the circle.
    dwg->Undo(true);
    EXPECT_TRUE(Circles().empty()) << "one undo step";
}

TEST_F(KtCmdCircleTangentTest, TheSameLineTwiceIsIgnoredTwoSegmentsOfAPolylineAreNot)
{
    // The polyline is left open, so it gives only the bottom and the hypotenuse. The left side is
    // a separate line, which makes the same triangle out of two entities.
    AddPoly({{0, 0, 0}, {40, 0, 0}, {0, 30, 0}});
    AddLine(0, 30, 0, 0);
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_CircleTangent3>(kCmdCircleTangent3);
    Pick(*cmd, 0, 15);
    // The count is taken just before the repeated pick, so the comparison below covers that click
    // alone.
    const size_t before = Beeps();
    Pick(*cmd, 0, 10); // the same line again
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(Beeps(), before) << "ignored silently";
    // This pick and the next one hit the same entity and differ only in the segment. A history
    // that compared entities alone would refuse the second and no circle would appear.
    Pick(*cmd, 20, 0);  // the polyline's first segment
    Pick(*cmd, 20, 15); // its second
    const std::vector<KtDbCircle*> circles = Circles();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->radius(), 10, 1e-9);
    EXPECT_NEAR(circles[0]->center().x, 10, 1e-9);
}

TEST_F(KtCmdCircleTangentTest, ACircleOfTheRadiusTouchingTwoLines)
{
    AddLine(0, 0, 40, 0);
    AddLine(0, 0, 0, 40);
    dwg->UndoClear();
    // The radius is set before Begin because KtCmd_CircleTangent2 looks at it when it starts and
    // replaces a value that is no radius by 1.
    dwg->SetCircleRadius(5);
    auto cmd = Begin<KtCmd_CircleTangent2>(kCmdCircleTangent2);
    Pick(*cmd, 20, 0);
    // Four circles of radius 5 touch both axes, with centres at (±5, ±5). The picks on the
    // positive halves call for the one about (5, 5).
    Hover(*cmd, 0, 20);
    EXPECT_NEAR(cmd->GetPreview().Radius(), 5, 1e-12);
    EXPECT_NEAR(cmd->GetPreview().Center().x, 5, 1e-9);
    EXPECT_NEAR(cmd->GetPreview().Center().y, 5, 1e-9);
    Pick(*cmd, 0, 20);
    const std::vector<KtDbCircle*> circles = Circles();
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_NEAR(circles[0]->radius(), 5, 1e-12);
    EXPECT_NEAR(circles[0]->center().x, 5, 1e-9);
    EXPECT_NEAR(circles[0]->center().y, 5, 1e-9);
}

TEST_F(KtCmdCircleTangentTest, NoSolutionBeepsAndStartsOver)
{
    // A circle touching the outer lines y = 10 and y = 30 has the radius 10 and its centre on y =
    // 20, so it crosses the middle line instead of touching it. No circle touches all three.
    AddLine(0, 10, 90, 10);
    AddLine(0, 20, 90, 20);
    AddLine(0, 30, 90, 30);
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_CircleTangent3>(kCmdCircleTangent3);
    Pick(*cmd, 40, 10);
    Pick(*cmd, 40, 20);
    // Taken after two good picks, so the one further beep must come from the third click, where
    // the solving fails.
    const size_t before = Beeps();
    Pick(*cmd, 40, 30);
    EXPECT_TRUE(Circles().empty());
    EXPECT_EQ(Beeps(), before + 1);
    // All three picks are dropped, not just the last one, and the prompt goes back to the first
    // point.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterFirstPoint);
}

TEST_F(KtCmdCircleTangentTest, APickThatIsGoneStartsTheCircleOver)
{
    AddLine(0, 0, 40, 0);
    AddLine(0, 30, 0, 0);
    // The undo history is kept here, unlike in the other tests with lines, since the test needs
    // the undo to remove this line.
    AddLine(40, 0, 0, 30); // the newest: an undo takes it away
    auto cmd = Begin<KtCmd_CircleTangent3>(kCmdCircleTangent3);
    // The newest line is picked first, so the undo takes away the first pick while the second one
    // still exists.
    Pick(*cmd, 20, 15);
    Pick(*cmd, 20, 0);
    ASSERT_EQ(cmd->NumPointsEntered(), 2u);
    dwg->Undo(true);
    // Hovering and clicking find the first pick gone.
    Hover(*cmd, 0, 15);
    // The hover alone is enough to drop both picks, even though the bottom line is still in the
    // drawing.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    Pick(*cmd, 0, 15);
    EXPECT_TRUE(Circles().empty());
    // The count is 1 and not 3: the left side becomes the first pick of a new circle and is not
    // added to the old picks.
    EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "the click starts the new circle";
}

TEST_F(KtCmdCircleTangentTest, PicksAreHighlightedUntilTheCircleIsSolvedOrTheCommandEnds)
{
    KtDbEntity* bottom = AddLine(0, 0, 40, 0);
    KtDbEntity* side = AddLine(40, 0, 0, 30);
    KtDbEntity* left = AddLine(0, 30, 0, 0);
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_CircleTangent3>(kCmdCircleTangent3);
    Pick(*cmd, 20, 0);
    Pick(*cmd, 20, 15);
    EXPECT_NE(bottom->IsHighlighted(), 0u);
    EXPECT_NE(side->IsHighlighted(), 0u);
    Pick(*cmd, 0, 15);
    // The left side is checked as well, although it was the pick that completed the circle.
    for (KtDbEntity* e : {bottom, side, left})
        EXPECT_EQ(e->IsHighlighted(), 0u) << "solved: no highlight stays";
    // The right button after a first pick ends the command and takes the
    // pick's highlight away.
    Pick(*cmd, 20, 0);
    EXPECT_NE(bottom->IsHighlighted(), 0u);
    // The right click is at (50, 50), away from the three sides, so the highlight goes because the
    // command ends and not because of what is under the pointer.
    KtEvent right = At(50, 50);
    cmd->RBUp(&right);
    EXPECT_EQ(bottom->IsHighlighted(), 0u);
}

TEST_F(KtCmdCircleTangentTest, APickOnNothingIsWithdrawnSilently)
{
    // The drawing is empty, so the click can hit nothing. The corner rectangle command beeps in
    // this case, while this one must stay silent.
    auto cmd = Begin<KtCmd_CircleTangent3>(kCmdCircleTangent3);
    const size_t before = Beeps();
    Pick(*cmd, 50, 50);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(Beeps(), before);
}

TEST_F(KtCmdCircleTangentTest, TheHistoryMatchesByKindEntityAndSegment)
{
    CircleTanSelectionHistory history;
    // The history takes ownership of its entries through unique_ptr. The selections it is asked
    // about are plain locals passed by pointer.
    history.Add(std::make_unique<EntitySelection>(7u, -1));
    history.Add(std::make_unique<PolySelection>(9u, -1, 2));
    // member has the same first number as the stored entry and differs only in the second, which
    // must be enough for no match.
    const EntitySelection same(7, -1), other(8, -1), member(7, 0);
    // wholeAsSegment carries the numbers 7 and -1 of the stored EntitySelection but is a
    // PolySelection, so only the kind tells them apart. polyAsWhole below is the reverse case for
    // 9.
    const PolySelection sameSegment(9, -1, 2), otherSegment(9, -1, 3), wholeAsSegment(7, -1, 0);
    const EntitySelection polyAsWhole(9, -1);
    EXPECT_EQ(history.Contains(&same), 1);
    EXPECT_EQ(history.Contains(&other), 0);
    EXPECT_EQ(history.Contains(&member), 0);
    EXPECT_EQ(history.Contains(&sameSegment), 1);
    EXPECT_EQ(history.Contains(&otherSegment), 0);
    EXPECT_EQ(history.Contains(&wholeAsSegment), 0);
    EXPECT_EQ(history.Contains(&polyAsWhole), 0);
    history.Clear();
    EXPECT_EQ(history.Contains(&same), 0);
}

// A drawing context that keeps what the candidate's drawing draws.
class CandidateDC : public KtDC {
public:
    void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned flags) override
    {
        lines.push_back({a, b});
        // The parameter hides the member of the same name, so this-> is needed. Only the flags of
        // the latest call are kept.
        this->flags = flags;
    }
    void DrawArc(const KtGeCircArc2d& arc, unsigned flags) override
    {
        arcs.push_back(arc);
        this->flags = flags;
    }
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> lines;
    std::vector<KtGeCircArc2d> arcs;
    unsigned flags = 0;
};

TEST_F(KtCmdCircleTangentTest, APolylineSegmentIsDrawnAsItsArcWhicheverWayItBulges)
{
    // Segment 0 bulges counter-clockwise, segment 1 clockwise (a half
    // circle each: bulge 1 and -1), segment 2 is straight.
    std::vector<KtGePoint3d> points{{0, 0, 0}, {20, 0, 0}, {40, 0, 0}, {40, 20, 0}};
    std::vector<KtGeVertex> vertices(4);
    // A bulge is the tangent of a quarter of the arc's angle: tan(180° / 4) = 1 is a half circle
    // and the sign gives the direction. Over a chord of 20 the radius is 10.
    vertices[0].bulge = 1;
    vertices[1].bulge = -1;
    KtDwgAddDrawing add(*dwg);
    KtGePoly poly;
    poly.m_points = points.data();
    poly.m_vertices = vertices.data();
    poly.m_count = 4;
    // The flag says that the polyline carries vertex data and goes together with m_vertices, which
    // holds the bulges.
    poly.m_flags = KtGePoly::kHasVertexData;
    KtDbEntity* entity = nullptr;
    ASSERT_EQ(CAD_EntAddPoly(&add, &poly, nullptr, nullptr, &entity), KT_STATUS_OK);
    // The centres are the midpoints of the chords: 10 for x from 0 to 20 and 30 for x from 20 to
    // 40. The straight segment has no arc, so its centreX is not read.
    const struct {
        int segment;
        size_t arcs;
        double centreX;
    } rows[] = {{0, 1, 10}, {1, 1, 30}, {2, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.segment);
        CandidateDC dc;
        CAD_DrawTangentCandidate(&dc, entity, r.segment);
        // This must stop the test on a mismatch, because arcs[0] is read below.
        ASSERT_EQ(dc.arcs.size(), r.arcs);
        // A segment is drawn as one arc or one line, never both. r.arcs is 0 or 1, so the unsigned
        // subtraction cannot wrap.
        EXPECT_EQ(dc.lines.size(), 1 - r.arcs);
        EXPECT_EQ(dc.flags, 0x80u);
        if (r.arcs) {
            EXPECT_NEAR(dc.arcs[0].Radius(), 10, 1e-9);
            EXPECT_NEAR(dc.arcs[0].Center().x, r.centreX, 1e-9);
        }
    }
}

TEST_F(KtCmdCircleTangentTest, WithoutAHighlightColourTheCandidateTakesTheBandsColour)
{
    KtDbEntity* line = AddLine(0, 0, 40, 0);
    // -1 stands for no highlight colour and 6 for a colour that is set. The index is written
    // before the drawing call, which has to pick it up.
    for (int setting : {-1, 6}) {
        SCOPED_TRACE(setting);
        KtIni::SetIndex(kHighlightColor, setting);
        CandidateDC dc;
        CAD_DrawTangentCandidate(&dc, line, kCmdNone);
        ASSERT_EQ(dc.lines.size(), 1u);
        EXPECT_EQ(dc.lines[0].second, KtGePoint3d(40, 0, 0));
        // The context reports a global colour only when the setting names one. With -1 the line is
        // still drawn, but without it.
        EXPECT_EQ(dc.IsGlobalColor() != 0, setting != -1);
    }
}

} // namespace
