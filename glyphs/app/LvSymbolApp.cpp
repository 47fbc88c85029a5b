// The symbol editor's application object: its framework options, its start
// with the command line and the hand-over to an editor that already runs,
// and the catalogues it gives the drawing core from its resources. The
// symbol commands themselves are in LvSymbolAppCommands.cpp.
#include "glyphs/app/LvSymbolApp.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtAppFront.h"
#include "core/app/KtIpc.h"
#include "core/app/KtMenuDefinition.h"
#include "core/bars/KtBar_Content.h"
#include "core/bars/KtToolBar.h"
#include "core/dialogs/sheets/CAD_DlgLayersPensColors.h"
#include "core/landscape/LvResourceTables.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/symbols/LvLibrarian.h"
#include "core/util/CAD_Str.h"
#include "glyphs/app/LvSymbolDwg.h"
#include "platform/PfClipboard.h"
#include "platform/PfStringTable.h"
#include "resources/glyphor/GlyphorStringIds.h"

extern const PfModule g_glyphorModule;
extern const unsigned char g_glyphorMenus[];
extern const unsigned long g_glyphorMenus_size;
extern const unsigned char g_glyphorToolbars[];
extern const unsigned long g_glyphorToolbars_size;
extern const unsigned char g_glyphorCommands[];
extern const unsigned long g_glyphorCommands_size;
extern const unsigned char g_glyphorAccelerators[];
extern const unsigned long g_glyphorAccelerators_size;

namespace {

// The filter table's keyword of the native filter, the planner's drawings.
constexpr const char* kNativeFilterKeyword = "planner";
// The box of a switch the editor cannot follow: OK with the exclamation icon.
constexpr unsigned kStyleWarning = 0x30;
// The ids whose texts load only from the editor's own module.
constexpr unsigned kOwnOnly[] = { 9862, kGlIdsAboutLinkRectangle, kGlIdsProduct, kGlIdsVersion, kGlIdsCompany };
// The ids whose command texts are the editor's: menu texts (kind 1), and
// prompts and tips (kinds 2 and 3).
// The Draw menu's popups 611 and 834 are the editor's too: the drawing
// core's command table has no texts for them.
constexpr int kOwnMenuTexts[] = { kGlIdsNewSymbol, kGlIdsOpenSymbolLibrary, kGlIdsSaveSymbol, kGlIdsSaveSymbolAs,
    kGlIdsMenuCallOuts, kGlIdsMenuLeaders };
constexpr int kOwnPromptTexts[] = { kGlIdsNewSymbol, kGlIdsOpenSymbolLibrary, kGlIdsSaveSymbol, kGlIdsSaveSymbolAs,
    kGlIdsCloseSymbol, kGlIdsMenuCallOuts, kGlIdsMenuLeaders };
// The bars of the editor's tool lists.
constexpr const char* kDefaultBar = "Default";
constexpr const char* kStandardBar = "StandardBar";
constexpr const char* kSnapBar = "Snap";

std::string_view Resource(const unsigned char* data, unsigned long size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size_t(size));
}

std::string OwnText(unsigned id)
{
    return Kt_LoadString(&g_glyphorModule, id);
}

const KtMenuDefinitions& Menus()
{
    static const KtMenuDefinitions definitions = [] {
        KtMenuDefinitions read;
        std::string error;
        // The resource is the editor's own and is tested; a damaged one
        // leaves the framework's menus.
        if (!KtMenuReadDefinitions(Resource(g_glyphorMenus, g_glyphorMenus_size), read, error))
            read = {};
        return read;
    }();
    return definitions;
}

using Definition = std::vector<KtToolBarDef>;

// A bar's tool list as the tool boxes take it, ending with id 0; empty when
// the resource has no such bar.
const Definition& Bar(const char* name)
{
    static const std::map<std::string, Definition> bars = [] {
        std::map<std::string, Definition> made;
        LvToolLists lists;
        std::string error;
        if (!LvReadToolLists(Resource(g_glyphorToolbars, g_glyphorToolbars_size), lists, error))
            return made;
        for (const auto& [bar, tools] : lists.bars) {
            Definition& definition = made[bar];
            for (const LvTool& tool : tools)
                definition.push_back({ tool.command, static_cast<uint8_t>(tool.set),
                    static_cast<uint8_t>(tool.position), tool.flags });
            definition.push_back({});
        }
        return made;
    }();
    static const Definition none;
    const auto found = bars.find(name);
    return found == bars.end() ? none : found->second;
}

const KtToolBarDef* BarOrNull(const char* name)
{
    const Definition& definition = Bar(name);
    return definition.empty() ? nullptr : definition.data();
}

// The command texts of id: the line of the editor's text id split at its
// line breaks, field n being text kind n.
std::string CommandField(int id, int kind)
{
    const std::string text = OwnText(unsigned(id));
    size_t at = 0;
    for (int field = 0; field < kind; ++field) {
        const size_t next = text.find('\n', at);
        if (next == std::string::npos)
            return {};
        at = next + 1;
    }
    return text.substr(at, text.find('\n', at) - at);
}

template <size_t N> bool Holds(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

// text with its one "%s" replaced by value (shown as it stands).
std::string WithValue(std::string text, const std::string& value)
{
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

} // namespace

std::string LvSymbolProgramKey()
{
    return "Software\\" + OwnText(kGlIdsCompany) + "\\" + OwnText(kGlIdsProduct) + "\\" + OwnText(kGlIdsVersion);
}

std::string LvSymbolTitle()
{
    return OwnText(kGlIdsMainTitle);
}

LvSymbolApp::LvSymbolApp()
{
    m_appName = LvSymbolTitle();
    // The flag words are read before InitShell sets them again: the product
    // flags tell the framework's start-up that the landscape layer opens the
    // settings.
    m_appFlags = kLvSymbolAppFlags;
    m_appFlags2 = kLvSymbolAppFlags2;
    // Options > Pens and Colors and the layer control's menu open the
    // layers, pens and colours sheet.
    KtSheetsInstall();
}

LvSymbolApp::~LvSymbolApp() = default;

bool LvSymbolApp::InitInstance(const KtStartInfo& info)
{
    // 1. Without the catalogue and the libraries nothing starts.
    if (!(m_hooks.validate ? m_hooks.validate() : ValidateDatabaseAndLibraries()))
        return false;
    // 2.
    ReadCommandLine();
    // 3.
    if (!KtApp::InitInstance(info)) {
        // 5. Another editor runs and was brought to the front.
        if (m_otherInstanceActivated)
            HandOver();
        return false;
    }
    // 4.
    return StartChosenCommand();
}

void LvSymbolApp::ReadCommandLine()
{
    m_switch = LvSymbolSwitchOf(m_commandLine);
    const LvLibrarian* librarian = Librarian();
    const int count = librarian ? librarian->GetLibraryCount(LvLibrarian::eWithAll) : 0;
    LvCheckSymbolLibrary(m_switch, count,
        [librarian](int library) { return librarian && librarian->IsPhantomLibrary(library); });
    m_startCommand = m_switch.command;
    m_singleSymbol = m_switch.singleSymbol;
    m_startLibrary = m_switch.library;
    m_startObjectId = m_switch.objectId;
    m_startName = m_switch.name;
}

bool LvSymbolApp::StartChosenCommand()
{
    // The framework leaves the desktop's registration of a symbol editor to
    // the planner; the editor's own entry and icon (no file types: symbols
    // come from libraries) are written here, once.
    RegisterShellFileTypes(false);
    // 4.1
    m_clipboardFormat = PfRegisterClipboardFormat(GetTypeID());
    // A switch the editor cannot follow is told now that the main window
    // exists to own the box.
    ShowSwitchFault();
    // The editor works on the symbols page (and the user page when it
    // saves there): the content bar opens on the symbols page.
    if (KtBar_Content* content = KtGetContentBar())
        content->ActivatePage(KtBar_Content::kPageSymbols);
    switch (m_startCommand) {
    case kCmdPaste:
        // 4.2
        if (!NewSymbol())
            return false;
        break;
    case kCmdOpenSymbol:
        // 4.3
        if (!NewSymbol())
            return false;
        if (m_switch.byObject)
            EditThisSymbol(m_startObjectId, false);
        else
            OpenLibrarySymbol(m_startLibrary, m_startName, false);
        break;
    default: break;
    }
    // 4.4
    if (m_startCommand != 0 && m_startCommand != kCmdOpenSymbol)
        PostCommand(m_startCommand, kCmdCodeMenu, kPostToMainFrame);
    // 4.5 No backup copies while symbols are edited: this run's value only,
    // the user's setting stays as the user left it.
    KtIni::SetBool(kAlwaysBackup, false, false);
    return true;
}

bool LvSymbolApp::OpenLibrarySymbol(int library, const std::string& name, bool ask)
{
    if (KtBar_Content* content = KtGetContentBar())
        content->ActivatePage(KtBar_Content::kPageSymbols);
    if (const LvLibrarian* librarian = Librarian())
        SymbolLibraryChanged(librarian->File(library).Text().c_str());
    return EditThisSymbol(library, -1, name.c_str(), ask);
}

void LvSymbolApp::ShowSwitchFault() const
{
    unsigned id = 0;
    switch (m_switch.fault) {
    case LvSymbolSwitch::Fault::None: return;
    case LvSymbolSwitch::Fault::OpenIncomplete: id = kGlIdsOpenSwitchIncomplete; break;
    case LvSymbolSwitch::Fault::OpenNoLibrary: id = kGlIdsOpenSwitchNoLibrary; break;
    case LvSymbolSwitch::Fault::OpenBadName: id = kGlIdsOpenSwitchBadName; break;
    case LvSymbolSwitch::Fault::EditBadNumber: id = kGlIdsEditSwitchBadNumber; break;
    }
    MessageBoxA(WithValue(OwnText(id), m_switch.detail).c_str(), kStyleWarning, 0);
}

void LvSymbolApp::HandOver()
{
    // The running editor's user learns nothing of this start's switch, so
    // this start says why it hands nothing over.
    ShowSwitchFault();
    for (const LvSymbolHandOverStep& step : LvSymbolHandOver(m_switch)) {
        if (!step.asked) {
            if (!m_hooks.handOver || !m_hooks.handOver(step.line))
                return;
            continue;
        }
        // The requests after an asked one go only when the running editor
        // started a new symbol; its user may have cancelled.
        std::string answer;
        if (!m_hooks.ask || !m_hooks.ask(step.line, answer) || answer != kLvSymbolAnswerYes)
            return;
    }
}

void LvSymbolApp::TakeRequest(const KtIpcRequest& request, const std::function<void(std::function<void()>)>& later)
{
    switch (LvSymbolTakes(request)) {
    case LvSymbolTake::Ignore: break;
    case LvSymbolTake::Post: PostCommand(request.command, kCmdCodeMenu, kPostToMainFrame); break;
    case LvSymbolTake::AnswerNew: {
        std::shared_ptr<KtIpcAnswer> answer = request.answer;
        later([this, answer] {
            const bool started = NewSymbol();
            if (answer)
                answer->Send(started ? kLvSymbolAnswerYes : kLvSymbolAnswerNo);
        });
        break;
    }
    case LvSymbolTake::OpenSymbol:
    case LvSymbolTake::EditSymbol: {
        KtIpcRequest symbol = request;
        symbol.answer.reset();
        later([this, symbol] { OpenHandedSymbol(symbol); });
        break;
    }
    }
}

bool LvSymbolApp::OpenHandedSymbol(const KtIpcRequest& request)
{
    if (request.kind == KtIpcRequest::Kind::EditSymbol)
        return EditThisSymbol(request.objectId, true);
    if (request.kind != KtIpcRequest::Kind::OpenSymbol)
        return false;
    // The running editor checks the library as its own start would.
    LvSymbolSwitch start;
    start.command = kCmdOpenSymbol;
    start.library = request.library;
    const LvLibrarian* librarian = Librarian();
    LvCheckSymbolLibrary(start, librarian ? librarian->GetLibraryCount(LvLibrarian::eWithAll) : 0,
        [librarian](int library) { return librarian && librarian->IsPhantomLibrary(library); });
    if (start.fault != LvSymbolSwitch::Fault::None)
        return false;
    return OpenLibrarySymbol(request.library, request.text, true);
}

bool LvSymbolApp::LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module)
{
    if (std::find(std::begin(kOwnOnly), std::end(kOwnOnly), id) == std::end(kOwnOnly))
        return KtApp::LoadStringA(id, buffer, size, module);
    return Kt_LoadString(module ? module : &g_glyphorModule, id, buffer, size) > 0;
}

void LvSymbolApp::InitFinal()
{
    // Not the landscape layer's poly-group tables: a symbol has no use for them.
    KtApp::InitFinal();
}

void LvSymbolApp::InitShell()
{
    // 1. The planner's manual.
    std::strncpy(m_helpFile, kLvSymbolHelpName, sizeof m_helpFile - 1);
    m_helpFile[sizeof m_helpFile - 1] = '\0';
    // 2. The planner's native drawings, which the start-up finds by the
    // setting's keyword.
    if (KtIni::GetString(kNativeFilter).empty())
        KtIni::SetString(kNativeFilter, kNativeFilterKeyword);
    m_nativeFilter = kLvSymbolNativeFilter;
    // 3.-6.
    m_appFlags = kLvSymbolAppFlags;
    m_programKind = kLvSymbolProgramKind;
    m_appFlags2 = kLvSymbolAppFlags2;
    m_optionWord = kLvSymbolOptionWord;
    // 7. Under the editor's own key.
    KtIni::SetBool(kDisplaySheet, false, true);
    KtIni::SetBool(kBeginner, false, true);
    LvApp::InitShell();
}

void LvSymbolApp::InitTemplates()
{
    if (m_hooks.initTemplates)
        m_hooks.initTemplates();
    LvApp::InitTemplates();
}

std::optional<uint32_t> LvSymbolApp::OwnMenuFlags(int id)
{
    static const std::vector<LvCommandRow> rows = [] {
        std::vector<LvCommandRow> read;
        std::string error;
        if (!LvReadCommandRows(Resource(g_glyphorCommands, g_glyphorCommands_size), read, error))
            read.clear();
        std::sort(read.begin(), read.end(), [](const LvCommandRow& a, const LvCommandRow& b) { return a.id < b.id; });
        return read;
    }();
    const auto at = std::lower_bound(
        rows.begin(), rows.end(), id, [](const LvCommandRow& row, int value) { return row.id < value; });
    if (at == rows.end() || at->id != id)
        return std::nullopt;
    return at->menuFlags;
}

uint32_t LvSymbolApp::GetMenuFlags(int id)
{
    const std::optional<uint32_t> own = OwnMenuFlags(id);
    return own ? *own : KtApp::GetMenuFlags(id);
}

KtCtl* LvSymbolApp::GetControlObject(int id)
{
    return KtApp::GetControlObject(id);
}

KtBar* LvSymbolApp::GetBarObject(int id, const char* name)
{
    return KtApp::GetBarObject(id, name);
}

const KtToolBarDef* LvSymbolApp::GetDefaultBar(int)
{
    return BarOrNull(kDefaultBar);
}

const KtToolBarDef* LvSymbolApp::GetStandardBar()
{
    return BarOrNull(kStandardBar);
}

const KtToolBarDef* LvSymbolApp::GetSnapBar()
{
    return BarOrNull(kSnapBar);
}

int LvSymbolApp::GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context)
{
    const bool own = (kind == 1 && Holds(kOwnMenuTexts, id)) || ((kind == 2 || kind == 3) && Holds(kOwnPromptTexts, id));
    if (!own)
        return LvApp::GetCommandString(id, kind, buffer, size, module, context);
    const std::string text = CommandField(id, kind);
    if (buffer && size > 0)
        CAD_StrCopy(buffer, text.c_str(), size);
    return text.empty() ? 0 : 1;
}

int LvSymbolApp::GetFullMenu(const KtMenuItem** definition)
{
    const std::vector<KtMenuItem>& full = Menus().full;
    if (full.empty())
        return KtApp::GetFullMenu(definition);
    *definition = full.data();
    return int(full.size());
}

int LvSymbolApp::GetBaseMenu(const KtMenuItem** definition)
{
    const std::vector<KtMenuItem>& base = Menus().base;
    if (base.empty())
        return KtApp::GetBaseMenu(definition);
    *definition = base.data();
    return int(base.size());
}

std::string_view LvSymbolApp::AcceleratorResources() const
{
    return Resource(g_glyphorAccelerators, g_glyphorAccelerators_size);
}

std::unique_ptr<KtDwg> LvSymbolApp::GetDrawingObject(KtDwg* parent, uint32_t flags)
{
    return std::unique_ptr<KtDwg>(new (std::nothrow) LvSymbolDwg(this, parent, flags));
}
