// The command data table as data: the flag words, menu flags, styles and
// classes it must hold, its rows' shape, and the formats of its families.
#include "core/app/KtCommandTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/app/Kt_Cmd.h"
#include "core/util/KtCmdFlags.h"
#include "resources/kt2/Kt2CommandIds.h"

namespace {

// Holds parts of the command table as hand-written lists and compares them with the rows and
// families the lookups return. The id lists are samples; rules that hold for every row, such as
// order, unique names and allowed placeholders, are checked by walking the whole table. The last
// tests follow a text on its way out: Kt_CmdFormat fills in a format, and Kt_CmdLoadString finds a
// text by id and kind, completes it and copies it into the caller's buffer. The tests share only
// constants and one helper, so they can run in any order.
struct IdWord {
    int id;
    uint32_t word;
};

// Flag words written out by hand, one or more ids of every group of the
// command-flag table (CAF_-dependent entries as in an application without
// CAF_ flags, where the rows' CMF_EXPOSE is granted only by the rule).
const IdWord kFlagWords[] = {{20, 0x1}, {1713, 0x1}, {273, 0x9}, {613, 0x15}, {71, 0x21}, {765, 0x21},
    {59, 0x201}, {1888, 0x201}, {398, 0x215}, {368, 0x231}, {444, 0x315}, {90, 0x601}, {624, 0x601},
    {56, 0x605}, {70, 0x631}, {62, 0x701}, {394, 0x701}, {38, 0x705}, {106, 0x705}, {61, 0x731}, {28, 0xE01},
    {600, 0xE01}, {86, 0xF01}, {105, 0x2705}, {94, 0x4001}, {267, 0x4101}, {458, 0x4101}, {408, 0x4201},
    {758, 0x4201}, {190, 0x8201}, {270, 0x1000D}, {173, 0x10021}, {993, 0x18105}, {111, 0x20001},
    {308, 0x20001}, {101, 0x20003}, {226, 0x20021}, {378, 0x20021}, {103, 0x20131}, {102, 0x20201},
    {1787, 0x20201}, {288, 0x20205}, {451, 0x20215}, {91, 0x20231}, {1019, 0x20231}, {337, 0x20291},
    {373, 0x20301}, {431, 0x20315}, {116, 0x20331}, {92, 0x20401}, {407, 0x20601}, {630, 0x20601},
    {150, 0x20A01}, {87, 0x20F01}, {112, 0x24001}, {999, 0x24001}, {364, 0x24101}, {27, 0x24201},
    {842, 0x24201}, {318, 0x24291}, {317, 0x25291}, {207, 0x28105}, {171, 0x28201}, {659, 0x28201},
    {168, 0x28301}, {146, 0x30001}, {192, 0x30005}, {79, 0x3000D}, {1889, 0x3000D}, {118, 0x30015},
    {120, 0x34001}, {299, 0x34001}, {117, 0x34101}, {85, 0x34301}, {67, 0x38005}, {197, 0x38005},
    {51, 0x38105}, {499, 0x38105}, {155, 0x60115}, {157, 0x60205}, {199, 0x228105}, {188, 0x23000D},
    {833, 0x23000D}, {335, 0x420291}, {316, 0x424291}, {324, 0x425291}, {698, 0x425295}, {30, 0x2000011},
    {351, 0x2020231}, {342, 0x2020331}, {322, 0x4020291}, {326, 0x4420291}, {321, 0x4422291},
    {227, 0x483000D}, {464, 0x8000015}, {476, 0x8000015}, {477, 0x8004011}, {93, 0x10020301},
    {104, 0x10024001}, {95, 0x14000705}};

// The entries whose CMF_EXPOSE needs CAF_3D: their word without it.
const IdWord kFlagWords3D[] = {{1606, 0x1}, {1726, 0x1}, {1656, 0x21}, {1617, 0x201}, {1603, 0x205},
    {1653, 0x215}, {1604, 0x231}, {1667, 0x291}, {1709, 0x291}, {1662, 0x315}, {430, 0x601}, {636, 0x601},
    {1657, 0x1291}, {1714, 0x1691}, {1600, 0x4201}, {1690, 0x4291}, {1665, 0x5291}, {132, 0x10005},
    {1651, 0x10009}, {1620, 0x1000D}, {1644, 0x1000D}, {1646, 0x1010D}, {1609, 0x18005}, {1730, 0x18105},
    {1621, 0x21000D}, {1666, 0x400701}, {1659, 0x1410005}};

// A word is the sum of its bits, so 104's 0x8C means that 0x80, 0x8 and 0x4 are all set. The two
// ids at the end expect 0, which a row without menu flags and a missing row both satisfy.
const IdWord kMenuWords[] = {{20, 0x4}, {1892, 0x4}, {85, 0x5}, {1787, 0x5}, {24, 0xC}, {1888, 0xC},
    {287, 0xD}, {366, 0x25}, {146, 0x44}, {111, 0x80}, {416, 0x80}, {41, 0x84}, {1691, 0x84}, {91, 0x85},
    {131, 0x86}, {38, 0x88}, {600, 0x88}, {104, 0x8C}, {331, 0x404}, {387, 0x40C}, {451, 0x800},
    {1000, 0x200C}, {350, 0x2084}, {364, 0x4005}, {372, 0x400C}, {381, 0x8004}, {51, 0x10005},
    {1733, 0x1000C}, {102, 0x10084}, {107, 0x1008C}, {138, 0x40004}, {155, 0x60004}, {143, 0x80004},
    {139, 0x8000C}, {110, 0x100000}, {1659, 0x200004}, {1657, 0x200084}, {133, 0x40000C}, {27, 0x800004},
    {114, 0x1000004}, {417, 0x2000084}, {759, 0x4000004}, {30, 0}, {1890, 0}};

const IdWord kStyles[] = {{67, 0x4}, {1889, 0x4}, {476, 0x4}, {38, 0x8}, {183, 0x8}, {97, 0xC}, {600, 0xC},
    {155, 0x44}, {613, 0x44}, {20, 0}, {240, 0}};

struct IdClass {
    int id;
    const char* className;
};
const IdClass kClasses[] = {{38, "KtCmd_VertexDragGrip"}, {79, "KtCmd_PolylineSegment"},
    {608, "KtCmd_PolylineSegment"}, {155, "KtCmd_EditTextInplace"}, {613, "KtCmd_EditTextInplace"},
    {185, "KtCmd_TrimBool"}, {186, "KtCmd_TrimBool"}, {187, "KtCmd_TrimBool"}, {1662, "KtCmd_Set3DView"},
    {1664, "KtCmd_Set3DView"}, {698, "KtCmd_ViewDynamicPanZoom"}, {699, "KtCmd_ViewDynamicPanZoom"},
    {600, "KtCmd_SegmentMove"}, {239, "KtCmd_TextPoint"}, {612, "KtCmd_TextRectangle"},
    {412, "KtCmd_EllipArcAxes"}, {406, "KtCmd_EllipArcRectangle"}, {245, "KtCmd_PolygonRectangle"},
    {270, "KtCmd_PolygonRectangle"}, {757, "KtCmd_SymbolPathArray"}, {475, "KtCmd_GuideCircleCenterRadius"},
    {1732, "KtCmd_TransformAlign3D"}, {1728, "KtCmd_EditLights"}, {100, nullptr}, {398, nullptr}};

// The interactive commands without a class of the core: an application supplies them.
const std::set<int> kEvtprocWithoutClass = {398, 451, 1620, 1621, 1622, 1624, 1625, 1627, 1628, 1629, 1630,
    1632, 1633, 1634, 1635, 1637, 1638, 1639, 1640, 1642, 1643, 1644, 1646, 1647, 1648, 1649, 1650, 1659,
    1661, 1889};

// The printf conversions of a text, "%%" left out.
std::vector<std::string> conversions(const std::string& text)
{
    // After the percent sign comes any run of flag, width, precision and length characters, then
    // one letter or a second percent sign. The space counts as a flag, so a plain text such as
    // "50% off" is reported as holding the conversion "% o".
    static const std::regex conversion("%[-+ #0-9.hlLqjzt]*[a-zA-Z%]");
    std::vector<std::string> found;
    // Each search goes on behind the previous match, so "%%d" is taken as "%%" and a plain letter,
    // not as "%d". The matches are copied out as strings, because the text passed in may be a
    // temporary.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator(); ++it)
        if (it->str() != "%%")
            found.push_back(it->str());
    return found;
}

TEST(KtCommandTable, HoldsTheFlagWordsOfTheCommandFlagTable)
{
    for (const IdWord& c : kFlagWords) {
        SCOPED_TRACE(c.id);
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->flags, c.word);
        EXPECT_EQ(row->expose, KtExposeRule::Always);
    }
    for (const IdWord& c : kFlagWords3D) {
        SCOPED_TRACE(c.id);
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr);
        // The row stores the bit together with a rule that names its condition, whereas the list
        // holds the word without it. For 1603 the row must therefore hold 0x205 with CMF_EXPOSE
        // added.
        EXPECT_EQ(row->flags, c.word | CMF_EXPOSE);
        EXPECT_EQ(row->expose, KtExposeRule::With3D);
    }
}

TEST(KtCommandTable, HoldsTheMenuFlagsAndStyles)
{
    for (const IdWord& c : kMenuWords) {
        SCOPED_TRACE(c.id);
        const KtCommandRow* row = KtCommandTableRow(c.id);
        // A missing row counts as 0 here instead of ending the test: an id expected to have menu
        // flags then fails as a plain mismatch and the walk goes on.
        EXPECT_EQ(row ? row->menuFlags : 0u, c.word);
    }
    for (const IdWord& c : kStyles) {
        SCOPED_TRACE(c.id);
        const KtCommandRow* row = KtCommandTableRow(c.id);
        EXPECT_EQ(row ? row->style : 0u, c.word);
    }
}

TEST(KtCommandTable, NamesTheClassesTheFactoryCreates)
{
    for (const IdClass& c : kClasses) {
        SCOPED_TRACE(c.id);
        const KtCommandRow* row = KtCommandTableRow(c.id);
        ASSERT_NE(row, nullptr);
        if (c.className) {
            EXPECT_STREQ(row->className, c.className);
        } else {
            EXPECT_EQ(row->className, nullptr);
        }
    }
}

TEST(KtCommandTable, RowsAreUniqueInRangeAndEveryClassIsAnInteractiveCommand)
{
    int previous = 0;
    std::set<std::string> names;
    for (const KtCommandRow& row : KtCommandTableRows()) {
        SCOPED_TRACE(row.id);
        EXPECT_GT(row.id, previous); // ordered, so no id twice
        previous = row.id;
        EXPECT_GE(row.id, kCmdTableFirst);
        EXPECT_LE(row.id, kCmdTableLast);
        EXPECT_EQ(KtCommandTableRow(row.id), &row);
        // Id 600 is created only by its direct callers; the table routes it as CMF_EVTCMD.
        // Direct selection (101) is made once, at the bottom of the stack, by
        // InitCommands; sent again it restarts there (CMF_BASE).
        if (row.className && row.id != kCmdSegmentMove && row.id != kCmdSelect) {
            EXPECT_TRUE(row.flags & CMF_EVTPROC);
        }
        // The list is consulted only for rows without a class, so when a listed command gains one
        // its entry has to be taken out by hand.
        if ((row.flags & CMF_EVTPROC) && !row.className) {
            EXPECT_TRUE(kEvtprocWithoutClass.count(row.id));
        }
        // A word of 0 is allowed, for rows that hold texts but no flags. Once any bit is set
        // CMF_EXIST must be among them, as in id 20, whose word 0x1 is that bit alone.
        if (row.flags != 0) {
            EXPECT_TRUE(row.flags & CMF_EXIST);
        }
        // The text of kind 0 must differ from row to row. The set's insert reports false for a
        // name already seen, and the message then prints it.
        EXPECT_TRUE(names.insert(row.texts[0]).second) << row.texts[0];
        for (const char* t : row.texts)
            EXPECT_GT(std::strlen(t), 0u);
    }
    EXPECT_EQ(KtCommandTableRow(kCmdTableFirst - 1), nullptr);
    EXPECT_EQ(KtCommandTableRow(kCmdTableLast + 1), nullptr);
    EXPECT_EQ(KtCommandTableRow(25), nullptr); // a gap of the tables
}

TEST(KtCommandTable, OnlyFormatsHoldPlaceholders)
{
    // Where a text is filled in, and with what: a number, a text, or both.
    const std::set<std::pair<int, int>> withText = {
        {kCmdAboutApp, 1}, {kCmdFileExit, 2}};
    for (const KtCommandRow& row : KtCommandTableRows()) {
        // Stays null for a row that no family names as its format. Families without a format carry
        // 0 there, which matches no row because row ids are positive.
        const KtCommandFamily* ownFamily = nullptr;
        for (const KtCommandFamily& f : KtCommandTableFamilies())
            if (f.formatId == row.id)
                ownFamily = &f;
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(std::to_string(row.id) + " kind " + std::to_string(kind));
            const std::vector<std::string> found = conversions(row.texts[kind]);
            if (ownFamily) {
                // A format must contain something to fill in, except in kind 2, where a family may
                // use one fixed text for all its members.
                ASSERT_FALSE(found.empty() && kind != 2);
                std::vector<std::string> numbers, texts;
                for (const std::string& c : found)
                    (c.back() == 's' ? texts : numbers).push_back(c);
                EXPECT_EQ(numbers.size() + texts.size(), found.size());
                EXPECT_LE(texts.size(), 1u);
                // In kind 2 the number is demanded only of these two formats. The count is
                // asserted before element 0 is read.
                if (kind != 2 || row.id == kCmdUserCommandFormat || row.id == kCmdRecentMacroFormat) {
                    ASSERT_EQ(numbers.size(), 1u);
                    // Only the bare form is accepted: "%5d" or "%ld" would fail here even though
                    // the formatter understands "%5ld".
                    EXPECT_EQ(numbers[0], "%d");
                }
            } else if (withText.count({row.id, kind})) {
                EXPECT_EQ(found, std::vector<std::string>{"%s"});
            } else {
                EXPECT_TRUE(found.empty()) << row.texts[kind];
            }
        }
    }
}

// The texts the menus, dialogs and commands of the drawing core give their
// ids, written down from those menus and dialogs: a menu text (kind 1) as
// the menu shows it, a dialog's caption as the command's tip (kind 3).
TEST(KtCommandTable, HoldsTheTextsTheMenusAndDialogsGive)
{
    struct Given {
        int id;
        int kind;
        const char* text;
    };
    const Given given[] = {
        {407, 1, "&Read Me"},
        {123, 1, "&1"}, {124, 1, "&2"}, {125, 1, "&3"}, {126, 1, "&4"},
        {127, 1, "&5"}, {128, 1, "&6"}, {129, 1, "&7"}, {130, 1, "&8"},
        {416, 1, "&Topics"},
        {119, 1, "E&xit\tAlt+F4"},
        {80, 1, "&Go To...\tCtrl+G"},
        {113, 1, "&Merge..."},
        {115, 1, "Save &As..."},
        {116, 1, "Pa&ge Setup..."},
        {121, 1, "&Close\tCtrl+F4"},
        {134, 1, "&Replace...\tCtrl+R"},
        {135, 1, "&Find...\tCtrl+F"},
        {146, 1, "&Paste\tCtrl+V"},
        {150, 1, "&Delete\tDel"},
        {291, 1, "&Bold"}, {292, 1, "&Italic"}, {293, 1, "&Underline"}, {294, 1, "&Strikeout"},
        {318, 1, "&View Selection\tCtrl+D"},
        {385, 1, "Close &All"},
        {607, 1, "&Character Map..."},
        {615, 1, "&Tabs..."},
        {397, 3, "Tip of the Day"},
        {61, 3, "Change Coordinate"},
        {70, 3, "Change Values"},
        {103, 3, "Selection Modifier"},
        {142, 3, "3D Effects Options"},
        {168, 3, "Rectangular Array"},
        {169, 3, "Circular Array"},
        {253, 3, "Symbol Explorer"},
        {309, 3, "Symbol Explorer"},
        {287, 3, "Edit Hyperlink"},
        {331, 3, "View Recall"},
        {332, 3, "View Save"},
        {399, 3, "Expression Calculator"},
        {749, 3, "Symbol Rename"},
        {753, 3, "Symbol Resize"},
        {768, 3, "Color Symbol"},
        {841, 3, "Start Drawing Immediately"},
        {842, 3, "Create Precision Drawing"},
        {843, 3, "Change Symbol Graphic"},
        {1604, 3, "UCS Save"},
        {1605, 3, "UCS Recall"},
        {1729, 3, "Flatten Options"},
        {1787, 3, "Fill Symbol"},
    };
    for (const Given& g : given) {
        SCOPED_TRACE(g.id);
        const KtCommandRow* row = KtCommandTableRow(g.id);
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->texts[g.kind], g.text);
    }
}

TEST(KtCommandTable, FamiliesHoldTheirRanges)
{
    struct Case {
        int id;
        // In format, 0 stands for a family without a format row. Where there is one it may be the
        // first member itself, as 480 is, or the id just before the range, as 1281 is for 1282 to
        // 1473.
        int first, last, help, format;
    } cases[] = {
        {301, 301, 308, -1, 0},
        {480, 480, 496, 480, 480},
        {496, 480, 496, 480, 480},
        {520, 512, 528, 512, 512},
        {594, 530, 594, 530, 530},
        {961, 961, 992, 961, 0},
        {1282, 1282, 1473, 496, 1281},
        {1473, 1282, 1473, 496, 1281},
        {1474, 1474, 1537, 497, 1473},
        {1568, 1538, 1568, 498, 1537},
        {12656, 11632, 12656, -1, 0},
        {61744, 61440, 61744, -1, 0},
    };
    // An id can play two parts: 1473 is the last member of 1282 to 1473 and at the same time the
    // format of the family that starts at 1474. The lookup must go by the range.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const KtCommandFamily* f = KtCommandTableFamily(c.id);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->first, c.first);
        EXPECT_EQ(f->last, c.last);
        EXPECT_EQ(f->helpContext, c.help);
        EXPECT_EQ(f->formatId, c.format);
    }
    // Apart from 0, these ids lie directly beside the ranges, such as 300 and 309 around 301 to
    // 308. 1281 gives null too, although it is a format: holding the format does not make an id a
    // member.
    for (int id : {0, 300, 309, 497, 529, 595, 1281, 1569, 11631, 61439, 61745})
        EXPECT_EQ(KtCommandTableFamily(id), nullptr) << id;
    // The application answers flags only inside the table's range: every
    // family with flags of its own, and the user commands, lie in it.
    for (const KtCommandFamily& f : KtCommandTableFamilies()) {
        if (f.hasFlags || f.first == kCmdUserCommandFirst || f.first == kCmdUserPopupFirst) {
            EXPECT_GE(f.first, kCmdTableFirst) << f.name;
            EXPECT_LE(f.last, kCmdTableLast) << f.name;
        }
    }
    EXPECT_EQ(KtCommandTableFamily(kCmdWindowListFirst)->flags, CMF_EXIST | CMF_NOCANCEL);
    EXPECT_EQ(KtCommandTableFamily(kCmdRecentMacroFirst)->flags, CMF_EXIST | CMF_NOCANCEL);
}

TEST(KtCmdFormat, FillsOnlyTheExpectedPlaceholders)
{
    // Width and length are read but not applied, so "%5ld" with 12 gives "12" without padding.
    // With "%u" the number is cut to 32 bits: -1 becomes 4294967295, which is 2 to the 32nd less
    // 1.
    struct Case {
        const char* name;
        const char* format;
        long number;
        // An inserted text is not searched again, which is why "%s%n" given as the text comes out
        // unchanged.
        const char* text;
        const char* expected;
    } cases[] = {
        {"a number", "&%d Window", 7, "", "&7 Window"},
        {"number and text", "Runs recent macro %d: %s", 2, "Plan.mac", "Runs recent macro 2: Plan.mac"},
        {"width and length", "Item %5ld.", 12, "", "Item 12."},
        {"unsigned wraps to 32 bits", "%u", -1, "", "4294967295"},
        {"a second number stays", "%d and %d", 3, "", "3 and %d"},
        {"no argument is read by %n, %x or %p", "%n%x%p%s", 1, "t", "%n%x%pt"},
        {"a percent sign", "100%% of %s", 0, "it", "100% of it"},
        {"a lone percent at the end", "50%", 0, "", "50%"},
        {"a text with placeholders is a value", "About %s", 0, "%s%n", "About %s%n"},
        {"a conversion cut off", "%-", 0, "", "%-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kt_CmdFormat(c.format, c.number, c.text), c.expected) << c.name;
}

TEST(Kt_CmdLoadString, LooksTextsUpByIdAndKind)
{
    char buffer[64];
    struct Case {
        int id;
        int kind;
        // 1 when a text was found and 0 when not; in the second case the buffer must hold an empty
        // string.
        int result;
        const char* text;
    } cases[] = {
        {kCmdUndo, 1, 1, "&Undo\tCtrl-Z"},
        {kCmdFileNew, 0, 1, "FileNew"},
        {kCmdLineSingle, 3, 1, "Line Single"},
        {kCmdWindowListFirst + 2, 1, 1, "&3 Window"},     // a family member without a row
        {kCmdWindowListFormat, 1, 1, "&1 Window"},        // the format is its family's first member
        {kCmdUserPopupFormat, 0, 1, "UserCommand192"},    // 1473 is the last user command
        {kCmdUserCommandFirst + 8, 3, 1, "User Command 9"},
        {25, 0, 0, ""},
        {0, 0, 0, ""},
        {-1, 1, 0, ""},
        {70000, 2, 0, ""},
        {INT32_MIN, 3, 0, ""},
        {kCmdFileNew, 4, 0, ""},
        {kCmdFileNew, -1, 0, ""},
    };
    // A member's number is its distance from the first id plus 1. kCmdUserPopupFormat, 1473, is
    // read as a member of the family from 1282: 1473 - 1282 + 1 gives the 192 in "UserCommand192".
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " kind " + std::to_string(c.kind));
        // Filling the buffer beforehand shows that the terminator, and the empty string after a
        // failed lookup, were written by the call.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(Kt_CmdLoadString(nullptr, c.id, c.kind, buffer, sizeof buffer), c.result);
        EXPECT_STREQ(buffer, c.text);
    }
    // The raw format of a family stays unformatted for the application's own use.
    EXPECT_EQ(Kt_CmdRawString(kCmdUserPopupFormat, 0), "UserPopup%d");
}

TEST(Kt_CmdLoadString, KeepsWithinSmallBuffers)
{
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // The result tells whether the text exists, not whether it fitted. With size 0 nothing may be
    // written, not even a terminator.
    EXPECT_EQ(Kt_CmdLoadString(nullptr, kCmdFileNew, 0, buffer, 0), 1);
    EXPECT_EQ(buffer[0], 'x');
    // Size 1 leaves room for the terminator alone, and the byte behind it must stay as it was.
    EXPECT_EQ(Kt_CmdLoadString(nullptr, kCmdFileNew, 0, buffer, 1), 1);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'x');
    // Of "FileNew" three characters fit in front of the terminator.
    EXPECT_EQ(Kt_CmdLoadString(nullptr, kCmdFileNew, 0, buffer, 4), 1);
    EXPECT_STREQ(buffer, "Fil");
    // A null buffer is accepted even with a size other than 0: the call then only reports that the
    // text exists.
    EXPECT_EQ(Kt_CmdLoadString(nullptr, kCmdFileNew, 0, nullptr, 8), 1);
}

} // namespace
