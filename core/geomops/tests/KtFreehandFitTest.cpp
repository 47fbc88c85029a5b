// The freehand fit of the polyline builder, in a view where one world unit
// is one pixel: short strokes, straight strokes, a quarter circle, a corner,
// a stroke that turns back on itself, points that are no numbers and a very
// long stroke. Expected values come from the strokes' own geometry (the
// line, the circle, the corner and turning points), not from the fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/geomops/KtMakePoly.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

class KtFreehandFitTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        KtGeBox2d box(0, 0, 400, 400);
        view.SetView2d(CRect(0, 0, 400, 400), box, nullptr);
        ASSERT_DOUBLE_EQ(view.onePixel(), 1.0);
        // A free builder: its own property, no drawing.
        builder.open(nullptr, 0, &property, 1);
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    std::vector<KtGePoint3d> Result() const
    {
        std::vector<KtGePoint3d> out;
        for (unsigned i = 0; i < builder.getSize(); ++i)
            out.push_back(builder.getPoint(i));
        return out;
    }
    void Fit(const std::vector<KtGePoint3d>& stroke)
    {
        builder.addFreehandBezier(stroke.data(), static_cast<int>(stroke.size()), &view);
    }

    KtView view{nullptr, 0, nullptr, nullptr, nullptr};
    KtProperty property;
    KtMakePoly builder{32};
};

TEST_F(KtFreehandFitTest, StrokesOfFewerThanThreePointsAddNothing)
{
    const std::vector<KtGePoint3d> two = {{10, 10, 0}, {60, 10, 0}};
    EXPECT_EQ(builder.addFreehandBezier(two.data(), 2, &view), nullptr);
    EXPECT_EQ(builder.getSize(), 0u);
    // Three points of which one is no number are two points.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<KtGePoint3d> three = {{10, 10, 0}, {nan, 10, 0}, {60, 10, 0}};
    builder.addFreehandBezier(three.data(), 3, &view);
    EXPECT_EQ(builder.getSize(), 0u);
}

TEST_F(KtFreehandFitTest, AStraightStrokeIsOneSegmentOfEightPointsOnTheLine)
{
    std::vector<KtGePoint3d> stroke;
    for (int x = 20; x <= 220; x += 2)
        stroke.emplace_back(x, 100, 7); // z is dropped
    Fit(stroke);
    const std::vector<KtGePoint3d> out = Result();
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out.front(), KtGePoint3d(20, 100, 0));
    EXPECT_EQ(out.back(), KtGePoint3d(220, 100, 0));
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(out[i].y, 100, 1e-9) << i;
        EXPECT_EQ(out[i].z, 0.0);
        if (i) {
            EXPECT_GT(out[i].x, out[i - 1].x) << i;
        }
    }
}

TEST_F(KtFreehandFitTest, AQuarterCircleStaysOnTheCircle)
{
    // Radius 150 about (50, 50), one sample per pixel of arc.
    const double r = 150;
    std::vector<KtGePoint3d> stroke;
    const int n = 236;
    for (int i = 0; i <= n; ++i) {
        const double a = kPi / 2 * i / n;
        stroke.emplace_back(50 + r * std::cos(a), 50 + r * std::sin(a), 0);
    }
    Fit(stroke);
    const std::vector<KtGePoint3d> out = Result();
    ASSERT_GE(out.size(), 8u);
    // Every segment adds seven points after the shared first one.
    EXPECT_EQ((out.size() - 1) % 7, 0u);
    EXPECT_EQ(out.front(), stroke.front());
    EXPECT_EQ(out.back(), stroke.back());
    for (const KtGePoint3d& p : out)
        EXPECT_NEAR(std::hypot(p.x - 50, p.y - 50), r, 1.0) << p.x << "," << p.y;
}

TEST_F(KtFreehandFitTest, ARightAngleIsCutAtItsCorner)
{
    std::vector<KtGePoint3d> stroke;
    for (int x = 20; x <= 200; x += 3)
        stroke.emplace_back(x, 50, 0);
    const size_t corner = stroke.size() - 1;
    for (int y = 53; y <= 230; y += 3)
        stroke.emplace_back(200, y, 0);
    Fit(stroke);
    const std::vector<KtGePoint3d> out = Result();
    // A piece ends on a stroke point beside the corner, kept exactly (the
    // smoothing keeps a piece's ends), and the two legs stay straight.
    bool cut = false;
    for (const KtGePoint3d& p : out)
        for (size_t k = corner - 3; k <= corner + 3; ++k)
            cut = cut || p == stroke[k];
    EXPECT_TRUE(cut);
    for (const KtGePoint3d& p : out) {
        const double off = std::min(std::fabs(p.y - 50), std::fabs(p.x - 200));
        EXPECT_LT(off, 1.0) << p.x << "," << p.y;
    }
}

TEST_F(KtFreehandFitTest, AStrokeThatTurnsBackIsCutWhereItTurns)
{
    std::vector<KtGePoint3d> stroke;
    for (int x = 20; x <= 150; x += 2)
        stroke.emplace_back(x, 80, 0);
    for (int x = 148; x >= 40; x -= 2)
        stroke.emplace_back(x, 80, 0);
    Fit(stroke);
    const std::vector<KtGePoint3d> out = Result();
    ASSERT_FALSE(out.empty());
    double furthest = 0;
    bool turn = false;
    for (const KtGePoint3d& p : out) {
        furthest = std::max(furthest, p.x);
        turn = turn || p == KtGePoint3d(150, 80, 0);
        EXPECT_NEAR(p.y, 80, 1e-9);
    }
    EXPECT_TRUE(turn);
    EXPECT_NEAR(furthest, 150, 1e-9);
    EXPECT_EQ(out.back(), KtGePoint3d(40, 80, 0));
}

TEST_F(KtFreehandFitTest, PointsThatAreNoNumbersAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<KtGePoint3d> stroke;
    for (int i = 0; i < 60; ++i)
        stroke.emplace_back(i % 7 == 3 ? nan : 30 + 2 * i, i % 11 == 5 ? inf : 60 + i, 0);
    Fit(stroke);
    const std::vector<KtGePoint3d> out = Result();
    ASSERT_FALSE(out.empty());
    for (const KtGePoint3d& p : out)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(KtFreehandFitTest, AZeroPickRadiusStillEndsAndAVeryLongStrokeToo)
{
    // Tolerance 0: the fit splits down to the shortest runs and ends.
    ASSERT_EQ(KtIni::SetIndex(kPickRadius, 0), KT_STATUS_OK);
    std::vector<KtGePoint3d> wave;
    for (int i = 0; i < 300; ++i)
        wave.emplace_back(20 + i, 200 + 40 * std::sin(i / 15.0), 0);
    Fit(wave);
    EXPECT_GT(builder.getSize(), 8u);
    KtIni::ResetToDefaults();
    // 100,000 samples of a slow spiral.
    KtMakePoly longer{32};
    longer.open(nullptr, 0, &property, 1);
    std::vector<KtGePoint3d> spiral;
    for (int i = 0; i < 100000; ++i) {
        const double a = i / 2000.0;
        spiral.emplace_back(200 + (20 + a * 3) * std::cos(a), 200 + (20 + a * 3) * std::sin(a), 0);
    }
    longer.addFreehandBezier(spiral.data(), static_cast<int>(spiral.size()), &view);
    ASSERT_GT(longer.getSize(), 8u);
    for (unsigned i = 0; i < longer.getSize(); ++i)
        ASSERT_TRUE(std::isfinite(longer.getPoint(i).x) && std::isfinite(longer.getPoint(i).y));
}

TEST_F(KtFreehandFitTest, AStrokeOfThreePointsIsOneSegmentFromItsFirstToItsLastPoint)
{
    const std::vector<KtGePoint3d> stroke = {{20, 20, 0}, {60, 50, 0}, {100, 20, 0}};
    Fit(stroke);
    const std::vector<KtGePoint3d> out = Result();
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out.front(), stroke.front());
    EXPECT_EQ(out.back(), stroke.back());
}

TEST_F(KtFreehandFitTest, APieceOfFewerThanFivePointsIsOneSegmentWhateverItsError)
{
    // Tolerance 0: no segment is ever close enough, yet four points of a
    // gentle arc (no corner) stay one segment.
    ASSERT_EQ(KtIni::SetIndex(kPickRadius, 0), KT_STATUS_OK);
    std::vector<KtGePoint3d> stroke;
    for (int i = 0; i < 4; ++i) {
        const double a = kPi / 2 * i / 3;
        stroke.emplace_back(50 + 100 * std::cos(a), 50 + 100 * std::sin(a), 0);
    }
    Fit(stroke);
    const std::vector<KtGePoint3d> out = Result();
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out.front(), stroke.front());
    EXPECT_EQ(out.back(), stroke.back());
}

TEST_F(KtFreehandFitTest, ZoomingInBeforeDrawingGivesMoreSegmentsForTheSameShape)
{
    // The same wave in world units, drawn at one pixel a unit and at four.
    std::vector<KtGePoint3d> wave;
    for (int i = 0; i <= 400; ++i)
        wave.emplace_back(i * 0.25, 50 + 6 * std::sin(i / 20.0), 0);
    Fit(wave);
    const unsigned plain = builder.getSize();
    KtView zoomed{nullptr, 0, nullptr, nullptr, nullptr};
    KtGeBox2d box(0, 0, 100, 100);
    zoomed.SetView2d(CRect(0, 0, 400, 400), box, nullptr);
    ASSERT_DOUBLE_EQ(zoomed.onePixel(), 0.25);
    KtMakePoly closer{32};
    closer.open(nullptr, 0, &property, 1);
    closer.addFreehandBezier(wave.data(), static_cast<int>(wave.size()), &zoomed);
    ASSERT_GE(plain, 8u);
    EXPECT_GT(closer.getSize(), plain);
    EXPECT_EQ((closer.getSize() - 1) % 7, 0u);
}

} // namespace
