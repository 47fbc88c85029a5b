#pragma once
// The peer the image editor's project benchmarks time saving and opening
// against: the same pictures through the PNG codec alone.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace bench {

// The picture PNG-encoded and decoded again into back; the encoded size, 0
// when either way fails.
inline std::size_t PngRoundTrip(const PfImage& image, PfImage& back)
{
    std::vector<std::uint8_t> png;
    if (!PfEncodePng(image, png) || PfDecodePng(png.data(), png.size(), back) != PfCodecStatus::Ok)
        return 0;
    return png.size();
}

// Every picture through the codec; the encoded bytes in all.
inline std::size_t PngEncodeAndDecode(const std::vector<PfImage>& images)
{
    std::size_t bytes = 0;
    for (const PfImage& image : images) {
        PfImage back;
        const std::size_t size = PngRoundTrip(image, back);
        if (size == 0)
            std::abort();
        bytes += size;
    }
    return bytes;
}

} // namespace bench
