// The category pane on both engines: a category's subcategories with their
// groups listed once, a group's members, renaming a category at every
// keystroke and a group in every member at once (or in none), a read-only
// name, a favourites folder, and the double click that selects in the tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/halvern/DbFixture.h"
#include "util/editor/COECategory.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/CategoryNodeInfo.h"

namespace {

using eDatabase = HvDbSchema::eDatabase;

// Each test starts from emptied tables and adds its own rows through Category and Sub. The pane
// under test reads and writes the same database, and SubName and CategoryDisplay then read back
// what it stored.
class CategoryPane : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        // Rows that refer to others go first: objects name their subcategory and subcategories
        // their category, so the reverse order could be refused where the references are enforced.
        for (const char* table : {"FavoritesDetail", "Pictures", "Prices", "Objects", "Subcategories", "Categories"})
            Exec(eDatabase::Object, std::string("delete from ") + table);
        db = Open(eDatabase::Object);
    }
    void TearDown() override
    {
        // The fixture's own connection is closed before the base class takes the databases down.
        db.Close();
        DbTest::TearDown();
    }
    void Category(int id, const char* name, const char* display = nullptr, bool updateable = true)
    {
        CSqlCommand cmd("insert into Categories (CategoryID, Category, DisplayName, Updateable) values (@ID, @Name, "
                        "@Display, @U)",
                        db);
        cmd.AddParameter("@ID", id);
        cmd.AddParameter("@Name", name);
        // A missing display name is stored as NULL, not as an empty text. Tests rely on this: a
        // category whose DisplayName still reads "NULL" was never renamed.
        if (display)
            cmd.AddParameter("@Display", display);
        else
            cmd.AddNullParameter("@Display");
        cmd.AddParameter("@U", updateable);
        cmd.ExecuteNonQuery();
    }
    // The database assigns the id, which is read from the command that did the insert.
    int Sub(int category, const char* name, const char* display = nullptr)
    {
        CSqlCommand cmd("insert into Subcategories (CategoryID, Subcategory, DisplayName, Updateable) values (@C, "
                        "@N, @D, 1)",
                        db);
        cmd.AddParameter("@C", category);
        cmd.AddParameter("@N", name);
        if (display)
            cmd.AddParameter("@D", display);
        else
            cmd.AddNullParameter("@D");
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    std::string SubName(int id, const char* column = "Subcategory")
    {
        // A parameter can stand only for a value, so the column name is joined into the statement;
        // callers pass "Subcategory" or "DisplayName".
        CSqlCommand cmd(std::string("select ") + column + " from Subcategories where SubcategoryID = @ID", db);
        cmd.AddParameter("@ID", id);
        CSqlDataReader r = cmd.ExecuteQuery();
        // Three results stay apart: the stored text, "NULL" for a null column and "no row" for a
        // missing subcategory.
        return r.Read() ? (r.IsDBNull(0) ? std::string("NULL") : r.GetString(0)) : std::string("no row");
    }
    // A category rename is stored in DisplayName, so this is where the tests look for it.
    std::string CategoryDisplay(int id)
    {
        CSqlCommand cmd("select DisplayName from Categories where CategoryID = @ID", db);
        cmd.AddParameter("@ID", id);
        CSqlDataReader r = cmd.ExecuteQuery();
        return r.Read() ? (r.IsDBNull(0) ? std::string("NULL") : r.GetString(0)) : std::string("no row");
    }
    static std::vector<std::string> Texts(const COECategory& pane)
    {
        std::vector<std::string> out;
        for (const auto& e : pane.Entries())
            out.push_back(e.text);
        return out;
    }
    CSqlConnection db;
};

TEST_P(CategoryPane, ACategoryWithoutSubcategoriesShowsItsNameAndAnEmptyList)
{
    Category(1, "Plants");
    COECategory pane;
    CategoryNodeInfo node(true, 1, -1, -1);
    // Subcategory and object ids of -1 make this a category node; the text is passed separately
    // because the node does not carry it.
    pane.SetObject(&node, "Plants");
    EXPECT_EQ(pane.GetName(), "Plants");
    EXPECT_TRUE(pane.IsNameEditable());
    EXPECT_TRUE(pane.Entries().empty());
    EXPECT_EQ(pane.GetSelectedSubcategory(), -1);
}

// Six rows become four entries. Deciduous is inserted after Evergreen, yet the group carries its
// record, so the first member is the first by name.
TEST_P(CategoryPane, AGroupIsListedOnceWithItsFirstMembersRecordAndTheListIsSorted)
{
    Category(1, "Plants");
    const int evergreen = Sub(1, "Shrubs/Evergreen");
    const int deciduous = Sub(1, "Shrubs/Deciduous");
    // An encoded slash does not split the name: this is one plain entry, decoded to "Oak/Maple".
    Sub(1, "Oak%047Maple");
    // The small letter shows that sorting ignores case; in byte order "annuals" would come last.
    Sub(1, "annuals");
    // The display name wins over the stored name. It has no slash, so the row appears as "Zebra"
    // and no "Trees" group arises.
    Sub(1, "Trees/Fruit", "Zebra");
    // A row without either name gets no entry.
    Exec(eDatabase::Object, "insert into Subcategories (CategoryID, Subcategory, Updateable) values (1, NULL, 1)");
    COECategory pane;
    CategoryNodeInfo node(true, 1, -1, -1);
    pane.SetObject(&node, "Plants");
    EXPECT_EQ(Texts(pane), (std::vector<std::string>{"annuals", "Oak/Maple", "Shrubs", "Zebra"}));
    // This refers into the pane's own list, so it is used only before the deletion below changes
    // that list.
    const auto& shrubs = pane.Entries()[2];
    EXPECT_EQ(shrubs.record->GetSubCategoryID(), deciduous);
    EXPECT_EQ(shrubs.record->GetCategoryID(), 1);
    EXPECT_EQ(shrubs.record->GetObjectID(), -1);
    pane.OnSelect(2);
    EXPECT_EQ(pane.GetSelectedSubcategory(), deciduous);
    // The id is the one the group's record carries, so the whole "Shrubs" entry leaves the list,
    // Evergreen with it, and the selection is cleared.
    pane.DeleteSubcategory(deciduous);
    EXPECT_EQ(Texts(pane), (std::vector<std::string>{"annuals", "Oak/Maple", "Zebra"}));
    EXPECT_EQ(pane.GetSelectedSubcategory(), -1);
    (void)evergreen;
}

TEST_P(CategoryPane, TypingRenamesTheCategoryAtEveryKeystrokeAndTheTreeWithIt)
{
    Category(1, "Plants");
    COEMainDialog editor;
    // Opening the editor fills the tree and already shows its first category in the pane, so the
    // test selects nothing itself.
    ASSERT_TRUE(editor.OnInitDialog());
    COECategory& pane = editor.CategoryPane();
    ASSERT_EQ(pane.GetName(), "Plants");
    // The second keystroke starts from a name that the first has already changed, in the row as
    // well as in the tree.
    for (const char* typed : {"Plants!", "Plants!!"}) {
        pane.OnEnUpdateCategoryname(typed);
        EXPECT_EQ(CategoryDisplay(1), typed);
        EXPECT_EQ(editor.Tree().GetItemText(editor.Tree().GetChildItem(0)), typed);
    }
    // Quotes and the wildcard characters of SQL patterns must be stored exactly as typed.
    const std::string quoted = "Bob's \"best\" %_!";
    pane.OnEnUpdateCategoryname(quoted);
    EXPECT_EQ(CategoryDisplay(1), quoted);
    pane.SetCategoryName("Garden");
    EXPECT_EQ(CategoryDisplay(1), "Garden");
    EXPECT_EQ(pane.GetHeldName(), "Garden");
}

TEST_P(CategoryPane, ANameThatCannotBeChangedIsShownReadOnlyAndStaysStored)
{
    Category(1, "Plants", nullptr, false);
    COECategory pane;
    CategoryNodeInfo node(false, 1, -1, -1);
    pane.SetObject(&node, "Plants");
    EXPECT_FALSE(pane.IsNameEditable());
    // The handler is called directly, as if typing had got past the read-only control; the pane
    // itself must refuse to store.
    pane.OnEnUpdateCategoryname("Other");
    EXPECT_EQ(CategoryDisplay(1), "NULL");
}

TEST_P(CategoryPane, AGroupListsItsMembersAndRenamesThePrefixWhereTheListReadIt)
{
    Category(1, "Plants");
    const int evergreen = Sub(1, "Shrubs/Evergreen");
    const int deciduous = Sub(1, "Shrubs/Deciduous");
    // The list reads the display name, which puts this row into "Shrubs" as "Dwarf/Low" although
    // its stored name belongs to "Other".
    const int dwarf = Sub(1, "Other/Dwarf", "Shrubs/Dwarf%047Low");
    // Here "Shrubs" stands after the slash, so the row is no member of the group and must survive
    // the rename.
    const int trees = Sub(1, "Trees/Shrubs");
    COEMainDialog editor;
    ASSERT_TRUE(editor.OnInitDialog());
    COECategory& pane = editor.CategoryPane();
    CategoryNodeInfo node(true, 1, -1, -1);
    // The node has the same ids as the category's own; the text "Shrubs" in place of "Plants" is
    // what makes the pane list a group.
    pane.SetObject(&node, "Shrubs");
    EXPECT_EQ(Texts(pane), (std::vector<std::string>{"Deciduous", "Dwarf/Low", "Evergreen"}));
    // The typed slash is stored as %047. Left as it is, it would split the name at "Bushes" and
    // turn "Small" into part of each member's text.
    pane.OnEnUpdateCategoryname("Bushes/Small");
    EXPECT_EQ(SubName(evergreen), "Bushes%047Small/Evergreen");
    EXPECT_EQ(SubName(deciduous), "Bushes%047Small/Deciduous");
    EXPECT_EQ(SubName(dwarf, "DisplayName"), "Bushes%047Small/Dwarf%047Low");
    EXPECT_EQ(SubName(dwarf), "Other/Dwarf") << "the name the list did not read stays";
    EXPECT_EQ(SubName(trees), "Trees/Shrubs");
    EXPECT_EQ(pane.GetHeldName(), "Bushes/Small");
    EXPECT_EQ(CategoryDisplay(1), "NULL");
}

TEST_P(CategoryPane, AGroupRenameThatFailsPartWayChangesNoMember)
{
    Category(1, "Plants");
    const int evergreen = Sub(1, "Shrubs/Evergreen");
    const int deciduous = Sub(1, "Shrubs/Deciduous");
    // The second member's new name is taken: the database refuses it.
    Category(2, "Other");
    Sub(2, "Bushes/Deciduous");
    // Renaming Deciduous would now create a second "Bushes/Deciduous", which the index refuses.
    // Evergreen has no such clash, so it keeps its old name only if the whole rename is undone.
    Exec(eDatabase::Object, "create unique index OneName on Subcategories (Subcategory)");
    COECategory pane;
    CategoryNodeInfo node(true, 1, -1, -1);
    pane.SetObject(&node, "Shrubs");
    pane.OnEnUpdateCategoryname("Bushes");
    EXPECT_EQ(SubName(evergreen), "Shrubs/Evergreen");
    EXPECT_EQ(SubName(deciduous), "Shrubs/Deciduous");
    // The held name returns to the old prefix, which is what the rows still carry for the next
    // rename to find.
    EXPECT_EQ(pane.GetHeldName(), "Shrubs");
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_P(CategoryPane, AFavouritesFolderShowsItsNameReadOnlyOverAnEmptyList)
{
    Category(7, "Plants");
    Sub(7, "Mine/Roses");
    COECategory pane;
    // The folder deliberately has the id of an existing category with a subcategory, so reading it
    // as a category id would fill the list.
    CategoryNodeInfo folder(false, 7, -1, -1);
    folder.SetFavorite(true);
    pane.SetObject(&folder, "Mine");
    EXPECT_EQ(pane.GetName(), "Mine");
    EXPECT_FALSE(pane.IsNameEditable());
    EXPECT_TRUE(pane.Entries().empty()) << "a folder id is no category id";
    pane.OnEnUpdateCategoryname("Theirs");
    EXPECT_EQ(CategoryDisplay(7), "NULL");
}

TEST_P(CategoryPane, ADoubleClickSelectsTheEntrysSubcategoryInTheTree)
{
    Category(1, "Plants");
    const int roses = Sub(1, "Roses");
    COEMainDialog editor;
    ASSERT_TRUE(editor.OnInitDialog());
    COECategory& pane = editor.CategoryPane();
    ASSERT_EQ(Texts(pane), std::vector<std::string>{"Roses"});
    pane.OnLbnDblclkSubcategorylist(); // nothing selected: nothing happens
    EXPECT_EQ(editor.GetShownPane(), COEMainDialog::kPaneCategory);
    pane.OnSelect(0);
    pane.OnLbnDblclkSubcategorylist();
    EXPECT_EQ(editor.GetShownPane(), COEMainDialog::kPaneSubCategory);
    // Item 0 means that nothing is selected, so this is checked before the item's record is read.
    const OETreeItem selected = editor.Tree().GetSelectedItem();
    ASSERT_NE(selected, 0u);
    EXPECT_EQ(editor.Tree().GetItemData(selected)->GetSubCategoryID(), roses);
}

} // namespace

// Parameterised tests do not run until they are instantiated; this does it for the database
// engines.
DB_TEST_ENGINES(CategoryPane);
