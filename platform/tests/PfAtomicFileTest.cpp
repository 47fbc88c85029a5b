// The atomic file: a save that fails, is abandoned or is killed leaves the old file byte for byte and no temporary file beside it; a commit replaces the content, through links, keeping permissions.
#include "platform/PfAtomicFile.h"
#include "tests/support/platform/PfNoHardLinks.h"
#include "tests/support/platform/PfTestFileSizeLimit.h"
#include "tests/support/platform/PfTestKilledChild.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kOld = "old content\n\x01\x02 kept byte for byte";
const std::string kNew = "new content";

unsigned ModeOf(const fs::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

// Sets the process's umask for one test and gives the old one back.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t m_old;
};

// The names in folder that start as the target's temporary files do.
std::vector<std::string> TempNames(const fs::path& folder, const std::string& target)
{
    std::vector<std::string> out;
    for (const std::string& name : PfTestFolderNames(folder))
        if (name.rfind("." + target + ".tmp", 0) == 0)
            out.push_back(name);
    return out;
}

// Whether this folder's file system makes files without a name, asked of the
// kernel directly.
bool MakesUnnamedFiles(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// A bulky content of its own kind: every byte tells which content it is of
// and where it stands, so a file made of parts of two reads as neither.
std::string Bulk(char kind, size_t size)
{
    std::string out(size, kind);
    for (size_t i = 0; i < size; i += 997)
        out[i] = static_cast<char>(kind + 1 + (i / 997) % 7);
    return out;
}

// A large file's content in few reads.
std::string ReadLarge(const fs::path& path)
{
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return out;
    char buffer[1 << 16];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return out;
}

class PfAtomicFileTest : public ::testing::Test {
protected:
    PfTestFolder m_folder{"pfatomic"};
    fs::path m_dir = m_folder.Path();
    fs::path m_file = m_dir / "plan.vdp";
};

TEST_F(PfAtomicFileTest, CommitReplacesTheContent)
{
    PfTestWriteFile(m_file, kOld);
    PfAtomicFile file(m_file.string());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(fs::path(file.TempPath()).parent_path(), m_dir);
    EXPECT_TRUE(file.Write("new "));
    EXPECT_TRUE(file.Write(std::string_view("content")));
    // Until the commit the old file is what readers see.
    EXPECT_EQ(PfTestReadFile(m_file), kOld);
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(file.Error(), 0);
    EXPECT_EQ(PfTestReadFile(m_file), kNew);
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
}

TEST_F(PfAtomicFileTest, WriteFromCopiesAllTheDescriptorGives)
{
    // More than one read's worth, so the copy has to go on to the end.
    std::string source(200000, '\0');
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<char>(i * 7 + i / 251);
    const fs::path from = m_dir / "source.bin";
    PfTestWriteFile(from, source);
    PfTestWriteFile(m_file, kOld);
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    PfAtomicFile file(m_file.string());
    EXPECT_TRUE(file.WriteFrom(in));
    ::close(in);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(PfTestReadFile(m_file), source);
}

TEST_F(PfAtomicFileTest, WriteFromThatCannotReadLeavesTheOldFile)
{
    PfTestWriteFile(m_file, kOld);
    // A folder opens but gives no bytes to read.
    const int in = ::open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(in, 0);
    PfAtomicFile file(m_file.string());
    EXPECT_FALSE(file.WriteFrom(in));
    ::close(in);
    EXPECT_EQ(file.Error(), EISDIR);
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(PfTestReadFile(m_file), kOld);
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
}

TEST_F(PfAtomicFileTest, CommitMakesAMissingFile)
{
    PfAtomicFile file(m_file.string());
    ASSERT_TRUE(file.Write(kNew));
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(PfTestReadFile(m_file), kNew);
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
}

TEST_F(PfAtomicFileTest, AbandonedSaveLeavesTheOldFile)
{
    const struct {
        const char* name;
        std::function<void(PfAtomicFile&)> leave;
    } cases[] = {
        {"destroyed without a commit", [](PfAtomicFile&) {}},
        {"abandoned, then committed", [](PfAtomicFile& f) {
             f.Abandon();
             EXPECT_FALSE(f.Commit());
             EXPECT_EQ(f.Error(), ECANCELED);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PfTestWriteFile(m_file, kOld);
        {
            PfAtomicFile file(m_file.string());
            ASSERT_TRUE(file.Write(std::string(100000, 'n')));
            c.leave(file);
        }
        EXPECT_EQ(PfTestReadFile(m_file), kOld);
        EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
    }
}

TEST_F(PfAtomicFileTest, WriteThatFailsPartWayLeavesTheOldFile)
{
    PfTestWriteFile(m_file, kOld);
    PfAtomicFile file(m_file.string());
    ASSERT_TRUE(file.IsOpen());
    bool written = true;
    {
        PfTestFileSizeLimit limit(4096);
        written = file.Write(std::string(64 * 1024, 'n'));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(file.Error(), EFBIG);
    EXPECT_NE(file.ErrorText().find(m_file.string()), std::string::npos) << file.ErrorText();
    // Nothing after a failure gets through: the file stays as it was.
    EXPECT_FALSE(file.Write("more"));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(file.Error(), EFBIG) << "the first failure is the one reported";
    EXPECT_EQ(PfTestReadFile(m_file), kOld);
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
}

// Places a save cannot go, even for root: each fails with its own error and
// leaves the folder as it was.
TEST_F(PfAtomicFileTest, SaveToAPlaceThatCannotHoldItFails)
{
    fs::create_directory(m_dir / "folder");
    PfTestWriteFile(m_dir / "folder" / "inside", kOld);
    PfTestWriteFile(m_dir / "plain", kOld);
    const std::vector<std::string> before = PfTestFolderNames(m_dir);
    constexpr int kAnyError = -1;
    const struct {
        const char* name;
        fs::path target;
        int error;
    } cases[] = {
        {"folder that does not exist", m_dir / "missing" / "plan.vdp", ENOENT},
        {"a file where a folder should be", m_dir / "plain" / "plan.vdp", ENOTDIR},
        {"target that is a folder", m_dir / "folder", EISDIR},
        {"no file name", m_dir.string() + "/", EISDIR},
        {"process file system", "/proc/self/plan.vdp", kAnyError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PfAtomicFile file(c.target.string());
        file.Write(kNew);
        EXPECT_FALSE(file.Commit());
        if (c.error != kAnyError) {
            EXPECT_EQ(file.Error(), c.error) << file.ErrorText();
        }
        EXPECT_NE(file.Error(), 0);
        EXPECT_FALSE(file.ErrorText().empty());
        EXPECT_EQ(PfTestFolderNames(m_dir), before);
        EXPECT_EQ(PfTestFolderNames(m_dir / "folder"), std::vector<std::string>{"inside"});
        EXPECT_EQ(PfTestReadFile(m_dir / "folder" / "inside"), kOld);
        EXPECT_EQ(PfTestReadFile(m_dir / "plain"), kOld);
    }
}

TEST_F(PfAtomicFileTest, SaveThroughALinkChainChangesWhereItPoints)
{
    // near -> far -> real, each in its own folder.
    fs::create_directories(m_dir / "a");
    fs::create_directories(m_dir / "b");
    fs::create_directories(m_dir / "c");
    const fs::path real = m_dir / "c" / "real.vdp";
    PfTestWriteFile(real, kOld);
    ::chmod(real.c_str(), 0640);
    fs::create_symlink(real, m_dir / "b" / "far.vdp");
    fs::create_symlink("../b/far.vdp", m_dir / "a" / "near.vdp");

    PfAtomicFile file((m_dir / "a" / "near.vdp").string());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(fs::path(file.TempPath()).parent_path(), m_dir / "c");
    EXPECT_EQ(fs::path(file.TargetPath()), real);
    ASSERT_TRUE(file.Write(kNew));
    ASSERT_TRUE(file.Commit());

    EXPECT_TRUE(fs::is_symlink(m_dir / "a" / "near.vdp"));
    EXPECT_EQ(fs::read_symlink(m_dir / "a" / "near.vdp"), "../b/far.vdp");
    EXPECT_TRUE(fs::is_symlink(m_dir / "b" / "far.vdp"));
    EXPECT_EQ(fs::read_symlink(m_dir / "b" / "far.vdp"), real);
    EXPECT_EQ(PfTestReadFile(real), kNew);
    EXPECT_EQ(ModeOf(real), 0640u);
    EXPECT_EQ(PfTestFolderNames(m_dir / "a"), std::vector<std::string>{"near.vdp"});
    EXPECT_EQ(PfTestFolderNames(m_dir / "b"), std::vector<std::string>{"far.vdp"});
    EXPECT_EQ(PfTestFolderNames(m_dir / "c"), std::vector<std::string>{"real.vdp"});
}

TEST_F(PfAtomicFileTest, LinkThatPointsNowhereIsReplaced)
{
    fs::create_symlink(m_dir / "gone.vdp", m_file);
    PfAtomicFile file(m_file.string());
    ASSERT_TRUE(file.Write(kNew));
    ASSERT_TRUE(file.Commit());
    EXPECT_FALSE(fs::is_symlink(m_file));
    EXPECT_EQ(PfTestReadFile(m_file), kNew);
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
}

// Modes written by hand: an existing file keeps its own whatever was asked or
// masked; a new one gets the mode asked for exactly, or 0666 less the umask.
TEST_F(PfAtomicFileTest, PermissionsOfTheTargetStay)
{
    const struct {
        const char* name;
        int existing; // -1: no file yet
        int asked;    // -1: nothing asked
        mode_t umask;
        unsigned expected;
    } cases[] = {
        {"existing 0640", 0640, -1, 022, 0640},
        {"existing 0640, 0600 asked", 0640, 0600, 022, 0640},
        {"existing read-only 0444", 0444, -1, 022, 0444},
        {"existing 0664 under umask 077", 0664, -1, 077, 0664},
        {"new under umask 022", -1, -1, 022, 0644},
        {"new under umask 027", -1, -1, 027, 0640},
        {"new, 0600 asked", -1, 0600, 022, 0600},
        {"new, 0664 asked under umask 077", -1, 0664, 077, 0664},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_file);
        if (c.existing >= 0) {
            PfTestWriteFile(m_file, kOld);
            ASSERT_EQ(::chmod(m_file.c_str(), static_cast<mode_t>(c.existing)), 0);
        }
        ScopedUmask mask(c.umask);
        PfAtomicFile file(m_file.string(),
            c.asked >= 0 ? std::optional<mode_t>(static_cast<mode_t>(c.asked)) : std::nullopt);
        ASSERT_TRUE(file.Write(kNew));
        ASSERT_TRUE(file.Commit());
        EXPECT_EQ(ModeOf(m_file), c.expected);
        EXPECT_EQ(PfTestReadFile(m_file), kNew);
    }
}

// Owners and groups written by hand: the superuser's save keeps both, and
// set-id bits with them; a member of a shared folder's group saving a file of
// another user keeps the file's group (the file becomes the member's own, as
// only the superuser may give files away); a writer outside the group saves
// the file as their own. An owner changed between the open and the commit
// holds too.
TEST_F(PfAtomicFileTest, OwnerAndGroupOfTheTargetStay)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "files of other users are made by the superuser only";
    struct Case {
        const char* name;
        uid_t writer;               // 0: this process, else a child of that user
        std::vector<gid_t> groups;  // the writer's groups, the first its own
        mode_t mode;
        uid_t uid;
        gid_t gid;
    };
    const Case cases[] = {
        {"the superuser's save", 0, {}, 0640, 4321, 8765},
        {"the superuser's save with set-id bits", 0, {}, 06755, 4321, 8765},
        {"a member of the file's group", 4000, {4000, 8765}, 0664, 4000, 8765},
        {"a writer outside the file's group", 4000, {4000, 4001}, 0666, 4000, 4000},
    };
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_file);
        PfTestWriteFile(m_file, kOld);
        ASSERT_EQ(::chown(m_file.c_str(), 4321, 8765), 0);
        ASSERT_EQ(::chmod(m_file.c_str(), c.mode), 0);
        auto save = [&] {
            PfAtomicFile file(m_file.string());
            return file.Write(kNew) && file.Commit();
        };
        if (c.writer == 0) {
            ASSERT_TRUE(save());
        } else {
            ASSERT_TRUE(PfTestRunInChild([&] {
                return ::setgroups(c.groups.size(), c.groups.data()) == 0 && ::setgid(c.groups[0]) == 0
                    && ::setuid(c.writer) == 0 && save();
            }));
        }
        struct stat st {};
        ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, c.uid);
        EXPECT_EQ(st.st_gid, c.gid);
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(PfTestReadFile(m_file), kNew);
    }
    // Changed while the new content is written.
    PfAtomicFile file(m_file.string());
    ASSERT_TRUE(file.Write(kNew));
    ASSERT_EQ(::chown(m_file.c_str(), 5555, 6666), 0);
    ASSERT_EQ(::chmod(m_file.c_str(), 0604), 0);
    ASSERT_TRUE(file.Commit());
    struct stat st {};
    ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 5555u);
    EXPECT_EQ(st.st_gid, 6666u);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(PfAtomicFileTest, NoReplaceCommitRefusesAnExistingTarget)
{
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"a file", [](const fs::path& p) { PfTestWriteFile(p, kOld); }},
        {"a link that points nowhere", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(m_file);
        PfAtomicFile file(m_file.string());
        // What appears while the new file is written is not replaced either.
        c.make(m_file);
        ASSERT_TRUE(file.Write(kNew));
        EXPECT_FALSE(file.CommitNoReplace());
        EXPECT_EQ(file.Error(), EEXIST) << file.ErrorText();
        EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
        if (!fs::is_symlink(m_file)) {
            EXPECT_EQ(PfTestReadFile(m_file), kOld);
        }
    }
}

TEST_F(PfAtomicFileTest, NoReplaceCommitMakesAMissingFile)
{
    PfAtomicFile file(m_file.string(), 0640);
    ASSERT_TRUE(file.Write(kNew));
    PfNoReplace how = PfNoReplace::CheckedRename;
    ASSERT_TRUE(file.CommitNoReplace(&how));
    EXPECT_EQ(PfTestReadFile(m_file), kNew);
    EXPECT_EQ(ModeOf(m_file), 0640u);
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
}

// FAT and many network shares have neither hard links nor the rename that
// refuses an existing name: the no-replace commit checks and renames there.
TEST_F(PfAtomicFileTest, NoReplaceCommitWorksWithoutHardLinks)
{
    PfNoHardLinks noLinks;
    {
        PfAtomicFile file(m_file.string(), 0640);
        ASSERT_TRUE(file.Write(kNew));
        PfNoReplace how = PfNoReplace::Renamed;
        ASSERT_TRUE(file.CommitNoReplace(&how)) << file.ErrorText();
        EXPECT_EQ(how, PfNoReplace::CheckedRename);
        EXPECT_EQ(PfTestReadFile(m_file), kNew);
        EXPECT_EQ(ModeOf(m_file), 0640u);
    }
    PfTestWriteFile(m_file, kOld);
    {
        PfAtomicFile file(m_file.string());
        ASSERT_TRUE(file.Write(kNew));
        EXPECT_FALSE(file.CommitNoReplace());
        EXPECT_EQ(file.Error(), EEXIST) << file.ErrorText();
    }
    EXPECT_EQ(PfTestReadFile(m_file), kOld);
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
    // Both the one-step rename and the link were asked for, and refused.
    EXPECT_GE(noLinks.Refused(), 4);
}

// A save in a program killed at any moment: the user's file is the old
// content or the new one, whole, and a temporary file the killed save left
// goes with the next save of that file. The writer writes by the descriptor
// alone, or asks for the temporary file's name first as writers by name do.
class PfAtomicFileKillTest : public PfAtomicFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PfAtomicFileKillTest, ASaveKilledAtAnyMomentLeavesAWholeFileAndNoTemporaryFileAfterTheNextSave)
{
    const bool byName = GetParam();
    const std::string before = Bulk('a', 4 << 20);
    const std::string after = Bulk('n', 4 << 20);
    auto save = [&]() {
        PfAtomicFile file(m_file.string());
        if (byName && file.TempPath().empty())
            return false;
        for (size_t at = 0; at < after.size(); at += 64 * 1024)
            if (!file.Write(after.data() + at, std::min<size_t>(64 * 1024, after.size() - at)))
                return false;
        return file.Commit();
    };
    PfTestWriteFile(m_file, before);
    // How long a whole save takes here: the kills fall all over it, and a
    // few after its end.
    std::chrono::microseconds took{};
    ASSERT_TRUE(PfTestRunInChild(save, &took));
    ASSERT_EQ(ReadLarge(m_file), after);
    int leftBehind = 0;
    PfTestKillInChildAtRandom(save, took + took / 10, 30,
        [&]() {
            PfAtomicFile reset(m_file.string());
            ASSERT_TRUE(reset.Write(before) && reset.Commit()) << reset.ErrorText();
            // The save that put the old content back swept what the last kill left.
            ASSERT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
        },
        [&]() {
            const std::string now = ReadLarge(m_file);
            EXPECT_TRUE(now == before || now == after) << "the file is neither content, " << now.size() << " bytes";
            leftBehind += TempNames(m_dir, "plan.vdp").empty() ? 0 : 1;
        });
    {
        PfAtomicFile next(m_file.string());
        ASSERT_TRUE(next.Write(kNew) && next.Commit()) << next.ErrorText();
    }
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
    RecordProperty("KilledSavesThatLeftATemporaryFile", leftBehind);
}

INSTANTIATE_TEST_SUITE_P(Writers, PfAtomicFileKillTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "ByName" : "ByDescriptor"); });

// Where the file system makes files without a name, a save names nothing
// beside the target until its commit; a writer that asks for the name gets
// one in the folder, and its file is put in place as well.
TEST_F(PfAtomicFileTest, TheTemporaryFileHasNoNameUntilTheCommitOrAWriterAsksForOne)
{
    if (!MakesUnnamedFiles(m_dir))
        GTEST_SKIP() << "this file system makes no files without a name";
    PfTestWriteFile(m_file, kOld);
    {
        PfAtomicFile file(m_file.string());
        ASSERT_TRUE(file.Write(std::string(100000, 'n')));
        EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
        // What was written reads back before the commit.
        const int reader = file.OpenReader();
        ASSERT_GE(reader, 0);
        char first[3] = {};
        EXPECT_EQ(::pread(reader, first, 3, 0), 3);
        ::close(reader);
        EXPECT_EQ(std::string(first, 3), "nnn");
        ASSERT_TRUE(file.Commit());
    }
    EXPECT_EQ(PfTestReadFile(m_file), std::string(100000, 'n'));
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});

    PfAtomicFile named(m_file.string());
    const std::string temp = named.TempPath();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(fs::path(temp).parent_path(), m_dir);
    PfTestWriteFile(temp, kNew); // a writer of its own, by the name
    EXPECT_EQ(TempNames(m_dir, "plan.vdp").size(), 1u);
    ASSERT_TRUE(named.Commit());
    EXPECT_EQ(PfTestReadFile(m_file), kNew);
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
}

// What a save removes beside its target: the target's own temporary files
// that no writer holds, and nothing else.
TEST_F(PfAtomicFileTest, ASaveRemovesOnlyTheTargetsOwnTemporaryFilesThatNoWriterHolds)
{
    PfTestWriteFile(m_file, kOld);
    const struct {
        const char* name;
        bool removed;
    } cases[] = {
        {".plan.vdp.tmp0123abcd", true},
        {".plan.vdp.tmp00000000", true},
        {".plan.vdp.tmp0123ABCD", false}, // not a name this file makes
        {".plan.vdp.tmp0123abc", false},
        {".plan.vdp.tmp0123abcde", false},
        {".plan.vdp.tmp0123abcg", false},
        {".other.vdp.tmp0123abcd", false},
        {"plan.vdp.tmp0123abcd", false},
        {".plan.vdp0123abcd", false},
    };
    for (const auto& c : cases)
        PfTestWriteFile(m_dir / c.name, "left by a killed save");
    // A folder and a link under such names are no files of a save.
    fs::create_directory(m_dir / ".plan.vdp.tmpdddddddd");
    fs::create_symlink(m_dir / "plan.vdp", m_dir / ".plan.vdp.tmpeeeeeeee");
    {
        PfAtomicFile file(m_file.string());
        ASSERT_TRUE(file.Write(kNew) && file.Commit());
    }
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(m_dir / c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(m_dir / ".plan.vdp.tmpdddddddd"));
    EXPECT_TRUE(fs::is_symlink(m_dir / ".plan.vdp.tmpeeeeeeee"));
    EXPECT_EQ(PfTestReadFile(m_file), kNew);
}

// Another program's save of the same file, still writing by the temporary
// file's name, keeps its file while this program saves; once that program is
// gone, the next save removes what it left.
TEST_F(PfAtomicFileTest, ATemporaryFileAnotherProgramStillWritesStays)
{
    PfTestWriteFile(m_file, kOld);
    int ready[2] = {-1, -1};
    int hold[2] = {-1, -1};
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        PfAtomicFile file(m_file.string());
        const bool named = !file.TempPath().empty() && file.Write("half");
        const char answer = named ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        char c = 0;
        (void)!::read(hold[0], &c, 1); // until the test is done with it
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');
    const std::vector<std::string> theirs = TempNames(m_dir, "plan.vdp");
    ASSERT_EQ(theirs.size(), 1u);
    {
        PfAtomicFile file(m_file.string());
        ASSERT_TRUE(file.Write(kNew) && file.Commit());
    }
    EXPECT_EQ(TempNames(m_dir, "plan.vdp"), theirs);
    EXPECT_EQ(PfTestReadFile(m_dir / theirs[0]), "half");
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(hold[1]);
    {
        PfAtomicFile file(m_file.string());
        ASSERT_TRUE(file.Write(kNew) && file.Commit());
    }
    EXPECT_EQ(PfTestFolderNames(m_dir), std::vector<std::string>{"plan.vdp"});
}

TEST_F(PfAtomicFileTest, MoveNoReplaceKeepsWhatHasTheName)
{
    PfTestWriteFile(m_dir / "from", "moved");
    PfTestWriteFile(m_dir / "taken", kOld);
    errno = 0;
    EXPECT_FALSE(PfAtomicFile::MoveNoReplace((m_dir / "from").string(), (m_dir / "taken").string()));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(PfTestReadFile(m_dir / "taken"), kOld);
    EXPECT_EQ(PfTestReadFile(m_dir / "from"), "moved");

    EXPECT_TRUE(PfAtomicFile::MoveNoReplace((m_dir / "from").string(), (m_dir / "free").string()));
    EXPECT_EQ(PfTestReadFile(m_dir / "free"), "moved");
    EXPECT_EQ(PfTestFolderNames(m_dir), (std::vector<std::string>{"free", "taken"}));
}

} // namespace
