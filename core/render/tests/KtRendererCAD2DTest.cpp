// The 2D device renderer on an image: the dash engine, pen widths and
// colours, markers, the line batch, the pixels of thin sloped lines, fonts,
// text spacing and fills.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/render/KtDC.h"
#include "core/render/KtLineStyle.h"
#include "core/render/KtRendererCAD2D.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

class KtRendererCAD2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Built-in style 1: a dash of 5 and a gap of 3, doubled by the line style factor.
        KtStyle dash;
        dash.count = 2;
        dash.lengths[0] = 5;
        dash.lengths[1] = 3;
        plan.drawing.styles[1] = dash;
        ASSERT_TRUE(plan.Attach());
        r = dynamic_cast<KtRendererCAD2D*>(plan.dc->Renderer());
        ASSERT_NE(r, nullptr);
    }
    void UsePen(int32_t pen, unsigned flags = 0)
    {
        plan.dc->SetPen(pen, 0, 0);
        plan.dc->RealizePen(flags);
    }
    bool Ink(int x, int y) const { return plan.image->GetPixel(x, y) != kWhite; }

    KtFakeDCApp app;
    KtPlanFixture plan{200, 100, KtGeBox2d(0, 0, 20, 10)};
    KtRendererCAD2D* r = nullptr;
};

TEST_F(KtRendererCAD2DTest, DashesContinueAcrossSegments)
{
    UsePen(plan.drawing.AddPen(0, 1, 1));
    ASSERT_EQ(r->DeviceStyled(), 0);
    // 3 pixels into a dash of 10 leave 7 for the next segment.
    r->LineWithStyle(CPoint(10, 50), CPoint(13, 50), 1);
    EXPECT_EQ(r->DashIndex(), 0);
    EXPECT_DOUBLE_EQ(r->DashRemainder(), 7.0);
    r->LineWithStyle(CPoint(13, 50), CPoint(40, 50), 1);
    // Ink 10..19, a gap of 6 (20..25), then the next dash from 26.
    for (int x : {10, 12, 15, 19, 26, 30, 35})
        EXPECT_TRUE(Ink(x, 50)) << x;
    for (int x : {20, 22, 25, 36, 41})
        EXPECT_FALSE(Ink(x, 50)) << x;

    // Not continued: the pattern starts afresh, and a line that ends inside
    // a gap still draws its last piece up to the end.
    r->LineWithStyle(CPoint(10, 70), CPoint(23, 70), 0);
    EXPECT_TRUE(Ink(19, 70));
    EXPECT_TRUE(Ink(21, 70));
    EXPECT_TRUE(Ink(22, 70));
    // Coincident ends set that one pixel.
    r->LineWithStyle(CPoint(100, 90), CPoint(100, 90), 0);
    EXPECT_TRUE(Ink(100, 90));
    EXPECT_FALSE(Ink(101, 90));
}

TEST_F(KtRendererCAD2DTest, DrawingLineStylesEndWithoutInkInAGap)
{
    UsePen(plan.drawing.AddPen(0, 1));
    KtLineStyle style;
    style.setSegment(0, 1.0);  // 10 pixels
    style.setSegment(1, -0.5); // a gap of 5
    r->LineWithStyle(&style, CPoint(10, 50), CPoint(23, 50), 0);
    EXPECT_TRUE(Ink(10, 50));
    EXPECT_TRUE(Ink(19, 50));
    EXPECT_FALSE(Ink(21, 50));
    EXPECT_FALSE(Ink(22, 50));
    KtLineStyle none;
    r->LineWithStyle(&none, CPoint(10, 60), CPoint(23, 60), 0);
    EXPECT_TRUE(Ink(21, 60)); // no segments: solid
}

TEST_F(KtRendererCAD2DTest, PatternsWithoutLengthDrawSolid)
{
    KtStyle zero;
    zero.count = 2;
    plan.drawing.styles[2] = zero;
    KtStyle many;
    many.count = 13; // more than a style holds: cut to 12
    for (int i = 0; i < 12; ++i)
        many.lengths[i] = 1;
    plan.drawing.styles[3] = many;
    UsePen(plan.drawing.AddPen(0, 1, 2));
    r->LineWithStyle(CPoint(10, 50), CPoint(150, 50), 0);
    for (int x = 10; x < 150; x += 7)
        EXPECT_TRUE(Ink(x, 50)) << x;
    UsePen(plan.drawing.AddPen(0, 1, 3));
    EXPECT_EQ(r->BuiltinStyle().count, 12);
    r->LineWithStyle(CPoint(10, 60), CPoint(150, 60), 0);
    EXPECT_TRUE(Ink(10, 60));
    EXPECT_FALSE(Ink(12, 60)); // dash 2, gap 2
}

TEST_F(KtRendererCAD2DTest, MetricPenWidths)
{
    // -35 is 0.35 mm = 0.013779527 inch.
    const struct {
        int dpi, printing, metafile;
        double scale;
        int width;
    } rows[] = {
        {600, 1, 0, 1, 8},    // trunc(600 × 0.35 / 25.4)
        {96, 0, 1, 1, 17},    // trunc(96 × 0.0138) = 1, times 2 × 8 + 1
        {96, 0, 0, 0.01, 13}, // screen: trunc(0.0138 × 10 / 0.01)
        {96, 0, 0, 0, 0},     // no drawing scale: taken as 1
    };
    for (const auto& row : rows) {
        plan.dc->Detach(0);
        auto target = PfDrawTarget::Image(200, 100, row.dpi);
        ASSERT_TRUE(plan.Attach(target.get(), row.printing, row.metafile));
        plan.drawing.drawingScale = row.scale;
        auto* cad = dynamic_cast<KtRendererCAD2D*>(plan.dc->Renderer());
        KtPen pen;
        pen.width = -35;
        cad->CreatePen(pen, 0);
        EXPECT_EQ(pen.width, row.width) << row.dpi << " " << row.scale;
        plan.dc->Detach(0);
    }
}

TEST_F(KtRendererCAD2DTest, PenColoursAgainstTheSheet)
{
    plan.drawing.colours[0] = 0x123456;
    const struct {
        COLORREF sheet, asked;
        unsigned flags;
        COLORREF shown;
    } rows[] = {{kWhite, kWhite, 0, 0x000000}, {kWhite, kWhite, 0x40, kWhite}, {kWhite, kWhite, 0x400, kWhite},
        {0x000000, 0x000000, 0, kWhite}, {kWhite, 0x0000FF, 0, 0x0000FF}};
    for (const auto& row : rows) {
        app.sheet = row.sheet;
        plan.dc->Detach(0);
        ASSERT_TRUE(plan.Attach());
        auto* cad = dynamic_cast<KtRendererCAD2D*>(plan.dc->Renderer());
        EXPECT_EQ(cad->GetActualColor(row.asked, row.flags), row.shown);
    }
    // Printed, white becomes the colour of colour row 0.
    plan.dc->Detach(0);
    auto paper = PfDrawTarget::Image(20, 20, 300);
    ASSERT_TRUE(plan.Attach(paper.get(), 1, 0));
    auto* cad = dynamic_cast<KtRendererCAD2D*>(plan.dc->Renderer());
    EXPECT_EQ(cad->GetActualColor(kWhite, 0), 0x123456u);
    app.settings["InvertPenColor"] = 0;
    EXPECT_EQ(cad->GetActualColor(kWhite, 0), kWhite);
}

TEST_F(KtRendererCAD2DTest, MarkerBoxesBySize)
{
    UsePen(plan.drawing.AddPen(0, 1));
    // Type 2, kind 1: half size 8 halved to 4, a 9 × 9 square without a centre line.
    r->DrawMarkerBox(KtGePoint3d(5, 5, 0), 2, 1, 0); // device (50, 50)
    for (int d = -4; d <= 4; ++d) {
        EXPECT_TRUE(Ink(50 + d, 46)) << d;
        EXPECT_TRUE(Ink(50 + d, 54)) << d;
        EXPECT_TRUE(Ink(46, 50 + d)) << d;
        EXPECT_TRUE(Ink(54, 50 + d)) << d;
    }
    EXPECT_FALSE(Ink(45, 50));
    EXPECT_FALSE(Ink(55, 50));
    EXPECT_FALSE(Ink(50, 50));
    // Type 0, kind 0: half size 4 with the vertical centre line.
    r->DrawMarkerBox(KtGePoint3d(15, 5, 0), 0, 0, 0); // device (150, 50)
    EXPECT_TRUE(Ink(150, 50));
    EXPECT_FALSE(Ink(151, 50));
}

TEST_F(KtRendererCAD2DTest, LongStripsFlushInBatchesThatJoin)
{
    plan.dc->Detach(0);
    KtPlanFixture wide(1100, 100, KtGeBox2d(0, 0, 110, 10));
    ASSERT_TRUE(wide.Attach());
    auto* cad = dynamic_cast<KtRendererCAD2D*>(wide.dc->Renderer());
    wide.dc->SetPen(wide.drawing.AddPen(0, 1), 0, 0);
    wide.dc->RealizePen(0);
    // 1030 distinct device points in one run: x = i, y alternating 40 and 42.
    cad->LineStripBegin(KtGePoint3d(0.05, 6.05, 0), 0, 0x8);
    for (int i = 1; i < 1030; ++i)
        cad->LineStripPoint(KtGePoint3d(i * 0.1 + 0.05, (i % 2 ? 5.85 : 6.05), 0), 0x8);
    cad->LineStripEnd(0x8);
    EXPECT_EQ(cad->BatchesDrawn(), 2);
    // The join at point 1023 is drawn: ink on both sides of it.
    EXPECT_TRUE(wide.image->GetPixel(1023, 40) != kWhite || wide.image->GetPixel(1023, 41) != kWhite ||
                wide.image->GetPixel(1023, 42) != kWhite);
    EXPECT_TRUE(wide.image->GetPixel(1025, 40) != kWhite || wide.image->GetPixel(1025, 41) != kWhite ||
                wide.image->GetPixel(1025, 42) != kWhite);
}

// The world point at the centre of device pixel d of a 200 by 100 plan of
// 20 by 10 inches (10 pixels to the inch, y down).
KtGePoint3d PixelCentre(const CPoint& d)
{
    return KtGePoint3d((d.x + 0.5) / 10, 10 - (d.y + 0.5) / 10, 0);
}

// The plan attached and its thin pen realized: its renderer, or nullptr
// when the plan cannot be attached.
KtRendererCAD2D* ThinPenOn(KtPlanFixture& plan)
{
    if (!plan.Attach())
        return nullptr;
    plan.dc->SetPen(plan.drawing.AddPen(0, 1), 0, 0);
    plan.dc->RealizePen(0);
    return dynamic_cast<KtRendererCAD2D*>(plan.dc->Renderer());
}

// "x,y to x,y" of a line between device pixels, for the failure's message.
std::string LineName(const CPoint& a, const CPoint& b)
{
    return std::to_string(a.x) + "," + std::to_string(a.y) + " to " + std::to_string(b.x) + "," + std::to_string(b.y);
}

// The ink of a thin line from a to b, with the last pixel left out, on an
// otherwise blank image: along the main axis every pixel step holds exactly
// one pixel, at most half a pixel off the exact line, the first end is
// inked and the last end's step holds nothing.
void ExpectEvenLine(const PfDrawTarget& image, CPoint a, CPoint b, const std::string& what)
{
    const int dx = b.x - a.x, dy = b.y - a.y;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int du = alongX ? dx : dy, dv = alongX ? dy : dx;
    const int su = du > 0 ? 1 : -1;
    const int u0 = alongX ? a.x : a.y, v0 = alongX ? a.y : a.x;
    const int across = alongX ? image.Height() : image.Width();
    auto ink = [&](int u, int v) {
        return (alongX ? image.GetPixel(u, v) : image.GetPixel(v, u)) != kWhite;
    };
    for (int i = 0; i <= std::abs(du); ++i) {
        const int u = u0 + su * i;
        std::vector<int> at;
        for (int v = 0; v < across; ++v)
            if (ink(u, v))
                at.push_back(v);
        if (i == std::abs(du)) {
            EXPECT_TRUE(at.empty()) << what << ": the last end's step is left out";
            continue;
        }
        ASSERT_EQ(at.size(), 1u) << what << ": step " << i;
        const double exact = v0 + double(dv) * i / std::abs(du);
        EXPECT_LE(std::fabs(at[0] - exact), 0.5) << what << ": step " << i;
    }
    EXPECT_TRUE(ink(u0, v0)) << what << ": the first end is inked";
}

TEST_F(KtRendererCAD2DTest, ThinSlopedLinesTakeOnePixelAStep)
{
    // Device ends (10 pixels to the inch, y down): shallow and steep
    // slopes in every direction, the diagonal and slopes near it.
    const struct {
        CPoint a, b;
    } rows[] = {
        {{10, 20}, {47, 25}},  {{12, 10}, {17, 47}},  {{150, 80}, {110, 67}}, {{30, 90}, {59, 79}},
        {{60, 60}, {43, 43}},  {{20, 30}, {50, 59}},  {{100, 5}, {71, 95}},   {{5, 50}, {195, 53}},
        {{180, 10}, {181, 90}}, {{40, 40}, {41, 41}},
    };
    for (const auto& row : rows) {
        KtPlanFixture line(200, 100, KtGeBox2d(0, 0, 20, 10));
        KtRendererCAD2D* cad = ThinPenOn(line);
        ASSERT_NE(cad, nullptr);
        // World points at the centres of the device pixels.
        const KtGePoint3d wa = PixelCentre(row.a), wb = PixelCentre(row.b);
        CPoint da, db;
        ASSERT_TRUE(line.dc->MapXYZ_WCtoDC(wa, da));
        ASSERT_TRUE(line.dc->MapXYZ_WCtoDC(wb, db));
        ASSERT_EQ(da, row.a);
        ASSERT_EQ(db, row.b);
        cad->MoveTo(wa, 0);
        cad->LineTo(wb, 0, 0);
        ExpectEvenLine(*line.image, row.a, row.b, LineName(row.a, row.b));
    }
}

TEST_F(KtRendererCAD2DTest, ThinLinesPassingHalfwayTakeTheUpperOrLeftPixel)
{
    // Where the exact line runs halfway between two pixels across its main
    // axis, the pixel above (of a shallow line) or to the left (of a steep
    // one) is inked, whichever way the line runs: at step i the pixel
    // across is ceil(exact - 1/2). Every row holds such halves.
    const struct {
        CPoint a, b;
    } rows[] = {
        {{10, 20}, {14, 21}}, {{14, 21}, {10, 20}}, {{10, 21}, {14, 20}}, {{14, 20}, {10, 21}},
        {{20, 50}, {26, 53}}, {{26, 53}, {20, 50}}, {{20, 53}, {26, 50}}, {{26, 50}, {20, 53}},
        {{30, 10}, {31, 14}}, {{31, 14}, {30, 10}}, {{31, 10}, {30, 14}}, {{30, 14}, {31, 10}},
        {{60, 30}, {63, 36}}, {{63, 36}, {60, 30}}, {{63, 30}, {60, 36}}, {{60, 36}, {63, 30}},
    };
    for (const auto& row : rows) {
        KtPlanFixture line(200, 100, KtGeBox2d(0, 0, 20, 10));
        KtRendererCAD2D* cad = ThinPenOn(line);
        ASSERT_NE(cad, nullptr);
        const KtGePoint3d wa = PixelCentre(row.a), wb = PixelCentre(row.b);
        cad->MoveTo(wa, 0);
        cad->LineTo(wb, 0, 0);
        const int dx = row.b.x - row.a.x, dy = row.b.y - row.a.y;
        const bool alongX = std::abs(dx) >= std::abs(dy);
        const int n = std::max(std::abs(dx), std::abs(dy));
        const std::string what = LineName(row.a, row.b);
        for (int i = 0; i < n; ++i) {
            const double x = row.a.x + double(dx) * i / n, y = row.a.y + double(dy) * i / n;
            const int px = alongX ? static_cast<int>(std::lround(x)) : static_cast<int>(std::ceil(x - 0.5));
            const int py = alongX ? static_cast<int>(std::ceil(y - 0.5)) : static_cast<int>(std::lround(y));
            EXPECT_NE(line.image->GetPixel(px, py), kWhite) << what << ": step " << i;
            const int ox = alongX ? px : px + 1, oy = alongX ? py + 1 : py;
            const int ux = alongX ? px : px - 1, uy = alongX ? py - 1 : py;
            EXPECT_EQ(line.image->GetPixel(ox, oy), kWhite) << what << ": step " << i;
            EXPECT_EQ(line.image->GetPixel(ux, uy), kWhite) << what << ": step " << i;
        }
    }
}

TEST_F(KtRendererCAD2DTest, ThinStripsJoinWithoutDoublePixels)
{
    // A zigzag strip gathered into one batch: every column from the first
    // point to the last holds one pixel, the joints once.
    UsePen(plan.drawing.AddPen(0, 1));
    const CPoint points[] = {{10, 20}, {47, 35}, {83, 22}, {120, 55}, {170, 41}};
    auto world = [](const CPoint& d) { return KtGePoint3d((d.x + 0.5) / 10, 10 - (d.y + 0.5) / 10, 0); };
    r->LineStripBegin(world(points[0]), 0, 0);
    for (size_t i = 1; i < std::size(points); ++i)
        r->LineStripPoint(world(points[i]), 0);
    r->LineStripEnd(0);
    for (size_t i = 0; i + 1 < std::size(points); ++i) {
        for (int x = points[i].x; x < points[i + 1].x; ++x) {
            int inked = 0;
            for (int y = 0; y < 100; ++y)
                inked += Ink(x, y);
            EXPECT_EQ(inked, 1) << "column " << x;
        }
    }
    for (int y = 0; y < 100; ++y)
        EXPECT_FALSE(Ink(170, y)) << "the strip's last point is left out";
}

TEST_F(KtRendererCAD2DTest, ThinOutlinesOfSolidsHaveAnEvenWeight)
{
    // An outline-only triangle: each sloped side holds one pixel a column.
    UsePen(plan.drawing.AddPen(0, 1));
    auto world = [](int x, int y) { return KtGePoint3d((x + 0.5) / 10, 10 - (y + 0.5) / 10, 0); };
    r->DrawSolid(world(20, 90), world(100, 40), world(180, 90), KtDC::kPenColour, kRqRubberband);
    // Above the base each column crosses one side only (the apex column
    // holds the joint of both).
    for (int x = 21; x < 180; ++x) {
        if (x == 100)
            continue;
        int inked = 0;
        for (int y = 41; y < 90; ++y)
            inked += Ink(x, y);
        EXPECT_EQ(inked, 1) << "column " << x;
    }
}

TEST_F(KtRendererCAD2DTest, FontSizesAndEscapement)
{
    // 10 pixels to the inch; sizes below 3 pixels are raised to 3.
    const struct {
        double width, height, angle;
        int w, h, escapement;
    } rows[] = {
        {0.1, 0.1, 0, 3, 3, 0},
        {1.0, 2.0, 0, 10, 20, 0},
        {1.0, 2.0, 3.141592653589793 / 2, 10, 20, 900},
        {1.0, 2.0, 3.141592653589793 / 4, 10, 20, 450}, // equal scales: the size stays
        {NAN, 1e300, 0, 3, 100000, 0},
    };
    for (const auto& row : rows) {
        const auto f = r->MakeFont(row.width, row.height, KtGeAngle(row.angle), 0, 0x1 | 0x4);
        EXPECT_EQ(f.width, row.w) << row.height;
        EXPECT_EQ(f.height, row.h) << row.height;
        EXPECT_EQ(f.escapement, row.escapement);
        EXPECT_EQ(f.weight, 700);
        EXPECT_TRUE(f.underline);
        EXPECT_FALSE(f.italic);
    }
}

TEST_F(KtRendererCAD2DTest, AdvancesBecomeIntegerSpacing)
{
    const struct {
        std::vector<float> advances;
        double kx;
        std::vector<int> spacing;
    } rows[] = {
        {{0.04f, 0.04f, 0.04f, 0.04f, 0.04f}, 10, {0, 1, 0, 1, 0}},
        {{0.25f, 0.25f, 0.25f, 0.25f}, 10, {3, 2, 3, 2}},
        {{1.0f, NAN, 1.0f}, 10, {10, 0, 10}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(KtRendererCAD2D::Spacing(row.advances.data(), static_cast<int>(row.advances.size()), row.kx),
            row.spacing);
}

TEST_F(KtRendererCAD2DTest, PolylinesToDeviceKeepEveryPoint)
{
    // More points than 8 × MaxVertices (32768): none is dropped.
    std::vector<KtGePoint3d> pts;
    for (int i = 0; i < 40000; ++i)
        pts.emplace_back(i * 0.0005, 5, 0);
    KtGePoly poly;
    poly.m_count = static_cast<uint32_t>(pts.size());
    poly.m_points = pts.data();
    HvIntArray counts;
    std::vector<CPoint> out;
    ASSERT_EQ(r->PolyWCtoDC(poly, 0, counts, out), 1);
    EXPECT_EQ(out.size(), 40000u);
    EXPECT_EQ(out.back(), CPoint(199, 50)); // world x 19.9995

    // Two loops (the second starts at vertex 4), each closed by its first point.
    std::vector<KtGePoint3d> ring{{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}, {3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}};
    std::vector<KtGeVertex> v(8);
    v[4].flags = KtGeVertex::kLoopHeader;
    KtGePoly loops;
    loops.m_flags = KtGePoly::kHasVertexData;
    loops.m_count = 8;
    loops.m_points = ring.data();
    loops.m_vertices = v.data();
    ASSERT_EQ(r->PolyWCtoDC(loops, 0x20, counts, out), 1);
    ASSERT_EQ(counts.GetCount(), 2);
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 5);
    EXPECT_EQ(out[4], out[0]);
    EXPECT_EQ(out[9], out[5]);
}

TEST_F(KtRendererCAD2DTest, SolidFillsLeaveHoles)
{
    std::vector<KtGePoint3d> ring{{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}, {3, 3, 0}, {7, 3, 0}, {7, 7, 0}, {3, 7, 0}};
    std::vector<KtGeVertex> v(8);
    v[4].flags = KtGeVertex::kLoopHeader;
    KtGePoly poly;
    poly.m_flags = KtGePoly::kHasVertexData | KtGePoly::kClosed;
    poly.m_count = 8;
    poly.m_points = ring.data();
    poly.m_vertices = v.data();
    r->CreatePatternBrush(0x0000FF, 0);
    EXPECT_EQ(r->DrawPatternSolid(poly, 0, 0x8), 0);
    EXPECT_EQ(plan.image->GetPixel(20, 80), 0x0000FFu); // world (2, 2): in the ring
    EXPECT_EQ(plan.image->GetPixel(50, 50), kWhite);     // world (5, 5): the hole
    EXPECT_EQ(plan.image->GetPixel(95, 50), kWhite);     // outside
    // The sheet's own colour fills in its contrast on screen, unless 0x40.
    r->CreatePatternBrush(kWhite, 0);
    EXPECT_EQ(r->FillColour(), 0u);
    r->CreatePatternBrush(kWhite, 0x40);
    EXPECT_EQ(r->FillColour(), kWhite);
}

TEST_F(KtRendererCAD2DTest, RadialGradientFromTheCentreOut)
{
    // Type 9 over a circle: alpha 190 in the middle, 20 at the rim; black
    // over white gives 255 × (1 − alpha / 255).
    std::vector<KtGePoint3d> circle;
    for (int i = 0; i < 64; ++i)
        circle.emplace_back(10 + 4 * std::cos(i * 3.141592653589793 / 32), 5 + 4 * std::sin(i * 3.141592653589793 / 32), 0);
    KtGePoly poly;
    poly.m_flags = KtGePoly::kClosed;
    poly.m_count = 64;
    poly.m_points = circle.data();
    plan.dc->SetGradientType(9);
    r->CreatePatternBrush(0, 0);
    r->DrawPatternGradient(poly, 0, 0x8);
    EXPECT_NEAR(PfRefRed(plan.image->GetPixel(100, 50)), 255 - 190, 6); // sampled half a pixel off
    EXPECT_NEAR(PfRefRed(plan.image->GetPixel(138, 50)), 255 - 20 - 9, 12); // 95 % of the way out
    EXPECT_EQ(plan.image->GetPixel(145, 50), kWhite);
    // Type 1, vertical: alpha 190 at the top edge to 20 at the bottom.
    std::vector<KtGePoint3d> square{{1, 1, 0}, {5, 1, 0}, {5, 9, 0}, {1, 9, 0}};
    poly.m_count = 4;
    poly.m_points = square.data();
    plan.dc->SetGradientType(1);
    r->DrawPatternGradient(poly, 0, 0x8);
    EXPECT_GT(PfRefRed(plan.image->GetPixel(30, 85)), PfRefRed(plan.image->GetPixel(30, 15)) + 100);
}

// A filled polygon outlined in a thin pen of its colour inks the pixels the
// drawing library fills for it and those of its outline drawn alone: small
// triangles and quadrilaterals at random, convex or not, flat, partly off
// the image or clipped, and the narrow slanted pieces of wide polylines.
TEST(PfDrawTargetPolygonTest, FilledPolygonsInkTheLibrarysFillAndTheirOutline)
{
    constexpr int kSize = 48;
    constexpr PfColorRef kInk = 0x0000FF;
    unsigned seed = 2024;
    auto next = [&](int n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(n));
    };
    const PfRect clipBox{9, 7, 25, 21};
    for (int round = 0; round < 4000; ++round) {
        PfPoint pts[4];
        int n = 4;
        if (round % 2) {
            // A piece of a wide polyline: a slanted band one to five pixels wide.
            const double cx = next(kSize), cy = next(kSize), a = next(6283) / 1000.0;
            const double len = 1 + next(30), w = 1 + next(5);
            const double ux = std::cos(a), uy = std::sin(a);
            const double ex[4] = {-len / 2, -len / 2, len / 2, len / 2}, ey[4] = {w / 2, -w / 2, -w / 2, w / 2};
            for (int i = 0; i < 4; ++i)
                pts[i] = {static_cast<int>(std::lround(cx + ex[i] * ux - ey[i] * uy)),
                    static_cast<int>(std::lround(cy + ex[i] * uy + ey[i] * ux))};
        } else {
            n = 3 + next(2);
            for (int i = 0; i < n; ++i)
                pts[i] = {next(kSize + 10) - 5, next(kSize + 10) - 5};
        }
        const bool clipped = round % 7 == 0;
        auto ours = PfDrawTarget::Image(kSize, kSize);
        auto outline = PfDrawTarget::Image(kSize, kSize);
        ASSERT_TRUE(ours && outline);
        if (clipped) {
            ours->SetClipRect(clipBox);
            outline->SetClipRect(clipBox);
        }
        ours->SetPen(PfDrawTarget::kSolid, 1, kInk);
        ours->Polygon(pts, n, kInk, true);
        outline->SetPen(PfDrawTarget::kSolid, 1, kInk);
        outline->Polygon(pts, n, kInk, false);

        cairo_surface_t* fill = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSize, kSize);
        cairo_t* cr = cairo_create(fill);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        if (clipped) {
            cairo_rectangle(cr, clipBox.x, clipBox.y, clipBox.width, clipBox.height);
            cairo_clip(cr);
        }
        cairo_move_to(cr, pts[0].x + 0.5, pts[0].y + 0.5);
        for (int i = 1; i < n; ++i)
            cairo_line_to(cr, pts[i].x + 0.5, pts[i].y + 0.5);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_fill(cr);
        cairo_surface_flush(fill);
        const unsigned char* data = cairo_image_surface_get_data(fill);
        const int stride = cairo_image_surface_get_stride(fill);
        int wrong = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                uint32_t v;
                std::memcpy(&v, data + y * stride + x * 4, 4);
                const bool expected = (v & 0xFFFFFF) != 0xFFFFFF || outline->GetPixel(x, y) != kWhite;
                const PfColorRef got = ours->GetPixel(x, y);
                wrong += expected != (got != kWhite) || (got != kWhite && got != kInk);
            }
        cairo_destroy(cr);
        cairo_surface_destroy(fill);
        ASSERT_EQ(wrong, 0) << "round " << round << ": (" << pts[0].x << ", " << pts[0].y << ") (" << pts[1].x
                            << ", " << pts[1].y << ") (" << pts[2].x << ", " << pts[2].y << ")"
                            << (n == 4 ? " (" + std::to_string(pts[3].x) + ", " + std::to_string(pts[3].y) + ")" : "");
    }
}

} // namespace
