// Single command items of context menus: their texts, the grayed state of
// disabled commands, the bits an item keeps, inserting and destroying.
#include <gtest/gtest.h>

#include "core/views/CAD_Mnu.h"
#include "core/views/KtMenu.h"
#include "core/views/tests/KtMenuTestApp.h"

namespace {

class KtMenuItemsTest : public KtMenuTest {
protected:
    PfMenu menu;
};

TEST_F(KtMenuItemsTest, AppendTakesTheMenuText)
{
    EXPECT_EQ(CAD_MnuAppend(&menu, 111, MF_STRING), 1);
    EXPECT_EQ(CAD_MnuAppend(&menu, 0, MF_SEPARATOR), 1);
    EXPECT_EQ(CAD_MnuAppend(&menu, 112, MF_STRING), 1);
    ASSERT_EQ(menu.GetItemCount(), 3);
    // The core's menu texts.
    EXPECT_EQ(menu.ItemAt(0)->text, "&New...\tCtrl-N");
    EXPECT_EQ(menu.ItemAt(0)->flags, 0u);
    EXPECT_TRUE(menu.ItemAt(1)->IsSeparator());
    EXPECT_EQ(menu.ItemAt(2)->id, 112);
    EXPECT_EQ(menu.ItemAt(2)->text, "&Open...\tCtrl-O");
}

TEST_F(KtMenuItemsTest, DisabledCommandsAreGrayed)
{
    app->disabled.insert(112);
    CAD_MnuAppend(&menu, 112, MF_STRING);
    CAD_MnuAppend(&menu, 111, MF_STRING);
    EXPECT_EQ(menu.ItemAt(0)->flags, MF_GRAYED);
    EXPECT_EQ(menu.ItemAt(1)->flags, 0u);
}

TEST_F(KtMenuItemsTest, OnlyTheTypeAndStateBitsAreKept)
{
    // Every bit but the separator: type 0x6B64 and state 0x108B without 0x800.
    CAD_MnuAppend(&menu, 111, 0xFFFFFFFFu & ~MF_SEPARATOR);
    EXPECT_EQ(menu.ItemAt(0)->flags, 0x73EFu);
    CAD_MnuAppend(&menu, 111, MF_CHECKED | MF_POPUP | MF_BYPOSITION);
    EXPECT_EQ(menu.ItemAt(1)->flags, MF_CHECKED);
}

TEST_F(KtMenuItemsTest, CommandsWithoutMenuTextAddNothing)
{
    app->texts[{111, 1}] = "";
    EXPECT_EQ(CAD_MnuAppend(&menu, 111, MF_STRING), 0);
    EXPECT_EQ(CAD_MnuAppend(&menu, 1999, MF_STRING), 0);
    EXPECT_EQ(CAD_MnuInsert(&menu, 111, 0, MF_BYPOSITION), 0);
    EXPECT_EQ(menu.GetItemCount(), 0);
    EXPECT_EQ(CAD_MnuAppend(nullptr, 112, MF_STRING), 0);
    EXPECT_EQ(CAD_MnuInsert(nullptr, 112, 0, MF_BYPOSITION), 0);
}

TEST_F(KtMenuItemsTest, InsertByPositionAndByCommand)
{
    CAD_MnuAppend(&menu, 111, MF_STRING);
    CAD_MnuAppend(&menu, 119, MF_STRING);
    EXPECT_EQ(CAD_MnuInsert(&menu, 112, 1, MF_BYPOSITION), 1);
    EXPECT_EQ(CAD_MnuInsert(&menu, 0, 119, MF_SEPARATOR | MF_BYCOMMAND), 1);
    EXPECT_EQ(CAD_MnuInsert(&menu, 402, 99, MF_BYPOSITION), 1);
    EXPECT_EQ(KtMenuShape(menu), "111 112 - 119 402");
    // No item 555 to insert before.
    EXPECT_EQ(CAD_MnuInsert(&menu, 402, 555, MF_BYCOMMAND), 0);
    EXPECT_EQ(KtMenuShape(menu), "111 112 - 119 402");
}

TEST_F(KtMenuItemsTest, InsertFindsACommandInAPopup)
{
    auto popup = std::make_unique<PfMenu>();
    popup->Append(MF_STRING, 119, "Exit");
    menu.AppendPopup(std::move(popup), "File");
    EXPECT_EQ(CAD_MnuInsert(&menu, 112, 119, MF_BYCOMMAND), 1);
    EXPECT_EQ(KtMenuShape(*menu.GetSubMenu(0)), "112 119");
    // Insert keeps the state bits it is given, with no test of the state.
    app->disabled.insert(111);
    CAD_MnuInsert(&menu, 111, 0, MF_BYPOSITION | MF_CHECKED);
    EXPECT_EQ(menu.ItemAt(0)->flags, MF_CHECKED);
}

TEST_F(KtMenuItemsTest, DestroyTakesThePopupsAlong)
{
    auto* top = new PfMenu();
    auto inner = std::make_unique<PfMenu>();
    inner->Append(MF_STRING, 1, "x");
    auto middle = std::make_unique<PfMenu>();
    middle->AppendPopup(std::move(inner), "inner");
    top->AppendPopup(std::move(middle), "middle");
    CAD_MnuDestroy(top); // the sanitizers see what is left behind
    CAD_MnuDestroy(nullptr);
}

} // namespace
