// Symbol previews: drawn small in black and large in colour on light grey,
// stored as 4-bit BMP files that ImageMagick reads, made again when missing,
// marked when the catalogue object is gone, and laid side by side in strips.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/hv/HvArray.h"
#include "core/entities/KtDbLine.h"
#include "core/render/KtDCHosts.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbPreview.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "platform/PfCompoundFileWriter.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestIdentify.h"

namespace {

constexpr int32_t kRed = 1; // the palette's fixed red row

// The colour ImageMagick reads at (x, y), as "r,g,b".
std::string PixelAt(const std::string& path, int x, int y)
{
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    return PfTestIdentify(path, "%[fx:int(255*p{" + at + "}.r)],%[fx:int(255*p{" + at + "}.g)],%[fx:int(255*p{" + at +
                                    "}.b)]");
}

// The application's part of the drawing context as a test sets it: the user
// has asked for every print in black.
class AllBlackPrints : public KtDCApp {
public:
    int Setting(const char* name, int dflt) override
    {
        ++asked;
        return std::string(name) == "PrintAllBlack" ? 1 : dflt;
    }
    int asked = 0;
};

class KtSlbPreview : public KtSlbFixture {
protected:
    // A symbol of a cross: a horizontal and a vertical red line through the
    // middle of a 2 x 2 square, and its frame's corners as points of the extent.
    KtDbSymbol* Cross(const std::string& name, int32_t objectId = -1)
    {
        KtDbSymbol* s = Define(name, objectId, true);
        auto* across = new KtDbLine(KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0));
        auto* up = new KtDbLine(KtGePoint3d(0, -1, 0), KtGePoint3d(0, 1, 0));
        s->GetEntList(kSymList2D)->Add(across, true);
        s->GetEntList(kSymList2D)->Add(up, true);
        // The pen is merged in the drawing's pen table, so only once the
        // lines belong to it.
        across->SetPenColor(kRed);
        up->SetPenColor(kRed);
        EXPECT_NE(across->Pen(), 0);
        return s;
    }
    std::string Save(const std::vector<uint8_t>& bytes, const std::string& name)
    {
        const std::string path = Path(name);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
        return path;
    }
    // The colours along the picture's middle row, as ImageMagick reads them.
    std::vector<std::string> MiddleRow(const std::string& path, int n)
    {
        std::vector<std::string> row;
        for (int x = 0; x < n; ++x)
            row.push_back(PixelAt(path, x, n / 2));
        return row;
    }
};

TEST_F(KtSlbPreview, TheSmallPreviewIsBlackAndTheColourOneRedOnLightGrey)
{
    KtDbSymbol* cross = Cross("Cross");
    struct Case {
        int size;
        size_t bytes;
        const char* line;
    };
    for (const Case& c : {Case{23, 394, "0,0,0"}, Case{35, 818, "255,0,0"}}) {
        SCOPED_TRACE(c.size);
        const std::vector<uint8_t> bmp = KtSlbDrawPreview(*m_dwg, *cross, c.size);
        ASSERT_EQ(bmp.size(), c.bytes);
        const std::string file = Save(bmp, "cross" + std::to_string(c.size) + ".bmp");
        const std::string n = std::to_string(c.size);
        EXPECT_EQ(PfTestIdentify(file, "%m %w %h"), "BMP3 " + n + " " + n);
        // The file header and the information header word by word: the
        // pixels at 118, one plane of 4 bits, uncompressed, the image's size
        // of whole 4-byte rows, and every other field 0.
        const uint32_t rowBytes = (uint32_t(c.size) * 4 + 31) / 32 * 4;
        struct Field {
            size_t offset, size;
            uint32_t value;
        };
        for (const Field& f : {Field{0, 2, 0x4D42}, Field{2, 4, uint32_t(c.bytes)}, Field{6, 2, 0}, Field{8, 2, 0},
                               Field{10, 4, 118}, Field{14, 4, 40}, Field{18, 4, uint32_t(c.size)},
                               Field{22, 4, uint32_t(c.size)}, Field{26, 2, 1}, Field{28, 2, 4}, Field{30, 4, 0},
                               Field{34, 4, rowBytes * uint32_t(c.size)}, Field{38, 4, 0}, Field{42, 4, 0},
                               Field{46, 4, 0}, Field{50, 4, 0}}) {
            uint32_t value = 0;
            for (size_t i = 0; i < f.size; ++i)
                value |= uint32_t(bmp[f.offset + i]) << (8 * i);
            EXPECT_EQ(value, f.value) << "the header's field at " << f.offset;
        }
        // The colour table: the 16 standard colours in their order.
        const uint32_t standard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                       0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        for (size_t i = 0; i < 16; ++i) {
            const uint8_t* e = &bmp[54 + 4 * i];
            EXPECT_EQ(uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0], standard[i]) << "colour " << i;
            EXPECT_EQ(e[3], 0) << "colour " << i;
        }
        // The background at the corners, outside the square the symbol fills.
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{c.size - 1, 0}, std::pair{0, c.size - 1}})
            EXPECT_EQ(PixelAt(file, x, y), "192,192,192") << x << "," << y;
        // The horizontal line runs along the middle from the left edge of the
        // square (x = 1) to its right edge (x = n - 2), in the line's colour;
        // no other colour than the line's and the background's is there.
        const std::vector<std::string> row = MiddleRow(file, c.size);
        int lineCount = 0;
        for (int x = 0; x < c.size; ++x) {
            EXPECT_TRUE(row[size_t(x)] == c.line || row[size_t(x)] == "192,192,192") << x << ": " << row[size_t(x)];
            lineCount += row[size_t(x)] == c.line;
        }
        EXPECT_GE(lineCount, c.size - 4);
        EXPECT_EQ(row[size_t(c.size / 2)], c.line);
    }
}

TEST_F(KtSlbPreview, TheRendererIsToldAndTheSettingsAreLeftAlone)
{
    AllBlackPrints app;
    KtDCApp* before = KtSetDCApp(&app);
    KtDbSymbol* cross = Cross("Cross");
    const std::string file = Save(KtSlbDrawPreview(*m_dwg, *cross, 35), "colour.bmp");
    // The user's all-black prints do not make the colour preview black, and
    // the application's part is the one installed afterwards.
    EXPECT_EQ(PixelAt(file, 17, 17), "255,0,0");
    EXPECT_EQ(&KtGetDCApp(), &app);
    KtSetDCApp(before);
}

// Pieces below a pixel each draw their one pixel where the definition holds
// them in its order: a piece on the red cross's middle is covered by the
// cross drawn after it and covers the cross drawn before it. Its twin away
// from the cross shows the pieces' own colour.
TEST_F(KtSlbPreview, PiecesBelowAPixelKeepTheirPlaceInTheDrawingOrder)
{
    for (const bool pieceFirst : {true, false}) {
        SCOPED_TRACE(pieceFirst ? "the piece first" : "the cross first");
        KtDbSymbol* s = Define(pieceFirst ? "Before" : "After", -1, true);
        KtDbList* list = s->GetEntList(kSymList2D);
        auto piece = [&](double x, double y) {
            list->Add(new KtDbLine(KtGePoint3d(x, y, 0), KtGePoint3d(x + 0.001, y + 0.001, 0)), true);
        };
        auto cross = [&] {
            auto* across = new KtDbLine(KtGePoint3d(-1, 0, 0), KtGePoint3d(1, 0, 0));
            auto* up = new KtDbLine(KtGePoint3d(0, -1, 0), KtGePoint3d(0, 1, 0));
            list->Add(across, true);
            list->Add(up, true);
            across->SetPenColor(kRed);
            up->SetPenColor(kRed);
        };
        piece(0.5, -0.5);
        if (pieceFirst)
            piece(0, 0);
        cross();
        if (!pieceFirst)
            piece(0, 0);
        // The frame's corners keep the cross's square as the extent.
        piece(-1, -1);
        piece(1, 1);

        const std::vector<uint8_t> bmp = KtSlbDrawPreview(*m_dwg, *s, 35);
        PfImage image;
        ASSERT_EQ(image.LoadBmp(bmp), PfBmpStatus::Ok);
        ASSERT_EQ(image.Width(), 35);
        const PfRgba red = PfRgba::Opaque(255, 0, 0), grey = PfRgba::Opaque(192, 192, 192);
        auto same = [](PfRgba a, PfRgba b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        // The twin: the one pixel of neither the cross's nor the sheet's
        // colour in the lower right quarter.
        std::vector<PfRgba> twin;
        for (int y = 18; y < 34; ++y)
            for (int x = 18; x < 34; ++x)
                if (!same(image.Pixel(x, y), red) && !same(image.Pixel(x, y), grey))
                    twin.push_back(image.Pixel(x, y));
        ASSERT_EQ(twin.size(), 1u);
        // The arms: the one red column of a row above the middle and the one
        // red row of a column left of it; they meet in the middle.
        std::vector<int> column, row;
        for (int x = 0; x < 35; ++x)
            if (same(image.Pixel(x, 8), red))
                column.push_back(x);
        for (int y = 0; y < 35; ++y)
            if (same(image.Pixel(8, y), red))
                row.push_back(y);
        ASSERT_EQ(column.size(), 1u);
        ASSERT_EQ(row.size(), 1u);
        const int mx = column[0], my = row[0];
        EXPECT_NEAR(mx, 17, 1);
        EXPECT_NEAR(my, 17, 1);
        EXPECT_TRUE(same(image.Pixel(mx, my), pieceFirst ? red : twin[0]));
        // ImageMagick reads the middle as well.
        const std::string file = Save(bmp, pieceFirst ? "before.bmp" : "after.bmp");
        const std::string rgb =
            std::to_string(twin[0].r) + "," + std::to_string(twin[0].g) + "," + std::to_string(twin[0].b);
        EXPECT_EQ(PixelAt(file, mx, my), pieceFirst ? "255,0,0" : rgb);
    }
}

TEST_F(KtSlbPreview, NoPictureForAnEmptyExtentOrAnotherSize)
{
    EXPECT_TRUE(KtSlbDrawPreview(*m_dwg, *Define("Empty", -1, true), 23).empty());
    EXPECT_TRUE(KtSlbDrawPreview(*m_dwg, *Cross("Cross"), 40).empty());
    EXPECT_TRUE(KtSlbDrawPreview(*m_dwg, *Cross("Cross2"), 0).empty());
}

TEST_F(KtSlbPreview, StockPicturesAndTheLostObjectMark)
{
    EXPECT_EQ(KtSlbStockPicture(kSlbStockSmall).Width(), 23);
    EXPECT_EQ(KtSlbStockPicture(kSlbStockColor).Height(), 35);
    EXPECT_EQ(KtSlbStockPicture(kSlbStockInvalid).Width(), 10);
    EXPECT_TRUE(KtSlbStockPicture(99).IsEmpty());
    PfImage image(35, 35, PfRgba::Opaque(192, 192, 192));
    KtSlbMarkInvalidObject(image);
    const PfImage mark = KtSlbStockPicture(kSlbStockInvalid);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(image.Pixel(x, 26 + y), mark.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(image.Pixel(9, 34), PfRgba::Opaque(192, 192, 192));
    EXPECT_EQ(image.Pixel(0, 25), PfRgba::Opaque(192, 192, 192));
}

// ---- Through the library -----------------------------------------------------------------------

class KtSlbLibraryPreview : public KtSlbPreview {
protected:
    std::string Library(const std::string& file, int symbols, bool emptyFirst = false)
    {
        const std::string path = Path(file);
        EXPECT_TRUE(KtSlb::CreateEmpty(path.c_str()));
        KtSlb library;
        EXPECT_TRUE(library.Open(HvFile(path), false));
        EXPECT_TRUE(library.Lock());
        for (int i = 0; i < symbols; ++i) {
            const std::string name = "S" + std::to_string(i);
            KtDbSymbol* s = (emptyFirst && i == 0) ? Define(name, 1234, true) : Cross(name, 1234 + i);
            EXPECT_EQ(library.AddSymbol(m_dwg.get(), s, false), KT_STATUS_OK) << name;
        }
        EXPECT_TRUE(library.Unlock());
        return path;
    }
};

class LostObjects : public KtSlbPlannerLink {
public:
    int LookupObjectID(const std::string&, const std::string&) override { return -1; }
    bool IsObjectValid(int objectId) override { return objectId != 1234; }
};

// The catalogue has lost every object.
class AllLost : public KtSlbPlannerLink {
public:
    int LookupObjectID(const std::string&, const std::string&) override { return -1; }
    bool IsObjectValid(int) override { return false; }
};

// Counts the files renamed into a folder under one name, which is how a
// library is written: each rename over it is one write of the whole file.
class RenameCounter {
public:
    RenameCounter(const std::string& folder, std::string name) : m_name(std::move(name))
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0)
            // The temporary's own event between two renames onto the name
            // keeps them apart: the kernel merges identical events in a row.
            ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~RenameCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RenameCounter(const RenameCounter&) = delete;
    RenameCounter& operator=(const RenameCounter&) = delete;
    bool Watching() const { return m_fd >= 0; }
    // The renames onto the name since the last call.
    int Take()
    {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && m_name == event->name)
                    ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    std::string m_name;
    int m_fd = -1;
};

TEST_F(KtSlbLibraryPreview, AddingStoresBothPreviewsReadableByImageMagick)
{
    const std::string path = Library("Two.slb", 1);
    KtSlbRO reader(path);
    ASSERT_TRUE(reader.IsOpen());
    const std::string storage = reader.Storage(0);
    reader.Close();
    for (const auto& [stream, size, bytes] :
         {std::tuple{"Small", 23, size_t(394)}, std::tuple{"Color", 35, size_t(818)}}) {
        Bytes data;
        ASSERT_TRUE(ReadRaw(path, {storage, "Bitmaps", stream}, data)) << stream;
        EXPECT_EQ(data.size(), bytes);
        const std::string file = Save(data, std::string(stream) + ".bmp");
        const std::string n = std::to_string(size);
        EXPECT_EQ(PfTestIdentify(file, "%m %w %h"), "BMP3 " + n + " " + n);
        EXPECT_EQ(PixelAt(file, size / 2, size / 2), size == 23 ? "0,0,0" : "255,0,0");
    }
}

TEST_F(KtSlbLibraryPreview, AMissingPreviewIsMadeAgainInTheFile)
{
    const std::string path = Library("Missing.slb", 1);
    KtSlbRO reader(path);
    const std::string storage = reader.Storage(0);
    reader.Close();
    {
        PfCompoundFileWriter file;
        ASSERT_EQ(file.Lock(path), PfStorageStatus::Ok);
        ASSERT_EQ(file.Remove({storage, "Bitmaps", "Color"}), PfStorageStatus::Ok);
        ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    }
    Bytes data;
    ASSERT_FALSE(ReadRaw(path, {storage, "Bitmaps", "Color"}, data));
    KtSlb library(path);
    ASSERT_TRUE(library.IsOpen());
    PfImage image;
    ASSERT_TRUE(library.Image(HvSlb::eImageColor, 0, image));
    EXPECT_EQ(image.Width(), 35);
    EXPECT_EQ(image.Pixel(17, 17), PfRgba::Opaque(255, 0, 0));
    ASSERT_TRUE(ReadRaw(path, {storage, "Bitmaps", "Color"}, data));
    EXPECT_EQ(data.size(), 818u);
}

TEST_F(KtSlbLibraryPreview, AnEmptySymbolGetsEmptyStreamsAndTheStockPicture)
{
    const std::string path = Library("Empty.slb", 1, true);
    KtSlbRO reader(path);
    const std::string storage = reader.Storage(0);
    reader.Close();
    Bytes small, colour;
    ASSERT_TRUE(ReadRaw(path, {storage, "Bitmaps", "Small"}, small));
    ASSERT_TRUE(ReadRaw(path, {storage, "Bitmaps", "Color"}, colour));
    EXPECT_TRUE(small.empty());
    EXPECT_TRUE(colour.empty());
    KtSlb library(path);
    PfImage image;
    ASSERT_TRUE(library.Image(HvSlb::eImageSmall, 0, image));
    EXPECT_EQ(image, KtSlbStockPicture(kSlbStockSmall));
    ASSERT_TRUE(library.Image(HvSlb::eImageColor, 0, image));
    EXPECT_EQ(image, KtSlbStockPicture(kSlbStockColor));
    ASSERT_TRUE(ReadRaw(path, {storage, "Bitmaps", "Small"}, small));
    EXPECT_TRUE(small.empty());
}

TEST_F(KtSlbLibraryPreview, ALostCatalogueObjectIsMarkedOnlyInThePlanner)
{
    const std::string path = Library("Lost.slb", 1);
    const PfImage mark = KtSlbStockPicture(kSlbStockInvalid);
    KtSlb library(path);
    PfImage plain;
    ASSERT_TRUE(library.Image(HvSlb::eImageColor, 0, plain));
    EXPECT_NE(plain.Pixel(0, 34), mark.Pixel(0, 8));

    LostObjects link;
    KtSlbPlannerLink* before = KtSlbSetPlannerLink(&link);
    PfImage marked;
    ASSERT_TRUE(library.Image(HvSlb::eImageColor, 0, marked));
    KtSlbSetPlannerLink(before);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(marked.Pixel(x, 26 + y), mark.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(marked.Pixel(17, 17), plain.Pixel(17, 17));
}

TEST_F(KtSlbLibraryPreview, StripsOfPreviews)
{
    const std::string path = Library("Five.slb", 5);
    KtSlb library(path);
    HvIntArray order;
    order.SequenceTo(5);
    PfImage strip;
    ASSERT_TRUE(library.Bitmap(23, strip, order, 2, false));
    EXPECT_EQ(strip.Width(), 46);
    EXPECT_EQ(strip.Height(), 23);
    ASSERT_TRUE(library.Bitmap(23, strip, order, INT_MIN, false));
    EXPECT_EQ(strip.Width(), 115);
    ASSERT_TRUE(library.Bitmap(40, strip, order, INT_MIN, false));
    EXPECT_EQ(strip.Height(), 23);
    ASSERT_TRUE(library.Bitmap(35, strip, order, 1, false));
    EXPECT_EQ(strip.Width(), 35);
    EXPECT_EQ(strip.Pixel(17, 17), PfRgba::Opaque(255, 0, 0));
    // Held locked by the same object: the strip cannot read the file, and
    // says so.
    EXPECT_TRUE(Boxes().empty());
    ASSERT_TRUE(library.Lock());
    EXPECT_FALSE(library.Bitmap(23, strip, order, 2, false));
    library.Unlock();
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can't open library " + path}));
}

TEST_F(KtSlbLibraryPreview, AStripShowsTheListedSymbolsInTheirOrderAsStoredWithoutMarks)
{
    // S0 has nothing to draw: its cell is the stock picture.
    const std::string path = Library("Order.slb", 3, true);
    AllLost link;
    KtSlbPlannerLink* before = KtSlbSetPlannerLink(&link);
    KtSlb library(path);
    HvIntArray order;
    order.Add(1);
    order.Add(0);
    PfImage strip;
    const bool made = library.Bitmap(35, strip, order, 2, false);
    KtSlbSetPlannerLink(before);
    ASSERT_TRUE(made);
    ASSERT_EQ(strip.Width(), 70);
    EXPECT_EQ(strip.Pixel(17, 17), PfRgba::Opaque(255, 0, 0));
    // The strip's bottom-left pixel is the background lists make
    // transparent: no lost-object mark is painted over it.
    EXPECT_EQ(strip.Pixel(0, 34), PfRgba::Opaque(192, 192, 192));
    for (int y = 26; y < 35; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_NE(strip.Pixel(x, y), PfRgba::Opaque(255, 0, 0)) << x << "," << y;
    const PfImage stock = KtSlbStockPicture(kSlbStockColor);
    for (int y = 0; y < 35; ++y)
        for (int x = 0; x < 35; ++x)
            ASSERT_EQ(strip.Pixel(35 + x, y), stock.Pixel(x, y)) << x << "," << y;
}

TEST_F(KtSlbLibraryPreview, StoredPreviewsThatDoNotReadAreMadeAgain)
{
    const std::string png = Path("red.png");
    ASSERT_EQ(std::system(("convert -size 35x35 xc:red 'png:" + png + "'").c_str()), 0);
    std::ifstream in(png, std::ios::binary);
    const Bytes pngBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(pngBytes.size(), 8u);
    struct Case {
        const char* what;
        Bytes stored;
    };
    const Case cases[] = {
        {"empty", {}},
        {"a PNG", pngBytes},
        {"10 MB", Bytes(10u << 20, 0x42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = Library(std::string("Bad") + std::to_string(&c - cases) + ".slb", 1);
        KtSlbRO reader(path);
        const std::string storage = reader.Storage(0);
        reader.Close();
        {
            PfCompoundFileWriter file;
            ASSERT_EQ(file.Lock(path), PfStorageStatus::Ok);
            ASSERT_EQ(file.WriteStream({storage, "Bitmaps", "Color"}, c.stored), PfStorageStatus::Ok);
            ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
        }
        KtSlb library(path);
        PfImage image;
        ASSERT_TRUE(library.Image(HvSlb::eImageColor, 0, image));
        EXPECT_EQ(image.Width(), 35);
        EXPECT_EQ(image.Pixel(17, 17), PfRgba::Opaque(255, 0, 0));
        Bytes data;
        ASSERT_TRUE(ReadRaw(path, {storage, "Bitmaps", "Color"}, data));
        EXPECT_EQ(data.size(), 818u);
    }
}

TEST_F(KtSlbLibraryPreview, TheMissingPreviewsOfAListOrStripAreMadeUnderOneLockAndWrittenOnce)
{
    const std::string path = Library("Three.slb", 3);
    {
        KtSlbRO reader(path);
        std::vector<std::string> storages;
        for (int i = 0; i < 3; ++i)
            storages.push_back(reader.Storage(i));
        reader.Close();
        PfCompoundFileWriter file;
        ASSERT_EQ(file.Lock(path), PfStorageStatus::Ok);
        for (const std::string& storage : storages)
            ASSERT_EQ(file.Remove({storage, "Bitmaps", "Color"}), PfStorageStatus::Ok);
        ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    }
    RenameCounter renames(m_folder, "Three.slb");
    ASSERT_TRUE(renames.Watching());
    KtSlb library(path);
    PfImageList list;
    ASSERT_TRUE(library.ImageList(HvSlb::eImageColor, list));
    ASSERT_EQ(list.GetImageCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.Get(i)->Pixel(17, 17), PfRgba::Opaque(255, 0, 0)) << i;
    EXPECT_EQ(renames.Take(), 1);
    EXPECT_EQ(library.LockCount(), 0);
    // Made in the file: the next list writes nothing, and the lock is free.
    ASSERT_TRUE(library.ImageList(HvSlb::eImageColor, list));
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(renames.Take(), 0);
    PfCompoundFileWriter file;
    EXPECT_EQ(file.Lock(path), PfStorageStatus::Ok);
    file.Abandon();

    // A strip makes its missing previews the same way.
    {
        KtSlbRO reader(path);
        std::vector<std::string> storages;
        for (int i = 0; i < 3; ++i)
            storages.push_back(reader.Storage(i));
        reader.Close();
        ASSERT_EQ(file.Lock(path), PfStorageStatus::Ok);
        for (const std::string& storage : storages)
            ASSERT_EQ(file.Remove({storage, "Bitmaps", "Small"}), PfStorageStatus::Ok);
        ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    }
    renames.Take();
    HvIntArray order;
    order.SequenceTo(3);
    PfImage strip;
    ASSERT_TRUE(library.Bitmap(23, strip, order, INT_MIN, false));
    EXPECT_EQ(strip.Width(), 69);
    for (int j = 0; j < 3; ++j)
        EXPECT_EQ(strip.Pixel(23 * j + 11, 11), PfRgba::Opaque(0, 0, 0)) << j;
    EXPECT_EQ(renames.Take(), 1);
    EXPECT_EQ(library.LockCount(), 0);
}

TEST_F(KtSlbLibraryPreview, ASymbolThatDoesNotReadGetsTheStockPictureWithoutAMessage)
{
    for (const bool garbage : {true, false}) {
        SCOPED_TRACE(garbage ? "a definition that does not read" : "no definition stream");
        const std::string path = Library(garbage ? "Garbage.slb" : "NoDefinition.slb", 1);
        KtSlbRO reader(path);
        const std::string storage = reader.Storage(0);
        reader.Close();
        {
            PfCompoundFileWriter file;
            ASSERT_EQ(file.Lock(path), PfStorageStatus::Ok);
            ASSERT_EQ(file.Remove({storage, "Bitmaps", "Small"}), PfStorageStatus::Ok);
            if (garbage)
                ASSERT_EQ(file.WriteStream({storage, "Halvern2D"}, Bytes(40, 0xEE)), PfStorageStatus::Ok);
            else
                ASSERT_EQ(file.Remove({storage, "Halvern2D"}), PfStorageStatus::Ok);
            ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
        }
        KtSlb library(path);
        PfImage image;
        ASSERT_TRUE(library.Image(HvSlb::eImageSmall, 0, image));
        EXPECT_EQ(image, KtSlbStockPicture(kSlbStockSmall));
        EXPECT_EQ(Boxes(), std::vector<std::string>{});
        // Read as a symbol, it is still reported.
        EXPECT_EQ(library.LoadSymbol(m_dwg.get(), 0, KtSlbRO::eOpNone), nullptr);
        EXPECT_EQ(Boxes().size(), 1u);
    }
}

} // namespace
