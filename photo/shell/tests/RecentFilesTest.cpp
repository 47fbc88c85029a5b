// The recent-file list between sessions: written in order under "Recent File
// List", read back in the same order, paths that are gone left out, and
// stale entries beyond a shorter list removed.
#include <gtest/gtest.h>

#include <wx/filehistory.h>
#include <wx/menu.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "photo/shell/PictavoMenus.h"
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

// The labels of the File menu's items from "Restore Object I&mages" on, a
// separator as "-".
std::vector<std::string> TailOfFileMenu(wxMenu& menu)
{
    std::vector<std::string> labels;
    bool seen = false;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        const std::string label = item->IsSeparator() ? "-" : item->GetItemLabel().utf8_string();
        seen = seen || label == "Restore Object I&mages";
        if (seen)
            labels.push_back(label);
    }
    return labels;
}

TEST(RecentFiles, TheListStandsWhereTheMenuTablePutsItsPlaceholder)
{
    std::unique_ptr<wxMenuBar> bar(pictavo::BuildMenuBar(135));
    ASSERT_NE(bar, nullptr);
    wxMenu* file = bar->GetMenu(0);
    ASSERT_NE(file, nullptr);
    pictavo::PictavoRecentFiles history(8, pictavo::WxId(57616));
    history.UseMenu(file);
    history.AddFilesToMenu(file);
    // Empty: the grayed placeholder stays.
    using Labels = std::vector<std::string>;
    EXPECT_EQ(TailOfFileMenu(*file), (Labels{"Restore Object I&mages", "-", "Recent File", "-", "E&xit"}));
    EXPECT_FALSE(file->IsEnabled(pictavo::WxId(57616)));

    history.AddFileToHistory("/projects/front & back.vdp");
    history.AddFileToHistory("/projects/pool.vdp");
    EXPECT_EQ(TailOfFileMenu(*file), (Labels{"Restore Object I&mages", "-", "&1 /projects/pool.vdp",
                                             "&2 /projects/front && back.vdp", "-", "E&xit"}));
    // The first entry takes the placeholder's id, the second the next.
    EXPECT_TRUE(file->IsEnabled(pictavo::WxId(57616)));
    ASSERT_NE(file->FindChildItem(pictavo::WxId(57617)), nullptr);
    EXPECT_EQ(file->FindChildItem(pictavo::WxId(57617))->GetItemLabel(), "&2 /projects/front && back.vdp");

    history.RemoveFileFromHistory(0);
    history.RemoveFileFromHistory(0);
    EXPECT_EQ(TailOfFileMenu(*file), (Labels{"Restore Object I&mages", "-", "Recent File", "-", "E&xit"}));
    history.RemoveMenu(file);
}

} // namespace
