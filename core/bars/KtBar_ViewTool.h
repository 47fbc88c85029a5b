#pragma once
// The tool box of a view type: read-only, not offered for editing nor in
// the bar lists, always floating, hidden until its view type shows it.
#include "core/bars/KtBar_Tool.h"

class KtBar_ViewTool : public KtBar_Tool {
public:
    KtBar_ViewTool(const char* section, int barId, const char* displayName);
    // Starts hidden, whatever was remembered.
    bool ReadDisplay() override;
    // The remembered place, floating.
    bool ReadPosition() override;
    bool AllowToolbarEdit() override { return false; }
};
