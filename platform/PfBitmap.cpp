/*
 * Keeps pixel pictures in cairo image surfaces and converts them to and from plain straight-alpha
 * images. Create makes the surface, and FromImage and both forms of Clone go through it, so its
 * size check covers them too. Colours pass through PfPremultiply on the way into a 32-bit bitmap
 * and PfUnpremultiply on the way out. Cairo and this code share the same memory, so Flush comes
 * before reading words that cairo may have drawn, and MarkDirty after writing them.
 */
#include "platform/PfBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/PfImage.h"

namespace {

cairo_format_t CairoFormat(PfPixelFormat format)
{
    return format == PfPixelFormat::Rgb24 ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
}

} // namespace

PfColor PfUnpremultiply(uint32_t word)
{
    const uint32_t a = word >> 24;
    if (a == 255)
        return PfColor(word);
    if (a == 0)
        return PfColor(0u);
    // Adding a / 2 rounds to nearest: c = 64 at a = 128 gives (16320 + 64) / 128 = 128. The cap
    // matters for words whose colour exceeds their alpha, where c = 200 at a = 100 would give 510
    // and lose its high bits in the cast.
    auto un = [a](uint32_t c) { return static_cast<uint8_t>(std::min<uint32_t>(255, (c * 255 + a / 2) / a)); };
    return PfColor(static_cast<uint8_t>(a), un((word >> 16) & 0xFF), un((word >> 8) & 0xFF), un(word & 0xFF));
}

uint32_t PfPremultiply(PfColor colour)
{
    const uint32_t a = colour.A();
    if (a == 255)
        return colour.argb;
    // Rounds to nearest, so 128 at alpha 128 is stored as 64 and reads back as 128. Low alpha
    // loses detail: at alpha 1 a channel can only become 0 or 1.
    auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (pre(colour.R()) << 16) | (pre(colour.G()) << 8) | pre(colour.B());
}

bool PfBitmap::SizeAllowed(int64_t width, int64_t height)
{
    // Each side is bounded before the product is taken, so it is at most 2^52 and cannot overflow.
    return width > 0 && height > 0 && width <= kMaxPixels && height <= kMaxPixels && width * height <= kMaxPixels;
}

std::unique_ptr<PfBitmap> PfBitmap::Create(int width, int height, PfPixelFormat format)
{
    if (!SizeAllowed(width, height))
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CairoFormat(format), width, height);
    // Cairo reports failure through an error surface, not a null pointer, so the status has to be
    // asked for.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    std::unique_ptr<PfBitmap> bitmap(new PfBitmap(surface, width, height, format));
    if (format == PfPixelFormat::Rgb24) {
        // The surface starts all zero; keep the unused byte at 0xFF so that
        // the words read as opaque wherever they are used directly.
        for (int y = 0; y < height; ++y)
            std::fill_n(bitmap->Row(y), width, 0xFF000000u);
        bitmap->MarkDirty();
    }
    return bitmap;
}

namespace {
uint64_t NextSerial()
{
    // Atomic, so bitmaps made on different threads still get different numbers; nothing else is
    // ordered by it, hence relaxed.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

PfBitmap::PfBitmap(cairo_surface_t* surface, int width, int height, PfPixelFormat format)
    : m_surface(surface),
      m_data(reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface))),
      m_width(width),
      m_height(height),
      m_stride(cairo_image_surface_get_stride(surface) / 4),
      m_format(format),
      m_serial(NextSerial())
{
}

PfBitmap::~PfBitmap()
{
    cairo_surface_destroy(m_surface);
}

void PfBitmap::Flush() const
{
    cairo_surface_flush(m_surface);
}

void PfBitmap::MarkDirty()
{
    cairo_surface_mark_dirty(m_surface);
}

// Does not flush: after drawing through cairo, call Flush first. SetPixel likewise leaves
// MarkDirty to its caller.
PfColor PfBitmap::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return PfColor(0u);
    const uint32_t word = Row(y)[x];
    if (m_format == PfPixelFormat::Rgb24)
        return PfColor(word | 0xFF000000u);
    return PfUnpremultiply(word);
}

void PfBitmap::SetPixel(int x, int y, PfColor colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    Row(y)[x] = m_format == PfPixelFormat::Rgb24 ? (colour.argb | 0xFF000000u) : PfPremultiply(colour);
}

std::unique_ptr<PfBitmap> PfBitmap::FromImage(const PfImage& image, PfPixelFormat format)
{
    auto bitmap = Create(image.Width(), image.Height(), format);
    if (!bitmap)
        return nullptr;
    // Row by row: pictures of the image editor cross here by the million pixels.
    const PfRgba* in = image.Pixels().data();
    // Dropping alpha here keeps the straight colour: red 255 at alpha 128 stays 255, whereas Clone
    // from a 32-bit bitmap to Rgb24 gives 128.
    const bool opaque = format == PfPixelFormat::Rgb24;
    for (int y = 0; y < image.Height(); ++y) {
        uint32_t* row = bitmap->Row(y);
        for (int x = 0; x < image.Width(); ++x, ++in) {
            const PfColor c(in->a, in->r, in->g, in->b);
            row[x] = opaque ? (c.argb | 0xFF000000u) : PfPremultiply(c);
        }
    }
    bitmap->MarkDirty();
    return bitmap;
}

PfImage PfBitmap::ToImage() const
{
    Flush();
    PfImage image(m_width, m_height);
    if (image.IsEmpty())
        return image;
    // The image is this function's own and sized to the bitmap: its pixels
    // are written in place, row by row.
    PfRgba* out = const_cast<PfRgba*>(image.Pixels().data());
    const bool opaque = m_format == PfPixelFormat::Rgb24;
    for (int y = 0; y < m_height; ++y) {
        const uint32_t* row = Row(y);
        for (int x = 0; x < m_width; ++x, ++out) {
            const PfColor c = opaque ? PfColor(row[x] | 0xFF000000u) : PfUnpremultiply(row[x]);
            *out = PfRgba{c.R(), c.G(), c.B(), c.A()};
        }
    }
    return image;
}

std::unique_ptr<PfBitmap> PfBitmap::Clone() const
{
    return Clone(PfRect{0, 0, m_width, m_height}, m_format);
}

std::unique_ptr<PfBitmap> PfBitmap::Clone(const PfRect& rect, PfPixelFormat format) const
{
    auto copy = Create(rect.width, rect.height, format);
    if (!copy)
        return nullptr;
    Flush();
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    // Summed in 64 bits, as x + width may exceed an int. With x = -2 and width 5, source columns 0
    // to 2 land in copy columns 2 to 4; the rest stays as Create left it.
    const int x1 = static_cast<int>(std::min<int64_t>(m_width, int64_t{rect.x} + rect.width));
    const int y1 = static_cast<int>(std::min<int64_t>(m_height, int64_t{rect.y} + rect.height));
    for (int y = y0; y < y1; ++y) {
        const uint32_t* from = Row(y);
        uint32_t* to = copy->Row(y - rect.y);
        for (int x = x0; x < x1; ++x) {
            // A premultiplied word made opaque is the colour over black, which
            // is how a copy without alpha shows a translucent pixel.
            const uint32_t word = from[x];
            to[x - rect.x] = (format == PfPixelFormat::Rgb24 || m_format == PfPixelFormat::Rgb24) ? (word | 0xFF000000u) : word;
        }
    }
    copy->MarkDirty();
    return copy;
}

PfLockedPixels::PfLockedPixels(PfBitmap& bitmap, const PfRect& rect, bool write)
    : m_bitmap(bitmap), m_write(write)
{
    const int x0 = std::clamp(rect.x, 0, bitmap.Width());
    const int y0 = std::clamp(rect.y, 0, bitmap.Height());
    // The lower bound x0 keeps the width from going negative: on a bitmap 10 wide, x = -3 with
    // width 5 gives columns 0 and 1, and x = 12 gives an empty rectangle.
    const int x1 = static_cast<int>(std::clamp<int64_t>(int64_t{rect.x} + rect.width, x0, bitmap.Width()));
    const int y1 = static_cast<int>(std::clamp<int64_t>(int64_t{rect.y} + rect.height, y0, bitmap.Height()));
    m_rect = PfRect{x0, y0, x1 - x0, y1 - y0};
    bitmap.Flush();
}

// Uses the bitmap by reference, so the bitmap must outlive this object.
PfLockedPixels::~PfLockedPixels()
{
    if (m_write)
        m_bitmap.MarkDirty();
}
