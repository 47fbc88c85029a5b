// The road of a command id: the gate, the router and the posted commands.
#include <cstdio>
#include <filesystem>
#include <cstring>

#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtDlgCommandRegistry.h"
#include "core/app/KtCmd_Simple.h"
#include "core/settings/CAD_File.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "base/lexifile/Lexifile.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Message flags of the road's boxes.
constexpr unsigned kFlagsDisabled = 0x9610;
constexpr unsigned kFlagsInvalid = 0x1610;
constexpr unsigned kFlagsWaiting = 0x9820;

// A command the user chose (a menu row, a key, a button, a pop-up menu's
// name), not one the program sends itself at its start or on its own.
bool IsUsersCode(int code)
{
    return code != kCmdCodeStartup && code != kCmdCodeProgram;
}

bool InCommandRange(int id)
{
    return (id >= 1 && id <= 1998) || (id >= 15000 && id <= 16999);
}

// The ids the base router performs itself; the rest of the command ranges
// are reported as not handled.
bool IsRouterTableId(int id)
{
    static constexpr int kSingles[] = { 37, 40, 90, 92, 93, 99, 101, 102, 107, 108, 111, 113, 139, 143, 146, 152,
        154, 168, 169, 171, 172, 174, 203, 204, 205, 206, 208, 209, 253, 266, 272, 273, 373, 375, 398, 401, 407,
        468, 479, 529, 759, 1000, 1623, 1626, 1631, 1636, 1641, 1787 };
    for (int single : kSingles)
        if (id == single)
            return true;
    auto in = [id](int low, int high) { return id >= low && id <= high; };
    return in(62, 65) || in(123, 130) || in(301, 308) || in(356, 362) || in(388, 394) || in(417, 430)
        || in(432, 436) || in(445, 448) || in(620, 636) || in(654, 659) || in(1020, 1036);
}

// Snap modes of ids 417-430, 468 and 529; -1 for other ids.
int SnapModeOf(int id)
{
    if (id >= 417 && id <= 429)
        return id - 417;
    if (id == 430)
        return 14;
    if (id == 468)
        return 13;
    if (id == 529)
        return 15;
    return -1;
}

// Lock kinds of ids 432-436 and 445-448; -1 for other ids.
int LockKindOf(int id)
{
    switch (id) {
    case 432: return 0;
    case 433: case 445: return 1;
    case 434: case 446: return 2;
    case 447: return 3;
    case 435: case 448: return 4;
    case 436: return 5;
    default: return -1;
    }
}

KtCmdStackOps& NoStack()
{
    static KtCmdStackOps none;
    return none;
}

KtAppRoadHost& NoHost()
{
    static KtAppRoadHost none;
    return none;
}

} // namespace

void KtApp::SetRoad(KtCmdStackOps* stack, KtAppRoadHost* host)
{
    m_roadStack = stack;
    m_roadHost = host;
    if (host)
        for (int id : host->ProvidedActions())
            KtRegisterCommandAction(id);
}

void KtApp::ReportNotBuilt(int id)
{
    char name[256] = {};
    if (!GetCommandString(id, 3, name, sizeof name, nullptr, kCmdCodeProgram) || !name[0])
        std::snprintf(name, sizeof name, "%d", id);
    const std::string reason = Kt_LoadString(Kt2_Module(), kKt2IdsNotBuiltYet);
    CAD_MsgBox(nullptr, 0, kMsgErrorBox, int(kIdsCantExecuteTheCommandBecause), name, reason.c_str());
}

bool KtApp::HelpManualInstalled() const
{
    const std::string name(m_helpFile, strnlen(m_helpFile, sizeof m_helpFile));
    char path[kMaxPath] = {};
    std::error_code error;
    return !name.empty() && CAD_FileProgramPath((name + ".pdf").c_str(), path, sizeof path) == KT_STATUS_OK
        && std::filesystem::is_regular_file(path, error);
}

void KtApp::ReportInvalidCommand(int id, int code)
{
    // A command of the program's table that nothing performs, chosen by the
    // user, is one not built yet; any other id is a fault of the caller.
    char name[256] = {};
    if (IsUsersCode(code) && GetCommandString(id, 3, name, sizeof name, nullptr, kCmdCodeProgram) && name[0]) {
        ReportNotBuilt(id);
        return;
    }
    CAD_MsgDispatch(kFlagsInvalid, kIdsInvalidWMCOMMANDSentTo, static_cast<unsigned>(id), m_appName.c_str());
}

// Ends commands for the gate's step 6 by the first case of flags that
// matches; stop is set (with the result) when the gate goes no further.
long KtApp::EndForGate(uint32_t flags, bool& stop)
{
    KtCmdStackOps& stack = m_roadStack ? *m_roadStack : NoStack();
    KtAppRoadHost& host = m_roadHost ? *m_roadHost : NoHost();
    stop = false;
    // A command waiting for nested input cannot be ended.
    auto end = [&](uint32_t code) {
        if (stack.ActiveWaiting()) {
            CAD_MsgDispatch(kFlagsWaiting, kIdsWaitCommandNotCleared);
            stop = true;
            return false;
        }
        stack.EndActive(code, 0);
        return true;
    };
    // The loops stop at the bottom of the stack too: the bottom command is
    // never popped, so one without the default bit would otherwise be
    // ended again and again.
    auto endDownTo = [&](uint32_t keepBits) {
        while (stack.HasActive() && !(stack.ActiveFlags() & keepBits) && !stack.ActiveIsBottom())
            if (!end(0))
                return false;
        return true;
    };

    if (flags & CMF_BASE) {
        endDownTo(CMF_BASE);
    } else if (flags & CMF_PRIMARY) {
        stack.ActiveSetForcedEnd();
        if (!endDownTo(CMF_PRIMARY | CMF_BASE))
            return 0;
        if (stack.HasActive() && (stack.ActiveFlags() & CMF_PRIMARY))
            if (!end((flags & CMF_DRAW) ? kCmdEndDraw : 0))
                return 0;
        if (!(flags & CMF_GRAYSELECTION))
            host.ClearSelection();
    } else if (flags & CMF_KEEPPRIMARY) {
        stack.ActiveSetForcedEnd();
        endDownTo(CMF_PRIMARY | CMF_BASE);
    } else if (flags & (CMF_NOCANCEL | CMF_PARENTHETIC | CMF_GRAYSELECTION)) {
        // The new command nests; the same command again is already running.
        (void)0;
    } else {
        end(kCmdEndReplace);
    }
    return 0;
}

long KtApp::CommandSend(int id, int code, long value, unsigned int param)
{
    KtCmdStackOps& stack = m_roadStack ? *m_roadStack : NoStack();
    KtAppRoadHost& host = m_roadHost ? *m_roadHost : NoHost();

    // The user's next command takes the status line back from a held
    // notice; the commands the program sends itself leave it.
    if (code != kCmdCodeProgram && code != kCmdCodeStartup)
        CAD_MsgReleaseStatus();

    // While a started program is waited for only the id that brings it
    // forward goes on.
    if (m_state & kAppStateSpawnWait)
        return id == 99 ? CommandExec(id, code, value, param) : 1;

    uint32_t flags = 0;
    if (InCommandRange(id)) {
        if (stack.HasActive() && stack.ActiveSubclassingEnabled()) {
            const long answer = stack.ActiveSubclassAppCommand(id, code, value);
            if (answer != 0)
                return answer;
        }
        (void)GetMenuFlags(id);
        flags = GetCommandFlags(id);

        if (IsCommandDisabled(id, code)) {
            if (!KtIni::GetBool(kDisplayToolTips)) {
                char name[256] = {};
                if (!GetCommandString(id, 0, name, sizeof name, nullptr, kCmdCodeProgram) || !name[0])
                    CAD_MsgLoadString(nullptr, kIdsUndefined9293, name, sizeof name);
                CAD_MsgDispatch(kFlagsDisabled, kIdsCantExecuteTheCommandBecause, name, m_reason);
            }
            if (!(flags & CMF_NOTOOL))
                host.BarsSelectTool(stack.ActiveId());
            return 0;
        }

        if (host.HasDrawing() && stack.HasActive()) {
            if ((flags & (CMF_BASE | CMF_PRIMARY | CMF_KEEPPRIMARY)) == 0
                && (flags & (CMF_NOCANCEL | CMF_PARENTHETIC | CMF_GRAYSELECTION))
                && (id == stack.ActiveId() || id == stack.ActiveId2()))
                return 0;
            bool stop = false;
            EndForGate(flags, stop);
            if (stop)
                return 0;
        }

        if (flags & CMF_GRAYSELECTION)
            host.GripsDisable();

        if (id >= 1538 && id <= 1568) {
            host.RunRecentMacro(id - 1537);
            return 1;
        }
    }

    if (!(flags & CMF_NOTOOL))
        host.BarsSelectTool(id);
    return CommandExec(id, code, value, param);
}

long KtApp::CommandExec(int id, int code, long value, unsigned int param)
{
    KtCmdStackOps& stack = m_roadStack ? *m_roadStack : NoStack();
    KtAppRoadHost& host = m_roadHost ? *m_roadHost : NoHost();

    host.HideTip();

    if (id >= 480 && id <= 496 && !(m_appFlags & 0x1000000u))
        return host.MdiChildCommand(0xFF00 + id - 480);

    const uint32_t flags = GetCommandFlags(id);
    if (flags & CMF_DIALOG) {
        KtDialog request;
        request.userData = intptr_t(param);
        const KtDialogPerformer run = KtFindDialogCommand(id);
        const int answer = run ? run(id, request, param) : host.DialogCommandExec(id, request, param);
        if (answer == kDialogNotBuilt) {
            // Without the wizard a new drawing comes as without its setting.
            if (id == kCmdFileNewWizard)
                host.SendFrameCommand(KtFrameCommand::FileNew);
            else if (IsUsersCode(code))
                ReportNotBuilt(id);
            return 0;
        }
        return answer == 1 ? 1 : 0;
    }
    if ((flags & CMF_VIEW) && !(flags & CMF_SIMPLECMD))
        return host.ViewCommandExec(id, value);
    if (flags & CMF_EVTPROC) {
        // Without a command stack no object could be owned: the id is
        // refused as one without an object.
        KtCmd* object = m_roadStack ? GetCommandObject(id) : nullptr;
        if (!object) {
            ReportInvalidCommand(id, code);
            return 0;
        }
        const bool created = stack.Create(id, id, object, 0, 0, value);
        if (flags & CMF_DRAW)
            stack.SetLastDrawCommand(id);
        if (flags & CMF_EDIT)
            stack.SetLastEditCommand(id);
        return created ? 1 : 0;
    }
    if (flags & CMF_EVTCMD) {
        if (!m_roadStack || !stack.HasActive())
            return 0;
        stack.ActiveCommand(id, static_cast<unsigned>(code), value);
        return kCmdResultToActive;
    }
    if (flags & CMF_SIMPLECMD) {
        if (!stack.CreateSimple(id, id, std::make_unique<KtCmd_Simple>(*this)))
            return 0;
        if (flags & CMF_VIEW)
            host.ViewCommandExec(id, value);
        else
            stack.ActiveCommand(id, static_cast<unsigned>(code), 0);
        stack.EndActive((flags & CMF_RESUMENOTIFY) ? kCmdEndNotify : 0, 0);
        return 1;
    }
    return RouterAction(id, code, value, param);
}

long KtApp::RouterAction(int id, int code, long value, unsigned int param)
{
    KtCmdStackOps& stack = m_roadStack ? *m_roadStack : NoStack();
    KtAppRoadHost& host = m_roadHost ? *m_roadHost : NoHost();

    if (!IsRouterTableId(id)) {
        if (InCommandRange(id))
            ReportInvalidCommand(id, code);
        return 0;
    }

    switch (id) {
    case 37:
        MacroHost().AutoMacro(kMacroQueueAutoExec, kAutoExec);
        host.RedrawMenuBar();
        return 1;
    case 40:
        MacroHost().RunPending();
        return 0;
    case 99: {
        PfWindow* window = m_spawned.empty() ? nullptr : m_spawned.back().window;
        if (window)
            PfGetUi().BringToFront(window);
        return 1;
    }
    case 111:
        if (code == kCmdCodeUserPopup)
            host.SendFrameCommand(KtFrameCommand::FileNew);
        else if (KtIni::GetBool(kFileNewWizard) && code != kCmdCodeStartup)
            PostCommand(226, 0, kPostToMainFrame);
        else if (code == kCmdCodeStartup)
            CAD_TemplateRun(KtIni::GetString(kDefaultTemplate).c_str());
        else
            host.PostFrameCommand(KtFrameCommand::FileNew);
        return 0;
    case 139:
        if (host.HasActiveView() && stack.LastEditCommand())
            PostCommand(stack.LastEditCommand(), 0, kPostToMainFrame);
        return 0;
    case 143:
        if (host.HasActiveView())
            PostCommand(stack.LastDrawCommand(), 0, kPostToMainFrame);
        return 0;
    case 398:
    case 401:
    case 407:
        // The printed manual is the help there is: without it in the
        // program's folder the help is not built.
        if (!HelpManualInstalled()) {
            ReportNotBuilt(id);
            return 0;
        }
        if (id == 398)
            CAD_HelpShow(m_helpCommand, 0, 1);
        else
            CAD_HelpShow(id, 1, 0);
        return 0;
    default:
        break;
    }

    if (id >= 123 && id <= 130)
    {
        CAD_OpenRecentFile(id, 1);
        return 0;
    }

    const int snap = SnapModeOf(id);
    if (snap >= 0) {
        if (host.HasDrawing() && stack.HasActive()) {
            stack.SetSnap(snap);
            host.SetUserSnap(stack.UserSnap());
        }
        return 0;
    }
    const int lock = LockKindOf(id);
    if (lock >= 0) {
        if (stack.HasActive())
            stack.SetLock(lock, id);
        return 0;
    }
    if ((id >= 620 && id <= 636) || (id >= 1020 && id <= 1036)) {
        if (!host.HasDrawing())
            return 0;
        const bool relative = id >= 1020;
        int mapped = id;
        const int base = relative ? 1020 : 620;
        if (mapped >= base + 7 && mapped <= base + 9)
            mapped -= 5;
        stack.SendToCoordinateEntry(mapped);
        host.SetCoordinateSystem(mapped - base, relative);
        PfGetUi().ClearStatusText();
        return 0;
    }

    if (KtCmdPerformer perform = KtFindCommandPerformer(id))
        return perform(id, code, value);
    long result = 0;
    // An id of the router's table that no layer performs yet says so.
    if (!host.RouterAction(id, code, value, param, result) && IsUsersCode(code))
        ReportNotBuilt(id);
    return result;
}

void KtApp::PostCommand(int id, int code, int where)
{
    if (where != kPostToMainFrame || !m_roadHost)
        return;
    const uint32_t packed = (static_cast<uint32_t>(id) & 0xFFFFu) | ((static_cast<uint32_t>(code) & 0xFFFFu) << 16);
    m_roadHost->PostFrameMessage(packed);
}

void KtApp::PostCommandWithKeys(int id, int code, int where, uint32_t keys)
{
    keys &= kCommandKeyShift | kCommandKeyCtrl;
    if (keys == 0) {
        PostCommand(id, code, where);
        return;
    }
    if (where != kPostToMainFrame || !m_roadHost)
        return;
    const uint32_t packed = (static_cast<uint32_t>(id) & 0xFFFFu) | ((static_cast<uint32_t>(code) & 0xFFFFu) << 16);
    m_roadHost->PostFrameMessageWithKeys(packed, keys);
}
