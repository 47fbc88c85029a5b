#pragma once
// The two coordinate-system drop-downs of the bars: the input system in
// which points are typed (control 3155, the drawing's CoordinateSystem,
// table 68) and the system the selection's grips are shown in (control
// 3149, the drawing's SelectionCoordinateSystem, table 112).
#include "core/entities/KtCtlTable.h"

class KtCtl;

class KtCtl_InputXYZSystem : public KtCtlTable {
public:
    static constexpr int kId = 3155;
    KtCtl_InputXYZSystem() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // Stores the row in the active drawing's CoordinateSystem.
    void ApplyRow(int row) override;
};

class KtCtl_SetXYZSystem : public KtCtlTable {
public:
    static constexpr int kId = 3149;
    KtCtl_SetXYZSystem() : KtCtlTable(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The grips' band erased, the row stored in SelectionCoordinateSystem
    // and the grips shown in it.
    void ApplyRow(int row) override;
};

// The control of id 3155 or 3149; null for any other id.
KtCtl* KtInputXYZControlObject(int id);
