// The progress of long work on the X server: work begun through the window
// bridge shows its title, bar and message in the main frame's status bar;
// Escape held on the keyboard stops it, and stays reported after it is let
// go; when the work ends the row goes and the status line is empty.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <chrono>

#include "core/appwx/KtAppWx.h"
#include "core/views/KtProcessWx.h"
#include "platform/PfUi.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

class KtProcessRowGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_uiBefore = PfSetUi(&ui);
        frame = new wxFrame(nullptr, wxID_ANY, "Progress Test Window", wxPoint(60, 60), wxSize(640, 240));
        frame->CreateStatusBar(1);
        frame->SetStatusText("Ready");
        frame->Show();
        rows = std::make_unique<KtProcessRows>([this] { return frame; });
        input.SetPump([] { PfWxPump(1); });
        ASSERT_TRUE(input.Ok()) << input.Error();
        top = input.WaitForWindow("Progress Test Window");
        ASSERT_NE(top, 0u) << input.Error();
        PfWxPump(10, 20);
    }
    void TearDown() override
    {
        input.KeyUp("Escape");
        rows.reset();
        if (frame)
            frame->Destroy();
        PfWxPump(10, 10);
        PfSetUi(m_uiBefore);
    }
    template <class T> T* RowChild(int id)
    {
        wxWindow* child = frame->GetStatusBar()->FindWindow(id);
        return child ? wxDynamicCast(child, T) : nullptr;
    }
    // Asks the bridge's progress until it answers cancelled or ms pass.
    bool CancelledWithin(PfProgress& progress, int64_t done, int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if (!progress.Step(done))
                return true;
            wxMilliSleep(10);
        }
        return !progress.Step(done);
    }

    KtWxUi ui;
    PfXInput input;
    PfXWindow top = 0;
    wxFrame* frame = nullptr;
    std::unique_ptr<KtProcessRows> rows;

private:
    PfUi* m_uiBefore = nullptr;
};

TEST_F(KtProcessRowGuiTest, TheRowShowsInTheStatusBarAndEscapeHeldStopsTheWork)
{
    {
        PfProgress progress(nullptr, "Opening garden.vdn", 200);
        EXPECT_TRUE(progress.Step(50));
        wxGauge* bar = RowChild<wxGauge>(kProcessBarId);
        wxStaticText* title = RowChild<wxStaticText>(kProcessTitleId);
        ASSERT_NE(bar, nullptr) << "no bar in the status bar";
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->GetLabel(), "Opening garden.vdn");
        EXPECT_EQ(bar->GetValue(), 25) << "50 of 200";
        EXPECT_EQ(bar->GetSize(), wxSize(114, 12));
        EXPECT_EQ(bar->GetPosition().x, title->GetPosition().x + title->GetSize().x + 10);
        EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "") << "the row replaces the status text";
        EXPECT_TRUE(bar->IsShownOnScreen());
        PfWxPump(5, 20);
        EXPECT_TRUE(input.KeepScreenshot(top, "progress-row.png")) << input.Error();

        // Escape held on the keyboard: the work is told to stop.
        ASSERT_TRUE(input.KeyDown("Escape")) << input.Error();
        EXPECT_TRUE(CancelledWithin(progress, 60, 3000)) << "Escape held was not seen";
        ASSERT_TRUE(input.KeyUp("Escape")) << input.Error();
        PfWxPump(5, 20);
        EXPECT_FALSE(progress.Step(70)) << "the stop stays reported after Escape is let go";
    }
    PfWxPump(5, 10);
    EXPECT_EQ(RowChild<wxGauge>(kProcessBarId), nullptr) << "the row stayed";
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "");
}

} // namespace
