// Hatch samples in device pixels: the styled device line (a pixel, device
// dashes, the dash engine with gaps widened by the pen, a style without
// dashes), built-in samples 4 pixels apart in lists, an index past the
// built-in hatches and index 0.
#include <gtest/gtest.h>

#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/tables/KtHatchSample.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr PfColorRef kWhite = 0xFFFFFF;
constexpr PfColorRef kRed = 0x0000FF;

class HatchSampleTest : public ::testing::Test {
protected:
    HatchSampleTest() : plan(80, 80, KtGeBox2d(0, 0, 80, 80))
    {
        EXPECT_TRUE(plan.Attach());
        target = plan.dc->GetCanvasDC() ? plan.dc->GetCanvasDC() : plan.dc->GetDeviceDC();
        target->FillRect(PfRect{0, 0, 80, 80}, kWhite);
        pen = plan.drawing.AddPen(1, 1);
    }
    bool Inked(int x, int y) const { return target->GetPixel(x, y) != kWhite; }
    KtPen Pen(int width, int lineStyle, int gdiStyle)
    {
        KtPen p;
        p.rgb = kRed;
        p.width = width;
        p.lineStyle = lineStyle;
        p.gdiStyle = gdiStyle;
        target->SetPen(0, width, kRed);
        return p;
    }

    KtFakeDCApp app;
    KtPlanFixture plan;
    PfDrawTarget* target = nullptr;
    int32_t pen = 0;
};

TEST_F(HatchSampleTest, ALineOfNoLengthIsOnePixel)
{
    DrawStyledDeviceLine(plan.view.get(), target, 5, 6, 5, 6, Pen(1, 0, 0));
    target->Touched();
    EXPECT_EQ(target->GetPixel(5, 6), kRed);
    EXPECT_FALSE(Inked(6, 6));
    EXPECT_FALSE(Inked(5, 7));
}

TEST_F(HatchSampleTest, AWidePenIsDashedByTheEngineWithWiderGaps)
{
    // Style 2: dash 3, gap 2 (doubled: 6 and 4; the gap widened by 20 % a
    // pixel above 1 for width 3: 5.6). From x = 10: ink 10-16, gap to 21.6,
    // ink to 27.6, gap to 33.2, ink to 39.2.
    plan.drawing.styles[2] = KtStyle{0, 2, {3, 2}};
    DrawStyledDeviceLine(plan.view.get(), target, 10, 40, 60, 40, Pen(3, 2, 0));
    target->Touched();
    EXPECT_TRUE(Inked(13, 40)) << "first dash";
    EXPECT_FALSE(Inked(19, 40)) << "first gap";
    EXPECT_TRUE(Inked(24, 40)) << "second dash";
    EXPECT_FALSE(Inked(30, 40)) << "second gap, widened";
    EXPECT_TRUE(Inked(36, 40)) << "third dash";
}

TEST_F(HatchSampleTest, AThinPenWithADeviceStyleIsLeftToTheDevice)
{
    // The target's own pen is solid here: a line drawn whole shows in the
    // first gap the engine would leave.
    plan.drawing.styles[2] = KtStyle{0, 2, {3, 2}};
    DrawStyledDeviceLine(plan.view.get(), target, 10, 40, 60, 40, Pen(1, 2, 2));
    target->Touched();
    EXPECT_TRUE(Inked(19, 40));
}

TEST_F(HatchSampleTest, AStyleWithoutDashesIsSolidAndEnds)
{
    plan.drawing.styles[4] = KtStyle{0, 0, {}};
    plan.drawing.styles[5] = KtStyle{0, 3, {0, 0, 0}};
    for (const int style : {4, 5}) {
        target->FillRect(PfRect{0, 0, 80, 80}, kWhite);
        DrawStyledDeviceLine(plan.view.get(), target, 10, 40, 60, 40, Pen(3, style, 0));
        target->Touched();
        for (const int x : {13, 19, 30, 55})
            EXPECT_TRUE(Inked(x, 40)) << "style " << style << " at " << x;
    }
    // A width in hundredths of a millimetre widens no gap: dash 10-16, gap
    // 16-20, as for a pen one pixel wide.
    plan.drawing.styles[2] = KtStyle{0, 2, {3, 2}};
    target->FillRect(PfRect{0, 0, 80, 80}, kWhite);
    KtPen thin = Pen(3, 2, 0);
    thin.width = -35;
    DrawStyledDeviceLine(plan.view.get(), target, 10, 50, 60, 50, thin);
    target->Touched();
    EXPECT_TRUE(Inked(13, 50));
    EXPECT_FALSE(Inked(18, 50));
    EXPECT_TRUE(Inked(22, 50)) << "the second dash starts at 20, not past a widened gap";
}

TEST_F(HatchSampleTest, AListSampleOfTheSquareGridIsFourPixelsApart)
{
    plan.view->SetFlags(plan.view->Flags() | kViewHatchSampleSpacing);
    CPoint corners[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    EXPECT_EQ(CAD_DrawHatchSample(plan.view.get(), plan.dc.get(), corners, 4, pen, 0, 12, 0x1000000), 1);
    target->Touched();
    // Lines at x = 4k and y = 4k; (4k + 2, 4j + 2) lies between them.
    for (int y = 12; y < 48; y += 4)
        EXPECT_TRUE(Inked(22, y)) << "horizontal line " << y;
    for (int x = 12; x < 48; x += 4)
        EXPECT_TRUE(Inked(x, 30)) << "vertical line " << x;
    for (int k = 3; k < 12; ++k)
        EXPECT_FALSE(Inked(4 * k + 2, 4 * k + 2)) << "between the lines " << k;
    EXPECT_FALSE(Inked(5, 30)) << "outside the sample";
    EXPECT_FALSE(Inked(60, 30)) << "outside the sample";
}

TEST_F(HatchSampleTest, PastTheBuiltinHatchesTheSampleIsSolid)
{
    CPoint corners[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    EXPECT_EQ(CAD_DrawHatchSample(plan.view.get(), plan.dc.get(), corners, 4, pen, 0, 16, 0x1000000), 1);
    target->Touched();
    EXPECT_EQ(target->GetPixel(30, 30), kRed);
    EXPECT_FALSE(Inked(60, 30));
}

TEST_F(HatchSampleTest, IndexZeroAndUnsoundPolygonsDrawNothing)
{
    CPoint corners[4] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    EXPECT_EQ(CAD_DrawHatchSample(plan.view.get(), plan.dc.get(), corners, 4, pen, 0, 0, 0x1000000), 0);
    EXPECT_EQ(CAD_DrawHatchSample(plan.view.get(), plan.dc.get(), corners, 2, pen, 0, 1, 0x1000000), 0);
    EXPECT_EQ(CAD_DrawHatchSample(plan.view.get(), plan.dc.get(), nullptr, 4, pen, 0, 1, 0x1000000), 0);
    EXPECT_EQ(CAD_DrawHatchSample(nullptr, plan.dc.get(), corners, 4, pen, 0, 1, 0x1000000), 0);
    target->Touched();
    for (int y = 10; y <= 50; y += 5)
        for (int x = 10; x <= 50; x += 5)
            ASSERT_FALSE(Inked(x, y)) << x << ", " << y;
}

} // namespace
