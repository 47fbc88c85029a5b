// Symbols of the macro language's lists: names cut to 31 characters, values
// held at their own width.
#include <gtest/gtest.h>

#include <cstring>

#include "core/macro/KtSTB.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtSymbolListTest : public KtUtilTest {};

TEST_F(KtSymbolListTest, InstallCutsLongNamesAndCopiesStrings)
{
    KtSymbolList list(kSymRun);
    const std::string longName(40, 'a');
    KtSTB* s = list.Install(longName.c_str(), 262, kDtcNumber, 2.5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(std::strlen(s->name), 31u);
    EXPECT_EQ(s->value.number, 2.5);
    char text[] = "hello";
    KtSTB* t = list.Install("t", 293, kDtcString, 0.0, text);
    text[0] = 'j';
    EXPECT_STREQ(t->value.string, "hello");
    EXPECT_EQ(list.Find("T", false), t);
    EXPECT_EQ(list.Find("T", true), nullptr);
    KtSTB* p = list.Install("p", 292, 0x20508);
    EXPECT_EQ(p->value.point[0] + p->value.point[1] + p->value.point[2], 0.0);
}

} // namespace
