#pragma once
// One child window of a content page inside the content bar: its rectangle
// in the bar's client coordinates, whether it is shown and enabled, and the
// toolkit window that mirrors it once the bar has a window. The state is
// kept here so the pages lay out, show and enable their controls the same
// way with or without a display.
#include "core/render/KtViewTypes.h"

class wxWindow;
class wxWindowDestroyEvent;

// The show commands the pages use.
inline constexpr int kPageSwHide = 0;
inline constexpr int kPageSwShow = 5;
inline constexpr int kPageSwShowNA = 8;

class KtPageWindow {
public:
    KtPageWindow() = default;
    virtual ~KtPageWindow();
    KtPageWindow(const KtPageWindow&) = delete;
    KtPageWindow& operator=(const KtPageWindow&) = delete;

    // Whether the control was created (with or without a toolkit window).
    bool HasWindow() const { return m_created; }
    wxWindow* GetWxWindow() const { return m_window; }
    int GetDlgCtrlID() const { return m_id; }

    void ShowWindow(int showCommand);
    bool IsWindowVisible() const { return m_shown; }
    void EnableWindow(bool enable);
    bool IsWindowEnabled() const { return m_enabled; }
    // The rectangle in the parent's client coordinates.
    void MoveWindow(const CRect& rect, bool repaint = true);
    const CRect& WindowRect() const { return m_rect; }
    // Forgets the window (its owner destroys it).
    void DestroyPageWindow();

protected:
    // Marks the control created with id and rect; window may be null. The
    // control owns the window: it goes with the control, and a window the
    // toolkit destroyed first (with its parent) is forgotten, so neither
    // outlives the other and no click reaches a control that is gone.
    void AttachWindow(wxWindow* window, int id, const CRect& rect);
    // The toolkit window took a new state: the derived control repaints.
    virtual void WindowChanged() {}

private:
    void OnWindowDestroyed(wxWindowDestroyEvent& event);
    void Forget();

    wxWindow* m_window = nullptr;
    bool m_created = false;
    bool m_shown = false;
    bool m_enabled = true;
    int m_id = 0;
    CRect m_rect{};
};
