// The curve commands as clicks enter their vertices: a fitted or spline
// curve of more than two vertices built by the right button, Escape or the
// vertex limit, one undo step each; fewer end the command; Delete removes
// the last vertex; coinciding clicks are refused; the closed box closes the
// curve being drawn and every later one; OpenClose from a file.
#include "core/draw/KtCmd_Curve.h"

#include <memory>

#include "core/draw/KtCtl_CurveClosed.h"
#include "core/draw/KtPolyControls.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/commands/KtRubberband.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Delete travels as a key through KeyUp and Escape as a character through Character, so the two
// constants go to different helpers below.
constexpr unsigned kDeleteKey = 0x2E;
constexpr unsigned kEscape = 27;

// A curve command that tells when it was ended.
template <class Base> class Counted : public Base {
public:
    // Counts the call and does not pass it on to Base, so the command object stays with the test's
    // unique_ptr and its prompt and vertex count can still be read after it has ended.
    void Destroy(unsigned, long) override { ++destroyed; }
    int destroyed = 0;
};

class KtCurveTestHost : public KtCmdTestHost {
public:
    // Code that asks the host for the running command gets the one the test made last. That is how
    // ticking the closed box reaches a curve being drawn.
    KtCmd* ActiveCommand() override { return active; }
    // Not owned: Curve stores a plain pointer here, and the test's unique_ptr decides how long the
    // command lives.
    KtCmd* active = nullptr;
};

class KtCmdCurveTest : public KtDrawTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines below take the view and the drawing
        // it made.
        KtDrawTest::SetUp();
        curveHost.activeView = view.get();
        curveHost.drawing = dwg.get();
        // KtSetCmdHost returns the host it replaces, which TearDown puts back so that later tests
        // do not find this fixture's host.
        m_before = KtSetCmdHost(&curveHost);
    }
    void TearDown() override
    {
        KtSetCmdHost(m_before);
        KtDrawTest::TearDown();
    }
    // Collects the polys in the order of Entities(); the tests take back() as the newest. They
    // call it again after an undo or a delete instead of keeping the pointers.
    std::vector<KtDbPoly*> Polys() const
    {
        std::vector<KtDbPoly*> out;
        for (KtDbEntity* e : Entities())
            if (auto* poly = dynamic_cast<KtDbPoly*>(e))
                out.push_back(poly);
        return out;
    }
    // Starts the command and makes it the host's active one. The counting type is returned so that
    // a test can read destroyed.
    template <class C> std::unique_ptr<Counted<C>> Curve(int id)
    {
        auto cmd = Begin<Counted<C>>(id);
        curveHost.active = cmd.get();
        return cmd;
    }
    // The point (0, 0) of this event does not become a vertex: the tests expect a curve with
    // exactly the clicked points.
    void RightClick(KtCmd& cmd)
    {
        KtEvent event = Click(0, 0);
        cmd.RBUp(&event);
    }
    void Key(KtCmd& cmd, unsigned key)
    {
        KtEvent event(view.get(), kEvtKey);
        event.SetKey(key, 1, 0, 0);
        cmd.KeyUp(&event);
    }
    void Character(KtCmd& cmd, unsigned ch)
    {
        KtEvent event(view.get(), kEvtKey);
        event.SetCharacter(ch, 0);
        cmd.Character(&event);
    }
    static void ExpectPoints(const KtPolyRecordRead& read, std::vector<KtGePoint3d> expected)
    {
        // The counts must agree before the loop indexes both arrays. An ASSERT leaves only this
        // helper, so the calling test goes on. Coordinates are compared exactly and z is left out.
        ASSERT_EQ(read.count, expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(read.points[i].x, expected[i].x);
            EXPECT_EQ(read.points[i].y, expected[i].y);
        }
    }

    KtCurveTestHost curveHost;

private:
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtCmdCurveTest, FinishingByRightClickEscapeAndEnd)
{
    struct Case {
        const char* name;
        bool spline;
        int clicks;
        int finish; // 0 right click, 1 Escape, 2 End from outside
        bool built;
        bool ended;
    } cases[] = {
        {"fitted, three clicks and a right click: built, waits again", false, 3, 0, true, false},
        {"spline, three clicks and a right click", true, 3, 0, true, false},
        {"two clicks and a right click: nothing, the command ends", false, 2, 0, false, true},
        {"Escape with four vertices: built, the command ends", false, 4, 1, true, true},
        {"Escape with two vertices: nothing", true, 2, 1, false, true},
        {"ended from outside with three vertices: built", true, 3, 2, true, true},
    };
    // Each case takes the first points of this array, as many as its clicks. No two neighbours
    // coincide, because a coinciding click would be refused and the count would fall short.
    const KtGePoint3d points[4] = {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}, {30, 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        std::unique_ptr<KtCmd_Curve> owner;
        // The owner below is typed as the common base, which has no counter. The address of the
        // counter is therefore taken before the move; it stays good because moving a unique_ptr
        // leaves the object where it is.
        int* destroyed = nullptr;
        if (c.spline) {
            auto cmd = Curve<KtCmd_CurveSpline>(kCmdCurveSpline);
            destroyed = &cmd->destroyed;
            owner = std::move(cmd);
        } else {
            auto cmd = Curve<KtCmd_CurveFitted>(kCmdCurveFitted);
            destroyed = &cmd->destroyed;
            owner = std::move(cmd);
        }
        KtCmd_Curve& cmd = *owner;
        EXPECT_EQ(cmd.GetPrompt(), kIdsEnterVertex);
        for (int i = 0; i < c.clicks; ++i)
            MoveAndClick(cmd, points[i].x, points[i].y);
        // With vertices in, the prompt also offers Delete. This holds for two clicks as for four,
        // before anything has finished the curve.
        EXPECT_EQ(cmd.GetPrompt(), kIdsEnterVertexDELETEDeleteLastVertex);
        if (c.finish == 0)
            RightClick(cmd);
        else if (c.finish == 1)
            Character(cmd, kEscape);
        else
            cmd.End(0, 0);
        // Checked both ways: a case with ended false fails if the command was destroyed, just as
        // one with ended true fails if it was not.
        EXPECT_EQ(*destroyed != 0, c.ended);
        if (!c.built) {
            EXPECT_TRUE(Polys().empty());
            continue;
        }
        ASSERT_EQ(Polys().size(), 1u);
        KtPolyRecordRead read = ReadPolyRecord(*Polys().back());
        ExpectPoints(read, std::vector<KtGePoint3d>(points, points + c.clicks));
        // Both kind bits are masked and compared with one of them, so a curve carrying both, or
        // the wrong one, fails.
        EXPECT_EQ(read.flags & (KtGePoly::kSpline | KtGePoly::kFittedCurve),
            c.spline ? KtGePoly::kSpline : KtGePoly::kFittedCurve);
        EXPECT_FALSE(read.flags & KtGePoly::kClosed);
        EXPECT_EQ(dwg->UndoIsValid(), 1);
        // A command that stays alive must have dropped the finished vertices, or the next curve
        // would begin with them.
        if (!c.ended) {
            EXPECT_EQ(cmd.VertexCount(), 0u);
            EXPECT_EQ(cmd.GetPrompt(), kIdsEnterVertex);
        }
    }
}

TEST_F(KtCmdCurveTest, EachCurveIsOneUndoStepWithTheStartWidth)
{
    // Set before the command begins, and expected on a finished curve as its width.
    dwg->SetSegmentStartWidth(2.5);
    auto cmd = Curve<KtCmd_CurveFitted>(kCmdCurveFitted);
    for (double x : {0, 10, 20})
        MoveAndClick(*cmd, x, x / 2);
    RightClick(*cmd);
    for (double x : {40, 50, 60})
        MoveAndClick(*cmd, x, 0);
    RightClick(*cmd);
    ASSERT_EQ(Polys().size(), 2u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    EXPECT_EQ(Polys().back()->Width(), 2.5);
    // One undo takes the second curve whole. The remaining one starts at x = 0 and not at 40,
    // which shows that the first was left alone.
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(Polys().size(), 1u);
    EXPECT_EQ(ReadPolyRecord(*Polys().back()).points[0].x, 0);
}

TEST_F(KtCmdCurveTest, CoincidingClickIsRefused)
{
    auto cmd = Curve<KtCmd_CurveFitted>(kCmdCurveFitted);
    MoveAndClick(*cmd, 5, 5);
    MoveAndClick(*cmd, 5, 5);
    // The second click at (5, 5) adds nothing and beeps once; the first vertex stays.
    EXPECT_EQ(cmd->VertexCount(), 1u);
    EXPECT_EQ(Beeps(), 1u);
}

TEST_F(KtCmdCurveTest, DeleteRemovesTheLastVertexOrTheSelection)
{
    auto cmd = Curve<KtCmd_CurveSpline>(kCmdCurveSpline);
    for (double x : {0, 10, 20})
        MoveAndClick(*cmd, x, x == 10 ? 7 : 0);
    // The clicks gave (0, 0), (10, 7) and (20, 0). Delete takes (20, 0) off, and the next click
    // puts (30, 0) in its place, so the built curve has three points again.
    Key(*cmd, kDeleteKey);
    EXPECT_EQ(cmd->VertexCount(), 2u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterVertexDELETEDeleteLastVertex);
    MoveAndClick(*cmd, 30, 0);
    RightClick(*cmd);
    ASSERT_EQ(Polys().size(), 1u);
    ExpectPoints(ReadPolyRecord(*Polys().back()), {{0, 0, 0}, {10, 7, 0}, {30, 0, 0}});

    // With no vertex in, Delete deletes the entity the edit bar shows: the
    // new curve.
    ASSERT_EQ(dwg->Entities()->GetEditBarEntity(), Polys().back());
    Key(*cmd, kDeleteKey);
    EXPECT_TRUE(Polys().empty());
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterVertex);
}

TEST_F(KtCmdCurveTest, OpenCloseClosesTheCurve)
{
    struct Case {
        const char* name;
        int openClose;
        bool closed;
    } cases[] = {{"open", 0, false}, {"closed", 1, true}, {"seven from a file: closed", 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetOpenClose(c.openClose);
        auto cmd = Curve<KtCmd_CurveFitted>(kCmdCurveFitted);
        // The closed flag is on the rubber band as soon as the command starts, before a first
        // vertex is in.
        EXPECT_EQ(cmd->GetRubberbandFlags() & kRbClosed, c.closed ? kRbClosed : 0u);
        for (double x : {0, 10, 20})
            MoveAndClick(*cmd, x, x == 10 ? 9 : 0);
        RightClick(*cmd);
        ASSERT_EQ(Polys().size(), 1u);
        EXPECT_EQ((ReadPolyRecord(*Polys().back()).flags & KtGePoly::kClosed) != 0, c.closed);
        EXPECT_EQ(dwg->OpenClose(), c.openClose) << "the variable is kept as read";
    }
}

TEST_F(KtCmdCurveTest, TickingTheBoxClosesTheCurveBeingDrawn)
{
    dwg->SetOpenClose(0);
    auto cmd = Curve<KtCmd_CurveFitted>(kCmdCurveFitted);
    for (double x : {0, 10})
        MoveAndClick(*cmd, x, x);
    KtCtl_CurveClosed box;
    ASSERT_TRUE(box.Init());
    EXPECT_EQ(box.GetCheckState(), 0);
    box.SetCheckState(1);
    // Apply does two things checked below: it writes the drawing's variable and closes the poly of
    // the command the host reports as active. Setting the check state alone comes before that.
    box.Apply();
    EXPECT_EQ(dwg->OpenClose(), 1);
    EXPECT_TRUE(cmd->GetPoly().isClosed());
    EXPECT_EQ(cmd->GetRubberbandKind(), kRbPoly);
    EXPECT_EQ(cmd->GetRubberbandFlags(), 0x880u | 0x100u);
    // A third vertex is needed, since a right click after two builds nothing and ends the command.
    MoveAndClick(*cmd, 20, 0);
    RightClick(*cmd);
    ASSERT_EQ(Polys().size(), 1u);
    EXPECT_TRUE(ReadPolyRecord(*Polys().back()).flags & KtGePoly::kClosed);
    // And every later one.
    for (double x : {40, 50, 60})
        MoveAndClick(*cmd, x, x == 50 ? 5 : 0);
    RightClick(*cmd);
    ASSERT_EQ(Polys().size(), 2u);
    EXPECT_TRUE(ReadPolyRecord(*Polys().back()).flags & KtGePoly::kClosed);
    // Unticked, the next is open.
    box.SetCheckState(0);
    // Without an Apply the drawing's variable would still be 1, and the third curve would be
    // closed like the two before it.
    box.Apply();
    EXPECT_EQ(dwg->OpenClose(), 0);
    for (double x : {70, 80, 90})
        MoveAndClick(*cmd, x, x == 80 ? 5 : 0);
    RightClick(*cmd);
    ASSERT_EQ(Polys().size(), 3u);
    EXPECT_FALSE(ReadPolyRecord(*Polys().back()).flags & KtGePoly::kClosed);
}

TEST_F(KtCmdCurveTest, BoxShowsTheVariableWithTheCommandsIcons)
{
    dwg->SetOpenClose(7);
    auto spline = Curve<KtCmd_CurveSpline>(kCmdCurveSpline);
    KtCtl_CurveClosed box;
    ASSERT_TRUE(box.Init());
    // Any non-zero value, here 7, has to show as ticked, which is check state 1.
    EXPECT_EQ(box.GetCheckState(), 1);
}

TEST_F(KtCmdCurveTest, VertexLimitFinishesTheCurve)
{
    SetMaxVertices(325);
    auto cmd = Curve<KtCmd_CurveFitted>(kCmdCurveFitted);
    // No right click follows: the 325th vertex itself finishes the curve. The x value grows with
    // every click, so none is refused as coinciding.
    for (int i = 0; i < 325; ++i)
        MoveAndClick(*cmd, i, (i % 2) * 3.0);
    ASSERT_EQ(Polys().size(), 1u);
    EXPECT_EQ(ReadPolyRecord(*Polys().back()).count, 325u);
    EXPECT_EQ(cmd->VertexCount(), 0u);
    EXPECT_EQ(cmd->destroyed, 0) << "the command waits for the next curve";
    // The largest limit is taken as it stands.
    SetMaxVertices(32000);
    auto big = Curve<KtCmd_CurveSpline>(kCmdCurveSpline);
    for (int i = 0; i < 400; ++i)
        MoveAndClick(*big, i, (i % 3) * 2.0);
    // All 400 vertices are still in the unfinished curve, so the limit of 325 no longer applies
    // once 32000 is set.
    EXPECT_EQ(big->VertexCount(), 400u);
}

TEST_F(KtCmdCurveTest, EditBarSetAndTheLastMethod)
{
    auto cmd = Curve<KtCmd_CurveSpline>(kCmdCurveSpline);
    ASSERT_FALSE(bar.sets.empty());
    EXPECT_EQ(bar.sets.back(), kCmdCurveSpline);
    const std::vector<int> expected{kCtlCurveMethodMenu, kCtlPolyDivider, kCtlClosedCurve, kCtlPolyWidth,
        kCtlPolyMessage};
    // Comparing whole vectors also fixes the order of the controls on the bar.
    EXPECT_EQ(bar.controls, expected);
    EXPECT_EQ(CAD_GetLastCurveMethod(), kCmdCurveSpline);
    auto fitted = Curve<KtCmd_CurveFitted>(kCmdCurveFitted);
    // Starting a command is enough to change the last method; no curve has been drawn here.
    EXPECT_EQ(CAD_GetLastCurveMethod(), kCmdCurveFitted);
}

} // namespace
