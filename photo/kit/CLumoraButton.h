#pragma once
// The toolbar kit's push button and menu button: a flat button that may show
// a picture, with its own face colour and tooltip. The object stands for the
// button before its window exists, as a member of the window that owns it;
// every call first tests that the window exists. A click reaches the parent
// as a button event with the button's command id.
#include <string>

#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxBitmap;
class wxButton;
class wxWindow;
class wxWindowDestroyEvent;

namespace pictavo {

// The kit's shared colours.
struct LumoraGlobalData {
    wxColour clrBtnFace;
};
const LumoraGlobalData& GetLumoraGlobalData();

class CLumoraButton {
public:
    CLumoraButton() = default;
    virtual ~CLumoraButton();
    CLumoraButton(const CLumoraButton&) = delete;
    CLumoraButton& operator=(const CLumoraButton&) = delete;

    // Makes the button's window: a visible child of parent at rect with the
    // command id; false when it exists already or cannot be made.
    bool Create(const std::string& text, const wxRect& rect, wxWindow* parent, int id);
    bool Exists() const { return m_window != nullptr; }
    wxButton* GetWindow() const { return m_window; }
    int GetId() const;

    void SetText(const std::string& text);
    std::string GetText() const;
    void SetImage(const wxBitmap& bitmap);
    void SetFaceColor(const wxColour& colour);
    void SetTooltip(const std::string& text);
    std::string GetTooltip() const;
    // The size that fits the text and picture with the kit's margins.
    wxSize SizeToContent() const;
    void MoveWindow(int x, int y, int width, int height);
    void Show(bool show);
    bool IsShown() const;
    void Enable(bool enable);
    bool IsEnabled() const;
    void BringToTop();
    // Erases and paints the button at once.
    void RedrawNow();
    // The button's rectangle in its parent's client coordinates.
    wxRect GetRect() const;

private:
    void OnWindowDestroy(wxWindowDestroyEvent& event);

    wxButton* m_window = nullptr; // owned by its parent window
};

// The title button of a page: a push button with a drop-down mark whose
// command opens a menu its owner builds; ResetButton gives it back its
// resting look after the menu closed.
class CLumoraMenuButton : public CLumoraButton {
public:
    void ResetButton();
    int Resets() const { return m_nResets; }

private:
    int m_nResets = 0;
};

} // namespace pictavo
