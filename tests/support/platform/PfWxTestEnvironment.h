#pragma once
// The wx toolkit on the display for a gui test program (run under
// xvfb-run -a): started once, either by the program's environment before its
// first test or by the first suite that needs it, and ended after the last.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "platform/PfProcess.h"

// Starts the toolkit under the program's name unless it runs already; false
// when there is no display.
inline bool PfWxTestStart(const char* program)
{
    if (wxTheApp)
        return true;
    static int argc = 1;
    static char name[64] = {};
    std::snprintf(name, sizeof name, "%s", program);
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp());
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return false;
    wxInitAllImageHandlers();
    return true;
}

// The environment of a program whose every test needs the toolkit:
//   testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("program"));
class PfWxTestEnvironment : public testing::Environment {
public:
    explicit PfWxTestEnvironment(const char* program) : m_program(program) {}
    void SetUp() override { ASSERT_TRUE(PfWxTestStart(m_program)) << "no display: run under xvfb-run -a"; }
    void TearDown() override
    {
        if (!wxTheApp)
            return;
        wxTheApp->OnExit();
        wxEntryCleanup();
    }

private:
    const char* m_program;
};

// Lets the toolkit run its pending events and deferred deletions for a few
// turns, pausing pauseMs between them.
inline void PfWxPump(int turns, int pauseMs = 0)
{
    for (int i = 0; i < turns; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        if (pauseMs > 0)
            wxMilliSleep(pauseMs);
    }
}

// Shows win and lets the toolkit paint it; when KT_DIALOG_SHOT names a file,
// a picture of the screen goes there, to look at.
inline void PfWxShowForPicture(wxWindow* win)
{
    win->Show();
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    if (const char* out = std::getenv("KT_DIALOG_SHOT"))
        PfRunProgram({"import", "-window", "root", out});
}
