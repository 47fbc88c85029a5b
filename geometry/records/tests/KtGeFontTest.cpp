// Text styles: size, width factor and the style flags.
#include <gtest/gtest.h>

#include "geometry/records/KtGeFont.h"

namespace {

TEST(KtGeFont, DefaultsAndWidthFactor)
{
    KtGeFont f;
    EXPECT_DOUBLE_EQ(f.Width(), 1.0);
    EXPECT_DOUBLE_EQ(f.Height(), 1.0);
    EXPECT_EQ(f.FaceRow(), 0);
    EXPECT_EQ(f.Flags(), 0u);
    f.SetHeight(2).SetWidthFactor(0.5);
    EXPECT_DOUBLE_EQ(f.Width(), 1.0);
    EXPECT_DOUBLE_EQ(f.WidthFactor(), 0.5);
    f.SetSize(KtGeSize2d(3, 4));
    EXPECT_DOUBLE_EQ(f.Size().width, 3.0);
    EXPECT_DOUBLE_EQ(f.Size().height, 4.0);
}

TEST(KtGeFont, FlagSettersTouchOnlyTheirBit)
{
    struct Row {
        uint32_t bit;
        bool (KtGeFont::*is)() const;
        KtGeFont& (KtGeFont::*set)(bool);
    };
    const Row rows[] = {{0x001, &KtGeFont::IsBold, &KtGeFont::SetBold},
        {0x002, &KtGeFont::IsItalic, &KtGeFont::SetItalic}, {0x004, &KtGeFont::IsUnderline, &KtGeFont::SetUnderline},
        {0x008, &KtGeFont::IsStrikeout, &KtGeFont::SetStrikeout},
        {0x010, &KtGeFont::IsOverline, &KtGeFont::SetOverline},
        {0x020, &KtGeFont::IsMirroredX, &KtGeFont::SetMirroredX},
        {0x040, &KtGeFont::IsMirroredY, &KtGeFont::SetMirroredY},
        {0x080, &KtGeFont::IsStackTop, &KtGeFont::SetStackTop},
        {0x100, &KtGeFont::IsStackBottom, &KtGeFont::SetStackBottom},
        {0x200, &KtGeFont::IsVertical, &KtGeFont::SetVertical}};
    for (const Row& r : rows) {
        KtGeFont f;
        f.SetFlags(0x5555);
        bool was = (0x5555 & r.bit) != 0;
        EXPECT_EQ((f.*r.is)(), was) << r.bit;
        (f.*r.set)(!was);
        EXPECT_EQ(f.Flags(), 0x5555u ^ r.bit) << r.bit;
        EXPECT_EQ((f.*r.is)(), !was) << r.bit;
        (f.*r.set)(was);
        EXPECT_EQ(f.Flags(), 0x5555u) << r.bit;
    }
    KtGeFont f;
    f.SetBold(true).SetItalic(true).SetBold(false);
    EXPECT_EQ(f.Flags(), 0x002u);
    // Only 16 bits are kept.
    f.SetFlags(0x12345678);
    EXPECT_EQ(f.Flags(), 0x5678u);
}

} // namespace
