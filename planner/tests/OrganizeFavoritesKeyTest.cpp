// The landscape layer's Organize Favorites, given a Ctrl+Shift key by its
// name in the settings, runs once through the planner's command routing on
// a new user's home and the catalogue its first start lays out: a folder made
// in it is read back from the catalogue file by python's SQLite.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/PfProcess.h"
#include "tests/support/vozuruz/VozuruzPlanner.h"
#include "tests/support/xinput/PfXInput.h"

// The font configuration fontconfig reads again for the usual home is not the test's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

using namespace vozuruz_tests;

const char* const kOrganize = "Organize Favorites";

class VozuruzOrganizeFavoritesKey : public VozuruzPlanner {
protected:
    VozuruzOrganizeFavoritesKey() : VozuruzPlanner("vozuruz-organize-favorites-key") {}

    void WriteSettings()
    {
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(config) / "Halvern");
        std::ofstream(fs::path(config) / "Halvern" / "vozuruz.settings")
            << "# Verdigo settings\n[Software\\Halvern\\Vozuruz\\18.0\\Commands\\ShortCut]\n"
               "O=string:OrganizeFavorites\n";
    }
    // The shown top-level windows titled Organize Favorites.
    int OrganizeWindows() const
    {
        int shown = 0;
        for (PfXWindow w : input.FindWindows(kOrganize))
            shown += input.TopLevel(w) == w && input.IsMapped(w);
        return shown;
    }
};

TEST_F(VozuruzOrganizeFavoritesKey, TheKeyRunsOrganizeFavoritesOnceOnTheFirstStartsCatalogue)
{
    if (PfFindProgram("python3").empty())
        GTEST_SKIP() << "python3 reads the catalogue file";
    UseTheUsualHome();
    WriteSettings();
    StartPastTheFirstBoxes();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(FindStillSheet()) << "the main window shows no drawing";
    // A click on the sheet gives the drawing pane the keys.
    ASSERT_TRUE(input.Click(main, At(0.8, 0.85).x, At(0.8, 0.85).y) && input.Sync(main)) << input.Error();
    ASSERT_TRUE(input.Key("Escape") && input.Sync(main)) << input.Error();
    ASSERT_EQ(OrganizeWindows(), 0);
    ASSERT_TRUE(input.Key("Ctrl+Shift+o")) << input.Error();
    const PfXWindow organize = input.WaitForWindow(kOrganize, 30000);
    ASSERT_NE(organize, 0u) << "the key opened no Organize Favorites";
    ASSERT_TRUE(input.Focus(organize) && input.Sync(organize)) << input.Error();
    ASSERT_TRUE(StandsStill(organize)) << input.Error();
    EXPECT_EQ(OrganizeWindows(), 1) << "the key ran the dialog more than once";
    EXPECT_TRUE(input.KeepScreenshot(organize, "vozuruz-organize-favorites-key.png")) << input.Error();

    // The root is chosen as it opens: a folder made under it is stored in
    // the catalogue of the first start.
    ASSERT_TRUE(input.Key("alt+c")) << input.Error();
    const PfXWindow name = input.WaitForWindow("Create New Folder", 20000);
    ASSERT_NE(name, 0u) << "Create Folder asked for no name";
    ASSERT_TRUE(input.Focus(name) && input.Sync(name) && input.Type("Shade Trees") && input.Key("Return"))
        << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone("Create New Folder", 20000)) << "the name box stayed";
    const std::filesystem::path file = std::filesystem::path(data) / "Halvern/Verdigo/Database/Verdigo-Object.mdb";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    const std::string script =
        "import sqlite3, sys\n"
        "c = sqlite3.connect(sys.argv[1])\n"
        "for row in c.execute('select p.Name, f.Name from Favorites f join Favorites p on f.ParentID = p.FolderID'):\n"
        "    print(row[0] + '/' + row[1])\n";
    std::string rows;
    input.WaitFor([&] {
        rows.clear();
        PfRunProgram({ "python3", "-c", script, file.string() }, &rows);
        return !rows.empty();
    }, 20000);
    EXPECT_EQ(rows, "Favorites/Shade Trees\n");

    // Closed, it does not come again: the planner stands still without it.
    ASSERT_TRUE(input.Focus(organize) && input.Key("Escape")) << input.Error();
    ASSERT_TRUE(input.WaitForWindowGone(kOrganize, 20000)) << "Escape did not close Organize Favorites";
    ASSERT_TRUE(input.Sync(main) && StandsStill(main)) << input.Error();
    EXPECT_EQ(OrganizeWindows(), 0) << "Organize Favorites came again";
    EXPECT_TRUE(input.KeepScreenshot(main, "vozuruz-organize-favorites-closed.png")) << input.Error();
}

} // namespace
