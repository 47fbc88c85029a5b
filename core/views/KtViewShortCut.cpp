/*
 * Resolves a shortcut key to a command name, the name to an id, and sends that id to the
 * application. The name table is preferred; while it is null, the application does the lookup.
 */
#include "core/views/KtViewShortCut.h"

#include "core/app/KtApp.h"
#include "core/app/KtAppFront.h"
#include "core/util/CAD_Msg.h"
#include "core/views/KtCmds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// The status line, without a sound.
constexpr unsigned kFlagsInvalidCommand = 0x500;

} // namespace

std::string KtViewShortCutName(uint32_t key)
{
    return KtShortcutCommand(key);
}

// Tests only for a binding, so 1 does not promise that KtViewRunShortCut finds the command.
int KtViewIsShortCutKey(uint32_t key)
{
    return KtViewShortCutName(key).empty() ? 0 : 1;
}

int KtViewRunShortCut(uint32_t key)
{
    const std::string name = KtViewShortCutName(key);
    if (name.empty())
        return 0;
    KtCmds* names = KtTheCmds();
    // Before start-up has made the name table the application looks the
    // name up itself.
    if (!names)
        return CAD_RunShortCutCommand(key);
    int id = 0;
    if (!names->Find(name.c_str(), &id)) {
        CAD_MsgDispatch(kFlagsInvalidCommand, kIdsIsAnInvalidCommand, name.c_str());
        return 0;
    }
    KtApp* app = KtGetApp();
    if (!app)
        return 0;
    // The accelerator code marks the command as coming from a key. The 1 returned means it was
    // sent, whatever came of it.
    app->CommandSend(id, kCmdCodeAccelerator, 0, 0);
    return 1;
}

int KtViewsFindCommand(const char* name)
{
    if (!name || !*name)
        return 0;
    if (KtCmds* names = KtTheCmds()) {
        int id = 0;
        return names->Find(name, &id) ? id : 0;
    }
    KtApp* app = KtGetApp();
    return app ? app->FindCommandByName(name) : 0;
}
