// Text styles: size, width factor and the style flags; how a font row sizes
// its face.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "geometry/records/KtGeFont.h"
#include "geometry/records/KtGeFontRecord.h"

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


// How a font row sizes its face: the em of a text of height 1 is the height
// ratio over the face's cell (1 for a row without a ratio), and the stretch
// of a width factor is that factor, times a stroke row's stroke scale, over
// the average width the row lists.
TEST(KtGeFontRecord, EmAndStretchOfARow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        double heightRatio, secondRatio, widthFactor;
        int32_t fontType;
        double cell, factor, em, stretch;
    } rows[] = {
        {"outline row at its own width", 1.5, 0.0, 0.6, 4, 1.25, 0.6, 1.2, 1.0},
        {"outline row twice as wide", 1.5, 2.0, 0.6, 4, 1.25, 1.2, 1.2, 2.0},
        {"stroke row scales its strokes", 1.0, 2.0, 0.8, 0, 1.0, 0.4, 1.0, 1.0},
        {"stroke row without a scale", 1.0, 0.0, 0.8, 0, 1.0, 0.4, 1.0, 0.5},
        {"no height ratio", 0.0, 0.0, 0.5, 4, 2.0, 0.5, 0.5, 1.0},
        {"a height ratio that is no number", nan, 0.0, 0.5, 4, 2.0, -0.5, 0.5, 1.0},
        {"no average width", 1.5, 0.0, 0.0, 4, 1.5, 0.6, 1.0, 0.0},
        {"a width factor that is no number", 1.5, 0.0, 0.6, 4, 0.0, nan, 0.0, 0.0},
    };
    for (const auto& row : rows) {
        KtGeFontRecord r;
        r.heightRatio = row.heightRatio;
        r.secondRatio = row.secondRatio;
        r.widthFactor = row.widthFactor;
        r.fontType = row.fontType;
        EXPECT_DOUBLE_EQ(r.EmOfHeight(row.cell), row.em) << row.name;
        EXPECT_DOUBLE_EQ(r.Stretch(row.factor), row.stretch) << row.name;
    }
}

} // namespace
