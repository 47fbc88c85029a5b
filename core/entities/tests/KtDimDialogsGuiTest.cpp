// The dimensions' edit dialog and the format sheet's pages on the display:
// each layout loads and holds the controls of its items, each of the kind
// its item exchanges, with the labels of the dialog.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wx.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDimEditDlg.h"
#include "tests/support/platform/PfWxTestEnvironment.h"

namespace {

// Loads the dialog resource file once for the whole suite and checks the windows built from it.
// Both tests ask the shared wxXmlResource for a window by its number written as text, then look up
// its children by integer id; this works because XRC takes a purely numeric name as the id itself.
// The edit dialog is compared with the item table of KtDimEdit, the format pages with a list kept
// in the test.
class KtDimDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(PfWxTestStart("kt2_entities_gui_tests")) << "no display";
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(wxXmlResource::Get()->Load(RESOURCES "/kt2/dimension-format-dialogs.xrc"));
    }
    static void TearDownTestSuite() { wxXmlResource::Get()->Unload(RESOURCES "/kt2/dimension-format-dialogs.xrc"); }
};

// Collects the labels of static texts and check boxes at any depth below top. GetLabel keeps the
// mnemonic ampersand, so a caller must ask for "Hei&ght:" and not "Height:". A set drops
// duplicates: it shows that a label is present, not how often.
std::set<std::string> labelsOf(wxWindow* top)
{
    std::set<std::string> labels;
    // Held in a std::function and captured by reference so that the lambda can call itself.
    // GetChildren gives direct children only, hence the recursion.
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
        for (wxWindow* child : w->GetChildren()) {
            if (auto* t = dynamic_cast<wxStaticText*>(child))
                labels.insert(t->GetLabel().ToStdString());
            if (auto* c = dynamic_cast<wxCheckBox*>(child))
                labels.insert(c->GetLabel().ToStdString());
            walk(child);
        }
    };
    walk(top);
    return labels;
}

TEST_F(KtDimDialogs, TheEditDialogHoldsAControlOfEachItemsKind)
{
    wxDialog* dlg = wxXmlResource::Get()->LoadDialog(nullptr, std::to_string(KtDimEdit::kDialogId));
    ASSERT_NE(dlg, nullptr);
    const EDITDLGDATA* items = KtDimEdit::DataPtr(KtDimEdit::kTypeLinear);
    for (int i = 0; i < KtDimEdit::kItemCount; ++i) {
        SCOPED_TRACE(items[i].controlId);
        wxWindow* w = dlg->FindWindow(items[i].controlId);
        ASSERT_NE(w, nullptr);
        switch (items[i].kind) {
        case 1:
        case 17: EXPECT_NE(dynamic_cast<wxTextCtrl*>(w), nullptr); break;
        case 4: EXPECT_NE(dynamic_cast<wxChoice*>(w), nullptr); break;
        case 15: {
            auto* box = dynamic_cast<wxCheckBox*>(w);
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->Is3State()) << "a mixed selection shows the third state";
            break;
        }
        // A new kind in the item table fails here until a case names its control class.
        default: ADD_FAILURE() << "kind " << items[i].kind;
        }
    }
    const std::set<std::string> labels = labelsOf(dlg);
    // "Aspect:" and "&Aspect:" are different strings, so both aspect labels must be there.
    for (const char* l : {"&Label:", "Terminator:", "&Size:", "&Leader Len:", "A&lignment:", "Linear:", "Decimal:",
             "Fractional:", "Angular:", "Precision:", "Sho&w Units", "Hei&ght:", "Aspect:", "Brea&k:", "&Overrun:",
             "Suppress Line &1", "Suppress Line &2", "Metho&d:", "&Plus:", "M&inus:", "&Aspect:"})
        EXPECT_EQ(labels.count(l), 1u) << l;
    EXPECT_NE(dlg->FindWindow(wxID_OK), nullptr);
    EXPECT_NE(dlg->FindWindow(wxID_CANCEL), nullptr);
    PfWxShowForPicture(dlg);
    dlg->Destroy();
}

TEST_F(KtDimDialogs, EachFormatPageHoldsItsControls)
{
    const std::map<int, std::set<int>> pages = {
        {2101, {2321, 2320, 2315}},
        {2102, {2310, 2312, 2316, 2317}},
        {2103, {2313, 2323, 2322, 2309, 2328, 2318, 2311, 2314}},
        {2104, {2324, 2326, 2325, 2327}},
    };
    // The panels need a parent window; the frame only serves as that and is not shown.
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "pages");
    for (const auto& [id, controls] : pages) {
        SCOPED_TRACE(id);
        wxPanel* page = wxXmlResource::Get()->LoadPanel(frame, std::to_string(id));
        ASSERT_NE(page, nullptr);
        for (int c : controls)
            EXPECT_NE(page->FindWindow(c), nullptr) << c;
        // Every page: the Save As Default box and the description under the line.
        EXPECT_NE(dynamic_cast<wxCheckBox*>(page->FindWindow(2319)), nullptr);
        EXPECT_NE(page->FindWindow(2681), nullptr);
        page->Destroy();
    }
    frame->Destroy();
}

} // namespace
