#pragma once
// Regions made of whole-pixel rectangles, on the pixel library's region32,
// in place of the platform's region handles. Also the region data block of
// the platform (a 32-byte header, then 16 bytes per rectangle, little-endian)
// that regions are built from and written to.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/PfGdiTypes.h"

// Every coordinate of a region lies within ±kPfRegionLimit, so that any
// width, height or bound of it fits 32 bits.
constexpr int32_t kPfRegionLimit = (1 << 30) - 1;

class PfRegion {
public:
    PfRegion();                        // empty
    explicit PfRegion(const PfRect& rect); // a rectangle; empty when it has no area
    ~PfRegion();
    PfRegion(const PfRegion& other);
    PfRegion& operator=(const PfRegion& other);

    // The rectangles' union; rectangles without area are left out, and
    // corners beyond kPfRegionLimit are moved onto it.
    static PfRegion FromRects(std::span<const PfRect> rects);

    bool IsEmpty() const;
    PfRect Bounds() const; // (0, 0, 0, 0) when empty
    bool Contains(int x, int y) const;
    // Bands of non-overlapping rectangles, top to bottom, left to right.
    std::vector<PfRect> Rects() const;
    int64_t Area() const;

    void Union(const PfRegion& other);
    void Union(const PfRect& rect);
    void Intersect(const PfRegion& other);
    // The parts of this region outside the other.
    void Subtract(const PfRegion& other);
    void Translate(int dx, int dy);
    // Each rectangle's corners scaled and rounded to whole pixels (a region
    // transformed by a scaling matrix); rectangles that lose their area drop
    // out. False, with the region unchanged, for factors that are not finite
    // and positive or results outside 32 bits.
    bool Scale(double sx, double sy);

    bool operator==(const PfRegion& other) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The region data block.
struct PfRgnDataHeader {
    uint32_t dwSize = 32;
    uint32_t iType = 1; // rectangles
    uint32_t nCount = 0;
    uint32_t nRgnSize = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0; // rcBound
};

constexpr size_t kPfRgnDataHeaderSize = 32;
constexpr size_t kPfRgnDataRectSize = 16;

void PfWriteRgnDataHeader(const PfRgnDataHeader& header, uint8_t* out);
void PfWriteRgnDataRect(const PfRect& rect, uint8_t* out); // left, top, right, bottom
// The region a block describes: its header must be a rectangle block of 32
// bytes whose count of rectangles fits in the bytes given; each rectangle
// needs left <= right, top <= bottom and corners within kPfRegionLimit.
// None for anything else.
std::optional<PfRegion> PfRegionFromRgnData(std::span<const uint8_t> block);
// The block for a region, bounds and count filled in.
std::vector<uint8_t> PfRegionToRgnData(const PfRegion& region);
