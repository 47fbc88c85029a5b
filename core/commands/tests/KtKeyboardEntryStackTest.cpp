// The command stack's keyboard-entry window: made once by the installed
// maker, shown for a command that snaps points in a drawing, hidden when
// keyboard entry goes off, and closed with the stack.
#include <memory>
#include <vector>

#include "core/commands/CAD_InputXYZ.h"
#include "core/commands/KtCmdStack.h"
#include "core/commands/KtKeyboardEntry.h"
#include "core/commands/tests/KtCmdLockTestSupport.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

// Drives a command stack with a fake window and a fake maker, both writing to one log that the
// tests compare with what the stack reports. The fixture installs the maker, creates the stack and
// puts one snapping command on it, then tears down in reverse so the window closes before the
// previous maker is restored. A second fixture puts a point-taking command on top with keyboard
// entry already showing, and checks where typed coordinates land.
struct EntryLog {
    int made = 0;
    int closed = 0;
    std::vector<int> shows;
    std::vector<int> deleteLast;
};

class FakeEntry : public KtKeyboardEntryDlg {
public:
    explicit FakeEntry(EntryLog& log) : m_log(log) {}
    ~FakeEntry() override { ++m_log.closed; }
    void ShowInput(int show) override
    {
        // Only changes are logged, so repeated requests for the same state collapse: 1, 1, 0 is
        // recorded as {1, 0}. A hide before the first show leaves no entry, because m_shown starts
        // at 0.
        if (show == m_shown)
            return;
        m_shown = show;
        m_log.shows.push_back(show);
    }
    int IsShown() const override { return m_shown; }
    void EnableDeleteLast(int on) override { m_log.deleteLast.push_back(on); }
    void RestoreSnap() override {}

private:
    EntryLog& m_log;
    int m_shown = 0;
};

class FakeMaker : public KtKeyboardEntryMaker {
public:
    explicit FakeMaker(EntryLog& log) : m_log(log) {}
    std::unique_ptr<KtKeyboardEntryDlg> Make(bool threeFields) override
    {
        // A refusal returns before the count, so made counts only windows really handed out.
        if (fail)
            return nullptr;
        EXPECT_FALSE(threeFields);
        ++m_log.made;
        return std::make_unique<FakeEntry>(m_log);
    }
    bool fail = false;

private:
    EntryLog& m_log;
};

constexpr int kSnapWordAbsolute = 1 << 11;

class KtKeyboardEntryStackTest : public KtCmdModeTest {
protected:
    void SetUp() override
    {
        KtCmdModeTest::SetUp();
        m_before = KtSetKeyboardEntryMaker(&maker);
        stack = std::make_unique<KtCmdStack>();
        // The assignment inside the argument keeps a pointer for the tests to steer the command
        // with; the fixture itself never deletes it.
        stack->Create(1, 0, cmd = new KtLogCmd, 1, 0, 0);
        cmd->EnableSnap(1);
        modeHost.activeCommand = cmd;
        KtIni::SetBool(kMultiSnap, true);
        // Starts with the keyboard snap flag off, so a test can see the window absent before it
        // sets the flag.
        cmd->SetSnapFlags(0);
    }
    void TearDown() override
    {
        stack.reset();
        KtSetKeyboardEntryMaker(m_before);
        KtCmdModeTest::TearDown();
    }
    // Must stay declared before maker, which binds a reference to it on construction.
    EntryLog log;
    FakeMaker maker{log};
    std::unique_ptr<KtCmdStack> stack;
    KtLogCmd* cmd = nullptr;

private:
    KtKeyboardEntryMaker* m_before = nullptr;
};

TEST_F(KtKeyboardEntryStackTest, TheKeyboardSnapModeShowsAndHidesOneWindow)
{
    EXPECT_EQ(stack->GetKeyboardInputDlg(), nullptr);
    cmd->SetSnapFlags(kSnapWordAbsolute);
    ASSERT_NE(stack->GetKeyboardInputDlg(), nullptr);
    EXPECT_EQ(stack->IsKeyboardInput(), 1);
    EXPECT_EQ(stack->GetKeyboardInputDlg()->IsShown(), 1);
    // Kept to prove that hiding is not closing: the pointer is still used after the hide and must
    // equal the window shown the second time.
    KtKeyboardEntryDlg* first = stack->GetKeyboardInputDlg();

    cmd->SetSnapFlags(0);
    EXPECT_EQ(stack->IsKeyboardInput(), 0);
    EXPECT_EQ(first->IsShown(), 0);
    cmd->SetSnapFlags(kSnapWordAbsolute);
    EXPECT_EQ(stack->GetKeyboardInputDlg(), first);
    EXPECT_EQ(log.made, 1);
    EXPECT_EQ(log.shows, (std::vector<int>{1, 0, 1}));
}

TEST_F(KtKeyboardEntryStackTest, NothingShowsWhereNoPointIsTaken)
{
    // Asked to show only in the keyboard snap mode, which is off.
    Vars().SnapMode = 0;
    EXPECT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow | kKeyboardInputIfSnapMode), 0);
    // A command that snaps no points.
    Vars().SnapMode = kSnapKeyboardRelative;
    cmd->EnableSnap(0);
    EXPECT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow | kKeyboardInputIfSnapMode), 0);
    // Each condition is put back before the next is broken, so every refusal has a single cause.
    cmd->EnableSnap(1);
    // No drawing.
    modeHost.dwg = nullptr;
    EXPECT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow), 0);
    modeHost.dwg = &dwg;
    // The window cannot be made.
    maker.fail = true;
    EXPECT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow), 0);
    EXPECT_EQ(stack->IsKeyboardInput(), 0);
    EXPECT_EQ(log.made, 0);
    maker.fail = false;
    // Passes with the conditional flag too, because SnapMode was left at kSnapKeyboardRelative
    // above.
    EXPECT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow | kKeyboardInputIfSnapMode), 1);
    EXPECT_EQ(stack->IsKeyboardInput(), 1);
}

TEST_F(KtKeyboardEntryStackTest, WithoutAMakerNothingShows)
{
    // Lasts for this test only: TearDown puts back the maker saved in SetUp.
    KtSetKeyboardEntryMaker(nullptr);
    EXPECT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow), 0);
    EXPECT_EQ(stack->IsKeyboardInput(), 0);
    EXPECT_EQ(stack->GetKeyboardInputDlg(), nullptr);
    stack->EnableDeleteLast(1); // no window: nothing to tell
}

TEST_F(KtKeyboardEntryStackTest, ACommand30AnswersForTheCommandUnderIt)
{
    auto* top = new KtLogCmd;
    // With this id on top, the snap setting that decides is that of the command below. The two
    // settings are opposed and then swapped, so reading the wrong command would fail both checks.
    ASSERT_TRUE(stack->Create(kCmdIdNoSnapCarry, 0, top, 0, 0, 0));
    top->EnableSnap(0);
    cmd->EnableSnap(1);
    EXPECT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow), 1);
    cmd->EnableSnap(0);
    top->EnableSnap(1);
    // Hides the window from the first half, so the refusal below is not answered by one already
    // showing.
    stack->EnableKeyboardInput(0);
    EXPECT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow), 0);
}

TEST_F(KtKeyboardEntryStackTest, DeleteLastIsPassedOnAndTheStackClosesTheWindow)
{
    ASSERT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow), 1);
    stack->EnableDeleteLast(0);
    stack->EnableDeleteLast(1);
    EXPECT_EQ(log.deleteLast, (std::vector<int>{0, 1}));
    stack->DestroyKeyboardInput();
    EXPECT_EQ(log.closed, 1);
    EXPECT_EQ(stack->GetKeyboardInputDlg(), nullptr);
    EXPECT_EQ(stack->IsKeyboardInput(), 0);
    // Showing again after the window was destroyed makes a second one, hence made is 2, and
    // resetting the stack brings closed to 2.
    ASSERT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow), 1);
    EXPECT_EQ(log.made, 2);
    stack.reset();
    EXPECT_EQ(log.closed, 2);
}

} // namespace

namespace {

// A command that takes points by clicks; optionally it ends on the first.
class PointCmd : public KtCmd {
public:
    PointCmd(std::vector<KtGePoint3d>& points, KtCmdStack& stack) : got(points), m_stack(stack) {}
    void LBDown(KtEvent* e) override
    {
        got.push_back(e->WorldPoint());
        if (leaveKeyboardEntry)
            m_stack.EnableKeyboardInput(0);
        // Ending comes last, as nothing of this command is touched afterwards.
        if (endOnPoint)
            End(0, 0);
    }
    // Refers to the fixture's vector, so the points can still be read once the command has ended.
    std::vector<KtGePoint3d>& got;
    bool endOnPoint = false;
    bool leaveKeyboardEntry = false;

private:
    KtCmdStack& m_stack;
};

class KtInputXYZEnterTest : public KtKeyboardEntryStackTest {
protected:
    void SetUp() override
    {
        KtKeyboardEntryStackTest::SetUp();
        // Dereferences the stack, so the base SetUp has to run first.
        point = new PointCmd(got, *stack);
        ASSERT_TRUE(stack->Create(216, 0, point, 0, 0, 0));
        point->EnableSnap(1);
        point->EnableLBDown(1);
        point->SetMaxSave(1);
        modeHost.activeCommand = point;
        ASSERT_EQ(stack->EnableKeyboardInput(kKeyboardInputShow), 1);
    }
    std::vector<KtGePoint3d> got;
    PointCmd* point = nullptr;
};

TEST_F(KtInputXYZEnterTest, ATypedPointReachesTheCommandFromItsLastPoint)
{
    const KtGePoint3d last[2] = {{5, 5, 0}, {0, 0, 0}};
    point->SetLastPoints(1, last);
    KtGePoint3d world;
    // Without kInputAbsolute the entry is an offset: (5, 5) plus (10, 0) gives (15, 5). With the
    // flag, below, the last point is ignored and (10, 0) arrives as typed.
    EXPECT_EQ(CAD_InputXYZEnter(*stack, kInputXY, KtGePoint3d(10, 0, 0), 0, &world), kInputEntered);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].x, 15);
    EXPECT_EQ(got[0].y, 5);
    EXPECT_EQ(world.x, 15);
    EXPECT_EQ(CAD_InputXYZEnter(*stack, kInputXY, KtGePoint3d(10, 0, 0), kInputAbsolute, &world), kInputEntered);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].x, 10);
    EXPECT_EQ(got[1].y, 0);
}

TEST_F(KtInputXYZEnterTest, RelativeEntryBeforeAnyPointEntersNothing)
{
    point->SetLastPoints(0, nullptr);
    KtGePoint3d world(7, 7, 7);
    EXPECT_EQ(CAD_InputXYZEnter(*stack, kInputXY, KtGePoint3d(10, 0, 0), 0, &world), kInputNotEntered);
    // Absolute, so the missing last point cannot be the reason; here the input kind 17 is what
    // gets refused.
    EXPECT_EQ(CAD_InputXYZEnter(*stack, 17, KtGePoint3d(10, 0, 0), kInputAbsolute, &world), kInputNotEntered);
    EXPECT_TRUE(got.empty());
    // A refused entry leaves the caller's point as it was.
    EXPECT_EQ(world.x, 7);
}

TEST_F(KtInputXYZEnterTest, APointThatEndsKeyboardEntryIsNotFollowedUp)
{
    point->endOnPoint = true;
    point->leaveKeyboardEntry = true;
    KtGePoint3d world;
    // The point is delivered, but the command switched keyboard entry off while handling it, which
    // the result reports as ended.
    EXPECT_EQ(CAD_InputXYZEnter(*stack, kInputXY, KtGePoint3d(1, 2, 0), kInputAbsolute, &world), kInputEnteredEnded);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(stack->GetActiveCommand(), static_cast<KtCmd*>(cmd));
}

TEST_F(KtInputXYZEnterTest, AfterTheCommandEndedTheNextPointGoesToTheOneNowActive)
{
    // Unlike the test above, keyboard entry stays on, so the result is plain kInputEntered
    // although the command is gone.
    point->endOnPoint = true;
    KtGePoint3d world;
    // The command under it still takes points by keyboard.
    EXPECT_EQ(CAD_InputXYZEnter(*stack, kInputXY, KtGePoint3d(1, 2, 0), kInputAbsolute, &world), kInputEntered);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(stack->GetActiveCommand(), static_cast<KtCmd*>(cmd));
    EXPECT_EQ(CAD_InputXYZEnter(*stack, kInputXY, KtGePoint3d(3, 4, 0), kInputAbsolute, &world), kInputEntered);
    EXPECT_EQ(got.size(), 1u); // the ended command got nothing more
}

} // namespace
