// Line styles, hatch families and hatch patterns: their rules and their
// records in the native stream, against byte layouts written out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/render/KtHatchPattern.h"
#include "core/render/KtLineStyle.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A record laid out by hand: short strings are a length byte and the bytes;
// numbers are little-endian.
struct Layout {
    // The record so far. Each call appends to its end and returns the layout itself, so a chain of
    // calls reads in the order of the stream.
    Bytes b;
    // The length must fit one byte, so at most 255 characters. An empty string is the single byte
    // 0.
    Layout& Str(const std::string& s)
    {
        b.push_back(uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Takes 64 bits so that a test can pass counts such as 2^31 or 0xFFFFFFFF as they stand, and
    // keeps the low 32. -1 and 0xFFFFFFFF therefore give the same four bytes.
    Layout& I32(int64_t v)
    {
        const auto u = uint32_t(v);
        for (int k = 0; k < 4; ++k)
            b.push_back(uint8_t(u >> (8 * k)));
        return *this;
    }
    // Copies the bit pattern, so NaN and infinity go into the record unchanged.
    Layout& F64(double v)
    {
        uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        b.insert(b.end(), raw, raw + 8);
        return *this;
    }
    // Writes no length of its own. The caller puts the size in front, and can claim more bytes
    // than follow.
    Layout& Raw(const Bytes& raw)
    {
        b.insert(b.end(), raw.begin(), raw.end());
        return *this;
    }
};

template <class T> Bytes Save(const T& value)
{
    PfMemFile file;
    {
        // The inner block flushes and ends the save context before the file's bytes are taken, so
        // the result is the complete record.
        KtSaveContext save(nullptr, &file, 0);
        value.Save_CAD3D(save);
        save.Flush();
    }
    return file.GetData();
}

// Reads the value from bytes; the bytes left unread.
template <class T> uint64_t Load(T& value, const Bytes& bytes)
{
    PfMemFile file(bytes);
    KtLoad load(nullptr, &file, 0);
    value.Load_CAD3D(load);
    // A result of 0 means the record was read exactly to its end. An exception from the load
    // passes through to the caller, which the tests of bad records rely on.
    return load.BytesLeft();
}

TEST(KtLineStyleTest, LoopLengthIsTheSumOfTheSegmentLengths)
{
    KtLineStyle style;
    // Setting the segment at the current count appends it. Gaps are negative but count by their
    // magnitude: 0.5 + 0.25 + 0 + 0.25 = 1.
    for (double length : {0.5, -0.25, 0.0, -0.25})
        style.setSegment(style.segmentCount(), length);
    EXPECT_EQ(style.segmentCount(), 4);
    EXPECT_DOUBLE_EQ(style.loopLength(), 1.0);
    // Replacing a segment must take the old length out of the sum: 1 - 0.25 + 0.5 = 1.25.
    style.setSegment(1, -0.5);
    EXPECT_DOUBLE_EQ(style.loopLength(), 1.25);
    // A style holds at most twelve segments, 0 to 11, so both calls are ignored. Reading outside
    // the segments gives 0 and does not fail.
    style.setSegment(12, 3.0);
    style.setSegment(-1, 3.0);
    EXPECT_EQ(style.segmentCount(), 4);
    EXPECT_DOUBLE_EQ(style.segment(4), 0.0);
    EXPECT_DOUBLE_EQ(style.segment(-1), 0.0);
}

TEST(KtLineStyleTest, ValidStylesStartWithADashAndRepeat)
{
    struct Case {
        std::vector<double> segments;
        bool valid;
    };
    // A first segment of length 0 is a dot and is allowed, a gap in front is not. One segment
    // alone does not repeat, and a loop of 0 or of 0.0000005 is too short to step along a line.
    const Case cases[] = {
        {{0.5, -0.25}, true},  {{0.0, -0.25}, true}, {{-0.5, 0.25}, false},
        {{0.5}, false},        {{0.0, 0.0}, false},  {{0.0, -0.0000005}, false},
    };
    for (const Case& c : cases) {
        KtLineStyle style;
        for (size_t i = 0; i < c.segments.size(); ++i)
            style.setSegment(int(i), c.segments[i]);
        EXPECT_EQ(style.isValid(), c.valid) << c.segments.size() << " segments from " << c.segments[0];
    }
}

TEST(KtLineStyleTest, RecordIsWrittenFieldByField)
{
    KtLineStyle style;
    style.setFileName("Garden.lin");
    style.setDescription("Hedge");
    style.setOrigin({1, 2});
    style.setDelta({0.5, 0.25});
    style.setSegment(0, 0.5);
    style.setSegment(1, -0.25);
    // The file name comes before the description. The loop length 0.75 is stored as a field of its
    // own, in front of the segment count.
    const Bytes expected = Layout()
                               .Str("Garden.lin")
                               .Str("Hedge")
                               .F64(1).F64(2).F64(0.5).F64(0.25)
                               .F64(0.75)
                               .I32(2)
                               .F64(0.5).F64(-0.25)
                               .b;
    EXPECT_EQ(Save(style), expected);
    KtLineStyle back;
    // Reads the bytes laid out by hand and not the saved ones, so an error made alike in saving
    // and loading would still show.
    EXPECT_EQ(Load(back, expected), 0u);
    EXPECT_EQ(back.fileName(), "Garden.lin");
    EXPECT_EQ(back.description(), "Hedge");
    EXPECT_DOUBLE_EQ(back.origin().y, 2);
    EXPECT_DOUBLE_EQ(back.delta().x, 0.5);
    EXPECT_EQ(back.segmentCount(), 2);
    EXPECT_DOUBLE_EQ(back.segment(1), -0.25);
}

// Segments past the twelfth are read and dropped. If they were left in the stream, the next record
// would start in the middle of this one; the four bytes left over are the number written after it.
TEST(KtLineStyleTest, RecordOfFourteenSegmentsKeepsTwelveAndReadsAll)
{
    Layout record;
    record.Str("").Str("").F64(0).F64(0).F64(0).F64(0).F64(99.0).I32(14);
    for (int i = 0; i < 14; ++i)
        record.F64(i + 1);
    record.I32(0x7777); // what follows the record
    KtLineStyle style;
    EXPECT_EQ(Load(style, record.b), 4u);
    EXPECT_EQ(style.segmentCount(), 12);
    EXPECT_DOUBLE_EQ(style.segment(11), 12.0);
    // The loop length is the stored one.
    EXPECT_DOUBLE_EQ(style.loopLength(), 99.0);
}

TEST(KtLineStyleTest, BadRecordsThrowWithoutAllocating)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Only the loop length and the count vary, so a case fails for the reason it names. The auto
    // return type makes this a copy of the layout; a reference would point to a temporary that is
    // already gone.
    auto head = [](double loop, int64_t count) {
        return Layout().Str("").Str("").F64(0).F64(0).F64(0).F64(0).F64(loop).I32(count);
    };
    const Case cases[] = {
        {"count -1", head(1, -1).b},
        {"count 13 with one value", head(1, 13).F64(1).b},
        {"count 2^31", head(1, int64_t(1) << 31).b},
        {"count 0xFFFFFFFF", head(1, 0xFFFFFFFF).b},
        {"loop NaN", head(nan, 0).b},
        {"loop +inf", head(inf, 0).b},
        {"segment -inf", head(1, 2).F64(1).F64(-inf).b},
        {"origin NaN", Layout().Str("").Str("").F64(nan).F64(0).b},
        {"cut in a string", Bytes{9, 'a'}},
    };
    for (const Case& c : cases) {
        KtLineStyle style;
        // Only this exception type passes. An attempt to reserve room for a count of 2^31 could
        // end in an allocation error instead, which would fail the test.
        EXPECT_THROW(Load(style, c.bytes), PfArchiveError) << c.what;
    }
}

// Unlike a line style, a family without segments is valid, as a continuous line. What it needs is
// a delta with a y part, the spacing between its lines; {1, 0} would lay them on top of one
// another. Segments, where there are any, must add up to more than 0.
TEST(KtHatchLineTest, FamiliesNeedASpacingAndARepeat)
{
    KtHatchLine continuous;
    continuous.setDelta({0, 0.125});
    EXPECT_TRUE(continuous.isValid());
    KtHatchLine flat;
    flat.setDelta({1, 0});
    EXPECT_FALSE(flat.isValid());
    KtHatchLine dotted;
    dotted.setDelta({0, 1});
    dotted.setSegment(0, 0);
    dotted.setSegment(1, 0);
    EXPECT_FALSE(dotted.isValid());
    dotted.setSegment(1, -0.1);
    EXPECT_TRUE(dotted.isValid());
}

TEST(KtHatchPatternTest, LinePatternRecordIsTheFamiliesAfterTheHead)
{
    KtHatchPattern pattern;
    pattern.setName("Brick");
    pattern.setDescription("Running bond");
    pattern.setFileName("Garden.pat");
    pattern.setACADHatch(1);
    auto* line = new KtHatchLine;
    line->setAngle(KtGeAngle(0.5));
    line->setDelta({0, 0.25});
    line->setSegment(0, 1);
    line->setSegment(1, -1);
    pattern.AddHatchLine(line);
    // Here the description comes before the file name, the other way round than in a line style.
    // After the flag and the number of families, each family is a line style record followed by
    // its angle. No picture size is written when there are families.
    const Bytes expected = Layout()
                               .Str("Brick").Str("Running bond").Str("Garden.pat")
                               .I32(1).I32(1)
                               .Str("").Str("").F64(0).F64(0).F64(0).F64(0.25).F64(2).I32(2).F64(1).F64(-1)
                               .F64(0.5)
                               .b;
    EXPECT_EQ(Save(pattern), expected);
    KtHatchPattern back;
    EXPECT_EQ(Load(back, expected), 0u);
    EXPECT_EQ(back.name(), "Brick");
    EXPECT_EQ(back.isACADHatch(), 1);
    ASSERT_EQ(back.hatchLineCount(), 1);
    EXPECT_DOUBLE_EQ(double(back.hatchLinePtr(0)->angle()), 0.5);
    EXPECT_TRUE(back.isValid());
    EXPECT_FALSE(back.isBitmap());
}

TEST(KtHatchPatternTest, TheRecordCountsTheFamiliesHeldWhateverTheCountWasSetTo)
{
    // A count set past or short of the families would write a record that
    // reads families that are not there, or leaves some behind.
    for (const int count : {0, 1, 5}) {
        KtHatchPattern pattern;
        pattern.setName("Brick");
        for (int f = 0; f < 2; ++f) {
            auto* line = new KtHatchLine;
            // The spacings 0.25 and 0.5 tell the two families apart, so a lost or doubled one
            // shows up in the bytes.
            line->setDelta({0, 0.25 * (f + 1)});
            pattern.AddHatchLine(line);
        }
        pattern.setHatchLineCount(count);
        // A continuous family: loop length 0, no segments, and the angle 0 at the end.
        Bytes family = Layout().Str("").Str("").F64(0).F64(0).F64(0).F64(0.25).F64(0).I32(0).F64(0).b;
        Layout expected;
        expected.Str("Brick").Str("").Str("").I32(0).I32(2).Raw(family);
        family = Layout().Str("").Str("").F64(0).F64(0).F64(0).F64(0.5).F64(0).I32(0).F64(0).b;
        expected.Raw(family);
        const Bytes record = Save(pattern);
        EXPECT_EQ(record, expected.b) << count;
        KtHatchPattern back;
        EXPECT_EQ(Load(back, record), 0u) << count;
        ASSERT_EQ(back.hatchLineCount(), 2) << count;
        EXPECT_DOUBLE_EQ(back.hatchLinePtr(1)->delta().y, 0.5) << count;
    }
}

TEST(KtHatchPatternTest, APictureBlockThatHoldsNoBitmapIsWrittenBackAsItCame)
{
    // Seven bytes that begin like a header and hold no bitmap.
    const Bytes block = {40, 0, 0, 0, 1, 2, 3};
    // With 0 families the record goes on with the size of the picture block and its bytes.
    const Bytes record = Layout().Str("Brick.bmp").Str("/p/Brick.bmp").Str("Brick.bmp").I32(0).I32(0).I32(7).Raw(block).b;
    KtHatchPattern pattern;
    EXPECT_EQ(Load(pattern, record), 0u);
    EXPECT_EQ(pattern.bitmap().GetDib(), nullptr);
    EXPECT_EQ(pattern.isBitmap(), 0);
    // The block is kept as raw bytes beside the bitmap, so saving does not depend on whether it
    // could be read as a picture.
    EXPECT_EQ(Save(pattern), record);
}

TEST(KtHatchPatternTest, PicturePatternKeepsItsBytes)
{
    // A 1 × 1 24-bit bitmap: the 40-byte header, no colours, one padded row.
    const Bytes dib = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x20, 0x30, 0};
    // 40 header bytes and one row of 3 bytes padded to 4 make the 44.
    const Bytes record = Layout().Str("Brick.bmp").Str("/p/Brick.bmp").Str("Brick.bmp").I32(0).I32(0).I32(44).Raw(dib).b;
    KtHatchPattern pattern;
    EXPECT_EQ(Load(pattern, record), 0u);
    const KtDib held = pattern.bitmap().GetDib();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, dib);
    // The row holds blue 0x10, green 0x20 and red 0x30. A COLORREF has blue in its highest colour
    // byte, hence 0x102030.
    EXPECT_EQ(pattern.bitmap().ColorAtPosition(0, 0), 0x102030u);
    EXPECT_EQ(Save(pattern), record);
    // Validity is about families, and a picture pattern has none.
    EXPECT_FALSE(pattern.isValid());
}

TEST(KtHatchPatternTest, APictureWithBytesAfterItsRowsIsWrittenBackWhole)
{
    // The 1 x 1 24-bit bitmap above, then three bytes the bitmap does not
    // use: the picture is read, and the block goes back as it came.
    const Bytes dib = {40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 4, 0, 0, 0,
                       0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0x20, 0x30, 0, 7, 8, 9};
    // The size 47 is the 44 bytes of the bitmap and the three after it. Writing back only what the
    // bitmap uses would shorten the record.
    const Bytes record = Layout().Str("Brick.bmp").Str("/p/Brick.bmp").Str("Brick.bmp").I32(0).I32(0).I32(47).Raw(dib).b;
    KtHatchPattern pattern;
    EXPECT_EQ(Load(pattern, record), 0u);
    ASSERT_NE(pattern.bitmap().GetDib(), nullptr);
    EXPECT_EQ(pattern.bitmap().ColorAtPosition(0, 0), 0x102030u);
    EXPECT_EQ(Save(pattern), record);
}

TEST(KtHatchPatternTest, PatternWithoutFamiliesOrPictureIsNeither)
{
    KtHatchPattern pattern;
    pattern.setName("Empty");
    // The path leads to no picture, so the pattern has neither families nor a bitmap, and the
    // record below shows its description and file name still empty.
    pattern.setBitmap("/nowhere/Brick.bmp");
    EXPECT_FALSE(pattern.isBitmap());
    EXPECT_FALSE(pattern.isValid());
    // A picture that did not load is written with size 0.
    EXPECT_EQ(Save(pattern), Layout().Str("Empty").Str("").Str("").I32(0).I32(0).I32(0).b);
}

TEST(KtHatchPatternTest, FamiliesOutsideTheArrayAreRefused)
{
    KtHatchPattern pattern;
    EXPECT_THROW(pattern.hatchLinePtr(0), std::invalid_argument);
    pattern.AddHatchLine(new KtHatchLine);
    EXPECT_NO_THROW(pattern.hatchLinePtr(0));
    EXPECT_THROW(pattern.hatchLinePtr(1), std::invalid_argument);
    // A negative index needs its own refusal, since it is also below the count.
    EXPECT_THROW(pattern.hatchLinePtr(-1), std::invalid_argument);
    KtHatchLine replaced;
    // Replacing is bound by the same range as reading: with one family held, index 1 is refused
    // and does not append.
    EXPECT_THROW(pattern.setHatchLine(1, &replaced), std::invalid_argument);
    // Turning it into a picture pattern drops its families.
    pattern.setBitmap("x.bmp");
    // The families go although no picture is loaded here, so index 0, valid a moment ago, is
    // refused again.
    EXPECT_EQ(pattern.hatchLineCount(), 0);
    EXPECT_THROW(pattern.hatchLinePtr(0), std::invalid_argument);
}

TEST(KtHatchPatternTest, BadRecordsThrowWithoutAllocating)
{
    auto head = [](int64_t families) { return Layout().Str("P").Str("").Str("").I32(0).I32(families); };
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Both the number of families and the picture size are checked against what the stream still
    // holds: three families with no bytes after them, or ten picture bytes of which two follow. In
    // the last case the family is sound up to its angle, so the NaN alone must cause the refusal.
    const Case cases[] = {
        {"families -1", head(-1).b},
        {"families 2^31", head(int64_t(1) << 31).b},
        {"families past the end", head(3).b},
        {"picture 0xFFFFFFFF", head(0).I32(0xFFFFFFFF).b},
        {"picture past the end", head(0).I32(10).Raw({1, 2}).b},
        {"family angle NaN", head(1).Str("").Str("").F64(0).F64(0).F64(0).F64(1).F64(0).I32(0)
                                 .F64(std::numeric_limits<double>::quiet_NaN()).b},
    };
    for (const Case& c : cases) {
        KtHatchPattern pattern;
        EXPECT_THROW(Load(pattern, c.bytes), PfArchiveError) << c.what;
    }
}

} // namespace
