// The bar base: its settings, its place, its frame, hit codes, the sizing
// drag, its context menu and the bar commands, over a window double.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "core/bars/KtBar.h"
#include "core/bars/KtBars.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdHost.h"
#include "core/commands/KtCmdStack.h"
#include "core/settings/CAD_Reg.h"
#include "core/util/CAD_Fmt.h"
#include "core/views/KtViewsState.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// The window as the bar drives it: where it was docked or floated, what it
// showed, and a frame that gives the dock bars' origins.
class FakeWindow : public KtBarWindow {
public:
    // The bar's logic runs here without a real window, so every effect has to go through the calls
    // below, where the tests can record it.
    wxWindow* Handle() const override { return nullptr; }
    void SetText(const std::string& value, bool) override { text = value; }
    bool IsShown() const override { return shown; }
    // True for a floating window as well as a docked one, since a floating bar also sits in a dock
    // bar of its own frame. A new fake, with dockId 0 and floating false, has none.
    bool HasDockBar() const override { return dockId != 0 || floating; }
    bool IsFloating() const override { return floating; }
    // Floating reports 0 and hides dockId, which keeps the last side. A test can therefore leave a
    // stale dockId behind and check that the bar doesn't take it for a docked place.
    int DockBarId() const override { return floating ? 0 : dockId; }
    PfRect WindowRect() const override { return rect; }
    // Top and left alone have an origin. For the other sides the call fails, so rectangles docked
    // at the right keep their numbers, which the tests for the right side rely on.
    bool DockBarOrigin(int id, PfPoint& origin) const override
    {
        if (id != kBarDockTop && id != kBarDockLeft)
            return false;
        origin = id == kBarDockTop ? PfPoint{ 0, 50 } : PfPoint{ 0, 80 };
        return true;
    }
    void ShowBar(bool show, bool) override { shown = show; }
    // Moves the rectangle and keeps its size. The log line has the form "float x y", which the
    // layout tests compare as text.
    void FloatAt(PfPoint screen) override
    {
        floating = true;
        rect.x = screen.x;
        rect.y = screen.y;
        log.push_back("float " + std::to_string(screen.x) + " " + std::to_string(screen.y));
    }
    // Takes the rectangle in screen coordinates, as the bar passes it, and logs it as "dock id x y
    // width height". Tests that call this themselves to set up a place clear the log afterwards if
    // they check it.
    void DockAt(int id, const PfRect& r) override
    {
        floating = false;
        dockId = id;
        rect = r;
        log.push_back("dock " + std::to_string(id) + " " + std::to_string(r.x) + " " + std::to_string(r.y) + " "
            + std::to_string(r.width) + " " + std::to_string(r.height));
    }
    void SetCloseBox(bool enable) override { closeBox = enable; }
    void RaiseFloating() override { ++raised; }
    void FrameChanged() override { ++frameChanges; }
    void Invalidate() override { ++invalidated; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    // Each outline is kept, so a drag can be checked move by move as well as by its last
    // rectangle.
    void ShowOutline(const PfRect& r) override { outlines.push_back(r); }
    void HideOutline() override { ++outlinesHidden; }
    // Counts the call and frees nothing. The object stays in g_windows, so a test can still read
    // it after its bar has been deleted.
    void DestroyBarWindow() override { ++destroyed; }

    std::string text;
    bool shown = true;
    bool floating = false;
    int dockId = 0;
    PfRect rect{ 0, 0, 200, 30 };
    bool closeBox = true;
    bool captured = false;
    int raised = 0, frameChanges = 0, invalidated = 0, outlinesHidden = 0, destroyed = 0;
    std::vector<PfRect> outlines;
    std::vector<std::string> log;
};

// Owns the fakes; the bars hold plain pointers to them. A reference to a fake stays valid while
// the vector grows, because the vector moves the unique_ptrs and not the objects.
std::vector<std::unique_ptr<FakeWindow>> g_windows;
bool g_failWindows = false;
int g_lastId = 0;
uint32_t g_lastStyle = 0;

// Matches KtBarWindowMaker and is installed in SetUp. The id and style are recorded before the
// failure switch is looked at, so they tell what was asked for even when no window comes back.
KtBarWindow* MakeFake(KtBar&, wxWindow*, uint32_t style, int id)
{
    g_lastId = id;
    g_lastStyle = style;
    if (g_failWindows)
        return nullptr;
    g_windows.push_back(std::make_unique<FakeWindow>());
    return g_windows.back().get();
}

class BarApp : public KtApp {
public:
    // Reads a plain member, so a test can change the application flags between two calls on the
    // same bar.
    uint32_t AppFlags() const override { return flags; }
    uint32_t flags = 0;
};

class RoadHost : public KtAppRoadHost {
public:
    // Keeps the packed values in order. An empty list is how the tests show that the bar dealt
    // with a command itself.
    void PostFrameMessage(uint32_t packed) override { posted.push_back(packed); }
    void HideTip() override { ++tipsHidden; }
    std::vector<uint32_t> posted;
    int tipsHidden = 0;
};

class MenuHost : public KtCmdHost {
public:
    // Answers at once with choose, as if the user had picked that id; the default 0 picks nothing.
    // The ids are appended, so a test that opens several menus must clear them in between.
    int TrackContextMenu(PfWindow*, const std::vector<KtCmdMenuItem>& items, int, int) override
    {
        ++shown;
        for (const KtCmdMenuItem& item : items)
            ids.push_back(item.id);
        return choose;
    }
    int shown = 0;
    int choose = 0;
    std::vector<int> ids;
};

class KtBarTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        // One monitor whose work area is the full 1280 x 1024. The expected results for positions
        // and widths that must be fitted in are worked out from these numbers.
        m_out.monitors = { { { 0, 0, 1280, 1024 }, { 0, 0, 1280, 1024 } } };
        m_bapp = std::make_unique<BarApp>();
        // MakeBar registers its bars in this collection through the application, so it must exist
        // before the first Create.
        m_bapp->m_bars = std::make_shared<KtBars>();
        m_bapp->SetRoad(nullptr, &m_road);
        // The command host, the window maker and the view state's stack are shared by the whole
        // process. The earlier host and maker are kept so that TearDown can put them back.
        m_hostBefore = KtSetCmdHost(&m_menu);
        m_makerBefore = KtSetBarWindowMaker(&MakeFake);
        KtViews().stack = &m_stack;
        // Reset here because the switch is a global: a test that made window creation fail would
        // otherwise break the tests after it.
        g_failWindows = false;
    }
    void TearDown() override
    {
        // The stack is a member of the fixture, so the shared pointer to it must be cleared before
        // the fixture goes.
        KtViews().stack = nullptr;
        KtSetBarWindowMaker(m_makerBefore);
        KtSetCmdHost(m_hostBefore);
        // Deletes the bars still registered, and each of them calls DestroyBarWindow on its fake.
        // That is why the collection goes while the application still exists, and g_windows is
        // cleared only after both.
        m_bapp->m_bars.reset();
        m_bapp.reset();
        g_windows.clear();
        KtUtilTest::TearDown();
    }
    // Stores a text value under "Bars" and the bar's section. Numbers are written as text too,
    // which lets the tests store malformed ones.
    void SetValue(const std::string& section, const char* name, const std::string& value)
    {
        CAD_RegWriteValue(static_cast<uint32_t>(KtDataKind::Text), 4, "Bars", section.c_str(), name, value.c_str());
    }
    std::string Value(const std::string& section, const char* name)
    {
        char buffer[256] = {};
        if (!CAD_RegReadValue(nullptr, buffer, sizeof buffer, static_cast<uint32_t>(KtDataKind::Text), 3, "Bars",
                section.c_str(), name))
            return "<none>";
        return buffer;
    }
    // A bar of the collection, made with its window.
    KtBar* MakeBar(const char* section, int index)
    {
        // The collection takes ownership, so callers don't delete the bar unless the deletion is
        // what they test. The check is an EXPECT because the fatal ASSERT macros can't be used in
        // a function that returns a value.
        auto* bar = new KtBar(section, index, nullptr);
        EXPECT_EQ(bar->Create(nullptr, 0, 0), 1) << section;
        return bar;
    }
    // The cast holds because MakeFake is the installed maker and makes nothing but FakeWindow. The
    // bar must have been created successfully first, since the pointer is dereferenced.
    FakeWindow& WindowOf(KtBar& bar) { return *static_cast<FakeWindow*>(bar.Window()); }
    // Makes a command with the given id the active one on the stack. The context menu needs this,
    // as its items are collected on the active command. A failed ASSERT leaves this helper and not
    // the calling test.
    void StartCommand(int id)
    {
        auto* command = new KtCmd;
        ASSERT_TRUE(m_stack.Create(id, 0, command, 1, 0, 0));
        command->SetCommandID(id);
    }
    // Packs like a command message: the id in the low 16 bits and the notification code above
    // them. Posted(245, 3) is 245 + 3 * 65536 = 196853.
    uint32_t Posted(int id, int code = 0) { return (static_cast<uint32_t>(id) & 0xFFFF) | (static_cast<uint32_t>(code) << 16); }

    std::unique_ptr<BarApp> m_bapp;
    RoadHost m_road;
    MenuHost m_menu;
    KtCmdHost* m_hostBefore = nullptr;
    KtBarWindowMaker m_makerBefore = nullptr;
    KtCmdStack m_stack;
};

// ---- Construction ------------------------------------------------------------

TEST_F(KtBarTest, ANewBarTakesItsFactoryPlace)
{
    // Slot 21 has its own factory position. A bar that asks for a free slot can't know its slot
    // yet and starts at (100, 200) instead.
    KtBar bar("Draw", 21, "Drawing");
    EXPECT_EQ(bar.GetFloatingPosition(), (PfPoint{ 310, 310 }));
    EXPECT_EQ(bar.GetDockPoint(), (PfPoint{ -2, 0 }));
    EXPECT_EQ(bar.GetDockSize(), (KtBarSize{ 100, 100 }));
    EXPECT_EQ(bar.GetDockBarId(), kBarDockTop);
    EXPECT_EQ(bar.GetMruWidth(), 100u);
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_TRUE(bar.IsExposed());
    EXPECT_TRUE(bar.IsExposedPopup());
    EXPECT_TRUE(bar.IsCloseEnabled());
    EXPECT_FALSE(bar.IsCustomizable());
    EXPECT_FALSE(bar.IsAdvanced());
    EXPECT_EQ(bar.GetName(), "Drawing");
    EXPECT_STREQ(bar.GetSection(), "Draw");

    KtBar free("User", kBarIndexFree, nullptr);
    EXPECT_EQ(free.GetFloatingPosition(), (PfPoint{ 100, 200 }));
    EXPECT_EQ(free.GetName(), "User") << "without a name the section is the caption";
}

TEST_F(KtBarTest, SectionsAndNamesKeep31Characters)
{
    // Far beyond the limit, so the test also shows that the constructor copes with a text much
    // longer than what it keeps.
    const std::string longName(10000, 'x');
    // 40 two-byte characters: cut after the 31st, never inside one.
    std::string umlauts;
    for (int i = 0; i < 40; ++i)
        umlauts += "\xC3\xA4";
    // The limit counts characters and not bytes: 31 characters of two bytes each leave 62 bytes of
    // UTF-8 in the name.
    KtBar bar(longName.c_str(), 21, umlauts.c_str());
    EXPECT_EQ(std::string(bar.GetSection()), std::string(31, 'x'));
    EXPECT_EQ(bar.GetName(), umlauts.substr(0, 62));
    // Not UTF-8: the stray byte becomes a replacement character.
    bar.SetName("A\xFF" "B");
    EXPECT_EQ(bar.GetName(), "A\xEF\xBF\xBD" "B");
    // Room for two bytes and the terminator. "A" takes one, and the three-byte replacement
    // character doesn't fit into the one left, so the copy ends after "A" and not with part of a
    // character.
    char buffer[3];
    bar.GetName(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "A") << "cut at a character boundary within the buffer";
}

// ---- Reading the position ----------------------------------------------------

struct PositionCase {
    const char* name;
    // Stored before the bar is read. A value that isn't listed is missing from the settings, so
    // the bar keeps its default for it.
    std::vector<std::pair<const char*, const char*>> values;
    PfPoint floating;
    uint32_t mruWidth;
    // The sign carries the state: a positive id is the dock bar the bar sits in, and a negative
    // one means it floats and returns to that dock bar.
    int dockBarId;
    PfPoint dockPoint;
    KtBarSize dockSize;
};

// The stored edges are 1 left, 2 right, 4 top and 8 bottom, negated while floating. A position is
// fitted in using the MRU width: "5000 5000" with width 100 gives x = 1280 - 100 - 10 = 1170 and y
// = 1024 - 40 = 984, and with width 300 x becomes 970. A width of -1 turns into a huge unsigned
// number and is cut to 1280. A value that can't be read leaves its own field alone and doesn't
// stop the others.
TEST_F(KtBarTest, ReadingThePosition)
{
    // Work area 1280 x 1024; bar 21 starts at (310, 310), MRU width 100.
    const PositionCase cases[] = {
        { "nothing stored", {}, { 310, 310 }, 100, kBarDockTop, { -2, 0 }, { 100, 100 } },
        { "Edge -2 floats, to return right", { { "Edge", "-2" }, { "Position", "400 300" } }, { 400, 300 }, 100,
            -kBarDockRight, { -2, 0 }, { 100, 100 } },
        { "Edge 1", { { "Edge", "1" } }, { 310, 310 }, 100, kBarDockLeft, { -2, 0 }, { 100, 100 } },
        { "Edge 8", { { "Edge", "8" } }, { 310, 310 }, 100, kBarDockBottom, { -2, 0 }, { 100, 100 } },
        { "Edge 0 keeps the dock", { { "Edge", "0" } }, { 310, 310 }, 100, kBarDockTop, { -2, 0 }, { 100, 100 } },
        { "Edge 3 keeps the dock", { { "Edge", "3" } }, { 310, 310 }, 100, kBarDockTop, { -2, 0 }, { 100, 100 } },
        { "Edge -32767 is no value", { { "Edge", "-32767" } }, { 310, 310 }, 100, kBarDockTop, { -2, 0 }, { 100, 100 } },
        { "Edge 2^31 is no number", { { "Edge", "2147483648" } }, { 310, 310 }, 100, kBarDockTop, { -2, 0 },
            { 100, 100 } },
        { "Edge at the integer minimum floats", { { "Edge", "-2147483648" } }, { 310, 310 }, 100, -kBarDockTop,
            { -2, 0 }, { 100, 100 } },
        { "MRUWidth 0 becomes 1", { { "MRUWidth", "0" } }, { 310, 310 }, 1, kBarDockTop, { -2, 0 }, { 100, 100 } },
        { "MRUWidth -1 is wider than the work area", { { "MRUWidth", "-1" } }, { 310, 310 }, 1280, kBarDockTop,
            { -2, 0 }, { 100, 100 } },
        { "MRUWidth 4294967295 is no number", { { "MRUWidth", "4294967295" } }, { 310, 310 }, 100, kBarDockTop,
            { -2, 0 }, { 100, 100 } },
        { "off the monitor", { { "Position", "5000 5000" } }, { 1280 - 100 - 10, 984 }, 100, kBarDockTop, { -2, 0 },
            { 100, 100 } },
        { "off the monitor with its MRU width", { { "Position", "5000 5000" }, { "MRUWidth", "300" } },
            { 1280 - 300 - 10, 984 }, 300, kBarDockTop, { -2, 0 }, { 100, 100 } },
        { "left of and above it", { { "Position", "-50 -60" } }, { 0, 0 }, 100, kBarDockTop, { -2, 0 }, { 100, 100 } },
        { "dock rectangle", { { "DockPosition", "40 0" }, { "DockSize", "250 30" } }, { 310, 310 }, 100, kBarDockTop,
            { 40, 0 }, { 250, 30 } },
        { "malformed values are kept out",
            { { "Position", "a b" }, { "MRUWidth", "x" }, { "Edge", "2 2" }, { "DockPosition", "1" },
                { "DockSize", "-2147483648 2147483647 5" } },
            { 310, 310 }, 100, kBarDockTop, { -2, 0 }, { 100, 100 } },
        { "the extremes of a pair", { { "DockSize", "-2147483648 2147483647" } }, { 310, 310 }, 100, kBarDockTop,
            { -2, 0 }, { INT32_MIN, INT32_MAX } },
    };
    int n = 0;
    for (const PositionCase& c : cases) {
        // Each case gets a section of its own, so values stored for one case can't leak into the
        // next.
        const std::string section = "Case" + std::to_string(n++);
        for (const auto& [name, value] : c.values)
            SetValue(section, name, value);
        KtBar bar(section.c_str(), 21, nullptr);
        // Reading succeeds for the malformed cases as well: bad values are skipped and not
        // reported as a failure.
        EXPECT_TRUE(bar.ReadPosition());
        EXPECT_EQ(bar.GetFloatingPosition(), c.floating) << c.name;
        EXPECT_EQ(bar.GetMruWidth(), c.mruWidth) << c.name;
        EXPECT_EQ(bar.GetDockBarId(), c.dockBarId) << c.name;
        EXPECT_EQ(bar.GetDockPoint(), c.dockPoint) << c.name;
        EXPECT_EQ(bar.GetDockSize(), c.dockSize) << c.name;
    }
}

TEST_F(KtBarTest, AHugeValueIsNoNumber)
{
    // A megabyte of digits. It must be refused like any other text that is no number, not wrapped
    // or cut down to a number that happens to fit.
    SetValue("Huge", "MRUWidth", std::string(1 << 20, '7'));
    // The second number would be fine by itself. The pair is still refused as a whole, so y stays
    // 310 and doesn't become 5.
    SetValue("Huge", "Position", std::string(1 << 20, '1') + " 5");
    KtBar bar("Huge", 21, nullptr);
    bar.ReadPosition();
    EXPECT_EQ(bar.GetMruWidth(), 100u);
    EXPECT_EQ(bar.GetFloatingPosition(), (PfPoint{ 310, 310 }));
}

TEST_F(KtBarTest, WithoutAMonitorThePlaceStaysAndTheWidthIsNeverZero)
{
    // No display: no work area to fit into.
    m_out.monitors.clear();
    // Both values lie within the usual work area, so they must come back exactly as stored. A
    // limit taken from an empty monitor list would show up as a smaller width or a moved position.
    SetValue("Nowhere", "Position", "400 300");
    SetValue("Nowhere", "MRUWidth", "250");
    KtBar bar("Nowhere", 21, nullptr);
    bar.ReadPosition();
    EXPECT_EQ(bar.GetMruWidth(), 250u);
    EXPECT_EQ(bar.GetFloatingPosition(), (PfPoint{ 400, 300 }));
}

TEST_F(KtBarTest, AFloatingBarRemembersTheDockToReturnTo)
{
    SetValue("Right", "Edge", "-2");
    SetValue("Right", "Position", "400 300");
    // Create reads the stored place and hands it to the docking context, so nothing here calls
    // ReadPosition. The context holds the positive id of the right dock bar although the bar is
    // floating.
    KtBar* bar = MakeBar("Right", 21);
    EXPECT_EQ(bar->DockContext().lastDockId, kBarDockRight);
    EXPECT_EQ(bar->DockContext().lastFloatPoint, (PfPoint{ 400, 300 }));
    // The negative dock id makes the first layout float the bar at its stored position. The log
    // must hold that one step, with no docking before it.
    bar->InitLayout();
    EXPECT_EQ(WindowOf(*bar).log, (std::vector<std::string>{ "float 400 300" }));
    EXPECT_TRUE(bar->IsFloatingNow());
}

struct DisplayCase {
    const char* stored; // null: none
    bool defaults;
    bool visible;
};

// A stored number decides against the default: 2, 0 and -1 hide a bar whose default is visible.
// With nothing stored the default decides, as the last two cases show.
TEST_F(KtBarTest, OnlyDisplay1Shows)
{
    const DisplayCase cases[] = {
        { "1", false, true }, { "2", true, false }, { "0", true, false }, { "-1", true, false },
        { "a b", false, false }, { nullptr, false, false }, { nullptr, true, true },
    };
    int n = 0;
    for (const DisplayCase& c : cases) {
        const std::string section = "Display" + std::to_string(n++);
        if (c.stored)
            SetValue(section, "Display", c.stored);
        KtBar bar(section.c_str(), 21, nullptr);
        PfPoint floating{ 10, 10 };
        // The last argument is the default visibility, which ReadDisplay falls back to when the
        // section has no Display value.
        bar.SetDefaults(floating, 100, kBarDockTop, c.defaults);
        EXPECT_EQ(bar.ReadDisplay(), c.visible) << (c.stored ? c.stored : "none") << " " << c.defaults;
    }
}

// ---- Writing the position ----------------------------------------------------

TEST_F(KtBarTest, WritingThePositionFromTheDockingContext)
{
    KtBar* bar = MakeBar("Tools", 21);
    // Docks the bar by telling it the result, the way a docking manager would. The new side and
    // rectangle go into the docking context, and WritePosition stores them from there. The fake
    // has no origin for the right side, so the screen coordinates are written unchanged.
    bar->InitLayout();
    // The user docks it at the right, 30 x 400 at (1250, 120) on the screen.
    bar->PaneChanged(kBarDockRight, { 1250, 120, 30, 400 });
    bar->WritePosition(false);
    EXPECT_EQ(Value("Tools", "Edge"), "2");
    EXPECT_EQ(Value("Tools", "DockPosition"), "1250 120");
    EXPECT_EQ(Value("Tools", "DockSize"), "30 400");
    EXPECT_EQ(Value("Tools", "Position"), "310 310");
    EXPECT_EQ(Value("Tools", "MRUWidth"), "100");
    EXPECT_EQ(Value("Tools", "Display"), "1");
    // Then floats it at (500, 600): the edge is negated, the dock stays.
    WindowOf(*bar).FloatAt({ 500, 600 });
    // The id 0 reports a pane that floats. The rectangle updates the floating position alone, so
    // the right dock and its rectangle survive for the next docking, and Edge goes from 2 to -2.
    bar->PaneChanged(0, { 500, 600, 200, 40 });
    bar->WritePosition(false);
    EXPECT_EQ(Value("Tools", "Edge"), "-2");
    EXPECT_EQ(Value("Tools", "Position"), "500 600");
    EXPECT_EQ(Value("Tools", "DockPosition"), "1250 120");
}

TEST_F(KtBarTest, OnlyALaidOutBarWritesItsStateWhenDestroyed)
{
    KtBar* bar = MakeBar("Early", 21);
    // Before InitLayout the docking context doesn't describe a place the user has seen. Writing it
    // here could replace good settings with start values, so nothing is stored.
    bar->DestroyWindow();
    EXPECT_EQ(Value("Early", "Edge"), "<none>");
    bar->Remove();

    KtBar* laidOut = MakeBar("Late", 22);
    laidOut->InitLayout();
    laidOut->DestroyWindow();
    // 4 stands for the top, the factory side, written because the layout has run.
    EXPECT_EQ(Value("Late", "Edge"), "4");
    EXPECT_EQ(Value("Late", "Display"), "1");
    laidOut->Remove();
}

// ---- Creation ----------------------------------------------------------------

TEST_F(KtBarTest, CreationRegistersTheBarAndNamesItsWindow)
{
    SetValue("Hidden", "Display", "0");
    auto* bar = new KtBar("Hidden", kBarIndexFree, nullptr);
    // Asserted and not just expected, since the lines below need the slot and the window. In the
    // style 0x34 the bits 0x10 and 0x20 are the ones taken out, so 0x04 is left and is joined to
    // 0x2800.
    ASSERT_EQ(bar->Create(nullptr, 0x34, 0xF000), 1);
    EXPECT_EQ(bar->GetBarIndex(), 21) << "the first free slot";
    // The window id follows from the slot: 0xE820 + 21 = 0xE835. It can be worked out only after
    // the collection has given out the slot, so registration has to come before the window.
    EXPECT_EQ(g_lastId, 0xE820 + 21);
    EXPECT_EQ(g_lastStyle, 0x42002800u) << "hidden: no visible style";
    EXPECT_EQ(m_bapp->GetBars()->GetBar(21), bar);
    // Tool tips and fly-by stay out of the bar style.
    EXPECT_EQ(bar->GetBarStyle(), 0x2800u | 0x04u);
    EXPECT_EQ(bar->GetDockStyle(), 0xF000u) << "every side";

    auto* shown = new KtBar("Shown", 22, nullptr);
    ASSERT_EQ(shown->Create(nullptr, 0, kCbrsAlignLeft | kCbrsAlignRight | kCbrsFloating), 1);
    EXPECT_EQ(shown->GetDockStyle(), kCbrsAlignLeft | kCbrsAlignRight) << "the sides only";
    // Differs from the hidden bar's style by 0x10000000, the visible bit. With no Display value
    // stored, the bar is created visible.
    EXPECT_EQ(g_lastStyle, 0x52002800u);
    EXPECT_EQ(g_lastId, 0xE820 + 22);
}

TEST_F(KtBarTest, AFailedWindowUnregistersTheBar)
{
    // The bar is registered before its window is asked for, so a failure has to undo the
    // registration. Otherwise the collection would keep a pointer to a bar that lives on this
    // test's stack.
    g_failWindows = true;
    KtBar bar("Fails", kBarIndexFree, nullptr);
    EXPECT_EQ(bar.Create(nullptr, 0, 0), 0);
    EXPECT_EQ(bar.GetBarIndex(), kBarIndexFree) << "asked for a free slot: asks again next time";
    EXPECT_EQ(m_bapp->GetBars()->GetBar(21), nullptr);
    EXPECT_EQ(m_bapp->GetBars()->GetCount(), 0);

    KtBar fixed("Fixed", 6, nullptr);
    EXPECT_EQ(fixed.Create(nullptr, 0, 0), 0);
    // A slot the caller chose stays with the bar after the failure. Only a bar that asked for a
    // free slot goes back to asking.
    EXPECT_EQ(fixed.GetBarIndex(), 6);
    EXPECT_EQ(m_bapp->GetBars()->GetBar(6), nullptr);
}

TEST_F(KtBarTest, CreationWithoutAFreeSlotFails)
{
    std::vector<KtBar*> bars;
    // Slots 21 to 63 are the ones given out to bars without a fixed index. These 43 bars take them
    // all.
    for (int i = 21; i <= 63; ++i)
        bars.push_back(MakeBar(("Full" + std::to_string(i)).c_str(), kBarIndexFree));
    // Counted before the failing call: an unchanged number proves that the slot is looked for
    // before any window is made.
    const size_t windows = g_windows.size();
    KtBar extra("Extra", kBarIndexFree, nullptr);
    EXPECT_EQ(extra.Create(nullptr, 0, 0), 0);
    EXPECT_EQ(extra.GetBarIndex(), kBarIndexFree);
    EXPECT_EQ(g_windows.size(), windows) << "no window for a bar without a slot";
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_NE(m_out.boxes.back().text.find("insufficient memory"), std::string::npos);
}

// ---- Layout and showing ------------------------------------------------------

TEST_F(KtBarTest, TheFirstLayoutDocksAtTheDockPointOnTheScreen)
{
    SetValue("Docked", "DockPosition", "40 0");
    SetValue("Docked", "DockSize", "250 30");
    KtBar* bar = MakeBar("Docked", 21);
    // The stored dock point is relative to the dock bar, while DockAt wants screen coordinates:
    // (40, 0) plus the top origin (0, 50) gives (40, 50). The context keeps the relative point.
    bar->InitLayout();
    // The top dock bar's client starts at (0, 50) on the screen.
    EXPECT_EQ(WindowOf(*bar).log, (std::vector<std::string>{ "dock 59419 40 50 250 30" }));
    EXPECT_EQ(bar->DockContext().lastDockRect, (PfRect{ 40, 0, 250, 30 })) << "in the dock bar's coordinates";
    EXPECT_EQ(bar->GetLayoutFlags() & kBarLaidOut, kBarLaidOut);
    EXPECT_TRUE(bar->HasSavedState());
}

TEST_F(KtBarTest, AHiddenDockedBarIsDockedWhenFirstShown)
{
    SetValue("Later", "Display", "0");
    SetValue("Later", "Edge", "1");
    SetValue("Later", "DockPosition", "0 10");
    SetValue("Later", "DockSize", "30 300");
    KtBar* bar = MakeBar("Later", 21);
    FakeWindow& window = WindowOf(*bar);
    // The fake starts out shown whatever style it was made with, so the hidden state has to be set
    // by hand to agree with the stored Display value.
    window.shown = false;
    bar->InitLayout();
    EXPECT_TRUE(window.log.empty()) << "not docked while hidden";
    // Returns the new visibility. Showing makes up for the docking that InitLayout left out, at
    // (0, 10) + (0, 80) = (0, 90), and the flag has the new Display value written.
    EXPECT_TRUE(bar->ShowHide(true, kBarShowWrite));
    // The left dock bar's client starts at (0, 80).
    EXPECT_EQ(window.log, (std::vector<std::string>{ "dock 59420 0 90 30 300" }));
    EXPECT_TRUE(window.shown);
    EXPECT_EQ(Value("Later", "Display"), "1");
    EXPECT_FALSE(bar->ShowHide(false, 0));
    EXPECT_EQ(Value("Later", "Display"), "1") << "written only with flag 0x1";
}

TEST_F(KtBarTest, TheDockLocationComesFromTheDockBar)
{
    KtBar* bar = MakeBar("Where", 21);
    FakeWindow& window = WindowOf(*bar);
    const struct {
        int dockId;
        int location;
        bool vertical;
    } cases[] = { { kBarDockLeft, 1, true }, { kBarDockRight, 2, true }, { kBarDockTop, 3, false },
        { kBarDockBottom, 4, false }, { 0, 0, false } };
    for (const auto& c : cases) {
        window.dockId = c.dockId;
        EXPECT_EQ(bar->GetDockLocation(), c.location) << c.dockId;
        EXPECT_EQ(bar->IsDockedVert(), c.vertical) << c.dockId;
    }
    // The left dock id is left in place on purpose. The fake reports dock bar 0 while it floats,
    // so the location must be 0 and not the 1 for left.
    window.floating = true;
    window.dockId = kBarDockLeft;
    EXPECT_EQ(bar->GetDockLocation(), 0);
}

TEST_F(KtBarTest, EnableCloseReachesTheFloatingFrame)
{
    KtBar* bar = MakeBar("Close", 21);
    bar->EnableClose(false);
    EXPECT_FALSE(WindowOf(*bar).closeBox);
    EXPECT_FALSE(bar->IsCloseEnabled());
    bar->EnableClose(true);
    EXPECT_TRUE(WindowOf(*bar).closeBox);
}

TEST_F(KtBarTest, RemoveHidesUnregistersAndDeletes)
{
    KtBar* bar = MakeBar("Gone", 21);
    // Taken before Remove, which deletes the bar. From then on the test may use the window and the
    // collection, but not the bar pointer.
    FakeWindow& window = WindowOf(*bar);
    bar->Remove();
    EXPECT_FALSE(window.shown);
    EXPECT_EQ(window.destroyed, 1);
    EXPECT_EQ(m_bapp->GetBars()->GetBar(21), nullptr);
    EXPECT_EQ(m_bapp->GetBars()->GetCount(), 0);
}

TEST_F(KtBarTest, ABarDeletedByItsOwnerLeavesTheCollection)
{
    KtBar* bar = MakeBar("Owned", 22);
    FakeWindow& window = WindowOf(*bar);
    // The destructor has to take the bar out of its slot. If it didn't, the collection would keep
    // a dangling pointer and delete the bar a second time in TearDown.
    delete bar;
    EXPECT_EQ(m_bapp->GetBars()->GetBar(22), nullptr);
    EXPECT_EQ(window.destroyed, 1) << "its window goes with it";
}

TEST_F(KtBarTest, TheCollectionDeletesItsBarsWithTheirWindows)
{
    KtBar* bar = MakeBar("Kept", 23);
    FakeWindow& window = WindowOf(*bar);
    // Dropping the collection deletes its bars, and their windows are destroyed with them.
    // TearDown resets the same pointer again, which does nothing once it is empty.
    m_bapp->m_bars.reset();
    EXPECT_EQ(window.destroyed, 1);
}

// ---- The frame ---------------------------------------------------------------

struct InsetCase {
    const char* name;
    int dockId;
    bool flat;
    bool side, bottom;
    // Left, top, right and bottom. A flat frame has 1 on each side and 6 where the gripper is: at
    // the left when docked top or bottom, at the top when docked left or right. A frame that isn't
    // flat has 2 all round.
    KtBarInsets insets;
};

TEST_F(KtBarTest, TheFrameInsets)
{
    // Each sizer adds 6 to its side. With both, the flat frame at the top goes from 1 to 7 at the
    // right and at the bottom. The side sizer of a bar docked right goes to its left, so that
    // inset becomes 7. Floating gives zero insets even with both sizers on.
    const InsetCase cases[] = {
        { "top, flat", kBarDockTop, true, false, false, { 6, 1, 1, 1 } },
        { "left, flat", kBarDockLeft, true, false, false, { 1, 6, 1, 1 } },
        { "right, flat", kBarDockRight, true, false, false, { 1, 6, 1, 1 } },
        { "top, not flat", kBarDockTop, false, false, false, { 2, 2, 2, 2 } },
        { "top with both sizers", kBarDockTop, true, true, true, { 6, 1, 7, 7 } },
        { "right with the side sizer", kBarDockRight, true, true, false, { 7, 6, 1, 1 } },
        { "left with the side sizer", kBarDockLeft, false, true, false, { 2, 2, 8, 2 } },
        { "floating", 0, true, true, true, { 0, 0, 0, 0 } },
    };
    int n = 0;
    for (const InsetCase& c : cases) {
        ++n;
        KtBar* bar = MakeBar(("Inset" + std::to_string(n)).c_str(), 21 + n);
        if (c.dockId) {
            // Two steps that belong together: the fake takes the place, then PaneChanged tells the
            // bar about it. The frame tests below set up their docked bars the same way.
            WindowOf(*bar).DockAt(c.dockId, { 0, 0, 100, 30 });
            bar->PaneChanged(c.dockId, { 0, 0, 100, 30 });
        } else {
            WindowOf(*bar).FloatAt({ 0, 0 });
            bar->PaneChanged(0, { 0, 0, 100, 30 });
        }
        bar->EnableSizers(c.side, c.bottom);
        KtBarFrameLook look;
        look.flatControls = c.flat;
        EXPECT_EQ(bar->NcInsets(look), c.insets) << c.name;
    }
}

TEST_F(KtBarTest, BeforeItIsDockedTheDockBarIdDecidesTheFrame)
{
    // Without Create there is no window to ask about its place, so the frame follows from the dock
    // bar id in the defaults. The negative id of the second part counts as floating.
    KtBar left("Unplaced", 21, nullptr);
    PfPoint at{ 0, 0 };
    left.SetDefaults(at, 100, kBarDockLeft, true);
    EXPECT_EQ(left.NcInsets(KtBarFrameLook{}), (KtBarInsets{ 1, 6, 1, 1 }));
    left.SetDefaults(at, 100, -kBarDockLeft, true);
    EXPECT_EQ(left.NcInsets(KtBarFrameLook{}), (KtBarInsets{})) << "floating";
}

struct HitCase {
    const char* name;
    int dockId;
    bool side, bottom;
    PfPoint point;
    int code;
};

TEST_F(KtBarTest, HitCodes)
{
    // The window at (100, 200) - (300, 240).
    const PfRect rect{ 100, 200, 200, 40 };
    const HitCase cases[] = {
        { "no sizers", kBarDockTop, false, false, { 299, 239 }, kHitClient },
        { "bottom strip top row", kBarDockTop, false, true, { 150, 232 }, kHitBottom },
        { "bottom strip last row", kBarDockTop, false, true, { 150, 237 }, kHitBottom },
        { "below the bottom strip", kBarDockTop, false, true, { 150, 238 }, kHitClient },
        { "above the bottom strip", kBarDockTop, false, true, { 150, 231 }, kHitClient },
        { "right strip", kBarDockLeft, true, false, { 292, 210 }, kHitRight },
        { "right strip end", kBarDockLeft, true, false, { 297, 210 }, kHitRight },
        { "right of the strip", kBarDockLeft, true, false, { 298, 210 }, kHitClient },
        { "left of the strip", kBarDockLeft, true, false, { 291, 210 }, kHitClient },
        { "docked right: the left strip", kBarDockRight, true, false, { 98, 210 }, kHitLeft },
        { "docked right: the left strip end", kBarDockRight, true, false, { 103, 210 }, kHitLeft },
        { "docked right: inside", kBarDockRight, true, false, { 104, 210 }, kHitClient },
        { "docked right: no right strip", kBarDockRight, true, false, { 295, 210 }, kHitClient },
        { "both: the bottom wins", kBarDockLeft, true, true, { 295, 235 }, kHitBottom },
    };
    int n = 0;
    for (const HitCase& c : cases) {
        ++n;
        KtBar* bar = MakeBar(("Hit" + std::to_string(n)).c_str(), 21 + n);
        WindowOf(*bar).DockAt(c.dockId, rect);
        bar->PaneChanged(c.dockId, rect);
        bar->EnableSizers(c.side, c.bottom);
        // The rectangle is passed in screen coordinates like the point, so the result depends on
        // the dock side and the sizers and not on a window position the bar would have to look up.
        EXPECT_EQ(bar->HitTest(c.point, rect), c.code) << c.name;
    }
}

TEST_F(KtBarTest, TheHorizontalGripperStrokes)
{
    KtBar* bar = MakeBar("Strokes", 21);
    WindowOf(*bar).DockAt(kBarDockTop, { 0, 0, 100, 30 });
    bar->PaneChanged(kBarDockTop, { 0, 0, 100, 30 });
    using K = KtBarStroke::Kind;
    using C = KtBarStroke::Colour;
    // w 100, h 30: right 99, bottom 29.
    const std::vector<KtBarStroke> expected = {
        { K::Line, C::Highlight, { { 0, 29 }, { 0, 0 }, { 99, 0 } }, {} },
        { K::Line, C::Shadow, { { 99, 0 }, { 99, 29 }, { -1, 29 } }, {} },
        { K::Line, C::Face, { { 2, 1 }, { 2, 28 } }, {} },
        { K::Line, C::Face, { { 1, 1 }, { 1, 28 }, { 6, 28 } }, {} },
        { K::Line, C::Face, { { 2, 1 }, { 6, 1 } }, {} },
        { K::Line, C::Face, { { 4, 3 }, { 4, 27 } }, {} },
        { K::Line, C::Highlight, { { 3, 27 }, { 3, 2 }, { 5, 2 } }, {} },
        { K::Line, C::Shadow, { { 5, 2 }, { 5, 27 }, { 2, 27 } }, {} },
    };
    // Comparing the lists checks the order too. It matters because later strokes paint over
    // earlier ones: the face lines cover part of the frame before the gripper's highlight and
    // shadow are drawn. The default look has flat controls.
    EXPECT_EQ(bar->NcStrokes(100, 30, KtBarFrameLook{}), expected);
    KtBarFrameLook plain;
    plain.flatControls = false;
    // Without flat controls the whole frame is one etched rectangle of the window's size, with no
    // separate gripper.
    EXPECT_EQ(bar->NcStrokes(100, 30, plain),
        (std::vector<KtBarStroke>{ { K::Etched, C::Face, {}, { 0, 0, 100, 30 } } }));
}

TEST_F(KtBarTest, TheFlatMenuGripperIsDottedNearItsMiddle)
{
    KtBar* bar = MakeBar("Dots", 21);
    WindowOf(*bar).DockAt(kBarDockLeft, { 0, 0, 30, 200 });
    bar->PaneChanged(kBarDockLeft, { 0, 0, 30, 200 });
    KtBarFrameLook look;
    look.flatMenus = true;
    const std::vector<KtBarStroke> strokes = bar->NcStrokes(30, 200, look);
    // The frame without its shadow, two face lines, then one short line per
    // column from 2 to 27; the middle is (0 + 29 + 1) / 2 = 15.
    ASSERT_EQ(strokes.size(), 1u + 2u + 26u);
    std::string pattern;
    for (size_t i = 3; i < strokes.size(); ++i) {
        // The three strokes in front shift the index: stroke 3 is column 2, and stroke 28, the
        // last, is column 27.
        EXPECT_EQ(strokes[i].points.front().x, static_cast<int>(i) - 1);
        EXPECT_EQ(strokes[i].points.front().y, 3);
        EXPECT_EQ(strokes[i].points.back().y, 6);
        // One letter for each column makes a wrong column easy to see in a failed comparison.
        // Column 8 is 7 away from the middle, odd and near enough, so it is S. Column 6 is 9 away,
        // odd but too far, so it is a dot.
        pattern += strokes[i].colour == KtBarStroke::Colour::Shadow ? 'S' : '.';
    }
    // Columns 2..27: shadow where |x - 15| is odd and at most 8, that is
    // at 8, 10, ..., 22.
    EXPECT_EQ(pattern, "......S.S.S.S.S.S.S.S.....");
}

TEST_F(KtBarTest, TheSizerStripsArePaintedWhereTheyAre)
{
    KtBar* bar = MakeBar("Sizers", 21);
    WindowOf(*bar).DockAt(kBarDockRight, { 0, 0, 120, 300 });
    bar->PaneChanged(kBarDockRight, { 0, 0, 120, 300 });
    bar->EnableSizers(true, true);
    const std::vector<KtBarStroke> strokes = bar->NcStrokes(120, 300, KtBarFrameLook{});
    // The sizers come first in the list and the gripper's strokes follow. Only the first three are
    // checked, so changes to the gripper don't break this test.
    ASSERT_GE(strokes.size(), 3u);
    using K = KtBarStroke::Kind;
    EXPECT_EQ(strokes[0].kind, K::Fill);
    // The strip starts 8 rows above the end, 300 - 8 = 292. The raised part on top of it is 2
    // smaller in both directions, 115 x 5, which leaves a flat margin at the right and below.
    EXPECT_EQ(strokes[0].rect, (PfRect{ 2, 292, 117, 7 }));
    EXPECT_EQ(strokes[1].kind, K::Raised);
    EXPECT_EQ(strokes[1].rect, (PfRect{ 2, 292, 115, 5 }));
    EXPECT_EQ(strokes[2].kind, K::Fill);
    EXPECT_EQ(strokes[2].rect, (PfRect{ -1, 0, 9, 294 })) << "docked right: at the left, ending above the bottom strip";
}

TEST_F(KtBarTest, TheGripperArea)
{
    KtBar* bar = MakeBar("Grip", 21);
    WindowOf(*bar).DockAt(kBarDockTop, { 0, 0, 100, 30 });
    bar->PaneChanged(kBarDockTop, { 0, 0, 100, 30 });
    // Across the left, 7 wide, in client coordinates (the client starts 6
    // pixels right and one down).
    EXPECT_EQ(bar->GripperRect(100, 30, KtBarFrameLook{}), (PfRect{ -6, -1, 7, 29 }));
    WindowOf(*bar).DockAt(kBarDockLeft, { 0, 0, 30, 100 });
    bar->PaneChanged(kBarDockLeft, { 0, 0, 30, 100 });
    EXPECT_EQ(bar->GripperRect(30, 100, KtBarFrameLook{}), (PfRect{ -1, -6, 29, 7 }));
    WindowOf(*bar).FloatAt({ 0, 0 });
    bar->PaneChanged(0, { 0, 0, 30, 100 });
    EXPECT_EQ(bar->GripperRect(30, 100, KtBarFrameLook{}), (PfRect{}));
}

// ---- The sizing drag ---------------------------------------------------------

TEST_F(KtBarTest, ASizingDragThatEndsWhereItStartedChangesNothing)
{
    KtBar* bar = MakeBar("Size", 21);
    // The size the drag starts from. It equals the docked rectangle, so a drag that ends at its
    // starting point has no difference to apply.
    bar->SetDockSize({ 120, 300 });
    FakeWindow& window = WindowOf(*bar);
    window.DockAt(kBarDockLeft, { 0, 100, 120, 300 });
    bar->PaneChanged(kBarDockLeft, { 0, 100, 120, 300 });
    // DockAt above has already written to the log. Cleared, it shows only what the drag does.
    window.log.clear();
    bar->OnNcLButtonDown(kHitRight, { 118, 200 });
    EXPECT_TRUE(window.captured);
    ASSERT_EQ(window.outlines.size(), 1u);
    EXPECT_EQ(window.outlines[0], (PfRect{ 0, 100, 120, 300 }));
    // The outline follows the distance from the pressed point and not the pointer itself: 150 -
    // 118 = 32, so the width becomes 120 + 32 = 152.
    bar->OnMouseMove({ 150, 200 });
    EXPECT_EQ(window.outlines.back(), (PfRect{ 0, 100, 152, 300 }));
    bar->OnMouseMove({ 118, 200 });
    // True means that a drag was running and has ended, even though no size changed. The empty log
    // shows that the window wasn't docked again.
    EXPECT_TRUE(bar->OnLButtonUp({ 118, 200 }));
    EXPECT_FALSE(window.captured);
    EXPECT_TRUE(window.log.empty());
    EXPECT_EQ(bar->DockContext().lastDockRect, (PfRect{ 0, 100, 120, 300 }));
}

TEST_F(KtBarTest, ASizingDragMovesTheEdgeAndDocksAgain)
{
    KtBar* bar = MakeBar("Wider", 21);
    bar->SetDockSize({ 120, 300 });
    FakeWindow& window = WindowOf(*bar);
    window.DockAt(kBarDockRight, { 1100, 100, 120, 300 });
    bar->PaneChanged(kBarDockRight, { 1100, 100, 120, 300 });
    window.log.clear();
    // The left strip of a bar docked right: dragging left widens it.
    bar->OnNcLButtonDown(kHitLeft, { 1101, 200 });
    // 40 pixels to the left: x goes from 1100 to 1060 and the width from 120 to 160, so the right
    // edge stays at 1220. Moving x without the width would pull the bar away from its dock.
    bar->OnMouseMove({ 1061, 200 });
    EXPECT_EQ(window.outlines.back(), (PfRect{ 1060, 100, 160, 300 })) << "keeps the right edge";
    EXPECT_TRUE(bar->OnLButtonUp({ 1061, 200 }));
    EXPECT_EQ(window.log, (std::vector<std::string>{ "dock 59421 1060 100 160 300" }));
    // The docking context and the bar's dock size must both take the new width. The context is
    // what the position is written from, and the size is where the next drag starts.
    EXPECT_EQ(bar->DockContext().lastDockRect.width, 160);
    EXPECT_EQ(bar->GetDockSize(), (KtBarSize{ 160, 300 })) << "the committed size";
    EXPECT_FALSE(bar->OnMouseMove({ 1000, 200 })) << "the drag is over";
}

TEST_F(KtBarTest, LosingTheCaptureEndsTheDrag)
{
    KtBar* bar = MakeBar("Lost", 21);
    bar->OnNcLButtonDown(kHitBottom, { 10, 29 });
    EXPECT_EQ(bar->SizingHitCode(), kHitBottom);
    // The capture can go to another window in the middle of a drag. The drag is given up without a
    // commit, its outline is removed once, and a later button release is no longer the bar's.
    bar->OnCaptureChanged();
    EXPECT_EQ(bar->SizingHitCode(), 0);
    EXPECT_EQ(WindowOf(*bar).outlinesHidden, 1);
    EXPECT_FALSE(bar->OnLButtonUp({ 10, 80 }));
    // Other hit codes start no drag.
    bar->OnNcLButtonDown(kHitClient, { 10, 10 });
    EXPECT_EQ(bar->SizingHitCode(), 0);
}

TEST_F(KtBarTest, MovingTheWindowMarksTheBarsMoved)
{
    KtBar* bar = MakeBar("Moved", 21);
    // Cleared first so that the bit checked below can only come from OnWindowPosChanging and not
    // from making the bar.
    m_bapp->m_state = 0;
    bar->OnWindowPosChanging();
    EXPECT_EQ(m_bapp->m_state & kAppStateBarsMoved, kAppStateBarsMoved);
    // The first argument shows and the second hides. With both false the visibility stays as it
    // is, and the third has the docked window painted again.
    bar->OnWindowPosChanged(false, true, false);
    EXPECT_FALSE(bar->IsVisible());
    bar->OnWindowPosChanged(true, false, false);
    EXPECT_TRUE(bar->IsVisible());
    WindowOf(*bar).DockAt(kBarDockTop, { 0, 0, 10, 10 });
    bar->OnWindowPosChanged(false, false, true);
    EXPECT_EQ(WindowOf(*bar).invalidated, 1);
}

// ---- The context menu --------------------------------------------------------

struct MenuCase {
    const char* name;
    uint32_t appFlags;
    bool customizable;
    int extra;
    // The expected ids in order, with 0 where a separator stands. The bars in the list have 530
    // plus their slot, so bars 1 and 2 are 531 and 532.
    std::vector<int> ids;
};

TEST_F(KtBarTest, TheContextMenu)
{
    KtBar* one = MakeBar("One", 1);
    KtBar* two = MakeBar("Two", 2);
    // The menu lists the slots below the count, and bars with a fixed slot are made here without
    // relying on Create to raise it. 3 covers slots 0 to 2.
    m_bapp->GetBars()->SetCount(3);
    (void)one;
    const MenuCase cases[] = {
        { "plain", 0, false, 0, { 39, 0, 531, 532, 0, 36 } },
        { "customizable with an extra command", 0, true, 77, { 39, 0, 531, 532, 0, 36, 58, 0, 77 } },
        { "the drawing programs' flag", kAppFlagNoBarList, true, 0, { 36 } },
        { "the drawing programs' flag with an extra command", kAppFlagNoBarList, false, 77, { 36, 0, 77 } },
    };
    // The menu items are gathered on the active command, so one has to be running for the menu to
    // be built.
    StartCommand(200);
    for (const MenuCase& c : cases) {
        m_bapp->flags = c.appFlags;
        two->SetCustomizable(c.customizable);
        two->SetExtraCommand(c.extra);
        m_menu.ids.clear();
        EXPECT_TRUE(two->AppendContextMenu(0)) << c.name;
        EXPECT_EQ(m_menu.ids, c.ids) << c.name;
    }
}

TEST_F(KtBarTest, TheFirstItemTakesTheBreakFlags)
{
    KtBar* bar = MakeBar("Breaks", 1);
    m_bapp->GetBars()->SetCount(2);
    StartCommand(200);
    KtCmd* active = m_stack.GetActiveCommand();
    // Kept while the menu is built: the item list is given up when shown.
    struct Keep : MenuHost {
        int TrackContextMenu(PfWindow*, const std::vector<KtCmdMenuItem>&, int, int) override
        {
            // Read from inside the call because the item list carries the flags, which the ids
            // kept by MenuHost don't, and because it no longer exists once AppendContextMenu has
            // returned.
            items = KtViewsActiveCommand()->ContextMenuItems();
            return 0;
        }
        std::vector<KtCmd::ContextItem> items;
    } keep;
    KtSetCmdHost(&keep);
    bar->AppendContextMenu(0x61);
    // keep is a local object, so the shared host must stop pointing to it. This comes before the
    // ASSERT below, which may leave the test early.
    KtSetCmdHost(&m_menu);
    ASSERT_GE(keep.items.size(), 3u);
    EXPECT_EQ(keep.items[0].id, 39);
    // 0x61 is reduced to 0x60: only the break bits are passed on, and the low bit is dropped.
    EXPECT_EQ(keep.items[0].flags, 0x60u);
    EXPECT_EQ(keep.items[2].id, 531);
    EXPECT_EQ(keep.items[2].flags & 0x60u, 0u) << "the bar list gets no break flags";
    EXPECT_EQ(keep.items[2].flags & 0x08u, 0x08u) << "the visible bar is checked";
    (void)active;
}

TEST_F(KtBarTest, NoContextMenuDuringTheModalDialogCommand)
{
    KtBar* bar = MakeBar("Modal", 1);
    // Command 30 is the one that runs while a modal dialog is open. Both ways to the menu are
    // tried, and the host must not be asked to show anything.
    StartCommand(30);
    EXPECT_FALSE(bar->AppendContextMenu(0));
    bar->OnContextMenu();
    EXPECT_EQ(m_menu.shown, 0);
}

TEST_F(KtBarTest, TheChosenMenuCommandComesBackToTheBar)
{
    KtBar* bar = MakeBar("Chosen", 1);
    m_bapp->GetBars()->SetCount(2);
    StartCommand(200);
    // The host returns this id as the user's choice, and OnContextMenu runs it as a command of the
    // bar. Hiding by menu also writes the setting, so the bar stays hidden the next time.
    m_menu.choose = kCmdBarHide;
    bar->OnContextMenu();
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_EQ(Value("Chosen", "Display"), "0");
}

// ---- Commands ----------------------------------------------------------------

TEST_F(KtBarTest, TheBarListCommandsToggleTheirBars)
{
    KtBar* first = MakeBar("First", 1);
    KtBar* third = MakeBar("Third", 3);
    m_bapp->GetBars()->SetCount(4);
    // 533 - 530 is slot 3, so the command reaches another bar than the one that received it. Each
    // call turns the visibility around, starting from visible.
    EXPECT_TRUE(first->OnCommand(533, 0));
    EXPECT_FALSE(third->IsVisible());
    EXPECT_EQ(Value("Third", "Display"), "0");
    EXPECT_TRUE(first->OnCommand(533, 0));
    EXPECT_TRUE(third->IsVisible());
    // Slot 2 is empty below the count; slot 10 lies above it: nothing.
    EXPECT_TRUE(first->OnCommand(532, 0));
    EXPECT_TRUE(first->OnCommand(540, 0));
    // 594 gives slot 64, one past the last slot, 63. Ids from the bar list are used up by the bar
    // even when their slot is empty or out of range, so none of them is posted to the main window.
    EXPECT_TRUE(first->OnCommand(594, 0));
    EXPECT_TRUE(m_road.posted.empty());
    EXPECT_TRUE(first->IsVisible());
}

TEST_F(KtBarTest, OtherCommandsGoToTheMainWindow)
{
    KtBar* bar = MakeBar("Post", 1);
    // The code 3 in the upper half has to arrive with the id, because the posted value is compared
    // as a whole.
    EXPECT_TRUE(bar->OnCommand(245 | (3u << 16), 0));
    // Reported as handled but not posted: the list below has no entry for 46.
    EXPECT_TRUE(bar->OnCommand(46, 0)) << "button sizes: the tool boxes'";
    EXPECT_TRUE(bar->OnCommand(0xE100, 0));
    EXPECT_EQ(m_road.posted, (std::vector<uint32_t>{ Posted(245, 3), Posted(0xE100) }));
}

TEST_F(KtBarTest, ContextHelpShowsHelpForCommandsFrom32)
{
    KtBar* bar = MakeBar("Help", 1);
    // Showing the help ends context-help mode.
    m_bapp->m_helpMode = true;
    EXPECT_TRUE(bar->OnCommand(245, 0));
    EXPECT_FALSE(m_bapp->m_helpMode) << "the help was shown";
    // Switched on again before each case, since showing help turns the mode off.
    m_bapp->m_helpMode = true;
    EXPECT_TRUE(bar->OnCommand(kCmdBarHide, 0));
    EXPECT_TRUE(bar->IsVisible()) << "39 is not run in help mode";
    EXPECT_TRUE(m_road.posted.empty());
    m_bapp->m_helpMode = true;
    EXPECT_TRUE(bar->OnCommand(31, 0));
    // Ids below 32 are left out of context help. The command is posted and the mode stays on,
    // waiting for one that has help.
    EXPECT_EQ(m_road.posted, (std::vector<uint32_t>{ Posted(31) })) << "ids below 32 still run";
    EXPECT_TRUE(m_bapp->m_helpMode);
    // With this flag commands run even in help mode, so 245, which showed help above, is now
    // posted.
    m_bapp->flags = kAppFlagHelpRunsCommands;
    EXPECT_TRUE(bar->OnCommand(245, 0));
    EXPECT_EQ(m_road.posted.back(), Posted(245));
    m_bapp->m_helpMode = false;
}

TEST_F(KtBarTest, HelpOnAControlAsksTheMainWindow)
{
    KtBar* bar = MakeBar("HelpKey", 1);
    // Neither an id of 0 nor a call with true as the second argument leads to a request. The same
    // id 5 with false posts one, and it is the fixed help command and not the control's own id.
    bar->OnHelp(0, false);
    bar->OnHelp(5, true);
    EXPECT_TRUE(m_road.posted.empty());
    bar->OnHelp(5, false);
    EXPECT_EQ(m_road.posted, (std::vector<uint32_t>{ Posted(0xE146) }));
}

TEST_F(KtBarTest, AStyleChangeRecomputesTheFrameOnlyWithASizer)
{
    KtBar* bar = MakeBar("Style", 1);
    bar->SetBarStyle(kCbrsAlignLeft);
    EXPECT_EQ(WindowOf(*bar).frameChanges, 0);
    // Switching on a sizer doesn't touch the frame by itself here: the count of 1 below comes from
    // the style change alone.
    bar->EnableSizers(false, true);
    bar->SetBarStyle(kCbrsAlignTop);
    EXPECT_EQ(WindowOf(*bar).frameChanges, 1);
}

TEST_F(KtBarTest, BringingAFloatingBarToTheTop)
{
    KtBar* bar = MakeBar("Raise", 1);
    bar->BringBarToTop();
    EXPECT_EQ(WindowOf(*bar).raised, 0) << "docked: nothing";
    // The bar floats now, but there is still no main frame that could be the active one, so the
    // frame isn't raised over other programs' windows.
    WindowOf(*bar).FloatAt({ 5, 5 });
    bar->BringBarToTop();
    EXPECT_EQ(WindowOf(*bar).raised, 0) << "no main frame: not the active program";
}

} // namespace
