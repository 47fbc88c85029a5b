// The commands the main frame answers for: every command of its menus, its
// tool bar and its shortcuts, once each, and no id of a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "viewer3d/shell/SolidorIds.h"
#include "viewer3d/shell/SolidorMenus.h"

using namespace solidor;

namespace {

bool Holds(const std::vector<int>& ids, int id)
{
    return std::binary_search(ids.begin(), ids.end(), id);
}

TEST(SolidorFrameCommands, TheBarsMenusToolsAndShortcutsAreThereOnceInOrder)
{
    const std::vector<int> ids = FrameCommandIds();
    ASSERT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an id twice";
    // The main frame's own commands.
    for (const int id : {59392, 59393, 3005, 3003, 3006})
        EXPECT_TRUE(Holds(ids, id)) << id;
    // Tool bar 128, in its order.
    for (const int id : {57601, 57602, 57603, 3060, 3065, 57634, 57607, 57609, 57606, 3030, 3055, 3040, 3095, 3097,
             3080, 3085, 3086, 3098, 2999, 3056, 32794, 32787, 32791})
        EXPECT_TRUE(Holds(ids, id)) << id;
    // Shortcuts that no menu item carries: new, undo, cut, paste, next and previous pane.
    for (const int id : {57600, 57643, 57635, 57637, 57680, 57681})
        EXPECT_TRUE(Holds(ids, id)) << id;
    // Menu items of menu 128 and 129 only: help, tutorials, about, exit, the import views, Window.
    for (const int id : {145, 140, 57664, 57665, 3165, 3168, 57650, 57651, 57649, 3366})
        EXPECT_TRUE(Holds(ids, id)) << id;
}

TEST(SolidorFrameCommands, NoWindowsIdAndNoRecentFileIsAmongThem)
{
    const std::vector<int> ids = FrameCommandIds();
    // The menu bar, the workspace and content panes, the progress bar.
    for (const int id : {59398, 3000, 3002, 1})
        EXPECT_FALSE(Holds(ids, id)) << id;
    for (int i = 0; i < kRecentFileCount; ++i)
        EXPECT_FALSE(Holds(ids, kIdFileMruFirst + i)) << i;
    EXPECT_FALSE(Holds(ids, 0));
}

} // namespace
