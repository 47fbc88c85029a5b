// The application's bar factory, its collection and the tool boxes it makes
// at start-up, over a bar layer that records what it is asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/KtAppBars.h"
#include "core/app/tests/KtAppCommandTestApp.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"

// The layer's bars are only records here: the collection type stays opaque.
class KtBar {
public:
    explicit KtBar(KtBarMaking making) : made(std::move(making)) {}
    KtBarMaking made;
};
class KtBars {};
struct KtToolBarDef {
    int32_t id = 0;
};

namespace {

class RecordingLayer : public KtAppBarLayer {
public:
    KtBar* NewBar(const KtBarMaking& making) override
    {
        // The bar classes of later work are not built: only tool boxes.
        if (making.kind != KtBarKind::Tool)
            return nullptr;
        bars.push_back(std::make_unique<KtBar>(making));
        return bars.back().get();
    }
    std::shared_ptr<KtBars> NewBars() override
    {
        ++collections;
        return std::make_shared<KtBars>();
    }
    bool CreateToolBox(KtBar* bar, const KtToolBarDef* definition, const std::string& path) override
    {
        created.push_back(bar->made.section + (definition ? " definition" : " file " + path));
        return failSection != bar->made.section;
    }
    void SetBarName(KtBar* bar, const std::string& name) override { names.push_back(bar->made.section + " " + name); }
    void RemoveBar(KtBar* bar) override { removed.push_back(bar->made.section); }

    std::vector<std::unique_ptr<KtBar>> bars;
    std::vector<std::string> created, names, removed;
    std::string failSection;
    int collections = 0;
};

class KtAppBarsTest : public KtAppCommandTest {
protected:
    void SetUp() override
    {
        KtAppCommandTest::SetUp();
        before = KtSetAppBarLayer(&layer);
    }
    void TearDown() override
    {
        KtSetAppBarLayer(before);
        KtAppCommandTest::TearDown();
    }
    // What the factory made for id (null: nothing).
    const KtBarMaking* Made(int id, const char* name = nullptr)
    {
        KtBar* bar = app.GetBarObject(id, name);
        return bar ? &bar->made : nullptr;
    }
    RecordingLayer layer;
    KtAppBarLayer* before = nullptr;
};

// The factory's table: the tool boxes with their sections, bar ids and
// display names as the design lists them.
TEST_F(KtAppBarsTest, TheFactoryMakesTheToolBoxesOfItsTable)
{
    struct Row {
        int id;
        const char* section;
        int barId;
        const char* caption;
    };
    const Row rows[] = {
        { 1, "Standard", 1, "" },
        { 13, "Default", 13, "All-In-One" },
        { 14, "JumpSnap", 14, "Jump Settings" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const KtBarMaking* made = Made(row.id);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->kind, KtBarKind::Tool);
        EXPECT_EQ(made->section, row.section);
        EXPECT_EQ(made->barId, row.barId);
        EXPECT_EQ(made->caption, row.caption);
    }
    // A user tool box takes the given name, or "Toolbar", and asks for a
    // free slot.
    const KtBarMaking* named = Made(21, "Custom_4");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->section, "Custom_4");
    EXPECT_EQ(named->barId, INT32_MIN);
    const KtBarMaking* unnamed = Made(21);
    ASSERT_NE(unnamed, nullptr);
    EXPECT_EQ(unnamed->section, "Toolbar");
    EXPECT_EQ(unnamed->barId, INT32_MIN);
    // A section is cut to 31 characters, never inside one: "é" is two bytes.
    const std::string longName = std::string(30, 'a') + "\xC3\xA9" + "bbb";
    const KtBarMaking* cut = Made(21, longName.c_str());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->section, std::string(30, 'a'));
}

TEST_F(KtAppBarsTest, TheBarsOfClassesNotBuiltYetAndUnknownIdsGiveNull)
{
    // Status, property, edit, menu, user-button, content, wizard and view
    // tool bars ask the layer for kinds it cannot make yet.
    for (int id : { 0, 3, 4, 5, 8, 11, 12, 22 })
        EXPECT_EQ(Made(id, "x"), nullptr) << id;
    for (int id : { -1, 2, 6, 7, 9, 10, 15, 16, 19, 20, 23, 64, INT32_MIN })
        EXPECT_EQ(Made(id, "x"), nullptr) << id;
}

TEST_F(KtAppBarsTest, TheCollectionIsMadeOnceByTheLayer)
{
    KtBars* first = app.GetBars();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(app.GetBars(), first);
    EXPECT_EQ(layer.collections, 1);
}

TEST_F(KtAppBarsTest, WithoutALayerThereAreNoBars)
{
    KtSetAppBarLayer(nullptr);
    KtCommandTestApp plain;
    EXPECT_EQ(plain.GetBars(), nullptr);
    EXPECT_EQ(plain.GetBarObject(1, nullptr), nullptr);
    KtSetAppBarLayer(&layer);
}

TEST_F(KtAppBarsTest, UserToolBoxesComeFromTheFilesOfTheirSections)
{
    const char* file = "File";
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_1", file, "/tmp/one.tbx");
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_2", file, "");
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_5", file, "/tmp/five.tbx");
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_127", file, "/tmp/last.tbx");
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_128", file, "/tmp/beyond.tbx");
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_5x", file, "/tmp/other.tbx");
    layer.failSection = "Custom_5";
    app.InitUserBars();
    EXPECT_EQ(layer.created, (std::vector<std::string>{ "Custom_1 file /tmp/one.tbx", "Custom_5 file /tmp/five.tbx",
                                 "Custom_127 file /tmp/last.tbx" }));
    // The bar whose file could not be read is removed; the others stay.
    EXPECT_EQ(layer.removed, std::vector<std::string>{ "Custom_5" });
}

TEST_F(KtAppBarsTest, AUserToolBoxFileNameReachesTheToolBoxUncut)
{
    // 200 characters of two bytes each: a name the tool box takes whole.
    std::string wide = "/tmp/";
    for (int n = 0; n < 195; ++n)
        wide += "\xC3\xA9";
    // 10,000 characters: one the tool box refuses, which must not be cut to
    // the first 260 bytes, the name of another file.
    const std::string overlong = "/tmp/" + std::string(9995, 'a');
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_1", "File", wide.c_str());
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_2", "File", overlong.c_str());
    app.InitUserBars();
    ASSERT_EQ(layer.created.size(), 2u);
    EXPECT_EQ(layer.created[0], "Custom_1 file " + wide);
    const std::string given = layer.created[1].substr(std::string("Custom_2 file ").size());
    EXPECT_GT(given.size(), 260u);
    EXPECT_EQ(overlong.compare(0, given.size(), given), 0);
}

TEST_F(KtAppBarsTest, CreateToolbarFillsANewToolBoxOrRemovesIt)
{
    const KtToolBarDef tools[] = { { 245 }, { 0 } };
    const KtToolBarDef* definition = tools;
    KtBar* bar = app.CreateToolbar("Garden", "Garden tools", definition);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->made.section, "Garden");
    EXPECT_EQ(bar->made.barId, INT32_MIN);
    EXPECT_EQ(layer.created, std::vector<std::string>{ "Garden definition" });
    EXPECT_EQ(layer.names, std::vector<std::string>{ "Garden Garden tools" });
    EXPECT_TRUE(layer.removed.empty());

    layer.failSection = "Broken";
    EXPECT_EQ(app.CreateToolbar("Broken", "Broken tools", definition), nullptr);
    EXPECT_EQ(layer.removed, std::vector<std::string>{ "Broken" });
    // Without a definition nothing is filled: the bar goes at once.
    EXPECT_EQ(app.CreateToolbar("Empty", "Empty", nullptr), nullptr);
    EXPECT_EQ(layer.removed, (std::vector<std::string>{ "Broken", "Empty" }));
    EXPECT_EQ(layer.names.size(), 1u);
}

} // namespace
