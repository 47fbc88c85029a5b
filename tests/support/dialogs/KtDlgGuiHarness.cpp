/*
 * Drives a real window through pointer and keys. The button's handler calls m_open, which holds a
 * modal loop until the window under test closes; meanwhile the timer started by Run keeps the
 * test's script going, paced by ScriptTick. Run then waits for closed and ends the frame.
 */
#include "tests/support/dialogs/KtDlgGuiHarness.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/utils.h>

#include "core/dialogs/KtDlgWindow.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace dlg_gui {

std::vector<std::string> Entries(wxWindow* dialog, int id)
{
    std::vector<std::string> out;
    // A missing control, or one that is no list box, gives the same empty result as an empty list.
    if (auto* list = dynamic_cast<wxListBox*>(dialog->FindWindow(id)))
        for (unsigned i = 0; i < list->GetCount(); ++i)
            out.push_back(list->GetString(i).utf8_string());
    return out;
}

wxWindow* Shown(const char* title)
{
    for (wxWindow* w : wxTopLevelWindows)
        if (w->IsShownOnScreen() && w->GetLabel() == title)
            return w;
    return nullptr;
}

wxPoint Centre(wxWindow* control)
{
    const wxRect r = control->GetScreenRect();
    return wxPoint(r.x + r.width / 2, r.y + r.height / 2);
}

bool ScriptTick(PfXInput& input, wxWindow* dialog, int& ticks, bool& rescued)
{
    // Equality makes the rescue happen once. At the 40 ms timer of Run, tick 150 comes after about
    // 6 s, within the 10 s Run waits.
    if (++ticks == 150) {
        rescued = true;
        // The toolkit's dialogs name their Cancel by its own id, property
        // sheets by the desktop's.
        wxWindow* cancel = dialog->FindWindow(kDlgIdCancel);
        if (!cancel)
            cancel = dialog->FindWindow(wxID_CANCEL);
        if (cancel) {
            const wxPoint c = Centre(cancel);
            input.Click(input.Root(), c.x, c.y);
        } else if (auto* top = dynamic_cast<wxDialog*>(dialog); top && top->IsModal()) {
            // Without a Cancel button the loop is ended directly; EndModal is valid only while the
            // dialog is modal.
            top->EndModal(wxID_CANCEL);
        }
        return false;
    }
    return ticks % 5 == 0;
}

Harness::Harness(const char* title, const char* buttonLabel, std::function<void()> open)
    : m_frame(new wxFrame(nullptr, wxID_ANY, title, wxPoint(60, 60), wxSize(300, 160))),
      m_button(new wxButton(m_frame, wxID_ANY, buttonLabel, wxPoint(20, 20), wxSize(140, 30))),
      m_open(std::move(open))
{
    m_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_open();
        closed = true;
    });
    wxFrame* frame = m_frame;
    m_frame->Bind(wxEVT_CHAR_HOOK, [frame](wxKeyEvent& event) {
        if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q'))
            frame->Close();
        else
            event.Skip();
    });
    m_frame->Bind(wxEVT_DESTROY, [this, frame](wxWindowDestroyEvent& event) {
        // Destroy events of child windows propagate up to the frame, so without this test the
        // button's end would count as the frame's.
        if (event.GetEventObject() == frame)
            m_frameGone = true;
        event.Skip();
    });
    m_frame->Show();
}

void Harness::Run(PfXInput& input, wxTimer& timer)
{
    // Started before the click, since a pump that opens the window may not return until it closes,
    // and only the timer can act in between.
    timer.Start(40);
    const wxPoint b = Centre(m_button);
    ASSERT_TRUE(input.Click(input.Root(), b.x, b.y)) << input.Error();
    for (int i = 0; i < 1000 && !closed; ++i) {
        PfWxPump(1);
        wxMilliSleep(10);
    }
    timer.Stop();
    const wxPoint f = Centre(m_frame);
    EXPECT_TRUE(input.MoveTo(input.Root(), f.x, f.y + 30)) << input.Error();
    EXPECT_TRUE(input.Key("Ctrl+q")) << input.Error();
    // The frame may be deleted from here on, so m_frameGone is consulted and m_frame no longer
    // touched.
    input.WaitFor([&] { return m_frameGone; }, 5000);
    EXPECT_TRUE(m_frameGone) << "the harness window stays after Ctrl+Q";
}

} // namespace dlg_gui
