// The shared string table answers texts by id.
#include "base/lexifile/Lexifile.h"

#include <gtest/gtest.h>

#include "resources/lexifile/LexifileStringIds.h"

TEST(Lexifile, ProductTexts)
{
    ASSERT_NE(Lexifile_Module(), nullptr);
    EXPECT_STREQ(Lexifile_Module()->Find(kIdsProduct), "Verdigo");
    EXPECT_EQ(Lexifile_Module()->Find(1), nullptr);
}
