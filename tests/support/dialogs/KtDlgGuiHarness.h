#pragma once
// What the dialog windows' tests share: a harness window whose one button
// opens the window under test, as a command's button would, and that ends
// by Ctrl+Q over it, as a person ends it; the lists and controls of the
// window on the screen; and the guard of a script that runs a step a tick
// while the window holds its modal loop.
#include <wx/frame.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <functional>
#include <string>
#include <vector>

#include "core/dialogs/KtDlgBridge.h"
#include "tests/support/xinput/PfXInput.h"

class wxButton;

namespace dlg_gui {

// The window's bridge, keeping the message boxes off the screen.
class QuietBridge : public KtDlgBridge {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        boxes.push_back(request.text);
        return PfMessageAnswer::Ok;
    }
    std::vector<std::string> boxes;
};

// The entries of list id of dialog, in their order.
std::vector<std::string> Entries(wxWindow* dialog, int id);

// The window of that title while it is on the screen; null otherwise.
wxWindow* Shown(const char* title);

wxPoint Centre(wxWindow* control);

// True on the ticks a script step runs (every fifth). A window that ignores
// the clicks would hold the loop for ever: at the 150th tick a click on its
// Cancel ends it, and rescued tells the test.
bool ScriptTick(PfXInput& input, wxWindow* dialog, int& ticks, bool& rescued);

// The harness window: its button calls open, and closed tells when open
// came back.
class Harness {
public:
    Harness(const char* title, const char* buttonLabel, std::function<void()> open);

    // Starts the script's timer, clicks the button and waits up to 10 s for
    // the window to close; then ends the harness by Ctrl+Q over it.
    void Run(PfXInput& input, wxTimer& timer);

    bool closed = false;

private:
    wxFrame* m_frame;
    wxButton* m_button;
    std::function<void()> m_open;
    bool m_frameGone = false;
};

} // namespace dlg_gui
