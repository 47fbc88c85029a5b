// Thumbnails of catalogue pictures: the stored cell read back, pictures
// fitted into thumbnails, and the catalogue keeping a made thumbnail once.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "photo/catalogue/CatalogueColumns.h"
#include "photo/catalogue/ThumbnailCache.h"
#include "photo/catalogue/tests/CatalogueFixture.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"

using namespace pictavo;

namespace {

constexpr PfRgba kRed = PfRgba::Opaque(255, 0, 0);
constexpr PfRgba kBlue = PfRgba::Opaque(0, 0, 255);
constexpr PfRgba kWhite = PfRgba::Opaque(255, 255, 255);

// Encodes a picture of one colour. The check is an EXPECT because the fatal ASSERT forms cannot be
// used in a function that returns a value.
std::vector<std::uint8_t> Png(int width, int height, PfRgba colour)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(PfEncodePng(PfImage(width, height, colour), bytes));
    return bytes;
}

// Replaces whatever the file held before. The stream is a temporary, so it is flushed and closed
// at the end of the statement and the file can be read straight away.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table.
std::uint32_t Crc32(const std::uint8_t* p, size_t n)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        // When the low bit is 1, 0 - 1 wraps to all ones and the polynomial is applied; when it is
        // 0, the mask is 0 and only the shift remains.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the highest byte first, as PNG stores its numbers: 13 becomes 0, 0, 0, 13.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The signature and a well-formed header of a PNG claiming that size, and
// nothing after it: written by hand from the file layout.
std::vector<std::uint8_t> PngHeaderClaiming(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length of the header's data: four bytes each for width and height, plus the five single
    // bytes below. The chunk type and the checksum are not counted in it.
    Put32(out, 13);
    // Kept as an index and not as a pointer, since the vector may move its storage as it grows.
    // The checksum covers the bytes from here on, that is the type and the data but not the length
    // before them.
    const size_t type = out.size();
    for (char c : std::string("IHDR"))
        out.push_back(static_cast<std::uint8_t>(c));
    Put32(out, width);
    Put32(out, height);
    // Eight bits per channel, colour with alpha, then the standard compression and filter methods
    // and no interlacing.
    for (std::uint8_t b : {8, 6, 0, 0, 0})
        out.push_back(b);
    // With a correct checksum the header itself gives a decoder no reason to reject it, whatever
    // size it claims.
    Put32(out, Crc32(out.data() + type, out.size() - type));
    return out;
}

TEST(Thumbnails, APictureStandsOnTheBottomEdgeUnenlarged)
{
    // 40 x 20 fits 50 x 50: kept at its size, centred across (x 5..44) and
    // standing on the bottom (y 30..49), white around it.
    const std::vector<std::uint8_t> small = Png(40, 20, kRed);
    PfImage thumb;
    ASSERT_TRUE(ThumbnailFromPicture(small.data(), small.size(), 50, 50, thumb));
    ASSERT_EQ(thumb.Width(), 50);
    ASSERT_EQ(thumb.Height(), 50);
    // The first three probes lie inside the picture, two of them on its opposite corners; the next
    // three lie above, left and right of it. An offset of one pixel towards the inside would
    // already fail at a corner.
    EXPECT_EQ(thumb.Pixel(25, 40), kRed);
    EXPECT_EQ(thumb.Pixel(5, 30), kRed);
    EXPECT_EQ(thumb.Pixel(44, 49), kRed);
    EXPECT_EQ(thumb.Pixel(25, 10), kWhite);
    EXPECT_EQ(thumb.Pixel(2, 40), kWhite);
    EXPECT_EQ(thumb.Pixel(47, 40), kWhite);
    // 200 x 100 is fitted to the width: 50 x 25 on the bottom (y 25..49).
    const std::vector<std::uint8_t> wide = Png(200, 100, kBlue);
    ASSERT_TRUE(ThumbnailFromPicture(wide.data(), wide.size(), 50, 50, thumb));
    // At a quarter of its size the picture reaches both side edges, so x 0 and x 49 are blue,
    // while y 10 lies above its top row at 25.
    EXPECT_EQ(thumb.Pixel(0, 40), kBlue);
    EXPECT_EQ(thumb.Pixel(49, 26), kBlue);
    EXPECT_EQ(thumb.Pixel(25, 10), kWhite);
}

TEST(Thumbnails, StoredCellsOfTheAskedSizeOnly)
{
    const std::vector<std::uint8_t> cell = Png(50, 50, kBlue);
    PfImage thumb;
    EXPECT_TRUE(ThumbnailFromCell(cell.data(), cell.size(), 50, 50, thumb));
    EXPECT_EQ(thumb.Pixel(10, 10), kBlue);
    EXPECT_FALSE(ThumbnailFromCell(cell.data(), cell.size(), 60, 60, thumb)) << "made for another size";
    // The earlier success had filled this image, so a refused cell must also clear what the caller
    // passed in.
    EXPECT_TRUE(thumb.IsEmpty());
    EXPECT_FALSE(ThumbnailFromCell(cell.data(), cell.size() / 2, 50, 50, thumb)) << "cut short";
    EXPECT_FALSE(ThumbnailFromCell(nullptr, 0, 50, 50, thumb)) << "empty";
    // 65536 x 65536 is 2 to the power of 32 pixels, a product that wraps to 0 in 32 bits and would
    // slip past a limit checked in that width.
    const std::vector<std::uint8_t> huge = PngHeaderClaiming(65536, 65536);
    EXPECT_FALSE(ThumbnailFromCell(huge.data(), huge.size(), 50, 50, thumb));
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10};
    EXPECT_FALSE(ThumbnailFromCell(jpeg.data(), jpeg.size(), 50, 50, thumb));
    EXPECT_FALSE(ThumbnailFromCell(cell.data(), cell.size(), 0, 50, thumb));
    EXPECT_TRUE(ThumbnailCell(PfImage()).empty());
}

TEST(Thumbnails, PicturesTooLargeOrNoPictureAreRefused)
{
    PfImage thumb;
    // 900 million pixels, a count that still fits in 32 bits but would need about 3.6 GB at four
    // bytes each.
    const std::vector<std::uint8_t> huge = PngHeaderClaiming(30000, 30000);
    EXPECT_FALSE(ThumbnailFromPicture(huge.data(), huge.size(), 50, 50, thumb));
    const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
    EXPECT_FALSE(ThumbnailFromPicture(text.data(), text.size(), 50, 50, thumb));
    EXPECT_TRUE(thumb.IsEmpty());
}

TEST(Thumbnails, FilesThatAreNoPicturesGiveNone)
{
    PfTestFolder folder("thumbfiles");
    const std::string base = folder.String();
    const std::string fifo = base + "/pipe.jpg";
    // An ordinary open of a pipe for reading waits until someone opens it for writing. Nobody does
    // here, so code that opened it that way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(base + "/folder.jpg");
    PfImage thumb;
    for (const std::string& path : {base + "/missing.jpg", base + "/folder.jpg", fifo, std::string("..\\..\\x.jpg"),
                                    std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(ThumbnailFromFile(path, 50, 50, thumb));
    }
    // A real picture in the same folder succeeds, so the refusals above come from the paths and
    // not from the folder.
    WriteFile(base + "/red.png", Png(10, 10, kRed));
    EXPECT_TRUE(ThumbnailFromFile(base + "/red.png", 50, 50, thumb));
}

// ---- the catalogue keeps a made thumbnail ------------------------------------------

class Kept : public CatalogueTest {
protected:
    // Puts one object with one picture, 40 x 20 and red, into the database and on disk. The
    // thumbnail cell is left unset.
    void SetUp() override
    {
        CatalogueTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it has to be
        // asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        folder = Folder() + "/pictures/";
        std::filesystem::create_directories(folder);
        sub = AddSubcategory(1, "Palms", folder);
        palm = AddObject(sub, "Palm");
        picture = AddPicture(palm, "palm.png", 1, 38);
        WriteFile(folder + "palm.png", Png(40, 20, kRed));
    }
    // Reads the stored bytes straight from the table, so that the tests see what was written and
    // not what the catalogue would display.
    std::vector<std::uint8_t> Cell()
    {
        CHvOpenTable t(*db, FormatQuery("Select * from Pictures where PictureID = %d", {picture}));
        return db->Bytes(t.Handle(), kPicThumbnail, 0);
    }
    std::string folder;
    int sub = 0, palm = 0, picture = 0;
};

TEST_P(Kept, AMadeThumbnailIsStoredAndReadBack)
{
    EXPECT_TRUE(Cell().empty());
    CHvUIBmp_ex bmp;
    // One call does three things: it returns the picture's path, fills the bitmap and stores the
    // thumbnail.
    EXPECT_EQ(db->ImageFilenameByIndex(palm, 1, true, true, &bmp, 50, 50), folder + "palm.png");
    ASSERT_TRUE(bmp.isImage());
    EXPECT_EQ(bmp.Image().Pixel(25, 40), kRed);
    const std::vector<std::uint8_t> stored = Cell();
    PfImage fromCell;
    ASSERT_TRUE(ThumbnailFromCell(stored.data(), stored.size(), 50, 50, fromCell));
    EXPECT_EQ(fromCell.Pixel(25, 40), kRed);
    EXPECT_EQ(fromCell.Pixel(25, 10), kWhite);

    // The picture changes on disk: the stored thumbnail is what shows, and
    // the cell is not written again.
    WriteFile(folder + "palm.png", Png(40, 20, kBlue));
    CHvUIBmp_ex again;
    db->ImageFilenameByIndex(palm, 1, true, true, &again, 50, 50);
    EXPECT_EQ(again.Image().Pixel(25, 40), kRed);
    EXPECT_EQ(Cell(), stored);
    // Another size is made anew from the file.
    CHvUIBmp_ex larger;
    db->ImageFilenameByIndex(palm, 1, true, true, &larger, 60, 60);
    ASSERT_EQ(larger.Width(), 60);
    // The cell holds 50 x 50 and cannot serve 60 x 60, so the file, by now blue, is read. The
    // picture covers x 10 to 49 and y 40 to 59 there.
    EXPECT_EQ(larger.Image().Pixel(30, 50), kBlue);
    // Every table opened along the way has been closed again, those of Cell() included.
    EXPECT_EQ(db->TableCount(), 0);
}

TEST_P(Kept, WholePicturesAndPathsWithoutABitmap)
{
    // Without a bitmap to fill, the call still resolves the path, by object ID or by object name.
    EXPECT_EQ(db->ImageFilenameByIndex(palm, 1, true, false, nullptr, 75, 75), folder + "palm.png");
    EXPECT_EQ(db->ImageFilenameByIndex("Palm", 1, true, false, nullptr, 75, 75), folder + "palm.png");
    EXPECT_EQ(db->ImageFilenameByIndex(palm, 2, true, false, nullptr, 75, 75), "") << "no such picture";
    CHvUIBmp_ex whole;
    db->ImageFilenameByIndex(palm, 1, true, false, &whole, 75, 75);
    // A whole picture keeps its own width of 40; the 75 passed in does not scale it.
    EXPECT_EQ(whole.Width(), 40);
    EXPECT_TRUE(Cell().empty()) << "a whole picture is not stored";
}

TEST_P(Kept, PicturesThatCannotBeShownLeaveTheBitmapEmpty)
{
    struct Case {
        const char* stored;
        bool hasPath;
    };
    ASSERT_EQ(::mkfifo((folder + "pipe.png").c_str(), 0600), 0);
    std::filesystem::create_directory(folder + "dir.png");
    // The first three names stay within the picture folder, so a path is returned although nothing
    // can be shown. The two that climb out with ".." give no path at all, with either kind of
    // slash.
    for (const Case& k : {Case{"missing.png", true}, Case{"dir.png", true}, Case{"pipe.png", true},
                          Case{"..\\..\\x.jpg", false}, Case{"../x.jpg", false}}) {
        SCOPED_TRACE(k.stored);
        // The thumbnail is cleared in the same statement, so that no stored image can stand in for
        // the unreadable file.
        Run("update Pictures set PictureFileName = @p0, Thumbnail = NULL where PictureID = @p1", std::string(k.stored),
            picture);
        CHvUIBmp_ex bmp;
        const std::string path = db->ImageFilenameByIndex(palm, 1, true, true, &bmp, 50, 50);
        EXPECT_FALSE(bmp.isImage());
        EXPECT_EQ(!path.empty(), k.hasPath) << path;
        // A failed attempt stores nothing, which leaves the next request free to try the file
        // again.
        EXPECT_TRUE(Cell().empty());
    }
    // A stored thumbnail that is damaged is made again from the file.
    Run("update Pictures set PictureFileName = 'palm.png', Thumbnail = @p0 where PictureID = @p1",
        std::vector<std::uint8_t>{0x89, 'P', 'N', 'G'}, picture);
    CHvUIBmp_ex bmp;
    db->ImageFilenameByIndex(palm, 1, true, true, &bmp, 50, 50);
    EXPECT_EQ(bmp.Image().Pixel(25, 40), kRed);
    EXPECT_TRUE(m_messages.empty());
}

DB_TEST_ENGINES(Kept);

} // namespace
