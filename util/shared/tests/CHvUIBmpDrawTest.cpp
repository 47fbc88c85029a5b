// The image holder's drawing, thumbnails, pixels, encodings and the
// inverted-header file copy.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/PfGraphics.h"
#include "tests/support/platform/PfTestFolder.h"
#include "util/shared/CHvUIBmp.h"

namespace {

// Checks CHvUIBmp against pixel values that follow from plain geometry, without stored reference
// pictures. Solid or two-coloured images go in through SetImage, are scaled, recoloured or drawn,
// and are read back through Image, PixelColor or a canvas. The Drawing fixture gives its tests one
// prepared image and one canvas, and settings made on that image holder carry over from one
// drawing to the next within a test unless they are reset. The encoding tests load the produced
// bytes back and compare images, and the file tests work in a temporary folder.
constexpr PfRgba kRed = PfRgba::Opaque(255, 0, 0);
constexpr PfRgba kBlue = PfRgba::Opaque(0, 0, 255);
constexpr PfRgba kBlack = PfRgba::Opaque(0, 0, 0);

// The box around the pixels darker than mid grey; {-1,...} when none.
struct Box {
    int x = -1, y = -1, w = 0, h = 0;
};
// Looks at the red channel alone, which is enough for black pictures on white. Pure blue has red 0
// and would count as dark too.
Box DarkBox(const PfImage& image)
{
    // The minima start high and the maxima at -1, so the first dark pixel sets all four; a maxX
    // still at -1 afterwards means no dark pixel was met.
    int minX = INT_MAX, minY = INT_MAX, maxX = -1, maxY = -1;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.Pixel(x, y).r < 128) {
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
    if (maxX < 0)
        return {};
    // Both ends are inclusive, hence the + 1: dark columns 17 to 56 give a width of 40.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

TEST(CHvUIBmpThumbnail, SizesAndPlaces)
{
    // Pictures are shrunk to fit but not enlarged, centred across and set on the bottom edge. 200
    // × 100 scales by 0.375 to 75 × 37, so y is 75 - 37 = 38; 40 × 30 keeps its size at x = (75 -
    // 40) / 2 = 17. The 1 × 2000 picture would scale to a width of 0 and is drawn 20 wide instead.
    const struct {
        int iw, ih;
        Box drawn;
    } rows[] = {
        {200, 100, {0, 38, 75, 37}},
        {40, 30, {17, 45, 40, 30}},
        {1, 2000, {27, 0, 20, 75}},
        {100, 200, {19, 0, 37, 75}},
        {75, 75, {0, 0, 75, 75}},
    };
    for (const auto& row : rows) {
        CHvUIBmp bmp;
        bmp.SetImage(PfImage(row.iw, row.ih, kBlack));
        bmp.createThumbnail(75, 75);
        ASSERT_EQ(bmp.Width(), 75);
        ASSERT_EQ(bmp.Height(), 75);
        const Box b = DarkBox(bmp.Image());
        EXPECT_EQ(b.x, row.drawn.x) << row.iw << "x" << row.ih;
        EXPECT_EQ(b.y, row.drawn.y) << row.iw << "x" << row.ih;
        EXPECT_EQ(b.w, row.drawn.w) << row.iw << "x" << row.ih;
        EXPECT_EQ(b.h, row.drawn.h) << row.iw << "x" << row.ih;
        // The corner is white exactly when the picture starts away from the left or top edge. The
        // 75 × 75 row covers the corner, so there the comparison expects false on both sides.
        EXPECT_EQ(bmp.Image().Pixel(0, 0).r == 255, row.drawn.y > 0 || row.drawn.x > 0);
    }
    // Canvases past what a bitmap may hold, or of no size, change nothing.
    CHvUIBmp kept;
    kept.SetImage(PfImage(4, 4, kRed));
    // 65536 × 65536 is 2^32, which wraps to 0 in 32-bit arithmetic, so a limit tested on such a
    // product would let it through.
    kept.createThumbnail(65536, 65536);
    kept.setSize(65536, 65536, false);
    kept.createThumbnail(0, 0);
    kept.setSize(-1, 5, true);
    // Checked once after the four refused calls: the size and the colour must both be those set at
    // the start.
    EXPECT_EQ(kept.Width(), 4);
    EXPECT_EQ(kept.PixelColor(0, 0), PfRgb(255, 0, 0));
    CHvUIBmp empty;
    // With no image there is nothing to place, and no blank 75 × 75 canvas may appear in its
    // stead.
    empty.createThumbnail(75, 75);
    EXPECT_FALSE(empty.isImage());
    CHvUIBmp stretched;
    stretched.SetImage(PfImage(10, 10, kRed));
    // With false as the last argument the picture fills the new size and its proportions are given
    // up: 10 × 10 becomes 30 × 5.
    stretched.setSize(30, 5, false);
    EXPECT_EQ(stretched.Width(), 30);
    EXPECT_EQ(stretched.Height(), 5);
    EXPECT_EQ(stretched.PixelColor(15, 2), PfRgb(255, 0, 0));
}

TEST(CHvUIBmpSettings, ClampedAndChecked)
{
    // The int limits stand beside ordinary values, so that clamping must hold at the ends of the
    // type as well.
    const struct {
        int given, kept;
    } opacity[] = {{150, 100}, {-5, 0}, {INT_MIN, 0}, {INT_MAX, 100}, {42, 42}};
    CHvUIBmp bmp;
    EXPECT_EQ(bmp.Opacity(), 100);
    for (const auto& row : opacity) {
        bmp.setOpacity(row.given);
        EXPECT_EQ(bmp.Opacity(), row.kept) << row.given;
    }
    // NaN fails every ordered comparison, so clamping by less-than and greater-than would not
    // catch it; the angle must still read 0.
    bmp.setRotation(NAN);
    EXPECT_EQ(bmp.Rotation(), 0);
    bmp.setRotation(INFINITY);
    EXPECT_EQ(bmp.Rotation(), 0);
    bmp.setDPI(0);
    EXPECT_EQ(bmp.DPI(), 0);
    // A negative density ends as 0, the same value that setDPI(0) leaves.
    bmp.setDPI(-3);
    EXPECT_EQ(bmp.DPI(), 0);
    EXPECT_EQ(bmp.TransparentColor(), CHvUIBmp::kNoTransparentColor);
}

// Left and right halves differ in colour, so a turn or a mirroring shows in two sampled pixels.
class Drawing : public testing::Test {
protected:
    // A 20 × 10 image, red on the left half, blue on the right.
    void SetUp() override
    {
        // The whole image starts blue and columns 0 to 9 are then painted red, so the border lies
        // between columns 9 and 10.
        PfImage image(20, 10, kBlue);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                image.SetPixel(x, y, kRed);
        bmp.SetImage(image);
        canvas = PfBitmap::Create(20, 20, PfPixelFormat::Rgb24);
        // A fatal failure in SetUp keeps the test body from running, so Draw can dereference the
        // canvas without a check of its own.
        ASSERT_NE(canvas, nullptr);
    }
    PfImage Draw(const tagRECT& target)
    {
        PfGraphics g(*canvas);
        // The canvas is shared by the drawings of a test. Without clearing, an earlier picture
        // would show through wherever a key colour or partial opacity lets the background appear.
        g.Clear(kPfWhite);
        bmp.draw(g, target);
        return canvas->ToImage();
    }
    CHvUIBmp bmp;
    std::unique_ptr<PfBitmap> canvas;
};

TEST_F(Drawing, RotationLastsOneDrawing)
{
    bmp.setRotation(90);
    const PfImage first = Draw({0, 0, 20, 20});
    // Turned counter-clockwise: the red left half now lies at the bottom.
    EXPECT_EQ(first.Pixel(10, 16), kRed);
    EXPECT_EQ(first.Pixel(10, 3), kBlue);
    // Drawing uses the angle up, so a caller that wants the next drawing turned must set it again.
    EXPECT_EQ(bmp.Rotation(), 0);
    const PfImage second = Draw({0, 0, 20, 20});
    EXPECT_EQ(second.Pixel(3, 10), kRed);
    EXPECT_EQ(second.Pixel(16, 10), kBlue);
}

TEST_F(Drawing, MirroringChangesTheDrawingNotTheImage)
{
    // Held for comparison after the drawings, to show that mirroring is applied on the way to the
    // canvas and not to the stored pixels.
    const PfImage held = bmp.Image();
    bmp.flip(true, false);
    const PfImage first = Draw({0, 0, 20, 20});
    const PfImage second = Draw({0, 0, 20, 20});
    // Column 3 now shows what the image has near its right edge, hence blue. Unlike the rotation,
    // the mirroring stays set for the second drawing.
    EXPECT_EQ(first.Pixel(3, 10), kBlue);
    EXPECT_EQ(first.Pixel(16, 10), kRed);
    EXPECT_EQ(first, second); // no alternation
    EXPECT_EQ(bmp.Image(), held);
    // The new flags replace the old ones. If they toggled, the second true would cancel the
    // horizontal mirroring and red would be back at column 3.
    bmp.flip(true, true); // turned by 180 degrees
    const PfImage turned = Draw({0, 0, 20, 10});
    EXPECT_EQ(turned.Pixel(3, 5), kBlue);
    EXPECT_EQ(turned.Pixel(16, 5), kRed);
}

// One holder serves four settings in turn, so key, opacity and remapping are each switched off
// again before the next is tried.
TEST_F(Drawing, KeyOpacityRemapAndUnits)
{
    bmp.setTransparentColor(PfRgb(255, 0, 0));
    PfImage out = Draw({0, 0, 20, 20});
    EXPECT_EQ(out.Pixel(3, 10), PfRgba::Opaque(255, 255, 255)); // the key is left out
    EXPECT_EQ(out.Pixel(16, 10), kBlue);
    bmp.setTransparentColor(CHvUIBmp::kNoTransparentColor);

    bmp.setOpacity(50);
    out = Draw({0, 0, 20, 20});
    // Red is 0 × 0.5 + 255 × 0.5 = 127.5, hence the tolerance for rounding. Blue is 255 in both
    // picture and background and stays exact.
    EXPECT_NEAR(out.Pixel(16, 10).r, 128, 2); // blue at half over white
    EXPECT_EQ(out.Pixel(16, 10).b, 255);
    bmp.setOpacity(100);

    const std::vector<PfColorRef> from = {PfRgb(255, 0, 0), PfRgb(1, 2, 3)};
    const std::vector<PfColorRef> to = {PfRgb(0, 255, 0)}; // shorter: one pair
    // Colours pair up by index: red becomes green, while the second source colour has no partner
    // and is ignored.
    bmp.swapRenderColors(&from, &to);
    out = Draw({0, 0, 20, 20});
    EXPECT_EQ(out.Pixel(3, 10), PfRgba::Opaque(0, 255, 0));
    EXPECT_EQ(bmp.PixelColor(3, 5), PfRgb(255, 0, 0)); // the image itself stays
    // A null list switches the remapping off, so red is drawn as red again.
    bmp.swapRenderColors(nullptr, &to);
    out = Draw({0, 0, 20, 20});
    EXPECT_EQ(out.Pixel(3, 10), kRed);

    bmp.setDPI(192); // 20 units of 1/192 inch are 10 pixels
    out = Draw({0, 0, 20, 20});
    EXPECT_EQ(out.Pixel(2, 2), kRed);
    EXPECT_EQ(out.Pixel(7, 7), kBlue);
    // The target ends at pixel 10, so this point keeps the white of the canvas.
    EXPECT_EQ(out.Pixel(12, 12), PfRgba::Opaque(255, 255, 255));
}

TEST_F(Drawing, AGivenBitmapReplacesTheImage)
{
    auto green = PfBitmap::FromImage(PfImage(4, 4, PfRgba::Opaque(0, 255, 0)));
    PfGraphics g(*canvas);
    // The bitmap is lent as a plain pointer, and the test's smart pointer keeps owning it. The
    // holder takes over the picture, which is why its width reads 4 afterwards.
    bmp.draw(g, {0, 0, 20, 20}, green.get());
    EXPECT_EQ(bmp.Width(), 4);
    EXPECT_EQ(canvas->ToImage().Pixel(10, 10), PfRgba::Opaque(0, 255, 0));
    CHvUIBmp none;
    g.Clear(kPfWhite);
    // A holder without an image draws nothing, and the freshly cleared canvas stays white.
    none.draw(g, {0, 0, 20, 20});
    EXPECT_EQ(canvas->ToImage().Pixel(10, 10), PfRgba::Opaque(255, 255, 255));
}

TEST(CHvUIBmpPixels, ReadSetAndSwap)
{
    CHvUIBmp bmp;
    // An empty holder answers 0, which is also the value of black, so the colour alone does not
    // tell whether an image is held.
    EXPECT_EQ(bmp.PixelColor(0, 0), 0u);
    bmp.SetImage(PfImage(3, 1, PfRgba::Opaque(100, 100, 100)));
    bmp.setPixelColor(1, 0, PfRgb(10, 20, 30));
    EXPECT_EQ(bmp.PixelColor(1, 0), 0x1E140Au); // red in the lowest byte
    bmp.setPixelColor(2, 0, PfRgb(121, 80, 100));
    // The tolerance holds per channel and includes its limit: the differences from grey 100 are
    // 20, 20 and 0. Added up they would be 40 and fail.
    EXPECT_TRUE(bmp.isPixelColor(0, 0, PfRgb(120, 80, 100), 20));
    EXPECT_FALSE(bmp.isPixelColor(0, 0, PfRgb(121, 80, 100), 20));
    // A tolerance of 255 would match any colour, so the false can come only from the position.
    EXPECT_FALSE(bmp.isPixelColor(5, 0, PfRgb(100, 100, 100), 255)); // outside
    bmp.swapColor(PfRgb(100, 100, 100), PfRgb(0, 0, 0));
    EXPECT_EQ(bmp.PixelColor(0, 0), 0u);
    EXPECT_EQ(bmp.PixelColor(1, 0), 0x1E140Au);
    EXPECT_EQ(bmp.PixelColor(2, 0), PfRgb(121, 80, 100)); // 21 from red: kept
}

TEST(CHvUIBmpFiles, EveryFormatEncodes)
{
    CHvUIBmp bmp;
    bmp.SetImage(PfImage(8, 6, kRed));
    const struct {
        int format;
        std::string magic;
    } rows[] = {
        {CHvUIBmp::kBmp, "BM"},
        {CHvUIBmp::kJpeg, "\xFF\xD8"},
        {CHvUIBmp::kGif, "GIF8"},
        {CHvUIBmp::kTiff, std::string("II*\0", 4)},
        {CHvUIBmp::kPng, "\x89PNG"},
    };
    for (const auto& row : rows) {
        const uint8_t* first = nullptr;
        const size_t size = bmp.FileData(&first, row.format);
        // Fatal on failure, because the next step reads that many bytes from the block.
        ASSERT_GT(size, row.magic.size()) << row.format;
        // Built with an explicit length, since the TIFF mark contains a 0 byte at which a C string
        // would end.
        const std::string head(reinterpret_cast<const char*>(first), row.magic.size());
        // TIFF allows either byte order, II for little-endian and MM for big-endian, and both are
        // accepted.
        if (row.format == CHvUIBmp::kTiff)
            EXPECT_TRUE(head == row.magic || head == std::string("MM\0*", 4));
        else
            EXPECT_EQ(head, row.magic) << row.format;
        // One 0 byte follows the data and is not counted in the returned size.
        EXPECT_EQ(first[size], 0);
    }
    // Twice: the second block holds the second encoding whole.
    const uint8_t* png = nullptr;
    const size_t pngSize = bmp.FileData(&png, CHvUIBmp::kPng);
    // Copied out before the next FileData call, so the later checks do not depend on the first
    // block outliving it.
    const std::vector<uint8_t> kept(png, png + pngSize);
    const uint8_t* bmpBytes = nullptr;
    const size_t bmpSize = bmp.FileData(&bmpBytes, CHvUIBmp::kBmp);
    CHvUIBmp back;
    ASSERT_TRUE(back.load(bmpBytes, static_cast<unsigned>(bmpSize)));
    EXPECT_EQ(back.Image(), bmp.Image());
    ASSERT_TRUE(back.load(kept.data(), static_cast<unsigned>(kept.size())));
    EXPECT_EQ(back.Image(), bmp.Image());
    EXPECT_FALSE(back.load(kept.data(), static_cast<unsigned>(kept.size() / 2))); // cut short
    // A failed load also drops the image held before it, so the holder does not go on showing the
    // old picture.
    EXPECT_FALSE(back.isImage());
    // The casts select the overload that takes a block of memory and its length.
    EXPECT_FALSE(back.load(static_cast<const unsigned char*>(nullptr), 0u));
    // GIF and TIFF pictures load too; cut short they are refused.
    for (int format : {int(CHvUIBmp::kGif), int(CHvUIBmp::kTiff)}) {
        SCOPED_TRACE(format);
        const uint8_t* bytes = nullptr;
        const size_t size = bmp.FileData(&bytes, format);
        const std::vector<uint8_t> file(bytes, bytes + size);
        CHvUIBmp picture;
        ASSERT_TRUE(picture.load(file.data(), static_cast<unsigned>(file.size())));
        ASSERT_EQ(picture.Image().Width(), 8);
        ASSERT_EQ(picture.Image().Height(), 6);
        // TIFF must bring back the exact pixels. GIF stores colours through a palette, so only its
        // size is compared.
        if (format == CHvUIBmp::kTiff) {
            EXPECT_EQ(picture.Image(), bmp.Image());
        }
        EXPECT_FALSE(picture.load(file.data(), static_cast<unsigned>(file.size() / 2)));
        EXPECT_FALSE(picture.isImage());
    }
}

TEST(CHvUIBmpFiles, SaveAndLoad)
{
    PfTestFolder dir;
    CHvUIBmp bmp;
    EXPECT_FALSE(bmp.save((dir.String() + "/none.png").c_str(), CHvUIBmp::kPng)); // no image
    bmp.SetImage(PfImage(8, 6, kRed));
    EXPECT_FALSE(bmp.save((dir.String() + "/no/such/folder/a.png").c_str(), CHvUIBmp::kPng));
    const std::string path = dir.String() + "/a.bmp";
    PfTestWriteFile(path, "old");
    // a.bmp is a plain file here, so no path below it can be created, and the attempt must leave
    // its old content alone.
    const std::string asFolder = dir.String() + "/a.bmp/x.png";
    EXPECT_FALSE(bmp.save(asFolder.c_str(), CHvUIBmp::kPng));
    EXPECT_EQ(PfTestReadFile(path), "old");
    ASSERT_TRUE(bmp.save(path.c_str(), CHvUIBmp::kBmp));
    CHvUIBmp back(path.c_str(), false);
    EXPECT_STREQ(back.LoadedFilename(), path.c_str());
    EXPECT_EQ(back.Image(), bmp.Image());
    // An empty name is refused without forgetting the name loaded before.
    EXPECT_FALSE(back.load("", false));
    EXPECT_STREQ(back.LoadedFilename(), path.c_str());
    EXPECT_FALSE(back.load(dir.String().c_str(), false)); // a folder
    // The failed load of the folder just above emptied the holder, so it has no bitmap to hand
    // out.
    auto bitmap = back.BitmapHandle();
    EXPECT_EQ(bitmap, nullptr);
    ASSERT_TRUE(back.load(bmp.BitmapHandle()));
    EXPECT_EQ(back.Size().cx, 8);
    EXPECT_EQ(back.Size().cy, 6);
}

TEST(CHvUIBmpFiles, EncodeDecodeInvertsTheFirstSixteenBytes)
{
    PfTestFolder dir;
    const std::string target = dir.String() + "/out";
    PfTestWriteFile(target, "untouched");
    const std::string fifteen = dir.String() + "/15";
    PfTestWriteFile(fifteen, std::string(15, 'a'));
    // -1 is a size no file has, so it shows that a refused call leaves the output untouched.
    int size = -1;
    EXPECT_FALSE(CHvUIBmp::encodeDecodeFile(fifteen.c_str(), target.c_str(), &size));
    EXPECT_EQ(PfTestReadFile(target), "untouched");
    EXPECT_EQ(size, -1);

    const std::string sixteen = dir.String() + "/16";
    std::string bytes;
    for (int i = 0; i < 16; ++i)
        bytes += static_cast<char>(i * 17);
    PfTestWriteFile(sixteen, bytes + "tail");
    ASSERT_TRUE(CHvUIBmp::encodeDecodeFile(sixteen.c_str(), target.c_str(), &size));
    // The reported size covers the whole file, 16 inverted bytes and 4 copied ones.
    EXPECT_EQ(size, 20);
    const std::string coded = PfTestReadFile(target);
    ASSERT_EQ(coded.size(), 20u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<uint8_t>(coded[static_cast<size_t>(i)]), static_cast<uint8_t>(255 - i * 17)) << i;
    EXPECT_EQ(coded.substr(16), "tail");
    const std::string again = dir.String() + "/again";
    // Inverting twice restores the bytes, so the same call both encodes and decodes. The size
    // pointer may be null.
    ASSERT_TRUE(CHvUIBmp::encodeDecodeFile(target.c_str(), again.c_str(), nullptr));
    EXPECT_EQ(PfTestReadFile(again), bytes + "tail");
}

TEST(CHvUIBmpHolders, AreCounted)
{
    // Counted from a baseline, since holders outside this test may be alive.
    const int before = CHvUIBmp::HolderCount();
    {
        // The inner block ends the life of both holders before the count is read again.
        CHvUIBmp a, b;
        EXPECT_EQ(CHvUIBmp::HolderCount(), before + 2);
    }
    EXPECT_EQ(CHvUIBmp::HolderCount(), before);
}

} // namespace
