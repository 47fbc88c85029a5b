// The catalogue editor's tree on both engines: categories and their
// subcategories with groups and "%047", objects, favourites with their
// "General" node and sub-folders, finding and picking a node, placing new
// nodes, the pane for each kind of node, and damaged rows.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/halvern/DbFixture.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/CategoryNodeInfo.h"
#include "util/sql/CRegistry.h"

namespace {

using eDatabase = HvDbSchema::eDatabase;

// Fixture for the tests of the tree without a window. The helpers write rows through one
// connection, and those for subcategories, objects and folders return the number the engine gave
// the row, because the expected texts are built from these numbers. A test normally writes its
// rows, makes a dialog, calls OnInitDialog for the top level, opens deeper levels with UserExpand,
// and reads the result through Dump or Child.
class EditorTree : public DbTest {
protected:
    void SetUp() override
    {
        // On false the tables are not emptied and db is not opened. GoogleTest still calls
        // TearDown after such a SetUp, so db.Close() there also runs on a connection that was not
        // opened.
        if (!SetUpWithDatabases(true))
            return;
        // Rows that refer to others go before the rows they refer to: filed objects before
        // folders, objects before subcategories, categories last. The tables must be empty because
        // several tests compare the whole tree, and a category or folder left over would appear as
        // an extra root.
        for (const char* table : {"FavoritesDetail", "Favorites", "Pictures", "Prices", "Objects", "Subcategories",
                                  "Categories"})
            Exec(eDatabase::Object, std::string("delete from ") + table);
        db = Open(eDatabase::Object);
    }
    void TearDown() override
    {
        db.Close();
        DbTest::TearDown();
    }
    // The caller chooses the category's number, so expected texts can use literals such as
    // "(1,-1,-1)". A null display is stored as SQL NULL, and the tree then shows the name itself;
    // with a display name, as in "Trees" and "Shrubs & Trees", it shows that one.
    void Category(int id, const char* name, const char* display, bool updateable = true)
    {
        CSqlCommand cmd("insert into Categories (CategoryID, Category, DisplayName, Updateable) values (@ID, @Name, "
                        "@Display, @Updateable)",
                        db);
        cmd.AddParameter("@ID", id);
        cmd.AddParameter("@Name", name);
        if (display)
            cmd.AddParameter("@Display", display);
        else
            cmd.AddNullParameter("@Display");
        cmd.AddParameter("@Updateable", updateable);
        cmd.ExecuteNonQuery();
    }
    // The name is stored as given, slashes and "%047" included; taking it apart is the tree's work
    // when the category is opened.
    int Subcategory(int category, const std::string& name, const char* display = nullptr, bool updateable = true)
    {
        CSqlCommand cmd("insert into Subcategories (CategoryID, Subcategory, DisplayName, Updateable) values (@Cat, "
                        "@Name, @Display, @Updateable)",
                        db);
        cmd.AddParameter("@Cat", category);
        cmd.AddParameter("@Name", name);
        if (display)
            cmd.AddParameter("@Display", display);
        else
            cmd.AddNullParameter("@Display");
        cmd.AddParameter("@Updateable", updateable);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // The subcategory number is not checked here, and one test relies on that: it passes a number
    // 1000 above an existing one to get an object below no subcategory.
    int Object(int subcategory, const char* common, const char* botanical = "", bool updateable = true)
    {
        CSqlCommand cmd("insert into Objects (SubcategoryID, CommonName, BotanicalName, Updateable) values (@Sub, "
                        "@Common, @Botanical, @Updateable)",
                        db);
        cmd.AddParameter("@Sub", subcategory);
        cmd.AddParameter("@Common", common);
        cmd.AddParameter("@Botanical", botanical);
        cmd.AddParameter("@Updateable", updateable);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    int Folder(int parent, const char* name)
    {
        CSqlCommand cmd("insert into Favorites (ParentID, Name) values (@Parent, @Name)", db);
        // A parent of 0 is stored as NULL, and a NULL ParentID is what makes a folder a top
        // folder. As a folder's number is known only after its insert, a loop of parents cannot be
        // made here; the test of loops updates the rows afterwards.
        if (parent > 0)
            cmd.AddParameter("@Parent", parent);
        else
            cmd.AddNullParameter("@Parent");
        cmd.AddParameter("@Name", name);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // One object may be filed in several folders, and each call adds a row. PictureID is 1 in each
    // of them, although SetUp empties Pictures; the expected trees do not depend on it.
    void File(int folder, int object)
    {
        CSqlCommand cmd("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (@Folder, @Object, 1)", db);
        cmd.AddParameter("@Folder", folder);
        cmd.AddParameter("@Object", object);
        cmd.ExecuteNonQuery();
    }

    // The tree as far as it has been filled: one line per item, indented
    // by depth, with its keys.
    static std::string Dump(IOETree& tree, OETreeItem parent = 0, int depth = 0)
    {
        std::string out;
        // Parent 0 stands for the roots, and an item of 0 ends the loop. Only items already in the
        // tree are visited, and nothing is opened on the way, so a closed branch that was never
        // filled gives its own line and no more.
        for (OETreeItem i = tree.GetChildItem(parent); i; i = tree.GetNextSiblingItem(i)) {
            const CategoryNodeInfo* n = tree.GetItemData(i);
            out += std::string(2 * depth, ' ') + tree.GetItemText(i);
            if (n)
                out += " (" + std::to_string(n->GetCategoryID()) + "," + std::to_string(n->GetSubCategoryID()) + "," +
                       std::to_string(n->GetObjectID()) + ")";
            // The text of the children follows their parent's line directly, one level deeper, so
            // a grandchild of the starting item is indented by 2 * 2 = 4 spaces.
            out += "\n" + Dump(tree, i, depth + 1);
        }
        return out;
    }
    // Looks at direct children only and returns the first whose text is exactly the one asked for.
    // The result 0 means not found, but as a parent it means the roots, so a lookup nested in one
    // that found nothing goes on among the top-level items. Check the inner result first where
    // that matters.
    static OETreeItem Child(IOETree& tree, OETreeItem parent, const std::string& text)
    {
        for (OETreeItem i = tree.GetChildItem(parent); i; i = tree.GetNextSiblingItem(i))
            if (tree.GetItemText(i) == text)
                return i;
        return 0;
    }
    // What the user's click on an item's expand button does.
    static void UserExpand(COEMainDialog& d, OETreeItem item)
    {
        // No tree control runs behind the dialog here, so both notifications are given by hand, in
        // the order a control sends them: expanding, the change itself, then expanded.
        d.OnItemExpanding(item, true);
        d.Tree().Expand(item);
        d.OnItemExpanded(item, true);
    }

    // Stays open from SetUp to TearDown. The dialogs are not handed this connection, so rows
    // written inside a transaction must be committed before a dialog reads them.
    CSqlConnection db;
};

// Pins the top level as OnInitDialog leaves it: categories first, then the top folders, each with
// -1 for the two keys that do not apply to it.
TEST_P(EditorTree, CategoriesThenTopFoldersAndEveryFolderNodeOffersChildren)
{
    Category(1, "Plants", nullptr);
    Category(2, "Trees", "Shrubs & Trees", false);
    Folder(0, "Mine");
    Folder(0, "Yours");
    COEMainDialog d;
    ASSERT_TRUE(d.OnInitDialog());
    // The two folder numbers in the expected text are read from the nodes themselves, so the
    // comparison is about order, texts and the -1 keys. The favourites test below compares such
    // numbers with the folders' own.
    EXPECT_EQ(Dump(d.Tree()), "Plants (1,-1,-1)\nShrubs & Trees (2,-1,-1)\nMine (" +
                                  std::to_string(d.Tree().GetItemData(Child(d.Tree(), 0, "Mine"))->GetCategoryID()) +
                                  ",-1,-1)\nYours (" +
                                  std::to_string(d.Tree().GetItemData(Child(d.Tree(), 0, "Yours"))->GetCategoryID()) +
                                  ",-1,-1)\n");
    for (OETreeItem i = d.Tree().GetChildItem(0); i; i = d.Tree().GetNextSiblingItem(i)) {
        // The mark is expected although nothing has been read below these nodes and nothing lies
        // there. Whether a node has children is found out only when it is opened, and without the
        // mark a user would have no button to open it with.
        EXPECT_TRUE(d.Tree().HasChildrenMark(i)) << d.Tree().GetItemText(i);
        EXPECT_EQ(d.Tree().GetItemImage(i), IOETree::kClosedFolder);
    }
    EXPECT_TRUE(d.Tree().GetItemData(Child(d.Tree(), 0, "Plants"))->IsUpdateable());
    EXPECT_FALSE(d.Tree().GetItemData(Child(d.Tree(), 0, "Shrubs & Trees"))->IsUpdateable());
    // Category 1 and a top folder numbered 1 would both carry the keys (1,-1,-1). The favourite
    // flag is what tells the two apart.
    EXPECT_TRUE(d.Tree().GetItemData(Child(d.Tree(), 0, "Mine"))->IsFavorite());
    // Opened without an object: the first category, on the category pane.
    EXPECT_EQ(d.Tree().GetSelectedItem(), d.Tree().GetChildItem(0));
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneCategory);
    EXPECT_TRUE(d.CategoryPane().IsVisible());
    EXPECT_FALSE(d.SubCategoryPane().IsVisible());
    EXPECT_FALSE(d.ObjectPane().IsVisible());
    EXPECT_EQ(d.CategoryPane().GetShownText(), "Plants");
    EXPECT_EQ(d.CategoryPane().GetPlace(), (PfPoint{220, 10}));
    EXPECT_TRUE(m_messages.empty());
}

// A name is divided at its slash: "Roses/Climbing" becomes Climbing below Roses. What the group
// node Roses carries depends on whether the category also has a subcategory named just "Roses",
// and the two categories here cover both cases.
TEST_P(EditorTree, SubcategoriesGroupUnderTheirFirstNamePart)
{
    Category(1, "Plants", nullptr);
    Category(2, "Climbers", nullptr);
    // Plants has a plain Roses, so that row's node serves as the group and keeps its own
    // subcategory number.
    const int roses = Subcategory(1, "Roses");
    const int climbing = Subcategory(1, "Roses/Climbing");
    const int shrub = Subcategory(1, "Roses/Shrub");
    // "%047" stands for a slash that belongs to the name. It is shown as "/" but does not divide,
    // so the result is one node "Tulips/Early" and no group "Tulips".
    const int tulips = Subcategory(1, "Tulips%047Early");
    const int zinnia = Subcategory(1, "Zinnia-stored", "Zinnia");
    // Climbers has no plain Roses, so the group node is made up and has 0 as its subcategory
    // number. Both subcategories share it, although neither row names it alone.
    const int onlyClimbing = Subcategory(2, "Roses/Climbing");
    const int onlyShrub = Subcategory(2, "Roses/Shrub");
    COEMainDialog d;
    d.OnInitDialog();
    UserExpand(d, Child(d.Tree(), 0, "Plants"));
    UserExpand(d, Child(d.Tree(), 0, "Climbers"));
    const auto s = [](int id) { return std::to_string(id); };
    EXPECT_EQ(Dump(d.Tree()), "Plants (1,-1,-1)\n"
                              "  Roses (1," + s(roses) + ",-1)\n"
                              "    Climbing (1," + s(climbing) + ",-1)\n"
                              "    Shrub (1," + s(shrub) + ",-1)\n"
                              "  Tulips/Early (1," + s(tulips) + ",-1)\n"
                              "  Zinnia (1," + s(zinnia) + ",-1)\n"
                              "Climbers (2,-1,-1)\n"
                              "  Roses (2,0,-1)\n"
                              "    Climbing (2," + s(onlyClimbing) + ",-1)\n"
                              "    Shrub (2," + s(onlyShrub) + ",-1)\n");
    EXPECT_EQ(d.Tree().GetItemImage(Child(d.Tree(), 0, "Plants")), IOETree::kOpenFolder);
    // The second argument false means closing. The folder picture changes back, which the test
    // reads without the tree itself having been collapsed.
    d.OnItemExpanding(Child(d.Tree(), 0, "Plants"), false);
    EXPECT_EQ(d.Tree().GetItemImage(Child(d.Tree(), 0, "Plants")), IOETree::kClosedFolder);
}

// An empty part before or after the slash is dropped. "/Alpine" gives a node Alpine directly below
// the category, "Zz/" gives Zz, and "Roses/" counts as plain Roses, so "Roses/Climbing" finds it
// and goes below it instead of making a second group with the number 0.
TEST_P(EditorTree, ASlashAtEitherEndMakesNoNamelessGroupOrNode)
{
    Category(1, "Plants", nullptr);
    const int lead = Subcategory(1, "/Alpine");
    const int trail = Subcategory(1, "Roses/");
    const int climbing = Subcategory(1, "Roses/Climbing");
    const int both = Subcategory(1, "Zz/");
    COEMainDialog d;
    d.OnInitDialog();
    UserExpand(d, Child(d.Tree(), 0, "Plants"));
    const auto s = [](int id) { return std::to_string(id); };
    EXPECT_EQ(Dump(d.Tree()), "Plants (1,-1,-1)\n"
                              "  Alpine (1," + s(lead) + ",-1)\n"
                              "  Roses (1," + s(trail) + ",-1)\n"
                              "    Climbing (1," + s(climbing) + ",-1)\n"
                              "  Zz (1," + s(both) + ",-1)\n");
}

TEST_P(EditorTree, ObjectsInNameOrderByTheNameSetting)
{
    Category(1, "Plants", nullptr);
    const int roses = Subcategory(1, "Roses");
    // Written before Apple Rose on purpose of the order check: by row number it would come first,
    // by common name it comes second. It is also the row that may not be updated, so the flags
    // further down show that each node takes its own row's value.
    const int b = Object(roses, "Rose Bush", "Rosa chinensis", false);
    const int a = Object(roses, "Apple Rose", "");
    // Has to be set before the objects are read, as the texts are put into the items when the
    // subcategory is opened. With 1 the botanical name is shown.
    CRegistry().SetShowSymbolAs(1);
    COEMainDialog d;
    d.OnInitDialog();
    UserExpand(d, Child(d.Tree(), 0, "Plants"));
    const OETreeItem rosesItem = Child(d.Tree(), Child(d.Tree(), 0, "Plants"), "Roses");
    UserExpand(d, rosesItem);
    // Botanical names, the common one where it is empty; ordered by the common name.
    EXPECT_EQ(Dump(d.Tree(), rosesItem), "Apple Rose (1," + std::to_string(roses) + "," + std::to_string(a) +
                                             ")\nRosa chinensis (1," + std::to_string(roses) + "," +
                                             std::to_string(b) + ")\n");
    const OETreeItem apple = d.Tree().GetChildItem(rosesItem);
    EXPECT_TRUE(d.Tree().GetItemData(apple)->IsUpdateable());
    EXPECT_FALSE(d.Tree().GetItemData(d.Tree().GetNextSiblingItem(apple))->IsUpdateable());
    EXPECT_EQ(d.Tree().GetItemImage(apple), IOETree::kObjectImage);
    EXPECT_FALSE(d.Tree().HasChildrenMark(apple));
    // Each kind of node chooses its pane.
    d.OnSelChanged(rosesItem);
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneSubCategory);
    EXPECT_TRUE(d.SubCategoryPane().IsVisible());
    EXPECT_FALSE(d.CategoryPane().IsVisible());
    EXPECT_EQ(d.SubCategoryPane().GetShownText(), "Roses");
    // Compares addresses: the pane points at the node the tree item owns, not at a copy, so the
    // node has to stay alive while the pane shows it.
    EXPECT_EQ(d.SubCategoryPane().GetNode(), d.Tree().GetItemData(rosesItem));
    d.OnSelChanged(apple);
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneObject);
    EXPECT_TRUE(d.ObjectPane().IsVisible());
    EXPECT_FALSE(d.SubCategoryPane().IsVisible());
    EXPECT_EQ(d.ObjectPane().GetShownText(), "Apple Rose");
    EXPECT_TRUE(d.ObjectPane().IsUpdateable());
}

// In a favourites node the first key is the top folder's number and the second the sub-folder's.
// Objects filed in the top folder itself are gathered under "General", which has no folder of its
// own and carries -2 as second key.
TEST_P(EditorTree, FavouritesShowGeneralAndTheObjectsOfDeeperFolders)
{
    Category(1, "Plants", nullptr);
    const int sub = Subcategory(1, "Roses");
    const int a = Object(sub, "Apple Rose");
    const int b = Object(sub, "Bush Rose");
    const int c = Object(sub, "Climbing Rose");
    const int mine = Folder(0, "Mine");
    const int empty = Folder(0, "Empty");
    // Only this first level below a top folder gets a node. "Deep shade" and "Deeper" appear
    // nowhere by name; what is filed in them is listed under Shade plants with Shade plants'
    // number.
    const int shade = Folder(mine, "Shade plants");
    const int deep = Folder(shade, "Deep shade");
    const int deeper = Folder(deep, "Deeper");
    File(mine, a);
    File(shade, b);
    File(deep, c);
    File(deeper, a);
    COEMainDialog d;
    d.OnInitDialog();
    const OETreeItem mineItem = Child(d.Tree(), 0, "Mine");
    UserExpand(d, mineItem);
    UserExpand(d, Child(d.Tree(), mineItem, "Shade plants"));
    UserExpand(d, Child(d.Tree(), 0, "Empty"));
    const auto s = [](int id) { return std::to_string(id); };
    // The order below Shade plants is deepest folder first, not by name: Apple Rose from "Deeper",
    // Climbing Rose from "Deep shade", then Bush Rose from the folder itself. Apple Rose appears
    // twice in the whole tree because it is filed in two folders.
    EXPECT_EQ(Dump(d.Tree(), mineItem), "General (" + s(mine) + ",-2,-1)\n"
                                        "  Apple Rose (" + s(mine) + ",-2," + s(a) + ")\n"
                                        "Shade plants (" + s(mine) + "," + s(shade) + ",-1)\n"
                                        "  Apple Rose (" + s(mine) + "," + s(shade) + "," + s(a) + ")\n"
                                        "  Climbing Rose (" + s(mine) + "," + s(shade) + "," + s(c) + ")\n"
                                        "  Bush Rose (" + s(mine) + "," + s(shade) + "," + s(b) + ")\n");
    const OETreeItem emptyItem = Child(d.Tree(), 0, "Empty");
    EXPECT_EQ(d.Tree().GetChildItem(emptyItem), 0u) << "no General node without objects";
    // Opening a folder that turns out to be empty leaves its mark and its open picture in place;
    // the mark is not taken back.
    EXPECT_TRUE(d.Tree().HasChildrenMark(emptyItem));
    EXPECT_EQ(d.Tree().GetItemImage(emptyItem), IOETree::kOpenFolder);
    (void)empty;
    // A top folder shows the category pane, a sub-folder the subcategory pane.
    d.OnSelChanged(mineItem);
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneCategory);
    d.OnSelChanged(Child(d.Tree(), mineItem, "Shade plants"));
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneSubCategory);
    // With its second key at -2 instead of -1, General is treated as a sub-folder and not as a top
    // folder.
    d.OnSelChanged(Child(d.Tree(), mineItem, "General"));
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneSubCategory);
}

// FindItem looks for the three keys from the top, with -1 for a level that is not wanted, and
// fills the nodes it has to enter. It returns 0 when the walk ends without a match.
TEST_P(EditorTree, FindItemWalksAndExpandsButNotIntoGroups)
{
    Category(1, "Plants", nullptr);
    const int roses = Subcategory(1, "Roses");
    const int climbing = Subcategory(1, "Roses/Climbing");
    const int tulips = Subcategory(1, "Tulips");
    const int rose = Object(roses, "Rose");
    const int tulip = Object(tulips, "Tulip");
    const int climber = Object(climbing, "Climber");
    COEMainDialog d;
    d.OnInitDialog();
    // Nothing is open yet. The walk enters Plants, passes Roses because its number is not the one
    // wanted, and enters Tulips.
    const OETreeItem found = d.FindItem(1, tulips, tulip);
    ASSERT_NE(found, 0u);
    EXPECT_EQ(d.Tree().GetItemText(found), "Tulip");
    const OETreeItem plants = Child(d.Tree(), 0, "Plants");
    EXPECT_TRUE(d.Tree().GetItemData(plants)->IsPopulated());
    EXPECT_TRUE(d.Tree().GetItemData(Child(d.Tree(), plants, "Tulips"))->IsPopulated());
    // Must be checked before the search for Rose below, since that search enters Roses and fills
    // it.
    EXPECT_FALSE(d.Tree().GetItemData(Child(d.Tree(), plants, "Roses"))->IsPopulated())
        << "skipped, not opened on the way";
    EXPECT_NE(d.FindItem(1, roses, rose), 0u);
    // With -1 for subcategory and object, the category's own node is already the match.
    EXPECT_EQ(d.FindItem(1, -1, -1), plants);
    // Under the plain Roses: the walk skips the subtree of another subcategory.
    EXPECT_EQ(d.FindItem(1, climbing, -1), 0u);
    EXPECT_EQ(d.FindItem(1, climbing, climber), 0u);
    // There is no category 7, so no root is entered at all.
    EXPECT_EQ(d.FindItem(7, -1, -1), 0u);
    // SelectItem selects through the walk.
    d.SelectItem(1, tulips, tulip);
    EXPECT_EQ(d.Tree().GetSelectedItem(), found);
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneObject);
    // Finds its item by the same three keys as SelectItem and changes only the shown text; no row
    // is written, so the item found earlier can be read again.
    d.SetNodeText("Tulipa", 1, tulips, tulip);
    EXPECT_EQ(d.Tree().GetItemText(found), "Tulipa");
}

// An object number given to the constructor is turned into a selection by OnInitDialog, which
// opens the category, the group and the subcategory on the way. Unlike the FindItem test, Climbing
// lies here below a made-up group with the number 0, because Vines has no plain Roses.
TEST_P(EditorTree, PickingAnObjectOpensItsCategoryAndSubcategoryAlsoUnderAGroup)
{
    Category(1, "Plants", nullptr);
    Category(2, "Vines", nullptr);
    Subcategory(1, "Tulips");
    const int asters = Subcategory(2, "Asters"); // before the group, not on the object's way
    Object(asters, "Aster");
    const int climbing = Subcategory(2, "Roses/Climbing");
    const int shrub = Subcategory(2, "Roses/Shrub");
    Object(climbing, "Climber A");
    // Second of two objects in its subcategory, so a pick that merely took the first child would
    // end on Climber A.
    const int target = Object(climbing, "Climber B");
    Object(shrub, "Shrub A");
    COEMainDialog d(target);
    d.OnInitDialog();
    const OETreeItem selected = d.Tree().GetSelectedItem();
    ASSERT_NE(selected, 0u);
    EXPECT_EQ(d.Tree().GetItemText(selected), "Climber B");
    // The item must come from the right branch, not just have the right text.
    EXPECT_EQ(d.Tree().GetItemData(selected)->GetSubCategoryID(), climbing);
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneObject);
    const OETreeItem vines = Child(d.Tree(), 0, "Vines");
    const OETreeItem group = Child(d.Tree(), vines, "Roses");
    EXPECT_TRUE(d.Tree().IsExpanded(vines));
    EXPECT_TRUE(d.Tree().IsExpanded(group));
    EXPECT_TRUE(d.Tree().IsExpanded(Child(d.Tree(), group, "Climbing")));
    // Plants stands before Vines but does not hold the object, so its subcategories are not even
    // read.
    EXPECT_FALSE(d.Tree().GetItemData(Child(d.Tree(), 0, "Plants"))->IsPopulated());
    const OETreeItem astersItem = Child(d.Tree(), vines, "Asters");
    ASSERT_NE(astersItem, 0u);
    EXPECT_FALSE(d.Tree().IsExpanded(astersItem)) << "only the group that holds the subcategory opens";
    EXPECT_FALSE(d.Tree().GetItemData(astersItem)->IsPopulated());
    EXPECT_FALSE(d.Tree().IsExpanded(Child(d.Tree(), group, "Shrub")));
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(EditorTree, AnObjectThatIsGoneOpensAtTheFirstCategoryQuietly)
{
    Category(1, "Plants", nullptr);
    const int sub = Subcategory(1, "Roses");
    const int orphan = Object(sub + 1000, "Orphan"); // its subcategory does not exist
    // Two ways to have no place in the tree: 99999 is no object at all, while the orphan exists
    // but leads to no category. Both end like an editor opened without an object, and neither is
    // reported as an error.
    for (int id : {99999, orphan}) {
        COEMainDialog d(id);
        d.OnInitDialog();
        EXPECT_EQ(d.Tree().GetSelectedItem(), d.Tree().GetChildItem(0)) << id;
        EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneCategory);
    }
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(EditorTree, NewNodesArePlacedAfterSubcategoriesAndAmongObjectsByText)
{
    Category(1, "Plants", nullptr);
    const int roses = Subcategory(1, "Roses");
    Subcategory(1, "Roses/Climbing");
    Object(roses, "Apple");
    Object(roses, "Rosa");
    COEMainDialog d;
    d.OnInitDialog();
    const OETreeItem plants = Child(d.Tree(), 0, "Plants");
    UserExpand(d, plants);
    const OETreeItem rosesItem = Child(d.Tree(), plants, "Roses");
    UserExpand(d, rosesItem);
    // The numbers 500 and 900 to 902 exist in no table; these calls only change the tree. A
    // subcategory is placed behind the last subcategory and before the first object, hence between
    // Climbing and Apple.
    d.InsertCategory(rosesItem, true, 1, 500, "New sub");
    d.InsertObject(rosesItem, true, 1, roses, 900, "Banana");
    // Texts are compared by character code: 'a' is 97 and 'R' is 82, so aardvark goes behind Rosa.
    // Banana ('B', 66) goes between Apple and Rosa, and Aaron goes before Apple because 'a' comes
    // before 'p' in the second place.
    d.InsertObject(rosesItem, true, 1, roses, 901, "aardvark"); // lower case sorts after upper case
    d.InsertObject(rosesItem, true, 1, roses, 902, "Aaron");
    std::vector<std::string> texts;
    for (OETreeItem i = d.Tree().GetChildItem(rosesItem); i; i = d.Tree().GetNextSiblingItem(i))
        texts.push_back(d.Tree().GetItemText(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"Climbing", "New sub", "Aaron", "Apple", "Banana", "Rosa", "aardvark"}));
    // Into a node without children: first place, and the node now has children.
    const OETreeItem climbing = Child(d.Tree(), rosesItem, "Climbing");
    d.InsertCategory(climbing, false, 1, 501, "Inner");
    EXPECT_EQ(d.Tree().GetItemText(d.Tree().GetChildItem(climbing)), "Inner");
    // Made without node data and without the mark, to show that the insertion sets the mark
    // itself. Without it a control would offer no way to open the node.
    const OETreeItem bare = d.Tree().InsertItem(0, IOETree::kLast, "bare", 0, false);
    EXPECT_FALSE(d.Tree().HasChildrenMark(bare));
    d.InsertObject(bare, true, 9, 9, 9, "x");
    EXPECT_TRUE(d.Tree().HasChildrenMark(bare));
}

// A made-up group has no row and no number, so it is found by its old text. The category number
// says where to begin: the roots before it keep their text, and those from it onwards change. With
// 2, A keeps "Roses" while B and C show "Rosen".
TEST_P(EditorTree, SpecialNodeTextReplacesInTheCategoryAndTheRootsAfterIt)
{
    Category(1, "A", nullptr);
    Category(2, "B", nullptr);
    Category(3, "C", nullptr);
    Subcategory(1, "Roses/x");
    Subcategory(2, "Roses/y");
    Subcategory(3, "Roses/z");
    COEMainDialog d;
    d.OnInitDialog();
    // Group nodes exist only once their category has been filled, so all three are opened before
    // the change.
    for (const char* c : {"A", "B", "C"})
        UserExpand(d, Child(d.Tree(), 0, c));
    d.SetSpecialNodeText("Roses", "Rosen", 2);
    EXPECT_NE(Child(d.Tree(), Child(d.Tree(), 0, "A"), "Roses"), 0u);
    EXPECT_NE(Child(d.Tree(), Child(d.Tree(), 0, "B"), "Rosen"), 0u);
    EXPECT_NE(Child(d.Tree(), Child(d.Tree(), 0, "C"), "Rosen"), 0u);
}

TEST_P(EditorTree, AFailedExpansionIsReportedOnceAndNotRetried)
{
    Category(1, "Plants", nullptr);
    Subcategory(1, "Roses");
    COEMainDialog d;
    d.OnInitDialog();
    // Dropped only after OnInitDialog, so the top level is there and the first statement to fail
    // is the one for Plants' subcategories.
    Exec(eDatabase::Object, "drop table Subcategories");
    const OETreeItem plants = Child(d.Tree(), 0, "Plants");
    UserExpand(d, plants);
    EXPECT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(d.Tree().GetItemData(plants)->IsPopulated());
    // Closing and opening again would run the statement a second time if being populated depended
    // on success. The count stays at 1, so a user sees one message per node and not one at every
    // click.
    d.OnItemExpanding(plants, false);
    UserExpand(d, plants);
    EXPECT_EQ(m_messages.size(), 1u) << "marked populated before its query ran";
    EXPECT_EQ(d.Tree().GetChildItem(plants), 0u);
}

TEST_P(EditorTree, DamagedRowsShowWithoutHarm)
{
    const std::string longName(10000, 'n');
    Category(1, longName.c_str(), nullptr);
    // Both parts are 10000 characters long, 20001 with the slash, so any fixed length in dividing
    // or comparing names would show up as a cut text.
    Subcategory(1, longName + "/" + longName);
    // The name is divided before "%047" is turned into a slash. The other way round, this one
    // would be divided into two empty parts and leave nothing to show.
    const int plain = Subcategory(1, "%047");
    // Common and botanical name are both empty, so no name is left to fall back on. The object
    // still gets an item, with an empty text.
    Object(plain, "");
    COEMainDialog d;
    d.OnInitDialog();
    const OETreeItem cat = d.Tree().GetChildItem(0);
    EXPECT_EQ(d.Tree().GetItemText(cat), longName);
    UserExpand(d, cat);
    const OETreeItem slash = Child(d.Tree(), cat, "/");
    ASSERT_NE(slash, 0u);
    UserExpand(d, slash);
    EXPECT_EQ(d.Tree().GetItemText(d.Tree().GetChildItem(slash)), "");
    EXPECT_NE(Child(d.Tree(), Child(d.Tree(), cat, longName), longName), 0u);
    EXPECT_TRUE(m_messages.empty());
}

// With no root there is nothing to select. OnInitDialog still succeeds and leaves the category
// pane shown with an empty text.
TEST_P(EditorTree, NoFavouritesAndNoCategoriesGiveAnEmptyTree)
{
    COEMainDialog d;
    EXPECT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.Tree().GetChildItem(0), 0u);
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneCategory);
    EXPECT_EQ(d.CategoryPane().GetShownText(), "");
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(EditorTree, AVeryDeepFolderChainIsWalkedWithoutRecursion)
{
    // A walk that called itself for each folder would nest as many calls as the chain is long, up
    // to 100000, and run out of stack. The walk has to keep its own list of folders instead.
    const int depth = IsServer() ? 3000 : 100000;
    Category(1, "Plants", nullptr);
    const int sub = Subcategory(1, "Roses");
    const int rose = Object(sub, "Rose");
    const int top = Folder(0, "Top");
    {
        // One transaction for the whole chain spares a commit per folder. It must be committed
        // before the dialog is opened, which does not read through this connection.
        CSqlTransaction t(db);
        int parent = Folder(top, "Level 1");
        const int first = parent;
        for (int i = 2; i <= depth; ++i)
            parent = Folder(parent, "Level");
        // The same rose is filed at both ends of the chain, and the two rows give two items:
        // objects met twice in a subtree are not merged.
        File(parent, rose);
        File(first, rose);
        t.Commit();
    }
    COEMainDialog d;
    d.OnInitDialog();
    const OETreeItem topItem = Child(d.Tree(), 0, "Top");
    UserExpand(d, topItem);
    const OETreeItem level1 = Child(d.Tree(), topItem, "Level 1");
    ASSERT_NE(level1, 0u);
    UserExpand(d, level1);
    int objects = 0;
    for (OETreeItem i = d.Tree().GetChildItem(level1); i; i = d.Tree().GetNextSiblingItem(i))
        ++objects;
    EXPECT_EQ(objects, 2) << "the deepest folder's object, then the folder's own";
    EXPECT_TRUE(m_messages.empty());
}

// Each folder has one ParentID, so a loop of parents can never be reached
// from a top folder (ParentID NULL): a folder that is its own parent, two
// that are each other's and one below a missing folder are no top folders
// and lie below none, and the tree shows neither them nor their objects.
TEST_P(EditorTree, FoldersInALoopOfParentsOrBelowNoFolderShowNowhere)
{
    Category(1, "Plants", nullptr);
    const int sub = Subcategory(1, "Roses");
    const int a = Object(sub, "Apple Rose");
    const int b = Object(sub, "Bush Rose");
    const int stray = Object(sub, "Stray Rose");
    // Top with its two levels is the sound part of the data, there to show that the broken folders
    // beside it do not disturb the walk.
    const int top = Folder(0, "Top");
    const int shade = Folder(top, "Shade plants");
    const int deep = Folder(shade, "Deep shade");
    // These four begin as top folders because their numbers are needed before they can be made
    // each other's parents.
    const int self = Folder(0, "Self");
    const int left = Folder(0, "Left");
    const int right = Folder(0, "Right");
    const int orphan = Folder(0, "Orphan");
    const struct {
        int folder, parent;
    } parents[] = {{self, self}, {left, right}, {right, left}, {orphan, 999999}};
    for (const auto& p : parents) {
        CSqlCommand cmd("update Favorites set ParentID = @Parent where FolderID = @Folder", db);
        cmd.AddParameter("@Parent", p.parent);
        cmd.AddParameter("@Folder", p.folder);
        cmd.ExecuteNonQuery();
    }
    File(shade, a);
    File(deep, b);
    // The stray plant is filed in each of the four, so if any one of them were reached, from
    // wherever, its name would turn up in the complete dump below.
    for (int folder : {self, left, right, orphan})
        File(folder, stray);
    COEMainDialog d;
    d.OnInitDialog();
    const OETreeItem topItem = Child(d.Tree(), 0, "Top");
    ASSERT_NE(topItem, 0u);
    UserExpand(d, topItem);
    const OETreeItem shadeItem = Child(d.Tree(), topItem, "Shade plants");
    ASSERT_NE(shadeItem, 0u);
    UserExpand(d, shadeItem);
    const auto s = [](int id) { return std::to_string(id); };
    EXPECT_EQ(Dump(d.Tree()), "Plants (1,-1,-1)\n"
                              "Top (" + s(top) + ",-1,-1)\n"
                              "  Shade plants (" + s(top) + "," + s(shade) + ",-1)\n"
                              "    Bush Rose (" + s(top) + "," + s(shade) + "," + s(b) + ")\n"
                              "    Apple Rose (" + s(top) + "," + s(shade) + "," + s(a) + ")\n");
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(EditorTree, EnterClosesUnlessALabelIsEditedAndRenamingIsRefused)
{
    Category(1, "Plants", nullptr);
    COEMainDialog d;
    d.OnInitDialog();
    EXPECT_FALSE(d.OnBeginLabelEdit(d.Tree().GetChildItem(0)));
    EXPECT_FALSE(d.IsLabelEditing());
    int ended = 0;
    // Stands in for closing the window: the function receives the result, and ended stays 0 as
    // long as it is not called.
    d.SetEndDialog([&](int result) { ended = result; });
    // A default-button command from an object pane travels up to the editor.
    d.ObjectPane().OnCommand(1);
    EXPECT_EQ(ended, 1);
    // Set back, so that the result of the first command cannot pass for an effect of the second.
    ended = 0;
    d.ObjectPane().OnCommand(2000);
    EXPECT_EQ(ended, 0) << "only the default-button command is passed on";
    EXPECT_TRUE(m_messages.empty());
    d.OnToolBarDropDown(2000);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].text, "Can't execute the 'Add' command because it is not built yet");
    EXPECT_EQ(d.AddObjectImage(1, "/x.png"), false);
    EXPECT_EQ(d.CreateNewObjectFromSymbol("n", 1, "1", "2"), -1);
}

TEST_P(EditorTree, ACatalogueThatDoesNotOpenIsReportedOnceAndLeavesAnEmptyTree)
{
    Category(1, "Plants", nullptr);
    // Changed after db was opened, so the row above went into the working catalogue. The dialog
    // made next follows the new setting, which points at nothing that can be opened, and so the
    // category must not appear.
    CRegistry().SetObjectServer(IsServer() ? "host=/nonexistent-socket-folder dbname=none" : "/nonexistent/x.mdb");
    COEMainDialog d(5);
    EXPECT_TRUE(d.OnInitDialog());
    EXPECT_EQ(d.Tree().GetChildItem(0), 0u);
    EXPECT_EQ(d.GetShownPane(), COEMainDialog::kPaneCategory);
    // The tree's first statement and the object's pick each report theirs.
    EXPECT_EQ(m_messages.size(), 2u);
}

TEST_P(EditorTree, NullNamesShowAsEmptyTexts)
{
    Category(1, "Plants", nullptr);
    // Updateable is NULL as well and reads as false, not as the true that the helper writes by
    // default.
    Exec(eDatabase::Object, "insert into Subcategories (CategoryID, Subcategory, DisplayName, Updateable) values "
                            "(1, NULL, NULL, NULL)");
    COEMainDialog d;
    d.OnInitDialog();
    const OETreeItem plants = d.Tree().GetChildItem(0);
    UserExpand(d, plants);
    const OETreeItem sub = d.Tree().GetChildItem(plants);
    ASSERT_NE(sub, 0u);
    EXPECT_EQ(d.Tree().GetItemText(sub), "");
    EXPECT_FALSE(d.Tree().GetItemData(sub)->IsUpdateable());
    // Written while the dialog is open, because the subcategory's number is read from its node. It
    // still shows, as objects are read only when their subcategory is opened.
    Exec(eDatabase::Object, "insert into Objects (SubcategoryID, CommonName, BotanicalName, SpanishName) values (" +
                                std::to_string(d.Tree().GetItemData(sub)->GetSubCategoryID()) + ", NULL, NULL, NULL)");
    UserExpand(d, sub);
    const OETreeItem object = d.Tree().GetChildItem(sub);
    ASSERT_NE(object, 0u);
    EXPECT_EQ(d.Tree().GetItemText(object), "");
    EXPECT_TRUE(m_messages.empty());
}

DB_TEST_ENGINES(EditorTree);

TEST(SubPane, HidingAndShowingBeforeTheWindowExistsOnlyRecordsIt)
{
    CSubPane pane(8006);
    EXPECT_FALSE(pane.IsVisible());
    pane.Show();
    EXPECT_TRUE(pane.IsVisible());
    pane.Hide();
    EXPECT_FALSE(pane.IsVisible());
    EXPECT_FALSE(pane.IsCreated());
    // The pane was last hidden, yet it is visible after creation: the last argument decides, not
    // what was recorded before. Of the rectangle, the position 30, 40 is what GetPlace gives back.
    EXPECT_TRUE(pane.CreateSubPane(nullptr, 8006, PfRect{30, 40, 999, 999}, true));
    EXPECT_TRUE(pane.IsCreated());
    EXPECT_TRUE(pane.IsVisible());
    EXPECT_EQ(pane.GetPlace(), (PfPoint{30, 40}));
}

// A pane inside the object pane passes the default-button command up
// through the object pane to the editor, which closes as with Close.
class Target : public COECommandTarget {
public:
    void OnCommand(int id) override { seen.push_back(id); }
    // Keeps each command in order of arrival, so a command passed on twice would show as two
    // entries.
    std::vector<int> seen;
};

TEST(SubPane, TheDefaultButtonCommandTravelsUpThroughEveryPane)
{
    Target editor;
    CSubPane tab(8005);
    tab.CreateSubPane(&editor, PfRect{220, 10, 0, 0}, true);
    CSubPane general(8006);
    // The parent given here is the other pane, not the editor, so the command needs two steps:
    // general to tab, tab to editor.
    general.CreateSubPane(&tab, PfRect{0, 0, 0, 0}, true);
    general.OnCommand(1);
    EXPECT_EQ(editor.seen, std::vector<int>{1});
    general.OnCommand(2);
    general.OnCommand(2000);
    EXPECT_EQ(editor.seen, std::vector<int>{1}) << "no other command is passed on";
}

} // namespace
