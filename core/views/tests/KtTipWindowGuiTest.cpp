// A tip on the X server: the pointer resting over an item of the program's
// main frame shows the item's text in a pop-up below it once
// "ToolTipDelay" has passed, not before, and the tip goes when the pointer
// leaves the item. While another program's window is the active one no tip
// shows; the main frame's activation, as the window manager gives it when
// the user clicks the frame, lets them show again. A command's tip says in
// the status bar why the command cannot run now.
//
// The virtual X server runs no window manager: the test clicks a window and
// then gives it the focus and raises it as a click-to-focus window manager
// answers such a click; the program learns of it from the X server alone.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/statusbr.h>

#include <chrono>
#include <limits>
#include <string>

#include "core/app/KtApp.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMenu.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfWxTabPoint.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kTipText = "Plant a hedge along this edge";
const char* const kProgramTitle = "Tip Test Program";
// Text Point, which needs a drawing: the test program has none.
constexpr int kCmdTextPoint = 239;

// Every command of the table is built into the test program.
class TipTestApp : public KtApp {
public:
    bool IsCommandBuilt(int) override { return true; }
};

class KtTipWindowGuiTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        m_activeBefore = KtViews().appActive;
        app.m_appName = kProgramTitle;
        app.SetMenuBuilder(&KtTheMenuBuilder());
        // The program's main frame, which makes the tip window and tells
        // whether the program is the active one.
        frame = new KtMDIFrame();
        ASSERT_TRUE(frame->LoadFrame(kProgramTitle));
        frame->SetSize(60, 60, 420, 300);
        // A bar over the frame's client area, with a button at (30, 30),
        // 120 x 40, a command's button at (200, 30) and a button at (30, 120)
        // whose item reaches past the screen, as large: the bar
        // schedules a button's tip whenever the pointer moves over it, as a
        // tool bar does.
        bar = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(420, 200));
        bar->SetBackgroundColour(wxColour(120, 180, 120));
        bar->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (Button().Contains(event.GetPosition())) {
                const wxRect r(bar->ClientToScreen(Button().GetPosition()), Button().GetSize());
                const PfRect trigger{r.x, r.y, r.width, r.height};
                CAD_ShowTextTip(bar, kTipText, "", &trigger);
            } else if (FarButton().Contains(event.GetPosition())) {
                // An item that reports a rectangle reaching past any screen.
                const PfRect trigger{0, 0, std::numeric_limits<int>::max(), std::numeric_limits<int>::max()};
                CAD_ShowTextTip(bar, kTipText, "", &trigger);
            } else if (CommandButton().Contains(event.GetPosition())) {
                const wxRect r(bar->ClientToScreen(CommandButton().GetPosition()), CommandButton().GetSize());
                const PfRect trigger{r.x, r.y, r.width, r.height};
                CAD_ShowCommandTip(bar, kCmdTextPoint, &trigger);
            }
            event.Skip();
        });
        frame->Show();
        bar->Raise();
        // Another program's window beside it, which the user may activate.
        other = new wxFrame(nullptr, wxID_ANY, "Other Program", wxPoint(520, 60), wxSize(200, 150));
        other->Show();
        input.SetPump([] { PfWxPump(1); });
        ASSERT_TRUE(input.Ok()) << input.Error();
        top = input.WaitForWindow(kProgramTitle);
        ASSERT_NE(top, 0u) << input.Error();
        otherTop = input.WaitForWindow("Other Program");
        ASSERT_NE(otherTop, 0u) << input.Error();
        PfWxPump(10, 20);
    }
    void TearDown() override
    {
        if (other)
            other->Destroy();
        if (frame)
            frame->Destroy();
        PfWxPump(10, 10);
        app.SetMenuBuilder(nullptr);
        KtViews().appActive = m_activeBefore;
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    // Runs the toolkit until until() holds or ms have passed.
    template <class F> bool PumpUntil(F until, int ms)
    {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            PfWxPump(1, 5);
            if (until())
                return true;
        }
        return until();
    }
    wxPoint OnTop(wxWindow* window, wxPoint client) { return PfWxPointOnTop(input, top, window, client); }
    // The user's click at (x, y) of a top-level window, and the window
    // manager's activation that answers it.
    bool Activate(PfXWindow window, wxPoint at)
    {
        if (!input.Click(window, at.x, at.y))
            return false;
        PfWxPump(5, 10);
        if (!input.Focus(window))
            return false;
        PumpUntil([&] { return input.HasFocus(window); }, 2000);
        PfWxPump(10, 20);
        return input.HasFocus(window);
    }
    // The top-level window standing where the tip was put, once it is painted; 0 when none.
    PfXWindow TipWindow(const KtTipState& tip)
    {
        PfWxPump(5, 20);
        PfXWindow popup = 0;
        for (PfXWindow w : input.TopLevels()) {
            const PfXRect g = input.Geometry(w);
            if (g.x == tip.rect.x && g.y == tip.rect.y && g.width == tip.rect.width && g.height == tip.rect.height)
                popup = w;
        }
        return popup;
    }

    TipTestApp app;
    PfXInput input;
    PfXWindow top = 0, otherTop = 0;
    KtMDIFrame* frame = nullptr;
    wxFrame* other = nullptr;
    wxPanel* bar = nullptr;
    static wxRect Button() { return wxRect(30, 30, 120, 40); }
    static wxRect CommandButton() { return wxRect(200, 30, 120, 40); }
    static wxRect FarButton() { return wxRect(30, 120, 120, 40); }

private:
    bool m_activeBefore = false;
};

TEST_F(KtTipWindowGuiTest, APointerRestOverAnItemShowsItsTextTipAfterTheDelay)
{
    KtIni::SetIndex(kToolTipDelay, 600);
    ASSERT_EQ(KtIni::GetIndex(kToolTipDelay), 600);
    const wxPoint away = OnTop(bar, wxPoint(300, 150));
    const wxPoint over = OnTop(bar, wxPoint(90, 50));

    // The user works in the program, then activates another program's
    // window: a rest over the button shows nothing.
    const wxPoint otherMiddle(100, 75);
    ASSERT_TRUE(Activate(top, away)) << input.Error();
    ASSERT_TRUE(Activate(otherTop, otherMiddle)) << input.Error();
    EXPECT_FALSE(KtViews().appActive);
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    PfWxPump(5, 10);
    ASSERT_TRUE(input.MoveTo(top, over.x, over.y)) << input.Error();
    PumpUntil([] { return KtTipShownState().shown; }, 1500);
    EXPECT_FALSE(KtTipShownState().shown) << "a tip while another program is active";
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    PfWxPump(5, 10);

    // The user activates the program's frame again.
    ASSERT_TRUE(Activate(top, away)) << input.Error();
    EXPECT_TRUE(KtViews().appActive);
    EXPECT_TRUE(input.KeepScreenshot(top, "tip-program-active.png")) << input.Error();

    ASSERT_TRUE(input.MoveTo(top, over.x, over.y)) << input.Error();
    const auto moved = Clock::now();
    // Well before the delay there is no tip.
    PumpUntil([] { return KtTipShownState().shown; }, 300);
    EXPECT_FALSE(KtTipShownState().shown) << "shown before the delay";

    ASSERT_TRUE(PumpUntil([] { return KtTipShownState().shown; }, 5000)) << "no tip after the delay";
    EXPECT_GE(Clock::now() - moved, std::chrono::milliseconds(600));
    const KtTipState tip = KtTipShownState();
    EXPECT_EQ(tip.text, kTipText);
    // A third into the item, 4 pixels below it, with the margins around the text.
    const wxPoint corner = bar->ClientToScreen(Button().GetPosition());
    EXPECT_EQ(tip.rect.x, (corner.x + 120 + 2 * corner.x) / 3);
    EXPECT_EQ(tip.rect.y, corner.y + 40 + 4);
    EXPECT_GT(tip.rect.width, 8);
    EXPECT_GT(tip.rect.height, 4);

    // The pop-up is on the screen where the tip says.
    const PfXWindow popup = TipWindow(tip);
    ASSERT_NE(popup, 0u) << "no window at the tip's place";
    EXPECT_TRUE(input.KeepScreenshot(popup, "tip-text.png")) << input.Error();
    EXPECT_FALSE(input.HasFocus(popup)) << "the tip takes no focus";

    // Leaving the item takes the tip away.
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    EXPECT_TRUE(PumpUntil([] { return !KtTipShownState().shown; }, 3000)) << "the tip stayed";
}

} // namespace

namespace {

TEST_F(KtTipWindowGuiTest, ACommandsTipTellsInTheStatusBarWhyTheCommandCannotRun)
{
    const wxPoint away = OnTop(bar, wxPoint(300, 150));
    const wxPoint over = OnTop(bar, wxPoint(260, 50));
    ASSERT_TRUE(Activate(top, away)) << input.Error();
    ASSERT_TRUE(KtViews().appActive);
    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);

    ASSERT_TRUE(input.MoveTo(top, over.x, over.y)) << input.Error();
    ASSERT_TRUE(PumpUntil([] { return KtTipShownState().shown; }, 5000)) << "no tip after the delay";
    EXPECT_EQ(KtTipShownState().text, "Text Point");
    EXPECT_EQ(std::string(status->GetStatusText().utf8_str()),
              "This command is not available because there is no drawing data.");
    PfWxPump(5, 20);
    EXPECT_TRUE(input.KeepScreenshot(top, "tip-command-disabled.png")) << input.Error();

    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    EXPECT_TRUE(PumpUntil([] { return !KtTipShownState().shown; }, 3000)) << "the tip stayed";
}

} // namespace

namespace {

TEST_F(KtTipWindowGuiTest, ATipOfAnItemReachingPastTheScreenStaysOnTheMonitor)
{
    const wxPoint away = OnTop(bar, wxPoint(300, 150));
    const wxPoint over = OnTop(bar, wxPoint(90, 140));
    ASSERT_TRUE(Activate(top, away)) << input.Error();
    ASSERT_TRUE(KtViews().appActive);

    ASSERT_TRUE(input.MoveTo(top, over.x, over.y)) << input.Error();
    ASSERT_TRUE(PumpUntil([] { return KtTipShownState().shown; }, 5000)) << "no tip after the delay";
    const KtTipState tip = KtTipShownState();
    EXPECT_EQ(tip.text, kTipText);
    // Hung from a third of the way across, 2^31 + 3 down: moved inside the
    // screen with 4 pixels to spare on both sides that it passed.
    const PfXRect screen = input.Geometry(input.Root());
    EXPECT_EQ(tip.rect.x + tip.rect.width, screen.width - 4);
    EXPECT_EQ(tip.rect.y + tip.rect.height, screen.height - 4);
    const PfXWindow popup = TipWindow(tip);
    ASSERT_NE(popup, 0u) << "no window at the tip's place";
    EXPECT_TRUE(input.KeepScreenshot(popup, "tip-far-item.png")) << input.Error();
}

} // namespace

namespace {

// A bar's control window goes (its bar was emptied) while its tip is due,
// and the pointer then passes over a part of the bar whose control window is
// not on the screen, whose tip is refused. The tip that was due looks at no
// window that has gone: it shows nothing, and the next control's tip shows.
TEST_F(KtTipWindowGuiTest, ATipDueForAControlWindowThatWentShowsNothing)
{
    KtIni::SetIndex(kToolTipDelay, 1500);
    ASSERT_EQ(KtIni::GetIndex(kToolTipDelay), 1500);
    // The program is the active one, as the frame's activation makes it.
    KtViews().appActive = true;
    const wxRect goingRect(340, 30, 60, 35), liveRect(340, 70, 60, 35), hiddenRect(340, 120, 60, 40);
    const wxRect emptyingRect(200, 170, 120, 25);
    const char* const liveText = "Water the bed";
    // Two control windows on the bar that schedule their tips as the
    // pointer moves over them, and a third one not on the screen.
    wxWindow* going = new wxWindow(bar, wxID_ANY, goingRect.GetPosition(), goingRect.GetSize());
    going->SetBackgroundColour(wxColour(200, 80, 80));
    wxWindow* live = new wxWindow(bar, wxID_ANY, liveRect.GetPosition(), liveRect.GetSize());
    live->SetBackgroundColour(wxColour(80, 80, 200));
    wxWindow* hidden = new wxWindow(bar, wxID_ANY, hiddenRect.GetPosition(), hiddenRect.GetSize());
    hidden->Hide();
    going->Bind(wxEVT_MOTION, [&going](wxMouseEvent& event) {
        CAD_ShowWindowTip(going->GetParent(), going, nullptr, "Prune the hedge");
        event.Skip();
    });
    live->Bind(wxEVT_MOTION, [live, liveText](wxMouseEvent& event) {
        CAD_ShowWindowTip(live->GetParent(), live, nullptr, liveText);
        event.Skip();
    });
    bar->Bind(wxEVT_MOTION, [&](wxMouseEvent& event) {
        // The pointer on the bar's lower strip empties the bar of the first
        // control, as a command ending takes its controls along.
        if (going && emptyingRect.Contains(event.GetPosition())) {
            going->Destroy();
            going = nullptr;
        }
        if (hiddenRect.Contains(event.GetPosition())) {
            const wxRect r(bar->ClientToScreen(hiddenRect.GetPosition()), hiddenRect.GetSize());
            const PfRect trigger{r.x, r.y, r.width, r.height};
            CAD_ShowWindowTip(bar, hidden, &trigger, "Mow the lawn");
        }
        event.Skip();
    });
    PfWxPump(10, 20);

    const wxPoint away = OnTop(bar, wxPoint(300, 150));
    const wxPoint overGoing = OnTop(bar, wxPoint(370, 47));
    const wxPoint emptying = OnTop(bar, wxPoint(260, 182));
    const wxPoint overHidden = OnTop(bar, wxPoint(370, 140));
    const wxPoint overLive = OnTop(bar, wxPoint(370, 87));
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    PfWxPump(5, 10);
    ASSERT_TRUE(input.MoveTo(top, overGoing.x, overGoing.y)) << input.Error();
    PumpUntil([] { return KtTipShownState().shown; }, 300);
    ASSERT_FALSE(KtTipShownState().shown) << "shown before the delay";
    ASSERT_TRUE(input.MoveTo(top, emptying.x, emptying.y)) << input.Error();
    PfWxPump(5, 10);
    ASSERT_TRUE(input.MoveTo(top, emptying.x + 3, emptying.y)) << input.Error();
    PumpUntil([&] { return going == nullptr; }, 1000);
    ASSERT_EQ(going, nullptr) << "the pointer on the strip did not empty the bar";
    ASSERT_TRUE(input.MoveTo(top, overHidden.x, overHidden.y)) << input.Error();
    // Past the delay of the tip that was due.
    PumpUntil([] { return KtTipShownState().shown; }, 2500);
    EXPECT_FALSE(KtTipShownState().shown) << "a tip of a control window that went";
    EXPECT_TRUE(input.KeepScreenshot(top, "tip-control-gone.png")) << input.Error();

    ASSERT_TRUE(input.MoveTo(top, overLive.x, overLive.y)) << input.Error();
    PfWxPump(5, 10);
    ASSERT_TRUE(input.MoveTo(top, overLive.x + 2, overLive.y)) << input.Error();
    ASSERT_TRUE(PumpUntil([] { return KtTipShownState().shown; }, 5000)) << "no tip over the control that stays";
    const KtTipState tip = KtTipShownState();
    EXPECT_EQ(tip.text, liveText);
    const wxPoint corner = bar->ClientToScreen(liveRect.GetPosition());
    EXPECT_EQ(tip.rect.y, corner.y + liveRect.height + 4);
    EXPECT_TRUE(input.KeepScreenshot(top, "tip-control-stays.png")) << input.Error();
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    EXPECT_TRUE(PumpUntil([] { return !KtTipShownState().shown; }, 3000)) << "the tip stayed";
}

} // namespace
