#include "core/dxf/DxfText.h"

#include <gtest/gtest.h>

TEST(DxfText, CodePageNames)
{
    EXPECT_EQ(DxfText::CodePageOfName("ANSI_1252"), 1252);
    EXPECT_EQ(DxfText::CodePageOfName("ANSI_1251"), 1251);
    EXPECT_EQ(DxfText::CodePageOfName("ANSI_932"), 932);
    EXPECT_EQ(DxfText::CodePageOfName("ANSI_99999"), 1252);
    EXPECT_EQ(DxfText::CodePageOfName("abc"), 1252);
}
