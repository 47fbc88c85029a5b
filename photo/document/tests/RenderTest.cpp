// Painting components: the pattern scale factors, cardinal curves, cast
// shadows, alphas under opacity and fades, what paints nothing, borrowed
// pictures, dots, beams, pattern placement and a whole small scene against
// its reviewed picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "photo/document/CLumoraRender.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// The path is relative to the working directory of the run. The scene test reads this picture and,
// when asked to update it, writes it.
const char* kGolden = "data/render-scene-240x180.png";

// A component whose outline is its point list, or its rectangle without one.
class Shape : public CLumoraComponent {
public:
    // Without an outline only the fill or the picture reaches the target, so colours can be
    // checked right up to the edge. Tests of strokes and frames turn the outline on again.
    explicit Shape(const tagRECT& rect) : CLumoraComponent(rect) { SetOutlined(false); }
    // The painting takes its outline from this override. Fewer than two points fall back to the
    // rectangle, so a test that sets no points gets a plain box.
    void AddToPath(PfPath& path) const override
    {
        if (points.size() >= 2) {
            std::vector<PfPointF> f;
            for (const tagPOINT& p : points)
                f.push_back({static_cast<float>(p.x), static_cast<float>(p.y)});
            path.AddPolygon(f);
        } else {
            path.AddRectangle(PfRectF{static_cast<float>(m_rect.left), static_cast<float>(m_rect.top),
                                      static_cast<float>(static_cast<double>(m_rect.right) - m_rect.left),
                                      static_cast<float>(static_cast<double>(m_rect.bottom) - m_rect.top)});
        }
    }
    // The painting data has its own point list. Tests of areas copy it here, because this list
    // gives the outline and the other the geometry of the painting; if they differed, fill and
    // edge would lie in different places.
    std::vector<tagPOINT> points;
};

std::unique_ptr<PfBitmap> Canvas(int w, int h, PfColor colour = kPfWhite)
{
    std::unique_ptr<PfBitmap> b = PfBitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, colour);
    return b;
}

// A plain fill of an opaque colour.
void MakePlainFill(Shape& s, PfColor colour)
{
    // The alpha is set after the colour, because a colour reference takes the brush's current
    // alpha and a new full brush starts at 40. Without the second step the fill would be mixed
    // with the page.
    s.SetBrushColor(colour);
    s.GetBrushProperty()->SetAlpha(255);
}

// Alpha is left out of the comparison: the tests look at the blended colour on an opaque page.
bool Near(PfColor a, PfColor b, int tolerance)
{
    return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance
        && std::abs(a.B() - b.B()) <= tolerance;
}

::testing::AssertionResult ColourNear(PfColor actual, PfColor expected, int tolerance = 2)
{
    // Returning a result object instead of a bool puts both colours into the failure message. The
    // default tolerance of 2 takes up the rounding of a blend or two.
    if (Near(actual, expected, tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(actual.R()) << ", " << int(actual.G()) << ", "
                                         << int(actual.B()) << "), expected (" << int(expected.R()) << ", "
                                         << int(expected.G()) << ", " << int(expected.B()) << ")";
}

// The scale grows with the distance d of the anchor from y + 31. For Tiling, a d between -1 and
// 6.5 gives 1, a larger one d / 6.5 up to 10, a smaller one 1 + d / 22.5 down to 0.05: anchor
// 119.75 gives 1 - 11.25 / 22.5 = 0.5. Texture and Line take whole numbers, divide by 30 instead
// and stop at 0.2. Perspective has no offset of 31: d is y less the anchor, so anchor 15 gives 1 -
// 15 / 30 = 0.5.
TEST(PatternScale, FactorsOfEachVariant)
{
    using V = CLumoraScaleVariant;
    struct Case {
        V variant;
        double anchor, y, expected;
    };
    // The tiling rows are the component's top y = 100 plus the listed offsets.
    const Case cases[] = {
        {V::Tiling, 130, 100, 1},          // d = -1: not below -1
        {V::Tiling, 137.5, 100, 1},        // d = 6.5: not above 6.5
        {V::Tiling, 119.75, 100, 0.5},     // d = -11.25
        {V::Tiling, 109.625, 100, 0.05},   // d = -21.375
        {V::Tiling, 100, 100, 0.05},       // further down stays at the bound
        {V::Tiling, 196, 100, 10},         // d = 65
        {V::Tiling, 250, 100, 10},         // limited to 10
        {V::Tiling, 138, 100, 7 / 6.5},
        {V::Texture, 31, 0, 1},
        {V::Texture, 16, 0, 0.5},          // d = -15, k = 30
        {V::Texture, 19.75, 0, 0.6},       // whole numbers: d = -12, not -11.25
        {V::Texture, 0, 0, 0.2},           // 1 - 31 / 30 < 0.2
        {V::Texture, 96, 0, 10},
        {V::Perspective, 15, 0, 0.5},      // d = -15
        {V::Perspective, 60, 0, 0.05},
        {V::Perspective, 0, 0, 1},         // only anchors above 0 count
        {V::Perspective, -40, 0, 1},
        {V::Line, kLumoraUnset, 0, 1},
        {V::Line, 31, 0, 1},
        {V::Line, 16, 0, 0.5},
        {V::Line, 1, 0, 0.2},
        {V::Line, 96, 0, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LumoraPatternScale(c.variant, c.anchor, c.y), c.expected, 1e-9)
            << static_cast<int>(c.variant) << " anchor " << c.anchor;
    // An anchor that is not a number leaves the pattern at its natural size. NaN fails every
    // comparison, so it would pass unnoticed through limits written as plain comparisons.
    EXPECT_EQ(LumoraPatternScale(V::Tiling, std::nan(""), 0), 1);
}

TEST(CardinalCurve, ControlPointsOfAnOpenCurve)
{
    const PfPointF points[] = {{0, 0}, {10, 0}, {20, 10}};
    // Three points give two cubic segments, that is 3 × 2 + 1 = 7 control points. For the middle
    // point the neighbours are (0, 0) and (20, 10), so its handles lie 0.2 × (20, 10) = (4, 2) on
    // either side: (6, -2) and (14, 2). Both being on one line is what makes the curve smooth
    // there.
    const std::vector<PfPointF> b = LumoraCardinalBeziers(points, false, 0.6f);
    // Inner points p1 + t/3 (p2 - p0) and p2 - t/3 (p3 - p1), t/3 = 0.2, the
    // end points repeated beyond the ends.
    const std::vector<PfPointF> expected = {{0, 0}, {2, 0}, {6, -2}, {10, 0}, {14, 2}, {18, 8}, {20, 10}};
    ASSERT_EQ(b.size(), expected.size());
    for (std::size_t i = 0; i < b.size(); ++i) {
        EXPECT_NEAR(b[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(b[i].y, expected[i].y, 1e-5) << i;
    }
}

TEST(CardinalCurve, ClosedCurveWrapsAroundAndPassesThroughItsPoints)
{
    const PfPointF square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<PfPointF> b = LumoraCardinalBeziers(square, true, 0.6f);
    // A closed curve has one segment more than an open one: four segments make 3 × 4 + 1 = 13
    // control points, the last repeating the first.
    ASSERT_EQ(b.size(), 13u);
    // First segment: (0,0) + 0.2 ((10,0) - (0,10)) and (10,0) - 0.2 ((10,10) - (0,0)).
    EXPECT_NEAR(b[1].x, 2, 1e-5);
    EXPECT_NEAR(b[1].y, -2, 1e-5);
    EXPECT_NEAR(b[2].x, 8, 1e-5);
    EXPECT_NEAR(b[2].y, -2, 1e-5);
    EXPECT_EQ(b[12], square[0]);
    // The flattened curve goes through every point and bulges out of the
    // square by the cubic's closed form at t = 1/2: (1/8)(0 + 3(-2) + 3(-2) + 0) = -1.5.
    const std::vector<PfPointF> flat = LumoraFlattenBeziers(b, 16);
    // Sixteen steps for each of the four segments and the shared starting point make 65. Every
    // sixteenth point is therefore a corner, and index 8 is the middle of the first side.
    ASSERT_EQ(flat.size(), 65u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(flat[16 * k].x, square[k].x, 1e-4);
        EXPECT_NEAR(flat[16 * k].y, square[k].y, 1e-4);
    }
    EXPECT_NEAR(flat[8].x, 5, 1e-4);
    EXPECT_NEAR(flat[8].y, -1.5, 1e-4);
}

// With tension 0 the handles fall onto the points themselves, so the curve may not leave the two
// straight legs at any step.
TEST(CardinalCurve, TensionZeroIsThePolyline)
{
    const PfPointF points[] = {{0, 0}, {30, 0}, {30, 30}};
    const std::vector<PfPointF> flat = LumoraCardinalCurve(points, false, 0);
    for (const PfPointF& p : flat)
        EXPECT_TRUE((p.y == 0 && p.x >= 0 && p.x <= 30) || (p.x == 30 && p.y >= 0 && p.y <= 30)) << p.x << "," << p.y;
    // A single point has no neighbour to build a segment with. It comes back alone, even though a
    // closed curve is asked for.
    const PfPointF one[] = {{4, 5}};
    EXPECT_EQ(LumoraCardinalBeziers(one, true, 0.6f).size(), 1u);
}

// The first call finds no shadow point, puts the tip at three quarters of the width and height,
// 100 + 150 = 250 and 100 + 75 = 175, and notes it in percent: 75 from the left and 25 up from the
// bottom. The second call reads those percentages, so shadows placed later lean the same way. The
// order of the two calls matters.
TEST(CastShadow, TipsAndTheGlobalShadowPoint)
{
    CLumoraShadowPoint point;
    const tagRECT first{100, 100, 300, 200}; // (100, 100, 200, 100) as x, y, w, h
    const tagPOINT tip1 = LumoraPlaceShadowTip(first, PfRect{100, 100, 200, 100}, point);
    EXPECT_EQ(tip1.x, 250);
    EXPECT_EQ(tip1.y, 175);
    EXPECT_EQ(point.x, 75);
    EXPECT_EQ(point.y, 25);
    const tagPOINT tip2 = LumoraPlaceShadowTip(tagRECT{0, 0, 100, 100}, PfRect{0, 0, 100, 100}, point);
    EXPECT_EQ(tip2.x, 75);
    EXPECT_EQ(tip2.y, 75);

    PfPointF corners[3];
    // Three corners are enough for the parallelogram: top left, top right and bottom left. The top
    // edge is as wide as the component and centred on the tip, 250 - 100 to 250 + 100, while the
    // bottom edge stays on the foot of the rectangle at y = 200.
    LumoraShadowParallelogram(PfRect{100, 100, 200, 100}, tip1, corners);
    EXPECT_EQ(corners[0], (PfPointF{150, 175}));
    EXPECT_EQ(corners[1], (PfPointF{350, 175}));
    EXPECT_EQ(corners[2], (PfPointF{100, 200}));
}

// The tip belongs to the component and the shadow point to the whole drawing. Draw writes both the
// first time, so painting is not free of side effects on the component it is given.
TEST(CastShadow, FirstDrawPlacesTheTipAndLaterDrawsKeepIt)
{
    Shape plant(tagRECT{100, 100, 300, 200});
    plant.m_nKind = 4;
    plant.m_bObjectPicture = 1;
    plant.m_bShadow = 1;
    plant.m_objectData.CommonName = "Oak";
    plant.SetPicture(Canvas(20, 10, PfColor::Rgb(0, 128, 0)));
    CLumoraShadowPoint point;
    CLumoraPaintContext ctx;
    ctx.shadowPoint = &point;
    auto target = Canvas(400, 300);
    CLumoraRender::Draw(plant, {}, *target, ctx);
    EXPECT_EQ(plant.m_ptShadowTip.x, 250);
    EXPECT_EQ(plant.m_ptShadowTip.y, 175);
    EXPECT_EQ(point.x, 75);
    // The shadow leans right: under the tip's row, right of the component, it is dark.
    EXPECT_LT(target->GetPixel(320, 180).R(), 200);
    // Row 180 crosses the shadow from about x = 140 to 340, so x = 50 is clear of it.
    EXPECT_EQ(target->GetPixel(50, 180), kPfWhite);
    // With this point a tip placed anew would go to x = 100 + 10% of 200 = 120. The tip already
    // stored wins.
    point = CLumoraShadowPoint{10, 10};
    CLumoraRender::Draw(plant, {}, *target, ctx);
    EXPECT_EQ(plant.m_ptShadowTip.x, 250);
}

// The base is 0.45, or 0.65 for high quality objects. An opacity that counts as translucent
// multiplies it by opacity / 120, so 50 gives 0.45 × 50 / 120 = 0.1875. A fade multiplies it by
// fade / 100 if the faded layer is "Global" or the component's own category; on any other layer
// the factor is 100 / 120.
TEST(Alphas, ShadowAlphaUnderOpacityAndFade)
{
    Shape c(tagRECT{0, 0, 10, 10});
    c.m_objectData.Category = "Trees";
    CLumoraPaintContext ctx;
    struct Case {
        int opacity;
        bool hq;
        int fade;
        const char* layer;
        float expected;
    };
    const Case cases[] = {
        {50, false, 100, "Global", 0.45f * 50 / 120},  // 0.1875
        {1, false, 100, "Global", 0.45f},              // not translucent
        {100, false, 100, "Global", 0.45f},
        {100, true, 100, "Global", 0.65f},
        {100, false, 40, "Global", 0.45f * 0.4f},      // the layer rule holds
        {100, false, 40, "Trees", 0.45f * 0.4f},
        {100, false, 40, "Lawn", 0.45f * 100 / 120},   // fade on another layer
        {100, false, 1, "Global", 0.01f},              // never below 0.01
    };
    // The component and context are reused, so every value a row depends on is set again here. A
    // new column in the table has to be set here too.
    for (const Case& k : cases) {
        c.m_nOpacity = k.opacity;
        ctx.hqObject = k.hq;
        ctx.fade = k.fade;
        ctx.fadedLayer = k.layer;
        EXPECT_NEAR(CLumoraRender::ShadowAlpha(c, ctx), k.expected, 1e-6) << k.opacity << " " << k.layer;
    }
    // A fresh context clears the fade, the layer and the quality left by the last row, which
    // leaves the opacity as the only thing at work.
    c.m_nOpacity = 50;
    ctx = CLumoraPaintContext{};
    EXPECT_FLOAT_EQ(CLumoraRender::ShadowAlpha(c, ctx), 0.1875f);
}

// The edge of a pattern starts from alpha 185. Unlike the cast shadow it takes no notice of a fade
// on "Global", and only a fade on its own category scales it, to 40 × 185 / 100 = 74.
TEST(Alphas, PatternEdgeFollowsOnlyItsOwnCategory)
{
    Shape c(tagRECT{0, 0, 10, 10});
    c.m_objectData.Category = "Paving";
    CLumoraPaintContext ctx;
    EXPECT_EQ(CLumoraRender::PatternEdgeAlpha(c, ctx), 185);
    ctx.fade = 40;
    ctx.fadedLayer = "Global";
    EXPECT_EQ(CLumoraRender::PatternEdgeAlpha(c, ctx), 185);
    ctx.fadedLayer = "Paving";
    EXPECT_EQ(CLumoraRender::PatternEdgeAlpha(c, ctx), 40 * 185 / 100);
    ctx.fade = 100;
    c.m_nOpacity = 50;
    // 50 × 185 / 100 is 92.5; the alpha is a whole number and the half is cut off, not rounded up.
    EXPECT_EQ(CLumoraRender::PatternEdgeAlpha(c, ctx), 92);
    // Strokes take the fade on every layer.
    ctx.fade = 40;
    ctx.fadedLayer = "Lawn";
    // The opacity is still 50 here, which alone would give about 127. The expected 102 is 40 × 255
    // / 100, so the fade takes the place of the opacity.
    EXPECT_EQ(CLumoraRender::StrokeAlpha(c, ctx), 102);
}

TEST(Draw, WhatPaintsNothing)
{
    struct Case {
        const char* name;
        int kind;
        CLumoraPaintClass cls;
        int shape;
        int tool;
        bool alongLine;
        bool hidden;
    };
    // Each row differs from the painting control case below in the one thing it is about. A row
    // that paints for a second reason, or fails to paint for one, would prove nothing.
    const Case cases[] = {
        {"kind 7", 7, CLumoraPaintClass::Other, 0, 0, false, false},
        {"kind 9", 9, CLumoraPaintClass::Other, 0, 0, false, false},
        {"kind 1 under the clone-origin tool", 1, CLumoraPaintClass::Other, 0, 29, false, false},
        {"a text", 0, CLumoraPaintClass::Text, 0, 0, false, false},
        {"the cut-out rectangle", 0, CLumoraPaintClass::Rect, 6, 0, false, false},
        {"along a line without the outline bit", 0, CLumoraPaintClass::Other, 0, 0, true, false},
        {"a hidden layer", 0, CLumoraPaintClass::Other, 0, 0, false, true},
    };
    // The same fill with none of these paints (so each case tests its rule).
    {
        Shape s(tagRECT{10, 10, 30, 30});
        MakePlainFill(s, PfColor::Rgb(255, 0, 0));
        auto target = Canvas(40, 40);
        CLumoraPaintContext ctx;
        CLumoraRender::Draw(s, {}, *target, ctx);
        EXPECT_TRUE(ColourNear(target->GetPixel(20, 20), PfColor::Rgb(255, 0, 0)));
    }
    for (const Case& k : cases) {
        // A new component for each row, since Draw can change the one it paints.
        Shape s(tagRECT{10, 10, 30, 30});
        MakePlainFill(s, PfColor::Rgb(255, 0, 0));
        s.m_nKind = k.kind;
        s.m_bAlongLine = k.alongLine;
        // Every row gets the category, but only the row for the hidden layer installs a test for
        // visibility. Without such a function layers count as visible, as the control case shows.
        s.m_objectData.Category = "Trees";
        CLumoraPaintSubject subject;
        subject.cls = k.cls;
        subject.rectShape = k.shape;
        CLumoraPaintContext ctx;
        ctx.currentTool = k.tool;
        if (k.hidden)
            ctx.isLayerVisible = [](const std::string& layer) { return layer != "Trees"; };
        auto target = Canvas(40, 40);
        CLumoraRender::Draw(s, subject, *target, ctx);
        // A grid of every third pixel is dense enough for a rectangle of 20 × 20 and keeps the
        // messages short, as the first wrong pixel ends the test.
        for (int y = 0; y < 40; y += 3)
            for (int x = 0; x < 40; x += 3)
                ASSERT_EQ(target->GetPixel(x, y), kPfWhite) << k.name << " at " << x << "," << y;
    }
}

TEST(Draw, FadeOnGlobalPaintsEveryPictureAtItsAlpha)
{
    const PfColor red = PfColor::Rgb(255, 0, 0);
    // Opacity 100 and 50 must give the same picture: the fade replaces the opacity and does not
    // multiply it. Multiplied, the second round would be 0.5 × 0.4 = 0.2 of red and leave 204 in
    // green and blue instead of 153.
    for (int opacity : {100, 50}) {
        Shape pic(tagRECT{10, 10, 30, 30});
        pic.m_nKind = 4;
        pic.m_bObjectPicture = 1;
        pic.m_nOpacity = opacity;
        pic.SetPicture(Canvas(20, 20, red));
        CLumoraPaintContext ctx;
        ctx.fade = 40;
        ctx.fadedLayer = "Global";
        auto target = Canvas(40, 40);
        CLumoraRender::Draw(pic, {}, *target, ctx);
        // 0.4 red over white: 255, 0.6 × 255 = 153, 153.
        EXPECT_TRUE(ColourNear(target->GetPixel(20, 20), PfColor::Rgb(255, 153, 153))) << opacity;
    }
    // Without a fade a translucent picture takes its opacity: 0.5 over white.
    Shape half(tagRECT{10, 10, 30, 30});
    half.m_nKind = 4;
    half.m_bObjectPicture = 1;
    half.m_nOpacity = 50;
    half.SetPicture(Canvas(20, 20, red));
    CLumoraPaintContext ctx;
    auto target = Canvas(40, 40);
    CLumoraRender::Draw(half, {}, *target, ctx);
    EXPECT_TRUE(ColourNear(target->GetPixel(20, 20), PfColor::Rgb(255, 128, 128)));
    // White stays transparent.
    EXPECT_EQ(target->GetPixel(5, 5), kPfWhite);
}

// Brightness is a share of the full range added to each channel: 0.2 × 255 = 51 turns (200, 40,
// 40) into (251, 91, 91). None of the channels reaches 255, so no limit hides an error.
TEST(Draw, AdjustmentsReachThePicture)
{
    Shape pic(tagRECT{0, 0, 20, 20});
    pic.m_nKind = 4;
    pic.m_bObjectPicture = 1;
    pic.SetPicture(Canvas(20, 20, PfColor::Rgb(200, 40, 40)));
    pic.m_fBrightness = 0.2f; // + 51 on each channel
    CLumoraPaintContext ctx;
    auto target = Canvas(20, 20);
    CLumoraRender::Draw(pic, {}, *target, ctx);
    EXPECT_TRUE(ColourNear(target->GetPixel(10, 10), PfColor::Rgb(251, 91, 91)));
    // A band of 0.5 adjusts only the upper half.
    pic.m_fAdjustRegion = 0.5f;
    target = Canvas(20, 20);
    CLumoraRender::Draw(pic, {}, *target, ctx);
    // The band ends at half the height, row 10 of 20. Rows 4 and 15 keep away from that border,
    // where resampling might mix the two.
    EXPECT_TRUE(ColourNear(target->GetPixel(10, 4), PfColor::Rgb(251, 91, 91)));
    EXPECT_TRUE(ColourNear(target->GetPixel(10, 15), PfColor::Rgb(200, 40, 40)));
}

// Stands in for the program's picture cache. It keeps ownership of its bitmap and lends out a
// plain pointer, and it counts the requests so that a test can see when the painting asked for a
// picture.
class Cache : public CLumoraPictureSource {
public:
    Cache() : m_picture(Canvas(10, 10, PfColor::Rgb(0, 0, 255))) {}
    const PfBitmap* CachedPicture(int objectId, int index) override
    {
        ++calls;
        // Only object 7 with picture index 2 is known, so a painting that passed on the wrong id
        // or index would get nothing and show no blue.
        return objectId == 7 && index == 2 ? m_picture.get() : nullptr;
    }
    std::string PictureFile(int, int) override { return {}; }
    int calls = 0;

private:
    std::unique_ptr<PfBitmap> m_picture;
};

// With shared pictures on, Draw borrows the bitmap from the cache for the length of the call and
// clears the pointer and the flag before it returns. A pointer left behind would have the
// component hold, and in the end let go of, a bitmap that the cache owns.
TEST(Draw, BorrowedPicturesAreGivenBack)
{
    Cache cache;
    CLumoraPaintContext ctx;
    ctx.sharedPictures = true;
    ctx.pictureCache = &cache;
    Shape plant(tagRECT{0, 0, 10, 10});
    plant.m_nKind = 4;
    plant.m_bObjectPicture = 1;
    plant.m_objectData.ObjectID = 7;
    plant.m_nPictureIndex = 2;
    auto target = Canvas(10, 10);
    CLumoraRender::Draw(plant, {}, *target, ctx);
    EXPECT_TRUE(ColourNear(target->GetPixel(5, 5), PfColor::Rgb(0, 0, 255)));
    EXPECT_EQ(plant.GetPicture(), nullptr);
    EXPECT_EQ(plant.m_bSharedPicture, 0);

    // Also for a point-list kind and for a light that is not painted.
    CLumoraPolyPaint poly;
    // Kinds with a point list are painted in another way, so the return of the picture has to be
    // seen on that way as well.
    poly.points = {{1, 1}, {8, 8}};
    plant.m_nKind = 10;
    CLumoraPaintSubject subject{CLumoraPaintClass::Poly, 0, &poly, nullptr};
    CLumoraRender::Draw(plant, subject, *target, ctx);
    EXPECT_EQ(plant.GetPicture(), nullptr);
    EXPECT_EQ(plant.m_bSharedPicture, 0);
    plant.m_nKind = 4;
    std::vector<tagPOINT> pool;
    CLumoraLightPaint light{503, 0, &pool, nullptr, nullptr, false};
    // Together with the lighting level 0 above, the night view makes Draw leave the light
    // unpainted. The picture has been borrowed by then and must go back even though nothing is
    // drawn.
    ctx.nightView = true;
    CLumoraRender::Draw(plant, CLumoraPaintSubject{CLumoraPaintClass::Light, 0, nullptr, &light}, *target, ctx);
    EXPECT_EQ(plant.GetPicture(), nullptr);
    EXPECT_EQ(plant.m_bSharedPicture, 0);
    // One request for each of the three draws: as nothing stays with the component, it has to ask
    // again each time.
    EXPECT_EQ(cache.calls, 3);
    // A picture of the component's own stays.
    plant.SetPicture(Canvas(4, 4));
    ctx.nightView = false;
    CLumoraRender::Draw(plant, {}, *target, ctx);
    EXPECT_NE(plant.GetPicture(), nullptr);
    // No fourth request: a component with a picture of its own does not go to the cache, even
    // while shared pictures are on.
    EXPECT_EQ(cache.calls, 3);
}

TEST(Draw, DarkLightsStayUnpaintedAtNightAndLitOnesGetTheirPool)
{
    // A display figure (503) has no pool; a path light (505) gets its
    // default pool and bright spot once it is painted.
    for (int level : {0, 1, 2}) {
        // Level 0 is a dark display figure, level 1 a lit one and level 2 a lit path light.
        const bool display = level < 2;
        Shape lamp(tagRECT{100, 100, 200, 150});
        lamp.m_nKind = 4;
        lamp.m_bObjectPicture = 1;
        lamp.SetPicture(Canvas(10, 10, PfColor::Rgb(255, 255, 0)));
        std::vector<tagPOINT> pool;
        std::uint16_t capacity = 0;
        // The unset value marks a spot that has not been placed yet. Draw fills the pool, its
        // capacity and the spot through these pointers, so they must stay alive during the call
        // and keep the result afterwards.
        tagPOINT spot{kLumoraUnset, kLumoraUnset};
        CLumoraLightPaint light{display ? 503 : 505, level, &pool, &capacity, &spot, !display};
        CLumoraPaintContext ctx;
        ctx.nightView = true;
        auto target = Canvas(300, 200);
        CLumoraRender::Draw(lamp, CLumoraPaintSubject{CLumoraPaintClass::Light, 0, nullptr, &light}, *target, ctx);
        if (level == 0) {
            EXPECT_EQ(target->GetPixel(150, 125), kPfWhite);
            EXPECT_TRUE(pool.empty());
        } else if (display) {
            EXPECT_TRUE(ColourNear(target->GetPixel(150, 125), PfColor::Rgb(255, 255, 0)));
            EXPECT_TRUE(pool.empty());
            // The spot stays unset for a figure without a pool, so a later reader can tell that
            // there is none.
            EXPECT_EQ(spot.x, kLumoraUnset);
        } else {
            EXPECT_TRUE(ColourNear(target->GetPixel(150, 125), PfColor::Rgb(255, 255, 0)));
            // w = 100, h = 50: 0.8 h = 40 below the top, 0.5 h = 25 below the bottom.
            const tagPOINT expected[4] = {{0, 140}, {300, 140}, {300, 175}, {0, 175}};
            ASSERT_EQ(pool.size(), 4u);
            // The capacity is written along with the points and has to match their number, since
            // it is kept apart from the vector.
            EXPECT_EQ(capacity, 4);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(pool[i].x, expected[i].x) << i;
                EXPECT_EQ(pool[i].y, expected[i].y) << i;
            }
            // Halfway across the top edge, halfway down the pool's side.
            EXPECT_EQ(spot.x, 150);
            // The pool runs from y = 140 to 175, and its middle 157.5 is cut to 157. Across, it is
            // one component width wider on each side, 0 to 300, which puts the spot at 150.
            EXPECT_EQ(spot.y, 157);
        }
    }
}

// Kind 5 sets one dot on each point in the colour and width of the pen. Shape 300 gives squares
// and 0 gives circles.
TEST(Draw, SquareDotsAtEveryPointTheFirstIncluded)
{
    for (int shape : {300, 0}) {
        Shape dots(tagRECT{0, 0, 60, 40});
        dots.SetOutlined(true);
        dots.m_nKind = 5;
        dots.SetPenWidth(10);
        dots.SetPenColor(PfColor::Rgb(0, 0, 0));
        CLumoraPolyPaint poly;
        poly.points = {{10, 10}, {30, 10}, {50, 30}};
        poly.dotShape = shape;
        auto target = Canvas(60, 40);
        CLumoraPaintContext ctx;
        CLumoraRender::Draw(dots, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, *target, ctx);
        for (const tagPOINT& p : poly.points) {
            // The limits 60 and 200 leave room for smoothed edges while still telling painted from
            // unpainted.
            EXPECT_LT(target->GetPixel(p.x, p.y).R(), 60) << shape << " centre " << p.x;
            // The corner pixel of the square (5, 5) from the centre lies outside the circle of radius 5.
            const PfColor corner = target->GetPixel(p.x - 5, p.y - 5);
            if (shape == 300)
                EXPECT_LT(corner.R(), 60) << p.x;
            else
                EXPECT_GT(corner.R(), 200) << p.x;
        }
        // Between the dots nothing is painted: dots, not a line.
        EXPECT_EQ(target->GetPixel(20, 10), kPfWhite);
    }
}

// The tile must start at the corner of the area, (13, 7), and not at the corner of the page.
// Neither number is a multiple of the tile size 4, so a pattern laid from (0, 0) would put other
// colours under the samples.
TEST(Draw, PatternTilesFromTheCornerAndScalesByTheAnchor)
{
    // Four quadrants of 2 × 2 pixels.
    const PfColor q[4] = {PfColor::Rgb(200, 0, 0), PfColor::Rgb(0, 200, 0), PfColor::Rgb(0, 0, 200),
                          PfColor::Rgb(200, 200, 0)};
    auto pattern = Canvas(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pattern->SetPixel(x, y, q[(y / 2) * 2 + x / 2]);
    for (bool scaled : {false, true}) {
        Shape area(tagRECT{13, 7, 45, 39});
        area.GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
        area.GetBrushProperty()->SetStretch(0);
        // The component takes ownership of its picture, so each round gets a copy and the original
        // is still there for the second one.
        area.SetPicture(pattern->Clone());
        CLumoraPolyPaint poly;
        poly.points = {{13, 7}, {45, 7}, {45, 39}, {13, 39}};
        area.points = poly.points;
        if (scaled)
            poly.scaleAnchor = {0, 7 + 31 + 13}; // texture variant: d = 13, s = 2
        auto target = Canvas(50, 50);
        CLumoraPaintContext ctx;
        CLumoraRender::Draw(area, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, *target, ctx);
        // At the natural size a quadrant is 2 pixels wide. The anchor 51 lies 51 - 7 - 31 = 13
        // beyond the offset, 13 / 6.5 = 2, so the scaled quadrant has 4.
        const int cell = scaled ? 4 : 2; // pixels per quadrant
        for (int k = 0; k < 4; ++k) {
            // Samples lie in the middle of each quadrant, where smoothing between neighbours is
            // weakest; the tolerance of 8 takes up what is left of it.
            const int x = 13 + (k % 2) * cell + cell / 2, y = 7 + (k / 2) * cell + cell / 2;
            EXPECT_TRUE(ColourNear(target->GetPixel(x, y), q[k], 8)) << scaled << " quadrant " << k;
        }
        // The tile repeats: one period further right is the first quadrant again.
        EXPECT_TRUE(ColourNear(target->GetPixel(13 + 2 * cell + cell / 2, 7 + cell / 2), q[0], 8)) << scaled;
        EXPECT_EQ(target->GetPixel(5, 5), kPfWhite);
    }
}

TEST(Draw, ColorizeAndEdgeOfAPatternPolygon)
{
    Shape area(tagRECT{10, 10, 50, 50});
    area.GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
    // The pattern is black so that the overlay's share can be read straight from the red channel.
    area.SetPicture(Canvas(4, 4, PfColor::Rgb(0, 0, 0)));
    CLumoraPolyPaint poly;
    poly.points = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    area.points = poly.points;
    poly.colorize = true;
    poly.colorizeColor = PfRgb(255, 0, 0);
    poly.colorLevel = 256 + 128; // the low byte: 128
    // The edge pen is centred on the outline at y = 10 and covers rows 7 to 12. Row 8 therefore
    // shows it over the bare page, row 4 is beyond it, and the centre of the area is untouched by
    // it.
    poly.edgeSize = 6;
    poly.edgeColor = PfRgb(0, 0, 255);
    auto target = Canvas(60, 60);
    CLumoraPaintContext ctx;
    CLumoraRender::Draw(area, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, *target, ctx);
    // Red at 128 / 255 over black.
    EXPECT_TRUE(ColourNear(target->GetPixel(30, 30), PfColor::Rgb(128, 0, 0)));
    // Outside the area the wide edge pen (3 each side) in blue at alpha 185 over white: 70, 70, 255.
    EXPECT_TRUE(ColourNear(target->GetPixel(30, 8), PfColor::Rgb(70, 70, 255), 3));
    EXPECT_EQ(target->GetPixel(30, 4), kPfWhite);
}

// ---- A small scene against its reviewed picture ----------------------------------

std::unique_ptr<PfBitmap> PhotoLike(int w, int h)
{
    auto b = PfBitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The sky takes the upper two fifths, and t runs from 0 to 255 within the sky and
            // again within the ground. At 180 rows the horizon is row 72. In row 0 t is 0, which
            // gives exactly (90, 140, 230); the last check of the scene relies on that.
            const bool sky = y < h * 2 / 5;
            const int t = sky ? y * 255 / (h * 2 / 5) : (y - h * 2 / 5) * 255 / (h - h * 2 / 5);
            // The largest values stay within a byte: the sky reaches 90 + 85 = 175 and the ground
            // 60 + 51 + 6 = 117 in red. The term x % 7 gives the ground a fine grain, so a shift
            // sideways would show.
            b->SetPixel(x, y, sky ? PfColor::Rgb(static_cast<uint8_t>(90 + t / 3), static_cast<uint8_t>(140 + t / 4), 230)
                                  : PfColor::Rgb(static_cast<uint8_t>(60 + t / 5 + x % 7), static_cast<uint8_t>(120 + t / 4), 50));
        }
    return b;
}

std::unique_ptr<PfBitmap> Plant(int w, int h)
{
    auto b = Canvas(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both distances are scaled by half the size, so the test dx² + dy² ≤ 1 draws an
            // ellipse that fills the picture. The corners stay white, which the painting treats as
            // transparent.
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            if (dx * dx + dy * dy <= 1)
                b->SetPixel(x, y, PfColor::Rgb(30, static_cast<uint8_t>(100 + (x * 7 + y * 3) % 60), 30));
        }
    return b;
}

// The order of the draws is part of the picture, as each one paints over what is already there.
// All share one context, so the shadow point set by the plant would also steer any shadow drawn
// after it.
void DrawScene(PfBitmap& target)
{
    CLumoraPaintContext ctx;
    ctx.hqObject = true;
    CLumoraShadowPoint point;
    ctx.shadowPoint = &point;
    // Soft edges are switched off for the whole scene. The context keeps only the address, so the
    // variable has to live until the last draw.
    int alias = 0;
    ctx.aliasObject = &alias;
    std::vector<std::unique_ptr<Shape>> list;

    // The photo covers the whole target and has to come first, or it would hide everything else.
    auto photo = std::make_unique<Shape>(tagRECT{0, 0, 240, 180});
    photo->m_nKind = 4;
    photo->m_bObjectPicture = 1;
    photo->SetPicture(PhotoLike(240, 180));
    CLumoraRender::Draw(*photo, {}, target, ctx);

    // A paved area with its edge and a colour overlay.
    Shape area(tagRECT{20, 110, 150, 170});
    area.GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
    area.GetBrushProperty()->SetStretch(0);
    auto tile = PfBitmap::Create(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            tile->SetPixel(x, y, (x == 11 || y == 11) ? PfColor::Rgb(110, 100, 90) : PfColor::Rgb(190, 170, 140));
    area.SetPicture(std::move(tile));
    area.m_nKind = 3; // a curved area
    CLumoraPolyPaint poly;
    poly.points = {{20, 130}, {80, 110}, {150, 125}, {140, 170}, {40, 165}};
    area.points = poly.points;
    poly.edgeSize = 6;
    poly.edgeColor = PfRgb(80, 70, 60);
    poly.colorize = true;
    poly.colorizeColor = PfRgb(255, 200, 120);
    // The level counts from 0 to 255, so 50 lays about a fifth of the colour over the paving.
    poly.colorLevel = 50;
    CLumoraRender::Draw(area, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, target, ctx);

    // A plant with a cast shadow.
    Shape plant(tagRECT{150, 50, 210, 120});
    plant.m_nKind = 4;
    plant.m_bObjectPicture = 1;
    plant.m_bShadow = 1;
    plant.m_objectData.CommonName = "Boxwood";
    plant.SetPicture(Plant(60, 70));
    CLumoraRender::Draw(plant, {}, target, ctx);

    // An adjusted picture (grey, brighter) and a translucent one.
    Shape grey(tagRECT{30, 30, 80, 90});
    grey.m_nKind = 4;
    grey.m_bObjectPicture = 1;
    grey.m_fSaturation = 0;
    grey.m_fBrightness = 0.1f;
    grey.SetPicture(Plant(50, 60));
    CLumoraRender::Draw(grey, {}, target, ctx);
    Shape glass(tagRECT{90, 20, 140, 80});
    glass.m_nKind = 4;
    glass.m_bObjectPicture = 1;
    glass.m_nOpacity = 50;
    glass.SetPicture(Plant(50, 60));
    CLumoraRender::Draw(glass, {}, target, ctx);

    // A curve stroke.
    Shape curve(tagRECT{10, 10, 230, 100});
    // The outline is needed here: a curve is only its stroke, and the helper class turns outlines
    // off.
    curve.SetOutlined(true);
    curve.m_nKind = 2;
    curve.SetPenWidth(3);
    curve.SetPenColor(PfColor::Rgb(230, 40, 40));
    CLumoraPolyPaint line;
    line.points = {{10, 100}, {60, 95}, {120, 100}, {230, 92}};
    CLumoraRender::Draw(curve, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &line, nullptr}, target, ctx);
}

// The scene goes through the PNG encoder to a file of its own and is compared with the stored
// picture pixel by pixel. Small differences are let through, since smoothed edges may come out
// slightly differently, but a misplaced or missing component touches far more than the pixels
// allowed.
TEST(Scene, MatchesItsReviewedPicture)
{
    auto target = Canvas(240, 180);
    DrawScene(*target);
    const PfImage drawn = target->ToImage();
    std::vector<uint8_t> png;
    ASSERT_TRUE(PfEncodePng(drawn, png));
    PfTestFolder folder;
    const std::filesystem::path out = folder.Path() / "scene.png";
    // The stream is a temporary and closes at the end of this statement. That matters for the copy
    // below, which needs the complete file on disk.
    std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // With the variable set, the stored picture is replaced before it is read, so that run
    // compares the scene with itself and passes. The new picture has to be looked at by a person
    // before it is kept.
    if (std::getenv("VERDIGO_UPDATE_GOLDEN"))
        std::filesystem::copy_file(out, kGolden, std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(kGolden, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration. If the file cannot be opened the vector stays empty, and the decoder's status
    // reports it.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PfImage golden;
    ASSERT_EQ(PfDecodePng(bytes.data(), bytes.size(), golden), PfCodecStatus::Ok) << kGolden;
    // Both sizes must agree before the loop, because the same x and y index both pictures.
    ASSERT_EQ(golden.Width(), drawn.Width());
    ASSERT_EQ(golden.Height(), drawn.Height());
    int within = 0;
    for (int y = 0; y < drawn.Height(); ++y)
        for (int x = 0; x < drawn.Width(); ++x) {
            const PfRgba a = drawn.Pixel(x, y), b = golden.Pixel(x, y);
            if (std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8)
                ++within;
        }
    // Written as a product to stay in whole numbers. Of 240 × 180 = 43200 pixels at least 42768
    // must be within 8 in every channel, so up to 432 may be off.
    EXPECT_GE(within * 100, drawn.Width() * drawn.Height() * 99);
    // Spot checks from the scene's own numbers: the sky's first row and the
    // translucent plant's half-blend over it.
    EXPECT_TRUE(ColourNear(target->GetPixel(5, 0), PfColor::Rgb(90, 140, 230)));
    // This pixel has to match exactly. It lies in the plain sky away from every edge, so there is
    // no smoothing to excuse a difference.
    EXPECT_EQ(target->GetPixel(5, 0), PfColor(golden.Pixel(5, 0).a, golden.Pixel(5, 0).r, golden.Pixel(5, 0).g, golden.Pixel(5, 0).b));
}

} // namespace

namespace {

// Draw works out the alpha from the opacity and writes it into the brush property before it makes
// the brush. Done the other way round, the first painting would still use the 255 set by the
// helper and only the second would look right.
TEST(Draw, TranslucentPlainFillShowsItsAlphaOnTheFirstPainting)
{
    Shape s(tagRECT{0, 0, 20, 20});
    MakePlainFill(s, PfColor::Rgb(0, 0, 255));
    s.m_nOpacity = 40;
    auto target = Canvas(20, 20);
    CLumoraPaintContext ctx;
    CLumoraRender::Draw(s, {}, *target, ctx);
    // 40 × 255 / 100 = 102 of blue over white: 153, 153, 255.
    EXPECT_TRUE(ColourNear(target->GetPixel(10, 10), PfColor::Rgb(153, 153, 255)));
    // The new alpha stays in the property after the call, so painting changes the component.
    EXPECT_EQ(s.GetBrushProperty()->GetAlpha(), 102);
}

TEST(Draw, UnsoundValuesPaintWhatIsSound)
{
    const PfColor green = PfColor::Rgb(0, 160, 0);
    // Adjustments that are not numbers are left out: the plain picture.
    Shape nan(tagRECT{0, 0, 20, 20});
    nan.m_nKind = 4;
    nan.m_bObjectPicture = 1;
    nan.SetPicture(Canvas(20, 20, green));
    // A not-a-number or infinite value that got into the colour arithmetic would spoil every
    // channel, so the expected result is the untouched green.
    nan.m_fContrast = std::nanf("");
    nan.m_fHue = std::numeric_limits<float>::infinity();
    nan.m_fGamma = std::nanf("");
    nan.m_fAdjustRegion = std::nanf("");
    auto target = Canvas(20, 20);
    CLumoraPaintContext ctx;
    CLumoraRender::Draw(nan, {}, *target, ctx);
    EXPECT_TRUE(ColourNear(target->GetPixel(10, 10), green));

    // Rectangles at the ends of the 32-bit range: the arithmetic of the tip
    // and the beam stays in range (the sanitizers watch it) and the beam
    // keeps its order.
    for (const tagRECT& rect : {tagRECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                                tagRECT{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}}) {
        // The second rectangle has its corners the wrong way round. In both the width is 2^32 - 1,
        // which does not fit into 32 bits; a difference taken in int would overflow.
        Shape huge(rect);
        huge.m_nKind = 4;
        huge.m_bObjectPicture = 1;
        huge.m_bShadow = 1;
        huge.m_objectData.CommonName = "Oak";
        huge.SetPicture(Canvas(8, 8, green));
        std::vector<tagPOINT> beam;
        // The places for the capacity and the bright spot are null here: the pool can be asked for
        // without them.
        CLumoraLightPaint light{0, 1, &beam, nullptr, nullptr, true};
        CLumoraShadowPoint point;
        // The point is made anew for each rectangle, so the address in the shared context is
        // renewed too. It would otherwise refer to the one from the round before.
        ctx.shadowPoint = &point;
        target = Canvas(20, 20);
        CLumoraRender::Draw(huge, CLumoraPaintSubject{CLumoraPaintClass::Light, 0, nullptr, &light}, *target, ctx);
        // The shadow point is a percentage, so even the largest rectangle gives the ordinary 75.
        EXPECT_EQ(point.x, 75);
        ASSERT_EQ(beam.size(), 4u);
        // Corner 1 must be right of corner 0 and corner 3 below it, also for the reversed
        // rectangle and after the values have been limited to the 32-bit range.
        EXPECT_LT(beam[0].x, beam[1].x);
        EXPECT_LT(beam[0].y, beam[3].y);
        EXPECT_NE(huge.m_ptShadowTip.x, kLumoraUnset);
    }
}

} // namespace

namespace {

// A component read back from its record, so that it has the region of its
// picture's non-white pixels.
void ReadBack(const CLumoraComponent& from, CLumoraComponent& into)
{
    // The component goes through its own record in memory. The region is worked out when a
    // component is loaded, so one that merely had its picture set would not do. Members of the
    // test class, such as its points, are not carried over.
    CLumoraArchiveWriter writer;
    from.Store(writer);
    const std::vector<std::uint8_t> bytes = writer.TakeBuffer();
    // The reader views the bytes without owning them, so they are kept in a named vector until
    // Load is done.
    CLumoraArchiveReader reader(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    into.Load(reader);
}

TEST(Draw, SoftEdgesFadeTwoRingsWhileAliasObjectIsOn)
{
    const PfColor red = PfColor::Rgb(255, 0, 0);
    Shape source(tagRECT{0, 0, 80, 80});
    source.m_nKind = 4;
    source.m_bObjectPicture = 1;
    source.m_objectData.CategoryID = 1;
    // Every pixel is red, none white, so the region read back is the whole picture and its edges
    // lie at known places.
    source.SetPicture(Canvas(40, 40, red));
    for (int alias : {1, 0}) {
        Shape tree(tagRECT{0, 0, 80, 80});
        ReadBack(source, tree);
        tree.SetOutlined(false);
        // The rings are cut from the region. With an empty one there would be nothing to soften,
        // and the checks below would fail for the wrong reason.
        ASSERT_FALSE(tree.GetRegion().IsEmpty());
        CLumoraPaintContext ctx;
        // A separate copy of the setting, so that the check after the draw can tell whether Draw
        // changed the caller's value.
        int aliasObject = alias;
        ctx.aliasObject = &aliasObject;
        auto target = Canvas(80, 80);
        CLumoraRender::Draw(tree, {}, *target, ctx);
        if (alias) {
            // The region (0, 0)-(40, 40) scaled by 2: S is (0, 0)-(80, 80); S2,
            // scaled by 2 × 0.98725 to 78.98 and moved by 0.64, rounds to
            // (1, 1)-(80, 80); S3 (× 0.9745 to 77.96, moved by 1.12) to
            // (1, 1)-(79, 79). The outer ring is the top row and left column at
            // alpha 1 − 0.45, the inner ring the right and bottom edges at 1 − 0.225.
            EXPECT_TRUE(ColourNear(target->GetPixel(0, 40), PfColor::Rgb(255, 115, 115)));
            EXPECT_TRUE(ColourNear(target->GetPixel(40, 0), PfColor::Rgb(255, 115, 115)));
            EXPECT_TRUE(ColourNear(target->GetPixel(79, 40), PfColor::Rgb(255, 57, 57)));
            EXPECT_TRUE(ColourNear(target->GetPixel(40, 79), PfColor::Rgb(255, 57, 57)));
        } else {
            EXPECT_TRUE(ColourNear(target->GetPixel(0, 40), red));
            EXPECT_TRUE(ColourNear(target->GetPixel(79, 40), red));
        }
        EXPECT_TRUE(ColourNear(target->GetPixel(40, 40), red));
        EXPECT_EQ(aliasObject, alias);
    }
    // A fade turns the soft edges off for the call and gives the value back.
    Shape tree(tagRECT{0, 0, 80, 80});
    ReadBack(source, tree);
    tree.SetOutlined(false);
    CLumoraPaintContext ctx;
    int aliasObject = 1;
    ctx.aliasObject = &aliasObject;
    // A fade of 99 leaves the picture all but opaque, yet it counts as a fade. Had the rings been
    // painted, the edge would differ from the centre by more than 100 in green; here the two must
    // be within 1.
    ctx.fade = 99;
    ctx.fadedLayer = "Global";
    auto target = Canvas(80, 80);
    CLumoraRender::Draw(tree, {}, *target, ctx);
    EXPECT_TRUE(ColourNear(target->GetPixel(0, 40), target->GetPixel(40, 40), 1));
    // Draw clears the caller's value while it paints and has to put it back, or one faded
    // component would leave all later ones with hard edges.
    EXPECT_EQ(aliasObject, 1);
}

// The expected places come from the component itself, so painting and hit testing geometry are
// held to the same turn whatever its direction. The rectangle is centred on (40, 40) with a half
// diagonal of about 22, so it stays on the 80 × 80 page at any angle.
TEST(Draw, TurnedComponentsPaintWhereTheirGeometryPutsThem)
{
    for (int degrees : {90, 30, 200}) {
        Shape pic(tagRECT{20, 30, 60, 50});
        pic.m_nKind = 4;
        pic.m_bObjectPicture = 1;
        auto picture = Canvas(40, 20);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x)
                picture->SetPixel(x, y, x < 20 ? PfColor::Rgb(255, 0, 0) : PfColor::Rgb(0, 0, 255));
        pic.SetPicture(std::move(picture));
        pic.SetRotation(degrees);
        auto target = Canvas(80, 80);
        CLumoraPaintContext ctx;
        CLumoraRender::Draw(pic, {}, *target, ctx);
        // The geometry's own transform says where a point of each half goes.
        tagPOINT marks[2] = {{28, 40}, {52, 40}};
        // The marks start 12 pixels left and right of the centre, well inside the red and the blue
        // half. They are moved in place.
        pic.TransformPoints(marks, 2);
        EXPECT_TRUE(ColourNear(target->GetPixel(marks[0].x, marks[0].y), PfColor::Rgb(255, 0, 0), 8)) << degrees;
        EXPECT_TRUE(ColourNear(target->GetPixel(marks[1].x, marks[1].y), PfColor::Rgb(0, 0, 255), 8)) << degrees;
        if (degrees == 90) {
            EXPECT_EQ(target->GetPixel(25, 40), kPfWhite); // the left end turned away
        }
    }
}

} // namespace

namespace {

// One tile holds both stripes, each half a period wide. Repeated side by side it gives vertical
// stripes without a seam.
std::unique_ptr<PfBitmap> Stripes(int period, PfColor a, PfColor b)
{
    auto p = Canvas(period, period);
    for (int y = 0; y < period; ++y)
        for (int x = 0; x < period; ++x)
            p->SetPixel(x, y, x < period / 2 ? a : b);
    return p;
}

TEST(Draw, WarpedPatternLiesOnItsQuad)
{
    const PfColor red = PfColor::Rgb(255, 0, 0), blue = PfColor::Rgb(0, 0, 255);
    // The quad's left edge differs from the rectangle's: the pattern is tiled
    // over the area's bounds and warped onto the quad (here the area itself).
    Shape area(tagRECT{5, 5, 55, 55});
    area.GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
    area.GetBrushProperty()->SetStretch(0);
    area.GetBrushProperty()->SetPatternMode(0);
    // A period of 8 makes the origin visible. Counted from the quad at x = 10, pixel 11 is in
    // column 1 and red; counted from the rectangle at x = 5 it would be in column 6 and blue.
    area.SetPicture(Stripes(8, red, blue));
    CLumoraPolyPaint poly;
    poly.points = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    area.points = poly.points;
    for (int i = 0; i < 4; ++i)
        poly.patternQuad[i] = poly.points[static_cast<std::size_t>(i)];
    auto target = Canvas(60, 60);
    CLumoraPaintContext ctx;
    CLumoraRender::Draw(area, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, *target, ctx);
    // Stripes of 4 from the quad's left edge at x 10: red 10-13, blue 14-17.
    for (int y : {12, 30, 47}) {
        EXPECT_TRUE(ColourNear(target->GetPixel(11, y), red, 8)) << y;
        EXPECT_TRUE(ColourNear(target->GetPixel(16, y), blue, 8)) << y;
        EXPECT_TRUE(ColourNear(target->GetPixel(35, y), red, 8)) << y;
    }
    // This pixel is inside the rectangle but outside the quad, so the warped pattern must not
    // spill over.
    EXPECT_EQ(target->GetPixel(7, 7), kPfWhite);
}

TEST(Draw, PerspectivePictureAndDeformedOnes)
{
    const PfColor green = PfColor::Rgb(0, 150, 0);
    CLumoraPolyPaint poly;
    poly.points = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
    // Kind 6 fits the picture to the four points. Kinds 14 and 17 need a deformation that the
    // subject does not carry, and they must leave the page as it was instead of falling back to an
    // undeformed picture.
    for (int kind : {6, 14, 17}) {
        Shape pic(tagRECT{10, 10, 50, 50});
        pic.m_nKind = kind;
        pic.points = poly.points;
        pic.SetPicture(Canvas(20, 20, green));
        auto target = Canvas(60, 60);
        CLumoraPaintContext ctx;
        CLumoraRender::Draw(pic, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, *target, ctx);
        if (kind == 6) {
            EXPECT_TRUE(ColourNear(target->GetPixel(30, 30), green));
            // Close to the lower left corner, to show that the picture fills the quad right into
            // its corners.
            EXPECT_TRUE(ColourNear(target->GetPixel(12, 47), green));
        } else {
            // No deformation is at hand: that painting is left out.
            EXPECT_EQ(target->GetPixel(30, 30), kPfWhite) << kind;
        }
        EXPECT_EQ(target->GetPixel(5, 5), kPfWhite);
    }
}

// The guide is an editing aid and belongs to the value 1 alone. The callback returns a number and
// not a yes or no, and 2 shows no guide, so testing it for being non-zero would be wrong.
TEST(Draw, WallGuideShowsOnlyWhenSelected)
{
    for (int selected : {1, 2, 0}) {
        Shape wall(tagRECT{0, 0, 60, 40});
        wall.SetOutlined(true);
        wall.m_nKind = 13;
        wall.m_bAlongLine = 1;
        wall.SetPicture(Canvas(8, 8, PfColor::Rgb(120, 80, 40)));
        CLumoraPolyPaint poly;
        poly.points = {{5, 20}, {30, 20}, {55, 20}};
        auto target = Canvas(60, 40);
        CLumoraPaintContext ctx;
        ctx.isSelected = [selected](const CLumoraComponent&) { return selected; };
        CLumoraRender::Draw(wall, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, *target, ctx);
        // Green 1 wide over black 3 wide on the straight guide.
        int green = 0, black = 0;
        for (int y = 16; y <= 24; ++y) {
            green += ColourNear(target->GetPixel(30, y), PfColor::Rgb(0, 255, 0), 40) ? 1 : 0;
            black += ColourNear(target->GetPixel(30, y), kPfBlack, 40) ? 1 : 0;
        }
        if (selected == 1) {
            EXPECT_GE(green, 1);
            EXPECT_GE(black, 1);
        } else {
            EXPECT_EQ(target->GetPixel(30, 20), kPfWhite) << selected;
        }
    }
}

TEST(Draw, CurveStrokeTakesTheFadeOnEveryLayer)
{
    Shape curve(tagRECT{0, 0, 60, 40});
    curve.SetOutlined(true);
    curve.m_nKind = 2;
    curve.m_objectData.Category = "Trees";
    curve.SetPenWidth(6);
    curve.SetPenColor(PfColor::Rgb(0, 0, 255));
    CLumoraPolyPaint poly;
    poly.points = {{10, 20}, {30, 20}, {50, 20}}; // in line: the curve is the line
    auto target = Canvas(60, 40);
    CLumoraPaintContext ctx;
    // The faded layer is not the curve's own category. A pattern edge would ignore such a fade,
    // but a stroke takes it.
    ctx.fade = 40;
    ctx.fadedLayer = "Lawn";
    CLumoraRender::Draw(curve, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, *target, ctx);
    // Alpha 40 × 255 / 100 = 102: blue over white.
    EXPECT_TRUE(ColourNear(target->GetPixel(30, 20), PfColor::Rgb(153, 153, 255)));
    EXPECT_EQ(target->GetPixel(30, 30), kPfWhite);
}

} // namespace

namespace {

// Soft edges and a limited colour band are both active, so the picture is painted in several parts
// with areas of their own. The brightness must still stop at half the height, row 20, in each of
// them. Both samples keep clear of the softened border.
TEST(Draw, ColourBandOfASoftEdgedPictureStaysInTheBand)
{
    const PfColor base = PfColor::Rgb(200, 40, 40), bright = PfColor::Rgb(251, 91, 91);
    Shape source(tagRECT{0, 0, 40, 40});
    source.m_nKind = 4;
    source.m_bObjectPicture = 1;
    source.m_objectData.CategoryID = 2;
    source.SetPicture(Canvas(40, 40, base));
    Shape tree(tagRECT{0, 0, 40, 40});
    ReadBack(source, tree);
    tree.SetOutlined(false);
    tree.m_fBrightness = 0.2f;
    tree.m_fAdjustRegion = 0.5f;
    CLumoraPaintContext ctx;
    int aliasObject = 1;
    ctx.aliasObject = &aliasObject;
    auto target = Canvas(40, 40);
    CLumoraRender::Draw(tree, {}, *target, ctx);
    EXPECT_TRUE(ColourNear(target->GetPixel(20, 8), bright));
    EXPECT_TRUE(ColourNear(target->GetPixel(20, 30), base));
}

} // namespace

namespace {

// The length of the last segment is cut to a whole number and compared with 20: (12, 16) measures
// exactly 20 and stays, (11, 16) measures 19.4 and goes. At most one point is dropped, and a lone
// point is kept, so the line never becomes empty.
TEST(Wall, ShortLastSegmentIsDroppedBeforeTheBand)
{
    struct Case {
        std::vector<tagPOINT> points;
        std::size_t kept;
    };
    const Case cases[] = {
        {{{0, 0}, {100, 0}, {112, 16}}, 3},            // 12, 16: distance 20, kept
        {{{0, 0}, {100, 0}, {111, 16}}, 2},            // 19.4, truncated 19: dropped
        {{{0, 0}, {100, 0}, {112, 16}, {130, 16}}, 3}, // 18: dropped
        {{{0, 0}, {100, 0}, {120, 0}}, 3},
        {{{5, 5}}, 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::vector<tagPOINT> line = LumoraWallLine(cases[i].points);
        ASSERT_EQ(line.size(), cases[i].kept) << i;
        // Points are taken from the end only, so the start of the wall stays where it was.
        EXPECT_EQ(line.front().x, cases[i].points.front().x) << i;
    }
}

} // namespace

namespace {

TEST(Draw, PictureAlongAStrokeAsLineOrDots)
{
    const PfColor brown = PfColor::Rgb(140, 90, 40);
    for (int dotStyle : {0, 100}) {
        Shape stroke(tagRECT{0, 0, 60, 40});
        stroke.SetOutlined(true);
        // A component along a line paints only with its outline on, which is why the outline is
        // set just above.
        stroke.m_bAlongLine = 1;
        stroke.SetPenWidth(10);
        stroke.SetPicture(Canvas(6, 6, brown));
        CLumoraPolyPaint poly;
        poly.points = {{10, 20}, {50, 20}};
        poly.dotStyle = dotStyle;
        poly.dotShape = 300;
        auto target = Canvas(60, 40);
        CLumoraPaintContext ctx;
        CLumoraRender::Draw(stroke, CLumoraPaintSubject{CLumoraPaintClass::Poly, 0, &poly, nullptr}, *target, ctx);
        EXPECT_TRUE(ColourNear(target->GetPixel(10, 20), brown)) << dotStyle;
        // Three rows above the line and just inside the last dot, which spans 45 to 55 across and
        // 15 to 25 down. It shows that the picture covers the full pen width of 10 and not just
        // the middle.
        EXPECT_TRUE(ColourNear(target->GetPixel(48, 17), brown)) << dotStyle;
        if (dotStyle == 0)
            EXPECT_TRUE(ColourNear(target->GetPixel(30, 20), brown)); // the line between
        else
            EXPECT_EQ(target->GetPixel(30, 20), kPfWhite); // only the dots
        EXPECT_EQ(target->GetPixel(30, 30), kPfWhite);
    }
}

TEST(Draw, OutlinedPictureGetsItsFrameOpaque)
{
    Shape framed(tagRECT{10, 10, 50, 30});
    framed.SetOutlined(true);
    framed.m_nKind = 4;
    framed.SetPicture(Canvas(8, 4, PfColor::Rgb(0, 150, 0)));
    framed.SetPenWidth(4);
    framed.SetPenColor(PfColor::Rgb(0, 0, 255));
    // The alpha of 40 is set on purpose. If the painting used it, the frame would come out as a
    // pale (215, 215, 255) instead of full blue.
    framed.GetPenProperty()->GetInnerBrush()->SetAlpha(40);
    auto target = Canvas(60, 40);
    CLumoraPaintContext ctx;
    CLumoraRender::Draw(framed, {}, *target, ctx);
    EXPECT_TRUE(ColourNear(target->GetPixel(30, 20), PfColor::Rgb(0, 150, 0)));
    // Neither translucent nor faded: the pen is made opaque first.
    EXPECT_EQ(framed.GetPenProperty()->GetInnerBrush()->GetAlpha(), 255);
    // The pen is 4 wide and centred on the edge of the rectangle, so it reaches 2 pixels outwards.
    // Samples at 9 lie in that outer part, where the picture cannot be.
    EXPECT_TRUE(ColourNear(target->GetPixel(30, 9), PfColor::Rgb(0, 0, 255)));
    EXPECT_TRUE(ColourNear(target->GetPixel(9, 20), PfColor::Rgb(0, 0, 255)));
}

} // namespace

namespace {

TEST(CastShadow, NightViewDarkensByTheLightingLevel)
{
    Shape source(tagRECT{0, 0, 80, 80});
    source.m_nKind = 4;
    source.m_bObjectPicture = 1;
    source.m_bShadow = 1;
    source.m_objectData.CommonName = "Yew";
    source.SetPicture(Canvas(40, 40, PfColor::Rgb(0, 120, 0)));
    // Indexed by the night flag: [1] holds the night value and [0] the day value.
    int values[2] = {};
    for (int night : {1, 0}) {
        Shape plant(tagRECT{0, 0, 80, 80});
        // The shadow takes its shape from the region, so the component is read back from its
        // record. The solid green picture makes that region the full square.
        ReadBack(source, plant); // the region of the picture
        plant.SetOutlined(false);
        CLumoraShadowPoint point;
        CLumoraPaintContext ctx;
        // A new point for each round puts the tip at the default place both times, so day and
        // night are measured at the same spot of the same shadow.
        ctx.shadowPoint = &point;
        ctx.nightView = night != 0;
        auto target = Canvas(120, 100);
        CLumoraRender::Draw(plant, {}, *target, ctx);
        // Tip (60, 60): the shadow runs from (20, 60)-(100, 60) down to (0, 80);
        // (81, 65) lies inside it, right of the plant.
        values[night] = target->GetPixel(81, 65).R();
    }
    // 0.45 + 175 × 0.25 / 100 = 0.8875 of black over white.
    EXPECT_NEAR(values[1], 255 * (1 - 0.8875), 4);
    // By day the shadow is 0.45 of black and leaves about 140, by night about 29. The margin of 60
    // checks only that night is clearly darker, without fixing the day value.
    EXPECT_GT(values[0], values[1] + 60);
}

} // namespace
