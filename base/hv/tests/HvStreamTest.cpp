// The stream's base halves: fixed file widths, the string forms, short reads that throw, buffering and positions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "platform/PfFile.h"
#include "platform/PfGdiTypes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The base halves with the geometry operations left out: they belong to the
// drawing core's writer and reader.
class TestSave : public HvSave {
public:
    using HvSave::HvSave;
    void WritePoint2d(const AcGePoint2d&) override { Unused(); }
    void WritePoint3d(const AcGePoint3d&) override { Unused(); }
    void WriteVector2d(const AcGeVector2d&) override { Unused(); }
    void WriteVector3d(const AcGeVector3d&) override { Unused(); }
    void WriteScale2d(const AcGeScale2d&) override { Unused(); }
    void WriteScale3d(const AcGeScale3d&) override { Unused(); }
    void WriteSize2d(const KtGeSize2d&) override { Unused(); }
    void WriteBox2d(const KtGeBox2d&) override { Unused(); }
    void WriteBox3d(const KtGeBox3d&) override { Unused(); }
    void WriteMatrix2d(const AcGeMatrix2d&) override { Unused(); }
    void WriteMatrix3d(const AcGeMatrix3d&) override { Unused(); }
    void WriteExtent(const KtGeExtent&) override { Unused(); }
    void WriteAngle(const KtGeAngle&) override { Unused(); }
    void WriteInstance(const KtGeInstance&) override { Unused(); }
    void WriteVertex(const KtGeVertex&) override { Unused(); }

private:
    // Every geometry override ends here. std::logic_error does not match the PfArchiveError
    // handlers in the tests below, so a stray geometry call fails its test instead of passing for
    // a damaged stream.
    [[noreturn]] static void Unused() { throw std::logic_error("geometry operation in a base test"); }
};

// The using-declaration for ReadString makes the base's overloads public here, whatever their
// access in HvLoad. The tests use three: one returns the text, one fills a std::string and one
// fills a char buffer of a given size.
class TestLoad : public HvLoad {
public:
    using HvLoad::HvLoad;
    using HvLoad::ReadString;
    void ReadPoint2d(AcGePoint2d&) override { Unused(); }
    void ReadPoint3d(AcGePoint3d&) override { Unused(); }
    void ReadVector2d(AcGeVector2d&) override { Unused(); }
    void ReadVector3d(AcGeVector3d&) override { Unused(); }
    void ReadScale2d(AcGeScale2d&) override { Unused(); }
    void ReadScale3d(AcGeScale3d&) override { Unused(); }
    void ReadSize2d(KtGeSize2d&) override { Unused(); }
    void ReadBox2d(KtGeBox2d&) override { Unused(); }
    void ReadBox3d(KtGeBox3d&) override { Unused(); }
    void ReadMatrix2d(AcGeMatrix2d&) override { Unused(); }
    void ReadMatrix3d(AcGeMatrix3d&) override { Unused(); }
    void ReadExtent(KtGeExtent&) override { Unused(); }
    void ReadAngle(KtGeAngle&) override { Unused(); }
    void ReadInstance(KtGeInstance&) override { Unused(); }
    void ReadVertex(KtGeVertex&) override { Unused(); }

private:
    [[noreturn]] static void Unused() { throw std::logic_error("geometry operation in a base test"); }
};

// Runs write on a fresh writer over a memory file and returns the bytes that arrived there. The
// writer is gone before the data is taken, so nothing can be added to it afterwards.
template <class F> Bytes Written(F write)
{
    PfMemFile file;
    {
        TestSave save(&file);
        write(save);
        // Small writes stay in the writer's buffer until a flush, so the bytes must be pushed out
        // before GetData looks at the file.
        save.Flush();
    }
    return file.GetData();
}

// n must not exceed all.size(), since the iterator arithmetic is unchecked. The caller asserts the
// total size first.
Bytes Prefix(const Bytes& all, std::size_t n) { return Bytes(all.begin(), all.begin() + n); }

} // namespace

TEST(HvSave, ScalarsTakeTheirFileWidthsLittleEndian)
{
    struct Row {
        const char* name;
        void (*write)(HvSave&);
        Bytes bytes;
    };
    // Negative values are stored in two's complement: -2 as a short is FFFE, so FE comes first.
    // The double 1.0 has the bits 3FF0000000000000, which puts F0 3F last. Longs take four bytes
    // even where the platform's long has eight.
    const Row rows[] = {
        {"byte", [](HvSave& s) { s.WriteByte(0xAB); }, {0xAB}},
        {"char", [](HvSave& s) { s.WriteChar('A'); }, {0x41}},
        {"short", [](HvSave& s) { s.WriteShort(-2); }, {0xFE, 0xFF}},
        {"ushort", [](HvSave& s) { s.WriteUShort(0x1234); }, {0x34, 0x12}},
        {"int", [](HvSave& s) { s.WriteInt(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"uint", [](HvSave& s) { s.WriteUInt(0x01020304); }, {4, 3, 2, 1}},
        {"long is 32 bits", [](HvSave& s) { s.WriteLong(0x7FFFFFFF); }, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"ulong is 32 bits", [](HvSave& s) { s.WriteULong(0x80000000u); }, {0, 0, 0, 0x80}},
        {"double 1.0", [](HvSave& s) { s.WriteDouble(1.0); }, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}},
        {"point", [](HvSave& s) { s.WritePoint(tagPOINT{1, -1}); }, {1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"size", [](HvSave& s) { s.WriteSize(tagSIZE{2, 3}); }, {2, 0, 0, 0, 3, 0, 0, 0}},
        {"rect", [](HvSave& s) { s.WriteRect(tagRECT{1, 2, 3, 4}); },
         {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Written(row.write), row.bytes) << row.name;
}

TEST(HvLoad, ScalarsReadBackWhatWasWritten)
{
    // The values expose a wrong width or sign: 60000 does not fit a signed short, -70000 needs
    // more than 16 bits and 4000000000 does not fit a signed int. -0.125 is exact in binary, so it
    // can be compared with plain equality.
    PfMemFile file(Written([](HvSave& s) {
        s.WriteByte(7);
        s.WriteShort(-300);
        s.WriteUShort(60000);
        s.WriteInt(-70000);
        s.WriteULong(4000000000u);
        s.WriteDouble(-0.125);
        s.WriteRect(tagRECT{-1, -2, 3, 4});
    }));
    TestLoad load(&file);
    // Scalars carry no type tag in the stream, so the reads must repeat the order and types of the
    // writes exactly.
    EXPECT_EQ(load.ReadByte(), 7);
    EXPECT_EQ(load.ReadShort(), -300);
    EXPECT_EQ(load.ReadUShort(), 60000);
    EXPECT_EQ(load.ReadInt(), -70000);
    std::uint32_t ul = 0;
    load.ReadULong(ul);
    EXPECT_EQ(ul, 4000000000u);
    EXPECT_EQ(load.ReadDouble(), -0.125);
    tagRECT r;
    load.ReadRect(r);
    EXPECT_EQ(r.left, -1);
    EXPECT_EQ(r.bottom, 4);
    // The writes add up to 37 bytes (1+2+2+4+4+8+16). Nothing left over shows that the reads used
    // the same widths.
    EXPECT_EQ(load.BytesLeft(), 0u);
}

// Length prefixes of single-byte texts, at each change of form.
TEST(HvSave, StringPrefixChangesFormAt255And65534)
{
    struct Row {
        std::size_t length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. From 255 on, FF announces a 16-bit length, and FF FFFF a
    // 32-bit one. The 16-bit form stops at 65533 because 65534 is FFFE, which after FF is the mark
    // of a UTF-16 text. 70000 is 0x11170, stored as 70 11 01 00.
    const Row rows[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    for (const Row& row : rows) {
        std::string text(row.length, 'x');
        Bytes bytes = Written([&](HvSave& s) { s.WriteString(text); });
        // This has to be an ASSERT: with fewer bytes than the prefix, the Prefix call below would
        // run past the end of the vector.
        ASSERT_EQ(bytes.size(), row.prefix.size() + row.length) << row.length;
        EXPECT_EQ(Prefix(bytes, row.prefix.size()), row.prefix) << row.length;
        PfMemFile file(bytes);
        TestLoad load(&file);
        EXPECT_EQ(load.ReadString(), text) << row.length;
        EXPECT_EQ(load.BytesLeft(), 0u);
    }
}

TEST(HvSave, TextWindows1252HoldsIsSingleByteAnyOtherUtf16)
{
    struct Row {
        const char* name;
        std::string utf8;
        Bytes bytes;
    };
    // One character outside Windows-1252 turns the whole text into UTF-16, the plain 'a' included.
    // The length after the FF FE FF mark counts 16-bit units, not characters or bytes: U+1F331 is
    // one character but two units, D83C DF31, so its length is 2.
    const Row rows[] = {
        {"ascii", "Ab", {0x02, 'A', 'b'}},
        {"euro and e acute", "\xE2\x82\xAC\xC3\xA9", {0x02, 0x80, 0xE9}},
        {"omega", "\xCE\xA9", {0xFF, 0xFE, 0xFF, 0x01, 0xA9, 0x03}},
        {"ascii and a han character", "a\xE6\xB0\xB4", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 0x34, 0x6C}},
        {"astral character as a surrogate pair", "\xF0\x9F\x8C\xB1",
         {0xFF, 0xFE, 0xFF, 0x02, 0x3C, 0xD8, 0x31, 0xDF}},
    };
    for (const Row& row : rows) {
        Bytes bytes = Written([&](HvSave& s) { s.WriteString(row.utf8); });
        EXPECT_EQ(bytes, row.bytes) << row.name;
        PfMemFile file(bytes);
        TestLoad load(&file);
        // Callers pass and receive UTF-8 in both cases; the encoding chosen for the file must not
        // show in the result.
        EXPECT_EQ(load.ReadString(), row.utf8) << row.name;
    }
}

TEST(HvLoad, AcceptsTheUtf16FormWithLongLengths)
{
    // 300 units: FF FFFE, then FF and a 16-bit length.
    Bytes bytes = {0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01};
    // The record is built by hand because the writer would store this ASCII text single-byte. The
    // reader has to take UTF-16 even for text that did not need it. The length 300 is 0x012C, and
    // 600 bytes of text follow.
    for (int i = 0; i < 300; ++i) {
        bytes.push_back('z');
        bytes.push_back(0);
    }
    PfMemFile file(bytes);
    TestLoad load(&file);
    EXPECT_EQ(load.ReadString(), std::string(300, 'z'));
}

TEST(HvLoad, NullCStringWritesTheEmptyText)
{
    // The cast picks the const char* overload. A null pointer is stored as length 0, so after
    // reading it cannot be told from an empty text.
    EXPECT_EQ(Written([](HvSave& s) { s.WriteString(static_cast<const char*>(nullptr)); }), Bytes{0x00});
}

TEST(HvLoad, ShortTypedReadThrowsEndOfFileAndKeepsTheTarget)
{
    PfMemFile file(Bytes{1, 2, 3});
    TestLoad load(&file);
    // Copying the three available bytes straight into the target would change this value, so
    // finding 42 afterwards shows that a failed read leaves the target alone.
    std::int32_t value = 42;
    try {
        load.ReadInt(value);
        FAIL() << "a three-byte integer was accepted";
    } catch (const PfArchiveError& e) {
        EXPECT_EQ(e.GetCause(), PfArchiveCause::EndOfFile);
    }
    EXPECT_EQ(value, 42);
}

// Unlike the typed reads, a raw read past the end is no error: the caller must compare the
// returned count with what it asked for. At the end of the data the answer is 0 and the position
// stays put.
TEST(HvLoad, ReadBytesAnswersTheShortCountWithoutThrowing)
{
    PfMemFile file(Bytes{1, 2, 3});
    TestLoad load(&file);
    // The nines show which elements were written: out[2] takes the last byte of the file, and
    // out[3] must keep its 9.
    std::uint8_t out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(load.ReadBytes(out, 8), 3u);
    EXPECT_EQ(out[2], 3);
    EXPECT_EQ(out[3], 9);
    EXPECT_EQ(load.ReadBytes(out, 8), 0u);
    EXPECT_EQ(load.GetPosition(), 3u);
}

TEST(HvLoad, DamagedStringsThrowEndOfFileBeforeAllocating)
{
    struct Row {
        const char* name;
        Bytes bytes;
    };
    // A length has to be checked against the bytes left before the text is given room: the second
    // row would otherwise ask for 2 GiB with one byte remaining. The third row's 64-bit length is
    // 2^63-1. The odd-length row promises two units, four bytes, but holds only three.
    const Row rows[] = {
        {"length past the end", {0x05, 'a', 'b'}},
        {"32-bit length 2^31", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 'a'}},
        {"prefix FF FFFF FFFFFFFF and a huge 64-bit length",
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"prefix FF FFFF FFFFFFFF cut short", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"odd-length UTF-16", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0x00, 'b'}},
        {"UTF-16 mark without a length", {0xFF, 0xFE, 0xFF}},
        {"prefix byte alone", {0xFF}},
    };
    for (const Row& row : rows) {
        PfMemFile file(row.bytes);
        TestLoad load(&file);
        std::string text = "kept";
        try {
            load.ReadString(text);
            // ADD_FAILURE does not leave the test as FAIL would, so the check of the target and
            // the remaining rows still run.
            ADD_FAILURE() << row.name << " was accepted";
        } catch (const PfArchiveError& e) {
            EXPECT_EQ(e.GetCause(), PfArchiveCause::EndOfFile) << row.name;
        }
        // A failed read must also leave the caller's string as it was, neither cleared nor partly
        // filled.
        EXPECT_EQ(text, "kept") << row.name;
    }
}

TEST(HvLoad, BufferFormCutsAtACharacterBoundary)
{
    // "aé€" in UTF-8 is 61 C3A9 E282AC; the stream holds it single-byte.
    struct Row {
        std::size_t size;
        const char* expect;
    };
    // The size includes the terminator. With size 3 two bytes are usable, but "a" and half of C3
    // A9 would split the letter, so only "a" is kept. Size 6 leaves five, one short of the six the
    // full text needs, so the euro sign is dropped whole. Size 7 holds everything.
    const Row rows[] = {{1, ""}, {2, "a"}, {3, "a"}, {4, "a\xC3\xA9"}, {6, "a\xC3\xA9"}, {7, "a\xC3\xA9\xE2\x82\xAC"}};
    for (const Row& row : rows) {
        PfMemFile file(Written([](HvSave& s) {
            s.WriteString("a\xC3\xA9\xE2\x82\xAC");
            s.WriteByte(0x5A);
        }));
        TestLoad load(&file);
        char buffer[16];
        // With no zero in the buffer beforehand, the terminator that EXPECT_STREQ finds must come
        // from ReadString.
        std::memset(buffer, '#', sizeof buffer);
        load.ReadString(buffer, row.size);
        EXPECT_STREQ(buffer, row.expect) << row.size;
        // A text cut to fit the buffer must still be read to its end in the stream, or the next
        // field would start in the middle of it.
        EXPECT_EQ(load.ReadByte(), 0x5A) << "the whole string is consumed";
    }
}

TEST(HvSave, BufferedWritesReachTheFileInOrderAcrossTheBuffer)
{
    Bytes expect;
    PfMemFile file;
    {
        TestSave save(&file);
        for (std::uint32_t i = 0; i < 3000; ++i) {
            save.WriteUInt(i);
            for (int b = 0; b < 4; ++b)
                expect.push_back(static_cast<std::uint8_t>(i >> (8 * b)));
        }
        Bytes block(10000, 0x5C); // larger than the buffer: written straight through
        save.WriteBytes(block.data(), block.size());
        expect.insert(expect.end(), block.begin(), block.end());
        // The writer's position includes bytes that may still be buffered: 3000 integers and the
        // block make 22000. Seeking by 0 from the current place has to report the same number.
        EXPECT_EQ(save.GetPosition(), expect.size());
        EXPECT_EQ(save.Seek(0, PfSeekFrom::Current), expect.size());
    }
    EXPECT_EQ(file.GetData(), expect);

    file.SeekToBegin(); // a reader starts where its file stands
    TestLoad load(&file);
    for (std::uint32_t i = 0; i < 3000; ++i)
        ASSERT_EQ(load.ReadUInt(), i);
    Bytes back(10000);
    EXPECT_EQ(load.ReadBytes(back.data(), back.size()), back.size());
    EXPECT_EQ(back, Bytes(10000, 0x5C));
}

TEST(HvSave, ShortTextsKeepTheirFormOnEitherSideOfTheBuffersEnd)
{
    // Texts of every short length, ASCII and with a Windows-1252 letter
    // ("\xC3\xA9" in UTF-8, 0xE9 in the file), one after another, so that
    // some lie whole in the buffer and others cross its end on writing and
    // on reading.
    std::vector<std::string> texts;
    Bytes expect;
    // 254 is the longest text with a one-byte prefix, so the loop stops before the form changes.
    // Both series together fill 65279 bytes.
    for (std::size_t n = 0; n < 255; ++n) {
        std::string ascii;
        for (std::size_t i = 0; i < n; ++i)
            ascii.push_back(static_cast<char>('a' + i % 26));
        texts.push_back(ascii);
        expect.push_back(static_cast<std::uint8_t>(n));
        expect.insert(expect.end(), ascii.begin(), ascii.end());
        // With n at 0, n - 1 would wrap around, and the iterator range below would end before the
        // start of the string.
        if (n == 0)
            continue;
        // n characters, the last one the accented letter
        std::string accented = ascii.substr(0, n - 1) + "\xC3\xA9";
        // The prefix counts the characters stored in the file, not the UTF-8 bytes. For n = 3 the
        // text is "ab" and the accented letter, four bytes in memory but 03 61 62 E9 in the file.
        // At n = 254 it has 255 bytes in memory and must still get the short prefix.
        texts.push_back(accented);
        expect.push_back(static_cast<std::uint8_t>(n));
        expect.insert(expect.end(), ascii.begin(), ascii.begin() + static_cast<std::ptrdiff_t>(n - 1));
        expect.push_back(0xE9);
    }
    ASSERT_GT(expect.size(), 4 * HvArchive::kBufferSize); // the buffer's end is crossed many times
    Bytes bytes = Written([&](HvSave& s) {
        for (const std::string& t : texts)
            s.WriteString(t);
    });
    ASSERT_EQ(bytes, expect);

    PfMemFile file(bytes);
    TestLoad load(&file);
    for (const std::string& t : texts)
        ASSERT_EQ(load.ReadString(), t) << t.size();
    EXPECT_EQ(load.BytesLeft(), 0u);
    EXPECT_EQ(load.GetPosition(), bytes.size());
}

TEST(HvSave, MeasuringWriterCountsTheSameBytesAsTheRealOne)
{
    PfMemFile real;
    PfMemFile counter;
    TestSave save(&real, 0x2);
    save.SetEntityFlags(0x1000);
    save.SetVersion(412);
    auto record = [](HvSave& s) {
        s.WriteString(std::string(300, 'q'));
        s.WriteString("\xCE\xA9");
        s.WriteInt(5);
    };
    // The new writer takes over version and entity flags as they stand now, so they must be set
    // before this line. The extra flags are added to the copied ones: 0x2 and 0x10 give 0x12.
    TestSave measure(save, &counter, 0x10);
    EXPECT_EQ(measure.GetSaveFlags(), 0x12u);
    EXPECT_EQ(measure.GetVersion(), 412);
    EXPECT_EQ(measure.GetEntityFlags(), 0x1000u);
    record(measure);
    measure.Flush();
    record(save);
    save.Flush();
    // Both files must hold 313 bytes: 303 for the long text with its prefix, 6 for the omega and 4
    // for the integer.
    EXPECT_EQ(counter.GetLength(), real.GetLength());
    EXPECT_EQ(counter.GetData(), real.GetData());
}

TEST(HvSave, CopyTakesTheSettingsAndNeverTheFile)
{
    PfMemFile file;
    TestSave save(&file, 0x4);
    save.SetVersion(401);
    TestSave copy(save);
    EXPECT_EQ(copy.GetArchiveFile(), nullptr);
    EXPECT_EQ(copy.GetSaveFlags(), 0x4u);
    EXPECT_EQ(copy.GetVersion(), 401);
    // Writing without a file succeeds because the byte only goes into the buffer. The missing file
    // is noticed at the flush.
    copy.WriteByte(1);
    EXPECT_THROW(copy.Flush(), PfFileException);

    PfMemFile other;
    TestSave assigned(&other);
    // Assignment replaces the settings but leaves the target's own file attached, so later writes
    // still go to other.
    assigned = save;
    EXPECT_EQ(assigned.GetArchiveFile(), &other);
    EXPECT_EQ(assigned.GetVersion(), 401);
}

TEST(HvLoad, FileStandsAtTheLogicalPositionAfterGetFileAndAfterTheReader)
{
    Bytes data(10000);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    PfMemFile file(data);
    {
        TestLoad load(&file);
        EXPECT_EQ(load.ReadByte(), 0);
        EXPECT_EQ(load.GetFile()->GetPosition(), 1u); // read-ahead given back
        std::uint8_t b;
        file.Read(&b, 1); // a caller reading the file directly
        EXPECT_EQ(b, 1);
        // After GetFile the file's own position counts: the byte read directly from it moves the
        // reader on as well, and the next ReadByte continues with byte 2.
        EXPECT_EQ(load.GetPosition(), 2u);
        EXPECT_EQ(load.ReadByte(), 2);
        EXPECT_DOUBLE_EQ(load.GetPercentRead(), 3.0 / 10000.0 * 100.0);
        EXPECT_EQ(load.Seek(-1, PfSeekFrom::End), 9999u);
        // The data repeats every 256 bytes, so the last one, at 9999, holds 15.
        EXPECT_EQ(load.ReadByte(), static_cast<std::uint8_t>(9999));
        load.Seek(100, PfSeekFrom::Begin);
        load.ReadByte();
    }
    // The reader may have buffered far more than it handed out. On destruction it puts the file
    // back to the logical position, 100 plus the one byte read.
    EXPECT_EQ(file.GetPosition(), 101u);
}

TEST(HvLoad, CheckCountRefusesWhatTheBytesLeftCannotHold)
{
    PfMemFile file(Bytes(64));
    TestLoad load(&file);
    // Eight items of eight bytes fill the 64 bytes exactly and are accepted; nine would need 72.
    // The product must not overflow either: 2^31 times 24 is 0 in 32-bit arithmetic and would then
    // seem to fit.
    EXPECT_NO_THROW(load.CheckCount(8, 8, "points"));
    EXPECT_THROW(load.CheckCount(9, 8, "points"), PfArchiveError);
    EXPECT_THROW(load.CheckCount(std::uint64_t(1) << 31, 24, "points"), PfArchiveError);
    EXPECT_THROW(load.CheckCount(UINT64_MAX, 1, "bytes"), PfArchiveError);
}

TEST(HvLoad, SettingsStartAtTheCurrentVersion)
{
    PfMemFile file;
    TestLoad load(&file, 0x4);
    EXPECT_EQ(load.Version(), 415);
    EXPECT_EQ(load.GetLoadFlags(), 0x4u);
    EXPECT_FALSE(load.Is3d());
    load.SetEntityFlags(HvArchive::kEntityFlag3d);
    EXPECT_TRUE(load.Is3d());
    // An empty file gives 0 percent rather than 0 divided by 0, whose NaN would fail this
    // comparison.
    EXPECT_EQ(load.GetPercentRead(), 0.0);
}

TEST(HvLoad, VersionTextsReadTheSameInEveryLocale)
{
    struct Row {
        const char* text;
        double value;
    };
    // Parsing skips leading blanks, takes the number at the front and ignores the rest. Only the
    // point separates decimals, so "18,5" ends at the comma and gives 18, even where the locale
    // writes decimals with a comma. Text without a number gives 0 and does not throw.
    const Row rows[] = {{"18.0", 18.0}, {"18.2", 18.2}, {" 17.5 Build 3", 17.5}, {"415", 415.0},
                        {"", 0.0},      {"abc", 0.0},   {"18,5", 18.0},          {"-", 0.0}};
    for (const Row& row : rows)
        EXPECT_EQ(HvLoad::ParseVersionText(row.text), row.value) << row.text;
    PfMemFile file;
    TestLoad load(&file);
    // The first text is parsed into the number that ProductVersion returns, while the build text
    // comes back as it was given.
    load.SetHeaderTexts("18.0", "1234", "04/17/2012");
    EXPECT_EQ(load.ProductVersion(), 18.0);
    EXPECT_EQ(load.BuildText(), "1234");
}
