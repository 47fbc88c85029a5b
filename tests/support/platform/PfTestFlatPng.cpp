/*
 * Builds a one-colour PNG in memory. FlatPng deflates the same row once per line of the picture,
 * so memory grows with one row and the compressed data, not with the whole picture. The compressed
 * bytes then go out as a single IDAT chunk between IHDR and IEND, each framed by PutChunk. An
 * empty vector means that zlib failed.
 */
#include "tests/support/platform/PfTestFlatPng.h"

#include <string>

#include <zlib.h>

namespace {

void PutBig(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Highest byte first, as PNG wants its numbers: 258 gives 0, 0, 1, 2.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data)
{
    PutBig(out, static_cast<std::uint32_t>(data.size()));
    // Noted after the length is written, which keeps the length out of the checksum.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The checksum covers the type and the data.
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    PutBig(out, static_cast<std::uint32_t>(crc));
}

} // namespace

namespace {

// The file of width x height pixels, each row the filter byte 0 and pixel.
std::vector<std::uint8_t> FlatPng(std::uint32_t width, std::uint32_t height, std::uint8_t colourType,
                                  const std::vector<std::uint8_t>& pixel)
{
    std::vector<std::uint8_t> header;
    PutBig(header, width);
    PutBig(header, height);
    header.insert(header.end(), {8, colourType, 0, 0, 0}); // depth 8, deflate, filter 0, no interlace

    // Three RGBA pixels make a row of 1 + 3 * 4 = 13 bytes.
    std::vector<std::uint8_t> row{0};
    for (std::uint32_t x = 0; x < width; ++x)
        row.insert(row.end(), pixel.begin(), pixel.end());
    std::vector<std::uint8_t> idat;
    std::vector<std::uint8_t> buffer(1 << 16);
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK)
        return {};
    bool ok = true;
    // One pass more than there are rows: the last has no input and only finishes the stream.
    for (std::uint32_t y = 0; ok && y <= height; ++y) {
        const bool last = y == height;
        z.next_in = last ? nullptr : row.data();
        z.avail_in = last ? 0 : static_cast<uInt>(row.size());
        int status = Z_OK;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) {
                ok = false;
                break;
            }
            // Only the filled part of the buffer is taken. A full buffer may mean more output is
            // pending, so deflate runs again; the last pass goes on until Z_STREAM_END.
            idat.insert(idat.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0 || (last && status != Z_STREAM_END));
    }
    deflateEnd(&z);
    if (!ok)
        return {};

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", idat);
    PutChunk(png, "IEND", {});
    return png;
}

} // namespace

std::vector<std::uint8_t> PfTestFlatPng(std::uint32_t width, std::uint32_t height, std::uint8_t grey)
{
    // Colour type 0 is greyscale, one byte a pixel; type 6 below is RGBA, four bytes in that
    // order.
    return FlatPng(width, height, 0, {grey});
}

std::vector<std::uint8_t> PfTestFlatRgbaPng(std::uint32_t width, std::uint32_t height, std::uint8_t red,
                                            std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
{
    return FlatPng(width, height, 6, {red, green, blue, alpha});
}
