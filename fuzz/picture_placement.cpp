// Placing a picture component under any record texts and picture bytes: the
// first byte holds the flags (AutoScale, keep the real size, fit, a
// groundcover category, the drop point), then the project dimension and the
// page height (32-bit little-endian each), the plant-size text up to a 0
// byte, and the picture file's bytes. A picture that does not decode leaves
// the component without a picture and its rectangle as it was; one that does
// gets a rectangle of at least one pixel each way, at least 30 each way when
// real-size scaling and doubling apply, and only a box when fitting asks.
#include "fuzz/support/FuzzSeeds.h"
#include "fuzz/support/QuietUi.h"
#include "photo/document/CLumoraEngineDoc.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

enum : std::uint8_t {
    kAutoScale = 1,
    kKeepRealSize = 2,
    kFit = 4,
    kGroundcover = 8,
    kDrop = 16,
};
constexpr std::size_t kHeader = 9;

// The view's side of placing: the settings the input chose and a 1920 x 1080
// screen; the picture cache keeps nothing.
class PlacementView : public CLumoraViewBase {
public:
    void Serialize(CLumoraArchiveWriter&) const override {}
    void Serialize(CLumoraArchiveReader&) override {}
    std::unique_ptr<PfBitmap> RenderPage(int, tagPOINT, tagPOINT, bool, bool) override { return nullptr; }
    int GetLightingMode() const override { return 0; }
    void RemoveFromSelection(CLumoraComponent*) override {}
    int IsSelected(const CLumoraComponent*) const override { return 0; }
    void OnUpdate(int, const CLumoraComponent*) override {}
    CLumoraEngineDoc* GetUndoDocument() const override { return nullptr; }
    void Select(CLumoraComponent*, bool) override {}
    void InvalidateComponent(const CLumoraComponent*) override {}
    tagSIZE GetBackgroundSize() const override { return tagSIZE{640, 480}; }
    void SetPageSize(tagSIZE) override {}
    bool IsProjectTimerShown() const override { return false; }
    void SetProjectTimerTitle(const std::string&) override {}
    const PfBitmap* CachedPicture(int, int) override { return nullptr; }
    std::string PictureFile(int, int) override { return std::string(); }
    CLumoraPlacementSettings GetPlacementSettings() const override { return settings; }

    CLumoraPlacementSettings settings;
};

std::int32_t ReadInt(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                     std::uint32_t(p[3]) << 24);
}

std::string Input(std::uint8_t flags, std::int32_t dimension, std::int32_t pageHeight, const std::string& size,
                  const std::vector<std::uint8_t>& picture)
{
    std::string s(1, char(flags));
    for (std::int32_t v : {dimension, pageHeight})
        for (int i = 0; i < 4; ++i)
            s.push_back(char((std::uint32_t(v) >> (8 * i)) & 0xFF));
    s += size;
    s.push_back('\0');
    s.append(picture.begin(), picture.end());
    return s;
}

std::vector<std::uint8_t> Png(int w, int h, bool white)
{
    std::unique_ptr<PfBitmap> bitmap = PfBitmap::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bitmap->SetPixel(x, y, white || (x + y) % 3 ? PfColor::Rgb(255, 255, 255) : PfColor::Rgb(20, 90, 30));
    std::vector<std::uint8_t> png;
    PfEncodePng(bitmap->ToImage(), png);
    return png;
}

// A PNG whose header claims 65536 x 65536 pixels over one scan line of data.
const std::vector<std::uint8_t> kHugePng = {
    0x89, 'P',  'N',  'G',  0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 'I',  'H',  'D',  'R',  0x00, 0x01,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x08, 0x02, 0x00, 0x00, 0x00, 0xE3, 0xE6, 0xA7, 0xB4, 0x00, 0x00, 0x00,
    0x0C, 'I',  'D',  'A',  'T',  0x78, 0x9C, 0x63, 0x60, 0x60, 0x60, 0x00, 0x00, 0x00, 0x04, 0x00, 0x01, 0xF6,
    0x17, 0x38, 0x55, 0x00, 0x00, 0x00, 0x00, 'I',  'E',  'N',  'D',  0xAE, 0x42, 0x60, 0x82};

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::vector<std::uint8_t> plant = Png(40, 60, false);
    const std::vector<std::uint8_t> wide = Png(2500, 10, false);
    const std::vector<std::uint8_t> tiny = Png(1, 1, false);
    return {Input(kAutoScale, 100, 1000, "10", plant),
            Input(kAutoScale, 100, 1000, "6\"", plant),
            Input(kAutoScale, 2147483647, 1000, "4", plant),
            Input(kAutoScale | kGroundcover, 100, 1000, "10", plant),
            Input(kAutoScale | kFit | kDrop, 100, 1000, "1e300", wide),
            Input(kAutoScale | kKeepRealSize, 0, -1, "abc", tiny),
            Input(kFit, 100, 0, "", Png(30, 30, true)),
            Input(kAutoScale, 100, 1000, "NaN", std::vector<std::uint8_t>(plant.begin(), plant.begin() + 40)),
            Input(kAutoScale | kFit, 100, 1000, std::string(10000, '9'), kHugePng)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeader)
        return 0;
    FuzzQuietUi& ui = FuzzInstallQuietUi();
    const std::uint8_t flags = data[0];
    PlacementView view;
    view.settings.autoScale = flags & kAutoScale;
    view.settings.projectDimension = ReadInt(data + 1);
    view.settings.pageHeight = ReadInt(data + 5);
    view.settings.screen = tagSIZE{1920, 1080};
    view.settings.frameClient = tagSIZE{1600, 900};
    const std::uint8_t* text = data + kHeader;
    const std::uint8_t* end = data + size;
    const std::uint8_t* zero = static_cast<const std::uint8_t*>(std::memchr(text, 0, std::size_t(end - text)));
    const std::uint8_t* picture = zero ? zero + 1 : end;

    CLumoraImage image(tagRECT{10, 20, 50, 60});
    image.m_objectData.PlantSizes.assign(reinterpret_cast<const char*>(text), std::size_t((zero ? zero : end) - text));
    image.m_objectData.Category = (flags & kGroundcover) ? "Bodendecker" : "TREES";
    PfImage decoded;
    std::unique_ptr<PfBitmap> bitmap;
    if (PfDecodeImage(picture, std::size_t(end - picture), decoded) == PfCodecStatus::Ok && !decoded.IsEmpty())
        bitmap = PfBitmap::FromImage(decoded, PfPixelFormat::Rgb24);
    const bool decodedOk = bitmap != nullptr;
    const tagPOINT drop{300, 400};
    const bool fit = flags & kFit;
    const bool keep = flags & kKeepRealSize;
    const int boxes = ui.boxes;
    const bool placed = image.PlacePicture(std::move(bitmap), &view, (flags & kDrop) ? &drop : nullptr, fit, keep, false);
    if (placed != decodedOk)
        std::abort();
    if (!fit && ui.boxes != boxes)
        std::abort(); // only fitting may ask
    const tagRECT& r = image.m_rect;
    if (!placed) {
        if (image.GetPicture() || r.left != 10 || r.top != 20 || r.right != 50 || r.bottom != 60)
            std::abort();
        return 0;
    }
    const std::int64_t w = std::int64_t{r.right} - r.left, h = std::int64_t{r.bottom} - r.top;
    if (w < 1 || h < 1)
        std::abort();
    if (view.settings.autoScale && !keep && !fit && !(flags & kGroundcover) && (w < CLumoraImage::kMinimumSide ||
                                                                                  h < CLumoraImage::kMinimumSide))
        std::abort();
    return 0;
}
