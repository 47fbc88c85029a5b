// The stretch, flip, clean, isometric and resize commands as the view drives
// them: what a rectangle and a triangle marquee move, copy mode, a repeated
// stretch on the moved marquee, one undo step each, the flip of each kind,
// the clean-up of the selection and the isometric matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/CAD_Marquee.h"
#include "core/edit/CAD_TranIsometric.h"
#include "core/edit/KtCmd_ResizeDrawing.h"
#include "core/edit/KtCmd_TransformEdit.h"
#include "core/edit/KtCmd_TransformStretch.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/CAD_Ent.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtCtlSimple.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDbPoly.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeMatrix.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

constexpr double kTol = 1e-9;
// The cosine of 30 degrees to 13 digits. It is off by about 4e-14, well within the 1e-12 that the
// matrix tests allow.
constexpr double kC = 0.8660254037844;

class StretchHost : public KtEditDrawingHost {
public:
    // Commands that are posted are only noted here and never run, so a test plays their return
    // itself, for example by calling Pop.
    void PostCommand(int id, int) override { posted.push_back(id); }
    std::vector<int> posted;
};

class NoControls {
public:
    // Makes no control for any id. The bar still records which ids were asked for, which is all
    // the resize test needs, and the commands have to work without controls.
    static KtCtl* Make(int) { return nullptr; }
};

class KtCmdTransformStretchTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        // The selection factory goes in before the base SetUp and comes out after the base
        // TearDown, so it is in force for as long as the base's drawing is in use. The drawing's
        // KtSets, fetched below, depends on it.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        KtEditDrawingTest::SetUp();
        stretchHost.dwg = dwg.get();
        stretchHost.activeView = view.get();
        // This host replaces the one the base set up, so it needs the same drawing and view, which
        // exist only after the base SetUp.
        m_hostBefore = KtSetCmdHost(&stretchHost);
        m_barBefore = KtSetEditBarFace(&bar);
        dwg->UndoClear();
        for (int id : {51, 52, 53, 167, 199, 207, 703})
            commands.rows[id].flags = CMF_EDIT | CMF_PRIMARY;
        stack = std::make_unique<KtCmdStack>();
        // A plain command at the bottom gives the stack something active beneath the commands the
        // tests push, so one that ends uncovers it.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
        sets = KtDwgGetSets(dwg.get());
        ASSERT_NE(sets, nullptr);
    }
    void TearDown() override
    {
        // The stack goes first, while the bar, host, view and drawing that its commands were given
        // still exist. The globals are then put back in the reverse order of SetUp.
        stack.reset();
        KtSetEditBarFace(m_barBefore);
        KtSetCmdHost(m_hostBefore);
        KtEditDrawingTest::TearDown();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    // The command of id made by the factory from its class name and pushed.
    KtCmd* BeginId(int id)
    {
        // Goes the way a command id takes: table row, class name, registered creator. A gap at any
        // step gives null and nothing is pushed.
        const KtCommandRow* row = KtCommandTableRow(id);
        const KtCmdCreator make = row && row->className ? KtFindCommandClass(row->className) : nullptr;
        KtCmd* cmd = make ? make() : nullptr;
        if (!cmd)
            return nullptr;
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        if (!stack->Create(id, id, cmd, 0, 0, 0))
            return nullptr;
        // A command that finishes in its start is no longer the active one, so null also means
        // "done at once", which the flip and clean tests rely on. The pointer is only compared
        // here, because the object may already be gone.
        return stack->GetActiveCommand() == cmd ? cmd : nullptr;
    }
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
    static std::vector<KtGePoint3d> Points(const KtDbEntity* e)
    {
        KtGePoly p;
        // A failed read gives an empty vector, which the size checks in the tests catch before
        // they index it.
        if (CAD_EntGetPoly(nullptr, e, &p) != KT_STATUS_OK || !p.m_points)
            return {};
        // The points are copied out, so a result keeps its values when the entity is stretched or
        // undone later.
        return std::vector<KtGePoint3d>(p.m_points, p.m_points + p.m_count);
    }
    static void ExpectPoint(const KtGePoint3d& got, double x, double y)
    {
        EXPECT_NEAR(got.x, x, kTol);
        EXPECT_NEAR(got.y, y, kTol);
    }
    static void ExpectLine(const KtDbEntity* e, double x0, double y0, double x1, double y1)
    {
        const auto* line = dynamic_cast<const KtDbLine*>(e);
        // An ASSERT in a helper leaves only the helper. The calling test goes on after the
        // failure, here and in Box and Polygon.
        ASSERT_NE(line, nullptr);
        ExpectPoint(line->startPoint(), x0, y0);
        ExpectPoint(line->endPoint(), x1, y1);
    }
    void Box(double x0, double y0, double x1, double y1)
    {
        ASSERT_EQ(CAD_MarqueeSetWC(dwg.get(), KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0)), 1);
    }
    void Polygon(std::vector<KtGePoint3d> pts)
    {
        ASSERT_EQ(CAD_MarqueeSetPolygon(dwg.get(), pts.data(), nullptr, static_cast<int>(pts.size()), nullptr), 1);
    }
    // The from and to clicks of a stretch.
    void Stretch(KtCmd& cmd, double x0, double y0, double x1, double y1, unsigned keys = 0)
    {
        // The stretch vector is the second click minus the first: (10, 0) to (13, 4) moves by (3,
        // 4). Keys go with the second click only, since that is where copy mode is read.
        Click(cmd, x0, y0);
        Click(cmd, x1, y1, keys);
    }

    StretchHost stretchHost;
    KtEditControlsBar bar{NoControls::Make};
    std::unique_ptr<KtCmdStack> stack;
    KtSets* sets = nullptr;

private:
    KtCmdHost* m_hostBefore = nullptr;
    KtControlBarFace* m_barBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
};

TEST_F(KtCmdTransformStretchTest, FactoryMakesTheCommandsOfTheirIds)
{
    // There is no marquee here, yet the command stays active while it waits for one, so BeginId
    // can return it.
    EXPECT_NE(dynamic_cast<KtCmd_TransformStretch*>(BeginId(kCmdTransformStretch)), nullptr);
}

TEST_F(KtCmdTransformStretchTest, WithoutAMarqueeTheIrregularMarqueeIsStartedFirst)
{
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(stretchHost.posted, std::vector<int>{kCmdSelectMarquee});
    // Back from the marquee command without a marquee: the stretch ends.
    EXPECT_EQ(cmd->Pop(0, 0), 0);
    // Only the pointer is compared, as the command may no longer exist once it has left the stack.
    EXPECT_NE(stack->GetActiveCommand(), cmd);
}

TEST_F(KtCmdTransformStretchTest, WithAMarqueeTheStretchAsksForItsFromPoint)
{
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    EXPECT_TRUE(stretchHost.posted.empty());
    EXPECT_EQ(cmd->GetPrompt(), 50050u);
    // The same call gives 0 when there is no marquee. With one, the command carries on and takes
    // the from point.
    EXPECT_EQ(cmd->Pop(0, 0), 1);
    Click(*cmd, 10, 0);
    EXPECT_EQ(cmd->GetPrompt(), 50061u);
}

// A rectangle marquee over x 8..12, y -2..2, stretched by (3, 4).
TEST_F(KtCmdTransformStretchTest, RectangleMarqueeMovesWhatLiesInsideOnly)
{
    // Only (10, 0) lies in the marquee, so this line is pulled longer to (13, 4) while its start
    // stays put.
    KtDbLine* oneEnd = Line(0, 0, 10, 0);
    // Both ends lie inside, so the whole line shifts: (9, 1) becomes (12, 5) and (11, 1) becomes
    // (14, 5).
    KtDbLine* bothEnds = Line(9, 1, 11, 1);
    // This line passes through the marquee, but its ends at y -5 and 5 are outside. Defining
    // points decide, not crossings, so it must not move.
    KtDbLine* crossing = Line(9, -5, 9, 5);
    KtDbLine* outside = Line(50, 50, 60, 60);
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    Stretch(*cmd, 10, 0, 13, 4);
    ExpectLine(oneEnd, 0, 0, 13, 4);
    ExpectLine(bothEnds, 12, 5, 14, 5);
    ExpectLine(crossing, 9, -5, 9, 5);
    ExpectLine(outside, 50, 50, 60, 60);
    EXPECT_EQ(InDrawing().size(), 4u);
    // Ready for the next stretch, as one undo step.
    EXPECT_EQ(cmd->GetPrompt(), 50050u);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // A single undo has to restore both lines, which shows that all entities of one stretch share
    // one step.
    ASSERT_EQ(dwg->Undo(true), 1);
    ExpectLine(oneEnd, 0, 0, 10, 0);
    ExpectLine(bothEnds, 9, 1, 11, 1);
}

// A triangle marquee (8, -2), (12, -2), (8, 2) and its rectangle select
// differently: (11.5, 1.5) lies in the rectangle, outside the triangle.
TEST_F(KtCmdTransformStretchTest, TriangleMarqueeMovesOnlyTheVerticesInsideIt)
{
    // The triangle's slanted side is the line x + y = 10. The vertex (9, 0) has the sum 9 and is
    // inside; (11.5, 1.5) has the sum 13 and is outside, though both lie in the rectangle around
    // the triangle.
    KtDbPoly* poly = Poly({{0, 0, 0}, {9, 0, 0}, {11.5, 1.5, 0}, {20, 0, 0}}, false);
    Polygon({{8, -2, 0}, {12, -2, 0}, {8, 2, 0}});
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    Stretch(*cmd, 9, 0, 10, 2);
    const std::vector<KtGePoint3d> triangle = Points(poly);
    ASSERT_EQ(triangle.size(), 4u);
    ExpectPoint(triangle[0], 0, 0);
    ExpectPoint(triangle[1], 10, 2);
    ExpectPoint(triangle[2], 11.5, 1.5);
    ExpectPoint(triangle[3], 20, 0);
    ASSERT_EQ(dwg->Undo(true), 1);

    // The box replaces the triangle while the same command is still running, so the second stretch
    // shows that the marquee is read anew each time. Now the third vertex moves too, by (1, 2) to
    // (12.5, 3.5).
    Box(8, -2, 12, 2);
    Stretch(*cmd, 9, 0, 10, 2);
    const std::vector<KtGePoint3d> box = Points(poly);
    ASSERT_EQ(box.size(), 4u);
    ExpectPoint(box[1], 10, 2);
    ExpectPoint(box[2], 12.5, 3.5);
}

TEST_F(KtCmdTransformStretchTest, CtrlAtTheToPointAddsStretchedCopies)
{
    KtDbLine* oneEnd = Line(0, 0, 10, 0);
    KtDbLine* outside = Line(50, 50, 60, 60);
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    Stretch(*cmd, 10, 0, 13, 4, kEvtKeyCtrl);
    ExpectLine(oneEnd, 0, 0, 10, 0);
    ExpectLine(outside, 50, 50, 60, 60);
    const std::vector<KtDbEntity*> now = InDrawing();
    // Two originals and one copy: the line with no point in the marquee is not duplicated.
    ASSERT_EQ(now.size(), 3u);
    int copies = 0;
    // The copy is found by ruling out the originals, so the test does not depend on where in the
    // list it was added.
    for (KtDbEntity* e : now)
        if (e != oneEnd && e != outside) {
            ExpectLine(e, 0, 0, 13, 4);
            ++copies;
        }
    EXPECT_EQ(copies, 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(InDrawing().size(), 2u);
}

TEST_F(KtCmdTransformStretchTest, TranCopyMakesCopiesWithoutCtrl)
{
    KtDbLine* oneEnd = Line(0, 0, 10, 0);
    // No key is held and this bar has no copy box, so the drawing's own setting is what makes the
    // copy.
    dwg->SetTranCopy(1);
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    Stretch(*cmd, 10, 0, 13, 4);
    ExpectLine(oneEnd, 0, 0, 10, 0);
    EXPECT_EQ(InDrawing().size(), 2u);
}

// The marquee moves with the stretch: the second stretch by the same vector
// takes the end the first one moved.
TEST_F(KtCmdTransformStretchTest, RepeatedStretchWorksOnTheMovedMarquee)
{
    KtDbLine* oneEnd = Line(0, 0, 10, 0);
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    Stretch(*cmd, 10, 0, 13, 4);
    KtGeBox2d moved;
    ASSERT_EQ(dwg->GetMarqueeWC(moved), 1);
    // The box 8..12 by -2..2 moved by (3, 4) is 11..15 by 2..6.
    EXPECT_NEAR(moved.Min().x, 11, kTol);
    EXPECT_NEAR(moved.Min().y, 2, kTol);
    EXPECT_NEAR(moved.Max().x, 15, kTol);
    EXPECT_NEAR(moved.Max().y, 6, kTol);
    // The line's end is now at (13, 4), inside the moved box but beyond the old one, which ended
    // at x = 12. Had the marquee stayed, this stretch would find nothing to move.
    Stretch(*cmd, 13, 4, 16, 8);
    ExpectLine(oneEnd, 0, 0, 16, 8);
    // Two steps: one undo goes back to the first stretch.
    ASSERT_EQ(dwg->Undo(true), 1);
    ExpectLine(oneEnd, 0, 0, 13, 4);
}

TEST_F(KtCmdTransformStretchTest, TheMovedIrregularMarqueeMovesItsPoints)
{
    KtDbPoly* poly = Poly({{0, 0, 0}, {9, 0, 0}, {20, 0, 0}}, false);
    Polygon({{8, -2, 0}, {12, -2, 0}, {8, 2, 0}});
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    Stretch(*cmd, 9, 0, 10, 2);
    const std::vector<AcGePoint3d>& marquee = dwg->MarqueePoints(false);
    // Checked before the second stretch, which moves the marquee again. Each corner has gone by
    // (1, 2), so the slanted side is now x + y = 13.
    ASSERT_EQ(marquee.size(), 3u);
    ExpectPoint(marquee[0], 9, 0);
    ExpectPoint(marquee[1], 13, 0);
    ExpectPoint(marquee[2], 9, 4);
    // The vertex is at (10, 2) with the sum 12: inside the moved triangle, outside the first one,
    // whose limit was 10. It moves on to (11, 4).
    Stretch(*cmd, 10, 2, 11, 4);
    ExpectPoint(Points(poly)[1], 11, 4);
}

TEST_F(KtCmdTransformStretchTest, SelectionKeepsTheStretchToItsEntities)
{
    KtDbLine* chosen = Line(9, 1, 11, 1);
    KtDbLine* other = Line(0, 0, 10, 0);
    // With something selected, only that is stretched. The other line's end at (10, 0) is in the
    // marquee as well and would move otherwise.
    ASSERT_TRUE(sets->UserAdd(chosen, false));
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    Stretch(*cmd, 10, 0, 13, 4);
    ExpectLine(chosen, 12, 5, 14, 5);
    ExpectLine(other, 0, 0, 10, 0);
}

TEST_F(KtCmdTransformStretchTest, AMarqueeGoneAtTheToPointStretchesNothing)
{
    KtDbLine* oneEnd = Line(0, 0, 10, 0);
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 10, 0);
    // The marquee goes between the two clicks, so finding one at the first click is no promise for
    // the second.
    dwg->ClearMarquee();
    Click(*cmd, 13, 4);
    ExpectLine(oneEnd, 0, 0, 10, 0);
    // A stretch that changes nothing must leave no empty step behind, or the user's next undo
    // would appear to do nothing.
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    EXPECT_EQ(cmd->GetPrompt(), 50050u);
}

// An undo between the from and the to point frees nothing the stretch holds:
// the to point works on the drawing as it is then.
TEST_F(KtCmdTransformStretchTest, UndoBetweenTheTwoPointsLeavesNothingHeld)
{
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    // This line is added inside an undo step and with flag 0, so the undo below takes it out
    // again. The line made by Line() stays, as the count of one after the undo confirms.
    dwg->UndoOpen("add");
    KtDbLine* added = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0));
    added->AddToDwg(dwg->EntityHost(), nullptr, 0);
    KtDbLine* kept = Line(9, 1, 11, 1);
    Click(*cmd, 10, 0);
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(InDrawing().size(), 1u);
    // If the command had kept entities from the first click, it would now use one that the undo
    // removed. From here on the pointer added must not be used either.
    Click(*cmd, 13, 4);
    ExpectLine(kept, 12, 5, 14, 5);
}

// The edit bar showing the copy box, as the bar finds its check boxes.
class CopyBoxBar : public KtEditControlsBar {
public:
    CopyBoxBar() : KtEditControlsBar(NoControls::Make) {}
    // Answers for the copy box alone and gives null for any other id. The box is a member, so it
    // lives exactly as long as the bar.
    KtCtl* FindCheckBox(int id) override { return id == 2440 ? &box : nullptr; }
    KtCtlCheckBox box{2440};
};

// Ctrl going down sets the copy box, going up gives it the drawing's
// TranCopy again; the stretch then copies by the box.
TEST_F(KtCmdTransformStretchTest, CtrlKeepsTheCopyBoxInStepAndTheBoxDecidesTheCopy)
{
    CopyBoxBar copyBar;
    // copyBar is a local, so the earlier bar has to be put back before the test ends and copyBar
    // is destroyed.
    KtControlBarFace* before = KtSetEditBarFace(&copyBar);
    KtDbLine* oneEnd = Line(0, 0, 10, 0);
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    KtEvent ctrl(view.get(), 0);
    // 0x11 is the Windows virtual-key code of the Ctrl key.
    ctrl.SetKey(0x11, 1, 0, 0);
    cmd->KeyDown(&ctrl);
    EXPECT_EQ(copyBar.box.GetCheckState(), 1);
    cmd->KeyUp(&ctrl);
    // TranCopy is still off here, so letting go of Ctrl clears the box. Once the setting is on,
    // the same pair of key events leaves the box ticked.
    EXPECT_EQ(copyBar.box.GetCheckState(), 0);
    dwg->SetTranCopy(1);
    cmd->KeyDown(&ctrl);
    cmd->KeyUp(&ctrl);
    EXPECT_EQ(copyBar.box.GetCheckState(), 1);
    // Any other key brings the box in step too: Ctrl up, so TranCopy.
    KtEvent other(view.get(), 0);
    other.SetKey('A', 1, 0, 0);
    dwg->SetTranCopy(0);
    cmd->KeyUp(&other);
    EXPECT_EQ(copyBar.box.GetCheckState(), 0);
    // The box, not TranCopy, decides the stretch: set by hand, it copies.
    copyBar.box.SetCheckState(1);
    // Ctrl is up and TranCopy is 0, so the ticked box is the only thing left that can ask for a
    // copy.
    Stretch(*cmd, 10, 0, 13, 4);
    ExpectLine(oneEnd, 0, 0, 10, 0);
    EXPECT_EQ(InDrawing().size(), 2u);
    KtSetEditBarFace(before);
}

class EscapeUi : public PfTestUi {
public:
    // Escape counts as held down at every query, so the very first check in the stretch sees it.
    bool IsEscapeDown() override { return true; }
};

// Escape confirmed stops the walk before the first entity: nothing changes.
TEST_F(KtCmdTransformStretchTest, EscapeConfirmedStopsTheStretch)
{
    KtDbLine* oneEnd = Line(0, 0, 10, 0);
    Box(8, -2, 12, 2);
    KtCmd* cmd = BeginId(kCmdTransformStretch);
    ASSERT_NE(cmd, nullptr);
    // Made only after the command has started, so it takes part in the stretch alone. The Yes
    // answer confirms the question about aborting.
    EscapeUi ui;
    ui.answer = PfMessageAnswer::Yes;
    Stretch(*cmd, 10, 0, 13, 4);
    ExpectLine(oneEnd, 0, 0, 10, 0);
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes[0].text, "Do you want to abort this function?");
    EXPECT_EQ(InDrawing().size(), 1u);
}

// ---- Flip -------------------------------------------------------------------------------

TEST_F(KtCmdTransformStretchTest, FlipReversesLinesAndPolylinesAndComplementsArcs)
{
    KtDbLine* line = Line(1, 2, 5, 7);
    KtDbPoly* poly = Poly({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, false);
    const double pi = 3.141592653589793;
    // An arc of radius 2 from 45 to 135 degrees. Its complement starts at 135 and runs on round to
    // 45.
    auto* arc = Add(new KtDbArc(KtGePoint3d(10, 10, 0), 2, KtGeAngle(0.25 * pi), KtGeAngle(0.75 * pi)));
    for (KtDbEntity* e : std::initializer_list<KtDbEntity*>{line, poly, arc})
        ASSERT_TRUE(sets->UserAdd(e, false));
    KtCmd* cmd = BeginId(kCmdTransformFlip);
    EXPECT_EQ(cmd, nullptr); // done and ended in its start
    ExpectLine(line, 5, 7, 1, 2);
    const std::vector<KtGePoint3d> p = Points(poly);
    ASSERT_EQ(p.size(), 3u);
    ExpectPoint(p[0], 4, 3);
    ExpectPoint(p[2], 0, 0);
    KtDwgAddDrawing add(*dwg);
    KtGeCircArc2d flipped;
    ASSERT_EQ(CAD_EntGetArc(&add, arc, &flipped), KT_STATUS_OK);
    // The rest of the circle: from 3/4 pi round to 1/4 pi.
    EXPECT_NEAR(double(flipped.StartAng()), 0.75 * pi, 1e-9);
    // The end angle may come back as pi/4 or a full turn away from it. Adding 2 pi and taking the
    // remainder brings 0.25, 2.25 and -1.75 pi all to 0.25 pi.
    EXPECT_NEAR(std::fmod(double(flipped.EndAng()) + 2 * pi, 2 * pi), 0.25 * pi, 1e-9);
    // One step, and flipping the arc twice gives it back.
    BeginId(kCmdTransformFlip);
    // The selection outlasts the command, so the second flip worked on the same three entities.
    KtGeCircArc2d twice;
    ASSERT_EQ(CAD_EntGetArc(&add, arc, &twice), KT_STATUS_OK);
    EXPECT_NEAR(double(twice.StartAng()), 0.25 * pi, 1e-9);
    EXPECT_NEAR(double(twice.EndAng()), 0.75 * pi, 1e-9);
    // Two flips are two steps, so two undos must both succeed before the line is back at its
    // start.
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(dwg->Undo(true), 1);
    ExpectLine(line, 1, 2, 5, 7);
}

TEST_F(KtCmdTransformStretchTest, FlipLeavesClosedPolylinesAsTheyAre)
{
    KtDbPoly* square = Poly({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
    ASSERT_TRUE(sets->UserAdd(square, false));
    BeginId(kCmdTransformFlip);
    const std::vector<KtGePoint3d> p = Points(square);
    ASSERT_EQ(p.size(), 4u);
    // Reversing the vertices would put (4, 4) or (0, 4) second, so this one point is enough to
    // show that the order was kept.
    ExpectPoint(p[1], 4, 0);
}

// ---- Clean ------------------------------------------------------------------------------

TEST_F(KtCmdTransformStretchTest, CleanTakesRedundantVerticesOutAndDropsWhatIsDeleted)
{
    // Two of the six vertices are redundant: (2, 0) lies on the straight run from (0, 0) to (4,
    // 0), and the last one repeats the first of a polygon that is closed anyway.
    KtDbPoly* square = Poly({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}, true);
    // Both vertices coincide, so nothing is left to draw and the clean-up deletes the whole
    // entity.
    KtDbPoly* point = Poly({{3, 3, 0}, {3, 3, 0}}, false);
    ASSERT_TRUE(sets->UserAdd(square, false));
    ASSERT_TRUE(sets->UserAdd(point, false));
    EXPECT_EQ(BeginId(kCmdTransformClean), nullptr);
    const std::vector<KtGePoint3d> p = Points(square);
    ASSERT_EQ(p.size(), 4u);
    ExpectPoint(p[1], 4, 0);
    EXPECT_EQ(InDrawing().size(), 1u);
    // The deleted entity has to leave the selection as well, or the set would go on pointing at
    // something no longer in the drawing.
    EXPECT_EQ(sets->GetSet(0)->Entities(), std::vector<KtDbEntity*>{square});
    ASSERT_EQ(dwg->Undo(true), 1);
    EXPECT_EQ(InDrawing().size(), 2u);
}

// ---- Isometric --------------------------------------------------------------------------

struct IsoCase {
    const char* name;
    // A function and not a matrix, so that the face is read when the test runs and not when the
    // list of cases is built.
    KtGeMatrix2d (*face)();
    double expected[4][2]; // the unit square's corners
};

KtGeMatrix2d Top() { return KtGeMatrix2d::kIsoTop; }
KtGeMatrix2d Right() { return KtGeMatrix2d::kIsoRight; }
// Written out by rows: x' = c x and y' = y - x/2.
KtGeMatrix2d Left() { return KtGeMatrix2d(kC, 0, 0, -0.5, 1, 0, 0, 0, 1); }

class IsometricMatrixTest : public ::testing::TestWithParam<IsoCase> {};

// x' and y' by the faces' closed forms: top c(x - y), (x + y)/2; left c x,
// y - x/2; right c x, y + x/2.
TEST_P(IsometricMatrixTest, MapsTheUnitSquare)
{
    const IsoCase& c = GetParam();
    const KtGeMatrix3d m = CAD_TranIsometricMatrix(c.face(), KtGePoint3d(0, 0, 0));
    // The corners are in the same order as each case's expected values. For the top face (1, 1)
    // gives c(1 - 1) = 0 and (1 + 1)/2 = 1, so its third entry is (0, 1).
    const double square[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        KtGePoint3d p(square[i][0], square[i][1], 0);
        p.transformBy(m);
        EXPECT_NEAR(p.x, c.expected[i][0], 1e-12) << i;
        EXPECT_NEAR(p.y, c.expected[i][1], 1e-12) << i;
        EXPECT_NEAR(p.z, 0, 1e-12) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, IsometricMatrixTest,
    ::testing::Values(IsoCase{"Top", Top, {{0, 0}, {kC, 0.5}, {0, 1}, {-kC, 0.5}}},
        IsoCase{"Left", Left, {{0, 0}, {kC, -0.5}, {kC, 0.5}, {0, 1}}},
        IsoCase{"Right", Right, {{0, 0}, {kC, 0.5}, {kC, 1.5}, {0, 1}}}),
    [](const ::testing::TestParamInfo<IsoCase>& info) { return std::string(info.param.name); });

// About an origin the projection keeps z and adds the origin's z.
TEST(IsometricMatrix, AboutAnOriginKeepsZAndAddsTheOriginsZ)
{
    // The point (3, 3) is (1, 0) away from the origin, which the top face turns into (c, 0.5).
    // Adding the origin back gives (2 + c, 3.5). The height is not measured from the origin first,
    // so 1 becomes 1 + 5 = 6.
    const KtGeMatrix3d m = CAD_TranIsometricMatrix(KtGeMatrix2d::kIsoTop, KtGePoint3d(2, 3, 5));
    KtGePoint3d p(3, 3, 1);
    p.transformBy(m);
    EXPECT_NEAR(p.x, 2 + kC, 1e-12);
    EXPECT_NEAR(p.y, 3 + 0.5, 1e-12);
    EXPECT_NEAR(p.z, 1 + 5, 1e-12);
}

TEST_F(KtCmdTransformStretchTest, IsoTopProjectsTheSelectionAboutTheClickedOrigin)
{
    KtDbPoly* square = Poly({{10, 10, 0}, {11, 10, 0}, {11, 11, 0}, {10, 11, 0}}, true);
    ASSERT_TRUE(sets->UserAdd(square, false));
    KtCmd* cmd = BeginId(kCmdTransformIsoTop);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->GetPrompt(), 50055u);
    // Only the button press is sent. The command does its work and ends within it, so cmd must not
    // be called afterwards; below it is only compared.
    KtEvent event = ClickAt(view.get(), 10, 10);
    cmd->SendLBDown(&event);
    const std::vector<KtGePoint3d> p = Points(square);
    ASSERT_EQ(p.size(), 4u);
    ExpectPoint(p[0], 10, 10);
    // The corner (11, 10) is (1, 0) from the clicked origin and goes to (c, 0.5) from it. The
    // opposite corner, at (1, 1), goes to (0, 1), which is (10, 11).
    ExpectPoint(p[1], 10 + kC, 10.5);
    ExpectPoint(p[2], 10, 11);
    ExpectPoint(p[3], 10 - kC, 10.5);
    EXPECT_NE(stack->GetActiveCommand(), cmd);
    ASSERT_EQ(dwg->Undo(true), 1);
    ExpectPoint(Points(square)[1], 11, 10);
}

// With EffectIsoDefaultOrigin on, IsoLeft needs no click: it projects about
// the lower right corner of the selection's extent, (11, 10) here.
TEST_F(KtCmdTransformStretchTest, IsoLeftWithTheDefaultOriginProjectsAboutTheLowerRightCorner)
{
    KtDbPoly* square = Poly({{10, 10, 0}, {11, 10, 0}, {11, 11, 0}, {10, 11, 0}}, true);
    ASSERT_TRUE(sets->UserAdd(square, false));
    KtGrips* grips = KtDwgGrips(dwg.get());
    ASSERT_NE(grips, nullptr);
    // Nothing between UserAdd and the start of the command brings the grips up to date with the
    // selection, so the test does it here.
    grips->Update(0, 0);
    // The setting is shared by the whole process, so the old value is kept and put back right
    // after the command, before the results are checked.
    const bool before = KtIni::GetBool(kEffectIsoDefaultOrigin);
    KtIni::SetBool(kEffectIsoDefaultOrigin, true);
    EXPECT_EQ(BeginId(kCmdTransformIsoLeft), nullptr); // done and ended in its start
    KtIni::SetBool(kEffectIsoDefaultOrigin, before);
    const std::vector<KtGePoint3d> p = Points(square);
    ASSERT_EQ(p.size(), 4u);
    // The corner (10, 10) is (-1, 0) from the origin (11, 10). The left face gives x' = -c and y'
    // = 0 + 1/2, hence (11 - c, 10.5).
    ExpectPoint(p[0], 11 - kC, 10.5);
    ExpectPoint(p[1], 11, 10);
    ExpectPoint(p[2], 11, 11);
    ExpectPoint(p[3], 11 - kC, 11.5);
}

// ---- Resize -----------------------------------------------------------------------------

TEST_F(KtCmdTransformStretchTest, ResizeSelectsEverythingAndShowsTheSizeControls)
{
    // Neither line is selected by the test, so the two entities found in the set below were put
    // there by the command itself.
    Line(0, 0, 10, 0);
    Line(5, 5, 6, 6);
    KtCmd* cmd = BeginId(kCmdResizeDrawing);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(sets->GetSet(0)->Entities().size(), 2u);
    EXPECT_EQ(bar.calls, (std::vector<std::string>{"begin 703", "2536", "2535", "2534", "2944", "end"}));
}

} // namespace
