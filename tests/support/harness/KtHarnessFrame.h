#pragma once
// The start-up every window harness shares: the frame's way out, the watch
// that reports the harness's state while the frame is open, and the
// program's entry into wxWidgets.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <functional>
#include <utility>

#include "tests/support/harness/KtHarnessLog.h"

// Ctrl+Q closes the frame, as a person ends the harness by the keyboard.
inline void KtHarnessCloseOnCtrlQ(wxFrame* frame)
{
    frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
        if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q'))
            frame->Close();
        else
            event.Skip();
    });
}

// Calls tick every ms milliseconds by the watch until the frame closes;
// closing stops the watch and logs "closing".
inline void KtHarnessWatchUntilClosed(wxFrame& frame, wxTimer& watch, int ms, std::function<void()> tick)
{
    frame.Bind(wxEVT_CLOSE_WINDOW, [&watch](wxCloseEvent& event) {
        watch.Stop();
        KtHarnessLog("closing");
        event.Skip();
    });
    watch.Bind(wxEVT_TIMER, [tick = std::move(tick)](wxTimerEvent&) { tick(); });
    watch.Start(ms);
}

// Shows the frame, which Ctrl+Q closes, and calls tick every ms milliseconds
// by the watch until it closes.
inline void KtHarnessShowAndWatch(wxFrame* frame, wxTimer& watch, int ms, std::function<void()> tick)
{
    KtHarnessCloseOnCtrlQ(frame);
    frame->Show();
    KtHarnessWatchUntilClosed(*frame, watch, ms, std::move(tick));
}

// Runs app, the harness application, which wx deletes, with the program's
// name only.
inline int KtHarnessRun(wxApp* app, char** argv)
{
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}

// Runs a new harness application App with the program's name only.
template <class App>
int KtHarnessMain(char** argv)
{
    return KtHarnessRun(new App, argv);
}
