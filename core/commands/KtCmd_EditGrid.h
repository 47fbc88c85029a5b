#pragma once
// Command 288: the grid's edit bar. It has no input of its own; its
// controls change the grid at once and the bar's close button ends it.
#include "core/commands/KtCmd.h"

// The cursor the command shows over the views.
inline constexpr int kCursorEditGrid = 32;
// The bar's close button.
inline constexpr int kCtlEditBarClose = 2944;
// The catalogue commands at the head of the grid's bar.
inline constexpr int kCmdGridBarFirst = 333;
inline constexpr int kCmdGridBarSecond = 449;

class KtCmd_EditGrid : public KtCmd {
public:
    // Fills the edit bar, when there is one, with the grid's controls for
    // the program's kind and the drawing's grid type; then the cursor and
    // the base's start.
    int Init(unsigned wParam, long lParam) override;
};
