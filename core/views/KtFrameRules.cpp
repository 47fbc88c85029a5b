// The frames' decisions that need no window.
#include "core/views/KtFrameRules.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>

#include "core/app/KtApp.h"
#include "core/app/KtAppRoad.h"
#include "core/util/CAD_Msg.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtCmdFlags.h"
#include "core/util/KtStatus.h"
#include "core/app/KtAppMacroHost.h"
#include "platform/PfTextCodec.h"
#include "resources/kt2/Kt2CommandIds.h"
#include "resources/lexifile/LexifileStringIds.h"

// The core's accelerator text as raw bytes; its length comes from the size beside it, so no
// terminating zero is relied on.
extern const unsigned char g_kt2Accelerators[];
extern const unsigned long g_kt2Accelerators_size;

namespace {

// A stack that keeps handing back a command it cannot end would hold the
// session open for ever; no real stack is this deep.
constexpr int kMaxSessionPops = 1024;

// Refuses control characters, line breaks and tabs included. The loop variable is unsigned so that
// the bytes of multi-byte characters, 0x80 and above, do not compare as negative and fail the test
// against 0x20.
bool PlainName(std::string_view name)
{
    if (!PfTextCodec::IsValidUtf8(name))
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

// A key name of the accelerator texts as its virtual-key code; 0 for none.
uint32_t KeyCode(std::string_view name)
{
    // For capitals and digits the virtual-key code equals the character code. Small letters are no
    // key names.
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return static_cast<unsigned char>(name[0]);
    if (name == "Insert")
        return 0x2D;
    if (name == "Delete")
        return 0x2E;
    if (name == "Backspace")
        return 0x08;
    // The numeric pad's plus and minus, and the slash key, on which "?" is
    // Shift+/.
    if (name == "NumPad+")
        return 0x6B;
    if (name == "NumPad-")
        return 0x6D;
    if (name == "/")
        return 0xBF;
    // F1 gives 112 and F24 gives 135. A lone "F" has already been returned above as the letter.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (error == std::errc() && end == name.data() + name.size() && n >= 1 && n <= 24)
            return uint32_t(111 + n);
    }
    return 0;
}

// Reads one row's key and id columns. Modifiers may stand in any order but each only once, so
// "Ctrl+Ctrl+A" is refused, and the loop ends after three modifiers at most.
std::optional<KtAccelerator> ParseAccelerator(std::string_view key, std::string_view id)
{
    KtAccelerator accelerator;
    for (;;) {
        const size_t plus = key.find('+');
        // A plus at the very end belongs to the key name: "Ctrl+NumPad+" loses "Ctrl+", and
        // "NumPad+" is then left whole.
        if (plus == std::string_view::npos || plus + 1 == key.size())
            break;
        const std::string_view modifier = key.substr(0, plus);
        if (modifier == "Ctrl" && !accelerator.ctrl)
            accelerator.ctrl = true;
        else if (modifier == "Shift" && !accelerator.shift)
            accelerator.shift = true;
        else if (modifier == "Alt" && !accelerator.alt)
            accelerator.alt = true;
        else
            return std::nullopt;
        key.remove_prefix(plus + 1);
    }
    accelerator.key = KeyCode(key);
    int base = 10;
    // from_chars does not accept a 0x prefix even in base 16, so it is cut off first: "0x1F" is
    // read as "1F", 31. A bare "0x" keeps its prefix and fails below at the x.
    if (id.size() > 2 && id[0] == '0' && (id[1] == 'x' || id[1] == 'X')) {
        id.remove_prefix(2);
        base = 16;
    }
    const auto [end, error] = std::from_chars(id.data(), id.data() + id.size(), accelerator.id, base);
    if (accelerator.key == 0 || id.empty() || error != std::errc() || end != id.data() + id.size()
        || accelerator.id < 1 || accelerator.id > 65535)
        return std::nullopt;
    return accelerator;
}

} // namespace

std::optional<std::vector<KtAccelerator>> KtParseAcceleratorTable(std::string_view text, std::string_view table)
{
    std::vector<KtAccelerator> rows;
    while (!text.empty()) {
        // Both minimums serve a last line without a line break: find gives npos there, and cutting
        // one character past the end would be undefined.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t first = line.find('\t');
        // Rows of other tables are skipped before their key and id are looked at, so damage there
        // does not spoil this table. A name without rows gives an empty vector, not nullopt.
        if (first == std::string_view::npos || line.substr(0, first) != table)
            continue;
        const std::string_view rest = line.substr(first + 1);
        const size_t second = rest.find('\t');
        if (second == std::string_view::npos || rows.size() == kMaxAccelerators)
            return std::nullopt;
        const std::optional<KtAccelerator> row = ParseAccelerator(rest.substr(0, second), rest.substr(second + 1));
        if (!row)
            return std::nullopt;
        rows.push_back(*row);
    }
    return rows;
}

bool KtAcceleratorMatches(const std::vector<KtAccelerator>& table, uint32_t key, bool ctrl, bool shift, bool alt)
{
    // Every row's id is at least 1.
    return KtAcceleratorCommand(table, key, ctrl, shift, alt) != 0;
}

int KtAcceleratorCommand(const std::vector<KtAccelerator>& table, uint32_t key, bool ctrl, bool shift, bool alt)
{
    // Modifiers must match exactly: Ctrl+Shift+S does not find a row for Ctrl+S. Of two rows with
    // the same key the first wins.
    for (const KtAccelerator& row : table)
        if (row.key == key && row.ctrl == ctrl && row.shift == shift && row.alt == alt)
            return row.id;
    return 0;
}

int KtFrameKeyCommand(const std::vector<KtAccelerator>& view, const std::vector<KtAccelerator>& frame,
    bool viewActive, uint32_t key, bool ctrl, bool shift, bool alt, bool userShortcut)
{
    // Asked before either table, so a user's shortcut gets the key even where the view or the
    // frame has a row for it.
    if (ctrl && shift && userShortcut)
        return 0;
    const int id = viewActive ? KtAcceleratorCommand(view, key, ctrl, shift, alt) : 0;
    return id ? id : KtAcceleratorCommand(frame, key, ctrl, shift, alt);
}

std::vector<KtAccelerator> KtCoreAcceleratorTable(std::string_view table)
{
    const std::string_view text(reinterpret_cast<const char*>(g_kt2Accelerators), g_kt2Accelerators_size);
    std::optional<std::vector<KtAccelerator>> rows = KtParseAcceleratorTable(text, table);
    // A damaged core table also comes back empty, so callers cannot tell it from an unknown name.
    return rows ? std::move(*rows) : std::vector<KtAccelerator>();
}

std::vector<KtAccelerator> KtProgramAcceleratorTable(
    std::string_view programText, std::string_view table, std::string_view coreTable)
{
    // A damaged table of the program's own gives no keys rather than half
    // of them; the core's keys then stand in as for a table without keys.
    if (std::optional<std::vector<KtAccelerator>> own = KtParseAcceleratorTable(programText, table);
        own && !own->empty())
        return std::move(*own);
    if (std::vector<KtAccelerator> core = KtCoreAcceleratorTable(table); !core.empty())
        return core;
    return KtCoreAcceleratorTable(coreTable);
}

std::string KtFrameTitle(const KtFrameTitleParts& parts)
{
    // Document "Plan", window 2, no comment, read-only and modified gives "Plan:2 (RO) *". The
    // view's comment is appended with no separator.
    std::string title = parts.document;
    // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    if (parts.windowNumber > 0)
        title += ":" + std::to_string(parts.windowNumber);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    title += parts.comment;
    if (parts.readOnly)
        title += parts.readOnlyMark;
    if (parts.modified)
        title += " *";
    return title;
}

bool KtIsSysCommand(int code)
{
    switch (code) {
    case kScSize:
    case kScMove:
    case kScMinimize:
    case kScMaximize:
    case kScNextWindow:
    case kScPrevWindow:
    case kScClose:
    case kScRestore: return true;
    default: return false;
    }
}

int KtSysCommandOfId(int id)
{
    // The range is tested before the addition, which would otherwise overflow for ids near
    // INT32_MAX. For example, 51488 + 10000 = 61488 is kScMaximize.
    if (id < 0 || id > INT32_MAX - kSysCommandIdOffset)
        return 0;
    return KtIsSysCommand(id + kSysCommandIdOffset) ? id + kSysCommandIdOffset : 0;
}

int KtFrameDefaultBaseCommand()
{
    return kCmdSelect;
}

bool KtSdiSwallowsKey(bool singleDocument, bool keyDown, uint32_t virtualKey)
{
    return singleDocument && keyDown && (virtualKey == kVkF4 || virtualKey == kVkF6);
}

std::string KtMenuSelectStatus(KtApp& app, int id, int source)
{
    if (app.IsCommandDisabled(id, source))
        return KtApp::LoadStringA(kIdsThisCommandIsNotAvailableBecause, nullptr) + app.DisabledReason();
    // Room for the longest prompt of the command table: asked for whole.
    std::vector<char> prompt(4096, '\0');
    // The buffer starts as zeros, so it reads as an empty prompt if nothing is written to it. The
    // source parameter affects only the disabled test above; the prompt is asked for with a fixed
    // 5.
    app.GetCommandString(id, 2, prompt.data(), static_cast<unsigned>(prompt.size()), nullptr, 5);
    return prompt.data();
}

bool KtAutoSaveMayRun(bool minimized, uint32_t activeCommandFlags, bool mouseCaptured)
{
    return !minimized && (activeCommandFlags & CMF_BASE) && !mouseCaptured;
}

std::optional<KtSymbolNotice> KtParseSymbolNotice(std::string_view text)
{
    if (text.empty() || text.size() > kMaxSymbolNotice)
        return std::nullopt;
    // Read as unsigned so that bytes above 0x7F give kinds up to 254 rather than negative ones.
    const unsigned char change = static_cast<unsigned char>(text[0]);
    // The search starts after the first character because that one may itself be a line break:
    // byte 10 stands for kind 9. A first byte of 3, then "  42", a line break and "Wall" gives
    // kind 2, number 42 and name "Wall".
    const size_t lineBreak = text.find('\n', 1);
    if (change == 0 || lineBreak == std::string_view::npos)
        return std::nullopt;
    // The number is written right-aligned: blanks first, then an optional
    // sign and the digits, nothing after them.
    std::string_view number = text.substr(1, lineBreak - 1);
    while (!number.empty() && number.front() == ' ')
        number.remove_prefix(1);
    KtSymbolNotice notice;
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(number.data(), last, notice.number);
    if (number.empty() || error != std::errc() || end != last)
        return std::nullopt;
    // The name is all that follows the first line break; a second line break falls into it and is
    // refused as a control character. The copy lets the notice outlive the text.
    notice.name = std::string(text.substr(lineBreak + 1));
    if (!PlainName(notice.name))
        return std::nullopt;
    notice.kind = int(change) - 1;
    return notice;
}

long KtFrameMacroRequest(uint32_t flags, const char* text, const char* second)
{
    // Here it is the first text that is missing. A null second text with the flag set is not
    // refused but passed on as null.
    if (!text)
        return (flags & kMacroRequestSecond) ? kMacroRequestNoText : 0;
    // The texts are bounded before anything else reads them.
    const size_t length = strnlen(text, kMaxMacroRequestText + 1);
    if (length > kMaxMacroRequestText || !PfTextCodec::IsValidUtf8(std::string_view(text, length)))
        return 0;
    if ((flags & kMacroRequestSecond) && second) {
        const size_t secondLength = strnlen(second, kMaxMacroRequestText + 1);
        if (secondLength > kMaxMacroRequestText || !PfTextCodec::IsValidUtf8(std::string_view(second, secondLength)))
            return 0;
    }
    KtApp* app = KtGetApp();
    if (!app)
        return 0;
    // Without the flag, second is neither checked nor passed on. The macro host's own answer is
    // returned.
    return app->MacroHost().SetPending(flags, text, (flags & kMacroRequestSecond) ? second : nullptr);
}

int KtFrameQueryEndSession(KtApp& app, KtFrameSession& session)
{
    // A frame already on its way out agrees at once, so nothing is asked a second time.
    if (session.IsDestroying())
        return 1;
    // Commands are ended before the documents are saved. They stay ended if a later step refuses
    // the end of the session.
    if (KtCmdStackOps* stack = app.RoadStack()) {
        int pops = 0;
        while (stack->HasActive() && !(stack->ActiveFlags() & CMF_BASE) && !stack->ActiveIsBottom()) {
            if (stack->ActiveId() == kCmdModalDialog) {
                const char* name = app.m_appName.c_str();
                CAD_MsgBox(nullptr, 0, kMsgErrorBox, kIdsUnableToCloseBecauseADialogIs, name, name);
                return 0;
            }
            // A waiting command refuses the end. The count rises before each EndActive, so at most
            // 1024 commands are ended before giving up.
            if (stack->ActiveWaiting() || ++pops > kMaxSessionPops)
                return 0;
            stack->EndActive(0, 0);
        }
    }
    if (!session.SaveAllModified())
        return 0;
    // With CAF_NOMACRORUN set the AutoExit macro is not run at all, and so cannot cancel.
    if (!(app.AppFlags() & CAF_NOMACRORUN) && session.AutoExit() == 3)
        return 0;
    // Either flag is enough to skip the question to the macro editor.
    if (!(app.AppFlags() & (CAF_NOMACRORUN | CAF_NOMACROEDIT)) && session.MacroEditorRefuses())
        return 0;
    // Nothing from here on can refuse. The maximised state is stored first because EndSession
    // destroys the frame it belongs to.
    session.StoreDocMaximized();
    session.EndSession();
    return 1;
}

// ---- Window menus and the desktop ------------------------------------------

int KtSysCommandOfWxId(int id)
{
    // Ids above 0x7FFF are refused because a full code such as 0xF000 already has the top bit and
    // would pass unchanged. 0x7120 becomes 0xF120, kScRestore.
    if (id <= 0 || id > 0x7FFF)
        return 0;
    const int code = id | 0x8000;
    return KtIsSysCommand(code) ? code : 0;
}

bool KtSysMenuItemGreyed(int code, bool maximized, bool minimized)
{
    // Next, previous and close fall to the default and are never greyed.
    switch (code) {
    case kScSize:
    case kScMove:
    case kScMaximize: return maximized;
    case kScMinimize: return minimized;
    case kScRestore: return !minimized && !maximized;
    default: return false;
    }
}

bool KtIsWindowListCommand(int id)
{
    return id >= 381 && id <= 385;
}

long KtPowerBroadcastAnswer(int event)
{
    return event == kPbtQuerySuspend ? 1 : 0;
}

bool KtMenuBarIconHit(int frameWidth, int frameHeight, int captionHeight, int menuHeight, int x, int y)
{
    // The menu height also serves as the icon's width. With a frame of 4 by 4, caption 19 and menu
    // 19, x runs from 4 to 23 and y from 21 to 41: the right edge counts as a hit, the bottom edge
    // 42 does not.
    const int top = frameHeight + captionHeight - 2;
    const int bottom = frameHeight + captionHeight + menuHeight;
    return x >= frameWidth && x <= frameWidth + menuHeight && y >= top && y < bottom;
}
