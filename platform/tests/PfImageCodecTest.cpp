// PNG and JPEG to and from images: round trips, damaged data, the choice of decoder by the first bytes, and headers that announce more pixels than an image may have.
#include "platform/PfImageCodec.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

static void PrintTo(const PfRgba& c, std::ostream* os)
{
    *os << "RGBA(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

namespace {

using Bytes = std::vector<uint8_t>;

PfImage Sample()
{
    PfImage image(30, 20, PfRgba::Opaque(10, 200, 30));
    image.SetPixel(0, 0, PfRgba::Opaque(255, 0, 0));
    image.SetPixel(29, 19, PfRgba{40, 50, 60, 128});
    return image;
}

void PutBig16(Bytes& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v >> 8);
    b[at + 1] = static_cast<uint8_t>(v);
}

void PutBig32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
}

// The CRC of a PNG chunk (ISO 3309), bit by bit.
uint32_t Crc32(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

size_t FindMarker(const Bytes& b, uint8_t marker)
{
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker)
            return i;
    return b.size();
}

// A small JPEG turned into the header of a progressive one of width × height
// pixels: SOF0 becomes SOF2, the first scan a DC scan, and the entropy-coded
// data is cut to a few bytes before the end marker.
Bytes ProgressiveHeader(uint16_t width, uint16_t height)
{
    Bytes jpeg;
    EXPECT_TRUE(PfEncodeJpeg(PfImage(8, 8, PfRgba::Opaque(1, 2, 3)), jpeg));
    const size_t sof = FindMarker(jpeg, 0xC0);
    const size_t sos = FindMarker(jpeg, 0xDA);
    EXPECT_LT(sof, jpeg.size());
    EXPECT_LT(sos, jpeg.size());
    jpeg[sof + 1] = 0xC2;
    PutBig16(jpeg, sof + 5, height);
    PutBig16(jpeg, sof + 7, width);
    const size_t components = jpeg[sos + 4];
    const size_t spectral = sos + 5 + 2 * components;
    jpeg[spectral] = 0;     // Ss
    jpeg[spectral + 1] = 0; // Se: DC only
    jpeg[spectral + 2] = 0; // Ah, Al
    jpeg.resize(spectral + 3 + 4, 0);
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    return jpeg;
}

long VmSizeBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::strtol(line.c_str() + 7, nullptr, 10) * 1024; // in kB
    return -1;
}

// In a child process: exits 0 when the JPEG decoder refuses data as too large
// with the address space limited to what the process uses now and a quarter
// of a gigabyte.
[[noreturn]] void DecodeWithLittleAddressSpace(const Bytes& data)
{
    const long now = VmSizeBytes();
    if (now < 0)
        std::_Exit(3);
    const rlimit limit{static_cast<rlim_t>(now) + (256ul << 20), RLIM_INFINITY};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::_Exit(4);
    PfImage image;
    std::_Exit(PfDecodeJpeg(data.data(), data.size(), image) == PfCodecStatus::TooLarge ? 0 : 1);
}

TEST(PfImageCodec, PngKeepsEveryPixelAndJpegComesClose)
{
    const PfImage image = Sample();
    Bytes png, jpeg;
    ASSERT_TRUE(PfEncodePng(image, png));
    ASSERT_TRUE(PfEncodeJpeg(image, jpeg));
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 4), (Bytes{0x89, 'P', 'N', 'G'}));
    EXPECT_EQ(Bytes(jpeg.begin(), jpeg.begin() + 2), (Bytes{0xFF, 0xD8}));

    PfImage back;
    ASSERT_EQ(PfDecodePng(png.data(), png.size(), back), PfCodecStatus::Ok);
    EXPECT_EQ(back, image);

    ASSERT_EQ(PfDecodeJpeg(jpeg.data(), jpeg.size(), back), PfCodecStatus::Ok);
    ASSERT_EQ(back.Width(), 30);
    ASSERT_EQ(back.Height(), 20);
    EXPECT_NEAR(back.Pixel(15, 10).r, 10, 8);
    EXPECT_NEAR(back.Pixel(15, 10).g, 200, 8);
    EXPECT_NEAR(back.Pixel(15, 10).b, 30, 8);
    EXPECT_EQ(back.Pixel(15, 10).a, 255);
}

// A JPEG made smaller while decoded: by the largest eighth that keeps the
// sides asked for, each pixel the mean of the block it stands for.
TEST(PfImageCodec, JpegDecodedAtAFractionKeepsTheSidesAsked)
{
    PfImage image(400, 300);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            image.SetPixel(x, y, x < 200 ? PfRgba::Opaque(200, 30, 30) : PfRgba::Opaque(30, 30, 200));
    Bytes jpeg;
    ASSERT_TRUE(PfEncodeJpeg(image, jpeg));
    struct Case {
        int minWidth, minHeight, width, height;
    };
    for (const Case& k : {Case{100, 75, 100, 75}, Case{101, 10, 200, 150}, Case{50, 38, 50, 38}, Case{0, 0, 400, 300},
                          Case{400, 300, 400, 300}, Case{401, 1, 400, 300}}) {
        SCOPED_TRACE(k.minWidth);
        PfImage back;
        ASSERT_EQ(PfDecodeJpegAtLeast(jpeg.data(), jpeg.size(), k.minWidth, k.minHeight, back), PfCodecStatus::Ok);
        EXPECT_EQ(back.Width(), k.width);
        EXPECT_EQ(back.Height(), k.height);
        EXPECT_NEAR(back.Pixel(k.width / 4, k.height / 2).r, 200, 8);
        EXPECT_NEAR(back.Pixel(3 * k.width / 4, k.height / 2).b, 200, 8);
    }
    Bytes png;
    ASSERT_TRUE(PfEncodePng(image, png));
    PfImage untouched(3, 3);
    EXPECT_EQ(PfDecodeJpegAtLeast(png.data(), png.size(), 50, 50, untouched), PfCodecStatus::Unreadable);
    EXPECT_EQ(untouched.Width(), 3);
}

TEST(PfImageCodec, EmptyImageHasNoEncoding)
{
    Bytes out{1, 2, 3};
    EXPECT_FALSE(PfEncodePng(PfImage(), out));
    EXPECT_TRUE(out.empty());
    out = {1, 2, 3};
    EXPECT_FALSE(PfEncodeJpeg(PfImage(), out));
    EXPECT_TRUE(out.empty());
}

TEST(PfImageCodec, OverWhite)
{
    struct Case {
        PfRgba in, out;
    } cases[] = {
        {{10, 20, 30, 255}, PfRgba::Opaque(10, 20, 30)},
        {{10, 20, 30, 0}, PfRgba::Opaque(255, 255, 255)},
        {{0, 0, 0, 128}, PfRgba::Opaque(127, 127, 127)},     // (255·127 + 127) / 255
        {{200, 100, 0, 51}, PfRgba::Opaque(244, 224, 204)}, // (v·51 + 255·204 + 127) / 255
    };
    for (const Case& c : cases)
        EXPECT_EQ(PfOverWhite(c.in), c.out);
}

TEST(PfImageCodec, DecoderChosenByTheFirstBytes)
{
    const PfImage image = Sample();
    Bytes png, jpeg;
    ASSERT_TRUE(PfEncodePng(image, png));
    ASSERT_TRUE(PfEncodeJpeg(image, jpeg));
    // One blue pixel: file header, information header, one padded row (BGR).
    const Bytes bmp = {'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                       40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                       4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                       255, 0, 0, 0};
    PfImage out;
    ASSERT_EQ(PfDecodeImage(png.data(), png.size(), out), PfCodecStatus::Ok);
    EXPECT_EQ(out, image);
    ASSERT_EQ(PfDecodeImage(jpeg.data(), jpeg.size(), out), PfCodecStatus::Ok);
    EXPECT_EQ(out.Width(), 30);
    ASSERT_EQ(PfDecodeImage(bmp.data(), bmp.size(), out), PfCodecStatus::Ok);
    ASSERT_EQ(out.Width(), 1);
    EXPECT_EQ(out.Pixel(0, 0), PfRgba::Opaque(0, 0, 255));

    const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    PfImage kept(2, 2, PfRgba::Opaque(9, 9, 9));
    EXPECT_EQ(PfDecodeImage(gif.data(), gif.size(), kept), PfCodecStatus::Unreadable);
    EXPECT_EQ(PfDecodeImage(png.data(), 3, kept), PfCodecStatus::Unreadable);
    EXPECT_EQ(PfDecodeImage(nullptr, 0, kept), PfCodecStatus::Unreadable);
    EXPECT_EQ(kept, PfImage(2, 2, PfRgba::Opaque(9, 9, 9))) << "a failed decoding leaves the image";
}

TEST(PfImageCodec, DamagedDataIsUnreadable)
{
    const PfImage image = Sample();
    Bytes png, jpeg;
    ASSERT_TRUE(PfEncodePng(image, png));
    ASSERT_TRUE(PfEncodeJpeg(image, jpeg));
    const std::string junk = "\x89PNG\r\n\x1a\n and then nothing that makes sense";
    PfImage out;
    EXPECT_EQ(PfDecodePng(reinterpret_cast<const uint8_t*>(junk.data()), junk.size(), out), PfCodecStatus::Unreadable);
    EXPECT_EQ(PfDecodePng(png.data(), png.size() / 2, out), PfCodecStatus::Unreadable);
    EXPECT_EQ(PfDecodeJpeg(jpeg.data(), 20, out), PfCodecStatus::Unreadable);
    EXPECT_EQ(PfDecodeJpeg(png.data(), png.size(), out), PfCodecStatus::Unreadable);
    EXPECT_TRUE(out.IsEmpty());
}

TEST(PfImageCodec, PngHeaderBeyondThePixelLimitIsRefused)
{
    Bytes png;
    ASSERT_TRUE(PfEncodePng(PfImage(1, 1, PfRgba::Opaque(1, 2, 3)), png));
    // IHDR follows the 8-byte signature: length, type, width, height, ..., CRC.
    ASSERT_EQ(std::string(png.begin() + 12, png.begin() + 16), "IHDR");
    PutBig32(png, 16, 8193);
    PutBig32(png, 20, 8193); // 8193² > 2^26
    PutBig32(png, 29, Crc32(&png[12], 17));
    PfImage out;
    EXPECT_EQ(PfDecodePng(png.data(), png.size(), out), PfCodecStatus::TooLarge);
    PutBig32(png, 16, 100);
    PutBig32(png, 20, 100); // within the limit: read on, and the data is far too short
    PutBig32(png, 29, Crc32(&png[12], 17));
    EXPECT_EQ(PfDecodePng(png.data(), png.size(), out), PfCodecStatus::Unreadable);
}

// A progressive JPEG holds its whole image's coefficients at once; a header
// of a few hundred bytes may announce 65500 × 65500 pixels, many gigabytes.
// The decoder refuses it from the header, also where it could not reserve
// the buffers.
TEST(PfImageCodec, TinyJpegHeaderOfAHugeImageIsRefusedWithoutReservingIt)
{
    const Bytes huge = ProgressiveHeader(65500, 65500);
    ASSERT_LT(huge.size(), 1000u);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(DecodeWithLittleAddressSpace(huge), testing::ExitedWithCode(0), "");

    // Within the limit the same header is read on.
    const Bytes small = ProgressiveHeader(64, 48);
    PfImage out;
    EXPECT_EQ(PfDecodeJpeg(small.data(), small.size(), out), PfCodecStatus::Ok)
        << "libjpeg fills missing data of a cut file with grey";
}

} // namespace
