// A plan drawn through the drawing context into an image; glyphs sized as
// the window system sizes a font's cell and average width, measured against
// the fixture face's own tables; the same plan printed into a PDF file; and
// input that must draw as far as it is sound without harming the surface.
#include <gtest/gtest.h>

#include <cairo.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_TRUETYPE_TABLES_H

#include "core/render/KtDC.h"
#include "core/render/KtRendererCAD2D.h"
#include "geometry/ge/AcGeVector.h"
#include "geometry/primitives/KtGeCircArc.h"
#include "geometry/primitives/KtGeEllipArc.h"
#include "geometry/primitives/KtGePoly.h"
#include "geometry/primitives/KtGeVertex.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/render/KtRenderFakes.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The fixture fonts: Liberation Sans standing in for Arial.
const std::filesystem::path kFonts = KT_RENDER_TEST_FONTS;

class KtRenderImageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string conf = (kFonts / "fonts.conf").string();
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
    KtFakeDCApp app;
};

// Pens, built-in dashes, arcs, circles, an ellipse, a wide polyline with a
// bulge, solids, text at 0° and 90° and gradient fills, on 32 × 24 inches.
void DrawPlan(KtPlanFixture& plan)
{
    KtFakeDCDrawing& d = plan.drawing;
    KtStyle dash;
    dash.count = 2;
    dash.lengths[0] = 5;
    dash.lengths[1] = 3;
    d.styles[1] = dash;
    KtStyle dashDot;
    dashDot.count = 4;
    dashDot.lengths[0] = 6;
    dashDot.lengths[1] = 2;
    dashDot.lengths[2] = 1;
    dashDot.lengths[3] = 2;
    d.styles[2] = dashDot;
    KtGeFontRecord arial;
    arial.heightRatio = 1.0;
    arial.secondRatio = 1.0;
    arial.fontType = 4;
    std::snprintf(arial.faceName, sizeof arial.faceName, "Arial");
    d.fonts[1] = arial;
    KtDC& dc = *plan.dc;

    dc.SetPen(d.AddPen(1, 1), 0, 0);
    dc.DrawLine(KtGePoint3d(1, 23, 0), KtGePoint3d(15, 23, 0), 0);
    dc.SetPen(d.AddPen(5, 3), 0, 0);
    dc.DrawLine(KtGePoint3d(1, 22, 0), KtGePoint3d(15, 21, 0), 0);
    dc.SetPen(d.AddPen(3, 1, 1), 0, 0);
    dc.DrawLine(KtGePoint3d(1, 20, 0), KtGePoint3d(15, 20, 0), 0);
    dc.SetPen(d.AddPen(0, 1, 2), 0, 0);
    std::vector<KtGePoint3d> zig{{1, 19, 0}, {5, 17, 0}, {9, 19, 0}, {13, 17, 0}};
    KtGePoly strip;
    strip.m_count = 4;
    strip.m_points = zig.data();
    dc.DrawPoly(strip, 0, 0, 0);

    dc.SetPen(d.AddPen(6, 1), 0, 0);
    dc.DrawCircle(KtGePoint3d(20, 19, 0), 3.0, 0);
    dc.DrawArc(KtGeCircArc2d(AcGePoint2d(27, 19), 3.0, KtGeAngle(0.2), KtGeAngle(kPi * 1.3), AcGeVector2d(1, 0), false), 0);
    dc.SetPen(d.AddPen(5, 1), 0, 0);
    dc.DrawEllipse(KtGeEllipArc3d(AcGePoint3d(24, 12, 0), AcGeVector3d(1, 0.3, 0), AcGeVector3d(-0.3, 1, 0), 5, 2, 0,
                       2 * kPi),
        0);

    // A wide polyline: straight, bulged, then tapering to a point.
    std::vector<KtGePoint3d> wp{{1, 14, 0}, {6, 14, 0}, {10, 11, 0}, {14, 14, 0}};
    std::vector<KtGeVertex> wv{KtGeVertex(0.6, 0.6, 0, 0), KtGeVertex(0.6, 0.6, 0.5, 0), KtGeVertex(0.6, 0.0, 0, 0),
        KtGeVertex(0, 0, 0, 0)};
    KtGePoly wide;
    wide.m_flags = KtGePoly::kHasVertexData;
    wide.m_count = 4;
    wide.m_points = wp.data();
    wide.m_vertices = wv.data();
    dc.SetPen(d.AddPen(2, 1), 0, 0);
    dc.DrawPoly(wide, 0x20, 0, 0);

    dc.DrawSolid(KtGePoint3d(1, 6, 0), KtGePoint3d(5, 6, 0), KtGePoint3d(5, 9, 0), KtGePoint3d(1, 9, 0), 0x008000, 0);
    dc.DrawSolid(KtGePoint3d(6, 6, 0), KtGePoint3d(10, 6, 0), KtGePoint3d(8, 9, 0), KtDC::kPenColour, 0);

    KtGeFont font;
    font.SetHeight(1.2).SetWidthFactor(1.0).SetFaceRow(1);
    dc.SetPen(d.AddPen(0, 1), 0, 0);
    dc.SetFont(font);
    HvFloatArray adv;
    for (const char* c = "Plan 1:50"; *c; ++c)
        adv.Add(0.7f);
    dc.DrawTextA("Plan 1:50", KtGePoint3d(1, 2, 0), &adv, 0, -1, -1);
    font.SetRotation(KtGeAngle(kPi / 2));
    dc.SetFont(font);
    dc.DrawTextA("Beds", KtGePoint3d(14, 1, 0), nullptr, 0, -1, -1);

    auto* cad = dynamic_cast<KtRendererCAD2D*>(dc.Renderer());
    std::vector<KtGePoint3d> rect{{16, 1, 0}, {22, 1, 0}, {22, 6, 0}, {16, 6, 0}};
    KtGePoly box;
    box.m_flags = KtGePoly::kClosed;
    box.m_count = 4;
    box.m_points = rect.data();
    cad->CreatePatternBrush(0xA00000, 0);
    dc.SetGradientType(2);
    cad->DrawPatternGradient(box, 0, 0);
    std::vector<KtGePoint3d> round;
    for (int i = 0; i < 48; ++i)
        round.emplace_back(27 + 3 * std::cos(i * kPi / 24), 4 + 3 * std::sin(i * kPi / 24), 0);
    KtGePoly disc;
    disc.m_flags = KtGePoly::kClosed;
    disc.m_count = 48;
    disc.m_points = round.data();
    cad->CreatePatternBrush(0x0060C0, 0);
    dc.SetGradientType(9);
    cad->DrawPatternGradient(disc, 0, 0);
}

TEST_F(KtRenderImageTest, PlanDrawsItsPrimitivesWhereTheyBelong)
{
    KtPlanFixture plan(320, 240, KtGeBox2d(0, 0, 32, 24));
    ASSERT_TRUE(plan.Attach());
    DrawPlan(plan);
    plan.image->Finish();
    EXPECT_EQ(cairo_status(plan.image->Cairo()), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(plan.image->GetPixel(30, 10), 0x0000FFu);  // the red line at y 23
    EXPECT_EQ(plan.image->GetPixel(30, 165), 0x008000u); // the green solid
    EXPECT_EQ(plan.image->GetPixel(300, 230), 0xFFFFFFu);
}

// The fixture face's numbers as its own tables hold them, read by FreeType
// from the font file: em square, the Windows ascent and descent (the
// character cell), the typographic ascent, the average character width, and
// the outline box and advance of "H", all in design units. The average is
// the one older font tables store, and Arial's holds (904): the advances of
// "a" to "z" and the space weighted by their frequency, over 1000; the
// fixture's own table stores the mean of all its glyphs instead.
struct FaceNumbers {
    double em = 0, winAscent = 0, winDescent = 0, typoAscent = 0, averageWidth = 0;
    double hWidth = 0, hHeight = 0, hAdvance = 0;
};

FaceNumbers ReadFixtureFace()
{
    FaceNumbers n;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return n;
    FT_Face face = nullptr;
    const std::string file = (kFonts / "fonts" / "LiberationSans-Regular.ttf").string();
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0) {
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6, 35, 20, 56, 56, 17, 4, 49, 56, 71,
            31, 10, 18, 3, 18, 2, 166};
        double weighted = 0;
        for (int i = 0; i < 27; ++i)
            if (FT_Load_Char(face, i < 26 ? FT_ULong('a' + i) : FT_ULong(' '), FT_LOAD_NO_SCALE) == 0)
                weighted += kWeights[i] * double(face->glyph->metrics.horiAdvance);
        if (os2 && FT_Load_Char(face, 'H', FT_LOAD_NO_SCALE) == 0) {
            FT_BBox box;
            FT_Outline_Get_BBox(&face->glyph->outline, &box);
            n.em = face->units_per_EM;
            n.winAscent = os2->usWinAscent;
            n.winDescent = os2->usWinDescent;
            n.typoAscent = os2->sTypoAscender;
            n.averageWidth = std::round(weighted / 1000);
            n.hWidth = double(box.xMax - box.xMin);
            n.hHeight = double(box.yMax - box.yMin);
            n.hAdvance = double(face->glyph->metrics.horiAdvance);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return n;
}

// The box of every pixel that is not white; empty when there is none.
struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Ink InkOf(const PfDrawTarget& image)
{
    Ink ink{image.Width(), image.Height(), -1, -1};
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) != 0xFFFFFFu) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Font row 1 of the plan: Arial, a TrueType face, whose height ratio makes
// the text height the fixture face's typographic ascent and its cell the
// win ascent plus descent; the plan draws in a thin pen.
KtGeFontRecord UseArialAsRowOne(KtPlanFixture& plan, const FaceNumbers& face)
{
    KtGeFontRecord arial;
    arial.heightRatio = (face.winAscent + face.winDescent) / face.typoAscent;
    arial.fontType = 4;
    std::snprintf(arial.faceName, sizeof arial.faceName, "Arial");
    plan.drawing.fonts[1] = arial;
    plan.dc->SetPen(plan.drawing.AddPen(0, 1), 0, 0);
    return arial;
}

// A text's height is its typographic ascent; the font row's height ratio
// (cell over ascent) turns it into the cell height, the font's cell is
// ascent plus descent and its em the part the face gives the em; the font
// width is the face's average character width. At 10 pixels to the inch the
// glyph "H" of the fixture face must therefore stand
//     trunc(10 h × ratio) × em / (win ascent + win descent) × H height / em
// pixels high and trunc(10 w) × H width / average width pixels wide,
// whatever the rotation, with or without advances.
TEST_F(KtRenderImageTest, GlyphsHaveTheCellHeightAndAverageWidthOfTheFont)
{
    const FaceNumbers face = ReadFixtureFace();
    ASSERT_GT(face.em, 0) << "the fixture font cannot be read";
    const double cell = face.winAscent + face.winDescent;
    const struct {
        const char* name;
        double height, width, angle;
        bool advances;
    } rows[] = {
        {"upright", 8.0, 4.0, 0.0, false},
        {"wide", 8.0, 8.0, 0.0, false},
        {"narrow with advances", 8.0, 2.0, 0.0, true},
        {"small", 3.0, 1.5, 0.0, false},
        {"turned a quarter", 6.0, 3.0, kPi / 2, false},
    };
    for (const auto& row : rows) {
        KtPlanFixture plan(600, 300, KtGeBox2d(0, 0, 60, 30));
        ASSERT_TRUE(plan.Attach());
        const KtGeFontRecord arial = UseArialAsRowOne(plan, face);
        KtDC& dc = *plan.dc;
        KtGeFont font;
        font.SetHeight(row.height).SetWidth(row.width).SetFaceRow(1).SetRotation(KtGeAngle(row.angle));
        dc.SetFont(font);
        HvFloatArray advance;
        advance.Add(5.0f);
        dc.DrawTextA("H", KtGePoint3d(30, 8, 0), row.advances ? &advance : nullptr, 0, -1, -1);

        const double lfHeight = std::trunc(row.height * arial.heightRatio * 10);
        const double lfWidth = std::trunc(row.width * 10);
        const double high = lfHeight * face.hHeight / cell;
        const double wide = lfWidth * face.hWidth / face.averageWidth;
        const Ink ink = InkOf(*plan.image);
        ASSERT_GE(ink.right, ink.left) << row.name << ": nothing drawn";
        const bool turned = row.angle != 0.0;
        EXPECT_NEAR(turned ? ink.Width() : ink.Height(), high, 1.0) << row.name << ": glyph height";
        EXPECT_NEAR(turned ? ink.Height() : ink.Width(), wide, 1.0) << row.name << ": glyph width";
        // The height asked for is the face's typographic ascent.
        EXPECT_NEAR(turned ? ink.Width() : ink.Height(), row.height * 10 * face.hHeight / face.typoAscent, 1.5)
            << row.name;
    }
}

// A font row's usual width factor, 0.6 of the text height, is about the
// average character width of Arial and of the face standing in for it, so
// such a text keeps the face's own proportions: "H" is as wide as the face
// draws it at the cell height, trunc(10 h × ratio) × H width / cell.
TEST_F(KtRenderImageTest, TextAtTheUsualWidthFactorKeepsTheFacesProportions)
{
    const FaceNumbers face = ReadFixtureFace();
    ASSERT_GT(face.em, 0) << "the fixture font cannot be read";
    const double cell = face.winAscent + face.winDescent;
    for (const double height : {3.0, 8.0}) {
        KtPlanFixture plan(600, 300, KtGeBox2d(0, 0, 60, 30));
        ASSERT_TRUE(plan.Attach());
        const KtGeFontRecord arial = UseArialAsRowOne(plan, face);
        KtGeFont font;
        font.SetHeight(height).SetWidthFactor(0.6).SetFaceRow(1);
        plan.dc->SetFont(font);
        plan.dc->DrawTextA("H", KtGePoint3d(30, 8, 0), nullptr, 0, -1, -1);
        const double natural = std::trunc(height * arial.heightRatio * 10) * face.hWidth / cell;
        const Ink ink = InkOf(*plan.image);
        ASSERT_GE(ink.right, ink.left) << height << ": nothing drawn";
        EXPECT_NEAR(ink.Width(), natural, 1.0) << height;
    }
}

// A font width narrows or widens the whole text, not only each glyph: the
// glyphs stand as far apart as their advances scaled like their shapes.
// From the first ink of "HHHH" to its last are three advances of "H" and
// the outline width of one, at trunc(10 w) / average width pixels per
// design unit across the baseline, upright or turned.
TEST_F(KtRenderImageTest, AFontWidthSpacesTheGlyphsAsItWidensThem)
{
    const FaceNumbers face = ReadFixtureFace();
    ASSERT_GT(face.hAdvance, 0) << "the fixture font cannot be read";
    const struct {
        const char* name;
        double width, angle;
    } rows[] = {
        {"as the face draws it", 4.0 * face.averageWidth / face.typoAscent, 0.0},
        {"wide", 4.0, 0.0},
        {"narrow", 1.0, 0.0},
        {"wide, turned a quarter", 4.0, kPi / 2},
    };
    for (const auto& row : rows) {
        KtPlanFixture plan(600, 300, KtGeBox2d(0, 0, 60, 30));
        ASSERT_TRUE(plan.Attach());
        UseArialAsRowOne(plan, face);
        KtGeFont font;
        font.SetHeight(4.0).SetWidth(row.width).SetFaceRow(1).SetRotation(KtGeAngle(row.angle));
        plan.dc->SetFont(font);
        plan.dc->DrawTextA("HHHH", KtGePoint3d(5, 2, 0), nullptr, 0, -1, -1);

        const double perUnit = std::trunc(row.width * 10) / face.averageWidth;
        const double span = perUnit * (3 * face.hAdvance + face.hWidth);
        const Ink ink = InkOf(*plan.image);
        ASSERT_GE(ink.right, ink.left) << row.name << ": nothing drawn";
        // The ink holds the pixels whose centres lie inside the outlines.
        EXPECT_NEAR(row.angle != 0.0 ? ink.Height() : ink.Width(), span, 1.5) << row.name;
    }
}

TEST_F(KtRenderImageTest, PrintTargetWritesAPdf)
{
    PfTestFolder folder;
    const std::string path = (folder.Path() / "plan.pdf").string();
    auto pdf = PfDrawTarget::Pdf(path, 3200, 2400, 300);
    ASSERT_NE(pdf, nullptr);
    KtPlanFixture plan(3200, 2400, KtGeBox2d(0, 0, 32, 24), 300);
    ASSERT_TRUE(plan.Attach(pdf.get(), 1, 0));
    EXPECT_TRUE(plan.dc->IsPrinting());
    EXPECT_EQ(dynamic_cast<KtRendererCAD2D*>(plan.dc->Renderer())->Resolution(), 300);
    DrawPlan(plan);
    plan.dc->Detach(0);
    ASSERT_TRUE(pdf->Finish());
    const std::string bytes = PfTestReadFile(path);
    ASSERT_GT(bytes.size(), 100u);
    EXPECT_EQ(bytes.substr(0, 4), "%PDF");
    EXPECT_EQ(PfDrawTarget::Pdf((folder.Path() / "no" / "such.pdf").string(), 10, 10, 300), nullptr);
}

TEST_F(KtRenderImageTest, UnsoundInputDrawsAsFarAsSound)
{
    KtPlanFixture plan(200, 100, KtGeBox2d(0, 0, 20, 10));
    ASSERT_TRUE(plan.Attach());
    KtDC& dc = *plan.dc;
    const double bad[] = {NAN, INFINITY, -INFINITY, 1e300, -1e300};
    const auto start = std::chrono::steady_clock::now();
    dc.SetPen(plan.drawing.AddPen(1, 1000000), 0, 0); // a pen a million pixels wide
    dc.DrawLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0), 0);
    dc.SetPen(plan.drawing.AddPen(1, -2000000000), 0, 0);
    dc.DrawLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0), 0);
    dc.SetPen(plan.drawing.AddPen(5, 1, 1), 0, 0);
    for (double v : bad) {
        dc.DrawLine(KtGePoint3d(v, 1, 0), KtGePoint3d(5, 5, 0), 0);
        dc.DrawLine(KtGePoint3d(1, 1, 0), KtGePoint3d(5, v, 0), 0);
        dc.DrawCircle(KtGePoint3d(5, 5, 0), v, 0);
        dc.DrawCircle(KtGePoint3d(v, 5, 0), 1.0, 0);
        dc.DrawSolid(KtGePoint3d(1, 1, 0), KtGePoint3d(v, 1, 0), KtGePoint3d(3, 3, 0), 0xFF, 0);
        dc.DrawPolySeg(nullptr, KtGePoint3d(1, 1, 0), KtGePoint3d(4, 4, 0), nullptr, 0, 0, v, v, 0, 0, 0);
        KtGeFont font;
        font.SetHeight(v).SetWidthFactor(1);
        dc.SetFont(font);
        dc.DrawTextA("x", KtGePoint3d(2, 2, 0), nullptr, 0, -1, -1);
        KtGeMatrix3d m;
        m.setToScaling(v, AcGePoint3d(0, 0, 0));
        dc.push(m);
        dc.DrawLine(KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0), 0);
        dc.DrawCircle(KtGePoint3d(1, 1, 0), 1.0, 0);
        dc.pop();
    }
    // A polyline of a million points, zero-length and coincident segments.
    std::vector<KtGePoint3d> many;
    for (int i = 0; i < 1000000; ++i)
        many.emplace_back((i % 200) * 0.1, (i % 3) * 0.01 + 5, 0);
    many[10] = many[11];
    KtGePoly poly;
    poly.m_count = static_cast<uint32_t>(many.size());
    poly.m_points = many.data();
    dc.DrawPoly(poly, 0, 0, 0);
    // Long texts and advance arrays shorter than the text.
    KtGeFont font;
    font.SetHeight(0.5).SetWidthFactor(1);
    dc.SetFont(font);
    std::string longText(1000000, 'a');
    HvFloatArray few;
    few.Add(0.3f);
    few.Add(0.3f);
    dc.DrawTextA(longText.c_str(), KtGePoint3d(1, 1, 0), &few, 0, -1, -1);
    dc.DrawTextA(longText.c_str(), KtGePoint3d(1, 1, 0), nullptr, 0, -1, -1);
    // A gradient type that does not exist fills like the default.
    std::vector<KtGePoint3d> rect{{1, 1, 0}, {4, 1, 0}, {4, 4, 0}, {1, 4, 0}};
    KtGePoly box;
    box.m_count = 4;
    box.m_points = rect.data();
    auto* cad = dynamic_cast<KtRendererCAD2D*>(dc.Renderer());
    dc.SetGradientType(99);
    cad->CreatePatternBrush(0, 0);
    cad->DrawPatternGradient(box, 0, 0);
    EXPECT_NE(plan.image->GetPixel(25, 75), 0xFFFFFFu);
    // Loop counts that do not match the points.
    std::vector<KtGeVertex> v(4);
    v[3].flags = KtGeVertex::kLoopHeader;
    box.m_flags = KtGePoly::kHasVertexData;
    box.m_vertices = v.data();
    cad->DrawPatternSolid(box, 0, 0);

    EXPECT_EQ(cairo_status(plan.image->Cairo()), CAIRO_STATUS_SUCCESS);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
}

// The same drawing on two 64 × 48 images, one stroking each line and one
// gathering them; the second is still gathering.
struct TwoWays {
    std::unique_ptr<PfDrawTarget> single, batched;
};
TwoWays DrawBothWays(const std::function<void(PfDrawTarget&)>& draw)
{
    TwoWays two{PfDrawTarget::Image(64, 48), PfDrawTarget::Image(64, 48)};
    if (two.single && two.batched) {
        draw(*two.single);
        two.batched->SetBatchLines(true);
        draw(*two.batched);
    }
    return two;
}

// Gathered lines stroked at once give the pixels of lines stroked one by
// one, whatever comes between them: sloped lines, a pen change, a fill.
TEST(KtDrawTargetBatch, BatchedLinesGiveThePixelsOfSingleLines)
{
    auto draw = [](PfDrawTarget& t) {
        t.SetPen(PfDrawTarget::kSolid, 1, 0);
        for (int i = 0; i < 60; ++i) {
            const int x = (i * 7) % 64, y = (i * 5) % 48;
            t.MoveTo(x, y);
            t.LineTo(x, y + 1); // a dot
            t.MoveTo(x + 1, y);
            t.LineTo(x + 1 + i % 9, y); // across
            t.MoveTo(x, y + 2);
            t.LineTo(x, y + 2 + i % 7); // down
            t.MoveTo(x, y);
            t.LineTo(x + i % 5 + 1, y + i % 3 + 2); // sloped
        }
        t.FillRect(PfRect{20, 20, 8, 8}, 0xFFFFFF);
        t.SetPen(PfDrawTarget::kSolid, 1, 0x0000FF);
        t.MoveTo(0, 30);
        t.LineTo(63, 30);
        t.SetPen(PfDrawTarget::kSolid, 1, 0);
        t.MoveTo(22, 0);
        t.LineTo(22, 47);
        t.MoveTo(-10, 40); // cut at the edge
        t.LineTo(100, 40);
    };
    auto [single, batched] = DrawBothWays(draw);
    ASSERT_TRUE(single && batched);
    // Reading a pixel strokes what is gathered.
    EXPECT_EQ(batched->GetPixel(22, 10), PfColorRef(0));
    batched->SetBatchLines(false);
    int black = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            EXPECT_EQ(batched->GetPixel(x, y), single->GetPixel(x, y)) << x << "," << y;
            black += single->GetPixel(x, y) == 0;
        }
    EXPECT_GT(black, 300);
    EXPECT_EQ(single->GetPixel(40, 30), PfColorRef(0x0000FF)) << "the second pen's line";
}

// Under a clip rectangle, and in a colour, gathered lines still give the
// pixels of lines stroked one by one: nothing outside the clip changes.
TEST(KtDrawTargetBatch, BatchedLinesKeepToTheClip)
{
    auto draw = [](PfDrawTarget& t) {
        t.SetClipRect(PfRect{10, 8, 30, 20});
        t.SetPen(PfDrawTarget::kSolid, 1, 0x2080C0);
        for (int i = 0; i < 40; ++i) {
            const int x = (i * 11) % 64, y = (i * 3) % 48;
            t.MoveTo(x - 20, y);
            t.LineTo(x + 20, y); // across, through the clip's sides
            t.MoveTo(x, y - 15);
            t.LineTo(x, y + 15); // down, through its top and bottom
        }
    };
    auto [single, batched] = DrawBothWays(draw);
    ASSERT_TRUE(single && batched);
    batched->SetBatchLines(false);
    int inked = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            EXPECT_EQ(batched->GetPixel(x, y), single->GetPixel(x, y)) << x << "," << y;
            const bool inClip = x >= 10 && x < 40 && y >= 8 && y < 28;
            if (!inClip) {
                EXPECT_EQ(single->GetPixel(x, y), PfColorRef(0xFFFFFF)) << x << "," << y;
            }
            inked += single->GetPixel(x, y) == PfColorRef(0x2080C0);
        }
    EXPECT_GT(inked, 100);
}

// A pixel line is the one-pixel line down from its point that MoveTo and
// LineTo draw, gathered or not, in a thin or a wide pen, at the edges too,
// and leaves the current position at its end.
TEST(KtDrawTargetBatch, PixelLineIsTheLineOnePixelDown)
{
    const PfPoint points[] = {{5, 5}, {0, 0}, {63, 47}, {-1, 10}, {10, -1}, {64, 3}, {30, 48}, {2000000, 5}, {20, 20}};
    for (const int width : {1, 3})
        for (const bool gather : {false, true}) {
            auto lines = PfDrawTarget::Image(64, 48);
            auto pixels = PfDrawTarget::Image(64, 48);
            ASSERT_TRUE(lines && pixels);
            lines->SetBatchLines(gather);
            pixels->SetBatchLines(gather);
            for (PfDrawTarget* t : {lines.get(), pixels.get()})
                t->SetPen(PfDrawTarget::kSolid, width, 0x204060);
            for (const PfPoint& p : points) {
                lines->MoveTo(p.x, p.y);
                lines->LineTo(p.x, p.y + 1);
                pixels->PixelLine(p.x, p.y);
                EXPECT_EQ(pixels->CurrentPosition().x, p.x);
                EXPECT_EQ(pixels->CurrentPosition().y, p.y + 1);
            }
            lines->SetBatchLines(false);
            pixels->SetBatchLines(false);
            int inked = 0;
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    EXPECT_EQ(pixels->GetPixel(x, y), lines->GetPixel(x, y))
                        << x << "," << y << " width " << width << (gather ? " gathered" : "");
                    inked += lines->GetPixel(x, y) != PfColorRef(0xFFFFFF);
                }
            EXPECT_GT(inked, 3);
        }
}

} // namespace
