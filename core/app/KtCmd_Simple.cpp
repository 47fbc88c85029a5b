// The built-in one-shot commands and the services they share with the router.
#include "core/app/KtCmd_Simple.h"

#include <dlfcn.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/app/KtApp.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtAppUserButtons.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtCmdRegistry.h"
#include "core/settings/CAD_Doc.h"
#include "core/settings/CAD_File.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRegKeyArray.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppCommands.h"
#include "platform/PfProcess.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr int kGridRefresh = 328;
constexpr int kGridTable = 90;
constexpr unsigned kFlagsAbortQuestion = 0x8704;
constexpr unsigned kMessageWebAddress = 9862;
constexpr int kTemplateNameSize = 257;

KtAppRoadHost& HostOf(KtApp& app)
{
    static KtAppRoadHost none;
    return app.RoadHost() ? *app.RoadHost() : none;
}

KtCmdStackOps& StackOf(KtApp& app)
{
    static KtCmdStackOps none;
    return app.RoadStack() ? *app.RoadStack() : none;
}

// The ids whose action needs no layer above the application: help, the
// settings, the desktop's opener, the plug-in and the active axis. The
// layers that perform the others (frames, drawings, macros, bars) mark
// theirs when they install themselves (KtAppRoadHost::ProvidedActions).
bool IsOwnAction(int id)
{
    static constexpr int kSingles[] = { 403, 414, 416, 605, 617 };
    for (int single : kSingles)
        if (id == single)
            return true;
    return id >= 1600 && id <= 1602;
}

using PublishToWebFn = void (*)(void* drawing);

// The action kind of a popup definition.
constexpr int kUserPopupAction = 2;

} // namespace

void KtCmd_Simple::RegisterActions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    for (int id = 1; id <= 1998; ++id)
        if (IsOwnAction(id))
            KtRegisterCommandAction(id);
}

void KtCmd_Simple::SendId(int id)
{
    m_app.CommandSend(id, kCmdCodeProgram, 0, 0);
}

std::string KtUserCommandText(const char* subkey, const char* name)
{
    if (!name || !name[0])
        return {};
    // Read whole: the customisation sheet writes macros and popup
    // definitions longer than one short text.
    return KtRegReadText(kRegCurrentUser, KtRegKeyPath(kRegCurrentUser, {"Commands", subkey}), name).value_or("");
}

void KtCmd_Simple::UserCommand(int id, const char* subkey)
{
    // The simple command ends first: the macro or menu runs for the command
    // that was active before.
    StackOf(m_app).EndActive(0, 0);
    char name[256] = {};
    m_app.GetCommandString(id, 0, name, sizeof name, nullptr, kCmdCodeProgram);
    const std::string text = KtUserCommandText(subkey, name);
    if (text.empty())
        return;
    if (std::strcmp(subkey, "Macro") == 0)
        m_app.MacroHost().SetPending(kMacroQueueUser, text.c_str(), nullptr);
    else if (const KtAppUserButtonCalls& calls = KtAppGetUserButtonCalls(); calls.runAction)
        calls.runAction(kUserPopupAction, text.c_str(), name);
    else
        HostOf(m_app).ShowPopupMenu(text);
}

void KtCmd_Simple::ChangeGrid(bool doubled)
{
    KtAppRoadHost& host = HostOf(m_app);
    KtGridState grid;
    if (!host.HasDrawing() || !host.GetGrid(grid))
        return;
    if (grid.type >= 0 && grid.type <= 4) {
        const double factor = doubled ? 2.0 : 0.5;
        for (double& spacing : grid.spacing)
            spacing *= factor;
        if (grid.type == 1) {
            const bool keepAngles = !doubled
                && (std::fabs(grid.angle[0] * factor) < 1e-6 || std::fabs(grid.angle[2] * factor) < 1e-6);
            if (!keepAngles)
                for (double& angle : grid.angle)
                    angle *= factor;
        }
        host.SetGrid(grid);
    }
    SendId(kGridRefresh);
}

void KtCmd_Simple::Command(int id, unsigned code, long value)
{
    KtAppRoadHost& host = HostOf(m_app);

    if (id >= 1282 && id <= 1473) {
        UserCommand(id, "Macro");
        return;
    }
    if (id >= 1474 && id <= 1537) {
        UserCommand(id, "Popup");
        return;
    }
    if (id >= 1600 && id <= 1602) {
        m_app.SetActiveAxis(id - 1600);
        return;
    }
    if (id >= 74 && id <= 78) {
        KtGridState grid;
        if (!host.HasDrawing() || !host.GetGrid(grid))
            return;
        grid.type = id - 74;
        host.SetGrid(grid);
        for (int tool : { 75, 74, 76, 77, 78 })
            host.BarsUpdateToolState(tool);
        host.BarSetCommandState(id);
        host.SetUcsToGrid();
        SendId(kGridRefresh);
        host.SendTableChange(kGridTable, 0);
        return;
    }

    switch (id) {
    case 27: host.SendFrameCommand(KtFrameCommand::FileSaveCopyAs); return;
    case 54: ChangeGrid(true); return;
    case 55: ChangeGrid(false); return;
    case 112: host.SendFrameCommand(KtFrameCommand::FileOpen); return;
    case 114: host.SendFrameCommand(KtFrameCommand::FileSave); return;
    case 115: host.SendFrameCommand(KtFrameCommand::FileSaveAs); return;
    case 121: host.SendFrameCommand(KtFrameCommand::FileClose); return;
    case 232: host.SendFrameCommand(KtFrameCommand::FileUpdate); return;
    case 117:
        host.SimpleAction(id, host.IsShiftDown() ? 0 : code, value);
        return;
    case 283:
        host.SimpleAction(id, host.IsShiftDown() ? code : 0, value);
        return;
    case 119: host.PostFrameCommand(KtFrameCommand::AppExit); return;
    case 133:
        if (host.HasDrawing() && host.IsDocumentSaved())
            host.SendFrameCommand(KtFrameCommand::FileSendMail);
        return;
    case 254:
    case 255:
    case 346:
        if (!host.HasDrawing())
            return;
        if (id == 255 && host.SelectionRefusesCoordinateSystem())
            return;
        host.SetSelectionCoordinateSystem(id == 254 ? 0 : id == 255 ? 1 : 2);
        return;
    case 298:
    case 299:
        if (!host.HasDrawing())
            return;
        host.ClearSelection();
        host.Undo(id == 298);
        return;
    case 381: host.SendFrameCommand(KtFrameCommand::WindowNew); return;
    case 382: host.SendFrameCommand(KtFrameCommand::WindowTileHorizontal); return;
    case 383: host.SendFrameCommand(KtFrameCommand::WindowCascade); return;
    case 384: host.SendFrameCommand(KtFrameCommand::WindowArrange); return;
    case 386: host.SendFrameCommand(KtFrameCommand::WindowTileVertical); return;
    case 385:
        if (host.SaveAllModified())
            host.CloseAllDocuments();
        return;
    case 403:
        if (m_app.m_appFlags & 0x2000u)
            return;
        m_app.m_helpMode = true;
        {
            char text[256] = {};
            CAD_MsgLoadString(nullptr, kIdsToSpecifyATopicChooseACommand, text, sizeof text);
            host.ShowStatus(text);
        }
        host.SetHelpCursor();
        return;
    case 414: {
        const bool on = !KtIni::GetBool(kAutoSelect);
        KtIni::SetBool(kAutoSelect, on);
        // Unhighlighting the edit-bar entity and refreshing its bar belong
        // to the entity and bar layers.
        if (!on && host.HasDrawing())
            host.SimpleAction(id, code, value);
        return;
    }
    case 416:
        // The manual is the help there is: without it the help is not built.
        if (!m_app.HelpManualInstalled()) {
            m_app.ReportNotBuilt(id);
            return;
        }
        CAD_HelpShow(0, 1, 0);
        return;
    case 605: {
        char address[512] = {};
        if (CAD_MsgLoadString(nullptr, kMessageWebAddress, address, sizeof address) == KT_STATUS_OK && address[0])
            m_app.ShellOpen(address);
        return;
    }
    case 617: {
        // Loaded only from the program's own plug-in folder by its absolute
        // path: a bare name would be searched along the library path, where
        // anyone's library of that name could be run.
        if (!m_app.m_webcastleTried) {
            m_app.m_webcastleTried = true;
            if (!m_app.m_pluginFolder.empty() && m_app.m_pluginFolder[0] == '/')
                m_app.m_webcastle
                    = ::dlopen((m_app.m_pluginFolder + "/libWebcastle.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        }
        auto publish = m_app.m_webcastle
            ? reinterpret_cast<PublishToWebFn>(::dlsym(m_app.m_webcastle, "PublishToWeb"))
            : nullptr;
        // Without the web publisher's plug-in the command is not built.
        if (!publish) {
            m_app.ReportNotBuilt(id);
            return;
        }
        if (void* drawing = host.ActiveDrawing())
            publish(drawing);
        return;
    }
    case 841: CAD_TemplateRun(KtIni::GetString(kDefaultTemplate).c_str()); return;
    default:
        // Conversions, printing, pictures, fields, bars and the rest belong
        // to the layers above: a folder that performs an id registered it;
        // while one is missing its ids do nothing.
        if (KtCmdPerformer perform = KtFindCommandPerformer(id)) {
            perform(id, int(code), value);
            return;
        }
        host.SimpleAction(id, code, value);
        return;
    }
}

// ---- Services ----------------------------------------------------------------

int KtApp::OnSymbolChanged(int /*kind*/, int /*a*/, int /*b*/, const char* /*name*/)
{
    return 1;
}

bool KtApp::ShellOpen(const std::string& target)
{
    if (target.empty())
        return false;
    if (m_roadHost && m_roadHost->ShellOpen(target))
        return true;
    // An argument vector: the target is never read as shell syntax.
    const PfStartedProgram started = PfStartProgram({ "xdg-open", target });
    PfReapWhenEnded(started.pid);
    return started.pid != 0;
}

std::string KtTemplateMacroText(const std::string& file)
{
    for (unsigned char c : file)
        if (c == '"' || c < 0x20 || c == 0x7F)
            return {};
    std::string text = "@\"";
    // A name with a folder of either kind, or a drive, is used as it stands.
    if (file.find_first_of("\\/:") == std::string::npos)
        text += ".\\";
    text += file;
    text += "\";";
    return text;
}

int CAD_TemplateRun(const char* name)
{
    KtApp* app = KtGetApp();
    if (!app)
        return 0;
    KtAppRoadHost& host = HostOf(*app);
    auto queueAutoNew = [&] { app->MacroHost().AutoMacro(kMacroQueueTemplate, kAutoNew); };

    if (!name || !name[0]) {
        if (!host.NewDocAsTemplate())
            return 0;
        queueAutoNew();
        return 1;
    }
    if (std::strlen(name) >= kTemplateNameSize)
        return 0;
    KtRegKeyArray templates("Templates\\Custom", 1000);
    const int32_t number = templates.Find(name, kStrCmpEq);
    if (number == KtRegKeyArray::kNone)
        return 0;
    const std::string subkey = std::to_string(number);
    char file[kMaxPath] = {};
    CAD_RegReadValue("", file, sizeof file, KT_INI_TEXT, 4, "Templates", "Custom", subkey.c_str(), "File");
    char type[32] = {};
    CAD_RegReadValue("2", type, sizeof type, KT_INI_TEXT, 4, "Templates", "Custom", subkey.c_str(), "Type");
    const int kind = std::atoi(type);

    if (kind == 1) {
        const std::string macro = KtTemplateMacroText(file);
        if (macro.empty() || !host.NewDocAsTemplate())
            return 0;
        app->MacroHost().SetPending(kMacroQueueTemplate, macro.c_str(), nullptr);
        queueAutoNew();
    } else if (kind == 0 || kind == 2 || kind == 3) {
        std::string path = KtIni::GetString(kPathTemplate);
        if (!path.empty() && path.back() != '/')
            path += '/';
        if (!host.OpenDocAsTemplate(path + file))
            return 0;
    } else {
        return 0;
    }
    host.MarkNotModified();
    return 1;
}

void CAD_HelpShow(int id, int isContext, int popup)
{
    KtApp* app = KtGetApp();
    if (!app)
        return;
    if (app->m_appFlags & 0x2000u) {
        app->m_helpMode = false;
        return;
    }
    const uint32_t context = isContext ? static_cast<uint32_t>(id) : app->GetHelpContext(id);
    if (context == 0 && !(isContext && popup == 0)) {
        app->m_helpMode = false;
        return;
    }
    app->m_helpMode = false;
    if (popup) {
        // Context pop-ups of a help engine do not exist here: the manual is
        // the one help there is, so a pop-up request shows nothing more.
        return;
    }
    // The printed manual in the program folder serves both help kinds.
    std::string name(app->m_helpFile, strnlen(app->m_helpFile, sizeof app->m_helpFile));
    if (name.empty())
        return;
    char path[kMaxPath] = {};
    if (CAD_FileProgramPath((name + ".pdf").c_str(), path, sizeof path) != KT_STATUS_OK)
        return;
    app->ShellOpen(path);
}

int CAD_HelpModeActive(int reset)
{
    KtApp* app = KtGetApp();
    if (!app)
        return 0;
    if (reset)
        app->m_helpState = 0;
    if (app->m_appFlags & 0x2000u)
        return 0;
    if (app->m_helpMode)
        HostOf(*app).SetHelpCursor();
    return app->m_helpMode ? 1 : 0;
}

int CAD_CheckEscapeAbort()
{
    KtApp* app = KtGetApp();
    if (!app || !HostOf(*app).IsEscapeDown())
        return 0;
    return CAD_MsgDispatch(kFlagsAbortQuestion, kIdsDoYouWantToAbortThisFunction)
            == static_cast<int>(PfMessageAnswer::Yes)
        ? 1
        : 0;
}

void CAD_CmdRefreshActive(int id2)
{
    KtApp* app = KtGetApp();
    if (!app)
        return;
    KtCmdStackOps& stack = StackOf(*app);
    if (stack.CreateSimple(100, id2, std::make_unique<KtCmd_Simple>(*app)))
        stack.EndActive(0, 0);
}

int CAD_OpenRecentFile(int id, int run)
{
    if (!run)
        return 1;
    KtApp* app = KtGetApp();
    if (!app || id < 123 || id > 130)
        return 0;
    const int index = id - 123;
    KtFileInfo records[8];
    CAD_DocRecentRead(records, 8);
    if (records[index].path.empty())
        return 0;
    return HostOf(*app).OpenDocument(records[index].path, (records[index].flags & 2u) != 0) ? 1 : 0;
}
