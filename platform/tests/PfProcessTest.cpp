// Other programs run with an argument vector: every argument arrives as given, with no shell in between, and the exit status comes back.
#include "platform/PfProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/platform/PfTestFolder.h"

namespace {

TEST(PfProcess, ArgumentsArriveAsGiven)
{
    std::string out;
    // Spaces, quotes, a semicolon and a dollar sign would each mean something to a shell.
    EXPECT_EQ(PfRunProgram({"printf", "[%s]", "a b", "it's", "x;y", "$HOME", ""}, &out), 0);
    EXPECT_EQ(out, "[a b][it's][x;y][$HOME][]");
}

TEST(PfProcess, ExitStatusAndMissingPrograms)
{
    EXPECT_EQ(PfRunProgram({"true"}), 0);
    EXPECT_EQ(PfRunProgram({"false"}), 1);
    EXPECT_EQ(PfRunProgram({"sh", "-c", "exit 7"}), 7);
    EXPECT_EQ(PfRunProgram({"no-such-program-anywhere"}), std::nullopt);
    EXPECT_EQ(PfRunProgram({}), std::nullopt);
    // Killed by a signal: it did not end normally.
    EXPECT_EQ(PfRunProgram({"sh", "-c", "kill -9 $$"}), std::nullopt);
}

TEST(PfProcess, FindProgramSearchesThePathOnly)
{
    PfTestFolder folder("pfprocess");
    const std::string tool = folder.String() + "/tool";
    ASSERT_EQ(PfRunProgram({"sh", "-c", "printf '#!/bin/sh\\necho found\\n' > \"$0\" && chmod 755 \"$0\"", tool}), 0);
    EXPECT_EQ(PfFindProgram(tool), tool);
    EXPECT_EQ(PfFindProgram("tool"), "");
    const char* saved = std::getenv("PATH");
    const std::string path = saved ? saved : "";
    ::setenv("PATH", (std::string("/nonexistent::") + folder.String()).c_str(), 1);
    EXPECT_EQ(PfFindProgram("tool"), tool);
    std::string out;
    EXPECT_EQ(PfRunProgram({"tool"}, &out), 0);
    EXPECT_EQ(out, "found\n");
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(PfFindProgram(folder.String() + "/missing"), "");
}

} // namespace
