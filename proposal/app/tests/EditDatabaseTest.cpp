// The built proposal program, as a person meets the catalogue editor: on
// private folders with a catalogue of fixture plants, on SQLite files and on
// the tests' PostgreSQL server, Tools > Edit Database
// and Prices opens "Database and Price Editor"; a double click on the first
// category shows its subcategories, one on its first subcategory (Grasses)
// shows that subcategory's plants; Escape closes the editor and the program
// ends cleanly. The rows are found in the window's picture by the colours of
// the tree's own folder and object images.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/PfProcess.h"
#include "platform/PfSettings.h"
#include "tests/support/halvern/DbFixture.h"
#include "tests/support/halvern/FixtureCatalogue.h"
#include "tests/support/halvern/ProposalProgramTest.h"
#include "tests/support/platform/PfTestFolder.h"
#include "tests/support/xinput/PfXInput.h"
#include "util/sql/CRegistry.h"
#include "util/sql/CSql.h"

namespace {

using eDatabase = HvDbSchema::eDatabase;

// The fill colours of the tree's images (bitmap 3002).
constexpr PfRgba kClosedFolder{224, 176, 64, 255};
constexpr PfRgba kOpenFolder{240, 208, 112, 255};
constexpr PfRgba kObject{64, 160, 64, 255};
// The tree lies left of the panes.
constexpr int kTreeRight = 215;
constexpr int kFixturePlants = 40; // object i goes to subcategory 1 + i % 8: Grasses (4) gets five

struct Row {
    int left = 0, top = 0, right = 0, bottom = 0;
    int CentreY() const { return (top + bottom) / 2; }
};

bool Same(const PfRgba& a, const PfRgba& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// The rows showing an image of that colour, top first.
std::vector<Row> RowsOf(const PfImage& shot, const PfRgba& colour)
{
    std::vector<Row> rows;
    for (int y = 0; y < shot.Height(); ++y) {
        int left = -1, right = -1;
        for (int x = 0; x < std::min(kTreeRight, shot.Width()); ++x)
            if (Same(shot.Pixel(x, y), colour)) {
                if (left < 0)
                    left = x;
                right = x;
            }
        if (left < 0)
            continue;
        if (!rows.empty() && y - rows.back().bottom <= 2) {
            Row& r = rows.back();
            r.bottom = y;
            r.left = std::min(r.left, left);
            r.right = std::max(r.right, right);
        } else {
            rows.push_back({left, y, right, y});
        }
    }
    return rows;
}

class EditDatabase : public ProposalProgramTest {
protected:
    void SetUp() override
    {
        if (!SetUpWithDatabases(true))
            return;
        PrepareProgramUser();
        if (HasFatalFailure())
            return;
        CSqlConnection object = Open(eDatabase::Object);
        BuildFixtureCatalogue(object, kFixturePlants);
    }
    // Waits until the window's picture shows at least count rows of that colour.
    std::vector<Row> WaitForRows(PfXWindow window, const PfRgba& colour, size_t count)
    {
        std::vector<Row> rows;
        input.WaitFor(
            [&] {
                input.Sync(window);
                rows = RowsOf(input.Capture(window), colour);
                return rows.size() >= count;
            },
            10000);
        return rows;
    }

    std::string Shot(const char* what) const
    {
        return std::string("edit-database-") + what + (IsServer() ? "-postgresql" : "-sqlite") + ".png";
    }
};

TEST_P(EditDatabase, ToolsEditDatabaseOpensTheEditorWhoseTreeOpensByClicks)
{
    Start();
    ASSERT_TRUE(input.Focus(main));
    ASSERT_TRUE(input.Sync(main));
    ASSERT_TRUE(input.Key("Alt+T"));
    ASSERT_TRUE(input.Sync(main));
    ASSERT_TRUE(input.Key("e"));
    const PfXWindow editor = input.WaitForWindow("Database and Price Editor", 15000);
    ASSERT_NE(editor, 0u) << "Tools > Edit Database and Prices opened no editor";

    // Three categories and the delivered favourites folder, nothing opened.
    const std::vector<Row> roots = WaitForRows(editor, kClosedFolder, 4);
    ASSERT_EQ(roots.size(), 4u);
    EXPECT_TRUE(RowsOf(input.Capture(editor), kObject).empty());
    input.KeepScreenshot(editor, Shot("opened"));

    // Plants opens: its image turns to the open folder, and its four
    // subcategories show below it, indented.
    ASSERT_TRUE(input.DoubleClick(editor, roots[0].right + 14, roots[0].CentreY()));
    const std::vector<Row> closed = WaitForRows(editor, kClosedFolder, 7);
    ASSERT_EQ(closed.size(), 7u) << "four subcategories and the three other roots";
    const std::vector<Row> open = RowsOf(input.Capture(editor), kOpenFolder);
    ASSERT_EQ(open.size(), 1u) << "the category's image is not the open folder";
    EXPECT_NEAR(open[0].CentreY(), roots[0].CentreY(), 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(closed[i].left, roots[0].left) << "subcategory " << i << " is indented";
    EXPECT_EQ(closed[4].left, roots[0].left);

    // Grasses, the first subcategory by name, opens and lists its five plants.
    ASSERT_TRUE(input.DoubleClick(editor, closed[0].right + 14, closed[0].CentreY()));
    const std::vector<Row> plants = WaitForRows(editor, kObject, 5);
    EXPECT_EQ(plants.size(), 5u);
    for (const Row& p : plants)
        EXPECT_GT(p.left, closed[0].left) << "the plants sit under their subcategory";
    EXPECT_EQ(RowsOf(input.Capture(editor), kOpenFolder).size(), 2u);
    input.KeepScreenshot(editor, Shot("grasses"));

    ASSERT_TRUE(input.Key("Escape"));
    EXPECT_TRUE(input.WaitForWindowGone("Database and Price Editor", 10000)) << "Escape did not close the editor";
    EXPECT_EQ(End(), 0);
}

DB_TEST_ENGINES(EditDatabase);

} // namespace
