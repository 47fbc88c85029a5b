// The wire-frame renderer on an image and the extent renderer, through the
// top view of the render test support: 10 pixels to the inch, world point
// (x, y) on device pixel (trunc(10 x + 6), trunc(103 - 10 y)).
#include <gtest/gtest.h>

#include <memory>

#include "core/render/KtDC.h"
#include "core/render/KtRenderer.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/hedron/KtGeHedron.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr int kWidth = KtTopViewFixture::kWidth, kHeight = KtTopViewFixture::kHeight;

// The world point at the centre of device pixel (u, v).
KtGePoint3d At(double u, double v) { return KtTopViewFixture::At(u, v); }

// A box from device pixel (l, t) to (r, b) in plan, standing on z 0 to 1:
// eight corners, six faces.
KtGeHedron Box(int l, int t, int r, int b)
{
    KtGeHedron h;
    const KtGePoint3d low = At(l, b), high = At(r, t);
    KtGeVertex3d* v[8];
    for (int i = 0; i < 8; ++i) {
        const bool x = i == 1 || i == 2 || i == 5 || i == 6, y = i == 2 || i == 3 || i == 6 || i == 7;
        v[i] = h.InsertVertex(AcGePoint3d(x ? high.x : low.x, y ? high.y : low.y, i >= 4 ? 1.0 : 0.0));
    }
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : faces)
        h.InsertFace({v[f[0]], v[f[1]], v[f[2]], v[f[3]]}, nullptr, nullptr);
    return h;
}

class KtRendererWireFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        plan.drawing.colours[1] = kRed;
        ASSERT_TRUE(plan.Attach());
        // The mapping the closed forms stand on.
        ASSERT_NEAR(plan.view->ViewRight() - plan.view->ViewLeft(), 21.2, 1e-9);
        ASSERT_NEAR(plan.view->ViewTop() - plan.view->ViewBottom(), 10.6, 1e-9);
        auto owned = std::make_unique<KtRendererWireFrame>();
        wire = owned.get();
        ASSERT_EQ(plan.dc->InstallRenderer(std::move(owned)), 1);
        plan.dc->SetPen(plan.drawing.AddPen(1, 1), 0, 0);
        plan.dc->RealizePen(0);
    }
    bool Ink(int x, int y) const { return plan.image->GetPixel(x, y) != kWhite; }
    int InkCount() const
    {
        int n = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += Ink(x, y);
        return n;
    }

    KtFakeDCApp app;
    KtTopViewFixture plan;
    KtRendererWireFrame* wire = nullptr;
};

TEST_F(KtRendererWireFrameTest, PreDrawSelectsALightGreyHairlineAndPostDrawGivesThePenBack)
{
    HDC target = plan.image.get();
    target->SetPen(PfDrawTarget::kDash, 3, 0x123456);
    wire->PreDraw(0);
    EXPECT_EQ(target->PenStyle(), PfDrawTarget::kSolid);
    EXPECT_EQ(target->PenWidth(), 1);
    EXPECT_EQ(target->PenColor(), 0xC0C0C0u);
    wire->PostDraw();
    EXPECT_EQ(target->PenStyle(), PfDrawTarget::kDash);
    EXPECT_EQ(target->PenWidth(), 3);
    EXPECT_EQ(target->PenColor(), 0x123456u);
}

TEST_F(KtRendererWireFrameTest, PenWidthOnlyWhereTheWidthIndexIsMarked)
{
    const struct {
        int32_t width, widthIndex;
        int shown;
    } rows[] = {{5, static_cast<int32_t>(0x80000000u), 5}, {5, 2, 1}, {0, static_cast<int32_t>(0x80000000u), 1}};
    for (const auto& row : rows) {
        KtPen pen;
        pen.width = row.width;
        pen.widthIndex = row.widthIndex;
        pen.rgb = 0x00FF00;
        wire->CreatePen(pen, 0);
        EXPECT_EQ(plan.image->PenWidth(), row.shown) << row.width << " " << row.widthIndex;
        EXPECT_EQ(plan.image->PenColor(), 0x00FF00u);
    }
}

TEST_F(KtRendererWireFrameTest, LinesAreClippedToTheView)
{
    // From pixel (20, 40) to far beyond the right edge: ink from column 20
    // to the last column on row 40, and nowhere else.
    wire->MoveTo(At(20, 40), 0);
    wire->LineTo(KtGePoint3d(35, At(0, 40).y, 0), 0, 0);
    for (int x = 20; x < kWidth; ++x)
        EXPECT_TRUE(Ink(x, 40)) << x;
    EXPECT_FALSE(Ink(19, 40));
    EXPECT_EQ(InkCount(), kWidth - 20);
    EXPECT_EQ(plan.image->GetPixel(100, 40), kRed);
    // The current point is the point asked for, not the clipped end.
    EXPECT_DOUBLE_EQ(wire->CurrentPoint().x, 35.0);
}

TEST_F(KtRendererWireFrameTest, ASegmentOutsideDrawsNothingAndTheNextStartsFromItsEnd)
{
    wire->MoveTo(KtGePoint3d(-10, 20, 0), 0);
    wire->LineTo(KtGePoint3d(-5, At(0, 60).y, 0), 0, 0); // wholly left of the view
    EXPECT_EQ(InkCount(), 0);
    wire->LineTo(At(50, 60), 0, 0); // from (-5, row 60) on, not from a clipped end
    for (int x = 0; x < 50; ++x)
        EXPECT_TRUE(Ink(x, 60)) << x;
    EXPECT_EQ(InkCount(), 50); // the last pixel left out
}

TEST_F(KtRendererWireFrameTest, ConstructionLinesCrossTheWholeView)
{
    // Drawn from far right to far left: the last pixel, column 0, is left
    // out as at the end of every line.
    wire->XLine(At(100, 30), AcGeVector3d(1, 0, 0), 0);
    for (int x = 1; x < kWidth; ++x)
        EXPECT_TRUE(Ink(x, 30)) << x;
    EXPECT_EQ(InkCount(), kWidth - 1);
}

TEST_F(KtRendererWireFrameTest, SolidsAreOutlinedInThePenColour)
{
    const unsigned long penColour = KtDC::kPenColour;
    wire->DrawSolid(At(20, 20), At(60, 20), At(60, 80), At(20, 80), penColour, 0);
    for (int t = 20; t <= 60; ++t) {
        EXPECT_EQ(plan.image->GetPixel(t, 20), kRed) << t;
        EXPECT_EQ(plan.image->GetPixel(t, 80), kRed) << t;
    }
    for (int t = 20; t <= 80; ++t) {
        EXPECT_EQ(plan.image->GetPixel(20, t), kRed) << t;
        EXPECT_EQ(plan.image->GetPixel(60, t), kRed) << t;
    }
    EXPECT_EQ(plan.image->GetPixel(40, 50), kWhite); // not filled
    EXPECT_EQ(InkCount(), 2 * 41 + 2 * 59);
    // Another colour is used as it is; the pen of the context is kept.
    const unsigned long green = 0x00FF00;
    wire->DrawSolid(At(100, 20), At(140, 20), At(120, 60), green, 0);
    EXPECT_EQ(plan.image->GetPixel(120, 20), 0x00FF00u);
    EXPECT_EQ(plan.image->GetPixel(120, 40), kWhite);
    EXPECT_EQ(plan.image->PenColor(), kRed);
}

TEST_F(KtRendererWireFrameTest, EraseFillsTheClientInTheBackgroundUnlessPrinting)
{
    plan.dc->SetBackgroundColor(0x204060);
    wire->Erase();
    EXPECT_EQ(plan.image->GetPixel(0, 0), 0x204060u);
    EXPECT_EQ(plan.image->GetPixel(kWidth - 1, kHeight - 1), 0x204060u);

    plan.dc->Detach(0);
    auto paper = PfDrawTarget::Image(kWidth, kHeight, 300);
    ASSERT_TRUE(plan.Attach(paper.get(), 1));
    auto printing = std::make_unique<KtRendererWireFrame>();
    KtRendererWireFrame* printer = printing.get();
    ASSERT_EQ(plan.dc->InstallRenderer(std::move(printing)), 1);
    printer->Erase();
    EXPECT_EQ(paper->GetPixel(10, 10), kWhite);
    plan.dc->Detach(0);
}

TEST_F(KtRendererWireFrameTest, PolyhedronEdgesInThePenColourAndEscapeGivesUp)
{
    // Seen from above, the box's top and bottom both draw the square from
    // (40, 20) to (100, 70); its upright edges are single pixels at the
    // corners.
    const KtGeHedron box = Box(40, 20, 100, 70);
    app.cancel = true;
    EXPECT_EQ(wire->RenderHedron(box, kRqIgnoreMaterial), 0);
    EXPECT_EQ(InkCount(), 0);
    app.cancel = false;
    const KtGePoint3d before = At(7, 7);
    wire->MoveTo(before, 0);
    EXPECT_EQ(wire->RenderHedron(box, kRqIgnoreMaterial), 1);
    EXPECT_EQ(wire->CurrentPoint().x, before.x); // the current point comes back
    for (int t = 41; t < 100; ++t) {
        EXPECT_EQ(plan.image->GetPixel(t, 20), kRed) << t;
        EXPECT_EQ(plan.image->GetPixel(t, 70), kRed) << t;
    }
    for (int t = 21; t < 70; ++t) {
        EXPECT_EQ(plan.image->GetPixel(40, t), kRed) << t;
        EXPECT_EQ(plan.image->GetPixel(100, t), kRed) << t;
    }
    EXPECT_EQ(plan.image->GetPixel(70, 45), kWhite);
    EXPECT_EQ(plan.image->GetPixel(39, 45), kWhite);
}

class KtRendererExtentCalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(plan.Attach());
        auto owned = std::make_unique<KtRendererExtentCalc>();
        extent = owned.get();
        ASSERT_EQ(plan.dc->InstallRenderer(std::move(owned)), 1);
    }

    KtFakeDCApp app;
    KtTopViewFixture plan;
    KtRendererExtentCalc* extent = nullptr;
};

void ExpectRect(const CRect& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST_F(KtRendererExtentCalcTest, EmptyUntilAPointThenThePointItself)
{
    EXPECT_TRUE(extent->IsEmpty());
    ExpectRect(extent->GetExtent(), 0, 0, 0, 0);
    extent->AddPointToExtent(CPoint(37, 12));
    EXPECT_FALSE(extent->IsEmpty());
    ExpectRect(extent->GetExtent(), 37, 12, 37, 12);
    extent->ClearExtent();
    EXPECT_TRUE(extent->IsEmpty());
    ExpectRect(extent->GetExtent(), 0, 0, 0, 0);
}

TEST_F(KtRendererExtentCalcTest, LinesWidenTheRectangleToTheirLeastAndGreatestPoints)
{
    // The least y goes into the bottom, the greatest into the top.
    extent->MoveTo(At(30, 80), 0);
    extent->LineTo(At(70, 20), 0, 0);
    ExpectRect(extent->GetExtent(), 30, 80, 70, 20);
    extent->LineTo(At(10, 50), 0, 0); // continues from (70, 20)
    ExpectRect(extent->GetExtent(), 10, 80, 70, 20);
    EXPECT_EQ(plan.image->GetPixel(50, 50), kWhite) << "the extent renderer draws nothing";
}

TEST_F(KtRendererExtentCalcTest, ClippedEndsCountAndRejectedSegmentsAddNothing)
{
    // Clipped at the right edge of the view: the device end is x 212.
    extent->MoveTo(At(150, 40), 0);
    extent->LineTo(KtGePoint3d(50, At(0, 40).y, 0), 0, 0);
    ExpectRect(extent->GetExtent(), 150, 40, kWidth, 40);
    // Wholly outside: nothing added, the current point moves on.
    extent->MoveTo(KtGePoint3d(-10, 5, 0), 0);
    extent->LineTo(KtGePoint3d(-5, 5, 0), 0, 0);
    ExpectRect(extent->GetExtent(), 150, 40, kWidth, 40);
    EXPECT_DOUBLE_EQ(extent->CurrentPoint().x, -5.0);
    // Unclipped (0x8): both mapped ends, far as they are.
    extent->ClearExtent();
    extent->MoveTo(At(10, 10), 0);
    extent->LineTo(KtGePoint3d(30, At(0, 90).y, 0), kRqNoClip, 0);
    ExpectRect(extent->GetExtent(), 10, 90, 306, 10);
}

TEST_F(KtRendererExtentCalcTest, PolyhedraAddTheirVisibleEdges)
{
    const KtGeHedron box = Box(40, 20, 100, 70);
    const KtGePoint3d before = At(3, 3);
    extent->MoveTo(before, 0);
    EXPECT_EQ(extent->RenderHedron(box, 0), 1);
    ExpectRect(extent->GetExtent(), 40, 70, 100, 20);
    EXPECT_DOUBLE_EQ(extent->CurrentPoint().x, before.x);
    // Cancelling does not stop the extent renderer.
    app.cancel = true;
    extent->ClearExtent();
    EXPECT_EQ(extent->RenderHedron(box, 0), 1);
    ExpectRect(extent->GetExtent(), 40, 70, 100, 20);
}

} // namespace
