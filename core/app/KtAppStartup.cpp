// The application object's start-up in its fixed order, the idle work, the
// key preview with the Ctrl+Shift shortcuts, the "run2" requests of other
// programs of the user, and the shut-down.
#include <strings.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "base/hv/HvFile.h"
#include "core/app/CAD_AppMonitor.h"
#include "core/app/KtApp.h"
#include "core/app/KtAppLandscape.h"
#include "core/app/KtAppMacroHost.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtAppRoad.h"
#include "core/app/KtAppZoomLevel.h"
#include "core/app/KtCmd_Simple.h"
#include "core/app/KtErrRpt.h"
#include "core/settings/CAD_File.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/CAD_View.h"
#include "core/settings/KtFileServices.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/settings/KtRemoteAddress.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "platform/PfSettings.h"
#include "platform/PfShellRegistration.h"
#include "platform/PfUi.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Command ids the start-up sends or posts.
constexpr int kCmdStartupDialog = 71;
constexpr int kCmdNewDrawing = 111;
constexpr int kCmdAfterStart = 37;
constexpr int kCmdDefault = 101;

// The macro kind of a "run2" request without one.
constexpr int kRun2DefaultKind = 17;

constexpr unsigned kFlagsMacroEcho = 0x1400;
constexpr unsigned kFlagsInvalidCommand = 0x500;

// One whole int32 of text; false for anything else ("a", "1e12", "12x").
bool ParseInt(std::string_view text, int32_t& value)
{
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, last, value);
    return ec == std::errc() && ptr == last && first != last;
}

// Four integers separated by blanks (commas allowed); false otherwise.
bool ParseRect(const char* text, KtRect& rect)
{
    if (!text)
        return false;
    std::string_view rest(text);
    int32_t values[4];
    int n = 0;
    while (!rest.empty()) {
        const size_t start = rest.find_first_not_of(" \t,");
        if (start == std::string_view::npos)
            break;
        rest.remove_prefix(start);
        const size_t end = std::min(rest.find_first_of(" \t,"), rest.size());
        if (n == 4 || !ParseInt(rest.substr(0, end), values[n]))
            return false;
        ++n;
        rest.remove_prefix(end);
    }
    if (n != 4)
        return false;
    rect = KtRect{ values[0], values[1], values[2], values[3] };
    return true;
}

// The stored text of setting 66 as it stands (the store reads its four
// numbers leniently; a text that is not four of them gives the default).
std::optional<std::string> StoredAppRectangle()
{
    KtMetaReg row;
    if (!KtIni::GetMetaByIndex(kAppRectangle, &row) || row.subkey == 0)
        return std::nullopt;
    return KtRegSettings().GetString(PfSettingsRoot::CurrentUser,
        KtRegProgramKey(row.root) + "\\" + KtIni::SubkeyName(row.subkey), row.name);
}

// The drawing database library's start and end the exchange installed.
KtApp::LibrarySteps& DrawingLibrarySteps()
{
    static KtApp::LibrarySteps steps;
    return steps;
}

} // namespace

// ---- Placement -------------------------------------------------------------

KtRect KtAppPlacementRect(const KtRect* workArea, const char* stored)
{
    KtRect rect{ 5, 5, 630, 470 };
    if (workArea) {
        const int64_t w = int64_t(workArea->right) - workArea->left;
        const int64_t h = int64_t(workArea->bottom) - workArea->top;
        rect = KtRect{ static_cast<int32_t>(w / 10), static_cast<int32_t>(h / 10),
            static_cast<int32_t>(w * 8 / 10 + w / 10), static_cast<int32_t>(h * 8 / 10 + h / 10) };
    }
    KtRect read;
    if (ParseRect(stored, read)) {
        int64_t right = read.right, bottom = read.bottom;
        if (int64_t(read.bottom) - read.top < 10)
            bottom = int64_t(read.top) + 480;
        if (int64_t(read.right) - read.left < 10)
            right = int64_t(read.left) + 640;
        // A corner pushed past the integer range is no rectangle: the default stays.
        if (right <= INT32_MAX && bottom <= INT32_MAX)
            rect = KtRect{ read.left, read.top, static_cast<int32_t>(right), static_cast<int32_t>(bottom) };
    }
    return rect;
}

int KtAppPlacementShow(int startShow, bool maximized)
{
    return startShow == kShowNormal && maximized ? kShowMaximized : startShow;
}

// ---- Shortcut keys ---------------------------------------------------------

std::string KtShortcutKeyName(uint32_t key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
        return std::string(1, static_cast<char>(key));
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    if (key >= 112 && key <= 135)
        return "F" + std::to_string(key - 111);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return {};
}

std::string KtShortcutCommand(uint32_t key)
{
    const std::string name = KtShortcutKeyName(key);
    if (name.empty())
        return {};
    // A command name is at most 255 bytes, cut at a character boundary.
    std::string command = KtUserCommandText("ShortCut", name.c_str());
    if (command.size() > 255) {
        size_t cut = 255;
        while (cut > 0 && (static_cast<unsigned char>(command[cut]) & 0xC0) == 0x80)
            --cut;
        command.resize(cut);
    }
    return command;
}

namespace {
KtCommandNameLookup g_commandNameLookup = nullptr;
} // namespace

KtCommandNameLookup KtSetCommandNameLookup(KtCommandNameLookup lookup)
{
    const KtCommandNameLookup before = g_commandNameLookup;
    g_commandNameLookup = lookup;
    return before;
}

int CAD_HelpModeCursor()
{
    const KtApp* app = KtGetApp();
    return app && app->m_helpMode ? 1 : 0;
}

int CAD_IsShortCutKey(uint32_t key)
{
    return KtShortcutCommand(key).empty() ? 0 : 1;
}

int CAD_RunShortCutCommand(uint32_t key)
{
    const std::string name = KtShortcutCommand(key);
    KtApp* app = KtGetApp();
    if (name.empty() || !app)
        return 0;
    const int id = g_commandNameLookup ? g_commandNameLookup(name.c_str()) : app->FindCommandByName(name.c_str());
    if (id == 0) {
        CAD_MsgDispatch(kFlagsInvalidCommand, kIdsIsAnInvalidCommand, name.c_str());
        return 0;
    }
    app->CommandSend(id, kCmdCodeAccelerator, 0, 0);
    return 1;
}

int KtApp::FindCommandByName(const char* name)
{
    if (!name || !*name)
        return 0;
    char text[256];
    auto matches = [&](int id) {
        return GetCommandString(id, 0, text, sizeof text, nullptr, kCmdCodeProgram) && text[0]
            && strcasecmp(text, name) == 0;
    };
    for (int id = 1; id <= 1998; ++id)
        if (matches(id))
            return id;
    for (int id = 15000; id <= 16999; ++id)
        if (matches(id))
            return id;
    return 0;
}

// ---- Start-up --------------------------------------------------------------

bool KtApp::InitInstance(const KtStartInfo& info)
{
    // 1. The user's locale, numbers always with a point.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    // 2. A landscape application's layer opens the settings itself.
    if (!IsLandscape() && KtIni::Init() != KT_STATUS_OK)
        return false;
    // The crash report's settings, and its handler from here on.
    KtTheErrRpt().Init();
    if (m_front && m_front->InstallsCrashHandler())
        KtTheErrRpt().Install();
    // 3.
    InitShell();
    // 4. One instance: a second start asks the first to come forward and ends.
    if ((m_appFlags & CAF_SINGLEINSTANCE) && m_front && m_front->OtherInstanceAnswered()) {
        m_otherInstanceActivated = true;
        return false;
    }
    // 6. Quiet start, else the splash.
    const bool quiet = !info.shellNew || info.embedded || info.noSplash || info.show == kShowHide
        || info.show == kShowMinimize || info.show == kShowMinimized || info.show == kShowMinNoActive;
    if (quiet)
        m_state |= kAppStateQuiet;
    else if (m_front) {
        char title[256];
        CAD_MsgFormat(title, sizeof title, nullptr, kIdsAbout, m_appName.c_str());
        m_front->ShowSplash(title);
    }
    // 8.
    if (!InitApplication())
        return false;
    // 9. The file of the command line, made absolute.
    m_startFile.clear();
    if (!info.file.empty() && !(m_state & kAppStateOwnCommandLine)) {
        std::filesystem::path file(info.file);
        if (file.has_parent_path()) {
            std::error_code error;
            file = std::filesystem::absolute(file, error);
        } else {
            char folder[1024];
            if (CAD_FileDefaultFolder(2, folder, sizeof folder) == KT_STATUS_OK && folder[0])
                file = std::filesystem::path(folder) / file;
        }
        std::error_code error;
        if (std::filesystem::exists(file, error)) {
            const std::filesystem::path real = std::filesystem::canonical(file, error);
            if (!error)
                file = real;
        }
        m_startFile = file.string();
    }
    // 10, 11.
    InitCommands();
    InitMacros();
    // The drawing database library starts after the macros.
    if (const LibrarySteps& steps = DrawingLibrarySteps(); steps.init && !steps.init()) {
        // Without it no drawing file could be read or written: the start ends.
        if (steps.initFailed)
            steps.initFailed();
        return false;
    }
    // 14.
    InitTemplates();
    // 15. The main frame.
    m_pMainWnd = m_front ? m_front->CreateMainFrame() : nullptr;
    if (!m_pMainWnd)
        return false;
    // 16.
    // The symbol editor writes no recovery copies.
    const bool recovery = !(m_appFlags & CAF_NORECOVERY) && !(m_appFlags2 & kAppFlags2Glyphor);
    if (recovery)
        m_front->StartRecovery();
    if (KtIni::GetIndex(kAutoSaveTime) > 0 && !(m_appFlags & CAF_NORECOVERY))
        m_front->StartAutoSaveTimer();
    // 17. The symbol editor leaves the registration to the planner, which
    // registers without the compatibility entries; other programs with them.
    if (!IsLandscape())
        RegisterShellFileTypes(true);
    else if (!(m_appFlags2 & kAppFlags2Glyphor))
        RegisterShellFileTypes(false);
    // 19.
    InitApplication2();
    // 21, 22.
    if (!InitDatabaseAndLibraries())
        return false;
    InitFinal();
    // 23. Embedded or automated: no placement, recovery or start-up command.
    if (info.embedded) {
        // Another program started it: the user takes control only by
        // opening a drawing.
        m_userControl = false;
        m_front->LayoutBars();
        return true;
    }
    // 25. A shell request other than a new file.
    if (!info.shellNew && !m_front->ProcessShellCommand(info))
        return false;
    // 26. Placement of the main frame.
    const int show = KtAppPlacementShow(info.show, KtIni::GetBool(kAppMaximized));
    const std::vector<PfMonitor> monitors = PfGetUi().Monitors();
    KtRect workArea;
    if (!monitors.empty())
        workArea = KtRectOf(monitors.front().work);
    const std::optional<std::string> stored = StoredAppRectangle();
    const KtRect rect = KtAppPlacementRect(monitors.empty() ? nullptr : &workArea,
        stored ? stored->c_str() : nullptr);
    m_front->PlaceMainFrame(show, rect, show == kShowNormal);
    // 27. The copies an ended session left are offered. 28. The start-up
    // command, whatever the offer's answer.
    // A crash of the last run left a report: the user hears where it is,
    // once, before the copies are offered.
    if (!quiet) {
        if (const std::optional<std::string> report = KtErrRpt::TakePendingReport(KtTheErrRpt().DumpFilePath())) {
            char text[kErrRptSettingChars + 512];
            CAD_MsgFormat(text, sizeof text, nullptr, kIdsACrashReportWasWrittenTo, report->c_str());
            PfMessageRequest told;
            told.text = text;
            told.kind = PfMessageKind::Information;
            DoMessageBox(told);
        }
    }
    if (!quiet && recovery) {
        m_state |= kAppStateRecovering;
        m_front->OfferRecovery();
        m_state &= ~kAppStateRecovering;
    }
    if (!quiet) {
        if (KtIni::GetBool(kShowStartup))
            CommandSend(kCmdStartupDialog, kCmdCodeProgram, 0, 0);
        else if (KtIni::GetBool(kInitDoc) && !(m_appFlags & CAF_NOSTARTDOC))
            CommandSend(kCmdNewDrawing, kCmdCodeStartup, 0, 0);
    }
    return m_pMainWnd != nullptr;
}

void KtApp::InitCommands()
{
    if (!m_roadStack)
        return;
    m_roadStack->Create(kCmdDefault, 0, GetCommandObject(kCmdDefault), 2, 0, 0);
}

void KtApp::InitFinal()
{
    m_startFinished = true;
    SymbolLibraryChanged(KtIni::GetString(kDefaultSymbolLibrary).c_str());
    if (!(m_appFlags & CAF_NOMACRORUN))
        PostCommand(kCmdAfterStart, kCmdCodeMenu, kPostToMainFrame);
}

KtApp::LibrarySteps KtApp::SetDrawingLibrarySteps(LibrarySteps steps)
{
    const LibrarySteps before = DrawingLibrarySteps();
    DrawingLibrarySteps() = steps;
    return before;
}

int KtApp::WriteCrashRecoveryFiles()
{
    if ((m_appFlags & CAF_NORECOVERY) || (m_appFlags2 & kAppFlags2Glyphor))
        return 1;
    if (!m_front)
        return 0;
    m_state |= kAppStateRecovering;
    const int shown = m_front->RunFatalErrorDialog();
    m_state &= ~kAppStateRecovering;
    return shown;
}

int KtApp::ExitInstance()
{
    if (const LibrarySteps& steps = DrawingLibrarySteps(); steps.cleanUp)
        steps.cleanUp();
    CloseSpawnedProcesses();
    ReleaseCursors();
    return 0;
}

// ---- Main loop -------------------------------------------------------------

void KtApp::UpdateBarsIfDue()
{
    if ((m_state & kAppStateBarsPending) && m_front && m_front->IsMainWindowVisible()) {
        m_front->UpdateBarsState(1);
        m_state &= ~kAppStateBarsPending;
    }
}

namespace {
KtZoomLevelShow g_zoomLevelShow = nullptr;
} // namespace

KtZoomLevelShow KtAppSetZoomLevelShow(KtZoomLevelShow show)
{
    const KtZoomLevelShow before = g_zoomLevelShow;
    g_zoomLevelShow = show;
    return before;
}

bool KtApp::OnIdle(long count)
{
    ReapSpawnedPrograms();
    const bool view = m_roadHost && m_roadHost->HasActiveView();
    UpdateBarsIfDue();
    if (count == 0 && view && m_front) {
        m_front->RefreshViews(Is3D());
        m_front->ShowZoomLevel();
        if (g_zoomLevelShow)
            g_zoomLevelShow();
    }
    if (count == 1 && m_front)
        m_front->NotifyChangedItems();
    MacroHost().RunPending();
    // The toolkit's own idle work wants the first turn.
    if (count == 0)
        return true;
    return CAD_IdlePaint();
}

KtKeyRoute KtApp::PreTranslateMessage(const KtKeyMessage& message)
{
    if (m_roadStack && m_roadStack->HasActive() && m_roadStack->ActiveTakesKey(message))
        return KtKeyRoute::Deliver;
    if (message.ctrl && message.shift) {
        switch (message.kind) {
        case KtKeyKind::Down:
        case KtKeyKind::SysDown:
            if (CAD_IsShortCutKey(message.key)) {
                CAD_RunShortCutCommand(message.key);
                return KtKeyRoute::Consumed;
            }
            break;
        case KtKeyKind::Up:
        case KtKeyKind::SysUp:
            if (CAD_IsShortCutKey(message.key))
                return KtKeyRoute::Consumed;
            break;
        default: break;
        }
    }
    return KtKeyRoute::Translate;
}

// ---- Requests of other programs --------------------------------------------

bool KtParseDdeRun2(const char* text, std::string& name, int& kind)
{
    if (!text)
        return false;
    KtGrammar grammar(text);
    if (!grammar.IsCharacter(U'[') || !grammar.IsExact("run2") || !grammar.IsCharacter(U'('))
        return false;
    if (grammar.Kind() != kGramString)
        return false;
    name = grammar.Token();
    // A request cut short after its quote names no macro.
    if (name.empty())
        return false;
    grammar.GetNextToken();
    kind = kRun2DefaultKind;
    if (grammar.IsCharacter(U',')) {
        double value = 0;
        if (grammar.IsNumber(1, &value) && value >= INT32_MIN && value <= INT32_MAX)
            kind = static_cast<int>(value);
    }
    return true;
}

bool KtApp::OnDDECommand(const char* text)
{
    // The document manager's commands come first, then the application's.
    if (text && m_roadHost && m_roadHost->DocumentCommand(text))
        return true;
    std::string name;
    int kind = kRun2DefaultKind;
    if (!KtParseDdeRun2(text, name, kind))
        return false;
    AcceptRun2(name, kind);
    return true;
}

void KtApp::AcceptRun2(const std::string& name, int kind)
{
    CAD_MsgDispatchFormat(kFlagsMacroEcho, "DDE=run2('%s')", name.c_str());
    if (m_front) {
        const int show = m_pendingShow < 0 || m_pendingShow == kShowNormal ? kShowNormal : m_pendingShow;
        m_front->ShowMainWindow(show);
    }
    MacroHost().SetPending(static_cast<uint32_t>(kind), name.c_str(), nullptr);
    m_pendingShow = -1;
}

int KtApp::RunMacro(const char* name)
{
    if (name)
        MacroHost().SetPending(kRun2DefaultKind, name, nullptr);
    return 0;
}

// ---- Documents -------------------------------------------------------------

bool KtApp::OpenDocumentFile(const char* path)
{
    if (!path || !*path)
        return false;
    if (m_filterIndex < 1 || m_filterIndex >= KtGetFileServices().FilterCount())
        m_filterIndex = CAD_FileFilterOfPath(kFileKindDrawing, path);
    std::string local = path;
    if (HvFile::IsURL(path)) {
        // The address is kept and shown without a password typed into it;
        // the transfer alone sees that.
        const std::string shown = KtRemoteShown(path);
        if (!GetLocalNameFromRemoteName(shown.c_str(), local)) {
            if (!m_roadHost || !m_roadHost->DownloadRemote(path, local) || local.empty())
                return false;
            MapRemoteToLocalFile(shown.c_str(), local.c_str());
        }
    }
    return m_roadHost && m_roadHost->OpenDocument(local, false);
}

// ---- Boxes and closing -----------------------------------------------------

PfMessageAnswer KtApp::DoMessageBox(const PfMessageRequest& request)
{
    const uint32_t before = m_state & kAppStateMessageBox;
    m_state |= kAppStateMessageBox;
    const PfMessageAnswer answer = PfGetUi().MessageBox(request);
    m_state = (m_state & ~kAppStateMessageBox) | before;
    return answer;
}

void KtApp::CloseAllDocuments(bool ending)
{
    if (ending)
        m_closingAll = true;
    if (m_roadHost)
        m_roadHost->CloseAllDocuments();
}

void KtApp::SetShellRegistration(PfShellProgram program, std::vector<PfShellFileType> types)
{
    m_shellProgram = std::move(program);
    m_shellTypes = std::move(types);
}

bool KtApp::RegisterShellFileTypes(bool /*compatibility*/)
{
    if (!m_shellProgram)
        return true;
    const std::string data = PfXdgDataHome();
    if (data.empty())
        return false;
    std::error_code error;
    if (std::filesystem::exists(data + "/applications/" + m_shellProgram->id + ".desktop", error))
        return true;
    return PfRegisterShellTypes(*m_shellProgram, m_shellTypes);
}
