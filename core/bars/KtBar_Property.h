#pragma once
// The property bar: a fixed row of controls for the current layer, pen and
// fill. It shows the active drawing's current properties and gives a value
// chosen on it to the selected entities (core/bars/CAD_PropBarApply.h). Of
// the fill controls only those of the current fill method show; they take
// turns at two places of the row.
//
// A control reports a choice to the bar with its command id and the whole
// value: by OnValueCommand, or through the bar's window as a toolkit
// command event (wxEVT_BUTTON with the command as its id and the value as
// its integer), which keeps By-Layer (-1) and By-Symbol (-2) as they are.
#include <cstdint>

#include "core/bars/KtBar_Control.h"
#include "core/entities/KtCtl.h"

class KtDwg;

inline constexpr int kPropertyBarIndex = 3;
inline constexpr int kPropertyBarCapacity = 32;
inline constexpr int kPropertyBarDockX = -2;
inline constexpr int kPropertyBarDockY = 100;
// The application flags the bar reads: it starts hidden; it has no layer
// controls; it has no pen and fill controls.
inline constexpr uint32_t kAppFlagPropBarHidden = 0x800;
inline constexpr uint32_t kAppFlagNoLayerControls = 0x200000;
inline constexpr uint32_t kAppFlagNoPenControls = 0x400000;
// The commands the bar sends on to the main window (the layers, pens and
// colours sheet; 355 on its layer page).
inline constexpr int kCmdPropSheet = 215;
inline constexpr int kCmdPropSheetPens = 353;
inline constexpr int kCmdPropSheetLayers = 355;
// Command ids with any of these bits are no property commands.
inline constexpr uint32_t kPropBarForeignBits = 0xF000;

// The property bar's controls.
inline constexpr int kCtlPropLayerOptions = 2968;
inline constexpr int kCtlPropLayer = 2676;
inline constexpr int kCtlPropColor = 2674;
inline constexpr int kCtlPropStyle = 2679;
inline constexpr int kCtlPropWidth = 2680;
inline constexpr int kCtlPropPattern = 2677;
inline constexpr int kCtlPropNone = 3021;
inline constexpr int kCtlPropSolid = 2678;
inline constexpr int kCtlPropHatch = 2675;
inline constexpr int kCtlPropGradient = 3274;
inline constexpr int kCtlPropHatchScale = 2859;
inline constexpr int kCtlPropGradientType = 2861;

class KtBar_Property : public KtBar_Control {
public:
    // One row of the bar's control table: the control, its layout style and
    // whether it belongs to the layer group (else to the pen and fill group).
    struct Row {
        int id;
        uint32_t layout;
        bool layerGroup;
    };
    // The table in bar order. The colour control's layout is 0x80 only
    // when the layer control is on the bar (see LayoutOf).
    static constexpr int kRows = 12;
    static const Row kTable[kRows];

    KtBar_Property();
    ~KtBar_Property() override;

    // The bar of the program (null before its Create and after it went).
    static KtBar_Property* Global();
    // The index on the bar of a control of the table (kBarNoControl when it
    // is not on the bar), as found when the controls were added.
    int RememberedIndex(int controlId) const;
    // That control itself; null when it is not on the bar.
    KtCtl* RememberedControl(int controlId) const;

    // ---- The control bar's, overridden ----
    // With application flag 0x800 the bar starts hidden. Docks at the top or
    // the bottom; adds the controls of the table that the application flags
    // keep; 1, or 0 when the window cannot be made.
    int Create(wxWindow* parent, uint32_t style, uint32_t dockStyle) override;
    // Only as long as its controls; as high as the bars.
    KtBarSize CalcDynamicLayout(int length, uint32_t mode) override;
    void UpdateDrawing(KtDwg* drawing) override;
    // Enabling leaves the none control (3021) disabled.
    bool EnableAllControls(bool enable) override;
    // The command in the low word, the value in the high word (a 16-bit
    // value, its sign kept).
    bool OnCommand(uint32_t wParam, intptr_t lParam) override;
    // A control's choice with the whole value: true when the bar took it.
    bool OnValueCommand(int commandId, int value);

    // ---- The window's messages ----
    void OnSize(bool minimized);
    void OnBarSize() override { OnSize(false); }
    void OnSetFocus();
    void PaintClient(wxDC& dc, const wxRect& inside) override;

protected:
    // The application flags (KtApp::AppFlags) and state word; tests take
    // their place.
    virtual uint32_t ApplicationFlags() const;
    virtual uint32_t ApplicationState() const;
    // The active drawing (null: none).
    virtual KtDwg* ActiveDrawing() const;
    // Sends command unchanged to the main window.
    virtual void PostToMainWindow(int command);

private:
    // The layout style of a table row on this bar.
    uint32_t LayoutOf(const Row& row, bool layerControlPresent) const;
    void RememberIndexes();
};

// Shows the fill controls of fill method on bar (without activation) and
// hides the others; each is repainted at once. Nothing without a bar.
void CAD_PropBarShowFillControls(KtBar_Property* bar, int method);
// Whether the fill table shows control for method.
bool KtPropBarFillShows(int method, int controlId);
