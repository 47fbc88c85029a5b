// The entries of the category and subcategory menus, from catalogues each
// case makes (both engines) and from name lists written out by hand.
#include "photo/catalogue/CategoryMenus.h"
#include "photo/catalogue/tests/CatalogueFixture.h"

using namespace pictavo;

namespace {

PfArray<int> Ints(std::initializer_list<int> values)
{
    PfArray<int> out;
    for (int v : values)
        out.Add(v);
    return out;
}

PfArray<std::string> Texts(std::initializer_list<const char*> values)
{
    PfArray<std::string> out;
    for (const char* v : values)
        out.Add(v);
    return out;
}

// What a case expects of one menu entry. Headers and separators have id 0.
struct Entry {
    const char* text;
    int level;
    int id;
};

void ExpectEntries(const CUIMenuItemArray& items, std::initializer_list<Entry> expected)
{
    // The sizes are compared first because the loop indexes items by the expected count. A
    // mismatch leaves only this helper, and the calling case goes on.
    ASSERT_EQ(items.size(), expected.size());
    size_t i = 0;
    for (const Entry& e : expected) {
        // Names the position of the failing entry, since the checks below look alike for every
        // one.
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].strText, e.text);
        EXPECT_EQ(items[i].nLevel, e.level);
        EXPECT_EQ(items[i].nID, e.id);
        EXPECT_EQ(items[i].nReserved, 0);
        ++i;
    }
}

class Menus : public CatalogueTest {};

// The delivered tree: 1 Plants (Trees 1, Shrubs 2, Perennials 3, Grasses 4),
// 2 Hardscape (Pavers 5, Walls 6, Edging 7), 3 Materials (Mulch 8).
TEST_P(Menus, SubcategoriesOfOneCategoryNumberedFromOne)
{
    // Starts with three blank entries, which must be gone afterwards: the function replaces the
    // list and does not add to it.
    CUIMenuItemArray items(3);
    AddSubcategoryMenuItems(db.get(), 2, items);
    // The id is the position in the menu; the subcategory's own id, 5 to 7 here, is kept apart in
    // nSubcategoryID.
    ExpectEntries(items, {{"Pavers", 1, 1}, {"Walls", 1, 2}, {"Edging", 1, 3}});
    EXPECT_EQ(items[0].nSubcategoryID, 5);
    EXPECT_EQ(items[2].nSubcategoryID, 7);
    // A category without subcategories still empties the list, so entries of the previous menu
    // cannot remain.
    AddSubcategoryMenuItems(db.get(), 42, items);
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(db->TableCount(), 0);
}

TEST_P(Menus, SeveralCategoriesNestUnderHeadersWithGrowingIds)
{
    CUIMenuItemArray items;
    // The headers follow the order of the ids passed in, so 3 comes before 2.
    BuildCategoryMenuItems(db.get(), false, Ints({1, 3, 2}), items);
    // Ids: position in the category + 10 x entries already listed.
    ExpectEntries(items, {{"Plants", 1, 0},
                          {"Trees", 2, 1 + 10 * 1},
                          {"Shrubs", 2, 2 + 10 * 2},
                          {"Perennials", 2, 3 + 10 * 3},
                          {"Grasses", 2, 4 + 10 * 4},
                          {"Materials", 1, 0},
                          {"Mulch", 2, 1 + 10 * 6},
                          {"Hardscape", 1, 0},
                          {"Pavers", 2, 1 + 10 * 8},
                          {"Walls", 2, 2 + 10 * 9},
                          {"Edging", 2, 3 + 10 * 10}});
    // A header stands for no subcategory. "Mulch" has menu id 61, as six entries come before it,
    // but subcategory id 8; only the latter leads back to the catalogue.
    EXPECT_EQ(items[0].nSubcategoryID, 0);
    EXPECT_EQ(items[6].nSubcategoryID, 8);
}

TEST_P(Menus, OneKnownCategoryIsAFlatMenu)
{
    CUIMenuItemArray items;
    BuildCategoryMenuItems(db.get(), false, Ints({3}), items);
    // With one category there is no header: entries sit at level 1 and the ids are plain positions
    // without the tens.
    ExpectEntries(items, {{"Mulch", 1, 1}});
    BuildCategoryMenuItems(db.get(), false, Ints({3, 77}), items);
    // A category without a row is not kept: one name, a flat menu.
    ExpectEntries(items, {{"Mulch", 1, 1}});
}

TEST_P(Menus, HeadersTakeDisplayNamesWhenTheCatalogueHasThem)
{
    Run("update Categories set DisplayName = 'Piante' where CategoryID = 1");
    Run("update Categories set DisplayName = '' where CategoryID = 2");
    CUIMenuItemArray items;
    BuildCategoryMenuItems(db.get(), true, Ints({1, 2}), items);
    // Two headers, four plants and three hardscape entries make nine, so the second header is at
    // position 5.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[0].strText, "Piante");
    // The empty display name falls back to the category's own name.
    EXPECT_EQ(items[5].strText, "Hardscape");
    EXPECT_TRUE(m_messages.empty());
}

TEST_P(Menus, LinkableSubcategoriesAreLeftOut)
{
    // Three of the four names hold a linkable word, in English or Italian and in differing case;
    // only "Bark" is to stay.
    AddSubcategory(3, "LINKABLE lights", "/x/");
    AddSubcategory(3, "Electrical Wire", "/x/");
    AddSubcategory(3, "Luminarie collegabili", "/x/");
    AddSubcategory(3, "Bark", "/x/");
    CUIMenuItemArray items;
    BuildCategoryMenuItems(db.get(), false, Ints({3}), items);
    ASSERT_EQ(items.size(), 5u);
    RemoveLinkableItems(items);
    // The ids are not numbered anew after the removal: "Bark" was fifth and keeps 5, although it
    // is now second.
    ExpectEntries(items, {{"Mulch", 1, 1}, {"Bark", 1, 5}});
}

DB_TEST_ENGINES(Menus);

TEST(MenuWords, LinkableWordsInAnyCase)
{
    // The word may stand anywhere in the text, as in "x light strings y".
    for (const char* text : {"Light Strings", "linkable", "ELECTRICAL WIRE", "Luminarie", "Collegabili",
                             "Materiale Elettrico", "x light strings y"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(ContainsLinkableWord(text));
    }
    // Parts of the two-word phrases do not count alone: "Electrical Wire" matches, but neither
    // "Electrical" nor "Wire" does.
    for (const char* text : {"Lights", "Wire", "Electrical", "Strings"})
        EXPECT_FALSE(ContainsLinkableWord(text)) << text;
}

TEST(MenuWords, GroupedLightingMenu)
{
    const PfArray<int> ids = Ints({11, 12, 13, 14, 15, 16});
    const PfArray<std::string> names =
        Texts({"Spot", "Light Strings", "Path/Solar", "Path/Light strings", "Deck/Rail", "Flood"});
    // This builder works from the lists alone and uses the ids given as menu ids, without
    // numbering the entries.
    const CUIMenuItemArray items = GroupedSubcategoryMenuItems(ids, names);
    // Names without "/" come first, so "Flood" moves up from last place. Then come a separator and
    // the groups in order of first appearance. The ungrouped "Light Strings", id 12, is left out.
    ExpectEntries(items, {{"Spot", 1, 11},
                          {"Flood", 1, 16},
                          {"", 1, 0},
                          {"Path", 1, 0},
                          {"Solar", 2, 13},
                          {"Light strings", 2, 14},
                          {"Deck", 1, 0},
                          {"Rail", 2, 15}});
    EXPECT_TRUE(items[2].IsSeparator());
    EXPECT_EQ(items[5].nSubcategoryID, 14) << "a grouped linkable name stays in its group";
}

TEST(MenuWords, NoGroupsNoSeparator)
{
    const CUIMenuItemArray items = GroupedSubcategoryMenuItems(Ints({1, 2}), Texts({"User", "Mine"}));
    // The separator only divides plain names from groups, so with no group it is not added.
    ExpectEntries(items, {{"User", 1, 1}, {"Mine", 1, 2}});
}

TEST(MenuWords, AGroupInsideAnEarlierGroupFormsNone)
{
    // "Pat" is part of the earlier "Patio" and forms no group, and "Furniture" has no "/" to take
    // one from.
    const PfArray<std::string> names = Texts({"Patio/Tables", "Pat/Chairs", "Furniture", "Grill/Gas"});
    const std::vector<std::string> groups = SubcategoryGroups(names);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], "Patio");
    EXPECT_EQ(groups[1], "Grill");
    // Outdoor living: no names without "/", entries after the first "/";
    // "Pat/Chairs" holds no "Patio" and so falls under no group.
    const CUIMenuItemArray items = OutdoorLivingMenuItems(Ints({1, 2, 3, 4}), names);
    // Each entry keeps the id of its own name, 1 and 4, although two names between them were
    // dropped.
    ExpectEntries(items, {{"Tables", 1, 1}, {"Gas", 1, 4}});
    // "Deck lights" is no part of "Deck", so it is a group of its own; its
    // name holds both groups' texts and shows under each.
    const CUIMenuItemArray twice =
        OutdoorLivingMenuItems(Ints({1, 2}), Texts({"Deck/Boards", "Deck lights/Posts"}));
    // "Deck" collects both names and "Deck lights" only the second, so "Posts" appears twice with
    // the same id 2.
    ExpectEntries(twice, {{"Boards", 1, 1}, {"Posts", 1, 2}, {"Posts", 1, 2}});
}

TEST(MenuWords, EntryTextIsAfterTheFirstSlash)
{
    // Only the first slash divides, so later ones stay in the entry's text.
    EXPECT_EQ(GroupEntryText("A/B/C"), "B/C");
    EXPECT_EQ(GroupEntryText("Plain"), "Plain");
    // A slash in first place is enough to count as grouped, even with no group text before it.
    EXPECT_TRUE(IsGroupedName("/x"));
    EXPECT_FALSE(IsGroupedName("x"));
}

} // namespace
