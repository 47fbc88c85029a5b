// Inserting picture files and catalogue objects into the editing view, the
// pattern requests, lights, the cut-outs of the page and the freeform fit,
// on a view whose window and application are recording stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "photo/commands/CInsertServices.h"
#include "photo/commands/InsertObjects.h"
#include "photo/document/CUndoManager.h"
#include "photo/document/tests/FilledBitmap.h"
#include "photo/view/CBitmapEditDialog.h"
#include "photo/view/CDocView.h"
#include "photo/view/tests/ViewFakes.h"
#include "photo/view/tools/CDrawTool.h"
#include "platform/PfBitmap.h"
#include "platform/PfImageEncoder.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

const PfColor kGreen = PfColor::Rgb(30, 140, 60);
const PfColor kWhite = PfColor::Rgb(255, 255, 255);

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Png(const PfBitmap& picture)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(PfEncodeBitmap(picture, PfImageFormat::Png, bytes));
    return bytes;
}

// The CRC of PNG chunks (reflected polynomial 0xEDB88320).
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void Be32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A PNG's signature and header chunk alone, written from the format's layout:
// a picture of that size that is never there.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> chunk{'I', 'H', 'D', 'R'};
    Be32(chunk, width);
    Be32(chunk, height);
    chunk.insert(chunk.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    Be32(out, 13);
    out.insert(out.end(), chunk.begin(), chunk.end());
    Be32(out, Crc32(chunk));
    return out;
}

// The catalogue and the window's screen mapping as the test gives them.
class FakeInsertServices : public CInsertServices {
public:
    FakeInsertServices() { Install(this); }
    ~FakeInsertServices() override { Install(nullptr); }
    FakeInsertServices(const FakeInsertServices&) = delete;
    FakeInsertServices& operator=(const FakeInsertServices&) = delete;

    std::string GetObjectData(int objectId, CObjectData& record, int) override
    {
        if (objectId == m_record.ObjectID)
            record.CopyFrom(&m_record);
        return std::string();
    }
    int GetPlantSizes(int, std::vector<std::string>& sizes, std::string& defaultSize) override
    {
        sizes = {m_defaultSize};
        defaultSize = m_defaultSize;
        return 1;
    }
    tagPOINT ScreenToClient(CDocView&, tagPOINT point) override
    {
        auto sub = [](std::int32_t a, std::int32_t b) {
            return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} - b, INT32_MIN, INT32_MAX));
        };
        return tagPOINT{sub(point.x, m_origin.x), sub(point.y, m_origin.y)};
    }
    void HandlePendingEvents() override { ++m_pending; }
    int ChooseCutOut(CDocView&, bool withPatterns) override
    {
        m_menus.push_back(withPatterns);
        return m_choice;
    }
    void LogError(int code, const char*) override { m_logged.push_back(code); }
    PfWindow* DialogParent(CDocView&) override { return m_parent; }

    CObjectData m_record;
    std::string m_defaultSize = "15 gal";
    tagPOINT m_origin{100, 50}; // the window's client origin on the screen
    int m_choice = kCutOutCreate;
    int m_pending = 0;
    std::vector<bool> m_menus;
    std::vector<int> m_logged;
    PfWindow* m_parent = nullptr;
};

// The Object Builder as the test plays it: what it was opened with, and the
// picture it gives back when kept.
class FakeBuilder : public CBitmapEditRunner {
public:
    FakeBuilder() { Install(this); }
    ~FakeBuilder() override { Install(nullptr); }
    FakeBuilder(const FakeBuilder&) = delete;
    FakeBuilder& operator=(const FakeBuilder&) = delete;

    int Run(CBitmapEditDialog& dialog) override
    {
        ++m_runs;
        m_title = dialog.GetTitle();
        m_mode = dialog.GetMode();
        m_parent = dialog.GetParent();
        m_shown = dialog.Picture() ? tagSIZE{dialog.Picture()->Width(), dialog.Picture()->Height()} : tagSIZE{0, 0};
        if (!m_keep)
            return 0;
        dialog.SetEditedPicture(m_edit->Clone());
        return 1;
    }

    bool m_keep = true;
    std::unique_ptr<PfBitmap> m_edit;
    int m_runs = 0;
    std::string m_title;
    int m_mode = -1;
    PfWindow* m_parent = nullptr;
    tagSIZE m_shown{0, 0};
};

class InsertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LumoraSetUndoManager(&m_manager);
        m_manager.Register(&m_doc, 25, nullptr);
        m_view.SetWindow(&m_window);
        ASSERT_EQ(m_view.OnCreate(), 0);
        m_view.SetBackgroundPicture(Filled(800, 600, PfColor::Rgb(200, 200, 200)).get());
        m_view.m_autoScale = 0; // pictures keep their own size unless a test says otherwise
        CDrawTool::s_toolCode = toolSelect;
    }
    void TearDown() override
    {
        m_view.SetWindow(nullptr);
        LumoraSetUndoManager(nullptr);
    }
    std::string PictureFile(const char* name, int w, int h)
    {
        const std::filesystem::path path = m_folder.Path() / name;
        WriteBytes(path, Png(*Filled(w, h, kGreen)));
        return path.string();
    }
    // Where the view's zoom puts a client point on the page.
    tagPOINT Page(int x, int y) const
    {
        tagPOINT p{x, y};
        m_view.ClientToDoc(p);
        return p;
    }
    size_t Count() const { return m_doc.GetComponents().size(); }

    PfTestFolder m_folder{"pictavo-insert"};
    PfTestUi m_ui;
    FakeViewApp m_app;
    FakeInsertServices m_services;
    CUndoManager m_manager;
    CLumoraEngineDoc m_doc;
    FakeViewWindow m_window{800, 600};
    CDocView m_view{&m_doc};
};

const tagRECT kNoSize{0, 0, 0, 0};

} // namespace

TEST_F(InsertTest, ADroppedPictureStandsWithItsBottomCentreOnTheDropPoint)
{
    // Screen (400, 350) is client (300, 300): the window lies at (100, 50)
    // on the screen.
    const std::string file = PictureFile("plant.png", 41, 60);
    const tagPOINT screen{400, 350};
    const tagPOINT drop = Page(300, 300);
    CLumoraImage* image = m_view.AddImageObject(file, &screen, kInsertSingle, "Plant", 0, "", 1, kNoSize, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_rect.left, drop.x - 41 / 2);
    EXPECT_EQ(image->m_rect.right, drop.x - 41 / 2 + 41);
    EXPECT_EQ(image->m_rect.top, drop.y - 60);
    EXPECT_EQ(image->m_rect.bottom, drop.y);
    // Set up as a picture, in the document, selected, one "Add an object".
    EXPECT_EQ(image->m_nKind, 4);
    EXPECT_EQ(image->m_bObjectPicture, 1);
    EXPECT_FALSE(image->IsOutlined());
    EXPECT_EQ(image->GetBrushType(), CLumoraBrushProperty::kPattern);
    EXPECT_EQ(image->GetBrushProperty()->GetPatternFile(), file);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(m_view.GetSelection(), std::vector<CLumoraComponent*>{image});
    EXPECT_EQ(m_manager.GetActionName(&m_doc, false, 0), "Add an object");
    EXPECT_TRUE(m_view.m_pendingInsert);
    EXPECT_EQ(m_app.m_refreshes.back(), 1);
    // The last placed object is what "Draw Last" repeats.
    EXPECT_EQ(m_view.m_lastDraw.file, file);
    EXPECT_EQ(m_view.m_lastDraw.name, "Plant");
    EXPECT_EQ(m_view.m_lastDraw.toolCode, 0);

    // Undone, it is gone; redone, it is back.
    m_manager.Undo(&m_doc, 1);
    EXPECT_EQ(Count(), 0u);
    m_manager.Redo(&m_doc, 1);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(InsertTest, PlacesFollowTheInsertModeAndTheExplicitSize)
{
    const std::string file = PictureFile("plant.png", 40, 60);
    struct Case {
        const char* name;
        int mode;
        tagPOINT point;
        tagRECT size;
        int keepPosition;
        tagRECT expected;
    };
    const Case cases[] = {
        // A member of an assembly: the page point is the top-left corner.
        {"assembly member", kInsertAssemblyMember, {30, 40}, kNoSize, 1, {30, 40, 70, 100}},
        // An explicit size holds over the picture's own, bottom-centred at the drop.
        {"explicit size", kInsertSingle, {400, 350}, {0, 0, 120, 80}, 0,
         {Page(300, 300).x - 60, Page(300, 300).y - 80, Page(300, 300).x + 60, Page(300, 300).y}},
        {"explicit size, member", kInsertAssemblyMember, {5, 6}, {10, 10, 30, 50}, 1, {5, 6, 25, 46}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLumoraImage* image = m_view.AddImageObject(file, &c.point, c.mode, "", 0, "", 1, c.size, c.keepPosition);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->m_rect.left, c.expected.left);
        EXPECT_EQ(image->m_rect.top, c.expected.top);
        EXPECT_EQ(image->m_rect.right, c.expected.right);
        EXPECT_EQ(image->m_rect.bottom, c.expected.bottom);
        EXPECT_EQ(m_view.m_pendingInsert, c.mode == kInsertSingle);
    }
    EXPECT_EQ(Count(), 3u);
}

// Sizes reaching past the int range are cut at its ends, never wrapped, and
// a size given corner to corner the other way is the same size: the
// component's sides keep their order and the picture its own pixels.
TEST_F(InsertTest, AnExplicitSizeAtTheIntRangesEndsIsCutNotWrapped)
{
    const std::string file = PictureFile("plant.png", 40, 60);
    const tagRECT sizes[] = {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
                             {0, 0, INT32_MAX, 1}};
    for (const tagRECT& size : sizes) {
        for (int mode : {kInsertSingle, kInsertAssemblyMember}) {
            const tagPOINT point = mode == kInsertSingle ? tagPOINT{400, 350} : tagPOINT{INT32_MAX, INT32_MIN};
            SCOPED_TRACE(testing::Message() << "size " << size.left << ", " << size.top << ", " << size.right << ", "
                                            << size.bottom << ", mode " << mode);
            CLumoraImage* image = m_view.AddImageObject(file, &point, mode, "", 0, "", 1, size, 0);
            ASSERT_NE(image, nullptr);
            EXPECT_LE(image->m_rect.left, image->m_rect.right);
            EXPECT_LE(image->m_rect.top, image->m_rect.bottom);
            ASSERT_NE(image->GetPicture(), nullptr);
            EXPECT_EQ(image->GetPicture()->Width(), 40);
        }
    }
    // The page still draws with them on it.
    EXPECT_NE(m_view.RenderPage(0, tagPOINT{kLumoraUnset, kLumoraUnset}, tagPOINT{kLumoraUnset, kLumoraUnset}, false,
                                false),
              nullptr);
}

TEST_F(InsertTest, ADropOutsideTheWindowInsertsNoPicture)
{
    const std::string file = PictureFile("plant.png", 40, 60);
    for (const tagPOINT screen : {tagPOINT{99, 100}, tagPOINT{900, 100}, tagPOINT{400, 650}, tagPOINT{INT32_MIN, 0},
                                  tagPOINT{INT32_MAX, INT32_MAX}}) {
        EXPECT_EQ(m_view.AddImageObject(file, &screen, kInsertSingle, "", 0, "", 1, kNoSize, 0), nullptr);
    }
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(m_manager.GetActionCount(&m_doc, false), 0);
}

TEST_F(InsertTest, AFileThatIsNoPictureShowsItsMessageAndInsertsNothing)
{
    const std::filesystem::path root = m_folder.Path();
    std::filesystem::create_directory(root / "folder");
    WriteBytes(root / "empty.png", {});
    WriteBytes(root / "text.png", {'h', 'e', 'l', 'l', 'o'});
    std::vector<std::uint8_t> whole = Png(*Filled(64, 64, kGreen));
    whole.resize(whole.size() / 2);
    WriteBytes(root / "truncated.png", whole);
    WriteBytes(root / "zero.png", PngHeaderOnly(0, 0));
    WriteBytes(root / "huge.png", PngHeaderOnly(65536, 65536));
    const std::string longPath = root.string() + "/" + std::string(4096, 'a') + ".png";
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {(root / "missing.png").string(), "Image not available! "},
        {longPath, "Image not available! "},
        {"", "Image not available! "},
        {(root / "folder").string(), "Not a valid image file!"},
        {(root / "empty.png").string(), "Not a valid image file!"},
        {(root / "text.png").string(), "Not a valid image file!"},
        {(root / "truncated.png").string(), "Not a valid image file!"},
        {(root / "zero.png").string(), "Not a valid image file!"},
        {(root / "huge.png").string(), "Not a valid image file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 200));
        m_ui.boxes.clear();
        const tagPOINT screen{400, 350};
        EXPECT_EQ(m_view.AddImageObject(c.path, &screen, kInsertSingle, "", 0, "", 1, kNoSize, 0), nullptr);
        EXPECT_EQ(m_view.AddLightObject(c.path, &screen, kInsertSingle, "", 0, "", 0), nullptr);
        ASSERT_EQ(m_ui.boxes.size(), 2u);
        EXPECT_EQ(m_ui.boxes[0].text, std::string(c.message) + c.path);
        EXPECT_EQ(m_ui.boxes[1].text, std::string(c.message) + c.path);
    }
    EXPECT_EQ(Count(), 0u);
}

TEST_F(InsertTest, APatternCodeChoosesItsToolAndInsertsNothing)
{
    const std::string file = PictureFile("paver.png", 40, 60);
    m_services.m_record.ObjectID = 12;
    m_services.m_record.CommonName = "Paver";
    struct Case {
        int code;
        bool light;
        int tool;
        int mode;
    };
    const Case cases[] = {
        {1003, false, 5, 301},  {1103, false, 5, 302},  {1004, false, 15, 301}, {1104, false, 15, 302},
        {1005, false, 14, 301}, {1105, false, 14, 302}, {1006, false, 13, 301}, {1106, false, 13, 302},
        {1007, false, 1, 301},  {1107, false, 1, 302},  {2020, false, 36, 302}, {2021, false, 35, 302},
        {2022, false, 37, 302}, {1008, false, 0, 302},  {999, false, 0, 301},   {1104, true, 0, 301},
        {1003, true, 5, 301},   {1007, true, 1, 301},   {2020, true, 0, 301},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        CDrawTool::s_toolCode = 99;
        m_app.m_pattern = CLumoraPatternState();
        const tagPOINT screen{400, 350};
        if (c.light)
            EXPECT_EQ(m_view.AddLightObject(file, &screen, c.code, "Paver", 12, "", 0), nullptr);
        else
            EXPECT_EQ(m_view.AddImageObject(file, &screen, c.code, "Paver", 12, "", 1, kNoSize, 0), nullptr);
        EXPECT_EQ(CDrawTool::s_toolCode, c.tool);
        EXPECT_EQ(m_app.m_pattern.mode, c.mode);
        EXPECT_EQ(m_app.m_pattern.fileName, file);
        EXPECT_EQ(m_app.m_pattern.record.CommonName, "Paver");
        // No size given: the object's default plant size.
        EXPECT_EQ(m_app.m_pattern.sizeText, "15 gal");
    }
    EXPECT_EQ(Count(), 0u);
    // A size given is the pattern's size and the record's.
    m_view.AddImageObject(file, nullptr, 1104, "Paver", 12, "6 in", 1, kNoSize, 0);
    EXPECT_EQ(m_app.m_pattern.sizeText, "6 in");
    EXPECT_EQ(m_app.m_pattern.record.PlantSizes, "6 in");
}

TEST_F(InsertTest, ACatalogueObjectKeepsTheGivenSizeTextOrTakesItsDefault)
{
    const std::string file = PictureFile("plant.png", 40, 60);
    m_services.m_record.ObjectID = 77;
    m_services.m_record.CategoryID = 2;
    m_services.m_record.CommonName = "Boxwood";
    m_view.m_shadows = 1;
    m_view.m_depthShadow = 1;
    const tagPOINT screen{400, 350};
    CLumoraImage* given = m_view.AddImageObject(file, &screen, kInsertSingle, "Boxwood", 77, "5 gal", 3, kNoSize, 0);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->m_objectData.PlantSizes, "5 gal");
    EXPECT_EQ(given->m_objectData.CommonName, "Boxwood");
    EXPECT_EQ(given->m_nPictureIndex, 3);
    EXPECT_EQ(given->m_bShadow, 1);
    EXPECT_EQ(given->m_bDepthShadow, 1);
    CLumoraImage* fallback = m_view.AddImageObject(file, &screen, kInsertSingle, "Boxwood", 77, "", 1, kNoSize, 0);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->m_objectData.PlantSizes, "15 gal");
    EXPECT_EQ(m_view.m_lastDraw.objectId, 77);
    EXPECT_EQ(m_view.m_lastDraw.objectKind, 2);
}

TEST_F(InsertTest, ACatalogueObjectTakesTheRealSizeOfItsPlantSize)
{
    // 600 / 1.25 page feet-pixels x 10 feet / 20 feet x 100 / 60 / 100 = 4,
    // cut to the largest factor 3: 40 x 60 becomes 120 x 180.
    const std::string file = PictureFile("plant.png", 40, 60);
    m_view.m_autoScale = 1;
    m_view.m_projectDimension = 20;
    m_services.m_record.ObjectID = 5;
    const tagPOINT screen{400, 350};
    CLumoraImage* image = m_view.AddImageObject(file, &screen, kInsertSingle, "Tree", 5, "10", 1, kNoSize, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_rect.right - image->m_rect.left, 120);
    EXPECT_EQ(image->m_rect.bottom - image->m_rect.top, 180);
    EXPECT_EQ(image->m_rect.bottom, Page(300, 300).y);
    EXPECT_EQ((image->m_rect.left + image->m_rect.right) / 2, Page(300, 300).x);
}

TEST_F(InsertTest, ALightIsInsertedWithItsPoolAndALightDropPointIsClamped)
{
    const std::string file = PictureFile("lamp.png", 20, 40);
    const tagPOINT screen{400, 350};
    m_services.m_record.ObjectID = 7;
    m_services.m_record.CategoryID = 8;
    CLumoraLight* light = m_view.AddLightObject(file, &screen, kInsertSingle, "Lamp", 7, "", 0);
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(m_ui.boxes.empty());
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(m_view.GetSelection(), std::vector<CLumoraComponent*>{light});
    EXPECT_EQ(m_manager.GetActionName(&m_doc, false, 0), "Add an object");
    // Standing on the drop point; no light list yet, so type 0, with a pool.
    const tagPOINT drop = Page(300, 300);
    const tagRECT r = light->m_rect;
    EXPECT_EQ(r.left, drop.x - 10);
    EXPECT_EQ(r.bottom, drop.y);
    EXPECT_EQ(r.right - r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_EQ(light->m_nLightType, 0);
    EXPECT_EQ(light->m_objectData.ObjectID, 7);
    EXPECT_EQ(light->m_bObjectPicture, 1);
    EXPECT_EQ(light->GetBrushProperty()->GetPatternFile(), file);
    ASSERT_EQ(light->m_points.size(), 4u);
    EXPECT_EQ(light->m_nCapacity, 4);
    // One width beyond each side, from 32 below the top to 20 below the foot.
    EXPECT_EQ(light->m_points[0].x, r.left - 20);
    EXPECT_EQ(light->m_points[0].y, r.top + 32);
    EXPECT_EQ(light->m_points[2].x, r.right + 20);
    EXPECT_EQ(light->m_points[2].y, r.bottom + 20);
    EXPECT_EQ(light->m_ptBrightSpot.x, r.left + 10);
    EXPECT_EQ(light->m_ptBrightSpot.y, r.top + 32 + 14);
    EXPECT_EQ(light->GetHandleCount(), 13);
    EXPECT_EQ(m_view.m_lastDraw.objectKind, 8);
    m_manager.Undo(&m_doc, 1);
    EXPECT_EQ(Count(), 0u);
    m_manager.Redo(&m_doc, 1);
    EXPECT_EQ(Count(), 1u);

    // Dropped past the window's right edge it lands on the edge.
    const tagPOINT outside{100 + 900, 350};
    CLumoraLight* edge = m_view.AddLightObject(file, &outside, kInsertSingle, "Lamp", 0, "", 0);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ((edge->m_rect.left + edge->m_rect.right) / 2, Page(800, 300).x);

    const tagRECT client{0, 0, 800, 600};
    struct Case {
        tagPOINT in, out;
    };
    const Case cases[] = {
        {{-1, 300}, {0, 300}},         {{801, 300}, {800, 300}}, {{400, -5}, {400, 0}},
        {{400, 700}, {400, 600}},      {{INT32_MIN, INT32_MAX}, {0, 600}}, {{10, 20}, {10, 20}},
    };
    for (const Case& c : cases) {
        const tagPOINT p = ClampToClient(client, c.in);
        EXPECT_EQ(p.x, c.out.x);
        EXPECT_EQ(p.y, c.out.y);
    }
}

TEST_F(InsertTest, RectangleCutOutsFollowTheMenuChoiceAndTheirWidth)
{
    // The page: grey with a green block at (100..110, 200..230).
    std::unique_ptr<PfBitmap> page = Filled(800, 600, PfColor::Rgb(200, 200, 200));
    for (int y = 200; y < 230; ++y)
        for (int x = 100; x < 110; ++x)
            page->SetPixel(x, y, kGreen);
    m_view.SetBackgroundPicture(page.get());
    m_doc.UpdatePageSize();
    ASSERT_EQ(m_doc.m_sizePage.cx, 800);
    struct Case {
        const char* name;
        int choice;
        tagRECT rect;
        bool created;
        int width, height;
    };
    const Case cases[] = {
        {"create", kCutOutCreate, {95, 190, 115, 240}, true, 20, 50},
        {"reversed corners", kCutOutCreate, {115, 240, 95, 190}, true, 20, 50},
        {"Escape", kCutOutNone, {100, 200, 110, 230}, true, 10, 30},
        {"one pixel wide", kCutOutCreate, {105, 200, 106, 230}, true, 1, 30},
        {"zero wide", kCutOutCreate, {105, 200, 105, 230}, false, 0, 0},
        {"Cancel", kCutOutCancel, {95, 190, 115, 240}, false, 0, 0},
        // Off the page: white outside it, so only the page's part stays.
        {"past the page", kCutOutCreate, {790, 590, 820, 620}, true, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.m_choice = c.choice;
        CDrawTool::s_toolCode = toolRectArea;
        const size_t before = Count();
        m_view.CreateObjectFromRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        EXPECT_EQ(Count(), before + (c.created ? 1 : 0));
        if (c.choice == kCutOutCancel || c.created) {
            EXPECT_EQ(CDrawTool::s_toolCode, toolSelect);
        }
        if (!c.created)
            continue;
        auto* image = dynamic_cast<CLumoraImage*>(m_doc.GetComponents().back());
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetPicture(), nullptr);
        EXPECT_EQ(image->GetPicture()->Width(), c.width);
        EXPECT_EQ(image->GetPicture()->Height(), c.height);
        // Its natural size at the rectangle's corner.
        const tagRECT n{std::min(c.rect.left, c.rect.right), std::min(c.rect.top, c.rect.bottom), 0, 0};
        EXPECT_EQ(image->m_rect.left, n.left);
        EXPECT_EQ(image->m_rect.top, n.top);
        EXPECT_EQ(image->m_rect.right - image->m_rect.left, c.width);
        EXPECT_EQ(image->m_objectData.ObjectID, 0);
        // Runs of one pixel are no part of an outline.
        EXPECT_EQ(image->GetRegion().IsEmpty(), c.width == 1);
    }
    EXPECT_EQ(m_services.m_pending, 7);
    EXPECT_EQ(m_app.m_posted, std::vector<int>{});
}

// "Create New Object in Object Builder" opens the builder over the view's
// window on the cropped cut-out; a kept edit is the new object's picture, a
// cancelled one leaves the cut-out as it was.
TEST_F(InsertTest, TheObjectBuilderChoiceEditsTheCutOutOverTheViewsWindow)
{
    // Two green blocks of 10 x 30 on white, one for each cut-out.
    std::unique_ptr<PfBitmap> page = Filled(800, 600, kWhite);
    for (int y = 200; y < 230; ++y)
        for (int x = 0; x < 10; ++x) {
            page->SetPixel(100 + x, y, kGreen);
            page->SetPixel(300 + x, y, kGreen);
        }
    m_view.SetBackgroundPicture(page.get());
    m_doc.UpdatePageSize();
    FakeBuilder builder;
    builder.m_edit = Filled(7, 5, PfColor::Rgb(200, 30, 30));
    int window = 0;
    m_services.m_parent = reinterpret_cast<PfWindow*>(&window);
    m_services.m_choice = kCutOutObjectBuilder;
    struct Case {
        bool keep;
        int left;
        int width, height;
    };
    for (const Case c : {Case{true, 90, 7, 5}, Case{false, 290, 10, 30}}) {
        SCOPED_TRACE(c.keep ? "kept" : "cancelled");
        builder.m_keep = c.keep;
        const int runs = builder.m_runs;
        m_view.CreateObjectFromRect(c.left, 190, c.left + 30, 240);
        EXPECT_EQ(builder.m_runs, runs + 1);
        EXPECT_EQ(builder.m_title, "Object Builder");
        EXPECT_EQ(builder.m_mode, CBitmapEditDialog::kModeCutOut);
        EXPECT_EQ(builder.m_parent, m_services.m_parent);
        // It is shown the cut-out cropped to what is not white.
        EXPECT_EQ(builder.m_shown.cx, 10);
        EXPECT_EQ(builder.m_shown.cy, 30);
        auto* image = dynamic_cast<CLumoraImage*>(m_doc.GetComponents().back());
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetPicture(), nullptr);
        EXPECT_EQ(image->GetPicture()->Width(), c.width);
        EXPECT_EQ(image->GetPicture()->Height(), c.height);
        EXPECT_EQ(image->GetRegion().Bounds().width, c.width);
    }
    EXPECT_EQ(Count(), 2u);
}

// A cut-out whose picture cannot be made (larger than any picture may be)
// inserts nothing and says so in the log, with the rectangle's code or the
// scissor's; the cut-outs that can be made still are.
TEST_F(InsertTest, ACutOutTooLargeToPictureInsertsNothingAndIsLogged)
{
    struct Case {
        const char* name;
        tagRECT rect;
    };
    const Case cases[] = {
        {"100,000 square", {0, 0, 100000, 100000}},
        {"the int range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_services.m_logged.clear();
        m_view.CreateObjectFromRect(c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        EXPECT_EQ(Count(), 0u);
        EXPECT_EQ(m_services.m_logged, std::vector<int>{kLogRectangleObject});
    }
    m_services.m_logged.clear();
    m_view.CreateObjectFromPolygon({{0, 0}, {100000, 0}, {0, 100000}});
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(m_services.m_logged, std::vector<int>{kLogScissorObject});
    // A strip of 20,000 by 5 (100,000 pixels) can be made, white beyond the page.
    m_services.m_logged.clear();
    m_doc.UpdatePageSize(); // the page of the 800 x 600 photo
    m_view.CreateObjectFromRect(0, 10, 20000, 15);
    ASSERT_EQ(Count(), 1u);
    ASSERT_NE(m_doc.GetComponents().back()->GetPicture(), nullptr);
    EXPECT_EQ(m_doc.GetComponents().back()->GetPicture()->Width(), 800); // the page's grey, cropped
    EXPECT_EQ(m_doc.GetComponents().back()->GetPicture()->Height(), 5);
    EXPECT_TRUE(m_services.m_logged.empty());
    EXPECT_EQ(m_manager.GetActionCount(&m_doc, false), 1);
}

TEST_F(InsertTest, APatternChosenInTheCutOutMenuIsPostedAndTheFixedCloneBrushTilesWithoutAMenu)
{
    m_services.m_choice = 326; // a pattern command of the menu
    m_view.CreateObjectFromRect(10, 10, 60, 60);
    EXPECT_EQ(m_app.m_posted, std::vector<int>{326});
    EXPECT_EQ(m_services.m_menus, std::vector<bool>{true});
    m_view.m_cloneFlags.fixed = 1;
    m_view.CreateObjectFromRect(10, 10, 60, 60);
    EXPECT_EQ(m_app.m_posted, (std::vector<int>{326, 334}));
    EXPECT_EQ(m_services.m_menus.size(), 1u); // no menu for the fixed clone brush
    EXPECT_EQ(m_view.m_cloneFlags.fixed, 1);
    EXPECT_EQ(Count(), 2u);
}

TEST_F(InsertTest, AScissorCutOutKeepsOnlyWhatLiesInsideThePolygon)
{
    // A triangle over a green page: the pixels whose centres lie inside it,
    // x + y < 99 from its corner, so 99 of its 100 columns and rows.
    m_view.SetBackgroundPicture(Filled(800, 600, kGreen).get());
    m_view.CreateObjectFromPolygon({{100, 100}, {200, 100}, {100, 200}});
    ASSERT_EQ(Count(), 1u);
    const PfBitmap* picture = m_doc.GetComponents().back()->GetPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width(), 99);
    EXPECT_EQ(picture->Height(), 99);
    EXPECT_EQ(picture->GetPixel(10, 10), kGreen);  // inside, near the right angle
    EXPECT_EQ(picture->GetPixel(90, 90), kWhite);  // beyond the slanted side
    EXPECT_EQ(picture->GetPixel(48, 50), kGreen);  // x + y < 100 - 1
    EXPECT_EQ(picture->GetPixel(52, 50), kWhite);
    // Too few points, a point, and a polygon too long to fill: nothing.
    m_view.CreateObjectFromPolygon({});
    m_view.CreateObjectFromPolygon({{5, 5}});
    m_view.CreateObjectFromPolygon({{5, 5}, {50, 50}});
    std::vector<tagPOINT> zigzag;
    for (int i = 0; i < 1000000; ++i)
        zigzag.push_back(tagPOINT{i % 800, (i % 2) ? 0 : 599});
    m_view.CreateObjectFromPolygon(std::move(zigzag));
    EXPECT_EQ(Count(), 1u);
    // Cancel leaves the page as it was.
    m_services.m_choice = kCutOutCancel;
    m_view.CreateObjectFromPolygon({{100, 100}, {200, 100}, {100, 200}});
    EXPECT_EQ(Count(), 1u);
}

TEST_F(InsertTest, TheFreeformFitReplacesThePolygonInOneUndoStep)
{
    auto* polygon = new CLumoraPoly();
    m_doc.AddComponent(polygon);
    m_app.m_pattern.record.ObjectID = 31;
    m_app.m_pattern.record.CommonName = "Brick";
    // A square polygon; a picture whose left half is green, right half red.
    const PfColor red = PfColor::Rgb(200, 20, 20);
    std::unique_ptr<PfBitmap> picture = Filled(20, 10, kGreen);
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            picture->SetPixel(x, y, red);
    m_view.FitPictureToPolygon(picture.get(), {{50, 60}, {150, 60}, {150, 110}, {50, 110}}, polygon, 1);
    ASSERT_EQ(Count(), 1u);
    auto* image = dynamic_cast<CLumoraImage*>(m_doc.GetComponents().back());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_nPictureIndex, 8);
    EXPECT_EQ(image->m_objectData.CommonName, "Brick");
    EXPECT_EQ(image->m_rect.left, 50);
    EXPECT_EQ(image->m_rect.top, 60);
    EXPECT_EQ(image->m_rect.right, 150);
    EXPECT_EQ(image->m_rect.bottom, 110);
    ASSERT_NE(image->GetPicture(), nullptr);
    EXPECT_EQ(image->GetPicture()->GetPixel(5, 5), kGreen);
    EXPECT_EQ(image->GetPicture()->GetPixel(image->GetPicture()->Width() - 5, 5), red);
    EXPECT_EQ(m_manager.GetActionCount(&m_doc, false), 1);

    // One undo: the picture goes and the polygon is back; redo swaps again.
    m_manager.Undo(&m_doc, 1);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(m_doc.GetComponents().front(), polygon);
    m_manager.Redo(&m_doc, 1);
    ASSERT_EQ(Count(), 1u);
    EXPECT_EQ(m_doc.GetComponents().front(), image);

    // Without a picture nothing changes.
    m_view.FitPictureToPolygon(nullptr, {{0, 0}, {10, 0}, {10, 10}}, nullptr, 1);
    EXPECT_EQ(Count(), 1u);
}
