// The object index over a hand-made catalogue: the record of every id, names
// sorted with their ids, duplicates, lookups by name and by a name cut to a
// symbol's length, objects added and deleted, and ids too large to index.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/landscape/tests/LvCatalogueFixture.h"

namespace {

using Objects = LvCatalogueTest;

struct RecordCase {
    int id;
    int category;
    int subcategory;
    unsigned zones;
    bool plant;
    bool valid;
    const char* name;
};

TEST_P(Objects, EveryIdHasItsRecord)
{
    Garden();
    ASSERT_TRUE(Index().Update());
    EXPECT_EQ(Index().MaximumObjectID(), 9);
    // Zones: bit n for zone n; an object without zones grows everywhere.
    const RecordCase cases[] = {
        {1, 1, 10, (1u << 3) | (1u << 4) | (1u << 5), true, true, "Red Maple"},
        {2, 2, 20, 2046, true, true, "Rose"},
        {3, 2, 20, 1u << 6, true, true, "rose"},
        {5, 4, 30, (1u << 1) | (1u << 2), false, true, "Ivy"},
        {8, -1, -1, 1u << 2, false, false, ""}, // its subcategory has no row
        {9, 7, 40, 1u << 10, true, true, "Zinnia"},
        {4, -1, -1, 2046, false, false, ""},   // not in the catalogue
        {0, -1, -1, 2046, false, false, ""},
        {10, -1, -1, 2046, false, false, ""},  // above the largest id
        {-1, -1, -1, 2046, false, false, ""},
    };
    for (const RecordCase& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Index().Category(c.id), c.category);
        EXPECT_EQ(Index().Subcategory(c.id), c.subcategory);
        EXPECT_EQ(Index().Zones(c.id), c.zones);
        EXPECT_EQ(Index().IsPlant(c.id), c.plant);
        EXPECT_EQ(Index().IsValid(c.id, false), c.valid);
        EXPECT_EQ(Index().CommonName(c.id), c.name);
        EXPECT_EQ(Index().Library(c.id), -1); // no library is loaded
        EXPECT_EQ(Index().Index(c.id), -1);
    }
    EXPECT_TRUE(Index().IsValid(1, true));
    EXPECT_EQ(Index().CategoryName(2), "Shrub");
    EXPECT_EQ(Index().CategoryName(3), "");
    EXPECT_EQ(Index().CategoryName(99), "");
    EXPECT_EQ(Index().SubcategoryName(30), "Ivy");
    EXPECT_EQ(Index().SubcategoryName(-1), "Undefined");
    EXPECT_EQ(Index().SubcategoryName(41), "");
    EXPECT_TRUE(Index().IsFilteredOut(1, 1u << 6));
    EXPECT_FALSE(Index().IsFilteredOut(1, 1u << 4));
    EXPECT_FALSE(Index().IsFilteredOut(10, 1u << 6));

    HvIntArray ids;
    EXPECT_EQ(Index().SubcategoryObjects(20, ids), 2);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(Index().SubcategoryObjects(99, ids), 0);
}

TEST_P(Objects, NamesAreSortedWithTheirIds)
{
    Garden();
    HvIntArray ids;
    ASSERT_TRUE(Index().Update());
    ASSERT_EQ(Index().SortedObjectIDs(ids), 6);
    EXPECT_EQ(ids[0], 8); // Apple
    EXPECT_EQ(ids[1], 5); // Ivy
    EXPECT_EQ(ids[2], 1); // Red Maple
    EXPECT_EQ(ids[3] + ids[4], 2 + 3);
    EXPECT_EQ(ids[5], 9); // Zinnia

    // A deleted object is no longer valid but still sorted.
    EXPECT_TRUE(Index().DeleteObjectID(5, false));
    EXPECT_FALSE(Index().IsValid(5, false));
    EXPECT_EQ(Index().CommonName(5), "");
    EXPECT_EQ(Index().SortedObjectIDs(ids), 6);
    EXPECT_FALSE(Index().DeleteObjectID(10, false));
    EXPECT_FALSE(Index().DeleteObjectID(0, false));
}

TEST_P(Objects, DuplicateNamesIgnoreCase)
{
    Garden();
    ASSERT_TRUE(Index().Update());
    HvIntArray ids, first, second;
    ASSERT_EQ(Index().SortedObjectIDs(ids), 6);
    EXPECT_EQ(Index().Duplicates(3, ids), 2);
    EXPECT_EQ(ids[0] + ids[1], 2 + 3);
    EXPECT_EQ(Index().Duplicates(0, ids), 1);
    EXPECT_EQ(Index().Duplicates(6, ids), 0);

    ASSERT_EQ(Index().Duplicates(first, second, false), 1);
    EXPECT_EQ(first[0] + second[0], 2 + 3);
    Index().SetSymbol(2, 1, 0);
    Index().SetSymbol(3, 2, 4);
    EXPECT_EQ(Index().Duplicates(first, second, true), 0);
    EXPECT_EQ(Index().Duplicates(first, second, false), 1);
    EXPECT_EQ(Index().Library(3), 2);
    EXPECT_EQ(Index().Index(3), 4);
}

TEST_P(Objects, AccentedNamesDifferingInCaseAreOneName)
{
    Garden();
    Object(11, "Érable", 10);
    Object(12, "érable", 20);
    Object(13, "Érable rouge de Virginie à feuilles larges", 10); // 42 characters
    ASSERT_TRUE(Index().Update());
    HvIntArray first, second;
    ASSERT_EQ(Index().Duplicates(first, second, false), 2);
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < first.GetSize(); ++i)
        pairs.emplace_back(std::min(first[i], second[i]), std::max(first[i], second[i]));
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{2, 3}, {11, 12}}));
    EXPECT_EQ(Index().LookupObjectID("ÉRABLE", -1), 11);
    EXPECT_EQ(Index().LookupObjectID("érable", -1), 11);
    // The symbol's name is the first 31 characters, in any case.
    EXPECT_EQ(Index().LookupObjectID("ÉRABLE ROUGE DE VIRGINIE À FEUI", -1), 13);
}

TEST_P(Objects, LookupByName)
{
    Garden();
    EXPECT_EQ(Index().LookupObjectID("  Red Maple\t", -1), 1);
    EXPECT_EQ(Index().LookupObjectID("APPLE", -1), 8);
    // Two objects of one name: the smaller id, or the one of the library.
    EXPECT_EQ(Index().LookupObjectID("ROSE", -1), 2);
    Index().SetSymbol(2, 1, 0);
    Index().SetSymbol(3, 2, 0);
    EXPECT_EQ(Index().LookupObjectID("Rose", 2), 3);
    EXPECT_EQ(Index().LookupObjectID("Rose", 1), 2);
    // A library with neither asks the catalogue, which knows one "Rose" only.
    EXPECT_EQ(Index().LookupObjectID("Rose", 5), 2);
    EXPECT_EQ(Index().LookupObjectID("ROSE", 5), -1);
    EXPECT_EQ(Index().LookupObjectID("Tulip", -1), -1);
    EXPECT_EQ(Index().LookupObjectID("", -1), -1);
    EXPECT_EQ(Index().LookupObjectID(nullptr, -1), -1);
}

TEST_P(Objects, NamesCutToASymbolNameStillResolve)
{
    Garden();
    const std::string cut = "Acer palmatum Bloodgood Japanes"; // 31 characters
    ASSERT_EQ(cut.size(), 31u);
    Object(11, cut + "e Maple", 10);
    Object(12, "Quercus robur Fastigiata Englis" + std::string("h Oak"), 10);
    Object(13, "Quercus robur Fastigiata Englis" + std::string("h Oak Koster"), 10);
    EXPECT_EQ(Index().LookupObjectID(cut.c_str(), -1), 11);
    EXPECT_EQ(Index().LookupObjectID("acer palmatum bloodgood japanes", -1), 11);
    // Two names share the 31 characters: none without a library, the one of it with.
    EXPECT_EQ(Index().LookupObjectID("Quercus robur Fastigiata Englis", -1), -1);
    Index().SetSymbol(13, 3, 0);
    EXPECT_EQ(Index().LookupObjectID("Quercus robur Fastigiata Englis", 3), 13);
    // Thirty characters are a whole name, never a cut one.
    EXPECT_EQ(Index().LookupObjectID(cut.substr(0, 30).c_str(), -1), -1);
}

TEST_P(Objects, AddedObjectsKeepTheOrder)
{
    Garden();
    ASSERT_TRUE(Index().Update());
    Object(13, "Zz Last", 10, "7");
    Object(14, "Aardvark Vine", 30);
    // Three ids above the record count: three gap records first.
    ASSERT_TRUE(Index().AddObjectID(13, 3));
    EXPECT_EQ(Index().MaximumObjectID(), 13);
    for (int gap : {10, 11, 12}) {
        EXPECT_EQ(Index().Zones(gap), 2046u);
        EXPECT_EQ(Index().Category(gap), -1);
        EXPECT_FALSE(Index().IsValid(gap, false));
    }
    EXPECT_EQ(Index().Library(13), 3);
    EXPECT_EQ(Index().Zones(13), 1u << 7);
    EXPECT_EQ(Index().Category(13), 1);
    EXPECT_EQ(Index().CommonName(13), "Zz Last");

    ASSERT_TRUE(Index().AddObjectID(14, -1));
    EXPECT_EQ(Index().Zones(14), 2046u); // no zones given: every zone
    HvIntArray ids;
    ASSERT_EQ(Index().SortedObjectIDs(ids), 8);
    EXPECT_EQ(ids[0], 14);
    EXPECT_EQ(ids[7], 13);
    // Every other object still finds its own name.
    for (auto [id, name] : {std::pair{1, "Red Maple"}, {5, "Ivy"}, {8, ""}, {9, "Zinnia"}, {13, "Zz Last"},
                            {14, "Aardvark Vine"}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Index().CommonName(id), name);
    }
    EXPECT_EQ(Index().LookupObjectID("zz last", -1), 13);
    EXPECT_FALSE(Index().AddObjectID(20, -1)); // not in the catalogue
    EXPECT_FALSE(Index().AddObjectID(0, -1));
}

TEST_P(Objects, UpdateRebuildsOnlyWhenBehind)
{
    Garden();
    ASSERT_TRUE(Index().Update());
    // A row the index has not seen, below its largest id: not rebuilt.
    Object(6, "Fern", 30);
    EXPECT_TRUE(Index().Update());
    EXPECT_FALSE(Index().IsValid(6, false));
    // Marked dirty, or a larger id in the catalogue: rebuilt.
    Index().SetDirty();
    EXPECT_TRUE(Index().Update());
    EXPECT_EQ(Index().CommonName(6), "Fern");
    Object(15, "Yew", 10);
    EXPECT_EQ(Index().LookupObjectID("Yew", -1), 15);
    EXPECT_EQ(Index().MaximumObjectID(), 15);
}

TEST_P(Objects, SymbolPositionsFromALibraryList)
{
    Garden();
    HvIntArray ids;
    for (int id : {9, 4, 1, 8})
        ids.Add(id);
    Index().SetIndex(0, ids);
    EXPECT_EQ(Index().Index(9), 0);
    EXPECT_EQ(Index().Index(4), -1); // not an object
    EXPECT_EQ(Index().Index(1), 2);
    EXPECT_EQ(Index().Index(8), -1); // not valid
}

TEST_P(Objects, IdsTooLargeAreLeftOutAndTold)
{
    Garden();
    Object(INT_MAX, "Overflow", 10);
    Object(0, "Nothing", 10);
    Object(-1, "Negative", 10);
    m_messages.clear();
    ASSERT_TRUE(Index().Update());
    EXPECT_EQ(Index().MaximumObjectID(), 9);
    // Neither is found through the catalogue either.
    EXPECT_EQ(Index().LookupObjectID("Nothing", -1), -1);
    EXPECT_EQ(Index().LookupObjectID("Overflow", -1), -1);
    HvIntArray ids;
    EXPECT_EQ(Index().SortedObjectIDs(ids), 6);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].text.find("2147483647"), std::string::npos) << m_messages[0].text;
    // The catalogue's largest id stays the one left out: nothing is rebuilt
    // or told again.
    EXPECT_EQ(Index().LookupObjectID("Red Maple", -1), 1);
    EXPECT_EQ(m_messages.size(), 1u);

    EXPECT_FALSE(Index().AddObjectID(INT_MAX, -1));
    EXPECT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(Index().MaximumObjectID(), 9);
}

// A few rows whose ids lie at the index's limit: the index holds a record
// per row, not one per id up to the largest, and answers for every id as
// before (a gap between them has the empty record).
TEST_P(Objects, TheIndexHoldsARecordPerRowWhateverTheIds)
{
    const int top = LvObjects::kLargestObjectID;
    Category(1, "Tree");
    Category(2, "Shrub");
    Subcategory(10, 1, "Maples", "Trees");
    Subcategory(20, 2, "Roses", "Shrubs");
    Object(top, "Red Maple", 10, "3,4");
    Object(top - 2, "Rose", 20);
    Object(top - 70000, "Holly", 20, "9");
    Object(2, "Ash", 10);
    ASSERT_TRUE(Index().Update());
    EXPECT_EQ(Index().RecordCount(), 4);
    EXPECT_EQ(Index().MaximumObjectID(), top);
    EXPECT_EQ(Index().CommonName(top), "Red Maple");
    EXPECT_EQ(Index().Zones(top), (1u << 3) | (1u << 4));
    EXPECT_EQ(Index().Category(top - 2), 2);
    EXPECT_EQ(Index().Zones(top - 70000), 1u << 9);
    // A gap between the rows: the empty record.
    EXPECT_EQ(Index().Zones(top - 1), 2046u);
    EXPECT_EQ(Index().Category(top - 1), -1);
    EXPECT_FALSE(Index().IsValid(top - 1, false));
    EXPECT_TRUE(Index().IsFilteredOut(top - 70000, 1u << 2));
    HvIntArray ids;
    ASSERT_EQ(Index().SubcategoryObjects(20, ids), 2);
    EXPECT_EQ(ids[0], top - 70000) << "in id order";
    EXPECT_EQ(ids[1], top - 2);
    EXPECT_EQ(Index().LookupObjectID("rose", -1), top - 2);

    // A symbol set on a gap id and an object added later: a record each.
    Index().SetSymbol(top - 1, 3, 7);
    EXPECT_EQ(Index().Library(top - 1), 3);
    EXPECT_EQ(Index().Index(top - 1), 7);
    Object(top - 5, "Aster", 10);
    ASSERT_TRUE(Index().AddObjectID(top - 5, 1));
    EXPECT_EQ(Index().RecordCount(), 6);
    EXPECT_EQ(Index().CommonName(top - 5), "Aster");
    EXPECT_EQ(Index().CommonName(top), "Red Maple");
    ASSERT_EQ(Index().SubcategoryObjects(10, ids), 3);
    EXPECT_EQ(ids[0], 2);
    EXPECT_EQ(ids[1], top - 5);
    EXPECT_EQ(ids[2], top);
    ASSERT_TRUE(Index().RemoveObjectID(top - 5));
    EXPECT_EQ(Index().CommonName(top), "Red Maple");
    EXPECT_EQ(Index().LookupObjectID("Aster", -1), -1);
}

TEST_P(Objects, NumbersTooWideForTheRecordReadAsNone)
{
    Garden();
    Category(200, "Huge");
    Subcategory(40000, 1, "Wide", "Trees");
    Subcategory(50, 200, "Of a huge category", "Trees");
    Object(6, "Wide One", 40000);
    Object(7, "Huge One", 50);
    ASSERT_TRUE(Index().Update());
    EXPECT_EQ(Index().Subcategory(6), -1);
    EXPECT_FALSE(Index().IsValid(6, false));
    EXPECT_EQ(Index().Subcategory(7), 50);
    EXPECT_EQ(Index().Category(7), -1);
    EXPECT_EQ(Index().SubcategoryName(40000), "Wide") << "the name is kept by its id, not in a record";
    EXPECT_EQ(Index().CategoryName(200), "");
    EXPECT_EQ(Index().SubcategoryName(50), "Of a huge category");
    EXPECT_EQ(Index().CategoryName(7), "User");
}

TEST_P(Objects, AnEmptyCatalogueIndexesNothing)
{
    ASSERT_TRUE(Index().Update());
    EXPECT_EQ(Index().MaximumObjectID(), INT_MIN);
    EXPECT_EQ(Index().LookupObjectID("Rose", -1), -1);
    EXPECT_EQ(Index().Zones(1), 2046u);
    app->CloseObjectDatabase();
    EXPECT_FALSE(Index().Update());
    EXPECT_EQ(Index().LookupObjectID("Rose", -1), -1);
}

// One object in each of the ten categories, and one whose subcategory names
// no category row: each test answers for its own category only.
TEST_P(Objects, EachCategoryTestAnswersForItsCategory)
{
    const char* const names[] = { "Tree", "Shrub", "Flower", "Groundcover", "Paver", "Misc", "User", "Lighting",
        "Irrigation", "Drainage" };
    for (int category = 1; category <= 10; ++category) {
        Category(category, names[category - 1]);
        Subcategory(10 * category, category, names[category - 1], "Lib");
        Object(category, std::string("Object ") + names[category - 1], 10 * category);
    }
    Object(11, "Orphan", 999);
    ASSERT_TRUE(Index().Update());

    using Test = bool (LvObjects::*)(int) const;
    const struct {
        Test test;
        int category;
    } tests[] = { { &LvObjects::IsTree, 1 }, { &LvObjects::IsShrub, 2 }, { &LvObjects::IsFlower, 3 },
        { &LvObjects::IsGroundcover, 4 }, { &LvObjects::IsPaver, 5 }, { &LvObjects::IsMisc, 6 },
        { &LvObjects::IsUser, 7 }, { &LvObjects::IsLighting, 8 }, { &LvObjects::IsIrrigation, 9 },
        { &LvObjects::IsDrainage, 10 } };
    // Object id n is of category n; 11, 0 and 99 are of none.
    for (int id : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 99 }) {
        SCOPED_TRACE(id);
        const int category = id <= 10 && id > 0 ? id : -1;
        ASSERT_EQ(Index().Category(id), category);
        for (const auto& t : tests)
            EXPECT_EQ((Index().*t.test)(id), t.category == category) << "category test " << t.category;
    }
}

DB_TEST_ENGINES(Objects);

} // namespace
