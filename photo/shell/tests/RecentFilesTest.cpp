// The recent-file list between sessions: written in order under "Recent File
// List", read back in the same order, paths that are gone left out, and
// stale entries beyond a shorter list removed.
#include <gtest/gtest.h>

#include <wx/filehistory.h>

#include <fstream>

#include "photo/shell/RecentFiles.h"
#include "platform/CRegistryKey.h"
#include "platform/PfSettings.h"
#include "tests/support/platform/PfTestFolder.h"

namespace {

TEST(RecentFiles, KeptBetweenSessionsInOrder)
{
    PfTestFolder folder;
    PfSettings store((folder.Path() / "user").string(), (folder.Path() / "machine").string());
    std::vector<std::string> paths;
    for (const char* name : {"front yard.vdp", "back.vdp", "pool.vdp"}) {
        paths.push_back((folder.Path() / name).string());
        std::ofstream(paths.back()) << "x";
    }
    {
        wxFileHistory history(8);
        for (const std::string& p : paths)
            history.AddFileToHistory(wxString::FromUTF8(p)); // the last added is the first
        pictavo::SaveRecentFiles(history, &store);
    }
    CRegistryKey key(store);
    key.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(key.Open("Software\\Halvern\\Verdigo Image Editor\\Recent File List", false));
    EXPECT_EQ(key.ReadString("File1", ""), paths[2]);
    EXPECT_EQ(key.ReadString("File3", ""), paths[0]);

    std::filesystem::remove(paths[1]);
    wxFileHistory next(8);
    pictavo::LoadRecentFiles(next, &store);
    ASSERT_EQ(next.GetCount(), 2u);
    EXPECT_EQ(next.GetHistoryFile(0).utf8_string(), paths[2]);
    EXPECT_EQ(next.GetHistoryFile(1).utf8_string(), paths[0]);

    // Saving the shorter list removes the third entry.
    pictavo::SaveRecentFiles(next, &store);
    CRegistryKey again(store);
    again.SetRootKey(HKEY_CURRENT_USER);
    ASSERT_TRUE(again.Open("Software\\Halvern\\Verdigo Image Editor\\Recent File List", false));
    EXPECT_EQ(again.ReadString("File2", ""), paths[0]);
    EXPECT_FALSE(again.ValueExists("File3"));
}

} // namespace
