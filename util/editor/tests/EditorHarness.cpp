// The catalogue editor's test harness: the editor run as Proposal runs it,
// on the settings of a test's fixture folder, for window tests in another
// process to drive through real input (the end of a test that filed a plant
// into favourites, say). While the editor is open it writes where its tree's
// shown items and its Close button are, as
// "<dialog title>\titem:<label>\t<x>\t<y>\t<width>\t<height>" and
// "<dialog title>\t5100\t..." lines, in the dialog's client pixels; it ends
// with the editor, status 0.
//
// Usage: halvern_editor_harness <fixture folder> <layout file>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "platform/PfSettings.h"
#include "platform/PfUi.h"
#include "util/dialogs/CHvUIBridge.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/COEMainWindow.h"
#include "util/sql/CRegistry.h"

// Outside an anonymous namespace: the application macro's wxGetApp() names it.
class EditorHarnessApp : public wxApp {
public:
    bool OnInit() override
    {
        if (argc < 3)
            return false;
        const std::string folder = argv[1].ToStdString(wxConvUTF8);
        m_layout = argv[2].ToStdString(wxConvUTF8);
        m_settings = std::make_unique<PfSettings>(folder + "/config", folder + "/machine");
        CRegistry::UseStore(m_settings.get());
        m_previousUi = PfSetUi(&m_ui);
        SetCatalogueEditorViews(&m_views);
        SetExitOnFrameDelete(false);
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { WriteLayout(); });
        m_timer.Start(150);
        CallAfter([this] {
            COEMainDialog editor(-1, nullptr, COEMainDialog::kAppNone);
            editor.DoModal();
            ExitMainLoop();
        });
        return true;
    }
    int OnExit() override
    {
        m_timer.Stop();
        SetCatalogueEditorViews(nullptr);
        PfSetUi(m_previousUi);
        CRegistry::UseStore(nullptr);
        return wxApp::OnExit();
    }

private:
    void WriteLayout()
    {
        std::ostringstream out;
        for (wxWindow* w : wxTopLevelWindows) {
            auto* editor = dynamic_cast<COEMainWindow*>(w);
            if (!editor || !editor->IsShown())
                continue;
            const std::string title(editor->GetTitle().utf8_str());
            const wxPoint base = editor->ClientToScreen(wxPoint(0, 0));
            if (wxWindow* close = editor->FindWindow(wxID_OK)) {
                wxRect r = close->GetScreenRect();
                r.Offset(-base);
                out << title << '\t' << wxID_OK << '\t' << r.x << '\t' << r.y << '\t' << r.width << '\t' << r.height
                    << '\n';
            }
            wxTreeCtrl* tree = editor->Tree();
            const wxPoint origin = tree->ClientToScreen(wxPoint(0, 0)) - base;
            std::vector<wxTreeItemId> todo{tree->GetRootItem()};
            while (!todo.empty()) {
                const wxTreeItemId item = todo.back();
                todo.pop_back();
                wxRect box;
                if (item != tree->GetRootItem() && tree->IsVisible(item) && tree->GetBoundingRect(item, box, true))
                    out << title << "\titem:" << tree->GetItemText(item).utf8_str() << '\t' << origin.x + box.x
                        << '\t' << origin.y + box.y << '\t' << box.width << '\t' << box.height << '\n';
                wxTreeItemIdValue cookie;
                for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
                    todo.push_back(c);
            }
        }
        const std::string temporary = m_layout + ".new";
        std::ofstream(temporary) << out.str();
        std::rename(temporary.c_str(), m_layout.c_str());
    }

    std::string m_layout;
    std::unique_ptr<PfSettings> m_settings;
    CHvUIBridge m_ui;
    PfUi* m_previousUi = nullptr;
    COEMainWindowViews m_views;
    wxTimer m_timer;
};

wxIMPLEMENT_APP(EditorHarnessApp);
