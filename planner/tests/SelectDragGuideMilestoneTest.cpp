// Selecting by polygon and by fence in the built planner, as a new user on
// an empty home with the starter catalogue, through real input only. Beds A
// and B are drawn side by side (Polygon Rectangle), a line L under them, and
// a starter tree from the Symbol Explorer is placed inside A. Edit > Select
// > Select in Polygon, four clicks around A and the tree (the polygon's
// right side crossing B) and a right click select exactly A and the tree,
// shown in the selection's highlight; Shift at the right click of a second
// polygon around B adds B. Select by Fence across L and B's left edge then
// selects exactly L and B: Delete removes those two, which the drawing
// saved then lacks as the native reader finds it, and Ctrl+Z brings them
// back at their coordinates. The planner started again opens the saved
// drawing by File > Open; there Select Marquee keeps an irregular marquee,
// which stays drawn, dotted, once its command has ended and lights Edit >
// Select > Start Selection, and Select by Window a rectangular one, drawn
// dotted: Start Selection clears each.
//
// The session goes on in a second start on the test's keys: L and B
// selected by the fence, a press inside their grips and a drag of 100
// pixels moves them by one displacement, Ctrl copies them, and one Ctrl+Z
// each brings back the exact coordinates. The guides' bar takes 48" (48
// inches; a bare number is feet) for a centre-radius guide placed below a
// horizontal one, and a line snapped to the grid and clicked a pixel off
// their crossing ends on it. The UCS bar's Rotate Z of 30 turns the grid, a
// line snapped on it lies on the turned grid, and the table's "World" turns
// it back. Saved, left, started again and opened by File > Open, the drawing
// holds all of it as the native reader finds it. Apart, on its own drawing:
// the about grip's menu moves the selection's pivot where clicked; a second
// drawing opened beside the first and the two tiled, a Ctrl-drag copies A
// into it; and a paver area drawn and saved keeps its greenhouse Area and
// Perimeter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGeExtent.h"
#include "platform/PfImage.h"
#include "geometry/records/KtGeGuides.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/vozuruz/VozuruzSymbols.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/db/HvDbSchema.h"
#include "util/sql/CSql.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Edit > Select and its polygon and fence rows, as resources/vozuruz/menus.txt
// lists them.
constexpr MenuRow kSelectPopup{ 8, 3 };
constexpr MenuRow kSelectInPolygon{ 2, 0 };
constexpr MenuRow kSelectByFence{ 3, 0 };
constexpr MenuRow kSelectByWindow{ 5, 1 };
constexpr MenuRow kSelectMarquee{ 6, 1 };
constexpr MenuRow kStartSelection{ 7, 1 };
// Draw > Pavers > Paver Rectangle.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverRectangle{ 5, 1 };

// A box of the view's fractions.
struct Frac {
    double x0, y0, x1, y1;
};
// A and B side by side, L under both; the tree at A's middle.
constexpr Frac kBedA{ 0.15, 0.25, 0.42, 0.62 };
constexpr Frac kBedB{ 0.55, 0.25, 0.82, 0.62 };
constexpr double kLineY = 0.78;
constexpr double kLineX0 = 0.15, kLineX1 = 0.82;

class VozuruzSelectMilestone : public VozuruzBarsPlanner {
protected:
    VozuruzSelectMilestone() : VozuruzBarsPlanner("vozuruz-select") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }

    Pixel Corner(const Frac& f, bool first) const { return first ? At(f.x0, f.y0) : At(f.x1, f.y1); }
    Pixel Middle(const Frac& f) const { return At((f.x0 + f.x1) / 2, (f.y0 + f.y1) / 2); }
    Pixel TopMiddle(const Frac& f) const { return At((f.x0 + f.x1) / 2, f.y0); }
    Pixel LineMiddle() const { return At((kLineX0 + kLineX1) / 2, kLineY); }

    // The selection's highlight (magenta) within reach of p.
    static int HighlightNear(const PfImage& shot, Pixel p, int reach)
    {
        int n = 0;
        for (int y = p.y - reach; y <= p.y + reach; ++y)
            for (int x = p.x - reach; x <= p.x + reach; ++x) {
                const PfRgba c = shot.Pixel(x, y);
                n += c.a != 0 && c.r > 180 && c.b > 180 && c.g < 120;
            }
        return n;
    }
    // Waits until the points of selected show the highlight and those of
    // others none; the picture is kept as shot.
    bool ShowsSelection(const std::vector<Pixel>& selected, const std::vector<Pixel>& others, const char* shot)
    {
        const bool shown = input.WaitFor([&] {
            const PfImage picture = input.Capture(main);
            for (const Pixel& p : selected)
                if (HighlightNear(picture, p, 6) == 0)
                    return false;
            for (const Pixel& p : others)
                if (HighlightNear(picture, p, 6) != 0)
                    return false;
            return true;
        }, 30000);
        EXPECT_TRUE(input.KeepScreenshot(main, shot)) << input.Error();
        return shown;
    }
    // The drawn pixels along the side from a to b, every other pixel.
    int InkAlong(Pixel a, Pixel b)
    {
        const PfImage shot = input.Capture(main);
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 2;
        int ink = 0;
        for (int i = 0; i <= steps; ++i)
            ink += ShapeInkNear(shot, a.x + (b.x - a.x) * i / std::max(steps, 1), a.y + (b.y - a.y) * i / std::max(steps, 1), 1) > 0;
        return ink;
    }
    // Waits until the side from a to b shows the marquee's dots (shown) or
    // nothing (not shown).
    bool MarqueeAlong(Pixel a, Pixel b, bool shown)
    {
        return input.WaitFor([&] { return shown ? InkAlong(a, b) >= 5 : InkAlong(a, b) == 0; }, 20000);
    }
    // Start Selection clears the marquee, once the command has ended.
    bool ClearMarquee(const char* shot)
    {
        return NoCommandPrompts() && PickFromMenu("Alt+E", { kSelectPopup, kStartSelection }, shot) && MenusClosed();
    }
    // A command of Edit > Select, once it prompts.
    bool Select(const MenuRow& row, const char* shot)
    {
        return NoCommandPrompts() && PickFromMenu("Alt+E", { kSelectPopup, row }, shot) && MenusClosed()
            && CommandPrompts();
    }
    // Vertices clicked, each once the planner has taken the one before, and
    // the right click that finishes them (with Shift held when asked).
    bool Vertices(const std::vector<Pixel>& points, bool shift = false)
    {
        for (const Pixel& p : points)
            if (!Click(p))
                return false;
        if (shift && !(input.KeyDown("Shift") && input.Sync(main)))
            return false;
        const Pixel& last = points.back();
        const bool right = Click({ last.x + 30, last.y + 30 }, 3);
        if (shift && !(input.KeyUp("Shift") && input.Sync(main)))
            return false;
        return right && NoCommandPrompts();
    }

    // The starter library's first tree made current in the Symbol Explorer
    // and placed by a click at p.
    void PlaceStarterTree(Pixel p)
    {
        const PfXWindow explorer = OpenSymbolExplorer("select-menu-explorer.png");
        ASSERT_NE(explorer, 0u) << "Options > Symbols > Symbol Explorer opens no \"Symbol Explorer\"";
        const PfXRect box = input.Geometry(explorer);
        const int listRight = box.width - 140;
        Box first{ 0, 0, 0, 0 };
        const bool listed = input.WaitFor([&] {
            const PfImage shot = input.Capture(explorer);
            std::vector<Box> pictures;
            for (const Box& b : ColourPatches(shot, { box.width / 4, 40, listRight - box.width / 4, box.height - 70 }))
                if (b.width >= 20 && b.height >= 20 && b.width <= 60 && b.height <= 60 && std::abs(b.width - b.height) <= 8)
                    pictures.push_back(b);
            if (pictures.empty())
                return false;
            first = *std::min_element(pictures.begin(), pictures.end(),
                [](const Box& a, const Box& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
            return true;
        }, 30000);
        EXPECT_TRUE(input.KeepScreenshot(explorer, "select-explorer-trees.png")) << input.Error();
        ASSERT_TRUE(listed) << "the explorer's list shows no tree's picture";
        ASSERT_TRUE(input.Click(explorer, first.CentreX(), first.CentreY()) && input.Sync(explorer)) << input.Error();
        std::vector<Word> words;
        const ExplorerButtons buttons = WaitForExplorerButtons(input, explorer, folder.Path() / "explorer-buttons", words);
        ASSERT_TRUE(buttons.setCurrent && buttons.close) << "no Set Current or Close reads: " << TextOf(words);
        ASSERT_TRUE(input.Click(explorer, buttons.setCurrent->x + buttons.setCurrent->width / 2,
            buttons.setCurrent->y + buttons.setCurrent->height / 2) && input.Sync(explorer)) << input.Error();
        ASSERT_TRUE(input.Click(explorer, buttons.close->x + buttons.close->width / 2,
            buttons.close->y + buttons.close->height / 2)) << input.Error();
        ASSERT_TRUE(input.WaitForWindowGone(kExplorerTitle, 20000)) << "Close does not close the explorer";
        ASSERT_TRUE(input.Sync(main)) << input.Error();
        ASSERT_TRUE(Click(p) && Away()) << input.Error();
        ASSERT_TRUE(input.WaitFor([&] { return ShapeInkNear(input.Capture(main), p.x, p.y, 12) > 20; }, 60000))
            << "the click placed no tree";
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    }

    // Beds A and B by Draw > Drawing > Polygons > Polygon Rectangle, two
    // corners each; L by Line Single.
    void DrawBedsAndLine()
    {
        ASSERT_TRUE(NoCommandPrompts() && Keys({ "Alt+D", "d", "o", "p", "Return" }) && CommandPrompts()) << input.Error();
        ASSERT_TRUE(Click(Corner(kBedA, true)) && Click(Corner(kBedA, false))) << input.Error();
        ASSERT_TRUE(Click(Corner(kBedB, true)) && Click(Corner(kBedB, false)) && Away()) << input.Error();
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
        ASSERT_TRUE(NoCommandPrompts() && PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, "select-menu-line.png")
            && MenusClosed() && CommandPrompts());
        ASSERT_TRUE(Click(At(kLineX0, kLineY)) && Click(At(kLineX1, kLineY)) && Away()) << input.Error();
        ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
        EXPECT_TRUE(InkShows({ TopMiddle(kBedA), TopMiddle(kBedB), LineMiddle() })) << "the beds and the line do not show";
    }
    // A fence down across L, between the beds, then right across B's left
    // edge: exactly L and B selected, A and the points of others not.
    void FenceLAndB(std::vector<Pixel> others, const char* shot)
    {
        const Pixel f0 = At((kBedA.x1 + kBedB.x0) / 2, 0.92), f1 = At((kBedA.x1 + kBedB.x0) / 2, 0.45),
                    f2 = At(kBedB.x0 + 0.06, 0.45);
        others.push_back(TopMiddle(kBedA));
        // A fence a busy machine's menu did not start (the selection before
        // it still shown, the command's prompt never seen) is drawn again
        // once; the second must select.
        for (int attempt = 0;; ++attempt) {
            ASSERT_TRUE(Select(kSelectByFence, "select-menu-fence.png"));
            ASSERT_TRUE(Vertices({ f0, f1, f2 })) << "Select by Fence does not end at the right click";
            const bool exact = ShowsSelection({ TopMiddle(kBedB), LineMiddle() }, others, shot);
            if (exact)
                break;
            ASSERT_LT(attempt, 1) << "the fence does not select exactly L and B";
            ASSERT_TRUE(Keys({ "Escape" }) && NoCommandPrompts()) << input.Error();
        }
    }

    // What the native reader finds in the drawing saved at path: its polys,
    // lines and inserts.
    struct Read {
        std::vector<KtGeExtent> polys;
        std::vector<KtDbLine*> lines;
        std::vector<KtGePoint3d> inserts;
        size_t entities = 0;
        std::unique_ptr<KtDwg> dwg;
    };
    Read ReadBack(const fs::path& path)
    {
        Read out;
        out.dwg = ReadDrawing(path);
        if (!out.dwg)
            return out;
        for (KtDbEntity* e : Entities(*out.dwg)) {
            ++out.entities;
            if (auto* poly = dynamic_cast<KtDbPoly*>(e)) {
                KtGeExtent extent;
                poly->GetExtent(extent);
                out.polys.push_back(extent);
            } else if (auto* line = dynamic_cast<KtDbLine*>(e)) {
                out.lines.push_back(line);
            } else if (auto* insert = dynamic_cast<KtDbInsert*>(e)) {
                out.inserts.push_back(insert->position());
            }
        }
        return out;
    }
    // Whether extent spans the box of the two world points, within reach.
    static bool Spans(const KtGeExtent& extent, Point a, Point b, double reach)
    {
        return std::fabs(extent.Min().x - std::min(a.x, b.x)) <= reach && std::fabs(extent.Max().x - std::max(a.x, b.x)) <= reach
            && std::fabs(extent.Min().y - std::min(a.y, b.y)) <= reach && std::fabs(extent.Max().y - std::max(a.y, b.y)) <= reach;
    }
};

TEST_F(VozuruzSelectMilestone, PolygonAndFenceSelectExactlyWhatTheyEncloseAndCross)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    EXPECT_TRUE(input.KeepScreenshot(main, "select-started.png")) << input.Error();

    ASSERT_NO_FATAL_FAILURE(DrawBedsAndLine());

    // The tree inside A.
    const Pixel tree = Middle(kBedA);
    ASSERT_NO_FATAL_FAILURE(PlaceStarterTree(tree));
    EXPECT_TRUE(input.KeepScreenshot(main, "select-drawn.png")) << input.Error();

    // The placed tree is selected: a click on the empty sheet clears that
    // first.
    ASSERT_TRUE(NoCommandPrompts() && Click(At(0.5, 0.08)) && Away()) << input.Error();
    EXPECT_TRUE(ShowsSelection({}, { TopMiddle(kBedA), tree, TopMiddle(kBedB), LineMiddle() }, "select-none.png"))
        << "a click on the empty sheet leaves something selected";

    // Four clicks around A and the tree, the right side through B.
    const Pixel a = Corner(kBedA, true), b = Corner(kBedA, false);
    const int margin = 30;
    const Pixel bLeft = At(kBedB.x0, 0.5);
    ASSERT_TRUE(Select(kSelectInPolygon, "select-menu-in-polygon.png"));
    ASSERT_TRUE(Vertices({ { a.x - margin, a.y - margin }, { bLeft.x + margin, a.y - margin }, { bLeft.x + margin, b.y + margin },
        { a.x - margin, b.y + margin } })) << "Select in Polygon does not end at the right click";
    EXPECT_TRUE(ShowsSelection({ TopMiddle(kBedA), tree }, { TopMiddle(kBedB), LineMiddle() }, "select-in-polygon.png"))
        << "the polygon does not select exactly A and the tree";
    // The polygon's rubber band is gone with the command: nothing is left
    // along its first side, above A on the empty sheet.
    EXPECT_TRUE(InkShows({}, { { (a.x + bLeft.x) / 2, a.y - margin } })) << "the polygon's first side stays drawn";

    // Shift and a polygon around B add B.
    const Pixel c = Corner(kBedB, true), d = Corner(kBedB, false);
    ASSERT_TRUE(Select(kSelectInPolygon, "select-menu-in-polygon-again.png"));
    ASSERT_TRUE(Vertices({ { c.x - margin / 2, c.y - margin }, { d.x + margin, c.y - margin }, { d.x + margin, d.y + margin / 2 },
        { c.x - margin / 2, d.y + margin / 2 } }, true)) << "the second polygon does not end at the right click";
    EXPECT_TRUE(ShowsSelection({ TopMiddle(kBedA), tree, TopMiddle(kBedB) }, { LineMiddle() }, "select-in-polygon-shift.png"))
        << "Shift and a polygon around B do not add B";

    // A fence down across L, between the beds, then right across B's left edge.
    ASSERT_NO_FATAL_FAILURE(FenceLAndB({ tree }, "select-fence.png"));

    // Delete takes exactly those two: the drawing saved then holds A and the
    // tree alone.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Delete" })) << input.Error();
    ASSERT_TRUE(InkShows({ TopMiddle(kBedA) }, { TopMiddle(kBedB), LineMiddle() })) << "Delete leaves B or L";
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Selected", saved));
    Point wa0, wa1, wb0, wb1, wl0, wl1, wt;
    double pixel = 0;
    {
        Read read = ReadBack(saved);
        ASSERT_TRUE(read.dwg) << "the native reader refuses " << saved;
        MapSheet(read.dwg->Variables().DrawingSheet);
        wa0 = World(Corner(kBedA, true)), wa1 = World(Corner(kBedA, false));
        wb0 = World(Corner(kBedB, true)), wb1 = World(Corner(kBedB, false));
        wl0 = World(At(kLineX0, kLineY)), wl1 = World(At(kLineX1, kLineY));
        wt = World(tree);
        // A click lands within a pixel, and the planner's grid of a foot may
        // move it by half a foot.
        pixel = std::max(perPixelX, perPixelY);
        const double reach = 2 * pixel + kPlannerGrid / 2;
        EXPECT_EQ(read.entities, 2u);
        ASSERT_EQ(read.polys.size(), 1u);
        EXPECT_TRUE(Spans(read.polys[0], wa0, wa1, reach)) << "the poly left is not A";
        EXPECT_TRUE(read.lines.empty());
        ASSERT_EQ(read.inserts.size(), 1u);
        EXPECT_NEAR(read.inserts[0].x, wt.x, reach);
        EXPECT_NEAR(read.inserts[0].y, wt.y, reach);
    }

    // Ctrl+Z brings L and B back: saved again, the reader finds all four.
    ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Ctrl+z" })) << input.Error();
    ASSERT_TRUE(InkShows({ TopMiddle(kBedA), TopMiddle(kBedB), LineMiddle() })) << "Ctrl+Z does not bring B and L back";
    ASSERT_TRUE(Keys({ "Ctrl+s" })) << input.Error();
    {
        std::unique_ptr<KtDwg> dwg;
        size_t count = 0;
        ASSERT_TRUE(input.WaitFor([&] {
            dwg = ReadDrawing(saved);
            count = dwg ? Entities(*dwg).size() : 0;
            return count == 4;
        }, 30000)) << "the drawing saved after Ctrl+Z holds " << count << " entities";
        Read read = ReadBack(saved);
        const double reach = 2 * pixel + kPlannerGrid / 2;
        ASSERT_EQ(read.polys.size(), 2u);
        ASSERT_EQ(read.lines.size(), 1u);
        EXPECT_EQ(read.inserts.size(), 1u);
        const bool aFirst = read.polys[0].Min().x < read.polys[1].Min().x;
        EXPECT_TRUE(Spans(read.polys[aFirst ? 0 : 1], wa0, wa1, reach)) << "A is not where it was drawn";
        EXPECT_TRUE(Spans(read.polys[aFirst ? 1 : 0], wb0, wb1, reach)) << "B is not where it was drawn";
        const KtGePoint3d s = read.lines[0]->startPoint(), e = read.lines[0]->endPoint();
        EXPECT_NEAR(std::min(s.x, e.x), wl0.x, reach);
        EXPECT_NEAR(std::max(s.x, e.x), wl1.x, reach);
        EXPECT_NEAR(s.y, wl0.y, reach);
        EXPECT_NEAR(e.y, wl1.y, reach);
    }
    ASSERT_NO_FATAL_FAILURE(Exit());

    // A second start opens it by File > Open.
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Away() && Keys({ "Alt+F", "o" })) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open box";
    ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
    ASSERT_TRUE(input.Type(saved.filename().string()) && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Selected") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(Away() && FindStillSheet()) << "the opened drawing shows no sheet";
    EXPECT_TRUE(input.KeepScreenshot(main, "select-opened.png")) << input.Error();

    // Select Marquee: four clicks and a right click keep an irregular one,
    // which lights Start Selection (a greyed row would leave the menu open);
    // Start Selection clears it.
    const Pixel i0 = At(0.30, 0.06), i1 = At(0.70, 0.06), i2 = At(0.66, 0.18), i3 = At(0.34, 0.18);
    ASSERT_TRUE(Select(kSelectMarquee, "select-menu-marquee.png"));
    ASSERT_TRUE(Vertices({ i0, i1, i2, i3 })) << "Select Marquee does not end at the right click";
    // The marquee stays drawn, dotted, once the command has ended and the
    // pointer has gone.
    const Pixel iTop0{ At(0.35, 0.06).x, i0.y }, iTop1{ At(0.65, 0.06).x, i0.y };
    ASSERT_TRUE(Away()) << input.Error();
    EXPECT_TRUE(MarqueeAlong(iTop0, iTop1, true)) << "the irregular marquee is not drawn once its command ended";
    EXPECT_TRUE(input.KeepScreenshot(main, "select-irregular-marquee.png")) << input.Error();
    ASSERT_TRUE(ClearMarquee("select-menu-start-selection-irregular.png")) << "Start Selection is not lit by the irregular marquee";
    EXPECT_TRUE(MarqueeAlong(iTop0, iTop1, false)) << "Start Selection leaves the irregular marquee drawn";

    // Select by Window: a rectangle dragged above the beds becomes the
    // drawing's marquee, drawn dotted; Start Selection clears it.
    const Pixel m0 = At(0.30, 0.07), m1 = At(0.70, 0.17);
    const Pixel top0{ At(0.35, 0.07).x, m0.y }, top1{ At(0.65, 0.07).x, m0.y };
    ASSERT_TRUE(MarqueeAlong(top0, top1, false)) << "the sheet above the beds is not empty";
    ASSERT_TRUE(Select(kSelectByWindow, "select-menu-window.png"));
    ASSERT_TRUE(DragBy(m0, m1) && Away() && NoCommandPrompts()) << input.Error();
    EXPECT_TRUE(MarqueeAlong(top0, top1, true)) << "the window's marquee is not drawn";
    EXPECT_TRUE(input.KeepScreenshot(main, "select-window-marquee.png")) << input.Error();
    ASSERT_TRUE(ClearMarquee("select-menu-start-selection.png")) << input.Error();
    EXPECT_TRUE(MarqueeAlong(top0, top1, false)) << "Start Selection leaves the marquee drawn";

    ASSERT_NO_FATAL_FAILURE(Exit());
}


// A paver area drawn by two clicks on grid points and saved: the drawing's
// greenhouse, keyed by its path, holds one item, the area with the Area and
// Perimeter of the rectangle the clicked corners span.
TEST_F(VozuruzSelectMilestone, APaverAreaDrawnAndSavedKeepsItsGreenhouseAreaAndPerimeter)
{
    constexpr double kWidth = 144, kDepth = 84;
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Pavers", saved));
    double left = 0, bottom = 0;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        left = std::ceil((paper.Min().x + kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
        bottom = std::ceil((paper.Min().y + kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
    }
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, "select-menu-paver-rectangle.png") && MenusClosed());
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the paver's pick: " << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    const Pixel a = Screen({ left, bottom }), b = Screen({ left + kWidth, bottom + kDepth });
    ASSERT_TRUE(Click(a) && Click(b) && Away()) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        return ShapeInkNear(shot, (a.x + b.x) / 2, a.y) > 0 && ShapeInkNear(shot, a.x, (a.y + b.y) / 2) > 0;
    }, 20000)) << "the paver area does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "select-paver-drawn.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();

    // The clicked corners, as the native reader finds the saved area.
    std::unique_ptr<KtDwg> dwg;
    ASSERT_TRUE(input.WaitFor([&] {
        dwg = ReadDrawing(saved);
        return dwg && !Entities(*dwg).empty();
    }, 60000)) << "Ctrl+S saved no paver area";
    ASSERT_EQ(Entities(*dwg).size(), 1u);
    auto* area = dynamic_cast<KtDbPoly*>(Entities(*dwg).front());
    ASSERT_NE(area, nullptr) << "the saved drawing holds no paver area";
    KtGeExtent extent;
    ASSERT_TRUE(area->GetExtent(extent));
    EXPECT_NEAR(extent.Min().x, left, 1e-9);
    EXPECT_NEAR(extent.Min().y, bottom, 1e-9);
    EXPECT_NEAR(extent.Max().x, left + kWidth, 1e-9);
    EXPECT_NEAR(extent.Max().y, bottom + kDepth, 1e-9);

    // The greenhouse the save wrote beside the file: its rows follow the
    // file by a moment.
    CSqlConnection greenhouse;
    greenhouse.SetDatabaseFile(
        (fs::path(data) / "Halvern" / "Verdigo" / "Database" / HvDbSchema::FileName(HvDbSchema::eDatabase::Greenhouse)).string(),
        false);
    greenhouse.Open();
    struct Item {
        double perimeter = 0, area = 0;
    };
    const auto items = [&] {
        CSqlCommand cmd("select i.Perimeter, i.Area from GreenhouseItems i join Greenhouses g"
                        " on g.GreenhouseID = i.GreenhouseID where g.SourcePath = @P order by i.GreenhouseItemID",
            greenhouse);
        cmd.AddParameter("@P", saved.string());
        CSqlDataReader r = cmd.ExecuteQuery();
        std::vector<Item> out;
        while (r.Read())
            out.push_back({ r.IsDBNull(0) ? 0.0 : r.GetDouble(0), r.IsDBNull(1) ? 0.0 : r.GetDouble(1) });
        return out;
    };
    std::vector<Item> stored;
    input.WaitFor([&] { return !(stored = items()).empty(); }, 20000);
    ASSERT_EQ(stored.size(), 1u) << "the greenhouse of " << saved << " holds other items than the paver area";
    // 144 x 84 in: 12,096 sq in, 456 in round.
    EXPECT_NEAR(stored[0].area, kWidth * kDepth, 1e-6);
    EXPECT_NEAR(stored[0].perimeter, 2 * (kWidth + kDepth), 1e-6);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// The session goes on: the selection dragged, copied and each taken back,
// its pivot moved, guides placed and a line snapped to their crossing, the
// grid turned by the UCS bar and a line snapped on it; all of it saved and
// found again after a second start.
class VozuruzSessionMilestone : public VozuruzSelectMilestone {
protected:
    // Ctrl+Shift+U opens the guides' bar, Ctrl+Shift+H and Ctrl+Shift+K
    // place a horizontal and a centre-radius guide, Ctrl+Shift+L draws a
    // line, Ctrl+Shift+Y opens the UCS bar.
    void WriteSettings()
    {
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\n"
               "U=string:EditGuides\nH=string:GuideLineHorizontal\nK=string:GuideCircleCenterRadius\n"
               "L=string:LineSingle\nY=string:UcsEdit\n";
    }
    // A Ctrl+Shift key with the pointer on the sheet at p, which gives the
    // drawing pane the keys.
    bool ShortCut(const char* key, Pixel p)
    {
        return input.MoveTo(main, p.x, p.y) && input.Sync(main) && input.Key(key) && input.Sync(main) && StandsStill(main);
    }
    static Point OnGrid(Point w)
    {
        return { std::round(w.x / kPlannerGrid) * kPlannerGrid, std::round(w.y / kPlannerGrid) * kPlannerGrid };
    }
    // The beds' extents, left to right, and the lines of the drawing saved
    // at path as their ends.
    struct Shapes {
        std::vector<KtGeExtent> beds;
        std::vector<std::array<double, 4>> lines;
        size_t entities = 0;
    };
    Shapes ShapesOf(const fs::path& path)
    {
        Shapes out;
        Read read = ReadBack(path);
        if (!read.dwg)
            return out;
        out.entities = read.entities;
        out.beds = read.polys;
        std::sort(out.beds.begin(), out.beds.end(), [](const KtGeExtent& a, const KtGeExtent& b) {
            return a.Min().x < b.Min().x || (a.Min().x == b.Min().x && a.Min().y < b.Min().y);
        });
        for (KtDbLine* l : read.lines)
            out.lines.push_back({ l->startPoint().x, l->startPoint().y, l->endPoint().x, l->endPoint().y });
        std::sort(out.lines.begin(), out.lines.end());
        return out;
    }
    // Ctrl+S, and the shapes of the saved drawing once test takes them;
    // the last ones read on timeout.
    Shapes SavedWhen(const fs::path& path, const std::function<bool(const Shapes&)>& test)
    {
        Shapes shapes;
        if (!(MainHasTheKeys() && Keys({ "Ctrl+s" })))
            return shapes;
        input.WaitFor([&] { return test(shapes = ShapesOf(path)); }, 60000);
        // The planner brings its plan up to date after the file is written.
        StandsStill(main);
        return shapes;
    }
    static bool Same(const KtGeExtent& a, const KtGeExtent& b)
    {
        return a.Min().x == b.Min().x && a.Min().y == b.Min().y && a.Max().x == b.Max().x && a.Max().y == b.Max().y;
    }
    // Whether to is from, B (its second bed) and its line moved by one
    // displacement (dx, dy) and A as it was.
    static bool MovedLAndB(const Shapes& from, const Shapes& to, double& dx, double& dy)
    {
        if (from.beds.size() != 2 || to.beds.size() != 2 || from.lines.size() != 1 || to.lines.size() != 1)
            return false;
        dx = to.lines[0][0] - from.lines[0][0];
        dy = to.lines[0][1] - from.lines[0][1];
        const auto same = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
        const KtGeExtent &b0 = from.beds[1], &b1 = to.beds[1];
        return Same(from.beds[0], to.beds[0]) && std::fabs(dx) > 1e-6 && same(to.lines[0][2] - from.lines[0][2], dx)
            && same(to.lines[0][3] - from.lines[0][3], dy) && same(b1.Min().x - b0.Min().x, dx)
            && same(b1.Max().x - b0.Max().x, dx) && same(b1.Min().y - b0.Min().y, dy) && same(b1.Max().y - b0.Max().y, dy);
    }
    static bool Exactly(const Shapes& a, const Shapes& b)
    {
        if (a.beds.size() != b.beds.size() || a.lines != b.lines)
            return false;
        for (size_t i = 0; i < a.beds.size(); ++i)
            if (!Same(a.beds[i], b.beds[i]))
                return false;
        return true;
    }
    // A press inside the selection's grips, between B and L, and a drag of
    // 100 pixels to the right, with Ctrl for a copy.
    bool DragInside(bool ctrl)
    {
        const Pixel p = At((kBedB.x0 + kBedB.x1) / 2, (kBedB.y1 + kLineY) / 2);
        if (ctrl && !(input.MoveTo(main, p.x, p.y) && input.KeyDown("Ctrl") && input.Sync(main)))
            return false;
        const bool dragged = input.Drag(main, p.x, p.y, p.x + 100, p.y, 1, 25) && input.Sync(main);
        if (ctrl && !(input.KeyUp("Ctrl") && input.Sync(main)))
            return false;
        return dragged && Away();
    }
    // The planner started on the test's keys, beds A and B and line L
    // drawn and saved as "Session", the screen mapped on its sheet.
    void StartDrawAndSave(fs::path& saved, Shapes& original)
    {
        WriteSettings();
        ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
        ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
        ASSERT_NO_FATAL_FAILURE(DrawBedsAndLine());
        ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
        ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Session", saved));
        ASSERT_TRUE(StandsStill(main)) << input.Error();
        {
            Read read = ReadBack(saved);
            ASSERT_TRUE(read.dwg) << "the native reader refuses " << saved;
            MapSheet(read.dwg->Variables().DrawingSheet);
        }
        original = ShapesOf(saved);
        ASSERT_EQ(original.beds.size(), 2u);
        ASSERT_EQ(original.lines.size(), 1u);
    }
    // The pivot of L and B selected: a right click on the about grip, at
    // the selection's middle, "Move reference point" and a click on the
    // empty sheet move the grips' about mark there.
    void MovePivot(const Shapes& original)
    {
        const double left = std::min(original.lines[0][0], original.lines[0][2]);
        const Point middle{ (left + original.beds[1].Max().x) / 2, (original.lines[0][1] + original.beds[1].Max().y) / 2 };
        Pixel about = Screen(middle);
        {
            Box handle;
            const bool shown = input.WaitFor([&] { return (handle = AboutMarkNear(input.Capture(main), about, 12)).width > 0; }, 20000);
            EXPECT_TRUE(input.KeepScreenshot(main, "session-about-grip.png")) << input.Error();
            ASSERT_TRUE(shown) << "the about mark does not show at the selection's middle";
            about = { handle.CentreX(), handle.CentreY() };
        }
        const Pixel pivot = At(0.68, 0.88);
        ASSERT_EQ(ShapeInkNear(input.Capture(main), pivot.x, pivot.y, 8), 0) << "the sheet where the pivot goes is not empty";
        const std::vector<PfXWindow> before = PopupsOnTop();
        ASSERT_TRUE(Click(about, 3)) << input.Error();
        const PfXWindow menu = PopupSince(before, 0, -1, 20000);
        ASSERT_NE(menu, 0u) << "a right click on the about grip opens no menu";
        const PfXRect rows = StillGeometry(menu);
        ASSERT_GT(rows.width, 0) << "the about grip's menu does not settle";
        ASSERT_TRUE(input.MoveTo(input.Root(), rows.x + 40, rows.y + MenuRow{ 0, 0 }.Centre()) && input.Sync(main)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(input.Root(), "session-about-menu.png")) << input.Error();
        ASSERT_TRUE(input.Click(input.Root(), rows.x + 40, rows.y + MenuRow{ 0, 0 }.Centre()) && input.Sync(main)) << input.Error();
        // The about move runs within Select: the status bar keeps its name.
        ASSERT_TRUE(MenusClosed() && StandsStill(main)) << "the about grip's menu stays open";
        ASSERT_TRUE(input.MoveTo(main, pivot.x + 20, pivot.y) && input.Sync(main) && StandsStill(main)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(main, "session-about-moving.png")) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, pivot.x, pivot.y) && input.Sync(main) && Click(pivot) && Away()) << input.Error();
        // The click snaps to the grid of a foot: the mark lies within half a
        // foot of it, and no longer at the middle.
        const int snapReach = int(std::ceil(kPlannerGrid / 2 / std::min(perPixelX, perPixelY))) + 6;
        EXPECT_TRUE(input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            return AboutMarkNear(shot, pivot, snapReach).width > 0 && AboutMarkNear(shot, about, 4).width == 0;
        }, 20000)) << "the about mark does not show where clicked";
        EXPECT_TRUE(input.KeepScreenshot(main, "session-pivot-moved.png")) << input.Error();
        ASSERT_TRUE(Click(At(0.5, 0.08)) && Away() && Keys({ "Escape" })) << input.Error();
    }
    // The about mark's yellow diamond within reach of p: its box, width 0
    // for none.
    static Box AboutMarkNear(const PfImage& shot, Pixel p, int reach)
    {
        return PixelBounds(shot, { p.x - reach, p.y - reach, 2 * reach + 1, 2 * reach + 1 },
            [](const PfRgba& c) { return c.r > 200 && c.g > 200 && c.b < 100; });
    }
};

// The about grip's menu: Move Reference Point and a click put the pivot
// there, and it stays when direct selection takes over again.
TEST_F(VozuruzSessionMilestone, TheAboutGripsMenuMovesThePivotWhereClicked)
{
    fs::path saved;
    Shapes original;
    ASSERT_NO_FATAL_FAILURE(StartDrawAndSave(saved, original));
    ASSERT_NO_FATAL_FAILURE(FenceLAndB({}, "session-fence-pivot.png"));
    ASSERT_NO_FATAL_FAILURE(MovePivot(original));
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// A second drawing opened by File > Open and the two windows tiled side by
// side: a Ctrl-drag of bed A into the second window copies it there by the
// displacement from the press to the drop, A staying. The second drawing
// saved is read back. The first drawing is brought forward by its tab
// before the windows are tiled.
TEST_F(VozuruzSessionMilestone, ACtrlDragIntoTheTiledSecondDrawingCopiesAAndAPlainDragMovesL)
{
    fs::path saved;
    Shapes original;
    ASSERT_NO_FATAL_FAILURE(StartDrawAndSave(saved, original));
    const KtGeBox3d here = paper;
    // A second drawing made as a user makes one: New on the tool bar, saved
    // as "Second", closed by its tab's close box; its sheet read from the
    // file.
    fs::path second;
    ASSERT_NO_FATAL_FAILURE(NewDrawingByTheButton());
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Second", second));
    KtGeBox3d there;
    {
        std::unique_ptr<KtDwg> written = ReadDrawing(second);
        ASSERT_TRUE(written) << "the native reader refuses the saved second drawing";
        there = written->Variables().DrawingSheet;
    }
    {
        // The active tab's close box ends the strip's last word.
        std::vector<Box> tabs;
        ASSERT_TRUE(input.WaitFor([&] { return (tabs = TabWords(input.Capture(main))).size() >= 2; }, 20000))
            << "the strip shows no two drawing tabs";
        const Box& last = tabs.back();
        ASSERT_TRUE(input.Click(main, last.x + last.width - 4, last.CentreY()) && input.Sync(main)) << input.Error();
    }
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Session") != std::string::npos; }, 20000))
        << "the close box leaves " << input.Title(main);
    const KtGeExtent& a = original.beds[0];
    const Point aTop{ (a.Min().x + a.Max().x) / 2, a.Max().y };

    // The first drawing brought forward by its tab (the strip's first) when
    // another is the active one, its sheet mapped, what lies at on selected
    // by a click, then the windows tiled. The grips show in the active
    // drawing's window only.
    const auto selectAndTile = [&](Point on, const char* shot) {
        if (input.Title(main).find("Session") == std::string::npos) {
            // The strip lies above the drawing window the whole frame shows.
            ASSERT_TRUE(FindStillSheet()) << "the frame shows no drawing";
            std::vector<Box> tabs;
            const bool two = input.WaitFor([&] { return (tabs = TabWords(input.Capture(main))).size() >= 2; }, 20000);
            if (!two)
                input.KeepScreenshot(main, "session-no-two-tabs.png");
            ASSERT_TRUE(two) << "the strip shows no two drawing tabs";
            ASSERT_TRUE(input.Click(main, tabs.front().CentreX(), tabs.front().CentreY()) && input.Sync(main)) << input.Error();
            ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Session") != std::string::npos; }, 20000))
                << "the first tab does not bring the first drawing forward: " << input.Title(main);
        }
        ASSERT_TRUE(Away() && FindStillSheet()) << "the first drawing shows no sheet";
        // L across the sheet hides its bottom edge from FindSheet: the pane
        // shows the drawing at one scale across and up.
        MapSheet(here);
        perPixelY = perPixelX;
        ASSERT_TRUE(Click(Screen(on)) && Away()) << input.Error();
        ASSERT_TRUE(PickFromMenu("Alt+W", { MenuRow{ 2, 0 } }, "session-window-menu.png") && MenusClosed()) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << input.Error();
        EXPECT_TRUE(input.KeepScreenshot(main, shot)) << input.Error();
    };
    // Each tiled half mapped on its drawing's sheet; the first drawing's is
    // the one whose grips show.
    struct Mapped {
        Sheet sheet;
        KtGeBox3d paper;
        double x = 0, y = 0;
    };
    const auto mapHalf = [&](bool left, const KtGeBox3d& box, Mapped& out) {
        if (!MapHalfSheet(left, box))
            return false;
        out = { sheet, paper, perPixelX, perPixelY };
        return true;
    };
    const auto use = [&](const Mapped& m) {
        sheet = m.sheet;
        paper = m.paper;
        perPixelX = m.x;
        perPixelY = m.y;
    };
    bool sessionLeft = false;
    Mapped source, target;
    const auto findHalves = [&] {
        const bool oneSide = input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            const Box left = GripsIn(shot, true), right = GripsIn(shot, false);
            sessionLeft = left.width > 0;
            return (left.width > 0) != (right.width > 0);
        }, 20000);
        ASSERT_TRUE(oneSide) << "the tiled windows do not show the selection in one of them";
        ASSERT_TRUE(mapHalf(sessionLeft, here, source)) << "the first drawing's window shows no sheet";
        ASSERT_TRUE(mapHalf(!sessionLeft, there, target)) << "the second drawing's window shows no sheet";
        use(source);
    };
    // The displacement from the press in the first window to the drop in
    // the second, in drawing units, and how far the drop may snap from it:
    // a few pixels and half the grid.
    const auto displacement = [&](Pixel from, Pixel to) {
        use(source);
        const Point w0 = World(from);
        use(target);
        const Point w1 = World(to);
        use(source);
        return Point{ w1.x - w0.x, w1.y - w0.y };
    };
    const auto reach = [&] { return 12 * std::max(source.x, target.x) + kPlannerGrid / 2; };

    // Ctrl and a drag of A: a copy there, A here.
    ASSERT_NO_FATAL_FAILURE(OpenByName(second));
    ASSERT_NO_FATAL_FAILURE(selectAndTile(aTop, "session-a-tiled.png"));
    ASSERT_NO_FATAL_FAILURE(findHalves());
    lastGrips = Box{ 0, 0, 0, 0 };
    Pixel from, to;
    ASSERT_TRUE(DragAcross(sessionLeft, true, &from, &to)) << "A's grips do not show: " << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "session-a-copied-across.png")) << input.Error();
    const Point moveA = displacement(from, to);
    const Shapes withA = SavedWhen(second, [](const Shapes& s) { return s.beds.size() == 1; });
    ASSERT_EQ(withA.beds.size(), 1u) << "Ctrl and a drag brought no copy of A into the second drawing";
    EXPECT_TRUE(withA.lines.empty()) << "the copy brought more than A";
    {
        const KtGeExtent& copy = withA.beds[0];
        const double dx = copy.Min().x - a.Min().x, dy = copy.Min().y - a.Min().y;
        EXPECT_NEAR(copy.Max().x - a.Max().x, dx, 1e-9) << "the copy is not A moved by one displacement";
        EXPECT_NEAR(copy.Max().y - a.Max().y, dy, 1e-9) << "the copy is not A moved by one displacement";
        EXPECT_NEAR(dx, moveA.x, reach()) << "the copy does not lie where it was dropped";
        EXPECT_NEAR(dy, moveA.y, reach()) << "the copy does not lie where it was dropped";
    }

    // The first drawing keeps A: the copy took nothing from it.
    EXPECT_TRUE(Exactly(ShapesOf(saved), original)) << "the copy changed the drawing it came from";

    // A plain drag of L by its about grip: L lies there, moved by the drag,
    // and is gone here once the second drawing has it.
    use(source);
    const Point lMiddle{ (original.lines[0][0] + original.lines[0][2]) / 2, original.lines[0][1] };
    Box mark;
    for (int attempt = 0; attempt < 3 && mark.width == 0; ++attempt) {
        // The first click may only bring the first drawing's window forward.
        ASSERT_TRUE(Click(Screen(lMiddle)) && Away()) << input.Error();
        input.WaitFor([&] { return (mark = AboutMarkNear(input.Capture(main), Screen(lMiddle), 16)).width > 0; }, 5000);
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "session-l-selected.png")) << input.Error();
    ASSERT_GT(mark.width, 0) << "a click on L shows no about grip on it";
    const Pixel grab{ mark.CentreX(), mark.CentreY() };
    const Pixel drop{ grab.x + (sessionLeft ? 1 : -1) * int(input.Geometry(main).width) / 2, grab.y };
    // Pressed on the grip, taken across step by step; the release waits
    // until the drag over the second drawing's window has brought it
    // forward, as a user sees its caption change before letting go.
    ASSERT_TRUE(input.MoveTo(main, grab.x, grab.y) && input.Sync(main) && input.Press(1) && input.Sync(main))
        << input.Error();
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(input.MoveTo(main, grab.x + (drop.x - grab.x) * i / 20, grab.y) && input.Sync(main)) << input.Error();
    const bool over = input.WaitFor([&] { return input.Title(main).find("Second") != std::string::npos; }, 20000);
    ASSERT_TRUE(input.Release(1) && input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(over) << "the drag over the second drawing's window does not bring it forward: " << input.Title(main);
    EXPECT_TRUE(input.KeepScreenshot(main, "session-l-moved-across.png")) << input.Error();
    const Point moveL = displacement(grab, drop);
    const Shapes withL = SavedWhen(second, [](const Shapes& s) { return s.lines.size() == 1; });
    ASSERT_EQ(withL.lines.size(), 1u) << "a drag of L brought no line into the second drawing";
    {
        const auto& from = original.lines[0];
        const auto& to = withL.lines[0];
        const double dx = to[0] - from[0], dy = to[1] - from[1];
        EXPECT_NEAR(to[2] - from[2], dx, 1e-9) << "the line there is not L moved by one displacement";
        EXPECT_NEAR(to[3] - from[3], dy, 1e-9) << "the line there is not L moved by one displacement";
        EXPECT_NEAR(dx, moveL.x, reach()) << "L does not lie where it was dropped";
        EXPECT_NEAR(dy, moveL.y, reach()) << "L does not lie where it was dropped";
    }
    EXPECT_EQ(withL.beds.size(), 1u) << "the move brought more than L";
    // The first drawing, brought forward by a click on its empty sheet and
    // saved: A and B, no L.
    use(source);
    const Point empty{ here.Min().x + (here.Max().x - here.Min().x) / 20, here.Max().y - (here.Max().y - here.Min().y) / 20 };
    ASSERT_TRUE(Click(Screen(empty)) && Away()) << input.Error();
    const Shapes left = SavedWhen(saved, [](const Shapes& s) { return s.lines.empty(); });
    EXPECT_TRUE(left.lines.empty()) << "L stays in the drawing it was moved from";
    ASSERT_EQ(left.beds.size(), 2u) << "the move took a bed from the drawing it came from";
    EXPECT_TRUE(Same(left.beds[0], original.beds[0]) && Same(left.beds[1], original.beds[1]))
        << "the move changed the beds of the drawing it came from";
    ASSERT_NO_FATAL_FAILURE(Exit());
}

TEST_F(VozuruzSessionMilestone, DragCopyGuidesAndTurnedGridAreSavedAndFoundAgain)
{
    fs::path saved;
    Shapes original;
    ASSERT_NO_FATAL_FAILURE(StartDrawAndSave(saved, original));

    // The drag: L and B by one displacement, about 100 pixels right, A
    // where it was.
    ASSERT_NO_FATAL_FAILURE(FenceLAndB({}, "session-fence.png"));
    ASSERT_TRUE(DragInside(false)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "session-dragged.png")) << input.Error();
    double dx = 0, dy = 0;
    const Shapes moved = SavedWhen(saved, [&](const Shapes& s) { return MovedLAndB(original, s, dx, dy); });
    ASSERT_TRUE(MovedLAndB(original, moved, dx, dy)) << "L and B did not move by one displacement, A staying";
    EXPECT_NEAR(dx / perPixelX, 100, 12);
    EXPECT_NEAR(dy / perPixelY, 0, 12);
    // One Ctrl+Z: the exact coordinates again.
    ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    const Shapes undone = SavedWhen(saved, [&](const Shapes& s) { return Exactly(s, original); });
    EXPECT_TRUE(Exactly(undone, original)) << "one Ctrl+Z did not take the drag back";

    // With Ctrl a copy: the originals untouched, L and B once more a drag
    // away.
    ASSERT_NO_FATAL_FAILURE(FenceLAndB({}, "session-fence-again.png"));
    ASSERT_TRUE(DragInside(true)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "session-copied.png")) << input.Error();
    const Shapes copied = SavedWhen(saved, [](const Shapes& s) { return s.beds.size() == 3 && s.lines.size() == 2; });
    ASSERT_EQ(copied.beds.size(), 3u) << "Ctrl and a drag made no copy of B";
    ASSERT_EQ(copied.lines.size(), 2u) << "Ctrl and a drag made no copy of L";
    {
        Shapes kept, copies;
        kept.beds.push_back(copied.beds[0]);
        for (size_t i = 1; i < 3; ++i)
            (Same(copied.beds[i], original.beds[1]) ? kept : copies).beds.push_back(copied.beds[i]);
        for (const auto& l : copied.lines)
            (l == original.lines[0] ? kept : copies).lines.push_back(l);
        EXPECT_TRUE(Exactly(kept, original)) << "the copy moved the originals";
        copies.beds.insert(copies.beds.begin(), original.beds[0]);
        double cx = 0, cy = 0;
        EXPECT_TRUE(MovedLAndB(original, copies, cx, cy)) << "the copies are not L and B moved by one displacement";
        EXPECT_NEAR(cx / perPixelX, 100, 12);
    }
    ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Ctrl+z" }) && Away()) << input.Error();
    const Shapes uncopied = SavedWhen(saved, [&](const Shapes& s) { return Exactly(s, original); });
    EXPECT_TRUE(Exactly(uncopied, original)) << "one Ctrl+Z did not take the copy back";

    ASSERT_TRUE(Click(At(0.5, 0.08)) && Away() && Keys({ "Escape" })) << input.Error();

    // Guides: a horizontal one by a click, a circle of 48 inches typed in
    // the guides' bar about a click, below L; a line with grid snap clicked
    // a pixel off where they cross ends on the crossing.
    constexpr double kRadius = 48, kBelow = 24;
    const Point centre = OnGrid(World(At(0.30, 0.90)));
    const Point onGuide{ centre.x, centre.y - kBelow };
    const Point crossing{ centre.x + std::sqrt(kRadius * kRadius - kBelow * kBelow), onGuide.y };
    const Point start = OnGrid({ centre.x - 10 * kPlannerGrid, centre.y - 5 * kPlannerGrid });
    const Pixel rest = At(0.9, 0.95);
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "g" })) << input.Error();
    ASSERT_TRUE(ShortCut("Ctrl+Shift+u", rest)) << input.Error();
    Band edit;
    std::vector<Box> fields;
    ASSERT_TRUE(SettledEditBar(sheet.inside.y, edit, fields, 2)) << "the guides' bar shows " << fields.size() << " fields";
    EXPECT_TRUE(input.KeepScreenshot(main, "session-guide-bar.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(TypeInto(fields[1], "48\""));
    ASSERT_TRUE(Click(rest)) << input.Error();
    ASSERT_TRUE(KeyStartsCommand("Ctrl+Shift+h", Screen(onGuide).x, Screen(onGuide).y)) << input.Error();
    ASSERT_TRUE(Click(Screen(onGuide)) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    ASSERT_TRUE(KeyStartsCommand("Ctrl+Shift+k", Screen(centre).x, Screen(centre).y)) << input.Error();
    ASSERT_TRUE(Click(Screen(centre)) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    ASSERT_TRUE(KeyStartsCommand("Ctrl+Shift+l", Screen(start).x, Screen(start).y)) << input.Error();
    ASSERT_TRUE(Click(Screen(start))) << input.Error();
    const Pixel nearCrossing{ Screen(crossing).x + 1, Screen(crossing).y - 1 };
    ASSERT_TRUE(input.MoveTo(main, nearCrossing.x, nearCrossing.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Click(nearCrossing) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "session-guide-line.png")) << input.Error();

    // The UCS bar: 30 into Rotate Z turns the grid; a line clicked with
    // grid snap above the beds; World turns the grid back.
    constexpr double kTurn = 30 * std::numbers::pi / 180;
    const Box view = sheet.inside;
    Band bar;
    std::vector<Box> runs;
    const auto openUcs = [&] {
        ASSERT_TRUE(Away() && MainHasTheKeys() && Keys({ "Ctrl+Shift+y" })) << input.Error();
        ASSERT_TRUE(SettledEditBar(view.y, bar, runs, 2, 30000, WideWhiteRuns)) << "the UCS bar shows " << runs.size() << " fields";
    };
    ASSERT_NO_FATAL_FAILURE(openUcs());
    const PfImage plain = input.Capture(main);
    ASSERT_NO_FATAL_FAILURE(TypeInto(runs.back(), "30"));
    ASSERT_TRUE(Away()) << input.Error();
    EXPECT_TRUE(input.WaitFor([&] {
        const PfImage now = input.Capture(main);
        int differ = 0;
        for (int y = view.y; y < view.y + view.height; y += 2)
            for (int x = view.x; x < view.x + view.width; x += 2)
                differ += !(now.Pixel(x, y) == plain.Pixel(x, y));
        return differ > 200;
    }, 20000)) << "the view did not change after Rotate Z";
    EXPECT_TRUE(input.KeepScreenshot(main, "session-turned-grid.png")) << input.Error();
    const Pixel u0 = At(0.25, 0.10), u1 = At(0.60, 0.18);
    ASSERT_TRUE(ShortCut("Ctrl+Shift+l", u0) && CommandPrompts()) << "Ctrl+Shift+L starts no command";
    ASSERT_TRUE(Click(u0) && Click(u1) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "session-turned-line.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(openUcs());
    const std::vector<Pixel> arrows = DropArrows(input.Capture(main), bar.box);
    ASSERT_FALSE(arrows.empty()) << "the UCS bar shows no drop-down";
    ASSERT_NO_FATAL_FAILURE(PickFirstRow(arrows.front(), "session-ucs-table.png"));
    EXPECT_TRUE(input.KeepScreenshot(main, "session-world.png")) << input.Error();

    // Saved, the planner left and started again, File > Open: the reader
    // finds the beds and L where they were, the two guides, the line on
    // their crossing and the line on the turned grid, the grid back.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return ShapesOf(saved).lines.size() == 3; }, 60000)) << "the save lacks the two lines";
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit());
    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(Away() && Keys({ "Alt+F", "o" })) << input.Error();
    const PfXWindow open = WaitForOpenBox();
    ASSERT_NE(open, 0u) << "no open box";
    ASSERT_TRUE(NameFieldTakesTheTyping(open)) << "the open box's name field does not take the typing";
    ASSERT_TRUE(input.Type(saved.filename().string()) && input.Key("Return")) << input.Error();
    ASSERT_TRUE(input.WaitFor([&] { return input.Title(main).find("Session") != std::string::npos; }, 30000))
        << "the drawing did not open: " << input.Title(main);
    ASSERT_TRUE(Away() && FindStillSheet()) << "the opened drawing shows no sheet";
    EXPECT_TRUE(input.KeepScreenshot(main, "session-opened.png")) << input.Error();
    const auto written = fs::last_write_time(saved);
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    input.WaitFor([&] { return fs::last_write_time(saved) != written; }, 20000);
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    ASSERT_NO_FATAL_FAILURE(Exit());

    Read read = ReadBack(saved);
    ASSERT_TRUE(read.dwg) << "the native reader refuses " << saved;
    EXPECT_EQ(std::fabs(double(read.dwg->Variables().GridAngle)), 0) << "World did not turn the grid back";
    const Shapes found = ShapesOf(saved);
    ASSERT_EQ(found.beds.size(), 2u);
    EXPECT_TRUE(Same(found.beds[0], original.beds[0]) && Same(found.beds[1], original.beds[1])) << "the beds moved";
    KtGeGuides* guides = read.dwg->Guides();
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->LineCount(), 1);
    ASSERT_EQ(guides->CircleCount(), 1);
    AcGePoint2d point, c;
    AcGeVector2d direction;
    double radius = 0;
    ASSERT_TRUE(guides->Line(0, point, direction));
    ASSERT_TRUE(guides->Circle(0, c, radius));
    EXPECT_EQ(direction.y, 0) << "the guide line is not horizontal";
    EXPECT_NEAR(point.y, onGuide.y, 1e-9) << "the guide line is not on the clicked grid row";
    EXPECT_EQ(radius, kRadius) << "48\" typed is not a radius of 48 inches";
    EXPECT_NEAR(c.x, centre.x, 1e-9);
    EXPECT_NEAR(c.y, centre.y, 1e-9);
    ASSERT_EQ(read.lines.size(), 3u);
    const KtDbLine* toCrossing = nullptr;
    const KtDbLine* turned = nullptr;
    const KtDbLine* l = nullptr;
    for (const KtDbLine* line : read.lines) {
        const std::array<double, 4> ends{ line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y };
        if (ends == original.lines[0])
            l = line;
        else if (std::fabs(line->startPoint().x - start.x) < 1e-9 && std::fabs(line->startPoint().y - start.y) < 1e-9)
            toCrossing = line;
        else
            turned = line;
    }
    EXPECT_NE(l, nullptr) << "L is not where it was drawn";
    ASSERT_NE(toCrossing, nullptr) << "no line starts at the clicked grid point";
    ASSERT_NE(turned, nullptr);
    const double across = std::sqrt(radius * radius - (point.y - c.y) * (point.y - c.y));
    EXPECT_NEAR(toCrossing->endPoint().x, c.x + across, 1e-9) << "the line does not end on the guides' crossing";
    EXPECT_NEAR(toCrossing->endPoint().y, point.y, 1e-9);
    const KtVar& var = read.dwg->Variables();
    EXPECT_GT(turned->startPoint().distanceTo(turned->endPoint()), 3 * var.GridSnap.x);
    ExpectOnTurnedGrid(*turned, var.GridOrigin, var.GridSnap, kTurn);
}

} // namespace
