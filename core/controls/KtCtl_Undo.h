#pragma once
// The undo and redo controls of the bars: a button with the picture of the
// undo (redo) command that sends the command, and a drop arrow beside it
// that lists the steps to take back (redo) in a KtComboUndo.
#include <cstdint>

#include "core/bars/KtToolBar.h"
#include "core/entities/KtCtlTable.h"

// The control (and command) ids.
inline constexpr int kCtlIdUndo = 299;
inline constexpr int kCtlIdRedo = 298;
// A table control without a table: in a tool box, a split drop-down with
// its picture, no focus mark.
inline constexpr std::uint32_t kCtlUndoStyle = 0x1002D00;
// The notification code the button's command goes out with.
inline constexpr int kCtlUndoCommandCode = 3;
// The drop arrow's room beside the button.
inline constexpr int kCtlUndoArrowWidth = 11;

// The bar button's size for the ButtonSize setting (0: 16, 3: 32, 5: 48,
// any other: 24 pixels) with the bar's button margins.
tagSIZE KtCtlUndoButtonSize(int buttonSize);

class KtCtl_Undo : public KtCtlTable, public KtToolControl {
public:
    explicit KtCtl_Undo(int controlId = kCtlIdUndo);
    // A list still open reports to nobody once the control is gone.
    ~KtCtl_Undo() override;

    bool Init() override;
    // The arrow: the list of the steps.
    void DropDown() override;
    // The button: the command through the application's routing, then the
    // focus back to the drawing.
    void Apply() override;
    // Enabled unless the application reports the command disabled;
    // repainted when that changed.
    void UpdateState() override;
    // At a side the control is a button; along a bar it is 11 pixels wider
    // for the arrow.
    void SetSideDock(int on) override;

    // ---- On a tool box bar ----
    int GetControlKind() const override { return kCtlTypeTable; }
    bool CreateOnBar(void* parent, int windowId) override;
    void InitOnBar() override { Init(); }
    void SetSideDock(bool side) override { SetSideDock(side ? 1 : 0); }
    using KtCtlTable::SetControlRect;
    void SetControlRect(int left, int top, int right, int bottom) override;
    int GetControlWidth() const override { return m_size.cx; }
    void ShowControl(bool show) override { ShowHide(show); }
    void UpdateOnChange() override {}

    tagSIZE DockSize() const { return m_size; }
    // The command's picture at the control's content corner, greyed while
    // the command is disabled.
    void DrawIcon(PfDrawTarget& dc, const CRect& rect, std::uint32_t mode) override;

private:
    tagSIZE m_size{};
};

class KtCtl_Redo : public KtCtl_Undo {
public:
    KtCtl_Redo() : KtCtl_Undo(kCtlIdRedo) {}
    bool Init() override;
};
