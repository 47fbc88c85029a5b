// The two button backgrounds, painted into an image and read back pixel by
// pixel in the colours given.
#include <gtest/gtest.h>

#include "core/bars/CAD_DrawButton.h"
#include "platform/PfDrawTarget.h"

namespace {

// Gives each colour role its own grey, so a pixel read back names the role that painted it. The
// three bytes are equal, so channel order can't matter, and no role is 0xFFFFFF, the colour of
// untouched paper.
KtButtonColors Colours(bool flatMenu = false)
{
    KtButtonColors c;
    c.face = 0x101010;
    c.buttonFace = 0x202020;
    c.highlight = 0x303030;
    c.shadow = 0x404040;
    c.darkShadow = 0x505050;
    c.light3d = 0x606060;
    c.selection = 0x707070;
    c.hot = 0x808080;
    c.mix90 = 0x909090;
    c.pressed = 0xA0A0A0;
    c.flatMenu = flatMenu;
    return c;
}

// Right and bottom are exclusive: the last column painted is 2 + 20 - 1 = 21, the last row 3 + 16
// - 1 = 18.
const PfRect kButton{ 2, 3, 20, 16 }; // right 22, bottom 19

} // namespace

TEST(CAD_DrawButtonFrame, ARaisedButtonIsLitTopLeftAndShadedBottomRight)
{
    auto dc = PfDrawTarget::Image(30, 30);
    KtDrawButtonFrame(*dc, kButton, kButtonFill, Colours());
    const KtButtonColors c = Colours();
    EXPECT_EQ(dc->GetPixel(2, 3), c.highlight);
    EXPECT_EQ(dc->GetPixel(10, 3), c.highlight);
    EXPECT_EQ(dc->GetPixel(2, 10), c.highlight);
    EXPECT_EQ(dc->GetPixel(21, 10), c.darkShadow);
    EXPECT_EQ(dc->GetPixel(10, 18), c.darkShadow);
    // One pixel further in runs a second ring: column 3 and row 4 on the lit side, column 20 and
    // row 17 on the shaded one.
    EXPECT_EQ(dc->GetPixel(3, 4), c.light3d);
    EXPECT_EQ(dc->GetPixel(20, 10), c.shadow);
    EXPECT_EQ(dc->GetPixel(10, 17), c.shadow);
    EXPECT_EQ(dc->GetPixel(10, 10), c.buttonFace);
    EXPECT_EQ(dc->GetPixel(1, 10), 0xFFFFFFu) << "nothing outside";
}

TEST(CAD_DrawButtonFrame, APushedButtonSwapsTheColours)
{
    auto dc = PfDrawTarget::Image(30, 30);
    KtDrawButtonFrame(*dc, kButton, kButtonFill | kButtonPushed, Colours());
    const KtButtonColors c = Colours();
    // Both rings swap their pair: highlight with darkShadow outside, light3d with shadow inside.
    EXPECT_EQ(dc->GetPixel(10, 3), c.darkShadow);
    EXPECT_EQ(dc->GetPixel(21, 10), c.highlight);
    EXPECT_EQ(dc->GetPixel(3, 10), c.shadow);
    EXPECT_EQ(dc->GetPixel(20, 10), c.light3d);
}

struct FaceCase {
    const char* name;
    unsigned flags;
    bool flatMenu;
    // Expected pixels, written as the literal values Colours() assigns.
    uint32_t face, topLeft, bottomRight;
};

class CAD_DrawButtonFaceCase : public ::testing::TestWithParam<FaceCase> {};

TEST_P(CAD_DrawButtonFaceCase, FillsAndBordersInItsColours)
{
    const FaceCase& k = GetParam();
    auto dc = PfDrawTarget::Image(30, 30);
    KtDrawButtonFace(*dc, kButton, kButtonFill | k.flags, Colours(k.flatMenu));
    EXPECT_EQ(dc->GetPixel(10, 10), k.face);
    EXPECT_EQ(dc->GetPixel(2, 10), k.topLeft);
    EXPECT_EQ(dc->GetPixel(10, 3), k.topLeft);
    EXPECT_EQ(dc->GetPixel(21, 10), k.bottomRight);
    EXPECT_EQ(dc->GetPixel(10, 18), k.bottomRight);
    // Column 3 already shows the face, so this border is one pixel wide, unlike the two rings of
    // KtDrawButtonFrame.
    EXPECT_EQ(dc->GetPixel(3, 10), k.face) << "the inner frame";
}

// Pushed and pressed share the reversed border and differ in fill: mix90 for pressed alone, the
// pressed colour once hot is added. Flat menus turn the hot border into selection on all sides but
// leave a plain button unchanged. The names become test name suffixes, so they must be unique and
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(Flags, CAD_DrawButtonFaceCase,
    ::testing::Values(FaceCase{ "Plain", 0, false, 0x101010, 0x101010, 0x101010 },
        FaceCase{ "Hot", kButtonHot, false, 0x808080, 0x303030, 0x404040 },
        FaceCase{ "Pushed", kButtonPushed, false, 0xA0A0A0, 0x404040, 0x303030 },
        FaceCase{ "Pressed", kButtonPressed, false, 0x909090, 0x404040, 0x303030 },
        FaceCase{ "PressedAndHot", kButtonPressed | kButtonHot, false, 0xA0A0A0, 0x404040, 0x303030 },
        FaceCase{ "HotWithFlatMenus", kButtonHot, true, 0x808080, 0x707070, 0x707070 },
        FaceCase{ "PlainWithFlatMenus", 0, true, 0x101010, 0x101010, 0x101010 }),
    [](const ::testing::TestParamInfo<FaceCase>& info) { return std::string(info.param.name); });
