// The harness of the check list box: a frame "Check list harness" holding a
// check list box with separators of five entries, "Current View" (checked),
// "Scene 1", the separator, "Top" and "Front". It writes what happened, one
// line each, to the file named by KT_HARNESS_LOG:
//   "ready <list x> <y> <w> <h> <separator x> <y> <w> <h> <shadow r g b> <face r g b> <window r g b>"
//        the list's and the separator entry's rectangles on the screen and the
//        three colours the separator is painted in
//   "check <item> <state>"   an entry's check changed
//   "entries <check> <data> ..."  each entry's check and item data, after
//                            Ctrl+R released the list's records
//   "closing"                the frame goes (Ctrl+Q)
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <string>
#include <utility>

#include "core/controls/CSDKCheckListBox.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kListId = 2958;
constexpr int kWatchMs = 40;

std::string RectText(const wxRect& r)
{
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " "
        + std::to_string(r.height);
}

std::string ColourText(wxSystemColour which)
{
    const wxColour c = wxSystemSettings::GetColour(which);
    return std::to_string(c.Red()) + " " + std::to_string(c.Green()) + " " + std::to_string(c.Blue());
}

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Check list harness", wxPoint(40, 40), wxSize(300, 220));
        m_list = new CSDKCheckListBox(1);
        if (!m_list->Create(frame, kListId, wxDefaultPosition, wxDefaultSize))
            return false;
        // The item data as the views page of the 3D wizard gives them: 0
        // for the current view, the scene rows, none for the separator and
        // minus the projection rows.
        const std::pair<const char*, intptr_t> entries[] = {
            {"Current View", 0}, {"Scene 1", 1}, {"@-@-@-@-@-@", 0}, {"Top", -1}, {"Front", -2}};
        for (const auto& [text, data] : entries)
            m_list->Append(text, data);
        m_separator = 2;
        m_list->Check(0);
        m_list->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
            KtHarnessLog("check " + std::to_string(event.GetInt()) + " " + std::to_string(m_list->GetCheck(event.GetInt())));
        });
        frame->Bind(wxEVT_CHAR_HOOK, [this, frame](wxKeyEvent& event) {
            if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q'))
                frame->Close();
            else if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'R' || event.GetKeyCode() == 'r'))
                Release();
            else
                event.Skip();
        });
        frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            m_watch.Stop();
            KtHarnessLog("closing");
            event.Skip();
        });
        frame->Show();
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Watch(); });
        m_watch.Start(kWatchMs);
        return true;
    }
    int OnExit() override
    {
        m_watch.Stop();
        return 0;
    }

private:
    void Release()
    {
        CSDKCheckListBox::Cleanup(m_list);
        std::string line = "entries";
        for (int i = 0; i < m_list->GetCount(); ++i)
            line += " " + std::to_string(m_list->GetCheck(i)) + " " + std::to_string(m_list->GetItemData(i));
        KtHarnessLog(line);
    }
    void Watch()
    {
        if (m_ready || !m_list->IsShownOnScreen() || m_list->GetClientSize().y < 60)
            return;
        wxRect item = m_list->GetItemRect(static_cast<size_t>(m_separator));
        item.SetPosition(m_list->ClientToScreen(item.GetPosition()));
        wxRect list = m_list->GetClientRect();
        list.SetPosition(m_list->ClientToScreen(list.GetPosition()));
        KtHarnessLog("ready " + RectText(list) + " " + RectText(item) + " " + ColourText(wxSYS_COLOUR_BTNSHADOW) + " "
            + ColourText(wxSYS_COLOUR_BTNFACE) + " " + ColourText(wxSYS_COLOUR_WINDOW));
        m_ready = true;
    }

    CSDKCheckListBox* m_list = nullptr;
    int m_separator = 0;
    wxTimer m_watch;
    bool m_ready = false;
};

} // namespace

int main(int, char** argv)
{
    auto* app = new HarnessWxApp;
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
