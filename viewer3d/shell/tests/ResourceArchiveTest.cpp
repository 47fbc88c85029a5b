// Replacing one entry of the resource archive: the other entries stay in
// order and unchanged, and a rewrite that cannot happen leaves the old
// archive byte for byte with no temporary file beside it.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/shell/SolidorResourceArchive.h"

using namespace solidor;
namespace fs = std::filesystem;

namespace {

// A fresh archive of three entries for each test. The inputs, the work folder and the extracted
// files live in subfolders, so the archive is at first the only regular file at the top, which
// FilesBeside relies on. The folder must be declared before the two paths made from it.
struct Archive {
    PfTestFolder folder{"solidor-resources"};
    fs::path path = folder.Path() / "resources.bin";
    fs::path work = folder.Path() / "work";

    Archive()
    {
        fs::create_directory(work);
        const fs::path in = folder.Path() / "in";
        fs::create_directory(in);
        // The entry to be replaced is the middle one of the three, so a change of its position
        // shows in the list of names.
        PfTestWriteFile(in / "plane_0.mesh", "mesh bytes");
        PfTestWriteFile(in / "Ground_Texture.jpg", "old ground");
        PfTestWriteFile(in / "Sky_Texture.jpg", "sky");
        std::string error;
        // EXPECT and not ASSERT, because the ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(C3DZipCreate(path.string(),
            {{(in / "plane_0.mesh").string(), "plane_0.mesh"}, {(in / "Ground_Texture.jpg").string(), "Ground_Texture.jpg"},
                {(in / "Sky_Texture.jpg").string(), "Sky_Texture.jpg"}},
            error))
            << error;
    }
    // Extracts into a subfolder and gives the names in the order the extraction reports them. The
    // files stay there for the caller to read, so each call should name a new folder; otherwise
    // files of an earlier call would be mixed in.
    std::vector<std::string> Entries(const char* into)
    {
        const fs::path out = folder.Path() / into;
        fs::create_directory(out);
        std::vector<std::string> names;
        std::string error;
        EXPECT_TRUE(C3DZipExtract(path.string(), out.string(), names, error)) << error;
        return names;
    }
    // Looks at the top folder only and skips directories, so a temporary file left next to the
    // archive raises the count while files in the subfolders do not.
    size_t FilesBeside() const
    {
        size_t n = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            n += entry.is_regular_file() ? 1 : 0;
        return n;
    }
};

TEST(ResourceArchive, TheEntryIsReplacedAndTheOthersKept)
{
    Archive a;
    const fs::path jpeg = a.work / "Ground_Texture.jpg";
    PfTestWriteFile(jpeg, "new ground");
    std::string error;
    ASSERT_TRUE(ReplaceResourceEntry(a.path.string(), "Ground_Texture.jpg", jpeg.string(), a.work.string(), error)) << error;
    // The replaced entry moves to the end and the others close up in their old order: plane,
    // ground, sky becomes plane, sky, ground. This call also fills "out", which the reads below
    // need.
    EXPECT_EQ(a.Entries("out"), (std::vector<std::string>{"plane_0.mesh", "Sky_Texture.jpg", "Ground_Texture.jpg"}));
    EXPECT_EQ(PfTestReadFile(a.folder.Path() / "out" / "Ground_Texture.jpg"), "new ground");
    EXPECT_EQ(PfTestReadFile(a.folder.Path() / "out" / "plane_0.mesh"), "mesh bytes");
    EXPECT_EQ(PfTestReadFile(a.folder.Path() / "out" / "Sky_Texture.jpg"), "sky");
    EXPECT_EQ(a.FilesBeside(), 1u) << "no temporary file left beside the archive";
    // The rewrite's own folder inside the work folder must be gone after success too.
    EXPECT_FALSE(fs::exists(a.work / "resources-rewrite"));
}

TEST(ResourceArchive, AFailedRewriteLeavesTheOldArchive)
{
    Archive a;
    // Taken before the first attempt, so the comparison at the end covers all the failed calls
    // together.
    const std::string before = PfTestReadFile(a.path);
    std::string error;
    // No source file.
    EXPECT_FALSE(ReplaceResourceEntry(a.path.string(), "Ground_Texture.jpg", (a.work / "none.jpg").string(),
        a.work.string(), error));
    EXPECT_FALSE(error.empty());
    // A name that is not a bare entry name.
    PfTestWriteFile(a.work / "x.jpg", "x");
    // The source file exists this time, so the entry name with its folder part is what gets the
    // call refused.
    EXPECT_FALSE(ReplaceResourceEntry(a.path.string(), "../x.jpg", (a.work / "x.jpg").string(), a.work.string(), error));
    // A damaged archive is not rewritten.
    PfTestWriteFile(a.folder.Path() / "damaged.bin", "PK\x03\x04 not an archive");
    // The file begins with the signature of a ZIP entry but has no valid structure after it. Its
    // bytes must be the same afterwards, as a damaged archive is not replaced by a new one.
    EXPECT_FALSE(ReplaceResourceEntry((a.folder.Path() / "damaged.bin").string(), "Ground_Texture.jpg",
        (a.work / "x.jpg").string(), a.work.string(), error));
    EXPECT_EQ(PfTestReadFile(a.folder.Path() / "damaged.bin"), "PK\x03\x04 not an archive");
    // No archive at all.
    EXPECT_FALSE(ReplaceResourceEntry((a.folder.Path() / "missing.bin").string(), "Ground_Texture.jpg",
        (a.work / "x.jpg").string(), a.work.string(), error));
    // Replacing an entry never creates an archive that was not there.
    EXPECT_FALSE(fs::exists(a.folder.Path() / "missing.bin"));
    EXPECT_EQ(PfTestReadFile(a.path), before);
    EXPECT_EQ(a.FilesBeside(), 2u); // the archive and the damaged one
}

TEST(ResourceArchive, ArchiveHeldByAnotherWriterIsLeftAlone)
{
    Archive a;
    const std::string before = PfTestReadFile(a.path);
    // A flock lock belongs to the open file, not to the process, so this descriptor conflicts with
    // one opened by ReplaceResourceEntry in the same program. Read access is enough to take an
    // exclusive flock.
    const int fd = ::open(a.path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    PfTestWriteFile(a.work / "x.jpg", "x");
    std::string error;
    EXPECT_FALSE(ReplaceResourceEntry(a.path.string(), "Ground_Texture.jpg", (a.work / "x.jpg").string(), a.work.string(), error));
    // The message has to mention the lock; without this check a failure for some other reason
    // would pass as well.
    EXPECT_NE(error.find("lock"), std::string::npos) << error;
    ::close(fd);
    EXPECT_EQ(PfTestReadFile(a.path), before);
}

} // namespace
