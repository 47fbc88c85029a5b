// A tangent line and a wall drawn in the planner as a new user draws them,
// through real input only, over the starter catalogue a first start on an
// empty home installs. The two circles of radius a foot, ten feet apart,
// come in a drawing written here and opened by File > Open. With clicks
// snapped to the drawing's grid of a foot: Draw > Drawing > Line Tangent
// picked above both circles gives the line over their tops; Draw > Drawing
// > Line Double with 6" typed for the width along three grid points gives
// two legs whose faces meet at the hand-computed corners. Saved, File >
// Exit, a second start and File > Open: the native reader finds each entity
// with those values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

// The rows of the Draw menu's line popup, as resources/vozuruz/menus.txt
// lists them.
constexpr MenuRow kLineDouble{ 3, 0 };
constexpr MenuRow kLineTangent{ 6, 0 };
// The Standard bar's button that opens the grid bar.
constexpr int kCmdEditGrid = 288;
// The grid unit: a foot, in inches.
constexpr double kG = 12;
// Half the typed wall width.
constexpr double kHalfWall = 3;

struct Seg {
    double x1, y1, x2, y2;
};

class VozuruzWallTangentMilestone : public VozuruzPlanner {
protected:
    VozuruzWallTangentMilestone() : VozuruzPlanner("vozuruz-wall-tangent-milestone") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }
    std::filesystem::path Documents() const { return folder.Path() / "home" / "Documents"; }
    std::filesystem::path Drawing() const { return Documents() / "walltangent.vdn"; }

    // A new planner drawing holding the two circles, each construction on
    // grid points right of and above the sheet's corner, all within the
    // view once it is zoomed out: the circles about (left + g, bottom + 4g)
    // and ten feet right of it, the wall from (left + 3g, bottom) right and
    // up.
    void WriteCircles()
    {
        std::unique_ptr<KtDwg> dwg = NewPlannerDrawing();
        ASSERT_TRUE(dwg);
        sheetBox = dwg->Variables().DrawingSheet;
        left = std::ceil((sheetBox.Min().x + 2 * kG) / kG) * kG;
        bottom = std::ceil((sheetBox.Min().y + kG) / kG) * kG;
        circle1 = { left + kG, bottom + 4 * kG };
        circle2 = { circle1.x + 10 * kG, circle1.y };
        wall = { left + 3 * kG, bottom };
        for (const Point& c : { circle1, circle2 }) {
            auto* circle = new KtDbCircle(KtGePoint3d(c.x, c.y, 0), kG);
            circle->AddToDwg(dwg->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        }
        std::filesystem::create_directories(Documents());
        const Bytes bytes = Save(*dwg);
        std::ofstream(Drawing(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::unique_ptr<KtDwg> back = ReadDrawing(Drawing());
        ASSERT_TRUE(back) << "the native reader refuses the written drawing";
        ASSERT_EQ(Circles(*back).size(), 2u);
    }
    void OpenTheDrawing()
    {
        ASSERT_NO_FATAL_FAILURE(OpenByName(Drawing()));
        ASSERT_TRUE(FindStillSheet()) << "the opened drawing shows no sheet";
        MapSheet(sheetBox);
    }
    static std::vector<KtDbCircle*> Circles(KtDwg& dwg)
    {
        std::vector<KtDbCircle*> out;
        for (KtDbEntity* e : Entities(dwg))
            if (auto* c = dynamic_cast<KtDbCircle*>(e))
                out.push_back(c);
        return out;
    }
    static std::vector<Seg> LinesOf(KtDwg& dwg)
    {
        std::vector<Seg> out;
        for (KtDbEntity* e : Entities(dwg))
            if (auto* line = dynamic_cast<KtDbLine*>(e))
                out.push_back({ line->startPoint().x, line->startPoint().y, line->endPoint().x, line->endPoint().y });
        return out;
    }
    // Whether seg runs from (x1, y1) to (x2, y2) within 1e-9.
    static bool Is(const Seg& s, const Seg& want)
    {
        return std::fabs(s.x1 - want.x1) <= 1e-9 && std::fabs(s.y1 - want.y1) <= 1e-9
            && std::fabs(s.x2 - want.x2) <= 1e-9 && std::fabs(s.y2 - want.y2) <= 1e-9;
    }
    static bool Holds(const std::vector<Seg>& lines, const Seg& want)
    {
        return std::any_of(lines.begin(), lines.end(), [&](const Seg& s) { return Is(s, want); });
    }
    // The lines the drawing should hold, as the hand works them out: the
    // tangent over the circles' tops, the first leg's faces cut to the
    // corners (10g + 3", -3") and (10g - 3", 3") of the wall's own origin,
    // and the second leg's faces from there up to 10g.
    std::vector<Seg> Expected() const
    {
        const double x = wall.x, y = wall.y, h = kHalfWall;
        return {
            { circle1.x, circle1.y + kG, circle2.x, circle2.y + kG },
            { x, y - h, x + 10 * kG + h, y - h },
            { x, y + h, x + 10 * kG - h, y + h },
            { x + 10 * kG + h, y - h, x + 10 * kG + h, y + 10 * kG },
            { x + 10 * kG - h, y + h, x + 10 * kG - h, y + 10 * kG },
        };
    }
    void ClickAt(Point w)
    {
        const Pixel p = Screen(w);
        const Box pane = RuledPane(input.Capture(main));
        ASSERT_TRUE(p.x > pane.x && p.x < pane.x + pane.width && p.y > pane.y && p.y < pane.y + pane.height)
            << "(" << w.x << ", " << w.y << ") lies off the view";
        ASSERT_TRUE(input.MoveTo(main, p.x + 2, p.y + 2) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(input.MoveTo(main, p.x, p.y) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Click(p)) << input.Error();
    }
    // The command ends by Escape and the Select prompt comes back.
    void EndCommand()
    {
        ASSERT_TRUE(Away() && Keys({ "Escape" })) << input.Error();
        ASSERT_TRUE(NoCommandPrompts()) << "the command runs on after Escape";
    }
    void TypeInto(const Box& field, const std::string& text)
    {
        ASSERT_TRUE(ClickIntoField(field)) << "the field does not take the keyboard";
        ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
        ASSERT_TRUE(input.Type(text) && input.Sync(main)) << input.Error();
        ASSERT_TRUE(Keys({ "Return" })) << input.Error();
        ASSERT_TRUE(StandsStill(main)) << "the window does not settle after Enter: " << input.Error();
    }
    // The screen mapped on the two circles as they show: the sheet of a
    // letter page is too small a ruler for points feet away, so the
    // circles' centres fix the scale and the place. A centre is the middle
    // of the dark rows around where the sheet puts the circle (a tangent
    // line over its top adds no row) and of the dark run along its middle
    // row.
    void MapOnTheCircles()
    {
        const PfImage shot = input.Capture(main);
        const auto dark = [](const PfRgba& p) { return p.r < 90 && p.g < 90 && p.b < 90; };
        const auto centreOf = [&](Point c, Pixel& centre) {
            const Pixel guess = Screen(c);
            const int reach = int(std::lround(kG / perPixelX)) + 30;
            const Box around{ guess.x - reach, guess.y - reach, 2 * reach, 2 * reach };
            const Box ink = PixelBounds(shot, around, dark);
            if (ink.height < 10)
                return false;
            const int middle = ink.y + ink.height / 2;
            const Box row = PixelBounds(shot, { around.x, middle - 1, around.width, 3 }, dark);
            centre = { row.x + row.width / 2, middle };
            return row.width > 10 && std::abs(row.width - ink.height) <= 3;
        };
        Pixel a, b;
        ASSERT_TRUE(centreOf(circle1, a) && centreOf(circle2, b)) << "the circles do not show round";
        perPixelX = perPixelY = (circle2.x - circle1.x) / double(b.x - a.x);
        sheet.inside.x = int(std::lround(a.x + 1 - (circle1.x - paper.Min().x) / perPixelX));
        sheet.inside.y = int(std::lround(a.y + 1 - (paper.Max().y - circle1.y) / perPixelY));
        const Pixel check = Screen(circle2);
        ASSERT_LE(std::abs(check.x - b.x) + std::abs(check.y - b.y), 1) << "the circles do not map alike";
    }
    // Whether ink shows along the segment from a to b (its quarter points).
    bool InkAlong(Point a, Point b)
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (double f : { 0.25, 0.5, 0.75 }) {
                const Pixel p = Screen({ a.x + f * (b.x - a.x), a.y + f * (b.y - a.y) });
                if (ShapeInkNear(shot, p.x, p.y, 3) == 0)
                    return false;
            }
            return true;
        }, 20000);
    }

    KtGeBox3d sheetBox;
    double left = 0, bottom = 0;
    Point circle1, circle2, wall;
};

TEST_F(VozuruzWallTangentMilestone, ATangentLineAndAJoinedWallAreSavedAndReadBack)
{
    ASSERT_NO_FATAL_FAILURE(WriteCircles());
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    const Box view = sheet.inside;
    // The grid bar by the Standard bar's Edit Grid button: 12" typed for
    // the grid's snap, its first field.
    const Place gridButton = FindImage(input.Capture(main), ButtonImage(kCmdEditGrid));
    ASSERT_TRUE(gridButton.found) << "the tool bar shows no Edit Grid button";
    ASSERT_TRUE(Click({ gridButton.x + 8, gridButton.y + 8 }) && Away()) << input.Error();
    {
        Band bar;
        std::vector<Box> fields;
        ASSERT_TRUE(SettledEditBar(view.y, bar, fields, 2)) << "the grid bar shows " << fields.size() << " fields";
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-grid-bar.png")) << input.Error();
        ASSERT_NO_FATAL_FAILURE(TypeInto(fields.front(), "12\""));
        EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-grid-typed.png")) << input.Error();
    }
    // A click on the sheet gives the drawing pane the keys, so that G
    // reaches it and snaps the clicks to the grid.
    ASSERT_TRUE(Click(At(0.5, 0.5)) && Away() && Keys({ "Escape" })) << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    ASSERT_NO_FATAL_FAILURE(MapOnTheCircles());
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-opened.png")) << input.Error();

    // Line Double: 6" typed for the width, the last field of its bar.
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineDouble }, "vozuruz-wall-tangent-menu-wall.png")
        && MenusClosed());
    ASSERT_TRUE(CommandPrompts()) << "Line Double does not start";
    EXPECT_EQ(PromptedCommand(), "line double");
    Band bar;
    std::vector<Box> fields;
    ASSERT_TRUE(SettledEditBar(view.y, bar, fields, 1)) << "the wall's bar shows no field";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-wall-bar.png")) << input.Error();
    ASSERT_NO_FATAL_FAILURE(TypeInto(fields.back(), "6\""));
    for (const Point& p : { wall, Point{ wall.x + 10 * kG, wall.y }, Point{ wall.x + 10 * kG, wall.y + 10 * kG } })
        ASSERT_NO_FATAL_FAILURE(ClickAt(p));
    ASSERT_TRUE(Away()) << input.Error();
    const bool wallShows = InkAlong({ wall.x + 10 * kG + kHalfWall, wall.y }, { wall.x + 10 * kG + kHalfWall,
        wall.y + 10 * kG });
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-wall.png")) << input.Error();
    ASSERT_TRUE(wallShows) << "the wall does not show";
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Line Tangent: above the first circle, then above the second.
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineTangent }, "vozuruz-wall-tangent-menu-tangent.png")
        && MenusClosed());
    ASSERT_TRUE(CommandPrompts()) << "Line Tangent does not start";
    EXPECT_EQ(PromptedCommand(), "line tangent");
    ASSERT_NO_FATAL_FAILURE(ClickAt({ circle1.x, circle1.y + kG }));
    ASSERT_NO_FATAL_FAILURE(ClickAt({ circle2.x, circle2.y + kG }));
    ASSERT_TRUE(Away()) << input.Error();
    const bool tangentShows = InkAlong({ circle1.x, circle1.y + kG }, { circle2.x, circle2.y + kG });
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-line.png")) << input.Error();
    ASSERT_TRUE(tangentShows) << "the tangent line does not show";
    ASSERT_NO_FATAL_FAILURE(EndCommand());

    // Saved into the opened file: the native reader finds every line.
    const std::vector<Seg> expected = Expected();
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+s" })) << input.Error();
    std::vector<Seg> lines;
    const bool saved = input.WaitFor([&] {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(Drawing());
        lines = dwg ? LinesOf(*dwg) : std::vector<Seg>{};
        return lines.size() == expected.size();
    }, 60000);
    ASSERT_TRUE(saved) << "the saved drawing holds " << lines.size() << " lines";
    StandsStill(main);
    ASSERT_NO_FATAL_FAILURE(Exit());

    ASSERT_NO_FATAL_FAILURE(StartAgain());
    ASSERT_TRUE(FindStillSheet()) << "the second start shows no drawing";
    ASSERT_NO_FATAL_FAILURE(OpenTheDrawing());
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(sheet.inside));
    ASSERT_NO_FATAL_FAILURE(MapOnTheCircles());
    const bool shows = InkAlong({ circle1.x, circle1.y + kG }, { circle2.x, circle2.y + kG });
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-reopened.png")) << input.Error();
    EXPECT_TRUE(shows) << "the reopened drawing does not show the tangent line";

    std::unique_ptr<KtDwg> dwg = ReadDrawing(Drawing());
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
    lines = LinesOf(*dwg);
    ASSERT_EQ(lines.size(), expected.size());
    std::string found;
    for (const Seg& l : lines)
        found += " (" + std::to_string(l.x1) + ", " + std::to_string(l.y1) + ")-(" + std::to_string(l.x2) + ", "
            + std::to_string(l.y2) + ")";
    SCOPED_TRACE("the drawing holds" + found);
    for (const Seg& want : expected)
        EXPECT_TRUE(Holds(lines, want)) << "no line from (" << want.x1 << ", " << want.y1 << ") to (" << want.x2
                                        << ", " << want.y2 << ")";
    const std::vector<KtDbCircle*> circles = Circles(*dwg);
    ASSERT_EQ(circles.size(), 2u);
    for (KtDbCircle* c : circles)
        EXPECT_EQ(c->radius(), kG);
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
