// What the 3D editor takes from outside before the engine sees it: picture
// files turned into engine pixel buffers (with and without the frame, under
// any key colour), open commands from another process, and the command line.
// A buffer has the size it reports, never beyond the engine's largest
// texture; a refused picture leaves the caller's sizes alone; an accepted
// command is short and names an absolute path.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CSolidorEngine.h"
#include "viewer3d/shell/SolidorImages.h"

#include <cstdlib>
#include <cstring>

namespace {

std::string Png(int width, int height, PfRgba fill)
{
    PfImage image(width, height, fill);
    image.SetPixel(0, 0, PfRgba{0, 255, 0, 255});
    std::vector<uint8_t> bytes;
    PfEncodePng(image, bytes);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        Png(10, 20, PfRgba{200, 100, 50, 255}),
        Png(3, 1, PfRgba{9, 9, 9, 0}),
        "[open(\"/home/user/My Garden.vd3\")]",
        "[open(\"/a/../b.vd3\")]",
        "/dde",
        "\"/home/user/My Garden.vd3\"",
        std::string("BM\x00\x00", 4),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the key colour and the frame; the rest is the picture.
    if (size > 0) {
        PfImage image;
        if (PfDecodeImage(data + 1, size - 1, image) == PfCodecStatus::Ok) {
            const bool border = (data[0] & 1) != 0;
            const std::uint32_t key = data[0] & 2 ? 0x00FF00u : 0xFFFFFFFFu;
            int width = -1, height = -1;
            std::uint8_t* pixels = solidor::LoadBitmapRGBA(image, key, &width, &height, border);
            if (pixels) {
                const int extra = border ? 2 : 0;
                if (width != image.Width() + extra || height != image.Height() + extra)
                    std::abort();
                if (width > solidor::CSolidorEngine::MaxTextureSide() || height > solidor::CSolidorEngine::MaxTextureSide())
                    std::abort();
                // Every alpha is 0 or 255, and the frame is transparent.
                for (size_t i = 3; i < static_cast<size_t>(width) * static_cast<size_t>(height) * 4; i += 4)
                    if (pixels[i] != 0 && pixels[i] != 255)
                        std::abort();
                if (border && pixels[3] != 0)
                    std::abort();
                solidor::FreeImageRGBA(pixels);
            } else if (width != -1 || height != -1) {
                std::abort();
            }
        }
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto path = solidor::ParseDdeCommand(text)) {
        if (path->empty() || (*path)[0] != '/' || path->size() > size || size > 519 * 4)
            std::abort();
    }
    std::vector<std::string> arguments;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            arguments.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    if (const auto path = solidor::StartPath(arguments))
        if (path->empty() || path->size() > size)
            std::abort();
    return 0;
}
