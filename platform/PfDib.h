#pragma once
// The packed device-independent bitmap of the platform as a byte block: the
// 40-byte information header (little-endian, fixed-width fields), then the
// colour table, then the pixel rows bottom-up, each padded to 4 bytes. Also
// the little-endian writers that go with PfByteOrder.h's readers.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

inline void PfPutLe16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void PfPutLe32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr size_t kPfDibInfoHeaderSize = 40;
constexpr size_t kPfDibCoreHeaderSize = 12;

struct PfDibInfoHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;

    bool operator==(const PfDibInfoHeader&) const = default;
};

// The 40 bytes of the header.
void PfWriteDibInfoHeader(const PfDibInfoHeader& header, uint8_t* out);
// The header at the start of a block: the 40-byte form; none when the block
// is shorter than 40 bytes or its size field says another form.
std::optional<PfDibInfoHeader> PfReadDibInfoHeader(std::span<const uint8_t> block);

// Bytes of one row of width pixels at bitCount bits, padded to 4 bytes, in
// 64 bits so that no width overflows it; 0 for a width or bit count that is
// not positive.
uint64_t PfDibRowBytes(int64_t width, int bitCount);

// The 14-byte file header in front of a DIB in a bitmap file: "BM", the
// file's size, two reserved words and the offset of the pixel rows.
constexpr size_t kPfBmpFileHeaderSize = 14;
constexpr uint16_t kPfBmpFileType = 0x4D42;

struct PfBmpFileHeader {
    uint16_t bfType = kPfBmpFileType;
    uint32_t bfSize = 0;
    uint16_t bfReserved1 = 0;
    uint16_t bfReserved2 = 0;
    uint32_t bfOffBits = 0;

    bool operator==(const PfBmpFileHeader&) const = default;
};

void PfWriteBmpFileHeader(const PfBmpFileHeader& header, uint8_t* out);
PfBmpFileHeader PfReadBmpFileHeader(const uint8_t* in);
// The old 12-byte core header (16-bit width and height, planes, bit count)
// in the 40-byte form: size 40, all later fields 0.
PfDibInfoHeader PfReadDibCoreHeader(const uint8_t* in);
