#pragma once
// The drawing programs' side of the window bridge for dialogs: the controls
// of a dialog found by id among its wx windows (edits, choices and combo
// boxes, list boxes, check and radio buttons, statics, spinners), and the
// text-input dialogs 61 and 62 run through the toolkit. The programs'
// bridge derives from this.
#include "platform/PfUi.h"

class KtDlgProgressWindow;
class KtDlgRunner;

// The runner through which the layers below the toolkit show their dialogs
// as the toolkit's own; the drawing core's services install it.
KtDlgRunner* KtDlgToolkitRunner();

class KtDlgBridge : public PfUi {
public:
    KtDlgBridge();
    ~KtDlgBridge() override;

    PfWindow* GetDlgItem(PfWindow* dialog, int id) override;
    void SetFocus(PfWindow* window) override;
    std::string GetWindowText(PfWindow* window) override;
    void SetWindowText(PfWindow* window, const std::string& text) override;
    std::string GetWindowClass(PfWindow* window) override;
    void SelectAllText(PfWindow* window) override;
    void SetTextLimit(PfWindow* window, int chars) override;
    void SetModified(PfWindow* window, bool modified) override;
    void EnableWindow(PfWindow* window, bool enable) override;
    bool IsWindowEnabled(PfWindow* window) override;
    void ShowWindow(PfWindow* window, bool show) override;
    void Invalidate(PfWindow* window) override;
    bool GetCheck(PfWindow* window) override;
    void SetCheck(PfWindow* window, bool checked) override;
    bool SetEntryText(PfWindow* window, int index, const std::string& text) override;
    std::optional<std::vector<int>> GetListSelection(PfWindow* window) override;
    void ClearList(PfWindow* window) override;
    int AddListEntry(PfWindow* window, const std::string& text) override;
    int GetListIndex(PfWindow* window) override;
    void SetListIndex(PfWindow* window, int index) override;
    PfWindow* CreateUpDown(PfWindow* dialog, int id, PfWindow* buddy, int lower, int upper, int position) override;
    int InputText(PfInputRequest& request) override;
    // The progress window is dialog 157; waiting events are handled by a
    // yield of the toolkit's loop.
    void OpenProgressWindow(PfWindow* parent, const std::string& title) override;
    bool UpdateProgressWindow(const std::string& phase, const std::string& step, int percent) override;
    void CloseProgressWindow() override;
    void PumpEvents() override;

private:
    // Cleared by the window itself when it goes.
    KtDlgProgressWindow* m_progressWindow = nullptr;
};

// The control ids and templates of the text-input dialogs.
inline constexpr int kDlgInputWithEditor = 61;
inline constexpr int kDlgInputPlain = 62;
inline constexpr int kDlgInputEdit = 2494;
inline constexpr int kDlgInputLabel = 2495;
inline constexpr int kDlgInputEditor = 2496;
inline constexpr int kDlgInputHelpId = 22;

// The library browser: a list of the symbol libraries and a list of the
// chosen library's symbols, OK and Cancel.
inline constexpr int kDlgBrowseLibraries = 197;
inline constexpr int kDlgBrowseLibraryList = 3343;
inline constexpr int kDlgBrowseSymbolList = 3379;

// Registers the layouts of the drawing core's dialogs (once; again does nothing).
void Kt2RegisterDialogLayouts();
