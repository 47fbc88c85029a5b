#pragma once
// The two controls of the jump snap bar: how a jump snap point is found (a
// distance along the segment or a percentage of it) and that distance or
// percentage, both kept in the active drawing's variables.
#include <cstdint>

#include "core/bars/KtToolBar.h"
#include "core/entities/KtCtlData.h"
#include "core/entities/KtCtlTable.h"

class KtDwg;

inline constexpr int kCtlIdJumpSnapMethod = 3097;
inline constexpr int kCtlIdJumpSnapValue = 3098;
// The jump method's rows (the Jump Mode table).
inline constexpr int kJumpTypeDistance = 0;
inline constexpr int kJumpTypePercent = 1;
// The number types of the value field.
inline constexpr std::uint32_t kJumpValuePercentType = 0xA0103;
inline constexpr std::uint32_t kJumpValueLengthType = 0x4020103;
// A percentage from this fraction on is refused.
inline constexpr double kJumpPercentLimit = 1.000000000001;

// Whether fraction may become the jump percentage: from 0 up to, not
// including, kJumpPercentLimit; NaN and infinities never.
bool KtJumpPercentAccepted(double fraction);

class KtCtl_JumpSnapMethod : public KtCtlTable, public KtToolControl {
public:
    KtCtl_JumpSnapMethod() : KtCtlTable(kCtlIdJumpSnapMethod) {}
    bool Init() override;
    // Enabled with the drawing's JumpType while a drawing is active.
    void UpdateState() override;
    // The row becomes JumpType; the value field on the jump snap bar follows.
    void ApplyRow(int row) override;

    int GetControlKind() const override { return kCtlTypeTable; }
    bool CreateOnBar(void* parent, int windowId) override;
    void InitOnBar() override;
    using KtCtlTable::SetSideDock;
    void SetSideDock(bool side) override { KtCtlTable::SetSideDock(side ? 1 : 0); }
    using KtCtlTable::SetControlRect;
    void SetControlRect(int left, int top, int right, int bottom) override;
    int GetControlWidth() const override { return GetControlRect().Width(); }
    void ShowControl(bool show) override { ShowHide(show); }
    void UpdateOnChange() override { UpdateState(); }
    void UpdateDrawing() override { UpdateState(); }
};

class KtCtl_JumpSnapValue : public KtCtlData, public KtToolControl {
public:
    KtCtl_JumpSnapValue() : KtCtlData(kCtlIdJumpSnapValue) {}
    bool Init() override;
    // A length showing JumpDistance, or a percentage showing JumpPercent
    // while JumpType is Percentage; disabled without a drawing.
    void UpdateState() override;
    // Stores the value; a percentage outside [0, kJumpPercentLimit) is
    // refused and the field shows JumpPercent again.
    void ApplyNumber(std::uint32_t dataClass, double value) override;

    int GetControlKind() const override { return kCtlTypeData; }
    bool CreateOnBar(void* parent, int windowId) override;
    void InitOnBar() override;
    using KtCtlData::SetSideDock;
    void SetSideDock(bool side) override { KtCtlData::SetSideDock(side ? 1 : 0); }
    using KtCtlData::SetControlRect;
    void SetControlRect(int left, int top, int right, int bottom) override;
    int GetControlWidth() const override { return GetControlRect().Width(); }
    void ShowControl(bool show) override { ShowHide(show); }
    void UpdateOnChange() override { UpdateState(); }
    void UpdateDrawing() override { UpdateState(); }
};
