// A poly's grips, what dragging them does, and the grip commands of the
// edit bar, on polys of a real drawing.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntityAids.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtEvent.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeBox.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/entities/KtDbDrawing.h"
#include "geometry/primitives/KtGePoly.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

struct Pt {
    double x, y;
};

// The bar's calls, one text each.
class Bar : public KtControlBarFace {
public:
    // Every override writes its call down as text and reports success, so a test can compare a
    // whole rebuild of the bar, order included, with a list of strings.
    bool BeginControlSet(int id) override { return add("begin " + std::to_string(id)); }
    bool AddControl(int id, unsigned, bool) override { return add("control " + std::to_string(id)); }
    bool AddCommand(int id, unsigned, bool) override { return add("command " + std::to_string(id)); }
    // The one entry whose style is recorded too: the selection tests expect "message 2374 144".
    bool AddMessage(int id, unsigned style, bool) override
    {
        return add("message " + std::to_string(id) + " " + std::to_string(style));
    }
    bool EndControlSet() override
    {
        add("end");
        return true;
    }
    bool DestroyControls() override
    {
        add("destroy");
        return true;
    }
    void SetMessageText(int id, const std::string& text) override { add("text " + std::to_string(id) + " " + text); }

    bool add(const std::string& s)
    {
        calls.push_back(s);
        return true;
    }
    // The commands offered, in order.
    std::vector<int> Commands() const
    {
        // "command " has eight characters, so what follows from position 8 is the number that stoi
        // reads.
        std::vector<int> out;
        for (const std::string& c : calls)
            if (c.rfind("command ", 0) == 0)
                out.push_back(std::stoi(c.substr(8)));
        return out;
    }
    std::vector<std::string> calls;
};

class AidsHost : public KtEntityAidsHost {
public:
    // The bar is a member and is complete when the constructor's body runs; the destructor's body
    // clears the global face before the bar goes.
    AidsHost() { KtSetEditBarFace(&bar); }
    ~AidsHost() override { KtSetEditBarFace(nullptr); }
    // With threeD set the bar for several selected vertices gets the further control 3015.
    bool Is3D() override { return threeD; }
    Bar bar;
    bool threeD = false;
};

class CmdHost : public KtCmdHost {
public:
    // Posted commands are noted and not run. A poly whose deletion has been posted therefore still
    // stands, and the test may go on reading it.
    void PostCommand(int id, int code) override { posted.push_back({id, code}); }
    KtCmd* ActiveCommand() override { return active; }
    std::vector<std::pair<int, int>> posted;
    KtCmd* active = nullptr;
};

// The grip-editing command, which only notes that it was ended.
class EndingCmd : public KtCmd {
public:
    // Ends nothing and stays alive, so the test can count the calls afterwards.
    void End(unsigned, long) override { ++ends; }
    int ends = 0;
};

// Gives each test an empty drawing with its tables and puts recorders in the place of the edit bar
// and the command host. A poly works on the drawing for real; what it tells the user interface
// ends up in aids, cmd and m_out.
class KtDbPolyGrips : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // The tables come before the drawing and, in TearDown, go after it.
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        m_aidsBefore = KtSetEntityAidsHost(&aids);
        m_cmdBefore = KtSetCmdHost(&cmd);
        // Set for each test since several of them lower the vertex limit or change the pick
        // radius.
        KtIni::SetIndex(kMaxVertices, 4096);
        KtIni::SetIndex(kPickRadius, 7);
    }
    void TearDown() override
    {
        // The hosts are put back first, while the recorders they replace still exist; the drawing
        // goes before the tables.
        KtSetCmdHost(m_cmdBefore);
        KtSetEntityAidsHost(m_aidsBefore);
        dwg.reset();
        m_tables.reset();
        KtUtilTest::TearDown();
    }

    // A poly added to the drawing (vertex records when given).
    KtDbPoly* Add(const std::vector<Pt>& pts, std::uint32_t flags, std::vector<KtGeVertex> v = {})
    {
        // Builds the poly and gives it to the drawing, so tests never delete it. The returned
        // pointer can go stale: a command may delete the poly and an undo may replace it, after
        // which it has to be looked up again.
        std::vector<KtGePoint3d> p;
        for (const Pt& q : pts)
            p.emplace_back(q.x, q.y, 0.0);
        KtGePoly poly;
        poly.m_flags = flags | (v.empty() ? 0u : KtGePoly::kHasVertexData);
        poly.m_count = static_cast<std::uint32_t>(p.size());
        poly.m_points = p.data();
        poly.m_vertices = v.empty() ? nullptr : v.data();
        auto* e = new KtDbPoly;
        e->SetPOLY(poly);
        e->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        // Together with kAddNoUndo this leaves no undo step behind, so UndoIsValid() counts only
        // what the test does next. It also drops the steps of earlier edits.
        dwg->UndoClear();
        return e;
    }
    static std::vector<Pt> Points(const KtDbPoly& p)
    {
        std::vector<Pt> out;
        for (std::uint32_t i = 0; i < p.VertexCount(); ++i)
            out.push_back({p.Points()[i].x, p.Points()[i].y});
        return out;
    }
    static KtGrip Grip(int kind, int id)
    {
        // Carries just a kind and an id; all geometry is left at default values. The poly must
        // therefore take positions from its own points. Kind 1 is a vertex and kind 5 a straight
        // segment, and the id is the index of the vertex or of the segment's start.
        KtGrip g;
        g.set(KtGePoint3d(), kind, nullptr, id, AcGeVector3d(), KtGePoint3d());
        return g;
    }
    KtEvent At(double x, double y, unsigned keys = 0)
    {
        // There is no view behind the event, so the world point is set directly and not worked out
        // from a pixel.
        KtEvent e(nullptr, 0);
        e.SetWorldPoint(KtGePoint3d(x, y, 0));
        e.SetMouseFlags(keys);
        return e;
    }
    int Polys() const
    {
        // Walks the main list and skips entities of other kinds. Tests that add several polys
        // compare with a count taken earlier.
        int n = 0;
        for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e))
            n += dynamic_cast<KtDbPoly*>(e) ? 1 : 0;
        return n;
    }
    // The poly of the main list other than p (the newest when more).
    KtDbPoly* OtherPoly(const KtDbPoly* p) const
    {
        // Each entity other than p overwrites the one before, so the last in the list wins.
        KtDbPoly* other = nullptr;
        for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e))
            if (e != p)
                other = dynamic_cast<KtDbPoly*>(e);
        return other;
    }
    // One undo step taken back, after which the drawing holds one poly: back.
    void UndoToOnePoly(KtDbPoly*& back)
    {
        // The poly is fetched from the list again, since the pointer held before the undo may no
        // longer be valid. The ASSERTs leave only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE before they use back.
        EXPECT_EQ(dwg->Undo(true), 1);
        ASSERT_EQ(Polys(), 1);
        back = dynamic_cast<KtDbPoly*>(dwg->GetListMain()->Head());
        ASSERT_NE(back, nullptr);
    }

    std::unique_ptr<KtTables> m_tables;
    std::unique_ptr<KtDwg> dwg;
    AidsHost aids;
    CmdHost cmd;
    KtEntityAidsHost* m_aidsBefore = nullptr;
    KtCmdHost* m_cmdBefore = nullptr;
};

// Exact comparison, with no tolerance: the expected points are ones the poly must store or reach
// without rounding. It stands in the namespace of Pt so that comparing whole vectors finds it.
bool operator==(const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y; }
// Lets a failed comparison print the points as (x,y).
std::ostream& operator<<(std::ostream& o, const Pt& p) { return o << "(" << p.x << "," << p.y << ")"; }

// Anticlockwise. Segment i runs from corner i to the next, and segment 3, from (0, 4) to (0, 0),
// exists only when the poly is closed.
const std::vector<Pt> kSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};

// Both widths stay at the record's defaults.
KtGeVertex V(std::uint32_t flags, double bulge = 0.0)
{
    KtGeVertex v;
    v.flags = flags;
    v.bulge = bulge;
    return v;
}

// ---- The grips -------------------------------------------------------------------------------

TEST_F(KtDbPolyGrips, SegmentGripsComeFirstThenVertexGrips)
{
    KtDbPoly* open = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
    KtGripArray grips;
    // The result tells that there are grips, not how many: 1 for five grips here, 0 for the empty
    // poly below.
    EXPECT_EQ(open->GetGripPoints(grips, 0), 1);
    // Three open points have two segments and three vertices. The ids start again at 0 for the
    // vertices, so an id means something only together with its kind.
    ASSERT_EQ(grips.GetSize(), 5);
    const int kinds[] = {5, 5, 1, 1, 1};
    const int ids[] = {0, 1, 0, 1, 2};
    // All grips carry 0x10. The 0x1000 is on the segment grips alone, which are invisible until
    // their segment is the current one.
    const unsigned flags[] = {0x1010, 0x1010, 0x10, 0x10, 0x10};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grips[i].type(), kinds[i]);
        EXPECT_EQ(grips[i].id(), ids[i]);
        EXPECT_EQ(grips[i].Flags(), flags[i]);
        EXPECT_EQ(grips[i].entity(), open);
    }
    EXPECT_TRUE((grips[0].LineSeg() != nullptr));
    // A straight segment's grip sits in its middle, here between (4, 0) and (4, 4).
    EXPECT_EQ(grips[1].point(), KtGePoint3d(4, 2, 0));
    EXPECT_EQ(grips[4].point(), KtGePoint3d(4, 4, 0));
    EXPECT_TRUE(grips[4].CanMove());
    EXPECT_TRUE(grips[0].Invisible());
    EXPECT_FALSE(grips[0].IsSelected());

    // A closed poly has a segment at its last vertex too; an arc segment
    // is kind 6 with its arc, and bulges limit every grip to the plane.
    KtDbPoly* closed = Add(kSquare, KtDbPoly::kClosed, {V(0, 1.0), V(0), V(0), V(0)});
    closed->setCurrentSeg(2);
    KtGripArray g2;
    closed->GetGripPoints(g2, 0);
    ASSERT_EQ(g2.GetSize(), 8);
    EXPECT_EQ(g2[0].type(), 6);
    EXPECT_TRUE((g2[0].Arc() != nullptr));
    // Bulge 1 on the chord from (0, 0) to (4, 0) is a half circle of radius 2 about (2, 0). Its
    // middle, where the grip sits, is (2, -2): a positive bulge on a chord running right lies
    // below it.
    EXPECT_NEAR(g2[0].point().x, 2, 1e-9);
    EXPECT_NEAR(g2[0].point().y, -2, 1e-9);
    EXPECT_EQ(g2[3].type(), 5);
    EXPECT_EQ(g2[3].id(), 3);
    // Segment 2 is the current one, so its grip gains 0x1 for selected and loses the 0x1000 that
    // hides the others.
    EXPECT_EQ(g2[2].Flags(), 0x11u);
    EXPECT_TRUE(g2[2].IsSelected());
    // One bulge among four segments is enough to hold all eight grips to the plane, those of
    // straight segments included.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE((g2[i].LimitPlane() != nullptr));

    KtDbPoly empty;
    KtGripArray none;
    EXPECT_EQ(empty.GetGripPoints(none, 0), 0);
    EXPECT_EQ(none.GetSize(), 0);
}

TEST_F(KtDbPolyGrips, VertexGripsShowSelectionAndCurvePathPoints)
{
    // Open with four points: three segment grips come first, so the grip of vertex i is at 3 + i.
    KtDbPoly* curve = Add({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, KtDbPoly::kSpline,
                          {V(0), V(KtDbPoly::kVertexSelected), V(KtDbPoly::kVertexMarked), V(0)});
    KtGripArray grips;
    curve->GetGripPoints(grips, 0);
    ASSERT_EQ(grips.GetSize(), 7);
    // 0x1 shows on vertex 1, which is selected, and on vertex 2, which is marked. 0x2 is the path
    // bit: vertex 0 lacks it, while vertex 3 has it although its record carries no flag.
    const unsigned flags[] = {0x10, 0x13, 0x13, 0x12};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(grips[3 + i].Flags(), flags[i]) << i;
    EXPECT_TRUE(grips[4].IsPath());
    EXPECT_FALSE(grips[3].IsPath());
}

// ---- Dragging -------------------------------------------------------------------------------------

TEST_F(KtDbPolyGrips, DraggingAVertexMovesItUnlessItLandsOnANeighbour)
{
    KtDbPoly* p = Add(kSquare, KtDbPoly::kClosed);
    KtGrip g = Grip(1, 1);
    KtEvent e = At(5, -1);
    // Returns 1 for a drag that was dealt with, even when the vertex stays: landing on a
    // neighbour, as below, also gives 1. The return value alone does not show a move.
    EXPECT_EQ(p->gripMove(nullptr, g, e), 1);
    EXPECT_EQ(Points(*p)[1], (Pt{5, -1}));
    // Onto vertex 2: refused, still 1 returned, nothing moves.
    KtEvent onto = At(4, 4);
    EXPECT_EQ(p->gripMove(nullptr, g, onto), 1);
    EXPECT_EQ(Points(*p)[1], (Pt{5, -1}));
    // Vertex 0 of a closed poly neighbours the last one.
    KtGrip first = Grip(1, 0);
    KtEvent last = At(0, 4);
    p->gripMove(nullptr, first, last);
    EXPECT_EQ(Points(*p)[0], (Pt{0, 0}));
}

TEST_F(KtDbPolyGrips, DraggingASegmentInsertsAVertexUnlessAtTheLimitOrOnItsEnds)
{
    KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
    KtGrip seg = Grip(5, 0);
    KtEvent mid = At(2, -1);
    // The new vertex goes in behind the segment's start, at index 1, and the later ones move up by
    // one.
    EXPECT_EQ(p->gripMove(nullptr, seg, mid), 1);
    EXPECT_EQ(Points(*p), (std::vector<Pt>{{0, 0}, {2, -1}, {4, 0}, {4, 4}}));

    // After the insertion segment 0 runs from (0, 0) to (2, -1), so the same drag now lands on its
    // end. Unlike a vertex dropped on a neighbour this returns 0 and tells the user why.
    KtEvent end = At(2, -1);
    m_out.Clear();
    m_out.hasStatusPane = true;
    EXPECT_EQ(p->gripMove(nullptr, seg, end), 0);
    ASSERT_EQ(m_out.status.size(), 1u);
    EXPECT_EQ(m_out.status[0], "A vertex already exists at that point");
    EXPECT_EQ(p->VertexCount(), 4u);

    // The limit: the count may reach MaxVertices less one, no more.
    KtIni::SetIndex(kMaxVertices, 6);
    KtEvent a = At(1, 5);
    KtGrip last = Grip(5, 2);
    EXPECT_EQ(p->gripMove(nullptr, last, a), 1);
    EXPECT_EQ(p->VertexCount(), 5u);
    m_out.Clear();
    m_out.hasStatusPane = true;
    KtEvent b = At(9, 9);
    EXPECT_EQ(p->gripMove(nullptr, last, b), 0);
    EXPECT_EQ(p->VertexCount(), 5u);
    ASSERT_EQ(m_out.status.size(), 1u);
    EXPECT_EQ(m_out.status[0], "Maximum number of points already exist");
}

TEST_F(KtDbPolyGrips, ThePolyOf4095PointsTakesNoMoreWithTheDefaultLimit)
{
    std::vector<Pt> pts;
    for (int i = 0; i < 4095; ++i)
        pts.push_back({double(i), double(i % 2)});
    // SetUp has set the limit to 4096. A further point would bring the count from 4095 to 4096,
    // which has to stay below the limit.
    KtDbPoly* p = Add(pts, 0);
    KtGrip seg = Grip(5, 10);
    KtEvent e = At(10.5, 3);
    EXPECT_EQ(p->gripMove(nullptr, seg, e), 0);
    EXPECT_EQ(p->VertexCount(), 4095u);
}

TEST_F(KtDbPolyGrips, TheClosingSegmentInsertsAtItsLoopStartAndHolesKeepTheirHeaders)
{
    // An outer square and a hole of three points starting at vertex 4.
    KtDbPoly* p = Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {4, 2}, {3, 4}}, KtDbPoly::kClosed,
                      {V(0), V(0), V(0), V(0), V(KtGeVertex::kLoopHeader), V(0), V(0)});
    // The hole's closing segment runs from vertex 6 back to vertex 4.
    KtGrip seg = Grip(5, 6);
    // The end of segment 6 is the hole's first vertex, 4, and not vertex 7, which does not exist,
    // nor vertex 0 of the outline.
    KtEvent e = At(2, 3);
    EXPECT_EQ(p->gripMove(nullptr, seg, e), 1);
    ASSERT_EQ(p->VertexCount(), 8u);
    // The new point takes index 4 and the old first one moves to 5. The header mark must pass to
    // the new point: left on both it would start two loops, left on index 5 alone the new point
    // would belong to the outline.
    EXPECT_EQ(Points(*p)[4], (Pt{2, 3}));
    EXPECT_TRUE(p->Vertices()[4].isLoopHeader());
    EXPECT_FALSE(p->Vertices()[5].isLoopHeader());
    EXPECT_EQ(Points(*p)[5], (Pt{2, 2}));
}

TEST_F(KtDbPolyGrips, CtrlDragBendsTheSegmentUnlessThePointIsOnItsLine)
{
    KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
    KtGrip seg = Grip(5, 0);
    // (2, 0) lies on the line through both ends, and three points in a line give no circle. The
    // drag is refused with one beep, and no vertex records are created for it.
    KtEvent onLine = At(2, 0, kEvtKeyCtrl);
    m_out.Clear();
    m_out.hasStatusPane = true;
    EXPECT_EQ(p->gripMove(nullptr, seg, onLine), 0);
    EXPECT_EQ(m_out.sounds.size(), 1u);
    EXPECT_FALSE(p->HasVertexData());

    // Through (2, -2): a half circle below the chord, a bulge of 1.
    KtEvent below = At(2, -2, kEvtKeyCtrl);
    // The chord is 4 long and the point lies 2 off its middle. A bulge is twice that height over
    // the chord: 2 x 2 / 4 = 1. Only its size is checked here; the side is checked below through
    // the position of the grip.
    EXPECT_EQ(p->gripMove(nullptr, seg, below), 1);
    ASSERT_TRUE(p->HasVertexData());
    EXPECT_NEAR(std::fabs(p->Vertices()[0].bulge), 1.0, 1e-9);
    // Bending keeps the vertices as they are; only the same drag without Ctrl would insert one.
    EXPECT_EQ(p->VertexCount(), 3u);
    // The arc really passes through the dragged point, whichever way it turns.
    KtGripArray grips;
    p->GetGripPoints(grips, 0);
    EXPECT_NEAR(grips[0].point().x, 2.0, 1e-9);
    EXPECT_NEAR(grips[0].point().y, -2.0, 1e-9);
    // The segment is an arc by now, and the new one must come from its ends and the dragged point
    // alone, which puts it on the other side.
    KtEvent above = At(2, 2, kEvtKeyCtrl);
    EXPECT_EQ(p->gripMove(nullptr, seg, above), 1);
    KtGripArray again;
    p->GetGripPoints(again, 0);
    EXPECT_NEAR(again[0].point().x, 2.0, 1e-9);
    EXPECT_NEAR(again[0].point().y, 2.0, 1e-9);
}

// Grips kept while an undo shortened the poly reach past its points.
TEST_F(KtDbPolyGrips, StaleGripIdsAreRefusedWithTheBeepAndChangeNothing)
{
    // Valid ids are 0 to 2, so -1 and 3 lie just outside either end. INT_MAX is the case in which
    // id + 1, worked out before the range check, would overflow.
    for (int id : {-1, 3, 4, INT_MAX}) {
        SCOPED_TRACE(id);
        KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
        // Each id adds another poly to the same drawing, so the count is compared with the one at
        // this point.
        const int polys = Polys();
        m_out.Clear();
    m_out.hasStatusPane = true;
        for (int kind : {1, 5}) {
            KtGrip g = Grip(kind, id);
            KtEvent e = At(7, 7);
            EXPECT_EQ(p->gripMove(nullptr, g, e), 0);
        }
        // Every grip command tested here, among them those that split or delete the poly. Each
        // must check the id before it reads a point.
        for (unsigned command : {57u, 66u, 72u, 73u, 81u, 82u, 83u, 84u, 599u}) {
            KtGrip g = Grip(1, id);
            p->gripCommand(nullptr, g, command);
        }
        KtGrip g = Grip(1, id);
        KtEvent e = At(0, 0);
        p->gripSelect(nullptr, &g, e, 0);
        EXPECT_EQ(Points(*p), (std::vector<Pt>{{0, 0}, {4, 0}, {4, 4}}));
        EXPECT_FALSE(p->HasVertexData());
        // Two moves, nine commands and one selection, each refused with exactly one beep.
        EXPECT_EQ(m_out.sounds.size(), 12u);
        EXPECT_EQ(Polys(), polys);
    }
}

// A closed poly's closing segment grip, kept while an undo opened the poly.
TEST_F(KtDbPolyGrips, TheSegmentGripOfAnOpenPolysLastPointIsRefused)
{
    KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
    m_out.Clear();
    m_out.hasStatusPane = true;
    // Id 2 is within the points but starts no segment while the poly is open. The range check
    // therefore has to know the grip's kind: the vertex grip with the same id is accepted at the
    // end.
    KtGrip closing = Grip(5, 2);
    KtEvent e = At(2, 5);
    EXPECT_EQ(p->gripMove(nullptr, closing, e), 0);
    // The Ctrl drag goes another way, bending instead of inserting, and needs the same check.
    KtEvent bend = At(2, 5, kEvtKeyCtrl);
    EXPECT_EQ(p->gripMove(nullptr, closing, bend), 0);
    for (unsigned command : {72u, 82u, 83u, 599u})
        p->gripCommand(nullptr, closing, command);
    p->gripSelect(nullptr, &closing, e, 0);
    // Two drags, four commands and one selection.
    EXPECT_EQ(m_out.sounds.size(), 7u);
    EXPECT_EQ(Points(*p), (std::vector<Pt>{{0, 0}, {4, 0}, {4, 4}}));
    EXPECT_FALSE(p->IsClosed());
    EXPECT_FALSE(p->HasVertexData());
    // -1 means no current segment; the refused selection must not set one.
    EXPECT_EQ(p->currentSeg(), -1);
    // Its vertex grip is fine.
    KtGrip vertex = Grip(1, 2);
    KtEvent moved = At(5, 5);
    EXPECT_EQ(p->gripMove(nullptr, vertex, moved), 1);
    EXPECT_EQ(Points(*p)[2], (Pt{5, 5}));
}

TEST_F(KtDbPolyGrips, GripEventsAtPointsThatAreNoNumbersAreRefused)
{
    KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
    for (int kind : {1, 5}) {
        KtGrip g = Grip(kind, 0);
        // A NaN equals nothing, so the tests for a point on a neighbour or on the segment's ends
        // would let it through. It needs a check of its own, as does infinity.
        KtEvent e = At(std::nan(""), 1);
        EXPECT_EQ(p->gripMove(nullptr, g, e), 0);
        KtEvent inf = At(std::numeric_limits<double>::infinity(), 1);
        EXPECT_EQ(p->gripMove(nullptr, g, inf), 0);
    }
    EXPECT_EQ(Points(*p), (std::vector<Pt>{{0, 0}, {4, 0}, {4, 4}}));
}

// ---- Selection and the commands offered ------------------------------------------------------------

struct OfferCase {
    // One bar to check: a grip of the given kind and id on a poly of these points, and the
    // commands expected, in order.
    const char* name;
    std::vector<Pt> points;
    std::uint32_t flags;
    int kind, id;
    std::vector<int> commands;
};

TEST_F(KtDbPolyGrips, EachGripOffersItsCommands)
{
    // Command 81 deletes a vertex and is missing where too few would remain: two points open,
    // three closed. 66 divides at an inner vertex or any vertex of a closed poly, 84 extends an
    // open end, 82 opens, 83 closes and 599 removes a segment. A curve offers none of these but
    // 81. 85 is always there.
    const std::vector<Pt> five = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}};
    const std::vector<OfferCase> cases = {
        {"inner vertex of a closed poly", kSquare, KtDbPoly::kClosed, 1, 1, {85, 57, 81, 66}},
        {"end vertex of an open poly", five, 0, 1, 4, {85, 57, 81, 84}},
        {"inner vertex of an open 3-point poly", {{0, 0}, {1, 0}, {2, 1}}, 0, 1, 1, {85, 57, 81, 66}},
        {"end of an open 2-point poly", {{0, 0}, {1, 0}}, 0, 1, 0, {85, 57, 84}},
        {"vertex of a closed triangle", {{0, 0}, {1, 0}, {0, 1}}, KtDbPoly::kClosed, 1, 0, {85, 57, 66}},
        {"vertex of a curve", five, KtDbPoly::kSpline, 1, 2, {85, 57, 81}},
        {"segment of a closed poly", kSquare, KtDbPoly::kClosed, 5, 1, {85, 82, 599, 600}},
        {"segment of an open poly", five, 0, 5, 1, {85, 83, 599, 600}},
        {"segment of an open 2-point poly", {{0, 0}, {1, 0}}, 0, 5, 0, {85, 600}},
        {"segment of a curve", five, KtDbPoly::kSpline, 5, 1, {85}},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPoly* p = Add(c.points, c.flags);
        // The bar is shared by all cases, and the checks below read its first, second and last
        // call.
        aids.bar.calls.clear();
        KtGrip g = Grip(c.kind, c.id);
        KtEvent e = At(0, 0);
        p->gripSelect(nullptr, &g, e, 0);
        EXPECT_EQ(aids.bar.Commands(), c.commands);
        ASSERT_GE(aids.bar.calls.size(), 3u);
        EXPECT_EQ(aids.bar.calls[0], "destroy");
        EXPECT_EQ(aids.bar.calls[1], "begin 157");
        EXPECT_EQ(aids.bar.calls.back(), "end");
    }
}

TEST_F(KtDbPolyGrips, SelectingVerticesCountsThemOnTheBar)
{
    KtDbPoly* p = Add(kSquare, KtDbPoly::kClosed);
    KtGrip v1 = Grip(1, 1), v3 = Grip(1, 3);
    KtEvent e = At(0, 0);
    // A last argument of 0 selects this grip alone; 1, as further down, toggles it and keeps the
    // others.
    p->gripSelect(nullptr, &v1, e, 0);
    EXPECT_EQ(p->currentSeg(), 1);
    // The poly was added without vertex records. The selection is kept in their flags, so
    // selecting has to create them.
    EXPECT_TRUE(p->Vertices()[1].flags & KtDbPoly::kVertexSelected);
    aids.bar.calls.clear();
    // With two vertices selected the commands for a single one, 81 and 66, give way to three
    // controls and a message. The count is written into the message only after the set has been
    // ended.
    p->gripSelect(nullptr, &v3, e, 1);
    const std::vector<std::string> want = {"destroy",      "begin 157",    "command 85",
                                           "command 57",   "control 3012", "control 3013",
                                           "control 3014", "message 2374 144", "end",
                                           "text 2374 2 vertices selected"};
    EXPECT_EQ(aids.bar.calls, want);
    // Several selected vertices leave no single current one, so the index falls back to -1.
    EXPECT_EQ(p->currentSeg(), -1);

    // Toggling both off again leaves none selected and the bare bar.
    p->gripSelect(nullptr, &v1, e, 1);
    aids.bar.calls.clear();
    p->gripSelect(nullptr, &v3, e, 1);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_FALSE(p->Vertices()[i].flags & KtDbPoly::kVertexSelected);
    EXPECT_EQ(aids.bar.calls.back(), "end");

    // A segment grip makes its segment current and clears the vertices.
    p->gripSelect(nullptr, &v1, e, 0);
    KtGrip s2 = Grip(5, 2);
    p->gripSelect(nullptr, &s2, e, 0);
    EXPECT_EQ(p->currentSeg(), 2);
    EXPECT_FALSE(p->Vertices()[1].flags & KtDbPoly::kVertexSelected);
}

TEST_F(KtDbPolyGrips, SelectAllSelectsEveryVertexAndCountsThem)
{
    KtDbPoly* p = Add(kSquare, KtDbPoly::kClosed);
    // Adds control 3015 behind the three others.
    aids.threeD = true;
    KtGrip v = Grip(1, 0);
    KtEvent e = At(0, 0);
    p->gripSelect(nullptr, &v, e, 0);
    aids.bar.calls.clear();
    p->gripCommand(nullptr, v, 57);
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_TRUE(p->Vertices()[i].flags & KtDbPoly::kVertexSelected);
    // Command 57, which selects all, is not offered again once every vertex is selected.
    const std::vector<std::string> want = {"destroy",      "begin 157",    "command 85",   "control 3012",
                                           "control 3013", "control 3014", "control 3015", "message 2374 144",
                                           "end",          "text 2374 4 vertices selected"};
    EXPECT_EQ(aids.bar.calls, want);
    EXPECT_EQ(p->currentSeg(), -1);
}

// ---- Commands --------------------------------------------------------------------------------------

TEST_F(KtDbPolyGrips, HideAndShowASegment)
{
    KtDbPoly* p = Add(kSquare, KtDbPoly::kClosed);
    KtGrip s = Grip(5, 2);
    p->gripCommand(nullptr, s, 72);
    // A plain poly has no place to store a hidden segment, so hiding creates the vertex records
    // first.
    ASSERT_TRUE(p->HasVertexData());
    EXPECT_TRUE(p->Vertices()[2].isHidden());
    // Creating the records and hiding the segment are one step for the user.
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    p->gripCommand(nullptr, s, 73);
    EXPECT_FALSE(p->Vertices()[2].isHidden());
}

TEST_F(KtDbPolyGrips, DeletingTheFirstVertexOfAHoleMakesTheNextOneItsFirst)
{
    KtDbPoly* p = Add({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {4, 2}, {4, 4}, {2, 4}}, KtDbPoly::kClosed,
                      {V(0), V(0), V(0), V(0), V(KtGeVertex::kLoopHeader), V(0), V(0), V(0)});
    // Vertex 4 is the hole's first and carries the header mark. If the mark went with it, the
    // hole's three other points would become part of the outline.
    KtGrip g = Grip(1, 4);
    p->gripCommand(nullptr, g, 81);
    ASSERT_EQ(p->VertexCount(), 7u);
    EXPECT_EQ(Points(*p)[4], (Pt{4, 2}));
    EXPECT_TRUE(p->Vertices()[4].isLoopHeader());
    // Three points are left in the hole, so it stays a loop and the poly is still valid: nothing
    // is posted.
    EXPECT_EQ(p->NumberHoles(), 1);
    EXPECT_TRUE(cmd.posted.empty());
    // No grip is selected after the deletion, which leaves the bare bar.
    EXPECT_EQ(aids.bar.calls, (std::vector<std::string>{"destroy", "begin 157", "command 85", "end"}));
}

TEST_F(KtDbPolyGrips, DeletingDownToAnInvalidPolyPostsSelectionAndDelete)
{
    KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
    KtGrip g = Grip(1, 2);
    // From three points to two: an open poly of one segment is still valid, so nothing is posted
    // yet.
    p->gripCommand(nullptr, g, 81);
    EXPECT_TRUE(cmd.posted.empty());
    KtGrip g1 = Grip(1, 1);
    p->gripCommand(nullptr, g1, 81);
    // One point is no poly. It is not deleted on the spot but left to the commands 101 and 150,
    // which must be posted in this order: the selection first, then the deletion.
    EXPECT_EQ(p->VertexCount(), 1u);
    EXPECT_EQ(cmd.posted, (std::vector<std::pair<int, int>>{{101, 2}, {150, 2}}));
}

TEST_F(KtDbPolyGrips, OpeningAClosedPolyAtASegmentStartsAfterIt)
{
    KtDbPoly* p = Add(kSquare, KtDbPoly::kClosed | KtDbPoly::kInscribed);
    KtGrip s = Grip(5, 1);
    p->gripCommand(nullptr, s, 82);
    // Segment 1 runs from (4, 0) to (4, 4). The points are turned so that its end comes first and
    // its start last, which makes it the gap: no point is added or lost.
    EXPECT_EQ(Points(*p), (std::vector<Pt>{{4, 4}, {0, 4}, {0, 0}, {4, 0}}));
    EXPECT_FALSE(p->IsClosed());
    // With one side gone it is no regular polygon any more, so those flags must go as well.
    EXPECT_EQ(p->PolyFlags() & (KtDbPoly::kRegular | KtDbPoly::kOpened), 0u);
}

TEST_F(KtDbPolyGrips, ClosingDropsALastPointEqualToTheFirst)
{
    KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}, {0, 0}}, 0);
    KtGrip s = Grip(5, 0);
    p->gripCommand(nullptr, s, 83);
    EXPECT_TRUE(p->IsClosed());
    // Closing adds the side back to (0, 0) by itself. The fourth point would leave a closing side
    // of no length.
    EXPECT_EQ(Points(*p), (std::vector<Pt>{{0, 0}, {4, 0}, {4, 4}}));
    // The bar is that of the segment grip again, now for a closed poly.
    EXPECT_EQ(aids.bar.Commands(), (std::vector<int>{85, 82, 599, 600}));
}

TEST_F(KtDbPolyGrips, ExtendingAddsAPointSixPickRadiiBeyondTheEnd)
{
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 50, 50);
    // 100 pixels show 50 units, so one pixel is 0.5.
    view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
    ASSERT_DOUBLE_EQ(view.onePixel(), 0.5);
    // d = 7 pixels x 0.5 x 6 = 21.
    KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
    KtGrip last = Grip(1, 2);
    p->gripCommand(&view, last, 84);
    // The distance is added to x and y alike: (4, 4) becomes (25, 25), whatever the direction of
    // the last segment.
    EXPECT_EQ(Points(*p), (std::vector<Pt>{{0, 0}, {4, 0}, {4, 4}, {25, 25}}));
    KtGrip first = Grip(1, 0);
    p->gripCommand(&view, first, 84);
    // The start is extended in front, from (0, 0) to (21, 21), so every later index goes up by one
    // and id 0 now names the new point.
    EXPECT_EQ(Points(*p).front(), (Pt{21, 21}));
    EXPECT_EQ(p->VertexCount(), 5u);

    // Five points are all that a limit of 6 allows, as for a dragged segment.
    KtIni::SetIndex(kMaxVertices, 6);
    m_out.Clear();
    m_out.hasStatusPane = true;
    p->gripCommand(&view, first, 84);
    EXPECT_EQ(p->VertexCount(), 5u);
    ASSERT_EQ(m_out.status.size(), 1u);
}

TEST_F(KtDbPolyGrips, ExtendingKeepsTheEndWidths)
{
    // Three different records, the third of which starts no segment while the poly is open.
    KtGeVertex a = V(0), b = V(0), c = V(0);
    a.startWidth = 1, a.endWidth = 2;
    b.startWidth = 2, b.endWidth = 3;
    c.startWidth = 5, c.endWidth = 6;
    KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0, {a, b, c});
    KtGrip last = Grip(1, 2);
    // There is no view to take a pixel size from, and the poly is still extended.
    p->gripCommand(nullptr, last, 84);
    ASSERT_EQ(p->VertexCount(), 4u);
    // The new last record copies the old last; the old last copies the one
    // before it and starts at its end width.
    EXPECT_DOUBLE_EQ(p->Vertices()[3].startWidth, 5);
    // The old last vertex now starts a segment. It takes over b, 2 to 3, and starts where b ends,
    // giving 3 to 3: the line goes on at the width it had reached, with no step.
    EXPECT_DOUBLE_EQ(p->Vertices()[2].startWidth, 3);
    EXPECT_DOUBLE_EQ(p->Vertices()[2].endWidth, 3);
    KtGrip first = Grip(1, 0);
    p->gripCommand(nullptr, first, 84);
    // The new first segment runs at a's start width, 1 at both ends, and so meets the old
    // beginning without a step.
    EXPECT_DOUBLE_EQ(p->Vertices()[0].startWidth, 1);
    EXPECT_DOUBLE_EQ(p->Vertices()[0].endWidth, 1);
}

TEST_F(KtDbPolyGrips, DividingAClosedPolyOpensItAtTheVertex)
{
    struct Case {
        int id;
        std::vector<Pt> want;
    };
    // The ring is turned to begin at the vertex, which is then repeated at the end: four points
    // become five and no side is lost. Ids 0 and 3 are the two ends of the list, where the turning
    // has to wrap correctly.
    const std::vector<Case> cases = {
        {0, {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}},
        {3, {{0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}}},
        {1, {{4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        KtDbPoly* p = Add(kSquare, KtDbPoly::kClosed);
        KtGrip g = Grip(1, c.id);
        p->gripCommand(nullptr, g, 66);
        EXPECT_EQ(Points(*p), c.want);
        EXPECT_FALSE(p->IsClosed());
    }
}

TEST_F(KtDbPolyGrips, DividingAnOpenPolySplitsItIntoANewEntityOfItsOwnAsOneUndoStep)
{
    KtDbPoly* p = Add({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}}, 0);
    const std::uint32_t uid = p->GetUID();
    // An earlier edit in the open undo group stays its own step.
    KtGrip v4 = Grip(1, 4);
    KtEvent moved = At(4, -1);
    p->gripMove(nullptr, v4, moved);
    KtGrip g = Grip(1, 2);
    p->gripCommand(nullptr, g, 66);
    // Both pieces keep the dividing point (2, 0): vertices 0 to 2 stay in p, 2 to 4 go to the new
    // entity.
    EXPECT_EQ(Points(*p), (std::vector<Pt>{{0, 0}, {1, 0}, {2, 0}}));
    ASSERT_EQ(Polys(), 2);
    KtDbPoly* piece = OtherPoly(p);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(Points(*piece), (std::vector<Pt>{{2, 0}, {3, 1}, {4, -1}}));
    // The new entity must not share the id of the old one, or a lookup by id could find the wrong
    // piece. Both are looked up below.
    EXPECT_NE(piece->GetUID(), uid);
    EXPECT_NE(piece->GetUID(), 0u);
    EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(piece->GetUID()), piece);
    EXPECT_EQ(dwg->EntityHost()->FindEntityByUID(uid), p);
    // The drag is one step and the division the other, although the latter shortens one poly and
    // adds another.
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    // One undo takes both back: one poly of five points, the move kept.
    KtDbPoly* back = nullptr;
    ASSERT_NO_FATAL_FAILURE(UndoToOnePoly(back));
    EXPECT_EQ(back->VertexCount(), 5u);
    // Only the division has been taken back, so the end is still where the drag left it and not at
    // (4, 0).
    EXPECT_EQ(Points(*back)[4], (Pt{4, -1}));

    // An end vertex divides nothing.
    KtDbPoly* q = Add({{0, 0}, {1, 0}, {2, 0}}, 0);
    KtGrip end = Grip(1, 2);
    q->gripCommand(nullptr, end, 66);
    EXPECT_EQ(q->VertexCount(), 3u);
}

TEST_F(KtDbPolyGrips, RemovingAnInnerSegmentSplitsTheOpenPolyAsOneUndoStep)
{
    KtDbPoly* p = Add({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}}, 0);
    KtGrip v4 = Grip(1, 4);
    KtEvent moved = At(4, -1);
    p->gripMove(nullptr, v4, moved);
    KtGrip s = Grip(5, 1);
    p->gripCommand(nullptr, s, 599);
    // Segment 1, from (1, 0) to (2, 0), vanishes. Unlike a division at a vertex, the two pieces
    // share no point.
    EXPECT_EQ(Points(*p), (std::vector<Pt>{{0, 0}, {1, 0}}));
    ASSERT_EQ(Polys(), 2);
    KtDbPoly* rest = OtherPoly(p);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(Points(*rest), (std::vector<Pt>{{2, 0}, {3, 1}, {4, -1}}));
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    KtDbPoly* back = nullptr;
    ASSERT_NO_FATAL_FAILURE(UndoToOnePoly(back));
    EXPECT_EQ(back->VertexCount(), 5u);
    EXPECT_EQ(Points(*back)[4], (Pt{4, -1}));
    // The bar was not cleared in this test, so the list also shows that neither the drag nor the
    // undo touched it.
    EXPECT_EQ(aids.bar.calls, (std::vector<std::string>{"destroy", "begin 157", "command 85", "end"}));
}

TEST_F(KtDbPolyGrips, RemovingAnEndSegmentDropsThatEndsPoint)
{
    KtDbPoly* first = Add({{0, 0}, {1, 0}, {2, 0}, {3, 1}}, 0);
    KtGrip s0 = Grip(5, 0);
    first->gripCommand(nullptr, s0, 599);
    EXPECT_EQ(Points(*first), (std::vector<Pt>{{1, 0}, {2, 0}, {3, 1}}));
    // Three points are left, so the last segment now has id 1.
    KtGrip sLast = Grip(5, 1);
    first->gripCommand(nullptr, sLast, 599);
    EXPECT_EQ(Points(*first), (std::vector<Pt>{{1, 0}, {2, 0}}));
    EXPECT_EQ(Polys(), 1);

    KtDbPoly* closed = Add(kSquare, KtDbPoly::kClosed);
    KtGrip s1 = Grip(5, 1);
    closed->gripCommand(nullptr, s1, 599);
    // A closed poly stays in one piece: the result is the same as opening it at segment 1.
    EXPECT_EQ(Points(*closed), (std::vector<Pt>{{4, 4}, {0, 4}, {0, 0}, {4, 0}}));
    EXPECT_FALSE(closed->IsClosed());
}

TEST_F(KtDbPolyGrips, RemovingTheSegmentOfATwoPointPolyDeletesItAsOneUndoStep)
{
    KtDbPoly* p = Add({{0, 0}, {4, 0}}, 0);
    KtGrip v1 = Grip(1, 1);
    KtEvent moved = At(5, 1);
    p->gripMove(nullptr, v1, moved);
    KtGrip s = Grip(5, 0);
    p->gripCommand(nullptr, s, 599);
    EXPECT_EQ(Polys(), 0);
    // The drag and the deletion. The undo below brings the poly back with its end at (5, 1), where
    // the drag had put it.
    EXPECT_EQ(dwg->UndoIsValid(), 2);
    KtDbPoly* back = nullptr;
    ASSERT_NO_FATAL_FAILURE(UndoToOnePoly(back));
    EXPECT_EQ(Points(*back)[1], (Pt{5, 1}));
}

TEST_F(KtDbPolyGrips, RemovingTheSegmentOfATwoPointPolyEndsTheActiveCommandFirst)
{
    EndingCmd editing;
    cmd.active = &editing;
    KtDbPoly* p = Add({{0, 0}, {4, 0}}, 0);
    KtGrip s = Grip(5, 0);
    // The active command may still be working on the grips of the poly that this deletes, so it
    // has to be ended, and just once.
    p->gripCommand(nullptr, s, 599);
    EXPECT_EQ(editing.ends, 1);
    EXPECT_EQ(Polys(), 0);
    // The command is a local of this test, while the host lives on into TearDown.
    cmd.active = nullptr;
}

// Opening, dividing or cutting the ring list of a poly with a hole would
// run its outline into the hole: none is offered, and none changes it.
TEST_F(KtDbPolyGrips, APolyWithAHoleIsNeitherDividedNorOpenedNorCut)
{
    const std::vector<Pt> pts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {2, 2}, {4, 2}, {4, 4}, {2, 4}};
    const std::vector<KtGeVertex> v = {V(0), V(0), V(0), V(0), V(KtGeVertex::kLoopHeader), V(0), V(0), V(0)};
    KtDbPoly* p = Add(pts, KtDbPoly::kClosed, v);
    KtEvent e = At(0, 0);
    KtGrip v1 = Grip(1, 1);
    p->gripSelect(nullptr, &v1, e, 0);
    // Against the same vertex of a poly without a hole, just the division, 66, is missing; a
    // vertex may still be deleted.
    EXPECT_EQ(aids.bar.Commands(), (std::vector<int>{85, 57, 81}));
    aids.bar.calls.clear();
    KtGrip s1 = Grip(5, 1);
    p->gripSelect(nullptr, &s1, e, 0);
    // Opening, 82, and removing the segment, 599, are missing.
    EXPECT_EQ(aids.bar.Commands(), (std::vector<int>{85, 600}));

    // The commands are sent although the bar does not offer them: they must refuse by themselves.
    // Id 1 lies on the outline and id 5 in the hole.
    for (unsigned command : {66u, 82u, 599u}) {
        SCOPED_TRACE(command);
        for (int id : {1, 5}) {
            // Dividing works on a vertex grip, the two others on segment grips.
            KtGrip g = Grip(command == 66u ? 1 : 5, id);
            p->gripCommand(nullptr, g, command);
            EXPECT_EQ(Points(*p), pts);
            EXPECT_TRUE(p->IsClosed());
            ASSERT_TRUE(p->HasVertexData());
            EXPECT_TRUE(p->Vertices()[4].isLoopHeader());
            EXPECT_EQ(Polys(), 1);
        }
    }
}

TEST_F(KtDbPolyGrips, AVertexMayLandOnASelectedNeighbourOnlyWithoutForceAndNeverBreakAnArc)
{
    // One move of a vertex of the poly (0, 0), (4, 0), (4, 4); moved is both the expected return
    // value and whether the point changes.
    struct Case {
        const char* name;
        std::uint32_t closed;
        int index;
        Pt to;
        std::uint32_t neighbourFlags; // of vertex 2, the next one of vertex 1
        double bulge;                 // of vertex 1
        int force;
        int moved;
    };
    // Without force a selected neighbour does not block the move, as it does with force. An arc
    // overrides this: with bulge 0.5 on vertex 1 a move onto vertex 2 would leave it a chord of no
    // length. Vertices 0 and 2 are neighbours only when the poly is closed.
    const std::vector<Case> cases = {
        {"free point", 0, 1, {5, 1}, 0, 0, 0, 1},
        {"onto the next", 0, 1, {4, 4}, 0, 0, 0, 0},
        {"onto a selected next", 0, 1, {4, 4}, KtDbPoly::kVertexSelected, 0, 0, 1},
        {"onto a selected next with force", 0, 1, {4, 4}, KtDbPoly::kVertexSelected, 0, 1, 0},
        {"onto the previous", 0, 1, {0, 0}, 0, 0, 0, 0},
        {"an arc to the next that cannot be made", 0, 1, {4, 4}, KtDbPoly::kVertexSelected, 0.5, 0, 0},
        {"an arc to the next", 0, 1, {5, 1}, 0, 0.5, 0, 1},
        {"first of an open poly onto the last", 0, 0, {4, 4}, 0, 0, 0, 1},
        {"first of a closed poly onto the last", KtDbPoly::kClosed, 0, {4, 4}, 0, 0, 0, 0},
        {"an index past the points", 0, 3, {5, 1}, 0, 0, 0, 0},
        {"a negative index", 0, -1, {5, 1}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marked as a regular polygon so that the last check can see the mark go when a vertex
        // moves and stay when the move is refused.
        KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, c.closed | KtDbPoly::kInscribed,
                          {V(0), V(0, c.bulge), V(c.neighbourFlags)});
        const std::vector<Pt> before = Points(*p);
        EXPECT_EQ(p->SetPolyPt(c.index, KtGePoint3d(c.to.x, c.to.y, 0), c.force), c.moved);
        std::vector<Pt> want = before;
        if (c.moved)
            want[static_cast<std::size_t>(c.index)] = c.to;
        EXPECT_EQ(Points(*p), want);
        // A moved vertex ends the regular polygon.
        EXPECT_EQ((p->PolyFlags() & KtDbPoly::kRegular) == 0, c.moved == 1);
    }
}

TEST_F(KtDbPolyGrips, RemovingSegmentsOfSeveralGripsRunsOnceForThePolyItDeletes)
{
    KtDbPoly* p = Add({{0, 0}, {4, 0}}, KtDbPoly::kClosed);
    KtGripArray grips;
    p->GetGripPoints(grips, 0);
    // Two segments, there and back, and two vertices.
    ASSERT_EQ(grips.GetSize(), 4);
    // The array holds several grips of one poly, and removing its segment deletes that poly. The
    // grips after that still point to it, so the command may not run for them again.
    p->gripCommand(nullptr, grips, 599);
    EXPECT_EQ(Polys(), 0);

    // Deleting two selected vertices at once takes both.
    KtDbPoly* q = Add({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 0}}, 0);
    KtGripArray two;
    two.SetAtGrow(0, Grip(1, 1));
    two.SetAtGrow(1, Grip(1, 3));
    // Deleting vertex 1 moves vertex 3 down to 2. The ids are those from before the command, and
    // the result must be as if both went at once: deleting index 3 afterwards would take (4, 0)
    // instead.
    q->gripCommand(nullptr, two, 81);
    EXPECT_EQ(Points(*q), (std::vector<Pt>{{0, 0}, {2, 0}, {4, 0}}));
}

TEST_F(KtDbPolyGrips, ALimitOfNoVerticesRefusesEveryInsertionAndOddPickRadiiStillExtend)
{
    // A limit of -1 would become a huge one if it were taken as unsigned; it must refuse like 0.
    for (int limit : {0, -1}) {
        SCOPED_TRACE(limit);
        KtIni::SetIndex(kMaxVertices, limit);
        KtDbPoly* p = Add({{0, 0}, {4, 0}, {4, 4}}, 0);
        const int before = Polys();
        KtGrip seg = Grip(5, 0);
        KtEvent e = At(2, -1);
        EXPECT_EQ(p->gripMove(nullptr, seg, e), 0);
        KtGrip end = Grip(1, 2), inner = Grip(1, 1);
        // Extending and dividing count as insertions too: a division stores the dividing point
        // twice, so it needs room for one more.
        p->gripCommand(nullptr, end, 84);
        p->gripCommand(nullptr, inner, 66);
        EXPECT_EQ(p->VertexCount(), 3u);
        EXPECT_EQ(Polys(), before);
    }
    KtIni::SetIndex(kMaxVertices, 4096);
    // 0 gives no distance at all, -1 a negative and 1000000 a very large one. The last two still
    // add a point, and its coordinates must be finite.
    for (int radius : {0, -1, 1000000}) {
        SCOPED_TRACE(radius);
        KtIni::SetIndex(kPickRadius, radius);
        KtDbPoly* p = Add({{0, 0}, {4, 0}}, 0);
        KtGrip end = Grip(1, 1);
        p->gripCommand(nullptr, end, 84);
        // No radius: no new point on top of the end.
        EXPECT_EQ(p->VertexCount(), radius == 0 ? 2u : 3u);
        EXPECT_TRUE(std::isfinite(p->Points()[p->VertexCount() - 1].x));
    }
}

} // namespace
