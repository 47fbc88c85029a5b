// The toolbox file: written byte for byte, read back, and damaged files
// refused without reading past their end, creating them or changing them.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/bars/tests/KtToolTestFixture.h"
#include "core/settings/CAD_Reg.h"
#include "tests/support/platform/PfHexFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A path that does not open gives an empty vector, the same as an empty file, so a missing file
// shows up as a failed comparison of bytes.
Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Low byte first whatever the host's byte order: 300 becomes 2C 01. Just the low 16 bits are kept,
// so -1 and 0xFFFF both become FF FF.
void Put16(Bytes& b, int v)
{
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// A header as the layout gives it: 32 bytes of text, version, S, T.
Bytes Header(int version, int sets, int tools)
{
    // The title is 15 characters, copied without its terminator; the other 17 bytes stay zero.
    // With the three 16-bit numbers after it the header is 38 bytes long.
    Bytes b(32, 0);
    const char title[] = "Halvern Toolbar";
    std::copy(title, title + 15, b.begin());
    Put16(b, version);
    Put16(b, sets);
    Put16(b, tools);
    return b;
}

// Appends one record of six bytes: a 16-bit command id, a byte each for set and position, and 16
// bits of flags. Set and position are cut to a byte, so 256 would be stored as 0.
void Record(Bytes& b, int id, int set, int position, int flags)
{
    Put16(b, id);
    b.push_back(static_cast<uint8_t>(set));
    b.push_back(static_cast<uint8_t>(position));
    Put16(b, flags);
}

// The two sets of the hand-written fixture, from a definition.
const KtToolBarDef kKeepDefaultAt3[] = {
    { 201, 0, 0, 0 },
    { 245, 0, 1, 0 },
    { 269, 0, 2, 0 },
    { 597, 0, 3, kToolKeepDefault },
    { 612, 1, 0, kToolSeparator },
    { 0, 0, 0, 0 },
};

} // namespace

TEST_F(KtToolTest, WritingMatchesTheFileWrittenByHand)
{
    // WriteToolbox takes no path but writes to the file named in the bar's tool bar data, so the
    // tests set that name by hand before they save.
    KtBar_Tool bar("Custom_1", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(kKeepDefaultAt3));
    bar.GetToolBarPtr()->file = Path("keep.tbx");
    ASSERT_TRUE(bar.WriteToolbox());
    EXPECT_EQ(ReadFile(Path("keep.tbx")), PfReadHexFixture("data/toolbox-keep-default-at-3.hex"));
}

TEST_F(KtToolTest, ReadingTheFileWrittenByHandRestoresShownToolsAndFlags)
{
    WriteFile(Path("keep.tbx"), PfReadHexFixture("data/toolbox-keep-default-at-3.hex"));
    KtBar_Tool bar("Custom_1", 21, nullptr);
    ASSERT_TRUE(bar.ReadToolbox(Path("keep.tbx").c_str()));
    // The set number of the records is not kept as such but as the place in sets, while command
    // 597 at position 3 comes back as the shown tool through current.
    EXPECT_EQ(KtToolIds(bar), (std::vector<std::vector<int>>{ { 201, 245, 269, 597 }, { 612 } }));
    const auto& sets = bar.GetToolBarPtr()->sets;
    EXPECT_EQ(sets[0].current, 3);
    EXPECT_EQ(sets[0].flags, kSetKeepDefault);
    EXPECT_EQ(sets[1].current, 0);
    EXPECT_EQ(sets[1].flags, kSetSeparator);
    EXPECT_EQ(bar.GetToolBarPtr()->file, Path("keep.tbx"));
    EXPECT_FALSE(bar.IsReadOnly());
    // Each tool has its built-in image for the bar's size.
    EXPECT_EQ(KtTestImageOf(sets[0].tools[3].image.get()).first, 597);
}

TEST_F(KtToolTest, ASetShowingPosition3WithoutKeepDefaultReadsBackShowingItsFirstTool)
{
    KtBar_Tool bar("Custom_1", 21, nullptr);
    const KtToolBarDef def[] = { { 201, 0, 0, 0 }, { 245, 0, 1, 0 }, { 269, 0, 2, 0 }, { 597, 0, 3, 0 }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(def));
    // The shown tool is changed in memory alone, without the keep-default flag. The 3 must
    // therefore be lost on the way through the file, and a second, fresh bar is read so that
    // nothing of the first one can hide that.
    bar.GetToolBarPtr()->sets[0].current = 3;
    bar.GetToolBarPtr()->file = Path("plain.tbx");
    ASSERT_TRUE(bar.WriteToolbox());
    KtBar_Tool again("Custom_2", 22, nullptr);
    ASSERT_TRUE(again.ReadToolbox(Path("plain.tbx").c_str()));
    EXPECT_EQ(again.GetToolBarPtr()->sets[0].current, 0);
    EXPECT_EQ(again.GetToolBarPtr()->sets[0].flags, 0u);
}

TEST_F(KtToolTest, ThreeHundredSetsWriteTheFirst256AndTheirToolCount)
{
    // Every definition has set 0 and position 0. The count of 300 checked below shows that
    // position 0 starts a new set even when the set number stays the same.
    std::vector<KtToolBarDef> def;
    for (int i = 0; i < 300; ++i)
        def.push_back({ 1000 + i, 0, 0, 0 });
    def.push_back({ 0, 0, 0, 0 });
    KtBar_Tool bar("Custom_1", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(def.data()));
    ASSERT_EQ(bar.GetCtlCount(), 300);
    bar.GetToolBarPtr()->file = Path("many.tbx");
    ASSERT_TRUE(bar.WriteToolbox());
    const Bytes b = ReadFile(Path("many.tbx"));
    // The set number of a record is one byte, so 256 sets are as many as the file can tell apart:
    // 38 + 256 * 6 = 1574 bytes.
    ASSERT_EQ(b.size(), 38u + 256u * 6u);
    // Version 100, then 256 sets and 256 tools, low bytes first. The counts must be those of the
    // records written, not the bar's 300, or a reader would look for records past the end.
    EXPECT_EQ(Bytes(b.begin() + 32, b.begin() + 38), (Bytes{ 0x64, 0x00, 0x00, 0x01, 0x00, 0x01 }));
    // The last record written: command 1255, set byte 255, position 0, shown.
    EXPECT_EQ(Bytes(b.begin() + 38 + 255 * 6, b.end()), (Bytes{ 0xE7, 0x04, 0xFF, 0x00, 0x02, 0x00 }));
}

TEST_F(KtToolTest, VersionOtherThan100IsRefusedAndLeavesTheBarEmpty)
{
    // Counts and record are valid, so the version is the one thing that can cause the refusal.
    Bytes b = Header(101, 1, 1);
    Record(b, 201, 0, 0, 2);
    WriteFile(Path("v101.tbx"), b);
    KtBar_Tool bar("Custom_1", 21, nullptr);
    // The bar is filled first, so that a count of 0 after the refusal proves that the read emptied
    // it.
    ASSERT_TRUE(bar.SetToolbox(kKeepDefaultAt3));
    EXPECT_FALSE(bar.ReadToolbox(Path("v101.tbx").c_str()));
    EXPECT_EQ(bar.GetCtlCount(), 0);
    // A refused file is never written over.
    EXPECT_EQ(ReadFile(Path("v101.tbx")), b);
}

TEST_F(KtToolTest, BytesAfterTheLastRecordAreIgnored)
{
    Bytes b = Header(100, 1, 2);
    Record(b, 201, 0, 0, 2);
    Record(b, 245, 0, 1, 0);
    // The first six extra bytes would be a whole valid record (command 0x0255 = 597, starting a
    // set), and AA is a stray byte. Reading has to stop at the header's count of two, not at the
    // end of the file.
    b.insert(b.end(), { 0x55, 0x02, 0x00, 0x00, 0x02, 0x00, 0xAA });
    WriteFile(Path("tail.tbx"), b);
    KtBar_Tool bar("Custom_1", 21, nullptr);
    ASSERT_TRUE(bar.ReadToolbox(Path("tail.tbx").c_str()));
    EXPECT_EQ(KtToolIds(bar), (std::vector<std::vector<int>>{ { 201, 245 } }));
}

// One damaged or unusual file: its bytes, the answer expected of ReadToolbox, and the command ids
// by set that the bar holds afterwards. A refused file has empty ids.
struct BadFileCase {
    const char* name;
    Bytes bytes;
    bool read;
    std::vector<std::vector<int>> ids;
};

class KtToolBadFile : public KtToolTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(KtToolBadFile, IsReadOrRefusedAsItsBytesAllow)
{
    const BadFileCase& c = GetParam();
    WriteFile(Path("bad.tbx"), c.bytes);
    KtBar_Tool bar("Custom_1", 21, nullptr);
    // Without sets from before, a refusal that left the old contents in place could not be told
    // from one that cleared them.
    ASSERT_TRUE(bar.SetToolbox(kKeepDefaultAt3));
    EXPECT_EQ(bar.ReadToolbox(Path("bad.tbx").c_str()), c.read);
    EXPECT_EQ(KtToolIds(bar), c.ids);
}

// The counts go into the header as given and are not taken from the records, so a case can make
// the two disagree.
BadFileCase Case(const char* name, int version, int sets, int tools, std::vector<std::array<int, 4>> records,
    bool read, std::vector<std::vector<int>> ids)
{
    Bytes b = Header(version, sets, tools);
    for (const auto& r : records)
        Record(b, r[0], r[1], r[2], r[3]);
    return { name, b, read, ids };
}

// Cuts a header with zero counts down to size bytes. At 38 the header is whole and reads as a
// toolbox without sets; one byte less is refused.
BadFileCase Cut(const char* name, size_t size)
{
    Bytes b = Header(100, 0, 0);
    b.resize(size);
    return { name, b, size >= 38, {} };
}

std::vector<BadFileCase> BadFiles()
{
    // Too many sets counted is accepted, too few is not. A first record at a position other than 0
    // still opens a set, and the id 0xFFFF is read as a signed 16-bit number, giving -1.
    std::vector<BadFileCase> cases = {
        Cut("Empty", 0),
        Cut("ShorterThanTheHeader", 37),
        Cut("JustTheHeader", 38),
        Case("NegativeSetCount", 100, -1, 1, { { 201, 0, 0, 2 } }, false, {}),
        Case("NegativeToolCount", 100, 1, -1, { { 201, 0, 0, 2 } }, false, {}),
        Case("CountsOf32767InAShortFile", 100, 32767, 32767, { { 201, 0, 0, 2 } }, false, {}),
        Case("RecordsPastTheEnd", 100, 1, 3, { { 201, 0, 0, 2 }, { 245, 0, 1, 0 } }, false, {}),
        Case("MoreSetsThanCounted", 100, 1, 2, { { 201, 0, 0, 2 }, { 245, 1, 0, 2 } }, false, {}),
        Case("FewerSetsThanCounted", 100, 3, 1, { { 201, 0, 0, 2 } }, true, { { 201 } }),
        Case("LeadingRecordsStartASet", 100, 2, 3, { { 201, 0, 1, 0 }, { 245, 0, 2, 0 }, { 269, 1, 0, 2 } }, true,
            { { 201, 245 }, { 269 } }),
        Case("CommandIdMinusOne", 100, 1, 1, { { 0xFFFF, 0, 0, 2 } }, true, { { -1 } }),
    };
    // A part of a record at the end is no record.
    BadFileCase half = Case("HalfARecord", 100, 1, 2, { { 201, 0, 0, 2 }, { 245, 0, 1, 0 } }, false, {});
    // The file shrinks from 50 to 49 bytes while its header still counts two records, so the
    // second one is five bytes long.
    half.bytes.pop_back();
    cases.push_back(half);
    // 256 tools fit the position byte; 257 in one set do not.
    for (int n : { 256, 257 }) {
        std::vector<std::array<int, 4>> records;
        std::vector<int> ids;
        for (int i = 0; i < n; ++i) {
            // Positions run 0, 1 to 255 and then start again at 1, not 0: tool 256 would otherwise
            // begin a second set, and the case would no longer have 257 tools in one set. Only the
            // first record is flagged as shown.
            records.push_back({ 100 + i, 0, i == 0 ? 0 : 1 + (i - 1) % 255, i == 0 ? 2 : 0 });
            ids.push_back(100 + i);
        }
        cases.push_back(Case(n == 256 ? "ASetOf256Tools" : "ASetOf257Tools", 100, 1, n, records, n == 256,
            n == 256 ? std::vector<std::vector<int>>{ ids } : std::vector<std::vector<int>>{}));
    }
    return cases;
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, KtToolBadFile, ::testing::ValuesIn(BadFiles()),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST_F(KtToolTest, AFileThatDoesNotOpenLeavesTheBarAsItWasAndIsNotCreated)
{
    KtBar_Tool bar("Custom_1", 21, nullptr);
    ASSERT_TRUE(bar.SetToolbox(kKeepDefaultAt3));
    // A file that cannot be opened differs from one refused for its contents: here the sets and
    // the file name stay as they were.
    EXPECT_FALSE(bar.ReadToolbox(Path("missing.tbx").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Path("missing.tbx")));
    EXPECT_EQ(bar.GetCtlCount(), 2);
    EXPECT_TRUE(bar.GetToolBarPtr()->file.empty());
    // A folder and a FIFO are no toolbox files: refused at once, no wait.
    std::filesystem::create_directory(Path("folder.tbx"));
    EXPECT_FALSE(bar.ReadToolbox(Path("folder.tbx").c_str()));
    // Opening a FIFO for reading normally blocks until a writer comes, so a plain open would hang
    // the test here.
    ASSERT_EQ(::mkfifo(Path("fifo.tbx").c_str(), 0600), 0);
    EXPECT_FALSE(bar.ReadToolbox(Path("fifo.tbx").c_str()));
    EXPECT_EQ(bar.GetCtlCount(), 2);
    // A name longer than 260 characters is no toolbox file name, even where
    // its first 260 characters name one.
    WriteFile(Path("k.tbx"), PfReadHexFixture("data/toolbox-keep-default-at-3.hex"));
    // Pads the path with "./" and, when one character is left over, a second "/". Neither changes
    // which file is named, so the 260 characters still lead to k.tbx.
    std::string name = m_folder + "/";
    while (name.size() + 5 < 260)
        name += name.size() + 5 == 259 ? "/" : "./";
    name += "k.tbx";
    ASSERT_EQ(name.size(), 260u);
    // Cut at 260 characters, this name would open a valid file. That file has two sets as well, so
    // the count below would not reveal a read; the false answer and the empty file name do.
    EXPECT_FALSE(bar.ReadToolbox((name + "x").c_str()));
    EXPECT_EQ(bar.GetCtlCount(), 2);
    EXPECT_TRUE(bar.GetToolBarPtr()->file.empty());
}

TEST_F(KtToolTest, AFileThatCannotBeWrittenIsReadReadOnly)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may write every file";
    WriteFile(Path("ro.tbx"), PfReadHexFixture("data/toolbox-keep-default-at-3.hex"));
    ::chmod(Path("ro.tbx").c_str(), 0444);
    KtBar_Tool bar("Custom_1", 21, nullptr);
    ASSERT_TRUE(bar.ReadToolbox(Path("ro.tbx").c_str()));
    // Read-only is no failure: the sets are loaded as usual and only the flag differs.
    EXPECT_TRUE(bar.IsReadOnly());
    EXPECT_EQ(bar.GetCtlCount(), 2);
}

TEST_F(KtToolTest, WritingReplacesTheWholeFileAndAFailedSaveKeepsTheOldOne)
{
    // An older, longer file: no byte of it stays after the new last record.
    Bytes old = Header(100, 3, 3);
    // The old file has 38 + 3 * 6 = 56 bytes and the new one 44, so writing over it without
    // shortening it would leave 12 old bytes at the end.
    for (int i = 0; i < 3; ++i)
        Record(old, 300 + i, i, 0, 2);
    WriteFile(Path("t.tbx"), old);
    KtBar_Tool bar("Custom_1", 21, nullptr);
    const KtToolBarDef one[] = { { 201, 0, 0, 0 }, { 0, 0, 0, 0 } };
    ASSERT_TRUE(bar.SetToolbox(one));
    bar.GetToolBarPtr()->file = Path("t.tbx");
    ASSERT_TRUE(bar.WriteToolbox());
    Bytes expected = Header(100, 1, 1);
    Record(expected, 201, 0, 0, 2);
    EXPECT_EQ(ReadFile(Path("t.tbx")), expected);

    // A save that cannot be put in place reports failure and leaves what was
    // there (here a folder of that name) and no temporary file.
    std::filesystem::create_directory(Path("dir.tbx"));
    // Entries are counted before and after the two failing saves; a temporary file left behind
    // would make the second count larger.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_folder))
        ++entries;
    bar.GetToolBarPtr()->file = Path("dir.tbx");
    EXPECT_FALSE(bar.WriteToolbox());
    EXPECT_TRUE(std::filesystem::is_directory(Path("dir.tbx")));
    bar.GetToolBarPtr()->file.clear();
    EXPECT_FALSE(bar.WriteToolbox()) << "no file name";
    size_t after = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_folder))
        ++after;
    EXPECT_EQ(after, entries);
}

TEST_F(KtToolTest, ReadingLowersTheColumnsToTheSetsRead)
{
    CAD_RegWriteValue(KT_INI_TEXT, 4, "Bars", "Custom_1", "Columns", "5");
    WriteFile(Path("keep.tbx"), PfReadHexFixture("data/toolbox-keep-default-at-3.hex"));
    KtBar_Tool bar("Custom_1", 21, nullptr);
    // ReadSize takes the stored 5 columns while the bar still has no sets. The limit is applied by
    // ReadToolbox, which lowers 5 to the two sets of the fixture.
    bar.ReadSize();
    EXPECT_EQ(bar.GetColumns(), 5);
    ASSERT_TRUE(bar.ReadToolbox(Path("keep.tbx").c_str()));
    EXPECT_EQ(bar.GetColumns(), 2);
}
