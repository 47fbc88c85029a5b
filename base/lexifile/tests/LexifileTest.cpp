// The shared string table answers texts by id.
#include "base/lexifile/Lexifile.h"

#include <gtest/gtest.h>

TEST(Lexifile, ProductTexts)
{
    ASSERT_NE(Lexifile_Module(), nullptr);
    EXPECT_STREQ(Lexifile_Module()->Find(30766), "Verdigo");
    EXPECT_EQ(Lexifile_Module()->Find(1), nullptr);
}
