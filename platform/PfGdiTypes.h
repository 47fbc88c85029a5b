#pragma once
// The small value types the imaging layer shares with its callers, shaped
// like the drawing platform's: colours as ARGB numbers, the Windows colour
// reference (red in the low byte), integer and floating-point rectangles and
// points, the 16-byte class id that names an encoder, and the integer point,
// size and rectangle records that files and window code exchange (32-bit
// fields in this order, as stored). No drawing library in here.
#include <cstdint>

// A Windows colour reference: 0x00BBGGRR.
using PfColorRef = uint32_t;

constexpr PfColorRef PfRgb(uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<PfColorRef>(r) | (static_cast<PfColorRef>(g) << 8) | (static_cast<PfColorRef>(b) << 16);
}
constexpr uint8_t PfRefRed(PfColorRef c) { return static_cast<uint8_t>(c & 0xFF); }
constexpr uint8_t PfRefGreen(PfColorRef c) { return static_cast<uint8_t>((c >> 8) & 0xFF); }
constexpr uint8_t PfRefBlue(PfColorRef c) { return static_cast<uint8_t>((c >> 16) & 0xFF); }

// A colour with alpha, as the number 0xAARRGGBB (straight, not premultiplied).
struct PfColor {
    uint32_t argb = 0xFF000000u;

    constexpr PfColor() = default;
    constexpr explicit PfColor(uint32_t value) : argb(value) {}
    constexpr PfColor(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
        : argb((static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b)
    {
    }
    static constexpr PfColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return PfColor(255, r, g, b); }
    // Opaque, from a colour reference.
    static constexpr PfColor FromRef(PfColorRef c) { return Rgb(PfRefRed(c), PfRefGreen(c), PfRefBlue(c)); }

    constexpr uint8_t A() const { return static_cast<uint8_t>(argb >> 24); }
    constexpr uint8_t R() const { return static_cast<uint8_t>(argb >> 16); }
    constexpr uint8_t G() const { return static_cast<uint8_t>(argb >> 8); }
    constexpr uint8_t B() const { return static_cast<uint8_t>(argb); }
    constexpr PfColorRef ToRef() const { return PfRgb(R(), G(), B()); }
    constexpr bool operator==(const PfColor&) const = default;
};

constexpr PfColor kPfWhite = PfColor::Rgb(255, 255, 255);
constexpr PfColor kPfBlack = PfColor::Rgb(0, 0, 0);

struct PfPoint {
    int x = 0, y = 0;
    constexpr bool operator==(const PfPoint&) const = default;
};

struct PfPointF {
    float x = 0, y = 0;
    constexpr bool operator==(const PfPointF&) const = default;
};

struct PfRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr int Right() const { return x + width; }
    constexpr int Bottom() const { return y + height; }
    constexpr bool operator==(const PfRect&) const = default;
};

struct PfRectF {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const PfRectF&) const = default;
};

// A class id, as the 16 bytes of a GUID in memory order.
struct PfClsid {
    uint8_t bytes[16] = {};
    constexpr bool operator==(const PfClsid&) const = default;
};

// Status numbers of the drawing platform, for the calls that return one.
enum class PfStatus : int {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    Win32Error = 7,
    FileNotFound = 10,
    UnknownImageFormat = 13,
};

// How a matrix operation combines with the matrix it changes: prepend makes
// the result M × this, append this × M.
enum class PfMatrixOrder : int { Prepend = 0, Append = 1 };

// The records as stored in files.
struct tagPOINT {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

struct tagSIZE {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
};

struct tagRECT {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

static_assert(sizeof(tagPOINT) == 8 && sizeof(tagSIZE) == 8 && sizeof(tagRECT) == 16);
