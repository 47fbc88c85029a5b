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
#include <ostream>
#include <string>

#include <wx/button.h>

#include "util/dialogs/tests/HvLayoutHarness.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/COEMainWindow.h"

// Outside an anonymous namespace: the application macro's wxGetApp() names it.
class EditorHarnessApp : public HvLayoutHarnessApp {
public:
    bool OnInit() override
    {
        if (argc < 3)
            return false;
        StartHarness(argv[1].ToStdString(wxConvUTF8), argv[2].ToStdString(wxConvUTF8));
        SetCatalogueEditorViews(&m_views);
        CallAfter([this] {
            COEMainDialog editor(-1, nullptr, COEMainDialog::kAppNone);
            editor.DoModal();
            ExitMainLoop();
        });
        return true;
    }
    int OnExit() override
    {
        SetCatalogueEditorViews(nullptr);
        EndHarness();
        return wxApp::OnExit();
    }

private:
    void DescribeLayout(std::ostream& out) override
    {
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
            HvDescribeTreeItems(editor->Tree(), base, title, true, out);
        }
    }

    COEMainWindowViews m_views;
};

wxIMPLEMENT_APP(EditorHarnessApp);
