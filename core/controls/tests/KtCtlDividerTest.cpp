// The divider between groups of a bar: never enabled, an icon wide and as
// tall as the bar's controls, painted as an etched line on the button face.
#include "core/controls/KtCtl_Divider.h"

#include <gtest/gtest.h>

#include "core/app/KtCtlRegistry.h"
#include "core/util/KtSysColors.h"
#include "platform/PfDrawTarget.h"
#include "tests/support/kt2/KtTestControls.h"

namespace {

TEST(KtCtlDivider, TheFactoryMakesItAndItStaysDisabled)
{
    KtExpectFactoryMakes({2345});
    KtCtl_Divider divider;
    EXPECT_TRUE(divider.Init());
    EXPECT_FALSE(divider.IsEnabled());
    divider.Enable(true);
    divider.UpdateState();
    EXPECT_FALSE(divider.IsEnabled());
}

TEST(KtCtlDivider, ItIsAnIconWideAndAsTallAsTheBarsControls)
{
    struct Case {
        int controlHeight, icon, width, height;
    };
    // Height: the larger of the controls' height + 2 and the icon + 16.
    const Case cases[] = {
        {22, 16, 16, 32}, {30, 16, 16, 32}, {31, 16, 16, 33}, {40, 24, 24, 42}, {0, 16, 16, 32}, {20, 32, 32, 48}};
    for (const Case& c : cases) {
        const tagSIZE size = KtCtl_Divider::SizeFor(c.controlHeight, c.icon);
        EXPECT_EQ(size.cx, c.width) << c.controlHeight << " " << c.icon;
        EXPECT_EQ(size.cy, c.height) << c.controlHeight << " " << c.icon;
    }
    // Without a window the bar's controls count as none high.
    KtCtl_Divider divider;
    divider.CalculateSize();
    EXPECT_EQ(divider.GetControlRect().Width(), 16);
    EXPECT_EQ(divider.GetControlRect().Height(), 32);
}

TEST(KtCtlDivider, ItPaintsAnEtchedLineDownTheMiddle)
{
    auto dc = PfDrawTarget::Image(16, 32);
    ASSERT_NE(dc, nullptr);
    KtCtl_Divider::Paint(*dc, CRect(0, 0, 16, 32), 22);
    const PfColorRef face = KtGetSysColor(kSysColorBtnFace);
    const PfColorRef shadow = KtGetSysColor(kSysColorBtnShadow);
    const PfColorRef light = KtGetSysColor(kSysColorBtnHighlight);
    ASSERT_NE(shadow, face);
    ASSERT_NE(light, face);
    // x = 0 + 16 / 2 + 1 = 9, from y 1 up to the controls' height + 1.
    for (int y = 1; y < 23; ++y) {
        EXPECT_EQ(dc->GetPixel(9, y), shadow) << y;
        EXPECT_EQ(dc->GetPixel(10, y), light) << y;
    }
    for (int y : {0, 23, 31}) {
        EXPECT_EQ(dc->GetPixel(9, y), face) << y;
        EXPECT_EQ(dc->GetPixel(10, y), face) << y;
    }
    for (int x : {0, 8, 11, 15})
        EXPECT_EQ(dc->GetPixel(x, 5), face) << x;
}

} // namespace
