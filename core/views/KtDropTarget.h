#pragma once
// Drawing files dropped from the desktop's file manager on the main window:
// one file of a drawing type, or several files of any kind, are accepted,
// and each is opened in turn as the program opens a file.
#include <string>
#include <vector>

class wxWindow;

// The drop effects: none, or copy, move, link and scroll together.
inline constexpr unsigned kDropEffectNone = 0;
inline constexpr unsigned kDropEffectAll = 15;

class KtDropTarget {
public:
    // Receives the drops on window from now on; false for no window.
    bool Register(wxWindow* window);
    wxWindow* Window() const { return m_window; }

    // The effect of a drag of files, kept for the rest of the drag.
    unsigned OnDragEnter(const std::vector<std::string>& files);
    unsigned OnDragOver() const { return m_effect; }
    // Opens each file when the drag was accepted; 1 (copied) or 0.
    unsigned OnDropEx(const std::vector<std::string>& files);
    void OnDragLeave() { m_effect = kDropEffectNone; }

private:
    wxWindow* m_window = nullptr;
    unsigned m_effect = kDropEffectNone;
};
