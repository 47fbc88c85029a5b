// Options > Defaults without a window: OK stores only what changed (one
// value for a new mulch depth), a control the dialog lacks rewrites
// nothing, drop-down texts compare without regard to case and an empty one
// is never stored; the font list's fallback to "Arial", then row 0; Reset
// over a catalogue leaves no stored default and the factory values.
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <utility>
#include <vector>

#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Par.h"
#include "core/util/KtDwgUnits.h"
#include "planner/app/Dlg_Defaults.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvProjectDefaults.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/kt2/KtTestApp.h"
#include "util/db/HvDbObject.h"

namespace {

using Changes = std::vector<std::pair<int, std::string>>;

class DefaultsDialog : public KtUtilTest {
protected:
    // Lengths are written in a new drawing's units, as a drawing is always
    // open while the dialog is.
    void SetUp() override
    {
        KtUtilTest::SetUp();
        units = KtNewDrawingUnits();
        KtSetCurrentDrawingUnits(units.get());
    }
    void TearDown() override
    {
        KtSetCurrentDrawingUnits(nullptr);
        KtUtilTest::TearDown();
    }
    std::unique_ptr<KtDwgUnits> units;
    // The dialog's controls as they open: every value as the application
    // holds it, the depth written by hand in inches.
    Dlg_Defaults::Values AsOpened() const
    {
        Dlg_Defaults::Values v;
        char text[64] = {};
        CAD_FmtNumber(kTypeLength, 0, app.m_MulchDepth, text, sizeof text);
        v.numbers = { { 4183, text } };
        v.ticks = { { 2611, app.m_TextBorder }, { 3707, app.m_PaverEnableEdge }, { 3748, app.m_PaverEdgingInside },
            { 4190, app.m_RetainingWallEnableFill } };
        v.texts = { { 2413, app.m_TextFont }, { 3841, app.m_MulchType } };
        v.align = app.m_TextAlign;
        return v;
    }
    LvPlannerApp app;
};

TEST_F(DefaultsDialog, NothingChangedStoresNothing)
{
    EXPECT_EQ(Dlg_Defaults::Changes(app, AsOpened()), Changes{});
}

TEST_F(DefaultsDialog, ANewMulchDepthIsTheOneValueStored)
{
    app.m_MulchDepth = 2;
    Dlg_Defaults::Values v = AsOpened();
    v.numbers = { { 4183, "5\"" } };
    const Changes changes = Dlg_Defaults::Changes(app, v);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, 40);
    EXPECT_STREQ(LvDefaultKeyOf(changes[0].first)->section, "Mulch");
    EXPECT_STREQ(LvDefaultKeyOf(changes[0].first)->key, "Depth");
    double stored = 0;
    ASSERT_TRUE(CAD_ParNumber(kTypeLength, 0, 0, changes[0].second.c_str(), &stored)) << changes[0].second;
    EXPECT_DOUBLE_EQ(stored, 5.0) << changes[0].second;
}

TEST_F(DefaultsDialog, AControlTheDialogLacksRewritesNothing)
{
    // Dialog 120 has no soldier-course tick (3708): with the application's
    // course on, OK must not store it off.
    app.m_PaverEnableSoldier = true;
    EXPECT_EQ(Dlg_Defaults::Changes(app, AsOpened()), Changes{});
    // Where the tick is there and cleared, it is stored.
    Dlg_Defaults::Values v = AsOpened();
    v.ticks.push_back({ 3708, false });
    EXPECT_EQ(Dlg_Defaults::Changes(app, v), (Changes{ { 28, "0" } }));
}

TEST_F(DefaultsDialog, TextsCompareWithoutCaseAndEmptyOnesAreNeverStored)
{
    app.m_MulchType = "Cedar Bark";
    struct Case {
        const char* text;
        Changes want;
    };
    for (const Case& c : { Case{ "cedar BARK", {} }, Case{ "", {} }, Case{ "Pine Straw", { { 36, "Pine Straw" } } } }) {
        SCOPED_TRACE(c.text);
        Dlg_Defaults::Values v = AsOpened();
        v.texts = { { 3841, c.text } };
        EXPECT_EQ(Dlg_Defaults::Changes(app, v), c.want);
    }
}

TEST_F(DefaultsDialog, ATickThatDiffersIsStoredAsOneOrZero)
{
    app.m_TextBorder = false;
    app.m_RetainingWallEnableFill = true;
    Dlg_Defaults::Values v = AsOpened();
    v.ticks = { { 2611, true }, { 4190, false } };
    EXPECT_EQ(Dlg_Defaults::Changes(app, v), (Changes{ { 5, "1" }, { 49, "0" } }));
}

TEST(FontList, FallsBackToArialThenTheFirstRow)
{
    LvComboFont fonts;
    for (const auto& [name, row] : { std::pair{ "Times", 0 }, std::pair{ "Arial", 1 }, std::pair{ "Courier", 2 } })
        fonts.Add(name, row);
    EXPECT_EQ(fonts.RowFor("Courier"), 2);
    EXPECT_EQ(fonts.RowFor("HalvernScript"), 1) << "a font not in the table selects Arial";
    LvComboFont noArial;
    noArial.Add("Times", 0);
    noArial.Add("Courier", 1);
    EXPECT_EQ(noArial.RowFor("HalvernScript"), 0) << "without Arial, row 0";

    EXPECT_EQ(fonts.GetSelectedData(-5), -5) << "nothing selected gives the fallback";
    EXPECT_EQ(fonts.SelectByData(7), -1);
    EXPECT_EQ(fonts.GetSelectedData(-5), -5);
    EXPECT_EQ(fonts.SelectByData(2), 2);
    EXPECT_EQ(fonts.GetSelectedData(-5), 2);
    EXPECT_EQ(fonts.SelectedName(), "Courier");
}

// The catalogue facade over the test's object database.
class Catalogue : public HvDbObject {
public:
    Catalogue(const std::string& source, int type) : HvDbObject(source, type) {}
    std::string CommonName(int id) override { return Name(id, Hv::kCommonName); }
    PfWindow* GetFrame() override { return nullptr; }
};

class DefaultsReset : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        catalogue = std::make_unique<Catalogue>(Source(HvDbSchema::eDatabase::Object), Type());
    }
    std::unique_ptr<HvDbObject> catalogue;
};

TEST_P(DefaultsReset, LeavesNoStoredDefaultAndTheFactoryValues)
{
    LvPlannerApp factory;
    factory.factoryDefaults();
    LvPlannerApp app;
    app.factoryDefaults();
    StoreDefault(*catalogue, kLvDefaultMulchDepth, "7\"");
    StoreDefault(*catalogue, 0, "Courier");
    app.m_MulchDepth = 7;
    app.m_TextFont = "Courier";
    Dlg_Defaults::Reset(app, catalogue.get());
    std::string text;
    EXPECT_FALSE(catalogue->GetDefaultValue("Mulch", "Depth", text)) << text;
    EXPECT_FALSE(catalogue->GetDefaultValue("Text", "Font", text)) << text;
    EXPECT_EQ(app.m_MulchDepth, factory.m_MulchDepth);
    EXPECT_EQ(app.m_TextFont, factory.m_TextFont);
}

INSTANTIATE_TEST_SUITE_P(Engines, DefaultsReset, testing::Values(TestEngine::Sqlite), TestEngineName);

} // namespace

// The font list's rows: nothing for a negative index; the highlight pair for
// the selected row, the background and button text for the others; the
// name's own face at 9 points, not bold; 5 pixels in and centred in rows of
// 16, 20 and 25 pixels.
TEST(FontList, DrawsEachRowInItsOwnFace)
{
    LvFontItemColours colours;
    colours.highlight = 0x3366CC;
    colours.highlightText = 0xFFFFFF;
    colours.buttonText = 0x101010;
    colours.background = 0xF0F0F0;
    for (int index : { -1, -7 })
        EXPECT_FALSE(LvComboFont::DrawItem(index, true, "Arial", colours, 0, 0, 16, 12).draw) << index;

    struct Row {
        bool selected;
        uint32_t background, text;
    };
    for (const Row& r : { Row{ true, 0x3366CC, 0xFFFFFF }, Row{ false, 0xF0F0F0, 0x101010 } }) {
        const LvFontItemLook look = LvComboFont::DrawItem(2, r.selected, "Liberation Serif", colours, 0, 0, 16, 12);
        ASSERT_TRUE(look.draw);
        EXPECT_EQ(look.background, r.background) << r.selected;
        EXPECT_EQ(look.text, r.text) << r.selected;
        EXPECT_EQ(look.face, "Liberation Serif");
        EXPECT_EQ(look.points, 9);
        EXPECT_FALSE(look.bold);
    }

    // (item left, top, height, text height) -> (x, y), worked out by hand.
    struct Place {
        int left, top, height, textHeight, x, y;
    };
    for (const Place& p : { Place{ 0, 0, 16, 12, 5, 2 }, Place{ 0, 0, 20, 12, 5, 4 }, Place{ 0, 0, 25, 12, 5, 6 },
             Place{ 3, 40, 16, 16, 8, 40 }, Place{ 10, 100, 25, 15, 15, 105 }, Place{ 0, 20, 20, 9, 5, 25 } }) {
        const LvFontItemLook look = LvComboFont::DrawItem(0, false, "Courier", colours, p.left, p.top, p.height, p.textHeight);
        EXPECT_EQ(look.x, p.x) << p.height;
        EXPECT_EQ(look.y, p.y) << p.height << " " << p.textHeight;
    }
}
