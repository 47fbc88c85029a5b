#pragma once
// Our reader of video clips (AVI): the RIFF "AVI " form with its header list
// ("hdrl": "avih", and one "strl" per stream with "strh" and "strf") and its
// frames in "movi" ("NNdb" or "NNdc" chunks of the first video stream, also
// inside "rec " lists). Only uncompressed frames are read: device-independent
// bitmaps of 8 (with the palette of "strf"), 24 or 32 bits per pixel, rows
// bottom-up (top-down for a negative height). A compressed stream is refused.
//
// The walk is iterative with a bounded depth of lists (deeper lists are
// skipped whole), every size is checked against the data and against the
// list holding it, and no frame is larger than PfImage::kMaxPixels. A file
// cut inside "movi" keeps the frames that lie wholly before the cut.
// Frames are read from the source when they are shown, one at a time.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PfImage.h"

enum class KtAviStatus {
    Ok,
    NotAvi,      // not a RIFF "AVI " form
    Truncated,   // the data ends inside the headers, or before any frame
    BadHeader,   // a header missing or out of range (no video stream, sizes)
    Compressed,  // the video stream is compressed: not played here
    Unsupported, // uncompressed, but not 8, 24 or 32 bits per pixel
    TooLarge,    // a frame of more pixels than an image may have
    BadFrame,    // a frame chunk smaller than a frame
    NoFrames,    // the headers are whole but "movi" holds no frame
    ReadError,   // the file cannot be opened or read
};

const char* KtAviStatusText(KtAviStatus status);

// Where the clip's bytes come from.
class KtAviSource {
public:
    virtual ~KtAviSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads n bytes at offset; false when they are not all there.
    virtual bool Read(std::uint64_t offset, void* out, std::size_t n) const = 0;
};

// The bytes of a clip in memory (copied).
std::unique_ptr<KtAviSource> KtAviMemorySource(const std::uint8_t* data, std::size_t size);
// A clip file, read as frames are needed; null when it cannot be opened.
std::unique_ptr<KtAviSource> KtAviFileSource(const std::string& path);

class KtAviReader {
public:
    // Frames kept of one clip; further frame chunks are not indexed.
    static constexpr std::uint32_t kMaxFrames = 1u << 20;
    // Lists nested deeper than this are skipped whole.
    static constexpr int kMaxListDepth = 16;
    // The frame time of a clip that gives none (15 frames a second).
    static constexpr std::uint32_t kDefaultFrameMicros = 66667;

    KtAviStatus Open(std::unique_ptr<KtAviSource> source);
    KtAviStatus OpenMemory(const std::uint8_t* data, std::size_t size);
    KtAviStatus OpenFile(const std::string& path);
    void Close();
    bool IsOpen() const { return m_source != nullptr; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bitCount; }
    // Frames found in "movi".
    std::uint32_t FrameCount() const { return static_cast<std::uint32_t>(m_frames.size()); }
    // The time one frame is shown, in microseconds (never 0).
    std::uint32_t FrameMicros() const { return m_frameMicros; }
    // The count the main header gives (not trusted for anything).
    std::uint32_t DeclaredFrames() const { return m_declaredFrames; }

    // Frame index as an image of Width() × Height(); an empty frame chunk
    // repeats the frame before it (black before the first). False (image
    // empty) for an index beyond the frames or a failed read.
    bool ReadFrame(std::uint32_t index, PfImage& out) const;

private:
    struct Frame {
        std::uint64_t offset = 0;
        std::uint32_t size = 0; // 0: the frame repeats the one before
    };

    std::unique_ptr<KtAviSource> m_source;
    std::vector<Frame> m_frames;
    std::vector<PfRgba> m_palette;
    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bitCount = 0;
    std::uint32_t m_frameMicros = kDefaultFrameMicros;
    std::uint32_t m_declaredFrames = 0;
};
