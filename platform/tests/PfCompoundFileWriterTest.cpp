// Changing compound files: changes are written once at the last unlock, what
// was not changed comes through byte for byte with its class ids (checked by
// an independent reader), the exclusive lock holds off other processes, and a
// failed write leaves the old file whole.
#include "platform/PfCompoundFileWriter.h"
#include "tests/support/platform/PfOleDump.h"
#include "tests/support/platform/PfOleTreeCheck.h"
#include "platform/tests/PfCompoundTestFile.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

// PrintTo(PfStorageStatus) comes from the reader's tests in this program.
void PrintTo(PfStorageStatus status, std::ostream* os);

namespace {

using namespace PfCompoundTestFile;

// The fixtures build content as std::string so that bytes such as zero can sit in it, while the
// writer takes and gives byte vectors; these two convert without stopping at a zero byte.
std::vector<uint8_t> Vec(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
std::string Str(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string ClassId(unsigned seed)
{
    // The 16 bytes rise in steps of 3, so no two within one id are equal and a swapped or shifted
    // byte shows. ClassId(1) starts 18, 21, 24, 27 and ends at 63.
    std::string id(16, '\0');
    for (size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<char>(seed * 17 + i * 3 + 1);
    return id;
}

// The independent reader's listing as path -> rest of the line.
std::map<std::string, std::string> Dump(const fs::path& path)
{
    std::string text;
    // A failed dump is recorded but does not stop the test; whatever text came back is still
    // parsed, and later lookups fail on their own.
    EXPECT_TRUE(PfOleDump(path.string(), text)) << text;
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // "<kind> <path> <rest>"; the root's path is empty.
        const size_t first = line.find(' ');
        // For "D Maple <id>" the spaces at 1 and 7 give the key "Maple" and the value "D <id>".
        // For the root the two spaces are adjacent, so the key is the empty string. A name with a
        // space in it would be split wrongly, so tests that use Dump keep spaces out of their
        // names.
        const size_t second = line.find(' ', first + 1);
        // The path is left out of the value, so the line of a stream can be compared before and
        // after its storage is renamed.
        out[line.substr(first + 1, second - first - 1)] = line.substr(0, 1) + line.substr(second);
    }
    return out;
}

// A class id as the independent reader shows it: a GUID's text without its
// dashes, the first three fields little-endian.
std::string Hex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    // Reverses the first 4 bytes and the next two pairs, and leaves the last 8 as they are.
    // ClassId(1), which begins 12 15 18 1B in hex, is shown as 1B181512.
    static const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string out;
    for (int i : order) {
        // Without the unsigned cast a byte of 128 or more could be negative as a char and index
        // outside the digits.
        const unsigned char c = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Gives the names in the order Children returns them, unsorted, so a comparison with the result
// checks that order too. If Children fails, the failure is recorded and the list is most likely
// empty.
std::vector<std::string> Names(PfCompoundFileWriter& file, const PfStoragePath& at)
{
    std::vector<PfStorageEntry> children;
    EXPECT_EQ(file.Children(at, children), PfStorageStatus::Ok);
    std::vector<std::string> names;
    for (const auto& c : children)
        names.push_back(c.name);
    return names;
}

class CompoundFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Compound files keep streams shorter than 4096 bytes in the shared mini stream and longer
        // ones in sectors of their own. The sizes here lie on both sides, 394, 818 and 1000
        // against 9000 and 70000, and there is an empty stream and an empty storage as well.
        m_tree = {
            Stream("Version", std::string("\x02\x02", 2)),
            Stream("Directory", Bytes(1000, 1)),
            Storage("Maple",
                    {Stream("Halvern2D", Bytes(9000, 2)),
                     Storage("Bitmaps", {Stream("Small", Bytes(394, 3)), Stream("Color", Bytes(818, 4))})},
                    ClassId(1)),
            // A storage this program knows nothing of.
            Storage("Unknown", {Storage("Deep", {Stream("Blob", Bytes(70000, 5))}, ClassId(2)), Stream("Zero", "")}),
            Storage("Oak", {Storage("Bitmaps", {})}),
        };
        m_path = m_folder.Path() / "lib.slb";
        // googletest makes a new fixture for each test, so each one starts from this same file and
        // may change or replace it freely.
        WriteCompound(m_path, m_tree, ClassId(3));
    }

    // Lists all that is in the test's folder, which is how a left-over temporary file is noticed.
    // The directory iterator gives no fixed order, so a caller that expects several names has to
    // sort them first.
    std::vector<std::string> FolderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    PfTestFolder m_folder{"pfcfw"};
    fs::path m_path;
    std::vector<Node> m_tree;
};

TEST_F(CompoundFileWriterTest, UntouchedStreamsAndClassIdsComeThroughByteForByte)
{
    // Taken before the lock, as the record that each untouched entry is measured against after the
    // write.
    const auto before = Dump(m_path);
    ASSERT_EQ(before.at("Maple"), "D " + Hex(ClassId(1)));
    ASSERT_EQ(before.at(""), "D " + Hex(ClassId(3)));

    PfCompoundFileWriter file;
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    // 5000 bytes is past the 4096 limit of the mini stream, so the new stream needs sectors of its
    // own.
    const std::string fresh = Bytes(5000, 9);
    ASSERT_EQ(file.CreateStorage({"Pine"}), PfStorageStatus::Ok);
    ASSERT_EQ(file.WriteStream({"Pine", "Halvern2D"}, Vec(fresh)), PfStorageStatus::Ok);
    ASSERT_EQ(file.WriteStream({"Directory"}, Vec(Bytes(1200, 7))), PfStorageStatus::Ok);
    // Looked into, but not changed: still copied as it was.
    EXPECT_EQ(Names(file, {"Maple", "Bitmaps"}), (std::vector<std::string>{"Color", "Small"}));
    // The dump below has to wait for this call: until the last unlock the file on disk is still
    // the old one.
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);

    const auto after = Dump(m_path);
    for (const auto& [path, line] : before) {
        if (path == "Directory")
            continue;
        // The count is asked first because at() throws on a missing key; this way a lost entry is
        // reported with its path and the loop goes on to the rest.
        EXPECT_EQ(after.count(path) ? after.at(path) : "(missing)", line) << path;
    }
    // The first 7 characters hold the kind, the size and the space after it; that space keeps 5000
    // from also matching 50001.
    EXPECT_EQ(after.at("Pine/Halvern2D").substr(0, 7), "F 5000 ");
    EXPECT_EQ(after.at("Directory").substr(0, 7), "F 1200 ");
    // The loop above finds entries that were lost or altered but not extra ones; the size does.
    // The two new entries are "Pine" and "Pine/Halvern2D", while "Directory" was replaced in
    // place.
    EXPECT_EQ(after.size(), before.size() + 2);

    // And our own reader agrees on the new content.
    PfCompoundFile reader;
    ASSERT_EQ(reader.Open(m_path.string()), PfStorageStatus::Ok);
    PfStorage pine;
    PfStream stream;
    std::vector<uint8_t> bytes;
    // The storage was made as "Pine"; opening it in lower case shows that the reader's lookup
    // ignores case as well.
    ASSERT_EQ(reader.Root().OpenStorage("pine", pine), PfStorageStatus::Ok);
    ASSERT_EQ(pine.OpenStream("Halvern2D", stream), PfStorageStatus::Ok);
    ASSERT_EQ(stream.ReadAll(bytes, 1 << 20), PfStorageStatus::Ok);
    EXPECT_EQ(Str(bytes), fresh);
}

TEST_F(CompoundFileWriterTest, ChangesStayInMemoryUntilTheLastUnlock)
{
    // Serves as a fingerprint of the file on disk: it must stay equal after the inner unlock.
    const PfFileStatus original = PfFileStatus::Of(m_path.string());
    const auto before = Dump(m_path);
    PfCompoundFileWriter file;
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    // A second lock on the same path by the same writer nests and raises the count to 2, so two
    // unlocks are needed before anything is written.
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    EXPECT_EQ(file.LockCount(), 2);
    ASSERT_EQ(file.Remove({"Oak"}), PfStorageStatus::Ok);
    ASSERT_EQ(file.Rename({"maple"}, "Birch"), PfStorageStatus::Ok);
    // The path already uses the new name, since each change is visible to the calls after it on
    // the same writer. "Maple" no longer leads anywhere from here on.
    ASSERT_EQ(file.WriteStream({"Birch", "Bitmaps", "Small"}, Vec("new")), PfStorageStatus::Ok);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(file.ReadStream({"BIRCH", "bitmaps", "small"}, bytes, 100), PfStorageStatus::Ok);
    EXPECT_EQ(Str(bytes), "new");
    // The file keeps children by length, then name; a renamed one keeps its place.
    EXPECT_EQ(Names(file, {}), (std::vector<std::string>{"Birch", "Unknown", "Version", "Directory"}));

    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    EXPECT_TRUE(file.IsLocked());
    EXPECT_EQ(PfFileStatus::Of(m_path.string()), original) << "written before the last unlock";

    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    EXPECT_FALSE(file.IsLocked());
    // An unlock too many is refused with a status and does not push the count below zero.
    EXPECT_EQ(file.Unlock(), PfStorageStatus::NotLocked);
    const auto after = Dump(m_path);
    EXPECT_EQ(after.count("Oak"), 0u);
    EXPECT_EQ(after.count("Maple"), 0u);
    EXPECT_EQ(after.at("Birch"), "D " + Hex(ClassId(1)));
    EXPECT_EQ(after.at("Birch/Bitmaps/Small").substr(0, 4), "F 3 ");
    // Halvern2D and Color were not touched themselves, only a storage above them was renamed, so
    // their lines must equal the old ones although their paths differ.
    EXPECT_EQ(after.at("Birch/Halvern2D"), before.at("Maple/Halvern2D"));
    EXPECT_EQ(after.at("Birch/Bitmaps/Color"), before.at("Maple/Bitmaps/Color"));
    // The temporary file used for the write must be gone once the new file is in place.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"lib.slb"});
}

TEST_F(CompoundFileWriterTest, AnUnchangedFileIsNotRewritten)
{
    const PfFileStatus original = PfFileStatus::Of(m_path.string());
    PfCompoundFileWriter file;
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(file.ReadStream({"Maple", "Halvern2D"}, bytes, 1 << 20), PfStorageStatus::Ok);
    EXPECT_EQ(Str(bytes), Bytes(9000, 2));
    // Renaming to the same name, or writing a stream's own content again,
    // changes nothing either.
    ASSERT_EQ(file.Rename({"Oak"}, "Oak"), PfStorageStatus::Ok);
    // Content equal to the stored content is not counted as a change. It is tried with a stream of
    // 9000 bytes and one of 394, one on each side of the mini stream limit.
    ASSERT_EQ(file.WriteStream({"Maple", "Halvern2D"}, Vec(Bytes(9000, 2))), PfStorageStatus::Ok);
    ASSERT_EQ(file.WriteStream({"Maple", "Bitmaps", "Small"}, Vec(Bytes(394, 3))), PfStorageStatus::Ok);
    EXPECT_FALSE(file.IsChanged());
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    EXPECT_EQ(PfFileStatus::Of(m_path.string()), original);

    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    // The length stays 394 and only the bytes differ, so this catches a comparison that looks at
    // sizes alone.
    ASSERT_EQ(file.WriteStream({"Maple", "Bitmaps", "Small"}, Vec(Bytes(394, 4))), PfStorageStatus::Ok);
    EXPECT_TRUE(file.IsChanged());
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    EXPECT_NE(PfFileStatus::Of(m_path.string()), original);
    // Locks the file the writer itself has just produced: the comparison must now be against the
    // new content, not against what was read under the first lock.
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    const PfFileStatus written = PfFileStatus::Of(m_path.string());
    ASSERT_EQ(file.WriteStream({"Maple", "Bitmaps", "Small"}, Vec(Bytes(394, 4))), PfStorageStatus::Ok);
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    EXPECT_EQ(PfFileStatus::Of(m_path.string()), written);
}

TEST_F(CompoundFileWriterTest, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string old = PfTestReadFile(m_path);
    PfCompoundFileWriter file;
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    ASSERT_EQ(file.WriteStream({"Directory"}, Vec(Bytes(300000, 4))), PfStorageStatus::Ok);
    // Set after the changes and just before the unlock, because the unlock is the call that
    // writes.
    file.FailNextWriteForTest();
    EXPECT_EQ(file.Unlock(), PfStorageStatus::WriteError);
    // The lock is let go even though the write failed, and the caller learns of the lost change
    // only from the status that Unlock returns.
    EXPECT_FALSE(file.IsLocked());
    EXPECT_EQ(PfTestReadFile(m_path), old);
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"lib.slb"});

}

TEST_F(CompoundFileWriterTest, TemporariesOfKilledWritersGoWhenTheFileIsLocked)
{
    // Each of these misses the pattern of this file's temporaries in one way: the ending is not
    // hex digits, the name belongs to another library, or the leading dot is absent. Files like
    // these may be someone else's and must stay.
    const std::vector<std::string> kept = {".lib.slb.tmpnothex!", ".other.slb.tmp0123abcd", "lib.slb.tmp0123abcd"};
    for (const std::string& name : kept)
        PfTestWriteFile(m_folder.Path() / name, "x");
    PfTestWriteFile(m_folder.Path() / ".lib.slb.tmp0123abcd", "half a file");
    PfCompoundFileWriter file;
    // Nothing is changed or unlocked in this test, so the clean-up checked below has to happen
    // inside Lock.
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    std::vector<std::string> names = FolderNames();
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected = kept;
    expected.push_back("lib.slb");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(CompoundFileWriterTest, NamesAreCheckedAndCompareWithoutCase)
{
    PfCompoundFileWriter file;
    // The lock is checked first: "A" would be a good name, yet the answer is NotLocked.
    EXPECT_EQ(file.CreateStorage({"A"}), PfStorageStatus::NotLocked);
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    struct Case {
        const char* name;
        PfStorageStatus expected;
    };
    // The rows run in order on one file, and the upper case accented name collides only because
    // the row before it was created. "MAPLE" meets a storage and "directory" a stream, since both
    // kinds share one set of names. The format holds 32 UTF-16 units including the closing zero,
    // hence 31 as the longest name; the last row is not valid UTF-8.
    const Case cases[] = {
        {"A.B", PfStorageStatus::Ok},
        {"A:B", PfStorageStatus::InvalidName},
        {"A/B", PfStorageStatus::InvalidName},
        {"A\\B", PfStorageStatus::InvalidName},
        {"A!B", PfStorageStatus::InvalidName},
        {"", PfStorageStatus::InvalidName},
        {"1234567890123456789012345678901", PfStorageStatus::Ok},   // 31
        {"12345678901234567890123456789012", PfStorageStatus::InvalidName}, // 32
        {"\xC3\xA9t\xC3\xA9", PfStorageStatus::Ok},               // accented
        {"\xC3\x89T\xC3\x89", PfStorageStatus::AlreadyExists},    // the same, upper case
        {"MAPLE", PfStorageStatus::AlreadyExists},
        {"directory", PfStorageStatus::AlreadyExists},
        {"\xFF\xFE", PfStorageStatus::InvalidName},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file.CreateStorage({c.name}), c.expected) << c.name;
    EXPECT_EQ(file.WriteStream({"Maple"}, Vec("x")), PfStorageStatus::WrongKind);
    // A missing parent gives NotFound and is not created on the way; in the next line the parent
    // exists but is a stream, which cannot hold children.
    EXPECT_EQ(file.WriteStream({"Nothing", "X"}, Vec("x")), PfStorageStatus::NotFound);
    EXPECT_EQ(file.WriteStream({"Version", "X"}, Vec("x")), PfStorageStatus::WrongKind);
    EXPECT_EQ(file.Rename({"Oak"}, "maple"), PfStorageStatus::AlreadyExists);
    EXPECT_EQ(file.Remove({"Nothing"}), PfStorageStatus::NotFound);
    // Only the case changes, so the one entry that matches the new name is the entry itself and
    // the rename is allowed, unlike "maple" above, which belongs to another.
    ASSERT_EQ(file.Rename({"Oak"}, "OAK"), PfStorageStatus::Ok);
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    const auto after = Dump(m_path);
    // The keys of the dump are compared with case, so this shows that the new spelling reached the
    // file.
    EXPECT_EQ(after.count("OAK"), 1u);
    EXPECT_EQ(after.count("A.B"), 1u);
    EXPECT_EQ(after.count("1234567890123456789012345678901"), 1u);
    EXPECT_EQ(after.count("\xC3\xA9t\xC3\xA9"), 1u);
}

TEST_F(CompoundFileWriterTest, CreateNewNeverReplaces)
{
    const std::string old = PfTestReadFile(m_path);
    PfCompoundFileWriter file;
    EXPECT_EQ(file.Lock(m_path.string(), PfLockMode::CreateNew), PfStorageStatus::AlreadyExists);

    const fs::path made = m_folder.Path() / "new.slb";
    // The earlier refusal leaves the writer unlocked, so the same object can lock another path.
    ASSERT_EQ(file.Lock(made.string(), PfLockMode::CreateNew), PfStorageStatus::Ok);
    ASSERT_EQ(file.WriteStream({"Version"}, Vec(std::string("\x02\x02", 2))), PfStorageStatus::Ok);
    // Another program makes the file meanwhile: it stays as that one wrote it.
    PfTestWriteFile(made, "theirs");
    // Existence is checked again when the file is put in place, not only at Lock. Without that
    // second check the other program's file would be overwritten.
    EXPECT_EQ(file.Unlock(), PfStorageStatus::AlreadyExists);
    EXPECT_EQ(PfTestReadFile(made), "theirs");
    // The name has to be free again, or the next CreateNew would be refused at Lock.
    fs::remove(made);

    ASSERT_EQ(file.Lock(made.string(), PfLockMode::CreateNew), PfStorageStatus::Ok);
    // Under CreateNew an unlock writes the file even when nothing was added, whereas an existing
    // file without changes is left alone.
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    const auto empty = Dump(made);
    ASSERT_EQ(empty.size(), 1u); // the root only
    EXPECT_EQ(PfTestReadFile(m_path), old);
}

TEST_F(CompoundFileWriterTest, ReadOnlyIsAnUnwritableFileOrFolder)
{
    EXPECT_FALSE(PfIsReadOnlyFile(m_path.string()));
    fs::permissions(m_path, fs::perms::owner_read);
    EXPECT_TRUE(PfIsReadOnlyFile(m_path.string()));
    PfCompoundFileWriter file;
    EXPECT_EQ(file.Lock(m_path.string()), PfStorageStatus::AccessDenied);
    EXPECT_FALSE(file.IsLocked());
    fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write);

    // The file itself is writable again here, but a write makes a new file in the folder and
    // renames it over the old one, and both steps need write permission on the folder.
    fs::permissions(m_folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_TRUE(PfIsReadOnlyFile(m_path.string()));
    // A file that does not exist yet is judged by its folder: read-only here, and not so once the
    // folder's permissions are back.
    EXPECT_TRUE(PfIsReadOnlyFile((m_folder.Path() / "absent.slb").string()));
    EXPECT_EQ(file.Lock(m_path.string()), PfStorageStatus::AccessDenied);
    fs::permissions(m_folder.Path(), fs::perms::owner_all);
    EXPECT_FALSE(PfIsReadOnlyFile((m_folder.Path() / "absent.slb").string()));
}

// A child process that holds the lock until told to go; it reports over a pipe.
class LockHolder {
public:
    // The child takes its lock after the fork, so the lock is its own, and sends 'y' or 'n' over
    // m_ready. The parent waits for that byte, so Locked() is settled when the constructor
    // returns. The child then blocks on m_go, holding the lock, until Finish sends a byte.
    LockHolder(const std::string& path, bool writer)
    {
        // If this fails m_pid stays -1: Locked() is false and Finish returns -1 without waiting
        // for anything.
        if (::pipe(m_ready) != 0 || ::pipe(m_go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            char c = 0;
            PfStorageStatus status;
            // Both objects are declared outside the branches so that the one in use keeps its lock
            // while the child waits for the go byte.
            PfCompoundFileWriter w;
            PfCompoundFile r;
            if (writer) {
                status = w.Lock(path);
                w.WriteStream({"Child"}, Vec("child"));
            } else {
                status = r.Open(path);
            }
            c = status == PfStorageStatus::Ok ? 'y' : 'n';
            // The child leaves by _exit so that it does not run the rest of the tests, or the exit
            // handlers and output buffers copied from the parent. Code 2 means a pipe failed, 3
            // that the unlock failed, 0 that all went well.
            if (::write(m_ready[1], &c, 1) != 1)
                ::_exit(2);
            if (::read(m_go[0], &c, 1) != 1)
                ::_exit(2);
            // The child's change reaches the file only here, after the go byte, so the parent can
            // make its checks against a lock with an unwritten change behind it.
            if (writer && w.Unlock() != PfStorageStatus::Ok)
                ::_exit(3);
            ::_exit(0);
        }
        char c = 0;
        m_locked = ::read(m_ready[0], &c, 1) == 1 && c == 'y';
    }
    // Ends the child also when a failed ASSERT leaves the test early. After an explicit Finish
    // this second call does nothing.
    ~LockHolder() { Finish(); }
    bool Locked() const { return m_locked; }
    // Lets the child go, waits for it and returns its exit code, or -1 if there is no child or it
    // was ended by a signal.
    int Finish()
    {
        if (m_pid <= 0)
            return -1;
        char c = 'g';
        // A child that never gets its byte would wait forever, and so would the waitpid below.
        if (::write(m_go[1], &c, 1) != 1)
            ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Marks the child as collected, so a second call neither waits for the same process id nor
        // closes the pipes again.
        m_pid = -1;
        for (int fd : {m_ready[0], m_ready[1], m_go[0], m_go[1]})
            ::close(fd);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    int m_ready[2] = {-1, -1};
    int m_go[2] = {-1, -1};
    bool m_locked = false;
};

TEST_F(CompoundFileWriterTest, TheLockHoldsOffOtherProcessesAtOnce)
{
    {
        LockHolder child(m_path.string(), true);
        ASSERT_TRUE(child.Locked());
        PfCompoundFileWriter file;
        // Lock must answer without waiting: the child lets go only at Finish further down, so a
        // lock that waited would hang the test.
        EXPECT_EQ(file.Lock(m_path.string()), PfStorageStatus::Locked);
        PfCompoundFile reader;
        EXPECT_EQ(reader.Open(m_path.string()), PfStorageStatus::Locked);
        // 0 also tells that the child's own unlock, and with it the write of "Child", succeeded.
        EXPECT_EQ(child.Finish(), 0);
    }
    // The child's change is in the file, and the lock is free again.
    PfCompoundFileWriter file;
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(file.ReadStream({"Child"}, bytes, 100), PfStorageStatus::Ok);
    EXPECT_EQ(Str(bytes), "child");
    // Gives up the lock without writing. If it were still held, the reader process started next
    // could not open the file.
    file.Abandon();

    // A reader in another process holds off a writer too.
    LockHolder reader(m_path.string(), false);
    ASSERT_TRUE(reader.Locked());
    EXPECT_EQ(file.Lock(m_path.string()), PfStorageStatus::Locked);
    EXPECT_EQ(reader.Finish(), 0);
    EXPECT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
}

TEST_F(CompoundFileWriterTest, ALockFollowsTheFileThePathNamesNow)
{
    PfCompoundFileWriter file;
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    const PfFileStatus first = file.LockedStatus();
    EXPECT_EQ(first, PfFileStatus::Of(m_path.string()));
    // Releases the lock but leaves the writer usable; it locks the same path again below.
    file.Abandon();

    // Another program puts a new file in place by a rename.
    const fs::path other = m_folder.Path() / "other.slb";
    WriteCompound(other, {Stream("Version", "\x03\x02"), Stream("Marker", "renamed")});
    // The rename puts a different file behind the same path, so anything remembered about the
    // first one no longer holds.
    fs::rename(other, m_path);
    const PfFileStatus renamed = PfFileStatus::Of(m_path.string());
    EXPECT_NE(renamed, first);

    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    EXPECT_EQ(file.LockedStatus(), renamed);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(file.ReadStream({"Marker"}, bytes, 100), PfStorageStatus::Ok);
    EXPECT_EQ(Str(bytes), "renamed");

    // A nested lock on a path that names another file is refused.
    const fs::path second = m_folder.Path() / "second.slb";
    WriteCompound(second, {Stream("Version", "\x02\x02")});
    // Locks nest only on the same file. The refusal leaves the first lock and its count as they
    // were, so the write below still goes to the first file.
    EXPECT_EQ(file.Lock(second.string()), PfStorageStatus::WrongKind);
    EXPECT_EQ(file.LockCount(), 1);

    // After our own write the status is the new file's.
    ASSERT_EQ(file.WriteStream({"Marker"}, Vec("ours")), PfStorageStatus::Ok);
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    // The status can still be asked for after the unlock, and describes the file just written, so
    // a caller can tell its own write from a later one by others.
    EXPECT_EQ(file.LockedStatus(), PfFileStatus::Of(m_path.string()));
    EXPECT_NE(file.LockedStatus(), renamed);
}

TEST_F(CompoundFileWriterTest, DamagedOrMissingFilesAreRefused)
{
    PfCompoundFileWriter file;
    // The default mode does not create a missing file; that takes CreateNew.
    EXPECT_EQ(file.Lock((m_folder.Path() / "absent.slb").string()), PfStorageStatus::FileNotFound);
    const fs::path text = m_folder.Path() / "text.slb";
    PfTestWriteFile(text, "not a compound file at all, just some text of some length");
    EXPECT_EQ(file.Lock(text.string()), PfStorageStatus::NotCompoundFile);
    std::string cut = PfTestReadFile(m_path);
    // What the cut removes depends on how the file is laid out, so both outcomes are allowed: Lock
    // may refuse the half file, or accept it and leave the decision to the unlock. If the unlock
    // refuses, the bytes must be as before, and in no case may a lock remain.
    cut.resize(cut.size() / 2);
    const fs::path half = m_folder.Path() / "half.slb";
    PfTestWriteFile(half, cut);
    const PfStorageStatus status = file.Lock(half.string());
    if (status == PfStorageStatus::Ok) {
        // What the reader accepts of it is copied or refused, never half-written.
        ASSERT_EQ(file.WriteStream({"New"}, Vec("x")), PfStorageStatus::Ok);
        const PfStorageStatus written = file.Unlock();
        if (written != PfStorageStatus::Ok) {
            EXPECT_EQ(PfTestReadFile(half), cut);
        }
    }
    EXPECT_FALSE(file.IsLocked());
}

// Two processes count up one stream in turns, each change a new file renamed
// over the old one: two writers at once, or a lock left on a file renamed
// away, would write one change over another and lose it. Every count must
// be there.
TEST_F(CompoundFileWriterTest, WritersInTurnsLoseNoChange)
{
    constexpr int kEach = 300;
    auto countUp = [&](int times) {
        int done = 0;
        int tries = 0;
        // Lock returns at once while the other process holds the file, so this loop keeps trying.
        // The limit on tries ends it if the lock never comes free; the count returned is then
        // below the one asked for and the test fails.
        while (done < times && ++tries < 1000000) {
            // A new writer for each turn, so the count has to come from the file and not from an
            // earlier turn's memory.
            PfCompoundFileWriter file;
            if (file.Lock(m_path.string()) != PfStorageStatus::Ok)
                continue;
            std::vector<uint8_t> bytes;
            uint32_t count = 0;
            // In the very first turn the stream does not exist yet, the read fails and counting
            // starts from 0.
            if (file.ReadStream({"Count"}, bytes, 4) == PfStorageStatus::Ok && bytes.size() == 4)
                count = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                        uint32_t(bytes[3]) << 24;
            ++count;
            // Lowest byte first, matching the read above: a count of 258 is stored as 2, 1, 0, 0.
            const std::vector<uint8_t> next = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16),
                                               uint8_t(count >> 24)};
            if (file.WriteStream({"Count"}, next) != PfStorageStatus::Ok || file.Unlock() != PfStorageStatus::Ok)
                return -1;
            ++done;
        }
        return done;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Failures recorded in the child would not be seen by the parent's test run, so the result
    // travels as the exit code.
    if (child == 0)
        ::_exit(countUp(kEach) == kEach ? 0 : 1);
    EXPECT_EQ(countUp(kEach), kEach);
    int status = 0;
    // The child may still be counting when the parent is done; reading the total before it ends
    // could give too few.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    PfCompoundFile reader;
    ASSERT_EQ(reader.Open(m_path.string()), PfStorageStatus::Ok);
    PfStream stream;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(reader.Root().OpenStream("Count", stream), PfStorageStatus::Ok);
    ASSERT_EQ(stream.ReadAll(bytes, 4), PfStorageStatus::Ok);
    ASSERT_EQ(bytes.size(), 4u);
    // Two bytes are enough for the total of 600, stored as 0x58, 0x02: 88 + 2 * 256. One lost
    // change would make it 599 or less.
    EXPECT_EQ(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8, uint32_t(2 * kEach));
}

// Another program renames its new file over the path just after our open:
// the lock goes to the file the path names now, not to the one renamed away.
TEST_F(CompoundFileWriterTest, AFileRenamedOverBetweenOpenAndLockIsTheOneLocked)
{
    const fs::path other = m_folder.Path() / "other.slb";
    WriteCompound(other, {Stream("Version", "\x03\x02"), Stream("Marker", "renamed")});
    // The hook runs once, inside the next lock, between the open and the locking, so the file
    // already opened is the one renamed away.
    PfCompoundFile::BeforeNextLockForTest([&] { fs::rename(other, m_path); });
    PfCompoundFileWriter file;
    ASSERT_EQ(file.Lock(m_path.string()), PfStorageStatus::Ok);
    // The path already names the renamed file, so equality here shows that the lock moved on to
    // it.
    EXPECT_EQ(file.LockedStatus(), PfFileStatus::Of(m_path.string()));
    std::vector<uint8_t> bytes;
    ASSERT_EQ(file.ReadStream({"Marker"}, bytes, 100), PfStorageStatus::Ok);
    EXPECT_EQ(Str(bytes), "renamed");
    ASSERT_EQ(file.WriteStream({"Marker"}, Vec("ours")), PfStorageStatus::Ok);
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    const auto after = Dump(m_path);
    EXPECT_EQ(after.size(), 3u); // the root, "Version" and "Marker"
    EXPECT_EQ(after.at("Marker").substr(0, 4), "F 4 ");

    // A reader too reads the file the path names now.
    const fs::path third = m_folder.Path() / "third.slb";
    WriteCompound(third, {Stream("Third", "3")});
    // The hook is used up by the lock above and must be set again. The writer has unlocked by now,
    // otherwise the reader would be refused.
    PfCompoundFile::BeforeNextLockForTest([&] { fs::rename(third, m_path); });
    PfCompoundFile reader;
    ASSERT_EQ(reader.Open(m_path.string()), PfStorageStatus::Ok);
    PfStream stream;
    EXPECT_EQ(reader.Root().OpenStream("Third", stream), PfStorageStatus::Ok);
}


// Each storage's children form a balanced red-black tree in the format's
// order, checked by an independent reader whose walk recurses once a
// level: one storage of n children for n small and large, odd and even,
// one short of and one past a full tree, under the root and nested, with
// names of several lengths and cases.
TEST_F(CompoundFileWriterTest, EachStoragesChildrenAreABalancedRedBlackTree)
{
    // A full tree has 1, 3, 7, 15 or 31 nodes. The root also holds "Nested" and so has n + 1
    // children: n = 6 fills a tree of 7 there, and n = 7 goes one past it.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 100, 1500}) {
        SCOPED_TRACE(n);
        const fs::path path = m_folder.Path() / ("tree" + std::to_string(n) + ".slb");
        PfCompoundFileWriter file;
        ASSERT_EQ(file.Lock(path.string(), PfLockMode::CreateNew), PfStorageStatus::Ok);
        ASSERT_EQ(file.CreateStorage({"Nested"}), PfStorageStatus::Ok);
        for (int i = 0; i < n; ++i) {
            // Since 100003 is prime, the numbers differ for all i used here, and they do not
            // arrive in sorted order: i = 1 gives "Sym7919", i = 13 gives "Sym2944". The longest
            // prefix of 12 with 6 digits is 18 characters, well under 31.
            const std::string name = (i % 3 == 0 ? "s" : i % 3 == 1 ? "Sym" : "LONGER NAME ") + std::to_string(i * 7919 % 100003);
            ASSERT_EQ(file.WriteStream({name}, Vec(name)), PfStorageStatus::Ok);
            // Nested gets at most 40 children, which is why the check below expects min(n, 40)
            // there.
            if (i < 40) {
                ASSERT_EQ(file.CreateStorage({"Nested", "n" + std::to_string(i)}), PfStorageStatus::Ok);
            }
        }
        ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
        std::string out;
        ASSERT_TRUE(PfOleTreeCheck(path.string(), out)) << out;
        std::map<std::string, std::pair<int, int>> trees;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            // Each line ends in a count and a height. It is taken apart from the right because a
            // storage name may hold spaces, as "Root Entry" does.
            const size_t height = line.rfind(' '), count = line.rfind(' ', height - 1);
            trees[line.substr(0, count)] = {std::stoi(line.substr(count + 1)), std::stoi(line.substr(height + 1))};
        }
        // A red-black tree of k nodes is at most 2 log2(k + 1) deep.
        for (const auto& [storage, children] : std::map<std::string, int>{{"Root Entry", n + 1}, {"Nested", std::min(n, 40)}}) {
            ASSERT_EQ(trees.count(storage), 1u) << out;
            EXPECT_EQ(trees[storage].first, children) << storage;
            // For n = 1500 the root has 1501 children and 2 * log2(1502) is about 21.1, so the
            // height may be 21 at most; a plain chain would be 1501 deep.
            EXPECT_LE(trees[storage].second, 2 * std::log2(children + 1)) << storage;
        }
    }
}

// A library of 5,000 symbols, each a storage with its definition and its
// previews, reads with the independent reader's own recursion limit, every
// stream as written.
TEST_F(CompoundFileWriterTest, AFiveThousandSymbolLibraryReadsWithTheIndependentReader)
{
    const fs::path path = m_folder.Path() / "large.slb";
    PfCompoundFileWriter file;
    ASSERT_EQ(file.Lock(path.string(), PfLockMode::CreateNew), PfStorageStatus::Ok);
    ASSERT_EQ(file.WriteStream({"Version"}, Vec(std::string("\x02\x02", 2))), PfStorageStatus::Ok);
    for (int i = 0; i < 5000; ++i) {
        const std::string storage = "Symbol" + std::to_string(i);
        ASSERT_EQ(file.CreateStorage({storage}), PfStorageStatus::Ok);
        ASSERT_EQ(file.WriteStream({storage, "Halvern2D"}, Vec("definition " + std::to_string(i))), PfStorageStatus::Ok);
        ASSERT_EQ(file.CreateStorage({storage, "Bitmaps"}), PfStorageStatus::Ok);
        // The fill byte wraps after 255, so symbols 0 and 256 have equal previews, but neighbours
        // differ.
        ASSERT_EQ(file.WriteStream({storage, "Bitmaps", "Small"}, std::vector<uint8_t>(394, uint8_t(i))), PfStorageStatus::Ok);
    }
    ASSERT_EQ(file.Unlock(), PfStorageStatus::Ok);
    std::string out;
    // Only the start of the output is shown on failure, as a library this size can produce a very
    // long listing.
    ASSERT_TRUE(PfOleTreeCheck(path.string(), out)) << out.substr(0, 2000);
    const std::map<std::string, std::string> dump = Dump(path);
    // The root, "Version" and four entries for each symbol, its storage, Halvern2D, Bitmaps and
    // Small, make 20002.
    ASSERT_EQ(dump.size(), 1u + 1 + 5000 * 4);
    for (int i : {0, 1, 2499, 4999}) {
        const std::string storage = "Symbol" + std::to_string(i);
        EXPECT_EQ(dump.count(storage + "/Halvern2D"), 1u) << storage;
        EXPECT_EQ(dump.count(storage + "/Bitmaps/Small"), 1u) << storage;
    }
    // And this program's own reader finds them again.
    PfCompoundFile reader;
    ASSERT_EQ(reader.Open(path.string()), PfStorageStatus::Ok);
    PfStream stream;
    PfStorage symbol;
    // Looks up one name among 5001 children of the root, in another case than it was written, so
    // the search has to follow the same caseless order the tree was built in.
    ASSERT_EQ(reader.Root().OpenStorage("SYMBOL4321", symbol), PfStorageStatus::Ok);
    EXPECT_EQ(symbol.OpenStream("Halvern2D", stream), PfStorageStatus::Ok);
}

} // namespace
