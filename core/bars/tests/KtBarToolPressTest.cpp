// Pressing a tool box: the hit codes with the scroll arrows, a press and its
// release (over itself, over another set, over the pop-across row, on a
// disabled tool, a run-at-once command, setting 362), the press-and-hold
// timer, scrolling, the ring of selections, the pressed states of the
// built-in toggles, the buttons' paint bits and the pop-across row's place.
#include <map>

#include "core/bars/CAD_DrawButton.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtBarsInstall.h"
#include "core/bars/tests/KtToolTestFixture.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/render/KtView.h"
#include "core/document/KtDwg.h"
#include "core/services/KtServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtCmdFlags.h"
#include "core/views/KtViewsState.h"
#include "platform/PfDrawTarget.h"

namespace {

// The window's side of a press: timers, capture and the pop-across row,
// with the bar's client at (1000, 500) of a 1920 x 1080 screen.
class PressHost : public KtToolPressHost {
public:
    // Timers never fire by themselves here. The map keeps the interval last asked for each running
    // id, and a test calls OnTimer itself, so a delay can be checked without waiting.
    void StartTimer(int id, int ms) override { timers[id] = ms; }
    void StopTimer(int id) override { timers.erase(id); }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    PfPoint ClientToScreen(PfPoint p) override { return PfPoint{ p.x + origin.x, p.y + origin.y }; }
    // The point is ignored, so each query answers the same area. A test that needs a wider screen
    // changes the screen field before the press.
    PfRect ScreenArea(PfPoint) override { return screen; }
    void PlacePopAcross(const PfRect& rect) override { placed = rect; }
    void ShowPopAcross(bool show) override { popShown = show; }
    void RepaintPopAcross() override { ++popRepaints; }

    std::map<int, int> timers;
    bool captured = false;
    PfPoint origin{ 1000, 500 };
    PfRect screen{ 0, 0, 1920, 1080 };
    PfRect placed{};
    bool popShown = false;
    int popRepaints = 0;
};

// Fixture for the presses. The tests feed mouse and timer events straight to a bar, then read
// three things: what the bar asked of host, what reached app->posted, and the set, tool and
// pressed set the bar now shows.
class PressTest : public KtToolTest {
protected:
    void SetUp() override
    {
        KtToolTest::SetUp();
        KtBarsInstall();
        // Comes after KtBarsInstall and before any Make, because Create needs the test window
        // maker in place to give windows that appear in KtTestToolWindows.
        KtSetBarWindowMaker(KtMakeTestToolWindow);
    }
    void TearDown() override
    {
        // Some tests switch this setting on, and it outlives the fixture. Left on, it would keep a
        // set's first tool on top in the tests that follow.
        KtIni::SetBool(kKeepDefaultToolOnTop, false, false);
        // The bars go first, while the bar system they were created under is still installed.
        bars.clear();
        KtBarsRemove();
        KtToolTest::TearDown();
    }
    // A docked bar in slot 1 of the given definition, 400 wide, its press
    // going to host.
    KtBar_Tool& Make(const std::vector<KtToolBarDef>& def, int width = 400)
    {
        // The vector holds pointers, so the reference returned below stays valid when a later Make
        // grows it. The test of the release keys makes five bars in turn.
        bars.push_back(std::make_unique<KtBar_Tool>("P", 1, nullptr));
        KtBar_Tool& bar = *bars.back();
        EXPECT_TRUE(bar.SetToolbox(def.data()));
        EXPECT_NE(bar.Create(nullptr, 0, 0xF000), 0);
        // The bar sits in slot 1, so the count must be 2 to take in slots 0 and 1.
        KtGetBars()->SetCount(2);
        bar.SetClientSize(width, 40);
        bar.SetPressHost(&host);
        return bar;
    }
    // A client point 4 pixels inside the upper left corner of the set's button, which is the
    // coordinate system the mouse handlers take. It fails the test when the set has no visible
    // button.
    PfPoint Over(KtBar_Tool& bar, int set)
    {
        PfRect r;
        EXPECT_TRUE(bar.GetButtonRect(set, r)) << set;
        return PfPoint{ r.x + 4, r.y + 4 };
    }
    // The screen point over tool of the shown pop-across row.
    PfPoint OverPop(KtBar_Tool& bar, int tool)
    {
        // The row's rectangle is in screen coordinates while the mouse handlers take client ones,
        // hence the origin taken off again. With buttons 30 wide, tool 2 gives 1 + 60 + 4 = 65
        // pixels from the row's left edge, inside the cell that spans 61 to 90.
        const PfRect r = bar.GetPopAcrossRect();
        return PfPoint{ r.x + 1 + tool * bar.GetButtonWidthPx() + 4 - host.origin.x, r.y + 5 - host.origin.y };
    }
    // The ids in the order they were posted. Comparing the whole list also catches a command
    // posted twice.
    std::vector<int> Posted() const
    {
        std::vector<int> ids;
        for (const auto& p : app->posted)
            ids.push_back(p.id);
        return ids;
    }

    // Declared before bars because each bar keeps its address. Members are destroyed in reverse
    // order, so the host outlives them.
    PressHost host;
    std::vector<std::unique_ptr<KtBar_Tool>> bars;
};

// A set of four tools (100-103), then two sets of one (200, 300).
const std::vector<KtToolBarDef> kFourAndTwo = { { 100, 0, 0, 0 }, { 101, 0, 1, 0 }, { 102, 0, 2, 0 },
    { 103, 0, 3, 0 }, { 200, 1, 0, 0 }, { 300, 2, 0, 0 }, { 0, 0, 0, 0 } };

} // namespace

// ---- Hit codes -------------------------------------------------------------------

TEST_F(PressTest, HitCodesOfADockedBarInOverflowAndOfAFloatingBar)
{
    std::vector<KtToolBarDef> def;
    // A third field of 0 starts a new set, so this gives twelve sets of one tool each. The entry
    // with id 0 ends the list, which is passed without a length.
    for (int i = 0; i < 12; ++i)
        def.push_back({ 100 + i, 0, 0, 0 });
    def.push_back({ 0, 0, 0, 0 });
    KtBar_Tool& bar = Make(def, 200);
    // The dock row is unknown to the test window: overflow by hand.
    KtTestToolWindows().back()->dockLength = 150;
    PfRect row{ 0, 0, 400, 40 };
    bar.PosChanged(row);
    ASSERT_TRUE(bar.IsOverflow());
    // The client has to match the 150 pixels of the dock, since the forward arrow is measured from
    // its right edge: 150 - 2 - 11 = 137.
    bar.SetClientSize(150, 40);
    const int bw = bar.GetButtonWidthPx();
    // A hit of 0 or more is the index of a set. The arrows and the empty places have codes of
    // their own.
    struct Case {
        int x, y, hit;
    };
    const int bh = bar.GetButtonHeightPx();
    // Margins of 2; the back arrow 2-12, the first set from 13; the forward
    // arrow 137-147 (150 less the margin of 2 and 11), then the margin;
    // the arrows are one button across, from the top margin.
    const Case cases[] = { { 2, 10, kToolHitBack }, { 12, 10, kToolHitBack }, { 13, 10, 0 }, { 13 + bw, 10, 1 },
        { 137, 10, kToolHitForward }, { 147, 10, kToolHitForward }, { 148, 10, kToolHitNothing },
        { 149, 10, kToolHitNothing }, { 13 + 3 * bw + 1, 10, 3 }, { 0, 10, kToolHitNothing },
        { -1, 10, kToolHitNothing }, { 20, -1, kToolHitNothing }, { 2, 2 + bh, kToolHitNothing },
        { 140, 2 + bh, kToolHitNothing }, { 2, 2 + bh - 1, kToolHitBack } };
    // The cases sit on both sides of each border. With buttons 30 wide, 13 + 3 * 30 + 1 = 104 is
    // just inside set 3, and x = 12 is still the back arrow while x = 13 is set 0.
    for (const Case& c : cases)
        EXPECT_EQ(bar.ToolHitTest(c.x, c.y, nullptr), c.hit) << c.x << "," << c.y;
    // A bar without sets answers nothing.
    KtBar_Tool empty("E", 21, nullptr);
    EXPECT_EQ(empty.ToolHitTest(5, 5, nullptr), kToolHitNothing);
    // Floating: the sets only, no arrows.
    auto* window = KtTestToolWindows().front().get();
    // The same point x = 2 was the back arrow while docked. Without arrows the sets start at the
    // margin, so it now belongs to set 0.
    window->floating = true;
    EXPECT_EQ(bar.ToolHitTest(2, 10, nullptr), 0);
}

// ---- Press and release -------------------------------------------------------------

TEST_F(PressTest, ASetOfOneNeverPopsAndReleasingOverItPostsItWithCode3)
{
    KtBar_Tool& bar = Make(kFourAndTwo);
    bar.OnLButtonDown(Over(bar, 1));
    EXPECT_TRUE(host.captured);
    // The count is checked before the interval because indexing the map would itself add a missing
    // timer.
    EXPECT_EQ(host.timers.count(kToolTimerPress), 1u);
    EXPECT_EQ(host.timers[kToolTimerPress], bar.GetPressDelay());
    // The hold time running out must leave the press alive: the moves and the release below still
    // act on the held button.
    bar.OnTimer(kToolTimerPress);
    EXPECT_FALSE(host.popShown) << "one tool: no row";
    // The held button follows the pointer: raised outside, pushed inside.
    EXPECT_TRUE(bar.IsInside());
    bar.OnMouseMove(Over(bar, 2));
    EXPECT_FALSE(bar.IsInside());
    bar.OnMouseMove(Over(bar, 1));
    EXPECT_TRUE(bar.IsInside());
    bar.OnLButtonUp(Over(bar, 1));
    EXPECT_FALSE(host.captured);
    ASSERT_EQ(Posted(), (std::vector<int>{ 200 }));
    EXPECT_EQ(app->posted[0].code, 3);
}

TEST_F(PressTest, TheKeysHeldAsTheButtonComesUpGoWithItsCommand)
{
    // One row for each press. The keys are expected to arrive unchanged with the posted command,
    // and the code stays 3 with or without them.
    struct Case {
        uint32_t keys;
        bool fromRow; // the tool picked from the set's row, else its button
    };
    const Case cases[] = { { KtApp::kCommandKeyCtrl, false }, { 0, false }, { KtApp::kCommandKeyShift, false },
        { KtApp::kCommandKeyCtrl | KtApp::kCommandKeyShift, true }, { KtApp::kCommandKeyCtrl, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        KtBar_Tool& bar = Make(kFourAndTwo);
        // All the bars of this loop post to one app, so the list is emptied for the check that
        // this press posted exactly one command.
        app->posted.clear();
        if (c.fromRow) {
            bar.OnLButtonDown(Over(bar, 0));
            bar.OnTimer(kToolTimerPress);
            auto dc = PfDrawTarget::Image(bar.GetPopAcrossRect().width, bar.GetPopAcrossRect().height);
            // The row is painted before the pointer moves over it, in the order a shown window
            // would do it. The tests that pick from a row all keep this order.
            bar.PaintPopAcross(*dc);
            bar.OnMouseMove(OverPop(bar, 2));
            // Set before the button comes up, because the release is what posts the command and
            // takes the keys along.
            bar.SetReleaseKeys(c.keys);
            bar.OnLButtonUp(OverPop(bar, 2));
        } else {
            bar.OnLButtonDown(Over(bar, 1));
            bar.SetReleaseKeys(c.keys);
            bar.OnLButtonUp(Over(bar, 1));
        }
        // Cleared so that the keys last for this one release.
        bar.SetReleaseKeys(0);
        ASSERT_EQ(app->posted.size(), 1u);
        EXPECT_EQ(app->posted[0].id, c.fromRow ? 102 : 200);
        EXPECT_EQ(app->posted[0].code, 3);
        EXPECT_EQ(app->posted[0].keys, c.keys);
    }
}

TEST_F(PressTest, HoldingASetOfFourShowsItsRowAndReleasingOverTheThirdPostsIt)
{
    KtBar_Tool& bar = Make(kFourAndTwo);
    bar.OnLButtonDown(Over(bar, 0));
    EXPECT_FALSE(host.popShown) << "not before the delay";
    bar.OnTimer(kToolTimerPress);
    EXPECT_TRUE(host.popShown);
    // The timer is used up by one firing. If it kept running, the row would be opened again during
    // the same press.
    EXPECT_EQ(host.timers.count(kToolTimerPress), 0u) << "the timer stops";
    // The row of four, placed one button right of the button, docked at
    // the top: half a button lower, 2 pixels above that.
    const PfRect r = bar.GetPopAcrossRect();
    const int bw = bar.GetButtonWidthPx(), bh = bar.GetButtonHeightPx();
    PfRect button;
    ASSERT_TRUE(bar.GetButtonRect(0, button));
    // Taking a button of 30 by 30 at client (x, y), the row starts at screen (1030 + x, 513 + y)
    // and measures 122 by 32: four cells of 30 plus one pixel of border on each side.
    EXPECT_EQ(r, (PfRect{ 1000 + button.x + bw, 500 + button.y + bh / 2 - 2, 4 * bw + 2, bh + 2 }));
    EXPECT_EQ(host.placed, r);
    // The window painted: the pointer over its third cell picks tool 2.
    auto dc = PfDrawTarget::Image(r.width, r.height);
    bar.PaintPopAcross(*dc);
    EXPECT_TRUE(bar.IsPopAcrossShown());
    bar.OnMouseMove(OverPop(bar, 2));
    EXPECT_EQ(bar.GetPoppedTool(), 2);
    // Moving onto another cell has to repaint the row, or the highlight would stay behind. The
    // number of repaints is left open.
    EXPECT_GE(host.popRepaints, 1);
    bar.OnLButtonUp(OverPop(bar, 2));
    EXPECT_FALSE(host.popShown);
    EXPECT_EQ(Posted(), (std::vector<int>{ 102 }));
    // The command starts: the set shows it, pressed.
    CAD_BarsSelectTool(102);
    // current counts within the set, so command 102 is index 2 of 100 to 103, while pressedSet
    // counts the sets of the bar.
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].current, 2);
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, 0);
}

TEST_F(PressTest, ThePointerLeavingTheRowPicksNothingAndTheHeldSetsToolIsPosted)
{
    KtBar_Tool& bar = Make(kFourAndTwo);
    bar.OnLButtonDown(Over(bar, 0));
    bar.OnTimer(kToolTimerPress);
    // The image only has to be large enough for the row, which is 122 by 32 for four tools with
    // 30-pixel buttons.
    auto dc = PfDrawTarget::Image(200, 40);
    bar.PaintPopAcross(*dc);
    bar.OnMouseMove(OverPop(bar, 1));
    EXPECT_EQ(bar.GetPoppedTool(), 1);
    // Past the last tool and below the row: none.
    bar.OnMouseMove(OverPop(bar, 4));
    // A fifth cell would start at 1 + 4 * 30 = 121. The point is 125 pixels in, beyond the row's
    // width of 122, so the earlier pick of tool 1 is dropped and not kept as the last one touched.
    EXPECT_EQ(bar.GetPoppedTool(), -1);
    bar.OnLButtonUp(Over(bar, 0));
    EXPECT_EQ(Posted(), (std::vector<int>{ 100 })) << "released over its own button: its current tool";
}

TEST_F(PressTest, ReleasingOverAnotherSetPostsNothingAndRestoresTheSelection)
{
    KtBar_Tool& bar = Make(kFourAndTwo);
    CAD_BarsSelectTool(300);
    ASSERT_EQ(bar.GetToolBarPtr()->pressedSet, 2);
    bar.OnLButtonDown(Over(bar, 1));
    // Pressing only changes what the bar shows. The selected tool is still 300, and that is what
    // the release uses to put the pressed set back.
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, 1) << "the held set shows pressed";
    bar.OnLButtonUp(Over(bar, 0));
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, 2) << "the running command's button again";
    EXPECT_EQ(KtGetBars()->GetSelectedTool(), 300);
    // Outside every set: the same.
    bar.OnLButtonDown(Over(bar, 1));
    // Three buttons of 30 end near x = 92, so x = 390 is on the bar but over no set.
    bar.OnLButtonUp(PfPoint{ 390, 5 });
    EXPECT_TRUE(Posted().empty());
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, 2);
}

TEST_F(PressTest, ADisabledToolPostsNothingFromItsButtonOrFromTheRow)
{
    app->disabled = { 200, 101 };
    KtBar_Tool& bar = Make(kFourAndTwo);
    // Asked for once the ids are disabled and before the first press, so that the bar knows the
    // state of its tools.
    bar.UpdateState(1);
    bar.OnLButtonDown(Over(bar, 1));
    bar.OnLButtonUp(Over(bar, 1));
    bar.OnLButtonDown(Over(bar, 0));
    bar.OnTimer(kToolTimerPress);
    auto dc = PfDrawTarget::Image(200, 40);
    bar.PaintPopAcross(*dc);
    bar.OnMouseMove(OverPop(bar, 1));
    bar.OnLButtonUp(OverPop(bar, 1));
    EXPECT_TRUE(Posted().empty());
    // A refused pick must not change the set's face either: tool 1 was under the pointer, yet the
    // set goes on showing tool 0.
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].current, 0);
}

struct RunAtOnce {
    bool keepOnTop;   // setting 362
    bool keepDefault; // the set's own
    int current;      // the set's shown tool after the pick
};

// Runs the same pick once for each row of values, on the fixture above.
class PressRunAtOnce : public PressTest, public ::testing::WithParamInterface<RunAtOnce> {};

TEST_P(PressRunAtOnce, IsPostedAndThePreviousSelectionComesBack)
{
    const RunAtOnce c = GetParam();
    KtIni::SetBool(kKeepDefaultToolOnTop, c.keepOnTop, false);
    // These flags make 102 a command that runs at once and does not become the selected tool. That
    // is why 300 is still selected at the end.
    app->commandFlags[102] = CMF_EXIST | CMF_NOTOOL;
    std::vector<KtToolBarDef> def = kFourAndTwo;
    // The flag stands on the first tool of the set but holds for the whole set. The list is a
    // copy, so the shared constant stays unchanged.
    if (c.keepDefault)
        def[0].flags = kToolKeepDefault;
    KtBar_Tool& bar = Make(def);
    CAD_BarsSelectTool(300);
    bar.OnLButtonDown(Over(bar, 0));
    bar.OnTimer(kToolTimerPress);
    auto dc = PfDrawTarget::Image(200, 40);
    bar.PaintPopAcross(*dc);
    bar.OnMouseMove(OverPop(bar, 2));
    bar.OnLButtonUp(OverPop(bar, 2));
    EXPECT_EQ(Posted(), (std::vector<int>{ 102 }));
    // No CAD_BarsSelectTool follows the release here, so the change of the shown tool comes from
    // the pick itself.
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].current, c.current);
    EXPECT_EQ(KtGetBars()->GetSelectedTool(), 300);
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, 2) << "the previous command's button is pressed again";
}

// With neither option the set shows the picked tool, index 2. Either option alone is enough to
// keep index 0 on top.
INSTANTIATE_TEST_SUITE_P(Rows, PressRunAtOnce,
    ::testing::Values(RunAtOnce{ false, false, 2 }, RunAtOnce{ true, false, 0 }, RunAtOnce{ false, true, 0 }));

TEST_F(PressTest, WithSetting362TheSetKeepsShowingItsFirstToolAfterAnotherStarted)
{
    KtIni::SetBool(kKeepDefaultToolOnTop, true, false);
    KtBar_Tool& bar = Make(kFourAndTwo);
    bar.OnLButtonDown(Over(bar, 0));
    bar.OnTimer(kToolTimerPress);
    auto dc = PfDrawTarget::Image(200, 40);
    bar.PaintPopAcross(*dc);
    bar.OnMouseMove(OverPop(bar, 3));
    bar.OnLButtonUp(OverPop(bar, 3));
    EXPECT_EQ(Posted(), (std::vector<int>{ 103 }));
    CAD_BarsSelectTool(103);
    EXPECT_EQ(bar.GetToolBarPtr()->sets[0].current, 0);
    // The set counts as pressed for any of its tools: 103 is running while the button still shows
    // 100.
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, 0);
}

TEST_F(PressTest, LosingTheCaptureRestoresTheSelectionAndHidesTheRow)
{
    KtBar_Tool& bar = Make(kFourAndTwo);
    CAD_BarsSelectTool(300);
    bar.OnLButtonDown(Over(bar, 0));
    bar.OnTimer(kToolTimerPress);
    ASSERT_TRUE(host.popShown);
    // Answers whether there was a press to undo, so the second call below returns false. Nothing
    // is posted on this way out.
    EXPECT_TRUE(bar.OnPressCaptureLost());
    EXPECT_FALSE(host.popShown);
    EXPECT_FALSE(bar.IsTracking());
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, 2);
    EXPECT_FALSE(bar.OnPressCaptureLost()) << "nothing of the press is left";
}

TEST_F(PressTest, BlockedInputAndAModalDialogIgnoreThePress)
{
    KtBar_Tool& bar = Make(kFourAndTwo);
    // Each state bit is set and cleared by itself, which shows that either one alone blocks the
    // press. The last press, with both clear, shows that nothing else was in the way.
    app->m_state |= kAppStateMessageBox;
    bar.OnLButtonDown(Over(bar, 1));
    EXPECT_FALSE(bar.IsTracking());
    app->m_state &= ~kAppStateMessageBox;
    app->m_state |= kAppStateSpawnWait;
    bar.OnLButtonDown(Over(bar, 1));
    EXPECT_FALSE(bar.IsTracking());
    app->m_state &= ~kAppStateSpawnWait;
    bar.OnLButtonDown(Over(bar, 1));
    EXPECT_TRUE(bar.IsTracking());
}

// ---- Scrolling ---------------------------------------------------------------------

TEST_F(PressTest, TheArrowsScrollOneSetThenRepeatUntilTheEnd)
{
    std::vector<KtToolBarDef> def;
    for (int i = 0; i < 12; ++i)
        def.push_back({ 100 + i, 0, 0, 0 });
    def.push_back({ 0, 0, 0, 0 });
    KtBar_Tool& bar = Make(def, 150);
    KtTestToolWindows().back()->dockLength = 150;
    PfRect row{ 0, 0, 400, 40 };
    bar.PosChanged(row);
    ASSERT_TRUE(bar.IsOverflow());
    bar.SetClientSize(150, 40);
    // Back at the start: nothing.
    bar.OnLButtonDown(PfPoint{ 5, 10 });
    EXPECT_EQ(bar.GetFirstVisible(), 0);
    EXPECT_FALSE(host.captured);
    // Forward: one set, the capture, 500 ms; then 100 ms steps.
    bar.OnLButtonDown(PfPoint{ 140, 10 });
    // The first step happens on the press itself. The long first interval then leaves time to let
    // go after a single step.
    EXPECT_EQ(bar.GetFirstVisible(), 1);
    EXPECT_TRUE(host.captured);
    EXPECT_EQ(host.timers[kToolTimerForward], 500);
    bar.OnTimer(kToolTimerForward);
    EXPECT_EQ(bar.GetFirstVisible(), 2);
    EXPECT_EQ(host.timers[kToolTimerForward], 100);
    // The bound of 40 keeps a timer that never stops from hanging the test. About six more steps
    // are enough to get from set 2 to set 8.
    for (int i = 0; i < 40 && bar.GetScrollTimer(); ++i)
        bar.OnTimer(kToolTimerForward);
    EXPECT_EQ(bar.GetScrollTimer(), 0) << "stops once the last set shows whole";
    EXPECT_FALSE(host.captured);
    // 150 - 2 - 11 - 2 - 11 = 124 pixels show the sets: four of 30.
    const int shown = (150 - 2 - 11 - 11 - 2) / bar.GetButtonWidthPx();
    // 124 / 30 gives 4 whole sets, so scrolling ends at 12 - 4 = 8, with sets 8 to 11 in view.
    EXPECT_EQ(bar.GetFirstVisible(), 12 - shown);
    // The wheel: back by three sets a notch.
    EXPECT_TRUE(bar.OnMouseWheel(1, 0));
    // From 8 back to 5. The second argument of 0 still moves three sets, the same as a 3.
    EXPECT_EQ(bar.GetFirstVisible(), 12 - shown - 3);
    // Five notches of three would go back 15 sets from 5. The position stops at 0, and the answer
    // is true because the bar did move.
    EXPECT_TRUE(bar.OnMouseWheel(5, 3));
    EXPECT_EQ(bar.GetFirstVisible(), 0);
    EXPECT_FALSE(bar.OnMouseWheel(1, 3)) << "at the start";
}

TEST_F(PressTest, TheWheelDoesNothingWithoutOverflow)
{
    KtBar_Tool& bar = Make(kFourAndTwo);
    // A negative notch scrolls forward, so this is refused for want of overflow and not because
    // the bar is at its start.
    EXPECT_FALSE(bar.OnMouseWheel(-1, 3));
    EXPECT_EQ(bar.GetFirstVisible(), 0);
}

// ---- The ring ----------------------------------------------------------------------

TEST_F(PressTest, TheRingGivesBackTheSelectionsInTurnAndWrapsAfterThree)
{
    Make(kFourAndTwo);
    // Hides the fixture's member of the same name: in this test bars is the installed bar system,
    // not the list of bars.
    KtBars* bars = KtGetBars();
    for (int command : { 100, 200, 300 }) {
        bars->SelectTool(command);
        CAD_BarsPushTool();
    }
    // Selected but never pushed, so no restore brings it back.
    bars->SelectTool(101);
    CAD_BarsRestoreTool();
    // Restoring reads the ring without emptying it. The three pushes fill places 0, 1 and 2, and
    // the restores read 2, 1, 0 and then 2 again.
    EXPECT_EQ(bars->GetSelectedTool(), 300);
    CAD_BarsRestoreTool();
    EXPECT_EQ(bars->GetSelectedTool(), 200);
    CAD_BarsRestoreTool();
    EXPECT_EQ(bars->GetSelectedTool(), 100);
    // The index went from 0 to 2: the newest again.
    CAD_BarsRestoreTool();
    EXPECT_EQ(bars->GetSelectedTool(), 300);
}

TEST_F(PressTest, InvalidatingAToolRepaintsItsBarsAndMayReleaseThem)
{
    KtBar_Tool& bar = Make(kFourAndTwo);
    CAD_BarsSelectTool(200);
    // The window of the bar made last is at the back of the list, which owns it. The pointer is
    // only borrowed.
    KtTestToolWindow* window = KtTestToolWindows().back().get();
    const int before = window->invalidated;
    EXPECT_TRUE(CAD_BarsInvalidateTool(200, false));
    EXPECT_GT(window->invalidated, before);
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, 1);
    // The second argument decides whether the button is also released. With false, just above, the
    // repaint left the pressed set alone. The result tells whether a bar has the tool, hence false
    // for 999.
    EXPECT_TRUE(CAD_BarsInvalidateTool(200, true));
    EXPECT_EQ(bar.GetToolBarPtr()->pressedSet, kToolNone);
    EXPECT_FALSE(CAD_BarsInvalidateTool(999, true));
}

// ---- The pop-across row's place ----------------------------------------------------

TEST(KtToolPopAcross, TheRowStaysOnTheScreenAtEveryEdge)
{
    const PfRect screen{ 0, 0, 1920, 1080 };
    // The row goes one button right of the point and 2 pixels above it. If it would pass the right
    // edge it ends at the point instead: 1850 + 30 + 122 is over 1920, so x = 1850 - 122 = 1728.
    // Then it is held inside the screen: at y = 1075 the top becomes 1080 - 32 = 1048. A row wider
    // than the screen starts at its left edge.
    struct Case {
        PfPoint point;
        int count;
        PfRect rect;
    };
    // Buttons of 30 x 30, the flat look's 2 pixels: four tools are 122 x 32.
    const Case cases[] = {
        { { 500, 500 }, 4, { 530, 498, 122, 32 } },    // to the right
        { { 1850, 500 }, 4, { 1728, 498, 122, 32 } },  // the right edge: to the left
        { { 0, 500 }, 4, { 30, 498, 122, 32 } },       // the left edge
        { { 500, 0 }, 4, { 530, 0, 122, 32 } },        // the top edge
        { { 500, 1075 }, 4, { 530, 1048, 122, 32 } },  // the bottom edge
        { { -40, -40 }, 4, { 0, 0, 122, 32 } },        // off the screen
        { { 1900, 1070 }, 4, { 1778, 1048, 122, 32 } },// the corner
        { { 900, 500 }, 257, { 0, 498, 7712, 32 } },   // wider than the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtToolPopAcrossRect(c.point, c.count, 30, 30, true, screen), c.rect)
            << c.point.x << "," << c.point.y << " " << c.count;
    // A second screen to the left of the first.
    EXPECT_EQ(KtToolPopAcrossRect({ -100, 10 }, 2, 30, 30, false, PfRect{ -1280, 0, 1280, 1024 }),
        (PfRect{ -70, 8, 60, 30 }));
    // The limits are those of the screen passed in, not 0 to its width. Here -50 + 30 + 60 = 40
    // passes the right edge at 0, so the row goes to -50 - 60 = -110.
    EXPECT_EQ(KtToolPopAcrossRect({ -50, 10 }, 2, 30, 30, false, PfRect{ -1280, 0, 1280, 1024 }),
        (PfRect{ -110, 8, 60, 30 }));
}

TEST_F(PressTest, ASetOf257ToolsPopsARowItsToolsCanBePickedFrom)
{
    std::vector<KtToolBarDef> def;
    // Only the first tool has a third field of 0, so the other 256 join its set. The index 256 no
    // longer fits in a byte: a narrower count would wrap to 0 and post 1000.
    for (int i = 0; i < 257; ++i)
        def.push_back({ 1000 + i, 0, static_cast<uint8_t>(i == 0 ? 0 : 1), 0 });
    def.push_back({ 0, 0, 0, 0 });
    KtBar_Tool& bar = Make(def);
    ASSERT_EQ(bar.GetToolBarPtr()->sets[0].Count(), 257);
    // The row is 257 * 30 + 2 = 7712 pixels wide. On this screen it fits beside the button, so its
    // cells lie where they do for a short row.
    host.screen = PfRect{ 0, 0, 10000, 1080 };
    bar.OnLButtonDown(Over(bar, 0));
    bar.OnTimer(kToolTimerPress);
    auto dc = PfDrawTarget::Image(bar.GetPopAcrossRect().width, bar.GetPopAcrossRect().height);
    bar.PaintPopAcross(*dc);
    bar.OnMouseMove(OverPop(bar, 256));
    EXPECT_EQ(bar.GetPoppedTool(), 256);
    bar.OnLButtonUp(OverPop(bar, 256));
    EXPECT_EQ(Posted(), (std::vector<int>{ 1256 }));
}

// ---- Paint bits --------------------------------------------------------------------

TEST(KtToolButtonPaint, TheFaceAndImageBitsOfEachState)
{
    using G = KtToolImageGround;
    // The first line of fields is the button's state, the rest what it must be painted with.
    // Disabled outranks hot, pushed and pressed: with all of them set the face is still 0. Only a
    // hot button that is neither pushed, pressed nor disabled is lifted, and only in the flat
    // look.
    struct Case {
        bool flatLook, flatMenus, builtIn, disabled, hot, pushed, pressed;
        unsigned face;
        uint32_t image;
        G ground;
        int offset;
        bool lifted;
    };
    const Case cases[] = {
        // Flat look, classic menus.
        { true, false, true, false, false, false, false, 0, 0x212, G::None, 1, false },
        { true, false, true, false, true, false, false, 0x80, 0x212, G::None, 1, true },
        { true, false, true, false, false, true, false, 0x01, 0x40212, G::None, 1, false },
        { true, false, true, false, false, false, true, 0x100, 0x40212, G::None, 1, false },
        { true, false, true, false, true, false, true, 0x180, 0x40212, G::None, 1, false },
        { true, false, false, false, false, false, false, 0, 0x210, G::None, 1, false },
        { true, false, true, true, true, true, true, 0, 0x80212, G::None, 1, false },
        // Flat menus: the grounds, and 0x90 or 0xA0 when not pressed.
        { true, true, true, false, false, false, false, 0, 0x2A2, G::LightFace, 1, false },
        { true, true, true, false, true, false, false, 0x80, 0x292, G::Hot75, 1, true },
        { true, true, true, false, false, true, false, 0x01, 0x402A2, G::Pressed50, 1, false },
        { true, true, true, false, false, false, true, 0x100, 0x212, G::Mix90, 1, false },
        { true, true, true, false, true, false, true, 0x180, 0x212, G::Pressed50, 1, false },
        { true, true, true, true, false, false, false, 0, 0x292, G::None, 1, false },
        // The classic look: the frame pushed when pushed or pressed.
        { false, false, true, false, false, false, true, 0x01, 0x40212, G::None, 0, false },
        { false, false, true, false, true, false, false, 0, 0x212, G::None, 0, false },
        { false, false, true, true, false, true, false, 0, 0x80212, G::None, 0, false },
    };
    for (const Case& c : cases) {
        KtToolButtonState s;
        s.flatLook = c.flatLook;
        s.flatMenus = c.flatMenus;
        s.builtInImage = c.builtIn;
        s.disabled = c.disabled;
        s.hotSet = c.hot;
        s.pushed = c.pushed;
        s.pressed = c.pressed;
        const KtToolButtonPaint p = KtToolButtonLook(s);
        // c refers into the array, so the difference of the addresses is the row's index, which a
        // failure then prints.
        const std::string name = std::to_string(&c - cases);
        EXPECT_EQ(p.face, c.face) << name;
        EXPECT_EQ(p.image, c.image) << name;
        EXPECT_EQ(p.ground, c.ground) << name;
        EXPECT_EQ(p.offset, c.offset) << name;
        EXPECT_EQ(p.lifted, c.lifted) << name;
        EXPECT_FALSE(p.cornerMark) << name;
    }
    // The rows above leave tools at its default and expect no mark. Two tools are enough to get
    // one.
    KtToolButtonState several;
    several.tools = 2;
    EXPECT_TRUE(KtToolButtonLook(several).cornerMark);
    // The pop-across row's cells.
    EXPECT_EQ(KtToolPopCellLook(false, true, false, false).image, 0x212u);
    EXPECT_EQ(KtToolPopCellLook(true, true, false, false).image, 0x2A2u);
    EXPECT_EQ(KtToolPopCellLook(true, false, false, true).image, 0x402A0u);
    // A disabled cell ignores its last argument and gets 0x80212 even with flat menus, where a
    // disabled button of the bar gets 0x292.
    EXPECT_EQ(KtToolPopCellLook(true, true, true, true).image, 0x80212u);
    EXPECT_EQ(KtToolPopCellLook(true, true, false, true).face, kButtonPressed);
}

TEST_F(PressTest, ASingleToolShowsPressedWhenItsStateSaysSoASetOfSeveralOnlyWhenPressed)
{
    // One id is the only tool of its set, the other belongs to a set of four, so the same answer
    // from the application can be seen to count in one case and not in the other.
    app->toolPressed = { 200, 101 };
    KtBar_Tool& bar = Make(kFourAndTwo);
    // The button's pixels, its image and the corner mark of a set of
    // several tools left out (the same picture for all).
    auto paint = [&](int set) {
        PfRect r;
        EXPECT_TRUE(bar.GetButtonRect(set, r));
        auto dc = PfDrawTarget::Image(400, 40);
        bar.PaintButton(*dc, set);
        std::vector<PfColorRef> frame;
        // Collects the outer 3 pixels on each side, less a square of 5 in the lower right corner.
        // Buttons are equally large and are read from their own corner, so the lists of two sets
        // can be compared directly.
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x)
                if ((x < 3 || y < 3 || x >= r.width - 3 || y >= r.height - 3)
                    && !(x >= r.width - 5 && y >= r.height - 5)) // the corner mark's
                    frame.push_back(dc->GetPixel(r.x + x, r.y + y));
        return frame;
    };
    const auto plain = paint(2);
    EXPECT_NE(paint(1), plain) << "200 answers pressed";
    // The set now shows 101, which the application also reports as pressed.
    bar.GetToolBarPtr()->sets[0].current = 1;
    EXPECT_EQ(paint(0), plain) << "a set of several goes by the pressed set only";
    bar.GetToolBarPtr()->pressedSet = 0;
    EXPECT_NE(paint(0), plain);
    // A set of several tools carries a tick in its lower right corner, off
    // its image: in the flat look its corner 2 pixels in from the edges.
    auto corner = [&](int set, int dx, int dy) {
        PfRect r;
        EXPECT_TRUE(bar.GetButtonRect(set, r));
        auto dc = PfDrawTarget::Image(400, 40);
        bar.PaintButton(*dc, set);
        // (0, 0) is the tick's own corner, and negative offsets go left and up along its two arms.
        // The pixel diagonally inside belongs to neither arm.
        return dc->GetPixel(r.Right() - 2 + dx, r.Bottom() - 2 + dy);
    };
    EXPECT_EQ(corner(0, 0, 0), 0x000000u);
    EXPECT_EQ(corner(0, -2, 0), 0x000000u);
    EXPECT_EQ(corner(0, 0, -2), 0x000000u);
    EXPECT_NE(corner(0, -1, -1), 0x000000u) << "a tick, not a square";
    EXPECT_NE(corner(2, 0, 0), 0x000000u) << "a set of one has none";
}

// ---- Pressed states of the built-in toggles -------------------------------------

// The commands' side: one view on the test's drawing.
class OneViewHost : public KtCmdHost {
public:
    KtView* ActiveView() override { return view.get(); }
    // Gives the one drawing for whichever view is asked about. The view is owned here, the drawing
    // belongs to the fixture.
    KtDwg* DrawingOf(KtView*) override { return dwg; }
    std::unique_ptr<KtView> view = KtView::CreateObject();
    KtDwg* dwg = nullptr;
};

// Fixture for the toggles, whose state is read from the active drawing, the running command and
// the settings. It sets up one of each and lets a test change them directly.
class PressedStateTest : public KtToolTest {
protected:
    void SetUp() override
    {
        KtToolTest::SetUp();
        KtInstallServices();
        m_dwg = std::make_unique<KtDwg>();
        m_dwg->Create();
        KtViewsSetActiveDrawing(m_dwg.get());
        m_host.dwg = m_dwg.get();
        // The host that was there before is kept and put back in TearDown, since this one dies
        // with the fixture.
        m_hostBefore = KtSetCmdHost(&m_host);
        KtViews().stack = &m_stack;
        // Handed to the stack as the running command. The fixture keeps the plain pointer to set
        // its snap and lock and does not delete it.
        m_command = new KtCmd;
        ASSERT_TRUE(m_stack.Create(101, 0, m_command, 1, 0, 0));
    }
    void TearDown() override
    {
        KtIni::SetBool(kMultiSnap, false, false);
        // The shared pointers to the stack, the host and the drawing are cleared before the
        // drawing is freed, so that none is left pointing at a dead object.
        KtViews().stack = nullptr;
        KtSetCmdHost(m_hostBefore);
        KtViewsSetActiveDrawing(nullptr);
        m_dwg.reset();
        KtRemoveServices();
        KtToolTest::TearDown();
    }
    std::unique_ptr<KtDwg> m_dwg;
    OneViewHost m_host;
    KtCmdHost* m_hostBefore = nullptr;
    KtCmdStack m_stack;
    KtCmd* m_command = nullptr;
};

TEST_F(PressedStateTest, TheGridSnapLockAndDisplayRows)
{
    // A state of 1 is pressed and 2 is a toggle that is not. Command 427 turns round with the
    // setting: with it on, snap 0 gives 1 and 0x400 gives 2, and with it off 0x400 gives 1.
    struct Row {
        int command;
        int grid;       // GridType
        uint32_t snap;  // the command's snap word
        int lock;       // its lock mode (-1: leave)
        int display;
        bool multi;     // setting 307
        int state;
    };
    const Row rows[] = {
        { 74, 0, 0, -1, 0, false, 1 }, { 74, 1, 0, -1, 0, false, 2 }, { 76, 2, 0, -1, 0, false, 1 },
        { 78, 4, 0, -1, 0, false, 1 }, { 77, 4, 0, -1, 0, false, 2 },
        { 417, 0, 0x1, -1, 0, false, 1 }, { 417, 0, 0x2, -1, 0, false, 2 }, { 426, 0, 0x200, -1, 0, false, 1 },
        { 428, 0, 0x800, -1, 0, false, 1 }, { 429, 0, 0x1000, -1, 0, false, 1 },
        { 430, 0, 0x4000, -1, 0, false, 1 }, { 468, 0, 0x2000, -1, 0, false, 1 },
        { 468, 0, 0x4000, -1, 0, false, 2 }, { 529, 0, 0x8000, -1, 0, false, 1 },
        { 427, 0, 0, -1, 0, true, 1 }, { 427, 0, 0x400, -1, 0, true, 2 }, { 427, 0, 0x400, -1, 0, false, 1 },
        { 427, 0, 0x1, -1, 0, false, 2 },
        { 432, 0, 0, 0, 0, false, 1 }, { 445, 0, 0, 0, 0, false, 1 }, { 433, 0, 0, 1, 0, false, 1 },
        { 446, 0, 0, 2, 0, false, 2 }, { 447, 0, 0, 2, 0, false, 1 }, { 435, 0, 0, 4, 0, false, 1 },
        { 448, 0, 0, 4, 0, false, 1 }, { 436, 0, 0, 5, 0, false, 1 }, { 436, 0, 0, 4, 0, false, 2 },
        { 1600, 0, 0, -1, 0, false, 1 }, { 1601, 0, 0, -1, 1, false, 1 }, { 1602, 0, 0, -1, 1, false, 2 },
    };
    for (const Row& r : rows) {
        m_dwg->Variables().GridType = r.grid;
        KtIni::SetBool(kMultiSnap, r.multi, false);
        m_command->SetSnapFlags(r.snap);
        // A lock once set stays for the rows after it, so a row with -1 runs with whatever the
        // previous one left. The other values are written anew for each row.
        if (r.lock >= 0)
            m_command->SetLock(r.lock, 0);
        CAD_ToolSetDisplayMode(r.display);
        EXPECT_EQ(CAD_ToolPressedState(r.command), r.state)
            << r.command << " grid " << r.grid << " snap " << r.snap << " lock " << r.lock;
    }
    // The display mode is not reset by TearDown, unlike the multi-snap setting, so it is put back
    // here.
    CAD_ToolSetDisplayMode(0);
    // Every other command goes to the application.
    app->toolPressed = { 5000 };
    EXPECT_EQ(CAD_ToolPressedState(5000), 1);
    EXPECT_EQ(CAD_ToolPressedState(5001), 0);
    // Without an active drawing the toggles too.
    KtViewsSetActiveDrawing(nullptr);
    // The last row left the grid type at 0, for which 74 answers 1 while a drawing is active. The
    // 0 here therefore comes from the application, whose list holds only 5000.
    EXPECT_EQ(CAD_ToolPressedState(74), 0);
    app->toolPressed = { 74 };
    EXPECT_EQ(CAD_ToolPressedState(74), 1);
}
