#pragma once
// The window bridge of the programs on wxWidgets: boxes, the status pane of
// the main window, the wait cursor, waiting events, and the file and folder
// choosers on the shared dialogs. Each program derives from this for its own
// texts, so a box, a status text or a file asked for anywhere below the
// window layer (the catalogue, the image holder, the C layer) looks the same
// in every program.
#include <optional>
#include <string>
#include <vector>

#include "platform/PfUi.h"

class CHvUIDlgFileBrowse;
class wxFrame;
class wxWindow;

class CHvUIBridge : public PfUi {
public:
    // The main window whose status pane shows status texts and which owns
    // the boxes; null for none. A program gives it once its start-up has
    // installed what it provides, so the service report is written then.
    // From then on each time the program's event loop goes idle ends a user
    // action (PfEndUserAction).
    void SetFrame(wxFrame* frame);
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override;
    bool HasStatusPane() override;
    void SetStatusText(const std::string& text) override;
    void ClearStatusText() override;
    void PumpEvents() override;
    void SetWaitCursor(bool on) override;
    // Whether a key (a virtual-key number) or mouse button is down now; a
    // lock key answers whether its lock is on.
    bool IsKeyDown(int virtualKey) override;

    std::string ChooseFolder(const PfFolderRequest& request) override;
    std::string ChooseFile(const PfFileRequest& request) override;
    // A list of the rows with OK and Cancel; the first row starts chosen.
    std::optional<size_t> ChooseRow(const PfRowRequest& request) override;

    // "Drawings (*.vdg)|*.vdg|All files|*" as names and patterns; an empty
    // filter offers every file. False for an odd number of parts.
    static bool SplitFilter(const std::string& filter, std::vector<std::string>& names, std::vector<std::string>& patterns);
    // extension (".jpg") appended to a chosen name whose last part has no
    // ending; names with one stay as chosen.
    static std::string WithDefaultExtension(const std::string& path, const std::string& extension);

protected:
    // The program's title, the caption of boxes without one; and the text of
    // a cleared status pane ("Ready").
    virtual std::string DefaultCaption() { return {}; }
    virtual std::string ReadyText() { return {}; }
    // The dialogs themselves; tests answer in their place.
    virtual const char* RunFileDialog(CHvUIDlgFileBrowse& dialog, wxWindow* parent);
    virtual const char* RunFolderDialog(wxWindow* parent, const std::string& title, const std::string& startFolder);

private:
    wxFrame* m_frame = nullptr;
    int m_busy = 0;
};
