#pragma once
// The window of a control: a wx window of our own that turns the toolkit's
// events into the control's handlers and paints the control through a
// PfDrawTarget. It is made in a control bar or in place of a dialog item.
#include <wx/window.h>

#include <wx/timer.h>

#include <cstdint>
#include <map>
#include <memory>

#include "core/entities/KtCtl.h"

class KtCtlWindow : public wxWindow {
public:
    // The window of control in parent, with child id id, at rect, with text
    // as its window text; hidden when shown is false.
    KtCtlWindow(KtCtl& control, wxWindow* parent, int id, const CRect& rect, const wxString& text);
    ~KtCtlWindow() override;

    KtCtl* Control() const { return m_control; }
    // The control was deleted before its window.
    void ControlGone() { m_control = nullptr; }
    bool ParentIsControlBar() const { return m_inBar; }
    void SetInBar(bool on) { m_inBar = on; }
    // WM_NOTIFY to the dialog that holds the window: its procedure gets the
    // window, the child id and code.
    void NotifyParent(unsigned code);
    // The dialog tooltip from the control's tip text, or none.
    void UpdateToolTip();
    bool Enable(bool enable = true) override;
    bool AcceptsFocus() const override { return true; }
    // The control's timers by id.
    void StartTimer(unsigned id, int milliseconds);
    void StopTimer(unsigned id);
    bool TimerRunning(unsigned id) const;
    // Whether the platform's theme draws the controls' frames (its native
    // renderer is not the toolkit's generic one).
    static bool ThemeActive();
    // The theme's push button into rect of dc, in state 1 normal, 2 hot, 3
    // pressed; false when the theme could not draw into dc.
    bool DrawThemedButton(PfDrawTarget& dc, const CRect& rect, int state);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnRightDClick(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnEnter(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void OnCaptureChanged(wxMouseCaptureChangedEvent& event);
    void OnSetCursor(wxSetCursorEvent& event);
    void OnHelp(wxHelpEvent& event);
    // The context help took the press: true (eaten).
    bool HelpTookPress();

    KtCtl* m_control;
    bool m_inBar = false;
    std::map<unsigned, std::unique_ptr<wxTimer>> m_timers;
};

// Makes the window of control in a control bar (the bar's side of making a
// control): the command's tip text as window text, (0, 0, 16, 16), the bar as
// parent, the control id as child id; hidden, with the owner bar, the id and
// style set. False (nothing made) when the window cannot be made.
bool KtCtlCreateInBar(KtCtl& control, wxWindow* barWindow, KtControlBarFace* bar, std::uint32_t style);

// Attaches control in place of the dialog item itemId of dialog: the
// control's window takes the item's id, rectangle or sizer slot and tab
// place and the item is destroyed; then AddFriend (no bar, the dialog as
// companion), the tooltip unless the style has kCtlStyleNoTips, and Init
// with arg and value. False when the dialog has no such item (nothing
// changes).
bool KtCtlAttachToItem(KtCtl& control, wxWindow* dialog, int itemId, std::uint32_t style, unsigned arg, long value);
// The same with the application's control object for itemId (owned by the
// caller); null when the id has no control or the item is missing.
KtCtl* KtCtlAttachControl(wxWindow* dialog, int itemId, std::uint32_t style, unsigned arg, long value);
