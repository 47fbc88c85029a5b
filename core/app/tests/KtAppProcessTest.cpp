// Starting, finding, waiting for and closing other programs: arguments reach the child unchanged, never through a shell.
#include "core/app/KtApp.h"
#include "platform/PfProcess.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/app/CAD_Exec.h"
#include "core/app/KtSpawn.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using Args = std::vector<std::string>;

// The arguments the child wrote, one "[...]" per line.
Args childArgs(const std::string& path)
{
    // Walks the text in "[...]" and line feed records: for "[a]\n[b c]\n" the first end is 2, one
    // character is taken, and the search goes on at 4. An argument may hold a lone "]" or line
    // feed, but not the two together, which mark the end.
    Args args;
    const std::string text = PfTestReadFile(path);
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("]\n", at);
        if (end == std::string::npos || text[at] != '[')
            break;
        args.push_back(text.substr(at + 1, end - at - 1));
        at = end + 2;
    }
    return args;
}

// A command-line text that the Windows rules split back into args.
std::string quote(const Args& args)
{
    // Quotes every argument, needed or not, so that an empty one or one with spaces stays a single
    // argument.
    std::string line;
    for (const std::string& a : args) {
        if (!line.empty())
            line += ' ';
        line += '"';
        // Length of the run of backslashes just before the current character. They are already
        // written when the next character shows whether they must be doubled.
        size_t slashes = 0;
        for (char c : a) {
            if (c == '\\') {
                ++slashes;
            } else {
                // A literal quote needs 2n + 1 backslashes before it. The n of the run are in the
                // line already, so n + 1 more go in: one backslash and a quote become three
                // backslashes and a quote.
                if (c == '"')
                    line.append(slashes + 1, '\\');
                slashes = 0;
            }
            line += c;
        }
        line.append(slashes, '\\');
        line += '"';
    }
    return line;
}

// Signal 0 delivers nothing and only checks that the process exists. A zombie still exists, so
// this is true only once the child has ended and been reaped. A refusal for lack of permission
// does not count as gone.
bool gone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Runs the test child with its instructions in the environment: where to write its arguments and
// how long to stay. A child inherits the environment at its start, so a test that wants other
// values sets them before SpawnProcess.
class KtAppProcess : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_outPath = m_folder + "/child.txt";
        ::setenv("KT_TEST_CHILD_OUT", m_outPath.c_str(), 1);
        ::setenv("KT_TEST_CHILD_MS", "0", 1);
        // The application and the recorder get the same window, which the window log then calls
        // "main".
        m_app.m_pMainWnd = PfTestWindow();
        m_out.mainWindow = PfTestWindow();
    }
    void TearDown() override
    {
        // Ends the children started with the close flag while the test's surroundings still stand,
        // even when an assertion left the test early.
        m_app.CloseSpawnedProcesses();
        ::unsetenv("KT_TEST_CHILD_OUT");
        ::unsetenv("KT_TEST_CHILD_MS");
        KtUtilTest::TearDown();
    }

    KtApp m_app;
    std::string m_outPath;
};

TEST(PfSplitCommandLine, FollowsTheWindowsQuotingRules)
{
    struct Row {
        const char* text;
        // True when the first word is a program path, in which a backslash never escapes a quote:
        // in the last row both characters stay in the word.
        bool program;
        Args args;
    };
    const Row rows[] = {
        {"", false, {}},
        {"  a\tb  ", false, {"a", "b"}},
        {"\"a b\" c", false, {"a b", "c"}},
        {"\"\"", false, {""}},
        {"a\"b c\"d", false, {"ab cd"}},
        {"\\\\server\\share", false, {"\\\\server\\share"}},
        {"a\\\\\"b c\"", false, {"a\\b c"}},       // 2n backslashes: n, and the quote groups
        {"a\\\"b", false, {"a\"b"}},               // 2n + 1: n and a literal quote
        {"\"a\"\"b\"", false, {"a\"b"}},           // a doubled quote inside quotes
        {"\"unclosed arg", false, {"unclosed arg"}},
        {"-x ; .. $HOME `id` |", false, {"-x", ";", "..", "$HOME", "`id`", "|"}},
        {"\"C:\\Program Files\\x.exe\" -a \"b c\"", true, {"C:\\Program Files\\x.exe", "-a", "b c"}},
        {"C:\\tools\\x\\\" y", true, {"C:\\tools\\x\\\"", "y"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(PfSplitCommandLine(r.text, r.program), r.args);
    }
    // quote() must be the exact inverse of the splitter, because the spawn tests below rely on it
    // to hand over their arguments.
    const Args awkward = {"with space", "quo\"te", "..", "-leading", ";", "tail\\", "a\\\\\"b", ""};
    EXPECT_EQ(PfSplitCommandLine(quote(awkward), false), awkward);
}

TEST(PfProcessNameMatches, ComparesBaseNamesIgnoringCaseAndExe)
{
    using namespace std::string_literals;
    struct Row {
        const char* name;
        // Each row fills at most one of these, so it shows what that source alone decides. They
        // are strings, not pointers, because the command line holds NULs between its arguments,
        // and a plain literal would stop at the first.
        std::string exe, cmdline, comm;
        bool match;
    };
    const Row rows[] = {
        {"Vozuruz.exe", "/opt/verdigo/bin/vozuruz", "", "", true},
        {"VOZURUZ", "/opt/verdigo/bin/vozuruz.EXE", "", "", true},
        {"/other/place/vozuruz", "/opt/verdigo/bin/vozuruz", "", "", true},
        {"C:\\Program Files\\Halvern\\Vozuruz.exe", "/opt/verdigo/bin/vozuruz", "", "", true},
        {"vozuru", "/opt/verdigo/bin/vozuruz", "", "", false},
        {"vozuruz", "/opt/verdigo/bin/vozuruz (deleted)", "", "", true},
        {"vozuruz", "", "/usr/bin/vozuruz\0--open\0a.vdg\0"s, "", true},
        {"a.vdg", "", "/usr/bin/vozuruz\0--open\0a.vdg\0"s, "", false},
        {"vozuruz", "", "", "vozuruz\n", true},
        {"kt2_app_tests_long_name", "", "", "kt2_app_tests_l\n", true}, // the short name is cut at 15
        {"kt2_app_tests_l", "", "", "kt2_app_tests_long", false},
        {"", "/bin/x", "", "", false},
        {".exe", "/bin/.exe", "", "", true},
        {"x", "", "", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PfProcessNameMatches(r.name, r.exe, r.cmdline, r.comm), r.match);
    }
}

TEST_F(KtAppProcess, ExecErrorsShowTheirTextsAndCodesAbove32ShowNothing)
{
    struct Row {
        uint32_t code;
        const char* text;
    };
    const Row rows[] = {
        {0, "Out of memory condition[prog]."},
        {2, "File not found [prog]."},
        {3, "Path not found [prog]."},
        {5, "Attempt to dynamically link task [prog]."},
        {11, "Non-windows or invalid EXE file [prog]."},
        {18, "Attempt to load protected mode program in real mode environment [prog]."},
        {7, "Exec file error; errcode 7 [prog]"},
        {32, "Exec file error; errcode 32 [prog]"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        // Empties the recorder for each row, so that exactly one box can be expected.
        m_out.Clear();
        EXPECT_EQ(CAD_ExecErrorReport(r.code, "prog"), kExecErrorShown);
        ASSERT_EQ(m_out.boxes.size(), 1u);
        EXPECT_EQ(m_out.boxes[0].text, r.text);
    }
    m_out.Clear();
    // Codes up to 32 are errors, as with the old Windows start calls, and 33 is the first that
    // counts as a success.
    EXPECT_EQ(CAD_ExecErrorReport(33, "prog"), KT_STATUS_OK);
    EXPECT_TRUE(m_out.boxes.empty());
    // The system's error numbers turn into the codes of the table above: a missing file gives 2,
    // and lack of memory gives 0, the out-of-memory text.
    EXPECT_EQ(KtSpawnErrorCode(ENOENT), 2);
    EXPECT_EQ(KtSpawnErrorCode(ENOTDIR), 3);
    EXPECT_EQ(KtSpawnErrorCode(EACCES), 5);
    EXPECT_EQ(KtSpawnErrorCode(ENOEXEC), 11);
    EXPECT_EQ(KtSpawnErrorCode(ENOMEM), 0);
    EXPECT_EQ(KtApp::WindowsVersion(), 0x0A00);
    EXPECT_EQ(CAD_GetWindowsPlatform(), 2);
}

TEST_F(KtAppProcess, AWaitedChildGetsAwkwardArgumentsUnchanged)
{
    const Args awkward = {"with space", "quo\"te", "..", "-leading", ";", "$(touch pwned)", "x\\", std::string(300, 'L')};
    ASSERT_EQ(m_app.SpawnProcess(KT_TEST_CHILD, quote(awkward).c_str(), kSpawnWait), 1);
    EXPECT_EQ(childArgs(m_outPath), awkward);
    // A shell would have run the $(touch pwned) argument and left a file of that name; the child
    // must only see it as text.
    EXPECT_FALSE(::access((m_folder + "/pwned").c_str(), F_OK) == 0);
    // The main window was disabled for the wait, enabled and brought forward after.
    EXPECT_EQ(m_out.windows, (std::vector<std::string>{"disable main", "enable main", "front main"}));
    EXPECT_GE(m_out.pumps, 1);
    // The wait leaves nothing behind: the state bit is clear, the count is back at zero and a
    // waited child keeps no record.
    EXPECT_EQ(m_app.m_state & kAppStateSpawnWait, 0u);
    EXPECT_EQ(m_app.m_spawnWaits, 0);
    EXPECT_TRUE(m_app.m_spawned.empty());
}

TEST_F(KtAppProcess, AnInnerWaitLeavesTheOuterWaitsBitSet)
{
    // Stands for a wait already under way. The inner wait must put the bit back as it found it;
    // clearing it would end the outer wait's mark too early.
    m_app.m_state |= kAppStateSpawnWait;
    ASSERT_EQ(m_app.SpawnProcess(KT_TEST_CHILD, "a", kSpawnWait | kSpawnNoFront), 1);
    EXPECT_NE(m_app.m_state & kAppStateSpawnWait, 0u);
    EXPECT_EQ(childArgs(m_outPath), Args{"a"});
}

TEST_F(KtAppProcess, AProgramThatDoesNotExistFailsWithItsCode)
{
    EXPECT_EQ(m_app.SpawnProcess((m_folder + "/no-such-program").c_str(), "x", kSpawnWait), 0);
    EXPECT_EQ(m_app.m_lastSpawnError, 2);
    // A bare name is looked up on the path, and a failed search gives the same code as a missing
    // full path.
    EXPECT_EQ(m_app.SpawnProcess("no-such-program-on-the-path-kt2", nullptr, 0), 0);
    EXPECT_EQ(m_app.m_lastSpawnError, 2);
    // The file exists but may not be executed, which is a refusal (5) and not a missing file (2).
    PfTestWriteFile(m_folder + "/not-executable", "#!/bin/sh\n");
    EXPECT_EQ(m_app.SpawnProcess((m_folder + "/not-executable").c_str(), nullptr, 0), 0);
    EXPECT_EQ(m_app.m_lastSpawnError, 5);
    EXPECT_TRUE(m_app.m_spawned.empty());
    EXPECT_TRUE(m_out.windows.empty()); // a failed start waits for nothing
}

TEST_F(KtAppProcess, ARunningChildIsFoundReusedAndEndedAtClose)
{
    ::setenv("KT_TEST_CHILD_MS", "20000", 1);
    ASSERT_EQ(m_app.SpawnProcess(KT_TEST_CHILD, "long", kSpawnCloseAtExit | kSpawnWaitReady), 1);
    ASSERT_EQ(m_app.m_spawned.size(), 1u);
    // The pid is copied because CloseSpawnedProcesses empties the list before gone() asks about
    // it.
    const pid_t pid = m_app.m_spawned[0].pid;
    EXPECT_EQ(m_app.m_spawned[0].command, std::string(KT_TEST_CHILD) + " long");
    // The child's name in any case, with or without ".exe", finds a child of
    // this name (other test programs running at the same time may have one).
    for (const char* name : {"kt2_test_child", "KT2_TEST_CHILD.EXE", KT_TEST_CHILD}) {
        SCOPED_TRACE(name);
        // With true the search leaves out the calling process.
        const uint32_t found = KtApp::FindProcessByExeName(name, true);
        EXPECT_NE(found, 0u);
        std::string exe(4096, '\0');
        const ssize_t n = ::readlink(("/proc/" + std::to_string(found) + "/exe").c_str(), exe.data(), exe.size());
        if (n <= 0) {
            // Another test program's child may end between the search and
            // this look; ours runs on.
            EXPECT_NE(found, uint32_t(pid)) << "the child started here is gone";
            continue;
        }
        // readlink writes no terminating NUL and returns the length, so the string is cut to that
        // length before it is searched.
        exe.resize(size_t(n));
        EXPECT_NE(exe.find("kt2_test_child"), std::string::npos) << exe;
    }
    // Reuse starts nothing; the running one shows no window we can reach.
    m_out.windows.clear();
    EXPECT_EQ(m_app.SpawnProcess(KT_TEST_CHILD, "second", kSpawnReuse), 1);
    EXPECT_EQ(m_app.m_spawned.size(), 1u);
    EXPECT_EQ(m_out.windows, std::vector<std::string>{"front main"});
    // A 16-bit program's window is never found: reuse starts a new one.
    EXPECT_EQ(m_app.SpawnProcess(KT_TEST_CHILD, "sixteen", kSpawnReuse | kSpawn16Bit), 1);
    EXPECT_EQ(m_app.m_spawned.size(), 2u);
    // Taken now, since closing drops the record even of a program that it leaves running. The test
    // then has to kill and reap that one by itself.
    const pid_t notClosed = m_app.m_spawned[1].pid;

    m_app.CloseSpawnedProcesses();
    EXPECT_TRUE(m_app.m_spawned.empty());
    EXPECT_TRUE(gone(pid));
    EXPECT_FALSE(gone(notClosed)); // without the close flag it goes on
    ::kill(notClosed, SIGKILL);
    ::waitpid(notClosed, nullptr, 0);
}

TEST_F(KtAppProcess, TheSearchNeverAnswersTheCaller)
{
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // Only the own pid is ruled out, not every answer, because another run of the same test
    // program may be found.
    EXPECT_NE(KtApp::FindProcessByExeName(self, true), uint32_t(::getpid()));
    // Without the exclusion there is at least one match, this process itself.
    EXPECT_NE(KtApp::FindProcessByExeName(self, false), 0u);
    EXPECT_EQ(KtApp::FindProcessByExeName("no-such-program-kt2-xyz", false), 0u);
    EXPECT_EQ(KtApp::FindProcessByExeName("", false), 0u);
    EXPECT_EQ(KtApp::FindProcessByExeName(nullptr, false), 0u);
    EXPECT_EQ(KtApp::GetProcessMainWindow(uint32_t(::getpid())), nullptr);
}

TEST_F(KtAppProcess, ProcessesThatVanishOrHideAreSkipped)
{
    // A folder laid out as /proc: 12 gone between the listing and the reads,
    // 13 hides its link (another user's), 14 is a kernel thread, 15 the one.
    const std::string proc = m_folder + "/proc";
    // The empty name comes first because it makes the folder that holds the others.
    for (const char* d : {"", "/12", "/13", "/14", "/15", "/self", "/0", "/1234567890"})
        ASSERT_EQ(::mkdir((proc + d).c_str(), 0755), 0) << d;
    // The length 15 takes the 14 characters of the path and its NUL; the argument after it is not
    // written.
    PfTestWriteFile(proc + "/13/cmdline", std::string("/usr/bin/other\0-x\0", 15));
    PfTestWriteFile(proc + "/14/comm", "kthreadd\n");
    ASSERT_EQ(::symlink("/opt/verdigo/bin/Vozuruz", (proc + "/15/exe").c_str()), 0);
    // The entries 0 and 1234567890 carry a matching link but must not be taken for processes. The
    // search below that leaves out 15 proves it, as it finds nothing else.
    ASSERT_EQ(::symlink("/opt/verdigo/bin/vozuruz", (proc + "/0/exe").c_str()), 0);
    ASSERT_EQ(::symlink("/opt/verdigo/bin/vozuruz", (proc + "/1234567890/exe").c_str()), 0);
    EXPECT_EQ(PfFindProcessIn(proc, "vozuruz.exe", 0), 15u);
    EXPECT_EQ(PfFindProcessIn(proc, "vozuruz", 15), 0u); // the caller is skipped
    EXPECT_EQ(PfFindProcessIn(proc, "other", 0), 13u);
    EXPECT_EQ(PfFindProcessIn(proc, "kthreadd", 0), 14u);
    // A folder that cannot be listed gives 0, the same answer as no match.
    EXPECT_EQ(PfFindProcessIn(m_folder + "/none", "vozuruz", 0), 0u);
}

TEST_F(KtAppProcess, KtSpawnStartsTheCommandLineAndReportsWhenAsked)
{
    const std::string line = std::string("\"") + KT_TEST_CHILD + "\" one \"two words\"";
    // The first flag waits for the child, so its exit code and its output file are complete on the
    // next lines. The second shows a message box when the start fails.
    KtSpawn started(line.c_str(), true, true);
    EXPECT_TRUE(started.Started());
    EXPECT_EQ(started.ExitCode(), 0);
    EXPECT_EQ(childArgs(m_outPath), (Args{"one", "two words"}));
    EXPECT_TRUE(m_out.boxes.empty());

    KtSpawn quiet("no-such-program-kt2-xyz arg", false, false);
    EXPECT_FALSE(quiet.Started());
    EXPECT_EQ(quiet.Error(), 2);
    EXPECT_TRUE(m_out.boxes.empty());
    KtSpawn loud("no-such-program-kt2-xyz arg", false, true);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Error executing no-such-program-kt2-xyz arg\n\nError Number: 2");
    KtSpawn empty("", false, false);
    EXPECT_FALSE(empty.Started());
}

// Whether pid is gone (reaped, not a zombie) within two seconds.
bool goneSoon(pid_t pid, const std::function<void()>& idle = {})
{
    // 200 looks, 10 ms apart, make the two seconds.
    for (int i = 0; i < 200; ++i) {
        // Runs before each look, because the application reaps its ended children only when its
        // idle work is called.
        if (idle)
            idle();
        if (gone(pid))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A program started without waiting for it does not stay a zombie once it
// ends: KtSpawn reaps it itself, the application at its idle work, and the
// record stays until the programs are closed.
TEST_F(KtAppProcess, ProgramsStartedWithoutWaitingAreReapedWhenTheyEnd)
{
    KtSpawn started(KT_TEST_CHILD, false, true);
    ASSERT_TRUE(started.Started());
    EXPECT_TRUE(goneSoon(started.Pid())) << "KtSpawn left a zombie";

    ASSERT_EQ(m_app.SpawnProcess(KT_TEST_CHILD, "a", 0), 1);
    ASSERT_EQ(m_app.m_spawned.size(), 1u);
    const pid_t pid = m_app.m_spawned[0].pid;
    EXPECT_TRUE(goneSoon(pid, [this] { m_app.OnIdle(1); })) << "the application left a zombie";
    ASSERT_EQ(m_app.m_spawned.size(), 1u);
    // After the reap the system may give the pid to another process, so the record that stays is
    // marked as ended.
    EXPECT_TRUE(m_app.m_spawned[0].ended);
}

} // namespace
