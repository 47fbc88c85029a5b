// Recovery copies of the open drawings: when the timer writes them, what the
// list holds, when copy and entry go, fresh copies after a fatal error, and
// the start-up offer's Recover, Delete and Ignore.
#include "core/views/KtRecovery.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/settings/KtIni.h"
#include "core/views/CMfcView.h"
#include "core/views/KtDoc.h"
#include "core/views/KtDocTemplate.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

using namespace std::chrono_literals;

// The document list the tests work with. The using declaration makes Adopt callable from the
// fixture, which builds each document itself and then hands it over.
class DocTemplate : public KtDocTemplate {
public:
    DocTemplate() : KtDocTemplate(129, &CMfcView::classCMfcView, 0, 0, 0x4, 0, nullptr, kNoBar, "Plan", 0) {}
    using KtDocTemplate::Adopt;
};

// Each test starts the recovery service itself, because some must first put copies, lock files or
// a list into the folder, and some run the start-up offer with no service at all.
class KtRecoveryTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        KtIni::ResetToDefaults();
        // The folder is only named here, not created. A test that needs files in it beforehand
        // makes it, either directly or through WriteLines with a name below state/Recovery.
        m_recoveryFolder = m_folder + "/state/Recovery";
    }
    void TearDown() override
    {
        // The documents close while the service still runs, since closing a drawing is one of the
        // events that take its copy away. Stop is also reached by tests that never started the
        // service and by one that has already stopped it, so it must accept both.
        m_docs.CloseAllDocuments(false);
        KtRecovery::Stop();
        KtIni::ResetToDefaults();
        KtDwgFileFixture::TearDown();
    }
    // A native file of n lines in the test folder.
    std::string WriteLines(const std::string& name, int n)
    {
        auto dwg = NewDrawing();
        // Line i stands at x = i, so no two lines coincide, and n is the count LinesIn should
        // later find in the file.
        for (int i = 0; i < n; ++i)
            dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 5, 0)));
        const Bytes bytes = Save(*dwg);
        const std::string path = m_folder + "/" + name;
        // The name may carry folders, as in front/garden.vdn. Without the parent folder the stream
        // would not open, and the write would fail without a word.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    KtDoc* Open(const std::string& path)
    {
        auto doc = std::make_unique<KtDoc>(&m_docs, nullptr, 0);
        std::string error;
        // An expectation rather than an assertion, as a fatal assertion cannot be used in a
        // function that returns a value. After a failure the document is still adopted and the
        // test goes on.
        EXPECT_TRUE(doc->OnOpenDocument(path, &error)) << error;
        return m_docs.Adopt(std::move(doc), path);
    }
    KtDoc* NewDoc(const std::string& title)
    {
        auto doc = std::make_unique<KtDoc>(&m_docs, nullptr, 0);
        doc->SetTitle(title);
        EXPECT_TRUE(doc->OnNewDocument());
        // The empty path marks a drawing that has never been saved, in contrast to Open, which
        // passes the path of the file.
        return m_docs.Adopt(std::move(doc), "");
    }
    // A change the user makes: one more line.
    static void Change(KtDoc* doc)
    {
        doc->GetDwg()->GetListMain()->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(3, 3, 0)));
        // The line goes straight into the list, so the flag is set by hand. It may already be set
        // from an earlier change: the service must still notice the new one, so the flag alone
        // cannot tell it whether a copy is out of date.
        doc->SetModifiedFlag(true);
    }
    // Counts the lines by really loading the file, into a document that belongs to no template and
    // so does not join the open drawings. A file that cannot be read gives the largest size_t,
    // which no expected count equals, so it is not mistaken for an empty drawing.
    static size_t LinesIn(const std::string& path)
    {
        KtDoc copy(nullptr);
        std::string error;
        if (!copy.OnOpenDocument(path, &error))
            return size_t(-1);
        return copy.GetDwg()->GetListMain()->GetCount();
    }
    // Builds a new store for each call, so the tests compare what the folder holds and not what
    // the running service remembers.
    KtRecoveryList List() const { return KtRecoveryStore(m_recoveryFolder).Load(); }

    std::string m_recoveryFolder;
    DocTemplate m_docs;
};

// The time is passed in as an offset from t0, so the minute's limit is tested without waiting.
TEST_F(KtRecoveryTest, AChangedDrawingIsCopiedAtTheFirstTickThenAtMostOnceAMinute)
{
    KtRecovery* recovery = KtRecovery::Start(m_recoveryFolder);
    ASSERT_FALSE(recovery->SessionId().empty());
    KtDoc* doc = Open(WriteLines("patio.vdn", 2));
    const auto t0 = KtRecovery::Clock::now();
    EXPECT_EQ(recovery->WriteCopies(t0), 0); // unchanged: nothing to copy
    Change(doc);
    EXPECT_EQ(recovery->WriteCopies(t0), 1);
    const std::string copy = recovery->CopyOf(doc);
    EXPECT_EQ(LinesIn(copy), 3u);
    EXPECT_EQ(recovery->WriteCopies(t0 + 15s), 0); // no change since
    Change(doc);
    // This change is held back, not dropped: nothing more is changed before the call at 61
    // seconds, which must then write it.
    EXPECT_EQ(recovery->WriteCopies(t0 + 30s), 0); // changed, but within the minute
    EXPECT_EQ(LinesIn(copy), 3u);
    EXPECT_EQ(recovery->WriteCopies(t0 + 61s), 1);
    EXPECT_EQ(recovery->CopyOf(doc), copy); // the same copy, replaced
    EXPECT_EQ(LinesIn(copy), 4u);
    // The drawing's own file is as it was.
    EXPECT_EQ(LinesIn(m_folder + "/patio.vdn"), 2u);
    EXPECT_EQ(doc->GetPathName(), m_folder + "/patio.vdn");
    // Writing a copy must not clear the flag. The drawing would otherwise pass for saved while its
    // own file still has two lines and the drawing four.
    EXPECT_TRUE(doc->IsModified());

    const KtRecoveryList list = List();
    ASSERT_EQ(list.entries.size(), 1u);
    // Two copies were written but there is one entry, still number 1: a timed copy replaces the
    // earlier one and its entry instead of adding to the list.
    EXPECT_EQ(list.entries[0].number, 1);
    EXPECT_EQ(list.entries[0].file, copy);
    EXPECT_EQ(list.entries[0].document, m_folder + "/patio.vdn");
    EXPECT_EQ(list.entries[0].session, recovery->SessionId());
    EXPECT_EQ(list.entries[0].filter, KtDoc::NativeFilterId());
    EXPECT_EQ(list.count, 1);
}

TEST_F(KtRecoveryTest, ANeverSavedDrawingIsCopiedUnderItsTitleInTheNativeFormat)
{
    KtRecovery* recovery = KtRecovery::Start(m_recoveryFolder);
    KtDoc* doc = NewDoc("Untitled1");
    Change(doc);
    ASSERT_EQ(recovery->WriteCopies(KtRecovery::Clock::now()), 1);
    const std::string copy = recovery->CopyOf(doc);
    EXPECT_EQ(std::filesystem::path(copy).parent_path(), m_recoveryFolder);
    // Only the two ends of the name are checked, the title with its dot and the eight characters
    // of the ending. What stands between them is left open.
    const std::string name = std::filesystem::path(copy).filename();
    EXPECT_EQ(name.rfind("Untitled1.", 0), 0u) << name;
    EXPECT_EQ(name.substr(name.size() - 8), ".RCV.vdn");
    EXPECT_EQ(LinesIn(copy), 1u);
    const KtRecoveryList list = List();
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].document, "");
    EXPECT_EQ(list.entries[0].filter, KtDoc::NativeFilterId());
    struct stat st {};
    ASSERT_EQ(::stat(m_recoveryFolder.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, which must give access to the
    // owner alone, since the copies hold the user's drawings.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Both files are called garden.vdn, so a copy named after the title alone would overwrite the
// other. The differing line counts, 1 + 1 and 2 + 1, show that each copy holds its own drawing.
TEST_F(KtRecoveryTest, TwoDrawingsOfTheSameNameHaveCopiesOfTheirOwn)
{
    KtRecovery* recovery = KtRecovery::Start(m_recoveryFolder);
    KtDoc* front = Open(WriteLines("front/garden.vdn", 1));
    KtDoc* back = Open(WriteLines("back/garden.vdn", 2));
    Change(front);
    Change(back);
    ASSERT_EQ(recovery->WriteCopies(KtRecovery::Clock::now()), 2);
    EXPECT_NE(recovery->CopyOf(front), recovery->CopyOf(back));
    EXPECT_EQ(LinesIn(recovery->CopyOf(front)), 2u);
    EXPECT_EQ(LinesIn(recovery->CopyOf(back)), 3u);
    EXPECT_EQ(List().entries.size(), 2u);
}

TEST_F(KtRecoveryTest, ASaveOrACloseTakesTheCopyAndItsEntryAwayAndANormalEndTakesTheRest)
{
    KtRecovery* recovery = KtRecovery::Start(m_recoveryFolder);
    KtDoc* saved = Open(WriteLines("saved.vdn", 1));
    KtDoc* closed = Open(WriteLines("closed.vdn", 1));
    KtDoc* kept = NewDoc("Untitled2");
    for (KtDoc* doc : {saved, closed, kept})
        Change(doc);
    ASSERT_EQ(recovery->WriteCopies(KtRecovery::Clock::now()), 3);
    // The paths are fetched now because the service forgets a copy once it is removed, and neither
    // the closed document nor the stopped service may be asked later.
    const std::string savedCopy = recovery->CopyOf(saved);
    const std::string closedCopy = recovery->CopyOf(closed);
    const std::string keptCopy = recovery->CopyOf(kept);

    ASSERT_TRUE(saved->DoSave(m_folder + "/saved.vdn"));
    EXPECT_FALSE(std::filesystem::exists(savedCopy));
    EXPECT_EQ(LinesIn(m_folder + "/saved.vdn"), 2u);
    closed->OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(closedCopy));
    KtRecoveryList list = List();
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].file, keptCopy);

    // The third drawing is still open and modified here. Its copy goes all the same, so a normal
    // end leaves nothing to offer at the next start.
    KtRecovery::Stop();
    EXPECT_EQ(KtRecovery::Get(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(keptCopy));
    EXPECT_TRUE(List().entries.empty());
}

// Three kinds of lock file meet here: one of an ended session that no entry names, one of an ended
// session that an entry still names, and those of live sessions. Only the first kind may go.
TEST_F(KtRecoveryTest, TheLockFilesOfEndedSessionsWithoutEntriesGoAtTheStart)
{
    std::filesystem::create_directories(m_recoveryFolder);
    const std::string stale = KtRecoverySession::LockPath(m_recoveryFolder, "1-aa");
    const std::string listed = KtRecoverySession::LockPath(m_recoveryFolder, "2-bb");
    PfTestWriteFile(stale, "");
    PfTestWriteFile(listed, "");
    // This session has a lock file but no entry, so only its being alive protects the file. The
    // object must therefore exist before Start and outlast the checks.
    const KtRecoverySession running(m_recoveryFolder);
    KtRecoveryStore(m_recoveryFolder).Update([&](KtRecoveryList& list) {
        // The values are number, file, filter, document and session. The copy itself is never
        // created: the entry alone is enough to keep the lock file of 2-bb.
        list.entries.push_back({1, m_recoveryFolder + "/a.RCV.vdn", 0, "", "2-bb"});
        return true;
    });
    KtRecovery* recovery = KtRecovery::Start(m_recoveryFolder);
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(listed));
    EXPECT_TRUE(std::filesystem::exists(KtRecoverySession::LockPath(m_recoveryFolder, running.Id())));
    EXPECT_TRUE(std::filesystem::exists(KtRecoverySession::LockPath(m_recoveryFolder, recovery->SessionId())));
}

// Unlike the timed copies, these follow one another at once, without the minute's limit, and each
// gets a new file and a new entry.
TEST_F(KtRecoveryTest, TwoFatalErrorsAppendFreshCopiesAndKeepTheOlderOnes)
{
    KtRecovery* recovery = KtRecovery::Start(m_recoveryFolder);
    KtDoc* a = Open(WriteLines("a.vdn", 1));
    KtDoc* b = NewDoc("Untitled3");
    Open(WriteLines("unchanged.vdn", 1));
    Change(a);
    Change(b);
    std::string log;
    EXPECT_EQ(recovery->WriteFreshCopies(&log), 2);
    const std::string firstA = recovery->CopyOf(a);
    Change(a);
    // Two again, although only the first drawing changed in between: a modified drawing is copied
    // anew even when its last copy is up to date.
    EXPECT_EQ(recovery->WriteFreshCopies(&log), 2);
    EXPECT_NE(recovery->CopyOf(a), firstA);
    EXPECT_EQ(LinesIn(firstA), 2u); // the older good copy stands
    EXPECT_EQ(LinesIn(recovery->CopyOf(a)), 3u);
    const KtRecoveryList list = List();
    std::vector<int> numbers;
    for (const KtRecoveryEntry& entry : list.entries)
        numbers.push_back(entry.number);
    // Two drawings in two passes give four entries. The second pass goes on counting at 3, so the
    // entries of the first keep their numbers.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.count, 4);
    EXPECT_NE(log.find("   'unchanged.vdn' has not been modified.\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("   Saving 'Untitled3' ...Done\r\n"), std::string::npos) << log;
}

// ---- The offer at the next start ------------------------------------------------------

class KtRecoveryOfferTest : public KtRecoveryTest {
protected:
    // The list an ended session left: copies of a 1-line and a 2-line
    // drawing, and one of a program that still runs.
    void LeaveCopies()
    {
        // The names given to WriteLines are relative to the test folder, so state/Recovery here is
        // the same folder as m_recoveryFolder. The first copy has the .vdn ending and the second
        // has not; both must be offered and opened.
        m_first = WriteLines("state/Recovery/garden.0-dead.1.RCV.vdn", 1);
        m_second = WriteLines("state/Recovery/Untitled1.0-dead.2.RCV", 2);
        m_other = WriteLines("state/Recovery/other.RCV", 1);
        // Kept in a member so that the session lives as long as the test. If it ended earlier, the
        // third entry would count as left behind and be offered too.
        m_running = std::make_unique<KtRecoverySession>(m_recoveryFolder);
        KtRecoveryStore(m_recoveryFolder).Update([&](KtRecoveryList& list) {
            list.entries.push_back({1, m_first, KtDoc::NativeFilterId(), m_folder + "/garden.vdn", "0-dead"});
            list.entries.push_back({2, m_second, kRecoveryNativeFilter, "", "0-dead"});
            list.entries.push_back({3, m_other, 0, "", m_running->Id()});
            list.count = 3;
            return true;
        });
    }
    // Takes the place of the question to the user and of the opening of files, and records what it
    // was asked. The callbacks use the fixture's members, so the host must not outlive the test;
    // the answer is captured by value because the parameter is gone once Host returns.
    KtRecoveryOfferHost Host(int answer)
    {
        KtRecoveryOfferHost host;
        host.ask = [this, answer](const std::string& files, bool interrupted) {
            asked.push_back(files);
            askedInterrupted = interrupted;
            return answer;
        };
        // The return type is written out because the two return statements, nullptr and a document
        // pointer, would not deduce to one type. A null result reports a copy that did not open.
        host.open = [this](const KtRecoveryEntry& entry) -> KtDoc* {
            opened.push_back(entry.file);
            auto doc = std::make_unique<KtDoc>(&m_docs, nullptr, 0);
            std::string error;
            if (!doc->OnOpenDocument(entry.file, &error))
                return nullptr;
            return m_docs.Adopt(std::move(doc), entry.file);
        };
        return host;
    }
    // The raw text of the list, so that a comparison shows any change to the file and not only to
    // its entries.
    std::string ListText() const { return PfTestReadFile(m_recoveryFolder + "/RECOVER.INI"); }

    std::string m_first, m_second, m_other;
    std::unique_ptr<KtRecoverySession> m_running;
    std::vector<std::string> asked;
    bool askedInterrupted = false;
    std::vector<std::string> opened;
};

TEST_F(KtRecoveryOfferTest, OnlyTheCopiesOfEndedSessionsAreOffered)
{
    LeaveCopies();
    const std::vector<KtRecoveryEntry> offered = KtRecoveryOffered(KtRecoveryStore(m_recoveryFolder));
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].file, m_first);
    EXPECT_EQ(offered[1].file, m_second);
}

TEST_F(KtRecoveryOfferTest, IgnoreLeavesTheListAndTheCopiesAsTheyAre)
{
    LeaveCopies();
    const std::string before = ListText();
    EXPECT_FALSE(KtRecoveryOffer(KtRecoveryStore(m_recoveryFolder), Host(kRecoveryIgnore)));
    ASSERT_EQ(asked.size(), 1u);
    // All the copies are put in a single question, one path to a line, each ended by a newline.
    EXPECT_EQ(asked[0], m_first + "\n" + m_second + "\n");
    EXPECT_FALSE(askedInterrupted);
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(ListText(), before);
    EXPECT_TRUE(std::filesystem::exists(m_first));
    EXPECT_TRUE(std::filesystem::exists(m_second));
}

TEST_F(KtRecoveryOfferTest, DeleteDeletesTheOfferedCopiesAndTheirEntriesOnly)
{
    LeaveCopies();
    // An entry naming a file outside the folder loses its line; the file stays.
    const std::string outside = WriteLines("outside.vdn", 1);
    KtRecoveryStore(m_recoveryFolder).Update([&](KtRecoveryList& list) {
        // The path begins with the recovery folder's own text, but its two steps up lead to
        // outside.vdn in the test folder. Comparing the beginning of the path would take the file
        // for one of the copies.
        list.entries.push_back({4, m_recoveryFolder + "/../../outside.vdn", 0, "", ""});
        return true;
    });
    EXPECT_FALSE(KtRecoveryOffer(KtRecoveryStore(m_recoveryFolder), Host(kRecoveryDelete)));
    EXPECT_FALSE(std::filesystem::exists(m_first));
    EXPECT_FALSE(std::filesystem::exists(m_second));
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_TRUE(std::filesystem::exists(m_other));
    const KtRecoveryList list = List();
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].file, m_other); // the running program's entry stays
    EXPECT_FALSE(list.recovering);
}

TEST_F(KtRecoveryOfferTest, RecoverReloadsModifiedDrawingsWithoutAFileAndTheirEntriesGoWithThem)
{
    // The service must run here, because it is what removes a reloaded copy when its drawing is
    // saved or closed further down.
    KtRecovery::Start(m_recoveryFolder);
    LeaveCopies();
    EXPECT_TRUE(KtRecoveryOffer(KtRecoveryStore(m_recoveryFolder), Host(kRecoveryRecover)));
    EXPECT_EQ(opened, (std::vector<std::string>{m_first, m_second}));
    ASSERT_EQ(m_docs.GetDocCount(), 2);
    const std::vector<KtDoc*> docs = m_docs.GetDocuments();
    EXPECT_EQ(docs[0]->GetTitle(), "Recovery File: garden");
    EXPECT_EQ(docs[1]->GetTitle(), "Recovery File: Untitled1");
    for (KtDoc* doc : docs) {
        // A freshly loaded drawing would count as unchanged. It has to be marked modified, or it
        // could be closed without a question and its contents lost with the copy.
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(doc->GetPathName(), "");
        EXPECT_EQ(doc->GetDwg()->FileInfo().lockHandle, -1);
    }
    EXPECT_EQ(docs[1]->GetDwg()->GetListMain()->GetCount(), 2u);
    // The entries stay until their drawings are saved or discarded.
    KtRecoveryList list = List();
    EXPECT_FALSE(list.recovering);
    // Two entries of the reloaded drawings and the one of the running program. If this program
    // failed now, the copies would still be listed.
    EXPECT_EQ(list.entries.size(), 3u);
    // The two ways out are tried in turn: the first drawing is saved under a new name, the second
    // is closed unsaved. Either way copy and entry go.
    ASSERT_TRUE(docs[0]->DoSave(m_folder + "/garden-again.vdn"));
    EXPECT_FALSE(std::filesystem::exists(m_first));
    docs[1]->OnCloseDocument();
    EXPECT_FALSE(std::filesystem::exists(m_second));
    list = List();
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].file, m_other);
    EXPECT_EQ(LinesIn(m_folder + "/garden-again.vdn"), 1u);
}

TEST_F(KtRecoveryOfferTest, ACopyThatFailsToOpenStaysListedAndAnInterruptedReloadIsOfferedWithTheWarning)
{
    LeaveCopies();
    // The second copy is cut short; a third names a FIFO, a fourth nothing.
    std::filesystem::resize_file(m_second, 10);
    const std::string fifo = m_recoveryFolder + "/pipe.RCV";
    // Opening a FIFO for reading normally blocks until something opens it for writing, so a reload
    // that opened it like a plain file would hang at start-up.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    KtRecoveryStore(m_recoveryFolder).Update([&](KtRecoveryList& list) {
        // The mark of a reload that began and did not finish. It is what makes the question carry
        // the warning.
        list.recovering = true;
        list.entries.push_back({4, fifo, 0, "", ""});
        list.entries.push_back({5, m_recoveryFolder + "/gone.RCV", 0, "", ""});
        // This entry names the recovery folder itself, which exists but is not a file that can be
        // opened as a drawing.
        list.entries.push_back({6, m_recoveryFolder, 0, "", ""});
        return true;
    });
    bool reloaded = false;
    // The offer runs inside a helper that checks that it returns although nobody writes to the
    // FIFO. Its own result comes out through reloaded, which starts as false.
    EXPECT_TRUE(PfTestReturnsWhileFifoWaits(
        fifo, [&] { reloaded = KtRecoveryOffer(KtRecoveryStore(m_recoveryFolder), Host(kRecoveryRecover)); }));
    EXPECT_TRUE(askedInterrupted);
    EXPECT_TRUE(reloaded); // the first copy opened
    EXPECT_EQ(m_docs.GetDocCount(), 1);
    EXPECT_TRUE(std::filesystem::exists(m_second));
    const KtRecoveryList list = List();
    // The three entries of LeaveCopies and the three added above. The four copies that failed keep
    // theirs, and the mark is cleared although not everything opened.
    EXPECT_EQ(list.entries.size(), 6u);
    EXPECT_FALSE(list.recovering);
}

} // namespace
