#pragma once
// The print command and the logic of the Print dialog (dialog 37): the
// printer chooser with the drawing's own controls for the view to print,
// the sizing method, the hairline width, the grid and all-black options and
// the Preview button. The dialog's window lives in the print-window folder,
// which installs its runner; the window hands its controls to the hook below.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class KtDwg;
class PfWindow;
struct KtDevMode;

// The controls of dialog 37 that the hook reads and writes.
inline constexpr int kPrintDlgUseMarquee = 2660;
inline constexpr int kPrintDlgPreview = 2662;
inline constexpr int kPrintDlgAllBlack = 2663;
inline constexpr int kPrintDlgScaleInfo = 2664;
inline constexpr int kPrintDlgSizing = 2665;
inline constexpr int kPrintDlgTilingInfo = 2666;
inline constexpr int kPrintDlgView = 2667;
inline constexpr int kPrintDlgHairline = 2527;
inline constexpr int kPrintDlgGrid = 3019;
inline constexpr int kPrintDlgCentre = 3129;
// The print range controls of the printer dialog, disabled.
inline constexpr int kPrintDlgRangeControls[] = {1056, 1057, 1058, 1089, 1090};
// The printer chooser's own controls: printer list and copies.
inline constexpr int kPrintDlgPrinter = 1139;
inline constexpr int kPrintDlgCopies = 1154;
inline constexpr int kPrintDlgOk = 1;
inline constexpr int kPrintDlgCancel = 2;
// The item data of "no selection".
inline constexpr intptr_t kPrintDlgNoData = intptr_t(int32_t(0x80000000u));

// What the hook asks of the dialog's window: controls by id.
class KtPrintDlgWindow {
public:
    virtual ~KtPrintDlgWindow() = default;
    virtual bool HasControl(int id) = 0;
    virtual void Enable(int id, bool on) = 0;
    virtual bool GetCheck(int id) = 0;
    virtual void SetCheck(int id, bool on) = 0;
    virtual void SetText(int id, const std::string& text) = 0;
    virtual void ComboClear(int id) = 0;
    virtual void ComboAdd(int id, const std::string& text, intptr_t data) = 0;
    virtual int ComboCount(int id) = 0;
    virtual intptr_t ComboData(int id, int index) = 0;
    virtual void ComboRemove(int id, int index) = 0;
    virtual int ComboSelection(int id) = 0; // -1: none
    virtual void ComboSelect(int id, int index) = 0;
};

// The working values of the Print dialog, kept from one dialog to the next.
struct KtPrintDlgWorking {
    int sizingMethod = 1;
    int view = -1;
    bool previewRequested = false;
    bool centre = false;
};
KtPrintDlgWorking& KtPrintDlgState();

// Selects the entry of combo id whose data is value; 1 when there was one.
int CAD_ComboSelectData(KtPrintDlgWindow& window, int id, intptr_t value);
// The tiling and scale lines of the dialog for the working values.
void CAD_PrintDlgUpdateInfo(KtPrintDlgWindow& window, KtDwg& drawing);

// CAD_PrintHook: the drawing's part of the dialog.
class KtPrintHook {
public:
    // startedToPrint: the program runs only to print a file (no Preview).
    KtPrintHook(KtDwg& drawing, KtPrintDlgWindow& window, bool startedToPrint);
    // WM_INITDIALOG; afterPreview: the dialog opens again after a Preview.
    void InitDialog(bool afterPreview);
    // A click or a new selection of control id. Preview answers true: the
    // dialog ends as with OK.
    bool Command(int id);
    // OK: the settings and the drawing's values stored.
    void Ok();

private:
    void SelectView();

    KtDwg& m_drawing;
    KtPrintDlgWindow& m_window;
    bool m_startedToPrint;
};

// What the dialog's window answers: 1 OK, 0 Cancel; the chosen printer's
// DEVNAMES block and settings, and the copies.
struct KtPrintDlgRequest {
    KtDwg* drawing = nullptr;
    PfWindow* owner = nullptr;
    std::vector<uint8_t> devNames;
    std::shared_ptr<KtDevMode> devMode;
    bool startedToPrint = false;
    bool afterPreview = false;
};
using KtPrintDlgRunner = std::function<int(KtPrintDlgRequest& request)>;
// Installs the dialog's runner (the print-window folder at start-up);
// answers the one before.
KtPrintDlgRunner KtPrintSetDlgRunner(KtPrintDlgRunner runner);

// The print command on drawing (the drawing windows' CAD_PrintCommand
// reaches it on the active drawing once installed): mode 0 with the Print
// dialog, 3 at once with the drawing's last settings. 1 when a print ran or
// the dialog ended with OK, 0 otherwise (also when no printer is known).
int CAD_PrintCommandOn(KtDwg& drawing, int mode);

// Makes the drawing windows' print command reach CAD_PrintCommandOn.
void KtPrintCommandInstall();
void KtPrintCommandUninstall();
