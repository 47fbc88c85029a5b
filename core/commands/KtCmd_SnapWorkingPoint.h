#pragma once
// Command 431, started by the W key in the middle of a drawing command: one
// snapped click becomes the interrupted command's newest last point, from
// which relative entry and the locks then continue.
#include "core/commands/KtCmd.h"

class KtCmd_SnapWorkingPoint : public KtCmd {
public:
    // Refused (warning sound) unless the interrupted command snaps points
    // and keyboard entry is not running.
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void LBUp(KtEvent* event) override;
};
