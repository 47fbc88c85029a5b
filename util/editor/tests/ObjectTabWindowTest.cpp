// The object tabs in the catalogue editor's window as a person uses them, on
// both engines: a click on an object shows the five tabs; typing in the
// Information tab stores the width at once and Go refuses a text that is no
// web address; in the Images tab a click on the first slot stores the chosen
// picture as the default, shows it, and its Add To Favorites files it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include "tests/support/halvern/DbFixture.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/COECategoryWindow.h"
#include "util/editor/COEMainWindow.h"
#include "util/editor/COEObjectTabWindow.h"
#include "util/pricing/CFavorites.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/shared/CHvUIBmp.h"
#include "util/sql/CRegistry.h"

#include <X11/Xlib.h>

namespace {

using eDatabase = HvDbSchema::eDatabase;

// Drives the editor's real window with X mouse and key input, then checks the outcome both in the
// widgets and in the database. The fixture seeds one category, subcategory and object, and its
// helpers turn a widget, tab or tree item into a click measured from the top window. A test must
// open the window and find its X id before it can click. Input takes effect only as events are
// handled, so the tests poll for a result before the next step relies on it.
const testing::Environment* const kToolkit =
    testing::AddGlobalTestEnvironment(new PfWxTestEnvironment("halvern_editor_windows_tests"));

// Add To Favorites as a person confirms it on the root folder.
class FilingViews : public ISearchDialogViews {
public:
    // Registers itself and keeps the views that were set before. The destructor puts those back,
    // also when a failed assertion leaves the test early.
    FilingViews() { previous = SetSearchDialogViews(this); }
    ~FilingViews() override { SetSearchDialogViews(previous); }
    int RunSearch(CSearch&) override { return 2; }
    // Nothing happens between the dialog's start and its OK, so whatever OnInitDialog selects is
    // what gets filed. An OnOK that yields no value is answered with 2, like the views that open
    // nothing.
    int RunAddToFavorites(CAddToFavorites& d) override
    {
        d.OnInitDialog();
        const std::optional<int> end = d.OnOK();
        return end ? *end : 2;
    }
    int RunCreateNewFolder(CCreateNewFavoritesFolder&) override { return 2; }
    int RunFavoritesBrowse(CFavoritesBrowse&) override { return 2; }
    int RunSelectFavorite(CSelectFavorite&) override { return 2; }
    int RunSelectPicker(CDlgSelectPicker&) override { return 2; }
    int RunCareInfoChooser(CCareInfoChooser&) override { return 2; }
    int RunChooseProject(CChooseProject&) override { return 2; }
    ISearchDialogViews* previous = nullptr;
};

class ObjectTabWindow : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        ASSERT_TRUE(input.Ok()) << input.Error();
        // The window runs in the test's own process, so every wait has to let the toolkit handle
        // events. Without this pump a WaitFor would poll a window that never reacts.
        input.SetPump([] { PfWxPump(1); });
        db = Open(eDatabase::Object);
        Exec(eDatabase::Object, "insert into Categories (CategoryID, Category, Updateable) values (90, 'Aaa Test', 1)");
        CSqlCommand sub("insert into Subcategories (CategoryID, Subcategory, ImagePath, Updateable) values (90, "
                        "'Hedges', @Path, 1)",
                        db);
        // This folder is stored as the subcategory's ImagePath, and the picture test saves its
        // file here.
        folder = Folder() + "/hedges";
        std::filesystem::create_directories(folder);
        sub.AddParameter("@Path", folder);
        sub.ExecuteNonQuery();
        // The new subcategory's key links the object to it, so it has to be read before the object
        // is inserted.
        const int subcategory = sub.GetIdentity();
        CSqlCommand obj("insert into Objects (SubcategoryID, CommonName, BotanicalName, Updateable) values (@S, "
                        "'Boxwood', 'Buxus', 1)",
                        db);
        obj.AddParameter("@S", subcategory);
        obj.ExecuteNonQuery();
        objectID = obj.GetIdentity();
    }
    void TearDown() override
    {
        // The window is still null when a test stopped before opening it. Destroy only schedules
        // the deletion of a top-level window; the pump lets it happen before the editor, which the
        // window was built on, is released.
        if (window) {
            window->Finish();
            window->Destroy();
            PfWxPump(5);
        }
        editor.reset();
        db.Close();
        DbTest::TearDown();
    }
    // Reads one column of the test's object as text. The column name is joined into the statement
    // because a parameter can't stand for a name, so pass literals only. A null gives "NULL" and a
    // missing object "no row", which makes a failed comparison readable.
    std::string Column(const std::string& column)
    {
        CSqlCommand cmd("select " + column + " from Objects where ObjectID = @ID", db);
        cmd.AddParameter("@ID", objectID);
        CSqlDataReader r = cmd.ExecuteQuery();
        return r.Read() ? (r.IsDBNull(0) ? std::string("NULL") : r.GetString(0)) : std::string("no row");
    }
    // Looks at direct children only and returns the first with exactly this text, or an invalid
    // item, which callers check with IsOk.
    wxTreeItemId Child(wxTreeItemId parent, const std::string& text) const
    {
        wxTreeCtrl* tree = window->Tree();
        wxTreeItemIdValue cookie;
        for (wxTreeItemId c = tree->GetFirstChild(parent, cookie); c.IsOk(); c = tree->GetNextChild(parent, cookie))
            if (std::string(tree->GetItemText(c).utf8_str()) == text)
                return c;
        return {};
    }
    bool ClickAt(wxWindow* w, wxPoint client, bool twice = false)
    {
        // The click is sent relative to the top window, so the point goes from client to screen
        // and then loses the window's origin. With the window at (100, 50), a screen point of
        // (130, 90) is sent as (30, 40). The geometry is read anew each time, so a moved window
        // does no harm.
        const wxPoint screen = w->ClientToScreen(client);
        const PfXRect r = input.Geometry(top);
        return (twice ? input.DoubleClick(top, screen.x - r.x, screen.y - r.y)
                      : input.Click(top, screen.x - r.x, screen.y - r.y)) &&
               input.Sync(top);
    }
    bool ClickItem(wxTreeItemId item, bool twice)
    {
        wxRect box;
        // The rectangle covers the label alone, so its middle is on the text and not on the
        // expander. An item that isn't on screen has no rectangle and the click fails.
        if (!window->Tree()->GetBoundingRect(item, box, true))
            return false;
        return ClickAt(window->Tree(), box.GetPosition() + wxPoint(box.width / 2, box.height / 2), twice);
    }
    bool ClickMiddle(wxWindow* w) { return ClickAt(w, wxPoint(w->GetClientSize().x / 2, w->GetClientSize().y / 2)); }
    // A click on the notebook's tab index, found by the notebook's own hit test.
    // The tabs are placed once the notebook has been drawn: waited for.
    bool ClickTab(wxNotebook* book, int index)
    {
        wxPoint at(-1, -1);
        input.WaitFor([&] {
            // Probes a grid over the top 40 pixels. A second point 6 right and 3 down must lie on
            // the same tab, which keeps the click off the tab's edge: a first hit at (10, 5)
            // clicks (16, 8).
            for (int y = 2; y < 40; y += 3)
                for (int x = 2; x < book->GetSize().x; x += 4)
                    if (book->HitTest(wxPoint(x, y)) == index && book->HitTest(wxPoint(x + 6, y + 3)) == index) {
                        at = wxPoint(x + 6, y + 3);
                        return true;
                    }
            return false;
        });
        // If no tab was found before the wait ended, the point is still (-1, -1) and nothing is
        // clicked.
        return at.x >= 0 && ClickAt(book, at);
    }
    // Opens the editor and, by the tree, the test's object.
    void OpenObject()
    {
        // Assertions in here only leave this method, so callers wrap it in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        editor = std::make_unique<COEMainDialog>();
        window = new COEMainWindow(nullptr, *editor);
        window->Show();
        PfWxPump(5);
        top = input.WaitForWindow("Database and Price Editor");
        ASSERT_NE(top, 0u) << input.Error();
        // Typed keys go to the focused window, so it needs the focus before any test types.
        ASSERT_TRUE(input.Focus(top));
        ASSERT_TRUE(input.Sync(top));
        wxTreeCtrl* tree = window->Tree();
        const wxTreeItemId category = Child(tree->GetRootItem(), "Aaa Test");
        ASSERT_TRUE(category.IsOk());
        ASSERT_TRUE(ClickItem(category, true));
        // Rows under a collapsed item aren't on screen and can't be clicked, so each level must be
        // open before the next is looked up.
        ASSERT_TRUE(input.WaitFor([&] { return tree->IsExpanded(category); }));
        const wxTreeItemId hedges = Child(category, "Hedges");
        ASSERT_TRUE(hedges.IsOk());
        ASSERT_TRUE(ClickItem(hedges, true));
        ASSERT_TRUE(input.WaitFor([&] { return tree->IsExpanded(hedges); }));
        const wxTreeItemId box = Child(hedges, "Boxwood");
        ASSERT_TRUE(box.IsOk());
        ASSERT_TRUE(ClickItem(box, false));
        ASSERT_TRUE(input.WaitFor([&] { return window->ObjectTabWindow()->IsShown(); }));
    }

    PfXInput input;
    // Owned here, while the window keeps using it; it must outlive the window.
    std::unique_ptr<COEMainDialog> editor;
    // Not owned by a smart pointer: TearDown ends it through Destroy.
    COEMainWindow* window = nullptr;
    // X id of the main window, the origin for every click. It is 0 until the window has been found
    // by its title.
    PfXWindow top = 0;
    CSqlConnection db;
    std::string folder;
    int objectID = 0;
};

TEST_P(ObjectTabWindow, FiveTabsAndTheInformationTabStoresWhatIsTyped)
{
    ASSERT_NO_FATAL_FAILURE(OpenObject());
    COEObjectTabWindow* tabs = window->ObjectTabWindow();
    wxNotebook* book = tabs->Notebook();
    EXPECT_EQ(book->GetId(), 7212);
    // Stops the test on a wrong count, since the loop and the later steps fetch pages by index.
    ASSERT_EQ(book->GetPageCount(), 5u);
    const char* texts[] = {"General", "Information", "Images", "CAD Symbols", "Pricing"};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(book->GetPageText(i), texts[i]);
    auto* general = dynamic_cast<wxStaticText*>(tabs->Page(0)->GetChildren().GetFirst()->GetData());
    ASSERT_NE(general, nullptr);
    EXPECT_NE(general->GetLabel().Find("Boxwood"), wxNOT_FOUND);
    EXPECT_NE(general->GetLabel().Find("not built yet"), wxNOT_FOUND);

    ASSERT_TRUE(ClickTab(book, 1));
    ASSERT_TRUE(input.WaitFor([&] { return book->GetSelection() == 1; }));
    EXPECT_TRUE(editor->ObjectPane().Information().IsVisible());
    auto* width = dynamic_cast<wxTextCtrl*>(tabs->Page(1)->FindWindow(COEInformation::kWidth));
    ASSERT_NE(width, nullptr);
    ASSERT_TRUE(ClickMiddle(width));
    ASSERT_TRUE(input.Type("3 ft"));
    // Polls the database itself, since a prefix such as "3" may be there before the whole text. No
    // save step comes in between.
    ASSERT_TRUE(input.WaitFor([&] { return Column("Width") == "3 ft"; })) << Column("Width");

    wxWindow* go = tabs->Page(1)->FindWindow(COEInformation::kGo);
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->IsEnabled()) << "no web site";
    wxWindow* site = tabs->Page(1)->FindWindow(COEInformation::kWebSite);
    ASSERT_NE(site, nullptr);
    ASSERT_TRUE(ClickMiddle(site));
    ASSERT_TRUE(input.Type("javascript:x"));
    // The text is stored although it is no web address: the check comes with Go, not with typing.
    // Go becomes enabled for any such text.
    ASSERT_TRUE(input.WaitFor([&] { return Column("ContributorWebSite") == "javascript:x"; }));
    ASSERT_TRUE(input.WaitFor([&] { return go->IsEnabled(); }));
    ASSERT_TRUE(ClickMiddle(go));
    // Exactly one message also shows that typing the text raised none.
    ASSERT_TRUE(input.WaitFor([&] { return m_messages.size() == 1; }));
    EXPECT_NE(m_messages[0].text.find("is no web address"), std::string::npos);
    window->Refresh();
    window->Update();
    PfWxPump(10, 20);
    ASSERT_TRUE(input.Sync(top));
    // The engine is part of the name, so the second run doesn't overwrite the first run's picture.
    input.KeepScreenshot(top, std::string("object-information-") + (IsServer() ? "postgresql" : "sqlite") + ".png");
}

TEST_P(ObjectTabWindow, TheFirstSlotTakesAPictureAsDefaultAndFilesItInFavourites)
{
    // Set before the editor exists and kept until the test body ends, so the click on Add To
    // Favorites finds it.
    FilingViews views;
    CHvUIBmp picture;
    // The green value 160 is what the button's pixel is compared with further down.
    picture.SetImage(PfImage(60, 30, PfRgba::Opaque(20, 160, 40)));
    // The chooser below captures this string by reference, so it has to live as long as a slot may
    // be clicked.
    const std::string file = folder + "/box.png";
    ASSERT_TRUE(picture.save(file.c_str(), CHvUIBmp::kPng));
    ASSERT_NO_FATAL_FAILURE(OpenObject());
    COEObjectTabWindow* tabs = window->ObjectTabWindow();
    // The toolkit's file dialog stands in for the person's choice.
    editor->ObjectPane().Images().SetPictureChooser(
        [&](const COEImages::PictureRequest&) { return std::optional(COEImages::PictureChoice{file, 0}); });
    ASSERT_TRUE(ClickTab(tabs->Notebook(), 2));
    ASSERT_TRUE(input.WaitFor([&] { return tabs->Notebook()->GetSelection() == 2; }));
    wxWindow* page = tabs->Page(2);
    auto* slot1 = dynamic_cast<wxBitmapButton*>(page->FindWindow(COEImages::kImage1));
    auto* default1 = dynamic_cast<wxCheckBox*>(page->FindWindow(COEImages::kDefault1));
    wxWindow* favorites1 = page->FindWindow(COEImages::kAddToFavorites1);
    ASSERT_TRUE(slot1 && default1 && favorites1);
    EXPECT_FALSE(default1->IsEnabled());
    ASSERT_TRUE(ClickMiddle(slot1));
    // The box gets ticked without a click on it: the first picture becomes the default by itself.
    ASSERT_TRUE(input.WaitFor([&] { return default1->IsEnabled() && default1->GetValue(); }));
    CSqlCommand row("select PictureFileName, Default from Pictures where ObjectID = @O and PictureIndex = 1", db);
    row.AddParameter("@O", objectID);
    CSqlDataReader r = row.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    // Only the bare file name is stored, as the folder is already the subcategory's ImagePath.
    EXPECT_EQ(r.GetString(0), "box.png");
    EXPECT_TRUE(r.GetBoolean(1));
    r.Close();
    // The button shows the picture: its green stands on the white canvas.
    const wxImage shown = slot1->GetBitmapLabel().ConvertToImage();
    // Samples the middle column 5 rows above the bottom edge. A canvas without the picture would
    // read 255 there, the green of white, instead of 160.
    EXPECT_EQ(shown.GetGreen(shown.GetWidth() / 2, shown.GetHeight() - 5), 160);
    EXPECT_TRUE(favorites1->IsEnabled());
    ASSERT_TRUE(ClickMiddle(favorites1));
    // The count always returns a row, so it is the value 1 that shows the object was filed, and
    // filed once.
    ASSERT_TRUE(input.WaitFor([&] {
        CSqlCommand cmd("select count(*) from FavoritesDetail where ObjectID = @O", db);
        cmd.AddParameter("@O", objectID);
        CSqlDataReader c = cmd.ExecuteQuery();
        return c.Read() && c.GetInt32(0) == 1;
    }));
    window->Refresh();
    window->Update();
    PfWxPump(10, 20);
    ASSERT_TRUE(input.Sync(top));
    input.KeepScreenshot(top, std::string("object-images-") + (IsServer() ? "postgresql" : "sqlite") + ".png");
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(ObjectTabWindow, ACategoryListsItsSubcategoriesSortedAndADoubleClickSelectsOne)
{
    // With the "Hedges" of SetUp, the rows go in out of alphabetical order, so a list in insertion
    // order would fail. "Roses/Climbing" must appear as "Roses", the part before the slash.
    Exec(eDatabase::Object, "insert into Subcategories (CategoryID, Subcategory, Updateable) values (90, 'Annuals', 1)");
    Exec(eDatabase::Object,
         "insert into Subcategories (CategoryID, Subcategory, Updateable) values (90, 'Roses/Climbing', 1)");
    // Opens the window itself, because OpenObject would go on past the category to the object.
    editor = std::make_unique<COEMainDialog>();
    window = new COEMainWindow(nullptr, *editor);
    window->Show();
    PfWxPump(5);
    top = input.WaitForWindow("Database and Price Editor");
    ASSERT_NE(top, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(top));
    ASSERT_TRUE(input.Sync(top));
    const wxTreeItemId category = Child(window->Tree()->GetRootItem(), "Aaa Test");
    ASSERT_TRUE(ClickItem(category, false));
    COECategoryWindow* pane = window->CategoryWindow();
    ASSERT_TRUE(input.WaitFor([&] { return pane->NameBox()->GetValue() == "Aaa Test"; }));
    wxListBox* list = pane->List();
    ASSERT_TRUE(input.WaitFor([&] { return list->GetCount() == 3; }));
    EXPECT_EQ(list->GetString(0), "Annuals");
    EXPECT_EQ(list->GetString(1), "Hedges");
    EXPECT_EQ(list->GetString(2), "Roses");
    // Typing in the name box renames the category and its tree item at once.
    ASSERT_TRUE(input.WaitFor([&] { return pane->IsShown() && pane->NameBox()->IsShown(); }))
        << pane->IsShown() << pane->NameBox()->IsShown();
    ASSERT_TRUE(ClickMiddle(pane->NameBox()));
    ASSERT_TRUE(input.WaitFor([&] { return wxWindow::FindFocus() == pane->NameBox(); }))
        << pane->NameBox()->GetScreenRect().x << "," << pane->NameBox()->GetScreenRect().y;
    // The click left the caret somewhere in the box. End moves it behind the last letter, so the
    // "s" makes "Aaa Tests".
    ASSERT_TRUE(input.Key("End"));
    ASSERT_TRUE(input.Type("s"));
    ASSERT_TRUE(input.WaitFor([&] { return window->Tree()->GetItemText(category) == "Aaa Tests"; }))
        << pane->NameBox()->GetValue() << " shown " << pane->NameBox()->IsShown() << " focus "
        << (wxWindow::FindFocus() == pane->NameBox());
    {
        // The new name is looked for in DisplayName, not in the Category column that SetUp filled.
        CSqlCommand cmd("select DisplayName from Categories where CategoryID = 90", db);
        CSqlDataReader r = cmd.ExecuteQuery();
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.GetString(0), "Aaa Tests");
    }
    // A point of the row "Hedges", found by the list's own hit test.
    wxPoint hedges(-1, -1);
    // Row 1 is "Hedges" after sorting. Both y and y + 6 must hit it, and the click goes between
    // them: a first hit at 20 clicks 23. Without a hit, y stays -1 and the next check stops the
    // test.
    for (int y = 1; y < list->GetClientSize().y && hedges.y < 0; ++y)
        if (list->HitTest(wxPoint(30, y)) == 1 && list->HitTest(wxPoint(30, y + 6)) == 1)
            hedges = wxPoint(30, y + 3);
    ASSERT_GE(hedges.y, 0);
    ASSERT_TRUE(ClickAt(list, hedges, true));
    ASSERT_TRUE(input.WaitFor([&] { return editor->GetShownPane() == COEMainDialog::kPaneSubCategory; }));
    // The double click must also move the tree's selection, so that tree and pane show the same
    // subcategory.
    EXPECT_EQ(window->Tree()->GetItemText(window->Tree()->GetSelection()), "Hedges");
    window->Refresh();
    window->Update();
    PfWxPump(10, 20);
    ASSERT_TRUE(input.Sync(top));
    input.KeepScreenshot(top, std::string("category-pane-") + (IsServer() ? "postgresql" : "sqlite") + ".png");
    EXPECT_TRUE(m_messages.empty());
}

// Instantiates the tests for the engines; without it the TEST_P bodies would never run.
DB_TEST_ENGINES(ObjectTabWindow);

} // namespace
