// The Organize Favorites window as a person uses it, on both engines: the
// entry under "Favorites" selected shows its date, botanical name and
// classification and the picture; "Create Folder" makes "Shade Trees"; the
// entry dragged onto it moves its row there; deleting the folder (Yes)
// removes both rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/treectrl.h>

#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/pricing/CHvSearchWindows.h"
#include "util/pricing/COrganizeFavorites.h"
#include "util/pricing/tests/SearchFixture.h"
#include "util/shared/CHvUIBmp.h"
#include "util/sql/CRegistry.h"

#include <X11/Xlib.h>

using HvDbSchema::eDatabase;

namespace {

// Built during static initialisation, so the toolkit environment is registered before the tests
// run. Googletest owns the pointer from here on and deletes it.
const testing::Environment* const kToolkit =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("halvern_pricing_organize_windows_tests"));

// The new-folder dialog as a person fills it.
class NamingViews : public ISearchDialogViews {
public:
    // Installs this object and keeps the views it replaces, so a local NamingViews covers one
    // test. The nullptr initializer of previous runs before this body and does not undo the
    // assignment.
    NamingViews() { previous = SetSearchDialogViews(this); }
    // Runs even when an ASSERT leaves the test early; otherwise a pointer to a dead stack object
    // would stay installed.
    ~NamingViews() override { SetSearchDialogViews(previous); }
    int RunSearch(CSearch&) override { return 2; }
    int RunAddToFavorites(CAddToFavorites&) override { return 2; }
    // Calls the dialog's handlers in the order a person would trigger them. OnOK gives an empty
    // optional when the dialog stays open; there is no window here to correct the name in, so that
    // ends with 2, like the other dialogs.
    int RunCreateNewFolder(CCreateNewFavoritesFolder& d) override
    {
        d.OnInitDialog();
        d.OnTextChanged("Shade Trees");
        const std::optional<int> end = d.OnOK();
        return end ? *end : 2;
    }
    int RunFavoritesBrowse(CFavoritesBrowse&) override { return 2; }
    int RunSelectFavorite(CSelectFavorite&) override { return 2; }
    int RunSelectPicker(CDlgSelectPicker&) override { return 2; }
    int RunCareInfoChooser(CCareInfoChooser&) override { return 2; }
    int RunChooseProject(CChooseProject&) override { return 2; }
    ISearchDialogViews* previous = nullptr;
};

// Drives the window with X input while the checks read the wx controls and the database. The test
// fills dialog, window and top in that order, and TearDown takes them down in reverse.
class OrganizeWindow : public SearchDbTest {
protected:
    void SetUp() override
    {
        SearchDbTest::SetUp();
        // A skip or a fatal failure in the base SetUp merely returns from that function, so it has
        // to be asked for here.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(input.Ok()) << input.Error();
        // The window lives in this same process, so a wait inside input must let wx handle its
        // events or the awaited change would never come.
        input.SetPump([] { PfWxPump(1); });
    }
    void TearDown() override
    {
        // The window was created on *dialog, so it has to go first. Destroy puts off the deletion
        // of a top-level window to idle time, hence the pump before dialog.reset(). The pointer is
        // null when the test failed before creating the window.
        if (window) {
            window->Destroy();
            PfWxPump(5);
        }
        dialog.reset();
        SearchDbTest::TearDown();
    }
    // Searches depth first below parent, not parent itself, and returns an invalid item when
    // nothing matches. The test looks items up again after a change instead of keeping ids of
    // items that may have been rebuilt.
    wxTreeItemId Find(wxTreeCtrl* tree, wxTreeItemId parent, const std::string& label)
    {
        // One cookie per call, so the recursion into a child does not disturb this level's walk.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie)) {
            if (std::string(tree->GetItemText(c).utf8_str()) == label)
                return c;
            if (wxTreeItemId below = Find(tree, c, label); below.IsOk())
                return below;
        }
        return {};
    }
    wxPoint ScreenOf(wxTreeCtrl* tree, const wxTreeItemId& item)
    {
        wxRect box;
        // True limits the box to the label, so the centre lies on the text and not on the empty
        // part of the row. An item that is not visible has no box and gives (-1, -1).
        if (!tree->GetBoundingRect(item, box, true))
            return wxPoint(-1, -1);
        return tree->ClientToScreen(box.GetPosition() + wxPoint(box.width / 2, box.height / 2));
    }
    bool Click(wxPoint screen)
    {
        // Input takes points relative to the window: with the window at (100, 50), screen point
        // (130, 90) becomes (30, 40). The geometry is read for each click, in case the window has
        // moved.
        const PfXRect r = input.Geometry(top);
        return input.Click(top, screen.x - r.x, screen.y - r.y) && input.Sync(top);
    }
    bool ClickButton(int id)
    {
        wxWindow* b = window->FindWindow(id);
        return b && Click(b->GetScreenRect().GetPosition() + wxPoint(b->GetSize().x / 2, b->GetSize().y / 2));
    }
    int Rows(const std::string& sql) { return Count(sql); }

    PfXInput input;
    std::unique_ptr<COrganizeFavorites> dialog;
    wxDialog* window = nullptr;
    PfXWindow top = 0;
};

// Follows one entry through its life: shown, moved by drag, deleted with its folder. Each step
// needs the state the previous one left, so the preconditions are ASSERTs.
TEST_P(OrganizeWindow, AnEntryIsShownMovedByDragIntoANewFolderAndDeletedWithIt)
{
    NamingViews views;
    CRegistry().SetShowSymbolAs(0);
    const std::string folder = Folder() + "/pictures";
    std::filesystem::create_directories(folder);
    CHvUIBmp picture;
    picture.SetImage(PfImage(80, 40, PfRgba::Opaque(30, 40, 200)));
    ASSERT_TRUE(picture.save((folder + "/oak.png").c_str(), CHvUIBmp::kPng));
    CSqlConnection db = Open(eDatabase::Object);
    const int oak = AddPlant({.common = "Oak", .botanical = "Quercus robur"});
    {
        CSqlCommand sub("update Subcategories set ImagePath = @P where SubcategoryID = 1", db);
        sub.AddParameter("@P", folder);
        sub.ExecuteNonQuery();
        CSqlCommand cls("update Objects set Classification = 'Tree' where ObjectID = @O", db);
        cls.AddParameter("@O", oak);
        cls.ExecuteNonQuery();
        CSqlCommand pic("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason) values (@O, "
                        "'oak.png', 1, -1)",
                        db);
        pic.AddParameter("@O", oak);
        pic.ExecuteNonQuery();
        // The folder without a parent is the root, so the entry starts there whatever FolderID the
        // engine gave it.
        CSqlCommand entry("insert into FavoritesDetail (FolderID, ObjectID, PictureID, CreateDate) select FolderID, "
                          "@O, 0, @D from Favorites where ParentID is null",
                          db);
        entry.AddParameter("@O", oak);
        entry.AddParameter("@D", CSqlDateTime::Now());
        entry.ExecuteNonQuery();
    }
    dialog = std::make_unique<COrganizeFavorites>(nullptr);
    dialog->OnInitDialog();
    window = HvCreateOrganizeFavoritesWindow(nullptr, *dialog);
    window->Show();
    PfWxPump(5);
    top = input.WaitForWindow("Organize Favorites");
    ASSERT_NE(top, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(top));
    ASSERT_TRUE(input.Sync(top));
    auto* tree = dynamic_cast<wxTreeCtrl*>(window->FindWindow(COrganizeFavorites::kIdcTree));
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId entry = Find(tree, tree->GetRootItem(), "Oak");
    ASSERT_TRUE(entry.IsOk());
    ASSERT_TRUE(Click(ScreenOf(tree, entry)));
    auto* info = dynamic_cast<wxStaticText*>(window->FindWindow(COrganizeFavorites::kIdcInfo));
    // The click arrives as an event, so the label changes some time after Click returns and has to
    // be waited for.
    ASSERT_TRUE(input.WaitFor([&] { return info->GetLabel().Find("Quercus robur") != wxNOT_FOUND; }))
        << info->GetLabel();
    EXPECT_TRUE(info->GetLabel().StartsWith("Date Created:"));
    EXPECT_NE(info->GetLabel().Find("Classification: Tree"), wxNOT_FOUND);
    auto* shown = dynamic_cast<wxStaticBitmap*>(window->FindWindow(COrganizeFavorites::kIdcPicture));
    const wxImage image = shown->GetBitmap().ConvertToImage();
    // Samples the middle column three rows above the lower edge; 200 is the blue of the 80 x 40
    // picture saved above.
    EXPECT_EQ(image.GetBlue(image.GetWidth() / 2, image.GetHeight() - 3), 200) << "the picture stands on the bottom";
    EXPECT_FALSE(window->FindWindow(COrganizeFavorites::kIdcCreateFolder)->IsEnabled());

    // A new folder under the root.
    ASSERT_TRUE(Click(ScreenOf(tree, Find(tree, tree->GetRootItem(), "Favorites"))));
    ASSERT_TRUE(input.WaitFor([&] { return window->FindWindow(COrganizeFavorites::kIdcCreateFolder)->IsEnabled(); }));
    ASSERT_TRUE(ClickButton(COrganizeFavorites::kIdcCreateFolder));
    ASSERT_TRUE(input.WaitFor([&] { return Find(tree, tree->GetRootItem(), "Shade Trees").IsOk(); }));
    // Read before the drag, since the wait below asks for the entry by its new FolderID.
    const int shade = Rows("select FolderID from Favorites where Name = 'Shade Trees'");

    // The entry dragged onto it.
    const wxPoint from = ScreenOf(tree, Find(tree, tree->GetRootItem(), "Oak"));
    const wxPoint to = ScreenOf(tree, Find(tree, tree->GetRootItem(), "Shade Trees"));
    const PfXRect r = input.Geometry(top);
    ASSERT_TRUE(input.Drag(top, from.x - r.x, from.y - r.y, to.x - r.x, to.y - r.y));
    ASSERT_TRUE(input.WaitFor([&] {
        return Rows("select count(*) from FavoritesDetail where FolderID = " + std::to_string(shade)) == 1;
    }));
    // The stored row and the tree are waited for separately, as one may change before the other.
    ASSERT_TRUE(input.WaitFor([&] {
        const wxTreeItemId moved = Find(tree, tree->GetRootItem(), "Oak");
        return moved.IsOk() && tree->GetItemParent(moved) == Find(tree, tree->GetRootItem(), "Shade Trees");
    }));

    // Deleted with the folder, after Yes.
    m_ui.answer = PfMessageAnswer::Yes;
    ASSERT_TRUE(Click(ScreenOf(tree, Find(tree, tree->GetRootItem(), "Shade Trees"))));
    ASSERT_TRUE(input.WaitFor([&] { return window->FindWindow(COrganizeFavorites::kIdcRemove)->IsEnabled(); }));
    ASSERT_TRUE(ClickButton(COrganizeFavorites::kIdcRemove));
    ASSERT_TRUE(input.WaitFor([&] { return !Find(tree, tree->GetRootItem(), "Shade Trees").IsOk(); }));
    EXPECT_EQ(Rows("select count(*) from Favorites where Name = 'Shade Trees'"), 0);
    EXPECT_EQ(Rows("select count(*) from FavoritesDetail"), 0);
    window->Refresh();
    window->Update();
    PfWxPump(10, 20);
    ASSERT_TRUE(input.Sync(top));
    // The engine is part of the name, so the second run does not overwrite the first one's
    // picture.
    input.KeepScreenshot(top, std::string("organize-favorites-") + (IsServer() ? "postgresql" : "sqlite") + ".png");
    // The question is recorded as a message too; exactly one means that creating the folder and
    // dragging raised none.
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Are you sure you wish to delete this folder and all of its contents?");
}

} // namespace

DB_TEST_ENGINES(OrganizeWindow);
