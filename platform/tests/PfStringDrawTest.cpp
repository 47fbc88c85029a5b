// Strings measured and drawn in a layout rectangle against the pinned
// fonts: a known line width, the same width as the text layout measures,
// line breaking, both alignments, clipping and trimming.
#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/PfBitmap.h"
#include "platform/PfGraphics.h"
#include "platform/PfStringDraw.h"
#include "platform/PfTextLayout.h"
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

class PfStringDrawTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::string conf = std::filesystem::absolute("data/fonts.conf").string();
        ::setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    }
};

// The box of the pixels that differ from white.
struct Ink {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Any() const { return right >= 0; }
};

Ink InkOf(const PfBitmap& b)
{
    Ink ink;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const PfColor c = b.GetPixel(x, y);
            if (c.R() < 200) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    return ink;
}

std::unique_ptr<PfBitmap> Drawn(const std::string& text, const PfStringFont& font, const PfRectF& rect,
                                const PfStringFormat& format, int w = 300, int h = 200)
{
    std::unique_ptr<PfBitmap> page = PfBitmap::Create(w, h, PfPixelFormat::Argb32);
    PfGraphics g(*page);
    g.Clear(PfColor::Rgb(255, 255, 255));
    g.SetSmoothingMode(2);
    g.DrawString(text, font, rect, format, PfColor::Rgb(0, 0, 0));
    return page;
}

TEST_F(PfStringDrawTest, TwelvePointsAreSixteenPixelsAndTheReferenceLineMeasuresItsWidth)
{
    PfStringFont font;
    font.family = "Arial";
    font.points = 12;
    EXPECT_DOUBLE_EQ(font.EmPixels(), 16.0);
    const PfStringSize size = PfMeasureString("The quick brown fox", font, PfRectF{0, 0, 0, 0}, PfStringFormat());
    // Liberation Sans at 16 pixels, unhinted (the platform notes' figure).
    EXPECT_NEAR(size.width, 143.1797, 0.01);
    EXPECT_GT(size.height, 16.0f);
    EXPECT_LT(size.height, 24.0f);
    const PfStringSize none = PfMeasureString("", font, PfRectF{0, 0, 100, 100}, PfStringFormat());
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(none.height, 0.0f);
    // Below one point counts as one.
    font.points = 0;
    EXPECT_DOUBLE_EQ(font.EmPixels(), 96.0 / 72.0);
}

TEST_F(PfStringDrawTest, TheWidthIsTheTextLayoutsForBoldAndRegular)
{
    for (bool bold : {false, true}) {
        SCOPED_TRACE(bold);
        PfTextLayout reference(PfTextLayout::Use::Measure, "Arial", bold, false, 24, "Rose bed");
        ASSERT_TRUE(reference.IsValid());
        PangoRectangle logical;
        pango_layout_get_extents(reference.Layout(), nullptr, &logical);
        PfStringFont font;
        font.points = 18; // 24 pixels
        font.bold = bold;
        const PfStringSize size = PfMeasureString("Rose bed", font, PfRectF{0, 0, 500, 100}, PfStringFormat());
        EXPECT_NEAR(size.width, double(logical.width) / PANGO_SCALE, 0.01);
        EXPECT_NEAR(size.height, double(logical.height) / PANGO_SCALE, 0.01);
    }
}

TEST_F(PfStringDrawTest, LinesBreakAtTheRectanglesWidthUnlessTheyMayNot)
{
    PfStringFont font;
    const std::string text = "The quick brown fox";
    const PfStringSize one = PfMeasureString(text, font, PfRectF{0, 0, 0, 0}, PfStringFormat());
    const PfStringSize broken = PfMeasureString(text, font, PfRectF{0, 0, 60, 200}, PfStringFormat());
    EXPECT_LE(broken.width, 60.0f);
    EXPECT_GT(broken.height, 2.5f * one.height);
    PfStringFormat noWrap;
    noWrap.flags = PfStringFormat::kNoWrap;
    const PfStringSize kept = PfMeasureString(text, font, PfRectF{0, 0, 60, 200}, noWrap);
    EXPECT_NEAR(kept.width, one.width, 0.01);
    EXPECT_NEAR(kept.height, one.height, 0.01);
    // An ellipsis cuts a line that may not wrap down to the width.
    noWrap.trimming = PfStringFormat::kTrimEllipsisCharacter;
    const PfStringSize cut = PfMeasureString(text, font, PfRectF{0, 0, 60, 200}, noWrap);
    EXPECT_LE(cut.width, 60.0f);
    EXPECT_NEAR(cut.height, one.height, 0.01);
}

TEST_F(PfStringDrawTest, LinesBreakBetweenWordsWhateverTheTrimming)
{
    // A box just wide enough for "The quick br": the lines break between
    // the words, "The quick" over "brown fox", with every trimming; only a
    // text that overflows is trimmed.
    PfStringFont font;
    const PfRectF line{0, 0, 0, 0};
    const float first = PfMeasureString("The quick", font, line, PfStringFormat()).width;
    const float second = PfMeasureString("brown fox", font, line, PfStringFormat()).width;
    const PfStringSize one = PfMeasureString("The quick br", font, line, PfStringFormat());
    const PfRectF box{0, 0, one.width + 0.5f, 200};
    for (int trimming : {PfStringFormat::kTrimNone, PfStringFormat::kTrimCharacter, PfStringFormat::kTrimWord,
                         PfStringFormat::kTrimEllipsisCharacter, PfStringFormat::kTrimEllipsisWord}) {
        SCOPED_TRACE(trimming);
        PfStringFormat format;
        format.trimming = trimming;
        const PfStringSize size = PfMeasureString("The quick brown fox", font, box, format);
        EXPECT_NEAR(size.width, std::max(first, second), 0.01);
        EXPECT_NEAR(size.height, 2 * one.height, 1.0);
    }
}

TEST_F(PfStringDrawTest, ThousandsOfTallLinesMeasureTheirSumAndDrawFromTheTop)
{
    // 6,000 letters W at 255 points in a box narrower than one of them:
    // one letter a line, 6,000 lines of a single W's height, together
    // taller than the layout's own measure can count (2 million pixels).
    PfStringFont font;
    font.points = 255;
    constexpr int kLines = 6000;
    const std::string many(kLines, 'W');
    const PfStringSize one = PfMeasureString("W", font, PfRectF{0, 0, 0, 0}, PfStringFormat());
    ASSERT_GT(one.height, 300.0f);
    const PfRectF box{0, 0, 200, 4e7f};
    const PfStringSize size = PfMeasureString(many, font, box, PfStringFormat());
    EXPECT_NEAR(size.height, kLines * double(one.height), kLines * double(one.height) * 1e-4);
    EXPECT_NEAR(size.width, std::min(one.width, 200.0f), 0.01);
    // Drawn in the box's top, only the first line shows: as a single W.
    const PfRectF top{0, 0, 300, 200};
    const std::unique_ptr<PfBitmap> long_ = Drawn(many, font, top, PfStringFormat());
    const std::unique_ptr<PfBitmap> single = Drawn("W", font, top, PfStringFormat());
    bool same = true;
    for (int y = 0; y < 200 && same; ++y)
        for (int x = 0; x < 300 && same; ++x)
            same = long_->GetPixel(x, y) == single->GetPixel(x, y);
    EXPECT_TRUE(same);
    EXPECT_TRUE(InkOf(*single).Any());
}

TEST_F(PfStringDrawTest, AlignmentPlacesTheTextAlongAndAcrossTheLines)
{
    PfStringFont font;
    font.points = 24;
    const PfRectF rect{20, 10, 260, 180};
    struct Case {
        int alignment, line;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {0, 2}, {2, 0}, {7, 7}};
    const PfStringSize size = PfMeasureString("Mm", font, rect, PfStringFormat());
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.alignment << " " << k.line);
        PfStringFormat format;
        format.alignment = k.alignment;
        format.lineAlignment = k.line;
        const Ink ink = InkOf(*Drawn("Mm", font, rect, format));
        ASSERT_TRUE(ink.Any());
        // Where the box should start: near, centred or far (7 counts as near).
        const auto start = [](int a, float from, float span, float extent) {
            return a == 1 ? from + (span - extent) / 2 : a == 2 ? from + span - extent : from;
        };
        const float x = start(k.alignment, rect.x, rect.width, size.width);
        const float y = start(k.line, rect.y, rect.height, size.height);
        // The ink lies within the box, a few pixels of side bearing aside.
        EXPECT_GE(ink.left, x - 1);
        EXPECT_LE(ink.left, x + 4);
        EXPECT_LE(ink.right, x + size.width + 1);
        EXPECT_GE(ink.right, x + size.width - 5);
        EXPECT_GE(ink.top, y);
        EXPECT_LE(ink.bottom, y + size.height);
    }
    // A box reaching far out of the picture on either side still shows the
    // text centred in it.
    const Ink wide = InkOf(*Drawn("Mm", font, PfRectF{-1000, 10, 2300, 180}, PfStringFormat{1, 1, 0, 0}));
    ASSERT_TRUE(wide.Any());
    EXPECT_NEAR((wide.left + wide.right) / 2.0, 150, 3);
    // Right to left swaps near and far.
    PfStringFormat rtl;
    rtl.flags = PfStringFormat::kRightToLeft;
    EXPECT_GT(InkOf(*Drawn("Mm", font, rect, rtl)).left, 200);
}

TEST_F(PfStringDrawTest, DrawingStaysInTheRectangleUnlessItMayNot)
{
    PfStringFont font;
    font.points = 30;
    const PfRectF rect{10, 10, 40, 20};
    const Ink clipped = InkOf(*Drawn("WWWW", font, rect, PfStringFormat()));
    ASSERT_TRUE(clipped.Any());
    EXPECT_GE(clipped.left, 10);
    EXPECT_LT(clipped.right, 50);
    EXPECT_LT(clipped.bottom, 30);
    PfStringFormat free;
    free.flags = PfStringFormat::kNoClip | PfStringFormat::kNoWrap;
    EXPECT_GT(InkOf(*Drawn("WWWW", font, rect, free)).right, 60);
}

} // namespace
