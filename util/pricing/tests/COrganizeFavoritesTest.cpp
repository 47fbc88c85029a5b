// Organize Favorites without a window, on both engines: the tree as it is
// read, what a selection shows, new and renamed folders, moves of entries and
// folders (and the refused ones), deleting an entry and a folder's whole
// subtree, the root folder's refusals and the context menus.
#include <string>
#include <vector>

#include "platform/PfLocale.h"
#include "util/pricing/COrganizeFavorites.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/pricing/tests/SearchFixture.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;

namespace {

// The small dialogs as a person answers them.
class AnsweringViews : public ISearchDialogViews {
public:
    // Takes the place of the current views for as long as the object lives and puts the earlier
    // ones back at the end, so a dialog opened inside a call of the code under test is answered in
    // place, without a window.
    AnsweringViews() { previous = SetSearchDialogViews(this); }
    ~AnsweringViews() override { SetSearchDialogViews(previous); }
    // The dialogs these tests never need end at once with 2, the value the two answering ones
    // below also give when OnOK yields no result.
    int RunSearch(CSearch&) override { return 2; }
    int RunAddToFavorites(CAddToFavorites&) override { return 2; }
    // Plays the dialog in the order a person would: set up, type the name, press OK. OnOK may
    // return nothing, and as nobody is there to try again, that ends with 2.
    int RunCreateNewFolder(CCreateNewFavoritesFolder& d) override
    {
        d.OnInitDialog();
        d.OnTextChanged(newFolder);
        const std::optional<int> end = d.OnOK();
        return end ? *end : 2;
    }
    // Selects by label, writing the tree's selection directly. With equal labels the last one
    // wins; with no match the selection OnInitDialog left stays, and OK acts on that.
    int RunFavoritesBrowse(CFavoritesBrowse& d) override
    {
        d.OnInitDialog();
        for (size_t i = 0; i < d.m_tree.m_nodes.size(); ++i)
            if (d.m_tree.m_nodes[i].label == browseTo)
                d.m_tree.m_selected = static_cast<int>(i);
        const std::optional<int> end = d.OnOK();
        return end ? *end : 2;
    }
    int RunSelectFavorite(CSelectFavorite&) override { return 2; }
    int RunSelectPicker(CDlgSelectPicker&) override { return 2; }
    int RunCareInfoChooser(CCareInfoChooser&) override { return 2; }
    int RunChooseProject(CChooseProject&) override { return 2; }
    ISearchDialogViews* previous = nullptr;
    // Both must be set before the dialog call that uses them, since the answer is given inside
    // that call.
    std::string newFolder, browseTo;
};

// Adds rows straight to the database and then reads them back through the dialog. A test therefore
// adds its folders and entries first and calls OnInitDialog after.
class Organize : public SearchDbTest {
protected:
    int TopFolder() { return Count("select FolderID from Favorites where ParentID is null"); }
    // The date is fixed and one day before that of AddEntry, so a test can tell which of the two
    // the information text shows. Returns the new FolderID.
    int AddFolder(int parent, const std::string& name)
    {
        CSqlConnection c = Open(eDatabase::Object);
        CSqlCommand cmd("insert into Favorites (ParentID, Name, CreateDate) values (@ParentID, @Name, @CreateDate)", c);
        cmd.AddParameter("@ParentID", parent);
        cmd.AddParameter("@Name", name);
        cmd.AddParameter("@CreateDate", CSqlDateTime::Parse("2026-03-14 10:00:00"));
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    int AddEntry(int folder, int object)
    {
        CSqlConnection c = Open(eDatabase::Object);
        CSqlCommand cmd("insert into FavoritesDetail (FolderID, ObjectID, PictureID, CreateDate) values (@F, @O, 0, "
                        "@D)",
                        c);
        cmd.AddParameter("@F", folder);
        cmd.AddParameter("@O", object);
        cmd.AddParameter("@D", CSqlDateTime::Parse("2026-03-15 10:00:00"));
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // Returns the first living node with the label, or -1. Nodes that are no longer alive are
    // passed over, so the label of a deleted folder gives -1. Labels should be unique among the
    // living nodes of a test.
    int Node(const COrganizeFavorites& d, const std::string& label)
    {
        for (size_t i = 0; i < d.Nodes().size(); ++i)
            if (d.Nodes()[i].alive && d.Nodes()[i].label == label)
                return static_cast<int>(i);
        return -1;
    }
    // Needs a valid index, so a -1 from Node must not reach it. The labels come in tree order,
    // which the move test relies on.
    std::vector<std::string> Children(const COrganizeFavorites& d, int node)
    {
        std::vector<std::string> out;
        for (int c : d.Nodes()[node].children)
            out.push_back(d.Nodes()[c].label);
        return out;
    }
    int Int(const std::string& sql) { return Count(sql); }
    AnsweringViews views;
};

TEST_P(Organize, TheTreeOpensOnTheRootAndAnEntryShowsItsDateNamesAndButtons)
{
    CRegistry().SetShowSymbolAs(0);
    const int root = TopFolder();
    const int shade = AddFolder(root, "Shade Trees");
    const int oak = AddPlant({.common = "Oak", .botanical = "Quercus"});
    Exec(eDatabase::Object, "update Objects set Classification = 'Tree' where ObjectID = " + std::to_string(oak));
    AddEntry(shade, oak);
    const int loop = AddFolder(root, "Loop");
    // The folder is now its own parent and no longer hangs below the root. Following its ParentID
    // would never end, and it must not turn up as a second top either.
    Exec(eDatabase::Object, "update Favorites set ParentID = FolderID where FolderID = " + std::to_string(loop));
    COrganizeFavorites d;
    d.OnInitDialog();
    ASSERT_EQ(d.Tops().size(), 1u);
    EXPECT_EQ(d.Nodes()[d.GetRoot()].label, "Favorites");
    EXPECT_EQ(d.GetSelected(), d.GetRoot());
    EXPECT_TRUE(d.Nodes()[d.GetRoot()].expanded);
    EXPECT_EQ(Children(d, d.GetRoot()), std::vector<std::string>{"Shade Trees"}) << "a folder of its own is not shown";
    EXPECT_TRUE(d.m_createEnabled);
    EXPECT_FALSE(d.m_renameEnabled || d.m_moveEnabled || d.m_removeEnabled);

    const int entry = Node(d, "Oak");
    ASSERT_NE(entry, -1);
    // AddEntry stored 0 as PictureID; the node gives it as -1.
    EXPECT_EQ(d.Nodes()[entry].item.GetPictureID(), -1);
    d.OnSelChanged(entry);
    EXPECT_FALSE(d.m_createEnabled || d.m_renameEnabled);
    EXPECT_TRUE(d.m_moveEnabled && d.m_removeEnabled);
    // Formatted with the user's locale, as the expected text has to match whatever date order the
    // machine uses.
    const std::string date = *PfLocale::User().FormatDate(2026, 3, 15, PfDateStyle::Short);
    EXPECT_EQ(d.m_info, "Date Created:\n\n" + date + "\nBotanical Name: Quercus\nClassification: Tree");
    d.OnSelChanged(Node(d, "Shade Trees"));
    EXPECT_EQ(d.m_info, "Date Created:\n\n" + *PfLocale::User().FormatDate(2026, 3, 14, PfDateStyle::Short));
    EXPECT_TRUE(d.m_createEnabled && d.m_renameEnabled && d.m_moveEnabled && d.m_removeEnabled);
}

TEST_P(Organize, CreatedAndRenamedFoldersAreStoredAndAnEmptyNameIsRefused)
{
    COrganizeFavorites d;
    d.OnInitDialog();
    // OnCreateFolder opens the name dialog itself, so the name has to be ready by now.
    views.newFolder = "Shade Trees";
    d.OnCreateFolder();
    const int made = d.GetSelected();
    ASSERT_NE(made, d.GetRoot());
    EXPECT_EQ(d.Nodes()[made].label, "Shade Trees");
    const int id = d.Nodes()[made].item.GetFolderID();
    // The root was selected when the folder was created, so it is the parent.
    EXPECT_EQ(Int("select ParentID from Favorites where FolderID = " + std::to_string(id)), TopFolder());
    EXPECT_FALSE(d.OnEndLabelEdit(made, "", false));
    // A name of blanks alone counts as empty.
    EXPECT_FALSE(d.OnEndLabelEdit(made, "   ", false));
    EXPECT_EQ(d.Nodes()[made].label, "Shade Trees");
    EXPECT_EQ(Int("select count(*) from Favorites where Name = 'Shade Trees'"), 1);
    EXPECT_TRUE(d.OnBeginLabelEdit(made));
    // The quote would end an SQL string early, and % and _ are wildcards in LIKE; the name has to
    // arrive in the table character for character.
    EXPECT_TRUE(d.OnEndLabelEdit(made, "Sun's 100% _Trees_", false));
    EXPECT_EQ(Int("select count(*) from Favorites where Name = 'Sun''s 100% _Trees_'"), 1);
    // The last argument marks a cancelled edit: the call still returns true, but the typed text is
    // dropped.
    EXPECT_TRUE(d.OnEndLabelEdit(made, "ignored", true));
    EXPECT_EQ(d.Nodes()[made].label, "Sun's 100% _Trees_");
}

TEST_P(Organize, EntriesAndFoldersMoveAndTheRefusedMovesSayWhy)
{
    const int root = TopFolder();
    const int a = AddFolder(root, "A");
    const int b = AddFolder(root, "B");
    AddFolder(a, "A1");
    const int rose = AddPlant({.common = "Rose"});
    const int item = AddEntry(a, rose);
    COrganizeFavorites d;
    d.OnInitDialog();
    const int entry = Node(d, "Rose");
    d.MoveItem(entry, Node(d, "A"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Cannot move Rose: The destination folder is the same as the source folder.");
    d.OnDrop(entry, Node(d, "B"));
    EXPECT_EQ(Int("select FolderID from FavoritesDetail where ItemID = " + std::to_string(item)), b);
    EXPECT_EQ(Children(d, Node(d, "B")), std::vector<std::string>{"Rose"});
    // The node keeps its index through the move and ends up selected.
    EXPECT_EQ(d.GetSelected(), entry);
    d.OnDrop(Node(d, "A"), entry); // onto an entry: nothing
    EXPECT_EQ(Int("select ParentID from Favorites where FolderID = " + std::to_string(a)), root);
    // A folder never moves into itself or below itself.
    d.MoveItem(Node(d, "A"), Node(d, "A1"));
    d.MoveItem(Node(d, "A"), Node(d, "A"));
    // One message from the move into the same folder and one for each of these two; the drop onto
    // an entry added none.
    EXPECT_EQ(m_messages.size(), 3u);
    EXPECT_EQ(Int("select ParentID from Favorites where FolderID = " + std::to_string(a)), root);
    // Onto its parent: it comes last there.
    d.MoveItem(Node(d, "A"), d.GetRoot());
    // Unlike an entry, a folder may be moved to the parent it already has: A stood before B and
    // now follows it.
    EXPECT_EQ(Children(d, d.GetRoot()), (std::vector<std::string>{"B", "A"}));
    // B takes its content along, giving Favorites, A, A1, B, Rose from the top down.
    d.MoveItem(Node(d, "B"), Node(d, "A1"));
    EXPECT_EQ(Int("select ParentID from Favorites where FolderID = " + std::to_string(b)),
              d.Nodes()[Node(d, "A1")].item.GetFolderID());
    EXPECT_EQ(Children(d, Node(d, "A1")), std::vector<std::string>{"B"});
    // Move To Folder picks the target in the browser.
    views.browseTo = "Favorites";
    // OnMoveToFolder works on the selected node, so the entry is selected first.
    d.OnSelChanged(Node(d, "Rose"));
    d.OnMoveToFolder();
    EXPECT_EQ(Int("select FolderID from FavoritesDetail where ItemID = " + std::to_string(item)), root);
}

TEST_P(Organize, DeletingAFolderRemovesItsWholeSubtreeAndAnEntryOnlyItself)
{
    const int root = TopFolder();
    const int a = AddFolder(root, "A");
    const int a1 = AddFolder(a, "A1");
    const int a2 = AddFolder(a1, "A2");
    const int only = AddPlant({.common = "Only here"});
    const int kept = AddPlant({.common = "Kept"});
    AddEntry(a2, only);
    AddEntry(a, kept);
    // The same plant is filed twice, in A and in the root. Only the row in A may go with the
    // folder.
    const int elsewhere = AddEntry(root, kept);
    COrganizeFavorites d;
    d.OnInitDialog();
    d.OnSelChanged(Node(d, "A"));
    m_ui.answer = PfMessageAnswer::No;
    d.OnDelete();
    // Answered No, nothing goes: the root, A, A1 and A2 are still there.
    EXPECT_EQ(Int("select count(*) from Favorites"), 4);
    m_ui.answer = PfMessageAnswer::Yes;
    d.OnDelete();
    EXPECT_EQ(m_messages.back().text, "Are you sure you wish to delete this folder and all of its contents?");
    EXPECT_EQ(Int("select count(*) from Favorites"), 1);
    // Of three entries, those in A2 and A are gone and the one in the root is left.
    EXPECT_EQ(Int("select count(*) from FavoritesDetail"), 1);
    EXPECT_EQ(d.GetSelected(), d.GetRoot());
    EXPECT_EQ(Node(d, "A2"), -1);
    EXPECT_EQ(Int("select count(*) from FavoritesDetail where ObjectID = " + std::to_string(only)), 0)
        << "filed only there, it is no favourite any more";
    EXPECT_EQ(Int("select count(*) from FavoritesDetail where ObjectID = " + std::to_string(kept)), 1);
    // The label is unique only now that the node in A is gone, so this finds the entry in the
    // root.
    d.OnSelChanged(Node(d, "Kept"));
    d.OnDelete();
    EXPECT_EQ(m_messages.back().text, "Are you sure you want to delete this item?");
    EXPECT_EQ(Int("select count(*) from FavoritesDetail where ItemID = " + std::to_string(elsewhere)), 0);
    EXPECT_EQ(Children(d, d.GetRoot()), std::vector<std::string>{});
    (void)a1;
}

TEST_P(Organize, TheRootFolderCannotBeDraggedOrDeletedAndHasNoMenu)
{
    const int root = TopFolder();
    AddFolder(root, "A");
    const int plant = AddPlant({.common = "Rose"});
    AddEntry(root, plant);
    COrganizeFavorites d;
    d.OnInitDialog();
    EXPECT_FALSE(d.OnBeginDrag(d.GetRoot()));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "You cannot move the Favorites root folder.");
    EXPECT_TRUE(d.OnBeginDrag(Node(d, "A")));
    EXPECT_EQ(d.OnContextMenu(d.GetRoot()), COrganizeFavorites::kMenuNone);
    EXPECT_EQ(d.OnContextMenu(Node(d, "A")), COrganizeFavorites::kMenuFolder);
    EXPECT_EQ(d.OnContextMenu(Node(d, "Rose")), COrganizeFavorites::kMenuFavorite);
    // Asking for the menu also selects the node it was asked for.
    EXPECT_EQ(d.GetSelected(), Node(d, "Rose"));
    EXPECT_FALSE(d.OnBeginLabelEdit(Node(d, "Rose")));
    d.OnSelChanged(d.GetRoot());
    d.OnDelete();
    // The root and A both remain.
    EXPECT_EQ(Int("select count(*) from Favorites"), 2);
}

} // namespace

// A TEST_P body runs only for the parameters its suite is instantiated with, so without this line
// none of the tests above would run.
DB_TEST_ENGINES(Organize);
