// Painting DIB blocks into a target's pixels: placement, recolouring to the
// colour scheme, the pushed, checked, disabled and transparent looks, the
// plain and stretching blits and the bitmap's own drawing. The raster
// operations of the looks are loops over the target's pixels.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "core/render/KtBitmap.h"
#include "platform/PfByteOrder.h"
#include "platform/PfDrawTarget.h"

namespace {

// Draws DIB blocks pixel by pixel into a target's 32-bit words. Open checks a block and points a
// Source at its rows, Table fills the colour lookup, Pixels holds the target's memory and clip box
// until it is destroyed, and Stretch or StretchCopy carries the pixels across. DibPaint adds
// recolouring, placement and the looks to that path; the bitmap's own drawing ends in
// DibStretchBlt. The scheme colours are one shared set that DibPaint, CreateMask and DrawBitmap
// read, so they have to be set before painting.
KtBitmap::PaintColours g_colours;

// A PfColorRef holds red in its low byte and blue in bits 16 to 23, so kNavy, 0x800000, is blue
// 128 and not red.
constexpr PfColorRef kLightGrey = 0xC0C0C0, kMagenta = 0xFF00FF, kWhite = 0xFFFFFF, kGrey = 0x808080,
                     kBlack = 0, kNavy = 0x800000, kGreen = 0x00FF00;

PfColorRef Ref(uint8_t r, uint8_t g, uint8_t b) { return PfColorRef(r) | PfColorRef(g) << 8 | PfColorRef(b) << 16; }
int R(PfColorRef c) { return int(c & 0xFF); }
int G(PfColorRef c) { return int((c >> 8) & 0xFF); }
int B(PfColorRef c) { return int((c >> 16) & 0xFF); }

PfColorRef Lighten(PfColorRef c)
{
    // Maps 0 to 63 and 255 to 254, so the result fits a byte without clamping.
    auto l = [](int x) { return uint8_t(x * 3 / 4 + 63); };
    return Ref(l(R(c)), l(G(c)), l(B(c)));
}

// One colour-table entry recoloured for the mode.
PfColorRef Recolour(PfColorRef e, unsigned mode, uint32_t flags, uint32_t colour, const KtBitmap::PaintColours& pc)
{
    const bool magentaKey = (flags & KtBitmap::kPaintMagentaKey) != 0;
    const PfColorRef key = magentaKey ? kMagenta : kLightGrey;
    // The flat two-tone look of mode 0x90 uses the caller's colour when there is one and the bar
    // face otherwise.
    const PfColorRef fill = colour == KtBitmap::kNoColour ? pc.barFace : colour;
    switch (mode) {
    case 0x20: return e == kWhite ? pc.tooltip : e;
    case 0x90:
        // The sum splits light from dark at about two thirds of full brightness: a grey of 171
        // sums to 513 and takes the fill, while one of 170 sums to 510 and becomes shadow.
        if (e == kLightGrey || (magentaKey && e == kMagenta) || R(e) + G(e) + B(e) > 512)
            return fill;
        return pc.buttonShadow;
    case 0x60:
    case 0x70:
        if ((mode == 0x70 && e == kWhite) || (mode == 0x60 && (e == kLightGrey || e == kGreen)))
            return pc.sheet;
        // An entry that already has the sheet's colour would vanish against it, so it is inverted.
        // On a white sheet, a white entry in mode 0x60 turns black.
        if (e == pc.sheet)
            return Ref(uint8_t(255 - R(e)), uint8_t(255 - G(e)), uint8_t(255 - B(e)));
        return e;
    default: break;
    }
    PfColorRef out;
    // The key entry stands for the background. A colour from the caller replaces it in whatever
    // mode reaches this point; without one, the mode picks the scheme colour.
    if (e == key) {
        if (colour != KtBitmap::kNoColour) {
            out = colour;
        } else {
            switch (mode) {
            case 0x10:
            case 0xA0: out = pc.barFace; break;
            case 0x30: out = pc.window; break;
            case 0x40: out = pc.highlight; break;
            case 0x50: out = pc.menu; break;
            case 0xB0: out = pc.accent1; break;
            case 0xC0: out = pc.accent2; break;
            case 0x80: out = e; break;
            default: out = kBlack; break;
            }
        }
    } else if (e == kGrey) {
        out = pc.buttonShadow;
    } else if (e == kWhite) {
        out = pc.buttonHighlight;
    } else if (e == kBlack) {
        // Navy is changed to white just where the bar face is black, since it would hardly show
        // there.
        out = pc.buttonText;
    } else if (e == kNavy && pc.barFace == kBlack) {
        out = kWhite;
    } else {
        out = e;
    }
    if (mode == 0xA0 && e != kLightGrey)
        out = Lighten(out);
    return out;
}

// A DIB block read for painting: its header, its pixel rows, and the colours
// of its pixel values.
struct Source {
    PfDibInfoHeader h;
    const uint8_t* rows = nullptr;
    size_t stride = 0;
    std::array<PfColorRef, 256> table{};
    // A 32-bit block's fourth bytes are its pixels' coverage, unless they are
    // all zero: the older form, in which every pixel is opaque.
    bool alpha = false;

    // Rows are stored bottom-up, so the top row is the last one in memory: with a height of 4,
    // Row(0) is rows + 3 * stride. Open refuses heights of zero or less, which keeps this in range
    // for y from 0 to biHeight - 1.
    const uint8_t* Row(int y) const { return rows + size_t(h.biHeight - 1 - y) * stride; }
    // (x, y) from the top-left, inside the DIB.
    PfColorRef At(int x, int y) const { return At(Row(y), x); }
    PfColorRef At(const uint8_t* row, int x) const
    {
        switch (h.biBitCount) {
        // The leftmost pixel sits in the top bit. For x = 10 this takes byte 1 and shifts it right
        // by 5.
        case 1: return table[(row[x >> 3] >> (7 - (x & 7))) & 1];
        // An even x is the high half of its byte and an odd x the low half.
        case 4: return table[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        case 8: return table[row[x]];
        case 16: {
            const unsigned v = PfGetLe16(row + 2 * x);
            // Widens five bits to eight by repeating the top bits at the bottom, so that 0 stays 0
            // and 31 becomes 255; a plain shift would stop at 248.
            auto f = [](unsigned c) { return uint8_t((c << 3) | (c >> 2)); };
            return Ref(f((v >> 10) & 31), f((v >> 5) & 31), f(v & 31));
        }
        case 24: return Ref(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
        default: return Ref(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        }
    }
    uint8_t Alpha(const uint8_t* row, int x) const { return alpha ? row[4 * x + 3] : uint8_t(255); }
};

// Needs a Source that Open has filled. It stops at the first nonzero fourth byte, so a block with
// none is read to its end. DibPaint stores the answer in the Source's alpha; the plain blits leave
// that false and ignore coverage.
bool AnyAlpha(const Source& s)
{
    if (s.h.biBitCount != 32)
        return false;
    for (int y = 0; y < s.h.biHeight; ++y) {
        const uint8_t* row = s.Row(y);
        for (int x = 0; x < s.h.biWidth; ++x)
            if (row[4 * x + 3] != 0)
                return true;
    }
    return false;
}

// The pixels of a DIB block; false for one that does not hold them.
bool Open(const std::vector<uint8_t>& dib, Source& s)
{
    auto h = PfReadDibInfoHeader(dib);
    // Top-down and compressed blocks are turned away here, so Row and At can count on bottom-up,
    // uncompressed rows.
    if (!h || h->biWidth <= 0 || h->biHeight <= 0 || h->biCompression != 0)
        return false;
    const unsigned bits = h->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    s.h = *h;
    s.stride = size_t(PfDibRowBytes(h->biWidth, int(bits)));
    // The rows start after the header and the palette. A direct-colour block may carry a palette
    // too when its header states a colour count, so it is counted at all depths.
    const size_t at = kPfDibInfoHeaderSize + size_t(KtBitmap::DibPaletteSize(dib));
    // The first test has to come before the subtraction, which is unsigned and would wrap to a
    // huge size if the palette ran past the end of the block.
    if (at > dib.size() || s.stride * size_t(h->biHeight) > dib.size() - at)
        return false;
    // The rows point into the caller's vector, which must outlive the Source and not be resized
    // meanwhile.
    s.rows = dib.data() + at;
    return true;
}

// The colour table of a header block (Windows form) into a lookup table.
void Table(std::span<const uint8_t> info, std::array<PfColorRef, 256>& table)
{
    // Pixel values beyond the stated or stored entries read as black, because the whole table is
    // cleared first.
    table.fill(0);
    // A header can state up to 65535 colours, but the lookup table holds 256.
    const int n = std::min(KtBitmap::DibNumColors(info), 256);
    for (int i = 0; i < n; ++i) {
        const size_t at = kPfDibInfoHeaderSize + 4 * size_t(i);
        if (at + 3 > info.size())
            break;
        table[size_t(i)] = Ref(info[at + 2], info[at + 1], info[at]);
    }
}

// The target's pixels, cut to its clip box.
struct Pixels {
    PfDrawTarget& t;
    uint8_t* data;
    size_t stride;
    PfRect clip;
    // Opens the target's pixels for as long as the object lives. Pass it by reference: a copy
    // would call EndPixels a second time.
    explicit Pixels(PfDrawTarget& target) : t(target), data(target.BeginPixels()), stride(size_t(target.Stride()))
    {
        const PfRect c = target.ClipBox();
        const int x0 = std::max(0, c.x), y0 = std::max(0, c.y);
        const int x1 = std::min(target.Width(), c.Right()), y1 = std::min(target.Height(), c.Bottom());
        // A clip box wholly outside the target gives an extent of 0, not a negative one, so the
        // loops over it do nothing.
        clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    ~Pixels()
    {
        // A target without pixels gives null data, and EndPixels is then not called. Callers test
        // data before they touch a pixel.
        if (data)
            t.EndPixels();
    }
    bool Inside(int64_t x, int64_t y) const
    {
        return x >= clip.x && y >= clip.y && x < clip.Right() && y < clip.Bottom();
    }
    // Does no bounds check. Callers either test Inside first or loop within the clip box.
    uint32_t& At(int64_t x, int64_t y) { return *reinterpret_cast<uint32_t*>(data + size_t(y) * stride + size_t(x) * 4); }
    PfColorRef Get(int64_t x, int64_t y)
    {
        // The target's word has red in bits 16 to 23 and blue in the low byte, the reverse of
        // PfColorRef, so Get and Set swap the two.
        const uint32_t v = At(x, y);
        return Ref(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v));
    }
    void Set(int64_t x, int64_t y, PfColorRef c)
    {
        At(x, y) = 0xFF000000u | uint32_t(R(c)) << 16 | uint32_t(G(c)) << 8 | uint32_t(B(c));
    }
    // c laid over the pixel with coverage a (0 leaves it, 255 replaces it).
    void Blend(int64_t x, int64_t y, PfColorRef c, uint8_t a)
    {
        if (a == 0)
            return;
        if (a == 255) {
            Set(x, y, c);
            return;
        }
        const PfColorRef d = Get(x, y);
        // The added 127 rounds to the nearest value instead of down: 255 over 0 at coverage 128
        // gives (32640 + 127) / 255 = 128.
        auto mix = [a](int s, int t) { return uint8_t((s * a + t * (255 - a) + 127) / 255); };
        Set(x, y, Ref(mix(R(c), R(d)), mix(G(c), G(d)), mix(B(c), B(d))));
    }
};

// Visits each destination pixel of (x, y, w, h) inside the target with the
// source pixel nearest to it and its coverage (source rectangle sx, sy, sw,
// sh, cut to the DIB).
template <typename F>
void Stretch(Pixels& px, int64_t x, int64_t y, int64_t w, int64_t h, const Source& s, int64_t sx, int64_t sy,
             int64_t sw, int64_t sh, F put)
{
    if (!px.data || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    // The destination is trimmed to the clip box before any pixel is visited, while i and j still
    // count from its untrimmed corner. That keeps the scale unchanged at a clipped edge: with x =
    // -10 and the clip starting at 0, i starts at 10.
    const int64_t j0 = std::max<int64_t>(0, px.clip.y - y), j1 = std::min<int64_t>(h, px.clip.Bottom() - y);
    const int64_t i0 = std::max<int64_t>(0, px.clip.x - x), i1 = std::min<int64_t>(w, px.clip.Right() - x);
    if (i0 >= i1 || j0 >= j1)
        return;
    // The source column of every destination column, -1 outside the DIB.
    std::vector<int> columns(size_t(i1 - i0));
    for (int64_t i = i0; i < i1; ++i) {
        // Integer division picks the source column. Four columns stretched to eight give 0, 0, 1,
        // 1, 2, 2, 3, 3. The product is taken in 64 bits so that large extents do not overflow it.
        const int64_t col = sx + i * sw / w;
        columns[size_t(i - i0)] = col < 0 || col >= s.h.biWidth ? -1 : int(col);
    }
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t row = sy + j * sh / h;
        // Destination rows that fall outside the DIB are skipped, which leaves the target as it
        // was there.
        if (row < 0 || row >= s.h.biHeight)
            continue;
        const uint8_t* r = s.Row(int(row));
        for (int64_t i = i0; i < i1; ++i) {
            const int col = columns[size_t(i - i0)];
            if (col >= 0)
                put(x + i, y + j, s.At(r, col), s.Alpha(r, col));
        }
    }
}

// The plain copy of Stretch, row by row in the target's words: what most
// painting is, so kept free of per-pixel calls.
void StretchCopy(Pixels& px, int64_t x, int64_t y, int64_t w, int64_t h, const Source& s, int64_t sx, int64_t sy,
                 int64_t sw, int64_t sh)
{
    const unsigned bits = s.h.biBitCount;
    // Depths of 1, 4 and 16 bits have no fast loop here and go through Stretch, with the coverage
    // dropped.
    if (bits != 8 && bits != 24 && bits != 32) {
        Stretch(px, x, y, w, h, s, sx, sy, sw, sh, [&](int64_t tx, int64_t ty, PfColorRef c, uint8_t) {
            px.Set(tx, ty, c);
        });
        return;
    }
    if (!px.data || w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return;
    const int64_t j0 = std::max<int64_t>(0, px.clip.y - y), j1 = std::min<int64_t>(h, px.clip.Bottom() - y);
    const int64_t i0 = std::max<int64_t>(0, px.clip.x - x), i1 = std::min<int64_t>(w, px.clip.Right() - x);
    if (i0 >= i1 || j0 >= j1)
        return;
    // Byte offsets of the source columns in a row, -1 outside the DIB.
    const int64_t bpp = bits / 8;
    std::vector<int64_t> columns(size_t(i1 - i0));
    for (int64_t i = i0; i < i1; ++i) {
        const int64_t col = sx + i * sw / w;
        columns[size_t(i - i0)] = col < 0 || col >= s.h.biWidth ? -1 : col * bpp;
    }
    // Table colours are turned into target words once, so the 8-bit loop is just a lookup. The
    // words have the same layout as those Set writes.
    uint32_t words[256];
    for (int k = 0; k < 256; ++k) {
        const PfColorRef c = s.table[size_t(k)];
        words[k] = 0xFF000000u | uint32_t(R(c)) << 16 | uint32_t(G(c)) << 8 | uint32_t(B(c));
    }
    for (int64_t j = j0; j < j1; ++j) {
        const int64_t row = sy + j * sh / h;
        if (row < 0 || row >= s.h.biHeight)
            continue;
        const uint8_t* r = s.Row(int(row));
        // Points at the first visible pixel of the row. The range i0 to i1 was cut to the clip
        // box, so the n words written from here stay inside the target.
        uint32_t* out = &px.At(x + i0, y + j);
        const int64_t* col = columns.data();
        const int64_t n = i1 - i0;
        if (bits == 8) {
            for (int64_t i = 0; i < n; ++i)
                if (col[i] >= 0)
                    out[i] = words[r[col[i]]];
        } else {
            for (int64_t i = 0; i < n; ++i)
                if (col[i] >= 0) {
                    const uint8_t* p = r + col[i];
                    out[i] = 0xFF000000u | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[0]);
                }
        }
    }
}

void Rop(Pixels& px, int64_t x, int64_t y, int64_t w, int64_t h, uint32_t rop)
{
    if (!px.data)
        return;
    for (int64_t j = std::max<int64_t>(y, px.clip.y); j < std::min<int64_t>(y + h, px.clip.Bottom()); ++j)
        for (int64_t i = std::max<int64_t>(x, px.clip.x); i < std::min<int64_t>(x + w, px.clip.Right()); ++i) {
            // Three operations are known: fill with black, fill with white and invert. Any other
            // code leaves the pixels alone. Inverting twice brings back the old colour, as
            // 0x0000FF becomes 0xFFFF00 and then 0x0000FF again.
            if (rop == 0x000042)
                px.Set(i, j, kBlack);
            else if (rop == 0xFF0062)
                px.Set(i, j, kWhite);
            else if (rop == 0x550009)
                px.Set(i, j, px.Get(i, j) ^ 0xFFFFFF);
        }
}

// The largest mask made. CreateMask and DibPaint both clamp to it, so the checked pattern and the
// disabled look reach at most the first 52 columns and 51 rows of a picture.
constexpr int kMaskWidth = 52, kMaskHeight = 51;

} // namespace

// The set is kept without a lock. DibPaint copies it at its start but CreateMask reads the shared
// one, so it must not change during a paint.
void KtBitmap::SetPaintColours(const PaintColours& colours) { g_colours = colours; }
KtBitmap::PaintColours KtBitmap::GetPaintColours() { return g_colours; }

bool KtBitmap::InitDibGlobals() { return true; }

void KtBitmap::DibFreeGlobals()
{
    // The painter draws straight into its target's pixels and keeps no work
    // bitmaps or brushes between calls, so there is nothing to release.
}

KtDibSize KtBitmap::AutoSize(const PfDrawTarget* target, KtDibSize image, KtDibSize box)
{
    if (image.cx <= 0 || image.cy <= 0 || box.cx <= 0 || box.cy <= 0)
        return {};
    // Without a target both resolutions count as 96, which selects the whole-number scaling below.
    const int resX = target ? target->LogPixelsX() : 96;
    const int resY = target ? target->LogPixelsY() : 96;
    if (resX == resY || resY <= 0) {
        // Enlarges by whole multiples, so that each source pixel covers an equal block. A 16 x 16
        // image in a 50 x 40 box gets min(3, 2) = 2 and becomes 32 x 32.
        if (image.cx < box.cx && image.cy < box.cy) {
            const int factor = std::min(box.cx / image.cx, box.cy / image.cy);
            return {image.cx * factor, image.cy * factor};
        }
        // Shrinks by a whole divisor large enough for both sides: 100 x 50 in a 60 x 60 box gives
        // max(2, 1) = 2, so 50 x 25.
        const int divisor = std::max(image.cx / box.cx + 1, image.cy / box.cy + 1);
        return {image.cx / divisor, image.cy / divisor};
    }
    // With unequal resolutions the picture keeps its shape on paper, not in dots. One side fills
    // the box and the other follows: at 200 by 100 dots per inch, a square image in a 100 x 100
    // box becomes 100 x 50 dots, half an inch each way.
    const double a = double(resX) / double(resY);
    const double r = double(image.cx) / double(image.cy);
    KtDibSize out = box;
    if ((double(box.cx) / double(box.cy)) / a < r)
        out.cy = int(double(box.cx) / (a * r));
    else
        out.cx = int(a * r * double(box.cy));
    return out;
}

std::vector<uint8_t> KtBitmap::CreateMask(const std::vector<uint8_t>& dib, const std::vector<uint8_t>* colours,
                                          int srcX, int srcY, int srcWidth, int srcHeight, int width, int height,
                                          bool highlight, bool shrink)
{
    // Just the buffer is clamped. Sampling below still divides by the full width and height, so a
    // large picture gives a mask of its top-left part at the painted scale, not a shrunken whole.
    const int w = std::clamp(width, 0, kMaskWidth), h = std::clamp(height, 0, kMaskHeight);
    std::vector<uint8_t> mask(size_t(w) * size_t(h), 0);
    Source s;
    // A block that cannot be opened gives a mask of zeros at the clamped size, so callers can
    // still index it.
    if (!Open(dib, s) || w == 0 || h == 0 || srcWidth <= 0 || srcHeight <= 0)
        return mask;
    Table(colours ? std::span<const uint8_t>(*colours) : std::span<const uint8_t>(dib), s.table);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int64_t col = srcX + int64_t(i) * srcWidth / width, row = srcY + int64_t(j) * srcHeight / height;
            if (col < 0 || row < 0 || col >= s.h.biWidth || row >= s.h.biHeight)
                continue;
            const PfColorRef c = s.At(int(col), int(row));
            // 1 marks background: the bar face and, on request, the button highlight. The match is
            // exact, so the colours given must be the ones painted with.
            mask[size_t(j) * size_t(w) + size_t(i)] =
                c == g_colours.barFace || (highlight && c == g_colours.buttonHighlight) ? 1 : 0;
        }
    // A cell keeps its 1 if its upper-left neighbour is 1 as well. Going backwards reads that
    // neighbour before it is itself changed; going forwards would spread zeros along the diagonal.
    // Row and column 0 and the last two rows and columns are left as they were.
    if (shrink)
        for (int j = h - 4; j >= 0; --j)
            for (int i = w - 4; i >= 0; --i)
                mask[size_t(j + 1) * size_t(w) + size_t(i + 1)] &= mask[size_t(j) * size_t(w) + size_t(i)];
    return mask;
}

bool KtBitmap::DibPaint(PfDrawTarget& target, const std::vector<uint8_t>* dib, const PfRect* source,
                        const PfRect& dest, uint32_t flags, const std::vector<uint8_t>* colours, bool noPalette,
                        uint32_t colour)
{
    Source s;
    if (!dib || !Open(*dib, s))
        return false;
    s.alpha = AnyAlpha(s);
    const PaintColours pc = g_colours;
    unsigned mode = flags & kPaintModeMask;
    // On flat bars a disabled button is drawn in two tones by mode 0x90 instead of embossed. The
    // disabled flag is dropped so that the branch further down does not emboss it too.
    if (mode == 0x10 && (flags & kPaintDisabled) && pc.flatBars) {
        mode = 0x90;
        flags &= ~kPaintDisabled;
    }
    const unsigned bits = s.h.biBitCount;
    // The colours painted with: the caller's, the DIB's own or a recoloured copy.
    std::vector<uint8_t> copy;
    std::span<const uint8_t> chosen(*dib);
    // Recolouring works on colour tables, so it needs 8 bits or fewer. A table from the caller is
    // painted as given, except in mode 0x20, which starts again from the DIB's own colours.
    const bool recolour = bits <= 8 && mode != 0 && (mode == 0x20 || !colours);
    if (!recolour && colours && (mode == 0 || bits > 8 || mode != 0x20))
        chosen = *colours;
    if (recolour) {
        // The copy gets a full table, 16 entries at 4 bits, even if the DIB stores fewer. The
        // entries it lacks start as zeros and are recoloured as black.
        const size_t entries = size_t(1) << bits;
        copy.assign(kPfDibInfoHeaderSize + 4 * entries, 0);
        const size_t own = std::min(dib->size(), kPfDibInfoHeaderSize + size_t(DibPaletteSize(*dib)));
        std::copy(dib->begin(), dib->begin() + std::ptrdiff_t(std::min(own, copy.size())), copy.begin());
        // States the full count in the copied header; otherwise DibNumColors would go on reporting
        // the DIB's shorter one and Table would stop there.
        PfPutLe32(copy.data() + 32, uint32_t(entries));
        for (size_t i = 0; i < entries; ++i) {
            uint8_t* e = copy.data() + kPfDibInfoHeaderSize + 4 * i;
            const PfColorRef c = Recolour(Ref(e[2], e[1], e[0]), mode, flags, colour, pc);
            e[0] = uint8_t(B(c));
            e[1] = uint8_t(G(c));
            e[2] = uint8_t(R(c));
        }
        // This is a view of the copy, which must not be resized from here on.
        chosen = copy;
    }
    // Checks just that a palette can be made. A 16- or 32-bit block that states no colour count
    // has none, so such pictures need noPalette.
    if (!noPalette && DibCreateBIPalette(chosen).empty())
        return false;
    Table(chosen, s.table);

    const PfRect src = source ? *source : PfRect{0, 0, s.h.biWidth, s.h.biHeight};
    // In 64 bits: a caller's rectangle may reach past the int range.
    const int64_t sw = src.width, sh = src.height, ex = int64_t(src.x) + src.width, ey = int64_t(src.y) + src.height;
    const int64_t dw = dest.width, dh = dest.height;
    // The destination and source rectangles start at the source's own size. The placements below
    // change them, and the looks after that use whatever they have become.
    int64_t x = dest.x, y = dest.y, w = sw, h = sh, sx = src.x, sy = src.y, ssw = sw, ssh = sh;
    Pixels px(target);
    // A print or a recording holds no pixels to paint into.
    if (!px.data)
        return false;
    // A direct-colour picture with clear parts keeps its own colours in
    // every look (the colour modes recolour colour tables only); its clear
    // and partly clear pixels are laid over the target by their coverage.
    // With the magenta key, a direct-colour picture's magenta pixels are
    // clear too (a colour table's are recoloured above).
    const bool clearMagenta = (flags & kPaintMagentaKey) && bits > 8;
    auto copyPut = [&](int64_t tx, int64_t ty, PfColorRef c, uint8_t a) {
        if (clearMagenta && c == kMagenta)
            return;
        if (px.Inside(tx, ty))
            px.Blend(tx, ty, c, a);
    };
    switch (flags & kPaintPlaceMask) {
    case kPaintTiled:
        // Tiles start at the target's origin and step by the source's extent.
        // Tiles past the clip box are not visited, so that a huge
        // destination costs no more than the target holds.
        if (ex <= 0 || ey <= 0)
            return true;
        // Here dest gives just the limits for where a tile may start, so the last one can reach
        // past them: with a width of 100 and a step of 40, tiles start at 0, 40 and 80. Tiling
        // returns at once, so the pushed, checked and disabled looks do not apply to it.
        for (int64_t tx = 0; tx < std::min<int64_t>(dw, px.clip.Right()); tx += ex)
            for (int64_t ty = 0; ty < std::min<int64_t>(dh, px.clip.Bottom()); ty += ey)
                Stretch(px, tx, ty, sw, sh, s, sx, sy, sw, sh, copyPut);
        return true;
    case kPaintCentred:
        // A picture too wide is cropped on both sides, not scaled: 100 columns from 0 in a width
        // of 60 take sx = 20 and ssw = 60. A narrower one is moved in by half the spare width.
        // Rows are handled separately in the same way.
        if (dw < ex) {
            x = dest.x;
            w = dw;
            sx = src.x + (sw - dw) / 2;
            ssw = dw;
        } else {
            x = dest.x + (dw - sw) / 2;
        }
        if (dh < ey) {
            y = dest.y;
            h = dh;
            sy = src.y + (sh - dh) / 2;
            ssh = dh;
        } else {
            y = dest.y + (dh - sh) / 2;
        }
        break;
    case kPaintStretched:
        w = dw;
        h = dh;
        break;
    case kPaintFitted:
    case kPaintFittedCentred: {
        // AutoSize takes int sizes, so the 64-bit values are clamped first. A negative one becomes
        // 0, for which AutoSize returns an empty size.
        const KtDibSize f = AutoSize(&target, {int(std::clamp<int64_t>(ex, 0, INT32_MAX)), int(std::clamp<int64_t>(ey, 0, INT32_MAX))},
                                     {int(std::clamp<int64_t>(dw, 0, INT32_MAX)), int(std::clamp<int64_t>(dh, 0, INT32_MAX))});
        w = f.cx;
        h = f.cy;
        if ((flags & kPaintPlaceMask) == kPaintFittedCentred) {
            x = dest.x + (dw - w) / 2;
            y = dest.y + (dh - h) / 2;
        }
        break;
    }
    default: break;
    }

    // The mask has to be judged by the colours being painted: the recoloured copy, or the caller's
    // table, or null for the DIB's own.
    const std::vector<uint8_t>* table = !copy.empty() ? &copy : (chosen.data() == dib->data() ? nullptr : colours);
    auto maskAt = [&](std::vector<uint8_t>& mask, int64_t& mw, int64_t& mh) {
        // These clamps must match those in CreateMask, because mw is the row length used to index
        // the mask. The unclamped size is passed on, since the sampling scale depends on it.
        mw = std::clamp<int64_t>(w, 0, kMaskWidth);
        mh = std::clamp<int64_t>(h, 0, kMaskHeight);
        mask = CreateMask(*dib, table, int(sx), int(sy), int(ssw), int(ssh), int(std::clamp<int64_t>(w, 0, INT32_MAX)),
                          int(std::clamp<int64_t>(h, 0, INT32_MAX)), true, false);
    };
    // This branch comes first and returns, so a pushed or checked picture is not embossed even if
    // it is disabled too. A push moves the picture one pixel right and down.
    if (flags & (kPaintChecked | kPaintPushed)) {
        const int o = (flags & kPaintPushed) ? 1 : 0;
        Stretch(px, x + o, y + o, w, h, s, sx, sy, ssw, ssh, copyPut);
        if (flags & kPaintChecked) {
            // The checkerboard of highlight and face over the image's face
            // and highlight pixels; at the brush origin it is the highlight.
            std::vector<uint8_t> mask;
            int64_t mw, mh;
            maskAt(mask, mw, mh);
            for (int64_t j = 0; j < mh; ++j)
                for (int64_t i = 0; i < mw; ++i) {
                    const int64_t tx = x + o + i, ty = y + o + j;
                    if (!mask[size_t(j * mw + i)] || !px.Inside(tx, ty))
                        continue;
                    // Taking away the remainder ties the pattern to the picture: at x = 13 the
                    // first column gives u = 13 - 5 = 8, which is even. A push adds one to both u
                    // and v, so the sum stays even and the pattern moves along.
                    const int64_t u = tx - x % 8, v = ty - y % 8;
                    px.Set(tx, ty, ((u + v) & 1) == 0 ? pc.buttonHighlight : pc.barFace);
                }
        }
        return true;
    }
    if (flags & kPaintDisabled) {
        // Face and highlight pixels take the face colour; the others are
        // drawn as an embossed outline: highlight one pixel down and right,
        // then shadow in place. The image's own colours are not drawn.
        std::vector<uint8_t> mask;
        int64_t mw, mh;
        maskAt(mask, mw, mh);
        // Each mask pixel's coverage, sampled as the mask is.
        auto cover = [&](int64_t i, int64_t j) -> uint8_t {
            // Without coverage the mask cells are laid down whole. With it, clear parts of the
            // picture stay clear in the embossed look as well.
            if (!s.alpha)
                return 255;
            const int64_t col = sx + i * ssw / w, row = sy + j * ssh / h;
            if (col < 0 || row < 0 || col >= s.h.biWidth || row >= s.h.biHeight)
                return 255;
            return s.Alpha(s.Row(int(row)), int(col));
        };
        auto each = [&](int64_t ox, int64_t oy, bool where, PfColorRef c) {
            for (int64_t j = 0; j < mh; ++j)
                for (int64_t i = 0; i < mw; ++i)
                    if (bool(mask[size_t(j * mw + i)]) == where && px.Inside(x + ox + i, y + oy + j))
                        px.Blend(x + ox + i, y + oy + j, c, cover(i, j));
        };
        // The order matters. The highlight lies one pixel down and right and overlaps the outline
        // itself, so the shadow goes on last to cover it there.
        each(0, 0, true, pc.barFace);
        each(1, 1, false, pc.buttonHighlight);
        each(0, 0, false, pc.buttonShadow);
        return true;
    }
    // Recolour leaves light grey entries as they are in this mode unless the caller's colour
    // replaces them, so they can still be told apart here.
    if (mode == 0x80) {
        // Light grey pixels leave the target as it is.
        Stretch(px, x, y, w, h, s, sx, sy, ssw, ssh, [&](int64_t tx, int64_t ty, PfColorRef c, uint8_t a) {
            if (c != kLightGrey && px.Inside(tx, ty))
                px.Blend(tx, ty, c, a);
        });
        return true;
    }
    // Coverage and the magenta key need a decision at each pixel. All other pictures take the
    // plain copy below.
    if (s.alpha || clearMagenta) {
        Stretch(px, x, y, w, h, s, sx, sy, ssw, ssh, copyPut);
        return true;
    }
    StretchCopy(px, x, y, w, h, s, sx, sy, ssw, ssh);
    return true;
}

bool KtBitmap::DibBlt(PfDrawTarget& target, int x, int y, int width, int height, const std::vector<uint8_t>* dib,
                      int srcX, int srcY, uint32_t rop)
{
    Pixels px(target);
    if (!px.data)
        return false;
    // The raster operation counts just when there is no DIB; with one, the pixels are copied
    // whatever rop says.
    if (!dib) {
        Rop(px, x, y, width, height, rop);
        return true;
    }
    Source s;
    if (!Open(*dib, s))
        return false;
    Table(*dib, s.table);
    // srcY counts rows from the bottom of the DIB, as scan lines do.
    const int64_t top = int64_t(s.h.biHeight) - srcY - height;
    Stretch(px, x, y, width, height, s, srcX, top, width, height,
            [&](int64_t tx, int64_t ty, PfColorRef c, uint8_t) {
                if (px.Inside(tx, ty))
                    px.Set(tx, ty, c);
            });
    return true;
}

bool KtBitmap::DibStretchBlt(PfDrawTarget& target, int x, int y, int width, int height,
                             const std::vector<uint8_t>* dib, int srcX, int srcY, int srcWidth, int srcHeight,
                             uint32_t rop, bool grey)
{
    Pixels px(target);
    if (!px.data)
        return false;
    if (!dib) {
        Rop(px, x, y, width, height, rop);
        return true;
    }
    Source s;
    if (!Open(*dib, s))
        return false;
    Table(*dib, s.table);
    // -1 for both sides means the whole DIB. The source is settled first because a destination of
    // -1 takes its size from it, giving an unscaled copy. Unlike in DibBlt, srcY counts from the
    // top.
    if (srcWidth == -1 && srcHeight == -1) {
        srcWidth = s.h.biWidth;
        srcHeight = s.h.biHeight;
    }
    if (width == -1 && height == -1) {
        width = srcWidth;
        height = srcHeight;
    }
    // Depths of 1, 4 and 16 bits stay in colour even when grey is asked for.
    const bool toGrey = grey && (s.h.biBitCount == 8 || s.h.biBitCount == 24 || s.h.biBitCount == 32);
    // The grey is made on the way to the target; the caller's DIB stays in colour.
    Stretch(px, x, y, width, height, s, srcX, srcY, srcWidth, srcHeight,
            [&](int64_t tx, int64_t ty, PfColorRef c, uint8_t) {
                if (!px.Inside(tx, ty))
                    return;
                if (toGrey) {
                    // The weights add up to 1, so the result fits a byte. The fraction is cut off:
                    // pure red gives 76.5 and so 76.
                    const auto v = uint8_t(int(0.30 * R(c) + 0.59 * G(c) + 0.11 * B(c)));
                    c = Ref(v, v, v);
                }
                px.Set(tx, ty, c);
            });
    return true;
}

bool KtBitmap::StretchDraw(PfDrawTarget* target, const PfRect& rect) const
{
    const KtDib dib = GetDib();
    return target && dib && DibStretchBlt(*target, rect.x, rect.y, rect.width, rect.height, dib.get(), 0, 0, Width(), Height());
}

// The source size equals the rectangle's, so nothing is scaled. A larger bitmap is cropped at the
// right and bottom, and a smaller one leaves the rest of the rectangle untouched.
bool KtBitmap::Draw(PfDrawTarget* target, const PfRect& rect) const
{
    const KtDib dib = GetDib();
    return target && dib && DibStretchBlt(*target, rect.x, rect.y, rect.width, rect.height, dib.get(), 0, 0, rect.width, rect.height);
}

bool KtBitmap::Draw(PfDrawTarget* target, int x, int y) const
{
    const KtDib dib = GetDib();
    return target && dib && DibStretchBlt(*target, x, y, Width(), Height(), dib.get(), 0, 0, Width(), Height());
}

bool KtBitmap::DrawBitmap(PfDrawTarget* target, const PfRect& rect, PfColorRef key, long flags)
{
    if (!target || m_info.empty() || Width() <= 0 || Height() <= 0)
        return false;
    const PfColorRef window = g_colours.window;
    // The key colour is overwritten with the window colour through the bitmap's own addresses,
    // before the DIB is drawn. Up to 8 bits the table entries change, at 24 bits the pixels do,
    // and other depths are drawn as they are.
    if (flags & 0x80) {
        if (GetBitsPerPixel() <= 8) {
            uint8_t* c = GetClrTabAddress();
            // Limits the count to the 4-byte entries that m_info has room for, so a header stating
            // more does not lead past its end.
            const int n = std::min(NumColors(), int((m_info.size() - kPfDibInfoHeaderSize) / 4));
            for (int i = 0; i < n; ++i) {
                uint8_t* e = c + 4 * i;
                // The entry's stored word (blue in the low byte) against the key.
                if ((PfGetLe32(e) & 0xFFFFFF) == (key & 0xFFFFFF)) {
                    e[0] = uint8_t(B(window));
                    e[1] = uint8_t(G(window));
                    e[2] = uint8_t(R(window));
                }
            }
        } else if (GetBitsPerPixel() == 24) {
            for (int y = 0; y < Height(); ++y)
                for (int x = 0; x < Width(); ++x) {
                    uint8_t* p = GetPixelAddress(x, y);
                    if (p && Ref(p[2], p[1], p[0]) == key) {
                        p[0] = uint8_t(B(window));
                        p[1] = uint8_t(G(window));
                        p[2] = uint8_t(R(window));
                    }
                }
        }
    }
    PfRect out = rect;
    // Fits the bitmap into the rectangle with its proportions kept, by a fractional factor unlike
    // AutoSize's whole ones. A 200 x 100 bitmap in 100 x 100 gets 1 / max(2, 1) = 0.5 and is drawn
    // 50 high, 25 down from the top.
    if (flags & 0x500) {
        const double bw = Width(), bh = Height(), rw = rect.width, rh = rect.height;
        double factor;
        if (bw < rw && bh < rh)
            factor = std::min(rw / bw, rh / bh);
        else
            factor = 1.0 / std::max(bw / rw, bh / rh);
        const int fw = int(bw * factor), fh = int(bh * factor);
        out = {rect.x + std::max(0, (rect.width - fw) / 2), rect.y + std::max(0, (rect.height - fh) / 2), fw, fh};
        // The fill reaches one pixel past the rectangle at the right and bottom. The minimum keeps
        // the added 1 from overflowing.
        const int fillWidth = std::min(rect.width, INT32_MAX - 1) + 1;
        const int fillHeight = std::min(rect.height, INT32_MAX - 1) + 1;
        // The background goes on before the picture, which it would otherwise cover.
        target->FillRect({rect.x, rect.y, fillWidth, fillHeight}, window);
    }
    return StretchDraw(target, out);
}
