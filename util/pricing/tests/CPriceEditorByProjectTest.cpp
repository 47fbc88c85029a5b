// The price grid of a project's objects without its window, on both
// engines: the object list from the project's items, the project's name in
// the picker, the project chooser, and the price rows as in the other grid.
#include <gtest/gtest.h>

#include "util/pricing/CPriceEditorAll.h"
#include "util/pricing/CPriceEditorByProject.h"
#include "util/sql/CRegistry.h"
#include "util/pricing/tests/PriceGridFixture.h"

namespace {

// Projects and their items live in the Greenhouse database, objects and prices in the one the base
// fixture fills. The second connection lets a test link the two by id before an editor reads them.
class ProjectPrices : public PriceGridTest {
protected:
    void SetUp() override
    {
        PriceGridTest::SetUp();
        // Without a ready base fixture the connection stays unopened, which is why the tests
        // return on !ready before adding rows.
        if (ready)
            greenhouse = Open(HvDbSchema::eDatabase::Greenhouse);
    }
    // Returns the new project's id, which AddItem and the editor take.
    int AddProject(const std::string& name, int generatedBy)
    {
        CSqlCommand cmd(greenhouse);
        cmd.SetStatement("insert into Greenhouses ([Name], GeneratedBy, ProjectTime) values (@Name, @GeneratedBy, 0)");
        cmd.AddParameter("@Name", name);
        cmd.AddParameter("@GeneratedBy", generatedBy);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    // Stores the ids as given, so a test can add items that point to no object or no price row.
    void AddItem(int project, int objectID, int priceID, const std::string& size)
    {
        CSqlCommand cmd(greenhouse);
        cmd.SetStatement("insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Size)"
                         " values (@GreenhouseID, @ObjectID, @PriceID, @Size)");
        cmd.AddParameter("@GreenhouseID", project);
        cmd.AddParameter("@ObjectID", objectID);
        cmd.AddParameter("@PriceID", priceID);
        cmd.AddParameter("@Size", size);
        cmd.ExecuteNonQuery();
    }
    // Keeps the editor's order, so a comparison also checks how the list is sorted, as in "Rose|1
    // gal|7" for object 7.
    std::vector<std::string> Listed(const CPriceEditorByProject& editor)
    {
        std::vector<std::string> out;
        for (const auto& row : editor.m_objects)
            out.push_back(row.common + "|" + row.size + "|" + std::to_string(row.objectID));
        return out;
    }
    CSqlConnection greenhouse;
};

// The list is keyed by price row, not by object or item: the six items below come down to three
// lines, two for the rose and one for the oak.
TEST_P(ProjectPrices, ListsEachPriceRowOfTheProjectsItemsOnce)
{
    if (!ready)
        return;
    const int sub = AddSubcategory(0, 1);
    const int rose = AddObject("Rose", sub);
    const int oak = AddObject("Oak", sub);
    const int roseSmall = AddPrice(rose, {"R-1", "1 gal", 5, 0, 0, true});
    const int roseBig = AddPrice(rose, {"R-5", "5 gal", 9, 0, 0, false});
    const int oakPrice = AddPrice(oak, {"O-1", "15 gal", 50, 0, 0, true});
    const int project = AddProject("Back yard", 0);
    AddItem(project, rose, roseSmall, "1 gal");
    AddItem(project, rose, roseSmall, "1 gal");  // the same price row again: listed once
    AddItem(project, rose, roseBig, "5 gal");    // the object in a second size: listed again
    AddItem(project, 0, oakPrice, "15 gal");     // no object id: found through its price row
    AddItem(project, -1, 999999, "lost");        // neither: nothing
    AddItem(project, 0, 999998, "lost");
    CPriceEditorByProject editor(nullptr);
    editor.OnInitDialog();
    EXPECT_TRUE(editor.m_objects.empty()) << "no project yet";
    editor.FillObjectList(project);
    EXPECT_EQ(Listed(editor), (std::vector<std::string>{"Rose|1 gal|" + std::to_string(rose),
                                                        "Rose|5 gal|" + std::to_string(rose),
                                                        "Oak|15 gal|" + std::to_string(oak)}));
    // Either item of the rose shows all of its rows.
    editor.OnStateChanged(1, true);
    EXPECT_EQ(editor.m_aRecords.size(), 2u);
    // Project id 0 stands for no project and clears the list that was just filled.
    editor.FillObjectList(0);
    EXPECT_TRUE(editor.m_objects.empty());
}

TEST_P(ProjectPrices, TheDefaultProjectIsNamedWithItsOrigin)
{
    if (!ready)
        return;
    // GeneratedBy 1 gives one origin; 0 and 3 both give the other, so 3 checks a value that has no
    // text of its own.
    struct Case {
        int generatedBy;
        const char* text;
    } cases[] = {{1, "Patio [Image Editor]"}, {0, "Patio [Vozuruz]"}, {3, "Patio [Vozuruz]"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.generatedBy);
        const int project = AddProject("Patio", k.generatedBy);
        CPriceEditorByProject editor(nullptr);
        editor.SetDefaultGreenhouseID(project);
        editor.OnInitDialog();
        EXPECT_EQ(editor.m_strProjectText, k.text);
    }
    CPriceEditorByProject missing(nullptr);
    missing.SetDefaultGreenhouseID(987654);
    // Cleared after the loop above, so that what is counted below comes from this OnInitDialog.
    m_messages.clear();
    missing.OnInitDialog();
    EXPECT_EQ(missing.m_strProjectText, "");
    EXPECT_TRUE(missing.m_objects.empty());
    EXPECT_TRUE(m_messages.empty()) << "a project that is gone opens the dialog empty, without a message";
}

// The project is loaded and its rose chosen first, so that there is something to empty. The choice
// then has to reset the list, grid records, combo, picker text and dataset together; a leftover in
// one would show data of a project no longer chosen.
TEST_P(ProjectPrices, ACancelledProjectChoiceEmptiesListGridAndPicker)
{
    if (!ready)
        return;
    const int sub = AddSubcategory(0, 1);
    const int rose = AddObject("Rose", sub);
    const int price = AddPrice(rose, {"R-1", "1 gal", 5, 0, 0, true});
    const int project = AddProject("Front", 1);
    AddItem(project, rose, price, "1 gal");
    CPriceEditorByProject editor(nullptr);
    editor.SetDefaultGreenhouseID(project);
    editor.OnInitDialog();
    editor.OnStateChanged(0, true);
    ASSERT_EQ(editor.m_aRecords.size(), 1u);
    // No chooser window is installed here: the choice is cancelled.
    editor.OnClickPickProject();
    EXPECT_TRUE(editor.m_objects.empty());
    EXPECT_TRUE(editor.m_aRecords.empty());
    EXPECT_TRUE(editor.m_comboSizes.empty());
    EXPECT_EQ(editor.m_strProjectText, "");
    // -1 means no object is chosen; index 0 would still point to a line of the emptied list.
    EXPECT_EQ(editor.m_iCurrentObject, -1);
    EXPECT_EQ(editor.Dataset().RecordCount(), 0);
}

TEST_P(ProjectPrices, AProjectOfAHundredThousandItemsListsItsPriceRows)
{
    if (!ready)
        return;
    const int sub = AddSubcategory(0, 1);
    std::vector<std::pair<int, int>> prices;
    for (int i = 0; i < 20; ++i) {
        const int id = AddObject("Plant " + std::to_string(i), sub);
        prices.emplace_back(id, AddPrice(id, {"P", "1", 1, 0, 0, true}));
    }
    const int project = AddProject("Estate", 0);
    {
        // One transaction spares a commit per insert. It is committed and closed before the editor
        // reads the items through a connection of its own.
        CSqlTransaction t(greenhouse);
        CSqlCommand cmd(greenhouse);
        for (int i = 0; i < 100000; ++i) {
            // i % 20 spreads the items evenly, 5000 to each of the 20 price rows, so the expected
            // list has 20 lines.
            const auto& p = prices[static_cast<size_t>(i % 20)];
            cmd.SetStatement("insert into GreenhouseItems (GreenhouseID, ObjectID, PriceID, Size)"
                             " values (@GreenhouseID, @ObjectID, @PriceID, '1')");
            cmd.AddParameter("@GreenhouseID", project);
            cmd.AddParameter("@ObjectID", p.first);
            cmd.AddParameter("@PriceID", p.second);
            cmd.ExecuteNonQuery();
        }
        t.Commit();
    }
    CPriceEditorByProject editor(nullptr);
    editor.OnInitDialog();
    editor.FillObjectList(project);
    EXPECT_EQ(editor.m_objects.size(), 20u);
}

// The project holds just the 1 gal rose, but the combo offers the sizes of the whole object, "1
// gal" and "5 gal". Index 1 therefore makes a row the default that is no item of the project.
TEST_P(ProjectPrices, TheComboSetsADefaultOnlyForAListedObject)
{
    if (!ready)
        return;
    const int sub = AddSubcategory(0, 1);
    const int rose = AddObject("Rose", sub);
    const int a = AddPrice(rose, {"R-1", "1 gal", 5, 0, 0, true});
    const int b = AddPrice(rose, {"R-5", "5 gal", 9, 0, 0, false});
    const int project = AddProject("Side", 0);
    AddItem(project, rose, a, "1 gal");
    CPriceEditorByProject editor(nullptr);
    editor.SetDefaultGreenhouseID(project);
    editor.OnInitDialog();
    editor.OnStateChanged(0, true);
    editor.OnCbnSelchangeDefaultSize(1);
    EXPECT_TRUE(Stored(b).isDefault);
    EXPECT_FALSE(Stored(a).isDefault);
}

TEST_P(ProjectPrices, EachWindowKeepsItsOwnRectangle)
{
    if (!ready)
        return;
    // The two rectangles differ in every number, so a value stored under the other window's key
    // would show.
    const PfRect project{10, 20, 700, 500}, all{30, 40, 800, 600};
    CPriceEditorByProject byProject(nullptr);
    byProject.OnSize(project);
    CPriceEditorAll everything(nullptr);
    everything.OnMove(all);
    // A new CRegistry object reads the value back, so it must have been stored and not just kept
    // in the editor.
    EXPECT_EQ(CRegistry().GetPriceProjectRect(), project);
    EXPECT_EQ(CRegistry().GetPriceAllRect(), all);
    EXPECT_EQ(byProject.GetStoredRect(), project);
    EXPECT_EQ(everything.GetStoredRect(), all);
}

// Instantiates the TEST_P bodies above for the engines; without it they would have no parameter to
// run with.
DB_TEST_ENGINES(ProjectPrices);

} // namespace
