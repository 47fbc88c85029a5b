#pragma once
// A toolbox bar: a dockable bar of command buttons grouped into tool sets.
// A set shows one button (its current tool) or holds a control. The sets come
// from a built-in definition list or from a toolbox file; the toolbar editor
// changes them through the editing operations. The model (sets, file,
// layouts, editing) is toolkit-free; the bar's window paints and presses the
// buttons (KtBar_ToolWx).
#include <cstdint>
#include <string>
#include <vector>

#include "core/bars/KtBar.h"
#include "core/bars/KtToolBar.h"
#include "core/util/KtStatus.h"

class PfDrawTarget;
class PfWindow;

// InsertSet's refusal of an index of kMaxToolSets or more: no message text,
// an error box.
inline constexpr KtStatus kToolStatusSetIndex = 0x00009820;
// Editing out of range (a set, position or count the bar does not have):
// the same error box; nothing changes.
inline constexpr KtStatus kToolStatusBadIndex = 0x00009820;

// The image size of setting 47 ButtonSize: 0 gives 16 pixels, 3 gives 32,
// 5 gives 48, any other value 24.
int KtToolImageSize(int buttonSizeSetting);
// Width and height of a toolbox button: the image size of setting 47 plus
// the metrics' button border in each direction.
void CAD_BarsButtonSize(int& width, int& height);

// ToolHitTest's answers besides a set index: the back-scroll and
// forward-scroll arrows of a docked bar in overflow, and nothing.
inline constexpr int kToolHitBack = -1;
inline constexpr int kToolHitForward = -2;
inline constexpr int kToolHitNothing = -4;

// The bar window's timers: press-and-hold, and the scroll repeats back and
// forward (the first step after 500 ms, then every 100 ms).
inline constexpr int kToolTimerPress = 987;
inline constexpr int kToolTimerBack = 988;
inline constexpr int kToolTimerForward = 989;
inline constexpr int kToolScrollFirstMs = 500;
inline constexpr int kToolScrollRepeatMs = 100;

// How a tool was chosen (ToolSelected): its set's button released over
// itself, or picked from the pop-across row.
inline constexpr int kToolHowButton = 2;
inline constexpr int kToolHowPopAcross = 4;

// PaintButton's looks.
inline constexpr int kToolLookNormal = 0;
inline constexpr int kToolLookPushed = 1;
inline constexpr int kToolLookRaised = 2;

// The colour a button's image is painted on.
enum class KtToolImageGround { None, Pressed50, Mix90, Hot75, LightFace };

// How one button paints: its background's flags (CAD_DrawButtonFace in the
// flat look, CAD_DrawButtonFrame in the classic), the image's DibPaint bits
// and ground, the image's offset, and whether a lifted second image and the
// corner mark of a set of several tools are drawn.
struct KtToolButtonPaint {
    bool disabled = false, hot = false, pressed = false, pushed = false;
    unsigned face = 0;
    uint32_t image = 0;
    KtToolImageGround ground = KtToolImageGround::None;
    int offset = 0;
    bool lifted = false;
    bool cornerMark = false;
};
// What decides a button's paint.
struct KtToolButtonState {
    bool flatLook = true;
    bool flatMenus = false;
    bool builtInImage = true;
    bool disabled = false;
    bool hotSet = false;     // the set is the bar's hot set
    bool pushed = false;     // look 1
    bool pressed = false;    // look 0 and pressed (CAD_ToolPressedState or the pressed set)
    int tools = 1;           // the set's tool count
};
KtToolButtonPaint KtToolButtonLook(const KtToolButtonState& state);
// One cell of the pop-across row: pressed when CAD_ToolPressedState says 1.
KtToolButtonPaint KtToolPopCellLook(bool flatMenus, bool builtInImage, bool disabled, bool pressed);

// Where the pop-across row goes for count tools of width x height buttons
// whose button's corner is point (screen), on a screen of area: one button
// right of the point, or left of it by the row's width and a button when it
// would pass the screen's right edge; 2 pixels above the point. A row that
// would still leave the screen is kept on it (its left or top edge at the
// screen's, when it is larger than the screen).
PfRect KtToolPopAcrossRect(PfPoint point, int count, int width, int height, bool flatLook, const PfRect& area);

// What the press needs of the bar's window beyond what every bar's window
// gives: its timers, the mouse capture, screen coordinates and the
// pop-across row's window (a borderless pop-up shown without activation).
class KtToolPressHost {
public:
    virtual ~KtToolPressHost() = default;
    virtual void StartTimer(int id, int ms) = 0;
    virtual void StopTimer(int id) = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    // A client point of the bar on the screen.
    virtual PfPoint ClientToScreen(PfPoint client) = 0;
    // The screen area that holds point.
    virtual PfRect ScreenArea(PfPoint point) = 0;
    // The pop-across window at rect (screen), made on first use, hidden.
    virtual void PlacePopAcross(const PfRect& rect) = 0;
    virtual void ShowPopAcross(bool show) = 0;
    virtual void RepaintPopAcross() = 0;
    // A floating bar's frame comes to the top without activation.
    virtual void RaiseFloatingFrame() {}
};

// What a layout needs to know of its bar.
struct KtToolLayoutParams {
    bool floating = false;
    bool vertical = false; // docked at the left or right
    bool variable = true;  // variable layout (separators, controls, flow)
    bool overflow = false;
    int firstVisible = 0;
    int clientLength = 0;  // docked: the client length along the bar
    int floatingWidth = 0; // floating: the width, margins included
    int columns = 1;       // floating without variable layout
    int buttonWidth = 0, buttonHeight = 0;
    int marginLeft = 2, marginTop = 2, marginRight = 2, marginBottom = 2;
};

// Where one set lies; shown false for a set the docked bar does not reach.
struct KtToolCell {
    PfRect rect;
    bool shown = false;
};

// The cells of sets, laid out by params; widths[i] is set i's width along a
// horizontal bar (the button width, or a control's width).
std::vector<KtToolCell> KtToolLayoutCells(const std::vector<KtToolSet>& sets, const std::vector<int>& widths,
    const KtToolLayoutParams& params);
// The floating flow layout's size (widest row, rows, margins included) for
// the available floating width.
void KtToolFlowSize(const std::vector<KtToolSet>& sets, const std::vector<int>& widths,
    const KtToolLayoutParams& params, int& width, int& height);

class KtBar_Tool : public KtBar {
public:
    // Builds the bar with its starting dock: bar 1 at the top; bar 13 (the
    // main toolbox) at the left 28 wide, or at the top at offset 300 on a
    // screen at most 640 pixels wide; any other floating, returning to the
    // right.
    KtBar_Tool(const char* section, int barIndex, const char* displayName);
    ~KtBar_Tool() override;

    // ---- Toolbox operations (in slot order) -------------------------------
    virtual void ForceRecalcSize();
    virtual KtToolBar* GetToolBarPtr();
    // Builds the sets from a definition ending with id 0; false for null.
    virtual bool SetToolbox(const KtToolBarDef* definition);
    // Writes "File"; true.
    virtual bool WriteFile();
    // The set under a client point (kToolNone: none); tool gets its
    // current position.
    virtual int ToolHitTest(int x, int y, int* tool);
    virtual int GetCtlCount();
    virtual bool IsReadOnly();
    virtual void InvalidateButton(int set);
    // The client rectangle of set; false for a set that is not shown.
    virtual bool GetButtonRect(int set, PfRect& rect);
    virtual int GetButtonWidth(int set);
    // The bar was moved to rect (in its dock row's coordinates) by the frame
    // or the user: fits it into its dock row (see DockRowLength).
    virtual void PosChanged(PfRect& rect);
    virtual void NotifyOfChange();
    virtual bool WriteToolbox();
    virtual bool ReadToolbox(const char* fileName);
    virtual void ClearToolbox();
    virtual KtStatus InsertTool(int set, int position, int command);
    virtual KtStatus AppendTools(int set, const int* commands, int n);
    virtual KtStatus DeleteSet(int set);
    virtual KtStatus DeleteTool(int set, int position);
    virtual KtStatus InsertSet(int index);
    virtual KtStatus MoveSet(int from, int to);
    virtual KtStatus MoveTool(int set, int from, int to);
    // Copies the command ids of set into ids (room for count); count gets
    // the number copied. False for a set the bar does not have.
    virtual bool CopyTools(int set, int* ids, int& count);
    virtual void CountTools(int& sets, int& tools);
    virtual KtStatus RemoveEmptySets(PfWindow* owner);
    virtual void PositionControls();
    virtual KtCtl* FindControl(int id);
    // Paints the buttons of every shown set, separators, the margins and,
    // in overflow, the scroll arrows.
    virtual void PaintBar(PfDrawTarget& dc);
    // Paints set's current tool in look over the button background.
    virtual void PaintButton(PfDrawTarget& dc, int set, const PfRect& rect, int look);
    // The same at the set's place in look 0.
    void PaintButton(PfDrawTarget& dc, int set);
    // Hooks before and after the buttons are painted; nothing here.
    virtual void ButtonPrePaint(PfDrawTarget& dc);
    virtual void ButtonPostPaint(PfDrawTarget& dc);
    // Starts a press of set: true.
    virtual bool OnButtonPressed(int set, PfPoint point);
    virtual void OnButtonReleased(int set, PfPoint point);
    virtual void OnButtonTip(int set, int tool, const PfRect& rect);
    virtual void OnButtonTip(int set);
    // tool (a position in the pressed set) was chosen, how kToolHowButton
    // or kToolHowPopAcross.
    virtual void ToolSelected(int tool, int how);
    // Places the pop-across row of count tools at point (client).
    virtual void ToolPopAcross(PfPoint point, int count);
    // The tool under a client point of the pop-across row; false past the
    // last tool.
    virtual bool ToolPop_FindButton(PfPoint point, int& tool);
    virtual void UpdateDCClipping(PfDrawTarget& dc);
    // New image size (0: keep): reloads the images, writes "Columns",
    // lays the bar out again. persist has no effect.
    virtual void ToolResize(int imageSize, bool persist);

    // ---- The mouse, as the bar's window hands it on (client points) -------
    void OnLButtonDown(PfPoint point);
    void OnMouseMove(PfPoint point);
    void OnLButtonUp(PfPoint point);
    // The modifier keys of the release OnLButtonUp is handed next
    // (KtApp::kCommandKeyCtrl, kCommandKeyShift): the chosen tool's command
    // is posted with them.
    void SetReleaseKeys(uint32_t keys) { m_releaseKeys = keys; }
    void OnMouseLeave();
    // The wheel turned notches (positive backwards) over the bar: a docked
    // bar in overflow scrolls by the desktop's lines per notch (3 when it
    // does not say, linesPerNotch 0) for each; true when it scrolled.
    bool OnMouseWheel(int notches, int linesPerNotch);
    virtual void OnTimer(int id);
    // The mouse capture went elsewhere; false when the bar held none of its
    // own (the base bar's).
    bool OnPressCaptureLost();
    // The pop-across window painted its row.
    void PopAcrossPainted() { m_popShown = true; }
    // Paints the pop-across row of the pressed set into dc, from (0, 0).
    void PaintPopAcross(PfDrawTarget& dc);
    void SetPressHost(KtToolPressHost* host) { m_host = host; }
    // The press-and-hold delay from the desktop's double-click time (ms);
    // a time not above 0 keeps the delay.
    void SetDoubleClickTime(int ms);

    // ---- Overrides of the bar --------------------------------------------
    int Create(wxWindow* parent, uint32_t style, uint32_t dockStyle) override;
    KtBarSize CalcDynamicLayout(int length, uint32_t mode) override;
    bool OnCommand(uint32_t wParam, intptr_t lParam) override;
    bool IsToolBar() override { return true; }
    bool AllowToolbarEdit() override { return true; }
    void ReadSize() override;
    void WriteSize() override;
    // The base's, and a stored "MRUWidth" becomes the floating width.
    bool ReadPosition() override;
    bool UpdateState(unsigned flags) override;
    // Another drawing is active, or none: the controls show its values.
    void UpdateDrawing(KtDwg* drawing) override;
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

    // ---- Accessors --------------------------------------------------------
    int GetImageSize() const { return m_imageSize; }
    int GetButtonWidthPx() const { return m_buttonWidth; }
    int GetButtonHeightPx() const { return m_buttonHeight; }
    int GetColumns() const { return m_columns; }
    int GetFirstVisible() const { return m_firstVisible; }
    bool IsOverflow() const { return m_overflow; }
    bool IsVariableLayout() const { return m_variable; }
    void SetVariableLayout(bool on) { m_variable = on; }
    int GetFloatingWidth() const { return m_floatWidth; }
    // The press-and-hold delay in milliseconds.
    int GetPressDelay() const { return m_pressDelay; }
    // The layout of the bar as it stands.
    KtToolLayoutParams LayoutParams();
    // The press state as it stands.
    bool IsPressing() const { return m_pressed; }
    bool IsTracking() const { return m_tracking; }
    bool IsInside() const { return m_inside; }
    int GetHeldSet() const { return m_heldSet; }
    int GetPoppedTool() const { return m_poppedTool; }
    int GetHotSet() const { return m_hotSet; }
    int GetScrollTimer() const { return m_scrollTimer; }
    bool IsPopAcrossShown() const { return m_popShown; }
    // The pop-across row's place on the screen (empty before the first).
    PfRect GetPopAcrossRect() const { return m_popRect; }
    // The client size of the bar's window, as the window tells it.
    void SetClientSize(int width, int height);
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }

protected:
    // The toolkit's windows give a toolbox its own window (KtBar_ToolWx).
    KtBarWindow* MakeWindow(wxWindow* parent, uint32_t style, int id) override;
    // The length of the dock row the bar lies in (0: unknown, nothing to fit).
    virtual int DockRowLength() { return Window() ? Window()->DockBarLength() : 0; }
    // Asks the frame for a new layout of the dock the bar lies in.
    virtual void RecalcDockLayout() {}
    // A control's window parent (the bar's toolkit window); null without one.
    virtual void* ControlParent() { return GetWindowHandle(); }
    // Bars of their own kind of button size them themselves.
    void SetButtonSize(int width, int height)
    {
        m_buttonWidth = width;
        m_buttonHeight = height;
    }
    void SetReadOnly(bool on) { m_readOnly = on; }
    KtToolPressHost* PressHost() const { return m_host; }

private:
    bool LoadImage(KtTool& tool);
    bool ValidSet(int set) const;
    void ReleaseSets();
    KtCtl* FindControlOfKind(int id, int kind);
    std::vector<int> SetWidths();
    // The bar laid out again when its sets' widths differ from widths.
    void LayOutAgainIfWider(const std::vector<int>& widths);

    KtToolBar m_toolbar;
    int m_marginLeft = 2, m_marginTop = 2, m_marginRight = 2, m_marginBottom = 2;
    int m_imageSize = 24;
    int m_buttonWidth = 30, m_buttonHeight = 30;
    int m_columns = 1;
    int m_firstVisible = 0;
    bool m_variable = true;
    bool m_readOnly = false;
    bool m_overflow = false;
    int m_floatWidth = 0; // remembered floating width (0: none yet)
    int m_clientWidth = 0, m_clientHeight = 0;
    int m_pressDelay = 200;
    // The press: timer 987 running, a button or arrow holds the capture, a
    // set's button is held, the cursor is over it.
    bool m_pressTimer = false;
    bool m_pressed = false;
    bool m_tracking = false;
    bool m_inside = false;
    int m_heldSet = kToolNone;
    int m_poppedTool = -1;
    uint32_t m_releaseKeys = 0;
    bool m_popShown = false;
    int m_scrollTimer = 0;
    int m_hotSet = kToolNone;
    PfRect m_popRect{};
    KtToolPressHost* m_host = nullptr;

    bool InputBlocked() const;
    bool ModalRunning() const;
    void RepaintSet(int set, int look);
    int HeldLook(int set) const;
    void ScrollBy(int sets);
    bool CanScrollBack() const { return m_firstVisible > 0; }
    bool CanScrollForward();
    int LastSet() const { return GetCtlCountConst() - 1; }
    int GetCtlCountConst() const { return static_cast<int>(m_toolbar.sets.size()); }
};

// The bar holding the pop-across window now (null: none).
KtBar_Tool* KtToolPopAcrossOwner();
// bar goes: it owns the pop-across window no more.
void KtToolPopAcrossRelease(KtBar_Tool* bar);

// Paints a button image (a packed device-independent bitmap of 8, 24 or 32
// bits) with its top-left corner at (x, y), leaving out its pixels of the
// key colour (silver) so the button face shows through; a disabled tool is
// painted greyed. False for an image it cannot read.
bool KtPaintButtonImage(PfDrawTarget& dc, const std::vector<uint8_t>& image, int x, int y, bool disabled);
