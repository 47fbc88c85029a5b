// The catalogue's thumbnail cache under any bytes: the first byte asks a
// thumbnail edge (25 to 80), the rest is a stored Thumbnail cell and, in
// turn, a picture to fit. A cell reads back only at exactly the asked size,
// a failure leaves the image empty, a thumbnail made from a picture has the
// asked size with its cell reading back as the same pixels, and the same
// bytes give the same answer twice.
#include "fuzz/support/FuzzSeeds.h"
#include "photo/catalogue/ThumbnailCache.h"
#include "platform/PfImageCodec.h"

#include <cstdlib>

namespace {

void Check(bool promise)
{
    if (!promise)
        std::abort();
}

std::string Png(int width, int height, PfRgba colour)
{
    std::vector<uint8_t> bytes;
    PfEncodePng(PfImage(width, height, colour), bytes);
    return std::string(bytes.begin(), bytes.end());
}

std::string Jpeg(int width, int height, PfRgba colour)
{
    std::vector<uint8_t> bytes;
    PfEncodeJpeg(PfImage(width, height, colour), bytes);
    return std::string(bytes.begin(), bytes.end());
}

void Put32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(v >> shift));
}

// A PNG signature and header claiming a size, and no pixels.
std::string PngHeader(uint32_t width, uint32_t height)
{
    std::string out("\x89PNG\r\n\x1A\n", 8);
    Put32(out, 13);
    out += "IHDR";
    Put32(out, width);
    Put32(out, height);
    out += std::string("\x08\x06\x00\x00\x00", 5);
    Put32(out, 0);
    return out;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    const PfRgba green = PfRgba::Opaque(20, 200, 40);
    return {std::string(1, '\x19') + Png(25, 25, green),
            std::string(1, '\x32') + Png(50, 50, green),
            std::string(1, '\x32') + Png(40, 20, green),
            std::string(1, '\x50') + Jpeg(120, 90, green),
            std::string(1, '\x32') + PngHeader(65536, 65536),
            std::string(1, '\x32') + PngHeader(30000, 30000),
            std::string(1, '\x32') + Png(50, 50, green).substr(0, 40),
            std::string(1, '\x32')};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int edge = 25 + data[0] % 56;
    const uint8_t* bytes = data + 1;
    const size_t length = size - 1;

    PfImage cell(3, 3, PfRgba::Opaque(1, 2, 3));
    const bool read = pictavo::ThumbnailFromCell(bytes, length, edge, edge, cell);
    Check(read ? cell.Width() == edge && cell.Height() == edge : cell.IsEmpty());
    PfImage again;
    Check(pictavo::ThumbnailFromCell(bytes, length, edge, edge, again) == read && again == cell);

    PfImage made(3, 3, PfRgba::Opaque(1, 2, 3));
    const bool fitted = pictavo::ThumbnailFromPicture(bytes, length, edge, edge, made);
    Check(fitted ? made.Width() == edge && made.Height() == edge : made.IsEmpty());
    if (fitted) {
        const std::vector<uint8_t> stored = pictavo::ThumbnailCell(made);
        PfImage back;
        Check(!stored.empty() && pictavo::ThumbnailFromCell(stored.data(), stored.size(), edge, edge, back));
        Check(back == made);
    }
    return 0;
}
