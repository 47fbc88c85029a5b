// The drawing scale list: the standard and custom scales in factor order,
// the automatic scale and centring against their closed forms, list filling
// and positions, and damaged custom entries read as the defaults.
#include "core/tables/KtGeScales.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/hv/Hv.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtCustomScales.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/tables/KtTblSinks.h"
#include "core/util/KtNumberSettings.h"
#include "core/tables/tests/KtTblInitFixture.h"
#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

// What a list shows: its items in order and the selected one.
struct ListRecorder : KtTblListSink {
    std::vector<std::string> items;
    int selected = -2;
    void ResetContent() override { items.clear(); }
    int AddItem(const std::string& text) override
    {
        items.push_back(text);
        return int(items.size()) - 1;
    }
    void SetItemData(int, intptr_t) override {}
    void SetCurSel(int index) override { selected = index; }
    void SetRedraw(bool) override {}
    void Invalidate() override {}
    void ClearSelections() override {}
    void SetSel(int) override {}
};

class KtGeScalesTest : public KtTblInitTest {
protected:
    // A custom scale as the Scales page stores it: "Name" and "Factor" text.
    static void AddCustom(const std::string& subkey, const std::string& name, const char* factorText)
    {
        const std::string key = KtRegKeyPath(kRegCurrentUser, {"Scales", "Custom", subkey});
        ASSERT_TRUE(KtRegSettings().SetString(key, "Name", name));
        if (factorText) {
            ASSERT_TRUE(KtRegSettings().SetString(key, "Factor", factorText));
        }
    }
    static const KtGeScaleEntry* Named(const KtGeScales& list, const std::string& name)
    {
        for (const KtGeScaleEntry& e : list.Entries())
            if (e.name == name)
                return &e;
        return nullptr;
    }
};

TEST_F(KtGeScalesTest, StandardScalesOnlyHold72EntriesFromOneInchFor500MilesTo10000To1)
{
    KtGeScales list;
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(list.Update(), 1);
    ASSERT_EQ(list.Count(), 72);
    EXPECT_DOUBLE_EQ(list.Entries().front().factor, 1.0 / (63360.0 * 500));
    EXPECT_DOUBLE_EQ(list.Entries().back().factor, 10000.0);
    EXPECT_EQ(list.Entries().back().name, "10000:1");
    for (size_t i = 1; i < list.Entries().size(); ++i)
        EXPECT_LE(list.Entries()[i - 1].factor, list.Entries()[i].factor) << i;
    EXPECT_EQ(Named(list, "Custom Scale"), nullptr); // row 0 is not taken
}

TEST_F(KtGeScalesTest, CustomScalesGoAmongTheStandardOnesInFactorOrder)
{
    AddCustom("0", "Site", "0.005");
    AddCustom("1", "Detail", "0.1");
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    ASSERT_EQ(list.Count(), 74);
    const KtGeScaleEntry* site = Named(list, "Site");
    const KtGeScaleEntry* detail = Named(list, "Detail");
    ASSERT_TRUE(site && detail);
    EXPECT_EQ(site->factor, 0.005);
    EXPECT_EQ(site->scaleType, 1);
    EXPECT_EQ(detail->factor, 0.1);
    EXPECT_EQ(detail->scaleType, 1);
    // Neighbours: every entry before Site is smaller, every one after larger.
    const auto& e = list.Entries();
    const size_t s = size_t(site - e.data());
    for (size_t i = 0; i < e.size(); ++i) {
        if (i < s) {
            EXPECT_LE(e[i].factor, 0.005) << e[i].name;
        }
        if (i > s) {
            EXPECT_GE(e[i].factor, 0.005) << e[i].name;
        }
    }

    ListRecorder only;
    EXPECT_EQ(list.FillControl(&only, KtGeScales::kTypeCustom, 0, false), 2);
    EXPECT_EQ(only.items, (std::vector<std::string>{"Site", "Detail"}));
    EXPECT_EQ(only.selected, 0);
    // Position 1 of the custom type is Site, 2 Detail, 3 none.
    char name[64];
    EXPECT_EQ(list.GetRowName(1, 2, name, sizeof name), 1); // with the first entry counted
    EXPECT_STREQ(name, "Site");
    EXPECT_EQ(list.GetRowScale(1, 3), 0.1);
    EXPECT_EQ(list.GetRowName(1, 4, name, sizeof name), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(list.GetRowScale(1, 4), 1.0);
    EXPECT_EQ(list.FindSCTRow(1, 0.1, false), 2);
    EXPECT_EQ(list.FindSCTRow(1, 0.1, true), 3);
    EXPECT_EQ(list.FindSCTRow(1, 0.25, false), -1);
}

TEST_F(KtGeScalesTest, FillControlKeepsOrClearsAndSelectsNothingWhenEmpty)
{
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    ListRecorder box;
    box.items = {"kept"};
    EXPECT_EQ(list.FillControl(&box, KtGeScales::kTypeCustom, KtGeScales::kFillKeep, false), 0);
    EXPECT_EQ(box.items, std::vector<std::string>{"kept"});
    EXPECT_EQ(box.selected, -1);
    // With the first entry, whatever its type: metric lists its 1:1 ... plus
    // the smallest entry (a mapping scale) in front.
    EXPECT_GT(list.FillControl(&box, 5, 0, true), 1);
    ASSERT_FALSE(box.items.empty());
    EXPECT_EQ(box.items.front(), list.Entries().front().name);
    EXPECT_EQ(box.selected, 0);
}

TEST_F(KtGeScalesTest, FindRowWithTheFirstEntryAtPositionOneIsEntryZeroOfAnotherType)
{
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    ASSERT_NE(list.Entries().front().scaleType, 5);
    EXPECT_EQ(list.FindRow(5, 1, true), 0);
    EXPECT_EQ(list.FindRow(0, 1, false), 0);
    EXPECT_EQ(list.FindRow(0, 72, false), 71);
    EXPECT_EQ(list.FindRow(0, 73, false), Hv::kidNotInTable);
    EXPECT_EQ(list.FindRow(0, 0, false), Hv::kidNotInTable);
    EXPECT_EQ(list.FindRow(0, -5, false), Hv::kidNotInTable);
}

TEST_F(KtGeScalesTest, AutoScaleChoosesTheLargestScaleThatFits)
{
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    // 1000 inches wide, no height, on 10 usable inches: fit 0.01, metric 1:100.
    double factor = -1;
    const int index = list.AutoScale(5, KtGePoint2d(10, 7), KtGeBox3d(0, 0, 0, 1000, 0, 0), factor);
    ASSERT_NE(index, Hv::kidNotInTable);
    EXPECT_EQ(list.Entries()[size_t(index)].name, "1:100");
    EXPECT_DOUBLE_EQ(factor, 0.01);
    // 3600 x 2400 on 10 x 7.5: fit 1/360; any type: the largest listed at or below it.
    const int any = list.AutoScale(0, KtGePoint2d(10, 7.5), KtGeBox3d(0, 0, 0, 3600, 2400, 0), factor);
    ASSERT_NE(any, Hv::kidNotInTable);
    EXPECT_LE(factor, 1.0 / 360 + 1e-12);
    for (const KtGeScaleEntry& e : list.Entries())
        if (e.factor <= 1.0 / 360) {
            EXPECT_LE(e.factor, factor) << e.name;
        }
    // Architectural only: 1/32" = 1' (1/384) is the largest below 1/360.
    EXPECT_NE(list.AutoScale(2, KtGePoint2d(10, 7.5), KtGeBox3d(0, 0, 0, 3600, 2400, 0), factor), Hv::kidNotInTable);
    EXPECT_DOUBLE_EQ(factor, 1.0 / 384);
}

TEST_F(KtGeScalesTest, AutoScaleWithoutAFitWritesTheFitAndWithoutAnExtentNothing)
{
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    double factor = 7;
    // 1e12 inches on 10: below the smallest listed scale.
    EXPECT_EQ(list.AutoScale(0, KtGePoint2d(10, 10), KtGeBox3d(0, 0, 0, 1e12, 1e12, 0), factor), Hv::kidNotInTable);
    EXPECT_DOUBLE_EQ(factor, 1e-11);
    factor = 7;
    EXPECT_EQ(list.AutoScale(0, KtGePoint2d(10, 10), KtGeBox3d(5, 5, 0, 5, 5, 0), factor), Hv::kidNotInTable);
    EXPECT_EQ(factor, 7);
    // Only the height: fit = usable height / h = 8 / 800.
    EXPECT_NE(list.AutoScale(5, KtGePoint2d(10, 8), KtGeBox3d(3, 0, 0, 3, 800, 0), factor), Hv::kidNotInTable);
    EXPECT_DOUBLE_EQ(factor, 0.01);
}

TEST_F(KtGeScalesTest, UsableSheetAndMargins)
{
    KtGePoint2d usable;
    EXPECT_EQ(KtGeScales::CalculateUsable(KtGePoint2d(8.5, 11), KtGeBox3d(4, 0.5, 0, 4, 0.5, 0), usable), 0);
    EXPECT_DOUBLE_EQ(usable.x, 0.5);
    EXPECT_DOUBLE_EQ(usable.y, 10);
    EXPECT_EQ(KtGeScales::CalculateUsable(KtGePoint2d(11, 8.5), KtGeBox3d(0.5, 0.25, 0, 0.5, 0.75, 0), usable), 1);
    EXPECT_DOUBLE_EQ(usable.x, 10);
    EXPECT_DOUBLE_EQ(usable.y, 7.5);
    // Exactly one inch is not enough.
    EXPECT_EQ(KtGeScales::CalculateUsable(KtGePoint2d(3, 3), KtGeBox3d(1, 1, 0, 1, 1, 0), usable), 0);

    KtGeBox3d sum;
    KtGeScales::CalculateMargin(KtGeBox3d(1, 2, 7, 3, 4, 8), KtGeBox3d(0.5, 0.25, 100, 0.125, 1, 200), sum);
    EXPECT_EQ(sum, KtGeBox3d(1.5, 2.25, 7, 3.125, 5, 8));
}

TEST_F(KtGeScalesTest, AutoCenterPutsTheExtentInTheMiddleOfTheUsableArea)
{
    // Scale 1/2 on 11 x 8.5 with half-inch margins: the usable world is x 1
    // to 21 and y 1 to 16; a 10 x 10 extent at (10, 20) centres at x 6, y 3.5.
    KtGePoint2d offset;
    EXPECT_EQ(KtGeScales::AutoCenter(0.5, KtGePoint2d(11, 8.5), KtGeBox3d(0.5, 0.5, 0, 0.5, 0.5, 0),
                  KtGeBox3d(10, 20, 0, 20, 30, 0), offset),
        1);
    EXPECT_DOUBLE_EQ(offset.x, 6 - 10);
    EXPECT_DOUBLE_EQ(offset.y, 3.5 - 20);
}

TEST_F(KtGeScalesTest, AddChangesNothing)
{
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    EXPECT_EQ(list.Add(1, "New", 0.5, 0), 1);
    EXPECT_EQ(list.Count(), 72);
}

// A damaged "Factor" is read as 1.0; a readable one as written.
TEST_F(KtGeScalesTest, DamagedFactorsReadAsOne)
{
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"abc", 1.0}, {"nan", 1.0}, {"inf", 1.0}, {"-inf", 1.0}, {"0", 1.0}, {"-1", 1.0}, {"1e-320", 1.0},
        {"1e300", 1.0}, {"", 1.0}, {"0.25 ", 1.0}, {"0,25", 1.0}, {"0.25", 0.25}, {"2.5e-3", 0.0025}, {"+4", 4.0},
    };
    int n = 0;
    for (const auto& c : cases) {
        AddCustom(std::to_string(n), "case " + std::to_string(n + 1), c.text);
        ++n;
    }
    AddCustom(std::to_string(n++), "no factor", nullptr);
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    ASSERT_EQ(list.Count(), 72 + n);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const KtGeScaleEntry* e = Named(list, "case " + std::to_string(i + 1));
        ASSERT_TRUE(e) << cases[i].text;
        EXPECT_EQ(e->factor, cases[i].expected) << cases[i].text;
    }
    ASSERT_TRUE(Named(list, "no factor"));
    EXPECT_EQ(Named(list, "no factor")->factor, 1.0);
}

TEST_F(KtGeScalesTest, LongNamesOddKeysAndAFullListAreRead)
{
    // A 10,000-character name is cut to 31 characters, never inside one.
    std::string name;
    for (int i = 0; i < 5000; ++i)
        name += "\xC3\xA4x"; // "äx"
    AddCustom("7", name, "0.5");
    AddCustom("abc", "Odd key", "0.75");
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    ASSERT_EQ(list.Count(), 74);
    const KtGeScaleEntry* odd = Named(list, "Odd key");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->factor, 0.75);
    bool found = false;
    for (const KtGeScaleEntry& e : list.Entries()) {
        if (e.factor == 0.5 && e.scaleType == 1) {
            found = true;
            EXPECT_EQ(PfTextCodec::CodePointCount(e.name), 31u);
            EXPECT_TRUE(PfTextCodec::IsValidUtf8(e.name));
        }
    }
    EXPECT_TRUE(found);

    {
        PfSettings::Batch batch(KtRegSettings());
        for (int i = 0; i < KtCustomScales::kCapacity; ++i)
            AddCustom(std::to_string(i), "S" + std::to_string(i), "0.5");
        ASSERT_TRUE(batch.Commit());
    }
    ASSERT_EQ(list.Update(), 1);
    EXPECT_EQ(list.Count(), 72 + KtCustomScales::kCapacity + 1); // "abc" too
}

TEST_F(KtGeScalesTest, FactorTextsRoundTrip)
{
    for (double f : {1.0 / 48, 1.0 / 3, 0.1, 1.0 / (63360.0 * 500), 9999.5}) {
        const auto back = KtCustomScales::ParseFactor(KtCustomScales::FormatFactor(f));
        ASSERT_TRUE(back) << f;
        EXPECT_EQ(*back, f);
    }
    // A factor kept as eight bytes reads too.
    const double f = 0.0625;
    const std::string key = KtRegKeyPath(kRegCurrentUser, {"Scales", "Custom", "3"});
    ASSERT_TRUE(KtRegSettings().SetBinary(key, "Factor", &f, sizeof f));
    EXPECT_EQ(KtCustomScales::ReadFactor("3").value_or(-1), 0.0625);
}

// The sheet length per real length a standard name stands for, read from the
// name itself: A" = 1' (architectural, A in inches, 1-1/2 read as 1.5) is
// A / 12; 1" = 1" is 1; 1" = N' is 1 / (12 N); 1" = N Mile is 1 / (63360 N);
// 1" = 25000" is 1 / 25000; 1:N is 1 / N; N:1 is N.
double FactorOfName(const std::string& name)
{
    auto number = [](std::string t) {
        double whole = 0;
        const size_t dash = t.find('-');
        if (dash != std::string::npos) {
            whole = std::stod(t.substr(0, dash));
            t = t.substr(dash + 1);
        }
        const size_t slash = t.find('/');
        if (slash == std::string::npos)
            return whole + std::stod(t);
        return whole + std::stod(t.substr(0, slash)) / std::stod(t.substr(slash + 1));
    };
    const size_t colon = name.find(':');
    if (colon != std::string::npos) {
        const double left = std::stod(name.substr(0, colon));
        const double right = std::stod(name.substr(colon + 1));
        return left == 1 ? 1 / right : left;
    }
    const size_t equals = name.find(" = ");
    const std::string sheet = name.substr(0, equals);
    const std::string real = name.substr(equals + 3);
    if (real == "1'")
        return number(sheet.substr(0, sheet.size() - 1)) / 12;
    if (real.size() > 5 && real.substr(real.size() - 5) == " Mile")
        return 1 / (63360 * number(real.substr(0, real.size() - 5)));
    if (real.back() == '\'')
        return 1 / (12 * number(real.substr(0, real.size() - 1)));
    return 1 / number(real.substr(0, real.size() - 1)); // inches
}

// Every standard scale of the scale table, with the type the table of
// standard scales gives it and the factor its name stands for.
TEST_F(KtGeScalesTest, EveryStandardScaleHasTheTypeAndTheFactorOfItsName)
{
    const struct {
        const char* name;
        int32_t type;
    } table[] = {
        {"1/128\" = 1'", 2},
        {"1/64\" = 1'", 2},
        {"1/32\" = 1'", 2},
        {"1/16\" = 1'", 2},
        {"3/32\" = 1'", 2},
        {"1/8\" = 1'", 2},
        {"3/16\" = 1'", 2},
        {"1/4\" = 1'", 2},
        {"3/8\" = 1'", 2},
        {"1/2\" = 1'", 2},
        {"3/4\" = 1'", 2},
        {"1\" = 1'", 2},
        {"1-1/2\" = 1'", 2},
        {"3\" = 1'", 2},
        {"1\" = 1\"", 2},
        {"1\" = 100000'", 3},
        {"1\" = 10000'", 3},
        {"1\" = 1000'", 3},
        {"1\" = 660'", 3},
        {"1\" = 500'", 3},
        {"1\" = 400'", 3},
        {"1\" = 100'", 3},
        {"1\" = 60'", 3},
        {"1\" = 50'", 3},
        {"1\" = 40'", 3},
        {"1\" = 30'", 3},
        {"1\" = 20'", 3},
        {"1\" = 10'", 3},
        {"1\" = 6'", 3},
        {"1\" = 5'", 3},
        {"1\" = 4'", 3},
        {"1\" = 3'", 3},
        {"1\" = 2'", 3},
        {"1\" = 1'", 3},
        {"1\" = 500 Mile", 4},
        {"1\" = 400 Mile", 4},
        {"1\" = 200 Mile", 4},
        {"1\" = 100 Mile", 4},
        {"1\" = 50 Mile", 4},
        {"1\" = 10 Mile", 4},
        {"1\" = 1 Mile", 4},
        {"1\" = 1/2 Mile", 4},
        {"1\" = 25000\"", 4},
        {"1\" = 2000'", 4},
        {"1\" = 1/4 Mile", 4},
        {"1\" = 1000'", 4},
        {"1:25000", 5},
        {"1:12500", 5},
        {"1:10000", 5},
        {"1:5000", 5},
        {"1:2500", 5},
        {"1:1250", 5},
        {"1:1000", 5},
        {"1:500", 5},
        {"1:250", 5},
        {"1:200", 5},
        {"1:100", 5},
        {"1:50", 5},
        {"1:40", 5},
        {"1:30", 5},
        {"1:25", 5},
        {"1:20", 5},
        {"1:10", 5},
        {"1:5", 5},
        {"1:4", 5},
        {"1:3", 5},
        {"1:2", 5},
        {"1:1", 5},
        {"10:1", 5},
        {"100:1", 5},
        {"1000:1", 5},
        {"10000:1", 5},
    };
    static_assert(sizeof table / sizeof table[0] == 72);
    KtGeScales list;
    ASSERT_EQ(list.Update(), 1);
    ASSERT_EQ(list.Count(), 72);
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        // Some names stand twice in the table, under two types.
        const KtGeScaleEntry* found = nullptr;
        for (const KtGeScaleEntry& e : list.Entries())
            if (e.name == row.name && e.scaleType == row.type)
                found = &e;
        ASSERT_NE(found, nullptr);
        EXPECT_DOUBLE_EQ(found->factor, FactorOfName(row.name));
        EXPECT_EQ(found->zero, 0);
    }
}

} // namespace
