#pragma once
// The bar of user buttons: text buttons that a macro adds at run time, each
// running a command by name, a macro or a popup menu. Button i carries the
// command id 961 + i; at most 32 buttons. The bar docks at the top or the
// bottom only, starts hidden and shows itself 400 ms after the last button
// of a burst was added.
#include <cstdint>
#include <string>
#include <vector>

#include "core/bars/KtBar_Tool.h"

inline constexpr int kUserButtonFirstId = 961;
inline constexpr int kUserButtonMax = 32;
inline constexpr int kUserButtonLastId = kUserButtonFirstId + kUserButtonMax - 1;
// The timer that shows the bar after a burst of additions, and its delay.
inline constexpr int kUserButtonShowTimer = 990;
inline constexpr int kUserButtonShowDelay = 400;
// A label and an action keep this many characters.
inline constexpr std::size_t kUserButtonTextChars = 255;
// The description of a button shows this many bytes of its action.
inline constexpr std::size_t kUserButtonDescriptionSize = 64;

struct KtUserButton {
    std::int32_t kind = 0; // 0 command, 1 macro, 2 popup menu
    std::string label;
    std::string action;
};

class KtBar_UserButton : public KtBar_Tool {
public:
    KtBar_UserButton();

    // ---- Its own operations, in slot order ----
    // Names the bar, removes every button and sets the button height from
    // the bar font (at least 22, plus 2).
    virtual void Init(const char* name);
    // Appends a button and restarts the show timer; false when the bar
    // already holds 32 buttons. The label's control characters become
    // blanks; label and action are cut at 255 characters.
    virtual bool ButtonAdd(int kind, const char* label, const char* action);
    // "Command: ...", "Macro: ..." or "Popup menu: ..." with the button's
    // action on one line; empty for an id of no button.
    virtual std::string ButtonLookup(int commandId);

    // ---- Overrides ----
    int Create(wxWindow* parent, uint32_t style, uint32_t dockStyle) override;
    bool ReadDisplay() override;
    bool ReadPosition() override;
    bool OnCommand(uint32_t wParam, intptr_t lParam) override;
    void PaintButton(PfDrawTarget& dc, int set, const PfRect& rect, int look) override;
    bool OnButtonPressed(int set, PfPoint point) override;
    void OnButtonReleased(int set, PfPoint point) override;
    void OnButtonTip(int set) override;
    void ToolResize(int, bool) override {}
    void OnTimer(int id) override;
    bool IsUserButton() override { return true; }
    bool AllowToolbarEdit() override { return false; }

    const std::vector<KtUserButton>& Buttons() const { return m_buttons; }
    bool ShowPending() const { return m_showPending; }
    // Whether button set is held down by the mouse (its label shows pushed).
    bool IsHeld(int set) const { return set == m_heldButton; }

protected:
    // The label's width in the bar font, in pixels.
    virtual int LabelWidth(const std::string& label) const;
    // The bar font's text height in pixels.
    virtual int FontHeight() const;
    // Runs button's action (a test records it).
    virtual void RunAction(const KtUserButton& button);

private:
    void RebuildSets();
    std::vector<KtUserButton> m_buttons;
    int m_width = 0;
    int m_height = 24;
    int m_heldButton = -1;
    bool m_showPending = false;
};

// The description of user button commandId on the application's user-button
// bar into buffer (empty without that bar or button); its length.
int CAD_UserButtonString(int commandId, char* buffer, unsigned size);
// Adds a button to the application's user-button bar; false without one or
// when it is full.
bool CAD_UserButtonAdd(int kind, const char* label, const char* action);
