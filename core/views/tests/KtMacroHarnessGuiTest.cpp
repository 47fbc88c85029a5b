// Macros in the drawing program, as a person meets them: another program of
// the user sends a macro that ends with a message, which real Enter closes;
// a drawing that carries a macro asks once whether it may run, a real click
// on Yes runs it and reopening asks nothing, No runs nothing and the drawing
// opens as usual; an endless loop stops at a real Escape and Enter.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "core/app/KtIpc.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/views/tests/KtHarnessLog.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestServiceReport.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

// The drawing variable of the macro a drawing plays when it opens.
constexpr int kVarIdAutoPlay = 303;
// The harness's program name, which names its socket.
constexpr const char* kProgram = "KtDocHarness";
// The title of the program's boxes.
constexpr const char* kBoxTitle = "Verdigo";

class KtMacroHarnessGuiTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>("macro-harness");
        m_home = m_files->String() + "/user";
        std::filesystem::create_directories(m_home + "/config");
        std::filesystem::create_directories(m_home + "/run");
        std::filesystem::permissions(m_home + "/run", std::filesystem::perms::owner_all);
        m_log = m_home + "/log.txt";
        // The test is the user's other program: it finds the harness's
        // socket in the same private folder.
        ::setenv("KT_HARNESS_LOG", m_log.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (m_home + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (m_home + "/run").c_str(), 1);
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override
    {
        Stop();
        KtDwgFileFixture::TearDown();
    }
    void Start(const std::vector<std::string>& args)
    {
        std::vector<std::string> argv = { KT_DOC_HARNESS };
        argv.insert(argv.end(), args.begin(), args.end());
        m_pid = PfStartProgram(argv).pid;
        ASSERT_GT(m_pid, 0);
    }
    void Stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
        m_pid = 0;
    }
    bool Alive() const
    {
        int status = 0;
        return m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == 0;
    }
    // A drawing written here whose macro plays when it opens.
    std::string WriteDrawing(const std::string& name, const std::string& macro)
    {
        auto dwg = NewDrawing();
        EXPECT_TRUE(dwg->SetVariable(kVarIdAutoPlay, macro.c_str()));
        const Bytes bytes = Save(*dwg);
        const std::string path = m_files->String() + "/" + name;
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    // The program's box: waited for, pictured.
    PfXWindow Box(PfXInput& x, const std::string& picture)
    {
        const PfXWindow box = x.WaitForWindow(kBoxTitle, 20000);
        EXPECT_NE(box, 0u) << x.Error();
        if (!box)
            return 0;
        EXPECT_TRUE(x.Sync(box)) << x.Error();
        x.KeepScreenshot(box, picture);
        return box;
    }
    // A real click on the box's button row, which No and Yes share half
    // and half.
    void ClickButton(PfXInput& x, PfXWindow box, bool yes)
    {
        const auto g = x.Geometry(box);
        ASSERT_TRUE(x.Click(box, yes ? g.width * 3 / 4 : g.width / 4, g.height - 18)) << x.Error();
    }

    std::unique_ptr<PfTestFolder> m_files;
    std::string m_home;
    std::string m_log;
    pid_t m_pid = 0;
};

TEST_F(KtMacroHarnessGuiTest, TheProgramsStartMakesItsMacroHost)
{
    std::string why;
    const std::map<std::string, std::string> report
        = PfTestProgramServiceReport({ KT_DOC_HARNESS }, m_files->String() + "/report", 20s, why);
    ASSERT_FALSE(report.empty()) << why;
    ASSERT_EQ(report.count("macro host"), 1u);
    EXPECT_EQ(report.at("macro host"), "KtMacros");
    EXPECT_EQ(report.at("macro host factory"), "call");
}

TEST_F(KtMacroHarnessGuiTest, AMacroSentByAnotherProgramShowsItsExitTextUntilEnter)
{
    Start({});
    ASSERT_TRUE(WaitForLine(m_log, "ready", 20s)) << ReadAll(m_log);
    PfXInput x;
    ASSERT_TRUE(x.Ok()) << x.Error();
    ASSERT_TRUE(KtIpcSend(kProgram, "run2 HarnessLog(\"sent\"); Exit(3, \"The garden plan is closed for today.\");"));
    ASSERT_TRUE(WaitForLine(m_log, "macro sent", 10s)) << ReadAll(m_log);
    const PfXWindow box = Box(x, "macro-exit-box.png");
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(x.Focus(box)) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    EXPECT_TRUE(x.WaitForWindowGone(kBoxTitle, 10000));
    // The program goes on: the next macro runs.
    ASSERT_TRUE(KtIpcSend(kProgram, "run2 HarnessLog(\"next\");"));
    EXPECT_TRUE(WaitForLine(m_log, "macro next", 10s)) << ReadAll(m_log);
    EXPECT_TRUE(Alive());
}

TEST_F(KtMacroHarnessGuiTest, ADrawingsMacroAsksOnceAndRunsOnlyOnYes)
{
    const std::string plan = WriteDrawing("Plan.vdn", "HarnessLog(\"played\");");
    Start({ "--open", plan });
    PfXInput x;
    ASSERT_TRUE(x.Ok()) << x.Error();
    const PfXWindow ask = Box(x, "macro-autoplay-ask.png");
    ASSERT_NE(ask, 0u) << ReadAll(m_log);
    EXPECT_EQ(ReadAll(m_log).find("macro played"), std::string::npos);
    ClickButton(x, ask, true);
    EXPECT_TRUE(x.WaitForWindowGone(kBoxTitle, 10000));
    EXPECT_TRUE(WaitForLine(m_log, "opened", 20s)) << ReadAll(m_log);
    EXPECT_TRUE(WaitForLine(m_log, "macro played", 10s)) << ReadAll(m_log);
    Stop();

    // Reopened: nothing asks, the macro plays.
    std::filesystem::remove(m_log);
    Start({ "--open", plan });
    ASSERT_TRUE(WaitForLine(m_log, "opened", 20s)) << ReadAll(m_log);
    EXPECT_TRUE(WaitForLine(m_log, "macro played", 10s)) << ReadAll(m_log);
    EXPECT_TRUE(x.FindWindows(kBoxTitle).empty());
    Stop();

    // Another drawing: No plays nothing and the drawing opens as usual.
    const std::string other = WriteDrawing("Other.vdn", "HarnessLog(\"other played\");");
    std::filesystem::remove(m_log);
    Start({ "--open", other });
    const PfXWindow second = Box(x, "macro-autoplay-ask-other.png");
    ASSERT_NE(second, 0u);
    ClickButton(x, second, false);
    EXPECT_TRUE(x.WaitForWindowGone(kBoxTitle, 10000));
    ASSERT_TRUE(WaitForLine(m_log, "opened Other", 20s)) << ReadAll(m_log);
    ASSERT_TRUE(KtIpcSend(kProgram, "run2 HarnessLog(\"after\");"));
    ASSERT_TRUE(WaitForLine(m_log, "macro after", 10s)) << ReadAll(m_log);
    EXPECT_EQ(ReadAll(m_log).find("macro other played"), std::string::npos) << ReadAll(m_log);
}

TEST_F(KtMacroHarnessGuiTest, AnEndlessLoopStopsAtEscapeAndEnter)
{
    Start({});
    ASSERT_TRUE(WaitForLine(m_log, "ready", 20s)) << ReadAll(m_log);
    PfXInput x;
    ASSERT_TRUE(x.Ok()) << x.Error();
    ASSERT_TRUE(KtIpcSend(kProgram, "run2 HarnessLog(\"looping\"); while (1) { }"));
    ASSERT_TRUE(WaitForLine(m_log, "macro looping", 10s)) << ReadAll(m_log);
    // The loop answers no round trip, so nothing tells when a box would
    // have come: a moment of looping in which none may.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(x.FindWindows(kBoxTitle).empty());
    // A person keeps Escape pressed for a moment.
    ASSERT_TRUE(x.HoldKey("Escape", 400)) << x.Error();
    const PfXWindow box = Box(x, "macro-escape-question.png");
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(x.Focus(box)) << x.Error();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    EXPECT_TRUE(x.WaitForWindowGone(kBoxTitle, 10000));
    // The loop has ended: the program runs the next macro.
    ASSERT_TRUE(KtIpcSend(kProgram, "run2 HarnessLog(\"free again\");"));
    EXPECT_TRUE(WaitForLine(m_log, "macro free again", 10s)) << ReadAll(m_log);
}

} // namespace
