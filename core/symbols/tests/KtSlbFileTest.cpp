// The library file: the empty library, the storage names, the directory
// layouts old and new, the flags mask and the first format's scan, against
// files written by hand from the layout.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/symbols/KtSlb.h"
#include "core/symbols/KtSlbVer1.h"
#include "core/symbols/tests/KtSlbFixture.h"
#include "platform/PfByteOrder.h"
#include "platform/PfCompoundFile.h"
#include "tests/support/platform/PfLibraryCaches.h"
#include "tests/support/platform/PfOleDump.h"

namespace {

// Each test writes a library file under a name from Path, runs the writer or reader on it, then
// checks the result a second way: raw streams through ReadRaw, whole bytes through FileBytes, or
// an independent dump through PfOleDump. Boxes hands over the messages shown since it was last
// called, so a test that calls it twice sees only the newer ones the second time.
class KtSlbFile : public KtSlbFixture {
protected:
    // Opens a library for writing and exposes the storage-name rule.
    class Writer : public KtSlb {
    public:
        using KtSlb::MakeStorageName;
    };
    // The stored definition of a symbol "Oak" as this writer stores it, taken
    // from a library of its own made under that file name.
    Bytes OakDefinition(const std::string& file)
    {
        // The definition comes from a real AddSymbol, so the tests that plant it under other
        // storage names hold bytes the reader can load. Each caller passes a file name of its own,
        // because CreateEmpty fails on a file that exists.
        const std::string source = Path(file);
        EXPECT_TRUE(KtSlb::CreateEmpty(source.c_str()));
        {
            // The block ends the library's life before ReadRaw opens the same file, so the read
            // sees what was finally written.
            KtSlb library;
            EXPECT_TRUE(library.Open(HvFile(source), false));
            EXPECT_EQ(library.AddSymbol(m_dwg.get(), Define("Oak"), false), KT_STATUS_OK);
        }
        Bytes definition;
        // In a fresh library the storage name is the symbol's own name, which is why the path can
        // be spelled out here.
        EXPECT_TRUE(ReadRaw(source, {"Oak", "Halvern2D"}, definition));
        return definition;
    }
};

// Checks the smallest library from three sides: the independent dump, the raw version bytes and
// the library's own reader.
TEST_F(KtSlbFile, AnEmptyLibraryIsAVersionRecordAndAnEmptyDirectory)
{
    const std::string path = Path("Empty.slb");
    ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
    std::string tree;
    ASSERT_TRUE(PfOleDump(path, tree)) << tree;
    // Two streams and nothing else; the empty directory's hash is that of no bytes.
    EXPECT_NE(tree.find("F Directory 0 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"),
              std::string::npos)
        << tree;
    // The 62 bytes are a 2-byte version, 58 characters of banner and 2 zero bytes.
    EXPECT_NE(tree.find("F Version 62 "), std::string::npos) << tree;
    // An extra stream or storage in the new file would add a line to the dump and break this
    // count.
    EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), 3) << tree;
    Bytes version;
    ASSERT_TRUE(ReadRaw(path, {"Version"}, version));
    ASSERT_EQ(version.size(), 62u);
    // The version is stored low byte first: 514 is 0x0202, so both bytes are 2 and 2 + 2 * 256 =
    // 514.
    EXPECT_EQ(version[0] | (version[1] << 8), 514);
    // The banner: 58 characters and two zero bytes.
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(version.data() + 2)), 58u);
    EXPECT_EQ(version[60], 0);
    EXPECT_EQ(version[61], 0);

    KtSlbRO library(path);
    EXPECT_TRUE(library.IsOpen());
    EXPECT_EQ(library.Version(), 514);
    EXPECT_EQ(library.GetCount(), 0);
}

// The four bytes already there are no library at all, so the refusal must rest on the file's
// existence and not on its contents. The file has to stay byte for byte the same, and the user is
// told why.
TEST_F(KtSlbFile, CreateEmptyNeverReplacesAFile)
{
    const std::string path = Path("Kept.slb");
    const Bytes before{'k', 'e', 'e', 'p'};
    WriteFile(path, before);
    EXPECT_FALSE(KtSlb::CreateEmpty(path.c_str()));
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can't create Symbol Library " + path + ", it already exists"}));
}

// A storage name is the symbol's name without the characters the container refuses and without
// non-ASCII letters, cut to 31 characters. If that name is taken, a number padded to four places
// is put at the end, and the base is shortened where needed to make room: 27 + 4 = 31.
TEST_F(KtSlbFile, StorageNamesDropWhatTheContainerCannotHoldAndCountUp)
{
    const std::string path = Path("Names.slb");
    ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
    Writer library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    // 26 capitals and the 14 letters a to n make 40 characters, well over the 31 a storage name
    // can have.
    const std::string forty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    struct Case {
        std::string name;
        std::string storage;
    };
    // Each added in turn: the later ones meet the earlier storages.
    const Case cases[] = {
        {"A.B", "AB"},
        {"AB", "AB   0"},
        {"A:B", "AB   1"},
        {"a/b\\c!d", "abcd"},
        {forty, forty.substr(0, 31)},
        {forty + "x", forty.substr(0, 27) + "   0"},
        {"Caf\xC3\xA9 cr\xC3\xA8me", "Caf crme"},
    };
    for (const Case& c : cases) {
        // Asking for a name does not reserve it: the AddSymbol that follows must arrive at the
        // same one, which the loop over Storage below confirms. Only the added symbol makes the
        // name taken for the next row.
        EXPECT_EQ(library.MakeStorageName(c.name.c_str()), c.storage) << c.name;
        ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define(c.name), false), KT_STATUS_OK) << c.name;
    }
    ASSERT_EQ(library.GetCount(), int(std::size(cases)));
    for (int i = 0; i < library.GetCount(); ++i) {
        EXPECT_EQ(library.Storage(i), cases[i].storage) << i;
        // Names come back as UTF-8 even where the directory holds another encoding, so the
        // accented name must equal the text it was added with. The longest name here has 41 bytes,
        // so the cut at 63 does not shorten any of them.
        EXPECT_EQ(library.Name(i), cases[i].name.substr(0, 63)) << i;
    }
    // Case alone does not make a storage name free.
    EXPECT_EQ(library.MakeStorageName("ab"), "ab   2");
    library.Close();
    // The accented name is stored as Windows-1252: one byte per letter.
    Bytes directory;
    ASSERT_TRUE(ReadRaw(path, {"Directory"}, directory));
    ASSERT_EQ(directory.size(), std::size(cases) * 200);
    // Entries are 200 bytes each and start with the name, so the seventh entry's name is at byte
    // 1200.
    const char* stored = reinterpret_cast<const char*>(directory.data() + 6 * 200);
    EXPECT_STREQ(stored, "Caf\xE9 cr\xE8me");
    // Every storage is there, under its name.
    std::string tree;
    ASSERT_TRUE(PfOleDump(path, tree)) << tree;
    for (const Case& c : cases)
        EXPECT_NE(tree.find("F " + c.storage + "/Halvern2D "), std::string::npos) << c.storage << "\n" << tree;
}

// A text field keeps one byte for its closing zero: the 64-byte name field holds 63 characters and
// the 32-byte type field 31. A character that Windows-1252 lacks becomes one question mark,
// however many UTF-8 bytes it took; the snowflake's three bytes give a single "?".
TEST_F(KtSlbFile, NamesAreCutToTheirFieldsAndUnencodableCharactersBecomeQuestionMarks)
{
    const std::string path = Path("Long.slb");
    ASSERT_TRUE(KtSlb::CreateEmpty(path.c_str()));
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    const std::string seventy(70, 'n');
    KtDbSymbol* s = Define(seventy);
    s->SetType(std::string(40, 't').c_str());
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), s, false), KT_STATUS_OK);
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Snow \xE2\x9D\x84"), false), KT_STATUS_OK);
    library.Close();
    KtSlbRO reader(path);
    EXPECT_EQ(reader.Name(0), std::string(63, 'n'));
    EXPECT_EQ(reader.Type(0), std::string(31, 't'));
    EXPECT_EQ(reader.Name(1), "Snow ?");
    // Added again, each meets the entry it made: replaced in place, not
    // stored a second time.
    m_dwg = NewDrawing();
    // The match has to be made on the name as it is stored. Compared as given, 70 letters would
    // never equal the stored 63, nor the snowflake its "?", and the count would rise to 4.
    KtSlb again;
    ASSERT_TRUE(again.Open(HvFile(path), false));
    ASSERT_EQ(again.AddSymbol(m_dwg.get(), Define(seventy), false), KT_STATUS_OK);
    ASSERT_EQ(again.AddSymbol(m_dwg.get(), Define("Snow \xE2\x9D\x84"), false), KT_STATUS_OK);
    EXPECT_EQ(again.GetCount(), 2);
    // This time Define's symbol is added without a SetType call, so its own type must take the
    // place of the 31 letters stored before.
    EXPECT_EQ(again.Type(0), "Tree") << "the new definition's";
}

// Directories of the three layouts, written by hand with two symbols each:
// read in memory as the same entries.
TEST_F(KtSlbFile, OldDirectoriesAreReadInMemoryNeverAsCurrentEntries)
{
    // The three layouts differ in what an entry carries: 512 has no storage name and no object id,
    // 513 adds the storage name, and 514 adds the object id as well.
    const std::string v512 = Path("Old512.slb"), v513 = Path("Old513.slb"), v514 = Path("New514.slb");
    Bytes dir512, dir513, dir514;
    Append(dir512, Entry512("Oak", "Tree", "An oak", 0xFFFFFFFF));
    Append(dir512, Entry512("Fir", "Conifer", "A fir", 0x00000005));
    Append(dir513, Entry513("Oak", "Tree", "An oak", "OakStore", 0xFFFFFFFF));
    Append(dir513, Entry513("Fir", "Conifer", "A fir", "FirStore", 0x00000005));
    Append(dir514, Entry514("Oak", "Tree", "An oak", "OakStore", 0xFFFFFFFF, 77));
    Append(dir514, Entry514("Fir", "Conifer", "A fir", "FirStore", 0x00000005, -1));
    // 450 bytes are two whole entries of 200 and 50 bytes left over, so the count must come from
    // whole entries and stay at 2.
    dir514.resize(450, 0xEE); // a partial third entry is ignored
    // None of the three files holds a symbol storage: opening a library and listing its entries
    // must work from the version and the directory alone.
    ASSERT_TRUE(WriteRaw(v512, {{"Version", VersionRecord(512)}, {"Directory", dir512}}));
    ASSERT_TRUE(WriteRaw(v513, {{"Version", VersionRecord(513)}, {"Directory", dir513}}));
    ASSERT_TRUE(WriteRaw(v514, {{"Version", VersionRecord(514)}, {"Directory", dir514}}));

    // What the reader must fill in for a field the layout lacks: a 512 entry's storage is the
    // symbol's name, and an entry without an object id reads as -1.
    struct Case {
        std::string path;
        uint16_t version;
        std::string oakStorage, firStorage;
        int32_t oakId;
    };
    for (const Case& c : {Case{v512, 512, "Oak", "Fir", -1}, Case{v513, 513, "OakStore", "FirStore", -1},
                          Case{v514, 514, "OakStore", "FirStore", 77}}) {
        KtSlbRO library(c.path);
        ASSERT_TRUE(library.IsOpen()) << c.path;
        EXPECT_EQ(library.Version(), c.version);
        ASSERT_EQ(library.GetCount(), 2) << c.path;
        EXPECT_EQ(library.Name(0), "Oak");
        EXPECT_EQ(library.Type(1), "Conifer");
        EXPECT_EQ(library.Description(0), "An oak");
        EXPECT_EQ(library.Storage(0), c.oakStorage);
        EXPECT_EQ(library.Storage(1), c.firStorage);
        // Only the bits of 0x0C00000F are kept, so an entry with all 32 bits set reads as exactly
        // that mask, in each layout.
        EXPECT_EQ(library.Flags(0), 0x0C00000Fu) << c.path;
        EXPECT_EQ(library.Flags(1), 5u);
        EXPECT_EQ(library.ObjectID(0), c.oakId);
        // The lookup ignores case: "fir" finds the entry named "Fir".
        EXPECT_EQ(library.FindSymbol("fir"), 1);
    }
}

// Flags come back masked from the file too: a directory stored with every
// bit of an entry's flags set is written back, after a change to another
// entry, with only the kept bits, and the changed entry's own as set.
TEST_F(KtSlbFile, EntriesTheWriterDidNotTouchAreWrittenBackWithTheirFlagsMasked)
{
    // One change to the library, with the number of entries expected after it and the flags
    // expected in the second entry, which is the changed one in the first case and an untouched
    // one in the second.
    struct Case {
        const char* what;
        std::function<bool(KtSlb&)> change;
        int count;
        uint32_t firFlags;
    };
    // SetFlags replaces the old value and masks the new one: 0xF0000006 & 0x0C00000F = 0x00000006,
    // with nothing left of the stored 0xF8000005. When a symbol is added instead, the second entry
    // is merely written back, and 0xF8000005 & 0x0C00000F = 0x08000005.
    const std::vector<Case> cases = {
        {"the other entry's flags", [](KtSlb& l) { return l.SetFlags(1, 0xF0000006); }, 2, 0x00000006},
        {"a new symbol", [this](KtSlb& l) { return l.AddSymbol(m_dwg.get(), Define("Elm"), false) == KT_STATUS_OK; }, 3,
         0x08000005},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the same file name, so the first case's file is removed before the second
        // writes its own.
        const std::string path = Path("Masked.slb");
        std::remove(path.c_str());
        Bytes dir;
        Append(dir, Entry514("Oak", "Tree", "An oak", "Oak", 0xFFFFFFFF, 77));
        Append(dir, Entry514("Fir", "Conifer", "A fir", "Fir", 0xF8000005, -1));
        // A node name that ends in a slash makes a storage, one without a slash at the end makes a
        // stream.
        ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(514)}, {"Directory", dir}, {"Oak/", {}}, {"Fir/", {}}}));
        {
            KtSlb library;
            ASSERT_TRUE(library.Open(HvFile(path), false));
            ASSERT_TRUE(c.change(library));
        }
        Bytes stored;
        ASSERT_TRUE(ReadRaw(path, {"Directory"}, stored));
        ASSERT_EQ(stored.size(), size_t(c.count) * 200);
        // In a 200-byte entry the flags are the four bytes at 192 and the object id the four at
        // 196, both little-endian.
        auto flags = [&](int i) { return PfGetLe32(stored.data() + 200 * i + 192); };
        EXPECT_EQ(flags(0), 0x0C00000Fu);
        EXPECT_EQ(flags(1), c.firFlags);
        // The rest of the untouched entry stays as it was.
        EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 192, dir.begin()));
        EXPECT_EQ(PfGetLe32(stored.data() + 196), 77u);
    }
}

// The same upgrade runs from both older layouts. The 513 entry names its storage "Oak" and the 512
// entry takes it from the symbol's name, so both must end in the same current entry.
TEST_F(KtSlbFile, AnUpgradeRewritesTheDirectoryAndDropsTheOldPreviewSizes)
{
    for (uint16_t version : {uint16_t(512), uint16_t(513)}) {
        const std::string path = Path("Up" + std::to_string(version) + ".slb");
        Bytes dir;
        if (version == 512)
            Append(dir, Entry512("Oak", "Tree", "An oak", 0xFFFFFFFF));
        else
            Append(dir, Entry513("Oak", "Tree", "An oak", "Oak", 0xFFFFFFFF));
        // Four previews of different contents, so that a stream copied under the wrong name would
        // show. Small and Color must survive the upgrade; Medium and Large must be gone from the
        // file.
        const Bytes small{1, 2, 3}, colour{4, 5, 6, 7}, medium{8}, large{9, 9};
        ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(version)},
                                    {"Directory", dir},
                                    {"Oak/", {}},
                                    {"Oak/Halvern2D", {0x0A, 0, 0, 0, 0}},
                                    {"Oak/Bitmaps/", {}},
                                    {"Oak/Bitmaps/Small", small},
                                    {"Oak/Bitmaps/Color", colour},
                                    {"Oak/Bitmaps/Medium", medium},
                                    {"Oak/Bitmaps/Large", large}}));
        m_out.answer = PfMessageAnswer::Ok;
        KtSlb library;
        // With true as the second argument, Open asks before it upgrades an older library, and the
        // answer set above lets it go on. With false it upgrades without a question, as the tests
        // further down rely on.
        ASSERT_TRUE(library.Open(HvFile(path), true)) << version;
        EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you want to update " + path +
                                                     " to a version 2.0 symbol library?"}));
        EXPECT_EQ(library.Version(), 514);
        ASSERT_EQ(library.GetCount(), 1);
        EXPECT_EQ(library.Storage(0), "Oak");
        EXPECT_EQ(library.ObjectID(0), -1);
        library.Close();

        Bytes read;
        ASSERT_TRUE(ReadRaw(path, {"Version"}, read));
        EXPECT_EQ(read[0] | (read[1] << 8), 514);
        ASSERT_TRUE(ReadRaw(path, {"Directory"}, read));
        ASSERT_EQ(read.size(), 200u);
        // The last eight bytes of the entry: the masked flags 0x0C00000F stored low byte first as
        // 0F 00 00 0C, then the object id -1 as four FF bytes.
        EXPECT_EQ(Bytes(read.begin() + 192, read.begin() + 200), (Bytes{0x0F, 0, 0, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF}));
        // The storage name follows the name, type and description fields: 64 + 32 + 64 = 160.
        EXPECT_STREQ(reinterpret_cast<const char*>(read.data() + 160), "Oak");
        EXPECT_TRUE(ReadRaw(path, {"Oak", "Bitmaps", "Small"}, read));
        EXPECT_EQ(read, small);
        EXPECT_TRUE(ReadRaw(path, {"Oak", "Bitmaps", "Color"}, read));
        EXPECT_EQ(read, colour);
        EXPECT_FALSE(ReadRaw(path, {"Oak", "Bitmaps", "Medium"}, read));
        EXPECT_FALSE(ReadRaw(path, {"Oak", "Bitmaps", "Large"}, read));
        std::string tree;
        EXPECT_TRUE(PfOleDump(path, tree)) << tree;
    }
}

// Comparing the whole file, and not just its version, shows that nothing is written to it before
// the user has answered.
TEST_F(KtSlbFile, ARefusedUpgradeLeavesTheFileAsItWas)
{
    const std::string path = Path("Refused.slb");
    Bytes dir;
    Append(dir, Entry513("Oak", "Tree", "An oak", "Oak", 1));
    ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(513)}, {"Directory", dir}, {"Oak/", {}}}));
    const Bytes before = FileBytes(path);
    m_out.answer = PfMessageAnswer::Cancel;
    KtSlb library;
    EXPECT_FALSE(library.Open(HvFile(path), true));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you want to update " + path + " to a version 2.0 symbol library?",
                                                 "Conversion of library cancelled."}));
    EXPECT_EQ(FileBytes(path), before);
}

// The first entry's storage is there and the second's is not, so the failure comes when part of
// the work may already be done. The old file must still be byte for byte as it was, which means no
// half-finished upgrade may reach it.
TEST_F(KtSlbFile, AnUpgradeWhoseSymbolStorageIsMissingChangesNothing)
{
    const std::string path = Path("Broken513.slb");
    Bytes dir;
    Append(dir, Entry513("Oak", "Tree", "An oak", "Oak", 1));
    Append(dir, Entry513("Gone", "Tree", "Missing", "Gone", 1));
    ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(513)}, {"Directory", dir}, {"Oak/", {}}, {"Oak/Bitmaps/", {}}}));
    const Bytes before = FileBytes(path);
    KtSlb library;
    EXPECT_FALSE(library.Open(HvFile(path), false));
    // No question comes first, because Open was called with false. The missing storage is reported
    // by the step that met it, then the upgrade as a whole reports that it failed.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can't make storage in symbol library",
                                                 "Error converting library to new format."}));
    EXPECT_EQ(FileBytes(path), before);
}

// The disk takes no more than the old file's first kilobyte (as a full
// disk would): the upgraded library with its new version record cannot be
// written, and the upgrade fails instead of reporting a library it did not
// make.
TEST_F(KtSlbFile, AnUpgradeWhoseWriteFailsFailsAndLeavesTheOldLayout)
{
    const std::string path = Path("Full513.slb");
    Bytes dir;
    Append(dir, Entry513("Oak", "Tree", "An oak", "Oak", 1));
    ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(513)},
                                {"Directory", dir},
                                {"Oak/", {}},
                                {"Oak/Halvern2D", {0x0A, 0, 0, 0, 0}},
                                {"Oak/Bitmaps/", {}}}));
    const Bytes before = FileBytes(path);
    // The test proves something only if the file is larger than the limit set in the child;
    // otherwise the upgraded library might fit and the write succeed.
    ASSERT_GT(before.size(), 1024u);
    const std::vector<std::string> expected{"Can't create symbol library '" + path + "'.",
                                            "Error converting library to new format."};
    // The size limit holds for a whole process and would hit the later writes too, so it is set in
    // a child and ends with it. The child leaves through _exit, which skips the destructors and
    // test cleanup that belong to the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // A write past this limit raises SIGXFSZ, which would kill the process by default. As the
        // signal is ignored, the write returns an error instead, and the library has to handle it
        // as it would a full disk.
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(2);
        KtSlb library;
        // Test results recorded in the child would not reach the parent, so the exit status
        // carries the outcome: 0 when Open failed with exactly the expected messages, 2 when the
        // limit could not be set, 3 and 4 as named below.
        const bool opened = library.Open(HvFile(path), false);
        ::_exit(opened ? 3 : Boxes() == expected ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // False if the child died from a signal, in which case its exit status would mean nothing.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "3: the upgrade said it succeeded; 4: other messages";
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(KtSlbRO::ReadFileVersion(path), 513);
    // With room on the disk the same upgrade goes through.
    KtSlb library;
    // Shows that the failure came from the limit and not from the library, and that the failed
    // attempt left a file that can still be upgraded.
    ASSERT_TRUE(library.Open(HvFile(path), false));
    EXPECT_EQ(library.Version(), 514);
    EXPECT_EQ(library.Storage(0), "Oak");
}

// The version is read as the stream's first two bytes, low byte first: 03 02 gives 3 + 2 * 256 =
// 515. With no stream, or with one byte only, it reads as 0. ReadFileVersion passes on numbers
// that no layout uses; turning them down is left to its callers.
TEST_F(KtSlbFile, VersionsOfDamagedFilesReadAsThePartsSay)
{
    struct Case {
        const char* name;
        Bytes version; // empty: no stream
        uint16_t expected;
    };
    const Case cases[] = {
        {"one-byte", {0x02}, 0},
        {"missing", {}, 0},
        {"515", {0x03, 0x02}, 515},
        {"65535", {0xFF, 0xFF}, 65535},
    };
    for (const Case& c : cases) {
        const std::string path = Path(std::string(c.name) + ".slb");
        std::vector<std::pair<std::string, Bytes>> nodes{{"Directory", {}}};
        // Only the case named "missing" goes without a Version stream; an empty one under another
        // name would be written with no bytes.
        if (!c.version.empty() || std::string(c.name) != "missing")
            nodes.push_back({"Version", c.version});
        ASSERT_TRUE(WriteRaw(path, nodes));
        EXPECT_EQ(KtSlbRO::ReadFileVersion(path), c.expected) << c.name;
    }
    // A version that reads as 0 is refused with its own message.
    KtSlbRO library;
    // The same object is used for both attempts, so a refused Open must leave it able to try
    // another file.
    EXPECT_FALSE(library.Open(HvFile(Path("one-byte.slb"))));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Unable to read symbol library (" + Path("one-byte.slb") + ") version."}));
    // Versions no layout names are not read as current entries.
    EXPECT_FALSE(library.Open(HvFile(Path("missing.slb"))));
}

// ---- The first format ---------------------------------------------------------------------------

// A record: tag, 32-bit length of the whole record, body.
std::vector<uint8_t> Record(uint8_t tag, const std::vector<uint8_t>& body, int64_t length = -1)
{
    std::vector<uint8_t> r{tag};
    // A negative length asks for the true one, which is the body and the 5 bytes of tag and
    // length. Any other value is stored as given, so a test can make a damaged record. The
    // parameter has 64 bits so that 0xFFFFFFFF stays distinct from -1. Example: tag 0x0A with body
    // 1, 2, 3 becomes 0A 08 00 00 00 01 02 03.
    const uint32_t n = length < 0 ? uint32_t(body.size() + 5) : uint32_t(length);
    for (int k = 0; k < 4; ++k)
        r.push_back(uint8_t(n >> (8 * k)));
    r.insert(r.end(), body.begin(), body.end());
    return r;
}

std::vector<uint8_t> Counted(const std::string& text)
{
    // The length goes into a single byte, so the text may have 255 bytes at most; the longest one
    // used here has 80.
    std::vector<uint8_t> b{uint8_t(text.size())};
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

// The description comes before the type here, the reverse of the order in the directory entries.
std::vector<uint8_t> SymbolBody(const std::string& name, const std::string& description, const std::string& type)
{
    std::vector<uint8_t> b = Counted(name);
    for (const std::string& t : {description, type}) {
        const auto c = Counted(t);
        b.insert(b.end(), c.begin(), c.end());
    }
    b.push_back(0x99); // the rest of the entity record
    return b;
}

// A symbol is a 0x0A header followed at once by a 0x52 record, and its group runs to the next
// header. Further 0x52 records in a group are not listed, so "Needle" does not appear. A record
// with any other tag ends the scan, so "Never" is not reached although it is well formed.
TEST_F(KtSlbFile, TheFirstFormatsScanListsEachSymbolOnceSortedByName)
{
    Bytes file;
    const Bytes header = Record(0x0A, {1, 2, 3});
    const std::string longName(80, 'z');
    Append(file, header);
    Append(file, Record(0x52, SymbolBody("Pine", "A pine", "Tree")));
    Append(file, Record(0x52, Counted("Needle"))); // a definition the pine inserts
    // The first group takes 43 bytes: 8 for the header, 23 for the pine and 12 for the needle. The
    // second header is therefore at offset 43.
    const size_t second = file.size();
    Append(file, header);
    Append(file, Record(0x52, SymbolBody("birch", "A birch", "Tree")));
    const size_t third = file.size();
    Append(file, header);
    Append(file, Record(0x52, SymbolBody(longName, std::string(70, 'd'), std::string(40, 't'))));
    Append(file, Record(0x33, {})); // not of the pattern: the scan ends
    Append(file, header);
    Append(file, Record(0x52, SymbolBody("Never", "", "")));
    const std::string path = Path("First.slb");
    WriteFile(path, file);

    // A plain file that starts with this record pattern reports version 256, without being a
    // compound file.
    EXPECT_EQ(KtSlbRO::ReadFileVersion(path), 256);
    EXPECT_TRUE(KtSlbRO::IsValid(path));
    Bytes entries;
    int count = 0;
    ASSERT_EQ(KtSlbVer1::Scan(path, entries, count), KtSlbVer1::eOk);
    ASSERT_EQ(count, 3);
    KtSlbRO library(path);
    ASSERT_TRUE(library.IsOpen());
    EXPECT_EQ(library.Version(), 256);
    ASSERT_EQ(library.GetCount(), 3);
    // The sort ignores case: by plain byte values "Pine" would come before "birch".
    EXPECT_EQ(library.Name(0), "birch");
    EXPECT_EQ(library.Name(1), "Pine");
    // Long texts are cut as in the stored directory: 80 letters to 63, 70 to 63 and 40 to 31.
    EXPECT_EQ(library.Name(2), std::string(63, 'z'));
    EXPECT_EQ(library.Description(2), std::string(63, 'd'));
    EXPECT_EQ(library.Type(2), std::string(31, 't'));
    EXPECT_EQ(library.Description(1), "A pine");
    EXPECT_EQ(library.Storage(1), "");
    EXPECT_EQ(library.Flags(1), 0u);
    // The object id field keeps each symbol's header offset.
    EXPECT_EQ(library.ObjectID(0), int(second));
    EXPECT_EQ(library.ObjectID(1), 0);
    EXPECT_EQ(library.ObjectID(2), int(third));
}

// Scan and IsValid answer different questions. Scan counts the symbols it can read in full and
// still returns eOk when damage stops it early. IsValid wants a header whose length leads to a
// 0x52 record, and does not check that record's own length, so several files here are valid and
// yet hold no symbols.
TEST_F(KtSlbFile, DamagedFirstFormatFilesEndTheScanWithoutHangingOrReadingPastTheEnd)
{
    const Bytes header = Record(0x0A, {1, 2, 3});
    const Bytes pine = Record(0x52, SymbolBody("Pine", "A pine", "Tree"));
    struct Case {
        const char* name;
        Bytes bytes;
        int symbols;
        bool valid;
    };
    Bytes shortLength = header;
    Append(shortLength, Record(0x52, SymbolBody("Loop", "", ""), 3)); // shorter than its header
    Bytes huge = header;
    // The record starts at offset 8. In 32-bit arithmetic 8 + 0xFFFFFFFF wraps round to 7, so an
    // end worked out that way would seem to lie inside the file.
    Append(huge, Record(0x52, SymbolBody("Huge", "", ""), 0xFFFFFFFF));
    Bytes pastEnd = header;
    Append(pastEnd, Record(0x52, SymbolBody("Past", "", ""), 4000));
    Bytes headerOnly = Record(0x0A, {});
    Bytes secondNot52 = header;
    Append(secondNot52, Record(0x53, SymbolBody("Wrong", "", "")));
    Bytes textPastRecord = header;
    // The record itself is whole, 8 bytes long, but its name claims 200 bytes of which only two
    // are there. The text has to be checked against the end of its record as well.
    Append(textPastRecord, Record(0x52, {200, 'a', 'b'}));
    Bytes loopingHeader = Record(0x0A, {}, 0); // a length of 0 would stay in place
    Append(loopingHeader, pine);
    Bytes good = header;
    Append(good, pine);
    const Case cases[] = {
        {"short length", shortLength, 0, true},
        {"length 2^32-1", huge, 0, true},
        {"past the end", pastEnd, 0, true},
        {"header then end", headerOnly, 0, false},
        {"second not 0x52", secondNot52, 0, false},
        {"text past the record", textPastRecord, 0, true},
        {"zero-length header", loopingHeader, 0, false},
        {"four bytes", {0x0A, 1, 2, 3}, 0, false},
        {"good", good, 1, true},
    };
    for (const Case& c : cases) {
        const std::string path = Path("damaged.slb");
        WriteFile(path, c.bytes);
        Bytes entries;
        // Starts at -1 so that a Scan which leaves the count unset cannot pass for one that found
        // nothing.
        int count = -1;
        EXPECT_EQ(KtSlbVer1::Scan(path, entries, count), KtSlbVer1::eOk) << c.name;
        EXPECT_EQ(count, c.symbols) << c.name;
        EXPECT_EQ(KtSlbRO::IsValid(path), c.valid) << c.name;
    }
}

// The user agrees to the conversion, but the one symbol cannot be read, so it has to stop without
// touching the original or leaving a Convert.SL1 or Convert.SLx beside it. The closing error is
// expected twice.
TEST_F(KtSlbFile, AFirstFormatLibraryIsNotConvertedWhileItsSymbolsCannotBeRead)
{
    Bytes file = Record(0x0A, {1, 2, 3});
    Append(file, Record(0x52, SymbolBody("Pine", "A pine", "Tree")));
    const std::string path = Path("Convert.slb");
    WriteFile(path, file);
    m_out.answer = PfMessageAnswer::Ok;
    KtSlb library;
    EXPECT_FALSE(library.Open(HvFile(path), true));
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Do you want to update " + path + " to a version 2.0 symbol library?",
                                                 "Unable to find symbol (Pine) in library file.",
                                                 "Error converting library to new format.",
                                                 "Error converting library to new format."}));
    EXPECT_EQ(FileBytes(path), file);
    EXPECT_FALSE(HvFile::IsExisting(Path("Convert.SL1").c_str()));
    EXPECT_FALSE(HvFile::IsExisting(Path("Convert.SLx").c_str()));
    EXPECT_FALSE(library.IsOpen());
    // Opened as it is, the first change asks to convert it first, and fails
    // with the same refusal.
    KtSlb asIs(path);
    ASSERT_TRUE(asIs.IsOpen());
    EXPECT_EQ(asIs.Version(), 256);
    // The answer is still Ok, so the conversion is tried and fails again. AddSymbol and
    // DeleteSymbol both return that failure as their status, while the two setters below return
    // false.
    EXPECT_EQ(asIs.AddSymbol(m_dwg.get(), Define("Fir"), false), 0x25F49820u);
    EXPECT_EQ(asIs.DeleteSymbol(0, false), 0x25F49820u);
    EXPECT_FALSE(asIs.SetObjectID(0, 4));
    EXPECT_FALSE(asIs.SetFlags(0, 3));
    // A refused change must not show in memory either: the flags still read 0 and not 3.
    EXPECT_EQ(asIs.Flags(0), 0u);
    EXPECT_EQ(FileBytes(path), file);
    EXPECT_FALSE(HvFile::IsExisting(Path("Convert.SL1").c_str()));
}

} // namespace

namespace {

// A hand-written current-layout library whose entries name storages that
// are there under another case, missing or empty: only the first reads.
TEST_F(KtSlbFile, EntriesNamingMissingOrEmptyStoragesReadNothingAndSaySo)
{
    const Bytes definition = OakDefinition("Source.slb");
    ASSERT_FALSE(definition.empty());
    Bytes directory;
    // The container holds this storage as "Oak". Storage names in a compound file are matched
    // without regard to case, so the entry still finds its definition.
    Append(directory, Entry514("Oak", "Tree", "", "OAK", 1, 7));
    Append(directory, Entry514("Gone", "Tree", "", "Gone", 1, 8));
    Append(directory, Entry514("Blank", "Tree", "", "", 1, 9));
    Append(directory, Entry514("Hollow", "Tree", "", "Hollow", 1, 10));
    const std::string path = Path("Hostile.slb");
    ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(514)},
                                {"Directory", directory},
                                {"Oak/", {}},
                                {"Oak/Halvern2D", definition},
                                {"Hollow/", {}},
                                {"Hollow/Halvern2D", {}}}));
    KtSlbRO library(path);
    ASSERT_EQ(library.GetCount(), 4);
    // Symbols are loaded into a drawing of their own, apart from the one that the definitions were
    // made in.
    auto other = NewDrawing();
    KtDbSymbol* oak = library.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone);
    ASSERT_NE(oak, nullptr);
    // The loaded symbol carries the object id from its directory entry, 7.
    EXPECT_EQ(oak->ObjectID(), 7);
    // Empties the message list, so that the comparison below covers just the three loads that
    // fail.
    Boxes();
    EXPECT_EQ(library.LoadSymbol(other.get(), 1, KtSlbRO::eOpNone), nullptr);
    EXPECT_EQ(library.LoadSymbol(other.get(), 2, KtSlbRO::eOpNone), nullptr);
    EXPECT_EQ(library.LoadSymbol(other.get(), 3, KtSlbRO::eOpNone), nullptr);
    // An entry whose storage is not found gives the "Can't find" message. Hollow has its storage
    // and its stream, but the stream has no bytes, so the failure comes at the reading step and
    // has a message of its own.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can't find symbol Gone in library", "Can't find symbol Blank in library",
                                                 "Unable to read symbol (Hollow) from library file."}));
    // The writer keeps what it does not change: a new symbol, and the file
    // still reads in the independent reader's strict mode.
    KtSlb writer;
    ASSERT_TRUE(writer.Open(HvFile(path), false));
    ASSERT_EQ(writer.AddSymbol(m_dwg.get(), Define("Fir"), false), KT_STATUS_OK);
    EXPECT_EQ(writer.GetCount(), 5);
    writer.Close();
    std::string tree;
    ASSERT_TRUE(PfOleDump(path, tree)) << tree;
    EXPECT_NE(tree.find("F Hollow/Halvern2D 0 "), std::string::npos) << tree;
    EXPECT_NE(tree.find("F Fir/Halvern2D "), std::string::npos) << tree;
}

} // namespace

namespace {

// A storage the directory does not name (another program's, or left over)
// is neither taken over nor overwritten by a new symbol of its name.
// Another program's library names a storage with characters this writer
// never gives a name ("A:B"): replacing that symbol stores the new
// definition under a name of its own, and the old storage stays as it was.
TEST_F(KtSlbFile, ReplacingASymbolWhoseStorageNameThisWriterCannotGiveKeepsBoth)
{
    // Real definition bytes make the old storage loadable, and comparing them at the end shows
    // that the replacement neither changed nor emptied it.
    const Bytes definition = OakDefinition("Plain.slb");
    ASSERT_FALSE(definition.empty());
    Bytes directory;
    Append(directory, Entry514("A:B", "Tree", "", "A:B", 2, 7));
    const std::string path = Path("Colon.slb");
    ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(514)},
                                {"Directory", directory},
                                {"A:B/", {}},
                                {"A:B/Halvern2D", definition}}));
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        // The entry keeps its index and its flags but takes the new symbol's name, and its storage
        // is now one that the writer made up itself.
        ASSERT_TRUE(library.ReplaceSymbol(m_dwg.get(), 0, Define("Elm", 9)));
        EXPECT_EQ(library.Storage(0), "Elm");
        EXPECT_EQ(library.Name(0), "Elm");
        EXPECT_EQ(library.Flags(0), 2u) << "the user's flags stay";
    }
    KtSlbRO after(path);
    ASSERT_EQ(after.GetCount(), 1);
    auto other = NewDrawing();
    KtDbSymbol* elm = after.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone);
    ASSERT_NE(elm, nullptr);
    EXPECT_EQ(elm->Name(), "Elm");
    Bytes kept;
    EXPECT_TRUE(ReadRaw(path, {"A:B", "Halvern2D"}, kept));
    EXPECT_EQ(kept, definition);
    std::string tree;
    EXPECT_TRUE(PfOleDump(path, tree)) << tree;
}

// Entries that name the root's own streams as their storages: replacing or
// deleting those symbols never touches the version record or the directory.
TEST_F(KtSlbFile, EntriesNamingTheRootsStreamsNeverReplaceThem)
{
    // One entry names the version record exactly, the other names the directory in capitals, so
    // the guard for the root's streams has to ignore case as the container does.
    Bytes directory;
    Append(directory, Entry514("Pine", "Tree", "", "Version", 1, 7));
    Append(directory, Entry514("Fir", "Tree", "", "DIRECTORY", 1, 8));
    const std::string path = Path("Streams.slb");
    ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(514)}, {"Directory", directory}}));
    {
        KtSlb library;
        ASSERT_TRUE(library.Open(HvFile(path), false));
        // Replacing would normally deal with the entry's old storage. Here that name belongs to
        // the version stream, so the definition goes to a new storage, "Pine", and the stream is
        // left as it is.
        ASSERT_TRUE(library.ReplaceSymbol(m_dwg.get(), 0, Define("Pine")));
        EXPECT_EQ(library.Storage(0), "Pine");
        // Deleting takes the entry out of the list but must not remove what it names; without the
        // directory stream the library could not be read again.
        ASSERT_EQ(library.DeleteSymbol(1, false), KT_STATUS_OK);
    }
    EXPECT_EQ(KtSlbRO::ReadFileVersion(path), 514);
    Bytes version;
    ASSERT_TRUE(ReadRaw(path, {"Version"}, version));
    EXPECT_EQ(version, VersionRecord(514));
    KtSlbRO after(path);
    ASSERT_EQ(after.GetCount(), 1);
    auto other = NewDrawing();
    EXPECT_NE(after.LoadSymbol(other.get(), 0, KtSlbRO::eOpNone), nullptr);
    std::string tree;
    EXPECT_TRUE(PfOleDump(path, tree)) << tree;
}

// A new storage name is checked against everything in the container's root and not just against
// the names in the directory. "Oak" is in no entry, yet it counts as taken, so the new symbol gets
// "Oak   0" and the notes in the old storage survive.
TEST_F(KtSlbFile, AStorageTheDirectoryDoesNotNameIsLeftAlone)
{
    const std::string path = Path("Unknown.slb");
    const Bytes kept{9, 8, 7, 6};
    ASSERT_TRUE(WriteRaw(path, {{"Version", VersionRecord(514)},
                                {"Directory", {}},
                                {"Oak/", {}},
                                {"Oak/Notes", kept},
                                {"Version2", kept}}));
    KtSlb library;
    ASSERT_TRUE(library.Open(HvFile(path), false));
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Oak"), false), KT_STATUS_OK);
    ASSERT_EQ(library.AddSymbol(m_dwg.get(), Define("Version"), false), KT_STATUS_OK);
    EXPECT_EQ(library.Storage(0), "Oak   0");
    EXPECT_EQ(library.Storage(1), "Version   0") << "the root's own streams are taken too";
    library.Close();
    Bytes read;
    ASSERT_TRUE(ReadRaw(path, {"Oak", "Notes"}, read));
    EXPECT_EQ(read, kept);
    ASSERT_TRUE(ReadRaw(path, {"Version2"}, read));
    EXPECT_EQ(read, kept);
    // The new definition is found under the numbered name, so the directory entry and the storage
    // really made agree.
    ASSERT_TRUE(ReadRaw(path, {"Oak   0", "Halvern2D"}, read));
    std::string tree;
    EXPECT_TRUE(PfOleDump(path, tree)) << tree;
}

} // namespace
