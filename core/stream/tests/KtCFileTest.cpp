// The safe save: a failed, refused or abandoned save leaves the old file byte for byte and no temporary file; ".BAK" rules; buffered access.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/stream/KtCFile.h"
#include "tests/support/platform/PfTestFolder.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that can't be opened gives an empty result, the same as an empty file, so comparisons
// against non-empty contents also prove that the file exists.
Bytes ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const Bytes& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Sorted because a directory iterator has no fixed order. Comparing the whole list also catches a
// temporary file left behind, whatever its name.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Two patterns whose seeds differ have different bytes at every common index, so old and new
// contents can't be mistaken for each other. Seed 1 starts 1, 32, 63; values wrap at 256.
Bytes Pattern(std::size_t n, std::uint8_t seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 31 + seed);
    return b;
}

// A disk that fills up after a number of bytes.
class FullDiskFile : public KtCFile {
public:
    explicit FullDiskFile(std::uint64_t room) : m_room(room) {}

protected:
    // Refuses a whole write that would pass the limit, storing no part of it, and sets errno as a
    // real full disk would. With room for 100 bytes, 1000 bytes at position 0 fail, while 100
    // bytes at 0 still pass.
    bool WriteAt(int fd, const void* data, std::size_t count, std::uint64_t position) override
    {
        if (position + count > m_room) {
            errno = ENOSPC;
            return false;
        }
        return KtCFile::WriteAt(fd, data, count, position);
    }

private:
    std::uint64_t m_room;
};

constexpr std::uint32_t kCreateWrite = PfFile::kModeCreate | PfFile::kModeWrite;

} // namespace

TEST(KtCFile, SaveIsInPlaceOnlyAtClose)
{
    PfTestFolder folder;
    fs::path target = folder.Path() / "Garden.VDN";
    const Bytes old = Pattern(1000, 1);
    WriteAll(target, old);
    const Bytes fresh = Pattern(200000, 7); // several buffers
    KtCFile file;
    ASSERT_TRUE(file.Open(target.string(), kCreateWrite));
    file.Write(fresh.data(), fresh.size());
    // Checked while the file is still open: the new bytes must not show under the target name yet.
    EXPECT_EQ(ReadAll(target), old) << "the old file is untouched until Close";
    file.Close();
    EXPECT_EQ(ReadAll(target), fresh);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"Garden.VDN"});
}

// Every way a save can end without completing.
TEST(KtCFile, FailedOrAbandonedSaveLeavesTheOldFileAndNoTemporaryFile)
{
    struct Row {
        const char* name;
        // A fatal assertion inside one of these functions returns from that function only, so the
        // checks of the old file after the call still run.
        std::function<void(const std::string& path)> save;
    };
    const Bytes fresh = Pattern(150000, 9);
    const Row rows[] = {
        {"abort", [&](const std::string& path) {
             KtCFile file;
             ASSERT_TRUE(file.Open(path, kCreateWrite));
             file.Write(fresh.data(), fresh.size());
             file.Abort();
         }},
        {"destroyed without close", [&](const std::string& path) {
             // The object is destroyed when this function returns, before the folder is checked,
             // so the destructor itself has to discard the unfinished save.
             KtCFile file;
             ASSERT_TRUE(file.Open(path, kCreateWrite));
             file.Write(fresh.data(), fresh.size());
         }},
        {"disk full while writing", [&](const std::string& path) {
             // 150000 bytes don't fit in 70000, so the failure already comes out of Write.
             FullDiskFile file(70000);
             ASSERT_TRUE(file.Open(path, kCreateWrite));
             EXPECT_THROW(file.Write(fresh.data(), fresh.size()), PfFileException);
             // After a failed Write, Close must fail too; otherwise a caller that missed the first
             // exception would take a partial file for a finished save.
             EXPECT_THROW(file.Close(), PfFileException);
         }},
        {"disk full at the last flush", [&](const std::string& path) {
             // Here Write succeeds because its bytes are only buffered, and the full disk is first
             // met when Close flushes them.
             FullDiskFile file(100);
             ASSERT_TRUE(file.Open(path, kCreateWrite));
             file.Write(fresh.data(), 1000); // still in the buffer
             // Caught by hand instead of with EXPECT_THROW so that the cause can be checked:
             // ENOSPC has to arrive as DiskFull.
             try {
                 file.Close();
                 ADD_FAILURE() << "a save that could not be written reported success";
             } catch (const PfFileException& e) {
                 EXPECT_EQ(e.GetCause(), PfFileCause::DiskFull);
             }
         }},
        {"save over a read-only file is refused", [&](const std::string& path) {
             ::chmod(path.c_str(), 0444);
             KtCFile file;
             PfFileException error(PfFileCause::None, 0, "", "");
             // On POSIX, replacing a directory entry needs write permission on the folder, not on
             // the file, so Open has to look at the file's own permissions to refuse this.
             EXPECT_FALSE(file.Open(path, kCreateWrite, &error));
             EXPECT_EQ(error.GetCause(), PfFileCause::AccessDenied);
             EXPECT_FALSE(file.IsOpen());
         }},
        {"a backup that cannot be made fails the save", [&](const std::string& path) {
             // The backup target is a folder: the backup cannot be made, so the
             // save fails rather than overwriting without one.
             fs::create_directory(KtCFile::BackupName(path));
             KtCFile file;
             file.SetKeepBackup(true);
             ASSERT_TRUE(file.Open(path, kCreateWrite));
             file.Write(fresh.data(), fresh.size());
             EXPECT_THROW(file.Close(), PfFileException);
             // Removed so that the shared check below finds only the drawing in the folder.
             fs::remove(KtCFile::BackupName(path));
         }},
    };
    for (const Row& row : rows) {
        // Each row gets its own folder, so leftovers of one row can't affect the next.
        PfTestFolder folder;
        fs::path target = folder.Path() / "Garden.VDN";
        const Bytes old = Pattern(5000, 3);
        WriteAll(target, old);
        row.save(target.string());
        EXPECT_EQ(ReadAll(target), old) << row.name;
        EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"Garden.VDN"}) << row.name;
    }
}

TEST(KtCFile, KeepBackupLeavesThePreviousContentsInTheBakFile)
{
    PfTestFolder folder;
    fs::path target = folder.Path() / "Garden.VDN";
    fs::path bak = folder.Path() / "Garden.BAK";
    const Bytes first = Pattern(3000, 1), second = Pattern(4000, 2), third = Pattern(10, 3);
    WriteAll(target, first);

    KtCFile file;
    // SetKeepBackup returns the setting it replaces: false at first, true at the second call
    // below.
    EXPECT_FALSE(file.SetKeepBackup(true));
    ASSERT_TRUE(file.Open(target.string(), kCreateWrite));
    file.Write(second.data(), second.size());
    file.Close();
    EXPECT_EQ(ReadAll(target), second);
    EXPECT_EQ(ReadAll(bak), first);

    // Off: no new backup; the file saved before stays the backup.
    EXPECT_TRUE(file.SetKeepBackup(false));
    // With the earlier backup gone, a .BAK found after the next save could only come from that
    // save.
    fs::remove(bak);
    ASSERT_TRUE(file.Open(target.string(), kCreateWrite));
    file.Write(third.data(), third.size());
    file.Close();
    EXPECT_EQ(ReadAll(target), third);
    EXPECT_FALSE(fs::exists(bak));
}

// A read-only .BAK doesn't fail the save, unlike the folder in its place in the failure table
// above: the save goes through and the .BAK keeps its own bytes.
TEST(KtCFile, ReadOnlyBakIsLeftAloneAndTheSaveCompletes)
{
    PfTestFolder folder;
    fs::path target = folder.Path() / "Garden.VDN";
    fs::path bak = folder.Path() / "Garden.BAK";
    const Bytes old = Pattern(100, 1), mine = Pattern(50, 2), fresh = Pattern(70, 3);
    WriteAll(target, old);
    WriteAll(bak, mine);
    ::chmod(bak.c_str(), 0444);
    KtCFile file;
    file.SetKeepBackup(true);
    ASSERT_TRUE(file.Open(target.string(), kCreateWrite));
    file.Write(fresh.data(), fresh.size());
    file.Close();
    EXPECT_EQ(ReadAll(target), fresh);
    EXPECT_EQ(ReadAll(bak), mine);
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"Garden.BAK", "Garden.VDN"}));
}

// With no earlier contents there is nothing to back up, so keeping backups must neither fail the
// first save nor leave an empty .BAK.
TEST(KtCFile, NewFileHasNoBackup)
{
    PfTestFolder folder;
    fs::path target = folder.Path() / "New.VDN";
    KtCFile file;
    file.SetKeepBackup(true);
    ASSERT_TRUE(file.Open(target.string(), kCreateWrite));
    file.Write("abc", 3);
    file.Close();
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"New.VDN"});
}

TEST(KtCFile, BackupNameReplacesTheExtensionOfTheFileName)
{
    // Only a dot after the last separator starts an extension, and both slash and backslash
    // separate. So the dot in "/p.d/Garden" is kept, "x.tar.gz" loses just ".gz", and a trailing
    // dot is replaced rather than doubled.
    const std::pair<const char*, const char*> rows[] = {
        {"/p/Garden.VDN", "/p/Garden.BAK"},
        {"/p/Garden", "/p/Garden.BAK"},
        {"/p.d/Garden", "/p.d/Garden.BAK"},
        {"C:\\a.b\\Garden", "C:\\a.b\\Garden.BAK"},
        {"/p/x.tar.gz", "/p/x.tar.BAK"},
        {"/p/Garden.", "/p/Garden.BAK"},
    };
    for (const auto& [path, bak] : rows)
        EXPECT_EQ(KtCFile::BackupName(path), bak) << path;
}

TEST(KtCFile, BufferedPositionsLengthsAndSeeks)
{
    PfTestFolder folder;
    fs::path target = folder.Path() / "b.bin";
    KtCFile file;
    // Read access is added to the create mode because the test reads its own unsaved bytes back
    // through the same object.
    ASSERT_TRUE(file.Open(target.string(), kCreateWrite | PfFile::kModeReadWrite));
    const Bytes hundred = Pattern(100, 5);
    file.Write(hundred.data(), hundred.size());
    EXPECT_EQ(file.Seek(0, PfSeekFrom::End), 100u) << "the length counts what is still buffered";
    EXPECT_EQ(file.GetLength(), 100u);
    // Overwrite inside the buffer, then beyond it after a flush.
    file.Seek(10, PfSeekFrom::Begin);
    file.Write("XY", 2);
    EXPECT_EQ(file.GetPosition(), 12u);
    // Larger than the buffer, so the start of the file has to leave the buffer and the later write
    // at position 4 lands on bytes already flushed.
    const Bytes big = Pattern(KtCFile::kBufferSize + 123, 6);
    file.Seek(0, PfSeekFrom::End);
    file.Write(big.data(), big.size());
    file.Seek(4, PfSeekFrom::Begin);
    file.Write("Z", 1);
    // The overwrites at 10 and 4 lie inside the file and add nothing to the length.
    EXPECT_EQ(file.GetLength(), 100u + big.size());
    Bytes expect = hundred;
    expect[10] = 'X';
    expect[11] = 'Y';
    expect[4] = 'Z';
    expect.insert(expect.end(), big.begin(), big.end());
    // Read back through the same buffer.
    file.Seek(0, PfSeekFrom::Begin);
    // Asks for 10 bytes more than exist: Read returns the smaller count at the end of the file
    // instead of throwing.
    Bytes back(expect.size() + 10);
    EXPECT_EQ(file.Read(back.data(), back.size()), expect.size());
    back.resize(expect.size());
    EXPECT_EQ(back, expect);
    // The refused seek must not spoil the save, since Close still has to deliver the expected
    // bytes.
    EXPECT_THROW(file.Seek(-1, PfSeekFrom::Begin), PfFileException);
    file.Close();
    EXPECT_EQ(ReadAll(target), expect);
}

TEST(KtCFile, ASeekBeyondTheRangeOfPositionsIsRefused)
{
    PfTestFolder folder;
    KtCFile file;
    ASSERT_TRUE(file.Open((folder.Path() / "s.bin").string(), kCreateWrite | PfFile::kModeReadWrite));
    const Bytes hundred = Pattern(100, 5);
    file.Write(hundred.data(), hundred.size());
    // Position and length are both 100 here, so adding this offset overflows a signed 64-bit value
    // from either origin.
    const std::int64_t far = std::numeric_limits<std::int64_t>::max();
    for (PfSeekFrom from : {PfSeekFrom::Current, PfSeekFrom::End}) {
        try {
            file.Seek(far, from);
            FAIL() << "100 + the largest offset was accepted";
        } catch (const PfFileException& e) {
            EXPECT_EQ(e.GetCause(), PfFileCause::BadSeek);
        }
        EXPECT_EQ(file.GetPosition(), 100u) << "the position stays";
    }
    // This sum doesn't overflow, but it is negative, so it is refused as a target before the
    // start. The next line goes back exactly 100 and reaches 0, the lowest valid target.
    EXPECT_THROW(file.Seek(std::numeric_limits<std::int64_t>::min(), PfSeekFrom::Current), PfFileException);
    EXPECT_EQ(file.Seek(-100, PfSeekFrom::Current), 0u);
    file.Close();
    EXPECT_EQ(ReadAll(folder.Path() / "s.bin"), hundred);
}

TEST(KtCFile, ReadingAFileInPieces)
{
    PfTestFolder folder;
    fs::path target = folder.Path() / "r.bin";
    // Three full buffers and 17 bytes more, so the reader has to refill several times and finish
    // on a partly filled buffer.
    const Bytes data = Pattern(3 * KtCFile::kBufferSize + 17, 4);
    WriteAll(target, data);
    KtCFile file;
    ASSERT_TRUE(file.Open(target.string(), PfFile::kModeRead));
    EXPECT_EQ(file.GetLength(), data.size());
    Bytes back;
    std::uint8_t piece[1000];
    // Read may return fewer bytes than asked, so just n bytes are appended; 0 marks the end of the
    // file.
    for (std::size_t n; (n = file.Read(piece, sizeof piece)) > 0;)
        back.insert(back.end(), piece, piece + n);
    EXPECT_EQ(back, data);
    // In read mode the refusal comes from Write itself, not later from Close.
    EXPECT_THROW(file.Write("x", 1), PfFileException);
    file.Close();
    EXPECT_EQ(ReadAll(target), data);
}

TEST(KtCFile, WriteWithoutCreateStartsFromThePresentContents)
{
    PfTestFolder folder;
    fs::path target = folder.Path() / "w.bin";
    WriteAll(target, Bytes{1, 2, 3, 4});
    KtCFile file;
    // Without the create flag the present four bytes are kept, so the byte written at the end
    // becomes the fifth.
    ASSERT_TRUE(file.Open(target.string(), PfFile::kModeReadWrite));
    file.Seek(0, PfSeekFrom::End);
    file.Write("\x05", 1);
    file.Close();
    EXPECT_EQ(ReadAll(target), (Bytes{1, 2, 3, 4, 5}));
    KtCFile missing;
    // Without the create flag a missing file is refused, not made.
    EXPECT_FALSE(missing.Open((folder.Path() / "none").string(), PfFile::kModeWrite));
}

TEST(KtCFile, OpenOnHandleSavesThroughTheAtomicFileToo)
{
    PfTestFolder folder;
    fs::path target = folder.Path() / "Locked.VDN";
    const Bytes old = Pattern(900, 1), fresh = Pattern(10, 2);
    WriteAll(target, old);
    // The test owns this descriptor: it serves three KtCFile objects in turn and is closed once at
    // the end, so neither Close nor Abort may close it.
    int lock = ::open(target.c_str(), O_RDWR);
    ASSERT_GE(lock, 0);
    {
        KtCFile file;
        ASSERT_TRUE(file.OpenOnHandle(lock, target.string(), kCreateWrite));
        file.Write(fresh.data(), fresh.size());
        EXPECT_EQ(ReadAll(target), old) << "no truncation in place";
        file.Abort();
    }
    EXPECT_EQ(ReadAll(target), old);
    {
        KtCFile file;
        ASSERT_TRUE(file.OpenOnHandle(lock, target.string(), kCreateWrite));
        file.Write(fresh.data(), fresh.size());
        file.Close();
    }
    EXPECT_EQ(ReadAll(target), fresh);
    {
        KtCFile reader;
        ::lseek(lock, 0, SEEK_END);
        // The descriptor's own offset was just moved to the end, so a reader that relied on it
        // would get 0 bytes.
        ASSERT_TRUE(reader.OpenOnHandle(lock, target.string(), PfFile::kModeRead));
        std::uint8_t b = 0;
        EXPECT_EQ(reader.Read(&b, 1), 1u) << "reading starts from the start";
    }
    ::close(lock);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"Locked.VDN"});

    KtCFile bad;
    PfFileException error(PfFileCause::None, 0, "", "");
    // A handle of -1 is reported as InvalidFile even though the path names an existing file.
    EXPECT_FALSE(bad.OpenOnHandle(-1, target.string(), kCreateWrite, &error));
    EXPECT_EQ(error.GetCause(), PfFileCause::InvalidFile);
}

TEST(KtCFile, OpenForWriteRefusesAFolderPartInTheName)
{
    KtCFile file;
    // The name must be a plain file name: parent folders, slashes and also backslashes are
    // refused, although a backslash is an ordinary character in POSIX names.
    for (const char* name : {"../evil.log", "sub/x.log", "a\\b.log", "..", ""})
        EXPECT_FALSE(file.OpenForWrite("", name)) << name;
    PfTestFolder folder;
    fs::path log = folder.Path() / "report.log";
    // The full path in the first argument decides the file here, and the second name isn't used.
    // The same object opens normally after the refusals above.
    ASSERT_TRUE(file.OpenForWrite(log.string(), "ignored.log"));
    file.Write("ok", 2);
    file.Close();
    EXPECT_EQ(ReadAll(log), (Bytes{'o', 'k'}));
}
