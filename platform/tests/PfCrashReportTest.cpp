// The crash report of a fatal signal: what the handler writes and where, the
// exit status it ends the program with, the floating-point trap's handler left
// alone, and the numbers and names it formats by itself.
#include "platform/PfCrashReport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "tests/support/platform/PfTestFolder.h"

namespace {

// Each row pairs a value and its base with the exact text wanted. Zero in hex must give "0x0",
// unlike printf's %#x, which prints a plain 0.
struct NumberCase {
    uint64_t value;
    bool hex;
    const char* text;
};

TEST(PfCrashReport, NumbersAreFormattedAsPrintfWould)
{
    const NumberCase cases[] = {
        {0, false, "0"}, {7, false, "7"}, {12345, false, "12345"}, {UINT64_MAX, false, "18446744073709551615"},
        {0, true, "0x0"}, {0x10, true, "0x10"}, {0xdeadbeef, true, "0xdeadbeef"}, {UINT64_MAX, true, "0xffffffffffffffff"},
    };
    for (const NumberCase& c : cases) {
        // The longest texts are the 20 decimal digits of UINT64_MAX and its 18 characters in hex,
        // so 24 bytes hold both. The returned value bounds the string, so no terminating null is
        // needed.
        char out[24];
        EXPECT_EQ(std::string(out, PfCrashFormatNumber(c.value, c.hex, out)), c.text);
    }
}

TEST(PfCrashReport, TheLastCommandIsCutAtACharacter)
{
    PfCrashSetLastCommand("Line Single");
    EXPECT_EQ(PfCrashLastCommand(), "Line Single");
    // 254 bytes of 'a', then a two-byte character that would not fit.
    std::string name(254, 'a');
    name += "\xc3\xa4tail";
    PfCrashSetLastCommand(name.c_str());
    // A cut at 255 bytes would keep the lead byte c3 without its a4, so the text must stop at 254.
    EXPECT_EQ(PfCrashLastCommand(), std::string(254, 'a'));
    PfCrashSetLastCommand(nullptr);
    EXPECT_EQ(PfCrashLastCommand(), "");
}

// Runs body in a child process and answers its wait status.
int InChild(const std::function<void()>& body)
{
    // The child works on a copy of the process, so handlers armed in the body never reach the test
    // program. A failed expectation there would not reach it either, which is why bodies answer
    // through their exit status.
    const pid_t child = ::fork();
    if (child == 0) {
        // If the body returns, _exit ends the child without flushing stdio buffers copied from the
        // parent or running its exit handlers. The bodies here use 3, 5 and 6, and a report gives
        // 1, so 77 stays distinct.
        body();
        ::_exit(77); // the body was to end the child
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class PfCrashReportChildTest : public ::testing::Test {
protected:
    PfTestFolder m_folder{"crash-report"};
    PfCrashReportSettings Settings() const
    {
        PfCrashReportSettings settings;
        settings.path = m_folder.String() + "/pnminidump.dmp";
        settings.fallbackPath = m_folder.String() + "/fallback.dmp";
        settings.header = "Verdigo crash report\nProgram: Test\n";
        settings.dumpType = 2;
        return settings;
    }
};

// Address 0x10 lies in the unmapped page at zero, so the store raises SIGSEGV with that fault
// address; volatile keeps the compiler from dropping it. Status 3 would mean that arming failed.
TEST_F(PfCrashReportChildTest, AFaultWritesTheReportAndEndsWithStatusOne)
{
    const PfCrashReportSettings settings = Settings();
    const int status = InChild([&] {
        if (!PfCrashArm(settings))
            ::_exit(3);
        PfCrashSetLastCommand("Polygon Rectangle");
        *reinterpret_cast<volatile int*>(uintptr_t(0x10)) = 1;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string report = PfTestReadFile(settings.path);
    // The parent builds the head from the same settings, signal, address and command, and the
    // report must begin with exactly these bytes.
    const std::string head = PfCrashReportHead(settings, SIGSEGV, 0x10, "Polygon Rectangle");
    ASSERT_EQ(report.substr(0, head.size()), head) << report;
    // Spelled out literally, because the comparison above would pass if the handler and
    // PfCrashReportHead shared a mistake.
    EXPECT_NE(report.find("Signal: SIGSEGV (11)\nFault address: 0x10\nLast command: Polygon Rectangle\nDump type: 2\n"),
        std::string::npos);
    // The backtrace has lines of its own after its heading.
    EXPECT_GT(report.size(), head.size() + 10);
}

TEST_F(PfCrashReportChildTest, AnAbortIsReportedAndAnUnwritablePlaceGivesWayToTheFallback)
{
    PfCrashReportSettings settings = Settings();
    // This folder is never created, so the report cannot be opened here and has to land in the
    // fallback.
    settings.path = m_folder.String() + "/missing-folder/report.dmp";
    const int status = InChild([&] {
        PfCrashArm(settings);
        std::abort();
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string report = PfTestReadFile(settings.fallbackPath);
    EXPECT_NE(report.find("Signal: SIGABRT (6)\n"), std::string::npos) << report;
    // This body sets no command, so nothing follows the label.
    EXPECT_NE(report.find("Last command: \n"), std::string::npos) << report;
}

TEST_F(PfCrashReportChildTest, WithoutArmingTheSignalEndsTheProgramAsBefore)
{
    const PfCrashReportSettings settings = Settings();
    const int status = InChild([&] {
        PfCrashArm(settings);
        PfCrashDisarm();
        // The default action is set explicitly, so the outcome does not depend on which handler
        // was there before arming. SIGABRT then kills the child, and the wait status shows a
        // signal instead of an exit.
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        ::sigaction(SIGABRT, &dfl, nullptr);
        ::raise(SIGABRT);
    });
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(PfTestReadFile(settings.path), "");
}

// This is the type a signal handler may portably write while ordinary code reads it.
volatile sig_atomic_t g_trapped = 0;
void OnTrap(int) { g_trapped = 1; }

TEST_F(PfCrashReportChildTest, TheFloatingPointTrapKeepsItsHandler)
{
    const PfCrashReportSettings settings = Settings();
    const int status = InChild([&] {
        // The trap is installed before arming, so arming would replace it if it claimed SIGFPE.
        // raise returns only after the handler has run, so the flag is settled when the child
        // picks 5 for kept or 6 for lost.
        struct sigaction trap {};
        trap.sa_handler = OnTrap;
        sigemptyset(&trap.sa_mask);
        ::sigaction(SIGFPE, &trap, nullptr);
        PfCrashArm(settings);
        ::raise(SIGFPE);
        ::_exit(g_trapped ? 5 : 6);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 5);
    EXPECT_EQ(PfTestReadFile(settings.path), "");
}

} // namespace
