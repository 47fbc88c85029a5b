// Data streams by handle: files and memory blocks read and written through one table of handles, with the statuses callers compare with.
#include "core/util/CAD_Buf.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/hv/HvFile.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// The upper half is the message id. The flags 0x9970 add up from CADMSG_BOX, CADMSG_MACRO, the
// fatal kind 9, CADMSG_SHOWN, CADMSG_ERROR and CADMSG_WARNING, so the status says that the user
// has already seen the message.
constexpr KtStatus kOutOfMemory = (9257u << 16) | 0x9970;

// Gives each test a fresh table of handles, which is why tests can expect the first stream they
// open to be handle 1.
class CAD_Buf : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
    }
    void TearDown() override
    {
        // Some tests have already called CAD_BufTerm themselves, so this may be the second call in
        // a row. It comes before the base class takes down what the streams run on.
        CAD_BufTerm();
        KtUtilTest::TearDown();
    }

    std::string Path(const char* name) const { return m_folder + "/" + name; }

    // The small default buffer makes even short files go through several refills.
    int OpenRead(const std::string& path, uint32_t bufferSize = 8)
    {
        int h = -1;
        EXPECT_EQ(CAD_BufOpen(kBufKindFile | kBufRead, 0, bufferSize, path.c_str(), &h), KT_STATUS_OK);
        return h;
    }
    int OpenMemory(uint32_t initial, uint32_t step)
    {
        int h = -1;
        // The cast selects the overload that takes a path; a bare nullptr would also fit the one
        // that takes a file object.
        EXPECT_EQ(CAD_BufOpen(kBufKindMemory, initial, step, static_cast<const char*>(nullptr), &h), KT_STATUS_OK);
        return h;
    }
    // A memory stream holding bytes, positioned at its start.
    int MemoryWith(const std::string& bytes)
    {
        const int h = OpenMemory(16, 64);
        EXPECT_EQ(CAD_BufWrite(h, bytes.data(), uint32_t(bytes.size())), KT_STATUS_OK);
        // Writing leaves the position behind the last byte, so the stream is sent back to the
        // start for the reads that follow.
        EXPECT_EQ(CAD_BufSeek(h, 0, 0), KT_STATUS_OK);
        return h;
    }
    // Every line and status until the end, as "text|ok" or "text|end".
    static std::vector<std::string> Lines(int h, size_t size)
    {
        std::vector<std::string> lines;
        std::vector<char> buffer(size + 1, 'X');
        // The limit ends the loop if a faulty reader never reports the end.
        for (int guard = 0; guard < 100; ++guard) {
            const KtStatus s = CAD_BufReadLine(h, size ? buffer.data() : nullptr, size);
            // The text is recorded together with the end status too, because a last line without a
            // line end arrives with kBufEnd: "a\nb" gives "a|ok" and "b|end".
            lines.push_back((size ? std::string(buffer.data()) : std::string()) + (s == KT_STATUS_OK ? "|ok" : s == kBufEnd ? "|end" : "|?"));
            if (s != KT_STATUS_OK)
                break;
        }
        return lines;
    }
};

TEST_F(CAD_Buf, StatusesAreTheMessagesCallersCompareWith)
{
    // The low halves are the two flag words of KtStatus.h: 0x1610 is kMsgWarning, used for the end
    // of data and the double unget, and 0x9820 is kMsgErrorBox for the other three.
    EXPECT_EQ(kBufEnd, 0x22101610u);
    EXPECT_EQ(kBufWriteFailed, 0x22259820u);
    EXPECT_EQ(kBufSeekFailed, 0x21F19820u);
    EXPECT_EQ(kBufDoubleUnget, 0x220E1610u);
    EXPECT_EQ(kBufBadHandle, 0x24049820u);
}

TEST_F(CAD_Buf, HandlesThatNameNoStreamAreRefused)
{
    const int open = OpenMemory(4, 4);
    int closed = OpenMemory(4, 4);
    ASSERT_EQ(CAD_BufClose(closed), KT_STATUS_OK);
    char c = 0;
    uint32_t size = 77;
    // Handle 0 is never given out and 64 lies just past the last one; the closed handle is in
    // range, but its slot is empty.
    for (int h : {0, 64, -1, 1000, closed}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(CAD_BufWrite(h, "a", 1), kBufBadHandle);
        EXPECT_EQ(CAD_BufRead(h, &c, 1), kBufBadHandle);
        EXPECT_EQ(CAD_BufSeek(h, 0, 0), kBufBadHandle);
        // Functions that return no status have their own sign of refusal: -1 for a character and 0
        // for a size.
        EXPECT_EQ(CAD_BufGetChar(h), -1);
        EXPECT_EQ(CAD_BufUngetChar(h, 'a'), kBufBadHandle);
        EXPECT_EQ(CAD_BufReadLine(h, &c, 1), kBufBadHandle);
        EXPECT_EQ(CAD_BufPrintf(h, "%d", 1), kBufBadHandle);
        EXPECT_EQ(CAD_BufWriteAt(h, 0, "a", 1), kBufBadHandle);
        EXPECT_EQ(CAD_BufGetInfo(h, &size, &size, &size), kBufBadHandle);
        EXPECT_EQ(CAD_BufGetSize(h), 0u);
        EXPECT_EQ(CAD_BufClose(h), kBufBadHandle);
    }
    // The value set at the start is still there, so a refused CAD_BufGetInfo writes to none of its
    // outputs.
    EXPECT_EQ(size, 77u);
    EXPECT_EQ(CAD_BufWrite(open, "a", 1), KT_STATUS_OK);
    CAD_BufTerm();
    EXPECT_EQ(CAD_BufWrite(open, "a", 1), kBufBadHandle); // no table at all
}

TEST_F(CAD_Buf, SixtyThreeStreamsFitTheTableAndASixtyFourthDoesNot)
{
    std::vector<int> handles;
    // 63 streams take the handles 1 to 63, which fills a table whose slot 0 stays unused.
    for (int i = 0; i < 63; ++i)
        handles.push_back(OpenMemory(1, 1));
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), 63);
    int h = -1;
    EXPECT_EQ(CAD_BufOpen(kBufKindMemory, 1, 1, static_cast<const char*>(nullptr), &h), kOutOfMemory);
    // Index 9 of the list holds handle 10, the one expected to be given out again below.
    ASSERT_EQ(CAD_BufClose(handles[9]), KT_STATUS_OK);
    EXPECT_EQ(OpenMemory(1, 1), 10); // the first free slot again
}

TEST_F(CAD_Buf, MemoryBlocksGrowByWholeSteps)
{
    struct Row {
        uint32_t initial, step, write, capacity;
    };
    // Capacity is the initial size plus as many whole steps as the data needs. For 317 bytes, 16 +
    // 3 * 100 = 316 is one short, so a fourth step makes 416. An exact fit does not grow, and a
    // step of 0 grows to just the size needed.
    for (const Row& r : {Row{16, 100, 20, 116}, Row{16, 100, 16, 16}, Row{16, 100, 317, 316 + 100},
             Row{0, 10, 1, 10}, Row{5, 0, 12, 12}}) {
        SCOPED_TRACE(r.write);
        const int h = OpenMemory(r.initial, r.step);
        const std::string bytes(r.write, 'm');
        ASSERT_EQ(CAD_BufWrite(h, bytes.data(), r.write), KT_STATUS_OK);
        uint32_t capacity = 0, size = 0, position = 0;
        ASSERT_EQ(CAD_BufGetInfo(h, &capacity, &size, &position), KT_STATUS_OK);
        EXPECT_EQ(capacity, r.capacity);
        EXPECT_EQ(size, r.write);
        EXPECT_EQ(position, r.write);
        CAD_BufClose(h);
    }
}

TEST_F(CAD_Buf, AMemoryBlockNeverGrowsPastOneGibibyte)
{
    // Growing by a step of 2^30 from 16 bytes would pass the limit.
    const int h = OpenMemory(16, 1u << 30);
    const std::string bytes(17, 'x');
    EXPECT_EQ(CAD_BufWrite(h, bytes.data(), 16), KT_STATUS_OK);
    // The 17th byte needs one more step, and 16 + 2^30 is over the limit. The refused write leaves
    // the 16 bytes as they were.
    EXPECT_EQ(CAD_BufWrite(h, bytes.data(), 1), kBufWriteFailed);
    EXPECT_EQ(CAD_BufGetSize(h), 16u);
    // So would a write at a position near 4 GiB.
    const int s = OpenMemory(0, 0);
    // The count alone must lead to the refusal, before a byte is copied, since the source holds
    // only 17 bytes.
    EXPECT_EQ(CAD_BufWrite(s, bytes.data(), 0xFFFFFFFFu), kBufWriteFailed);
    int refused = -1;
    EXPECT_EQ(CAD_BufOpen(kBufKindMemory, kBufMemoryLimit + 1, 1, static_cast<const char*>(nullptr), &refused), kOutOfMemory);
}

TEST_F(CAD_Buf, MemoryReadsAndSeeksStayInsideTheData)
{
    const int h = MemoryWith("0123456789");
    char out[8] = "-------";
    // Origin 2 counts from the end, so -4 in ten bytes leads to position 6.
    EXPECT_EQ(CAD_BufSeek(h, -4, 2), KT_STATUS_OK);
    EXPECT_EQ(CAD_BufRead(h, out, 4), KT_STATUS_OK);
    EXPECT_EQ(std::string(out, 4), "6789");
    std::memcpy(out, "-------", 8);
    EXPECT_EQ(CAD_BufRead(h, out, 4), kBufEnd); // at the end: nothing copied
    EXPECT_STREQ(out, "-------");
    EXPECT_EQ(CAD_BufSeek(h, 3, 0), KT_STATUS_OK);
    // From position 3 only seven bytes are left. A memory stream then copies none of them and does
    // not move; as a signed number this count would be negative.
    EXPECT_EQ(CAD_BufRead(h, out, 0x80000000u), kBufEnd); // 2^31 bytes asked
    EXPECT_STREQ(out, "-------");
    EXPECT_EQ(CAD_BufGetPosition(h), 3u);

    struct Seek {
        int32_t offset;
        int origin;
        KtStatus status;
        uint32_t position;
    };
    // The rows build on each other, each starting at the position the one before left. Origins 0,
    // 1 and 2 mean start, current position and end, and 7 is no origin. Position 10, just behind
    // the data, is allowed while 11 is not, and a failed seek does not move the stream.
    for (const Seek& s : {Seek{-1, 0, kBufSeekFailed, 3}, Seek{11, 0, kBufSeekFailed, 3}, Seek{10, 0, KT_STATUS_OK, 10},
             Seek{-10, 1, KT_STATUS_OK, 0}, Seek{-1, 1, kBufSeekFailed, 0}, Seek{1, 2, kBufSeekFailed, 0},
             Seek{-11, 2, kBufSeekFailed, 0}, Seek{-2, 2, KT_STATUS_OK, 8}, Seek{0, 7, kBufSeekFailed, 8}}) {
        SCOPED_TRACE(s.offset);
        EXPECT_EQ(CAD_BufSeek(h, s.offset, s.origin), s.status);
        EXPECT_EQ(CAD_BufGetPosition(h), s.position);
    }
    EXPECT_EQ(CAD_BufGetSize(h), 10u);
}

TEST_F(CAD_Buf, WriteAtReturnsToThePositionHeldBefore)
{
    const int h = MemoryWith("abcdef");
    ASSERT_EQ(CAD_BufSeek(h, 4, 0), KT_STATUS_OK);
    // Overwrites "bc" at offset 1 while the stream stands at 4.
    ASSERT_EQ(CAD_BufWriteAt(h, 1, "XY", 2), KT_STATUS_OK);
    EXPECT_EQ(CAD_BufGetPosition(h), 4u);
    // The block holds six bytes, so offset 7 would leave a gap. Offset 6 would be the end itself.
    EXPECT_EQ(CAD_BufWriteAt(h, 7, "Z", 1), kBufSeekFailed); // past the data
    std::vector<uint8_t> block;
    // With kBufKeepBlock the data is handed to the caller on closing, which shows here that the
    // refused "Z" left no trace.
    ASSERT_EQ(CAD_BufClose(h, kBufKeepBlock, &block), KT_STATUS_OK);
    EXPECT_EQ(std::string(block.begin(), block.end()), "aXYdef");
}

TEST_F(CAD_Buf, OnePushedBackCharacterComesFirst)
{
    const int h = MemoryWith("ab");
    EXPECT_EQ(CAD_BufGetChar(h), 'a');
    EXPECT_EQ(CAD_BufUngetChar(h, 'a'), KT_STATUS_OK);
    // There is room for one character only. The refused 'z' is lost and the 'a' pushed back before
    // it still comes next.
    EXPECT_EQ(CAD_BufUngetChar(h, 'z'), kBufDoubleUnget);
    EXPECT_EQ(CAD_BufGetChar(h), 'a');
    EXPECT_EQ(CAD_BufGetChar(h), 'b');
    EXPECT_EQ(CAD_BufGetChar(h), -1);
    // Pushing back works after the end was reached as well. The byte 0xFF must come out as data
    // and not be mistaken for the -1 that marks the end.
    EXPECT_EQ(CAD_BufUngetChar(h, 0xFF), KT_STATUS_OK);
    char c = 0;
    EXPECT_EQ(CAD_BufRead(h, &c, 1), KT_STATUS_OK);
    EXPECT_EQ(uint8_t(c), 0xFF);
}

TEST_F(CAD_Buf, LinesEndAtCrLfOrCrLf)
{
    struct Row {
        const char* name;
        std::string bytes;
        size_t size;
        std::vector<std::string> lines;
    };
    // A size of 4 leaves room for three characters and the terminator. Longer lines continue in
    // the next call, and a line end that directly follows a full buffer belongs to that line, so
    // "abc\r\nd" gives no empty line in between. Sizes 1 and 0 have no room for text, yet each
    // call still moves on, which keeps a reading loop from hanging.
    const Row rows[] = {
        {"crlf", "one\r\ntwo\r\n", 80, {"one|ok", "two|ok", "|end"}},
        {"lf and cr", "a\nb\rc\r\rd", 80, {"a|ok", "b|ok", "c|ok", "|ok", "d|end"}},
        {"lf cr is two ends", "a\n\rb", 80, {"a|ok", "|ok", "b|end"}},
        {"high bytes", "\xff\xfe\x80\n", 80, {"\xff\xfe\x80|ok", "|end"}},
        {"empty", "", 80, {"|end"}},
        {"long line over calls", "abcdefg\nh", 4, {"abc|ok", "def|ok", "g|ok", "h|end"}},
        {"full buffer then crlf", "abc\r\nd", 4, {"abc|ok", "d|end"}},
        {"full at the end", "abc", 4, {"abc|end"}},
        {"size 1 drops a character each call", "ab\n", 1, {"|ok", "|ok", "|ok", "|end"}},
        {"size 0 drops a character each call", "ab", 0, {"|ok", "|ok", "|end"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int h = MemoryWith(r.bytes);
        EXPECT_EQ(Lines(h, r.size), r.lines);
        CAD_BufClose(h);
        // The same bytes from a file with a buffer of 3 bytes (refills inside lines and line ends).
        std::string path = Path("lines.txt");
        PfTestWriteFile(path, r.bytes);
        // In pieces of three, "one\r\ntwo\r\n" is cut between the second CR and its LF, which must
        // still count as one line end.
        const int f = OpenRead(path, 3);
        EXPECT_EQ(Lines(f, r.size), r.lines);
        CAD_BufClose(f);
    }
}

TEST_F(CAD_Buf, FilesAreWrittenThroughTheBufferAndReadBack)
{
    const std::string path = Path("out.bin");
    int h = -1;
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite, 0, 5, path.c_str(), &h), KT_STATUS_OK);
    std::string expect;
    // The pieces are 0 to 6 bytes long against a buffer of 5, so empty writes, writes that fit and
    // writes larger than the buffer all occur.
    for (int i = 0; i < 40; ++i) {
        const std::string piece = std::string(size_t(i % 7), char('a' + i % 26));
        ASSERT_EQ(CAD_BufWrite(h, piece.data(), uint32_t(piece.size())), KT_STATUS_OK);
        expect += piece;
    }
    ASSERT_EQ(CAD_BufPrintf(h, "%s=%d\n", "n%s", 42), KT_STATUS_OK); // an argument is no format
    // The line feed of the format reaches the file as CR LF.
    expect += "n%s=42\r\n";
    // The position includes bytes that are still waiting in the buffer.
    EXPECT_EQ(CAD_BufGetPosition(h), expect.size());
    ASSERT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    EXPECT_EQ(PfTestReadFile(path), expect);

    h = OpenRead(path, 7);
    EXPECT_EQ(CAD_BufGetSize(h), expect.size());
    std::string back(expect.size(), '\0');
    // A first read of three bytes makes the next one start in the middle of the buffered bytes and
    // continue through many refills.
    ASSERT_EQ(CAD_BufRead(h, back.data(), 3), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufRead(h, back.data() + 3, uint32_t(back.size() - 3)), KT_STATUS_OK);
    EXPECT_EQ(back, expect);
    char more[4] = "";
    EXPECT_EQ(CAD_BufRead(h, more, 1), kBufEnd);
    // Seeks inside and outside the buffered bytes.
    for (int32_t at : {5, 6, 0, 100, 2}) {
        ASSERT_EQ(CAD_BufSeek(h, at, 0), KT_STATUS_OK);
        EXPECT_EQ(CAD_BufGetChar(h), uint8_t(expect[size_t(at)])) << at;
        EXPECT_EQ(CAD_BufGetPosition(h), uint32_t(at + 1));
    }
    // The last pass of the loop read the character at 2, so the stream stands at 3 and four back
    // would be -1.
    EXPECT_EQ(CAD_BufSeek(h, -4, 1), kBufSeekFailed); // before the start
    EXPECT_EQ(CAD_BufSeek(h, -2, 2), KT_STATUS_OK);
    EXPECT_EQ(CAD_BufGetChar(h), '\r');
    // Unlike a memory stream, a file stream accepts a position behind its data.
    EXPECT_EQ(CAD_BufSeek(h, 10, 2), KT_STATUS_OK); // past the end: reads end there
    EXPECT_EQ(CAD_BufGetChar(h), -1);
    EXPECT_EQ(CAD_BufRead(h, more, 2), kBufEnd);
}

TEST_F(CAD_Buf, AppendWritesAtTheEndAndTruncateReplaces)
{
    const std::string path = Path("log.txt");
    PfTestWriteFile(path, "old\n");
    int h = -1;
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite | kBufAppend, 0, 64, path.c_str(), &h), KT_STATUS_OK);
    // An appending stream counts what the file already holds, so both size and position start at
    // 4.
    EXPECT_EQ(CAD_BufGetSize(h), 4u);
    EXPECT_EQ(CAD_BufGetPosition(h), 4u);
    ASSERT_EQ(CAD_BufWrite(h, "new", 3), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    EXPECT_EQ(PfTestReadFile(path), "old\nnew");

    // Without kBufAppend the seven bytes of the file are dropped when it is opened.
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite, 0, 64, path.c_str(), &h), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufWrite(h, "x", 1), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    EXPECT_EQ(PfTestReadFile(path), "x");
}

TEST_F(CAD_Buf, ADuplicatedDescriptorIsWrittenAndTheCallersStaysOpen)
{
    const std::string path = Path("dup.txt");
    PfTestWriteFile(path, "previous content");
    const int fd = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // With kBufDuplicate the handle argument works both ways: it brings in the descriptor and
    // takes back the stream's handle.
    int h = fd;
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite | kBufDuplicate, 0, 4, static_cast<const char*>(nullptr), &h), KT_STATUS_OK);
    EXPECT_NE(h, fd);
    ASSERT_EQ(CAD_BufWrite(h, "fresh", 5), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    EXPECT_EQ(PfTestReadFile(path), "fresh"); // truncated first
    h = fd;
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite | kBufAppend | kBufDuplicate, 0, 4, static_cast<const char*>(nullptr), &h), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufWrite(h, "+more", 5), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    EXPECT_EQ(PfTestReadFile(path), "fresh+more");
    // Writing zero bytes succeeds only on an open descriptor, so this shows that closing the
    // stream closed just the duplicate.
    EXPECT_EQ(::write(fd, "", 0), 0); // still the caller's
    ::close(fd);

    int pipeFds[2];
    // A pipe can be neither truncated nor sought, and opening a stream on it must succeed all the
    // same.
    ASSERT_EQ(::pipe(pipeFds), 0);
    h = pipeFds[1];
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite | kBufDuplicate, 0, 4, static_cast<const char*>(nullptr), &h), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufPrintf(h, "to %s", "a pipe"), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    ::close(pipeFds[1]);
    char got[32] = "";
    EXPECT_EQ(::read(pipeFds[0], got, sizeof got - 1), 9);
    EXPECT_STREQ(got, "to a pipe");
    ::close(pipeFds[0]);
}

TEST_F(CAD_Buf, FilesThatCannotBeOpenedReportAndFreeTheSlot)
{
    struct Row {
        uint32_t flags;
        std::string path;
        KtStatus status;
        const char* text;
    };
    // The id is 8726 for reading and 8723 for writing. 0x9860 is kMsgErrorBox with CADMSG_SHOWN
    // added, and 0x1650 is kMsgWarning with the same bit: a failed append shows no box and only
    // writes to the macro output. The second row tries to read a folder as a file.
    const Row rows[] = {
        {kBufKindFile | kBufRead, Path("missing.txt"), (8726u << 16) | 0x9860, "Import open failure, can't find file ("},
        {kBufKindFile | kBufRead, m_folder, (8726u << 16) | 0x9860, "Import open failure"},
        {kBufKindFile | kBufWrite, Path("no/such/folder.txt"), (8723u << 16) | 0x9860, "Export open failure, can't write file ("},
        {kBufKindFile | kBufWrite | kBufAppend, Path("no/such/folder.txt"), (8723u << 16) | 0x1650, "Export open failure"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path);
        m_out.Clear();
        // Starts at 5 so that the 0 expected below proves that the failed open cleared it.
        int h = 5;
        EXPECT_EQ(CAD_BufOpen(r.flags, 0, 16, r.path.c_str(), &h), r.status);
        EXPECT_EQ(h, 0);
        // Takes the box if there was one and otherwise the macro output, as the last row produces
        // no box.
        const std::string shown = m_out.boxes.empty() ? m_out.macro : m_out.boxes.back().text;
        EXPECT_NE(shown.find(r.text), std::string::npos) << shown;
        EXPECT_NE(shown.find(r.path), std::string::npos) << shown;
    }
    int h = 987654; // not a descriptor of this process
    EXPECT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite | kBufDuplicate, 0, 4, static_cast<const char*>(nullptr), &h), (8723u << 16) | 0x9860);
    EXPECT_EQ(OpenMemory(1, 1), 1); // nothing was left in a slot
}

// A FIFO in a file's place is refused at once, for reading and for writing,
// instead of waiting for another program to open its other end.
TEST_F(CAD_Buf, AFifoIsRefusedWithoutWaiting)
{
    const std::string fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (uint32_t flags : {kBufKindFile | kBufRead, kBufKindFile | kBufWrite, kBufKindFile | kBufWrite | kBufAppend}) {
        SCOPED_TRACE(flags);
        m_out.Clear();
        int h = 5;
        KtStatus status = KT_STATUS_OK;
        // Opening a FIFO normally blocks until the other end is opened, so the call runs inside a
        // helper that checks that it returns.
        EXPECT_TRUE(PfTestReturnsWhileFifoWaits(fifo, [&] { status = CAD_BufOpen(flags, 0, 16, fifo.c_str(), &h); }));
        EXPECT_NE(status, KT_STATUS_OK);
        EXPECT_EQ(h, 0);
        const std::string shown = m_out.boxes.empty() ? m_out.macro : m_out.boxes.back().text;
        EXPECT_NE(shown.find(fifo), std::string::npos) << shown;
    }
    EXPECT_EQ(OpenMemory(1, 1), 1); // nothing was left in a slot
}

// A path stored by the Windows programs names the file under the drive root.
TEST_F(CAD_Buf, AStoredWindowsPathIsReadAndWritten)
{
    // The drive root is shared by the whole process, so it is saved here and put back at the end
    // for the tests that follow.
    const std::string savedRoot = HvFile::DriveRoot();
    HvFile::SetDriveRoot(m_folder);
    ASSERT_EQ(::mkdir(Path("Macros").c_str(), 0755), 0);
    int h = -1;
    // "C:\" stands for the drive root, so the file is created as Macros/frcorg.d in the test
    // folder.
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite, 0, 16, "C:\\Macros\\frcorg.d", &h), KT_STATUS_OK);
    EXPECT_EQ(CAD_BufWrite(h, "oak", 3), KT_STATUS_OK);
    EXPECT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    EXPECT_EQ(PfTestReadFile(Path("Macros/frcorg.d")), "oak");
    h = -1;
    // The same file is found although the drive letter, folder and name are written in another
    // case.
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufRead, 0, 16, "c:\\MACROS\\FRCORG.D", &h), KT_STATUS_OK);
    char got[8] = {};
    CAD_BufRead(h, got, 3);
    EXPECT_EQ(std::string(got), "oak");
    EXPECT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    HvFile::SetDriveRoot(savedRoot);
}

TEST_F(CAD_Buf, AFailedWriteOutIsReported)
{
    // /dev/full is a Linux device on which writing fails as on a full disk. Systems without it
    // skip the test.
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    int h = -1;
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite | kBufAppend, 0, 4, "/dev/full", &h), KT_STATUS_OK);
    EXPECT_EQ(CAD_BufWrite(h, "ab", 2), KT_STATUS_OK); // still in the buffer
    // Two bytes are waiting and four more do not fit the buffer of 4, so the stream has to write
    // out and meets the error.
    EXPECT_EQ(CAD_BufWrite(h, "cdef", 4), kBufWriteFailed);
    EXPECT_EQ(CAD_BufWrite(h, "g", 1), KT_STATUS_OK);
    // The "g" was accepted into the buffer, so its failure can only show on closing. The handle is
    // given up even then.
    EXPECT_EQ(CAD_BufClose(h), kBufWriteFailed);
    EXPECT_EQ(CAD_BufGetSize(h), 0u); // the slot is free
}

TEST_F(CAD_Buf, PrintfCutsLongTextsAndKeepsCharactersWhole)
{
    const int h = OpenMemory(0, 256);
    const std::string long_(600, 'a');
    ASSERT_EQ(CAD_BufPrintf(h, "%s", long_.c_str()), KT_STATUS_OK);
    // The formatted text is limited to 511 bytes, and the rest of the 600 is dropped without an
    // error status.
    EXPECT_EQ(CAD_BufGetSize(h), 511u);
    // 510 bytes then a two-byte character: it would end at 512, so it goes.
    ASSERT_EQ(CAD_BufSeek(h, 0, 0), KT_STATUS_OK);
    const int u = OpenMemory(0, 256);
    ASSERT_EQ(CAD_BufPrintf(u, "%s\xc3\xa9tail", std::string(510, 'b').c_str()), KT_STATUS_OK);
    // The text ends at the character that did not fit, so "tail" is missing as well.
    EXPECT_EQ(CAD_BufGetSize(u), 510u);
    // A line end needs room to become CR LF.
    const int n = OpenMemory(0, 256);
    ASSERT_EQ(CAD_BufPrintf(n, "a\nb\r\nc"), KT_STATUS_OK);
    // The lone line feed becomes CR LF and the existing CR LF is not doubled: 1 + 2 + 1 + 2 + 1 =
    // 7 bytes.
    EXPECT_EQ(CAD_BufGetSize(n), 7u);
}

TEST_F(CAD_Buf, TermClosesWhatIsOpenAndWritesItOut)
{
    const std::string path = Path("pending.txt");
    int h = -1;
    ASSERT_EQ(CAD_BufOpen(kBufKindFile | kBufWrite, 0, 64, path.c_str(), &h), KT_STATUS_OK);
    ASSERT_EQ(CAD_BufWrite(h, "pending", 7), KT_STATUS_OK);
    OpenMemory(100, 100);
    EXPECT_EQ(CAD_BufTerm(), KT_STATUS_OK);
    // Seven bytes never filled the buffer of 64, so it was CAD_BufTerm that wrote them to the
    // file.
    EXPECT_EQ(PfTestReadFile(path), "pending");
    EXPECT_EQ(CAD_BufInit(1), kOutOfMemory);
}

// A file object whose writes fail, as on a full disk.
class FullFile : public PfMemFile {
public:
    // The stream layer has to catch this exception and turn it into kBufWriteFailed, because its
    // callers only look at statuses.
    void Write(const void*, std::size_t) override { throw PfFileException(PfFileCause::DiskFull, 28, "full", "disk full"); }
};

TEST_F(CAD_Buf, FileObjectsAreReadAndWrittenWhereTheStreamStands)
{
    PfMemFile file(std::vector<uint8_t>{'a', 'b', '\r', '\n', 'c', 'd', '\n', 'e'});
    // The object is moved away from its start first, so that the position 0 checked below can only
    // come from the open.
    file.Seek(5, PfSeekFrom::Begin);
    int h = -1;
    ASSERT_EQ(CAD_BufOpen(kBufKindObject, 0, 0, &file, &h), KT_STATUS_OK);
    EXPECT_EQ(file.GetPosition(), 0u); // sought to its start
    EXPECT_EQ(CAD_BufGetSize(h), 8u);
    char line[16];
    ASSERT_EQ(CAD_BufReadLine(h, line, sizeof line), KT_STATUS_OK);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(CAD_BufGetPosition(h), 4u); // not where the read-ahead stands
    uint32_t capacity = 9, size = 0, position = 0;
    ASSERT_EQ(CAD_BufGetInfo(h, &capacity, &size, &position), KT_STATUS_OK);
    // The 9 set before is replaced by 0: a stream on a file object has no block whose capacity
    // could be told.
    EXPECT_EQ(capacity, 0u);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(position, 4u);
    ASSERT_EQ(CAD_BufWrite(h, "XY", 2), KT_STATUS_OK); // written at 4, over "cd"
    // The two bytes went to 4 and 5, so reading goes on at 6, which means the bytes read ahead
    // were not used at a wrong place.
    EXPECT_EQ(CAD_BufGetChar(h), '\n');
    ASSERT_EQ(CAD_BufSeek(h, -1, 2), KT_STATUS_OK);
    EXPECT_EQ(CAD_BufGetChar(h), 'e');
    EXPECT_EQ(CAD_BufGetChar(h), -1);
    // The object holds eight bytes, so nine back from the end would be -1.
    EXPECT_EQ(CAD_BufSeek(h, -9, 2), kBufSeekFailed);
    ASSERT_EQ(CAD_BufSeek(h, 1, 0), KT_STATUS_OK);
    char two[3] = "";
    ASSERT_EQ(CAD_BufRead(h, two, 2), KT_STATUS_OK);
    EXPECT_EQ(std::string(two, 2), "b\r");
    char rest[16] = "";
    // Five bytes are left from position 3. This differs from a memory stream, which copies nothing
    // when it cannot serve the whole request.
    EXPECT_EQ(CAD_BufRead(h, rest, 10), kBufEnd); // fewer than asked: what there was is copied
    EXPECT_EQ(std::string(rest, 5), "\nXY\ne");
    ASSERT_EQ(CAD_BufClose(h), KT_STATUS_OK);
    EXPECT_EQ(file.GetPosition(), 0u); // back at its start, still open
    EXPECT_EQ(std::string(file.GetData().begin(), file.GetData().end()), "ab\r\nXY\ne");

    FullFile full;
    ASSERT_EQ(CAD_BufOpen(kBufKindObject, 0, 0, &full, &h), KT_STATUS_OK);
    EXPECT_EQ(CAD_BufPrintf(h, "%d", 1), kBufWriteFailed);
    CAD_BufClose(h);
    // A null object is refused like a bad handle, and so is an object passed with the flags of a
    // path stream.
    EXPECT_EQ(CAD_BufOpen(kBufKindObject, 0, 0, static_cast<PfFile*>(nullptr), &h), kBufBadHandle);
    EXPECT_EQ(CAD_BufOpen(kBufKindFile, 0, 0, &file, &h), kBufBadHandle);
}

TEST_F(CAD_Buf, ALongFileWithoutLineEndsIsReadInPieces)
{
    // 8 MiB without a line end, read through a 4 KiB buffer in 1000-byte lines.
    const std::string path = Path("noline.bin");
    PfTestWriteFile(path, std::string(8u << 20, 'q'));
    const int h = OpenRead(path, 4096);
    // One place is for the terminator, so each call delivers 1000 characters. 8 MiB is 8388608
    // bytes, which makes 8388 full calls.
    std::vector<char> line(1001);
    size_t total = 0;
    KtStatus s = KT_STATUS_OK;
    int calls = 0;
    while ((s = CAD_BufReadLine(h, line.data(), line.size())) == KT_STATUS_OK) {
        total += std::strlen(line.data());
        ASSERT_LT(++calls, 10000);
    }
    // The remaining 608 characters arrive together with kBufEnd, after the loop has stopped
    // counting.
    total += std::strlen(line.data());
    EXPECT_EQ(s, kBufEnd);
    EXPECT_EQ(total, 8u << 20);
}

TEST_F(CAD_Buf, AGibibyteWithoutLineEndsEndsWithoutAHugeAllocation)
{
    // A sparse file: a gibibyte of zero bytes costs no disk.
    const std::string path = Path("gibibyte.bin");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0);
    ::close(fd);
    const int h = OpenRead(path, 65536);
    EXPECT_EQ(CAD_BufGetSize(h), 1u << 30);
    std::vector<char> line(65536);
    int calls = 0;
    KtStatus s;
    while ((s = CAD_BufReadLine(h, line.data(), line.size())) == KT_STATUS_OK)
        ASSERT_LT(++calls, 20000);
    EXPECT_EQ(s, kBufEnd);
    // Each full call takes 65535 bytes. 2^30 divided by that is 16384 calls, and the 16384 bytes
    // left over come with the end status.
    EXPECT_EQ(calls, int((1u << 30) / 65535));
    // Zero bytes count as ordinary characters here. strlen could not measure such lines, so the
    // position proves that the whole file was read.
    EXPECT_EQ(CAD_BufGetPosition(h), 1u << 30);
}

} // namespace
