#pragma once
// The wall command's edit-bar controls: how the wall lies against the
// clicked line (a row of the drawing table "Offset Method"), the distance
// of its centre line for the user-defined method, and its width. Each sets
// the drawing variable the wall command reads at its next move and leg; a
// typed value that gives no wall (no number, a width not above zero) is
// refused with the warning sound and the field shows the variable again.
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlTable.h"

// The drawing table of the wall's offset methods.
inline constexpr int kTableOffsetMethod = 48;

class KtCtl_WallMethod : public KtCtlTable {
public:
    static constexpr int kId = 2434;
    KtCtl_WallMethod() : KtCtlTable(kId) {}
    bool Init() override;
    // WallOffsetMethod becomes row; the offset field is enabled only for
    // the user-defined method.
    void ApplyRow(int row) override;
};

class KtCtl_WallOffset : public KtCtlData {
public:
    static constexpr int kId = 2435;
    KtCtl_WallOffset() : KtCtlData(kId) {}
    // The field is enabled only while WallOffsetMethod is the user-defined one.
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_WallWidth : public KtCtlData {
public:
    static constexpr int kId = 2436;
    KtCtl_WallWidth() : KtCtlData(kId) {}
    bool Init() override;
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

// The control of id, or null for another id.
KtCtl* KtWallControlObject(int id);
