// Build-time writer of the drawing core's two video clips: "Logo.AVI" (the
// logo that plays on a bar) and "MS.AVI" (the wizards' picture), both made
// from the suite's logo picture as uncompressed 24-bit frames in the RIFF
// "AVI " form the animation controls read. A light band sweeps across the
// logo from frame to frame.
//
// usage: aviclips_gen <logo.png> <output folder>
#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/PfImage.h"
#include "platform/PfImageCodec.h"

namespace {

struct Clip {
    const char* name;
    int width;
    int height;
    int frames;
};

// The logo on a bar fits the bar's height; the wizards show it larger.
constexpr Clip kClips[] = {
    { "Logo.AVI", 44, 24, 16 },
    { "MS.AVI", 160, 88, 8 },
};
constexpr uint32_t kFrameMicros = 100000;

void Le(std::string& s, uint32_t v, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void SetLe(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Opens a chunk or list: answers where its size goes.
size_t Open(std::string& s, const char* fourcc, const char* listType = nullptr)
{
    s.append(fourcc, 4);
    const size_t at = s.size();
    Le(s, 0);
    if (listType)
        s.append(listType, 4);
    return at;
}

void Close(std::string& s, size_t at)
{
    SetLe(s, at, static_cast<uint32_t>(s.size() - at - 4));
    if (s.size() % 2)
        s += '\0';
}

// The logo made smaller by averaging the source pixels under each target
// pixel, over white where the source is transparent.
std::vector<PfRgba> Scaled(const PfImage& logo, int width, int height)
{
    std::vector<PfRgba> out(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int y0 = y * logo.Height() / height, y1 = std::max(y0 + 1, (y + 1) * logo.Height() / height);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * logo.Width() / width, x1 = std::max(x0 + 1, (x + 1) * logo.Width() / width);
            uint64_t r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const PfRgba p = logo.Pixel(sx, sy);
                    r += (p.r * p.a + 255 * (255 - p.a)) / 255;
                    g += (p.g * p.a + 255 * (255 - p.a)) / 255;
                    b += (p.b * p.a + 255 * (255 - p.a)) / 255;
                    ++n;
                }
            out[static_cast<size_t>(y) * width + x] =
                PfRgba::Opaque(uint8_t(r / n), uint8_t(g / n), uint8_t(b / n));
        }
    }
    return out;
}

// Frame f's rows, bottom-up, 24 bits a pixel, each row padded to 4 bytes.
std::string Frame(const std::vector<PfRgba>& picture, const Clip& clip, int f)
{
    const int stride = (clip.width * 3 + 3) / 4 * 4;
    std::string bytes(static_cast<size_t>(stride) * clip.height, '\0');
    const int band = std::max(2, clip.width / 6);
    const int centre = (clip.width + 2 * band) * f / clip.frames - band;
    for (int y = 0; y < clip.height; ++y) {
        const size_t row = static_cast<size_t>(clip.height - 1 - y) * stride;
        for (int x = 0; x < clip.width; ++x) {
            PfRgba p = picture[static_cast<size_t>(y) * clip.width + x];
            const int d = std::abs(x - y / 2 - centre);
            if (d < band) {
                const int lift = 96 * (band - d) / band;
                p.r = uint8_t(std::min(255, p.r + lift));
                p.g = uint8_t(std::min(255, p.g + lift));
                p.b = uint8_t(std::min(255, p.b + lift));
            }
            bytes[row + 3 * x] = static_cast<char>(p.b);
            bytes[row + 3 * x + 1] = static_cast<char>(p.g);
            bytes[row + 3 * x + 2] = static_cast<char>(p.r);
        }
    }
    return bytes;
}

std::string Avi(const PfImage& logo, const Clip& clip)
{
    const std::vector<PfRgba> picture = Scaled(logo, clip.width, clip.height);
    const uint32_t frameBytes = static_cast<uint32_t>((clip.width * 3 + 3) / 4 * 4 * clip.height);
    std::string s;
    const size_t riff = Open(s, "RIFF", "AVI ");
    const size_t hdrl = Open(s, "LIST", "hdrl");
    const size_t avih = Open(s, "avih");
    Le(s, kFrameMicros);
    Le(s, frameBytes * 10);
    Le(s, 0);
    Le(s, 0x10); // an index follows
    Le(s, static_cast<uint32_t>(clip.frames));
    Le(s, 0);
    Le(s, 1);
    Le(s, frameBytes);
    Le(s, static_cast<uint32_t>(clip.width));
    Le(s, static_cast<uint32_t>(clip.height));
    for (int i = 0; i < 4; ++i)
        Le(s, 0);
    Close(s, avih);
    const size_t strl = Open(s, "LIST", "strl");
    const size_t strh = Open(s, "strh");
    s.append("vidsDIB ", 8);
    Le(s, 0);    // flags
    Le(s, 0, 2); // priority
    Le(s, 0, 2); // language
    Le(s, 0);    // initial frames
    Le(s, 1);    // scale
    Le(s, 10);   // rate: ten frames a second
    Le(s, 0);    // start
    Le(s, static_cast<uint32_t>(clip.frames));
    Le(s, frameBytes);
    Le(s, 0xFFFFFFFF); // quality
    Le(s, 0);          // sample size
    Le(s, 0, 2), Le(s, 0, 2), Le(s, static_cast<uint32_t>(clip.width), 2), Le(s, static_cast<uint32_t>(clip.height), 2);
    Close(s, strh);
    const size_t strf = Open(s, "strf");
    Le(s, 40);
    Le(s, static_cast<uint32_t>(clip.width));
    Le(s, static_cast<uint32_t>(clip.height));
    Le(s, 1, 2);
    Le(s, 24, 2);
    Le(s, 0);
    Le(s, frameBytes);
    Le(s, 2835), Le(s, 2835), Le(s, 0), Le(s, 0);
    Close(s, strf);
    Close(s, strl);
    Close(s, hdrl);
    const size_t movi = Open(s, "LIST", "movi");
    const size_t moviData = movi + 4; // offsets of the index count from "movi"
    std::vector<uint32_t> offsets;
    for (int f = 0; f < clip.frames; ++f) {
        offsets.push_back(static_cast<uint32_t>(s.size() - moviData));
        const size_t chunk = Open(s, "00db");
        s += Frame(picture, clip, f);
        Close(s, chunk);
    }
    Close(s, movi);
    const size_t idx1 = Open(s, "idx1");
    for (uint32_t offset : offsets) {
        s.append("00db", 4);
        Le(s, 0x10); // a key frame
        Le(s, offset);
        Le(s, frameBytes);
    }
    Close(s, idx1);
    Close(s, riff);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: aviclips_gen <logo.png> <output folder>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PfImage logo;
    if (png.empty() || PfDecodePng(png.data(), png.size(), logo) != PfCodecStatus::Ok || logo.Width() <= 0) {
        std::fprintf(stderr, "aviclips_gen: cannot read the logo %s\n", argv[1]);
        return 1;
    }
    for (const Clip& clip : kClips) {
        const std::string path = std::string(argv[2]) + "/" + clip.name;
        const std::string temporary = path + ".part";
        const std::string bytes = Avi(logo, clip);
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "aviclips_gen: cannot write %s\n", temporary.c_str());
                std::remove(temporary.c_str());
                return 1;
            }
        }
        if (std::rename(temporary.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "aviclips_gen: cannot write %s\n", path.c_str());
            std::remove(temporary.c_str());
            return 1;
        }
    }
    return 0;
}
