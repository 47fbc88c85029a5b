// The project defaults read from stored texts: which keys fill which fields,
// numbers that do not read or are out of range left alone, the overlap
// brought into range, the drainage pipe width read back, and the key table.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvProjectDefaults.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

using Stored = std::map<std::pair<std::string, std::string>, std::string>;

// Feeds LvLoadDefaults from a map instead of real storage and checks which fields of the planner
// change. The lookup made here answers by section and key; it returns false and leaves the text
// alone when the pair is not stored, which keeps the field's factory value. It refers to the map
// without copying it, so the map must outlive the lookup; a map written inside the LvLoadDefaults
// call lasts until that call is done.
LvDefaultLookup LookupIn(const Stored& stored)
{
    return [&stored](const std::string& section, const std::string& key, std::string& text) {
        const auto found = stored.find({ section, key });
        if (found == stored.end())
            return false;
        text = found->second;
        return true;
    };
}

// Each test gets its own app with factory values, as the framework builds a new fixture object per
// test. Any message box shown during a test makes it fail.
class ProjectDefaults : public KtUtilTest {
protected:
    void TearDown() override
    {
        // Stored values that do not read are passed over without a word.
        for (const auto& box : m_out.boxes)
            ADD_FAILURE() << box.text;
        KtUtilTest::TearDown();
    }
    LvPlannerApp app;
};

TEST(ProjectDefaultKeys, TableHoldsTheNumberedPairs)
{
    // Numbers run from 0 to 72, so 73 is the first one past the end and, like -1, gives null
    // below.
    ASSERT_EQ(LvDefaultKeys().size(), 73u);
    struct Row {
        int number;
        const char* section;
        const char* key;
    };
    for (const Row& row : { Row{ 0, "Text", "Font" }, Row{ 28, "Paver", "EnableSoldier" },
             Row{ 40, "Mulch", "Depth" }, Row{ 50, "RetainingWall", "SoliderDistance" },
             Row{ 61, "DrainagePipe", "Width" }, Row{ 62, "Paver", "SoldierSides" },
             Row{ 69, "Legend", "Order" }, Row{ 72, "IrrigationLayout", "Overlap" } }) {
        const LvDefaultKey* key = LvDefaultKeyOf(row.number);
        ASSERT_NE(key, nullptr) << row.number;
        EXPECT_STREQ(key->section, row.section) << row.number;
        EXPECT_STREQ(key->key, row.key) << row.number;
    }
    EXPECT_EQ(LvDefaultKeyOf(-1), nullptr);
    EXPECT_EQ(LvDefaultKeyOf(73), nullptr);
}

TEST_F(ProjectDefaults, MissingKeysLeaveTheFactoryValues)
{
    LvLoadDefaults(app, LookupIn({}));
    EXPECT_EQ(app.m_TextFont, "HalvernScript");
    EXPECT_DOUBLE_EQ(app.m_MulchDepth, 3);
    EXPECT_EQ(app.m_IrrigationLayoutOverlap, 50);
}

TEST_F(ProjectDefaults, StoredValuesFillTheirFields)
{
    const Stored stored = {
        { { "Text", "Font" }, "Arial" },
        { { "Text", "Height" }, "0.5" },
        { { "Text", "Align" }, "4.9" },
        { { "Text", "Border" }, "1" },
        { { "Mulch", "Depth" }, "5" },
        { { "Paver", "EdgingInside" }, "1" },
        { { "Paver", "SoldierSides" }, "All Sides" },
        { { "DrainagePipe", "Width" }, "18" },
        { { "IrrigationLayout", "Head" }, "Rotor 3500" },
        { { "IrrigationLayout", "Radius" }, "60" },
        { { "IrrigationLayout", "Overlap" }, "25" },
    };
    LvLoadDefaults(app, LookupIn(stored));
    EXPECT_EQ(app.m_TextFont, "Arial");
    EXPECT_DOUBLE_EQ(app.m_TextHeight, 0.5);
    // The stored "4.9" loses its fraction and is not rounded to 5.
    EXPECT_EQ(app.m_TextAlign, 4);
    EXPECT_TRUE(app.m_TextBorder);
    EXPECT_DOUBLE_EQ(app.m_MulchDepth, 5);
    EXPECT_TRUE(app.m_PaverEdgingInside);
    EXPECT_EQ(app.m_PaverSoldierSides, "All Sides");
    EXPECT_DOUBLE_EQ(app.m_DrainagePipeWidth, 18);
    EXPECT_EQ(app.m_IrrigationLayoutHead, "Rotor 3500");
    EXPECT_DOUBLE_EQ(app.m_IrrigationLayoutRadius, 60);
    EXPECT_EQ(app.m_IrrigationLayoutOverlap, 25);
}

// A text height of 0 (or less) is not taken; nor a number that does not
// read, is not finite, or is no short printable text.
TEST_F(ProjectDefaults, HostileNumbersAreIgnored)
{
    // 1e309 is beyond the largest double, about 1.8e308. "3\x01" starts with a readable number,
    // but the whole text has to be clean, so it is refused too.
    for (const std::string& bad : { std::string("abc"), std::string("1e309"), std::string("nan"),
             std::string("0"), std::string("-1"), std::string(10000, '7'), std::string("\xff\xfe"),
             std::string("3\x01") }) {
        // A new app for each text, so that a value wrongly taken from one cannot hide or spoil the
        // result of the next.
        LvPlannerApp fresh;
        LvLoadDefaults(fresh, LookupIn({ { { "Text", "Height" }, bad }, { { "Paver", "PathWidth" }, bad },
                                          { { "Text", "Align" }, bad } }));
        EXPECT_DOUBLE_EQ(fresh.m_TextHeight, 0.25) << bad;
        EXPECT_DOUBLE_EQ(fresh.m_PaverPathWidth, 72) << bad;
        // 0 and -1 are left out because the alignment has no minimum; only the height and the path
        // width refuse them and stay at 0.25 and 72.
        if (bad != "0" && bad != "-1") {
            EXPECT_EQ(fresh.m_TextAlign, 0) << bad;
        }
    }
    // 0 and -1 read as numbers where no minimum applies.
    LvLoadDefaults(app, LookupIn({ { { "Mulch", "Depth" }, "0" }, { { "Text", "Align" }, "1e12" } }));
    EXPECT_DOUBLE_EQ(app.m_MulchDepth, 0);
    // 1e12 reads as a number but is out of range for this field, so the factory 0 stays; it is not
    // cut to a limit as the overlap is.
    EXPECT_EQ(app.m_TextAlign, 0);
}

TEST_F(ProjectDefaults, StoredOverlapIsBroughtIntoRange)
{
    struct Case {
        const char* text;
        int32_t expected;
    };
    // The range is 0 to 50: 150 becomes 50, -5 becomes 0, and 33.9 drops its fraction. 1e300 gives
    // 50 although it would not fit an int32_t, whereas "abc" gives 50 because it does not read and
    // the factory value stays.
    for (const Case& c : { Case{ "150", 50 }, Case{ "-5", 0 }, Case{ "50", 50 }, Case{ "0", 0 },
             Case{ "33.9", 33 }, Case{ "1e300", 50 }, Case{ "abc", 50 } }) {
        LvPlannerApp fresh;
        LvLoadDefaults(fresh, LookupIn({ { { "IrrigationLayout", "Overlap" }, c.text } }));
        EXPECT_EQ(fresh.m_IrrigationLayoutOverlap, c.expected) << c.text;
    }
}

TEST_F(ProjectDefaults, TextsAreTakenAsTheyStand)
{
    const std::string longName(10000, 'F');
    // The length limit on numbers does not apply to texts: all 10000 characters are kept. An empty
    // text that is stored counts as found and is taken as empty, unlike a missing key.
    LvLoadDefaults(app, LookupIn({ { { "Text", "Font" }, longName }, { { "Legend", "Order" }, "" } }));
    EXPECT_EQ(app.m_TextFont, longName);
    EXPECT_EQ(app.m_LegendOrder, "");
}

} // namespace
