#pragma once
// The simple members of the control family, each holding at most one simple
// value: a picture, a message (static text), a command button, a menu
// button, a check box and a date-time field. (The colour picker is in
// KtCtlColor.h.) Bar and dialog controls derive from them: Init calls the
// member's create operation with the current value, the member's apply
// operation writes a changed value back.
//
// What these members need above the entity database (the application's
// command state, posting a command to the bar or the main window, the popup
// menu, the check box painter, the palette picker) goes through the simple
// controls' look, which the controls' window folder installs at start-up.
// Without it the controls keep their values and reach no window.
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtCtl.h"

class KtCtlCheckBox;
class KtCtlColor;
class KtCtlCommand;
class KtCtlMenu;

// ---- Style bits of these members -------------------------------------------------------

// The message: plain face and no focus highlight.
inline constexpr std::uint32_t kCtlMessageStyle = kCtlStylePlainFace | kCtlStyleNoFocusHighlight; // 0x20100
// The check box: three states (0, 1, 2) instead of two; the box at the right.
inline constexpr std::uint32_t kCtlCheckThreeState = 0x0001;
inline constexpr std::uint32_t kCtlCheckBoxRight = 0x10000;
// The width of the box column of the check box and colour controls, and of
// the box drawn in it.
inline constexpr int kCtlBoxColumn = 16;
inline constexpr int kCtlBoxWidth = 13;
// The flags of the box painter: the check mark, grey (disabled), and the
// three-state box's flags by state.
inline constexpr unsigned kCtlBoxChecked = 0x400;
inline constexpr unsigned kCtlBoxDisabled = 0x100;
inline constexpr unsigned kCtlBoxThreeState0 = 0x8;
inline constexpr unsigned kCtlBoxThreeState1 = 0x4008;
inline constexpr unsigned kCtlBoxThreeState2 = 0x208;
// The high word of a command button's posted command.
inline constexpr int kCtlCommandCode = 3;
// The context of the command state a command button asks about.
inline constexpr int kCtlCommandContext = 5;

// ---- A popup menu, as the menu button shows it ---------------------------------------

struct KtCtlMenuItem {
    int commandId = 0; // 0: a separator
    std::string text;
    bool enabled = true;
};
using KtCtlPopupMenu = std::vector<KtCtlMenuItem>;

// ---- What the simple controls need of the layers above -------------------------------

// Installed by the controls' window folder with the bodies; any entry may be
// null (then the step is skipped, or the answer is the one given).
struct KtCtlSimpleLook {
    // Whether the application refuses command in context now (false).
    bool (*commandDisabled)(int command, int context) = nullptr;
    // Posts the command (id command, the whole value) to the bar window of
    // control, or with toMain to the application's main window with the
    // dialog window as the sender.
    void (*postCommand)(KtCtl& control, int command, long value, bool toMain) = nullptr;
    // The box of a check box or colour control in rect with the painter's
    // flags.
    void (*paintBox)(KtCtl& control, PfDrawTarget& dc, const CRect& rect, unsigned flags) = nullptr;
    // The colour control's icon with its key colour in the control's
    // colour, in mode.
    void (*paintColoredIcon)(KtCtlColor& control, PfDrawTarget& dc, const CRect& rect, std::uint32_t mode) =
        nullptr;
    // The palette picker for control anchored at anchor (screen), opened on
    // the row of the active drawing's colour table nearest to colour: true
    // with chosen when the user took another row.
    bool (*pickColor)(KtCtlColor& control, const CRect& anchor, PfColorRef colour, PfColorRef& chosen) = nullptr;
    // Tracks menu owned by owner (null: the main window) at the screen point;
    // answers the chosen command (0: none).
    int (*trackMenu)(KtCtl& control, const KtCtlPopupMenu& menu, PfWindow* owner, const CPoint& screen) = nullptr;
    // Enables or disables the control's window (its state follows).
    void (*enableWindow)(KtCtl& control, bool on) = nullptr;
    // The text of a message id ("" when it has none).
    std::string (*loadMessage)(unsigned id) = nullptr;
};
// Installs look (null: none); answers the one before.
const KtCtlSimpleLook* KtCtlSimpleSetLook(const KtCtlSimpleLook* look);
const KtCtlSimpleLook* KtCtlSimpleGetLook();

// ---- The members ----------------------------------------------------------------------

// A picture: the base painting and input only.
class KtCtlPicture : public KtCtl {
public:
    explicit KtCtlPicture(int controlId = kCtlNoId) : KtCtl(controlId, kCtlTypePicture) {}
};

// A static text with an optional icon.
class KtCtlMessage : public KtCtl {
public:
    explicit KtCtlMessage(int controlId = kCtlNoId);

    virtual bool CreateMessage(std::uint32_t style, int icon);

    // The text of message id (empty when it has none); repaints.
    void SetMessage(unsigned id);
    // The text itself; repaints.
    void SetMessage(const char* text);
    void SetMessage(const std::string& text) { SetMessage(text.c_str()); }
};

// A button that performs a command: in a bar it posts the command to the bar
// window, in a dialog to the main window.
class KtCtlCommand : public KtCtl {
public:
    explicit KtCtlCommand(int controlId = kCtlNoId);

    virtual bool CreateCommand(std::uint32_t style, int command, int icon);

    // The command and its icon (0: the command's own image), without style
    // and created state.
    void SetCommand(int command, int icon);
    int GetCommand() const { return m_command; }

    // Posts the command (low word) with 3 (high word).
    void Apply() override;
    // Enabled while the application accepts the command; repaints.
    void UpdateState() override;

    void OnLButtonDown(const CPoint& point) override;
    void OnLButtonUp(const CPoint& point) override;
    void OnPaint(PfDrawTarget& dc) override;

    // ---- Kept for the landed controls ----
    bool IsCreated() const { return IsState(kCtlStateCreated); }

protected:
    bool CommandEnabled();

    int m_command = 0;
};

// A button that opens a menu under itself.
class KtCtlMenu : public KtCtl {
public:
    // Kept for the landed controls.
    using Item = KtCtlMenuItem;
    using Menu = KtCtlPopupMenu;

    explicit KtCtlMenu(int controlId = kCtlNoId);

    virtual bool CreateMenu(std::uint32_t style, int icon, const char* label);
    bool CreateMenu(std::uint32_t style, int icon, const std::string& label)
    {
        return CreateMenu(style, icon, label.c_str());
    }
    // Opens menu (owner: the main window when null) under the control, then
    // the menu is done with; without a menu nothing happens. Answers the
    // command chosen (0: none), which the owner receives.
    virtual int ShowMenu(const Menu* menu, PfWindow* owner);
    int ShowMenu(const Menu& menu, PfWindow* owner) { return ShowMenu(&menu, owner); }

    void OnLButtonDown(const CPoint& point) override;
    // Default handling: no context help on a click.
    int OnMouseActivate() override { return 0; }

    // ---- Kept for the landed controls ----
    int GetCommand() const { return GetControlIcon(); }
    std::uint32_t GetStyle() const { return GetControlStyle(); }
    std::string GetCaption() const { return GetControlLabel(); }
    // The menu shown last.
    const Menu& ShownMenu() const { return m_shown; }

private:
    Menu m_shown;
};

// A check box (two or three states), or a button whose icon follows its
// state.
class KtCtlCheckBox : public KtCtl {
public:
    explicit KtCtlCheckBox(int controlId = kCtlNoId);

    // The user changed the state: the member does nothing.
    virtual void ApplyState(int /*state*/) {}
    virtual bool CreateCheckBox(std::uint32_t style, int state, int icon);

    void SetCheckState(int state);
    void SetCheckIcons(int checkedIcon, int uncheckedIcon);
    int GetCheckState() const { return m_checkState; }

    // ApplyState(state), then the value-applied notice.
    void Apply() override;
    void CalculateSize() override;
    void NCSize() override;

    void OnLButtonDown(const CPoint& point) override;
    void OnLButtonUp(const CPoint& point) override;
    void OnPaint(PfDrawTarget& dc) override;

    // The painter's flags of the box in its state.
    unsigned BoxFlags() const;
    // The box column in the client rectangle.
    CRect BoxRect() const;

    // ---- Kept for the landed controls ----
    void SetCheck(int state) { SetCheckState(state); }
    int GetCheck() const { return m_checkState; }
    std::uint32_t GetStyle() const { return GetControlStyle(); }
    int GetIconOn() const { return m_checkedIcon; }
    int GetIconOff() const { return m_uncheckedIcon; }

private:
    // Fields, in their order.
    int m_checkState = 0;
    int m_checkedIcon = 0;
    int m_uncheckedIcon = 0;
};

// A date or time field; the member holds no value.
class KtCtlDateTime : public KtCtl {
public:
    explicit KtCtlDateTime(int controlId = kCtlNoId) : KtCtl(controlId, kCtlTypeDateTime) {}

    virtual int CreateDate(std::uint32_t style, std::uint32_t flags, int icon);
    virtual int CreateTime(std::uint32_t style, std::uint32_t flags, int icon);
};
