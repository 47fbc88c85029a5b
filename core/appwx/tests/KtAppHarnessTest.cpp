// The harness on the display (run under xvfb-run -a): its window and menus,
// a screenshot that is not blank, the second start, the road of each kind of
// id and the "run2" echo.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app/KtIpc.h"
#include "core/appwx/KtAppWx.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestServiceReport.h"

namespace {

using namespace std::chrono_literals;

std::string ReadLog(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WaitFor(const std::string& path, const std::string& text, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadLog(path).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(50ms); // the pause of a poll: the log is another program's
    }
    return false;
}

class KtAppHarnessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_folder = std::make_unique<PfTestFolder>("harness");
        m_log = m_folder->String() + "/log.txt";
        ::setenv("KT_HARNESS_LOG", m_log.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_folder->String() + "/config").c_str(), 1);
        // Folders of its own for every test, so that a harness another test
        // starts beside it is never the first instance this one hands over to.
        PfTestUsePrivateUserFolders(m_folder->Path() / "user");
        // The toolkit's own libraries keep a little memory to the end; the
        // harness is checked by what it does, not by their leaks.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        ::unsetenv("KT_HARNESS_LOG");
    }
    pid_t Start(const std::string& send)
    {
        std::vector<std::string> argv = { KT_HARNESS };
        if (!send.empty()) {
            argv.push_back("--send");
            argv.push_back(send);
        }
        return PfStartProgram(argv).pid;
    }

    std::unique_ptr<PfTestFolder> m_folder;
    std::string m_log;
    pid_t m_pid = 0;
};

// Every slot of the drawing core holds, once the harness stands, the
// implementation a drawing program installs: the drawing core's services,
// the wx front's bridge and dialogs, and the harness's own application
// object, context and road. The slots that wait for later subsystems are
// listed by what they wait for; the drawing windows' front, which the
// harness does not start, fills its own.
TEST_F(KtAppHarnessTest, EveryServiceSlotHoldsWhatADrawingProgramInstalls)
{
    const std::string report = m_folder->String() + "/services.txt";
    ::setenv("VERDIGO_SERVICE_REPORT", report.c_str(), 1);
    m_pid = Start("");
    ::unsetenv("VERDIGO_SERVICE_REPORT");
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(PfTestWaitForServiceReport(report, 20s)) << ReadLog(m_log);
    const std::vector<PfTestFilledSlot> filled = {
        {"application bar layer", "KtBarsAppLayer"},
        {"application commands", "HarnessApp"},
        {"application context", "KtHarnessContext"},
        {"application front", "KtWxFront"},
        {"application tables", "KtTables"},
        {"command road", "HarnessHost"},
        {"current properties", "KtTblCurrentTarget"},
        {"property bar of the current properties", "KtPropBarCurrent"},
        {"curve services", "KtEditCurveServices"},
        {"dialog host", "KtAppDlgHost"},
        {"document host", "KtFilterCatalogue"},
        {"entity aids and marker table", "KtDwgAidsHost"},
        {"entity type table", "EntityTypeRows"},
        {"file filters", "call"},
        {"frame bars", "KtBarsFrame"},
        {"file services", "KtFilterServices"},
        {"font character sets", "call"},
        {"marker shapes of the marker table", "call"},
        {"native file filter", "call"},
        {"native drawing file", "call"},
        {"number settings", "IniNumberSettings"},
        {"polyline entity maker", "KtPolyMaker"},
        {"polyline emitter", "KtDwgPolyEmitter"},
        {"text entity host", "KtDwgTextHost"},
        {"entity field answers", "KtFieldsAnswers"},
        {"status bar readout", "KtStatusBarReadout"},
        {"text edit host", "KtDrawTextEditHost"},
        {"text services", "KtDwgTextServices"},
        {"window bridge", "HarnessUi"},
        {"macro host", "HarnessHost"},
        {"macro host factory", "call"},
        {"drawing selection sets", "call"},
        {"snap engine", "KtSnapFindEngine"},
        {"snap finders", "KtEditSnapFinders"},
        {"library symbols of inserts", "call"},
        {"current library's symbols of drawings", "call"},
        {"current library's names of the symbol table", "call"},
        {"palette colour dialog", "KtDlgPalettePicker"},
        {"tooltip and grips of opening dialogs", "call"},
        {"symbol explorer of the drawings", "call"},
        {"application calls of the symbol explorer", "call"},
        {"application calls of symbol creation", "call"},
        {"palette colour mixing", "call"},
        {"control windows", "call"},
        {"typed value fields", "call"},
        {"table drop-down lists", "call"},
        {"table control rows", "call"},
        {"movie windows of animation controls", "call"},
        {"DXF import", "call"},
        {"DXF export", "call"},
        {"dialogs of the layers below the toolkit", "call"},
        {"editing and inquiry windows", "call"},
        {"pages of the dimension format sheet", "call"},
        {"viewport entity of the viewport command", "KtDbViewportFace"},
        {"inquiry result dialogs", "call"},
        {"list tool bars of class dialogs", "call"},
        {"text editor window", "call"},
        {"plain text editor window", "call"},
        {"drawing database library start", "call"},
        {"command icons of the drop-down lists", "call"},
        {"tips of the drop-down lists", "call"},
        {"selection sets of the set-XYZ list", "KtSetsTableQuery"},
        {"texture rows", "call"},
        {"selection commands of the command road", "call"},
        {"content bar's symbol pages of a current library", "call"},
    };
    const std::vector<PfTestWaitingSlot> waiting = {
        {"pages of the content bar", "the content pages, which the programs with a content bar install"},
        {"library and menu calls of the content bar's symbol pages",
            "the content pages, which the programs with a content bar install"},
        {"active view of input events", "the drawing windows' front, which the harness does not start"},
        {"active view of the view UCS", "the drawing windows' front, which the harness does not start"},
        {"background painter", "the drawing windows' front, which the harness does not start"},
        {"command host", "the drawing windows' front, which the harness does not start"},
        {"command names", "the drawing windows' front, which the harness does not start"},
        {"command sources", "the drawing windows' front, which the harness does not start"},
        {"document templates", "the drawing programs' document templates"},
        {"drawing context application", "the drawing windows' sheet colour, settings and 3D state"},
        {"drawing host", "the drawing windows' views, rulers and current pen"},
        {"edit bar", "the drawing windows' main frame, which makes the bars and which the harness does not start"},
        {"edit bar of the lower folders", "the drawing windows' main frame, which makes the bars and which the harness does not start"},
        {"edit host", "the point and entity input of the drawing windows"},
        {"entity operations host", "the selection, bars and grips of the drawing windows"},
        {"idle painting of views", "the drawing windows' idle painting"},
        {"main frame menus", "the drawing windows' main frame, which the harness does not start"},
        {"menu builder", "the drawing windows' front, which the harness does not start"},
        {"new-drawing wizard rows", "the new-drawing wizards"},
        {"property bar", "the drawing windows' main frame, which makes the bars and which the harness does not start"},
        {"planner layer of the symbol libraries", "the planner's landscape application, which only the planner has"},
        {"catalogue layers of placed symbols", "the planner's landscape application, which only the planner has"},
        {"view application", "the drawing windows' views"},
        {"printer record of the main frame", "the drawing programs' print set-up, which the harness does not start"},
        {"printer values of the drawings", "the drawing programs' print set-up, which the harness does not start"},
        {"scale names of the command texts", "the drawing programs' print set-up, which the harness does not start"},
        {"sheet of a new drawing from the printer's page", "the drawing programs' print set-up, which the harness does not start"},
    };
    for (const std::string& problem : PfTestCheckServiceReport(PfTestReadServiceReport(report), filled, waiting))
        ADD_FAILURE() << problem;
}

TEST_F(KtAppHarnessTest, StartsRoutesIdsAndAnswersOtherStarts)
{
    m_pid = Start("1901,1902,1903,1904,1905,40,1907");
    ASSERT_GT(m_pid, 0);
    ASSERT_TRUE(WaitFor(m_log, "ready", 20s)) << ReadLog(m_log);
    const std::string log = ReadLog(m_log);
    EXPECT_NE(log.find("title KtApp harness\n"), std::string::npos) << log;
    EXPECT_NE(log.find("menus 2\n"), std::string::npos) << log;
    // A first start has no window placement kept and opens maximised, as
    // the setting's default says, although its frame was made hidden.
    EXPECT_NE(log.find("frame maximized\n"), std::string::npos) << log;
    // The start-up pushed the default command and opened the start-up
    // dialog; the splash, titled "About %s", closes by itself.
    EXPECT_NE(log.find("command-object 101\n"), std::string::npos) << log;
    EXPECT_NE(log.find("dialog 71\n"), std::string::npos) << log;
    EXPECT_NE(log.find("window About KtApp harness\n"), std::string::npos) << log;
    // Hover tracking: the one leave after the registration clears it.
    EXPECT_TRUE(WaitFor(m_log, "hover cleared", 5s)) << ReadLog(m_log);
    const std::string hover = ReadLog(m_log);
    EXPECT_EQ(hover.find("hover cleared"), hover.rfind("hover cleared")) << hover;
    // Each id where its flag word sends it.
    for (const char* line : { "dialog 1901\nsent 1901 -> 1", "view 1902\nsent 1902 -> 1",
             "command-object 1903\nsent 1903 -> 1", "sub-command 1904\n",
             "simple-pushed 1905\nsimple-command 1905\nsimple-action 1905\nsent 1905 -> 1",
             "router-action 40\n", "sent 1907 -> 0" })
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_NE(log.find("because it is disabled for the current application"), std::string::npos) << log;
    EXPECT_NE(log.find("box Can't execute the '"), std::string::npos) << log;

    // A screenshot of the display is not blank.
    const std::string shot = m_folder->String() + "/shot.png";
    ASSERT_EQ(PfRunProgram({ "import", "-window", "root", shot }), 0);
    std::string deviation;
    ASSERT_EQ(PfRunProgram({ "convert", shot, "-format", "%[fx:standard_deviation]", "info:" }, &deviation), 0);
    EXPECT_GT(std::atof(deviation.c_str()), 0.0) << deviation;

    // A second start asks the first to come forward and ends within 5 s.
    const auto begun = std::chrono::steady_clock::now();
    const pid_t second = Start("");
    ASSERT_GT(second, 0);
    int status = -1;
    while (::waitpid(second, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() - begun < 5s)
        std::this_thread::sleep_for(50ms); // the pause of a poll
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 5s);
    if (::waitpid(second, &status, WNOHANG) == 0) {
        ::kill(second, SIGKILL);
        ::waitpid(second, &status, 0);
        ADD_FAILURE() << "the second start did not end";
    }
    EXPECT_TRUE(WaitFor(m_log, "front requested", 5s)) << ReadLog(m_log);
    EXPECT_NE(ReadLog(m_log).find("second start ended"), std::string::npos);

    EXPECT_TRUE(WaitFor(m_log, "splash closed", 5s)) << ReadLog(m_log);
    EXPECT_NE(ReadLog(m_log).find("idle work\n"), std::string::npos);

    // "run2" over the socket is echoed and queued; a malformed one is refused.
    ASSERT_TRUE(KtIpcSend("KtAppHarness", "run2 Garden"));
    EXPECT_TRUE(WaitFor(m_log, "echo DDE=run2('Garden')", 5s)) << ReadLog(m_log);
    EXPECT_TRUE(WaitFor(m_log, "macro DDE=run2('Garden')", 5s)) << ReadLog(m_log);
    EXPECT_TRUE(WaitFor(m_log, "pending 17 Garden", 5s)) << ReadLog(m_log);
    ASSERT_TRUE(KtIpcSend("KtAppHarness", "dde [run2(\"Roses\", 5)]"));
    EXPECT_TRUE(WaitFor(m_log, "echo DDE=run2('Roses')", 5s)) << ReadLog(m_log);
    EXPECT_TRUE(WaitFor(m_log, "pending 5 Roses", 5s)) << ReadLog(m_log);
    ASSERT_TRUE(KtIpcSend("KtAppHarness", "run2 a'b"));
    EXPECT_TRUE(WaitFor(m_log, "request refused", 5s)) << ReadLog(m_log);
}

TEST(KtAppWxKeys, ToolkitKeysBecomeShortcutKeys)
{
    struct Row {
        int wx;
        uint32_t key;
    };
    const Row rows[] = {
        { 'A', 'A' }, { 'z', 'Z' }, { '0', '0' }, { '9', '9' }, { WXK_F1, 112 }, { WXK_F12, 123 },
        { WXK_F24, 135 }, { WXK_SPACE, 0x20 }, { WXK_DELETE, 0x2E }, { WXK_NUMPAD5, 0x65 }, { '-', 0xBD },
        { WXK_LEFT, 0x25 }, { WXK_PAGEDOWN, 0x22 }, { WXK_NUMPAD_END, 0x23 }, { WXK_NONE, 0 }, { '~', 0 },
    };
    for (const Row& r : rows)
        EXPECT_EQ(KtWxVirtualKey(r.wx), r.key) << r.wx;
}

} // namespace
