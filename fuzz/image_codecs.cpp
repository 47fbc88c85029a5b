// The picture decoders (PNG, JPEG, GIF, TIFF, bitmap) under any bytes: a decoded image
// has the pixels its size promises and stays within the pixel limit; a
// refused one leaves the caller's image as it was; a decoded PNG encodes and
// decodes again to the same pixels.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfBitmap.h"
#include "platform/PfImageCodec.h"
#include "platform/PfImageEncoder.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string AsText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

size_t FindMarker(const std::string& b, uint8_t marker)
{
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (uint8_t(b[i]) == 0xFF && uint8_t(b[i + 1]) == marker)
            return i;
    return b.size();
}

// A small JPEG made into the header of a progressive one of width × height
// pixels: SOF0 becomes SOF2, the scan a DC scan, the data cut short.
std::string Progressive(const std::string& jpeg, uint16_t width, uint16_t height)
{
    std::string b = jpeg;
    const size_t sof = FindMarker(b, 0xC0);
    const size_t sos = FindMarker(b, 0xDA);
    if (sof + 9 >= b.size() || sos + 5 >= b.size())
        return b;
    b[sof + 1] = char(0xC2);
    b[sof + 5] = char(height >> 8);
    b[sof + 6] = char(height & 0xFF);
    b[sof + 7] = char(width >> 8);
    b[sof + 8] = char(width & 0xFF);
    const size_t spectral = sos + 5 + 2 * size_t(uint8_t(b[sos + 4]));
    if (spectral + 3 >= b.size())
        return b;
    b[spectral] = b[spectral + 1] = b[spectral + 2] = 0;
    b.resize(spectral + 7, '\0');
    return b + "\xFF\xD9";
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    PfImage image(5, 3, PfRgba::Opaque(10, 200, 30));
    image.SetPixel(0, 0, PfRgba{255, 0, 0, 128});
    std::vector<uint8_t> png, jpeg;
    PfEncodePng(image, png);
    PfEncodeJpeg(image, jpeg);
    // A 2 × 1 bitmap of 24-bit pixels, rows padded to four bytes.
    const std::string bmp = std::string("BM\x3E\0\0\0\0\0\0\0\x36\0\0\0", 14) +
                            std::string("\x28\0\0\0\x02\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x08\0\0\0", 24) +
                            std::string(16, '\0') + std::string("\xFF\0\0\0\xFF\0\0\0", 8);
    auto bitmap = PfBitmap::Create(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            bitmap->SetPixel(x, y, PfColor::Rgb(uint8_t(40 * x), uint8_t(60 * y), 90));
    bitmap->MarkDirty();
    std::vector<uint8_t> gif, tiff;
    PfEncodeBitmap(*bitmap, PfImageFormat::Gif, gif);
    PfEncodeBitmap(*bitmap, PfImageFormat::Tiff, tiff);
    return {
        AsText(png),
        AsText(jpeg),
        AsText(gif),
        AsText(tiff),
        AsText(gif).substr(0, gif.size() - 4),
        AsText(tiff).substr(0, tiff.size() / 2),
        Progressive(AsText(jpeg), 64, 48),
        Progressive(AsText(jpeg), 65500, 65500),
        bmp,
        AsText(png).substr(0, png.size() / 2),
        "BM",
    };
}

// The header of a progressive JPEG of 65500 × 65500 pixels with almost no
// data: a decoder that believed the header would ask for gigabytes.
std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {{"progressive_jpeg_65500x65500", [] {
                 std::vector<uint8_t> jpeg;
                 PfEncodeJpeg(PfImage(8, 8, PfRgba::Opaque(90, 140, 60)), jpeg);
                 return Progressive(AsText(jpeg), 65500, 65500);
             }}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The JPEG decode made smaller for thumbnails: a picture of some pixels, or untouched.
    {
        PfImage reduced(1, 1);
        if (PfDecodeJpegAtLeast(data, size, 50, 50, reduced) == PfCodecStatus::Ok) {
            if (reduced.IsEmpty() || uint64_t(reduced.Width()) * uint64_t(reduced.Height()) > PfImage::kMaxPixels)
                std::abort();
        } else if (reduced.Width() != 1 || reduced.Height() != 1) {
            std::abort();
        }
    }
    PfImage out(1, 1, PfRgba::Opaque(1, 2, 3));
    const PfCodecStatus status = PfDecodeImage(data, size, out);
    if (status != PfCodecStatus::Ok) {
        // Untouched unless the answer is Ok.
        if (out.Width() != 1 || out.Height() != 1 || out.Pixel(0, 0).r != 1)
            std::abort();
        return 0;
    }
    if (out.IsEmpty() || out.Width() <= 0 || out.Height() <= 0)
        std::abort();
    const uint64_t pixels = uint64_t(out.Width()) * uint64_t(out.Height());
    if (pixels > PfImage::kMaxPixels || out.Pixels().size() != pixels)
        std::abort();
    // PNG keeps every pixel: what was decoded comes back the same.
    std::vector<uint8_t> png;
    if (pixels <= 1u << 16 && PfEncodePng(out, png)) {
        PfImage again;
        if (PfDecodePng(png.data(), png.size(), again) != PfCodecStatus::Ok || again.Width() != out.Width() ||
            again.Height() != out.Height())
            std::abort();
        for (size_t i = 0; i < again.Pixels().size(); ++i) {
            const PfRgba& a = again.Pixels()[i];
            const PfRgba& b = out.Pixels()[i];
            if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a)
                std::abort();
        }
    }
    return 0;
}
