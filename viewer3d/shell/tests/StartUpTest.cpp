// What the start-up takes from outside: the command line, open commands from
// another process, the missing-resources message, and putting the program's
// "resources.bin" into the database folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/platform/PfTestFolder.h"
#include "viewer3d/shell/CLumoraSolidorApp.h"
#include "viewer3d/shell/CLumoraSolidorDoc.h"
#include "viewer3d/shell/CSolidorEngine.h"

using namespace solidor;

namespace {

TEST(StartPath, TheWholeLineIsOnePathAndDdeOpensNothing)
{
    // No arguments and "/dde" both give no path, so a caller has to handle nullopt as a start
    // without a project.
    EXPECT_EQ(StartPath({}), std::nullopt);
    EXPECT_EQ(StartPath({"/dde"}), std::nullopt);
    // An unquoted path with a space arrives as two arguments; they are joined again with one
    // space.
    EXPECT_EQ(StartPath({"/home/ann/My", "Garden.vd3"}), "/home/ann/My Garden.vd3");
    // One pair of quotes around the whole line is taken off. If nothing is left between them, as
    // in the next case, there is no path.
    EXPECT_EQ(StartPath({"\"/home/ann/My Garden.vd3\""}), "/home/ann/My Garden.vd3");
    EXPECT_EQ(StartPath({"\"\""}), std::nullopt);
    // A quote inside the line stays part of the path.
    EXPECT_EQ(StartPath({"/a/Ann's \"big\" plan.vd3"}), "/a/Ann's \"big\" plan.vd3");
}

TEST(StartPath, OnlyProjectFilesAreOpened)
{
    EXPECT_TRUE(IsProjectPath("/a/b.vd3"));
    // The extension is compared without regard to case.
    EXPECT_TRUE(IsProjectPath("/a/B.VD3"));
    EXPECT_FALSE(IsProjectPath("/a/b.vdp"));
    EXPECT_FALSE(IsProjectPath("/a/b"));
    // The extension alone, with no name before it, is not a project.
    EXPECT_FALSE(IsProjectPath(".vd3"));
}

// "[open("/" + n - 11 characters + "")]" is n characters long.
std::string OpenCommandOf(size_t characters)
{
    // The head has 8 characters and the tail 3, which makes the 11 in the expected path. The
    // argument must be at least 11, since the unsigned subtraction below would wrap round.
    const std::string head = "[open(\"/";
    const std::string tail = "\")]";
    return head + std::string(characters - head.size() - tail.size(), 'p') + tail;
}

TEST(DdeCommand, FiveHundredNineteenCharactersAreTakenFiveHundredTwentyAreNot)
{
    // 519 characters leave 508 letters after the slash. The sizes are asserted first, so that a
    // mistake in the helper cannot shift the limit being tested.
    const std::string taken = OpenCommandOf(519);
    ASSERT_EQ(taken.size(), 519u);
    const auto path = ParseDdeCommand(taken);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(*path, "/" + std::string(519 - 11, 'p'));
    const std::string dropped = OpenCommandOf(520);
    ASSERT_EQ(dropped.size(), 520u);
    EXPECT_EQ(ParseDdeCommand(dropped), std::nullopt);
    // Only the open command is taken, and a path that climbs with ".." is dropped even though the
    // command itself is well formed.
    EXPECT_EQ(ParseDdeCommand("[print(\"/a.vd3\")]"), std::nullopt);
    EXPECT_EQ(ParseDdeCommand("[open(\"/a/../b.vd3\")]"), std::nullopt);
}

TEST(MissingResources, TheMessageShowsTheFolderWithoutTheFileName)
{
    // The path is "/data/Verdigo/resources.bin"; the message drops the file name and keeps the
    // slash before it.
    const std::string text = MissingResourcesMessage(CSolidorEngine::ResourcesPath("/data/Verdigo"));
    EXPECT_NE(text.find("The current DatabasePath value is:\n\n/data/Verdigo/\n\n"), std::string::npos) << text;
    // Searching backwards from position 0 can match only at the start, so this checks how the text
    // begins.
    EXPECT_EQ(text.rfind("Unable to find resources.bin or a valid database path.\n", 0), 0u);
    // An empty folder gives the bare name without a leading slash, and a folder that already ends
    // in a slash does not get a second one.
    EXPECT_EQ(CSolidorEngine::ResourcesPath(""), "resources.bin");
    EXPECT_EQ(CSolidorEngine::ResourcesPath("/d/"), "/d/resources.bin");
}

TEST(EnsureResources, TheProgramsArchiveIsCopiedOnlyWhenNoneIsThere)
{
    PfTestFolder folder("solidor-res");
    const std::filesystem::path shipped = folder.Path() / "shipped.bin";
    PfTestWriteFile(shipped, "archive bytes");
    // Not created here: EnsureResources has to make the database folder itself.
    const std::filesystem::path database = folder.Path() / "db";
    ASSERT_TRUE(EnsureResources(database.string(), shipped.string()));
    EXPECT_EQ(PfTestReadFile(database / "resources.bin"), "archive bytes");
    // One of the user's own is kept.
    PfTestWriteFile(database / "resources.bin", "the user's");
    // True means that an archive is in place, not that one was copied.
    ASSERT_TRUE(EnsureResources(database.string(), shipped.string()));
    EXPECT_EQ(PfTestReadFile(database / "resources.bin"), "the user's");
    // Nothing to copy: no archive, and nothing beside the target.
    const std::filesystem::path other = folder.Path() / "other";
    // The only failure here: there is neither an archive in the target folder nor one to copy.
    EXPECT_FALSE(EnsureResources(other.string(), (folder.Path() / "missing.bin").string()));
    EXPECT_FALSE(std::filesystem::exists(other / "resources.bin"));
}

} // namespace
