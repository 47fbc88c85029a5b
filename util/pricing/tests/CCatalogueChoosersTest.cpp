// The catalogue tree choosers without windows, on both engines: the grouped
// category tree (Roses with Climbing and Shrub below it, a group node without
// a plain Roses, Shrub beside Shrubs, a Trees group per category, "%047" as a
// slash of a name), Select Category's refusal of a category node, and Add
// Object's preset, refusals and length limits.
#include <string>
#include <vector>

#include "util/pricing/CCatalogueChoosers.h"
#include "util/pricing/tests/SearchFixture.h"

using HvDbSchema::eDatabase;

namespace {

// Gives each test an emptied catalogue to fill with rows of its own, so the expected trees list
// every node.
class CatalogueChoosers : public SearchDbTest {
protected:
    void SetUp() override
    {
        SearchDbTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so without this
        // check the deletes would run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Rows go before the rows they refer to: Subcategories carry a CategoryID, so Categories
        // come last.
        for (const char* table : {"FavoritesDetail", "Pictures", "Prices", "Objects", "Subcategories", "Categories"})
            Exec(eDatabase::Object, std::string("delete from ") + table);
    }
    // The texts are pasted between quotes in the statement, so they must hold no apostrophe.
    // Without a display name the column becomes NULL, not an empty text.
    void Category(int id, const std::string& name, const char* display = nullptr)
    {
        Exec(eDatabase::Object, "insert into Categories (CategoryID, Category, DisplayName, Updateable) values (" +
                                    std::to_string(id) + ", '" + name + "', " +
                                    (display ? "'" + std::string(display) + "'" : std::string("NULL")) + ", 1)");
    }
    // Returns the new row's ID, which tests compare with what a dialog gives back. The identity is
    // read from the same command that did the insert.
    int Sub(int category, const std::string& name, const char* display = nullptr)
    {
        CSqlConnection c = Open(eDatabase::Object);
        CSqlCommand cmd("insert into Subcategories (CategoryID, Subcategory, DisplayName, Updateable) values (@C, "
                        "@N, @D, 1)",
                        c);
        cmd.AddParameter("@C", category);
        cmd.AddParameter("@N", name);
        if (display)
            cmd.AddParameter("@D", std::string(display));
        else
            cmd.AddNullParameter("@D");
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // "parent > label" per node, in order; a group or category node marked "*".
    static std::vector<std::string> Shape(const CCategoryTree& t)
    {
        // Only the direct parent's label is written, so "Trees > Fruit" does not tell its
        // category; the position in the list does.
        std::vector<std::string> out;
        for (const auto& n : t.m_nodes)
            out.push_back((n.parent == -1 ? std::string() : t.m_nodes[n.parent].label + " > ") + n.label +
                          (n.subcategoryID == -1 ? "*" : ""));
        return out;
    }
    // Gives the first node with exactly this label, or -1. Where a label occurs twice the later
    // node can't be reached, so tests look up labels that are unique in their tree.
    static int NodeOf(const CCategoryTree& t, const std::string& label)
    {
        for (size_t i = 0; i < t.m_nodes.size(); ++i)
            if (t.m_nodes[i].label == label)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_P(CatalogueChoosers, TheTreeGroupsByTheFirstNamePartWithinEachCategory)
{
    Category(1, "Plants");
    Sub(1, "Roses");
    Sub(1, "Roses/Climbing");
    Sub(1, "Roses/Shrub");
    Sub(1, "Shrub");
    Sub(1, "Shrubs");
    // The escaped slash must not split the name: it stays one node, "Oak/Maple", directly below
    // Plants.
    Sub(1, "Oak%047Maple");
    Sub(1, "Trees/Fruit");
    // The tree has to show the display name "More plants" in place of "More".
    Category(2, "More", "More plants");
    Sub(2, "Trees/Shade");
    Sub(2, "Vines/Annual");
    Sub(2, "Vines/Perennial");
    Category(3, "Empty");
    CCategoryChooser d(nullptr);
    d.OnInitDialog();
    // Within a category the names are sorted: Oak/Maple was added after Shrubs yet comes first.
    // The categories themselves stay in ID order, with More plants after Plants, and a category
    // without subcategories is still listed.
    EXPECT_EQ(Shape(d.m_tree),
              (std::vector<std::string>{"Plants*", "Plants > Oak/Maple", "Plants > Roses", "Roses > Climbing",
                                        "Roses > Shrub", "Plants > Shrub", "Plants > Shrubs", "Plants > Trees*",
                                        "Trees > Fruit", "More plants*", "More plants > Trees*", "Trees > Shade",
                                        "More plants > Vines*", "Vines > Annual", "Vines > Perennial", "Empty*"}));
}

TEST_P(CatalogueChoosers, SelectCategoryRefusesACategoryOrGroupNode)
{
    Category(1, "Plants");
    // No plain Roses row exists here, so Roses becomes a group node without a subcategory ID, and
    // OK must refuse it.
    Sub(1, "Roses/Climbing");
    const int shrub = Sub(1, "Roses/Shrub");
    CCategoryChooser d(nullptr);
    d.OnInitDialog();
    EXPECT_EQ(d.m_selected, 0) << "the first root";
    // No value from OnOK means the dialog has no result yet and stays open; the first root is a
    // category, so it is refused.
    EXPECT_EQ(d.OnOK(), std::nullopt);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, "No Category Selected");
    EXPECT_EQ(m_messages[0].text, "You must select a Category.");
    d.OnTvnSelchangedObjecttree(NodeOf(d.m_tree, "Roses"));
    EXPECT_EQ(d.OnOK(), std::nullopt) << "the group node Roses";
    d.OnTvnSelchangedObjecttree(NodeOf(d.m_tree, "Shrub"));
    EXPECT_EQ(d.OnOK(), CCategoryChooser::IDOK);
    EXPECT_EQ(d.GetCategoryID(), 1);
    // Both IDs come from the chosen node: the category is that of Plants, and the subcategory is
    // the one the insert returned.
    EXPECT_EQ(d.GetSubcategoryID(), shrub);
}

TEST_P(CatalogueChoosers, AddObjectPresetsRefusesAndCutsItsTexts)
{
    Category(1, "Plants");
    Sub(1, "Roses");
    // The stored and display names differ on purpose. The label "Climbing" expected below shows
    // that the display name is the one split at the slash and grouped under Roses.
    const int climbing = Sub(1, "Roses/Climber", "Roses/Climbing");
    Category(2, "Empty");
    CDlgAddObject d(nullptr);
    EXPECT_EQ(d.Title(), "Add Object");
    // The presets have to be set before OnInitDialog, which builds the tree, selects the preset's
    // node and fills the text fields.
    d.SetCategoryID(1);
    d.SetSubcategoryID(climbing);
    d.SetCommonName("Rambler");
    d.OnInitDialog();
    EXPECT_EQ(Shape(d.m_tree), (std::vector<std::string>{"Plants*", "Plants > Roses", "Roses > Climbing"}))
        << "its display name, and no empty category";
    const int preset = NodeOf(d.m_tree, "Climbing");
    EXPECT_EQ(d.m_selected, preset);
    // The preset's parent must be expanded, or the selected node would be hidden in a closed
    // branch.
    EXPECT_TRUE(d.m_tree.m_nodes[NodeOf(d.m_tree, "Roses")].expanded);
    EXPECT_EQ(d.m_commonText, "Rambler");
    // With a preset in place, choosing a category node gives a message and puts the selection back
    // on the preset.
    d.OnSelChanged(NodeOf(d.m_tree, "Plants"));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, "Invalid Selection");
    EXPECT_EQ(m_messages[0].text, "No subcategory selected. You must select a subcategory.");
    EXPECT_EQ(d.m_selected, preset);
    // OnOK checks the common name before the SKU. Both are empty here, and the message is about
    // the name; once the name is filled, the next refusal is about the SKU.
    d.m_commonText = "";
    EXPECT_EQ(d.OnOK(), std::nullopt);
    EXPECT_EQ(m_messages.back().text, "You must enter a common name.");
    EXPECT_EQ(m_messages.back().caption, "Error - Invalid Data");
    d.m_commonText = std::string(60, 'r');
    EXPECT_EQ(d.OnOK(), std::nullopt);
    EXPECT_EQ(m_messages.back().text, "You must enter an SKU.");
    // Overlong texts are cut, not refused: 60 letters of common name come back as 50, and 10000 of
    // SKU as 46. The botanical name, with its apostrophes and accents, comes back unchanged.
    d.m_skuText = std::string(10000, 'S');
    d.m_botanicalText = "Rosa 'Félicité'";
    EXPECT_EQ(d.OnOK(), CDlgAddObject::IDOK);
    EXPECT_EQ(d.GetCommonName(), std::string(50, 'r'));
    EXPECT_EQ(d.GetSKU(), std::string(46, 'S'));
    EXPECT_EQ(d.GetBotanicalName(), "Rosa 'Félicité'");
    EXPECT_EQ(d.GetSpanishName(), "");
    // The refused click on Plants left no trace: the result is still the preset's subcategory.
    EXPECT_EQ(d.GetSubcategoryID(), climbing);
}

TEST_P(CatalogueChoosers, AddObjectWithoutAPresetKeepsTheCategoryNodeAndGivesNoIds)
{
    Category(1, "Plants");
    Sub(1, "Roses");
    CDlgAddObject d(nullptr);
    // With no preset there is nothing to go back to, so the selection starts at -1 and node 0, the
    // category Plants, may stay selected.
    d.OnInitDialog();
    EXPECT_EQ(d.m_selected, -1);
    d.OnSelChanged(0);
    EXPECT_EQ(d.m_selected, 0) << "nothing chosen yet: the category node stays selected";
    d.m_commonText = "Rose";
    d.m_skuText = "R-1";
    EXPECT_EQ(d.OnOK(), CDlgAddObject::IDOK);
    // OK succeeds even though no subcategory was chosen, so a caller has to expect -1 for both IDs
    // along with valid texts.
    EXPECT_EQ(d.GetCategoryID(), -1);
    EXPECT_EQ(d.GetSubcategoryID(), -1);
}

} // namespace

// TEST_P cases run only once their suite is instantiated with parameters; this line supplies the
// database engines.
DB_TEST_ENGINES(CatalogueChoosers);
