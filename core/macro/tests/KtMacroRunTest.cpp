// Symbols of the macro language's lists: names cut to 31 characters, values
// held at their own width; the sizes a run takes from the settings.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>

#include "core/macro/KtMacro.h"
#include "core/macro/KtMacroFatalExit.h"
#include "core/macro/KtSTB.h"
#include "core/settings/KtIni.h"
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

namespace {

// The store keeps the sizes it is given within its own ranges; a run takes
// what it can hold: SizeProgram 2048-32000 words, SizeDataStack 256-4096
// entries, SizeCallFrame 128-4096 frames, SizeFileStack 4-50 files.
class KtMacroSizesTest : public KtUtilTest {};

TEST_F(KtMacroSizesTest, SizesAreClampedToWhatTheMachineHolds)
{
    KtMacroHost host;
    for (int32_t value : {-1, 0, 3, 300, 5000, INT32_MAX}) {
        for (int id : {26, 27, 28, 29})
            KtIni::SetIndex(id, value);
        KtMacro macro(&host);
        SCOPED_TRACE(value);
        EXPECT_GE(macro.SizeProgram(), 2048);
        EXPECT_LE(macro.SizeProgram(), 32000);
        EXPECT_GE(macro.SizeDataStack(), 256);
        EXPECT_LE(macro.SizeDataStack(), 4096);
        EXPECT_GE(macro.SizeCallFrame(), 128);
        EXPECT_LE(macro.SizeCallFrame(), 4096);
        EXPECT_GE(macro.SizeFileStack(), 4);
        EXPECT_LE(macro.SizeFileStack(), 50);
        if (value <= 3) {
            EXPECT_EQ(macro.SizeProgram(), 2048);
            EXPECT_EQ(macro.SizeDataStack(), 256);
            EXPECT_EQ(macro.SizeCallFrame(), 128);
            EXPECT_EQ(macro.SizeFileStack(), 4);
        }
        if (value == 300) {
            EXPECT_EQ(macro.SizeDataStack(), 300);
            EXPECT_EQ(macro.SizeCallFrame(), 300);
        }
    }
    KtIni::ResetToDefaults();
}

} // namespace

namespace {

#ifndef NDEBUG
TEST(KtMacroFatalExitTest, DebugBuildsEndAsAFaultWould)
{
    // The fault's signal, or the sanitizer's report of it, ends the process.
    EXPECT_DEATH(FatalExitTest(nullptr, 0), "");
}
#endif

} // namespace
