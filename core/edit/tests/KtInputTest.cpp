// The point and entity input commands driven by fed events: the drag
// rectangle, clicks that started elsewhere, delivery and restart, the
// waiting entry points with their cancellation, a start point, the one
// selected entity, picks, and requests that cannot be asked.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/edit/CAD_User.h"
#include "core/edit/KtCmd_GetEntity.h"
#include "core/edit/KtCmd_GetXYZ.h"
#include "core/edit/KtEditHost.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtHit.h"
#include "core/polys/CAD_Find.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/util/KtNumberSettings.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "tests/support/kt2/KtTestEditBarSlot.h"
#include "tests/support/kt2/KtTestRecords.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Success is this one value, not zero, so the entity tests preset their status to 0 and can tell a
// written success from an untouched variable.
constexpr KtStatus kOk = 0x0FFFFF0Fu;
// The answer expected for a right click, for Escape, for a full stack, and when a new base command
// sweeps the waiting request away.
constexpr KtStatus kCancelled = 0x21EB1610u;

// The plan view shows 0..20 x 0..10 world units on 200 x 100 pixels, y up:
// device (x, y) is world (x / 10, (100 - y) / 10).
KtGePoint3d W(int x, int y) { return KtGePoint3d(x / 10.0, (100 - y) / 10.0, 0); }

// Compared with a tolerance because the pixel mapping divides by ten, which is not exact in
// binary. One pixel is 0.1 world units, so 1e-9 still catches a point that is off by a pixel.
void ExpectNear(const KtGePoint3d& got, const KtGePoint3d& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-9);
    EXPECT_NEAR(got.y, want.y, 1e-9);
    EXPECT_NEAR(got.z, want.z, 1e-9);
}

// What a hit test was asked.
struct Pick {
    CPoint point;
    // The id the hit request carries, which must equal the caller id given to CAD_UserGetEntity
    // and not the parent command id 7.
    int callerId = 0;
    unsigned hitFlags = 0;
};

// A line of the drawing across the whole view that is under every click,
// and records each hit request it is asked.
class UnderEveryClick : public KtDbLine {
public:
    // The list is borrowed, so it must outlive the entity. In the fixture it belongs to edit,
    // which is still there when TearDown lets the drawing go.
    explicit UnderEveryClick(std::vector<Pick>* picks)
        : KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(20, 10, 0)), m_picks(picks)
    {
    }
    // Whichever command asks.
    int IsSelectable(std::int32_t, int) override { return 1; }
    // Answers a hit without looking at the geometry, so a test may click anywhere. A click at (30,
    // 40) is world (3, 6), although the diagonal passes x = 3 at y = 1.5.
    int isHit(KtHit& hit) override
    {
        m_picks->push_back({hit.DevicePoint(), hit.CommandId(), hit.Flags()});
        return 1;
    }

private:
    std::vector<Pick>* m_picks;
};

// Stands in for the editor around the commands. It answers questions about the stack and the
// selection from plain members that tests fill, and logs highlight, capture and edit bar calls for
// tests to read back.
class KtInputHost : public KtEditHost {
public:
    // Stays null until SetUp has built the stack; this is where the input requests find the stack
    // they push their command on.
    KtCmdStack* CommandStack() override { return stack; }
    unsigned SelectedCount(KtDwg*) override { return static_cast<unsigned>(selection.size()); }
    KtDbEntity* FirstSelected(KtDwg*) override { return selection.empty() ? nullptr : selection[0]; }
    bool IsUserSelected(KtDwg*, KtDbEntity* e) override
    {
        return std::find(selection.begin(), selection.end(), e) != selection.end();
    }
    // Both switching on and switching off are logged in call order, so the last entry tells
    // whether an entity is highlighted at that moment.
    void Highlight(KtDwg*, KtDbEntity* e, bool on) override { highlights.push_back({e, on}); }
    void CaptureMouse(KtView*, bool on) override { captures.push_back(on); }
    // The slot is filled in the constructor body because bar and barSlot are declared further down
    // and exist only once the member initialisation is over.
    KtInputHost() { barSlot = &bar; }

    KtCmdStack* stack = nullptr;
    // Borrowed pointers. Tests put local entities in here that were never added to the drawing, so
    // nothing may delete through this list.
    std::vector<KtDbEntity*> selection;
    std::vector<Pick> picks;
    std::vector<std::pair<KtDbEntity*, bool>> highlights;
    std::vector<bool> captures;
    int disables = 0;
    int restores = 0;
    // The edit bar, which counts the disable and restore calls into the host.
    struct Bar : KtControlBarFace {
        explicit Bar(KtInputHost& h) : host(h) {}
        void DisableBarControls() override { ++host.disables; }
        void RestoreBarControls() override { ++host.restores; }
        KtInputHost& host;
    };
    // Binds a reference to the host while the host is still being constructed. That is fine
    // because Bar's constructor just stores it, and the counters it later increments are declared
    // above.
    Bar bar{*this};
    KtTestEditBarSlot barSlot;
};

// What a command was handed.
struct Delivered {
    // The tests expect 23 from a point request, the same number as its command id, and 24 from an
    // entity request.
    int kind = 0;
    KtGePoint3d firstPoint;
    // Copied out of the request, so a test can still check them after the command has left the
    // stack.
    std::vector<KtGePoint3d> points;
    KtDbEntity* entity = nullptr;
    bool highlightedDuring = false;
};

class PointsCmd : public KtCmd_GetXYZ {
public:
    // The answer is what OnInputDone will return: nonzero asks for another round unless the
    // request allows one result only, and zero ends the command.
    PointsCmd(std::vector<Delivered>* out, int answer) : m_out(out), m_answer(answer) {}
    int OnInputDone(CADGET* r) override
    {
        Delivered d;
        d.kind = r->kind;
        d.firstPoint = r->firstPoint;
        // The command's own count decides how much of the request's array is copied, so a
        // restarted one-point request shows up as one point and not as an accumulated two.
        d.points.assign(r->points, r->points + NumPointsEntered());
        m_out->push_back(d);
        return m_answer;
    }

private:
    std::vector<Delivered>* m_out;
    int m_answer;
};

class EntityCmd : public KtCmd_GetEntity {
public:
    EntityCmd(std::vector<Delivered>* out, KtInputHost* host) : m_out(out), m_host(host) {}
    int OnInputDone(CADGET* r) override
    {
        Delivered d;
        d.kind = r->kind;
        d.entity = r->entity;
        d.firstPoint = r->firstPoint;
        // Samples the log in the middle of the delivery. True means the last call switched a
        // highlight on and no switching off has followed yet.
        d.highlightedDuring = !m_host->highlights.empty() && m_host->highlights.back().second;
        m_out->push_back(d);
        // Zero lets the command end after its first entity, which is why the tests find the stack
        // back at one command after a delivery.
        return 0;
    }

private:
    std::vector<Delivered>* m_out;
    KtInputHost* m_host;
};

// Sets up one drawing, one view and a command stack that holds a single base command. A stack
// count of 1 therefore means that no request is pending, and 2 that one is.
class KtInputTest : public KtCmdTest {
protected:
    void SetUp() override
    {
        KtCmdTest::SetUp();
        KtGeBox2d box(0, 0, 20, 10);
        // A 20 x 10 box on 200 x 100 pixels has the same aspect ratio both ways, so one pixel is
        // 0.1 units along x and along y.
        view->SetView2d(CRect(0, 0, 200, 100), box, nullptr);
        // The previous edit host, number source and drawing host are kept, because they are
        // process-wide settings that TearDown has to give back to the next test.
        m_beforeEdit = KtSetEditHost(&edit);
        m_numbersBefore = KtSetNumberSettingSource(&m_numbers);
        m_dwgHostBefore = KtDwgSetHost(&m_dwgHost);
        // The tables are made before the drawing is created and released after it is gone.
        m_tables = KtTablesInitTables();
        dwg = std::make_unique<KtDwg>();
        ASSERT_TRUE(dwg->Create());
        host.drawing = dwg.get();
        stack = std::make_unique<KtCmdStack>();
        // The nonzero fourth argument makes this the base command. Tests that pass 0 there stack a
        // further command on top of it instead.
        ASSERT_TRUE(stack->Create(1, 1, new KtLogCmd, 1, 0, 0));
        edit.stack = stack.get();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the stack with its commands goes while the
        // drawing and the edit host are still installed, then the drawing, then its tables, and
        // the previous hosts come back last.
        stack.reset();
        host.drawing = nullptr;
        dwg.reset();
        m_tables.reset();
        KtDwgSetHost(m_dwgHostBefore);
        KtSetNumberSettingSource(m_numbersBefore);
        KtSetEditHost(m_beforeEdit);
        KtCmdTest::TearDown();
    }
    // Asked again for every event instead of being kept, since a delivery can take the command off
    // the stack and leave a different one active.
    KtCmd* Active() const { return stack->GetActiveCommand(); }
    void Down(int x, int y)
    {
        KtEvent e = At(x, y);
        Active()->SendLBDown(&e);
    }
    void Up(int x, int y)
    {
        KtEvent e = At(x, y);
        Active()->SendLBUp(&e);
    }
    void Click(int x, int y)
    {
        Down(x, y);
        Up(x, y);
    }
    void Drag(int x, int y)
    {
        KtEvent e = At(x, y);
        // A drag is a move with the left button held, so the flag has to be in the event; MoveTo
        // sends its event without it.
        e.SetMouseFlags(kEvtKeyLeft);
        Active()->SendLBDrag(&e);
    }
    void MoveTo(int x, int y)
    {
        KtEvent e = At(x, y);
        Active()->SendMove(&e);
    }
    void RightUp()
    {
        // The position is arbitrary, because a right click ends the input and enters no point.
        KtEvent e = At(0, 0);
        Active()->SendRBUp(&e);
    }
    void Escape()
    {
        KtEvent e = At(0, 0);
        e.SetCharacter(27, 0);
        Active()->Character(&e);
    }
    // Feeds one step of the nested loop.
    void Feed(std::function<void()> step)
    {
        // The step is copied into the loop's queue and runs later, when a waiting request turns
        // the loop. Steps that capture by reference are fine as long as the waiting call is made
        // in the same scope. Each step uses up one turn, which is what the loopTurns checks count.
        Ui().loopSteps.push_back([step] {
            step();
            return PfLoopStep::Handled;
        });
    }
    size_t Beeps() const
    {
        // Counts the warning beeps since the test began, so a test that loops over cases has to
        // compare with the count it took before the case.
        size_t n = 0;
        for (const std::string& s : m_out.sounds)
            n += s == "WarningBeep";
        return n;
    }

    // A line of the drawing under every click.
    KtDbEntity* LineUnderEveryClick()
    {
        auto* line = new UnderEveryClick(&edit.picks);
        line->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        return line;
    }

    // Declared before the drawing and the stack, so it is destroyed after them; the lines in the
    // drawing write into its picks.
    KtInputHost edit;
    std::unique_ptr<KtDwg> dwg;
    std::unique_ptr<KtCmdStack> stack;
    std::vector<Delivered> delivered;

private:
    KtEditHost* m_beforeEdit = nullptr;
    KtTestNumberSettings m_numbers;
    KtNumberSettingSource* m_numbersBefore = nullptr;
    KtDwgHost m_dwgHost;
    KtDwgHost* m_dwgHostBefore = nullptr;
    std::unique_ptr<KtTables> m_tables;
};

// ---- Point input ----

TEST_F(KtInputTest, DragAtFlag0x40DrawsTheRectangleAndDeliversBothCorners)
{
    // PointsCmd answers 1, which would ask again, so it is kGetOnce that brings the stack back to
    // one command at the end.
    ASSERT_EQ(CAD_UserGetXYZ(7, view.get(), new PointsCmd(&delivered, 1), 0, nullptr, 2, kGetDrag | kGetOnce), kOk);
    ASSERT_EQ(stack->GetCount(), 2u);
    EXPECT_EQ(Active()->GetParentCommandID(), 7);
    EXPECT_EQ(Active()->GetCommandID(), 23);
    Down(20, 30);
    // Once the button is down the command wants drags and no second press, so its event mask
    // changes between the two corners.
    EXPECT_TRUE(Active()->GetEventMask() & kCmdEvtLBDrag);
    EXPECT_FALSE(Active()->GetEventMask() & kCmdEvtLBDown);
    Drag(100, 80); // past the drag radius: the press point is the first corner
    EXPECT_EQ(Active()->NumPointsEntered(), 1u);
    Drag(120, 90);
    EXPECT_TRUE(Active()->IsRubberbandShown());
    EXPECT_EQ(Active()->GetRubberbandKind(), kRbBox);
    // Device y runs down and world y up. The press at (20, 30) is world (2, 7) and the drag
    // position (120, 90) is (12, 1), so neither of them is the minimum corner; the box has to sort
    // x and y separately.
    const KtGeBox3d& box = Active()->RubberbandGeometry().box;
    ExpectNear(box.Min(), KtGePoint3d(2, 1, 0)); // normalised: x 2..12, y 1..7
    ExpectNear(box.Max(), KtGePoint3d(12, 7, 0));
    EXPECT_TRUE(delivered.empty());
    Up(120, 90);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 23);
    ASSERT_EQ(delivered[0].points.size(), 2u);
    // The delivered points keep the order press, then release, unlike the rubberband box, which is
    // sorted into minimum and maximum.
    ExpectNear(delivered[0].points[0], W(20, 30));
    ExpectNear(delivered[0].points[1], W(120, 90));
    ExpectNear(delivered[0].firstPoint, W(20, 30));
    EXPECT_EQ(stack->GetCount(), 1u); // one result only
}

TEST_F(KtInputTest, ZoomRegionDragIsADeviceRectangleKeptInTheWindow)
{
    // One result, drag, capture, any view, the rectangle in device pixels.
    const uint32_t zoom = kGetOnce | kGetDrag | kGetCapture | kGetAnyView | kGetXorDevice;
    ASSERT_EQ(zoom, 0x91048u);
    ASSERT_EQ(CAD_UserGetXYZ(7, view.get(), new PointsCmd(&delivered, 1), 0, nullptr, 2, zoom), kOk);
    Down(20, 30);
    // The mouse is captured at the press, before any drag, so that moves outside the window still
    // reach the command.
    EXPECT_EQ(edit.captures, std::vector<bool>{true});
    Drag(60, 60);
    Drag(250, 130); // outside the 200 x 100 window
    EXPECT_EQ(Active()->GetRubberbandKind(), kRbCorners);
    EXPECT_EQ(Active()->GetRubberbandFlags() & 0x1300000u, 0x1300000u);
    EXPECT_TRUE(Active()->GetRubberbandFlags() & kRbOnlyThisView);
    // The corners run around the rectangle starting at the press point. The position (250, 130) is
    // held to the last pixel inside, (199, 99), which is world (19.9, 0.1).
    const KtGePoint3d* corners = Active()->RubberbandGeometry().corners;
    ExpectNear(corners[0], W(20, 30));
    ExpectNear(corners[1], W(199, 30));
    ExpectNear(corners[2], W(199, 99));
    ExpectNear(corners[3], W(20, 99));
    Up(250, 130);
    ASSERT_EQ(delivered.size(), 1u);
    // The release is held to the window in the same way as the drag, so the delivered corner
    // agrees with the rectangle last drawn.
    ExpectNear(delivered[0].points.at(1), W(199, 99));
    EXPECT_EQ(edit.captures, (std::vector<bool>{true, false}));
    EXPECT_EQ(stack->GetCount(), 1u);
}

TEST_F(KtInputTest, ButtonUpWithoutItsButtonDownIsIgnored)
{
    ASSERT_EQ(CAD_UserGetXYZ(7, view.get(), new PointsCmd(&delivered, 0), 0, nullptr, 1, 0), kOk);
    // The release alone must not count as a click, otherwise the button-up of the click that chose
    // a tool would enter the first point of that tool.
    Up(50, 50); // the press that started another command
    EXPECT_EQ(Active()->NumPointsEntered(), 0u);
    EXPECT_TRUE(delivered.empty());
    Down(50, 50);
    Up(60, 40); // the point is taken at the release
    ASSERT_EQ(delivered.size(), 1u);
    ExpectNear(delivered[0].points.at(0), W(60, 40));
}

TEST_F(KtInputTest, TypedPointIsTakenAsGivenAndANonPointIsRefused)
{
    // Snapping is asked for on purpose, to show that it leaves typed points alone: 3.25 lies
    // between two pixels and would become 3.2 or 3.3 if it were rounded to one.
    ASSERT_EQ(CAD_UserGetXYZ(7, view.get(), new PointsCmd(&delivered, 0), 0, nullptr, 2, kGetSnap), kOk);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const KtGePoint3d bad(nan, 1, 0), huge(1e300, 0, 0), typed(3.25, 4.5, 1);
    Active()->SendXYZ(nullptr, &bad); // no button-down is needed for a typed point
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Active()->NumPointsEntered(), 0u);
    Active()->SendXYZ(nullptr, &typed);
    Active()->SendXYZ(nullptr, &huge); // far away, but a point
    ASSERT_EQ(delivered.size(), 1u);
    ExpectNear(delivered[0].points.at(0), typed); // not snapped to the view's pixels
    // Compared exactly, since a value of this size must come through unchanged and an absolute
    // tolerance would mean nothing here.
    EXPECT_EQ(delivered[0].points.at(1).x, 1e300);
}

TEST_F(KtInputTest, WaitingPromptIsShownUnlessQuiet)
{
    for (uint32_t flags : {0u, kGetQuiet}) {
        // Cleared for each round, or the prompt shown in the first round would still be found in
        // the quiet one.
        Ui().status.clear();
        KtGePoint3d point;
        // The click is queued before the call, because the call returns only when its nested loop
        // has produced a result.
        Feed([&] { Click(10, 10); });
        EXPECT_EQ(CAD_UserGetXYZ(7, view.get(), nullptr, kIdsEnterPoint, &point, 1, flags), kOk);
        const bool shown = std::find(Ui().status.begin(), Ui().status.end(), "Enter point") != Ui().status.end();
        EXPECT_EQ(shown, flags == 0) << flags;
    }
}

TEST_F(KtInputTest, DeliveryRestartsOrEndsByTheAnswerAndTheOneResultFlag)
{
    const struct {
        int answer;
        uint32_t flags;
        size_t deliveries;
        unsigned stackCount;
    } rows[] = {
        {1, 0, 2, 2},        // nonzero: asks again, the count starts over
        {0, 0, 1, 1},        // zero ends it
        {1, kGetOnce, 1, 1}, // one result only
    };
    for (const auto& r : rows) {
        delivered.clear();
        ASSERT_EQ(CAD_UserGetXYZ(7, view.get(), new PointsCmd(&delivered, r.answer), 0, nullptr, 1, r.flags), kOk);
        Click(10, 10);
        // Only a command that asked again is still on the stack. For the other two rows a second
        // click would go to the base command, so it is left out.
        if (stack->GetCount() == 2)
            Click(30, 20);
        EXPECT_EQ(delivered.size(), r.deliveries) << r.answer << " " << r.flags;
        EXPECT_EQ(stack->GetCount(), r.stackCount);
        if (r.deliveries == 2) {
            // One point, not two, shows that the restarted request dropped the point of its first
            // round.
            ASSERT_EQ(delivered[1].points.size(), 1u);
            ExpectNear(delivered[1].points[0], W(30, 20));
            Active()->SendEnd(0, 0); // with Escape's End the command goes
            EXPECT_EQ(stack->GetCount(), 1u);
        }
    }
}

TEST_F(KtInputTest, RepeatedPointIsRefusedWithFlag0x20000)
{
    ASSERT_EQ(CAD_UserGetXYZ(7, view.get(), new PointsCmd(&delivered, 0), 0, nullptr, 2, kGetNoRepeat), kOk);
    Click(40, 40);
    // The same pixel gives the same world point, so it is refused with a beep and the count stays
    // at one. One pixel further is 0.1 units away and is already accepted.
    Click(40, 40);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_EQ(Active()->NumPointsEntered(), 1u);
    Click(41, 40);
    ASSERT_EQ(delivered.size(), 1u);
    ExpectNear(delivered[0].points.at(1), W(41, 40));
}

TEST_F(KtInputTest, WaitingRequestCopiesTheAskedPoints)
{
    KtGePoint3d points[2];
    // One step per click, so the loop turns twice, and the second click completes the two-point
    // request.
    Feed([&] { Click(10, 90); });
    Feed([&] { Click(150, 20); });
    EXPECT_EQ(CAD_UserGetXYZ(7, view.get(), nullptr, kIdsEnterPoint, points, 2, 0), kOk);
    ExpectNear(points[0], W(10, 90));
    ExpectNear(points[1], W(150, 20));
    EXPECT_EQ(stack->GetCount(), 1u);
    EXPECT_EQ(Ui().loopTurns, 2);
    // The edit bar is disabled once for the whole wait, not once per point, and restored as often
    // as it was disabled.
    EXPECT_EQ(edit.disables, 1);
    EXPECT_EQ(edit.restores, 1);
}

TEST_F(KtInputTest, CancelledWaitCopiesGivenPointsOnlyForTheRightButton)
{
    // A value that no click here can produce, so an element that was left alone can be told from
    // one that was set to zero.
    const KtGePoint3d sentinel(9, 9, 9);
    const struct {
        bool rightButton;
        KtGePoint3d expected[3];
    } rows[] = {
        {true, {W(10, 10), KtGePoint3d(), KtGePoint3d()}}, // given so far, the rest zero
        {false, {sentinel, sentinel, sentinel}},            // Escape: untouched
    };
    for (const auto& r : rows) {
        KtGePoint3d points[3] = {sentinel, sentinel, sentinel};
        // The host lives on across the rows, so its counters have to start over for each of them.
        edit.disables = edit.restores = 0;
        Feed([&] { Click(10, 10); });
        // Three points are asked for and only one is given before the cancel. The status is the
        // same for both ways of cancelling; what differs is whether the array is written.
        Feed([&] { r.rightButton ? RightUp() : Escape(); });
        EXPECT_EQ(CAD_UserGetXYZ(7, view.get(), nullptr, 0, points, 3, 0), kCancelled);
        for (int i = 0; i < 3; ++i)
            ExpectNear(points[i], r.expected[i]);
        EXPECT_EQ(stack->GetCount(), 1u);
        EXPECT_EQ(edit.disables, 1);
        EXPECT_EQ(edit.restores, 1); // exactly once, also when the wait was cancelled
    }
}

TEST_F(KtInputTest, StartPointAtFlag0x40000AsksOneMorePointWithALine)
{
    // The first element is input, the start of the line. The second is a filler that the click at
    // (50, 50) must replace with (5, 5, 0).
    KtGePoint3d points[2] = {KtGePoint3d(1, 1, 0), KtGePoint3d(7, 7, 7)};
    bool lineSeen = false;
    // The first turn only moves the mouse and looks at the rubberband, which must already start at
    // the given point before anything has been clicked.
    Feed([&] {
        MoveTo(70, 20);
        lineSeen = Active()->GetRubberbandKind() == kRbLine && Active()->IsRubberbandShown();
        const AcGeLineSeg3d& line = Active()->RubberbandGeometry().line;
        ExpectNear(line.startPoint(), KtGePoint3d(1, 1, 0));
        ExpectNear(line.endPoint(), W(70, 20));
    });
    Feed([&] { Click(50, 50); });
    EXPECT_EQ(CAD_UserGetXYZ(7, view.get(), nullptr, 0, points, 2, kGetFromStart), kOk);
    EXPECT_TRUE(lineSeen);
    ExpectNear(points[0], KtGePoint3d(1, 1, 0));
    ExpectNear(points[1], W(50, 50));
    EXPECT_EQ(Ui().loopTurns, 2); // one click completed it
}

TEST_F(KtInputTest, RequestsThatCannotBeAskedAreRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        int count;
        uint32_t flags;
        bool nullArray;
        unsigned prompt;
        KtGePoint3d start;
        bool beeps;
    } rows[] = {
        {"no points", 0, 0, false, 0, {}, true},
        {"nine points never complete", 9, 0, false, 0, {}, true},
        {"negative count", -1, 0, false, 0, {}, true},
        {"no array to wait into", 1, 0, true, 0, {}, true},
        {"no array for the start point", 2, kGetFromStart, true, 0, {}, true},
        {"start point that is no point", 2, kGetFromStart, false, 0, {nan, 0, 0}, true},
        {"start point without room for the answer", 1, kGetFromStart, false, 0, {1, 1, 0}, true},
        {"unknown prompt", 1, 0, false, 64999, {}, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const size_t beepsBefore = Beeps(), boxesBefore = Ui().boxes.size();
        KtGePoint3d points[9];
        // The first element matters just for the rows with the start flag. The second is a marker
        // that a refused request must leave as it is.
        points[0] = r.start;
        points[1] = KtGePoint3d(5, 5, 5);
        const KtStatus status =
            CAD_UserGetXYZ(7, view.get(), nullptr, r.prompt, r.nullArray ? nullptr : points, r.count, r.flags);
        EXPECT_NE(status, kOk);
        EXPECT_EQ(stack->GetCount(), 1u);
        // Nothing was fed to the loop, so each request has to be refused before it starts to wait.
        EXPECT_EQ(Ui().loopTurns, 0);
        ExpectNear(points[1], KtGePoint3d(5, 5, 5));
        if (r.beeps)
            EXPECT_EQ(Beeps(), beepsBefore + 1);
        else
            EXPECT_EQ(Ui().boxes.size(), boxesBefore + 1); // the missing text is reported
    }
    // A command of the caller's own is let go with a refused request.
    const KtStatus status = CAD_UserGetXYZ(7, view.get(), new PointsCmd(&delivered, 0), 0, nullptr, 9, 0);
    // The test allocates this command and does not touch it again: the request takes it over even
    // when it refuses, and a caller must not delete it afterwards.
    EXPECT_EQ(status, kCancelled);
    EXPECT_EQ(stack->GetCount(), 1u);
}

TEST_F(KtInputTest, FullStackRefusesTheWaitingRequest)
{
    // The commands are stacked on the base, with 0 as the fourth argument, until no slot is left
    // for the request's own command.
    while (stack->GetCount() < kCmdStackDepth)
        ASSERT_TRUE(stack->Create(2, 2, new KtLogCmd, 0, 0, 0));
    KtGePoint3d points[1];
    EXPECT_EQ(CAD_UserGetXYZ(7, view.get(), nullptr, 0, points, 1, 0), kCancelled);
    EXPECT_EQ(stack->GetCount(), kCmdStackDepth);
    EXPECT_EQ(Ui().loopTurns, 0);
}

TEST_F(KtInputTest, WaitEndsCancelledWhenTheCommandGoesForGood)
{
    // A new base command ends every stacked one, the waiting request too.
    Feed([&] { ASSERT_TRUE(stack->Create(3, 3, new KtLogCmd, 1, 0, 0)); });
    // A marker: a wait that ends because its command is gone must not write to the array.
    KtGePoint3d points[1] = {KtGePoint3d(2, 2, 2)};
    EXPECT_EQ(CAD_UserGetXYZ(7, view.get(), nullptr, 0, points, 1, 0), kCancelled);
    ExpectNear(points[0], KtGePoint3d(2, 2, 2));
    EXPECT_EQ(stack->GetCount(), 1u);
    EXPECT_EQ(stack->GetBaseCommand(), 3);
    // The bar must not stay disabled, although the command ended by being swept away and not by
    // any input of its own.
    EXPECT_EQ(edit.restores, edit.disables);
}

// ---- Entity input ----

TEST_F(KtInputTest, Flag0x4000TakesTheOneSelectedEntityWithoutAClick)
{
    KtDbLine selected;
    edit.selection = {&selected};
    KtDbEntity* entity = nullptr;
    KtStatus status = 0;
    // No step is fed, so the call has to answer from the selection without entering the loop.
    EXPECT_EQ(CAD_UserGetEntity(7, view.get(), nullptr, 0, 0, kGetSelection, &entity, &status), kOk);
    EXPECT_EQ(entity, &selected);
    EXPECT_EQ(status, kOk);
    EXPECT_EQ(Ui().loopTurns, 0);
    EXPECT_TRUE(edit.picks.empty());
    EXPECT_EQ(stack->GetCount(), 1u);

    // Two selected: the request waits for a pick.
    KtDbEntity* other = LineUnderEveryClick();
    // The line that will be picked is the second in the selection, so getting it back proves that
    // the click decided and not the first selected entity.
    edit.selection = {&selected, other};
    Feed([&] { Click(30, 40); });
    EXPECT_EQ(CAD_UserGetEntity(7, view.get(), nullptr, 0, 0, kGetSelection, &entity, &status), kOk);
    EXPECT_EQ(entity, other);
    EXPECT_EQ(Ui().loopTurns, 1);
    EXPECT_EQ(stack->GetCount(), 1u);

    // A command of its own is handed the selected entity at once.
    edit.selection = {&selected};
    // With a command of its own the caller passes no output pointers, as the result arrives
    // through OnInputDone instead.
    EXPECT_EQ(CAD_UserGetEntity(7, view.get(), new EntityCmd(&delivered, &edit), 0, 0, kGetSelection, nullptr, nullptr),
              kOk);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].kind, 24);
    EXPECT_EQ(delivered[0].entity, &selected);
    EXPECT_EQ(stack->GetCount(), 1u);
}

TEST_F(KtInputTest, PickPassesTheCallerAndItsHitFlags)
{
    KtDbEntity* line = LineUnderEveryClick();
    // Three of the caller ids ask the hit test to count fills as well, the other two do not. The
    // flags are compared through the kFills mask, so other bits in them do not matter here.
    const struct {
        int callerId;
        unsigned hitFlags;
    } rows[] = {{192, 0x20000}, {466, 0x20000}, {101, 0x20000}, {50, 0}, {0, 0}};
    for (const auto& r : rows) {
        edit.picks.clear();
        KtDbEntity* entity = nullptr;
        KtStatus status = 0;
        Feed([&] { Click(30, 40); });
        EXPECT_EQ(CAD_UserGetEntity(7, view.get(), nullptr, kIdsSelectEntity, r.callerId, 0, &entity, &status), kOk);
        EXPECT_EQ(entity, line);
        ASSERT_EQ(edit.picks.size(), 1u);
        EXPECT_EQ(edit.picks[0].callerId, r.callerId);
        EXPECT_EQ(edit.picks[0].hitFlags & KtHit::kFills, r.hitFlags) << r.callerId;
        // The hit test gets the device pixel itself and not the world point made from it.
        EXPECT_EQ(edit.picks[0].point, CPoint(30, 40));
    }
}

TEST_F(KtInputTest, PickThatFindsNothingBeepsAndTheCommandStays)
{
    ASSERT_EQ(CAD_UserGetEntity(7, view.get(), new EntityCmd(&delivered, &edit), 0, 0, 0, nullptr, nullptr), kOk);
    // The drawing is still empty, so the same click that succeeds further down finds nothing here
    // and the command keeps waiting.
    Click(30, 40);
    EXPECT_EQ(Beeps(), 1u);
    EXPECT_TRUE(delivered.empty());
    EXPECT_EQ(stack->GetCount(), 2u);
    // A pick that finds one delivers it with its world point, highlighted
    // while it is handed over (flag 0x2000) and not afterwards.
    KtDbEntity* line = LineUnderEveryClick();
    // The flag is switched on in the request that is already waiting, so the next pick has to read
    // it from there.
    static_cast<KtCmd_GetEntity*>(Active())->Request()->flags |= kGetHighlight;
    Click(30, 40);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].entity, line);
    ExpectNear(delivered[0].firstPoint, W(30, 40));
    EXPECT_TRUE(delivered[0].highlightedDuring);
    // Exactly one switching on and one switching off, the latter after the delivery.
    ASSERT_EQ(edit.highlights.size(), 2u);
    EXPECT_FALSE(edit.highlights[1].second);
    EXPECT_EQ(stack->GetCount(), 1u);
}

TEST_F(KtInputTest, WaitingEntityRequestCancelledBeforeAnyResult)
{
    KtDbLine line;
    // Preset to a real entity, so that the null written by the right button can be told from an
    // output that was never written.
    KtDbEntity* entity = &line;
    KtStatus status = 0;
    Feed([&] { RightUp(); });
    EXPECT_EQ(CAD_UserGetEntity(7, view.get(), nullptr, 0, 0, 0, &entity, &status), kCancelled);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(status, kCancelled);
    EXPECT_EQ(stack->GetCount(), 1u);
    // Escape cancels the wait and leaves the outputs alone; missing outputs
    // are refused.
    entity = &line;
    status = 0;
    Feed([&] { Escape(); });
    EXPECT_EQ(CAD_UserGetEntity(7, view.get(), nullptr, 0, 0, 0, &entity, &status), kCancelled);
    EXPECT_EQ(entity, &line);
    EXPECT_EQ(status, 0u);
    // The turn count has to stay the same across the next call, which shows that a missing entity
    // output is refused before any waiting.
    const int turns = Ui().loopTurns;
    EXPECT_EQ(CAD_UserGetEntity(7, view.get(), nullptr, 0, 0, 0, nullptr, &status), kCancelled);
    EXPECT_EQ(Ui().loopTurns, turns);
    EXPECT_EQ(stack->GetCount(), 1u);
}

} // namespace
