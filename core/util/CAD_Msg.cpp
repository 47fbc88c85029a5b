#include "core/util/CAD_Msg.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lexifile/Lexifile.h"
#include "core/util/CAD_Dge.h"
#include "core/util/CAD_Str.h"
#include "core/util/CAD_Text.h"
#include "core/util/KtAppContext.h"
#include "platform/PfByteOrder.h"
#include "platform/PfMessage.h"
#include "platform/PfSettings.h"
#include "platform/PfTextCodec.h"
#include "platform/PfUi.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

constexpr size_t kMaxTextChars = 1024;
constexpr size_t kMaxLoadedChars = 256;
// A caller's format is copied into a buffer of 256 characters with its terminator.
constexpr size_t kMaxFormatChars = 255;

// The flags of the out-of-memory status: a fatal error, already shown.
constexpr uint32_t kOutOfMemoryFlags =
    CADMSG_BOX | CADMSG_MACRO | (KtMsgKind_Fatal << 8) | CADMSG_SHOWN | CADMSG_ERROR | CADMSG_WARNING;

constexpr int kCommandInModalDialog = 30;

// Used when even the text that says a text is missing cannot be loaded.
constexpr const char* kMissingErrorFallback = "Can't load error string resource (%u).";

KtStatus g_lastStatus = 0;
std::vector<uint32_t> g_masked;

// The flag word's button field and the answers keep the system's numbers, as
// the bridge's do.
static_assert(int(PfMessageButtons::RetryCancel) == KtMsgButtons_RetryCancel);
static_assert(int(PfMessageAnswer::Ok) == KT_IDOK && int(PfMessageAnswer::Cancel) == KT_IDCANCEL);
static_assert(int(PfMessageAnswer::Abort) == KT_IDABORT && int(PfMessageAnswer::Retry) == KT_IDRETRY);
static_assert(int(PfMessageAnswer::Ignore) == KT_IDIGNORE && int(PfMessageAnswer::Yes) == KT_IDYES);
static_assert(int(PfMessageAnswer::No) == KT_IDNO);

PfMessageButtons buttonsOf(uint32_t flags)
{
    const uint32_t buttons = flags & CADMSG_BUTTONS;
    return buttons <= KtMsgButtons_RetryCancel ? PfMessageButtons(buttons) : PfMessageButtons::Ok;
}

// Shows a box through the window bridge and answers the button pressed (KtMsgAnswer).
int showBox(const PfMessageRequest& request)
{
    return int(PfGetUi().MessageBox(request));
}

void cutToChars(std::string& text, size_t chars)
{
    text.resize(PfTextCodec::CharsToBytes(text, chars));
}

// The text of id: the application's loader first, then the string table of
// module itself. False when neither has a text.
bool loadText(PfInstance module, unsigned id, size_t maxChars, std::string& text)
{
    char buffer[4096];
    int n = 0;
    if (KtAppContext* app = KtGetAppContext())
        n = app->LoadStringA(id, buffer, sizeof buffer, module);
    if (n <= 0)
        n = Kt_LoadString(module, id, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    text.assign(buffer, size_t(std::min<int>(n, int(sizeof buffer) - 1)));
    cutToChars(text, maxChars);
    return true;
}

std::string title()
{
    if (KtAppContext* app = KtGetAppContext())
        return app->Title();
    return Kt_LoadString(nullptr, kIdsProduct);
}

// Only conversions that read the arguments they name: no %n, nothing unknown,
// no dangling '%'. A text that fails is shown as it is instead of formatted.
bool isSafeFormat(std::string_view f)
{
    const size_t n = f.size();
    for (size_t i = 0; i < n; ++i) {
        if (f[i] != '%')
            continue;
        if (++i == n)
            return false;
        if (f[i] == '%')
            continue;
        while (i < n && std::strchr("-+ #0'", f[i]) && f[i])
            ++i;
        auto skipCount = [&] { // width or precision: '*' or digits
            if (i < n && f[i] == '*')
                ++i;
            else
                while (i < n && f[i] >= '0' && f[i] <= '9')
                    ++i;
        };
        skipCount();
        if (i < n && f[i] == '.') {
            ++i;
            skipCount();
        }
        while (i < n && f[i] && std::strchr("hlLqjzt", f[i]))
            ++i;
        if (i == n || !f[i] || !std::strchr("diouxXeEfFgGaAcsp", f[i]))
            return false;
    }
    return true;
}

std::string formatV(const char* format, va_list args)
{
    if (!format)
        return std::string();
    if (!isSafeFormat(format)) {
        std::string text = format;
        cutToChars(text, kMaxTextChars);
        return text;
    }
    // 1024 characters take at most 4096 bytes; anything longer is cut below.
    char buffer[4 * kMaxTextChars + 4];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // A conversion that fails (a wide text the locale cannot encode) shows the format itself.
    std::string text = n < 0 ? std::string(format) : std::string(buffer, std::min(size_t(n), sizeof buffer - 1));
    cutToChars(text, kMaxTextChars);
    return text;
}

// The text of the id forms (0 format, -1 literal, else a message id). False
// when a message id has no text.
bool buildText(int id, va_list args, std::string& text)
{
    if (id == kMsgIdFormat) {
        const char* format = va_arg(args, const char*);
        if (!format) {
            text.clear();
            return true;
        }
        std::string copied = format;
        cutToChars(copied, kMaxFormatChars);
        text = formatV(copied.c_str(), args);
        return true;
    }
    if (id == kMsgIdLiteral) {
        const char* literal = va_arg(args, const char*);
        text = literal ? literal : "";
        cutToChars(text, kMaxTextChars);
        return true;
    }
    std::string format;
    if (!loadText(nullptr, unsigned(id), kMaxLoadedChars, format))
        return false;
    text = formatV(format.c_str(), args);
    return true;
}

std::string formatOne(const char* format, unsigned value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// A message whose text is missing: says so in an owner-less stop box with
// OK and Cancel, and answers that box.
int showMissing(unsigned id)
{
    std::string format;
    if (!loadText(nullptr, kIdsMissingErrorText, kMaxLoadedChars, format) || !isSafeFormat(format))
        format = kMissingErrorFallback;
    PfMessageRequest r;
    r.text = formatOne(format.c_str(), id);
    r.caption = title();
    r.buttons = PfMessageButtons::OkCancel;
    r.kind = PfMessageKind::Error;
    r.ownerless = true;
    return showBox(r);
}

// The icon of a box: the exclamation mark for warnings and questions, the
// stop sign for errors, none for the rest.
PfMessageKind iconOf(uint32_t kind)
{
    switch (kind) {
    case KtMsgKind_Warning:
    case KtMsgKind_Question: return PfMessageKind::Warning;
    case KtMsgKind_Error:
    case KtMsgKind_Fatal: return PfMessageKind::Error;
    default: return PfMessageKind::None;
    }
}

std::string kindPrefix(uint32_t kind)
{
    std::string prefix;
    if (!loadText(Kt2_Module(), kKt2IdsKindPrefix + kind, kMaxLoadedChars, prefix))
        loadText(nullptr, kKt2IdsKindPrefix + kind, kMaxLoadedChars, prefix);
    return prefix;
}

int show(uint32_t flags, const std::string& text, bool& ticked)
{
    PfUi& out = PfGetUi();
    const uint32_t kind = KtStatusKind(flags);
    if (flags & CADMSG_BEEP)
        out.PlaySound("WarningBeep");
    if (kind == KtMsgKind_Print || kind == KtMsgKind_Debug) {
        if (out.HasMacroOutput())
            out.MacroOutput(kind == KtMsgKind_Debug ? text + "\n" : text);
        return KT_IDOK;
    }
    if (flags & CADMSG_MACRO) {
        const std::string prefix = kindPrefix(kind);
        if (out.HasMacroOutput())
            out.MacroOutput(prefix + text + "\n");
    }
    if (kind == KtMsgKind_Clear) {
        if (out.HasStatusPane())
            out.ClearStatusText();
        return KT_IDOK;
    }
    if (kind == KtMsgKind_Info && out.HasStatusPane())
        out.SetStatusText(text);
    if (flags & CADMSG_BOX) {
        int result = KT_IDOK;
        if (flags & CADMSG_MASKABLE) {
            ticked = out.DoNotShowAgain(text, title());
        } else {
            PfMessageRequest r;
            r.text = text;
            r.caption = title();
            r.buttons = buttonsOf(flags);
            r.kind = iconOf(kind);
            result = showBox(r);
        }
        KtAppContext* app = KtGetAppContext();
        if (app && app->ActiveCommandId() == kCommandInModalDialog)
            out.RestoreFocus();
        return result;
    }
    if (kind == KtMsgKind_Warning && out.HasStatusPane()) {
        out.SetStatusText(text);
        CAD_MsgDispatchText(CADMSG_BEEP, "");
    }
    return KT_IDOK;
}

// Steps after the text is built: the abort-macro question, showing, and
// remembering a ticked do-not-show-again box. maskId is the message the user
// masks: the dispatched id, or for a literal text the id its status carries,
// so that masking is kept also for texts formatted by the caller.
int deliver(uint32_t flags, uint32_t maskId, std::string text)
{
    if (KtStatusKind(flags) == KtMsgKind_AbortMacro) {
        std::string question;
        loadText(nullptr, kIdsAbortMacro, kMaxLoadedChars, question);
        text += "\n" + question;
        flags = (flags & ~CADMSG_KIND) | (KtMsgKind_Question << 8);
    }
    bool ticked = false;
    const int result = show(flags, text, ticked);
    if ((flags & CADMSG_MASKABLE) && ticked && maskId != 0)
        CAD_MsgAddMasked(maskId);
    return result;
}

bool skippedAsMasked(uint32_t flags, uint32_t maskId)
{
    return (flags & CADMSG_MASKABLE) && maskId != 0 && CAD_MsgIsMasked(maskId);
}

int dispatchV(unsigned flagWord, int id, va_list args)
{
    const uint32_t flags = KtStatusFlags(flagWord);
    const uint32_t maskId = id > 0 ? uint32_t(id) : flagWord >> 16;
    std::string text;
    if (KtStatusKind(flags) != KtMsgKind_Clear) {
        if (skippedAsMasked(flags, maskId))
            return KT_IDOK;
        if (!buildText(id, args, text))
            return showMissing(unsigned(id));
    }
    return deliver(flags, maskId, std::move(text));
}

PfSettings& settings() { return KtAppSettings(); }

std::string maskedKey() { return KtAppProgramKey() + "\\Preferences"; }

constexpr const char* kMaskedValue = "MaskedMessages";

void saveMasked()
{
    if (g_masked.empty()) {
        settings().DeleteValue(maskedKey(), kMaskedValue);
        return;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(g_masked.size() * 4);
    for (uint32_t id : g_masked)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(id >> shift));
    settings().SetBinary(maskedKey(), kMaskedValue, bytes.data(), bytes.size());
}

} // namespace

int CAD_MsgDispatch(unsigned flags, int id, ...)
{
    va_list args;
    va_start(args, id);
    const int result = dispatchV(flags, id, args);
    va_end(args);
    return result;
}

int CAD_MsgDispatchFormat(unsigned flags, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const uint32_t f = KtStatusFlags(flags);
    const uint32_t maskId = flags >> 16;
    int result = KT_IDOK;
    if (KtStatusKind(f) == KtMsgKind_Clear)
        result = deliver(f, maskId, std::string());
    else if (!skippedAsMasked(f, maskId))
        result = deliver(f, maskId, formatV(format, args));
    va_end(args);
    return result;
}

int CAD_MsgDispatchText(unsigned flags, const char* text)
{
    return CAD_MsgDispatch(flags, kMsgIdLiteral, text);
}

namespace {
std::string g_heldStatus;
} // namespace

void CAD_MsgHoldStatus(const char* text)
{
    g_heldStatus = text ? text : "";
    if (!g_heldStatus.empty())
        CAD_MsgDispatchText(KtMsgKind_Info << 8, g_heldStatus.c_str());
}

const char* CAD_MsgHeldStatus() { return g_heldStatus.c_str(); }

void CAD_MsgReleaseStatus() { g_heldStatus.clear(); }

bool CAD_MsgIsErr(uint32_t mask, KtStatus status)
{
    g_lastStatus = status;
    if (status == KT_STATUS_OK || (status & mask) == 0)
        return false;
    if (status & CADMSG_SHOWN)
        return true;
    const uint32_t id = CAD_MsgStatusId(status);
    std::string text;
    if (!loadText(nullptr, id, kMaxLoadedChars, text))
        CAD_MsgDispatch(status, int(kIdsUnknownError));
    else if (text.find('%') != std::string::npos)
        CAD_MsgDispatch(status, kMsgIdLiteral, text.c_str()); // no arguments to format with
    else
        CAD_MsgDispatch(status, int(id));
    return true;
}

KtStatus CAD_MsgGetLastErr()
{
    return g_lastStatus;
}

uint32_t CAD_MsgStatusId(KtStatus status)
{
    return status == KT_STATUS_OK ? kIdsStatusOk : status >> 16;
}

KtStatus CAD_MsgLoadString(PfInstance module, unsigned id, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return KtStatusMake(kIdsBadStringPointer, kMsgErrorBox);
    const unsigned bounded = unsigned(std::min<size_t>(size, UINT_MAX));
    if (KtAppContext* app = KtGetAppContext())
        if (app->LoadStringA(id, buffer, bounded, module) > 0)
            return KT_STATUS_OK;
    if (Kt_LoadString(module, id, buffer, bounded) > 0)
        return KT_STATUS_OK;
    buffer[0] = '\0';
    return CAD_MsgReport(kMsgErrorBox, int(kIdsMissingText), id);
}

KtStatus CAD_MsgReport(KtStatus status, int id, ...)
{
    va_list args;
    va_start(args, id);
    std::string text;
    const bool built = buildText(id, args, text);
    va_end(args);
    if (!built) {
        showMissing(unsigned(id));
        return status | CADMSG_SHOWN;
    }
    const uint32_t flags = KtStatusFlags(status);
    const uint32_t maskId = id > 0 ? uint32_t(id) : status >> 16;
    if (KtStatusKind(flags) == KtMsgKind_Clear)
        text.clear();
    else if (skippedAsMasked(flags, maskId))
        return status | CADMSG_SHOWN;
    deliver(flags, maskId, std::move(text));
    return status | CADMSG_SHOWN;
}

KtStatus CAD_MsgFormat(char* buffer, size_t size, PfInstance module, unsigned id, ...)
{
    if (!buffer || size == 0)
        return KtStatusMake(kIdsBadStringPointer, kMsgErrorBox);
    char format[4096];
    const KtStatus loaded = CAD_MsgLoadString(module, id, format, sizeof format);
    if (loaded != KT_STATUS_OK) {
        buffer[0] = '\0';
        return loaded;
    }
    std::string cut = format;
    cutToChars(cut, kMaxLoadedChars);
    va_list args;
    va_start(args, id);
    const std::string text = formatV(cut.c_str(), args);
    va_end(args);
    CAD_StrCopy(buffer, text.c_str(), size);
    return KT_STATUS_OK;
}

KtStatus CAD_MsgAppendString(PfInstance module, unsigned id, char* buffer, size_t size)
{
    char text[4096];
    const KtStatus loaded = CAD_MsgLoadString(module, id, text, sizeof text);
    if (loaded != KT_STATUS_OK)
        return loaded;
    return CAD_StrCat(buffer, text, size);
}

KtStatus CAD_MsgOutOfMemory()
{
    PfMessageRequest r;
    if (!loadText(nullptr, kIdsOutOfMemory, kMaxLoadedChars, r.text))
        r.text = "There is insufficient memory. Close extra windows and save your work.";
    r.caption = title();
    r.buttons = PfMessageButtons::Ok;
    r.kind = PfMessageKind::Error;
    r.systemModal = true;
    showBox(r);
    return KtStatusMake(kIdsOutOfMemory, kOutOfMemoryFlags);
}

namespace {

std::vector<uint32_t> storedMasked()
{
    std::vector<uint32_t> ids;
    auto bytes = settings().GetBinary(PfSettingsRoot::CurrentUser, maskedKey(), kMaskedValue);
    if (!bytes)
        return ids;
    const size_t count = bytes->size() / 4; // a torn last id is dropped
    ids.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        ids.push_back(PfGetLe32(bytes->data() + 4 * i));
    }
    return ids;
}

} // namespace

int CAD_MsgLoadMasked()
{
    g_masked = storedMasked();
    return int(g_masked.size());
}

bool CAD_MsgIsMasked(uint32_t id)
{
    // 0 names no message: nothing can be masked under it.
    if (id == 0)
        return false;
    return std::find(g_masked.begin(), g_masked.end(), id) != g_masked.end();
}

void CAD_MsgAddMasked(uint32_t id)
{
    if (id == 0 || CAD_MsgIsMasked(id))
        return;
    // A message masked before the list was loaded at start-up must not
    // replace the user's stored list: keep what is stored, then add.
    for (uint32_t stored : storedMasked())
        if (stored != 0 && !CAD_MsgIsMasked(stored))
            g_masked.push_back(stored);
    g_masked.push_back(id);
    saveMasked(); // a failed save still keeps the list in memory
}

// ---- The message box of the dialogs and commands ----

namespace {

// The text of a box is at most this many characters; a longer one is cut.
constexpr size_t kMaxBoxChars = 32767;

// Formats into a buffer that grows to what the text needs.
std::string formatGrowing(const char* format, va_list args)
{
    if (!format)
        return std::string();
    if (!isSafeFormat(format))
        return format;
    std::string text(256, '\0');
    for (;;) {
        va_list copy;
        va_copy(copy, args);
        const int n = std::vsnprintf(text.data(), text.size(), format, copy);
        va_end(copy);
        if (n < 0)
            return format;
        if (size_t(n) < text.size()) {
            text.resize(size_t(n));
            return text;
        }
        text.resize(size_t(n) + 1);
    }
}

// The text of CAD_MsgBox; false when a message id has no text.
bool composeBoxText(uint32_t kind, int id, va_list args, std::string& text)
{
    if (kind == KtMsgKind_Clear) {
        text.clear();
        return true;
    }
    if (id == kMsgIdFormat) {
        const char* format = va_arg(args, const char*);
        std::string copied = format ? format : "";
        cutToChars(copied, kMaxFormatChars);
        text = formatGrowing(copied.c_str(), args);
    } else if (id == kMsgIdLiteral) {
        const char* literal = va_arg(args, const char*);
        text = literal ? literal : "";
    } else {
        std::string format;
        if (!loadText(nullptr, unsigned(id), kMaxLoadedChars, format))
            return false;
        text = formatGrowing(format.c_str(), args);
    }
    cutToChars(text, kMaxBoxChars);
    return true;
}

void dge(const std::string& text, int code)
{
    CAD_DgeRequest(text.c_str(), code);
}

int boxV(PfWindow* owner, uint32_t flags, int id, va_list args)
{
    const uint32_t kind = KtStatusKind(flags);
    std::string text;
    if (!composeBoxText(kind, id, args, text)) {
        KtAppContext* app = KtGetAppContext();
        if (app)
            app->SetMessageBoxUp(true);
        const int answer = showMissing(unsigned(id));
        if (app)
            app->SetMessageBoxUp(false);
        return answer;
    }
    PfUi& out = PfGetUi();
    if (flags & CADMSG_BEEP)
        out.PlaySound("WarningBeep");
    if (kind == KtMsgKind_Print || kind == KtMsgKind_Debug) {
        if (out.HasMacroOutput())
            out.MacroOutput(kind == KtMsgKind_Debug ? text + "\n" : text);
        return KT_IDOK;
    }
    if ((flags & CADMSG_MACRO) && out.HasMacroOutput())
        out.MacroOutput(kindPrefix(kind) + text + "\n");
    if (kind == KtMsgKind_Clear) {
        dge(std::string(), kDgeClear);
        return KT_IDOK;
    }
    if (kind == KtMsgKind_Info)
        dge(text, kDgeInfo);
    if (flags & CADMSG_BOX) {
        PfMessageRequest r;
        r.text = text;
        r.caption = title();
        r.buttons = buttonsOf(flags);
        r.kind = iconOf(kind);
        r.parent = owner;
        KtAppContext* app = KtGetAppContext();
        if (app)
            app->SetMessageBoxUp(true);
        const int answer = showBox(r);
        if (app)
            app->SetMessageBoxUp(false);
        return answer;
    }
    if (kind == KtMsgKind_Warning)
        dge(text, kDgeWarning);
    return KT_IDOK;
}

} // namespace

extern "C" int CAD_MsgBox(PfWindow* owner, int /*reserved*/, unsigned flags, int id, ...)
{
    va_list args;
    va_start(args, id);
    const int result = boxV(owner, flags, id, args);
    va_end(args);
    return result;
}

extern "C" int CAD_MsgInput(PfWindow* owner, const char* title, unsigned flags, const char* prompt, char* text, int size)
{
    if (!text || size <= 0)
        return 3;
    PfInputRequest r;
    r.parent = owner;
    r.title = title ? title : "";
    r.prompt = prompt ? prompt : "";
    r.text = text;
    r.maxChars = size - 1;
    cutToChars(r.text, size_t(r.maxChars));
    r.editorButton = !(flags & kMsgInputNoEditor);
    r.insideCommand = (flags & kMsgInputInCommand) != 0;
    PfUi& ui = PfGetUi();
    int result = ui.InputText(r);
    if (result == KT_IDOK || result == kMsgInputEditorId) {
        // Characters, then bytes: a multi-byte character is never split.
        cutToChars(r.text, size_t(size - 1));
        CAD_StrCopy(text, r.text.c_str(), size_t(size));
    }
    if (result == kMsgInputEditorId && !(flags & kMsgInputEditorOff))
        result = CAD_TextEditDialog(owner, text, size);
    ui.RestoreFocus();
    return result;
}

extern "C" int CAD_MsgAskSaveChanges(PfWindow* owner, const char* fileName)
{
    std::string name = fileName ? fileName : "";
    if (name.empty()) {
        if (!loadText(nullptr, kIdsUntitled, 32, name))
            name = "Untitled";
    }
    constexpr unsigned kQuestionYesNoCancel = CADMSG_BOX | (KtMsgKind_Question << 8) | KtMsgButtons_YesNoCancel;
    return CAD_MsgBox(owner, 0, kQuestionYesNoCancel, int(kIdsHasBeenChangedSaveFileBeforeClosing), name.c_str());
}

void CAD_MsgTraceWindowMessage(unsigned message)
{
    if (!KtGetAppContext())
        return;
    char name[32];
    CAD_MsgWindowMessageName(message, name, sizeof name);
}

// ---- Diagnostic names of window message numbers, as trace output shows them ----

namespace {

struct MessageName {
    unsigned number;
    const char* name;
};

// The system messages below WM_USER that have a name, by number.
constexpr MessageName kNames[] = {
    {0x0000, "WM_NULL"}, {0x0001, "WM_CREATE"}, {0x0002, "WM_DESTROY"}, {0x0003, "WM_MOVE"},
    {0x0005, "WM_SIZE"}, {0x0006, "WM_ACTIVATE"}, {0x0007, "WM_SETFOCUS"}, {0x0008, "WM_KILLFOCUS"},
    {0x000A, "WM_ENABLE"}, {0x000B, "WM_SETREDRAW"}, {0x000C, "WM_SETTEXT"}, {0x000D, "WM_GETTEXT"},
    {0x000E, "WM_GETTEXTLENGTH"}, {0x000F, "WM_PAINT"}, {0x0010, "WM_CLOSE"},
    {0x0011, "WM_QUERYENDSESSION"}, {0x0012, "WM_QUIT"}, {0x0013, "WM_QUERYOPEN"},
    {0x0014, "WM_ERASEBKGND"}, {0x0015, "WM_SYSCOLORCHANGE"}, {0x0016, "WM_ENDSESSION"},
    {0x0018, "WM_SHOWWINDOW"}, {0x001A, "WM_WININICHANGE"}, {0x001B, "WM_DEVMODECHANGE"},
    {0x001C, "WM_ACTIVATEAPP"}, {0x001D, "WM_FONTCHANGE"}, {0x001E, "WM_TIMECHANGE"},
    {0x001F, "WM_CANCELMODE"}, {0x0020, "WM_SETCURSOR"}, {0x0021, "WM_MOUSEACTIVATE"},
    {0x0022, "WM_CHILDACTIVATE"}, {0x0023, "WM_QUEUESYNC"}, {0x0024, "WM_GETMINMAXINFO"},
    {0x0026, "WM_PAINTICON"}, {0x0027, "WM_ICONERASEBKGND"}, {0x0028, "WM_NEXTDLGCTL"},
    {0x002A, "WM_SPOOLERSTATUS"}, {0x002B, "WM_DRAWITEM"}, {0x002C, "WM_MEASUREITEM"},
    {0x002D, "WM_DELETEITEM"}, {0x002E, "WM_VKEYTOITEM"}, {0x002F, "WM_CHARTOITEM"},
    {0x0030, "WM_SETFONT"}, {0x0031, "WM_GETFONT"}, {0x0032, "WM_SETHOTKEY"}, {0x0033, "WM_GETHOTKEY"},
    {0x0037, "WM_QUERYDRAGICON"}, {0x0039, "WM_COMPAREITEM"}, {0x003D, "WM_GETOBJECT"},
    {0x0041, "WM_COMPACTING"}, {0x0044, "WM_COMMNOTIFY"}, {0x0046, "WM_WINDOWPOSCHANGING"},
    {0x0047, "WM_WINDOWPOSCHANGED"}, {0x0048, "WM_POWER"}, {0x004A, "WM_COPYDATA"},
    {0x004B, "WM_CANCELJOURNAL"}, {0x004E, "WM_NOTIFY"}, {0x0050, "WM_INPUTLANGCHANGEREQUEST"},
    {0x0051, "WM_INPUTLANGCHANGE"}, {0x0052, "WM_TCARD"}, {0x0053, "WM_HELP"},
    {0x0054, "WM_USERCHANGED"}, {0x0055, "WM_NOTIFYFORMAT"}, {0x007B, "WM_CONTEXTMENU"},
    {0x007C, "WM_STYLECHANGING"}, {0x007D, "WM_STYLECHANGED"}, {0x007E, "WM_DISPLAYCHANGE"},
    {0x007F, "WM_GETICON"}, {0x0080, "WM_SETICON"}, {0x0081, "WM_NCCREATE"}, {0x0082, "WM_NCDESTROY"},
    {0x0083, "WM_NCCALCSIZE"}, {0x0084, "WM_NCHITTEST"}, {0x0085, "WM_NCPAINT"},
    {0x0086, "WM_NCACTIVATE"}, {0x0087, "WM_GETDLGCODE"}, {0x0088, "WM_SYNCPAINT"},
    {0x00A0, "WM_NCMOUSEMOVE"}, {0x00A1, "WM_NCLBUTTONDOWN"}, {0x00A2, "WM_NCLBUTTONUP"},
    {0x00A3, "WM_NCLBUTTONDBLCLK"}, {0x00A4, "WM_NCRBUTTONDOWN"}, {0x00A5, "WM_NCRBUTTONUP"},
    {0x00A6, "WM_NCRBUTTONDBLCLK"}, {0x00A7, "WM_NCMBUTTONDOWN"}, {0x00A8, "WM_NCMBUTTONUP"},
    {0x00A9, "WM_NCMBUTTONDBLCLK"}, {0x00AB, "WM_NCXBUTTONDOWN"}, {0x00AC, "WM_NCXBUTTONUP"},
    {0x00AD, "WM_NCXBUTTONDBLCLK"}, {0x00FF, "WM_INPUT"}, {0x0100, "WM_KEYDOWN"}, {0x0101, "WM_KEYUP"},
    {0x0102, "WM_CHAR"}, {0x0103, "WM_DEADCHAR"}, {0x0104, "WM_SYSKEYDOWN"}, {0x0105, "WM_SYSKEYUP"},
    {0x0106, "WM_SYSCHAR"}, {0x0107, "WM_SYSDEADCHAR"}, {0x0109, "WM_UNICHAR"},
    {0x010D, "WM_IME_STARTCOMPOSITION"}, {0x010E, "WM_IME_ENDCOMPOSITION"},
    {0x010F, "WM_IME_COMPOSITION"}, {0x0110, "WM_INITDIALOG"}, {0x0111, "WM_COMMAND"},
    {0x0112, "WM_SYSCOMMAND"}, {0x0113, "WM_TIMER"}, {0x0114, "WM_HSCROLL"}, {0x0115, "WM_VSCROLL"},
    {0x0116, "WM_INITMENU"}, {0x0117, "WM_INITMENUPOPUP"}, {0x011F, "WM_MENUSELECT"},
    {0x0120, "WM_MENUCHAR"}, {0x0121, "WM_ENTERIDLE"}, {0x0122, "WM_MENURBUTTONUP"},
    {0x0123, "WM_MENUDRAG"}, {0x0124, "WM_MENUGETOBJECT"}, {0x0125, "WM_UNINITMENUPOPUP"},
    {0x0126, "WM_MENUCOMMAND"}, {0x0127, "WM_CHANGEUISTATE"}, {0x0128, "WM_UPDATEUISTATE"},
    {0x0129, "WM_QUERYUISTATE"}, {0x0132, "WM_CTLCOLORMSGBOX"}, {0x0133, "WM_CTLCOLOREDIT"},
    {0x0134, "WM_CTLCOLORLISTBOX"}, {0x0135, "WM_CTLCOLORBTN"}, {0x0136, "WM_CTLCOLORDLG"},
    {0x0137, "WM_CTLCOLORSCROLLBAR"}, {0x0138, "WM_CTLCOLORSTATIC"}, {0x0200, "WM_MOUSEMOVE"},
    {0x0201, "WM_LBUTTONDOWN"}, {0x0202, "WM_LBUTTONUP"}, {0x0203, "WM_LBUTTONDBLCLK"},
    {0x0204, "WM_RBUTTONDOWN"}, {0x0205, "WM_RBUTTONUP"}, {0x0206, "WM_RBUTTONDBLCLK"},
    {0x0207, "WM_MBUTTONDOWN"}, {0x0208, "WM_MBUTTONUP"}, {0x0209, "WM_MBUTTONDBLCLK"},
    {0x020A, "WM_MOUSEWHEEL"}, {0x020B, "WM_XBUTTONDOWN"}, {0x020C, "WM_XBUTTONUP"},
    {0x020D, "WM_XBUTTONDBLCLK"}, {0x020E, "WM_MOUSEHWHEEL"}, {0x0210, "WM_PARENTNOTIFY"},
    {0x0211, "WM_ENTERMENULOOP"}, {0x0212, "WM_EXITMENULOOP"}, {0x0213, "WM_NEXTMENU"},
    {0x0214, "WM_SIZING"}, {0x0215, "WM_CAPTURECHANGED"}, {0x0216, "WM_MOVING"},
    {0x0218, "WM_POWERBROADCAST"}, {0x0219, "WM_DEVICECHANGE"}, {0x0220, "WM_MDICREATE"},
    {0x0221, "WM_MDIDESTROY"}, {0x0222, "WM_MDIACTIVATE"}, {0x0223, "WM_MDIRESTORE"},
    {0x0224, "WM_MDINEXT"}, {0x0225, "WM_MDIMAXIMIZE"}, {0x0226, "WM_MDITILE"},
    {0x0227, "WM_MDICASCADE"}, {0x0228, "WM_MDIICONARRANGE"}, {0x0229, "WM_MDIGETACTIVE"},
    {0x0230, "WM_MDISETMENU"}, {0x0231, "WM_ENTERSIZEMOVE"}, {0x0232, "WM_EXITSIZEMOVE"},
    {0x0233, "WM_DROPFILES"}, {0x0234, "WM_MDIREFRESHMENU"}, {0x0281, "WM_IME_SETCONTEXT"},
    {0x0282, "WM_IME_NOTIFY"}, {0x0283, "WM_IME_CONTROL"}, {0x0284, "WM_IME_COMPOSITIONFULL"},
    {0x0285, "WM_IME_SELECT"}, {0x0286, "WM_IME_CHAR"}, {0x0288, "WM_IME_REQUEST"},
    {0x0290, "WM_IME_KEYDOWN"}, {0x0291, "WM_IME_KEYUP"}, {0x02A0, "WM_NCMOUSEHOVER"},
    {0x02A1, "WM_MOUSEHOVER"}, {0x02A2, "WM_NCMOUSELEAVE"}, {0x02A3, "WM_MOUSELEAVE"},
    {0x0300, "WM_CUT"}, {0x0301, "WM_COPY"}, {0x0302, "WM_PASTE"}, {0x0303, "WM_CLEAR"},
    {0x0304, "WM_UNDO"}, {0x0305, "WM_RENDERFORMAT"}, {0x0306, "WM_RENDERALLFORMATS"},
    {0x0307, "WM_DESTROYCLIPBOARD"}, {0x0308, "WM_DRAWCLIPBOARD"}, {0x0309, "WM_PAINTCLIPBOARD"},
    {0x030A, "WM_VSCROLLCLIPBOARD"}, {0x030B, "WM_SIZECLIPBOARD"}, {0x030C, "WM_ASKCBFORMATNAME"},
    {0x030D, "WM_CHANGECBCHAIN"}, {0x030E, "WM_HSCROLLCLIPBOARD"}, {0x030F, "WM_QUERYNEWPALETTE"},
    {0x0310, "WM_PALETTEISCHANGING"}, {0x0311, "WM_PALETTECHANGED"}, {0x0312, "WM_HOTKEY"},
    {0x0317, "WM_PRINT"}, {0x0318, "WM_PRINTCLIENT"}, {0x0319, "WM_APPCOMMAND"},
    {0x03E0, "WM_DDE_INITIATE"}, {0x03E1, "WM_DDE_TERMINATE"}, {0x03E2, "WM_DDE_ADVISE"},
    {0x03E3, "WM_DDE_UNADVISE"}, {0x03E4, "WM_DDE_ACK"}, {0x03E5, "WM_DDE_DATA"},
    {0x03E6, "WM_DDE_REQUEST"}, {0x03E7, "WM_DDE_POKE"}, {0x03E8, "WM_DDE_EXECUTE"},
};

constexpr unsigned kUser = 1024;

} // namespace

void CAD_MsgWindowMessageName(unsigned message, char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return;
    char text[64];
    if (message >= kUser)
        std::snprintf(text, sizeof text, "WM_USER+%u(%x)", message - kUser, message);
    else if (message >= 856 && message <= 863)
        std::snprintf(text, sizeof text, "WM_HANDHELD+%u", message - 856);
    else if (message >= 864 && message <= 895)
        std::snprintf(text, sizeof text, "WM_AFX+%u", message - 864);
    else if (message >= 896 && message <= 911)
        std::snprintf(text, sizeof text, "WM_PENWIN+%u", message - 896);
    else {
        const auto* end = std::end(kNames);
        const auto* it = std::lower_bound(std::begin(kNames), end, message,
            [](const MessageName& m, unsigned n) { return m.number < n; });
        if (it != end && it->number == message)
            std::snprintf(text, sizeof text, "%s", it->name);
        else
            std::snprintf(text, sizeof text, "WM_undefined:%u(0X%4x)", message, message);
    }
    CAD_StrCopy(buffer, text, size);
}
