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
    // grid points a foot or more inside the sheet's corner: the circles
    // about (left + g, bottom + 4g) and ten feet right of it, the wall from
    // (left + 3g, bottom).
    void WriteCircles()
    {
        std::unique_ptr<KtDwg> dwg = NewPlannerDrawing();
        ASSERT_TRUE(dwg);
        sheetBox = dwg->Variables().DrawingSheet;
        left = std::ceil((sheetBox.Min().x + 2 * kG) / kG) * kG;
        bottom = std::ceil((sheetBox.Min().y + 4 * kG) / kG) * kG;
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
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-opened.png")) << input.Error();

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
    const bool shows = InkAlong({ circle1.x, circle1.y + kG }, { circle2.x, circle2.y + kG });
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-wall-tangent-reopened.png")) << input.Error();
    EXPECT_TRUE(shows) << "the reopened drawing does not show the tangent line";

    std::unique_ptr<KtDwg> dwg = ReadDrawing(Drawing());
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing";
    lines = LinesOf(*dwg);
    ASSERT_EQ(lines.size(), expected.size());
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
