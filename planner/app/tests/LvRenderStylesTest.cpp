// The rendered symbol styles: the style table, a symbol's own style in field
// 8, the picture names kept inside the render folder, the style commands and
// their pressed buttons, the pictures looked for at each draw until found,
// and a symbol drawn as its picture over its extent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/document/KtDwgHost.h"
#include "core/entities/KtDbDrawing.h"
#include "core/entities/KtDbInsert.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/commands/KtSets.h"
#include "core/landscape/LvFields.h"
#include "core/landscape/LvLayers.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/tables/KtTableClasses.h"
#include "core/tables/KtTables.h"
#include "core/views/KtDoc.h"
#include "planner/app/LvPlannerApp.h"
#include "planner/app/LvPlannerDwg.h"
#include "planner/app/LvPlannerDwgHost.h"
#include "planner/app/LvPlannerExecutor.h"
#include "planner/app/LvRenderStyles.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// ---- The table and field 8 --------------------------------------------------

struct StyleRow {
    int style, command;
    const char* column;
    const char* label;
};
// Typed from the style table.
const StyleRow kStyleRows[] = {
    {1, 1876, "HandImage", "Hand"},
    {2, 1877, "PastelImage", "Pastel"},
    {3, 1880, "WaterColorImage", "WaterColor"},
    {4, 1878, "PhotoImage", "Photo"},
    {5, 1893, "ColoredPencilImage", "ColoredPencil"},
    {6, 1894, "StylizedImage", "Stylized"},
};

using LvRenderStylesTest = KtUtilTest;

TEST_F(LvRenderStylesTest, TheSixPictureStylesAndTheVectorStyle)
{
    for (const StyleRow& r : kStyleRows) {
        SCOPED_TRACE(r.style);
        const LvRenderStyle* row = LvRenderStyleRow(r.style);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->command, r.command);
        EXPECT_STREQ(row->column, r.column);
        EXPECT_EQ(KtApp::LoadStringA(row->folderLabel, nullptr), r.label);
        EXPECT_EQ(LvRenderStyleOfCommand(r.command), r.style);
    }
    ASSERT_NE(LvRenderStyleRow(0), nullptr);
    EXPECT_EQ(LvRenderStyleRow(0)->column, nullptr);
    EXPECT_EQ(LvRenderStyleOfCommand(1875), 0);
    EXPECT_EQ(LvRenderStyleRow(7), nullptr);
    EXPECT_EQ(LvRenderStyleRow(-1), nullptr);
    for (int other : {1879, 1881, 1892, 0})
        EXPECT_EQ(LvRenderStyleOfCommand(other), -1) << other;
}

TEST_F(LvRenderStylesTest, ASymbolsOwnStyleInZeroToSixOverridesTheDrawings)
{
    struct Case {
        int drawing;
        bool has;
        int own;
        int style;
    };
    const Case cases[] = {
        {1, false, 0, 1}, // no field: the drawing's
        {1, true, 0, 0},  // 0: vector even though the drawing shows pictures
        {1, true, 4, 4},  {0, true, 6, 6},  {4, true, 7, 4}, // 7: not a style
        {2, true, 99, 2}, {2, true, -1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LvSymbolRenderStyle(c.drawing, c.has, c.own), c.style) << c.drawing << " " << c.own;
}

// ---- Picture names ------------------------------------------------------------

struct NameCase {
    const char* name;
    const char* folder;
    const char* label;
    std::string text;
    const char* path; // "" when refused
};

class LvStylePictureNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LvStylePictureNameTest, StaysInsideTheRenderFolder)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(LvStylePictureName(c.folder, c.label, c.text), c.path);
}

const NameCase kNameCases[] = {
    {"Plain", "/data/Render", "Hand", "oak.png", "/data/Render/Hand/oak.png"},
    {"FolderSlash", "/data/Render/", "Photo", "oak.jpg", "/data/Render/Photo/oak.jpg"},
    {"Backslashes", "/data/Render", "Hand", "Trees\\Red Oak.png", "/data/Render/Hand/Trees/Red Oak.png"},
    {"BackslashFolder", "\\data\\Render", "Hand", "oak.png", "/data/Render/Hand/oak.png"},
    {"DotsInName", "/data/Render", "Hand", "oak..big.png", "/data/Render/Hand/oak..big.png"},
    {"EmptyText", "/data/Render", "Hand", "", ""},
    {"UpAndOut", "/data/Render", "Hand", "..\\..\\x", ""},
    {"UpInside", "/data/Render", "Hand", "a/../../x.png", ""},
    {"Rooted", "/data/Render", "Hand", "/etc/passwd", ""},
    {"RootedBackslash", "/data/Render", "Hand", "\\etc\\passwd", ""},
    {"Drive", "/data/Render", "Hand", "C:\\x.png", ""},
    {"DriveRelative", "/data/Render", "Hand", "C:x.png", ""},
    {"VeryLong", "/data/Render", "Hand", std::string(10000, 'a'), ""},
    {"PartTooLong", "/data/Render", "Hand", std::string(256, 'a') + ".png", ""},
    {"ControlCharacter", "/data/Render", "Hand", "oak\n.png", ""},
    {"RelativeFolder", "Render", "Hand", "oak.png", ""},
    {"UpFolder", "..", "Hand", "oak.png", ""},
    {"FolderWithUp", "/data/../etc", "Hand", "oak.png", ""},
    {"EmptyFolder", "", "Hand", "oak.png", ""},
    {"LabelWithSlash", "/data/Render", "Ha/nd", "oak.png", ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, LvStylePictureNameTest, ::testing::ValuesIn(kNameCases),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The planner's hooks ----------------------------------------------------------

// The planner with the drawing a test gives it and pictures from a folder
// of the test's, by object id: "<folder>/<style>/<id>.png".
class RenderPlanner : public LvPlannerApp {
public:
    LvDwg* GetDwg() const override { return drawing; }
    void PostCommand(int id, int code, int where) override
    {
        posted.push_back(std::to_string(id) + " " + std::to_string(code) + " " + std::to_string(where));
    }
    std::string StylePictureFile(int objectId, int style) override
    {
        ++lookups;
        return folder + "/" + std::to_string(style) + "/" + std::to_string(objectId) + ".png";
    }
    LvDwg* drawing = nullptr;
    std::string folder;
    int lookups = 0;
    std::vector<std::string> posted;
};

void WritePng(const std::string& path, const PfImage& image)
{
    Bytes bytes;
    ASSERT_TRUE(PfEncodePng(image, bytes));
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
}

std::uint32_t DibPixel(const Bytes& dib, int x, int y)
{
    std::int32_t w, h;
    std::uint16_t bits;
    std::memcpy(&w, &dib[4], 4);
    std::memcpy(&h, &dib[8], 4);
    std::memcpy(&bits, &dib[14], 2);
    const std::size_t stride = (std::size_t(w) * bits / 8 + 3) / 4 * 4;
    const int row = h > 0 ? h - 1 - y : y;
    const std::size_t at = 40 + stride * std::size_t(row) + std::size_t(x) * (bits / 8);
    return std::uint32_t(dib[at + 2]) << 16 | std::uint32_t(dib[at + 1]) << 8 | dib[at];
}

class LvRenderHooksTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        m_planner.folder = m_folder + "/pictures";
        m_tables = KtTablesInitTables();
        m_hostBefore = KtDwgSetHost(&m_host);
        m_factoryBefore = KtDwgSetSelectionFactory(&KtSetsMake);
        m_doc = std::make_unique<KtDoc>(nullptr);
        ASSERT_TRUE(m_doc->OnNewDocument());
        m_drawing = dynamic_cast<LvPlannerDwg*>(m_doc->GetDwg());
        ASSERT_NE(m_drawing, nullptr);
        m_planner.drawing = m_drawing;
        m_planner.RenderCache().SetSize(100);
    }
    void TearDown() override
    {
        m_planner.drawing = nullptr;
        m_doc.reset();
        KtDwgSetSelectionFactory(m_factoryBefore);
        KtDwgSetHost(m_hostBefore);
        KtUtilTest::TearDown();
    }
    // An insert at (x, y) of a symbol of the object whose drawing is a
    // diagonal line across size × size.
    KtDbInsert* Place(int objectId, double x, double y, double size)
    {
        auto* symbol = new KtDbSymbol;
        symbol->SetName(("Plant " + std::to_string(objectId) + " " + std::to_string(m_symbols++)).c_str());
        symbol->SetObjectID(objectId);
        symbol->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(size, size, 0)));
        EXPECT_GE(m_drawing->EntityHost()->AddSymbolRow(symbol), 0);
        auto* insert = new KtDbInsert;
        EXPECT_TRUE(insert->SetDefinition(symbol));
        insert->setPosition(KtGePoint3d(x, y, 0));
        insert->AddToDwg(m_drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
        insert->RecalcExtent();
        return insert;
    }
    // The insert drawn by the planner's hook into a 100 × 100 view of
    // world (0, 0)-(100, 100); empty when the hook declines.
    Bytes Draw(KtDbInsert* insert)
    {
        KtView view(nullptr, 0, nullptr, nullptr, nullptr);
        KtGeBox2d box(0, 0, 100, 100);
        view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
        KtDC dc;
        EXPECT_EQ(dc.BitmapStart(&view, 0xFFFFFF), 1);
        const bool drawn = m_planner.RenderSymbol(&dc, m_drawing, insert);
        Bytes px = dc.BitmapEnd();
        return drawn ? px : Bytes();
    }

    RenderPlanner m_planner;
    std::unique_ptr<KtTables> m_tables;
    LvPlannerDwgHost m_host{m_planner};
    KtDwgHost* m_hostBefore = nullptr;
    KtDwgSelectionFactory m_factoryBefore = nullptr;
    std::unique_ptr<KtDoc> m_doc;
    LvPlannerDwg* m_drawing = nullptr;
    int m_symbols = 0;
};

TEST_F(LvRenderHooksTest, TheStyleCommandsSetTheDrawingsStyleAndPressTheirButton)
{
    EXPECT_EQ(m_drawing->UserInteger4(), 0);
    EXPECT_TRUE(m_planner.IsToolPressed(1875));
    for (const StyleRow& r : kStyleRows) {
        SCOPED_TRACE(r.command);
        ASSERT_NE(LvExecutorRow(r.command), nullptr);
        EXPECT_TRUE(LvExecutorRowLit(*LvExecutorRow(r.command)));
        m_planner.posted.clear();
        EXPECT_EQ(m_planner.CommandExec(r.command, 0, 0, 0), 1);
        EXPECT_EQ(m_drawing->UserInteger4(), r.style);
        EXPECT_EQ(m_planner.posted, (std::vector<std::string>{"328 5 -1"}));
        for (const StyleRow& other : kStyleRows)
            EXPECT_EQ(m_planner.IsToolPressed(other.command), other.command == r.command) << other.command;
        EXPECT_FALSE(m_planner.IsToolPressed(1875));
    }
    EXPECT_EQ(m_planner.CommandExec(1875, 0, 0, 0), 1);
    EXPECT_EQ(m_drawing->UserInteger4(), 0);
    EXPECT_TRUE(m_planner.IsToolPressed(1875));
    for (int other : {1879, 1881, 1885, 1892, 101})
        EXPECT_FALSE(m_planner.IsToolPressed(other)) << other;
    // Without a drawing no button is pressed.
    m_planner.drawing = nullptr;
    EXPECT_FALSE(m_planner.IsToolPressed(1875));
}

TEST_F(LvRenderHooksTest, AMissingPictureIsLookedForAgainAtEveryDraw)
{
    KtDbInsert* oak = Place(7, 10, 10, 40);
    m_drawing->SetUserInteger4(1);
    EXPECT_EQ(m_planner.StyleImage(m_drawing, oak), nullptr);
    EXPECT_EQ(m_planner.StyleImage(m_drawing, oak), nullptr);
    EXPECT_EQ(m_planner.lookups, 2);
    WritePng(m_planner.folder + "/1/7.png", PfImage(4, 4, PfRgba::Opaque(255, 0, 0)));
    LvBmp* image = m_planner.StyleImage(m_drawing, oak);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), 4);
    // Loaded once: the next draws take it from the cache.
    EXPECT_EQ(m_planner.StyleImage(m_drawing, oak), image);
    EXPECT_EQ(m_planner.lookups, 3);
    EXPECT_EQ(m_planner.RenderCache().GetAt(7)->ObjectID(), 7);
    // Style 0, and an object outside the cache: no picture.
    m_drawing->SetUserInteger4(0);
    EXPECT_EQ(m_planner.StyleImage(m_drawing, oak), nullptr);
    m_drawing->SetUserInteger4(1);
    KtDbInsert* stranger = Place(500, 60, 60, 10);
    WritePng(m_planner.folder + "/1/500.png", PfImage(2, 2, PfRgba::Opaque(0, 0, 255)));
    EXPECT_EQ(m_planner.StyleImage(m_drawing, stranger), nullptr);
    KtDbInsert* unlinked = Place(-1, 60, 60, 10);
    EXPECT_EQ(m_planner.StyleImage(m_drawing, unlinked), nullptr);
}

TEST_F(LvRenderHooksTest, FieldEightChoosesTheSymbolsOwnStyle)
{
    KtDbInsert* oak = Place(7, 10, 10, 40);
    WritePng(m_planner.folder + "/1/7.png", PfImage(4, 4, PfRgba::Opaque(255, 0, 0)));
    WritePng(m_planner.folder + "/4/7.png", PfImage(4, 4, PfRgba::Opaque(0, 255, 0)));
    LvFields* fields = m_drawing->Fields();
    ASSERT_NE(fields, nullptr);
    m_drawing->SetUserInteger4(1);
    ASSERT_TRUE(fields->SetValue(oak, LvFields::kRenderView, 4));
    LvBmp* photo = m_planner.StyleImage(m_drawing, oak);
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo, m_planner.RenderCache().GetAt(7)->Image(4));
    // 0: the vector symbol although the drawing shows pictures.
    ASSERT_TRUE(fields->SetValue(oak, LvFields::kRenderView, 0));
    EXPECT_EQ(m_planner.StyleImage(m_drawing, oak), nullptr);
    EXPECT_TRUE(Draw(oak).empty());
    // 7 and 99 are no styles: the drawing's.
    for (int value : {7, 99}) {
        ASSERT_TRUE(fields->SetValue(oak, LvFields::kRenderView, value));
        EXPECT_EQ(m_planner.StyleImage(m_drawing, oak), m_planner.RenderCache().GetAt(7)->Image(1)) << value;
    }
}

TEST_F(LvRenderHooksTest, TheSymbolIsDrawnAsItsPictureOverItsExtent)
{
    // The oak's extent is world (10, 10)-(50, 50): device (10, 50)-(50, 90).
    KtDbInsert* oak = Place(7, 10, 10, 40);
    m_drawing->SetUserInteger4(1);
    EXPECT_TRUE(Draw(oak).empty()); // no picture yet: the symbol draws itself
    PfImage picture(4, 4, PfRgba::Opaque(255, 0, 0));
    picture.SetPixel(0, 0, PfRgba::Opaque(255, 255, 255)); // white: left out
    WritePng(m_planner.folder + "/1/7.png", picture);
    const Bytes px = Draw(oak);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(DibPixel(px, 30, 70), 0xFF0000u);
    EXPECT_EQ(DibPixel(px, 48, 88), 0xFF0000u);
    EXPECT_EQ(DibPixel(px, 12, 52), 0xFFFFFFu); // the white corner
    EXPECT_EQ(DibPixel(px, 30, 45), 0xFFFFFFu);
    EXPECT_EQ(DibPixel(px, 55, 70), 0xFFFFFFu);
    // Transparency 100: drawn with opacity 0, still the planner's.
    ASSERT_TRUE(m_drawing->Fields()->SetValue(oak, LvFields::kTransparency, 100));
    const Bytes clear = Draw(oak);
    ASSERT_FALSE(clear.empty());
    EXPECT_EQ(DibPixel(clear, 30, 70), 0xFFFFFFu);
}

TEST_F(LvRenderHooksTest, ARotatedSymbolsPictureFillsItsUnrotatedExtentTurned)
{
    // A quarter turn about the insertion point (50, 50) of a 20 × 20 symbol
    // whose picture is red on the left, blue on the right: the unrotated
    // extent (50, 50)-(70, 70) is device (50, 30)-(70, 50), turned about its
    // centre (60, 40) counter-clockwise: red at the bottom.
    KtDbInsert* box = Place(8, 50, 50, 20);
    box->setRotation(KtGeAngle(1.5707963267948966));
    box->RecalcExtent();
    PfImage picture(2, 1, PfRgba::Opaque(255, 0, 0));
    picture.SetPixel(1, 0, PfRgba::Opaque(0, 0, 255));
    WritePng(m_planner.folder + "/1/8.png", picture);
    m_drawing->SetUserInteger4(1);
    const Bytes px = Draw(box);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(DibPixel(px, 60, 47), 0xFF0000u);
    EXPECT_EQ(DibPixel(px, 60, 33), 0x0000FFu);
    EXPECT_DOUBLE_EQ(double(box->rotation()), 1.5707963267948966);
}

// The legend label of an insert: drawn only while its database flags show
// it, from its legend string, centred at its field position or beside its
// extent; a line gets none.
TEST_F(LvRenderHooksTest, AnInsertsLegendLabelIsDrawnWhereItsFlagsPutIt)
{
    KtDbInsert* oak = Place(7, 10, 10, 40);
    m_drawing->Variables().DBVisibleHeight = 8;
    m_drawing->Variables().DBVisibleColor = 1;
    ASSERT_TRUE(m_drawing->Fields()->SetValue(oak, LvFields::kLegendString, "B7"));
    // Ink of the label's colour in each column span of a 100 x 100 view of
    // world (0, 0)-(100, 100); empty when the hook declines.
    const auto label = [&](KtDbEntity* entity) {
        KtView view(nullptr, 0, nullptr, nullptr, nullptr);
        KtGeBox2d box(0, 0, 100, 100);
        view.SetView2d(CRect(0, 0, 100, 100), box, nullptr);
        KtDC dc;
        EXPECT_EQ(dc.BitmapStart(&view, 0xFFFFFF), 1);
        const bool drawn = m_planner.RenderDBA(&dc, 0, entity);
        const Bytes px = dc.BitmapEnd();
        std::vector<int> inkX;
        if (drawn)
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x)
                    if (DibPixel(px, x, y) != 0xFFFFFFu)
                        inkX.push_back(x);
        return std::pair{ drawn, inkX };
    };
    EXPECT_FALSE(label(oak).first) << "a label not shown is drawn";
    oak->SetDBFlag(0x1);
    KtGePoint3d at;
    oak->GetFieldPosition(at);
    const auto [centred, centredInk] = label(oak);
    ASSERT_TRUE(centred);
    ASSERT_FALSE(centredInk.empty()) << "the label left no ink";
    const auto [lo, hi] = std::minmax_element(centredInk.begin(), centredInk.end());
    // Centred on the field position (world x = device x in this view).
    EXPECT_NEAR((*lo + *hi) / 2.0, at.x, 3.0);
    oak->SetDBFlag(0x3);
    const auto [beside, besideInk] = label(oak);
    ASSERT_TRUE(beside);
    ASSERT_FALSE(besideInk.empty());
    // Centred 0.6 label heights right of the extent's right edge (x 50).
    const auto [blo, bhi] = std::minmax_element(besideInk.begin(), besideInk.end());
    EXPECT_NEAR((*blo + *bhi) / 2.0, 50 + 0.6 * 8, 3.0);
    // A line is no insert: no label.
    auto* line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(5, 5, 0));
    line->AddToDwg(m_drawing->EntityHost(), nullptr, KtDbEntity::kAddNoUndo);
    line->SetDBFlag(0x1);
    ASSERT_TRUE(m_drawing->Fields()->SetValue(line, LvFields::kLegendString, "B7"));
    EXPECT_FALSE(label(line).first);
}

} // namespace
