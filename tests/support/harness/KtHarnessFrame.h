#pragma once
// The start-up every window harness shares: the frame's way out and the
// program's entry into wxWidgets.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include "tests/support/harness/KtHarnessLog.h"

// Ctrl+Q closes the frame, as a person ends the harness by the keyboard;
// closing stops the watch and logs "closing".
inline void KtHarnessBindFrameClose(wxFrame* frame, wxTimer& watch)
{
    frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
        if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q'))
            frame->Close();
        else
            event.Skip();
    });
    frame->Bind(wxEVT_CLOSE_WINDOW, [&watch](wxCloseEvent& event) {
        watch.Stop();
        KtHarnessLog("closing");
        event.Skip();
    });
}

// Runs the harness application App with the program's name only.
template <class App>
int KtHarnessMain(char** argv)
{
    auto* app = new App;
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
