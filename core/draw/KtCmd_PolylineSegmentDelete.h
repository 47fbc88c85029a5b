#pragma once
// Deleting one segment of a polyline (68): a click on a segment removes it
// (the polyline's own grip operation, one undo step); a polyline of two
// vertices or fewer goes whole; one with holes is refused with the warning
// sound. The command stays for further picks.
#include "core/commands/KtCmd.h"

class KtCmd_PolylineSegmentDelete : public KtCmd {
public:
    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void LBUp(KtEvent* event) override;
};
