#pragma once
// The edit bar: the input bar of the active command. A command that needs
// values fills it with its control set; a command that edits one entity
// binds that entity to the bar and brackets each change made through the
// bar's controls in a transaction (modified mark, erase, undo step 90 ...
// regenerate, redraw, grips, the controls shown anew). The bar docks only
// at the top or the bottom; in the landscape programs it paints "Edit Bar"
// in green at its right end.
//
// The bar keeps no pointer to its entity between events: it keeps the
// entity's drawing and number and finds the entity again at each use, so
// that a delete or an undo in between leaves the bar without an entity.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/bars/KtBar_Control.h"
#include "core/entities/KtCtl.h"

class KtDbDrawing;
class KtDbEntity;
class KtDwg;
class PfDrawTarget;

// The edit bar's place in the collection, its capacity and dock point.
inline constexpr int kEditBarIndex = 4;
inline constexpr int kEditBarCapacity = 32;
inline constexpr int kEditBarDockX = -2;
inline constexpr int kEditBarDockY = 200;
// The caption's colour (RGB(0, 128, 0)) and its room at the right edge.
inline constexpr uint32_t kEditBarCaptionColour = 0x008000;
inline constexpr int kEditBarCaptionRight = 10;
// The bar style: sized dynamically, with tips and fly-by (the base takes
// the last two away); it docks at the top or the bottom only
// (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM).
inline constexpr uint32_t kCbrsSizeDynamic = 0x0004; // CBRS_SIZE_DYNAMIC
inline constexpr uint32_t kEditBarStyle = kCbrsSizeDynamic | kCbrsTooltips | kCbrsFlyBy;
static_assert(kEditBarStyle == 0x34);
// The undo step of a change made through the bar.
inline constexpr int kEditBarUndoStep = 90;

class KtBar_Edit : public KtBar_Control {
public:
    KtBar_Edit();
    ~KtBar_Edit() override;

    // ---- The edit bar's own operations, in their order ----
    void DisplayCommandControls(KtCmd& command) override;
    KtDbEntity* GetEntity() const override;
    void SetEntity(KtDbEntity* entity) override;
    // A null drawing is the active drawing.
    void BeginTransaction(KtDbEntity* entity, KtDbDrawing* drawing) override;
    void EndTransaction(KtDbEntity* entity, KtDbDrawing* drawing) override;

    // ---- The control bar's, overridden ----
    // Docks only at the top or the bottom.
    int Create(wxWindow* parent, uint32_t style, uint32_t dockStyle) override;
    bool BeginControlSet(int commandId) override;
    bool EndControlSet() override;
    void UpdateDrawing(KtDwg* drawing) override;
    bool OnCommand(uint32_t wParam, intptr_t lParam) override;
    bool IsEditBar() override { return true; }

    // A transparent input switches the visible, enabled controls off and
    // exactly those on again. Pairs nest: only the outermost pair switches,
    // so the bar ends as it was before the first.
    void DisableBarControls() override;
    void RestoreBarControls() override;
    // The depth of the pairs now open.
    int DisableDepth() const { return m_disableDepth; }

    // The command stack's hand-over. The entity the bar showed goes with
    // the set as its handle, which a delete or an undo before the command
    // resumes leaves finding nothing.
    KtControlSet TakeControls() override;
    void GiveControls(KtControlSet set, int count, int current) override;

    // ---- The window's messages ----
    // WM_SIZE: unless minimized the controls are laid out again.
    void OnSize(bool minimized);
    // WM_SETFOCUS: the focus goes on to the current control.
    void OnSetFocus();
    // WM_LBUTTONDOWN at client point; false when the click was taken here
    // (ignored, or a control's help shown), true when it goes on to the
    // base bar.
    bool OnLButtonDown(PfPoint client);
    // WM_PAINT: the face colour over client, and in the landscape programs
    // the caption right-aligned 10 pixels from the right.
    void Paint(PfDrawTarget& dc, const PfRect& client);
    void PaintClient(wxDC& dc, const wxRect& inside) override;
    void OnBarSize() override { OnSize(false); }

protected:
    // The application's state word (kAppState...), its help mode and the
    // help of a control; tests take their place.
    virtual uint32_t AppState() const;
    virtual bool HelpMode() const;
    virtual void ShowHelp(int controlId);
    // The active drawing (null: none).
    virtual KtDwg* ActiveDrawing() const;
    // The caption's text (string 10384).
    virtual std::string CaptionText() const;

private:
    // The entity's drawing and number, or the entity itself while it is in
    // no drawing (a command's own entity, which the command owns).
    KtDbDrawing* m_entityDrawing = nullptr;
    uint32_t m_entityUid = 0;
    KtDbEntity* m_unlisted = nullptr;
    // The open disable pairs, the count of controls when the outermost
    // began and which of them it disabled.
    int m_disableDepth = 0;
    int m_disabledCount = 0;
    std::array<bool, kBarControlSlots> m_disabled{};
};
