#pragma once
// Bitmaps of the imaging layer: 24-bit (RGB, no alpha) and 32-bit (ARGB)
// pictures on image surfaces of the drawing library, in place of the drawing
// platform's bitmaps. Every size is checked against kMaxPixels before
// anything is allocated, so a damaged or hostile size gives no bitmap rather
// than a huge allocation.
//
// Pixels are kept as 32-bit words 0xAARRGGBB per pixel, rows top-down. A
// 24-bit bitmap ignores the top byte (it always reads back opaque); a 32-bit
// bitmap keeps its colour premultiplied by alpha, which GetPixel and SetPixel
// hide. Code that writes words through Row() calls MarkDirty() afterwards, or
// uses PfLockedPixels, which does both ends for it.
#include <cstdint>
#include <memory>

#include "platform/PfGdiTypes.h"

class PfImage;
struct _cairo_surface;

enum class PfPixelFormat { Rgb24, Argb32 };

class PfBitmap {
public:
    // The same bound as the decoded images: width × height at most 2^26.
    static constexpr int64_t kMaxPixels = int64_t{1} << 26;

    // A width × height bitmap, all pixels black (transparent black for
    // Argb32); null when a side is not positive, the size is beyond
    // kMaxPixels or the memory cannot be had.
    static std::unique_ptr<PfBitmap> Create(int width, int height, PfPixelFormat format = PfPixelFormat::Rgb24);
    static bool SizeAllowed(int64_t width, int64_t height);

    // From and to the plain image values of PfImage.h (straight RGBA).
    static std::unique_ptr<PfBitmap> FromImage(const PfImage& image, PfPixelFormat format = PfPixelFormat::Rgb24);
    PfImage ToImage() const;

    ~PfBitmap();
    PfBitmap(const PfBitmap&) = delete;
    PfBitmap& operator=(const PfBitmap&) = delete;

    // A copy of the whole bitmap, or of rect (cut to the bitmap; pixels
    // outside it black) in the given format; null when it cannot be made.
    std::unique_ptr<PfBitmap> Clone() const;
    std::unique_ptr<PfBitmap> Clone(const PfRect& rect, PfPixelFormat format) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    PfPixelFormat Format() const { return m_format; }
    int BitsPerPixel() const { return m_format == PfPixelFormat::Rgb24 ? 24 : 32; }
    bool HasAlpha() const { return m_format == PfPixelFormat::Argb32; }

    // Straight colour; outside the bitmap GetPixel answers transparent black
    // and SetPixel does nothing.
    PfColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, PfColor colour);

    // The words of row y (0 at the top); Stride() is in words.
    uint32_t* Row(int y) { return m_data + static_cast<int64_t>(y) * m_stride; }
    const uint32_t* Row(int y) const { return m_data + static_cast<int64_t>(y) * m_stride; }
    int Stride() const { return m_stride; }

    // The image surface, for the drawing code of the imaging layer.
    _cairo_surface* Surface() const { return m_surface; }
    // Before reading words that drawing may have changed / after writing them.
    void Flush() const;
    void MarkDirty();
    // A number no other bitmap of the process has had: what was worked out
    // from a bitmap can tell it from one made later at the same address.
    uint64_t Serial() const { return m_serial; }

private:
    PfBitmap(_cairo_surface* surface, int width, int height, PfPixelFormat format);

    _cairo_surface* m_surface;
    uint32_t* m_data;
    int m_width;
    int m_height;
    int m_stride;
    PfPixelFormat m_format;
    uint64_t m_serial;
};

// What stands in for a Windows bitmap handle: an owned bitmap. Functions that
// make one give a 24-bit bitmap; null is the null handle.
using PfBitmapHandle = std::unique_ptr<PfBitmap>;

// Premultiplied word of a 32-bit surface to straight colour and back.
PfColor PfUnpremultiply(uint32_t word);
uint32_t PfPremultiply(PfColor colour);

// Direct access to a rectangle of a bitmap's pixels for reading and writing,
// from construction to destruction (the drawing platform's locked bits). The
// rectangle is cut to the bitmap.
class PfLockedPixels {
public:
    PfLockedPixels(PfBitmap& bitmap, const PfRect& rect, bool write);
    explicit PfLockedPixels(PfBitmap& bitmap, bool write = true)
        : PfLockedPixels(bitmap, PfRect{0, 0, bitmap.Width(), bitmap.Height()}, write)
    {
    }
    ~PfLockedPixels();
    PfLockedPixels(const PfLockedPixels&) = delete;
    PfLockedPixels& operator=(const PfLockedPixels&) = delete;

    const PfRect& Rect() const { return m_rect; }
    // Row y of the rectangle (0 = its top), from its left column.
    uint32_t* Row(int y) { return m_bitmap.Row(m_rect.y + y) + m_rect.x; }
    PfColor Get(int x, int y) const { return m_bitmap.GetPixel(m_rect.x + x, m_rect.y + y); }
    void Set(int x, int y, PfColor colour) { m_bitmap.SetPixel(m_rect.x + x, m_rect.y + y, colour); }

private:
    PfBitmap& m_bitmap;
    PfRect m_rect;
    bool m_write;
};
