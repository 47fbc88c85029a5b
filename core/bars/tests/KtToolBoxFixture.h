#pragma once
// The bars harness started with "Custom_1" naming a toolbox file written
// from a fixture, and what its log and the screen say of that tool box.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "platform/PfProcess.h"
#include "core/bars/tests/KtBarsHarnessFixture.h"
#include "tests/support/platform/PfHexFixture.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace std::chrono_literals;

// The columns from left to right of rows top to bottom in which some pixel
// differs from the background, as runs [first, last].
inline std::vector<std::pair<int, int>> InkRuns(const PfImage& image, int left, int right, int top, int bottom,
    PfRgba background)
{
    std::vector<std::pair<int, int>> runs;
    bool in = false;
    for (int x = left; x < right; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y) {
            const PfRgba p = image.Pixel(x, y);
            ink = p.r != background.r || p.g != background.g || p.b != background.b;
        }
        if (ink && !in)
            runs.push_back({ x, x });
        if (ink)
            runs.back().second = x;
        in = ink;
    }
    return runs;
}

// InkRuns without the runs of at most 2 columns: a separator's etched pair
// of lines is no button image.
inline std::vector<std::pair<int, int>> ImageRuns(const PfImage& image, int left, int right, int top, int bottom,
    PfRgba background)
{
    std::vector<std::pair<int, int>> runs;
    for (const auto& run : InkRuns(image, left, right, top, bottom, background))
        if (run.second - run.first >= 2)
            runs.push_back(run);
    return runs;
}

class KtToolBoxGuiTest : public KtBarsHarnessTest {
protected:
    KtToolBoxGuiTest() : KtBarsHarnessTest("tool-box") {}
    std::string Log() const { return LogText(); }

    // Starts the bars harness with "Custom_1" naming the fixture's toolbox
    // file, plus the bar's other settings lines (place); waits for its frame.
    void Start(const std::string& place)
    {
        const std::string config = Config();
        std::filesystem::create_directories(config + "/Halvern");
        const std::string toolbox = Home() + "/custom-1.tbx";
        {
            const std::vector<uint8_t> bytes = PfReadHexFixture("data/custom-1-three-sets.hex");
            std::ofstream(toolbox, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        std::ofstream(config + "/Halvern/ktbarsharness.settings")
            << "# Verdigo settings\n[Software\\Halvern\\KtBarsHarness\\1.0\\Bars\\Custom_1]\nFile=string:" << toolbox
            << "\n" << place;
        StartProgram();
    }
    // Waits until the harness reports "Custom_1" at dock location dock;
    // bar gets its window's screen rectangle.
    bool WaitForCustom1(int dock, PfXRect& bar)
    {
        return x.WaitFor([&] {
            const std::string text = Log();
            const size_t at = text.rfind("bar Custom_1 shown ");
            int shown = 0, screen = 0, where = -1;
            return at != std::string::npos
                && std::sscanf(text.c_str() + at, "bar Custom_1 shown %d screen %d dock %d at %d %d %d %d", &shown,
                       &screen, &where, &bar.x, &bar.y, &bar.width, &bar.height)
                == 7
                && shown == 1 && screen == 1 && where == dock;
        });
    }
    // The screen as it shows now.
    PfImage Screen()
    {
        PfImage image;
        const std::string shot = m_files->String() + "/shot.png";
        if (!x.Screenshot(x.Root(), shot))
            return image;
        std::ifstream in(shot, std::ios::binary);
        const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (PfDecodePng(png.data(), png.size(), image) != PfCodecStatus::Ok)
            return PfImage{};
        return image;
    }
};

} // namespace
