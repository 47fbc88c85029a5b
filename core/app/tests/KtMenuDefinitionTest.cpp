// The core's menu definitions, the reader of menu resources, and the
// application's members for menus: definitions and popup ids.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/KtAppRoad.h"
#include "core/app/KtMenuDefinition.h"
#include "core/app/tests/KtAppCommandTestApp.h"

namespace {

// Reduces the entries to (level, id) pairs, since std::pair brings the equality that EXPECT_EQ
// needs to compare whole lists.
std::vector<std::pair<int, int>> pairs(std::span<const KtMenuItem> items)
{
    std::vector<std::pair<int, int>> all;
    for (const KtMenuItem& item : items)
        all.emplace_back(item.level, item.id);
    return all;
}

TEST(KtMenuDefinitionTest, TheBaseMenu)
{
    // File: 111, 112, -, 376, 375, -, 123 to 130, -, 119; Help: 416, -, 397,
    // 407, -, 401, -, 604, -, 402; and the end.
    const std::vector<std::pair<int, int>> expected = {{1, 110}, {2, 111}, {2, 112}, {2, 0}, {2, 376}, {2, 375},
        {2, 0}, {2, 123}, {2, 124}, {2, 125}, {2, 126}, {2, 127}, {2, 128}, {2, 129}, {2, 130}, {2, 0}, {2, 119},
        {1, 400}, {2, 416}, {2, 0}, {2, 397}, {2, 407}, {2, 0}, {2, 401}, {2, 0}, {2, 604}, {2, 0}, {2, 402},
        {0, 0}};
    EXPECT_EQ(pairs(KtCoreBaseMenu()), expected);
    // The closing {0, 0} is counted: 17 entries under File, 11 under Help and the end make 29, the
    // count GetBaseMenu answers further down.
    EXPECT_EQ(KtCoreBaseMenu().size(), 29u);
}

TEST(KtMenuDefinitionTest, TheFullMenuInSixGroups)
{
    // The level-1 entries: 110 | 140 | | 320 454 200 340 363 | 380 | 400.
    std::string top;
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    // A level-1 entry with id 0 is written as "|", so two bars in a row in the expected text are
    // two neighbouring entries without an id.
    for (const KtMenuItem& item : KtCoreFullMenu())
        if (item.level == 1)
            top += (top.empty() ? "" : " ") + (item.id ? std::to_string(item.id) : std::string("|"));
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    EXPECT_EQ(top, "110 | 140 | | 320 454 200 340 363 | 380 | 400");
    // Stops the test here on an empty menu, as back() of an empty span is undefined.
    ASSERT_FALSE(KtCoreFullMenu().empty());
    EXPECT_EQ(KtCoreFullMenu().back().level, 0);
}

TEST(KtMenuDefinitionTest, TheFallbackMenu)
{
    std::string all;
    // Each entry becomes "level:id:text;", which lets one string check order, ids and texts
    // together; the end entry, with id 0 and no text, shows as "0:0:;".
    for (const KtMenuFallbackItem& item : KtCoreFallbackMenu())
        all += std::to_string(item.level) + ":" + std::to_string(item.id) + ":" + item.text + ";";
    EXPECT_EQ(all, "1:110:&File;2:119:E&xit\tAlt+F4;1:400:&Help;2:416:&Topics;2:407:&Read Me;2:402:&About...;0:0:;");
}

TEST(KtMenuReadDefinitionsTest, ReadsTheSections)
{
    KtMenuDefinitions read;
    std::string error;
    // One input holds the accepted variants: a comment, a CRLF line end, a blank line between
    // sections, the highest level 32, a negative id and a last line without a line end.
    ASSERT_TRUE(KtMenuReadDefinitions("# a comment\r\n[Base]\n1\t110\n2\t0\n0\t0\n\n[CadMenu]\n1\t400\tA\\\\B\\tC\n0\t0\n"
                                      "[Full]\n1\t-5\n32\t7\n0\t0",
        read, error))
        << error;
    EXPECT_EQ(pairs(read.base), (std::vector<std::pair<int, int>>{{1, 110}, {2, 0}, {0, 0}}));
    EXPECT_EQ(pairs(read.full), (std::vector<std::pair<int, int>>{{1, -5}, {32, 7}, {0, 0}}));
    ASSERT_EQ(read.fallback.size(), 2u);
    // The literal's doubled backslashes reach the reader as A\\B\tC in plain characters; it turns
    // the escaped backslash into one and \t into a real tab.
    EXPECT_EQ(read.fallback[0].text, "A\\B\tC");
}

struct BadResource {
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits or underscores.
    const char* name;
    const char* text;
    const char* error;
};

class KtMenuBadResourceTest : public testing::TestWithParam<BadResource> {};

TEST_P(KtMenuBadResourceTest, IsRefusedWithItsLine)
{
    KtMenuDefinitions read;
    // An entry put in beforehand shows that a refused read also clears what the caller's lists
    // held.
    read.base.push_back({1, 1});
    std::string error;
    EXPECT_FALSE(KtMenuReadDefinitions(GetParam().text, read, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_TRUE(read.base.empty());
    EXPECT_TRUE(read.full.empty());
    EXPECT_TRUE(read.fallback.empty());
}

// The expected line is the one where the fault is noticed: a missing end line is reported at the
// next section's header, or at the last line of the text when no section follows.
INSTANTIATE_TEST_SUITE_P(Cases, KtMenuBadResourceTest,
    testing::Values(BadResource{"LevelAboveThirtyTwo", "[Base]\n33\t1\n0\t0\n", "line 2: bad level"},
        BadResource{"NegativeLevel", "[Base]\n-1\t1\n0\t0\n", "line 2: bad level"},
        BadResource{"NoEnd", "[Base]\n1\t110\n2\t111\n", "line 3: the last section has no end line"},
        BadResource{"NoEndBeforeNext", "[Base]\n1\t110\n[Full]\n", "line 3: the section before has no end line"},
        BadResource{"UnknownSection", "[Tools]\n", "line 1: unknown section [Tools]"},
        BadResource{"Twice", "[Base]\n0\t0\n[Base]\n", "line 3: section [Base] given twice"},
        BadResource{"EntryFirst", "1\t110\n", "line 1: an entry before the first section"},
        BadResource{"AfterEnd", "[Base]\n0\t0\n1\t110\n", "line 3: an entry after the end line"},
        BadResource{"NoTab", "[Base]\n1 110\n", "line 2: no tab between level and id"},
        BadResource{"IdNotWhole", "[Base]\n1\t110x\n", "line 2: bad command id"},
        BadResource{"IdTooLarge", "[Base]\n1\t99999999999\n", "line 2: bad command id"},
        BadResource{"EndWithId", "[Base]\n0\t5\n", "line 2: the end line carries an id"},
        BadResource{"TextOutsideCadMenu", "[Full]\n1\t110\tFile\n", "line 2: a text outside [CadMenu]"},
        BadResource{"BadEscape", "[CadMenu]\n1\t110\t\\q\n", "line 2: bad escape in the text"},
        BadResource{"EscapeAtEnd", "[CadMenu]\n1\t110\tFile\\\n", "line 2: bad escape in the text"}),
    [](const testing::TestParamInfo<BadResource>& info) { return std::string(info.param.name); });

TEST(KtMenuReadDefinitionsTest, EntriesOfASectionAreBounded)
{
    std::string text = "[Full]\n";
    // The end line is an entry too.
    for (size_t i = 0; i + 1 < kMenuMaxEntries; ++i)
        text += "2\t1\n";
    KtMenuDefinitions read;
    std::string error;
    EXPECT_TRUE(KtMenuReadDefinitions(text + "0\t0\n", read, error)) << error;
    EXPECT_FALSE(KtMenuReadDefinitions(text + "2\t1\n0\t0\n", read, error));
    EXPECT_EQ(error, "line " + std::to_string(kMenuMaxEntries + 2) + ": too many entries");
}

// ---- The application's members ---------------------------------------------

class KtAppMenuMembersTest : public KtAppCommandTest {};

// Knows a single popup by the address of its own member; that address is only compared and never
// read as a PfMenu.
struct FakeBuilder : KtMenuBuilder {
    PfMenu* MakeMenu(int) override { return nullptr; }
    int PopupCommandId(PfMenu* menu) override { return menu == reinterpret_cast<PfMenu*>(&popup) ? 110 : 0; }
    char popup = 0;
};

TEST_F(KtAppMenuMembersTest, DefinitionsAreTheCoresOwn)
{
    const KtMenuItem* definition = nullptr;
    EXPECT_EQ(app.GetBaseMenu(&definition), 29);
    // Equal addresses prove that the application hands out the core's table itself and not a copy.
    EXPECT_EQ(definition, KtCoreBaseMenu().data());
    EXPECT_EQ(app.GetFullMenu(&definition), int(KtCoreFullMenu().size()));
    EXPECT_EQ(definition, KtCoreFullMenu().data());
    // The count is answered even when the caller wants no pointer.
    EXPECT_EQ(app.GetBaseMenu(nullptr), 29);
}

TEST_F(KtAppMenuMembersTest, PopupIdsThroughTheBuilder)
{
    FakeBuilder builder;
    PfMenu* popup = reinterpret_cast<PfMenu*>(&builder.popup);
    EXPECT_EQ(app.GetPopupID(popup), 0); // no builder yet
    app.SetMenuBuilder(&builder);
    EXPECT_EQ(app.GetPopupID(popup), 110);
    EXPECT_EQ(app.GetPopupID(nullptr), 0);
    // A pointer the builder doesn't know gets the builder's own 0, unlike the first check, where
    // no builder is set.
    EXPECT_EQ(app.GetPopupID(reinterpret_cast<PfMenu*>(&builder)), 0);
    // The builder is a local that ends with this body, before the fixture does, so the application
    // must not keep its address.
    app.SetMenuBuilder(nullptr);
}

} // namespace
