#pragma once
// The "Thumbnail Size" dialog: the size of the content explorer's catalogue
// thumbnails, chosen from 25 to 80 pixels with a square that shows it. OK
// stores the size in the image editor's preferences and in the catalogue's
// shared settings; Cancel keeps the stored size.
#include <wx/dialog.h>

class wxChoice;
class wxPaintEvent;
class wxWindow;

namespace pictavo {

// Dialog 286 and its controls.
inline constexpr int kIddThumbnailSize = 286;
inline constexpr int kIdcThumbnailSizeList = 1142;
inline constexpr int kIdcThumbnailPreviewTop = 1143;
inline constexpr int kIdcThumbnailLabel = 1141;
// The sizes offered: 25, 30, ... 80.
inline constexpr int kThumbnailSizeStep = 5;
inline constexpr int kThumbnailSizeRows = 12;
// The preview band's height: the largest size.
inline constexpr int kThumbnailBandHeight = 80;

class CThumbnailDlg : public wxDialog {
public:
    // No parent window, as the content explorer opens it.
    explicit CThumbnailDlg(wxWindow* parent = nullptr);

    // IDOK (1) after OK, 0 after Cancel.
    int DoModal();

    // The preview square in client pixels for the selection (or the stored size).
    wxRect PreviewRect() const;
    // The band the preview square is drawn in.
    wxRect PreviewBand() const;
    int StoredSize() const { return m_nStoredSize; }
    int SelectedIndex() const { return m_nSelected; }

private:
    void OnInitDialog();
    void OnPaint(wxPaintEvent& event);
    void OnSelchangeSize();
    void OnOK();
    void OnCancel();
    int ShownSize() const;

    wxChoice* m_sizeList = nullptr;
    int m_nStoredSize = 50;
    int m_nBandTop = 0;
    int m_nSelected = -1;
};

} // namespace pictavo
