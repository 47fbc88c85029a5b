// The drawing document and its file: what each kind of file hand-out is for,
// what giving it back does to the path and the lock in every case and every
// abort, the read-only offer when another program keeps the file, the save
// refused over a drawing another program has open, the lock that holds the
// new file of a save from its first moment, the auto-save
// clock and copy, the mail copy, the server items' names and paths of any
// length.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "base/hv/HvFile.h"
#include "core/app/KtApp.h"
#include "core/commands/KtCmd.h"
#include "core/commands/KtCmdStack.h"
#include "core/document/KtDwg.h"
#include "core/document/KtDwgHost.h"
#include "core/document/KtFilterCAD.h"
#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/render/KtView.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIniTable.h"
#include "core/stream/KtCFile.h"
#include "core/stream/KtFileException.h"
#include "core/tables/KtFilterObject.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblScene.h"
#include "core/util/KtAppCommands.h"
#include "core/views/KtDoc.h"
#include "core/views/KtMDIFrame.h"
#include "core/views/KtViewsState.h"
#include "geometry/primitives/KtGeBox.h"
#include "tests/support/platform/PfTestFileSizeLimit.h"
#include "tests/support/platform/PfTestKilledChild.h"

namespace {

std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Another program's try to lock the file for writing: true when it got it
// (and let go at once).
bool OthersCanLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool got = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return got;
}

// The file a descriptor is open on is the file at path now.
bool SameInode(int fd, const std::string& path)
{
    struct stat a {}, b {};
    return fd >= 0 && ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_ino == b.st_ino
        && a.st_dev == b.st_dev;
}

// The names a folder holds, sorted, hidden ones too.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Another program that has the drawing at path open: a process of its own
// that holds the file's lock as the program does (open for reading and
// writing, locked for writing) until this object goes.
class OtherProgramHolding {
public:
    explicit OtherProgramHolding(const std::string& path)
    {
        int ready[2] = {-1, -1};
        int hold[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(hold) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            const char answer = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &answer, 1);
            char c = 0;
            (void)!::read(hold[0], &c, 1); // until the test lets go
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        m_hold = hold[1];
        char answer = 0;
        m_holding = m_pid > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~OtherProgramHolding()
    {
        if (m_hold >= 0)
            ::close(m_hold);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    OtherProgramHolding(const OtherProgramHolding&) = delete;
    OtherProgramHolding& operator=(const OtherProgramHolding&) = delete;

    bool Holding() const { return m_holding; }

private:
    pid_t m_pid = -1;
    int m_hold = -1;
    bool m_holding = false;
};

// The capabilities the test gives the native filter's descriptor; the
// fixture's tables make it with these.
uint32_t g_nativeCapabilities = kFilterCanImport | kFilterCanExport;

// The id of a second drawing type, whose writer the save test breaks.
constexpr int32_t kBrokenFilter = 1;

KtFilterObject* TestFilterFactory(int id)
{
    if (id == kBrokenFilter) {
        static const KtFilterRow broken{kBrokenFilter, "KtFilter_Broken", "Broken drawing", kFileClassDrawing,
            kFilterCanImport | kFilterCanExport, "VDB", true, true, "broken"};
        return new KtFilterObject(kBrokenFilter, broken);
    }
    if (id != 0)
        return nullptr;
    static const KtFilterRow row{0, "KtFilter_Test", "Test drawing", kFileClassDrawing, 0, "VDN", true, true, "test"};
    KtFilterRow mine = row;
    mine.capabilities = g_nativeCapabilities;
    return new KtFilterObject(0, mine);
}

class KtDocFileTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        m_factoryBefore = KtApp::SetFilterFactory(&TestFilterFactory);
        KtDwgFileFixture::SetUp();
        KtIni::ResetToDefaults();
        KtViews().readOnlyOpen = false;
        KtViews().currentFilter = kNoFilter;
    }
    void TearDown() override
    {
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
        KtApp::SetFilterFactory(m_factoryBefore);
        g_nativeCapabilities = kFilterCanImport | kFilterCanExport;
        KtViews().readOnlyOpen = false;
        KtViews().currentFilter = kNoFilter;
    }
    // A native file of n lines at path.
    std::string WriteLines(const std::string& path, int n)
    {
        auto dwg = NewDrawing();
        for (int i = 0; i < n; ++i)
            dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 5, 0)));
        const Bytes bytes = Save(*dwg);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    std::string Lines(const std::string& name, int n) { return WriteLines(m_folder + "/" + name, n); }
    // The count of lines a fresh read of path finds, read-only beside any lock.
    size_t LinesIn(const std::string& path)
    {
        KtDoc reader(nullptr);
        if (!reader.OnOpenDocument(path.c_str(), 1))
            return size_t(-1);
        return reader.GetDwg()->GetListMain()->GetCount();
    }
    void AddLine(KtDoc& doc)
    {
        doc.GetDwg()->GetListMain()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(7, 7, 0)));
        doc.SetModifiedFlag(true);
    }

    KtApp::FilterFactory m_factoryBefore = nullptr;
};

TEST_F(KtDocFileTest, AnOpenedDrawingKeepsItsFileLockedUntilItCloses)
{
    const std::string path = Lines("garden.vdn", 2);
    EXPECT_TRUE(OthersCanLock(path));
    auto doc = std::make_unique<KtDoc>(nullptr);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_TRUE(SameInode(doc->LockHandle(), path));
    EXPECT_FALSE(OthersCanLock(path));
    doc->OnCloseDocument();
    EXPECT_EQ(doc->LockHandle(), -1);
    EXPECT_TRUE(OthersCanLock(path));
}

// Every kind of hand-out, named by the mode it keeps for the give-back.
struct ModeCase {
    const char* name;
    uint32_t capabilities; // of the native filter
    bool readOnly;         // the next open is read-only
    bool openFirst;        // the document has the file open (and locked)
    bool otherFile;        // the save goes to another file
    bool copy;             // a copy for mail
    uint32_t openFlags;
    uint32_t mode;
};

class KtDocFileModeTest : public KtDocFileTest, public ::testing::WithParamInterface<ModeCase> {};

constexpr uint32_t kBoth = kFilterCanImport | kFilterCanExport;
constexpr uint32_t kReadOpen = kDocOpenRead | kDocOpenShareDenyWrite;
constexpr uint32_t kSaveOpen = kDocOpenCreate | kDocOpenWrite;

const ModeCase kModeCases[] = {
    {"Reading", kBoth, false, false, false, false, kReadOpen, kDocFileRead},
    {"ReadingReadOnly", kBoth, true, false, false, false, kReadOpen, kDocFileRead | kDocFileReadOnly},
    {"SavingOverTheOwnFile", kBoth, false, true, false, false, kSaveOpen, kDocFileOwn},
    {"SavingToAnotherFile", kBoth, false, true, true, false, kSaveOpen, kDocFileOther},
    {"SavingANewDrawing", kBoth, false, false, true, false, kSaveOpen, kDocFileOther},
    {"SavingAMailCopy", kBoth, false, true, true, true, kSaveOpen, kDocFileMail},
    {"AFilterWritingByName", kBoth | kFilterWritesByName, false, true, true, false, kSaveOpen, kDocFileByName},
    {"AFilterKeepingNoLock", kBoth | kFilterNoLock, false, false, false, false, kReadOpen, kDocFileNoLock},
};

TEST_P(KtDocFileModeTest, TheHandOutKeepsWhatItIsForAndAnAbortRestoresPathAndLock)
{
    const ModeCase& c = GetParam();
    g_nativeCapabilities = c.capabilities;
    m_tables.reset();
    m_tables = KtTablesInitTables(); // the filter descriptor with those capabilities
    const std::string own = Lines("own.vdn", 1);
    const std::string other = m_folder + "/other.vdn";
    KtDoc doc(nullptr);
    ASSERT_TRUE(c.openFirst ? doc.OnOpenDocument(own) : doc.OnNewDocument());
    KtDwgFileInfo& info = doc.GetDwg()->FileInfo();
    if (c.copy)
        info.flags |= kFileCopy;
    const std::string pathBefore = info.path;
    const int lockBefore = info.lockHandle;
    KtViews().readOnlyOpen = c.readOnly;
    const std::string target = c.openFlags == kReadOpen ? own : (c.otherFile ? other : own);
    KtCFile* file = doc.GetFile(target, c.openFlags);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(doc.FileMode(), c.mode);
    doc.ReleaseFile(file, true);
    EXPECT_EQ(info.path, pathBefore);
    if (c.mode == kDocFileByName) {
        // The filter writing by name was handed the file without the lock;
        // the abort takes it again on the previous file.
        EXPECT_TRUE(SameInode(info.lockHandle, own));
    } else {
        EXPECT_EQ(info.lockHandle, lockBefore);
    }
    EXPECT_EQ(OthersCanLock(own), !c.openFirst);
    EXPECT_FALSE(std::filesystem::exists(other));
}

INSTANTIATE_TEST_SUITE_P(Modes, KtDocFileModeTest, ::testing::ValuesIn(kModeCases),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(KtDocFileTest, AFileOthersKeepIsOfferedReadOnlyAndCancelOpensNothing)
{
    const std::string path = Lines("shared.vdn", 3);
    KtDoc first(nullptr);
    ASSERT_TRUE(first.OnOpenDocument(path));

    // Cancel: nothing opens, the box named the file.
    m_out.Clear();
    m_out.answer = PfMessageAnswer::Cancel;
    KtDoc refused(nullptr);
    std::string error;
    EXPECT_FALSE(refused.OnOpenDocument(path, &error));
    EXPECT_EQ(error, ""); // the user said no: nothing more is told
    EXPECT_EQ(refused.GetDwg(), nullptr);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "File " + path + " cannot be opened with Read/Write access. Open Read Only?");

    // OK: the drawing opens read-only and takes no lock of its own.
    m_out.Clear();
    m_out.answer = PfMessageAnswer::Ok;
    KtDoc second(nullptr);
    ASSERT_TRUE(second.OnOpenDocument(path));
    EXPECT_EQ(m_out.boxes.size(), 1u);
    EXPECT_TRUE(second.IsReadOnly());
    EXPECT_EQ(second.LockHandle(), -1);
    EXPECT_EQ(second.GetDwg()->GetListMain()->GetCount(), 3u);
    EXPECT_FALSE(KtViews().readOnlyOpen);

    // Its next save asks for a name, and the first program's file stays.
    const std::string before = ReadAll(path);
    AddLine(second);
    m_out.fileAnswer.clear();
    EXPECT_FALSE(second.DoFileSave());
    ASSERT_EQ(m_out.files.size(), 1u);
    EXPECT_EQ(ReadAll(path), before);
}

// The user who stops a reading is told so once, by the reader; the
// document adds no message that the file is no drawing.
TEST_F(KtDocFileTest, AReadingTheUserStopsIsToldOnceAndOpensNothing)
{
    const std::string path = Lines("stopped.vdn", 3);
    m_out.Clear();
    m_out.cancelAtStep = 0; // Escape at the first step
    KtDoc stopped(nullptr);
    std::string error;
    EXPECT_FALSE(stopped.OnOpenDocument(path, &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(stopped.GetDwg(), nullptr);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "User cancelled File Open of stopped.vdn.");

    // The next reading is not taken for told: its own failure has its words.
    m_out.Clear();
    m_out.cancelAtStep = -1;
    const std::string empty = m_folder + "/empty.vdn";
    std::ofstream(empty, std::ios::binary).write("", 0);
    KtDoc broken(nullptr);
    EXPECT_FALSE(broken.OnOpenDocument(empty, &error));
    EXPECT_TRUE(!error.empty() || !m_out.boxes.empty()) << "an unreadable file is not passed over in silence";
}

TEST_F(KtDocFileTest, ASaveOverTheOwnFileLocksTheNewFileAndKeepsOthersOutThroughout)
{
    const std::string path = Lines("terrace.vdn", 1);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_FALSE(doc.IsModified());
    // The lock is on the file now at the name, which holds the new drawing.
    EXPECT_TRUE(SameInode(doc.LockHandle(), path));
    EXPECT_FALSE(OthersCanLock(path));
    EXPECT_EQ(LinesIn(path), 2u);
    // Saving again goes over the locked file once more.
    AddLine(doc);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(SameInode(doc.LockHandle(), path));
    EXPECT_EQ(LinesIn(path), 3u);
}

TEST_F(KtDocFileTest, SavingUnderAnotherNameMovesTheLockToTheNewFile)
{
    const std::string path = Lines("bed.vdn", 1);
    const std::string renamed = m_folder + "/bed2.vdn";
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    ASSERT_TRUE(doc.DoSave(renamed));
    EXPECT_EQ(doc.GetPathName(), renamed);
    EXPECT_TRUE(OthersCanLock(path));
    EXPECT_FALSE(OthersCanLock(renamed));
    EXPECT_TRUE(SameInode(doc.LockHandle(), renamed));
}

// The recent drawings of the File menu: an opened drawing comes first, a
// drawing saved under another name comes first before it, and opening the
// second again moves it back to the top.
TEST_F(KtDocFileTest, OpenedAndSavedDrawingsComeFirstInTheRecentDrawings)
{
    // The filter catalogue the program installs: every filter reads.
    class ReadingFilters : public KtFileServices {
    public:
        int FilterCount() override { return 8; }
        bool GetFilter(int index, KtFilter& filter) override
        {
            if (index < 0 || index >= 8)
                return false;
            filter = KtFilter();
            filter.name = "cad";
            filter.flags = kFilterReads | kFilterWrites;
            filter.canImport = filter.canExport = true;
            return true;
        }
    } filters;
    struct Installed {
        KtFileServices* before;
        ~Installed() { KtSetFileServices(before); }
    } installed{KtSetFileServices(&filters)};
    const std::string bed = Lines("bed.vdn", 1);
    const std::string path = Lines("path.vdn", 1);
    const std::string renamed = m_folder + "/path2.vdn";
    {
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnOpenDocument(bed));
    }
    EXPECT_EQ(KtIni::GetString(kFile1), bed);
    {
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        AddLine(doc);
        ASSERT_TRUE(doc.DoSave(renamed));
    }
    EXPECT_EQ(KtIni::GetString(kFile1), renamed);
    EXPECT_EQ(KtIni::GetString(kFile1 + 1), path);
    EXPECT_EQ(KtIni::GetString(kFile1 + 2), bed);
    {
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnOpenDocument(bed));
    }
    EXPECT_EQ(KtIni::GetString(kFile1), bed);
    EXPECT_EQ(KtIni::GetString(kFile1 + 1), renamed);
    EXPECT_EQ(KtIni::GetString(kFile1 + 2), path);
    EXPECT_EQ(KtIni::GetString(kFile1 + 3), "");
}

std::string SharingText(const std::string& path)
{
    return "File " + path
        + " cannot be opened with Read/Write access. Another program has it open; the drawing was not saved.";
}

// Save As, and the save of a copy opened read-only, onto a drawing another
// program has open: refused with the sharing message, nothing written; once
// that program has let go, the same save replaces the file.
TEST_F(KtDocFileTest, ASaveOntoADrawingAnotherProgramHasOpenIsRefusedAndWritesNothing)
{
    const std::string shared = Lines("shared.vdn", 3);
    const std::string mine = Lines("mine.vdn", 1);
    const std::string before = ReadAll(shared);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(mine));
    AddLine(doc);
    {
        OtherProgramHolding other(shared);
        ASSERT_TRUE(other.Holding());
        KtDoc copy(nullptr);
        ASSERT_TRUE(copy.OnOpenDocument(shared.c_str(), 1)); // read-only, beside the other program
        AddLine(copy);
        const struct {
            const char* name;
            KtDoc* doc;
            std::string path;
        } cases[] = {{"Save As", &doc, mine}, {"the read-only copy", &copy, shared}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            m_out.Clear();
            EXPECT_FALSE(c.doc->DoSave(shared));
            ASSERT_EQ(m_out.boxes.size(), 1u);
            EXPECT_EQ(m_out.boxes[0].text, SharingText(shared));
            EXPECT_EQ(ReadAll(shared), before);
            EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"mine.vdn", "shared.vdn"}));
            EXPECT_EQ(c.doc->GetPathName(), c.path);
            EXPECT_TRUE(c.doc->IsModified());
        }
        // The refused save left the drawing its own file and lock.
        EXPECT_TRUE(SameInode(doc.LockHandle(), mine));
        // The file is not even handed out for writing.
        m_out.Clear();
        EXPECT_EQ(doc.GetFile(shared, kDocOpenCreate | kDocOpenWrite), nullptr);
        EXPECT_EQ(m_out.boxes.size(), 1u);
    }
    ASSERT_TRUE(doc.DoSave(shared));
    EXPECT_EQ(LinesIn(shared), 2u);
    EXPECT_TRUE(SameInode(doc.LockHandle(), shared));
}

// The other program opens the drawing while the save writes: the save is
// refused before its file takes the name.
TEST_F(KtDocFileTest, ADrawingAnotherProgramOpensWhileTheSaveWritesIsNotReplaced)
{
    const std::string shared = Lines("border.vdn", 2);
    const std::string mine = Lines("mine.vdn", 1);
    const std::string before = ReadAll(shared);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(mine));
    const int lock = doc.LockHandle();
    KtCFile* file = doc.GetFile(shared, kDocOpenCreate | kDocOpenWrite);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(doc.FileMode() & kDocFileKindMask, kDocFileOther);
    file->Write("not a drawing", 13);
    OtherProgramHolding other(shared);
    ASSERT_TRUE(other.Holding());
    std::string reason;
    try {
        doc.ReleaseFile(file, false);
    } catch (const KtFileException& e) {
        reason = e.GetReason();
    }
    EXPECT_EQ(reason, SharingText(shared));
    ASSERT_FALSE(reason.empty()) << "the save went through";
    doc.ReleaseFile(file, true);
    EXPECT_EQ(ReadAll(shared), before);
    EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"border.vdn", "mine.vdn"}));
    EXPECT_EQ(doc.LockHandle(), lock);
    EXPECT_TRUE(SameInode(lock, mine));
}

// The user's drawing saved by a program killed at any moment of the save:
// the file is the drawing before or after, whole, and once the program saves
// again nothing is left beside it.
TEST_F(KtDocFileTest, ADrawingSaveKilledAtAnyMomentLeavesAWholeFileAndNothingBesideItAfterTheNextSave)
{
    const std::string path = Lines("estate.vdn", 3000);
    const std::string before = ReadAll(path);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    // The program is this process's copy in a child: it saves and is killed.
    auto save = [&]() { return doc.DoFileSave(); };
    std::chrono::microseconds took{};
    ASSERT_TRUE(PfTestRunInChild(save, &took));
    const std::string after = ReadAll(path);
    ASSERT_EQ(LinesIn(path), 3001u);
    PfTestKillInChildAtRandom(save, took + took / 10, 20,
        [&]() { std::ofstream(path, std::ios::binary | std::ios::trunc).write(before.data(), long(before.size())); },
        [&]() {
            const std::string now = ReadAll(path);
            EXPECT_TRUE(now == before || now == after) << "the file is neither drawing, " << now.size() << " bytes";
        });
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(LinesIn(path), 3001u);
    EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"estate.vdn"});
}

TEST_F(KtDocFileTest, PathsLongerThanTheOldLimitOpenAndSave)
{
    std::string folder = m_folder;
    while (folder.size() < 300)
        folder += "/a-rather-long-folder-name-for-the-garden-plans";
    std::filesystem::create_directories(folder);
    const std::string path = WriteLines(folder + "/garden.vdn", 2);
    ASSERT_GT(path.size(), 260u);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.GetPathName(), path);
    AddLine(doc);
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_TRUE(SameInode(doc.LockHandle(), path));
}

// The auto-save clock: the AutoSaveTime minutes and the whole minutes since
// the last save.
struct ClockCase {
    const char* name;
    int32_t setting;
    std::chrono::seconds since;
    bool saves;
};

class KtDocAutoSaveTest : public KtDocFileTest, public ::testing::WithParamInterface<ClockCase> {};

const ClockCase kClockCases[] = {
    {"Off", 0, std::chrono::minutes(60), false},
    {"Negative", -1, std::chrono::minutes(60), false},
    {"TenMinutesOfTen", 10, std::chrono::seconds(10 * 60 + 59), false},
    {"ElevenMinutesOfTen", 10, std::chrono::minutes(11), true},
    {"LargestSetting", INT32_MAX, std::chrono::hours(24 * 365), false},
};

TEST_P(KtDocAutoSaveTest, TheCopyIsWrittenOnlyOnceMoreThanTheMinutesHavePassed)
{
    const ClockCase& c = GetParam();
    const std::string path = Lines("yard.vdn", 2);
    const std::string copy = m_folder + "/yard.AutoBackup.vdn";
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    KtIni::SetIndex(kAutoSaveTime, c.setting);
    doc.SetLastSaveTime(std::chrono::steady_clock::now() - c.since);
    doc.DoAutoSave();
    EXPECT_EQ(std::filesystem::exists(copy), c.saves);
    if (c.saves) {
        EXPECT_EQ(LinesIn(copy), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Clock, KtDocAutoSaveTest, ::testing::ValuesIn(kClockCases),
    [](const ::testing::TestParamInfo<ClockCase>& info) { return std::string(info.param.name); });

TEST_F(KtDocFileTest, TheAutoSaveLeavesTheLockPathFileAndStateOfTheUsersDrawing)
{
    const std::string path = Lines("orchard.vdn", 2);
    const std::string before = ReadAll(path);
    const std::string copy = m_folder + "/orchard.AutoBackup.vdn";
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    const int lock = doc.LockHandle();
    const KtDwgFileInfo info = doc.GetDwg()->FileInfo();
    AddLine(doc);
    KtIni::SetIndex(kAutoSaveTime, 10);
    doc.SetLastSaveTime(std::chrono::steady_clock::now() - std::chrono::minutes(11));
    doc.DoAutoSave();
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(LinesIn(copy), 3u);
    // The user's file: the same bytes, still locked by the same handle.
    EXPECT_EQ(ReadAll(path), before);
    EXPECT_EQ(doc.LockHandle(), lock);
    EXPECT_TRUE(SameInode(lock, path));
    EXPECT_FALSE(OthersCanLock(path));
    EXPECT_TRUE(OthersCanLock(copy));
    // The document: its name, its file information, still modified.
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetDwg()->FileInfo().path, info.path);
    EXPECT_EQ(doc.GetDwg()->FileInfo().flags, info.flags);
    EXPECT_EQ(doc.GetDwg()->FileInfo().filter, info.filter);
    EXPECT_TRUE(doc.IsModified());
    // The next save goes to the user's file as ever.
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(LinesIn(path), 3u);
}

TEST_F(KtDocFileTest, ACopyThatCannotBeWrittenChangesNothingAndSaysNothing)
{
    const std::string path = Lines("pond.vdn", 1);
    const std::string copy = m_folder + "/pond.AutoBackup.vdn";
    std::filesystem::create_directory(copy); // a folder is in the copy's place
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    KtIni::SetIndex(kAutoSaveTime, 1);
    const auto old = std::chrono::steady_clock::now() - std::chrono::minutes(5);
    doc.SetLastSaveTime(old);
    m_out.Clear();
    doc.DoAutoSave();
    EXPECT_TRUE(std::filesystem::is_directory(copy));
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(doc.LastSaveTime(), old); // the next tick tries again
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(OthersCanLock(path));
}

// An auto-save on a disk too full for the copy: no copy at all, or the
// previous copy as it was; never part of one, and no temporary file.
TEST_F(KtDocFileTest, AnAutoSaveOnAFullDiskLeavesThePreviousCopyOrNone)
{
    const std::string path = Lines("meadow.vdn", 400);
    const std::string copy = m_folder + "/meadow.AutoBackup.vdn";
    const auto size = std::filesystem::file_size(path);
    ASSERT_GT(size, 8192u);
    const struct {
        const char* name;
        int previousLines; // the copy there was; 0: none
    } cases[] = {{"no copy yet", 0}, {"a copy of an earlier auto-save", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(copy);
        if (c.previousLines > 0)
            WriteLines(copy, c.previousLines);
        const std::string previous = c.previousLines > 0 ? ReadAll(copy) : "";
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnOpenDocument(path));
        AddLine(doc);
        KtIni::SetIndex(kAutoSaveTime, 1);
        const auto old = std::chrono::steady_clock::now() - std::chrono::minutes(5);
        doc.SetLastSaveTime(old);
        m_out.Clear();
        {
            // Room for half the drawing.
            PfTestFileSizeLimit full(static_cast<rlim_t>(size / 2));
            doc.DoAutoSave();
        }
        if (c.previousLines > 0) {
            EXPECT_EQ(ReadAll(copy), previous);
            EXPECT_EQ(NamesIn(m_folder), (std::vector<std::string>{"meadow.AutoBackup.vdn", "meadow.vdn"}));
        } else {
            EXPECT_FALSE(std::filesystem::exists(copy)) << std::filesystem::file_size(copy) << " bytes of "
                                                        << size;
            EXPECT_EQ(NamesIn(m_folder), std::vector<std::string>{"meadow.vdn"});
        }
        EXPECT_TRUE(m_out.boxes.empty());
        EXPECT_EQ(doc.LastSaveTime(), old); // the next tick tries again
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(LinesIn(path), 400u);
    }
}

// The auto-save copy of a drawing only its owner may read is just as private.
TEST_F(KtDocFileTest, TheAutoSaveCopyKeepsThePermissionsOfTheUsersFile)
{
    const std::string path = Lines("private.vdn", 2);
    const std::string copy = m_folder + "/private.AutoBackup.vdn";
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    const mode_t mask = ::umask(022);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    KtIni::SetIndex(kAutoSaveTime, 1);
    doc.SetLastSaveTime(std::chrono::steady_clock::now() - std::chrono::minutes(5));
    doc.DoAutoSave();
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(copy.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(LinesIn(copy), 3u);
}

TEST_F(KtDocFileTest, ADrawingNeverSavedOrReadOnlyIsNeverAutoSaved)
{
    KtIni::SetIndex(kAutoSaveTime, 1);
    KtDoc fresh(nullptr);
    ASSERT_TRUE(fresh.OnNewDocument());
    AddLine(fresh);
    fresh.SetLastSaveTime(std::chrono::steady_clock::now() - std::chrono::minutes(5));
    fresh.DoAutoSave();
    EXPECT_TRUE(std::filesystem::is_empty(m_folder));

    const std::string path = Lines("hedge.vdn", 1);
    KtDoc readOnly(nullptr);
    ASSERT_TRUE(readOnly.OnOpenDocument(path.c_str(), 1));
    AddLine(readOnly);
    readOnly.SetLastSaveTime(std::chrono::steady_clock::now() - std::chrono::minutes(5));
    readOnly.DoAutoSave();
    EXPECT_FALSE(std::filesystem::exists(m_folder + "/hedge.AutoBackup.vdn"));
}

TEST_F(KtDocFileTest, TheMailCopyGoesToTheMailProgramAndTheDrawingKeepsItsFile)
{
    EXPECT_EQ(KtDoc::MailArguments("/run/user/1/m/Garden.vdn"),
        (std::vector<std::string>{"xdg-email", "--attach", "/run/user/1/m/Garden.vdn"}));
    // A mail program of the test's that writes down what it was given.
    const std::string bin = m_folder + "/bin";
    std::filesystem::create_directory(bin);
    const std::string heard = m_folder + "/heard.txt";
    {
        std::ofstream script(bin + "/xdg-email");
        // Written whole, then named: the test never reads half of it.
        script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << heard << ".part' && mv '" << heard << ".part' '" << heard
               << "'\n";
    }
    std::filesystem::permissions(bin + "/xdg-email", std::filesystem::perms::owner_all);
    const std::string pathBefore = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::string runtimeBefore = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    ::setenv("PATH", (bin + ":" + pathBefore).c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);

    const std::string path = Lines("Garden.vdn", 2);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    const int lock = doc.LockHandle();
    EXPECT_TRUE(doc.OnFileSendMail());
    for (int i = 0; i < 200 && !std::filesystem::exists(heard); ++i)
        ::usleep(10000);
    ::setenv("PATH", pathBefore.c_str(), 1);
    if (runtimeBefore.empty())
        ::unsetenv("XDG_RUNTIME_DIR");
    else
        ::setenv("XDG_RUNTIME_DIR", runtimeBefore.c_str(), 1);

    std::istringstream args(ReadAll(heard));
    // The drawing's title is the subject, its copy the one attachment.
    std::string subjectOption, subject, first, attachment;
    std::getline(args, subjectOption);
    std::getline(args, subject);
    std::getline(args, first);
    std::getline(args, attachment);
    EXPECT_EQ(subjectOption, "--subject");
    EXPECT_EQ(subject, "Garden.vdn");
    EXPECT_EQ(first, "--attach");
    EXPECT_EQ(attachment.substr(0, m_folder.size() + 14), m_folder + "/verdigo-mail-");
    EXPECT_EQ(attachment.substr(attachment.size() - 11), "/Garden.vdn");
    EXPECT_EQ(LinesIn(attachment), 3u);
    // The drawing still has its own file, lock, name and changes.
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.LockHandle(), lock);
    EXPECT_FALSE(OthersCanLock(path));
    EXPECT_TRUE(OthersCanLock(attachment));
    EXPECT_EQ(doc.GetDwg()->FileInfo().path, path);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(LinesIn(path), 2u);
}

TEST_F(KtDocFileTest, AServerItemIsTheExtentOrTheNextViewNameNoSceneHas)
{
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.CreateTransferServerItem(nullptr)->name, "%Extent");
    auto* scenes = dynamic_cast<KtTbl_SCENE*>(doc.GetDwg()->GetScenePtr());
    ASSERT_NE(scenes, nullptr);
    scenes->AddScene("OleView1", std::make_unique<KtScene>());
    const KtGeBox2d box(0, 0, 5, 5);
    EXPECT_EQ(doc.CreateTransferServerItem(&box)->name, "OleView2");
    EXPECT_EQ(doc.CreateTransferServerItem(&box)->name, "OleView3");
}

TEST_F(KtDocFileTest, OpeningAsATemplateKeepsNoFileAndNoLock)
{
    const std::string path = Lines("Standard.vdt", 2);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocAsTemplate(path.c_str()));
    EXPECT_EQ(doc.GetDwg()->GetListMain()->GetCount(), 2u);
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.LockHandle(), -1);
    EXPECT_TRUE(OthersCanLock(path));
}

// The program's folder holds the test's transmittal plug-in.
class PlugInApp : public KtApp {
public:
    HvFile AppPath(bool) override { return HvFile(std::string(KT_TEST_PLUGIN_FOLDER) + "/"); }
};

TEST_F(KtDocFileTest, TheTransmittalPlugInOfTheProgramsFolderGetsTheDrawingOnceItIsSaved)
{
    PlugInApp app;
    KtAppCommands* before = KtSetAppCommands(&app); // the program's application
    const std::string heard = m_folder + "/parcelo.txt";
    ::setenv("KT_TEST_PARCELO_LOG", heard.c_str(), 1);
    const std::string path = Lines("Garden.vdn", 1);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.OnActivateDoc(1, &doc, nullptr, 1);
    // Changed: the save comes first, and when it is cancelled the plug-in
    // is not called.
    AddLine(doc);
    m_out.fileAnswer.clear();
    doc.OnEMailWizard();
    EXPECT_EQ(m_out.files.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(heard));
    // Saved: the plug-in of the program's folder gets the active drawing.
    ASSERT_TRUE(doc.DoFileSave());
    doc.OnEMailWizard();
    ::unsetenv("KT_TEST_PARCELO_LOG");
    KtSetAppCommands(before);
    EXPECT_EQ(ReadAll(heard), "called with a drawing\n");
}

TEST_F(KtDocFileTest, ASaveOfARemoteDrawingThatCannotBeSentSaysSoAndStaysModified)
{
    KtApp app;
    KtAppCommands* before = KtSetAppCommands(&app);
    const std::string path = Lines("Remote.vdn", 1);
    app.MapRemoteToLocalFile("https://plans.example/Remote.vdn", path.c_str());
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    m_out.Clear();
    EXPECT_FALSE(doc.DoSave(path.c_str(), true));
    KtSetAppCommands(before);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "An error occured while uploading the file to the server");
    EXPECT_TRUE(doc.IsModified());
    // The local copy has the drawing as it was saved.
    EXPECT_EQ(LinesIn(path), 2u);
}

TEST_F(KtDocFileTest, ARemoteDrawingIsTitledByItsRemoteNameAndItsSaveAsksForAName)
{
    KtApp app;
    KtAppCommands* before = KtSetAppCommands(&app);
    const std::string path = Lines("download-4711.vdn", 1);
    const struct {
        std::string remote;
        bool whole; // the title is the remote name itself
    } cases[] = {
        {"https://plans.example/ann/Garden.vdn", true},
        {"https://plans.example/" + Repeat("projects/", 12) + "Garden.vdn", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remote);
        app.MapRemoteToLocalFile(c.remote.c_str(), path.c_str());
        {
            KtDoc doc(nullptr);
            ASSERT_TRUE(doc.OnOpenDocument(path));
            const std::string title = doc.GetTitle();
            if (c.whole) {
                EXPECT_EQ(title, c.remote);
            } else {
                EXPECT_LE(title.size(), 80u);
                // Middle folders give way to "/..".
                EXPECT_EQ(title.rfind("https:", 0), 0u) << title;
                EXPECT_NE(title.find("/.."), std::string::npos) << title;
                EXPECT_EQ(title.substr(title.size() - 11), "/Garden.vdn") << title;
            }
            EXPECT_EQ(doc.GetPathName(), path);
            // Its save asks where the drawing goes (cancelled here).
            AddLine(doc);
            m_out.files.clear();
            m_out.fileAnswer.clear();
            EXPECT_FALSE(doc.DoFileSave());
            EXPECT_EQ(m_out.files.size(), 1u);
        }
        // The copy stands for the remote file only while its drawing is open.
        std::string remote;
        EXPECT_FALSE(app.GetRemoteNameFromLocalName(path.c_str(), remote)) << remote;
    }
    KtSetAppCommands(before);
}

TEST_F(KtDocFileTest, ATemplateIsWrittenAsACopyAndOneThatCannotBeWrittenSaysSo)
{
    const std::string path = Lines("Garden.vdn", 1);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    const int lock = doc.LockHandle();
    ASSERT_GE(lock, 0);
    const std::string copy = m_folder + "/Standard.vdt";
    m_out.Clear();
    EXPECT_EQ(doc.SaveDocTemplate(copy.c_str()), 1);
    EXPECT_TRUE(m_out.boxes.empty());
    EXPECT_EQ(LinesIn(copy), 2u);
    // The document keeps its name, its file with the lock and its changes.
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), "Garden.vdn");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.LockHandle(), lock);
    EXPECT_FALSE(OthersCanLock(path));
    EXPECT_TRUE(OthersCanLock(copy));
    EXPECT_EQ(LinesIn(path), 1u);

    const std::string nowhere = m_folder + "/no/such/folder/Standard.vdt";
    EXPECT_EQ(doc.SaveDocTemplate(nowhere.c_str()), 1);
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "The drawing could not be saved to " + nowhere + ". The file on disk is unchanged.");
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.LockHandle(), lock);
}

// A native filter whose writer breaks down in the middle of a save.
class BrokenWriter : public KtFilter_CAD {
public:
    void ExportDrawing(KtSaveContext&) override { throw std::runtime_error("the writer broke down"); }
};

// The catalogue of the save test: the native reader, and the broken type.
class BrokenWriterHost : public KtDocHost {
public:
    KtDocFilter* Filter(int32_t index) override
    {
        return index == 0 ? &m_native : index == kBrokenFilter ? &m_broken : nullptr;
    }
    int32_t NativeFilter() override { return 0; }

private:
    KtFilter_CAD m_native;
    BrokenWriter m_broken;
};

TEST_F(KtDocFileTest, ASaveThatThrowsShowsTheWritersReasonInsteadOfTheGeneralBox)
{
    const std::string path = Lines("Garden.vdn", 1);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    AddLine(doc);
    const std::string copy = m_folder + "/Garden.vdb";
    BrokenWriterHost broken;
    KtDocHost* before = KtSetDocHost(&broken);
    m_out.Clear();
    KtViews().currentFilter = kBrokenFilter;
    const bool saved = doc.DoSave(copy);
    KtSetDocHost(before);
    EXPECT_FALSE(saved);
    // The writer's layer names the problem, the document the file it could
    // not write: "Unable to write to file." (string 8741), once.
    ASSERT_FALSE(m_out.boxes.empty());
    EXPECT_EQ(m_out.boxes.back().text, "Unable to write to file.");
    for (const auto& box : m_out.boxes)
        EXPECT_EQ(box.text.find("could not be saved"), std::string::npos) << box.text;
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(LinesIn(path), 1u);
    // A save that fails without a thrown reason still says so in general words.
    const std::string nowhere = m_folder + "/no/such/folder/Garden.vdn";
    m_out.Clear();
    EXPECT_FALSE(doc.DoSave(nowhere));
    ASSERT_EQ(m_out.boxes.size(), 1u);
    EXPECT_EQ(m_out.boxes[0].text, "The drawing could not be saved to " + nowhere + ". The file on disk is unchanged.");
}

// The bars' state updates, as the frame hands them on.
struct StateRecorder : KtFrameBars {
    std::vector<int> phases;
    void UpdateState(int phase) override { phases.push_back(phase); }
};

TEST_F(KtDocFileTest, TheBarsUpdateTheirStateWhenADrawingClosesAndWhenItGoes)
{
    const std::string path = Lines("Garden.vdn", 1);
    StateRecorder bars;
    KtSetFrameBars(&bars);
    auto doc = std::make_unique<KtDoc>(nullptr);
    ASSERT_TRUE(doc->OnOpenDocument(path));
    bars.phases.clear();
    doc->OnCloseDocument();
    EXPECT_EQ(bars.phases, std::vector<int>{0});
    doc.reset();
    EXPECT_EQ(bars.phases, (std::vector<int>{0, 0}));
    // A child drawing is no window of the user's: the bars are left alone.
    bars.phases.clear();
    auto child = std::make_unique<KtDoc>(nullptr, nullptr, kDwgChild);
    child->OnCloseDocument();
    child.reset();
    EXPECT_TRUE(bars.phases.empty());
    KtSetFrameBars(nullptr);
}

// A command that counts how often it shows its prompt.
class PromptCounter : public KtCmd {
public:
    void ShowMsg() override { ++prompts; }
    int prompts = 0;
};

// The program as the document sends it commands.
class SendingApp : public KtApp {
public:
    SendingApp() : m_before(KtSetAppCommands(this)) {}
    ~SendingApp() override { KtSetAppCommands(m_before); }
    long CommandSend(int id, int, long, unsigned int) override
    {
        sent.push_back(id);
        return 0;
    }
    std::vector<int> sent;

private:
    KtAppCommands* m_before;
};

TEST_F(KtDocFileTest, ADrawingGoingBackRestartsTheBaseCommandWhichShowsItsPromptAgain)
{
    const struct {
        const char* name;
        int running; // the id of the command running when the drawing goes back
        std::vector<int> sent;
        int prompts;
    } cases[] = {
        {"a drawing command", 900, {900}, 1},
        {"select and move, which works across drawings", 105, {}, 0},
        {"command 30, which works across drawings", 30, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SendingApp app;
        KtCmdStack stack;
        auto* command = new PromptCounter();
        ASSERT_TRUE(stack.Create(c.running, 0, command, 1, 0, 0));
        KtViews().stack = &stack;
        command->prompts = 0;
        KtDoc doc(nullptr);
        doc.OnActivateDoc(0, nullptr, &doc, 1);
        KtViews().stack = nullptr;
        EXPECT_EQ(app.sent, c.sent);
        EXPECT_EQ(command->prompts, c.prompts);
    }
}

TEST_F(KtDocFileTest, APipeOpenedReadOnlyIsRefusedAtOnce)
{
    const std::string fifo = m_folder + "/pipe.vdn";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> done{false};
    bool opened = true;
    std::thread reader([&] {
        KtDoc doc(nullptr);
        opened = doc.OnOpenDocument(fifo.c_str(), 1);
        done = true;
    });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool atOnce = done;
    if (!done) {
        // A writer that comes and goes lets a blocked reader go on.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    reader.join();
    EXPECT_TRUE(atOnce);
    EXPECT_FALSE(opened);
}

// A drawing host that keeps what a drawing coming forward asks of it.
class ActivationHost : public KtDwgHost {
public:
    void DestroySelectionSet(KtDwg& drawing, int slot) override { emptied.emplace_back(&drawing, slot); }
    void ClearStatusPanes() override { ++cleared; }
    std::vector<std::pair<KtDwg*, int>> emptied;
    int cleared = 0;
};

TEST_F(KtDocFileTest, ADrawingThatStartsAfreshHasNothingSelectedAndEmptyStatusPanes)
{
    const std::string path = Lines("Standard.vdt", 1);
    KtDoc doc(nullptr);
    ActivationHost host;
    KtDwgHost* before = KtDwgSetHost(&host);
    const bool opened = doc.OnOpenDocAsTemplate(path.c_str());
    KtDwgSetHost(before);
    ASSERT_TRUE(opened);
    ASSERT_FALSE(host.emptied.empty());
    EXPECT_EQ(host.emptied.back(), std::make_pair(doc.GetDwg(), 0));
    EXPECT_GE(host.cleared, 1);
}

TEST_F(KtDocFileTest, OpeningADrawingHandsTheProgramToTheUser)
{
    KtApp app;
    KtAppCommands* before = KtSetAppCommands(&app);
    const std::string path = Lines("Garden.vdn", 1);
    app.m_userControl = false;
    {
        KtDoc doc(nullptr);
        ASSERT_TRUE(doc.OnOpenDocument(path));
    }
    const bool handed = app.m_userControl;
    KtSetAppCommands(before);
    EXPECT_TRUE(handed);
}

TEST_F(KtDocFileTest, AnActivatedDrawingLooksItsColourNamesUpAfresh)
{
    const std::string path = Lines("Garden.vdn", 1);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    KtTbl* colours = doc.GetDwg()->GetColorPtr();
    ASSERT_NE(colours, nullptr);
    int row = 0;
    ASSERT_TRUE(colours->ParseRow(0, nullptr, colours->GetRowName(colours->GetDefault()).c_str(), &row));
    ASSERT_NE(colours->GetParseTreePtr(), nullptr);
    doc.OnActivateDoc(1, &doc, nullptr, 0);
    EXPECT_EQ(colours->GetParseTreePtr(), nullptr);
}

TEST_F(KtDocFileTest, ADrawingWhoseLockCannotBeTakenIsReadOnlyAndItsSaveAsksForAName)
{
    const std::string path = Lines("reader.vdn", 2);
    // Another program reads the file and keeps a shared lock on it.
    const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::flock(reader, LOCK_SH | LOCK_NB), 0);
    KtDoc doc(nullptr);
    m_out.Clear();
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(m_out.boxes.empty()); // reading beside another reader is no conflict
    EXPECT_TRUE(doc.IsReadOnly());
    EXPECT_EQ(doc.LockHandle(), -1);
    AddLine(doc);
    m_out.fileAnswer.clear();
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(m_out.files.size(), 1u);
    EXPECT_EQ(LinesIn(path), 2u);
    ::close(reader);
}

TEST_F(KtDocFileTest, NoOtherProgramGetsTheLockWhileTheDrawingIsSavedAgainAndAgain)
{
    const std::string path = Lines("busy.vdn", 1);
    KtDoc doc(nullptr);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Another program tries to take the file all the time the saves go on:
    // the name always stands for a file the document holds, the old one
    // until the new one takes its place locked.
    std::atomic<bool> saving{true};
    std::atomic<int> taken{0};
    std::thread other([&] {
        while (saving) {
            const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
            if (fd < 0)
                continue;
            // A lock on the file the name stood for a moment ago, which a
            // save has since replaced, holds nothing: only a lock on the file
            // the name stands for counts.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameInode(fd, path))
                ++taken;
            ::close(fd);
        }
    });
    int saved = 0;
    m_out.fileAnswer.clear(); // a save that asks for a name is cancelled
    for (; saved < 100; ++saved) {
        doc.SetModifiedFlag(true);
        if (!doc.DoFileSave())
            break;
    }
    saving = false;
    other.join();
    EXPECT_EQ(saved, 100);
    EXPECT_EQ(taken, 0);
    EXPECT_FALSE(doc.IsReadOnly());
    EXPECT_TRUE(SameInode(doc.LockHandle(), path));
}

TEST_F(KtDocFileTest, AFailedReadOrSaveIsReportedByItsReasonOrTheDrivesMessage)
{
    KtDoc doc(nullptr);
    const KtFileException reason(PfFileCause::Generic, -1, "/plans/Garden.vdn", "The file is damaged.");
    const PfFileException notReady(PfFileCause::HardIO, 21, "/media/disk/Garden.vdn", "not ready");
    const PfFileException other(PfFileCause::AccessDenied, EACCES, "/plans/Garden.vdn", "denied");
    const std::runtime_error unknown("?");
    // As the platform throws them for a drive without its medium and for a
    // device that went away.
    auto thrown = [](int error, const std::string& path) {
        try {
            PfFileException::ThrowErrno(error, path, "read");
        } catch (const PfFileException& e) {
            return e;
        }
        return PfFileException(PfFileCause::Generic, 0, path, "");
    };
    const PfFileException noMedium = thrown(ENOMEDIUM, "/media/disk/Garden.vdn");
    const PfFileException gone = thrown(ENXIO, "/media/stick/Garden.vdn");
    const struct {
        const std::exception* error;
        std::string path;
        std::string shown;
    } cases[] = {
        {&reason, "/plans/Garden.vdn", "The file is damaged."},
        {&notReady, "/media/disk/Garden.vdn", "Unable to access '/media/disk/Garden.vdn'.\nMake sure a disk is in the drive."},
        {&noMedium, "/media/disk/Garden.vdn", "Unable to access '/media/disk/Garden.vdn'.\nMake sure a disk is in the drive."},
        {&gone, "/media/stick/Garden.vdn", "Unable to access '/media/stick/Garden.vdn'.\nMake sure a disk is in the drive."},
        {&other, "/plans/Garden.vdn", "Failed to save document."},
        {&unknown, "/plans/Garden.vdn", "Failed to save document."},
    };
    for (const auto& c : cases) {
        m_out.Clear();
        doc.ReportSaveLoadException(c.path, c.error, true, "Failed to save document.");
        ASSERT_EQ(m_out.boxes.size(), 1u) << c.shown;
        EXPECT_EQ(m_out.boxes[0].text, c.shown);
    }
}

} // namespace
