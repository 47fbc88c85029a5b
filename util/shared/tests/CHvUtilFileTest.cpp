// File names and files, folder listings, text files and record parsing.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfTestUi.h"
#include "util/shared/CHvUtilFile.h"

namespace fs = std::filesystem;

namespace {

// Exercises the file helpers on real files: splitting names, holding and storing data, renaming,
// attributes and times, folder listings, text lines and typed record fields. Most tests make their
// own PfTestFolder, and those that expect messages also create a PfTestUi and read its boxes. The
// order inside a test matters, since a CHvUtilFile keeps its name and data between calls and the
// box counts add up. The parser tests need no files, but they rely on results that stay in storage
// shared between parsers.
struct SplitRow {
    const char* full;
    const char* drive;
    const char* path;
    const char* name;
    const char* extension;
};

TEST(CHvUtilFile, SplitsNamesIntoParts)
{
    const SplitRow rows[] = {
        {"C:\\dir\\file.tar.gz", "C:", "\\dir\\", "file.tar", "gz"},
        {"C:file.txt", "C:", "", "file", "txt"},
        {"dir\\sub/pic.JPG", "", "dir\\sub/", "pic", "JPG"},
        {"/home/ann/plans/bed.vz", "", "/home/ann/plans/", "bed", "vz"},
        {"/home/ann/odd\\name.txt", "", "/home/ann/", "odd\\name", "txt"},
        {"/home/ann/.profile", "", "/home/ann/", ".profile", ""},
        {"noextension", "", "", "noextension", ""},
        {"trailing.", "", "", "trailing", ""},
        {"/folder/", "", "/folder/", "", ""},
    };
    for (const SplitRow& row : rows) {
        // With false only the name is taken apart and no file is read, so the names need not
        // exist.
        const CHvUtilFile f(row.full, false);
        EXPECT_STREQ(f.Filename(), row.full);
        EXPECT_STREQ(f.Drive(), row.drive) << row.full;
        EXPECT_STREQ(f.Path(), row.path) << row.full;
        EXPECT_STREQ(f.Name(), row.name) << row.full;
        EXPECT_STREQ(f.Extension(), row.extension) << row.full;
    }
}

TEST(CHvUtilFile, HeldDataAndCopies)
{
    CHvUtilFile f("a.bin", false);
    EXPECT_EQ(f.FileData(nullptr), nullptr);
    char buffer[4] = {};
    // With no data held there is nothing to copy, and the call reports false.
    EXPECT_FALSE(f.FileData(buffer, 1));
    f.setFileData("abcd", 0); // changes nothing
    EXPECT_EQ(f.FileData(nullptr), nullptr);
    f.setFileData("abcd", 4);
    size_t size = 0;
    ASSERT_NE(f.FileData(&size), nullptr);
    EXPECT_EQ(size, 4u);
    // Asked twice, the same bytes.
    EXPECT_TRUE(f.FileData(buffer, 2));
    EXPECT_EQ(std::string(buffer, 2), "ab");
    EXPECT_TRUE(f.FileData(buffer, 4));
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_FALSE(f.FileData(buffer, 0));
    // Four bytes are held and the buffer takes four, so a request for five has to be refused
    // before anything is copied.
    EXPECT_FALSE(f.FileData(buffer, 5));
    // The copy has bytes of its own, so the new data given to f below does not reach it.
    CHvUtilFile copy = f;
    f.setFileData("xy", 2);
    // No length is passed here; the string ends at the 0 kept after the bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.FileData(nullptr))), "abcd");
    f.resetFilename("/x/b.txt");
    EXPECT_STREQ(f.Name(), "b");
    EXPECT_NE(f.FileData(nullptr), nullptr); // data stays
}

TEST(CHvUtilFile, LoadStoreAndCopy)
{
    PfTestFolder dir;
    PfTestUi ui;
    const std::string empty = dir.String() + "/empty.txt";
    PfTestWriteFile(empty, "");
    const std::string plants = dir.String() + "/plants.txt";
    PfTestWriteFile(plants, "rose\r\n");

    CHvUtilFile loaded(plants.c_str(), true);
    size_t size = 0;
    const uint8_t* data = loaded.FileData(&size);
    ASSERT_NE(data, nullptr);
    // Four letters and both line-break characters: the bytes are loaded as they are, without
    // changing the line ends.
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(data[6], 0); // a 0 after the bytes
    EXPECT_EQ(loaded.Size(), 6u);

    // An empty file: false, nothing held, a message; a missing one is silent.
    CHvUtilFile e(empty.c_str(), false);
    EXPECT_FALSE(e.Load());
    EXPECT_EQ(e.FileData(nullptr), nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to load " + empty);
    CHvUtilFile missing((dir.String() + "/none").c_str(), false);
    EXPECT_FALSE(missing.Load());
    EXPECT_EQ(ui.boxes.size(), 1u);

    // Store: nothing to store is false; a given name without data is an empty file.
    EXPECT_FALSE(e.Store());
    const std::string made = dir.String() + "/made.txt";
    // Naming a target is what makes the difference: e holds no data, and the same call without a
    // name was refused just above.
    EXPECT_TRUE(e.Store(made.c_str()));
    EXPECT_TRUE(fs::exists(made));
    EXPECT_EQ(fs::file_size(made), 0u);
    loaded.setFileData("tulip", 5);
    // Without a name the data goes back to the file the object was made for, replacing the longer
    // or shorter content there.
    EXPECT_TRUE(loaded.Store());
    EXPECT_EQ(PfTestReadFile(plants), "tulip");

    // Copy: bytes whole; an empty source gives an empty target.
    const std::string copy = dir.String() + "/copy.txt";
    EXPECT_TRUE(loaded.Copy(copy.c_str(), true));
    EXPECT_EQ(PfTestReadFile(copy), "tulip");
    const std::string emptyCopy = dir.String() + "/emptycopy.txt";
    EXPECT_TRUE(e.Copy(emptyCopy.c_str(), true));
    EXPECT_TRUE(fs::exists(emptyCopy));
    EXPECT_EQ(fs::file_size(emptyCopy), 0u);
    // The source is missing, so the target must keep its earlier bytes. False as the second
    // argument also holds back the message.
    EXPECT_FALSE(missing.Copy(copy.c_str(), false));
    EXPECT_EQ(PfTestReadFile(copy), "tulip");
    // Counted first, so that the check afterwards shows exactly one new box from the second
    // attempt.
    const size_t boxes = ui.boxes.size();
    EXPECT_FALSE(missing.Copy(copy.c_str(), true));
    ASSERT_EQ(ui.boxes.size(), boxes + 1);
    EXPECT_EQ(ui.boxes.back().text, "Unable to copy\n " + dir.String() + "/none\n    to\n " + copy);
}

TEST(CHvUtilFile, StoreWhereNoFileCanBeIsRefused)
{
    PfTestFolder dir;
    PfTestUi ui;
    const std::string plain = dir.String() + "/plain.txt";
    PfTestWriteFile(plain, "kept");
    CHvUtilFile f(plain.c_str(), false);
    f.setFileData("new", 3);
    const std::string below = plain + "/child.txt"; // a file is no folder
    EXPECT_FALSE(f.Store(below.c_str()));
    // This refusal is silent, so the single box counted below comes from Store.
    EXPECT_FALSE(f.Copy(below.c_str(), false));
    EXPECT_EQ(PfTestReadFile(plain), "kept");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to store " + below);
}

TEST(CHvUtilFile, FailedStoreKeepsTheOldFile)
{
    // Root is not bound by permission bits, so the folder would not refuse it and the test could
    // show nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    PfTestFolder dir;
    PfTestUi ui;
    const fs::path locked = dir.Path() / "locked";
    fs::create_directory(locked);
    const std::string target = (locked / "plan.txt").string();
    PfTestWriteFile(target, "old plan");
    // The folder loses its write permission while the file in it stays writable. Writing straight
    // into the old file would therefore succeed; the expected refusal shows that a store needs to
    // create something in the folder.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    CHvUtilFile f(target.c_str(), false);
    f.setFileData("new plan", 8);
    EXPECT_FALSE(f.Store());
    EXPECT_EQ(PfTestReadFile(target), "old plan");
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to store " + target);
    CHvUtilFile source((dir.String() + "/src.txt").c_str(), false);
    source.setFileData("copy", 4);
    // The source is stored outside the locked folder, so the refusal that follows concerns the
    // target alone.
    ASSERT_TRUE(source.Store());
    EXPECT_FALSE(source.Copy(target.c_str(), false));
    EXPECT_EQ(PfTestReadFile(target), "old plan");
    // Write access is given back so that the temporary folder can be emptied again.
    fs::permissions(locked, fs::perms::owner_all);
}

TEST(CHvUtilFile, LoadRefusesWhatIsNotARegularFile)
{
    PfTestFolder dir;
    PfTestUi ui;
    const std::string fifo = dir.String() + "/pipe";
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so loading
    // it like a file would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string loop = dir.String() + "/loop";
    // The link points to itself, so resolving it ends in an error instead of a file.
    fs::create_symlink(loop, loop);
    // A single name of 4096 characters is longer than Linux file systems commonly accept.
    const std::string longName = dir.String() + "/" + std::string(4096, 'a');
    const std::string folder = dir.String();
    const char* names[] = {fifo.c_str(), folder.c_str(), "/dev/null", loop.c_str(), longName.c_str(),
                           "/tmp/\xff\xfe.txt", "/tmp/../tmp/./no-such-file"};
    for (const char* name : names) {
        CHvUtilFile f(name, true); // returns at once
        EXPECT_EQ(f.FileData(nullptr), nullptr) << name;
    }
}

TEST(CHvUtilFile, FilesTooLargeToHoldAreRefused)
{
    PfTestFolder dir;
    PfTestUi ui;
    const std::string huge = dir.String() + "/huge.bin";
    PfTestWriteFile(huge, "");
    std::error_code ec;
    // 4 × 2^30 is 2^32, the first size that no longer fits in 32 bits.
    fs::resize_file(huge, uint64_t{4} << 30, ec); // sparse: no disk used
    if (ec)
        GTEST_SKIP() << "no sparse files here";
    CHvUtilFile f(huge.c_str(), false);
    EXPECT_EQ(f.Size(), 0u); // the low 32 bits of 4 GiB
    // Size reads 0 here, as for an empty file, and the load must be refused with nothing held.
    EXPECT_FALSE(f.Load());
    EXPECT_EQ(f.FileData(nullptr), nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "Unable to load " + huge);
    // 2^32 + 5 leaves 5 in the low 32 bits, so a huge file can look like a tiny one through Size.
    fs::resize_file(huge, (uint64_t{4} << 30) + 5, ec);
    EXPECT_EQ(f.Size(), 5u);
}

TEST(CHvUtilFile, RenameDeleteAndExistence)
{
    PfTestFolder dir;
    PfTestUi ui;
    const std::string a = dir.String() + "/a.txt";
    PfTestWriteFile(a, "x");
    CHvUtilFile f(a.c_str(), false);
    EXPECT_TRUE(f.isFile(false));
    EXPECT_TRUE(CHvUtilFile((dir.String() + "/*.TXT").c_str(), false).isFile(false)); // wildcards, any case
    EXPECT_TRUE(CHvUtilFile(dir.String().c_str(), false).isFile(false));              // folders too
    // This call asks for a message, and its box is the one counted further down.
    EXPECT_FALSE(CHvUtilFile("", false).isFile(true));
    const std::string b = dir.String() + "/sub.b.dat";
    // A successful rename also moves the object to the new name, so the parts read next come from
    // sub.b.dat, split at its last point.
    ASSERT_TRUE(f.Rename(b.c_str(), true));
    EXPECT_STREQ(f.Name(), "sub.b");
    EXPECT_STREQ(f.Extension(), "dat");
    EXPECT_TRUE(fs::exists(b));
    EXPECT_FALSE(fs::exists(a));
    ASSERT_TRUE(f.Delete(true));
    // After deletion the object holds no name, so later calls cannot reach the old path by
    // mistake.
    EXPECT_STREQ(f.Filename(), "");
    EXPECT_STREQ(f.Path(), "");
    EXPECT_STREQ(f.Name(), "");
    EXPECT_FALSE(fs::exists(b));
    ASSERT_EQ(ui.boxes.size(), 1u); // only the empty name's "not found"
    // A fresh object is needed, since f no longer has a name.
    CHvUtilFile gone(b.c_str(), false);
    EXPECT_FALSE(gone.Delete(false));
    EXPECT_FALSE(gone.Rename(a.c_str(), false));
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_FALSE(gone.Delete(true));
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text, "Unable to delete " + b);
    // Compared with the disk and not with a fixed answer, because the file may or may not exist on
    // the machine.
    EXPECT_TRUE(CHvUtilFile("/bin/SETUP.EXE", false).isExecutable() == fs::exists("/bin/SETUP.EXE"));
    PfTestWriteFile(dir.String() + "/tool.Dll", "");
    // The extension counts in any letter case.
    EXPECT_TRUE(CHvUtilFile((dir.String() + "/tool.Dll").c_str(), false).isExecutable());
    EXPECT_FALSE(CHvUtilFile((dir.String() + "/tool.so").c_str(), false).isExecutable());
}

TEST(CHvUtilFile, AttributesOnLinux)
{
    PfTestFolder dir;
    const std::string hidden = dir.String() + "/.hidden";
    PfTestWriteFile(hidden, "x");
    CHvUtilFile f(hidden.c_str(), false);
    // Nothing was set: the leading point in the name makes the file hidden.
    EXPECT_EQ(f.Attributes(), CHvUtilFile::kHidden);
    EXPECT_TRUE(f.setAttributes(CHvUtilFile::kReadOnly | CHvUtilFile::kSystem | CHvUtilFile::kArchive));
    // System and archive are accepted but do not show up afterwards; read-only is the one bit that
    // was added.
    EXPECT_EQ(f.Attributes(), CHvUtilFile::kHidden | CHvUtilFile::kReadOnly);
    EXPECT_TRUE(f.setAttributes(CHvUtilFile::kClearReadOnly | CHvUtilFile::kClearHidden));
    // Clearing read-only works, but hidden remains because the name still begins with a point.
    EXPECT_EQ(f.Attributes(), CHvUtilFile::kHidden);
    // -1 is no possible attribute value, so the check below shows that the call has written its
    // result.
    int bits = -1;
    EXPECT_TRUE(CHvUtilFile(dir.String().c_str(), false).Attributes(&bits));
    EXPECT_EQ(bits, CHvUtilFile::kFolder);
    CHvUtilFile missing((dir.String() + "/none").c_str(), false);
    EXPECT_FALSE(missing.Attributes(&bits));
    // For a missing file this form gives 0, the same as for a file without attributes. The form
    // with a pointer tells the two apart by its return value.
    EXPECT_EQ(missing.Attributes(), 0);
    EXPECT_FALSE(missing.setAttributes(CHvUtilFile::kReadOnly));
    EXPECT_EQ(missing.Size(), 0u);
    EXPECT_STREQ(missing.Date(true, true), "");
    EXPECT_STREQ(missing.Time(true), "");
}

TEST(CHvUtilFile, DateAndTimeOfTheLastWrite)
{
    PfTestFolder dir;
    const std::string path = dir.String() + "/d.txt";
    PfTestWriteFile(path, "x");
    std::tm when{};
    when.tm_year = 2023 - 1900;
    // Months count from 0, so 11 is December.
    when.tm_mon = 11;
    when.tm_mday = 24;
    when.tm_hour = 18;
    when.tm_min = 30;
    when.tm_sec = 5;
    // -1 lets mktime work out whether daylight saving applies, so the local hour stays 18 in any
    // time zone.
    when.tm_isdst = -1;
    const std::time_t t = std::mktime(&when);
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    const CHvUtilFile f(path.c_str(), false);
    EXPECT_STREQ(f.Date(true, false), "Sunday, December 24, 2023");
    // The first argument chooses the long form. In the short form the second one puts the month
    // first, and day 24 cannot be mistaken for a month.
    EXPECT_STREQ(f.Date(false, true), "12/24/2023");
    EXPECT_STREQ(f.Date(false, false), "24/12/2023");
    EXPECT_STREQ(f.Time(true), "18:30:05");
    // 18 is written as 06 with PM, padded to two digits.
    EXPECT_STREQ(f.Time(false), "06:30:05 PM");
}

TEST(CHvUtilFile, TemporaryNamesStayInTheTemporaryFolder)
{
    PfTestFolder dir;
    // The variable belongs to the whole process, so it is removed at the end lest later tests
    // inherit a deleted folder.
    setenv("TMPDIR", dir.String().c_str(), 1);
    EXPECT_EQ(std::string(CHvUtilFile::TempFilename("plan.tmp")), dir.String() + "/plan.tmp");
    // A name with a separator, a bare point or two, or no name at all gives an empty string, so
    // the result cannot lead out of the folder.
    for (const char* bad : {"../escape", "a/b", "a\\b", "..", ".", ""})
        EXPECT_STREQ(CHvUtilFile::TempFilename(bad), "") << bad;
    // Null asks for a made-up name. It is copied into a string at once, so the comparison does not
    // depend on the first pointer outliving the second call.
    const std::string first = CHvUtilFile::TempFilename(nullptr);
    const std::string second = CHvUtilFile::TempFilename(nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(fs::path(first).parent_path(), dir.Path());
    // The file has already been created, which keeps the name taken.
    EXPECT_TRUE(fs::exists(first));
    unsetenv("TMPDIR");
}

TEST(CHvUtilStringArray, FindsNonEmptyEntries)
{
    CHvUtilStringArray a;
    a.push_back("");
    a.push_back("Rose");
    a.push_back("rose");
    // Letter case counts, so Rose at index 1 is passed over and index 2 is found.
    EXPECT_EQ(a.findString("rose"), 2);
    EXPECT_EQ(a.findString("ROSE"), -1);
    // An empty string is held at index 0, yet searching for one finds nothing.
    EXPECT_EQ(a.findString(""), -1);
}

// Builds a small tree with files at three depths, one folder with a point in its name and a link
// that leads back up.
class FolderTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        const fs::path p = dir.Path();
        PfTestWriteFile(p / "top.txt", "");
        PfTestWriteFile(p / "top.dat", "");
        fs::create_directories(p / "beds" / "roses");
        PfTestWriteFile(p / "beds" / "b.txt", "");
        PfTestWriteFile(p / "beds" / "roses" / "r.txt", "");
        fs::create_directories(p / "old.bak");
        PfTestWriteFile(p / "old.bak" / "o.txt", "");
        // A listing that followed this link would come round to the top again and again.
        fs::create_directory_symlink(p, p / "beds" / "up"); // a loop back to the top
    }
    // Pairs each listed name with its level, so a test compares order, spelling and depth in one
    // step.
    std::vector<std::pair<std::string, uint32_t>> List(unsigned flags, const char* pattern)
    {
        const CHvUtilDirectory d(dir.String().c_str(), flags, pattern);
        std::vector<std::pair<std::string, uint32_t>> out;
        for (size_t i = 0; i < d.GetSize(); ++i)
            out.emplace_back(d.GetAt(i), d.Level(i));
        return out;
    }
    PfTestFolder dir;
};

TEST_F(FolderTree, StarDescendsEverywhereButIntoLinks)
{
    using E = std::vector<std::pair<std::string, uint32_t>>;
    // Entries come in name order and a folder is worked through where it stands, so the files in
    // beds and old.bak precede top.dat. Files directly in the starting folder have level 0.
    EXPECT_EQ(List(CHvUtilDirectory::kFiles, "*"),
              (E{{"b.txt", 1}, {"r.txt", 2}, {"o.txt", 1}, {"top.dat", 0}, {"top.txt", 0}}));
    // A folder carries the level of the files inside it, so beds is 1. The link up is listed but
    // not entered.
    EXPECT_EQ(List(CHvUtilDirectory::kFolders, "*"), (E{{"beds/", 1}, {"roses/", 2}, {"up/", 2}, {"old.bak/", 1}}));
    const std::string root = dir.String();
    // The pattern chooses the folders entered: only old.bak has a point.
    EXPECT_EQ(List(CHvUtilDirectory::kFiles | CHvUtilDirectory::kFullPath, "*.*"),
              (E{{root + "/old.bak/o.txt", 1}, {root + "/top.dat", 0}, {root + "/top.txt", 0}}));
    // No folder name matches this pattern, so none is entered and b.txt, r.txt and o.txt stay out.
    EXPECT_EQ(List(CHvUtilDirectory::kFiles, "*.txt"), (E{{"top.txt", 0}}));
    // With both case flags given, upper case wins. The pattern matches top.dat although its
    // letters differ in case.
    const auto upper = List(CHvUtilDirectory::kFiles | CHvUtilDirectory::kUpper | CHvUtilDirectory::kLower, "*.DAT");
    EXPECT_EQ(upper, (E{{"TOP.DAT", 0}}));
    EXPECT_EQ(List(CHvUtilDirectory::kFiles | CHvUtilDirectory::kLower, "T*"), (E{{"top.dat", 0}, {"top.txt", 0}}));
    // Patterns of odd shape list without harm.
    EXPECT_TRUE(List(CHvUtilDirectory::kFiles, "[").empty());
    // Two stars act like one and find the same five files.
    EXPECT_EQ(List(CHvUtilDirectory::kFiles, "**").size(), 5u);
    const CHvUtilDirectory none("/no/such/folder", CHvUtilDirectory::kFiles, "*");
    EXPECT_EQ(none.GetSize(), 0u);
    // A missing folder gives an empty list, and reading any index from it throws.
    EXPECT_THROW(none.GetAt(0), std::invalid_argument);
    EXPECT_THROW(none.Level(0), std::invalid_argument);
}

TEST(CHvUtilTextFile, LineBreaksOfEveryKind)
{
    PfTestFolder dir;
    // Runs of line breaks count as one, so blank lines yield no entry, but a break at the very
    // start of the file yields an empty list. The last line needs no break after it.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } rows[] = {
        {"crlf", "one\r\ntwo\r\nthree\r\n", {"one", "two", "three"}},
        {"lf", "one\ntwo\nthree", {"one", "two", "three"}},
        {"cr", "one\rtwo\rthree\r", {"one", "two", "three"}},
        {"blank lines vanish", "one\r\n\r\n\ntwo", {"one", "two"}},
        {"leading blank", "\r\none\r\ntwo", {}},
        {"empty", "", {}},
        {"long line", std::string(300, 'x') + "\n", {std::string(300, 'x')}},
    };
    for (const auto& row : rows) {
        // Every row rewrites the same file, so the reader must pick up the new content each time.
        const std::string path = dir.String() + "/t.txt";
        PfTestWriteFile(path, row.bytes);
        const CHvUtilTextFile t(path.c_str());
        ASSERT_EQ(t.GetSize(), row.lines.size()) << row.name;
        for (size_t i = 0; i < row.lines.size(); ++i)
            EXPECT_EQ(t.GetAt(i), row.lines[i]) << row.name;
        // The index one past the last line throws, and for an empty list that is index 0.
        EXPECT_THROW(t.GetAt(row.lines.size()), std::invalid_argument);
    }
    EXPECT_EQ(CHvUtilTextFile((dir.String() + "/none").c_str()).GetSize(), 0u);
}

TEST(CHvUtilParse, DelimitedParts)
{
    // A text with n delimiters has n + 1 parts, empty ones included: a lone comma gives two. The
    // empty text is the exception and gives none.
    const struct {
        const char* text;
        std::vector<std::string> parts;
    } rows[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a,,c", {"a", "", "c"}},
        {",a,", {"", "a", ""}},
        {"plain", {"plain"}},
        {",", {"", ""}},
        {"", {}},
    };
    // One parser serves all rows, so parts of an earlier record must not remain in the next.
    CHvUtilParse p;
    for (const auto& row : rows) {
        ASSERT_EQ(p.parse(row.text, kParseType::Text, ','), row.parts.size()) << row.text;
        ASSERT_EQ(p.GetSize(), row.parts.size());
        for (size_t i = 0; i < row.parts.size(); ++i)
            EXPECT_STREQ(static_cast<const char*>(p.GetAt(i)), row.parts[i].c_str()) << row.text;
    }
    p.parse("x,y,x", kParseType::Text, ',');
    // x stands at 0 and 2, and the first place is returned.
    EXPECT_EQ(p.findExact("x"), 0);
    EXPECT_EQ(p.findExact("X"), -1);
    p.parse("1,2", kParseType::Integer, ',');
    // The field 1 is there, but it was parsed as an integer, and the search does not find it.
    EXPECT_EQ(p.findExact("1"), -1);
    // A record of 100,000 fields.
    std::string big(99999, ',');
    EXPECT_EQ(p.parse(big.c_str(), kParseType::Text, ','), 100000u);
    EXPECT_THROW(p.GetAt(100000), std::invalid_argument);
}

TEST(CHvUtilParse, LengthsInInches)
{
    // A number is multiplied by the unit after it: 12 ft is 12 × 12 = 144, and 254 MM is 254 /
    // 25.4 = 10. An unknown unit leaves the number alone; "ft 3in" counts as one such unit, so 5ft
    // 3in gives 5. A unit without a number gives 0.
    const struct {
        const char* text;
        double inches;
    } rows[] = {
        {"12 ft", 144},     {"3'", 36},        {"2.5 m", 2.5 / 0.0254}, {"5ft 3in", 5},  {"7", 7},
        {"1 yd", 36},       {"10\"", 10},      {"254 MM", 10},          {"2.54cm", 1},   {"2 Feet", 24},
        {"4 furlongs", 4},  {"ft", 0},         {"-1 inch", -1},
    };
    CHvUtilParse p;
    for (const auto& row : rows) {
        ASSERT_EQ(p.parse(row.text, kParseType::Length, ';'), 1u);
        EXPECT_NEAR(*static_cast<const double*>(p.GetAt(0)), row.inches, 1e-9) << row.text;
    }
    EXPECT_NEAR(2.5 / 0.0254, 98.425, 1e-3);
    p.parse("nan in", kParseType::Length, ';');
    // NaN is not equal even to itself, so isnan has to be used.
    EXPECT_TRUE(std::isnan(*static_cast<const double*>(p.GetAt(0))));
    p.parse("1e300ft", kParseType::Length, ';'); // the letter e starts no unit
    // The foot is not applied: the result is 1e300 and not 1.2e301.
    EXPECT_EQ(*static_cast<const double*>(p.GetAt(0)), 1e300);
}

TEST(CHvUtilParse, TypedFields)
{
    CHvUtilParse p;
    // The comma serves as a decimal point here, which is possible because the fields are split at
    // semicolons.
    p.parse("3,5", kParseType::Real, ';');
    EXPECT_EQ(*static_cast<const double*>(p.GetAt(0)), 3.5);
    // Reading stops at the first character that is no digit, so 42abc gives 42. A number too large
    // for int ends at the largest int.
    p.parse("42abc;-7;99999999999999999999", kParseType::Integer, ';');
    EXPECT_EQ(*static_cast<const int*>(p.GetAt(0)), 42);
    EXPECT_EQ(*static_cast<const int*>(p.GetAt(1)), -7);
    EXPECT_EQ(*static_cast<const int*>(p.GetAt(2)), 2147483647);
    p.parse("ff;0x1A", kParseType::Hex, ';');
    // The 0x prefix is optional: ff is 255 and 0x1A is 16 + 10 = 26.
    EXPECT_EQ(*static_cast<const int*>(p.GetAt(0)), 255);
    EXPECT_EQ(*static_cast<const int*>(p.GetAt(1)), 26);
    p.parse("1,2,3,4", kParseType::Rect, ',');
    const int* r = static_cast<const int*>(p.GetAt(3)); // the index does not choose the values
    EXPECT_EQ((std::vector<int>(r, r + 4)), (std::vector<int>{1, 2, 3, 4}));
    // A rectangle needs four fields. With three, the failure appears when the value is read, not
    // when the record is parsed.
    p.parse("1,2,3", kParseType::Rect, ',');
    EXPECT_THROW(p.GetAt(0), std::invalid_argument);
    CHvUtilParse q;
    q.parse("5,6", kParseType::Point, ',');
    const int* point = static_cast<const int*>(q.GetAt(1));
    // A size is also two ints. Reading it must not overwrite the point fetched through the other
    // parser, whose pointer is still in use.
    p.parse("8,9", kParseType::Size, ',');
    const int* size = static_cast<const int*>(p.GetAt(0));
    EXPECT_EQ(point[0], 5); // each type its own storage
    EXPECT_EQ(size[1], 9);
    p.parse("5", kParseType::Point, ',');
    EXPECT_THROW(p.GetAt(0), std::invalid_argument);
    // 9 names no field type. The valid index then gives null and does not throw.
    p.parse("x", static_cast<kParseType>(9), ',');
    EXPECT_EQ(p.GetAt(0), nullptr);
    // Same-type results are shared by all parsers.
    p.parse("a", kParseType::Text, ',');
    q.parse("b", kParseType::Text, ',');
    const char* first = static_cast<const char*>(p.GetAt(0));
    // Called for its effect alone: it writes b into the storage that first points to. A caller
    // must copy a result before asking for another of the same type.
    q.GetAt(0);
    EXPECT_STREQ(first, "b");
}

TEST(CHvUtilParse, FixedWidthFields)
{
    CHvUtilParse p;
    const std::vector<uint32_t> widths = {3, 2, 4};
    // The widths add up to 9 but the text has 8 characters, so the last field is cut to fgh. The
    // record length stays the sum of the widths.
    ASSERT_EQ(p.parse("abcdefgh", &widths), 3u);
    EXPECT_EQ(p.RecordLength(), 9u);
    EXPECT_STREQ(static_cast<const char*>(p.GetAt(0)), "abc");
    EXPECT_STREQ(static_cast<const char*>(p.GetAt(1)), "de");
    EXPECT_STREQ(static_cast<const char*>(p.GetAt(2)), "fgh");
    // 2000 + 48 = 2048 is refused, while 2000 + 47 = 2047 below is accepted, which places the
    // limit exactly.
    const std::vector<uint32_t> tooWide = {2000, 48};
    EXPECT_EQ(p.parse("x", &tooWide), 0u);
    // In 32 bits this sum wraps round to 1 and would look like a very short record, so the
    // overflow itself must be noticed.
    const std::vector<uint32_t> overflow = {0xFFFFFFFFu, 2};
    EXPECT_EQ(p.parse("x", &overflow), 0u);
    const std::vector<uint32_t> most = {2000, 47};
    EXPECT_EQ(p.parse("x", &most), 2u);
    // The text ends inside the first field, so the second is an empty string, not null.
    EXPECT_STREQ(static_cast<const char*>(p.GetAt(1)), "");
}

} // namespace
