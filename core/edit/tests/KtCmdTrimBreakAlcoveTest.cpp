// The break and alcove commands as the view drives them: the picks and
// prompts, the break preview's direction along lines, circles, polyline
// segments and ellipses (closed forms of the tangent), the gap cut in one
// undo step, break lengths that cut nothing; the alcove's from and to points
// moved onto the segment with the pointer, its back line at 45, 90 and 135
// degrees on either side, the refused points, a wall angle from a file, a
// polyline without room, and the lock mode given back.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/KtCmdStack.h"
#include "core/edit/KtCmd_TrimAlcove.h"
#include "core/edit/KtCmd_TrimBreak.h"
#include "core/edit/KtCtl_Trim.h"
#include "core/edit/tests/KtEditControlsBar.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbEllipse.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtDC.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtDwgUnits.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"

namespace {

// Full double precision matters here: the expected points and directions below are compared to
// within 1e-9.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// Stands in for the control bar and keeps the list of calls made on it, which the factory test
// compares entry by entry and in order.
class TrimBar : public KtEditControlsBar {
public:
    TrimBar() : KtEditControlsBar(KtTrimControlObject) {}
};

// The command host that records where the pointer was moved.
class WarpHost : public KtEditDrawingHost {
public:
    // Stores the target in pixels instead of moving a real pointer. Pixel y runs downwards, so in
    // the test view the world point (30,20) is expected as (30,80).
    bool WarpPointer(KtView*, int x, int y) override
    {
        warps.emplace_back(x, y);
        return true;
    }
    std::vector<std::pair<int, int>> warps;
};

// Plane coordinates only: the drawings here lie at z = 0, so the helpers that fill it drop z.
struct Pt {
    double x, y;
};

struct Seg {
    Pt a, b;
};

// A drawing context that keeps each line as two plane points, in the order drawn, so a test can
// check strokes by index.
class RecordingDC : public KtDC {
public:
    void DrawLine(const KtGePoint3d& a, const KtGePoint3d& b, unsigned flags) override
    {
        lines.push_back({{a.x, a.y}, {b.x, b.y}});
        // Overwritten by each line, so after a drawing call it holds the flags of the last stroke
        // only.
        lineFlags = flags;
    }
    std::vector<Seg> lines;
    unsigned lineFlags = 0;
};

// Replaces the process-wide command host, edit bar and drawing units with members of the fixture
// for one test. Those globals then point into the fixture, so they have to be put back before it
// is destroyed.
class KtCmdTrimBreakAlcoveTest : public KtEditDrawingTest {
protected:
    // The base set-up must run first, because the drawing and the view that the host is given here
    // come from it.
    void SetUp() override
    {
        KtEditDrawingTest::SetUp();
        warp.dwg = dwg.get();
        warp.activeView = view.get();
        // Each setter returns the value it replaces, which is kept for TearDown.
        m_hostBefore = KtSetCmdHost(&warp);
        m_barBefore = KtSetEditBarFace(&bar);
        m_unitsBefore = KtCurrentDrawingUnits();
        // Two decimal places give the dimension labels their form, such as 40.00" for a length of
        // 40.
        units.linearDecPrec = 2;
        KtSetCurrentDrawingUnits(&units);
        // Starts with an empty undo history, so a test that undoes one step meets its own steps
        // and none left by the set-up.
        dwg->UndoClear();
        for (int id : {182, 196})
            commands.rows[id].flags = CMF_EDIT | CMF_PRIMARY;
        // This name is looked for in the text of the message box when a polyline has no room for
        // the recess.
        commands.rows[196].name = "Trim Alcove";
        // The vertex limit is a global setting that some tests lower to single digits, so it is
        // set on the way in and again on the way out.
        KtIni::SetIndex(kMaxVertices, 4096);
        stack = std::make_unique<KtCmdStack>();
        // A plain log command forms the bottom of the stack, so there is still a command below
        // when the one under test ends.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
    }
    // The stack goes first, while the host, bar and units its commands ran with are still
    // installed. The globals follow, and the base fixture with its drawing goes last.
    void TearDown() override
    {
        stack.reset();
        KtIni::SetIndex(kMaxVertices, 4096);
        KtSetEditBarFace(m_barBefore);
        KtSetCurrentDrawingUnits(m_unitsBefore);
        KtSetCmdHost(m_hostBefore);
        KtEditDrawingTest::TearDown();
    }
    // Starts a command the way the program does: the id gives a table row, the row a class name,
    // and the registry a creator for that class. A missing row, class name or creator, a failed
    // start and an object of another type all give null, so callers assert on the result before
    // using it.
    template <class C>
    C* BeginId(int id)
    {
        const KtCommandRow* row = KtCommandTableRow(id);
        const KtCmdCreator make = row && row->className ? KtFindCommandClass(row->className) : nullptr;
        KtCmd* cmd = make ? make() : nullptr;
        if (!cmd)
            return nullptr;
        // View and drawing are set before the command goes onto the stack, since starting it there
        // may already need them.
        cmd->SetView(view.get());
        cmd->SetDwg(dwg.get());
        if (!stack->Create(id, id, cmd, 0, 0, 0))
            return nullptr;
        // The address is compared before the object is touched. A command that ended itself while
        // starting is no longer the active one, so it gives null and is not read by the cast.
        return stack->GetActiveCommand() == cmd ? dynamic_cast<C*>(cmd) : nullptr;
    }
    // Builds the same event as a click at that world point but hands it to Move, so the rubber
    // band follows without a point being entered.
    void MoveTo(KtCmd& cmd, double x, double y)
    {
        KtEvent event = ClickAt(view.get(), x, y);
        cmd.Move(&event);
    }
    // Sends character 27, the Escape key, straight to the command.
    void Escape(KtCmd& cmd)
    {
        KtEvent event(view.get(), 0);
        event.SetCharacter(27, 0);
        cmd.Character(&event);
    }
    // Compares addresses only, so it can still be asked about a command that Escape has just
    // ended.
    bool Active(const KtCmd* cmd) const { return stack->GetActiveCommand() == cmd; }
    // Counts the warning beeps since the start of the test. Tests that care take the count before
    // an action and compare the difference.
    int Beeps() const
    {
        int n = 0;
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }
    // Adds a polyline through the given points. The bulge applies to the first vertex alone, so
    // only the segment from point 0 to point 1 can be an arc.
    KtDbPoly* Poly(const std::vector<Pt>& pts, bool closed, double bulge0 = 0.0)
    {
        std::vector<KtGePoint3d> points;
        std::vector<KtGeVertex> vertices;
        for (const Pt& p : pts) {
            points.emplace_back(p.x, p.y, 0);
            vertices.emplace_back(0.0, 0.0, vertices.empty() ? bulge0 : 0.0, 0u);
        }
        KtGePoly record;
        record.m_count = static_cast<std::uint32_t>(points.size());
        // The record only borrows the two vectors' storage. Both must be completely filled before
        // this, as a later push could move their data and leave the record pointing at the old
        // place.
        record.m_points = points.data();
        record.m_vertices = vertices.data();
        record.m_flags = (closed ? KtGePoly::kClosed : 0u) | KtGePoly::kHasVertexData;
        auto* poly = new KtDbPoly;
        EXPECT_EQ(poly->SetPOLY(record), KT_STATUS_OK);
        return Add(poly);
    }
    // Gives an empty list for null or for an entity that is not a polyline, so a wrong result type
    // shows up as a size mismatch in ExpectPoints instead of a crash.
    static std::vector<Pt> Points(const KtDbEntity* e)
    {
        std::vector<Pt> out;
        auto* poly = dynamic_cast<const KtDbPoly*>(e);
        if (!poly)
            return out;
        for (std::uint32_t i = 0; i < poly->VertexCount(); ++i)
            out.push_back({poly->Points()[i].x, poly->Points()[i].y});
        return out;
    }
    static void ExpectPoints(const std::vector<Pt>& got, const std::vector<Pt>& want)
    {
        // A different count ends this helper before the loop can index past the shorter list. It
        // does not end the calling test, which goes on with its next statement.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-9) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-9) << i;
        }
    }

    WarpHost warp;
    TrimBar bar;
    // Lengths shown in the first linear unit (inches) with two places.
    KtDwgUnitValues units;
    std::unique_ptr<KtCmdStack> stack;

private:
    KtCmdHost* m_hostBefore = nullptr;
    KtControlBarFace* m_barBefore = nullptr;
    const KtDwgUnits* m_unitsBefore = nullptr;
};

// ---- Break ----

TEST_F(KtCmdTrimBreakAlcoveTest, TheFactoryMakesBothCommandsWithTheirControls)
{
    struct Case {
        int id;
        std::vector<std::string> calls;
    } cases[] = {{182, {"begin 0", "begin 182", "2418", "end"}}, {196, {"begin 0", "begin 196", "2417", "end"}}};
    // The call list is cleared before each start and the command is ended after it, so the calls
    // of one command do not mix with those of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        bar.calls.clear();
        KtCmd* cmd = BeginId<KtCmd>(c.id);
        ASSERT_NE(cmd, nullptr);
        EXPECT_TRUE(c.id == 182 ? dynamic_cast<KtCmd_TrimBreak*>(cmd) != nullptr
                                : dynamic_cast<KtCmd_TrimAlcove*>(cmd) != nullptr);
        EXPECT_EQ(bar.calls, c.calls);
        EXPECT_EQ(cmd->GetPrompt(), c.id == 182 ? 50096u : 50097u);
        cmd->End(0, 0);
    }
}

// Walks through one whole break: a miss, the pick of the curve, the click that places the gap, and
// the return to picking. The second click sits 3 above the line, so the gap must be centred on its
// foot and not on the click itself.
TEST_F(KtCmdTrimBreakAlcoveTest, BreakCutsTheGapAtTheClickInOneUndoStep)
{
    dwg->Variables().BreakDistance = 10;
    KtDbLine* line = Line(10, 50, 90, 50);
    auto* cmd = BeginId<KtCmd_TrimBreak>(182);
    ASSERT_NE(cmd, nullptr);
    const int beeps = Beeps();
    Click(*cmd, 50, 80); // nothing there: silently waits
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(Beeps(), beeps);
    Click(*cmd, 40, 50);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), 50037u);
    EXPECT_NE(line->IsHighlighted(), 0u);
    // The foot of (60,53) is (60,50). A break length of 10 takes 5 to either side, so the pieces
    // end at x = 55 and start again at x = 65.
    Click(*cmd, 60, 53);
    EXPECT_EQ(Beeps(), beeps);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), 50096u) << "back to picking a curve";
    std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 2u);
    // For a line, the piece that keeps the old start point comes first in the drawing and the
    // piece with the old end point second.
    auto* a = dynamic_cast<KtDbLine*>(now[0]);
    auto* b = dynamic_cast<KtDbLine*>(now[1]);
    ASSERT_TRUE(a && b);
    EXPECT_NEAR(a->startPoint().x, 10, 1e-9);
    EXPECT_NEAR(a->endPoint().x, 55, 1e-9);
    EXPECT_NEAR(b->startPoint().x, 65, 1e-9);
    EXPECT_NEAR(b->endPoint().x, 90, 1e-9);
    // One undo gives back the whole line.
    ASSERT_EQ(dwg->Undo(true), 1);
    now = InDrawing();
    ASSERT_EQ(now.size(), 1u);
    auto* back = dynamic_cast<KtDbLine*>(now[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->startPoint().x, 10, 1e-9);
    EXPECT_NEAR(back->endPoint().x, 90, 1e-9);
}

TEST_F(KtCmdTrimBreakAlcoveTest, BreakLengthsThatCannotCutBeepAndLeaveTheLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is in the list because every ordered comparison with it is false, so a test for negative
    // lengths alone would let it through. 1e300 is far beyond the line's length of 80.
    for (double gap : {-1.0, nan, 1e300}) {
        SCOPED_TRACE(gap);
        for (KtDbEntity* e : InDrawing())
            e->Delete(KtDbEntity::kAddNoUndo);
        dwg->Variables().BreakDistance = gap;
        Line(10, 50, 90, 50);
        auto* cmd = BeginId<KtCmd_TrimBreak>(182);
        ASSERT_NE(cmd, nullptr);
        const int beeps = Beeps();
        Click(*cmd, 40, 50);
        // Moving first makes the command handle the bad length for its preview as well. The single
        // beep counted below covers the move and the click together, so the move itself must stay
        // silent.
        MoveTo(*cmd, 50, 52);
        Click(*cmd, 50, 52);
        EXPECT_EQ(Beeps(), beeps + 1);
        const std::vector<KtDbEntity*> now = InDrawing();
        ASSERT_EQ(now.size(), 1u);
        auto* line = dynamic_cast<KtDbLine*>(now[0]);
        ASSERT_NE(line, nullptr);
        EXPECT_NEAR(line->startPoint().x, 10, 1e-9);
        EXPECT_NEAR(line->endPoint().x, 90, 1e-9);
        // The refused cut also drops the picked line: its highlight is gone although the command
        // has not been ended yet.
        EXPECT_EQ(line->IsHighlighted(), 0u);
        cmd->End(0, 0);
    }
    // A break length of 0 splits the line at the foot.
    for (KtDbEntity* e : InDrawing())
        e->Delete(KtDbEntity::kAddNoUndo);
    // Zero is a valid length: nothing is removed, and the two pieces share the point x = 30, which
    // is the foot of the click at (30,51).
    dwg->Variables().BreakDistance = 0;
    Line(10, 50, 90, 50);
    auto* cmd = BeginId<KtCmd_TrimBreak>(182);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 40, 50);
    Click(*cmd, 30, 51);
    const std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_NEAR(dynamic_cast<KtDbLine*>(now[0])->endPoint().x, 30, 1e-9);
    EXPECT_NEAR(dynamic_cast<KtDbLine*>(now[1])->startPoint().x, 30, 1e-9);
}

// Each case names a point to pick the curve with and a cursor position, then gives the tangent
// direction worked out by hand. On a circle or arc the tangent is the radius angle plus 90
// degrees, so a cursor at 40 degrees gives 130. The arc's cursor lies at distance 30 while the
// radius is 20, to show that the preview is centred on the cursor and not on the curve.
TEST_F(KtCmdTrimBreakAlcoveTest, ThePreviewLiesAlongTheCurveCentredOnTheCursor)
{
    const double gap = 8;
    const double r = 20;
    // At parameter t the ellipse point is (ea cos t, eb sin t) from the centre, so its tangent is
    // (-ea sin t, eb cos t). That is the pair handed to atan2 in the ellipse case.
    const double t = 1.0; // the ellipse's parameter under the cursor
    const double ea = 30, eb = 10;
    struct Case {
        const char* name;
        std::function<void()> make;
        Pt pick, cursor;
        double angle; // the preview's direction, by closed form
    } cases[] = {
        {"line", [&] { Line(10, 10, 90, 70); }, {50, 40}, {60, 30}, std::atan2(60.0, 80.0)},
        {"circle", [&] { Add(new KtDbCircle(KtGePoint3d(50, 50, 0), r)); },
            {50 + r * std::cos(30 * kDegree), 50 + r * std::sin(30 * kDegree)},
            {50 + r * std::cos(40 * kDegree), 50 + r * std::sin(40 * kDegree)}, 130 * kDegree},
        {"arc", [&] { Add(new KtDbArc(KtGePoint3d(50, 50, 0), r, KtGeAngle(0), KtGeAngle(kPi))); },
            {50, 50 + r}, {50 + 30 * std::cos(120 * kDegree), 50 + 30 * std::sin(120 * kDegree)}, 210 * kDegree},
        {"straight polyline segment", [&] { Poly({{10, 20}, {90, 20}, {90, 80}}, false); }, {50, 20}, {40, 25}, 0.0},
        // A half circle from (20,50) to (80,50) about (50,50), bulging down
        // (bulge 1 runs counter-clockwise from its start).
        {"bulged polyline segment", [&] { Poly({{20, 50}, {80, 50}, {80, 90}}, false, 1.0); }, {50, 20},
            {50 + 30 * std::cos(-60 * kDegree), 50 + 30 * std::sin(-60 * kDegree)}, 30 * kDegree},
        {"ellipse",
            [&] {
                // The major axis lies along x and the minor along y over a full turn, so the pick
                // point straight above the centre at distance eb is on the curve.
                Add(new KtDbEllipse(KtGeEllipArc3d(AcGePoint3d(50, 50, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 1, 0),
                    ea, eb, 0, 2 * kPi)));
            },
            {50, 50 + eb}, {50 + ea * std::cos(t), 50 + eb * std::sin(t)},
            std::atan2(eb * std::cos(t), -ea * std::sin(t))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (KtDbEntity* e : InDrawing())
            e->Delete(KtDbEntity::kAddNoUndo);
        c.make();
        dwg->Variables().BreakDistance = gap;
        auto* cmd = BeginId<KtCmd_TrimBreak>(182);
        ASSERT_NE(cmd, nullptr);
        // The same move is made before and after the pick, so only the pick can account for the
        // preview appearing.
        MoveTo(*cmd, c.cursor.x, c.cursor.y);
        EXPECT_EQ(cmd->IsRubberbandShown(), 0) << "no preview before a curve is picked";
        Click(*cmd, c.pick.x, c.pick.y);
        ASSERT_EQ(cmd->NumPointsEntered(), 1u);
        MoveTo(*cmd, c.cursor.x, c.cursor.y);
        ASSERT_NE(cmd->IsRubberbandShown(), 0);
        const AcGeLineSeg3d& band = cmd->RubberbandGeometry().line;
        const KtGePoint3d p(band.startPoint()), q(band.endPoint());
        EXPECT_NEAR(p.distanceTo(q), gap, 1e-9) << "exactly the break length";
        EXPECT_NEAR((p.x + q.x) / 2, c.cursor.x, 1e-9);
        EXPECT_NEAR((p.y + q.y) / 2, c.cursor.y, 1e-9);
        // The sign matters here: the band starts ahead of the cursor in the curve's direction and
        // ends behind it. For the line, direction (0.8, 0.6) and half a gap of 4 put the start at
        // (60 + 3.2, 30 + 2.4) = (63.2, 32.4).
        EXPECT_NEAR(p.x - c.cursor.x, gap / 2 * std::cos(c.angle), 1e-9);
        EXPECT_NEAR(p.y - c.cursor.y, gap / 2 * std::sin(c.angle), 1e-9);
        Escape(*cmd);
        EXPECT_FALSE(Active(cmd));
        for (KtDbEntity* e : InDrawing())
            EXPECT_EQ(e->IsHighlighted(), 0u) << "Escape takes the highlight off";
    }
}

TEST_F(KtCmdTrimBreakAlcoveTest, BreakIgnoresAPolylineWithAHole)
{
    // The first four points are the outer square and the last three a triangle inside it. They
    // form one plain loop until the vertex at index 4 is marked as the start of a second loop.
    KtDbPoly* holed = Poly({{10, 10}, {90, 10}, {90, 90}, {10, 90}, {30, 30}, {60, 30}, {60, 60}}, true);
    KtGePoly record;
    ASSERT_TRUE(holed->GetPOLY(record));
    std::vector<KtGePoint3d> points(record.m_points, record.m_points + record.m_count);
    // Fresh vertex records have no flags, so the loop mark set next on index 4 is the only one.
    std::vector<KtGeVertex> vertices(record.m_count);
    vertices[4].flags = KtGeVertex::kLoopHeader;
    record.m_points = points.data();
    record.m_vertices = vertices.data();
    record.m_flags |= KtGePoly::kHasVertexData;
    ASSERT_EQ(holed->SetPOLY(record), KT_STATUS_OK);
    // Makes sure the mark really produced a hole, as the rest of the test would otherwise check an
    // ordinary polyline.
    ASSERT_GT(holed->NumberHoles(), 0);
    auto* cmd = BeginId<KtCmd_TrimBreak>(182);
    ASSERT_NE(cmd, nullptr);
    // The click is right on the outer square's lower edge, so the pick fails because of the hole
    // and not because nothing was hit.
    Click(*cmd, 50, 10);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), 50096u);
}

// Opening a closed polyline keeps all its vertices and adds both ends of the gap, so the square
// needs 4 + 2 = 6. The limits 5 and 6 test either side of that. The same command object is used
// throughout, which shows that a refusal leaves it ready for the next pick.
TEST_F(KtCmdTrimBreakAlcoveTest, BreakRefusesAClosedPolylineWithoutRoomForBothEndsOfTheGap)
{
    // The message is expected to name the command, so its row needs a known name before the
    // command starts.
    commands.rows[182].name = "Trim Break";
    dwg->Variables().BreakDistance = 4;
    KtDbPoly* square = Poly({{10, 10}, {40, 10}, {40, 40}, {10, 40}}, true);
    KtIni::SetIndex(kMaxVertices, 5);
    auto* cmd = BeginId<KtCmd_TrimBreak>(182);
    ASSERT_NE(cmd, nullptr);
    Ui().boxes.clear();
    Click(*cmd, 25, 10);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    ASSERT_EQ(Ui().boxes.size(), 1u);
    EXPECT_NE(Ui().boxes[0].text.find("Trim Break"), std::string::npos) << Ui().boxes[0].text;
    EXPECT_EQ(square->IsHighlighted(), 0u);
    // An open polyline at the limit breaks into pieces no longer than it.
    for (KtDbEntity* e : InDrawing())
        e->Delete(KtDbEntity::kAddNoUndo);
    // Three vertices at a limit of 3 are still fine: the cut at x = 23 and x = 27 leaves one piece
    // with three points and one with two.
    KtIni::SetIndex(kMaxVertices, 3);
    Poly({{10, 10}, {40, 10}, {40, 40}}, false);
    Click(*cmd, 25, 10);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 25, 12);
    const std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 2u);
    // Here the part after the gap comes first in the drawing and the part holding the old start
    // point second, the reverse of the order seen when a line is broken.
    ExpectPoints(Points(now[0]), {{27, 10}, {40, 10}, {40, 40}});
    ExpectPoints(Points(now[1]), {{10, 10}, {23, 10}});
    // With room for both ends the closed one breaks open.
    for (KtDbEntity* e : InDrawing())
        e->Delete(KtDbEntity::kAddNoUndo);
    KtIni::SetIndex(kMaxVertices, 6);
    Poly({{10, 10}, {40, 10}, {40, 40}, {10, 40}}, true);
    Click(*cmd, 25, 10);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 25, 12);
    ASSERT_EQ(InDrawing().size(), 1u);
    // The opened polyline starts at the far side of the gap, runs through the old corners past the
    // former start (10,10), and stops at the near side, which makes exactly the six vertices
    // allowed.
    ExpectPoints(Points(InDrawing()[0]), {{27, 10}, {40, 10}, {40, 40}, {10, 40}, {10, 10}, {23, 10}});
}

// ---- Alcove ----

TEST_F(KtCmdTrimBreakAlcoveTest, AlcoveMovesTheOpeningOntoTheLineAndCutsTheRecess)
{
    // At 90 degrees the sides stand square on the line, so the back line is as long as the
    // opening.
    dwg->Variables().TrimBoxAngle = KtGeAngle(90 * kDegree);
    dwg->Variables().SnapLockMode = 0;
    Line(10, 20, 90, 20);
    auto* cmd = BeginId<KtCmd_TrimAlcove>(196);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 50, 20);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), 50050u);
    // The click lies 6 above the line. The stored point and the pointer must both land on its foot
    // (30,20), and the next click is then judged from there.
    Click(*cmd, 30, 26);
    ASSERT_EQ(cmd->NumPointsEntered(), 2u);
    EXPECT_NEAR(cmd->GetSave(1).world.x, 30, 1e-9);
    EXPECT_NEAR(cmd->GetSave(1).world.y, 20, 1e-9) << "the from point lies on the line";
    ASSERT_FALSE(warp.warps.empty());
    EXPECT_EQ(warp.warps.back(), std::make_pair(30, 80)) << "the pointer jumps onto it";
    EXPECT_EQ(cmd->GetPrompt(), 50061u);
    // The opening follows the cursor's foot.
    MoveTo(*cmd, 70, 28);
    EXPECT_NE(cmd->IsRubberbandShown(), 0);
    EXPECT_NEAR(cmd->Opening().endPoint().x, 70, 1e-9);
    EXPECT_NEAR(cmd->Opening().endPoint().y, 20, 1e-9);
    EXPECT_STREQ(cmd->RubberbandLabel(1).text, "40.00\"") << "the opening's length is shown";
    EXPECT_NEAR(cmd->RubberbandLabel(1).point.x, 50, 1e-9) << "over the opening's middle";
    EXPECT_GT(cmd->RubberbandLabel(1).point.y, 20) << "on its upper side";
    // This click comes from below the line, yet it gives the foot (60,20) just as a click from
    // above would. The side of the recess is settled by the depth point alone.
    Click(*cmd, 60, 17);
    ASSERT_EQ(cmd->NumPointsEntered(), 3u);
    EXPECT_NEAR(cmd->GetSave(2).world.y, 20, 1e-9);
    EXPECT_EQ(warp.warps.back(), std::make_pair(60, 80));
    EXPECT_EQ(dwg->Variables().SnapLockMode, 5) << "the depth is entered with lock mode 5";
    MoveTo(*cmd, 60, 35);
    // The depth point (60,35) is 15 above the line. With square sides the back line therefore
    // starts straight above the from point, at (30,35).
    EXPECT_NEAR(cmd->Back().startPoint().x, 30, 1e-9);
    EXPECT_NEAR(cmd->Back().startPoint().y, 35, 1e-9);
    Click(*cmd, 60, 35);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(cmd->GetPrompt(), 50097u);
    // A finished alcove gives the lock mode back by itself, before the command ends.
    EXPECT_EQ(dwg->Variables().SnapLockMode, 0);
    const std::vector<KtDbEntity*> now = InDrawing();
    ASSERT_EQ(now.size(), 1u);
    // The line is replaced by a single open polyline: its own two ends, the from and to points,
    // and the two back corners between them.
    ExpectPoints(Points(now[0]), {{10, 20}, {30, 20}, {30, 35}, {60, 35}, {60, 20}, {90, 20}});
    ASSERT_EQ(dwg->Undo(true), 1);
    ASSERT_EQ(InDrawing().size(), 1u);
    EXPECT_NE(dynamic_cast<KtDbLine*>(InDrawing()[0]), nullptr) << "one undo gives the line back";
}

TEST_F(KtCmdTrimBreakAlcoveTest, TheBackLineAt45_90And135DegreesOnEitherSide)
{
    // Opening (30,20)-(60,20), the depth point 10 from the to point; o = 10
    // tan(90 deg - angle).
    struct Case {
        // With a depth of 10, 45 degrees gives o = 10 and the back runs from 30 + 10 to 60 - 10,
        // so from x = 40 to 50. At 135 degrees o is -10 and the back widens to 20 and 70. A depth
        // point below the line mirrors the y values and leaves the x values alone.
        double degrees;
        Pt depth;
        std::vector<Pt> want;
    } cases[] = {
        {90, {60, 30}, {{10, 20}, {30, 20}, {30, 30}, {60, 30}, {60, 20}, {90, 20}}},
        {45, {60, 30}, {{10, 20}, {30, 20}, {40, 30}, {50, 30}, {60, 20}, {90, 20}}},
        {135, {60, 30}, {{10, 20}, {30, 20}, {20, 30}, {70, 30}, {60, 20}, {90, 20}}},
        {90, {60, 10}, {{10, 20}, {30, 20}, {30, 10}, {60, 10}, {60, 20}, {90, 20}}},
        {45, {60, 10}, {{10, 20}, {30, 20}, {40, 10}, {50, 10}, {60, 20}, {90, 20}}},
        {135, {60, 10}, {{10, 20}, {30, 20}, {20, 10}, {70, 10}, {60, 20}, {90, 20}}},
        // Wall angles a file may hold, outside the accepted range: square.
        {0, {60, 30}, {{10, 20}, {30, 20}, {30, 30}, {60, 30}, {60, 20}, {90, 20}}},
        {170, {60, 30}, {{10, 20}, {30, 20}, {30, 30}, {60, 30}, {60, 20}, {90, 20}}},
        {std::numeric_limits<double>::quiet_NaN(), {60, 30},
            {{10, 20}, {30, 20}, {30, 30}, {60, 30}, {60, 20}, {90, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // The depth is traced too, because the same angle occurs once above and once below the
        // line.
        SCOPED_TRACE(c.depth.y);
        for (KtDbEntity* e : InDrawing())
            e->Delete(KtDbEntity::kAddNoUndo);
        // The wall angle is written to the drawing directly, which is how values the command does
        // not accept, such as 0, 170 or NaN, get in.
        dwg->Variables().TrimBoxAngle = KtGeAngle(c.degrees * kDegree);
        Line(10, 20, 90, 20);
        auto* cmd = BeginId<KtCmd_TrimAlcove>(196);
        ASSERT_NE(cmd, nullptr);
        Click(*cmd, 50, 20);
        Click(*cmd, 30, 20);
        Click(*cmd, 60, 20);
        ASSERT_EQ(cmd->NumPointsEntered(), 3u);
        Click(*cmd, c.depth.x, c.depth.y);
        const std::vector<KtDbEntity*> now = InDrawing();
        ASSERT_EQ(now.size(), 1u);
        ExpectPoints(Points(now[0]), c.want);
        cmd->End(0, 0);
    }
}

// Each refused click is followed by a check that the point count stands still, and the next good
// click still works, so a refusal loses nothing entered before it. The depth point must lie off
// the line, since its distance and side shape the recess.
TEST_F(KtCmdTrimBreakAlcoveTest, AlcoveIgnoresPointsOffTheSegmentOnTheFromPointAndOnTheOpening)
{
    Line(10, 20, 90, 20);
    auto* cmd = BeginId<KtCmd_TrimAlcove>(196);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 50, 50); // nothing there
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    Click(*cmd, 50, 20);
    ASSERT_EQ(cmd->NumPointsEntered(), 1u);
    Click(*cmd, 5, 25); // its foot lies before the line's start
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_EQ(cmd->GetPrompt(), 50050u);
    Click(*cmd, 30, 25);
    ASSERT_EQ(cmd->NumPointsEntered(), 2u);
    Click(*cmd, 30, 40); // the same foot as the from point
    EXPECT_EQ(cmd->NumPointsEntered(), 2u);
    Click(*cmd, 95, 40); // beyond the end
    EXPECT_EQ(cmd->NumPointsEntered(), 2u);
    Click(*cmd, 60, 25);
    ASSERT_EQ(cmd->NumPointsEntered(), 3u);
    // Beeps are counted from here, so the one expected belongs to the refused depth point and not
    // to the misses above.
    const int beeps = Beeps();
    Click(*cmd, 45, 20); // on the opening: no depth, no side
    EXPECT_EQ(cmd->NumPointsEntered(), 3u);
    EXPECT_EQ(Beeps(), beeps + 1);
    // The command still waits for a depth, so the lock mode it set for that step must stay in
    // force.
    EXPECT_EQ(dwg->Variables().SnapLockMode, 5);
    ASSERT_EQ(InDrawing().size(), 1u);
    EXPECT_NE(dynamic_cast<KtDbLine*>(InDrawing()[0]), nullptr);
}

TEST_F(KtCmdTrimBreakAlcoveTest, AlcoveRefusesABulgedSegmentAndAPolylineWithoutRoom)
{
    // The arc's height is the bulge times half the chord: 0.5 * 40 = 20. The click at (50,30)
    // therefore hits the curve, and the refusal is due to its being an arc.
    KtDbPoly* bulged = Poly({{10, 50}, {90, 50}, {90, 90}}, false, 0.5);
    auto* cmd = BeginId<KtCmd_TrimAlcove>(196);
    ASSERT_NE(cmd, nullptr);
    // The bulge 0.5 arc of (10,50)-(90,50) passes 20 below the chord's middle.
    Click(*cmd, 50, 30);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    EXPECT_EQ(bulged->IsHighlighted(), 0u);
    // Room for three more vertices, not four: message 9534.
    KtDbPoly* square = Poly({{10, 10}, {40, 10}, {40, 40}, {10, 40}}, true);
    // The recess adds four vertices, the from and to points and the two back corners, so the
    // square would grow to 4 + 4 = 8. A limit of 7 refuses it and a limit of 8 accepts it, so
    // reaching the limit exactly is allowed.
    KtIni::SetIndex(kMaxVertices, 7);
    Ui().boxes.clear();
    Click(*cmd, 25, 10);
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);
    ASSERT_EQ(Ui().boxes.size(), 1u);
    EXPECT_NE(Ui().boxes[0].text.find("too many vertices"), std::string::npos) << Ui().boxes[0].text;
    EXPECT_NE(Ui().boxes[0].text.find("Trim Alcove"), std::string::npos) << Ui().boxes[0].text;
    EXPECT_EQ(square->IsHighlighted(), 0u);
    // With room for them the segment is taken.
    KtIni::SetIndex(kMaxVertices, 8);
    Click(*cmd, 25, 10);
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
    EXPECT_NE(square->IsHighlighted(), 0u);
}

TEST_F(KtCmdTrimBreakAlcoveTest, EscapeGivesBackTheDrawingsLockModeAndTheHighlight)
{
    // A value other than 0 tells a lock mode that was given back from one that was merely reset.
    dwg->Variables().SnapLockMode = 2;
    KtDbLine* line = Line(10, 20, 90, 20);
    auto* cmd = BeginId<KtCmd_TrimAlcove>(196);
    ASSERT_NE(cmd, nullptr);
    // The drawing's own mode is noted when the command starts, before the depth step replaces it
    // with 5.
    EXPECT_EQ(cmd->SavedLockMode(), 2);
    Click(*cmd, 50, 20);
    Click(*cmd, 30, 20);
    Click(*cmd, 60, 20);
    ASSERT_EQ(dwg->Variables().SnapLockMode, 5);
    EXPECT_NE(line->IsHighlighted(), 0u);
    // Leaves at the depth step, the point where the lock mode has been changed and the line is
    // highlighted, so both have to be undone.
    Escape(*cmd);
    EXPECT_FALSE(Active(cmd));
    EXPECT_EQ(dwg->Variables().SnapLockMode, 2);
    EXPECT_EQ(line->IsHighlighted(), 0u);
    ASSERT_EQ(InDrawing().size(), 1u);
    // It is the same object and not an equal copy: nothing is replaced in the drawing before the
    // depth is given.
    EXPECT_EQ(InDrawing()[0], line);
}

// First checks the label made by a real move, then calls the drawing function with a hand-made
// band so the length of the dimension can be chosen freely.
TEST_F(KtCmdTrimBreakAlcoveTest, TheRubberBandDrawsTheOutlineTheDimensionAndArrowsOnlyWhenLongEnough)
{
    dwg->Variables().TrimBoxAngle = KtGeAngle(90 * kDegree);
    Line(10, 20, 90, 20);
    auto* cmd = BeginId<KtCmd_TrimAlcove>(196);
    ASSERT_NE(cmd, nullptr);
    Click(*cmd, 50, 20);
    Click(*cmd, 30, 20);
    Click(*cmd, 60, 20);
    // The to point is (60,20) and the back corner above it (60,35), so the side measures 15 and
    // its middle is at y = 27.5.
    MoveTo(*cmd, 60, 35);
    ASSERT_NE(cmd->IsRubberbandShown(), 0);
    // The dimension of the side T-R lies beside it, along the opening's
    // direction, its label there at the side's middle.
    EXPECT_NEAR(cmd->RubberbandLabel(1).point.y, 27.5, 1e-9);
    EXPECT_GT(cmd->RubberbandLabel(1).point.x, 60);
    EXPECT_STREQ(cmd->RubberbandLabel(1).text, "15.00\"");

    // One world unit is one pixel here: a dimension of 40 gets arrows of 8,
    // one of 20 none.
    struct Case {
        // The counts come from three outline strokes, two extension lines and one dimension line,
        // which make 6. Two strokes for each of the two arrows bring it to 10.
        double length;
        std::size_t lines;
    } cases[] = {{40, 10}, {20, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        RecordingDC dc;
        dc.SetView(view.get());
        // The band carries only the dimension: its two ends and the offset of 5 along x. The
        // outline comes from the points the command holds, so it keeps its depth of 15 whatever
        // length is set here.
        KtAlcoveBand band;
        band.a = KtGePoint3d(60, 20, 0);
        band.b = KtGePoint3d(60, 20 + c.length, 0);
        band.ox = 5;
        EXPECT_EQ(cmd->DrawRubberbandUser(&dc, 0, &band), 1);
        EXPECT_EQ(dc.lineFlags, 0x80u) << "drawn in the rubber band's mode";
        // Must hold before the strokes are read by fixed index below.
        ASSERT_EQ(dc.lines.size(), c.lines);
        // The outline F-L, L-R, R-T.
        const Seg outline[] = {{{30, 20}, {30, 35}}, {{30, 35}, {60, 35}}, {{60, 35}, {60, 20}}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(dc.lines[i].a.x, outline[i].a.x, 1e-9) << i;
            EXPECT_NEAR(dc.lines[i].a.y, outline[i].a.y, 1e-9) << i;
            EXPECT_NEAR(dc.lines[i].b.x, outline[i].b.x, 1e-9) << i;
            EXPECT_NEAR(dc.lines[i].b.y, outline[i].b.y, 1e-9) << i;
        }
        // The extension lines and the dimension line, 5 to the right.
        EXPECT_NEAR(dc.lines[3].b.x, 65, 1e-9);
        EXPECT_NEAR(dc.lines[5].a.x, 65, 1e-9);
        EXPECT_NEAR(dc.lines[5].a.y, 20, 1e-9);
        EXPECT_NEAR(dc.lines[5].b.y, 20 + c.length, 1e-9);
        if (c.lines == 10) {
            // Arrow strokes at A' = (65,20) point back into the line, at 45
            // degrees either side: to (65 -+ 8 sin 45, 20 + 8 cos 45).
            const double d = 8 * std::sqrt(0.5);
            std::vector<Pt> atA, atB;
            // Sorts the four strokes by the end they start from, so the check does not depend on
            // the order in which the arrows are drawn.
            for (std::size_t i = 6; i < 10; ++i)
                (std::fabs(dc.lines[i].a.y - 20) < 1e-9 ? atA : atB).push_back(dc.lines[i].b);
            ASSERT_EQ(atA.size(), 2u);
            ASSERT_EQ(atB.size(), 2u);
            for (const Pt& p : atA) {
                // The absolute value accepts a stroke on either side of the dimension line, so the
                // order of the two strokes of an arrow is left open.
                EXPECT_NEAR(std::fabs(p.x - 65), d, 1e-9);
                EXPECT_NEAR(p.y, 20 + d, 1e-9);
            }
            for (const Pt& p : atB) {
                EXPECT_NEAR(std::fabs(p.x - 65), d, 1e-9);
                EXPECT_NEAR(p.y, 20 + c.length - d, 1e-9);
            }
        }
    }
}

} // namespace
