// The channel command as the view drives it: the two points and the
// prompts, a line, a circle and a bed cut by clicks, each trim its own undo
// step, the channel kept between picks, the right button's two steps, the
// refusals (equal points, an empty pick, a polyline without room), and the
// entities' own channel trim through the editing services.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtRubberband.h"
#include "core/edit/KtCmd_TrimChannel.h"
#include "core/edit/KtCtl_Trim.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGePoly.h"

namespace {

// The arc's angles are compared in radians, so 60 degrees is kPi / 3 and 120 degrees 2 * kPi / 3.
constexpr double kPi = 3.141592653589793;
// The prompt expected as long as no channel is defined. It must come back when the right button
// drops a channel.
constexpr unsigned kEnterChannel = 50102;
// The prompt expected once both points are in, and still expected after each successful cut.
constexpr unsigned kSelectCurve = 50096;

class ChannelBar : public KtEditControlsBar {
public:
    ChannelBar() : KtEditControlsBar(KtTrimControlObject) {}
};

// Puts a bar, a command table row, a vertex limit and a command stack in place around the drawing
// of the base fixture. SetUp changes settings that outlive the fixture, so whatever is added there
// needs its counterpart in TearDown.
class KtCmdTrimChannelTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        KtEditDrawingTest::SetUp();
        // The face that was installed is kept so that TearDown can put it back. The bar is a
        // member of the fixture, and a pointer to it left installed would dangle after the test.
        m_barBefore = KtSetEditBarFace(&bar);
        // Empties the undo list, so the Undo calls of a test meet only the steps that its own
        // clicks made.
        dwg->UndoClear();
        commands.rows[183].flags = CMF_EDIT | CMF_PRIMARY;
        // The refusal message quotes this name: the test with the low vertex limit expects "Cannot
        // perform Trim Channel, too many vertices".
        commands.rows[183].name = "Trim Channel";
        // A limit far above the vertex counts used here, so a cut is refused only in the test that
        // lowers it.
        KtIni::SetIndex(kMaxVertices, 4096);
        stack = std::make_unique<KtCmdStack>();
        // A plain command lies at the bottom of the stack, so one is left there when the channel
        // command ends and Active() has something else to compare with.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
    }
    void TearDown() override
    {
        // The stack goes first, while the view, the drawing and the bar that its commands were
        // given still exist.
        stack.reset();
        KtIni::SetIndex(kMaxVertices, 4096);
        KtSetEditBarFace(m_barBefore);
        KtEditDrawingTest::TearDown();
    }
    // The channel command made by the factory from the table's class name
    // and pushed as the road pushes it.
    KtCmd_TrimChannel* Begin()
    {
        // Goes from the table row to its class name, from there to the creator, and then to the
        // object. A break in this chain gives null, which the tests catch with ASSERT_NE, so a
        // wrong class name in the table fails here too.
        const KtCommandRow* row = KtCommandTableRow(183);
        const KtCmdCreator make = row && row->className ? KtFindCommandClass(row->className) : nullptr;
        auto* cmd = make ? dynamic_cast<KtCmd_TrimChannel*>(make()) : nullptr;
        if (!cmd)
            return nullptr;
        // The view and the drawing are set before the push, so they are in place for whatever the
        // command does when it is started.
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        if (!stack->Create(183, 183, cmd, 0, 0, 0))
            return nullptr;
        return stack->GetActiveCommand() == cmd ? cmd : nullptr;
    }
    bool Active(const KtCmd* cmd) const { return stack->GetActiveCommand() == cmd; }
    void RightClick(KtCmd& cmd)
    {
        KtEvent event = ClickAt(view.get(), 50, 95);
        cmd.SendRBUp(&event);
    }
    // Counts the beeps since the sounds were first recorded. Tests therefore take the number
    // before a click and compare the difference.
    int Beeps() const
    {
        int n = 0;
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }
    // The record only points at the vertices, so pts has to live until SetPOLY returns; taking it
    // by value ensures that. Closing is a flag, and the first point is not repeated: a closed bed
    // of four corners has four vertices.
    KtDbPoly* Poly(std::vector<KtGePoint3d> pts, bool closed)
    {
        KtGePoly record;
        record.m_count = static_cast<std::uint32_t>(pts.size());
        record.m_points = pts.data();
        record.m_flags = closed ? KtGePoly::kClosed : 0u;
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        return Add(poly);
    }
    // The direction counts here: (x0, y0) must be the start and (x1, y1) the end, each within
    // 1e-9. An entity that is not a line gives false, and z is not compared.
    static bool LineIs(const KtDbEntity* e, double x0, double y0, double x1, double y1)
    {
        auto* line = dynamic_cast<const KtDbLine*>(e);
        if (!line)
            return false;
        AcGeLineSeg3d l;
        line->GetLINE(l);
        return std::fabs(l.startPoint().x - x0) < 1e-9 && std::fabs(l.startPoint().y - y0) < 1e-9
            && std::fabs(l.endPoint().x - x1) < 1e-9 && std::fabs(l.endPoint().y - y1) < 1e-9;
    }
    // The entities' type codes, sorted.
    std::vector<int> Kinds() const
    {
        std::vector<int> out;
        for (KtDbEntity* e : InDrawing())
            out.push_back(e->GetTYPE());
        // Sorting makes the comparison independent of the order in which Undo puts entities back.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> out;
        for (const PfMessageRequest& r : Ui().boxes)
            out.push_back(r.text);
        return out;
    }

    ChannelBar bar;
    // Declared after the bar and so destroyed before it, should TearDown not have emptied it
    // already.
    std::unique_ptr<KtCmdStack> stack;

private:
    KtControlBarFace* m_barBefore = nullptr;
};

TEST_F(KtCmdTrimChannelTest, TwoPointsDefineTheChannelPerpendicularToThem)
{
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->GetPrompt(), kEnterChannel);
    Click(*cmd, 40, 50);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_FALSE(cmd->ChannelDefined());
    Click(*cmd, 60, 50);
    ASSERT_TRUE(cmd->ChannelDefined());
    EXPECT_EQ(cmd->GetPrompt(), kSelectCurve);
    // The two points have become the channel and the count starts again from zero, so the next
    // click is a pick and not a third point.
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    // Left of the direction from (40, 50) to (60, 50): up.
    const AcGeLineSeg3d& l1 = cmd->ChannelLine1();
    const AcGeLineSeg3d& l2 = cmd->ChannelLine2();
    // Both ends share x = 40, which makes the first edge vertical, at right angles to the
    // horizontal direction of the clicks. The second edge stands at x = 60 in the same way.
    EXPECT_NEAR(l1.startPoint().x, 40, 1e-12);
    EXPECT_NEAR(l1.endPoint().x, 40, 1e-12);
    EXPECT_GT(l1.endPoint().y, l1.startPoint().y);
    EXPECT_NEAR(l2.startPoint().x, 60, 1e-12);
    EXPECT_NEAR(l2.endPoint().x, 60, 1e-12);
}

TEST_F(KtCmdTrimChannelTest, TheRubberBandFollowsTheCursorAfterTheFirstPointAndStaysWhilePicking)
{
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 40, 50);
    EXPECT_EQ(cmd->GetRubberbandKind(), kRbConstruction);
    EXPECT_NE(cmd->IsRubberbandShown(), 0);
    KtEvent move = ClickAt(view.get(), 70, 60);
    cmd->Move(&move);
    // With one point entered the band runs from that point to the cursor: A stays at 40 and B
    // follows the move to (70, 60).
    EXPECT_NEAR(cmd->RubberbandGeometry().pointA.x, 40, 1e-12);
    EXPECT_NEAR(cmd->RubberbandGeometry().pointB.x, 70, 1e-12);
    EXPECT_NEAR(cmd->RubberbandGeometry().pointB.y, 60, 1e-12);
    Click(*cmd, 60, 50);
    ASSERT_TRUE(cmd->ChannelDefined());
    EXPECT_NE(cmd->IsRubberbandShown(), 0) << "the channel stays on screen";
    EXPECT_NEAR(cmd->RubberbandGeometry().pointB.x, 60, 1e-12);
    // While picking, moving the cursor changes nothing.
    KtEvent away = ClickAt(view.get(), 10, 10);
    cmd->Move(&away);
    EXPECT_NEAR(cmd->RubberbandGeometry().pointB.x, 60, 1e-12);
    // The right click drops the channel, and the band that drew it has to go with it.
    RightClick(*cmd);
    EXPECT_EQ(cmd->IsRubberbandShown(), 0);
}

TEST_F(KtCmdTrimChannelTest, EqualOrNearlyEqualPointsAreDroppedWithABeep)
{
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    // 1e-9 is there because 40 + 1e-9 is a different double from 40. An exact comparison would
    // accept it and leave a direction of almost no length.
    for (double dx : {0.0, 1e-9}) {
        SCOPED_TRACE(dx);
        Click(*cmd, 40, 50);
        const int beeps = Beeps();
        Click(*cmd, 40 + dx, 50);
        EXPECT_FALSE(cmd->ChannelDefined());
        EXPECT_EQ(cmd->NumPointsEntered(), 1u) << "the first point stays";
        EXPECT_EQ(Beeps(), beeps + 1);
        EXPECT_EQ(cmd->GetPrompt(), kEnterChannel);
        // With no channel defined, a right click ends the command even though one point is
        // entered. Each round therefore begins a new command.
        RightClick(*cmd);
        ASSERT_FALSE(Active(cmd));
        cmd = Begin();
        ASSERT_NE(cmd, nullptr);
    }
}

TEST_F(KtCmdTrimChannelTest, CurvesPickedOneAfterAnotherAreCutEachInItsOwnUndoStep)
{
    Line(10, 30, 90, 30);
    Add(new KtDbCircle(KtGePoint3d(50, 70, 0), 20));
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    // The channel's points lie at y = 10, on neither curve. The cuts at y = 30 and on the circle
    // show that the points fix only the place and direction of the edges.
    Click(*cmd, 40, 10);
    Click(*cmd, 60, 10);
    ASSERT_TRUE(cmd->ChannelDefined());
    // The line: two lines, the part between x = 40 and x = 60 gone.
    Click(*cmd, 50, 30);
    // The cut line is taken out and its pieces are added at the end, the right one before the
    // left, so the indices 1 and 2 depend on that order.
    std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 3u);
    EXPECT_TRUE(LineIs(now[1], 60, 30, 90, 30));
    EXPECT_TRUE(LineIs(now[2], 10, 30, 40, 30));
    EXPECT_TRUE(cmd->ChannelDefined()) << "the channel stays";
    EXPECT_EQ(cmd->GetPrompt(), kSelectCurve);
    // The circle, picked at its top: x = 50 + 20 cos t = 60 and 40 at
    // t = 60 and 120 degrees; the arc left runs from 120 round to 60.
    Click(*cmd, 50, 90);
    now = InDrawing();
    ASSERT_EQ(now.size(), 3u);
    auto* arc = dynamic_cast<KtDbArc*>(now[2]);
    ASSERT_NE(arc, nullptr);
    KtGeCircArc2d a;
    arc->GetARC(a);
    EXPECT_NEAR(a.Radius(), 20, 1e-9);
    EXPECT_NEAR(double(a.StartAng()), 2 * kPi / 3, 1e-9);
    // The end angle is kept above the start by a full turn: from 120 to 420 degrees is a sweep of
    // 300, the circle less the 60 degrees cut out.
    EXPECT_NEAR(double(a.EndAng()), kPi / 3 + 2 * kPi, 1e-9);
    // One Undo takes back the circle's trim only, a second the line's.
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 1, 3}));
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(Kinds(), (std::vector<int>{1, 3}));
    for (KtDbEntity* e : InDrawing()) {
        // Looked up by type code, since the circle is in the list as well and its place after two
        // undos is not what is tested.
        if (e->GetTYPE() == 1) {
            EXPECT_TRUE(LineIs(e, 10, 30, 90, 30));
        }
    }
}

TEST_F(KtCmdTrimChannelTest, AClosedBedBecomesOneOpenPolyline)
{
    // The test reads the result through this same pointer, so it also relies on the cut changing
    // the polyline in place.
    KtDbPoly* bed = Poly({{20, 20, 0}, {80, 20, 0}, {80, 60, 0}, {20, 60, 0}}, true);
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 45, 5);
    Click(*cmd, 55, 5);
    Click(*cmd, 50, 20);
    ASSERT_EQ(InDrawing().size(), 1u);
    ASSERT_EQ(bed->VertexCount(), 6u);
    EXPECT_EQ(bed->GetTYPE(), KtDbPoly::kTypeOpen);
    // The open polyline starts at the right side of the gap, runs through the four old corners and
    // ends at the left side: 4 + 2 = 6 vertices.
    const KtGePoint3d want[] = {{55, 20, 0}, {80, 20, 0}, {80, 60, 0}, {20, 60, 0}, {20, 20, 0}, {45, 20, 0}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(bed->Points()[i].x, want[i].x, 1e-9) << i;
        EXPECT_NEAR(bed->Points()[i].y, want[i].y, 1e-9) << i;
    }
}

TEST_F(KtCmdTrimChannelTest, APickOnNothingOrOutsideTheChannelBeepsAndChangesNothing)
{
    Line(10, 30, 30, 30);
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 40, 10);
    Click(*cmd, 60, 10);
    const int beeps = Beeps();
    Click(*cmd, 50, 80);
    EXPECT_EQ(Beeps(), beeps + 1);
    // This click does hit the line, but the line ends at x = 30 and the channel starts at x = 40,
    // so there is nothing to cut.
    Click(*cmd, 20, 30);
    EXPECT_EQ(Beeps(), beeps + 2);
    ASSERT_EQ(InDrawing().size(), 1u);
    EXPECT_TRUE(LineIs(InDrawing()[0], 10, 30, 30, 30));
    EXPECT_TRUE(cmd->ChannelDefined());
}

TEST_F(KtCmdTrimChannelTest, APolylineWithoutRoomForTheCutIsRefusedWithTheMessage)
{
    // Four vertices: a cut of the closed bed may need six.
    KtIni::SetIndex(kMaxVertices, 5);
    KtDbPoly* bed = Poly({{20, 20, 0}, {80, 20, 0}, {80, 60, 0}, {20, 60, 0}}, true);
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 45, 5);
    Click(*cmd, 55, 5);
    Ui().boxes.clear();
    Click(*cmd, 50, 20);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Cannot perform Trim Channel, too many vertices"});
    EXPECT_EQ(bed->VertexCount(), 4u);
    EXPECT_NE(bed->GetTYPE(), KtDbPoly::kTypeOpen);
    // Six is just enough: the limit itself may be reached. The same click now works without new
    // channel points, so the refusal has left the channel as it was.
    KtIni::SetIndex(kMaxVertices, 6);
    Ui().boxes.clear();
    Click(*cmd, 50, 20);
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(bed->VertexCount(), 6u);
}

TEST_F(KtCmdTrimChannelTest, TheRightButtonDropsTheChannelThenEndsTheCommand)
{
    Line(10, 30, 90, 30);
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 40, 10);
    Click(*cmd, 60, 10);
    ASSERT_TRUE(cmd->ChannelDefined());
    RightClick(*cmd);
    ASSERT_TRUE(Active(cmd));
    EXPECT_FALSE(cmd->ChannelDefined());
    EXPECT_EQ(cmd->GetPrompt(), kEnterChannel);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    // A new channel, further right, works as the first did.
    Click(*cmd, 70, 10);
    Click(*cmd, 80, 10);
    // Cuts out the part from x = 70 to x = 80. The left piece, 10 to 70, is again the second of
    // the two.
    Click(*cmd, 75, 30);
    ASSERT_EQ(InDrawing().size(), 2u);
    EXPECT_TRUE(LineIs(InDrawing()[1], 10, 30, 70, 30));
    // The two steps once more, after a cut: the first click drops the channel, the second ends the
    // command.
    RightClick(*cmd);
    ASSERT_TRUE(Active(cmd));
    RightClick(*cmd);
    EXPECT_FALSE(Active(cmd));
}

TEST_F(KtCmdTrimChannelTest, ARightClickBeforeAnyChannelEndsTheCommand)
{
    KtCmd_TrimChannel* cmd = Begin();
    ASSERT_NE(cmd, nullptr);
    RightClick(*cmd);
    EXPECT_FALSE(Active(cmd));
}

TEST_F(KtCmdTrimChannelTest, TheEntitiesOwnChannelTrimReachesTheMath)
{
    KtDbLine* line = Line(10, 30, 90, 30);
    auto* poly = Poly({{10, 50, 0}, {90, 50, 0}}, false);
    // The edges are one unit long at y = 0 to 1, while the entities lie at y = 30 and y = 50. The
    // trim must therefore treat them as endless lines.
    const AcGeLineSeg3d l1(KtGePoint3d(40, 0, 0), KtGePoint3d(40, 1, 0));
    const AcGeLineSeg3d l2(KtGePoint3d(60, 0, 0), KtGePoint3d(60, 1, 0));
    // No command runs here to open an undo step, so the test opens one before the entities change.
    dwg->UndoOpen("channel");
    ASSERT_EQ(poly->TrimChannelMath(l1, l2, KtGePoint3d(50, 50, 0)), 1);
    ASSERT_EQ(line->TrimChannelMath(l1, l2, KtGePoint3d(50, 30, 0)), 1);
    const std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 4u);
    // The open polyline stays as an object and keeps its first part, 10 to 40, with a new entity
    // for the rest. The line is replaced by two new ones, which is why the polyline is now first.
    EXPECT_EQ(now[0], poly);
    ASSERT_EQ(poly->VertexCount(), 2u);
    EXPECT_NEAR(poly->Points()[1].x, 40, 1e-9);
    EXPECT_TRUE(LineIs(now[2], 60, 30, 90, 30));
    EXPECT_TRUE(LineIs(now[3], 10, 30, 40, 30));
}

} // namespace
