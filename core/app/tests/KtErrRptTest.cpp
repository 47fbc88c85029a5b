// The crash report's settings: where the report goes, the dump type from the
// settings and the ACMINIDUMP variable, when the report is armed, and the
// report of a crashed run told once at the next start.
#include "core/app/KtErrRpt.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "tests/support/kt2/KtTestApp.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

// Drives one KtErrRpt object through its settings and its start-up. Each test begins with default
// settings, with the state folder moved into the test's own folder and without ACMINIDUMP; what a
// test changes must be in place before it calls Init, which works out the paths, the dump type and
// whether the report is armed. The settings and the environment belong to the whole process, so
// the fixture puts them back afterwards. The checks of a path, a dump type and a pending report
// are static functions and need no Init.
class KtErrRptTest : public KtUtilTest {
protected:
    void SetUp() override
    {
        KtUtilTest::SetUp();
        KtIni::ResetToDefaults();
        const char* state = std::getenv("XDG_STATE_HOME");
        // Copied at once, because the setenv below may invalidate the pointer from getenv. An
        // empty optional means the variable was unset, which TearDown must tell apart from a
        // variable set to nothing.
        m_stateBefore = state ? std::optional<std::string>(state) : std::nullopt;
        ::setenv("XDG_STATE_HOME", (m_folder + "/state").c_str(), 1);
        ::unsetenv("ACMINIDUMP");
        m_report.m_moduleFolder = "/opt/verdigo/bin/";
        m_report.m_moduleFolderSet = true;
    }
    void TearDown() override
    {
        if (m_stateBefore)
            ::setenv("XDG_STATE_HOME", m_stateBefore->c_str(), 1);
        else
            ::unsetenv("XDG_STATE_HOME");
        ::unsetenv("ACMINIDUMP");
        KtIni::ResetToDefaults();
        KtUtilTest::TearDown();
    }
    std::string DefaultPath() const
    {
        return KtErrRpt::StateFolder(program_invocation_short_name) + "/" + kErrRptDumpName;
    }

    KtErrRpt m_report;
    std::optional<std::string> m_stateBefore;
};

TEST_F(KtErrRptTest, WithSetting344EmptyTheReportGoesToTheStateFolder)
{
    m_report.Init();
    EXPECT_EQ(m_report.DumpFilePath(), DefaultPath());
    // The literal path pins down DefaultPath itself, which is built with the class's own
    // StateFolder and would otherwise follow a mistake in it.
    EXPECT_EQ(DefaultPath(), m_folder + "/state/Halvern/Verdigo/" + program_invocation_short_name + "/pnminidump.dmp");
    EXPECT_EQ(m_report.SendAppPath(), "/opt/verdigo/bin/VerdigoCrashSender");
    EXPECT_EQ(m_report.SendAppArgs(), "/DMP \"" + DefaultPath() + "\" /URL \"\"");
    EXPECT_TRUE(m_report.IsArmed());
    EXPECT_EQ(m_report.DumpType(), 0u);
}

TEST_F(KtErrRptTest, TheVariableGivesTheDumpTypeMaskedAndANonNumberIsPassedOver)
{
    // Only the low five bits of the variable count: 34 is 32 + 2 and gives 2, and 99999999999
    // leaves 31. A number too large to be read at all falls back to the flags, here 7, while "0"
    // is a valid number and overrides 0x100.
    const struct {
        uint32_t flags;
        const char* variable;
        uint32_t type;
    } cases[] = {
        {0, "34", 2}, {5, "34", 2}, {5, nullptr, 5}, {5, "", 5}, {5, "abc", 5}, {5, "3x", 5}, {0, "31", 31},
        {0, "99999999999", 31}, {7, "999999999999999999999999", 7}, {0, "-1", 31}, {0x100, "0", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KtErrRpt::DumpTypeFor(c.flags, c.variable), c.type) << (c.variable ? c.variable : "(unset)");
    KtIni::SetIndex(kMiniDumpFlags, 4);
    ::setenv("ACMINIDUMP", "34", 1);
    m_report.Init();
    EXPECT_EQ(m_report.DumpFlags(), 4u);
    EXPECT_EQ(m_report.DumpType(), 2u);
}

TEST_F(KtErrRptTest, WithoutTheProgramsFolderAndEmptySettingsTheReportIsNotArmed)
{
    m_report.m_moduleFolder.clear();
    m_report.Init();
    EXPECT_FALSE(m_report.IsArmed());
    EXPECT_EQ(m_report.SendAppPath(), "");
    EXPECT_EQ(m_report.DumpFilePath(), "");
    EXPECT_FALSE(m_report.Install());
    // The settings arm it even so.
    KtIni::SetString(kMiniDumpSendAppPath, "/usr/bin/true");
    KtIni::SetString(kMiniDumpSendAppArgs, "-x");
    KtIni::SetString(kMiniDumpFilePath, (m_folder + "/mine.dmp").c_str());
    // A second Init on the same object reads the settings afresh; with all three given, the
    // missing program folder no longer matters.
    m_report.Init();
    EXPECT_TRUE(m_report.IsArmed());
    EXPECT_EQ(m_report.DumpFilePath(), m_folder + "/mine.dmp");
}

TEST_F(KtErrRptTest, ASettingThatNamesNoWritableFileGivesTheDefaultPlace)
{
    const std::string fallback = "/fallback/pnminidump.dmp";
    // The file need not exist yet, as long as it can be created in its folder.
    EXPECT_EQ(KtErrRpt::UsablePath(m_folder + "/report.dmp", fallback), m_folder + "/report.dmp");
    EXPECT_EQ(KtErrRpt::UsablePath(m_folder, fallback), fallback); // a folder
    EXPECT_EQ(KtErrRpt::UsablePath(m_folder + "/", fallback), fallback);
    EXPECT_EQ(KtErrRpt::UsablePath(m_folder + "/no/such/report.dmp", fallback), fallback);
    EXPECT_EQ(KtErrRpt::UsablePath("/" + std::string(10000, 'a'), fallback), fallback);
    const std::string readOnly = m_folder + "/read-only.dmp";
    PfTestWriteFile(readOnly, "x");
    ::chmod(readOnly.c_str(), 0400);
    if (::geteuid() != 0) { // the superuser writes anything
        EXPECT_EQ(KtErrRpt::UsablePath(readOnly, fallback), fallback);
    }
    KtIni::SetString(kMiniDumpFilePath, m_folder.c_str());
    m_report.Init();
    EXPECT_EQ(m_report.DumpFilePath(), DefaultPath());
}

TEST_F(KtErrRptTest, TheCommandMostRecentlyStartedIsKept)
{
    std::string text = "unchanged";
    EXPECT_FALSE(m_report.GetAppData(&text));
    EXPECT_EQ(text, "unchanged");
    EXPECT_TRUE(m_report.SetAppData("Line Single"));
    ASSERT_TRUE(m_report.GetAppData(&text));
    EXPECT_EQ(text, "Line Single");
    // An empty name clears the kept one and is itself reported as false.
    EXPECT_FALSE(m_report.SetAppData(""));
    EXPECT_FALSE(m_report.GetAppData(&text));
    EXPECT_FALSE(m_report.Reserved());
}

TEST_F(KtErrRptTest, ACrashedRunsReportIsToldOnceAndAForeignFileNever)
{
    const std::string path = m_folder + "/pnminidump.dmp";
    EXPECT_EQ(KtErrRpt::TakePendingReport(path), std::nullopt);
    PfTestWriteFile(path, "Verdigo crash report\nProgram: Vozuruz\nSignal: SIGSEGV (11)\n");
    // The report is renamed, not deleted, so its text stays readable and a second call finds
    // nothing to tell.
    EXPECT_EQ(KtErrRpt::TakePendingReport(path), path + ".old");
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(PfTestReadFile(path + ".old"), "Verdigo crash report\nProgram: Vozuruz\nSignal: SIGSEGV (11)\n");
    EXPECT_EQ(KtErrRpt::TakePendingReport(path), std::nullopt);
    PfTestWriteFile(path, "somebody else's file");
    EXPECT_EQ(KtErrRpt::TakePendingReport(path), std::nullopt);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Opening a FIFO without a writer blocks, so the call must turn it away without waiting.
    EXPECT_TRUE(PfTestReturnsWhileFifoWaits(path, [&] { EXPECT_EQ(KtErrRpt::TakePendingReport(path), std::nullopt); }));
}

} // namespace
