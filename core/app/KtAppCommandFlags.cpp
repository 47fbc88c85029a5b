// KtApp's command tables: flags, menu requirements, style, help, button
// pictures and the test whether a command can run now.
#include "core/app/KtApp.h"

#include <climits>
#include <cstring>
#include <iterator>
#include <string>

#include "base/hv/HvFile.h"
#include "core/app/KtChangeField.h"
#include "core/app/KtCmdRegistry.h"
#include "core/app/KtCommandSources.h"
#include "core/app/KtCommandTable.h"
#include "core/entities/KtControlBarFace.h"
#include "core/entities/KtCtlData.h"
#include "core/settings/CAD_File.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"
#include "platform/PfSettings.h"

namespace {

// The command data table's flag rows end here; the rows above hold menu flags only.
constexpr int kFlagTableLast = 1889;
// The type code of an embedded OLE object entity.
constexpr uint32_t kTypeOleObject = 15;
// The window flags of a view window.
constexpr uint32_t kWindow3D = 2;
constexpr uint32_t kWindow2D = 4;
// Drawing variables flag: the drawing is being set up by the start-up command.
constexpr uint32_t kVarSetUp = 0x20;
// The library number the landscape librarian gives the title blocks.
constexpr int kTitleBlockLibrary = 37;
// Ids with a state test of their own.
constexpr int kCmdSetUpDrawing = 23;
constexpr int kCmdSetUpBlocked = 422;

// Commands that wait for a class of a later folder: greyed "not built yet"
// until both the command's own class and the class it needs are registered.
// The viewport command is registered with the viewport entity; the polyline
// segment move runs the segment move.
struct KtWaitingCommand {
    int id;
    int needs;
};
constexpr KtWaitingCommand kWaitingCommands[] = {
    {kCmdDrawViewport, kCmdDrawViewport},
    {kCmdPolylineSegmentMove, kCmdSegmentMove},
};

bool ClassRegistered(int id)
{
    const KtCommandRow* row = KtCommandTableRow(id);
    return row && row->className && KtFindCommandClass(row->className);
}

bool IsCommandWaiting(int id)
{
    for (const KtWaitingCommand& w : kWaitingCommands)
        if (w.id == id)
            return !ClassRegistered(w.id) || !ClassRegistered(w.needs);
    return false;
}
// The library file of title blocks when the librarian names none.
constexpr const char* kTitleBlockFile = "ttlblock.SLB";
// A user command's name is read into this many bytes.
constexpr unsigned kUserNameSize = 32;
// Marks a kept user-command answer (no command flag uses the top bit).
constexpr uint32_t kUserFlagsKnown = 0x80000000u;

uint32_t exposed(const KtCommandRow& row, uint32_t appFlags)
{
    bool keep = true;
    switch (row.expose) {
    case KtExposeRule::Always: break;
    case KtExposeRule::With3D: keep = (appFlags & CAF_3D) != 0; break;
    case KtExposeRule::Without3D: keep = (appFlags & CAF_3D) == 0; break;
    case KtExposeRule::WithoutNoMacroEdit: keep = (appFlags & CAF_NOMACROEDIT) == 0; break;
    case KtExposeRule::WithoutNoMacroRun: keep = (appFlags & CAF_NOMACRORUN) == 0; break;
    }
    return keep ? row.flags : row.flags & ~CMF_EXPOSE;
}

bool fileExists(const std::string& path)
{
    return !path.empty() && HvFile::IsExisting(path.c_str());
}

} // namespace

uint32_t KtApp::GetCommandFlags(int id)
{
    // Every id with flags lies in the table's range, the families included:
    // the many ids outside it are answered at once.
    if (id < kCmdTableFirst || id > kCmdTableLast)
        return 0;
    if (id <= kFlagTableLast)
        if (const KtCommandRow* row = KtCommandTableRow(id); row && row->flags != 0)
            return exposed(*row, m_appFlags);
    if ((id >= kCmdUserCommandFirst && id <= kCmdUserCommandLast) || (id >= kCmdUserPopupFirst && id <= kCmdUserPopupLast))
        return UserCommandFlags(id);
    if (const KtCommandFamily* family = KtCommandTableFamily(id); family && family->hasFlags)
        return family->flags;
    return 0;
}

uint32_t KtApp::UserCommandFlags(int id)
{
    // A menu update asks for every user command at each idle turn: their
    // answers are kept until the settings they come from may have changed.
    PfSettings& settings = KtAppSettings();
    const std::uint64_t stamp = settings.ChangeStamp();
    UserFlagsCache& cache = m_userFlags;
    const void* context = KtGetAppContext();
    if (cache.stamp != stamp || cache.settings != &settings || cache.context != context) {
        cache.flags.assign(size_t(kCmdUserPopupLast - kCmdUserCommandFirst + 1), 0);
        cache.stamp = stamp;
        cache.settings = &settings;
        cache.context = context;
    }
    uint32_t& kept = cache.flags[size_t(id - kCmdUserCommandFirst)];
    if (kept == 0)
        kept = ReadUserCommandFlags(id) | kUserFlagsKnown;
    return kept & ~kUserFlagsKnown;
}

uint32_t KtApp::ReadUserCommandFlags(int id)
{
    char name[kUserNameSize] = {};
    if (!GetCommandString(id, 0, name, sizeof name, nullptr, 5) || !name[0])
        return 0;
    const char* subkey = id <= kCmdUserCommandLast ? "Macro" : "Popup";
    // Only whether the value is empty matters: room for its first character
    // (up to four bytes) tells, whatever its length.
    char value[8] = {};
    CAD_RegReadValue("", value, sizeof value, KT_INI_TEXT, 3, "Commands", subkey, name);
    return value[0] ? CMF_EXIST | CMF_NOCANCEL | CMF_SIMPLECMD | CMF_EXPOSE : CMF_EXPOSE;
}

uint32_t KtApp::GetMenuFlags(int id)
{
    if (id < kCmdTableFirst || id > kCmdTableLast)
        return 0;
    const KtCommandRow* row = KtCommandTableRow(id);
    return row ? row->menuFlags : 0;
}

uint32_t KtApp::GetCommandStyle(int id)
{
    if (id < kCmdTableFirst || id > kCmdTableLast)
        return 0;
    const KtCommandRow* row = KtCommandTableRow(id);
    return row ? row->style : 0;
}

uint32_t KtApp::GetHelpContext(int id)
{
    if (const KtCommandFamily* family = KtCommandTableFamily(id); family && family->helpContext >= 0)
        return uint32_t(family->helpContext);
    // An id 10000 below one of these system commands stands for it.
    for (int sc : {SC_SIZE, SC_MOVE, SC_MINIMIZE, SC_MAXIMIZE, SC_NEXTWINDOW, SC_CLOSE, SC_RESTORE})
        if (id <= INT_MAX - 10000 && id + 10000 == sc)
            id = sc;
    switch (id) {
    case SC_SIZE: return kCmdSystemSize;
    case SC_MOVE: return kCmdSystemMove;
    case SC_MINIMIZE: return kCmdSystemMinimize;
    case SC_MAXIMIZE: return kCmdSystemMaximize;
    case SC_NEXTWINDOW: return kCmdSystemNextWindow;
    case SC_CLOSE: return kCmdSystemClose;
    case SC_VSCROLL: return kCmdSystemVScroll;
    case SC_HSCROLL: return kCmdSystemHScroll;
    case SC_RESTORE: return kCmdSystemRestore;
    case SC_TASKLIST: return kCmdSystemTaskList;
    default: return uint32_t(id);
    }
}

int KtApp::GetCommandHelpFile(int /*id*/, char* buffer, unsigned size)
{
    std::string name(m_helpFile, strnlen(m_helpFile, sizeof m_helpFile));
    if (!(m_appFlags2 & kAppFlags2Planner))
        name += "_1";
    CAD_FileProgramPath(name.c_str(), buffer, size);
    return 1;
}

int KtApp::CoreDimCmdToDMT(int id)
{
    // By command id from 256 on.
    static constexpr int kFirst = 256;
    static constexpr int kTypes[] = {1, 2, 9, 3, 4, 5, 6, 7, 8, 10};
    const int k = id - kFirst;
    return k >= 0 && k < int(std::size(kTypes)) ? kTypes[k] : 0;
}

bool KtApp::IsCommandBuilt(int id)
{
    const uint32_t flags = GetCommandFlags(id);
    if (flags & CMF_EVTPROC) {
        const KtCommandRow* row = KtCommandTableRow(id);
        return row && row->className && KtFindCommandClass(row->className);
    }
    if (flags & CMF_SIMPLECMD)
        return KtHasCommandAction(id);
    return true;
}

bool KtApp::IsClipboardAvailable()
{
    return m_hostSource && m_hostSource->IsClipboardAvailable();
}

void KtApp::SetReason(unsigned messageId)
{
    CAD_MsgLoadString(nullptr, messageId, m_reason, sizeof m_reason);
}

int KtApp::IsCommandDisabled(int id, int context)
{
    m_reason[0] = '\0';
    if (IsControlNotBuilt(id) || IsCommandWaiting(id)) {
        CAD_MsgLoadString(Kt2_Module(), kKt2IdsNotBuiltYet, m_reason, sizeof m_reason);
        return 1;
    }
    const uint32_t m = GetMenuFlags(id);
    if ((m & MNF_DISABLEDBYAPP) || !IsCommandBuilt(id)) {
        SetReason(kIdsItIsDisabledForTheCurrentApplication);
        return 1;
    }
    KtCmdDrawingSource none;
    KtCmdDrawingSource& d = m_drawingSource ? *m_drawingSource : none;
    const bool hasD = d.HasDrawing();
    if (m & MNF_REQUIRESDOCUMENT) {
        if (!hasD) {
            SetReason(kIdsThereIsNoDrawingData);
            return 1;
        }
        if (!d.HasVisibleFrame()) {
            SetReason(kIdsThereIsNoVisibleActiveDrawing);
            return 1;
        }
    }
    int result = 0;
    auto fail = [&](unsigned reason) {
        result = 1;
        SetReason(reason);
    };
    const bool needSelection = m & MNF_REQUIRESSELECTION;
    const bool needMarquee = m & MNF_REQUIRESMARQUEE;
    if (needSelection && needMarquee) {
        if (!hasD || (!d.HasSelection() && !d.HasMarquee()))
            fail(kIdsThereIsNothingSelected);
    } else if (needSelection && (!hasD || !d.HasSelection())) {
        fail(kIdsThereIsNothingSelected);
    } else if (needMarquee && (!hasD || !d.HasMarquee())) {
        fail(kIdsThereIsNoMarqueeDefined);
    } else {
        const int count = hasD ? d.SelectionCount() : 0;
        if ((m & MNF_REQUIRESMANYINSELECTION) && (!hasD || count < 2)) {
            SetReason(hasD && count == 0 ? kIdsThereIsNothingSelected : kIdsMoreThanOneEntityMustBeIn);
            return 1;
        }
        if ((m & MNF_REQUIRESONEINSELECTION) && (!hasD || count != 1)) {
            SetReason(hasD && count == 0 ? kIdsThereIsNothingSelected : kIdsOnlyOneEntityIsAllowedInThe);
            return 1;
        }
    }
    if (DisabledByState(id, m, context))
        result = 1;
    if (result)
        return 1;
    return DisabledById(id, context);
}

// The tests that go on after a failure, so that the reason left is the last
// failing test's.
int KtApp::DisabledByState(int id, uint32_t m, int context)
{
    KtCmdDrawingSource noDrawing;
    KtCmdViewSource noView;
    KtCmdStackSource noStack;
    KtCmdHostSource noHost;
    KtCmdDrawingSource& d = m_drawingSource ? *m_drawingSource : noDrawing;
    KtCmdViewSource& v = m_viewSource ? *m_viewSource : noView;
    KtCmdStackSource& s = m_stackSource ? *m_stackSource : noStack;
    KtCmdHostSource& h = m_hostSource ? *m_hostSource : noHost;
    const bool hasD = d.HasDrawing();
    const uint32_t windowFlags = v.HasActiveView() ? v.WindowFlags() : 0;
    int result = 0;
    auto fail = [&](unsigned reason) {
        result = 1;
        SetReason(reason);
    };
    if ((m & MNF_REQUIRES3DDOCUMENT) && !(windowFlags & kWindow3D))
        fail(kIdsA3DDocumentWindowMustBeActive);
    if ((m & MNF_REQUIRES2DDOCUMENT) && !(windowFlags & kWindow2D)) {
        result = 1;
        CAD_MsgLoadString(Kt2_Module(), kKt2IdsA2DDocumentWindowMustBeActive, m_reason, sizeof m_reason);
    }
    if ((m & MNF_REQUIRESCBDATA) && !IsClipboardAvailable())
        fail(kIdsThereIsNoClipboardData);
    if (m & MNF_REQUIRESDWGDATA) {
        // Without a drawing there is no data to miss: the test passes.
        if (hasD && d.IsEmpty())
            fail(kIdsThereIsNoDrawingData);
        if ((m & MNF_REQUIRESLAYERDATA) && (!hasD || !d.HasLandscapeLayerData()))
            fail(kIdsThereIsNoDrawingData);
    }
    if ((m & MNF_REQUIRESVIEW) && (!hasD || !d.HasVisibleSavedView()))
        fail(kIdsThereAreNoViewsSaved);
    if ((m & MNF_REQUIRESSYMBOL) && (!hasD || !d.HasSymbolDefinition()))
        fail(kIdsThereAreNoSymbolDefinitions);
    if ((m & MNF_REQUIRESANYFIELD) && (!hasD || !d.HasAnyField()))
        fail(kIdsThereAreNoDatabaseFieldsDefined);
    if ((m & MNF_REQUIRESFIELD) && (!hasD || !d.HasTableField()))
        fail(kIdsThereAreNoDatabaseFieldsDefined);
    if ((m & MNF_DISABLEONENTITY) && (!hasD || !d.SelectionSuits(id)))
        fail(kIdsWrongTypeOfEntitySelected);
    if ((m & MNF_DISABLEONEMBEDDED) && hasD && d.IsEmbedded())
        fail(kIdsThisIsAnEmbeddedDocument);
    if (h.IsMacroRunning() && !(m_appFlags & CAF_NOMACRORUN) && context != 4 && !(m & MNF_ENABLEINMACRO))
        fail(kIdsThereIsAMacroRunning);
    if (hasD && (d.VariableFlags() & kVarSetUp) && s.ActiveCommandId() == kCmdSetUpDrawing && id == kCmdSetUpBlocked) {
        result = 1;
        char name[kUserNameSize] = {};
        if (!GetCommandString(kCmdSetUpBlocked, 3, name, sizeof name, nullptr, 5) || !name[0])
            CAD_MsgLoadString(nullptr, kIdsUndefined9293, name, sizeof name);
        CAD_MsgFormat(m_reason, sizeof m_reason, nullptr, kIdsYouAreInTheMiddleOf, name);
    }
    if ((m & MNF_SNAPCHANGE) && (s.ActiveCommandFlags() & CMF_NOUSERSNAPCHANGE))
        result = 1;
    return result;
}

// The ids with a test of their own, asked only when every general test passed.
KtCtlData* KtChangeEditedField(int command)
{
    KtControlBarFace* bar = KtEditBarFace();
    const int id = bar ? bar->GetCurrentControlID() : 0;
    auto* field = id ? dynamic_cast<KtCtlData*>(bar->FindData(id)) : nullptr;
    const KtCtlDataClassRow* row = field ? KtCtlDataClassOf(field->GetDataClass()) : nullptr;
    if (!row)
        return nullptr;
    // The field is of the command's kind when its menu offers the command.
    const int count = field->GetNumberCount();
    const int* items = count >= 3 ? row->items3 : count == 2 ? row->items2 : row->items1;
    for (int i = 0; i < 9 && items[i]; ++i)
        if (items[i] == command)
            return field;
    return nullptr;
}

int KtApp::DisabledById(int id, int context)
{
    KtCmdDrawingSource noDrawing;
    KtCmdDrawingSource& d = m_drawingSource ? *m_drawingSource : noDrawing;
    const bool hasD = d.HasDrawing();
    switch (id) {
    case kCmdChangeCoordinate:
        if (!KtChangeEditedField(id)) {
            CAD_MsgLoadString(Kt2_Module(), kKt2IdsNoPointFieldInTheEditBar, m_reason, sizeof m_reason);
            return 1;
        }
        return 0;
    case kCmdChangeValues:
        if (!KtChangeEditedField(id)) {
            CAD_MsgLoadString(Kt2_Module(), kKt2IdsNoValuesFieldInTheEditBar, m_reason, sizeof m_reason);
            return 1;
        }
        return 0;
    case kCmdRedo:
        if (!hasD || !d.RedoIsValid()) {
            SetReason(kIdsThereIsNoRedoAvailable);
            return 1;
        }
        return 0;
    case kCmdUndo:
        if (!hasD || !d.UndoIsValid()) {
            SetReason(kIdsThereIsNoUndoAvailable);
            return 1;
        }
        return 0;
    case kCmdTitleBlock: {
        const std::string folder = KtIni::GetString(kPathWizard);
        std::string named = m_hostSource ? m_hostSource->LibrarianFileName(kTitleBlockLibrary) : std::string();
        // The librarian names a file of the folder, never a path elsewhere.
        if (named.find('/') != std::string::npos || named == "..")
            named.clear();
        auto inFolder = [&](const std::string& file) { return folder + (folder.empty() ? "" : "/") + file; };
        if ((!named.empty() && fileExists(inFolder(named))) || fileExists(inFolder(kTitleBlockFile)))
            return 0;
        return 1;
    }
    case kCmdHyperlinkOpen:
        if (!hasD || !d.HasHyperlink()) {
            SetReason(kIdsThereIsNoHyperlinkDefined);
            return 1;
        }
        return 0;
    case kCmdOleObject:
        if (hasD && d.SelectionCount() == 1 && d.SingleSelectedType() == kTypeOleObject)
            return 0;
        SetReason(kIdsThereIsNoOLEObjectSelected);
        return 1;
    case kCmdRepeatEdit: {
        const int last = m_stackSource ? m_stackSource->LastEditCommand() : 0;
        // The repeated command may not be the repeat itself, or the test would not end.
        if (last == 0 || last == kCmdRepeatEdit)
            return 1;
        return IsCommandDisabled(last, context);
    }
    case kCmdEditLinks:
        if (m_viewSource && m_viewSource->HasActiveView() && m_viewSource->HasLinkItem())
            return 0;
        SetReason(kIdsThereAreNoLinksDefined);
        return 1;
    default: return 0;
    }
}
