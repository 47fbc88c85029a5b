#pragma once
// The request of one dialog run through the dialog toolkit, as every caller
// builds it (the toolkit itself is core/dialogs/CAD_Dlg.h): the record, its
// flags, the messages a dialog procedure receives and the property-sheet
// records. A window is an opaque PfWindow*.
#include <cstdint>

#include "platform/PfStringTable.h"

class PfWindow;
class KtCmd;
class KtDwg;
struct KtPropSheetHeader;
struct KtPropSheetPage;

// The messages a dialog procedure receives.
enum class KtDlgMsg : uint32_t {
    InitDialog,      // lParam: the caller's value (property pages: the page record)
    Command,         // wParam: the control id (low 16 bits) and notification (high)
    Destroy,
    Help,            // wParam: the control id; lParam: the control window
    ContextMenu,     // wParam: the window clicked
    Timer,           // wParam: the timer id
    Notify,          // wParam: the control id; lParam: a KtDlgNotify code
    SysColorChange,
    QueryNewPalette,
    PaletteChanged,
    QueryEndSession,
    EnterIdle,
    GetMinMaxInfo,
    WindowPosChanged,
    Reposition,      // keep the dialog on the screen
    Relayout,        // a property sheet's pages lay themselves out again
    ControlNotify,   // wParam: the control id; lParam: the KtNmHdr of a control
};

// What a control tells its dialog: its window, its child id and the code.
struct KtNmHdr {
    PfWindow* hwndFrom = nullptr;
    uintptr_t idFrom = 0;
    int code = 0;
};

// Notification codes of KtDlgMsg::Notify.
enum KtDlgNotify : intptr_t {
    kDlgNotifySetActive = 1, // a property page becomes the current page
    kDlgNotifyApply = 2,     // OK on a property sheet
    kDlgNotifyHelp = 3,      // the sheet's Help button
    kDlgNotifyKillActive = 4,
    kDlgNotifySelChange = 10, // the file list's selection changed
    kDlgNotifyTypeChange = 11, // the file type changed
    kDlgNotifyFileOk = 12,     // a file was accepted; answer non-zero to refuse
    kDlgNotifyInitDone = 13,
};

// The code of a Command (its high word) sent when the user changed a list
// box's selection.
inline constexpr int kDlgCodeListSelChange = 1;

// A dialog procedure: non-zero when the message is handled.
using KtDlgProc = intptr_t (*)(PfWindow* dialog, KtDlgMsg message, intptr_t wParam, intptr_t lParam);

// A dialog layout built in code: makes the controls of a template inside a
// dialog window. The layouts of the drawing core are registered by template
// id; a dialog may also bring its own (KtDialog::hTemplate).
using KtDlgLayout = bool (*)(PfWindow* dialog);

// Flags of KtDialog::flags.
inline constexpr uint32_t kDlgNoHelp = 0x1;
inline constexpr uint32_t kDlgNoOwner = 0x2;
inline constexpr uint32_t kDlgRememberPosition = 0x4;
inline constexpr uint32_t kDlgRememberRectangle = 0x8;
inline constexpr uint32_t kDlgEndCommands = 0x20;
inline constexpr uint32_t kDlgPropertySheet = 0x800;
inline constexpr uint32_t kDlgEndedByOthers = 0x2000;
inline constexpr uint32_t kDlgInsideCommand = 0x4000;

// Centring flags of CAD_DlgCenter and CAD_DlgInitialize.
inline constexpr unsigned kDlgCenterOnReference = 0x1;
inline constexpr unsigned kDlgCenterOnScreen = 0x2;
inline constexpr unsigned kDlgCenterOnParent = 0x4;
inline constexpr unsigned kDlgCenterOnMainWindow = 0x20;

// Selectors of CAD_DlgSetInfo and CAD_DlgGetInfo.
inline constexpr unsigned kDlgInfoCommandId = 16;
inline constexpr unsigned kDlgInfoDrawing = 0x8000;
inline constexpr unsigned kDlgInfoFlags = 0xFFFF;
inline constexpr unsigned kDlgInfoUserData = 0x1000;
inline constexpr unsigned kDlgInfoFollowUpFlags = 0x200;
inline constexpr unsigned kDlgInfoFollowUpCommand = 0x400;
inline constexpr unsigned kDlgInfoModifiesDrawing = 0x100;
inline constexpr unsigned kDlgInfoEndCommands = 0x20;
inline constexpr unsigned kDlgInfoHasOwnerDialog = 0x40;

// Results and ids.
inline constexpr int kDlgIdOk = 1;
inline constexpr int kDlgIdCancel = 2;
inline constexpr int kDlgFailed = 3;
inline constexpr int kDlgIdHelp = 9;
inline constexpr int kDlgIdCommonHelp = 1038;
// The follow-up command that stands for none (it redraws the views).
inline constexpr int kDlgNoFollowUp = 328;
// The command id a dialog command reports.
inline constexpr int kDlgCommandId = 30;
inline constexpr int kDlgSlots = 16;
// "no slot" and "no value".
inline constexpr int kDlgNone = int(0x80000000u);

// The request of one dialog run. The order of the fields is kept from the
// drawing core's record; fields that hold procedures, windows, modules and
// objects are pointer-sized here.
struct KtDialog {
    int32_t idTemplate = 0;          // template id (low 16 bits); the N of "Dialog<N>"
    KtDlgProc dlgProc = nullptr;
    KtDlgLayout hTemplate = nullptr; // a layout of the caller's instead of the registered one
    PfInstance hInstance = nullptr;  // the module of the template; null: the drawing core
    PfWindow* hwndOwner = nullptr;   // null: the main window
    PfWindow* hwnd = nullptr;        // set while the dialog holds a slot
    PfWindow* hwndOwnerDlg = nullptr; // the toolkit dialog that opened this one
    int32_t helpId = 0;
    uint32_t flags = 0;
    KtDwg* dwg = nullptr;             // the active drawing when the run started
    int32_t macroAnswer = 0;
    KtCmd* command = nullptr;         // the dialog command to push; null: a new one
    int32_t commandId = 0;
    KtDlgProc hookProc = nullptr;
    intptr_t userData = 0;
    KtPropSheetHeader* sheetHeader = nullptr;
    KtPropSheetPage* currentPage = nullptr;
    int32_t modifiesDrawing = 0;
    int32_t followUpFlags = 0;
    int32_t followUpCommand = 0;
    int32_t ended = 0;
};

// One page of a property sheet.
struct KtPropSheetPage {
    int32_t idTemplate = 0;
    KtDlgProc dlgProc = nullptr;
    KtDlgLayout hTemplate = nullptr;
    PfInstance hInstance = nullptr;
    intptr_t lParam = 0;             // a command id names and helps the page
    const char* title = nullptr;     // set by the toolkit from the command id
    PfWindow* hwnd = nullptr;        // the page window while the sheet runs
};

// Header flag of a wizard sheet.
inline constexpr uint32_t kPropSheetWizard = 0x20;

// A property sheet: its caption, pages and first page.
struct KtPropSheetHeader {
    uint32_t flags = 0;
    const char* caption = nullptr;
    KtPropSheetPage* pages = nullptr;
    int pageCount = 0;
    int startPage = 0;
};
