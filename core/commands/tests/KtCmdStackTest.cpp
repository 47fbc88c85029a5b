// The command stack: creating, pushing and popping commands, the full
// stack, the snap hand-over, the last points, the edit bar's state and a
// command run to its result by fed events.
#include <algorithm>
#include <memory>
#include <string>

#include "core/commands/tests/KtCmdTestSupport.h"
#include "core/entities/KtCtl.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"

namespace {

class KtCmdStackTest : public KtCmdTest {
protected:
    // A stack with a resident base command (id 1).
    void MakeBase(KtCmdStack& stack, std::vector<std::string>* log = nullptr)
    {
        commands.rows[1].flags = kCmdFlagResident;
        ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd(log), 1, 0, 0));
    }
};

TEST_F(KtCmdStackTest, CreateLoadsTheCatalogueAndStarts)
{
    commands.rows[42] = {0x4000000u, 0x4u, "Zoom"};
    KtCmdStack stack;
    MakeBase(stack);
    std::vector<std::string> log;
    auto* cmd = new KtLogCmd(&log);
    ASSERT_TRUE(stack.Create(42, 7, cmd, 0, 0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"Init", "Start"}));
    EXPECT_EQ(cmd->GetCommandID(), 42);
    EXPECT_EQ(cmd->GetParentCommandID(), 7);
    EXPECT_EQ(cmd->GetMsgCommand(), 42);
    EXPECT_EQ(cmd->GetCommandFlags(), 0x4000000u);
    EXPECT_EQ(cmd->GetCommandStyle(), 0x4u);
    EXPECT_EQ(host.commandName, "Zoom");
    EXPECT_EQ(host.activeCommand, cmd);
    EXPECT_EQ(stack.GetCount(), 2u);
    EXPECT_EQ(stack.GetBaseCommand(), 1);
    EXPECT_EQ(cmd->GetPreviousCommand(), stack.GetCommandPtr(0));
}

TEST_F(KtCmdStackTest, RefusedInitDestroysThePushedCommand)
{
    KtCmdStack stack;
    MakeBase(stack);
    bool deleted = false;
    auto* cmd = new KtLogCmd(nullptr, &deleted);
    cmd->refuseInit = true;
    EXPECT_FALSE(stack.Create(5, 5, cmd, 0, 0, 0));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(stack.GetCount(), 1u);
    EXPECT_EQ(host.activeCommand, stack.GetCommandPtr(0));
}

TEST_F(KtCmdStackTest, SixteenthCommandIsRefusedWithMessage9235)
{
    KtCmdStack stack;
    MakeBase(stack);
    for (int id = 2; id <= 15; ++id)
        ASSERT_TRUE(stack.Create(id, id, new KtLogCmd, 0, 0, 0));
    ASSERT_EQ(stack.GetCount(), 15u);
    KtCmd* top = stack.GetActiveCommand();
    bool deleted = false;
    EXPECT_FALSE(stack.Create(16, 16, new KtLogCmd(nullptr, &deleted), 0, 0, 0));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(stack.GetCount(), 15u);
    EXPECT_EQ(stack.GetActiveCommand(), top);
    EXPECT_EQ(host.activeCommand, top);
    ASSERT_EQ(Ui().boxes.size(), 1u);
    EXPECT_NE(Ui().boxes[0].text.find("Command Stack Overflow; cancel parenthetical (View, Inquire, ...) commands."),
              std::string::npos);
}

TEST_F(KtCmdStackTest, PushAndPopTellTheCoveredCommand)
{
    KtCmdStack stack;
    std::vector<std::string> log;
    MakeBase(stack, &log);
    log.clear();
    ASSERT_TRUE(stack.Create(3, 3, new KtLogCmd, 0, 0, 0));
    EXPECT_EQ(stack.Pop(11, 12), 7);
    EXPECT_EQ(log, (std::vector<std::string>{"Push", "Pop 11 12"}));
    EXPECT_EQ(stack.Pop(0, 0), 0); // the base is never popped
    EXPECT_EQ(stack.GetCount(), 1u);
}

TEST_F(KtCmdStackTest, PushedCommandStartsWithTheLastPointsAndHandsThemBack)
{
    KtCmdStack stack;
    MakeBase(stack);
    const KtGePoint3d points[2] = {KtGePoint3d(1, 2, 3), KtGePoint3d(4, 5, 6)};
    auto* drawing = new KtLogCmd;
    ASSERT_TRUE(stack.Create(2, 2, drawing, 0, 0, 0));
    drawing->SetLastPoints(2, points);
    commands.rows[3].flags = kCmdFlagHandBackLast;
    auto* nested = new KtLogCmd;
    ASSERT_TRUE(stack.Create(3, 3, nested, 0, 0, 0));
    ASSERT_EQ(nested->GetLastCount(), 2u);
    KtGePoint3d got;
    ASSERT_TRUE(nested->GetLastXYZ(1, &got));
    EXPECT_EQ(got, points[1]);
    ASSERT_TRUE(nested->GetLastXYZ(2, &got));
    EXPECT_EQ(got, points[0]);
    EXPECT_FALSE(nested->GetLastXYZ(3, &got));
    const KtGePoint3d moved(7, 8, 9);
    nested->SetLastPoints(1, &moved);
    nested->End(0, 0);
    ASSERT_EQ(stack.GetActiveCommand(), drawing);
    EXPECT_EQ(drawing->GetLastCount(), 1u);
    ASSERT_TRUE(drawing->GetLastXYZ(1, &got));
    EXPECT_EQ(got, moved);
}

TEST_F(KtCmdStackTest, SnapChoiceCarriesOverOnlyForTheNamedFlags)
{
    struct Row {
        uint32_t poppedFlags;
        uint32_t resumedFlags;
        int poppedId;
        uint32_t expected;
    };
    // Resumed snap 0x1, popped snap 0x2.
    const Row rows[] = {
        {0x0, 0x0, 5, 0x1},
        {0x10, 0x0, 5, 0x1},
        {0x2000000, 0x0, 5, 0x1},
        {0x2000010, 0x0, 5, 0x2},
        {0x2000010, 0x0, 30, 0x1},
        {0x8, 0x2, 5, 0x2},
        {0x8, 0x0, 5, 0x1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.poppedFlags);
        KtCmdStack stack;
        MakeBase(stack);
        commands.rows[20].flags = row.resumedFlags;
        auto* resumed = new KtLogCmd;
        ASSERT_TRUE(stack.Create(20, 20, resumed, 0, 0, 0));
        resumed->SetSnapFlags(0x1);
        commands.rows[row.poppedId].flags = row.poppedFlags;
        auto* popped = new KtLogCmd;
        ASSERT_TRUE(stack.Create(row.poppedId, row.poppedId, popped, 0, 0, 0));
        popped->SetSnapFlags(0x2);
        stack.Pop(0, 0);
        EXPECT_EQ(resumed->GetSnapFlags(), row.expected);
        commands.rows.erase(row.poppedId);
    }
}

TEST_F(KtCmdStackTest, SelectionIsGrayedWhileAnyCommandHasFlag0x100)
{
    KtCmdStack stack;
    MakeBase(stack);
    EXPECT_EQ(stack.IsSelectionGrayed(), 0);
    commands.rows[2].flags = kCmdFlagNoSelection;
    ASSERT_TRUE(stack.Create(2, 2, new KtLogCmd, 0, 0, 0));
    ASSERT_TRUE(stack.Create(3, 3, new KtLogCmd, 0, 0, 0));
    EXPECT_EQ(stack.IsSelectionGrayed(), 1);
    stack.Pop(0, 0);
    stack.Pop(0, 0);
    EXPECT_EQ(stack.IsSelectionGrayed(), 0);
}

TEST_F(KtCmdStackTest, UserSnapOfANewStack)
{
    {
        KtCmdStack stack; // several snaps at once allowed: all modes
        EXPECT_EQ(stack.GetUserSnap(), 0xFFFFFFFFu);
    }
    KtIni::SetBool(kMultiSnap, false);
    {
        KtCmdStack stack;
        EXPECT_EQ(stack.GetUserSnap(), 0x400u);
    }
    KtIni::SetIndex(kDefaultSnaps, 0x2); // Endpoint alone
    KtCmdStack stack;
    EXPECT_EQ(stack.GetUserSnap(), 0x2u);
    EXPECT_EQ(stack.GetLastDrawCommand(), 217);
    // Bits above the sixteen modes do not count, and no mode at all is
    // Snap Off, a single mode too: both words stay.
    for (uint32_t word : {0x10002u, 0x0u}) {
        KtIni::SetIndex(kDefaultSnaps, static_cast<int>(word));
        KtCmdStack again;
        EXPECT_EQ(again.GetUserSnap(), word) << std::hex << word;
    }
}

TEST_F(KtCmdStackTest, NewBaseEndsTheStackedCommandsFirst)
{
    KtCmdStack stack;
    bool baseDeleted = false, nestedDeleted = false;
    ASSERT_TRUE(stack.Create(1, 1, new KtLogCmd(nullptr, &baseDeleted), 1, 0, 0));
    ASSERT_TRUE(stack.Create(2, 2, new KtLogCmd(nullptr, &nestedDeleted), 0, 0, 0));
    auto* base = new KtLogCmd;
    ASSERT_TRUE(stack.Create(8, 8, base, 1, 0, 0));
    EXPECT_TRUE(baseDeleted);
    EXPECT_TRUE(nestedDeleted);
    EXPECT_EQ(stack.GetCount(), 1u);
    EXPECT_EQ(stack.GetBaseCommand(), 8);
    EXPECT_EQ(stack.GetActiveCommand(), base);
    EXPECT_EQ(base->GetPreviousCommand(), nullptr);
}

// A command whose start-up ends the running command, as a window does that
// the focus given back in Init activates: the base command is sent again,
// which ends the command that is starting.
class KtEndedInInitCmd : public KtLogCmd {
public:
    using KtLogCmd::KtLogCmd;
    int Init(unsigned w, long l) override
    {
        if (KtCmd* running = GetStack() ? GetStack()->GetActiveCommand() : nullptr)
            running->End(0, 0);
        return KtLogCmd::Init(w, l);
    }
};

TEST_F(KtCmdStackTest, ACommandEndedDuringItsStartUpIsNotStartedAndIsDeletedOnce)
{
    KtCmdStack stack;
    std::vector<std::string> baseLog;
    MakeBase(stack, &baseLog);
    KtCmd* base = stack.GetActiveCommand();
    std::vector<std::string> log;
    bool deleted = false;
    EXPECT_FALSE(stack.Create(5, 5, new KtEndedInInitCmd(&log, &deleted), 0, 0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{ "End", "Init" }));
    EXPECT_TRUE(deleted);
    EXPECT_EQ(stack.GetCount(), 1u);
    EXPECT_EQ(stack.GetActiveCommand(), base);
    EXPECT_EQ(host.activeCommand, base);
    // The base resumed once, when the starting command was popped.
    EXPECT_EQ(std::count(baseLog.begin(), baseLog.end(), "Pop 0 0"), 1);

    // The next command starts as usual.
    log.clear();
    auto* next = new KtLogCmd(&log);
    ASSERT_TRUE(stack.Create(6, 6, next, 0, 0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{ "Init", "Start" }));
    EXPECT_EQ(stack.GetActiveCommand(), next);
}

// An edit bar that owns a list of controls and keeps a current entity, as
// the control bar hands them over.
class KtTestEditBar : public KtControlBarFace {
public:
    KtDbEntity* GetEntity() const override { return entity; }
    void SetEntity(KtDbEntity* e) override { entity = e; }
    int GetCurrentControl() const override { return current; }
    int GetControlCount() const override { return static_cast<int>(controls.size()); }
    bool KillActiveAllControls() override
    {
        log += "kill;";
        return true;
    }
    bool SetActiveAllControls() override
    {
        log += "activate;";
        return true;
    }
    void DisplayCommandControls(KtCmd&) override { log += "display;"; }
    bool DestroyControls() override
    {
        controls.clear();
        current = kBarNoControl;
        log += "destroy;";
        return true;
    }
    KtControlSet TakeControls() override
    {
        KtControlSet set;
        set.controls = std::move(controls);
        controls.clear();
        current = kBarNoControl;
        set.entity = handle;
        handle = KtControlSetEntity{};
        log += "take;";
        return set;
    }
    void GiveControls(KtControlSet set, int count, int index) override
    {
        controls.clear();
        for (int i = 0; i < count && i < static_cast<int>(set.controls.size()); ++i)
            controls.push_back(std::move(set.controls[static_cast<size_t>(i)]));
        current = index;
        handle = set.entity;
        log += "give " + std::to_string(count) + ";";
    }
    std::vector<KtCtl*> Shown() const
    {
        std::vector<KtCtl*> out;
        for (const auto& c : controls)
            out.push_back(c.get());
        return out;
    }
    KtDbEntity* entity = nullptr;
    KtControlSetEntity handle;
    int current = kBarNoControl;
    std::vector<std::unique_ptr<KtCtl>> controls;
    std::string log;
};

TEST_F(KtCmdStackTest, EditBarSetIsOwnedByTheInterruptedCommandUntilThePop)
{
    KtTestEditBar bar;
    host.editBar = &bar;
    KtCmdStack stack;
    MakeBase(stack);
    auto* drawing = new KtLogCmd;
    ASSERT_TRUE(stack.Create(2, 2, drawing, 0, 0, 0));
    bar.controls.push_back(std::make_unique<KtCtl>(2373));
    bar.controls.push_back(std::make_unique<KtCtl>(2369));
    KtCtl* const a = bar.controls[0].get();
    KtCtl* const b = bar.controls[1].get();
    bar.current = 1;
    commands.rows[3].style = kCmdStyleEndDestroysControls;
    bar.log.clear();
    auto* nested = new KtLogCmd;
    ASSERT_TRUE(stack.Create(3, 3, nested, 0, 0, 0));
    // The push moved the set into the interrupted command: the bar holds none.
    EXPECT_TRUE(bar.controls.empty());
    EXPECT_EQ(drawing->GetControl(0), a);
    EXPECT_EQ(drawing->GetControl(1), b);
    EXPECT_EQ(drawing->GetControl(2), nullptr);
    EXPECT_EQ(drawing->GetControl(-1), nullptr);
    // The nested command's own set, which goes with it.
    bar.controls.push_back(std::make_unique<KtCtl>(500));
    nested->End(0, 0);
    EXPECT_EQ(bar.Shown(), (std::vector<KtCtl*>{a, b}));
    EXPECT_EQ(bar.current, 1);
    EXPECT_EQ(bar.log, "kill;take;destroy;give 2;display;activate;");
    EXPECT_EQ(drawing->GetControl(0), nullptr); // the command holds nothing now
}

TEST_F(KtCmdStackTest, APoppedCommandsSetGoesAlsoWhenTheResumedCommandHadNone)
{
    // The interrupted command showed no controls; the nested one fills the
    // bar and ends: its set leaves the bar with it instead of staying in
    // view with no command behind it, and the handle the push took of the
    // bar's entity comes back with the pop.
    KtTestEditBar bar;
    host.editBar = &bar;
    KtCmdStack stack;
    MakeBase(stack);
    auto* drawing = new KtLogCmd;
    ASSERT_TRUE(stack.Create(2, 2, drawing, 0, 0, 0));
    bar.handle = KtControlSetEntity{nullptr, 77, nullptr};
    bar.log.clear();
    auto* nested = new KtLogCmd;
    ASSERT_TRUE(stack.Create(3, 3, nested, 0, 0, 0));
    EXPECT_EQ(bar.handle.uid, 0u);
    bar.controls.push_back(std::make_unique<KtCtl>(500));
    bar.current = 0;
    nested->End(0, 0);
    EXPECT_TRUE(bar.controls.empty());
    EXPECT_EQ(bar.current, kBarNoControl);
    EXPECT_EQ(bar.handle.uid, 77u);
    EXPECT_EQ(bar.log, "kill;take;give 0;");
}

TEST_F(KtCmdStackTest, InterruptedCommandEndingWithItsSetDeletesItOnce)
{
    // The interrupted command ends while it holds its set (the stack is
    // taken down): the set goes with it, once; the bar never had it back.
    KtTestEditBar bar;
    host.editBar = &bar;
    {
        KtCmdStack stack;
        MakeBase(stack);
        auto* drawing = new KtLogCmd;
        ASSERT_TRUE(stack.Create(2, 2, drawing, 0, 0, 0));
        bar.controls.push_back(std::make_unique<KtCtl>(2373));
        auto* nested = new KtLogCmd;
        ASSERT_TRUE(stack.Create(3, 3, nested, 0, 0, 0));
        EXPECT_TRUE(bar.controls.empty());
        EXPECT_NE(drawing->GetControl(0), nullptr);
    }
    EXPECT_TRUE(bar.controls.empty());
}

// A command that asks for one point in a modal wait and keeps it.
class KtPointCmd : public KtLogCmd {
public:
    using KtLogCmd::KtLogCmd;
    void Start() override
    {
        EnableLBDown(1);
        SetMaxSave(1);
        KtLogCmd::Start();
    }
    void LBDown(KtEvent* event) override
    {
        if (IsWaiting()) {
            point = event->WorldPoint();
            SetWaiting(0);
        }
    }
    KtStatus Ask()
    {
        SetWaiting(1);
        return Wait();
    }
    KtGePoint3d point;
};

TEST_F(KtCmdStackTest, CommandPushedByIdRunsToItsResultByFedEvents)
{
    commands.rows[600] = {0x10000u, 0, "Probe"};
    KtCmdStack stack;
    MakeBase(stack);
    KtCmd* base = stack.GetActiveCommand();
    bool deleted = false;
    auto* cmd = new KtPointCmd(nullptr, &deleted);
    ASSERT_TRUE(stack.Create(600, 600, cmd, 0, 0, 0));
    const KtGePoint3d clicked(2.5, 3.5, 0);
    Ui().loopSteps.push_back([] { return PfLoopStep::Idle; });
    Ui().loopSteps.push_back([&] {
        KtEvent down = At(9, 9, kEvtWorldPoint);
        down.SetWorldPoint(clicked);
        cmd->SendLBDown(&down);
        return PfLoopStep::Handled;
    });
    EXPECT_EQ(cmd->Ask(), 0x0FFFFF0Fu);
    EXPECT_EQ(cmd->point, clicked);
    // Escape during the next wait cancels it; the command stays.
    Ui().loopSteps.push_back([&] {
        KtEvent key = At(0, 0);
        key.SetCharacter(27, 0);
        cmd->Character(&key);
        return PfLoopStep::Handled;
    });
    EXPECT_EQ(cmd->Ask(), 0x21EB1610u);
    EXPECT_EQ(stack.GetActiveCommand(), cmd);
    // End during the wait only ends the wait: OK, and the command stays.
    Ui().loopSteps.push_back([&] {
        cmd->End(0, 0);
        return PfLoopStep::Handled;
    });
    EXPECT_EQ(cmd->Ask(), 0x0FFFFF0Fu);
    EXPECT_EQ(stack.GetActiveCommand(), cmd);
    EXPECT_FALSE(deleted);
    // A nested command hands its last points back.
    commands.rows[601].flags = kCmdFlagHandBackLast;
    auto* nested = new KtLogCmd;
    ASSERT_TRUE(stack.Create(601, 601, nested, 0, 0, 0));
    nested->SetLastPoints(1, &clicked);
    KtEvent up = At(0, 0);
    nested->SendRBUp(&up);
    ASSERT_EQ(stack.GetActiveCommand(), cmd);
    KtGePoint3d last;
    ASSERT_TRUE(cmd->GetLastXYZ(1, &last));
    EXPECT_EQ(last, clicked);
    // Escape outside a wait ends it.
    KtEvent key = At(0, 0);
    key.SetCharacter(27, 0);
    cmd->Character(&key);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(stack.GetActiveCommand(), base);
    EXPECT_EQ(host.activeCommand, base);
}

TEST_F(KtCmdStackTest, TableChangesReachEveryCommand)
{
    class Listening : public KtLogCmd {
    public:
        void OnTableChange(int table, int, KtDwg*) override { seen = table; }
        int seen = 0;
    };
    KtCmdStack stack;
    auto* base = new Listening;
    ASSERT_TRUE(stack.Create(1, 1, base, 1, 0, 0));
    auto* top = new Listening;
    ASSERT_TRUE(stack.Create(2, 2, top, 0, 0, 0));
    stack.OnTableChange(68, 0, nullptr);
    EXPECT_EQ(base->seen, 68);
    EXPECT_EQ(top->seen, 68);
}

} // namespace
