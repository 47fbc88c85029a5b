#pragma once
// Two drop-downs a customised property bar may show: whether the active
// command snaps (the snap one can switch snapping off) and whether the
// drawing's lock holds points to the last point. Without an open drawing
// both are disabled.
#include "core/entities/KtCtlTable.h"

class KtCtl_SnapState : public KtCtlTable {
public:
    static constexpr int kId = 2864;
    KtCtl_SnapState() : KtCtlTable(kId) {}
    bool Init() override;
    // "Snap On" while the active command has snap modes and none is Snap Off.
    void UpdateState() override;
    void UpdateOnChange() override { UpdateState(); }
    // "Snap Off" runs the Snap Off command; "Snap On" does nothing: the
    // modes are chosen through their own commands.
    void ApplyRow(int row) override;
};

class KtCtl_LockState : public KtCtlTable {
public:
    static constexpr int kId = 2865;
    KtCtl_LockState() : KtCtlTable(kId) {}
    bool Init() override;
    // "Locked to last point" while the drawing's lock mode is not Unlock.
    void UpdateState() override;
    void UpdateOnChange() override { UpdateState(); }
};

// The control of id, or null for another id.
KtCtl* KtSnapStateControlObject(int id);
