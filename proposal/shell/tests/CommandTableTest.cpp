// The start-command table, the instant line, the COM switches, menu 1000 and
// its prompts, the number readers and the documents folder, all as data.
#include <gtest/gtest.h>

#include <set>

#include "proposal/shell/CProposalCore.h"
#include "proposal/shell/ProposalIds.h"
#include "proposal/shell/ProposalMenu.h"
#include "proposal/shell/StartCommand.h"

using namespace proposal;

namespace {

// Pins the table row by row, because the order of the rows decides which command wins when a line
// fits more than one.
TEST(StartCommand, TableHoldsTheSwitchesInOrder)
{
    const std::vector<std::pair<eStartMatch, std::string>> expected = {
        {eStartMatch::Empty, ""},           {eStartMatch::Exact, "/new"},      {eStartMatch::Exact, "/existing"},
        {eStartMatch::Exact, "/duplicate"}, {eStartMatch::Exact, "/company"},  {eStartMatch::Exact, "/customer"},
        {eStartMatch::Exact, "/prices"},    {eStartMatch::Contains, "/instant"},
        {eStartMatch::PrefixNoCase, "/QUICKNEW"}};
    // Plain numbers instead of the kCmd names, so that a changed id in ProposalIds.h makes the
    // test fail rather than change along with it. The entries run parallel to expected.
    const std::vector<int> commands = {-1, 4096, 4097, 4098, 4113, 4112, 4117, 62451, 2};
    const auto& table = StartCommandTable();
    // Fatal on purpose: the loop below indexes expected and commands by the table's size.
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].match, expected[i].first);
        // The right side is a std::string, so the characters are compared and not the addresses.
        EXPECT_EQ(table[i].text, expected[i].second);
        EXPECT_EQ(table[i].command, commands[i]);
    }
}

// Runs whole lines through ChooseStartCommand and checks the command together with the project
// number, which must stay 0 for every command but "/QUICKNEW".
TEST(StartCommand, LinesGiveTheirCommands)
{
    struct Case {
        const char* line;
        int command;
        int project;
    };
    // The cases show how the kinds of match differ: exact rows refuse another case or an extra
    // blank, "/instant" is found anywhere in the line, and "/QUICKNEW" takes any case with or
    // without a blank before the number. A file path gives no command although it starts with a
    // slash. A bad project number gives 0 but keeps command 2.
    const Case cases[] = {
        {"", -1, 0},
        {"/new", 4096, 0},
        {"/NEW", -1, 0},        // case counts for the exact switches
        {"/new ", -1, 0},       // a trailing blank is another line
        {" /new", -1, 0},
        {"/home/ann/Plan.vdr", -1, 0},
        {"/existing", 4097, 0},
        {"/duplicate", 4098, 0},
        {"/company", 4113, 0},
        {"/customer", 4112, 0},
        {"/prices", 4117, 0},
        {"/instant:12:34", 62451, 0},
        {"x /instant:", 62451, 0},
        {"/quicknew 17", 2, 17},
        {"/QUICKNEW17", 2, 17},
        {"/QUICKNEW", 2, 0},
        {"/QuickNew  42  ", 2, 42},
        {"/QUICKNEW junk", 2, 0},
        {"/QUICKNEW 17junk", 2, 0},
        {"/QUICKNEW 99999999999", 2, 0}, // beyond an int
        {"/QUICK", -1, 0},
    };
    for (const Case& k : cases) {
        // Adds the line to a failure message, as all cases share the same two checks.
        SCOPED_TRACE(k.line);
        const StartChoice c = ChooseStartCommand(k.line);
        EXPECT_EQ(c.command, k.command);
        EXPECT_EQ(c.quickNewProject, k.project);
    }
}

// Checks the split at the colons and that each id is read independently of the other.
TEST(StartCommand, InstantLineGivesCustomerAndProject)
{
    struct Case {
        const char* line;
        int customer, project;
    };
    // In "/instant:99999999999:5" the customer does not fit an int and becomes 0, yet project 5
    // survives. The last case takes both ends of the int range; its minimum is written as
    // -2147483647 - 1 because 2147483648 itself is not an int literal.
    const Case cases[] = {
        {"/instant:12:34", 12, 34}, {"/instant:", 0, 0},        {"/instant:12", 12, 0},
        {"/instant:x:y", 0, 0},     {"/instant:-3:7", -3, 7},   {"/instant:99999999999:5", 0, 5},
        {"/instant:1:2:3", 1, 2},   {"/instant", 0, 0},         {"/instant:2147483647:-2147483648", 2147483647, -2147483647 - 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        const InstantIds ids = ParseInstantLine(k.line);
        EXPECT_EQ(ids.customer, k.customer);
        EXPECT_EQ(ids.project, k.project);
    }
}

// Covers both lead characters, mixed case and the second spelling of the two registration
// switches. An ordinary start command such as "/new" and an empty argument list must both give
// None.
TEST(StartCommand, ComSwitchesInAnyCase)
{
    EXPECT_EQ(FindComSwitch({"/Embedding"}), eComSwitch::Embedding);
    EXPECT_EQ(FindComSwitch({"-Automation"}), eComSwitch::Automation);
    EXPECT_EQ(FindComSwitch({"/REGISTER"}), eComSwitch::Register);
    EXPECT_EQ(FindComSwitch({"/regserver"}), eComSwitch::Register);
    EXPECT_EQ(FindComSwitch({"/unregserver"}), eComSwitch::Unregister);
    EXPECT_EQ(FindComSwitch({"/Unregister"}), eComSwitch::Unregister);
    EXPECT_EQ(FindComSwitch({"/new"}), eComSwitch::None);
    EXPECT_EQ(FindComSwitch({}), eComSwitch::None);
}

// Flattens the tree into "popup>item" labels with ids.
void flatten(const std::vector<MenuTree>& nodes, const std::string& path,
             std::vector<std::pair<std::string, int>>& out)
{
    // Depth first, so the labels come out in the order in which the rows stand in the table.
    for (const MenuTree& n : nodes) {
        // A popup gets no entry of its own; it shows only as the path before its children. A popup
        // without children would therefore leave no trace in the list.
        if (n.kind == eMenuKind::Popup)
            flatten(n.children, path + n.text + ">", out);
        else if (n.kind == eMenuKind::Separator)
            out.push_back({path + "-", 0});
        else
            out.push_back({path + n.text, n.id});
    }
}

// Checks the nesting first and then every label and id, so a missing or misplaced End row shows up
// as a wrong count or a wrong path.
TEST(ProposalMenu, HoldsTheFiveMenusWithTheirItems)
{
    const std::vector<MenuTree> tree = MainMenuTree();
    // Fatal, because the lines below index the five menus. A popup without its End would swallow
    // the menus after it and lower this count.
    ASSERT_EQ(tree.size(), 5u);
    EXPECT_EQ(tree[0].text, "&File");
    EXPECT_EQ(tree[1].text, "&Tools");
    EXPECT_EQ(tree[2].text, "Reports");
    EXPECT_EQ(tree[3].text, "&Window");
    EXPECT_EQ(tree[4].text, "&Help");
    // Reports holds just its separator here; its other entries are no part of the table.
    ASSERT_EQ(tree[2].children.size(), 1u);
    EXPECT_EQ(tree[2].children[0].kind, eMenuKind::Separator);

    std::vector<std::pair<std::string, int>> items;
    flatten(tree, "", items);
    // Labels must match to the character, with the "&" and the dots. The Horticopia entries lie
    // three popups deep, and the separator of File after them proves that the two End rows in
    // between each close one level.
    const std::vector<std::pair<std::string, int>> expected = {
        {"&File>&New...", 4096}, {"&File>&Open...", 4097}, {"&File>&Duplicate...", 4098}, {"&File>De&lete...", 4147},
        {"&File>-", 0}, {"&File>&Print Reports...", 4109}, {"&File>-", 0},
        {"&File>&Import>&Database...", 4149}, {"&File>&Import>&Prices...", 4100}, {"&File>&Import>&Customers...", 4101},
        {"&File>&Export>Database...", 4148}, {"&File>&Export>Verdigo &Prices", 4105},
        {"&File>&Export>Cus&tomers...", 4110}, {"&File>&Export>-", 0}, {"&File>&Export>&QuickBooks...", 4102},
        {"&File>&Export>&CLIP...", 4103}, {"&File>&Export>SLICEplus...", 4108},
        {"&File>&Export>Include Software...", 4151}, {"&File>&Export>Horticopia>Data &File...", 4104},
        {"&File>&Export>Horticopia>-", 0}, {"&File>&Export>Horticopia>&Load Data Sheets...", 4106},
        {"&File>&Export>Horticopia>&Print Data Sheets...", 4107}, {"&File>-", 0},
        {"&File>PDF Booklet Creator...", 7025}, {"&File>-", 0}, {"&File>E&xit", 4111},
        {"&Tools>&Customer List...", 4112}, {"&Tools>Com&pany Setup...", 4113}, {"&Tools>-", 0},
        {"&Tools>Price Adjustments...", 4114}, {"&Tools>P&rice List>&All Objects...", 4115},
        {"&Tools>P&rice List>By &Category...", 4117}, {"&Tools>P&rice List>By &Project...", 4116},
        {"&Tools>P&rice List>By &Favorites...", 4124}, {"&Tools>&Edit Database and Prices...", 4118},
        {"&Tools>Edit &Assemblies...", 4120}, {"&Tools>-", 0}, {"&Tools>Verdigo &Tools...", 4119},
        {"&Tools>&Backup Database...", 4099}, {"&Tools>&Organize Favorites...", 4122},
        {"Reports>-", 0},
        {"&Window>&Cascade", 57650}, {"&Window>&Tile Horizontally", 57651}, {"&Window>&Tile Verticatally", 57652},
        {"&Window>&Arrange Icons", 57649},
        {"&Help>Verdigo Proposal &Help...", 4144}, {"&Help>Verdigo &Tutorials...", 4150},
        {"&Help>&About Verdigo Proposal...", 4145}};
    EXPECT_EQ(items, expected);
}

// Checks the split of a command's string at the line break, and then whole strings and strings
// with arguments filled in.
TEST(ProposalMenu, PromptsAndShortNamesComeFromTheTable)
{
    struct Case {
        int id;
        const char* prompt;
        const char* shortName;
    };
    // 4150 has a prompt but no second part, so its short name is empty and not a copy of the
    // prompt. 4121 and 4099 expect both parts empty, although 4099 is an item of the menu. The
    // double backslashes for 4118 are single ones in the text and do not split it.
    const Case cases[] = {
        {4096, "Create a new proposal", "New Proposal"},
        {4097, "Open an existing proposal", "Open Proposal"},
        {4109, "Open multiple reports from an existing proposal and you can print them", "Print Reports"},
        {4111, "Exit Verdigo Proposal", "Exit"},
        {4117, "Maintain the prices viewed by category", "Category Prices"},
        {4118, "Create\\modify\\delete objects in the database", "Edit Objects"},
        {4147, "Delete an existing proposal", "Delete Proposal"},
        {4150, "Launch Verdigo Tutorials", ""},
        {4121, "", ""},
        {4099, "", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        EXPECT_EQ(CommandPrompt(k.id), k.prompt);
        EXPECT_EQ(CommandShortName(k.id), k.shortName);
    }
    EXPECT_EQ(LoadProposalString(1000), "Verdigo Proposal");
    EXPECT_EQ(LoadProposalString(57345), "Ready");
    EXPECT_EQ(FormatProposalString(9229, {"New Proposal", "it is not built yet"}),
              "Can't execute the 'New Proposal' command because it is not built yet");
    // An argument that itself contains "%s" must come out unchanged and must not take up the next
    // argument.
    EXPECT_EQ(FormatProposalString(2193, {"prog %s", "2"}), "Error executing prog %s\n\nError Number: 2");
}

// The same popup sits one place further right when the maximised window's system menu comes first;
// indexes count from 0.
TEST(ProposalMenu, ReportsMoveRightBehindAMaximisedWindow)
{
    EXPECT_EQ(ReportsMenuIndex(false), 2);
    EXPECT_EQ(ReportsMenuIndex(true), 3);
}

TEST(ReadLocalNumber, UsesTheUsersSymbolsOnly)
{
    struct Case {
        const char* text;
        const char* decimal;
        const char* thousands;
        double value;
    };
    // The same text gives different values under different symbols: "250,75" is 250.75 with a
    // decimal comma but 25075 where the comma separates thousands. Reading ends at the first
    // character that fits neither, so "250.75" with a decimal comma and a blank for thousands
    // gives 250. Text without a number gives 0.
    const Case cases[] = {
        {"250.75", ".", ",", 250.75}, {"", ".", ",", 0.0},          {"abc", ".", ",", 0.0},
        {"250,75", ",", ".", 250.75}, {"1.250,5", ",", ".", 1250.5}, {"1,250.5", ".", ",", 1250.5},
        {"250,75", ".", ",", 25075},  {"12 dollars", ".", ",", 12},  {"-3.5", ".", ",", -3.5},
        {" 7", ".", ",", 7},          {"250.75", ",", " ", 250},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        EXPECT_DOUBLE_EQ(ReadLocalNumber(k.text, k.decimal, k.thousands), k.value);
    }
}

// The file's content and the home folder are passed in as strings, so the test depends on no real
// user's settings.
TEST(DocumentsFolder, ReadFromTheUserDirsFile)
{
    // $HOME is replaced by the second argument.
    EXPECT_EQ(DocumentsFolderFromUserDirs("XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", "/home/ann"), "/home/ann/Documents");
    // A comment, another folder's entry and leading blanks must not hide the right line, and an
    // absolute path is taken as it stands.
    EXPECT_EQ(DocumentsFolderFromUserDirs("# c\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_DOCUMENTS_DIR=\"/data/docs\"\n",
                                          "/home/ann"),
              "/data/docs");
    // A path that is neither absolute nor under $HOME gives an empty result, as do a missing
    // closing quote and an empty file below.
    EXPECT_EQ(DocumentsFolderFromUserDirs("XDG_DOCUMENTS_DIR=relative\n", "/home/ann"), "");
    EXPECT_EQ(DocumentsFolderFromUserDirs("XDG_DOCUMENTS_DIR=\"unterminated\n", "/home/ann"), "");
    EXPECT_EQ(DocumentsFolderFromUserDirs("", "/home/ann"), "");
}

} // namespace
