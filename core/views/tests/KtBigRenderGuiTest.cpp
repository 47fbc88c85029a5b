// A render of a whole drawing into 4000 x 3000 pixels, begun by a real key
// in the drawing harness, runs under an animated progress row: while it
// runs only the row's bar changes on the screen, a real Escape held stops
// the pass (its answer 0), and once the row went the status line is empty.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/views/tests/KtHarnessProgramFixture.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

// Each of the harness's slow entities takes this long to draw: the pass
// runs for several seconds unless it is stopped.
constexpr const char* kSlowEntityMs = "20";

class KtBigRenderGuiTest : public KtHarnessProgramFixture {
protected:
    KtBigRenderGuiTest() : KtHarnessProgramFixture("big-render") {}
    void TearDown() override
    {
        x.KeyUp("Escape");
        KtHarnessProgramFixture::TearDown();
    }
    std::string WritePlan()
    {
        auto dwg = NewDrawing();
        AddFrame(*dwg, 16, 10);
        dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(1, 1, 0), KtGePoint3d(15, 9, 0)));
        return WriteDrawing(*dwg, "Plan.vdn");
    }
    // The first line of the log that begins with head, empty if none.
    std::string LineOf(const std::string& head)
    {
        const std::string log = ReadAll(m_log);
        const size_t at = log.find(head);
        if (at == std::string::npos)
            return {};
        const size_t end = log.find('\n', at);
        return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
    }
};

TEST_F(KtBigRenderGuiTest, TheRenderShowsAMovingBarAndStopsAtEscape)
{
    const std::string path = WritePlan();
    ASSERT_FALSE(path.empty());
    Start(path, {"--big-render", kSlowEntityMs});
    ASSERT_TRUE(WaitForLine(m_log, "opened Plan.vdn\n", 30s)) << ReadAll(m_log);
    ASSERT_TRUE(WaitForLine(m_log, "big render ready\n", 10s)) << ReadAll(m_log);
    m_window = x.WaitForWindow("Drawing harness - Plan.vdn", 10000);
    ASSERT_NE(m_window, 0u) << x.Error();
    ASSERT_TRUE(x.Focus(m_window)) << x.Error();
    Settle();

    const PfImage still = x.Capture(m_window);
    ASSERT_TRUE(x.Key("F8")) << x.Error();
    ASSERT_TRUE(WaitForLine(m_log, "big render bar ", 20s)) << ReadAll(m_log);
    int barWidth = 0, barHeight = 0, barX = 0, barY = 0;
    ASSERT_EQ(std::sscanf(LineOf("big render bar ").c_str(), "big render bar %dx%d at %d,%d", &barWidth, &barHeight,
                  &barX, &barY),
        4)
        << ReadAll(m_log);
    EXPECT_EQ(barWidth, 114);
    EXPECT_EQ(barHeight, 12);

    // Two pictures of the window a while apart during the render. The
    // program is busy rendering: its window is taken as the X server holds
    // it, without a round trip through the program. The first once the bar
    // shows and the rest of the window holds still, the second once the bar
    // has moved on.
    const auto inBarDiffers = [&](const PfImage& a, const PfImage& b) {
        for (int v = barY; v < barY + barHeight && v < a.Height() && v < b.Height(); ++v)
            for (int u = barX; u < barX + barWidth && u < a.Width() && u < b.Width(); ++u)
                if (!(a.Pixel(u, v) == b.Pixel(u, v)))
                    return true;
        return false;
    };
    const auto outsideSame = [&](const PfImage& a, const PfImage& b) {
        if (a.Width() != b.Width() || a.Height() != b.Height())
            return false;
        for (int v = 0; v < a.Height(); ++v)
            for (int u = 0; u < a.Width(); ++u)
                if (!(u >= barX && u < barX + barWidth && v >= barY && v < barY + barHeight)
                    && !(a.Pixel(u, v) == b.Pixel(u, v)))
                    return false;
        return true;
    };
    PfImage first, last;
    ASSERT_TRUE(x.WaitFor([&] {
        first = x.Capture(m_window);
        const bool shown = !last.IsEmpty() && inBarDiffers(first, still) && outsideSame(first, last);
        last = first;
        return shown;
    }, 20000)) << "the bar did not come on a window that holds still";
    ASSERT_TRUE(x.KeepScreenshot(m_window, "big-render-first.png")) << x.Error();
    PfImage second;
    EXPECT_TRUE(x.WaitFor([&] {
        second = x.Capture(m_window);
        return inBarDiffers(second, first);
    }, 20000)) << "the bar did not move";
    ASSERT_TRUE(x.KeepScreenshot(m_window, "big-render-second.png")) << x.Error();
    ASSERT_EQ(ReadAll(m_log).find("big render 4000x3000"), std::string::npos) << "the render ended too soon";
    ASSERT_EQ(first.Width(), second.Width());
    ASSERT_EQ(first.Height(), second.Height());
    long inBar = 0, outside = 0;
    for (int v = 0; v < first.Height(); ++v)
        for (int u = 0; u < first.Width(); ++u) {
            const PfRgba a = first.Pixel(u, v), b = second.Pixel(u, v);
            if (a.r == b.r && a.g == b.g && a.b == b.b)
                continue;
            const bool bar = u >= barX && u < barX + barWidth && v >= barY && v < barY + barHeight;
            (bar ? inBar : outside) += 1;
        }
    EXPECT_GT(inBar, 0) << "the bar did not move";
    EXPECT_EQ(outside, 0) << "pixels outside the bar changed";

    // Escape held stops the pass.
    ASSERT_TRUE(x.KeyDown("Escape")) << x.Error();
    const bool ended = WaitForLine(m_log, "big render ended", 5s);
    ASSERT_TRUE(x.KeyUp("Escape")) << x.Error();
    ASSERT_TRUE(ended) << ReadAll(m_log);
    EXPECT_EQ(LineOf("big render 4000x3000"), "big render 4000x3000 answer 0") << ReadAll(m_log);
    EXPECT_EQ(LineOf("big render ended"), "big render ended, status ") << ReadAll(m_log);
    Settle();
    ASSERT_TRUE(x.KeepScreenshot(m_window, "big-render-after.png")) << x.Error();
}

} // namespace
