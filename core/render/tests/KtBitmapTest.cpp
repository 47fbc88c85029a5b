// The bitmap object, its BMP files and DIB blocks. Files are written here
// byte by byte from the file layout, not by the code under test.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/render/KtBitmap.h"
#include "platform/PfBitmap.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Put(Bytes& b, size_t at, uint64_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

struct BmpLayout {
    int64_t width = 2, height = 2;
    int bits = 8;
    uint32_t compression = 0;
    uint32_t clrUsed = 0;
    uint32_t headerSize = 40;
    int64_t offset = -1; // -1: right behind the colours
    int colours = 2;     // entries written
    uint16_t planes = 1;
};

// The length of the bitmap file of the layout.
uint64_t BmpSize(const BmpLayout& s)
{
    const size_t entry = s.headerSize == 12 ? 3 : 4;
    const size_t h = s.headerSize == 12 ? 12 : 40;
    const uint64_t stride = s.width > 0 ? (uint64_t(s.width) * uint64_t(s.bits) + 31) / 32 * 4 : 0;
    const uint64_t rows = s.height > 0 ? uint64_t(s.height) : 0;
    return 14 + h + entry * size_t(s.colours) + stride * rows;
}

// A bitmap file of the layout given; colour i is (blue 10 i, green 20 i, red 30 i);
// pixel byte k of the rows is k + 1. Without rows, only the bytes in front
// of them.
Bytes Bmp(const BmpLayout& s, bool withRows = true)
{
    const bool old = s.headerSize == 12;
    const size_t entry = old ? 3 : 4;
    const size_t h = old ? 12 : 40;
    const uint64_t stride = s.width > 0 ? (uint64_t(s.width) * uint64_t(s.bits) + 31) / 32 * 4 : 0;
    const uint64_t rows = s.height > 0 ? uint64_t(s.height) : 0;
    const size_t bitsAt = 14 + h + entry * size_t(s.colours);
    Bytes b(bitsAt + (withRows ? size_t(stride * rows) : 0), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put(b, 2, bitsAt + stride * rows, 4);
    Put(b, 10, s.offset < 0 ? bitsAt : uint64_t(s.offset), 4);
    Put(b, 14, s.headerSize, 4);
    if (old) {
        Put(b, 18, uint64_t(s.width), 2);
        Put(b, 20, uint64_t(s.height), 2);
        Put(b, 22, s.planes, 2);
        Put(b, 24, uint64_t(s.bits), 2);
    } else {
        Put(b, 18, uint64_t(s.width), 4);
        Put(b, 22, uint64_t(s.height), 4);
        Put(b, 26, s.planes, 2);
        Put(b, 28, uint64_t(s.bits), 2);
        Put(b, 30, s.compression, 4);
        Put(b, 46, s.clrUsed, 4);
    }
    for (int i = 0; i < s.colours; ++i) {
        const size_t at = 14 + h + entry * size_t(i);
        b[at] = uint8_t(10 * i);
        b[at + 1] = uint8_t(20 * i);
        b[at + 2] = uint8_t(30 * i);
    }
    for (size_t k = bitsAt; k < b.size(); ++k)
        b[k] = uint8_t(k - bitsAt + 1);
    return b;
}

// A file image of size bytes whose first ones are head and the rest zeros:
// a bitmap file as large as its header says, without holding its rows.
class ZeroTailIn : public KtBmpIn {
public:
    ZeroTailIn(Bytes head, uint64_t size) : m_head(std::move(head)), m_size(size) {}
    size_t Read(void* out, size_t size) override
    {
        const uint64_t n = std::min<uint64_t>(size, m_size - std::min(m_size, m_pos));
        auto* p = static_cast<uint8_t*>(out);
        for (uint64_t i = 0; i < n; ++i, ++m_pos)
            p[i] = m_pos < m_head.size() ? m_head[size_t(m_pos)] : 0;
        return size_t(n);
    }
    bool Seek(uint64_t position) override
    {
        if (position > m_size)
            return false;
        m_pos = position;
        return true;
    }
    uint64_t Position() const override { return m_pos; }
    uint64_t Size() const override { return m_size; }

private:
    Bytes m_head;
    uint64_t m_size;
    uint64_t m_pos = 0;
};

bool Load(KtBitmap& bitmap, const Bytes& file)
{
    KtBmpMemoryIn in(file);
    return bitmap.LoadBMP(in);
}

std::string TempPath(const char* name)
{
    return std::string(testing::TempDir()) + "/kt_bitmap_" + std::to_string(getpid()) + "_" + name;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(KtBitmapTest, PixelAddressesAtTheEdges)
{
    // Width 5 at each depth: rows of 4 (1, 4 bits), 8 (8 bits), 12 (16 bits)
    // and 16 (24 bits) bytes; height 3, so row y sits at (2 - y) × stride.
    struct Case {
        int bits, x, y;
        long offset; // -1: none
    } cases[] = {
        {8, 0, 0, 16},  {8, 4, 0, 20},  {8, 0, 2, 0},  {8, 4, 2, 4},  {8, 5, 0, -1}, {8, 0, 3, -1},
        {8, -1, 0, -1}, {8, 0, -1, -1}, {1, 4, 1, 4},  {1, 0, 2, 0},  {4, 3, 0, 9},  {4, 4, 2, 2},
        {16, 2, 0, 28}, {16, 4, 2, 8},  {24, 2, 0, 38}, {24, 4, 2, 12}, {24, 5, 2, -1},
    };
    for (const Case& c : cases) {
        BmpLayout s;
        s.width = 5;
        s.height = 3;
        s.bits = c.bits;
        s.colours = c.bits <= 8 ? 2 : 0;
        s.clrUsed = uint32_t(s.colours);
        KtBitmap b;
        ASSERT_TRUE(Load(b, Bmp(s))) << c.bits;
        const uint8_t* p = b.GetPixelAddress(c.x, c.y);
        if (c.offset < 0)
            EXPECT_EQ(p, nullptr) << c.bits << " " << c.x << "," << c.y;
        else
            EXPECT_EQ(p - b.GetBitsAddress(), c.offset) << c.bits << " " << c.x << "," << c.y;
    }
    KtBitmap empty;
    EXPECT_EQ(empty.GetPixelAddress(0, 0), nullptr);
    EXPECT_EQ(empty.StorageWidth(), -1);
    EXPECT_EQ(empty.GetBitsPerPixel(), -1);
    EXPECT_EQ(empty.NumColors(), -1);
}

TEST(KtBitmapTest, ColoursAtPositions)
{
    // 8 bits, 2 × 2: the rows in memory are bytes 1 2 _ _ (bottom) and 5 6 _ _
    // (top), each an index into colours (10 i, 20 i, 30 i).
    BmpLayout s;
    s.colours = 7;
    s.clrUsed = 7;
    KtBitmap b;
    ASSERT_TRUE(Load(b, Bmp(s)));
    auto ref = [](int i) { return PfColorRef(30 * i) | PfColorRef(20 * i) << 8 | PfColorRef(10 * i) << 16; };
    EXPECT_EQ(b.TopLeftColor(), ref(5));
    EXPECT_EQ(b.TopRightColor(), ref(6));
    EXPECT_EQ(b.BottomLeftColor(), ref(1));
    EXPECT_EQ(b.BottomRightColor(), ref(2));
    EXPECT_EQ(b.ColorAtPosition(2, 0), 0u);
    EXPECT_EQ(b.NumColors(), 7);

    // 24 bits: the top-left pixel is the first of the last row in memory.
    s.bits = 24;
    s.colours = 0;
    s.clrUsed = 0;
    ASSERT_TRUE(Load(b, Bmp(s)));
    // Bottom row bytes 1..6 (+2 pad), top row bytes 9..14: blue 9, green 10, red 11.
    EXPECT_EQ(b.TopLeftColor(), 0x090A0Bu);
    EXPECT_EQ(b.BottomRightColor(), 0x040506u);

    // 1 bit: bit 7 - x of the byte; the top row's byte is 5 = 0000 0101.
    s.bits = 1;
    s.colours = 2;
    s.clrUsed = 2;
    s.width = 8;
    ASSERT_TRUE(Load(b, Bmp(s)));
    EXPECT_EQ(b.ColorAtPosition(7, 0), ref(1));
    EXPECT_EQ(b.ColorAtPosition(6, 0), ref(0));
    EXPECT_EQ(b.ColorAtPosition(5, 0), ref(1));
}

TEST(KtBitmapTest, OldHeaderFileWidensItsColours)
{
    BmpLayout s;
    s.headerSize = 12;
    s.colours = 256;
    KtBitmap b;
    ASSERT_TRUE(Load(b, Bmp(s)));
    EXPECT_EQ(b.Header().biSize, 40u);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.Height(), 2);
    const uint8_t* c = b.GetClrTabAddress();
    EXPECT_EQ(Bytes(c + 4, c + 12), (Bytes{10, 20, 30, 0, 20, 40, 60, 0}));
    EXPECT_EQ(b.TopLeftColor(), PfColorRef(150) | PfColorRef(100) << 8 | PfColorRef(50) << 16);
}

TEST(KtBitmapTest, RefusedFilesKeepWhatTheBitmapHeld)
{
    struct Case {
        const char* what;
        BmpLayout layout;
    } cases[] = {
        {"negative height", {2, -2}},
        {"height -2^31", {2, -2147483648LL}},
        {"width 0", {0, 2}},
        {"width -1", {-1, 2}},
        {"width 2^31 - 1", {2147483647, 1}},
        {"65536 x 65536", {65536, 65536}},
        {"bit count 0", {2, 2, 0}},
        {"bit count 3", {2, 2, 3}},
        {"compression 1", {2, 2, 8, 1}},
        {"compression 2", {2, 2, 4, 2}},
        {"compression 3", {2, 2, 16, 3}},
        {"257 colours", {2, 2, 8, 0, 257}},
        {"65535 colours", {2, 2, 8, 0, 65535}},
        {"2^32 - 1 colours", {2, 2, 8, 0, 0xFFFFFFFFu}},
        {"more colours than 4 bits have", {2, 2, 4, 0, 17}},
        {"header size 0", {2, 2, 8, 0, 0, 0}},
        {"header size 108", {2, 2, 8, 0, 0, 108}},
        {"header size 2^31", {2, 2, 8, 0, 0, 0x80000000u}},
        {"bits at 0xFFFFFFFF", {2, 2, 8, 0, 0, 40, 0xFFFFFFFFLL}},
        {"bits past the end", {2, 2, 8, 0, 0, 40, 100000}},
        {"bits inside the header", {2, 2, 8, 0, 0, 40, 20}},
        {"planes 2", {2, 2, 8, 0, 0, 40, -1, 2, 2}},
    };
    BmpLayout good;
    good.colours = 7;
    good.clrUsed = 7;
    {
        // The zero-tailed file reads as a file: a good header loads from it.
        ZeroTailIn in(Bmp(good, false), BmpSize(good));
        KtBitmap b;
        ASSERT_TRUE(b.LoadBMP(in));
        EXPECT_EQ(b.TopLeftColor(), 0u);
    }
    for (const Case& c : cases) {
        KtBitmap b;
        ASSERT_TRUE(Load(b, Bmp(good)));
        const PfColorRef before = b.TopLeftColor();
        // Every byte the header says is there (zeros past the colours), so
        // that only the header refuses it.
        ZeroTailIn in(Bmp(c.layout, false), BmpSize(c.layout));
        EXPECT_FALSE(b.LoadBMP(in)) << c.what;
        EXPECT_EQ(b.Width(), 2) << c.what;
        EXPECT_EQ(b.TopLeftColor(), before) << c.what;
        ZeroTailIn in2(Bmp(c.layout, false), BmpSize(c.layout));
        EXPECT_EQ(KtBitmap::DibOpen(in2), nullptr) << c.what;
    }
    // Not a bitmap file at all.
    Bytes notBm = Bmp(good);
    notBm[0] = 'X';
    KtBitmap b;
    EXPECT_FALSE(Load(b, notBm));
}

TEST(KtBitmapTest, FilesCutAtEveryByteAreRefused)
{
    BmpLayout s;
    s.width = 3;
    s.colours = 4;
    s.clrUsed = 4;
    const Bytes file = Bmp(s);
    for (size_t n = 0; n < file.size(); ++n) {
        const Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(n));
        KtBitmap b;
        EXPECT_FALSE(Load(b, cut)) << n;
        KtBmpMemoryIn in(cut);
        EXPECT_EQ(KtBitmap::DibOpen(in), nullptr) << n;
    }
    KtBitmap b;
    EXPECT_TRUE(Load(b, file));
    KtBmpMemoryIn in(file);
    EXPECT_NE(KtBitmap::DibOpen(in), nullptr);
}

TEST(KtBitmapTest, DibOpenReadsHeaderColoursAndRows)
{
    BmpLayout s;
    s.headerSize = 12;
    s.colours = 256;
    Bytes file = Bmp(s);
    KtBmpMemoryIn in(file);
    KtDib dib = KtBitmap::DibOpen(in);
    ASSERT_NE(dib, nullptr);
    // 40-byte header, 256 four-byte colours, 2 rows of 4 bytes.
    ASSERT_EQ(dib->size(), 40u + 1024 + 8);
    EXPECT_EQ((*dib)[0], 40);
    EXPECT_EQ(KtBitmap::DibNumColors(*dib), 256);
    EXPECT_EQ(Bytes(dib->begin() + 44, dib->begin() + 48), (Bytes{10, 20, 30, 0}));
    EXPECT_EQ(Bytes(dib->end() - 8, dib->end()), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

    // A bare DIB, without file header, is read from its start.
    Bytes bare(file.begin() + 14, file.end());
    KtBmpMemoryIn bareIn(bare);
    KtDib fromBare = KtBitmap::DibOpen(bareIn);
    ASSERT_NE(fromBare, nullptr);
    EXPECT_EQ(*fromBare, *dib);

    // Through a bitmap: the block goes to the caller, the header copy follows it.
    KtBitmap b;
    KtBmpMemoryIn again(file);
    KtDib handed;
    EXPECT_TRUE(b.LoadBMP(again, handed));
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_EQ(b.GetBitsAddress(), nullptr);
}

TEST(KtBitmapTest, DibBlocksGoInAndOutWhole)
{
    BmpLayout s;
    s.colours = 3;
    s.clrUsed = 3;
    const Bytes file = Bmp(s);
    // The block: header, 3 colours, rows -- the file without its 14 bytes.
    const Bytes block(file.begin() + 14, file.end());
    KtBitmap b;
    ASSERT_TRUE(b.PutDib(&block));
    EXPECT_EQ(b.HeaderBlockSize(), KtBitmap::kHeaderBlockSize);
    KtDib out = b.GetDib();
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(*out, block);
    KtBitmap again;
    EXPECT_TRUE(again.Create(std::span<const uint8_t>(block)));
    EXPECT_EQ(again.TopLeftColor(), b.TopLeftColor());

    const Bytes shortBlock(block.begin(), block.end() - 1);
    EXPECT_FALSE(b.PutDib(&shortBlock));
    EXPECT_FALSE(b.PutDib(nullptr));
    EXPECT_EQ(KtBitmap().GetDib(), nullptr);
}

TEST(KtBitmapTest, SavedFileHasItsBitsAt1078)
{
    KtBitmap b;
    ASSERT_TRUE(b.Create(3, 2));
    b.GetPixelAddress(0, 0)[0] = 7;
    Bytes file;
    KtBmpMemoryOut out(file);
    ASSERT_TRUE(b.SaveBMP(out));
    // 14 + 40 + 1024 bytes, then 2 rows of 4.
    ASSERT_EQ(file.size(), 1078u + 8);
    Bytes head(14, 0);
    head[0] = 'B';
    head[1] = 'M';
    Put(head, 2, 1086, 4);
    Put(head, 10, 1078, 4);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 14), head);
    EXPECT_EQ(file[1078 + 4], 7); // the top row is the last in memory
    // An independent reader sees the same picture.
    PfImage image;
    ASSERT_EQ(image.LoadBmp(file), PfBmpStatus::Ok);
    EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(7, 7, 7));

    // A 24-bit bitmap too gets 256 colour entries.
    BmpLayout s;
    s.bits = 24;
    s.colours = 0;
    ASSERT_TRUE(Load(b, Bmp(s)));
    file.clear();
    ASSERT_TRUE(b.SaveBMP(out));
    EXPECT_EQ(file.size(), 1078u + 16);
    KtBitmap back;
    ASSERT_TRUE(Load(back, file));
    EXPECT_EQ(back.TopLeftColor(), b.TopLeftColor());
}

TEST(KtBitmapTest, FailedSaveLeavesTheOldFile)
{
    const std::string path = TempPath("old.bmp");
    {
        std::ofstream f(path, std::ios::binary);
        f << "old content";
    }
    // An empty bitmap has nothing to write: the file once opened in place
    // would already be cut to nothing.
    KtBitmap empty;
    EXPECT_FALSE(empty.SaveBMP(path));
    const Bytes kept = ReadFile(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old content");
    // A good save replaces it whole.
    KtBitmap b;
    ASSERT_TRUE(b.Create(2, 2));
    EXPECT_TRUE(b.SaveBMP(path));
    EXPECT_EQ(ReadFile(path).size(), 1078u + 8);
    KtBitmap back;
    EXPECT_TRUE(back.LoadBMP(path));
    EXPECT_EQ(back.Width(), 2);
    std::remove(path.c_str());
    EXPECT_FALSE(back.LoadBMP(path));
    EXPECT_FALSE(back.LoadBMP(std::string()));
}

TEST(KtBitmapTest, AFailedSaveByNameSaysWhyInABox)
{
    // A folder that does not exist cannot hold the file; an empty bitmap
    // has nothing to write.
    KtBitmap picture;
    ASSERT_TRUE(picture.Create(2, 2));
    KtBitmap empty;
    const struct {
        const char* name;
        const KtBitmap& bitmap;
        std::string path;
        const char* text;
    } cases[] = {
        {"no folder", picture, TempPath("no-such-folder") + "/out.bmp", "Can't open file!"},
        {"nothing to write", empty, TempPath("empty.bmp"), "Unable to write to file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PfTestUi ui;
        EXPECT_FALSE(c.bitmap.SaveBMP(c.path));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, c.text);
        EXPECT_EQ(ui.boxes[0].buttons, PfMessageButtons::Ok);
        EXPECT_EQ(ui.boxes[0].kind, PfMessageKind::None); // a plain box, no icon
        EXPECT_FALSE(std::ifstream(c.path).good());
    }
}

// The name the user gives, for the asker below.
std::string g_askedName;
int g_asked = 0;
bool AskName(std::string* path)
{
    ++g_asked;
    *path = g_askedName;
    return !g_askedName.empty();
}

TEST(KtBitmapTest, SavingWithoutANameAsksForOneAndACancelSavesNothing)
{
    KtBitmap b;
    ASSERT_TRUE(b.Create(2, 2));
    // Nobody to ask: nothing is saved.
    const KtBitmap::SaveNameAsker before = KtBitmap::SetSaveNameAsker(nullptr);
    EXPECT_FALSE(b.SaveBMP(std::string()));
    KtBitmap::SetSaveNameAsker(&AskName);
    g_asked = 0;
    g_askedName.clear();
    EXPECT_FALSE(b.SaveBMP(std::string()));
    EXPECT_EQ(g_asked, 1);
    g_askedName = TempPath("asked.bmp");
    std::remove(g_askedName.c_str());
    EXPECT_TRUE(b.SaveBMP(std::string()));
    EXPECT_EQ(g_asked, 2);
    // The file the user named holds the picture, as the platform reads it.
    const Bytes written = ReadFile(g_askedName);
    ASSERT_EQ(written.size(), 1078u + 8);
    PfImage image;
    EXPECT_EQ(image.LoadBmp(written.data(), written.size()), PfBmpStatus::Ok);
    EXPECT_EQ(image.Width(), 2);
    // A name given is used without asking.
    EXPECT_TRUE(b.SaveBMP(g_askedName));
    EXPECT_EQ(g_asked, 2);
    std::remove(g_askedName.c_str());
    KtBitmap::SetSaveNameAsker(before);
}

TEST(KtBitmapTest, CreateMakesAGreyRampUnderThePalette)
{
    KtBitmap b;
    ASSERT_TRUE(b.Create(5, 2));
    EXPECT_EQ(b.StorageWidth(), 8);
    EXPECT_EQ(b.Header().biClrUsed, 0u);
    EXPECT_EQ(b.GetBitsPerPixel(), 8);
    const uint8_t* c = b.GetClrTabAddress();
    EXPECT_EQ(Bytes(c + 4 * 200, c + 4 * 201), (Bytes{200, 200, 200, 0}));
    KtPalette palette(16, KtPaletteEntry{1, 2, 3, 0});
    ASSERT_TRUE(b.Create(5, 2, &palette));
    c = b.GetClrTabAddress();
    EXPECT_EQ(b.Header().biClrUsed, 16u);
    EXPECT_EQ(Bytes(c + 4 * 15, c + 4 * 17), (Bytes{3, 2, 1, 0, 16, 16, 16, 0}));
    EXPECT_FALSE(b.Create(0, 2));
    EXPECT_FALSE(b.Create(65536, 65536));

    // The colour table changes; the header copy does not.
    KtPalette four(4, KtPaletteEntry{9, 9, 9, 0});
    ASSERT_TRUE(b.SetColorTable(&four));
    EXPECT_EQ(b.Header().biClrUsed, 16u);
    EXPECT_EQ(KtBitmap::DibNumColors(std::span<const uint8_t>(b.GetBitmapInfoAddress(), 40)), 4);
    EXPECT_FALSE(b.SetColorTable(nullptr));
}

TEST(KtBitmapTest, MapColorsToPaletteTakesTheNearest)
{
    KtBitmap b;
    ASSERT_TRUE(b.Create(2, 1)); // grey ramp: index i is (i, i, i)
    b.GetPixelAddress(0, 0)[0] = 10;
    b.GetPixelAddress(1, 0)[0] = 200;
    KtPalette palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    ASSERT_TRUE(b.MapColorsToPalette(&palette));
    EXPECT_EQ(b.GetPixelAddress(0, 0)[0], 0);
    EXPECT_EQ(b.GetPixelAddress(1, 0)[0], 1);
    EXPECT_EQ(b.Header().biClrUsed, 2u);
    EXPECT_EQ(b.ColorAtPosition(1, 0), 0xFFFFFFu);
    EXPECT_FALSE(b.MapColorsToPalette(nullptr));
}

namespace {

// An 8-bit bitmap whose pixel (x, y) is 10 y + x.
KtBitmap Numbered(int w, int h)
{
    KtBitmap b;
    b.Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.GetPixelAddress(x, y)[0] = uint8_t(10 * y + x);
    return b;
}

std::vector<int> Pixels(const KtBitmap& b)
{
    std::vector<int> v;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            v.push_back(b.GetPixelAddress(x, y)[0]);
    return v;
}

} // namespace

TEST(KtBitmapTest, CopyBitsIsCutToBothBitmaps)
{
    const KtBitmap src = Numbered(3, 3);
    struct Case {
        int dx, dy, w, h, sx, sy;
        uint32_t key;
        std::vector<int> want; // the 3 × 2 destination, started at 99
    } cases[] = {
        {0, 0, 2, 2, 1, 1, KtBitmap::kNoTransparent, {11, 12, 99, 21, 22, 99}},
        {-1, -1, 3, 3, 0, 0, KtBitmap::kNoTransparent, {11, 12, 99, 21, 22, 99}},
        {2, 1, 5, 5, 0, 0, KtBitmap::kNoTransparent, {99, 99, 99, 99, 99, 0}},
        {0, 0, 3, 2, -2, 0, KtBitmap::kNoTransparent, {99, 99, 0, 99, 99, 10}},
        {0, 0, 3, 2, 0, 0, 1, {0, 99, 2, 10, 11, 12}},
        {0, 0, 0, 2, 0, 0, KtBitmap::kNoTransparent, {99, 99, 99, 99, 99, 99}},
        {0, 0, 3, 2, 5, 5, KtBitmap::kNoTransparent, {99, 99, 99, 99, 99, 99}},
        {-2147483647, 0, 2147483647, 2, 0, 0, KtBitmap::kNoTransparent, {99, 99, 99, 99, 99, 99}},
    };
    for (const Case& c : cases) {
        KtBitmap dest;
        dest.Create(3, 2);
        std::fill(dest.GetBitsAddress(), dest.GetBitsAddress() + dest.BitsSize(), 99);
        src.CopyBits(&dest, c.dx, c.dy, c.w, c.h, c.sx, c.sy, c.key);
        EXPECT_EQ(Pixels(dest), c.want) << c.dx << "," << c.dy << " " << c.w << "x" << c.h;
    }
}

TEST(KtBitmapTest, StretchBitsNearestAndDoubled)
{
    const KtBitmap src = Numbered(2, 2);
    // Doubling: every pixel a 2 × 2 block, as DoubleBits writes it.
    KtBitmap a, b;
    a.Create(4, 4);
    b.Create(4, 4);
    src.StretchBits(&a, 0, 0, 4, 4, 0, 0, 2, 2);
    src.DoubleBits(&b, 0, 0, 0, 0, 2, 2);
    const std::vector<int> doubled = {0, 0, 1, 1, 0, 0, 1, 1, 10, 10, 11, 11, 10, 10, 11, 11};
    EXPECT_EQ(Pixels(a), doubled);
    EXPECT_EQ(Pixels(b), doubled);
    // Three times wide, once high: column j takes source column 2 j / 6.
    KtBitmap c;
    c.Create(6, 2);
    src.StretchBits(&c, 0, 0, 6, 2, 0, 0, 2, 2);
    EXPECT_EQ(Pixels(c), (std::vector<int>{0, 0, 0, 1, 1, 1, 10, 10, 10, 11, 11, 11}));
    // Shrinking 3 × 3 to 2 × 2: source columns and rows 0 and 1 (3 j / 2).
    const KtBitmap big = Numbered(3, 3);
    KtBitmap d;
    d.Create(2, 2);
    big.StretchBits(&d, 0, 0, 2, 2, 0, 0, 3, 3);
    EXPECT_EQ(Pixels(d), (std::vector<int>{0, 1, 10, 11}));
    // Doubled past the destination's corner: only what falls inside is written.
    KtBitmap e;
    e.Create(3, 3);
    src.StretchBits(&e, 1, 1, 4, 4, 0, 0, 2, 2);
    EXPECT_EQ(Pixels(e), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0}));
    src.StretchBits(&e, -1, -1, 4, 4, 0, 0, 2, 2);
    EXPECT_EQ(Pixels(e), (std::vector<int>{0, 1, 1, 10, 11, 11, 10, 11, 11}));
    // Transparent source bytes leave the destination.
    KtBitmap f;
    f.Create(4, 4);
    std::fill(f.GetBitsAddress(), f.GetBitsAddress() + f.BitsSize(), 7);
    src.StretchBits(&f, 0, 0, 3, 3, 0, 0, 2, 2, 0);
    EXPECT_EQ(Pixels(f), (std::vector<int>{7, 7, 1, 7, 7, 7, 1, 7, 10, 10, 11, 7, 7, 7, 7, 7}));
}

TEST(KtBitmapTest, HeaderCountsAndPalettes)
{
    Bytes h(40, 0);
    Put(h, 0, 40, 4);
    Put(h, 14, 8, 2);
    EXPECT_EQ(KtBitmap::DibNumColors(h), 256);
    Put(h, 32, 20, 4);
    EXPECT_EQ(KtBitmap::DibNumColors(h), 20);
    EXPECT_EQ(KtBitmap::DibPaletteSize(h), 80);
    Bytes core(12, 0);
    Put(core, 0, 12, 4);
    Put(core, 10, 4, 2);
    EXPECT_FALSE(KtBitmap::IsWinDIB(core));
    EXPECT_EQ(KtBitmap::DibPaletteSize(core), 48);
    EXPECT_EQ(KtBitmap::DibNumColors({}), 0);
    EXPECT_EQ(KtBitmap::RoundOffWidthBytes(33), 8u);
    EXPECT_EQ(KtBitmap::DibStorageWidth(nullptr), -1);

    // 24 bits without colours: the 3-3-2 cube.
    Bytes rgb(40, 0);
    Put(rgb, 0, 40, 4);
    Put(rgb, 14, 24, 2);
    const KtPalette cube = KtBitmap::DibCreateBIPalette(rgb);
    ASSERT_EQ(cube.size(), 256u);
    EXPECT_EQ(cube[0], (KtPaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(cube[1], (KtPaletteEntry{32, 0, 0, 0}));
    EXPECT_EQ(cube[2], (KtPaletteEntry{64, 0, 0, 0}));
    EXPECT_EQ(cube[3], (KtPaletteEntry{96, 0, 0, 0}));
    EXPECT_EQ(cube[8], (KtPaletteEntry{0, 32, 0, 0}));
    EXPECT_EQ(cube[64], (KtPaletteEntry{0, 0, 64, 0}));
    EXPECT_EQ(cube[255], (KtPaletteEntry{224, 224, 192, 0}));
    Put(rgb, 14, 16, 2);
    EXPECT_TRUE(KtBitmap::DibCreateBIPalette(rgb).empty());
    // An old header's colours are read three bytes apart.
    Bytes coreDib(12 + 16 * 3, 0);
    Put(coreDib, 0, 12, 4);
    Put(coreDib, 10, 4, 2);
    coreDib[12 + 3] = 5; // entry 1 blue
    coreDib[12 + 5] = 6; // entry 1 red
    const KtPalette fromCore = KtBitmap::DibCreateBIPalette(coreDib);
    ASSERT_EQ(fromCore.size(), 16u);
    EXPECT_EQ(fromCore[1], (KtPaletteEntry{6, 0, 5, 0}));

    const KtPalette sys = KtBitmap::CreateFourBitSystemPal();
    ASSERT_EQ(sys.size(), 16u);
    EXPECT_EQ(sys[7], (KtPaletteEntry{192, 192, 192, 4}));
    EXPECT_EQ(sys[13], (KtPaletteEntry{255, 0, 255, 4}));
}

TEST(KtBitmapTest, AutoSizeByWholeFactors)
{
    struct Case {
        KtDibSize image, box, want;
    } cases[] = {
        {{30, 20}, {100, 100}, {90, 60}},
        {{250, 100}, {100, 100}, {83, 33}},
        {{100, 100}, {100, 100}, {50, 50}},
        {{10, 10}, {15, 100}, {10, 10}},
        {{0, 10}, {100, 100}, {0, 0}},
        {{-5, 10}, {100, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        const KtDibSize out = KtBitmap::AutoSize(nullptr, c.image, c.box);
        EXPECT_EQ(out, c.want) << c.image.cx << "x" << c.image.cy;
    }
}

TEST(KtBitmapTest, ConversionsWithPlatformBitmaps)
{
    auto bitmap = PfBitmap::Create(3, 2);
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetPixel(0, 0, PfColor::Rgb(255, 0, 0));
    bitmap->SetPixel(2, 1, PfColor::Rgb(0, 0, 255));
    // Bits 16 rounds up to a 24-bit DIB.
    KtDib dib = KtBitmap::DibCvtBitmapToDibEx(bitmap.get(), 0, 16, nullptr);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ((*dib)[14], 24);
    // Rows of 12 bytes, bottom-up: the top-left pixel at 40 + 12, red last.
    EXPECT_EQ(Bytes(dib->begin() + 52, dib->begin() + 55), (Bytes{0, 0, 255}));
    EXPECT_EQ(Bytes(dib->begin() + 46, dib->begin() + 49), (Bytes{255, 0, 0}));
    auto back = KtBitmap::DibCvtDibToBitmap(dib.get(), nullptr, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPixel(0, 0), (PfColor::Rgb(255, 0, 0)));
    EXPECT_EQ(back->GetPixel(2, 1), (PfColor::Rgb(0, 0, 255)));
    EXPECT_EQ(back->GetPixel(1, 0), (PfColor::Rgb(0, 0, 0)));
    // The DIB's own format: an equal block.
    KtDib same = KtBitmap::DibCvt(dib.get(), 0, 24, nullptr, 0);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(*same, *dib);
    // A logical DIB indexes the 16-colour system palette: red is entry 9.
    KtDib logical = KtBitmap::DibCreateLogicalDib(bitmap.get(), 0, nullptr);
    ASSERT_NE(logical, nullptr);
    EXPECT_EQ((*logical)[14], 4);
    EXPECT_EQ(KtBitmap::DibNumColors(*logical), 16);
    // Rows of 4 bytes after 64 bytes of colours; the top row is last.
    EXPECT_EQ((*logical)[40 + 64 + 4] >> 4, 9);
    EXPECT_EQ(KtBitmap::DibCvtBitmapToDibEx(bitmap.get(), 1, 24, nullptr), nullptr);
    EXPECT_EQ(KtBitmap::DibCvtBitmapToDibEx(nullptr, 0, 24, nullptr), nullptr);
}

TEST(KtBitmapTest, TransparentBitmapReplacesTheFirstPixelsColour)
{
    BmpLayout s;
    s.colours = 7;
    s.clrUsed = 7;
    const Bytes file = Bmp(s);
    const Bytes block(file.begin() + 14, file.end());
    // The first pixel byte is 1: colour 1 (30, 20, 10) shows as green.
    auto b = KtBitmap::DibCvtDibToTransparentBitmap(&block, nullptr, 0, 0xFFFFFFFFu, 0x00FF00);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetPixel(0, 1), (PfColor::Rgb(0, 255, 0)));
    EXPECT_EQ(b->GetPixel(1, 1), (PfColor::Rgb(60, 40, 20)));
}

TEST(KtBitmapTest, DitherBitmapIsACheckerboardOfFaceAndHighlight)
{
    KtDib dib = KtBitmap::CreateDitherBitmap();
    ASSERT_NE(dib, nullptr);
    KtBitmap b;
    ASSERT_TRUE(b.PutDib(dib));
    const auto c = KtBitmap::GetPaintColours();
    EXPECT_EQ(b.ColorAtPosition(0, 0), c.buttonHighlight);
    EXPECT_EQ(b.ColorAtPosition(1, 0), c.buttonFace);
    EXPECT_EQ(b.ColorAtPosition(0, 1), c.buttonFace);
    EXPECT_EQ(b.ColorAtPosition(7, 7), c.buttonHighlight);
    KtDib brush = std::make_unique<std::vector<uint8_t>>(3, 0);
    EXPECT_TRUE(KtBitmap::CreateDitherBrush(&brush));
    EXPECT_EQ(*brush, *dib);
}

TEST(KtBitmapTest, HugeDoubledBlocksCostOnlyWhatTheBitmapsHold)
{
    const KtBitmap src = Numbered(2, 2);
    // A block of 2^31 - 1 pixels each way is cut to the 2 × 2 source at once.
    KtBitmap a;
    a.Create(4, 4);
    src.DoubleBits(&a, 0, 0, 0, 0, 2147483647, 2147483647);
    EXPECT_EQ(Pixels(a), (std::vector<int>{0, 0, 1, 1, 0, 0, 1, 1, 10, 10, 11, 11, 10, 10, 11, 11}));
    // Started far outside either bitmap: nothing lands, nothing is visited.
    KtBitmap b;
    b.Create(4, 4);
    src.DoubleBits(&b, 0, 0, -2147483647, -2147483647, 2147483647, 2147483647);
    src.DoubleBits(&b, -2147483647, -2147483647, 0, 0, 2147483647, 2147483647);
    EXPECT_EQ(Pixels(b), std::vector<int>(16, 0));
    // Placed 3 left and 1 up: source column 1's block covers x 0, its row 1's
    // second row y 0 .. 2.
    KtBitmap c;
    c.Create(3, 3);
    std::fill(c.GetBitsAddress(), c.GetBitsAddress() + c.BitsSize(), 99);
    src.DoubleBits(&c, -3, -1, 0, 0, 2, 2);
    EXPECT_EQ(Pixels(c), (std::vector<int>{1, 99, 99, 11, 99, 99, 11, 99, 99}));
    // Stretched by 2 to a block of 2^31 - 2: the same cut through StretchBits.
    KtBitmap d;
    d.Create(4, 4);
    src.StretchBits(&d, 0, 0, 2147483646, 2147483646, 0, 0, 1073741823, 1073741823);
    EXPECT_EQ(Pixels(d), Pixels(a));
}

TEST(KtBitmapTest, StretchedRowsCopiedFromTheRowBelowKeepWhatLiesOutsideTheSource)
{
    // 2 × 2 source from x -1 onto a 4 × 3 numbered destination: destination
    // columns 0 and 1 take source column -1 (outside: kept), 2 and 3 column 0;
    // rows 0 and 1 take source row 0 (row 0 reuses row 1), row 2 source row 1.
    const KtBitmap src = Numbered(2, 2);
    KtBitmap dest = Numbered(4, 3);
    src.StretchBits(&dest, 0, 0, 4, 3, -1, 0, 2, 2);
    EXPECT_EQ(Pixels(dest), (std::vector<int>{0, 1, 0, 0, 10, 11, 0, 0, 20, 21, 10, 10}));
}

TEST(KtBitmapTest, DibResourcesLoadByIdAndAMissingOneLeavesTheBitmap)
{
    BmpLayout s;
    s.colours = 7;
    s.clrUsed = 7;
    const Bytes eight = Bmp(s);
    BmpLayout deep;
    deep.bits = 24;
    deep.colours = 0;
    const Bytes rgb = Bmp(deep);
    const Bytes cut(eight.begin(), eight.end() - 1);
    const KtDibResource resources[] = {{101, eight}, {7, rgb}, {9, cut}};
    const KtDibModule module{"test", resources};

    KtBitmap b;
    ASSERT_TRUE(b.LoadBMP(uint16_t(101), &module));
    // Top row in memory last: bytes 5 and 6, colours (30 i, 20 i, 10 i) as red, green, blue.
    auto ref = [](int i) { return PfColorRef(30 * i) | PfColorRef(20 * i) << 8 | PfColorRef(10 * i) << 16; };
    EXPECT_EQ(b.TopLeftColor(), ref(5));
    EXPECT_EQ(b.BottomRightColor(), ref(2));
    EXPECT_EQ(b.NumColors(), 7);
    EXPECT_EQ(b.HeaderBlockSize(), KtBitmap::kHeaderBlockSize);
    // Not only 8-bit resources: a 24-bit one reads as its file would.
    KtBitmap c;
    ASSERT_TRUE(c.LoadBMP(uint16_t(7), &module));
    EXPECT_EQ(c.TopLeftColor(), 0x090A0Bu);

    // No such id, a cut resource, and the drawing core's own table (which
    // ships none): false, and the bitmap keeps its picture.
    for (uint16_t id : {uint16_t(5), uint16_t(9)}) {
        EXPECT_FALSE(b.LoadBMP(id, &module)) << id;
        EXPECT_EQ(b.TopLeftColor(), ref(5)) << id;
    }
    EXPECT_FALSE(b.LoadBMP(uint16_t(101)));
    EXPECT_FALSE(b.LoadBMP(uint16_t(101), &KtBitmap::CoreDibModule()));
    EXPECT_EQ(b.TopLeftColor(), ref(5));
    EXPECT_STREQ(KtBitmap::CoreDibModule().name, "kt2");
}

TEST(KtBitmapTest, DibBlocksAreWrittenAsTheFileTheyCameFrom)
{
    // A block is the file without its 14 bytes; written back, the file header
    // in front says the file's size and where its rows start.
    for (uint32_t headerSize : {40u, 12u}) {
        BmpLayout s;
        s.headerSize = headerSize;
        s.colours = headerSize == 12 ? 256 : 3;
        s.clrUsed = 3;
        const Bytes file = Bmp(s);
        const Bytes block(file.begin() + 14, file.end());
        Bytes written;
        KtBmpMemoryOut out(written);
        ASSERT_TRUE(KtBitmap::DibWrite(out, &block)) << headerSize;
        EXPECT_EQ(written, file) << headerSize;
    }
    // Through a named file, read back by the platform's own reader.
    BmpLayout s;
    s.colours = 3;
    s.clrUsed = 3;
    const Bytes file = Bmp(s);
    const Bytes block(file.begin() + 14, file.end());
    const std::string path = TempPath("dib.bmp");
    ASSERT_TRUE(KtBitmap::SaveBMP(path, &block));
    const Bytes saved = ReadFile(path);
    EXPECT_EQ(saved, file);
    PfImage image;
    ASSERT_EQ(image.LoadBmp(saved), PfBmpStatus::Ok);
    // The bottom-left pixel is index 1: (red 30, green 20, blue 10).
    EXPECT_EQ(image.Pixel(0, 1), PfRgba::Opaque(30, 20, 10));
    std::remove(path.c_str());
    // Nothing to write, or a block shorter than its header says.
    Bytes none;
    KtBmpMemoryOut out(none);
    EXPECT_FALSE(KtBitmap::DibWrite(out, nullptr));
    const Bytes shortBlock(block.begin(), block.end() - 1);
    EXPECT_FALSE(KtBitmap::DibWrite(out, &shortBlock));
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(KtBitmap::SaveBMP(std::string(), &block));
}

TEST(KtBitmapTest, HeaderPartOfAFileIsReadUpToItsRows)
{
    BmpLayout s;
    s.width = 3;
    // No colour count in the header: 8 bits count 256.
    s.colours = 256;
    const Bytes file = Bmp(s);
    KtBmpMemoryIn in(file);
    PfBmpFileHeader fh;
    uint64_t start = 99;
    ASSERT_TRUE(KtBitmap::ReadBitMapFileHeaderandConvertToDwordAlign(in, &fh, &start));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(fh.bfType, 0x4D42);
    EXPECT_EQ(fh.bfSize, file.size());
    EXPECT_EQ(fh.bfOffBits, 14u + 40 + 1024);
    Bytes head;
    KtBmpMemoryOut headOut(head);
    ASSERT_TRUE(KtBitmap::WriteMapFileHeaderandConvertFromDwordAlignToPacked(headOut, &fh));
    EXPECT_EQ(head, Bytes(file.begin(), file.begin() + 14));

    KtBmpMemoryIn again(file);
    KtDib info = KtBitmap::DibReadBitmapInfo(again);
    ASSERT_NE(info, nullptr);
    // Header and colours only, the image size and colour count filled in,
    // and the file left at the rows.
    EXPECT_EQ(info->size(), 40u + 1024);
    PfDibInfoHeader h;
    ASSERT_TRUE(KtBitmap::DibInfo(info.get(), &h));
    EXPECT_EQ(h.biSizeImage, 8u); // 2 rows of 4 bytes
    EXPECT_EQ(h.biClrUsed, 256u);
    EXPECT_EQ(again.Position(), 14u + 40 + 1024);
    EXPECT_FALSE(KtBitmap::DibInfo(nullptr, &h));
    const Bytes cut(file.begin(), file.begin() + 13);
    KtBmpMemoryIn shortIn(cut);
    EXPECT_FALSE(KtBitmap::ReadBitMapFileHeaderandConvertToDwordAlign(shortIn, &fh, &start));
}

TEST(KtBitmapTest, APlatformBitmapSavesAsABitmapFile)
{
    auto bitmap = PfBitmap::Create(3, 2);
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetPixel(0, 0, PfColor::Rgb(255, 0, 0));
    bitmap->SetPixel(2, 1, PfColor::Rgb(0, 0, 255));
    Bytes file;
    KtBmpMemoryOut out(file);
    ASSERT_TRUE(KtBitmap::DibSaveBitmap(out, bitmap.get(), 0, 24, nullptr, 0));
    // 14 + 40, then 2 rows of 12 bytes (9 and 3 padding).
    ASSERT_EQ(file.size(), 14u + 40 + 24);
    PfImage image;
    ASSERT_EQ(image.LoadBmp(file), PfBmpStatus::Ok);
    EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(255, 0, 0));
    EXPECT_EQ(image.Pixel(2, 1), PfRgba::Opaque(0, 0, 255));
    EXPECT_EQ(image.Pixel(1, 0), PfRgba::Opaque(0, 0, 0));
    EXPECT_FALSE(KtBitmap::DibSaveBitmap(out, nullptr, 0, 24, nullptr, 0));
}

TEST(KtBitmapTest, AHeaderTakenFromADibFileKeepsEveryAccessInsideTheBlocks)
{
    // LoadBMP into a DIB takes the file's header into the header copy and
    // leaves the blocks: a 2 × 2 bitmap then says 40 × 30. Nothing may read
    // or write past the 2 × 2 rows it still holds.
    for (int bits : {8, 24}) {
        BmpLayout big;
        big.width = 40;
        big.height = 30;
        big.bits = bits;
        big.colours = bits == 8 ? 256 : 0;
        const Bytes file = Bmp(big);
        KtBitmap b = Numbered(2, 2);
        KtBmpMemoryIn in(file);
        KtDib dib;
        ASSERT_TRUE(b.LoadBMP(in, dib));
        ASSERT_NE(dib, nullptr);
        ASSERT_EQ(b.Width(), 40);
        ASSERT_EQ(b.BitsSize(), 8u);
        EXPECT_EQ(b.GetPixelAddress(39, 0), nullptr) << bits;
        EXPECT_EQ(b.ColorAtPosition(39, 0), 0u) << bits;
        KtPalette palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
        if (bits == 24) {
            EXPECT_FALSE(b.MapColorsToPalette(&palette));
        }
        KtBitmap other = Numbered(40, 30);
        b.CopyBits(&other, 0, 0, 40, 30, 0, 0);
        b.StretchBits(&other, 0, 0, 40, 30, 0, 0, 40, 30);
        b.DoubleBits(&other, 0, 0, 0, 0, 20, 15);
        other.CopyBits(&b, 0, 0, 40, 30, 0, 0);
        other.StretchBits(&b, 0, 0, 40, 30, 0, 0, 20, 20);
        other.DoubleBits(&b, 0, 0, 0, 0, 20, 15);
        // The numbered picture is untouched: none of these blocks was cut to
        // rows that are not there.
        EXPECT_EQ(Pixels(other), Pixels(Numbered(40, 30))) << bits;
    }
}

TEST(KtBitmapTest, SixteenBitDibsConvertWithTheirColours)
{
    auto bitmap = PfBitmap::Create(2, 1);
    ASSERT_NE(bitmap, nullptr);
    bitmap->SetPixel(0, 0, PfColor::Rgb(255, 0, 0));
    bitmap->SetPixel(1, 0, PfColor::Rgb(0, 132, 255));
    KtDib dib = KtBitmap::DibCvtBitmapToDib(bitmap.get(), 0, 16, nullptr, 1);
    ASSERT_NE(dib, nullptr);
    ASSERT_EQ((*dib)[14], 16);
    // 5-5-5 words: red 31 << 10; green 132 >> 3 = 16 << 5, blue 31.
    EXPECT_EQ(Bytes(dib->begin() + 40, dib->begin() + 44), (Bytes{0x00, 0x7C, 0x1F, 0x02}));
    auto back = KtBitmap::DibCvtDibToBitmap(dib.get(), nullptr, 0);
    ASSERT_NE(back, nullptr);
    // Widened again: c << 3 | c >> 2, so 31 is 255 and 16 is 132.
    EXPECT_EQ(back->GetPixel(0, 0), (PfColor::Rgb(255, 0, 0)));
    EXPECT_EQ(back->GetPixel(1, 0), (PfColor::Rgb(0, 132, 255)));
    // And on to 24 bits through DibCvt.
    KtDib deep = KtBitmap::DibCvt(dib.get(), 0, 24, nullptr, 0);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ((*deep)[14], 24);
    EXPECT_EQ(Bytes(deep->begin() + 40, deep->begin() + 46), (Bytes{0, 0, 255, 255, 132, 0}));
}
