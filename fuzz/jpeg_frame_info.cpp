// The JPEG frame reader and the DIB helpers of the image editor under any
// bytes: nothing is read outside the data, a found frame lies inside it,
// and the DIB offsets never point past what the header says it needs.
#include "fuzz/support/FuzzSeeds.h"
#include "photo/effects/ImageSaving.h"
#include "photo/effects/QuadWarp.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

std::vector<std::string> VerdigoFuzzSeeds()
{
    const std::string app0("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
    const std::string dqt("\xFF\xDB\x00\x04\x00\x00", 6);
    const std::string sof0("\xFF\xC0\x00\x11\x08\x01\x2C\x02\x58\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 19);
    std::string core(12, '\0');
    core[0] = 12, core[4] = 3, core[6] = 2, core[8] = 1, core[10] = 4;
    std::string info(40, '\0');
    info[0] = 40, info[14] = 8, info[32] = 5;
    return {
        app0 + dqt + sof0,
        app0 + sof0,
        app0 + std::string("\xFF\xDB\x00\x00", 4) + sof0, // a segment length of 0
        app0 + std::string("\xFF\xDB\x00\x01", 4),        // of 1
        app0 + dqt + sof0.substr(0, 7),                   // ends inside the frame
        std::string("\xFF\xD8\xFF\xE1\x00\x10" "Exif", 10),
        core,
        info,
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly size bytes, so that the sanitizer sees any read past it.
    std::vector<uint8_t> copy(data, data + size);
    const int length = size > INT_MAX ? INT_MAX : static_cast<int>(size);
    int width = -7;
    uint16_t height = 0;
    char components = 0;
    const int found = ReadJpegFrameInfo(copy.data(), length, &width, &height, &components);
    if (found != 0 && found != 1)
        std::abort();
    if (found == 0 && width != -7)
        std::abort(); // outputs are written only with a frame
    if (found == 1 && (width < 0 || width > 0xFFFF || size < 20))
        std::abort();
    // A length shorter than the buffer reads no further than it says.
    if (size > 0) {
        std::vector<uint8_t> shorter(data, data + size - 1);
        ReadJpegFrameInfo(shorter.data(), length - 1, &width, &height, &components);
    }

    const std::span<const uint8_t> dib(copy.data(), copy.size());
    const uint64_t pixels = DibPixelBits(dib);
    if (pixels != 0) {
        const uint32_t headerSize = copy[0] | (copy[1] << 8) | (copy[2] << 16) | (uint32_t(copy[3]) << 24);
        if (pixels != headerSize + DibPaletteBytes(dib) || pixels < headerSize)
            std::abort();
    }
    if (DibPaletteBytes(dib) != uint64_t{DibColorCount(dib)} * 3 && DibPaletteBytes(dib) != uint64_t{DibColorCount(dib)} * 4)
        std::abort();
    return 0;
}
