// The front lets go of the windows whose pointer leaving it follows: a
// tracked window the toolkit destroys is forgotten then, and the windows
// still tracked when the front goes no longer call it (the toolkit on a
// display, no person's input; the sanitizer reports any use of a window or
// a front already gone).
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <memory>

#include "core/app/KtApp.h"
#include "core/appwx/KtAppWx.h"

namespace {

PfWindow* AsPf(wxWindow* window) { return reinterpret_cast<PfWindow*>(window); }

// The leave events the window's own handler saw after the front's.
int SendLeave(wxWindow* window)
{
    int seen = 0;
    auto count = [&seen](wxMouseEvent& event) {
        ++seen;
        event.Skip();
    };
    window->Bind(wxEVT_LEAVE_WINDOW, count);
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(leave);
    window->Unbind(wxEVT_LEAVE_WINDOW, count);
    return seen;
}

TEST(KtWxFrontTrackTest, ADestroyedTrackedWindowIsForgottenBeforeTheFrontGoes)
{
    ASSERT_NE(wxTheApp, nullptr);
    KtApp app;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tracked windows", wxDefaultPosition, wxSize(200, 150));
    auto* gone = new wxPanel(frame, wxID_ANY, wxPoint(0, 0), wxSize(50, 50));
    auto* untracked = new wxPanel(frame, wxID_ANY, wxPoint(60, 0), wxSize(50, 50));
    auto* kept = new wxPanel(frame, wxID_ANY, wxPoint(120, 0), wxSize(50, 50));
    {
        auto front = std::make_unique<KtWxFront>(app, "KtWxFrontTrackTest");
        front->TrackMouseLeave(AsPf(gone), true);
        front->TrackMouseLeave(AsPf(untracked), true);
        front->TrackMouseLeave(AsPf(kept), true);
        // Tracking twice and untracking are each once.
        front->TrackMouseLeave(AsPf(kept), true);
        front->TrackMouseLeave(AsPf(untracked), false);
        front->TrackMouseLeave(AsPf(untracked), false);
        // A child window is destroyed at once.
        ASSERT_TRUE(gone->Destroy());
        gone = nullptr;
        ASSERT_TRUE(untracked->Destroy());
        untracked = nullptr;
        // The front still follows the window it kept.
        EXPECT_EQ(SendLeave(kept), 1);
        front.reset();
    }
    // With the front gone the window's leave reaches its own handler only.
    EXPECT_EQ(SendLeave(kept), 1);
    EXPECT_EQ(app.Front(), nullptr);
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

TEST(KtWxFrontTrackTest, AFrameDestroyedWithItsTrackedChildrenLeavesNothingBehind)
{
    ASSERT_NE(wxTheApp, nullptr);
    KtApp app;
    auto front = std::make_unique<KtWxFront>(app, "KtWxFrontTrackTest");
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Tracked frame", wxDefaultPosition, wxSize(200, 150));
    auto* child = new wxPanel(frame, wxID_ANY);
    front->TrackMouseLeave(AsPf(frame), true);
    front->TrackMouseLeave(AsPf(child), true);
    // A top-level window goes at the next idle time, its children with it.
    frame->Destroy();
    while (wxTheApp->IsScheduledForDestruction(frame))
        wxTheApp->ProcessIdle();
    front.reset();
    EXPECT_EQ(app.Front(), nullptr);
}

} // namespace
