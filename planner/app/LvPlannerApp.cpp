#include "planner/app/LvPlannerApp.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "base/lexifile/Lexifile.h"
#include "core/app/KtAppFront.h"
#include "core/dialogs/sheets/CAD_DlgLayersPensColors.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtDialog.h"
#include "core/util/KtNumberSettings.h"
#include "core/landscape/LvDbObject.h"
#include "core/landscape/LvObjects.h"
#include "core/views/KtBars.h"
#include "planner/app/LvCmd_SelectDirect.h"
#include "planner/app/LvDbEntities.h"
#include "planner/app/LvEditBar.h"
#include "planner/app/LvPlannerControls.h"
#include "planner/app/LvPlannerSwitches.h"
#include "planner/app/LvPlannerTables.h"
#include "platform/PfClipboard.h"
#include "util/pricing/CFavorites.h"
#include "util/pricing/COrganizeFavorites.h"
#include "platform/PfStringTable.h"

extern const PfModule g_vozuruzModule;

namespace {

constexpr int kCmdSelectDirect = 101;
// A second start with a file, and one without.
constexpr unsigned kIdsSingleInstanceOpen = 10500;
constexpr unsigned kIdsSingleInstance = 10501;
// The message a start in Beginner mode shows, in a box the user can mask.
constexpr int kIdsBeginnerMode = 10595;
// The name form the list has no entry for.
constexpr unsigned kIdsUndefined = 10359;
constexpr unsigned kFlagsMaskableNotice = 0x9618;
// What InitFinal sets: the native drawing format by default, and the file
// filters of the native drawings (1, 13) and of the older format (34).
constexpr int32_t kDefaultToNativeIndex = 2;
constexpr int kFilterRows[] = { 1, 13, 34 };
// The render cache holds a place for every catalogue object id and this
// many more, for objects added while the program runs.
constexpr int64_t kRenderCacheSpare = 200;
// The name of the planner's help.
constexpr const char* kHelpName = "Vozuruz";

// The ids whose texts the planner keeps, as [first, last] runs.
struct Run {
    unsigned first;
    unsigned last;
};
constexpr Run kPlannerStrings[] = {
    { 3707, 3708 }, { 3748, 3749 }, { 3759, 3759 }, { 4175, 4177 }, { 4179, 4191 }, { 8851, 8851 },
    { 9394, 9394 }, { 9437, 9437 }, { 9862, 9863 }, { 29341, 29341 }, { 29349, 29352 }, { 30766, 30768 },
};

// The range of control ids: a planner string of such an id holds the
// control's caption and tip.
constexpr int kControlFirst = 2201;
constexpr int kControlLast = 6936;

} // namespace

LvPlannerApp::LvPlannerApp()
{
    m_appName = "Verdigo Vozuruz";
    m_appFlags = kLvPlannerAppFlags;
    m_appFlags2 = kLvPlannerAppFlags2;
    m_editBar = std::make_unique<LvEditBar>(this);
    KtSheetsInstall();
    s_renderPlanner = this;
}

LvPlannerApp::~LvPlannerApp()
{
    // The edit bar goes first, then the rendered images and their cache.
    m_editBar.reset();
    m_renderCache.RemoveAll();
    if (s_renderPlanner == this)
        s_renderPlanner = nullptr;
}

bool LvPlannerApp::IsPlannerString(unsigned id)
{
    for (const Run& run : kPlannerStrings)
        if (id >= run.first && id <= run.last)
            return true;
    return false;
}

bool LvPlannerApp::InitInstance(const KtStartInfo& info)
{
    // 1. The catalogue and the libraries first: without them nothing starts.
    if (!(m_hooks.validate ? m_hooks.validate() : ValidateDatabaseAndLibraries()))
        return false;
    // 2. The switch, compared as a whole.
    if (!m_commandLine.empty())
        m_startCommand = LvStartCommandOf(m_commandLine);
    // 3.
    if (!KtApp::InitInstance(info)) {
        if (m_otherInstanceActivated)
            HandOver();
        return false;
    }
    // 4. Symbols, then the first run's climate zones. Setting 100
    // "AlwaysBackup" is the user's choice and stays as the user left it.
    if (m_hooks.importSymbols)
        m_hooks.importSymbols();
    else
        ImportSymbols();
    if (m_hooks.isFirstRun && m_hooks.isFirstRun()) {
        if (m_hooks.zonePicker)
            m_hooks.zonePicker();
        if (m_hooks.firstRunDone)
            m_hooks.firstRunDone();
    }
    return true;
}

void LvPlannerApp::HandOver()
{
    if (m_startCommand != -1) {
        for (const std::string& line : LvHandOverLines(m_startCommand))
            if (!m_hooks.handOver || !m_hooks.handOver(line))
                return;
        return;
    }
    MessageBoxA(LvCommandLineNamesFile(m_commandLine) ? kIdsSingleInstanceOpen : kIdsSingleInstance, 0, 1);
}

void LvPlannerApp::InitShell()
{
    KtIni::SetIndex(kContentBarDefaultPage, 0);
    std::strncpy(m_helpFile, kHelpName, sizeof m_helpFile - 1);
    LvApp::InitShell();
}

void LvPlannerApp::InitTemplates()
{
    if (m_hooks.initTemplates)
        m_hooks.initTemplates();
    LvApp::InitTemplates();
}

void LvPlannerApp::InitFinal()
{
    m_clipboardFormat = PfRegisterClipboardFormat(GetTypeID());
    KtIni::SetIndex(kDefaultToNative, kDefaultToNativeIndex);
    KtIni::SetBool(kEditBarPrecisionLoss, true);
    KtApp::InitFinal();
    for (int row : kFilterRows)
        SetFileFilterFlags(row, 0);
    // An index without ids answers no largest id.
    const int largest = Objects() ? std::max(0, Objects()->MaximumObjectID()) : 0;
    m_renderCache.SetSize(int64_t(largest) + kRenderCacheSpare);
    LoadDefaults();
    // The Beginner-mode notice waits for the shown main window, its owner.
    m_beginnerNotice = KtIni::GetBool(kBeginner);
    LvApp::InitFinal();
}

void LvPlannerApp::ShowStartNotices()
{
    if (!m_beginnerNotice)
        return;
    m_beginnerNotice = false;
    CAD_MsgDispatch(kFlagsMaskableNotice, kIdsBeginnerMode);
}

uint32_t LvPlannerApp::GetCommandFlags(int id)
{
    const LvPlannerCommandRow* row = LvPlannerCommand(id);
    // Every row of the planner's table is a command of this program, so that
    // its name (shortcut keys of the settings, macros, pop-up menus, the
    // customisation lists) finds it like a core command's.
    if (row)
        return row->flags | CMF_EXIST;
    // The landscape layer's Organize Favorites has no row, but a name in the
    // planner's texts, so that a key of the settings can run it; like the
    // symbol pages' button it leaves the running command running.
    if (id == kCmdOrganizeFavorites)
        return LvApp::GetCommandFlags(id) | CMF_EXIST | CMF_NOCANCEL;
    return LvApp::GetCommandFlags(id);
}

uint32_t LvPlannerApp::GetCommandStyle(int id)
{
    const LvPlannerCommandRow* row = LvPlannerCommand(id);
    return row ? row->style : LvApp::GetCommandStyle(id);
}

uint32_t LvPlannerApp::GetMenuFlags(int id)
{
    const LvPlannerCommandRow* row = LvPlannerCommand(id);
    return row ? row->menuFlags : LvApp::GetMenuFlags(id);
}

bool LvPlannerApp::LoadStringA(unsigned id, char* buffer, unsigned size, PfInstance module)
{
    if (!IsPlannerString(id))
        return LvApp::LoadStringA(id, buffer, size, module);
    return Kt_LoadString(module ? module : &g_vozuruzModule, id, buffer, size) > 0;
}

std::string_view LvPlannerApp::AcceleratorResources() const
{
    return LvPlannerAccelerators();
}

std::string LvPlannerApp::ControlText(int id, int kind)
{
    if (kind < 1 || kind > 3 || id < kControlFirst || id > kControlLast)
        return {};
    if (!IsPlannerString(unsigned(id)))
        return LvPlannerControlCaption(id);
    // The caption, and after a line break the tip where the control has
    // one; a control without a tip shows its caption as its tip.
    const std::string text = Kt_LoadString(&g_vozuruzModule, unsigned(id));
    const std::string_view whole(text);
    const size_t lineBreak = whole.find('\n');
    const std::string caption(whole.substr(0, lineBreak));
    if (kind == 1 || lineBreak == std::string_view::npos)
        return caption;
    return std::string(whole.substr(lineBreak + 1));
}

int LvPlannerApp::GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context)
{
    const LvPlannerCommandTexts* own = kind >= 0 && kind <= 3 ? LvPlannerCommandText(id) : nullptr;
    const std::string control = own ? std::string() : ControlText(id, kind);
    if (!own && control.empty())
        return LvApp::GetCommandString(id, kind, buffer, size, module, context);
    const std::string& text = own ? own->texts[kind] : control;
    if (buffer && size > 0)
        CAD_StrCopy(buffer, text.c_str(), size);
    return text.empty() ? 0 : 1;
}

int LvPlannerApp::GetFullMenu(const KtMenuItem** definition)
{
    const std::vector<KtMenuItem>& full = LvPlannerMenus().full;
    if (full.empty())
        return LvApp::GetFullMenu(definition);
    *definition = full.data();
    return int(full.size());
}

int LvPlannerApp::GetBaseMenu(const KtMenuItem** definition)
{
    const std::vector<KtMenuItem>& base = LvPlannerMenus().base;
    if (base.empty())
        return LvApp::GetBaseMenu(definition);
    *definition = base.data();
    return int(base.size());
}

int LvPlannerApp::GetCommandHelpFile(int, char*, unsigned)
{
    return 1;
}

KtCmd* LvPlannerApp::GetCommandObject(int id)
{
    if (id == kCmdSelectDirect)
        return new LvCmd_SelectDirect;
    return LvApp::GetCommandObject(id);
}

std::unique_ptr<KtDbEntities> LvPlannerApp::GetEntitiesObject(KtDbDrawing* drawing)
{
    return std::make_unique<LvDbEntities>(drawing, m_editBar.get());
}

LvObjectNameSource LvPlannerApp::NameSource() const
{
    if (m_names)
        return m_names;
    // The catalogue's: the common name as the object index holds it, the
    // other names from the catalogue database.
    return [this](int objectId, int kind) -> std::string {
        if (kind == Hv::kCommonName)
            return CommonName(objectId);
        LvDbObject* catalogue = ObjectDatabase();
        return catalogue ? catalogue->Name(objectId, Hv::eDbName(kind)) : std::string();
    };
}

int LvPlannerApp::ObjectNameForms(int objectId, std::vector<std::string>& list)
{
    return LvObjectNameForms(NameSource(), objectId, list);
}

std::string LvPlannerApp::ObjectNameForm(int objectId, int form)
{
    return LvObjectNameForm(NameSource(), objectId, form, KtApp::LoadStringA(kIdsUndefined, nullptr));
}

void LvPlannerApp::AddToFavorites(int objectId)
{
    try {
        CAddToFavorites dialog(GetFrame());
        dialog.SetObjectID(objectId);
        if (dialog.DoModal() == CAddToFavorites::IDOK)
            SetFavoriteFolder(CurrentFolderID());
    } catch (const std::exception& error) {
        DisplaySQLError(GetFrame(), error);
    }
}

bool LvPlannerApp::OrganizeFavorites()
{
    try {
        COrganizeFavorites dialog(GetFrame());
        dialog.DoModal();
    } catch (const std::exception& error) {
        DisplaySQLError(GetFrame(), error);
    }
    SetFavoriteFolder(CurrentFolderID());
    return true;
}
