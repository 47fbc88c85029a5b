#pragma once
// A window test of the bars harness: a private home (settings, runtime
// folder and the harness's log), the harness started there and killed at
// the end if it still runs.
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

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"

class KtBarsHarnessTest : public ::testing::Test {
protected:
    explicit KtBarsHarnessTest(std::string folder) : m_folder(std::move(folder)) {}
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>(m_folder.c_str());
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ASSERT_TRUE(x.Ok()) << x.Error();
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            int status = 0;
            ::waitpid(m_pid, &status, 0);
        }
    }
    std::string Home() const { return m_files->String() + "/home"; }
    std::string Config() const { return Home() + "/config"; }
    std::string LogFile() const { return Home() + "/log.txt"; }
    std::string SettingsFile() const { return Config() + "/Halvern/ktbarsharness.settings"; }
    std::string LogText() const
    {
        std::ifstream in(LogFile(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Starts the harness in the private home (a log of its own, settings
    // as the folder holds them) and waits until it says it is ready.
    void StartProgram()
    {
        std::filesystem::create_directories(Config() + "/Halvern");
        std::filesystem::create_directories(Home() + "/run");
        std::filesystem::permissions(Home() + "/run", std::filesystem::perms::owner_all);
        std::filesystem::remove(LogFile());
        ::setenv("KT_HARNESS_LOG", LogFile().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (Home() + "/run").c_str(), 1);
        m_pid = PfStartProgram({ KT_BARS_HARNESS }).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return LogText().find("ready\n") != std::string::npos; }, 30000)) << LogText();
        m_window = x.WaitForWindow("Bars harness", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
    }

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
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE(x.KeepScreenshot(x.Root(), "bars-file-menu.png")) << x.Error();
        const PfXRect r = x.Geometry(menu);
        ASSERT_TRUE(x.Click(x.Root(), r.x + 40, r.y + r.height - 12)) << x.Error();
    }

    PfXInput x;
    PfXWindow m_window = 0;
    std::unique_ptr<PfTestFolder> m_files;
    pid_t m_pid = 0;

private:
    std::string m_folder;
};
