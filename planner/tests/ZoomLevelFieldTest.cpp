// The Standard bar's zoom level field in the built planner, used as a person
// uses it: it shows the level the view's mapping gives, 100 / (the drawing's
// scale x world inches a pixel x the screen's pixels an inch), worked out
// here from the sheet's width on the screen and in the saved drawing; "50%"
// typed into it zooms the sheet to half its paper size on the screen, and
// the field then reads 50 %.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

// Last: its macros would rename the names of the headers above.
#include <X11/Xlib.h>

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

// The screen's logical pixels an inch, as the desktop gives them to its
// programs (the inch a program's text and rulers are laid out by, not the
// monitor's measured one): the X resource Xft.dpi, or 96 without one.
double ScreenPpi()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    double ppi = 96;
    if (const char* dpi = XGetDefault(display, "Xft", "dpi")) {
        double value = 0;
        const std::string_view text(dpi);
        if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc() && value > 0)
            ppi = value;
    }
    XCloseDisplay(display);
    return ppi;
}

// The percentage a word reads as ("37%"); -1 for another word.
int PercentOf(const std::string& text)
{
    if (text.size() < 2 || text.back() != '%')
        return -1;
    int value = 0;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

class VozuruzZoomLevelField : public VozuruzPlanner {
protected:
    VozuruzZoomLevelField() : VozuruzPlanner("vozuruz-zoom-level-field") {}

    // The sheet's white within the drawing pane once two looks in a row
    // find it in one place.
    Box StillPaper()
    {
        Box last{ -1, -1, 0, 0 }, now;
        input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            now = PixelBounds(shot, DrawingPane(shot), IsWhite);
            const bool same = now.width > 0 && now == last;
            last = now;
            return same;
        }, 20000);
        return now;
    }
    // The zoom field's word among the bars above the drawing window: its box
    // and the level it reads; level -1 when none reads as a percentage.
    Word ZoomWord(int& level)
    {
        level = -1;
        const PfImage shot = input.Capture(main);
        const int top = DrawingWindowTop(shot);
        if (top <= 0)
            return {};
        PfImage bars(shot.Width(), top);
        for (int y = 0; y < top; ++y)
            for (int x = 0; x < shot.Width(); ++x)
                bars.SetPixel(x, y, shot.Pixel(x, y));
        std::vector<uint8_t> png;
        const std::filesystem::path file = folder.Path() / "bars.png";
        if (!PfEncodePng(bars, png))
            return {};
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        for (const Word& w : ReadSparseWords(file.string()))
            if (const int read = PercentOf(w.text); read > 0) {
                level = read;
                return w;
            }
        return {};
    }
    // The level the field shows once it reads one.
    Word WaitForLevel(int& level, int timeoutMs = 30000)
    {
        Word word;
        input.WaitFor([&] {
            word = ZoomWord(level);
            return level > 0;
        }, timeoutMs);
        return word;
    }
};

TEST_F(VozuruzZoomLevelField, ShowsTheViewsLevelAndFiftyPercentTypedHalvesThePaperOnTheScreen)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box fitted = StillPaper();
    ASSERT_GT(fitted.width, 100);
    // The paper's width in paper inches, as the saved drawing holds it.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("zoomlevel", saved));
    const std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
    const double paperInches = dwg->Variables().SheetSize.x;
    const double scale = dwg->Variables().DrawingScale;
    ASSERT_GT(paperInches, 0);
    ASSERT_NEAR(scale, 1.0 / 192, 1e-12) << "the planner's first drawing is at 1/16 inch to the foot";
    const double ppi = ScreenPpi();
    ASSERT_GT(ppi, 0);
    const Box paper = StillPaper();

    int level = -1;
    const Word field = WaitForLevel(level);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-zoom-level-shown.png")) << input.Error();
    ASSERT_GT(level, 0) << "no zoom level reads on the bars";
    // 100 / (scale x world inches a pixel x pixels an inch), where the world
    // inches a pixel are the paper's world width over its pixels; one pixel
    // of the paper's measure and the rounding to a whole percent allowed.
    const double inchesPerPixel = paperInches / scale / paper.width;
    const double expected = 100.0 / (scale * inchesPerPixel * ppi);
    const double perPixel = expected / paper.width;
    EXPECT_NEAR(level, expected, 0.5 + 2 * perPixel) << "the field's level is not the view's";

    // "50%" typed into the field: the paper shows at half its size, to the
    // inch the screen reports.
    ASSERT_TRUE(ClickIntoField({ field.x, field.y, field.width, field.height })) << input.Error();
    ASSERT_TRUE(Keys({ "End" }) && Keys(std::vector<std::string>(8, "BackSpace")) && input.Type("50%")
        && Keys({ "Return" }) && Away())
        << input.Error();
    const Box halved = StillPaper();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-zoom-level-fifty.png")) << input.Error();
    EXPECT_NEAR(halved.width, 0.5 * paperInches * ppi, 3) << "50 % shows a paper inch as half a screen inch";
    int after = -1;
    input.WaitFor([&] {
        ZoomWord(after);
        return after == 50;
    }, 30000);
    EXPECT_EQ(after, 50) << "the field does not read the new level";
}

} // namespace
