#pragma once
// Video clips written byte by byte from the RIFF layout for the clip reader's
// and the animation control's tests: "RIFF" size "AVI ", the header list
// (main header of 56 bytes, one stream list with its 56-byte stream header
// and its bitmap format of 40 bytes and the palette), the frame list, and an
// index the reader ignores. Pixel values come from a formula of frame,
// column and row, so what a frame must look like is known without the reader.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PfImage.h"

namespace avitest {

inline void Le(std::string& s, uint32_t v, int bytes = 4)
{
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void SetLe(std::string& s, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The colour of pixel (x, y), y from the top, of frame f.
inline PfRgba Expected(int f, int x, int y)
{
    return PfRgba::Opaque(static_cast<uint8_t>(10 + 40 * f), static_cast<uint8_t>(20 + 30 * x),
                          static_cast<uint8_t>(5 + 50 * y));
}

struct Layout {
    int width = 3;
    int height = 2; // negative: rows top-down
    int bits = 24;
    uint32_t compression = 0;
    uint32_t scale = 1, rate = 10, mainMicros = 100000;
    int frames = 3;
    uint32_t declaredFrames = 3;
    std::vector<int> emptyFrames; // frames written as empty chunks
    bool audioFirst = false;      // an audio stream before the video one
    bool includeVideo = true;
};

struct Written {
    std::string bytes;
    size_t strfEnd = 0;                 // where the bitmap format chunk ends
    std::vector<size_t> frameBodyEnds;  // where each frame's bytes end
    size_t moviSizeAt = 0, riffSizeAt = 4, strfSizeAt = 0;
    std::vector<size_t> frameSizeAt;
};

// The palette of 8-bit clips: entry i is (i, 255 - i, i / 2).
inline PfRgba PaletteEntry(int i)
{
    return PfRgba::Opaque(static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2));
}

// The palette index of frame f's pixel in 8-bit clips:
// pixel (x, y) holds index 7 * f + 3 * x + y.
inline int PaletteIndex(int f, int x, int y)
{
    return 7 * f + 3 * x + y;
}

inline Written Write(const Layout& l)
{
    Written w;
    const int rows = l.height < 0 ? -l.height : l.height;
    const int stride = ((l.width * l.bits + 31) / 32) * 4;
    std::string& s = w.bytes;
    s += "RIFF";
    Le(s, 0); // patched at the end
    s += "AVI ";
    // LIST hdrl
    const size_t hdrlAt = s.size();
    s += "LIST";
    Le(s, 0);
    s += "hdrl";
    s += "avih";
    Le(s, 56);
    Le(s, l.mainMicros);    // microseconds per frame
    Le(s, 0);               // max bytes per second
    Le(s, 0);               // padding granularity
    Le(s, 0x10);            // flags: has index
    Le(s, l.declaredFrames); // total frames
    Le(s, 0);               // initial frames
    Le(s, l.audioFirst ? 2 : 1); // streams
    Le(s, 0);               // suggested buffer size
    Le(s, static_cast<uint32_t>(l.width));
    Le(s, static_cast<uint32_t>(rows));
    Le(s, 0), Le(s, 0), Le(s, 0), Le(s, 0); // reserved
    const auto streamList = [&](bool video) {
        const size_t at = s.size();
        s += "LIST";
        Le(s, 0);
        s += "strl";
        s += "strh";
        Le(s, 56);
        s += video ? "vids" : "auds";
        s += video ? "DIB " : std::string(4, '\0');
        Le(s, 0);            // flags
        Le(s, 0);            // priority, language
        Le(s, 0);            // initial frames
        Le(s, l.scale);
        Le(s, l.rate);
        Le(s, 0);            // start
        Le(s, l.declaredFrames); // length
        Le(s, 0);            // suggested buffer size
        Le(s, 0xFFFFFFFF);   // quality
        Le(s, 0);            // sample size
        Le(s, 0), Le(s, 0);  // frame rectangle
        if (video) {
            s += "strf";
            w.strfSizeAt = s.size();
            const uint32_t palette = l.bits == 8 ? 256 * 4 : 0;
            Le(s, 40 + palette);
            Le(s, 40); // information header size
            Le(s, static_cast<uint32_t>(l.width));
            Le(s, static_cast<uint32_t>(l.height));
            Le(s, 1, 2); // planes
            Le(s, static_cast<uint32_t>(l.bits), 2);
            Le(s, l.compression);
            Le(s, static_cast<uint32_t>(static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows)));
            Le(s, 0), Le(s, 0); // pixels per metre
            Le(s, l.bits == 8 ? 256 : 0); // colours used
            Le(s, 0);            // colours important
            if (l.bits == 8)
                for (int i = 0; i < 256; ++i) {
                    const PfRgba c = PaletteEntry(i);
                    s += static_cast<char>(c.b), s += static_cast<char>(c.g), s += static_cast<char>(c.r), s += '\0';
                }
            w.strfEnd = s.size();
        } else {
            s += "strf";
            Le(s, 18);
            s += std::string(18, '\0');
        }
        SetLe(s, at + 4, static_cast<uint32_t>(s.size() - at - 8));
    };
    if (l.audioFirst)
        streamList(false);
    if (l.includeVideo)
        streamList(true);
    SetLe(s, hdrlAt + 4, static_cast<uint32_t>(s.size() - hdrlAt - 8));
    // LIST movi
    const size_t moviAt = s.size();
    s += "LIST";
    w.moviSizeAt = s.size();
    Le(s, 0);
    s += "movi";
    const std::string video = l.audioFirst ? "01" : "00";
    for (int f = 0; f < l.frames; ++f) {
        if (l.audioFirst) {
            s += "00wb";
            Le(s, 3);
            s += "abc";
            s += '\0'; // pad to even
        }
        const bool empty = std::find(l.emptyFrames.begin(), l.emptyFrames.end(), f) != l.emptyFrames.end();
        s += video + (f % 2 ? "dc" : "db");
        w.frameSizeAt.push_back(s.size());
        Le(s, empty ? 0 : static_cast<uint32_t>(static_cast<uint64_t>(stride) * static_cast<uint64_t>(rows)));
        if (!empty)
            for (int r = 0; r < rows; ++r) {
                const int y = l.height < 0 ? r : rows - 1 - r; // stored row r shows row y
                std::string row;
                for (int x = 0; x < l.width; ++x) {
                    const PfRgba c = Expected(f, x, y);
                    if (l.bits == 8) {
                        row += static_cast<char>(PaletteIndex(f, x, y));
                    } else {
                        row += static_cast<char>(c.b), row += static_cast<char>(c.g), row += static_cast<char>(c.r);
                        if (l.bits == 32)
                            row += '\0';
                    }
                }
                row.resize(static_cast<size_t>(stride), '\0');
                s += row;
            }
        w.frameBodyEnds.push_back(s.size());
        if (s.size() & 1)
            s += '\0';
    }
    SetLe(s, moviAt + 4, static_cast<uint32_t>(s.size() - moviAt - 8));
    s += "idx1";
    Le(s, 16);
    s += "00db";
    Le(s, 0x10), Le(s, 4), Le(s, 0);
    SetLe(s, 4, static_cast<uint32_t>(s.size() - 8));
    return w;
}

} // namespace avitest
