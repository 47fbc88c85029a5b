#pragma once
// Status codes and message dispatch: the one road by which the drawing core
// shows a message by string id, honouring the user's masked messages.
//
// Texts passed as arguments are never taken as formats unless a function says
// so: the id -1 form and CAD_MsgDispatchText show a text unchanged (a path
// with '%' in it stays as it is). Every formatted text is cut at 1024
// characters; no call writes beyond a buffer size it is given.
#include <cstddef>
#include <cstdint>

#include "core/util/KtStatus.h"
#include "platform/PfStringTable.h"

class PfWindow;

// The id forms of CAD_MsgDispatch and CAD_MsgReport.
inline constexpr int kMsgIdFormat = 0;   // first argument: a printf format of the program
inline constexpr int kMsgIdLiteral = -1; // first argument: the final text, used unchanged

// Shows a message (flags: the CADMSG_ word; id: a message id of the string
// library, or one of the forms above) formatted with the arguments. Answers
// the button pressed, or 1 (IDOK) after the do-not-show-again dialog or when
// nothing was shown in a box.
int CAD_MsgDispatch(unsigned flags, int id, ...);
// The id 0 form with the format checked by the compiler.
int CAD_MsgDispatchFormat(unsigned flags, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The id -1 form: text shown unchanged.
int CAD_MsgDispatchText(unsigned flags, const char* text);

// A status-line notice that the prompts of the commands the program starts
// itself (the base command of a drawing just opened) do not replace: it
// stays until the user starts the next command (KtApp::CommandSend), which
// releases it. Holding shows it; an empty text releases.
void CAD_MsgHoldStatus(const char* text);
// The notice held, empty when none.
const char* CAD_MsgHeldStatus();
void CAD_MsgReleaseStatus();

// True when status is an error by mask (any common bit) and shows its message
// once; remembers status as the last status.
bool CAD_MsgIsErr(uint32_t mask, KtStatus status);
KtStatus CAD_MsgGetLastErr();
// 9253 for KT_STATUS_OK, else bits 16-31.
uint32_t CAD_MsgStatusId(KtStatus status);

// Loads the text of id from module (null: the string library) into buffer.
KtStatus CAD_MsgLoadString(PfInstance module, unsigned id, char* buffer, size_t size);
// Formats like CAD_MsgDispatch, shows the text with the flags of status and
// answers status with CADMSG_SHOWN.
KtStatus CAD_MsgReport(KtStatus status, int id, ...);
// Loads message id from module and formats it with the arguments into the
// size bytes of buffer (cut at a character boundary).
KtStatus CAD_MsgFormat(char* buffer, size_t size, PfInstance module, unsigned id, ...);
// Appends the text of id to the text in buffer; buffer is unchanged when the
// text cannot be loaded.
KtStatus CAD_MsgAppendString(PfInstance module, unsigned id, char* buffer, size_t size);
// Message 9257 in a system-modal stop box; answers (9257 << 16) | 0x9970.
KtStatus CAD_MsgOutOfMemory();

// Masked messages, kept under "<program key>\Preferences", value
// "MaskedMessages" (binary: the ids as 32-bit little-endian integers).
int CAD_MsgLoadMasked();
bool CAD_MsgIsMasked(uint32_t id);
void CAD_MsgAddMasked(uint32_t id);

// ---- The message box, text input and save question of the dialogs ----
extern "C" {
// Composes a message (id: a message id, kMsgIdFormat with a format of the
// program as first argument, or kMsgIdLiteral with the text itself) and
// delivers it by the flags (the CADMSG_ word; the buttons, the kind, the echo
// to the macro output, the beep, the box). Answers the button pressed when a
// box was shown, else 1. reserved is not used. A message id without text
// shows message 9217 instead and answers that box.
int CAD_MsgBox(PfWindow* owner, int reserved, unsigned flags, int id, ...);
// Asks for one line of text (text holds the initial text and receives the
// answer, at most size - 1 bytes cut at a character). Flags: kMsgInputNoEditor
// leaves out the "&Editor" button, kMsgInputEditorOff does not open the
// editor after it, kMsgInputInCommand runs inside the active command.
// Answers 1 (OK), 2 (Cancel), 3 when the dialog could not run, or the
// editor's result.
int CAD_MsgInput(PfWindow* owner, const char* title, unsigned flags, const char* prompt, char* text, int size);
// "<name> has been changed. Save file before closing?" with Yes, No and
// Cancel; an empty name reads "Untitled". Answers the button.
int CAD_MsgAskSaveChanges(PfWindow* owner, const char* fileName);
}

inline constexpr unsigned kMsgInputNoEditor = 0x1000;
inline constexpr unsigned kMsgInputEditorOff = 0x2000;
inline constexpr unsigned kMsgInputInCommand = 0x4000;
// The id the text-input dialog ends with for its "&Editor" button.
inline constexpr int kMsgInputEditorId = 2496;

// Diagnostic name of a window message number ("WM_PAINT", "WM_USER+6(406)").
void CAD_MsgWindowMessageName(unsigned message, char* buffer, size_t size);
void CAD_MsgTraceWindowMessage(unsigned message);
