// The size a catalogue picture gets when it is dropped into the 3D view: the
// input's first sixteen bytes are the picture's width and height and the
// scene's back and ground picture heights (little-endian 32-bit numbers, the
// heights as floats), the rest the catalogue's height text. Whatever they
// hold, the height in feet is finite and at least 4, and the sizes are finite
// sides between 0 and the largest a dropped picture may have; a picture with
// both sides and a height text keeps both sides.
#include "fuzz/support/FuzzSeeds.h"
#include "viewer3d/panels/ContentRules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::uint32_t Word(const uint8_t* data, size_t size, size_t at)
{
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(at + i < size ? data[at + i] : 0) << (8 * i);
    return v;
}

float Float(std::uint32_t bits)
{
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string Seed(std::int32_t w, std::int32_t h, float back, float ground, const std::string& text)
{
    std::string out(16, '\0');
    std::uint32_t b = 0;
    std::uint32_t g = 0;
    std::memcpy(&b, &back, 4);
    std::memcpy(&g, &ground, 4);
    VerdigoFuzzPut32(out, 0, static_cast<std::uint32_t>(w));
    VerdigoFuzzPut32(out, 4, static_cast<std::uint32_t>(h));
    VerdigoFuzzPut32(out, 8, b);
    VerdigoFuzzPut32(out, 12, g);
    return out + text;
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        Seed(100, 100, 250, 300, "6"),
        Seed(100, 100, 0, 300, "24\""),
        Seed(10, 100, 250, 300, "abc"),
        Seed(1 << 26, 1, 250, 300, "6"),
        Seed(1, 1 << 26, 250, 0, "1e400"),
        Seed(-5, 0, -1, -1, "-6"),
        Seed(2147483647, 2147483647, 1e30f, 1e30f, "6\"\""),
        Seed(40, 80, NAN, INFINITY, "15-20'"),
        Seed(30000, 30000, 1, 1, std::string(10000, '9')),
        Seed(3, 7, 0.5f, 2, "NaN"),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int w = static_cast<int>(Word(data, size, 0));
    const int h = static_cast<int>(Word(data, size, 4));
    const double back = Float(Word(data, size, 8));
    const double ground = Float(Word(data, size, 12));
    const std::string text = size > 16 ? std::string(reinterpret_cast<const char*>(data) + 16, size - 16) : std::string();
    const double feet = solidor::ContentHeightFeet(text);
    Check(std::isfinite(feet) && feet >= 4);
    const solidor::ContentDropSize drop = solidor::ContentDropSizeRule(text, back, ground, w, h);
    Check(drop.width >= 0 && drop.width <= solidor::kContentMaxDropSide);
    Check(drop.height >= 0 && drop.height <= solidor::kContentMaxDropSide);
    if (w > 0 && h > 0 && !text.empty())
        Check(drop.width > 0 && drop.height > 0);
    // A picture without both sides is only clamped, never scaled.
    const auto clamped = [](int side) { return std::min<std::int64_t>(std::max(side, 0), solidor::kContentMaxDropSide); };
    if (w <= 0 || h <= 0)
        Check(drop.width == clamped(w) && drop.height == clamped(h));
    return 0;
}
