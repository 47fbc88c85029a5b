// The progress row's bar, message and abort answers, and the animation's
// frames as data.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/app/KtApp.h"
#include "core/util/CAD_Msg.h"
#include "core/views/KtProcess.h"
#include "platform/PfUi.h"
#include "platform/PfWindow.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

struct RowLog {
    std::vector<int> positions;
    std::vector<std::string> messages;
    int frames = 0;
};

class FakeRow : public KtProcessRow {
public:
    explicit FakeRow(RowLog& log) : m_log(log) {}
    void SetMessage(const std::string& text) override { m_log.messages.push_back(text); }
    void SetPosition(int percent) override { m_log.positions.push_back(percent); }
    void ShowFrame(const KtProcessFrame&) override { ++m_log.frames; }
    PfRect BarClient() const override { return {0, 0, 114, 12}; }
    PfColor ButtonShadow() const override { return PfColor::Rgb(128, 128, 128); }
    PfColor ButtonFace() const override { return PfColor::Rgb(192, 192, 192); }

private:
    RowLog& m_log;
};

// Installs a fake row and a key that is down while keyDown holds.
class ProcessFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_makerBefore = KtProcess::SetRowMaker([this](const KtProcessRequest& request) {
            requests.push_back(request.title);
            return std::make_unique<FakeRow>(log);
        });
        m_keyBefore = KtProcess::SetAbortKeyTest([this] { return keyDown; });
    }
    void TearDown() override
    {
        KtProcess::SetRowMaker(std::move(m_makerBefore));
        KtProcess::SetAbortKeyTest(std::move(m_keyBefore));
    }

    RowLog log;
    std::vector<std::string> requests;
    bool keyDown = false;

private:
    KtProcess::RowMaker m_makerBefore;
    KtProcess::KeyTest m_keyBefore;
};

TEST(KtProcessLayoutTest, TitleBarAndMessageSitSideBySideCentredInTheRow)
{
    // A status bar row 3 pixels in, 20 high; a title 40 x 13; caption buttons 18.
    const KtProcessLayout row = KtProcessLayoutRow({3, 0, 500, 20}, 40, 13, 18);
    EXPECT_EQ(row.title, (PfRect{3, 4, 40, 13}));          // 0 + (20 - 13) / 2 + 1
    EXPECT_EQ(row.bar, (PfRect{53, 5, 114, 12}));          // 10 right of the title, 0 + (20 - 12) / 2 + 1
    EXPECT_EQ(row.message, (PfRect{177, 4, 308, 13}));     // to 503 - 18
    // A row too narrow for a message gives it no width rather than a negative one.
    EXPECT_EQ(KtProcessLayoutRow({0, 0, 100, 20}, 40, 13, 18).message.width, 0);
}

TEST(KtProcessPercentTest, PercentagesAreHeldToTheBarsRange)
{
    const struct {
        double in;
        int out;
    } cases[] = {
        {0.0, 0}, {42.7, 42}, {100.0, 100}, {-5.0, 0}, {150.0, 100}, {1e300, 100},
        {std::numeric_limits<double>::quiet_NaN(), 0}, {std::numeric_limits<double>::infinity(), 100},
        {-std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtProcessPercent(c.in), c.out) << c.in;
    EXPECT_DOUBLE_EQ(KtProcessFraction(25.0, 200.0), 12.5);
    EXPECT_EQ(KtProcessFraction(10.0, 0.0), 0.0) << "a file of length 0 sets the bar to 0";
}

TEST(KtProcessThreadTest, FramesFadeFromTheShadowToTheFaceBehindAMovingEdge)
{
    // A bar 20 wide: half = 10, the step per channel (192 - 128) / 10 = 6.4.
    KtProcessThread thread({0, 0, 20, 12}, PfColor::Rgb(128, 128, 128), PfColor::Rgb(192, 192, 192));

    // Position 0: the only line would be at the left edge, which is not drawn.
    KtProcessFrame f = thread.DrawFrame();
    EXPECT_TRUE(f.lines.empty());
    EXPECT_EQ(f.leftFillFrom, 0);
    EXPECT_EQ(f.leftFillTo, 20);
    EXPECT_EQ(thread.Position(), 4);

    // Position 4, first pass: i = 4..0 at x = |4 - i|; x = 0 is the edge.
    f = thread.DrawFrame();
    ASSERT_EQ(f.lines.size(), 4u);
    const int xs[] = {1, 2, 3, 4};
    const int greys[] = {147, 140, 134, 128}; // 128 + i * 6.4 truncated, i = 3, 2, 1, 0
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(f.lines[k].x, xs[k]);
        EXPECT_EQ(f.lines[k].colour, PfColor::Rgb(greys[k], greys[k], greys[k]));
    }
    EXPECT_EQ(f.leftFillTo, 1);
    EXPECT_EQ(f.rightFillFrom, 5);
    EXPECT_EQ(f.rightFillTo, 20);
    EXPECT_EQ(f.top, 0);
    EXPECT_EQ(f.bottom, 12);

    thread.DrawFrame();                  // position 8
    EXPECT_FALSE(thread.FirstPass()) << "position 12 is past half the width";
    f = thread.DrawFrame();              // position 12: all of half, i = 10..0 at x = 2..12
    ASSERT_EQ(f.lines.size(), 11u);
    EXPECT_EQ(f.lines.front().x, 2);
    EXPECT_EQ(f.lines.front().colour, PfColor::Rgb(192, 192, 192));
    EXPECT_EQ(f.lines.back().x, 12);
    EXPECT_EQ(f.lines.back().colour, PfColor::Rgb(128, 128, 128));

    // Position 28 runs past the right edge: x = 28 - i reflects to 40 - x,
    // and only 0 < x < 19 is drawn.
    while (thread.Position() != 28)
        thread.DrawFrame();
    f = thread.DrawFrame();
    std::vector<int> drawn;
    for (const auto& line : f.lines)
        drawn.push_back(line.x);
    EXPECT_EQ(drawn, (std::vector<int>{18, 18, 17, 16, 15, 14, 13, 12}));
    EXPECT_EQ(f.lines.back().colour, PfColor::Rgb(128, 128, 128)) << "the dark edge is at i = 0";

    // At twice the width the edge starts again from the left.
    while (thread.Position() != 36)
        thread.DrawFrame();
    thread.DrawFrame();
    EXPECT_EQ(thread.Position(), 0);
}

TEST(KtProcessThreadTest, AOnePixelBarDrawsNoLinesAndDividesByNothing)
{
    KtProcessThread thread({5, 0, 1, 12}, PfColor::Rgb(0, 0, 0), PfColor::Rgb(255, 255, 255));
    for (int k = 0; k < 4; ++k) {
        const KtProcessFrame f = thread.DrawFrame();
        EXPECT_TRUE(f.lines.empty());
    }
}

TEST(KtProcessThreadTest, StopReturnsOnlyOnceTheThreadHasEnded)
{
    KtProcessThread thread({0, 0, 114, 12}, PfColor::Rgb(128, 128, 128), PfColor::Rgb(192, 192, 192));
    ASSERT_TRUE(thread.Start());
    uint64_t count = 0;
    for (int k = 0; k < 200 && count < 2; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        thread.Newest(&count);
    }
    EXPECT_GE(count, 2u) << "a frame every 50 ms";
    EXPECT_FALSE(thread.Done());
    thread.Stop();
    EXPECT_TRUE(thread.Done());
}

TEST_F(ProcessFixture, EscapeSeenOnceStaysReportedForTheObjectsLife)
{
    KtProcess process("Opening", "garden.vdn");
    EXPECT_EQ(KtProcess::Current(), &process);
    EXPECT_FALSE(process.SetProgress(10.0));
    keyDown = true;
    EXPECT_TRUE(process.SetProgress(20.0));
    EXPECT_TRUE(KtProcess::AppAborted());
    keyDown = false;
    EXPECT_TRUE(process.SetProgress(30.0));
    EXPECT_TRUE(process.CheckForAbort());
    EXPECT_EQ(log.positions, (std::vector<int>{10, 20, 30}));
}

// The keyboard as the window bridge reads it: one virtual key held.
class HeldKeyUi : public PfUi {
public:
    explicit HeldKeyUi(int key) : m_key(key) {}
    bool IsEscapeDown() override { return m_key == 0x1B; }
    bool IsKeyDown(int virtualKey) override { return virtualKey == m_key; }

private:
    int m_key;
};

TEST(KtProcessKeysTest, EscapeOrCtrlBreakHeldOnTheKeyboardStopsTheWork)
{
    const struct {
        int key;
        bool stops;
    } cases[] = {{0x1B, true}, {0x03, true}, {0x20, false}, {0, false}};
    for (const auto& c : cases) {
        HeldKeyUi ui(c.key);
        PfUi* before = PfSetUi(&ui);
        {
            KtProcess process("Saving", "");
            EXPECT_EQ(process.CheckForAbort(), c.stops) << c.key;
        }
        PfSetUi(before);
    }
}

TEST_F(ProcessFixture, BadPercentagesAndEmptyStreamsGiveTheBarARangeValue)
{
    {
        KtProcess process("Saving", "");
        process.SetProgress(std::numeric_limits<double>::quiet_NaN());
        process.SetProgress(250.0);
        process.SetProgress(-1.0);
        process.SetProgress(uint64_t{7}, uint64_t{0});
        process.SetProgress(-1); // no such stream
        process.SetProgress(uint64_t{1} << 40, uint64_t{1} << 41);
        EXPECT_EQ(log.positions, (std::vector<int>{0, 100, 0, 0, 0, 50}));
    }
    EXPECT_EQ(KtProcess::Current(), nullptr);
}

TEST_F(ProcessFixture, MessagesAreShownWhole)
{
    KtProcess process("Reading", "first");
    const std::string longText(10000, 'm');
    process.SetMessage(longText.c_str());
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].size(), 10000u);
    EXPECT_EQ(process.Message(), longText);
}

TEST_F(ProcessFixture, AnAnimatedBarIsLeftToItsThreadAndShownWhenTheOwnerPolls)
{
    KtProcess process("Rendering", "", nullptr, nullptr, true);
    ASSERT_TRUE(process.Animated());
    for (int k = 0; k < 200 && log.frames == 0; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(process.SetProgress(50.0));
    }
    EXPECT_TRUE(log.positions.empty()) << "the bar is not moved by SetProgress";
    EXPECT_GE(log.frames, 1);
}

TEST_F(ProcessFixture, APrintErrorStopsTheJobAndMarksTheCurrentProcess)
{
    KtProcess process("Printing", "");
    EXPECT_TRUE(CAD_PrintAbortProc(nullptr, 0));
    EXPECT_FALSE(process.Aborted());
    EXPECT_FALSE(CAD_PrintAbortProc(nullptr, -3));
    EXPECT_TRUE(process.Aborted());
    EXPECT_TRUE(process.CheckForAbort());
}

TEST_F(ProcessFixture, TheAbortFlagIsSetAndClearedByItsOwner)
{
    // (flag set, what CheckForAbort answers with no key down)
    const struct {
        bool set;
        bool answer;
    } steps[] = {{true, true}, {true, true}, {false, false}, {true, true}, {false, false}};
    KtProcess process("Exporting", "");
    for (const auto& s : steps) {
        process.SetAborted(s.set);
        EXPECT_EQ(process.Aborted(), s.set);
        EXPECT_EQ(process.CheckForAbort(), s.answer);
        EXPECT_EQ(process.SetProgress(40.0), s.answer);
    }
    // Only Escape marks the whole application.
    EXPECT_FALSE(KtProcess::AppAborted());
    keyDown = true;
    EXPECT_TRUE(process.CheckForAbort());
    keyDown = false;
    // An abort seen from the key is cleared by its owner too.
    process.SetAborted(false);
    EXPECT_FALSE(process.CheckForAbort());
    EXPECT_TRUE(KtProcess::AppAborted());
}

TEST_F(ProcessFixture, TheApplicationKnowsARowInTheStatusBarUntilItGoes)
{
    KtApp app;
    ASSERT_EQ(KtGetApp(), &app);
    PfTestUi ui;
    PfUi* before = PfSetUi(&ui);
    {
        KtProcess process("Opening garden.vdn", "");
        EXPECT_EQ(app.m_state & kAppStateStatusProgress, kAppStateStatusProgress);
        EXPECT_TRUE(ui.status.empty());
    }
    EXPECT_EQ(app.m_state & kAppStateStatusProgress, 0u);
    EXPECT_EQ(ui.status, (std::vector<std::string>{""})) << "the status line is emptied";

    // A row in a window of the caller's leaves the status bar alone.
    ui.status.clear();
    PfWindow* own = reinterpret_cast<PfWindow*>(&ui); // only handed to the fake row
    {
        KtProcess process("Rendering", "", own);
        EXPECT_EQ(app.m_state & kAppStateStatusProgress, 0u);
    }
    EXPECT_TRUE(ui.status.empty());
    PfSetUi(before);
}

TEST_F(ProcessFixture, AHeldNoticeComesBackWhenTheRowGoes)
{
    // An import's count of what it left out, held while the opening's row
    // still stands in the status bar.
    KtApp app;
    PfTestUi ui;
    PfUi* before = PfSetUi(&ui);
    {
        KtProcess process("Opening site.dxf", "");
        CAD_MsgHoldStatus("Entities imported: 8; left out: 3.");
    }
    ASSERT_FALSE(ui.status.empty());
    EXPECT_EQ(ui.status.back(), "Entities imported: 8; left out: 3.");
    CAD_MsgReleaseStatus();
    PfSetUi(before);
}

// Counts the purges of queued keys.
class PurgeCountingUi : public PfUi {
public:
    void PurgeKeyEvents() override { ++purges; }
    int purges = 0;
};

TEST_F(ProcessFixture, TheKeyThatStopsTheWorkAnswersNothingElse)
{
    PurgeCountingUi ui;
    PfUi* before = PfSetUi(&ui);
    {
        KtProcess process("Opening garden.vdn", "");
        EXPECT_FALSE(process.SetProgress(10.0));
        EXPECT_EQ(ui.purges, 0) << "keys typed during the work are left alone while nobody stops it";
        keyDown = true;
        EXPECT_TRUE(process.SetProgress(20.0));
        EXPECT_EQ(ui.purges, 1) << "the stopping key's queued presses are dropped";
        keyDown = false;
        EXPECT_TRUE(process.CheckForAbort());
        EXPECT_EQ(ui.purges, 1);
    }
    PfSetUi(before);
}

} // namespace
