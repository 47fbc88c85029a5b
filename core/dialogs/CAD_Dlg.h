#pragma once
// The dialog toolkit: every dialog of the drawing programs runs through it.
// A caller fills a KtDialog and runs it; the dialog procedure passes each
// message to CAD_DlgDefProc first, calls CAD_DlgInitialize at the end of its
// initialisation and closes with CAD_DlgEnd. The toolkit keeps the open
// dialogs in a table of 16 slots, remembers positions under
// "Dialogs\Dialog<id>", answers help requests, hands follow-up commands to the
// dialog that opened a nested one, and marks the drawing modified after OK.
//
// A window is an opaque PfWindow*; in this folder it is the wxWindow it
// stands for. A dialog's controls keep their ids as wx window ids.
#include <cstdint>

#include "core/util/KtDialog.h"

// What the toolkit needs of the application: the main window, the drawing,
// the help, the command stack and the macros. The application installs its
// own; until then these defaults answer: no main window, no drawing, no
// command stack (no dialog command is pushed), no macro running, help shows
// nothing, rectangles are not moved.
class KtDlgHost {
public:
    virtual ~KtDlgHost() = default;
    virtual PfWindow* MainWindow() { return nullptr; }
    virtual KtDwg* ActiveDrawing() { return nullptr; }
    virtual PfInstance CoreModule() { return nullptr; }
    // The first application flag word (0x2000: help is off).
    virtual uint32_t AppFlags() { return 0; }
    virtual int CurrentHelpId() { return m_helpId; }
    virtual void SetCurrentHelpId(int id) { m_helpId = id; }
    // The tooltip hidden, and grips off in the active drawing while a class
    // dialog runs; by default through the drawing calls installed below.
    virtual void HideTip();
    virtual void GripsOff();
    virtual void HelpShow(int /*id*/, int /*isContextId*/, int /*popup*/) {}
    // The keyboard focus back to the active window after a dialog.
    virtual void RestoreFocus() {}
    // A rectangle (left, top, right, bottom) fitted into the work area of the
    // monitor that holds its top-left corner.
    virtual void FitRectToMonitor(const int /*in*/[4], int out[4]) { (void)out; }

    // The command stack. Without one, no dialog command is pushed.
    virtual bool HasCommandStack() { return false; }
    // Pushes the dialog command (command id 30, reporting commandId); false
    // when the stack refuses.
    virtual bool PushDialogCommand(int /*commandId*/, KtCmd* /*command*/) { return true; }
    virtual void EndDialogCommand() {}
    virtual int ActiveCommandId() { return 0; }
    virtual void SetActiveCommandId(int /*id*/) {}
    virtual void SetMsgPrompt(unsigned /*messageId*/) {}
    // The active command has a command beneath it.
    virtual bool HasCommandBeneath() { return false; }
    // Ends commands until the base command of the stack is active.
    virtual void EndCommandsToBase() {}
    // A view is active and the command beneath the one beneath the active
    // command carries command flag 0x8.
    virtual bool WantsFocusBack() { return false; }
    // The keyboard coordinate-entry window: visible, and shown or hidden.
    virtual bool CoordinateEntryVisible() { return false; }
    virtual void ShowCoordinateEntry(bool /*show*/) {}

    virtual void SetDrawingModified(KtDwg* /*drawing*/) {}
    virtual void PostCommand(int /*commandId*/) {}
    // A macro runs, and the number taken off its data stack.
    virtual bool PopNumber(double& /*value*/) { return false; }
    // The help file base name ("Verdigo") and whether help is the manual.
    virtual const char* HelpFileBase() { return ""; }
    // A text of a command (kind 1 name, 3 description); false when none.
    virtual bool GetCommandString(int /*id*/, int /*kind*/, char* /*buffer*/, unsigned /*size*/) { return false; }
    // The command id of a command name of the command-name catalogue; 0 when
    // the name is not there.
    virtual int FindCommand(const char* /*name*/) { return 0; }
    // The sheet colour of drawings (0xRRGGBB), the file previews' background.
    virtual uint32_t SheetColor() { return 0xFFFFFF; }

private:
    int m_helpId = 0;
};

// What a dialog does to the drawing windows as it opens, answered by the
// layers that hold them (the views' tooltip, the commands' grips), which this
// folder cannot reach; a program installs them once at start-up. A call not
// installed does nothing.
struct KtDlgDrawingCalls {
    void (*hideTip)() = nullptr;
    // The grips' rubber band erased and the grips switched off in the active
    // drawing.
    void (*gripsOff)() = nullptr;
};
// Installs calls and returns those installed before.
KtDlgDrawingCalls KtDlgSetDrawingCalls(KtDlgDrawingCalls calls);

// Installs host (null: the defaults) and returns the one installed before.
KtDlgHost* KtSetDlgHost(KtDlgHost* host);
KtDlgHost& KtGetDlgHost();

// Registers the layout of a template id of a module (null: the drawing core).
void KtDlgRegisterLayout(PfInstance module, int templateId, KtDlgLayout layout);
// The layout of a template id of a module, else of the drawing core; null
// when none is registered.
KtDlgLayout KtDlgFindLayout(PfInstance module, int templateId);

extern "C" {

int CAD_DlgRunModal(KtDialog* request);
int CAD_DlgRunPropSheet(KtDialog* request, KtPropSheetHeader* header, unsigned centring);
int CAD_DlgEnter(KtDialog* request);
int CAD_DlgLeave(int result);
intptr_t CAD_DlgDefProc(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);
int CAD_DlgInitialize(PfWindow* dialog, unsigned centring);
int CAD_DlgEnd(PfWindow* dialog, int result);
int CAD_DlgSetInfo(PfWindow* dialog, unsigned selector, intptr_t value);
intptr_t CAD_DlgGetInfo(PfWindow* dialog, unsigned selector);
int CAD_DlgSetSheetResult(PfWindow* page, KtPropSheetPage* record, int value);
intptr_t CAD_PropSheetSubclass(PfWindow* page, KtPropSheetPage* record, KtDlgMsg message, intptr_t wParam,
    intptr_t lParam);
// Help commands of CAD_HelpContext.
int CAD_HelpContext(PfWindow* dialog, PfWindow* window, int command, intptr_t data, int callerData, const int* mouse);
void CAD_DlgSavePosition(PfWindow* window, int id, int rectangle);
void CAD_DlgRestorePosition(PfWindow* window, int id, int rectangle);
uint32_t CAD_DlgCenter(PfWindow* window, PfWindow* reference, unsigned flags);
void CAD_DlgBroadcast(KtDlgMsg message, intptr_t wParam, intptr_t lParam, int post);
// Reads the integer program setting a control edits: 1 without change when
// the control does not exist; up to 32 characters parsed as an integer (a bad
// one shows 8565 and answers 0); checked against the setting's range when it
// has one (0 outside); stored into value when given; 1.
int CAD_DlgGetValue(PfWindow* dialog, int item, int setting, int* value);
// Shows a command of the command-name catalogue beside a list: its
// description in textItem, its button in buttonItem (hidden for an empty name).
void CAD_DlgShowCommand(const char* commandName, PfWindow* dialog, int buttonItem, int textItem);

}

inline constexpr int kHelpWmHelp = 0x000C;
inline constexpr int kHelpContextMenu = 0x000A;

// The decision of CAD_HelpContext for one control, as data: what a help
// request on it does.
enum class KtHelpDecision {
    LeftToDialog,  // answered 0: the dialog handles it
    NoHelp,        // answered 1 without help
    UseParent,     // the parent control's id instead
    ShowId,        // help context of the control's id
};
// The decision for a control id and window kind ("STATIC", "ToolbarWindow32",
// or the control's kind) without looking at a window.
KtHelpDecision KtHelpDecide(int controlId, const char* windowClass);

// A stored "Position" ("left top") or "Rectangle" ("left top right
// bottom") text, given the current size for a position: exactly that many
// integers and a non-empty extent; out receives left, top, right, bottom,
// each kept within half the integer range. False for anything else.
bool KtDlgParsePosition(const char* text, bool rectangle, int width, int height, int out[4]);

// The slot table, for tests: the slot of a window, or kDlgNone.
int KtDlgSlotOf(PfWindow* window);
