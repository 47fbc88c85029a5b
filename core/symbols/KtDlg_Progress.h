#pragma once
// The small modeless progress window of the library upgrade (dialog 157,
// "Progress"): a phase text, the text of the current step and a bar from 0 to
// 100. The window bridge makes and paints the window. Escape or the close box
// takes the window away and nothing else: the work goes on without display.
#include <string>

class PfWindow;

class KtDlg_Progress {
public:
    // Dialog 157 and its controls.
    static constexpr int kDialogId = 157;
    static constexpr int kBar = 3634;
    static constexpr int kPhaseText = 3635;
    static constexpr int kStepText = 3636;

    // Shows the window with the title, owned by parent.
    KtDlg_Progress(const char* title, PfWindow* parent);
    // Takes the window away when it is still shown.
    ~KtDlg_Progress();
    KtDlg_Progress(const KtDlg_Progress&) = delete;
    KtDlg_Progress& operator=(const KtDlg_Progress&) = delete;

    // Starts a phase of total steps: the phase text shown, the bar at 0.
    void Begin(const char* text, int total);
    // Step i of the phase: the bar at i * 100 / total (cut to an integer),
    // both texts shown, then the waiting window events handled.
    void Step(const char* text, int i);
    // Escape or the close box: the window goes, the work goes on.
    void OnCancel();
    // Takes the window away (no more display; further steps change only the
    // values kept here).
    void DestroyWindow();

    bool IsShown() const { return m_shown; }
    const std::string& Title() const { return m_title; }
    const std::string& Phase() const { return m_phase; }
    const std::string& StepText() const { return m_step; }
    int Total() const { return m_total; }
    int Position() const { return m_position; }

private:
    void OnInitDialog();
    // Shows the texts and the bar; false once the window is gone.
    bool Show();

    std::string m_title;
    std::string m_phase;
    std::string m_step;
    int m_total = 1;
    int m_position = 0;
    bool m_shown = false;
};
