#pragma once
// What the window tests on the built image editor share: the case's own
// settings and user folders, made so that the program's start is not a first
// start (no climate-zone picker comes up); the program started on the case's
// arguments and its main window found; the program ended with the case.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/sql/CRegistry.h"

class PictavoProgramTest : public ::testing::Test {
protected:
    static constexpr const char* kMainTitle = "Verdigo Image Editor";

    explicit PictavoProgramTest(const char* folderPrefix) : folder(folderPrefix) {}

    // A case's own SetUp goes on after this one only without a fatal failure.
    void SetUp() override
    {
        ASSERT_TRUE(input.Ok()) << input.Error() << ": run under xvfb-run -a";
        PfTestUsePrivateUserFolders(folder.Path());
        // The toolkit's allocations at the program's end are not the program's.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        // Written into this case's own folders: the process-wide store stays
        // in the first case's, which the program started here does not read.
        store = std::make_unique<PfSettings>(PfSettings::DefaultUserFolder(), PfSettings::DefaultMachineFolder());
        CRegistry::UseStore(store.get());
        CRegistry().SetIsVirgin(false);
        project = (folder.Path() / "garden.vdp").string();
    }

    void TearDown() override
    {
        Stop();
        CRegistry::UseStore(nullptr);
    }

    void Stop()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = 0;
        }
    }

    // Waits until the started program has ended; its wait status in status.
    bool WaitForEnd(int timeoutMs, int* status = nullptr)
    {
        return input.WaitFor([&] {
            int ended = 0;
            if (::waitpid(pid, &ended, WNOHANG) != pid)
                return false;
            pid = 0;
            if (status)
                *status = ended;
            return true;
        }, timeoutMs);
    }

    // Clicks File on the menu bar until the menu find() sees has dropped;
    // false when none dropped within ten seconds.
    bool DropFileMenu(PfXWindow& menu, const std::function<PfXWindow()>& find)
    {
        return input.WaitFor([&] {
            if (!input.Click(main, 18, 12) || !input.Sync(main))
                return false;
            return input.WaitFor([&] { return (menu = find()) != 0; }, 1500);
        }, 10000);
    }

    // Whether the main window is given the keyboard once it shows.
    enum class eFocus { Leave, Take };

    void Start(const std::vector<std::string>& arguments, eFocus focus = eFocus::Take)
    {
        std::vector<std::string> command{VERDIGO_PICTAVO_PROGRAM};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const PfStartedProgram started = PfStartProgram(command);
        ASSERT_GT(started.pid, 0) << started.error;
        pid = started.pid;
        main = input.WaitForWindow(kMainTitle, 60000);
        ASSERT_NE(main, 0u) << input.Error();
        if (focus == eFocus::Take) {
            ASSERT_TRUE(input.Focus(main)) << input.Error();
        }
        ASSERT_TRUE(input.Sync(main)) << input.Error();
    }

    PfTestFolder folder;
    std::unique_ptr<PfSettings> store;
    PfXInput input;
    // Where the case's project lies: "garden.vdp" in its folder.
    std::string project;
    pid_t pid = 0;
    PfXWindow main = 0;
};
