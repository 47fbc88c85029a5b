// Painting DIB blocks into image targets, read back pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/render/KtBitmap.h"
#include "platform/PfDrawTarget.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& b, size_t at, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

PfColorRef Ref(int r, int g, int b) { return PfColorRef(r) | PfColorRef(g) << 8 | PfColorRef(b) << 16; }

// An 8-bit DIB block of width × height whose pixel (x, y) is index
// pixel(x, y), with the given colours.
template <typename F>
Bytes Dib8(int width, int height, const std::vector<PfColorRef>& colours, F pixel)
{
    const size_t stride = size_t(width + 3) / 4 * 4;
    Bytes b(40 + 4 * colours.size() + stride * size_t(height), 0);
    Put(b, 0, 40, 4);
    Put(b, 4, uint64_t(width), 4);
    Put(b, 8, uint64_t(height), 4);
    Put(b, 12, 1, 2);
    Put(b, 14, 8, 2);
    Put(b, 32, colours.size(), 4);
    for (size_t i = 0; i < colours.size(); ++i) {
        b[40 + 4 * i] = uint8_t(colours[i] >> 16);
        b[40 + 4 * i + 1] = uint8_t(colours[i] >> 8);
        b[40 + 4 * i + 2] = uint8_t(colours[i]);
    }
    const size_t rows = 40 + 4 * colours.size();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            b[rows + size_t(height - 1 - y) * stride + size_t(x)] = uint8_t(pixel(x, y));
    return b;
}

Bytes Row8(const std::vector<PfColorRef>& colours)
{
    return Dib8(int(colours.size()), 1, colours, [](int x, int) { return x; });
}

// A 24- or 32-bit DIB of one colour.
Bytes DibRgb(int width, int height, int bits, PfColorRef c)
{
    const size_t bpp = size_t(bits / 8), stride = (size_t(width) * bpp + 3) / 4 * 4;
    Bytes b(40 + stride * size_t(height), 0);
    Put(b, 0, 40, 4);
    Put(b, 4, uint64_t(width), 4);
    Put(b, 8, uint64_t(height), 4);
    Put(b, 12, 1, 2);
    Put(b, 14, uint64_t(bits), 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = b.data() + 40 + size_t(y) * stride + size_t(x) * bpp;
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
        }
    return b;
}

// Distinct scheme colours, so that each rule shows which one it took.
KtBitmap::PaintColours Scheme()
{
    KtBitmap::PaintColours c;
    c.barFace = Ref(11, 22, 33);
    c.accent1 = Ref(1, 2, 3);
    c.accent2 = Ref(4, 5, 6);
    c.tooltip = Ref(7, 8, 9);
    c.window = Ref(10, 20, 30);
    c.highlight = Ref(40, 50, 60);
    c.menu = Ref(70, 80, 90);
    c.buttonShadow = Ref(100, 101, 102);
    c.buttonHighlight = Ref(200, 201, 202);
    c.buttonText = Ref(5, 5, 5);
    c.sheet = Ref(250, 240, 230);
    return c;
}

class KtBitmapPaintTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_old = KtBitmap::GetPaintColours();
        KtBitmap::SetPaintColours(Scheme());
    }
    void TearDown() override { KtBitmap::SetPaintColours(m_old); }

    // The row painted at actual size at (0, 0).
    static std::vector<PfColorRef> PaintRow(const Bytes& dib, uint32_t flags, uint32_t colour = KtBitmap::kNoColour)
    {
        auto t = PfDrawTarget::Image(16, 4);
        const int w = int(dib[4]);
        EXPECT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{0, 0, 16, 4}, flags, nullptr, false, colour));
        std::vector<PfColorRef> row;
        for (int x = 0; x < w; ++x)
            row.push_back(t->GetPixel(x, 0));
        return row;
    }

    KtBitmap::PaintColours m_old;
};

constexpr PfColorRef kLightGrey = 0xC0C0C0, kWhite = 0xFFFFFF, kRed = 0x0000FF, kMagenta = 0xFF00FF,
                     kGrey = 0x808080, kBlack = 0;

} // namespace

TEST_F(KtBitmapPaintTest, ColourModesRecolourTheTable)
{
    const auto s = Scheme();
    const Bytes dib = Row8({kLightGrey, kWhite, kRed, kGrey, kBlack, kMagenta});
    struct Case {
        uint32_t flags, colour;
        std::vector<PfColorRef> want;
    } cases[] = {
        {0x00, KtBitmap::kNoColour, {kLightGrey, kWhite, kRed, kGrey, kBlack, kMagenta}},
        {0x10, KtBitmap::kNoColour, {s.barFace, s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, kMagenta}},
        {0x10, Ref(9, 9, 9), {Ref(9, 9, 9), s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, kMagenta}},
        {0x10 | 0x20000000, KtBitmap::kNoColour,
         {kLightGrey, s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, s.barFace}},
        {0x20, KtBitmap::kNoColour, {kLightGrey, s.tooltip, kRed, kGrey, kBlack, kMagenta}},
        {0x30, KtBitmap::kNoColour, {s.window, s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, kMagenta}},
        {0x40, KtBitmap::kNoColour, {s.highlight, s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, kMagenta}},
        {0x50, KtBitmap::kNoColour, {s.menu, s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, kMagenta}},
        {0xB0, KtBitmap::kNoColour, {s.accent1, s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, kMagenta}},
        {0xC0, KtBitmap::kNoColour, {s.accent2, s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, kMagenta}},
        {0xD0, KtBitmap::kNoColour, {kBlack, s.buttonHighlight, kRed, s.buttonShadow, s.buttonText, kMagenta}},
        // Lightened: x × 3 / 4 + 63, but not what was light grey.
        {0xA0, KtBitmap::kNoColour,
         {s.barFace, Ref(213, 213, 214), Ref(254, 63, 63), Ref(138, 138, 139), Ref(66, 66, 66), Ref(254, 63, 254)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaintRow(dib, c.flags, c.colour), c.want) << std::hex << c.flags;
}

TEST_F(KtBitmapPaintTest, GreyDisabledAndSheetModes)
{
    const auto s = Scheme();
    const Bytes dib = Row8({kLightGrey, Ref(255, 255, 0), Ref(255, 255, 128), kMagenta, kWhite, 0x00FF00});
    EXPECT_EQ(PaintRow(dib, 0x90),
              (std::vector<PfColorRef>{s.barFace, s.buttonShadow, s.barFace, s.buttonShadow, s.barFace, s.buttonShadow}));
    EXPECT_EQ(PaintRow(dib, 0x90 | 0x20000000)[3], s.barFace);
    // The sheet modes; an entry of the sheet colour becomes its complement.
    const Bytes sheet = Row8({kWhite, kLightGrey, 0x00FF00, s.sheet, kRed});
    EXPECT_EQ(PaintRow(sheet, 0x70), (std::vector<PfColorRef>{s.sheet, kLightGrey, 0x00FF00, Ref(5, 15, 25), kRed}));
    EXPECT_EQ(PaintRow(sheet, 0x60), (std::vector<PfColorRef>{kWhite, s.sheet, s.sheet, Ref(5, 15, 25), kRed}));
    // Mode 0x10 disabled on flat bars is the grey disabled image.
    KtBitmap::PaintColours flat = s;
    flat.flatBars = true;
    KtBitmap::SetPaintColours(flat);
    EXPECT_EQ(PaintRow(dib, 0x10 | 0x80000), PaintRow(dib, 0x90));
}

TEST_F(KtBitmapPaintTest, PlacementsPutTheImageWhereTheFlagsSay)
{
    // 4 × 2 numbered image: pixel (x, y) is colour x + 4 y.
    std::vector<PfColorRef> colours;
    for (int i = 0; i < 8; ++i)
        colours.push_back(Ref(10 * i + 1, 0, 0));
    const Bytes dib = Dib8(4, 2, colours, [](int x, int y) { return x + 4 * y; });
    auto at = [&](const PfDrawTarget& t, int x, int y) { return t.GetPixel(x, y); };
    {
        // Centred in a narrower box: the middle part, (4 - 2) / 2 = 1 in.
        auto t = PfDrawTarget::Image(20, 20);
        ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{5, 5, 2, 10}, 0x100));
        EXPECT_EQ(at(*t, 5, 5 + 4), colours[1]);
        EXPECT_EQ(at(*t, 6, 5 + 4), colours[2]);
        EXPECT_EQ(at(*t, 7, 5 + 4), kWhite);
        EXPECT_EQ(at(*t, 5, 5 + 3), kWhite);
        EXPECT_EQ(at(*t, 5, 5 + 5), colours[5]);
    }
    {
        // Tiled from the target's corner, whatever the destination.
        auto t = PfDrawTarget::Image(20, 20);
        ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{100, 100, 10, 4}, 0x300));
        EXPECT_EQ(at(*t, 0, 0), colours[0]);
        EXPECT_EQ(at(*t, 4, 0), colours[0]);
        EXPECT_EQ(at(*t, 9, 3), colours[5]);
        EXPECT_EQ(at(*t, 12, 0), kWhite);
        EXPECT_EQ(at(*t, 0, 4), kWhite);
    }
    {
        // Stretched to 8 × 4: each pixel a 2 × 2 block.
        auto t = PfDrawTarget::Image(20, 20);
        ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{1, 1, 8, 4}, 0x200));
        EXPECT_EQ(at(*t, 1, 1), colours[0]);
        EXPECT_EQ(at(*t, 2, 2), colours[0]);
        EXPECT_EQ(at(*t, 8, 4), colours[7]);
        EXPECT_EQ(at(*t, 9, 4), kWhite);
    }
    {
        // Fitted and centred: 4 × 2 into 13 × 13 grows by 3 to 12 × 6.
        auto t = PfDrawTarget::Image(20, 20);
        ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{0, 0, 13, 13}, 0x500));
        EXPECT_EQ(at(*t, 0, 3), colours[0]);
        EXPECT_EQ(at(*t, 11, 8), colours[7]);
        EXPECT_EQ(at(*t, 12, 8), kWhite);
        EXPECT_EQ(at(*t, 0, 2), kWhite);
    }
    {
        // Pushed: one pixel right and down.
        auto t = PfDrawTarget::Image(20, 20);
        ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{0, 0, 10, 10}, 0x40000));
        EXPECT_EQ(at(*t, 0, 0), kWhite);
        EXPECT_EQ(at(*t, 1, 1), colours[0]);
    }
    {
        // Source rectangle and placement past the target's edge: no harm.
        auto t = PfDrawTarget::Image(4, 4);
        const PfRect src{2, 1, 2, 1};
        ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, &src, PfRect{3, 3, 100, 100}, 0));
        EXPECT_EQ(at(*t, 3, 3), colours[6]);
        ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{-2147483647, 0, 2147483647, 0}, 0x200));
        ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{0, 0, 0, 0}, 0x500));
    }
}

TEST_F(KtBitmapPaintTest, TransparentAndDisabledLooks)
{
    const auto s = Scheme();
    const Bytes dib = Row8({kLightGrey, kRed, s.barFace, kBlack});
    auto t = PfDrawTarget::Image(8, 4);
    t->FillRect({0, 0, 8, 4}, Ref(1, 1, 1));
    ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{0, 0, 8, 4}, 0x80));
    EXPECT_EQ(t->GetPixel(0, 0), Ref(1, 1, 1)); // light grey leaves the target
    EXPECT_EQ(t->GetPixel(1, 0), kRed);

    // Disabled: face pixels face, the others shadow, their highlight shifted.
    auto d = PfDrawTarget::Image(8, 4);
    ASSERT_TRUE(KtBitmap::DibPaint(*d, &dib, nullptr, PfRect{0, 0, 8, 4}, 0x80000));
    EXPECT_EQ(d->GetPixel(0, 0), s.buttonShadow); // light grey is not the face colour here
    EXPECT_EQ(d->GetPixel(2, 0), s.barFace);
    EXPECT_EQ(d->GetPixel(3, 0), s.buttonShadow);
    EXPECT_EQ(d->GetPixel(1, 1), s.buttonHighlight);
    EXPECT_EQ(d->GetPixel(3, 1), kWhite); // under the face pixel: no outline
    EXPECT_EQ(d->GetPixel(4, 1), s.buttonHighlight);
    EXPECT_EQ(d->GetPixel(5, 1), kWhite);

    // Checked: the face pixels get the checkerboard, highlight first.
    const Bytes faces = Row8({s.barFace, s.barFace, kRed});
    auto c = PfDrawTarget::Image(8, 4);
    ASSERT_TRUE(KtBitmap::DibPaint(*c, &faces, nullptr, PfRect{0, 0, 8, 4}, 0x20000));
    EXPECT_EQ(c->GetPixel(0, 0), s.buttonHighlight);
    EXPECT_EQ(c->GetPixel(1, 0), s.barFace);
    EXPECT_EQ(c->GetPixel(2, 0), kRed);
}

TEST_F(KtBitmapPaintTest, PalettesOfDeepDibs)
{
    const Bytes rgb = DibRgb(2, 2, 24, kRed);
    auto t = PfDrawTarget::Image(4, 4);
    EXPECT_TRUE(KtBitmap::DibPaint(*t, &rgb, nullptr, PfRect{0, 0, 4, 4}, 0));
    EXPECT_EQ(t->GetPixel(1, 1), kRed);
    const Bytes deep = DibRgb(2, 2, 32, kRed);
    EXPECT_FALSE(KtBitmap::DibPaint(*t, &deep, nullptr, PfRect{0, 0, 4, 4}, 0));
    EXPECT_TRUE(KtBitmap::DibPaint(*t, &deep, nullptr, PfRect{0, 0, 4, 4}, 0, nullptr, true));
    EXPECT_FALSE(KtBitmap::DibPaint(*t, nullptr, nullptr, PfRect{0, 0, 4, 4}, 0));
    const Bytes cut(rgb.begin(), rgb.end() - 1);
    EXPECT_FALSE(KtBitmap::DibPaint(*t, &cut, nullptr, PfRect{0, 0, 4, 4}, 0));
}

TEST_F(KtBitmapPaintTest, GreyStretchLeavesTheCallersDib)
{
    Bytes dib = DibRgb(2, 1, 24, Ref(100, 200, 50));
    const Bytes before = dib;
    auto t = PfDrawTarget::Image(4, 4);
    ASSERT_TRUE(KtBitmap::DibStretchBlt(*t, 0, 0, 4, 2, &dib, 0, 0, -1, -1, KtBitmap::kSrcCopy, true));
    // trunc(0.30 × 100 + 0.59 × 200 + 0.11 × 50) = 153
    EXPECT_EQ(t->GetPixel(3, 1), Ref(153, 153, 153));
    EXPECT_EQ(dib, before);
    // Sizes -1 and -1: the source's own.
    auto u = PfDrawTarget::Image(4, 4);
    ASSERT_TRUE(KtBitmap::DibStretchBlt(*u, 1, 1, -1, -1, &dib, 0, 0, -1, -1));
    EXPECT_EQ(u->GetPixel(2, 1), Ref(100, 200, 50));
    EXPECT_EQ(u->GetPixel(3, 1), kWhite);
    // Without a DIB, the rectangle by the raster operation.
    ASSERT_TRUE(KtBitmap::DibStretchBlt(*u, 0, 0, 1, 1, nullptr, 0, 0, 0, 0, 0x000042));
    EXPECT_EQ(u->GetPixel(0, 0), kBlack);
}

TEST_F(KtBitmapPaintTest, DibBltCountsRowsFromTheBottom)
{
    std::vector<PfColorRef> colours = {Ref(1, 0, 0), Ref(2, 0, 0), Ref(3, 0, 0)};
    const Bytes dib = Dib8(1, 3, colours, [](int, int y) { return y; });
    auto t = PfDrawTarget::Image(2, 4);
    // Two rows from scan line 0 (the bottom): the image's rows 1 and 2.
    ASSERT_TRUE(KtBitmap::DibBlt(*t, 0, 0, 1, 2, &dib, 0, 0));
    EXPECT_EQ(t->GetPixel(0, 0), colours[1]);
    EXPECT_EQ(t->GetPixel(0, 1), colours[2]);
    EXPECT_EQ(t->GetPixel(0, 2), kWhite);
}

TEST_F(KtBitmapPaintTest, DrawBitmapFitsOverTheWindowColour)
{
    KtBitmap b;
    ASSERT_TRUE(b.Create(4, 2));
    // Grey ramp: every pixel index 0, black; key black becomes the window colour.
    auto t = PfDrawTarget::Image(12, 12);
    ASSERT_TRUE(b.DrawBitmap(t.get(), PfRect{0, 0, 10, 10}, 0x000000, 0x80 | 0x100));
    // 4 × 2 fitted into 10 × 10: factor 2.5, 10 × 5, centred down by 2.
    EXPECT_EQ(t->GetPixel(0, 2), Scheme().window);
    EXPECT_EQ(t->GetPixel(9, 6), Scheme().window);
    EXPECT_EQ(t->GetPixel(10, 10), Scheme().window); // the fill is one pixel larger
    EXPECT_EQ(t->GetPixel(11, 11), kWhite);
    EXPECT_FALSE(b.DrawBitmap(nullptr, PfRect{0, 0, 1, 1}, 0, 0));
    KtBitmap none;
    EXPECT_FALSE(none.Draw(t.get(), 0, 0));
}

TEST_F(KtBitmapPaintTest, HugeTiledDestinationsVisitOnlyTheTarget)
{
    // One-pixel tiles over a destination of 2^31 - 1 each way: the 4 × 4
    // target is covered and the rest is not visited.
    const Bytes dot = Row8({kRed});
    auto t = PfDrawTarget::Image(4, 4);
    ASSERT_TRUE(KtBitmap::DibPaint(*t, &dot, nullptr, PfRect{0, 0, 2147483647, 2147483647}, 0x300));
    EXPECT_EQ(t->GetPixel(0, 0), kRed);
    EXPECT_EQ(t->GetPixel(3, 3), kRed);
    // A source rectangle reaching past the int range places nothing and
    // leaves the target as it was, in every placement.
    auto v = PfDrawTarget::Image(4, 4);
    const PfRect far{2147483647, 2147483647, 2147483647, 2147483647};
    for (uint32_t place : {0x0u, 0x100u, 0x200u, 0x300u, 0x400u, 0x500u})
        EXPECT_TRUE(KtBitmap::DibPaint(*v, &dot, &far, PfRect{0, 0, 4, 4}, place)) << std::hex << place;
    EXPECT_EQ(v->GetPixel(0, 0), kWhite);
    KtBitmap b;
    ASSERT_TRUE(b.Create(1, 1));
    EXPECT_TRUE(b.DrawBitmap(v.get(), PfRect{0, 0, 2147483647, 2147483647}, 0, 0x100));
    EXPECT_EQ(v->GetPixel(3, 3), kBlack); // the one black pixel grown over all of it
    // Clipped to its corner, the target still takes tiles only there.
    auto u = PfDrawTarget::Image(4, 4);
    u->SetClipRect({0, 0, 2, 2});
    ASSERT_TRUE(KtBitmap::DibPaint(*u, &dot, nullptr, PfRect{0, 0, 2147483647, 2147483647}, 0x300));
    EXPECT_EQ(u->GetPixel(1, 1), kRed);
    EXPECT_EQ(u->GetPixel(2, 2), kWhite);
}

TEST_F(KtBitmapPaintTest, TargetsWithoutPixelsPaintNothingAndSaySo)
{
    // A recording keeps drawing operations, not pixels: every look and blit
    // is refused there instead of writing through no pixels.
    const auto s = Scheme();
    const Bytes dib = Row8({kLightGrey, kRed, s.barFace, kBlack});
    auto r = PfDrawTarget::Recording(8, 4);
    ASSERT_NE(r, nullptr);
    for (uint32_t flags : {0x0u, 0x80u, 0x10u | 0x80000u, 0x20000u, 0x40000u, 0x300u})
        EXPECT_FALSE(KtBitmap::DibPaint(*r, &dib, nullptr, PfRect{0, 0, 8, 4}, flags)) << std::hex << flags;
    EXPECT_FALSE(KtBitmap::DibBlt(*r, 0, 0, 4, 1, &dib, 0, 0));
    EXPECT_FALSE(KtBitmap::DibStretchBlt(*r, 0, 0, 4, 1, &dib, 0, 0, -1, -1));
    EXPECT_FALSE(KtBitmap::DibStretchBlt(*r, 0, 0, 1, 1, nullptr, 0, 0, 0, 0, 0x000042));
    PfRect ink;
    EXPECT_FALSE(r->InkBounds(ink));
    // An image target takes the same paint.
    auto t = PfDrawTarget::Image(8, 4);
    EXPECT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{0, 0, 8, 4}, 0x10 | 0x80000));
}

namespace {

// A 32-bit picture of three rows, each across an alpha ramp: column x is
// covered 17 · x of 255 (clear at the left, opaque at the right).
constexpr int kRampWidth = 16, kRampHeight = 3;
uint8_t RampAlpha(int x) { return uint8_t(17 * x); }

Bytes AlphaRamp(const std::vector<PfColorRef>& rows)
{
    Bytes b = DibRgb(kRampWidth, kRampHeight, 32, 0);
    for (int y = 0; y < kRampHeight; ++y)
        for (int x = 0; x < kRampWidth; ++x) {
            // Bottom-up rows; a clear pixel keeps the colour of its row, as
            // a drawing program leaves it.
            uint8_t* p = b.data() + 40 + size_t(kRampHeight - 1 - y) * 4 * kRampWidth + 4 * size_t(x);
            const PfColorRef c = rows[size_t(y)];
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = RampAlpha(x);
        }
    return b;
}

// c over under, covered a of 255, each channel rounded to nearest.
PfColorRef Over(PfColorRef c, PfColorRef under, int a)
{
    auto ch = [&](int shift) {
        const double f = a / 255.0;
        return int(std::lround(double((c >> shift) & 0xFF) * f + double((under >> shift) & 0xFF) * (1.0 - f)));
    };
    return Ref(ch(0), ch(8), ch(16));
}

} // namespace

// A picture with clear parts keeps them in every look: each pixel of the
// target is its ground with the look's colour laid over it by the picture's
// coverage, so no box of black, white or face shows round it on a ground
// of any colour.
TEST_F(KtBitmapPaintTest, APicturesAlphaIsKeptThroughEveryLook)
{
    const auto s = Scheme();
    const PfColorRef ink = Ref(200, 40, 40), light = s.buttonHighlight, hot = Ref(9, 99, 199);
    // Row 1 is the highlight colour: the disabled look's face pixels.
    const std::vector<PfColorRef> rows = {ink, light, ink};
    const Bytes dib = AlphaRamp(rows);
    constexpr int kLeft = 1, kTop = 1, kW = kRampWidth + 4, kH = kRampHeight + 4;
    // The picture's pixel painted at target (tx, ty) offset by o, if any.
    auto at = [&](int tx, int ty, int o, int& x, int& y) {
        x = tx - kLeft - o;
        y = ty - kTop - o;
        return x >= 0 && y >= 0 && x < kRampWidth && y < kRampHeight;
    };
    struct Case {
        const char* name;
        uint32_t flags, colour;
        // The colour a look paints for a picture pixel of colour c, and the
        // offset it paints at.
        PfColorRef (*paints)(PfColorRef c, const KtBitmap::PaintColours& s, PfColorRef hot);
        int offset;
    } cases[] = {
        {"plain", 0x10, KtBitmap::kNoColour, [](PfColorRef c, const KtBitmap::PaintColours&, PfColorRef) { return c; }, 0},
        {"transparent key", 0x80, KtBitmap::kNoColour, [](PfColorRef c, const KtBitmap::PaintColours&, PfColorRef) { return c; }, 0},
        {"pressed colour", 0xC0, KtBitmap::kNoColour, [](PfColorRef c, const KtBitmap::PaintColours&, PfColorRef) { return c; }, 0},
        {"pushed", 0x10 | 0x40000, KtBitmap::kNoColour, [](PfColorRef c, const KtBitmap::PaintColours&, PfColorRef) { return c; }, 1},
        // The hot and faded looks recolour a colour table; a direct-colour
        // picture keeps its colours in them.
        {"hot shadow", 0x90, hot, [](PfColorRef c, const KtBitmap::PaintColours&, PfColorRef) { return c; }, 0},
        {"hot shadow on the face", 0x90, KtBitmap::kNoColour,
         [](PfColorRef c, const KtBitmap::PaintColours&, PfColorRef) { return c; }, 0},
        {"faded", 0xA0, KtBitmap::kNoColour, [](PfColorRef c, const KtBitmap::PaintColours&, PfColorRef) { return c; }, 0},
        {"disabled", 0x10 | 0x80000, KtBitmap::kNoColour, nullptr, 0},
    };
    for (const PfColorRef ground : {Ref(11, 22, 33), Ref(240, 230, 120), Ref(255, 255, 255), Ref(0, 0, 0)})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(ground));
            auto t = PfDrawTarget::Image(kW, kH);
            t->FillRect({0, 0, kW, kH}, ground);
            ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{kLeft, kTop, kRampWidth, kRampHeight}, c.flags,
                                           nullptr, true, c.colour));
            int bad = 0;
            for (int ty = 0; ty < kH; ++ty)
                for (int tx = 0; tx < kW; ++tx) {
                    PfColorRef want = ground;
                    int x = 0, y = 0;
                    if (std::string(c.name) == "disabled") {
                        // Embossed: face where the picture is face or
                        // highlight, else highlight a pixel down and right,
                        // then the shadow in place, each by its coverage.
                        if (at(tx, ty, 0, x, y) && rows[size_t(y)] == light)
                            want = Over(s.barFace, want, RampAlpha(x));
                        if (at(tx, ty, 1, x, y) && rows[size_t(y)] != light)
                            want = Over(s.buttonHighlight, want, RampAlpha(x));
                        if (at(tx, ty, 0, x, y) && rows[size_t(y)] != light)
                            want = Over(s.buttonShadow, want, RampAlpha(x));
                    } else if (at(tx, ty, c.offset, x, y)) {
                        const PfColorRef p = rows[size_t(y)];
                        want = Over(c.paints(p, s, hot), ground, RampAlpha(x));
                    }
                    const PfColorRef got = t->GetPixel(tx, ty);
                    if (got != want && bad++ < 4)
                        ADD_FAILURE() << "(" << tx << ", " << ty << ") " << std::hex << got << " not " << want;
                }
            EXPECT_EQ(bad, 0);
        }
}

// Stretched, a half-covered picture stays half-covered; a 32-bit block whose
// fourth bytes are all zero is the older form, opaque throughout.
TEST_F(KtBitmapPaintTest, StretchedCoverageAndTheOpaqueOlderForm)
{
    const PfColorRef ground = Ref(240, 230, 120), ink = Ref(200, 40, 40);
    Bytes half = DibRgb(2, 2, 32, ink);
    for (size_t i = 0; i < 4; ++i)
        half[40 + 4 * i + 3] = 128;
    auto t = PfDrawTarget::Image(8, 8);
    t->FillRect({0, 0, 8, 8}, ground);
    ASSERT_TRUE(KtBitmap::DibPaint(*t, &half, nullptr, PfRect{0, 0, 8, 8}, 0x10 | 0x200, nullptr, true));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(t->GetPixel(x, y), Over(ink, ground, 128)) << x << ", " << y;
    const Bytes old = DibRgb(2, 2, 32, ink);
    t->FillRect({0, 0, 8, 8}, ground);
    ASSERT_TRUE(KtBitmap::DibPaint(*t, &old, nullptr, PfRect{0, 0, 8, 8}, 0x10 | 0x200, nullptr, true));
    EXPECT_EQ(t->GetPixel(7, 7), ink);
    t->FillRect({0, 0, 8, 8}, ground);
    ASSERT_TRUE(KtBitmap::DibPaint(*t, &old, nullptr, PfRect{0, 0, 2, 2}, 0x10 | 0x40000, nullptr, true));
    EXPECT_EQ(t->GetPixel(0, 0), ground);
    EXPECT_EQ(t->GetPixel(2, 2), ink);
}

// With the magenta key a direct-colour picture's magenta pixels leave the
// target as it was, plain and pushed; without it they are painted.
TEST_F(KtBitmapPaintTest, TheMagentaKeyClearsADirectColourPicturesMagenta)
{
    const PfColorRef magenta = Ref(255, 0, 255), ink = Ref(10, 120, 30), ground = Ref(200, 210, 220);
    for (int bits : {24, 32}) {
        // The left column magenta, the right one ink (rows of 4 bytes or 8).
        Bytes dib = DibRgb(2, 2, bits, ink);
        const size_t bpp = size_t(bits / 8), stride = (2 * bpp + 3) / 4 * 4;
        for (size_t y = 0; y < 2; ++y) {
            uint8_t* p = dib.data() + 40 + y * stride;
            p[0] = 255, p[1] = 0, p[2] = 255;
        }
        struct Case {
            uint32_t flags;
            int offset;
            bool keyed;
        } cases[] = {{KtBitmap::kPaintMagentaKey, 0, true}, {KtBitmap::kPaintMagentaKey | 0x40000, 1, true}, {0, 0, false}};
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(bits) + " bits, flags " + std::to_string(c.flags));
            auto t = PfDrawTarget::Image(4, 4);
            t->FillRect({0, 0, 4, 4}, ground);
            ASSERT_TRUE(KtBitmap::DibPaint(*t, &dib, nullptr, PfRect{0, 0, 2, 2}, c.flags, nullptr, true));
            for (int y = 0; y < 2; ++y) {
                EXPECT_EQ(t->GetPixel(c.offset, c.offset + y), c.keyed ? ground : magenta);
                EXPECT_EQ(t->GetPixel(c.offset + 1, c.offset + y), ink);
            }
        }
    }
}
