// The command line a landscape program reads its switches from: the words
// after the program's name, each joined to the next by one blank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/landscapewx/LvProgramFront.h"

namespace {

struct Case {
    std::vector<const char*> argv;
    const char* line;
};

TEST(LvJoinCommandLine, JoinsTheWordsAfterTheProgramByOneBlank)
{
    const Case cases[] = {
        {{"Glyphor"}, ""},
        {{"Vozuruz", "/p"}, "/p"},
        {{"Glyphor", "-s", "Plant 7", "/home/ann/Plants.slb"}, "-s Plant 7 /home/ann/Plants.slb"},
        {{"Vozuruz", "a", "", "b"}, "a  b"},
        {{"Vozuruz", "", "x"}, " x"},
        {{"Glyphor", "\xc3\xa9t\xc3\xa9"}, "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LvJoinCommandLine(int(c.argv.size()), c.argv.data()), c.line) << c.argv.size() << " words";
}

TEST(LvJoinCommandLine, NoWordsGiveAnEmptyLine)
{
    const char* only[] = {"Glyphor", nullptr};
    EXPECT_EQ(LvJoinCommandLine(1, only), "");
    EXPECT_EQ(LvJoinCommandLine(0, only), "");
}

} // namespace
