#pragma once
// The bar layer's answers to what the lower folders ask of the bars: the
// application's bar objects and collection (core/app/KtAppBars.h) and the
// main frame's bars (core/views/KtBars.h). Every drawing program installs
// them at start-up, through the drawing core's services.
#include "core/app/KtAppBars.h"
#include "core/views/KtBars.h"

class KtBars;

// The application's side: tool boxes made and filled on the main frame.
class KtBarsAppLayer : public KtAppBarLayer {
public:
    // A tool box for KtBarKind::Tool, the status bar, the view tool box, the
    // wizard bar, the user-button bar, the property, edit, menu and content
    // bars for theirs.
    KtBar* NewBar(const KtBarMaking& making) override;
    std::shared_ptr<KtBars> NewBars() override;
    bool CreateToolBox(KtBar* bar, const KtToolBarDef* definition, const std::string& path) override;
    void SetBarName(KtBar* bar, const std::string& name) override;
    void RemoveBar(KtBar* bar) override;
};

// The frame's side: the bars in their order, and the calls of the frame and
// the drawing windows handed to the application's collection.
class KtBarsFrame : public KtFrameBars {
public:
    // The frame's bars in their order (the status bar is the frame's own):
    // property bar, the planner's render bar, "Standard", edit bar, the
    // planner's timer bar, user buttons, content bar, "Snap",
    // "SnapLockState", bar 14, the application's own bars, its default bar,
    // its user bars; then the layout. A bar that cannot be made is removed
    // and the making fails.
    bool CreateBars(wxWindow* frame) override;
    // The status bar from the factory, its window the frame's status bar.
    bool CreateStatusBar(wxWindow* frame) override;
    void UpdateState(int phase) override;
    void UpdateDrawing(KtDwg* drawing) override;
    int BuildBarList(KtCmd* command, unsigned flags) override;
    bool Initialized() const override;
    void PositionsChanged() override;
    void DestroyBars() override;
    bool CreateViewToolBox(wxWindow* frame, const char* name, const KtToolBarDef* definition) override;
    void ActivateBar(int slot) override;
    void HideFloatingBar(int slot) override;
    void SelectTool(int id) override;
};

// The jump snap bar's built-in tool box: the jump method and its value.
const KtToolBarDef* KtJumpSnapBarDefinition();
// Whether jump snap is on for the active command (its button pressed).
bool KtJumpSnapIsOn();
// The jump snap bar shows when jump snap comes on and hides when it goes
// off; between the changes the user may show or hide it. What it did.
enum class KtJumpBarChange { None, Shown, Hidden };
KtJumpBarChange KtJumpSnapBarFollow(KtBar* bar, bool on, bool& wasOn);

// Installs both and the toolkit's bar windows; KtBarsRemove takes out
// those still installed.
void KtBarsInstall();
void KtBarsRemove();
