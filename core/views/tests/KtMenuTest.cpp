// Menus built from definitions, the menus of each kind, the popup ids and
// the menu path of a command, all on the menu records without a display.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/KtAppRoad.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/views/CAD_Mnu.h"
#include "core/views/KtMenu.h"
#include "core/views/tests/KtMenuTestApp.h"

namespace {

// Create and Load hand back raw pointers, so the tests wrap the result at once. A failed ASSERT
// that leaves the test early then still destroys the bar together with its popups. unique_ptr
// skips the deleter on null, so a refused definition needs no special case.
struct MenuDeleter {
    void operator()(PfMenu* menu) const { CAD_MnuDestroy(menu); }
};
using MenuPtr = std::unique_ptr<PfMenu, MenuDeleter>;

// The length passed on counts entries, the closing {0, 0} included when the definition has one. A
// null result becomes an empty MenuPtr, which the callers test with ASSERT_TRUE before they look
// inside.
MenuPtr create(const std::vector<KtMenuItem>& definition)
{
    return MenuPtr(KtTheMenu().Create(definition.data(), int(definition.size())));
}

// A small full definition with all six merge groups, group 3 empty.
const std::vector<KtMenuItem> kGroups = {
    {1, 110}, {2, 111}, {2, 112}, {1, 0},           // 1: container
    {1, 140}, {2, 144}, {2, 145}, {1, 0},           // 2: server
    {1, 0},                                         // 3: container, empty
    {1, 320}, {2, 324}, {1, 200}, {2, 216}, {1, 0}, // 4: server
    {1, 380}, {2, 384}, {1, 0},                     // 5: container
    {1, 400}, {2, 402},                             // 6: server
    {0, 0},
};

// Takes its application and reset settings from KtMenuTest, so texts set in one test are gone in
// the next.
class KtMenuCreateTest : public KtMenuTest {};

TEST_F(KtMenuCreateTest, PopupsTheirItemsAndTexts)
{
    // Texts are keyed by id and kind, and kind 1 is the one menus are built from. Ids left out
    // here, such as 112 and 402, get the core's own text.
    app->texts[{110, 1}] = "&File";
    app->texts[{111, 1}] = "&New...\tCtrl+N";
    app->texts[{400, 1}] = "&Help";
    app->texts[{120, 1}] = "&Contents";
    // 120 stands on the bar without deeper entries after it.
    const MenuPtr bar = create({{1, 110}, {2, 111}, {2, 0}, {2, 112}, {1, 120}, {1, 400}, {2, 402}, {0, 0}});
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->IsBar());
    EXPECT_EQ(KtMenuShape(*bar), "110[111 - 112] 120 400[402]");

    const PfMenu::Item& file = *bar->ItemAt(0);
    EXPECT_EQ(file.text, "&File");
    EXPECT_TRUE(file.flags & MF_POPUP);
    EXPECT_EQ(file.popup->ItemAt(0)->text, "&New...\tCtrl+N");
    EXPECT_TRUE(file.popup->ItemAt(1)->IsSeparator());
    // A level-1 entry without deeper ones is a command of the bar, not an
    // empty popup.
    const PfMenu::Item& contents = *bar->ItemAt(1);
    EXPECT_FALSE(contents.IsPopup());
    EXPECT_EQ(contents.id, 120);
    EXPECT_EQ(contents.text, "&Contents");
    EXPECT_EQ(bar->ItemAt(2)->text, "&Help");
}

// An entry closes every open popup that is at its own level or deeper. After {4, 289} the entry
// {2, 119} closes 454 and then 200, so 119 lands in 110 beside 200; {1, 400} then closes 110 as
// well.
TEST_F(KtMenuCreateTest, DeeperPopupsCloseInnermostFirst)
{
    const MenuPtr bar = create({{1, 110}, {2, 111}, {2, 200}, {3, 216}, {3, 454}, {4, 288}, {4, 289}, {2, 119},
        {1, 400}, {2, 402}, {0, 0}});
    ASSERT_TRUE(bar);
    EXPECT_EQ(KtMenuShape(*bar), "110[111 200[216 454[288 289]] 119] 400[402]");
}

TEST_F(KtMenuCreateTest, ThirtyTwoLevelsOpenAtOnce)
{
    // One entry per level, ids 1001 to 1032. Each entry but the last has a deeper one after it and
    // so becomes a popup, while 1032 stays a command.
    std::vector<KtMenuItem> deep;
    for (int level = 1; level <= kMenuMaxLevels; ++level)
        deep.push_back({uint8_t(level), 1000 + level});
    deep.push_back({0, 0});
    const MenuPtr bar = create(deep);
    ASSERT_TRUE(bar);
    // 31 popups down, the 32nd entry is an item of the 31st popup.
    const PfMenu* menu = bar.get();
    // ASSERT rather than EXPECT: the walk steps into the submenu it has just checked, so it must
    // stop at the first level that differs.
    for (int level = 1; level < kMenuMaxLevels; ++level) {
        ASSERT_EQ(menu->GetItemCount(), 1);
        ASSERT_EQ(KtMenu::PopupId(menu->GetSubMenu(0)), 1000 + level);
        menu = menu->GetSubMenu(0);
    }
    ASSERT_EQ(menu->GetItemCount(), 1);
    EXPECT_EQ(menu->ItemAt(0)->id, 1000 + kMenuMaxLevels);
}

// One definition that Create has to refuse as a whole, with the length it is told. The length is
// separate from the vector so that a case can hide entries from Create.
struct BadDefinition {
    const char* name;
    std::vector<KtMenuItem> entries;
    int length; // -1: the whole vector
};

// The fixture base is a testing::Test already, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class KtMenuBadDefinitionTest : public KtMenuTest, public testing::WithParamInterface<BadDefinition> {};

TEST_P(KtMenuBadDefinitionTest, BuildsNoMenu)
{
    const BadDefinition& bad = GetParam();
    const int length = bad.length < 0 ? int(bad.entries.size()) : bad.length;
    EXPECT_EQ(KtTheMenu().Create(bad.entries.data(), length), nullptr);
}

// Goes down exactly one level per entry, with the level as the id too. With 33 levels the depth is
// then the only rule broken, where a jump from 1 to 200 also skips levels.
std::vector<KtMenuItem> chain(int levels)
{
    std::vector<KtMenuItem> entries;
    for (int level = 1; level <= levels; ++level)
        entries.push_back({uint8_t(level), level});
    entries.push_back({0, 0});
    return entries;
}

// TerminatorBeyondLength holds three entries but passes 2, so its {0, 0} lies outside the count
// and must not be found; ZeroLength does the same with a lone terminator. The name of each case
// becomes part of the test's name, for which gtest accepts only letters, digits and underscores,
// with no name used twice.
INSTANTIATE_TEST_SUITE_P(Cases, KtMenuBadDefinitionTest,
    testing::Values(BadDefinition{"NoTerminator", {{1, 110}, {2, 111}}, -1},
        BadDefinition{"TerminatorBeyondLength", {{1, 110}, {2, 111}, {0, 0}}, 2},
        BadDefinition{"ZeroLength", {{0, 0}}, 0}, BadDefinition{"FirstBelowTheBar", {{2, 111}, {0, 0}}, -1},
        BadDefinition{"LevelSkipped", {{1, 110}, {3, 111}, {0, 0}}, -1},
        BadDefinition{"JumpBeyondThirtyTwo", {{1, 110}, {200, 111}, {0, 0}}, -1},
        BadDefinition{"ThirtyThreeLevels", chain(kMenuMaxLevels + 1), -1}),
    [](const testing::TestParamInfo<BadDefinition>& info) { return std::string(info.param.name); });

// The length of 5 is deliberate: with 0 the length alone would be enough to refuse the call, and
// the null pointer would go untested.
TEST_F(KtMenuCreateTest, NullDefinitionBuildsNoMenu)
{
    EXPECT_EQ(KtTheMenu().Create(nullptr, 5), nullptr);
}

// Differs from CAD_MnuAppend, which adds nothing for 1999: a definition keeps the item, with an
// empty text, so the menu keeps the shape it was defined with.
TEST_F(KtMenuCreateTest, UnknownIdsGiveItemsWithoutText)
{
    const MenuPtr bar = create({{1, 110}, {2, 1999}, {0, 0}});
    ASSERT_TRUE(bar);
    ASSERT_EQ(KtMenuShape(*bar), "110[1999]");
    EXPECT_EQ(bar->GetSubMenu(0)->ItemAt(0)->text, "");
}

// ---- Loading by kind -----------------------------------------------------------

class KtMenuLoadTest : public KtMenuTest {
protected:
    // The caller owns the bar. A kind that makes no menu gives an empty pointer.
    MenuPtr load(int kind) { return MenuPtr(KtTheMenu().Load(kind)); }
};

TEST_F(KtMenuLoadTest, BaseMenuWithFourRecentFiles)
{
    // MaxFileRecall is 4 in a new installation: 127-130 go.
    const MenuPtr bar = load(kMenuKindBase);
    ASSERT_TRUE(bar);
    EXPECT_EQ(KtMenuShape(*bar), "110[111 112 - 376 375 - 123 124 125 126 - 119] 400[416 - 397 407 - 401 - 604 - 402]");
}

TEST_F(KtMenuLoadTest, OtherRecallsKeepTheRecentFiles)
{
    // A recall of 6 does not cut the list to six rows: all eight, 123 to 130, stay. With the
    // default of 4 the last four are taken out.
    ASSERT_EQ(KtIni::SetIndex(kMaxFileRecall, 6), KT_STATUS_OK);
    const MenuPtr bar = load(kMenuKindBaseNoDocument);
    ASSERT_TRUE(bar);
    EXPECT_EQ(KtMenuShape(*bar),
        "110[111 112 - 376 375 - 123 124 125 126 127 128 129 130 - 119] 400[416 - 397 407 - 401 - 604 - 402]");
}

// The ids of the items a popup shows, 0 for a separator, as one text.
std::string Shown(const PfMenu& popup)
{
    std::string out;
    // KtMenuShape walks all items, hidden ones included; this walks only the positions that are to
    // be shown. Both write the same notation, so a test can set what a popup holds against what it
    // shows.
    for (int i : KtMenuShownPositions(popup)) {
        const PfMenu::Item& item = *popup.ItemAt(i);
        out += (out.empty() ? "" : " ") + (item.IsSeparator() ? std::string("-") : std::to_string(item.id));
    }
    return out;
}

// A fresh settings file remembers no drawing: the File menu shows no
// numbered row for an empty slot, and one separator where their run stood.
// Each remembered drawing shows its row.
TEST_F(KtMenuLoadTest, AnEmptyRecentSlotShowsNoRow)
{
    const MenuPtr bar = load(kMenuKindBase);
    ASSERT_TRUE(bar);
    const PfMenu& file = *bar->GetSubMenu(0);
    EXPECT_EQ(Shown(file), "111 112 - 376 375 - 119");
    // The rows stay in the menu, to be shown once a drawing is remembered.
    EXPECT_EQ(KtMenuShape(file), "111 112 - 376 375 - 123 124 125 126 - 119");

    KtIni::SetString(kFile1, "/home/designer/Documents/garden.vdn", false);
    KtIni::SetString(kFile2, "/home/designer/Documents/pond.vdn", false);
    const MenuPtr two = load(kMenuKindBase);
    ASSERT_TRUE(two);
    const PfMenu& shown = *two->GetSubMenu(0);
    EXPECT_EQ(Shown(shown), "111 112 - 376 375 - 123 124 - 119");

    // A slot emptied, or filled, since: the rows follow.
    KtIni::SetString(kFile2, "", false);
    PfMenu* again = two.get();
    // Changing a slot in the settings does not alter a menu already built; this call brings its
    // rows up to date. It returns true only if some row changed, which is why the same call right
    // after it gives false.
    EXPECT_TRUE(KtMenuHideEmptyRecentFiles(again));
    EXPECT_EQ(Shown(*again->GetSubMenu(0)), "111 112 - 376 375 - 123 - 119");
    EXPECT_FALSE(KtMenuHideEmptyRecentFiles(again)) << "nothing changed";
    KtIni::SetString(kFile3, "/home/designer/Documents/deck.vdn", false);
    EXPECT_TRUE(KtMenuHideEmptyRecentFiles(again));
    // A row belongs to its slot: with slot 2 empty and slot 3 filled, 125 follows 123 and the rows
    // do not move up.
    EXPECT_EQ(Shown(*again->GetSubMenu(0)), "111 112 - 376 375 - 123 125 - 119");
}

// A menu shows no separator at its top, at its end or after another one.
TEST(KtMenuShownPositions, HiddenItemsLeaveNoSeparatorTwice)
{
    PfMenu popup;
    popup.Append(MF_SEPARATOR, 0, {});
    popup.Append(MF_STRING, 111, "&New");
    popup.Append(MF_SEPARATOR, 0, {});
    popup.Append(MF_STRING | kMenuItemHidden, 123, "&1");
    popup.Append(MF_SEPARATOR, 0, {});
    popup.Append(MF_STRING, 119, "E&xit");
    popup.Append(MF_SEPARATOR, 0, {});
    // Position 0 is a separator at the top and 6 one at the end. Position 3 is hidden, which makes
    // the separator at 4 follow the one at 2, so 4 goes too. That leaves 1, 2 and 5.
    EXPECT_EQ(KtMenuShownPositions(popup), (std::vector<int>{1, 2, 5}));
    PfMenu empty;
    EXPECT_TRUE(KtMenuShownPositions(empty).empty());
}

struct KindCase {
    const char* name;
    int kind;
    // Replaces the application's answer for the ids listed; every other id still gets the core's
    // flags.
    std::map<int, uint32_t> menuFlags;
    const char* shape;
};

class KtMenuKindTest : public KtMenuLoadTest, public testing::WithParamInterface<KindCase> {};

TEST_P(KtMenuKindTest, TakesTheEntriesOfTheKind)
{
    const KindCase& c = GetParam();
    app->full = kGroups;
    app->menuFlags = c.menuFlags;
    ASSERT_EQ(KtIni::SetIndex(kMaxFileRecall, 8), KT_STATUS_OK);
    const MenuPtr bar = load(c.kind);
    ASSERT_TRUE(bar);
    EXPECT_EQ(KtMenuShape(*bar), c.shape);
}

// A flag counts only for its own kind: PlanDrawing loses 112 but keeps 145, and Embedded the
// reverse. Taking out popup 320 takes 324 with it. In InPlaceServer, 200 loses its only item 216
// and so stands on the bar as a plain command. InPlaceContainer takes groups 1, 3 and 5, and the
// empty group 3 leaves two separators side by side.
INSTANTIATE_TEST_SUITE_P(Cases, KtMenuKindTest,
    testing::Values(
        // No top-level separator in the plan-drawing and embedded menus; the
        // commands flagged out of them, popups with their items, are gone.
        KindCase{"PlanDrawing", kMenuKindCad2D, {{112, kMenuOutOfCad2D}, {145, kMenuOutOfEmbedded}},
            "110[111] 140[144 145] 320[324] 200[216] 380[384] 400[402]"},
        KindCase{"PlanDrawingPopupOut", kMenuKindCad2D, {{320, kMenuOutOfCad2D}},
            "110[111 112] 140[144 145] 200[216] 380[384] 400[402]"},
        KindCase{"Embedded", kMenuKindOleEmbedded, {{112, kMenuOutOfCad2D}, {145, kMenuOutOfEmbedded}},
            "110[111 112] 140[144] 320[324] 200[216] 380[384] 400[402]"},
        // The in-place menus: the groups of one side, a separator between
        // consecutive groups, an empty group too.
        KindCase{"InPlaceServer", kMenuKindOleInPlace, {{216, kMenuOutOfInPlace}, {111, kMenuOutOfInPlace}},
            "140[144 145] - 320[324] 200 - 400[402]"},
        KindCase{"InPlaceContainer", kMenuKindOleIPCntr, {{216, kMenuOutOfInPlace}},
            "110[111 112] - - 380[384]"}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST_F(KtMenuLoadTest, TheCoreFullMenuMergesInSixGroups)
{
    // The groups: 110 | 140 | none | 320 454 200 340 363 | 380 | 400.
    auto topLevel = [](const PfMenu& bar) {
        // Only the top level is compared, by popup id, so a change inside one of the core's popups
        // does not disturb this test.
        std::string shape;
        for (int i = 0; i < bar.GetItemCount(); ++i) {
            const PfMenu::Item& item = *bar.ItemAt(i);
            shape += shape.empty() ? "" : " ";
            shape += item.IsSeparator() ? std::string("-") : std::to_string(KtMenu::PopupId(item.popup.get()));
        }
        return shape;
    };
    const MenuPtr server = load(kMenuKindOleInPlace);
    ASSERT_TRUE(server);
    EXPECT_EQ(topLevel(*server), "140 - 320 454 200 340 363 - 400");
    const MenuPtr container = load(kMenuKindOleIPCntr);
    ASSERT_TRUE(container);
    EXPECT_EQ(topLevel(*container), "110 - - 380");
    const MenuPtr plan = load(kMenuKindCad2D);
    ASSERT_TRUE(plan);
    EXPECT_EQ(topLevel(*plan), "110 140 320 454 200 340 363 380 400");
}

// An unknown kind gives null, not the fixed menu that a known kind falls back to when its
// definition is broken.
TEST_F(KtMenuLoadTest, OtherKindsMakeNoMenu)
{
    for (int kind : {0, 1, 5, 6, 10, -3})
        EXPECT_EQ(KtTheMenu().Load(kind), nullptr) << kind;
}

TEST_F(KtMenuLoadTest, ABrokenDefinitionGivesTheFixedMenu)
{
    // The step from level 1 to 3 is one Create refuses, so Load has to fall back to its fixed bar.
    // A base that is not empty replaces the core's definition in the test application.
    app->base = {{1, 110}, {3, 111}, {0, 0}};
    const MenuPtr bar = load(kMenuKindBase);
    ASSERT_TRUE(bar);
    EXPECT_EQ(KtMenuShape(*bar), "110[119] 400[416 407 402]");
    EXPECT_EQ(bar->ItemAt(0)->text, "&File");
    EXPECT_EQ(bar->GetSubMenu(0)->ItemAt(0)->text, "E&xit\tAlt+F4");
    EXPECT_EQ(bar->ItemAt(1)->text, "&Help");
    const PfMenu& help = *bar->GetSubMenu(1);
    EXPECT_EQ(help.ItemAt(0)->text, "&Topics");
    EXPECT_EQ(help.ItemAt(1)->text, "&Read Me");
    EXPECT_EQ(help.ItemAt(2)->text, "&About...");
}

// Answers the two questions Load asks before it adds the mail command. Mail is on from the start,
// so a test without the command has to name the condition that keeps it out.
class KtMailMenu : public KtMenu {
public:
    bool mail = true;
    bool symbolEditor = false;

protected:
    bool MailConfigured() override { return mail; }
    bool IsSymbolEditor() override { return symbolEditor; }
};

// The command brings a separator of its own: "375 - 123" becomes "375 - 133 - 123".
TEST_F(KtMenuLoadTest, MailGoesBeforeTheRecentFiles)
{
    KtMailMenu menu;
    const MenuPtr bar(menu.Load(kMenuKindBase));
    ASSERT_TRUE(bar);
    EXPECT_EQ(KtMenuShape(*bar->GetSubMenu(0)), "111 112 - 376 375 - 133 - 123 124 125 126 - 119");
    EXPECT_EQ(bar->GetSubMenu(0)->FindItem(133)->text, "Command 133");
}

TEST_F(KtMenuLoadTest, NoMailInTheSymbolEditorNorInPlace)
{
    KtMailMenu menu;
    menu.symbolEditor = true;
    const MenuPtr base(menu.Load(kMenuKindBase));
    ASSERT_TRUE(base);
    EXPECT_EQ(base->FindItem(133), nullptr);
    // Switched back so that the in-place kinds are tested with mail on and no symbol editor; the
    // kind alone must keep 133 out.
    menu.symbolEditor = false;
    app->full = kGroups;
    for (int kind : {kMenuKindOleInPlace, kMenuKindOleIPCntr}) {
        const MenuPtr bar(menu.Load(kind));
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->FindItem(133), nullptr) << kind;
    }
    // Without mail the first popup is left as it is.
    menu.mail = false;
    const MenuPtr plain(menu.Load(kMenuKindBase));
    EXPECT_EQ(plain->FindItem(133), nullptr);
}

TEST_F(KtMenuLoadTest, TheMacroMenuComesAlongBeforeTheLastMenu)
{
    PfMenu shown(true);
    shown.AppendPopup(std::make_unique<PfMenu>(), "&File");
    shown.AppendPopup(std::make_unique<PfMenu>(), "&Help");
    // The macro menu is set up against a bar on show, so the test supplies one. Load then puts the
    // macro menu into the new bar too, at position 1 of 3, before Help.
    m_out.menu = &shown;
    ASSERT_EQ(KtTheLastMenu().Init("Macros"), 1);
    ASSERT_EQ(KtTheLastMenu().Add("Run one", "print(1)"), 1);
    const MenuPtr bar = load(kMenuKindBase);
    ASSERT_TRUE(bar);
    ASSERT_EQ(bar->GetItemCount(), 3);
    EXPECT_EQ(bar->ItemAt(1)->text, "Macros");
    EXPECT_EQ(KtMenuShape(*bar->GetSubMenu(1)), "1538");
    // TearDown runs only after the local bar is gone, so the macro menu is deleted and the pointer
    // cleared here, while the bar still exists.
    KtTheLastMenu().Delete();
    m_out.menu = nullptr;
}

// ---- Popup ids through the application ---------------------------------------

TEST_F(KtMenuLoadTest, TheApplicationKnowsThePopups)
{
    app->texts[{110, 2}] = "Opens, saves and prints drawings";
    // LoadBaseMenu gets its menu through this builder, so it has to be set first.
    app->SetMenuBuilder(&KtTheMenuBuilder());
    const MenuPtr bar(app->LoadBaseMenu());
    ASSERT_TRUE(bar);
    EXPECT_EQ(app->GetPopupID(bar->GetSubMenu(0)), 110);
    EXPECT_EQ(app->GetPopupID(bar->GetSubMenu(1)), 400);
    EXPECT_EQ(app->GetPopupID(bar.get()), 0);
    EXPECT_EQ(app->GetPopupID(nullptr), 0);
    // A popup's help text is looked up under its popup id with kind 2, here {110, 2}. The bar has
    // popup id 0 and gives an empty text.
    EXPECT_EQ(app->LoadStringA(bar->GetSubMenu(0), nullptr), "Opens, saves and prints drawings");
    EXPECT_EQ(app->LoadStringA(bar.get(), nullptr), "");
    PfMenu other;
    EXPECT_EQ(app->GetPopupID(&other), 0);
    app->SetMenuBuilder(nullptr);
}

// ---- The menu path -----------------------------------------------------------

struct CleanCase {
    const char* text;
    const char* clean;
};

class KtMenuCleanTest : public testing::TestWithParam<CleanCase> {};

TEST_P(KtMenuCleanTest, DropsMarksAndTheShortcut)
{
    EXPECT_EQ(KtMenuCleanText(GetParam().text), GetParam().clean);
}

// The text ends at its first tab, so "a\tb\tc" gives "a" and "\tCtrl+X" nothing. Marks, spaces,
// line breaks and punctuation go, among them ">", which joins the parts of a menu path. Letters of
// several bytes stay whole.
INSTANTIATE_TEST_SUITE_P(Cases, KtMenuCleanTest,
    testing::Values(CleanCase{"&File", "File"}, CleanCase{"&Open...\tCtrl+O", "Open"},
        CleanCase{"Save &As...", "SaveAs"}, CleanCase{"Zoom In/Out", "ZoomInOut"},
        CleanCase{"Pre-view_1>2", "Preview12"}, CleanCase{"Line\r\nFeed\fForm", "LineFeedForm"},
        CleanCase{"&Größe ändern", "Größeändern"}, CleanCase{"\tCtrl+X", ""},
        CleanCase{"日本&語.", "日本語"}, CleanCase{"a\tb\tc", "a"}));

class KtMenuFormatTest : public KtMenuTest {
protected:
    void SetUp() override
    {
        // First, because it creates the application that the texts below are stored in.
        KtMenuTest::SetUp();
        app->texts[{110, 1}] = "&File";
        app->texts[{112, 1}] = "&Open...\tCtrl+O";
        app->texts[{200, 1}] = "&Recent Files";
        app->texts[{123, 1}] = "&1 Drawing.cad";
        // The entries are a member of the fixture, so they outlive TearDown, which sets the
        // definition back to null.
        KtTheMenu().SetDefinition(m_definition.data(), int(m_definition.size()));
    }

    std::string format(int id, unsigned size = 256)
    {
        // Filled with 'x' so that an empty result proves Format wrote a terminator even when it
        // refused. The one byte beyond size is not announced to Format.
        std::vector<char> buffer(size + 1, 'x');
        m_result = KtTheMenu().Format(id, buffer.data(), size);
        return buffer.data();
    }

    // The length passed on covers all ten entries, including {2, 999} after the terminator, so it
    // is the terminator that must end the search. 123 lies under 200 under 110, which gives a path
    // of three parts.
    std::vector<KtMenuItem> m_definition = {
        {1, 110}, {2, 111}, {2, 112}, {2, 200}, {3, 123}, {3, 124}, {1, 400}, {2, 402}, {0, 0}, {2, 999}};
    // Neither of Format's answers, 0 and 1, so a value left from before the call cannot pass for
    // one.
    int m_result = -1;
};

TEST_F(KtMenuFormatTest, PathOfTwoLevels)
{
    EXPECT_EQ(format(112), "File>Open");
    EXPECT_EQ(m_result, 1);
}

TEST_F(KtMenuFormatTest, PathOfThreeLevels)
{
    // "&1 Drawing.cad" loses its mark, its space and its dot.
    EXPECT_EQ(format(123), "File>RecentFiles>1Drawingcad");
    EXPECT_EQ(m_result, 1);
}

TEST_F(KtMenuFormatTest, NotInTheDefinition)
{
    // 999 stands after the terminator.
    EXPECT_EQ(format(999), "");
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(format(5), "");
    EXPECT_EQ(m_result, 0);
}

TEST_F(KtMenuFormatTest, APathThatDoesNotFitIsRefused)
{
    // "File>Open" is 9 bytes and its terminator.
    EXPECT_EQ(format(112, 10), "File>Open");
    EXPECT_EQ(m_result, 1);
    // One byte short gives an empty text and 0, not the cut path "File>Ope", which would name no
    // command.
    EXPECT_EQ(format(112, 9), "");
    EXPECT_EQ(m_result, 0);
    EXPECT_EQ(KtTheMenu().Format(112, nullptr, 10), 0);
}

TEST_F(KtMenuFormatTest, NoDefinitionNoPath)
{
    KtTheMenu().SetDefinition(nullptr, 0);
    EXPECT_EQ(format(112), "");
    EXPECT_EQ(m_result, 0);
}

TEST_F(KtMenuFormatTest, ADefinitionWithoutTerminatorStopsAtItsLength)
{
    const std::vector<KtMenuItem> open = {{1, 110}, {2, 111}};
    KtTheMenu().SetDefinition(open.data(), int(open.size()));
    EXPECT_EQ(format(112), "");
    EXPECT_EQ(m_result, 0);
    // 112 is in this definition, but at level 40, beyond the 32 that menus allow. Format refuses
    // the entry instead of giving a path for it.
    const std::vector<KtMenuItem> tooDeep = {{1, 110}, {40, 112}, {0, 0}};
    KtTheMenu().SetDefinition(tooDeep.data(), int(tooDeep.size()));
    EXPECT_EQ(format(112), "");
    EXPECT_EQ(m_result, 0);
}

// Load replaces the definition given in SetUp. That one has no 119, so a path for 119 can only
// come from the base menu's entries.
TEST_F(KtMenuFormatTest, LoadWalksTheDefinitionItBuiltFrom)
{
    const MenuPtr bar(KtTheMenu().Load(kMenuKindBase));
    ASSERT_TRUE(bar);
    EXPECT_EQ(format(112), "File>Open");
    // The core's own text of 119.
    EXPECT_EQ(format(119), "File>Exit");
}

} // namespace
