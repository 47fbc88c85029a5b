#pragma once
// A window test of one of the bar harness programs: a private home
// (settings, runtime folder and the harness's log), the harness started
// there, its window found by title, the program killed at the end if it
// still runs.
#include <gtest/gtest.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/xinput/PfXInput.h"

class KtBarHarnessProgramTest : public ::testing::Test {
protected:
    // folder: the test's own folder; program: the harness's path; title:
    // its main window's.
    KtBarHarnessProgramTest(std::string folder, std::string program, std::string title)
        : m_folder(std::move(folder)), m_program(std::move(program)), m_title(std::move(title))
    {
    }
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/xvfb-test.sh";
        m_files = std::make_unique<PfTestFolder>(m_folder.c_str());
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ASSERT_TRUE(x.Ok()) << x.Error();
    }
    void TearDown() override
    {
        // Only a harness that did not end on Ctrl+Q is still running here.
        PfTestKillProgram(m_pid);
    }
    std::string Home() const { return m_files->String() + "/home"; }
    std::string Config() const { return Home() + "/config"; }
    std::string LogFile() const { return Home() + "/log.txt"; }
    std::string LogText() const
    {
        std::ifstream in(LogFile(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Starts the harness in the private home (a log of its own, settings
    // as the folder holds them), waits until it says it is ready and finds
    // its window.
    void StartProgram()
    {
        std::filesystem::remove(LogFile());
        ASSERT_EQ(PfTestHarnessHome(m_files->Path()), LogFile());
        m_pid = PfStartProgram({m_program}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return LogText().find("ready\n") != std::string::npos; }, 30000)) << LogText();
        m_window = x.WaitForWindow(m_title, 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
    }

    PfXInput x;
    PfXWindow m_window = 0;
    std::unique_ptr<PfTestFolder> m_files;
    pid_t m_pid = 0;

private:
    std::string m_folder;
    std::string m_program;
    std::string m_title;
};
