#pragma once
// The control base: a child window bound to a control id (a command id) that
// shows the command's label, tip and image, reports mouse and keyboard
// activity to its host (a control bar or a dialog) and hands a changed value
// to the active command or the drawing through the apply operations of its
// members.
//
// The entity database lies below the application, the bars and the window
// layer, so the control keeps here only its data and the decisions that need
// nothing above it (bits, hit codes, sizes, keys, the order of what happens).
// Everything that needs a window, the application, the tip window, the
// active command or the bar look goes through the control's body, one per
// control, made by the factory the controls' window folder installs at the
// program's start (KtCtlSetBodyFactory). Without a factory a control has no
// body: it paints nothing and reports to no one.
#include <cstdint>
#include <memory>
#include <string>

#include "core/entities/KtControlBarFace.h"
#include "core/render/KtViewTypes.h"
#include "platform/PfGdiTypes.h"

class KtAppCommands;
class KtControlBarFace;
class KtCombo;
class KtCtl;
class KtDbDrawing;
class KtDbEntity;
class KtDwg;
class PfDrawTarget;
class PfWindow;

// ---- Names of the control family ---------------------------------------------------

// The id of a control made without one, and "no value" of indexes.
inline constexpr int kCtlNoId = static_cast<int>(0x80000000u);

// Control types (GetControlType), one per member of the family.
inline constexpr int kCtlTypeNone = static_cast<int>(0x80000000u);
inline constexpr int kCtlTypePicture = 1;
inline constexpr int kCtlTypeMessage = 2;
inline constexpr int kCtlTypeCommand = 3;
inline constexpr int kCtlTypeColor = 4;
inline constexpr int kCtlTypeMenu = 5;
inline constexpr int kCtlTypeCheckBox = 6;
inline constexpr int kCtlTypeData = 7;
inline constexpr int kCtlTypeTable = 8;
inline constexpr int kCtlTypeDateTime = 9;
inline constexpr int kCtlTypeAnimation = 10;

// Style bits common to the family (a member may give a bit a meaning of its
// own).
inline constexpr std::uint32_t kCtlStyleNoTips = 0x00000004;
inline constexpr std::uint32_t kCtlStyleNoFocusHighlight = 0x00000100;
inline constexpr std::uint32_t kCtlStyleDropDown = 0x00000400;   // 11 pixels at the right
inline constexpr std::uint32_t kCtlStyleSplit = 0x00000800;      // main and drop-down part act apart
inline constexpr std::uint32_t kCtlStyleLabel = 0x00001000;
inline constexpr std::uint32_t kCtlStyleIcon = 0x00002000;
inline constexpr std::uint32_t kCtlStyleStateIcons = 0x00004000;
inline constexpr std::uint32_t kCtlStyleExtraWidth = 0x00008000; // 16 more pixels
inline constexpr std::uint32_t kCtlStylePlainFace = 0x00020000;
inline constexpr std::uint32_t kCtlStyleOpenRight = 0x00040000;
inline constexpr std::uint32_t kCtlStyleOpenLeft = 0x00080000;
inline constexpr std::uint32_t kCtlStyleDropper = 0x00100000;    // 7 pixels at the right edge
inline constexpr std::uint32_t kCtlStyleCheckBox = 0x00200000;
inline constexpr std::uint32_t kCtlStyleToolBox = 0x01000000;
inline constexpr std::uint32_t kCtlStyleMenuItem = 0x02000000;
// The same bit as the drop-down lists read it: the list of a control drawn
// as in a dialog.
inline constexpr std::uint32_t kCtlStyleDialogLook = kCtlStyleMenuItem;

// State bits.
inline constexpr std::uint32_t kCtlStateCreated = 0x0001;
inline constexpr std::uint32_t kCtlStateFocus = 0x0002;
inline constexpr std::uint32_t kCtlStatePressed = 0x0004;
inline constexpr std::uint32_t kCtlStateDefault = 0x0008;
inline constexpr std::uint32_t kCtlStateDisabled = 0x0010;
inline constexpr std::uint32_t kCtlStateHidden = 0x0040;
inline constexpr std::uint32_t kCtlStatePressedInside = 0x0080;
inline constexpr std::uint32_t kCtlStateUserRect = 0x0100;
inline constexpr std::uint32_t kCtlStateSideDock = 0x0400;
inline constexpr std::uint32_t kCtlStateHot = 0x0800;
inline constexpr std::uint32_t kCtlStateEditHover = 0x1000;
// The drop-down lists' names of the same bits: a list or dialog is open on
// the control (2 and 4 together), the mouse hovers over it.
inline constexpr std::uint32_t kCtlStateOpen = kCtlStateFocus;
inline constexpr std::uint32_t kCtlStateDropped = kCtlStatePressed;
inline constexpr std::uint32_t kCtlStateHovering = kCtlStateHot;

// Hit codes of HitTest (the typed value control adds 7 and 8).
inline constexpr int kCtlHitNone = 0;
inline constexpr int kCtlHitMain = 1;
inline constexpr int kCtlHitDropDown = 2;
inline constexpr int kCtlHitDropper = 3;

// Notification codes of SendNotify, by the names the dialogs' procedures
// know them by.
inline constexpr unsigned NM_CLICK = static_cast<unsigned>(-2);
inline constexpr unsigned NM_DBLCLK = static_cast<unsigned>(-3);
inline constexpr unsigned NM_RETURN = static_cast<unsigned>(-4);
inline constexpr unsigned NM_RCLICK = static_cast<unsigned>(-5);
inline constexpr unsigned NM_RDBLCLK = static_cast<unsigned>(-6);
inline constexpr unsigned NM_SETFOCUS = static_cast<unsigned>(-7);
inline constexpr unsigned NM_KILLFOCUS = static_cast<unsigned>(-8);
inline constexpr unsigned kCtlNotifyClick = NM_CLICK;
inline constexpr unsigned kCtlNotifyDblClk = NM_DBLCLK;
inline constexpr unsigned kCtlNotifyReturn = NM_RETURN;
inline constexpr unsigned kCtlNotifyRClick = NM_RCLICK;
inline constexpr unsigned kCtlNotifyRDblClk = NM_RDBLCLK;
inline constexpr unsigned kCtlNotifySetFocus = NM_SETFOCUS;
inline constexpr unsigned kCtlNotifyKillFocus = NM_KILLFOCUS;
inline constexpr unsigned kCtlNotifyApplied = 0x402;

// The application's command a bar control's applied value sends, and its
// argument.
inline constexpr int kCtlAppliedCommand = 41;
inline constexpr int kCtlAppliedArgument = 3;
// The dropper's command and its argument; the dropper button's image.
inline constexpr int kCtlDropperCommand = 310;
inline constexpr int kCtlDropperArgument = 5;
// What a double click asks of ChangeProperty.
inline constexpr int kCtlDoubleClickProperty = 90;
// The answers of the keyboard question: Tab, all keys, characters; a bar
// control asks for all three.
inline constexpr unsigned DLGC_WANTTAB = 0x02;
inline constexpr unsigned DLGC_WANTALLKEYS = 0x04;
inline constexpr unsigned DLGC_WANTCHARS = 0x80;
inline constexpr unsigned kCtlDlgCodeBar = DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTTAB;
// The answer of a mouse activation that showed the context help: no
// activation, the click eaten.
inline constexpr int MA_NOACTIVATEANDEAT = 4;
// Characters of a table row's name.
inline constexpr int kCtlLabelChars = 32;
// The chars of KtCtlBody::CommandString that ask for the text whole.
inline constexpr int kCtlWholeText = -1;

// ---- The body: what a control needs of the layers above ----------------------------

// Input of the window handlers, as the window layer saw it.
struct KtCtlInput {
    bool shift = false;
    bool leftDown = false, rightDown = false, middleDown = false;
};

class KtCtlBody {
public:
    virtual ~KtCtlBody() = default;

    // ---- The window (none before the host made it) ----
    // The control's window as the drop-down lists and tips take it.
    virtual void* Window() const = 0;
    virtual void Invalidate(bool erase) = 0;
    // Moves the window without repainting.
    virtual void Move(const CRect& rect) = 0;
    // Shows the window without activating it, or hides it.
    virtual void Show(bool show) = 0;
    virtual CRect ClientRect() const = 0;
    // The control's rectangle on the screen.
    virtual CRect ScreenRect() const = 0;
    // Whether the window under the cursor is the control's.
    virtual bool IsMouseOver() const = 0;
    virtual bool HasFocus() const = 0;
    virtual void TakeFocus() = 0;
    virtual void Capture(bool on) = 0;
    // The parent is a control bar window; the control has a parent.
    virtual bool ParentIsControlBar() const = 0;
    virtual bool HasParent() const = 0;
    // Tells the parent dialog's procedure code (window, child id, code).
    virtual void NotifyParent(unsigned code) = 0;
    // Moves the focus to the next (previous) tab item of the parent dialog.
    virtual void NextDialogControl(bool backwards) = 0;
    // Timers of the window by id (started again with a new period), which
    // arrive in KtCtl::OnTimer.
    virtual void SetTimer(unsigned id, int milliseconds) = 0;
    virtual void KillTimer(unsigned id) = 0;
    // Extent of text in the bar font; false when it cannot be measured.
    virtual bool MeasureLabel(const std::string& text, tagSIZE& size) = 0;

    // ---- The application ----
    // Makes bar the current bar of the application's bar list.
    virtual void MakeBarCurrent(KtControlBarFace& bar) = 0;
    virtual long CommandSend(int id, int code, long value, unsigned param) = 0;
    // A command's text of a kind (1 label, 3 tip), up to chars characters
    // (kCtlWholeText: all of it).
    virtual std::string CommandString(int id, int kind, int chars) = 0;
    virtual void HideTip() = 0;
    // Asks the application to report the mouse leaving the control (on), or
    // stops it.
    virtual void HoverRegister(bool on) = 0;
    // Schedules the tip of a tool-box control (by its id), of a control in a
    // bar (the bar's window tip) or of any other control (its text).
    virtual void ShowCommandTip(int id, const CRect& screen) = 0;
    virtual void ShowWindowTip() = 0;
    virtual void ShowTextTip(const std::string& text, const CRect& screen) = 0;
    // The DisplayToolTips setting, the ButtonSize setting.
    virtual bool TipsOn() = 0;
    virtual int ButtonSize() = 0;
    virtual bool AppActive() = 0;
    virtual bool ShuttingDown() = 0;
    // The flat-controls switch of the bar look, and whether visual styles
    // are active.
    virtual bool FlatControls() = 0;
    virtual bool Themed() = 0;
    // Removes the rubber band of the active command from the active view.
    virtual void Unrubberband() = 0;
    // The help mode of the application (shows the help cursor when on) and
    // the help pop-up of an id.
    virtual bool HelpMode() = 0;
    virtual void HelpShow(int id) = 0;
    // Gives the keyboard focus back to the drawing.
    virtual void RestoreFocus() = 0;
    // The active command's context menu: destroys one it holds; whether it
    // holds one now.
    virtual void DestroyCommandMenu() = 0;
    virtual bool CommandHoldsMenu() = 0;

    // ---- Painting ----
    virtual void Paint(PfDrawTarget& dc) = 0;
    virtual void NCPaint(PfDrawTarget& dc) = 0;
    virtual void DrawBorder(PfDrawTarget& dc, const CRect& rect, std::uint32_t flags) = 0;
    virtual void DrawDropDown(PfDrawTarget& dc, const CRect& rect, int separator) = 0;
    virtual void DrawIcon(PfDrawTarget& dc, const CRect& rect, std::uint32_t mode) = 0;
    // The bar look's margins and the bars' control height.
    virtual int ImageInsetX() = 0;
    virtual int ImageInsetY() = 0;
    virtual int ExtraWidth() = 0;
    virtual int ExtraHeight() = 0;
    virtual int ControlHeight() = 0;
};

// Text cut to chars characters (invalid UTF-8 replaced).
std::string KtCtlCutChars(const std::string& text, int chars);

// The command's text of kind (KtAppCommands::GetCommandString) whole,
// however long, with bytes that are no UTF-8 replaced; empty when the
// command has none.
std::string KtCtlCommandText(KtAppCommands& commands, int id, int kind, int context);

// Makes the body of a control (owned by the control); null: none.
using KtCtlBodyFactory = std::unique_ptr<KtCtlBody> (*)(KtCtl& control);
// Installs factory (null: none) and returns the one installed before.
KtCtlBodyFactory KtCtlSetBodyFactory(KtCtlBodyFactory factory);
KtCtlBodyFactory KtCtlGetBodyFactory();

// ---- The control ---------------------------------------------------------------------

class KtCtl {
public:
    explicit KtCtl(int controlId = kCtlNoId, int type = kCtlTypeNone);
    virtual ~KtCtl();
    KtCtl(const KtCtl&) = delete;
    KtCtl& operator=(const KtCtl&) = delete;

    // ---- Slots, in their order ----
    virtual void NCSize();
    virtual void NCPaint(PfDrawTarget& dc);
    virtual int HitTest(const CPoint& point);
    virtual void AppendContextMenu() {}
    virtual void Apply() {}
    virtual void ApplyRadio(int /*value*/) {}
    virtual void CalculateSize();
    virtual int CalculateLabelSize(tagSIZE& size);
    virtual int ChangeProperty(int /*what*/) { return 0; }
    virtual void DoubleClick() { ChangeProperty(kCtlDoubleClickProperty); }
    virtual void DropDown() {}
    virtual void Dropper();
    virtual void DropRow(int /*row*/) {}
    virtual void DropString(const std::string& /*text*/) {}
    virtual int GetIconSize();
    virtual std::string GetControlTip();
    virtual int GetRadio() const { return m_radio; }
    virtual int IsControlCommand(int /*id*/, PfWindow* /*from*/, unsigned /*code*/) { return 0; }
    // The host's start: calls Init() of the landed controls, where they make
    // their fields; 1 when that succeeded.
    virtual int Init(unsigned /*arg*/, long /*value*/) { return Init() ? 1 : 0; }
    virtual int KillActive() { return 1; }
    virtual void OnTableChange(int /*table*/, int /*row*/, KtDwg* /*drawing*/) {}
    virtual int SetActive() { return 1; }
    virtual void SetCurrent();
    virtual void SetRadio(int value);
    virtual void SetSideDock(int on);
    virtual void SetControlRect(const CRect& rect, int redraw);
    virtual void UpdateOnChange() {}
    virtual void UpdateState() {}
    virtual int UserPaint(PfDrawTarget& /*dc*/, const CRect& /*rect*/) { return 0; }
    virtual void ShowHide(bool show);
    virtual int IsFlat();
    virtual int IsHovering();
    virtual int IsVisible() { return (m_state & kCtlStateHidden) == 0; }
    virtual void DrawIcon(PfDrawTarget& dc, const CRect& rect, std::uint32_t mode);
    // Tooltips in dialogs: 1 with the tool described (owner the companion,
    // the tool id the control's window, text on request), -1 for no tool.
    struct ToolInfo {
        unsigned size = 0;
        std::uint32_t flags = 0;
        PfWindow* owner = nullptr;
        void* tool = nullptr;
        intptr_t text = 0;
    };
    virtual int OnToolHitTest(const CPoint& point, ToolInfo* info);

    // The landed controls make their fields here: true when they could.
    virtual bool Init() { return true; }

    // ---- Non-virtual operations ----
    void AddFriend(KtControlBarFace* bar, PfWindow* companion, int id, std::uint32_t style);
    int GetControlID() const { return m_id; }
    int GetControlIcon() const { return m_icon; }
    std::string GetControlLabel() const { return m_label; }
    std::uint32_t GetControlState() const { return m_state; }
    std::uint32_t GetControlStyle() const { return m_style; }
    int GetControlType() const { return m_type; }
    void SetControlStyle(std::uint32_t style) { m_style = style; }
    CRect GetControlRect() const { return CRect(m_x, m_y, m_x + m_width, m_y + m_height); }
    virtual bool IsMouseOver();
    void SetIcon(int icon);
    void SetUserRect(const CRect& rect);
    void SetAsDefault(int on);
    // The label the host loads, whole.
    void SetControlLabel(const std::string& label);
    KtControlBarFace* GetOwnerBar() const { return m_ownerBar; }
    PfWindow* GetCompanion() const { return m_companion; }
    int GetDropperImage() const { return m_dropperImage; }
    const CRect& GetUserRect() const { return m_userRect; }
    const CRect& GetDropDownRect() const { return m_dropDownRect; }
    const CRect& GetDropperRect() const { return m_dropperRect; }
    const CRect& GetContentRect() const { return m_contentRect; }

    // ---- The window's messages, as the window layer turns them in ----
    // Members handle a message in their override and call the base's as the
    // default handling.
    virtual void OnSize();
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual void OnLButtonDown(const CPoint& point);
    virtual void OnLButtonUp(const CPoint& /*point*/) {}
    virtual void OnLButtonDblClk(const CPoint& point);
    virtual void OnRButtonDown(const CPoint& point);
    virtual void OnRButtonDblClk(const CPoint& point);
    // Answers 4 (no activation, eaten) when it showed the context help.
    virtual int OnMouseActivate();
    // True when the context help mode took the cursor.
    virtual bool OnSetCursor();
    virtual void OnMouseMove(const CPoint& point, const KtCtlInput& input);
    virtual void OnMouseLeave();
    virtual unsigned OnGetDlgCode();
    virtual void OnContextMenu();
    // True when the character was handled (Tab, Return in a bar).
    virtual bool OnChar(unsigned character, const KtCtlInput& input);
    // Key codes as the window system numbers them (0x0D Return).
    virtual void OnKeyDown(unsigned key);
    virtual void OnEnable(bool enabled);
    virtual void OnCaptureChanged();
    // A timer of the control's window (the members' own ids).
    virtual void OnTimer(unsigned /*id*/) {}
    // The painting of the window: the base painting, which members call
    // from their own.
    virtual void OnPaint(PfDrawTarget& dc);
    // The press and release pattern of the clickable members: the press
    // (state, capture, focus, repaint); the release, true when it hit the
    // control and the member acts.
    void PressBegin();
    bool PressEnd(const CPoint& point);

    // ---- Kept for the landed entity controls ----
    int GetControlId() const { return m_id; }
    std::int32_t GetIcon() const { return m_icon; }
    std::uint32_t GetState() const { return m_state; }
    void SetStateFlags(std::uint32_t flags, bool on) { on ? SetState(flags) : ClearState(flags); }
    virtual std::uint32_t GetStyleWord() const { return m_style; }
    // The edit bar the control edits through: the one set, else the bar it
    // sits on (null: none).
    KtControlBarFace* GetBar() const { return m_editBar ? m_editBar : m_ownerBar; }
    void SetBar(KtControlBarFace* bar) { m_editBar = bar; }
    void Enable(bool on) { on ? ClearState(kCtlStateDisabled) : SetState(kCtlStateDisabled); }
    bool IsEnabled() const { return (m_state & kCtlStateDisabled) == 0; }
    // The control's window (the body's once it has one).
    void* GetWindow() const;
    void SetWindow(void* window) { m_window = window; }
    // The drop-down list open on the control (borrowed; it deletes itself
    // and clears this when it closes), none when closed.
    KtCombo* GetDropList() const { return m_dropList; }
    void SetDropList(KtCombo* list) { m_dropList = list; }
    // Gives the control's window the keyboard focus.
    virtual void SetFocus();
    // Paints the control's face again (its state changed).
    virtual void Repaint() { Invalidate(false); }
    // Asks that the mouse leaving the control be reported.
    virtual void TrackHover();

    KtCtlBody* Body() const { return m_body.get(); }

    // ---- The members' tools ----
    void SetState(std::uint32_t bits) { m_state |= bits; }
    void ClearState(std::uint32_t bits) { m_state &= ~bits; }
    bool IsState(std::uint32_t bits) const { return (m_state & bits) != 0; }
    bool InDialog() const { return m_ownerBar == nullptr; }
    void SendNotify(unsigned code);
    void DrawBorder(PfDrawTarget& dc, const CRect& rect, std::uint32_t flags);
    void DrawDropDown(PfDrawTarget& dc, const CRect& rect, int separator);
    void Invalidate(bool erase);
    void SetTimer(unsigned id, int milliseconds);
    void KillTimer(unsigned id);
    // The base rectangle of layout and frame: the client rectangle, or for a
    // tool-box control its own width and height.
    CRect BaseRect() const;
    void SetContentRects(const CRect& content, const CRect& dropDown, const CRect& dropper);
    void SetSize(int width, int height) { m_width = width, m_height = height; }

private:
    // Fields, in their order.
    KtControlBarFace* m_ownerBar = nullptr;
    PfWindow* m_companion = nullptr;
    int m_id;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    int m_type;
    std::uint32_t m_style = 0;
    std::uint32_t m_state = 0;
    int m_icon = 0;
    int m_dropperImage = kCtlDropperCommand;
    std::string m_label;
    CRect m_userRect{0, 12, 16, 16};
    CRect m_dropDownRect, m_dropperRect, m_contentRect;
    int m_radio = 0;

    // What the landed entity controls and the drop-down lists keep.
    KtControlBarFace* m_editBar = nullptr;
    void* m_window = nullptr;
    KtCombo* m_dropList = nullptr;
    std::unique_ptr<KtCtlBody> m_body;
};
