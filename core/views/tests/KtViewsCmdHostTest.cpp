// The drawing windows' command host: the Ctrl+Shift shortcut keys run the
// command their setting names, refuse names that are no command with
// message 9226, and the keyboard state is what the panes recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/document/KtDwg.h"
#include "core/entities/KtEvent.h"
#include "core/render/KtView.h"
#include "core/settings/CAD_Reg.h"
#include "core/views/CAD_ViewScroll.h"
#include "core/views/KtBars.h"
#include "core/views/KtCmds.h"
#include "core/views/KtViewShortCut.h"
#include "core/views/KtViewsCmdHost.h"
#include "core/views/KtViewsSources.h"
#include "core/views/KtViewsState.h"
#include "core/views/tests/CMfcViewTestApp.h"
#include "tests/support/render/KtRenderFakes.h"
#include "core/util/KtCmdFlags.h"

namespace {

// Exercises the shortcut functions and the command host against a fake application that notes each
// command it is sent as "number/source". A test binds a key by writing a setting; running the key
// reads that setting, looks the name up through the installed lookup and sends the number found,
// or reports the name as a status line. The settings, the command table and the last input record
// are shared by the whole process, so they are set up before each test and put back after it.
class KtViewsCmdHostTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        app = std::make_unique<CMfcViewTestApp>();
        // Two named commands: 111 "FileNew" and 215 "Draw Line".
        app->texts[{111, 0}] = "FileNew";
        app->commandFlags[111] = CMF_EXIST;
        app->texts[{215, 0}] = "Draw Line";
        app->commandFlags[215] = CMF_EXIST;
        // The names and flags are given to the application first, so they are in place when the
        // command table is made.
        KtMakeTheCmds();
        KtViewsLastInput() = KtViewsInputRecord{};
    }
    void TearDown() override
    {
        KtDestroyTheCmds();
        KtViewsLastInput() = KtViewsInputRecord{};
        app.reset();
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    void Bind(const char* key, const std::string& name)
    {
        // A failed write ends only this helper; the calling test runs on with the key unbound.
        ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Commands", "ShortCut", key, name.c_str()), 1);
    }
    bool Reported(const std::string& text) const
    {
        for (const std::string& s : m_out.status)
            if (s == text)
                return true;
        return false;
    }
    KtEvent KeyUp(unsigned key)
    {
        KtEvent event(nullptr, 0);
        event.SetKey(key, 0, 1, 0);
        return event;
    }

    // Held by pointer so that a test can end the application early; the reset in TearDown then has
    // nothing left to do.
    std::unique_ptr<CMfcViewTestApp> app;
    KtViewsCmdHost host;
};

TEST_F(KtViewsCmdHostTest, BoundKeysRunTheirCommandAsAShortcut)
{
    Bind("F10", "filenew"); // names are found without regard to case
    Bind("7", "Draw Line");
    Bind("F5", "");         // an empty value binds nothing
    // Function keys are asked for by virtual-key code: F1 is 112, so F10 is 112 + 9 = 121 and F5
    // is 112 + 4 = 116. Digits and letters are their own character codes.
    EXPECT_EQ(KtViewIsShortCutKey(121), 1);
    EXPECT_EQ(KtViewIsShortCutKey('7'), 1);
    EXPECT_EQ(KtViewIsShortCutKey(116), 0);
    EXPECT_EQ(KtViewIsShortCutKey('8'), 0);
    EXPECT_EQ(KtViewRunShortCut(121), 1);
    EXPECT_EQ(KtViewRunShortCut('7'), 1);
    EXPECT_EQ(KtViewRunShortCut(116), 0);
    // Source 1: a shortcut key.
    EXPECT_EQ(app->sent, (std::vector<std::string>{"111/1", "215/1"}));
    // F5 returned 0 without a message: an empty binding is no binding, not an invalid name.
    for (const std::string& s : m_out.status)
        EXPECT_EQ(s.find("is an invalid command"), std::string::npos) << s;
}

TEST_F(KtViewsCmdHostTest, ANameThatIsNoCommandIsReportedAndRunsNothing)
{
    Bind("B", "NoSuchCommand");
    // Any non-empty value makes the key a shortcut; whether the name is a command is found out
    // only when it runs.
    EXPECT_EQ(KtViewIsShortCutKey('B'), 1);
    EXPECT_EQ(KtViewRunShortCut('B'), 0);
    EXPECT_TRUE(app->sent.empty());
    EXPECT_TRUE(Reported("NoSuchCommand is an invalid command.")) << ::testing::PrintToString(m_out.status);
}

TEST_F(KtViewsCmdHostTest, AHugeValueIsCutAndRefusedWithoutSplittingACharacter)
{
    // 5,000 two-byte characters: 10,000 bytes.
    std::string huge;
    for (int i = 0; i < 5000; ++i)
        huge += "\xC3\xA9";
    Bind("Q", huge);
    const std::string name = KtViewShortCutName('Q');
    EXPECT_LE(name.size(), 255u);
    // A cut at exactly 255 bytes would keep 127 characters and half of the next. The size must
    // therefore be even, at most 254.
    EXPECT_EQ(name.size() % 2, 0u) << "a whole number of characters";
    EXPECT_EQ(name, huge.substr(0, name.size()));
    EXPECT_EQ(KtViewRunShortCut('Q'), 0);
    EXPECT_TRUE(app->sent.empty());
    // The message carries the shortened name, not the 10,000 bytes of the setting.
    EXPECT_TRUE(Reported(name + " is an invalid command."));
}

TEST_F(KtViewsCmdHostTest, TheHostRunsShortcutsOnlyWhileCtrlAndShiftAreDown)
{
    Bind("A", "FileNew");
    KtEvent event = KeyUp('A');
    const struct {
        bool ctrl, shift;
        int ran;
    } cases[] = {{false, false, 0}, {true, false, 0}, {false, true, 0}, {true, true, 1}};
    for (const auto& c : cases) {
        KtViewsLastInput().ctrl = c.ctrl;
        KtViewsLastInput().shift = c.shift;
        EXPECT_EQ(host.IsCtrlDown(), c.ctrl);
        EXPECT_EQ(host.IsShiftDown(), c.shift);
        EXPECT_EQ(host.RunShortCutCommand(&event), c.ran) << c.ctrl << c.shift;
    }
    // The list is not emptied between the rows, so a single entry shows that the three refused
    // rows sent nothing.
    EXPECT_EQ(app->sent, std::vector<std::string>{"111/1"});
    // Ctrl and Shift are still down from the last row, so the 0 comes from the null event alone.
    EXPECT_EQ(host.RunShortCutCommand(nullptr), 0);
}

TEST_F(KtViewsCmdHostTest, TheCursorIsKnownForThePaneThatRecordedIt)
{
    auto view = KtView::CreateObject();
    auto other = KtView::CreateObject();
    KtViewsLastInput().view = view.get();
    KtViewsLastInput().point = CPoint(12, 34);
    KtViewsLastInput().primaryDown = true;
    int x = 0, y = 0;
    EXPECT_TRUE(host.CursorPosition(view.get(), x, y));
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 34);
    // The record holds one pane's point; another view gets false, not the coordinates of the
    // first.
    EXPECT_FALSE(host.CursorPosition(other.get(), x, y));
    EXPECT_TRUE(host.IsPrimaryButtonDown());
}

TEST_F(KtViewsCmdHostTest, AViewWithoutAWindowHasNoDrawingAndIsItsOwnDocument)
{
    auto view = KtView::CreateObject();
    EXPECT_EQ(host.ActiveView(), nullptr);
    EXPECT_EQ(host.DrawingOf(view.get()), nullptr);
    // A view without a document is answered as a list of itself, so a loop over the document's
    // views still reaches it.
    EXPECT_EQ(host.DocumentViews(view.get()), std::vector<KtView*>{view.get()});
    EXPECT_TRUE(host.DrawingViews(nullptr).empty());
}

TEST_F(KtViewsCmdHostTest, HelpModeAndCommandSendsComeFromTheApplication)
{
    EXPECT_FALSE(host.IsContextHelpMode());
    app->m_helpMode = true;
    EXPECT_TRUE(host.IsContextHelpMode());
    app->m_appFlags |= 0x2000; // context help never on
    // The application's help mode is still on here; the flag overrides it.
    EXPECT_FALSE(host.IsContextHelpMode());
    // The second argument is the source, the place where a shortcut key gives 1, hence "324/5".
    EXPECT_EQ(host.CommandSend(324, 5, 0, 0), 1);
    EXPECT_EQ(app->sent, std::vector<std::string>{"324/5"});
}

TEST_F(KtViewsCmdHostTest, TheShortcutsLookNamesUpInTheInstalledTable)
{
    EXPECT_EQ(KtViewsFindCommand("Draw Line"), 215);
    EXPECT_EQ(KtViewsFindCommand("FileNew"), 111);
    EXPECT_EQ(KtViewsFindCommand("No Such Thing"), 0);
    EXPECT_EQ(KtViewsFindCommand(""), 0);
    EXPECT_EQ(KtViewsFindCommand(nullptr), 0);

    // A lookup of its own answers 600 for every name.
    Bind("K", "Anything At All");
    // The previous lookup is kept because the replacement holds for the whole process and would
    // otherwise reach later tests.
    const KtCommandNameLookup before = KtSetCommandNameLookup([](const char*) { return 600; });
    EXPECT_EQ(CAD_RunShortCutCommand('K'), 1);
    // The application has no text or flags for 600, yet it is sent: the number a lookup returns is
    // used as it is.
    EXPECT_EQ(app->sent, std::vector<std::string>{"600/1"});
    // The table's lookup refuses the name with 9226.
    KtSetCommandNameLookup(&KtViewsFindCommand);
    EXPECT_EQ(CAD_RunShortCutCommand('K'), 0);
    EXPECT_TRUE(Reported("Anything At All is an invalid command."));
    EXPECT_EQ(app->sent.size(), 1u);
    KtSetCommandNameLookup(before);
}

TEST_F(KtViewsCmdHostTest, HelpModeIsWhatTheApplicationSays)
{
    EXPECT_EQ(CAD_HelpModeCursor(), 0);
    app->m_helpMode = true;
    EXPECT_EQ(CAD_HelpModeCursor(), 1);
    app->m_helpMode = false;
    EXPECT_EQ(CAD_HelpModeCursor(), 0);
    // With the application gone the answer must be 0, not a read through the old object.
    app.reset();
    EXPECT_EQ(CAD_HelpModeCursor(), 0);
}

TEST_F(KtViewsCmdHostTest, TheKeyStateIsThatOfThePanesLastInputEvent)
{
    // Never the keyboard's own state, which not every display server gives.
    const struct {
        bool ctrl, shift, alt;
    } rows[] = {{false, false, true}, {true, false, false}, {false, true, true}, {false, false, false}};
    // No row has all keys alike but the last, so one key answering for another shows up; the last
    // row catches a state that sticks.
    for (const auto& row : rows) {
        KtViewsLastInput().ctrl = row.ctrl;
        KtViewsLastInput().shift = row.shift;
        KtViewsLastInput().alt = row.alt;
        EXPECT_EQ(host.IsCtrlDown(), row.ctrl);
        EXPECT_EQ(host.IsShiftDown(), row.shift);
        EXPECT_EQ(host.IsAltDown(), row.alt);
    }
}

// A pane at (100, 50)-(500, 250) on the screen that records its timers.
class KtTimerPane : public FakeViewWindow, public KtViewPane {
public:
    // The view receives this pane while the pane is still being built. Its constructor must not
    // call back into the pane, whose vectors are declared after the view and do not exist yet.
    KtTimerPane() : view(nullptr, 0, nullptr, nullptr, this) {}
    uint32_t PaneViewFlags() const override { return 0; }
    void PaneScrollBarSize(int& cx, int& cy) const override
    {
        // The width matches the right zone: the pane ends at screen x 500, and 500 - 16 = 484 is
        // where the zone begins.
        cx = 16;
        cy = 12;
    }
    void PaneSendKey(unsigned vk, unsigned) override { keys.push_back(vk); }
    // Only the number is kept and no timer ever ticks, so starts and stops can be checked without
    // waiting.
    void PaneStartTimer(unsigned id, int) override { started.push_back(id); }
    void PaneKillTimer(unsigned id) override { killed.push_back(id); }
    KtViewPane* PaneUnderCursor() override { return this; }
    CPoint PaneCursorClient() override { return {}; }
    KtView* PaneView() override { return &view; }
    KtView view;
    std::vector<unsigned> keys, started, killed;
};

TEST_F(KtViewsCmdHostTest, ACommandsDragNearTheEdgeRunsThePanesAutoScrollTimerWhichTheKillStops)
{
    KtViewAutoScroll() = KtAutoScrollState{};
    KtTimerPane pane;
    // The middle of the client area is near no edge.
    EXPECT_EQ(host.AutoScroll(&pane.view, 200, 100), 0);
    EXPECT_TRUE(pane.started.empty());
    // Client x 390 lies in the right zone (screen 490 of 484..499).
    EXPECT_EQ(host.AutoScroll(&pane.view, 390, 100), 1);
    EXPECT_EQ(pane.started, std::vector<unsigned>{kAutoScrollTimer});
    // Starting the timer does not scroll yet: no key has been sent to the pane.
    EXPECT_TRUE(pane.keys.empty());
    host.KillAutoScroll();
    EXPECT_EQ(pane.killed, std::vector<unsigned>{kAutoScrollTimer});
    // The kill clears the timer number but leaves the state armed; the two must not be taken for
    // one another.
    EXPECT_TRUE(KtViewAutoScroll().armed);
    EXPECT_EQ(KtViewAutoScroll().timerId, 0u);
    KtViewAutoScroll() = KtAutoScrollState{};
}

} // namespace

namespace {

// The frame's bars, recording the commands they are asked to select.
struct SelectRecorder : KtFrameBars {
    void SelectTool(int id) override { selected.push_back(id); }
    std::vector<int> selected;
};

} // namespace

// The command stack's and the command road's tool selections reach the
// installed frame bars.
TEST(KtViewsBarsSelectTool, TheHostsSelectThroughTheInstalledFrameBars)
{
    SelectRecorder bars;
    KtFrameBars* before = KtSetFrameBars(&bars);
    KtViewsCmdHost commands;
    KtViewsRoadHost road;
    commands.BarsSelectTool(245);
    road.BarsSelectTool(101);
    CAD_BarsSelectTool(7);
    // The recorder is a local object, so the earlier bars go back before it is destroyed.
    KtSetFrameBars(before);
    EXPECT_EQ(bars.selected, (std::vector<int>{ 245, 101, 7 }));
}

// Commands 620-636 and 1020-1036 reach the active drawing's chosen modes
// through the road's host; a mode outside 0-16 or no drawing changes nothing.
TEST_F(KtViewsCmdHostTest, TheRoadSetsTheActiveDrawingsCoordinateModes)
{
    KtDwg drawing;
    drawing.Create();
    KtDwg* before = KtViews().activeDrawing;
    KtViews().activeDrawing = &drawing;
    KtViewsRoadHost road;
    // Both modes start at values other than those set below (0 becomes 5, 1 becomes 0), so a call
    // without effect would be noticed.
    drawing.Variables().CoordinateSystem = 0;
    drawing.Variables().CoordinateSystemRelative = 1;
    // The second argument picks the mode: false sets the absolute one, true the relative one.
    road.SetCoordinateSystem(5, false);
    road.SetCoordinateSystem(0, true);
    EXPECT_EQ(drawing.Variables().CoordinateSystem, 5);
    EXPECT_EQ(drawing.Variables().CoordinateSystemRelative, 0);
    // 17 and -1 lie just outside the two ends of the range.
    road.SetCoordinateSystem(17, false);
    road.SetCoordinateSystem(-1, true);
    EXPECT_EQ(drawing.Variables().CoordinateSystem, 5);
    EXPECT_EQ(drawing.Variables().CoordinateSystemRelative, 0);
    KtViews().activeDrawing = nullptr;
    road.SetCoordinateSystem(3, false);
    KtViews().activeDrawing = before;
    EXPECT_EQ(drawing.Variables().CoordinateSystem, 5);
}
