// Bitmap files: the bitmap's own reader and writer and those of DIB blocks.
// Every reader refuses, before it allocates, what the file cannot hold and
// what is not an uncompressed bottom-up bitmap of at most 256 colours and
// PfImage::kMaxPixels pixels.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "core/render/KtBitmap.h"
#include "core/util/CAD_Msg.h"
#include "platform/PfAtomicFile.h"
#include "platform/PfByteOrder.h"
#include "platform/PfFile.h"
#include "platform/PfImage.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// An open file read as a bitmap file.
class FdIn : public KtBmpIn {
public:
    // The size is taken once, here. When fstat fails or the file is empty m_size stays 0, so the
    // loaders' seek past the file header fails. The descriptor stays the caller's to close.
    explicit FdIn(int fd) : m_fd(fd)
    {
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0)
            m_size = uint64_t(st.st_size);
    }
    // Reads with pread at its own m_pos, so the descriptor's offset plays no part. The count comes
    // back short at the end of the file or on an error, which is why callers compare it with what
    // they asked for.
    size_t Read(void* out, size_t size) override
    {
        size_t done = 0;
        auto* p = static_cast<uint8_t*>(out);
        while (done < size) {
            const ssize_t n = pread(m_fd, p + done, size - done, off_t(m_pos));
            // An interrupted call has moved nothing, so it is simply tried again.
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
            m_pos += uint64_t(n);
        }
        return done;
    }
    bool Seek(uint64_t position) override
    {
        // The end itself is a valid position; anything beyond it is refused and leaves m_pos as it
        // was.
        if (position > m_size)
            return false;
        m_pos = position;
        return true;
    }
    uint64_t Position() const override { return m_pos; }
    uint64_t Size() const override { return m_size; }

private:
    int m_fd;
    uint64_t m_size = 0;
    uint64_t m_pos = 0;
};

// Passes writes on to an atomic file that stays the caller's, who must still call Commit.
class AtomicOut : public KtBmpOut {
public:
    explicit AtomicOut(PfAtomicFile& file) : m_file(file) {}
    bool Write(const void* data, size_t size) override { return m_file.Write(data, size); }

private:
    PfAtomicFile& m_file;
};

// Owns the descriptor for one load. It is declared before the FdIn that borrows it, so it is
// closed last.
struct OpenFile {
    explicit OpenFile(const std::string& path) : fd(path.empty() ? -1 : PfOpenRegularFile(path, O_RDONLY)) {}
    ~OpenFile()
    {
        if (fd >= 0)
            close(fd);
    }
    int fd;
};

// The header as this code holds bitmaps; old is the 12-byte form.
bool Acceptable(const PfDibInfoHeader& h)
{
    // Negative heights, which mark top-down rows, stop here; the casts to unsigned below rely on
    // both sides being positive.
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biPlanes != 1 || h.biCompression != 0)
        return false;
    // Multiplied in 64 bits: 65536 × 65536 would wrap to 0 in 32.
    if (uint64_t(h.biWidth) * uint64_t(h.biHeight) > PfImage::kMaxPixels)
        return false;
    const unsigned bits = h.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // A count of 0 passes. With 4 bits up to 16 colours are accepted, and above 8 bits up to 256,
    // though no pixel refers to them.
    return h.biClrUsed <= 256 && (bits > 8 || h.biClrUsed <= (1u << bits));
}

// The header of a bitmap file image at base + 14 (or at base for a bare
// DIB): the 40-byte form, the stored header size and the colour count.
struct ReadHeader {
    PfDibInfoHeader header;
    bool old = false;
    int colours = 0;
};

// Reads the four size bytes first, then the 8 or 36 that complete a 12- or 40-byte header. On
// success the file stands right behind the header, where the colour entries begin, and callers
// count on that. Other header sizes are refused.
bool ReadInfo(KtBmpIn& file, uint64_t at, ReadHeader& out)
{
    uint8_t raw[kPfDibInfoHeaderSize];
    if (!file.Seek(at) || file.Read(raw, 4) != 4)
        return false;
    const uint32_t size = PfGetLe32(raw);
    if (size == kPfDibCoreHeaderSize) {
        if (file.Read(raw + 4, 8) != 8)
            return false;
        out.header = PfReadDibCoreHeader(raw);
        out.old = true;
        out.colours = KtBitmap::DibNumColors(std::span<const uint8_t>(raw, kPfDibCoreHeaderSize));
    } else if (size == kPfDibInfoHeaderSize) {
        if (file.Read(raw + 4, 36) != 36)
            return false;
        out.header = *PfReadDibInfoHeader(std::span<const uint8_t>(raw, kPfDibInfoHeaderSize));
        out.old = false;
        out.colours = KtBitmap::DibNumColors(std::span<const uint8_t>(raw, kPfDibInfoHeaderSize));
    } else {
        return false;
    }
    return Acceptable(out.header);
}

// Reads n colour entries of the stored form into four-byte entries at out.
bool ReadColours(KtBmpIn& file, bool old, int n, uint8_t* out)
{
    // Entries of the 40-byte form already have four bytes and are read in one go; out must have
    // room for 4 × n bytes either way.
    if (!old)
        return file.Read(out, size_t(n) * 4) == size_t(n) * 4;
    uint8_t e[3];
    for (int i = 0; i < n; ++i) {
        if (file.Read(e, 3) != 3)
            return false;
        // Three stored bytes spread to four: entry 2, at bytes 6 to 8 of the file's table, lands
        // at out[8] to out[11].
        out[4 * i] = e[0];
        out[4 * i + 1] = e[1];
        out[4 * i + 2] = e[2];
        out[4 * i + 3] = 0;
    }
    return true;
}

// For headers that passed Acceptable. With rows padded to four bytes, 5 × 3 pixels of 8 bits take
// 8 × 3 = 24 bytes.
uint64_t RowBytes(const PfDibInfoHeader& h)
{
    return PfDibRowBytes(h.biWidth, h.biBitCount) * uint64_t(h.biHeight);
}

} // namespace

// Everything is read into local blocks and handed to Take only when complete, so a refused or
// short file leaves the bitmap as it was. Offsets count from the position at entry, so the bitmap
// may lie inside a larger stream.
bool KtBitmap::LoadBMP(KtBmpIn& file)
{
    const uint64_t base = file.Position();
    uint8_t raw[kPfBmpFileHeaderSize];
    if (file.Read(raw, sizeof raw) != sizeof raw)
        return false;
    const PfBmpFileHeader fileHeader = PfReadBmpFileHeader(raw);
    if (fileHeader.bfType != kPfBmpFileType)
        return false;
    ReadHeader read;
    if (!ReadInfo(file, base + kPfBmpFileHeaderSize, read))
        return false;
    // For a 40-byte header with 256 colours at base 0 this is 14 + 40 + 1024 = 1078, the lowest
    // offset the rows may have.
    const uint64_t colourEnd = file.Position() + uint64_t(read.colours) * (read.old ? 3 : 4);
    const uint64_t bitsAt = base + fileHeader.bfOffBits;
    // Compared with what is left after bitsAt, once bitsAt is known not to exceed the size, so
    // that the subtraction cannot wrap.
    const uint64_t bytes = RowBytes(read.header);
    // The rows may not overlap the headers and must all be in the file.
    if (bitsAt < colourEnd || bitsAt > file.Size() || bytes > file.Size() - bitsAt)
        return false;
    std::vector<uint8_t> info, bits;
    try {
        // Zero-filled at full size, so colour entries the file does not store read as black.
        info.assign(kHeaderBlockSize, 0);
        bits.assign(size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        CAD_MsgOutOfMemory();
        return false;
    }
    PfDibInfoHeader header = read.header;
    if (read.old)
        header.biSize = kPfDibInfoHeaderSize;
    PfWriteDibInfoHeader(header, info.data());
    // Must come before the seek to the rows, since it reads on from where ReadInfo stopped.
    if (!ReadColours(file, read.old, read.colours, info.data() + kPfDibInfoHeaderSize))
        return false;
    // A gap between the colours and the rows is skipped by this seek.
    if (!file.Seek(bitsAt) || file.Read(bits.data(), bits.size()) != bits.size())
        return false;
    return Take(std::move(info), std::move(bits));
}

bool KtBitmap::LoadBMP(const std::string& path)
{
    OpenFile open(path);
    if (open.fd < 0)
        return false;
    FdIn in(open.fd);
    return LoadBMP(in);
}

// The outcome is in dib, which is null when DibOpen refuses the file; the return value is true
// either way. Of this bitmap only m_header follows the new block, while its own pixels stay.
bool KtBitmap::LoadBMP(KtBmpIn& file, KtDib& dib)
{
    dib = DibOpen(file);
    PfDibInfoHeader header;
    if (DibInfo(dib.get(), &header))
        m_header = header;
    return true;
}

bool KtBitmap::LoadBMP(const std::string& path, KtDib& dib)
{
    // Emptied first, so that a path that cannot be opened does not leave an earlier picture in
    // dib.
    dib.reset();
    OpenFile open(path);
    if (open.fd < 0)
        return false;
    FdIn in(open.fd);
    return LoadBMP(in, dib);
}

// Always writes a 256-entry colour table, so the rows start at kSavedBitsOffset whatever the
// depth.
bool KtBitmap::SaveBMP(KtBmpOut& file) const
{
    if (m_info.empty())
        return false;
    const uint64_t rows = m_bits.size();
    PfBmpFileHeader fileHeader;
    fileHeader.bfSize = uint32_t(rows + kSavedBitsOffset);
    fileHeader.bfOffBits = kSavedBitsOffset;
    uint8_t raw[kPfBmpFileHeaderSize];
    PfWriteBmpFileHeader(fileHeader, raw);
    if (!file.Write(raw, sizeof raw))
        return false;
    // The header and all 256 colour entries, those beyond the bitmap's own zero.
    std::vector<uint8_t> info(kHeaderBlockSize, 0);
    // Only the bitmap's own header and colours are copied, and no more than m_info holds: 16
    // colours give 40 + 64 = 104 bytes.
    const size_t own = std::min(m_info.size(), kPfDibInfoHeaderSize + size_t(DibPaletteSize(m_info)));
    std::copy(m_info.begin(), m_info.begin() + std::ptrdiff_t(std::min(own, kHeaderBlockSize)), info.begin());
    if (!file.Write(info.data(), info.size()))
        return false;
    return file.Write(m_bits.data(), m_bits.size());
}

namespace {

// Shared by all bitmaps; null until one is set, and then saving without a path just fails.
KtBitmap::SaveNameAsker g_saveNameAsker = nullptr;

} // namespace

// Returns the asker it replaces, so a caller can put it back; null removes the current one.
KtBitmap::SaveNameAsker KtBitmap::SetSaveNameAsker(SaveNameAsker asker)
{
    SaveNameAsker before = g_saveNameAsker;
    g_saveNameAsker = asker;
    return before;
}

// The asker is used only for an empty path. If it declines or leaves the name empty, the save ends
// without a message.
bool KtBitmap::SaveBMP(const std::string& path) const
{
    std::string name = path;
    if (name.empty() && (!g_saveNameAsker || !g_saveNameAsker(&name) || name.empty()))
        return false;
    PfAtomicFile file(name);
    // Both failures are told in a plain box with OK.
    if (!file.IsOpen()) {
        CAD_MsgDispatch(CADMSG_BOX | KtMsgButtons_Ok, int(kIdsCantOpenFile8703));
        return false;
    }
    AtomicOut out(file);
    // Commit is reached only after every write succeeded; a failure of either shows the same box.
    if (!SaveBMP(out) || !file.Commit()) {
        CAD_MsgDispatch(CADMSG_BOX | KtMsgButtons_Ok, int(kIdsUnableToWriteToFile));
        return false;
    }
    return true;
}

bool KtBitmap::SaveBMP(KtBmpOut& file, const std::vector<uint8_t>* dib) { return DibWrite(file, dib); }

// Neither asks for a name nor shows a box. A null block is refused before the file is opened.
bool KtBitmap::SaveBMP(const std::string& path, const std::vector<uint8_t>* dib)
{
    if (!dib || path.empty())
        return false;
    PfAtomicFile file(path);
    if (!file.IsOpen())
        return false;
    AtomicOut out(file);
    return DibWrite(out, dib) && file.Commit();
}

// Returns the header and colours without rows and leaves the file standing at the rows, where
// DibOpen reads on.
KtDib KtBitmap::DibReadBitmapInfo(KtBmpIn& file)
{
    const uint64_t start = file.Position();
    uint8_t raw[kPfBmpFileHeaderSize];
    // Stays 0 for a bare DIB, whose rows then follow its colours directly.
    uint32_t offset = 0;
    uint64_t headerAt = start + kPfBmpFileHeaderSize;
    // Bytes consumed by a failed match do no harm, as ReadInfo seeks to headerAt itself.
    if (file.Read(raw, sizeof raw) != sizeof raw || PfReadBmpFileHeader(raw).bfType != kPfBmpFileType) {
        // A bare DIB, without file header.
        headerAt = start;
    } else {
        offset = PfReadBmpFileHeader(raw).bfOffBits;
    }
    ReadHeader read;
    if (!ReadInfo(file, headerAt, read))
        return nullptr;
    PfDibInfoHeader h = read.header;
    // Stores the count actually used, so that a header that left it at 0 agrees with the entries
    // placed behind it.
    h.biClrUsed = uint32_t(read.colours);
    if (h.biSizeImage == 0)
        h.biSizeImage = uint32_t(RowBytes(h));
    // Checked before allocating: the colours must fit in what is left of the file.
    if (uint64_t(read.colours) * (read.old ? 3 : 4) > file.Size() - file.Position())
        return nullptr;
    KtDib dib;
    try {
        dib = std::make_unique<std::vector<uint8_t>>(kPfDibInfoHeaderSize + size_t(read.colours) * 4, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    PfWriteDibInfoHeader(h, dib->data());
    if (!ReadColours(file, read.old, read.colours, dib->data() + kPfDibInfoHeaderSize))
        return nullptr;
    if (offset != 0) {
        // An offset pointing back into the header or colours is refused; one further on skips the
        // gap.
        if (start + offset < file.Position() || !file.Seek(start + offset))
            return nullptr;
    }
    return dib;
}

KtDib KtBitmap::DibOpen(KtBmpIn& file)
{
    KtDib dib = DibReadBitmapInfo(file);
    PfDibInfoHeader h;
    if (!DibInfo(dib.get(), &h))
        return nullptr;
    // The rows themselves, whatever the header's image size says: what
    // reads the block reads storage width × height bytes.
    const uint64_t bytes = RowBytes(h);
    // The inner minimum makes the remainder 0, not a huge wrapped number, should the position lie
    // past the end.
    if (bytes > file.Size() - std::min(file.Size(), file.Position()))
        return nullptr;
    // Kept as an offset because the resize may move the block; the rows begin here, behind the
    // colours.
    const size_t at = dib->size();
    try {
        dib->resize(at + size_t(bytes), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (file.Read(dib->data() + at, size_t(bytes)) != bytes)
        return nullptr;
    // Byte 20 of the header is its image size. It now matches the rows really held, which DibWrite
    // uses to work out the length.
    PfPutLe32(dib->data() + 20, uint32_t(bytes));
    return dib;
}

// The length comes from the header's own fields. A block shorter than that is refused before
// anything is written, and bytes beyond it are left out.
bool KtBitmap::DibWrite(KtBmpOut& file, const std::vector<uint8_t>* dib)
{
    PfDibInfoHeader h;
    if (!DibInfo(dib, &h))
        return false;
    const std::span<const uint8_t> block(*dib);
    const uint64_t headerSize = PfGetLe32(block.data());
    const uint64_t length = headerSize + uint64_t(DibPaletteSize(block)) + h.biSizeImage;
    if (length > block.size())
        return false;
    PfBmpFileHeader fileHeader;
    fileHeader.bfSize = uint32_t(length + kPfBmpFileHeaderSize);
    // With a 40-byte header and 16 colours the rows start at 40 + 64 + 14 = 118.
    fileHeader.bfOffBits = uint32_t(headerSize + uint64_t(DibPaletteSize(block)) + kPfBmpFileHeaderSize);
    uint8_t raw[kPfBmpFileHeaderSize];
    PfWriteBmpFileHeader(fileHeader, raw);
    return file.Write(raw, sizeof raw) && file.Write(block.data(), size_t(length));
}
