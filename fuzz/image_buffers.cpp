// The landscape layer's image buffer over any bytes: a load gives an image
// within the bound on pixels or none, the description (file format, pixel
// format, EXIF maker and date) stays within its texts, and fitting and
// drawing what was loaded stay inside their canvas and target.
#include "fuzz/support/FuzzSeeds.h"
#include "core/landscape/LvBmp.h"
#include "platform/PfBitmap.h"
#include "platform/PfDrawTarget.h"
#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

#include <cstdlib>

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    PfImage image(6, 4, PfRgba::Opaque(20, 120, 40));
    image.SetPixel(1, 1, PfRgba{255, 255, 255, 128});
    std::vector<uint8_t> png, jpeg;
    PfEncodePng(image, png);
    PfEncodeJpeg(image, jpeg);
    seeds.emplace_back(png.begin(), png.end());
    seeds.emplace_back(jpeg.begin(), jpeg.end());
    // A JPEG led by an EXIF block whose maker points past its end.
    std::string exif = "\xFF\xD8\xFF\xE1";
    const std::string body = std::string("Exif\0\0II*\0\x08\0\0\0\x01\0\x0f\x01\x02\0\x40\0\0\0\xff\xff\0\0", 28);
    exif += char((body.size() + 2) >> 8);
    exif += char(body.size() + 2);
    exif += body;
    exif.append(reinterpret_cast<const char*>(jpeg.data()) + 2, jpeg.size() - 2);
    seeds.push_back(exif);
    seeds.emplace_back(png.begin(), png.begin() + long(png.size() / 2));
    seeds.push_back("BM");
    seeds.push_back("");
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LvBmp bmp;
    const bool loaded = bmp.load(data, long(size));
    if (loaded != bmp.isImage())
        std::abort();
    LvBmp::CImageInfo info;
    bmp.ImageInfo(info);
    if (info.cameraMaker.size() > 31)
        std::abort();
    if (!loaded)
        return 0;
    if (uint64_t(bmp.Width()) * uint64_t(bmp.Height()) > uint64_t(PfBitmap::kMaxPixels))
        std::abort();
    auto target = PfDrawTarget::Image(16, 16);
    bmp.setTransparentColor(0xFFFFFF);
    bmp.setRotation(size % 360);
    bmp.draw(target.get(), CRect(2, 2, 14, 14), nullptr, true, (size & 1) != 0);
    const tagSIZE placed = bmp.setSize(tagSIZE{8, 8}, true);
    if (placed.cx > 8 && placed.cx != 20)
        std::abort();
    if (bmp.Width() != 8 || bmp.Height() != 8)
        std::abort();
    return 0;
}
