// A tip on the X server: the pointer resting over an item shows the item's
// text in a pop-up below it once "ToolTipDelay" has passed, not before, and
// the tip goes when the pointer leaves the item.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

#include <chrono>
#include <string>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/KtTipWx.h"
#include "core/views/KtViewsState.h"
#include "tests/support/platform/PfWxTabPoint.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using Clock = std::chrono::steady_clock;

const char* const kTipText = "Plant a hedge along this edge";

class KtTipWindowGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KtIni::ResetToDefaults();
        m_activeBefore = KtViews().appActive;
        // The program is the active one, as its frame's activation says.
        KtViews().appActive = true;
        frame = new wxFrame(nullptr, wxID_ANY, "Tip Test Window", wxPoint(60, 60), wxSize(420, 300));
        // A bar that fills the frame, with one button at (30, 30), 120 x 40:
        // the bar schedules the button's tip whenever the pointer moves
        // over the button, as a tool bar does.
        bar = new wxPanel(frame, wxID_ANY);
        bar->SetBackgroundColour(wxColour(120, 180, 120));
        bar->Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
            if (Button().Contains(event.GetPosition())) {
                const wxRect r(bar->ClientToScreen(Button().GetPosition()), Button().GetSize());
                const PfRect trigger{r.x, r.y, r.width, r.height};
                CAD_ShowTextTip(bar, kTipText, "", &trigger);
            }
            event.Skip();
        });
        frame->Show();
        frame->SendSizeEvent();
        KtCreateTipWindow(frame);
        input.SetPump([] { PfWxPump(1); });
        ASSERT_TRUE(input.Ok()) << input.Error();
        top = input.WaitForWindow("Tip Test Window");
        ASSERT_NE(top, 0u) << input.Error();
        PfWxPump(10, 20);
    }
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        PfWxPump(10, 10);
        KtViews().appActive = m_activeBefore;
        KtIni::ResetToDefaults();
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

    PfXInput input;
    PfXWindow top = 0;
    wxFrame* frame = nullptr;
    wxPanel* bar = nullptr;
    static wxRect Button() { return wxRect(30, 30, 120, 40); }

private:
    bool m_activeBefore = false;
};

TEST_F(KtTipWindowGuiTest, APointerRestOverAnItemShowsItsTextTipAfterTheDelay)
{
    KtIni::SetIndex(kToolTipDelay, 600);
    ASSERT_EQ(KtIni::GetIndex(kToolTipDelay), 600);
    const wxPoint away = OnTop(bar, wxPoint(300, 200));
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    PfWxPump(5, 10);

    const wxPoint over = OnTop(bar, wxPoint(90, 50));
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
    PfWxPump(5, 20);
    PfXWindow popup = 0;
    for (PfXWindow w : input.TopLevels()) {
        const PfXRect g = input.Geometry(w);
        if (g.x == tip.rect.x && g.y == tip.rect.y && g.width == tip.rect.width && g.height == tip.rect.height)
            popup = w;
    }
    ASSERT_NE(popup, 0u) << "no window at the tip's place";
    EXPECT_TRUE(input.KeepScreenshot(popup, "tip-text.png")) << input.Error();
    EXPECT_FALSE(input.HasFocus(popup)) << "the tip takes no focus";

    // Leaving the item takes the tip away.
    ASSERT_TRUE(input.MoveTo(top, away.x, away.y)) << input.Error();
    EXPECT_TRUE(PumpUntil([] { return !KtTipShownState().shown; }, 3000)) << "the tip stayed";
}

} // namespace
