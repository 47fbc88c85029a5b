// The application's collection of bars: slots and the count, lookups, the
// calls handed to every bar, hiding all, the bar list and the start-up
// layout. Headless: the bars' windows are doubles.
#include "core/bars/KtBars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppBars.h"
#include "core/bars/CAD_CmdButtonBitmap.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtBar_Tool.h"
#include "core/bars/KtBarsInstall.h"
#include "core/commands/KtCmd.h"
#include "core/util/KtAppCommands.h"
#include "core/util/KtCmdFlags.h"
#include "tests/support/kt2/KtTestApp.h"
// The bar metrics measure the bar font with Pango, whose caches stay.
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// A bar window that only remembers where it was put.
class FakeWindow : public KtBarWindow {
public:
    wxWindow* Handle() const override { return nullptr; }
    void SetText(const std::string&, bool) override {}
    bool IsShown() const override { return shown; }
    // A floating window counts as having a dock bar although its id stays 0: with floating set and
    // dockId 0 this answers true while DockBarId() answers 0 and DockBarOrigin() fails.
    bool HasDockBar() const override { return dockId != 0 || floating; }
    bool IsFloating() const override { return floating; }
    int DockBarId() const override { return dockId; }
    PfRect WindowRect() const override { return rect; }
    // The id asked for is ignored; success depends on the double's own dockId. The origin is (0,
    // 0), so no offset enters the rectangles that the relayout test compares.
    bool DockBarOrigin(int, PfPoint& origin) const override
    {
        origin = {};
        return dockId != 0;
    }
    // Set by the test. It stands apart from rect, so a test can tell whether the dock bar's length
    // or the bar's own width was used.
    int DockBarLength() const override { return length; }
    void ShowBar(bool show, bool) override { shown = show; }
    // Sets the flag alone: dockId and rect keep their values, so a window that was docked before
    // still reports its old dock id.
    void FloatAt(PfPoint) override { floating = true; }
    // Keeps the last place in rect and the whole history in docks. Calls a test makes itself to
    // set the scene are in that history too, so one entry can mean that the collection moved
    // nothing. The floating flag is left as it was.
    void DockAt(int id, const PfRect& at) override
    {
        dockId = id;
        rect = at;
        docks.push_back(at);
    }
    void SetCloseBox(bool) override {}
    void RaiseFloating() override {}
    void FrameChanged() override {}
    void Invalidate() override { ++repaints; }
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    void ShowOutline(const PfRect&) override {}
    void HideOutline() override {}
    // The windows belong to the test, as a bar's window belongs to its
    // parent window.
    void DestroyBarWindow() override { destroyed = true; }

    // Marked instead of freed, because g_windows owns the object and would otherwise delete it a
    // second time.
    bool destroyed = false;
    bool shown = true;
    bool floating = false;
    int dockId = 0;
    int length = 0;
    PfRect rect{};
    int repaints = 0;
    std::vector<PfRect> docks;
};

// Owns the doubles while the bars hold plain pointers to them. It may be emptied only once the
// bars that use them are gone, which is why TearDown ends the application first.
std::vector<std::unique_ptr<FakeWindow>> g_windows;

// The pointer handed out stays valid while further windows are made: when the vector grows it
// moves the unique_ptrs, not the windows they point to.
KtBarWindow* MakeFakeWindow(KtBar&, wxWindow*, uint32_t, int)
{
    g_windows.push_back(std::make_unique<FakeWindow>());
    return g_windows.back().get();
}

// What the bars were told, in order, as "section call".
std::vector<std::string> g_calls;

// Its overrides write to g_calls and, InitLayout aside, do not go on to KtBar, so a test sees what
// the collection asked for without the effects of the real calls. Tests clear g_calls after their
// set-up so that only the calls under test remain.
class RecordingBar : public KtBar {
public:
    // The name is passed as null; the bar list test then expects the section as the text of a bar
    // that was given no name later.
    RecordingBar(const char* section, int index, bool controls = false)
        : KtBar(section, index, nullptr), m_controls(controls)
    {
    }
    bool IsControlBar() override { return m_controls; }
    bool ShowHide(bool show, uint32_t flags) override
    {
        g_calls.push_back(std::string(GetSection()) + (show ? " show " : " hide ") + std::to_string(flags));
        // Keeps IsVisible() in step with the call, since the base is not called. The window double
        // is not told, so its shown flag does not follow.
        SetVisibleFlag(show);
        return show;
    }
    bool UpdateState(unsigned flags) override
    {
        g_calls.push_back(std::string(GetSection()) + " state " + std::to_string(flags));
        return true;
    }
    // The drawing is compared with null and not used further, so the tests need no real one.
    void UpdateDrawing(KtDwg* drawing) override
    {
        g_calls.push_back(std::string(GetSection()) + (drawing ? " drawing" : " no drawing"));
    }
    void OnTableChange(int table, int row, KtDwg*) override
    {
        g_calls.push_back(std::string(GetSection()) + " table " + std::to_string(table) + " " + std::to_string(row));
    }
    void InitLayout() override
    {
        // Noted before the base call, so the list gives the order in which the collection started
        // the layouts.
        g_calls.push_back(std::string(GetSection()) + " layout");
        KtBar::InitLayout();
    }
    // Changes the flag without an entry in g_calls, so a test can begin with a hidden bar and
    // still compare the whole list.
    void Hide() { SetVisibleFlag(false); }
    // Sets the start-up values that InitLayout works from and moves no window. Visibility is
    // passed back as it stands. A negative id stands for a floating bar, as the layout test uses
    // it.
    void Dock(int id, PfPoint point)
    {
        PfPoint floating{ 0, 0 };
        SetDefaults(floating, point, 100, id, IsVisible());
    }

private:
    bool m_controls;
};

// A tool box whose sizes are fixed: 40 across, 30 down per set.
class SizedTools : public KtBar_Tool {
public:
    using KtBar_Tool::KtBar_Tool;
    // The answer depends on the number of sets alone, not on the length or mode asked: three sets
    // give 120 by 90. The two sides differ so that a test can see which of them the relayout took.
    KtBarSize CalcDynamicLayout(int length, uint32_t mode) override
    {
        modes.push_back(mode);
        lengths.push_back(length);
        return { 40 * GetCtlCount(), 30 * GetCtlCount() };
    }
    // Filled together with lengths, one entry per call, so the same index in both describes the
    // same request. Both stay empty if the box was not asked.
    std::vector<uint32_t> modes;
    std::vector<int> lengths;
};

// The application, whose collection comes from a layer that makes only the
// collection.
class CollectionLayer : public KtAppBarLayer {
public:
    std::shared_ptr<KtBars> NewBars() override { return std::make_shared<KtBars>(); }
};

class BarsApp : public KtApp {
public:
    void SetAppFlags(uint32_t flags) { m_appFlags = flags; }
};

// Puts a collection-only layer, a fresh application and the window maker in place of whatever was
// set, and gives the former ones back afterwards. Tests that need the application's collection use
// Bars() and Made(); those about slots alone build a KtBars of their own.
class KtBarsTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        g_calls.clear();
        // Set before the application is made, so that its collection comes from this layer.
        m_layerBefore = KtSetAppBarLayer(&m_layer);
        // Clearing the commands returns the former ones for TearDown, and leaves none set while
        // the new application is being built.
        m_commandsBefore = KtSetAppCommands(nullptr);
        m_app = std::make_unique<BarsApp>();
        KtSetAppCommands(m_app.get());
        // Has to be in place before the first Made(), whose Create() asks the maker for a window
        // that WindowOf() then takes to be a FakeWindow.
        m_makerBefore = KtSetBarWindowMaker(&MakeFakeWindow);
    }
    void TearDown() override
    {
        // First of all, because ending the application deletes the bars its collection holds, and
        // their window doubles must still exist then. Only after that can g_windows be emptied.
        m_app.reset();
        g_windows.clear();
        KtSetAppCommands(m_commandsBefore);
        KtSetAppBarLayer(m_layerBefore);
        KtSetBarWindowMaker(m_makerBefore);
        KtUtilTest::TearDown();
    }
    // The reference ends with m_app; a test that resets the application must not use one it took
    // before.
    KtBars& Bars() { return *m_app->GetBars(); }
    // A bar of the application's collection, made as a window.
    template <class Bar = RecordingBar, class... Args>
    Bar* Made(const char* section, int index, Args... args)
    {
        // No owner is kept here. The collection deletes the bars it holds at its end, but not the
        // one in slot 0, so a test that makes a status bar must remove or delete it itself.
        auto* bar = new Bar(section, index, args...);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(bar->Create(nullptr, 0, 0)) << section;
        return bar;
    }
    // The cast holds only for bars created under this fixture's maker. A bar that was constructed
    // but not created has no window to refer to.
    FakeWindow& WindowOf(KtBar* bar) { return *static_cast<FakeWindow*>(bar->Window()); }

    // Installed by address, so it has to live until TearDown has put the former layer back.
    CollectionLayer m_layer;
    KtAppBarLayer* m_layerBefore = nullptr;
    KtAppCommands* m_commandsBefore = nullptr;
    std::unique_ptr<BarsApp> m_app;
    KtBarWindowMaker m_makerBefore = nullptr;
};

// ---- Slots and the count ----------------------------------------------------

TEST_F(KtBarsTest, FortyFourFreeRegistrationsFillTheSlotsFrom21AndTheLastIsRefused)
{
    // A collection of the test's own: these bars are constructed but not created, and each is
    // registered by hand.
    KtBars bars;
    std::vector<std::unique_ptr<RecordingBar>> made;
    for (int n = 0; n < 44; ++n)
        made.push_back(std::make_unique<RecordingBar>("Tools", kBarIndexFree));
    // Slots 21 to 63 make 43 places. The first bar gets slot 21 and a count of 22, the last that
    // fits gets slot 63 and a count of 64.
    for (int n = 0; n < 43; ++n) {
        EXPECT_EQ(bars.Register(made[size_t(n)].get(), kBarIndexFree), 21 + n);
        EXPECT_EQ(bars.GetCount(), 22 + n);
    }
    EXPECT_TRUE(m_out.boxes.empty());
    // A refusal returns kBarIndexFree, the same value that asks for a free slot, so a caller
    // cannot take it for a slot number.
    EXPECT_EQ(bars.Register(made[43].get(), kBarIndexFree), kBarIndexFree);
    // Fatal, because the next line reads the first box. Exactly one message is expected, for the
    // one refused bar.
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "There is insufficient memory. Close extra windows and save your work.");
    EXPECT_EQ(bars.GetCount(), 64);
    for (int slot = 21; slot < 64; ++slot)
        EXPECT_EQ(bars.GetBar(slot), made[size_t(slot - 21)].get()) << slot;
    // The collection gives them up before they go.
    for (int slot = 21; slot < 64; ++slot)
        bars.Unregister(slot, made[size_t(slot - 21)].get());
    // The slots were emptied from the lowest up, so slot 63 held the count at 64 until the last
    // call took it straight to 0.
    EXPECT_EQ(bars.GetCount(), 0);
}

TEST_F(KtBarsTest, AGivenSlotKeepsTheCountAndOneOutsideTheSlotsIsRefused)
{
    KtBars bars;
    RecordingBar status("Status", 0), five("Five", 5), other("Other", 7);
    EXPECT_EQ(bars.Register(&status, 0), 0);
    EXPECT_EQ(bars.GetStatusBar(), &status);
    // Slot 0 is reached through GetStatusBar(); a lookup by number gives null for it even while it
    // is occupied.
    EXPECT_EQ(bars.GetBar(0), nullptr);
    EXPECT_EQ(bars.GetCount(), 0);
    // The count is separate from the occupied slots: registering in slot 5 afterwards leaves it at
    // 3, and the bar in slot 5 is still found by its number.
    bars.SetCount(3);
    EXPECT_EQ(bars.Register(&five, 5), 5);
    EXPECT_EQ(bars.GetCount(), 3);
    EXPECT_EQ(bars.GetBar(5), &five);
    // An index outside 0-63 would be written past the slots.
    for (int index : { -1, 64, 65, 1000, INT32_MAX, -64 }) {
        // The index passed here decides, not the 7 the bar was constructed with. A refusal must
        // also leave every slot untouched, which the loop further down checks.
        EXPECT_EQ(bars.Register(&other, index), kBarIndexFree) << index;
        EXPECT_EQ(bars.GetBar(index), nullptr) << index;
    }
    EXPECT_EQ(bars.GetCount(), 3);
    for (int slot = 0; slot < 64; ++slot)
        EXPECT_NE(bars.GetBar(slot), &other) << slot;
    // The bars are declared after the collection and so are destroyed before it; they must leave
    // their slots first, or the collection would end up holding dead pointers.
    bars.Unregister(0, &status);
    bars.Unregister(5, &five);
    EXPECT_EQ(bars.GetStatusBar(), nullptr);
}

TEST_F(KtBarsTest, UnregisteringSetsTheCountToOnePastTheHighestSlotLeft)
{
    KtBars bars;
    RecordingBar a("A", 2), b("B", 9), c("C", 30);
    bars.Register(&a, 2);
    // Unregistering returns kBarIndexFree, the value that stands for having no slot.
    EXPECT_EQ(bars.Unregister(2, &a), kBarIndexFree);
    // The only occupied slot went: nothing is left.
    EXPECT_EQ(bars.GetCount(), 0);
    bars.Register(&a, 2);
    bars.Register(&b, 9);
    // A free registration ignores the gaps between the lower slots and the 30 given to the
    // constructor: it starts at 21 and lifts the count to 22.
    bars.Register(&c, kBarIndexFree);
    EXPECT_EQ(bars.GetCount(), 22);
    bars.Unregister(21, &c);
    // With slot 21 empty the highest slot left is 9, so the count falls from 22 to 10.
    EXPECT_EQ(bars.GetCount(), 10);
    // 0x80000000 does nothing; a bar that no longer holds the slot leaves
    // its successor there.
    EXPECT_EQ(bars.Unregister(kBarIndexFree, &b), kBarIndexFree);
    // The bar passed has to match the one in the slot. Bar c is not in slot 9, so b stays there
    // and the count stays at 10.
    bars.Unregister(9, &c);
    EXPECT_EQ(bars.GetBar(9), &b);
    EXPECT_EQ(bars.GetCount(), 10);
    bars.Unregister(9, &b);
    bars.Unregister(2, &a);
    EXPECT_EQ(bars.GetCount(), 0);
}

// A bar that counts its deletions.
int g_deleted = 0;
class DyingBar : public RecordingBar {
public:
    using RecordingBar::RecordingBar;
    ~DyingBar() override { ++g_deleted; }
};

TEST_F(KtBarsTest, TheCollectionDeletesEachBarItHoldsOnceAndNoneDeletedBefore)
{
    // The counter is shared by the whole program, so a repeated run in the same process would
    // otherwise start from the last total.
    g_deleted = 0;
    DyingBar* early = Made<DyingBar>("Early", 6);
    Made<DyingBar>("Late", 7);
    Made<DyingBar>("User", kBarIndexFree);
    DyingBar* status = Made<DyingBar>("Status", 0);
    // Deleted by its owner before the collection goes: it leaves its slot.
    delete early;
    // The bar's destructor took it out of its slot. Without that the collection would delete it
    // again at its end.
    EXPECT_EQ(Bars().GetBar(6), nullptr);
    EXPECT_EQ(g_deleted, 1);
    // The application's end deletes the two bars still held, once each (the
    // sanitizer tells a second deletion), and not the status bar.
    m_app.reset();
    // One deleted by hand, plus Late and User deleted by the collection; the status bar would have
    // made it 4.
    EXPECT_EQ(g_deleted, 3);
    delete status;
    EXPECT_EQ(g_deleted, 4);
}

// ---- Lookups ------------------------------------------------------------------

TEST_F(KtBarsTest, BarsAreFoundBySlotSectionAndWindow)
{
    RecordingBar* plan = Made("PlanTools", 1);
    RecordingBar* user = Made("Custom_1", kBarIndexFree);
    RecordingBar* status = Made("Status", 0);
    KtBars& bars = Bars();
    EXPECT_EQ(user->GetBarIndex(), 21);
    // The free registration in slot 21 set this count; the given slots 1 and 0 do not add to it.
    EXPECT_EQ(bars.GetCount(), 22);
    // The section is compared without regard to case, here and for Custom_1 below.
    EXPECT_EQ(bars.GetBar("plantools"), plan);
    EXPECT_EQ(bars.GetBar("CUSTOM_1"), user);
    EXPECT_EQ(bars.GetBar("Custom_2"), nullptr);
    // The cast chooses the lookup by section; a bare nullptr would fit the lookup by window just
    // as well and would not compile.
    EXPECT_EQ(bars.GetBar(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(bars.FindHWND(plan->Window()), 1);
    EXPECT_EQ(bars.FindHWND(user->Window()), 21);
    // By its window the status bar is found in slot 0, although a lookup by the number 0 gives
    // null.
    EXPECT_EQ(bars.FindHWND(status->Window()), 0);
    EXPECT_EQ(bars.GetBar(status->Window()), status);
    EXPECT_EQ(bars.GetBar(user->Window()), user);
    FakeWindow stranger;
    EXPECT_EQ(bars.FindHWND(&stranger), kBarIndexFree);
    EXPECT_EQ(bars.FindHWND(nullptr), kBarIndexFree);
    EXPECT_EQ(bars.GetBar(&stranger), nullptr);
    // Fixed slots by their accessors.
    RecordingBar* edit = Made("Edit", 4);
    RecordingBar* jump = Made("Jump", 14);
    bars.SetCount(22);
    EXPECT_EQ(bars.GetEditBar(), edit);
    EXPECT_EQ(bars.GetJumpSnapBar(), jump);
    EXPECT_EQ(bars.GetPropertyBar(), nullptr);
    EXPECT_EQ(bars.GetContentBar(), nullptr);
    EXPECT_EQ(bars.GetBar(-1), nullptr);
    EXPECT_EQ(bars.GetBar(64), nullptr);
    // The collection does not delete the bar in slot 0 at its end, so the test has to remove it.
    status->Remove();
}

TEST_F(KtBarsTest, TheContentBarKeepsTheWidthItWasLastGiven)
{
    KtBar_Content content;
    // 0 and the largest 32-bit value are included because the width must come back as given, with
    // no limit or special value applied.
    for (unsigned width : {240u, 0u, 0xFFFFFFFFu, 1u}) {
        content.SetMRUWidth(width);
        EXPECT_EQ(content.GetMruWidth(), width);
    }
}

// ---- Calls to every bar ---------------------------------------------------

TEST_F(KtBarsTest, DrawingTableAndStateChangesGoToTheBarsBelowTheCount)
{
    Made("One", 1);
    Made<RecordingBar>("Controls", 3, true);
    Made("Beyond", 9);
    KtBars& bars = Bars();
    // Four covers slots 0 to 3. The bar in slot 9 is registered and could be found by number, yet
    // it gets none of the calls below.
    bars.SetCount(4);
    g_calls.clear();
    bars.UpdateDrawing(nullptr);
    // Goes to control bars only: Controls notes table 7, row 2, while One notes nothing.
    bars.OnTableChange(7, 2, nullptr);
    bars.UpdateState(kBarsUpdateBars);
    // Without the bars flag nothing is asked; either way the bars' update
    // is due at the next idle turn.
    m_app->m_state = 0;
    // The test clears m_state just before, so the pending bit can only come from this call. No bar
    // notes a state for it.
    bars.UpdateState(0);
    EXPECT_EQ(m_app->m_state & kAppStateBarsPending, kAppStateBarsPending);
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "One no drawing", "Controls no drawing", "Controls table 7 2",
                           "One state 1", "Controls state 1" }));
}

TEST_F(KtBarsTest, TheRelayoutFitsTheDockedToolBoxesToTheirDockBars)
{
    // The second field numbers the set, so these three buttons make three sets and a layout of 120
    // by 90. The entry with id 0 ends the table.
    const KtToolBarDef three[] = { { 101, 0, 0, 0 }, { 102, 1, 0, 0 }, { 103, 2, 0, 0 }, { 0, 0, 0, 0 } };
    SizedTools* top = Made<SizedTools>("Top", 1, "Top");
    SizedTools* side = Made<SizedTools>("Side", 2, "Side");
    SizedTools* floating = Made<SizedTools>("Floating", 5, "Floating");
    RecordingBar* plain = Made("Plain", 6);
    for (SizedTools* tools : { top, side, floating })
        ASSERT_TRUE(tools->SetToolbox(three));
    KtBars& bars = Bars();
    // Given slots do not raise the count, so without this the relayout would reach none of the
    // bars; 7 takes in the plain bar in slot 6.
    bars.SetCount(7);
    WindowOf(top).DockAt(kBarDockTop, { 10, 0, 500, 30 });
    WindowOf(top).length = 800;
    WindowOf(side).DockAt(kBarDockLeft, { 0, 40, 30, 500 });
    WindowOf(side).length = 600;
    PfRect sideRect{ 0, 40, 30, 500 };
    // The double does not report its moves to the bar, so the same place is passed on by hand.
    top->PaneChanged(kBarDockTop, { 10, 0, 500, 30 });
    side->PaneChanged(kBarDockLeft, sideRect);
    WindowOf(floating).floating = true;
    floating->PaneChanged(0, { 300, 300, 120, 40 });
    WindowOf(plain).DockAt(kBarDockTop, { 0, 0, 50, 20 });
    g_calls.clear();
    bars.UpdateState(kBarsUpdateBars | kBarsUpdateRelayout);
    // The bars are not asked for their own state with the relayout.
    EXPECT_TRUE(g_calls.empty());
    // The length asked for is that of the dock bar, 800, not the 500 the box itself was wide.
    EXPECT_EQ(top->lengths, std::vector<int>{ 800 });
    // Top and left ask with different modes: 0x1008 here and 0x1010 for the side box, with the
    // 0x1000 bit in both.
    EXPECT_EQ(top->modes, std::vector<uint32_t>{ 0x1008 });
    // Along the top only the width comes from the layout: 120 of the 120 by 90. The corner (10, 0)
    // and the height of 30 stay.
    EXPECT_EQ(WindowOf(top).docks.back(), (PfRect{ 10, 0, 120, 30 }));
    EXPECT_EQ(side->lengths, std::vector<int>{ 600 });
    EXPECT_EQ(side->modes, std::vector<uint32_t>{ 0x1010 });
    // At the left it is the other way round: the height becomes 90, while the corner and the width
    // of 30 stay.
    EXPECT_EQ(WindowOf(side).docks.back(), (PfRect{ 0, 40, 30, 90 }));
    EXPECT_TRUE(floating->lengths.empty());
    // The single entry is the test's own DockAt above; a docked bar that is not a tool box is not
    // moved.
    EXPECT_EQ(WindowOf(plain).docks.size(), 1u);
}

// ---- Hiding all -------------------------------------------------------------

TEST_F(KtBarsTest, HideAllHidesTheVisibleBarsOnceAndShowsOnlyThoseItHid)
{
    RecordingBar* shown = Made("Shown", 1);
    RecordingBar* hidden = Made("Hidden", 2);
    hidden->Hide();
    KtBars& bars = Bars();
    bars.SetCount(3);
    g_calls.clear();
    EXPECT_TRUE(bars.HideAll(true));
    EXPECT_EQ(g_calls, std::vector<std::string>{ "Shown hide 2" });
    EXPECT_EQ(shown->GetLayoutFlags() & kBarHiddenByHideAll, kBarHiddenByHideAll);
    // The mark goes only to bars that were visible. It decides who comes back, so the bar hidden
    // beforehand stays hidden after HideAll(false).
    EXPECT_EQ(hidden->GetLayoutFlags() & kBarHiddenByHideAll, 0u);
    // A second hide changes nothing.
    g_calls.clear();
    EXPECT_FALSE(bars.HideAll(true));
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(bars.HideAll(false));
    EXPECT_EQ(g_calls, std::vector<std::string>{ "Shown show 2" });
    EXPECT_EQ(shown->GetLayoutFlags() & kBarHiddenByHideAll, 0u);
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_FALSE(bars.HideAll(false));
    // Nothing visible: the state changes, no bar does.
    shown->Hide();
    // The result tells whether a bar changed, not whether the state did: false here although
    // everything now counts as hidden. A caller who needs the state has to ask AllHidden().
    EXPECT_FALSE(bars.HideAll(true));
    EXPECT_TRUE(bars.AllHidden());
}

// ---- The bar list -------------------------------------------------------------

// A command whose context menu is only read.
class MenuCommand : public KtCmd {};

// A plain copy of a menu item with a comparison of all its fields, so a whole menu can be checked
// against a list in one step.
struct Item {
    int id;
    unsigned flags;
    std::string text;
    bool operator==(const Item&) const = default;
};

std::vector<Item> ItemsOf(const KtCmd& command)
{
    std::vector<Item> items;
    for (const KtCmd::ContextItem& item : command.ContextMenuItems())
        items.push_back({ item.id, item.flags, item.text });
    return items;
}

TEST_F(KtBarsTest, TheBarListPassesOnlyTheBreakBitsToItsFirstItem)
{
    RecordingBar* status = Made("Status", 0);
    RecordingBar* standard = Made("Standard", 1);
    RecordingBar* property = Made("Property", 3);
    RecordingBar* edit = Made("Edit", 4);
    RecordingBar* hiddenOne = Made("Hidden", 6);
    RecordingBar* unlisted = Made("Unlisted", 7);
    RecordingBar* buttons = Made("Buttons", 8);
    RecordingBar* user = Made("Custom_1", kBarIndexFree);
    hiddenOne->Hide();
    hiddenOne->SetName("Hidden tools");
    // Keeps the visible bar in slot 7 out of the list, so no item 537 appears.
    unlisted->SetExposedPopup(false);
    status->SetName("Status bar");
    KtBars& bars = Bars();
    (void)standard, (void)property, (void)edit, (void)buttons, (void)user;

    MenuCommand command;
    command.CreateContextMenu();
    // Item ids are 530 plus the slot: slot 6 gives 536 and slot 21 gives 551. Of the 0x61 passed,
    // 0x60 reaches the first item and the 0x01 is dropped; later items carry only their own check
    // mark. The result is the number of items added.
    EXPECT_EQ(bars.BuildBarList(&command, 0x61), 6);
    // The user-button bar has no tool set: it is left out.
    EXPECT_EQ(ItemsOf(command), (std::vector<Item>{
                                    { 530, 0x60 | kBarListChecked, "Status bar" },
                                    { 531, kBarListChecked, "Standard" },
                                    { 533, kBarListChecked, "Property" },
                                    { 534, kBarListChecked, "Edit" },
                                    { 536, 0, "Hidden tools" },
                                    { 551, kBarListChecked, "Custom_1" },
                                }));

    // The application without a property bar and an edit bar lists neither.
    m_app->SetAppFlags(CAF_NOPROPERTYBAR | CAF_NOEDIT);
    // A fresh command, because the first still holds its six items.
    MenuCommand second;
    second.CreateContextMenu();
    EXPECT_EQ(bars.BuildBarList(&second, 0x20), 4);
    const std::vector<Item> items = ItemsOf(second);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (Item{ 530, 0x20 | kBarListChecked, "Status bar" }));
    EXPECT_EQ(items[1].id, 531);
    EXPECT_EQ(items[2].id, 536);
    EXPECT_EQ(items[3].id, 551);
    // With no command to fill, nothing is listed and the result is 0.
    EXPECT_EQ(bars.BuildBarList(nullptr, 0), 0);
    status->Remove();
}

TEST_F(KtBarsTest, AUserButtonBarWithToolSetsIsListed)
{
    const KtToolBarDef one[] = { { 961, 0, 0, 0 }, { 0, 0, 0, 0 } };
    KtBar_Tool* buttons = Made<KtBar_Tool>("UserButtons", 8, "User buttons");
    ASSERT_TRUE(buttons->SetToolbox(one));
    Bars().SetCount(9);
    MenuCommand command;
    command.CreateContextMenu();
    EXPECT_EQ(Bars().BuildBarList(&command, 0), 1);
    // Slot 8 gives id 538. The same slot was left out of the list above because its bar had no
    // tool sets.
    EXPECT_EQ(ItemsOf(command), (std::vector<Item>{ { 538, kBarListChecked, "User buttons" } }));
}

// ---- The start-up layout ---------------------------------------------------

TEST_F(KtBarsTest, TheLayoutTakesTheFloatingBarsFirstThenEachSideInDockPointOrder)
{
    // The slots are given out of layout order on purpose: going through them by number would start
    // with Left2 and fail the comparison.
    RecordingBar* left2 = Made("Left2", 1);
    RecordingBar* top2 = Made("Top2", 2);
    RecordingBar* floats = Made("Floats", 3);
    RecordingBar* top1 = Made("Top1", 4);
    RecordingBar* bottom = Made("Bottom", 5);
    RecordingBar* left1 = Made("Left1", 6);
    RecordingBar* right = Made("Right", 7);
    RecordingBar* topSameX = Made("Top1b", 8);
    RecordingBar* done = Made("Done", 9);
    left2->Dock(kBarDockLeft, { 0, 200 });
    left1->Dock(kBarDockLeft, { 0, 10 });
    top2->Dock(kBarDockTop, { 300, 0 });
    top1->Dock(kBarDockTop, { 10, 0 });
    // Level with Top1 in x, so it follows Top1 and still comes before Top2 at 300. Both its y and
    // its slot are higher than Top1's.
    topSameX->Dock(kBarDockTop, { 10, 30 });
    bottom->Dock(kBarDockBottom, { 0, 0 });
    right->Dock(kBarDockRight, { 0, 0 });
    floats->Dock(-kBarDockRight, { 0, 0 });
    done->Dock(kBarDockTop, { 0, 0 });
    // Already laid out, so it is passed over, although its point (0, 0) would have put it first at
    // the top.
    done->SetLayoutFlags(kBarLaidOut);
    KtBars& bars = Bars();
    bars.SetCount(10);
    g_calls.clear();
    EXPECT_FALSE(bars.Initialized());
    bars.InitLayout(nullptr);
    EXPECT_TRUE(bars.Initialized());
    // Floating bars come first, then top, left, right and bottom. The top goes by x (10, 10, 300)
    // and the left by y (10, 200).
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "Floats layout", "Top1 layout", "Top1b layout", "Top2 layout",
                           "Left1 layout", "Left2 layout", "Right layout", "Bottom layout" }));
}

// ---- Metrics ------------------------------------------------------------------

TEST_F(KtBarsTest, TheMetricsStartAtTheirDefaultsAndComeFromTheApplication)
{
    KtBars bars;
    // These are the values before InitMetrics() has measured anything; both fonts are still null
    // then.
    EXPECT_EQ(bars.GetControlHeight(), 12);
    EXPECT_EQ(bars.GetBarHeight(), 16);
    EXPECT_EQ(bars.GetBarCaptionHeight(), 12);
    EXPECT_EQ(bars.GetBarScrollHeight(), 11);
    EXPECT_EQ(bars.GetBarFont(), nullptr);
    EXPECT_EQ(bars.GetBarCaptionFont(), nullptr);
    EXPECT_EQ(bars.GetCapacity(), 64);
    EXPECT_EQ(bars.GetCurrent(), 0);
    bars.InitMetrics();
    // control = min(bar, system) / 2 + bar; bar = max(control + 2, 22) + 2 + 2 + 2.
    EXPECT_GE(bars.GetControlHeight(), 1);
    // A control height of 12 gives max(14, 22) + 6 = 28, and one of 24 gives 26 + 6 = 32. The
    // starting height of 16 does not follow this rule.
    EXPECT_EQ(bars.GetBarHeight(), std::max(bars.GetControlHeight() + 2, 22) + 6);
    ASSERT_NE(bars.GetBarFont(), nullptr);
    EXPECT_FALSE(bars.GetBarFont()->face.empty());
    ASSERT_NE(bars.GetBarCaptionFont(), nullptr);
}

// ---- Button images ----------------------------------------------------------

TEST_F(KtBarsTest, UpdateBitmapGivesEveryButtonOfTheCommandItsImageAndRepaintsItsBars)
{
    // Command 245 stands twice, as the first button of set 0 and the second of set 1, so an update
    // that stopped at the first match would be noticed.
    const KtToolBarDef twice[] = { { 245, 0, 0, 0 }, { 216, 1, 0, 0 }, { 245, 1, 1, 0 }, { 0, 0, 0, 0 } };
    const KtToolBarDef other[] = { { 216, 0, 0, 0 }, { 0, 0, 0, 0 } };
    KtBar_Tool* with = Made<KtBar_Tool>("With", 1, "With");
    KtBar_Tool* without = Made<KtBar_Tool>("Without", 2, "Without");
    ASSERT_TRUE(with->SetToolbox(twice));
    ASSERT_TRUE(without->SetToolbox(other));
    Bars().SetCount(3);
    // The buttons lose their images and one is marked as read from a file.
    KtToolBar& sets = *with->GetToolBarPtr();
    sets.sets[0].tools[0].image.reset();
    sets.sets[1].tools[1].image.reset();
    sets.sets[1].tools[1].flags |= kToolFromFile;
    without->GetToolBarPtr()->sets[0].tools[0].image.reset();
    // Making and filling the boxes may already have asked for repaints, so the checks below
    // compare with these numbers and not with 0.
    const int repaintsWith = WindowOf(with).repaints, repaintsWithout = WindowOf(without).repaints;

    Bars().UpdateBitmap(245);
    // The built-in image of the bar's size, from the application.
    const std::unique_ptr<std::vector<uint8_t>> builtIn =
        m_app->GetButtonBitmap(245, KtButtonSizeCode(with->GetImageSize()));
    ASSERT_NE(builtIn, nullptr);
    for (const KtTool* tool : { &sets.sets[0].tools[0], &sets.sets[1].tools[1] }) {
        ASSERT_NE(tool->image, nullptr);
        EXPECT_EQ(*tool->image, *builtIn);
        // The image now comes from the application, so the mark for one read from a file has to be
        // gone as well.
        EXPECT_EQ(tool->flags & kToolFromFile, 0u);
    }
    EXPECT_GT(WindowOf(with).repaints, repaintsWith);
    // The other command's buttons are left alone.
    EXPECT_EQ(without->GetToolBarPtr()->sets[0].tools[0].image, nullptr);
    EXPECT_EQ(WindowOf(without).repaints, repaintsWithout);
}

// ---- The frame's side ---------------------------------------------------------

// The application whose bars the frame makes: it records the ids asked and
// gives tool boxes of its own with definitions.
class FrameApp : public BarsApp {
public:
    // Notes every id asked for, then makes its own tool boxes for five of them and leaves the rest
    // to KtApp. Id 22 is not a slot: that box takes a free one, and the name passed in becomes its
    // section.
    KtBar* GetBarObject(int id, const char* name) override
    {
        asked.push_back(std::to_string(id));
        if (id == 1 || id == 6 || id == 13 || id == 19 || id == 22) {
            // A view kind's tool box takes the kind's name as its section.
            const std::string section = id == 22 && name ? std::string(name) : "Tools" + std::to_string(id);
            auto* tools = new RecordingTools(section.c_str(), id == 22 ? kBarIndexFree : id, nullptr);
            tools->fails = failing == id;
            return tools;
        }
        return KtApp::GetBarObject(id, name);
    }
    const KtToolBarDef* GetStandardBar() override { return kTools; }
    const KtToolBarDef* GetSnapBar() override { return kTools; }
    const KtToolBarDef* GetSnapLockStateBar() override { return kTools; }
    const KtToolBarDef* GetDefaultBar(int) override { return kTools; }
    // Noted in the same list as the ids, so the test can check where this step falls among the
    // bars.
    void InitAppBars() override { asked.push_back("application bars"); }
    void InitUserBars() override { asked.push_back("user bars"); }

    // A tool box whose filling fails when asked to.
    class RecordingTools : public KtBar_Tool {
    public:
        using KtBar_Tool::KtBar_Tool;
        bool SetToolbox(const KtToolBarDef* definition) override
        {
            // When set to fail, the base is not called and the box stays unfilled.
            return !fails && KtBar_Tool::SetToolbox(definition);
        }
        void Remove() override
        {
            // The section is read before the base call, after which the bar is no longer in the
            // collection.
            g_calls.push_back(std::string(GetSection()) + " removed");
            KtBar_Tool::Remove();
        }
        bool fails = false;
    };

    static constexpr KtToolBarDef kTools[] = { { 245, 0, 0, 0 }, { 0, 0, 0, 0 } };
    std::vector<std::string> asked;
    // 0 is none of the ids that get a tool box here, so by default all of them fill normally.
    int failing = 0;
};

class KtBarsFrameTest : public KtBarsTest {
protected:
    void SetUp() override
    {
        KtBarsTest::SetUp();
        // The plain application goes before the new one is made, so the two do not exist side by
        // side. The layer and the window maker set by the base stay in use.
        m_app.reset();
        m_frameApp = new FrameApp;
        m_app.reset(m_frameApp);
        KtSetAppCommands(m_app.get());
    }
    // A second pointer to the object m_app owns, kept for its own members; it must not be deleted.
    FrameApp* m_frameApp = nullptr;
    KtBarsFrame frame;
};

TEST_F(KtBarsFrameTest, TheFramesBarsAreMadeInTheirOrderThenLaidOut)
{
    ASSERT_TRUE(frame.CreateBars(nullptr));
    EXPECT_EQ(m_frameApp->asked, (std::vector<std::string>{ "3", "1", "4", "8", "11", "6", "19", "14",
                                     "application bars", "13", "user bars" }));
    KtBars& bars = Bars();
    // Slots 0 to 20 lie below this count. The user bars are only noted here, so none has taken
    // slot 21.
    EXPECT_EQ(bars.GetCount(), 21);
    EXPECT_TRUE(bars.Initialized());
    EXPECT_TRUE(frame.Initialized());
    // "Snap" starts at the left, "Snap State" at the top, each named so.
    KtBar* snap = bars.GetBar(6);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->GetName(), "Snap");
    EXPECT_EQ(snap->GetDockBarId(), kBarDockLeft);
    EXPECT_EQ(snap->GetDockPoint(), (PfPoint{ 28, 0 }));
    EXPECT_EQ(snap->GetMruWidth(), 500u);
    KtBar* state = bars.GetBar(19);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetName(), "Snap State");
    EXPECT_EQ(state->GetDockBarId(), kBarDockTop);
    EXPECT_EQ(state->GetFloatingPosition(), (PfPoint{ 200, 100 }));
    for (int slot : { 1, 13 })
        EXPECT_NE(bars.GetBar(slot), nullptr) << slot;
    // Every bar was laid out.
    for (int slot : { 1, 6, 13, 19 })
        EXPECT_TRUE(bars.GetBar(slot)->GetLayoutFlags() & kBarLaidOut) << slot;
}

TEST_F(KtBarsFrameTest, ABarThatCannotBeFilledIsRemovedAndTheMakingFails)
{
    m_frameApp->failing = 6;
    EXPECT_FALSE(frame.CreateBars(nullptr));
    EXPECT_EQ(g_calls, std::vector<std::string>{ "Tools6 removed" });
    EXPECT_EQ(Bars().GetBar(6), nullptr);
    // The making ended there.
    EXPECT_EQ(m_frameApp->asked, (std::vector<std::string>{ "3", "1", "4", "8", "11", "6" }));
}

TEST_F(KtBarsFrameTest, AViewKindsBarShowsWithoutItsCloseBoxAndItsFloatingBarHides)
{
    RecordingBar* hidden = Made("Hidden", 2);
    hidden->Hide();
    RecordingBar* docked = Made("Docked", 3);
    docked->PaneChanged(kBarDockTop, { 0, 0, 100, 30 });
    RecordingBar* floating = Made("Floating", 4);
    // The double and the bar are told separately that the bar floats, as neither passes it on to
    // the other.
    WindowOf(floating).floating = true;
    floating->PaneChanged(0, { 300, 300, 100, 30 });
    g_calls.clear();
    frame.ActivateBar(2);
    frame.ActivateBar(3);
    frame.ActivateBar(9); // no bar there
    // The hidden bar is shown and then asked for its state; the docked one, already visible, is
    // only asked for its state. Slot 9 is empty and passes without a call.
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "Hidden show 0", "Hidden state 0", "Docked state 0" }));
    // Only the bar that ActivateBar had to show loses its close box; the one already visible keeps
    // it.
    EXPECT_FALSE(hidden->IsCloseEnabled());
    EXPECT_TRUE(docked->IsCloseEnabled());
    g_calls.clear();
    frame.HideFloatingBar(3);
    frame.HideFloatingBar(4);
    frame.HideFloatingBar(kBarIndexFree);
    // The docked bar in slot 3 is left showing, and kBarIndexFree names no bar, so one call
    // remains.
    EXPECT_EQ(g_calls, std::vector<std::string>{ "Floating hide 0" });
}

TEST_F(KtBarsFrameTest, AViewKindsToolBoxIsFilledAndKeepsNoCloseBoxOrIsRemoved)
{
    EXPECT_TRUE(frame.CreateViewToolBox(nullptr, "Plan tools", FrameApp::kTools));
    KtBar* bar = Bars().GetBar("Plan tools");
    ASSERT_NE(bar, nullptr);
    // Id 22 told the application what to make; the slot is the first free one, 21.
    EXPECT_EQ(bar->GetBarIndex(), 21);
    EXPECT_FALSE(bar->IsCloseEnabled());
    EXPECT_EQ(m_frameApp->asked, std::vector<std::string>{ "22" });

    m_frameApp->failing = 22;
    EXPECT_FALSE(frame.CreateViewToolBox(nullptr, "Broken tools", FrameApp::kTools));
    EXPECT_EQ(g_calls, std::vector<std::string>{ "Broken tools removed" });
    // A box that cannot be filled must not stay behind in the collection, where a later lookup by
    // its section would find it empty.
    EXPECT_EQ(Bars().GetBar("Broken tools"), nullptr);
}

} // namespace
