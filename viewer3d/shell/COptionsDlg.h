#pragma once
// Dialog 133 "3D Editor Options": render system, terrain grid size, shadows,
// transparent ground pictures and white background. The click handlers set
// the members; OK stores the members, Cancel stores nothing.
#include <wx/dialog.h>

class wxCheckBox;
class wxRadioButton;

namespace solidor {

class CSolidorPreferences;

// The application's two cached preferences that OK updates with the store.
struct CachedPreferences {
    int showShadows = 1;
    int transparentGroundBitmap = 0;
};

class COptionsDlg : public wxDialog {
public:
    COptionsDlg(wxWindow* parent, CSolidorPreferences& preferences, CachedPreferences& cache);

    bool OnInitDialog();
    void OnOK();
    void OnCancel();
    // The click handler of a control, by its id.
    void OnClicked(int id);
    // Modal: wxID_OK or wxID_CANCEL.
    int DoModal() { return ShowModal(); }

    int m_bShadows = 0;
    int m_bTransparentGround = 0;
    int m_bDirectX = 1;
    int m_bOpenGL = 0;
    int m_nGridSize = 30;
    int m_bWhiteBackground = 0;

private:
    void LoadMembers(bool withWhiteBackground);
    wxRadioButton* GridButton(int size) const;

    CSolidorPreferences& m_preferences;
    CachedPreferences& m_cache;
};

} // namespace solidor
