// The docking areas' heights, their flat edges and their context menu.
#include "core/views/KtDockBars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/views/KtDockBarsWx.h"
#include "core/views/KtMenu.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using Colour = KtDockStroke::Colour;

// One row of the height table: library is the height handed in for the area, and expected is what
// KtDockAreaHeight makes of it. With the flat look, a top or bottom area that holds bars gains one
// row (28 gives 29, 24 gives 25), an empty top area still takes 2, and the side areas keep the
// height they were given.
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
    // std::hex stays set on a stream, so std::dec has to follow the side or the library height
    // would print in hex too.
    for (const HeightCase& c : cases)
        EXPECT_EQ(KtDockAreaHeight(c.side, c.library, c.flat), c.expected) << std::hex << c.side << std::dec << " "
                                                                             << c.library << " " << c.flat;
}

TEST(KtDockBarsTest, TheAreaClassesTakeTheirSidesHeights)
{
    // The classes give the same results as the table above, with the flat look as the second
    // argument: 0 rows become 2 at the top but stay 0 at the bottom.
    EXPECT_EQ(KtDockBar_Top().CalcDynamicLayout(0, true), 2);
    EXPECT_EQ(KtDockBar_Top().CalcDynamicLayout(0, false), 0);
    EXPECT_EQ(KtDockBar_Bottom().CalcDynamicLayout(0, true), 0);
    EXPECT_EQ(KtDockBar_Bottom().CalcDynamicLayout(30, true), 31);
    EXPECT_EQ(KtDockBar(kDockLeft).CalcDynamicLayout(30, true), 30);
}

TEST(KtDockBarsTest, TheEmptyTopAreaIsItsLineAndAHighlight)
{
    // A stroke is x, y, width, height and a colour. The lines are 801 wide for an 800 wide area,
    // one pixel past its right edge. The vectors are compared in order, so the drawing sequence is
    // checked as well.
    EXPECT_EQ(KtDockAreaEdges(kDockTop, 800, 2, true, false),
        (std::vector<KtDockStroke>{ { { 0, 0, 801, 1 }, Colour::Shadow }, { { 0, 1, 801, 1 }, Colour::Highlight } }));
    // Flat menus: the line takes the face colour and there is no highlight.
    EXPECT_EQ(KtDockAreaEdges(kDockTop, 800, 2, true, true),
        (std::vector<KtDockStroke>{ { { 0, 0, 801, 1 }, Colour::Face } }));
}

TEST(KtDockBarsTest, AFullTopAreaIsFilledBelowItsTwoLines)
{
    // Of the 29 rows, 0 is the shadow, 1 the highlight and 2 to 28 the face (2 + 27 = 29). The
    // fill comes before the highlight and is 640 wide, without the lines' extra pixel.
    EXPECT_EQ(KtDockAreaEdges(kDockTop, 640, 29, true, false),
        (std::vector<KtDockStroke>{ { { 0, 0, 641, 1 }, Colour::Shadow }, { { 0, 2, 640, 27 }, Colour::Face },
            { { 0, 1, 641, 1 }, Colour::Highlight } }));
}

TEST(KtDockBarsTest, TheBottomAreaEndsInAShadowAndAHighlight)
{
    // 25 rows: 0..21 face, 22 left as it is, 23 (the client's last row) the
    // shadow, 24 the highlight.
    EXPECT_EQ(KtDockAreaEdges(kDockBottom, 640, 25, true, false),
        (std::vector<KtDockStroke>{ { { 0, 24, 640, 1 }, Colour::Highlight }, { { 0, 0, 640, 22 }, Colour::Face },
            { { 0, 23, 641, 1 }, Colour::Shadow } }));
    // The bottom area's edge row alone, and with one client row above it.
    EXPECT_EQ(KtDockAreaEdges(kDockBottom, 640, 1, true, false),
        (std::vector<KtDockStroke>{ { { 0, 0, 640, 1 }, Colour::Highlight } }));
    // The face covers the height less three rows (25 gives 22), so with two rows there is no fill,
    // only the shadow in row 0 and the highlight in row 1.
    EXPECT_EQ(KtDockAreaEdges(kDockBottom, 640, 2, true, false),
        (std::vector<KtDockStroke>{ { { 0, 1, 640, 1 }, Colour::Highlight }, { { 0, 0, 641, 1 }, Colour::Shadow } }));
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
    // Answers at once with 0 instead of waiting for a choice, so the tests run without a person at
    // the menu.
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
    // Grows with every menu shown; a test that shows a second one must clear it first or it will
    // see both lists joined.
    std::vector<int> ids;
};

class KtDockMenuTest : public ::testing::Test {
protected:
    // KtSetCmdHost hands back the host it replaces. TearDown reinstalls that one, so no pointer to
    // m_host stays behind once the fixture is destroyed.
    void SetUp() override { m_before = KtSetCmdHost(&m_host); }
    void TearDown() override { KtSetCmdHost(m_before); }
    MenuHost m_host;
    KtCmdHost* m_before = nullptr;
};

TEST_F(KtDockMenuTest, ACommandWithoutItsOwnMenuShowsCustomize)
{
    KtCmd command;
    command.SetCommandID(1);
    // True although the host answered 0: the result tells that a menu was shown, not that an item
    // was picked.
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
    // The 0 between the command's item 2 and Customize (36) is the separator. It appears only when
    // the command has items of its own; the test above gets 36 alone.
    EXPECT_EQ(m_host.ids, (std::vector<int>{ 2, 0, 36 }));
}

TEST_F(KtDockMenuTest, TheStyleFlagKeepsTheBarListOutButCustomizeStays)
{
    KtCmd command;
    command.SetCommandID(1);
    EXPECT_TRUE(KtDockAreaContextMenu(&command, kDockNoBarList, nullptr));
    EXPECT_EQ(m_host.ids, (std::vector<int>{ 36 }));
    // The command's own items stay.
    m_host.ids.clear();
    // The menu has to be created anew, since showing one takes it away from the command.
    command.CreateContextMenu();
    command.AppendContextMenu(2, 0);
    EXPECT_TRUE(KtDockAreaContextMenu(&command, kDockNoBarList, nullptr));
    EXPECT_EQ(m_host.ids, (std::vector<int>{ 2, 0, 36 }));
}

TEST_F(KtDockMenuTest, NothingWhileAModalDialogRuns)
{
    KtCmd dialog;
    dialog.SetCommandID(30);
    // The same call succeeds for command 1. Here it returns false before the host is reached, so
    // the shown count stays 0; a null command is refused the same way.
    EXPECT_FALSE(KtDockAreaContextMenu(&dialog, 0, nullptr));
    EXPECT_EQ(m_host.shown, 0);
    EXPECT_FALSE(KtDockAreaContextMenu(nullptr, 0, nullptr));
}

// ---- Where a bar lies --------------------------------------------------------

TEST(KtDockPlaceTest, EdgeCodesOfTheAreas)
{
    // The bars' settings: top 4, left 1, right 2, anything else 8; negated
    // while floating.
    const std::pair<int, int> cases[] = {
        { 59419, 4 }, { 59420, 1 }, { 59421, 2 }, { 59422, 8 }, { 12345, 8 },
        { -59419, -4 }, { -59421, -2 }, { 0, -8 },
    };
    // The sign decides floating and the magnitude the edge: -59421 gives -2. An id of 0 counts as
    // floating with an unknown area, hence -8.
    for (const auto& [id, edge] : cases)
        EXPECT_EQ(KtDockEdgeOfArea(id), edge) << id;
}

TEST(KtDockPlaceTest, AreasOfStoredEdges)
{
    struct Case {
        int edge;
        int before;
        int expected;
    };
    // The edge's magnitude picks the area and its sign floats the bar: -2 picks 59421 and gives
    // -59421. The last row is the smallest int, which has no positive counterpart, so plain
    // negation would overflow; it must act like any other unknown negative code.
    const Case cases[] = {
        { 1, 59419, 59420 }, { 2, 59419, 59421 }, { 4, 59420, 59419 }, { 8, 59419, 59422 },
        // Floating, returning to the right area.
        { -2, 59419, -59421 },
        // Other codes keep the id; a negative one still floats the bar.
        { 3, 59420, 59420 }, { 0, 59421, 59421 }, { -3, 59420, -59420 },
        // An id already floating stays as it is.
        { -5, -59421, -59421 },
        { -2147483647 - 1, 59419, -59419 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KtDockAreaOfEdge(c.edge, c.before), c.expected) << c.edge << " " << c.before;
}

class KtDockPlaceSettingsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
    }
    static std::string Stored(const char* name)
    {
        char text[64] = {};
        // The marker keeps a missing value apart from one stored as empty text.
        if (!CAD_RegReadValue(nullptr, text, sizeof text, KT_INI_TEXT, 3, "Bars", "TestBar", name))
            return "(none)";
        return text;
    }
    static void Store(const char* name, const char* text)
    {
        // ASSERT_EQ needs a void function, and a failure here leaves only Store; the calling test
        // is marked failed but runs on.
        ASSERT_EQ(CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "TestBar", name, text), 1);
    }
};

TEST_F(KtDockPlaceSettingsTest, APlaceIsWrittenAsTextsUnderBars)
{
    KtDockPlace place;
    place.dockId = kDockRight;
    place.dockPoint = { 0, 37 };
    place.dockWidth = 160;
    place.dockHeight = 82;
    place.floating = { -20, 300 };
    ASSERT_TRUE(KtWriteDockPlace("TestBar", place));
    // The edge code is stored, not the area's id; a floating bar keeps its area through the minus
    // sign, as "-4" below shows.
    EXPECT_EQ(Stored("Edge"), "2");
    EXPECT_EQ(Stored("DockPosition"), "0 37");
    EXPECT_EQ(Stored("DockSize"), "160 82");
    EXPECT_EQ(Stored("Position"), "-20 300");

    place.dockId = -kDockTop;
    ASSERT_TRUE(KtWriteDockPlace("TestBar", place));
    EXPECT_EQ(Stored("Edge"), "-4");
}

TEST_F(KtDockPlaceSettingsTest, StoredTextsComeBackAsThePlace)
{
    Store("Edge", "-2");
    Store("DockPosition", "12 -3");
    // Extra spaces before, between and after the two numbers are accepted.
    Store("DockSize", " 200  40 ");
    Store("Position", "640 480");
    KtDockPlace place;
    ASSERT_TRUE(KtReadDockPlace("TestBar", place));
    EXPECT_EQ(place.dockId, -kDockRight) << "floating, returning to the right area";
    EXPECT_EQ(place.dockPoint, (PfPoint{ 12, -3 }));
    EXPECT_EQ(place.dockWidth, 200);
    EXPECT_EQ(place.dockHeight, 40);
    EXPECT_EQ(place.floating, (PfPoint{ 640, 480 }));
}

TEST_F(KtDockPlaceSettingsTest, MissingOrBadValuesKeepTheDefaults)
{
    KtDockPlace place;
    place.dockId = kDockLeft;
    const KtDockPlace defaults = place;
    EXPECT_FALSE(KtReadDockPlace("TestBar", place)) << "nothing stored";
    EXPECT_EQ(place, defaults);

    // One bad text for each value. Unlike -3 in the edge table, -32767 does not float the bar: the
    // id stays kDockLeft. The others are a lone number, a number that is not plain digits, and no
    // numbers at all.
    const std::pair<const char*, const char*> bad[] = {
        { "Edge", "-32767" }, { "DockPosition", "12" }, { "DockSize", "1e3 40" }, { "Position", "x y" },
    };
    for (const auto& [name, text] : bad)
        Store(name, text);
    KtReadDockPlace("TestBar", place);
    EXPECT_EQ(place, defaults);
    // Too large for a 32-bit int, so the pair is refused as a whole and the valid 40 is not taken
    // either.
    Store("DockSize", "99999999999 40");
    Store("Position", "3 4 5");
    KtReadDockPlace("TestBar", place);
    EXPECT_EQ(place, defaults) << "a number out of range or a third number is no pair";
}

TEST(KtDockLookTest, TheFlatLookIsOnAndTheDesktopHasNoFlatMenus)
{
    // Reads the look that KtDockAreasLook returns, so it comes before the checks.
    KtDockReadLook();
    EXPECT_TRUE(KtDockAreasLook().flatLook);
    EXPECT_FALSE(KtDockAreasLook().flatMenus);
    EXPECT_FALSE(KtSystemFlatMenus());
    EXPECT_TRUE(KtRegisterCoreWindowClasses());
}

} // namespace
