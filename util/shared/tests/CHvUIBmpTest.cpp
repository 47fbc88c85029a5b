// Images held in memory: reading PNG, JPEG and BMP files, fitting thumbnails, encoding into memory.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/support/platform/PfTestFolder.h"
#include "util/shared/CHvUIBmp.h"

namespace {

// Takes images through files on disk and through the fitting mode of setSize, then inspects what
// the holder keeps. The fixture gives each test its own temporary folder, and the tests build file
// names from its path. A load that fails must leave the holder without an image, and a save that
// is refused must leave no file.
class Bitmap : public testing::Test {
protected:
    PfTestFolder m_folder{"hvbmp"};
    // Members are initialised in the order they are declared, so m_folder has to stand above the
    // string taken from it.
    std::string folder = m_folder.String();
};

TEST_F(Bitmap, RoundTripsThroughPngAndJpeg)
{
    CHvUIBmp bmp;
    PfImage image(30, 20, PfRgba::Opaque(10, 200, 30));
    image.SetPixel(0, 0, PfRgba::Opaque(255, 0, 0));
    bmp.SetImage(image);
    const std::string png = folder + "/a.png", jpg = folder + "/a.jpg";
    ASSERT_TRUE(bmp.save(png.c_str(), CHvUIBmp::kPng));
    ASSERT_TRUE(bmp.save(jpg.c_str(), CHvUIBmp::kJpeg));
    CHvUIBmp back(png.c_str(), false);
    ASSERT_TRUE(back.isImage());
    // PNG is lossless, so even the single red corner pixel must return unchanged.
    EXPECT_EQ(back.Image(), image);
    ASSERT_TRUE(back.load(jpg.c_str(), false));
    EXPECT_EQ(back.Image().Width(), 30);
    // JPEG alters colours slightly, hence the tolerance of 8 and a sample far from the red corner.
    EXPECT_NEAR(back.Image().Pixel(15, 10).g, 200, 8);
    const uint8_t* bytes = nullptr;
    // An unknown format yields size 0 and leaves the caller's pointer as it was.
    EXPECT_EQ(bmp.FileData(&bytes, 5), 0u) << "no such format";
    EXPECT_EQ(bytes, nullptr);
    EXPECT_FALSE(bmp.save((folder + "/a.x").c_str(), -1));
    EXPECT_FALSE(std::filesystem::exists(folder + "/a.x"));
}

TEST_F(Bitmap, DamagedOrMissingFilesHoldNoImage)
{
    const std::string junk = folder + "/junk.png";
    // The signature is a valid PNG one, so a loader that judged by the first bytes alone would
    // accept this file.
    std::ofstream(junk, std::ios::binary) << "\x89PNG\r\n\x1a\n and then nothing that makes sense";
    const std::string truncated = folder + "/cut.jpg";
    std::ofstream(truncated, std::ios::binary) << "\xFF\xD8\xFF\xE0 short";
    for (const std::string& f : {junk, truncated, folder + "/none.png", folder}) {
        SCOPED_TRACE(f);
        CHvUIBmp bmp;
        EXPECT_FALSE(bmp.load(f.c_str(), false));
        EXPECT_FALSE(bmp.isImage());
    }
}

TEST_F(Bitmap, ThumbnailFitsWithoutEnlarging)
{
    struct Case {
        const char* name;
        int w, h;      // source
        int fw, fh;    // size of the picture inside the 20 × 20 box
    } cases[] = {
        {"wide", 40, 20, 20, 10},
        {"tall", 10, 40, 5, 20},
        {"small stays small", 6, 4, 6, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CHvUIBmp bmp;
        bmp.SetImage(PfImage(k.w, k.h, PfRgba::Opaque(0, 0, 0)));
        bmp.setSize(20, 20, true);
        const PfImage& t = bmp.Image();
        ASSERT_EQ(t.Width(), 20);
        ASSERT_EQ(t.Height(), 20);
        // The starting values lie just outside the 20 × 20 box, so the first black pixel replaces
        // them.
        int black = 0, minX = 20, maxY = -1, minY = 20;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (t.Pixel(x, y) == PfRgba::Opaque(0, 0, 0)) {
                    ++black;
                    minX = std::min(minX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        // The count equals the expected area; with the edges checked below, this shows an unbroken
        // rectangle.
        EXPECT_EQ(black, k.fw * k.fh);
        EXPECT_EQ(maxY, 19) << "stands on the bottom edge";
        EXPECT_EQ(minY, 20 - k.fh);
        // Integer division rounds down: a picture 5 wide starts at (20 - 5) / 2 = 7.
        EXPECT_EQ(minX, (20 - k.fw) / 2) << "centred";
    }
    CHvUIBmp empty;
    empty.setSize(20, 20, true);
    EXPECT_FALSE(empty.isImage());
}

} // namespace
