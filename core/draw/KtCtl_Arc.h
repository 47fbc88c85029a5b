#pragma once
// The arc and circle fields of the edit bar: the centre, the start angle
// and the included angle of an arc, and the centre of a circle. On the bar
// of a selected entity each changes that entity as one undoable step; the
// included angle, on the sets of the arc by two points and an angle and of
// the symbol arrays drawn along an arc, edits the drawing's ArcAngle.
#include "core/entities/KtCtlData.h"

class KtCtl_ArcCenter : public KtCtlData {
public:
    static constexpr int kId = 2334;
    KtCtl_ArcCenter() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};

class KtCtl_ArcAngleStart : public KtCtlData {
public:
    static constexpr int kId = 2333;
    KtCtl_ArcAngleStart() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    // The arc turns; its included angle stays.
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_ArcAngleDelta : public KtCtlData {
public:
    static constexpr int kId = 2332;
    KtCtl_ArcAngleDelta() : KtCtlData(kId) {}
    // Shown on the selection's bar, on the arc by two points and an angle,
    // and on the symbol arrays while they draw along an arc.
    int IsVisible() override;
    bool Init() override;
    void UpdateOnChange() override;
    // On a set that reads ArcAngle: a value whose size is a full turn or
    // more (or no number) is refused with the warning sound; else its size
    // becomes ArcAngle. On an arc entity's bar the arc's end moves to the
    // start plus the value turned into (0, 2 pi].
    void ApplyNumber(std::uint32_t dataClass, double value) override;
};

class KtCtl_CirCenter : public KtCtlData {
public:
    static constexpr int kId = 2343;
    KtCtl_CirCenter() : KtCtlData(kId) {}
    bool Init() override;
    void UpdateOnChange() override;
    void ApplyXYZ(std::uint32_t dataClass, const KtGePoint3d& point) override;
};
