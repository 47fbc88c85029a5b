#pragma once
// The edit field of a typed value control: a single-line text child of the
// control's window that hands Tab, Ctrl+Return, Return and Escape to the
// control instead of handling them, steps the field with the arrow keys,
// applies or restores its text when it loses the focus, and in the classic
// look holds the up-down control beside it.
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include <memory>

#include "core/entities/KtCtlData.h"

class KtCtlEdit;

// The up-down control of an integer field in the classic look, owned by the
// edit field, its buddy.
class KtSpinButtonCtrl : public wxSpinButton {
public:
    KtSpinButtonCtrl(wxWindow* parent, KtCtlEdit& edit, int id, const wxRect& rect);

private:
    void OnSpin(wxSpinEvent& event);

    KtCtlEdit* m_edit; // borrowed
};

class KtCtlEdit : public wxTextCtrl, public KtCtlDataWindow {
public:
    KtCtlEdit(wxWindow* parent, KtCtlData& control, const CRect& rect, bool flat);
    ~KtCtlEdit() override;

    KtCtlData& Control() const { return m_control; }

    // ---- What the control asks of its field ----
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    bool IsModified() const override { return wxTextCtrl::IsModified(); }
    void SetModified(bool modified) override { wxTextCtrl::SetModified(modified); }
    void SelectAll() override;
    void TakeFocus() override { SetFocus(); }
    bool HasFocus() const override { return wxTextCtrl::HasFocus(); }
    void EnableField(bool on) override { wxTextCtrl::Enable(on); }
    bool HasSelection() const override;
    bool ClipboardHasText() const override;
    void Cut() override { wxTextCtrl::Cut(); }
    void Copy() override { wxTextCtrl::Copy(); }
    void Paste() override { wxTextCtrl::Paste(); }
    bool CreateSpin1(int position, int lower, int upper) override;
    bool HasSpin() const override { return m_spin != nullptr; }
    int SpinWidth() const override { return m_spin ? m_spin->GetSize().GetWidth() : 0; }
    void MoveWindows(const CRect& rect) override;
    bool NextDialogControl(bool backwards) override;
    void Repaint() override;
    PfWindow* Window() override;

private:
    void OnChar(wxKeyEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnRightUp(wxMouseEvent& event);
    void OnHelp(wxHelpEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnActivatingPress(wxMouseEvent& event);

    KtCtlData& m_control;
    KtSpinButtonCtrl* m_spin = nullptr; // a child of the control's window, deleted with the field
    // Ctrl+Return came: the pick starts when the Ctrl key is up.
    bool m_pickPending = false;
};

// Installs the edit field as every typed value control's (at the program's
// start, with the controls' windows).
void KtCtlDataInstallWx();
