// The catalogue editor in its harness, another process, as a person uses it
// after filing a plant into a new favourites folder: double clicks on
// "Favorites" and "Shade plants" show the plant under the folder, and Close
// ends the editor. On both engines.
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/PfProcess.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/xinput/PfXInput.h"
#include "tests/support/xinput/PfXWait.h"

namespace {

using eDatabase = HvDbSchema::eDatabase;
const char* const kTitle = "Database and Price Editor";

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

class EditorHarness : public DbTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        ASSERT_TRUE(m_x.Ok()) << m_x.Error();
        // The toolkit's allocations at the harness's end are not the editor's.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
    }
    void TearDown() override
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        DbTest::TearDown();
    }
    std::string Layout() const
    {
        std::ifstream in(Folder() + "/layout");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The rectangle the harness last wrote for key; w 0 when it is not shown.
    Rect Find(const std::string& key) const
    {
        std::istringstream in(Layout());
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream f(line);
            std::string title, k;
            std::getline(f, title, '\t');
            std::getline(f, k, '\t');
            Rect r;
            if (title == kTitle && k == key && (f >> r.x >> r.y >> r.w >> r.h))
                return r;
        }
        return {};
    }
    Rect WaitFor(const std::string& key)
    {
        Rect r;
        m_x.WaitFor([&] { return (r = Find(key)).w > 0; }, 10000);
        return r;
    }
    int Exec1(const std::string& sql)
    {
        CSqlConnection db = Open(eDatabase::Object);
        CSqlCommand cmd(sql, db);
        cmd.ExecuteNonQuery();
        return cmd.GetIdentity();
    }
    PfXInput m_x;
    pid_t m_pid = 0;
};

TEST_P(EditorHarness, TheEditorShowsTheNewFolderWithThePlant)
{
    const int plant = Exec1("insert into Objects (SubcategoryID, CommonName, BotanicalName) values (2, 'Dog Rose', "
                            "'Rosa canina')");
    const int shade = Exec1("insert into Favorites (ParentID, Name) select FolderID, 'Shade plants' from Favorites "
                            "where ParentID is null");
    Exec1("insert into FavoritesDetail (FolderID, ObjectID, PictureID) values (" + std::to_string(shade) + ", " +
          std::to_string(plant) + ", 1)");
    const PfStartedProgram p = PfStartProgram({VERDIGO_EDITOR_HARNESS, Folder(), Folder() + "/layout"});
    ASSERT_GT(p.pid, 0);
    m_pid = p.pid;
    const PfXWindow w = m_x.WaitForWindow(kTitle);
    ASSERT_NE(w, 0u) << "the editor did not open";
    ASSERT_TRUE(m_x.Focus(w));
    ASSERT_TRUE(m_x.Sync(w));

    EXPECT_EQ(Find("item:Shade plants").w, 0) << "not shown before its folder opens";
    const Rect favourites = WaitFor("item:Favorites");
    ASSERT_GT(favourites.w, 0);
    ASSERT_TRUE(m_x.DoubleClick(w, favourites.x + favourites.w / 2, favourites.y + favourites.h / 2));
    const Rect folder = WaitFor("item:Shade plants");
    ASSERT_GT(folder.w, 0) << Layout();
    EXPECT_GT(folder.x, favourites.x) << "under Favorites";
    ASSERT_TRUE(m_x.DoubleClick(w, folder.x + folder.w / 2, folder.y + folder.h / 2));
    const Rect rose = WaitFor("item:Dog Rose");
    ASSERT_GT(rose.w, 0) << Layout();
    EXPECT_GT(rose.x, folder.x) << "under the folder";
    EXPECT_GT(rose.y, folder.y);
    // The picture for people once the tree has drawn the plant: the same
    // picture across a round trip through the editor.
    EXPECT_TRUE(PfXWaitDrawn(m_x, w, 0, 20000)) << "the editor's window does not stand still";
    m_x.KeepScreenshot(w, std::string("editor-harness-shade-plants-") + (IsServer() ? "postgresql" : "sqlite") + ".png");

    const Rect close = WaitFor("5100");
    ASSERT_GT(close.w, 0);
    ASSERT_TRUE(m_x.Click(w, close.x + close.w / 2, close.y + close.h / 2));
    int status = -1;
    for (int i = 0; i < 200 && m_pid > 0; ++i) {
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_pid = 0;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50)); // a look now and then, for 10 s at most
    }
    ASSERT_EQ(m_pid, 0) << "Close did not end the editor";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

DB_TEST_ENGINES(EditorHarness);

} // namespace
