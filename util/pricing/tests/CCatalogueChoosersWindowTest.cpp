// Select Category and Add Object on the display as a person uses them, on
// both engines: a click on a group node and OK is refused, a click on a
// subcategory and OK gives it; in Add Object a click on a category node
// brings the preset back, and typed names and SKU come back on OK.
#include <gtest/gtest.h>

#include <memory>

#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/pricing/CCatalogueChoosers.h"
#include "util/pricing/CHvSearchWindows.h"
#include "util/pricing/tests/SearchFixture.h"

#include <X11/Xlib.h>

using HvDbSchema::eDatabase;

namespace {

// Each test makes a dialog object, runs its OnInitDialog, builds the window over it, and then
// works through Open and the click helpers. The window is shown modeless, so the test body keeps
// control and can look at the dialog object between clicks.
class ChooserWindows : public SearchDbTest {
protected:
    void SetUp() override
    {
        SearchDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(input.Ok()) << input.Error();
        // The windows live on the test's own thread, so waiting for input must also run wx events;
        // otherwise a click would never reach its handler.
        input.SetPump([] { PfWxPump(1); });
        for (const char* table : {"FavoritesDetail", "Pictures", "Prices", "Objects", "Subcategories", "Categories"})
            Exec(eDatabase::Object, std::string("delete from ") + table);
        Exec(eDatabase::Object, "insert into Categories (CategoryID, Category, Updateable) values (1, 'Plants', 1)");
        // Two names share the part before the slash and no plain Roses exists, which makes Roses a
        // group node.
        for (const char* sub : {"Roses/Climbing", "Roses/Shrub"})
            Exec(eDatabase::Object, std::string("insert into Subcategories (CategoryID, Subcategory, Updateable) "
                                                "values (1, '") + sub + "', 1)");
        // Count returns the single number a query gives; here that is the row's ID, not a number
        // of rows.
        shrub = Count("select SubcategoryID from Subcategories where Subcategory = 'Roses/Shrub'");
    }
    // Runs after a failed assertion too, so the window may still be open or may never have been
    // made. wx deletes a destroyed top-level window only when events are processed, hence the pump
    // before the dialog objects under it are released.
    void TearDown() override
    {
        if (window) {
            window->Destroy();
            PfWxPump(5);
        }
        chooser.reset();
        adder.reset();
        SearchDbTest::TearDown();
    }
    // Searches depth first below parent, which is not itself compared, and gives an invalid item
    // when no label matches.
    wxTreeItemId Find(wxTreeCtrl* tree, wxTreeItemId parent, const std::string& label)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie)) {
            if (std::string(tree->GetItemText(c).utf8_str()) == label)
                return c;
            if (wxTreeItemId below = Find(tree, c, label); below.IsOk())
                return below;
        }
        return {};
    }
    // Click takes a position relative to the top window: a screen x of 350 in a window starting at
    // 300 becomes 50. Open must have set top before.
    bool ClickScreen(wxPoint p)
    {
        const PfXRect r = input.Geometry(top);
        return input.Click(top, p.x - r.x, p.y - r.y) && input.Sync(top);
    }
    // Clicks the middle of the item's text: a box at (20, 40) of 60 by 16 gives (50, 48). An item
    // in a collapsed branch has no rectangle, so the result is false and nothing is clicked.
    bool ClickItem(wxTreeCtrl* tree, const std::string& label)
    {
        const wxTreeItemId item = Find(tree, tree->GetRootItem(), label);
        wxRect box;
        if (!item.IsOk() || !tree->GetBoundingRect(item, box, true))
            return false;
        return ClickScreen(tree->ClientToScreen(box.GetPosition() + wxPoint(box.width / 2, box.height / 2)));
    }
    bool ClickOk()
    {
        wxWindow* ok = window->FindWindow(wxID_OK);
        return ok && ClickScreen(ok->GetScreenRect().GetPosition() + wxPoint(ok->GetSize().x / 2, ok->GetSize().y / 2));
    }
    // The title must be that of the window just created, since the X window is looked up by it.
    // Fails if the window doesn't appear or can't take the focus.
    bool Open(const char* title)
    {
        window->Show();
        PfWxPump(5);
        top = input.WaitForWindow(title);
        return top && input.Focus(top) && input.Sync(top);
    }

    PfXInput input;
    // Not a smart pointer: a wx window is ended by Destroy, which TearDown calls.
    wxDialog* window = nullptr;
    PfXWindow top = 0;
    int shrub = 0;
    // Outlive the windows over them.
    std::unique_ptr<CCategoryChooser> chooser;
    std::unique_ptr<CDlgAddObject> adder;
};

TEST_P(ChooserWindows, SelectCategoryRefusesTheGroupAndGivesTheClickedSubcategory)
{
    // Held by the fixture, not by the test body: a failed assertion leaves the body at once, while
    // the window goes on using the dialog until TearDown.
    chooser = std::make_unique<CCategoryChooser>(nullptr);
    CCategoryChooser& dialog = *chooser;
    dialog.OnInitDialog();
    window = HvCreateCategoryChooserWindow(nullptr, dialog);
    ASSERT_TRUE(Open("Select Category")) << input.Error();
    auto* tree = dynamic_cast<wxTreeCtrl*>(window->FindWindow(CCategoryChooser::kIdcTree));
    ASSERT_NE(tree, nullptr);
    // Shrub lies below Roses and has to be visible before it can be clicked.
    tree->ExpandAll();
    ASSERT_TRUE(ClickItem(tree, "Roses"));
    ASSERT_TRUE(ClickOk());
    ASSERT_TRUE(input.WaitFor([&] { return m_messages.size() == 1; }));
    EXPECT_EQ(m_messages[0].text, "You must select a Category.");
    // A refused OK must leave the window open for another choice.
    EXPECT_TRUE(window->IsShown());
    ASSERT_TRUE(ClickItem(tree, "Shrub"));
    // Waits until the click has reached the dialog object, so that OK doesn't act on the earlier
    // node. The index is tested first, as -1 would be no valid position in the nodes.
    ASSERT_TRUE(input.WaitFor([&] { return dialog.m_selected >= 0 && dialog.m_tree.m_nodes[dialog.m_selected].label == "Shrub"; }));
    ASSERT_TRUE(ClickOk());
    ASSERT_TRUE(input.WaitFor([&] { return !window->IsShown(); }));
    EXPECT_EQ(window->GetReturnCode(), wxID_OK);
    EXPECT_EQ(dialog.GetSubcategoryID(), shrub);
    // Still only the message from the refused group node, so the accepted OK was silent.
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_P(ChooserWindows, AddObjectBringsThePresetBackAndTakesWhatIsTyped)
{
    adder = std::make_unique<CDlgAddObject>(nullptr);
    CDlgAddObject& dialog = *adder;
    dialog.SetCategoryID(1);
    dialog.SetSubcategoryID(shrub);
    dialog.OnInitDialog();
    window = HvCreateAddObjectWindow(nullptr, dialog);
    ASSERT_TRUE(Open("Add Object")) << input.Error();
    auto* tree = dynamic_cast<wxTreeCtrl*>(window->FindWindow(CDlgAddObject::kIdcTree));
    ASSERT_NE(tree, nullptr);
    // The tree is not expanded by the test: the preset alone must select Shrub.
    ASSERT_TRUE(input.WaitFor([&] { return tree->GetItemText(tree->GetSelection()) == "Shrub"; }));
    ASSERT_TRUE(ClickItem(tree, "Plants"));
    ASSERT_TRUE(input.WaitFor([&] { return m_messages.size() == 1; }));
    EXPECT_EQ(m_messages[0].caption, "Invalid Selection");
    // Waits again after the message, because the control's selection may return to the preset only
    // after the message was recorded.
    ASSERT_TRUE(input.WaitFor([&] { return tree->GetItemText(tree->GetSelection()) == "Shrub"; }));
    auto* common = window->FindWindow(CDlgAddObject::kIdcCommonName);
    // A click 20 pixels inside the left edge puts the focus in the field; the typed keys go to
    // whichever control has it.
    ASSERT_TRUE(ClickScreen(common->GetScreenRect().GetPosition() + wxPoint(20, common->GetSize().y / 2)));
    ASSERT_TRUE(input.Type("Dog rose"));
    ASSERT_TRUE(ClickOk());
    // The second message shows that the typed common name was taken and only the SKU is still
    // wanted.
    ASSERT_TRUE(input.WaitFor([&] { return m_messages.size() == 2; }));
    EXPECT_EQ(m_messages[1].text, "You must enter an SKU.");
    auto* sku = window->FindWindow(CDlgAddObject::kIdcSKU);
    ASSERT_TRUE(ClickScreen(sku->GetScreenRect().GetPosition() + wxPoint(20, sku->GetSize().y / 2)));
    ASSERT_TRUE(input.Type("R-100"));
    ASSERT_TRUE(ClickOk());
    ASSERT_TRUE(input.WaitFor([&] { return !window->IsShown(); }));
    EXPECT_EQ(dialog.GetCommonName(), "Dog rose");
    EXPECT_EQ(dialog.GetSKU(), "R-100");
    // The click on Plants did not change the result, which is still the preset's subcategory.
    EXPECT_EQ(dialog.GetSubcategoryID(), shrub);
}

} // namespace

DB_TEST_ENGINES(ChooserWindows);
