#pragma once
// What the editing view's window tests share: the toolkit on the display,
// driven by real input; the case's own frame shown and given the keyboard;
// the frame gone with the case.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/window.h>

#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

class ViewWindowGuiTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PfWxTestStart("pictavo_viewwx_gui_tests")) << "no display: run under xvfb-run -a";
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
    }

    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        PfWxPump(5);
    }

    // Shows the frame, found by its title, and waits until window is on the
    // screen; the frame then has the keyboard and the server has caught up.
    void ShowFrame(const char* title, const wxWindow* window)
    {
        frame->Show();
        top = input.WaitForWindow(title);
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return window->IsShownOnScreen() && input.Geometry(top).width > 0; }));
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }

    PfXInput input;
    wxFrame* frame = nullptr;
    PfXWindow top = 0;
};
