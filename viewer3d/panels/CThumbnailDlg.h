#pragma once
// Dialog 4003 "Thumbnail Size": the catalogue browser's thumbnail size,
// chosen from a drop-down list, with a hatched square of that size below it.
#include <wx/dialog.h>

class wxChoice;

namespace solidor {

class CSolidorPreferences;

class CThumbnailDlg : public wxDialog {
public:
    CThumbnailDlg(wxWindow* parent, CSolidorPreferences& preferences);

    wxChoice* Sizes() const { return m_sizes; }
    int StartSize() const { return m_startSize; }
    // The square's size now: the selected one, else the start size.
    int PreviewSize() const;
    int PreviewTop() const { return m_previewTop; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    CSolidorPreferences& m_preferences;
    wxChoice* m_sizes = nullptr;
    int m_previewTop = 0;
    int m_startSize = 0;
    int m_selected = -1;
};

} // namespace solidor
