#pragma once
// The nested point command of the two-point Intersection snap: it asks for
// the second entity while the first one's curve is held and shown whole,
// and snaps the click (through the held curve) as its point.
#include "core/edit/KtCmd_GetXYZ.h"

class KtCmd_GetXYZ_SnapI2 : public KtCmd_GetXYZWait {
public:
    using KtCmd_GetXYZWait::KtCmd_GetXYZWait;

    int Init(unsigned wParam, long lParam) override;
    void Start() override;
    void End(unsigned wParam, long lParam) override;
    int DrawRubberbandUser(KtDC* dc, uint32_t flags, void* data) override;
    void SetSnap(int mode, int wParam) override;
    void LBDown(KtEvent* event) override;
    void LBUp(KtEvent* event) override;
};
