// Reading, merging and writing drawings through fake filters that read and
// write through the native reader and writer.
#include "core/app/CAD_DocFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <stdexcept>

#include "core/settings/CAD_Doc.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfArchive.h"
#include "platform/PfFile.h"
#include "tests/support/kt2/KtTestApp.h"

namespace {

enum class Throw { None, Archive, File, Other, Explained };

// A filter of files that begin with its four-byte mark and hold one number.
class FakeFilter : public KtDocFilter {
public:
    FakeFilter(std::string name, uint32_t mark, uint32_t flags, bool canExport)
        : m_name(std::move(name)), m_mark(mark), m_flags(flags), m_canExport(canExport)
    {
    }
    uint32_t IsValid(PfFile& file, const char*) override
    {
        uint32_t mark = 0;
        return file.Read(&mark, 4) == 4 && mark == m_mark ? kFilterValid : 0;
    }
    bool ImportDrawing(KtLoad& load) override
    {
        ++imports;
        if (throwOnImport)
            throw PfArchiveError(PfArchiveCause::EndOfFile, "the file ends early");
        if (load.ReadUInt() != m_mark)
            return false;
        value = load.ReadInt();
        if (versionFound)
            load.SetVersion(versionFound);
        return true;
    }
    void ExportDrawing(KtSaveContext& save) override
    {
        switch (throwOnExport) {
        case Throw::Archive: throw PfArchiveError(PfArchiveCause::Generic, "archive broke");
        case Throw::File: throw KtFileException(PfFileCause::DiskFull, 28, "/tmp/x", "the disk is full");
        case Throw::Other: throw std::runtime_error("surprise");
        case Throw::Explained: throw KtDocWriterFailure(PfFileCause::Generic, 0, "/tmp/x", "the writer says why");
        case Throw::None: break;
        }
        save.WriteUInt(m_mark);
        save.WriteInt(value);
    }
    std::string Name() const override { return m_name; }
    uint32_t Flags() const override { return m_flags; }
    bool SupportExport() const override { return m_canExport; }

    int imports = 0;
    int32_t value = 0;
    uint16_t versionFound = 0; // the format version the file's header gives, 0 for none
    bool throwOnImport = false;
    Throw throwOnExport = Throw::None;

private:
    std::string m_name;
    uint32_t m_mark;
    uint32_t m_flags;
    bool m_canExport;
};

constexpr uint32_t kNativeMark = 0x5654414E; // "NATV"
constexpr uint32_t kOtherMark = 0x5248544F;  // "OTHR"

// The filter table of the file services, for the extension lookups.
class FakeServices : public KtFileServices {
public:
    int FilterCount() override { return 3; }
    bool GetFilter(int index, KtFilter& filter) override
    {
        static const char* const patterns[] = { "*.vzd", "*.oth", "*.exp" };
        static const char* const names[] = { "native", "other", "export" };
        if (index < 0 || index > 2)
            return false;
        filter = KtFilter();
        filter.kindMask = 1u << 2;
        filter.patterns = patterns[index];
        filter.name = names[index];
        filter.flags = index == 2 ? kFilterWrites : (kFilterReads | kFilterByExtension);
        filter.canImport = index != 2;
        filter.canExport = index != 1;
        return true;
    }
    int32_t NativeFilter() override { return 0; }
};

class FakeHost : public KtDocHost {
public:
    KtDocFilter* Filter(int32_t index) override
    {
        return index >= 0 && index < int32_t(filters.size()) ? filters[size_t(index)] : nullptr;
    }
    int32_t NativeFilter() override { return 0; }
    bool IsSilent() override { return silent; }
    bool IsLandscape() override { return landscape; }
    bool ConfirmFileType(int32_t& filter) override
    {
        ++confirmations;
        if (!confirmTo)
            return false;
        filter = *confirmTo;
        return true;
    }
    void RemapRemote(const std::string& from, const std::string& to) override { remaps.push_back(from + ">" + to); }

    std::vector<KtDocFilter*> filters;
    bool silent = false;
    bool landscape = false;
    std::optional<int32_t> confirmTo;
    int confirmations = 0;
    std::vector<std::string> remaps;
};

class FakeDrawing : public KtDocDrawing {
public:
    KtDbDrawing* Db() override { return nullptr; }
    uint32_t Flags() override { return flags; }
    void SetModified(bool on) override { modified = on; ++modifiedCalls; }
    void BeginUndo(int id) override { undo.push_back("begin " + std::to_string(id)); }
    void EndUndo() override { undo.push_back("end"); }

    uint32_t flags = 0;
    bool modified = true;
    int modifiedCalls = 0;
    std::vector<std::string> undo;
};

std::vector<uint8_t> FileOf(uint32_t mark, int32_t value)
{
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &mark, 4);
    std::memcpy(bytes.data() + 4, &value, 4);
    return bytes;
}

class CAD_DocFileTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        KtIni::SetString(kNativeExtension, "vzd");
        m_previousServices = KtSetFileServices(&services);
        host.filters = { &native, &other, &exporter };
        m_previousHost = KtSetDocHost(&host);
    }
    void TearDown() override
    {
        KtSetDocHost(m_previousHost);
        KtSetFileServices(m_previousServices);
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    KtDocFileInfo record(const std::string& name, int32_t filter, PfFile& file)
    {
        KtDocFileInfo info;
        info.path = m_folder + "/" + name;
        info.filter = filter;
        info.file = &file;
        return info;
    }

    FakeFilter native{ "native", kNativeMark, kFilterReads | kFilterWrites | kFilterByExtension, true };
    FakeFilter other{ "other", kOtherMark, kFilterReads | kFilterByExtension, false };
    FakeFilter exporter{ "export", kOtherMark, kFilterWrites, true };
    FakeServices services;
    FakeHost host;
    FakeDrawing drawing;
    KtFileServices* m_previousServices = nullptr;
    KtDocHost* m_previousHost = nullptr;
};

TEST_F(CAD_DocFileTest, ANativeDrawingReadsThroughItsFilter)
{
    PfMemFile file(FileOf(kNativeMark, 42));
    KtDocFileInfo info = record("plan.vzd", 0, file);
    EXPECT_EQ(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
    EXPECT_EQ(native.value, 42);
    EXPECT_EQ(info.filter, 0);
    EXPECT_EQ(info.sourceFilter, 0);
    EXPECT_EQ(std::string(info.path), m_folder + "/plan.vzd");
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(m_out.progress.front().rfind("begin Opening: " + m_folder + "/plan.vzd", 0), 0u) << m_out.progress.front();
    EXPECT_EQ(m_out.progress.back(), "end");
}

// The record keeps the format version the reader found, which the drawing
// reads for the rules of older files.
TEST_F(CAD_DocFileTest, TheRecordKeepsTheVersionTheReaderFound)
{
    for (uint16_t found : {uint16_t(401), uint16_t(413)}) {
        SCOPED_TRACE(found);
        native.versionFound = found;
        PfMemFile file(FileOf(kNativeMark, 7));
        KtDocFileInfo info = record("plan.vzd", 0, file);
        EXPECT_EQ(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
        EXPECT_EQ(info.version, found);
    }
}

TEST_F(CAD_DocFileTest, ARenamedNativeDrawingOpensAtTheSecondAttempt)
{
    // A native file whose record names another importer's filter (as its
    // old name's extension chose it): the present extension's filter reads it.
    PfMemFile file(FileOf(kNativeMark, 7));
    KtDocFileInfo info = record("plan.vzd", 1, file);
    EXPECT_EQ(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
    EXPECT_EQ(native.value, 7);
    EXPECT_EQ(other.imports, 0);
    EXPECT_EQ(info.filter, 0);
    EXPECT_EQ(host.confirmations, 0);
}

TEST_F(CAD_DocFileTest, AForeignFileWithoutWriterBecomesNative)
{
    // "DefaultToNative" 5: flag 4 converts what the filter cannot write.
    PfMemFile file(FileOf(kOtherMark, 3));
    KtDocFileInfo info = record("garden.oth", 1, file);
    info.flags = kDocReadOnly;
    ASSERT_EQ(KtIni::GetIndex(kDefaultToNative), 5);
    EXPECT_EQ(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
    EXPECT_EQ(other.value, 3);
    EXPECT_EQ(info.sourceFilter, 1);
    EXPECT_EQ(info.filter, 0);
    EXPECT_EQ(std::string(info.path), m_folder + "/garden.VZD");
    EXPECT_TRUE(info.flags & kDocConverted);
    EXPECT_FALSE(info.flags & kDocReadOnly);
    EXPECT_EQ(host.remaps, (std::vector<std::string>{ m_folder + "/garden.oth>" + m_folder + "/garden.VZD" }));
    KtFileInfo recent[8];
    CAD_DocRecentRead(recent, 8);
    EXPECT_EQ(std::string(recent[0].path), m_folder + "/garden.oth");
}

TEST_F(CAD_DocFileTest, AForeignFileStaysForeignWhenTheSettingSaysSo)
{
    KtIni::SetIndex(kDefaultToNative, 1);
    PfMemFile file(FileOf(kOtherMark, 3));
    KtDocFileInfo info = record("garden.oth", 1, file);
    EXPECT_EQ(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
    EXPECT_EQ(info.filter, 1);
    EXPECT_EQ(info.sourceFilter, 1);
    EXPECT_EQ(std::string(info.path), m_folder + "/garden.oth");
}

TEST_F(CAD_DocFileTest, AFileNoFilterRecognisesIsReportedOnce)
{
    PfMemFile file(std::vector<uint8_t>{ 'j', 'u', 'n', 'k', 0, 0, 0, 0 });
    KtDocFileInfo info = record("junk.vzd", 0, file);
    const KtStatus status = CAD_DocReadFile(drawing, info);
    EXPECT_NE(status, KT_STATUS_OK);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "Can't read native file " + m_folder + "/junk.vzd.");
    EXPECT_TRUE(host.readErrorReported);
    EXPECT_EQ(host.confirmations, 1); // declined
    EXPECT_EQ(native.imports, 0);
}

TEST_F(CAD_DocFileTest, TheFileTypeDialogChoosesTheThirdAttempt)
{
    PfMemFile file(FileOf(kOtherMark, 9));
    KtDocFileInfo info = record("garden.vzd", 0, file);
    host.confirmTo = 1;
    EXPECT_EQ(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
    EXPECT_EQ(other.value, 9);
    EXPECT_EQ(info.sourceFilter, 1);
    // The landscape program never asks for its filter 29.
    PfMemFile junk(FileOf(0, 0));
    KtDocFileInfo landscape = record("x.vzd", 29, junk);
    host.landscape = true;
    host.confirmations = 0;
    CAD_DocReadFile(drawing, landscape);
    EXPECT_EQ(host.confirmations, 0);
}

TEST_F(CAD_DocFileTest, SilentReadFailuresShowNothing)
{
    host.silent = true;
    PfMemFile file(FileOf(0, 0));
    KtDocFileInfo info = record("junk.vzd", 0, file);
    EXPECT_EQ(CAD_DocReadFile(drawing, info), kDocFailedSilently);
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_FALSE(drawing.modified);
}

TEST_F(CAD_DocFileTest, AReaderExceptionIsShownUnderOpenOnceAndTheReadFails)
{
    // The reader's own words are the one message: no "Can't read" after it,
    // and no other filter is asked.
    native.throwOnImport = true;
    PfMemFile file(FileOf(kNativeMark, 1));
    KtDocFileInfo info = record("plan.vzd", 0, file);
    EXPECT_NE(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].caption, "Open");
    EXPECT_EQ(host.confirmations, 0);
    EXPECT_TRUE(host.readErrorReported);
}

TEST_F(CAD_DocFileTest, MergeIsOneUndoStepAndSilentForUnknownFiles)
{
    PfMemFile file(FileOf(kNativeMark, 5));
    KtDocFileInfo info = record("part.vzd", 0, file);
    EXPECT_EQ(CAD_DocMergeFile(drawing, info, nullptr), KT_STATUS_OK);
    EXPECT_EQ(native.value, 5);
    EXPECT_EQ(drawing.undo, (std::vector<std::string>{ "begin 113", "end" }));
    EXPECT_EQ(m_out.progress.front().rfind("begin Merging " + m_folder + "/part.vzd", 0), 0u);

    // A file the filter does not recognise: nothing changes, nothing shows.
    drawing.undo.clear();
    m_out.Clear();
    PfMemFile junk(FileOf(kOtherMark, 5));
    KtDocFileInfo unknown = record("part.vzd", 0, junk);
    EXPECT_EQ(CAD_DocMergeFile(drawing, unknown, nullptr), KT_STATUS_OK);
    EXPECT_TRUE(drawing.undo.empty());
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(native.imports, 1);
}

TEST_F(CAD_DocFileTest, AFailedMergeIsReportedOnlyOnce)
{
    native.throwOnImport = true;
    PfMemFile file(FileOf(kNativeMark, 5));
    KtDocFileInfo info = record("part.vzd", 0, file);
    EXPECT_NE(CAD_DocMergeFile(drawing, info, nullptr), KT_STATUS_OK);
    ASSERT_EQ(m_out.boxes.size(), 2u);
    EXPECT_EQ(m_out.boxes[0].caption, "Merge");
    m_out.Clear();
    PfMemFile again(FileOf(kNativeMark, 5));
    KtDocFileInfo second = record("part.vzd", 0, again);
    EXPECT_EQ(CAD_DocMergeFile(drawing, second, nullptr), KT_STATUS_OK);
    EXPECT_EQ(m_out.boxes.size(), 1u); // only the exception, not 8705 again
}

TEST_F(CAD_DocFileTest, WriteAndReadBack)
{
    native.value = 1234;
    PfMemFile file;
    KtDocFileInfo info = record("plan.vzd", 0, file);
    EXPECT_EQ(CAD_DocWriteFile(drawing, info), KT_STATUS_OK);
    native.value = 0;
    PfMemFile back(file.GetData());
    KtDocFileInfo read = record("plan.vzd", 0, back);
    EXPECT_EQ(CAD_DocReadFile(drawing, read), KT_STATUS_OK);
    EXPECT_EQ(native.value, 1234);
}

TEST_F(CAD_DocFileTest, AnExportOnlyTypeLeavesTheDocumentModified)
{
    PfMemFile file;
    KtDocFileInfo info = record("plan.exp", 2, file);
    drawing.modified = false;
    EXPECT_EQ(CAD_DocWriteFile(drawing, info), KT_STATUS_OK);
    EXPECT_TRUE(drawing.modified);
    EXPECT_EQ(info.filter, 2);
}

TEST_F(CAD_DocFileTest, AForeignSaveBecomesNativeWhenTheSettingSaysSo)
{
    KtIni::SetIndex(kDefaultToNative, 2);
    PfMemFile file;
    KtDocFileInfo info = record("plan.exp", 2, file);
    EXPECT_EQ(CAD_DocWriteFile(drawing, info), KT_STATUS_OK);
    EXPECT_EQ(info.filter, 0);
    EXPECT_EQ(std::string(info.path), m_folder + "/plan.VZD");
    EXPECT_TRUE(info.flags & kDocConverted);
}

// 99 folders of ten characters (15 bytes: "ä" takes two, "花" and "園"
// three) and a ten-character name: 1000 characters, 1495 bytes.
std::string LongPath(const std::string& name)
{
    std::string path;
    for (int i = 0; i < 99; ++i)
        path += "/gärten-花園";
    return path + "/" + name;
}

TEST_F(CAD_DocFileTest, ALongPathOpensMergesAndSavesWhole)
{
    const std::string plan = LongPath("plan1.vzd");
    ASSERT_EQ(plan.size(), 1495u);
    PfMemFile file(FileOf(kNativeMark, 9));
    KtDocFileInfo info = record("", 0, file);
    info.path = plan;
    EXPECT_EQ(CAD_DocReadFile(drawing, info), KT_STATUS_OK);
    EXPECT_EQ(native.value, 9);
    EXPECT_EQ(info.path, plan);
    EXPECT_EQ(m_out.progress.front(), "begin Opening: " + plan + " of 0");

    m_out.Clear();
    PfMemFile part(FileOf(kNativeMark, 4));
    KtDocFileInfo merged = record("", 0, part);
    merged.path = plan;
    EXPECT_EQ(CAD_DocMergeFile(drawing, merged, nullptr), KT_STATUS_OK);
    EXPECT_EQ(m_out.progress.front().rfind("begin Merging " + plan, 0), 0u);

    // A foreign file becomes native under its new name; the list keeps the old one.
    const std::string garden = LongPath("gard1.oth");
    PfMemFile foreign(FileOf(kOtherMark, 3));
    KtDocFileInfo opened = record("", 1, foreign);
    opened.path = garden;
    EXPECT_EQ(CAD_DocReadFile(drawing, opened), KT_STATUS_OK);
    EXPECT_EQ(opened.path, LongPath("gard1.VZD"));
    EXPECT_EQ(host.remaps, (std::vector<std::string>{ garden + ">" + LongPath("gard1.VZD") }));
    KtFileInfo recent[8];
    CAD_DocRecentRead(recent, 8);
    EXPECT_EQ(recent[0].path, garden);

    // A save under a foreign type takes the native name, whole.
    KtIni::SetIndex(kDefaultToNative, 2);
    PfMemFile saved;
    KtDocFileInfo written = record("", 2, saved);
    written.path = LongPath("plan1.exp");
    EXPECT_EQ(CAD_DocWriteFile(drawing, written), KT_STATUS_OK);
    EXPECT_EQ(written.path, LongPath("plan1.VZD"));
}

struct WriteFailure {
    const char* name;
    Throw kind;
    const char* caption; // of the exception's own box; null: none
};

class CAD_DocWriteFailure : public CAD_DocFileTest, public ::testing::WithParamInterface<WriteFailure> {};

TEST_P(CAD_DocWriteFailure, ReachesTheUserAndTheCaller)
{
    const WriteFailure& c = GetParam();
    native.throwOnExport = c.kind;
    PfMemFile file;
    KtDocFileInfo info = record("plan.vzd", 0, file);
    bool thrown = false;
    try {
        CAD_DocWriteFile(drawing, info);
    } catch (const PfFileException& error) {
        thrown = true;
        if (c.kind == Throw::Other) {
            EXPECT_STREQ(error.what(), "Unable to write to file.");
        }
    } catch (const PfArchiveError&) {
        thrown = c.kind == Throw::Archive;
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(info.flags & kDocReadOnly);
    ASSERT_GE(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text.rfind("Problem writing file; please report the information in parentheses to "
                                        "technical support (",
                  0),
        0u)
        << m_out.boxes[0].text;
    if (c.caption) {
        ASSERT_EQ(m_out.boxes.size(), 2u);
        EXPECT_EQ(m_out.boxes[1].caption, c.caption);
    } else {
        EXPECT_EQ(m_out.boxes.size(), 1u);
    }

    // Silent: nothing shown, nothing thrown, and the failure is the answer.
    m_out.Clear();
    host.silent = true;
    PfMemFile again;
    KtDocFileInfo silent = record("plan.vzd", 0, again);
    EXPECT_EQ(CAD_DocWriteFile(drawing, silent), kDocFailedSilently);
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_TRUE(silent.flags & kDocReadOnly);
}

TEST_F(CAD_DocFileTest, AFailureItsWriterExplainedIsThrownOnWithoutABoxOfItsOwn)
{
    native.throwOnExport = Throw::Explained;
    PfMemFile file;
    KtDocFileInfo info = record("plan.vzd", 0, file);
    std::string reason;
    try {
        CAD_DocWriteFile(drawing, info);
    } catch (const KtDocWriterFailure& error) {
        reason = error.what();
    }
    // The caller tells the reason; the save itself shows nothing.
    EXPECT_EQ(reason, "the writer says why");
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_TRUE(info.flags & kDocReadOnly);
    host.silent = true;
    PfMemFile again;
    KtDocFileInfo silent = record("plan.vzd", 0, again);
    EXPECT_EQ(CAD_DocWriteFile(drawing, silent), kDocFailedSilently);
    EXPECT_TRUE(m_out.boxes.empty());
}

const WriteFailure kWriteFailures[] = {
    { "archive", Throw::Archive, "Save" },
    { "file", Throw::File, "Save" },
    { "other", Throw::Other, nullptr },
};

INSTANTIATE_TEST_SUITE_P(Cases, CAD_DocWriteFailure, ::testing::ValuesIn(kWriteFailures),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CAD_DocFileTest, WithoutAFilterNothingHappens)
{
    PfMemFile file(FileOf(kNativeMark, 1));
    KtDocFileInfo info = record("plan.vzd", kNoFilter, file);
    EXPECT_EQ(CAD_DocWriteFile(drawing, info), KT_STATUS_OK);
    EXPECT_EQ(CAD_DocMergeFile(drawing, info, nullptr), KT_STATUS_OK);
    EXPECT_EQ(file.GetLength(), 8u);
    KtDocFileInfo big = record("plan.vzd", 70000, file);
    EXPECT_EQ(CAD_DocWriteFile(drawing, big), KT_STATUS_OK);
}

} // namespace
