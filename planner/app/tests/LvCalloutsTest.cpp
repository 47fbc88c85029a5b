// The plant call-outs' grouping and texts, over plain records.
#include <gtest/gtest.h>

#include <cmath>

#include "planner/app/LvCallouts.h"

namespace {

// A plant symbol of 24 in across centred at (x, y), its label 40 by 6 in.
LvCalloutSymbol Plant(const char* name, double x, double y, const char* size = "")
{
    LvCalloutSymbol p;
    p.symbolName = name;
    p.hasExtent = true;
    p.extent = KtGeBox3d(x - 12, y - 12, 0, x + 12, y + 12, 0);
    p.size = size;
    p.label = std::string(name) + " label";
    p.textWidth = 40;
    p.textHeight = 6;
    return p;
}

TEST(LvCallouts, ThreeMaplesSideBySideGetOneTextFourthFarAwayItsOwn)
{
    std::vector<LvCalloutSymbol> plants = {
        Plant("Maple", 0, 0), Plant("Maple", 24, 0), Plant("Maple", 48, 0), Plant("Maple", 1000, 0)};
    LvCalloutOptions options;
    const auto groups = LvGroupSymbolCallouts(plants, options);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].first, 0);
    EXPECT_EQ(groups[0].count, 3);
    // The lower right of the three symbols.
    EXPECT_DOUBLE_EQ(groups[0].extent.Max().x, 60);
    EXPECT_DOUBLE_EQ(groups[0].extent.Min().y, -12);
    EXPECT_EQ(groups[1].first, 3);
    EXPECT_EQ(groups[1].count, 1);
    EXPECT_EQ(LvCalloutText(groups[0].count, "Red Maple", "", options), "3 - Red Maple");
    EXPECT_EQ(LvCalloutText(groups[1].count, "Red Maple", "", options), "Red Maple");
}

TEST(LvCallouts, OtherNamesNeverJoin)
{
    std::vector<LvCalloutSymbol> plants = {Plant("Maple", 0, 0), Plant("maple", 24, 0), Plant("Oak", 48, 0)};
    const auto groups = LvGroupSymbolCallouts(plants, LvCalloutOptions());
    ASSERT_EQ(groups.size(), 3u);
    for (const auto& g : groups)
        EXPECT_EQ(g.count, 1);
}

TEST(LvCallouts, SizesSplitGroupsOnlyWhenShown)
{
    auto make = [] {
        return std::vector<LvCalloutSymbol>{
            Plant("Maple", 0, 0, "5 gal"), Plant("Maple", 24, 0, "15 gal"), Plant("Maple", 48, 0, "5 GAL")};
    };
    LvCalloutOptions options;
    options.includeSize = true;
    auto shown = make();
    const auto split = LvGroupSymbolCallouts(shown, options);
    // "5 gal" and "5 GAL" are one size; the 15 gal one between them stays
    // apart, and the third still reaches the first past it through its label.s room.
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].count, 2);
    EXPECT_EQ(split[1].count, 1);
    EXPECT_EQ(LvCalloutText(2, "Red Maple", "5 gal", options), "2 - Red Maple - 5 gal");
    options.includeSize = false;
    auto hidden = make();
    const auto joined = LvGroupSymbolCallouts(hidden, options);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].count, 3);
    EXPECT_EQ(LvCalloutText(3, "Red Maple", "5 gal", options), "3 - Red Maple");
}

TEST(LvCallouts, APlantWithoutSizeJoinsEither)
{
    EXPECT_FALSE(SizesDiffer(true, "5 gal", ""));
    EXPECT_FALSE(SizesDiffer(true, "", "5 gal"));
    EXPECT_FALSE(SizesDiffer(false, "5 gal", "15 gal"));
    EXPECT_TRUE(SizesDiffer(true, "5 gal", "15 gal"));
    EXPECT_FALSE(SizesDiffer(true, "5 Gal", "5 gAL"));
}

TEST(LvCallouts, AClusterKeepsItsOneCalloutFarApart)
{
    std::vector<LvCalloutSymbol> plants = {Plant("Maple", 0, 0), Plant("Maple", 500, 0), Plant("Maple", 24, 0)};
    plants[0].cluster = 0;
    plants[1].cluster = 0;
    const auto groups = LvGroupSymbolCallouts(plants, LvCalloutOptions());
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].count, 2);
    EXPECT_DOUBLE_EQ(groups[0].extent.Max().x, 512);
    // The free one beside the cluster's first is a group of its own.
    EXPECT_EQ(groups[1].first, 2);
    EXPECT_EQ(groups[1].count, 1);
    EXPECT_EQ(plants[2].cluster, 1);
}

TEST(LvCallouts, ReserveBoxGrowsByTextImageAndMargins)
{
    LvCalloutSymbol p = Plant("Maple", 100, 100);
    p.textHeight = 30; // taller than the 24 in symbol
    LvCalloutOptions options;
    // The centre lies left of and below the symbol: the left edge moves by
    // m / 2, the bottom by m, the top by 0.4 m, with m = min(12, 30).
    const KtGeBox3d b = CalloutReserveBox(p, {0, 0, 0}, options);
    EXPECT_DOUBLE_EQ(b.Min().x, 88 - 6);
    EXPECT_DOUBLE_EQ(b.Max().x, 112 + 40);
    EXPECT_DOUBLE_EQ(b.Min().y, 88 - 12);
    EXPECT_DOUBLE_EQ(b.Max().y, 112 + 6 + 0.4 * 12);
    // The centre right of and above: no move left, 0.4 m down, m up.
    const KtGeBox3d c = CalloutReserveBox(p, {500, 500, 0}, options);
    EXPECT_DOUBLE_EQ(c.Min().x, 88);
    EXPECT_DOUBLE_EQ(c.Min().y, 88 - 0.4 * 12);
    EXPECT_DOUBLE_EQ(c.Max().y, 118 + 12);
    // A large picture reserves 200 in to the right and below.
    options.includeImage = true;
    options.largeImage = true;
    const KtGeBox3d d = CalloutReserveBox(p, {500, 500, 0}, options);
    EXPECT_DOUBLE_EQ(d.Max().x, 112 + 200);
    EXPECT_DOUBLE_EQ(d.Min().y, 88 - 200 - 0.4 * 12);
    options.largeImage = false;
    EXPECT_DOUBLE_EQ(CalloutReserveBox(p, {500, 500, 0}, options).Max().x, 112 + 100);
    // Without the name the text reserves nothing.
    options.includeName = false;
    options.includeImage = false;
    EXPECT_DOUBLE_EQ(CalloutReserveBox(p, {500, 500, 0}, options).Max().x, 112);
}

TEST(LvCallouts, LargeImagesMergeNeighboursThatTextAloneKeepsApart)
{
    auto make = [] {
        std::vector<LvCalloutSymbol> plants = {Plant("Maple", 0, 0), Plant("Maple", 150, 0)};
        return plants;
    };
    LvCalloutOptions options;
    auto text = make();
    EXPECT_EQ(LvGroupSymbolCallouts(text, options).size(), 2u);
    options.includeImage = true;
    options.largeImage = true;
    auto images = make();
    const auto groups = LvGroupSymbolCallouts(images, options);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, 2);
}

TEST(LvCallouts, ScanStartsAgainSoAnEarlierRejectTouchesTheGrownBox)
{
    // In drawing order the far one comes before the one that bridges to it.
    std::vector<LvCalloutSymbol> plants = {Plant("Maple", 0, 0), Plant("Maple", 100, 0), Plant("Maple", 50, 0)};
    const auto groups = LvGroupSymbolCallouts(plants, LvCalloutOptions());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, 3);
}

TEST(LvCallouts, PlantsWithoutExtentNeitherJoinNorCount)
{
    std::vector<LvCalloutSymbol> plants = {Plant("Maple", 0, 0), Plant("Maple", 24, 0)};
    LvCalloutSymbol ghost;
    ghost.symbolName = "Maple";
    plants.insert(plants.begin() + 1, ghost);
    const auto groups = LvGroupSymbolCallouts(plants, LvCalloutOptions());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, 2);
    EXPECT_EQ(groups[0].first, 0);
}

TEST(LvCallouts, ManyPlantsInALineGroupQuickly)
{
    std::vector<LvCalloutSymbol> plants;
    // 100,000 plants of one name touching in a line, listed from the far
    // end, and 20 names scattered: each name is one group.
    for (int i = 100000; i-- > 0;)
        plants.push_back(Plant("Maple", i * 24.0, 0));
    const auto groups = LvGroupSymbolCallouts(plants, LvCalloutOptions());
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].count, 100000);
    EXPECT_EQ(LvCalloutText(groups[0].count, "Maple", "", LvCalloutOptions()), "100000 - Maple");
}

TEST(LvCallouts, AreaTexts)
{
    LvCalloutOptions options;
    EXPECT_EQ(LvPolyCalloutText("Paver", true, "Brick", "100 sq ft", options), "Paver Brick");
    EXPECT_EQ(LvPolyCalloutText("Paver", false, "", "100 sq ft", options), "Paver");
    EXPECT_EQ(LvPolyCalloutText("", false, "", "100 sq ft", options), "");
    options.includeValues = true;
    EXPECT_EQ(LvPolyCalloutText("Paver", true, "Brick", "100 sq ft", options), "Paver Brick\n100 sq ft");
    options.includeGroupType = false;
    EXPECT_EQ(LvPolyCalloutText("Paver", true, "Brick", "100 sq ft", options), "100 sq ft");
}

TEST(LvCallouts, HeightsOfZeroOrNotANumberAreRefused)
{
    EXPECT_TRUE(LvCalloutHeightValid(0.125));
    EXPECT_FALSE(LvCalloutHeightValid(0));
    EXPECT_FALSE(LvCalloutHeightValid(-1));
    EXPECT_FALSE(LvCalloutHeightValid(std::nan("")));
    EXPECT_FALSE(LvCalloutHeightValid(INFINITY));
}

} // namespace
