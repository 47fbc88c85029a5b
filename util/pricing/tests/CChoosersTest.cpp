// The small choosers without windows: the select picker's presets, ticks and
// result, the care-information list and its preset, and the project list
// with its labels, on both engines.
#include "util/pricing/CChoosers.h"
#include "util/pricing/tests/SearchFixture.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;

// Empty parts are dropped, so ",a,,b," gives a and b, and commas alone give nothing. A blank after
// a comma stays part of the value, which later keeps it from matching an entry.
TEST(SelectPickerPresets, SplitAtCommasKeepingBlanks)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(CDlgSelectPicker::SplitValues("a,b"), (V{"a", "b"}));
    EXPECT_EQ(CDlgSelectPicker::SplitValues(",a,,b,"), (V{"a", "b"}));
    EXPECT_EQ(CDlgSelectPicker::SplitValues("Full Sun, Lite Shade"), (V{"Full Sun", " Lite Shade"}));
    EXPECT_EQ(CDlgSelectPicker::SplitValues(""), V{});
    EXPECT_EQ(CDlgSelectPicker::SplitValues(",,,"), V{});
}

namespace {

// Replaces the stored words of type 4 with three known ones, so that the picker's whole list can
// be compared. The other choosers add their own rows in the tests.
class Choosers : public SearchDbTest {
protected:
    void SetUp() override
    {
        SearchDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Sunlight words of our own, one with a translation in the user's language.
        Exec(eDatabase::Object, "delete from Translation where InfoID in (select InfoID from Info where InfoType = 4)");
        // Comes after the translations, which are found through these very rows; once the words
        // were gone, that subquery would match nothing.
        Exec(eDatabase::Object, "delete from Info where InfoType = 4");
        Exec(eDatabase::Object, "insert into Info (InfoType, InfoName, DisplayName) values (4, 'Full Sun', 'Full Sun')");
        Exec(eDatabase::Object, "insert into Info (InfoType, InfoName, DisplayName) values (4, 'Shade', 'Shade')");
        Exec(eDatabase::Object, "insert into Info (InfoType, InfoName, DisplayName) values (4, 'Dappled', 'Dappled')");
        // The InfoID is assigned by the database, so the translation finds its word by name. Only
        // Shade gets one; the other two must fall back to their own names.
        Exec(eDatabase::Object, "insert into Translation (InfoID, LocaleID, DisplayValue) select InfoID, 3082,"
                                " 'Sombra' from Info where InfoType = 4 and InfoName = 'Shade'");
    }
    std::vector<std::string> Texts(const CDlgSelectPicker& d)
    {
        std::vector<std::string> out;
        for (const auto& e : d.m_entries)
            out.push_back(e.text + (e.ticked ? " [x]" : ""));
        return out;
    }
};

} // namespace

TEST_P(Choosers, PickerTicksPresetsIgnoringCaseAndReturnsTheTicks)
{
    // The locale has to be set before OnInitDialog reads the words, and it matches the one the
    // translation was stored under.
    CRegistry().SetLocale(3082);
    CDlgSelectPicker d(nullptr);
    d.SetTitle("Select Sunlight");
    d.SetItemData(CDlgSelectPicker::kSunlight, "full sun,, Dappled,SOMBRA");
    d.OnInitDialog();
    // " Dappled" keeps its blank and matches nothing; the translated word is shown and compared.
    EXPECT_EQ(Texts(d), (std::vector<std::string>{" Full Sun [x]", " Sombra [x]", " Dappled"}));
    d.m_entries[0].ticked = false;
    d.m_entries[2].ticked = true;
    // OnDestroy gathers the ticked entries into the result, joined by commas and without their
    // leading blank. The result holds the word as shown, Sombra, and not the stored Shade.
    d.OnDestroy();
    EXPECT_EQ(d.GetItemData(), "Sombra,Dappled");
    for (auto& e : d.m_entries)
        e.ticked = false;
    // A second call builds the result anew, so with no ticks left it is empty and keeps nothing of
    // the earlier one.
    d.OnDestroy();
    EXPECT_EQ(d.GetItemData(), "");
}

TEST_P(Choosers, PickerShowsWhatWasReadWhenTheDatabaseFails)
{
    CDlgSelectPicker d(nullptr);
    d.SetItemData(CDlgSelectPicker::kSunlight, "Shade");
    // Dropping the table makes the read in OnInitDialog fail. The error must end as one message
    // and an empty list, not as an exception leaving the dialog.
    Exec(eDatabase::Object, "drop table Info");
    d.OnInitDialog();
    EXPECT_TRUE(d.m_entries.empty());
    EXPECT_EQ(m_messages.size(), 1u);
}

TEST_P(Choosers, CareInformationSelectsByPrefixOrAddsThePreset)
{
    AddPlant({.common = "A", .care = "Water weekly"});
    AddPlant({.common = "B", .care = "prune in fall"});
    AddPlant({.common = "C", .care = "Water weekly"});
    AddPlant({.common = "D", .care = ""});
    {
        CCareInfoChooser d(nullptr);
        d.SetText("water");
        d.OnInitDialog();
        // The repeated text is listed once and the empty one left out. Sorting ignores case: by
        // byte value the capital W would come before the small p.
        EXPECT_EQ(d.m_entries, (std::vector<std::string>{"prune in fall", "Water weekly"}));
        // "water" is a prefix of "Water weekly" when case is ignored, so entry 1 is selected, yet
        // the text stays as given until a choice is made.
        EXPECT_EQ(d.m_selected, 1);
        EXPECT_EQ(d.GetText(), "water"); // until the user picks an entry
        EXPECT_EQ(d.m_shown, "water");
        d.OnSelChange(0);
        EXPECT_EQ(d.GetText(), "prune in fall");
        EXPECT_EQ(d.m_shown, "prune in fall");
    }
    CCareInfoChooser d(nullptr);
    d.SetText("Mulch twice");
    d.OnInitDialog();
    // No entry starts with this preset, so it is added to the list and selected; otherwise it
    // would be lost from view.
    EXPECT_EQ(d.m_entries, (std::vector<std::string>{"Mulch twice", "prune in fall", "Water weekly"}));
    EXPECT_EQ(d.m_selected, 0);
    EXPECT_EQ(d.GetText(), "Mulch twice");
}

TEST_P(Choosers, ProjectsOfThePlannerAndImageEditorOnly)
{
    Exec(eDatabase::Greenhouse, "insert into Greenhouses (Name, GeneratedBy) values ('Smith yard', 1)");
    Exec(eDatabase::Greenhouse, "insert into Greenhouses (Name, GeneratedBy) values ('Adams', 0)");
    Exec(eDatabase::Greenhouse, "insert into Greenhouses (Name, GeneratedBy) values ('View 1', 2)");
    Exec(eDatabase::Greenhouse, "insert into Greenhouses (Name, GeneratedBy) values ('Kit', 3)");
    CChooseProject d(nullptr);
    d.OnInitDialog();
    ASSERT_EQ(d.m_entries.size(), 2u);
    // Projects with GeneratedBy 0 and 1 are listed and those with 2 and 3 left out. The list is
    // sorted by name, since Adams was inserted second.
    EXPECT_EQ(d.m_entries[0].text, "Adams [Vozuruz]");
    EXPECT_EQ(d.m_entries[1].text, "Smith yard [Image Editor]");
    // Nothing is chosen at the start, so the ID is 0 and the name empty until OnSelChange.
    EXPECT_EQ(d.GetGreenhouseID(), 0);
    EXPECT_EQ(d.GetProjectName(), "");
    d.OnSelChange(1);
    // The name given back is the whole label with its bracketed part, not the bare name in the
    // table; the ID is what identifies the project.
    EXPECT_EQ(d.GetProjectName(), "Smith yard [Image Editor]");
    EXPECT_EQ(d.GetGreenhouseID(), d.m_entries[1].greenhouseID);
    EXPECT_GT(d.GetGreenhouseID(), 0);
}

DB_TEST_ENGINES(Choosers);
