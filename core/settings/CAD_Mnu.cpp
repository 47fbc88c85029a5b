#include "core/settings/CAD_Mnu.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/hv/HvFile.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kRecentLibraries = 8;

// "&<n> <display path>", the path's own "&" doubled.
std::string recentLabel(int position, const std::string& path, int kind)
{
    const int from = CAD_FileRelativePos(path.c_str(), kind, nullptr);
    const std::string shown = PfTextCodec::MakeValidUtf8(std::string_view(path).substr(size_t(from)));
    std::vector<char> escaped(shown.size() * 2 + 1, '\0');
    CAD_StrEscapeAmpersand(shown.c_str(), escaped.data(), escaped.size());
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    return "&" + std::to_string(position) + " " + escaped.data();
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
}

void labelItems(PfMenu* menu, int firstId, int firstSetting, int kind)
{
    PfUi& ui = PfGetUi();
    for (int i = 0; i < kRecentLibraries; ++i) {
        const std::string path = KtIni::GetString(firstSetting + i);
        if (!path.empty())
            ui.SetMenuItemText(menu, firstId + i, recentLabel(i + 1, path, kind));
    }
}

std::vector<std::string> readLibraries()
{
    std::vector<std::string> paths;
    for (int i = 0; i < kRecentLibraries; ++i)
        paths.push_back(KtIni::GetString(kSymbolLibrary1 + i));
    return paths;
}

void writeLibraries(const std::vector<std::string>& paths)
{
    for (int i = 0; i < kRecentLibraries; ++i)
        KtIni::SetString(kSymbolLibrary1 + i, paths[size_t(i)].c_str(), true);
}

} // namespace

int CAD_MnuUpdateRecentFiles(PfMenu* menu)
{
    labelItems(menu, kIdRecentFile1, kFile1, kFileKindDrawing);
    return 1;
}

int CAD_MnuSetRecentFiles(PfMenu* menu)
{
    if (!KtGetFileServices().InLandscape())
        labelItems(menu, kIdRecentLibrary1, kSymbolLibrary1, kFileKindSymbolLibrary);
    return 1;
}

int CAD_MnuPickRecentFile(int id, int open)
{
    const int index = id - kIdRecentLibrary1;
    if (index < 0 || index >= kRecentLibraries)
        return 0;
    std::vector<std::string> paths = readLibraries();
    const std::string path = paths[size_t(index)];
    if (open) {
        // The entry may be a path stored by the Windows programs.
        struct stat st {};
        if (path.empty() || ::stat(HvFile::ToSystemPath(path).c_str(), &st) != 0) {
            CAD_MsgReport(KtStatusMake(kIdsSymbolLibraryDoesNotExist, kMsgErrorBox), int(kIdsSymbolLibraryDoesNotExist),
                path.c_str());
            return 0;
        }
        KtGetFileServices().SymbolLibraryChanged(path);
    }
    if (index == 0)
        return 1;
    // Without a menu to show it the list stays as it was.
    PfMenu* menu = PfGetUi().MainMenu();
    if (!menu)
        return 0;
    paths.erase(paths.begin() + index);
    paths.insert(paths.begin(), path);
    writeLibraries(paths);
    labelItems(menu, kIdRecentLibrary1, kSymbolLibrary1, kFileKindSymbolLibrary);
    return 1;
}

int CAD_MnuAddRecentFile(const char* path)
{
    if (!path || !*path)
        return 0;
    std::vector<std::string> paths = readLibraries();
    for (int i = 0; i < kRecentLibraries; ++i)
        if (CAD_StrCompare(paths[size_t(i)].c_str(), kStrCmpEq, path))
            return CAD_MnuPickRecentFile(kIdRecentLibrary1 + i, 0);
    PfUi& ui = PfGetUi();
    PfMenu* menu = ui.MainMenu();
    if (!menu)
        return 0;
    // A path the setting cannot hold whole is not entered cut.
    if (std::string(path).size() >= kMaxPath)
        return 0;
    paths.pop_back();
    paths.insert(paths.begin(), path);
    writeLibraries(paths);
    for (int i = 0; i < kRecentLibraries; ++i)
        if (!paths[size_t(i)].empty())
            ui.SetMenuItemText(menu, kIdRecentLibrary1 + i, recentLabel(i + 1, paths[size_t(i)], kFileKindSymbolLibrary));
    ui.RedrawMenuBar();
    return 1;
}
