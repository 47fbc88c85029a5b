// The video clip reader under any bytes: an opened clip has frames of the
// size its format gives within the pixel limit, every frame reads as an
// image of that size, a failed open leaves nothing open, and reading the
// same bytes again gives the same frames.
#include "core/controls/KtAviReader.h"
#include "fuzz/support/FuzzSeeds.h"

#include <cstdlib>

namespace {

void Put(std::string& s, uint32_t v, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>(v >> (8 * i));
}

std::string Chunk(const std::string& id, const std::string& body)
{
    std::string c = id;
    Put(c, static_cast<uint32_t>(body.size()));
    c += body;
    if (body.size() & 1)
        c += '\0';
    return c;
}

std::string List(const std::string& type, const std::string& body)
{
    return Chunk("LIST", type + body);
}

// A clip of frames of width × height at depth bits (negative height: rows
// top-down), in "00db" chunks, or inside "rec " lists.
std::string Clip(int width, int height, int depth, int frames, uint32_t compression = 0, bool records = false,
                 uint32_t rate = 10)
{
    const int rows = height < 0 ? -height : height;
    const int stride = (width * depth + 31) / 32 * 4;
    std::string avih;
    Put(avih, 100000), Put(avih, 0), Put(avih, 0), Put(avih, 0x10), Put(avih, static_cast<uint32_t>(frames));
    Put(avih, 0), Put(avih, 1), Put(avih, 0), Put(avih, static_cast<uint32_t>(width));
    Put(avih, static_cast<uint32_t>(rows));
    avih += std::string(16, '\0');
    std::string strh = "vidsDIB ";
    Put(strh, 0), Put(strh, 0), Put(strh, 0), Put(strh, 1), Put(strh, rate), Put(strh, 0);
    Put(strh, static_cast<uint32_t>(frames)), Put(strh, 0), Put(strh, 0xFFFFFFFF), Put(strh, 0);
    strh += std::string(8, '\0');
    std::string strf;
    Put(strf, 40), Put(strf, static_cast<uint32_t>(width)), Put(strf, static_cast<uint32_t>(height));
    Put(strf, 1, 2), Put(strf, static_cast<uint32_t>(depth), 2), Put(strf, compression);
    Put(strf, static_cast<uint32_t>(stride * rows)), Put(strf, 0), Put(strf, 0), Put(strf, 0), Put(strf, 0);
    if (depth == 8)
        for (int i = 0; i < 256; ++i)
            Put(strf, static_cast<uint32_t>(i * 0x010101));
    std::string movi;
    for (int f = 0; f < frames; ++f) {
        std::string pixels(static_cast<size_t>(stride * rows), '\0');
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<char>(i * 3 + f * 50);
        const std::string frame = Chunk(f == 1 ? "00dc" : "00db", f == 2 ? std::string() : pixels);
        movi += records ? List("rec ", frame) : frame;
    }
    const std::string body = "AVI " + List("hdrl", Chunk("avih", avih) + List("strl", Chunk("strh", strh) +
                                                                                      Chunk("strf", strf))) +
                             List("movi", movi) + Chunk("idx1", std::string(16, '\0'));
    return Chunk("RIFF", body);
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    seeds.push_back(Clip(3, 2, 24, 3));
    seeds.push_back(Clip(4, -2, 32, 3));
    seeds.push_back(Clip(5, 3, 8, 4, 0, true));
    seeds.push_back(Clip(2, 2, 24, 2, 0x47504A4D)); // compressed: refused
    seeds.push_back(Clip(2, 2, 16, 2));             // unsupported depth
    seeds.push_back(Clip(2, 2, 24, 3, 0, false, 0)); // no frame rate
    // Cut at a few places, and lists nested deeper than the walk follows.
    const std::string whole = Clip(3, 2, 24, 3);
    for (size_t cut : {size_t{11}, size_t{40}, size_t{200}, whole.size() - 30})
        seeds.push_back(whole.substr(0, cut));
    std::string nested = "x";
    for (int i = 0; i < 40; ++i)
        nested = List("junk", nested);
    seeds.push_back(Chunk("RIFF", "AVI " + nested));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KtAviReader reader;
    const KtAviStatus status = reader.OpenMemory(data, size);
    if (status != KtAviStatus::Ok) {
        if (reader.IsOpen() || reader.FrameCount() != 0 || reader.Width() != 0)
            std::abort();
        return 0;
    }
    if (reader.FrameCount() == 0 || reader.Width() <= 0 || reader.Height() <= 0 || reader.FrameMicros() == 0 ||
        static_cast<uint64_t>(reader.Width()) * static_cast<uint64_t>(reader.Height()) > PfImage::kMaxPixels)
        std::abort();
    const uint32_t count = reader.FrameCount();
    for (uint32_t index : {0u, 1u, count / 2, count - 1}) {
        if (index >= count)
            continue;
        PfImage frame;
        if (!reader.ReadFrame(index, frame) || frame.Width() != reader.Width() || frame.Height() != reader.Height())
            std::abort();
    }
    PfImage none(1, 1);
    if (reader.ReadFrame(count, none) || !none.IsEmpty())
        std::abort();

    // The same bytes open to the same clip.
    KtAviReader again;
    if (again.OpenMemory(data, size) != KtAviStatus::Ok || again.FrameCount() != count ||
        again.FrameMicros() != reader.FrameMicros() || again.Width() != reader.Width())
        std::abort();
    PfImage a, b;
    if (!reader.ReadFrame(count - 1, a) || !again.ReadFrame(count - 1, b) || !(a == b))
        std::abort();
    return 0;
}
