// Symbol libraries read their version, directory and previews exactly, and damaged or foreign files give the failure values, never a crash.
#include "base/hv/HvSlb.h"

#include "base/hv/HvArray.h"
#include "base/hv/tests/HvSlbTestRecords.h"
#include "platform/PfImage.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Lets gtest print a colour when a comparison fails. It stands outside the unnamed namespace so
// that argument-dependent lookup finds it beside PfRgba. The casts to int keep byte-sized parts
// from printing as characters.
void PrintTo(const PfRgba& c, std::ostream* os)
{
    *os << "RGBA(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

namespace {

// ---- A small writer of libraries in the stored layout -----------------------

const PfRgba kGrey = PfRgba::Opaque(192, 192, 192);

// The 16 standard colours of the previews, in palette order.
const uint8_t kPalette[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                 {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                 {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                 {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};

// A preview file as the writer stores it: n × n, 4 bits, light grey with one
// pixel of palette colour `marker` at the top-left.
std::string Preview(int n, int marker) { return hv_slb_test::Preview(n, marker, kPalette); }

// Describes one symbol to write: its directory entry and the storage that holds its previews. An
// optional without a value means the stream is not created, while an empty string creates a stream
// of zero bytes; the reader must cope with both.
struct Symbol {
    std::string name;     // Windows-1252 bytes, at most 64 (no terminator when 64)
    std::string storage;  // the same rule, 32
    int32_t objectId = -1;
    std::optional<std::string> small, color; // stream contents; none: no stream
    bool bitmaps = true;                     // a "Bitmaps" storage at all
};

std::string Entry(const Symbol& s) { return hv_slb_test::Entry(s.name, s.storage, s.objectId); }

// An empty text still creates the stream, with no bytes in it. A failed ASSERT leaves this helper
// alone and not its caller, because it returns from the function it stands in. The output is
// closed before its reference is dropped.
void WriteStream(GsfOutfile* parent, const char* name, const std::string& data)
{
    GsfOutput* out = gsf_outfile_new_child(parent, name, FALSE);
    ASSERT_NE(out, nullptr);
    if (!data.empty())
        gsf_output_write(out, data.size(), reinterpret_cast<const guint8*>(data.data()));
    gsf_output_close(out);
    g_object_unref(out);
}

// The TRUE argument asks for a storage, which can hold children, where WriteStream passes FALSE
// for a plain stream.
GsfOutfile* NewStorage(GsfOutfile* parent, const char* name)
{
    return GSF_OUTFILE(gsf_outfile_new_child(parent, name, TRUE));
}

// Call it after the children are closed, innermost storage first, as WriteLibrary does.
void CloseStorage(GsfOutfile* storage)
{
    gsf_output_close(GSF_OUTPUT(storage));
    g_object_unref(storage);
}

// The content of a whole library file. The defaults give a valid version and a directory made from
// the symbols; a test replaces the one part it wants to be wrong.
struct Library {
    // The first two bytes are the version number, low byte first: 02 02 is 514. The text and the
    // zeros bring the stream to 2 + 14 + 46 = 62 bytes. The explicit lengths keep the count
    // independent of any terminator.
    std::optional<std::string> version = std::string("\x02\x02", 2) + std::string("Symbol library", 14) +
                                         std::string(46, '\0');
    // Setting it lets the stored directory disagree with the storages, for example by ending in
    // part of an entry.
    std::optional<std::string> directory; // none: made from the symbols
    std::vector<Symbol> symbols;
};

// Writes version, directory and then one storage per symbol. The directory entries are joined in
// the order of the symbols, so a symbol's position in the vector is its index in the opened
// library.
void WriteLibrary(const fs::path& path, const Library& lib)
{
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
    ASSERT_NE(sink, nullptr);
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    // The compound file keeps its own reference to the sink, so the local one can go here; the
    // sink lives until the root is released.
    g_object_unref(sink);
    if (lib.version)
        WriteStream(root, "Version", *lib.version);
    std::string directory;
    for (const Symbol& s : lib.symbols)
        directory += Entry(s);
    WriteStream(root, "Directory", lib.directory ? *lib.directory : directory);
    for (const Symbol& s : lib.symbols) {
        // A compound file allows names of at most 31 characters, so no storage can be made for an
        // empty or a 32-letter name. The directory entry is written all the same, which gives a
        // symbol whose previews cannot be found.
        if (s.storage.empty() || s.storage.size() > 31)
            continue;
        GsfOutfile* storage = NewStorage(root, s.storage.c_str());
        WriteStream(storage, "Halvern2D", std::string(40, 'd'));
        if (s.bitmaps) {
            GsfOutfile* bitmaps = NewStorage(storage, "Bitmaps");
            if (s.small)
                WriteStream(bitmaps, "Small", *s.small);
            if (s.color)
                WriteStream(bitmaps, "Color", *s.color);
            CloseStorage(bitmaps);
        }
        CloseStorage(storage);
    }
    // Closing the root finishes the compound file; before this the file on disk is not a readable
    // library.
    CloseStorage(root);
}

std::string ReadFile(const fs::path& path) { return PfTestReadFile(path); }
void WriteFile(const fs::path& path, const std::string& bytes) { PfTestWriteFile(path, bytes); }

// Opens the protected operations for the tests.
class TestSlb : public HvSlb {
public:
    using HvSlb::AllocIndex;
    using HvSlb::EntryData;
    using HvSlb::FreeIndex;
    using HvSlb::Image;
    using HvSlb::StockImage;
    int Capacity() const { return m_capacity; }
    // Sets the count without touching the memory, so that AllocIndex can be tried from a chosen
    // fill. The count should stay within the capacity already reached.
    void SetCount(int n) { m_count = n; }
};

class SlbTest : public ::testing::Test {
protected:
    // Three symbols that differ where lookups and previews branch: Maple has an object id and both
    // previews, Oak has previews but the id -1, Birch has an id but no "Bitmaps" storage. The
    // marker colours differ too, so a preview taken from the wrong symbol or size shows.
    void SetUp() override
    {
        m_lib.symbols = {
            {"Maple", "Maple", 1234, Preview(23, 9), Preview(35, 12), true},
            {"Oak", "Oak", -1, Preview(23, 0), Preview(35, 10), true},
            {"Birch", "Birch", 77, std::nullopt, std::nullopt, false},
        };
        m_path = m_dir / "Trees.slb";
        WriteLibrary(m_path, m_lib);
    }

    // Returns the path so that a call can stand inside a case table. The same name again
    // overwrites the earlier file.
    fs::path Write(const char* name, const Library& lib)
    {
        fs::path path = m_dir / name;
        WriteLibrary(path, lib);
        return path;
    }

    // Must stay declared before m_dir, which is initialised from it; members are set up in the
    // order of declaration.
    PfTestFolder m_folder{"hvslb"};
    fs::path m_dir = m_folder.Path();
    fs::path m_path;
    Library m_lib;
};

// ---- Version -------------------------------------------------------------------

TEST_F(SlbTest, ReadVersion)
{
    Library noVersion = m_lib;
    noVersion.version.reset();
    Library shortVersion = m_lib;
    shortVersion.version = std::string("\x02", 1);
    Library old = m_lib;
    // With the low byte first, 01 02 is 1 + 2 * 256 = 513, the value expected for the older
    // layout. Two bytes are enough to give a version.
    old.version = std::string("\x01\x02", 2);
    WriteFile(m_dir / "plain.txt", "Maple;Oak\n");
    WriteFile(m_dir / "empty.slb", "");
    WriteFile(m_dir / "damaged.slb", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0'));
    // Two failure values are told apart: 0 when the file exists but yields no version, 256 when
    // the path is missing or is a folder.
    struct Case {
        const char* name;
        fs::path path;
        unsigned short expected;
    } cases[] = {
        {"current library", m_path, HvSlb::kVersionCurrent},
        {"older directory layout", Write("old.slb", old), 513},
        {"no Version stream", Write("nover.slb", noVersion), 0},
        {"Version stream of one byte", Write("short.slb", shortVersion), 0},
        {"damaged compound file", m_dir / "damaged.slb", 0},
        {"plain text file", m_dir / "plain.txt", 0},
        {"empty file", m_dir / "empty.slb", 0},
        {"missing file", m_dir / "missing.slb", 256},
        {"folder", m_dir, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HvSlb::ReadVersion(c.path.c_str()), c.expected);
    }
}

// ---- Directory and lookups -----------------------------------------------------

TEST_F(SlbTest, OpenAndFind)
{
    // A library that was never opened answers lookups with -1 and a count of 0, so callers need
    // not ask IsOpen first.
    HvSlb slb;
    EXPECT_FALSE(slb.IsOpen());
    EXPECT_EQ(slb.GetCount(), 0);
    EXPECT_EQ(slb.FindSymbol("Maple"), -1);
    EXPECT_EQ(slb.FindSymbol(1234), -1);

    ASSERT_TRUE(slb.Open(HvFile(m_path.string())));
    EXPECT_TRUE(slb.IsOpen());
    EXPECT_EQ(slb.GetCount(), 3);
    EXPECT_EQ(slb.FileName().Text(), m_path.string());
    EXPECT_TRUE(slb.IsIndexValid(2));
    EXPECT_FALSE(slb.IsIndexValid(3));
    EXPECT_FALSE(slb.IsIndexValid(-1));

    EXPECT_EQ(slb.ObjectID(0), 1234);
    // Oak's stored -1 comes back as it is, while an index outside the directory gives 0; the two
    // results must not be confused.
    EXPECT_EQ(slb.ObjectID(1), -1);
    EXPECT_EQ(slb.ObjectID(3), 0);
    EXPECT_EQ(slb.ObjectID(-1), 0);
    HvIntArray ids(2, 9);
    // Gives one id per entry in directory order, including -1 for a symbol without one, so
    // positions in the array match symbol indices.
    EXPECT_EQ(slb.ObjectIDs(ids), 3);
    ASSERT_EQ(ids.GetSize(), 3);
    EXPECT_EQ(ids[0], 1234);
    EXPECT_EQ(ids[1], -1);
    EXPECT_EQ(ids[2], 77);

    // Each row picks one of the three lookups. Oak stores the id -1, yet a search for -1 finds
    // nothing, since it marks the absence of an id. In the combined lookup the id is tried first:
    // 77 with "Maple" gives Birch at 2, and the name decides once the id has failed.
    struct Case {
        const char* name;
        int objectID;     // INT_MIN: look up by name only
        const char* text; // nullptr with objectID: by id only
        int expected;
    } cases[] = {
        {"name in other case", INT_MIN, "maple", 0},
        {"name exact", INT_MIN, "Birch", 2},
        {"name unknown", INT_MIN, "Elm", -1},
        {"name prefix", INT_MIN, "Map", -1},
        {"null name", INT_MIN, nullptr, -1},
        {"object id", 77, nullptr, 2},
        {"object id -1 never matches", -1, nullptr, -1},
        {"object id unknown", 5, nullptr, -1},
        {"id wins over name", 77, "Maple", 2},
        {"name when the id fails", 5, "OAK", 1},
        {"neither", 5, "Elm", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int found = c.objectID == INT_MIN ? slb.FindSymbol(c.text)
                    : c.text == nullptr   ? slb.FindSymbol(c.objectID)
                                          : slb.FindSymbol(c.objectID, c.text);
        EXPECT_EQ(found, c.expected);
    }

    // Close also forgets the file name and the entries, so the object answers as it did before
    // Open.
    EXPECT_TRUE(slb.Close());
    EXPECT_FALSE(slb.IsOpen());
    EXPECT_EQ(slb.GetCount(), 0);
    EXPECT_TRUE(slb.FileName().Text().empty());
    EXPECT_EQ(slb.FindSymbol("Maple"), -1);
}

TEST_F(SlbTest, DirectoryShapes)
{
    Library empty;
    Library partial = m_lib;
    // Two whole entries and 50 spare bytes: the count is the number of entries that fit
    // completely, so the rest must not become a third symbol.
    partial.directory = Entry(m_lib.symbols[0]) + Entry(m_lib.symbols[1]) + std::string(50, 'x');
    struct Case {
        const char* name;
        Library lib;
        int count;
    } cases[] = {
        {"empty directory", empty, 0},
        {"trailing partial entry ignored", partial, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HvSlb slb;
        ASSERT_TRUE(slb.Open(HvFile(Write("shape.slb", c.lib).string())));
        EXPECT_EQ(slb.GetCount(), c.count);
    }
}

TEST_F(SlbTest, TextFieldsStopAtTheirWidth)
{
    // A name of 64 letters with no terminator, followed by the type field; a
    // storage name of 32 letters, followed by the flag word.
    Library lib;
    // The second name starts with a capital E acute in Windows-1252 and is looked up with the
    // small letter in UTF-8, so both the conversion and the comparison without case must handle
    // letters beyond ASCII.
    lib.symbols = {{std::string(64, 'A'), std::string(32, 'S'), 5, Preview(23, 9), std::nullopt, true},
                   {"\xC9rable", "Erable", 6, Preview(23, 9), std::nullopt, true}};
    TestSlb slb;
    ASSERT_TRUE(slb.Open(HvFile(Write("fields.slb", lib).string())));
    // Comparison ignores case over the full 64 letters, and a longer name that merely starts with
    // them does not match.
    EXPECT_EQ(slb.FindSymbol(std::string(64, 'a').c_str()), 0);
    EXPECT_EQ(slb.FindSymbol((std::string(64, 'A') + "Tree").c_str()), -1);
    // Windows-1252 on disk, UTF-8 here.
    EXPECT_EQ(slb.FindSymbol("\xC3\xA9rable"), 1);
    PfImage image;
    // The 32-letter storage name has no storage in the file, as the writer leaves it out, so the
    // entry can be found but its preview cannot be loaded.
    EXPECT_FALSE(slb.Image(HvSlb::eImageSmall, 0, image));
    EXPECT_TRUE(slb.Image(HvSlb::eImageSmall, 1, image));
}

TEST_F(SlbTest, OpenFailuresLeaveTheObjectAsItWas)
{
    Library noDirectory = m_lib;
    noDirectory.symbols.clear();
    fs::path withoutDirectory = m_dir / "nodir.slb";
    {
        // Built by hand because WriteLibrary puts in a Directory stream even when there are no
        // symbols, and an empty directory opens successfully.
        GsfOutput* sink = gsf_output_stdio_new(withoutDirectory.c_str(), nullptr);
        GsfOutfile* root = gsf_outfile_msole_new(sink);
        g_object_unref(sink);
        WriteStream(root, "Version", *noDirectory.version);
        CloseStorage(root);
    }
    WriteFile(m_dir / "plain.txt", "Maple;Oak\n");
    struct Case {
        const char* name;
        fs::path path;
    } cases[] = {
        {"missing file", m_dir / "missing.slb"},
        {"plain text", m_dir / "plain.txt"},
        {"no Directory stream", withoutDirectory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HvSlb closed;
        EXPECT_FALSE(closed.Open(HvFile(c.path.string())));
        EXPECT_FALSE(closed.IsOpen());
        EXPECT_TRUE(closed.FileName().Text().empty());

        // Open on an object that already holds a library must read the new file completely before
        // it gives up the old one; after a failure the name, the count and the open state are
        // still those of the first library.
        HvSlb open;
        ASSERT_TRUE(open.Open(HvFile(m_path.string())));
        EXPECT_FALSE(open.Open(HvFile(c.path.string())));
        EXPECT_TRUE(open.IsOpen());
        EXPECT_EQ(open.GetCount(), 3);
        EXPECT_EQ(open.FileName().Text(), m_path.string());
    }
}

TEST_F(SlbTest, LibraryHeldByAWriterCannotBeRead)
{
    // An flock lock belongs to the open file, not to the process, so the reader's own open of the
    // same path conflicts with it even here. A read-only descriptor is enough for an exclusive
    // lock, and LOCK_NB makes the call fail at once instead of waiting.
    int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    HvSlb slb;
    EXPECT_FALSE(slb.Open(HvFile(m_path.string())));
    // The file exists but cannot be read at the moment, so the result is 0 and not the 256 of a
    // missing file.
    EXPECT_EQ(HvSlb::ReadVersion(m_path.c_str()), 0);
    ::close(fd);
    // Closing the descriptor released the lock, and the same object can open the file now: the
    // refusal left nothing behind.
    EXPECT_TRUE(slb.Open(HvFile(m_path.string())));
}

// ---- Damaged files ---------------------------------------------------------------

// Whatever a damaged library gives, it is a failure value or a consistent
// directory: every lookup and every preview load stays in bounds.
void ExerciseDamaged(const fs::path& path)
{
    (void)HvSlb::ReadVersion(path.c_str());
    TestSlb slb;
    // Refusing the file is an accepted outcome, provided the object stays closed.
    if (!slb.Open(HvFile(path.string()))) {
        EXPECT_FALSE(slb.IsOpen());
        return;
    }
    (void)slb.FindSymbol("Maple");
    (void)slb.FindSymbol(77);
    PfImageList list;
    // Building the list succeeds even when previews are damaged, and it has one image per entry,
    // so list positions still match symbol indices.
    EXPECT_TRUE(slb.ImageList(HvSlb::eImageColor, list));
    EXPECT_EQ(list.GetImageCount(), slb.GetCount());
}

// The writer puts the allocation table and the directory after the streams,
// at the end of the file, so every copy cut short has lost them: none reads a
// version or opens, however much of the streams it keeps. The whole file is
// the row that opens.
TEST_F(SlbTest, TruncatedCopies)
{
    const std::string whole = ReadFile(m_path);
    struct Case {
        // The small cuts lie around the 512-byte header of a compound file: within it, exactly at
        // its end and one byte past it. The later ones depend on the real size, down to a single
        // lost byte.
        size_t cut;
        unsigned short version;
        bool opens;
        int count;
    } cases[] = {
        {0, 0, false, 0},
        {7, 0, false, 0},
        {100, 0, false, 0},
        {512, 0, false, 0},
        {513, 0, false, 0},
        {1024, 0, false, 0},
        {whole.size() / 3, 0, false, 0},
        {whole.size() / 2, 0, false, 0},
        {whole.size() - 600, 0, false, 0},
        {whole.size() - 1, 0, false, 0},
        {whole.size(), HvSlb::kVersionCurrent, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cut at " + std::to_string(c.cut) + " of " + std::to_string(whole.size()));
        // Each row overwrites the same file, and the reader is created anew, so no state carries
        // over from the row before.
        fs::path path = m_dir / "cut.slb";
        WriteFile(path, whole.substr(0, c.cut));
        EXPECT_EQ(HvSlb::ReadVersion(path.c_str()), c.version);
        TestSlb slb;
        EXPECT_EQ(slb.Open(HvFile(path.string())), c.opens);
        EXPECT_EQ(slb.IsOpen(), c.opens);
        EXPECT_EQ(slb.GetCount(), c.count);
        ExerciseDamaged(path);
    }
}

// The offset of the Directory stream's bytes and of its compound-file entry.
struct Located {
    // npos means not found; the caller checks both offsets before it patches any byte.
    size_t data = std::string::npos;
    size_t entry = std::string::npos;
};

// Finds both places by searching the raw bytes, without reading the block structure. The first 200
// bytes of the directory serve as the key; the caller then checks that the whole stream lies at
// that offset in one piece.
Located Locate(const std::string& file, const std::string& directory)
{
    Located at;
    at.data = file.find(directory.substr(0, 200));
    std::string name;
    // Compound files store names in UTF-16 with the low byte first, so each letter is followed by
    // a zero byte. The name stands at the start of its entry, which makes the found offset the
    // start of the entry.
    for (char c : std::string("Directory")) {
        name += c;
        name += '\0';
    }
    at.entry = file.find(name);
    return at;
}

TEST_F(SlbTest, CorruptedDirectoryStream)
{
    const std::string whole = ReadFile(m_path);
    std::string directory;
    for (const Symbol& s : m_lib.symbols)
        directory += Entry(s);
    const Located at = Locate(whole, directory);
    ASSERT_NE(at.data, std::string::npos);
    ASSERT_EQ(whole.find(directory), at.data); // stored in one piece
    ASSERT_NE(at.entry, std::string::npos);

    // Flipped bytes in the entries themselves are data: the library still
    // opens, and names without terminator are read to their field's end.
    for (size_t i = 0; i < directory.size(); i += 7) {
        std::string damaged = whole;
        // The XOR inverts every bit, so the byte is certain to change, and a zero that ended a
        // name becomes 0xFF.
        damaged[at.data + i] = static_cast<char>(damaged[at.data + i] ^ 0xFF);
        fs::path path = m_dir / "flipped.slb";
        WriteFile(path, damaged);
        HvSlb slb;
        EXPECT_TRUE(slb.Open(HvFile(path.string()))) << "byte " << i;
        // The stream's size is untouched, so the count stays 3 whatever the entries now say.
        EXPECT_EQ(slb.GetCount(), 3);
        ExerciseDamaged(path);
    }

    // A stream size larger than its blocks hold fails the open; sizes that
    // reach into other blocks read as data or fail, never beyond the file.
    for (uint32_t size : {700u, 4000u, 4096u, 70000u, 0x7FFFFFFFu}) {
        SCOPED_TRACE("stream size " + std::to_string(size));
        std::string damaged = whole;
        // The size field is at offset 0x78 of the entry, low byte first: 700 is 0x2BC and is
        // written as BC 02 00 00.
        for (int k = 0; k < 4; ++k)
            damaged[at.entry + 0x78 + k] = static_cast<char>(size >> (8 * k));
        fs::path path = m_dir / "oversize.slb";
        WriteFile(path, damaged);
        HvSlb slb;
        // Below 4096 bytes a compound file keeps a stream in small blocks, so 700 and 4000 run off
        // the end of the chain and must fail. From 4096 on, the same start number refers to
        // ordinary blocks, and what is found there is not fixed; those sizes are checked for
        // consistent behaviour alone.
        if (size < 4096) {
            EXPECT_FALSE(slb.Open(HvFile(path.string())));
        }
        ExerciseDamaged(path);
    }
}

TEST_F(SlbTest, ForeignFiles)
{
    WriteFile(m_dir / "foreign.slb", "BM\x10\x00\x00\x00 not a library at all");
    WriteFile(m_dir / "empty.slb", "");
    for (const char* name : {"foreign.slb", "empty.slb"}) {
        SCOPED_TRACE(name);
        HvSlb slb;
        EXPECT_FALSE(slb.Open(HvFile((m_dir / name).string())));
        EXPECT_EQ(HvSlb::ReadVersion((m_dir / name).c_str()), 0);
    }
}

// ---- Previews --------------------------------------------------------------------

TEST_F(SlbTest, ImageLoadsTheStoredPreview)
{
    TestSlb slb;
    ASSERT_TRUE(slb.Open(HvFile(m_path.string())));
    PfImage image;
    // Maple's small preview has marker 9, which is red in the palette, at the top-left. The grey
    // pixel beside it shows that the marker covers one pixel and that rows and columns are in
    // place.
    ASSERT_TRUE(slb.Image(HvSlb::eImageSmall, 0, image));
    EXPECT_EQ(image.Width(), 23);
    EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(255, 0, 0));
    EXPECT_EQ(image.Pixel(1, 0), kGrey);
    ASSERT_TRUE(slb.Image(HvSlb::eImageColor, 1, image));
    EXPECT_EQ(image.Width(), 35);
    EXPECT_EQ(image.Pixel(0, 0), PfRgba::Opaque(0, 255, 0));

    EXPECT_FALSE(slb.Image(HvSlb::eImageSmall, 2, image)); // no "Bitmaps" storage
    EXPECT_FALSE(slb.Image(HvSlb::eImageSmall, 3, image));
    EXPECT_FALSE(slb.Image(HvSlb::eImageSmall, -1, image));
    // The size is an enumeration passed as a number; one that is neither preview size must fail
    // even for a valid index.
    EXPECT_FALSE(slb.Image(static_cast<HvSlb::eImageSize>(40), 0, image));
}

TEST_F(SlbTest, MissingOrEmptyPreviewStreams)
{
    Library lib;
    // Four ways to have no usable preview: streams of zero bytes, a "Bitmaps" storage without
    // streams, wrong contents, and no storage at all. The garbage has the length of a real 4-bit
    // bitmap file, so its length cannot give it away: 118 bytes of headers and palette plus 23
    // rows of 12 bytes is 394, and with 35 rows of 20 bytes it is 818.
    lib.symbols = {{"Empty", "Empty", 1, std::string(), std::string(), true},
                   {"NoStreams", "NoStreams", 2, std::nullopt, std::nullopt, true},
                   {"Garbage", "Garbage", 3, std::string(394, 'g'), std::string(818, 'g'), true},
                   {"NoStorage", "", 4, std::nullopt, std::nullopt, true}};
    TestSlb slb;
    ASSERT_TRUE(slb.Open(HvFile(Write("missing.slb", lib).string())));
    for (int i = 0; i < slb.GetCount(); ++i) {
        SCOPED_TRACE(i);
        PfImage image;
        EXPECT_FALSE(slb.Image(HvSlb::eImageSmall, i, image));
        EXPECT_FALSE(slb.Image(HvSlb::eImageColor, i, image));
    }
}

TEST_F(SlbTest, ImageListHasOneImagePerEntry)
{
    TestSlb slb;
    ASSERT_TRUE(slb.Open(HvFile(m_path.string())));
    PfImageList list;
    // The list starts with another image size and one image in it; ImageList must replace both,
    // not append.
    ASSERT_TRUE(list.Create(10, 10));
    list.Add(PfImage(10, 10));

    ASSERT_TRUE(slb.ImageList(HvSlb::eImageSmall, list));
    ASSERT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.ImageWidth(), 23);
    EXPECT_EQ(list.Get(0)->Pixel(0, 0), PfRgba::Opaque(255, 0, 0));
    EXPECT_EQ(list.Get(0)->Pixel(1, 0), PfRgba{}); // the grey background is transparent
    // Only the background grey is masked: the black marker stays opaque.
    EXPECT_EQ(list.Get(1)->Pixel(0, 0), PfRgba::Opaque(0, 0, 0));

    // Birch has no previews: the stock picture, with its background masked.
    PfImageList stock;
    // Builds the expected picture in the same way, masking the same grey, so the two images can be
    // compared whole.
    stock.Create(23, 23);
    stock.Add(TestSlb::StockImage(HvSlb::eImageSmall), kGrey);
    EXPECT_EQ(*list.Get(2), *stock.Get(0));
    // Rules out that the two matched merely because both were blank.
    EXPECT_NE(*list.Get(2), PfImage(23, 23));

    ASSERT_TRUE(slb.ImageList(HvSlb::eImageColor, list));
    ASSERT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.ImageWidth(), 35);
    EXPECT_EQ(list.Get(2)->Width(), 35);

    HvSlb closed;
    // Without an open library the call still succeeds and empties the list, so images of an
    // earlier library do not remain.
    EXPECT_TRUE(closed.ImageList(HvSlb::eImageSmall, list));
    EXPECT_EQ(list.GetImageCount(), 0);
}

TEST_F(SlbTest, AddToImageList)
{
    HvSlb slb;
    ASSERT_TRUE(slb.Open(HvFile(m_path.string())));
    PfImageList list;
    list.Create(23, 23);
    // One image is there beforehand, and it must stay: this call appends, while ImageList starts
    // afresh.
    list.Add(PfImage(23, 23));

    HvIntArray ids;
    ids.Add(1234);
    ids.Add(555); // no such symbol: skipped
    ids.Add(1234);
    EXPECT_TRUE(slb.AddToImageList(HvSlb::eImageSmall, list, ids));
    // One image from before plus two for 1234, which is added as often as it is listed. The
    // unknown 555 is passed over and does not turn the result false.
    EXPECT_EQ(list.GetImageCount(), 3);
    EXPECT_EQ(list.Get(1)->Pixel(0, 0), PfRgba::Opaque(255, 0, 0));

    // Birch (77) has no preview: false, with the images before it kept.
    HvIntArray withBirch;
    withBirch.Add(1234);
    withBirch.Add(77);
    withBirch.Add(1234);
    // The first 1234 brings the list from 3 to 4, then Birch stops the call, so the last 1234 is
    // not reached.
    EXPECT_FALSE(slb.AddToImageList(HvSlb::eImageSmall, list, withBirch));
    EXPECT_EQ(list.GetImageCount(), 4);
}

TEST_F(SlbTest, ImageListUsesTheDerivedImage)
{
    // Replaces the virtual Image with a picture whose blue part is the index, so a list entry
    // shows which call made it. The size value doubles as the width in pixels.
    struct Painted : HvSlb {
        bool Image(eImageSize size, int index, PfImage& image) override
        {
            image = PfImage(size, size, PfRgba::Opaque(0, 0, static_cast<uint8_t>(index)));
            return true;
        }
    } slb;
    ASSERT_TRUE(slb.Open(HvFile(m_path.string())));
    PfImageList list;
    ASSERT_TRUE(slb.ImageList(HvSlb::eImageColor, list));
    ASSERT_EQ(list.GetImageCount(), 3);
    // Birch has no stored preview, so its blue of 2 can come from the override alone. Pixel 34 is
    // the last one of a 35-pixel image.
    EXPECT_EQ(list.Get(2)->Pixel(34, 34), PfRgba::Opaque(0, 0, 2));
    HvIntArray ids;
    ids.Add(77);
    EXPECT_TRUE(slb.AddToImageList(HvSlb::eImageColor, list, ids));
    EXPECT_EQ(list.GetImageCount(), 4);
}

TEST_F(SlbTest, FailedPreviewLetsGoOfTheFile)
{
    // A derived library makes a missing preview itself, under the writer's
    // exclusive lock: the list being filled must not hold the file then.
    struct Writer : HvSlb {
        // Counts the failed previews during which the exclusive lock could be taken.
        int locked = 0;
        bool Image(eImageSize size, int index, PfImage& image) override
        {
            // The stored preview goes first, so the lock is tried for missing previews alone.
            if (HvSlb::Image(size, index, image))
                return true;
            // A new descriptor conflicts with any lock the library still holds, even in the same
            // process. Without LOCK_NB the test would wait for itself for ever.
            int fd = ::open(FileName().Text().c_str(), O_RDONLY | O_CLOEXEC);
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                ++locked;
            ::close(fd);
            return false;
        }
    } slb;
    ASSERT_TRUE(slb.Open(HvFile(m_path.string())));
    PfImageList list;
    ASSERT_TRUE(slb.ImageList(HvSlb::eImageSmall, list));
    EXPECT_EQ(slb.locked, 1); // Birch
    // Letting go of the file for Birch must not harm the previews that were loaded before it.
    EXPECT_EQ(list.Get(0)->Pixel(0, 0), PfRgba::Opaque(255, 0, 0));
}

TEST_F(SlbTest, LargeLibrary)
{
    // A library as large as the biggest plant groups: nothing of the reader's
    // limits refuses it, and every preview comes back in its place.
    Library lib;
    for (int i = 0; i < 3000; ++i) {
        std::string name = "Plant" + std::to_string(i);
        // Markers 0 to 6: colour 7 is the background, masked in lists.
        lib.symbols.push_back({name, name, 10000 + i, Preview(23, i % 7), std::nullopt, true});
    }
    HvSlb slb;
    ASSERT_TRUE(slb.Open(HvFile(Write("large.slb", lib).string())));
    ASSERT_EQ(slb.GetCount(), 3000);
    EXPECT_EQ(slb.FindSymbol("plant2999"), 2999);
    // Ids start at 10000, so 12345 belongs to symbol 2345.
    EXPECT_EQ(slb.FindSymbol(12345), 2345);
    PfImageList list;
    ASSERT_TRUE(slb.ImageList(HvSlb::eImageSmall, list));
    ASSERT_EQ(list.GetImageCount(), 3000);
    // Checks the first, a middle and the last image. The marker follows from the index: 1500 % 7
    // is 2, which is green (0, 128, 0), and 2999 % 7 is 3, which is (128, 128, 0).
    for (int i : {0, 1500, 2999}) {
        const uint8_t* marker = kPalette[i % 7];
        EXPECT_EQ(list.Get(i)->Pixel(0, 0), PfRgba::Opaque(marker[0], marker[1], marker[2])) << i;
    }
}

// ---- Directory memory and copies ----------------------------------------------------

TEST_F(SlbTest, DirectoryGrowsInStepsOf16)
{
    TestSlb slb;
    // The capacity is the needed count rounded up to a multiple of 16: 16 + 1 = 17 gives 32, and
    // 20 + 13 = 33 gives 48. The last step needs 22, for which 32 would do, but memory already
    // there is kept. The steps build on one another, so their order matters.
    struct Step {
        int count; // entries in use before the call
        int more;
        int capacity;
    } steps[] = {{0, 1, 16}, {0, 16, 16}, {16, 1, 32}, {20, 13, 48}, {20, 2, 48}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.count) + " + " + std::to_string(s.more));
        slb.SetCount(s.count);
        ASSERT_TRUE(slb.AllocIndex(s.more));
        EXPECT_EQ(slb.Capacity(), s.capacity);
        // The last byte of the last entry is zero, so new memory is cleared right to its end.
        EXPECT_EQ(slb.EntryData(s.capacity - 1)[HvSlb::kEntrySize - 1], 0);
    }
    EXPECT_FALSE(slb.AllocIndex(-1));
    // With 20 entries in use, adding INT_MAX would overflow an int; the call has to refuse before
    // it computes a size.
    EXPECT_FALSE(slb.AllocIndex(INT_MAX));
    slb.FreeIndex();
    EXPECT_EQ(slb.Capacity(), 0);
    EXPECT_EQ(slb.GetCount(), 0);
}

TEST_F(SlbTest, CopiesOwnTheirDirectory)
{
    TestSlb slb;
    ASSERT_TRUE(slb.Open(HvFile(m_path.string())));
    TestSlb copy(slb);
    TestSlb assigned;
    assigned = slb;
    // Copy construction and assignment must each duplicate the directory. The four bytes of "Elm"
    // include its terminator, so the letter left over from "Maple" after it is not part of the
    // name. A shared buffer would change the original as well.
    for (TestSlb* c : {&copy, &assigned}) {
        EXPECT_TRUE(c->IsOpen());
        EXPECT_EQ(c->GetCount(), 3);
        EXPECT_EQ(c->FileName().Text(), m_path.string());
        EXPECT_EQ(c->FindSymbol("oak"), 1);
        // Change the copy's first name: the original keeps its own.
        std::memcpy(c->EntryData(0), "Elm", 4);
    }
    EXPECT_EQ(copy.FindSymbol("Elm"), 0);
    EXPECT_EQ(slb.FindSymbol("Elm"), -1);
    EXPECT_EQ(slb.FindSymbol("Maple"), 0);
}

// ---- Storage errors ----------------------------------------------------------------

TEST(SlbStorageError, Texts)
{
    // The same code may arrive as a positive long or sign-extended to a negative one, and both
    // must give the same text. Unknown codes print as a signed 32-bit decimal, so 0x80030003 shows
    // as -2147287037.
    struct Case {
        long code;
        const char* text;
    } cases[] = {
        {0, "S_OK: The stream was successfully opened."},
        {0x80030002L, "STG_E_FILENOTFOUND: The stream with specified name does not exist."},
        {static_cast<long>(static_cast<int32_t>(0x80030002u)),
         "STG_E_FILENOTFOUND: The stream with specified name does not exist."},
        {0x800300FCL, "STG_E_INVALIDNAME: Invalid value for pwcsName."},
        {-5, "STG_E_?: Unknown storage error -5"},
        {0x80030003L, "STG_E_?: Unknown storage error -2147287037"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HvSlb::GetStorageError(c.code).Text(), c.text);
    }
}

} // namespace
