#include "util/shared/CHvUIBmp.h"

#include <algorithm>
#include <string>

#include "base/hv/HvFile.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfImageCodec.h"
#include "util/shared/CHvUtilFile.h"

namespace {

// Scales by averaging every source pixel under each target pixel, which keeps
// fine detail of a downscaled photograph without aliasing.
PfImage resample(const PfImage& src, int width, int height)
{
    PfImage out(width, height);
    if (out.IsEmpty() || src.IsEmpty())
        return out;
    const double sx = static_cast<double>(src.Width()) / width;
    const double sy = static_cast<double>(src.Height()) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(y * sy);
        const int y1 = std::max(y0 + 1, std::min(src.Height(), static_cast<int>((y + 1) * sy + 0.999)));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int x1 = std::max(x0 + 1, std::min(src.Width(), static_cast<int>((x + 1) * sx + 0.999)));
            unsigned long r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    const PfRgba c = src.Pixel(xx, yy);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    a += c.a;
                    ++n;
                }
            out.SetPixel(x, y, PfRgba{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                                      static_cast<uint8_t>(b / n), static_cast<uint8_t>(a / n)});
        }
    }
    return out;
}

} // namespace

CHvUIBmp::CHvUIBmp(const char* fileName, bool flag)
{
    load(fileName, flag);
}

bool CHvUIBmp::load(const char* fileName, bool)
{
    m_image = PfImage();
    CHvUtilFile file(fileName, true);
    size_t size = 0;
    const uint8_t* data = file.FileData(&size);
    return PfDecodeImage(data, size, m_image) == PfCodecStatus::Ok;
}

void CHvUIBmp::zap()
{
    m_image = PfImage();
    m_encoded.clear();
}

void CHvUIBmp::setSize(int width, int height, bool thumbnail)
{
    if (m_image.IsEmpty() || width <= 0 || height <= 0)
        return;
    if (!thumbnail) {
        m_image = resample(m_image, width, height);
        return;
    }
    PfImage box(width, height, PfRgba::Opaque(255, 255, 255));
    if (box.IsEmpty())
        return;
    const double scale = std::min({1.0, static_cast<double>(width) / m_image.Width(),
                                   static_cast<double>(height) / m_image.Height()});
    const int w = std::max(1, static_cast<int>(m_image.Width() * scale + 0.5));
    const int h = std::max(1, static_cast<int>(m_image.Height() * scale + 0.5));
    PfImage scaled = w == m_image.Width() && h == m_image.Height() ? m_image : resample(m_image, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            box.SetPixel(x + (width - w) / 2, y + height - h, PfOverWhite(scaled.Pixel(x, y)));
    m_image = std::move(box);
}

size_t CHvUIBmp::FileData(const uint8_t** bytes, int format)
{
    m_encoded.clear();
    bool ok = false;
    if (!m_image.IsEmpty()) {
        if (format == kJpeg)
            ok = PfEncodeJpeg(m_image, m_encoded);
        else if (format == kPng)
            ok = PfEncodePng(m_image, m_encoded);
    }
    if (!ok)
        m_encoded.clear();
    if (bytes)
        *bytes = m_encoded.empty() ? nullptr : m_encoded.data();
    return m_encoded.size();
}

bool CHvUIBmp::save(const char* fileName, int format)
{
    const uint8_t* bytes = nullptr;
    const size_t size = FileData(&bytes, format);
    if (size == 0 || !fileName || !*fileName)
        return false;
    PfAtomicFile file(HvFile::ToSystemPath(fileName));
    return file.Write(bytes, size) && file.Commit();
}
