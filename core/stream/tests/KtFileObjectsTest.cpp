// The counting and block files, the file exception with its ready message, and the DXF recognition until data streams read files.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/stream/CAD_Dxf.h"
#include "core/stream/CAD_File.h"
#include "core/stream/KtNullFile.h"
#include "core/util/CAD_Buf.h"
#include "resources/lexifile/LexifileStringIds.h"

// Length and position are separate counts. After ten bytes and a seek to 4, two more bytes move
// the position to 6, but the length stays 10 because the write ends inside what was already
// counted.
TEST(KtNullFile, CountsWithoutStoring)
{
    KtNullFile file;
    const char ten[10] = {};
    file.Write(ten, 10);
    EXPECT_EQ(file.Seek(4, PfSeekFrom::Begin), 4u);
    file.Write(ten, 2);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_EQ(file.Seek(5, PfSeekFrom::End), 15u) << "no bounds";
    // Shortening pulls the position back from 15 to the new length 3. KtChainFile differs here:
    // its position stays where it was when the length shrinks.
    file.SetLength(3);
    EXPECT_EQ(file.GetPosition(), 3u);
    char out[4];
    EXPECT_EQ(file.Read(out, 4), 0u);
}

TEST(KtChainFile, GrowsByWholeBlocksAndRefusesSeeksOutside)
{
    // 16384 is the block size, so 16385 bytes need a second block for their last byte.
    KtChainFile file(16384);
    std::vector<std::uint8_t> data(16385);
    // The period 251 does not divide the block size: byte 16384 holds 69 while byte 0 holds 0, so
    // a block read from the wrong place shows up in the comparison.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i % 251);
    file.Write(data.data(), data.size());
    EXPECT_EQ(file.GetBlockCount(), 2u);
    EXPECT_EQ(file.Seek(0, PfSeekFrom::End), 16385u);
    try {
        // The end itself, 16385, is a valid position, and one byte further is the first refused
        // one.
        file.Seek(1, PfSeekFrom::End);
        FAIL() << "a seek past the end was accepted";
    } catch (const PfFileException& e) {
        EXPECT_EQ(e.GetCause(), PfFileCause::BadSeek);
        EXPECT_EQ(e.GetOsError(), -1);
    }
    EXPECT_THROW(file.Seek(-1, PfSeekFrom::Begin), PfFileException);
    // Both refused seeks must leave the position untouched, so a caller can catch the exception
    // and carry on from where it was.
    EXPECT_EQ(file.GetPosition(), 16385u);

    // This read crosses the block edge: four bytes come from the first block and the fifth,
    // back[4], from the second.
    file.Seek(16380, PfSeekFrom::Begin);
    std::uint8_t back[16];
    EXPECT_EQ(file.Read(back, sizeof back), 5u) << "never past the length";
    EXPECT_EQ(back[4], data[16384]);
    file.Seek(0, PfSeekFrom::Begin);
    std::vector<std::uint8_t> all(data.size());
    EXPECT_EQ(file.Read(all.data(), all.size()), data.size());
    EXPECT_EQ(all, data);

    // 16384 bytes fill one block exactly, so the second is dropped. The position 16385 now lies
    // past the length.
    file.SetLength(16384);
    EXPECT_EQ(file.GetBlockCount(), 1u);
    EXPECT_EQ(file.GetPosition(), 16385u) << "the position is not changed";
    // Two blocks hold 32768 bytes, so 40000 needs a third, although nothing was written there.
    file.SetLength(40000);
    EXPECT_EQ(file.GetBlockCount(), 3u);
    file.Close();
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.GetBlockCount(), 0u);
}

TEST(KtChainFile, ASeekBeyondTheRangeOfPositionsIsRefused)
{
    KtChainFile file(16384);
    const char ten[10] = {};
    file.Write(ten, sizeof ten);
    // Current and End both start from 10 here, so adding this offset would overflow a signed
    // 64-bit sum. The refusal has to come from a test that does not depend on the wrapped result.
    const std::int64_t far = std::numeric_limits<std::int64_t>::max();
    for (PfSeekFrom from : {PfSeekFrom::Current, PfSeekFrom::End}) {
        try {
            file.Seek(far, from);
            FAIL() << "10 + the largest offset was accepted";
        } catch (const PfFileException& e) {
            EXPECT_EQ(e.GetCause(), PfFileCause::BadSeek);
            EXPECT_EQ(e.GetOsError(), -1);
        }
        EXPECT_EQ(file.GetPosition(), 10u);
    }
    EXPECT_THROW(file.Seek(std::numeric_limits<std::int64_t>::min(), PfSeekFrom::End), PfFileException);
    // Ten back from the end lands exactly on 0, the lowest position accepted.
    EXPECT_EQ(file.Seek(-10, PfSeekFrom::End), 0u);
}

TEST(CAD_FileErrorThrow, ThrowsTheFormattedMessageWithItsCauseAndFile)
{
    try {
        // The number 1 comes back as the cause Generic. The message takes the bare name while
        // GetFileName keeps the full path.
        CAD_FileErrorThrow(1, -1, "/plans/Garden.VDN", kIdsUserCancelledFileOpenOf, "Garden.VDN");
        FAIL();
    } catch (const KtFileException& e) {
        EXPECT_EQ(e.GetReason(), "User cancelled File Open of Garden.VDN.");
        EXPECT_STREQ(e.what(), "User cancelled File Open of Garden.VDN.");
        EXPECT_EQ(e.GetCause(), PfFileCause::Generic);
        EXPECT_EQ(e.GetOsError(), -1);
        EXPECT_EQ(e.GetFileName(), "/plans/Garden.VDN");
    }
}

TEST(CAD_FileErrorThrow, ReasonIsCutTo255CharactersAtACharacterBoundary)
{
    // 200 two-byte characters make 400 bytes, so the name alone exceeds the 255-byte limit.
    std::string name;
    for (int i = 0; i < 200; ++i)
        name += "\xC3\xA9"; // two bytes each
    try {
        CAD_FileErrorThrow(1, -1, "x", kIdsNonexistantLayerReferenced, name.c_str());
        FAIL();
    } catch (const KtFileException& e) {
        EXPECT_LE(e.GetReason().size(), 255u);
        EXPECT_GE(e.GetReason().size(), 254u);
        EXPECT_EQ(e.GetReason().rfind("Nonexistant layer (", 0), 0u);
        // The second byte 0xA9 masked with 0xC0 gives 0x80. A cut inside a character would leave
        // 0xC3 last, which gives 0xC0.
        EXPECT_EQ((static_cast<unsigned char>(e.GetReason().back()) & 0xC0), 0x80u) << "ends after a whole character";
    }
    try {
        // This call takes finished text instead of a string id, and its number 9 comes back as
        // BadSeek.
        CAD_FileExceptionThrow(9, -1, "y", "ready text");
        FAIL();
    } catch (const KtFileException& e) {
        EXPECT_EQ(e.GetCause(), PfFileCause::BadSeek);
        EXPECT_EQ(e.GetReason(), "ready text");
    }
}

TEST(CAD_DxfIsValid, RecognisesTextAndBinaryDxfAndLeavesTheFileAtItsStart)
{
    ASSERT_EQ(CAD_BufInit(), KT_STATUS_OK);
    using namespace std::string_literals;
    struct Row {
        const char* name;
        // A std::string with the s suffix on the literal keeps zero bytes; a plain C string would
        // end at the first one.
        std::string bytes;
        int answer;
    };
    // Text is accepted once group code 0, the word SECTION and group code 2 have been read, with
    // blanks and case ignored. Each 999 is skipped together with the line after it.
    const Row rows[] = {
        {"a plain section", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n", kFilterIsType},
        {"comment pairs first", "999\ndxfrw 0.6\n999\nsecond\n   0   \nSection \n2\nENTITIES\n", kFilterIsType},
        {"lf only, lower case", "0\nsection\n2\n", kFilterIsType},
        {"the last group code without line end", "0\nSECTION\n2", kFilterIsType},
        {"binary sentinel", "AutoCAD Binary DXF\r\n\x1a\0\x01\x02"s, kFilterIsType},
        {"binary sentinel, blanks and case", "  autocad binary dxf \r\n", kFilterIsType},
        {"first group code not 0", "1\nSECTION\n2\n", kFilterIsNotType},
        {"not a section", "0\nEOF\n", kFilterIsNotType},
        {"section without 2", "0\nSECTION\n9\n", kFilterIsNotType},
        {"group code with more", "0 x\nSECTIONS\n2\n", kFilterIsNotType},
        {"a comment without its line", "999\n", kFilterIsNotType},
        {"empty", "", kFilterIsNotType},
        {"native drawing bytes", "\x01\x00\xff\xfe\x00\x00"s, kFilterIsNotType},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        KtMemFile file(std::vector<std::uint8_t>(r.bytes.begin(), r.bytes.end()));
        file.Seek(2, PfSeekFrom::Begin); // the test reads from the start wherever the file stands
        EXPECT_EQ(CAD_DxfIsValid(&file), r.answer);
        // The rewind is checked for refused files as well, so whatever reads the file next starts
        // at byte 0.
        EXPECT_EQ(file.GetPosition(), 0u);
    }
    EXPECT_EQ(CAD_DxfIsValid(nullptr), kFilterIsNotType);
    CAD_BufTerm();
    // The same text shape is accepted in the table above, so the refusal here can only come from
    // CAD_BufTerm.
    KtMemFile file(std::vector<std::uint8_t>{'0', '\n', 'S', 'E', 'C', 'T', 'I', 'O', 'N', '\n', '2', '\n'});
    EXPECT_EQ(CAD_DxfIsValid(&file), kFilterIsNotType); // no stream table: nothing can be read
}
