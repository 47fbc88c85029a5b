// The start-up in its order, the placement of the main frame, the idle work,
// the key preview with the Ctrl+Shift shortcuts, the "run2" requests, hover
// tracking, the menus, texts and boxes, the view modes, the filter switches,
// the symbol notices to the planner and the shut-down.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <stdexcept>

#include "base/hv/HvFile.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtAppLandscape.h"
#include "core/app/KtIpc.h"
#include "core/app/tests/KtAppRoadFakes.h"
#include "core/util/KtGrammar.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "platform/PfLocale.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// Four static bytes give four distinct addresses that stand for windows. They serve as identities
// to compare and must not be used as real windows; n has to be 0 to 3.
PfWindow* Window(int n)
{
    static char windows[4];
    return reinterpret_cast<PfWindow*>(&windows[n]);
}

// The order is left, top, right, bottom, so {192, 104, 1728, 936} reads "192,104,1728,936". The
// text goes into the "place" log lines and also serves to compare rectangles.
std::string RectText(const KtRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom);
}

// The front of the tests: every call is one line of the shared log.
class FakeFront : public KtAppFront {
public:
    // The log is held by reference and shared with StartApp, so calls to the front and hooks of
    // the application end up in one list whose order can be checked.
    explicit FakeFront(std::vector<std::string>& log) : m_log(log) {}

    // The question is logged before it is answered, so a test can tell "asked and answered no"
    // from "not asked at all".
    bool OtherInstanceAnswered() override
    {
        m_log.push_back("single-instance");
        return otherInstance;
    }
    void ShowSplash(const std::string& title) override { m_log.push_back("splash " + title); }
    PfWindow* CreateMainFrame() override
    {
        // The line is written even when the frame fails, so "main-frame" in the log means that the
        // step was reached, not that a window exists.
        m_log.push_back("main-frame");
        return frameFails ? nullptr : Window(0);
    }
    void StartAutoSaveTimer() override { m_log.push_back("auto-save"); }
    void StartRecovery() override { m_log.push_back("recovery"); }
    int RunFatalErrorDialog() override
    {
        // The state is read at the moment of the call. The suffix " recovering" therefore proves
        // that the bit was set while the dialog ran, which cannot be seen after the caller has
        // cleared it again.
        m_log.push_back(app && (app->m_state & kAppStateRecovering) ? "fatal-error recovering" : "fatal-error");
        return fatalDialogShows ? 1 : 0;
    }
    bool OfferRecovery() override
    {
        m_log.push_back(app && (app->m_state & kAppStateRecovering) ? "offer recovering" : "offer");
        // The offer is always declined here; the start-up has to go on to its command regardless.
        return false;
    }
    void PlaceMainFrame(int show, const KtRect& rect, bool move) override
    {
        // The suffix " move" appears only when the caller passes move, so a test line without it
        // also checks that the flag was off.
        m_log.push_back("place " + std::to_string(show) + " " + RectText(rect) + (move ? " move" : ""));
    }
    void LayoutBars() override { m_log.push_back("layout-bars"); }
    bool ProcessShellCommand(const KtStartInfo& info) override
    {
        m_log.push_back("shell " + info.file);
        return true;
    }
    bool IsMainWindowVisible() override { return visible; }
    void ShowMainWindow(int show) override { m_log.push_back("show " + std::to_string(show)); }
    void UpdateBarsState(int phase) override { m_log.push_back("bars-state " + std::to_string(phase)); }
    void RefreshViews(bool threeD) override { m_log.push_back(threeD ? "refresh-3d" : "refresh-2d"); }
    void ShowZoomLevel() override { m_log.push_back("zoom-level"); }
    void NotifyChangedItems() override { m_log.push_back("items-changed"); }
    void TrackMouseLeave(PfWindow* window, bool on) override
    {
        m_log.push_back(std::string(on ? "track " : "untrack ") + std::to_string(WindowNumber(window)));
    }
    void SendMouseLeave(PfWindow* window) override { m_log.push_back("leave " + std::to_string(WindowNumber(window))); }

    // Turns a window pointer back into its number for the log. A pointer that is none of the four,
    // null included, gives -1.
    static int WindowNumber(PfWindow* window)
    {
        for (int n = 0; n < 4; ++n)
            if (Window(n) == window)
                return n;
        return -1;
    }

    bool otherInstance = false;
    bool frameFails = false;
    KtApp* app = nullptr; // whose state the offer reads
    bool fatalDialogShows = true;
    bool visible = true;

private:
    std::vector<std::string>& m_log;
};

// The road application with the start-up's hooks recorded.
class StartApp : public KtRoadApp {
public:
    // The hooks up to the database step only log and do not call the base class, so a start
    // touches no shell, tables or libraries. InitFinal and CommandSend log and then run the real
    // code.
    explicit StartApp(std::vector<std::string>& log) : m_log(log) {}
    void InitShell() override { m_log.push_back("init-shell"); }
    void InitMacros() override { m_log.push_back("init-macros"); }
    void InitTables() override { m_log.push_back("init-tables"); }
    void InitTemplates() override { m_log.push_back("init-templates"); }
    bool RegisterShellFileTypes(bool compatibility) override
    {
        m_log.push_back(compatibility ? "register-types compatible" : "register-types");
        return true;
    }
    bool InitDatabaseAndLibraries() override
    {
        // Logged before the result is given, so a failed opening still shows that the step was
        // reached.
        m_log.push_back("database");
        return databaseOpens;
    }
    void InitFinal() override
    {
        // The line comes before the base call, so whatever the real final steps log stands after
        // "init-final".
        m_log.push_back("init-final");
        KtRoadApp::InitFinal();
    }
    long CommandSend(int id, int code, long value, unsigned int param) override
    {
        // The line holds the command id and the code: "send 111 3" is command 111 with code 3. The
        // value and the parameter are passed on but not logged.
        m_log.push_back("send " + std::to_string(id) + " " + std::to_string(code));
        return KtRoadApp::CommandSend(id, code, value, param);
    }
    bool databaseOpens = true;

private:
    std::vector<std::string>& m_log;
};

// Holds an application wired to the fake front, stack and host, with the start-up settings in a
// known state. Each test switches on just the settings it needs.
class KtAppStartTest : public KtAppRoadTest {
protected:
    void SetUp() override
    {
        KtAppRoadTest::SetUp();
        start.SetRoad(&stack, &host);
        start.SetFront(&front);
        front.app = &start;
        start.m_appName = "Verdigo";
        // Commands now go to this application. The previous receiver is kept because TearDown has
        // to put it back.
        m_before = KtSetAppCommands(&start);
        // The settings the start-up reads, written through so that its
        // loading of the store finds them.
        KtIni::SetBool(kInitDoc, false, true);
        KtIni::SetBool(kShowStartup, false, true);
        KtIni::SetBool(kAppMaximized, false, true);
        // Written as 0 here; the test of the fixed order stores 10 to get its "auto-save" line.
        KtIni::SetIndex(kAutoSaveTime, 0, true);
        stack.frames.clear();
        // One monitor of 1920 x 1080 whose work area is 40 rows lower in height. The placement is
        // derived from the work area, so it counts with 1040 rows and not 1080.
        m_out.monitors = { { { 0, 0, 1920, 1080 }, { 0, 0, 1920, 1040 } } };
    }
    void TearDown() override
    {
        // The earlier receiver returns and the road and the front are detached before the base
        // class takes its own part down, so the application keeps no pointers to them.
        KtSetAppCommands(m_before);
        start.SetRoad(nullptr, nullptr);
        start.SetFront(nullptr);
        KtAppRoadTest::TearDown();
    }
    // The log from the first line that begins with first.
    std::vector<std::string> From(const std::string& first) const
    {
        auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(first, 0) == 0; });
        return std::vector<std::string>(it, log.end());
    }
    // Compares the whole line, not its beginning: "place 1" would not find "place 1
    // 192,104,1728,936 move".
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    // The value "AppRectangle" of the key "Windows" of the program.
    void StoreRectangle(const std::string& text)
    {
        KtRegSettings().SetString(KtRegProgramKey(kRegCurrentUser) + "\\Windows", "AppRectangle", text);
    }

    FakeFront front{ log };
    StartApp start{ log };
    KtAppCommands* m_before = nullptr;
};

// The placement of 1920 x 1040: left W/10, top H/10, right W*8/10 + W/10,
// bottom H*8/10 + H/10.
const std::string kDefaultPlace = "place 1 192,104,1728,936 move";

TEST_F(KtAppStartTest, TheSymbolEditorRegistersNoFileTypesAndThePlannerNoCompatibilityEntries)
{
    // The flag words build on each other. 0x400 alone changes nothing, adding 0x2000000 drops the
    // compatibility entries, and adding 0x4000000 on top drops the registration altogether, so no
    // line is expected.
    const std::vector<std::pair<uint32_t, std::vector<std::string>>> cases = {
        {0, {"register-types compatible"}},
        {0x400, {"register-types compatible"}},
        {0x2000400, {"register-types"}},
        {0x6000400, {}},
    };
    for (const auto& [flags2, expected] : cases) {
        log.clear();
        start.m_appFlags2 = flags2;
        KtStartInfo info;
        ASSERT_TRUE(start.InitInstance(info));
        std::vector<std::string> got;
        // The prefix catches both forms of the line, and an unexpected second registration would
        // show up as an extra entry.
        for (const std::string& line : log)
            if (line.rfind("register-types", 0) == 0)
                got.push_back(line);
        EXPECT_EQ(got, expected) << std::hex << flags2;
        // The same application object starts once per case, so each start is closed before the
        // next one begins.
        start.ExitInstance();
    }
}

// Recovery copies are written from the frame on and offered after the
// placement, before the start-up command, which runs whatever the answer;
// without recovery (the flag, or the symbol editor) neither happens.
TEST_F(KtAppStartTest, RecoveryStartsAfterTheFrameAndIsOfferedBeforeTheStartUpCommand)
{
    // With this setting on, the start-up ends in "send 111 3", which serves as the mark for the
    // start-up command in all three cases.
    KtIni::SetBool(kInitDoc, true, true);
    const struct {
        uint32_t flags;
        uint32_t flags2;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 0, {"main-frame", "recovery", kDefaultPlace, "offer recovering", "send 111 3"}},
        {CAF_NORECOVERY, 0, {"main-frame", kDefaultPlace, "send 111 3"}},
        {0, kAppFlags2Glyphor, {"main-frame", kDefaultPlace, "send 111 3"}},
    };
    for (const auto& c : cases) {
        log.clear();
        // Both flag words are assigned, not or-ed, so no bit of the case before is left over.
        start.m_appFlags = c.flags;
        start.m_appFlags2 = c.flags2;
        ASSERT_TRUE(start.InitInstance(KtStartInfo()));
        std::vector<std::string> got;
        // Lines with variable text are matched by their beginning and the others exactly. The rest
        // of the start-up is left out, so only the relative order of these steps is checked.
        for (const std::string& line : log)
            if (line == "main-frame" || line == "recovery" || line.rfind("place", 0) == 0 || line.rfind("offer", 0) == 0
                || line.rfind("send 111", 0) == 0)
                got.push_back(line);
        EXPECT_EQ(got, c.expected) << std::hex << c.flags << " " << c.flags2;
        // The bit was set during the offer, as "offer recovering" shows, and has to be clear again
        // once the start is over.
        EXPECT_FALSE(start.m_state & kAppStateRecovering);
        start.ExitInstance();
    }
}

// A fatal error runs dialog 130 with the recovery state set, unless the
// program writes no recovery copies; a dialog that cannot show answers 0.
TEST_F(KtAppStartTest, AFatalErrorRunsTheRecoveryDialogUnlessRecoveryIsOff)
{
    log.clear();
    EXPECT_EQ(start.WriteCrashRecoveryFiles(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"fatal-error recovering"});
    EXPECT_FALSE(start.m_state & kAppStateRecovering);
    front.fatalDialogShows = false;
    EXPECT_EQ(start.WriteCrashRecoveryFiles(), 0);
    log.clear();
    start.m_appFlags |= CAF_NORECOVERY;
    // The front still answers 0 at this point, so the 1 cannot come from the dialog. With recovery
    // off the function returns it without asking the front, which the empty log confirms.
    EXPECT_EQ(start.WriteCrashRecoveryFiles(), 1);
    // The first flag is taken back before the second is set, so each is shown to suffice alone.
    start.m_appFlags &= ~CAF_NORECOVERY;
    start.m_appFlags2 |= kAppFlags2Glyphor;
    EXPECT_EQ(start.WriteCrashRecoveryFiles(), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(KtAppStartTest, StartsInTheFixedOrder)
{
    // This flag and the two settings below switch on optional steps: the question for another
    // instance, the new drawing and the auto-save timer. Without them their lines would be missing
    // from the log.
    start.m_appFlags |= CAF_SINGLEINSTANCE;
    KtIni::SetBool(kInitDoc, true, true);
    KtIni::SetIndex(kAutoSaveTime, 10, true);
    // 101 is the command that the expected list shows being created early and prompted once the
    // frame exists.
    start.objects.insert(101);
    KtStartInfo info;
    ASSERT_TRUE(start.InitInstance(info));

    // The steps of the start-up, in their order: shell hook, one instance,
    // splash ("About %s"), tables of the first routine, default command,
    // macros, templates, frame, auto-save, file types, the default
    // command's prompt, database, final steps, placement, the new drawing
    // (code 3).
    const std::vector<std::string> expected = { "init-shell", "single-instance", "splash About Verdigo",
        "init-tables", "create 101 0", "init-macros", "init-templates", "main-frame", "auto-save",
        "register-types compatible", "show-msg 101", "database", "init-final", kDefaultPlace, "send 111 3" };
    // Keeps each logged line that is in the expected list, repeats included. A step that runs
    // twice therefore fails the comparison just as a missing or misplaced one does.
    std::vector<std::string> got;
    for (const std::string& line : log)
        if (std::find(expected.begin(), expected.end(), line) != expected.end())
            got.push_back(line);
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(start.m_startFinished);
    // The main window is the very pointer that the front returned from CreateMainFrame.
    EXPECT_EQ(start.m_pMainWnd, Window(0));
    // The command after the start (37) is posted to the main frame as a
    // plain command message (code 0).
    ASSERT_FALSE(host.posted.empty());
    EXPECT_EQ(host.posted.back(), 37u);
    // The degree sign is held as UTF-8, which takes two bytes, so code that handles it must not
    // assume a single character.
    EXPECT_EQ(start.m_degreeSign, "\xC2\xB0");
    // Without the macro bar nothing is posted.
    host.posted.clear();
    start.m_appFlags |= CAF_NOMACRORUN;
    // The final steps are run directly, without a second start, because only the posting depends
    // on the flag.
    start.InitFinal();
    EXPECT_TRUE(host.posted.empty());
    EXPECT_EQ(start.m_appFlags & CAF_EASTASIAN, 0u);
}

// The drawing database library's steps, logged into the running test's log.
std::vector<std::string>* g_libraryLog = nullptr;
// Set by the test before each start. It is a global because the library steps are plain function
// pointers and cannot carry an object with them.
bool g_libraryStarts = true;

// g_libraryLog has to point to a log before a start or an exit can reach this function or the two
// below, since none of them tests it for null.
bool LibraryInit()
{
    g_libraryLog->push_back("library-init");
    return g_libraryStarts;
}

int LibraryInitFailed()
{
    g_libraryLog->push_back("library-failed");
    return 0;
}

void LibraryCleanUp()
{
    g_libraryLog->push_back("library-cleanup");
}

// The drawing database library starts right after the macros (before the
// templates and the frame) and ends with ExitInstance; a library that does
// not start shows its message and ends the program's start.
TEST_F(KtAppStartTest, TheDrawingLibraryStartsAfterTheMacrosAndEndsWithTheApplication)
{
    g_libraryLog = &log;
    KtApp::LibrarySteps steps;
    steps.init = &LibraryInit;
    steps.initFailed = &LibraryInitFailed;
    steps.cleanUp = &LibraryCleanUp;
    // The steps belong to the class and not to one application, so a change reaches later tests
    // too. The call hands back the steps it replaces, and they are set again at the end.
    const KtApp::LibrarySteps before = KtApp::SetDrawingLibrarySteps(steps);
    const std::vector<std::string> watched = {"init-macros", "library-init", "library-failed", "init-templates",
        "main-frame", "library-cleanup"};
    // The log is captured by reference, so each call filters what it holds at that moment.
    const auto watchedSteps = [&] {
        std::vector<std::string> got;
        for (const std::string& line : log)
            if (std::find(watched.begin(), watched.end(), line) != watched.end())
                got.push_back(line);
        return got;
    };
    g_libraryStarts = true;
    log.clear();
    EXPECT_TRUE(start.InitInstance(KtStartInfo()));
    EXPECT_EQ(watchedSteps(), (std::vector<std::string>{"init-macros", "library-init", "init-templates", "main-frame"}));
    log.clear();
    // A clean-up line after the log was cleared belongs to this call alone; the comparison before
    // it shows that the start itself cleaned up nothing.
    start.ExitInstance();
    EXPECT_EQ(watchedSteps(), std::vector<std::string>{"library-cleanup"});

    g_libraryStarts = false;
    log.clear();
    EXPECT_FALSE(start.InitInstance(KtStartInfo()));
    EXPECT_EQ(watchedSteps(), (std::vector<std::string>{"init-macros", "library-init", "library-failed"}))
        << "no templates and no main frame after a failed start of the library";
    // The steps go back first and the log pointer is cleared second. The other way round, the
    // test's functions would be installed for a moment with a null log.
    KtApp::SetDrawingLibrarySteps(before);
    g_libraryLog = nullptr;
}

TEST_F(KtAppStartTest, ASecondStartEndsWithoutAWindow)
{
    // The other instance is asked only under this flag, so both the flag and a front that answers
    // yes are needed here.
    start.m_appFlags |= CAF_SINGLEINSTANCE;
    front.otherInstance = true;
    EXPECT_FALSE(start.InitInstance(KtStartInfo()));
    // The result false is the same as for a failed start; this member is what tells the two apart.
    EXPECT_TRUE(start.m_otherInstanceActivated);
    EXPECT_FALSE(Logged("main-frame"));
    // No splash shows that the question comes before anything becomes visible.
    EXPECT_FALSE(Logged("splash About Verdigo"));

    // Without the single-instance style nobody is asked.
    log.clear();
    start.m_appFlags &= ~CAF_SINGLEINSTANCE;
    // Cleared by hand, as it still holds true from the first start and the check at the end would
    // otherwise prove nothing. The front keeps answering yes, so this start succeeds only because
    // it is not asked.
    start.m_otherInstanceActivated = false;
    EXPECT_TRUE(start.InitInstance(KtStartInfo()));
    EXPECT_FALSE(Logged("single-instance"));
    EXPECT_FALSE(start.m_otherInstanceActivated);
}

TEST_F(KtAppStartTest, QuietAndEmbeddedStartsSkipTheirSteps)
{
    // With the setting on, the start-up dialog depends on the quiet state alone, so each row can
    // derive its expected line from one flag.
    KtIni::SetBool(kShowStartup, true, true);
    // quiet means no splash and no start-up dialog; placed means that the frame gets a "place"
    // line. The two are independent: a minimized start is quiet and still placed.
    struct Row {
        const char* name;
        KtStartInfo info;
        bool quiet;
        bool placed;
    };
    KtStartInfo minimized;
    minimized.show = kShowMinimized;
    KtStartInfo noSplash;
    noSplash.noSplash = true;
    KtStartInfo embedded;
    embedded.embedded = true;
    KtStartInfo open;
    // An open request carries a file and switches off the new drawing; the file must then arrive
    // at the front as "shell /tmp/x.vdg".
    open.shellNew = false;
    open.file = "/tmp/x.vdg";
    const Row rows[] = {
        { "plain", KtStartInfo(), false, true },
        { "minimized", minimized, true, true },
        { "no splash", noSplash, true, true },
        { "embedded", embedded, true, false },
        { "open request", open, true, true },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        log.clear();
        // The quiet bit is part of this word. It is cleared so that the check below sees what this
        // row's start set.
        start.m_state = 0;
        ASSERT_TRUE(start.InitInstance(r.info));
        EXPECT_EQ(Logged("splash About Verdigo"), !r.quiet);
        EXPECT_EQ((start.m_state & kAppStateQuiet) != 0, r.quiet);
        // The start-up dialog (71, setting 263 on) only on a start that is not quiet.
        EXPECT_EQ(Logged("send 71 5"), !r.quiet);
        EXPECT_FALSE(Logged("send 111 3"));
        EXPECT_EQ(std::any_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("place", 0) == 0; }),
            r.placed);
        // Exactly one of the two happens: an embedded start has no frame of its own to place and
        // only lays out its bars.
        EXPECT_EQ(Logged("layout-bars"), !r.placed);
    }
    // The log is cleared for each row, so after the loop it holds the last one. The open request
    // has to remain the last row for this check to work.
    EXPECT_TRUE(Logged("shell /tmp/x.vdg"));
}

TEST_F(KtAppStartTest, FailuresEndTheStart)
{
    front.frameFails = true;
    EXPECT_FALSE(start.InitInstance(KtStartInfo()));
    // A missing frame ends the start before the database is opened, so nothing later in the order
    // is tried.
    EXPECT_FALSE(Logged("database"));

    log.clear();
    front.frameFails = false;
    start.databaseOpens = false;
    EXPECT_FALSE(start.InitInstance(KtStartInfo()));
    EXPECT_TRUE(Logged("database"));
    EXPECT_FALSE(Logged("init-final"));

    // Without a front there is no main window: the start ends.
    log.clear();
    // The database is made to open again, which leaves the missing front as the only reason for
    // this start to end.
    start.databaseOpens = true;
    start.SetFront(nullptr);
    EXPECT_FALSE(start.InitInstance(KtStartInfo()));
}

TEST_F(KtAppStartTest, TheStoredRectangleAndTheMaximizedSettingPlaceTheFrame)
{
    // stored is the text of the registry value, maximized the setting, startShow what the start
    // asks for, and placed the whole log line that must come of the three.
    struct Row {
        const char* stored; // null: none stored
        bool maximized;
        int startShow;
        std::string placed;
    };
    // The number after "place" is the show state. The maximized setting turns a normal start into
    // 3, while a minimized start stays 2 whatever the setting says. "move" is expected only with
    // 1.
    const Row rows[] = {
        { nullptr, false, kShowNormal, kDefaultPlace },
        { nullptr, true, kShowNormal, "place 3 192,104,1728,936" },
        { "-5 10 800 600", false, kShowNormal, "place 1 -5,10,800,600 move" },
        { "-5 10 800 600", true, kShowMinimized, "place 2 -5,10,800,600" },
        { "10 20 810 20", false, kShowNormal, "place 1 10,20,810,500 move" }, // zero height: 480 high
        { "a b c", false, kShowNormal, kDefaultPlace },
        { "1e12 0 800 600", false, kShowNormal, kDefaultPlace },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored ? r.stored : "none");
        log.clear();
        // The row without a text deletes the value, since one that an earlier run or row stored
        // would otherwise be used.
        if (r.stored)
            StoreRectangle(r.stored);
        else
            KtRegSettings().DeleteValue(KtRegProgramKey(kRegCurrentUser) + "\\Windows", "AppRectangle");
        KtIni::SetBool(kAppMaximized, r.maximized, true);
        KtStartInfo info;
        info.show = r.startShow;
        info.noSplash = true;
        ASSERT_TRUE(start.InitInstance(info));
        EXPECT_TRUE(Logged(r.placed)) << (log.empty() ? "" : log.back());
    }
}

TEST(KtAppPlacement, RectanglesFromTheWorkAreaAndTheStoredText)
{
    // A tenth of the width and height is left free on each side: left 1000/10 = 100, top 700/10 =
    // 70, right 800 + 100 = 900, bottom 560 + 70 = 630.
    const KtRect work{ 0, 0, 1000, 700 };
    struct Row {
        const KtRect* work;
        const char* stored;
        KtRect expected;
    };
    // A stored text needs exactly four whole numbers in range, separated by blanks or commas;
    // anything else gives the default place. A side shorter than 10 is replaced from its start:
    // right becomes 10 + 640 = 650, bottom 20 + 480 = 500. From a top of 2147483647 that sum would
    // leave the int range, so the default is used.
    const Row rows[] = {
        { &work, nullptr, { 100, 70, 900, 630 } },
        { nullptr, nullptr, { 5, 5, 630, 470 } }, // the work area could not be read
        { &work, "10 20 810 620", { 10, 20, 810, 620 } },
        { &work, "10,20,810,620", { 10, 20, 810, 620 } },
        { &work, "10 20 15 620", { 10, 20, 650, 620 } },   // narrower than 10: 640 wide
        { &work, "10 20 810 25", { 10, 20, 810, 500 } },   // lower than 10: 480 high
        { &work, "10 20 5 10", { 10, 20, 650, 500 } },     // both
        { &work, "a b c", { 100, 70, 900, 630 } },
        { &work, "1 2 3", { 100, 70, 900, 630 } },
        { &work, "1 2 3 4 5", { 100, 70, 900, 630 } },
        { &work, "1e12 2 3 4", { 100, 70, 900, 630 } },
        { &work, "99999999999 2 3 4", { 100, 70, 900, 630 } },
        { &work, "0 2147483647 100 0", { 100, 70, 900, 630 } }, // 480 below the last row: no rectangle
        { &work, "", { 100, 70, 900, 630 } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.stored ? r.stored : "none");
        EXPECT_EQ(RectText(KtAppPlacementRect(r.work, r.stored)), RectText(r.expected));
    }
    // The maximized setting acts on a normal start only. A request to start minimized wins over
    // it.
    EXPECT_EQ(KtAppPlacementShow(kShowNormal, true), kShowMaximized);
    EXPECT_EQ(KtAppPlacementShow(kShowNormal, false), kShowNormal);
    EXPECT_EQ(KtAppPlacementShow(kShowMinimized, true), kShowMinimized);
}

TEST_F(KtAppStartTest, IdleWorkByTurn)
{
    // count is the number of the idle turn. view says whether there is an active view, and
    // barsPending whether the bars wait for an update when the turn begins.
    struct Row {
        long count;
        bool view;
        bool barsPending;
        bool visible;
        std::vector<std::string> expected;
    };
    // Turn 0 updates pending bars and refreshes the view, turn 1 reports changed items, and
    // pending commands run at the end of each of these turns. Without a view only the pending
    // commands are left.
    const Row rows[] = {
        { 0, true, true, true, { "bars-state 1", "refresh-2d", "zoom-level", "run-pending" } },
        { 0, true, true, false, { "refresh-2d", "zoom-level", "run-pending" } },
        { 0, false, false, true, { "run-pending" } },
        { 1, true, false, true, { "items-changed", "run-pending" } }, // views are not refreshed
        { 2, true, false, true, { "run-pending" } },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.count);
        log.clear();
        host.view = r.view;
        front.visible = r.visible;
        // The whole word is assigned, so no other state bit from the row before can influence the
        // turn.
        start.m_state = r.barsPending ? kAppStateBarsPending : 0;
        const bool more = start.OnIdle(r.count);
        EXPECT_EQ(log, r.expected);
        // The bit is cleared only when the bars were really updated. With a hidden window it stays
        // set, so the update is put off and not lost.
        EXPECT_EQ((start.m_state & kAppStateBarsPending) != 0, r.barsPending && !r.visible);
        // After turn 0 the caller must come again even if there was nothing to paint, because turn
        // 1 has work of its own.
        if (r.count == 0) {
            EXPECT_TRUE(more);
        }
    }
    // Later turns: no active view, no painting to do.
    host.view = false;
    EXPECT_FALSE(start.OnIdle(3));
    // The same turn 0 refreshes the other kind of view once this flag is set.
    start.m_appFlags |= CAF_3D;
    host.view = true;
    log.clear();
    start.OnIdle(0);
    EXPECT_TRUE(Logged("refresh-3d"));
}

struct KeyStack : KtFakeRoadStack {
    using KtFakeRoadStack::KtFakeRoadStack;
    // Claims the key Q while takes is set. The modifiers are not looked at, so the decision lies
    // with the active command and not with the shortcut rules.
    bool ActiveTakesKey(const KtKeyMessage& message) override { return takes && message.key == 'Q'; }
    bool takes = false;
};

TEST_F(KtAppStartTest, KeysGoToThePreviewingCommandOrTheShortcuts)
{
    KeyStack keys(log);
    // A command is put on the stack so that there is one to ask for its key preview.
    keys.Push(2, CMF_BASE);
    start.SetRoad(&keys, &host);
    setUserValue("ShortCut", "F5", "filenew"); // the kind-0 name of 111, in other case
    // A binding is stored as text and not checked here, so an unknown name comes to light only
    // when the key is pressed.
    setUserValue("ShortCut", "B", "NoSuchCommand");

    struct Row {
        KtKeyKind kind;
        uint32_t key;
        bool ctrl, shift, takes;
        KtKeyRoute route;
        bool ran;
    };
    // 112 is F1, so 116 is F5 and 117 is F6. The release of a bound key is consumed like its press
    // but must not run the command again. Q with Ctrl and Shift goes to the previewing command,
    // which is asked before the shortcuts.
    const Row rows[] = {
        { KtKeyKind::Down, 116, true, true, false, KtKeyRoute::Consumed, true },    // Ctrl+Shift+F5
        { KtKeyKind::SysDown, 116, true, true, false, KtKeyRoute::Consumed, true },
        { KtKeyKind::Up, 116, true, true, false, KtKeyRoute::Consumed, false },     // swallowed, not run
        { KtKeyKind::Down, 116, true, false, false, KtKeyRoute::Translate, false }, // Ctrl alone
        { KtKeyKind::Down, 117, true, true, false, KtKeyRoute::Translate, false },  // F6 has no binding
        { KtKeyKind::Char, 116, true, true, false, KtKeyRoute::Translate, false },
        { KtKeyKind::Down, 'Q', true, true, true, KtKeyRoute::Deliver, false },     // the command previews it
        { KtKeyKind::Down, 'Q', false, false, false, KtKeyRoute::Translate, false },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.key);
        log.clear();
        keys.takes = r.takes;
        KtKeyMessage message{ r.kind, r.key, r.ctrl, r.shift };
        EXPECT_EQ(start.PreTranslateMessage(message), r.route);
        // Code 1 marks the command as run from a shortcut here; the start-up sends the same
        // command with code 3. The comparison also fails when a row that must not run does.
        EXPECT_EQ(Logged("send 111 1"), r.ran) << ::testing::PrintToString(log);
    }
    // A binding to a name that is no command: message 9226, the key used up.
    m_out.boxes.clear();
    m_out.status.clear();
    log.clear();
    EXPECT_EQ(start.PreTranslateMessage(KtKeyMessage{ KtKeyKind::Down, 'B', true, true }), KtKeyRoute::Consumed);
    // The message may appear in a box or in the status pane; either place counts, only the text is
    // fixed.
    bool reported = false;
    for (const PfMessageRequest& box : m_out.boxes)
        reported |= box.text == "NoSuchCommand is an invalid command.";
    for (const std::string& s : m_out.status)
        reported |= s == "NoSuchCommand is an invalid command.";
    EXPECT_TRUE(reported);
    // keys is a local object, so the fixture's stack has to return before keys is destroyed.
    start.SetRoad(&stack, &host);
}

// Capital letters and digits are their own names, and 112 to 135 give "F" and the code less 111:
// 135 gives F24. Codes beyond that, such as 136, lower-case 'a' (97) or 0x2E, have no name and
// yield an empty text, so no binding can be looked up for them.
TEST(KtAppShortcuts, KeyNames)
{
    EXPECT_EQ(KtShortcutKeyName('A'), "A");
    EXPECT_EQ(KtShortcutKeyName('Z'), "Z");
    EXPECT_EQ(KtShortcutKeyName('0'), "0");
    EXPECT_EQ(KtShortcutKeyName(112), "F1");
    EXPECT_EQ(KtShortcutKeyName(135), "F24");
    EXPECT_EQ(KtShortcutKeyName(136), "");
    EXPECT_EQ(KtShortcutKeyName('a'), "");
    EXPECT_EQ(KtShortcutKeyName(0x2E), "");
}

TEST_F(KtAppStartTest, Run2RequestsAreEchoedAndQueued)
{
    struct Row {
        std::string text;
        bool accepted;
        std::string name;
        int kind;
    };
    // Without a second argument the kind is 17. The keyword is read in either case, text after the
    // closing bracket is ignored, but the brackets and the quotes are required. A name of 1048576
    // letters is accepted and cut to kMaxToken.
    const std::vector<Row> rows = {
        { "[run2(\"Garden\")]", true, "Garden", 17 },
        { "[run2(\"Garden\", 5)]", true, "Garden", 5 },
        { "[RUN2(\"Gr\xc3\xbcn\")]", true, "Gr\xc3\xbcn", 17 },
        { "[run2(\"a'b\")] and more", true, "a'b", 17 },
        { "run2(\"Garden\")", false, "", 0 },
        { "[run2(Garden)]", false, "", 0 },
        { "[run(\"Garden\")]", false, "", 0 },
        { "[run2", false, "", 0 },
        { "", false, "", 0 },
        { "[run2(\"" + std::string(1 << 20, 'm') + "\")]", true, std::string(KtGrammar::kMaxToken, 'm'), 17 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text.substr(0, 40));
        log.clear();
        m_out.macro.clear();
        EXPECT_EQ(start.OnDDECommand(r.text.c_str()), r.accepted);
        if (r.accepted) {
            // The echo puts the name in single quotes without changing it, so a'b appears as
            // run2('a'b').
            EXPECT_NE(m_out.macro.find("DDE=run2('" + r.name + "')"), std::string::npos) << m_out.macro;
            EXPECT_TRUE(Logged("pending " + std::to_string(r.kind) + " " + r.name));
            // An accepted request also shows the main window, so that the user sees where it runs.
            EXPECT_TRUE(Logged("show 1"));
        } else {
            // A refused request leaves no trace at all: no echo, nothing queued and the window not
            // touched.
            EXPECT_TRUE(log.empty());
            EXPECT_TRUE(m_out.macro.empty());
        }
    }
    EXPECT_FALSE(start.OnDDECommand(nullptr));
    // Requests cut short or with flags out of range: nothing but the text
    // before the cut is read, a flags number outside the int range gives the
    // default and -1 is passed on as every flag.
    struct Bad {
        std::string text;
        bool accepted;
        std::string logged;
    };
    // Missing ends are tolerated once the name is complete. The flags go into an unsigned 32-bit
    // number, so -1 is logged as 4294967295, while 99999999999 is above 2147483647 and falls back
    // to 17, as the word abc does.
    const std::vector<Bad> bad = {
        { "[run2(", false, "" },
        { "[run2(\"", false, "" },
        { "[run2(\"Garden\"", true, "pending 17 Garden" },
        { "[run2(\"Garden\",", true, "pending 17 Garden" },
        { "[run2(\"Garden\", -1)]", true, "pending 4294967295 Garden" },
        { "[run2(\"Garden\", 99999999999)]", true, "pending 17 Garden" },
        { "[run2(\"Garden\", abc)]", true, "pending 17 Garden" },
    };
    for (const Bad& r : bad) {
        SCOPED_TRACE(r.text);
        log.clear();
        EXPECT_EQ(start.OnDDECommand(r.text.c_str()), r.accepted);
        if (r.accepted)
            EXPECT_TRUE(Logged(r.logged)) << (log.empty() ? "" : log.back());
        else
            EXPECT_TRUE(log.empty());
    }
    log.clear();
    // The result is 0 although the macro was accepted. It is only queued, with the same default
    // kind 17, and runs in a later idle turn.
    EXPECT_EQ(start.RunMacro("Trees"), 0);
    EXPECT_EQ(log, std::vector<std::string>{ "pending 17 Trees" });
}

TEST_F(KtAppStartTest, OneWindowAtATimeHearsTheMouseLeave)
{
    start.HoverRegister(Window(1));
    start.HoverRegister(Window(2));  // the first one is cleared first
    start.HoverClear(Window(1));     // not the registered one: nothing
    start.HoverClear(nullptr);       // whatever is registered
    start.HoverClear(nullptr);       // nothing left
    // Tracking of a window stops before it is told that the mouse has left, and both happen before
    // the next window is tracked. The clearing of window 1 and the last null call add nothing.
    const std::vector<std::string> expected = { "track 1", "untrack 1", "leave 1", "track 2", "untrack 2", "leave 2" };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(start.m_hoverWindow, nullptr);
}

struct FakeMenus : KtMenuBuilder {
    // Each kind has its own byte in storage, whose address is the menu's identity. The kind must
    // therefore be below 10, and the pointer must not be used as a real menu.
    PfMenu* MakeMenu(int kind) override
    {
        kinds.push_back(kind);
        return reinterpret_cast<PfMenu*>(&storage[kind]);
    }
    // Only the menu of kind 2, the base menu, has a command. The others answer 0, which stands for
    // no command.
    int PopupCommandId(PfMenu* menu) override { return menu == reinterpret_cast<PfMenu*>(&storage[2]) ? 30 : 0; }
    std::vector<int> kinds;
    char storage[10] = {};
};

TEST_F(KtAppStartTest, MenusComeFromTheMenuBuilder)
{
    // Before a builder is set there is no menu to load, and a null menu has an empty prompt.
    EXPECT_EQ(start.LoadBaseMenu(), nullptr);
    EXPECT_EQ(start.LoadStringA(static_cast<PfMenu*>(nullptr), nullptr), "");
    FakeMenus menus;
    start.SetMenuBuilder(&menus);
    PfMenu* base = start.LoadBaseMenu();
    start.LoadOleInPlaceMenu();
    start.LoadOleIPCntrMenu();
    start.LoadOleEmbeddedMenu();
    start.LoadCad2DMenu();
    EXPECT_EQ(menus.kinds, (std::vector<int>{ 2, 8, 9, 7, 3 }));
    // The prompt of the pop-up's command (30, "Modal Dialog" in the command table).
    EXPECT_EQ(start.LoadStringA(base, nullptr), "Modal Dialog");
    // The kind 3 menu answers command 0, so there is no prompt to look up.
    EXPECT_EQ(start.LoadStringA(start.LoadCad2DMenu(), nullptr), "");
    // menus is local and must be detached before it goes. The accelerator names below are fixed
    // texts that need no builder.
    start.SetMenuBuilder(nullptr);
    EXPECT_STREQ(start.LoadMainFrameAccelerator(), "CadMainFrame");
    EXPECT_STREQ(start.LoadOleInPlaceAccelerator(), "CadSrvrIP");
    EXPECT_STREQ(start.LoadOleIPCntrAccelerator(), "CadCntrIP");
    EXPECT_STREQ(start.LoadOleEmbeddedAccelerator(), "CadSrvrEmb");
    EXPECT_STREQ(start.LoadViewAccelerator(), "CadView");
}

TEST_F(KtAppStartTest, TextsAndBoxes)
{
    char buffer[64];
    // The format comes back as it is stored, with its %s unfilled; putting in the name is the
    // caller's task.
    EXPECT_TRUE(start.LoadStringA(9226, buffer, sizeof buffer, nullptr));
    EXPECT_STREQ(buffer, "%s is an invalid command.");
    EXPECT_EQ(KtApp::LoadStringA(9226, nullptr), "%s is an invalid command.");

    m_out.boxes.clear();
    // A missing text returns false, empties the buffer so that no old content remains, and opens a
    // box. The second form of the call opens one too, hence the two boxes.
    EXPECT_FALSE(start.LoadStringA(64999, buffer, sizeof buffer, nullptr));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(KtApp::LoadStringA(64999, nullptr), "");
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't load string resource (64999).");

    // Style: the button set in the low four bits, the icon above.
    struct Row {
        unsigned style;
        PfMessageButtons buttons;
        PfMessageKind kind;
    };
    // 0x24 is button set 4 (Yes and No) with icon 0x20 (question); 0x31 is set 1 with icon 0x30.
    // The unknown set 15 in 0x0F falls back to a single OK button.
    const Row rows[] = {
        { 0x00, PfMessageButtons::Ok, PfMessageKind::None },
        { 0x24, PfMessageButtons::YesNo, PfMessageKind::Question },
        { 0x31, PfMessageButtons::OkCancel, PfMessageKind::Warning },
        { 0x13, PfMessageButtons::YesNoCancel, PfMessageKind::Error },
        { 0x45, PfMessageButtons::RetryCancel, PfMessageKind::Information },
        { 0x0F, PfMessageButtons::Ok, PfMessageKind::None },
    };
    m_out.answer = PfMessageAnswer::Yes;
    for (const Row& r : rows) {
        m_out.boxes.clear();
        // The prepared answer Yes comes back as 6 for every style in the table, also for those
        // without such a button: the answer is translated, not checked against the buttons.
        EXPECT_EQ(KtApp::MessageBoxA("Prune the hedge?", r.style, 0), 6);
        ASSERT_EQ(m_out.boxes.size(), 1u);
        EXPECT_EQ(m_out.boxes[0].text, "Prune the hedge?");
        EXPECT_EQ(m_out.boxes[0].buttons, r.buttons);
        EXPECT_EQ(m_out.boxes[0].kind, r.kind);
    }
    m_out.boxes.clear();
    // The unsigned number selects the form that loads the text by its id. The box shows the stored
    // format unfilled.
    KtApp::MessageBoxA(9226u, 0x30, 0);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "%s is an invalid command.");
    EXPECT_EQ(start.m_state & kAppStateMessageBox, 0u);
}

// A box that records the application's state while it is open.
struct StateUi : PfTestUi {
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        // The state has to be read inside the call, since the bit is cleared again before
        // MessageBoxA returns. Without an application it reads as 0.
        stateWhileOpen = KtGetApp() ? KtGetApp()->m_state : 0;
        return PfTestUi::MessageBox(request);
    }
    uint32_t stateWhileOpen = 0;
};

TEST_F(KtAppStartTest, TheBoxStateBitIsSetWhileABoxIsOpen)
{
    // Nothing hands this object to MessageBoxA; creating it is enough for the box to reach it. It
    // must therefore exist before the call.
    StateUi ui;
    KtApp::MessageBoxA("Water the roses.", 0, 0);
    EXPECT_EQ(ui.stateWhileOpen & kAppStateMessageBox, kAppStateMessageBox);
    EXPECT_EQ(start.m_state & kAppStateMessageBox, 0u);
}

// A host with views, filters and symbol pages.
struct ModeHost : KtFakeRoadHost {
    using KtFakeRoadHost::KtFakeRoadHost;
    // The calls go into a list of their own and not into the shared log, so comparisons are not
    // disturbed by lines of the stack.
    void RubberbandAllViews(uint32_t parts, bool draw) override
    {
        calls.push_back("all " + std::to_string(parts) + (draw ? " draw" : " erase"));
    }
    void ActiveViewRubberband(uint32_t parts, bool draw) override
    {
        calls.push_back("view " + std::to_string(parts) + (draw ? " draw" : " erase"));
    }
    bool UpdateSymbolPages(int kind, const std::string& path) override
    {
        calls.push_back("pages " + std::to_string(kind) + " " + path);
        // The answer is adjustable because the application passes it on to its own caller.
        return pages;
    }
    void PropertyChanged() override { calls.push_back("property-changed"); }
    void SetPropertyGroup(int group) override { calls.push_back("group " + std::to_string(group)); }
    std::vector<std::string> calls;
    bool pages = true;
};

TEST_F(KtAppStartTest, RubberBandsAndTheFullScreenCrossHair)
{
    ModeHost views(log);
    start.SetRoad(&stack, &views);
    start.SetRubberbandMode(true);
    start.SetRubberbandMode(false);
    // 31 is 1 + 2 + 4 + 8 + 16, so all five parts are drawn or erased together in all views.
    EXPECT_EQ(views.calls, (std::vector<std::string>{ "all 31 draw", "all 31 erase" }));

    // Neither setting 99 nor 246: nothing changes.
    KtIni::SetBool(kFullScreenCursor, false);
    KtIni::SetBool(kAutoSnap, false);
    views.calls.clear();
    start.EnableFullScreenCursor(true);
    EXPECT_TRUE(views.calls.empty());
    EXPECT_FALSE(start.m_fullScreenCursor);

    // One of the two settings is enough: the full-screen one is still off here.
    KtIni::SetBool(kAutoSnap, true);
    start.EnableFullScreenCursor(true);
    start.EnableFullScreenCursor(true); // no change of state: nothing
    start.EnableFullScreenCursor(false);
    // Switching on draws part 1 in the active view. Switching off erases part 1 first and then
    // draws part 8. The repeated call in between leaves no line, as a second drawing is not wanted
    // when nothing changed.
    EXPECT_EQ(views.calls, (std::vector<std::string>{ "view 1 draw", "view 1 erase", "view 8 draw" }));
    start.SetRoad(&stack, &host);
}

// A filter table whose filter n reads when bit 1 of n is set and writes with
// bit 2.
struct FilterTable : KtFileServices {
    // The table makes itself the current file services for as long as it lives, and its destructor
    // puts the earlier ones back, also when a test ends early.
    FilterTable() { m_before = KtSetFileServices(this); }
    ~FilterTable() override { KtSetFileServices(m_before); }
    int FilterCount() override { return 8; }
    bool GetFilter(int index, KtFilter& filter) override
    {
        // find is used, and not the index operator, because the latter would create the row it
        // looks for and so hide that a filter is unknown.
        auto it = filterFlags.find(index);
        if (it == filterFlags.end())
            return false;
        filter.flags = it->second;
        // The abilities follow from the number: filter 0 has none, 1 only reads, 2 only writes and
        // 3 does both.
        filter.canImport = (index & 1) != 0;
        filter.canExport = (index & 2) != 0;
        return true;
    }
    // This writes a row even where none existed. An absent row after a call therefore proves that
    // the application did not get as far as setting it.
    void SetFilterFlags(int index, uint32_t flags) override { filterFlags[index] = flags; }
    std::map<int, uint32_t> filterFlags;
    KtFileServices* m_before = nullptr;
};

TEST_F(KtAppStartTest, FileFiltersTakeOnlyWhatTheySupport)
{
    FilterTable filters;
    struct Row {
        int filter;
        bool import, exportOn;
        uint32_t before, after;
    };
    // In the flags 1 stands for import and 2 for export, and other bits are kept: 0x100 becomes
    // 0x103 and goes back to 0x100. An unsupported direction is cleared even if it was set before,
    // as in 0x1 to 0x2 for filter 2.
    const Row rows[] = {
        { 3, true, true, 0x100, 0x103 },
        { 3, false, false, 0x103, 0x100 },
        { 1, true, true, 0x0, 0x1 },   // no export support
        { 2, true, true, 0x1, 0x2 },   // no import support: the import bit is cleared
        { 0, true, true, 0x3, 0x0 },
    };
    for (const Row& r : rows) {
        filters.filterFlags[r.filter] = r.before;
        start.EnableFileFilter(r.filter, r.import, r.exportOn);
        EXPECT_EQ(filters.filterFlags[r.filter], r.after) << r.filter;
    }
    // A filter without a row gains none.
    start.EnableFileFilter(40, true, true);
    start.SetFileFilterFlags(41, 7);
    EXPECT_EQ(filters.filterFlags.count(40), 0u);
    EXPECT_EQ(filters.filterFlags.count(41), 0u);
    // The whole word is replaced here. The table left 0x100 in filter 3, and a merge would have
    // given 0x155.
    start.SetFileFilterFlags(3, 0x55);
    EXPECT_EQ(filters.filterFlags[3], 0x55u);
}

TEST_F(KtAppStartTest, SymbolLibrariesAndPropertyNotices)
{
    ModeHost pages(log);
    start.SetRoad(&stack, &pages);
    // Only the file name of a changed library is used, with either kind of slash as separator. It
    // is then looked up in this folder, so both paths below turn into paths under
    // /home/user/Symbols.
    KtIni::SetString(kPathSymbol, "/home/user/Symbols");
    EXPECT_FALSE(start.SymbolLibraryChanged(nullptr));
    EXPECT_FALSE(start.SymbolLibraryChanged(""));
    EXPECT_TRUE(start.SymbolLibraryChanged("C:\\Old\\Trees.slb"));
    EXPECT_TRUE(start.SymbolLibraryChanged("/elsewhere/Shrubs.slb"));
    pages.pages = false;
    // The host's refusal reaches the caller, yet the call was made and stands in the list as
    // "pages 17 x".
    EXPECT_FALSE(start.UpdateSymbolPages(17, "x"));
    start.PropertyChanged();
    start.SetPropertyGroup(4);
    // Without a drawing the notice is dropped before it gets to the host, so "property-changed" is
    // expected once and not twice.
    pages.drawing = false;
    start.PropertyChanged(); // nothing without a drawing
    EXPECT_EQ(pages.calls, (std::vector<std::string>{ "pages 17 /home/user/Symbols/Trees.slb",
                               "pages 17 /home/user/Symbols/Shrubs.slb", "pages 17 x", "property-changed",
                               "group 4" }));
    start.SetRoad(&stack, &host);
    // Without a content bar there are no pages.
    start.SetRoad(nullptr, nullptr);
    EXPECT_FALSE(start.SymbolLibraryChanged("Trees.slb"));
    start.SetRoad(&stack, &host);
}

TEST_F(KtAppStartTest, TheProgramFolder)
{
    // The test child is built beside this test program.
    const std::string folder = std::filesystem::path(KT_TEST_CHILD).parent_path().string();
    // The argument decides about the closing slash, so callers that append a file name have to
    // pass true.
    EXPECT_EQ(start.AppPath(false).Text(), folder);
    EXPECT_EQ(start.AppPath(true).Text(), folder + "/");
    // The manual is the help file of the program folder.
    std::snprintf(start.m_helpFile, sizeof start.m_helpFile, "%s", "Verdigo");
    log.clear();
    EXPECT_TRUE(start.MFCHelp(0, 0));
    // The file name is the help file's name with "_1" added, and the front is asked to open it.
    EXPECT_EQ(log, std::vector<std::string>{ "shell " + folder + "/Verdigo_1" });
    EXPECT_EQ(start.GetFrameMgr(), nullptr);
    EXPECT_EQ(start.CreateFrameMgr(Window(1)), nullptr);
}

TEST_F(KtAppStartTest, SymbolNoticesReachTheRunningPlanner)
{
    // The sockets in a runtime folder of the case's own: a planner that some
    // other test runs on this machine listens in its own folder, not here.
    PfTestFolder runtime("symbol-notices-runtime");
    const char* runtimeWas = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied at once, because the pointer from getenv may no longer be valid after
    // setenv. A variable that was not set is remembered separately from an empty one.
    const std::string runtimeBefore = runtimeWas ? runtimeWas : "";
    ASSERT_EQ(::setenv("XDG_RUNTIME_DIR", runtime.String().c_str(), 1), 0);
    // The destructor puts the environment back on every way out, including a failed ASSERT. It
    // runs before the runtime folder is removed, since locals are destroyed in reverse order.
    struct Restore {
        bool had;
        std::string value;
        ~Restore() { had ? ::setenv("XDG_RUNTIME_DIR", value.c_str(), 1) : ::unsetenv("XDG_RUNTIME_DIR"); }
    } restore{ runtimeWas != nullptr, runtimeBefore };
    // Stops the test if the sockets would not lie in its own folder, before it sends or listens
    // anywhere.
    ASSERT_EQ(KtIpcFolder().rfind(runtime.String(), 0), 0u);

    // Without a running planner nothing is sent.
    EXPECT_EQ(start.SendSymbolChanged(0, 3, 7, "Oak"), 0);

    // A program named as the planner, and its socket. The program stays
    // until it is ended here, however long a busy machine takes to start it.
    PfTestFolder folder;
    // The search goes by the name of the executable, so the test child is copied under the
    // planner's name.
    const std::string planner = (folder.Path() / "Vozuruz").string();
    std::filesystem::copy_file(KT_TEST_CHILD, planner);
    std::filesystem::permissions(planner, std::filesystem::perms::owner_all);
    // The socket listens before any notice is sent; a notice needs both a process of that name and
    // someone listening.
    KtIpcServer server("Vozuruz");
    ASSERT_TRUE(server.IsListening());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("KT_TEST_CHILD_MS", "120000", 1);
        execl(planner.c_str(), planner.c_str(), static_cast<char*>(nullptr));
        // Reached only if the exec failed. _exit leaves the child without running the test
        // program's destructors and exit handlers a second time.
        _exit(127);
    }
    // Kills the child and waits for it, so neither a running process nor a zombie stays behind
    // when an ASSERT leaves the test early.
    struct End {
        pid_t pid;
        ~End()
        {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } end{ pid };
    // Running once its process bears the planner's name, which it does from
    // its exec on.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Looks every 20 ms for at most 60 seconds. Between fork and exec the child still has the name
    // of the test program and would not be found.
    while (KtApp::FindProcessByExeName("Vozuruz", true) == 0 && std::chrono::steady_clock::now() < until)
        usleep(20000);
    ASSERT_NE(KtApp::FindProcessByExeName("Vozuruz", true), 0u) << "the planner did not start";

    // The result 1 reports a notice that was sent. The number 0x1234 travels beside the text and
    // arrives as the request's param.
    EXPECT_EQ(start.SendSymbolChanged(0, 0x1234, 7, "Oak"), 1);
    EXPECT_EQ(start.SendSymbolChanged(-1, 0, 7, "Oak"), 0); // no character for the change
    // The notice was written before the send returned: the first turn hears it.
    std::vector<KtIpcRequest> got;
    server.Poll([&](const KtIpcRequest& request) { got.push_back(request); });
    // One request only: neither the send before the planner ran nor the one with change -1 may
    // have left anything in the socket.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, KtIpcRequest::Kind::Symbol);
    // The character with code 1, 7 right-aligned in three places, a line
    // break and the name.
    EXPECT_EQ(got[0].text, std::string("\x01  7\nOak"));
    EXPECT_EQ(got[0].param, 0x1234u);
}

TEST_F(KtAppStartTest, TheShutDownEndsTheProgramsStartedForTheSession)
{
    ::setenv("KT_TEST_CHILD_MS", "5000", 1);
    // The child takes its environment at the start, so the variable has to be set before this call
    // and can be removed directly after it.
    const int started = start.SpawnProcess(KT_TEST_CHILD, "", kSpawnCloseAtExit);
    ::unsetenv("KT_TEST_CHILD_MS");
    ASSERT_EQ(started, 1);
    ASSERT_EQ(start.m_spawned.size(), 1u);
    // The number is copied now because ExitInstance empties the list.
    const pid_t pid = start.m_spawned[0].pid;
    EXPECT_EQ(start.ExitInstance(), 0);
    EXPECT_TRUE(start.m_spawned.empty());
    // The process is gone (reaped by the shut-down or ending now).
    bool gone = false;
    // Waits 100 times 20 ms, 2 seconds in all. That is less than the 5000 ms given to the child,
    // so its own end cannot make the test pass.
    for (int i = 0; i < 100 && !gone; ++i) {
        // Signal 0 sends nothing and only asks whether the process exists. An ended child that
        // nobody has waited for still counts as existing.
        gone = kill(pid, 0) != 0;
        if (!gone)
            usleep(20000);
    }
    EXPECT_TRUE(gone);
}

struct DownloadHost : KtFakeRoadHost {
    using KtFakeRoadHost::KtFakeRoadHost;
    bool DownloadRemote(const std::string& url, std::string& local) override
    {
        // Counted before the outcome is decided, so failed attempts are included.
        ++downloads;
        if (!downloadWorks)
            return false;
        // The local name is built from what follows the last slash: the address ending in
        // /Pond.vdg gives /tmp/copy-of-Pond.vdg. No file is written.
        local = "/tmp/copy-of-" + url.substr(url.rfind('/') + 1);
        return true;
    }
    bool downloadWorks = true;
    int downloads = 0;
};

TEST_F(KtAppStartTest, DocumentsOpenLocallyOrThroughTheirRemoteCopy)
{
    DownloadHost docs(log);
    start.SetRoad(&stack, &docs);
    EXPECT_FALSE(start.OpenDocumentFile(nullptr));
    EXPECT_FALSE(start.OpenDocumentFile(""));
    EXPECT_TRUE(start.OpenDocumentFile("/home/user/Garden.vdg"));

    // A failed download opens nothing and records nothing.
    docs.downloadWorks = false;
    EXPECT_FALSE(start.OpenDocumentFile("ftp://example.org/plans/Pond.vdg"));
    std::string local;
    EXPECT_FALSE(start.GetLocalNameFromRemoteName("ftp://example.org/plans/Pond.vdg", local));
    // A download is recorded both ways and used the next time.
    docs.downloadWorks = true;
    EXPECT_TRUE(start.OpenDocumentFile("ftp://example.org/plans/Pond.vdg"));
    EXPECT_TRUE(start.OpenDocumentFile("ftp://example.org/plans/Pond.vdg"));
    // One attempt failed and one succeeded. The third opening found the recorded local name and
    // did not ask for a download.
    EXPECT_EQ(docs.downloads, 2);
    std::string remote;
    ASSERT_TRUE(start.GetRemoteNameFromLocalName("/tmp/copy-of-Pond.vdg", remote));
    EXPECT_EQ(remote, "ftp://example.org/plans/Pond.vdg");
    // Only openings that went through leave a line: the null, the empty and the failed remote name
    // are absent.
    EXPECT_EQ(log, (std::vector<std::string>{ "open /home/user/Garden.vdg", "open /tmp/copy-of-Pond.vdg",
                       "open /tmp/copy-of-Pond.vdg" }));
    start.SetRoad(&stack, &host);
}

TEST_F(KtAppStartTest, ExceptionsAreShownInTheStatusPane)
{
    struct Row {
        std::string what, shown;
    };
    // 300 characters of two bytes each, 600 bytes in all. The limit of 255 characters keeps 510
    // bytes; a cut after 255 bytes would split the 128th character.
    std::string umlauts;
    for (int i = 0; i < 300; ++i)
        umlauts += "\xc3\xbc";
    std::string first255;
    for (int i = 0; i < 255; ++i)
        first255 += "\xc3\xbc";
    const Row rows[] = {
        { "Disk full", "Disk full" },
        { std::string(300, 'x'), std::string(255, 'x') },
        { umlauts, first255 }, // characters, not bytes
    };
    for (const Row& r : rows) {
        m_out.status.clear();
        m_out.boxes.clear();
        KtApp::ReportException(std::runtime_error(r.what), nullptr);
        ASSERT_EQ(m_out.status.size(), 1u);
        EXPECT_EQ(m_out.status[0], r.shown);
        // The text goes to the status pane only, so an exception does not stop the user with a
        // box.
        EXPECT_TRUE(m_out.boxes.empty());
    }
    EXPECT_EQ(start.GetFrame(), nullptr);
    EXPECT_EQ(start.GetEntityName(nullptr), "");
}

TEST_F(KtAppStartTest, ClosingForTheEndOfTheSessionStopsTheFocusGoingBack)
{
    // The documents are closed in both cases, as the two log lines show. Only true sets the flag,
    // and it stays set after the call.
    start.CloseAllDocuments(false);
    EXPECT_FALSE(start.m_closingAll);
    start.CloseAllDocuments(true);
    EXPECT_TRUE(start.m_closingAll);
    EXPECT_EQ(std::count(log.begin(), log.end(), "close-all"), 2);
}

// ---- Resources of the start-up ---------------------------------------------

TEST_F(KtAppStartTest, BarFontsAndMetrics)
{
    KtIni::SetString(kBarFont, "Liberation Sans~0~0~8");
    // The setting alone changes nothing that is already measured; this call reads it again and
    // must follow every change of the font.
    KtBarsInitMetrics();
    // A copy, so these values stay comparable after the metrics are measured anew for the larger
    // font.
    const KtBarMetrics small = KtAppBarMetrics();
    EXPECT_EQ(CAD_AppGetBarFont().face, "Liberation Sans");
    EXPECT_EQ(CAD_AppGetBoldBarFont().face, "Liberation Sans");
    EXPECT_EQ(CAD_AppGetBoldBarFont().weight, 700);
    EXPECT_EQ(CAD_AppGetBarFont().weight, 400);
    // max(line + 2, 22) plus 2 + 2 + 2 x 1 of the colour record: at least 28.
    EXPECT_GE(small.barHeight, 28);
    EXPECT_GT(small.lineHeight, 0);
    EXPECT_GT(small.captionHeight, 0);
    // The primary monitor is 1920 wide, the system is no older one: 11.
    EXPECT_EQ(small.scrollHeight, 11);

    // A font three times as large: its lines are taller than the 22 of the
    // smallest bar.
    KtIni::SetString(kBarFont, "Liberation Sans~1~0~24");
    KtBarsInitMetrics();
    const KtBarMetrics large = KtAppBarMetrics();
    EXPECT_GT(large.lineHeight, small.lineHeight * 2);
    // With line + 2 above 22 the lower limit no longer counts, and the height is the line plus 2
    // plus the 6 from the borders (2 + 2 + 2 x 1).
    EXPECT_EQ(large.barHeight, large.lineHeight + 2 + 6);
    EXPECT_EQ(CAD_AppGetBoldBarFont().weight, 700);

    // An empty setting: the old system face at 8 points, measured by the
    // display's substitute.
    KtIni::SetString(kBarFont, "");
    KtBarsInitMetrics();
    EXPECT_EQ(CAD_AppGetBarFont().face, "MS Sans Serif");
    EXPECT_EQ(CAD_AppGetBarFont().height, 8);
    EXPECT_GE(KtAppBarMetrics().barHeight, 28);
    // "~~~" and a size of 10^9 fall back to 8 points.
    for (const char* text : { "~~~", "Liberation Sans~0~0~1000000000" }) {
        KtIni::SetString(kBarFont, text);
        KtBarsInitMetrics();
        EXPECT_EQ(CAD_AppGetBarFont().height, 8) << text;
        EXPECT_GE(KtAppBarMetrics().barHeight, 28) << text;
    }
}

TEST(KtAppLocale, LeadingZeroAndExponent)
{
    // The user's locale is one shared object, so its value is noted first and put back after the
    // checks.
    PfLocale& locale = PfLocale::User();
    const bool before = locale.GetLeadingZero();
    locale.SetLeadingZero(false);
    EXPECT_FALSE(CAD_LocaleLeadingZero());
    locale.SetLeadingZero(true);
    EXPECT_TRUE(CAD_LocaleLeadingZero());
    locale.SetLeadingZero(before);
    EXPECT_EQ(CAD_FmtExponentChar(), 'e');
}

TEST(KtAppPictures, TheLogoIsAPngOfItsOwn)
{
    KtApp app;
    const std::string_view logo = app.FindBitmap("CadLogo");
    ASSERT_GT(logo.size(), 8u);
    // The length is given with the literal, and the eight bytes are the signature that every PNG
    // file begins with.
    EXPECT_EQ(logo.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    // The name has to match as a whole. A longer name that merely begins with a known one finds
    // nothing, and neither does null.
    EXPECT_TRUE(app.FindBitmap("CadLogo256").empty());
    EXPECT_TRUE(app.FindBitmap(nullptr).empty());
}

} // namespace

namespace {

TEST(KtAppLife, TheApplicationFreesTheWorkBuffersWithIt)
{
    // The test needs to begin without an application, as the one it creates has to become the
    // current one and leave none behind.
    ASSERT_EQ(KtGetAppCommands(), nullptr);
    {
        // Creating the object is enough to make it the current application. The end of this block
        // destroys it, which has to reset the pointer and free the buffers.
        KtApp app;
        ASSERT_EQ(KtGetApp(), &app);
        ASSERT_TRUE(KtAppAllocateBuffers());
        EXPECT_NE(CAD_AppGetBufPtr(1), nullptr);
    }
    EXPECT_EQ(KtGetApp(), nullptr);
    EXPECT_EQ(CAD_AppGetBufPtr(1), nullptr);
    EXPECT_EQ(CAD_AppBufSize(7), 0u);
}

// The desktop learns of a program from what the program gave its
// application: the entry with the program's icon and the type of its
// drawings, written once, so that a user's own change to the entry stays.
TEST(KtAppShellRegistration, TheProgramsEntryIconAndTypeAreWrittenOnce)
{
    PfTestFolder folder("kt2-app-shell");
    // Only the name is formed; the folder does not exist yet. This lets the first check see that
    // an application with nothing to register does not even create it.
    const std::string data = folder.String() + "/data";
    const char* was = std::getenv("XDG_DATA_HOME");
    const std::string before = was ? was : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // A missing file gives an empty text, so the searches below fail with a readable message and
    // not with an exception.
    const auto read = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    {
        KtRoadApp nothing;
        EXPECT_TRUE(nothing.RegisterShellFileTypes(false)) << "a program that gives nothing has nothing to register";
        EXPECT_FALSE(std::filesystem::exists(data));
    }
    // The header of a 16 by 16 PNG picture.
    std::string icon("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\0\0\0\0", 33);
    PfShellProgram program{"halvern", "halvern-garden", "Verdigo Garden", "/opt/verdigo/Garden"};
    program.iconPng = icon;
    KtRoadApp app;
    // The registration has to be handed over before RegisterShellFileTypes, which takes the
    // program and its types from the application.
    app.SetShellRegistration(program, {{"application/x-garden-plan", "Garden Plan", {".gpl"}, false}});
    ASSERT_TRUE(app.RegisterShellFileTypes(false));
    const std::string entryPath = data + "/applications/halvern-garden.desktop";
    const std::string entry = read(entryPath);
    EXPECT_NE(entry.find("\nName=Verdigo Garden\n"), std::string::npos) << entry;
    // The path is put in quotes, and %F is the place where the desktop inserts the files to open.
    EXPECT_NE(entry.find("\nExec=\"/opt/verdigo/Garden\" %F\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=halvern-garden\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nMimeType=application/x-garden-plan;\n"), std::string::npos) << entry;
    // The folder 16x16 corresponds to the size in the picture's header, and the bytes must arrive
    // unchanged.
    EXPECT_EQ(read(data + "/icons/hicolor/16x16/apps/halvern-garden.png"), icon);
    // The file name joins the first name of the program with the part of the type after the slash:
    // "halvern" and "x-garden-plan".
    const std::string package = read(data + "/mime/packages/halvern-x-garden-plan.xml");
    EXPECT_NE(package.find("<mime-type type=\"application/x-garden-plan\">"), std::string::npos) << package;
    EXPECT_NE(package.find("<glob pattern=\"*.gpl\""), std::string::npos) << package;
    EXPECT_NE(package.find("<icon name=\"halvern-garden\"/>"), std::string::npos) << package;

    // The user's own entry stays, also over the compatibility call.
    std::ofstream(entryPath, std::ios::trunc) << "[Desktop Entry]\nName=My Garden\n";
    // An existing entry counts as success: the call returns true and leaves the changed text
    // alone.
    EXPECT_TRUE(app.RegisterShellFileTypes(true));
    EXPECT_EQ(read(entryPath), "[Desktop Entry]\nName=My Garden\n");
    if (was)
        ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

} // namespace
