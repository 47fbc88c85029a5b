// The stretch in the built planner, as a new user on an empty home with the
// starter catalogue, through real input only. A paver area of the starter
// concrete paver is drawn by two clicks on grid points (Draw > Pavers >
// Rectangle) and clicked, which selects it. Edit > Transform > Stretch,
// with no marquee on the drawing, starts the irregular marquee: five clicks
// round the area's two right corners and a right click close it. A from and
// a to point on the grid then move just those two corners by the vector
// between them, as the drawing saved by Ctrl+S holds it for the native
// reader (each vertex within 1e-9 of the one computed here), and one Ctrl+Z
// gives back the exact coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGePoly.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzBars.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font cache the toolkit fills for the screenshots is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;
namespace fs = std::filesystem;

// Draw > Pavers > Paver Rectangle, and Edit > Transform > Stretch, as
// resources/vozuruz/menus.txt lists them.
constexpr MenuRow kPaverPopup{ 6, 1 };
constexpr MenuRow kPaverRectangle{ 5, 1 };
constexpr MenuRow kTransformPopup{ 9, 4 };
constexpr MenuRow kStretch{ 7, 2 };

// The area: 12 feet by 7, its lower left corner on the first grid point in
// from the sheet's corner; the stretch moves its right side by 3 feet right
// and 2 up.
constexpr double kWidth = 144, kDepth = 84;
constexpr double kMoveX = 36, kMoveY = 24;

class VozuruzStretchMilestone : public VozuruzBarsPlanner {
protected:
    VozuruzStretchMilestone() : VozuruzBarsPlanner("vozuruz-stretch") {}

    void SetUp() override
    {
        VozuruzPlanner::SetUp();
        if (HasFatalFailure())
            return;
        UseTheUsualHome();
    }

    // The saved drawing's one paver area's points, once the file holds one
    // for which done says yes; empty when none came.
    std::vector<KtGePoint3d> SavedArea(const fs::path& saved, const std::function<bool(const std::vector<KtGePoint3d>&)>& done)
    {
        std::vector<KtGePoint3d> points;
        input.WaitFor([&] {
            std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
            if (!dwg)
                return false;
            const std::vector<KtDbEntity*> all = Entities(*dwg);
            if (all.size() != 1)
                return false;
            auto* poly = dynamic_cast<KtDbPoly*>(all.front());
            KtGePoly record;
            if (!poly || !poly->GetPOLY(record) || !record.m_points)
                return false;
            points.assign(record.m_points, record.m_points + record.m_count);
            return done(points);
        }, 60000);
        return points;
    }
    // The area's corners as drawn: each of want among got (in any order and
    // from any start), within tol.
    static bool HasCorners(const std::vector<KtGePoint3d>& got, const std::vector<Point>& want, double tol)
    {
        if (got.size() != want.size())
            return false;
        for (const Point& w : want)
            if (std::none_of(got.begin(), got.end(), [&](const KtGePoint3d& p) {
                    return std::fabs(p.x - w.x) <= tol && std::fabs(p.y - w.y) <= tol;
                }))
                return false;
        return true;
    }
    // The pointer to p, then a click of the button, once the planner has
    // answered.
    bool ClickAt(Point w, int button = 1) { return Click(Screen(w), button) && Away(); }
};

TEST_F(VozuruzStretchMilestone, StretchMovesTheTwoCornersInsideTheIrregularMarqueeInOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(StartPastTheFirstBoxes());
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    const Box view = sheet.inside;
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Alt+F", "s" })) << input.Error();
    fs::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("Stretch", saved));
    double left = 0, bottom = 0;
    {
        std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
        ASSERT_TRUE(dwg) << "the native reader refuses " << saved;
        MapSheet(dwg->Variables().DrawingSheet);
        left = std::ceil((paper.Min().x + kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
        bottom = std::ceil((paper.Min().y + kPlannerGrid) / kPlannerGrid) * kPlannerGrid;
    }

    // The paver area by its two corners on grid points.
    ASSERT_TRUE(input.Sync(main) && Away()) << input.Error();
    ASSERT_TRUE(PickFromMenu("Alt+D", { kPaverPopup, kPaverRectangle }, "stretch-menu-paver-rectangle.png") && MenusClosed());
    ASSERT_TRUE(StandsStill(main)) << "the window does not settle after the paver's pick: " << input.Error();
    ASSERT_NO_FATAL_FAILURE(SnapAndZoomOut(view));
    const double right = left + kWidth, top = bottom + kDepth;
    ASSERT_TRUE(ClickAt({ left, bottom }) && ClickAt({ right, top })) << input.Error();
    const Pixel a = Screen({ left, bottom }), b = Screen({ right, top });
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        return ShapeInkNear(shot, (a.x + b.x) / 2, a.y) > 0 && ShapeInkNear(shot, a.x, (a.y + b.y) / 2) > 0;
    }, 20000)) << "the paver area does not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-paver-drawn.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
    const std::vector<Point> drawn = { { left, bottom }, { right, bottom }, { right, top }, { left, top } };
    const std::vector<KtGePoint3d> original
        = SavedArea(saved, [&](const std::vector<KtGePoint3d>& p) { return HasCorners(p, drawn, 1e-9); });
    ASSERT_TRUE(HasCorners(original, drawn, 1e-9)) << "the saved drawing holds no paver area on the clicked corners";

    // A click on its left side selects it.
    ASSERT_TRUE(ClickAt({ left, (bottom + top) / 2 })) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-area-selected.png")) << input.Error();

    // Edit > Transform > Stretch: no marquee yet, so the irregular marquee
    // comes first. Five clicks on grid points round the two right corners,
    // clear of the area's sides, and a right click.
    ASSERT_TRUE(PickFromMenu("Alt+E", { kTransformPopup, kStretch }, "stretch-menu-stretch.png") && MenusClosed());
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    const double g = kPlannerGrid;
    const std::vector<Point> marquee = { { right - 2 * g, bottom - g }, { right + 2 * g, bottom - g },
        { right + 2 * g, top + g }, { right - 2 * g, top + g }, { right - 3 * g, (bottom + top) / 2 } };
    for (const Point& p : marquee)
        ASSERT_TRUE(ClickAt(p)) << input.Error();
    ASSERT_TRUE(ClickAt({ right + 4 * g, top + 2 * g }, 3)) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-marquee.png")) << input.Error();

    // The from point on the lower right corner, the to point 3 feet right
    // and 2 up.
    ASSERT_TRUE(ClickAt({ right, bottom }) && ClickAt({ right + kMoveX, bottom + kMoveY })) << input.Error();
    ASSERT_TRUE(StandsStill(main)) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-stretched.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+s" })) << input.Error();
    const std::vector<Point> stretched = { { left, bottom }, { right + kMoveX, bottom + kMoveY },
        { right + kMoveX, top + kMoveY }, { left, top } };
    const std::vector<KtGePoint3d> moved
        = SavedArea(saved, [&](const std::vector<KtGePoint3d>& p) { return HasCorners(p, stretched, 1e-9); });
    ASSERT_TRUE(HasCorners(moved, stretched, 1e-9)) << "the stretch did not move just the two right corners";
    // The left corners stay where they were, point for point.
    for (std::size_t i = 0; i < original.size() && i < moved.size(); ++i)
        if (original[i].x == left) {
            EXPECT_EQ(moved[i].x, original[i].x) << i;
            EXPECT_EQ(moved[i].y, original[i].y) << i;
        }

    // One Ctrl+Z: the exact coordinates again.
    ASSERT_TRUE(MainHasTheKeys() && Keys({ "Ctrl+z", "Ctrl+s" })) << input.Error();
    const std::vector<KtGePoint3d> undone = SavedArea(saved, [&](const std::vector<KtGePoint3d>& p) {
        return p.size() == original.size() && std::equal(p.begin(), p.end(), original.begin());
    });
    ASSERT_EQ(undone.size(), original.size()) << "one Ctrl+Z did not take the stretch back";
    for (std::size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(undone[i].x, original[i].x) << i;
        EXPECT_EQ(undone[i].y, original[i].y) << i;
    }
    EXPECT_TRUE(input.KeepScreenshot(main, "stretch-undone.png")) << input.Error();
}

} // namespace
