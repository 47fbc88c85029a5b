// The symbol page without a display: its tips, the library it shows and
// switches to, the list it fills from a library, its layout with and
// without the library menu, the menu's walk, and the order of the protocol's
// operations that pages derived from it receive.
#include "core/content/KtSymbolPage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/bars/KtBar_Content.h"
#include "core/content/KtCtl_SymLibMenu.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtStencilMenu.h"
#include "core/symbols/tests/KtSlbFixture.h"
// The bar font is measured with Pango, whose caches stay.
#include "tests/support/platform/PfLibraryCaches.h"

namespace {

// Each test works in the fixture's own folder, which the settings name as the symbol folder, and
// starts with no default library.
class KtSymbolPageTest : public KtSlbFixture {
protected:
    void SetUp() override
    {
        KtSlbFixture::SetUp();
        KtIni::SetString(kPathSymbol, m_folder.c_str());
        // Cleared for each test because a library switch stores its result in this setting, and a
        // page created later would start from it.
        KtIni::SetString(kDefaultSymbolLibrary, "");
    }
    // A library of symbols named names, each with type and description of
    // its index, written through the library code.
    std::string Library(const std::string& file, const std::vector<std::string>& names,
        const std::vector<std::pair<std::string, std::string>>& about = {})
    {
        // A symbol's index in the finished library is its place in names, which the list test
        // relies on: Oak, Birch, Maple get 0, 1, 2. EXPECT is used rather than ASSERT because the
        // fatal form needs a function that returns nothing.
        const std::string path = Path(file);
        EXPECT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        EXPECT_TRUE(library.Open(HvFile(path), false));
        EXPECT_TRUE(library.Lock());
        for (size_t i = 0; i < names.size(); ++i) {
            KtDbSymbol* s = Define(names[i]);
            // The about list may be shorter than names; symbols past its end get an empty type and
            // description.
            s->SetType(i < about.size() ? about[i].first.c_str() : "");
            s->SetDescription(i < about.size() ? about[i].second.c_str() : "");
            EXPECT_EQ(library.AddSymbol(m_dwg.get(), s, false), KT_STATUS_OK) << names[i];
        }
        EXPECT_TRUE(library.Unlock());
        return path;
    }
};

TEST_F(KtSymbolPageTest, TipsNameTheSymbolWithItsTypeAndDescription)
{
    // The type appears only together with a description: "Tree" without "Oak" gives the bare name,
    // and "Oak" without "Tree" is set off by a colon instead of brackets.
    struct Case { const char* type; const char* description; const char* tip; };
    for (const Case& c : { Case{ "Tree", "Oak", "Q1 (Tree) Oak" }, Case{ "", "Oak", "Q1: Oak" },
             Case{ "Tree", "", "Q1" }, Case{ "", "", "Q1" } })
        EXPECT_EQ(KtSymbolPage::SymbolTip("Q1", c.type, c.description), c.tip) << c.tip;
}

TEST_F(KtSymbolPageTest, TheListHoldsTheLibrarysSymbolsByNameWithTheirPreviews)
{
    // The names are given out of order so that the library index, the row and the picture slot
    // differ. Oak is index 0 in the file but row 2 in the list, with picture 2.
    const std::string path = Library("Trees.slb", { "Oak", "Birch", "Maple" },
        { { "Tree", "Quercus" }, { "", "White bark" }, { "", "" } });
    KtSymbolPage page;
    ASSERT_EQ(page.Create(nullptr), 1);
    page.SetFile(path);
    ASSERT_TRUE(page.UpdateContentPage(kPageUpdateList, nullptr));
    const KtList_Image& list = page.List();
    ASSERT_EQ(list.GetItemCount(), 3);
    // Sorted by name; the data is the library index, the picture slot the
    // place in name order (the pictures are read in that order).
    EXPECT_EQ(list.GetItemText(0), "Birch");
    EXPECT_EQ(list.GetItemData(0), 1);
    EXPECT_EQ(list.ItemImage(0), 0);
    EXPECT_EQ(list.GetItemText(2), "Oak");
    EXPECT_EQ(list.GetItemData(2), 0);
    EXPECT_EQ(list.ItemImage(2), 2);
    EXPECT_EQ(list.GetSelected(), 0);
    // Row 0 is selected after the fill, yet the current data is 1: it is Birch's index in the
    // library, not the row number.
    EXPECT_EQ(page.CurrentData(), 1);
    EXPECT_EQ(page.CurrentName(Hv::kCommonName), "Birch");
    EXPECT_EQ(page.GetTooltip(2), "Oak (Tree) Quercus");
    EXPECT_EQ(page.GetTooltip(0), "Birch: White bark");
    EXPECT_EQ(page.GetTooltip(1), "Maple");
    // A row of -1, meaning no item, must give an empty tip and not fail.
    EXPECT_EQ(page.GetTooltip(-1), "");
    EXPECT_EQ(page.GetTabTooltip(), "\nCount: 3");
    // The pictures are the library's own previews, their background (the
    // colour of a preview's bottom-left pixel) in the list's colour.
    EXPECT_FALSE(page.LoadRestOfPictures());
    // A second reader takes the previews straight from the file, so the expected pixels do not
    // come from the page under test.
    KtSlb reader(path);
    ASSERT_TRUE(reader.IsOpen());
    for (int item = 0; item < 3; ++item) {
        PfImage large, small;
        // The preview is fetched by library index, while the image lists are read by picture slot.
        // For row 2 that is preview 0 against slot 2.
        ASSERT_TRUE(reader.Image(HvSlb::eImageColor, list.GetItemData(item), large));
        ASSERT_TRUE(reader.Image(HvSlb::eImageSmall, list.GetItemData(item), small));
        for (PfImage* image : { &large, &small }) {
            // The key is copied before the loop, which overwrites this very pixel; only red, green
            // and blue are compared, so alpha plays no part in the match.
            const PfRgba key = image->Pixel(0, image->Height() - 1);
            for (int y = 0; y < image->Height(); ++y)
                for (int x = 0; x < image->Width(); ++x)
                    if (const PfRgba p = image->Pixel(x, y); p.r == key.r && p.g == key.g && p.b == key.b)
                        image->SetPixel(x, y, page.PictureBackground());
        }
        // A missing picture ends the test here, before the next lines dereference the pointer.
        ASSERT_NE(list.LargeImages()->Get(list.ItemImage(item)), nullptr);
        EXPECT_EQ(list.LargeImages()->Get(list.ItemImage(item))->Pixels(), large.Pixels()) << item;
        EXPECT_EQ(list.SmallImages()->Get(list.ItemImage(item))->Pixels(), small.Pixels()) << item;
    }
}

TEST_F(KtSymbolPageTest, ALibraryThatCannotBeReadLeavesTheListEmptyAndStale)
{
    // Four failures are tried: a file of filler bytes, a valid library without symbols, a path
    // with no file, and an empty path. An empty library counts as a failed fill too.
    const std::string broken = Path("Broken.slb");
    WriteFile(broken, Bytes(700, 0x5A));
    const std::string empty = Library("Empty.slb", {});
    for (const std::string& path : { broken, empty, Path("Missing.slb"), std::string() }) {
        // A new page for each path keeps the result of one from hiding that of the next.
        KtSymbolPage page;
        page.Create(nullptr);
        page.SetFile(path);
        EXPECT_FALSE(page.UpdateContentPage(kPageUpdateList, nullptr)) << path;
        EXPECT_EQ(page.List().GetItemCount(), 0);
        // The list stays marked as out of date after a failed fill.
        EXPECT_TRUE(page.IsListOutOfDate());
    }
}

TEST_F(KtSymbolPageTest, ALibrarySwitchTakesTheLibraryOfTheSymbolFolder)
{
    // The libraries hold one and two symbols, so the item count alone shows which of them the list
    // was filled from.
    const std::string trees = Library("Tree - Deciduous.slb", { "Oak" });
    const std::string shrubs = Library("Shrub - Deciduous.slb", { "Lilac", "Spirea" });
    KtSymbolPage page;
    page.Create(nullptr);
    // A path elsewhere with the library's name: the folder's library.
    ASSERT_TRUE(page.UpdateContentPage(0x11, "/elsewhere/Tree - Deciduous.slb"));
    // Only the file name of the requested path counted: the folder part was replaced by the symbol
    // folder, and the full path found there was also stored as the default library.
    EXPECT_EQ(page.File().Text(), trees);
    EXPECT_EQ(KtIni::GetString(kDefaultSymbolLibrary), trees);
    EXPECT_EQ(page.List().GetItemCount(), 1);
    ASSERT_TRUE(page.UpdateContentPage(0x11, shrubs.c_str()));
    EXPECT_EQ(page.File().Text(), shrubs);
    EXPECT_EQ(page.List().GetItemCount(), 2);
    // A name the folder does not hold: no switch; the list is refreshed.
    EXPECT_TRUE(page.UpdateContentPage(0x11, "/x/Nothing.slb"));
    // The call reports success although nothing was switched, so true does not mean that the
    // library changed.
    EXPECT_EQ(page.File().Text(), shrubs);
    EXPECT_EQ(page.List().GetItemCount(), 2);
    // The same library in other letters: no switch either.
    EXPECT_TRUE(page.UpdateContentPage(0x11, "SHRUB - DECIDUOUS.slb"));
    // The page keeps the path in its original letters rather than taking over the capitals of the
    // request.
    EXPECT_EQ(page.File().Text(), shrubs);
}

TEST_F(KtSymbolPageTest, TheDropDownListsTheRecentLibrariesThatExist)
{
    const std::string a = Library("A.slb", { "x" });
    const std::string b = Library("B.slb", { "y" });
    // The recall limit is well above the four slots filled below, so a count of two must come from
    // entries being dropped and not from the limit.
    KtIni::SetIndex(kMaxFileRecall, 99);
    KtIni::SetString(kSymbolLibrary1, b.c_str());
    KtIni::SetString(kSymbolLibrary2, Path("Gone.slb").c_str());
    KtIni::SetString(kSymbolLibrary3, a.c_str());
    // This path exists but is a folder, so existence alone must not be enough for an entry.
    KtIni::SetString(kSymbolLibrary4, m_folder.c_str());
    KtIni::SetString(kDefaultSymbolLibrary, a.c_str());
    KtSymbolPage page;
    page.Create(nullptr);
    // Rows follow the slots and not the alphabet: B from slot 1 comes before A from slot 3. The
    // default library is A, hence the selection at row 1.
    ASSERT_EQ(page.Group().GetCount(), 2);
    EXPECT_EQ(page.Group().GetLBText(0), "B");
    EXPECT_EQ(page.Group().GetLBText(1), "A");
    EXPECT_EQ(page.Group().GetCurSel(), 1);
    // The lookup ignores case, and a library whose file is gone gives an empty path even though a
    // slot still names it.
    EXPECT_EQ(page.RecentLibraryNamed("b"), b);
    EXPECT_EQ(page.RecentLibraryNamed("Gone"), "");
}

TEST_F(KtSymbolPageTest, TheListKeepsFiftyPixelsAndTheButtonsStayBelowIt)
{
    KtSymbolPage page;
    page.Create(nullptr);
    page.SizeControls(200, 400);
    // Wide: the drop-down, then the buttons beside it (22 high from 34).
    const CRect explore = page.ExploreButton().WindowRect();
    // Rectangles are left, top, right, bottom. The list starts 4 below this button (56 to 60), and
    // the bottom buttons start 4 below the list (369 to 373) and end 5 above the page's height of
    // 400.
    EXPECT_EQ(explore, CRect(176, 34, 198, 56));
    EXPECT_EQ(page.List().WindowRect(), CRect(1, 60, 199, 369));
    EXPECT_EQ(page.Button(251)->WindowRect(), CRect(1, 373, 23, 395));
    EXPECT_EQ(page.Button(268)->WindowRect(), CRect(26, 373, 48, 395));
    EXPECT_EQ(page.Button(784)->WindowRect(), CRect(151, 373, 173, 395));
    // At a height of 80 the same spacing would end the list at 49, above its own top of 60. The
    // list is held at 50 pixels, 60 to 110, and the buttons follow at 114, past the page's lower
    // edge.
    page.SizeControls(200, 80);
    EXPECT_EQ(page.List().WindowRect(), CRect(1, 60, 199, 110));
    EXPECT_EQ(page.Button(251)->WindowRect().top, 114);
}

TEST_F(KtSymbolPageTest, TheLibraryMenuTakesRoomBelowTheButtons)
{
    // The page is given a pointer to this menu, so the menu is declared first and outlives it.
    KtStencilMenu menu;
    KtStencilMenuAppend(menu, 1, "Tree", "");
    KtStencilMenuAppend(menu, 2, "Deciduous", Path("Tree - Deciduous.slb"));
    KtStencilMenuEnd(menu);
    KtSymbolPage page;
    page.Create(nullptr);
    page.SetPageMenu(&menu);
    page.SizeControls(200, 400);
    // The menu control takes 60 to 83 and a gap of 4 follows, so the list's top moves from 60 to
    // 87. Its bottom stays at 369, as without a menu.
    EXPECT_EQ(page.LibMenu().WindowRect(), CRect(170, 60, 199, 83));
    EXPECT_EQ(page.List().WindowRect(), CRect(1, 87, 199, 369));
}

TEST_F(KtSymbolPageTest, TheLibraryMenuWalksLevelsUpToTheEndRecord)
{
    KtStencilMenu menu;
    // Level 2 records belong to the level 1 record before them. Those with a library get the
    // command 5000 plus their place among the records: Deciduous is record 1 and so 5001, while
    // Door is record 4 and so 5004. Headings carry 0 but still use up a number.
    KtStencilMenuAppend(menu, 1, "Shrub", "");
    KtStencilMenuAppend(menu, 2, "Deciduous", "/l/Shrub - Deciduous.slb");
    KtStencilMenuAppend(menu, 2, "Evergreen", "/l/Shrub - Evergreen.slb");
    KtStencilMenuAppend(menu, 1, "Miscellaneous", "");
    KtStencilMenuAppend(menu, 2, "Door", "/l/Door.slb");
    KtStencilMenuAppend(menu, 1, "User", "/l/User.slb");
    KtStencilMenuEnd(menu);
    // Placed after the end record, this entry must appear neither in the rows nor in the count of
    // 6.
    KtStencilMenuAppend(menu, 1, "After the end", "/l/Never.slb");
    KtCtl_SymLibMenu control;
    control.SetMenuData(&menu);
    std::vector<KtSymLibMenuRow> rows;
    EXPECT_EQ(control.BuildRows(rows), 6);
    const std::vector<KtSymLibMenuRow> expected{
        { "Shrub", 0, { { "Deciduous", 5001, {} }, { "Evergreen", 5002, {} } } },
        { "Miscellaneous", 0, { { "Door", 5004, {} } } },
        { "User", 5005, {} },
    };
    EXPECT_EQ(rows, expected);
    // A heading or a command past the walk does nothing.
    EXPECT_FALSE(control.Choose(5000));
    // 5006 would be the end record's own number, one past the last command, 5005.
    EXPECT_FALSE(control.Choose(5006));
    EXPECT_FALSE(control.Choose(0));
}

TEST_F(KtSymbolPageTest, HostileMenusEndTheirWalk)
{
    // One hundred nested levels with a library only at the last exercise the depth of the walk.
    KtStencilMenu deep;
    for (int level = 1; level <= 100; ++level)
        KtStencilMenuAppend(deep, level, "L" + std::to_string(level), level == 100 ? "/x.slb" : "");
    KtStencilMenuEnd(deep);
    KtStencilMenu odd;
    // The first record has no parent at its level, and the second has a level below any valid one.
    // The walk takes the first as a row and stops at the second, so it counts 1 and never gets to
    // the third.
    KtStencilMenuAppend(odd, 3, "Starts deep", "/a.slb");
    KtStencilMenuAppend(odd, -1, "Negative", "/b.slb");
    KtStencilMenuAppend(odd, 1, "Unreached", "/c.slb");
    // Neither this menu nor the odd one has an end record, so the walk must also stop when the
    // records run out.
    KtStencilMenu empty;
    for (const KtStencilMenu* menu : { &deep, &odd, &empty }) {
        KtCtl_SymLibMenu control;
        control.SetMenuData(menu);
        std::vector<KtSymLibMenuRow> rows;
        const int walked = control.BuildRows(rows);
        // The limit is the number of entries in the deepest menu; the main point is that every
        // walk returns.
        EXPECT_LE(walked, 100);
    }
    KtCtl_SymLibMenu control;
    control.SetMenuData(&odd);
    std::vector<KtSymLibMenuRow> rows;
    EXPECT_EQ(control.BuildRows(rows), 1);
    EXPECT_EQ(rows.size(), 1u);
}

// The operations a page derived from the extended symbol page receives from
// the bar, in the order they are called, through the protocol only.
std::vector<std::string> g_slots;

class DerivedPage : public KtSymbolExPage {
public:
    DerivedPage() : KtSymbolExPage(3) {}
    // Only Create goes on to the base class; the other recorded operations are noted and answered
    // here, so none of the base's work adds calls of its own.
    int Create(wxWindow* parent) override { return Note("Create"), KtSymbolExPage::Create(parent); }
    bool ShowPage(bool show) override { return Note(show ? "ShowPage true" : "ShowPage false"), true; }
    bool SizeControls(int, int) override { return Note("SizeControls"), true; }
    bool UpdateContentPage(unsigned flags, const char*) override
    {
        return Note("UpdateContentPage " + std::to_string(flags)), true;
    }
    void UpdateDrawing(KtDwg*) override { Note("UpdateDrawing"); }
    bool UpdateState(unsigned long) override { return Note("UpdateState"), true; }
    bool OnGroupChange() override { return Note("OnGroupChange"), true; }
    void OnPageContextCommand(int command) override { Note("OnPageContextCommand " + std::to_string(command)); }
    // Answered without a note, so calls to it do not show up in the expected order.
    bool IsFilteredOut(int, int) const override { return false; }
    std::string GetTabTooltip() override { return Note("GetTabTooltip"), std::string(); }

private:
    static void Note(const std::string& what) { g_slots.push_back(what); }
};

KtContentPage* MakeDerived(int id, int* picture)
{
    *picture = 59;
    // Other ids get no page, which leaves the bar with the single page counted below.
    return id == 0 ? new DerivedPage : nullptr;
}

TEST_F(KtSymbolPageTest, ADerivedPageReceivesTheProtocolInItsOrder)
{
    // The maker is shared by the whole program, so the former one is kept and put back once the
    // bar is gone.
    KtContentPageMaker before = KtSetContentPageMaker(&MakeDerived);
    // The record is a global and would otherwise keep notes from an earlier run of this test in
    // the same process.
    g_slots.clear();
    {
        KtBar_Content bar;
        ASSERT_EQ(bar.Create(nullptr, 0, 0), 1);
        ASSERT_EQ(bar.PageCount(), 1);
        bar.OnSize(220, 400);
        bar.UpdateSymbolPages(0x11, "/x/Tree.slb");
        bar.UpdateState(1);
        // The high word is the notification code 1 and the low word the control id 3770; the page
        // receives the pair as OnGroupChange.
        bar.OnCommand((1u << 16) | 3770u, 0);
        bar.OnPageContextCommand(609);
        bar.UpdateDrawing(nullptr);
        KtContentPage* page = bar.GetPage(-1);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsSymbolPage());
        EXPECT_FALSE(page->IsHatchPage());
        page->GetTabTooltip();
    }
    KtSetContentPageMaker(before);
    // The bar has been destroyed by now, so a call noted during its destruction would also show
    // here. The flags appear in decimal: 0x11 is 17.
    EXPECT_EQ(g_slots, (std::vector<std::string>{ "Create", "ShowPage true", "SizeControls", "UpdateContentPage 17",
                           "UpdateState", "OnGroupChange", "OnPageContextCommand 609", "UpdateDrawing",
                           "GetTabTooltip" }));
}

TEST_F(KtSymbolPageTest, TheExtendedPageTakesItsIdAndNoBottomControls)
{
    KtSymbolExPage page(4);
    EXPECT_EQ(page.PageID(), 4);
    EXPECT_EQ(page.BottomControlsKind(), 0);
    KtSymbolPage core;
    EXPECT_EQ(core.PageID(), 0);
    EXPECT_EQ(core.BottomControlsKind(), 1);
    // A page that has been neither created nor given a file reports -1 as its library.
    EXPECT_EQ(core.Library(), -1);
}

} // namespace

namespace {

TEST_F(KtSymbolPageTest, TheCurrentLibraryIsListedWithoutRecentLibraries)
{
    const std::string trees = Library("Tree - Deciduous.slb", { "Oak" });
    KtIni::SetIndex(kMaxFileRecall, 4);
    // All eight recent slots are emptied, which relies on their settings being numbered in a row.
    // The one entry expected can then come only from the default library.
    for (int i = 0; i < 8; ++i)
        KtIni::SetString(kSymbolLibrary1 + i, "");
    KtIni::SetString(kDefaultSymbolLibrary, trees.c_str());
    KtSymbolPage page;
    page.Create(nullptr);
    ASSERT_EQ(page.Group().GetCount(), 1);
    EXPECT_EQ(page.Group().GetLBText(0), "Tree - Deciduous");
    EXPECT_EQ(page.Group().GetCurSel(), 0);
}

} // namespace
