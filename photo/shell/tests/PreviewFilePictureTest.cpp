// The file dialog's preview of a selected file: a project's stored
// thumbnail or a picture fitted into the area on the dialog's face colour,
// and nothing (never a wait or a huge allocation) for what holds no picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "photo/shell/PreviewFilePicture.h"
#include "photo/shell/tests/ProjectHeadBytes.h"
#include "platform/PfImageCodec.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// The pixel positions checked below are worked out for an area of 240 x 170, so a change to either
// side means working them out again.
constexpr int kWidth = 240;
constexpr int kHeight = 170;
const PfColor kFace = PfColor::Rgb(239, 235, 231);

// Gives a file's bytes as a string because Write and PictavoProjectHead take strings. EXPECT is
// used since gtest's ASSERT macros need a function that returns void.
std::string Encoded(const PfImage& image, bool jpeg)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(jpeg ? PfEncodeJpeg(image, bytes) : PfEncodePng(image, bytes));
    return std::string(bytes.begin(), bytes.end());
}

class PreviewTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = (m_folder.Path() / name).string();
        // Binary mode and the string's own length keep zero bytes intact. The unnamed stream
        // closes at the end of this statement, so the file is complete before its path is
        // returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Compares the three colour channels one by one and leaves alpha out. A tolerance of 0 asks
    // for the exact colour; encoded or scaled pixels get a few levels.
    static bool Near(PfColor a, PfColor b, int tolerance)
    {
        return std::abs(a.R() - b.R()) <= tolerance && std::abs(a.G() - b.G()) <= tolerance &&
               std::abs(a.B() - b.B()) <= tolerance;
    }

    PfTestFolder m_folder;
};

TEST_F(PreviewTest, AProjectShowsItsThumbnailFittedOnTheFaceColourWhateverTheExtensionsCase)
{
    const PfColor green = PfColor::Rgb(30, 140, 60);
    const std::string thumbnail = Encoded(PfImage(174, 134, PfRgba::Opaque(30, 140, 60)), false);
    for (const char* name : {"garden.vdp", "garden.vdb", "GARDEN.VDP", "Garden.Vdb"}) {
        // The bytes after the thumbnail make sure that its end is taken from the length in the
        // head and not from the end of the file.
        const std::string path = Write(name, PictavoProjectHead(uint32_t(thumbnail.size()), thumbnail) + "rest");
        // Starts as the opposite of what is expected, so the call itself has to set it.
        bool fromProject = false;
        const auto shown = pictavo::PreviewFilePicture(path, kWidth, kHeight, kFace, &fromProject);
        ASSERT_TRUE(shown) << name;
        EXPECT_TRUE(fromProject) << name;
        EXPECT_EQ(shown->Width(), kWidth);
        EXPECT_EQ(shown->Height(), kHeight);
        // 174 x 134 fits as it is: it stands in the middle, from (33, 18)
        // to (207, 152), with face colour around it.
        EXPECT_TRUE(Near(shown->GetPixel(120, 85), green, 2)) << name;
        // The fitted thumbnail starts at (240 - 174) / 2 = 33 and (170 - 134) / 2 = 18. This pixel
        // and the next lie just inside two opposite corners; the four after them lie just outside
        // each side.
        EXPECT_TRUE(Near(shown->GetPixel(34, 19), green, 2)) << name;
        EXPECT_TRUE(Near(shown->GetPixel(206, 151), green, 2)) << name;
        EXPECT_TRUE(Near(shown->GetPixel(31, 85), kFace, 0)) << name;
        EXPECT_TRUE(Near(shown->GetPixel(209, 85), kFace, 0)) << name;
        EXPECT_TRUE(Near(shown->GetPixel(120, 16), kFace, 0)) << name;
        EXPECT_TRUE(Near(shown->GetPixel(120, 154), kFace, 0)) << name;
    }
}

TEST_F(PreviewTest, APictureIsFittedKeepingItsProportions)
{
    const PfColor orange = PfColor::Rgb(200, 120, 40);
    // 800 x 600 into 240 x 170: 226.7 x 170, about 6.7 columns either side.
    const std::string jpeg = Write("photo.jpg", Encoded(PfImage(800, 600, PfRgba::Opaque(200, 120, 40)), true));
    // Starts as true so that the check below proves a plain picture writes false.
    bool fromProject = true;
    const auto shown = pictavo::PreviewFilePicture(jpeg, kWidth, kHeight, kFace, &fromProject);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(fromProject);
    EXPECT_TRUE(Near(shown->GetPixel(120, 85), orange, 4));
    // The scale is the smaller of 240 / 800 = 0.3 and 170 / 600 = 0.283, so the height is filled
    // and the side columns keep the exact face colour.
    EXPECT_TRUE(Near(shown->GetPixel(2, 85), kFace, 0));
    EXPECT_TRUE(Near(shown->GetPixel(237, 85), kFace, 0));
    // Near the top edge there is already picture: no face colour is left above it.
    EXPECT_TRUE(Near(shown->GetPixel(10, 1), orange, 4));

    // A tall PNG: 3 x 200 into 240 x 170 stands 2.55 pixels wide in the middle.
    const std::string png = Write("post.png", Encoded(PfImage(3, 200, PfRgba::Opaque(0, 0, 255)), false));
    const auto tall = pictavo::PreviewFilePicture(png, kWidth, kHeight, kFace);
    ASSERT_TRUE(tall);
    // The height scales by 170 / 200 = 0.85 and the width to 3 x 0.85 = 2.55, from about 118.7 to
    // 121.3, which covers column 120 whole.
    EXPECT_TRUE(Near(tall->GetPixel(120, 85), PfColor::Rgb(0, 0, 255), 2));
    EXPECT_TRUE(Near(tall->GetPixel(100, 85), kFace, 0));
}

TEST_F(PreviewTest, WhatHoldsNoPictureShowsNothing)
{
    const std::string thumbnail = Encoded(PfImage(174, 134, PfRgba::Opaque(30, 140, 60)), false);
    const std::string whole = PictavoProjectHead(uint32_t(thumbnail.size()), thumbnail);
    const std::string jpeg = Encoded(PfImage(40, 30, PfRgba::Opaque(1, 2, 3)), true);
    // The explicit length is needed because the literal holds zero bytes: without it the string
    // would end at the first one.
    std::string huge("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\x01\0\0\0\x01\0\0\x08\x06\0\0\0\0\0\0\0", 33);
    std::string empty("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\0\0\0\0\0\x08\x06\0\0\0\0\0\0\0", 33);
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"cut.vdp", whole.substr(0, whole.size() / 2)},
        {"empty.vdp", ""},
        {"empty.vdb", std::string(7, '\0')},
        {"length2p31.vdp", PictavoProjectHead(0x80000000u, thumbnail)},
        {"length2p32.vdp", PictavoProjectHead(0xFFFFFFFFu, thumbnail)},
        {"noThumbnail.vdp", PictavoProjectHead(1, "x")},
        {"jpeg.VDP", jpeg},
        {"text.jpg", "not a picture"},
        {"cut.jpg", jpeg.substr(0, 20)},
        {"huge.png", huge},
        {"zero.png", empty},
        {"empty.png", ""},
    };
    // The row's name is used for the file too, so its extension takes part in the case: the same
    // JPEG bytes could be shown under a picture's name but not as a project.
    for (const auto& row : rows) {
        const std::string path = Write(row.name, row.bytes);
        EXPECT_FALSE(pictavo::PreviewFilePicture(path, kWidth, kHeight, kFace)) << row.name;
    }
    EXPECT_FALSE(pictavo::PreviewFilePicture((m_folder.Path() / "gone.png").string(), kWidth, kHeight, kFace));
    EXPECT_FALSE(pictavo::PreviewFilePicture("", kWidth, kHeight, kFace));
    // The project is a good one, so the area's width of 0 is the one reason left for showing
    // nothing.
    EXPECT_FALSE(pictavo::PreviewFilePicture(Write("ok.vdp", whole), 0, kHeight, kFace)) << "an area without pixels";
}

TEST_F(PreviewTest, AFifoOrAFolderUnderTheNameIsNeverOpened)
{
    for (const char* name : {"pipe.vdp", "pipe.png"}) {
        const std::string path = (m_folder.Path() / name).string();
        // Asserted because a FIFO that was not made would be a missing file, which shows nothing
        // as well, and the check would pass without testing anything.
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        // Opening a FIFO without a writer waits for one: the test would hang.
        EXPECT_FALSE(pictavo::PreviewFilePicture(path, kWidth, kHeight, kFace)) << name;
    }
    std::filesystem::create_directory(m_folder.Path() / "folder.vdp");
    EXPECT_FALSE(pictavo::PreviewFilePicture((m_folder.Path() / "folder.vdp").string(), kWidth, kHeight, kFace));
}

TEST_F(PreviewTest, ANameThatIsNoUtf8AndAGiantJpegStillPreview)
{
    const std::string png = Encoded(PfImage(20, 10, PfRgba::Opaque(10, 200, 10)), false);
    // The name's first two bytes cannot occur in UTF-8, so the path must reach the file system as
    // bytes, without a conversion that fails on them.
    EXPECT_TRUE(pictavo::PreviewFilePicture(Write("\xff\xfe garden.png", png), kWidth, kHeight, kFace));

    // A JPEG whose frame says 30000 x 30000: decoded already scaled down, or
    // refused; never a picture of 900 million pixels.
    std::string jpeg = Encoded(PfImage(16, 16, PfRgba::Opaque(90, 90, 90)), true);
    bool patched = false;
    // Looks for the frame header, baseline (C0) or progressive (C2). After the two marker bytes
    // come two of length and one of precision, so height starts at i + 5 and width at i + 7, high
    // byte first. The bound keeps i + 8 inside the string.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i)
        if (uint8_t(jpeg[i]) == 0xFF && (uint8_t(jpeg[i + 1]) == 0xC0 || uint8_t(jpeg[i + 1]) == 0xC2)) {
            jpeg[i + 5] = char(30000 >> 8);
            jpeg[i + 6] = char(30000 & 0xFF);
            jpeg[i + 7] = char(30000 >> 8);
            jpeg[i + 8] = char(30000 & 0xFF);
            patched = true;
            break;
        }
    // Without the patch the 16 x 16 picture would pass the checks below and prove nothing.
    ASSERT_TRUE(patched);
    const auto shown = pictavo::PreviewFilePicture(Write("giant.jpg", jpeg), kWidth, kHeight, kFace);
    // Both outcomes are accepted, but a picture that does come back must have the area's size.
    if (shown) {
        EXPECT_EQ(shown->Width(), kWidth);
        EXPECT_EQ(shown->Height(), kHeight);
    }
}

} // namespace
