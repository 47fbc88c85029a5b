#pragma once
// The content explorer's information tip: one tip window over a control,
// showing a text (and, in the full tip, a picture), opened at the pointer
// and closed when it is deleted (each click in the list deletes it).
#include <string>

class wxWindow;
class wxPopupWindow;

// What a tip shows: its text and the picture file beside it.
struct TipDataPlus {
    std::string text;
    std::string pictureFile;
};

class CustomToolTipPlus {
public:
    // The tip of the owner window; flag is kept for the tip's own use.
    explicit CustomToolTipPlus(wxWindow* owner, int flag = 0);
    ~CustomToolTipPlus();
    CustomToolTipPlus(const CustomToolTipPlus&) = delete;
    CustomToolTipPlus& operator=(const CustomToolTipPlus&) = delete;

    // Settings: the width its text is laid out in (300), how long it stays
    // in seconds (0: until it is closed), whether it is centred on the pointer.
    void SetLayoutWidth(int width) { m_nWidth = width; }
    int GetLayoutWidth() const { return m_nWidth; }
    void SetDisplayTime(int seconds) { m_nTimeMs = seconds * 1000; }
    void SetCentred(bool centred) { m_bCentred = centred; }

    // The content for a control.
    void AddTip(wxWindow* control, const TipDataPlus& data);
    const TipDataPlus& GetTip() const { return m_data; }
    // Shows the tip at the pointer (the text alone).
    void ShowAtCursor();
    // Whether its window is on the screen.
    bool IsShown() const { return m_pWindow != nullptr; }

private:
    wxWindow* m_pOwner;
    wxWindow* m_pControl = nullptr;
    TipDataPlus m_data;
    int m_nWidth = 300;
    int m_nTimeMs = 0;
    bool m_bCentred = false;
    // The tip's window while it is shown.
    wxPopupWindow* m_pWindow = nullptr;
};
