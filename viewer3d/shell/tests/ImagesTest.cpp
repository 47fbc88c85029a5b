// Pictures into the engine's pixel buffers: the blue-green-red-alpha order,
// the one-pixel transparent frame, the key colour, and pictures that must be
// refused before anything is allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include <sys/stat.h>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/shell/SolidorImages.h"

using namespace solidor;

namespace {

struct Buffer {
    std::uint8_t* pixels = nullptr;
    ~Buffer() { FreeImageRGBA(pixels); }
    const std::uint8_t* At(int x, int y, int width) const { return pixels + (static_cast<size_t>(y) * width + x) * 4; }
};

class Images : public testing::Test {
protected:
    std::string WritePng(const char* name, const PfImage& image)
    {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(PfEncodePng(image, bytes));
        const auto path = folder.Path() / name;
        PfTestWriteFile(path, std::string(bytes.begin(), bytes.end()));
        return path.string();
    }
    PfTestFolder folder{"solidor-images"};
};

TEST_F(Images, ABorderAddsATransparentFrameAroundThePicture)
{
    PfImage picture(10, 20, PfRgba::Opaque(200, 100, 50));
    picture.SetPixel(3, 4, PfRgba{10, 20, 30, 0});
    const std::string path = WritePng("p.png", picture);
    int width = 0, height = 0;
    Buffer out{LoadImageRGBA(path, 0xFFFFFF, &width, &height, true)};
    ASSERT_NE(out.pixels, nullptr);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 22);
    for (int x = 0; x < 12; ++x) {
        EXPECT_EQ(out.At(x, 0, width)[3], 0);
        EXPECT_EQ(out.At(x, 21, width)[3], 0);
    }
    for (int y = 0; y < 22; ++y) {
        EXPECT_EQ(out.At(0, y, width)[3], 0);
        EXPECT_EQ(out.At(11, y, width)[3], 0);
    }
    // The frame is grey 127; the picture's pixel (0, 0) is at (1, 1) in blue, green, red order.
    EXPECT_EQ(std::vector<int>(out.At(0, 0, width), out.At(0, 0, width) + 3), (std::vector<int>{127, 127, 127}));
    EXPECT_EQ(std::vector<int>(out.At(1, 1, width), out.At(1, 1, width) + 4), (std::vector<int>{50, 100, 200, 255}));
    // A transparent pixel of the picture stays transparent.
    EXPECT_EQ(out.At(4, 5, width)[3], 0);
}

TEST_F(Images, TheKeyColourIsTransparentAndEverythingElseOpaque)
{
    PfImage picture(3, 1);
    picture.SetPixel(0, 0, PfRgba::Opaque(0, 255, 0));
    picture.SetPixel(1, 0, PfRgba::Opaque(0, 254, 0));
    picture.SetPixel(2, 0, PfRgba{9, 9, 9, 0});
    const std::string path = WritePng("green.png", picture);
    int width = 0, height = 0;
    Buffer out{LoadImageRGBA(path, 0x00FF00, &width, &height, false)};
    ASSERT_NE(out.pixels, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(out.At(0, 0, width)[3], 0);
    EXPECT_EQ(out.At(1, 0, width)[3], 255);
    // Without a border a transparent pixel of the file is opaque.
    EXPECT_EQ(out.At(2, 0, width)[3], 255);
}

TEST_F(Images, AKeyOfAllOnesMakesPureWhiteTransparent)
{
    PfImage picture(2, 1, PfRgba::Opaque(255, 255, 255));
    picture.SetPixel(1, 0, PfRgba::Opaque(255, 255, 254));
    int width = 0, height = 0;
    Buffer out{LoadBitmapRGBA(picture, 0xFFFFFFFFu, &width, &height, false)};
    ASSERT_NE(out.pixels, nullptr);
    EXPECT_EQ(out.At(0, 0, width)[3], 0);
    EXPECT_EQ(out.At(1, 0, width)[3], 255);
}

// A PNG that announces its size and holds no picture data.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height)
{
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(PfEncodePng(PfImage(1, 1, PfRgba::Opaque(1, 2, 3)), bytes));
    // The width and height of IHDR follow the 8-byte signature and the chunk's length and type.
    for (int i = 0; i < 4; ++i) {
        bytes[16 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        bytes[20 + static_cast<size_t>(i)] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return std::string(bytes.begin(), bytes.end());
}

TEST_F(Images, PicturesThatCannotBeTexturesGiveNullAndLeaveTheSizes)
{
    const auto huge = folder.Path() / "huge.png";
    PfTestWriteFile(huge, PngHeaderOnly(30000, 30000));
    const std::string wide = WritePng("wide.png", PfImage(16385, 1, PfRgba::Opaque(1, 1, 1)));
    const auto empty = folder.Path() / "empty.png";
    PfTestWriteFile(empty, "");
    const auto text = folder.Path() / "text.png";
    PfTestWriteFile(text, "not a picture");
    // A folder and a pipe nobody writes to: refused at once, no wait.
    const auto directory = folder.Path() / "folder.png";
    std::filesystem::create_directories(directory);
    const auto fifo = folder.Path() / "pipe.png";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {huge.string(), wide, empty.string(), text.string(), (folder.Path() / "none.png").string(),
             directory.string(), fifo.string()}) {
        int width = -7, height = -9;
        EXPECT_EQ(LoadImageRGBA(path, 0, &width, &height, true), nullptr) << path;
        EXPECT_EQ(width, -7);
        EXPECT_EQ(height, -9);
    }
    int width = -7, height = -9;
    EXPECT_EQ(LoadBitmapRGBA(PfImage(0, 0), 0, &width, &height, false), nullptr);
    EXPECT_EQ(width, -7);
    // The largest side the engine takes still loads.
    const std::string widest = WritePng("widest.png", PfImage(16384, 1, PfRgba::Opaque(1, 1, 1)));
    Buffer out{LoadImageRGBA(widest, 0, &width, &height, false)};
    EXPECT_NE(out.pixels, nullptr);
    EXPECT_EQ(width, 16384);
}

} // namespace
