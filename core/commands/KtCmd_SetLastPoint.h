#pragma once
// Command 444: asks for one snapped point and makes it the last point of
// the command that started it, so that the lock, relative entry and the
// Perpendicular and Tangent snaps work from a point the user chooses.
#include "core/commands/KtCmd.h"

class KtCmd_SetLastPoint : public KtCmd {
public:
    // Takes the snap defaults and keyboard entry of a drawing command.
    int Init(unsigned wParam, long lParam) override;
    // A click that gives no point leaves the command waiting.
    void LBUp(KtEvent* event) override;
};
