#pragma once
// How a window test ends its harness program: as a person would, the pointer
// over the window and Ctrl+Q, and the program killed if it is still running.
#include <gtest/gtest.h>

#include <sys/types.h>

#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXInput.h"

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
