// The colour value: conversions to and from RGB words, the weighted mix and
// the hue-lightness-saturation view against the worked values of its rules.
#include "core/tables/KtColor.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/tables/KtTblPalette.h"
#include "core/tables/KtTexture.h"

namespace {

struct HlsCase {
    PfColorRef rgb;
    int hue, lightness, saturation;
};

TEST(KtColorTest, RgbToHlsFollowsTheIntegerRules)
{
    // Worked by hand from the steps: L = ((max + min) * 255 + 255) / 510 and
    // the hue deltas of 42 per sixth.
    const HlsCase cases[] = {
        {0x0000FF, 0, 128, 255},   // red
        {0xFF0000, 170, 128, 255}, // blue
        {0x00FF00, 85, 128, 255},  // green
        {0x808080, 0, 128, 0},     // grey
        {0x000000, 0, 0, 0},
        {0xFFFFFF, 0, 255, 0},
        {0x8000FF, 234, 128, 255}, // red 255, blue 128: -21 + 255
        {0x00FFFF, 42, 128, 255},  // yellow
        {0x200040, 234, 32, 255},  // dark: L <= 127 branch, red 64 blue 32
        {0xE0E0FF, 0, 240, 255},   // light: L > 127 branch
    };
    for (const HlsCase& c : cases) {
        unsigned char h = 1, l = 1, s = 1;
        KtColor::RGBtoHLS(c.rgb, h, l, s);
        EXPECT_EQ(h, c.hue) << std::hex << c.rgb;
        EXPECT_EQ(l, c.lightness) << std::hex << c.rgb;
        EXPECT_EQ(s, c.saturation) << std::hex << c.rgb;
    }
}

TEST(KtColorTest, GetHlsAnswersTheColourAndItsView)
{
    const KtColor red(1.0f, 0.0f, 0.5f);
    int h = 0, l = 0, s = 0;
    const KtColor& same = red.GetHLS(h, l, s);
    EXPECT_EQ(&same, &red);
    EXPECT_EQ(h, 234);
    EXPECT_EQ(l, 128);
    EXPECT_EQ(s, 255);
}

TEST(KtColorTest, AverageTruncatesEachChannel)
{
    EXPECT_EQ(KtColor::Average(0x000000, 0xFFFFFF, 0.5), 0x7F7F7Fu);
    EXPECT_EQ(KtColor::Average(0x0000FF, 0x000000, 0.6), 0x000099u); // 153
    EXPECT_EQ(KtColor::Average(0x102030, 0x405060, 1.0), 0x102030u);
    EXPECT_EQ(KtColor::Average(0x102030, 0x405060, 0.0), 0x405060u);
}

TEST(KtColorTest, ConversionsRoundEachComponent)
{
    KtColor c(0x804020);
    EXPECT_FLOAT_EQ(c[0], 32.0f / 255.0f);
    EXPECT_FLOAT_EQ(c[1], 64.0f / 255.0f);
    EXPECT_FLOAT_EQ(c[2], 128.0f / 255.0f);
    EXPECT_EQ(static_cast<unsigned long>(c), 0x804020ul);
    // 0.5 * 255 + 0.5 = 128; out-of-range components keep their low byte
    // in the word but not in R(), G(), B().
    const KtColor over(0.5f, 2.0f, -0.001f);
    EXPECT_EQ(over.R(), 128);
    EXPECT_EQ(over.G(), 510);
    EXPECT_EQ(over.B(), 0);
    EXPECT_EQ(static_cast<unsigned long>(over), (510ul & 0xFF) << 8 | 128ul);
    KtColor black;
    EXPECT_EQ(static_cast<unsigned long>(black), 0ul);
    black[2] = 1.0f;
    EXPECT_EQ(static_cast<unsigned long>(black), 0xFF0000ul);
}

TEST(KtColorTest, SetHlsAndCompareDoNothing)
{
    KtColor c(0x123456);
    c.SetHLS(10, 20, 30);
    EXPECT_EQ(static_cast<unsigned long>(c), 0x123456ul);
    EXPECT_EQ(KtColor::Compare(0x000000, 0xFFFFFF, KtColor::kOrderNone), 0);
    EXPECT_EQ(KtColor::Compare(0xFFFFFF, 0x000000, KtColor::kOrderNone), 0);
}

TEST(KtColorTest, ThePalettesViewAndTheDefaultTextureRowComeFromHere)
{
    const KtTblHls hls = KtColorHls(0x8000FF);
    EXPECT_EQ(hls.hue, 234);
    EXPECT_EQ(hls.lightness, 128);
    EXPECT_EQ(hls.saturation, 255);
    std::unique_ptr<KtTblObject> made(KtTextureMake());
    auto* texture = dynamic_cast<KtTexture*>(made.get());
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->FileName(), "");
    EXPECT_EQ(texture->Ambient(), 0x008080u);
}

} // namespace
