// The planner's drawing window with its rulers, scroll bars and split
// panes, used as a person uses them: the rulers above and left of the pane
// read feet at the drawing's scale, a click on the corner box turns them to
// sheet inches (saved with the drawing) and a double click leaves them so;
// the split boxes dragged to the pane's middle make two and then four panes
// that keep the drawing where it was, the next-pane button walks them, the
// top split bar dragged off the top gives the lower row the room, Page Down
// moves the sheet up by a scroll page and the thumb dragged to the end shows
// the end of the scroll range.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <pango/pangocairo.h>

#include "core/document/KtDwg.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

// A ruler's thickness in pixels.
constexpr int kRuler = 15;
// The range of a pane's scroll bars and the scroll extents' factor of a
// first start (ScrollFactor).
constexpr double kScrollRange = 28672;
constexpr double kScrollFactor = 3;

int Luma(const PfRgba& c) { return (int(c.r) * 3 + int(c.g) * 6 + int(c.b)) / 10; }
bool IsDark(const PfRgba& c) { return int(c.r) + c.g + c.b < 3 * 90; }
bool IsGlobeBlue(const PfRgba& c) { return c.b >= 150 && c.r <= 120 && c.b > c.g + 40; }

// A cairo context on surface set up as the toolkit sets its texts on a
// screen without font settings of its own: grey antialiasing, full hinting,
// whole-pixel metrics, 96 dots an inch.
cairo_t* LabelContext(cairo_surface_t* surface)
{
    cairo_t* cr = cairo_create(surface);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    return cr;
}

// The top ruler's font: Liberation Sans of the largest whole point size
// whose cell (ascent and descent) is at most 10 pixels high.
PangoFontDescription* TopRulerFont()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cr = LabelContext(surface);
    PangoContext* context = pango_cairo_create_context(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, "Liberation Sans");
    for (int points = 20; points > 1; --points) {
        pango_font_description_set_size(font, points * PANGO_SCALE);
        PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
        const int cell = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics));
        pango_font_metrics_unref(metrics);
        if (cell <= 10)
            break;
    }
    g_object_unref(context);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return font;
}

// A text set as the top ruler sets a label, ink on the face, its layout's
// top left at (x, y) of a picture of width by height; set here by Pango and
// cairo themselves.
PfImage SetLabel(const std::string& text, int x, int y, int width, int height, PfRgba face, PfRgba ink)
{
    static PangoFontDescription* const font = TopRulerFont();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = LabelContext(surface);
    cairo_set_source_rgb(cr, face.r / 255.0, face.g / 255.0, face.b / 255.0);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.c_str(), int(text.size()));
    cairo_set_source_rgb(cr, ink.r / 255.0, ink.g / 255.0, ink.b / 255.0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    PfImage set(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, data + row * stride + 4 * column, sizeof pixel);
            set.SetPixel(column, row, PfRgba::Opaque(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)));
        }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return set;
}

// A ruler label's text: a whole value and the unit mark.
std::string LabelText(double value, char unit)
{
    return std::to_string(std::lround(value)) + unit;
}

class VozuruzRulerSplitter : public VozuruzPlanner {
protected:
    VozuruzRulerSplitter() : VozuruzPlanner("vozuruz-ruler-splitter") {}

    // The panes of the drawing window in shot, row by row, found where
    // its first pane was by the dark lines that part each pane from its
    // rulers: a pane's top left pixel has the line along its top and the
    // line down its left beside it, the top ruler's face above and the
    // left ruler's face left of them (where the labels do not reach), and
    // the pane reaches as far as the lines run.
    std::vector<Box> Panes(const PfImage& shot) const
    {
        std::vector<Box> found;
        const auto faceRun = [&](int x, int y, int dx, int dy) {
            int count = 0;
            for (int i = 0; i < 30; ++i)
                count += shot.Pixel(x + i * dx, y + i * dy) == face;
            return count;
        };
        const auto darkRun = [&](int x, int y, int dx, int dy) {
            int run = 0;
            while (x + run * dx < shot.Width() && y + run * dy < shot.Height()
                && IsDark(shot.Pixel(x + run * dx, y + run * dy)))
                ++run;
            return run;
        };
        for (int y = std::max(kRuler, first.y - 20); y < std::min(shot.Height(), first.y + first.height); ++y)
            for (int x = std::max(kRuler, first.x - 20); x < std::min(shot.Width(), first.x + first.width); ++x) {
                if (!IsDark(shot.Pixel(x - 1, y - 1)) || !IsDark(shot.Pixel(x, y - 1)) || !IsDark(shot.Pixel(x - 1, y))
                    || IsDark(shot.Pixel(x, y)))
                    continue;
                // Along the rulers' rows and columns that only ticks cross.
                if (faceRun(x, y - 4, 1, 0) < 15 || faceRun(x - 4, y, 0, 1) < 15)
                    continue;
                const int width = darkRun(x, y - 1, 1, 0), height = darkRun(x - 1, y, 0, 1);
                if (width >= 40 && height >= 40)
                    found.push_back({ x, y, width, height });
            }
        return found;
    }
    std::vector<Box> Panes() { return Panes(input.Capture(main)); }
    // Waits until the drawing window shows count panes and stands still.
    bool WaitForPanes(size_t count, std::vector<Box>& panes)
    {
        const bool shown = input.WaitFor([&] {
            panes = Panes();
            return panes.size() == count;
        }, 20000);
        return shown && StandsStill(main) && (panes = Panes()).size() == count;
    }
    // The paper's white inside box.
    static Box Paper(const PfImage& shot, const Box& in) { return PixelBounds(shot, in, IsWhite); }
    // The longest run of pixels along a line that are darker by 30 than
    // the line's lightest: a scroll bar's thumb on its trough.
    static int ThumbRun(const PfImage& shot, int x, int y, int length, bool vertical, int* start = nullptr)
    {
        int light = 0;
        for (int i = 0; i < length; ++i)
            light = std::max(light, Luma(vertical ? shot.Pixel(x, y + i) : shot.Pixel(x + i, y)));
        int run = 0, best = 0;
        for (int i = 0; i < length; ++i) {
            const bool thumb = Luma(vertical ? shot.Pixel(x, y + i) : shot.Pixel(x + i, y)) < light - 30;
            run = thumb ? run + 1 : 0;
            if (run > best) {
                best = run;
                if (start)
                    *start = i - run + 1;
            }
        }
        return best;
    }
    // The middle of pane p's vertical scroll bar right of it (its x), or of
    // its horizontal one below it (its y): the middle of the first lines in
    // a row within 30 pixels of the pane along which a thumb shows (the
    // next pane's ruler may follow); -1 for none.
    static int BarCentre(const PfImage& shot, const Box& p, bool vertical)
    {
        int lo = -1, hi = -1;
        for (int d = 0; d < 30; ++d) {
            const int at = (vertical ? p.x + p.width : p.y + p.height) + d;
            if (at >= (vertical ? shot.Width() : shot.Height()))
                break;
            const bool thumb = vertical ? ThumbRun(shot, at, p.y, p.height, true) >= 10
                                        : ThumbRun(shot, p.x, at, p.width, false) >= 10;
            if (thumb) {
                lo = lo < 0 ? at : lo;
                hi = at;
            } else if (lo >= 0) {
                break;
            }
        }
        return lo < 0 ? -1 : (lo + hi) / 2;
    }
    // Whether the pane p has its top ruler (its dark edge along the pane's
    // top and its ticks above), its left ruler, and a scroll bar with a
    // thumb right of it and below it.
    bool HasRulersAndBars(const PfImage& shot, const Box& p) const
    {
        int edge = 0, ticks = 0, leftTicks = 0;
        for (int x = p.x; x < p.x + p.width; ++x) {
            edge += IsDark(shot.Pixel(x, p.y - 1));
            for (int y = p.y - kRuler; y < p.y - 2; ++y)
                ticks += IsDark(shot.Pixel(x, y));
        }
        for (int y = p.y; y < p.y + p.height; ++y)
            for (int x = p.x - kRuler; x < p.x - 2; ++x)
                leftTicks += IsDark(shot.Pixel(x, y));
        return edge >= p.width * 9 / 10 && ticks > 20 && leftTicks > 20 && BarCentre(shot, p, true) >= 0
            && BarCentre(shot, p, false) >= 0;
    }
    // The columns of pane p's top ruler that hold a major tick: ink down
    // the ruler's whole height above its two edge lines.
    static std::vector<int> MajorTicks(const PfImage& shot, const Box& p)
    {
        std::vector<int> ticks;
        for (int x = p.x; x < p.x + p.width; ++x) {
            bool whole = true;
            for (int y = p.y - kRuler; y < p.y - 2 && whole; ++y)
                whole = IsDark(shot.Pixel(x, y));
            if (whole)
                ticks.push_back(x);
        }
        return ticks;
    }
    // The commonest colour of pane p's top ruler: its face.
    static PfRgba RulerFace(const PfImage& shot, const Box& p)
    {
        std::vector<std::pair<uint32_t, int>> counts;
        for (int y = p.y - kRuler; y < p.y - 2; ++y)
            for (int x = p.x; x < p.x + p.width; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                const uint32_t key = uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
                auto at = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == key; });
                if (at == counts.end())
                    counts.push_back({ key, 1 });
                else
                    ++at->second;
            }
        const auto most = std::max_element(counts.begin(), counts.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
        return most == counts.end() ? PfRgba{}
                                    : PfRgba::Opaque(uint8_t(most->first >> 16), uint8_t(most->first >> 8), uint8_t(most->first));
    }
    // How far pane p's top ruler beside the major tick at column tick, up
    // to the column end, is from text set there as the ruler sets a label
    // (its layout's top left a column right of the tick and a row above the
    // ruler): the sum of the luma differences over the ruler's rows above
    // its edge lines, in the columns no tick crosses (every tick reaches
    // the row above the edge lines, which no label does).
    static long LabelDifference(const PfImage& shot, const Box& p, int tick, int end, const std::string& text)
    {
        const int top = p.y - kRuler, rows = kRuler - 2, width = end - tick;
        const PfImage set = SetLabel(text, 1, -1, width, rows, RulerFace(shot, p), shot.Pixel(tick, p.y - 3));
        long difference = 0;
        for (int x = 1; x < width; ++x) {
            if (IsDark(shot.Pixel(tick + x, p.y - 3)))
                continue;
            for (int y = 0; y < rows; ++y)
                difference += std::abs(Luma(shot.Pixel(tick + x, top + y)) - Luma(set.Pixel(x, y)));
        }
        return difference;
    }
    // Checks the labels beside the major ticks of pane p's top ruler in
    // shot, but the last one's (the pane's end may cut it): the value each
    // tick's column stands for (valueAt) is a whole multiple of the ticks'
    // step, and its text with the unit mark, set here, matches the ruler
    // beside the tick best and clearly, at most half as far from it as any
    // rival's: the values a step or two off, one off, of the other sign,
    // and the value with the other unit mark or none.
    void ExpectLabels(const PfImage& shot, const Box& p, const std::vector<int>& ticks,
        const std::function<double(int column)>& valueAt, char unit, const char* what)
    {
        ASSERT_GE(ticks.size(), 2u);
        const double perPixel = std::fabs(valueAt(ticks[0] + 1) - valueAt(ticks[0]));
        const double measured = valueAt(ticks[1]) - valueAt(ticks[0]);
        const double step = std::exp2(std::round(std::log2(measured)));
        EXPECT_NEAR(measured, step, 1.5 * perPixel) << what << ": the major ticks stand " << measured << " apart";
        for (size_t i = 0; i + 1 < ticks.size(); ++i) {
            const double at = valueAt(ticks[i]);
            const double value = std::round(at / step) * step;
            EXPECT_NEAR(at, value, 1.5 * perPixel) << what << ": the major tick at column " << ticks[i];
            const std::string expected = LabelText(value, unit);
            std::vector<std::string> rivals;
            for (double off : { -2 * step, -step, -1.0, 1.0, step, 2 * step })
                rivals.push_back(LabelText(value + off, unit));
            if (value != 0)
                rivals.push_back(LabelText(-value, unit));
            rivals.push_back(LabelText(value, unit == '"' ? '\'' : '"'));
            rivals.push_back(expected.substr(0, expected.size() - 1));
            const long near = LabelDifference(shot, p, ticks[i], ticks[i + 1], expected);
            for (const std::string& rival : rivals)
                if (rival != expected) {
                    const long far = LabelDifference(shot, p, ticks[i], ticks[i + 1], rival);
                    EXPECT_LE(2 * near, far) << what << ": beside the major tick at column " << ticks[i] << " \""
                                             << expected << "\" reads " << near << " off, \"" << rival << "\" " << far;
                }
        }
    }
    // The corner box of pane p: whether it shows the globe.
    static int GlobePixels(const PfImage& shot, const Box& p)
    {
        int blue = 0;
        for (int y = p.y - kRuler; y < p.y; ++y)
            for (int x = p.x - kRuler; x < p.x; ++x)
                blue += IsGlobeBlue(shot.Pixel(x, y));
        return blue;
    }
    static int WhitePixels(const PfImage& shot, const Box& p)
    {
        int white = 0;
        for (int y = p.y - kRuler; y < p.y; ++y)
            for (int x = p.x - kRuler; x < p.x; ++x)
                white += IsWhite(shot.Pixel(x, y));
        return white;
    }
    // A drag of the left button from a to b in the main window, once the
    // planner has taken each step.
    bool DragBy(Pixel a, Pixel b)
    {
        if (!input.MoveTo(main, a.x, a.y) || !input.Sync(main) || !input.Press(1) || !input.Sync(main))
            return false;
        for (int i = 1; i <= 10; ++i)
            if (!input.MoveTo(main, a.x + (b.x - a.x) * i / 10, a.y + (b.y - a.y) * i / 10) || !input.Sync(main))
                return false;
        return input.Release(1) && input.Sync(main);
    }
    // The box of the dark pixels right of and below the corner (x, y)
    // short of the column toX and the row toY: there, where pane 0's
    // scroll bars cross, the outline of the next-pane button's triangle,
    // which spans the button's face inset by 2 at the left and top and 3 at
    // the right and bottom. Width 0 for none.
    static Box DarkBox(const PfImage& shot, int x, int y, int toX, int toY)
    {
        return PixelBounds(shot, { x, y, toX - x, toY - y }, IsDark);
    }
    // Whether the triangle of the next-pane button within the box t has
    // its right angle at the corner (right, bottom) says, filled, and its
    // opposite corner the button's face: it points at that pane.
    bool PointsAt(const PfImage& shot, const Box& t, bool right, bool bottom) const
    {
        const int l = t.x, top = t.y, r = t.x + t.width - 1, b = t.y + t.height - 1;
        const PfRgba at = shot.Pixel(right ? r - 2 : l + 2, bottom ? b - 2 : top + 2);
        const PfRgba opposite = shot.Pixel(right ? l + 2 : r - 2, bottom ? top + 2 : b - 2);
        return at != face && !IsDark(at) && opposite == face;
    }

    Box first;
    // The rulers' face.
    PfRgba face;
};

TEST_F(VozuruzRulerSplitter, RulersReadTheScaleAndThePanesSplitScrollAndKeepTheDrawingInPlace)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_TRUE(input.WaitFor([&] { return DrawingPane().width > 0; }, 20000)) << "no drawing pane";
    const Box pane = first = DrawingPane();
    PfImage shot = input.Capture(main);
    const PfImage firstShot = shot;
    face = RulerFace(shot, pane);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-rulers-first.png")) << input.Error();

    // A ruler of 15 pixels above and left of the pane (nothing dark beyond
    // them), the globe in their corner box, and both scroll bars.
    int beyond = 0;
    for (int x = pane.x; x < pane.x + pane.width; ++x)
        beyond += IsDark(shot.Pixel(x, pane.y - kRuler - 1));
    for (int y = pane.y; y < pane.y + pane.height; ++y)
        beyond += IsDark(shot.Pixel(pane.x - kRuler - 1, y));
    EXPECT_EQ(beyond, 0) << "a ruler is thicker than 15 pixels";
    EXPECT_TRUE(HasRulersAndBars(shot, pane)) << "the pane lacks a ruler or a scroll bar";
    EXPECT_GT(GlobePixels(shot, pane), 10) << "the corner box shows no globe";
    const int barX = BarCentre(shot, pane, true);
    ASSERT_GE(barX, 0) << "no vertical scroll bar";

    // The top ruler's major ticks, evenly apart.
    const Box topRuler{ pane.x, pane.y - kRuler, pane.width, kRuler };
    KeepPart(shot, topRuler, "vozuruz-rulers-top-feet.png");
    const std::vector<int> feetTicks = MajorTicks(shot, pane);
    ASSERT_GE(feetTicks.size(), 4u) << "the top ruler shows no four major ticks";
    for (size_t i = 2; i < feetTicks.size(); ++i)
        EXPECT_NEAR(feetTicks[i] - feetTicks[i - 1], feetTicks[1] - feetTicks[0], 1) << "major tick " << i;

    // A click on the corner box: sheet inches, the sheet's picture.
    const Pixel corner{ pane.x - kRuler / 2, pane.y - kRuler / 2 };
    ASSERT_TRUE(Click(corner) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return GlobePixels(input.Capture(main), pane) == 0; }, 20000))
        << "the corner box keeps the globe";
    ASSERT_TRUE(StandsStill(main));
    shot = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-rulers-paper.png")) << input.Error();
    EXPECT_GT(WhitePixels(shot, pane), 10) << "the corner box shows no sheet";
    const PfImage paperShot = shot;
    KeepPart(shot, topRuler, "vozuruz-rulers-top-inches.png");
    const std::vector<int> inchTicks = MajorTicks(shot, pane);
    ASSERT_GE(inchTicks.size(), 4u) << "the top ruler in sheet units shows no four major ticks";
    for (size_t i = 2; i < inchTicks.size(); ++i)
        EXPECT_NEAR(inchTicks[i] - inchTicks[i - 1], inchTicks[1] - inchTicks[0], 1) << "major tick " << i;

    // A double click leaves it as it was.
    ASSERT_TRUE(input.DoubleClick(main, corner.x, corner.y) && input.Sync(main) && Away() && StandsStill(main))
        << input.Error();
    shot = input.Capture(main);
    EXPECT_EQ(GlobePixels(shot, pane), 0) << "the double click left the globe";
    EXPECT_GT(WhitePixels(shot, pane), 10) << "the double click took the sheet away";

    // Saved: the drawing holds paper space, and its sheet gives the scale
    // the feet were read at.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("rulers", saved));
    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
    EXPECT_EQ(dwg->Variables().PaperSpace, 1);
    // The sheet's world box, its sheet size over the drawing scale.
    const KtGeBox3d sheetBox = dwg->Variables().DrawingSheet;
    const double worldWidth = sheetBox.Max().x - sheetBox.Min().x;
    const double worldHeight = sheetBox.Max().y - sheetBox.Min().y;
    ASSERT_GT(worldWidth, 0);
    EXPECT_NEAR(worldWidth, dwg->Variables().SheetSize.x / dwg->Variables().DrawingScale, 1e-6 * worldWidth);
    const double scale = (sheet.inside.width + 1) / worldWidth;
    // The labels beside the major ticks: the feet of the world x each
    // tick's column stands for at the sheet's place and scale on the
    // screen (its edge at the sheet's left x), and in sheet units the
    // sheet inches of it.
    const double sheetScale = dwg->Variables().DrawingScale;
    const auto worldAt = [&](int column) { return sheetBox.Min().x + (column - (sheet.inside.x - 1)) / scale; };
    ASSERT_NO_FATAL_FAILURE(ExpectLabels(firstShot, pane, feetTicks, [&](int column) { return worldAt(column) / 12; },
        '\'', "feet"));
    ASSERT_NO_FATAL_FAILURE(ExpectLabels(paperShot, pane, inchTicks,
        [&](int column) { return worldAt(column) * sheetScale; }, '"', "sheet inches"));

    // The corner box again: world units for the rest.
    ASSERT_TRUE(Click(corner) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return GlobePixels(input.Capture(main), pane) > 10; }, 20000))
        << "the corner box does not show the globe again";

    // The split box above the vertical scroll bar dragged to the pane's
    // middle: two panes, the upper showing the sheet's top left where it was.
    const Box paper = Paper(input.Capture(main), pane);
    ASSERT_TRUE(DragBy({ barX, pane.y - kRuler + 3 }, { barX, pane.y + pane.height / 2 }) && Away())
        << input.Error();
    std::vector<Box> panes;
    ASSERT_TRUE(WaitForPanes(2, panes)) << "the split box makes " << Panes().size() << " panes, not two";
    shot = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-split-two.png")) << input.Error();
    const Box upper = Paper(shot, panes[0]);
    EXPECT_NEAR(upper.x, paper.x, 2);
    EXPECT_NEAR(upper.y, paper.y, 2);

    // The other split box, left of the horizontal scroll bar, dragged to
    // the middle: four panes, each with its rulers and scroll bars.
    const int barY = BarCentre(shot, panes[1], false);
    ASSERT_GE(barY, 0) << "the lower pane has no horizontal scroll bar";
    ASSERT_TRUE(DragBy({ pane.x - kRuler + 3, barY }, { pane.x + pane.width / 2, barY }) && Away()) << input.Error();
    const bool four = WaitForPanes(4, panes);
    if (!four) {
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-split-not-four.png")) << input.Error();
    }
    ASSERT_TRUE(four) << "the split box makes " << Panes().size() << " panes, not four";
    shot = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-split-four.png")) << input.Error();
    for (size_t i = 0; i < panes.size(); ++i)
        EXPECT_TRUE(HasRulersAndBars(shot, panes[i])) << "pane " << i << " lacks a ruler or a scroll bar";

    // From the top left, the next-pane button makes top right, bottom
    // right, bottom left and top left active, its triangle pointing at each.
    const int right = panes[0].x + panes[0].width, bottom = panes[0].y + panes[0].height;
    const Box button = DarkBox(shot, right, bottom, panes[1].x - kRuler, panes[2].y - kRuler);
    ASSERT_GE(button.width, 6) << "no next-pane button where the top left pane's scroll bars cross";
    EXPECT_EQ(button.width, button.height) << "the next-pane button's triangle is not square";
    EXPECT_TRUE(PointsAt(shot, button, false, false)) << "the next-pane button does not point at the top left pane";
    struct Turn {
        bool right, bottom;
        const char* name;
    };
    for (const Turn& t : { Turn{ true, false, "top right" }, Turn{ true, true, "bottom right" },
             Turn{ false, true, "bottom left" }, Turn{ false, false, "top left" } }) {
        ASSERT_TRUE(Click({ button.CentreX(), button.CentreY() }) && Away()) << input.Error();
        EXPECT_TRUE(input.WaitFor([&] { return PointsAt(input.Capture(main), button, t.right, t.bottom); }, 20000))
            << "the next-pane button does not point at the " << t.name << " pane";
        KeepPart(input.Capture(main), button, (std::string("vozuruz-next-pane-") + t.name + ".png").c_str());
    }

    // The top split bar dragged off the top: the lower row grows over the
    // freed space at the same scale, the sheet where it was.
    const Box lowerPaper = Paper(shot, panes[2]);
    // The bar of 7 pixels between the upper row's scroll bars and the
    // lower row's ruler.
    const int rowBarY = panes[2].y - kRuler - 4;
    ASSERT_TRUE(DragBy({ panes[0].CentreX(), rowBarY }, { panes[0].CentreX(), pane.y - kRuler - 40 }) && Away())
        << input.Error();
    ASSERT_TRUE(WaitForPanes(2, panes)) << "the row bar off the top leaves " << Panes().size() << " panes, not two";
    shot = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-split-row-gone.png")) << input.Error();
    EXPECT_EQ(panes[0].y, pane.y) << "the lower row does not take the freed space";
    const Box grown = Paper(shot, panes[0]);
    EXPECT_NEAR(grown.x, lowerPaper.x, 1);
    EXPECT_NEAR(grown.y + grown.height, lowerPaper.y + lowerPaper.height, 1) << "the sheet's foot moved";

    // Page Down in the left pane moves the sheet up by a scroll page, or to
    // the range's end when that is nearer: the page of the pane's height
    // over three times the sheet's (the scroll extents of an empty drawing
    // are its sheet), less one unit, over the rest of the range, of the
    // range less the pane's height.
    const Box left = panes[0];
    const double vh = left.height / scale, h = worldHeight;
    const double page = std::max(2.0, std::min(std::floor(kScrollRange * vh / (kScrollFactor * h)), kScrollRange));
    const double moved = (page - 1) / (kScrollRange - (page - 1)) * (kScrollFactor * h - vh) * scale;
    ASSERT_TRUE(Click({ left.CentreX(), left.y + left.height - 10 }) && Away() && StandsStill(main)) << input.Error();
    const PfImage keyShot = input.Capture(main);
    const Box beforeKey = Paper(keyShot, left);
    const int leftBarX = BarCentre(keyShot, left, true);
    ASSERT_GE(leftBarX, 0) << "the left pane has no vertical scroll bar";
    int thumbBefore = 0;
    ASSERT_GE(ThumbRun(keyShot, leftBarX, left.y, left.height, true, &thumbBefore), 10)
        << "the left pane's scroll bar shows no thumb";
    ASSERT_TRUE(input.MoveTo(main, left.CentreX(), left.y + left.height - 10) && input.Key("Page_Down") && Away())
        << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        return Paper(input.Capture(main), left).y + Paper(input.Capture(main), left).height
            != beforeKey.y + beforeKey.height;
    }, 20000)) << "Page Down does not move the sheet";
    ASSERT_TRUE(StandsStill(main));
    shot = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-page-down.png")) << input.Error();
    const Box afterKey = Paper(shot, left);
    // A page goes no further than the range's end, where the view's foot
    // lies a sheet's height below the sheet.
    const double toEnd = (beforeKey.y + beforeKey.height) - (left.y + left.height - h * scale);
    EXPECT_NEAR((beforeKey.y + beforeKey.height) - (afterKey.y + afterKey.height), std::min(moved, toEnd), 1)
        << "page " << page << " of the pane's " << vh << " inches over the sheet's " << h << ", " << toEnd
        << " pixels to the range's end";

    // The thumb follows the sheet down its bar.
    int thumbStart = 0;
    const int thumbX = BarCentre(shot, left, true);
    ASSERT_GE(thumbX, 0) << "the left pane has no vertical scroll bar";
    const int thumb = ThumbRun(shot, thumbX, left.y, left.height, true, &thumbStart);
    ASSERT_GE(thumb, 10) << "the left pane's scroll bar shows no thumb";
    EXPECT_GT(thumbStart, thumbBefore + 5) << "the thumb stayed where it was after Page Down";

    // The thumb dragged to the end and released: the view's foot at the
    // range's, a sheet's height below the sheet.
    const int grab = left.y + thumbStart + thumb / 2;
    ASSERT_TRUE(DragBy({ thumbX, grab }, { thumbX, left.y + left.height + 40 }) && Away()) << input.Error();
    ASSERT_TRUE(StandsStill(main));
    shot = input.Capture(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-thumb-end.png")) << input.Error();
    const Box end = Paper(shot, left);
    EXPECT_NEAR(end.y + end.height, left.y + left.height - h * scale, 2) << "the thumb's end is not the range's";
}

} // namespace
