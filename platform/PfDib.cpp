/*
 * Converts bitmap headers between structs and their little-endian bytes, and computes the padded
 * size of a pixel row. Fields are moved one by one at fixed offsets, so neither the host's byte
 * order nor struct padding reaches the data. Only PfReadDibInfoHeader checks a length; the other
 * readers and the writers rely on the caller's buffer being large enough.
 */
#include "platform/PfDib.h"

#include "platform/PfByteOrder.h"

void PfWriteDibInfoHeader(const PfDibInfoHeader& h, uint8_t* out)
{
    PfPutLe32(out + 0, h.biSize);
    PfPutLe32(out + 4, static_cast<uint32_t>(h.biWidth));
    PfPutLe32(out + 8, static_cast<uint32_t>(h.biHeight));
    PfPutLe16(out + 12, h.biPlanes);
    PfPutLe16(out + 14, h.biBitCount);
    PfPutLe32(out + 16, h.biCompression);
    PfPutLe32(out + 20, h.biSizeImage);
    PfPutLe32(out + 24, static_cast<uint32_t>(h.biXPelsPerMeter));
    PfPutLe32(out + 28, static_cast<uint32_t>(h.biYPelsPerMeter));
    PfPutLe32(out + 32, h.biClrUsed);
    PfPutLe32(out + 36, h.biClrImportant);
}

std::optional<PfDibInfoHeader> PfReadDibInfoHeader(std::span<const uint8_t> block)
{
    if (block.size() < kPfDibInfoHeaderSize)
        return std::nullopt;
    const uint8_t* p = block.data();
    PfDibInfoHeader h;
    h.biSize = PfGetLe32(p);
    if (h.biSize != kPfDibInfoHeaderSize)
        return std::nullopt;
    // The cast brings back the sign: bytes F6 FF FF FF read as -10.
    h.biWidth = static_cast<int32_t>(PfGetLe32(p + 4));
    h.biHeight = static_cast<int32_t>(PfGetLe32(p + 8));
    h.biPlanes = PfGetLe16(p + 12);
    h.biBitCount = PfGetLe16(p + 14);
    h.biCompression = PfGetLe32(p + 16);
    h.biSizeImage = PfGetLe32(p + 20);
    h.biXPelsPerMeter = static_cast<int32_t>(PfGetLe32(p + 24));
    h.biYPelsPerMeter = static_cast<int32_t>(PfGetLe32(p + 28));
    h.biClrUsed = PfGetLe32(p + 32);
    h.biClrImportant = PfGetLe32(p + 36);
    return h;
}

uint64_t PfDibRowBytes(int64_t width, int bitCount)
{
    if (width <= 0 || bitCount <= 0)
        return 0;
    // Rounds the bits up to whole 32-bit words, then counts 4 bytes a word: 5 pixels at 24 bits
    // are 120 bits, 151 >> 5 is 4 words, 16 bytes.
    return ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) >> 5) << 2;
}

void PfWriteBmpFileHeader(const PfBmpFileHeader& h, uint8_t* out)
{
    PfPutLe16(out + 0, h.bfType);
    PfPutLe32(out + 2, h.bfSize);
    PfPutLe16(out + 6, h.bfReserved1);
    PfPutLe16(out + 8, h.bfReserved2);
    PfPutLe32(out + 10, h.bfOffBits);
}

// Accepts any bfType, so the caller has to compare it with kPfBmpFileType.
PfBmpFileHeader PfReadBmpFileHeader(const uint8_t* in)
{
    PfBmpFileHeader h;
    h.bfType = PfGetLe16(in);
    h.bfSize = PfGetLe32(in + 2);
    h.bfReserved1 = PfGetLe16(in + 6);
    h.bfReserved2 = PfGetLe16(in + 8);
    h.bfOffBits = PfGetLe32(in + 10);
    return h;
}

PfDibInfoHeader PfReadDibCoreHeader(const uint8_t* in)
{
    PfDibInfoHeader h;
    h.biSize = kPfDibInfoHeaderSize;
    // Width and height are unsigned 16-bit here, so neither can come out negative.
    h.biWidth = PfGetLe16(in + 4);
    h.biHeight = PfGetLe16(in + 6);
    h.biPlanes = PfGetLe16(in + 8);
    h.biBitCount = PfGetLe16(in + 10);
    return h;
}
