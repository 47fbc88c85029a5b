// The planner's command-line switches and what a second start hands over.
#include <gtest/gtest.h>

#include "core/app/KtIpc.h"
#include "planner/app/LvPlannerSwitches.h"

namespace {

// Follows a command-line switch from its text to a planner that is already running.
// LvStartCommandOf turns the line into a command number, LvHandOverLines turns that number into
// the lines to send, and LvTakesHandOver decides on the receiving side whether a command and code
// are accepted. The second test joins the two ends by passing each sent line through KtIpcParse.
// LvCommandLineNamesFile stands apart from this path and tells a line naming a file from one with
// options only.
TEST(LvPlannerSwitches, OnlyAWholeSwitchChoosesACommand)
{
    struct Row {
        std::string line;
        int command;
    };
    // The whole line must match, case included, or the result is -1. The length 7 keeps the null
    // byte after the six characters of "/walls", which a plain literal would drop.
    const Row rows[] = {
        { "/new", 111 }, { "/existing", 112 }, { "/precision", 842 }, { "/property", 1778 },
        { "/walls", 1779 }, { "/plot", 836 },
        { "/WALLS", -1 }, { "/Walls", -1 }, { "/walls ", -1 }, { " /walls", -1 }, { "/walls x", -1 },
        { "/walls/walls", -1 }, { "walls", -1 }, { "-walls", -1 }, { "/wall", -1 }, { "", -1 },
        { std::string(10000, 'w'), -1 }, { "/walls" + std::string(10000, ' '), -1 },
        { "\xff\xfe/walls", -1 }, { "/wal\xc3\x28ls", -1 }, { std::string("/walls\0", 7), -1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line.substr(0, 40));
        EXPECT_EQ(LvStartCommandOf(r.line), r.command);
    }
}

TEST(LvPlannerSwitches, ASecondStartHandsOverANewDrawingThenTheCommand)
{
    EXPECT_EQ(LvHandOverLines(1779), (std::vector<std::string>{ "command 111 3", "command 1779 0" }));
    // A new drawing is itself the command here, so 111 is sent twice: first with code 3, then with
    // code 0.
    EXPECT_EQ(LvHandOverLines(111), (std::vector<std::string>{ "command 111 3", "command 111 0" }));
    EXPECT_EQ(LvHandOverLines(836), (std::vector<std::string>{ "command 111 3", "command 836 0" }));
    // Opening a drawing needs no new one first.
    EXPECT_EQ(LvHandOverLines(112), (std::vector<std::string>{ "command 112 0" }));
    // 65536 + 111 has 111 in its low 16 bits; it must give no lines rather than wrap round to 111.
    for (int none : { -1, 0, 101, 65536 + 111 })
        EXPECT_TRUE(LvHandOverLines(none).empty()) << none;
    // What is sent is what the running planner reads and takes.
    for (int command : { 111, 112, 842, 1778, 1779, 836 })
        for (const std::string& line : LvHandOverLines(command)) {
            const KtIpcRequest request = KtIpcParse(line);
            ASSERT_EQ(request.kind, KtIpcRequest::Kind::Command) << line;
            EXPECT_TRUE(LvTakesHandOver(request.command, request.code)) << line;
        }
}

TEST(LvPlannerSwitches, TheRunningPlannerTakesOnlyTheHandOver)
{
    struct Row {
        uint16_t command;
        uint16_t code;
        bool taken;
    };
    // Code 3 is taken with 111 only; the other accepted commands need code 0.
    const Row rows[] = {
        { 111, 3, true }, { 111, 0, true }, { 112, 0, true }, { 842, 0, true }, { 1778, 0, true },
        { 1779, 0, true }, { 836, 0, true },
        { 112, 3, false }, { 1779, 3, false }, { 1779, 1, false }, { 111, 65535, false }, { 111, 4, false },
        { 101, 0, false }, { 119, 0, false }, { 0, 0, false }, { 65535, 0, false }, { 1780, 0, false },
    };
    for (const Row& r : rows)
        EXPECT_EQ(LvTakesHandOver(r.command, r.code), r.taken) << r.command << " " << r.code;
}

TEST(LvPlannerSwitches, ACommandLineNamesAFileUnlessItIsOptionsOnly)
{
    struct Row {
        const char* line;
        bool file;
    };
    // One word that is no option is enough. A leading slash does not make an option, so "/WALLS"
    // counts as a file, while empty quotes name nothing.
    const Row rows[] = {
        { "garden.vdn", true }, { "/home/ann/garden.vdn", true }, { "-x garden.vdn", true },
        { "\"my garden.vdn\"", true }, { "/WALLS", true },
        { "", false }, { "   ", false }, { "-x", false }, { "-x -y", false }, { "\"\"", false },
    };
    for (const Row& r : rows)
        EXPECT_EQ(LvCommandLineNamesFile(r.line), r.file) << r.line;
}

} // namespace
