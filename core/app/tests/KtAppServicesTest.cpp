// Remote-file maps, progress, notices, page ids and file copies.
#include "core/app/KtAppServices.h"
#include "core/app/KtApp.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/support/kt2/KtTestApp.h"

namespace {

class KtAppServicesTest : public KtUtilTest {};

TEST_F(KtAppServicesTest, RemoteMapsRecordBothSides)
{
    KtRemoteFileMap map;
    // The arguments go remote name first, local name second. One call fills two lookups, so each
    // side can be found from the other.
    map.Map("ftp://site/a.vzd", "/tmp/a.vzd");
    EXPECT_EQ(map.RemoteOf("/tmp/a.vzd"), "ftp://site/a.vzd");
    EXPECT_EQ(map.LocalOf("ftp://site/a.vzd"), "/tmp/a.vzd");
    // A remote name without a local one maps to the empty text.
    map.Map("ftp://site/b.vzd", "");
    EXPECT_EQ(map.LocalOf("ftp://site/b.vzd"), "");
    // The entry for b.vzd has an empty local name, and that empty name is not recorded as a key.
    // Otherwise RemoteOf("") would answer with whichever remote file had no copy.
    EXPECT_EQ(map.RemoteOf(""), std::nullopt);
    map.Unmap("ftp://site/a.vzd", "/tmp/a.vzd");
    EXPECT_EQ(map.RemoteOf("/tmp/a.vzd"), std::nullopt);
    EXPECT_EQ(map.LocalOf("ftp://site/a.vzd"), std::nullopt);
    EXPECT_EQ(map.LocalOf("ftp://site/b.vzd"), "");
}

TEST_F(KtAppServicesTest, ProgressCountsPercentOfTheTotal)
{
    KtApp progress;
    progress.SetProcess(5); // no progress yet: nothing shown
    progress.InitProcess("Saving", 200);
    // 50 of 200 is 25 percent, which gives "step 25" in the record.
    progress.SetProcess(50);
    progress.InitProcess("Again", 0); // the old one goes first
    progress.SetProcess(50);          // no total: nothing of it is done, yet the step is taken
    progress.DeleteProcess();
    // The second call finds no progress open and adds no further "end".
    progress.DeleteProcess();
    // The bar runs to 100 whatever the total is, and each InitProcess adds a "step 0" directly
    // after its "begin".
    EXPECT_EQ(m_out.progress, (std::vector<std::string>{ "begin Saving of 100", "step 0", "step 25", "end",
                                  "begin Again of 100", "step 0", "step 0", "end" }));
}

TEST_F(KtAppServicesTest, SymbolNoticeTexts)
{
    // The first character has the code kind + 1, then comes the number right-aligned in three
    // places, a line break and the name. Kind 2 gives \x03, and 1234 is wider than three places
    // but stays whole.
    EXPECT_EQ(KtSymbolNoticeText(0, 7, "Oak"), std::string("\x01  7\nOak"));
    EXPECT_EQ(KtSymbolNoticeText(2, 1234, ""), std::string("\x03" "1234\n"));
    // Kind -1 would need code 0 and kind 255 would need code 256, neither of which can be the
    // leading character, so the text is empty.
    EXPECT_EQ(KtSymbolNoticeText(-1, 7, "Oak"), "");
    EXPECT_EQ(KtSymbolNoticeText(255, 7, "Oak"), "");
}

TEST_F(KtAppServicesTest, PageIds)
{
    // Kinds 0 to 2 have ids of their own; the tested kinds on either side of that range, -1 and 3,
    // both give 0x80000000.
    const std::pair<int, uint32_t> rows[] = { { 0, 0 }, { 1, 6 }, { 2, 7 }, { 3, 0x80000000u }, { -1, 0x80000000u } };
    for (const auto& [kind, id] : rows)
        EXPECT_EQ(KtGetPageID(kind), id) << kind;
}

TEST_F(KtAppServicesTest, TipsOfAModuleWithoutThem)
{
    EXPECT_EQ(KtGetTipCount(nullptr), 0);
    char buffer[64] = {};
    EXPECT_FALSE(KtGetTipString(-1, buffer, sizeof buffer, nullptr));
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(KtAppServicesTest, CopyFilesReplacesAReadOnlyTarget)
{
    const std::string from = m_folder + "/from.txt";
    const std::string to = m_folder + "/to.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the copy reads it.
    std::ofstream(from, std::ios::binary) << std::string(100000, 'x') << "end";
    std::ofstream(to, std::ios::binary) << "old";
    // The mode changes after the old text is written, since a read-only file could not be opened
    // for it.
    ASSERT_EQ(::chmod(to.c_str(), 0444), 0);
    EXPECT_TRUE(KtCopyFiles(from, to));
    EXPECT_EQ(ReadAll(to), ReadAll(from));
    // A source that is missing or a folder leaves the target as it is.
    EXPECT_FALSE(KtCopyFiles(m_folder + "/missing", to));
    EXPECT_FALSE(KtCopyFiles(m_folder, to));
    EXPECT_EQ(ReadAll(to), ReadAll(from));
}

TEST_F(KtAppServicesTest, TheApplicationKeepsRemoteNamesAndSymbols)
{
    KtApp app;
    std::string name = "unchanged";
    EXPECT_FALSE(app.GetLocalNameFromRemoteName("ftp://x/a", name));
    // A null local name is recorded as an empty one: the lookup now succeeds and overwrites
    // "unchanged" with "".
    app.MapRemoteToLocalFile("ftp://x/a", nullptr);
    EXPECT_TRUE(app.GetLocalNameFromRemoteName("ftp://x/a", name));
    EXPECT_EQ(name, "");
    app.MapRemoteToLocalFile("ftp://x/b", "/tmp/b");
    EXPECT_TRUE(app.GetRemoteNameFromLocalName("/tmp/b", name));
    EXPECT_EQ(name, "ftp://x/b");
    app.UnmapRemoteFile("ftp://x/b", "/tmp/b");
    EXPECT_FALSE(app.GetRemoteNameFromLocalName("/tmp/b", name));
    app.SetCurrentSymbol(11, 5);
    app.SetCurrentSymbol(12, 6);
    app.SetCurrentSymbol(-1, 6);
    // The value of kind 11 survives the calls for kind 12 and for the negative kind.
    EXPECT_EQ(app.m_currentSymbols[11], 5);
    EXPECT_EQ(app.SymbolNotice(0, 7, "Oak"), std::string("\x01  7\nOak"));
    app.InitProcess("Reading", 200);
    app.SetProcess(50);
    app.DeleteProcess();
    EXPECT_EQ(m_out.progress, (std::vector<std::string>{ "begin Reading of 100", "step 0", "step 25", "end" }));
}

} // namespace
