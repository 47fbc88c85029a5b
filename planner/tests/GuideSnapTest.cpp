// Construction guides in the built planner, through real input only: a key
// the settings name opens the guides' edit bar; 48 typed into its radius
// field, a horizontal guide placed by a click and a circle guide of that
// radius by another; a line drawn with grid snap, its end clicked near where
// the guide and the circle cross, ends exactly on the crossing. The saved
// drawing, read by the native reader, holds one guide line and one circle
// of radius 48 feet at the clicked centre.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "geometry/records/KtGeGuides.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;

// The radius typed, 48 in the planner's unit of feet (the drawing's world
// unit is the inch), and how far below the horizontal guide the circle's
// centre lies, in world inches on the planner's grid of a foot.
constexpr double kRadius = 48 * 12;
constexpr double kBelow = 144;

class VozuruzGuideSnap : public VozuruzPlanner {
protected:
    VozuruzGuideSnap() : VozuruzPlanner("vozuruz-guide-snap") {}

    // Ctrl+Shift+U opens the guides' bar, Ctrl+Shift+H and Ctrl+Shift+K
    // place a horizontal and a centre-radius guide, Ctrl+Shift+L draws a line.
    void WriteSettings()
    {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\n"
               "U=string:EditGuides\nH=string:GuideLineHorizontal\nK=string:GuideCircleCenterRadius\n"
               "L=string:LineSingle\n";
    }
    // A Ctrl+Shift key with the pointer on the sheet at p, which gives the
    // drawing pane the keys.
    bool ShortCut(const char* key, Pixel p)
    {
        return input.MoveTo(main, p.x, p.y) && input.Sync(main) && input.Key(key) && input.Sync(main)
            && StandsStill(main);
    }
    // The nearest grid point of the planner's grid to w.
    static Point OnGrid(Point w)
    {
        return { std::round(w.x / kPlannerGrid) * kPlannerGrid, std::round(w.y / kPlannerGrid) * kPlannerGrid };
    }
};

TEST_F(VozuruzGuideSnap, ALineEndsExactlyWhereTwoGuidesCross)
{
    WriteSettings();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    // The sheet of a new drawing at the planner's scale of 1/192.
    {
        const KtGeBox3d plain = NewPlannerPaper();
        MapSheet(KtGeBox3d(plain.Min().x * 192, plain.Min().y * 192, 0, plain.Max().x * 192, plain.Max().y * 192, 0));
    }
    const double pixel = std::max(perPixelX, perPixelY);
    ASSERT_LT(pixel, kBelow / 3) << "the view shows the guides in too few pixels";
    const Point centre = OnGrid(World(At(0.4, 0.55)));
    const Point onGuide{ centre.x, centre.y + kBelow };
    const Point start = OnGrid({ centre.x - 10 * kPlannerGrid, centre.y - 8 * kPlannerGrid });
    // Where the guide y = onGuide.y crosses the circle, right of the centre.
    const Point crossing{ centre.x + std::sqrt(kRadius * kRadius - kBelow * kBelow), onGuide.y };
    const Pixel rest = At(0.9, 0.9);

    // A click on the sheet gives the drawing pane the keys; G snaps the
    // clicks to the grid.
    ASSERT_TRUE(Click(rest) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" })) << input.Error();
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "g" })) << input.Error();

    // The key opens the guides' bar: its line-angle and radius fields.
    ASSERT_TRUE(ShortCut("Ctrl+Shift+u", rest)) << input.Error();
    Band edit;
    std::vector<Box> fields;
    ASSERT_TRUE(SettledEditBar(sheet.inside.y, edit, fields, 2)) << "the guides' bar shows " << fields.size() << " fields";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-guide-bar.png")) << input.Error();
    ASSERT_EQ(fields.size(), 2u) << "the guides' bar shows other fields than the line angle and the radius";
    ASSERT_TRUE(ClickIntoField(fields[1])) << "the radius field does not take the keyboard";
    ASSERT_TRUE(Keys({ "Home", "Shift+End" })) << input.Error();
    ASSERT_TRUE(input.Type("48") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Keys({ "Return" }) && StandsStill(main)) << input.Error();

    // A horizontal guide by a click.
    ASSERT_TRUE(Click(rest)) << input.Error();
    ASSERT_TRUE(KeyStartsCommand("Ctrl+Shift+h", Screen(onGuide).x, Screen(onGuide).y)) << input.Error();
    ASSERT_TRUE(Click(Screen(onGuide)) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    // A circle guide of the typed radius about a click.
    ASSERT_TRUE(KeyStartsCommand("Ctrl+Shift+k", Screen(centre).x, Screen(centre).y)) << input.Error();
    ASSERT_TRUE(Click(Screen(centre)) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-guides-placed.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();

    // A line whose end is clicked a pixel off the crossing.
    ASSERT_TRUE(KeyStartsCommand("Ctrl+Shift+l", Screen(start).x, Screen(start).y)) << input.Error();
    ASSERT_TRUE(Click(Screen(start))) << input.Error();
    const Pixel nearCrossing{ Screen(crossing).x + 1, Screen(crossing).y - 1 };
    ASSERT_TRUE(input.MoveTo(main, nearCrossing.x, nearCrossing.y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Click(nearCrossing) && Away()) << input.Error();
    ASSERT_TRUE(Keys({ "Escape" }) && StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-guide-line.png")) << input.Error();

    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("guides", saved));
    ASSERT_NO_FATAL_FAILURE(Exit());

    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_TRUE(dwg) << "the native reader refuses the saved drawing " << saved;
    KtGeGuides* guides = dwg->Guides();
    ASSERT_NE(guides, nullptr);
    ASSERT_EQ(guides->LineCount(), 1);
    ASSERT_EQ(guides->CircleCount(), 1);
    AcGePoint2d point, c;
    AcGeVector2d direction;
    double radius = 0;
    ASSERT_TRUE(guides->Line(0, point, direction));
    ASSERT_TRUE(guides->Circle(0, c, radius));
    EXPECT_EQ(direction.y, 0) << "the guide line is not horizontal";
    EXPECT_NE(direction.x, 0);
    EXPECT_NEAR(point.y, onGuide.y, 1e-9) << "the guide line is not on the clicked grid row";
    EXPECT_EQ(radius, kRadius);
    EXPECT_NEAR(c.x, centre.x, 1e-9);
    EXPECT_NEAR(c.y, centre.y, 1e-9);

    // The line's end is the crossing of the saved guides, exactly.
    std::vector<KtDbLine*> lines;
    for (KtDbEntity* e = dwg->GetListMain()->Head(); e; e = dwg->GetListMain()->Next(e))
        if (auto* line = dynamic_cast<KtDbLine*>(e))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    const double dy = point.y - c.y;
    const double across = std::sqrt(radius * radius - dy * dy);
    const KtGePoint3d end = lines[0]->endPoint();
    EXPECT_NEAR(end.x, c.x + across, 1e-9);
    EXPECT_NEAR(end.y, point.y, 1e-9);
    EXPECT_GT(std::fabs(std::remainder(end.x, kPlannerGrid)), 1) << "the end lies on a grid point, not the crossing";
    EXPECT_NEAR(lines[0]->startPoint().x, start.x, 1e-9);
    EXPECT_NEAR(lines[0]->startPoint().y, start.y, 1e-9);
}

} // namespace
