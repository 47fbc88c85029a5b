// The snap-state and lock-state drop-downs: their tables' rows, the row each
// shows for the active command's snap flags and the drawing's lock, the
// Snap Off command a chosen "Snap Off" runs, both disabled without a
// drawing; and the set-last-point command handing its point to the command
// that started it.
#include "core/commands/KtCtl_SnapState.h"

#include <memory>
#include <string>
#include <vector>

#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCtlRegistry.h"
#include "core/commands/KtCmd_SetLastPoint.h"
#include "core/commands/tests/KtCmdDrawingTest.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTables.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The command id the tests look for in the host's list of sent commands.
constexpr int kSnapOffCommand = 427;

// A host whose active command a test sets.
class StateHost : public KtCmdTestHost {
public:
    // The pointer is borrowed: a test points it at a command on its own stack and sets it back to
    // null before that command goes.
    KtCmd* ActiveCommand() override { return active; }
    KtCmd* active = nullptr;
};

// Puts a StateHost in place of the base fixture's host for the length of each test. It borrows the
// base's view and drawing, so a test can change the active command or take the drawing away and
// then ask a control to update.
class KtCtlSnapStateTest : public KtCmdDrawingTest {
protected:
    void SetUp() override
    {
        KtCmdDrawingTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function. Without this check
        // the lines below would go on with a view or drawing that may not exist.
        if (HasFatalFailure())
            return;
        state.activeView = view.get();
        state.drawing = dwg.get();
        // The host that was set before is kept, because TearDown has to put it back.
        m_before = KtSetCmdHost(&state);
        KtGeBox2d box(0, 0, 100, 100);
        ASSERT_NE(view->SetView2d(CRect(0, 0, 100, 100), box, nullptr), 0);
    }
    void TearDown() override
    {
        // The state host is a member of this fixture and dies with it, so the former host goes
        // back first, while both still exist.
        KtSetCmdHost(m_before);
        KtCmdDrawingTest::TearDown();
    }
    // The control as the application's factory makes it for a bar.
    template <class T> std::unique_ptr<T> Make(int id)
    {
        const KtCtlCreator create = KtFindControlClass(id);
        EXPECT_NE(create, nullptr) << id;
        if (!create)
            return nullptr;
        // The base pointer owns the control until the cast has succeeded, so a control of the
        // wrong type is still deleted on the early return.
        std::unique_ptr<KtCtl> made(create(id));
        auto* typed = dynamic_cast<T*>(made.get());
        EXPECT_NE(typed, nullptr) << id;
        if (!typed)
            return nullptr;
        // Ownership moves only now that the cast has worked. Without the release two pointers
        // would delete the same control.
        made.release();
        return std::unique_ptr<T>(typed);
    }
    int Sent(int id) const
    {
        int n = 0;
        // Each comparison adds 1 or 0, so a command sent twice counts 2.
        for (int s : state.sent)
            n += s == id;
        return n;
    }

    StateHost state;

private:
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtCtlSnapStateTest, TheTablesHoldTheirTwoRows)
{
    const struct {
        int control;
        int table;
        const char* name;
        const char* row0;
        const char* row1;
    } rows[] = {
        {KtCtl_SnapState::kId, 128, "Snap State", "Snap Off", "Snap On"},
        {KtCtl_LockState::kId, 129, "Lock State", "No Locking", "Locked to last point"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Asking for the common table type lets one loop check both controls.
        auto control = Make<KtCtlTable>(r.control);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->Init());
        EXPECT_EQ(control->GetTableId(), r.table);
        EXPECT_EQ(control->GetStyle(), 0x3001400u);
        EXPECT_EQ(control->GetFlags(), 0x14u);
        // The application's table (the control reads it through the table
        // rows the window layer installs).
        ASSERT_NE(KtTables::Active(), nullptr);
        KtTbl* table = KtTables::Active()->GetTablePtr(r.table, nullptr);
        ASSERT_NE(table, nullptr);
        char text[64] = {};
        ASSERT_TRUE(KtTables::Active()->GetTableName(r.table, text, sizeof text));
        EXPECT_STREQ(text, r.name);
        ASSERT_EQ(table->GetCount(), 2);
        EXPECT_EQ(table->GetRowName(0), r.row0);
        EXPECT_EQ(table->GetRowName(1), r.row1);
    }
}

TEST_F(KtCtlSnapStateTest, TheSnapStateShowsWhetherTheActiveCommandSnaps)
{
    const struct {
        const char* name;
        bool command;
        uint32_t flags;
        int row;
    } rows[] = {
        {"Endpoint", true, 0x2, 1},
        {"Grid and Nearest", true, 0x5, 1},
        {"Snap Off with Endpoint", true, 0x400 | 0x2, 0},
        {"Snap Off alone", true, 0x400, 0},
        {"no mode", true, 0, 0},
        {"no active command", false, 0x2, 0},
    };
    auto control = Make<KtCtl_SnapState>(KtCtl_SnapState::kId);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->Init());
    KtCmd command;
    // One control and one command serve all rows, so each update must replace the row left by the
    // pass before. The flags 0x400 | 0x2 show row 0: the 0x400 bit outweighs a chosen mode. In the
    // last case the command still carries 0x2, so row 0 can come only from the host having no
    // active command.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        command.SetSnapFlags(r.flags);
        state.active = r.command ? &command : nullptr;
        control->UpdateState();
        EXPECT_TRUE(control->IsEnabled());
        EXPECT_EQ(control->GetRow(), r.row);
    }
    // The command is destroyed before the control, which was made earlier, so the host must not
    // keep its address.
    state.active = nullptr;
}

TEST_F(KtCtlSnapStateTest, TheLockStateShowsWhetherTheDrawingLocks)
{
    auto control = Make<KtCtl_LockState>(KtCtl_LockState::kId);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->Init());
    // Mode 0 shows row 0 and the other modes tried show row 1. The last pass leaves mode 5 in the
    // drawing, which the check at the end of the test relies on.
    for (auto [mode, row] : {std::pair{0, 0}, {1, 1}, {2, 1}, {4, 1}, {5, 1}}) {
        SCOPED_TRACE(mode);
        dwg->Variables().SnapLockMode = mode;
        control->UpdateState();
        EXPECT_TRUE(control->IsEnabled());
        EXPECT_EQ(control->GetRow(), row);
    }
    // The base's row choice: nothing is run.
    control->ApplyRow(0);
    control->ApplyRow(1);
    EXPECT_TRUE(state.sent.empty());
    EXPECT_EQ(dwg->Variables().SnapLockMode, 5);
}

TEST_F(KtCtlSnapStateTest, WithoutADrawingBothAreDisabled)
{
    auto snap = Make<KtCtl_SnapState>(KtCtl_SnapState::kId);
    auto lock = Make<KtCtl_LockState>(KtCtl_LockState::kId);
    ASSERT_NE(snap, nullptr);
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(snap->Init());
    ASSERT_TRUE(lock->Init());
    // Only the host loses the drawing; the fixture still owns it and hands it back below. The two
    // controls swap UpdateState and UpdateOnChange between the halves, so each is tested through
    // both calls.
    state.drawing = nullptr;
    snap->UpdateState();
    lock->UpdateOnChange();
    EXPECT_FALSE(snap->IsEnabled());
    EXPECT_FALSE(lock->IsEnabled());
    // Row 0 is the choice that sends the command when there is a drawing; here it must send
    // nothing.
    snap->ApplyRow(0);
    EXPECT_EQ(Sent(kSnapOffCommand), 0);
    state.drawing = dwg.get();
    snap->UpdateOnChange();
    lock->UpdateState();
    EXPECT_TRUE(snap->IsEnabled());
    EXPECT_TRUE(lock->IsEnabled());
}

TEST_F(KtCtlSnapStateTest, ChoosingSnapOffRunsTheSnapOffCommandAndSnapOnNothing)
{
    auto control = Make<KtCtl_SnapState>(KtCtl_SnapState::kId);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->Init());
    KtCmd command;
    command.SetSnapFlags(0x2);
    state.active = &command;
    // Snap On neither sends a command nor touches the active command's flags.
    control->ApplyRow(1);
    EXPECT_TRUE(state.sent.empty());
    EXPECT_EQ(command.GetSnapFlags(), 0x2u);
    control->ApplyRow(0);
    // Comparing the whole list proves that the command was sent once and that nothing else was.
    EXPECT_EQ(state.sent, (std::vector<int>{kSnapOffCommand}));
    // Rows that are no row run nothing.
    for (int row : {-1, 2, INT32_MIN})
        control->ApplyRow(row);
    // The count is still the 1 from the valid choice above.
    EXPECT_EQ(Sent(kSnapOffCommand), 1);
    state.active = nullptr;
}

// ---- Set last point -------------------------------------------------------------------

TEST_F(KtCtlSnapStateTest, SetLastPointHandsTheClickedPointToTheCommandBeneath)
{
    const KtCmdCreator create = KtFindCommandClass("KtCmd_SetLastPoint");
    ASSERT_NE(create, nullptr);
    std::unique_ptr<KtCmd> made(create());
    auto* cmd = dynamic_cast<KtCmd_SetLastPoint*>(made.get());
    ASSERT_NE(cmd, nullptr);
    // A plain command plays the one beneath. Its last point starts as (1, 1, 0), so the test can
    // tell an untouched point from one handed over.
    KtCmd line;
    line.SaveLastXYZ(KtGePoint3d(1, 1, 0), 0);
    // The command beneath, the drawing and the view are all given before Init.
    cmd->SetPreviousCommand(&line);
    cmd->SetDwg(dwg.get());
    cmd->SetView(view.get());
    ASSERT_NE(cmd->Init(0, 0), 0);
    EXPECT_EQ(cmd->GetPrompt(), unsigned(kIdsEnterPoint));
    EXPECT_EQ(cmd->GetMaxSave(), 1u);
    EXPECT_NE(cmd->GetCommandStyle() & kCmdStyleDrawing, 0u);

    // A click whose point is no point leaves it waiting.
    KtEvent bad(view.get(), kEvtWorldPoint);
    bad.SetMouse(10, 10, 0);
    // A single NaN coordinate is enough to make the point unusable, though y and z are valid.
    bad.SetWorldPoint(KtGePoint3d(std::nan(""), 0, 0));
    cmd->LBUp(&bad);
    KtGePoint3d last;
    // The command beneath keeps its starting point, and the refused click is not counted as
    // entered.
    ASSERT_TRUE(line.GetLastXYZ(1, &last));
    EXPECT_EQ(last, KtGePoint3d(1, 1, 0));
    EXPECT_EQ(cmd->NumPointsEntered(), 0u);

    KtEvent click(view.get(), kEvtWorldPoint);
    // Pixel (40, 30) and world point (40, 70) are the same place in this view of 100 pixels over
    // 100 units, with y counted from the other end: 100 - 30 = 70.
    click.SetMouse(40, 30, 0);
    click.SetWorldPoint(KtGePoint3d(40, 70, 0));
    cmd->LBUp(&click);
    ASSERT_TRUE(line.GetLastXYZ(1, &last));
    EXPECT_EQ(last, KtGePoint3d(40, 70, 0));
    // The command also keeps the point as its own last point, besides passing it on.
    ASSERT_TRUE(cmd->GetLastXYZ(1, &last));
    EXPECT_EQ(last, KtGePoint3d(40, 70, 0));
    EXPECT_EQ(cmd->NumPointsEntered(), 1u);
}

} // namespace
