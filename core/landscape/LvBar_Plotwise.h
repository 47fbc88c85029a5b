#pragma once
// The quick-design tool bar of the planner, a tool box of its own.
#include "core/bars/KtBar_Tool.h"

class LvBar_Plotwise : public KtBar_Tool {
public:
    using KtBar_Tool::KtBar_Tool;
};
