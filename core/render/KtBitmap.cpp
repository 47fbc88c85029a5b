/*
 * Holds a picture as a header block, a pixel block and a decoded copy of the header, and reads or
 * recolours its pixels. The Create overloads check the sizes and fill new blocks aside, then Take
 * moves them in, so a refused or failed Create leaves the old picture in place. Pixel queries go
 * from the header copy to a byte in the pixel block and, up to 8 bits, on through the colour table
 * behind the header. Size and bit count come from the copy, so header bytes changed in place count
 * there only after RefreshHeader.
 */
#include "core/render/KtBitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/util/CAD_Msg.h"
#include "platform/PfByteOrder.h"
#include "platform/PfImage.h"

size_t KtBmpMemoryIn::Read(void* out, size_t size)
{
    // Seek refuses positions past the end, so m_pos is at most the size and the subtraction cannot
    // wrap. With 10 bytes, position 8 and a request for 4, the result is 2.
    const size_t n = std::min(size, m_bytes.size() - m_pos);
    if (n)
        std::memcpy(out, m_bytes.data() + m_pos, n);
    m_pos += n;
    return n;
}

bool KtBmpMemoryIn::Seek(uint64_t position)
{
    // The position just behind the last byte is allowed; a Read there returns 0.
    if (position > m_bytes.size())
        return false;
    m_pos = static_cast<size_t>(position);
    return true;
}

bool KtBmpMemoryOut::Write(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
    return true;
}

// The header copy is copied as it stands, not decoded again, because it may describe another
// picture than the block.
KtBitmap::KtBitmap(const KtBitmap& other) : m_header(other.m_header), m_info(other.m_info), m_bits(other.m_bits) {}

KtBitmap& KtBitmap::operator=(const KtBitmap& other)
{
    if (this != &other) {
        m_header = other.m_header;
        m_info = other.m_info;
        m_bits = other.m_bits;
    }
    return *this;
}

namespace {

bool Allocate(std::vector<uint8_t>& block, int size)
{
    // The old memory is given up before the new is asked for, so that the two need not fit side by
    // side.
    block.clear();
    block.shrink_to_fit();
    if (size < 0)
        return false;
    try {
        block.assign(static_cast<size_t>(size), 0);
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return false;
    }
    return true;
}

} // namespace

bool KtBitmap::AllocHeader(int size)
{
    // The copy is refreshed after a failure too; otherwise it would still give the size of the
    // block just dropped.
    const bool ok = Allocate(m_info, size);
    RefreshHeader();
    return ok;
}

bool KtBitmap::AllocBits(int size) { return Allocate(m_bits, size); }

void KtBitmap::FreeAll()
{
    m_info.clear();
    m_info.shrink_to_fit();
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_header = PfDibInfoHeader{};
}

void KtBitmap::RefreshHeader()
{
    // Reset first, so that a block that cannot be decoded leaves default values and not those of
    // the previous picture.
    m_header = PfDibInfoHeader{};
    if (auto h = PfReadDibInfoHeader(m_info))
        m_header = *h;
}

// Takes over blocks that the caller has filled and checked. The header is decoded last because it
// is read from the new m_info.
bool KtBitmap::Take(std::vector<uint8_t> info, std::vector<uint8_t> bits)
{
    m_info = std::move(info);
    m_bits = std::move(bits);
    RefreshHeader();
    return true;
}

bool KtBitmap::Create(int width, int height, const KtPalette* palette)
{
    // The signs are tested before the casts, so a negative size cannot turn into a huge unsigned
    // one, and the product of two ints fits in 64 bits.
    if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > PfImage::kMaxPixels)
        return false;
    std::vector<uint8_t> info, bits;
    try {
        info.assign(kHeaderBlockSize, 0);
        // Rows are padded to 4 bytes: a width of 5 takes 8 bytes a row, so 3 rows take 24.
        bits.assign(size_t(PfDibRowBytes(width, 8)) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return false;
    }
    PfDibInfoHeader h;
    h.biSize = kPfDibInfoHeaderSize;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    uint8_t* colours = info.data() + kPfDibInfoHeaderSize;
    for (int i = 0; i < 256; ++i)
        colours[4 * i] = colours[4 * i + 1] = colours[4 * i + 2] = uint8_t(i);
    if (palette) {
        const size_t n = std::min<size_t>(palette->size(), 256);
        for (size_t i = 0; i < n; ++i) {
            colours[4 * i] = (*palette)[i].blue;
            colours[4 * i + 1] = (*palette)[i].green;
            colours[4 * i + 2] = (*palette)[i].red;
        }
        // With a palette of 16 colours this is 16, while the grey entries behind them stay in the
        // block.
        h.biClrUsed = uint32_t(n);
    }
    PfWriteDibInfoHeader(h, info.data());
    return Take(std::move(info), std::move(bits));
}

namespace {

// What a header block says about the rows behind it: the bytes of the header
// with its colours and of the rows, or false for a header that does not
// describe a bitmap held here.
bool Describe(std::span<const uint8_t> info, size_t& headerBytes, size_t& rowBytes)
{
    auto h = PfReadDibInfoHeader(info);
    // A negative height, which marks a top-down picture, is refused because GetPixelAddress counts
    // rows from the bottom.
    if (!h || h->biWidth <= 0 || h->biHeight <= 0 || h->biCompression != 0)
        return false;
    if (uint64_t(h->biWidth) * uint64_t(h->biHeight) > PfImage::kMaxPixels)
        return false;
    const int bits = h->biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // The limit of 256 holds for the deeper bit counts as well and bounds the colour table. Below
    // that, 4 bits allow 16 colours and 1 bit allows 2.
    if (h->biClrUsed > 256 || (bits <= 8 && h->biClrUsed > (1u << bits)))
        return false;
    headerBytes = kPfDibInfoHeaderSize + size_t(KtBitmap::DibPaletteSize(info));
    rowBytes = size_t(PfDibRowBytes(h->biWidth, bits)) * size_t(h->biHeight);
    // Only the header and colours are compared with the span here; whether the rows are all there
    // is for the caller to check.
    return headerBytes <= info.size();
}

} // namespace

bool KtBitmap::Create(std::span<const uint8_t> info, std::span<const uint8_t> bits)
{
    size_t headerBytes = 0, rowBytes = 0;
    if (info.empty() || bits.empty() || !Describe(info, headerBytes, rowBytes) || bits.size() < rowBytes)
        return false;
    std::vector<uint8_t> newInfo, newBits;
    try {
        // The block gets room for 256 colours even when the source has fewer, because
        // MapColorsToPalette refuses a smaller one. Bytes behind the expected rows are not copied.
        newInfo.assign(std::max(headerBytes, kHeaderBlockSize), 0);
        newBits.assign(bits.begin(), bits.begin() + std::ptrdiff_t(rowBytes));
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return false;
    }
    std::copy(info.begin(), info.begin() + std::ptrdiff_t(headerBytes), newInfo.begin());
    return Take(std::move(newInfo), std::move(newBits));
}

bool KtBitmap::Create(std::span<const uint8_t> dib)
{
    size_t headerBytes = 0, rowBytes = 0;
    if (!Describe(dib, headerBytes, rowBytes))
        return false;
    // Describe has made sure that headerBytes lies within the block, so the split is valid; the
    // other overload checks the length of the rows.
    return Create(dib.first(headerBytes), dib.subspan(headerBytes));
}

bool KtBitmap::PutDib(const std::vector<uint8_t>* dib)
{
    return dib && Create(std::span<const uint8_t>(*dib));
}

KtDib KtBitmap::GetDib() const
{
    if (m_info.empty())
        return nullptr;
    // Room behind the colours in use is left out, as the rows must follow the table directly. With
    // 16 colours, 104 bytes of a 1064-byte header block are copied.
    const size_t headerBytes = std::min(m_info.size(), kPfDibInfoHeaderSize + size_t(DibPaletteSize(m_info)));
    try {
        auto dib = std::make_unique<std::vector<uint8_t>>(headerBytes + m_bits.size(), 0);
        std::copy(m_info.begin(), m_info.begin() + std::ptrdiff_t(headerBytes), dib->begin());
        std::copy(m_bits.begin(), m_bits.end(), dib->begin() + std::ptrdiff_t(headerBytes));
        return dib;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

int KtBitmap::StorageWidth() const
{
    // Emptiness is judged by m_info, since a load into a separate DIB block fills the header copy
    // alone.
    return m_info.empty() ? -1 : DibStorageWidth(&m_header);
}

int KtBitmap::NumColors() const { return NumColors(m_info); }

int KtBitmap::NumColors(std::span<const uint8_t> info) { return info.empty() ? -1 : DibNumColors(info); }

int KtBitmap::GetBitsPerPixel() const { return m_info.empty() ? -1 : m_header.biBitCount; }

const uint8_t* KtBitmap::GetClrTabAddress() const
{
    return m_info.size() < kPfDibInfoHeaderSize ? nullptr : m_info.data() + kPfDibInfoHeaderSize;
}

uint8_t* KtBitmap::GetClrTabAddress()
{
    return m_info.size() < kPfDibInfoHeaderSize ? nullptr : m_info.data() + kPfDibInfoHeaderSize;
}

// Rows lie bottom-up, so y is counted from the last row. In an 8-bit picture of 5 by 3 with 8-byte
// rows, pixel (2, 0) is at 2 * 8 + 2 = 18.
const uint8_t* KtBitmap::GetPixelAddress(int x, int y) const
{
    if (m_info.empty() || m_bits.empty() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return nullptr;
    size_t offset;
    switch (m_header.biBitCount) {
    case 1: offset = size_t(x) / 8; break;
    case 4: offset = size_t(x) / 2; break;
    case 8: offset = size_t(x); break;
    case 16: offset = 2 * size_t(x); break;
    case 24: offset = 3 * size_t(x); break;
    default: return nullptr;
    }
    // The whole pixel inside the block, also when the header copy describes
    // another picture than the block holds.
    const size_t row = size_t(Height() - 1 - y) * size_t(StorageWidth());
    // A pixel of up to 8 bits lies within one byte; a 24-bit one needs all three of its bytes
    // inside the block.
    const size_t bytes = m_header.biBitCount <= 8 ? 1 : m_header.biBitCount / 8;
    if (row + offset + bytes > m_bits.size())
        return nullptr;
    return m_bits.data() + row + offset;
}

uint8_t* KtBitmap::GetPixelAddress(int x, int y)
{
    return const_cast<uint8_t*>(static_cast<const KtBitmap*>(this)->GetPixelAddress(x, y));
}

PfColorRef KtBitmap::ColorAtPosition(int x, int y) const
{
    const uint8_t* p = GetPixelAddress(x, y);
    if (!p)
        return 0;
    unsigned index;
    switch (m_header.biBitCount) {
    // The leftmost pixel sits in the highest bits: x = 2 shifts by 5 here, and at 4 bits an even x
    // takes the upper half of the byte.
    case 1: index = (*p >> (7 - x % 8)) & 1; break;
    case 4: index = (x % 2 == 0) ? *p >> 4 : *p & 0xF; break;
    case 8: index = *p; break;
    // The bytes are stored blue, green, red, while the colour word has red lowest, so the order is
    // turned round.
    case 24: return PfColorRef(p[2]) | PfColorRef(p[1]) << 8 | PfColorRef(p[0]) << 16;
    default: return 0;
    }
    const uint8_t* e = GetClrTabAddress() + 4 * index;
    // A pixel may hold an index beyond a short colour table; it then gives 0 instead of a read
    // past the block.
    if (e + 3 > m_info.data() + m_info.size())
        return 0;
    return PfColorRef(e[2]) | PfColorRef(e[1]) << 8 | PfColorRef(e[0]) << 16;
}

PfColorRef KtBitmap::TopLeftColor() const { return ColorAtPosition(0, 0); }
PfColorRef KtBitmap::TopRightColor() const { return ColorAtPosition(Width() - 1, 0); }
PfColorRef KtBitmap::BottomLeftColor() const { return ColorAtPosition(0, Height() - 1); }
PfColorRef KtBitmap::BottomRightColor() const { return ColorAtPosition(Width() - 1, Height() - 1); }

bool KtBitmap::SetColorTable(const KtPalette* palette)
{
    uint8_t* colours = GetClrTabAddress();
    if (!palette || !colours)
        return false;
    // GetClrTabAddress gave null for a block shorter than the header, so this cannot wrap. A block
    // of 104 bytes has room for 16 entries.
    const size_t room = (m_info.size() - kPfDibInfoHeaderSize) / 4;
    const size_t n = std::min({palette->size(), size_t(256), room});
    for (size_t i = 0; i < n; ++i) {
        colours[4 * i] = (*palette)[i].blue;
        colours[4 * i + 1] = (*palette)[i].green;
        colours[4 * i + 2] = (*palette)[i].red;
    }
    PfPutLe32(m_info.data() + 32, uint32_t(palette->size()));
    return true;
}

namespace {

// Compares squared distances, and on a tie the earlier entry wins. For grey 100 in a palette of
// black and white, 30000 is less than 72075, so black is taken. Stopping at 256 entries lets the
// index fit in a byte.
int Nearest(const KtPalette& palette, int r, int g, int b)
{
    int best = 0;
    long bestDistance = -1;
    for (size_t i = 0; i < palette.size() && i < 256; ++i) {
        const long dr = palette[i].red - r, dg = palette[i].green - g, db = palette[i].blue - b;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = int(i);
        }
    }
    return best;
}

} // namespace

bool KtBitmap::MapColorsToPalette(const KtPalette* palette)
{
    uint8_t* colours = GetClrTabAddress();
    // The full header block is required because all 256 table entries are read below and later
    // written.
    if (!palette || palette->empty() || !colours || m_info.size() < kHeaderBlockSize)
        return false;
    const int bits = m_header.biBitCount;
    if (bits != 4 && bits != 8 && bits != 24)
        return false;
    uint8_t map[256];
    // Built from the old colour table, so this must come before the table is overwritten. It also
    // saves a search for each indexed pixel.
    for (int i = 0; i < 256; ++i)
        map[i] = uint8_t(Nearest(*palette, colours[4 * i + 2], colours[4 * i + 1], colours[4 * i]));
    if (bits == 4) {
        for (uint8_t& b : m_bits)
            b = uint8_t(map[b >> 4] << 4 | (map[b & 0xF] & 0xF));
    } else if (bits == 8) {
        for (uint8_t& b : m_bits)
            b = map[b];
    } else {
        const size_t stride = size_t(StorageWidth());
        // Tested before the first write, so a refusal here leaves both pixels and colours
        // unchanged.
        if (Height() <= 0 || uint64_t(stride) * uint64_t(Height()) > m_bits.size())
            return false;
        for (int row = 0; row < Height(); ++row) {
            // Each row starts from its own offset, which skips the padding: 5 pixels use 15 bytes
            // of a 16-byte row.
            uint8_t* p = m_bits.data() + size_t(row) * stride;
            for (int x = 0; x < Width(); ++x, p += 3) {
                const KtPaletteEntry& e = (*palette)[size_t(Nearest(*palette, p[2], p[1], p[0]))];
                p[0] = e.blue;
                p[1] = e.green;
                p[2] = e.red;
            }
        }
    }
    const size_t n = std::min<size_t>(palette->size(), 256);
    // Clears all 256 entries, so that no old colour remains behind a shorter palette.
    std::fill(colours, colours + 1024, 0);
    for (size_t i = 0; i < n; ++i) {
        colours[4 * i] = (*palette)[i].blue;
        colours[4 * i + 1] = (*palette)[i].green;
        colours[4 * i + 2] = (*palette)[i].red;
    }
    // Offset 32 of the information header is biClrUsed; the refresh brings the new count into the
    // header copy.
    PfPutLe32(m_info.data() + 32, uint32_t(n));
    RefreshHeader();
    return true;
}
