// The object tabs and their Information and Images panes on both engines:
// what each control shows for a stored row, what each change stores, the
// web address rule, the pictures' slots, seasons, default mark, thumbnails
// and favourites.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/halvern/DbFixture.h"
#include "util/editor/COEMainDialog.h"
#include "util/editor/COEObjectTab.h"
#include "util/editor/CategoryNodeInfo.h"
#include "util/editor/OEInfoCodes.h"
#include "util/pricing/CChoosers.h"
#include "util/pricing/CFavorites.h"
#include "util/pricing/SearchDialogViews.h"
#include "util/shared/CHvUIBmp.h"
#include "util/sql/CRegistry.h"

namespace {

using eDatabase = HvDbSchema::eDatabase;
namespace fs = std::filesystem;

// The choosers as a user answers them: the picker ticks the given values,
// the care chooser takes the given text, add-to-favourites files the object
// into the folder selected first (the root).
class AnsweringViews : public ISearchDialogViews {
public:
    // The object installs itself for as long as it lives and puts the earlier views back at its
    // end, so a test only has to declare it before the pane asks for a chooser.
    AnsweringViews() { previous = SetSearchDialogViews(this); }
    ~AnsweringViews() override { SetSearchDialogViews(previous); }
    // A result of 2 is the answer of a cancelled dialog and 1 that of a confirmed one.
    int RunSearch(CSearch&) override { return 2; }
    int RunAddToFavorites(CAddToFavorites& d) override
    {
        ++favouritesRuns;
        d.OnInitDialog();
        // OnOK may return no value, which means the dialog has not ended; this run then counts as
        // cancelled.
        const std::optional<int> end = d.OnOK();
        return end ? *end : 2;
    }
    int RunCreateNewFolder(CCreateNewFavoritesFolder&) override { return 2; }
    int RunFavoritesBrowse(CFavoritesBrowse&) override { return 2; }
    int RunSelectFavorite(CSelectFavorite&) override { return 2; }
    int RunSelectPicker(CDlgSelectPicker& d) override
    {
        // Title and preset are noted before the Cancel branch, so a test can see what the picker
        // was given either way.
        pickerTitle = d.Title();
        pickerPreset = d.GetItemData();
        if (!pickerOk)
            return 2;
        // The entries are walked only after the dialog has been initialised, and the ticks are in
        // place before OnDestroy, in the order of a real dialog's life.
        d.OnInitDialog();
        for (auto& e : d.m_entries) {
            // The ticks that came from the preset are cleared first, so the answer is exactly the
            // test's list and an empty list means that nothing is chosen.
            e.ticked = false;
            for (const std::string& v : tick)
                if (e.value == v)
                    e.ticked = true;
        }
        d.OnDestroy();
        return 1;
    }
    int RunCareInfoChooser(CCareInfoChooser& d) override
    {
        // The text the pane passed in is kept before the answer replaces it.
        carePreset = d.GetText();
        d.SetText(careAnswer.c_str());
        return 1;
    }
    int RunChooseProject(CChooseProject&) override { return 2; }

    ISearchDialogViews* previous = nullptr;
    std::vector<std::string> tick;
    bool pickerOk = true;
    std::string pickerTitle, pickerPreset, carePreset, careAnswer;
    int favouritesRuns = 0;
};

// Each test starts with one category, one subcategory and one object, Boxwood, whose three ids the
// node carries. The helpers change or read rows behind the pane's back, so a test can tell what a
// pane stored from what it only shows.
class ObjectPanes : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        // Favourites name a picture and an object, pictures and prices belong to objects, and so
        // on up to the categories, so the rows that refer to others are deleted first.
        for (const char* table : {"FavoritesDetail", "Pictures", "Prices", "Objects", "Subcategories", "Categories"})
            Exec(eDatabase::Object, std::string("delete from ") + table);
        db = Open(eDatabase::Object);
        library = Folder() + "/library";
        plants = library + "/Plants";
        other = Folder() + "/elsewhere";
        fs::create_directories(plants);
        fs::create_directories(other);
        // The library folder is the root under which the subcategory's relative image path is
        // looked up, so it is set before a pane loads anything.
        CRegistry().SetImagePath(library);
        Exec(eDatabase::Object, "insert into Categories (CategoryID, Category, Updateable) values (1, 'Plants', 1)");
        CSqlCommand sub("insert into Subcategories (CategoryID, Subcategory, ImagePath, Updateable) values (1, "
                        "'Shrubs', @Path, 1)",
                        db);
        // A relative path: under the library it leads to the folder held in plants.
        sub.AddParameter("@Path", std::string("Plants"));
        sub.ExecuteNonQuery();
        subcategory = sub.GetIdentity();
        CSqlCommand obj("insert into Objects (SubcategoryID, CommonName, BotanicalName, Updateable) values (@Sub, "
                        "'Boxwood', 'Buxus', 1)",
                        db);
        obj.AddParameter("@Sub", subcategory);
        obj.ExecuteNonQuery();
        objectID = obj.GetIdentity();
        // The fixture owns the node and the panes get a plain pointer to it, so it has to outlive
        // their use in a test.
        node = std::make_unique<CategoryNodeInfo>(true, 1, subcategory, objectID);
    }
    void TearDown() override
    {
        db.Close();
        DbTest::TearDown();
    }
    void Set(const std::string& assignment)
    {
        // The assignment becomes part of the statement as it is, so callers write the SQL quotes
        // around texts themselves.
        Exec(eDatabase::Object, "update Objects set " + assignment + " where ObjectID = " + std::to_string(objectID));
    }
    // A column of the object's row as text; "NULL" for null.
    std::string Column(const std::string& column)
    {
        CSqlCommand cmd("select " + column + " from Objects where ObjectID = @ID", db);
        cmd.AddParameter("@ID", objectID);
        CSqlDataReader r = cmd.ExecuteQuery();
        if (!r.Read())
            return "no row";
        // Number columns are read as text too, so a growth speed of 8 compares as "8".
        return r.IsDBNull(0) ? std::string("NULL") : r.GetString(0);
    }
    // Every column of the row, for "nothing was written".
    std::string Row()
    {
        // The separator keeps neighbouring columns apart, so a text moving from one column to the
        // next would change the result.
        std::string out;
        for (const char* c : {"MaximumHeight", "TypicalHeight", "GrowthSpeed", "Width", "Classification",
                              "ContributorWebSite", "ClimateZones", "Sun", "FlowerColor", "FlowerSeason", "Color",
                              "Soil", "ImageContributor", "HorticopiaID", "CareInformation"})
            out += Column(c) + "|";
        return out;
    }
    int InfoID(int type, const char* name)
    {
        CSqlCommand cmd("select InfoID from Info where InfoType = @T and InfoName = @N", db);
        cmd.AddParameter("@T", type);
        cmd.AddParameter("@N", name);
        CSqlDataReader r = cmd.ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : -1;
    }
    // A picture file of that size and colour.
    std::string Picture(const std::string& folder, const std::string& name, int w = 40, int h = 20)
    {
        CHvUIBmp b;
        // The picture is one opaque colour; only its size matters to the tests.
        b.SetImage(PfImage(w, h, PfRgba::Opaque(200, 30, 30)));
        const std::string path = folder + "/" + name;
        EXPECT_TRUE(b.save(path.c_str(), CHvUIBmp::kPng));
        return path;
    }
    // No thumbnail is stored here, so one found in the row later was written by the pane.
    void PictureRow(int index, const std::string& name, bool isDefault = false, int season = -1)
    {
        CSqlCommand cmd("insert into Pictures (ObjectID, PictureFileName, PictureIndex, PictureSeason, Favorites, "
                        "Default) values (@O, @N, @I, @S, 0, @D)",
                        db);
        cmd.AddParameter("@O", objectID);
        cmd.AddParameter("@N", name);
        cmd.AddParameter("@I", index);
        cmd.AddParameter("@S", season);
        cmd.AddParameter("@D", isDefault);
        cmd.ExecuteNonQuery();
    }
    struct PictureRowData {
        bool found = false;
        std::string name;
        int season = -1;
        bool isDefault = false;
        bool thumbnail = false, bigThumbnail = false;
        int thumbWidth = 0, bigWidth = 0;
    };
    PictureRowData PictureAt(int index)
    {
        CSqlCommand cmd("select PictureFileName, PictureSeason, Default, Thumbnail, BigThumbnail from Pictures where "
                        "ObjectID = @O and PictureIndex = @I",
                        db);
        cmd.AddParameter("@O", objectID);
        cmd.AddParameter("@I", index);
        CSqlDataReader r = cmd.ExecuteQuery();
        // The defaults describe a missing row: found stays false and the season -1.
        PictureRowData d;
        if (!r.Read())
            return d;
        d.found = true;
        d.name = r.GetString(0);
        // NULL and a stored -1 both come back as -1, meaning no season.
        d.season = r.IsDBNull(1) ? -1 : r.GetInt32(1);
        d.isDefault = !r.IsDBNull(2) && r.GetBoolean(2);
        CHvUIBmp t, b;
        // The result tells whether the column held a bitmap at all; the widths below then show to
        // what size it was scaled.
        d.thumbnail = r.GetBitmap("Thumbnail", t);
        d.bigThumbnail = r.GetBitmap("BigThumbnail", b);
        d.thumbWidth = t.Width();
        d.bigWidth = b.Width();
        return d;
    }
    int SeasonID(const char* text)
    {
        CSqlCommand cmd("select Info.InfoID from Info inner join Translation on Translation.InfoID = Info.InfoID "
                        "where InfoType = 5 and DisplayValue = @T",
                        db);
        cmd.AddParameter("@T", std::string(text));
        CSqlDataReader r = cmd.ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : -1;
    }

    CSqlConnection db;
    std::string library, plants, other;
    int subcategory = 0, objectID = 0;
    std::unique_ptr<CategoryNodeInfo> node;
};

// ---- The tabs -----------------------------------------------------------------

TEST(ObjectTabs, FiveTabsOfTheirStringsAndOnlyTheChosenPaneShows)
{
    const char* texts[] = {"General", "Information", "Images", "CAD Symbols", "Pricing"};
    for (int i = 0; i < COEObjectTab::kTabCount; ++i)
        EXPECT_EQ(COEObjectTab::TabText(i), texts[i]);
    // An index just past the last tab gives an empty text.
    EXPECT_EQ(COEObjectTab::TabText(5), "");
}

TEST_P(ObjectPanes, TabsShowTheChosenPaneAndCommitPendingPricesAtTheThreeMoments)
{
    COEObjectTab tab;
    // The panes are created without a parent window. The position given to the tab control does
    // not reach them: each one sits at 14, 40.
    tab.CreateSubPane(nullptr, PfRect{220, 10, 0, 0}, true);
    const bool general[] = {true, false, false, false, false};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(tab.Pane(i).IsCreated());
        EXPECT_EQ(tab.Pane(i).IsVisible(), general[i]) << i;
        EXPECT_EQ(tab.Pane(i).GetPlace().x, 14);
        EXPECT_EQ(tab.Pane(i).GetPlace().y, 40);
    }
    // General is shown at first, so counting down from 4 makes every step a real change, including
    // the last one back to General.
    for (int chosen = 4; chosen >= 0; --chosen) {
        tab.OnSelChange(chosen);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(tab.Pane(i).IsVisible(), i == chosen) << chosen << " " << i;
    }
    tab.OnSelChange(4);
    // The flag stands for price changes still pending. Changing the tab, giving a new object and
    // destroying the control must each clear it, so it is set again before each of the three.
    tab.SetGridStatus(true);
    tab.OnSelChange(1);
    EXPECT_FALSE(tab.GetGridStatus());
    tab.SetGridStatus(true);
    tab.SetShownText("Boxwood");
    tab.SetObject(node.get());
    EXPECT_FALSE(tab.GetGridStatus());
    EXPECT_TRUE(tab.Pane(1).IsVisible()) << "a new object keeps the chosen tab";
    tab.SetGridStatus(true);
    tab.OnDestroy();
    EXPECT_FALSE(tab.GetGridStatus());
    // The assembly flag is only held.
    tab.SetAssemblyGridStatus(true);
    tab.OnSelChange(0);
    EXPECT_TRUE(tab.GetAssemblyGridStatus());
}

TEST_P(ObjectPanes, StandInTabsShowTheObjectsNameAndThatTheyAreNotBuilt)
{
    COEObjectTab tab;
    tab.CreateSubPane(nullptr, PfRect{}, true);
    tab.SetShownText("Boxwood");
    tab.SetObject(node.get());
    // These are General, CAD Symbols and Pricing, the tabs whose panes only show a text.
    for (int i : {0, 3, 4}) {
        const std::string& text = tab.Pane(i).GetShownText();
        EXPECT_NE(text.find("Boxwood"), std::string::npos) << text;
        EXPECT_NE(text.find(COEObjectTab::TabText(i) + " tab is not built yet"), std::string::npos) << text;
    }
    // The new name reaches the shown text at once, without the object being given again.
    tab.SetCommonName("Dwarf Boxwood");
    EXPECT_NE(tab.General().GetShownText().find("Dwarf Boxwood"), std::string::npos);
    // The information pane read the object as it was given.
    EXPECT_EQ(tab.Information().GetText(COEInformation::kObjectID), std::to_string(objectID));
}

TEST_P(ObjectPanes, TheEditorShowsTheTabsForAnObjectNode)
{
    COEMainDialog d;
    ASSERT_TRUE(d.OnInitDialog());
    // The three ids lead to the object's node in the tree, and selecting it switches the editor to
    // the object pane.
    d.SelectItem(1, subcategory, objectID);
    ASSERT_EQ(d.GetShownPane(), COEMainDialog::kPaneObject);
    EXPECT_EQ(d.ObjectPane().GetNode()->GetObjectID(), objectID);
    EXPECT_NE(d.ObjectPane().General().GetShownText().find("Boxwood"), std::string::npos);
    EXPECT_EQ(d.ObjectPane().Information().GetText(COEInformation::kObjectID), std::to_string(objectID));
}

// ---- Information ----------------------------------------------------------------

TEST_P(ObjectPanes, ListsHoldTheNoneEntryHeightsSpeedsAndDistinctStoredValues)
{
    // A stored web site holds a name and an address, each ended by a # sign; the list shows only
    // the name. The empty contributor is there to show that it gives no entry.
    Set("Classification = 'Shrub', Color = 'red', Soil = 'Loam', ContributorWebSite = 'Garden#http://g.example#', "
        "ImageContributor = ''");
    COEInformation pane;
    // No object is given in this test: the lists are filled on creation from the values stored in
    // the table.
    pane.CreateSubPane(nullptr, PfRect{}, false);
    const auto& heights = pane.GetList(COEInformation::kMaximumHeight).entries;
    // The entry for no choice comes first, followed by fourteen heights.
    ASSERT_EQ(heights.size(), 15u);
    EXPECT_EQ(heights[0], "None Selected");
    EXPECT_EQ(heights[1], "6\"");
    EXPECT_EQ(heights[14], "50' +");
    EXPECT_EQ(pane.GetList(COEInformation::kDisplayHeight).entries, heights);
    const auto& speeds = pane.GetList(COEInformation::kGrowthSpeed).entries;
    ASSERT_EQ(speeds.size(), 12u);
    EXPECT_EQ(speeds[0], "No Selection");
    EXPECT_EQ(speeds[5], "4 (Shrub)");
    // The speed is the entry's index less one: entry 0 gives -1 for no selection, entry 5 is speed
    // 4 and entry 11 is speed 10.
    EXPECT_EQ(pane.GrowthSpeedOf(0), -1);
    EXPECT_EQ(pane.GrowthSpeedOf(11), 10);
    // Classification begins with an entry for no choice. Colour, web site and contributor can be
    // typed into and have none.
    EXPECT_EQ(pane.GetList(COEInformation::kClassification).entries,
              (std::vector<std::string>{"None Selected", "Shrub"}));
    EXPECT_EQ(pane.GetList(COEInformation::kColor).entries, std::vector<std::string>{"red"});
    EXPECT_EQ(pane.GetList(COEInformation::kWebSite).entries, std::vector<std::string>{"Garden"});
    EXPECT_TRUE(pane.GetList(COEInformation::kContributor).entries.empty());
}

TEST_P(ObjectPanes, LoadingShowsTheRowAndWritesNothing)
{
    // Both numbers are info ids: 12 is shown as "Spring" and 7 as the zone "7".
    const int spring = 12, zone7 = 7;
    Set("MaximumHeight = '24\"', TypicalHeight = NULL, GrowthSpeed = 4, Width = '3 ft', Classification = NULL, "
        "ContributorWebSite = 'Nursery#http://n.example/#', ClimateZones = '" +
        std::to_string(spring) + "," + std::to_string(zone7) +
        "', Sun = '30', FlowerColor = '', FlowerSeason = NULL, Color = 'Green', HorticopiaID = 'H-1', "
        "CareInformation = 'Water weekly'");
    // Filling the controls must not be taken for the user's changes. The row is compared as a
    // whole, so a write to any of its listed columns would show.
    const std::string before = Row();
    COEInformation pane;
    pane.CreateSubPane(nullptr, PfRect{}, false);
    pane.SetObject(node.get());
    EXPECT_EQ(Row(), before);
    EXPECT_EQ(pane.GetList(COEInformation::kMaximumHeight).selected, 4); // 24"
    // A NULL height selects the first entry, the one for no choice.
    EXPECT_EQ(pane.GetList(COEInformation::kDisplayHeight).selected, 0);
    // Stored speed 4 is entry 5, since entry 0 is taken by "No Selection".
    EXPECT_EQ(pane.GetList(COEInformation::kGrowthSpeed).selected, 5);
    EXPECT_EQ(pane.GetList(COEInformation::kClassification).selected, 0);
    EXPECT_EQ(pane.GetText(COEInformation::kWidth), "3 ft");
    EXPECT_EQ(pane.GetText(COEInformation::kWebSite), "Nursery");
    EXPECT_TRUE(pane.IsGoEnabled());
    EXPECT_EQ(pane.GetText(COEInformation::kClimateZones), "Spring,7");
    EXPECT_EQ(pane.GetText(COEInformation::kSunlight), "Full Sun");
    EXPECT_EQ(pane.GetText(COEInformation::kFlowerColor), "");
    EXPECT_EQ(pane.GetText(COEInformation::kColor), "Green");
    EXPECT_EQ(pane.GetText(COEInformation::kHorticopiaID), "H-1");
    EXPECT_EQ(pane.GetText(COEInformation::kCareInformation), "Water weekly");
    EXPECT_EQ(pane.GetText(COEInformation::kObjectID), std::to_string(objectID));

    // Speed 42 matches no entry, so nothing is selected. That differs from NULL, which means no
    // choice was made and selects entry 0.
    Set("GrowthSpeed = 42, ContributorWebSite = NULL");
    pane.SetObject(node.get());
    EXPECT_EQ(pane.GetList(COEInformation::kGrowthSpeed).selected, -1);
    EXPECT_FALSE(pane.IsGoEnabled());
}

TEST_P(ObjectPanes, ChoicesStoreTheirTextOrNullAndAnUnchangedChoiceWritesNothing)
{
    Set("MaximumHeight = '24\"', GrowthSpeed = NULL");
    COEInformation pane;
    pane.CreateSubPane(nullptr, PfRect{}, false);
    pane.SetObject(node.get());
    // Choosing what is shown writes nothing: a change behind the pane stays.
    Set("MaximumHeight = 'elsewhere'");
    // Entry 4 is the 24" the pane already shows. It compares with its own selection, not with the
    // row.
    pane.OnSelChange(COEInformation::kMaximumHeight, 4);
    EXPECT_EQ(Column("MaximumHeight"), "elsewhere");
    // The entry for no choice is stored as NULL, not as its text.
    pane.OnSelChange(COEInformation::kMaximumHeight, 0);
    EXPECT_EQ(Column("MaximumHeight"), "NULL");
    pane.OnSelChange(COEInformation::kDisplayHeight, 14);
    EXPECT_EQ(Column("TypicalHeight"), "50' +");
    // Entry 9 stores 8, the index less one.
    pane.OnSelChange(COEInformation::kGrowthSpeed, 9);
    EXPECT_EQ(Column("GrowthSpeed"), "8");
    pane.OnSelChange(COEInformation::kGrowthSpeed, 0);
    EXPECT_EQ(Column("GrowthSpeed"), "NULL");
    pane.OnSelChange(COEInformation::kGrowthSpeed, 99); // no such entry
    EXPECT_EQ(Column("GrowthSpeed"), "NULL");
}

TEST_P(ObjectPanes, TypingStoresEveryKeystrokeAndAnEmptyColourIsNull)
{
    COEInformation pane;
    pane.CreateSubPane(nullptr, PfRect{}, false);
    pane.SetObject(node.get());
    // Each longer text must be in the row before the next one is typed; nothing waits for the
    // control to lose the focus.
    for (const char* typed : {"B", "Bl", "Blu"}) {
        pane.OnEditChange(COEInformation::kColor, typed);
        EXPECT_EQ(Column("Color"), typed);
    }
    EXPECT_TRUE(pane.GetList(COEInformation::kColor).entries.empty()) << "the list is not refreshed";
    pane.OnEditChange(COEInformation::kColor, "");
    EXPECT_EQ(Column("Color"), "NULL");
    pane.OnEditChange(COEInformation::kWidth, "2'");
    EXPECT_EQ(Column("Width"), "2'");
    pane.OnEditChange(COEInformation::kWidth, "");
    EXPECT_EQ(Column("Width"), "") << "a typed width is a text, empty or not";
    // The text must reach the row letter for letter, with its quotes and semicolons, and the
    // statement in it must not run.
    const std::string quoted = "O'Brien's \"best\"; drop table Objects; --";
    pane.OnEditChange(COEInformation::kContributor, quoted);
    EXPECT_EQ(Column("ImageContributor"), quoted);
    // The pane does not shorten a long text.
    pane.OnEditChange(COEInformation::kHorticopiaID, std::string(10000, 'x'));
    EXPECT_EQ(Column("HorticopiaID"), std::string(10000, 'x'));
    // A typed address without a name and # signs is stored as it is, and any text here enables the
    // Go button.
    pane.OnEditChange(COEInformation::kWebSite, "example.com");
    EXPECT_EQ(Column("ContributorWebSite"), "example.com");
    EXPECT_TRUE(pane.IsGoEnabled());
    pane.OnEditChange(COEInformation::kWebSite, "");
    EXPECT_FALSE(pane.IsGoEnabled());
    EXPECT_EQ(Column("ContributorWebSite"), "NULL");
    pane.OnEditChange(COEInformation::kCareInformation, "Prune in May");
    EXPECT_EQ(Column("CareInformation"), "Prune in May");
}

TEST_P(ObjectPanes, ThePickerStoresTheInfoIdsOfTheChosenTextsAndNothingWhenEmpty)
{
    // The views answer for the user from here on; the pane below reaches them when it opens a
    // chooser.
    AnsweringViews views;
    Set("ClimateZones = '12,7,999'");
    COEInformation pane;
    pane.CreateSubPane(nullptr, PfRect{}, false);
    pane.SetObject(node.get());
    EXPECT_EQ(pane.GetText(COEInformation::kClimateZones), "Spring,7") << "an id without a row is dropped";
    views.tick = {"4", "7"};
    pane.OnPickerClick(COEInformation::kClimateZones);
    EXPECT_EQ(views.pickerTitle, "Select Climate Zones");
    EXPECT_EQ(views.pickerPreset, "Spring,7");
    EXPECT_EQ(pane.GetText(COEInformation::kClimateZones), "4,7");
    EXPECT_EQ(Column("ClimateZones"), "4,7");
    // The row gets "30,31" although Full Shade, id 31, is named first here: the order is that of
    // the picker's entries, not of the ticks.
    views.tick = {"Full Shade", "Full Sun"};
    pane.OnPickerClick(COEInformation::kSunlight);
    EXPECT_EQ(views.pickerTitle, "Select Sunlight");
    EXPECT_EQ(Column("Sun"), "30,31");
    // Confirming with nothing ticked stores an empty text, where the choice lists store NULL.
    views.tick = {};
    pane.OnPickerClick(COEInformation::kClimateZones);
    EXPECT_EQ(pane.GetText(COEInformation::kClimateZones), "");
    EXPECT_EQ(Column("ClimateZones"), "");
    // A value is ticked although the answer is Cancel, so a pane that ignored the result would
    // store "1".
    views.pickerOk = false;
    views.tick = {"1"};
    pane.OnPickerClick(COEInformation::kClimateZones);
    EXPECT_EQ(Column("ClimateZones"), "") << "Cancel changes nothing";
}

TEST_P(ObjectPanes, CareChooserStoresAChangedText)
{
    AnsweringViews views;
    Set("CareInformation = 'Old'");
    COEInformation pane;
    pane.CreateSubPane(nullptr, PfRect{}, false);
    pane.SetObject(node.get());
    // The answer differs from the stored "Old", so both the row and the control have to follow it.
    views.careAnswer = "Keep moist";
    pane.OnPickerClick(COEInformation::kCareInformation);
    EXPECT_EQ(views.carePreset, "Old");
    EXPECT_EQ(Column("CareInformation"), "Keep moist");
    EXPECT_EQ(pane.GetText(COEInformation::kCareInformation), "Keep moist");
}

TEST_P(ObjectPanes, CodesTranslateBothWaysAndDamagedListsKeepWhatReads)
{
    COEInformation pane;
    // Only 12 is an id that reads. The empty piece, the letters, the number too large for an int
    // and the negative one are dropped without spoiling the rest.
    EXPECT_EQ(pane.TranslateCodes(1, "12,,abc,99999999999,-5"), "Spring");
    // A leading space is skipped and "2x" reads as 2; the pieces keep their order and are not
    // sorted.
    EXPECT_EQ(pane.TranslateCodes(1, " 3,2x,1"), "3,2,1");
    // Texts that match no row and empty pieces are dropped; the two that match come back as their
    // ids in this kind.
    EXPECT_EQ(pane.UntranslateCodes(2, "Spring,Nothing,,Winter"), "12,20");
    EXPECT_EQ(pane.UntranslateCodes(5, "Spring"), "34") << "the same word of another kind";
    // The quotes must be part of the text looked for. It matches no row, and the check below shows
    // that no error was reported either.
    EXPECT_EQ(pane.UntranslateCodes(1, "1' or '1'='1"), "");
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(ObjectPanes, GoOpensOnlyWebAddressesWithTheirOwnArgument)
{
    std::vector<std::string> opened;
    // The opener is replaced by one that only notes the address, so no browser starts and the
    // exact argument can be compared.
    auto previous = COEInformation::SetWebOpener([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    COEInformation pane;
    pane.CreateSubPane(nullptr, PfRect{}, false);
    pane.SetObject(node.get());
    const struct {
        const char* site;
        const char* opens; // null: refused with a message
    } cases[] = {
        {"https://garden.example/plants?id=4", "https://garden.example/plants?id=4"},
        {"HTTP://Garden.Example", "HTTP://Garden.Example"},
        {"garden.example", "http://garden.example"},
        {"garden.example:8080/x", "http://garden.example:8080/x"},
        {"file:///etc/passwd", nullptr},
        {"javascript:x", nullptr},
        {"-n", nullptr},
        {"http://a b", nullptr},
        {"ftp://garden.example", nullptr},
        {"http://", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.site);
        // All cases share one pane and both lists, so what the previous case left behind is
        // cleared first.
        opened.clear();
        m_messages.clear();
        // Go works on what the control holds, so the address is typed first.
        pane.OnEditChange(COEInformation::kWebSite, c.site);
        pane.OnGo();
        if (c.opens) {
            EXPECT_EQ(opened, std::vector<std::string>{c.opens});
            EXPECT_TRUE(m_messages.empty());
        } else {
            EXPECT_TRUE(opened.empty());
            ASSERT_EQ(m_messages.size(), 1u);
            EXPECT_NE(m_messages[0].text.find("is no web address"), std::string::npos);
        }
    }
    // The recording opener refers to a vector local to this test, so it must not stay installed
    // after the test ends.
    COEInformation::SetWebOpener(previous);
}

// ---- Images -------------------------------------------------------------------------

class ChooserScript {
public:
    // Every request is kept in order, so tests can check what the pane asked for and also how
    // often it asked.
    std::vector<COEImages::PictureRequest> requests;
    // No value stands for Cancel, which is also the state a new script starts in.
    std::optional<COEImages::PictureChoice> answer;
    COEImages::PictureChooser Chooser()
    {
        // The function refers to this script, so the script has to outlive the pane that holds it;
        // the tests declare it before the pane for that reason.
        return [this](const COEImages::PictureRequest& r) {
            requests.push_back(r);
            return answer;
        };
    }
};

TEST_P(ObjectPanes, AnObjectWithoutPicturesShowsSixEmptyDisabledSlots)
{
    COEImages pane;
    pane.SetObject(node.get());
    // Slots are numbered from 1 to 6, like the picture index in the rows.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FALSE(pane.GetSlot(i).enabled);
        EXPECT_EQ(pane.GetSlot(i).picture.Width(), 0);
    }
}

TEST_P(ObjectPanes, TheFirstPictureIsStoredByNameWithThumbnailsSeasonAndDefault)
{
    // The file is larger than both stored thumbnails and twice as wide as high, so scaling shows
    // in the checks below.
    const std::string file = Picture(plants, "box.png", 300, 150);
    ChooserScript script;
    COEImages pane;
    pane.SetPictureChooser(script.Chooser());
    pane.SetObject(node.get());
    // The choice names the file and a position in the season list, not an info id; 1 is the second
    // season.
    script.answer = COEImages::PictureChoice{file, 1};
    pane.SetImage(1);
    ASSERT_EQ(script.requests.size(), 1u);
    const auto& r = script.requests[0];
    EXPECT_EQ(r.folder, plants + "/");
    EXPECT_EQ(r.fileName, "");
    EXPECT_EQ(r.season, -1) << "no season shown for a slot without one";
    EXPECT_NE(r.filter.find("*.png"), std::string::npos);
    EXPECT_NE(r.filter.find("*.jpeg"), std::string::npos);
    ASSERT_EQ(r.seasons.size(), 5u);
    EXPECT_EQ(r.seasons[0].text, "Spring");
    const PictureRowData row = PictureAt(1);
    ASSERT_TRUE(row.found);
    // The file lies in the subcategory's own folder, so the name alone is stored.
    EXPECT_EQ(row.name, "box.png");
    // The position 1 is turned into the info id of the second season before it is stored.
    EXPECT_EQ(row.season, r.seasons[1].infoID);
    // The object had no other picture, so this one becomes the default.
    EXPECT_TRUE(row.isDefault);
    EXPECT_TRUE(row.thumbnail);
    EXPECT_EQ(row.thumbWidth, CRegistry().GetThumbsize());
    // The large thumbnail of the 300 pixel wide file is 200 wide, while the small one takes its
    // width from the registry setting.
    EXPECT_EQ(row.bigWidth, 200);
    EXPECT_TRUE(pane.GetSlot(1).enabled);
    EXPECT_TRUE(pane.GetSlot(1).isDefault);
    // The slot's picture is 148 by 162 although the file is twice as wide as high: it has the size
    // of the slot, not the file's proportions.
    EXPECT_EQ(pane.GetSlot(1).picture.Width(), 148);
    EXPECT_EQ(pane.GetSlot(1).picture.Height(), 162);

    // Shown again: the slot's stored season is the one the list shows.
    script.answer.reset();
    // The chooser now cancels; only the request it receives matters, and there the stored id has
    // become position 1 again.
    pane.SetImage(1);
    ASSERT_EQ(script.requests.size(), 2u);
    EXPECT_EQ(script.requests[1].fileName, "box.png");
    EXPECT_EQ(script.requests[1].season, 1);
}

TEST_P(ObjectPanes, AFileElsewhereIsStoredByPathAndTheSameFileChangesNothing)
{
    const std::string file = Picture(other, "O'Neil's rose.png");
    // These two rows have no files behind them. They only make the new picture an additional one.
    PictureRow(1, "box.png", true);
    PictureRow(2, "x.png", false, 34);
    ChooserScript script;
    COEImages pane;
    pane.SetPictureChooser(script.Chooser());
    pane.SetObject(node.get());
    script.answer = COEImages::PictureChoice{file, 2};
    pane.SetImage(3);
    PictureRowData row = PictureAt(3);
    ASSERT_TRUE(row.found);
    // The file lies outside the subcategory's folder, so the full path is stored; the apostrophe
    // in it must survive.
    EXPECT_EQ(row.name, file);
    EXPECT_FALSE(row.isDefault) << "with other pictures the default stays";
    EXPECT_TRUE(PictureAt(1).isDefault);
    EXPECT_TRUE(row.thumbnail);
    // Choosing the file the slot names writes nothing to the row.
    Exec(eDatabase::Object, "update Pictures set PictureSeason = 77 where PictureIndex = 3");
    // The season at position 0 would replace the 77 if the row were written, so the 77 still being
    // there proves that it was not.
    script.answer = COEImages::PictureChoice{file, 0};
    // A filled slot other than the first asks about removal before the file dialog opens; No goes
    // on to the dialog.
    m_ui.answer = PfMessageAnswer::No; // keep the additional picture
    pane.SetImage(3);
    EXPECT_EQ(PictureAt(3).season, 77);
    EXPECT_EQ(PictureAt(3).name, file);
}

TEST_P(ObjectPanes, RemovingAnAdditionalPictureAsksAndKeepsTheFile)
{
    const std::string file = Picture(plants, "extra.png");
    PictureRow(1, "box.png", true);
    PictureRow(2, "extra.png");
    ChooserScript script;
    COEImages pane;
    pane.SetPictureChooser(script.Chooser());
    pane.SetObject(node.get());
    ASSERT_TRUE(pane.GetSlot(2).enabled);
    EXPECT_GT(pane.GetSlot(2).picture.Width(), 0);
    m_ui.answer = PfMessageAnswer::No;
    pane.SetImage(2);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0].caption, "Remove Additional Picture");
    EXPECT_NE(m_messages[0].text.find("extra.png"), std::string::npos);
    EXPECT_EQ(script.requests.size(), 1u) << "No leads to the file dialog";
    EXPECT_TRUE(PictureAt(2).found);
    // Yes deletes the row and stops there: the number of chooser requests stays at one.
    m_ui.answer = PfMessageAnswer::Yes;
    pane.SetImage(2);
    EXPECT_FALSE(PictureAt(2).found);
    EXPECT_EQ(script.requests.size(), 1u);
    EXPECT_FALSE(pane.GetSlot(2).enabled);
    // Only the row goes; the picture file belongs to the library and stays on disk.
    EXPECT_TRUE(fs::exists(file));
    // Slot 1 never offers removal.
    m_messages.clear();
    pane.SetImage(1);
    EXPECT_TRUE(m_messages.empty());
    // The second request shows that slot 1 went straight to the file dialog.
    EXPECT_EQ(script.requests.size(), 2u);
}

TEST_P(ObjectPanes, CancelRewritesOnlyTheBigThumbnail)
{
    Picture(plants, "box.png");
    PictureRow(1, "box.png", true);
    ChooserScript script;
    COEImages pane;
    pane.SetPictureChooser(script.Chooser());
    pane.SetObject(node.get());
    // The script has no answer, so the chooser cancels. The row began without thumbnails, so the
    // large one found afterwards was written by this call.
    pane.SetImage(1);
    const PictureRowData row = PictureAt(1);
    EXPECT_TRUE(row.bigThumbnail);
    EXPECT_FALSE(row.thumbnail);
    EXPECT_EQ(row.name, "box.png");
}

TEST_P(ObjectPanes, DefaultClickMarksOneSlotAndOddRowsAreIgnored)
{
    Picture(plants, "a.png");
    PictureRow(1, "a.png", true);
    PictureRow(2, "a.png");
    // These indexes lie outside the slots 1 to 6. The rows are marked as default so that one
    // slipping into a slot would be noticed.
    for (int bad : {0, 7, -1})
        PictureRow(bad, "a.png", true);
    COEImages pane;
    pane.SetObject(node.get());
    for (int i = 3; i <= 6; ++i)
        EXPECT_FALSE(pane.GetSlot(i).enabled) << i;
    // The mark is taken from the object's other rows and given to slot 2, both in the table and in
    // the slots already shown.
    pane.MakeDefault(2);
    EXPECT_FALSE(PictureAt(1).isDefault);
    EXPECT_TRUE(PictureAt(2).isDefault);
    EXPECT_FALSE(PictureAt(7).isDefault) << "every other row of the object is cleared";
    EXPECT_TRUE(pane.GetSlot(2).isDefault);
    EXPECT_FALSE(pane.GetSlot(1).isDefault);
}

TEST_P(ObjectPanes, StoredBackslashesAndDamagedNamesResolveAndNeverLoadOddFiles)
{
    // This folder is in the library but is not the subcategory's own, so the first row is found
    // only if a name with a folder in it is resolved from the library.
    fs::create_directories(library + "/More");
    Picture(library + "/More", "b.png");
    PictureRow(1, "More\\b.png");
    PictureRow(2, "..\\..\\x");
    // This device can be read without end, so trying to load it as a picture would not finish.
    PictureRow(3, "/dev/zero");
    PictureRow(4, other); // a directory
    COEImages pane;
    pane.SetObject(node.get());
    EXPECT_GT(pane.GetSlot(1).picture.Width(), 0);
    for (int i = 2; i <= 4; ++i) {
        // A slot is enabled because its row exists, whether or not a picture could be loaded, so
        // the user can still choose another file for it.
        EXPECT_TRUE(pane.GetSlot(i).enabled);
        EXPECT_EQ(pane.GetSlot(i).picture.Width(), 0) << i;
    }
    // A bare name belongs to the image folder, a name with a folder to the library, and a path
    // with a drive letter stands by itself. Backslashes become slashes.
    EXPECT_EQ(COEImages::PicturePath("a.png", "/f/", "/lib"), "/f/a.png");
    EXPECT_EQ(COEImages::PicturePath("sub\\a.png", "/f/", "/lib"), "/lib/sub/a.png");
    EXPECT_EQ(COEImages::PicturePath("C:\\pics\\a.png", "/f/", "/lib"), "C:/pics/a.png");
    // The result ends in one slash whether or not the library path already has one, and an
    // absolute path is not put under the library.
    EXPECT_EQ(COEImages::ImageFolder("Plants", "/lib/"), "/lib/Plants/");
    EXPECT_EQ(COEImages::ImageFolder("/abs", "/lib"), "/abs/");
}

TEST_P(ObjectPanes, AddToFavoritesFilesTheSlotsPicture)
{
    AnsweringViews views;
    Picture(plants, "box.png");
    PictureRow(1, "box.png", true);
    COEImages pane;
    pane.SetObject(node.get());
    pane.OnBnClickedBtnAddtofavorites2(); // no row: nothing
    EXPECT_EQ(views.favouritesRuns, 0);
    // The chooser confirms with the folder selected at the start, so one click files one entry.
    pane.OnBnClickedBtnAddtofavorites1();
    EXPECT_EQ(views.favouritesRuns, 1);
    // Favourites hold the picture's own id, not its slot number. The join leads from that id back
    // to the row, where the index must be 1.
    CSqlCommand cmd("select D.ObjectID, D.PictureID, P.PictureIndex from FavoritesDetail as D inner join Pictures as "
                    "P on P.PictureID = D.PictureID",
                    db);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.GetInt32(0), objectID);
    EXPECT_EQ(r.GetInt32(2), 1);
}

// ---- The id and text lists, without a database ---------------------------------

TEST(InfoCodes, IdListsKeepTheirOrderAndDropWhatIsNoId)
{
    EXPECT_EQ(SplitInfoIds("12,7"), (std::vector<int>{12, 7}));
    EXPECT_EQ(SplitInfoIds("12,,abc,99999999999,-5"), std::vector<int>{12});
    // 2147483647 is the largest int and is kept; one more is dropped instead of wrapping to a
    // negative id.
    EXPECT_EQ(SplitInfoIds(" 3x,2147483647,2147483648"), (std::vector<int>{3, 2147483647}));
    EXPECT_TRUE(SplitInfoIds("").empty());
    EXPECT_TRUE(SplitInfoIds(",,,").empty());
    // Texts are not trimmed, so the blank before "Late Fall" stays, while empty pieces are dropped
    // as in the id lists.
    EXPECT_EQ(SplitInfoTexts("Spring, Late Fall,,x"), (std::vector<std::string>{"Spring", " Late Fall", "x"}));
    EXPECT_EQ(JoinInfoPieces({"a", "b"}), "a,b");
}

} // namespace

// The cases of this fixture run on the engines; ObjectTabs and InfoCodes are plain tests and run
// once, without a database.
DB_TEST_ENGINES(ObjectPanes);
