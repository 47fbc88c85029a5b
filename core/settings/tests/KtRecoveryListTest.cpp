// The list of recovery copies: its text read and written, damaged lists read
// without failing or hanging, changes by programs side by side, and the
// session lock that tells a running program from one that ended.
#include "core/settings/KtRecoveryList.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/platform/PfTestFolder.h"

namespace {

TEST(KtRecoveryListText, AHandWrittenListReadsEntryByEntry)
{
    const std::string text = "[Recovery]\r\n"
                             "Count=3\r\n"
                             "Recovering=0\r\n"
                             "FILENAME1=/s/garden.a.1.RCV\r\n"
                             "FLT1=4\r\n"
                             "DOCUMENT1=/home/u/garden.vdn\r\n"
                             "SESSION1=12-ab\r\n"
                             "FILENAME2=\r\n"
                             "FILENAME3 = /s/Untitled1.a.2.RCV \r\n";
    // Lines end in CRLF here, and the last one has blanks around the equals sign and after the
    // value; the expected texts below carry neither blanks nor carriage returns.
    const KtRecoveryList list = KtRecoveryParse(text);
    // The number comes from the Count line and not from the entries found, so it stays 3 while
    // only two entries are listed.
    EXPECT_EQ(list.count, 3);
    EXPECT_FALSE(list.recovering);
    ASSERT_EQ(list.entries.size(), 2u); // the empty FILENAME2 is no entry
    EXPECT_EQ(list.entries[0].number, 1);
    EXPECT_EQ(list.entries[0].file, "/s/garden.a.1.RCV");
    EXPECT_EQ(list.entries[0].filter, 4);
    EXPECT_EQ(list.entries[0].document, "/home/u/garden.vdn");
    EXPECT_EQ(list.entries[0].session, "12-ab");
    EXPECT_EQ(list.entries[1].number, 3);
    EXPECT_EQ(list.entries[1].file, "/s/Untitled1.a.2.RCV");
    // Entry 3 has no FLT3 line. A missing filter reads as the native one, not as 0, which is a
    // filter value of its own.
    EXPECT_EQ(list.entries[1].filter, kRecoveryNativeFilter);
    EXPECT_EQ(list.entries[1].document, "");
    // Entry numbers may have gaps, so the next number is not the size plus one: two entries are
    // listed, yet 3 is taken and 4 is the first number free.
    EXPECT_EQ(list.NextNumber(), 4);
}

TEST(KtRecoveryListText, TheWrittenTextIsTheLayoutAndReadsBackTheSame)
{
    KtRecoveryList list;
    list.count = 2;
    list.recovering = true;
    list.entries.push_back({1, "/s/a.RCV", 0, "/d/a.vdn", "7-ff"});
    // The native filter, an empty document and an empty session are each left out of the text, so
    // this entry takes a single line, while the filter 0 of the first entry must be written as
    // FLT1=0.
    list.entries.push_back({2, "/s/b.RCV", kRecoveryNativeFilter, "", ""});
    const std::string text = KtRecoveryFormat(list);
    EXPECT_EQ(text, "[Recovery]\nCount=2\nRecovering=1\n"
                    "FILENAME1=/s/a.RCV\nFLT1=0\nDOCUMENT1=/d/a.vdn\nSESSION1=7-ff\n"
                    "FILENAME2=/s/b.RCV\n");
    const KtRecoveryList back = KtRecoveryParse(text);
    EXPECT_EQ(back.count, 2);
    EXPECT_TRUE(back.recovering);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[0].filter, 0);
    EXPECT_EQ(back.entries[1].filter, kRecoveryNativeFilter);
    EXPECT_EQ(KtRecoveryFormat(back), text);
}

TEST(KtRecoveryListText, ATextWithALineBreakIsNeverWrittenAsALine)
{
    KtRecoveryList list;
    // Written as it stands, this name would end its line early and add a second line,
    // FILENAME9=/etc/passwd, which would read back as a copy nobody saved.
    list.entries.push_back({1, "/s/a.RCV\nFILENAME9=/etc/passwd", 0, "", ""});
    // A carriage return in the document alone is enough to drop the whole entry, not just its
    // DOCUMENT line.
    list.entries.push_back({2, "/s/b.RCV", 0, "/d/b\r.vdn", ""});
    list.entries.push_back({3, "/s/c.RCV", 0, "", ""});
    const KtRecoveryList back = KtRecoveryParse(KtRecoveryFormat(list));
    ASSERT_EQ(back.entries.size(), 1u);
    EXPECT_EQ(back.entries[0].file, "/s/c.RCV");
}

// One damaged text and what must still be read from it.
struct DamagedCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    const char* text;
    // The expected value of the Count line after repair, independent of how many entries are
    // listed.
    int count;
    bool recovering;
    std::vector<int> numbers; // the entries listed
    // Compared only when at least one entry is listed; in rows with no numbers the value is a
    // filler.
    int32_t firstFilter;
};

// A bad value costs only itself, and the entry beside it is still listed. Count=-1 and a number
// too long to hold become 0, while 2147483647 can be held and is cut to kRecoveryMaxEntries. A
// filter that is negative or no number becomes native, but 9999 is kept as read. Entry numbers
// count only in plain form from 1 to the maximum, so 0, 01, -1, x and 100001 are passed over and 3
// remains. The section name matches in any letter case.
const DamagedCase kDamagedCases[] = {
    {"CountNotANumber", "[Recovery]\nCount=abc\nFILENAME1=/s/a\n", 0, false, {1}, kRecoveryNativeFilter},
    {"CountNegative", "[Recovery]\nCount=-1\nFILENAME1=/s/a\n", 0, false, {1}, kRecoveryNativeFilter},
    {"CountHuge", "[Recovery]\nCount=2147483647\nFILENAME1=/s/a\n", kRecoveryMaxEntries, false, {1},
        kRecoveryNativeFilter},
    {"CountTooLongForANumber", "[Recovery]\nCount=99999999999999999999999\nFILENAME2=/s/a\n", 0, false, {2},
        kRecoveryNativeFilter},
    {"NoCountAtAll", "[Recovery]\nFILENAME5=/s/a\n", 0, false, {5}, kRecoveryNativeFilter},
    {"FilterOutOfTheTable", "[Recovery]\nFILENAME1=/s/a\nFLT1=9999\n", 0, false, {1}, 9999},
    {"FilterNotANumber", "[Recovery]\nFILENAME1=/s/a\nFLT1=x1\n", 0, false, {1}, kRecoveryNativeFilter},
    {"FilterNegative", "[Recovery]\nFILENAME1=/s/a\nFLT1=-5\n", 0, false, {1}, kRecoveryNativeFilter},
    {"FilterWithoutFile", "[Recovery]\nFLT1=3\n", 0, false, {}, 0},
    {"NumbersOfOtherForms", "[Recovery]\nFILENAME0=/s/a\nFILENAME01=/s/b\nFILENAME-1=/s/c\nFILENAMEx=/s/d\n"
                            "FILENAME100001=/s/e\nFILENAME3=/s/f\n",
        0, false, {3}, kRecoveryNativeFilter},
    {"KeysOutsideTheSection", "FILENAME1=/s/a\n[Other]\nFILENAME2=/s/b\n[recovery]\nFILENAME3=/s/c\n", 0, false, {3},
        kRecoveryNativeFilter},
    {"RecoveringOtherThanOne", "[Recovery]\nRecovering=yes\nFILENAME1=/s/a\n", 0, false, {1}, kRecoveryNativeFilter},
    {"RecoveringOne", "[Recovery]\nRecovering=1\nFILENAME1=/s/a\n", 0, true, {1}, kRecoveryNativeFilter},
    {"LinesWithoutEquals", "[Recovery]\ngarbage\n=\n[\nFILENAME1=/s/a", 0, false, {1}, kRecoveryNativeFilter},
    {"NothingButBytes", "\x01\x02\xff\xfe[Recovery\n\0", 0, false, {}, 0},
    {"ALaterKeyWins", "[Recovery]\nFILENAME1=/s/a\nFILENAME1=/s/b\n", 0, false, {1}, kRecoveryNativeFilter},
};

class KtRecoveryDamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(KtRecoveryDamagedTest, ADamagedListReadsWhatItCanAndListsEveryNamedCopy)
{
    const DamagedCase& c = GetParam();
    const KtRecoveryList list = KtRecoveryParse(c.text);
    EXPECT_EQ(list.count, c.count);
    EXPECT_EQ(list.recovering, c.recovering);
    std::vector<int> numbers;
    for (const KtRecoveryEntry& entry : list.entries)
        numbers.push_back(entry.number);
    EXPECT_EQ(numbers, c.numbers);
    // An empty list has no first entry to look at, and its emptiness was already checked through
    // the numbers.
    if (!list.entries.empty()) {
        EXPECT_EQ(list.entries[0].filter, c.firstFilter);
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, KtRecoveryDamagedTest, ::testing::ValuesIn(kDamagedCases),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(KtRecoveryListText, AHundredThousandEntriesAreListedAndTheNextOneIsNot)
{
    std::string text = "[Recovery]\nCount=100001\n";
    // Runs one past the limit: entry 100001 must be left out, and Count=100001 must come back as
    // 100000.
    for (int n = 1; n <= kRecoveryMaxEntries + 1; ++n)
        text += "FILENAME" + std::to_string(n) + "=/s/" + std::to_string(n) + ".RCV\n";
    const KtRecoveryList list = KtRecoveryParse(text);
    ASSERT_EQ(list.entries.size(), size_t(kRecoveryMaxEntries));
    EXPECT_EQ(list.entries.back().file, "/s/100000.RCV");
    EXPECT_EQ(list.count, kRecoveryMaxEntries);
}

// ---- The store in a folder ----------------------------------------------------

class KtRecoveryStoreTest : public ::testing::Test {
protected:
    PfTestFolder m_root{"recovery-store"};
    // Only a path: the folder does not exist until a test or the code under test creates it, so
    // each test starts without one.
    std::string Folder() const { return m_root.String() + "/Recovery"; }
};

TEST_F(KtRecoveryStoreTest, UpdatesAppendAfterTheEntriesThereAreAndTheFolderIsTheUsersAlone)
{
    const KtRecoveryStore store(Folder());
    EXPECT_TRUE(store.Load().entries.empty());
    // The first pass finds no list and takes number 1; the second must read back what the first
    // wrote to get number 2. Had Update started from an empty list, both entries would be number 1
    // and the first would be lost.
    for (const char* name : {"a", "b"})
        ASSERT_TRUE(store.Update([&](KtRecoveryList& list) {
            const int n = list.NextNumber();
            list.entries.push_back({n, Folder() + "/" + name, 0, "", ""});
            list.count = n;
            return true;
        }));
    const KtRecoveryList list = store.Load();
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].number, 1);
    EXPECT_EQ(list.entries[1].number, 2);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(PfTestReadFile(store.ListPath()), KtRecoveryFormat(list));
    struct stat st {};
    ASSERT_EQ(::stat(Folder().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: 0700 for the folder, 0600 for
    // the list.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(store.ListPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A change that answers false writes nothing.
    const std::string before = PfTestReadFile(store.ListPath());
    // Update still answers true, since declining to write is not a failure. The entries are
    // cleared first so that a write made in spite of the false would show as a changed file.
    EXPECT_TRUE(store.Update([](KtRecoveryList& l) {
        l.entries.clear();
        return false;
    }));
    EXPECT_EQ(PfTestReadFile(store.ListPath()), before);
}

TEST_F(KtRecoveryStoreTest, AListThatIsNoFileReadsAsNoneWithoutWaiting)
{
    const KtRecoveryStore store(Folder());
    // No update has run in this test, so the folder has to be made by hand before anything can
    // stand in the list's place.
    std::filesystem::create_directories(Folder());
    // A folder in its place.
    std::filesystem::create_directory(store.ListPath());
    EXPECT_TRUE(store.Load().entries.empty());
    std::filesystem::remove(store.ListPath());
    // A FIFO in its place: the read must not wait for a writer.
    ASSERT_EQ(::mkfifo(store.ListPath().c_str(), 0600), 0);
    // Starts as false, so the check below also fails if the load never finished.
    bool empty = false;
    EXPECT_TRUE(PfTestReturnsWhileFifoWaits(store.ListPath(), [&] { empty = store.Load().entries.empty(); }));
    EXPECT_TRUE(empty);
    std::filesystem::remove(store.ListPath());
    // A link to a device that never ends.
    std::filesystem::create_symlink("/dev/zero", store.ListPath());
    // Reading /dev/zero never reaches an end of file, so a loader that followed the link and read
    // to the end would not return.
    EXPECT_TRUE(store.Load().entries.empty());
}

TEST_F(KtRecoveryStoreTest, OnlyAFileOfTheFolderItselfIsItsOwn)
{
    const KtRecoveryStore store(Folder());
    // Neither the folder nor the file exists in this test, so the answer rests on the path alone.
    EXPECT_TRUE(store.IsOwnFile(Folder() + "/garden.RCV"));
    // The last path starts with the folder's full name but lies in a sibling folder; a prefix
    // comparison without the separating slash would accept it.
    for (const std::string& path : {Folder() + "/../garden.RCV", Folder() + "/sub/garden.RCV", Folder() + "/..",
             Folder() + "/.", Folder() + "/", Folder(), std::string("/etc/passwd"), Folder() + "x/garden.RCV"})
        EXPECT_FALSE(store.IsOwnFile(path)) << path;
}

TEST_F(KtRecoveryStoreTest, TheFolderFollowsTheStateArea)
{
    const char* before = std::getenv("XDG_STATE_HOME");
    // Copied before setenv, which may invalidate the text getenv pointed to. Afterwards the
    // pointer serves only to tell whether the variable was set.
    const std::string saved = before ? before : "";
    ::setenv("XDG_STATE_HOME", m_root.String().c_str(), 1);
    EXPECT_EQ(KtRecoveryFolder("Vozuruz"), m_root.String() + "/Halvern/Verdigo/Vozuruz/Recovery");
    // A name that would climb out of the folder and an empty one both end in the same fallback
    // folder.
    EXPECT_EQ(KtRecoveryFolder("../x"), m_root.String() + "/Halvern/Verdigo/Verdigo/Recovery");
    EXPECT_EQ(KtRecoveryFolder(""), m_root.String() + "/Halvern/Verdigo/Verdigo/Recovery");
    // Unset and set to empty are different states, so each is restored in its own way. The checks
    // above are EXPECT and not ASSERT, so a failed one cannot return before this point and leave
    // the variable changed for later tests.
    if (before)
        ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_STATE_HOME");
}

// ---- Sessions ---------------------------------------------------------------------

TEST_F(KtRecoveryStoreTest, ASessionRunsWhileItsObjectLivesAndItsLockFileGoesWithIt)
{
    std::string id;
    {
        const KtRecoverySession session(Folder());
        id = session.Id();
        ASSERT_FALSE(id.empty());
        // Asked from the very process that holds the session. Classic fcntl record locks never
        // conflict within one process, so with them this check could not see the lock.
        EXPECT_TRUE(KtRecoverySession::IsRunning(Folder(), id));
        const KtRecoverySession other(Folder());
        // Both sessions live in one process at the same time, so the process number alone cannot
        // serve as the id.
        EXPECT_NE(other.Id(), id);
    }
    EXPECT_FALSE(KtRecoverySession::IsRunning(Folder(), id));
    EXPECT_FALSE(std::filesystem::exists(KtRecoverySession::LockPath(Folder(), id)));
    // An id may come from a SESSION line, which is plain text in a file. None of these names a
    // session here, and those with slashes would lead a lock path built from them elsewhere.
    for (const char* bad : {"", "../../x", "ABC", "1-2/3", "unknown-00"})
        EXPECT_FALSE(KtRecoverySession::IsRunning(Folder(), bad)) << bad;
}

TEST_F(KtRecoveryStoreTest, AKilledProgramsSessionNoLongerRuns)
{
    // Carries the id from child to parent. The child writes only after its session exists, so once
    // the parent has the whole line the lock is there to be tested.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        KtRecoverySession session(Folder());
        const std::string line = session.Id() + "\n";
        // Leaves by _exit, so the child does not run the exit handlers or flush the output buffers
        // it inherited from the test program.
        if (::write(pipeFds[1], line.data(), line.size()) < 0)
            ::_exit(2);
        // Holds the session until the kill; pause returns after a handled signal, hence the loop.
        for (;;)
            ::pause();
    }
    ::close(pipeFds[1]);
    std::string id;
    char c = 0;
    // Reads up to the line break. The parent closed its own write end above, so if the child ends
    // early the read returns 0 and the loop stops instead of waiting forever.
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        id += c;
    ::close(pipeFds[0]);
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(KtRecoverySession::IsRunning(Folder(), id));
    ::kill(child, SIGKILL);
    int status = 0;
    // The kill is only a request; waiting until the child has ended makes sure the kernel has
    // released its lock before the checks. SIGKILL runs no destructors, which is why the file
    // remains.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The lock file stays behind, but nobody holds it.
    EXPECT_TRUE(std::filesystem::exists(KtRecoverySession::LockPath(Folder(), id)));
    EXPECT_FALSE(KtRecoverySession::IsRunning(Folder(), id));
}

} // namespace
