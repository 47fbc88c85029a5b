// The planner's Trim menu, used as a person uses it: past the first boxes
// the designer draws a boundary line and a line across it with real clicks,
// starts Trim Edge from Edit > Trim, clicks the boundary and then the
// crossing line on the part to keep. The crossing line ends at the
// boundary; Ctrl+Z brings its cut-off part back, Ctrl+Y takes it away
// again. The drawing saved by typed keys is read by the native reader: the
// trimmed line ends where the two lines cross, computed from the other ends
// the file holds.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "platform/PfImage.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

namespace {

using namespace vozuruz_tests;
using namespace std::chrono_literals;

// The rows of the Draw menu's entity and line popups, and of the Edit
// menu's Trim popup, as resources/vozuruz/menus.txt lists them.
constexpr MenuRow kEntityPopup{ 17, 6 };
constexpr MenuRow kLinePopup{ 0, 0 };
constexpr MenuRow kLineSingle{ 0, 0 };
constexpr MenuRow kTrimPopup{ 10, 4 };
constexpr MenuRow kTrimEdge{ 3, 0 };

class VozuruzTrimEdgeMenu : public VozuruzPlanner {
protected:
    VozuruzTrimEdgeMenu() : VozuruzPlanner("vozuruz-trim-edge-menu") {}

    // Whether every point of shown shows ink and every point of gone none,
    // waited for (a capture in the middle of a repaint may show less).
    bool Shows(const std::vector<Pixel>& shown, const std::vector<Pixel>& gone = {})
    {
        return input.WaitFor([&] {
            const PfImage shot = input.Capture(main);
            for (const Pixel& p : shown)
                if (ShapeInkNear(shot, p.x, p.y) == 0)
                    return false;
            for (const Pixel& p : gone)
                if (ShapeInkNear(shot, p.x, p.y) != 0)
                    return false;
            return true;
        }, 20000);
    }
    bool DrawLine(Pixel a, Pixel b, const char* shot)
    {
        return PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineSingle }, shot) && MenusClosed() && Click(a)
            && Click(b) && Away() && Keys({ "Escape" });
    }
};

TEST_F(VozuruzTrimEdgeMenu, TrimEdgeFromTheMenuEndsACrossingLineAtTheBoundaryInOneUndoStep)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    // A vertical boundary and a horizontal line across it.
    const Pixel b0 = At(0.50, 0.20), b1 = At(0.50, 0.60);
    const Pixel c0 = At(0.30, 0.40), c1 = At(0.70, 0.40);
    ASSERT_TRUE(DrawLine(b0, b1, "vozuruz-trim-menu-line.png")) << input.Error();
    ASSERT_TRUE(DrawLine(c0, c1, "vozuruz-trim-menu-line-2.png")) << input.Error();
    const Pixel keep = At(0.40, 0.40), cut = At(0.62, 0.40);
    ASSERT_TRUE(Shows({ keep, cut, At(0.50, 0.30) })) << "the two lines do not show";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-lines.png")) << input.Error();

    // Edit > Trim > Trim Edge: the boundary, then the crossing line left of it.
    ASSERT_TRUE(PickFromMenu("Alt+E", { kTrimPopup, kTrimEdge }, "vozuruz-trim-menu.png") && MenusClosed())
        << input.Error();
    ASSERT_TRUE(Click(At(0.50, 0.30)) && Click(At(0.35, 0.40)) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ keep, At(0.50, 0.50) }, { cut })) << "the crossing line was not trimmed at the boundary";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-edge-done.png")) << input.Error();
    // Escape drops the held boundary, a second Escape ends the command.
    ASSERT_TRUE(Keys({ "Escape", "Escape" })) << input.Error();

    // One Ctrl+Z gives the cut-off part back, Ctrl+Y takes it again.
    ASSERT_TRUE(Keys({ "Ctrl+z" }) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ keep, cut })) << "Ctrl+Z did not bring the trimmed part back";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-edge-undone.png")) << input.Error();
    ASSERT_TRUE(Keys({ "Ctrl+y" }) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ keep }, { cut })) << "Ctrl+Y did not trim it again";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-trim-edge-redone.png")) << input.Error();

    // File > Save by its keys and a typed name, then File > Exit.
    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("trimmed", saved));
    ASSERT_NO_FATAL_FAILURE(Exit());

    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_NE(dwg, nullptr) << "the native reader refuses " << saved;
    std::vector<const KtDbLine*> lines;
    for (KtDbEntity* e : Entities(*dwg))
        if (auto* line = dynamic_cast<const KtDbLine*>(e))
            lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    // The boundary is the nearly vertical one; the other keeps its left end.
    const KtDbLine* boundary = lines[0];
    const KtDbLine* trimmed = lines[1];
    auto steep = [](const KtDbLine* l) {
        return std::fabs(l->endPoint().x - l->startPoint().x) < std::fabs(l->endPoint().y - l->startPoint().y);
    };
    if (!steep(boundary))
        std::swap(boundary, trimmed);
    ASSERT_TRUE(steep(boundary));
    const KtGePoint3d p = boundary->startPoint(), q = boundary->endPoint();
    KtGePoint3d left = trimmed->startPoint(), end = trimmed->endPoint();
    if (left.x > end.x)
        std::swap(left, end);
    // The kept end lies on the boundary (its distance from the boundary's
    // line, by the cross product, is zero), between the boundary's ends;
    // both clicks of the crossing line were on one pixel row, so it is the
    // boundary's point at the height of the left end.
    const double cross = (q.x - p.x) * (end.y - p.y) - (q.y - p.y) * (end.x - p.x);
    const double length = std::hypot(q.x - p.x, q.y - p.y);
    EXPECT_NEAR(cross / length, 0, 1e-9) << "the trimmed end is not on the boundary";
    EXPECT_GT(end.x, left.x);
    EXPECT_LE(std::min(p.y, q.y) - 1e-9, end.y);
    EXPECT_GE(std::max(p.y, q.y) + 1e-9, end.y);
    EXPECT_NEAR(end.y, left.y, 1e-9);
    EXPECT_NEAR(end.x, p.x + (left.y - p.y) * (q.x - p.x) / (q.y - p.y), 1e-9);
}

} // namespace
