#pragma once
// The drawing resize: everything is selected (in a planner drawing the
// picture layer's entities too) and the edit bar offers the selection's
// width and height, which rescale the whole drawing about the world origin
// when a new value is applied. No point input; the close control or Escape
// ends it.
#include "core/commands/KtCmd.h"

class KtCmd_ResizeDrawing : public KtCmd {
public:
    // The selection and the bar's size controls, then the base's Init; 0
    // without a drawing or when the bar refuses the set.
    int Init(unsigned wParam, long lParam) override;
    // The size controls leave the edit bar, then the base's end.
    void End(unsigned wParam, long lParam) override;
};
