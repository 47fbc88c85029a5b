// The landscape layer's file and image buffers: whole files in memory, a
// store that never leaves a half-written target, the fitting of pictures
// into a canvas, and what a draw puts on the target (opacity, colour key,
// remap, flips, the one-draw rotation, the output resolution).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/hv/HvArray.h"
#include "core/landscape/LvBmp.h"
#include "core/landscape/LvFile.h"
#include "platform/PfBitmap.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

namespace {

// The binary stream keeps every byte as it is. A file that cannot be opened gives an empty string,
// so a missing file and an empty one look alike here.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An existing file is cut to nothing first. The stream is a temporary that closes at the end of
// the statement, so the bytes are written out before the caller goes on.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A PNG of width × height in one colour.
std::vector<uint8_t> Png(int width, int height, PfRgba colour)
{
    PfImage image(width, height, colour);
    std::vector<uint8_t> out;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(PfEncodePng(image, out));
    return out;
}

// A picture whose left half is one colour and right half another.
std::vector<uint8_t> TwoHalves(int width, int height, PfRgba left, PfRgba right)
{
    PfImage image(width, height, left);
    // The right half starts at width / 2: with width 2, column 0 keeps the left colour and column
    // 1 takes the right. An odd width gives the extra column to the right.
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            image.SetPixel(x, y, right);
    std::vector<uint8_t> out;
    EXPECT_TRUE(PfEncodePng(image, out));
    return out;
}

void Load(LvBmp& bmp, const std::vector<uint8_t>& bytes)
{
    EXPECT_TRUE(bmp.load(bytes.data(), long(bytes.size())));
}

// The mask drops the top byte, leaving a colour reference with red in the lowest byte: pure red
// reads 0x0000FF and pure blue 0xFF0000.
uint32_t Pixel(const PfDrawTarget& target, int x, int y)
{
    return target.GetPixel(x, y) & 0xFFFFFF;
}

// GoogleTest builds a new fixture for each test, so the folder and the recorded message boxes are
// not shared between tests. Path returns a temporary string, and a c_str() taken from it is valid
// only until the end of that full expression.
class LvFileTest : public ::testing::Test {
protected:
    PfTestFolder m_folder{"lvfile"};
    PfTestUi m_ui;
    std::string Path(const char* name) const { return (m_folder.Path() / name).string(); }
};

TEST_F(LvFileTest, LoadGivesTheWholeFileFollowedByAZeroByte)
{
    // The length is given because the text holds a zero byte; without it the string would end
    // after "abc".
    WriteAll(Path("a.bin"), std::string("abc\0de", 6));
    LvFile file(Path("a.bin").c_str(), false);
    void* data = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(file.load(&data, &size));
    EXPECT_EQ(size, 6u);
    // Seven bytes are compared though the size is 6: the seventh is the zero that load adds behind
    // the content and leaves out of the count.
    EXPECT_EQ(std::memcmp(data, "abc\0de\0", 7), 0);
}

TEST_F(LvFileTest, AnEmptyMissingOrSpecialFileDoesNotLoad)
{
    WriteAll(Path("empty"), "");
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a load
    // that simply opened it would hang instead of failing.
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    for (const char* name : {"empty", "missing", "fifo"}) {
        SCOPED_TRACE(name);
        LvFile file(Path(name).c_str(), false);
        // Both outputs start with junk, so the checks below show that a failed load resets them
        // and does not merely leave them alone.
        void* data = reinterpret_cast<void*>(1);
        unsigned size = 7;
        EXPECT_FALSE(file.load(&data, &size));
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(file.Data(), nullptr);
    }
}

TEST_F(LvFileTest, IsExistingRefusesWildCardsAndFolders)
{
    WriteAll(Path("x1.txt"), "1");
    EXPECT_TRUE(LvFile(Path("x1.txt").c_str(), false).IsExisting(false));
    // x1.txt would match this pattern, so the refusal shows that the name is not expanded.
    EXPECT_FALSE(LvFile(Path("x*.txt").c_str(), false).IsExisting(false));
    EXPECT_FALSE(LvFile(m_folder.String().c_str(), false).IsExisting(false));
    // The argument decides whether a missing file is reported: the calls with false stay silent,
    // and the one with true below adds exactly one box.
    EXPECT_TRUE(m_ui.boxes.empty());
    EXPECT_FALSE(LvFile(Path("none").c_str(), false).IsExisting(true));
    // ASSERT stops the test here when there is no box, since the next line reads the first
    // element.
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "File \"" + Path("none") + "\" does not exist");
}

TEST_F(LvFileTest, StoreReplacesTheTargetAndKeepsReadOnlyOnes)
{
    LvFile file(Path("out.jpg").c_str(), false);
    EXPECT_FALSE(file.store()); // nothing to store
    // The length counts the nine characters without the closing zero, so no zero byte ends up in
    // the stored file.
    file.setFileData("new bytes", 9);
    ASSERT_TRUE(file.store());
    EXPECT_EQ(ReadAll(Path("out.jpg")), "new bytes");

    WriteAll(Path("locked.jpg"), "old");
    ::chmod(Path("locked.jpg").c_str(), 0444);
    // The path given to store takes the place of the one from the constructor. The refusal must
    // leave the content alone and tell the user why, which the next checks confirm.
    EXPECT_FALSE(file.store(Path("locked.jpg").c_str()));
    EXPECT_EQ(ReadAll(Path("locked.jpg")), "old");
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "Unable to store \"" + Path("locked.jpg") + "\" because it's read-only");
    EXPECT_TRUE(file.isAttribute(LvFile::kArchive));
    EXPECT_TRUE(LvFile(Path("locked.jpg").c_str(), false).isAttribute(LvFile::kReadOnly));
    // Attributes gives the whole set of flags, so a folder has the directory flag and no other,
    // and a missing file has none at all.
    EXPECT_EQ(LvFile(m_folder.String().c_str(), false).Attributes(), unsigned(LvFile::kDirectory));
    EXPECT_EQ(LvFile(Path("missing").c_str(), false).Attributes(), 0u);
}

TEST_F(LvFileTest, AFailedStoreLeavesTheOldFileWhole)
{
    // The target's place is a folder: the new bytes cannot go there, and
    // nothing of them is left beside it.
    std::filesystem::create_directory(Path("taken"));
    // The file inside shows that the folder was neither replaced nor emptied by the attempt.
    WriteAll(Path("taken/inside"), "keep");
    LvFile file;
    file.setFileData("0123456789", 10);
    EXPECT_FALSE(file.store(Path("taken").c_str()));
    EXPECT_EQ(ReadAll(Path("taken/inside")), "keep");
    int entries = 0;
    // The iterator does not go into subfolders, so only "taken" counts. A temporary file left
    // beside it would make the count 2.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(LvFileTest, RemoveDeletesAndRefusesReadOnlyFiles)
{
    WriteAll(Path("a"), "1");
    WriteAll(Path("b"), "2");
    ::chmod(Path("b").c_str(), 0444);
    LvFile file;
    EXPECT_TRUE(file.remove(Path("a").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Path("a")));
    // The file is already gone, so this fails too, but silently: the single box counted below
    // belongs to the read-only file.
    EXPECT_FALSE(file.remove(Path("a").c_str()));
    // On POSIX, deleting needs write permission on the folder, not on the file. Mode 0444 alone
    // would not stop it, so remove has to look at the file's own mode.
    EXPECT_FALSE(file.remove(Path("b").c_str()));
    EXPECT_TRUE(std::filesystem::exists(Path("b")));
    ASSERT_EQ(m_ui.boxes.size(), 1u);
    EXPECT_EQ(m_ui.boxes[0].text, "Unable to remove \"" + Path("b") + "\" because it's read-only");
}

// ---- Fitting ---------------------------------------------------------------

struct FitCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    // The picture's own size, then the size of the canvas it is fitted into.
    int w0, h0, W, H;
    // The expected size of the fitted picture and its upper left corner on the canvas.
    int w, h, left, top;
};

class LvBmpFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(LvBmpFitTest, PlacesThePictureOnTheCanvas)
{
    const FitCase& c = GetParam();
    const PfRgba red = PfRgba::Opaque(200, 0, 0);
    LvBmp bmp;
    Load(bmp, Png(c.w0, c.h0, red));
    // The result is the size of the picture as placed, while the bitmap itself takes the full
    // canvas size.
    const tagSIZE placed = bmp.setSize(tagSIZE{c.W, c.H}, true);
    EXPECT_EQ(placed.cx, c.w);
    EXPECT_EQ(placed.cy, c.h);
    ASSERT_EQ(bmp.Width(), c.W);
    ASSERT_EQ(bmp.Height(), c.H);
    // The picture's corners, and white just outside them.
    const PfBitmap& canvas = *bmp.Bitmap();
    EXPECT_EQ(canvas.GetPixel(c.left, c.top).ToRef(), 0xC8u);
    // The picture stands on the bottom edge, so its last row is the canvas's last row: with a
    // canvas 50 high and a picture 33 high, top is 17 and the last row 49.
    EXPECT_EQ(canvas.GetPixel(c.left + c.w - 1, c.H - 1).ToRef(), 0xC8u);
    // Without a margin there is no pixel outside to read: left 0 would ask for column -1. The same
    // holds for the row above the picture.
    if (c.left > 0) {
        EXPECT_EQ(canvas.GetPixel(c.left - 1, c.H - 1).ToRef(), 0xFFFFFFu);
    }
    if (c.top > 0) {
        EXPECT_EQ(canvas.GetPixel(c.left, c.top - 1).ToRef(), 0xFFFFFFu);
    }
}

// Pictures are centred across, set at the bottom and never enlarged: 50 × 40 on 100 × 100 keeps
// its size, with left (100 - 50) / 2 = 25 and top 100 - 40 = 60. Larger ones shrink in proportion:
// 300 × 100 into 100 × 50 is divided by 3, giving 100 × 33. The thin one is the exception: 1000 ×
// 1 would shrink to a height of 0.1, and 20 is expected instead.
const FitCase kFitCases[] = {
    {"Smaller50x40", 50, 40, 100, 100, 50, 40, 25, 60},
    {"Wide300x100", 300, 100, 100, 50, 100, 33, 0, 17},
    {"Thin1000x1", 1000, 1, 100, 100, 100, 20, 0, 80},
    {"Tall40x200", 40, 200, 100, 100, 20, 100, 40, 0},
    {"TallCanvas", 100, 100, 50, 100, 50, 50, 0, 50},
};
INSTANTIATE_TEST_SUITE_P(Cases, LvBmpFitTest, ::testing::ValuesIn(kFitCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LvBmpTest, SetSizeWithoutFittingStretchesAndWithoutImageDoesNothing)
{
    LvBmp empty;
    EXPECT_EQ(empty.setSize(tagSIZE{10, 10}, true).cx, 0);
    EXPECT_FALSE(empty.isImage());
    LvBmp bmp;
    Load(bmp, Png(30, 10, PfRgba::Opaque(0, 0, 255)));
    // Without fitting the proportions are given up: 30 × 10 becomes exactly 12 × 7, where a
    // proportional width of 12 would have a height of 4.
    const tagSIZE size = bmp.setSize(tagSIZE{12, 7}, false);
    EXPECT_EQ(size.cx, 12);
    EXPECT_EQ(size.cy, 7);
    EXPECT_EQ(bmp.Width(), 12);
    EXPECT_EQ(bmp.Height(), 7);
}

TEST(LvBmpTest, SettersBoundTheirValues)
{
    LvBmp bmp;
    bmp.setOpacity(150);
    EXPECT_EQ(bmp.Opacity(), 100);
    bmp.setOpacity(-5);
    EXPECT_EQ(bmp.Opacity(), 0);
    // The default key is one above 0xFFFFFF, the largest 24-bit colour, so no pixel can match it
    // and nothing is left out.
    EXPECT_EQ(bmp.TransparentColor(), 0x1000000ul);
    // Both start as true, so the checks prove that isFlipped writes each of them.
    bool h = true, v = true;
    bmp.isFlipped(&h, &v);
    EXPECT_FALSE(h);
    EXPECT_FALSE(v);
    bmp.swapRenderColor(0xFF, 0xFF00);
    EXPECT_TRUE(bmp.HasRemapTable());
    HvIntArray to;
    to.Add(1);
    // One missing list is enough to drop the whole table, even though the other holds an entry.
    bmp.swapRenderColors(nullptr, &to);
    EXPECT_FALSE(bmp.HasRemapTable());
}

TEST(LvBmpTest, TheCoresBitmapResourcesAreNoneYet)
{
    // The drawing core embeds no bitmap resources: every id, and an id
    // outside the resource numbers, gives no bitmap.
    EXPECT_EQ(LvBmp::loadBitmap(101), nullptr);
    // Resource numbers have 16 bits, so -1 and 70000 lie on either side of the range 0 to 65535.
    EXPECT_EQ(LvBmp::loadBitmap(-1), nullptr);
    EXPECT_EQ(LvBmp::loadBitmap(70000), nullptr);
}

TEST(LvBmpTest, BadPicturesGiveNoImage)
{
    PfTestFolder folder("lvbmp");
    const std::string path = (folder.Path() / "p.png").string();
    const std::vector<uint8_t> good = Png(8, 8, PfRgba::Opaque(1, 2, 3));
    LvBmp bmp;
    // Cut short, empty, a FIFO, a folder.
    WriteAll(path, std::string(good.begin(), good.begin() + long(good.size() / 2)));
    EXPECT_FALSE(bmp.load(path));
    WriteAll(path, "");
    EXPECT_FALSE(bmp.load(path));
    const std::string fifo = (folder.Path() / "fifo.png").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(bmp.load(fifo));
    EXPECT_FALSE(bmp.load(folder.String()));
    EXPECT_FALSE(bmp.load(""));
    EXPECT_FALSE(bmp.isImage());
    // A PNG header announcing 65,536 × 65,536 pixels gives no image.
    std::vector<uint8_t> huge = good;
    // PNG numbers are big-endian, so these bytes read 0x00010000 = 65,536. The width stands at
    // offset 16, after the 8-byte signature and the chunk's length and type, and the height at
    // offset 20. Their product is 2^32, which a 32-bit pixel count would wrap to 0.
    const uint8_t side[4] = {0, 1, 0, 0};
    std::memcpy(huge.data() + 16, side, 4);
    std::memcpy(huge.data() + 20, side, 4);
    EXPECT_FALSE(bmp.load(huge.data(), long(huge.size())));
    EXPECT_FALSE(bmp.isImage());
    WriteAll(path, std::string(good.begin(), good.end()));
    // The same object that refused every earlier input still takes a good picture.
    EXPECT_TRUE(bmp.load(path));
    EXPECT_EQ(bmp.Width(), 8);
}

TEST(LvBmpTest, FileDataEncodesEveryKindButExif)
{
    LvBmp bmp;
    Load(bmp, Png(6, 4, PfRgba::Opaque(10, 200, 30)));
    struct Kind {
        LvBmp::kFileFormat kind;
        // The bytes an encoded file must begin with. None of them is zero, so strlen gives their
        // full length.
        const char* magic;
        // The number ImageInfo reports for this format after the file is read back.
        int code;
    };
    const Kind kinds[] = {{LvBmp::kBmp, "BM", 0}, {LvBmp::kJpeg, "\xFF\xD8", 1}, {LvBmp::kGif, "GIF8", 2},
        {LvBmp::kTiff, "II*", 3}, {LvBmp::kPng, "\x89PNG", 4}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.code);
        LvFile file;
        ASSERT_TRUE(bmp.FileData(&file, k.kind));
        // The longest signature has 4 bytes, so this keeps the comparison below within the data.
        ASSERT_GT(file.DataSize(), 4u);
        EXPECT_EQ(std::memcmp(file.Data(), k.magic, std::strlen(k.magic)), 0);
        LvBmp back;
        // Only the size and format are compared after the round trip, since JPEG is lossy and need
        // not return the exact colours.
        ASSERT_TRUE(back.load(file.Data(), long(file.DataSize())));
        EXPECT_EQ(back.Width(), 6);
        LvBmp::CImageInfo info;
        back.ImageInfo(info);
        EXPECT_EQ(info.fileFormat, k.code);
    }
    LvFile file;
    EXPECT_FALSE(bmp.FileData(&file, LvBmp::kExif));
    EXPECT_FALSE(LvBmp().FileData(&file, LvBmp::kPng));
}

// A JPEG led by an EXIF block (little-endian) with a maker and a date.
std::vector<uint8_t> JpegWithExif(const std::vector<uint8_t>& jpeg, const std::string& maker, const std::string& date)
{
    // The TIFF header: "II" for little-endian, the mark 42, and the offset 8 of the first
    // directory, which begins with its entry count of 2.
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0, 2, 0};
    // The strings follow the header (8), the entry count (2), two entries of 12 bytes and the link
    // to the next directory (4), so the maker starts at 38. With 40 letters and a closing zero,
    // the date starts at 38 + 41 = 79.
    const uint32_t makerAt = 8 + 2 + 2 * 12 + 4;
    const uint32_t dateAt = makerAt + uint32_t(maker.size() + 1);
    // An entry holds the tag, type 2 for text, the count and the offset. Only the low 16 bits of
    // count and offset are written, so both must stay below 65,536. TIFF keeps values of up to 4
    // bytes inside the entry itself, so the strings passed in must be longer than that.
    auto entry = [&](uint16_t tag, uint32_t count, uint32_t offset) {
        const uint8_t e[12] = {uint8_t(tag), uint8_t(tag >> 8), 2, 0, uint8_t(count), uint8_t(count >> 8), 0, 0,
            uint8_t(offset), uint8_t(offset >> 8), 0, 0};
        tiff.insert(tiff.end(), e, e + 12);
    };
    // TIFF wants the entries in ascending order of tag: 271, the maker, before 306, the date. Each
    // count includes the closing zero.
    entry(271, uint32_t(maker.size() + 1), makerAt);
    entry(306, uint32_t(date.size() + 1), dateAt);
    // A next-directory offset of zero ends the chain.
    tiff.insert(tiff.end(), {0, 0, 0, 0});
    tiff.insert(tiff.end(), maker.begin(), maker.end());
    tiff.push_back(0);
    tiff.insert(tiff.end(), date.begin(), date.end());
    tiff.push_back(0);
    std::vector<uint8_t> app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    app1.insert(app1.end(), tiff.begin(), tiff.end());
    // The segment length counts its own two bytes but not the marker. It is big-endian, unlike the
    // block inside: a maker of 40 letters and a date of 19 give 109 bytes in all, so 107 is
    // written as 0x00 0x6B.
    const size_t length = app1.size() - 2;
    app1[2] = uint8_t(length >> 8);
    app1[3] = uint8_t(length);
    // The segment goes directly behind the two-byte start marker of the JPEG.
    std::vector<uint8_t> out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

TEST(LvBmpTest, TheJpegsExifGivesMakerAndDate)
{
    std::vector<uint8_t> jpeg;
    ASSERT_TRUE(PfEncodeJpeg(PfImage(8, 8, PfRgba::Opaque(90, 90, 90)), jpeg));
    LvBmp bmp;
    Load(bmp, JpegWithExif(jpeg, std::string(40, 'M'), "2026:07:14 09:05:33"));
    LvBmp::CImageInfo info;
    bmp.ImageInfo(info);
    EXPECT_EQ(info.fileFormat, 1);
    EXPECT_EQ(info.fileFormatName, "Joint Photographic Exports Group");
    EXPECT_EQ(info.pixelFormatName, "24 Bits per Pixel");
    // The maker is cut to 31 characters, although the file holds 40.
    EXPECT_EQ(info.cameraMaker, std::string(31, 'M'));
    EXPECT_EQ(info.year, 2026);
    EXPECT_EQ(info.month, 7);
    EXPECT_EQ(info.day, 14);
    EXPECT_EQ(info.hour, 9);
    EXPECT_EQ(info.minute, 5);
    EXPECT_EQ(info.second, 33);
    // Without an EXIF block: no maker, the date of none.
    LvBmp plain;
    Load(plain, jpeg);
    // The same structure is filled again, so the maker and date of the first picture must be
    // overwritten.
    plain.ImageInfo(info);
    EXPECT_EQ(info.cameraMaker, "");
    // Hour 0 is a real time of day, so an hour of 100 marks the absence of a date.
    EXPECT_EQ(info.hour, 100);
    EXPECT_EQ(info.year, 0);
}

// ---- Drawing ------------------------------------------------------------------

TEST(LvBmpDrawTest, FillsTheRectangleOnly)
{
    auto target = PfDrawTarget::Image(40, 30);
    LvBmp bmp;
    Load(bmp, Png(4, 4, PfRgba::Opaque(0, 0, 255)));
    bmp.draw(target.get(), CRect(10, 5, 30, 25), nullptr, true, false);
    EXPECT_EQ(Pixel(*target, 10, 5), 0xFF0000u); // blue as a colour reference
    // The right and bottom edges are exclusive: the rectangle covers columns 10 to 29 and rows 5
    // to 24, and column 30 and row 25 stay white.
    EXPECT_EQ(Pixel(*target, 29, 24), 0xFF0000u);
    EXPECT_EQ(Pixel(*target, 9, 5), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*target, 30, 24), 0xFFFFFFu);
    EXPECT_EQ(Pixel(*target, 10, 25), 0xFFFFFFu);
    // Nothing for an empty rectangle or no target.
    auto other = PfDrawTarget::Image(10, 10);
    bmp.draw(other.get(), CRect(5, 5, 5, 9), nullptr, true, false);
    bmp.draw(nullptr, CRect(0, 0, 5, 5), nullptr, true, false);
    EXPECT_EQ(Pixel(*other, 5, 5), 0xFFFFFFu);
}

TEST(LvBmpDrawTest, OpacityBlendsOverWhatIsThere)
{
    struct Case {
        int opacity;
        uint32_t expected; // grey level over white
    };
    for (const Case& c : {Case{100, 0}, Case{50, 128}, Case{0, 255}}) {
        SCOPED_TRACE(c.opacity);
        auto target = PfDrawTarget::Image(10, 10);
        LvBmp bmp;
    Load(bmp, Png(2, 2, PfRgba::Opaque(0, 0, 0)));
        bmp.setOpacity(c.opacity);
        bmp.draw(target.get(), CRect(0, 0, 10, 10), nullptr, true, false);
        const uint32_t grey = Pixel(*target, 5, 5) & 0xFF;
        // Black at 50 % over white gives 255 × 0.5 = 127.5, so the tolerance of 1 allows rounding
        // either way.
        EXPECT_NEAR(double(grey), double(c.expected), 1.0);
    }
}

TEST(LvBmpDrawTest, TheTransparentColourAndTheRemapTable)
{
    auto target = PfDrawTarget::Image(20, 10);
    target->FillRect(PfRect{0, 0, 20, 10}, 0x00FF00); // green ground
    const PfRgba white = PfRgba::Opaque(255, 255, 255), red = PfRgba::Opaque(255, 0, 0);
    LvBmp bmp;
    // Two pixels are stretched over 20 columns, ten for each. The samples at 2 and 15 keep clear
    // of the seam at 10, where scaling may mix the colours.
    Load(bmp, TwoHalves(2, 1, white, red));
    bmp.setTransparentColor(0xFFFFFF);
    bmp.swapRenderColor(0x0000FF, 0xFF0000); // red drawn as blue, once
    bmp.draw(target.get(), CRect(0, 0, 20, 10), nullptr, true, false);
    EXPECT_EQ(Pixel(*target, 2, 5), 0x00FF00u);  // white left out
    EXPECT_EQ(Pixel(*target, 15, 5), 0xFF0000u); // blue
    // The draw used up the remap table, so the second draw shows the picture's own red.
    EXPECT_FALSE(bmp.HasRemapTable());
    bmp.draw(target.get(), CRect(0, 0, 20, 10), nullptr, true, false);
    EXPECT_EQ(Pixel(*target, 15, 5), 0x0000FFu); // red again
}

TEST(LvBmpDrawTest, FlipsMirrorTheImage)
{
    const PfRgba red = PfRgba::Opaque(255, 0, 0), blue = PfRgba::Opaque(0, 0, 255);
    auto target = PfDrawTarget::Image(20, 10);
    LvBmp bmp;
    Load(bmp, TwoHalves(2, 2, red, blue));
    bmp.flip(true, false);
    bmp.draw(target.get(), CRect(0, 0, 20, 10), nullptr, true, false);
    EXPECT_EQ(Pixel(*target, 2, 5), 0xFF0000u);  // blue now on the left
    EXPECT_EQ(Pixel(*target, 17, 5), 0x0000FFu); // red on the right
}

TEST(LvBmpDrawTest, RotationTurnsOneDrawOnly)
{
    // A 2 × 1 picture, red then blue, drawn into a square turned a quarter:
    // counter-clockwise on the screen, red comes to the bottom.
    const PfRgba red = PfRgba::Opaque(255, 0, 0), blue = PfRgba::Opaque(0, 0, 255);
    LvBmp bmp;
    Load(bmp, TwoHalves(2, 1, red, blue));
    auto turned = PfDrawTarget::Image(20, 20);
    bmp.setRotation(90);
    bmp.draw(turned.get(), CRect(0, 0, 20, 20), nullptr, true, false);
    EXPECT_EQ(Pixel(*turned, 10, 17), 0x0000FFu); // red
    EXPECT_EQ(Pixel(*turned, 10, 2), 0xFF0000u);  // blue
    // Drawing sets the angle back to 0, so the next draw is upright unless setRotation is called
    // again.
    EXPECT_EQ(bmp.Rotation(), 0.0);
    auto plain = PfDrawTarget::Image(20, 20);
    bmp.draw(plain.get(), CRect(0, 0, 20, 20), nullptr, true, false);
    EXPECT_EQ(Pixel(*plain, 2, 10), 0x0000FFu);
    EXPECT_EQ(Pixel(*plain, 17, 10), 0xFF0000u);
}

TEST(LvBmpDrawTest, AnOutputResolutionCountsTheRectangleInItsPixels)
{
    // A target of 96 dots per inch, the rectangle in pixels of 48: twice as
    // large on the target.
    auto target = PfDrawTarget::Image(40, 40, 96);
    LvBmp bmp;
    Load(bmp, Png(2, 2, PfRgba::Opaque(0, 0, 0)));
    bmp.setOutputDPI(48);
    bmp.draw(target.get(), CRect(0, 0, 10, 10), nullptr, true, false);
    // The scale is 96 / 48 = 2, so the rectangle from 0 to 10 covers 0 to 20 on the target: pixel
    // 18 is inside and 21 outside.
    EXPECT_EQ(Pixel(*target, 18, 18), 0u);
    EXPECT_EQ(Pixel(*target, 21, 21), 0xFFFFFFu);
}

TEST(LvBmpDrawTest, AGivenBitmapBecomesTheImage)
{
    auto bitmap = PfBitmap::Create(3, 3, PfPixelFormat::Rgb24);
    ASSERT_TRUE(bitmap);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            bitmap->SetPixel(x, y, PfColor::Rgb(0, 255, 0));
    auto target = PfDrawTarget::Image(10, 10);
    LvBmp bmp;
    bmp.draw(target.get(), CRect(0, 0, 10, 10), bitmap.get(), true, false);
    EXPECT_EQ(Pixel(*target, 5, 5), 0x00FF00u);
    // The bitmap handed to draw stays as the object's image afterwards, though nothing was ever
    // loaded.
    EXPECT_EQ(bmp.Width(), 3);
}

TEST(LvBmpDrawTest, TheShadowDarkensUnderAHalfOpaquePicture)
{
    // At 60 % the shadow is 20 % black under the picture's white.
    auto target = PfDrawTarget::Image(10, 10);
    LvBmp bmp;
    Load(bmp, Png(4, 4, PfRgba::Opaque(255, 255, 255)));
    bmp.setOpacity(60);
    // The last argument turns the shadow on. White on a white target would otherwise stay 255, so
    // any darkening comes from the shadow.
    bmp.draw(target.get(), CRect(0, 0, 10, 10), nullptr, true, true);
    const double grey = double(Pixel(*target, 5, 5) & 0xFF);
    // The shadow takes the ground to 255 × 0.8 = 204. The picture then covers 60 % of it: 204 ×
    // 0.4 + 255 × 0.6 = 234.6. The tolerance of 2 leaves room for rounding in both blends.
    EXPECT_NEAR(grey, 255 * 0.8 * 0.4 + 255 * 0.6, 2.0);
}

} // namespace
