#pragma once
// The image editor's dialogs that the catalogue code calls and later work
// builds: the modeless progress window of long fills and the thumbnail size
// dialog. Until then neither shows a window: the progress window keeps what
// it is told, and the size dialog answers cancelled.
#include <string>

#include "platform/PfWindow.h"

namespace pictavo {

class CProgressDlg {
public:
    CProgressDlg(std::string title, PfWindow* parent) : m_title(std::move(title)), m_parent(parent) {}
    // Would create the window with its bar at 0 of 100; none is made.
    bool Show()
    {
        m_shown = true;
        return true;
    }
    void SetText(const std::string& text) { m_text = text; }
    void SetPos(int position) { m_position = position; }
    void ReleaseProgress() { m_shown = false; }

    const std::string& Title() const { return m_title; }
    const std::string& Text() const { return m_text; }
    int Pos() const { return m_position; }
    bool IsShown() const { return m_shown; }
    PfWindow* Parent() const { return m_parent; }

private:
    std::string m_title;
    PfWindow* m_parent;
    std::string m_text;
    int m_position = 0;
    bool m_shown = false;
};

class CThumbnailDlg {
public:
    explicit CThumbnailDlg(PfWindow* parent = nullptr) : m_parent(parent) {}
    // 0: cancelled, nothing stored.
    int DoModal() { return 0; }
    PfWindow* Parent() const { return m_parent; }

private:
    PfWindow* m_parent;
};

} // namespace pictavo
