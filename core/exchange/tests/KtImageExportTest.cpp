// Drawings saved as pictures, checked by ImageMagick: the asked size, the
// lines' pixels where the view's mapping puts them (worked out by hand from
// the extent and the picture's size), the JPEG quality of each setting, the
// limits of the imaging layer, object images as PNG, and failed saves that
// say so once and answer false.
#include "core/exchange/KtImageExport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/app/CAD_DocFile.h"
#include "core/document/KtDwg.h"
#include "core/document/KtFilters.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/exchange/KtExchange.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

constexpr int kSettings[] = {kImageSaveWidth, kImageSaveHeight, kImageSaveViewType, kImageSaveBackgroundColor,
    kImageSaveIncludePage, kJpegImageQuality, kImageSaveSizeProp};

std::string RunTool(std::vector<std::string> args)
{
    std::string out;
    const auto rc = PfRunProgram(args, &out);
    return rc && *rc == 0 ? out : std::string("failed");
}

std::string Identify(const std::string& path) { return RunTool({"identify", "-format", "%m %wx%h", path}); }

// The grey level (0 black, 255 white) of pixel x, y (from the top) as
// ImageMagick reads the file.
int Grey(const std::string& path, int x, int y)
{
    const std::string v =
        RunTool({"convert", path, "-colorspace", "Gray", "-format", "%[fx:int(255*p{" + std::to_string(x) + "," +
                std::to_string(y) + "}.r+0.5)]", "info:"});
    return v == "failed" ? -1 : std::atoi(v.c_str());
}

// The darkest of the pixels within one of x, y.
int DarkestNear(const std::string& path, int x, int y)
{
    int darkest = 256;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (const int g = Grey(path, x + dx, y + dy); g >= 0)
                darkest = std::min(darkest, g);
    return darkest;
}

class KtImageExportTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        for (int id : kSettings)
            m_saved.push_back(KtIni::GetIndex(id));
        m_dwg = NewDrawing();
        // A frame of 200 x 100 with a vertical line at x = 50 and a
        // horizontal one at y = 25: the extent is the frame.
        Line(0, 0, 200, 0);
        Line(200, 0, 200, 100);
        Line(200, 100, 0, 100);
        Line(0, 100, 0, 0);
        Line(50, 0, 50, 100);
        Line(0, 25, 200, 25);
        KtIni::SetIndex(kImageSaveViewType, 1);
        KtIni::SetIndex(kImageSaveBackgroundColor, -1);
        KtIni::SetBoolean(kImageSaveIncludePage, 0);
    }
    void TearDown() override
    {
        size_t i = 0;
        for (int id : kSettings)
            KtIni::SetIndex(id, m_saved[i++]);
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }
    void Line(double x0, double y0, double x1, double y1)
    {
        auto* line = new KtDbLine(KtGePoint3d(x0, y0, 0), KtGePoint3d(x1, y1, 0));
        line->AddToDwg(m_dwg->EntityHost(), m_dwg->GetListMain(), 0);
    }
    void Size(int w, int h)
    {
        KtIni::SetIndex(kImageSaveWidth, w);
        KtIni::SetIndex(kImageSaveHeight, h);
    }
    std::string Path(const char* name) const { return (m_folder.Path() / name).string(); }

    PfTestFolder m_folder{"image-export"};
    std::unique_ptr<KtDwg> m_dwg;
    std::vector<int> m_saved;
};

TEST_F(KtImageExportTest, PngAndJpegHaveTheAskedSize)
{
    const struct {
        int type;
        const char* name;
        int w, h;
        const char* identified;
    } cases[] = {
        {KtBitmap::kSaveAsPng, "a.png", 400, 200, "PNG 400x200"},
        {KtBitmap::kSaveAsJpeg, "a.jpg", 321, 123, "JPEG 321x123"},
        {KtBitmap::kSaveAsPng, "tall.png", 90, 700, "PNG 90x700"},
        {KtBitmap::kSaveAsBmp, "a.bmp", 64, 48, "BMP3 64x48"},
        {KtBitmap::kSaveAsTiff, "a.tif", 50, 20, "TIFF 50x20"},
        {KtBitmap::kSaveAsGif, "a.gif", 33, 44, "GIF 33x44"},
        // A type of no encoder is written as BMP.
        {7, "seven.bmp", 20, 10, "BMP3 20x10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Size(c.w, c.h);
        ASSERT_TRUE(SaveDrawingAs(m_dwg.get(), c.type, Path(c.name).c_str(), false));
        EXPECT_EQ(Identify(Path(c.name)), c.identified);
    }
}

TEST_F(KtImageExportTest, TheLinesLieWhereTheExtentMapsThem)
{
    // The extent 200 x 100 fills 400 x 200 exactly: x -> 2x, y -> 200 - 2y.
    Size(400, 200);
    const std::string png = Path("lines.png");
    ASSERT_TRUE(SaveDrawingAs(m_dwg.get(), KtBitmap::kSaveAsPng, png.c_str(), false));
    // The vertical line at x = 50: column 100.
    for (int y : {20, 60, 120, 180})
        EXPECT_LT(DarkestNear(png, 100, y), 128) << "column 100, row " << y;
    // The horizontal line at y = 25: row 150.
    for (int x : {30, 160, 250, 370})
        EXPECT_LT(DarkestNear(png, x, 150), 128) << "row 150, column " << x;
    // Between the lines only the background.
    for (auto [x, y] : {std::pair{50, 50}, {300, 60}, {250, 100}, {150, 175}, {350, 180}})
        EXPECT_GT(Grey(png, x, y), 200) << x << "," << y;

    // Wider than the extent: the box grows about its centre in x, so
    // x -> 100 + 2x over 600 x 200 and the line x = 50 lies at column 200.
    Size(600, 200);
    const std::string wide = Path("wide.png");
    ASSERT_TRUE(SaveDrawingAs(m_dwg.get(), KtBitmap::kSaveAsPng, wide.c_str(), false));
    EXPECT_EQ(Identify(wide), "PNG 600x200");
    EXPECT_LT(DarkestNear(wide, 200, 60), 128);
    EXPECT_GT(Grey(wide, 100 + 2 * 30, 60), 200);
    EXPECT_GT(Grey(wide, 40, 100), 200); // left of the frame
    EXPECT_LT(DarkestNear(wide, 100, 60), 128); // the frame's left side
}

TEST_F(KtImageExportTest, JpegQualityFollowsTheSettingAndAnyOtherValueIsMedium)
{
    Size(200, 100);
    const struct {
        int setting;
        const char* quality;
    } cases[] = {{0, "40"}, {1, "75"}, {2, "95"}, {5, "75"}, {-3, "75"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        KtIni::SetIndex(kJpegImageQuality, c.setting);
        const std::string jpg = Path("q.jpg");
        ASSERT_TRUE(SaveDrawingAs(m_dwg.get(), KtBitmap::kSaveAsJpeg, jpg.c_str(), false));
        EXPECT_EQ(RunTool({"identify", "-format", "%Q", jpg}), c.quality);
    }
}

TEST_F(KtImageExportTest, SizesOutsideTheLimitsAreBroughtWithinThem)
{
    const struct {
        int w, h;
        int wantW, wantH; // -1: only checked against the limits
    } cases[] = {
        {640, 480, 640, 480},
        {32767, 10, 32767, 10},
        {40000, 10, 32767, 8},
        {INT_MAX, 100, 32767, 1},
        {INT_MAX, INT_MAX, -1, -1},
        {10000, 10000, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Size(c.w, c.h);
        const KtImageSize s = ImageExportSize();
        EXPECT_GE(s.cx, 1);
        EXPECT_GE(s.cy, 1);
        EXPECT_LE(s.cx, kImageMaxSide);
        EXPECT_LE(s.cy, kImageMaxSide);
        EXPECT_LE((long long)s.cx * s.cy, kImageMaxPixels);
        if (c.wantW >= 0) {
            EXPECT_EQ(s.cx, c.wantW);
            EXPECT_EQ(s.cy, c.wantH);
        } else {
            // Square asked, square made, as large as the pixel limit lets.
            EXPECT_NEAR(s.cx, s.cy, 1);
            EXPECT_GE((long long)s.cx * s.cy, kImageMaxPixels - 2 * 8192);
        }
    }
}

TEST_F(KtImageExportTest, WithoutAViewWindowASizeBelowOneMakesNoPicture)
{
    // Settings 325/326 below 1 take the view window's size; a program
    // without a view window has none, and nothing is written.
    PfTestUi ui;
    for (auto [w, h] : {std::pair{-5, 100}, {0, 0}, {640, -1}, {-1, -1}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Size(w, h);
        const std::string png = Path("none.png");
        EXPECT_FALSE(SaveDrawingAs(m_dwg.get(), KtBitmap::kSaveAsPng, png.c_str(), false));
        EXPECT_FALSE(std::filesystem::exists(png));
    }
    EXPECT_FALSE(SaveDrawingAs(nullptr, KtBitmap::kSaveAsPng, Path("x.png").c_str(), false));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(KtImageExportTest, BadViewAndColourSettingsStillExport)
{
    Size(80, 40);
    for (auto [view, colour] : {std::pair{7, -1}, {-200, INT_MAX}, {2, INT_MIN}, {0, 16}}) {
        SCOPED_TRACE(std::to_string(view) + " " + std::to_string(colour));
        KtIni::SetIndex(kImageSaveViewType, view);
        KtIni::SetIndex(kImageSaveBackgroundColor, colour);
        const std::string png = Path("bad.png");
        ASSERT_TRUE(SaveDrawingAs(m_dwg.get(), KtBitmap::kSaveAsPng, png.c_str(), false));
        EXPECT_EQ(Identify(png), "PNG 80x40");
    }
}

TEST_F(KtImageExportTest, AFailedSaveSaysSoOnceAnswersFalseAndKeepsTheOldFile)
{
    Size(40, 20);
    PfTestUi ui;
    const std::string nowhere = Path("no-such-folder/out.png");
    EXPECT_FALSE(SaveDrawingAs(m_dwg.get(), KtBitmap::kSaveAsPng, nowhere.c_str(), false));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Cannot create file " + nowhere);
    EXPECT_FALSE(std::filesystem::exists(nowhere));

    // A folder in the file's place stays the folder it was, with its file.
    const std::string folder = Path("taken.png");
    std::filesystem::create_directory(folder);
    { std::ofstream(folder + "/inside.txt") << "kept"; }
    ui.boxes.clear();
    EXPECT_FALSE(SaveDrawingAs(m_dwg.get(), KtBitmap::kSaveAsPng, folder.c_str(), false));
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_TRUE(std::filesystem::exists(folder + "/inside.txt"));
}

TEST_F(KtImageExportTest, ObjectImagesAreWrittenAsPngAndUnknownTypesRefused)
{
    Size(30, 15);
    KtDib dib = CreateDibForSaveAsImage(m_dwg.get(), false);
    ASSERT_TRUE(dib);
    EXPECT_TRUE(KtBitmap::Save(Path("obj.vdi").c_str(), dib, 1));
    EXPECT_EQ(Identify(Path("obj.vdi")), "PNG 30x15");
    EXPECT_TRUE(KtBitmap::Save(Path("file.bmp").c_str(), dib, 1));
    EXPECT_EQ(Identify(Path("file.bmp")).substr(0, 3), "BMP");
    EXPECT_FALSE(KtBitmap::Save(Path("plain.txt").c_str(), dib, 1));
    EXPECT_FALSE(std::filesystem::exists(Path("plain.txt")));
    EXPECT_FALSE(KtBitmap::Save("", dib, 1));

    PfDibInfoHeader header;
    ASSERT_TRUE(KtBitmap::DibFileInfo(Path("obj.vdi").c_str(), &header));
    EXPECT_EQ(header.biWidth, 30);
    EXPECT_EQ(std::abs(header.biHeight), 15);
    EXPECT_FALSE(KtBitmap::DibFileInfo(Path("missing.png").c_str(), &header));
}

TEST_F(KtImageExportTest, KeepProportionalRoundsToTheNearestPixel)
{
    // A view window of 800 x 600: r = 1333.
    const int r = 800 * 1000 / 600;
    ASSERT_EQ(r, 1333);
    EXPECT_EQ(ImageExportHeightFor(400, r), 300);
    EXPECT_EQ(ImageExportWidthFor(300, r), 400);
    // 1000 x 1000 / 1333 = 750.19: 750; 1001 -> 750.94: 751.
    EXPECT_EQ(ImageExportHeightFor(1000, r), 750);
    EXPECT_EQ(ImageExportHeightFor(1001, r), 751);
    EXPECT_EQ(ImageExportWidthFor(0, r), 0);
    EXPECT_EQ(ImageExportHeightFor(INT_MAX, 1), INT_MAX);
}

TEST_F(KtImageExportTest, ThePictureFiltersWriteThroughTheInstalledExportOnly)
{
    Size(120, 60);
    const std::string png = Path("filter.png");
    KtFilter_PNGExport filter(51);
    auto save = [&](const std::string& path) {
        KtMemFile file;
        file.SetFilePath(path);
        KtSaveContext context(m_dwg->EntityHost(), &file);
        return filter.ExportDrawing(m_dwg->EntityHost(), context);
    };
    try {
        save(png);
        ADD_FAILURE() << "a picture save without the export passed";
    } catch (const KtFileException&) {
    }
    EXPECT_FALSE(std::filesystem::exists(png));
    KtExchangeInstall();
    EXPECT_EQ(save(png), 1);
    EXPECT_EQ(Identify(png), "PNG 120x60");
    // A failure throws once for the document to report; no box of its own.
    PfTestUi ui;
    bool thrown = false;
    try {
        save(Path("no-such-folder/f.png"));
    } catch (const KtDocWriterFailure& e) {
        thrown = true;
        EXPECT_NE(std::string(e.GetReason()).find("picture"), std::string::npos);
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(ui.boxes.empty());
    KtExchangeRemove();
}

} // namespace
