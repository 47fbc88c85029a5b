// Compound files are read whole and exactly, names match without case, the reader's lock holds off writers, and damaged files fail cleanly.
#include "platform/PfCompoundFile.h"
#include "platform/tests/PfCompoundTestFile.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Builds compound files in a test folder, opens them with PfCompoundFile and checks the status and
// bytes that come back. Reading goes from Root() through OpenStorage and OpenStream to ReadAll or
// ReadAt, and the result is held against the Node tree the file was written from. The damage tests
// load a valid file as a string, cut or overwrite bytes, save that as a second file and expect
// Open to refuse it or the walk to yield true bytes. PrintTo makes a failed status comparison show
// the status text; it stands outside the unnamed namespace so that GoogleTest finds it by the
// argument's type.
void PrintTo(PfStorageStatus status, std::ostream* os) { *os << PfStorageStatusText(status); }

namespace {

using namespace PfCompoundTestFile;

std::string ReadFile(const fs::path& path) { return PfTestReadFile(path); }
void WriteFile(const fs::path& path, const std::string& bytes) { PfTestWriteFile(path, bytes); }

// Puts stream bytes in the same type as Node::data and Bytes(), so EXPECT_EQ can compare them
// directly.
std::string AsString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

// Reads every stream below storage; each one that reads must equal the
// original, found by its path in expected.
void WalkAndCompare(const PfStorage& storage, const std::vector<Node>& expected, int depth = 0)
{
    // Failures to list, open or read are passed over on purpose: callers hand in damaged files,
    // where an error is a fair answer and wrong bytes are not. The depth bound ends the recursion
    // should damaged links make storages contain each other.
    std::vector<PfStorageEntry> children;
    if (storage.Children(children) != PfStorageStatus::Ok || depth > 8)
        return;
    for (const PfStorageEntry& entry : children) {
        const Node* original = nullptr;
        // If two nodes share a name the later one is taken, so a tree given here needs names
        // unique within a storage.
        for (const Node& n : expected)
            if (n.name == entry.name)
                original = &n;
        if (entry.isStorage) {
            PfStorage sub;
            // A storage with no original is still walked, against an empty list: its streams are
            // read but not compared.
            if (storage.OpenStorage(entry.name, sub) == PfStorageStatus::Ok)
                WalkAndCompare(sub, original ? original->children : std::vector<Node>{}, depth + 1);
            continue;
        }
        PfStream stream;
        std::vector<uint8_t> bytes;
        // The read comes before the test of original, so a stream that nothing is known about
        // still exercises the reader. The cap of 1 << 24 bytes (16 MiB) bounds what a damaged size
        // field can make it load.
        if (storage.OpenStream(entry.name, stream) == PfStorageStatus::Ok &&
            stream.ReadAll(bytes, 1u << 24) == PfStorageStatus::Ok && original) {
            EXPECT_EQ(AsString(bytes), original->data) << entry.name;
        }
    }
}

class CompoundFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sizes cover both ways of storing a stream: 5000 bytes is over the format's usual
        // 4096-byte limit for small blocks, the others are under it. Oak holds an empty storage
        // and Empty is a stream of no bytes. The tests rely on these names and sizes, such as 400
        // for Directory.
        m_tree = {
            Stream("Version", std::string("\x02\x02", 2) + std::string(60, 'v')),
            Stream("Directory", Bytes(400, 1)),
            Storage("Maple", {Stream("Halvern2D", Bytes(5000, 2)),
                              Storage("Bitmaps", {Stream("Small", Bytes(394, 3)), Stream("Color", Bytes(818, 4))})}),
            Storage("Oak", {Storage("Bitmaps", {})}),
            Stream("Empty", ""),
        };
        m_path = m_dir / "lib.slb";
        WriteCompound(m_path, m_tree);
    }

    // Declared before m_dir, whose initializer asks it for the path; members are initialized in
    // order of declaration.
    PfTestFolder m_folder{"pfcf"};
    fs::path m_dir = m_folder.Path();
    fs::path m_path;
    std::vector<Node> m_tree;
};

TEST_F(CompoundFileTest, ReadsTreeExactly)
{
    PfCompoundFile file;
    ASSERT_EQ(file.Open(m_path), PfStorageStatus::Ok);
    ASSERT_TRUE(file.IsOpen());

    std::vector<PfStorageEntry> children;
    ASSERT_EQ(file.Root().Children(children), PfStorageStatus::Ok);
    ASSERT_EQ(children.size(), 5u);
    // Entries are looked up by name, since the order in which Children lists them is not part of
    // what is checked.
    for (const PfStorageEntry& e : children) {
        SCOPED_TRACE(e.name);
        if (e.name == "Maple" || e.name == "Oak") {
            EXPECT_TRUE(e.isStorage);
        } else {
            EXPECT_FALSE(e.isStorage);
            for (const Node& n : m_tree)
                if (n.name == e.name) {
                    EXPECT_EQ(e.size, n.data.size());
                }
        }
    }

    PfStorage maple, bitmaps;
    PfStream color, definition;
    ASSERT_EQ(file.Root().OpenStorage("Maple", maple), PfStorageStatus::Ok);
    ASSERT_EQ(maple.OpenStorage("Bitmaps", bitmaps), PfStorageStatus::Ok);
    ASSERT_EQ(bitmaps.OpenStream("Color", color), PfStorageStatus::Ok);
    std::vector<uint8_t> bytes;
    // The limit equals the stream's size, which must be enough: 818 bytes pass a limit of 818.
    ASSERT_EQ(color.ReadAll(bytes, 818), PfStorageStatus::Ok);
    EXPECT_EQ(AsString(bytes), Bytes(818, 4));

    // A stream above the small-block limit is read through the big blocks.
    ASSERT_EQ(maple.OpenStream("Halvern2D", definition), PfStorageStatus::Ok);
    // The vector still holds the 818 bytes of Color; the comparison below passes only if ReadAll
    // replaces them instead of appending.
    ASSERT_EQ(definition.ReadAll(bytes, 1u << 20), PfStorageStatus::Ok);
    EXPECT_EQ(AsString(bytes), Bytes(5000, 2));
    uint8_t part[10];
    // 4990 + 10 is exactly the size of 5000, the last range that fits. Starting at 4991 would need
    // byte 5001, and that must be an error, not a short read of nine bytes.
    ASSERT_EQ(definition.ReadAt(4990, part, 10), PfStorageStatus::Ok);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(part), 10), Bytes(5000, 2).substr(4990));
    EXPECT_EQ(definition.ReadAt(4991, part, 10), PfStorageStatus::ReadError);

    PfStream empty;
    ASSERT_EQ(file.Root().OpenStream("Empty", empty), PfStorageStatus::Ok);
    EXPECT_EQ(empty.Size(), 0u);
    // A limit of 0 still admits an empty stream, and the 5000 bytes from the previous read must be
    // gone afterwards.
    EXPECT_EQ(empty.ReadAll(bytes, 0), PfStorageStatus::Ok);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(CompoundFileTest, SizeLimitOfCaller)
{
    PfCompoundFile file;
    ASSERT_EQ(file.Open(m_path), PfStorageStatus::Ok);
    PfStream directory;
    ASSERT_EQ(file.Root().OpenStream("Directory", directory), PfStorageStatus::Ok);
    // Filled beforehand to show that a refused read empties the vector, so a caller that overlooks
    // the status finds no stale bytes.
    std::vector<uint8_t> bytes{1, 2, 3};
    // One byte under the stream's 400 is refused outright, with no partial content; exactly 400 is
    // accepted below.
    EXPECT_EQ(directory.ReadAll(bytes, 399), PfStorageStatus::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(directory.ReadAll(bytes, 400), PfStorageStatus::Ok);
    EXPECT_EQ(bytes.size(), 400u);
}

TEST_F(CompoundFileTest, NamesMatchWithoutCase)
{
    // The two WrongKind rows tell a name that exists as the other kind from one that is absent.
    // "maple" asked as a stream also shows that the caseless match is made before the kind is
    // judged.
    struct Case {
        const char* name;
        const char* asked;
        bool storage;
        PfStorageStatus expected;
    } cases[] = {
        {"exact stream", "Version", false, PfStorageStatus::Ok},
        {"lower-case stream", "version", false, PfStorageStatus::Ok},
        {"upper-case storage", "MAPLE", true, PfStorageStatus::Ok},
        {"missing", "Birch", true, PfStorageStatus::NotFound},
        {"prefix is no match", "Ma", true, PfStorageStatus::NotFound},
        {"storage asked as stream", "maple", false, PfStorageStatus::WrongKind},
        {"stream asked as storage", "Directory", true, PfStorageStatus::WrongKind},
    };
    PfCompoundFile file;
    ASSERT_EQ(file.Open(m_path), PfStorageStatus::Ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.storage) {
            PfStorage s;
            EXPECT_EQ(file.Root().OpenStorage(c.asked, s), c.expected);
            // The handle is open exactly when the status is Ok; a failed lookup leaves it closed.
            EXPECT_EQ(s.IsOpen(), c.expected == PfStorageStatus::Ok);
        } else {
            PfStream s;
            EXPECT_EQ(file.Root().OpenStream(c.asked, s), c.expected);
            EXPECT_EQ(s.IsOpen(), c.expected == PfStorageStatus::Ok);
        }
    }
}

TEST_F(CompoundFileTest, ExactNameWinsOverCaseVariant)
{
    // libgsf writes names that differ only in case; such a file is invalid,
    // but the exact name must still find its own stream.
    fs::path path = m_dir / "dup.slb";
    WriteCompound(path, {Stream("Dup", "upper"), Stream("dup", "lower")});
    PfCompoundFile file;
    ASSERT_EQ(file.Open(path), PfStorageStatus::Ok);
    // Both spellings are asked for, because a reader that took the first caseless match would give
    // the same stream twice, and one of the two checks would fail whatever the order in the
    // directory.
    for (const char* name : {"Dup", "dup"}) {
        PfStream s;
        std::vector<uint8_t> bytes;
        ASSERT_EQ(file.Root().OpenStream(name, s), PfStorageStatus::Ok);
        ASSERT_EQ(s.ReadAll(bytes, 100), PfStorageStatus::Ok);
        EXPECT_EQ(AsString(bytes), std::string(name) == "Dup" ? "upper" : "lower");
    }
}

TEST_F(CompoundFileTest, SharedLockWhileAnythingIsOpen)
{
    // Plays the writer. flock locks belong to the open file description, so a fresh open conflicts
    // with the reader's lock even inside one process. LOCK_NB makes a refusal return at once, and
    // closing the descriptor drops a lock that was won.
    auto tryExclusive = [&] {
        int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        bool got = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);
        return got;
    };
    // Declared outside the block so that it outlives both PfCompoundFile objects.
    PfStream stream;
    {
        PfCompoundFile file;
        ASSERT_EQ(file.Open(m_path), PfStorageStatus::Ok);
        EXPECT_FALSE(tryExclusive());

        // Readers share the file.
        PfCompoundFile second;
        EXPECT_EQ(second.Open(m_path), PfStorageStatus::Ok);

        ASSERT_EQ(file.Root().OpenStream("Directory", stream), PfStorageStatus::Ok);
    }
    // The stream still holds the file, and the lock.
    EXPECT_FALSE(tryExclusive());
    std::vector<uint8_t> bytes;
    EXPECT_EQ(stream.ReadAll(bytes, 1000), PfStorageStatus::Ok);
    // The stream is the last holder here, so closing it must release the lock.
    stream.Close();
    EXPECT_TRUE(tryExclusive());
}

TEST_F(CompoundFileTest, WriterLockRefusesReader)
{
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    // Held by this same thread until the close below, so an Open that waited for the lock would
    // hang the test; it has to answer Locked.
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    PfCompoundFile file;
    EXPECT_EQ(file.Open(m_path), PfStorageStatus::Locked);
    EXPECT_FALSE(file.IsOpen());
    ::close(fd);
    // The object whose Open was refused can be used again once the lock is gone.
    EXPECT_EQ(file.Open(m_path), PfStorageStatus::Ok);
}

TEST_F(CompoundFileTest, FileRenamedOverStaysTheOneOpened)
{
    PfCompoundFile file;
    ASSERT_EQ(file.Open(m_path), PfStorageStatus::Ok);
    fs::path other = m_dir / "other.slb";
    // The replacement has a Maple without Bitmaps, so a reader that went back to the path would
    // fail at the second OpenStorage below.
    WriteCompound(other, {Stream("Version", "new"), Storage("Maple", {})});
    fs::rename(other, m_path);

    // Children opened after the rename still come from the file opened.
    PfStorage maple, bitmaps;
    PfStream small;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(file.Root().OpenStorage("Maple", maple), PfStorageStatus::Ok);
    ASSERT_EQ(maple.OpenStorage("Bitmaps", bitmaps), PfStorageStatus::Ok);
    ASSERT_EQ(bitmaps.OpenStream("Small", small), PfStorageStatus::Ok);
    ASSERT_EQ(small.ReadAll(bytes, 1000), PfStorageStatus::Ok);
    EXPECT_EQ(AsString(bytes), Bytes(394, 3));
}

TEST_F(CompoundFileTest, ForeignFilesFail)
{
    // Probe and Open are expected to differ where the signature is right but nothing valid
    // follows: Probe answers Ok from the signature, Open goes on to the structure and reports
    // Corrupt.
    struct Case {
        const char* name;
        std::string content; // written to the file unless missing
        bool missing;
        PfStorageStatus probe;
        PfStorageStatus open;
    } cases[] = {
        {"missing file", "", true, PfStorageStatus::FileNotFound, PfStorageStatus::FileNotFound},
        {"empty file", "", false, PfStorageStatus::NotCompoundFile, PfStorageStatus::NotCompoundFile},
        {"text file", "Maple;Oak;Birch\n", false, PfStorageStatus::NotCompoundFile,
         PfStorageStatus::NotCompoundFile},
        {"signature only", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", false, PfStorageStatus::Ok, PfStorageStatus::Corrupt},
        {"signature and zeros", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") + std::string(2000, '\0'), false,
         PfStorageStatus::Ok, PfStorageStatus::Corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path path = m_dir / "foreign";
        fs::remove(path);
        if (!c.missing)
            WriteFile(path, c.content);
        EXPECT_EQ(PfCompoundFile::Probe(path), c.probe);
        PfCompoundFile file;
        EXPECT_EQ(file.Open(path), c.open);
        EXPECT_FALSE(file.IsOpen());
    }
    EXPECT_EQ(PfCompoundFile::Probe(m_dir), PfStorageStatus::NotCompoundFile);
    PfCompoundFile file;
    EXPECT_EQ(file.Open(m_dir), PfStorageStatus::NotCompoundFile);
    // A FIFO in a library's place, with no writer: refused at once, not waited on.
    const fs::path fifo = m_dir / "fifo";
    // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would
    // stall the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(PfCompoundFile::Probe(fifo), PfStorageStatus::NotCompoundFile);
    EXPECT_EQ(file.Open(fifo), PfStorageStatus::NotCompoundFile);
    EXPECT_EQ(PfCompoundFile::Probe(m_path), PfStorageStatus::Ok);
}

TEST_F(CompoundFileTest, TruncatedCopiesFailOrReadTrueBytes)
{
    const std::string whole = ReadFile(m_path);
    // Keeps all the cuts below shorter than the file: the largest fixed one is 1536, and size -
    // 512 stays above that.
    ASSERT_GT(whole.size(), 2048u);
    // The header is 512 bytes, hence the cuts just before, at and just after it; 8 leaves the
    // signature alone.
    const size_t cuts[] = {8, 100, 511, 512, 513, 1024, 1536, whole.size() / 2, whole.size() - 512,
                           whole.size() - 1};
    for (size_t cut : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        fs::path path = m_dir / "cut.slb";
        WriteFile(path, whole.substr(0, cut));
        PfCompoundFile file;
        PfStorageStatus status = file.Open(path);
        // Without a whole header the file cannot open. It is Corrupt and not NotCompoundFile,
        // since even the cut at 8 keeps the signature. Longer cuts may open, but then what reads
        // must match the original.
        if (cut < 512) {
            EXPECT_EQ(status, PfStorageStatus::Corrupt);
        }
        if (status == PfStorageStatus::Ok)
            WalkAndCompare(file.Root(), m_tree);
        else
            EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(CompoundFileTest, DamagedStructureFails)
{
    const std::string whole = ReadFile(m_path);
    // The header's fields, and the directory sector that libgsf writes first.
    struct Case {
        const char* name;
        size_t offset;
        // Fields are little-endian: FF FF 00 00 is a count of 65535 tables, and 00 00 01 00 is
        // sector 65536, far past the end of this small file. The values with an explicit length
        // need it because a plain literal ends at its first zero byte.
        std::string bytes;
        PfStorageStatus expected;
    } cases[] = {
        {"signature", 0, "X", PfStorageStatus::NotCompoundFile},
        {"byte order", 0x1C, std::string(2, '\0'), PfStorageStatus::Corrupt},
        {"sector shift", 0x1E, "\x1F\x00", PfStorageStatus::Corrupt},
        {"mini sector shift", 0x20, "\x07\x00", PfStorageStatus::Corrupt},
        {"no allocation table", 0x2C, std::string(4, '\0'), PfStorageStatus::Corrupt},
        {"allocation tables beyond the file", 0x2C, std::string("\xFF\xFF\x00\x00", 4), PfStorageStatus::Corrupt},
        {"directory start beyond the file", 0x30, std::string("\x00\x00\x01\x00", 4), PfStorageStatus::Corrupt},
        {"first allocation table sector beyond the file", 0x4C, std::string("\x00\x00\x01\x00", 4), PfStorageStatus::Corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = whole;
        // Replaces as many bytes as it inserts, so later offsets and the file's length stay as
        // they were and only the named field differs.
        damaged.replace(c.offset, c.bytes.size(), c.bytes);
        fs::path path = m_dir / "damaged.slb";
        WriteFile(path, damaged);
        PfCompoundFile file;
        EXPECT_EQ(file.Open(path), c.expected);
    }
}

TEST_F(CompoundFileTest, UnterminatedEntryNameFails)
{
    std::string whole = ReadFile(m_path);
    // Find the directory entry named "Directory" (UTF-16) and fill its name
    // field up to the length field with letters, without a terminator.
    std::u16string name = u"Directory";
    std::string utf16;
    // Names are stored in UTF-16 with the low byte first, so "D" becomes 44 00.
    for (char16_t c : name) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    size_t at = whole.find(utf16);
    ASSERT_NE(at, std::string::npos);
    // The name field is 64 bytes, 32 UTF-16 units. An 'A' at even offsets and zero at odd ones
    // makes each unit a letter, leaving no zero unit to end the name; the length field behind it
    // is untouched.
    for (size_t i = 0; i < 64; ++i)
        whole[at + i] = (i % 2 == 0) ? 'A' : '\0';
    whole[at + 62] = 'A';
    fs::path path = m_dir / "unterminated.slb";
    WriteFile(path, whole);
    PfCompoundFile file;
    EXPECT_EQ(file.Open(path), PfStorageStatus::Corrupt);
}

// The root entry stands alone: an entry linked as its sibling has no storage
// to belong to. A reader that took it for a root-level entry would walk what
// no writer made; the file is refused as damaged.
TEST_F(CompoundFileTest, RootEntryWithSiblingsIsRefused)
{
    fs::path path = m_dir / "two.slb";
    WriteCompound(path, {Stream("A", "a"), Stream("B", "b")});
    const std::string whole = ReadFile(path);
    // "Root E" in UTF-16, six characters in 12 bytes; the length is given because the literal
    // contains zeros.
    const size_t root = whole.find(std::string("R\0o\0o\0t\0 \0E\0", 12));
    ASSERT_NE(root, std::string::npos);
    // Goes through uint8_t first, as a plain char of 0x80 or more may be negative and would spill
    // ones into the higher bytes.
    const auto le32 = [&](size_t at) {
        return uint32_t(uint8_t(whole[at])) | uint32_t(uint8_t(whole[at + 1])) << 8 |
               uint32_t(uint8_t(whole[at + 2])) << 16 | uint32_t(uint8_t(whole[at + 3])) << 24;
    };
    // Three entries in one directory sector: the root, its child, and the
    // child's one sibling.
    const size_t child = root + 128 * size_t(le32(root + 0x4C));
    // 0x44 is the left sibling link and 0x48 the right one, with FFFFFFFF for none. Which side the
    // writer used is read from the file instead of assumed.
    const bool left = le32(child + 0x44) != 0xFFFFFFFFu;
    const size_t link = child + (left ? 0x44 : 0x48);
    const uint32_t sibling = le32(link);
    ASSERT_NE(sibling, 0xFFFFFFFFu);
    {
        // The undamaged file must open, otherwise the refusals below would prove nothing about the
        // moved link.
        PfCompoundFile file;
        ASSERT_EQ(file.Open(path), PfStorageStatus::Ok);
    }
    for (const size_t rootLink : {size_t(0x44), size_t(0x48)}) {
        SCOPED_TRACE(rootLink == 0x44 ? "left sibling" : "right sibling");
        std::string damaged = whole;
        // The sibling moves from the child to the root entry.
        damaged.replace(link, 4, std::string(4, '\xFF'));
        // Taken from whole, since damaged has just had this link cleared.
        damaged.replace(root + rootLink, 4, whole.substr(link, 4));
        fs::path moved = m_dir / "moved.slb";
        WriteFile(moved, damaged);
        PfCompoundFile file;
        EXPECT_EQ(file.Open(moved), PfStorageStatus::Corrupt);
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST_F(CompoundFileTest, FlippedBytesNeverCrash)
{
    const std::string whole = ReadFile(m_path);
    // Bytes of the header and of the directory sector, one at a time.
    const std::string root("R\0o\0o\0t\0 \0E\0", 12);
    const size_t directory = whole.find(root);
    ASSERT_NE(directory, std::string::npos);
    std::vector<size_t> offsets;
    // Every third header byte, 171 offsets from 0 to 510, keeps the number of files written down;
    // the directory sector below is covered byte by byte.
    for (size_t offset = 0; offset < 512; offset += 3)
        offsets.push_back(offset);
    for (size_t offset = directory; offset < directory + 512 && offset < whole.size(); ++offset)
        offsets.push_back(offset);
    for (size_t offset : offsets) {
        std::string damaged = whole;
        // XOR with a nonzero value changes the byte whatever it was: 00 becomes A5 and FF becomes
        // 5A.
        damaged[offset] = static_cast<char>(damaged[offset] ^ 0xA5);
        fs::path path = m_dir / "flipped.slb";
        WriteFile(path, damaged);
        PfCompoundFile file;
        // With no expected nodes nothing is compared, as a flipped byte may rightly change a name
        // or size. The test asks only that opening and reading come to an end without a crash.
        if (file.Open(path) == PfStorageStatus::Ok)
            WalkAndCompare(file.Root(), {});
    }
}

} // namespace

namespace {

TEST_F(CompoundFileTest, DirectoryBeyondReaderLimitsIsRefused)
{
    // libgsf chains siblings, so this many children make a path longer than
    // the reader walks; the file is refused instead of exhausting the stack.
    std::vector<Node> many;
    // The names S0 to S16399 are distinct and the streams empty, so the number of entries is the
    // only unusual thing about the file. That is why TooLarge is expected and not Corrupt.
    for (int i = 0; i < 16400; ++i)
        many.push_back(Stream(std::string("S").append(std::to_string(i)), ""));
    fs::path path = m_dir / "many.slb";
    WriteCompound(path, many);
    PfCompoundFile file;
    EXPECT_EQ(file.Open(path), PfStorageStatus::TooLarge);
}

} // namespace
