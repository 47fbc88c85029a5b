// The planner's Trim menu, used as a person uses it: past the first boxes
// the designer draws a boundary line and a line across it with real clicks,
// starts Trim Edge from Edit > Trim, clicks the boundary and then the
// crossing line on the part to keep. The crossing line ends at the
// boundary; Ctrl+Z brings its cut-off part back, Ctrl+Y takes it away
// again. A second drawing gets a fillet of a radius typed into the edit
// bar between two perpendicular lines, and two chained lines joined into
// one polyline. The drawings saved by typed keys are read by the native
// reader and checked against the closed forms of what the file holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/entities/KtDbArc.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/polys/KtDbPoly.h"
#include "geometry/primitives/KtGeVertex.h"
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
constexpr MenuRow kLineMultiple{ 2, 0 };
constexpr MenuRow kTrimFillet{ 1, 0 };
constexpr MenuRow kTrimJoin{ 11, 2 };
// The fillet radius typed: ten feet, 120 drawing inches.
constexpr double kTypedRadius = 120;

// The white text areas of the fields of band, left to right: runs of at
// least 20 white pixels along the band's whitest row, as high as the white
// reaches.
std::vector<Box> WhiteFields(const PfImage& shot, const Box& band)
{
    int row = band.y, most = -1;
    for (int y = band.y; y < band.y + band.height; ++y) {
        int white = 0;
        for (int x = band.x; x < band.x + band.width; ++x)
            white += IsWhite(shot.Pixel(x, y));
        if (white > most)
            most = white, row = y;
    }
    std::vector<Box> fields;
    for (int x = band.x; x < band.x + band.width;) {
        int end = x;
        while (end < band.x + band.width && IsWhite(shot.Pixel(end, row)))
            ++end;
        if (end - x >= 20)
            fields.push_back({ x, row - 3, end - x, 7 });
        x = std::max(end, x + 1);
    }
    return fields;
}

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
    bool Trim(const MenuRow& row, const char* shot)
    {
        return PickFromMenu("Alt+E", { kTrimPopup, row }, shot) && MenusClosed();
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

TEST_F(VozuruzTrimEdgeMenu, FilletOfATypedRadiusAndJoinFromTheMenuEachOneUndoStep)
{
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";

    // Two perpendicular lines that meet at a corner, and two chained lines.
    const Pixel corner = At(0.30, 0.60);
    ASSERT_TRUE(DrawLine(corner, At(0.55, 0.60), "vozuruz-fillet-line-1.png")) << input.Error();
    ASSERT_TRUE(DrawLine(corner, At(0.30, 0.30), "vozuruz-fillet-line-2.png")) << input.Error();
    const Pixel j0 = At(0.65, 0.30), j1 = At(0.75, 0.40), j2 = At(0.85, 0.30);
    ASSERT_TRUE(PickFromMenu("Alt+D", { kEntityPopup, kLinePopup, kLineMultiple }, "vozuruz-join-lines.png")
        && MenusClosed() && Click(j0) && Click(j1) && Click(j2) && Away() && Keys({ "Escape" }))
        << input.Error();
    ASSERT_TRUE(Shows({ At(0.45, 0.60), At(0.30, 0.45), At(0.70, 0.35), At(0.80, 0.35) }));

    // Edit > Trim > Trim Fillet: its one field on the edit bar takes 10'.
    ASSERT_TRUE(Trim(kTrimFillet, "vozuruz-trim-fillet-menu.png")) << input.Error();
    Band edit;
    std::vector<Box> fields;
    ASSERT_TRUE(input.WaitFor([&] {
        const PfImage shot = input.Capture(main);
        edit = EditBar(shot, sheet.inside.y);
        fields = edit.found ? WhiteFields(shot, edit.box) : std::vector<Box>{};
        return fields.size() == 1;
    }, 20000)) << "the fillet's edit bar shows " << fields.size() << " fields";
    ASSERT_TRUE(Click({ fields[0].CentreX(), fields[0].CentreY() })) << input.Error();
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(Keys({ "Home", "Shift+End" }) && input.Type("10'") && input.Sync(main)) << input.Error();
    ASSERT_TRUE(Keys({ "Return" })) << input.Error();
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-fillet-radius-typed.png")) << input.Error();
    // The two lines, each picked on the part that stays.
    ASSERT_TRUE(Click(At(0.45, 0.60)) && Click(At(0.30, 0.40)) && Away()) << input.Error();
    // The corner itself is cut off: no ink there any more.
    EXPECT_TRUE(Shows({ At(0.45, 0.60), At(0.30, 0.40) }, { corner })) << "no fillet replaced the corner";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-fillet-done.png")) << input.Error();
    // Ctrl+Z: the corner again; Ctrl+Y: the fillet again.
    ASSERT_TRUE(Keys({ "Escape", "Ctrl+z" }) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ corner })) << "Ctrl+Z did not bring the corner back";
    ASSERT_TRUE(Keys({ "Ctrl+y" }) && Away()) << input.Error();
    EXPECT_TRUE(Shows({ At(0.45, 0.60) }, { corner })) << "Ctrl+Y did not make the fillet again";

    // Edit > Trim > Trim Join: the two chained lines become one polyline.
    ASSERT_TRUE(Trim(kTrimJoin, "vozuruz-trim-join-menu.png")) << input.Error();
    ASSERT_TRUE(Click(At(0.70, 0.35)) && Click(At(0.80, 0.35)) && Away() && Keys({ "Escape" })) << input.Error();
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-join-done.png")) << input.Error();

    ASSERT_TRUE(Keys({ "Alt+F", "s" })) << input.Error();
    std::filesystem::path saved;
    ASSERT_NO_FATAL_FAILURE(SaveUnderTypedName("filleted", saved));
    ASSERT_NO_FATAL_FAILURE(Exit());

    std::unique_ptr<KtDwg> dwg = ReadDrawing(saved);
    ASSERT_NE(dwg, nullptr) << "the native reader refuses " << saved;
    std::vector<const KtDbLine*> lines;
    std::vector<const KtDbArc*> arcs;
    std::vector<const KtDbPoly*> polys;
    for (KtDbEntity* e : Entities(*dwg)) {
        if (auto* line = dynamic_cast<const KtDbLine*>(e))
            lines.push_back(line);
        else if (auto* arc = dynamic_cast<const KtDbArc*>(e))
            arcs.push_back(arc);
        else if (auto* poly = dynamic_cast<const KtDbPoly*>(e))
            polys.push_back(poly);
    }
    ASSERT_EQ(lines.size(), 2u) << "the fillet's two lines";
    ASSERT_EQ(arcs.size(), 1u) << "the fillet arc";
    ASSERT_EQ(polys.size(), 1u) << "the joined polyline";

    // The fillet: the horizontal line lies at y = h, the vertical at x = v
    // (each drawn along one pixel row or column). The arc of the typed
    // radius touches both: its centre is the radius from each, and each
    // line now ends at the arc's foot on it.
    const KtDbLine* horizontal = lines[0];
    const KtDbLine* vertical = lines[1];
    if (std::fabs(horizontal->startPoint().y - horizontal->endPoint().y) > 1e-9)
        std::swap(horizontal, vertical);
    ASSERT_NEAR(horizontal->startPoint().y, horizontal->endPoint().y, 1e-9);
    ASSERT_NEAR(vertical->startPoint().x, vertical->endPoint().x, 1e-9);
    const double h = horizontal->startPoint().y, v = vertical->startPoint().x;
    const KtGePoint3d c = arcs[0]->center();
    EXPECT_NEAR(arcs[0]->radius(), kTypedRadius, 1e-9);
    EXPECT_NEAR(std::fabs(c.y - h), kTypedRadius, 1e-9);
    EXPECT_NEAR(std::fabs(c.x - v), kTypedRadius, 1e-9);
    // The lines' ends nearest the centre are the tangent points (c.x, h)
    // and (v, c.y).
    auto nearEnd = [&](const KtDbLine* l) {
        const KtGePoint3d a = l->startPoint(), b = l->endPoint();
        return a.distanceTo(c) < b.distanceTo(c) ? a : b;
    };
    const KtGePoint3d th = nearEnd(horizontal), tv = nearEnd(vertical);
    EXPECT_NEAR(th.x, c.x, 1e-9);
    EXPECT_NEAR(th.y, h, 1e-9);
    EXPECT_NEAR(tv.x, v, 1e-9);
    EXPECT_NEAR(tv.y, c.y, 1e-9);

    // The join: one open polyline of three vertices, its middle one the
    // chain's shared point, with straight segments.
    const KtDbPoly* poly = polys[0];
    ASSERT_EQ(poly->VertexCount(), 3u);
    EXPECT_FALSE(poly->IsClosed());
    const KtGePoint3d* pts = poly->Points();
    // The chain's outer ends were clicked on one pixel row, its shared
    // point below them.
    EXPECT_NEAR(pts[0].y, pts[2].y, 1e-9);
    EXPECT_LT(pts[1].y, pts[0].y) << "the middle vertex is the chain's shared point";
    EXPECT_GT(std::fabs(pts[2].x - pts[0].x), std::fabs(pts[1].x - pts[0].x));
    if (const KtGeVertex* v = poly->Vertices()) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(v[i].bulge, 0) << "segment " << i << " is straight";
        }
    }
}

} // namespace
