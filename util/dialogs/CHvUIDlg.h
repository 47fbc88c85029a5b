#pragma once
// A light dialog wrapper: it builds a dialog from a template number, runs it
// modal or modeless, and hands the dialog's events to a few virtual
// handlers with fixed answers (OK ends the dialog only when onWMCommand
// agrees, Cancel unless it is disabled, timers are swallowed while the
// dialog is hidden). Tooltips are the toolkit's; the one-second tooltip
// timer still runs. Also the small shared dialogs: a modeless progress
// dialog that can be cancelled, and the file and folder choosers.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/weakref.h>

#include "platform/PfBitmap.h"
#include "platform/PfStringTable.h"

class wxDC;
class wxGauge;
class wxTimer;
class wxWindow;
class CHvUICtlMMButton;
class CHvUICtlMMCheckBox;

// Where a dialog is placed when it opens: 2 the desktop's centre, any other
// value the centre of its parent.
enum kInit : int { kInitParent = 1, kInitDesktop = 2 };

// Dialog templates and bitmaps by number, as a library registers them: a
// template builds its controls into the dialog and sets its title and size.
using HvUITemplate = std::function<void(wxDialog&)>;
void HvUIRegisterTemplate(PfInstance module, int templateId, HvUITemplate build);
// The template registered as templateId of module (the library's own for a
// null module); null when there is none.
const HvUITemplate* HvUIFindTemplate(PfInstance module, int templateId);
void HvUIRegisterBitmap(PfInstance module, int bitmapId, std::function<std::unique_ptr<PfBitmap>()> make);
std::unique_ptr<PfBitmap> HvUILoadBitmap(PfInstance module, int bitmapId);

class CHvUIDlg {
public:
    static constexpr int kTooltipTimer = static_cast<int>(0x85742453u);
    static constexpr int kTooltipPeriod = 1000;

    CHvUIDlg();
    virtual ~CHvUIDlg();
    CHvUIDlg(const CHvUIDlg&) = delete;
    CHvUIDlg& operator=(const CHvUIDlg&) = delete;

    // Runs template templateId of module modally; true when it ended with OK.
    bool doModal(wxWindow* parent, PfInstance module, int templateId, kInit placement);
    // Makes the dialog modeless; the window, null when the template is missing.
    wxDialog* doModeless(wxWindow* parent, PfInstance module, int templateId, bool show, kInit placement);
    // The dialog while it is bound (from its start to its end by OK or Cancel).
    wxDialog* Window() const { return m_bound ? m_dialog : nullptr; }

    void initControl(CHvUICtlMMButton* button, int controlId, wxPoint position, PfInstance module, int bitmapId,
                     int secondBitmapId, const PfColorRef* transparentColour);
    void initControl(CHvUICtlMMCheckBox* box, int controlId, wxPoint position, PfInstance module, int bitmapId,
                     int secondBitmapId, bool initialState, int thirdBitmapId, const PfColorRef* transparentColour);
    // The client area of size, the box centred again as its placement says.
    void sizeDialog(wxSize client);
    void centerDlg();
    // Where centerDlg puts a dialog of size dialog over ref on a screen of size screen.
    static wxPoint CenterPosition(const wxRect& ref, wxSize dialog, wxSize screen);
    void moveControl(wxWindow* control, wxPoint clientPoint);
    void shiftControl(wxWindow* control, int horizontalOffset, int verticalOffset);
    void addToolTip(wxWindow* control, const char* text);
    void setInitialFocus(wxWindow* control) { m_initialFocus = control; }
    void disableCancel(bool disable) { m_cancelDisabled = disable; }
    // Timers of the dialog, delivered to onTimer while it is shown.
    void setTimer(int id, int milliseconds);
    void killTimer(int id);
    int TooltipTicks() const { return m_tooltipTicks; }
    // The topmost visible child under the cursor, or null.
    wxWindow* findWindowUnderCursor() const;

    virtual bool onWMCommand(int /*id*/, int /*code*/) { return true; }
    virtual void onInitDialog() {}
    virtual bool onEraseBackground(wxDC* /*dc*/) { return false; }
    virtual void onLButtonUp(int /*keyFlags*/, wxPoint& /*p*/) {}
    virtual void onMouseMove(int /*keyFlags*/, wxPoint& /*p*/) {}
    virtual void onPaint(wxDC* /*dc*/) {}
    virtual void onScroll(int /*controlId*/, int /*scrollCode*/, int /*position*/) {}
    virtual void onNotify(void* /*header*/) {}
    virtual void onTimer(int /*timerId*/) {}
    wxDialog* GetThisWindow() const { return m_dialog; }

protected:
    // The dialog's handling of a command; false when an end was refused.
    bool Command(int id, int code);

private:
    bool Build(wxWindow* parent, PfInstance module, int templateId, kInit placement);
    void Start();
    void End(int id);
    void TooltipTimer();
    void OnEvent(wxEvent& event);
    void Hook(bool bind);
    void Drop();
    void Watch(bool watch);
    void OnParentPlaced(wxEvent& event);

    bool m_tooltips = false;
    kInit m_placement = kInitParent;
    wxWindow* m_parent = nullptr;
    // The parent a running modal box follows while the window manager
    // still places and sizes it.
    wxWeakRef<wxWindow> m_watched;
    bool m_cancelDisabled = false;
    // Cleared when the dialog goes with its parent while it still runs.
    wxWeakRef<wxDialog> m_dialog;
    wxWindow* m_initialFocus = nullptr;
    bool m_bound = false;
    bool m_modal = false;
    int m_tooltipTicks = 0;
    std::map<int, std::unique_ptr<wxTimer>> m_timers;
};

// A modeless progress dialog (template 8107 of the library: bar 7078, text
// 7079) that the user can cancel.
class CHvUIDlgCancel : public CHvUIDlg {
public:
    static constexpr int kTemplate = 8107;
    static constexpr int kProgress = 7078;
    static constexpr int kText = 7079;

    ~CHvUIDlgCancel() override;
    void display(wxWindow* parent, const char* caption);
    // Shows text and position, then runs the pending events (never inside
    // itself) so that the dialog stays responsive.
    void updateUI(const char* text, int position);
    bool isCancelled() const { return m_cancelled; }
    void destroy();

    void onInitDialog() override;
    bool onWMCommand(int id, int code) override;

private:
    std::string m_caption;
    bool m_cancelled = false;
    wxGauge* m_progress = nullptr;
    bool m_updating = false;
};

class CHvUIDlgFileBrowse {
public:
    // kNoOverwritePrompt: a save names an existing file without asking
    // (the window bridge's requests choose).
    enum fFlags : unsigned { kMustExist = 1, kSave = 2, kNoOverwritePrompt = 4 };

    CHvUIDlgFileBrowse(const char* title, const char* startFolder, const std::vector<std::string>& filterNames,
                       const std::vector<std::string>& filterPatterns, unsigned flags);
    CHvUIDlgFileBrowse(const char* title, const char* startFolder, const char* filterName, const char* filterPattern,
                       unsigned flags);
    // The chosen path (valid until the next call), null when cancelled or the
    // filter lists are empty or of different lengths.
    const char* doModal(wxWindow* parent);
    int Type() const { return m_type; }
    // The name the dialog proposes in its folder; none by default.
    void setFileName(const std::string& name) { m_fileName = name; }
    const std::string& FileName() const { return m_fileName; }
    const std::string& Title() const { return m_title; }
    const std::string& Folder() const { return m_folder; }
    unsigned Flags() const { return m_flags; }

    // The first name the dialog offers: folder, a separator, the pattern.
    static std::string InitialName(const std::string& folder, const std::string& pattern);
    // A typed name that ends in a point takes the pattern's extension.
    static std::string WithTypedExtension(const std::string& name, const std::string& pattern);
    bool ListsUsable() const;
    std::string Wildcard() const;

private:
    std::string m_title, m_folder, m_fileName;
    std::vector<std::string> m_names, m_patterns;
    unsigned m_flags = 0;
    int m_type = 0;
};

class CHvUIDlgBrowseFolder {
public:
    // The chosen folder (one text shared by all callers), null when cancelled.
    static const char* Browse(wxWindow* parent, const char* title, const char* startFolder, bool trailingSeparator);
    static std::string WithTrailingSeparator(const std::string& folder);
};
