// Picking a hatched poly by its hatch lines: clicks, boxes and fences on a
// line, between lines, in a hole, at a density too fine to lay, and through
// a dashed family of the hatch table.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "core/entities/KtHit.h"
#include "core/entities/tests/KtHitViewTest.h"
#include "core/polys/KtDbPoly.h"
#include "core/render/KtHatchPattern.h"
#include "core/render/KtView.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtTransform.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr std::int32_t kFillSolid = 1;
constexpr std::int32_t kFillHatch = 2;
constexpr std::int32_t kFillGradient = 6;
constexpr double kPi = 3.14159265358979323846;

// Exposes the hatch test itself for the inputs no caller passes.
class ProbePoly : public KtDbPoly {
public:
    using KtDbPoly::IsHitHatch;
};

class PolyHatchHitTest : public KtHitViewTest {
protected:
    void SetUp() override
    {
        KtHitViewTest::SetUp();
        // The same 128-pixel view over 0..16 as the plain hit tests, with
        // the tables a hatch is laid by: 8 pixels a unit, an aperture of
        // 0.875, hatch spacing 1 and grid snap 1 (lines anchored at 0.5).
        view = std::make_unique<KtView>(&tables, 0, nullptr, nullptr, nullptr);
        KtGeBox2d box(0, 0, 16, 16);
        ASSERT_EQ(view->SetView2d(CRect(0, 0, 128, 128), box, nullptr), 1);
    }
    CPoint Device(double x, double y)
    {
        CPoint d;
        EXPECT_TRUE(view->MapXYZ_WCtoDC(KtGePoint3d(x, y, 0), d, 0));
        return d;
    }
    int Click(KtDbPoly& poly, double x, double y)
    {
        KtHit hit(view.get(), Device(x, y), KtHit::kGripCommand, KtHit::kFills);
        return poly.isHit(hit);
    }
    // The square 2..10, or with the hole 4..8, hatched by built-in hatch
    // index at angle (degrees, added to the family's own) and scale.
    void Hatched(ProbePoly& poly, int index, double degrees, double scale, bool hole = false)
    {
        points = {KtGePoint3d(2, 2, 0), KtGePoint3d(10, 2, 0), KtGePoint3d(10, 10, 0), KtGePoint3d(2, 10, 0)};
        std::vector<KtGeVertex> vertices(4);
        if (hole) {
            for (const KtGePoint3d& p : {KtGePoint3d(4, 4, 0), KtGePoint3d(4, 8, 0), KtGePoint3d(8, 8, 0),
                     KtGePoint3d(8, 4, 0)})
                points.push_back(p);
            vertices.resize(8);
            vertices[4].flags = KtGeVertex::kLoopHeader;
        }
        KtGePoly header;
        header.m_flags = KtDbPoly::kClosed | (hole ? KtGePoly::kHasVertexData : 0u);
        header.m_count = static_cast<std::uint32_t>(points.size());
        header.m_points = points.data();
        header.m_vertices = hole ? vertices.data() : nullptr;
        ASSERT_EQ(poly.SetPOLY(header), KT_STATUS_OK);
        poly.KtDbEntity::SetPattern(kFillHatch, index);
        poly.SetHatchAngle(KtGeAngle(degrees * kPi / 180));
        poly.SetHatchScale(scale);
    }
    int Box(KtDbPoly& poly, double x0, double y0, double x1, double y1)
    {
        return poly.RegionTest2D(1, KtGeBox2d(x0, y0, x1, y1), KtGePoly(), view.get());
    }
    int Fence(KtDbPoly& poly, std::vector<KtGePoint3d> legs)
    {
        KtTransform none;
        return poly.IsOnFence(none, legs.data(), static_cast<int>(legs.size()), view.get());
    }

    KtFakeDCDrawing tables;
    std::unique_ptr<KtView> view;
    std::vector<KtGePoint3d> points;
};

TEST_F(PolyHatchHitTest, ClicksOnAndBetweenTheLinesOfABuiltinHatch)
{
    // Hatch 1 is one family at 45 degrees; turned by -45 its lines run
    // along x at y = 0.5 + 4k for scale 4 (spacing 1 x 4, anchored at half
    // the grid snap): 4.5 and 8.5 inside the square.
    struct Case {
        const char* what;
        double x, y;
        int expected;
    } cases[] = {
        {"on the line y = 4.5", 6, 4.5, 1},
        {"on the line y = 8.5", 5, 8.5, 1},
        {"within the aperture of a line", 6, 5.2, 1},
        {"halfway between the lines", 6, 6.5, 0},
        {"beyond the aperture of both", 7, 3.4, 0},
        {"on the outline", 2.2, 6.5, 1},
        {"outside", 12, 4.5, 0},
    };
    ProbePoly poly;
    Hatched(poly, 1, -45, 4);
    for (const Case& c : cases)
        EXPECT_EQ(Click(poly, c.x, c.y), c.expected) << c.what;
}

TEST_F(PolyHatchHitTest, UnturnedLinesLieOnTheDiagonalThroughTheAnchor)
{
    // At the family's own 45 degrees the lines pass through (0.5, 0.5) and
    // lie 4 apart across: y = x + 4 sqrt(2) k.
    ProbePoly poly;
    Hatched(poly, 1, 0, 4);
    const double step = 4 * std::sqrt(2.0);
    EXPECT_EQ(Click(poly, 6, 6), 1);
    EXPECT_EQ(Click(poly, 4, 4 + step), 1);
    EXPECT_EQ(Click(poly, 6, 6 + step / 2), 0) << "halfway across";
    EXPECT_EQ(Click(poly, 8, 8 - step / 2), 0) << "halfway across, below";
}

TEST_F(PolyHatchHitTest, AHoleHasNoHatch)
{
    // Scale 5.5 lays the lines at 0.5, 6 and 11.5: only y = 6 crosses the
    // square, through the hole 4..8.
    ProbePoly poly;
    Hatched(poly, 1, -45, 5.5, true);
    EXPECT_EQ(Click(poly, 3, 6), 1) << "on the line, left of the hole";
    EXPECT_EQ(Click(poly, 9, 6), 1) << "on the line, right of the hole";
    EXPECT_EQ(Click(poly, 6, 6), 0) << "on the line's course inside the hole";
    EXPECT_EQ(Click(poly, 3, 3), 0) << "inside, away from the line";
}

TEST_F(PolyHatchHitTest, OnlyAHatchFillIsTestedByItsLines)
{
    for (const std::int32_t method : {0, kFillSolid, kFillGradient}) {
        ProbePoly poly;
        Hatched(poly, 1, -45, 4);
        poly.KtDbEntity::SetPattern(method, 1);
        KtHit hit(view.get(), Device(6, 4.5), KtHit::kGripCommand, KtHit::kFills);
        KtDbPoly::_HatchLineTest test;
        test.kind = KtDbPoly::_HatchLineTest::kHit;
        test.hit = &hit;
        KtGePoly outline;
        poly.GetPOLY(outline);
        EXPECT_FALSE(poly.IsHitHatch(outline, -kPi / 4, 4, view.get(), test)) << method;
    }
}

TEST_F(PolyHatchHitTest, TooDenseToLayIsHitWhereverItLies)
{
    // Spacing 0.01 is 0.08 pixels: the hatch fills solid, so a click
    // anywhere inside picks it, and a box inside too.
    tables.hatchSpacing = 0.01;
    ProbePoly poly;
    Hatched(poly, 1, -45, 1);
    EXPECT_EQ(Click(poly, 6, 6.5), 1);
    EXPECT_EQ(Box(poly, 5, 5, 6, 6), KtGeBox2d::kCrossing);
    EXPECT_EQ(Fence(poly, {KtGePoint3d(5, 5, 0), KtGePoint3d(6, 6, 0)}), 1);
}

TEST_F(PolyHatchHitTest, TooDenseToLayIsNoHitOutsideTheArea)
{
    // An L: the square 2..10 without its top right quarter. A box in the
    // notch lies within the extent but meets no hatched area.
    tables.hatchSpacing = 0.01;
    ProbePoly poly;
    Hatched(poly, 1, -45, 1);
    points = {KtGePoint3d(2, 2, 0), KtGePoint3d(10, 2, 0), KtGePoint3d(10, 6, 0), KtGePoint3d(6, 6, 0),
        KtGePoint3d(6, 10, 0), KtGePoint3d(2, 10, 0)};
    KtGePoly header;
    header.m_flags = KtDbPoly::kClosed;
    header.m_count = 6;
    header.m_points = points.data();
    ASSERT_EQ(poly.SetPOLY(header), KT_STATUS_OK);
    EXPECT_EQ(Box(poly, 7, 7, 9, 9), KtGeBox2d::kOutside) << "in the notch";
    EXPECT_EQ(Box(poly, 3, 3, 4, 4), KtGeBox2d::kCrossing) << "inside the L";
    EXPECT_EQ(Fence(poly, {KtGePoint3d(7, 7, 0), KtGePoint3d(9, 9, 0)}), 0) << "a fence in the notch";
}

TEST_F(PolyHatchHitTest, BoxesMeetTheLinesTheyCross)
{
    ProbePoly poly;
    Hatched(poly, 1, -45, 4);
    EXPECT_EQ(Box(poly, 5, 4, 7, 5), KtGeBox2d::kCrossing) << "across y = 4.5";
    EXPECT_EQ(Box(poly, 5, 5, 7, 8), KtGeBox2d::kOutside) << "between the lines";
    EXPECT_EQ(Box(poly, 0, 0, 16, 16), KtGeBox2d::kInside) << "around it all";
}

TEST_F(PolyHatchHitTest, FencesInsideMeetTheLinesTheyCross)
{
    ProbePoly poly;
    Hatched(poly, 1, -45, 4);
    EXPECT_EQ(Fence(poly, {KtGePoint3d(5, 4, 0), KtGePoint3d(6, 5, 0)}), 1) << "across y = 4.5";
    EXPECT_EQ(Fence(poly, {KtGePoint3d(5, 5, 0), KtGePoint3d(7, 7, 0), KtGePoint3d(8, 5, 0)}), 0)
        << "between the lines";
    EXPECT_EQ(Fence(poly, {KtGePoint3d(12, 12, 0), KtGePoint3d(14, 14, 0)}), 0) << "far away";
}

TEST_F(PolyHatchHitTest, ADashedTableFamilyIsHitOnDashesAndDotsNotOnGaps)
{
    // One family along x, 4 apart, through (0, 0.5): a dash of 1, a gap of
    // 1, a dot, a gap of 2 (repeat 4) from x = 0.
    auto pattern = std::make_shared<KtHatchPattern>();
    pattern->setName("Dashed");
    auto* line = new KtHatchLine;
    line->setOrigin(KtGePoint2d(0, 0.5));
    line->setDelta(KtGePoint2d(0, 4));
    for (double s : {1.0, -1.0, 0.0, -2.0})
        line->setSegment(line->segmentCount(), s);
    pattern->AddHatchLine(line);
    tables.hatchRows[20] = pattern;
    ProbePoly poly;
    Hatched(poly, 20, 0, 1);
    // The line at y = 4.5: dashes 4..5 and 8..9, dots at 6 and 10.
    EXPECT_EQ(Click(poly, 4.5, 4.5), 1) << "on a dash";
    EXPECT_EQ(Click(poly, 6, 4.5), 1) << "on a dot";
    EXPECT_EQ(Click(poly, 7.0, 4.5), 0) << "on a gap, 1 from the dot and the dash";
    EXPECT_EQ(Click(poly, 4.5, 6.5), 0) << "between the lines";
}

TEST_F(PolyHatchHitTest, APatternWithoutFamiliesAndARowPastTheBuiltinsLayNothing)
{
    auto picture = std::make_shared<KtHatchPattern>();
    tables.hatchRows[21] = picture;
    ProbePoly poly;
    Hatched(poly, 21, 0, 1);
    EXPECT_EQ(Click(poly, 6, 6), 0) << "a pattern without families lays nothing";
    tables.hatchRows[21] = nullptr;
    Hatched(poly, 21, 0, 1);
    EXPECT_EQ(Click(poly, 6, 6), 0) << "a row past the built-in hatches lays nothing";
}

TEST_F(PolyHatchHitTest, UnsoundScalesAndNoViewAreNoHit)
{
    ProbePoly poly;
    Hatched(poly, 1, -45, 4);
    KtGePoly outline;
    poly.GetPOLY(outline);
    KtHit hit(view.get(), Device(6, 4.5), KtHit::kGripCommand, KtHit::kFills);
    KtDbPoly::_HatchLineTest test;
    test.kind = KtDbPoly::_HatchLineTest::kHit;
    test.hit = &hit;
    EXPECT_TRUE(poly.IsHitHatch(outline, -kPi / 4, 4, view.get(), test)) << "the sound case hits";
    EXPECT_FALSE(poly.IsHitHatch(outline, -kPi / 4, 4, nullptr, test)) << "no view";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const double scale : {nan, 1e300, 0.0, -1.0})
        EXPECT_NO_FATAL_FAILURE(poly.IsHitHatch(outline, -kPi / 4, scale, view.get(), test)) << scale;
    EXPECT_FALSE(poly.IsHitHatch(outline, -kPi / 4, nan, view.get(), test));
    EXPECT_FALSE(poly.IsHitHatch(outline, nan, 4, view.get(), test));
}

} // namespace
