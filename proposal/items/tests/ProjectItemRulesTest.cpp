// The kind table, the category text and the measured quantity of project
// items, with the cases the conversion is known by.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "proposal/items/ProjectItemRules.h"

using namespace proposal;

namespace {

// One row of the category table: the text and the kind expected from each keyword form. Most rows
// agree; the rows where project and wizard differ pin down where the two forms part, as "Drainage
// Pipe" does with length against counted.
struct KindCase {
    const char* category;
    eItemKind project;
    eItemKind wizard;
};

// Turns a kind into a word so that a failed comparison prints "area" instead of a raw enum value.
// Whatever is not one of the three measured kinds reads as "counted".
const char* KindName(eItemKind k)
{
    switch (k) {
    case eItemKind::Length: return "length";
    case eItemKind::Area: return "area";
    case eItemKind::Volume: return "volume";
    default: return "counted";
    }
}

} // namespace

TEST(ItemKind, FirstMatchingWordDecidesCaseSensitively)
{
    using K = eItemKind;
    const KindCase cases[] = {
        {"Edging//Edging Patterns", K::Length, K::Length},
        {"Paver//Paver Patterns", K::Area, K::Area},
        {"Wall//Wall Patterns", K::Counted, K::Counted},
        {"Retaining Wall//Wall Patterns", K::Area, K::Area},
        {"RetainingWall", K::Area, K::Area},
        {"edging", K::Counted, K::Counted},
        {"LIGHTING", K::Counted, K::Counted},
        {"Weed Barrier", K::Area, K::Area},
        // The exception cancels "Weed Barrier" only in the project form.
        {"Weed Barrier//Wall Patterns", K::Counted, K::Area},
        {"WeedBarrier//Wall Patterns", K::Area, K::Area},
        {"Drainage Pipe", K::Length, K::Counted},
        {"Mulch Bed", K::Volume, K::Volume},
        // A length word wins over a later area word.
        {"Lighting over Grass", K::Length, K::Length},
        {"Grass and Mulch", K::Area, K::Area},
        {"Ground Cover", K::Area, K::Area},
        {"Groundcover", K::Area, K::Area},
        {"Trees", K::Counted, K::Counted},
        {"", K::Counted, K::Counted},
    };
    for (const KindCase& k : cases) {
        // The rows share the same two expectations, so the trace is what names the failing
        // category in the test output.
        SCOPED_TRACE(k.category);
        EXPECT_STREQ(KindName(ClassifyCategory(k.category, eKindForm::Project)), KindName(k.project));
        EXPECT_STREQ(KindName(ClassifyCategory(k.category, eKindForm::Wizard)), KindName(k.wizard));
    }
}

TEST(ItemKind, TableHoldsTheUnitsAndDivisors)
{
    const auto& table = ItemKindTable();
    // An assertion, not an expectation: the indexing below would run past the end of a shorter
    // table.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].kind, eItemKind::Length);
    EXPECT_STREQ(table[0].unit, "Ft");
    // The divisors turn inch measures into the unit beside them: 12 inches to a foot, 12 x 12 =
    // 144 to a square foot, 36 x 36 x 36 = 46656 to a cubic yard.
    EXPECT_EQ(table[0].divisor, 12.0);
    EXPECT_EQ(table[1].kind, eItemKind::Area);
    EXPECT_STREQ(table[1].unit, "Sq Ft");
    EXPECT_EQ(table[1].divisor, 144.0);
    EXPECT_EQ(table[2].kind, eItemKind::Volume);
    EXPECT_STREQ(table[2].unit, "Cu Yd");
    EXPECT_EQ(table[2].divisor, 46656.0);
    // The two forms keep word lists of different length, so adding or dropping a word in either
    // one has to be matched here.
    EXPECT_EQ(LayerKindWords(eKindForm::Project).size(), 13u);
    EXPECT_EQ(LayerKindWords(eKindForm::Wizard).size(), 14u);
}

TEST(ItemKind, ClassificationStandsInOnlyForTypedLayersWithoutKindWords)
{
    // The same text with 5, 0 and -1 shows that the number must be positive before a lookup is
    // wanted.
    EXPECT_TRUE(NeedsClassificationLookup("Plants [type:Shrub]", 5));
    EXPECT_FALSE(NeedsClassificationLookup("Plants [type:Shrub]", 0));
    EXPECT_FALSE(NeedsClassificationLookup("Plants [type:Shrub]", -1));
    EXPECT_FALSE(NeedsClassificationLookup("Plants", 5));
    // "Wall" keeps the layer, though the kind table itself counts a bare wall.
    EXPECT_FALSE(NeedsClassificationLookup("Wall [type:Stone]", 5));
    EXPECT_FALSE(NeedsClassificationLookup("Mulch [type:Bark]", 5));
    EXPECT_TRUE(NeedsClassificationLookup("Drainage [type:Pipe]", 5));
    EXPECT_FALSE(NeedsClassificationLookup("Paver [type:Stone]", 5, eKindForm::Wizard));
    EXPECT_FALSE(NeedsClassificationLookup("Retaining Wall [type:Stone]", 5, eKindForm::Wizard));
}

TEST(ItemKind, MeasuredQuantityIsTheTwoDecimalText)
{
    const auto& table = ItemKindTable();
    // These names rely on the table order length, area, volume, which the table test above checks.
    const ItemKindRule& length = table[0];
    const ItemKindRule& area = table[1];
    const ItemKindRule& volume = table[2];
    // 150 / 12 = 12.5. An empty optional is unequal to any number, so these comparisons also prove
    // that a quantity came back.
    EXPECT_EQ(MeasuredQuantity(length, "150"), 12.5);
    EXPECT_EQ(MeasuredQuantity(length, "90"), 7.5);
    EXPECT_EQ(MeasuredQuantity(area, "1000"), 6.94);       // 6.944...
    EXPECT_EQ(MeasuredQuantity(area, "1001"), 6.95);       // 6.951...
    EXPECT_EQ(MeasuredQuantity(volume, "46656"), 1.0);
    EXPECT_EQ(MeasuredQuantity(length, "150.0 in"), 12.5); // the leading number
    // Not above 0 or not finite: a counted row.
    // Above 0 but below a cent: measured all the same, with the quantity the text says.
    EXPECT_EQ(MeasuredQuantity(length, "0.0001"), 0.0);
    // Zero, negative, non-numeric and non-finite texts have to give no value at all, which differs
    // from the 0.0 above; "1e400" is beyond the range of a double.
    for (const char* bad : {"0", "", "-12", "nan", "inf", "abc", "1e400"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(MeasuredQuantity(length, bad).has_value());
    }
    const std::optional<double> huge = MeasuredQuantity(area, "1e300");
    ASSERT_TRUE(huge.has_value());
    EXPECT_TRUE(std::isfinite(*huge));
    // A ratio is compared because an absolute tolerance means nothing for a number near 7e297.
    EXPECT_NEAR(*huge / (1e300 / 144.0), 1.0, 1e-12);
}

TEST(ItemKind, CentsRoundHalfUp)
{
    EXPECT_EQ(RoundCents(6.944), 6.94);
    // 6.945 has no exact binary form, yet the half cent still has to go up to 6.95.
    EXPECT_EQ(RoundCents(6.945), 6.95);
    EXPECT_EQ(RoundCents(12.5 + 7.5), 20.0);
    EXPECT_EQ(RoundCents(0.0), 0.0);
}

TEST(ItemKind, RowTaxFollowsExemptionAndThatRowsPrice)
{
    ProposalTaxStatus exempt;
    // Exemption wins over the price: even a taxable price leaves the row untaxed.
    exempt.customerFound = exempt.customerExempt = true;
    EXPECT_FALSE(RowMaterialTaxable(exempt, true));
    EXPECT_FALSE(RowMaterialTaxable(exempt, false));
    ProposalTaxStatus none; // no customer row: only a taxable price taxes
    EXPECT_TRUE(RowMaterialTaxable(none, true));
    EXPECT_FALSE(RowMaterialTaxable(none, false));
    ProposalTaxStatus taxed;
    // The customer's material tax is enough by itself, even with a price that is not taxable.
    taxed.customerFound = taxed.material = true;
    EXPECT_TRUE(RowMaterialTaxable(taxed, false));
}
