// The video clip reader against clips written byte by byte from the RIFF
// layout (KtAviTestClip.h): pixels, depths, streams, frame times, refusals,
// cut files and hostile sizes.
#include "core/controls/KtAviReader.h"
#include "core/controls/tests/KtAviTestClip.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace avitest;

// Hands the bytes over with their explicit length, as clips are full of zero bytes. Several
// callers pass a temporary that dies at the end of the statement and read frames afterwards, so
// the tests rely on the reader not needing the caller's buffer once it is open.
KtAviStatus Open(KtAviReader& reader, const std::string& bytes)
{
    return reader.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

// Reads frame `index` and compares it with the picture the formula gives for frame `shows`. The
// two differ when an empty chunk repeats an earlier frame. A failed ASSERT here leaves this helper
// but not the test that called it.
void ExpectFrame(const KtAviReader& reader, uint32_t index, int shows, const Layout& l)
{
    PfImage image;
    ASSERT_TRUE(reader.ReadFrame(index, image)) << index;
    // A negative height marks rows stored top-down, while the image is expected to report the
    // plain count: -4 in the clip must give 4 rows.
    const int rows = l.height < 0 ? -l.height : l.height;
    ASSERT_EQ(image.Width(), l.width);
    ASSERT_EQ(image.Height(), rows);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < l.width; ++x) {
            // 8-bit clips store palette indices, so their colours come from the palette formula.
            // Frame 2 at (2, 1) holds index 7 * 2 + 3 * 2 + 1 = 21, which is the colour (21, 234,
            // 10).
            const PfRgba want = l.bits == 8 ? PaletteEntry(PaletteIndex(shows, x, y)) : Expected(shows, x, y);
            EXPECT_EQ(image.Pixel(x, y), want) << "frame " << index << " at " << x << "," << y;
        }
}

} // namespace

TEST(KtAviReader, ReadsUncompressedFramesOfEachDepth)
{
    struct Case {
        int bits;
        // Both signs of the height cover both row orders. At width 3 the depths also differ in row
        // padding to a multiple of four bytes: 24 bits use 9 of 12 bytes, 8 bits use 3 of 4, and
        // 32 bits fill all 12.
        int height;
    } cases[] = {{24, 2}, {24, -2}, {32, 3}, {32, -3}, {8, 2}, {8, -4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, height " << c.height);
        Layout l;
        l.bits = c.bits;
        l.height = c.height;
        KtAviReader reader;
        ASSERT_EQ(Open(reader, Write(l).bytes), KtAviStatus::Ok);
        EXPECT_EQ(reader.FrameCount(), 3u);
        EXPECT_EQ(reader.Width(), 3);
        EXPECT_EQ(reader.Height(), c.height < 0 ? -c.height : c.height);
        EXPECT_EQ(reader.BitCount(), c.bits);
        for (uint32_t f = 0; f < 3; ++f)
            ExpectFrame(reader, f, static_cast<int>(f), l);
        // The image starts out as 2 x 2 so that IsEmpty() below shows the failed read cleared it;
        // an image empty from the start would prove nothing. Index 3 is the first one past the
        // three frames.
        PfImage beyond(2, 2);
        EXPECT_FALSE(reader.ReadFrame(3, beyond));
        EXPECT_TRUE(beyond.IsEmpty());
    }
}

TEST(KtAviReader, TakesTheVideoStreamBesideAnAudioOne)
{
    Layout l;
    // The audio chunks between the frames hold 3 bytes and a pad byte, so the reader must also
    // step over odd-sized chunks to find the next frame.
    l.audioFirst = true; // audio is stream 0, frames are "01db"/"01dc"
    KtAviReader reader;
    ASSERT_EQ(Open(reader, Write(l).bytes), KtAviStatus::Ok);
    ASSERT_EQ(reader.FrameCount(), 3u);
    ExpectFrame(reader, 2, 2, l);
}

TEST(KtAviReader, AnEmptyFrameChunkRepeatsTheFrameBefore)
{
    Layout l;
    l.frames = 4;
    // Frame 0 has no earlier picture to repeat, while frame 2 has frame 1 before it. Both still
    // count as frames, hence the count of 4 below.
    l.emptyFrames = {0, 2};
    KtAviReader reader;
    ASSERT_EQ(Open(reader, Write(l).bytes), KtAviStatus::Ok);
    ASSERT_EQ(reader.FrameCount(), 4u);
    PfImage first;
    ASSERT_TRUE(reader.ReadFrame(0, first)); // nothing before it: black
    EXPECT_EQ(first.Pixel(1, 1), PfRgba::Opaque(0, 0, 0));
    ExpectFrame(reader, 1, 1, l);
    // Index 2 must show the picture of frame 1, and index 3 its own again, so a repeat does not
    // shift the frames after it.
    ExpectFrame(reader, 2, 1, l);
    ExpectFrame(reader, 3, 3, l);
}

TEST(KtAviReader, FrameTimeFromTheStreamThenTheMainHeader)
{
    // The stream's time is scale * 1000000 / rate with the fraction dropped: 1001 * 1000000 /
    // 30000 = 33366.67 gives 33366. The main header's 5 in the first two rows differs from the
    // right answer, so using it by mistake would show.
    struct Case {
        uint32_t scale, rate, mainMicros, micros;
    } cases[] = {
        {1, 10, 5, 100000},       // 10 frames a second
        {1001, 30000, 5, 33366},  // 29.97 frames a second
        {0, 25, 40000, 40000},    // no scale: the main header's
        {1, 0, 40000, 40000},     // no rate: the main header's
        {0, 0, 0, 66667},         // frame time 0 everywhere: 15 a second
        {1, 0xFFFFFFFF, 0, 66667}, // a rate so high the time rounds to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << "/" << c.rate << " main " << c.mainMicros);
        Layout l;
        l.scale = c.scale, l.rate = c.rate, l.mainMicros = c.mainMicros;
        KtAviReader reader;
        ASSERT_EQ(Open(reader, Write(l).bytes), KtAviStatus::Ok);
        EXPECT_EQ(reader.FrameMicros(), c.micros);
    }
}

TEST(KtAviReader, RefusesWhatItCannotPlay)
{
    struct Case {
        const char* name;
        Layout layout;
        KtAviStatus status;
    };
    std::vector<Case> cases;
    // The same layout serves for each case and is reset to the defaults in between, so that a case
    // differs from a playable clip just by the fields it sets.
    Layout l;
    l.compression = 0x47504A4D; // "MJPG"
    cases.push_back({"compressed", l, KtAviStatus::Compressed});
    l = Layout{};
    l.compression = 1; // run-length
    cases.push_back({"run-length", l, KtAviStatus::Compressed});
    l = Layout{};
    l.bits = 16;
    cases.push_back({"16 bits", l, KtAviStatus::Unsupported});
    l = Layout{};
    l.width = 0;
    cases.push_back({"width 0", l, KtAviStatus::BadHeader});
    l = Layout{};
    l.height = 0;
    cases.push_back({"height 0", l, KtAviStatus::BadHeader});
    l = Layout{};
    // Without frames the writer stores no pixels; one frame of this size would take 196608 * 65536
    // bytes, about 12 GiB. Expecting TooLarge and not NoFrames also fixes the order: the size is
    // judged before the lack of frames.
    l.width = 65536, l.height = 65536, l.frames = 0;
    cases.push_back({"65536 x 65536", l, KtAviStatus::TooLarge});
    l = Layout{};
    // No frames here either: the writer's row length comes out as -4 for this width, which as an
    // unsigned size could not be allocated. The reader must refuse the width before it notices
    // that there are no frames.
    l.width = -3, l.frames = 0;
    cases.push_back({"negative width", l, KtAviStatus::BadHeader});
    l = Layout{};
    l.includeVideo = false;
    cases.push_back({"no video stream", l, KtAviStatus::BadHeader});
    l = Layout{};
    l.frames = 0;
    cases.push_back({"no frames", l, KtAviStatus::NoFrames});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtAviReader reader;
        EXPECT_EQ(Open(reader, Write(c.layout).bytes), c.status);
        // A refused clip leaves the reader closed and without frames, and its status still has a
        // text to show.
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_EQ(reader.FrameCount(), 0u);
        EXPECT_STRNE(KtAviStatusText(c.status), "");
    }
    // In turn: no bytes, a tag with nothing after it, a RIFF form of another type, and a wrong
    // outer tag. The explicit length 12 keeps the zero bytes inside the literals; without it the
    // strings would end at the first zero.
    const std::string notRiff[] = {std::string(), "RIFF", std::string("RIFF\0\0\0\0WAVE", 12),
                                   std::string("RIFX\x04\0\0\0AVI ", 12)};
    for (const std::string& bytes : notRiff) {
        KtAviReader reader;
        EXPECT_NE(Open(reader, bytes), KtAviStatus::Ok);
        EXPECT_FALSE(reader.IsOpen());
    }
}

TEST(KtAviReader, AFrameChunkShorterThanAFrameIsRefused)
{
    Layout l;
    Written w = Write(l);
    // Only the size field of the second frame changes; its 24 bytes of pixels stay in place.
    // Although frame 0 is whole, the clip as a whole is refused, unlike a file that is merely cut
    // off.
    SetLe(w.bytes, w.frameSizeAt[1], 5);
    KtAviReader reader;
    EXPECT_EQ(Open(reader, w.bytes), KtAviStatus::BadFrame);
}

TEST(KtAviReader, CutAtEveryByteKeepsTheWholeFramesBeforeTheCut)
{
    for (int bits : {8, 24}) {
        Layout l;
        l.bits = bits;
        const Written w = Write(l);
        // The range takes in both ends: 0 is an empty file, and the full size is the uncut clip.
        for (size_t n = 0; n <= w.bytes.size(); ++n) {
            SCOPED_TRACE(testing::Message() << bits << " bits cut at " << n);
            KtAviReader reader;
            const KtAviStatus status = Open(reader, w.bytes.substr(0, n));
            // Frames whose last byte lies before the cut are counted from the writer's own
            // offsets, so the expected number does not depend on the reader.
            uint32_t whole = 0;
            for (size_t end : w.frameBodyEnds)
                whole += end <= n ? 1 : 0;
            // Opening needs the complete bitmap format, palette included, and at least one whole
            // frame. Past that point a cut in a later frame or in the index still gives Ok, even
            // though the sizes in the headers now reach beyond the data.
            if (n < w.strfEnd || whole == 0) {
                EXPECT_NE(status, KtAviStatus::Ok);
                EXPECT_FALSE(reader.IsOpen());
                continue;
            }
            ASSERT_EQ(status, KtAviStatus::Ok);
            ASSERT_EQ(reader.FrameCount(), whole);
            // The last whole frame is the one nearest the cut, so it is the one to show a wrong
            // boundary.
            ExpectFrame(reader, whole - 1, static_cast<int>(whole - 1), l);
        }
    }
}

TEST(KtAviReader, HostileSizesAndCounts)
{
    const Layout l;
    struct Case {
        const char* name;
        // Names the offset field of Written to overwrite. Null means that the size field of frame
        // `frame` is overwritten instead.
        size_t Written::*at;
        int frame; // for frame size fields
        uint32_t value;
        KtAviStatus status;
        uint32_t frames;
    } cases[] = {
        {"form size 0xFFFFFFFF", &Written::riffSizeAt, -1, 0xFFFFFFFF, KtAviStatus::Ok, 3},
        {"form size 0", &Written::riffSizeAt, -1, 0, KtAviStatus::BadHeader, 0},
        {"frame list size 0xFFFFFFFF", &Written::moviSizeAt, -1, 0xFFFFFFFF, KtAviStatus::Ok, 3},
        {"format size 0xFFFFFFFF", &Written::strfSizeAt, -1, 0xFFFFFFFF, KtAviStatus::BadHeader, 0},
        {"second frame 0xFFFFFFFF", nullptr, 1, 0xFFFFFFFF, KtAviStatus::Ok, 1},
        {"first frame 0xFFFFFFFF", nullptr, 0, 0xFFFFFFFF, KtAviStatus::NoFrames, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Written w = Write(l);
        // The index is evaluated just when `at` is null, so the -1 in the other rows never reaches
        // the vector. An oversized frame ends the list at that point: in the second frame it
        // leaves one frame, in the first none.
        SetLe(w.bytes, c.at ? w.*c.at : w.frameSizeAt[static_cast<size_t>(c.frame)], c.value);
        KtAviReader reader;
        EXPECT_EQ(Open(reader, w.bytes), c.status);
        EXPECT_EQ(reader.FrameCount(), c.frames);
    }
    // Frame counts of 2^31 in the headers are not believed.
    Layout many;
    // The writer puts this number into both the main header and the stream header. FrameCount()
    // must follow the three chunks found, while DeclaredFrames() hands back the header's number
    // unchanged.
    many.declaredFrames = 0x80000000u;
    KtAviReader reader;
    ASSERT_EQ(Open(reader, Write(many).bytes), KtAviStatus::Ok);
    EXPECT_EQ(reader.FrameCount(), 3u);
    EXPECT_EQ(reader.DeclaredFrames(), 0x80000000u);
}

TEST(KtAviReader, ListsNestedAHundredThousandDeepAreSkipped)
{
    // 100,000 lists, each the only content of the one around it, before the
    // clip's own header and frame lists.
    const int depth = 100000;
    std::string nested;
    nested.reserve(static_cast<size_t>(depth) * 12);
    for (int i = 0; i < depth; ++i) {
        nested += "LIST";
        // A list takes 12 bytes: tag, size and type. Its size counts the type and the lists inside
        // it: the outermost has 4 + 99999 * 12 = 1199992, the innermost 4.
        Le(nested, static_cast<uint32_t>(4 + (depth - 1 - i) * 12));
        nested += "junk";
    }
    const Layout l;
    const std::string clip = Write(l).bytes;
    // The first 12 bytes are the "RIFF" tag, the form size and "AVI ", so the nested lists become
    // the first content of the form.
    std::string bytes = clip.substr(0, 12) + nested + clip.substr(12);
    // The form size must grow with the insertion. With the old one the form would end inside the
    // nested lists, before the clip's headers.
    SetLe(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
    const auto started = std::chrono::steady_clock::now();
    KtAviReader reader;
    ASSERT_EQ(Open(reader, bytes), KtAviStatus::Ok);
    EXPECT_EQ(reader.FrameCount(), 3u);
    ExpectFrame(reader, 1, 1, l);
    // The limit catches a walk that scans the inner lists again at each level, which would mean
    // about five billion list headers.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(KtAviReader, ReadsAClipFileAndTellsAMissingOne)
{
    const Layout l;
    // The process id keeps test processes running at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kt_avi_reader_" + std::to_string(::getpid()) + ".avi");
    {
        const std::string bytes = Write(l).bytes;
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        // Closing flushes the buffered bytes, so it has to come before the reader opens the path.
        std::fclose(f);
    }
    KtAviReader reader;
    ASSERT_EQ(reader.OpenFile(path.string()), KtAviStatus::Ok);
    ExpectFrame(reader, 2, 2, l);
    std::filesystem::remove(path);
    KtAviReader missing;
    // The path was valid a moment ago, so just the missing file can cause the ReadError.
    EXPECT_EQ(missing.OpenFile(path.string()), KtAviStatus::ReadError);
}

// A clip the ffmpeg tool writes from raw frames the test makes: its own RIFF
// writer (top-down rows, an OpenDML index, "JUNK" padding) read by ours gives
// back the very pixels it was given.
TEST(KtAviReader, ReadsTheUncompressedClipsOfAnotherWriter)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kt_avi_ffmpeg_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // At these widths the rows are already multiples of four bytes (12, 32 and 48), so row padding
    // plays no part here.
    struct Case {
        const char* pixelFormat;
        int bytesPerPixel, bitCount;
        int width, height, frames, rate;
    } cases[] = {{"bgr24", 3, 24, 4, 3, 3, 10}, {"bgra", 4, 32, 8, 5, 4, 25}, {"bgr24", 3, 24, 16, 1, 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixelFormat << " " << c.width << "x" << c.height);
        // Every pixel of every frame its own colour, blue first as the format lays it out.
        auto colour = [&](int f, int x, int y) {
            // The casts keep the low 8 bits: in the 16-wide clip, x = 15 in frame 1 gives 17 * 15
            // + 60 = 315, stored as 59. The same function makes the input and the expected pixels,
            // so the wrap agrees on both sides.
            return PfRgba::Opaque(static_cast<uint8_t>(40 * f + 3 * y + 1), static_cast<uint8_t>(17 * x + 60 * f),
                                  static_cast<uint8_t>(11 * x + 29 * y + 5));
        };
        // Raw video has no headers, so ffmpeg splits it into frames purely by the size and pixel
        // format on its command line; these must match what is written here.
        std::string raw;
        for (int f = 0; f < c.frames; ++f)
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const PfRgba p = colour(f, x, y);
                    raw += static_cast<char>(p.b);
                    raw += static_cast<char>(p.g);
                    raw += static_cast<char>(p.r);
                    if (c.bytesPerPixel == 4)
                        raw += static_cast<char>(0xFF);
                }
        const std::filesystem::path input = folder / "frames.raw", clip = folder / "clip.avi";
        {
            std::FILE* f = std::fopen(input.string().c_str(), "wb");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(raw.data(), 1, raw.size(), f), raw.size());
            std::fclose(f);
        }
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        // The cases share one clip path, so -y is needed to overwrite the previous clip, and
        // -nostdin keeps ffmpeg from waiting for input. Naming the same pixel format for input and
        // output avoids a conversion that could change colours.
        const std::string command = std::string("ffmpeg -nostdin -loglevel error -y -f rawvideo -pix_fmt ") +
                                    c.pixelFormat + " -s " + size + " -r " + std::to_string(c.rate) + " -i '" +
                                    input.string() + "' -c:v rawvideo -pix_fmt " + c.pixelFormat + " '" +
                                    clip.string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        KtAviReader reader;
        ASSERT_EQ(reader.OpenFile(clip.string()), KtAviStatus::Ok);
        EXPECT_EQ(reader.Width(), c.width);
        EXPECT_EQ(reader.Height(), c.height);
        EXPECT_EQ(reader.BitCount(), c.bitCount);
        EXPECT_EQ(reader.FrameCount(), static_cast<uint32_t>(c.frames));
        // The rates 10, 25 and 5 divide a million evenly, so rounding cannot blur the comparison.
        EXPECT_EQ(reader.FrameMicros(), static_cast<uint32_t>(1000000 / c.rate));
        for (int f = 0; f < c.frames; ++f) {
            PfImage image;
            ASSERT_TRUE(reader.ReadFrame(static_cast<uint32_t>(f), image)) << f;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    const PfRgba got = image.Pixel(x, y), want = colour(f, x, y);
                    // Alpha is left out of the comparison; just the three colour channels have to
                    // survive the round trip.
                    EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                        << "frame " << f << " at " << x << "," << y;
                }
        }
    }
    std::filesystem::remove_all(folder);
}
