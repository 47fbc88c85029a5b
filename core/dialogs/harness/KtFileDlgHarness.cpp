// The harness of the file dialogs with types of their own: a frame with a
// button that asks for a PDF file to save (as the print job asks for its
// output) and one that asks for a picture to open. A press opens the dialog
// in the folder KT_FILEDLG_HARNESS_FOLDER names (else the working folder).
// It writes what happened, one line each, to the file KT_HARNESS_LOG names:
//   "ready save <x> <y> <width> <height>"  the save button's screen rectangle
//   "ready open <x> <y> <width> <height>"  the open button's screen rectangle
//   "chosen <path> type <position>"        the dialog's answer
//   "cancelled"                            the dialog chose nothing
//   "closing"                              the frame goes
// The save dialog proposes "proposed.pdf"; Ctrl+Q ends the harness.
//
//   KtFileDlgHarness
#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/dialogs/CAD_DlgFile.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/settings/KtFileServices.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessFrame.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kSaveButton = 101;
constexpr int kOpenButton = 102;
constexpr int kWatchMs = 40;

std::string Folder()
{
    const char* folder = std::getenv("KT_FILEDLG_HARNESS_FOLDER");
    std::error_code error;
    return folder && *folder ? std::string(folder) : std::filesystem::current_path(error).string();
}

std::string RectText(const wxRect& r)
{
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " "
        + std::to_string(r.height);
}

void LogAnswer(bool chosen, const KtFileInfo& info)
{
    KtHarnessLog(chosen ? "chosen " + info.path + " type " + std::to_string(info.filter) : std::string("cancelled"));
}

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        m_frame = new wxFrame(nullptr, wxID_ANY, "File dialog harness", wxPoint(0, 0), wxSize(360, 200));
        SetTopWindow(m_frame);
        auto* panel = new wxPanel(m_frame);
        m_save = new wxButton(panel, kSaveButton, "Save PDF", wxPoint(30, 30), wxSize(140, 34));
        m_open = new wxButton(panel, kOpenButton, "Open Picture", wxPoint(30, 90), wxSize(140, 34));
        m_save->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Save(); });
        m_open->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Open(); });
        KtHarnessShowAndWatch(m_frame, m_watch, kWatchMs, [this] { Watch(); });
        return true;
    }
    int OnExit() override
    {
        m_watch.Stop();
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

private:
    void Watch()
    {
        if (m_ready || !m_save->IsShownOnScreen() || !m_open->IsShownOnScreen())
            return;
        KtHarnessLog("ready save " + RectText(m_save->GetScreenRect()));
        KtHarnessLog("ready open " + RectText(m_open->GetScreenRect()));
        m_ready = true;
    }
    void Save()
    {
        KtFileInfo info;
        info.path = "proposed.pdf";
        KtFileDlgRequest request;
        request.fileInfo = &info;
        request.requestFlags = kFileDlgSave | kFileDlgGiveExtension;
        request.filterText = "PDF files (*.pdf)|*.pdf|";
        request.titleText = "Save PDF File";
        request.hwndOwner = KtPf(m_frame);
        request.initialFolder = Folder();
        request.initialName = info.path;
        LogAnswer(CAD_DlgFileSave(&request) != 0, info);
    }
    void Open()
    {
        KtFileInfo info;
        KtFileDlgRequest request;
        request.fileInfo = &info;
        request.requestFlags = kFileDlgOpen | kFileDlgMustExist;
        request.filterText = "PNG pictures (*.png)|*.png|All files (*.*)|*.*|";
        request.titleText = "Open Picture File";
        request.hwndOwner = KtPf(m_frame);
        request.initialFolder = Folder();
        LogAnswer(CAD_DlgFileOpen(&request, nullptr) != 0, info);
    }

    KtHarnessContext m_context{"Verdigo", "Software\\Halvern\\KtFileDlgHarness\\1.0"};
    wxFrame* m_frame = nullptr;
    wxButton* m_save = nullptr;
    wxButton* m_open = nullptr;
    wxTimer m_watch;
    bool m_ready = false;
};

} // namespace

int main(int, char** argv)
{
    return KtHarnessMain<HarnessWxApp>(argv);
}
