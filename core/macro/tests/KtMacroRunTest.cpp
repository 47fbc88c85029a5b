// Symbols of the macro language's lists: names cut to 31 characters, values
// held at their own width; the sizes a run takes from the settings.
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstring>

#include "core/commands/KtStatementSet.h"
#include "core/macro/KtMacro.h"
#include "core/macro/KtMacroFatalExit.h"
#include "core/macro/KtSTB.h"
#include "core/polys/KtBits.h"
#include "core/settings/CAD_Reg.h"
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

// Sizes as the settings file gives them: the store keeps its own ranges
// (SizeProgram 2048-32000, SizeDataStack 256-6000, SizeCallFrame 128-5000,
// SizeFileStack 1-8) and takes the default for a text that is no number;
// the run then holds at most 4096 entries and frames and at least 4 files.
TEST_F(KtMacroSizesTest, SizesFromTheSettingsFileKeepBothRanges)
{
    const struct {
        const char* text;
        int program, data, frames, files;
    } cases[] = {
        {"abc", 2048, 256, 128, 4},
        {"-1", 2048, 256, 128, 4},
        {"0", 2048, 256, 128, 4},
        {"5", 2048, 256, 128, 5},
        {"3000", 3000, 3000, 3000, 8},
        {"2147483647", 32000, 4096, 4096, 8},
    };
    KtMetaReg meta;
    ASSERT_GT(KtIni::GetMetaByIndex(26, &meta), 0);
    const std::string key = KtRegProgramKey(meta.root) + "\\" + KtIni::SubkeyName(meta.subkey);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        for (const char* name : {"SizeProgram", "SizeDataStack", "SizeCallFrame", "SizeFileStack"})
            ASSERT_TRUE(KtRegSettings().SetString(key, name, c.text));
        KtIni::ResetToDefaults();
        ASSERT_EQ(KtIni::Init(), KT_STATUS_OK);
        KtMacroHost host;
        KtMacro macro(&host);
        EXPECT_EQ(macro.SizeProgram(), c.program);
        EXPECT_EQ(macro.SizeDataStack(), c.data);
        EXPECT_EQ(macro.SizeCallFrame(), c.frames);
        EXPECT_EQ(macro.SizeFileStack(), c.files);
    }
    KtIni::ResetToDefaults();
}

// A run answers for the entity types of the bits a procedure lends it.
TEST_F(KtMacroSizesTest, EntityBitsAreThoseLent)
{
    KtMacroHost host;
    KtMacro macro(&host);
    EXPECT_FALSE(macro.IsEntityBit(7));
    KtBits bits(20, 1, 0);
    bits.Set(7, 1);
    bits.Set(20, 1);
    macro.SetEntityBits(&bits);
    EXPECT_TRUE(macro.IsEntityBit(7));
    EXPECT_TRUE(macro.IsEntityBit(20));
    EXPECT_FALSE(macro.IsEntityBit(8));
    EXPECT_FALSE(macro.IsEntityBit(0));
    EXPECT_FALSE(macro.IsEntityBit(21));
    macro.SetEntityBits(nullptr);
    EXPECT_FALSE(macro.IsEntityBit(7));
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

// A selection statement takes texts and numbers from the running macro's
// stack, the top first, and nothing from an empty stack or of the other kind.
TEST_F(KtMacroSizesTest, StatementsPopTheirArgumentsFromTheStack)
{
    KtMacroHost host;
    KtMacro macro(&host);
    const KtStatementMacroCalls calls = KtStatementSetMacroCalls({});
    KtStatementSetMacroCalls(calls);
    ASSERT_TRUE(calls.popString && calls.popNumber);
    std::string text;
    double number = 0.0;
    EXPECT_FALSE(calls.popString(&macro, &text)) << "empty stack";
    EXPECT_FALSE(calls.popNumber(&macro, &number)) << "empty stack";
    ASSERT_EQ(macro.DSPushNumber(kDtcNumber, 2.5), KT_STATUS_OK);
    ASSERT_EQ(macro.PushString("Beds"), KT_STATUS_OK);
    EXPECT_FALSE(calls.popNumber(&macro, &number)) << "a text on top";
    EXPECT_TRUE(calls.popString(&macro, &text));
    EXPECT_EQ(text, "Beds");
    EXPECT_FALSE(calls.popString(&macro, &text)) << "a number on top";
    EXPECT_TRUE(calls.popNumber(&macro, &number));
    EXPECT_EQ(number, 2.5);
    EXPECT_EQ(macro.DataDepth(), 0);
}
