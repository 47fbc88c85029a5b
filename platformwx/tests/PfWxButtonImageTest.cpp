// A tool button's picture as the toolkit's image: the sheet's drawn cell of
// the command pixel for pixel with its alpha, and a wholly transparent image
// for a command the sheet does not list.
#include "platformwx/PfWxButtonImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

constexpr int kSide = 16;
// A program no desktop theme table names, so that the sheet answers.
constexpr const char* kProgram = "pfwx-button-image-test";

// The pixel of the sheet's second cell, command 9's.
PfRgba CellPixel(int x, int y)
{
    return PfRgba{static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 16), 200, static_cast<uint8_t>(20 + (x + y) * 7)};
}

class PfWxButtonImageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Two cells in a row: command 7's opaque red, command 9's pattern.
        PfImage whole(2 * kSide, kSide, PfRgba{255, 0, 0, 255});
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                whole.SetPixel(kSide + x, y, CellPixel(x, y));
        ASSERT_TRUE(PfEncodePng(whole, m_png));
        m_sheet = PfButtonSheet{m_png.data(), m_png.size(), reinterpret_cast<const unsigned char*>(m_list.data()),
            m_list.size()};
    }

    const std::string m_list = "# the test's buttons\n7\n9\n";
    std::vector<uint8_t> m_png;
    PfButtonSheet m_sheet;
};

TEST_F(PfWxButtonImageTest, TheSheetsCellComesWithItsColoursAndAlpha)
{
    const wxImage image = PfWxButtonImage(kProgram, m_sheet, 9, kSide);
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), kSide);
    ASSERT_EQ(image.GetHeight(), kSide);
    ASSERT_TRUE(image.HasAlpha());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const PfRgba want = CellPixel(x, y);
            ASSERT_EQ(image.GetRed(x, y), want.r) << x << "," << y;
            ASSERT_EQ(image.GetGreen(x, y), want.g) << x << "," << y;
            ASSERT_EQ(image.GetBlue(x, y), want.b) << x << "," << y;
            ASSERT_EQ(image.GetAlpha(x, y), want.a) << x << "," << y;
        }
    // The first cell is the first command's.
    const wxImage red = PfWxButtonImage(kProgram, m_sheet, 7, kSide);
    EXPECT_EQ(red.GetRed(3, 3), 255);
    EXPECT_EQ(red.GetBlue(3, 3), 0);
    EXPECT_EQ(red.GetAlpha(3, 3), 255);
}

TEST_F(PfWxButtonImageTest, ACommandTheSheetDoesNotListIsWhollyTransparent)
{
    for (const PfButtonSheet& sheet : {m_sheet, PfButtonSheet{}}) {
        const wxImage image = PfWxButtonImage(kProgram, sheet, 8, kSide);
        ASSERT_TRUE(image.IsOk());
        ASSERT_EQ(image.GetWidth(), kSide);
        ASSERT_TRUE(image.HasAlpha());
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                ASSERT_EQ(image.GetAlpha(x, y), 0) << x << "," << y;
    }
}

} // namespace
