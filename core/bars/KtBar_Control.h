#pragma once
// The bar of property controls: one row of controls across the main frame,
// filled by the active command with its control set (or kept fixed by the
// property bar). The bar lays the row out, lets controls stretch or shrink
// to fit, shows their tips, passes commands to the control that has the
// focus and broadcasts drawing, table and state changes to every control.
// The edit bar, the menu bar and the property bar derive from it.
//
// It is what the lower folders reach as KtControlBarFace (core/entities).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/bars/KtBar.h"
#include "core/entities/KtControlBarFace.h"

class KtCtl;
class wxDC;
class wxRect;

// ---- The layout bits the bar reads from a control's style -------------------------
inline constexpr std::uint32_t kBarCtlEntity = 0x0002;  // acts on the edit bar's entity
inline constexpr std::uint32_t kBarCtlNoTip = 0x0004;   // the bar shows no tip for it
inline constexpr std::uint32_t kBarCtlStretch = 0x0010; // takes a share of spare width
inline constexpr std::uint32_t kBarCtlShrink = 0x0020;  // gives up a share of a long row
inline constexpr std::uint32_t kBarCtlSameX = 0x0040;   // the next control starts at the same x
inline constexpr std::uint32_t kBarCtlGap = 0x0080;     // a gap precedes the control
inline constexpr int kBarCtlGapWidth = 6;

// The slots of a set.
inline constexpr int kBarControlSlots = 32;
// The room kept at the row's right end, and beside the landscape programs'
// "Edit Bar" caption.
inline constexpr int kBarRowRightRoom = 14;
inline constexpr int kBarCaptionRoom = 12;
// The active command's flag: it owns the control set on the bar.
inline constexpr std::uint32_t kCmdFlagOwnsControlSet = 0x10;
// Characters of a replacing control's label.
inline constexpr int kBarReplaceLabelChars = 32;
// The setting that switches the tips on.
inline constexpr int kBarSettingDisplayToolTips = 137;
// The mouse buttons of a move (MK_LBUTTON, MK_RBUTTON, MK_MBUTTON).
inline constexpr std::uint32_t kBarMouseLeft = 0x0001;
inline constexpr std::uint32_t kBarMouseRight = 0x0002;
inline constexpr std::uint32_t kBarMouseMiddle = 0x0010;

// Makes the window of a control in a bar (the controls' window folder
// installs its maker at start-up): false when no window was made.
using KtBarCtlWindowMaker = bool (*)(KtCtl& control, wxWindow* barWindow, KtControlBarFace* bar,
                                     std::uint32_t style);
KtBarCtlWindowMaker KtSetBarCtlWindowMaker(KtBarCtlWindowMaker maker);
KtBarCtlWindowMaker KtGetBarCtlWindowMaker();

class KtBar_Control : public KtBar, public KtControlBarFace {
public:
    KtBar_Control(const char* section, int barIndex);
    ~KtBar_Control() override;

    // ---- New operations, in their order ----
    int GetCommand() const override { return m_command; }
    int GetControlCount() const override { return m_count; }
    int GetCurrentControl() const override { return m_current; }
    int GetCurrentControlID() const override { return m_currentId; }
    bool BeginControlSet(int commandId) override;
    bool AddControl(int id, unsigned style, bool atFront) override;
    bool AddCommand(int id, unsigned style, bool atFront) override;
    bool AddMessage(int id, unsigned style, bool atFront) override;
    bool ReplaceControl(int oldId, int newId, unsigned style) override;
    bool EndControlSet() override;
    bool InitAllControls() override;
    bool EnableAllControls(bool enable) override;
    bool ShowHideAllControls(bool show) override;
    bool SizeAllControls() override;
    bool ResizeAllControls(int shrink) override;
    bool SetActiveAllControls() override;
    bool KillActiveAllControls() override;
    bool DestroyControls() override;
    bool EnableControl(int id, bool enable) override;
    int NextControl(bool backwards) override;
    bool PositionAllControls(int* right) override;
    bool SetFocusToControl(int id) override;
    void NotifyOfChange() override;
    int FindControl(void* window) const override;
    int FindControl(int id) const override;
    void CheckRadioButton(int /*id*/, int /*value*/) override {}

    // ---- The base's, overridden ----
    int Create(wxWindow* parent, uint32_t style, uint32_t dockStyle) override;
    KtBarSize CalcDynamicLayout(int length, uint32_t mode) override;
    bool OnCommand(uint32_t wParam, intptr_t lParam) override;
    bool UpdateState(unsigned flags) override;
    void OnTableChange(int table, int row, KtDwg* drawing) override;
    void WriteSize() override;
    KtCtl* FindPicture(int id) override;
    KtCtl* FindMessage(int id) override;
    KtCtl* FindCommand(int id) override;
    KtCtl* FindColor(int id) override;
    KtCtl* FindMenu(int id) override;
    KtCtl* FindCheckBox(int id) override;
    KtCtl* FindData(int id) override;
    KtCtl* FindTable(int id) override;
    KtCtl* FindDateTime(int id) override;
    KtCtl* FindAnimation(int id) override;
    bool IsControlBar() override { return true; }
    bool AppendContextMenu(unsigned flags) override { return KtBar::AppendContextMenu(flags); }

    // ---- What the controls and the command stack ask of it ----
    void SetCurrentControl(int index) override { m_current = index; }
    void SetCurrentControlID(int id) override { m_currentId = id; }
    void SetMessageText(int id, const std::string& text) override;
    void* GetBarWindow() const override;
    void DisplayCommandControls(KtCmd& command) override;
    KtControlSet TakeControls() override;
    void GiveControls(KtControlSet set, int count, int current) override;

    // ---- The window's input (WM_MOUSEMOVE): the point in the bar's
    // window, the buttons held (kBarMouse...), the point on the screen ----
    // The tips, then the base's handling (its sizing drags).
    void OnMouseMove(PfPoint client, std::uint32_t buttons, PfPoint screen);
    // The tips alone (the window has given the base its move already).
    void TipAt(PfPoint client, std::uint32_t buttons);
    // The client painting of the bar's window (nothing here).
    virtual void PaintClient(wxDC& /*dc*/, const wxRect& /*inside*/) {}
    // The bar's window changed its size.
    virtual void OnBarSize() {}

    // ---- The fields ----
    // The control in slot index (null: none or out of range).
    KtCtl* GetControl(int index) const;
    int GetCapacity() const { return m_capacity; }
    int GetColumns() const { return m_columns; }
    const KtBarInsets& GetMargins() const { return m_margins; }

protected:
    // How many controls the add operations accept (at most 32).
    void SetCapacity(int capacity);
    KtBarWindow* MakeWindow(wxWindow* parent, uint32_t style, int id) override;

    // What the bar makes and asks of the application; tests take their
    // place. A new control of id (the application's; null: none).
    virtual KtCtl* MakeControl(int id);
    // A command (message) control for id.
    virtual KtCtl* MakeCommandControl(int id);
    virtual KtCtl* MakeMessageControl(int id);
    // Makes the control's window in the bar, with id as the control's id;
    // false when none was made.
    virtual bool CreateControlWindow(KtCtl& control, int id);
    // A command's text of a kind (1 the menu text, 3 the tip), whole;
    // empty when there is none.
    virtual std::string CommandText(int id, int kind);
    // The client rectangle of the bar's window.
    virtual PfRect ClientRect() const;
    // The width of text in the bar font on the parent window (0 when it
    // cannot be measured).
    virtual int MeasureBarText(const std::string& text) const;
    // The application's program-kind flags.
    virtual std::uint32_t ProgramFlags() const;
    // The main frame's width (0: no frame) and the sizing frame's width.
    virtual int FrameWidth() const;
    virtual int SizingFrameWidth() const;
    // Repaints the bar (erasing).
    virtual void RepaintBar();
    // The tips: on (setting 137); hides the tip; schedules control's tip.
    virtual bool TipsOn() const;
    virtual void HideTip();
    virtual void ShowControlTip(KtCtl& control);

private:
    // Hides the control, destroys its window and deletes it.
    static void Discard(std::unique_ptr<KtCtl>& control);
    // Puts control in at the front or the end; false when it cannot.
    void Insert(std::unique_ptr<KtCtl> control, bool atFront);
    // The control of a kind with that id, initialised.
    KtCtl* FindOfType(int id, int type) const;
    bool AddMade(KtCtl* made, int id, unsigned style, bool atFront, int kind);

    // Fields, in their order.
    std::array<std::unique_ptr<KtCtl>, kBarControlSlots> m_controls{};
    int m_current = kBarNoControl;
    int m_currentId = 0;
    int m_count = 0;
    int m_command = 0;
    int m_capacity = 0;
    int m_columns = 2;
    KtBarInsets m_margins{3, 3, 3, 3};
};
