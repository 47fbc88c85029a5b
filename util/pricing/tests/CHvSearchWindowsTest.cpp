// The search and favourites windows as a person uses them, in the pricing
// test harness on the display: "rosa" typed, Contains, OK finds the plants by
// common and by botanical name; Add To Favorites, Add Folder "Shade plants",
// the new folder clicked, OK files the first plant there; the sunlight
// picker, the favourite chooser, the project chooser, the folder browser and
// the care-information chooser answer what was clicked. On both engines.
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "platform/PfProcess.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/pricing/tests/SearchFixture.h"
#include "util/sql/CRegistry.h"

using HvDbSchema::eDatabase;

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class SearchWindows : public SearchDbTest {
protected:
    void TearDown() override
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        SearchDbTest::TearDown();
    }
    std::string Path(const char* name) const { return Folder() + "/" + name; }
    static std::string Read(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The rectangle of a control (by id, or "item:<label>") of the dialog
    // titled title, once the harness has written it.
    Rect Control(const std::string& title, const std::string& key)
    {
        Rect found;
        m_x.WaitFor(
            [&] {
                std::istringstream in(Read(Path("layout")));
                std::string line;
                while (std::getline(in, line)) {
                    std::istringstream f(line);
                    std::string t, k;
                    std::getline(f, t, '\t');
                    std::getline(f, k, '\t');
                    if (t == title && k == key && (f >> found.x >> found.y >> found.w >> found.h) && found.w > 0)
                        return true;
                }
                return false;
            },
            10000);
        EXPECT_GT(found.w, 0) << title << " " << key;
        return found;
    }
    void ClickControl(const std::string& title, const std::string& key)
    {
        PfXWindow w = m_x.WaitForWindow(title);
        ASSERT_NE(w, 0u) << title;
        // No window manager here: the dialog gets the keyboard as a click on it would give it.
        if (!m_x.HasFocus(w)) {
            ASSERT_TRUE(m_x.Focus(w)) << m_x.Error();
        }
        m_x.Sync(w);
        WaitForSteadyPicture(w);
        const Rect r = Control(title, key);
        ASSERT_TRUE(m_x.Click(w, r.x + std::min(r.w / 2, 8), r.y + r.h / 2)) << m_x.Error();
        m_x.Sync(w);
    }
    // Once the toolkit has painted the window: the same picture twice in a row.
    void WaitForSteadyPicture(PfXWindow w)
    {
        PfImage last;
        m_x.WaitFor(
            [&] {
                PfImage shot = m_x.Capture(w);
                const bool same = shot.Width() > 0 && shot.Width() == last.Width() && shot.Height() == last.Height() &&
                                  shot.Pixels() == last.Pixels();
                last = std::move(shot);
                // Two looks this far apart alike: the painting has ended.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return same;
            },
            5000);
    }
    void Keep(const std::string& title, const std::string& name)
    {
        PfXWindow w = m_x.WaitForWindow(title);
        m_x.Sync(w);
        WaitForSteadyPicture(w);
        m_x.KeepScreenshot(w, name);
    }
    // The result file once the harness has ended; empty after a timeout.
    std::string Finish()
    {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                break;
            }
            // A look at the process now and then, for 10 s at most.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return Read(Path("result"));
    }
    PfXInput m_x;
    pid_t m_pid = 0;
};

} // namespace

TEST_P(SearchWindows, RosaContainsFindsBothNamesAndFilesThePlantIntoANewFolder)
{
    ASSERT_TRUE(m_x.Ok()) << m_x.Error();
    const int dogRose = AddPlant({.common = "Dog Rose", .botanical = "Rosa canina"});
    const int rosalind = AddPlant({.common = "Rosalind", .botanical = "Tulipa"});
    AddPlant({.common = "Oak", .botanical = "Quercus"});
    // Everything "All" and Match Exact, so the search only finds both after Contains.
    CRegistry reg;
    reg.SetCategoriesSelection(1u << 31);
    reg.SetSunSelection(0x8000000Fu);
    reg.SetFlowerColorSelection(0x800001FFu);
    reg.SetFlowerSeasonSelection(0x800001FFu);
    reg.SetClimateZoneSelection(0x800003FFu);
    reg.SetNameComparisonType(3);
    reg.SetAllSizesSelection(1);
    reg.SetNameSelection("");

    const PfStartedProgram p = PfStartProgram({VERDIGO_PRICING_HARNESS, Folder(), Path("result"), Path("layout")});
    ASSERT_GT(p.pid, 0);
    m_pid = p.pid;

    // The harness starts under the sanitizers, on a machine that may be busy.
    ASSERT_NE(m_x.WaitForWindow("Search", 60000), 0u);
    ClickControl("Search", "7349");
    ASSERT_TRUE(m_x.Type("rosa"));
    ClickControl("Search", "7376");
    Keep("Search", "search-rosa-contains.png");
    ClickControl("Search", std::to_string(5100)); // OK

    ASSERT_NE(m_x.WaitForWindow("Add To Favorites"), 0u);
    ClickControl("Add To Favorites", "7275");
    ASSERT_NE(m_x.WaitForWindow("Create New Folder"), 0u);
    ClickControl("Create New Folder", "7277");
    ASSERT_TRUE(m_x.Type("Shade plants"));
    Keep("Create New Folder", "create-folder-shade-plants.png");
    ClickControl("Create New Folder", std::to_string(5100));
    ASSERT_TRUE(m_x.WaitForWindowGone("Create New Folder"));
    ClickControl("Add To Favorites", "item:Shade plants");
    Keep("Add To Favorites", "add-to-favorites-shade-plants.png");
    ClickControl("Add To Favorites", std::to_string(5100));

    const std::string result = Finish();
    std::ostringstream expected;
    expected << "search 1\nid " << dogRose << "\nid " << rosalind << "\nfavorite 1 ";
    EXPECT_EQ(result.rfind(expected.str(), 0), 0u) << result;

    const int folder = Count("select FolderID from Favorites where Name = 'Shade plants'");
    EXPECT_EQ(Count("select count(FolderID) from Favorites where Name = 'Shade plants' and ParentID = "
                    "(select FolderID from Favorites where ParentID is null)"),
              1);
    EXPECT_EQ(Count("select count(ItemID) from FavoritesDetail where FolderID = " + std::to_string(folder) +
                    " and ObjectID = " + std::to_string(dogRose)),
              1);
    EXPECT_EQ(Count("select count(ItemID) from FavoritesDetail"), 1);
}

TEST_P(SearchWindows, ChoosersAnswerWhatWasClicked)
{
    ASSERT_TRUE(m_x.Ok()) << m_x.Error();
    const int rose = AddPlant({.common = "Dog Rose", .botanical = "Rosa canina"});
    Exec(eDatabase::Object, "insert into Favorites (ParentID, Name) select FolderID, 'Roses' from Favorites"
                            " where ParentID is null");
    Exec(eDatabase::Object, "insert into FavoritesDetail (FolderID, ObjectID) select FolderID, " + std::to_string(rose) +
                                " from Favorites where Name = 'Roses'");
    Exec(eDatabase::Greenhouse, "insert into Greenhouses (Name, GeneratedBy) values ('Adams', 0)");
    Exec(eDatabase::Greenhouse, "insert into Greenhouses (Name, GeneratedBy) values ('Smith yard', 1)");
    Exec(eDatabase::Greenhouse, "insert into Greenhouses (Name, GeneratedBy) values ('Kit', 3)");
    const int smith = [&] {
        CSqlConnection c = Open(eDatabase::Greenhouse);
        CSqlCommand cmd("select GreenhouseID from Greenhouses where [Name] = 'Smith yard'", c);
        CSqlDataReader r = cmd.ExecuteQuery();
        return r.Read() ? r.GetInt32(0) : -1;
    }();
    CRegistry().SetShowSymbolAs(0);

    const PfStartedProgram p =
        PfStartProgram({VERDIGO_PRICING_HARNESS, Folder(), Path("result"), Path("layout"), "choosers"});
    ASSERT_GT(p.pid, 0);
    m_pid = p.pid;

    // The picker opens with "Full Sun" ticked; a click ticks "Lite Shade".
    ASSERT_NE(m_x.WaitForWindow("Select Sunlight"), 0u);
    ClickControl("Select Sunlight", "row: Lite Shade");
    Keep("Select Sunlight", "picker-sunlight.png");
    ClickControl("Select Sunlight", std::to_string(5100));

    // The favourite: the folder opened by a double click, the plant chosen.
    ASSERT_NE(m_x.WaitForWindow("Select Favorite"), 0u);
    {
        PfXWindow w = m_x.WaitForWindow("Select Favorite");
        ASSERT_NO_FATAL_FAILURE(ClickControl("Select Favorite", "item:Roses"));
        const Rect roses = Control("Select Favorite", "item:Roses");
        ASSERT_TRUE(m_x.DoubleClick(w, roses.x + 8, roses.y + roses.h / 2)) << m_x.Error();
        m_x.Sync(w);
    }
    ClickControl("Select Favorite", "item:Dog Rose");
    Keep("Select Favorite", "select-favorite-dog-rose.png");
    ClickControl("Select Favorite", std::to_string(5100));

    ASSERT_NE(m_x.WaitForWindow("Choose a Project"), 0u);
    ClickControl("Choose a Project", "row:Smith yard [Image Editor]");
    Keep("Choose a Project", "choose-project-smith.png");
    ClickControl("Choose a Project", std::to_string(5100));

    const std::string result = Finish();
    std::ostringstream expected;
    expected << "picker 1 Full Sun,Lite Shade\nfavorite 1 " << rose << " -1\nproject 1 " << smith
             << " Smith yard [Image Editor]\nend\n";
    EXPECT_EQ(result, expected.str());
}

TEST_P(SearchWindows, BrowseAndCareInformationAnswerWhatWasClicked)
{
    ASSERT_TRUE(m_x.Ok()) << m_x.Error();
    AddPlant({.common = "A", .care = "Water weekly"});
    AddPlant({.common = "B", .care = "prune in fall"});
    Exec(eDatabase::Object, "insert into Favorites (ParentID, Name) select FolderID, 'Shade' from Favorites"
                            " where ParentID is null");
    Exec(eDatabase::Object, "insert into Favorites (ParentID, Name) select FolderID, 'Roses' from Favorites"
                            " where ParentID is null");
    const int shade = Count("select FolderID from Favorites where Name = 'Shade'");

    const PfStartedProgram p =
        PfStartProgram({VERDIGO_PRICING_HARNESS, Folder(), Path("result"), Path("layout"), "browse"});
    ASSERT_GT(p.pid, 0);
    m_pid = p.pid;

    // The browser shows the caller's title and prompt; a click picks a folder.
    ASSERT_NE(m_x.WaitForWindow("Move Plant"), 0u);
    ClickControl("Move Plant", "item:Shade");
    Keep("Move Plant", "browse-shade.png");
    ClickControl("Move Plant", std::to_string(5100));

    // The preset selects the entry it begins; a click takes another entry.
    ASSERT_NE(m_x.WaitForWindow("Choose Care Information"), 0u);
    ClickControl("Choose Care Information", "row:prune in fall");
    Keep("Choose Care Information", "care-information-prune.png");
    ClickControl("Choose Care Information", std::to_string(5100));

    const std::string result = Finish();
    std::ostringstream expected;
    expected << "browse 1 " << shade << "\ncare 1 prune in fall\nend\n";
    EXPECT_EQ(result, expected.str());
}

DB_TEST_ENGINES(SearchWindows);
