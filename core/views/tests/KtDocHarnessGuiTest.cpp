// Two programs on one drawing, as two colleagues meet on a shared folder:
// the harness started on a drawing keeps it locked; the harness started
// again on it as another user (its own runtime and settings folders) shows
// the read-only offer, Enter opens the drawing in a window titled with
// " (RO)" and Escape opens nothing. The first program's auto-save tick
// writes the AutoBackup copy, which opens as the same drawing, while the
// user's file keeps its bytes and its lock. Line and hatch patterns of
// hand-written pattern files travel in the drawing, saved by the user with
// File > Save, to a user who has none.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/views/tests/KtHarnessLog.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/views/KtDoc.h"
#include "platform/PfProcess.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/platform/PfWxTestEnvironment.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

using namespace std::chrono_literals;

// The test's own try to lock the drawing for writing.
bool TestCanLock(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool got = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return got;
}

// One started harness: its folders as one user's, its log and its process.
struct Harness {
    std::string home;
    std::string log;
    pid_t pid = 0;
};

class KtDocHarnessGuiTest : public KtDwgFileFixture {
protected:
    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run -a";
        m_files = std::make_unique<PfTestFolder>("doc-harness");
        // The toolkit's own libraries keep a little memory to the end; the
        // harness is checked by what it does, not by their leaks.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
    }
    void TearDown() override
    {
        for (Harness& h : m_started)
            if (h.pid > 0) {
                ::kill(h.pid, SIGKILL);
                int status = 0;
                ::waitpid(h.pid, &status, 0);
            }
        KtDwgFileFixture::TearDown();
    }
    // Starts the harness as a user of its own, named by who.
    Harness& Start(const std::string& who, const std::vector<std::string>& args)
    {
        Harness h;
        h.home = m_files->String() + "/" + who;
        std::filesystem::create_directories(h.home + "/config");
        std::filesystem::create_directories(h.home + "/run");
        std::filesystem::permissions(h.home + "/run", std::filesystem::perms::owner_all);
        h.log = h.home + "/log.txt";
        ::setenv("KT_HARNESS_LOG", h.log.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (h.home + "/config").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (h.home + "/run").c_str(), 1);
        std::vector<std::string> argv = {KT_DOC_HARNESS};
        argv.insert(argv.end(), args.begin(), args.end());
        h.pid = PfStartProgram(argv).pid;
        m_started.push_back(h);
        return m_started.back();
    }
    std::string WriteGarden(int lines)
    {
        auto dwg = NewDrawing();
        for (int i = 0; i < lines; ++i)
            dwg->GetListMain()->Add(new KtDbLine(KtGePoint3d(i, 0, 0), KtGePoint3d(i, 8, 0)));
        const Bytes bytes = Save(*dwg);
        const std::string path = m_files->String() + "/shared/Garden.vdn";
        std::filesystem::create_directories(m_files->String() + "/shared");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
        return path;
    }
    // Answers the read-only offer of harness h with key, after a picture.
    void AnswerTheOffer(PfXInput& x, const std::string& key, const std::string& picture)
    {
        // The offer is the box titled with the program's name; the main
        // window carries the harness's own title.
        const PfXWindow box = x.WaitForWindow("Verdigo", 20000);
        ASSERT_NE(box, 0u) << x.Error();
        ASSERT_TRUE(x.Sync(box)) << x.Error();
        x.KeepScreenshot(box, picture);
        ASSERT_TRUE(x.Focus(box)) << x.Error();
        ASSERT_TRUE(x.Key(key)) << x.Error();
        ASSERT_TRUE(x.WaitForWindowGone("Verdigo", 10000));
    }

    std::unique_ptr<PfTestFolder> m_files;
    std::deque<Harness> m_started; // a deque: the references Start answers stay valid
};

TEST_F(KtDocHarnessGuiTest, ASecondUserIsOfferedTheLockedDrawingReadOnlyAndTheAutoSaveLeavesTheUsersFile)
{
    const std::string path = WriteGarden(3);
    const std::string original = ReadAll(path);
    const std::string copy = m_files->String() + "/shared/Garden.AutoBackup.vdn";
    PfXInput x;
    ASSERT_TRUE(x.Ok()) << x.Error();

    // The first user opens the drawing and keeps it locked.
    Harness& first = Start("ann", {"--open", path, "--aged-autosave"});
    ASSERT_TRUE(WaitForLine(first.log, "opened Garden.vdn\n", 30s)) << ReadAll(first.log);
    EXPECT_FALSE(TestCanLock(path));
    const PfXWindow firstWindow = x.WaitForWindow("Drawing harness - Garden.vdn", 10000);
    ASSERT_NE(firstWindow, 0u);

    // The second user is offered it read-only; Enter opens it so.
    Harness& second = Start("ben", {"--open", path});
    AnswerTheOffer(x, "Return", "read-only-offer.png");
    ASSERT_TRUE(WaitForLine(second.log, "opened Garden.vdn (RO)\n", 20s)) << ReadAll(second.log);
    const std::vector<PfXWindow> windows = x.FindWindows("Drawing harness - Garden.vdn");
    ASSERT_EQ(windows.size(), 2u);
    for (PfXWindow w : windows)
        if (w != firstWindow) {
            ASSERT_TRUE(x.Sync(w));
            x.KeepScreenshot(w, "read-only-drawing.png");
        }

    // A third start answers Escape: nothing opens.
    Harness& third = Start("cay", {"--open", path});
    AnswerTheOffer(x, "Escape", "read-only-offer-escaped.png");
    ASSERT_TRUE(WaitForLine(third.log, "not opened\n", 20s)) << ReadAll(third.log);
    EXPECT_EQ(ReadAll(third.log).find("opened Garden"), std::string::npos);

    // The first program's next auto-save tick writes the copy.
    ASSERT_TRUE(WaitForLine(first.log, "auto-saved\n", 40s)) << ReadAll(first.log);
    // The other users' windows lie over it: it comes to the front for its picture.
    ASSERT_TRUE(x.Focus(firstWindow));
    ASSERT_TRUE(x.ExposeAll(firstWindow));
    ASSERT_TRUE(x.Sync(firstWindow));
    x.KeepScreenshot(firstWindow, "after-auto-save.png");
    EXPECT_EQ(ReadAll(path), original);
    EXPECT_FALSE(TestCanLock(path));
    KtDoc backup(nullptr);
    ASSERT_TRUE(backup.OnOpenDocument(copy.c_str(), 1));
    KtDoc user(nullptr);
    ASSERT_TRUE(user.OnOpenDocument(path.c_str(), 1));
    // The copy is the drawing as the first user changed it (the file's three
    // lines and the harness's one); the user's file keeps its three.
    EXPECT_EQ(backup.GetDwg()->GetListMain()->GetCount(), 4u);
    EXPECT_EQ(user.GetDwg()->GetListMain()->GetCount(), 3u);
}

TEST_F(KtDocHarnessGuiTest, PatternFilesOfOneUserTravelInTheDrawingToAnother)
{
    const std::string path = WriteGarden(1);
    // The first user's property folder holds the pattern files.
    const std::string properties = m_files->String() + "/ann-properties";
    std::filesystem::create_directories(properties);
    std::ofstream(properties + "/Garden.lin") << ";; Garden line styles\n*HEDGE,Hedge __ . __ . __\nA,.5,-.25,0,-.25\n";
    std::ofstream(properties + "/Garden.pat")
        << "; Garden hatches\n*BRICK,Brick running bond\n0, 0,0, 0,.25\n90, 0,0, .25,.25, .25,-.25\n";

    PfXInput x;
    ASSERT_TRUE(x.Ok()) << x.Error();
    Harness& first = Start("ann", {"--open", path, "--property-folder", properties, "--garden-styles"});
    ASSERT_TRUE(WaitForLine(first.log, "added styles\n", 30s)) << ReadAll(first.log);
    const PfXWindow firstWindow = x.WaitForWindow("Drawing harness - Garden.vdn", 10000);
    ASSERT_NE(firstWindow, 0u) << x.Error();
    // The user saves through the File menu with its mnemonics. The harness
    // does not save; the file holds the two new lines only once the save
    // has run.
    const auto lineCount = [&] {
        KtDoc saved(nullptr);
        return saved.OnOpenDocument(path.c_str(), 1) ? saved.GetDwg()->GetListMain()->GetCount() : 0u;
    };
    ASSERT_EQ(lineCount(), 1u);
    const std::string unsaved = ReadAll(path);
    ASSERT_TRUE(x.Focus(firstWindow)) << x.Error();
    const std::vector<PfXWindow> before = x.TopLevels();
    ASSERT_TRUE(x.Key("Alt+f")) << x.Error();
    ASSERT_NE(PfXWaitForPopup(x, before), 0u) << "the File menu did not open";
    ASSERT_TRUE(x.Sync(firstWindow)) << x.Error();
    x.KeepScreenshot(firstWindow, "file-menu-save.png");
    ASSERT_TRUE(x.Key("s")) << x.Error();
    ASSERT_TRUE(x.WaitFor([&] { return ReadAll(path) != unsaved; }, 15000)) << "File > Save saves the drawing";
    ASSERT_TRUE(x.WaitFor([&] { return lineCount() == 3u; }, 5000)) << "the saved drawing holds the two lines";
    ::kill(first.pid, SIGKILL);
    int status = 0;
    ::waitpid(first.pid, &status, 0);
    first.pid = 0;

    // The second user has no pattern files: the rows come with the drawing.
    Harness& second = Start("ben", {"--open", path, "--report-styles"});
    ASSERT_TRUE(WaitForLine(second.log, "opened Garden.vdn\n", 30s)) << ReadAll(second.log);
    ASSERT_TRUE(WaitForLine(second.log, "hatch BRICK", 5s)) << ReadAll(second.log);
    const std::string log = ReadAll(second.log);
    const size_t style = log.find("style HEDGE row ");
    ASSERT_NE(style, std::string::npos) << log;
    const std::string row = log.substr(style + 16, log.find(' ', style + 16) - style - 16);
    EXPECT_NE(log.find("style HEDGE row " + row + " dashes 0.5,-0.25,0,-0.25\n"), std::string::npos) << log;
    EXPECT_NE(log.find("line style " + row + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find(" families 2\n"), std::string::npos) << log;
    const PfXWindow window = x.WaitForWindow("Drawing harness - Garden.vdn", 10000);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(x.Sync(window));
    x.KeepScreenshot(window, "garden-styles-reopened.png");
}

} // namespace
