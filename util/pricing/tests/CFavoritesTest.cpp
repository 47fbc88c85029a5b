// The favourites dialogs without windows: the folder tree as it is read
// (order, cycles, depth, no or two top folders), filing an object or a
// picture into a folder, new folders, and picking a folder or an entry, on
// both engines.
#include <functional>

#include "util/pricing/CFavorites.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/pricing/tests/SearchFixture.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;

namespace {

// The new-folder dialog as the user fills it: the text typed, then OK until
// it closes or is refused once.
class FakeViews : public ISearchDialogViews {
public:
    // Installs itself for as long as it lives and keeps the views it replaced, so the destructor
    // can put them back.
    FakeViews() { previous = SetSearchDialogViews(this); }
    ~FakeViews() override { SetSearchDialogViews(previous); }
    // Only the new-folder dialog is played through here; the other dialogs return at once without
    // being touched.
    int RunSearch(CSearch&) override { return 2; }
    int RunAddToFavorites(CAddToFavorites&) override { return 2; }
    int RunCreateNewFolder(CCreateNewFavoritesFolder& d) override
    {
        d.OnInitDialog();
        d.OnTextChanged(typed);
        // A refused OK gives no value. A real window would stay open then; this one ends as
        // cancelled, so the caller's modal call returns.
        return d.OnOK().value_or(CCreateNewFavoritesFolder::IDCANCEL);
    }
    int RunFavoritesBrowse(CFavoritesBrowse&) override { return 2; }
    int RunSelectFavorite(CSelectFavorite&) override { return 2; }
    int RunSelectPicker(CDlgSelectPicker&) override { return 2; }
    int RunCareInfoChooser(CCareInfoChooser&) override { return 2; }
    int RunChooseProject(CChooseProject&) override { return 2; }
    // Set by a test before it calls OnAddFolder, and kept between calls, so the same name can be
    // offered twice.
    std::string typed;
    ISearchDialogViews* previous = nullptr;
};

// Rows are written by plain SQL rather than through the dialogs, so a test can also set up trees
// the dialogs wouldn't make. The helpers return the new row's id for use in later rows and checks.
class Favorites : public SearchDbTest {
protected:
    // Count hands back the number the query selects, here an id and not a count. It relies on
    // there being one folder without a parent, so call it before a second one is added.
    int TopFolder() { return Count("select FolderID from Favorites where ParentID is null"); }
    int AddFolder(int parent, const std::string& name)
    {
        CSqlConnection c = Open(eDatabase::Object);
        CSqlCommand cmd("insert into Favorites (ParentID, Name, CreateDate) values (@ParentID, @Name, @CreateDate)", c);
        // -1 stands for no parent and is stored as null, which makes the row a top folder. Other
        // ids go in as given, even ones no folder has.
        if (parent == -1)
            cmd.AddNullParameter("@ParentID");
        else
            cmd.AddParameter("@ParentID", parent);
        cmd.AddParameter("@Name", name);
        cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // Needed for cycles: a folder's id is known only after its insert, so a loop has to be closed
    // by an update.
    void SetParent(int folder, int parent)
    {
        CSqlConnection c = Open(eDatabase::Object);
        CSqlCommand cmd("update Favorites set ParentID = @ParentID where FolderID = @FolderID", c);
        cmd.AddParameter("@ParentID", parent);
        cmd.AddParameter("@FolderID", folder);
        cmd.ExecuteNonQuery();
    }
    int AddEntry(int folder, int object, int picture)
    {
        CSqlConnection c = Open(eDatabase::Object);
        CSqlCommand cmd("insert into FavoritesDetail (FolderID, ObjectID, PictureID, CreateDate)"
                        " values (@FolderID, @ObjectID, @PictureID, @CreateDate)",
                        c);
        cmd.AddParameter("@FolderID", folder);
        cmd.AddParameter("@ObjectID", object);
        // Only -1 becomes null. A picture of 0 is stored as 0, which the tree test uses to check
        // that it's read as no picture.
        if (picture == -1)
            cmd.AddNullParameter("@PictureID");
        else
            cmd.AddParameter("@PictureID", picture);
        cmd.AddParameter("@CreateDate", CSqlDateTime::Now());
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // Pictures of one object differ only in their PictureID, which is all these tests compare.
    int AddPicture(int object)
    {
        CSqlConnection c = Open(eDatabase::Object);
        CSqlCommand cmd("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason, ChangedFlag)"
                        " values (@ObjectID, 'p.jpg', 1, -1, 0)",
                        c);
        cmd.AddParameter("@ObjectID", object);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // Counts over all folders, so an entry written to the wrong folder shows up as well.
    int Entries() { return Count("select count(ItemID) from FavoritesDetail"); }
    // Labels of the tree as "parent label > label", in node order.
    static std::vector<std::string> Shape(const CFavoritesTree& t)
    {
        std::vector<std::string> out;
        // A node's parent is its index in m_nodes, not a folder id; -1 marks a top folder.
        for (const CFavoritesNode& n : t.m_nodes)
            out.push_back((n.parent == -1 ? std::string() : t.m_nodes[n.parent].label + " > ") + n.label);
        return out;
    }
    // Selects the folder of that id in the dialog's tree.
    static void Select(CFavoritesTree& t, int folderID)
    {
        // m_selected is a node index too. An id that isn't in the tree leaves nothing selected.
        t.m_selected = -1;
        for (size_t i = 0; i < t.m_nodes.size(); ++i)
            if (t.m_nodes[i].item.GetFolderID() == folderID)
                t.m_selected = static_cast<int>(i);
    }
    // Installed when the fixture is built and removed with it, so each test has its views in place
    // from the start.
    FakeViews views;
};

} // namespace

// The nodes come as all folders first, depth first and by name within a parent, then the entries
// by label. Shade is inserted before Roses and Beta before Alpha, so insertion order would fail.
TEST_P(Favorites, TreeShowsFoldersByNameThenEntries)
{
    const int top = TopFolder();
    const int shade = AddFolder(top, "Shade");
    const int roses = AddFolder(top, "Roses");
    AddFolder(roses, "Climbing");
    const int b = AddPlant({.common = "Beta", .botanical = "B. bot"});
    const int a = AddPlant({.common = "Alpha", .botanical = "", .spanish = "Alfa"});
    AddEntry(roses, b, -1);
    AddEntry(roses, a, 0);
    // Fixes the labels to common names, which the expected shape and the entries' order depend on.
    CRegistry().SetShowSymbolAs(0);
    CSelectFavorite d(nullptr);
    d.OnInitDialog();
    EXPECT_EQ(Shape(d.m_tree), (std::vector<std::string>{"Favorites", "Favorites > Roses", "Roses > Climbing",
                                                         "Favorites > Shade", "Roses > Alpha", "Roses > Beta"}));
    EXPECT_TRUE(d.m_tree.m_nodes[0].bold);
    EXPECT_FALSE(d.m_tree.m_nodes[1].bold);
    EXPECT_TRUE(d.m_tree.m_nodes[0].expanded);
    EXPECT_EQ(d.m_tree.m_nodes[0].Image(), kImageFolderOpen);
    // Node 3 is Shade, which has no children; node 4 is Alpha, the first entry after the four
    // folders.
    EXPECT_EQ(d.m_tree.m_nodes[3].Image(), kImageFolderClosed);
    EXPECT_EQ(d.m_tree.m_nodes[4].Image(), kImageEntry);
    EXPECT_TRUE(d.m_tree.m_nodes[1].hasChildren);
    EXPECT_FALSE(d.m_tree.m_nodes[3].hasChildren);
    EXPECT_EQ(d.m_tree.m_selected, 0);
    EXPECT_EQ(d.m_tree.m_nodes[4].item.GetPictureID(), -1); // 0 counts as no picture
    (void)shade;

    // A folder is refused; an entry gives its object.
    EXPECT_EQ(d.OnOK(), std::nullopt);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "No object selected. You must select an object.");
    // Node 5 is Beta, whose object is b.
    d.m_tree.m_selected = 5;
    EXPECT_EQ(d.OnOK(), std::optional<int>(CSelectFavorite::IDOK));
    EXPECT_EQ(d.GetObjectID(), b);
    EXPECT_EQ(d.GetPictureID(), -1);
}

TEST_P(Favorites, EntryLabelsFollowTheNamingChoice)
{
    const int top = TopFolder();
    const int a = AddPlant({.common = "Alpha", .botanical = "", .spanish = "Alfa"});
    AddEntry(top, a, -1);
    // 0, 1 and 2 pick the common, botanical and Spanish name. The botanical name is empty here and
    // stays empty, with no fallback to another name; a choice outside the three gives an empty
    // label as well.
    const std::pair<int, const char*> cases[] = {{0, "Alpha"}, {1, ""}, {2, "Alfa"}, {99, ""}, {-1, ""}};
    for (const auto& [choice, label] : cases) {
        SCOPED_TRACE(choice);
        CRegistry().SetShowSymbolAs(choice);
        // A new dialog for each choice, since the labels are made when the tree is loaded.
        CSelectFavorite d(nullptr);
        d.OnInitDialog();
        // An entry with an empty label still has its node.
        ASSERT_EQ(d.m_tree.m_nodes.size(), 2u);
        EXPECT_EQ(d.m_tree.m_nodes[1].label, label);
    }
}

TEST_P(Favorites, FailingEntryReadLeavesTheFoldersShown)
{
    const int top = TopFolder();
    const int roses = AddFolder(top, "Roses");
    AddEntry(roses, AddPlant({.common = "Dog Rose"}), -1);
    // Folders are read from Favorites alone, while entry labels need Objects. Dropping Objects
    // makes the second read fail after the first has succeeded.
    Exec(eDatabase::Object, "drop table Objects");
    CSelectFavorite d(nullptr);
    d.OnInitDialog();
    EXPECT_EQ(m_messages.size(), 1u);
    ASSERT_EQ(Shape(d.m_tree), (std::vector<std::string>{"Favorites", "Favorites > Roses"}));
    // The failure must not cut the setup short: the top folder is still selected and expanded.
    EXPECT_EQ(d.m_tree.SelectedFolderID(), top);
    EXPECT_TRUE(d.m_tree.m_nodes[0].expanded);
}

// A folder is shown only if it can be reached from a top folder. That keeps loops and missing
// parents out and also means loading ends whatever the ParentID values are.
TEST_P(Favorites, CyclesAndStrayParentsShowEachFolderOnce)
{
    const int top = TopFolder();
    const int a = AddFolder(top, "A");
    const int b = AddFolder(a, "B");
    SetParent(a, b); // A and B now parent each other: neither is reached
    const int c = AddFolder(top, "C");
    const int self = AddFolder(top, "Self");
    // A loop of one: the folder is its own parent, so no top folder leads to it.
    SetParent(self, self);
    const int d = AddFolder(c, "D");
    AddFolder(99999, "Stray");
    CFavoritesBrowse dlg(nullptr);
    dlg.OnInitDialog();
    EXPECT_EQ(Shape(dlg.m_tree), (std::vector<std::string>{"Favorites", "Favorites > C", "C > D"}));
    // The folder id already follows the initial selection, before any OK.
    EXPECT_EQ(dlg.GetFolderID(), top);
    (void)d;
    // With the cycle broken, both folders show under the top folder.
    SetParent(a, top);
    CFavoritesBrowse again(nullptr);
    again.OnInitDialog();
    // A brings B back with it, ahead of C by name. Self and Stray are still unreachable and stay
    // out.
    EXPECT_EQ(Shape(again.m_tree),
              (std::vector<std::string>{"Favorites", "Favorites > A", "A > B", "Favorites > C", "C > D"}));
}

TEST_P(Favorites, NoOrTwoTopFolders)
{
    const int top = TopFolder();
    // A null parent, so this is a second top folder beside the one the database starts with.
    const int second = AddFolder(-1, "Another");
    CFavoritesBrowse two(nullptr);
    two.OnInitDialog();
    ASSERT_EQ(two.m_tree.m_nodes.size(), 2u);
    EXPECT_EQ(two.m_tree.m_nodes[0].label, "Another"); // by name
    EXPECT_TRUE(two.m_tree.m_nodes[0].bold && two.m_tree.m_nodes[1].bold);
    // The initial selection is the first node, so the name order decides it, not the age of the
    // folder.
    EXPECT_EQ(two.GetFolderID(), second);

    // With no folders at all, both dialogs have to open with an empty tree and refuse OK instead
    // of reaching for a first node.
    Exec(eDatabase::Object, "delete from Favorites");
    CFavoritesBrowse none(nullptr);
    none.OnInitDialog();
    EXPECT_TRUE(none.m_tree.m_nodes.empty());
    EXPECT_EQ(none.OnOK(), std::nullopt); // nothing to choose
    EXPECT_EQ(none.GetFolderID(), -1);
    CSelectFavorite empty(nullptr);
    empty.OnInitDialog();
    EXPECT_TRUE(empty.m_tree.m_nodes.empty());
    EXPECT_EQ(empty.OnOK(), std::nullopt);
    (void)top;
}

// A load that called itself once per level would need 100,000 nested calls here and could exhaust
// the stack.
TEST_P(Favorites, DeepChainLoadsWithoutRecursion)
{
    // 100,000 folders, each the parent of the next, a thousand rows a
    // statement with their ids given, so that a server takes them quickly.
    {
        // The connection and transaction live in this inner scope, so they are gone before the
        // dialog reads the folders.
        CSqlConnection c = Open(eDatabase::Object);
        CSqlTransaction tx(c);
        CSqlCommand cmd(c);
        const int top = TopFolder();
        // The given ids start well above the top folder's, so none of them collides with it.
        const int first = top + 1000;
        for (int block = 0; block < 100; ++block) {
            std::string sql = "insert into Favorites (FolderID, ParentID, Name) values ";
            for (int k = 0; k < 1000; ++k) {
                const std::string n = std::to_string(k);
                // Builds "(@F0, @P0, @N0), (@F1, @P1, @N1)" and so on; only the first group goes
                // without the comma.
                sql += (k ? ", (@F" : "(@F") + n + ", @P" + n + ", @N" + n + ")";
            }
            cmd.SetStatement(sql);
            for (int k = 0; k < 1000; ++k) {
                // The folder's place in the whole chain: block 2, k 5 is folder 2005, with id
                // first + 2005 and parent first + 2004.
                const int i = block * 1000 + k;
                const std::string n = std::to_string(k);
                cmd.AddParameter("@F" + n, first + i);
                // Folder 0 hangs under the top folder and ties the chain to the tree; without that
                // link no folder of it would be shown.
                cmd.AddParameter("@P" + n, i == 0 ? top : first + i - 1);
                cmd.AddParameter("@N" + n, "F" + std::to_string(i));
            }
            cmd.ExecuteNonQuery();
        }
        tx.Commit();
    }
    CFavoritesBrowse d(nullptr);
    d.OnInitDialog();
    // The 100,000 folders and the top one.
    ASSERT_EQ(d.m_tree.m_nodes.size(), 100001u);
    EXPECT_EQ(d.m_tree.m_nodes.back().label, "F99999");
    // In a single chain folder Fn is node n + 1, so F99999 is node 100000 and its parent F99998 is
    // node 99999.
    EXPECT_EQ(d.m_tree.m_nodes.back().parent, 99999);
}

TEST_P(Favorites, AddingAnObjectOnceToEachFolder)
{
    const int top = TopFolder();
    const int other = AddFolder(top, "Other");
    const int rose = AddPlant({.common = "Dog Rose"});
    CAddToFavorites d(nullptr);
    d.SetObjectID(rose);
    d.OnInitDialog();
    EXPECT_EQ(d.m_commonName, "Dog Rose");
    EXPECT_TRUE(d.m_okEnabled);
    EXPECT_EQ(d.OnOK(), std::optional<int>(CAddToFavorites::IDOK)); // the top folder is selected
    EXPECT_EQ(Count("select count(ItemID) from FavoritesDetail where ObjectID = " + std::to_string(rose)), 1);
    // GetNewItemID names the row just written, which lies in the folder that was selected.
    EXPECT_EQ(Count("select FolderID from FavoritesDetail where ItemID = " + std::to_string(d.GetNewItemID())), top);

    CAddToFavorites again(nullptr);
    again.SetObjectID(rose);
    again.OnInitDialog();
    // Refused because the object is already in the selected top folder. The dialog stays usable,
    // so choosing another folder below lets the same one succeed.
    EXPECT_EQ(again.OnOK(), std::nullopt);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "This object already exists in this folder. Please select another folder.");
    Select(again.m_tree, other);
    EXPECT_EQ(again.OnOK(), std::optional<int>(CAddToFavorites::IDOK));
    // One row in each folder: the rule against duplicates holds per folder, not for the whole
    // tree.
    EXPECT_EQ(Entries(), 2);
}

TEST_P(Favorites, PicturesJoinTheObjectsEntry)
{
    const int top = TopFolder();
    const int rose = AddPlant({.common = "Dog Rose"});
    const int p1 = AddPicture(rose);
    const int p2 = AddPicture(rose);
    // An entry for the object alone, its PictureID null.
    const int plain = AddEntry(top, rose, -1);

    // Files through a new dialog, as a user would each time, with the top folder selected by
    // default. Gives back OK's answer and the id of the entry it wrote or changed.
    auto file = [&](int object, int picture) {
        CAddToFavorites d(nullptr);
        d.SetObjectID(object);
        d.SetPictureID(picture);
        d.OnInitDialog();
        const std::optional<int> r = d.OnOK();
        return std::make_pair(r, d.GetNewItemID());
    };
    // The entry without a picture takes the picture instead of a second row.
    EXPECT_EQ(file(rose, p1), std::make_pair(std::optional<int>(1), plain));
    EXPECT_EQ(Entries(), 1);
    EXPECT_EQ(Count("select PictureID from FavoritesDetail where ItemID = " + std::to_string(plain)), p1);
    // The same picture again is refused; the object alone is refused too.
    EXPECT_EQ(file(rose, p1).first, std::nullopt);
    // The entry has a picture by now, yet it still counts as the object's entry, so filing the
    // object alone adds nothing.
    EXPECT_EQ(file(rose, -1).first, std::nullopt);
    EXPECT_EQ(Entries(), 1);
    // Another picture is a new entry; given only a picture, its object is filed.
    const auto second = file(-1, p2);
    EXPECT_EQ(second.first, std::optional<int>(1));
    EXPECT_EQ(Entries(), 2);
    EXPECT_EQ(Count("select ObjectID from FavoritesDetail where ItemID = " + std::to_string(second.second)), rose);
}

TEST_P(Favorites, NoObjectOrNoFolderWritesNothing)
{
    {
        CAddToFavorites d(nullptr);
        d.OnInitDialog();
        EXPECT_EQ(d.m_commonName, "No Object");
        EXPECT_FALSE(d.m_okEnabled);
        // The message comes from OnInitDialog already; the user is told before trying OK.
        ASSERT_EQ(m_messages.size(), 1u);
        EXPECT_EQ(m_messages[0].text, "You must select a picture or object to add to favorites.");
        // OnOK is called although the button is disabled: the refusal must not rest on the button
        // alone.
        EXPECT_EQ(d.OnOK(), std::nullopt);
    }
    {
        CAddToFavorites d(nullptr);
        d.SetObjectID(424242); // no such object
        d.OnInitDialog();
        EXPECT_FALSE(d.m_okEnabled);
        EXPECT_EQ(d.OnOK(), std::nullopt);
    }
    const int rose = AddPlant({.common = "Dog Rose"});
    CAddToFavorites d(nullptr);
    d.SetObjectID(rose);
    d.OnInitDialog();
    d.m_tree.m_selected = -1; // nothing chosen in the tree
    // The two blocks above left messages behind, and the check below counts exactly one.
    m_messages.clear();
    EXPECT_EQ(d.OnOK(), std::nullopt);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "No folder selected. You must select a folder.");
    // Without a selected folder there is no parent for a new one, so the top folder must remain
    // the only row in Favorites.
    d.OnAddFolder();
    EXPECT_EQ(Entries(), 0);
    EXPECT_EQ(Count("select count(FolderID) from Favorites"), 1);
}

TEST_P(Favorites, FailingDatabaseIsShownAndAddToFavoritesStays)
{
    const int rose = AddPlant({.common = "Dog Rose"});
    CAddToFavorites d(nullptr);
    d.SetObjectID(rose);
    d.OnInitDialog();
    ASSERT_TRUE(d.m_okEnabled);
    // Dropped only after OnInitDialog, so the dialog opens normally and it is OK that meets the
    // failure.
    Exec(eDatabase::Object, "drop table FavoritesDetail");
    m_messages.clear();
    EXPECT_EQ(d.OnOK(), std::nullopt);
    EXPECT_EQ(m_messages.size(), 1u);
    // The id stays at -1, so a caller can't take the failed attempt for a new entry.
    EXPECT_EQ(d.GetNewItemID(), -1);
}

TEST_P(Favorites, NewFoldersGoUnderTheSelectedOneWithUniqueNames)
{
    const int top = TopFolder();
    const int rose = AddPlant({.common = "Dog Rose"});
    CAddToFavorites d(nullptr);
    d.SetObjectID(rose);
    d.OnInitDialog();
    views.typed = "Shade plants";
    // Runs the new-folder dialog through views, which types the name and presses OK; the new
    // folder then joins the open tree without a reload.
    d.OnAddFolder();
    ASSERT_EQ(d.m_tree.m_nodes.size(), 2u);
    const CFavoritesNode& added = d.m_tree.m_nodes[1];
    EXPECT_EQ(added.label, "Shade plants");
    EXPECT_EQ(added.parent, 0);
    EXPECT_FALSE(added.bold);
    EXPECT_TRUE(d.m_tree.m_nodes[0].hasChildren);
    EXPECT_TRUE(d.m_tree.m_nodes[0].expanded);
    // Copied out now, because adding more nodes below may move them and leave the reference added
    // dangling.
    const int shade = added.item.GetFolderID();
    EXPECT_EQ(Count("select ParentID from Favorites where FolderID = " + std::to_string(shade)), top);

    // The same name under the same parent is refused; under another it is taken.
    m_messages.clear();
    // The selection is still the top folder and typed is unchanged, so this asks for the same name
    // under the same parent.
    d.OnAddFolder();
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "A folder by this name already exists. Please select another name.");
    EXPECT_EQ(d.m_tree.m_nodes.size(), 2u);
    // Makes "Shade plants" itself the parent; a folder of that name inside it is allowed, since
    // names need to be unique only among siblings.
    d.m_tree.m_selected = 1;
    d.OnAddFolder();
    EXPECT_EQ(d.m_tree.m_nodes.size(), 3u);

    // Filing into the new folder.
    d.m_tree.m_selected = 1;
    EXPECT_EQ(d.OnOK(), std::optional<int>(CAddToFavorites::IDOK));
    EXPECT_EQ(Count("select FolderID from FavoritesDetail where ObjectID = " + std::to_string(rose)), shade);
}

TEST_P(Favorites, FolderNamesAreCutAt120Characters)
{
    CCreateNewFavoritesFolder d(nullptr);
    d.SetParentID(TopFolder());
    d.OnInitDialog();
    EXPECT_FALSE(d.m_okEnabled);
    // 121 characters but 123 bytes. Cutting to 120 characters leaves 119 letters and one whole
    // two-byte character, 121 bytes; a cut at 120 bytes would split that character in half.
    d.OnTextChanged(std::string(119, 'a') + "\xc3\xa9\xc3\xa9"); // 121 characters, the last two of two bytes
    EXPECT_TRUE(d.m_okEnabled);
    EXPECT_EQ(d.OnOK(), std::optional<int>(CCreateNewFavoritesFolder::IDOK));
    EXPECT_EQ(d.GetFolderName(), std::string(119, 'a') + "\xc3\xa9");
    // OK follows the text at each change, so clearing it disables the button again.
    d.OnTextChanged("");
    EXPECT_FALSE(d.m_okEnabled);
}

TEST_P(Favorites, BrowseTakesTheSelectedFolderAndItsSettings)
{
    const int top = TopFolder();
    const int shade = AddFolder(top, "Shade");
    CFavoritesBrowse d(nullptr);
    // The built-in prompt holds until SetMessage replaces it.
    EXPECT_EQ(d.Prompt(), "Select the folder you want to move the item to.");
    d.SetMessage("Pick one");
    d.SetTitle("Move");
    EXPECT_EQ(d.Prompt(), "Pick one");
    // A placement counts as given only once it is set, which lets a caller leave the position
    // open.
    EXPECT_FALSE(d.HasPlacement());
    d.SetPlacement({10, 20});
    EXPECT_TRUE(d.HasPlacement());
    d.OnInitDialog();
    // Moves off the top folder chosen by OnInitDialog, so the id read after OK can only come from
    // this selection.
    Select(d.m_tree, shade);
    EXPECT_EQ(d.OnOK(), std::optional<int>(CFavoritesBrowse::IDOK));
    EXPECT_EQ(d.GetFolderID(), shade);
}

// Creates the cases for each engine. Tests written with TEST_P don't run until they are
// instantiated, so this line has to stay.
DB_TEST_ENGINES(Favorites);
