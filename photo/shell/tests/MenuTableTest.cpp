// The menus and accelerator table as data: every popup, id, text, state and
// key of menus 128, 130, 135, 138 and table 135, in order, against the
// listing the menus were written from (kept here in its own notation).
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/accel.h>

#include "photo/shell/PictavoMenus.h"

using namespace pictavo;

namespace {

// Menu 128, then 135: one popup a line, '- "<popup>": <items>'.
const char* const kMenu128 = R"listing(- "&File": 57600 "&New...\tCtrl+N", 57601 "&Open...\tCtrl+O", —, 57606 "P&rint Setup...", —, 32501 "&Compact Databases...", —, 57616 "Recent File" (grayed), —, 32962 "&Import Verdigo Companion Design File...", —, 57665 "E&xit"
- "&View": submenu "&Toolbars" (32702, empty text), 59393 "&Status Bar"
- "&Help": 57667 "Verdigo Image Editor &Help", 385 "Verdigo &Tutorials...", —, 57664 "&About Verdigo Image Editor...")listing";
// Being a raw string, the "\t" before a shortcut stays a backslash and a letter t here, and
// ListingReader::Quoted turns the pair into a real tab. A newline ends a popup of the top level,
// so each one with all its submenus has to stay on a single line.
const char* const kMenu135 = R"listing(- "&File": 57600 "&New...\tCtrl+N", 57601 "&Open...\tCtrl+O", 57602 "&Close", 57603 "&Save\tCtrl+S", 57604 "Save &As...", —, 57607 "&Print...\tCtrl+P", 2062 "Print En&hanced...", 57609 "Print Pre&view...", 57606 "P&rint Setup...", 2061 "Pa&ge Setup...", —, 33073 "&Background Image...", 33081 "Ex&port...", 32689 "Save Ob&ject...", 32955 "&Flatten Project", 925 "&Modify Background", —, submenu "Verdigo &Companion Tools" (32960 "Create Verdigo Co&mpanion Design File", 32961 "Create Verdigo Companion &Favorites File", 32963 "Create Verdigo Companion Pre&sentation File", —, 32964 "&Import Verdigo Companion Design File..."), —, 32502 "Compress Ob&jects", 32503 "Restore Object I&mages", —, 57616 "Recent File" (grayed), —, 57665 "E&xit"
- "&Edit": 57643 "&Undo\tCtrl+Z", 57644 "&Redo\tCtrl+Y", —, 57635 "Cu&t\tCtrl+X", 57634 "&Copy\tCtrl+C", 57637 "&Paste\tCtrl+V", 57632 "&Delete\tDel", 32685 "C&lone", 32678 "Clo&ne Randomize", 32677 "Rando&mize Selection", 32676 "Randomi&ze Objects", —, 32959 "&Flatten Selected Objects", —, 32596 "&Edit Object in Object Builder...", —, 57642 "Select &All\tCtrl+A", 32815 "Gr&oup", 32816 "&Ungroup", submenu "Po&sition" (32767 "Move to &Front", 32778 "Move to &Back", 32780 "Move For&ward", 32782 "Move Bac&kward"), —, 32788 "Proper&ties...\tAlt+Enter", —, 17010 "&Quick Change..."
- "&View": 32769 "&Grid", —, 33078 "Sha&dows...", 33079 "Gro&w...", submenu "S&easons" (33060 "&All Seasons", 33061 "&Spring", 33062 "S&ummer", 33063 "&Fall", 33064 "&Winter"), submenu "Da&ylight Level" (33066 "&Daytime" (with a check mark), 33067 "&Early Evening", 33068 "&Late Evening"), —, submenu "&Presentation" (32790 "&Before - After Animation", 32791 "Before - After by &Layer Animation", 32792 "Before - After &Grow Animation"), —, 4040 "&Full Screen", —, 59393 "&Status Bar", submenu "&Toolbars" (32702, empty text), submenu "&Zoom" (32818 "&Fit 100%", 32831 "F&it Page", 32829 "&Zoom In", 32830 "Zoom &Out")
- "&Draw": 32770 "S&elect Object", 33059 "Draw &Object...", 33058 "Draw &Image...", —, 31846 "&Text", submenu "&Label All Objects" (4013 "&Common Name", 4014 "&Botanical Name", 4018 "&Spanish Name"), 4022 "&Legend...", —, 31800 "Dra&w Last", submenu "&Pattern" (32785 "&Polygon", 32995 "Closed C&urve", 32973 "&Curve", 32771 "&Line", 32972 "&Brush"), submenu "&Freeform" (32997 "&Curve", 32998 "&Polyline", 32996 "&Line"), 32772 "R&ectangle", 32684 "&Scissor", 32690 "Pol&ygon", 32686 "Bru&sh", 32590 "&Line", 32591 "Cu&rve", —, submenu "Clone Brus&h" (submenu "&Floating" (32957 "&Square Brush", 32951 "&Round Brush"), submenu "Fi&xed" (32958 "Square Brush", 32952 "Round Brush")), —, 33083 "Be&fore Image"
- "&Lighting": 32789 "&Enable Lighting", —, 32579 "Draw Holiday Light &Spots", 32581 "Draw Holiday Light S&tring", 32580 "Draw Holiday Light &Icicle String", 32584 "Draw Holiday Light Cu&rve", 32572 "Draw Holiday Light String Lin&kable...", —, 32582 "Draw Light &Polygon", 32585 "Draw Holiday Light Polygon &Net", 32586 "Draw Holiday Light Polygon Net &Multicolor"
- "L&ayout": submenu "&Align" (33012 "&Left", 33014 "&Right", 33015 "&Top", 33017 "&Bottom", 33016 "&Vertical Center", 33013 "&Horizontal Center"), submenu "&Space Evenly" (33019 "&Across", 33020 "&Down"), submenu "&Make Same Size" (33037 "&Width", 33022 "H&eight", 33023 "Bo&th")
- "&Tools": submenu "&Plotwise Tools" (4052 "Plotwise Tools - &Grass", 4053 "Plotwise Tools - &Mulch", 4059 "Plotwise Tools - &Edging", 4057 "Plotwise Tools - &Wall", 4058 "Plotwise Tools - &Paver", 4051 "Launch &Tutorials"), —, 4025 "Pr&ice These Items", 32693 "Create Instant &Customer Proposal", 4070 "Edit &Quantities for Proposal", —, 32691 "Verdigo P&lanner", 32692 "Verdigo P&roposal", 32701 "Verdigo &Tools...", 4011 "Create &3D File", —, 33093 "&Edit Database and Prices...", —, 33112 "&PDF Booklet Creator...", —, 33080 "Di&mension Project...", 32956 "Dimension Lin&kables...", —, 32700 "&Options...", 2050 "Climate &Zone...", —, 32679 "&Backup Database...", 32500 "&Compact Database...", —, 3100 "Display Light Ed&itor...", 3101 "Object B&uilder...", —, submenu "Create Presentation Mo&vies" (32793 "Create &Before - After AVI and MP4 Movies", 32794 "Create Before - After by &Layer AVI and MP4 Movies", 32795 "Create Before - After &Grow AVI and MP4 Movies"), submenu "E&ffects" (3311 "&Hand Drawn", 3303 "&Blueprint", 3221 "Whi&teprint", 3307 "&Edge", 3308 "&Charcoal", 3306 "Colored &Pencil", 3305 "&Impressionist", 3304 "&Watercolor", 3309 "E&mboss", —, 3310 "&Snow")
- "&Window": 57650 "&Cascade", 57651 "&Tile", 57649 "&Arrange Icons", —, 40054 "Ziv&ject Timer"
- "&Help": 57667 "Verdigo Image Editor &Help", 385 "Verdigo &Tutorials...", —, 57664 "&About Verdigo Image Editor...")listing";
// The popup of this menu has an empty text. Reader and Flatten both write it as "popup " with the
// trailing space, so the two sides still agree.
const char* const kMenu130 = R"listing(- "": 59392 "&Standard", 32802 "&Draw Tools", 59396 "&Text", 33038 "&Layout", 33056 "&Edit Tools", 33024 "Plot&wise Tools Menu Toolbar", 32828 "&Content Explorer", 32890 "&Content Explorer 2", 32893 "&Plotwise Tools Docking Toolbar", 32827 "&Workspace", 32826 "C&ustomize Toolbars")listing";
// The smallest case: it reads as four lines, "popup ", "item 32806 &Undo1", "item 32950 &Undo2"
// and "end".
const char* const kMenu138 = R"listing(- "": 32806 "&Undo1", 32950 "&Undo2")listing";
// Key and command of each row of accelerator table 135.
const char* const kAccel135 = R"listing(| Ctrl+A | 57642 |
| Ctrl+C | 57634 |
| Ctrl+N | 57600 |
| Ctrl+O | 57601 |
| Ctrl+P | 57607 |
| Ctrl+S | 57603 |
| Ctrl+V | 57637 |
| Alt+Backspace | 57643 |
| Delete | 57632 |
| Esc | 32768 |
| Ctrl+Insert | 57634 |
| Shift+Insert | 57637 |
| Alt+Enter | 32788 |
| Ctrl+X | 57635 |
| Ctrl+Z | 57643 |)listing";

// The listing's notation read into lines "popup <text>", "item <id> <text> [grayed|checked]",
// "separator", "end"; "\t" in a text stands for the tab before the shortcut.
class ListingReader {
public:
    // Takes its own copy of the listing, because every position the reader keeps is an offset into
    // m_s.
    explicit ListingReader(std::string text) : m_s(std::move(text)) {}

    // Walks the listing one line at a time, with Items handling whatever follows the colon. A
    // reader serves for one call: m_out is not cleared, so a second Read would append the same
    // lines again. Text that does not fit the notation throws, which fails the test instead of
    // comparing half a listing.
    std::vector<std::string> Read()
    {
        size_t start = 0;
        while (start < m_s.size()) {
            size_t end = m_s.find('\n', start);
            // The last line of a listing has no newline, so its end is the end of the text. The
            // step to end + 1 then goes past the size and stops the loop.
            if (end == std::string::npos)
                end = m_s.size();
            m_p = start;
            Expect("- ");
            const std::string popup = Quoted();
            Expect(":");
            m_out.push_back("popup " + popup);
            Items(end);
            m_out.push_back("end");
            start = end + 1;
        }
        return m_out;
    }

private:
    // Commas and spaces count alike as filler between tokens. A newline is not skipped, which is
    // what lets Items stop at the end of its line.
    void Skip()
    {
        while (m_p < m_s.size() && (m_s[m_p] == ' ' || m_s[m_p] == ','))
            ++m_p;
    }
    // Skips filler, then requires the given text and moves past it. The error shows up to 30
    // characters from the place where reading stopped.
    void Expect(const std::string& what)
    {
        Skip();
        if (m_s.compare(m_p, what.size(), what) != 0)
            throw std::runtime_error("expected " + what + " at " + m_s.substr(m_p, 30));
        m_p += what.size();
    }
    // Reads a text between double quotes and leaves m_p just behind the closing one. The first
    // quote found ends the text, so a menu text in the listing cannot hold a quote itself.
    std::string Quoted()
    {
        Expect("\"");
        const size_t end = m_s.find('"', m_p);
        std::string raw = m_s.substr(m_p, end - m_p);
        m_p = end + 1;
        std::string text;
        for (size_t i = 0; i < raw.size(); ++i) {
            // Only a backslash followed by t is an escape. Any other backslash is copied as it
            // stands.
            if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 't') {
                text += '\t';
                ++i;
            } else {
                text += raw[i];
            }
        }
        return text;
    }
    // Looks ahead without moving m_p, so a caller that finds a match has to advance by the length
    // of the text itself. At the end of the listing the comparison simply fails.
    bool At(const std::string& what) const { return m_s.compare(m_p, what.size(), what) == 0; }
    // Reads items up to the end of the line or a closing bracket, calling itself for a submenu.
    // The bracket is left in place for the caller, whose Expect(")") consumes it. The same end is
    // passed down to every depth, since a submenu never leaves its popup's line.
    void Items(size_t end)
    {
        for (;;) {
            Skip();
            if (m_p >= end || At(")"))
                return;
            if (At("\xE2\x80\x94")) { // the dash of a separator
                // The dash is one character but three bytes in UTF-8, and positions here count
                // bytes.
                m_p += 3;
                m_out.push_back("separator");
            } else if (At("submenu ")) {
                m_p += 8;
                m_out.push_back("popup " + Quoted());
                Expect("(");
                Items(end);
                Expect(")");
                m_out.push_back("end");
            } else if (At("empty text")) {
                m_p += 10;
            } else {
                size_t digits = m_p;
                // The cast matters because isdigit is undefined for negative values, and the bytes
                // of a dash are negative where char is signed.
                while (digits < m_s.size() && isdigit(static_cast<unsigned char>(m_s[digits])))
                    ++digits;
                // Without a digit nothing would be consumed and the loop would never advance, so
                // unknown text has to throw here.
                if (digits == m_p)
                    throw std::runtime_error("unexpected " + m_s.substr(m_p, 30));
                std::string item = "item " + m_s.substr(m_p, digits - m_p) + " ";
                m_p = digits;
                Skip();
                if (At("\""))
                    item += Quoted();
                // Steps over spaces only, not commas, because a state belongs to the item just
                // read and follows it directly. For example 33066 "&Daytime" (with a check mark)
                // becomes "item 33066 &Daytime checked".
                while (m_p < m_s.size() && m_s[m_p] == ' ')
                    ++m_p;
                if (At("(grayed)")) {
                    item += " grayed";
                    m_p += 8;
                } else if (At("(with a check mark)")) {
                    item += " checked";
                    m_p += 19;
                }
                m_out.push_back(item);
            }
        }
    }

    std::string m_s;
    size_t m_p = 0;
    std::vector<std::string> m_out;
};

// Turns the built menu tree into the same lines ListingReader produces, depth first. The "end"
// after the children keeps the nesting visible: an item moved out of its submenu changes places
// with that line and shows up as a difference. Spacing and the order of the states must stay in
// step with ListingReader::Items, since the lines are compared as plain strings.
void Flatten(const std::vector<MenuNode>& nodes, std::vector<std::string>& out)
{
    for (const MenuNode& node : nodes) {
        switch (node.kind) {
        case eMenuNode::Separator: out.push_back("separator"); break;
        case eMenuNode::Popup:
            out.push_back("popup " + node.text);
            Flatten(node.children, out);
            out.push_back("end");
            break;
        case eMenuNode::Item:
            out.push_back("item " + std::to_string(node.id) + " " + node.text + (node.grayed ? " grayed" : "") +
                          (node.checked ? " checked" : ""));
            break;
        }
    }
}

// One run of the row test: the id handed to FindMenu and the listing that menu must match.
struct MenuCase {
    int id;
    const char* listing;
};

class MenuTableRows : public testing::TestWithParam<MenuCase> {};

TEST_P(MenuTableRows, MatchTheListingInOrder)
{
    // Checked first so that a table that failed to parse reports its own error, not a missing menu
    // or a long run of differing rows.
    ASSERT_EQ(PictavoMenuTable().error, "");
    const MenuResource* menu = FindMenu(GetParam().id);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> built;
    Flatten(menu->popups, built);
    const std::vector<std::string> expected = ListingReader(GetParam().listing).Read();
    // The loop below indexes built by the size of expected, so unequal sizes must end the test
    // here.
    ASSERT_EQ(built.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(built[i], expected[i]) << "row " << i;
}

// The lambda names each run by its menu id, such as Menu128, in place of a bare index. Names of
// parameterized tests may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Menus, MenuTableRows,
    testing::Values(MenuCase{128, kMenu128}, MenuCase{130, kMenu130}, MenuCase{135, kMenu135}, MenuCase{138, kMenu138}),
    [](const testing::TestParamInfo<MenuCase>& info) { return "Menu" + std::to_string(info.param.id); });

// The pattern menu is only ever a popup: five tool popups of Mask, Stretch
// and Tile (320 to 334 in order), then a separator and the slope beside
// them, at its top level.
TEST(PatternMenu, FivePopupsThenSeparatorAndSlope)
{
    ASSERT_EQ(PictavoMenuTable().error, "");
    const MenuResource* menu = FindMenu(160);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> built;
    Flatten(menu->popups, built);
    std::vector<std::string> expected;
    // Runs on across the tools and does not restart: "&Polygon" takes 320 to 322, "Closed C&urve"
    // 323 to 325, and "&Brush" ends at 334.
    int id = 320;
    for (const char* tool : {"&Polygon", "Closed C&urve", "&Curve", "&Line", "&Brush"}) {
        expected.push_back(std::string("popup ") + tool);
        for (const char* mode : {"&Mask", "&Stretch", "&Tile"})
            expected.push_back("item " + std::to_string(id++) + " " + mode);
        expected.push_back("end");
    }
    expected.push_back("separator");
    expected.push_back("item 111 &Slope...");
    EXPECT_EQ(built, expected);
}

TEST(AcceleratorTable, KeysAndCommandsInOrder)
{
    std::vector<std::pair<std::string, int>> expected;
    std::string text = kAccel135;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // The search finds the bar between the two columns, as the leading bar has no space before
        // it. In "| Ctrl+A | 57642 |" it is found at 8, so the key is the 6 characters from 2 and
        // the number starts at 11. std::stoi stops at the space before the last bar.
        const size_t bar = line.find(" | ");
        expected.emplace_back(line.substr(2, bar - 2), std::stoi(line.substr(bar + 3)));
        start = end + 1;
    }
    const std::vector<AccelRow> rows = AcceleratorRows(kIdrAccelProject);
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].keyText, expected[i].first) << i;
        EXPECT_EQ(rows[i].command, expected[i].second) << i;
    }
    // Redo shows Ctrl+Y but no key gives it; F1 is no key of the table.
    for (const AccelRow& row : rows) {
        EXPECT_NE(row.command, 57644);
        // The flags are compared as a whole, so this rules out Ctrl+Y alone and not Y with further
        // modifiers.
        EXPECT_FALSE(row.key == 'Y' && row.flags == kAccelCtrl);
    }
    // A menu id without accelerator rows gives an empty list.
    EXPECT_TRUE(AcceleratorRows(kIdrMenuMain).empty());
}

// Keys as the wx table holds them: modifiers and key codes.
TEST(AcceleratorTable, WxEntriesCarryModifiersAndKeys)
{
    // The indices below follow the row order of kAccel135: 7 is Alt+Backspace, 8 Delete, 9 Esc, 11
    // Shift+Insert, 12 Alt+Enter and 14 Ctrl+Z. Inserting a row in the table shifts them.
    const auto entries = AcceleratorEntries(kIdrAccelProject);
    ASSERT_EQ(entries.size(), 15u);
    EXPECT_EQ(entries[7].GetFlags(), wxACCEL_ALT);
    EXPECT_EQ(entries[7].GetKeyCode(), WXK_BACK);
    // An entry holds the toolkit's id, not the command number, so it goes back through CommandOf
    // before comparing.
    EXPECT_EQ(CommandOf(entries[7].GetCommand()), 57643);
    EXPECT_EQ(entries[8].GetKeyCode(), WXK_DELETE);
    EXPECT_EQ(entries[9].GetKeyCode(), WXK_ESCAPE);
    EXPECT_EQ(entries[11].GetFlags(), wxACCEL_SHIFT);
    EXPECT_EQ(entries[11].GetKeyCode(), WXK_INSERT);
    EXPECT_EQ(entries[12].GetKeyCode(), WXK_RETURN);
    EXPECT_EQ(entries[14].GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(entries[14].GetKeyCode(), 'Z');
}

// The table reader refuses what is not a table, with the line.
TEST(MenuTableReader, RefusesMalformedLines)
{
    struct Bad {
        const char* text;
        const char* error;
    };
    // Unlike the listings, these are ordinary strings, so "\t" is a real tab, the separator
    // between fields. The missing endmenu can only be noticed when the text runs out, and it is
    // reported with the last line, 3. "Ctrl+a" is refused because key letters are written in upper
    // case.
    const Bad cases[] = {
        {"item\t1\tx\n", "line 1: bad item"},
        {"separator\n", "line 1: separator outside a menu"},
        {"menu\t1\npopup\tA\nend\n", "line 3: menu without endmenu"},
        {"menu\t1\nend\n", "line 2: end without a popup"},
        {"menu\t1\npopup\tA\nitem\tx\tA\nend\nendmenu\n", "line 3: bad item"},
        {"menu\t1\npopup\tA\nitem\t2\tA\tbold\nend\nendmenu\n", "line 3: bad item state"},
        {"accel\t135\tCtrl+Meta+A\t1\n", "line 1: bad accelerator"},
        {"accel\t135\tCtrl+a\t1\n", "line 1: bad accelerator"},
        {"strange\n", "line 1: unknown line"},
    };
    for (const Bad& bad : cases)
        EXPECT_EQ(ParseMenuTable(bad.text).error, bad.error) << bad.text;
    // Covers in one text what the reader must accept: a # line, a state in the fourth field and an
    // accelerator outside any menu. The doubled backslash puts a literal \t in the item's text,
    // which has to come out as a tab, since a real one would split the field.
    const MenuTable good = ParseMenuTable("# c\nmenu\t7\npopup\tA\nitem\t3\tB\\tC\tchecked\nseparator\nend\nendmenu\naccel\t7\tShift+Insert\t3\n");
    EXPECT_EQ(good.error, "");
    ASSERT_EQ(good.menus.size(), 1u);
    EXPECT_EQ(good.menus[0].popups[0].children[0].text, "B\tC");
    EXPECT_TRUE(good.menus[0].popups[0].children[0].checked);
    EXPECT_EQ(good.accelerators[0].flags, kAccelShift);
    EXPECT_EQ(good.accelerators[0].key, kKeyInsert);
}

// Command ids above the toolkit's limit move one to one below it.
TEST(MenuIds, MapOneToOneBelowTheToolkitsLimit)
{
    std::vector<int> ids;
    // Visits every node of all menus with an explicit stack. The order in which ids come out is of
    // no concern to the checks.
    std::vector<MenuNode> stack;
    for (const MenuResource& menu : PictavoMenuTable().menus)
        stack.insert(stack.end(), menu.popups.begin(), menu.popups.end());
    while (!stack.empty()) {
        // This has to be a copy: pop_back destroys the element on the stack, while its children
        // are still needed for the insert below.
        MenuNode node = stack.back();
        stack.pop_back();
        if (node.kind == eMenuNode::Item)
            ids.push_back(node.id);
        stack.insert(stack.end(), node.children.begin(), node.children.end());
    }
    ids.push_back(59393);
    // The command of Esc, which the accelerator table uses but none of the listed menus holds.
    ids.push_back(32768);
    std::map<int, int> seen;
    for (int id : ids) {
        const int wx = WxId(id);
        EXPECT_GT(wx, 0) << id;
        // The bound itself is excluded, so even 32767, the id of "Move to &Front", has to be
        // moved.
        EXPECT_LT(wx, 0x7FFF) << id;
        EXPECT_EQ(CommandOf(wx), id) << id;
        const auto [it, fresh] = seen.emplace(wx, id);
        // The same command may stand in several menus, as 57600 does in 128 and 135, so meeting a
        // toolkit id again is fine if it came from the same command. emplace keeps the first
        // entry, and a clash therefore names both commands.
        EXPECT_TRUE(fresh || it->second == id) << id << " and " << it->second;
    }
    // The name is the menu text without the ampersand and without the tab and shortcut, so
    // "Proper&ties...\tAlt+Enter" gives "Properties..." with its dots kept. An id that is not
    // known gives an empty name.
    EXPECT_EQ(CommandName(57643), "Undo");
    EXPECT_EQ(CommandName(32788), "Properties...");
    EXPECT_EQ(CommandName(99999), "");
}

} // namespace
