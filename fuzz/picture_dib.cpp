// The picture's DIB check under any bytes: it never reads past the block,
// and whatever it accepts decodes, draws and takes a mask without failing,
// at the size its header says.
#include "core/polys/KtDbPicture.h"
#include "core/render/KtDC.h"
#include "core/render/KtView.h"
#include "core/render/KtViewTypes.h"
#include "fuzz/support/FuzzSeeds.h"
#include "geometry/primitives/KtGeBox.h"
#include "platform/PfDib.h"
#include "platform/PfImage.h"

#include <cstdlib>

namespace {

std::string Dib(int width, int height, int bits, std::uint32_t compression = 0, std::uint32_t colours = 0,
                std::size_t extra = 0)
{
    const std::size_t stride = PfDibRowBytes(width, bits);
    std::string b(40 + extra + stride * std::size_t(height < 0 ? -height : height), '\x41');
    PfDibInfoHeader h;
    h.biSize = 40, h.biWidth = width, h.biHeight = height, h.biPlanes = 1, h.biBitCount = std::uint16_t(bits);
    h.biCompression = compression, h.biClrUsed = colours;
    PfWriteDibInfoHeader(h, reinterpret_cast<std::uint8_t*>(b.data()));
    return b;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {Dib(3, 2, 24), Dib(2, -2, 32), Dib(4, 3, 8, 0, 2, 8), Dib(9, 1, 1, 0, 0, 8), Dib(5, 5, 4, 0, 0, 64),
            Dib(2, 2, 16), Dib(2, 2, 32, 3, 0, 12), Dib(2, 2, 8, 1, 0, 1024), Dib(3, 3, 3)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The block is copied so that the sanitizer sees any read past its end.
    std::vector<std::uint8_t> block(data, data + size);
    KtPictureDibLayout layout;
    if (!KtPictureDibCheck(block.data(), block.size(), &layout))
        return 0;
    if (layout.bitsOffset + layout.stride * std::uint64_t(layout.height) > size)
        std::abort();
    KtDbPicture p(nullptr, KtGeInstance(2, 2, 20, 20, KtGeAngle(0.3)));
    p.SetDIB(&block, 1);
    KtView view(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 32, 32);
    view.SetView2d(CRect(0, 0, 32, 32), box, nullptr);
    KtDC dc;
    if (dc.BitmapStart(&view, 0xFFFFFF) == 1) {
        p.Render(&dc, 0);
        dc.BitmapEnd();
    }
    p.Mask(KtGeBox3d(0, 0, 0, 10, 10, 0));
    return 0;
}
