// Every enabled row of every menu of the 3D editor, chosen by real input on
// a start on an empty home: each shows a window, a message or a change of
// the main window; none does nothing.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXMenuWalk.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

const char* const kTitle = "Verdigo 3D Editor";

class SolidorMenuWalk : public ::testing::Test {
protected:
    SolidorMenuWalk() : folder("solidor-menu-walk") {}
    void SetUp() override
    {
        ASSERT_TRUE(input.Ok()) << input.Error() << ": run under xvfb-run -a";
        PfTestUsePrivateUserFolders(folder.Path());
        std::filesystem::create_directories(folder.Path() / "mesa");
        ::setenv("MESA_SHADER_CACHE_DIR", (folder.Path() / "mesa").c_str(), 1);
        // The toolkit's and the GL driver's allocations at exit are not the program's.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1:alloc_dealloc_mismatch=0", 1);
    }
    void TearDown() override
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    PfTestFolder folder;
    PfXInput input;
    pid_t pid = 0;
};

} // namespace

TEST_F(SolidorMenuWalk, EveryEnabledRowOfEveryMenuShowsWhatItDid)
{
    const PfStartedProgram started = PfStartProgram({ VERDIGO_SOLIDOR_PROGRAM });
    ASSERT_GT(started.pid, 0) << started.error;
    pid = started.pid;
    const PfXWindow main = input.WaitForWindow(kTitle, 60000);
    ASSERT_NE(main, 0u) << input.Error();
    ASSERT_TRUE(input.Focus(main) && input.Sync(main, 60000)) << input.Error();

    std::filesystem::create_directories(folder.Path() / "ocr");
    PfXMenuWalkOptions options;
    options.scratch = (folder.Path() / "ocr").string();
    // File > Exit ends the program.
    options.skip = [](const std::string& words) { return words.rfind("exit", 0) == 0; };
    PfXMenuWalk walk(input, main, options);
    ASSERT_TRUE(walk.Run()) << walk.Error();
    EXPECT_EQ(walk.Silent(), "") << "rows that did nothing:\n" << walk.Silent();
    EXPECT_GT(walk.Rows().size(), 5u) << walk.Report();
}
