#pragma once
// What dialog tests driven by real input share: a frame of their own as the
// dialogs' owner and top window, the pointer and keys, a control's place on
// the screen, and a modal run whose steps start once its dialog shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/frame.h>

#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"

class PfXDialogFixture {
protected:
    // In the case's SetUp, under ASSERT_NO_FATAL_FAILURE.
    void OpenFrame(const char* title, wxPoint at = wxPoint(0, 0), wxSize size = wxSize(900, 700))
    {
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
        frame = new wxFrame(nullptr, wxID_ANY, title, at, size);
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        PfWxPump(5, 20);
    }
    void CloseFrame()
    {
        wxTheApp->SetTopWindow(nullptr);
        if (frame)
            frame->Destroy();
        frame = nullptr;
        PfWxPump(5, 10);
    }

    static wxPoint CentreOf(int id)
    {
        wxWindow* control = wxWindow::FindWindowById(id);
        const wxRect r = control ? control->GetScreenRect() : wxRect(-1, -1, 0, 0);
        return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
    }
    void ClickCentreOf(int id)
    {
        const wxPoint centre = CentreOf(id);
        input.Click(input.Root(), centre.x, centre.y);
    }
    // The edit's text replaced by typing, as a person selects it all first.
    void TypeInto(int id, const std::string& text)
    {
        const wxPoint centre = CentreOf(id);
        input.DoubleClick(input.Root(), centre.x, centre.y);
        input.Key("ctrl+a");
        input.Type(text);
        PfWxPump(5, 20);
    }

    // Calls runModal, which shows the dialog of the title and returns when
    // it ends, while steps drive the dialog once it shows; false when it
    // never showed.
    bool DriveDialog(const char* title, const std::function<void(PfXWindow)>& steps,
                     const std::function<void()>& runModal)
    {
        bool shown = false;
        frame->CallAfter([&] {
            const PfXWindow window = input.WaitForWindow(title);
            shown = window != 0;
            if (!shown)
                return;
            PfWxPump(10, 20);
            steps(window);
        });
        runModal();
        return shown;
    }

    PfXInput input;
    wxFrame* frame = nullptr;
};
