#pragma once
// The image editor's progress window of long operations: a modeless dialog
// with a message line over a bar from 0 to 100, centred over its parent. It
// has no cancel button; the operation cannot be stopped from it.
#include <string>

#include "platform/PfWindow.h"

class wxDialog;
class wxGauge;
class wxStaticText;

namespace pictavo {

// Dialog 930 and its controls.
inline constexpr int kIddProgress = 930;
inline constexpr int kIdcProgressBar = 931;
inline constexpr int kIdcProgressText = 932;

// The bar the caller moves directly, as it would a progress control; does
// nothing while no window is attached.
class CProgressBarMember {
public:
    void SetPos(int position);
    int GetPos() const;
    bool IsAttached() const { return m_gauge != nullptr; }

private:
    friend class CProgressDlg;
    wxGauge* m_gauge = nullptr;
};

class CProgressDlg {
public:
    // Stores both; creates no window.
    CProgressDlg(std::string title, PfWindow* parent);
    // Destroys the window when there is one.
    ~CProgressDlg();
    CProgressDlg(const CProgressDlg&) = delete;
    CProgressDlg& operator=(const CProgressDlg&) = delete;

    // Creates and shows the window; false (nothing more) when it cannot be made.
    bool Show();
    // The message line.
    void SetText(const std::string& text);
    // Detaches the bar from the window (nothing when it never had one).
    void End();
    // Destroys the window (End first detaches the bar).
    void DestroyWindow();

    // Kept for callers that set text and position together.
    void SetPos(int position) { m_progress.SetPos(position); }

    CProgressBarMember m_progress;

    const std::string& Title() const { return m_title; }
    PfWindow* Parent() const { return m_parent; }
    wxDialog* Window() const { return m_dialog; }

private:
    std::string m_title;
    PfWindow* m_parent;
    wxDialog* m_dialog = nullptr;
    wxStaticText* m_text = nullptr;
};

} // namespace pictavo
