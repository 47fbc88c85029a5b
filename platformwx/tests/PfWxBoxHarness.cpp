// The harness of the boxes' owner rule: a main window that the window
// manager settles somewhere else just as a box of it comes up, as a
// program's first start shows its first question while the desktop is still
// placing its main window. Once the main window is on the screen the harness
// shows either a dialog of it that the program centres on the screen
// ("dialog", as a box asked for before its window is known is placed), or a
// message box of it that the toolkit centres ("message"), and moves the main
// window in the same moment. With "maximized" the main window is maximized
// before it is shown, and a message box of it is asked for at once, before
// the window manager has put the main window on the screen, as a program's
// first question at its first start. Ctrl+Q in the main window, or closing
// it, ends it.
//
//   PfWxBoxHarness dialog|message|maximized
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include <string>

#include "platformwx/PfWxDialogOwner.h"

namespace {
constexpr int kWatchMs = 40;
} // namespace

// Outside an anonymous namespace: the application macro's wxGetApp() names it.
class BoxHarnessApp : public wxApp {
public:
    bool OnInit() override
    {
        if (argc != 2 || (argv[1] != "dialog" && argv[1] != "message" && argv[1] != "maximized"))
            return false;
        m_kind = argv[1].ToStdString();
        PfWxKeepDialogsOverOwners();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Box owner harness", wxPoint(0, 0), wxSize(640, 480));
        SetTopWindow(m_frame);
        if (m_kind == "maximized") {
            CallAfter([this] {
                wxMessageDialog box(m_frame, "The main window is maximized.", "Harness message");
                box.ShowModal();
            });
            m_frame->Maximize(true);
            m_frame->Show();
            return true;
        }
        m_frame->Show();
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Watch(); });
        m_watch.Start(kWatchMs);
        return true;
    }

private:
    // The box comes once the main window is on the screen.
    void Watch()
    {
        if (!m_frame->IsShownOnScreen())
            return;
        m_watch.Stop();
        if (m_kind == "dialog") {
            auto* box = new wxDialog(m_frame, wxID_ANY, "Harness dialog", wxDefaultPosition, wxSize(300, 200));
            box->CentreOnScreen();
            m_frame->Move(500, 400);
            box->Show();
        } else {
            m_frame->Move(500, 400);
            wxMessageDialog box(m_frame, "The main window has moved.", "Harness message");
            box.ShowModal();
        }
    }

    std::string m_kind;
    wxFrame* m_frame = nullptr;
    wxTimer m_watch;
};

wxIMPLEMENT_APP(BoxHarnessApp);
