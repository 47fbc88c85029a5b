#pragma once
// How a window test readies the ground for its harness program and how it
// ends it: as a person would, the pointer over the window and Ctrl+Q, and the
// program killed if it is still running.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXInput.h"

// A fresh folder named folderName with the harness's home and log in it, for
// the case's SetUp under ASSERT_NO_FATAL_FAILURE.
inline void PfXReadyHarness(PfXInput& x, std::unique_ptr<PfTestFolder>& files, std::string& log, const char* folderName)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
    files = std::make_unique<PfTestFolder>(folderName);
    ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    ASSERT_TRUE(x.Ok()) << x.Error();
    log = PfTestHarnessHome(files->Path());
}

inline void PfXEndHarness(PfXInput& x, pid_t& pid, PfXWindow window)
{
    if (pid > 0 && window) {
        const PfXRect g = x.Geometry(window);
        EXPECT_TRUE(x.MoveTo(x.Root(), g.x + g.width - 20, g.y + g.height - 20)) << x.Error();
        EXPECT_TRUE(x.Key("Ctrl+q")) << x.Error();
        EXPECT_TRUE(PfTestWaitForProgramEnd(pid, 10000)) << "the harness did not end on Ctrl+Q";
    }
    PfTestKillProgram(pid);
}
