#pragma once
// The window of the bridge's own progress window: dialog 157, "Progress", a
// phase line (3635), a step line (3636) and a bar from 0 to 100 (3634), laid
// out in dialog units as the template has them. It is modeless; Escape or the
// close box destroy it and nothing else. When it goes it hands the keyboard
// focus back to the window that had it when it came.
#include <wx/dialog.h>
#include <wx/weakref.h>

class wxGauge;
class wxStaticText;

class KtDlgProgressWindow : public wxDialog {
public:
    static constexpr int kDialogId = 157;
    static constexpr int kBar = 3634;
    static constexpr int kPhaseText = 3635;
    static constexpr int kStepText = 3636;

    // slot is cleared when the window goes (may be null).
    KtDlgProgressWindow(wxWindow* parent, const wxString& title, KtDlgProgressWindow** slot);
    ~KtDlgProgressWindow() override;
    bool Destroy() override;

    void SetTexts(const wxString& phase, const wxString& step, int percent);
    // Forgets the slot (its owner goes first).
    void Detach() { m_slot = nullptr; }

private:
    void OnCharHook(wxKeyEvent& event);
    void OnClose(wxCloseEvent& event);
    void Gone();

    wxStaticText* m_phase = nullptr;
    wxStaticText* m_step = nullptr;
    wxGauge* m_bar = nullptr;
    KtDlgProgressWindow** m_slot = nullptr;
    wxWeakRef<wxWindow> m_focusBefore;
};
