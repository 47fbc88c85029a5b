/*
 * Warps a picture onto a quadrangle backwards: for each pixel of the destination box an inverse
 * map says which point of the source's unit square lands there, and the nearest source pixel is
 * copied. WarpBitmapToQuad drives this: it orders the corners, turns away shapes it cannot warp,
 * has CreateDibFromBitmap lay the source out as a packed block, fills a second block and loads
 * that one back as a bitmap. The two QuadMap classes are interchangeable there and are fixed once
 * built. The header readers all go through BitCountOf, whose header size of 0 marks a block they
 * cannot read.
 */
#include "photo/effects/QuadWarp.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "photo/effects/LineCaps.h"
#include "platform/PfByteOrder.h"
#include "platform/PfImage.h"

namespace {

// In the warp these are positions relative to the box's left and top edge; BilinearMap also uses
// the type for plain difference vectors.
struct Corner {
    double x, y;
};

// Maps a destination point to the unit square of the source, or false when
// the point lies outside the quadrangle.
class QuadMap {
public:
    virtual ~QuadMap() = default;
    // u and v may already be written when the answer is false, so a caller may use them only after
    // true.
    virtual bool ToSquare(double px, double py, double& u, double& v) const = 0;
};

// The projective map of the unit square onto the quadrangle, inverted.
class PerspectiveMap : public QuadMap {
public:
    // The corners go round the square: q[0] is (0, 0), q[1] is (1, 0), q[2] is (1, 1) and q[3] is
    // (0, 1). Another order would fold or mirror the picture.
    explicit PerspectiveMap(const Corner q[4])
    {
        const double sx = q[0].x - q[1].x + q[2].x - q[3].x, sy = q[0].y - q[1].y + q[2].y - q[3].y;
        double a, b, c, d, e, f, g = 0, h = 0;
        // Both sums are zero for a parallelogram, which needs no perspective terms. For (0,0),
        // (4,0), (5,3), (1,3) sx is 0 - 4 + 5 - 1 = 0 and sy is 0 - 0 + 3 - 3 = 0, so g and h stay
        // 0 and the map is affine.
        if (sx == 0 && sy == 0) {
            a = q[1].x - q[0].x, b = q[2].x - q[1].x, c = q[0].x;
            d = q[1].y - q[0].y, e = q[2].y - q[1].y, f = q[0].y;
        } else {
            const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x, dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
            const double det = dx1 * dy2 - dx2 * dy1;
            // With a zero determinant g and h keep their 0, and the map is then the affine one
            // through corners 0, 1 and 3.
            if (det != 0) {
                g = (sx * dy2 - dx2 * sy) / det;
                h = (dx1 * sy - sx * dy1) / det;
            }
            a = q[1].x - q[0].x + g * q[1].x, b = q[3].x - q[0].x + h * q[3].x, c = q[0].x;
            d = q[1].y - q[0].y + g * q[1].y, e = q[3].y - q[0].y + h * q[3].y, f = q[0].y;
        }
        // The adjugate of [[a b c] [d e f] [g h 1]].
        m_inv[0] = e - f * h, m_inv[1] = c * h - b, m_inv[2] = b * f - c * e;
        m_inv[3] = f * g - d, m_inv[4] = a - c * g, m_inv[5] = c * d - a * f;
        m_inv[6] = d * h - e * g, m_inv[7] = b * g - a * h, m_inv[8] = a * e - b * d;
    }

    bool ToSquare(double px, double py, double& u, double& v) const override
    {
        const double w = m_inv[6] * px + m_inv[7] * py + m_inv[8];
        // The division below needs a non-zero w; where w is 0 the point has no finite place in the
        // square.
        if (w == 0 || !std::isfinite(w))
            return false;
        // The matrix was never divided by its determinant. That factor sits in the numerator and
        // in w alike, so it cancels here.
        u = (m_inv[0] * px + m_inv[1] * py + m_inv[2]) / w;
        v = (m_inv[3] * px + m_inv[4] * py + m_inv[5]) / w;
        // The ranges are half open, so u times the width stays below the width. A NaN fails the
        // comparisons and counts as outside.
        return u >= 0 && u < 1 && v >= 0 && v < 1;
    }

private:
    double m_inv[9];
};

// The bilinear map (1−u)(1−v)P0 + u(1−v)P1 + uvP2 + (1−u)vP3, inverted by
// solving its quadratic.
class BilinearMap : public QuadMap {
public:
    explicit BilinearMap(const Corner q[4]) : m_p0(q[0])
    {
        // With e = P1 - P0, f = P3 - P0 and g = P0 - P1 + P2 - P3 the map reads P0 + u·e + v·f +
        // uv·g.
        m_e = {q[1].x - q[0].x, q[1].y - q[0].y};
        m_f = {q[3].x - q[0].x, q[3].y - q[0].y};
        m_g = {q[0].x - q[1].x + q[2].x - q[3].x, q[0].y - q[1].y + q[2].y - q[3].y};
    }

    bool ToSquare(double px, double py, double& u, double& v) const override
    {
        const Corner hv{px - m_p0.x, py - m_p0.y};
        // Writing hv - v·f = u·(e + v·g) and crossing both sides with e + v·g removes u and leaves
        // k2·v² + k1·v + k0 = 0.
        const double k2 = Cross(m_g, m_f);
        const double k1 = Cross(m_e, m_f) + Cross(hv, m_g);
        const double k0 = Cross(hv, m_e);
        // The equation is linear when g is zero or parallel to f, and dividing by 2·k2 would fail.
        // For a 4 × 2 rectangle and the point (1, 1), k2 = 0, k1 = 8 and k0 = -4, so v = 0.5, and
        // USolve gives u = 1 / 4.
        if (std::fabs(k2) < 1e-9) {
            if (k1 == 0)
                return false;
            v = -k0 / k1;
            return USolve(hv, v, u) && Inside(u, v);
        }
        const double disc = k1 * k1 - 4 * k0 * k2;
        if (disc < 0)
            return false;
        const double root = std::sqrt(disc);
        // Of the two roots, the first that puts both u and v in the square is taken; a root
        // outside it belongs to the surface's continuation beyond the quadrangle.
        for (double sign : {-1.0, 1.0}) {
            v = (-k1 + sign * root) / (2 * k2);
            if (USolve(hv, v, u) && Inside(u, v))
                return true;
        }
        return false;
    }

private:
    static double Cross(const Corner& a, const Corner& b) { return a.x * b.y - a.y * b.x; }
    static bool Inside(double u, double v) { return u >= 0 && u < 1 && v >= 0 && v < 1; }
    bool USolve(const Corner& hv, double v, double& u) const
    {
        const double dx = m_e.x + m_g.x * v, dy = m_e.y + m_g.y * v;
        // Either coordinate gives u; dividing by the larger component loses less precision. If dx
        // wins and is 0, dy is 0 too and u cannot be found.
        if (std::fabs(dx) >= std::fabs(dy)) {
            if (dx == 0)
                return false;
            u = (hv.x - m_f.x * v) / dx;
        } else {
            u = (hv.y - m_f.y * v) / dy;
        }
        return std::isfinite(u);
    }

    Corner m_p0, m_e{}, m_f{}, m_g{};
};

// Reads the bit count at offset 10 of a core header or 14 of an information header, after checking
// that the block holds the whole header. headerSize stays 0 otherwise.
uint16_t BitCountOf(std::span<const uint8_t> dib, uint32_t& headerSize)
{
    headerSize = 0;
    if (dib.size() < 4)
        return 0;
    const uint32_t size = PfGetLe32(dib.data());
    if (size == kPfDibCoreHeaderSize && dib.size() >= kPfDibCoreHeaderSize) {
        headerSize = size;
        return PfGetLe16(dib.data() + 10);
    }
    if (size == kPfDibInfoHeaderSize && dib.size() >= kPfDibInfoHeaderSize) {
        headerSize = size;
        return PfGetLe16(dib.data() + 14);
    }
    return 0;
}

} // namespace

bool SetupDibHeader(PfDibInfoHeader& header, int width, int height, int bitsPerPixel)
{
    header = PfDibInfoHeader{};
    header.biSize = kPfDibInfoHeaderSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = bitsPerPixel <= 1 ? 1 : bitsPerPixel <= 4 ? 4 : bitsPerPixel <= 8 ? 8 : 24;
    // In 64 bits: a huge width times 24 bits overflows 32.
    const uint64_t size = PfDibRowBytes(width, header.biBitCount) * static_cast<uint64_t>(std::max(height, 0));
    if (size > UINT32_MAX)
        return false;
    header.biSizeImage = static_cast<uint32_t>(size);
    return true;
}

uint32_t DibColorCount(std::span<const uint8_t> dib)
{
    uint32_t headerSize = 0;
    const uint16_t bits = BitCountOf(dib, headerSize);
    // Only the information header has a colours-used field, at offset 32. A non-zero value there
    // overrides the number that follows from the bit count.
    if (headerSize == kPfDibInfoHeaderSize) {
        const uint32_t used = PfGetLe32(dib.data() + 32);
        if (used != 0)
            return used;
    }
    switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

uint64_t DibPaletteBytes(std::span<const uint8_t> dib)
{
    uint32_t headerSize = 0;
    BitCountOf(dib, headerSize);
    // For an unreadable header the colour count is already 0, so the entry size chosen here does
    // not matter.
    return uint64_t{DibColorCount(dib)} * (headerSize == kPfDibCoreHeaderSize ? 3 : 4);
}

uint64_t DibPixelBits(std::span<const uint8_t> dib)
{
    uint32_t headerSize = 0;
    BitCountOf(dib, headerSize);
    if (headerSize == 0)
        return 0;
    // An 8-bit information header with no colours-used value gives 40 + 256 × 4 = 1064; a 24-bit
    // one without a table gives 40.
    return headerSize + DibPaletteBytes(dib);
}

std::vector<uint8_t> CreateDibFromBitmap(const PfBitmap* bitmap)
{
    if (!bitmap)
        return {};
    PfDibInfoHeader header;
    if (!SetupDibHeader(header, bitmap->Width(), bitmap->Height(), bitmap->BitsPerPixel()))
        return {};
    std::vector<uint8_t> dib(kPfDibInfoHeaderSize + header.biSizeImage, 0);
    PfWriteDibInfoHeader(header, dib.data());
    const uint64_t row = PfDibRowBytes(bitmap->Width(), 24);
    bitmap->Flush();
    for (int y = 0; y < bitmap->Height(); ++y) {
        // Rows are stored bottom-up, so the picture's top row goes last in the block.
        uint8_t* out = dib.data() + kPfDibInfoHeaderSize + (bitmap->Height() - 1 - y) * row;
        for (int x = 0; x < bitmap->Width(); ++x) {
            const PfColor c = bitmap->GetPixel(x, y);
            out[3 * x] = c.B(), out[3 * x + 1] = c.G(), out[3 * x + 2] = c.R();
        }
    }
    return dib;
}

PfBitmapHandle WarpBitmapToQuad(PfWindow* /*window*/, PfBitmapHandle source, int x0, int y0, int x1, int y1, int x2,
    int y2, int x3, int y3, bool bilinear)
{
    // The box in 64 bits: corners far apart overflow 32.
    const int64_t right = std::max(x1, x2), bottom = std::max(y2, y3);
    const int64_t left = std::min(x0, x3), top = std::min(y0, y1);
    const int64_t boxWidth = right - left, boxHeight = bottom - top;
    Corner q[4] = {{double(x0 - left), double(y0 - top)}, {double(x1 - left), double(y1 - top)},
        {double(x2 - left), double(y2 - top)}, {double(x3 - left), double(y3 - top)}};
    // Swaps also when the two coordinates are equal, since keep comes from a strict comparison.
    // The calls below must stay in this order: first left and right within the upper and lower
    // pair, then top and bottom on each side.
    auto order = [&q](int a, int b, bool keep) {
        if (!keep)
            std::swap(q[a], q[b]);
    };
    order(0, 1, q[0].x < q[1].x);
    order(3, 2, q[3].x < q[2].x);
    order(0, 3, q[0].y < q[3].y);
    order(1, 2, q[1].y < q[2].y);
    if (!source)
        return nullptr;
    // The convexity test sees the ordered corners back in the corner frame.
    auto ix = [&](int i) { return static_cast<int>(q[i].x + left); };
    auto iy = [&](int i) { return static_cast<int>(q[i].y + top); };
    if (!IsConvexQuad(ix(0), iy(0), ix(1), iy(1), ix(2), iy(2), ix(3), iy(3)))
        return source;
    // A box no bitmap may have gives no destination: the caller keeps its
    // picture rather than a box of white or a huge allocation.
    if (!PfBitmap::SizeAllowed(boxWidth, boxHeight))
        return source;
    const std::vector<uint8_t> sourceDib = CreateDibFromBitmap(source.get());
    if (sourceDib.empty())
        return source;
    const int sw = source->Width(), sh = source->Height();
    const int dw = static_cast<int>(boxWidth), dh = static_cast<int>(boxHeight);
    PfDibInfoHeader header;
    if (!SetupDibHeader(header, dw, dh, source->BitsPerPixel()))
        return source;
    // Filling with 255 makes the 24-bit pixels white beforehand, so the loop can simply skip
    // points outside the quadrangle. The header bytes are written over this fill.
    std::vector<uint8_t> dib(kPfDibInfoHeaderSize + header.biSizeImage, 255);
    PfWriteDibInfoHeader(header, dib.data());
    // The vertical swaps can upset the left-to-right order made before them, so it is tested
    // again; if it no longer holds, nothing is sampled.
    if (q[0].x < q[1].x && q[3].x < q[2].x) {
        const PerspectiveMap perspective(q);
        const BilinearMap bilinearMap(q);
        const QuadMap& map = bilinear ? static_cast<const QuadMap&>(bilinearMap) : perspective;
        const uint64_t srcRow = PfDibRowBytes(sw, 24), dstRow = PfDibRowBytes(dw, 24);
        const uint8_t* src = sourceDib.data() + DibPixelBits(sourceDib);
        uint8_t* dst = dib.data() + DibPixelBits(dib);
        for (int y = 0; y < dh; ++y) {
            uint8_t* out = dst + uint64_t(dh - 1 - y) * dstRow;
            for (int x = 0; x < dw; ++x) {
                double u = 0, v = 0;
                // Adding 0.5 asks for the pixel's centre; its corner would shift the sampling by
                // half a pixel.
                if (!map.ToSquare(x + 0.5, y + 0.5, u, v))
                    continue;
                // Cutting the fraction picks the source pixel the point falls in: u = 0.257 in a
                // picture 100 wide gives column 25.
                const int sx = std::min(sw - 1, static_cast<int>(u * sw));
                const int sy = std::min(sh - 1, static_cast<int>(v * sh));
                std::memcpy(out + 3 * x, src + uint64_t(sh - 1 - sy) * srcRow + 3 * sx, 3);
            }
        }
    }
    PfImage image;
    if (image.LoadBmp(dib) != PfBmpStatus::Ok)
        return source;
    PfBitmapHandle result = PfBitmap::FromImage(image, PfPixelFormat::Rgb24);
    // The moves are spelled out because a conditional expression does not get the implicit move of
    // a plain return.
    return result ? std::move(result) : std::move(source);
}
