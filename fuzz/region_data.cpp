// The region data block and DIB header readers under any bytes: a block
// that is accepted gives a region whose own block reads back to it, and a
// DIB header read back writes the same 40 bytes.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfDib.h"
#include "platform/PfRegion.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string Block(std::initializer_list<int32_t> rects)
{
    std::string bytes(32 + rects.size() * 4, '\0');
    PfRgnDataHeader h;
    h.nCount = static_cast<uint32_t>(rects.size() / 4);
    PfWriteRgnDataHeader(h, reinterpret_cast<uint8_t*>(bytes.data()));
    size_t at = 32;
    for (int32_t v : rects) {
        PfPutLe32(reinterpret_cast<uint8_t*>(bytes.data() + at), static_cast<uint32_t>(v));
        at += 4;
    }
    return bytes;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::string dib(40, '\0');
    dib[0] = 40, dib[4] = 2, dib[8] = 2, dib[12] = 1, dib[14] = 24;
    return {
        Block({}),
        Block({0, 0, 3, 1, 1, 0, 4, 2}),
        Block({-5, -5, 5, 5, 100, 100, 101, 101, 0, 7, 9, 8}),
        Block({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}),
        Block({3, 0, 1, 1}), // right before left
        dib,
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    if (const auto region = PfRegionFromRgnData(bytes)) {
        const std::vector<uint8_t> again = PfRegionToRgnData(*region);
        const auto back = PfRegionFromRgnData(again);
        if (!back || !(*back == *region))
            std::abort();
        const PfRect b = region->Bounds();
        for (const PfRect& r : region->Rects())
            if (r.width <= 0 || r.height <= 0 || r.x < b.x || r.y < b.y || int64_t{r.x} + r.width > int64_t{b.x} + b.width)
                std::abort();
    }
    if (const auto header = PfReadDibInfoHeader(bytes)) {
        uint8_t out[40];
        PfWriteDibInfoHeader(*header, out);
        if (std::memcmp(out, data, 40) != 0)
            std::abort();
        if (PfDibRowBytes(header->biWidth, header->biBitCount) % 4 != 0)
            std::abort();
    }
    return 0;
}
