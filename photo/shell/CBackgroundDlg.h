#pragma once
// The "Background Image Processing" dialog: brightness, contrast, sharpness
// and colour of the photograph behind the page, each shown on the view as
// soon as its slider is let go. Apply keeps the adjusted picture, Cancel
// puts the unchanged one back; a check box scales a background larger than
// the screen down to it. Nothing here makes an undo step.
#include <memory>

#include <wx/dialog.h>

#include "photo/shell/BackgroundAdjust.h"
#include "platform/PfBitmap.h"

class CDocView;
class wxCheckBox;
class wxScrollEvent;
class wxSlider;
class wxSpinButton;
class wxTextCtrl;

namespace pictavo {

// Dialog 924 and its controls.
enum BackgroundDlgIds : int {
    kIddBackground = 924,
    kIdcBackgroundApply = 1,
    kIdcBackgroundCancel = 2,
    kIdcBackgroundReset = 3,
    kIdcBrightnessSlider = 1111,
    kIdcContrastSlider = 1112,
    kIdcSharpnessSlider = 1113,
    kIdcColourSlider = 1114,
    kIdcBrightnessEdit = 1094,
    kIdcContrastEdit = 1098,
    kIdcSharpnessEdit = 1088,
    kIdcColourEdit = 1086,
    kIdcBrightnessSpin = 1009,
    kIdcContrastSpin = 1011,
    kIdcSharpnessSpin = 1022,
    kIdcColourSpin = 1020,
    kIdcResizeToScreen = 1052,
};

class CBackgroundDlg : public wxDialog {
public:
    // Over the view whose background it adjusts (borrowed).
    CBackgroundDlg(CDocView* view, wxWindow* parent);
    ~CBackgroundDlg() override;

    // IDOK (1) after Apply or a resize, IDCANCEL (2) after Cancel.
    int DoModal();

    const CBackgroundValues& Values() const { return m_values; }
    bool IsModified() const { return m_bModified; }
    // The screen rectangle the resize fits into (the display's client area).
    wxSize ScreenSize() const { return m_screen; }

private:
    struct Row {
        BackgroundValue value;
        wxSlider* slider = nullptr;
        wxTextCtrl* edit = nullptr;
        wxSpinButton* spin = nullptr;
    };

    void OnInitDialog();
    void OnSliderScroll(Row& row, wxScrollEvent& event);
    void OnEditChange(Row& row);
    void OnReset();
    void OnApply();
    void OnCancel();
    void OnResizeToScreen();
    void Recompute();
    void Repaint();
    void ShowValue(Row& row, int value);

    CDocView* m_pView;
    Row m_rows[4];
    CBackgroundValues m_values;
    bool m_bModified = false;
    std::unique_ptr<PfBitmap> m_unchanged;
    wxSize m_screen;
    wxCheckBox* m_resize = nullptr;
    int m_nResizeCheck = 0;
};

} // namespace pictavo
