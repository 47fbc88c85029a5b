// The vertex editor on a polyline of a real drawing, driven through the
// command stack as the program drives it: a vertex dragged, a vertex added
// by dragging a segment (refused with a message when the polyline is full),
// vertices deleted with the Delete key down to the polyline's minimum,
// Shift-click and box selection, select all, a press on a selected grip,
// right-clicks, Escape, the clean-up at the end and the double-click that
// moves the editing to another entity. Each change is one undo step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandTable.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtGrips.h"
#include "core/commands/KtSets.h"
#include "core/document/KtDwgSelection.h"
#include "core/edit/KtCmd_EditVertices.h"
#include "core/edit/tests/KtEditDrawingTest.h"
#include "core/entities/KtDbLine.h"
#include "core/polys/KtDbPoly.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Buf.h"
#include "core/util/KtAppContext.h"
#include "geometry/ge/AcGeLinear.h"
#include "geometry/ge/AcGePlane.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

struct Pt {
    double x, y;
};
// Coordinates match within an absolute 1e-9, so points that come out of projections and drags
// compare equal to the literals. Comparing two Pts lists uses this for each point, and the order
// of the points counts.
bool operator==(const Pt& a, const Pt& b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; }
// Lets a failed expectation print points as (x,y); without it the test library would print raw
// bytes.
std::ostream& operator<<(std::ostream& o, const Pt& p) { return o << "(" << p.x << "," << p.y << ")"; }
using Pts = std::vector<Pt>;

// A virtual-key code, sent through SetKey. Escape below is a character code and goes through
// SetCharacter, so the two reach a command by different methods.
constexpr unsigned kVkDelete = 0x2E;
constexpr unsigned kCharEscape = 27;
// The bit of an entity's Mode() that the tests expect to be set while the entity is under the
// vertex editor and cleared once the editing ends or moves on.
constexpr unsigned kModeEditing = 0x4;
// The bit Poly() puts in KtGePoly::m_flags for a ring, whose last vertex joins the first. With
// flags of 0 the polyline is open.
constexpr std::uint32_t kPolyClosed = 0x1;

// The square the tests edit, counter-clockwise from the lower left.
const Pts kSquare = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};

// Starts the nested commands the editor sends on the stack, as the
// application's command factory does.
class VertexHost : public KtEditDrawingHost {
public:
    // Answers 1 only when a command was made and the stack took it. The base call comes first and
    // for every id, so a command that has no class here is still passed to the base host before
    // the answer 0.
    long CommandSend(int id, int code, long value, unsigned param) override
    {
        KtEditDrawingHost::CommandSend(id, code, value, param);
        KtCmd* cmd = nullptr;
        // Just these three ids get an object. Any other, such as the text command of the last
        // test, leaves cmd null and the stack as it was.
        if (id == kCmdVertexDragGrip)
            cmd = new KtCmd_VertexDragGrip;
        else if (id == kCmdVertexDragSelect)
            cmd = new KtCmd_VertexDragSelect;
        else if (id == kCmdEditVertices)
            cmd = new KtCmd_EditVertices;
        if (!cmd || !stack)
            return 0;
        // View and drawing must be set before Create, because Edit() looks at the active command
        // as soon as CommandSend returns.
        cmd->SetView(activeView);
        cmd->SetDwg(dwg);
        // The second argument is kCmdEditVertices whatever the id, the editor's own start
        // included. Of the caller's arguments only id and value go on to the stack; code and param
        // stop at the base call.
        return stack->Create(id, kCmdEditVertices, cmd, 0, 0, value) ? 1 : 0;
    }
    KtCmd* ActiveCommand() override { return stack ? stack->GetActiveCommand() : nullptr; }
    // Borrowed from the fixture, which owns the stack. It is null outside SetUp to TearDown, and
    // the methods above then answer 0 and null.
    KtCmdStack* stack = nullptr;
};

// Puts a command stack, a host that starts the nested commands and selection sets on top of the
// drawing fixture. The tests send events to whichever command is active, then read the polyline,
// the grips, the selection and the undo state. Set-up and tear-down are nested: what is installed
// first is put back last.
class KtEditVerticesTest : public KtEditDrawingTest {
protected:
    void SetUp() override
    {
        // Installed before the base set-up, so that the factory is in place for everything the
        // drawing does, and restored only after the base tear-down.
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
        KtEditDrawingTest::SetUp();
        vhost.dwg = dwg.get();
        vhost.drawing = dwg.get();
        vhost.activeView = view.get();
        stack = std::make_unique<KtCmdStack>();
        vhost.stack = stack.get();
        // What comes back here is the host the base set-up has just installed. TearDown gives that
        // one back first, and the base tear-down then restores the one before it.
        m_hostBefore = KtSetCmdHost(&vhost);
        // Far above any polyline here, so the vertex limit stays out of the way; the test of a
        // full polyline lowers it for itself.
        KtIni::SetIndex(kMaxVertices, 4096);
        // The view shows one unit per pixel and every drag in these tests covers at least 10
        // units, so none of them is near this radius.
        KtIni::SetIndex(kDragRadius, 2);
        KtIni::SetBool(kAutoRedraw, false);
        // A plain command at the bottom of the stack. Active() is then never null while a test
        // runs, and being back at Base() means that the editor has ended.
        auto* base = new KtCmd;
        base->SetView(view.get());
        base->SetDwg(dwg.get());
        ASSERT_TRUE(stack->Create(kCmdSelect, 0, base, 1, 0, 0));
    }
    void TearDown() override
    {
        // Ends the commands from the top down while the drawing, the view and the host still
        // exist, since the editor's end changes the polyline and the grips. The loop relies on End
        // taking the command off the stack.
        while (Active() && Active() != Base())
            Active()->End(0, 0);
        // Cleared before the stack is destroyed, so that ActiveCommand answers null and not a
        // pointer into a stack that is going away.
        vhost.stack = nullptr;
        stack.reset();
        KtSetCmdHost(m_hostBefore);
        KtEditDrawingTest::TearDown();
        CAD_BufTerm();
        KtDwgSetSelectionFactory(m_factoryBefore);
    }
    KtCmd* Base() const { return stack ? stack->GetCommandPtr(0) : nullptr; }

    // Adds a polyline with straight segments at z = 0 to the drawing. Vertex numbers in the tests
    // are indexes into pts, so in kSquare (80, 80) is vertex 2 and the bottom edge is segment 0.
    KtDbPoly* Poly(const Pts& pts, std::uint32_t flags = kPolyClosed)
    {
        std::vector<KtGePoint3d> p;
        for (const Pt& q : pts)
            p.emplace_back(q.x, q.y, 0.0);
        KtGePoly poly;
        poly.m_flags = flags;
        poly.m_count = static_cast<std::uint32_t>(p.size());
        // poly only points into p, so p must stay alive and unchanged until SetPOLY has run.
        poly.m_points = p.data();
        auto* e = new KtDbPoly;
        e->SetPOLY(poly);
        e->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        // Empties the undo record, so that UndoIsValid() in a test speaks of the edits alone. Call
        // Poly() before the first edit, or that edit's step is lost too.
        dwg->UndoClear();
        return e;
    }
    // Gives x and y only. Equal lists do not prove equal outlines, since a bulge does not show
    // here; the Ctrl-drag test reads it separately.
    static Pts Points(const KtDbPoly& p)
    {
        Pts out;
        for (std::uint32_t i = 0; i < p.VertexCount(); ++i)
            out.push_back({p.Points()[i].x, p.Points()[i].y});
        return out;
    }
    // Replaces the user's selection; an empty list just clears it. A failed ASSERT leaves this
    // method only, and the calling test runs on.
    void Select(std::initializer_list<KtDbEntity*> entities)
    {
        KtSets* sets = KtDwgGetSets(dwg.get());
        sets->UserClear(true, false);
        for (KtDbEntity* e : entities)
            ASSERT_TRUE(sets->UserAdd(e, false));
    }
    // The editor started on the selection as command 157; null when it
    // refused.
    KtCmd_EditVertices* Edit()
    {
        // The answer is not looked at. When the editor refuses, the base command is still the
        // active one and the cast in Editor() gives null.
        vhost.CommandSend(kCmdEditVertices, 5, 0, 0);
        return Editor();
    }
    // Null also while a nested drag command is on top. A non-null result after Up() therefore
    // shows that the drag command has ended and the editor is active again.
    KtCmd_EditVertices* Editor() const { return dynamic_cast<KtCmd_EditVertices*>(Active()); }
    KtGrips* Grips() const { return KtDwgGrips(dwg.get()); }

    // Mouse events at world (x, y): the view shows it at pixel (x, 100 - y).
    KtEvent Mouse(double x, double y, unsigned keys = 0)
    {
        KtEvent event(view.get(), kEvtMouse);
        // World y grows upwards and pixel y downwards: (20, 80) is pixel (20, 20). Halves round
        // away from zero, so y = 12.5 gives 87.5 and then pixel 88. The world point keeps the
        // exact value.
        event.SetMouse(int(std::lround(x)), int(std::lround(100 - y)), keys);
        event.SetWorldPoint(KtGePoint3d(x, y, 0));
        return event;
    }
    // The release of a drag: a point given in world, as a typed point is.
    KtEvent Release(double x, double y, unsigned keys = 0)
    {
        KtEvent event = Mouse(x, y, keys);
        event.AddFlags(kEvtWorldPoint);
        return event;
    }
    KtCmd* Active() const { return stack ? stack->GetActiveCommand() : nullptr; }
    void Press(double x, double y, unsigned keys = 0)
    {
        // The left button is added to the keys here but not in Up(), where it has already been let
        // go.
        KtEvent down = Mouse(x, y, keys | kEvtKeyLeft);
        Active()->SendLBDown(&down);
    }
    void Up(double x, double y, unsigned keys = 0)
    {
        KtEvent up = Release(x, y, keys);
        Active()->SendLBUp(&up);
    }
    void Click(double x, double y, unsigned keys = 0)
    {
        Press(x, y, keys);
        Up(x, y, keys);
    }
    // Press at a, drag through the middle to b, release at b.
    void Drag(Pt a, Pt b, unsigned keys = 0)
    {
        // Two drag events are sent because the first can start a nested command, which must then
        // get the second. Each step asks for Active() again for that reason. From (50, 20) to (50,
        // 5) the events are at y = 20, 12.5, 5 and the release at 5.
        Press(a.x, a.y, keys);
        KtEvent mid = Mouse((a.x + b.x) / 2, (a.y + b.y) / 2, keys | kEvtKeyLeft);
        Active()->SendLBDrag(&mid);
        KtEvent drag = Mouse(b.x, b.y, keys | kEvtKeyLeft);
        Active()->SendLBDrag(&drag);
        Up(b.x, b.y, keys);
    }
    void Key(unsigned vk)
    {
        // Sends the key's release alone; no key-down event comes before it.
        KtEvent key(view.get(), kEvtKey);
        key.SetKey(vk, 1, 0, 0);
        Active()->KeyUp(&key);
    }
    // The vertex grips that are selected, by vertex number.
    std::vector<int> SelectedVertices() const
    {
        std::vector<int> out;
        KtGrips* grips = Grips();
        // Segment grips are passed over, so an empty result can still mean that a segment is
        // selected. With no grips at all the loop does not start.
        for (unsigned i = 0; grips && i < grips->GetHandleCount(); ++i)
            if ((*grips)[i].type() == KtGrip::kPoint && (*grips)[i].IsSelected())
                out.push_back((*grips)[i].id());
        // Sorted, so that the order of the clicks or of the grips does not matter to the expected
        // list.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::unique_ptr<KtCmdStack> stack;
    VertexHost vhost;

private:
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    // The base class has a private member of the same name for its own host; this one holds the
    // host that SetUp here displaced.
    KtCmdHost* m_hostBefore = nullptr;
};

// ---- Starting and ending ----

TEST_F(KtEditVerticesTest, StartsOnlyOnASelectionOfOneEntity)
{
    KtDbPoly* a = Poly(kSquare);
    KtDbLine* b = Line(10, 90, 90, 90);
    Select({a, b});
    // Two entities are refused and so is an empty selection. Neither attempt may leave a command
    // behind, which the check against Base() shows before the one valid start.
    EXPECT_EQ(Edit(), nullptr);
    Select({});
    EXPECT_EQ(Edit(), nullptr);
    EXPECT_EQ(Active(), Base());
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Grips()->type(), KtGrips::kEntity);
    EXPECT_TRUE(a->Mode() & kModeEditing);
    EXPECT_TRUE(Editor()->isPolyClass());
}

TEST_F(KtEditVerticesTest, PromptsAreTheCoreTexts)
{
    struct Case {
        unsigned id;
        const char* text;
    };
    const Case cases[] = {
        {kKt2IdsVertexDragOrAddBulgePrompt, "Drag vertex or drag segment to add vertex (CTRL: Bulge)"},
        {kKt2IdsVertexDragOrAddPrompt, "Drag vertex or drag segment to add vertex"},
        {kKt2IdsVertexDragPrompt, "Drag vertex"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kt_LoadString(Kt2_Module(), c.id), c.text);
    Select({Poly(kSquare)});
    ASSERT_NE(Edit(), nullptr);
    // The recorded status list may hold other texts, so the prompt is searched for at any place in
    // it. For a polyline it is the one that offers the bulge.
    EXPECT_NE(std::find(Ui().status.begin(), Ui().status.end(), cases[0].text), Ui().status.end());
}

TEST_F(KtEditVerticesTest, EscapeEndsAndGivesTheGripsBack)
{
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    // A press and release without movement only selects: it makes no undo step, as the last check
    // confirms after the Escape.
    Click(80, 80);
    ASSERT_EQ(SelectedVertices(), std::vector<int>{2});
    KtEvent esc(view.get(), kEvtKey);
    esc.SetCharacter(kCharEscape, 0);
    Active()->Character(&esc);
    EXPECT_EQ(Active(), Base());
    EXPECT_EQ(Grips()->type(), KtGrips::kTransform);
    EXPECT_FALSE(a->Mode() & kModeEditing);
    EXPECT_EQ(Points(*a), kSquare);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

TEST_F(KtEditVerticesTest, EscapeDuringADragLeavesThePolylineAndKeepsEditing)
{
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    Press(80, 80);
    // The button is never released, so the nested drag command is still on top when Escape
    // arrives. Escape must end that command alone: the editor beneath stays active, and neither
    // the polyline nor the undo record has changed.
    KtEvent drag = Mouse(95, 95, kEvtKeyLeft);
    Active()->SendLBDrag(&drag);
    KtEvent drag2 = Mouse(96, 97, kEvtKeyLeft);
    Active()->SendLBDrag(&drag2);
    ASSERT_NE(dynamic_cast<KtCmd_VertexDragGrip*>(Active()), nullptr);
    KtEvent esc(view.get(), kEvtKey);
    esc.SetCharacter(kCharEscape, 0);
    Active()->Character(&esc);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Points(*a), kSquare);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    EXPECT_TRUE(a->Mode() & kModeEditing);
}

TEST_F(KtEditVerticesTest, EndCleansThePolylineOfPointsOnAStraightRun)
{
    // (50, 20) lies on the bottom edge: the clean-up at the end takes it out.
    KtDbPoly* a = Poly({{20, 20}, {50, 20}, {80, 20}, {80, 80}, {20, 80}});
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    Active()->End(0, 0);
    EXPECT_EQ(Active(), Base());
    EXPECT_EQ(Points(*a), kSquare);
}

TEST_F(KtEditVerticesTest, RightClickOnEmptySpaceEndsOnAGripWithoutMenuDoesNot)
{
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    // A vertex grip of a polyline offers no menu command.
    KtEvent onGrip = Mouse(80, 80, kEvtKeyRight);
    Active()->SendRBDown(&onGrip);
    Active()->SendRBUp(&onGrip);
    EXPECT_NE(Editor(), nullptr);
    // The centre of the square is 30 units from each edge, far outside the pick radius of 7
    // pixels, so nothing is hit.
    KtEvent empty = Mouse(50, 50, kEvtKeyRight);
    Active()->SendRBDown(&empty);
    Active()->SendRBUp(&empty);
    EXPECT_EQ(Active(), Base());
    EXPECT_FALSE(a->Mode() & kModeEditing);
}

// ---- Dragging ----

struct DragCase {
    // One drag from a point to another on kSquare and the vertices expected after it, in order
    // from vertex 0. The name becomes part of the test's name.
    const char* name;
    Pt from, to;
    Pts want;
};

class KtEditVerticesDrag : public KtEditVerticesTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(KtEditVerticesDrag, OneUndoStepPerDrag)
{
    const DragCase& c = GetParam();
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    Drag(c.from, c.to);
    EXPECT_EQ(Points(*a), c.want);
    // The editor runs on, the grips in vertex mode again.
    EXPECT_NE(Editor(), nullptr);
    EXPECT_EQ(Grips()->type(), KtGrips::kEntity);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    // The editor is ended before the undo. Its clean-up finds nothing to remove in these shapes,
    // so the one step still stands for the drag.
    Active()->End(0, 0);
    ASSERT_EQ(dwg->Undo(true), 1);
    // The polyline is fetched again as the head of the main list, where it is the only entity; the
    // pointer from before the undo is not used any more.
    auto* back = dynamic_cast<KtDbPoly*>(dwg->GetListMain()->Head());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Points(*back), kSquare);
}

INSTANTIATE_TEST_SUITE_P(Cases, KtEditVerticesDrag,
    ::testing::Values(DragCase{"Vertex", {80, 80}, {90, 95}, {{20, 20}, {80, 20}, {90, 95}, {20, 80}}},
        DragCase{"FirstVertex", {20, 20}, {5, 10}, {{5, 10}, {80, 20}, {80, 80}, {20, 80}}},
        DragCase{"SegmentAddsVertex", {50, 20}, {50, 5}, {{20, 20}, {50, 5}, {80, 20}, {80, 80}, {20, 80}}},
        // The vertex on the closing segment starts the ring: the same
        // outline.
        DragCase{"ClosingSegmentAddsVertex", {20, 50}, {5, 50}, {{5, 50}, {20, 20}, {80, 20}, {80, 80}, {20, 80}}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(KtEditVerticesTest, ACtrlDragOfASegmentBulgesIt)
{
    // Through (50, 10) below the chord (20, 20)-(80, 20): sagitta 10 over the
    // half chord 30, turning counter-clockwise.
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    Drag({50, 20}, {50, 10}, kEvtKeyCtrl);
    EXPECT_EQ(Points(*a), kSquare);
    // Bulges are read from Vertices(), an array apart from Points(), so it is checked before it is
    // indexed. The bulge of a segment sits on its start vertex: the bottom edge runs from vertex 0
    // to 1, hence index 0.
    ASSERT_NE(a->Vertices(), nullptr);
    EXPECT_NEAR(a->Vertices()[0].bulge, 10.0 / 30.0, 1e-9);
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtEditVerticesTest, AFullPolylineRefusesAnInsertWithAMessage)
{
    // Four points and room for at most four.
    KtIni::SetIndex(kMaxVertices, 5);
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    // Drops the prompts from the editor's start, so that only what the refused drag says is
    // searched.
    Ui().Clear();
    Drag({50, 20}, {50, 5});
    EXPECT_EQ(Points(*a), kSquare);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    // Looks for the text inside message boxes and status lines alike; the test does not depend on
    // which of the two carries it.
    const auto said = [&](const std::string& text) {
        for (const PfMessageRequest& box : Ui().boxes)
            if (box.text.find(text) != std::string::npos)
                return true;
        for (const std::string& s : Ui().status)
            if (s.find(text) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(said("Maximum number of points already exist"));
    // A vertex still moves.
    Drag({80, 80}, {90, 90});
    EXPECT_EQ(Points(*a), (Pts{{20, 20}, {80, 20}, {90, 90}, {20, 80}}));
}

TEST_F(KtEditVerticesTest, DraggingASelectedGripMovesAllSelected)
{
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    Click(80, 80);
    Click(20, 80, kEvtKeyShift);
    ASSERT_EQ(SelectedVertices(), (std::vector<int>{2, 3}));
    // The grip under the mouse moves by (5, 10), and the other selected vertex moves by the same:
    // (20, 80) becomes (25, 90). The two moves together are a single undo step.
    Drag({80, 80}, {85, 90});
    EXPECT_EQ(Points(*a), (Pts{{20, 20}, {80, 20}, {85, 90}, {25, 90}}));
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

TEST_F(KtEditVerticesTest, ADragHeldToASegmentStaysOnIt)
{
    KtGrip grip(KtGrip::kPoint, 0, KtGePoint3d(0, 0, 0));
    grip.LimitTo(AcGeLineSeg3d(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
    struct Case {
        Pt in, out;
    };
    // The point is projected on the segment and then held between its ends. (5, 7) drops to (5,
    // 0); (-40, 3) projects to x = -40 and stops at (0, 0); x = 1e9 stops at (10, 0); an end point
    // stays put.
    const Case cases[] = {{{5, 7}, {5, 0}}, {{-40, 3}, {0, 0}}, {{1e9, -1e9}, {10, 0}}, {{10, 0}, {10, 0}}};
    for (const Case& c : cases) {
        const KtGePoint3d p = KtVertexHoldToLimit(grip, KtGePoint3d(c.in.x, c.in.y, 0));
        EXPECT_EQ((Pt{p.x, p.y}), c.out) << c.in;
    }
    // A line runs on past the ends; a plane takes the projection.
    grip.LimitTo(AcGeLine3d(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
    KtGePoint3d p = KtVertexHoldToLimit(grip, KtGePoint3d(10, 0, 0));
    EXPECT_EQ((Pt{p.x, p.y}), (Pt{5, 5}));
    p = KtVertexHoldToLimit(grip, KtGePoint3d(-4, -6, 0));
    EXPECT_EQ((Pt{p.x, p.y}), (Pt{-5, -5}));
    grip.LimitTo(AcGePlane(AcGePoint3d(0, 0, 2), AcGeVector3d(0, 0, 1)));
    p = KtVertexHoldToLimit(grip, KtGePoint3d(3, 4, 9));
    EXPECT_DOUBLE_EQ(p.x, 3);
    EXPECT_DOUBLE_EQ(p.y, 4);
    EXPECT_DOUBLE_EQ(p.z, 2);
    // With the limit cleared the point comes back as it went in, here with its z of 9.
    grip.LimitClear();
    p = KtVertexHoldToLimit(grip, KtGePoint3d(3, 4, 9));
    EXPECT_DOUBLE_EQ(p.z, 9);
}

// ---- Selecting ----

TEST_F(KtEditVerticesTest, PressAndReleaseOnASelectedGripLeavesOnlyIt)
{
    Select({Poly(kSquare)});
    ASSERT_NE(Edit(), nullptr);
    EXPECT_EQ(Active()->SubclassAppCommand(kCmdSelectAll, 0, 0), 1);
    ASSERT_EQ(SelectedVertices(), (std::vector<int>{0, 1, 2, 3}));
    // The grip pressed is one of four selected. The press alone cannot drop the others, since a
    // drag from it would move them all; the release without movement leaves just this one.
    Click(80, 80);
    EXPECT_EQ(SelectedVertices(), std::vector<int>{2});
}

TEST_F(KtEditVerticesTest, ABoxAddsWithShiftAndReplacesWithout)
{
    Select({Poly(kSquare)});
    ASSERT_NE(Edit(), nullptr);
    Click(80, 20);
    ASSERT_EQ(SelectedVertices(), std::vector<int>{1});
    // Shift: the box round (20, 80) adds it.
    Drag({10, 70}, {30, 95}, kEvtKeyShift);
    EXPECT_NE(Editor(), nullptr);
    EXPECT_EQ(SelectedVertices(), (std::vector<int>{1, 3}));
    // No Shift: the press on empty space clears first; the box round the
    // two upper vertices takes both.
    Drag({10, 70}, {95, 95});
    EXPECT_EQ(SelectedVertices(), (std::vector<int>{2, 3}));
    EXPECT_EQ(dwg->UndoIsValid(), 0);
}

// ---- Grip commands ----

TEST_F(KtEditVerticesTest, AGripCommandOpensAtTheCurrentSegmentInOneStep)
{
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    // The click makes the bottom edge the current segment, which the open command then works on.
    Click(50, 20);
    Active()->Command(static_cast<int>(kVertexCmdOpen), 0, 0);
    // Cut at the bottom edge: the path runs between that edge's ends.
    EXPECT_FALSE(a->IsClosed());
    const Pts got = Points(*a);
    ASSERT_EQ(got.size(), 4u);
    // Either direction is accepted, because only the place of the cut matters. All four vertices
    // stay; what goes is the edge between the two ends.
    const bool ends = (got.front() == Pt{80, 20} && got.back() == Pt{20, 20}) ||
        (got.front() == Pt{20, 20} && got.back() == Pt{80, 20});
    EXPECT_TRUE(ends) << got.front() << " " << got.back();
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    EXPECT_NE(Editor(), nullptr);
    // The end command is no grip command: it ends the editing.
    Active()->Command(kCmdCommand28, 0, 0);
    EXPECT_EQ(Active(), Base());
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

// The segment move runs above the grip editing, as its child command; with
// no segment move to run the editor beeps and stays.
class KtSegmentMoveStandIn : public KtCmd {};

TEST_F(KtEditVerticesTest, TheSegmentMoveStartsAboveTheEditing)
{
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    Click(50, 20);
    KtCmd* editor = Active();
    // The table of command classes outlives the test, so the creator found here is put back in the
    // last line.
    const KtCmdCreator before = KtFindCommandClass("KtCmd_SegmentMove");
    // A null creator leaves the editor with no class to make, and it must stay the active command.
    KtRegisterCommandClass("KtCmd_SegmentMove", nullptr);
    editor->Command(static_cast<int>(kVertexCmdSegmentMove), 0, 0);
    EXPECT_EQ(Active(), editor) << "nothing to run";
    KtRegisterCommandClass("KtCmd_SegmentMove", [] { return static_cast<KtCmd*>(new KtSegmentMoveStandIn); });
    editor->Command(static_cast<int>(kVertexCmdSegmentMove), 0, 0);
    ASSERT_NE(Active(), editor);
    EXPECT_NE(dynamic_cast<KtSegmentMoveStandIn*>(Active()), nullptr);
    EXPECT_EQ(Active()->GetCommandID(), 600);
    // The parent id ties the child to the editor, which is active again once the child ends.
    EXPECT_EQ(Active()->GetParentCommandID(), editor->GetCommandID());
    Active()->End(0, 0);
    EXPECT_EQ(Active(), editor) << "the editing resumes";
    KtRegisterCommandClass("KtCmd_SegmentMove", before);
}

// ---- The Delete key ----

TEST_F(KtEditVerticesTest, DeleteRemovesTheSelectedVerticesInOneStep)
{
    KtDbPoly* a = Poly({{20, 20}, {50, 10}, {80, 20}, {80, 80}, {20, 80}});
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    // (50, 10) lies below the line from (20, 20) to (80, 20), so it is a true corner that the
    // clean-up would not take. Removing vertices 1 and 3 of five leaves three, the least a closed
    // polyline may have.
    Click(50, 10);
    Click(80, 80, kEvtKeyShift);
    ASSERT_EQ(SelectedVertices(), (std::vector<int>{1, 3}));
    Key(kVkDelete);
    EXPECT_EQ(Points(*a), (Pts{{20, 20}, {80, 20}, {20, 80}}));
    EXPECT_EQ(dwg->UndoIsValid(), 1);
    Active()->End(0, 0);
    ASSERT_EQ(dwg->Undo(true), 1);
    auto* back = dynamic_cast<KtDbPoly*>(dwg->GetListMain()->Head());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Points(*back), (Pts{{20, 20}, {50, 10}, {80, 20}, {80, 80}, {20, 80}}));
}

TEST_F(KtEditVerticesTest, DeleteWithASegmentSelectedRemovesTheSegment)
{
    KtDbPoly* a = Poly(kSquare);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    Click(50, 20);
    // No vertex is selected, only the segment, so the Delete key removes the edge and keeps its
    // end points.
    ASSERT_TRUE(SelectedVertices().empty());
    Key(kVkDelete);
    // The bottom edge goes: the path runs between its ends.
    EXPECT_FALSE(a->IsClosed());
    const Pts got = Points(*a);
    ASSERT_EQ(got.size(), 4u);
    const bool ends = (got.front() == Pt{80, 20} && got.back() == Pt{20, 20}) ||
        (got.front() == Pt{20, 20} && got.back() == Pt{80, 20});
    EXPECT_TRUE(ends) << got.front() << " " << got.back();
    EXPECT_EQ(dwg->UndoIsValid(), 1);
}

// A polyline that already has the fewest vertices its kind allows: two when open, three when
// closed.
struct MinimumCase {
    const char* name;
    Pts points;
    std::uint32_t flags;
};

class KtEditVerticesMinimum : public KtEditVerticesTest, public ::testing::WithParamInterface<MinimumCase> {};

TEST_P(KtEditVerticesMinimum, DeleteAtTheMinimumDoesNothing)
{
    const MinimumCase& c = GetParam();
    KtDbPoly* a = Poly(c.points, c.flags);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    Click(c.points[0].x, c.points[0].y);
    ASSERT_EQ(SelectedVertices(), std::vector<int>{0});
    Key(kVkDelete);
    // The key is ignored as a whole: no vertex goes, no undo step is made and the editing carries
    // on.
    EXPECT_EQ(Points(*a), c.points);
    EXPECT_EQ(dwg->UndoIsValid(), 0);
    EXPECT_NE(Editor(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, KtEditVerticesMinimum,
    ::testing::Values(MinimumCase{"OpenTwo", {{20, 20}, {80, 60}}, 0},
        MinimumCase{"ClosedThree", {{20, 20}, {80, 20}, {50, 80}}, kPolyClosed}),
    [](const ::testing::TestParamInfo<MinimumCase>& info) { return std::string(info.param.name); });

TEST(KtEditVerticesRules, DeleteCommandAndMinimum)
{
    // The minimum is 2 when both flags are false; either flag alone raises it to 3.
    EXPECT_EQ(KtVertexMinimumCount(false, false), 2u);
    EXPECT_EQ(KtVertexMinimumCount(true, false), 3u);
    EXPECT_EQ(KtVertexMinimumCount(false, true), 3u);
    KtGripArray grips;
    // The kinds of the grips decide the command. No grips give 0, segments alone remove the
    // segment, and one vertex among them is enough to turn it into the deletion of vertices.
    EXPECT_EQ(KtVertexDeleteCommand(grips), 0u);
    grips.Add(KtGrip(KtGrip::kLineSegment, 0, KtGePoint3d()));
    grips.Add(KtGrip(KtGrip::kArcSegment, 1, KtGePoint3d()));
    EXPECT_EQ(KtVertexDeleteCommand(grips), kVertexCmdRemoveSegment);
    grips.Add(KtGrip(KtGrip::kPoint, 2, KtGePoint3d()));
    EXPECT_EQ(KtVertexDeleteCommand(grips), kVertexCmdDelete);
}

TEST_F(KtEditVerticesTest, OtherKeysGoToTheShortcuts)
{
    Select({Poly(kSquare)});
    ASSERT_NE(Edit(), nullptr);
    Key('E');
    // A key the editor has no use for is handed to the host with its code unchanged.
    EXPECT_EQ(vhost.shortcuts, std::vector<unsigned>{'E'});
}

// ---- The command table ----

TEST(KtEditVerticesRules, TheCommandRowsMakeTheEditorsClasses)
{
    // A command row is lit when the factory knows its class.
    struct Case {
        int id;
        // Tells whether the object made is of the class expected for the id. The lambdas below
        // capture nothing, so they convert to this plain function pointer.
        bool (*is)(KtCmd*);
    };
    const Case cases[] = {
        {kCmdEditVertices, [](KtCmd* c) { return dynamic_cast<KtCmd_EditVertices*>(c) != nullptr; }},
        {kCmdVertexDragGrip, [](KtCmd* c) { return dynamic_cast<KtCmd_VertexDragGrip*>(c) != nullptr; }},
        {kCmdVertexDragSelect, [](KtCmd* c) { return dynamic_cast<KtCmd_VertexDragSelect*>(c) != nullptr; }},
    };
    // Follows the way from a command id to an object: the id gives the row, the row the class
    // name, the name the creator and the creator the command. Each link is asserted, because the
    // next one uses it.
    for (const Case& c : cases) {
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        ASSERT_NE(row->className, nullptr) << c.id;
        const KtCmdCreator make = KtFindCommandClass(row->className);
        ASSERT_TRUE(make) << row->className;
        // These commands never go on a stack, so the test owns and deletes them.
        std::unique_ptr<KtCmd> made(make());
        EXPECT_TRUE(c.is(made.get())) << row->className;
    }
}

// ---- Double click ----

TEST_F(KtEditVerticesTest, DoubleClickOnALineMovesTheEditingAndFinishesThePolyline)
{
    // The polyline's point on its straight bottom edge goes with the
    // clean-up when the editing moves on.
    KtDbPoly* a = Poly({{20, 20}, {50, 20}, {80, 20}, {80, 80}, {20, 80}});
    // At y = 95 the line is 15 units above the square's top edge, so the double click at (50, 95)
    // can only hit the line.
    KtDbLine* line = Line(10, 95, 90, 95);
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    KtEvent twice = Mouse(50, 95, kEvtKeyLeft);
    Active()->SendLBDoubleClick(&twice);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_FALSE(a->Mode() & kModeEditing);
    EXPECT_EQ(Points(*a), kSquare);
    EXPECT_TRUE(line->Mode() & kModeEditing);
    EXPECT_FALSE(Editor()->isPolyClass());
    KtSets* sets = KtDwgGetSets(dwg.get());
    // The line has replaced the polyline in the user's selection and was not added to it.
    EXPECT_EQ(sets->GetEntityCount(KtSets::kUserSlot), 1u);
    EXPECT_EQ(sets->GetOneEntity(KtSets::kUserSlot), line);
    EXPECT_EQ(Grips()->type(), KtGrips::kEntity);
}

// A line whose double click asks for another command than the editor.
class OtherCommandLine : public KtDbLine {
public:
    OtherCommandLine(double x0, double y0, double x1, double y1)
        : KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0))
    {
    }
    // The answer is the id of the command that a double click on this entity asks for.
    int DoubleClick() override { return kCmdEditTextInplace; }
};

TEST_F(KtEditVerticesTest, DoubleClickOnAnEntityOfAnotherCommandEndsAndStartsItOnTheEntity)
{
    KtDbPoly* a = Poly({{20, 20}, {50, 20}, {80, 20}, {80, 80}, {20, 80}});
    auto* other = Add(new OtherCommandLine(10, 95, 90, 95));
    Select({a});
    ASSERT_NE(Edit(), nullptr);
    // Starting the editor also went through CommandSend; clearing the record leaves only what the
    // double click sends.
    vhost.sent.clear();
    KtEvent twice = Mouse(50, 95, kEvtKeyLeft);
    Active()->SendLBDoubleClick(&twice);
    // The host makes no object for the text command, so once the editor has ended the base command
    // is the active one.
    EXPECT_EQ(Active(), Base());
    EXPECT_FALSE(a->Mode() & kModeEditing);
    EXPECT_EQ(Points(*a), kSquare) << "the editing's end cleans the polyline";
    KtSets* sets = KtDwgGetSets(dwg.get());
    EXPECT_EQ(sets->GetEntityCount(KtSets::kUserSlot), 1u);
    EXPECT_EQ(sets->GetOneEntity(KtSets::kUserSlot), other);
    EXPECT_EQ(vhost.sent, std::vector<int>{kCmdEditTextInplace});
}

} // namespace
