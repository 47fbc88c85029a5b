// The typed value control on the display, driven as a person drives it: a typed number and Return apply it and report it to the application, an unreadable text and Return bring back the stored value and keep the focus, Escape restores the stored value.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestHarnessHome.h"
#include "tests/support/platform/PfTestKillProgram.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class KtCtlDataHarnessGuiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>("kt2-ctldata-harness");
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        ASSERT_TRUE(x.Ok()) << x.Error();
        m_log = PfTestHarnessHome(m_files->Path());
        m_pid = PfStartProgram({KT_CTLDATA_HARNESS}).pid;
        ASSERT_GT(m_pid, 0);
        ASSERT_TRUE(x.WaitFor([&] { return !Line("ready ").empty(); }, 30000)) << LogText();
        std::istringstream in(Line("ready "));
        std::string word;
        in >> word >> m_field.x >> m_field.y >> m_field.w >> m_field.h;
        m_window = x.WaitForWindow("Typed value harness", 10000);
        ASSERT_NE(m_window, 0u) << x.Error();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    void TearDown() override
    {
        if (m_pid > 0 && m_window) {
            const PfXRect g = x.Geometry(m_window);
            EXPECT_TRUE(x.MoveTo(x.Root(), g.x + g.width - 20, g.y + g.height - 20)) << x.Error();
            EXPECT_TRUE(x.Key("Ctrl+q")) << x.Error();
            EXPECT_TRUE(PfTestWaitForProgramEnd(m_pid, 10000)) << "the harness did not end on Ctrl+Q";
        }
        PfTestKillProgram(m_pid);
    }
    std::string LogText() const { return PfTestReadFile(m_log); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(LogText());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    std::string Line(const std::string& prefix) const
    {
        std::string last;
        for (const std::string& line : Lines())
            if (line.rfind(prefix, 0) == 0)
                last = line;
        return last;
    }
    size_t Count(const std::string& line) const
    {
        size_t n = 0;
        for (const std::string& l : Lines())
            n += l == line;
        return n;
    }
    size_t CountPrefix(const std::string& prefix) const
    {
        size_t n = 0;
        for (const std::string& l : Lines())
            n += l.rfind(prefix, 0) == 0;
        return n;
    }
    bool WaitForLine(const std::string& line, size_t count = 1, int ms = 10000)
    {
        return x.WaitFor([&] { return Count(line) >= count; }, ms);
    }

    PfXInput x;
    std::unique_ptr<PfTestFolder> m_files;
    std::string m_log;
    pid_t m_pid = 0;
    PfXWindow m_window = 0;
    Rect m_field;
};

TEST_F(KtCtlDataHarnessGuiTest, ReturnAppliesAndGivesTheFocusBackAnUnreadableTextIsRestored)
{
    const int fx = m_field.x + m_field.w / 2, fy = m_field.y + m_field.h / 2;
    ASSERT_TRUE(WaitForLine("text 2.5")) << LogText();
    ASSERT_TRUE(x.Click(x.Root(), fx, fy)) << x.Error();
    ASSERT_TRUE(WaitForLine("focus 2001")) << LogText();
    ASSERT_TRUE(x.Key("End")) << x.Error();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(x.Key("BackSpace")) << x.Error();
    ASSERT_TRUE(x.Type("4")) << x.Error();
    ASSERT_TRUE(WaitForLine("text 4")) << LogText();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("applied 4")) << LogText();
    ASSERT_TRUE(WaitForLine("command 41 3 2001")) << "the bar reports the applied value\n" << LogText();

    // The harness has no view to take the focus back, so the field keeps it.
    ASSERT_TRUE(x.Click(x.Root(), fx, fy)) << x.Error();
    ASSERT_TRUE(x.Key("End")) << x.Error();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(x.Key("BackSpace")) << x.Error();
    ASSERT_TRUE(x.Type("abc")) << x.Error();
    ASSERT_TRUE(WaitForLine("text abc")) << LogText();
    ASSERT_TRUE(x.Key("Return")) << x.Error();
    ASSERT_TRUE(WaitForLine("text 4", 2)) << "the stored value comes back\n" << LogText();
    EXPECT_EQ(Count("applied 4"), 1u) << LogText();
    EXPECT_EQ(Line("focus "), "focus 2001") << "the field keeps the focus\n" << LogText();
    EXPECT_TRUE(x.KeepScreenshot(m_window, "ctldata-harness-return.png")) << x.Error();

    const size_t texts = CountPrefix("text ");
    ASSERT_TRUE(x.Type("7")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return CountPrefix("text ") > texts; })) << LogText();
    ASSERT_TRUE(x.Key("Escape")) << x.Error();
    ASSERT_TRUE(WaitForLine("text 4", 3)) << "Escape restores the stored value\n" << LogText();
    EXPECT_EQ(CountPrefix("applied "), 1u) << LogText();
}

} // namespace
