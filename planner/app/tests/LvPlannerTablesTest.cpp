// The planner's command rows, menus and tool lists as its resources build
// them, checked against the rows the planner is to have.
#include <gtest/gtest.h>

#include <set>

#include "planner/app/LvPlannerTables.h"

namespace {

// Pins what the planner's command, menu and tool tables hold, and feeds broken texts to the two
// readers, LvReadPlannerCommands and LvReadPlannerToolLists. On a bad text a reader returns false,
// fills the error text and hands back no rows or bars, so a table is taken whole or not at all.
// Menus are flat lists in which a level number gives the depth; the helpers Under and Ids cut one
// popup out of such a list and reduce it to the ids at one depth, so that each submenu can be
// compared by itself.
TEST(LvPlannerTables, TheCommandTableHoldsItsNinetyThreeRows)
{
    EXPECT_EQ(LvPlannerCommands().size(), 93u);
    struct Row {
        int id;
        uint32_t flags, style, menuFlags;
    };
    // One row of each kind of the planner's table.
    const Row rows[] = {
        { 1788, 0x23000C, 0x4, 0xC }, { 1895, 0x23000C, 0x4, 0xC }, { 1789, 0x30008, 0x4, 0x1C },
        { 1790, 0x200, 0, 0xC }, { 1819, 0x30008, 0x4, 0x4 }, { 1811, 0x20200, 0, 0x5 },
        { 1883, 0x20200, 0, 0x4 }, { 1813, 0x30028, 0, 0x4 }, { 1831, 0x30008, 0x4, 0xC },
        { 1880, 0, 0, 0x4 }, { 1853, 0, 0, 0xC }, { 702, 0x30008, 0x1, 0x1C }, { 1810, 0x20300, 0, 0xC },
        { 700, 0x100, 0, 0xC }, { 1848, 0x30008, 0, 0x4 }, { 1833, 0x30008, 0, 0xC },
        { 1859, 0x30000, 0x4, 0xC }, { 1828, 0x30100, 0, 0xC }, { 701, 0x20, 0, 0xC }, { 1763, 0x100, 0, 0 },
        { 1835, 0x3000C, 0x4, 0x4 }, { 1868, 0x10008, 0x4, 0x4 }, { 1794, 0x38104, 0x1, 0xD },
        { 1781, 0, 0, 0 }, { 1764, 0, 0, 0x5 }, { 1779, 0x20, 0, 0 }, { 840, 0x20, 0, 0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        const LvPlannerCommandRow* row = LvPlannerCommand(r.id);
        // A missing row ends the test here, before the pointer is used below.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->flags, r.flags);
        EXPECT_EQ(row->style, r.style);
        EXPECT_EQ(row->menuFlags, r.menuFlags);
    }
    // The core's own commands are left to the core.
    for (int id : { 0, 101, 111, 245, 1780, 1898, -1 })
        EXPECT_EQ(LvPlannerCommand(id), nullptr) << id;
}

TEST(LvPlannerTables, AMalformedCommandTableIsRefusedWhole)
{
    // Each text breaks one rule of a row: four fields parted by tabs, a positive id used once, and
    // hexadecimal values with their 0x that fit 32 bits. 0x1FFFFFFFF needs 33 bits and is refused,
    // not cut down.
    const char* bad[] = {
        "1788\t0x23000C\t0x4",          // a field short
        "1788\t0x23000C\t0x4\t0xC\t0",  // one too many
        "x\t0\t0\t0",
        "0\t0\t0\t0",
        "-5\t0\t0\t0",
        "1788\t23000C\t0x4\t0xC",       // no 0x
        "1788\t0x\t0x4\t0xC",
        "1788\t0x1FFFFFFFF\t0\t0",      // more than a word
        "1788\t0xZZ\t0\t0",
        "1788\t 0x4\t0\t0",
        "1788\t0x4\t0\t0\n1788\t0x8\t0\t0", // an id twice
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::vector<LvPlannerCommandRow> rows;
        std::string error;
        // The bad text follows a good row, 1700, so the empty result below shows that rows already
        // read are dropped as well.
        EXPECT_FALSE(LvReadPlannerCommands(std::string("# head\n1700\t0x4\t0\t0\n") + text + "\n", rows, error));
        EXPECT_TRUE(rows.empty());
        EXPECT_FALSE(error.empty());
    }
    std::vector<LvPlannerCommandRow> rows;
    std::string error;
    // The accepted side of the same rules: a comment, an empty line and carriage returns are
    // passed over, hexadecimal digits may be lower case, a plain 0 needs no 0x, and 0xFFFFFFFF is
    // the largest value that fits.
    ASSERT_TRUE(LvReadPlannerCommands("# comment\r\n\n1788\t0xFFFFFFFF\t0\t0xc\r\n", rows, error)) << error;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].flags, 0xFFFFFFFFu);
    EXPECT_EQ(rows[0].menuFlags, 0xCu);
}

TEST(LvPlannerTables, TheBaseMenuIsFileToolsAndHelp)
{
    // Level 1 opens a popup and level 2 is an item in it. Entries with id 0 inside a popup keep
    // their place in the list, and the pair of zeros closes the menu.
    const std::vector<KtMenuItem> expected = {
        { 1, 110 }, { 2, 111 }, { 2, 112 }, { 2, 0 }, { 2, 123 }, { 2, 124 }, { 2, 125 }, { 2, 126 }, { 2, 127 },
        { 2, 128 }, { 2, 129 }, { 2, 130 }, { 2, 0 }, { 2, 119 }, { 1, 454 }, { 2, 1851 }, { 1, 400 }, { 2, 416 },
        { 2, 404 }, { 2, 402 }, { 0, 0 },
    };
    const std::vector<KtMenuItem>& base = LvPlannerMenus().base;
    // Equal sizes are required first because the loop indexes both lists with the same i.
    ASSERT_EQ(base.size(), expected.size());
    for (size_t i = 0; i < base.size(); ++i) {
        EXPECT_EQ(base[i].level, expected[i].level) << i;
        EXPECT_EQ(base[i].id, expected[i].id) << i;
    }
}

// The entries that follow the entry (level, id) until the menu climbs back
// to its level: the popup's own items at every depth.
std::vector<KtMenuItem> Under(const std::vector<KtMenuItem>& menu, int level, int id)
{
    std::vector<KtMenuItem> items;
    for (size_t i = 0; i < menu.size(); ++i) {
        if (menu[i].level != level || menu[i].id != id)
            continue;
        // The run stops at the first entry of the same or a higher level. In the base menu, (1,
        // 454) yields only (2, 1851), since (1, 400) is back at level 1. An entry without
        // children, or one not found, gives an empty list.
        for (size_t j = i + 1; j < menu.size() && menu[j].level > level; ++j)
            items.push_back(menu[j]);
        // Only the first match is expanded; a later entry with the same level and id is not looked
        // at.
        break;
    }
    return items;
}

std::vector<int> Ids(const std::vector<KtMenuItem>& items, int level)
{
    // Keeps menu order and repeated ids, including the zeros, and drops deeper entries, so a
    // nested submenu shows up only as its own id.
    std::vector<int> ids;
    for (const KtMenuItem& item : items)
        if (item.level == level)
            ids.push_back(item.id);
    return ids;
}

TEST(LvPlannerTables, TheFullMenuHasThePlannersPopupsAndSubmenus)
{
    const std::vector<KtMenuItem>& full = LvPlannerMenus().full;
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(full.back().level, 0);
    EXPECT_EQ(Ids(full, 1), (std::vector<int>{ 110, 140, 320, 200, 454, 340, 380, 400 }));
    EXPECT_EQ(Ids(Under(full, 1, 380), 2), (std::vector<int>{ 381, 382, 386, 383, 384, 385 }));
    EXPECT_EQ(Ids(Under(full, 1, 340), 2), (std::vector<int>{ 341, 348, 1771, 0, 343, 344, 1001, 345 }));
    EXPECT_EQ(Ids(Under(full, 2, 1777), 3), (std::vector<int>{ 1778, 1779 }));
    // Groundcover: a submenu of three inside the submenu, then four items.
    EXPECT_EQ(Ids(Under(full, 3, 1863), 4), (std::vector<int>{ 1881, 1864, 1882 }));
    // Under also returns the three level 4 entries below 1863; asking Ids for level 3 leaves them
    // out, so 1816 follows 1863 directly.
    EXPECT_EQ(Ids(Under(full, 2, 1832), 3), (std::vector<int>{ 1863, 1816, 1815, 1826, 1827 }));
    EXPECT_EQ(Ids(Under(full, 3, 206), 4), (std::vector<int>{ 233, 234, 235, 236, 0, 237, 238, 0, 269, 247 }));
    EXPECT_EQ(Ids(Under(full, 3, 208), 4), (std::vector<int>{ 245, 201, 244, 246, 349 }));
    EXPECT_EQ(Ids(Under(full, 2, 170), 3), (std::vector<int>{ 171, 172, 0, 654, 655, 656, 657, 658, 659 }));
    // Only the two ends of this long popup are pinned, so items between them may change without
    // failing here.
    const std::vector<int> tools = Ids(Under(full, 1, 454), 2);
    EXPECT_EQ(tools.front(), 353);
    EXPECT_EQ(tools.back(), 1862);
    EXPECT_EQ(Ids(Under(full, 2, 210), 3),
        (std::vector<int>{ 253, 0, 174, 29, 762, 765, 755, 754, 1000, 759, 1764, 1792, 1793 }));
}

TEST(LvPlannerTables, TheToolListsAndTheStandardBar)
{
    const LvPlannerToolLists& lists = LvPlannerTools();
    for (const char* bar : { "Plotwise", "AllInOne", "HyperLink", "Database", "PaperScale", "ViewRender" })
        EXPECT_EQ(lists.bars.count(bar), 1u) << bar;
    const std::vector<LvPlannerTool>& plotwise = lists.bars.at("Plotwise");
    std::vector<int> commands;
    for (const LvPlannerTool& tool : plotwise) {
        EXPECT_EQ(tool.set, 0);
        // The size is read before the push below, so it equals the tool's index: positions run
        // from 0 without gaps.
        EXPECT_EQ(tool.position, int(commands.size()));
        commands.push_back(tool.command);
    }
    EXPECT_EQ(commands,
        (std::vector<int>{ 1868, 1812, 1821, 1865, 1837, 1885, 1891, 1890, 1864, 1881, 1828, 479, 1883, 404 }));

    std::set<int> sets;
    const LvPlannerTool* set20 = nullptr;
    int inSet20 = 0;
    for (const LvPlannerTool& tool : lists.bars.at("AllInOne")) {
        sets.insert(tool.set);
        if (tool.set == 20) {
            if (!set20)
                set20 = &tool;
            // Set 20 is an unbroken run: its 13 tools have commands 417 to 429 at positions 0 to
            // 12. The count is checked after the loop, as a shorter run would pass here.
            EXPECT_EQ(tool.command, 417 + inSet20);
            EXPECT_EQ(tool.position, inSet20);
            ++inSet20;
        }
        if (tool.command == 608 || tool.command == 321) {
            EXPECT_EQ(tool.flags, 2u);
        }
    }
    // Set numbers need not be consecutive: 4, 8, 9 and 15 do not occur.
    EXPECT_EQ(sets, (std::set<int>{ 0, 1, 2, 3, 5, 6, 7, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21 }));
    ASSERT_NE(set20, nullptr);
    EXPECT_EQ(set20->flags, 8u);
    EXPECT_EQ(inSet20, 13);

    const std::vector<LvPlannerTool>& paper = lists.bars.at("PaperScale");
    ASSERT_EQ(paper.size(), 3u);
    EXPECT_EQ(paper[0].command, 3738);
    EXPECT_EQ(paper[0].flags, 16u);
    EXPECT_EQ(paper[2].flags, 0u);

    // The size is required first because the checks below index up to 19 + 4 = 23, the last entry.
    ASSERT_EQ(lists.standard.size(), 24u);
    EXPECT_EQ(lists.standard[0].command, 111);
    EXPECT_EQ(lists.standard[10].command, 3534);
    EXPECT_EQ(lists.standard[10].flags, 24u);
    EXPECT_EQ(lists.standard[18].command, 381);
    EXPECT_EQ(lists.standard[18].bitmap, 18);
    // From entry 18 on, the bitmap value grows by 257 per entry: 18 + 257 = 275, then 532, and so
    // on to 1303.
    const int tail[][2] = { { 382, 275 }, { 386, 532 }, { 383, 789 }, { 384, 1046 }, { 385, 1303 } };
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lists.standard[19 + i].command, tail[i][0]);
        EXPECT_EQ(lists.standard[19 + i].bitmap, tail[i][1]);
    }
}

TEST(LvPlannerTables, AMalformedToolListIsRefused)
{
    // A tool line needs an open section and numbers in its four fields. The same four-field line
    // is not accepted under [Standard], and a section named twice is an error, not a merge.
    const char* bad[] = {
        "1868\t0\t0\t0",          // before a section
        "[Plotwise]\n1868\t0\t0", // a field short
        "[Plotwise]\n1868\t0\tx\t0",
        "[Standard]\n111\t0\t0\t0",
        "[Plotwise]\n[Plotwise]",
        "[Plotwise",
        "[]",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        LvPlannerToolLists lists;
        std::string error;
        EXPECT_FALSE(LvReadPlannerToolLists(text, lists, error));
        // Holds even where [Plotwise] was read correctly before the bad line: no half-filled bar
        // is left behind.
        EXPECT_TRUE(lists.bars.empty());
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
