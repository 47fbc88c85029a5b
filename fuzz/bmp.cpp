// The BMP/DIB decoder under any bytes: a decoded image has the size its
// header gives within the pixel limit, a failed load leaves the image empty
// whatever it held before, and the same bytes decode the same way twice.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfImage.h"

#include <cstdlib>

namespace {

void Put(std::string& s, size_t at, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s[at + i] = static_cast<char>(v >> (8 * i));
}

// A bitmap file of the given depth with an information header of headerSize
// bytes (40, 108 or 124), a palette for depths up to 8 and bit masks for
// compression 3; negative height: top-down rows.
std::string Bitmap(int width, int height, int depth, int compression = 0, uint32_t headerSize = 40)
{
    const int rows = height < 0 ? -height : height;
    const int stride = (width * depth + 31) / 32 * 4;
    const int colours = depth <= 8 ? 1 << depth : 0;
    const int masks = compression == 3 && headerSize == 40 ? 12 : 0;
    const size_t offset = 14 + headerSize + masks + 4 * colours;
    std::string f(offset + static_cast<size_t>(stride) * rows, '\0');
    f[0] = 'B', f[1] = 'M';
    Put(f, 2, static_cast<uint32_t>(f.size()), 4);
    Put(f, 10, static_cast<uint32_t>(offset), 4);
    Put(f, 14, headerSize, 4);
    Put(f, 18, static_cast<uint32_t>(width), 4);
    Put(f, 22, static_cast<uint32_t>(height), 4);
    Put(f, 26, 1, 2);
    Put(f, 28, static_cast<uint32_t>(depth), 2);
    Put(f, 30, static_cast<uint32_t>(compression), 4);
    Put(f, 34, static_cast<uint32_t>(stride * rows), 4);
    if (compression == 3) {
        const size_t at = headerSize == 40 ? 54 : 54;
        const bool wide = depth == 32;
        Put(f, at, wide ? 0x00FF0000 : 0xF800, 4);
        Put(f, at + 4, wide ? 0x0000FF00 : 0x07E0, 4);
        Put(f, at + 8, wide ? 0x000000FF : 0x001F, 4);
        if (headerSize > 40)
            Put(f, at + 12, wide ? 0xFF000000 : 0, 4);
    }
    for (int i = 0; i < colours; ++i)
        Put(f, 14 + headerSize + masks + 4 * i, static_cast<uint32_t>(i * 0x010203), 4);
    for (size_t i = offset; i < f.size(); ++i)
        f[i] = static_cast<char>(i * 7);
    return f;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    for (int depth : {1, 4, 8, 16, 24, 32})
        seeds.push_back(Bitmap(5, 3, depth));
    seeds.push_back(Bitmap(4, -2, 24));
    seeds.push_back(Bitmap(3, 3, 16, 3));
    seeds.push_back(Bitmap(3, 3, 32, 3, 108));
    seeds.push_back(Bitmap(2, 2, 32, 3, 124));
    // Run-length compressed 8 and 4 bits: runs, an end of line, a delta, an
    // absolute run and the end; once with the data's size in the header, once
    // without (the data runs to the end of the file).
    const std::string rle8 = std::string("\x03\x05\x00\x00\x00\x02\x01\x00\x00\x03\x01\x02\x03\x00\x00\x01", 16);
    const std::string rle4 = std::string("\x04\x12\x00\x00\x00\x04\x12\x34\x00\x02\x01\x00\x00\x01", 14);
    for (bool sized : {true, false}) {
        std::string f8 = Bitmap(6, 3, 8, 1).substr(0, 14 + 40 + 4 * 256) + rle8;
        std::string f4 = Bitmap(6, 3, 4, 2).substr(0, 14 + 40 + 4 * 16) + rle4;
        Put(f8, 2, static_cast<uint32_t>(f8.size()), 4);
        Put(f4, 2, static_cast<uint32_t>(f4.size()), 4);
        Put(f8, 34, sized ? static_cast<uint32_t>(rle8.size()) : 0, 4);
        Put(f4, 34, sized ? static_cast<uint32_t>(rle4.size()) : 0, 4);
        seeds.push_back(f8);
        seeds.push_back(f4);
        // The data ending early inside every code of the stream.
        if (!sized)
            for (size_t cut = 1; cut < rle8.size(); ++cut) {
                seeds.push_back(f8.substr(0, f8.size() - cut));
                if (cut < rle4.size())
                    seeds.push_back(f4.substr(0, f4.size() - cut));
            }
    }
    // A bare DIB, without the file header.
    seeds.push_back(Bitmap(2, 2, 24).substr(14));
    // Hostile sizes: beyond the pixel limit, and an offset past the end.
    std::string huge = Bitmap(1, 1, 24);
    Put(huge, 18, 0x7FFFFFFF, 4);
    Put(huge, 22, 0x7FFFFFFF, 4);
    seeds.push_back(huge);
    std::string far = Bitmap(1, 1, 24);
    Put(far, 10, 0xFFFFFFF0, 4);
    seeds.push_back(far);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PfImage image(3, 3, PfRgba::Opaque(1, 2, 3)); // what a failed load must not leave behind
    const PfBmpStatus status = image.LoadBmp(data, size);
    if (status != PfBmpStatus::Ok) {
        if (!image.IsEmpty() || image.Width() != 0 || image.Height() != 0)
            std::abort();
        return 0;
    }
    if (image.Width() <= 0 || image.Height() <= 0 ||
        static_cast<uint64_t>(image.Width()) * static_cast<uint64_t>(image.Height()) > PfImage::kMaxPixels ||
        image.Pixels().size() != static_cast<size_t>(image.Width()) * static_cast<size_t>(image.Height()))
        std::abort();
    PfImage again;
    if (again.LoadBmp(data, size) != PfBmpStatus::Ok || !(again == image))
        std::abort();
    return 0;
}
