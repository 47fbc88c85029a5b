/*
 * Indexes an uncompressed AVI clip and decodes its frames one at a time. Open walks the RIFF
 * chunks through a source, either memory or a file, and notes the headers, the palette and the
 * place of each frame without reading any pixels. It then checks what it found and fills the
 * reader only when everything holds. ReadFrame later goes back to the same source for the pixels,
 * so the reader keeps the source for as long as the clip is open.
 */
#include "core/controls/KtAviReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Packs the characters in the order U32 reads them, first one lowest, so that ids compare as plain
// numbers: "RIFF" becomes 0x46464952.
constexpr std::uint32_t Tag(const char (&s)[5])
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[3])) << 24;
}

// Puts little-endian bytes together one by one, so neither the machine's byte order nor the
// alignment of p matters; four bytes must be readable at p.
std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

class MemorySource : public KtAviSource {
public:
    MemorySource(const std::uint8_t* data, std::size_t size) : m_bytes(data, data + size) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    bool Read(std::uint64_t offset, void* out, std::size_t n) const override
    {
        // Subtracting after the first test avoids offset + n, which could wrap around. With 100
        // bytes, offset 96 and n 8, only 4 are left and the read fails.
        if (offset > m_bytes.size() || n > m_bytes.size() - offset)
            return false;
        // An empty vector may have a null data(), which memcpy must not be given even for no
        // bytes.
        if (n)
            std::memcpy(out, m_bytes.data() + offset, n);
        return true;
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Owns the open file and closes it when destroyed; a copy would close it twice, so copying is
// ruled out. Read moves the one file position although it is const, so two threads must not read
// the same source at once.
class FileSource : public KtAviSource {
public:
    FileSource(std::FILE* file, std::uint64_t size) : m_file(file), m_size(size) {}
    ~FileSource() override { std::fclose(m_file); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;
    std::uint64_t Size() const override { return m_size; }
    bool Read(std::uint64_t offset, void* out, std::size_t n) const override
    {
        if (offset > m_size || n > m_size - offset)
            return false;
        if (fseeko(m_file, static_cast<off_t>(offset), SEEK_SET) != 0)
            return false;
        // The size was measured at opening; if the file has shrunk since, the short read counts as
        // a failure.
        return std::fread(out, 1, n, m_file) == n;
    }

private:
    std::FILE* m_file;
    std::uint64_t m_size;
};

// The stream number of a frame chunk id ("NNdb" or "NNdc"), -1 for others.
int FrameStream(std::uint32_t id)
{
    // The first character of the id sits in the lowest byte. "01dc" gives stream 1, while "01wb"
    // fails the test on its third character and gives -1.
    const char c0 = static_cast<char>(id & 0xFF), c1 = static_cast<char>(id >> 8 & 0xFF);
    const char c2 = static_cast<char>(id >> 16 & 0xFF), c3 = static_cast<char>(id >> 24 & 0xFF);
    if (c0 < '0' || c0 > '9' || c1 < '0' || c1 > '9' || c2 != 'd' || (c3 != 'b' && c3 != 'c'))
        return -1;
    return (c0 - '0') * 10 + (c1 - '0');
}

} // namespace

const char* KtAviStatusText(KtAviStatus status)
{
    switch (status) {
    case KtAviStatus::Ok: return "The clip was read.";
    case KtAviStatus::NotAvi: return "The file is not a video clip (AVI).";
    case KtAviStatus::Truncated: return "The video clip is cut short.";
    case KtAviStatus::BadHeader: return "The video clip's headers are damaged or it holds no video.";
    case KtAviStatus::Compressed: return "The video clip is compressed; only uncompressed clips can be played.";
    case KtAviStatus::Unsupported: return "The video clip's pictures are not of 8, 24 or 32 bits per pixel.";
    case KtAviStatus::TooLarge: return "The video clip's pictures are too large.";
    case KtAviStatus::BadFrame: return "A picture of the video clip is damaged.";
    case KtAviStatus::NoFrames: return "The video clip holds no pictures.";
    case KtAviStatus::ReadError: return "The video clip cannot be read.";
    }
    // Reached only for a value outside the enumeration.
    return "The video clip cannot be read.";
}

std::unique_ptr<KtAviSource> KtAviMemorySource(const std::uint8_t* data, std::size_t size)
{
    // Null data makes an empty source whatever size says; Open answers that with NotAvi.
    return std::make_unique<MemorySource>(data, data ? size : 0);
}

std::unique_ptr<KtAviSource> KtAviFileSource(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    if (fseeko(file, 0, SEEK_END) != 0) {
        std::fclose(file);
        return nullptr;
    }
    // The end position is the size. Up to here each failure has to close the file by hand; from
    // then on the source owns it.
    const off_t size = ftello(file);
    if (size < 0) {
        std::fclose(file);
        return nullptr;
    }
    return std::make_unique<FileSource>(file, static_cast<std::uint64_t>(size));
}

KtAviStatus KtAviReader::OpenMemory(const std::uint8_t* data, std::size_t size)
{
    return Open(KtAviMemorySource(data, size));
}

KtAviStatus KtAviReader::OpenFile(const std::string& path)
{
    std::unique_ptr<KtAviSource> source = KtAviFileSource(path);
    if (!source) {
        // Without this a failed opening would leave the former clip in place; Open clears it
        // itself in the other cases.
        Close();
        return KtAviStatus::ReadError;
    }
    return Open(std::move(source));
}

void KtAviReader::Close()
{
    m_source.reset();
    m_frames.clear();
    m_palette.clear();
    m_width = m_height = m_bitCount = 0;
    m_topDown = false;
    // Back to the default and not to 0, since FrameMicros() promises never to be 0.
    m_frameMicros = kDefaultFrameMicros;
    m_declaredFrames = 0;
}

// Everything is gathered in locals and moved into the members at the very end, so any early return
// leaves the reader closed and destroys the source with the parameter.
KtAviStatus KtAviReader::Open(std::unique_ptr<KtAviSource> source)
{
    Close();
    if (!source)
        return KtAviStatus::ReadError;
    const std::uint64_t size = source->Size();
    std::uint8_t head[12];
    if (!source->Read(0, head, sizeof head))
        return size >= 4 && U32(head) == Tag("RIFF") ? KtAviStatus::Truncated : KtAviStatus::NotAvi;
    if (U32(head) != Tag("RIFF") || U32(head + 8) != Tag("AVI "))
        return KtAviStatus::NotAvi;
    // A form longer than the data is a cut file: it ends with the data.
    const std::uint64_t declaredEnd = 8 + std::uint64_t{U32(head + 4)};
    // Bytes after the form's declared end are not looked at. Whether the file was cut is
    // remembered, as it decides below between Truncated and the other errors.
    const std::uint64_t formEnd = std::min(declaredEnd, size);
    const bool cut = declaredEnd > size;

    // What the headers say, as far as they are whole.
    bool haveMain = false, haveVideo = false, haveFormat = false;
    std::uint32_t mainMicros = 0, declaredFrames = 0, rate = 0, scale = 0, compression = 0;
    std::int32_t width = 0, height = 0;
    int bitCount = 0, videoStream = -1, streams = 0;
    std::vector<PfRgba> palette;
    struct Found {
        int stream;
        Frame frame;
    };
    // Frames of all streams are collected and sorted out after the walk, so headers and frames may
    // come in either order. The kMaxFrames limit therefore counts the chunks of every stream
    // together.
    std::vector<Found> found;

    struct List {
        std::uint64_t end;  // the end of its body, within the list holding it
        std::uint64_t next; // where the chunk after it starts
        std::uint32_t type;
        int stream; // the stream a "strl" describes, -1 elsewhere
    };
    List stack[kMaxListDepth];
    int depth = 0;
    std::uint64_t pos = 12;
    // Looks through all open lists, not just the innermost, so that frames in a "rec " list within
    // "movi" are found.
    const auto inside = [&](std::uint32_t type) {
        for (int i = 0; i < depth; ++i)
            if (stack[i].type == type)
                return true;
        return false;
    };
    // Every turn moves on by a chunk header at least, or leaves a list.
    for (;;) {
        const std::uint64_t limit = depth ? stack[depth - 1].end : formEnd;
        // Fewer than 8 bytes hold no chunk header: the list is done and the walk goes on behind
        // it. Should that place lie past the end of the outer list too, the next turn leaves that
        // one as well.
        if (pos + 8 > limit) {
            if (depth == 0)
                break;
            pos = stack[--depth].next;
            continue;
        }
        std::uint8_t chunk[8];
        if (!source->Read(pos, chunk, sizeof chunk))
            break;
        const std::uint32_t id = U32(chunk), length = U32(chunk + 4);
        const std::uint64_t body = pos + 8, bodyEnd = body + length;
        // Chunks start at even distances: a body of 5 bytes is followed by one byte of padding
        // that its length does not count.
        const std::uint64_t next = bodyEnd + (length & 1);
        const bool whole = bodyEnd <= limit;
        if (id == Tag("LIST")) {
            std::uint8_t type[4];
            if (length < 4 || body + 4 > limit || !source->Read(body, type, 4)) {
                pos = next;
                continue;
            }
            if (depth < kMaxListDepth) {
                const std::uint32_t listType = U32(type);
                // Streams are numbered from 0 in the order of their "strl" lists; the two digits
                // of a frame chunk's id refer to this number.
                const int stream = listType == Tag("strl") ? streams++ : -1;
                // The end is clipped to the enclosing list, so a list that claims too much cannot
                // lead the walk out of it.
                stack[depth++] = List{std::min(bodyEnd, limit), next, listType, stream};
                pos = body + 4;
            } else {
                pos = next; // too deep: skipped whole
            }
            continue;
        }
        const int listStream = depth ? stack[depth - 1].stream : -1;
        const std::uint32_t listType = depth ? stack[depth - 1].type : 0;
        if (id == Tag("avih") && listType == Tag("hdrl") && !haveMain) {
            std::uint8_t h[40];
            if (whole && length >= 40 && source->Read(body, h, 40)) {
                haveMain = true;
                mainMicros = U32(h);
                declaredFrames = U32(h + 16);
            }
        } else if (id == Tag("strh") && listType == Tag("strl") && !haveVideo) {
            std::uint8_t h[36];
            // The first video stream wins; headers of other kinds leave haveVideo false and the
            // search goes on.
            if (whole && length >= 36 && source->Read(body, h, 36) && U32(h) == Tag("vids")) {
                haveVideo = true;
                videoStream = listStream;
                scale = U32(h + 20);
                rate = U32(h + 24);
            }
        } else if (id == Tag("strf") && listType == Tag("strl") && haveVideo && !haveFormat &&
                   listStream == videoStream) {
            // Taken only from the "strl" that gave the video header, and only after it, so another
            // stream's format is never mistaken for the picture's.
            std::uint8_t h[40];
            if (whole && length >= 40 && source->Read(body, h, 40)) {
                haveFormat = true;
                const std::uint32_t infoSize = U32(h);
                width = static_cast<std::int32_t>(U32(h + 4));
                height = static_cast<std::int32_t>(U32(h + 8));
                bitCount = U16(h + 14);
                compression = U32(h + 16);
                if (bitCount == 8 && infoSize >= 40 && infoSize <= length) {
                    std::uint32_t colours = U32(h + 32);
                    if (colours == 0 || colours > 256)
                        colours = 256;
                    // No more colours than the chunk has room for: a length of 104 with a 40-byte
                    // header leaves (104 - 40) / 4 = 16. ReadFrame draws pixels beyond a short
                    // palette black.
                    const std::uint32_t kept = std::min(colours, (length - infoSize) / 4);
                    std::vector<std::uint8_t> quads(std::size_t{kept} * 4);
                    // The file stores blue, green, red and a spare byte, hence the reversed
                    // indexes.
                    if (kept && source->Read(body + infoSize, quads.data(), quads.size()))
                        for (std::uint32_t i = 0; i < kept; ++i)
                            palette.push_back(PfRgba::Opaque(quads[4 * i + 2], quads[4 * i + 1], quads[4 * i]));
                }
            }
        } else if (inside(Tag("movi"))) {
            const int stream = FrameStream(id);
            if (stream >= 0) {
                // A frame running past its list or the data ends the walk:
                // the frames before it stay.
                if (!whole || found.size() >= kMaxFrames)
                    break;
                found.push_back(Found{stream, Frame{body, length}});
            }
        }
        pos = next;
    }

    if (!haveVideo || !haveFormat)
        return cut ? KtAviStatus::Truncated : KtAviStatus::BadHeader;
    if (compression != 0)
        return KtAviStatus::Compressed;
    if (bitCount != 8 && bitCount != 24 && bitCount != 32)
        return KtAviStatus::Unsupported;
    // A negative height means rows from the top down. INT32_MIN is refused because its positive
    // counterpart does not fit in an int.
    if (width <= 0 || height == 0 || height == INT32_MIN)
        return KtAviStatus::BadHeader;
    const std::uint64_t rows = height < 0 ? static_cast<std::uint64_t>(-std::int64_t{height})
                                          : static_cast<std::uint64_t>(height);
    // Checked before the byte sizes are worked out, which keeps those products small.
    if (static_cast<std::uint64_t>(width) * rows > PfImage::kMaxPixels)
        return KtAviStatus::TooLarge;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes and not 15.
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
    const std::uint64_t frameBytes = stride * rows;

    std::vector<Frame> frames;
    for (const Found& f : found) {
        if (f.stream != videoStream)
            continue;
        // Size 0 stands for a repeated frame and is kept. One short frame refuses the whole clip;
        // a longer one passes, its surplus unread.
        if (f.frame.size != 0 && f.frame.size < frameBytes)
            return KtAviStatus::BadFrame;
        frames.push_back(f.frame);
    }
    if (frames.empty())
        return cut ? KtAviStatus::Truncated : KtAviStatus::NoFrames;

    std::uint64_t micros = 0;
    // The stream's own rate comes first: scale 1 and rate 25 give 40000 microseconds. A result
    // rounded down to 0 counts as none, and the main header is tried, then the default.
    if (rate != 0 && scale != 0)
        micros = std::uint64_t{scale} * 1000000u / rate;
    if (micros == 0 && haveMain)
        micros = mainMicros;
    if (micros == 0)
        micros = kDefaultFrameMicros;
    m_frameMicros = static_cast<std::uint32_t>(std::min<std::uint64_t>(micros, 0xFFFFFFFFu));
    m_width = width;
    m_height = static_cast<int>(rows);
    m_topDown = height < 0;
    m_bitCount = bitCount;
    m_palette = std::move(palette);
    m_frames = std::move(frames);
    m_declaredFrames = declaredFrames;
    m_source = std::move(source);
    return KtAviStatus::Ok;
}

bool KtAviReader::ReadFrame(std::uint32_t index, PfImage& out) const
{
    // The caller's image is emptied first and filled only on success, so a failed read never
    // leaves half a picture.
    out = PfImage();
    if (!m_source || index >= m_frames.size())
        return false;
    // An empty chunk shows the frame before it.
    std::uint32_t at = index;
    // With frame sizes 48, 0, 0 index 2 goes back to frame 0. If that one is empty too, the black
    // image is returned below.
    while (at > 0 && m_frames[at].size == 0)
        --at;
    PfImage image(m_width, m_height, PfRgba::Opaque(0, 0, 0));
    if (image.IsEmpty())
        return false;
    if (m_frames[at].size == 0) {
        out = std::move(image);
        return true;
    }
    const std::size_t stride = (static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_bitCount) + 31) / 32 * 4;
    std::vector<std::uint8_t> row(stride);
    const int bytes = m_bitCount / 8;
    for (int r = 0; r < m_height; ++r) {
        if (!m_source->Read(m_frames[at].offset + static_cast<std::uint64_t>(r) * stride, row.data(), stride))
            return false;
        // In a bottom-up clip of 3 rows the first row stored, r = 0, belongs at y = 2.
        const int y = m_topDown ? r : m_height - 1 - r;
        for (int x = 0; x < m_width; ++x) {
            // Pixels are stored as blue, green, red; the fourth byte of a 32-bit pixel is skipped
            // by the step but not used.
            const std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * bytes;
            PfRgba colour;
            if (m_bitCount == 8)
                colour = *p < m_palette.size() ? m_palette[*p] : PfRgba::Opaque(0, 0, 0);
            else
                colour = PfRgba::Opaque(p[2], p[1], p[0]);
            image.SetPixel(x, y, colour);
        }
    }
    out = std::move(image);
    return true;
}
