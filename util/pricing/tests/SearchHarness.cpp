// The pricing test harness: a small program that uses the catalogue search
// and the favourites dialogs as a caller does, for the window tests to drive
// through real input. On the settings of a test's fixture folder it runs the
// search with every holder, writes what it found, then files the first object
// found into favourites and writes the new entry.
//
// Usage: halvern_pricing_harness <fixture folder> <result file> <layout file> [choosers|browse]
// With "choosers" it runs the sunlight picker (preset "Full Sun"), the
// favourite chooser and the project chooser instead, and writes their answers;
// with "browse" the folder browser (its own title and prompt) and the
// care-information chooser (preset "water").
// The layout file tells the test where the controls of the shown dialogs are
// in the dialog: "<dialog title>\t<control id>\t<x>\t<y>\t<width>\t<height>"
// "<dialog title>\titem:<tree label>\t..." for tree items and
// "<dialog title>\trow:<list text>\t..." for the rows of lists.
#include <sstream>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/listbox.h>

#include "base/hv/HvArray.h"
#include "util/dialogs/tests/HvLayoutHarness.h"
#include "util/pricing/CChoosers.h"
#include "util/pricing/CFavorites.h"
#include "util/pricing/CHvSearchWindows.h"
#include "util/pricing/CSearch.h"
#include "util/sql/CSql.h"

namespace {

// Rectangles are relative to the dialog's client area, which is the top left
// of its X window here (no window manager, no frame).
void describe(wxWindow* w, wxDialog* dialog, const std::string& title, std::ostream& out)
{
    const wxPoint base = dialog->ClientToScreen(wxPoint(0, 0));
    for (wxWindow* child : w->GetChildren()) {
        if (!child->IsShown())
            continue;
        wxRect r = child->GetScreenRect();
        r.Offset(-base);
        if (child->GetId() > 0)
            out << title << '\t' << child->GetId() << '\t' << r.x << '\t' << r.y << '\t' << r.width << '\t' << r.height
                << '\n';
        if (auto* list = dynamic_cast<wxListBox*>(child)) {
            const wxPoint origin = list->ClientToScreen(wxPoint(0, 0)) - base;
            // The rows' extents found by asking the list which row lies under each pixel line.
            std::vector<std::pair<int, int>> rows(list->GetCount(), {-1, -1});
            const wxSize client = list->GetClientSize();
            for (int y = 0; y < client.y; ++y) {
                const int row = list->HitTest(wxPoint(client.x / 2, y));
                if (row >= 0 && row < static_cast<int>(rows.size())) {
                    if (rows[row].first < 0)
                        rows[row].first = y;
                    rows[row].second = y;
                }
            }
            for (size_t i = 0; i < rows.size(); ++i)
                if (rows[i].first >= 0)
                    out << title << "\trow:" << list->GetString(static_cast<unsigned>(i)).utf8_str() << '\t'
                        << origin.x << '\t' << origin.y + rows[i].first << '\t' << client.x << '\t'
                        << rows[i].second - rows[i].first + 1 << '\n';
        }
        if (auto* tree = dynamic_cast<wxTreeCtrl*>(child))
            HvDescribeTreeItems(tree, base, title, false, out);
        describe(child, dialog, title, out);
    }
}

} // namespace

class HarnessApp : public HvLayoutHarnessApp {
public:
    bool OnInit() override
    {
        if (argc < 4)
            return false;
        m_result = argv[2].ToStdString(wxConvUTF8);
        m_choosers = argc > 4 && argv[4] == "choosers";
        m_browse = argc > 4 && argv[4] == "browse";
        StartHarness(argv[1].ToStdString(wxConvUTF8), argv[3].ToStdString(wxConvUTF8));
        SetSearchDialogViews(&m_views);
        CallAfter([this] { Run(); });
        return true;
    }
    int OnExit() override
    {
        SetSearchDialogViews(nullptr);
        EndHarness();
        return wxApp::OnExit();
    }

private:
    void DescribeLayout(std::ostream& out) override
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsShown())
                describe(d, d, d->GetTitle().ToStdString(wxConvUTF8), out);
    }
    void Run()
    {
        std::ostringstream out;
        try {
            if (m_choosers)
                RunChoosers(out);
            else if (m_browse)
                RunBrowse(out);
            else
                RunSearch(out);
        } catch (const std::exception& error) {
            DisplaySQLError(nullptr, error);
            out << "error\n";
        }
        out << "end\n";
        HvWriteWhole(m_result, out.str());
        ExitMainLoop();
    }
    static void RunSearch(std::ostream& out)
    {
        std::vector<std::string> common, botanical, spanish;
        std::string statement;
        HvIntArray ids;
        CSearch search(nullptr, CSearch::kSearchObjects, 1, &common, &botanical, &spanish, &statement, &ids);
        out << "search " << search.DoModal() << '\n';
        for (int i = 0; i < ids.GetSize(); ++i)
            out << "id " << ids[i] << '\n';
        if (ids.GetSize() > 0) {
            CAddToFavorites add(nullptr);
            add.SetObjectID(ids[0]);
            const int answer = add.DoModal();
            out << "favorite " << answer << ' ' << add.GetNewItemID() << '\n';
        }
    }
    static void RunChoosers(std::ostream& out)
    {
        CDlgSelectPicker picker(nullptr);
        picker.SetTitle("Select Sunlight");
        picker.SetItemData(CDlgSelectPicker::kSunlight, "Full Sun");
        const int answer = picker.DoModal();
        out << "picker " << answer << ' ' << picker.GetItemData() << '\n';
        CSelectFavorite favorite(nullptr);
        const int chosen = favorite.DoModal();
        out << "favorite " << chosen << ' ' << favorite.GetObjectID() << ' ' << favorite.GetPictureID() << '\n';
        CChooseProject project(nullptr);
        const int picked = project.DoModal();
        out << "project " << picked << ' ' << project.GetGreenhouseID() << ' ' << project.GetProjectName() << '\n';
    }

    static void RunBrowse(std::ostream& out)
    {
        CFavoritesBrowse browse(nullptr);
        browse.SetTitle("Move Plant");
        browse.SetMessage("Pick the new folder.");
        const int answer = browse.DoModal();
        out << "browse " << answer << ' ' << browse.GetFolderID() << '\n';
        CCareInfoChooser care(nullptr);
        care.SetText("water");
        const int chosen = care.DoModal();
        out << "care " << chosen << ' ' << care.GetText() << '\n';
    }

    bool m_choosers = false;
    bool m_browse = false;
    std::string m_result;
    CHvSearchDialogViews m_views;
};

wxIMPLEMENT_APP(HarnessApp);
