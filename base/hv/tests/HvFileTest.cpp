// File paths: the split and path algebra of the stored backslash form, and the file-system actions on Linux.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/hv/HvArray.h"
#include "base/hv/HvDate.h"
#include "base/hv/HvFile.h"
#include "tests/support/platform/PfNoHardLinks.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"

namespace fs = std::filesystem;

namespace {

// One row holds a path and the four parts expected from it. In each row drive, folder, name and
// extension put together again give the path, so a split loses no character.
struct SplitCase {
    const char *path;
    const char *drive, *folder, *name, *extension;
};

// The last separator of either kind ends the folder, and the last dot after it starts the
// extension. So "a.tar.gz" has the extension ".gz", while the dot in "a.b\\c" belongs to the
// folder and leaves the extension empty. The separators stay with the folder and the dot with the
// extension.
const SplitCase kSplitCases[] = {
    { "C:\\a\\b.txt", "C:", "\\a\\", "b", ".txt" },
    { "\\a\\b.txt", "", "\\a\\", "b", ".txt" },
    { "\\\\server\\share\\b.txt", "", "\\\\server\\share\\", "b", ".txt" },
    { "C:b.txt", "C:", "", "b", ".txt" },
    { "a.tar.gz", "", "", "a.tar", ".gz" },
    { "a.b\\c", "", "a.b\\", "c", "" },
    { "dir/sub\\file", "", "dir/sub\\", "file", "" },
    { "C:\\a/b/", "C:", "\\a/b/", "", "" },
    { ".profile", "", "", "", ".profile" },
    { "name.", "", "", "name", "." },
    { "", "", "", "", "" },
    { "/home/u/Bäume.slb", "", "/home/u/", "Bäume", ".slb" },
};

// Gives fixed folders so that the tests depend on no real registry. Kind 3 gives the program
// folder and any other kind gives "D:\\db". Neither ends in a separator, so whoever joins a name
// to them has to add one.
class FakeRegistry : public HvRegistry {
public:
    int Reserved() override { return 0; }
    std::string FolderOf(Hv::ePath kind) override
    {
        return kind == static_cast<Hv::ePath>(3) ? "C:\\Program Files\\Verdigo" : "D:\\db";
    }
};

// Repeats a whole string, which the fill constructor of std::string cannot do: "ä" takes two bytes
// in UTF-8 and is no single char. A count of zero gives empty text.
std::string Repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

TEST(HvFilePath, SplitFollowsTheRuntimeRules)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.path);
        // The "x" shows that each output is written even when its part is empty: for "a.tar.gz"
        // the drive has to change from "x" to "".
        std::string drive = "x", folder = "x", name = "x", extension = "x";
        ASSERT_TRUE(HvFile::SplitPath(c.path, &drive, &folder, &name, &extension));
        EXPECT_EQ(drive, c.drive);
        EXPECT_EQ(folder, c.folder);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(extension, c.extension);
        // The member on a stored path agrees with the static one.
        std::string memberFolder;
        // Outputs that are not wanted may be null; here only the folder is asked for.
        EXPECT_TRUE(HvFile(c.path).SplitPath(nullptr, &memberFolder, nullptr, nullptr));
        EXPECT_EQ(memberFolder, c.folder);
    }
}

TEST(HvFilePath, PartsWithAndWithoutTheirMarks)
{
    // The result is worked out while the table is built, so each row can call a different function
    // and the loop only compares. The row's name tells which call failed.
    struct Case {
        const char *name;
        std::string result, expected;
    };
    // The flag decides whether a part keeps its mark: the colon of the drive, the last separator
    // of the folder or the dot of the extension. A root folder is nothing but its separator, so
    // "C:\\c.txt" without it gives "".
    const Case cases[] = {
        { "drive without colon", HvFile::Drive("C:\\a\\b.txt", false), "C" },
        { "drive with colon", HvFile::Drive("C:\\a\\b.txt", true), "C:" },
        { "no drive", HvFile::Drive("\\a\\b.txt", false), "" },
        { "network path has no drive", HvFile::Drive("\\\\server\\share\\b.txt", true), "" },
        { "folder with separator", HvFile::Path("C:\\a\\b\\c.txt", true), "\\a\\b\\" },
        { "folder without separator", HvFile::Path("C:\\a\\b\\c.txt", false), "\\a\\b" },
        { "no folder", HvFile::Path("c.txt", false), "" },
        { "root folder without separator", HvFile::Path("C:\\c.txt", false), "" },
        { "name with extension", HvFile::Name("C:\\a\\b.txt", true), "b.txt" },
        { "name without extension", HvFile::Name("a.tar.gz", false), "a.tar" },
        { "extension without dot", HvFile::Extension("a.tar.gz", false), "gz" },
        { "extension with dot", HvFile::Extension("a.tar.gz", true), ".gz" },
        { "no extension", HvFile::Extension("C:\\a.d\\b", true), "" },
        { "member drive", HvFile("D:\\x").Drive(false), "D" },
        { "member name", HvFile("D:\\x\\y.slb").Name(false), "y" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
    // A folder alone is not enough for HasPath, and a drive without a folder is: "\\a\\b.txt"
    // gives false and "C:b.txt" gives true.
    EXPECT_FALSE(HvFile::HasPath("\\a\\b.txt"));
    EXPECT_TRUE(HvFile::HasPath("C:b.txt"));
    EXPECT_TRUE(HvFile::HasExtension("a.b"));
    EXPECT_FALSE(HvFile::HasExtension("a.b\\c"));
}

TEST(HvFilePath, PartsOverTheirLimitsFailTheSplit)
{
    struct Case {
        const char *name;
        std::string path;
        bool splits;
    };
    // The longest parts that still split are a folder of 255, a name of 259 and an extension of
    // 255 characters. The marks count: the folder is 1 + 253 + 1 = 255, and the extension is the
    // dot plus 254 letters. The 259 two-byte characters take 518 bytes and still pass.
    const Case cases[] = {
        { "folder of 255", "\\" + std::string(253, 'f') + "\\x.txt", true },
        { "folder of 256", "\\" + std::string(254, 'f') + "\\x.txt", false },
        { "name of 259", std::string(259, 'n') + ".txt", true },
        { "name of 260", std::string(260, 'n') + ".txt", false },
        { "extension of 255", "x." + std::string(254, 'e'), true },
        { "extension of 256", "x." + std::string(255, 'e'), false },
        // Limits count characters, not bytes.
        { "name of 259 two-byte characters", Repeat("ä", 259), true },
        { "name of 260 two-byte characters", Repeat("ä", 260), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed split must leave the outputs as they were, so "keep" has to survive. Functions
        // that return a part give empty text instead, and HasExtension says no even though some of
        // these paths end in ".txt".
        std::string drive = "keep";
        EXPECT_EQ(HvFile::SplitPath(c.path.c_str(), &drive, nullptr, nullptr, nullptr), c.splits);
        if (!c.splits) {
            EXPECT_EQ(drive, "keep");
            EXPECT_EQ(HvFile::Name(c.path.c_str(), true), "");
            EXPECT_FALSE(HvFile::HasExtension(c.path.c_str()));
        }
    }
    // A null path fails the split, as an overlong one does.
    EXPECT_FALSE(HvFile::SplitPath(nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(HvFilePath, StoredTextIsTakenUnchanged)
{
    // A percent sign is ordinary text in a path. Were the text used as a printf format, "%s" would
    // be replaced or would read an argument that is not there.
    EXPECT_STREQ(HvFile("%s.txt"), "%s.txt");
    HvFile file;
    // The copy is made from the value of the assignment expression, so the two checks below cover
    // both what the assignment returns and what it stores.
    const HvFile copy = (file = "C:\\a\\%d.slb");
    EXPECT_EQ(copy.Text(), "C:\\a\\%d.slb");
    EXPECT_EQ(file.Text(), "C:\\a\\%d.slb");
    EXPECT_STREQ(HvFile(static_cast<const char *>(nullptr)), "");
}

TEST(HvFilePath, PathKindsComeFromTheRegistry)
{
    FakeRegistry registry;
    // The folder for kind 3 comes without a last separator, and the constructor puts one between
    // it and the name. Set does the same for kind 0 below.
    const HvFile program("Verdigo.ini", static_cast<Hv::ePath>(3), &registry);
    EXPECT_EQ(program.Text(), "C:\\Program Files\\Verdigo\\Verdigo.ini");
    HvFile db;
    db.Set("Verdigo-Object.mdb", static_cast<Hv::ePath>(0), &registry);
    EXPECT_EQ(db.Text(), "D:\\db\\Verdigo-Object.mdb");

    // The name is first joined to the folder of the given kind and then compared without regard to
    // case. With kind 0 the same name becomes "D:\\db\\verdigo.ini", which is another file.
    EXPECT_TRUE(program.IsEqualTo("verdigo.INI", static_cast<Hv::ePath>(3), &registry));
    EXPECT_FALSE(program.IsEqualTo("verdigo.ini", static_cast<Hv::ePath>(0), &registry));
    // A name with a drive is compared as it is.
    EXPECT_TRUE(program.IsEqualTo("c:\\program files\\verdigo\\verdigo.ini",
        static_cast<Hv::ePath>(0), &registry));
}

TEST(HvFilePath, IsEqualToAFolder)
{
    const HvFile file("c:\\A\\B.TXT");
    // The folder may be given with or without its last separator. A name that has its own drive is
    // compared alone, so "D:\\elsewhere" plays no part two checks below.
    EXPECT_TRUE(file.IsEqualTo("b.txt", "C:\\a\\"));
    EXPECT_TRUE(file.IsEqualTo("b.txt", "C:\\a"));
    EXPECT_TRUE(file.IsEqualTo("C:\\a\\b.txt", "D:\\elsewhere"));
    EXPECT_FALSE(file.IsEqualTo("b.txt", "C:\\b"));
    EXPECT_TRUE(HvFile("C:\\B.TXT").IsEqualTo("b.txt", "c:\\")); // a root folder
    // Letters beyond ASCII compare without regard to case too.
    EXPECT_TRUE(HvFile("C:\\Gärten\\Ähre.slb").IsEqualTo("ähre.SLB", "c:\\GÄRTEN"));
    // Ignoring case does not mean ignoring accents: "a" and "ä" stay different letters.
    EXPECT_FALSE(HvFile("C:\\Garten\\a.slb").IsEqualTo("a.slb", "C:\\Gärten"));
}

TEST(HvFilePath, PathClean)
{
    struct Case {
        const char *path, *expected;
    };
    // At most one backslash is taken off the end, so "C:\\a\\\\" keeps one of its two. A slash
    // stays, and so does the backslash of "C:\\", because "C:" alone would mean the current folder
    // of that drive.
    const Case cases[] = {
        { "C:\\a\\", "C:\\a" },
        { "C:\\", "C:\\" },
        { "C:\\a/", "C:\\a/" },
        { "C:\\a\\\\", "C:\\a\\" },
        { "C:\\a", "C:\\a" },
        { "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HvFile file(c.path);
        file.PathClean();
        EXPECT_EQ(file.Text(), c.expected);
    }
}

TEST(HvFilePath, ReplacingParts)
{
    HvFile file("C:\\old\\f.txt");
    // SetPath exchanges drive and folder and keeps name and extension. It adds the separator when
    // the new path lacks one, as "E:\\other" does below.
    EXPECT_TRUE(file.SetPath("D:\\new\\"));
    EXPECT_EQ(file.Text(), "D:\\new\\f.txt");
    EXPECT_TRUE(file.SetPath("E:\\"));
    EXPECT_EQ(file.Text(), "E:\\f.txt");
    EXPECT_TRUE(file.SetPath("E:\\other"));
    EXPECT_EQ(file.Text(), "E:\\other\\f.txt");
    // The file itself changes, not just the returned value: the ".bak" set here is still there
    // when ReplacePath is called below. A file without an extension gets one added.
    EXPECT_EQ(file.ReplaceExtension(".bak").Text(), "E:\\other\\f.bak");
    EXPECT_EQ(HvFile("C:\\a\\f").ReplaceExtension(".bak").Text(), "C:\\a\\f.bak");
    EXPECT_EQ(file.ReplacePath("F:\\x\\").Text(), "F:\\x\\f.bak");

    // A path that cannot be split stays as it is.
    const std::string tooLong = std::string(300, 'n') + ".txt";
    // The name of 300 characters is over the limit of 259, so no part can be exchanged. SetPath
    // reports this by returning false; the two Replace functions return the file, so the unchanged
    // text is their only sign.
    HvFile bad(tooLong);
    EXPECT_FALSE(bad.SetPath("C:\\a"));
    EXPECT_EQ(bad.ReplaceExtension(".bak").Text(), tooLong);
    EXPECT_EQ(bad.ReplacePath("C:\\a\\").Text(), tooLong);
}

TEST(HvFilePath, IsURL)
{
    struct Case {
        const char *text;
        bool url;
    };
    const Case cases[] = {
        { "  WWW.abcd ", true },
        { "www.x", false },
        { "www.abc", false },
        { "mailto:a", true },
        { "gopher:x", true },
        { "C:\\x", false },
        { "http://a", true },
        { "HTTPS:", true },
        { "ftp://", true },
        { "file:/x", true },
        { "ftp.abcd", true },
        { "ftp.abc", false },
        { "\\\\server\\share", false },
        { "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HvFile::IsURL(c.text), c.url);
    }
    EXPECT_FALSE(HvFile::IsURL(nullptr));
}

TEST(HvFilePath, Abbreviate)
{
    struct Case {
        const char *path;
        int maxLength;
        const char *expected;
    };
    // Folders are dropped from the left and replaced by "..", and the result has to stay below the
    // limit, not just reach it. The Maple path has 47 characters, so a limit of 48 keeps it whole
    // and 47 shortens it. With a limit of 30, "C:\\..\\Symbols\\Trees\\Maple.slb" fits with 29.
    // The file name is never cut: if it is too long by itself, all folders go and "..." is added,
    // so the 34 characters of the VeryLong path become 38.
    const Case cases[] = {
        { "C:\\Program Files\\Garden\\Symbols\\Trees\\Maple.slb", 40,
            "C:\\..\\Garden\\Symbols\\Trees\\Maple.slb" },
        { "C:\\Program Files\\Garden\\Symbols\\Trees\\Maple.slb", 30,
            "C:\\..\\Symbols\\Trees\\Maple.slb" },
        { "C:\\a\\VeryLongSymbolLibraryName.slb", 20, "C:\\..\\VeryLongSymbolLibraryName.slb..." },
        { "C:\\short\\a.slb", 40, "C:\\short\\a.slb" },
        { "C:\\Program Files\\Garden\\Symbols\\Trees\\Maple.slb", 47,
            "C:\\..\\Garden\\Symbols\\Trees\\Maple.slb" },
        { "C:\\Program Files\\Garden\\Symbols\\Trees\\Maple.slb", 48,
            "C:\\Program Files\\Garden\\Symbols\\Trees\\Maple.slb" },
        { "http://www.example.com/garden/plants/trees/maple.html", 30, "http:/../trees/maple.html" },
        { "http://www.example.com/garden/plants/trees/maple.html", 15, "http:/../maple.html..." },
        // Nine bytes but eight characters: "\\Gärten\\" fits a budget of nine.
        { "\\Bäume\\Gärten\\Ahorn.slb", 21, "\\..\\Gärten\\Ahorn.slb" },
        { "\\Bäume\\Gärten\\Ahorn.slb", 20, "\\..\\Ahorn.slb" },
        // A path of this system's slashes keeps them around the marker.
        { "/home/kim/Documents/Gardens/Kim/patio.vzd", 30, "/../Gardens/Kim/patio.vzd" },
        { "/home/kim/Documents/Gardens/Kim/patio.vzd", 12, "/../patio.vzd..." },
    };
    for (const Case& c : cases) {
        // The limit is part of the trace because the same path appears with several limits.
        SCOPED_TRACE(std::string(c.path) + " to " + std::to_string(c.maxLength));
        EXPECT_EQ(HvFile::Abbreviate(c.path, c.maxLength), c.expected);
    }
    // A path that cannot be split shortens to nothing.
    EXPECT_EQ(HvFile::Abbreviate((std::string(300, 'n') + ".slb").c_str(), 20), "");
}

TEST(HvFilePath, StoredPathsMapToLinuxInOnePlace)
{
    struct Case {
        const char *root, *path, *expected;
    };
    // The drive letter is dropped and the root takes its place, so C: and d: lead to the same
    // tree. A root with or without a last slash gives one slash at the joint. In "1:\\x" the digit
    // is no drive letter, so only the backslash is turned.
    const Case cases[] = {
        { "/", "C:\\a\\b.txt", "/a/b.txt" },
        { "/srv/win", "C:\\a\\b.txt", "/srv/win/a/b.txt" },
        { "/srv/win/", "d:b.txt", "/srv/win/b.txt" },
        { "/", "\\\\server\\share\\x", "//server/share/x" },
        { "/", "a\\b", "a/b" },
        { "/", "/tmp/x", "/tmp/x" },
        { "/", "", "" },
        { "/", "1:\\x", "1:/x" },
    };
    // The drive root is shared by the whole process, so the old one has to be put back for the
    // tests that follow. The checks in the loop do not leave the function, so the restoring line
    // is reached.
    const std::string saved = HvFile::DriveRoot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HvFile::SetDriveRoot(c.root);
        EXPECT_EQ(HvFile::ToSystemPath(c.path), c.expected);
    }
    HvFile::SetDriveRoot(saved);
}

TEST(HvFilePath, BrowsePathGoesThroughTheWindowBridge)
{
    // With no window bridge set there is nobody to ask, and the answer is empty, just as after a
    // cancelled dialog. The earlier bridge is put back before the test bridge is made.
    PfUi* const previous = PfSetUi(nullptr);
    EXPECT_EQ(HvFile::BrowsePath(nullptr, "Pick", "/tmp", true), "");
    PfSetUi(previous);

    PfTestUi ui;
    // A reference into the bridge: each new value written to it is what the next BrowsePath call
    // gets as the user's choice.
    std::string& answer = ui.folderAnswer;
    answer = "/home/u/plans";
    // The flag asks for a last separator, which is a backslash even after a path of slashes. An
    // answer that already ends in one, like "C:\\plans\\" below, gets no second.
    EXPECT_EQ(HvFile::BrowsePath(PfTestWindow(), "Pick", "/tmp", true), "/home/u/plans\\");
    // The first record belongs to the call above. at() throws if no dialog was recorded, so the
    // test then fails instead of reading past the end.
    const std::string seenTitle = ui.folders.at(0).title, seenStart = ui.folders.at(0).startFolder;
    EXPECT_EQ(seenTitle, "Pick");
    EXPECT_EQ(seenStart, "/tmp");
    EXPECT_EQ(ui.folders[0].parent, PfTestWindow());
    EXPECT_EQ(HvFile::BrowsePath(nullptr, "Pick", "/tmp", false), "/home/u/plans");
    answer = "C:\\plans\\";
    EXPECT_EQ(HvFile::BrowsePath(nullptr, "Pick", nullptr, true), "C:\\plans\\");
    answer.clear(); // cancelled
    EXPECT_EQ(HvFile::BrowsePath(nullptr, "Pick", nullptr, true), "");
}

// ---- The file system -------------------------------------------------------

class HvFileSystem : public ::testing::Test {
protected:
    // The Linux path of name in the folder.
    std::string Linux(const std::string& name) const { return m_dir + "/" + name; }
    // The same in the stored backslash form.
    std::string Stored(const std::string& name) const
    {
        // The slashes of the test folder are turned as well, so the result starts with a backslash
        // and has no drive letter. The drive root is therefore not put in front of it.
        std::string path = Linux(name);
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    void Write(const std::string& name, const std::string& content) const
    {
        // The stream is a temporary that closes at the end of the statement, so the content is in
        // the file before the next call looks at it. An existing file is overwritten, which the
        // backup tests use to make newer versions.
        std::ofstream(Linux(name), std::ios::binary) << content;
    }
    std::string Read(const std::string& name) const
    {
        // A missing file reads as empty text, so comparing with text that is not empty also proves
        // that the file exists.
        std::ifstream in(Linux(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void SetModified(const std::string& path, std::time_t when)
    {
        // The first entry is the access time and the second the modification time. The nanoseconds
        // are zero so that comparisons in whole seconds come out exact.
        const struct timespec times[2] = { { when, 0 }, { when, 0 } };
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    // Must stay declared before m_dir, which is initialised from it; members are initialised in
    // the order of their declaration. Each test gets a new fixture object.
    PfTestFolder m_folder{"hvfile"};
    std::string m_dir = m_folder.String();
};

TEST_F(HvFileSystem, ExistenceOfFilesAndFolders)
{
    Write("a.txt", "x");
    fs::create_directory(Linux("sub"));
    struct Case {
        std::string path;
        bool file, folder;
    };
    // Both spellings of the separator are accepted, and a folder may end in one. Wildcards work in
    // the search for files only: "s?b" does not find the folder "sub" through either function.
    const Case cases[] = {
        { Stored("a.txt"), true, false },
        { Linux("a.txt"), true, false },
        { Stored("sub"), false, true },
        { Stored("sub") + "\\", false, true },
        { Stored("missing.txt"), false, false },
        { Stored("*.txt"), true, false },
        { Stored("*.zzz"), false, false },
        { Stored("s?b"), false, false }, // only the folder matches
        { "", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(HvFile::IsExisting(c.path.c_str()), c.file);
        EXPECT_EQ(HvFile::IsPathExisting(c.path.c_str()), c.folder);
    }
    EXPECT_TRUE(HvFile(Stored("a.txt")).IsExisting());
}

TEST_F(HvFileSystem, DriveLettersMapToTheDriveRoot)
{
    const std::string saved = HvFile::DriveRoot();
    // With the test folder as drive root, "C:\\plans" is the folder "plans" in it. The letter does
    // not count, so the file written below is also found through d:.
    HvFile::SetDriveRoot(m_dir);
    EXPECT_TRUE(HvFile::CreatePath("C:\\plans\\2012"));
    EXPECT_TRUE(fs::is_directory(Linux("plans/2012")));
    Write("plans/2012/a.cad", "drawing");
    EXPECT_TRUE(HvFile::IsExisting("C:\\plans\\2012\\a.cad"));
    // Letters of any case find the file, as on Windows.
    EXPECT_TRUE(HvFile::IsExisting("d:\\PLANS\\2012\\A.CAD"));
    HvFile::SetDriveRoot(saved);
}

// A stored path finds its file whatever the case of its letters, and every
// operation finds the same file: the search, the queries and the changes.
TEST_F(HvFileSystem, EveryOperationFindsTheFileWhateverItsCase)
{
    Write("file.txt", "x");
    fs::create_directory(Linux("Sub"));
    Write("Sub/plan.cad", "plan");
    Write("old.bak", "kept");

    EXPECT_TRUE(HvFile::IsExisting(Stored("FILE.TXT").c_str()));
    EXPECT_FALSE(HvFile::IsPathExisting(Stored("FILE.TXT").c_str()));
    EXPECT_TRUE(HvFile::IsPathExisting(Stored("SUB").c_str()));
    // The size is that of the one byte written to "file.txt"; a path that missed the file would
    // give 0.
    EXPECT_EQ(HvFile(Stored("File.Txt")).Size(), 1u);
    EXPECT_NE(HvFile(Stored("FILE.txt")).ModifiedTime(), 0);
    std::string name;
    EXPECT_TRUE(HvFile::FindFirst(Stored("FILE.TXT").c_str(), &name));
    // The search gives back the name as it is on disk, not as it was asked for.
    EXPECT_EQ(name, "file.txt");
    EXPECT_TRUE(HvFile::FindFirst(Stored("sub\\*.CAD").c_str(), &name));
    EXPECT_EQ(name, "plan.cad");

    // The folder is found; a new name is made as given.
    EXPECT_TRUE(HvFile::Rename(Stored("SUB\\PLAN.CAD").c_str(), Stored("sub\\Moved.cad").c_str(), false));
    // The folder part was matched to the existing "Sub", while the new name kept the capital
    // letter it was given.
    EXPECT_EQ(Read("Sub/Moved.cad"), "plan");
    EXPECT_FALSE(fs::exists(Linux("Sub/plan.cad")));
    EXPECT_TRUE(HvFile::BackupToBAK(Stored("SUB\\moved.CAD").c_str()));
    // The backup takes its base name from the path it was given: "moved.CAD" leads to "moved.bak",
    // although the file on disk is "Moved.cad".
    EXPECT_EQ(Read("Sub/moved.bak"), "plan");
    EXPECT_TRUE(HvFile::CreatePath(Stored("SUB\\New").c_str()));
    EXPECT_TRUE(fs::is_directory(Linux("Sub/New")));
    // Had the folder been taken literally, a second folder "SUB" would now stand beside "Sub".
    EXPECT_FALSE(fs::exists(Linux("SUB")));

    // A backup is never its own backup, in whatever case it is named.
    EXPECT_FALSE(HvFile::BackupToBAK(Stored("OLD.BAK").c_str()));
    // "OLD.BAK" and its backup name mean the same file on disk. The call has to refuse before it
    // touches anything, and the content shows that it did.
    EXPECT_EQ(Read("old.bak"), "kept");

    // Delete removes the file it says it removed.
    EXPECT_TRUE(HvFile::Delete(Stored("FILE.TXT").c_str()));
    EXPECT_FALSE(fs::exists(Linux("file.txt")));
    EXPECT_FALSE(HvFile::FindFirst(Stored("file.txt").c_str(), &name));

    // Of names that differ only in case, the exact spelling wins, else the
    // first in byte order.
    Write("Twin.txt", "upper");
    // This needs a file system that tells case apart; otherwise both writes would go to one file.
    Write("twin.txt", "lower");
    EXPECT_EQ(HvFile::ToSystemPath(Stored("twin.txt")), Linux("twin.txt"));
    // Neither name is spelled "TWIN.TXT", so byte order decides, and a capital "T" comes before a
    // small "t". Delete below has to make the same choice and leave "twin.txt" alone.
    EXPECT_EQ(HvFile::ToSystemPath(Stored("TWIN.TXT")), Linux("Twin.txt"));
    EXPECT_TRUE(HvFile::Delete(Stored("TWIN.TXT").c_str()));
    EXPECT_FALSE(fs::exists(Linux("Twin.txt")));
    EXPECT_EQ(Read("twin.txt"), "lower");
}

TEST_F(HvFileSystem, NamesThatWindowsForbidsWork)
{
    // These hold characters that Windows does not allow in names, a tab, a line break, and two
    // bytes that are not valid UTF-8. The names must pass through unchanged, byte for byte. The
    // colon in "col:on.txt" must not be taken for a drive mark.
    const std::string names[] = { "a<b>c.txt", "q\"u|o.txt", "col:on.txt", "tab\there.txt",
        "line\nbreak.txt", std::string("bad\xff\xfe.txt") };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        Write(name, "content");
        const std::string stored = Stored(name);
        EXPECT_TRUE(HvFile::IsExisting(stored.c_str()));
        EXPECT_EQ(HvFile(stored).Size(), 7u);
        // The prefix makes a new name while keeping the odd characters, so that Rename handles
        // them in the source and in the target.
        const std::string renamed = Stored("renamed-" + name);
        EXPECT_TRUE(HvFile::Rename(stored.c_str(), renamed.c_str(), false));
        EXPECT_TRUE(HvFile::BackupToBAK(renamed.c_str()));
        EXPECT_TRUE(HvFile::Delete(renamed.c_str()));
        EXPECT_FALSE(HvFile::IsExisting(renamed.c_str()));
    }
    // A wildcard character in a real name is matched by itself too.
    Write("star*.txt", "x");
    EXPECT_TRUE(HvFile::IsExisting(Stored("star*.txt").c_str()));
}

TEST_F(HvFileSystem, CreatePath)
{
    // All three levels are missing, and one call has to make them from the top down. Folders that
    // already exist count as success, as the call with the last separator shows.
    EXPECT_TRUE(HvFile::CreatePath(Stored("a\\b\\c").c_str()));
    EXPECT_TRUE(fs::is_directory(Linux("a/b/c")));
    EXPECT_TRUE(HvFile::CreatePath(Stored("a\\b\\c\\").c_str())); // exists already
    EXPECT_TRUE(HvFile(Stored("d\\e")).CreatePath());
    EXPECT_TRUE(fs::is_directory(Linux("d/e")));
    // Slash-separated folders, as the system gives them, are made level by level.
    EXPECT_TRUE(HvFile::CreatePath(Linux("f/g/h").c_str()));
    EXPECT_TRUE(fs::is_directory(Linux("f/g/h")));

    Write("file.txt", "x");
    // "file.txt" is a file, so no folder can be made below it.
    EXPECT_FALSE(HvFile::CreatePath(Stored("file.txt\\sub").c_str()));
    EXPECT_FALSE(HvFile::CreatePath("\\\\server\\share\\folder"));
}

TEST_F(HvFileSystem, TemporaryNamesAndFiles)
{
    const char *saved = std::getenv("TMPDIR");
    // The value is copied because setenv may make the pointer from getenv invalid. Later the
    // pointer only tells whether the variable was set, so that an unset one is removed again
    // instead of being left empty.
    const std::string savedText = saved ? saved : "";
    ::setenv("TMPDIR", m_dir.c_str(), 1);

    EXPECT_EQ(HvFile::Temporary("x.tmp"), m_dir + "/x.tmp");
    // Without a name the function makes a new empty file and returns its path. Two calls therefore
    // have to differ, even though nothing was written to the first file.
    const std::string first = HvFile::Temporary(nullptr);
    const std::string second = HvFile::Temporary(nullptr);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // rfind with position 0 can only match at the very start, so this checks that the path begins
    // with the test folder.
    EXPECT_EQ(first.rfind(m_dir + "/", 0), 0u);
    EXPECT_TRUE(fs::is_regular_file(first));
    EXPECT_EQ(fs::file_size(first), 0u);

    ::setenv("TMPDIR", Linux("missing").c_str(), 1); // falls back to /tmp
    EXPECT_EQ(HvFile::Temporary("x.tmp"), "/tmp/x.tmp");

    if (saved)
        ::setenv("TMPDIR", savedText.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST_F(HvFileSystem, ReadOnlyAndLockedFilesAreNotDeleted)
{
    Write("free.txt", "x");
    Write("ro.txt", "x");
    Write("locked.txt", "x");
    fs::permissions(Linux("ro.txt"), fs::perms::owner_read | fs::perms::group_read);

    EXPECT_FALSE(HvFile::IsReadOnly(Stored("free.txt").c_str()));
    EXPECT_TRUE(HvFile::IsReadOnly(Stored("ro.txt").c_str()));
    // A missing file counts as neither read-only nor locked.
    EXPECT_FALSE(HvFile::IsReadOnly(Stored("missing.txt").c_str()));

    const int holder = ::open(Linux("locked.txt").c_str(), O_RDONLY);
    ASSERT_GE(holder, 0);
    // An flock lock belongs to the open file, not to the process, so HvFile meets it even though
    // the same process holds it. A descriptor opened for reading is enough for it.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(HvFile::IsLocked(Stored("locked.txt").c_str()));
    EXPECT_FALSE(HvFile::IsLocked(Stored("free.txt").c_str()));
    EXPECT_FALSE(HvFile::IsLocked(Stored("missing.txt").c_str()));

    // Linux itself would allow both deletions: removing a name depends on the rights to the
    // folder, not on the file's mode, and flock locks are advisory. The refusal has to come from
    // HvFile.
    EXPECT_FALSE(HvFile::Delete(Stored("locked.txt").c_str()));
    EXPECT_FALSE(HvFile::Delete(Stored("ro.txt").c_str()));
    EXPECT_TRUE(fs::exists(Linux("locked.txt")));
    EXPECT_TRUE(fs::exists(Linux("ro.txt")));

    ::close(holder);
    // Closing the only descriptor released the lock, so the same file can now be deleted.
    EXPECT_FALSE(HvFile::IsLocked(Stored("locked.txt").c_str()));
    EXPECT_TRUE(HvFile::Delete(Stored("locked.txt").c_str()));
    EXPECT_FALSE(fs::exists(Linux("locked.txt")));
    EXPECT_TRUE(HvFile(Stored("free.txt")).Delete());
    // Deleting a file that is not there succeeds, because the wanted state is already reached.
    EXPECT_TRUE(HvFile::Delete(Stored("missing.txt").c_str()));
}

TEST_F(HvFileSystem, Rename)
{
    Write("from.txt", "new");
    Write("to.txt", "old");
    // Without leave to replace, an existing target stops the call and both files keep their
    // content.
    EXPECT_FALSE(HvFile::Rename(Stored("from.txt").c_str(), Stored("to.txt").c_str(), false));
    EXPECT_EQ(Read("from.txt"), "new");
    EXPECT_EQ(Read("to.txt"), "old");

    EXPECT_TRUE(HvFile::Rename(Stored("from.txt").c_str(), Stored("to.txt").c_str(), true));
    EXPECT_FALSE(fs::exists(Linux("from.txt")));
    EXPECT_EQ(Read("to.txt"), "new");

    EXPECT_TRUE(HvFile(Stored("to.txt")).Rename(Stored("moved.txt").c_str(), false));
    EXPECT_EQ(Read("moved.txt"), "new");
    // Leave to replace does not help when the source is missing.
    EXPECT_FALSE(HvFile::Rename(Stored("missing.txt").c_str(), Stored("x.txt").c_str(), true));
    // Onto itself, under another spelling: the file stays.
    EXPECT_TRUE(HvFile::Rename(Stored("moved.txt").c_str(), Linux("moved.txt").c_str(), true));
    // If the target were deleted first to make room, the only copy would be gone. The two
    // spellings have to be recognised as one file.
    EXPECT_EQ(Read("moved.txt"), "new");

    // A read-only target cannot be replaced.
    Write("a.txt", "a");
    Write("ro.txt", "ro");
    fs::permissions(Linux("ro.txt"), fs::perms::owner_read);
    // The system's rename would replace a read-only target, since only the rights to the folder
    // count there. HvFile has to check the mode itself.
    EXPECT_FALSE(HvFile::Rename(Stored("a.txt").c_str(), Stored("ro.txt").c_str(), true));
    EXPECT_EQ(Read("a.txt"), "a");

    // Folders move too, but never onto an existing one (even an empty one).
    fs::create_directory(Linux("folder"));
    fs::create_directory(Linux("empty"));
    // The system's rename lets a folder replace an empty one, so this case also needs its own
    // check, even with leave to replace.
    EXPECT_FALSE(HvFile::Rename(Stored("folder").c_str(), Stored("empty").c_str(), true));
    EXPECT_TRUE(fs::is_directory(Linux("folder")));
    EXPECT_TRUE(HvFile::Rename(Stored("folder").c_str(), Stored("moved-folder").c_str(), false));
    EXPECT_TRUE(fs::is_directory(Linux("moved-folder")));
}

TEST_F(HvFileSystem, BackupToBAK)
{
    EXPECT_FALSE(HvFile::BackupToBAK(Stored("missing.cad").c_str()));

    Write("plan.cad", "first");
    // A fixed time in the past cannot be mistaken for the time at which the copy is made.
    SetModified(Linux("plan.cad"), 1341392400);
    EXPECT_TRUE(HvFile(Stored("plan.cad")).BackupToBAK());
    EXPECT_EQ(Read("plan.bak"), "first");
    EXPECT_EQ(HvFile(Stored("plan.bak")).ModifiedTime(), 1341392400); // the copy keeps the time

    Write("plan.cad", "second");
    // There is only one ".bak" per file, and the newer backup replaces it: "first" is gone after
    // this call.
    EXPECT_TRUE(HvFile::BackupToBAK(Stored("plan.cad").c_str()));
    EXPECT_EQ(Read("plan.bak"), "second");

    // A backup file is never its own backup: it would be deleted first.
    EXPECT_FALSE(HvFile::BackupToBAK(Stored("plan.bak").c_str()));
    EXPECT_EQ(Read("plan.bak"), "second");

    // A read-only older copy stays, and the backup fails.
    fs::permissions(Linux("plan.bak"), fs::perms::owner_read);
    EXPECT_FALSE(HvFile::BackupToBAK(Stored("plan.cad").c_str()));
    EXPECT_EQ(Read("plan.bak"), "second");
    // No temporary copy is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(m_dir))
        ++entries;
    // The two are "plan.cad" and "plan.bak"; a leftover temporary would be a third.
    EXPECT_EQ(entries, 2);
}

// Copies are made where hard links are refused (FAT, network shares): the
// new file is checked for and renamed into place, and an existing one is
// still never replaced.
TEST_F(HvFileSystem, CopiesWorkWithoutHardLinks)
{
    // Has to exist before the first copy is made, so that both kinds of backup below run with hard
    // links refused.
    PfNoHardLinks noLinks;
    Write("plan.cad", "drawing");
    EXPECT_TRUE(HvFile::BackupToBAK(Stored("plan.cad").c_str()));
    EXPECT_EQ(Read("plan.bak"), "drawing");
    HvStringArray files;
    files.Add(Stored("plan.cad"));
    EXPECT_TRUE(HvFile::BackupToFolder(files, (Stored("saved") + "\\").c_str()));
    EXPECT_EQ(Read("saved/plan.cad"), "drawing");
    // Shows that a hard link was really tried and refused. Without this check the test would also
    // pass if the refusal never took effect.
    EXPECT_GT(noLinks.Refused(), 0);
    // No temporary copy is left behind.
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(m_dir))
        names.push_back(fs::relative(entry.path(), m_dir).string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"plan.bak", "plan.cad", "saved", "saved/plan.cad"}));
}

TEST_F(HvFileSystem, BackupToFolder)
{
    Write("a.slb", "A");
    Write("b.slb", "B");
    HvStringArray files;
    files.Add(Stored("a.slb"));
    // A file in the list that does not exist is passed over: the call still succeeds and goes on
    // to "b.slb".
    files.Add(Stored("missing.slb"));
    files.Add(Stored("b.slb"));

    // Neither of the two folder levels exists yet; the backup makes them.
    const std::string folder = Stored("backup\\2012") + "\\";
    EXPECT_TRUE(HvFile::BackupToFolder(files, folder.c_str()));
    EXPECT_EQ(Read("backup/2012/a.slb"), "A");
    EXPECT_EQ(Read("backup/2012/b.slb"), "B");
    EXPECT_FALSE(fs::exists(Linux("backup/2012/missing.slb")));

    // Each later backup keeps the earlier ones, the newest under the name,
    // the older ones numbered up from it.
    Write("a.slb", "A2");
    EXPECT_TRUE(HvFile::BackupToFolder(files, folder.c_str()));
    EXPECT_EQ(Read("backup/2012/a.slb"), "A2");
    EXPECT_EQ(Read("backup/2012/a.slb.1"), "A");
    Write("a.slb", "A3");
    Write("b.slb", "B3");
    EXPECT_TRUE(HvFile::BackupToFolder(files, folder.c_str()));
    // Three runs saved A, A2, A3 and B, B, B3. Each run moves the older copies up by one number,
    // even when the file has not changed, which is why "B" appears twice.
    const std::vector<std::pair<std::string, std::string>> kept = {{"a.slb", "A3"}, {"a.slb.1", "A2"},
        {"a.slb.2", "A"}, {"b.slb", "B3"}, {"b.slb.1", "B"}, {"b.slb.2", "B"}};
    for (const auto& [name, content] : kept)
        EXPECT_EQ(Read("backup/2012/" + name), content) << name;
    // The count shows that nothing else is in the folder, such as a leftover temporary.
    EXPECT_EQ(PfTestFolderNames(Linux("backup/2012")).size(), kept.size());
    Write("a.slb", "A2");
    Write("b.slb", "B");

    // Into the files' own folder: each file is its own backup and stays.
    EXPECT_TRUE(HvFile::BackupToFolder(files, Stored("").c_str()));
    // Had the files been treated as older backups of themselves, they would have been moved to
    // numbered names.
    EXPECT_EQ(Read("a.slb"), "A2");
    EXPECT_EQ(Read("b.slb"), "B");

    // A folder that cannot exist (below a file) fails the copies.
    Write("plain", "x");
    EXPECT_FALSE(HvFile::BackupToFolder(files, (Stored("plain\\sub") + "\\").c_str()));
}

// A backup copy that fails part-way leaves the older backup as it was and no
// temporary beside it; the file itself is untouched.
TEST_F(HvFileSystem, FailedBackupCopyKeepsTheOlderBackup)
{
    // Reading the process's own memory file from its start fails with an
    // input error, even for the superuser.
    const std::string unreadable = "/proc/self/mem";
    fs::create_directory(Linux("backup"));
    // The target has the source's file name, "mem", so this is the older backup that a careless
    // copy would overwrite.
    Write("backup/mem", "older backup");
    HvStringArray files;
    files.Add(unreadable);
    EXPECT_FALSE(HvFile::BackupToFolder(files, (Stored("backup") + "\\").c_str()));
    EXPECT_EQ(Read("backup/mem"), "older backup");
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Linux("backup")))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, (std::vector<std::string>{"mem"}));
}

TEST_F(HvFileSystem, WildcardSearch)
{
    Write("a.txt", "");
    Write("B.TXT", "");
    Write("c.slb", "");
    fs::create_directory(Linux("d.txt"));

    std::string name;
    std::vector<std::string> seen;
    // FindNext takes no handle: it goes on with the search that FindFirst started, so the calls
    // depend on each other. The loop ends with the first false, before another name is stored.
    for (bool more = HvFile::FindFirst(Stored("*.txt").c_str(), &name); more;
         more = HvFile::FindNext(&name))
        seen.push_back(name);
    // The order ignores case; in byte order "B.TXT" would come first. The search returns folders
    // too, unlike IsExisting.
    EXPECT_EQ(seen, (std::vector<std::string> { "a.txt", "B.TXT", "d.txt" }));
    // The exhausted search is over.
    EXPECT_FALSE(HvFile::FindNext(&name));

    HvStringArray names;
    // The old entry shows that FindFiles empties the array before filling it; otherwise two names
    // would be counted below.
    names.Add("stale");
    EXPECT_EQ(HvFile::FindFiles(Stored("?.slb").c_str(), names), 1);
    ASSERT_EQ(names.GetSize(), 1);
    EXPECT_EQ(names.GetAt(0), "c.slb");

    // "*.*" lists every entry, names without an extension too.
    Write("noext", "");
    // The seven are the five entries of the folder plus "." and "..".
    EXPECT_EQ(HvFile::FindFiles(Stored("*.*").c_str(), names), 7);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
        (std::vector<std::string> { ".", "..", "a.txt", "B.TXT", "c.slb", "d.txt", "noext" }));
    // A name without an extension matches ".*" but not ".t*", which needs a letter after the dot.
    EXPECT_EQ(HvFile::FindFiles(Stored("noext.*").c_str(), names), 1);
    EXPECT_EQ(HvFile::FindFiles(Stored("noext.t*").c_str(), names), 0);

    EXPECT_EQ(HvFile::FindFiles(Stored("*.zzz").c_str(), names), 0);
    EXPECT_EQ(names.GetSize(), 0);
    EXPECT_FALSE(HvFile::FindFirst(Stored("missing\\*.txt").c_str(), &name));
    EXPECT_FALSE(HvFile::FindFirst("", &name));
    // A search that failed to start leaves nothing to go on with.
    EXPECT_FALSE(HvFile::FindNext(&name));
}

TEST_F(HvFileSystem, SizeIsTheWholeSize)
{
    Write("seven.txt", "1234567");
    EXPECT_EQ(HvFile(Stored("seven.txt")).Size(), 7u);
    // A missing file has size 0, so the size alone does not tell it from an empty one.
    EXPECT_EQ(HvFile(Stored("missing.txt")).Size(), 0u);

    // A sparse file past 4 GiB reports all of its size.
    const int fd = ::open(Linux("big.bin").c_str(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    // The shift is done in off_t because 5 * 2^30 does not fit in 32 bits. The size is 5368709123;
    // cut to 32 bits it would read 1073741827, and the check would fail.
    const off_t big = (off_t { 5 } << 30) + 3;
    // The result is kept until the descriptor is closed, so that the skip below does not leave it
    // open.
    const bool sized = ::ftruncate(fd, big) == 0;
    ::close(fd);
    if (!sized)
        GTEST_SKIP() << "file system refuses sparse files";
    EXPECT_EQ(HvFile(Stored("big.bin")).Size(), static_cast<std::uint64_t>(big));
}

TEST_F(HvFileSystem, TimesAndTheirComparison)
{
    const std::time_t when = 1341392707; // a July 2012 afternoon
    Write("a.txt", "a");
    Write("b.txt", "b");
    SetModified(Linux("a.txt"), when);
    SetModified(Linux("b.txt"), when + 10);

    const HvFile a(Stored("a.txt"));
    EXPECT_EQ(a.ModifiedTime(), when);
    // The test cannot set this time, so it only checks that there is one. For a missing file both
    // times are 0.
    EXPECT_NE(a.CreateTime(), 0);
    EXPECT_EQ(HvFile(Stored("missing.txt")).ModifiedTime(), 0);
    EXPECT_EQ(HvFile(Stored("missing.txt")).CreateTime(), 0);

    // The expected values come from the same moment in local time, so the test holds in any time
    // zone. tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::tm local {};
    localtime_r(&when, &local);
    EXPECT_EQ(a.Date().Year(), local.tm_year + 1900);
    EXPECT_EQ(a.Date().Month(), local.tm_mon + 1);
    EXPECT_EQ(a.Date().Day(), local.tm_mday);
    EXPECT_EQ(a.Time().Hour(), local.tm_hour);
    EXPECT_EQ(a.Time().Min(), local.tm_min);
    EXPECT_EQ(a.Time().Sec(), local.tm_sec);

    // "b.txt" was set ten seconds after "a.txt", so from a's side the other is later, and the
    // reversed call gives the opposite answer.
    EXPECT_EQ(a.CompareModifiedTime(Stored("b.txt").c_str()), HvFile::kTimeOtherLater);
    EXPECT_EQ(HvFile(Stored("b.txt")).CompareModifiedTime(Stored("a.txt").c_str()),
        HvFile::kTimeThisLater);
    EXPECT_EQ(a.CompareModifiedTime(Stored("a.txt").c_str()), HvFile::kTimeEqual);
    EXPECT_EQ(a.CompareModifiedTime(when), HvFile::kTimeEqual);
    // One second is enough to count as a difference.
    EXPECT_EQ(a.CompareModifiedTime(when - 1), HvFile::kTimeThisLater);
    EXPECT_EQ(a.CompareCreateTime(Stored("b.txt").c_str()), HvFile::kTimeEqual);
    EXPECT_EQ(a.CompareCreateTime(when + 1000), HvFile::kTimeEqual);
}
