// The greenhouse chooser on the display as a person uses it, on both
// engines: the rows stay in the order they were stored, OK with no row
// selected is refused and keeps the window, a double click on a row chooses
// it as OK does, and a click on a row and OK chooses that one.
#include <gtest/gtest.h>

#include <memory>

#include <wx/listbox.h>

#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/catalog/CDlgChooseGreenhouse.h"
#include "util/pricing/CHvSearchWindows.h"
#include "util/pricing/tests/SearchFixture.h"

#include <X11/Xlib.h>

using HvDbSchema::eDatabase;

namespace {

// Each test starts with the chooser shown, focused and holding three known rows. The window is
// opened with Show(), not as a modal dialog, so the test keeps control and clicks through real X
// input, while the pump handed to input keeps wx events moving.
class GreenhouseChooserWindow : public SearchDbTest {
protected:
    void SetUp() override
    {
        SearchDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked here before the databases are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(input.Ok()) << input.Error();
        input.SetPump([] { PfWxPump(1); });
        // With the table emptied first, row numbers 0 to 2 in the tests stand for the three rows
        // inserted below.
        Exec(eDatabase::Greenhouse, "delete from Greenhouses");
        // Stored out of alphabetical order: the list must not sort them.
        for (const char* row : {"('Zinnia Bed', 0, 0)", "('Aster Walk', 3, 0)", "('Mid Border', 1, 0)"})
            Exec(eDatabase::Greenhouse,
                 std::string("insert into Greenhouses ([Name], GeneratedBy, ProjectTime) values ") + row);
        chooser = std::make_unique<CDlgChooseGreenhouse>(nullptr);
        chooser->SetGeneratedBy(4);
        chooser->SetTitle("Pick a project");
        // The entries are loaded by hand before the window is created, and Id() later searches
        // this same vector.
        chooser->m_list = chooser->List();
        window = HvCreateGreenhouseChooserWindow(nullptr, *chooser);
        window->Show();
        PfWxPump(5);
        top = input.WaitForWindow("Pick a project");
        ASSERT_NE(top, 0u) << input.Error();
        ASSERT_TRUE(input.Focus(top) && input.Sync(top)) << input.Error();
        list = dynamic_cast<wxListBox*>(window->FindWindow(CDlgChooseGreenhouse::kIdcList));
        ASSERT_NE(list, nullptr);
    }
    void TearDown() override
    {
        // googletest runs TearDown even when SetUp stopped early, so window may still be null.
        // wxWidgets deletes a destroyed top-level window later, during event processing; the pump
        // gives it time to go before the chooser it was built on is released.
        if (window) {
            window->Destroy();
            PfWxPump(5);
        }
        chooser.reset();
        SearchDbTest::TearDown();
    }
    // An unknown name gives -2, not the -1 the chooser reports while nothing is chosen, so a
    // missing row cannot pass for an unmade choice.
    int Id(const std::string& name) const
    {
        for (const CDlgChooseGreenhouse::Entry& e : chooser->m_list)
            if (e.name == name)
                return e.id;
        return -2;
    }
    // The middle of the row's band in the list, found by the list's own hit
    // test, in the top window's coordinates.
    PfXPoint RowPoint(int row)
    {
        // Tries every pixel down the list at x = 20: a row covering y 20 to 39 is clicked at 29.
        // If the row is not visible, first stays -1 and the point falls back to y = 0.
        int first = -1, last = -1;
        for (int y = 0; y < list->GetClientSize().y; ++y)
            if (list->HitTest(wxPoint(20, y)) == row) {
                if (first < 0)
                    first = y;
                last = y;
            }
        const wxPoint screen = list->ClientToScreen(wxPoint(20, first < 0 ? 0 : (first + last) / 2));
        const PfXRect t = input.Geometry(top);
        return {screen.x - t.x, screen.y - t.y};
    }
    bool ClickOk()
    {
        wxWindow* ok = window->FindWindow(wxID_OK);
        const wxPoint p = ok->GetScreenRect().GetPosition() + wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2);
        const PfXRect t = input.Geometry(top);
        return input.Click(top, p.x - t.x, p.y - t.y) && input.Sync(top);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> out;
        for (unsigned i = 0; i < list->GetCount(); ++i)
            out.push_back(std::string(list->GetString(i).utf8_str()));
        return out;
    }

    PfXInput input;
    std::unique_ptr<CDlgChooseGreenhouse> chooser;
    wxDialog* window = nullptr;
    wxListBox* list = nullptr;
    PfXWindow top = 0;
};

TEST_P(GreenhouseChooserWindow, KeepsTheStoredOrderAndRefusesOkWithoutARow)
{
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Zinnia Bed [Vozuruz]", "Aster Walk [Assembly]",
                                                "Mid Border [Image Editor]"}));
    ASSERT_TRUE(ClickOk()) << input.Error();
    // The refusal comes as a recorded message once events have run, so it is waited for instead of
    // checked right after the click.
    ASSERT_TRUE(input.WaitFor([&] { return m_messages.size() == 1; })) << input.Error();
    EXPECT_EQ(m_messages[0].text, "You don't have a greenhouse selected");
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(chooser->GetGreenhouseID(), -1);
    const PfXPoint p = RowPoint(2);
    ASSERT_TRUE(input.Click(top, p.x, p.y) && input.Sync(top)) << input.Error();
    // The selection must have arrived before OK is clicked, or OK could again find no row
    // selected.
    ASSERT_TRUE(input.WaitFor([&] { return list->GetSelection() == 2; })) << input.Error();
    ASSERT_TRUE(ClickOk()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !window->IsShown(); })) << input.Error();
    EXPECT_EQ(window->GetReturnCode(), wxID_OK);
    EXPECT_EQ(chooser->GetGreenhouseName(), "Mid Border");
    EXPECT_EQ(chooser->GetGreenhouseID(), Id("Mid Border"));
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_P(GreenhouseChooserWindow, ADoubleClickOnARowChoosesItAsOkDoes)
{
    // Row 1 is Aster Walk only in stored order; sorted by name it would be row 0.
    const PfXPoint p = RowPoint(1);
    ASSERT_TRUE(input.DoubleClick(top, p.x, p.y) && input.Sync(top)) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return !window->IsShown(); })) << input.Error();
    EXPECT_EQ(window->GetReturnCode(), wxID_OK);
    EXPECT_EQ(chooser->GetGreenhouseName(), "Aster Walk");
    EXPECT_EQ(chooser->GetGreenhouseID(), Id("Aster Walk"));
    EXPECT_TRUE(m_messages.empty());
}

} // namespace

DB_TEST_ENGINES(GreenhouseChooserWindow);
