#pragma once
// The 32-bit outcome word of the C-callable layer. KT_STATUS_OK is the only
// success value (0 is not success); any other value carries a string id of the
// message in its upper 16 bits (0: no message) and the message flags in its
// lower 16 bits, which say how the message is shown (CAD_MsgDispatch).
#include <cstdint>

using KtStatus = uint32_t;

inline constexpr KtStatus KT_STATUS_OK = 0x0FFFFF0F;

// Message flag word: the low 16 bits of a status and the first argument of
// CAD_MsgDispatch. Bits 7 and 14 carry no meaning.
inline constexpr uint32_t CADMSG_BUTTONS = 0x0007;  // message-box buttons, see KtMsgButtons
inline constexpr uint32_t CADMSG_MASKABLE = 0x0008; // do-not-show-again dialog; skipped once masked
inline constexpr uint32_t CADMSG_WARNING = 0x0010;
inline constexpr uint32_t CADMSG_ERROR = 0x0020;
inline constexpr uint32_t CADMSG_SHOWN = 0x0040;    // already shown to the user
inline constexpr uint32_t CADMSG_KIND = 0x0F00;     // KtMsgKind << 8
inline constexpr uint32_t CADMSG_MACRO = 0x1000;    // echo to the macro output window
inline constexpr uint32_t CADMSG_BEEP = 0x2000;     // play "WarningBeep"
inline constexpr uint32_t CADMSG_BOX = 0x8000;      // show to the user

// Buttons of the message box (bits 0-2), as the Windows button-set codes.
enum KtMsgButtons : uint32_t {
    KtMsgButtons_Ok = 0,
    KtMsgButtons_OkCancel = 1,
    KtMsgButtons_AbortRetryIgnore = 2,
    KtMsgButtons_YesNoCancel = 3,
    KtMsgButtons_YesNo = 4,
    KtMsgButtons_RetryCancel = 5,
};

// Answers of a message box: the Windows button codes callers compare with.
enum KtMsgAnswer : int {
    KT_IDOK = 1,
    KT_IDCANCEL = 2,
    KT_IDABORT = 3,
    KT_IDRETRY = 4,
    KT_IDIGNORE = 5,
    KT_IDYES = 6,
    KT_IDNO = 7,
};

// Kinds of message (bits 8-11).
enum KtMsgKind : uint32_t {
    KtMsgKind_Plain = 0,
    KtMsgKind_Clear = 1,    // clears the status pane; no text
    KtMsgKind_Agent = 2,
    KtMsgKind_Print = 3,    // the text alone to the macro output window
    KtMsgKind_Debug = 4,    // the text and a line end to the macro output window
    KtMsgKind_Info = 5,     // also into the status pane
    KtMsgKind_Warning = 6,
    KtMsgKind_Question = 7,
    KtMsgKind_Error = 8,
    KtMsgKind_Fatal = 9,
    KtMsgKind_AbortMacro = 10, // appends the abort-macro question; shown as kind 7
};

// The flag words the layer shows its messages with.
// An error in a box, echoed to the macro output window.
inline constexpr uint32_t kMsgErrorBox = CADMSG_BOX | CADMSG_MACRO | (KtMsgKind_Error << 8) | CADMSG_ERROR;
// A warning echoed to the macro output window only.
inline constexpr uint32_t kMsgWarning = CADMSG_MACRO | (KtMsgKind_Warning << 8) | CADMSG_WARNING;
static_assert(kMsgErrorBox == 0x9820 && kMsgWarning == 0x1610);

constexpr KtStatus KtStatusMake(uint32_t messageId, uint32_t flags)
{
    return (messageId << 16) | (flags & 0xFFFFu);
}
constexpr uint32_t KtStatusFlags(KtStatus status) { return status & 0xFFFFu; }
constexpr uint32_t KtStatusKind(uint32_t flags) { return (flags & CADMSG_KIND) >> 8; }
