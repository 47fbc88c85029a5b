#pragma once
// The two progress displays of long scene work: a small modeless dialog with
// a message line over a bar, and a bar inside pane 0 of the main window's
// status bar with its message at the left.
#include <string>

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxDialog;
class wxGauge;
class wxStaticText;
class wxStatusBar;
class wxWindow;

namespace solidor {

class CProgressDlg {
public:
    CProgressDlg(const std::string& title, wxWindow* parent);
    ~CProgressDlg();
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Creates and shows the dialog centred on its owner; nothing when it cannot be made.
    void Show();
    void SetText(const std::string& text);
    // The attached bar (range 0 to 100) while shown; null otherwise.
    wxGauge* Progress() const { return m_progress; }
    void SetPos(int position);
    // Detaches the bar; the window stays until DestroyWindow or the destructor.
    void End();
    void DestroyWindow();
    wxDialog* Window() const { return m_dialog; }

private:
    std::string m_title;
    wxWindow* m_parent;
    wxDialog* m_dialog = nullptr;
    wxStaticText* m_text = nullptr;
    wxGauge* m_progress = nullptr;
};

// Where the status-bar bar goes in pane: right of the message and twice a
// margin of two space widths, sizePercent of what remains, a tenth of the
// height off the top and the bottom.
wxRect ProgressBarRect(const wxRect& pane, int messageWidth, int spaceWidth, int sizePercent);

class CProgressBar {
public:
    CProgressBar(const std::string& message, int sizePercent, int maximum, bool smooth, int pane);
    ~CProgressBar();
    CProgressBar(const CProgressBar&) = delete;
    CProgressBar& operator=(const CProgressBar&) = delete;

    bool Create(const std::string& message, int sizePercent, int maximum, bool smooth, int pane);
    void SetRange(int lower, int upper, int step);
    void SetStep(int step);
    void StepIt();
    void Resize();
    void Clear();
    // The main window's status bar; null when there is none.
    static wxStatusBar* GetStatusBar();
    wxGauge* Control() const { return m_control; }
    int Pane() const { return m_pane; }

private:
    std::string m_message;
    int m_size = 100;
    int m_pane = 0;
    int m_lower = 0;
    int m_step = 1;
    wxString m_previousText;
    wxRect m_lastRect;
    wxGauge* m_control = nullptr;
};

} // namespace solidor
