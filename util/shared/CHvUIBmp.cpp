#include "util/shared/CHvUIBmp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "base/hv/HvFile.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfGraphics.h"
#include "platform/PfImageCodec.h"
#include "platform/PfImageEncoder.h"
#include "util/shared/CHvUtilFile.h"

namespace {

// The drawing context's quality numbers used here.
constexpr int kInterpolationHighQualityBicubic = 7;
constexpr int kInterpolationNearestNeighbor = 5;
constexpr int kSmoothingHighSpeed = 1;
constexpr int kSmoothingAntiAlias = 4;
constexpr int kSwapTolerance = 20;

std::unique_ptr<PfBitmap> ToBitmap(const PfImage& image)
{
    return image.IsEmpty() ? nullptr : PfBitmap::FromImage(image, PfPixelFormat::Argb32);
}

PfImage ToImage(const PfBitmap& bitmap)
{
    return bitmap.ToImage();
}

// The image drawn stretched onto a bitmap of width × height.
PfImage Stretch(const PfImage& image, int width, int height, PfPixelFormat format, PfColor background)
{
    auto source = ToBitmap(image);
    auto canvas = PfBitmap::Create(width, height, format);
    if (!source || !canvas)
        return {};
    PfGraphics g(*canvas);
    if (!g.IsOk())
        return {};
    g.Clear(background);
    g.SetInterpolationMode(kInterpolationHighQualityBicubic);
    g.SetSmoothingMode(kSmoothingAntiAlias);
    g.DrawImage(*source, PfRectF{0, 0, static_cast<float>(width), static_cast<float>(height)},
                PfRect{0, 0, source->Width(), source->Height()});
    return canvas->ToImage();
}

} // namespace

std::atomic<int> CHvUIBmp::m_cRefCounter{0};

CHvUIBmp::CHvUIBmp()
{
    ++m_cRefCounter;
}

CHvUIBmp::CHvUIBmp(const char* fileName, bool flag) : CHvUIBmp()
{
    load(fileName, flag);
}

CHvUIBmp::~CHvUIBmp()
{
    --m_cRefCounter;
}

bool CHvUIBmp::load(const char* fileName, bool)
{
    if (!fileName || !*fileName)
        return false;
    m_loadedFilename = fileName;
    m_image = PfImage();
    std::vector<uint8_t> bytes;
    if (!CHvUtilFile::ReadRegularFile(HvFile::ToSystemPath(fileName), bytes, nullptr))
        return false;
    if (PfDecodeImage(bytes.data(), bytes.size(), m_image) != PfCodecStatus::Ok)
        m_image = PfImage();
    return isImage();
}

bool CHvUIBmp::load(const unsigned char* bytes, unsigned int size)
{
    m_image = PfImage();
    if (!bytes || size == 0)
        return false;
    if (PfDecodeImage(bytes, size, m_image) != PfCodecStatus::Ok)
        m_image = PfImage();
    return isImage();
}

bool CHvUIBmp::load(std::unique_ptr<PfBitmap> bitmap)
{
    m_image = bitmap ? ToImage(*bitmap) : PfImage();
    return isImage();
}

void CHvUIBmp::setBitmapHandle(const PfBitmap* bitmap)
{
    if (bitmap)
        m_image = ToImage(*bitmap);
}

std::unique_ptr<PfBitmap> CHvUIBmp::BitmapHandle() const
{
    return ToBitmap(m_image);
}

void CHvUIBmp::zap()
{
    m_image = PfImage();
}

void CHvUIBmp::draw(PfGraphics& graphics, const tagRECT& target, const PfBitmap* bitmap)
{
    const double rotation = m_rotation;
    m_rotation = 0; // one drawing only, whatever happens below
    if (bitmap)
        setBitmapHandle(bitmap);
    auto source = ToBitmap(m_image);
    if (!source || !graphics.IsOk())
        return;

    PfImageAttributes attributes;
    if (m_transparent <= 0xFFFFFF) {
        const PfColor key = PfColor::FromRef(m_transparent);
        attributes.SetColorKey(key, key);
    }
    if (m_opacity != 100) {
        PfColorMatrix matrix;
        matrix.m[3][3] = static_cast<float>(m_opacity) / 100.0f;
        attributes.SetColorMatrix(matrix);
    }
    if (m_remapSet) {
        std::vector<PfColorMap> map;
        for (const auto& [from, to] : m_remap)
            map.push_back({PfColor::FromRef(from), PfColor::FromRef(to)});
        attributes.SetRemapTable(map);
    }
    const int oldInterpolation = graphics.InterpolationMode();
    const int oldSmoothing = graphics.SmoothingMode();
    graphics.SetInterpolationMode(m_dpi > 0 ? kInterpolationHighQualityBicubic : kInterpolationNearestNeighbor);
    graphics.SetSmoothingMode(m_dpi > 0 ? kSmoothingAntiAlias : kSmoothingHighSpeed);

    // Units: with a DPI set the target is in 1/DPI inch of a display-resolution bitmap.
    const double unit = m_dpi > 0 ? static_cast<double>(kDisplayDpi) / m_dpi : 1.0;
    const double left = target.left * unit, top = target.top * unit;
    const double right = target.right * unit, bottom = target.bottom * unit;
    // The corners the image's top-left, top-right and bottom-left reach:
    // mirroring swaps them, and the drawing itself is mirrored, not the image.
    PfPointF corners[3] = {{static_cast<float>(left), static_cast<float>(top)},
                           {static_cast<float>(right), static_cast<float>(top)},
                           {static_cast<float>(left), static_cast<float>(bottom)}};
    if (m_mirrorHorizontally) {
        corners[0].x = corners[2].x = static_cast<float>(right);
        corners[1].x = static_cast<float>(left);
    }
    if (m_mirrorVertically) {
        corners[0].y = corners[1].y = static_cast<float>(bottom);
        corners[2].y = static_cast<float>(top);
    }
    if (rotation != 0) {
        // About the target's centre, truncated as integers; y runs down, so
        // minus the rotation turns the drawing counter-clockwise on screen.
        const double cx = (target.left + (target.right - target.left) / 2) * unit;
        const double cy = (target.top + (target.bottom - target.top) / 2) * unit;
        const double a = -rotation * M_PI / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        for (PfPointF& p : corners) {
            const double x = p.x - cx, y = p.y - cy;
            p = PfPointF{static_cast<float>(cx + x * c - y * s), static_cast<float>(cy + x * s + y * c)};
        }
    }
    graphics.DrawImage(*source, corners, PfRect{0, 0, source->Width(), source->Height()},
                       attributes.IsEmpty() ? nullptr : &attributes);
    graphics.SetInterpolationMode(oldInterpolation);
    graphics.SetSmoothingMode(oldSmoothing);
}

void CHvUIBmp::createThumbnail(int width, int height)
{
    if (!isImage() || width <= 0 || height <= 0)
        return;
    const int64_t iw = Width(), ih = Height();
    int64_t dw = 0, dh = 0;
    if (iw < width && ih < height) {
        dw = iw;
        dh = ih;
    } else {
        const int64_t pw = width >= height ? iw * height / ih : width;
        const int64_t ph = width >= height ? height : ih * width / iw;
        if (pw >= ph) {
            dw = width;
            dh = ih * width / iw;
            if (dh < 1)
                dh = 20;
        } else {
            dh = height;
            dw = iw * height / ih;
            if (dw < 1)
                dw = 20;
        }
    }
    auto source = ToBitmap(m_image);
    auto canvas = PfBitmap::Create(width, height, PfPixelFormat::Rgb24);
    if (!source || !canvas)
        return;
    PfGraphics g(*canvas);
    if (!g.IsOk())
        return;
    g.Clear(kPfWhite);
    g.SetInterpolationMode(kInterpolationHighQualityBicubic);
    g.SetSmoothingMode(kSmoothingAntiAlias);
    const float x = static_cast<float>((width - dw) / 2), y = static_cast<float>(height - dh);
    g.DrawImage(*source, PfRectF{x, y, static_cast<float>(dw), static_cast<float>(dh)},
                PfRect{0, 0, source->Width(), source->Height()});
    m_image = canvas->ToImage();
}

void CHvUIBmp::setSize(int width, int height, bool thumbnail)
{
    if (!isImage() || width <= 0 || height <= 0)
        return;
    if (thumbnail) {
        createThumbnail(width, height);
        return;
    }
    PfImage scaled = Stretch(m_image, width, height, PfPixelFormat::Argb32, PfColor(0));
    if (!scaled.IsEmpty())
        m_image = std::move(scaled);
}

PfColorRef CHvUIBmp::PixelColor(int x, int y) const
{
    if (!isImage() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    const PfRgba c = m_image.Pixel(x, y);
    return PfRgb(c.r, c.g, c.b);
}

void CHvUIBmp::setPixelColor(int x, int y, PfColorRef colour)
{
    if (!isImage() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return;
    m_image.SetPixel(x, y, PfRgba::Opaque(PfRefRed(colour), PfRefGreen(colour), PfRefBlue(colour)));
}

bool CHvUIBmp::isPixelColor(int x, int y, PfColorRef colour, int tolerance) const
{
    if (!isImage() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return false;
    const PfColorRef p = PixelColor(x, y);
    return std::abs(PfRefRed(p) - PfRefRed(colour)) <= tolerance &&
           std::abs(PfRefGreen(p) - PfRefGreen(colour)) <= tolerance &&
           std::abs(PfRefBlue(p) - PfRefBlue(colour)) <= tolerance;
}

void CHvUIBmp::swapColor(PfColorRef from, PfColorRef to)
{
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x)
            if (isPixelColor(x, y, from, kSwapTolerance))
                setPixelColor(x, y, to);
}

void CHvUIBmp::swapRenderColors(const std::vector<PfColorRef>* from, const std::vector<PfColorRef>* to)
{
    m_remap.clear();
    m_remapSet = from && to;
    if (!m_remapSet)
        return;
    const size_t n = std::min(from->size(), to->size());
    for (size_t i = 0; i < n; ++i)
        m_remap.emplace_back((*from)[i], (*to)[i]);
}

void CHvUIBmp::setOpacity(int percent)
{
    m_opacity = std::clamp(percent, 0, 100);
}

void CHvUIBmp::flip(bool horizontally, bool vertically)
{
    m_mirrorHorizontally = horizontally;
    m_mirrorVertically = vertically;
}

void CHvUIBmp::setRotation(double degrees)
{
    m_rotation = std::isfinite(degrees) ? std::fmod(degrees, 360.0) : 0.0;
}

void CHvUIBmp::setDPI(int dpi)
{
    m_dpi = dpi > 0 ? dpi : 0;
}

size_t CHvUIBmp::FileData(const uint8_t** bytes, int format)
{
    std::vector<uint8_t> encoded;
    bool ok = false;
    if (isImage() && format >= kBmp && format <= kPng) {
        if (auto bitmap = ToBitmap(m_image))
            ok = PfEncodeBitmap(*bitmap, static_cast<PfImageFormat>(format), encoded) && !encoded.empty();
    }
    if (!ok) {
        if (bytes)
            *bytes = nullptr;
        return 0;
    }
    m_encoded = std::move(encoded);
    const size_t size = m_encoded.size();
    m_encoded.push_back(0);
    m_encoded.shrink_to_fit(); // a new block each time: the old address is gone
    if (bytes)
        *bytes = m_encoded.data();
    return size;
}

bool CHvUIBmp::save(const char* fileName, int format)
{
    if (!fileName || !*fileName)
        return false;
    const uint8_t* bytes = nullptr;
    const size_t size = FileData(&bytes, format);
    if (size == 0)
        return false;
    PfAtomicFile file(HvFile::ToSystemPath(fileName));
    return file.Write(bytes, size) && file.Commit();
}

bool CHvUIBmp::encodeDecodeFile(const char* source, const char* target, int* size)
{
    if (!source || !*source || !target || !*target)
        return false;
    std::vector<uint8_t> bytes;
    if (!CHvUtilFile::ReadRegularFile(HvFile::ToSystemPath(source), bytes, nullptr) || bytes.size() <= 15)
        return false;
    for (size_t i = 0; i < 16; ++i)
        bytes[i] = static_cast<uint8_t>(~bytes[i]);
    PfAtomicFile file(HvFile::ToSystemPath(target));
    if (!file.Write(bytes) || !file.Commit())
        return false;
    if (size)
        *size = static_cast<int>(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
    return true;
}
