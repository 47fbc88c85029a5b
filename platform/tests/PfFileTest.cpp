// The memory file: positions, seeks, gaps filled with zeros, short reads at the end; the file exception's causes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <vector>

#include "platform/PfFile.h"
#include "tests/support/platform/PfTestFolder.h"

TEST(PfMemFile, WriteSeekReadKeepsPositionsAndLength)
{
    PfMemFile file;
    const std::uint8_t ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    file.Write(ten, 10);
    EXPECT_EQ(file.Seek(4, PfSeekFrom::Begin), 4u);
    const std::uint8_t two[2] = {0xAA, 0xBB};
    // Overwrites offsets 4 and 5 in place: the position moves to 6 while the length stays 10.
    file.Write(two, 2);
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_EQ(file.GetLength(), 10u);
    // Three before the end of ten bytes is offset 7, which leaves 7, 8 and 9 for a read that asks
    // for eight.
    EXPECT_EQ(file.Seek(-3, PfSeekFrom::End), 7u);
    std::uint8_t out[8] = {};
    EXPECT_EQ(file.Read(out, 8), 3u); // a short count at the end, no error
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(file.Read(out, 8), 0u);
    EXPECT_EQ(file.GetData(), (std::vector<std::uint8_t>{0, 1, 2, 3, 0xAA, 0xBB, 6, 7, 8, 9}));
}

TEST(PfMemFile, WritePastTheEndFillsTheGapWithZeros)
{
    PfMemFile file;
    // Seeking beyond the end of an empty file is accepted. The one-byte write at offset 3 then
    // makes the length 4, with offsets 0 to 2 reading as zero.
    file.Seek(3, PfSeekFrom::Begin);
    const std::uint8_t one = 0x11;
    file.Write(&one, 1);
    EXPECT_EQ(file.GetData(), (std::vector<std::uint8_t>{0, 0, 0, 0x11}));
    file.SetLength(2);
    EXPECT_EQ(file.GetLength(), 2u);
}

TEST(PfMemFile, SeekBeforeTheStartThrowsBadSeek)
{
    PfMemFile file(std::vector<std::uint8_t>(5));
    file.Seek(2, PfSeekFrom::Begin);
    try {
        // 2 - 3 would be offset -1. The refused seek must leave the position at 2, as checked
        // after the catch.
        file.Seek(-3, PfSeekFrom::Current);
        FAIL() << "seek before the start was accepted";
    } catch (const PfFileException& e) {
        EXPECT_EQ(e.GetCause(), PfFileCause::BadSeek);
    }
    EXPECT_EQ(file.GetPosition(), 2u);
}

TEST(PfFile, FileNameIsTheLastComponentOfEitherSeparator)
{
    PfMemFile file;
    EXPECT_EQ(file.GetFileName(), "");
    file.SetFilePath("/home/a/Garden.VDN");
    EXPECT_EQ(file.GetFileName(), "Garden.VDN");
    // The backslash separates here too, although it is an ordinary file name character on Linux.
    file.SetFilePath("C:\\Plans\\Old.CAD");
    EXPECT_EQ(file.GetFileName(), "Old.CAD");
}

// Only regular files (and devices when asked) open, and a FIFO under the
// name never makes the open wait.
TEST(PfFile, OnlyRegularFilesOpenAndAFifoNeverBlocks)
{
    PfTestFolder folder;
    const std::string plain = folder.String() + "/plain.txt";
    const std::string fifo = folder.String() + "/pipe";
    PfTestWriteFile(plain, "abc");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Row {
        std::string path;
        int flags;
        bool devices;
        bool opens;
        int error;
    };
    // The error column counts only where opens is false. The devices flag admits /dev/null but
    // neither a folder nor a FIFO, and both are refused with EINVAL whichever access mode is asked
    // for.
    const Row rows[] = {
        {plain, O_RDONLY, false, true, 0},
        {plain, O_WRONLY | O_APPEND, false, true, 0},
        {folder.String() + "/new.txt", O_WRONLY | O_CREAT | O_TRUNC, false, true, 0},
        {folder.String() + "/missing.txt", O_RDONLY, false, false, ENOENT},
        {folder.String(), O_RDONLY, true, false, EINVAL},
        {fifo, O_RDONLY, false, false, EINVAL},
        {fifo, O_RDONLY, true, false, EINVAL},
        {fifo, O_WRONLY | O_CREAT | O_TRUNC, true, false, EINVAL},
        {fifo, O_RDWR | O_CREAT, true, false, EINVAL},
        {"/dev/null", O_RDONLY, false, false, EINVAL},
        {"/dev/null", O_WRONLY, true, true, 0},
        {"", O_RDONLY, false, false, ENOENT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.path + " " + std::to_string(r.flags) + (r.devices ? " devices too" : ""));
        int fd = -1, error = 0;
        // A plain open of a FIFO for reading or writing alone waits for the other end, so the call
        // runs under a helper that tells whether it returned.
        EXPECT_TRUE(PfTestReturnsWhileFifoWaits(fifo, [&] {
            fd = PfOpenRegularFile(r.path, r.flags, 0666, r.devices);
            // Copied straight after the call, before later library calls can change errno.
            error = errno;
        }));
        EXPECT_EQ(fd >= 0, r.opens);
        if (fd >= 0) {
            // O_NONBLOCK is what lets an open return at once on a FIFO, but it must not remain on
            // the descriptor handed out, or reads and writes on a device could fail with EAGAIN.
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "blocking again";
            // Close-on-exec keeps the descriptor from leaking into programs the process starts.
            EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
            ::close(fd);
        } else {
            EXPECT_EQ(error, r.error);
        }
    }
}

TEST(PfFileException, CausesFollowTheSystemError)
{
    struct Row {
        int error;
        PfFileCause cause;
    };
    // EACCES and EROFS share one cause, and a code without a cause of its own, here EXDEV, falls
    // to Generic.
    const Row rows[] = {
        {ENOENT, PfFileCause::FileNotFound}, {EACCES, PfFileCause::AccessDenied},
        {EROFS, PfFileCause::AccessDenied},  {ENOSPC, PfFileCause::DiskFull},
        {EIO, PfFileCause::HardIO},          {EMFILE, PfFileCause::TooManyOpenFiles},
        {EXDEV, PfFileCause::Generic},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PfFileException::CauseFromErrno(row.error), row.cause) << row.error;
    try {
        // The error code is passed in rather than read from errno, and must come back unchanged
        // from GetOsError.
        PfFileException::ThrowErrno(ENOSPC, "/x/Garden.VDN", "cannot write");
        FAIL();
    } catch (const PfFileException& e) {
        EXPECT_EQ(e.GetOsError(), ENOSPC);
        EXPECT_EQ(e.GetFileName(), "/x/Garden.VDN");
        // Only the file name is looked for, so the rest of the message may be reworded freely.
        EXPECT_NE(std::string(e.what()).find("Garden.VDN"), std::string::npos);
    }
}
