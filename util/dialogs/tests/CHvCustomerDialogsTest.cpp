// The windows of the customer editor and chooser on the display: their
// controls, what they show of the dialogs' members and rows, OK through the
// editor's checks, the letter tabs, and a screenshot that is not blank.
#include <cstdlib>

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "platform/PfProcess.h"
#include "tests/support/halvern/DbFixture.h"
#include "util/customers/CDlgChooseCustomer.h"
#include "util/customers/CDlgCustomerData.h"
#include "util/dialogs/CHvCustomerDialogs.h"
#include "util/dialogs/tests/WxTestApp.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;

namespace {

// Drives the customer editor and chooser windows on a real display, over databases the fixture
// sets up. Each test fills a dialog object, builds a window on it, finds controls by the dialog's
// ids, and checks what passes between the two in either direction. The window works on the
// caller's object, so it is destroyed, and its deletion carried out, before that object leaves
// scope. Screenshots come from outside programs, after the pending paint work is done.
class CustomerWindows : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases())
            return;
        // The sort order is a stored setting. Fixing it at 0 keeps a value left by another run
        // from changing the row positions the chooser test relies on.
        CRegistry().SetCustomerSortOption(0);
    }
    void TearDown() override
    {
        // Destroy() on a top-level window only queues its deletion. Handling the queue here lets
        // windows go while the databases are still up.
        WxTestYield();
        DbTest::TearDown();
    }
    void Add(const std::string& number, const std::string& first, const std::string& last)
    {
        Exec(eDatabase::Quote, "insert into Customers (CustomerNumber, FirstName, LastName, CompanyID) values ('" +
                                   number + "', '" + first + "', '" + last + "', 1)");
    }
    template <class T>
    static T* Control(wxWindow& w, int id)
    {
        // A missing id and a control of another type both end as null, so one check covers both.
        // The check does not stop the test, and the caller still receives the null.
        auto* c = dynamic_cast<T*>(w.FindWindow(id));
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    // The screen as it is now, and the number of colours in it; the file is
    // kept when VERDIGO_SHOT_DIR names a folder.
    static int ScreenColours(const std::string& name)
    {
        const char* keep = std::getenv("VERDIGO_SHOT_DIR");
        // An unset variable and an empty one are treated alike: the picture then goes to /tmp and
        // is removed at the end.
        const std::string path = (keep && *keep ? std::string(keep) : std::string("/tmp")) + "/" + name;
        WxTestYield();
        // Comparing with an optional that holds 0 rejects an empty result as well as a non-zero
        // exit code. The -1 then fails the callers' check for more than 2 colours.
        if (PfRunProgram({"import", "-window", "root", path}) != std::optional<int>(0))
            return -1;
        std::string out;
        // For ImageMagick's convert, %k is the number of unique colours. A blank window would give
        // one or so, a drawn one many.
        const std::optional<int> rc = PfRunProgram({"convert", path, "-format", "%k", "info:"}, &out);
        const int colours = rc == std::optional<int>(0) ? std::atoi(out.c_str()) : -1;
        if (!(keep && *keep))
            std::remove(path.c_str());
        return colours;
    }
};

} // namespace

TEST_P(CustomerWindows, EditorShowsTheMembersAndChecksOnOk)
{
    CDlgCustomerData data(nullptr);
    data.m_strFirstName = "Ann";
    data.m_strCountry = "united";
    data.m_strStateOrProvince = "OR";
    data.m_bTaxExempt = true;
    data.m_strTerms = "Net 30";
    using D = CDlgCustomerData;
    auto* window = new CHvCustomerEditorWindow(nullptr, data);
    EXPECT_EQ(window->GetTitle(), "Edit Customer");
    EXPECT_EQ(Control<wxTextCtrl>(*window, D::kIdcFirstName)->GetValue(), "Ann");
    // The stored text is the start of a name in other case. The box settles on a full entry of its
    // list, so "united" becomes "United Arab Emirates".
    EXPECT_EQ(Control<wxComboBox>(*window, D::kIdcCountry)->GetValue(), "United Arab Emirates");
    EXPECT_EQ(Control<wxComboBox>(*window, D::kIdcCountry)->GetCount(), 204u);
    EXPECT_EQ(Control<wxComboBox>(*window, D::kIdcState)->GetCount(), 59u);
    EXPECT_EQ(Control<wxComboBox>(*window, D::kIdcState)->GetValue(), "OR");
    EXPECT_TRUE(Control<wxCheckBox>(*window, D::kIdcTaxExempt)->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>(*window, D::kIdcResidential)->GetValue());
    // The terms box exists but stays hidden. Its value must still come through OK unchanged, which
    // the "Net 30" check after Confirm covers.
    EXPECT_FALSE(window->FindWindow(D::kIdcTerms)->IsShown());
    // The returned pointers are dropped on purpose: the check inside Control is what tests that
    // each id exists as a text box.
    for (int id : {D::kIdcMiddleName, D::kIdcLastName, D::kIdcCompany, D::kIdcAddress1, D::kIdcAddress2, D::kIdcCity,
                   D::kIdcZip, D::kIdcPhone, D::kIdcCellPhone, D::kIdcFax, D::kIdcEmail, D::kIdcWebSite,
                   D::kIdcSalesPerson, D::kIdcComments, D::kIdcCustomerNumber})
        Control<wxTextCtrl>(*window, id);
    window->Show();
    EXPECT_GT(ScreenColours("customer-editor.png"), 2);

    // The last name is missing: the box, and the dialog stays.
    EXPECT_FALSE(window->Confirm());
    EXPECT_EQ(m_messages.back().text, "Last name required.\nYou must enter a last name.");
    Control<wxTextCtrl>(*window, D::kIdcLastName)->SetValue("Lee");
    Control<wxTextCtrl>(*window, D::kIdcCustomerNumber)->SetValue("A-1");
    // This name is not among the listed countries. The box accepts free text, and OK stores it as
    // typed, unlike the partial name completed at the start.
    Control<wxComboBox>(*window, D::kIdcCountry)->SetValue("Atlantis");
    EXPECT_TRUE(window->Confirm());
    EXPECT_EQ(data.m_strLastName, "Lee");
    // The full name was never set here. OK builds it from the first and last names, "Ann" and
    // "Lee".
    EXPECT_EQ(data.m_strCustomerName, "Ann Lee");
    EXPECT_EQ(data.m_strCountry, "Atlantis");
    EXPECT_EQ(data.m_strTerms, "Net 30");
    window->Destroy();
    WxTestYield(); // gone before the dialog it shows

    // The flag is set before the second window is built, because the title is checked straight
    // after construction.
    data.m_bNewCustomer = true;
    auto* added = new CHvCustomerEditorWindow(nullptr, data);
    EXPECT_EQ(added->GetTitle(), "Add New Customer");
    added->Destroy();
    WxTestYield();
}

TEST_P(CustomerWindows, ChooserShowsAPageAndFollowsTheTabs)
{
    Add("1", "Ann", "Lee");
    Add("2", "Abe", "Low");
    Add("3", "Bob", "Bay");
    CDlgChooseCustomer data(1, nullptr);
    // This value stands in place of a customer's id and opens the chooser for managing the list:
    // OK is hidden and Cancel reads "&Close".
    data.SetCustomerID(CDlgChooseCustomer::kManageList);
    data.SetTitle("Customer List");
    // Called by hand since no modal loop runs here. It comes before the window is built, so the
    // window finds the starting letter and rows ready.
    data.OnInitDialog();
    auto* window = new CHvCustomerChooserWindow(nullptr, data);
    EXPECT_EQ(window->GetTitle(), "Customer List");
    EXPECT_FALSE(window->FindWindow(wxID_OK)->IsShown());
    EXPECT_EQ(Control<wxButton>(*window, wxID_CANCEL)->GetLabel(), "&Close");
    for (const auto& [letter, id] : CDlgChooseCustomer::LetterTabs())
        Control<wxBitmapButton>(*window, id);
    for (int id : {CDlgChooseCustomer::kIdcAdd, CDlgChooseCustomer::kIdcDelete, CDlgChooseCustomer::kIdcEdit})
        EXPECT_FALSE(Control<wxBitmapButton>(*window, id)->GetToolTipText().empty());
    // The first page is that of the first last name, Bay.
    wxListCtrl* list = window->List();
    // By first name the page would be "a", for Abe. The start follows the lowest last name
    // instead: Bay, before Lee and Low.
    EXPECT_EQ(data.m_strLetter, "b");
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), "Bob Bay");

    // Sent straight to the window, so the page has changed when ProcessEvent returns. The tab "a"
    // sits at index 1 of the list.
    wxCommandEvent press(wxEVT_BUTTON, CDlgChooseCustomer::LetterTabs()[1].second); // "a"
    window->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(data.m_strLetter, "a");
    ASSERT_EQ(list->GetItemCount(), 2);
    // The page "a" holds Abe Low and Ann Lee, whose last names start with L, so the tab goes by
    // the name as shown. Abe comes first, which puts Ann, customer number 1, in row 1.
    EXPECT_EQ(list->GetItemText(0, 0), "Abe Low");
    EXPECT_EQ(list->GetItemText(1, 1), "1");
    window->Show();
    EXPECT_GT(ScreenColours("customer-chooser.png"), 2);
    window->Destroy();
    WxTestYield(); // gone before the dialog it shows
}

// A TEST_P body runs only for the values listed here, so these tests run on SQLite.
INSTANTIATE_TEST_SUITE_P(Engines, CustomerWindows, testing::Values(TestEngine::Sqlite), TestEngineName);
