// The command-name table: which commands it holds, lookup by name without
// regard to case, and entering and removing the user's commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/util/KtCmdFlags.h"
#include "core/views/KtCmds.h"
#include "core/views/tests/KtMenuTestApp.h"
#include "platform/PfTextCodec.h"

namespace {

// Checks KtCmds against a fake application whose command flags and texts the tests fill in. A test
// enters its commands with name() and then builds a table, which takes in flags and names as it is
// made. Later changes in the application reach an existing table through Update. Results are read
// back by name with Find and by position with GetName and GetID.
class KtCmdsTest : public KtMenuTest {
protected:
    // A user's macro command with a name.
    void name(int id, const std::string& text)
    {
        // A command needs both the flag and a text of kind 0 to get into the table. Calling this
        // again for the same id replaces the name.
        app->commandFlags[id] = CMF_EXIST;
        app->texts[{id, 0}] = text;
    }

    // Lists the names in table order, so comparing two lists checks the sorting as well as the
    // contents.
    static std::vector<std::string> names(KtCmds& cmds)
    {
        std::vector<std::string> all;
        for (int i = 0; i < cmds.GetCount(); ++i)
            all.push_back(cmds.GetName(i));
        return all;
    }
};

// An id of 0 means the name must not be found.
struct FindCase {
    const char* name;
    int id;
};

class KtCmdsFindTest : public KtCmdsTest, public testing::WithParamInterface<FindCase> {};

TEST_P(KtCmdsFindTest, FindsTheCoreCommandsByName)
{
    KtCmds cmds;
    int id = -1;
    const FindCase& c = GetParam();
    // Find has two forms: with a pointer it returns 1 or 0 and stores the id, without one it
    // returns the id itself or 0.
    EXPECT_EQ(cmds.Find(c.name, &id), c.id ? 1 : 0);
    if (c.id) {
        EXPECT_EQ(id, c.id);
    }
    EXPECT_EQ(cmds.Find(c.name), c.id);
}

// The names of the core's command table.
INSTANTIATE_TEST_SUITE_P(Cases, KtCmdsFindTest,
    testing::Values(FindCase{"FileNew", 111}, FindCase{"filenew", 111}, FindCase{"FILEOPEN", 112},
        FindCase{"fIlEeXiT", 119}, FindCase{"AboutApp", 402}, FindCase{"HelpTopics", 416},
        FindCase{"FileNe", 0}, FindCase{"FileNewX", 0}, FindCase{"", 0}, FindCase{"File New", 0}));

TEST_F(KtCmdsTest, NullArgumentsFindNothing)
{
    KtCmds cmds;
    EXPECT_EQ(cmds.Find("FileNew", nullptr), 0);
    // 7 is a marker that shows a failed lookup leaves the caller's variable alone.
    int id = 7;
    EXPECT_EQ(cmds.Find(nullptr, &id), 0);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(cmds.Find(nullptr), 0);
}

TEST_F(KtCmdsTest, SortedByNameWithoutCase)
{
    // The ids run against the alphabet and the cases are mixed, so neither order by id nor order
    // by byte value would pass.
    name(1282, "zzz Last Macro");
    name(1283, "AAA first macro");
    name(1284, "mid Macro");
    KtCmds cmds;
    // More than the three macros: the core's own commands are sorted in with them.
    ASSERT_GT(cmds.GetCount(), 3);
    for (int i = 0; i + 1 < cmds.GetCount(); ++i)
        EXPECT_LE(PfTextCodec::CompareNoCase(cmds.GetName(i), cmds.GetName(i + 1)), 0) << cmds.GetName(i);
    EXPECT_EQ(cmds.Find("aaa FIRST macro"), 1283);
    EXPECT_EQ(cmds.Find("ZZZ last MACRO"), 1282);
    EXPECT_EQ(cmds.Find("MID macro"), 1284);
}

TEST_F(KtCmdsTest, OnlyNamedCommandsOfTheRanges)
{
    name(1285, "FlaggedMacro");
    app->commandFlags[1286] = 0; // a name, but not flagged
    app->texts[{1286, 0}] = "UnflaggedMacro";
    name(16500, "UpperRangeCommand");
    name(15500, "ApplicationRangeCommand");
    name(1999, "BetweenTheRanges");
    name(17000, "BeyondTheRanges");
    KtCmds cmds;
    EXPECT_EQ(cmds.Find("FlaggedMacro"), 1285);
    EXPECT_EQ(cmds.Find("UnflaggedMacro"), 0);
    EXPECT_EQ(cmds.Find("UpperRangeCommand"), 16500);
    EXPECT_EQ(cmds.Find("ApplicationRangeCommand"), 0);
    EXPECT_EQ(cmds.Find("BetweenTheRanges"), 0);
    EXPECT_EQ(cmds.Find("BeyondTheRanges"), 0);

    // The flag is read when a table is built, so a second table is needed to see the range that
    // holds 15500.
    app->appFlags2 = kAppFlags2Planner;
    KtCmds planner;
    EXPECT_EQ(planner.Find("ApplicationRangeCommand"), 15500);
}

// The limit counts characters, not bytes: 32 accented letters take 64 bytes in UTF-8 and still go
// in. A name of 33 is left out altogether and not cut to 32, which is why the shortened form is
// looked up as well.
TEST_F(KtCmdsTest, NamesOfThirtyTwoCharactersAtMost)
{
    const std::string thirtyTwo(32, 'n');
    std::string accents;
    for (int i = 0; i < 32; ++i)
        accents += "é"; // 64 bytes, 32 characters
    name(1287, thirtyTwo);
    name(1288, accents);
    name(1289, std::string(33, 'l'));
    name(1290, ""); // flagged without a name
    KtCmds cmds;
    EXPECT_EQ(cmds.Find(thirtyTwo.c_str()), 1287);
    EXPECT_EQ(cmds.Find(accents.c_str()), 1288);
    EXPECT_EQ(cmds.Find(std::string(33, 'l').c_str()), 0);
    EXPECT_EQ(cmds.Find(std::string(32, 'l').c_str()), 0);
    // Searched by id, because an empty name cannot be found by Find in any case.
    for (int i = 0; i < cmds.GetCount(); ++i)
        EXPECT_NE(cmds.GetID(i), 1290);
}

TEST_F(KtCmdsTest, IndexOutsideTheTable)
{
    KtCmds cmds;
    ASSERT_GT(cmds.GetCount(), 0);
    EXPECT_EQ(cmds.GetID(-1), 0);
    // GetCount() is the first index past the end.
    EXPECT_EQ(cmds.GetID(cmds.GetCount()), 0);
    EXPECT_STREQ(cmds.GetName(-1), "");
    EXPECT_STREQ(cmds.GetName(cmds.GetCount()), "");
    // Index and name agree.
    int id = 0;
    ASSERT_EQ(cmds.Find(cmds.GetName(0), &id), 1);
    EXPECT_EQ(id, cmds.GetID(0));
}

TEST_F(KtCmdsTest, RemovingAndEnteringAMacroCommand)
{
    name(1282, "Measure Beds");
    name(1283, "Mulch Areas");
    KtCmds cmds;
    const std::vector<std::string> before = names(cmds);
    const int count = cmds.GetCount();

    // Remove changes the table alone. The application keeps flag and name, and from there the
    // later Enter gets the name back.
    EXPECT_EQ(cmds.Update(1283, kCmdsUpdateRemove), 1);
    EXPECT_EQ(cmds.GetCount(), count - 1);
    EXPECT_EQ(cmds.Find("Mulch Areas"), 0);
    EXPECT_EQ(cmds.Find("Measure Beds"), 1282);
    std::vector<std::string> without = before;
    // The expected list is the old one less this name, so the other entries must have kept their
    // order.
    std::erase(without, std::string("Mulch Areas"));
    EXPECT_EQ(names(cmds), without);

    EXPECT_EQ(cmds.Update(1283, kCmdsUpdateEnter), 1);
    EXPECT_EQ(names(cmds), before);
    EXPECT_EQ(cmds.Find("mulch areas"), 1283);
}

TEST_F(KtCmdsTest, UpdateOfAnUnnamedCommandChangesNothing)
{
    KtCmds cmds;
    const std::vector<std::string> before = names(cmds);
    app->commandFlags[1291] = 0;
    app->texts[{1291, 0}] = "Hidden";
    // Update returns 1 even though nothing is entered; the same goes for removing an id that has
    // no entry.
    EXPECT_EQ(cmds.Update(1291, kCmdsUpdateEnter), 1);
    EXPECT_EQ(cmds.Update(1899, kCmdsUpdateRemove), 1);
    EXPECT_EQ(names(cmds), before);
}

TEST_F(KtCmdsTest, RenamedCommandMovesToItsNewPlace)
{
    name(1282, "Alpha Macro");
    KtCmds cmds;
    // The table still holds the old name here, while the application knows only the new one, so
    // the removal cannot rely on the application's text to find the entry.
    name(1282, "Zulu Macro");
    // Both flags: the old entry goes, the new name comes in.
    EXPECT_EQ(cmds.Update(1282, kCmdsUpdateRemove | kCmdsUpdateEnter), 1);
    EXPECT_EQ(cmds.Find("Alpha Macro"), 0);
    EXPECT_EQ(cmds.Find("Zulu Macro"), 1282);
}

TEST_F(KtCmdsTest, TheApplicationsTable)
{
    // Clears a table that may be left from before, so the null check does not depend on the order
    // of the tests.
    KtDestroyTheCmds();
    EXPECT_EQ(KtTheCmds(), nullptr);
    KtCmds& made = KtMakeTheCmds();
    EXPECT_EQ(KtTheCmds(), &made);
    EXPECT_EQ(made.Find("FileOpen"), 112);
    // The reference made is dead after this; the global pointer must be null and not point at the
    // deleted table.
    KtDestroyTheCmds();
    EXPECT_EQ(KtTheCmds(), nullptr);
}

} // namespace
