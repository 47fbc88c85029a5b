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
    // Paints set's current tool over the button background.
    virtual void PaintButton(PfDrawTarget& dc, int set);
    virtual void ButtonPrePaint(PfDrawTarget& dc, int set, const PfRect& rect);
    virtual void ButtonPostPaint(PfDrawTarget& dc, int set, const PfRect& rect);
    // A left press and release over the same set.
    virtual void OnButtonPressed(int set, int tool);
    virtual void OnButtonReleased(int set, int tool);
    virtual void OnButtonTip(int set, int tool, const PfRect& rect);
    virtual void OnButtonTip(int set);
    virtual void ToolSelected(int set, int tool);
    virtual void ToolPopAcross(int set);
    virtual int ToolPop_FindButton(int x, int y);
    virtual void UpdateDCClipping(PfDrawTarget& dc);
    // New image size (0: keep): reloads the images, writes "Columns",
    // lays the bar out again. persist has no effect.
    virtual void ToolResize(int imageSize, bool persist);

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

private:
    bool LoadImage(KtTool& tool);
    bool ValidSet(int set) const;
    void ReleaseSets();
    KtCtl* FindControlOfKind(int id, int kind);
    std::vector<int> SetWidths();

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
    int m_mouseSet = kToolNone; // the set a left press went down on
};

// Paints a button image (a packed device-independent bitmap of 8, 24 or 32
// bits) with its top-left corner at (x, y), leaving out its pixels of the
// key colour (silver) so the button face shows through; a disabled tool is
// painted greyed. False for an image it cannot read.
bool KtPaintButtonImage(PfDrawTarget& dc, const std::vector<uint8_t>& image, int x, int y, bool disabled);
