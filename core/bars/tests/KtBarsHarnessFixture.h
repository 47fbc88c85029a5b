#pragma once
// A window test of the bars harness: a private home (settings, runtime
// folder and the harness's log), the harness started there and killed at
// the end if it still runs, and its settings file and File menu.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <chrono>

#include "core/bars/tests/KtBarHarnessProgram.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

class KtBarsHarnessTest : public KtBarHarnessProgramTest {
protected:
    explicit KtBarsHarnessTest(std::string folder)
        : KtBarHarnessProgramTest(std::move(folder), KT_BARS_HARNESS, "Bars harness")
    {
    }
    std::string SettingsFile() const { return Config() + "/Halvern/ktbarsharness.settings"; }

    // Closes the harness as a person does: a click on the menu bar's File
    // opens it, a click on its last item, Exit, ends the program.
    void CloseThroughTheFileMenu()
    {
        const PfXRect g = x.Geometry(m_window);
        const std::vector<PfXWindow> before = x.TopLevels();
        ASSERT_TRUE(x.Click(x.Root(), g.x + 18, g.y + 11)) << x.Error();
        PfXWindow menu = 0;
        ASSERT_TRUE(x.WaitFor([&] {
            for (PfXWindow w : x.TopLevels())
                if (std::find(before.begin(), before.end(), w) == before.end() && x.IsMapped(w)
                    && x.Geometry(w).height > 100)
                    menu = w;
            return menu != 0;
        })) << "the File menu does not open";
        EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the File menu was not drawn: " << x.Error();
        EXPECT_TRUE(x.KeepScreenshot(x.Root(), "bars-file-menu.png")) << x.Error();
        const PfXRect r = x.Geometry(menu);
        ASSERT_TRUE(x.Click(x.Root(), r.x + 40, r.y + r.height - 12)) << x.Error();
    }
};
