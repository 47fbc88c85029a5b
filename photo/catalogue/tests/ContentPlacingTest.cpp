// The content explorer's placing choices without a window: the quick-design
// defaults, the information tip's text and its reads, the assembly layout.
#include <gtest/gtest.h>

#include <map>

#include "photo/catalogue/ContentPlacing.h"
#include "photo/catalogue/tests/CatalogueFixture.h"

using namespace pictavo;

// Each row pairs a page with a piece of a tool name, and the value read for that row picks the
// method. A page alone or a name alone is not enough: "Mulch" matches on page 2 but not on page 1,
// and "Paver Patterns" on page 3 but not on page 2.
TEST(ContentPlacing, TheQuickDesignTableGivesTheMethodOfItsFirstMatchingRow)
{
    struct Case {
        int page;
        const char* toolName;
        int value;
        bool matched;
        int method;
    };
    // A value that a row does not list falls back to that row's own default: Grass with 9 gives
    // 1003, Mulch with 7 or -1 gives 1004, Edging Patterns with 5 gives 2021. "Grass and Mulch"
    // with 9 therefore shows which row won, since 1003 is the fallback of Grass and 1004 that of
    // Mulch.
    const Case cases[] = {
        {2, "Grass", 0, true, 1003},          {2, "Grass", 1, true, 1103},
        {2, "Grass", 2, true, 1004},          {2, "Grass", 3, true, 1104},
        {2, "Grass", 9, true, 1003},          {2, "Mulch", 0, true, 1003},
        {2, "Mulch", 1, true, 1103},          {2, "Mulch", 2, true, 1004},
        {2, "Mulch", 3, true, 1104},          {2, "Mulch", 7, true, 1004},
        {2, "Mulch", -1, true, 1004},         {3, "Paver Patterns", 0, true, 1003},
        {3, "Paver Patterns", 4, true, 1103}, {3, "Wall Patterns", 1, true, 2022},
        {3, "Wall Patterns", 2, true, 2021},  {3, "Wall Patterns", 3, true, 2020},
        {3, "Edging Patterns", 3, true, 2021}, {3, "Edging Patterns", 0, true, 2020},
        {3, "Edging Patterns", 1, true, 2022}, {3, "Edging Patterns", 5, true, 2021},
        // Contained, with case; the first row wins.
        {2, "Dark Mulch Beds", 2, true, 1004}, {2, "mulch", 2, false, 0},
        {2, "Grass and Mulch", 9, true, 1003}, {3, "Grass", 0, false, 0},
        {2, "Paver Patterns", 0, false, 0},    {1, "Mulch", 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.toolName) + " " + std::to_string(c.value));
        std::vector<std::string> asked;
        // Starts as true so that an unmatched case passes only if the function itself writes
        // false.
        bool matched = true;
        const int method = QuickDesignMethod(
            c.page, c.toolName,
            [&](const std::string& name) {
                asked.push_back(name);
                return c.value;
            },
            matched);
        EXPECT_EQ(matched, c.matched);
        EXPECT_EQ(method, c.method);
        // The value is read once for a match and not at all without one, so a tool outside the
        // table costs no read.
        EXPECT_EQ(asked.size(), c.matched ? 1u : 0u);
    }
    bool matched = false;
    // The reader answers 2 for this one name and 0 for others. Mulch with 0 would give 1003, so
    // 1004 proves that the name asked for was "DefaultWizardToolMulch".
    EXPECT_EQ(QuickDesignMethod(2, "Mulch",
                                [](const std::string& name) { return name == "DefaultWizardToolMulch" ? 2 : 0; },
                                matched),
              1004);
}

TEST(ContentPlacing, TheTipTextHasItsLinesEachEndedByCarriageReturnAndLineFeed)
{
    CInfoTipFields f;
    f.common = "Red Maple";
    f.botanical = "Acer rubrum";
    f.spanish = "Arce rojo";
    f.climateZones = "3,4,5";
    f.defaultSize = "15 gal";
    f.price = "30";
    f.contributor = "J. Smith";
    f.website = "www.example.org";
    f.objectId = 42;
    f.pictureIndex = 2;
    // The contributor and the website stand on lines of their own without a label, unlike the
    // other fields.
    EXPECT_EQ(InfoTipText(f, "Common"),
              "Common: Red Maple\r\nBotanical: Acer rubrum\r\nSpanish: Arce rojo\r\nClimate Zone(s): 3,4,5\r\n"
              "Default Size: 15 gal\r\nPrice: 30\r\nJ. Smith\r\nwww.example.org\r\nObject ID: 42\r\nPictureIndex: 2\r\n");
    // No price, no contributor, a picture index outside 1 to 6.
    CInfoTipFields bare;
    bare.objectId = -1;
    // Labelled lines stay even when their value is empty, while the contributor, website and
    // picture index lines vanish altogether. The object ID is printed even when it is -1.
    for (int index : {0, 7, -5}) {
        bare.pictureIndex = index;
        EXPECT_EQ(InfoTipText(bare, "Common"),
                  "Common: \r\nBotanical: \r\nSpanish: \r\nClimate Zone(s): \r\nDefault Size: \r\nPrice: \r\n"
                  "Object ID: -1\r\n");
    }
}

TEST(ContentPlacing, AssemblyMembersGoToTheirOffsetsOrSideBySide)
{
    const tagSIZE view{800, 600};
    struct Case {
        const char* name;
        std::vector<tagPOINT> offsets;
        tagPOINT base;
        std::vector<tagPOINT> expected;
    };
    // Normally a member lands at base plus offset, as 100 - 20 = 80 and 200 + 30 = 230. When both
    // offsets of the first member are nonzero, all offsets are ignored: three members in a width
    // of 800 stand 800 / 4 = 200 apart, at 10 + 200, 10 + 400 and 10 + 600, with y at 20 + 600 / 4
    // = 170. Sums beyond the int range stop at its ends instead of wrapping.
    const Case cases[] = {
        {"none", {}, {0, 0}, {}},
        {"offsets", {{0, 0}, {10, 5}, {-20, 30}}, {100, 200}, {{100, 200}, {110, 205}, {80, 230}}},
        {"first offset on one axis only", {{0, 7}, {3, 3}}, {0, 0}, {{0, 7}, {3, 3}}},
        // Both of the first member's offsets set: evenly across, a quarter down.
        {"spread", {{5, 5}, {9, 9}, {1, 1}}, {10, 20}, {{210, 170}, {410, 170}, {610, 170}}},
        {"past the int range", {{0, 0}, {INT32_MAX, INT32_MIN}}, {10, -10}, {{10, -10}, {INT32_MAX, INT32_MIN}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<tagPOINT> got = AssemblyMemberPositions(c.offsets, c.base, view);
        // Fatal on a mismatch, because the loop below indexes both vectors with one counter.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].x, c.expected[i].x) << i;
            EXPECT_EQ(got[i].y, c.expected[i].y) << i;
        }
    }
    // 100,000 members spread stay within the view's width.
    std::vector<tagPOINT> many(100000, tagPOINT{1, 1});
    const std::vector<tagPOINT> got = AssemblyMemberPositions(many, tagPOINT{0, 0}, view);
    ASSERT_EQ(got.size(), many.size());
    // With 100,001 gaps the first position is 800 / 100001, which truncates to 0, and the last is
    // 800 * 100000 / 100001, which truncates to 799. Dividing before multiplying would put every
    // member at 0.
    EXPECT_EQ(got.front().x, 0);
    EXPECT_EQ(got.back().x, 799);
    EXPECT_EQ(got.back().y, 150);
}

class TipReads : public CatalogueTest {};

TEST_P(TipReads, TheTipReadsNamesZonesDefaultSizeItsPriceAndTheContributor)
{
    if (IsSkipped())
        return;
    const int maple = AddObject(1, "Red Maple", "Acer rubrum", "40 ft", 2, "Arce rojo");
    Run("update Objects set ClimateZones = '3,4,5', ImageContributor = 'J. Smith', ContributorWebSite = "
        "'www.example.org' where ObjectID = @p0",
        maple);
    // The price that is not the default goes in first, so a read that simply took the first row
    // would return "5 gal" and 10.
    Run("insert into Prices (ObjectID, SizeOrUnit, DefaultSizeOrUnit, ListPrice) values (@p0, '5 gal', 0, 10)", maple);
    Run("insert into Prices (ObjectID, SizeOrUnit, DefaultSizeOrUnit, ListPrice) values (@p0, '15 gal', 1, 30)", maple);
    const int bare = AddObject(1, "Boxwood", "Buxus");

    const CInfoTipFields f = ReadInfoTipFields(*reads, maple, 3);
    EXPECT_EQ(f.common, "Red Maple");
    EXPECT_EQ(f.botanical, "Acer rubrum");
    EXPECT_EQ(f.spanish, "Arce rojo");
    EXPECT_EQ(f.climateZones, "3,4,5");
    EXPECT_EQ(f.defaultSize, "15 gal");
    // Only the leading digits are compared, so the check holds whatever decimals follow, as in 30
    // or 30.00.
    EXPECT_EQ(f.price.substr(0, 2), "30");
    EXPECT_EQ(f.contributor, "J. Smith");
    EXPECT_EQ(f.website, "www.example.org");
    EXPECT_EQ(f.objectId, maple);

    // Without a price row the price is empty; the tip still shows "Price: ".
    const CInfoTipFields g = ReadInfoTipFields(*reads, bare, 1);
    EXPECT_EQ(g.common, "Boxwood");
    EXPECT_EQ(g.price, "");
    // The leading line break in the search text makes sure that the label begins its own line and
    // that nothing follows it there.
    EXPECT_NE(InfoTipText(g, "Common").find("\r\nPrice: \r\n"), std::string::npos);
    // An object that is not there reads empty.
    const CInfoTipFields none = ReadInfoTipFields(*reads, 2147483647, 1);
    EXPECT_EQ(none.common, "");
    EXPECT_EQ(none.price, "");
}
DB_TEST_ENGINES(TipReads);
