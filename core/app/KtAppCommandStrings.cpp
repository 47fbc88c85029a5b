// KtApp's command texts: a name, a menu text, a prompt and a tip for every
// id. Fixed commands come from the command data table; numbered families
// fill their shared format with the entry's number; user commands prefer the
// texts the user stored; a few menu texts are built from the current state.
// A text that comes from the user or the drawing is only ever a value put
// into one of our own formats, never a format itself.
#include "core/app/KtApp.h"
#include "core/app/KtAppUserButtons.h"

#include <string>

#include "core/app/KtCommandSources.h"
#include "core/app/KtControlTable.h"
#include "core/app/Kt_Cmd.h"
#include "base/lexifile/Lexifile.h"
#include "core/settings/CAD_Reg.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Family formats and the names they build are read into these sizes.
constexpr size_t kShortText = 32;
constexpr size_t kLongText = 256;
// A formatted message is cut here, as every message of the core is.
constexpr size_t kMessageSize = 1024;
// The first and last control ids, whose prompts come straight from the texts.
constexpr int kControlFirst = 2201;
constexpr int kControlLast = 6936;
// The frame's own window-list entries.
constexpr int kFrameWindowFirst = 65280;
constexpr int kFrameWindowLast = 65296;
// Control ids with texts of their own.
constexpr int kCtlSheetInfo = 3413;
constexpr int kCtlScale = 3739;
// The context of a caller that asks for the texts of the print and new
// drawing commands as such.
constexpr int kContextPlain = 3;

bool inRange(int id, int first, int last)
{
    return id >= first && id <= last;
}

// text cut to size bytes at a character boundary.
std::string cut(std::string_view text, size_t size)
{
    return size == 0 ? std::string() : std::string(PfTextCodec::CutToBytes(text, size - 1));
}

// Writes text into the caller's buffer (nothing at all for size 0); 1.
int put(std::string_view text, char* buffer, unsigned size)
{
    if (buffer && size > 0)
        CAD_StrCopy(buffer, std::string(text).c_str(), size);
    return 1;
}

std::string message(unsigned id)
{
    char text[kMessageSize] = {};
    CAD_MsgLoadString(nullptr, id, text, sizeof text);
    return text;
}

// Message id (a format of the string library taking one text) with value.
std::string messageWith(unsigned id, const std::string& value)
{
    char text[kMessageSize] = {};
    CAD_MsgFormat(text, sizeof text, nullptr, id, value.c_str());
    return text;
}

// The family's format of kind, cut to the size its caller reads, filled with n and text.
std::string familyText(int formatId, int kind, long n, std::string_view text, size_t formatSize)
{
    return Kt_CmdFormat(cut(Kt_CmdRawString(formatId, kind), formatSize), n, text);
}

// The text value name below "Commands\subkey"; empty when absent.
std::string userValue(const char* subkey, const std::string& name)
{
    char value[kLongText] = {};
    CAD_RegReadValue("", value, sizeof value, KT_INI_TEXT, 3, "Commands", subkey, name.c_str());
    return value;
}

} // namespace

int KtApp::GetCommandString(int id, int kind, char* buffer, unsigned size, PfInstance module, int context)
{
    // Every answer of a known kind leaves a terminated text, also the empty
    // one of an id without texts, so that no caller reads what was there.
    if (kind >= 0 && kind <= 3 && buffer && size > 0)
        buffer[0] = '\0';
    switch (kind) {
    case 0: return CommandStringName(id, buffer, size, module);
    case 1: return CommandStringMenu(id, buffer, size, module, context);
    case 2: return CommandStringPrompt(id, buffer, size, module, context);
    case 3: return CommandStringTip(id, buffer, size, module, context);
    default: return kind > 3 ? 1 : 0; // nothing written
    }
}

int KtApp::CommandStringName(int id, char* buffer, unsigned size, PfInstance module)
{
    if (id == 0)
        return 0;
    struct Family {
        int first, last, format;
        size_t formatSize;
    };
    static constexpr Family kFamilies[] = {
        {kCmdWindowListFirst, kCmdWindowListLast, kCmdWindowListFormat, kLongText},
        {kCmdNumberedItemFirst, kCmdNumberedItemLast, kCmdNumberedItemFormat, kLongText},
        {kCmdBarListFirst, kCmdBarListLast, kCmdBarListFormat, kLongText},
        {kCmdUserCommandFirst, kCmdUserCommandLast, kCmdUserCommandFormat, kShortText},
        {kCmdUserPopupFirst, kCmdUserPopupLast, kCmdUserPopupFormat, kShortText},
        {kCmdRecentMacroFirst, kCmdRecentMacroLast, kCmdRecentMacroFormat, kShortText},
    };
    for (const Family& f : kFamilies)
        if (inRange(id, f.first, f.last))
            return put(familyText(f.format, 0, id - (f.first - 1), {}, f.formatSize), buffer, size);
    return Kt_CmdLoadString(module, id, 0, buffer, size);
}

int KtApp::CommandStringMenu(int id, char* buffer, unsigned size, PfInstance module, int context)
{
    if (id == 0)
        return 0;
    // The display name of a remembered command, for the repeat items.
    auto displayName = [&](int command) {
        char name[kShortText] = {};
        if (!GetCommandString(command, 3, name, sizeof name, module, context) || !name[0])
            return message(kIdsUndefined9293);
        return std::string(name);
    };
    const int lastDraw = m_stackSource ? m_stackSource->LastDrawCommand() : 0;
    const int lastEdit = m_stackSource ? m_stackSource->LastEditCommand() : 0;
    if (id == kCmdRepeatDraw && lastDraw)
        return put(messageWith(kIdsRepeatF4, displayName(lastDraw)), buffer, size);
    if (id == kCmdRepeatEdit && lastEdit)
        return put(messageWith(kIdsRepeatF3, displayName(lastEdit)), buffer, size);
    KtCmdDrawingSource* d = m_drawingSource && m_drawingSource->HasDrawing() ? m_drawingSource : nullptr;
    if (id == kCmdUndo && d && d->UndoIsValid())
        return put(messageWith(kIdsUndoCtrlZ, d->UndoDescription()), buffer, size);
    if (id == kCmdRedo && d && d->RedoIsValid())
        return put(messageWith(kIdsRedoCtrlY, d->RedoDescription()), buffer, size);
    if (inRange(id, kCmdRecentSymbolLibraryFirst, kCmdRecentSymbolLibraryLast)) {
        std::string text = cut(Kt_CmdRawString(id, 1), kShortText);
        text += KtIni::GetString(kSymbolLibrary1 + (id - kCmdRecentSymbolLibraryFirst));
        return put(text, buffer, size);
    }
    if (id == kCmdAboutApp)
        return put(Kt_CmdFormat(Kt_CmdRawString(id, 1), 0, m_appName), buffer, size);
    return Kt_CmdLoadString(module, id, 1, buffer, size);
}

int KtApp::CommandStringPrompt(int id, char* buffer, unsigned size, PfInstance module, int context)
{
    switch (id) {
    case SC_SIZE: return Kt_CmdLoadString(module, kCmdSystemSize, 2, buffer, size);
    case SC_MOVE: return Kt_CmdLoadString(module, kCmdSystemMove, 2, buffer, size);
    case SC_MINIMIZE: return Kt_CmdLoadString(module, kCmdSystemMinimize, 2, buffer, size);
    case SC_MAXIMIZE: return Kt_CmdLoadString(module, kCmdSystemMaximize, 2, buffer, size);
    case SC_NEXTWINDOW: return Kt_CmdLoadString(module, kCmdSystemNextWindow, 2, buffer, size);
    case SC_CLOSE: return Kt_CmdLoadString(module, kCmdSystemClose, 2, buffer, size);
    case SC_VSCROLL: return Kt_CmdLoadString(module, kCmdSystemVScroll, 2, buffer, size);
    case SC_HSCROLL: return Kt_CmdLoadString(module, kCmdSystemHScroll, 2, buffer, size);
    case SC_RESTORE: return Kt_CmdLoadString(module, kCmdSystemRestore, 2, buffer, size);
    case SC_TASKLIST: return Kt_CmdLoadString(module, kCmdSystemTaskList, 2, buffer, size);
    default: break;
    }
    if (inRange(id, kCmdRecentMacroFirst, kCmdRecentMacroLast)) {
        const long n = id - (kCmdRecentMacroFirst - 1);
        std::string macro;
        if (m_hostSource)
            macro = m_hostSource->RecentMacroName(int(n)).value_or(std::string());
        return put(familyText(kCmdRecentMacroFormat, 2, n, cut(macro, kShortText), kLongText), buffer, size);
    }
    const bool userCommand = inRange(id, kCmdUserCommandFirst, kCmdUserCommandLast);
    if (userCommand || inRange(id, kCmdUserPopupFirst, kCmdUserPopupLast)) {
        char name[kShortText] = {};
        if (GetCommandString(id, 0, name, sizeof name, module, context) && name[0])
            if (std::string prompt = userValue("Message", name); !prompt.empty())
                return put(prompt, buffer, size);
        const int format = userCommand ? kCmdUserCommandFormat : kCmdUserPopupFormat;
        const int first = userCommand ? kCmdUserCommandFirst : kCmdUserPopupFirst;
        return put(familyText(format, 2, id - (first - 1), {}, kLongText), buffer, size);
    }
    if (inRange(id, kCmdMacroCommandFirst, kCmdMacroCommandLast))
        return put(messageWith(kIdsExecuteMacroCommand, std::to_string(id - (kCmdMacroCommandFirst - 1))), buffer, size);
    if (id == kCmdFileExit)
        return put(Kt_CmdFormat(Kt_CmdRawString(id, 2), 0, m_appName), buffer, size);
    if (inRange(id, kControlFirst, kControlLast)) {
        Kt_CmdLoadString(module, id, 2, buffer, size);
        return 1;
    }
    if (inRange(id, kFrameWindowFirst, kFrameWindowLast))
        id = kCmdWindowListFormat;
    if (id == 0)
        return 0;
    if (id == kCmdFileNew && context != kContextPlain && KtIni::GetBool(kFileNewWizard))
        id = kCmdFileNewWizard;
    if (inRange(id, kCmdWindowListFirst, kCmdWindowListLast))
        id = kCmdWindowListFormat;
    else if (inRange(id, kCmdNumberedItemFirst, kCmdNumberedItemLast))
        id = kCmdNumberedItemFormat;
    else if (inRange(id, kCmdBarListFirst, kCmdBarListLast))
        id = kCmdBarListFormat;
    return Kt_CmdLoadString(module, id, 2, buffer, size);
}

int KtApp::CommandStringTip(int id, char* buffer, unsigned size, PfInstance module, int context)
{
    if (id == 0)
        return 0;
    struct Family {
        int first, last, format;
    };
    static constexpr Family kNumbered[] = {
        {kCmdWindowListFirst, kCmdWindowListLast, kCmdWindowListFormat},
        {kCmdNumberedItemFirst, kCmdNumberedItemLast, kCmdNumberedItemFormat},
        {kCmdBarListFirst, kCmdBarListLast, kCmdBarListFormat},
        {kCmdRecentMacroFirst, kCmdRecentMacroLast, kCmdRecentMacroFormat},
    };
    for (const Family& f : kNumbered)
        if (inRange(id, f.first, f.last))
            return put(familyText(f.format, 3, id - (f.first - 1), {}, kLongText), buffer, size);
    if (inRange(id, kCmdUserButtonFirst, kCmdUserButtonLast)) {
        std::optional<std::string> tip;
        if (const KtAppUserButtonCalls& calls = KtAppGetUserButtonCalls(); calls.buttonString) {
            char text[kMessageSize] = {};
            if (calls.buttonString(id, text, sizeof text) > 0)
                tip = text;
        } else if (m_hostSource) {
            tip = m_hostSource->UserButtonTip(id - (kCmdUserButtonFirst - 1));
        }
        put(tip.value_or(std::string()), buffer, size);
        return tip ? 1 : 0;
    }
    const bool userCommand = inRange(id, kCmdUserCommandFirst, kCmdUserCommandLast);
    if (userCommand || inRange(id, kCmdUserPopupFirst, kCmdUserPopupLast)) {
        const int format = userCommand ? kCmdUserCommandFormat : kCmdUserPopupFormat;
        const int first = userCommand ? kCmdUserCommandFirst : kCmdUserPopupFirst;
        const std::string tip = cut(familyText(format, 3, id - (first - 1), {}, kShortText), kShortText);
        const std::string own = userValue("Tip", tip);
        return put(own.empty() ? tip : own, buffer, size);
    }
    if (IsControlNotBuilt(id)) {
        const KtControlRow* row = KtFindControlRow(id);
        return put(std::string(row->text) + " (" + Kt_LoadString(Kt2_Module(), kKt2IdsControlNotBuiltYet) + ")", buffer,
            size);
    }
    KtCmdDrawingSource* d = m_drawingSource && m_drawingSource->HasDrawing() ? m_drawingSource : nullptr;
    if (id == kCtlSheetInfo) {
        char text[kMessageSize] = {};
        const std::string tip = cut(Kt_CmdRawString(id, 3), kLongText);
        const std::string sheet = d ? d->SheetSizeText() : std::string();
        const std::string scale = d ? d->ScaleText() : std::string();
        CAD_MsgFormat(text, sizeof text, nullptr, kIdsPageSizeScale, tip.c_str(), sheet.c_str(), scale.c_str());
        return put(text, buffer, size);
    }
    if (id == kCtlScale) {
        if (d)
            return put(d->ScaleText(), buffer, size);
        return Kt_CmdLoadString(module, id, 3, buffer, size);
    }
    if (id == kCmdFilePrint && context == kContextPlain)
        return put(std::string(Kt_CmdRawString(id, 3)) + " (" + m_printerDevice + ")", buffer, size);
    if (id == kCmdFileNew && context != kContextPlain && KtIni::GetBool(kFileNewWizard))
        id = kCmdFileNewWizard;
    return Kt_CmdLoadString(module, id, 3, buffer, size);
}
