// The line commands as clicks enter their points: one line, chained lines
// with the Ctrl move, a line at the LineAngle to a picked line, a line
// perpendicular to a picked line or circle, refused picks and points, the
// pick found again at the second click, and one undo step per line. The
// view shows world 0..100 on 100 x 100 pixels, y up, pick radius 4 pixels.
#include "core/draw/KtCmd_Line.h"

#include <cmath>
#include <limits>

#include "core/commands/KtSnapEngine.h"
#include "core/draw/tests/KtDrawTestSupport.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbEntities.h"
#include "core/entities/KtAutoSelect.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtSnap.h"
#include "core/polys/CAD_EntAdd.h"
#include "core/polys/KtDwgAddDrawing.h"
#include "core/render/KtDC.h"
#include "geometry/hedron/KtGeHedron.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Converts degrees to radians, the unit KtGeAngle and the std trigonometric functions take here:
// 45 * kDeg is about 0.785.
constexpr double kDeg = M_PI / 180;

// A circle and an arc that every command may pick (the entities' own lists
// keep them from the line-at-an-angle command; a group's solid member, say,
// still reaches it).
class PickableCircle : public KtDbCircle {
public:
    using KtDbCircle::KtDbCircle;
    // Ignores both arguments, so whatever command asks gets the same yes. Tests use this to bring
    // a curve to a command whose own list would normally keep it out.
    int IsSelectable(std::int32_t, int) override { return 1; }
};
class PickableArc : public KtDbArc {
public:
    using KtDbArc::KtDbArc;
    int IsSelectable(std::int32_t, int) override { return 1; }
};

// Drives the line commands through their mouse handlers. A test puts entities into the drawing,
// begins a command, sends clicks and moves in world coordinates, then reads the result back from
// the drawing, the prompts, the sounds and the undo count. The helpers hold no state of their own.
class KtCmdLineTest : public KtDrawTest {
protected:
    // Gives world and pixels the same scale, so a pick radius of 4 reaches 4 world units. The base
    // SetUp has to run first because the view used here is already expected to exist. A failed
    // ASSERT in SetUp keeps googletest from running the test body on a wrong view.
    void SetUp() override
    {
        KtDrawTest::SetUp();
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
        KtIni::SetIndex(kPickRadius, 4);
    }
    // A click at world (x, y) whose pointer stands on that point.
    KtEvent At(double x, double y, bool ctrl = false)
    {
        KtEvent event(view.get(), kEvtWorldPoint);
        // Pixel rows grow downwards, so world y = 20 becomes row 80. The pixel is rounded, while
        // the world point set next keeps its fraction: x = 5.0000005 stands on pixel 5 but still
        // reaches the command unrounded.
        event.SetMouse(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(100 - y)),
            ctrl ? kEvtKeyCtrl : 0);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // Sends the button release alone, with no move before it. A test that needs the rubber band
    // updated first has to call Hover itself.
    void Click(KtCmd& cmd, double x, double y, bool ctrl = false)
    {
        KtEvent event = At(x, y, ctrl);
        cmd.LBUp(&event);
    }
    void Hover(KtCmd& cmd, double x, double y, bool ctrl = false)
    {
        KtEvent event = At(x, y, ctrl);
        cmd.Move(&event);
    }
    // A line of the drawing made as a user's step of its own.
    KtDbEntity* AddLine(const KtGePoint3d& a, const KtGePoint3d& b)
    {
        KtDwgAddDrawing add(*dwg);
        // The step is opened before the line is added, so one Undo(true) afterwards takes this
        // line away again. PickedLineGoneBeforeTheSecondClickStartsOver depends on that.
        dwg->UndoOpen("Line");
        AcGeLineSeg3d seg(a, b);
        KtDbEntity* out = nullptr;
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and do
        // not compile in a function that returns one. After a failure the caller may therefore
        // receive null.
        EXPECT_EQ(CAD_EntAddLine(&add, &seg, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    KtDbEntity* AddCircle(double x, double y, double r)
    {
        KtDwgAddDrawing add(*dwg);
        dwg->UndoOpen("Circle");
        KtGeCircArc2d circle(KtGePoint2d(x, y), r);
        KtDbEntity* out = nullptr;
        EXPECT_EQ(CAD_EntAddCircle(&add, &circle, nullptr, nullptr, &out), KT_STATUS_OK);
        return out;
    }
    // Picks out the lines by their dynamic type and keeps the order of Entities(), so circles,
    // arcs and polylines never count. A line that was itself added as something to pick does
    // count, which is why many tests expect 2 after drawing one. Call it again after an undo or
    // redo instead of keeping the old list.
    std::vector<KtDbLine*> Lines() const
    {
        std::vector<KtDbLine*> out;
        for (KtDbEntity* e : Entities())
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                out.push_back(line);
        return out;
    }
    // The newest line of the drawing, null when the drawing has none.
    KtDbLine* Newest() const
    {
        // Takes the last line in the list, so it relies on Entities() giving new entities after
        // older ones.
        const std::vector<KtDbLine*> all = Lines();
        return all.empty() ? nullptr : all.back();
    }
    // Compares x and y; z is not checked.
    static void ExpectPoint(const KtGePoint3d& p, double x, double y, double tol = 1e-9)
    {
        EXPECT_NEAR(p.x, x, tol);
        EXPECT_NEAR(p.y, y, tol);
    }
    // Looks through the status texts and then the message boxes for a part of the text, so a test
    // passes whichever of the two ways the command reports.
    bool Shown(const std::string& text) const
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

TEST_F(KtCmdLineTest, SingleLineCases)
{
    struct Case {
        const char* name;
        KtGePoint3d a, b;
        bool built;
        KtGePoint3d end; // of the built line
    } cases[] = {
        {"two clicks", {10, 20, 0}, {40, 60, 0}, true, {40, 60, 0}},
        {"end off by less than 1e-6 in x: exactly vertical", {5, 5, 0}, {5 + 5e-7, 9, 0}, true, {5, 9, 0}},
        {"end off by less than 1e-6 in y: exactly horizontal", {5, 5, 0}, {9, 5 - 4e-7, 0}, true, {9, 5, 0}},
        {"coinciding click refused", {10, 10, 0}, {10, 10, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        // Clears what earlier cases left behind, so the beep counts below belong to this case
        // alone.
        m_out.sounds.clear();
        auto cmd = Begin<KtCmd_LineSingle>(kCmdLineSingle);
        EXPECT_EQ(cmd->GetPrompt(), kIdsEnterStartpoint);
        Click(*cmd, c.a.x, c.a.y);
        EXPECT_EQ(cmd->GetPrompt(), kIdsEnterEndpoint);
        Hover(*cmd, c.b.x, c.b.y);
        Click(*cmd, c.b.x, c.b.y);
        if (!c.built) {
            EXPECT_TRUE(Lines().empty());
            EXPECT_EQ(Beeps(), 1u);
            EXPECT_EQ(cmd->NumPointsEntered(), 1u); // still waiting for the end
            EXPECT_EQ(cmd->GetPrompt(), kIdsEnterEndpoint);
            // A refused end leaves no line to look at, so the checks of the built line are
            // skipped.
            continue;
        }
        ASSERT_EQ(Lines().size(), 1u);
        KtDbLine* line = Newest();
        // Compared exactly, not within a tolerance: the second case clicks at x = 5.0000005 and
        // must come back as 5, or the line would be only nearly vertical.
        EXPECT_EQ(line->startPoint().x, c.a.x);
        EXPECT_EQ(line->startPoint().y, c.a.y);
        EXPECT_EQ(line->endPoint().x, c.end.x);
        EXPECT_EQ(line->endPoint().y, c.end.y);
        EXPECT_EQ(Beeps(), 0u);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(cmd->GetPrompt(), kIdsEnterStartpoint);
        // The new line must be the sole member of the automatic selection once the command has
        // finished it.
        EXPECT_EQ(dwg->Entities()->GetAutoSelectObject()->Members(), std::vector<KtDbEntity*>{line});
    }
}

// Four clicks make two separate lines, since the single-line command goes back to asking for a
// start after each end.
TEST_F(KtCmdLineTest, EachLineIsOneUndoStep)
{
    auto cmd = Begin<KtCmd_LineSingle>(kCmdLineSingle);
    Click(*cmd, 0, 0);
    Click(*cmd, 10, 0);
    Click(*cmd, 0, 10);
    Click(*cmd, 10, 10);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    // Ending the command adds nothing, and so no step.
    cmd->End(0, 0);
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(Lines().size(), 1u);
    // Tells which line survived: the first ends at (10, 0), the second at (10, 10), so the undo
    // must have taken the later one.
    ExpectPoint(Newest()->endPoint(), 10, 0);
}

TEST_F(KtCmdLineTest, ThicknessFromDisExtrudeNeverNoNumber)
{
    struct Case {
        const char* name;
        double extrude, thickness;
    } cases[] = {
        {"none", 0, 0},
        {"ten", 10, 10},
        {"huge kept", 1e300, 1e300},
        {"not a number: none", std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        dwg->SetdisExtrude(c.extrude);
        auto cmd = Begin<KtCmd_LineSingle>(kCmdLineSingle);
        Click(*cmd, 0, 0);
        Click(*cmd, 10, 5);
        ASSERT_EQ(Lines().size(), 1u);
        // Plain equality covers the last case too. Its expected value is 0, and a thickness left
        // at NaN would compare unequal to it.
        EXPECT_EQ(Newest()->thickness(), c.thickness);
    }
}

TEST_F(KtCmdLineTest, ZeroLengthLineIsReportedAndNotAdded)
{
    auto cmd = Begin<KtCmd_LineSingle>(kCmdLineSingle);
    // The band is set directly because clicks cannot bring a zero length this far: a second click
    // on the first point is already refused, as SingleLineCases shows. This reaches the check
    // inside AddEntity itself.
    cmd->RubberbandGeometry().line.set(KtGePoint3d(3, 3, 0), KtGePoint3d(3, 3, 0));
    KtEvent event = At(3, 3);
    EXPECT_EQ(cmd->AddEntity(&event, 0), nullptr);
    EXPECT_TRUE(Lines().empty());
    EXPECT_TRUE(Shown("Zero length line ignored."));
    // A refused line must not leave an empty undo step that the user would have to undo for
    // nothing.
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

// In the chain each click ends one line and starts the next, so three clicks give two lines. A
// click with Ctrl lifts the start to a new place, and the line after it begins there.
TEST_F(KtCmdLineTest, ChainedLinesAndTheCtrlMove)
{
    auto cmd = Begin<KtCmd_LineMultiple>(kCmdLineMultiple, 0);
    Click(*cmd, 0, 0);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterEndpointCTRLMove50073);
    Click(*cmd, 10, 0);
    Click(*cmd, 10, 10);
    Hover(*cmd, 30, 30, true);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterNewStartPoint);
    Click(*cmd, 30, 30, true); // moves the start, draws nothing
    EXPECT_EQ(Lines().size(), 2u);
    // A move without Ctrl has to bring the ordinary prompt back; the state follows the key at each
    // event and is not left over from the Ctrl click.
    Hover(*cmd, 30, 40);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterEndpointCTRLMove50073);
    Click(*cmd, 30, 40);
    const std::vector<KtDbLine*> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    const double expected[3][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {30, 30, 30, 40}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(lines[i]->startPoint(), expected[i][0], expected[i][1]);
        ExpectPoint(lines[i]->endPoint(), expected[i][2], expected[i][3]);
    }
    // Three lines, three steps: the Ctrl move changes nothing in the drawing and so adds none.
    EXPECT_EQ(dwg->UndoIsValid(), 3);
    // A click on the chain's start is refused.
    m_out.sounds.clear();
    Click(*cmd, 30, 40);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Lines().size(), 3u);
    // A changed line on the edit bar moves the chain's start.
    cmd->SaveXYZChanged(KtGePoint3d(50, 50, 0), 2371);
    // Had this second call been taken, the next line would start at (70, 70) and the check of its
    // start at (50, 50) would fail.
    cmd->SaveXYZChanged(KtGePoint3d(70, 70, 0), 9999); // not a line control: ignored
    Click(*cmd, 60, 50);
    ASSERT_EQ(Lines().size(), 4u);
    ExpectPoint(Newest()->startPoint(), 50, 50);
    ExpectPoint(Newest()->endPoint(), 60, 50);
}

TEST_F(KtCmdLineTest, AngleToAPickedLineFollowsLineAngle)
{
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(40, 50, 0));
    // Drops the step that AddLine opened, so the count of 1 at the end stands for the angled line
    // alone.
    dwg->UndoClear();
    dwg->SetLineAngle(KtGeAngle(45 * kDeg));
    auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLine);
    Click(*cmd, 30, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterPoint);
    // The end nearer the pick, the direction from it into the line.
    ExpectPoint(cmd->GetBasePoint(), 40, 50);
    // From the base (40, 50) the picked line runs left towards (0, 50), hence a direction of pi
    // and not 0.
    EXPECT_NEAR(static_cast<double>(cmd->GetReference()), M_PI, 1e-9);
    // Above right of the base: the 45 degree line, ending at the foot of
    // the pointer (52, 60) on it: base + 11 (1, 1).
    Hover(*cmd, 52, 60);
    ExpectPoint(cmd->GetLine().startPoint(), 40, 50);
    ExpectPoint(cmd->GetLine().endPoint(), 51, 61);
    // LineAngle changed to 30 degrees while the command runs: the next
    // rubber band follows at the next move, the foot of (13, 10) on
    // (cos 30, sin 30).
    dwg->SetLineAngle(KtGeAngle(30 * kDeg));
    Hover(*cmd, 53, 60);
    // The pointer stands (13, 10) from the base. Its dot product with the unit direction is the
    // distance of the foot along the line: 11.258 + 5 = 16.258, which puts the end near (54.08,
    // 58.13).
    const double t = 13 * std::cos(30 * kDeg) + 10 * std::sin(30 * kDeg);
    ExpectPoint(cmd->GetLine().endPoint(), 40 + t * std::cos(30 * kDeg), 50 + t * std::sin(30 * kDeg));
    Click(*cmd, 53, 60);
    ASSERT_EQ(Lines().size(), 2u);
    KtDbLine* made = Newest();
    // The click must store the same geometry the last move showed, so both are checked against the
    // same t.
    ExpectPoint(made->startPoint(), 40, 50);
    ExpectPoint(made->endPoint(), 40 + t * std::cos(30 * kDeg), 50 + t * std::sin(30 * kDeg));
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLine);
}

TEST_F(KtCmdLineTest, AngleBelowLeftTakesTheOtherSide)
{
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(40, 50, 0));
    dwg->SetLineAngle(KtGeAngle(45 * kDeg));
    auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
    Click(*cmd, 5, 50); // nearer the start: base (0, 50), direction 0
    ExpectPoint(cmd->GetBasePoint(), 0, 50);
    // LineAngle stays at +45 degrees; the side of the picked line on which the pointer stands
    // decides the sign. The offset (10, -10) lies on the -45 degree line itself, so the foot is
    // the pointer's own point.
    Hover(*cmd, 10, 40); // below right: the -45 degree line
    ExpectPoint(cmd->GetLine().endPoint(), 10, 40);
}

TEST_F(KtCmdLineTest, AngleToPolylineSegments)
{
    // A polyline (60, 40) - (90, 40) - (90, 70): its first segment a half
    // circle below the chord through (75, 25), its second straight.
    KtGePoint3d points[3] = {{60, 40, 0}, {90, 40, 0}, {90, 70, 0}};
    KtGeVertex vertices[3];
    // A bulge is the tangent of a quarter of the arc's angle, so 1 means 180 degrees, and positive
    // means counter-clockwise from the start vertex. It belongs to the segment that begins at its
    // vertex, here (60, 40) to (90, 40).
    vertices[0].bulge = 1;
    KtGePoly record;
    record.m_points = points;
    record.m_vertices = vertices;
    record.m_count = 3;
    record.m_flags = KtGePoly::kHasVertexData;
    auto* poly = new KtDbPoly;
    ASSERT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
    poly->SetUID(9003);
    poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    dwg->SetLineAngle(KtGeAngle(45 * kDeg));
    {
        SCOPED_TRACE("the arc segment: refused, silently");
        m_out.sounds.clear();
        auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
        // The lowest point of the half circle, centre (75, 40) less the radius 15. The pick hits
        // the polyline, but on a segment without a straight direction.
        Click(*cmd, 75, 25);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLine);
        EXPECT_EQ(Beeps(), 0u);
    }
    {
        SCOPED_TRACE("the straight segment: from its nearer end (90, 70), pointing down");
        auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
        // 5 units from (90, 70) and 25 from (90, 40), so the upper end becomes the base. From
        // there the segment runs down: 270 degrees, or 1.5 pi.
        Click(*cmd, 90, 65);
        ASSERT_EQ(cmd->NumPointsEntered(), 1u);
        ExpectPoint(cmd->GetBasePoint(), 90, 70);
        EXPECT_NEAR(static_cast<double>(cmd->GetReference()), 1.5 * M_PI, 1e-9);
    }
}

TEST_F(KtCmdLineTest, AnglePickFindingNothingLeavesNoTrace)
{
    AddCircle(30, 70, 10); // circles are not offered to this command
    // The first point lies on the circle, 10 right of its centre, and the second has nothing near
    // it. Both must end the same way: no point entered, the prompt unchanged and no beep.
    for (const KtGePoint3d& p : {KtGePoint3d(40, 70, 0), KtGePoint3d(50, 95, 0)}) {
        SCOPED_TRACE(p.x);
        m_out.sounds.clear();
        auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
        Click(*cmd, p.x, p.y);
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLine);
        EXPECT_EQ(Beeps(), 0u);
    }
}

TEST_F(KtCmdLineTest, AngleClickOnTheBaseIsRefused)
{
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(40, 50, 0));
    auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
    Click(*cmd, 30, 50);
    m_out.sounds.clear();
    // The pick at x = 30 was nearer the right end, so (40, 50) is the base and this click would
    // give a line of no length. The beep refuses the point, while the pick stays for another try.
    Click(*cmd, 40, 50);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
}

TEST_F(KtCmdLineTest, LineAngleFromAFileNeverGivesALineThatIsNoNumber)
{
    struct Case {
        const char* name;
        double angle;
        bool built;
    } cases[] = {
        {"not a number: refused", std::numeric_limits<double>::quiet_NaN(), false},
        {"infinite: refused", std::numeric_limits<double>::infinity(), false},
        {"1e300: some direction", 1e300, true},
        {"-1e300: some direction", -1e300, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FreshDrawing());
        AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(40, 50, 0));
        dwg->SetLineAngle(KtGeAngle(c.angle));
        auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
        Click(*cmd, 30, 50);
        // A bad LineAngle does not spoil the pick; it is only the second point that gets refused.
        ASSERT_EQ(cmd->NumPointsEntered(), 1u);
        Hover(*cmd, 52, 60);
        m_out.sounds.clear();
        Click(*cmd, 52, 60);
        // The picked line counts as well, so a built line makes 2 and a refused one leaves 1.
        EXPECT_EQ(Lines().size(), c.built ? 2u : 1u);
        EXPECT_EQ(Beeps(), c.built ? 0u : 1u);
        for (KtDbLine* line : Lines()) {
            EXPECT_TRUE(std::isfinite(line->endPoint().x));
            EXPECT_TRUE(std::isfinite(line->endPoint().y));
        }
        // NaN is unequal even to itself, so that case needs isnan. The others compare exactly,
        // which shows that the command works from the angle without writing a reduced one such as
        // 1e300 modulo 2 pi back to the drawing.
        EXPECT_TRUE(std::isnan(c.angle) ? std::isnan(static_cast<double>(dwg->LineAngle()))
                                         : static_cast<double>(dwg->LineAngle()) == c.angle)
            << "the variable keeps its value";
    }
}

// Both commands that first pick an entity have to cope when it leaves the drawing between the two
// clicks. They must fall back to the first prompt and draw nothing.
TEST_F(KtCmdLineTest, PickedLineGoneBeforeTheSecondClickStartsOver)
{
    for (bool perpendicular : {false, true}) {
        SCOPED_TRACE(perpendicular ? "perpendicular" : "angle");
        ASSERT_TRUE(FreshDrawing());
        AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(40, 50, 0));
        std::unique_ptr<KtCmd_Line> cmd;
        if (perpendicular)
            cmd = Begin<KtCmd_LinePerpendicular>(kCmdLinePerpendicular);
        else
            cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
        Click(*cmd, 30, 50);
        ASSERT_EQ(cmd->NumPointsEntered(), 1u);
        Hover(*cmd, 35, 70);
        ASSERT_EQ(dwg->Undo(true), 1); // the picked line is taken away
        ASSERT_TRUE(Lines().empty());
        // No move comes between the undo and this click, so the click itself has to notice that
        // the pick is gone. Relying on the last move would draw against a line no longer in the
        // drawing.
        Click(*cmd, 35, 70);
        EXPECT_TRUE(Lines().empty());
        EXPECT_EQ(cmd->NumPointsEntered(), 0u);
        EXPECT_EQ(cmd->GetPrompt(), perpendicular ? kIdsSelectLineArcOrCircle : kIdsSelectLine);
        // Redone, it is the same line again, picked anew.
        ASSERT_EQ(dwg->Redo(true), 1);
        Click(*cmd, 30, 50);
        Hover(*cmd, 35, 70);
        Click(*cmd, 35, 70);
        EXPECT_EQ(Lines().size(), 2u);
    }
}

TEST_F(KtCmdLineTest, PerpendicularToALine)
{
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(100, 50, 0));
    dwg->UndoClear();
    auto cmd = Begin<KtCmd_LinePerpendicular>(kCmdLinePerpendicular);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLineArcOrCircle);
    Click(*cmd, 30, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterPoint);
    Hover(*cmd, 60, 80);
    // The start is the pointer's foot on the picked line, not the picked point: the pick was at x
    // = 30, the foot is at x = 60.
    ExpectPoint(cmd->GetLine().startPoint(), 60, 50);
    ExpectPoint(cmd->GetLine().endPoint(), 60, 80);
    Click(*cmd, 60, 80);
    ASSERT_EQ(Lines().size(), 2u);
    ExpectPoint(Newest()->startPoint(), 60, 50);
    ExpectPoint(Newest()->endPoint(), 60, 80);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
}

// A snap engine that places every point on the line y = 50 under the
// cursor, as the Nearest snap of a horizontal line would, and that, like the
// two-point intersection with every snap mode on, takes over the click with
// its own pick of a second entity unless it is told the caller hovers.
class SecondPickSnapEngine : public KtSnapEngine {
public:
    // Without the flag bit it counts a second pick and returns 0, leaving the snap point unset.
    // With it, the cursor's pixel is mapped to world, x is kept and y is put on 50. The two
    // counters let the test tell which way the command called.
    int SnapFind(KtView* view, KtSnap* snap, KtDbEntity*, unsigned long flags) override
    {
        ++calls;
        if (!(flags & 0x200000)) {
            ++secondPicks;
            return 0;
        }
        KtGePoint3d world;
        view->MapXYZ_DCtoWC(CPoint(snap->cursor.x, snap->cursor.y), world, 0);
        snap->SetXYZ(KtGePoint3d(world.x, 50, 0));
        return 1;
    }
    int calls = 0;
    int secondPicks = 0;
};

TEST_F(KtCmdLineTest, PerpendicularPickPlacesThePointWithoutASecondPick)
{
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(100, 50, 0));
    dwg->UndoClear();
    SecondPickSnapEngine engine;
    KtSnapEngine* before = KtSetSnapEngine(&engine);
    auto cmd = Begin<KtCmd_LinePerpendicular>(kCmdLinePerpendicular);
    // The pointer stands a pixel above the line.
    KtEvent pick = At(30, 51);
    cmd->LBUp(&pick);
    // Put back before the first ASSERT. The engine is a local object, and a failing ASSERT would
    // leave the function with the global pointer still aimed at it.
    KtSetSnapEngine(before);
    // Shows that the pick asked the engine at all; otherwise a count of 0 second picks would prove
    // nothing.
    EXPECT_GE(engine.calls, 1);
    EXPECT_EQ(engine.secondPicks, 0) << "the pick started a pick of a second entity";
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsEnterPoint);
    Hover(*cmd, 60, 80);
    Click(*cmd, 60, 80);
    ASSERT_EQ(Lines().size(), 2u);
    ExpectPoint(Newest()->startPoint(), 60, 50);
    ExpectPoint(Newest()->endPoint(), 60, 80);
}

TEST_F(KtCmdLineTest, PerpendicularToACircleRunsAlongTheRadius)
{
    AddCircle(50, 50, 20);
    auto cmd = Begin<KtCmd_LinePerpendicular>(kCmdLinePerpendicular);
    Click(*cmd, 70, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetGeometryType(), 3);
    // The pointer 50 from the centre along (0.6, 0.8): the foot 20 along it.
    Hover(*cmd, 80, 90);
    Click(*cmd, 80, 90);
    ASSERT_EQ(Lines().size(), 1u);
    // Centre plus 20 along (0.6, 0.8): 50 + 12 = 62 and 50 + 16 = 66. The end stays at the
    // pointer.
    ExpectPoint(Newest()->startPoint(), 62, 66);
    ExpectPoint(Newest()->endPoint(), 80, 90);
}

TEST_F(KtCmdLineTest, PerpendicularNeverSavesPastItsMaximum)
{
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(100, 50, 0));
    auto cmd = Begin<KtCmd_LinePerpendicular>(kCmdLinePerpendicular);
    Click(*cmd, 30, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    // The pick already takes up the one point allowed, so the second click has no room. It must
    // beep, keep the count at 1 and add no line.
    cmd->SetMaxSave(1);
    m_out.sounds.clear();
    Hover(*cmd, 60, 80);
    Click(*cmd, 60, 80);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(KtCmdLineTest, PerpendicularClickOnTheCurveIsRefused)
{
    AddLine(KtGePoint3d(0, 50, 0), KtGePoint3d(100, 50, 0));
    auto cmd = Begin<KtCmd_LinePerpendicular>(kCmdLinePerpendicular);
    Click(*cmd, 30, 50);
    m_out.sounds.clear();
    Hover(*cmd, 60, 50);
    // On the picked line the foot and the pointer coincide, so the perpendicular would have no
    // length. As with the angle command, the pick is kept.
    Click(*cmd, 60, 50);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
}

TEST_F(KtCmdLineTest, EditBarSetOfEachCommand)
{
    struct Case {
        int id;
        std::vector<int> controls;
    } cases[] = {
        {kCmdLineSingle, {3687, 2345, 2373, 2369, 2371, 2368}},
        {kCmdLineMultiple, {3687, 2345, 2373, 2369, 2371, 2368}},
        {kCmdLineDouble, {3687, 2345, 2434, 2435, 2436}},
        {kCmdLineAngle, {3687, 2345, 2373, 2369, 2371, 2368, 2372}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(InitLineControls(c.id));
        EXPECT_EQ(bar.sets.back(), c.id);
        // Vector equality also fixes the order of the controls, not just which ones are present.
        EXPECT_EQ(bar.controls, c.controls);
    }
    bar.open = false;
    const size_t ends = static_cast<size_t>(bar.ends);
    EXPECT_FALSE(InitLineControls(kCmdLineSingle));
    // With the bar closed the call reports false and must return before it finishes a set, so the
    // count of ends stays as it was.
    EXPECT_EQ(static_cast<size_t>(bar.ends), ends);
}

TEST_F(KtCmdLineTest, AngleRefusesACircleTheFilterLetsThrough)
{
    // Without an end to start from, going on would draw from the base
    // point of a former pick (the origin at first).
    auto* circle = new PickableCircle(KtGePoint3d(30, 70, 0), 10);
    circle->SetUID(9001);
    circle->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
    Click(*cmd, 40, 70);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), kIdsSelectLine);
    Hover(*cmd, 60, 80);
    // Tries to go on after the refused pick. If the circle had been taken, this click would finish
    // a line; here it is just another pick that finds nothing.
    Click(*cmd, 60, 80);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(KtCmdLineTest, AngleToAnArcStartsAtItsNearerEnd)
{
    // Arc about (50, 50), radius 20, from 0 to 90 degrees; picked at 30
    // degrees, nearer its start (70, 50), where it runs up (90 degrees).
    auto* arc = new PickableArc(KtGePoint3d(50, 50, 0), 20, KtGeAngle(0), KtGeAngle(M_PI / 2));
    arc->SetUID(9002);
    arc->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    dwg->SetLineAngle(KtGeAngle(45 * kDeg));
    auto cmd = Begin<KtCmd_LineAngle>(kCmdLineAngle);
    Click(*cmd, 50 + 20 * std::cos(30 * kDeg), 50 + 20 * std::sin(30 * kDeg));
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    ExpectPoint(cmd->GetBasePoint(), 70, 50, 1e-9);
    EXPECT_NEAR(static_cast<double>(cmd->GetReference()), M_PI / 2, 1e-9);
    // Up and right of the base: the 45 degree line (90 - 45), foot of
    // (10, 12) on (1, 1) / sqrt 2.
    Hover(*cmd, 80, 62);
    Click(*cmd, 80, 62);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectPoint(Newest()->startPoint(), 70, 50);
    // The offset (10, 12) projected on the diagonal gives (10 + 12) / 2 = 11 along each axis, so
    // the end is (70 + 11, 50 + 11).
    ExpectPoint(Newest()->endPoint(), 81, 61);
}

// A drawing context that keeps what the rubber band draws.
class KtBandDC : public KtDC {
public:
    void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned flags) override
    {
        lines.push_back({a, b});
        lineFlags = flags;
    }
    void DrawHedron(const KtGeHedron& hedron, unsigned flags) override
    {
        // Keeps just the vertex count, so nothing refers to the hedron after the call. The flags
        // field likewise holds those of the latest solid.
        solids.push_back(hedron.Vertices().GetCount());
        solidFlags = flags;
    }
    std::vector<std::pair<KtGePoint3d, KtGePoint3d>> lines;
    std::vector<int> solids; // the vertex count of each solid
    unsigned lineFlags = 0, solidFlags = 0;
};

TEST_F(KtCmdLineTest, RubberBandShowsTheExtrudedLine)
{
    struct Case {
        const char* name;
        double extrude;
        size_t lines, solids;
    } cases[] = {
        {"no thickness: the line", 0, 1, 0},
        {"thickness 10: the wall", 10, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dwg->SetdisExtrude(c.extrude);
        auto cmd = Begin<KtCmd_LineSingle>(kCmdLineSingle);
        // Fills the band by hand and calls the drawing method directly, so no clicks or view are
        // involved. Each case has its own context, so its counts start at 0.
        cmd->RubberbandGeometry().line.set(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0));
        KtBandDC dc;
        EXPECT_EQ(cmd->DrawRubberbandUser(&dc, 0, nullptr), 1);
        // The two counts together rule out drawing both: a line with thickness shows the wall
        // instead of the bare line, not on top of it.
        EXPECT_EQ(dc.lines.size(), c.lines);
        EXPECT_EQ(dc.solids.size(), c.solids);
        if (c.lines) {
            EXPECT_EQ(dc.lines[0].second, KtGePoint3d(4, 0, 0));
            EXPECT_EQ(dc.lineFlags, 0x80u);
        }
        if (c.solids) {
            EXPECT_EQ(dc.solids[0], 4); // one quad: the line and its top
            EXPECT_EQ(dc.solidFlags, 0x80u);
        }
    }
}

TEST_F(KtCmdLineTest, PerpendicularToAPolylineArcAndAnEllipse)
{
    {
        SCOPED_TRACE("a polyline's arc segment: along the radius of its circle");
        // (60, 40) - (90, 40) with bulge 1: centre (75, 40), radius 15.
        KtGePoint3d points[2] = {{60, 40, 0}, {90, 40, 0}};
        KtGeVertex vertices[2];
        vertices[0].bulge = 1;
        KtGePoly record;
        record.m_points = points;
        record.m_vertices = vertices;
        record.m_count = 2;
        record.m_flags = KtGePoly::kHasVertexData;
        auto* poly = new KtDbPoly;
        ASSERT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        poly->SetUID(9004);
        poly->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        auto cmd = Begin<KtCmd_LinePerpendicular>(kCmdLinePerpendicular);
        Click(*cmd, 75, 25);
        ASSERT_EQ(cmd->NumPointsEntered(), 1u);
        // The kind of pick shows in this number: 2 for a polyline's arc, against 3 for a circle
        // and 18 for an ellipse in the other tests.
        EXPECT_EQ(cmd->GetGeometryType(), 2);
        // 30 from the centre along (0.6, -0.8): the foot 15 along it.
        Hover(*cmd, 93, 16);
        Click(*cmd, 93, 16);
        ASSERT_EQ(Lines().size(), 1u);
        // 75 + 15 * 0.6 = 84 and 40 - 15 * 0.8 = 28.
        ExpectPoint(Newest()->startPoint(), 84, 28);
        ExpectPoint(Newest()->endPoint(), 93, 16);
    }
    // Clears away the polyline and its perpendicular, so the count of one line below is the
    // ellipse's alone.
    ASSERT_TRUE(FreshDrawing());
    {
        SCOPED_TRACE("an ellipse: from its closest point");
        // The long half axis is 20 along x and the ratio 0.5 makes the short one 10, so the curve
        // passes through (70, 50) and (50, 60).
        auto* ellipse = new KtDbEllipse(KtGePoint3d(50, 50, 0), 0.5, AcGeVector3d(20, 0, 0), AcGeVector3d(0, 0, 1),
            KtGeAngle(0), KtGeAngle(2 * M_PI), 0);
        ellipse->SetUID(9005);
        ellipse->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        auto cmd = Begin<KtCmd_LinePerpendicular>(kCmdLinePerpendicular);
        Click(*cmd, 70, 50);
        ASSERT_EQ(cmd->NumPointsEntered(), 1u);
        EXPECT_EQ(cmd->GetGeometryType(), 18);
        Hover(*cmd, 50, 75);
        Click(*cmd, 50, 75);
        ASSERT_EQ(Lines().size(), 1u);
        // The pick was at the right end, yet the line starts at the top, the closest point to the
        // pointer straight above the centre. This foot is held to 1e-6, the pointer end to the
        // usual 1e-9.
        ExpectPoint(Newest()->startPoint(), 50, 60, 1e-6);
        ExpectPoint(Newest()->endPoint(), 50, 75);
    }
}

TEST_F(KtCmdLineTest, AddModeOneCollectsTheAutomaticSelection)
{
    // The offset commands add several lines in one go: mode 1 appends each
    // to the automatic selection, any other mode makes it the only member.
    auto cmd = Begin<KtCmd_LineSingle>(kCmdLineSingle);
    // One event serves all three calls: the lines come from the band, which is set anew before
    // each call, and not from the event's point.
    KtEvent event = At(0, 0);
    cmd->RubberbandGeometry().line.set(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbEntity* a = cmd->AddEntity(&event, 1);
    cmd->RubberbandGeometry().line.set(KtGePoint3d(0, 1, 0), KtGePoint3d(1, 1, 0));
    KtDbEntity* b = cmd->AddEntity(&event, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    KtAutoSelect* autoSelect = dwg->Entities()->GetAutoSelectObject();
    EXPECT_EQ(autoSelect->Members(), (std::vector<KtDbEntity*>{a, b}));
    cmd->RubberbandGeometry().line.set(KtGePoint3d(0, 2, 0), KtGePoint3d(1, 2, 0));
    KtDbEntity* c = cmd->AddEntity(&event, 0);
    // Mode 0 drops a and b from the selection, though both lines stay in the drawing.
    EXPECT_EQ(autoSelect->Members(), std::vector<KtDbEntity*>{c});
    // The mode affects the selection only; lines collected with mode 1 still get an undo step
    // each.
    EXPECT_EQ(dwg->UndoIsValid(), 3);
}

} // namespace
