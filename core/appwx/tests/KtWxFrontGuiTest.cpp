// The wx front's main window as the application asks it to be shown (run
// under xvfb-run -a).
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <chrono>
#include <thread>

#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/appwx/KtAppWx.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

TEST(KtWxFrontTest, AHiddenMainWindowAskedToShowMaximisedComesUpMaximised)
{
    ASSERT_NE(wxTheApp, nullptr);
    KtApp app;
    KtWxFront front(app, "kt2_appwx_front_test");
    ASSERT_NE(front.CreateMainFrame(), nullptr);
    wxFrame* frame = front.Frame();
    // A small normal window first, as a desktop request finds it.
    front.PlaceMainFrame(kShowNormal, KtRect{20, 20, 420, 320}, true);
    frame->Hide();
    wxTheApp->Yield();
    front.ShowMainWindow(kShowMaximized);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < until && !frame->IsShownOnScreen()) {
        wxTheApp->Yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(frame->IsShown());
    EXPECT_FALSE(frame->IsIconized());
    // The display of the tests runs no window manager, which alone would
    // size the window to the work area: the window asks to be maximised, and
    // that is what can be seen here.
    EXPECT_TRUE(frame->IsMaximized());
    frame->Destroy();
    wxTheApp->Yield();
}

} // namespace
