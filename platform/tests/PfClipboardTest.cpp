// Clipboard formats registered by name: one number per name, letter case
// aside, from the desktop's range of registered formats.
#include <gtest/gtest.h>

#include "platform/PfClipboard.h"

namespace {

TEST(PfClipboardTest, ANameKeepsItsNumberWhateverItsCase)
{
    const uint16_t first = PfRegisterClipboardFormat("Verdigo.Test.Format.A");
    EXPECT_GE(first, 0xC000);
    EXPECT_EQ(PfRegisterClipboardFormat("Verdigo.Test.Format.A"), first);
    EXPECT_EQ(PfRegisterClipboardFormat("VERDIGO.test.format.a"), first);
    const uint16_t second = PfRegisterClipboardFormat("Verdigo.Test.Format.B");
    EXPECT_GE(second, 0xC000);
    EXPECT_NE(second, first);
    // The name stays as it was first given.
    EXPECT_EQ(PfClipboardFormatName(first), "Verdigo.Test.Format.A");
    EXPECT_EQ(PfClipboardFormatName(second), "Verdigo.Test.Format.B");
}

TEST(PfClipboardTest, NoNameHasNoFormat)
{
    EXPECT_EQ(PfRegisterClipboardFormat(""), 0);
    // The standard formats and numbers never given have no name.
    EXPECT_EQ(PfClipboardFormatName(1), "");
    EXPECT_EQ(PfClipboardFormatName(0xFFFF), "");
}

} // namespace
