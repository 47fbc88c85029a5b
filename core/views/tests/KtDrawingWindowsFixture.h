#pragma once
// A drawing program's application and drawing windows' front for a window
// test, over the drawing-file fixture: the test's application answers the
// command texts and flags, the settings start from their defaults, and at the
// end the main frame is closed and everything given back, so the next test
// starts as a new program.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/KtAppCommands.h"
#include "core/views/CMfcView.h"
#include "core/views/KtChildFrame.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtMultiViewTemplate.h"
#include "core/views/KtViewsFront.h"
#include "core/views/KtViewsState.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

class KtDrawingWindowsFixture : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_commandsBefore = KtSetAppCommands(&app);
        KtIni::ResetToDefaults();
        // The plan on a plain sheet: a test that looks at the sheet's edge
        // or the grid turns them on.
        KtIni::SetBool(kDisplaySheet, false);
        KtIni::SetBool(kDisplayGrid, false);
        app.m_appName = "Verdigo";
    }
    void TearDown() override
    {
        EndTheFront();
        GiveBackTheProgram();
    }
    // Closes the main frame, lets its windows go and ends the front.
    void EndTheFront()
    {
        if (KtMDIFrame* frame = KtViews().mainFrame)
            frame->Destroy();
        PfWxPump(10, 10);
        front.reset();
    }
    // The application commands and settings as they were, then the fixture's end.
    void GiveBackTheProgram()
    {
        KtSetAppCommands(m_commandsBefore);
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }

    KtMenuTestApp app;
    std::unique_ptr<KtViewsFront> front;
    KtAppCommands* m_commandsBefore = nullptr;
};

// One drawing window of the main frame on the X server, for a test that
// drives its pane with the real pointer, buttons and wheel: the frame at a
// fixed place and size, a new drawing open in it, focused and painted.
class KtDrawingPaneFixture : public KtDrawingWindowsFixture {
protected:
    void TearDown() override
    {
        if (child)
            child->Close(true);
        PfWxPump(5);
        KtDrawingWindowsFixture::TearDown();
    }
    // Opens the window of the program named program; draw adds what the
    // test looks at to the new drawing before the window is painted.
    void ShowPane(const char* program, const std::function<void(KtDoc&)>& draw)
    {
        app.m_appName = program;
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });

        front = std::make_unique<KtViewsFront>(app, "kt2_views_gui_tests");
        front->SetFrameLayout(program, {});
        ASSERT_NE(front->CreateMainFrame(), nullptr);
        frame = KtViews().mainFrame;
        ASSERT_NE(frame, nullptr);
        frame->SetSize(40, 30, 640, 480);
        frame->Show();
        KtDoc* doc = plan.OpenNewDocument(true);
        ASSERT_NE(doc, nullptr);
        PfWxPump(5);
        child = frame->MDIGetActive();
        ASSERT_NE(child, nullptr);
        pane = child->GetActiveView();
        ASSERT_NE(pane, nullptr);
        // Every point the tests give lies inside the pane.
        ASSERT_GT(pane->GetClientSize().x, 310);
        ASSERT_GT(pane->GetClientSize().y, 200);
        ASSERT_NO_FATAL_FAILURE(draw(*doc));

        const std::string title(frame->GetTitle().utf8_str());
        top = input.WaitForWindow(title);
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return pane->IsShownOnScreen() && input.Geometry(top).width > 0; }));
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        // What was drawn came after the window was painted: the screen
        // shows it once the window paints itself again.
        ASSERT_TRUE(input.ExposeAll(top)) << input.Error();
        ASSERT_TRUE(input.Sync(top)) << input.Error();
    }
    // View > Redraw All through the menu's keys, as a person asks the
    // windows to show what a set-up put into the drawing.
    void RedrawAllByMenu()
    {
        ASSERT_TRUE(input.Focus(top)) << input.Error();
        const std::vector<PfXWindow> before = input.TopLevels();
        ASSERT_TRUE(input.Key("Alt+v")) << input.Error();
        const PfXWindow menu = PfXWaitForPopup(input, before);
        ASSERT_NE(menu, 0u) << "the View menu did not open";
        ASSERT_TRUE(input.Sync(top)) << input.Error();
        ASSERT_TRUE(input.Key("a")) << input.Error();
        ASSERT_TRUE(PfXWaitOff(input, menu)) << "the View menu stayed after Redraw All";
        // The window shows the redraw, where the menu lay over it too.
        ASSERT_TRUE(PfXWaitDrawn(input, top)) << "the window was not drawn again: " << input.Error();
    }
    // Where the pane's client point (x, y) lies in the top-level X window.
    wxPoint InTop(int x, int y) const
    {
        const PfXRect r = input.Geometry(top);
        const wxPoint screen = pane->ClientToScreen(wxPoint(x, y));
        return wxPoint(screen.x - r.x, screen.y - r.y);
    }

    KtMultiViewTemplate plan{100, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0};
    KtMDIFrame* frame = nullptr;
    KtChildFrame* child = nullptr;
    CMfcView* pane = nullptr;
    PfXInput input;
    PfXWindow top = 0;
};
