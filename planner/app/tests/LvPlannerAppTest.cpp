// The planner's application object: its texts and command words, the start
// with its switches, the hand-over of a second start, the start-up command
// and the settings it leaves alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/KtAppFront.h"
#include "core/app/KtMenuDefinition.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/landscape/LvObjects.h"
#include "core/symbols/LvLibrarian.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtNumberSettings.h"
#include "core/views/KtCmds.h"
#include "planner/app/LvCmd_SelectDirect.h"
#include "planner/app/LvDbEntities.h"
#include "planner/app/LvPlannerApp.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/kt2/KtTestAppFront.h"
#include "platform/PfClipboard.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// The start's front: the main frame and the single-instance check written down.
class FakeFront : public KtTestLogFront {
public:
    // The fixture gives the planner the same log, so the front's lines and the planner's stand in
    // one sequence and their order can be checked.
    explicit FakeFront(std::vector<std::string>& log) : KtTestLogFront(log, true) {}
};

// The planner with what it runs and posts written down instead.
class RecordingPlanner : public LvPlannerApp {
public:
    // Only a reference is kept, so the log must outlive the planner.
    explicit RecordingPlanner(std::vector<std::string>& log) : m_log(log) {}
    long CommandExec(int id, int code, long value, unsigned int param) override
    {
        // Command 71, the start-up command, runs for real. The commands it executes in turn come
        // back through this override and are only written down, reported as done with 1.
        if (id != 71) {
            m_log.push_back("exec " + std::to_string(id) + " " + std::to_string(code));
            return 1;
        }
        return LvPlannerApp::CommandExec(id, code, value, param);
    }
    // The tests' start has no catalogue: the libraries and objects it would
    // read are the landscape layer's, tested with it.
    bool InitDatabaseAndLibraries() override { return true; }
    void PostCommand(int id, int code, int where) override
    {
        // Nothing is queued, so a posted command never runs in these tests; the line holds its id,
        // code and place.
        m_log.push_back("post " + std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(where));
    }

private:
    std::vector<std::string>& m_log;
};

// The user folders of the process, as they were before a test gave it its
// own, put back when the test ends.
class SavedUserFolders {
public:
    // Must be made before the variables are changed, since it records whatever they hold at that
    // moment.
    SavedUserFolders()
    {
        for (const char* name : kNames) {
            // The value is copied at once, because a later setenv may invalidate the pointer
            // getenv returned. A variable that is not set is kept as nullopt, apart from one set
            // to an empty text.
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    ~SavedUserFolders()
    {
        // A variable that was not set is removed again rather than left empty, as programs may
        // treat the two differently.
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
    // A copy would put the folders back a second time, at whatever moment it happened to end.
    SavedUserFolders(const SavedUserFolders&) = delete;
    SavedUserFolders& operator=(const SavedUserFolders&) = delete;

private:
    // Only the variables named here are put back; one that a test changes beyond these would stay
    // changed for the rest of the process.
    static constexpr const char* kNames[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"};
    std::vector<std::pair<const char*, std::optional<std::string>>> m_saved;
};

// Gives each test a planner whose front, hooks and commands all write to one log. The members
// valid and firstRun steer the hooks' answers.
class LvPlannerAppTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // A planner started without the test's hooks makes its first start's
        // databases and libraries in the user's data folder: a folder of the
        // test's own, never the data of the person running the tests.
        m_userFolders.emplace();
        // Comes after the old values were saved above; the other way round, the test's own folder
        // would be put back as the user's.
        PfTestUsePrivateUserFolders(std::string(m_folder) + "/user");
        // Both are off so that a start neither sends the start-up command nor has a Beginner
        // notice to show. A test that turns one on turns it off again.
        KtIni::SetBool(kShowStartup, false, true);
        KtIni::SetBool(kBeginner, false, true);
        planner.SetFront(&front);
        LvPlannerApp::StartHooks hooks;
        // The hooks read the fixture's members when they are called, so a test can still change
        // valid or firstRun after SetUp.
        hooks.validate = [this] {
            log.push_back("validate");
            return valid;
        };
        hooks.importSymbols = [this] { log.push_back("import-symbols"); };
        hooks.isFirstRun = [this] { return firstRun; };
        hooks.zonePicker = [this] { log.push_back("zone-picker"); };
        hooks.firstRunDone = [this] { log.push_back("first-run-done"); };
        // Answers true, as if the running planner had taken the line.
        hooks.handOver = [this](const std::string& line) {
            log.push_back("hand-over " + line);
            return true;
        };
        planner.SetStartHooks(hooks);
    }
    void TearDown() override
    {
        planner.SetFront(nullptr);
        KtUtilTest::TearDown();
        // The user's folders return last, so that the base's clean-up still runs with the private
        // ones.
        m_userFolders.reset();
    }
    bool Logged(const std::string& line) const
    {
        // Compares whole lines, where Lines below goes by their beginning.
        for (const std::string& l : log)
            if (l == line)
                return true;
        return false;
    }
    // The lines that begin with head, in order.
    std::vector<std::string> Lines(const std::string& head) const
    {
        return KtTestLogLines(log, head);
    }

    std::optional<SavedUserFolders> m_userFolders;
    // Declared before front and planner, which refer to it: members are destroyed in reverse
    // order, so the log goes after both.
    std::vector<std::string> log;
    FakeFront front{ log };
    RecordingPlanner planner{ log };
    bool valid = true;
    bool firstRun = false;
};

TEST_F(LvPlannerAppTest, ThePlannersTextsComeFromItsOwnResources)
{
    char text[256];
    ASSERT_TRUE(planner.LoadStringA(30766, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "Vozuruz");
    ASSERT_TRUE(planner.LoadStringA(3707, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "Add Edging\nAdd paver edging; set width in next control");
    ASSERT_TRUE(planner.LoadStringA(29351, text, sizeof text, nullptr));
    EXPECT_STREQ(text, "Select the building structure");
    struct Row {
        unsigned id;
        bool planner;
    };
    // The ids sit at the edges of the planner's ranges, with a neighbour just outside: 3706 is the
    // core's, 3707 and 3708 the planner's, 3709 the core's again.
    const Row rows[] = { { 3706, false }, { 3707, true }, { 3708, true }, { 3709, false }, { 4178, false },
        { 4179, true }, { 4191, true }, { 4192, false }, { 29352, true }, { 29353, false }, { 30765, false },
        { 30768, true }, { 10500, false } };
    for (const Row& r : rows)
        EXPECT_EQ(LvPlannerApp::IsPlannerString(r.id), r.planner) << r.id;
}

// A shortcut key of the settings, a macro or a pop-up menu names a command;
// the planner's own commands are found by their names like the core's.
TEST_F(LvPlannerAppTest, TheNameTableFindsThePlannersCommandsByName)
{
    // The name table is shared by the whole process, so the test makes it here and destroys it at
    // the end.
    KtMakeTheCmds();
    KtCmds* names = KtTheCmds();
    ASSERT_NE(names, nullptr);
    struct Row {
        const char* name;
        int id;
    };
    // The second spelling shows that case does not matter, and LineAngle that the core's names are
    // found in the same table.
    const Row rows[] = { { "PaverRectangle", 1835 }, { "paverrectangle", 1835 }, { "PaverRotatedRectangle", 1861 },
        { "PaverElliptical", 1836 }, { "PaverClosed", 1837 }, { "PaverSteppingStone", 1838 }, { "PaverPath", 1865 },
        { "InstantProposal", 1883 }, { "AddEdging", 1788 }, { "LineAngle", 223 }, { "OrganizeFavorites", 1767 } };
    for (const Row& r : rows) {
        // Reset for each row, so that the id of an earlier hit cannot pass for this one.
        int id = 0;
        EXPECT_TRUE(names->Find(r.name, &id)) << r.name;
        EXPECT_EQ(id, r.id) << r.name;
    }
    EXPECT_EQ(names->Find("NoSuchPlannerCommand"), 0);
    KtDestroyTheCmds();
}

TEST_F(LvPlannerAppTest, ThePlannerRowsOverrideTheCoresCommandWords)
{
    // The table's words, with the bit that makes each row a command of this
    // program.
    EXPECT_EQ(planner.GetCommandFlags(1788), 0x23000Cu | CMF_EXIST);
    EXPECT_EQ(planner.GetCommandStyle(1788), 0x4u);
    EXPECT_EQ(planner.GetMenuFlags(1794), 0xDu);
    EXPECT_EQ(planner.GetCommandFlags(1779), 0x20u | CMF_EXIST);
    EXPECT_EQ(planner.GetCommandFlags(1781), CMF_EXIST);
    // The landscape layer's Organize Favorites has no row but is named, and
    // leaves a running command running.
    EXPECT_EQ(planner.GetCommandFlags(1767), CMF_EXIST | CMF_NOCANCEL);
    // Ids without a planner row are the core's.
    for (int id : { 111, 245, 269 }) {
        // The qualified call goes past the planner's override straight to the core's answer.
        EXPECT_EQ(planner.GetCommandFlags(id), planner.KtApp::GetCommandFlags(id)) << id;
        EXPECT_EQ(planner.GetMenuFlags(id), planner.KtApp::GetMenuFlags(id)) << id;
    }
    const KtMenuItem* full = nullptr;
    // Asserted, since full[0] is read next.
    ASSERT_GT(planner.GetFullMenu(&full), 300);
    EXPECT_EQ(full[0].id, 110);
    const KtMenuItem* base = nullptr;
    EXPECT_EQ(planner.GetBaseMenu(&base), 21);
    EXPECT_STREQ(planner.LoadViewAccelerator(), "Vozuruz");
    EXPECT_EQ(planner.m_appFlags, 0x061081EBu);
    EXPECT_EQ(planner.m_appFlags2, 0x02000400u);
}

TEST_F(LvPlannerAppTest, DirectSelectionIsTheBaseCommand)
{
    std::unique_ptr<KtCmd> select(planner.GetCommandObject(101));
    EXPECT_NE(dynamic_cast<LvCmd_SelectDirect*>(select.get()), nullptr);
    // dynamic_cast of a null pointer gives null, so this holds both for ids that make another
    // command and for ids that make none.
    for (int id : { 0, 102, 1788 }) {
        std::unique_ptr<KtCmd> other(planner.GetCommandObject(id));
        EXPECT_EQ(dynamic_cast<LvCmd_SelectDirect*>(other.get()), nullptr) << id;
    }
}

TEST_F(LvPlannerAppTest, TheEntityOperationsAreThePlanners)
{
    const std::unique_ptr<KtDbEntities> entities = planner.GetEntitiesObject(nullptr);
    EXPECT_NE(dynamic_cast<LvDbEntities*>(entities.get()), nullptr);
}

TEST_F(LvPlannerAppTest, TheNameFormsComeFromTheCatalogueNames)
{
    // No names are set yet, so all are empty, but a form asked for by number is built all the
    // same: empty, then the brackets around empty.
    EXPECT_EQ(planner.ObjectNameForm(7, 2), " ()");
    planner.SetObjectNames([](int id, int kind) {
        return id == 7 ? std::string(kind == 0 ? "Yew" : kind == 1 ? "Taxus" : "Tejo") : std::string();
    });
    EXPECT_EQ(planner.ObjectNameForm(7, 3), "Taxus (Yew)");
    // The forms run from 0 to 5, so 6 is the first number past them.
    EXPECT_EQ(planner.ObjectNameForm(7, 6), "Undefined");
    std::vector<std::string> list;
    EXPECT_EQ(planner.ObjectNameForms(7, list), 6);
    EXPECT_EQ(list.back(), "Tejo (Yew)");
}

TEST_F(LvPlannerAppTest, AFailedValidationEndsTheStartBeforeAnythingElse)
{
    valid = false;
    planner.SetCommandLine("/walls");
    EXPECT_FALSE(planner.InitInstance(KtStartInfo()));
    // Validation is the first hook, and its failure stops the start before the single-instance
    // check or the main frame could write a line.
    EXPECT_EQ(log, (std::vector<std::string>{ "validate" }));
    // The switch was not taken up either, although the command line names one.
    EXPECT_EQ(planner.StartCommand(), -1);
}

// The planner's library manager reaches the planner through the link the
// landscape application installs when it is made.
TEST_F(LvPlannerAppTest, TheLibraryManagerReachesThePlanner)
{
    ASSERT_NE(planner.Librarian(), nullptr);
    LvLibrarianHost* host = planner.Librarian()->Host();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->Frame(), planner.GetFrame());
    EXPECT_EQ(host->LayerName(12), "Miscellaneous");
    // The host must answer from the planner's own object list, so both sides are asked for the
    // same id.
    EXPECT_EQ(host->ObjectIndex(42), planner.Objects()->Index(42));
}

TEST_F(LvPlannerAppTest, ASecondStartHandsItsSwitchOver)
{
    front.otherInstance = true;
    planner.SetCommandLine("/walls");
    EXPECT_FALSE(planner.InitInstance(KtStartInfo()));
    // A switch goes over as two lines in this order: command 111 with code 3 for the new drawing,
    // then the switch's own command, which needs that drawing. InitInstance answers false although
    // the hand-over worked, because this second process has to end.
    EXPECT_EQ(Lines("hand-over"), (std::vector<std::string>{ "hand-over command 111 3", "hand-over command 1779 0" }));
    EXPECT_FALSE(Logged("main-frame"));
    EXPECT_TRUE(m_out.boxes.empty());
}

TEST_F(LvPlannerAppTest, ASecondStartToOpenADrawingHandsOverOnlyTheOpen)
{
    front.otherInstance = true;
    planner.SetCommandLine("/existing");
    EXPECT_FALSE(planner.InitInstance(KtStartInfo()));
    // No 111 line comes first here: a new drawing would only be in the way of the one to be
    // opened.
    EXPECT_EQ(Lines("hand-over"), (std::vector<std::string>{ "hand-over command 112 0" }));
}

TEST_F(LvPlannerAppTest, ASecondStartWithoutASwitchSaysThatOnePlannerRuns)
{
    struct Row {
        const char* line;
        const char* text;
    };
    // Switches are matched by case, so "/WALLS" is no switch and gets the same longer text as a
    // file name. Only an empty line gets the short one.
    const Row rows[] = {
        { "garden.vdn", "You can only run a single instance of Verdigo Vozuruz.\n\nTo open another drawing, use the "
                        "File, Open menu command." },
        { "/WALLS", "You can only run a single instance of Verdigo Vozuruz.\n\nTo open another drawing, use the "
                    "File, Open menu command." },
        { "", "You can only run a single instance of Verdigo Vozuruz" },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        log.clear();
        m_out.boxes.clear();
        front.otherInstance = true;
        // A planner of its own for each row, so that nothing taken from one command line reaches
        // the next.
        RecordingPlanner second{ log };
        second.SetFront(&front);
        second.SetCommandLine(r.line);
        EXPECT_FALSE(second.InitInstance(KtStartInfo()));
        second.SetFront(nullptr);
        EXPECT_TRUE(Lines("hand-over").empty());
        ASSERT_EQ(m_out.boxes.size(), 1u);
        EXPECT_EQ(m_out.boxes[0].text, r.text);
    }
}

TEST_F(LvPlannerAppTest, TheStartUpCommandRunsTheSwitchOnANewDrawing)
{
    // With another instance reported the start ends early, but by then it has read the switch, and
    // that is all the start-up command below needs.
    front.otherInstance = true;
    planner.SetCommandLine("/walls");
    planner.InitInstance(KtStartInfo());
    // Drops the hand-over lines, leaving only what command 71 does.
    log.clear();
    EXPECT_EQ(planner.CommandExec(71, 5, 0, 0), 1);
    // The new drawing is made at once, while the switch's command is posted, so it comes only
    // after the start-up command has returned.
    EXPECT_EQ(log, (std::vector<std::string>{ "exec 111 3", "post 1779 0 -1" }));

    log.clear();
    RecordingPlanner opening{ log };
    opening.SetFront(&front);
    opening.SetCommandLine("/existing");
    opening.InitInstance(KtStartInfo());
    opening.SetFront(nullptr);
    log.clear();
    EXPECT_EQ(opening.CommandExec(71, 5, 0, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{ "post 112 0 -1" }));

    // Without a switch the start-up sheet's default: a new drawing.
    log.clear();
    RecordingPlanner plain{ log };
    // This planner was never started and so has no switch.
    EXPECT_EQ(plain.CommandExec(71, 5, 0, 0), 1);
    EXPECT_EQ(log, (std::vector<std::string>{ "exec 111 3" }));
}

// The switch runs through the start-up command, which the start sends only
// while "ShowStartup" is on: with it off, "/property" opens no wizard and
// no drawing.
TEST_F(LvPlannerAppTest, TheSwitchRunsOnlyWhenTheStartSendsItsStartUpCommand)
{
    for (bool showStartup : { true, false }) {
        SCOPED_TRACE(showStartup);
        log.clear();
        KtIni::SetBool(kShowStartup, showStartup, true);
        RecordingPlanner started{ log };
        started.SetFront(&front);
        // The hooks are given by position: validate, importSymbols, isFirstRun, zonePicker,
        // firstRunDone, handOver. A change in the order of the fields would shift them here and in
        // the starts below.
        started.SetStartHooks({ [] { return true; }, [] {}, [] { return false; }, {}, {}, {} });
        started.SetCommandLine("/property");
        ASSERT_TRUE(started.InitInstance(KtStartInfo()));
        started.SetFront(nullptr);
        // The switch is remembered in both rounds; the setting decides only whether it is run.
        EXPECT_EQ(started.StartCommand(), 1778);
        EXPECT_EQ(Lines("exec 111"), showStartup ? std::vector<std::string>{ "exec 111 3" } : std::vector<std::string>{});
        EXPECT_EQ(Lines("post 1778"),
            showStartup ? std::vector<std::string>{ "post 1778 0 -1" } : std::vector<std::string>{});
    }
    KtIni::SetBool(kShowStartup, false, true);
}

TEST_F(LvPlannerAppTest, AStartLeavesTheUsersBackupSettingAlone)
{
    // Both values are tried, as a start that forced the setting to one of them would pass with the
    // other.
    for (bool backup : { true, false }) {
        SCOPED_TRACE(backup);
        log.clear();
        KtIni::SetBool(kAlwaysBackup, backup, true);
        firstRun = true;
        RecordingPlanner first{ log };
        first.SetFront(&front);
        first.SetStartHooks({ [] { return true; }, [this] { log.push_back("import-symbols"); },
            [this] { return firstRun; }, [this] { log.push_back("zone-picker"); },
            [this] { log.push_back("first-run-done"); }, {} });
        ASSERT_TRUE(first.InitInstance(KtStartInfo()));
        first.SetFront(nullptr);
        EXPECT_EQ(KtIni::GetBool(kAlwaysBackup), backup);
        // The log was cleared at the top of the round, so this counts a single start.
        EXPECT_EQ(Lines("import-symbols").size(), 1u);
        EXPECT_EQ(Lines("zone-picker").size(), 1u);
        EXPECT_TRUE(Logged("first-run-done"));
        // What the final steps set.
        EXPECT_EQ(KtIni::GetIndex(kDefaultToNative), 2);
        EXPECT_TRUE(KtIni::GetBool(kEditBarPrecisionLoss));
        EXPECT_EQ(KtIni::GetIndex(kContentBarDefaultPage), 0);
        EXPECT_EQ(PfClipboardFormatName(first.ClipboardFormat()), "Tessary.Landscape.1");
    }
    // The Beginner-mode notice waits until the program asks for it, once.
    KtIni::SetBool(kBeginner, true, true);
    m_out.dialogs.clear();
    RecordingPlanner beginner{ log };
    // Only the final steps run here, without a whole start, and they must leave the notice
    // unshown.
    beginner.InitFinal();
    EXPECT_TRUE(m_out.dialogs.empty());
    EXPECT_TRUE(m_out.boxes.empty());
    beginner.ShowStartNotices();
    // The second call must add nothing, which the count of one dialog below confirms.
    beginner.ShowStartNotices();
    ASSERT_EQ(m_out.dialogs.size(), 1u);
    EXPECT_NE(m_out.dialogs[0].find("Beginner mode"), std::string::npos);
    KtIni::SetBool(kBeginner, false, true);
    RecordingPlanner advanced{ log };
    advanced.InitFinal();
    advanced.ShowStartNotices();
    // The dialogs were not cleared in between, so a count still at one means that no notice came
    // with Beginner mode off.
    EXPECT_EQ(m_out.dialogs.size(), 1u);

    // No first run: no question.
    log.clear();
    firstRun = false;
    RecordingPlanner later{ log };
    later.SetFront(&front);
    // The zone picker is still hooked up, so its absence from the log comes from isFirstRun
    // answering false and not from a missing hook.
    later.SetStartHooks({ [] { return true; }, {}, [this] { return firstRun; },
        [this] { log.push_back("zone-picker"); }, {}, {} });
    ASSERT_TRUE(later.InitInstance(KtStartInfo()));
    later.SetFront(nullptr);
    EXPECT_TRUE(Lines("zone-picker").empty());
}

} // namespace
