#pragma once
// The quick-design tool bar of the planner, a tool box of its own. Its window
// comes with the bar layer: until then it is the tool box that bar layer
// stands for, which cannot be made.
#include "core/views/KtBars.h"

class LvBar_Plotwise : public KtBar_Tool {
public:
    using KtBar_Tool::KtBar_Tool;
};
