// The content bar's rules without a display: its pages and their calls in
// order, the tab strip's room and scrolling, the caption, the sizes it keeps
// and the height it stores.
#include "core/bars/KtBar_Content.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "core/app/KtApp.h"
#include "core/app/KtAppLandscape.h"
#include "core/bars/CAD_Theme.h"
#include "core/bars/KtBars.h"
#include "core/bars/KtContentPage.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/CAD_Reg.h"
#include "core/util/CAD_Fmt.h"
#include "core/settings/KtRegistry.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// One log shared by all pages, each entry being the page id and the call, such as "6 Show".
// Sharing it makes the order between pages testable. Tests clear it after making a bar to drop the
// calls of the creation.
std::vector<std::string> g_calls;

// A page that writes down every protocol call it receives.
class RecordingPage : public KtContentPage {
public:
    // The id is set here because Note puts it in front of each entry.
    RecordingPage(int id, bool symbols) : m_symbols(symbols) { SetPageID(id); }
    // The comma operator logs first and then yields the value after it; the other one-line
    // overrides work the same way.
    int Create(wxWindow*) override { return Note("Create"), 1; }
    bool ShowPage(bool show) override { return Note(show ? "Show" : "Hide"), true; }
    bool SizeControls(int w, int h) override { return Note("Size " + std::to_string(w) + " " + std::to_string(h)), true; }
    bool IsSymbolPage() override { return m_symbols; }
    bool Browse() override { return Note("Browse"), true; }
    bool Explore() override { return Note("Explore"), true; }
    bool Apply() override { return Note("Apply"), true; }
    bool Preview() override { return false; }
    bool Properties() override { return false; }
    bool OnGroupChange() override { return Note("Group"), true; }
    bool StartDrawCommand() override { return Note("Draw"), true; }
    std::string GetTabTooltip() override { return {}; }
    std::string GetTooltip(int) override { return {}; }
    std::string GetTooltipPicture(int) override { return {}; }
    // Flags are logged in decimal, so 0x11 appears as "Content 17". The data is added only when it
    // is not null.
    bool UpdateContentPage(unsigned flags, const char* data) override
    {
        Note("Content " + std::to_string(flags) + (data ? std::string(" ") + data : std::string()));
        return true;
    }
    void UpdateDrawing(KtDwg*) override { Note("Drawing"); }
    bool UpdateLibrary() override { return true; }
    bool UpdateList() override { return true; }
    int CurrentSelection() const override { return -1; }
    std::string CurrentName(Hv::eDbName) const override { return {}; }
    int CurrentData() const override { return -1; }
    int ItemData(int) const override { return -1; }
    bool CurrentChanged(int) override { return false; }
    bool UpdateState(unsigned long) override { return Note("State"), true; }
    void OnPageContextCommand(int command) override { Note("Context " + std::to_string(command)); }

private:
    void Note(const std::string& what) const { g_calls.push_back(std::to_string(PageID()) + " " + what); }
    bool m_symbols;
};

// Pages 0 (symbols), 6 and 7; 3 for an application page id the core knows
// not; nothing else.
KtContentPage* MakeRecordingPage(int id, int* picture)
{
    // For an unknown id the result is null and *picture stays untouched. Otherwise the picture is
    // 50 + id, so a tab's picture reveals which page it belongs to: 57 for page 7.
    if (id != 0 && id != 6 && id != 7 && id != 3)
        return nullptr;
    *picture = 50 + id;
    return new RecordingPage(id, id == 0 || id == 3);
}

class ContentApp : public KtApp {
public:
    uint32_t AppFlags2() const override { return flags2; }
    // Here kind is a position in ids, not a page id. Past the end the answer is INT_MIN, which is
    // no page id.
    int GetPageID(int kind) override { return kind < static_cast<int>(ids.size()) ? ids[static_cast<size_t>(kind)] : INT_MIN; }
    // Tests change this before making a bar to imitate another kind of program.
    uint32_t flags2 = 0;
    std::vector<int> ids{ 0, 6, 7 };
};

class KtBarContentTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_capp = std::make_unique<ContentApp>();
        // Must be in place before a bar is created, since Create makes the pages through it. The
        // former maker is kept for TearDown.
        m_makerBefore = KtSetContentPageMaker(&MakeRecordingPage);
        g_calls.clear();
    }
    void TearDown() override
    {
        KtSetContentPageMaker(m_makerBefore);
        m_capp.reset();
        KtUtilTest::TearDown();
    }
    // A bar made without windows, as the bar makes its pages.
    std::unique_ptr<KtBar_Content> MakeBar()
    {
        auto bar = std::make_unique<KtBar_Content>();
        // Null parent, so no window is made. EXPECT is used because ASSERT cannot return from a
        // function that yields a value.
        EXPECT_EQ(bar->Create(nullptr, 0, 0), 1);
        return bar;
    }

    std::unique_ptr<ContentApp> m_capp;
    KtContentPageMaker m_makerBefore = nullptr;
};

// ---- Pages -----------------------------------------------------------------------------

TEST_F(KtBarContentTest, PagesAreMadeInTheApplicationsOrderAndTheSavedOneShown)
{
    // Stored before the bar is made, since creation reads it to choose the page to show.
    KtIni::SetIndex(kContentBarDefaultPage, 2);
    auto bar = MakeBar();
    ASSERT_EQ(bar->PageCount(), 3);
    EXPECT_EQ(bar->PageAt(1)->PageID(), 6);
    EXPECT_EQ(bar->Tabs().TabCount(), 3);
    EXPECT_EQ(bar->Tabs().TabPicture(2), 57);
    EXPECT_FALSE(bar->Tabs().TabFromExecutable(0));
    EXPECT_EQ(bar->CurrentPage(), 2);
    EXPECT_EQ(bar->CurrentPageID(), 7);
    // All pages are created before the first is shown or hidden.
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "0 Create", "6 Create", "7 Create", "0 Hide", "6 Hide", "7 Show" }));
}

TEST_F(KtBarContentTest, ASavedPageIndexWithoutAPageKeepsTheFirstPage)
{
    // With three pages, 3 is the first index past the end and -1 lies before the start. The same
    // values are then given to ActivatePage, which must leave the first page current too.
    for (int saved : { 3, 7, 10, -1 }) {
        KtIni::SetIndex(kContentBarDefaultPage, saved);
        auto bar = MakeBar();
        EXPECT_EQ(bar->CurrentPage(), 0) << saved;
        EXPECT_EQ(bar->Tabs().CurrentTab(), 0) << saved;
        EXPECT_EQ(bar->CurrentPageID(), 0) << saved;
        bar->ActivatePage(saved);
        EXPECT_EQ(bar->CurrentPage(), 0) << saved;
    }
}

TEST_F(KtBarContentTest, IdsWithoutAPageAddNoTabAndTenPagesAreTheMost)
{
    // Eleven ids, of which the first ten are asked for. Less 9, -1 and 5 that leaves 0, 3, 6, 7,
    // 0, 3, 6, which is seven pages; the final 7 is never reached. A repeated id gets a page of
    // its own.
    m_capp->ids = { 0, 9, -1, 5, 3, 6, 7, 0, 3, 6, 7 };
    auto bar = MakeBar();
    // 9 and -1 are no page ids, 5 gives no page here; ten ids are asked.
    EXPECT_EQ(bar->PageCount(), 7);
    EXPECT_EQ(bar->Tabs().TabCount(), 7);
    // Application page ids take their picture from the program outside a
    // landscape program.
    EXPECT_TRUE(bar->Tabs().TabFromExecutable(1));
    // A null page takes up a place as well, so three of them fill the bar to its limit and the
    // next one is refused.
    for (int i = bar->PageCount(); i < kContentMaxPages; ++i)
        EXPECT_TRUE(bar->AddPage(nullptr, 0));
    EXPECT_EQ(bar->PageCount(), kContentMaxPages);
    EXPECT_FALSE(bar->AddPage(nullptr, 0));
}

TEST_F(KtBarContentTest, ActivatingShowsOnlyTheChosenPageAndStoresTheTab)
{
    auto bar = MakeBar();
    g_calls.clear();
    bar->ActivatePage(1);
    // The others are hidden first and the chosen page is shown last, not in plain page order.
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "0 Hide", "7 Hide", "6 Show" }));
    EXPECT_EQ(KtIni::GetIndex(kContentBarDefaultPage), 1);
    g_calls.clear();
    // Already current with the strip shown: nothing happens.
    bar->ActivatePage(1);
    EXPECT_TRUE(g_calls.empty());
    // GetPage takes a page id, not an index: -1 means the current page, 7 finds the page at index
    // 2, and an id without a page gives null.
    EXPECT_EQ(bar->GetPage(-1), bar->PageAt(1));
    EXPECT_EQ(bar->GetPage(7), bar->PageAt(2));
    EXPECT_EQ(bar->GetPage(4), nullptr);
}

TEST_F(KtBarContentTest, BroadcastsReachTheirKindOfPage)
{
    m_capp->ids = { 0, 6, 7, 3 };
    auto bar = MakeBar();
    // Makes page 3, a symbol page, the current one. The 0x4 updates below depend on that.
    bar->ActivatePage(3);
    g_calls.clear();
    // With 0x11 both symbol pages are called. With 0x4 only the current page 3 is, and the hatch
    // update with 0x4 returns false because the current page is no hatch page.
    EXPECT_TRUE(bar->UpdateSymbolPages(0x11, "/x/Tree.slb"));
    EXPECT_TRUE(bar->UpdateSymbolPages(0x4, nullptr));
    EXPECT_TRUE(bar->UpdateSolidPage(0x1));
    EXPECT_TRUE(bar->UpdateHatchPages(0x1));
    EXPECT_FALSE(bar->UpdateHatchPages(0x4));
    // The solid update was given 1 but reaches page 6 as 3, while page 7 receives its 1 unchanged.
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "0 Content 17 /x/Tree.slb", "3 Content 17 /x/Tree.slb",
                           "3 Content 4", "6 Content 3", "7 Content 1" }));
    g_calls.clear();
    bar->OnPageContextCommand(609);
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "0 Context 609", "6 Context 609", "7 Context 609", "3 Context 609" }));
}

TEST_F(KtBarContentTest, TheGroupDropDownsChangeTheCurrentPagesGroup)
{
    auto bar = MakeBar();
    g_calls.clear();
    // The high word is the notification and the low word the control id. Each of the five ids
    // gives one "Group" call on page 0, the current page.
    for (int id : { 3770, 3774, 3782, 3786, 3790 })
        EXPECT_TRUE(bar->OnCommand((1u << 16) | static_cast<uint32_t>(id), 0));
    // Another notification, or another control of the range: consumed.
    EXPECT_TRUE(bar->OnCommand((2u << 16) | 3770u, 0));
    EXPECT_TRUE(bar->OnCommand((1u << 16) | 3771u, 0));
    EXPECT_EQ(g_calls, std::vector<std::string>(5, "0 Group"));
}

TEST_F(KtBarContentTest, StateAndDrawingChangesGoToThePages)
{
    auto bar = MakeBar();
    g_calls.clear();
    EXPECT_TRUE(bar->UpdateState(1));
    bar->UpdateDrawing(nullptr);
    // A state update goes to the current page only, a drawing change to every page.
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "0 State", "0 Drawing", "6 Drawing", "7 Drawing" }));
}

// ---- Sizes -----------------------------------------------------------------------------

TEST_F(KtBarContentTest, TheBarIsNarrowBelow160Pixels)
{
    auto bar = MakeBar();
    struct Case { int width; int narrow; };
    // 159 and 160 are the two sides of the limit. The last width, 4000, is also what the bar must
    // still remember after the ignored sizes below.
    for (const Case& c : { Case{ 159, 1 }, Case{ 160, 0 }, Case{ 1, 1 }, Case{ 4000, 0 } }) {
        bar->OnSize(c.width, 300);
        EXPECT_EQ(bar->WidthFlag(), c.narrow) << c.width;
        EXPECT_EQ(bar->LastClientWidth(), c.width);
    }
    g_calls.clear();
    // A minimized or empty client changes nothing.
    bar->OnSize(0, 300);
    // Either side being 0 is enough to ignore the size, so the width of 200 is not taken over
    // here.
    bar->OnSize(200, 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(bar->LastClientWidth(), 4000);
    bar->OnSize(200, 250);
    // Each page gets the full client size, hidden pages included.
    EXPECT_EQ(g_calls, (std::vector<std::string>{ "0 Size 200 250", "6 Size 200 250", "7 Size 200 250" }));
}

TEST_F(KtBarContentTest, MinimumSizesHoldForEveryLayoutRequest)
{
    for (uint32_t flags2 : { 0u, 0x400u }) {
        // Set before the bar is made, because the bar's starting width already depends on it: 240
        // with 0x400, otherwise 150.
        m_capp->flags2 = flags2;
        KtBar_Content bar;
        const int minWidth = flags2 ? 200 : 110;
        EXPECT_EQ(bar.MinWidth(), minWidth);
        EXPECT_EQ(bar.MinHeight(), 100);
        EXPECT_EQ(bar.LastClientWidth(), flags2 ? 240 : 150);
        for (uint32_t mode : { 0u, kLmLengthY, kLmLengthY | kLmMruWidth, kLmVertDock, kLmVertDock | kLmOwnLength,
                 kLmHorzDock, kLmStretch | kLmOwnLength, kLmCommit | kLmLengthY }) {
            // All of these lengths lie below both minimums, and the remembered sizes are 1, so
            // only the lower limits can produce the expected results.
            for (int length : { -1, 0, 5, 50 }) {
                // Set again in each round, because a layout with kLmCommit may store a new
                // remembered size.
                bar.SetMruHeight(1);
                bar.SetMRUWidth(1);
                const KtBarSize size = bar.CalcDynamicLayout(length, mode);
                EXPECT_GE(size.cx, minWidth) << mode << " " << length;
                EXPECT_GE(size.cy, 100) << mode << " " << length;
            }
        }
    }
}

TEST_F(KtBarContentTest, ALayoutTakesTheRememberedOrTheGivenLength)
{
    KtBar_Content bar;
    bar.SetMRUWidth(180);
    bar.SetMruHeight(320);
    // The calls build on each other through the remembered sizes, so their order matters. Here the
    // length 500 is ignored; with kLmOwnLength it becomes the width.
    EXPECT_EQ(bar.CalcDynamicLayout(500, kLmMruWidth), (KtBarSize{ 180, 320 }));
    EXPECT_EQ(bar.CalcDynamicLayout(500, kLmMruWidth | kLmOwnLength), (KtBarSize{ 500, 320 }));
    EXPECT_EQ(bar.CalcDynamicLayout(400, kLmLengthY | kLmMruWidth), (KtBarSize{ 180, 320 }));
    // With kLmLengthY alone the length is the height. Without kLmCommit it is not kept, so the
    // next call is back at 320.
    EXPECT_EQ(bar.CalcDynamicLayout(400, kLmLengthY), (KtBarSize{ 180, 400 }));
    // kLmCommit stores the 250 as the remembered width, and the docked layout below then uses it.
    EXPECT_EQ(bar.CalcDynamicLayout(250, kLmCommit), (KtBarSize{ 250, 320 }));
    EXPECT_EQ(bar.GetMruWidth(), 250u);
    // Docked at a side: the dock's height, the remembered width.
    bar.SetDockHeight(700);
    EXPECT_EQ(bar.CalcDynamicLayout(90, kLmVertDock), (KtBarSize{ 250, 700 }));
    // The dock still sets the height; the given length changes the width and is stored.
    EXPECT_EQ(bar.CalcDynamicLayout(300, kLmVertDock | kLmOwnLength | kLmCommit), (KtBarSize{ 300, 700 }));
    EXPECT_EQ(bar.GetMruWidth(), 300u);
}

TEST_F(KtBarContentTest, TheCaptionLeavesRoomForTheSizingStrip)
{
    KtBar_Content bar;
    // The caption is this height plus the last argument, 13 + 5 = 18, in each of the four cases.
    bar.SetCaptionHeight(13);
    // Docked right it starts 7 pixels in; docked left it ends 8 before the
    // right edge; without the flat menus it spans the bar one pixel in.
    EXPECT_EQ(bar.CaptionRect(200, 400, true, true, 5), CRect(7, 0, 198, 18));
    EXPECT_EQ(bar.CaptionRect(200, 400, true, false, 5), CRect(1, 0, 192, 18));
    EXPECT_EQ(bar.CaptionRect(200, 400, false, true, 5), CRect(1, 1, 198, 19));
    EXPECT_EQ(bar.CaptionRect(200, 400, false, false, 5), CRect(1, 1, 198, 19));
}

// ---- The tab strip ---------------------------------------------------------------------

TEST_F(KtBarContentTest, SixTabsIn150PixelsScrollBetweenTheFirstAndTheLast)
{
    KtTab_Content tabs;
    tabs.Create(nullptr, nullptr);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(tabs.AddTab(59, false));
    // 32 for the first tab and 25 for each further one: 32 + 5 * 25 = 157.
    EXPECT_EQ(tabs.NeededWidth(), 157);
    tabs.ResizeTabs(150);
    // The strip is 146 wide, 2 pixels in from each side of the bar, and 24 high. Because 150 is
    // less than the needed 157, the spin appears.
    EXPECT_EQ(tabs.WindowRect(), CRect(2, 5, 148, 29));
    ASSERT_TRUE(tabs.SpinShown());
    EXPECT_EQ(tabs.SpinRect(), CRect(125, 7, 149, 23));
    // 146 pixels less the spin's 24: four tabs of 25 with their gaps fit.
    EXPECT_EQ(tabs.VisibleTabs(), 4);
    // More steps than there are tabs, to show that scrolling stops at the last tab, index 5, and
    // in the loop below at 0.
    for (int i = 0; i < 9; ++i)
        tabs.OnSpinDelta(1);
    EXPECT_EQ(tabs.FirstVisible(), 5);
    for (int i = 0; i < 9; ++i)
        tabs.OnSpinDelta(-1);
    EXPECT_EQ(tabs.FirstVisible(), 0);
    // Scrolled by one first, so the check after widening proves that the strip returns to the
    // first tab once the spin goes.
    tabs.OnSpinDelta(1);
    // Exactly the needed width, the smallest at which no spin is shown.
    tabs.ResizeTabs(157);
    EXPECT_FALSE(tabs.SpinShown());
    EXPECT_EQ(tabs.FirstVisible(), 0);
    // The room counts 25 a tab, the row 26 with its gap: the sixth ends at
    // 158, one past the row's end at 157.
    EXPECT_EQ(tabs.VisibleTabs(), 5);
    tabs.ResizeTabs(158);
    EXPECT_EQ(tabs.VisibleTabs(), 6);
}

TEST_F(KtBarContentTest, TabsAreHitInsideTheirEdges)
{
    KtTab_Content tabs;
    tabs.Create(nullptr, nullptr);
    for (int i = 0; i < 6; ++i)
        tabs.AddTab(59, false);
    tabs.ResizeTabs(150);
    struct Case { int x; int tab; };
    // Tabs start at 4 and repeat every 26 pixels, so tab 3 starts at 4 + 3 * 26 = 82. Each is hit
    // over 24 pixels, and 28 and 29 fall between two tabs. 110 would lie in a fifth tab, but only
    // four are visible, so it hits none.
    for (const Case& c : { Case{ 3, -1 }, Case{ 4, 0 }, Case{ 27, 0 }, Case{ 28, -1 }, Case{ 29, -1 }, Case{ 30, 1 },
             Case{ 82, 3 }, Case{ 105, 3 }, Case{ 110, -1 }, Case{ 140, -1 } })
        EXPECT_EQ(tabs.TabHitTest(CPoint(c.x, 10)), c.tab) << c.x;
    // The result is the tab's own index, not its place on screen: scrolled by one, the leftmost
    // visible tab is 1.
    tabs.OnSpinDelta(1);
    EXPECT_EQ(tabs.TabHitTest(CPoint(4, 10)), 1);
    EXPECT_EQ(tabs.TabHitTest(CPoint(105, 10)), 4);
}

TEST_F(KtBarContentTest, ATabStripHoldsTenTabsAndKnowsItsCurrentOne)
{
    KtTab_Content tabs;
    // Odd tabs are marked as taking their picture from the executable, which is checked on tab 9
    // below.
    for (int i = 0; i < kTabMaxTabs; ++i)
        EXPECT_TRUE(tabs.AddTab(i, i % 2 == 1));
    EXPECT_FALSE(tabs.AddTab(99, false));
    EXPECT_EQ(tabs.NeededWidth(), 32 + 25 * 9);
    // Index 10 is one past the last tab and is refused.
    EXPECT_FALSE(tabs.SetCurrentTab(10));
    EXPECT_TRUE(tabs.SetCurrentTab(9));
    EXPECT_EQ(tabs.CurrentTab(), 9);
    EXPECT_TRUE(tabs.TabFromExecutable(9));
    EXPECT_EQ(tabs.GetTabHeight(), 24);
}

TEST_F(KtBarContentTest, TabTipsAreTheApplicationsOrTheTabsWord)
{
    KtTab_Content tabs;
    // The strip has no tabs here: the words go by index alone, and past the fifth the tip is
    // empty.
    EXPECT_EQ(tabs.TabTooltip(0), "Symbol");
    EXPECT_EQ(tabs.TabTooltip(1), "Solid Color");
    EXPECT_EQ(tabs.TabTooltip(2), "Hatch");
    EXPECT_EQ(tabs.TabTooltip(3), "Texture");
    EXPECT_EQ(tabs.TabTooltip(4), "Decal");
    EXPECT_EQ(tabs.TabTooltip(5), "");
}

// ---- Stored height ---------------------------------------------------------------------

TEST_F(KtBarContentTest, TheStoredHeightIsReadWhenItIsAHeight)
{
    struct Case { const char* stored; int height; };
    // Accepted heights run from 1 to 32767. Zero, negative, larger and non-numeric texts all leave
    // the bar at its 300, including 2147483648, which is one more than a signed 32-bit integer
    // holds.
    for (const Case& c : { Case{ "420", 420 }, Case{ "-1", 300 }, Case{ "2147483648", 300 }, Case{ "0", 300 },
             Case{ "x", 300 }, Case{ "32767", 32767 }, Case{ "32768", 300 } }) {
        CAD_RegWriteValue(static_cast<uint32_t>(KtDataKind::Text), 4, "Bars", "Content", "MRUHeight", c.stored);
        // A new bar for each value, so a height read in an earlier round cannot pass for the
        // default.
        KtBar_Content bar;
        bar.ReadPosition();
        EXPECT_EQ(bar.MruHeight(), c.height) << c.stored;
    }
    KtBar_Content bar;
    bar.SetMruHeight(333);
    bar.WritePosition(true);
    char buffer[32] = {};
    ASSERT_TRUE(CAD_RegReadValue(nullptr, buffer, sizeof buffer, static_cast<uint32_t>(KtDataKind::Text), 3, "Bars",
        "Content", "MRUHeight"));
    // The height is stored as decimal text, the form that reading expects.
    EXPECT_STREQ(buffer, "333");
}

TEST_F(KtBarContentTest, WithoutVisualStylesTheClassicLookIsDrawn)
{
    EXPECT_FALSE(CAD_IsAppThemed());
    EXPECT_EQ(CAD_OpenThemeData(nullptr, "Tab"), nullptr);
    // Without a theme the calls take null handles and report failure, which tells the caller to
    // draw the classic look.
    EXPECT_EQ(CAD_CloseThemeData(nullptr), kThemeFail);
    const CRect r(0, 0, 25, 24);
    EXPECT_EQ(CAD_DrawThemeBackground(nullptr, nullptr, 5, 1, &r, nullptr), kThemeFail);
}

} // namespace

namespace {

// Shown at the first start only in the symbol editor; a stored "Display"
// (the user's choice at a later start) wins in every program.
TEST_F(KtBarContentTest, OnlyTheSymbolEditorShowsTheBarAtItsFirstStartAndTheStoredDisplayWins)
{
    struct Case {
        uint32_t flags2;
        const char* stored; // null: nothing stored
        bool shown;
    };
    const Case cases[] = {
        { 0u, nullptr, false },                  // a drawing program of the core
        { kAppFlags2LandscapeBits, nullptr, false }, // the planner
        { kAppFlags2GlyphorApp, nullptr, true },     // the symbol editor
        { kAppFlags2LandscapeBits, "1", true },
        { kAppFlags2GlyphorApp, "0", false },
        { 0u, "1", true },
        // A value that is no 0 or 1 reads as hidden, as for every bar.
        { kAppFlags2GlyphorApp, "7", false },
    };
    for (const Case& c : cases) {
        // Set before the bar is made, so that the bar is built for the right kind of program.
        m_capp->flags2 = c.flags2;
        // Removes what the previous case stored; otherwise a case with nothing stored would read
        // the old "Display".
        CAD_RegDeleteKey(2, "Bars", "Content");
        if (c.stored)
            CAD_RegWriteValue(static_cast<uint32_t>(KtDataKind::Text), 4, "Bars", "Content", "Display", c.stored);
        // Creating the window reads the stored state; without a window the
        // test reads it as that creation does.
        KtBar_Content bar;
        bar.ReadDisplay();
        // The message names the flags and the stored text of the failing case, with "-" for
        // nothing stored.
        EXPECT_EQ(bar.IsVisible(), c.shown) << c.flags2 << " " << (c.stored ? c.stored : "-");
    }
}

} // namespace
