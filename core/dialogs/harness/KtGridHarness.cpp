// The harness of the list-view grid: a frame with a grid of plants (Name,
// Length, Area, Count) and three buttons, "Sort" (the "Sort Entries"
// dialog), "Copy" (both clipboard forms) and "Print" ("Report Print Options"
// titled "Planting List" with the user text "Spring beds"). A job to the PDF
// printer asks for its file in the kit's save dialog, opened in the folder
// KT_GRID_HARNESS_FOLDER names. It writes what happened, one line each, to
// the file KT_HARNESS_LOG names:
//   "ready <button> <x> <y> <width> <height>"  a button's screen rectangle
//   "ready list <x> <y> <width> <height>"      the grid's
//   "dialog <title> <id> <x> <y> <w> <h>"       a control of an open dialog
//   "rows <name>,<name>,..."                   the names after a change
//   "sorted <0|1>"                             what the sort dialog answered
//   "choices <primary>,<secondary>"            the sort dialog's column lists
//                                              (-1: none), when they change
//   "copied"                                   after a copy
//   "printed <path>"                           a job went whole to the file
//   "gauge during the job <0|1>", "gauge after <0|1>"
//                                              setting 142 in and after a print
//   "focus <title>"                            the keyboard went to a window
//   "help <id>"                                the help asked for topic id
//   "closing"                                  the frame goes
// Ctrl+Q ends the harness.
//
//   KtGridHarness
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/appwx/KtAppWx.h"
#include "core/dialogs/CAD_Dlg.h"
#include "core/dialogs/CAD_DlgFile.h"
#include "core/dialogs/CAD_Grid.h"
#include "core/dialogs/KtDlgWindow.h"
#include "core/dialogs/KtGridDialogs.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/KtDwgUnits.h"
#include "platform/PfUi.h"
#include "tests/support/harness/KtHarnessContext.h"
#include "tests/support/harness/KtHarnessLog.h"

namespace {

constexpr int kGridId = 200;
constexpr int kWatchMs = 40;

std::string RectText(const wxRect& r)
{
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

std::string Folder()
{
    const char* folder = std::getenv("KT_GRID_HARNESS_FOLDER");
    std::error_code error;
    return folder && *folder ? std::string(folder) : std::filesystem::current_path(error).string();
}

class HarnessPrintHost : public KtGridPrintHost {
public:
    std::string OutputFile(PfWindow* parent, const std::string& title) override
    {
        KtFileInfo info;
        info.path = title + ".pdf";
        KtFileDlgRequest request;
        request.fileInfo = &info;
        request.requestFlags = kFileDlgSave | kFileDlgGiveExtension;
        request.titleText = "Print File";
        request.filterText = "PDF files (*.pdf)|*.pdf|";
        request.hwndOwner = parent;
        request.initialFolder = Folder();
        request.initialName = info.path;
        if (!CAD_DlgFileSave(&request) || info.path.empty())
            return {};
        return info.path;
    }
    void Printed(const std::string& output) override
    {
        KtHarnessLog("gauge during the job " + std::to_string(KtIni::GetBool(kDisplayFilterGauge)));
        KtHarnessLog("printed " + output);
    }
};

// The help the dialogs ask for, logged instead of opening the manual.
class HarnessDlgHost : public KtDlgHost {
public:
    void HelpShow(int id, int, int) override { KtHarnessLog("help " + std::to_string(id)); }
};

void LogControls(wxWindow* window, const std::string& title)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child->GetId() > 0 && child->IsShownOnScreen())
            KtHarnessLog("dialog " + title + " " + std::to_string(child->GetId()) + " " +
                         RectText(child->GetScreenRect()));
        LogControls(child, title);
    }
}

class HarnessWxApp : public wxApp {
public:
    bool OnInit() override
    {
        KtSetAppContext(&m_context);
        PfSetUi(&m_ui);
        KtSetCurrentDrawingUnits(&m_units);
        KtGridSetPrintHost(&m_printHost);
        KtSetDlgHost(&m_dlgHost);
        // The progress gauge starts off, so that a print shows it switched.
        KtIni::SetBool(kDisplayFilterGauge, false, true);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Grid harness", wxPoint(0, 0), wxSize(560, 340));
        SetTopWindow(m_frame);
        auto* panel = new wxPanel(m_frame);
        m_list = CAD_GridCreateList(KtPf(panel), kGridId, tagRECT{10, 10, 540, 230}, 0);
        CAD_GridAttach(m_list, 0);
        const struct {
            const char* title;
            uint32_t kind;
        } columns[] = {{"Name", kGridKindText}, {"Length", kTypeLength}, {"Area", kTypeArea}, {"Count", 0x00010101}};
        int c = 0;
        for (const auto& col : columns) {
            const KtGridColumnDesc d{c == 0 ? 0 : 1, 120, col.title};
            CAD_GridInsertColumn(m_list, c++, &d, 0, col.kind);
        }
        const char* rows[][4] = {{"Box hedge", "120", "30", "12"}, {"Rose bed", "18", "45", "7"},
            {"Lavender \"Hidcote\"", "64", "8", "40"}, {"=Yew walk", "300", "90", "3"}, {"Herb strip", "9", "2", "25"}};
        int r = 0;
        for (const auto& row : rows) {
            CAD_GridInsertItem(m_list, r, row[0]);
            for (int k = 1; k < 4; ++k)
                CAD_GridSetCellText(m_list, r, k, row[k]);
            ++r;
        }
        m_sort = new wxButton(panel, 101, "Sort", wxPoint(10, 250), wxSize(110, 34));
        m_copy = new wxButton(panel, 102, "Copy", wxPoint(140, 250), wxSize(110, 34));
        m_print = new wxButton(panel, 103, "Print", wxPoint(270, 250), wxSize(110, 34));
        m_sort->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            const int answer = CAD_GridSortDialog(m_list, nullptr);
            KtHarnessLog("sorted " + std::to_string(answer));
            LogRows();
        });
        m_copy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            CAD_GridExport(m_list, nullptr, kGridExportText, true, false);
            CAD_GridExport(m_list, nullptr, kGridExportCsv, false, false);
            KtHarnessLog("copied");
        });
        m_print->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            CAD_GridPrint(m_list, "Planting List", "Spring beds");
            KtHarnessLog("gauge after " + std::to_string(KtIni::GetBool(kDisplayFilterGauge)));
        });
        m_frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
            if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'Q' || event.GetKeyCode() == 'q'))
                m_frame->Close();
            else
                event.Skip();
        });
        m_frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
            m_watch.Stop();
            KtHarnessLog("closing");
            event.Skip();
        });
        m_frame->Show();
        m_watch.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Watch(); });
        m_watch.Start(kWatchMs);
        return true;
    }
    int OnExit() override
    {
        m_watch.Stop();
        KtGridSetPrintHost(nullptr);
        KtSetDlgHost(nullptr);
        PfSetUi(nullptr);
        return 0;
    }
    void OnInitCmdLine(wxCmdLineParser&) override {}
    bool OnCmdLineParsed(wxCmdLineParser&) override { return true; }

private:
    void LogRows()
    {
        std::string names;
        for (int r = 0; r < CAD_ListViewRowCount(m_list); ++r) {
            char name[300] = {};
            CAD_ListViewGetCellText(m_list, r, 0, name, sizeof name);
            names += (r ? "," : "") + std::string(name);
        }
        KtHarnessLog("rows " + names);
    }
    static std::string Underscored(std::string title)
    {
        for (char& ch : title)
            if (ch == ' ')
                ch = '_';
        return title;
    }
    void LogChoices(wxDialog* dialog)
    {
        auto* primary = dynamic_cast<wxChoice*>(dialog->FindWindow(2876));
        auto* secondary = dynamic_cast<wxChoice*>(dialog->FindWindow(2879));
        if (!primary || !secondary)
            return;
        const std::string now = std::to_string(primary->GetSelection()) + "," + std::to_string(secondary->GetSelection());
        if (now != m_choices)
            KtHarnessLog("choices " + now);
        m_choices = now;
    }
    void Watch()
    {
        if (!m_ready && m_sort->IsShownOnScreen() && m_print->IsShownOnScreen()) {
            KtHarnessLog("ready list " + RectText(KtWx(m_list)->GetScreenRect()));
            KtHarnessLog("ready sort " + RectText(m_sort->GetScreenRect()));
            KtHarnessLog("ready copy " + RectText(m_copy->GetScreenRect()));
            KtHarnessLog("ready print " + RectText(m_print->GetScreenRect()));
            m_ready = true;
        }
        wxWindow* focus = wxWindow::FindFocus();
        wxWindow* focusTop = focus ? wxGetTopLevelParent(focus) : nullptr;
        std::string focusTitle;
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(focusTop))
            focusTitle = Underscored(top->GetTitle().utf8_string());
        if (focusTitle != m_focus && !focusTitle.empty())
            KtHarnessLog("focus " + focusTitle);
        m_focus = focusTitle;
        // The controls of each dialog once it shows, again when it moved.
        std::set<std::string> open;
        for (wxWindow* top : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(top);
            if (!dialog || !dialog->IsShownOnScreen())
                continue;
            const std::string title = dialog->GetTitle().utf8_string();
            if (title == "Sort Entries")
                LogChoices(dialog);
            const std::string key = title + " " + RectText(dialog->GetScreenRect());
            open.insert(key);
            if (m_logged.count(key))
                continue;
            const std::string name = Underscored(title);
            LogControls(dialog, name);
            KtHarnessLog("shown " + name);
        }
        m_logged = open;
    }

    KtHarnessContext m_context{"Verdigo", "Software\\Halvern\\KtGridHarness\\1.0"};
    KtWxUi m_ui;
    KtDwgUnitValues m_units;
    HarnessPrintHost m_printHost;
    HarnessDlgHost m_dlgHost;
    wxFrame* m_frame = nullptr;
    PfWindow* m_list = nullptr;
    wxButton* m_sort = nullptr;
    wxButton* m_copy = nullptr;
    wxButton* m_print = nullptr;
    wxTimer m_watch;
    bool m_ready = false;
    std::set<std::string> m_logged;
    std::string m_choices;
    std::string m_focus;
};

} // namespace

int main(int, char** argv)
{
    auto* app = new HarnessWxApp;
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv);
}
