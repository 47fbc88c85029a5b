// The docking areas' heights, their flat edges and their context menu.
#include "core/views/KtDockBars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/views/KtBars.h"
#include "core/views/KtMenu.h"

namespace {

using Colour = KtDockStroke::Colour;

struct HeightCase {
    int side;
    int library;
    bool flat;
    int expected;
};

TEST(KtDockBarsTest, AreaHeights)
{
    const HeightCase cases[] = {
        { kDockTop, 0, true, 2 },      // empty: still the line under the menu
        { kDockTop, 28, true, 29 },
        { kDockBottom, 0, true, 0 },   // empty: nothing
        { kDockBottom, 24, true, 25 },
        { kDockLeft, 0, true, 0 },
        { kDockLeft, 30, true, 30 },
        { kDockRight, 30, true, 30 },
        { kDockTop, 0, false, 0 },     // the library's own look
        { kDockTop, 28, false, 28 },
        { kDockBottom, 24, false, 24 },
    };
    for (const HeightCase& c : cases)
        EXPECT_EQ(KtDockAreaHeight(c.side, c.library, c.flat), c.expected) << std::hex << c.side << std::dec << " "
                                                                             << c.library << " " << c.flat;
}

TEST(KtDockBarsTest, TheAreaClassesTakeTheirSidesHeights)
{
    EXPECT_EQ(KtDockBar_Top().CalcDynamicLayout(0, true), 2);
    EXPECT_EQ(KtDockBar_Top().CalcDynamicLayout(0, false), 0);
    EXPECT_EQ(KtDockBar_Bottom().CalcDynamicLayout(0, true), 0);
    EXPECT_EQ(KtDockBar_Bottom().CalcDynamicLayout(30, true), 31);
    EXPECT_EQ(KtDockBar(kDockLeft).CalcDynamicLayout(30, true), 30);
}

TEST(KtDockBarsTest, TheEmptyTopAreaIsItsLineAndAHighlight)
{
    EXPECT_EQ(KtDockAreaEdges(kDockTop, 800, 2, true, false),
        (std::vector<KtDockStroke>{ { { 0, 0, 801, 1 }, Colour::Shadow }, { { 0, 1, 801, 1 }, Colour::Highlight } }));
    // Flat menus: the line takes the face colour and there is no highlight.
    EXPECT_EQ(KtDockAreaEdges(kDockTop, 800, 2, true, true),
        (std::vector<KtDockStroke>{ { { 0, 0, 801, 1 }, Colour::Face } }));
}

TEST(KtDockBarsTest, AFullTopAreaIsFilledBelowItsTwoLines)
{
    EXPECT_EQ(KtDockAreaEdges(kDockTop, 640, 29, true, false),
        (std::vector<KtDockStroke>{ { { 0, 0, 641, 1 }, Colour::Shadow }, { { 0, 2, 640, 27 }, Colour::Face },
            { { 0, 1, 641, 1 }, Colour::Highlight } }));
}

TEST(KtDockBarsTest, TheBottomAreaEndsInAShadowAndAHighlight)
{
    // 25 rows: 0..21 face, 22 shadow, 23 left as it is, 24 the highlight.
    EXPECT_EQ(KtDockAreaEdges(kDockBottom, 640, 25, true, false),
        (std::vector<KtDockStroke>{ { { 0, 24, 640, 1 }, Colour::Highlight }, { { 0, 0, 640, 22 }, Colour::Face },
            { { 0, 22, 641, 1 }, Colour::Shadow } }));
    EXPECT_TRUE(KtDockAreaEdges(kDockBottom, 640, 0, true, false).empty());
}

TEST(KtDockBarsTest, NoFlatLookAndTheSideAreasDrawNoEdges)
{
    EXPECT_TRUE(KtDockAreaEdges(kDockTop, 640, 29, false, false).empty());
    EXPECT_TRUE(KtDockAreaEdges(kDockLeft, 30, 400, true, false).empty());
    EXPECT_TRUE(KtDockAreaEdges(kDockRight, 30, 400, true, false).empty());
}

// Records the menu a command shows.
class MenuHost : public KtCmdHost {
public:
    int TrackContextMenu(PfWindow* window, const std::vector<KtCmdMenuItem>& items, int, int) override
    {
        ++shown;
        owner = window;
        for (const KtCmdMenuItem& item : items)
            ids.push_back(item.id);
        return 0;
    }
    void HideTip() override { ++tipsHidden; }
    int shown = 0;
    int tipsHidden = 0;
    PfWindow* owner = nullptr;
    std::vector<int> ids;
};

class KtDockMenuTest : public ::testing::Test {
protected:
    void SetUp() override { m_before = KtSetCmdHost(&m_host); }
    void TearDown() override { KtSetCmdHost(m_before); }
    MenuHost m_host;
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtDockMenuTest, ACommandWithoutItsOwnMenuShowsCustomize)
{
    KtCmd command;
    command.SetCommandID(1);
    EXPECT_TRUE(KtDockAreaContextMenu(&command, 0, nullptr));
    EXPECT_EQ(m_host.shown, 1);
    EXPECT_EQ(m_host.ids, (std::vector<int>{ 36 }));
    EXPECT_FALSE(command.IsContextMenu()) << "the menu is gone once shown";
}

TEST_F(KtDockMenuTest, TheCommandsOwnItemsComeFirstThenASeparator)
{
    KtCmd command;
    command.SetCommandID(1);
    command.CreateContextMenu();
    command.AppendContextMenu(2, 0);
    EXPECT_TRUE(KtDockAreaContextMenu(&command, 0, nullptr));
    EXPECT_EQ(m_host.ids, (std::vector<int>{ 2, 0, 36 }));
}

TEST_F(KtDockMenuTest, TheStyleFlagKeepsTheCommandsMenuOutButCustomizeStays)
{
    KtCmd command;
    command.SetCommandID(1);
    EXPECT_TRUE(KtDockAreaContextMenu(&command, kDockNoCommandMenu, nullptr));
    EXPECT_EQ(m_host.ids, (std::vector<int>{ 36 }));
}

TEST_F(KtDockMenuTest, NothingWhileAModalDialogRuns)
{
    KtCmd dialog;
    dialog.SetCommandID(30);
    EXPECT_FALSE(KtDockAreaContextMenu(&dialog, 0, nullptr));
    EXPECT_EQ(m_host.shown, 0);
    EXPECT_FALSE(KtDockAreaContextMenu(nullptr, 0, nullptr));
}

} // namespace
