/*
 * Turns a picture file or a decoded picture into a blue, green, red, alpha buffer for the engine,
 * with one key colour made transparent. LoadImageRGBA reads the whole file, decodes it and hands
 * the result to LoadBitmapRGBA, which checks the size, adds the optional frame and writes the
 * pixels. The buffer belongs to the receiver and goes back through FreeImageRGBA or an engine
 * image that owns it.
 */
#include "viewer3d/shell/SolidorImages.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <OGRE/OgreMemoryAllocatorConfig.h>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"
#include "viewer3d/shell/CSolidorEngine.h"

namespace solidor {

namespace {

// Files larger than this are no picture the engine could take.
constexpr std::streamoff kMaxPictureFileBytes = std::streamoff{1} << 30;
// Alpha 0 marks the frame: pixels never drawn over end with alpha 0 in the buffer.
constexpr PfRgba kBorderGrey{127, 127, 127, 0};

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    // A folder, a pipe or a device is no picture: a pipe would wait for a
    // writer at the opening.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    // Opened at the end, so tellg gives the size; a failed tellg is -1 and is refused below with
    // the empty file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxPictureFileBytes)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

} // namespace

std::uint8_t* LoadBitmapRGBA(const PfImage& bitmap, std::uint32_t key, int* width, int* height, bool border)
{
    if (!width || !height || bitmap.IsEmpty() || bitmap.Width() <= 0 || bitmap.Height() <= 0)
        return nullptr;
    const int side = CSolidorEngine::MaxTextureSide();
    const int w = bitmap.Width() + (border ? 2 : 0);
    const int h = bitmap.Height() + (border ? 2 : 0);
    // The frame counts towards the limit: with a largest side of 4096, a 4096 wide picture passes
    // without border and fails with it, at 4098.
    if (w > side || h > side)
        return nullptr;
    const PfImage* source = &bitmap;
    PfImage framed;
    if (border) {
        framed = PfImage(w, h, kBorderGrey);
        if (framed.IsEmpty())
            return nullptr;
        // Drawing over a transparent picture leaves each drawn pixel as it
        // is; only a wholly transparent one keeps the grey below.
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                if (const PfRgba p = bitmap.Pixel(x, y); p.a != 0)
                    framed.SetPixel(x + 1, y + 1, p);
        source = &framed;
    }
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    auto* out = static_cast<std::uint8_t*>(OGRE_MALLOC(bytes, Ogre::MEMCATEGORY_GENERAL));
    if (!out)
        return nullptr;
    // For key 0x00FF8000 the three bytes are blue 0, green 128 and red 255.
    const std::uint8_t keyBlue = key & 0xFF;
    const std::uint8_t keyGreen = (key >> 8) & 0xFF;
    const std::uint8_t keyRed = (key >> 16) & 0xFF;
    std::uint8_t* q = out;
    for (const PfRgba& p : source->Pixels()) {
        q[0] = p.b;
        q[1] = p.g;
        q[2] = p.r;
        // The key is compared first, so it also clears opaque pixels. Without a border the source
        // alpha is dropped and each other pixel becomes opaque.
        if (p.b == keyBlue && p.g == keyGreen && p.r == keyRed)
            q[3] = 0;
        else if (border)
            q[3] = p.a == 0 ? 0 : 255;
        else
            q[3] = 255;
        q += 4;
    }
    *width = w;
    *height = h;
    return out;
}

std::uint8_t* LoadImageRGBA(const std::string& path, std::uint32_t key, int* width, int* height, bool border)
{
    if (!width || !height)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return nullptr;
    PfImage image;
    if (PfDecodeImage(bytes.data(), bytes.size(), image) != PfCodecStatus::Ok)
        return nullptr;
    return LoadBitmapRGBA(image, key, width, height, border);
}

void FreeImageRGBA(std::uint8_t* pixels)
{
    OGRE_FREE(pixels, Ogre::MEMCATEGORY_GENERAL);
}

} // namespace solidor
