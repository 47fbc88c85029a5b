#pragma once
// The bars harness with its two tool boxes and its sized bar: started in a
// private home, the places its log reports, its settings.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "core/bars/tests/KtBarsHarnessFixture.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

using namespace std::chrono_literals;

// The floating frame's caption and border, at most.
constexpr int kCaption = 24;
constexpr int kFrameBorder = 4;

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline bool WaitForLine(const std::string& log, const std::string& text, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (ReadAll(log).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(50ms); // the pause of a poll: the log is another program's
    }
    return false;
}

// A tool box's place as the harness's last line about it says.
struct BarPlace {
    int shown = 0;
    int screen = 0;
    int dock = -1;
    int x = 0, y = 0, width = 0, height = 0;
};

inline bool LastPlace(const std::string& log, const std::string& section, BarPlace& place)
{
    const std::string head = "bar " + section + " shown ";
    const size_t at = log.rfind(head);
    if (at == std::string::npos)
        return false;
    return std::sscanf(log.c_str() + at + head.size(), "%d screen %d dock %d at %d %d %d %d", &place.shown,
               &place.screen, &place.dock, &place.x, &place.y, &place.width, &place.height)
        == 7;
}

// The values of one section of the harness's settings file, "name=value"
// lines as the file keeps them.
inline std::string SettingsSection(const std::string& file, const std::string& section)
{
    const std::string text = ReadAll(file);
    const std::string head = "[Software\\Halvern\\KtBarsHarness\\1.0\\Bars\\" + section + "]\n";
    const size_t at = text.find(head);
    if (at == std::string::npos)
        return {};
    const size_t begin = at + head.size();
    const size_t end = text.find("\n[", begin);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin + 1);
}

class KtBarsHarnessGuiTest : public KtBarsHarnessTest {
protected:
    KtBarsHarnessGuiTest() : KtBarsHarnessTest("bars-harness") {}
    // Starts the harness with its private home and waits for its window and
    // both tool boxes' places.
    void StartHarness()
    {
        m_log = LogFile();
        StartProgram();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(WaitForLine(m_log, "bar TestTools shown ", 10s)) << ReadAll(m_log);
        ASSERT_TRUE(WaitForLine(m_log, "bar TestShapes shown ", 10s)) << ReadAll(m_log);
        Settle();
    }
    // Waits until the toolkit has drawn every request so far: the screen's
    // picture (the frame and its floating boxes) holds across a round trip
    // through the program.
    void Settle()
    {
        EXPECT_TRUE(PfXWaitDrawn(x, x.Root(), m_window)) << "the screen was not drawn still: " << x.Error();
    }
    bool WaitForEnd(int& status)
    {
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return true;
            }
            std::this_thread::sleep_for(100ms); // the pause of a poll
        }
        return false;
    }
    // Waits for the last line about section to say shown (the flag and the
    // window on the screen) and dock.
    bool WaitForPlace(const std::string& section, int shown, int dock, BarPlace& place)
    {
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end) {
            if (LastPlace(ReadAll(m_log), section, place) && place.shown == shown && place.screen == shown
                && place.dock == dock)
                return true;
            std::this_thread::sleep_for(50ms); // the pause of a poll
        }
        return false;
    }
    // Moves the pointer from one screen point to another (a button held),
    // in small steps as a hand does, and waits there.
    void MoveInSteps(int fromX, int fromY, int toX, int toY)
    {
        constexpr int kSteps = 25;
        for (int i = 1; i <= kSteps; ++i) {
            ASSERT_TRUE(x.MoveTo(x.Root(), fromX + (toX - fromX) * i / kSteps, fromY + (toY - fromY) * i / kSteps))
                << x.Error();
            std::this_thread::sleep_for(30ms); // the pace of a hand's drag
        }
        Settle();
        ASSERT_TRUE(x.MoveTo(x.Root(), toX, toY)) << x.Error();
        Settle();
    }

    std::string m_log;
};

} // namespace
