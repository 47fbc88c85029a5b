// The command line and the texts of other processes: the switch table, case,
// quotes and odd arguments; the open command over the socket and its limits.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "photo/shell/IpcCommand.h"
#include "photo/shell/StartCommand.h"

using namespace pictavo;

namespace {

// Compares parser results with literal expectations in two independent halves. For the command
// line, one test pins the switches by position, then a parameterized fixture feeds whole lines to
// ParseStartCommand and compares action, start mode and path together, so a line taken as a path
// must also come back in it. For the open command, ParseIpcOpenCommand gets a pointer and a length
// and answers through its return value and an out string, while the folder test asks the file
// system for the permissions. No state passes from one test to another.
TEST(SwitchTable, RowsInOrder)
{
    struct Row {
        const char* text;
        int mode;
        bool skip;
        eStartAction action;
    };
    const Row rows[] = {
        {"/blank", -1, true, eStartAction::NewWithoutStart}, {"/tutorial", 3, true, eStartAction::NewWithoutStart},
        {"/object", 0, true, eStartAction::NewWithoutStart}, {"/existing", -1, false, eStartAction::FileOpen},
        {"/recent", -1, false, eStartAction::OpenRecent}, {"/new", 6, false, eStartAction::FileNew},
    };
    // Stops the test on a size mismatch; the loop below would otherwise index past the end of a
    // shorter table.
    ASSERT_EQ(SwitchTable().size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_STREQ(SwitchTable()[i].text, rows[i].text);
        EXPECT_EQ(SwitchTable()[i].startMode, rows[i].mode) << rows[i].text;
        EXPECT_EQ(SwitchTable()[i].skipStartDialog, rows[i].skip) << rows[i].text;
        EXPECT_EQ(SwitchTable()[i].action, rows[i].action) << rows[i].text;
    }
}

struct LineCase {
    const char* name;
    std::string line;
    eStartAction action;
    int mode;       // the start mode afterwards (1 when unchanged)
    std::string path;
};

class CommandLines : public testing::TestWithParam<LineCase> {};

TEST_P(CommandLines, GiveTheirAction)
{
    const StartCommand command = ParseStartCommand(GetParam().line);
    EXPECT_EQ(command.action, GetParam().action);
    // 1 can stand for "no mode set" because no row of the switch table carries it; -1 is a mode a
    // switch sets, so /BLANK expects -1 and /dde expects 1.
    EXPECT_EQ(command.setsStartMode ? command.startMode : 1, GetParam().mode);
    EXPECT_EQ(command.path, GetParam().path);
}

const std::string kLong(4096, 'a');

// Case is ignored for /BLANK but not for /dde, and a switch must be the whole line: a trailing
// space or a second switch makes it a path. Quotes come off as a pair, a lone one stays, and
// invalid UTF-8 passes through unchanged. The names become part of the test names, so they must be
// unique.
INSTANTIATE_TEST_SUITE_P(Lines, CommandLines,
    testing::Values(LineCase{"Empty", "", eStartAction::FileNew, 1, ""},
                    LineCase{"Dde", "/dde", eStartAction::AwaitIpc, 1, ""},
                    LineCase{"DdeCapitals", "/DDE", eStartAction::OpenPath, 1, "/DDE"},
                    LineCase{"BlankCapitals", "/BLANK", eStartAction::NewWithoutStart, -1, ""},
                    LineCase{"BlankTrailingSpace", "/blank ", eStartAction::OpenPath, 1, "/blank "},
                    LineCase{"Tutorial", "/Tutorial", eStartAction::NewWithoutStart, 3, ""},
                    LineCase{"New", "/new", eStartAction::FileNew, 6, ""},
                    LineCase{"QuotedPath", "\"/home/a/My Garden.vdp\"", eStartAction::OpenPath, 1, "/home/a/My Garden.vdp"},
                    LineCase{"TwoArguments", "/blank /new", eStartAction::OpenPath, 1, "/blank /new"},
                    LineCase{"LongArgument", kLong, eStartAction::OpenPath, 1, kLong},
                    LineCase{"InvalidUtf8", "/bl\xC3\x28nk", eStartAction::OpenPath, 1, "/bl\xC3\x28nk"},
                    LineCase{"LoneQuote", "\"", eStartAction::OpenPath, 1, "\""}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(IpcOpenCommand, AcceptsOnlyAShortOpenOfAnAbsolutePath)
{
    std::string path;
    const std::string ok = "[open(\"/home/a/Garden.vdp\")]";
    EXPECT_TRUE(ParseIpcOpenCommand(ok.data(), ok.size(), &path));
    EXPECT_EQ(path, "/home/a/Garden.vdp");
    // wx hands the text with its terminating zero.
    EXPECT_TRUE(ParseIpcOpenCommand(ok.c_str(), ok.size() + 1, &path));

    const std::string head = "[open(\"/", tail = "\")]";
    // The head is 8 characters and the tail 3, so 508 fillers give 519, the longest text accepted,
    // and 509 give 520, which is refused.
    const std::string at519 = head + std::string(519 - head.size() - tail.size(), 'x') + tail;
    const std::string at520 = head + std::string(520 - head.size() - tail.size(), 'x') + tail;
    ASSERT_EQ(at519.size(), 519u);
    EXPECT_TRUE(ParseIpcOpenCommand(at519.data(), at519.size(), &path));
    EXPECT_FALSE(ParseIpcOpenCommand(at520.data(), at520.size(), &path));
    // Characters, not bytes: 519 two-byte characters still fit.
    std::string wide = head;
    while (wide.size() < 519 * 2)
        wide += "\xC3\xBC";
    // Cuts to 8 + 2 * 508 = 1024 bytes, an even distance past the head, so no two-byte character
    // is split; the tail then makes 519 characters in 1027 bytes.
    wide.resize(head.size() + 2 * (519 - head.size() - tail.size()));
    wide += tail;
    EXPECT_TRUE(ParseIpcOpenCommand(wide.data(), wide.size(), &path));

    // The last entry states its length, 14, because the literal alone would end at the inner zero
    // and test an unclosed command instead. In \xC3\x28 a lead byte lacks its continuation byte.
    const std::string refused[] = {
        "[open(\"../x\")]", "[open(\"/a/../x\")]", "[open(\"/a/..\")]", "[open(\"x.vdp\")]", "[open(\"\")]",
        "[print(\"/a.vdp\")]", "[open(\"/a\"b\")]", "[open(\"/\xC3\x28\")]", "open(\"/a.vdp\")", "",
        std::string("[open(\"/a\0b\")]", 14),
    };
    for (const std::string& text : refused)
        EXPECT_FALSE(ParseIpcOpenCommand(text.data(), text.size(), &path)) << text;
    // Two dots are refused as a whole path component, not as the start of a longer name.
    const std::string dots = "[open(\"/a/..b\")]";
    EXPECT_TRUE(ParseIpcOpenCommand(dots.data(), dots.size(), &path));
}

TEST(IpcOpenCommand, TheSocketFolderIsTheUsersAlone)
{
    const std::string folder = IpcSocketFolder();
    ASSERT_FALSE(folder.empty());
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // The mask drops the file type bits that stat returns along with the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
