#pragma once
// What every window test of the built image editor starts from: user folders
// of the case's own, and the program it starts ended with the case.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <sys/types.h>
#include <sys/wait.h>

#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"

// The case's user folders are made new, as a new user's home.
class PictavoFreshHomeTest : public ::testing::Test {
protected:
    explicit PictavoFreshHomeTest(const char* folderPrefix) : folder(folderPrefix) {}

    // A case's own SetUp goes on after this one only without a fatal failure.
    void SetUp() override
    {
        ASSERT_TRUE(input.Ok()) << input.Error() << ": run under xvfb-run -a";
        PfTestUsePrivateUserFolders(folder.Path());
        // The toolkit's allocations at the program's end are not the program's.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    }

    void TearDown() override { Stop(); }

    void Stop()
    {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            pid = 0;
        }
    }

    PfTestFolder folder;
    PfXInput input;
    pid_t pid = 0;
};
