// The atomic file: a save that fails or is abandoned leaves the old file byte for byte and no temporary file beside it; a commit replaces the content, through links, keeping permissions.
#include "platform/PfAtomicFile.h"
#include "tests/support/platform/PfNoHardLinks.h"
#include "tests/support/platform/PfTestFileSizeLimit.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
