#include "photo/effects/PictureRegions.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/PfDib.h"
#include "platform/PfGraphics.h"

namespace {

// The rectangle block of the platform's region data: a header and room for
// a number of rectangles, grown in steps of kRegionBlockGrowth.
class RectBlock {
public:
    RectBlock() { Reset(); }

    void Add(const PfRect& r)
    {
        if (m_count == m_capacity) {
            m_capacity += kRegionBlockGrowth;
            m_bytes.resize(kPfRgnDataHeaderSize + kPfRgnDataRectSize * m_capacity);
        }
        PfWriteRgnDataRect(r, m_bytes.data() + kPfRgnDataHeaderSize + kPfRgnDataRectSize * m_count);
        m_header.left = std::min(m_header.left, r.x);
        m_header.top = std::min(m_header.top, r.y);
        m_header.right = std::max(m_header.right, r.x + r.width);
        m_header.bottom = std::max(m_header.bottom, r.y + r.height);
        ++m_count;
    }
    int Count() const { return m_count; }

    // The region of the gathered rectangles (empty when there are none).
    PfRegion Region()
    {
        m_header.nCount = static_cast<uint32_t>(m_count);
        PfWriteRgnDataHeader(m_header, m_bytes.data());
        return PfRegionFromRgnData(std::span<const uint8_t>(m_bytes.data(), kPfRgnDataHeaderSize + kPfRgnDataRectSize * m_count))
            .value_or(PfRegion());
    }
    void Reset()
    {
        m_count = 0;
        m_header = PfRgnDataHeader{};
        m_header.left = m_header.top = std::numeric_limits<int32_t>::max();
        m_header.right = m_header.bottom = 0;
        if (m_bytes.empty()) {
            m_capacity = kRegionBlockGrowth;
            m_bytes.resize(kPfRgnDataHeaderSize + kPfRgnDataRectSize * m_capacity);
        }
    }

private:
    std::vector<uint8_t> m_bytes;
    PfRgnDataHeader m_header;
    int m_count = 0;
    int m_capacity = 0;
};

} // namespace

std::unique_ptr<PfRegion> CreateRegionFromBitmap(const PfBitmap* bitmap, PfColorRef transparent, PfColorRef tolerance)
{
    if (!bitmap)
        return nullptr;
    // The pixel words hold blue in their lowest byte and the colour
    // reference red: the ranges compare byte by byte in place, which for the
    // white and grey keys of the callers is the same as colour by colour.
    int lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        const int t = (transparent >> (8 * i)) & 0xFF, d = (tolerance >> (8 * i)) & 0xFF;
        lo[i] = std::max(0, t - d);
        hi[i] = std::min(255, t + d);
    }
    auto isTransparent = [&](uint32_t word) {
        for (int i = 0; i < 3; ++i) {
            const int b = (word >> (8 * i)) & 0xFF;
            if (b < lo[i] || b > hi[i])
                return false;
        }
        return true;
    };
    // A 32-bit copy, as the section the pixels are read from.
    auto section = bitmap->Clone(PfRect{0, 0, bitmap->Width(), bitmap->Height()}, PfPixelFormat::Rgb24);
    if (!section)
        return nullptr;
    auto result = std::make_unique<PfRegion>();
    RectBlock block;
    const int w = section->Width();
    for (int y = 0; y < section->Height(); ++y) {
        const uint32_t* row = section->Row(y);
        for (int x = 0; x < w; ++x) {
            if (isTransparent(row[x]))
                continue;
            const int x0 = x;
            while (x < w && !isTransparent(row[x]))
                ++x;
            if (x - x0 > 1)
                block.Add(PfRect{x0, y, x - x0, 1});
            if (block.Count() == kRegionBatchRects) {
                result->Union(block.Region());
                block.Reset();
            }
        }
    }
    result->Union(block.Region());
    return result;
}

std::unique_ptr<PfBitmap> CreateShadowSilhouette(const PfBitmap* picture, const PfRegion* region, int divisor)
{
    if (!picture)
        return nullptr;
    divisor = std::max(divisor, 1);
    const int sw = picture->Width() / divisor, sh = picture->Height() / divisor;
    const float grownW = static_cast<float>(sw) * 1.095f, grownH = static_cast<float>(sh) * 1.095f;
    auto canvas = PfBitmap::Create(static_cast<int>(grownW), static_cast<int>(grownH));
    if (!canvas)
        return nullptr;
    PfGraphics g(*canvas);
    if (!g.IsOk())
        return canvas;
    g.Clear(kPfWhite);
    g.SetInterpolationMode(5);
    g.SetSmoothingMode(3);
    g.SetCompositingQuality(1);
    g.SetCompositingMode(0);
    g.SetPixelOffsetMode(2);
    if (region) {
        PfRegion scaled(*region);
        if (scaled.Scale(1.0 / divisor, 1.0 / divisor))
            g.FillRegion(PfBrush::Solid(kPfBlack), scaled);
        return canvas;
    }
    const int left = static_cast<int>((grownW - static_cast<float>(sw)) * 0.5f);
    const int top = static_cast<int>((grownH - static_cast<float>(sh)) * 0.5f);
    const int marginX = static_cast<int>(static_cast<float>(sw) * 0.045f);
    const int marginY = static_cast<int>(static_cast<float>(sh) * 0.045f);
    const PfRectF dest{float(left + marginX), float(top + marginY), float(sw - 2 * marginX), float(sh - 2 * marginY)};
    // White is keyed out, black is remapped to white, and every other colour
    // becomes black with its alpha: the shape of the picture's coloured
    // parts, drawn black on the white canvas.
    PfColorMatrix black;
    for (auto& row : black.m)
        std::fill(row, row + 5, 0.0f);
    black.m[3][3] = 1;
    PfImageAttributes attributes;
    attributes.SetColorMatrix(black);
    attributes.SetColorKey(PfColor(0x00FFFFFFu), PfColor(0x00FFFFFFu));
    const PfColorMap map[] = {{kPfBlack, kPfWhite}};
    attributes.SetRemapTable(map);
    g.DrawImage(*picture, dest, PfRect{0, 0, picture->Width(), picture->Height()}, &attributes);
    return canvas;
}
