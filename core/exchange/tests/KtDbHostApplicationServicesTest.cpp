// The host's file search: fonts and shapes beside the drawing, in the shape
// folder, by the user's choice, then on the system search path; the
// private error log of an import.
#include "core/exchange/KtDbHostApplicationServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/platform/PfTestFolder.h"

namespace {

// The temporary stream is closed at the end of the statement, so the file is on disk before the
// search starts. An existing file is overwritten.
void Touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

// Each place the search can look in is a folder of its own under one test folder, so the path
// returned tells which step found the file. PATH is replaced for the test and put back afterwards.
class KtDbHostFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_root = std::make_unique<PfTestFolder>();
        const std::string base = m_root->Path().string();
        m_drawing = base + "/drawing";
        m_shapes = base + "/shapes";
        m_program = base + "/program";
        m_onPath = base + "/onpath";
        for (const std::string& f : {m_drawing, m_shapes, m_program, m_onPath})
            ::mkdir(f.c_str(), 0700);
        m_host.SetCurrentFile(m_drawing + "/site.dxf");
        // The shape folder is given as a function, so the host can ask for it when it needs it.
        m_host.SetShapeFolder([this] { return m_shapes; });
        m_host.SetProgramFolder(m_program);
        // Takes the place of the user's file dialog. An empty m_choice acts as a cancel; otherwise
        // that path is the user's answer.
        m_host.SetChooser([this](const std::string& candidate, std::string& chosen) {
            // Stays empty as long as nobody is asked, which is how the tests tell that no dialog
            // was offered.
            m_offered = candidate;
            if (m_choice.empty())
                return false;
            chosen = m_choice;
            return true;
        });
        // The text is copied before PATH is set anew, since the pointer from getenv may not
        // survive that. The new PATH also names a folder that does not exist, which the search has
        // to pass over.
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        ::setenv("PATH", (m_onPath + ":/nonexistent").c_str(), 1);
    }
    void TearDown() override
    {
        ::setenv("PATH", m_oldPath.c_str(), 1);
        // Deletes the log that setting a current file brings into being.
        m_host.RemoveErrorLog();
    }

    std::unique_ptr<PfTestFolder> m_root;
    std::string m_drawing, m_shapes, m_program, m_onPath, m_oldPath;
    std::string m_offered, m_choice;
    // Declared last and so destroyed first: its callbacks use the members above through this.
    KtDbHostApplicationServices m_host;
};

TEST_F(KtDbHostFind, ShapeBesideTheDrawingComesBeforeTheShapeFolder)
{
    Touch(m_drawing + "/romans.shx");
    Touch(m_shapes + "/romans.shx");
    std::string path;
    // The name has no extension; the hint adds ".shx" before the folders are searched.
    EXPECT_EQ(m_host.FindFile("romans", kFindCompiledShape, path, 4096), kFindOk);
    EXPECT_EQ(path, m_drawing + "/romans.shx");
    ::unlink((m_drawing + "/romans.shx").c_str());
    EXPECT_EQ(m_host.FindFile("romans", kFindCompiledShape, path, 4096), kFindOk);
    EXPECT_EQ(path, m_shapes + "/romans.shx");
    EXPECT_TRUE(m_offered.empty()) << "nobody is asked for a file that was found";
}

TEST_F(KtDbHostFind, TrueTypeIsNeverLookedForBesideTheDrawing)
{
    Touch(m_drawing + "/arial.ttf");
    Touch(m_onPath + "/arial.ttf");
    std::string path;
    // Both copies exist, but only the one on PATH may be returned.
    EXPECT_EQ(m_host.FindFile("arial.ttf", kFindTrueType, path, 4096), kFindOk);
    EXPECT_EQ(path, m_onPath + "/arial.ttf");
    EXPECT_TRUE(m_offered.empty());
}

TEST_F(KtDbHostFind, AChosenFileCountsOnlyWithTheSameExtension)
{
    Touch(m_root->Path().string() + "/elsewhere.shp");
    Touch(m_root->Path().string() + "/elsewhere.shx");
    std::string path;
    m_choice = m_root->Path().string() + "/elsewhere.shp";
    // The .shp file exists, yet it is refused because .shx was wanted, and PATH holds no copy to
    // fall back on.
    EXPECT_EQ(m_host.FindFile("simplex", kFindCompiledShape, path, 4096), kFindNotFound);
    // The dialog is offered the name with its extension already added.
    EXPECT_EQ(m_offered, "simplex.shx");
    m_choice = m_root->Path().string() + "/elsewhere.shx";
    EXPECT_EQ(m_host.FindFile("simplex", kFindCompiledShape, path, 4096), kFindOk);
    EXPECT_EQ(path, m_choice);
    // The system search follows a cancelled or refused choice.
    m_choice.clear();
    Touch(m_onPath + "/simplex.shx");
    EXPECT_EQ(m_host.FindFile("simplex", kFindCompiledShape, path, 4096), kFindOk);
    EXPECT_EQ(path, m_onPath + "/simplex.shx");
}

TEST_F(KtDbHostFind, ATrueTypeHintOffersNoDialog)
{
    std::string path;
    // A fitting answer is ready, so only the hint can be the reason that the file is not found.
    m_choice = m_root->Path().string() + "/x.ttf";
    Touch(m_choice);
    EXPECT_EQ(m_host.FindFile("missing", kFindTrueType, path, 4096), kFindNotFound);
    EXPECT_TRUE(m_offered.empty());
}

TEST_F(KtDbHostFind, BufferTooSmall)
{
    Touch(m_drawing + "/romans.shx");
    const std::string expected = m_drawing + "/romans.shx";
    std::string path;
    // The size counts the closing zero: a path of n characters fails with n and fits with n + 1.
    EXPECT_EQ(m_host.FindFile("romans", kFindCompiledShape, path, expected.size()), kFindBufferTooSmall);
    EXPECT_EQ(m_host.FindFile("romans", kFindCompiledShape, path, expected.size() + 1), kFindOk);
    EXPECT_EQ(path, expected);
}

TEST_F(KtDbHostFind, PatternFilesOnlyOnTheSystemSearchWithPat)
{
    Touch(m_drawing + "/acad.pat");
    Touch(m_shapes + "/acad.pat");
    std::string path;
    // Copies beside the drawing and in the shape folder do not count for a pattern file.
    EXPECT_EQ(m_host.FindFile("acad", kFindPatternFile, path, 4096), kFindNotFound);
    Touch(m_program + "/acad.pat");
    Touch(m_onPath + "/acad.pat");
    EXPECT_EQ(m_host.FindFile("acad", kFindPatternFile, path, 4096), kFindOk);
    EXPECT_EQ(path, m_program + "/acad.pat") << "the program's folder before PATH";
}

TEST_F(KtDbHostFind, DefaultExtensions)
{
    // Hints without an extension give an empty string, not a null pointer, which EXPECT_STREQ
    // would tell apart.
    const struct { int hint; const char* ext; } rows[] = {
        {1, ""}, {2, ".shx"}, {3, ".ttf"}, {4, ""}, {5, ".dwg"}, {6, ".pat"}, {7, ".dbx"}, {8, ".fmp"}, {9, ""}};
    for (const auto& r : rows)
        EXPECT_STREQ(KtDbHostApplicationServices::DefaultExtension(r.hint), r.ext) << r.hint;
}

TEST_F(KtDbHostFind, JoinsWithOneSlash)
{
    Touch(m_drawing + "/romans.shx");
    // The doubled slash is still the same folder, but it must not show up in the path that is
    // returned.
    m_host.SetCurrentFile(m_drawing + "//site.dxf");
    std::string path;
    ASSERT_EQ(m_host.FindFile("romans", kFindCompiledShape, path, 4096), kFindOk);
    EXPECT_EQ(path.find("//"), std::string::npos) << path;
}

TEST_F(KtDbHostFind, TheErrorLogIsPrivateAndNewForEveryImport)
{
    // Setting the current file has already created the log, so its path is there without any error
    // having been written.
    const std::string first = m_host.ErrorLogPath();
    ASSERT_FALSE(first.empty());
    struct stat st {};
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    // Read and write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A new current file means a new import: it gets a log under another name, and the old one is
    // deleted.
    m_host.SetCurrentFile(m_drawing + "/other.dxf");
    EXPECT_NE(m_host.ErrorLogPath(), first);
    EXPECT_NE(::access(first.c_str(), F_OK), 0) << "the previous log is gone";
    const std::string second = m_host.ErrorLogPath();
    m_host.RemoveErrorLog();
    EXPECT_NE(::access(second.c_str(), F_OK), 0);
    // After removal the path is empty too, so no caller can go on using the name of a deleted
    // file.
    EXPECT_TRUE(m_host.ErrorLogPath().empty());
}

TEST(KtDbHostStart, VersionAndSetUp)
{
    EXPECT_EQ(acdbValidateSetup(1033), 0);
    // Start and clean-up switch the state of the one shared host, so the clean-up below must
    // follow or later tests would find it initialised.
    EXPECT_TRUE(DwgLibraryInit());
    EXPECT_TRUE(KtDbHostApplicationServices::Instance().Initialised());
    DwgLibraryCleanUp();
    EXPECT_FALSE(KtDbHostApplicationServices::Instance().Initialised());
    int version = 0;
    // Two values come back: 37 as the result and 29 through the pointer. The pointer may be null
    // when only the result is wanted.
    EXPECT_EQ(AcadVersionInfo::getDwgVersion(&version), 37);
    EXPECT_EQ(version, 29);
    EXPECT_EQ(AcadVersionInfo::getDwgVersion(nullptr), 37);
    EXPECT_EQ(AcadVersionInfo::releaseMinorVersion(), 1);
    EXPECT_STREQ(KtDbHostApplicationServices::AlternateFontName(), "txt.shx");
}

} // namespace
