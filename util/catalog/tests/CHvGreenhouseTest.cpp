// The greenhouse store: replacing, filling, reading, choosing and deleting greenhouses, with their thumbnails.
#include <sqlite3.h>

#include <filesystem>

#include "tests/support/halvern/DbFixture.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "util/catalog/CDlgChooseGreenhouse.h"
#include "util/db/CHvGreenhouse.h"
#include "util/sql/CRegistry.h"
#include "util/shared/CHvUIBmp.h"

using HvDbSchema::eDatabase;
using GH = CHvGreenhouse;

namespace {

// Answers each chooser as a user would: OK on the row showing answer (no such
// row: OK with none selected, which must keep the chooser open, then Cancel),
// and keeps the captions and rows it was shown.
struct AnsweringChooser : IGreenhouseChooserViews {
    // Installs itself for its lifetime and puts the earlier views back when destroyed, so tests do
    // not leave a dangling pointer behind.
    AnsweringChooser() { previous = SetGreenhouseChooserViews(this); }
    ~AnsweringChooser() override { SetGreenhouseChooserViews(previous); }
    int RunChooseGreenhouse(CDlgChooseGreenhouse& dialog) override
    {
        captions.push_back(dialog.Caption());
        std::vector<std::string> labels;
        for (const auto& e : dialog.m_list)
            labels.push_back(e.label);
        shown.push_back(labels);
        // The first matching label wins, which decides between namesakes. When the list shows
        // every maker, the answer must carry the maker's label too, as in "Back Yard [Vozuruz]".
        // The -1 for a refused OK is neither IDOK nor IDCANCEL, and DoModal turns it into
        // IDCANCEL.
        for (size_t i = 0; i < labels.size(); ++i)
            if (!answer.empty() && labels[i] == answer)
                return dialog.OnOK(static_cast<int>(i)) ? CDlgChooseGreenhouse::IDOK : -1;
        // Reached with an empty answer or one that no row shows; true is recorded when OnOK
        // refused to close.
        keptOpen.push_back(!dialog.OnOK(-1));
        return CDlgChooseGreenhouse::IDCANCEL;
    }
    std::string answer;
    std::vector<std::string> captions;
    std::vector<std::vector<std::string>> shown;
    std::vector<bool> keptOpen;
    IGreenhouseChooserViews* previous = nullptr;
};

// Gives each test its databases, a greenhouse store, a catalogue of objects to put in it and a
// chooser that answers by itself. The chooser is a member, so it is installed before SetUp runs
// and stays until the fixture is destroyed.
class Greenhouse : public DbTest {
protected:
    void SetUp() override
    {
        // On false the store is never made, and gh stays null.
        if (!SetUpWithDatabases(true))
            return;
        gh = std::make_unique<CHvGreenhouse>();
        fixture = BuildFixtureCatalogue(gh->ObjectConnection(), 12);
    }
    void TearDown() override
    {
        // The store goes first, so that its connections are closed before the base class tears the
        // databases down.
        gh.reset();
        DbTest::TearDown();
    }
    // Gives -1 when the query returns no row, a value no count can have.
    int Count(const std::string& sql)
    {
        CSqlDataReader r = CSqlCommand(sql, gh->GreenhouseConnection()).ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : -1;
    }
    // Chooses the greenhouse named name (or cancels when empty) in the next chooser.
    void Choose(const std::string& name) { chooser.answer = name; }
    // The caption of the last chooser shown.
    std::string LastCaption() const { return chooser.captions.empty() ? "<none>" : chooser.captions.back(); }
    AnsweringChooser chooser;
    std::unique_ptr<CHvGreenhouse> gh;
    FixtureCatalogue fixture;
};

TEST_P(Greenhouse, SavingTwiceUnderOneNameLeavesOneAndKeepsTheTime)
{
    // The time goes through three saves: 300 is given, a null pointer carries it over, and 45 then
    // replaces it.
    const int t = 300;
    const int first = gh->createGreenhouse("Backyard", nullptr, GH::kVozuruz, &t);
    gh->add(first, fixture.firstObjectID, "1 Gal.", 1, "Plants", 10, 20, 0, 0);
    const int second = gh->createGreenhouse("Backyard", nullptr, GH::kVozuruz, nullptr);
    EXPECT_NE(second, first) << "a new id: proposals made from the old one do not see the new items";
    EXPECT_EQ(Count("select count(*) from Greenhouses"), 1);
    EXPECT_EQ(Count("select count(*) from GreenhouseItems"), 0) << "the old items went with the old greenhouse";
    EXPECT_EQ(gh->AccumulatedTime("Backyard", GH::kVozuruz), 300);
    const int given = 45;
    gh->createGreenhouse("Backyard", nullptr, GH::kVozuruz, &given);
    EXPECT_EQ(gh->AccumulatedTime("Backyard", GH::kVozuruz), 45);
    // The time belongs to a name and maker together: no Assembly greenhouse is called Backyard, so
    // the answer is 0.
    EXPECT_EQ(gh->AccumulatedTime("Backyard", GH::kAssembly), 0);
}

TEST_P(Greenhouse, MakersKeepTheirOwnGreenhousesAndAnyDeletesAll)
{
    // The same name under two makers makes two rows, so nothing is replaced here and the count is
    // 3. Deleting the Assembly one leaves 2, creating it again gives 3, and kAny then removes both
    // called Patio, which leaves only Other.
    gh->createGreenhouse("Patio", nullptr, GH::kVozuruz, nullptr);
    gh->createGreenhouse("Patio", nullptr, GH::kAssembly, nullptr);
    gh->createGreenhouse("Other", nullptr, GH::kAssembly, nullptr);
    EXPECT_EQ(Count("select count(*) from Greenhouses"), 3);
    gh->deleteGreenhouse("Patio", GH::kAssembly);
    EXPECT_EQ(Count("select count(*) from Greenhouses"), 2);
    gh->createGreenhouse("Patio", nullptr, GH::kAssembly, nullptr);
    gh->deleteGreenhouse("Patio", GH::kAny);
    EXPECT_EQ(Count("select count(*) from Greenhouses"), 1);
}

TEST_P(Greenhouse, AFailedReplacementLosesNothing)
{
    const int id = gh->createGreenhouse("Keep", nullptr, GH::kVozuruz, nullptr);
    gh->add(id, fixture.firstObjectID, "1 Gal.", 1, "Plants", 1, 2, 0, 0);
    // The insert of the new greenhouse fails: the table refuses new rows.
    if (IsServer()) {
        // "not valid" makes the server skip the rows already there; without it the constraint
        // itself would be refused, as the row saved above has GeneratedBy 0.
        CSqlCommand(gh->GreenhouseConnection())
            .ExecuteNonQuery("ALTER TABLE Greenhouses add constraint refuse check (GeneratedBy <> 0) not valid");
    } else {
        // SQLite gets a trigger instead, made over a second connection to the same file. It is
        // part of the schema, so it also stops the inserts of the store's own connection.
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(Source(eDatabase::Greenhouse).c_str(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "create trigger refuse before insert on Greenhouses begin select raise(abort, 'refused'); end",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    EXPECT_THROW(gh->createGreenhouse("Keep", nullptr, GH::kVozuruz, nullptr), CSqlException);
    // Replacing removes the old greenhouse and its items, so both counts stay at 1 only if a
    // failed insert undoes that removal as well.
    EXPECT_EQ(Count("select count(*) from Greenhouses"), 1);
    EXPECT_EQ(Count("select count(*) from GreenhouseItems"), 1);
}

TEST_P(Greenhouse, ItemsReadBackAsRecordsAndCopyUnchanged)
{
    const int id = gh->createGreenhouse("Front", nullptr, GH::kImageEditor, nullptr);
    gh->add(id, fixture.firstObjectID, "5 Gal.", 7, "Shrubs", 12.5, -30.25, 4, 0);
    // This form takes an area and a zone but no position, the reverse of the item before it; the
    // empty strings expected below rest on that difference.
    gh->add(id, fixture.firstObjectID + 1, "Lawn", 9, 400.0, 10000.0, 30000.0, "Grass", "Zone A");
    CHvGreenhouse::CHvGreenhouseData manual;
    manual.m_objectID = 12345; // no such object
    manual.m_layer = "Manual";
    gh->add(id, manual);
    // A changed item keeps its place in the list (a server moves changed rows).
    CSqlCommand("update GreenhouseItems set PKKit = 1 where Size = '5 Gal.'", gh->GreenhouseConnection()).ExecuteNonQuery();

    Choose("Front");
    std::string name;
    // The choice also becomes the store's current greenhouse, and GreenhouseData and ObjectIDs
    // read that one without being given an id.
    EXPECT_EQ(gh->select(nullptr, GH::kImageEditor, "Pick", &name), id);
    EXPECT_EQ(name, "Front");
    EXPECT_EQ(LastCaption(), "Pick");
    std::vector<CHvGreenhouse::CHvGreenhouseData> items;
    ASSERT_EQ(gh->GreenhouseData(items), 3);
    EXPECT_EQ(items[0].m_commonName, FixtureCommonName(0));
    // Numbers come back as text with four decimals, so 12.5 reads "12.5000".
    EXPECT_EQ(items[0].m_posX, "12.5000");
    EXPECT_EQ(items[0].m_posY, "-30.2500");
    EXPECT_EQ(items[0].m_size, "5 Gal.");
    EXPECT_EQ(items[0].m_priceID, 7);
    EXPECT_EQ(items[0].m_area, "");
    EXPECT_EQ(items[1].m_area, "10000.0000");
    EXPECT_EQ(items[1].m_zone, "Zone A");
    EXPECT_EQ(items[1].m_posX, "") << "an item without position reads back empty";
    // Object 12345 does not exist, yet its item is still listed, with an empty name. A read that
    // dropped items without an object would return 2 above.
    EXPECT_EQ(items[2].m_commonName, "");

    // Copied into another greenhouse with the record form: the same items.
    const int copy = gh->createGreenhouse("Copy", nullptr, GH::kImageEditor, nullptr);
    // The record holds positions and areas as text, so this form must turn "12.5000" back into the
    // same number and keep an empty one empty.
    for (const auto& item : items)
        gh->add(copy, item);
    Choose("Copy");
    // The name pointer may be null when only the current greenhouse matters, and an empty caption
    // falls back to the default title.
    gh->select(nullptr, GH::kImageEditor, "", nullptr);
    std::vector<CHvGreenhouse::CHvGreenhouseData> again;
    ASSERT_EQ(gh->GreenhouseData(again), 3);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again[i].m_posX, items[i].m_posX);
        EXPECT_EQ(again[i].m_posY, items[i].m_posY);
        EXPECT_EQ(again[i].m_area, items[i].m_area);
        EXPECT_EQ(again[i].m_objectID, items[i].m_objectID);
    }
    PfArray<unsigned int> ids;
    PfArray<std::string> sizes;
    // The item whose object does not exist is counted here as well.
    EXPECT_EQ(gh->ObjectIDs(&ids, &sizes), 3);
    EXPECT_EQ(sizes[0], "5 Gal.");
}

TEST_P(Greenhouse, NoCurrentGreenhouseAfterCancel)
{
    const int id = gh->createGreenhouse("One", nullptr, GH::kVozuruz, nullptr);
    gh->add(id, fixture.firstObjectID, "1 Gal.", 1, "L", 0, 0, 0, 0);
    Choose("One");
    ASSERT_EQ(gh->select(nullptr, GH::kVozuruz, "", nullptr), id);
    Choose("");
    // select sets the current id to -1 before it opens the chooser, so a cancel does not fall back
    // to "One", chosen just before.
    EXPECT_EQ(gh->select(nullptr, GH::kVozuruz, "", nullptr), -1);
    PfArray<unsigned int> ids;
    // Filled beforehand, like the two items below, to show that the output is emptied and not
    // merely left alone when there is no current greenhouse.
    ids.Add(5);
    EXPECT_EQ(gh->ObjectIDs(&ids, nullptr), 0);
    EXPECT_EQ(ids.GetCount(), 0);
    std::vector<CHvGreenhouse::CHvGreenhouseData> items(2);
    EXPECT_EQ(gh->GreenhouseData(items), 0);
    EXPECT_TRUE(items.empty());
}

TEST_P(Greenhouse, ChooserListsByMakerAndFilter)
{
    gh->createGreenhouse("Garden 100%", nullptr, GH::kVozuruz, nullptr);
    gh->createGreenhouse("Garden view", nullptr, GH::kVozuruzView, nullptr);
    gh->createGreenhouse("Kit", nullptr, GH::kAssembly, nullptr);
    CDlgChooseGreenhouse dlg(nullptr);
    dlg.m_generatedBy = GH::kAny;
    std::vector<std::string> labels;
    // List only reads the database and needs no installed view, so the rows can be checked without
    // running the dialog.
    for (const auto& e : dlg.List())
        labels.push_back(e.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Garden 100% [Vozuruz]", "Garden view [Vozuruz View]", "Kit [Assembly]"}));
    // The percent sign is part of the name looked for: the pattern sent is %100!%%, in which only
    // the first and last signs are wildcards.
    dlg.m_nameFilter = "100%";
    EXPECT_EQ(dlg.List().size(), 1u);
    // "den" occurs in both gardens, so it is the maker that brings the result down to one; both
    // conditions must hold together.
    dlg.m_nameFilter = "den";
    dlg.m_generatedBy = GH::kVozuruzView;
    ASSERT_EQ(dlg.List().size(), 1u);
    // With a single maker listed, the label is the bare name.
    EXPECT_EQ(dlg.List()[0].label, "Garden view");
}

TEST_P(Greenhouse, ChooserAccessorsSetTheListAndGiveTheChoice)
{
    gh->createGreenhouse("Back Yard", nullptr, GH::kVozuruz, nullptr);
    gh->createGreenhouse("Front Yard", nullptr, GH::kImageEditor, nullptr);
    CDlgChooseGreenhouse dlg(nullptr);
    dlg.SetGeneratedBy(GH::kImageEditor);
    dlg.SetNameFilter("Yard");
    dlg.SetTitle("Pick a project");
    // No maker's label in the answer, because the list is limited to one maker.
    Choose("Front Yard");
    ASSERT_EQ(dlg.DoModal(), CDlgChooseGreenhouse::IDOK);
    EXPECT_EQ(LastCaption(), "Pick a project");
    EXPECT_EQ(dlg.GetGreenhouseName(), "Front Yard");
    EXPECT_GT(dlg.GetGreenhouseID(), 0);
    // The other maker's project is not offered.
    Choose("Back Yard");
    // "Back Yard" passes the name filter but has another maker, so the chooser finds no such row
    // and cancels.
    EXPECT_EQ(dlg.DoModal(), CDlgChooseGreenhouse::IDCANCEL);
}

TEST_P(Greenhouse, DeleteThroughTheChooser)
{
    gh->createGreenhouse("Gone", nullptr, GH::kAssembly, nullptr);
    Choose("Gone");
    // The null is the parent window: this overload asks through the chooser, while the one used
    // earlier takes the name to delete.
    gh->deleteGreenhouse(nullptr, GH::kAssembly);
    EXPECT_EQ(LastCaption(), "Choose a greenhouse to delete");
    EXPECT_EQ(Count("select count(*) from Greenhouses"), 0);
}

TEST_P(Greenhouse, EveryOriginIsLabelledAndTheChosenNameComesWithoutItsLabel)
{
    gh->createGreenhouse("Back Yard", nullptr, GH::kVozuruz, nullptr);
    gh->createGreenhouse("It's 50%_off", nullptr, GH::kImageEditor, nullptr);
    // Written directly to get a maker number that MakerLabel has no case for; 7 falls to its
    // default, the image editor's label.
    Exec(HvDbSchema::eDatabase::Greenhouse,
         "insert into Greenhouses ([Name], GeneratedBy, ProjectTime) values ('Odd maker', 7, 0)");
    CDlgChooseGreenhouse dlg(nullptr);
    dlg.SetGeneratedBy(GH::kAny);
    std::vector<std::string> labels;
    for (const auto& e : dlg.List())
        labels.push_back(e.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Back Yard [Vozuruz]", "It's 50%_off [Image Editor]",
                                                "Odd maker [Image Editor]"}));
    // The answer has to match the label as shown, while the name handed back must come without the
    // maker's part.
    Choose("Back Yard [Vozuruz]");
    ASSERT_EQ(dlg.DoModal(), CDlgChooseGreenhouse::IDOK);
    EXPECT_EQ(dlg.GetGreenhouseName(), "Back Yard");
    // A filter holding a quote, a percent sign and an underscore means them.
    for (const char* filter : {"'", "50%", "%_", "s 5"}) {
        SCOPED_TRACE(filter);
        dlg.SetNameFilter(filter);
        ASSERT_EQ(dlg.List().size(), 1u);
        EXPECT_EQ(dlg.List()[0].name, "It's 50%_off");
    }
    // Unescaped, the underscore would stand for any character and match all three names; as a
    // literal it is found in one.
    dlg.SetNameFilter("_");
    EXPECT_EQ(dlg.List().size(), 1u);
}

TEST_P(Greenhouse, DeletingTheChosenOneOfTwoNamesakesKeepsTheOther)
{
    // Inserted directly because createGreenhouse would replace the first Twin with the second.
    // Maker 3 is the one labelled Assembly, and the project times 0 and 1 tell the rows apart.
    for (int i = 0; i < 2; ++i)
        Exec(HvDbSchema::eDatabase::Greenhouse,
             "insert into Greenhouses ([Name], GeneratedBy, ProjectTime) values ('Twin', 3, " + std::to_string(i) +
                 ")");
    // Noted before the deletion, since afterwards the lowest id would be that of the other row.
    const int first = Count("select min(GreenhouseID) from Greenhouses where [Name] = 'Twin'");
    Choose("Twin");
    gh->deleteGreenhouse(nullptr, GH::kAssembly);
    EXPECT_EQ(Count("select count(*) from Greenhouses where [Name] = 'Twin'"), 1);
    // Both checks are needed: the count shows that one row survived, and this shows which one. A
    // deletion by name and maker would have taken both.
    EXPECT_EQ(Count("select count(*) from Greenhouses where GreenhouseID = " + std::to_string(first)), 0)
        << "the chosen row, the first listed, went";
}

TEST_P(Greenhouse, ThumbnailsAreMadeInMemory)
{
    const std::string picture = Folder() + "/project.png";
    CHvUIBmp source;
    source.SetImage(PfImage(700, 350, PfRgba::Opaque(0, 128, 0)));
    ASSERT_TRUE(source.save(picture.c_str(), CHvUIBmp::kPng));
    const int id = gh->createGreenhouse("Pictured", picture.c_str(), GH::kVozuruz, nullptr);
    CSqlCommand cmd("select ProjectThumbnail from Greenhouses where GreenhouseID = @G", gh->GreenhouseConnection());
    cmd.AddParameter("@G", id);
    CSqlDataReader r = cmd.ExecuteQuery();
    ASSERT_TRUE(r.Read());
    const std::vector<uint8_t> jpeg = r.GetBinary(0);
    ASSERT_GT(jpeg.size(), 4u);
    // FF D8 opens every JPEG stream, so the PNG picture was converted for the thumbnail and not
    // stored as it was.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    // No file of this name may be left in the temporary folder once the thumbnail has been made.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "ProjectThumbnail.jpg"));

    // A picture that cannot be found does not stop the save: the greenhouse is created and its
    // thumbnail stays null.
    const int none = gh->createGreenhouse("No picture", (Folder() + "/missing.png").c_str(), GH::kVozuruz, nullptr);
    cmd.SetStatement("select ProjectThumbnail from Greenhouses where GreenhouseID = @G");
    cmd.AddParameter("@G", none);
    CSqlDataReader n = cmd.ExecuteQuery();
    ASSERT_TRUE(n.Read());
    EXPECT_TRUE(n.IsDBNull(0));

    // The large thumbnail of an item's picture is filled once.
    const std::string trees = CRegistry().GetImagePath() + "/Trees";
    // The picture file must be in place before the item is added, because adding it is what fills
    // the large thumbnail.
    std::filesystem::create_directories(trees);
    ASSERT_TRUE(source.save((trees + "/plant0.jpg").c_str(), CHvUIBmp::kJpeg));
    CSqlCommand pic("select PictureID from Pictures where ObjectID = @O", gh->ObjectConnection());
    pic.AddParameter("@O", fixture.firstObjectID);
    CSqlDataReader p = pic.ExecuteQuery();
    ASSERT_TRUE(p.Read());
    const int pictureID = p.GetInt32(0);
    // The picture's id is the last argument; the other tests pass 0 there.
    gh->add(id, fixture.firstObjectID, "1 Gal.", 1, "L", 0, 0, 0, pictureID);
    pic.SetStatement("select BigThumbnail from Pictures where PictureID = @P");
    pic.AddParameter("@P", pictureID);
    CSqlDataReader big = pic.ExecuteQuery();
    ASSERT_TRUE(big.Read());
    const std::vector<uint8_t> first = big.GetBinary(0);
    ASSERT_GT(first.size(), 4u);
    // A second item with the same picture leaves the filled column alone.
    source.SetImage(PfImage(10, 10, PfRgba::Opaque(1, 2, 3)));
    ASSERT_TRUE(source.save((trees + "/plant0.jpg").c_str(), CHvUIBmp::kJpeg));
    gh->add(id, fixture.firstObjectID, "1 Gal.", 1, "L", 0, 0, 0, pictureID);
    pic.SetStatement("select BigThumbnail from Pictures where PictureID = @P");
    pic.AddParameter("@P", pictureID);
    CSqlDataReader big2 = pic.ExecuteQuery();
    ASSERT_TRUE(big2.Read());
    EXPECT_EQ(big2.GetBinary(0), first);
}

TEST_P(Greenhouse, OkWithoutASelectionIsRefusedAndTheTitleDefaults)
{
    gh->createGreenhouse("Patio", nullptr, GH::kAssembly, nullptr);
    CDlgChooseGreenhouse dlg(nullptr);
    dlg.SetGeneratedBy(GH::kAssembly);
    Choose("");
    EXPECT_EQ(dlg.DoModal(), CDlgChooseGreenhouse::IDCANCEL);
    EXPECT_EQ(LastCaption(), "Select a Greenhouse");
    ASSERT_EQ(chooser.shown.back(), std::vector<std::string>{"Patio"});
    // One refused OK: the chooser passed -1 to OnOK, which showed the message and returned false.
    ASSERT_EQ(chooser.keptOpen, std::vector<bool>{true});
    ASSERT_FALSE(m_ui.boxes.empty());
    EXPECT_EQ(m_ui.boxes.back().text, "You don't have a greenhouse selected");
    EXPECT_EQ(dlg.GetGreenhouseID(), -1);
    EXPECT_EQ(dlg.GetGreenhouseName(), "");
    // A row past the list is no selection either.
    EXPECT_FALSE(dlg.OnOK(1));
    EXPECT_TRUE(dlg.OnOK(0));
    EXPECT_EQ(dlg.GetGreenhouseName(), "Patio");
}

TEST_P(Greenhouse, WithoutAWindowTheChooserSaysSoAndCancels)
{
    gh->createGreenhouse("Patio", nullptr, GH::kAssembly, nullptr);
    // Takes the fixture's chooser out, so that DoModal finds no views at all.
    IGreenhouseChooserViews* installed = SetGreenhouseChooserViews(nullptr);
    CDlgChooseGreenhouse dlg(nullptr);
    dlg.SetGeneratedBy(GH::kAssembly);
    const size_t before = m_ui.boxes.size();
    const int answer = dlg.DoModal();
    // Put back before the checks, because a failing ASSERT returns from the test at once.
    SetGreenhouseChooserViews(installed);
    EXPECT_EQ(answer, CDlgChooseGreenhouse::IDCANCEL);
    // Exactly one message: DoModal returns before reading the list or asking a view.
    ASSERT_EQ(m_ui.boxes.size(), before + 1);
    EXPECT_NE(m_ui.boxes.back().text.find("not built yet"), std::string::npos) << m_ui.boxes.back().text;
    EXPECT_EQ(dlg.GetGreenhouseID(), -1);
}

// TEST_P cases run only once they are instantiated with parameters; this supplies the database
// engines.
DB_TEST_ENGINES(Greenhouse);

} // namespace
