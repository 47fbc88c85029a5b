/*
 * Gives views one access point to the application, either the installed object or a built-in
 * default, and works out the folder for backups of unsaved projects.
 */
#include "photo/view/CLumoraViewApp.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "photo/document/CUndoManager.h"
#include "platform/PfServiceSlots.h"

namespace {

// Not owned: whoever installs an application must keep it alive until another, or null, is
// installed.
CLumoraViewApp* g_installed = nullptr;

const PfServiceSlotEntry kSlot("image editor application for its views", [] {
    return PfServiceImplementationOrDefault<CLumoraViewApp>(CLumoraViewApp::Get());
});

} // namespace

CLumoraViewApp& CLumoraViewApp::Get()
{
    static CLumoraViewApp defaults;
    // Options set on the defaults are not carried over when an application is installed, so Get
    // should be called afresh rather than its reference kept.
    return g_installed ? *g_installed : defaults;
}

void CLumoraViewApp::Install(CLumoraViewApp* app) { g_installed = app; }

CUndoManager* CLumoraViewApp::GetUndoManager() { return LumoraGetUndoManager(); }

std::string CLumoraViewApp::UnsavedBackupFolder()
{
    // The user's state folder (XDG), made private when it is first needed.
    std::filesystem::path base;
    // Only absolute paths count; an unset, empty or relative value falls through to HOME, and
    // without a usable one the result is an empty string.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        base = state;
    else if (const char* home = std::getenv("HOME"); home && *home == '/')
        base = std::filesystem::path(home) / ".local" / "state";
    else
        return std::string();
    const std::filesystem::path folder = base / "Halvern" / "Pictavo";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The directory test is needed as well, since creating a folder that already exists reports no
    // error.
    if (error || !std::filesystem::is_directory(folder, error))
        return std::string();
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    return folder.string();
}
