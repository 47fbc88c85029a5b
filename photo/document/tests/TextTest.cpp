// The text component: its defaults, its font as a character format, its
// measures against the text layout, fitting and growing its rectangle, and
// drawing its shadow, label box and text.
#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraRender.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/document/tests/FilledBitmap.h"
#include "platform/PfGraphics.h"
#include "platform/PfStringDraw.h"
#include "platform/PfTextLayout.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

class TextTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The platform tests' pinned fonts: Liberation Sans as Arial.
        const std::string conf = std::filesystem::absolute("../../../platform/tests/data/fonts.conf").string();
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
};

// The text's width and height as the text layout measures them, bold.
struct Measured {
    double width, height;
};
Measured Reference(const std::string& text, int emPixels)
{
    PfTextLayout layout(PfTextLayout::Use::Measure, "Arial", true, false, emPixels, text);
    PangoRectangle logical;
    pango_layout_get_extents(layout.Layout(), nullptr, &logical);
    return Measured{double(logical.width) / PANGO_SCALE, double(logical.height) / PANGO_SCALE};
}

TEST_F(TextTest, ANewLabelReadsTextCentredInArialTwelve)
{
    CLumoraText text(tagRECT{0, 0, 10, 10});
    EXPECT_EQ(text.m_strText, "Text");
    EXPECT_EQ(text.m_nAlignment, 1);
    EXPECT_EQ(text.m_nFrameMode, 0);
    EXPECT_EQ(text.m_nShape, CLumoraRect::kRectangle);
    EXPECT_EQ(text.m_strFace, "Arial");
    EXPECT_EQ(text.m_nPointSize, 12);
    EXPECT_EQ(text.m_nFormatFlags, 1024u);
    EXPECT_EQ(CLumoraText().m_strText, "");
    // Saved and read, the format flags keep their low byte: 1024 reads 0.
    CLumoraArchiveWriter writer;
    text.Store(writer);
    const std::vector<std::uint8_t> bytes = writer.TakeBuffer();
    CLumoraArchiveReader reader(std::span<const std::uint8_t>(bytes.data(), bytes.size()));
    CLumoraText back;
    back.Load(reader);
    EXPECT_EQ(back.m_nFormatFlags, 0u);
    EXPECT_EQ(back.m_strText, "Text");
}

TEST_F(TextTest, TheShadowOffsetFollowsTheFontSize)
{
    struct Case {
        int points, offset;
    } cases[] = {{0, -1}, {11, -1}, {12, -1}, {23, -2}, {24, -1}, {30, -2}, {35, -2}, {36, -2}, {255, -14}};
    for (const Case& k : cases)
        EXPECT_EQ(CLumoraText::ShadowOffset(k.points), k.offset) << k.points;
}

TEST_F(TextTest, TheCharacterFormatCarriesFaceAndSizeWhole)
{
    CLumoraEngineDoc document;
    auto* text = new CLumoraText(tagRECT{0, 0, 10, 10});
    document.AddComponent(text);
    CLumoraCharFormat format;
    text->GetCharFormat(format);
    EXPECT_EQ(format.szFaceName, "Arial");
    EXPECT_EQ(format.yHeight, 240);
    EXPECT_EQ(format.dwMask, CLumoraCharFormat::kMaskFace | CLumoraCharFormat::kMaskSize
                                 | CLumoraCharFormat::kMaskBold | CLumoraCharFormat::kMaskItalic);
    struct Case {
        int twips, points;
    } sizes[] = {{250, 12}, {6000, 255}, {5100, 255}, {0, 1}, {19, 1}, {-400, 1}, {5099, 254}};
    for (const Case& k : sizes) {
        CLumoraCharFormat f;
        f.dwMask = CLumoraCharFormat::kMaskSize;
        f.yHeight = k.twips;
        text->SetCharFormat(f, nullptr);
        EXPECT_EQ(text->m_nPointSize, k.points) << k.twips;
    }
    const std::string longFace(40, 'F');
    CLumoraCharFormat face;
    face.dwMask = CLumoraCharFormat::kMaskFace;
    face.szFaceName = longFace;
    text->SetCharFormat(face, nullptr);
    EXPECT_EQ(text->m_strFace, longFace);
    face.szFaceName = std::string("Liberation Sans\0junk", 20);
    text->SetCharFormat(face, nullptr);
    EXPECT_EQ(text->m_strFace, "Liberation Sans");
    // The size is left alone when the mask does not name it.
    EXPECT_EQ(text->m_nPointSize, 254);
}

TEST_F(TextTest, TheMeasuresAreTheTextLayoutsAndFittingAddsThePen)
{
    CLumoraText text(tagRECT{10, 20, 1010, 1020});
    text.m_strText = "Rose bed";
    text.m_nPointSize = 18; // 24 pixels
    const Measured m = Reference("Rose bed", 24);
    EXPECT_EQ(text.MeasureTextWidth(), int(std::ceil(m.width)));
    EXPECT_EQ(text.MeasureTextHeight(), int(std::ceil(m.height)));
    const int p = text.GetPenWidth();
    text.FitContent(nullptr);
    EXPECT_EQ(text.m_rect.left, 10);
    EXPECT_EQ(text.m_rect.top, 20);
    EXPECT_EQ(text.m_rect.right, 10 + int(std::ceil(m.width)) + 2 * p + 4);
    EXPECT_EQ(text.m_rect.bottom, 20 + int(std::ceil(m.height)) + 2 * p + 2);
    // Fitted, the text still lies on one line: the measure is unchanged.
    EXPECT_EQ(text.MeasureTextWidth(), int(std::ceil(m.width)));

    // An empty text fits as 4 by 9 and measures 1 high; a rectangle running
    // right to left moves its left edge.
    CLumoraText empty(tagRECT{100, 100, 0, 0});
    empty.m_strText.clear();
    EXPECT_EQ(empty.MeasureTextWidth(), 0);
    EXPECT_EQ(empty.MeasureTextHeight(), 1);
    empty.FitContent(nullptr);
    EXPECT_EQ(empty.m_rect.left, 0);
    EXPECT_EQ(empty.m_rect.right, 4 + 2 * p + 4);
    EXPECT_EQ(empty.m_rect.bottom, 9 + 2 * p + 2);
}

TEST_F(TextTest, GrowingNeverShrinksAndEnsureMinSizeFollowsItsRules)
{
    CLumoraText big(tagRECT{0, 0, 500, 300});
    big.GrowToText(nullptr);
    EXPECT_EQ(big.m_rect.right, 500);
    EXPECT_EQ(big.m_rect.bottom, 300);
    // The text is measured as laid out in the rectangle: a wide, flat one
    // keeps its width and grows to the line's height.
    CLumoraText flat(tagRECT{0, 0, 1000, 2});
    flat.m_nPointSize = 18;
    flat.m_strText = "Rose bed";
    flat.GrowToText(nullptr);
    const Measured m = Reference("Rose bed", 24);
    const int p0 = flat.GetPenWidth();
    EXPECT_EQ(flat.m_rect.right, 1000);
    EXPECT_EQ(flat.m_rect.bottom, int(std::ceil(m.height)) + 2 * p0 + 4 + 2 * p0 + 2);

    const int p = CLumoraText(tagRECT{0, 0, 1, 1}).GetPenWidth();
    struct Case {
        tagRECT in;
        int a, b;
        tagRECT out;
    } cases[] = {
        {{0, 0, 10, 10}, 20, 20, {0, 0, 20 + 2 * p + 4, 20 + 2 * p + 2}},
        {{10, 10, 0, 0}, 20, 20, {0 + 20 + p + 4, 0 + 20 + 2 * p + 2, 0, 0}},
        {{0, 0, 100, 100}, 20, 20, {0, 0, 100, 100}},
        {{0, 0, 20 + 2 * p, 20 + p}, 20, 20, {0, 0, 20 + 2 * p, 20 + p}}, // exactly enough
        {{0, 0, 5, 100}, 20, 20, {0, 0, 20 + 2 * p + 4, 100}},
    };
    for (const Case& k : cases) {
        CLumoraText t(k.in);
        t.EnsureMinSize(k.a, k.b);
        EXPECT_EQ(t.m_rect.left, k.out.left) << k.in.left << "," << k.in.right;
        EXPECT_EQ(t.m_rect.top, k.out.top);
        EXPECT_EQ(t.m_rect.right, k.out.right);
        EXPECT_EQ(t.m_rect.bottom, k.out.bottom);
    }
}

// The text drawn alone (frame mode 3) onto a grey page.
std::unique_ptr<PfBitmap> Drawn(const CLumoraText& text, const CLumoraPaintContext& context)
{
    std::unique_ptr<PfBitmap> page = Filled(200, 120, PfColor::Rgb(128, 128, 128));
    text.DrawText(*page, context);
    return page;
}

bool SamePixels(const PfBitmap& a, const PfBitmap& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

TEST_F(TextTest, ABlackTextHasNoShadowAndALightOneADarkShadowUpAndLeft)
{
    CLumoraText text(tagRECT{20, 20, 180, 100});
    text.m_nFrameMode = 3;
    text.m_nPointSize = 30;
    text.m_strText = "Rose";
    text.m_crText = PfColor(255, 0, 0, 0);
    const CLumoraPaintContext context;
    // Black: exactly the string drawn once in the rectangle.
    std::unique_ptr<PfBitmap> plain = Filled(200, 120, PfColor::Rgb(128, 128, 128));
    {
        PfGraphics g(*plain);
        g.SetSmoothingMode(2);
        g.SetInterpolationMode(7);
        g.SetCompositingQuality(2);
        g.SetPixelOffsetMode(2);
        PfStringFont font;
        font.points = 30;
        font.bold = true;
        PfStringFormat format;
        format.alignment = format.lineAlignment = 1;
        format.flags = CLumoraText::kDefaultFormatFlags;
        g.DrawString("Rose", font, PfRectF{20, 20, 160, 80}, format, PfColor(255, 0, 0, 0));
    }
    EXPECT_TRUE(SamePixels(*Drawn(text, context), *plain));
    // White: a black shadow two pixels up and left (30 / 14) shows where
    // the plain text has none.
    text.m_crText = PfColor(255, 255, 255, 255);
    const std::unique_ptr<PfBitmap> lit = Drawn(text, context);
    int dark = 0, white = 0;
    for (int y = 0; y < lit->Height(); ++y)
        for (int x = 0; x < lit->Width(); ++x) {
            const PfColor c = lit->GetPixel(x, y);
            dark += c.R() < 30;
            white += c.R() > 240;
            // Every fully white pixel is one the text itself covers.
            if (c.R() > 250) {
                EXPECT_LT(plain->GetPixel(x, y).R(), 128) << x << "," << y;
            }
        }
    EXPECT_GT(dark, 20);
    EXPECT_GT(white, 100);
    // Exactly: the string in black in the box moved by the shadow's offset
    // (-2 at 30 points, -1 at 11), then in white in the box.
    const auto shadowed = [](int points, float offset) {
        std::unique_ptr<PfBitmap> page = Filled(200, 120, PfColor::Rgb(128, 128, 128));
        PfGraphics g(*page);
        g.SetSmoothingMode(2);
        g.SetInterpolationMode(7);
        g.SetCompositingQuality(2);
        g.SetPixelOffsetMode(2);
        PfStringFont font;
        font.points = float(points);
        font.bold = true;
        PfStringFormat format;
        format.alignment = format.lineAlignment = 1;
        format.flags = CLumoraText::kDefaultFormatFlags;
        g.DrawString("Rose", font, PfRectF{20 + offset, 20 + offset, 160, 80}, format, PfColor(255, 0, 0, 0));
        g.DrawString("Rose", font, PfRectF{20, 20, 160, 80}, format, PfColor(255, 255, 255, 255));
        return page;
    };
    EXPECT_TRUE(SamePixels(*lit, *shadowed(30, -2)));
    EXPECT_FALSE(SamePixels(*lit, *shadowed(30, -1)));
    text.m_nPointSize = 11;
    EXPECT_TRUE(SamePixels(*Drawn(text, context), *shadowed(11, -1)));
    text.m_nPointSize = 30;
    // A hidden layer draws nothing.
    CLumoraPaintContext hidden;
    hidden.isLayerVisible = [](const std::string&) { return false; };
    EXPECT_TRUE(SamePixels(*Drawn(text, hidden), *Filled(200, 120, PfColor::Rgb(128, 128, 128))));
}

TEST_F(TextTest, NearAlignmentWithBoxStyleEightPutsALabelBoxBehind)
{
    CLumoraText text(tagRECT{20, 20, 180, 100});
    text.m_nFrameMode = 3;
    text.m_nAlignment = 0;
    text.m_nBoxStyle = CLumoraText::kBoxStyleLabel;
    text.m_strText = "Rose";
    CLumoraPaintContext context;
    context.brushColor = PfColor::Rgb(0, 0, 255);
    const std::unique_ptr<PfBitmap> page = Drawn(text, context);
    // The label box, offset by twice the shadow's -1, far from the text.
    // Its fill has alpha 100 x 255 / 150 = 170 over the grey 128.
    const PfColor inside = page->GetPixel(170, 90);
    EXPECT_NEAR(inside.B(), (255 * 170 + 128 * 85) / 255, 2);
    EXPECT_NEAR(inside.R(), 128 * 85 / 255, 2);
    // The box runs from (18, 18) to (178, 98): its corner pixel is filled,
    // the column and row just past it, inside the frame 3 beyond, are not.
    EXPECT_EQ(page->GetPixel(18, 60), inside);
    EXPECT_EQ(page->GetPixel(100, 18), inside);
    EXPECT_EQ(page->GetPixel(177, 60), inside);
    EXPECT_EQ(page->GetPixel(179, 60), PfColor::Rgb(128, 128, 128));
    EXPECT_EQ(page->GetPixel(100, 99), PfColor::Rgb(128, 128, 128));
    EXPECT_EQ(page->GetPixel(16, 60), PfColor::Rgb(128, 128, 128));
    // Outside the frame (3 beyond the box) the page stays grey.
    EXPECT_EQ(page->GetPixel(10, 10), PfColor::Rgb(128, 128, 128));
    text.m_nAlignment = 1;
    EXPECT_EQ(Drawn(text, context)->GetPixel(170, 90), PfColor::Rgb(128, 128, 128));
}

TEST(TextColor, AColourReferenceSetsTheTextAtFullAlpha)
{
    const PfColor kept[] = {PfColor(0, 9, 9, 9), PfColor(128, 10, 20, 30), PfColor(255, 1, 1, 1)};
    for (const PfColor& before : kept) {
        CLumoraText text(tagRECT{0, 0, 50, 20});
        text.m_crText = before;
        text.SetTextColor(PfRgb(200, 100, 50));
        EXPECT_EQ(text.m_crText, PfColor(255, 200, 100, 50)) << int(before.A());
        EXPECT_EQ(text.GetTextColor(), PfRgb(200, 100, 50));
    }
}

TEST_F(TextTest, TheCopyHoldsEveryTextField)
{
    CLumoraText text(tagRECT{1, 2, 30, 40});
    text.m_nShape = CLumoraRect::kRoundRect;
    text.m_nFrameMode = 2;
    text.m_strText = "Hosta";
    text.m_crText = PfColor(200, 1, 2, 3);
    text.m_strFace = "Liberation Sans";
    text.m_nPointSize = 40;
    text.m_nAlignment = 2;
    text.m_nBoxStyle = 8;
    text.m_nTrimming = 3;
    text.m_nFormatFlags = 0x1000;
    std::unique_ptr<CLumoraComponent> copy(text.Clone(nullptr));
    auto* t = dynamic_cast<CLumoraText*>(copy.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->m_rect.right, 30);
    EXPECT_EQ(t->m_nShape, CLumoraRect::kRoundRect);
    EXPECT_EQ(t->m_nFrameMode, 2);
    EXPECT_EQ(t->m_strText, "Hosta");
    EXPECT_EQ(t->m_crText, PfColor(200, 1, 2, 3));
    EXPECT_EQ(t->m_strFace, "Liberation Sans");
    EXPECT_EQ(t->m_nPointSize, 40);
    EXPECT_EQ(t->m_nAlignment, 2);
    EXPECT_EQ(t->m_nBoxStyle, 8);
    EXPECT_EQ(t->m_nTrimming, 3);
    EXPECT_EQ(t->m_nFormatFlags, 0x1000u);
    // A rounded box has the corner-size handle besides the eight.
    EXPECT_EQ(t->GetHandleCount(), 9);
    EXPECT_EQ(t->GetHandleCursor(9), 32646);
    t->m_nShape = CLumoraRect::kLine; // the rectangle's line rules do not apply
    EXPECT_EQ(t->GetHandleCount(), 8);
}

TEST_F(TextTest, DraggedHandlesSizeTheBoxButTheTextStillFits)
{
    CLumoraText text(tagRECT{0, 0, 1000, 200});
    text.m_nPointSize = 18;
    text.m_strText = "Rose";
    // The corner dragged in to 5 x 5: the box grows back around the text,
    // whose letters no longer fit on one line of 5.
    text.MoveHandleTo(5, tagPOINT{5, 5}, nullptr, 0);
    EXPECT_EQ(text.m_rect.left, 0);
    EXPECT_GT(text.m_rect.right - text.m_rect.left, 5);
    EXPECT_GT(text.m_rect.bottom - text.m_rect.top, 5);
    // A rounded box's handle 9 sets the corner size, clamped to half the box.
    CLumoraText round(tagRECT{0, 0, 100, 60});
    round.m_nShape = CLumoraRect::kRoundRect;
    round.m_strText = "A";
    round.MoveHandleTo(9, tagPOINT{90, 50}, nullptr, 0);
    EXPECT_EQ(round.m_ptCorner.x, 2 * (100 - 90));
    EXPECT_EQ(round.m_ptCorner.y, 2 * (60 - 50));
    EXPECT_EQ(round.m_rect.right, 100);
}

TEST_F(TextTest, LongTextsOddFacesAndOddSizesMeasureFitAndDraw)
{
    // 10,000 characters in a face of 10,000 characters nobody has, at the
    // largest and the smallest size, aligned 7 (near): the text breaks
    // within the 1000 units fitting starts from and is drawn without harm.
    std::string words;
    while (words.size() < 10000)
        words += "Rose bed ";
    words.resize(10000);
    struct Case {
        int points;
        std::string face;
    } cases[] = {{255, std::string(10000, 'Q')}, {0, "No Such Family"}, {12, ""}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.points);
        CLumoraText text(tagRECT{10, 10, 1010, 1010});
        text.m_strText = words;
        text.m_strFace = k.face;
        text.m_nPointSize = static_cast<std::uint8_t>(k.points);
        text.m_nAlignment = 7;
        const int p = text.GetPenWidth();
        const int line = text.MeasureTextHeight();
        EXPECT_LE(text.MeasureTextWidth(), 1000);
        text.FitContent(nullptr);
        EXPECT_EQ(text.m_rect.left, 10);
        EXPECT_LE(text.m_rect.right, 10 + 1000 + 2 * p + 4);
        EXPECT_EQ(text.m_rect.bottom, 10 + line + 2 * p + 2);
        // Many lines, not one line of the size.
        const double em = std::max(1, k.points) * 96.0 / 72.0;
        EXPECT_GT(line, 3 * em);
        text.m_nFrameMode = 3;
        std::unique_ptr<PfBitmap> page = Filled(200, 120, PfColor::Rgb(128, 128, 128));
        text.m_rect = tagRECT{0, 0, 200, 120};
        text.DrawText(*page, CLumoraPaintContext());
        bool inked = false;
        for (int y = 0; y < 120 && !inked; ++y)
            for (int x = 0; x < 200 && !inked; ++x)
                inked = page->GetPixel(x, y) != PfColor::Rgb(128, 128, 128);
        EXPECT_TRUE(inked);
    }
    // At the ends of the range fitting saturates and drawing leaves the
    // page as it was.
    CLumoraText far(tagRECT{INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 10});
    far.FitContent(nullptr);
    EXPECT_EQ(far.m_rect.right, INT32_MAX);
    EXPECT_EQ(far.m_rect.top, INT32_MIN);
    EXPECT_GT(far.m_rect.bottom, INT32_MIN + 10);
    far.GrowToText(nullptr);
    EXPECT_EQ(far.m_rect.right, INT32_MAX);
    far.m_crText = PfColor(255, 255, 255, 255);
    std::unique_ptr<PfBitmap> page = Filled(50, 50, PfColor::Rgb(128, 128, 128));
    far.DrawText(*page, CLumoraPaintContext());
    EXPECT_TRUE(SamePixels(*page, *Filled(50, 50, PfColor::Rgb(128, 128, 128))));
}

} // namespace
