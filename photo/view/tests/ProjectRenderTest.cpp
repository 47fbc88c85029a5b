// A whole image project (a photo with plants casting shadows, a paved
// pattern area, adjusted and translucent pictures) saved, opened again and
// rendered: the page against its reviewed picture, and the thumbnail the
// file carries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "photo/view/tests/ProjectFixtures.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

const char* kGolden = "data/project-render-320x240.png";
const tagPOINT kWhole{kLumoraUnset, kLumoraUnset};
constexpr int kWidth = 320, kHeight = 240;
const PfColor kRed = PfColor::Rgb(210, 30, 40);

// Sky above two fifths of the height, a lawn below.
std::unique_ptr<PfBitmap> Photo(int w, int h)
{
    auto b = PfBitmap::Create(w, h);
    const int horizon = h * 2 / 5;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool sky = y < horizon;
            const int t = sky ? y * 255 / horizon : (y - horizon) * 255 / (h - horizon);
            b->SetPixel(x, y, sky ? PfColor::Rgb(static_cast<std::uint8_t>(90 + t / 3),
                                                 static_cast<std::uint8_t>(140 + t / 4), 230)
                                  : PfColor::Rgb(static_cast<std::uint8_t>(60 + t / 5 + x % 7),
                                                 static_cast<std::uint8_t>(120 + t / 4), 50));
        }
    return b;
}

// A round shrub on white (the white is keyed out when painted).
std::unique_ptr<PfBitmap> Shrub(int w, int h, std::uint8_t red)
{
    auto b = PfBitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
            b->SetPixel(x, y, dx * dx + dy * dy <= 1
                                  ? PfColor::Rgb(red, static_cast<std::uint8_t>(100 + (x * 7 + y * 3) % 60), 30)
                                  : PfColor::Rgb(255, 255, 255));
        }
    return b;
}

// Sandstone pavers with dark joints.
std::unique_ptr<PfBitmap> Pavers()
{
    auto b = PfBitmap::Create(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            b->SetPixel(x, y, (x == 15 || y == 15) ? PfColor::Rgb(110, 100, 90) : PfColor::Rgb(190, 170, 140));
    return b;
}

CLumoraImage* Plant(const tagRECT& r, std::uint8_t red, const char* name)
{
    auto* c = new CLumoraImage(r);
    c->SetOutlined(false);
    c->m_nKind = 4;
    c->m_bObjectPicture = 1;
    c->m_objectData.CommonName = name;
    c->m_objectData.Category = "Shrubs";
    c->SetPicture(Shrub(r.right - r.left, r.bottom - r.top, red));
    return c;
}

void BuildGarden(Project& p)
{
    const std::unique_ptr<PfBitmap> photo = Photo(kWidth, kHeight);
    p.view.SetBackgroundPicture(photo.get());
    p.doc.UpdatePageSize();

    // The paved area: a curved pattern polygon with its edge and a warm overlay.
    auto* area = new CLumoraPoly(tagRECT{20, 150, 200, 230});
    area->SetOutlined(false);
    area->m_nKind = 3;
    area->m_points = {{20, 170}, {100, 150}, {200, 165}, {185, 230}, {40, 222}};
    area->m_nCapacity = 5;
    area->GetBrushProperty()->SetBrushType(CLumoraBrushProperty::kPattern);
    area->GetBrushProperty()->SetStretch(0);
    area->SetPicture(Pavers());
    area->m_nEdgeWidth = 6;
    area->m_crEdge = PfRgb(80, 70, 60);
    area->m_bTint = 1;
    area->m_crTint = PfRgb(255, 200, 120);
    area->m_nTintAlpha = 50;
    p.doc.AddComponent(area);

    // Plants casting shadows, one with a depth shadow as well.
    CLumoraImage* boxwood = Plant(tagRECT{210, 70, 280, 150}, 30, "Boxwood");
    boxwood->m_bShadow = 1;
    p.doc.AddComponent(boxwood);
    CLumoraImage* yew = Plant(tagRECT{120, 60, 180, 130}, 40, "Yew");
    yew->m_bShadow = 1;
    yew->m_bDepthShadow = 1;
    p.doc.AddComponent(yew);

    // An adjusted picture (grey and brighter) and a translucent one.
    CLumoraImage* grey = Plant(tagRECT{30, 50, 90, 120}, 30, "Holly");
    grey->m_fSaturation = 0;
    grey->m_fBrightness = 0.1f;
    p.doc.AddComponent(grey);
    CLumoraImage* glass = Plant(tagRECT{90, 20, 150, 80}, 30, "Fern");
    glass->m_nOpacity = 50;
    p.doc.AddComponent(glass);

    // A plain red bed in the corner.
    auto* bed = new CLumoraRect(tagRECT{230, 170, 310, 230});
    bed->SetOutlined(false);
    bed->SetBrushColor(kRed);
    bed->GetBrushProperty()->SetAlpha(255);
    p.doc.AddComponent(bed);
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The share of pixels (in percent times the pixel count) within 8 levels.
int PixelsWithin(const PfImage& a, const PfImage& b)
{
    int within = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const PfRgba p = a.Pixel(x, y), q = b.Pixel(x, y);
            if (std::abs(p.r - q.r) <= 8 && std::abs(p.g - q.g) <= 8 && std::abs(p.b - q.b) <= 8)
                ++within;
        }
    return within;
}

bool Near(PfColor a, PfColor b, int tolerance)
{
    return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance &&
           std::abs(a.B() - b.B()) <= tolerance;
}

class ProjectRender : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildGarden(original);
        saved = tmp.File("garden.vdp");
        ASSERT_TRUE(original.doc.OnSaveDocument(saved));
        ASSERT_TRUE(opened.doc.OnOpenDocument(saved));
    }
    PfTestUi ui;
    TempFolder tmp;
    Project original;
    Project opened;
    std::string saved;
};

TEST_F(ProjectRender, TheOpenedProjectMatchesItsReviewedPicture)
{
    ASSERT_EQ(opened.doc.GetComponents().size(), 6u);
    std::unique_ptr<PfBitmap> page = opened.view.RenderPage(0, kWhole, kWhole, false, false);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->Width(), kWidth);
    ASSERT_EQ(page->Height(), kHeight);
    const PfImage drawn = page->ToImage();
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(PfEncodePng(drawn, png));
    const std::filesystem::path out = tmp.File("garden.png");
    PfTestWriteFile(out.string(), std::string(png.begin(), png.end()));
    if (std::getenv("VERDIGO_UPDATE_GOLDEN"))
        std::filesystem::copy_file(out, kGolden, std::filesystem::copy_options::overwrite_existing);

    const std::vector<std::uint8_t> bytes = ReadBytes(kGolden);
    PfImage golden;
    ASSERT_EQ(PfDecodePng(bytes.data(), bytes.size(), golden), PfCodecStatus::Ok) << kGolden;
    ASSERT_EQ(golden.Width(), drawn.Width());
    ASSERT_EQ(golden.Height(), drawn.Height());
    EXPECT_GE(PixelsWithin(drawn, golden) * 100, kWidth * kHeight * 99);

    // The project in memory before saving renders the same page.
    std::unique_ptr<PfBitmap> before = original.view.RenderPage(0, kWhole, kWhole, false, false);
    ASSERT_NE(before, nullptr);
    EXPECT_GE(PixelsWithin(before->ToImage(), drawn) * 100, kWidth * kHeight * 99);

    // Spot checks from the scene's own numbers: the sky's first row is the
    // photo's, the bed is its red, and the translucent fern at the middle of
    // its picture is half its green over the sky.
    EXPECT_TRUE(Near(page->GetPixel(5, 0), PfColor::Rgb(90, 140, 230), 2));
    EXPECT_TRUE(Near(page->GetPixel(270, 200), kRed, 2));
    const PfColor sky = Photo(kWidth, kHeight)->GetPixel(120, 50);
    const PfColor fern = Shrub(60, 60, 30)->GetPixel(30, 30);
    const PfColor half = PfColor::Rgb(static_cast<std::uint8_t>((sky.R() + fern.R()) / 2),
                                      static_cast<std::uint8_t>((sky.G() + fern.G()) / 2),
                                      static_cast<std::uint8_t>((sky.B() + fern.B()) / 2));
    EXPECT_TRUE(Near(page->GetPixel(120, 50), half, 4));
    // The shadows darken the lawn beside the plants they fall from.
    const PfColor lawn = Photo(kWidth, kHeight)->GetPixel(300, 140);
    bool darkened = false;
    for (int x = 280; x < kWidth && !darkened; ++x)
        for (int y = 100; y < 150 && !darkened; ++y)
            darkened = page->GetPixel(x, y).G() + 20 < Photo(kWidth, kHeight)->GetPixel(x, y).G();
    EXPECT_TRUE(darkened) << "no shadow right of the boxwood over the lawn " << int(lawn.G());
}

TEST_F(ProjectRender, TheThumbnailShowsTheComponents)
{
    std::unique_ptr<PfBitmap> thumbnail = CLumoraEngineDoc::ReadThumbnail(saved);
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), 174);
    EXPECT_EQ(thumbnail->Height(), 134);
    // The page fitted into 174 x 134 is scaled by 174 / 320; the middle of
    // the red bed (270, 200) lands at (146.8, 108.75 + the vertical margin).
    const int x = 147, y = 109 + (134 - 130) / 2;
    EXPECT_TRUE(Near(thumbnail->GetPixel(x, y), kRed, 24))
        << int(thumbnail->GetPixel(x, y).R()) << " " << int(thumbnail->GetPixel(x, y).G());
    // The middle of the paved area is no longer the lawn of the photo.
    const PfColor lawn = Photo(kWidth, kHeight)->GetPixel(110, 190);
    EXPECT_FALSE(Near(thumbnail->GetPixel(60, 105), lawn, 24));
}

} // namespace
